// dmsrad window: degrees, minutes and seconds to radians and back through the window's boxes.
#include "platform/automation.h"
#include "platform/tests/window_driver.h"
#include "tools/dmsrad.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace driver;

// Drives a real dmsrad window as a user would. Text1 to Text3 hold degrees, minutes and seconds,
// Text4 holds radians, and the results and queued messages are read back from the window.
class TestDmsrad : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { StartHeadless(); }

    void defaults();
    void toRadians_data();
    void toRadians();
    void toDms_data();
    void toDms();
    void clearEmptiesAllAndThenConversionIsRefused();
    void badBoxGivesMessageAndChangesNothing_data();
    void badBoxGivesMessageAndChangesNothing();

private:
    // Reads the four boxes in order, so the whole window state compares in one QCOMPARE.
    static QStringList Boxes(QWidget &w) {
        return {Box(w, "Text1")->text(), Box(w, "Text2")->text(), Box(w, "Text3")->text(),
                Box(w, "Text4")->text()};
    }
};

void TestDmsrad::defaults() {
    dmsrad w;
    QCOMPARE(w.objectName(), QStringLiteral("dmsrad"));
    QCOMPARE(w.windowTitle(), QStringLiteral("角度弧度换算"));
    // Every box opens showing "0", so both conversions work before anything is typed.
    QCOMPARE(Boxes(w), (QStringList{"0", "0", "0", "0"}));
    const std::pair<const char *, const char *> captions[] = {
        {"Command1", "角度->弧度"}, {"Command2", "弧度->角度"}, {"Command3", "清零"}};
    for (const auto &[name, caption] : captions)
        QCOMPARE(Button(w, QString::fromLatin1(name))->text(), QString::fromUtf8(caption));
}

void TestDmsrad::toRadians_data() {
    QTest::addColumn<QString>("d");
    QTest::addColumn<QString>("m");
    QTest::addColumn<QString>("s");
    QTest::addColumn<QString>("radians");
    QTest::newRow("57 17 44.8") << "57"
                                << "17"
                                << "44.8"
                                << "1.000000";
    QTest::newRow("180") << "180"
                         << "0"
                         << "0"
                         << "3.141593";
    // A fractional degree with zero minutes and seconds is taken as decimal degrees: 30.5 × π /
    // 180 = 0.532325.
    QTest::newRow("30.5") << "30.5"
                          << "0"
                          << "0"
                          << "0.532325";
    // Minutes and seconds add to the degree figure, and only that figure carries the sign: −29 +
    // 21/60 + 7.5/3600 = −28.6479°, which is −0.5 rad.
    QTest::newRow("floor-based negative") << "-29"
                                          << "21"
                                          << "7.5"
                                          << "-0.500000";
}

// Radians show six decimals, so 57°17′44.8″ comes out as 1.000000.
void TestDmsrad::toRadians() {
    QFETCH(QString, d);
    QFETCH(QString, m);
    QFETCH(QString, s);
    dmsrad w;
    w.show();
    TypeKeys(w, "Text1", d);
    TypeKeys(w, "Text2", m);
    TypeKeys(w, "Text3", s);
    ClickButton(w, "Command1");
    QTEST(Box(w, "Text4")->text(), "radians");
    // Converting leaves the degree box as it was typed.
    QCOMPARE(Box(w, "Text1")->text(), d);
}

void TestDmsrad::toDms_data() {
    QTest::addColumn<QString>("radians");
    QTest::addColumn<QStringList>("dms");
    QTest::newRow("1") << "1" << QStringList{"57", "17", "44.8"};
    QTest::newRow("π") << "3.14159265358979" << QStringList{"180", "0", "0"};
    QTest::newRow("0") << "0" << QStringList{"0", "0", "0"};
    // The reverse of the negative row: −0.5 rad splits into a floored −29 and positive minutes and
    // seconds, not into −28 38 52.5.
    QTest::newRow("-0.5") << "-0.5" << QStringList{"-29", "21", "7.5"};
}

void TestDmsrad::toDms() {
    QFETCH(QString, radians);
    QFETCH(QStringList, dms);
    dmsrad w;
    w.show();
    // A stale degree figure is typed first, to show that the conversion overwrites all three DMS
    // boxes.
    TypeKeys(w, "Text1", "99");
    TypeKeys(w, "Text4", radians);
    ClickButton(w, "Command2");
    // The radians box keeps what was typed.
    QCOMPARE(Boxes(w), dms + QStringList{radians});
}

void TestDmsrad::clearEmptiesAllAndThenConversionIsRefused() {
    dmsrad w;
    w.show();
    // Drains messages left by earlier windows, so the comparison below sees only this test's.
    platform::TakeMessages();
    TypeKeys(w, "Text1", "57");
    TypeKeys(w, "Text4", "1");
    ClickButton(w, "Command3");
    // Clearing empties the boxes rather than resetting them to the "0" they open with.
    QCOMPARE(Boxes(w), (QStringList{"", "", "", ""}));
    ClickButton(w, "Command1");
    ClickButton(w, "Command2");
    // Here an empty box is not a number, so each button gives exactly one message and writes
    // nothing.
    QCOMPARE(platform::TakeMessages(),
             (QStringList{QStringLiteral("度、分、秒都必须是数，请检查输入"),
                          QStringLiteral("弧度必须是一个数，请检查输入")}));
    QCOMPARE(Boxes(w), (QStringList{"", "", "", ""}));
}

void TestDmsrad::badBoxGivesMessageAndChangesNothing_data() {
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    const QString dmsMessage = QStringLiteral("度、分、秒都必须是数，请检查输入");
    const QString radMessage = QStringLiteral("弧度必须是一个数，请检查输入");
    const QString tooLarge = QStringLiteral("数据过大，无法计算，请检查输入");
    QTest::newRow("seconds empty")
        << QStringList{"30", "15", "", "0.7"} << "Command1" << dmsMessage;
    QTest::newRow("minutes with a unit")
        << QStringList{"30", "15′", "0", "0.7"} << "Command1" << dmsMessage;
    // Parsing is strict. Text after a number, a unit sign or an empty box all fail, where the
    // stadia reader accepts a leading number.
    QTest::newRow("degrees lenient-only")
        << QStringList{"30abc", "0", "0", "0.7"} << "Command1" << dmsMessage;
    // A number that parses but is too large gets its own message, not the not-a-number one.
    QTest::newRow("degrees too large")
        << QStringList{"1e308", "0", "0", "0.7"} << "Command1" << tooLarge;
    QTest::newRow("radians with a unit")
        << QStringList{"1", "2", "3", "1rad"} << "Command2" << radMessage;
    QTest::newRow("radians too large")
        << QStringList{"1", "2", "3", "1e307"} << "Command2" << tooLarge;
}

// All four boxes are typed, so the window state before the click is fully known.
void TestDmsrad::badBoxGivesMessageAndChangesNothing() {
    QFETCH(QStringList, boxes);
    QFETCH(QString, button);
    QFETCH(QString, message);
    dmsrad w;
    w.show();
    platform::TakeMessages();
    const char *names[] = {"Text1", "Text2", "Text3", "Text4"};
    for (int k = 0; k < 4; ++k)
        TypeKeys(w, names[k], boxes[k]);
    ClickButton(w, button);
    QCOMPARE(platform::TakeMessages(), QStringList{message});
    // A refused conversion writes nothing: every box stays as typed, including the boxes the
    // button does not read.
    QCOMPARE(Boxes(w), boxes);
}

// QTEST_MAIN supplies main(), and the moc include supplies the Q_OBJECT code for this class.
QTEST_MAIN(TestDmsrad)
#include "tst_dmsrad.moc"
