// sj window: the stadia readings typed into the boxes, ">" pressed, distance and staff-point
// elevation read back as the surveyor sees them.
#include "platform/automation.h"
#include "platform/tests/window_driver.h"
#include "tools/sj.h"

#include <QLineEdit>
#include <QtTest>

using namespace driver;

// Each slot builds its own sj window. Text7 and Text8 are the result boxes; the other six boxes
// are inputs.
class TestSj : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { StartHeadless(); }

    void defaultsAndDesignedTexts();
    void defaultsCompute();
    void examples_data();
    void examples();
    void hugeValuesGiveMessageAndKeepResults();

private:
    // Every computation goes through the button named Command1 with the caption ">".
    static void Compute(QWidget &w) {
        ClickButton(w, QStringLiteral("Command1"), QStringLiteral(">"));
    }
};

void TestSj::defaultsAndDesignedTexts() {
    sj w;
    QCOMPARE(w.objectName(), QStringLiteral("sj"));
    QCOMPARE(w.windowTitle(), QStringLiteral("经纬仪视距测量"));
    // The two result boxes open holding their own names as text.
    // hugeValuesGiveMessageAndKeepResults relies on this to see that nothing was written.
    const std::pair<const char *, const char *> defaults[] = {
        {"Text1", "162.382"}, {"Text2", "1.400"},   {"Text3", "1.781"}, {"Text4", "1.400"},
        {"Text5", "1.019"},   {"Text6", "-3.1210"}, {"Text7", "Text7"}, {"Text8", "Text8"}};
    for (const auto &[name, text] : defaults)
        QCOMPARE(Box(w, name)->text(), QString::fromLatin1(text));
}

void TestSj::defaultsCompute() {
    sj w;
    w.show();
    Compute(w);
    // Results carry a leading space where a sign would go. The opening readings are u - l = 1.781
    // - 1.019 = 0.762, so the staff gives 76.2 m before the slope of -3.1210 shortens it.
    QCOMPARE(Box(w, "Text7")->text(), QStringLiteral(" 75.9621"));
    QCOMPARE(Box(w, "Text8")->text(), QStringLiteral(" 158.1314"));
}

void TestSj::examples_data() {
    // The vertical angle is typed as degrees with minutes and seconds after the point: 5.3 stands
    // for 5°30'.
    QTest::addColumn<QStringList>("inputs"); // Hs, i, u, v, l, vertical angle
    QTest::addColumn<QString>("D");
    QTest::addColumn<QString>("Hb");
    // For a level sight, D = 100 × (1.5 - 0.9) = 60. Hb = 100 + 1.5 - 1.2 = 100.3.
    QTest::newRow("level sight") << QStringList{"100", "1.5", "1.5", "1.2", "0.9", "0"} << " 60"
                                 << " 100.3";
    // cos²5.5° = 0.990814, and 60 × 0.990814 = 59.4488. The rise is 59.4488 × tan 5.5° = 5.7243,
    // and 100.3 + 5.7243 = 106.0243. Below the horizon the same 5.7243 is subtracted instead,
    // giving 94.5757.
    QTest::newRow("5°30′ up") << QStringList{"100", "1.5", "1.5", "1.2", "0.9", "5.3"} << " 59.4488"
                              << " 106.0243";
    QTest::newRow("5°30′ down") << QStringList{"100", "1.5", "1.5", "1.2", "0.9", "-5.3"}
                                << " 59.4488"
                                << " 94.5757";
    // Values under one metre print without their leading zero: 100 × (1.0 - 0.995) = 0.5 shows as
    // " .5". Hb = 0 + 0 - 0.5 shows as "-.5".
    QTest::newRow("below one metre") << QStringList{"0", "0", "1.0", "0.5", "0.995", "0"} << " .5"
                                     << "-.5";
}

void TestSj::examples() {
    QFETCH(QStringList, inputs);
    sj w;
    w.show();
    const char *names[] = {"Text1", "Text2", "Text3", "Text4", "Text5", "Text6"};
    for (int k = 0; k < 6; ++k)
        TypeKeys(w, names[k], inputs[k]);
    Compute(w);
    QTEST(Box(w, "Text7")->text(), "D");
    QTEST(Box(w, "Text8")->text(), "Hb");
}

// u - l = 1e308 - (-1e308) is past the largest double. The window must give the message and leave
// both result boxes at their opening texts.
void TestSj::hugeValuesGiveMessageAndKeepResults() {
    sj w;
    w.show();
    platform::TakeMessages();
    TypeKeys(w, "Text3", "1e308");
    TypeKeys(w, "Text5", "-1e308");
    Compute(w);
    QCOMPARE(platform::TakeMessages(),
             QStringList{QStringLiteral("数据过大，无法计算，请检查输入")});
    QCOMPARE(Box(w, "Text7")->text(), QStringLiteral("Text7"));
    QCOMPARE(Box(w, "Text8")->text(), QStringLiteral("Text8"));
}

QTEST_MAIN(TestSj)
#include "tst_sj.moc"
