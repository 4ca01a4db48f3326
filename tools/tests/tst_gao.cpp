// gao window: a longitude typed, "计算" pressed, the zone number and central meridian read back.
#include "platform/automation.h"
#include "platform/tests/window_driver.h"
#include "tools/gao.h"

#include <QLineEdit>
#include <QtTest>

using namespace driver;

namespace {
// A result box can be selected and copied: read-only, never disabled (a disabled box greys its
// figures out and cannot be copied from).
bool IsResultBox(const QLineEdit *box) { return box->isEnabled() && box->isReadOnly(); }
// The reverse of a result box: enabled and editable, so only it takes typing.
bool IsInputBox(const QLineEdit *box) { return box->isEnabled() && !box->isReadOnly(); }
} // namespace

// Each test builds a fresh gao window. Text1 takes the longitude, Text2 shows the zone number and
// Text3 shows the central meridian.
class TestGao : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { StartHeadless(); }

    void opensEmptyWithResultsReadOnly();
    void enterComputes();
    void zone_data();
    void zone();
    void notANumberGivesMessageAndKeepsResults();
    void exitCloses();

private:
    // Types the longitude and presses the compute button, the path a user takes.
    static void Compute(QWidget &w, const QString &longitude) {
        TypeKeys(w, QStringLiteral("Text1"), longitude);
        ClickButton(w, QStringLiteral("Command1"), QStringLiteral("计算"));
    }
};

// The window is never shown here, so the checks read only the state it was built with.
void TestGao::opensEmptyWithResultsReadOnly() {
    gao w;
    QCOMPARE(w.objectName(), QStringLiteral("gao"));
    QCOMPARE(w.windowTitle(), QStringLiteral("带号计算"));
    for (const char *name : {"Text1", "Text2", "Text3"})
        QCOMPARE(Box(w, name)->text(), QString());
    // Only the longitude box takes typing; the two result boxes stay selectable for copying.
    QVERIFY(IsInputBox(Box(w, "Text1")));
    QVERIFY(IsResultBox(Box(w, "Text2")));
    QVERIFY(IsResultBox(Box(w, "Text3")));
}

// Enter in the longitude box computes, as the 计算 button does; Enter in the result boxes
// (read-only) does nothing more.
void TestGao::enterComputes() {
    gao w;
    w.show();
    TypeKeys(w, QStringLiteral("Text1"), QStringLiteral("113.8"));
    // Return in Text1 runs the same computation as the button and raises no message.
    QTest::keyClick(Box(w, "Text1"), Qt::Key_Return);
    QCOMPARE(Box(w, "Text2")->text(), QStringLiteral("19"));
    QCOMPARE(Box(w, "Text3")->text(), QStringLiteral("111"));
    QCOMPARE(platform::TakeMessages(), QStringList());
}

// The rows fit zone = floor(L / 6) + 1 and meridian = 6 × zone − 3. For example, 111.79 / 6 =
// 18.63 gives 19 and 111, while 114 / 6 = 19 exactly, so the boundary goes east to zone 20 and
// 117.
void TestGao::zone_data() {
    QTest::addColumn<QString>("longitude");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("meridian");
    QTest::newRow("111.79") << "111.79"
                            << "19"
                            << "111";
    QTest::newRow("113.8") << "113.8"
                           << "19"
                           << "111";
    QTest::newRow("114 on the boundary") << "114"
                                         << "20"
                                         << "117";
    QTest::newRow("0.5") << "0.5"
                         << "1"
                         << "3";
    // 113°35′ typed in packed form as 113.35 lands in zone 19 whether it is read as decimal or as
    // packed degrees.
    QTest::newRow("113°35′ packed") << "113.35"
                                    << "19"
                                    << "111";
}

void TestGao::zone() {
    QFETCH(QString, longitude);
    gao w;
    w.show();
    Compute(w, longitude);
    QTEST(Box(w, "Text2")->text(), "number");
    QTEST(Box(w, "Text3")->text(), "meridian");
}

void TestGao::notANumberGivesMessageAndKeepsResults() {
    gao w;
    w.show();
    platform::TakeMessages();
    // A valid computation comes first, 116.4 / 6 = 19.4 giving zone 20 and meridian 117, so the
    // refusals below can be seen to keep those results.
    Compute(w, QStringLiteral("116.4"));
    // An empty box, text before the number and a comma decimal separator each get the same
    // message, and the results are not touched.
    for (const QString &bad : {QString(), QStringLiteral("东经116"), QStringLiteral("116,4")}) {
        Compute(w, bad);
        QCOMPARE(platform::TakeMessages(),
                 QStringList{QStringLiteral("经度必须是一个数，请检查输入")});
        QCOMPARE(Box(w, "Text2")->text(), QStringLiteral("20"));
        QCOMPARE(Box(w, "Text3")->text(), QStringLiteral("117"));
    }
}

void TestGao::exitCloses() {
    gao w;
    w.show();
    // Exit hides the window; the check reads visibility only.
    ClickButton(w, QStringLiteral("Command2"), QStringLiteral("退出"));
    QVERIFY(!w.isVisible());
}

QTEST_MAIN(TestGao)
#include "tst_gao.moc"
