// Test support: driving a tool window the way its user does, through the controls found by
// their objectName, with the headless seam recording what would have popped up.
#pragma once

#include "platform/automation.h"
#include "platform/grid.h"
#include "platform/line_view.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QtTest>

namespace driver {

// Figures are typed and read the C way whatever the machine's locale, and no message box,
// dialog or outside program may stop an unattended run.
inline void StartHeadless() {
    QLocale::setDefault(QLocale::c());
    platform::SetHeadless(true);
    // What a run remembers (last folders, class presets) goes to a folder of its own, never
    // into the user's settings nor into the next run's.
    static QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
}

// What one test left recorded must not count in the next.
inline void ForgetRecorded() {
    platform::TakeMessages();
    platform::TakeOpenedDocuments();
    platform::TakeOverwriteQuestions();
}

// A missing control stops the run with its name: every step after would only crash on it.
template <typename Control> Control *Find(QWidget &window, const QString &name) {
    auto *control = window.findChild<Control *>(name);
    if (control == nullptr)
        qFatal("%s has no %s named %s", qPrintable(window.objectName()),
               Control::staticMetaObject.className(), qPrintable(name));
    return control;
}

inline QLineEdit *Box(QWidget &window, const QString &name) {
    return Find<QLineEdit>(window, name);
}

inline QPlainTextEdit *TextArea(QWidget &window, const QString &name) {
    return Find<QPlainTextEdit>(window, name);
}

inline QPushButton *Button(QWidget &window, const QString &name) {
    return Find<QPushButton>(window, name);
}

// Replaces the box's text key by key, so that the window's own key and edit handling runs.
// Key clicks carry ASCII only; other text arrives in one piece, as an input method delivers it.
// A disabled box would drop the keys unseen, so it fails the test instead.
inline void TypeKeys(QWidget &window, const QString &name, const QString &text) {
    QLineEdit *box = Box(window, name);
    QVERIFY2(box->isEnabled(), qPrintable(name + QStringLiteral(" is disabled")));
    box->clear();
    if (text.toLatin1() == text.toUtf8())
        QTest::keyClicks(box, text);
    else
        box->insert(text);
}

// A mouse click on the button, once it is seen to carry the caption the user looks for.
inline void ClickButton(QWidget &window, const QString &name, const QString &caption) {
    auto *button = window.findChild<QPushButton *>(name);
    QVERIFY2(button != nullptr, qPrintable(QStringLiteral("no button ") + name));
    QCOMPARE(button->text(), caption);
    QTest::mouseClick(button, Qt::LeftButton);
}

// For buttons whose caption another check of the test already covers.
inline void ClickButton(QWidget &window, const QString &name) {
    auto *button = window.findChild<QPushButton *>(name);
    QVERIFY2(button != nullptr, qPrintable(QStringLiteral("no button ") + name));
    QTest::mouseClick(button, Qt::LeftButton);
}

// A button that opens a file dialog, the dialog answering `path` ("" = the user cancels).
inline void ClickAnsweringFile(QWidget &window, const QString &name, const QString &caption,
                               const QString &path) {
    platform::QueueFileAnswer(path);
    ClickButton(window, name, caption);
}

// Shown and active, so that clicks open editors and keys reach the focus; false if the window
// never became active.
[[nodiscard]] inline bool ShowActive(QWidget &window) {
    window.show();
    QApplication::setActiveWindow(&window);
    return QTest::qWaitForWindowActive(&window);
}

// (row, col) numbered as TextMatrix numbers them, the fixed row and column included.
inline QPoint CellCentre(const platform::Grid &grid, int row, int col) {
    return grid.visualRect(grid.model()->index(row - grid.FixedRows(), col - grid.FixedCols()))
        .center();
}

inline QStringList RowTexts(const platform::Grid &grid, int row, int firstCol, int lastCol) {
    QStringList cells;
    for (int col = firstCol; col <= lastCol; ++col)
        cells << grid.TextMatrix(row, col);
    return cells;
}

// The files `action` leaves in the current folder, run with an empty folder as the current one,
// where a save that went wrong would land; the current folder is put back afterwards.
template <typename Action> QStringList FilesWrittenToCurrentFolder(Action action) {
    const QString home = QDir::currentPath();
    QTemporaryDir empty;
    if (!empty.isValid() || !QDir::setCurrent(empty.path()))
        return {QStringLiteral("<cannot make an empty current folder>")};
    action();
    const QStringList written = QDir(empty.path()).entryList(QDir::Files);
    if (!QDir::setCurrent(home))
        return written + QStringList{QStringLiteral("<cannot go back to %1>").arg(home)};
    return written;
}

// A report box shown by a platform::LineView, read the way a test reads the text box it stands
// for: its text as the box gives it back, whether it can be edited, its line wrap, and its line
// marks as the extra selections a text box carries them in.
class LineViewReader : public QObject {
public:
    explicit LineViewReader(platform::LineView *view) : QObject(view), view_(view) {
        setObjectName(QStringLiteral("lineViewReader"));
    }
    QString toPlainText() const { return view_->PlainText(); }
    bool isReadOnly() const { return view_->editTriggers() == QAbstractItemView::NoEditTriggers; }
    bool isEnabled() const { return view_->isEnabled(); }
    QPlainTextEdit::LineWrapMode lineWrapMode() const {
        return view_->wordWrap() ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap;
    }
    // Valid until the next call.
    QList<QTextEdit::ExtraSelection> extraSelections() {
        document_.setPlainText(view_->PlainText());
        QList<QTextEdit::ExtraSelection> selections;
        for (const platform::LineMark &mark : view_->Marks()) {
            const QTextBlock top = document_.findBlockByNumber(mark.first);
            const QTextBlock bottom = document_.findBlockByNumber(mark.last);
            QTextEdit::ExtraSelection selection;
            selection.cursor = QTextCursor(&document_);
            if (top.isValid() && bottom.isValid()) {
                selection.cursor.setPosition(top.position());
                selection.cursor.setPosition(bottom.position() + bottom.length() - 1,
                                             QTextCursor::KeepAnchor);
            }
            selection.format.setBackground(mark.background);
            selection.format.setToolTip(mark.toolTip);
            selections.append(selection);
        }
        return selections;
    }

private:
    platform::LineView *view_;
    QTextDocument document_;
};

inline LineViewReader *LineViewText(QWidget &window, const QString &name) {
    auto *view = Find<platform::LineView>(window, name);
    if (auto *reader = view->findChild<QObject *>(QStringLiteral("lineViewReader"),
                                                  Qt::FindDirectChildrenOnly))
        return static_cast<LineViewReader *>(reader);
    return new LineViewReader(view);
}

} // namespace driver
