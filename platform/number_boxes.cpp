// number_boxes: reading the number boxes and cells of a command.
#include "platform/number_boxes.h"

#include "platform/bridge.h"
#include "platform/grid.h"
#include "platform/messages.h"

#include <QLabel>
#include <QLineEdit>
#include <QPalette>

namespace platform {
namespace {

// The background of a box whose text was read only in part: a pale amber that stands out on
// the white of an input box and keeps its figures readable.
const QColor kPartialTint(255, 236, 179);

// Lives on a marked box; gives the box back its own background and tooltip when its text
// changes, and goes.
class PartialMark : public QObject {
public:
    explicit PartialMark(QLineEdit *box)
        : QObject(box), palette_(box->palette()), toolTip_(box->toolTip()) {
        setObjectName(kName);
        connect(box, &QLineEdit::textChanged, this, [this, box] {
            box->setPalette(palette_);
            box->setToolTip(toolTip_);
            // Gone at once for MarkOf, freed once this signal is over.
            setObjectName(QString());
            disconnect(box, nullptr, this, nullptr);
            deleteLater();
        });
    }
    static constexpr const char *kName = "platform_partial_mark";

private:
    QPalette palette_;
    QString toolTip_;
};

// Found by its name: the mark has no meta-object of its own to be cast to.
const QObject *MarkOf(const QLineEdit *box) {
    return box->findChild<QObject *>(QString::fromLatin1(PartialMark::kName),
                                     Qt::FindDirectChildrenOnly);
}

void Mark(QLineEdit *box, double value) {
    if (!MarkOf(box))
        new PartialMark(box);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, kPartialTint);
    box->setPalette(palette);
    box->setToolTip(ToBox(core::ReadAsText(value)));
}

QString LabelFor(const NumberBox &box) {
    if (!box.label.isEmpty())
        return box.label;
    for (const QLabel *label : box.box->window()->findChildren<QLabel *>())
        if (label->buddy() == box.box)
            return LabelOf(label);
    return box.box->objectName();
}

} // namespace

QString LabelOf(const QLabel *label) { return LabelOf(label->text()); }

QString LabelOf(const QString &caption) {
    QString text = caption.trimmed();
    while (!text.isEmpty() && (text.back() == u':' || text.back() == u'：' || text.back() == u'=' ||
                               text.back() == u'＝' || text.back().isSpace()))
        text.chop(1);
    return text;
}

std::optional<std::vector<std::string>> ReadNumberBoxes(QWidget *parent,
                                                        const std::vector<NumberBox> &boxes) {
    std::vector<core::BoxReading> readings;
    readings.reserve(boxes.size());
    for (const NumberBox &box : boxes) {
        readings.push_back(core::ReadBoxText(BoxText(box.box), box.kind));
        if (readings.back().kind == core::NumberKind::None) {
            ShowMessage(parent, ToBox(core::NotANumberMessage(LabelFor(box).toStdString())));
            return std::nullopt;
        }
    }
    std::vector<std::string> texts;
    texts.reserve(boxes.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (readings[i].kind == core::NumberKind::Partial)
            Mark(boxes[i].box, readings[i].value);
        texts.push_back(std::move(readings[i].text));
    }
    return texts;
}

std::string NumberBoxText(const QLineEdit *box) { return core::NormalizeNumberText(BoxText(box)); }

std::string NumberCellText(const Grid *grid, int row, int col) {
    return core::NormalizeNumberText(CellText(grid, row, col));
}

bool IsMarkedPartial(const QLineEdit *box) { return MarkOf(box) != nullptr; }

std::optional<std::vector<std::vector<std::string>>>
ReadNumberCells(QWidget *parent, const Grid *grid, int firstRow, int lastRow,
                const std::vector<int> &cols, core::BoxKind kind) {
    std::vector<std::vector<std::string>> rows;
    for (int row = firstRow; row <= lastRow; ++row) {
        std::vector<std::string> &texts = rows.emplace_back();
        texts.reserve(cols.size());
        for (int col : cols) {
            core::BoxReading reading = core::ReadBoxText(CellText(grid, row, col), kind);
            if (reading.kind == core::NumberKind::None) {
                const QString label = QStringLiteral("%1（第 %2 行）")
                                          .arg(grid->TextMatrix(0, col).trimmed())
                                          .arg(row);
                ShowMessage(parent, ToBox(core::NotANumberMessage(label.toStdString())));
                return std::nullopt;
            }
            texts.push_back(std::move(reading.text));
        }
    }
    return rows;
}

} // namespace platform
