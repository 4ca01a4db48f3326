// nxsj window: the connection triangles typed in, solved with the button, and the report written
// for the text editor, byte for byte.
#include "platform/automation.h"
#include "platform/tests/file_bytes.h"
#include "platform/tests/window_driver.h"
#include "platform/textfile.h"
#include "shaft/nxsj.h"

#include <QLineEdit>
#include <QtTest>

using namespace driver;

namespace {

const char *const kInputs[] = {"Text1", "Text2", "Text3", "Text7",
                               "Text4", "Text5", "Text6", "Text8"};

// The fourteen report lines right after the window opens.
const QStringList kEmptyReport = {
    QStringLiteral("——————联系三角形解算——————"),
    QStringLiteral("地上三角形"),
    QStringLiteral("已知条件：α=    b=    c="),
    QStringLiteral("井上钢丝量距：    井上算得的钢丝间距离：   井上钢丝测算距离相差："),
    QStringLiteral("改正后边长：a=    b=    c="),
    QStringLiteral("角度闭合差： 0 d"),
    QStringLiteral("改正后角度：   α=   β=   γ="),
    QStringLiteral("       "),
    QStringLiteral("井下三角形"),
    QStringLiteral("已知条件：α'=    b'=    c'="),
    QStringLiteral("井下钢丝量距：   井下算得的钢丝间距离：   井下钢丝测算距离相差："),
    QStringLiteral("改正后边长：a'=    b'=    c'="),
    QStringLiteral("角度闭合差： 0 d"),
    QStringLiteral("改正后角度：   α'=   β'=   γ'="),
};

QByteArray FileOf(const QStringList &lines) {
    return *platform::EncodeCp936(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

} // namespace

class TestNxsj : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { StartHeadless(); }
    void init() { ForgetRecorded(); }

    void opensEmpty();
    void reportRightAfterOpening();
    void exampleSolvesAndReports();
    void emptyBoxStopsWithMessage();
    void impossibleTriangleStopsWithMessage();
    void exitCloses();

private:
    static QLineEdit *Result(QWidget &w, int i) {
        return Box(w, QStringLiteral("Text9_%1").arg(i));
    }
    static void TypeExample(QWidget &w) {
        const char *const values[] = {"1.3025", "10", "14", "4.012", "1.3025", "10", "14", "4.012"};
        for (int i = 0; i < 8; ++i)
            TypeKeys(w, kInputs[i], QString::fromLatin1(values[i]));
    }
    static QStringList Results(QWidget &w) {
        QStringList texts;
        for (int i = 0; i < 12; ++i)
            texts << Result(w, i)->text();
        return texts;
    }
    // Presses "生成TXT" and returns the bytes of the file handed to the editor.
    static QByteArray Report(QWidget &w) {
        ClickButton(w, QStringLiteral("Command2"), QStringLiteral("生成TXT"));
        const QStringList opened = platform::TakeOpenedDocuments();
        if (opened.size() != 1)
            return QByteArray("<no document opened>");
        // Never into the current folder, where it could replace a user's temp.txt.
        if (QFileInfo(opened[0]).absolutePath() == QDir::currentPath())
            return QByteArray("<written into the current folder>");
        if (QFileInfo(opened[0]).fileName() != QStringLiteral("temp.txt"))
            return QByteArray("<not temp.txt>");
        return ReadBytes(opened[0]);
    }
};

void TestNxsj::opensEmpty() {
    nxsj w;
    QCOMPARE(w.objectName(), QStringLiteral("nxsj"));
    QCOMPARE(w.windowTitle(), QStringLiteral("联系三角形解算"));
    for (const char *name : kInputs)
        QCOMPARE(Box(w, QString::fromLatin1(name))->text(), QString());
    for (int i = 0; i < 12; ++i) {
        QCOMPARE(Result(w, i)->text(), QString());
        QVERIFY(Result(w, i)->isReadOnly());
    }
}

void TestNxsj::reportRightAfterOpening() {
    nxsj w;
    w.show();
    const QByteArray bytes = Report(w);
    QCOMPARE(bytes, FileOf(kEmptyReport));
    // Code page 936: "—" is A1 AA, "联" is C1 AA; CR LF line ends.
    QVERIFY(bytes.startsWith(QByteArray::fromHex("A1AAA1AAA1AAA1AAA1AAA1AAC1AA")));
    QVERIFY(bytes.endsWith("=\r\n"));
}

void TestNxsj::exampleSolvesAndReports() {
    nxsj w;
    w.show();
    TypeExample(w);
    ClickButton(w, QStringLiteral("Command1"), QStringLiteral("解算"));
    QCOMPARE(platform::TakeMessages(), QStringList());
    QCOMPARE(Results(w),
             (QStringList{"4.0120", "10.0000", "14.0000", "1.3025", "3.4530", "174.4405", "4.0120",
                          "10.0000", "14", "1.3025", "3.4530", "174.4405"}));

    // The report reads the boxes as they stand: an input edited after the solve shows its new
    // text beside the old results.
    TypeKeys(w, "Text2", "10.0");
    QStringList expected = kEmptyReport;
    expected[2] = QStringLiteral("已知条件：α=1.3025    b=10.0    c=14");
    expected[3] = QStringLiteral("井上钢丝量距：4.012    井上算得的钢丝间距离：4.0121   "
                                 "井上钢丝测算距离相差：-0.0001");
    expected[4] = QStringLiteral("改正后边长：a=4.0120    b=10.0000    c=14.0000");
    expected[5] = QStringLiteral("角度闭合差： 6.95555503198436E-08 d");
    expected[6] = QStringLiteral("改正后角度：   α=1.3025   β=3.4530   γ=174.4405");
    expected[9] = QStringLiteral("已知条件：α'=1.3025    b'=10    c'=14");
    expected[10] = QStringLiteral("井下钢丝量距：4.012   井下算得的钢丝间距离：4.0121   "
                                  "井下钢丝测算距离相差：-0.0001");
    expected[11] = QStringLiteral("改正后边长：a'=4.0120    b'=10.0000    c'=14");
    expected[12] = expected[5];
    expected[13] = QStringLiteral("改正后角度：   α'=1.3025   β'=3.4530   γ'=174.4405");
    const QByteArray bytes = Report(w);
    // The lines first, for a readable difference; then the bytes.
    QCOMPARE(platform::DecodeText(bytes).value_or(QString()).split(QStringLiteral("\r\n")),
             expected + QStringList{QString()});
    QCOMPARE(bytes, FileOf(expected));
}

void TestNxsj::emptyBoxStopsWithMessage() {
    nxsj w;
    w.show();
    TypeExample(w);
    ClickButton(w, QStringLiteral("Command1"), QStringLiteral("解算"));
    const QStringList solved = Results(w);
    const QByteArray report = Report(w);

    // A complete surface triangle does not help: every box must be filled.
    TypeKeys(w, "Text8", QString());
    TypeKeys(w, "Text1", QStringLiteral("2"));
    ClickButton(w, QStringLiteral("Command1"), QStringLiteral("解算"));
    QCOMPARE(platform::TakeMessages(), QStringList{QStringLiteral("输入的数据不完整,请检查")});
    QCOMPARE(Results(w), solved);
    // The stored wire distances and misclosures are those of the earlier solve.
    TypeKeys(w, "Text1", QStringLiteral("1.3025"));
    TypeKeys(w, "Text8", QStringLiteral("4.012"));
    QCOMPARE(Report(w), report);
}

void TestNxsj::impossibleTriangleStopsWithMessage() {
    nxsj w;
    w.show();
    TypeExample(w);
    ClickButton(w, QStringLiteral("Command1"), QStringLiteral("解算"));
    const QStringList solved = Results(w);
    const QByteArray report = Report(w);

    // Below, a wire distance far too short for the sides: the sine rule has no angle.
    TypeKeys(w, "Text4", QStringLiteral("90"));
    TypeKeys(w, "Text5", QStringLiteral("3"));
    TypeKeys(w, "Text6", QStringLiteral("4"));
    TypeKeys(w, "Text8", QStringLiteral("1"));
    ClickButton(w, QStringLiteral("Command1"), QStringLiteral("解算"));
    const QStringList messages = platform::TakeMessages();
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages[0] != QStringLiteral("输入的数据不完整,请检查"));
    QCOMPARE(Results(w), solved);
    TypeExample(w);
    QCOMPARE(Report(w), report);
}

void TestNxsj::exitCloses() {
    nxsj w;
    w.show();
    ClickButton(w, QStringLiteral("Command3"), QStringLiteral("退出"));
    QVERIFY(!w.isVisible());
}

QTEST_MAIN(TestNxsj)
#include "tst_nxsj.moc"
