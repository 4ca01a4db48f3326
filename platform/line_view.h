// line_view: a read-only report box for reports of hundreds of thousands of lines: the text is
// kept whole and split into lines by their offsets only, and the view draws the lines on the
// screen, so showing or appending a 2,000,000-line report costs a scan of the text rather than
// a text document of 2,000,000 paragraphs.
#pragma once

#include <QColor>
#include <QListView>
#include <QString>

#include <vector>

class QContextMenuEvent;
class QKeyEvent;

namespace platform {

class LineModel;

// Lines first..last (from 0) drawn on `background`, with `toolTip` over them.
struct LineMark {
    int first = 0;
    int last = 0;
    QColor background;
    QString toolTip;
};

class LineView : public QListView {
    Q_OBJECT
public:
    explicit LineView(QWidget *parent = nullptr);
    ~LineView() override;

    // Replaces the text, shown from its first line; lines ended by LF (a CR before it is
    // dropped). The marks go.
    void SetText(const QString &text);
    // Adds text below the last line, as a report block is added, and shows the end.
    void AppendText(const QString &text);
    // The text as set and appended, lines ended by LF.
    QString Text() const;
    // The text as a text box would give it back (and as it is saved): Text() without the LF
    // that ends the last line when the text given had none there.
    QString PlainText() const;
    // Marks over lines, the text unchanged; replaces the marks before.
    void SetMarks(std::vector<LineMark> marks);
    const std::vector<LineMark> &Marks() const;
    int LineCount() const;
    // The line (from 0) without its line end.
    QString Line(int index) const;

    // The selected lines in order, each ended by LF; CopySelectedLines puts them on the
    // clipboard.
    QString SelectedLines() const;
    void CopySelectedLines() const;

protected:
    // Ctrl+C copies the selected lines; the right-click menu copies them or selects every line.
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void FitWidth();

    LineModel *model_;
};

} // namespace platform
