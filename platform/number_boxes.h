// number_boxes: the one way a window reads the number boxes and number cells a command needs,
// so that no figure is computed from a text the program misread: full-width forms read as
// ASCII, chainages also in K-notation, a text with no number stops the command with a message
// naming the box, and a box read only in part is marked with the figure that was used.
#pragma once

#include "core/number_input.h"

#include <QString>

#include <optional>
#include <string>
#include <utility>
#include <vector>

class QLabel;
class QLineEdit;
class QWidget;

namespace platform {

class Grid;

// A box a command reads, with its label as the form shows it (LabelOf) and what it holds. With
// no label given, the label whose buddy the box is names it.
struct NumberBox {
    NumberBox(QLineEdit *box, QString label = {}, core::BoxKind kind = core::BoxKind::Number)
        : box(box), label(std::move(label)), kind(kind) {}
    NumberBox(QLineEdit *box, core::BoxKind kind) : box(box), kind(kind) {}

    QLineEdit *box;
    QString label;
    core::BoxKind kind = core::BoxKind::Number;
};

// The text of a label without the trailing colon, "=" and blanks: "站点高程:" gives "站点高程".
QString LabelOf(const QLabel *label);
// The same for a caption (a group box's title): "一号点：" gives "一号点".
QString LabelOf(const QString &caption);

// Reads the boxes a command needs, in order, as the calculation takes them (core::ReadBoxText:
// ASCII text, a K-notation chainage as its metres, an empty box as it is). When a box holds no
// number at all, shows "“<label>”中不是数字，请检查" over `parent` for the first such box and
// gives nothing, so the command stops before any result box changes. Otherwise every box read
// only in part ("1000abc") is marked: a tinted background and the tooltip "按 1000 计算",
// which stay until the box's text changes.
std::optional<std::vector<std::string>> ReadNumberBoxes(QWidget *parent,
                                                        const std::vector<NumberBox> &boxes);

// The text of a box with full-width digits, signs, point and blank read as ASCII, for the
// calculations that read their boxes strictly and say themselves what is wrong with a text.
std::string NumberBoxText(const QLineEdit *box);

// The same for a grid cell.
std::string NumberCellText(const Grid *grid, int row, int col);

// Whether ReadNumberBoxes marked the box (and its text has not changed since).
bool IsMarkedPartial(const QLineEdit *box);

// The cells rows [firstRow, lastRow] x `cols` of a grid as the calculation takes them, row by
// row (cols.size() texts a row), read as ReadNumberBoxes reads boxes. A cell with no number is
// named by its column's header text (row 0) and its row: "“L（第 3 行）”中不是数字，请检查".
// A cell read only in part is not marked (a cell has no tooltip); the command takes the
// figure as before.
std::optional<std::vector<std::vector<std::string>>>
ReadNumberCells(QWidget *parent, const Grid *grid, int firstRow, int lastRow,
                const std::vector<int> &cols, core::BoxKind kind = core::BoxKind::Number);

} // namespace platform
