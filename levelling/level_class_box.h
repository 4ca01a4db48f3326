// level_class_box: the class setting the levelling windows share: a preset (each labelled with
// its standard) or figures of the user's own, every figure shown and editable, kept between
// sessions. Picking a preset fills the figures; changing a figure makes the setting 自定义.
#pragma once

#include "levelling/level_class.h"

#include <QGroupBox>

#include <memory>
#include <optional>

namespace Ui {
class LevelClassBox;
}

class LevelClassBox : public QGroupBox {
    Q_OBJECT
public:
    explicit LevelClassBox(QWidget *parent = nullptr);
    ~LevelClassBox() override;

    enum class Tell { Yes, No };
    // The limits the boxes hold; nothing when a box holds no figure above 0, after telling the
    // user which one (Tell::Yes).
    std::optional<level_class::ClassLimits> Limits(Tell tell = Tell::Yes);

    // Shows a preset (or kCustom, keeping the figures) as if the user had picked it.
    void SelectClass(const QString &name);

signals:
    // A preset was picked or a figure was edited.
    void Changed();

private:
    void ClassPicked(int index);
    void FigureEdited();
    void ShowFigures(const level_class::ClassLimits &limits);
    void Store() const;
    void Restore();

    std::unique_ptr<Ui::LevelClassBox> ui;
    bool filling_ = false;
};
