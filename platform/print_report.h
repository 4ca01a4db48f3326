// print_report: a window's results as a printed or PDF report: the window's title, the
// project and date the user typed, the inputs, the results in aligned columns and the plots.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

class QAbstractItemModel;
class QPagedPaintDevice;
class QPainter;
class QRectF;
class QPushButton;
class QWidget;

namespace platform {

class Grid;

// A drawing of the report: `draw` paints into the rectangle it is given (in the painter's
// device units), on the screen and in the PDF alike, so the PDF holds it as vector graphics.
struct ReportPlot {
    QString caption;
    std::function<void(QPainter &, const QRectF &)> draw;
};

// What a window prints: its inputs, then its results as labelled values (the result boxes of a
// window that has no report), a table, the lines of a fixed-pitch report (a report box), in
// that order, any of them empty; then the plots.
struct PrintableReport {
    QString title;                                    // the window's title
    std::vector<std::pair<QString, QString>> inputs;  // label, value as typed
    std::vector<std::pair<QString, QString>> results; // label, value as shown
    QStringList textLines;                            // a fixed-pitch report (a report box), or
    QStringList tableHeader;                          // a result table: its column headings
    std::vector<QStringList> tableRows;               // and its rows
    std::vector<ReportPlot> plots;                    // drawn with QPainter, vector in the PDF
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

// --- Building a window's report from its controls ---

// The caption a form shows for `box` (a QLineEdit or QComboBox): the label left of it in its
// grid, form or row, or its row's label and its column's heading; with the title of its group
// box in front when that caption has no Chinese in it ("一号点 X"). Colons and repeated blanks
// are left out. The box's objectName when the form shows no caption.
QString BoxLabel(const QWidget *box);

// (BoxLabel, text) of each box: a QLineEdit's text, a QComboBox's current text; followed by
// the unit the form shows right of the box, if any ("m").
std::vector<std::pair<QString, QString>>
LabelledBoxes(std::initializer_list<const QWidget *> boxes);

// The same for every QLineEdit and QComboBox inside `container` (a group of settings), in the
// order the form lists them.
std::vector<std::pair<QString, QString>> LabelledBoxesIn(const QWidget *container);

// The lines of a report box (ended by LF or CR LF); a last line end adds no empty line.
QStringList ReportLines(const QString &text);

// The headings and rows of a table model into `report`; rows without any text (spacers, the
// empty row of an editable table) are left out.
void SetTable(PrintableReport &report, const QAbstractItemModel &model);

// The same from a grid: its fixed row as the headings, its other rows as the rows.
void SetTable(PrintableReport &report, const Grid &grid);

// A "打印/PDF" button (objectName printReport) placed just before `beside` among the window's
// command buttons; a click runs PrintOrSaveReport on what `report` builds at that moment.
QPushButton *AddPrintButton(QWidget *beside, std::function<PrintableReport()> report);

} // namespace platform
