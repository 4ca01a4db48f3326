// print_report: a window's results as a printed or PDF report: the window's title, the
// project and date the user typed, the inputs, the results in aligned columns and the plots.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QRectF;
class QWidget;

namespace platform {

// A drawing of the report: `draw` paints into the rectangle it is given (in the painter's
// device units), on the screen and in the PDF alike, so the PDF holds it as vector graphics.
struct ReportPlot {
    QString caption;
    std::function<void(QPainter &, const QRectF &)> draw;
};

// What a window prints. The results are either the lines of a fixed-pitch report (a report
// box) or a table; a window fills one of the two.
struct PrintableReport {
    QString title;                                   // the window's title
    std::vector<std::pair<QString, QString>> inputs; // label, value as typed
    QStringList textLines;                           // a fixed-pitch report (a report box), or
    QStringList tableHeader;                         // a result table: its column headings
    std::vector<QStringList> tableRows;              // and its rows
    std::vector<ReportPlot> plots;                   // drawn with QPainter, vector in the PDF
};

// The project and date every page carries, as the user typed them once.
struct ReportHeading {
    QString project;
    QString date;
};

// The heading typed last (kept with QSettings across runs); today's date when none was typed.
ReportHeading SavedReportHeading();
void SaveReportHeading(const ReportHeading &heading);

// Lays `report` out on A4 pages of `device` (a QPdfWriter or a QPrinter, not yet painted on)
// and paints them: landscape when the widest line would otherwise be set too small, a page
// break only between whole rows, the table's heading repeated on every page, each plot on a
// page where it fits whole. Pages are laid out from the row counts alone and each page's rows
// are painted as it is reached, so a report of 100,000 lines costs the painting of its text.
// Returns the number of pages, 0 when the device cannot be painted on.
int PaintReport(const PrintableReport &report, const ReportHeading &heading,
                QPagedPaintDevice *device);

// `report` with the saved heading as a PDF file at `path`, written all or nothing.
// False when the file cannot be written.
bool WritePdf(const PrintableReport &report, const QString &path);
bool WritePdf(const PrintableReport &report, const ReportHeading &heading, const QString &path);

// The "打印/PDF" command: a small dialog over `parent` asks for the project and date (filled
// with the saved ones, which it keeps) and whether to save a PDF or print. A PDF goes through
// the save dialog (with its question before replacing a file) and is written all or nothing;
// printing shows the print preview first, which prints. In headless mode a queued answer
// (QueueReportAnswer) stands for the dialog and printing goes to no printer. True when the
// report was saved or went to the print preview; false when the user cancelled or the save
// failed (then the user has been told why).
bool PrintOrSaveReport(QWidget *parent, const PrintableReport &report);

// The print preview of `report` over `parent`, from which the user prints.
void PreviewReport(QWidget *parent, const PrintableReport &report, const ReportHeading &heading);

} // namespace platform
