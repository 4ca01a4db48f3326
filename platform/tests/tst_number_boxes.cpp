// Number boxes and data-file fields across the windows: a text with no number stops the command
// naming its box and changes nothing, a text read only in part is marked with the figure used,
// full-width digits and K-notation chainages read as the numbers they are, and a data file with
// a field that is no number, or with nothing usable at all, is refused.
#include "platform/automation.h"
#include "platform/grid.h"
#include "platform/line_view.h"
#include "platform/number_boxes.h"
#include "platform/tests/window_driver.h"
#include "route/qxshu.h"
#include "route/yqx.h"
#include "route/zhqx.h"
#include "shaft/dgc.h"
#include "shaft/nxsj.h"
#include "shaft/sjg.h"
#include "tools/frmProjection.h"
#include "tools/jhf.h"
#include "tools/sj.h"
#include "tools/zbzh.h"
#include "tools/zszb.h"
#include "tunnel/dgzt.h"
#include "tunnel/dm.h"
#include "tunnel/sddm.h"

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

using namespace driver;

namespace {

using Factory = std::function<std::unique_ptr<QWidget>()>;

// Each call builds a fresh, default-constructed window, so a data row carries only how to build
// it, and every run or repeat starts from an untouched window.
template <typename Window> Factory Make() {
    return [] { return std::make_unique<Window>(); };
}

// Every text a user can see in the window's boxes, report areas and grids, so a check can tell
// that nothing changed at all.
QStringList Everything(QWidget &w) {
    // Each entry is prefixed with the widget's objectName and '=', so equal lists mean every box,
    // area, view and grid row holds the same text. The order is whatever findChildren gives, which
    // stays the same for one window between two snapshots.
    QStringList texts;
    for (const QLineEdit *box : w.findChildren<QLineEdit *>())
        texts << box->objectName() + u'=' + box->text();
    for (const QPlainTextEdit *area : w.findChildren<QPlainTextEdit *>())
        texts << area->objectName() + u'=' + area->toPlainText();
    for (const platform::LineView *view : w.findChildren<platform::LineView *>())
        texts << view->objectName() + u'=' + view->PlainText();
    for (const platform::Grid *grid : w.findChildren<platform::Grid *>())
        for (int row = 0; row < grid->Rows(); ++row)
            texts << grid->objectName() + u'=' +
                         RowTexts(*grid, row, 0, grid->Cols() - 1).join(u'|');
    return texts;
}

// Returns false if the file cannot be opened or if fewer bytes are written than given. WriteOnly
// truncates an existing file, and the file closes when `file` goes out of scope.
bool WriteBytes(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Takes a Latin-1 name so callers can pass `report.toLatin1().constData()`. That temporary byte
// array lives to the end of the calling expression, which outlasts this call.
QString Report(QWidget &w, const char *name) {
    return TextArea(w, QString::fromLatin1(name))->toPlainText();
}

} // namespace

// Each slot checks one way a typed or read number is refused, partly read or normalised. The
// `_data` slots feed rows to the slot of the same name.
class TestNumberBoxes : public QObject {
    Q_OBJECT

private slots:
    // Runs once before any test.
    void initTestCase() { StartHeadless(); }
    // QtTest calls init before every test function and, for data-driven ones, before every row, so
    // each case starts with nothing recorded.
    void init() { ForgetRecorded(); }

    void noNumberStopsTheCommand_data();
    void noNumberStopsTheCommand();
    void cellWithNoNumberIsNamedByColumnAndRow();
    void partlyReadBoxIsMarkedUntilItsTextChanges();
    void fullWidthFormsReadAsAscii_data();
    void fullWidthFormsReadAsAscii();
    void chainagesInKNotation_data();
    void chainagesInKNotation();
    void dataFileRefused_data();
    void dataFileRefused();

private:
    // Created with the test object and removed with it. dataFileRefused reuses the same two file
    // names in it for every row, each write overwriting the last.
    QTemporaryDir dir_;
};

// A box of each window holding letters only: the message names the box by its label, and not
// one text of the window changes.
void TestNumberBoxes::noNumberStopsTheCommand_data() {
    // A factory, not a window, so every row builds its own window when it runs.
    QTest::addColumn<Factory>("make");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("command");
    // The label the refusal message must quote, not the box's objectName.
    QTest::addColumn<QString>("label");
    QTest::newRow("sj") << Make<sj>() << "Text3"
                        << "abc"
                        << "Command1"
                        << "上丝读数";
    QTest::newRow("dgzt") << Make<dgzt>() << "Text2_4"
                          << "abc"
                          << "Command1"
                          << "参考点2 Y";
    QTest::newRow("dgzt distance") << Make<dgzt>() << "Text3_2"
                                   << "abc"
                                   << "Command1"
                                   << "参考点3 到盾首(尾) 距离";
    QTest::newRow("yqx") << Make<yqx>() << "Text4"
                         << "abc"
                         << "Command1"
                         << "R";
    // Text with characters but no figure after the plus sign must be refused like plain letters.
    QTest::newRow("yqx chainage") << Make<yqx>() << "Text1"
                                  << "K1+"
                                  << "Command1"
                                  << "交点里程";
    // A lone direction character with no digits also counts as no number.
    QTest::newRow("zhqx") << Make<zhqx>() << "Text6"
                          << "左"
                          << "Command1"
                          << "偏角";
    QTest::newRow("qxshu") << Make<qxshu>() << "Text5"
                           << "abc"
                           << "Command1"
                           << "曲线半径R";
    QTest::newRow("nxsj") << Make<nxsj>() << "Text7"
                          << "abc"
                          << "Command1"
                          << "井上量距";
    QTest::newRow("nxsj triangle") << Make<nxsj>() << "Text5"
                                   << "abc"
                                   << "Command1"
                                   << "井下量距 b'";
    QTest::newRow("dgc") << Make<dgc>() << "Text3"
                         << "abc"
                         << "Command1"
                         << "整尺长度(m)";
    QTest::newRow("zszb inverse") << Make<zszb>() << "Text3"
                                  << "abc"
                                  << "Command1"
                                  << "二号点 X";
    // The same window's second command reads a different group of boxes, so each command's own
    // check is tested.
    QTest::newRow("zszb forward") << Make<zszb>() << "Text6"
                                  << "abc"
                                  << "Command2"
                                  << "距离";
    QTest::newRow("jhf") << Make<jhf>() << "txtFena"
                         << "abc"
                         << "Command1"
                         << "角a 分";
    QTest::newRow("jhf sides") << Make<jhf>() << "txtB"
                               << "abc"
                               << "Command4"
                               << "边长b";
    QTest::newRow("frmProjection") << Make<frmProjection>() << "txtL"
                                   << "abc"
                                   << "cmdCalc"
                                   << "L";
    QTest::newRow("zbzh") << Make<zbzh>() << "Text9"
                          << "abc"
                          << "Command2"
                          << "后视真Y";
}

void TestNumberBoxes::noNumberStopsTheCommand() {
    QFETCH(Factory, make);
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, command);
    QFETCH(QString, label);
    const std::unique_ptr<QWidget> w = make();
    // The bad text is typed before the snapshot, so the comparison covers only what the click
    // does.
    w->show();
    TypeKeys(*w, box, text);
    const QStringList before = Everything(*w);
    ClickButton(*w, command);
    // Exactly one message: a second message, or none, fails the comparison.
    QCOMPARE(platform::TakeMessages(),
             QStringList{QStringLiteral("“%1”中不是数字，请检查").arg(label)});
    QCOMPARE(Everything(*w), before);
}

void TestNumberBoxes::cellWithNoNumberIsNamedByColumnAndRow() {
    sjg w;
    w.show();
    // Columns 1 to 7 are inputs and column 8 holds the computed result; row 0 holds the headers.
    auto *grid = Find<platform::Grid>(w, QStringLiteral("MSFlexGrid1"));
    // Row 2 holds its slope distances in full-width digits, read as 100.
    const QStringList row1 = {"S1", "1.5", "100", "0", "1.5", "100", "0"};
    // Each row list is read at index col - 1: for example, col 3 takes "100" in row 1 and the
    // full-width form in row 2.
    const QStringList row2 = {"S2", "1.5", "１００", "0", "1.5", "１００", "0"};
    for (int col = 1; col <= 7; ++col) {
        grid->SetTextMatrix(1, col, row1[col - 1]);
        grid->SetTextMatrix(2, col, row2[col - 1]);
    }
    const QStringList before = Everything(w);
    ClickButton(w, QStringLiteral("Command1"));
    QVERIFY(platform::TakeMessages().isEmpty());
    // Row 2 differs from row 1 only in digit width, so its result must match row 1's.
    QCOMPARE(grid->TextMatrix(2, 8), grid->TextMatrix(1, 8));
    // Guards against the comparison above passing with two empty cells.
    QVERIFY(!grid->TextMatrix(2, 8).isEmpty());

    // Letters O, not zeros, in column 6 of row 2.
    grid->SetTextMatrix(2, 6, QStringLiteral("OO"));
    // The snapshot is taken after a good compute, so the refused click must leave those results in
    // place.
    const QStringList computed = Everything(w);
    ClickButton(w, QStringLiteral("Command1"));
    QCOMPARE(platform::TakeMessages(),
             QStringList{QStringLiteral("“%1（第 2 行）”中不是数字，请检查")
                             .arg(grid->TextMatrix(0, 6).trimmed())});
    QCOMPARE(Everything(w), computed);
    // Shows the first click did change the window, so the unchanged comparison above has force.
    QVERIFY(before != computed);
}

// "162.382abc" is computed as 162.382, and the box says so until the user types into it.
void TestNumberBoxes::partlyReadBoxIsMarkedUntilItsTextChanges() {
    sj w;
    w.show();
    QLineEdit *height = Box(w, QStringLiteral("Text1"));
    QLineEdit *angle = Box(w, QStringLiteral("Text6"));
    // The box's base colour before any mark, for comparing after the mark is cleared.
    const QColor plain = height->palette().color(QPalette::Base);
    TypeKeys(w, QStringLiteral("Text1"), QStringLiteral("162.382abc"));
    // The space is dropped: the figure used is -3.1210, which the tooltip shows as -3.121.
    TypeKeys(w, QStringLiteral("Text6"), QStringLiteral("-3.12 10"));
    ClickButton(w, QStringLiteral("Command1"));
    QVERIFY(platform::TakeMessages().isEmpty());
    // The figures of the window's own example, whose boxes hold 162.382 and -3.1210.
    QCOMPARE(Box(w, QStringLiteral("Text7"))->text(), QStringLiteral(" 75.9621"));
    QCOMPARE(Box(w, QStringLiteral("Text8"))->text(), QStringLiteral(" 158.1314"));
    QVERIFY(platform::IsMarkedPartial(height));
    QCOMPARE(height->toolTip(), QStringLiteral("按 162.382 计算"));
    QVERIFY(height->palette().color(QPalette::Base) != plain);
    QCOMPARE(angle->toolTip(), QStringLiteral("按 -3.121 计算"));
    // A box whose whole text was read carries no mark.
    QVERIFY(!platform::IsMarkedPartial(Box(w, QStringLiteral("Text2"))));

    // Computing again with the same text keeps one mark, not two.
    ClickButton(w, QStringLiteral("Command1"));
    QCOMPARE(height->toolTip(), QStringLiteral("按 162.382 计算"));

    TypeKeys(w, QStringLiteral("Text1"), QStringLiteral("162.382"));
    QVERIFY(!platform::IsMarkedPartial(height));
    QCOMPARE(height->toolTip(), QString());
    // Clearing the mark restores the exact base colour seen before marking.
    QCOMPARE(height->palette().color(QPalette::Base), plain);
    QVERIFY(platform::IsMarkedPartial(angle));
}

// Full-width digits, signs and point (and 。 as a point) give the figures their ASCII forms give.
void TestNumberBoxes::fullWidthFormsReadAsAscii_data() {
    QTest::addColumn<Factory>("make");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("fullWidth");
    QTest::addColumn<QStringList>("ascii");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("results");
    // The last text uses 。 as its decimal point; each full-width text pairs with the ASCII text at
    // the same index.
    QTest::newRow("zszb inverse") << Make<zszb>() << QStringList{"Text1", "Text2", "Text3", "Text4"}
                                  << QStringList{"１００", "２００．５", "－５０", "３００。２５"}
                                  << QStringList{"100", "200.5", "-50", "300.25"} << "Command1"
                                  << QStringList{"Text5", "Text6"};
    QTest::newRow("sj") << Make<sj>() << QStringList{"Text1", "Text6"}
                        << QStringList{"１６２．３８２", "　－３．１２１０"}
                        << QStringList{"162.382", "-3.1210"} << "Command1"
                        << QStringList{"Text7", "Text8"};
}

void TestNumberBoxes::fullWidthFormsReadAsAscii() {
    QFETCH(Factory, make);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, fullWidth);
    QFETCH(QStringList, ascii);
    QFETCH(QString, command);
    QFETCH(QStringList, results);
    // A fresh window for each set of texts, so results or marks from the ASCII run cannot carry
    // into the full-width run.
    const auto resultsOf = [&](const QStringList &texts) {
        const std::unique_ptr<QWidget> w = make();
        w->show();
        for (int i = 0; i < boxes.size(); ++i)
            TypeKeys(*w, boxes[i], texts[i]);
        ClickButton(*w, command);
        QStringList shown;
        for (const QString &name : results)
            shown << Box(*w, name)->text();
        for (const QString &name : boxes)
            shown << (platform::IsMarkedPartial(Box(*w, name)) ? "marked" : "");
        return shown;
    };
    const QStringList expected = resultsOf(ascii);
    QVERIFY(platform::TakeMessages().isEmpty());
    // Guards against both runs agreeing on an empty result.
    QVERIFY(!expected.first().isEmpty());
    QCOMPARE(resultsOf(fullWidth), expected);
    QVERIFY(platform::TakeMessages().isEmpty());
}

// A chainage box reads "K1+234.5" and its prefixed forms as 1234.5: the listing is the one the
// plain number gives.
void TestNumberBoxes::chainagesInKNotation_data() {
    QTest::addColumn<Factory>("make");
    // Box i + 1 gets typed[i], empty strings included, so an earlier entry never lingers.
    QTest::addColumn<QStringList>("typed"); // every box from Text1 on
    QTest::addColumn<int>("chainageBox");   // 1-based
    QTest::addColumn<QString>("kNotation");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("report");
    // Box 3 replaced by K1+234.5 must give what 1234.5 gives: 1 × 1000 + 234.5.
    QTest::newRow("qxshu change point")
        << Make<qxshu>() << QStringList{"7", "-5", "", "50", "5000", "20", ""} << 3 << "K1+234.5"
        << "1234.5"
        << "Txt";
    // Full-width prefix letters before the K are accepted too: DK1+205 reads as 1205.
    QTest::newRow("qxshu start") << Make<qxshu>()
                                 << QStringList{"7", "-5", "1234.5", "50", "5000", "20", ""} << 7
                                 << "ＤＫ1+205"
                                 << "1205"
                                 << "Txt";
    QTest::newRow("yqx JD") << Make<yqx>() << QStringList{"",      "3000", "5000", "2000", "45.3",
                                                          "10.15", "1",    "0",    "20",   ""}
                            << 1 << "YDK1+234.5"
                            << "1234.5"
                            << "txtshow";
}

void TestNumberBoxes::chainagesInKNotation() {
    QFETCH(Factory, make);
    QFETCH(QStringList, typed);
    QFETCH(int, chainageBox);
    QFETCH(QString, kNotation);
    QFETCH(QString, plain);
    QFETCH(QString, report);
    const auto listing = [&](const QString &chainage) {
        const std::unique_ptr<QWidget> w = make();
        w->show();
        QStringList texts = typed;
        // chainageBox is 1-based, hence the - 1.
        texts[chainageBox - 1] = chainage;
        for (int i = 0; i < texts.size(); ++i)
            TypeKeys(*w, QStringLiteral("Text%1").arg(i + 1), texts[i]);
        ClickButton(*w, QStringLiteral("Command1"));
        return Report(*w, report.toLatin1().constData());
    };
    const QString expected = listing(plain);
    QVERIFY(platform::TakeMessages().isEmpty());
    // More than three line breaks shows a full listing was produced, not a short or empty report.
    QVERIFY(expected.count(u'\n') > 3);
    QCOMPARE(listing(kNotation), expected);
    QVERIFY(platform::TakeMessages().isEmpty());
}

// Data files: a field with no number names its line and field, a file with nothing usable says
// so; either way not one text of the window changes.
void TestNumberBoxes::dataFileRefused_data() {
    QTest::addColumn<Factory>("make");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("typed"); // box=text, typed before reading
    QTest::addColumn<QByteArray>("good");   // read first, so there is something to keep
    QTest::addColumn<QByteArray>("bad");
    QTest::addColumn<QString>("message");
    // Six lines of four comma-separated fields, each ended by CR LF.
    const QByteArray portal = "1,100,200,10\r\n2,110,200,10\r\n3,100,210,10\r\n"
                              "4,90,200,10\r\n5,100,190,10\r\n6,107,207,10\r\n";
    QByteArray garbage;
    // 3,000 bytes built by formula, holding no lines of comma-separated fields.
    for (int i = 0; i < 3000; ++i)
        garbage += static_cast<char>((i * 7919) % 251);
    QTest::newRow("dm field") << Make<dm>() << "Command1" << QStringList() << portal
                              << QByteArray("1,100,200,10\r\n2,110,200,10\r\n3,100,ａｂｃ,10\r\n"
                                            "4,90,200,10\r\n5,100,190,10\r\n6,107,207,10\r\n")
                              << "第 3 行第 3 个数据不是数字";
    QTest::newRow("dm garbage") << Make<dm>() << "Command1" << QStringList() << portal << garbage
                                << "文件中没有可用的数据";
    QTest::newRow("dm other kind")
        << Make<dm>() << "Command1" << QStringList() << portal
        << QByteArray("name,height\r\nA,B\r\nC,D\r\nE,F\r\n") << "文件中没有可用的数据";
    QByteArray section = "K1+100\r\n" + portal;
    QTest::newRow("sddm field") << Make<sddm>() << "Command1" << QStringList() << section
                                << QByteArray(section).replace("110,200", "110,O20")
                                << "第 3 行第 3 个数据不是数字";
    QTest::newRow("sddm garbage") << Make<sddm>() << "Command1" << QStringList() << section
                                  << garbage << "文件中没有可用的数据";
    // zbzh: station and backsight in both systems, the true ones shifted by (1000, 2000).
    const QStringList common = {"Text1=0",    "Text2=0",    "Text3=100",  "Text4=0",   "Text5=0",
                                "Text6=1000", "Text7=2000", "Text8=1100", "Text9=2000"};
    QTest::newRow("zbzh field") << Make<zbzh>() << "Command2" << common
                                << QByteArray("P1,10,20,5\r\nP2,11,21,5\r\n")
                                << QByteArray("P1,10,20,5\r\nP2,11,x21,5\r\nP3,1,2,3\r\n")
                                << "第 2 行第 3 个数据不是数字";
    QTest::newRow("zbzh garbage") << Make<zbzh>() << "Command2" << common
                                  << QByteArray("P1,10,20,5\r\n") << garbage
                                  << "文件中没有可用的数据";
}

void TestNumberBoxes::dataFileRefused() {
    QFETCH(Factory, make);
    QFETCH(QString, command);
    QFETCH(QStringList, typed);
    QFETCH(QByteArray, good);
    QFETCH(QByteArray, bad);
    QFETCH(QString, message);
    const QString goodPath = dir_.filePath(QStringLiteral("good.txt"));
    const QString badPath = dir_.filePath(QStringLiteral("bad.txt"));
    // Both files are written before the window exists, and a failed write stops the test here.
    QVERIFY(WriteBytes(goodPath, good));
    QVERIFY(WriteBytes(badPath, bad));
    const std::unique_ptr<QWidget> w = make();
    w->show();
    for (const QString &box : typed)
        TypeKeys(*w, box.section(u'=', 0, 0), box.section(u'=', 1));
    // The file answer is queued before the click that asks for a file, so the window reads
    // goodPath.
    platform::QueueFileAnswer(goodPath);
    ClickButton(*w, command);
    // Messages from the good read are discarded so that only the bad read's messages are compared.
    platform::TakeMessages();
    const QStringList before = Everything(*w);
    // Guards that the good read left text to keep; the row files all contain "10".
    QVERIFY(before.join(u'\n').contains(QStringLiteral("10")));

    platform::QueueFileAnswer(badPath);
    ClickButton(*w, command);
    // The bad read must give exactly the row's message and change no text.
    QCOMPARE(platform::TakeMessages(), QStringList{message});
    QCOMPARE(Everything(*w), before);
}

// QTEST_MAIN supplies main(); the .moc include provides the meta-object code for the slots.
QTEST_MAIN(TestNumberBoxes)
#include "tst_number_boxes.moc"
