// line_view: a read-only report box for reports of hundreds of thousands of lines: the text is
// kept whole and split into lines by their offsets only, and the view draws the lines on the
// screen, so showing or appending a 2,000,000-line report costs a scan of the text rather than
// a text document of 2,000,000 paragraphs.
#pragma once

#include <QListView>
#include <QString>

class QKeyEvent;

namespace platform {

class LineModel;

class LineView : public QListView {
    Q_OBJECT
public:
    explicit LineView(QWidget *parent = nullptr);
    ~LineView() override;

    // Replaces the text; lines ended by LF (a CR before it is dropped).
    void SetText(const QString &text);
    // Adds text below the last line, as a report block is added.
    void AppendText(const QString &text);
    // The text as set and appended, lines ended by LF.
    QString Text() const;
    int LineCount() const;
    // The line (from 0) without its line end.
    QString Line(int index) const;

protected:
    // Ctrl+C copies the selected lines, each ended by LF.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FitWidth();

    LineModel *model_;
};

} // namespace platform
