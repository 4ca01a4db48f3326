// dgzt window: the worked example in its default boxes, blocks appended one below the other,
// clearing, saving, and degenerate reference points.
#include "platform/automation.h"
#include "platform/tests/file_bytes.h"
#include "platform/tests/window_driver.h"
#include "platform/textfile.h"
#include "tunnel/dgzt.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

using namespace driver;

// Drives a headless dgzt window. cleanup calls ForgetRecorded after each test, so recorded
// messages never carry into the next one.
class TestDgzt : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { StartHeadless(); }
    void cleanup() { ForgetRecorded(); }

    void opensWithTheWorkedExample();
    void computeAppendsABlockEachTime();
    void clearKeepsTheDistances();
    void saveWritesTheResultBox();
    void degenerateInputGivesAMessageAndNoBlock_data();
    void degenerateInputGivesAMessageAndNoBlock();

private:
    static QPlainTextEdit *Result(QWidget &w) { return TextArea(w, QStringLiteral("Text1")); }
};

namespace {
// This is the exact output of one Compute with the default boxes. It ends in a newline, so n
// clicks on untouched text give n copies joined directly.
const QString kBlock = QStringLiteral("——————盾构机姿态解算——————\n\n盾首(尾)中心坐标：\n"
                                      " X         Y         Z\n340.6079  36.5301  -2.9782  \n");
// Text2_0 to Text2_8 hold X1 X2 X3, then Y1 Y2 Y3, then Z1 Z2 Z3. The data rows below depend on
// this order: Text2_2 is X3 and Text2_5 is Y3.
const char *kCoordinates[9] = {"336.775", "336.610", "336.461", "34.236", "35.846",
                               "38.525",  "-1.434",  "-0.263",  "-1.885"};
const char *kDistances[3] = {"4.7258", "4.8804", "4.7293"};
} // namespace

void TestDgzt::opensWithTheWorkedExample() {
    dgzt w;
    QCOMPARE(w.windowTitle(), QStringLiteral("盾构机姿态测量"));
    for (int i = 0; i < 9; ++i)
        QCOMPARE(Box(w, QStringLiteral("Text2_%1").arg(i))->text(),
                 QString::fromLatin1(kCoordinates[i]));
    for (int i = 0; i < 3; ++i)
        QCOMPARE(Box(w, QStringLiteral("Text3_%1").arg(i))->text(),
                 QString::fromLatin1(kDistances[i]));
    QCOMPARE(Box(w, QStringLiteral("Text4"))->text(), QStringLiteral("3.941"));
    QCOMPARE(Result(w)->toPlainText(), QString());
}

void TestDgzt::computeAppendsABlockEachTime() {
    dgzt w;
    ClickButton(w, QStringLiteral("Command1"), QStringLiteral("计算"));
    QCOMPARE(Result(w)->toPlainText(), kBlock);
    ClickButton(w, QStringLiteral("Command1"), QStringLiteral("计算"));
    QCOMPARE(Result(w)->toPlainText(), kBlock + kBlock);
    // A note the user typed into the result stays; the next block goes below it.
    Result(w)->appendPlainText(QStringLiteral("第二环"));
    ClickButton(w, QStringLiteral("Command1"), QStringLiteral("计算"));
    QCOMPARE(Result(w)->toPlainText(), kBlock + kBlock + QStringLiteral("\n第二环") + kBlock);
    QCOMPARE(platform::TakeMessages(), QStringList());
}

void TestDgzt::clearKeepsTheDistances() {
    dgzt w;
    ClickButton(w, QStringLiteral("Command1"), QStringLiteral("计算"));
    // Command3 empties the coordinates, Text4 and the result box, but leaves the three Text3
    // distances.
    ClickButton(w, QStringLiteral("Command3"), QStringLiteral("清零"));
    for (int i = 0; i < 9; ++i)
        QCOMPARE(Box(w, QStringLiteral("Text2_%1").arg(i))->text(), QString());
    QCOMPARE(Box(w, QStringLiteral("Text4"))->text(), QString());
    QCOMPARE(Result(w)->toPlainText(), QString());
    for (int i = 0; i < 3; ++i)
        QCOMPARE(Box(w, QStringLiteral("Text3_%1").arg(i))->text(),
                 QString::fromLatin1(kDistances[i]));
    // Typing the coordinates back in gives the example again.
    for (int i = 0; i < 9; ++i)
        TypeKeys(w, QStringLiteral("Text2_%1").arg(i), QString::fromLatin1(kCoordinates[i]));
    TypeKeys(w, QStringLiteral("Text4"), QStringLiteral("3.941"));
    ClickButton(w, QStringLiteral("Command1"), QStringLiteral("计算"));
    QCOMPARE(Result(w)->toPlainText(), kBlock);
}

void TestDgzt::saveWritesTheResultBox() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("姿态.txt"));
    dgzt w;
    ClickButton(w, QStringLiteral("Command1"), QStringLiteral("计算"));
    // Two computes, so the file must hold both blocks.
    ClickButton(w, QStringLiteral("Command1"), QStringLiteral("计算"));
    ClickAnsweringFile(w, QStringLiteral("Command2"), QStringLiteral("保存"), path);
    // Code page 936 with CR LF on disk, one CR LF after the box's text.
    QString expected = kBlock + kBlock;
    // The box's LF line ends become CR LF, and one more CR LF follows the text, before encoding.
    expected.replace(u'\n', QStringLiteral("\r\n"));
    const std::optional<QByteArray> bytes =
        platform::EncodeCp936(expected + QStringLiteral("\r\n"));
    QVERIFY(bytes.has_value());
    QCOMPARE(ReadBytes(path), *bytes);
    // This checks the raw code page 936 bytes on disk directly, not only through EncodeCp936.
    QVERIFY(ReadBytes(path).contains(QByteArray("\xb6\xdc\xb9\xb9", 4))); // 盾构

    // Cancelling the dialog writes nothing.
    QVERIFY(QFile::remove(path));
    // An empty answer stands for a cancelled dialog.
    ClickAnsweringFile(w, QStringLiteral("Command2"), QStringLiteral("保存"), QString());
    QVERIFY(!QFile::exists(path));
}

void TestDgzt::degenerateInputGivesAMessageAndNoBlock_data() {
    // Boxes typed over the defaults, as "name=text".
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("message");
    const QString sameXY =
        QStringLiteral("参考点2与参考点3的X坐标或Y坐标相同，无法确定参考面，请检查输入");
    // Setting Y3 to 35.846, the value of Y2 in Text2_4, gives points 2 and 3 the same Y.
    QTest::newRow("Y3 = Y2") << QStringList{"Text2_5=35.846"} << sameXY;
    QTest::newRow("X3 = X2") << QStringList{"Text2_2=336.610"} << sameXY;
    // Point 3 becomes (336.775, 34.236, −1.434), the same as point 1.
    QTest::newRow("point 3 on point 1")
        << QStringList{"Text2_2=336.775", "Text2_5=34.236", "Text2_8=-1.434"}
        << QStringLiteral("三个参考点共线或重合，无法确定参考面，请检查输入");
    // The points become (0, 0), (1, 1) and (3, 3) in plan, one line y = x at three heights, so
    // their plane is vertical.
    QTest::newRow("plane contains the Z direction")
        << QStringList{"Text2_0=0", "Text2_1=1", "Text2_2=3", "Text2_3=0", "Text2_4=1", "Text2_5=3"}
        << QStringLiteral("参考面与Z轴平行，无法计算，请检查输入");
    QTest::newRow("huge value") << QStringList{"Text4=1e999"}
                                << QStringLiteral("数据有误或过大，无法计算，请检查输入");
}

// Computing once first lets each refusal be shown to keep the earlier block and add nothing.
void TestDgzt::degenerateInputGivesAMessageAndNoBlock() {
    QFETCH(QStringList, typed);
    QFETCH(QString, message);
    dgzt w;
    ClickButton(w, QStringLiteral("Command1"), QStringLiteral("计算"));
    for (const QString &entry : typed)
        TypeKeys(w, entry.section(u'=', 0, 0), entry.section(u'=', 1));
    ClickButton(w, QStringLiteral("Command1"), QStringLiteral("计算"));
    QCOMPARE(platform::TakeMessages(), QStringList{message});
    QCOMPARE(Result(w)->toPlainText(), kBlock);
}

QTEST_MAIN(TestDgzt)
#include "tst_dgzt.moc"
