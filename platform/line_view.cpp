// line_view: a read-only report box over line offsets.
#include "platform/line_view.h"

#include <QAbstractListModel>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>

#include <algorithm>
#include <vector>

namespace platform {

class LineModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(starts_.size());
    }

    QVariant data(const QModelIndex &index, int role) const override {
        if (!index.isValid())
            return {};
        if (role == Qt::DisplayRole)
            return LineAt(index.row());
        if (role == Qt::SizeHintRole)
            return itemSize_;
        return {};
    }

    QString LineAt(int row) const {
        if (row < 0 || row >= static_cast<int>(starts_.size()))
            return {};
        const qsizetype start = starts_[static_cast<std::size_t>(row)];
        // Every line, the last too, ends with its LF, which is not shown.
        const qsizetype end = row + 1 < static_cast<int>(starts_.size())
                                  ? starts_[static_cast<std::size_t>(row) + 1] - 1
                                  : text_.size() - 1;
        return text_.mid(start, end - start);
    }

    void Append(const QString &block) {
        // CR LF to LF in one pass: QString::replace moves the tail at every match, which on a
        // report of millions of lines costs many seconds.
        QString text(block.size(), Qt::Uninitialized);
        QChar *out = text.data();
        const QChar *in = block.constData();
        const qsizetype n = block.size();
        for (qsizetype i = 0; i < n; ++i)
            if (!(in[i] == u'\r' && i + 1 < n && in[i + 1] == u'\n'))
                *out++ = in[i];
        text.resize(out - text.constData());
        if (text.isEmpty())
            return;
        // The text always ends with its last line's LF, which starts no further line.
        if (!text.endsWith(u'\n'))
            text += u'\n';
        const qsizetype base = text_.size();
        std::vector<qsizetype> added;
        qsizetype start = 0;
        for (qsizetype i = 0; i < text.size(); ++i)
            if (text[i] == u'\n') {
                added.push_back(base + start);
                longest_ = std::max(longest_, i - start);
                start = i + 1;
            }
        const int first = static_cast<int>(starts_.size());
        beginInsertRows({}, first, first + static_cast<int>(added.size()) - 1);
        text_ += text;
        starts_.insert(starts_.end(), added.begin(), added.end());
        endInsertRows();
    }

    void Clear() {
        beginResetModel();
        text_.clear();
        starts_.clear();
        longest_ = 0;
        endResetModel();
    }

    const QString &Text() const { return text_; }
    qsizetype Longest() const { return longest_; }
    void SetItemSize(QSize size) { itemSize_ = size; }

private:
    QString text_;
    std::vector<qsizetype> starts_;
    qsizetype longest_ = 0;
    QSize itemSize_;
};

LineView::LineView(QWidget *parent) : QListView(parent), model_(new LineModel(this)) {
    setModel(model_);
    // One height for every line, so the view never measures the lines it does not show.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setTextElideMode(Qt::ElideNone);
    setWordWrap(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

LineView::~LineView() = default;

void LineView::SetText(const QString &text) {
    model_->Clear();
    AppendText(text);
}

void LineView::AppendText(const QString &text) {
    model_->Append(text);
    FitWidth();
    scrollToBottom();
}

QString LineView::Text() const { return model_->Text(); }

int LineView::LineCount() const { return model_->rowCount(); }

QString LineView::Line(int index) const { return model_->LineAt(index); }

void LineView::FitWidth() {
    // Wide enough for the longest line in Chinese characters, the widest the report has.
    const QFontMetrics metrics(font());
    model_->SetItemSize(
        QSize(static_cast<int>(model_->Longest() + 2) * metrics.horizontalAdvance(QChar(0x4E2D)),
              metrics.height()));
    doItemsLayout();
}

void LineView::keyPressEvent(QKeyEvent *event) {
    if (event->matches(QKeySequence::Copy)) {
        QModelIndexList rows = selectionModel()->selectedRows();
        std::sort(rows.begin(), rows.end(),
                  [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
        QString text;
        for (const QModelIndex &row : rows)
            text += model_->LineAt(row.row()) + u'\n';
        QGuiApplication::clipboard()->setText(text);
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

} // namespace platform
