// qxshu window: the vertical curve's elevation listing typed in, computed, refused and saved,
// with the three worked curves reproduced row by row.
#include "platform/automation.h"
#include "platform/tests/file_bytes.h"
#include "platform/tests/window_driver.h"
#include "platform/textfile.h"
#include "route/qxshu.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

using namespace driver;

class TestQxshu : public QObject {
    Q_OBJECT

private slots:
    // Starts headless once for the whole run. The temporary directory receives the saved listing.
    void initTestCase() {
        StartHeadless();
        QVERIFY(dir_.isValid());
    }
    // Drains queued messages so each test checks only those its own clicks raised.
    void init() { platform::TakeMessages(); }

    void opensEmpty();
    void workedCurves_data();
    void workedCurves();
    void missingData_data();
    void missingData();
    void saveWritesTheListing();

private:
    // The boxes are Text1 to Text7 in input order, and texts[i] goes into Text(i+1). The list must
    // therefore read first grade, second grade, K, H, R, interval, start.
    static void TypeAll(QWidget &w, const QStringList &texts) {
        for (int i = 0; i < texts.size(); ++i)
            TypeKeys(w, QStringLiteral("Text%1").arg(i + 1), texts[i]);
    }
    static QString Listing(QWidget &w) { return TextArea(w, QStringLiteral("Txt"))->toPlainText(); }

    QTemporaryDir dir_;
};

void TestQxshu::opensEmpty() {
    qxshu w;
    QCOMPARE(w.objectName(), QStringLiteral("qxshu"));
    QCOMPARE(w.windowTitle(), QStringLiteral("竖曲线计算"));
    for (int i = 1; i <= 7; ++i)
        QCOMPARE(Box(w, QStringLiteral("Text%1").arg(i))->text(), QString());
    QCOMPARE(Listing(w), QString());
    auto *note = w.findChild<QLabel *>(QStringLiteral("Label8"));
    QVERIFY(note != nullptr);
    // The note under the boxes opens with the sign convention: uphill "+", downhill "-".
    QVERIFY(note->text().startsWith(QStringLiteral("上坡为\"+\",下坡为\"-\"")));
}

void TestQxshu::workedCurves_data() {
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QStringList>("head");
    QTest::addColumn<int>("rowCount");
    // Rows checked by their place in the listing: "index|row text".
    QTest::addColumn<QStringList>("rows");

    // The five heading lines shared by both crest rows. L = 5000 * (0.07 + 0.05) = 600, so T = 300
    // and E0 = -(300²) / (2 * 5000) = -9.
    const QStringList crestHead = {
        QStringLiteral("第一坡度：7%    第二坡度：-5%"),
        QStringLiteral("变坡点里程：1000   高程：50"),
        QStringLiteral("R=5000       E0=-9"),
        QStringLiteral("曲线长：600"),
        QStringLiteral("里程     高程"),
    };
    // 700 to 1300 every 20 m; at K the curve is E0 below the intersection point.
    QTest::newRow("crest, interval 20")
        << QStringList{"7", "-5", "1000", "50", "5000", "20", ""} << crestHead << 31
        << QStringList{"0|700     29.000", "1|720     30.360", "15|1000     41.000",
                       "30|1300     35.000"};
    // The steps do not land on EVC: 1280, then EVC itself.
    QTest::newRow("crest, interval 25 from 705")
        << QStringList{"7", "-5", "1000", "50", "5000", "25", "705"} << crestHead << 25
        << QStringList{"0|705     29.348", "1|730     31.010", "23|1280     35.960",
                       "24|1300     35.000"};
    // L = 10000 * 0.03 = 300, T = 150, E0 = 150² / 20000 = 1.125. The curve runs from BVC 350 to
    // EVC 650 in 7 rows of 50 m. At 400 the elevation is 17 + 1 + 50² / 20000 = 18.125.
    QTest::newRow("sag") << QStringList{"2", "5", "500", "20", "10000", "50", ""}
                         << QStringList{QStringLiteral("第一坡度：2%    第二坡度：5%"),
                                        QStringLiteral("变坡点里程：500   高程：20"),
                                        QStringLiteral("R=10000       E0=1.125"),
                                        QStringLiteral("曲线长：300"),
                                        QStringLiteral("里程     高程")}
                         << 7
                         << QStringList{"0|350     17.000", "1|400     18.125", "2|450     19.500",
                                        "3|500     21.125", "4|550     23.000", "5|600     25.125",
                                        "6|650     27.500"};
    // With equal grades L and E0 are 0, and the listing holds the single point K.
    QTest::newRow("equal grades") << QStringList{"3", "3", "500", "20", "10000", "50", ""}
                                  << QStringList{QStringLiteral("第一坡度：3%    第二坡度：3%"),
                                                 QStringLiteral("变坡点里程：500   高程：20"),
                                                 QStringLiteral("R=10000       E0=0"),
                                                 QStringLiteral("曲线长：0"),
                                                 QStringLiteral("里程     高程")}
                                  << 1 << QStringList{"0|500     20.000"};
}

void TestQxshu::workedCurves() {
    QFETCH(QStringList, inputs);
    QFETCH(QStringList, head);
    QFETCH(int, rowCount);
    QFETCH(QStringList, rows);
    qxshu w;
    w.show();
    TypeAll(w, inputs);
    // The caption argument makes the click fail if the button's text is not "↓".
    ClickButton(w, QStringLiteral("Command1"), QStringLiteral("↓"));
    QCOMPARE(platform::TakeMessages(), QStringList());
    // The listing's last line ends in a line break, so splitting leaves one trailing empty
    // element.
    QStringList lines = Listing(w).split(u'\n');
    QCOMPARE(lines.takeLast(), QString()); // the last line's CR LF
    QCOMPARE(lines.mid(0, 5), head);
    const QStringList listed = lines.mid(5);
    QCOMPARE(listed.size(), rowCount);
    for (const QString &check : rows) {
        // Each check reads "index|row": the part before the bar is the row's place after the
        // heading, the rest its expected text.
        const qsizetype bar = check.indexOf(u'|');
        QCOMPARE(listed[check.left(bar).toInt()], check.mid(bar + 1));
    }
}

void TestQxshu::missingData_data() {
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("text");
    // Rows 1 to 6 blank one box each, then numbers that parse but are refused: box 6 is the
    // interval, box 5 the radius.
    for (int i = 1; i <= 6; ++i)
        QTest::addRow("Text%d empty", i) << i << QString();
    QTest::newRow("zero interval") << 6 << "0";
    QTest::newRow("negative interval") << 6 << "-20";
    QTest::newRow("zero radius") << 5 << "0";
}

// The message, and the listing of the computation before stays as it was.
void TestQxshu::missingData() {
    QFETCH(int, box);
    QFETCH(QString, text);
    qxshu w;
    w.show();
    // A first sag computation gives a listing that the refused computation must leave in place.
    TypeAll(w, {"2", "5", "500", "20", "10000", "50", ""});
    ClickButton(w, QStringLiteral("Command1"), QStringLiteral("↓"));
    const QString before = Listing(w);
    QVERIFY(before.contains(QStringLiteral("650     27.500")));
    // Only the one box changes. The other six keep the sag values, so the refusal comes from that
    // box alone.
    TypeKeys(w, QStringLiteral("Text%1").arg(box), text);
    ClickButton(w, QStringLiteral("Command1"), QStringLiteral("↓"));
    QCOMPARE(platform::TakeMessages(), QStringList{QStringLiteral("please input data")});
    QCOMPARE(Listing(w), before);
}

void TestQxshu::saveWritesTheListing() {
    qxshu w;
    w.show();
    TypeAll(w, {"2", "5", "500", "20", "10000", "50", ""});
    ClickButton(w, QStringLiteral("Command1"), QStringLiteral("↓"));
    // A non-ASCII file name exercises the path handling of the save.
    const QString path = dir_.filePath(QStringLiteral("竖曲线.txt"));
    ClickAnsweringFile(w, QStringLiteral("Command2"), QStringLiteral("保存"), path);
    QCOMPARE(platform::TakeMessages(), QStringList());
    const QByteArray bytes = ReadBytes(path);
    // The expected file is the listing with each line break written as CR LF, plus one more CR LF,
    // encoded in code page 936.
    QString expected = Listing(w);
    expected.replace(u'\n', QStringLiteral("\r\n"));
    QCOMPARE(bytes, *platform::EncodeCp936(expected + QStringLiteral("\r\n")));
    // 第一坡度 in code page 936, and the listing's own last CR LF before the file's.
    QVERIFY(bytes.startsWith("\xB5\xDA\xD2\xBB\xC6\xC2\xB6\xC8"));
    QVERIFY(bytes.endsWith("\r\n650     27.500\r\n\r\n"));

    // An empty answer stands for a cancelled dialog. The file written before must keep its bytes.
    ClickAnsweringFile(w, QStringLiteral("Command2"), QStringLiteral("保存"), QString());
    QCOMPARE(ReadBytes(path), bytes);

    // Exit hides the window.
    ClickButton(w, QStringLiteral("Command3"), QStringLiteral("退出"));
    QVERIFY(!w.isVisible());
}

QTEST_MAIN(TestQxshu)
#include "tst_qxshu.moc"
