// yqx window: the circular curve's stake-out report typed in, computed, refused and saved the
// way a surveyor does it, with the worked curve reproduced line by line.
#include "platform/automation.h"
#include "platform/tests/file_bytes.h"
#include "platform/tests/window_driver.h"
#include "platform/textfile.h"
#include "route/yqx.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

using namespace driver;

class TestYqx : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        StartHeadless();
        QVERIFY(dir_.isValid());
    }
    void init() { platform::TakeMessages(); }

    void opensWithDefaults();
    void workedCurve();
    void refusals_data();
    void refusals();
    void deflectionNeverPrintedAsInf();
    void cancelledListingKeepsTheReport();
    void saveWritesTheReport();
    void exitCloses();

private:
    static QString Report(QWidget &w) {
        return TextArea(w, QStringLiteral("txtshow"))->toPlainText();
    }
    // The worked curve: JD 1000 at (5000, 3000), R 2000, 45°, 10°30′ to the right, offset 5,
    // stakes every 20 m.
    static void TypeWorked(QWidget &w) {
        const QStringList texts = {"1000",    "5000", "3000", "2000", "45",
                                   "10.3000", "1",    "5",    "20",   ""};
        for (int i = 0; i < texts.size(); ++i)
            TypeKeys(w, QStringLiteral("Text%1").arg(i + 1), texts[i]);
    }

    QTemporaryDir dir_;
};

void TestYqx::opensWithDefaults() {
    yqx w;
    QCOMPARE(w.objectName(), QStringLiteral("yqx"));
    QCOMPARE(w.windowTitle(), QStringLiteral("圆曲线计算"));
    for (int i = 1; i <= 10; ++i)
        QCOMPARE(Box(w, QStringLiteral("Text%1").arg(i))->text(),
                 i == 4 ? QStringLiteral("2000") : QString());
    QCOMPARE(Report(w), QString());
}

void TestYqx::workedCurve() {
    yqx w;
    w.show();
    TypeWorked(w);
    ClickButton(w, QStringLiteral("Command1"), QStringLiteral("计算"));
    QCOMPARE(platform::TakeMessages(), QStringList());
    const QStringList lines = Report(w).split(u'\n');

    const QStringList head = {
        QStringLiteral("        ＝＝＝＝圆曲线计算成果＝＝＝＝"),
        QStringLiteral("交点里程1000    X=5000        Y=3000"),
        QStringLiteral("曲经半径2000     ZY-JD方位=45"),
        QStringLiteral("偏角=10.3"),
        QString(),
        QStringLiteral("里程           X              Y"),
    };
    QCOMPARE(lines.mid(0, 6), head);

    // Stakes from ZY = 816.226 every 20 m, then YZ = 1182.745 itself; four lines each.
    QStringList chainages;
    for (qsizetype i = 6; i + 3 < lines.size(); i += 4)
        chainages << lines[i];
    QStringList expected;
    for (int k = 0; k <= 18; ++k)
        expected << QString::number(816.23 + 20 * k, 'f', 2);
    expected << QStringLiteral("1182.75");
    QCOMPARE(chainages, expected);
    QCOMPARE(lines.size(), 6 + 4 * 20 + 1); // the last CR LF leaves an empty last line
    QCOMPARE(lines.last(), QString());

    QCOMPARE(lines[7], QStringLiteral("中桩       4870.0520       2870.0520"));
    QCOMPARE(lines[8], QStringLiteral("左边桩     4873.5876       2866.5165"));
    QCOMPARE(lines[9], QStringLiteral("右边桩     4866.5165       2873.5876"));
    // YZ lies T from JD along the outgoing tangent.
    QCOMPARE(lines[6 + 4 * 19 + 1], QStringLiteral("中桩       5104.0908       3151.4531"));

    // A second computation replaces the report.
    TypeKeys(w, "Text10", "1100");
    ClickButton(w, QStringLiteral("Command1"), QStringLiteral("计算"));
    const QStringList again = Report(w).split(u'\n');
    QCOMPARE(again.size(), 6 + 4 * 6 + 1); // 1100 … 1180 and YZ
    QCOMPARE(again[6], QStringLiteral("1100.00"));
}

void TestYqx::refusals_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    const QString incomplete = QStringLiteral("输入的数据不完整,请检查");
    for (int i = 1; i <= 9; ++i)
        QTest::addRow("Text%d empty", i) << QStringLiteral("Text%1").arg(i) << "" << incomplete;
    QTest::newRow("zero spacing") << "Text9"
                                  << "0" << QStringLiteral("点间距必须大于0,请检查");
    QTest::newRow("negative spacing") << "Text9"
                                      << "-20" << QStringLiteral("点间距必须大于0,请检查");
    QTest::newRow("zero radius") << "Text4"
                                 << "0" << QStringLiteral("曲线半径不能为0,请检查");
    QTest::newRow("half turn") << "Text6"
                               << "180" << QStringLiteral("偏角不能为180度,请检查");
}

// A refused computation leaves the report box empty, even after a report was shown.
void TestYqx::refusals() {
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, message);
    yqx w;
    w.show();
    TypeWorked(w);
    ClickButton(w, QStringLiteral("Command1"), QStringLiteral("计算"));
    QVERIFY(!Report(w).isEmpty());
    TypeKeys(w, box, text);
    ClickButton(w, QStringLiteral("Command1"), QStringLiteral("计算"));
    QCOMPARE(platform::TakeMessages(), QStringList{message});
    QCOMPARE(Report(w), QString());
}

// A deflection of the largest double with direction 2 used to print "偏角=inf" above a normal
// stake list: the product is checked like every other figure.
void TestYqx::deflectionNeverPrintedAsInf() {
    yqx w;
    w.show();
    TypeWorked(w);
    TypeKeys(w, QStringLiteral("Text6"), QStringLiteral("1.7976931348623157e308"));
    TypeKeys(w, QStringLiteral("Text7"), QStringLiteral("2"));
    ClickButton(w, QStringLiteral("Command1"), QStringLiteral("计算"));
    QCOMPARE(platform::TakeMessages(),
             QStringList{QStringLiteral("数据过大，无法计算，请检查输入")});
    QCOMPARE(Report(w), QString());
}

// A listing of hundreds of thousands of stakes shows a progress dialog; cancelling it leaves
// the report that was there and says nothing.
void TestYqx::cancelledListingKeepsTheReport() {
    yqx w;
    w.show();
    TypeWorked(w);
    ClickButton(w, QStringLiteral("Command1"), QStringLiteral("计算"));
    const QString before = Report(w);
    QVERIFY(!before.isEmpty());
    TypeKeys(w, QStringLiteral("Text9"), QStringLiteral("0.001"));
    platform::QueueProgressCancel();
    ClickButton(w, QStringLiteral("Command1"), QStringLiteral("计算"));
    QCOMPARE(platform::TakeMessages(), QStringList());
    QCOMPARE(Report(w), before);
}

void TestYqx::saveWritesTheReport() {
    yqx w;
    w.show();
    TypeWorked(w);
    ClickButton(w, QStringLiteral("Command1"), QStringLiteral("计算"));
    // The user's own note at the end is saved with the report.
    TextArea(w, QStringLiteral("txtshow"))->appendPlainText(QStringLiteral("复核：张"));

    const QString path = dir_.filePath(QStringLiteral("圆曲线.txt"));
    ClickAnsweringFile(w, QStringLiteral("Command2"), QStringLiteral("保存"), path);
    const QByteArray bytes = ReadBytes(path);
    QString expected = Report(w);
    expected.replace(u'\n', QStringLiteral("\r\n"));
    expected += QStringLiteral("\r\n");
    QCOMPARE(bytes, *platform::EncodeCp936(expected));
    QVERIFY(bytes.startsWith(QByteArray("        \xA3\xBD\xA3\xBD"))); // ＝ in code page 936
    QVERIFY(bytes.contains("\r\n816.23\r\n"));
    QVERIFY(bytes.endsWith("\xB8\xB4\xBA\xCB\xA3\xBA\xD5\xC5\r\n")); // 复核：张
    QCOMPARE(platform::TakeMessages(), QStringList());

    // Cancelling the dialog writes nothing.
    const QString other = dir_.filePath(QStringLiteral("other.txt"));
    ClickAnsweringFile(w, QStringLiteral("Command2"), QStringLiteral("保存"), QString());
    QVERIFY(!QFile::exists(other));
    QCOMPARE(ReadBytes(path), bytes);

    // Saving over the file asks first; "no" keeps the file as it was.
    platform::TakeOverwriteQuestions();
    TextArea(w, QStringLiteral("txtshow"))->appendPlainText(QStringLiteral("再次"));
    platform::QueueOverwriteAnswer(false);
    ClickAnsweringFile(w, QStringLiteral("Command2"), QStringLiteral("保存"), path);
    QCOMPARE(platform::TakeOverwriteQuestions(), QStringList{path});
    QCOMPARE(ReadBytes(path), bytes);
}

void TestYqx::exitCloses() {
    yqx w;
    w.show();
    QVERIFY(w.isVisible());
    ClickButton(w, QStringLiteral("Command3"), QStringLiteral("退出"));
    QVERIFY(!w.isVisible());
}

QTEST_MAIN(TestYqx)
#include "tst_yqx.moc"
