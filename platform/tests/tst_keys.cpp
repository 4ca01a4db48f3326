// tst_keys: keystrokes given to a control reach its own key handling at once, as if typed.
#include "platform/keys.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QTest>
#include <QVBoxLayout>

// Each test calls platform::PostKeys with a target control, or with none, and checks the control's
// own reaction: text typed, current row moved, dialog rejected.
class KeysTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void typedCharacters_data();
    void typedCharacters();
    void arrowsMoveCurrentRow();
    void escapeClosesDialog();
    void focusWidgetWhenNoTarget();
    void nothingToReceive();
};

// Fixes the default QLocale to C, so the controls' handling of the typed digits, point and minus
// does not vary with the machine.
void KeysTest::initTestCase() { QLocale::setDefault(QLocale::c()); }

// The expected text equals the keys given, including a character beyond the BMP, which a QString
// holds as a surrogate pair but which must arrive as one character.
void KeysTest::typedCharacters_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::newRow("digit") << QStringLiteral("7") << QStringLiteral("7");
    QTest::newRow("letters keep their case") << QStringLiteral("aB") << QStringLiteral("aB");
    QTest::newRow("point and minus") << QStringLiteral("-.5") << QStringLiteral("-.5");
    QTest::newRow("Chinese") << QStringLiteral("高") << QStringLiteral("高");
    QTest::newRow("beyond the BMP") << QStringLiteral("\U00020000") << QStringLiteral("\U00020000");
}

// The line edit is never shown or focused, so the keys are delivered to it directly. A true result
// means every key was delivered.
void KeysTest::typedCharacters() {
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QLineEdit edit;
    QVERIFY(platform::PostKeys(&edit, keys));
    QCOMPARE(edit.text(), text);
}

// Names in braces are keys, and "{down}" and "{UP}" show the case does not matter. Row 1 moves
// down to 2, then two Ups bring it to 0.
void KeysTest::arrowsMoveCurrentRow() {
    QListWidget list;
    list.addItems({"1", "2", "3"});
    list.setCurrentRow(1);
    QVERIFY(platform::PostKeys(&list, QStringLiteral("{down}")));
    QCOMPARE(list.currentRow(), 2);
    QVERIFY(platform::PostKeys(&list, QStringLiteral("{UP}{up}")));
    QCOMPARE(list.currentRow(), 0);
}

// On a shown dialog, "{ESC}" closes it with the Rejected result.
void KeysTest::escapeClosesDialog() {
    QDialog dialog;
    dialog.show();
    QVERIFY(platform::PostKeys(&dialog, QStringLiteral("{ESC}")));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

// With no target, the keys go to the focus widget. The window has to be active first so that the
// second edit holds the focus.
void KeysTest::focusWidgetWhenNoTarget() {
    QWidget window;
    auto *first = new QLineEdit(&window);
    auto *second = new QLineEdit(&window);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(first);
    layout->addWidget(second);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    second->setFocus();
    QCOMPARE(QApplication::focusWidget(), second);

    QVERIFY(platform::PostKeys(nullptr, QStringLiteral("5")));
    QCOMPARE(first->text(), QString());
    QCOMPARE(second->text(), QStringLiteral("5"));
}

// "{F13}" is not a known name, so the call returns false after delivering the "1" before it. An
// unclosed brace also fails. With nothing shown there is no focus widget, so a call with no target
// has no receiver and fails.
void KeysTest::nothingToReceive() {
    QLineEdit edit;
    // An unknown name stops the keys there; those before it are delivered.
    QVERIFY(!platform::PostKeys(&edit, QStringLiteral("1{F13}2")));
    QCOMPARE(edit.text(), QStringLiteral("1"));
    QVERIFY(!platform::PostKeys(&edit, QStringLiteral("{ESC")));
    QVERIFY(QApplication::focusWidget() == nullptr);
    QVERIFY(!platform::PostKeys(nullptr, QStringLiteral("{down}")));
}

QTEST_MAIN(KeysTest)
#include "tst_keys.moc"
