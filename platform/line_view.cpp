// line_view: a read-only report box over line offsets.
#include "platform/line_view.h"

#include <QAbstractListModel>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>
#include <utility>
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
        if (role == Qt::BackgroundRole || role == Qt::ToolTipRole) {
            const LineMark *mark = MarkAt(index.row());
            if (mark == nullptr)
                return {};
            return role == Qt::BackgroundRole ? QVariant(mark->background)
                                              : QVariant(mark->toolTip);
        }
        return {};
    }

    void SetMarks(std::vector<LineMark> marks) {
        std::sort(marks.begin(), marks.end(),
                  [](const LineMark &a, const LineMark &b) { return a.first < b.first; });
        marks_ = std::move(marks);
        if (!starts_.empty())
            emit dataChanged(index(0), index(static_cast<int>(starts_.size()) - 1),
                             {Qt::BackgroundRole, Qt::ToolTipRole});
    }
    const std::vector<LineMark> &Marks() const { return marks_; }

    // The mark over `row`: the last that starts at or before it, if it reaches the row.
    const LineMark *MarkAt(int row) const {
        auto after = std::upper_bound(marks_.begin(), marks_.end(), row,
                                      [](int r, const LineMark &m) { return r < m.first; });
        if (after == marks_.begin())
            return nullptr;
        const LineMark &mark = *std::prev(after);
        return row <= mark.last ? &mark : nullptr;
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
        QString text = block;
        // CR LF to LF in one pass, and only when there is a CR: QString::replace moves the tail
        // at every match, which on a report of millions of lines costs many seconds.
        if (text.contains(u'\r')) {
            QString plain(block.size(), Qt::Uninitialized);
            QChar *out = plain.data();
            const QChar *in = block.constData();
            const qsizetype n = block.size();
            for (qsizetype i = 0; i < n; ++i)
                if (!(in[i] == u'\r' && i + 1 < n && in[i + 1] == u'\n'))
                    *out++ = in[i];
            plain.resize(out - plain.constData());
            text = std::move(plain);
        }
        if (text.isEmpty())
            return;
        // The text always ends with its last line's LF, which starts no further line.
        endAdded_ = !text.endsWith(u'\n');
        if (endAdded_)
            text += u'\n';
        const qsizetype base = text_.size();
        std::vector<qsizetype> added;
        // The line ends are found by Qt's vectorised search, not character by character.
        const QStringView view(text);
        for (qsizetype start = 0, end; (end = view.indexOf(u'\n', start)) >= 0; start = end + 1) {
            added.push_back(base + start);
            longest_ = std::max(longest_, end - start);
        }
        const int first = static_cast<int>(starts_.size());
        beginInsertRows({}, first, first + static_cast<int>(added.size()) - 1);
        if (text_.isEmpty()) {
            text_ = std::move(text);
            starts_ = std::move(added);
        } else {
            text_ += text;
            starts_.insert(starts_.end(), added.begin(), added.end());
        }
        endInsertRows();
    }

    void Clear() {
        beginResetModel();
        text_.clear();
        starts_.clear();
        marks_.clear();
        longest_ = 0;
        endAdded_ = false;
        endResetModel();
    }

    const QString &Text() const { return text_; }
    QString PlainText() const { return endAdded_ ? text_.chopped(1) : text_; }
    qsizetype Longest() const { return longest_; }
    void SetItemSize(QSize size) { itemSize_ = size; }

private:
    QString text_;
    std::vector<qsizetype> starts_;
    std::vector<LineMark> marks_;
    qsizetype longest_ = 0;
    // The last block given had no line end of its own.
    bool endAdded_ = false;
    QSize itemSize_;
};

namespace {

// A line longer than this many characters is drawn only where the view shows it: laying out
// a 1,600,000-character line (every point name of a large network) took seconds a page.
constexpr qsizetype kLongLine = 2000;

// Draws a long line from the character the view's left edge falls on to the one past its
// right edge, at the place the whole line would put it. Copying takes the whole line from
// the model; only the painting is cut.
class LineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        QStyleOptionViewItem cut = option;
        initStyleOption(&cut, index);
        const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
        if (cut.text.size() <= kLongLine || view == nullptr) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const QString text = cut.text;
        const QFontMetricsF metrics(cut.font);
        const auto advanceAt = [&](qsizetype i) {
            return text[i].isHighSurrogate() && i + 1 < text.size()
                       ? metrics.horizontalAdvance(text.mid(i, 2))
                       : metrics.horizontalAdvance(text[i]);
        };
        const auto step = [&](qsizetype i) {
            return text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        };
        // Where the view starts, from the line's own left edge, less a few pixels for what the
        // text margin shifts into view.
        const qreal from = -cut.rect.left() - 8;
        // The first character by the sum of the advances, then its place as the line lays it
        // out (the sum may drift from it by a pixel in ten thousand characters).
        qsizetype first = 0;
        for (qreal x = 0; first < text.size();) {
            const qreal advance = advanceAt(first);
            if (x + advance > from)
                break;
            x += advance;
            first += step(first);
        }
        // Laying out a million characters takes a good part of a second: the last place found
        // is kept for the next page drawn at the same scroll across.
        const std::size_t hash = qHash(text);
        const auto placeOf = [&](qsizetype at) {
            if (place_.hash != hash || place_.first != at || place_.font != cut.font)
                place_ = {hash, at, cut.font, metrics.horizontalAdvance(text.left(at))};
            return place_.x;
        };
        qreal firstX = placeOf(first);
        while (first > 0 && firstX > from) {
            first -= text[first - 1].isLowSurrogate() && first > 1 ? 2 : 1;
            firstX = placeOf(first);
        }
        qsizetype last = first;
        for (qreal x = firstX; last < text.size() && x <= from + view->viewport()->width() + 16;) {
            x += advanceAt(last);
            last += step(last);
        }
        cut.text = text.mid(first, last - first);
        // The cut line drawn where its first character stands in the whole line, to the
        // fraction of a pixel.
        painter->save();
        painter->translate(firstX, 0);
        const QStyle *style = view->style();
        style->drawControl(QStyle::CE_ItemViewItem, &cut, painter, view);
        painter->restore();
    }

private:
    struct Place {
        std::size_t hash = 0;
        qsizetype first = -1;
        QFont font;
        qreal x = 0;
    };
    mutable Place place_;
};

} // namespace

LineView::LineView(QWidget *parent) : QListView(parent), model_(new LineModel(this)) {
    setModel(model_);
    setItemDelegate(new LineDelegate(this));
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
    model_->Append(text);
    FitWidth();
    scrollToTop();
}

void LineView::AppendText(const QString &text) {
    model_->Append(text);
    FitWidth();
    scrollToBottom();
}

QString LineView::Text() const { return model_->Text(); }

QString LineView::PlainText() const { return model_->PlainText(); }

void LineView::SetMarks(std::vector<LineMark> marks) { model_->SetMarks(std::move(marks)); }

const std::vector<LineMark> &LineView::Marks() const { return model_->Marks(); }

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

QString LineView::SelectedLines() const {
    // By the ranges of the selection, not one index per line: a selection of every line of a
    // million-line report is one range.
    std::vector<std::pair<int, int>> ranges;
    for (const QItemSelectionRange &range : selectionModel()->selection())
        ranges.emplace_back(range.top(), range.bottom());
    std::sort(ranges.begin(), ranges.end());
    QString text;
    int next = 0;
    for (const auto &[top, bottom] : ranges)
        for (int row = std::max(top, next); row <= bottom; ++row) {
            text += model_->LineAt(row);
            text += u'\n';
            next = row + 1;
        }
    return text;
}

void LineView::CopySelectedLines() const { QGuiApplication::clipboard()->setText(SelectedLines()); }

void LineView::keyPressEvent(QKeyEvent *event) {
    if (event->matches(QKeySequence::Copy)) {
        CopySelectedLines();
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

void LineView::contextMenuEvent(QContextMenuEvent *event) {
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(QStringLiteral("复制\tCtrl+C"), this, [this] { CopySelectedLines(); });
    menu->addAction(QStringLiteral("全选\tCtrl+A"), this, [this] { selectAll(); });
    menu->popup(event->globalPos());
    event->accept();
}

} // namespace platform
