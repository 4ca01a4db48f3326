// print_report: lays a window's report out on A4 pages and paints it on a PDF writer or a
// printer; the "打印/PDF" command with its heading dialog.
#include "platform/print_report.h"

#include "platform/automation.h"
#include "platform/automation_hooks.h"
#include "platform/dialogs.h"
#include "platform/fonts.h"
#include "platform/grid.h"
#include "platform/messages.h"
#include "platform/save_target.h"
#include "platform/spreadsheet.h"

#include <QAbstractItemModel>
#include <QBoxLayout>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QSettings>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

namespace platform {
namespace {

const QString kPdfFilter = QStringLiteral("PDF 文件（*.pdf）|*.pdf|所有文件（*.*）|*.*");

constexpr double kBodyPoints = 9.0;     // the results' size when they fit
constexpr double kPortraitPoints = 7.5; // smaller than this, the page turns to landscape
constexpr double kLeastPoints = 6.0;    // smaller than this, long lines are broken
constexpr int kColumnGap = 2;           // blanks between two table columns

// A4 with margins of 20 mm on the left and 15 mm on the other sides.
QPageLayout A4(QPageLayout::Orientation orientation) {
    return QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(20, 15, 15, 15),
                       QPageLayout::Millimeter);
}

// Width of a text in the fixed-pitch face, in half-width characters: a character of code page
// 936 outside ASCII (and so every Chinese character) takes two, as the report boxes count.
int Columns(QStringView text) {
    // A low surrogate is skipped, so a surrogate pair counts once, as two columns, through its
    // high surrogate. Half-width katakana (U+FF61 to U+FF9F) counts as one. Example: "K1+200 高程"
    // is 7 ASCII characters plus 2 × 2, which makes 11.
    int columns = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (c.isLowSurrogate())
            continue;
        columns += (u < 0x80 || (u >= 0xFF61 && u <= 0xFF9F)) ? 1 : 2;
    }
    return columns;
}

// Leading `columns` half-width characters of `text` and the rest.
std::pair<QString, QString> SplitAtColumn(const QString &text, int columns) {
    // At least one character is always taken (i > 0), so wrapping moves on even when the width is
    // below one wide character. A surrogate pair is never split. Example: "站点ABC" at 3 columns
    // splits into "站" and "点ABC".
    int used = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const int width = Columns(QStringView(text).mid(i, text[i].isHighSurrogate() ? 2 : 1));
        if (used + width > columns && i > 0)
            break;
        used += width;
        i += text[i].isHighSurrogate() ? 2 : 1;
    }
    return {text.left(i), text.mid(i)};
}

QFont BodyFont(double points) {
    QFont font = ReportFont(SongTiFont(points));
    // The size is set again after ReportFont, so whatever face it returns is used at exactly
    // `points`.
    font.setPointSizeF(points);
    return font;
}

// Width of one half-width character of the body face, as a fraction of its size.
double HalfWidthEm() {
    // Measured at 1000 px, so hinting and rounding at small sizes do not skew the ratio.
    QFont font = BodyFont(kBodyPoints);
    font.setPixelSize(1000);
    return QFontMetricsF(font).horizontalAdvance(QLatin1Char('0')) / 1000.0;
}

// How the results are set: the widest line in half-width characters, the table's columns.
struct Measure {
    // The widest label over inputs and results together, so all values start in one column.
    int labelColumns = 0;
    int widest = 0;
    std::vector<int> columnWidths;
    std::vector<bool> rightAligned;
};

Measure MeasureReport(const PrintableReport &report) {
    Measure m;
    for (const auto *pairs : {&report.inputs, &report.results})
        for (const auto &[label, value] : *pairs)
            m.labelColumns = std::max(m.labelColumns, Columns(label));
    for (const auto *pairs : {&report.inputs, &report.results})
        for (const auto &[label, value] : *pairs)
            m.widest = std::max(m.widest, m.labelColumns + kColumnGap + Columns(value));
    for (const QString &line : report.textLines)
        m.widest = std::max(m.widest, Columns(line));
    // The table has as many columns as its longest row, or as its header if that is longer;
    // shorter rows leave the rest blank.
    const std::size_t columns = std::accumulate(
        report.tableRows.begin(), report.tableRows.end(),
        static_cast<std::size_t>(report.tableHeader.size()),
        [](std::size_t n, const QStringList &row) { return std::max(n, std::size_t(row.size())); });
    m.columnWidths.assign(columns, 0);
    m.rightAligned.assign(columns, true);
    // A column is right-aligned only when it holds at least one number and no non-blank text that
    // is not one. A column of blanks only stays flush left.
    std::vector<bool> anyNumber(columns, false);
    for (std::size_t c = 0; c < std::size_t(report.tableHeader.size()); ++c)
        m.columnWidths[c] = Columns(report.tableHeader[qsizetype(c)]);
    for (const QStringList &row : report.tableRows) {
        for (std::size_t c = 0; c < std::size_t(row.size()); ++c) {
            const QString &cell = row[qsizetype(c)];
            m.columnWidths[c] = std::max(m.columnWidths[c], Columns(cell));
            if (cell.trimmed().isEmpty())
                continue;
            if (IsNumberCell(cell))
                anyNumber[c] = true;
            else
                m.rightAligned[c] = false;
        }
    }
    // Numbers are set flush right so that their decimal points line up; a column of texts
    // (names, chainages) flush left.
    for (std::size_t c = 0; c < columns; ++c)
        m.rightAligned[c] = m.rightAligned[c] && anyNumber[c];
    // The table's width is the column widths with a gap between neighbours: widths 6, 10 and 4
    // give 6 + 2 + 10 + 2 + 4 = 24.
    int tableWidth = 0;
    for (const int width : m.columnWidths)
        tableWidth += width + kColumnGap;
    m.widest = std::max(m.widest, tableWidth - kColumnGap);
    return m;
}

// The size of the results' face that sets `widest` half-width characters in `width` points.
double FittingPoints(int widest, double width) {
    // Example: 120 half-width characters in 500 pt with an em fraction of 0.5 gives 500 / 60 =
    // 8.33 pt. The result never exceeds 9 pt, and a report with nothing measured gets 9 pt.
    if (widest <= 0)
        return kBodyPoints;
    return std::min(kBodyPoints, width / (widest * HalfWidthEm()));
}

QPageLayout ReportPageLayout(const PrintableReport &report) {
    const int widest = MeasureReport(report).widest;
    const QPageLayout portrait = A4(QPageLayout::Portrait);
    // The paint rectangle is the page less its margins, about 496 pt wide in portrait. The page
    // turns to landscape only when fitting would need less than 7.5 pt.
    if (FittingPoints(widest, portrait.paintRect(QPageLayout::Point).width()) >= kPortraitPoints)
        return portrait;
    return A4(QPageLayout::Landscape);
}

// A run of consecutive rows of one kind on one page, from `top` (device units in the body).
struct Slice {
    // For headings `first` holds a HeadingText value. For TableRows, `top` is where the first row
    // starts, and the column heading band lies above it.
    enum Kind { Heading, Input, Result, Text, TableRows, Plot } kind;
    int first = 0; // the heading's text, the first row, or the plot
    int count = 0;
    double top = 0;
};
using Page = std::vector<Slice>;

// The rows of the report laid out on pages of `bodyHeight`, a row of text `lineHeight` high.
class Layout {
public:
    // Starts with one empty page; y_ is the offset down the current page's body.
    Layout(double bodyHeight, double lineHeight)
        : bodyHeight_(bodyHeight), lineHeight_(lineHeight) {
        pages_.emplace_back();
    }

    // Starts a new page unless `height` fits below what the page holds; true when it did.
    bool MakeRoom(double height) {
        // Never breaks at the top of a page (y_ > 0), so a block taller than the body stays where
        // it is. The 1e-6 absorbs rounding when rows fill a page exactly. The return value lets
        // table rows reserve their heading band on a new page.
        if (y_ > 0 && y_ + height > bodyHeight_ + 1e-6) {
            pages_.emplace_back();
            y_ = 0;
            return true;
        }
        return false;
    }

    // One row of `kind` and `height`, added to the page's run of such rows when it continues one.
    void Add(Slice::Kind kind, int index, double height) {
        Page &page = pages_.back();
        // A new slice starts when the page has none, the kind changes or the index does not follow
        // the run. Headings and plots always get one slice each. Example: inputs 0 to 5 fill page
        // 1, so page 2 opens a new Input slice at 6.
        if (page.empty() || page.back().kind != kind ||
            page.back().first + page.back().count != index || kind == Slice::Heading ||
            kind == Slice::Plot)
            page.push_back({kind, index, 0, y_});
        ++page.back().count;
        y_ += height;
    }

    // Only spacing; it may run past the body's end, and the next MakeRoom then breaks the page.
    void Skip(double height) { y_ += height; }
    double Top() const { return y_; }
    double LineHeight() const { return lineHeight_; }
    std::vector<Page> &Pages() { return pages_; }

private:
    double bodyHeight_;
    double lineHeight_;
    double y_ = 0;
    std::vector<Page> pages_;
};

enum HeadingText { kInputsHeading, kResultsHeading, kPlotsHeading };

QString HeadingOf(int heading) {
    switch (heading) {
    case kInputsHeading:
        return QStringLiteral("输入数据");
    case kResultsHeading:
        return QStringLiteral("计算成果");
    default:
        return QStringLiteral("附图");
    }
}

// Paint first measures fonts on the device, then lays the rows out on pages, and only then paints.
// So every page knows the page count its footer shows.
class ReportPainter {
public:
    ReportPainter(const PrintableReport &report, const ReportHeading &heading,
                  QPagedPaintDevice *device)
        : report_(report), heading_(heading), device_(device), measure_(MeasureReport(report)) {}

    int Paint() {
        QPainter painter;
        if (!painter.begin(device_))
            return 0;
        // The paint rectangle in device pixels at the device's resolution; `scale` converts points
        // to those units.
        const QRectF page = device_->pageLayout().paintRectPixels(device_->logicalDpiY());
        const double scale = device_->logicalDpiY() / 72.0; // device units per point
        // The painter starts at the paint rectangle's corner.
        paper_ = QRectF(QPointF(0, 0), page.size());

        titleFont_ = SongTiFont(14);
        titleFont_.setBold(true);
        headFont_ = SongTiFont(9);
        // Sized to fit the widest line across the paper, but never below 6 pt. Below that, text
        // lines wrap (WrapCount) instead of shrinking further.
        const double points =
            std::max(kLeastPoints, FittingPoints(measure_.widest, paper_.width() / scale));
        bodyFont_ = BodyFont(points);
        boldFont_ = bodyFont_;
        boldFont_.setBold(true);
        bodyMetrics_ = QFontMetricsF(bodyFont_, device_);
        boldMetrics_ = QFontMetricsF(boldFont_, device_);
        const QFontMetricsF &body = bodyMetrics_;
        // Every column position is a multiple of the width of "0". A wide character counted as two
        // is placed as two of them.
        charWidth_ = body.horizontalAdvance(QLatin1Char('0'));
        ascent_ = body.ascent();
        lineHeight_ = body.lineSpacing() * 1.15;
        // Half-width characters that fit across the paper, at least 8; text lines wrap at this
        // width.
        wrapColumns_ = std::max(8, int(std::floor(paper_.width() / charWidth_)));

        const QFontMetricsF title(titleFont_, device_);
        const QFontMetricsF head(headFont_, device_);
        titleHeight_ = title.lineSpacing();
        headHeight_ = head.lineSpacing();
        // The header is the title line plus a project and date line, with 0.6 of a line for the
        // gaps and rule. The footer is 1.8 lines for the page number.
        const double headerHeight = titleHeight_ + headHeight_ * 1.6;
        const double footerHeight = headHeight_ * 1.8;
        body_ = QRectF(paper_.left(), paper_.top() + headerHeight, paper_.width(),
                       paper_.height() - headerHeight - footerHeight);

        const std::vector<Page> pages = LayOut();
        for (std::size_t i = 0; i < pages.size(); ++i) {
            // A failed page break or painter returns 0, which callers treat as nothing written.
            if (i > 0 && !device_->newPage())
                return 0;
            PaintFrame(painter, int(i) + 1, int(pages.size()));
            for (const Slice &slice : pages[i])
                PaintSlice(painter, slice);
        }
        return painter.end() ? int(pages.size()) : 0;
    }

private:
    int WrapCount(int line) const {
        // Rows a text line needs, rounded up: 170 columns at 80 a row takes 3, and an empty line
        // still takes one.
        const int columns = Columns(report_.textLines[line]);
        return std::max(1, (columns + wrapColumns_ - 1) / wrapColumns_);
    }

    double PlotHeight() const {
        // Leaves two lines of the body for the caption and spacing, and is never taller than 3/4
        // of the body's width.
        return std::min(body_.height() - lineHeight_ * 2, body_.width() * 0.75);
    }

    std::vector<Page> LayOut() {
        Layout layout(body_.height(), lineHeight_);
        const double h = lineHeight_;
        if (!report_.inputs.empty()) {
            // A heading asks for room for itself and one row, so it never ends a page alone.
            layout.MakeRoom(h * 2);
            layout.Add(Slice::Heading, kInputsHeading, h);
            for (std::size_t i = 0; i < report_.inputs.size(); ++i) {
                layout.MakeRoom(h);
                layout.Add(Slice::Input, int(i), h);
            }
            layout.Skip(h * 0.5);
        }
        const bool table = !report_.tableHeader.isEmpty() || !report_.tableRows.empty();
        if (!report_.results.empty() || table || !report_.textLines.isEmpty()) {
            const double tableHead = table ? h * 1.3 : 0;
            // With no result pairs, the table's heading band follows the heading at once, so room
            // for it is asked too.
            layout.MakeRoom(h * 2 + (report_.results.empty() ? tableHead : 0));
            layout.Add(Slice::Heading, kResultsHeading, h);
            for (std::size_t i = 0; i < report_.results.size(); ++i) {
                layout.MakeRoom(h);
                layout.Add(Slice::Result, int(i), h);
            }
            if (table) {
                if (!report_.results.empty()) {
                    layout.Skip(h * 0.5);
                    layout.MakeRoom(h + tableHead);
                }
                // Each page's run of rows draws the column headings above it.
                layout.Skip(tableHead);
                for (std::size_t i = 0; i < report_.tableRows.size(); ++i) {
                    // true means a new page began. The band is skipped there as well, so that
                    // page's first slice has room above its top for the column headings.
                    if (layout.MakeRoom(h))
                        layout.Skip(tableHead);
                    layout.Add(Slice::TableRows, int(i), h);
                }
                if (report_.tableRows.empty()) // the headings alone
                    layout.Pages().back().push_back({Slice::TableRows, 0, 0, layout.Top()});
            }
            // Half a line separates text lines from a table or results above them, not from the
            // heading alone.
            if (!report_.textLines.isEmpty() && (table || !report_.results.empty()))
                layout.Skip(h * 0.5);
            for (qsizetype i = 0; i < report_.textLines.size(); ++i) {
                // A wrapped line moves as one block, so its rows are never split across pages.
                const double height = h * WrapCount(int(i));
                layout.MakeRoom(height);
                layout.Add(Slice::Text, int(i), height);
            }
            layout.Skip(h * 0.5);
        }
        for (std::size_t i = 0; i < report_.plots.size(); ++i) {
            // Each plot needs a caption line, the plot and half a line of space. The first also
            // needs a line for the 附图 heading.
            const double height = h + PlotHeight() + h * 0.5;
            layout.MakeRoom(i == 0 ? height + h : height);
            if (i == 0)
                layout.Add(Slice::Heading, kPlotsHeading, h);
            layout.Add(Slice::Plot, int(i), height);
        }
        return std::move(layout.Pages());
    }

    // The title is centred at the top, with the project on the left and the date on the right of
    // the line below, then a rule. The page number sits at the bottom.
    void PaintFrame(QPainter &painter, int number, int count) {
        painter.setPen(Qt::black);
        painter.setFont(titleFont_);
        painter.drawText(QRectF(paper_.left(), paper_.top(), paper_.width(), titleHeight_),
                         Qt::AlignHCenter | Qt::AlignTop, report_.title);
        painter.setFont(headFont_);
        const QRectF line(paper_.left(), paper_.top() + titleHeight_ + headHeight_ * 0.2,
                          paper_.width(), headHeight_);
        painter.drawText(line, Qt::AlignLeft | Qt::AlignTop,
                         QStringLiteral("项目：") + heading_.project);
        painter.drawText(line, Qt::AlignRight | Qt::AlignTop,
                         QStringLiteral("日期：") + heading_.date);
        const double ruleY = line.bottom() + headHeight_ * 0.2;
        // logicalDpiY / 144 device units is half a point at any resolution: 8.33 at 1200 dpi.
        painter.setPen(QPen(Qt::black, device_->logicalDpiY() / 144.0));
        painter.drawLine(QPointF(paper_.left(), ruleY), QPointF(paper_.right(), ruleY));
        painter.drawText(
            QRectF(paper_.left(), paper_.bottom() - headHeight_, paper_.width(), headHeight_),
            Qt::AlignHCenter | Qt::AlignBottom,
            QStringLiteral("第 %1 页  共 %2 页").arg(number).arg(count));
    }

    // Left edge of column `c`, in half-width characters.
    int ColumnStart(std::size_t c) const {
        // The sum of widths and gaps before column `c`; ColumnStart of the column count, less one
        // gap, is the table's full width.
        int start = 0;
        for (std::size_t i = 0; i < c; ++i)
            start += measure_.columnWidths[i] + kColumnGap;
        return start;
    }

    void PaintCells(QPainter &painter, const QStringList &cells, double baseline) {
        // The metrics follow the painter's current font, so bold headings right-align by their own
        // bold widths.
        const QFontMetricsF &metrics = painter.font().bold() ? boldMetrics_ : bodyMetrics_;
        int start = 0;
        for (std::size_t c = 0; c < measure_.columnWidths.size(); ++c) {
            if (c < std::size_t(cells.size())) {
                const QString &text = cells[qsizetype(c)];
                double x = body_.left() + start * charWidth_;
                // A right-aligned cell moves right by the column's width less its own advance, so
                // its last digits line up with the column's edge.
                if (measure_.rightAligned[c])
                    x += measure_.columnWidths[c] * charWidth_ - metrics.horizontalAdvance(text);
                painter.drawText(QPointF(x, baseline), text);
            }
            start += measure_.columnWidths[c] + kColumnGap;
        }
    }

    void PaintSlice(QPainter &painter, const Slice &slice) {
        const double h = lineHeight_;
        double y = body_.top() + slice.top;
        painter.setPen(Qt::black);
        switch (slice.kind) {
        case Slice::Heading:
            painter.setFont(boldFont_);
            painter.drawText(QPointF(body_.left(), y + ascent_), HeadingOf(slice.first));
            break;
        case Slice::Input:
        case Slice::Result:
            painter.setFont(bodyFont_);
            // Labels start at the left, and values at the label column plus the gap, as
            // MeasureReport counted them.
            for (int i = slice.first; i < slice.first + slice.count; ++i, y += h) {
                const auto &[label, value] =
                    (slice.kind == Slice::Input ? report_.inputs : report_.results)[std::size_t(i)];
                painter.drawText(QPointF(body_.left(), y + ascent_), label);
                painter.drawText(
                    QPointF(body_.left() + (measure_.labelColumns + kColumnGap) * charWidth_,
                            y + ascent_),
                    value);
            }
            break;
        case Slice::Text:
            painter.setFont(bodyFont_);
            for (int i = slice.first; i < slice.first + slice.count; ++i) {
                QString rest = report_.textLines[i];
                // do/while, so an empty line still takes one row, as WrapCount counts it.
                do {
                    auto [part, tail] = SplitAtColumn(rest, wrapColumns_);
                    painter.drawText(QPointF(body_.left(), y + ascent_), part);
                    rest = std::move(tail);
                    y += h;
                } while (!rest.isEmpty());
            }
            break;
        case Slice::TableRows: {
            // The column headings, then a rule, above the page's rows.
            const double headTop = y - h * 1.3;
            painter.setFont(boldFont_);
            PaintCells(painter, report_.tableHeader, headTop + ascent_);
            painter.setPen(QPen(Qt::black, device_->logicalDpiY() / 144.0));
            const double ruleY = headTop + h * 1.1;
            const int columns = ColumnStart(measure_.columnWidths.size()) - kColumnGap;
            painter.drawLine(QPointF(body_.left(), ruleY),
                             QPointF(body_.left() + std::max(0, columns) * charWidth_, ruleY));
            painter.setPen(Qt::black);
            painter.setFont(bodyFont_);
            for (int i = slice.first; i < slice.first + slice.count; ++i, y += h)
                PaintCells(painter, report_.tableRows[std::size_t(i)], y + ascent_);
            break;
        }
        case Slice::Plot: {
            const ReportPlot &plot = report_.plots[std::size_t(slice.first)];
            painter.setFont(bodyFont_);
            painter.drawText(QPointF(body_.left(), y + ascent_), plot.caption);
            // Below the caption line, full body width and PlotHeight tall. The clip stops a
            // drawing from painting over the caption or the next slice.
            const QRectF area(body_.left(), y + h, body_.width(), PlotHeight());
            if (plot.draw) {
                painter.save();
                painter.setClipRect(area);
                plot.draw(painter, area);
                painter.restore();
            }
            break;
        }
        }
    }

    const PrintableReport &report_;
    const ReportHeading &heading_;
    QPagedPaintDevice *device_;
    Measure measure_;
    QRectF paper_, body_;
    QFont titleFont_, headFont_, bodyFont_, boldFont_;
    // QFontMetricsF needs a font to exist, so these start from a default font and Paint replaces
    // them.
    QFontMetricsF bodyMetrics_{QFont()}, boldMetrics_{QFont()};
    double charWidth_ = 1, ascent_ = 0, lineHeight_ = 1, titleHeight_ = 0, headHeight_ = 0;
    int wrapColumns_ = 80;
};

// The date a heading shows when no date has been saved.
QString Today() { return QDate::currentDate().toString(QStringLiteral("yyyy年M月d日")); }

// The dialog before printing: project and date, then "PDF…", "打印…" or cancel.
class HeadingDialog : public QDialog {
public:
    // Both the PDF and print buttons carry AcceptRole, so either closes the dialog. Their clicked
    // handlers record which one it was, and Print() is read after exec() returns.
    HeadingDialog(QWidget *parent, const ReportHeading &heading) : QDialog(parent) {
        setWindowTitle(QStringLiteral("打印/PDF"));
        auto *form = new QFormLayout;
        project_ = new QLineEdit(heading.project, this);
        project_->setObjectName(QStringLiteral("reportProject"));
        project_->setMinimumWidth(260);
        date_ = new QLineEdit(heading.date, this);
        date_->setObjectName(QStringLiteral("reportDate"));
        form->addRow(QStringLiteral("项目名称"), project_);
        form->addRow(QStringLiteral("日期"), date_);
        auto *buttons = new QDialogButtonBox(this);
        QPushButton *pdf = buttons->addButton(QStringLiteral("PDF…"), QDialogButtonBox::AcceptRole);
        QPushButton *print =
            buttons->addButton(QStringLiteral("打印…"), QDialogButtonBox::AcceptRole);
        buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
        connect(pdf, &QPushButton::clicked, this, [this] { print_ = false; });
        connect(print, &QPushButton::clicked, this, [this] { print_ = true; });
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        auto *layout = new QVBoxLayout(this);
        layout->addLayout(form);
        layout->addWidget(buttons);
    }
    // Trimmed, so a stray blank in either box does not reach the page header or the settings.
    ReportHeading Heading() const { return {project_->text().trimmed(), date_->text().trimmed()}; }
    bool Print() const { return print_; }

private:
    QLineEdit *project_;
    QLineEdit *date_;
    bool print_ = false;
};

bool SavePdf(QWidget *parent, const PrintableReport &report, const ReportHeading &heading) {
    const QString path = ShowSaveDialog(parent, kPdfFilter, report.title + QStringLiteral(".pdf"));
    // An empty path means the save dialog was cancelled, and nothing is shown.
    if (path.isEmpty())
        return false;
    if (WritePdf(report, heading, path))
        return true;
    // The message names the path and a reason judged from where the path leads.
    ShowMessage(parent, SaveFailureMessage(QStringLiteral("无法保存文件"), path,
                                           SaveFailureReason(SaveDestination(path))));
    return false;
}

} // namespace

ReportHeading SavedReportHeading() {
    // Project and date are read from the settings keys report/project and report/date. An empty or
    // missing date becomes today's.
    QSettings settings;
    ReportHeading heading{settings.value(QStringLiteral("report/project")).toString(),
                          settings.value(QStringLiteral("report/date")).toString()};
    if (heading.date.isEmpty())
        heading.date = Today();
    return heading;
}

void SaveReportHeading(const ReportHeading &heading) {
    QSettings settings;
    settings.setValue(QStringLiteral("report/project"), heading.project);
    settings.setValue(QStringLiteral("report/date"), heading.date);
}

int PaintReport(const PrintableReport &report, const ReportHeading &heading,
                QPagedPaintDevice *device) {
    // Returns the number of pages painted, or 0 when painting failed.
    return ReportPainter(report, heading, device).Paint();
}

bool WritePdf(const PrintableReport &report, const QString &path) {
    // Uses the heading last saved, for callers that show no heading dialog.
    return WritePdf(report, SavedReportHeading(), path);
}

bool WritePdf(const PrintableReport &report, const ReportHeading &heading, const QString &path) {
    // Saved by the rules of a text report: through a link to its target, never over a file
    // the user made read-only or a folder, and all or nothing.
    if (!SaveRefusal(SaveDestination(path)).isEmpty())
        return false;
    // QSaveFile writes to a temporary file: commit() puts the finished file in place, and
    // cancelWriting() leaves any existing file untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    int pages = 0;
    {
        QPdfWriter writer(&file);
        writer.setTitle(report.title);
        writer.setCreator(QStringLiteral("Vantrel"));
        writer.setPageLayout(ReportPageLayout(report));
        pages = PaintReport(report, heading, &writer);
    }
    if (pages == 0) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

void PreviewReport(QWidget *parent, const PrintableReport &report, const ReportHeading &heading) {
    // With no display, only the report's title is recorded and no dialog opens.
    if (IsHeadless()) {
        hooks::RecordPrintedReport(report.title);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(report.title);
    printer.setPageLayout(ReportPageLayout(report));
    QPrintPreviewDialog preview(&printer, parent);
    preview.setWindowTitle(report.title);
    // The preview asks for its pages each time it redraws. The lambda captures by reference, which
    // holds because exec() blocks until the preview closes.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&](QPrinter *target) { PaintReport(report, heading, target); });
    preview.exec();
}

bool PrintOrSaveReport(QWidget *parent, const PrintableReport &report) {
    ReportHeading heading;
    bool print = false;
    // A queued answer takes the place of the dialog, so a command runs end to end without a
    // window.
    if (std::optional<hooks::ReportAnswer> answer = hooks::TakeQueuedReportAnswer()) {
        heading = {answer->project, answer->date};
        print = answer->print;
    } else {
        if (IsHeadless())
            return false;
        HeadingDialog dialog(parent, SavedReportHeading());
        if (dialog.exec() != QDialog::Accepted)
            return false;
        heading = dialog.Heading();
        print = dialog.Print();
    }
    // Saved as soon as it is chosen, even if the PDF save dialog is cancelled next.
    SaveReportHeading(heading);
    if (!print)
        return SavePdf(parent, report, heading);
    // Returns true once the preview has been shown, whatever the user did in it.
    PreviewReport(parent, report, heading);
    return true;
}

namespace {

// The layout that holds `widget` directly, searched from `layout` down; null when none does.
QLayout *HoldingLayout(QLayout *layout, const QWidget *widget) {
    // Depth first through nested layouts. For a widget item itemAt(i)->layout() is null, which the
    // first test returns at once.
    if (layout == nullptr)
        return nullptr;
    if (layout->indexOf(widget) >= 0)
        return layout;
    for (int i = 0; i < layout->count(); ++i)
        if (QLayout *inner = HoldingLayout(layout->itemAt(i)->layout(), widget))
            return inner;
    return nullptr;
}

QLayout *HoldingLayout(const QWidget *widget) {
    const QWidget *parent = widget->parentWidget();
    // Only the layout of the box's own parent widget is searched.
    return parent ? HoldingLayout(parent->layout(), widget) : nullptr;
}

QString Caption(QString text) {
    // Blanks are collapsed first, so a trailing colon followed by a blank still goes: "高程 ：" gives
    // "高程". Several trailing marks go together: "高程:=" gives "高程".
    text = text.simplified();
    while (text.endsWith(u'：') || text.endsWith(u':') || text.endsWith(u'='))
        text.chop(1);
    return text.trimmed();
}

QString LabelText(QLayoutItem *item) {
    const auto *label = item ? qobject_cast<QLabel *>(item->widget()) : nullptr;
    return label ? Caption(label->text()) : QString();
}

bool HasChinese(const QString &text) {
    // Any character at or above U+2E80 counts, which takes in CJK ideographs and full-width forms;
    // "H1" has none.
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x2E80; });
}

} // namespace

// Sources are tried in order: a label whose buddy is the box, then the grid, form or plain layout
// around the box. A label with no Chinese character is prefixed with the nearest group box's
// title. With nothing found, the object name stands.
QString BoxLabel(const QWidget *box) {
    QString label;
    QLayout *layout = HoldingLayout(box);
    const QList<QLabel *> labels = box->window()->findChildren<QLabel *>();
    const auto buddy = std::find_if(labels.begin(), labels.end(),
                                    [box](const QLabel *l) { return l->buddy() == box; });
    if (buddy != labels.end()) {
        label = Caption((*buddy)->text());
    } else if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(grid->indexOf(box), &row, &column, &rowSpan, &columnSpan);
        // A label left of the box, or else the row's first; then the column's heading, when the
        // grid's first row heads its columns and the label is not a caption across several.
        QLayoutItem *left = column > 0 ? grid->itemAtPosition(row, column - 1) : nullptr;
        label = LabelText(left);
        if (label.isEmpty()) {
            left = grid->itemAtPosition(row, 0);
            label = LabelText(left);
        }
        // The spans default to 1, so when no label was found the column heading is still added.
        int leftRow = 0, leftColumn = 0, leftRows = 1, leftColumns = 1;
        if (!label.isEmpty())
            grid->getItemPosition(grid->indexOf(left), &leftRow, &leftColumn, &leftRows,
                                  &leftColumns);
        // Example: a grid whose row 0 holds "X" and "Y", and a row label "点1". A box in that row
        // under "Y" is named "点1 Y". A row label spanning several columns is taken as a caption
        // and gets no heading.
        if (row > 0 && leftColumns == 1)
            label = (label + u' ' + LabelText(grid->itemAtPosition(0, column))).trimmed();
    } else if (auto *form = qobject_cast<QFormLayout *>(layout)) {
        if (auto *caption = qobject_cast<QLabel *>(form->labelForField(const_cast<QWidget *>(box))))
            label = Caption(caption->text());
    } else if (layout != nullptr) {
        const int index = layout->indexOf(box);
        // Index 0, or a box not found (-1), has no item before it, and gives an empty label.
        label = index > 0 ? LabelText(layout->itemAt(index - 1)) : QString();
    }
    if (!HasChinese(label)) {
        for (const QWidget *up = box->parentWidget(); up != nullptr; up = up->parentWidget())
            if (const auto *group = qobject_cast<const QGroupBox *>(up)) {
                // Example: a box labelled "X" inside a group titled "一号点：" is named "一号点 X".
                label = (Caption(group->title()) + u' ' + label).trimmed();
                break;
            }
    }
    return label.isEmpty() ? box->objectName() : label;
}

namespace {

// The unit a form shows right of `box` ("m", "√L mm"): a label there that is not the caption of
// a further box (which ends with a colon or "=", or has a box right of it).
QString UnitOf(const QWidget *box) {
    auto isBox = [](QLayoutItem *item) {
        return item != nullptr && (qobject_cast<QLineEdit *>(item->widget()) != nullptr ||
                                   qobject_cast<QComboBox *>(item->widget()) != nullptr);
    };
    QLayout *layout = HoldingLayout(box);
    QLayoutItem *right = nullptr;
    QLayoutItem *further = nullptr;
    if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(grid->indexOf(box), &row, &column, &rowSpan, &columnSpan);
        // The item just past the box's span, and `further` just past that item's span. When
        // `further` is a box, the label in between is that box's caption, not a unit.
        right = grid->itemAtPosition(row, column + columnSpan);
        if (right != nullptr) {
            int r = 0, c = 0, rs = 0, cs = 0;
            grid->getItemPosition(grid->indexOf(right), &r, &c, &rs, &cs);
            further = grid->itemAtPosition(row, c + cs);
        }
    } else if (layout != nullptr && !qobject_cast<QFormLayout *>(layout)) {
        const int index = layout->indexOf(box);
        right = layout->itemAt(index + 1);
        further = layout->itemAt(index + 2);
    }
    const auto *label = right ? qobject_cast<QLabel *>(right->widget()) : nullptr;
    if (label == nullptr || isBox(further))
        return QString();
    const QString text = label->text().simplified();
    // Text that Caption would change ends in a colon or "=", so it is a caption, not a unit.
    return Caption(text) == text ? text : QString();
}

} // namespace

std::vector<std::pair<QString, QString>>
LabelledBoxes(std::initializer_list<const QWidget *> boxes) {
    std::vector<std::pair<QString, QString>> pairs;
    for (const QWidget *box : boxes) {
        QString text;
        if (const auto *line = qobject_cast<const QLineEdit *>(box))
            text = line->text();
        else if (const auto *combo = qobject_cast<const QComboBox *>(box))
            text = combo->currentText();
        // The unit is added only when the box shows a value, so an empty box stays empty. Widgets
        // that are neither line edits nor combo boxes give an empty text.
        if (const QString unit = UnitOf(box); !unit.isEmpty() && !text.isEmpty())
            text += u' ' + unit;
        pairs.emplace_back(BoxLabel(box), text);
    }
    return pairs;
}

std::vector<std::pair<QString, QString>> LabelledBoxesIn(const QWidget *container) {
    std::vector<std::pair<QString, QString>> pairs;
    // findChildren searches the whole subtree, so boxes inside nested panels and group boxes are
    // listed too.
    for (const QWidget *child : container->findChildren<QWidget *>()) {
        if (qobject_cast<const QLineEdit *>(child) == nullptr &&
            qobject_cast<const QComboBox *>(child) == nullptr)
            continue;
        // A combo box's own line edit is the combo box.
        if (qobject_cast<const QComboBox *>(child->parentWidget()) != nullptr)
            continue;
        pairs.push_back(LabelledBoxes({child}).front());
    }
    return pairs;
}

QStringList ReportLines(const QString &text) {
    QString lines = text;
    // CRLF becomes LF, and one trailing newline is dropped, so "a\nb\n" gives two lines. Empty
    // text gives no lines, not one empty line.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (lines.endsWith(u'\n'))
        lines.chop(1);
    return lines.isEmpty() ? QStringList() : lines.split(u'\n');
}

namespace {

// A table's row as printed; nothing when it holds no text (a spacer or the empty row of an
// editable table), which a printed table leaves out.
void AddRow(PrintableReport &report, QStringList row, int headingColumns = 0) {
    // Cells before `headingColumns` do not count when judging a row empty, but the row is kept
    // whole. std::min guards rows shorter than that count.
    if (std::any_of(row.begin() + std::min<qsizetype>(headingColumns, row.size()), row.end(),
                    [](const QString &cell) { return !cell.trimmed().isEmpty(); }))
        report.tableRows.push_back(std::move(row));
}

} // namespace

void SetTable(PrintableReport &report, const QAbstractItemModel &model) {
    const int columns = model.columnCount();
    // Both parts are cleared first, so a second call replaces the table rather than adding to it.
    report.tableHeader.clear();
    report.tableRows.clear();
    for (int c = 0; c < columns; ++c)
        report.tableHeader << model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    for (int r = 0; r < model.rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < columns; ++c)
            row << model.data(model.index(r, c), Qt::DisplayRole).toString();
        AddRow(report, std::move(row));
    }
}

void SetTable(PrintableReport &report, const Grid &grid) {
    report.tableHeader.clear();
    report.tableRows.clear();
    const int fixed = grid.FixedRows();
    // Row 0 gives the headings only when the grid has a fixed row. Data rows start after all fixed
    // rows.
    for (int c = 0; c < grid.Cols() && fixed > 0; ++c)
        report.tableHeader << grid.TextMatrix(0, c);
    for (int r = fixed; r < grid.Rows(); ++r) {
        QStringList row;
        for (int c = 0; c < grid.Cols(); ++c)
            row << grid.TextMatrix(r, c);
        AddRow(report, std::move(row), grid.FixedCols()); // a row number alone is no row
    }
}

QPushButton *AddPrintButton(QWidget *beside, std::function<PrintableReport()> report) {
    QWidget *window = beside->window();
    // A child of the same parent as `beside`, with its size limits and policy copied so it matches
    // its neighbours.
    auto *button = new QPushButton(QStringLiteral("打印/PDF"), beside->parentWidget());
    button->setObjectName(QStringLiteral("printReport"));
    // Sized like its neighbours.
    button->setMinimumSize(beside->minimumSize());
    button->setMaximumSize(beside->maximumSize());
    button->setSizePolicy(beside->sizePolicy());
    QLayout *layout = HoldingLayout(beside);
    if (auto *row = qobject_cast<QBoxLayout *>(layout)) {
        // In a box layout the button goes just before `beside`.
        row->insertWidget(row->indexOf(beside), button);
    } else if (auto *grid = qobject_cast<QGridLayout *>(layout)) {
        // A grid of buttons: the new one in the first free cell of the column of `beside`.
        int r = 0, c = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(grid->indexOf(beside), &r, &c, &rowSpan, &columnSpan);
        // The search starts at the row of `beside`, which that widget occupies, so the button
        // lands in the first empty cell below it.
        int free = r;
        while (grid->itemAtPosition(free, c) != nullptr)
            ++free;
        grid->addWidget(button, free, c);
    } else {
        // Placed by coordinates: just above `beside`.
        button->setGeometry(beside->geometry().translated(0, -beside->height() - 6));
    }
    // setTabOrder puts the button right after the widget that came before `beside`, so tabbing
    // reaches the button just before `beside`.
    if (QWidget *before = beside->previousInFocusChain(); before != nullptr && before != button)
        QWidget::setTabOrder(before, button);
    // The report function runs at each click, so the report shows the window's current results.
    // The window is the connection's context and the dialogs' parent.
    QObject::connect(button, &QPushButton::clicked, window,
                     [window, report = std::move(report)] { PrintOrSaveReport(window, report()); });
    return button;
}

} // namespace platform
