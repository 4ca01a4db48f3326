// zszb window: typing into the boxes and pressing the two arrows gives the azimuth, distance and
// coordinate differences a surveyor checks by hand.
#include "platform/automation.h"
#include "platform/tests/window_driver.h"
#include "tools/zszb.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace driver;

// Qt test of the zszb window: each test builds and shows its own window, types into the boxes by
// object name, clicks a button, then reads the boxes and the platform's queued messages.
class TestZszb : public QObject {
    Q_OBJECT

private slots:
    // Runs once before any test, so every window the tests construct afterwards is created
    // headless.
    void initTestCase() { StartHeadless(); }

    void inverse_data();
    void inverse();
    void forward_data();
    void forward();
    void inverseFeedsForward();
    void boxesStartEmpty();
    void hugeValuesGiveMessageAndKeepBoxes();

private:
    // Both directions are arrows.
    static void Click(QWidget &w, const char *name) {
        // The caption alone cannot tell the two buttons apart, so the object name selects
        // Command1, the inverse, or Command2, the forward.
        ClickButton(w, QString::fromLatin1(name), QStringLiteral("→"));
    }
};

// Rows give two points as x, y texts and expect the azimuth as packed degrees.minutes-seconds and
// the distance, both to four decimals; the azimuth is counted from x toward y, so dx = 100, dy =
// 100 gives 45.0000 and 100·√2 = 141.4214.
void TestZszb::inverse_data() {
    QTest::addColumn<QString>("x1");
    QTest::addColumn<QString>("y1");
    QTest::addColumn<QString>("x2");
    QTest::addColumn<QString>("y2");
    QTest::addColumn<QString>("azimuth");
    QTest::addColumn<QString>("distance");
    QTest::newRow("north-east 45°") << "1000"
                                    << "2000"
                                    << "1100"
                                    << "2100"
                                    << "45.0000"
                                    << "141.4214";
    QTest::newRow("south-west 225°") << "1000"
                                     << "2000"
                                     << "900"
                                     << "1900"
                                     << "225.0000"
                                     << "141.4214";
    // dx = −3, dy = 4: atan2(4, −3) = 126.8699° = 126°52′11.6″, shown as 126.5212.
    QTest::newRow("3-4-5 second quadrant") << "0"
                                           << "0"
                                           << "-3"
                                           << "4"
                                           << "126.5212"
                                           << "5.0000";
    // dx = 3, dy = −4: 360° − 53.1301° = 306.8699°, again 52′11.6″, so 306.5212.
    QTest::newRow("3-4-5 fourth quadrant") << "0"
                                           << "0"
                                           << "3"
                                           << "-4"
                                           << "306.5212"
                                           << "5.0000";
    // A zero-length line still yields azimuth 0.0000 rather than a message or an empty box.
    QTest::newRow("identical points") << "500.5"
                                      << "700.25"
                                      << "500.5"
                                      << "700.25"
                                      << "0.0000"
                                      << "0.0000";
    QTest::newRow("due south") << "10"
                               << "10"
                               << "4"
                               << "10"
                               << "180.0000"
                               << "6.0000";
    QTest::newRow("due west") << "10"
                              << "10"
                              << "10"
                              << "3"
                              << "270.0000"
                              << "7.0000";
    QTest::newRow("due east") << "10"
                              << "10"
                              << "10"
                              << "13"
                              << "90.0000"
                              << "3.0000";
    // Empty boxes are read as zero, so this behaves like the identical-points row.
    QTest::newRow("all empty") << ""
                               << ""
                               << ""
                               << ""
                               << "0.0000"
                               << "0.0000";
    // The leading number is taken and the rest ignored: x1 reads as 3, giving dx = −3, dy = 4, the
    // second-quadrant result.
    QTest::newRow("junk after number") << " 3abc"
                                       << "0"
                                       << "0"
                                       << "4"
                                       << "126.5212"
                                       << "5.0000";
}

// The window is built inside the test, so no box text carries over from one data row to the next.
void TestZszb::inverse() {
    QFETCH(QString, x1);
    QFETCH(QString, y1);
    QFETCH(QString, x2);
    QFETCH(QString, y2);
    zszb w;
    w.show();
    TypeKeys(w, "Text1", x1);
    TypeKeys(w, "Text2", y1);
    TypeKeys(w, "Text3", x2);
    TypeKeys(w, "Text4", y2);
    Click(w, "Command1");
    QTEST(Box(w, "Text5")->text(), "azimuth");
    QTEST(Box(w, "Text6")->text(), "distance");
    // The inverse leaves the forward's outputs alone.
    QCOMPARE(Box(w, "Text7")->text(), QString());
    QCOMPARE(Box(w, "Text8")->text(), QString());
}

// Rows give a packed azimuth and a distance and expect dX = D·cos α and dY = D·sin α to four
// decimals, e.g. 45° and 141.4214 give 100.0000 each.
void TestZszb::forward_data() {
    QTest::addColumn<QString>("azimuth");
    QTest::addColumn<QString>("distance");
    QTest::addColumn<QString>("dX");
    QTest::addColumn<QString>("dY");
    QTest::newRow("45° line") << "45.0000"
                              << "141.4214"
                              << "100.0000"
                              << "100.0000";
    // Feeds the second-quadrant inverse result back: 126.5212 and 5 return dX = −3, dY = 4.
    QTest::newRow("3-4-5 back") << "126.5212"
                                << "5.0000"
                                << "-3.0000"
                                << "4.0000";
    // A negative packed angle keeps its sign through the degree conversion: −30°30′.
    QTest::newRow("negative angle") << "-30.3000"
                                    << "100"
                                    << "86.1629"
                                    << "-50.7538";
    QTest::newRow("empty boxes") << ""
                                 << ""
                                 << "0.0000"
                                 << "0.0000";
    // At azimuth 0 the whole distance goes into dX.
    QTest::newRow("due north") << "0"
                               << "12.3456"
                               << "12.3456"
                               << "0.0000";
}

void TestZszb::forward() {
    QFETCH(QString, azimuth);
    QFETCH(QString, distance);
    zszb w;
    w.show();
    // Text1 is filled first so the test can see that the forward leaves it untouched.
    TypeKeys(w, "Text1", "123");
    TypeKeys(w, "Text5", azimuth);
    TypeKeys(w, "Text6", distance);
    Click(w, "Command2");
    QTEST(Box(w, "Text7")->text(), "dX");
    QTEST(Box(w, "Text8")->text(), "dY");
    // The forward neither reads nor changes the point boxes.
    QCOMPARE(Box(w, "Text1")->text(), QStringLiteral("123"));
    QCOMPARE(Box(w, "Text3")->text(), QString());
}

// Chains the two commands on one window, so the forward works from the rounded texts the inverse
// wrote.
void TestZszb::inverseFeedsForward() {
    zszb w;
    w.show();
    TypeKeys(w, "Text1", "3521.118");
    TypeKeys(w, "Text2", "8870.402");
    TypeKeys(w, "Text3", "3391.775");
    TypeKeys(w, "Text4", "9015.006");
    // The order matters: Command1 must fill Text5 and Text6 before Command2 reads them.
    Click(w, "Command1");
    Click(w, "Command2");
    // Back to the coordinate differences, to the rounding of whole seconds and 0.1 mm.
    QVERIFY(qAbs(Box(w, "Text7")->text().toDouble() - (3391.775 - 3521.118)) < 0.002);
    QVERIFY(qAbs(Box(w, "Text8")->text().toDouble() - (9015.006 - 8870.402)) < 0.002);
}

// The window is never shown here; the name, title and empty boxes are checked as constructed.
void TestZszb::boxesStartEmpty() {
    zszb w;
    QCOMPARE(w.objectName(), QStringLiteral("zszb"));
    QCOMPARE(w.windowTitle(), QStringLiteral("坐标正算、反算"));
    for (const char *name :
         {"Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Text7", "Text8"})
        QCOMPARE(Box(w, name)->text(), QString());
}

void TestZszb::hugeValuesGiveMessageAndKeepBoxes() {
    zszb w;
    w.show();
    // Drops any messages left from earlier, so the counts below see only this test's messages.
    platform::TakeMessages();
    // With x2 = −1e308, dx = −2e308 overflows to infinity, which must give one message and leave
    // Text5 as typed.
    TypeKeys(w, "Text1", "1e308");
    TypeKeys(w, "Text3", "-1e308");
    TypeKeys(w, "Text5", "keep");
    Click(w, "Command1");
    QCOMPARE(platform::TakeMessages().size(), 1);
    QCOMPARE(Box(w, "Text5")->text(), QStringLiteral("keep"));

    TypeKeys(w, "Text5", "30");
    // 1e309 lies beyond the double range, so the forward must report once and keep Text7 as typed.
    TypeKeys(w, "Text6", "1e309");
    TypeKeys(w, "Text7", "keep");
    Click(w, "Command2");
    QCOMPARE(platform::TakeMessages().size(), 1);
    QCOMPARE(Box(w, "Text7")->text(), QStringLiteral("keep"));
}

QTEST_MAIN(TestZszb)
#include "tst_zszb.moc"
