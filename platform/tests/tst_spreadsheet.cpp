// tst_spreadsheet: worksheets written as .xlsx and handed to the spreadsheet program: number
// texts become number cells, the rest text cells, and failures are told rather than hidden.
#include "platform/automation.h"
#include "platform/launch.h"
#include "platform/spreadsheet.h"
#include "platform/tests/file_bytes.h"
#include "platform/tests/window_driver.h"
#include "platform/tests/xlsx_cells.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using platform::SheetCell;

// QTest runs initTestCase once before every test, init before each test function, and
// cleanupTestCase once after the last; each _data function supplies rows to the test of the same
// name, which runs once per row.
class SpreadsheetTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void isNumberCell_data();
    void isNumberCell();
    void worksheetWrittenAndOpened();
    void failuresTold_data();
    void failuresTold();
    void existingWorkbookReplacedOnlyBySuccess();
    void noSpreadsheetProgramNamesTheWorkbook();

private:
    // failuresTold and existingWorkbookReplacedOnlyBySuccess check this folder's file list, so any
    // test that writes here has to remove what it made.
    QTemporaryDir dir_;
};

void SpreadsheetTest::initTestCase() {
    // Started before anything else, so the messages, launches and opened documents below are
    // recorded and can be read back with the Take functions.
    driver::StartHeadless();
    QVERIFY(dir_.isValid());
}

// Clears what earlier tests recorded, so each test's TakeMessages and TakeOpenedDocuments see only
// its own calls.
void SpreadsheetTest::init() { driver::ForgetRecorded(); }

void SpreadsheetTest::cleanupTestCase() {
    // ShowWorksheet writes its workbooks into this private folder rather than into dir_, so the
    // folder is removed here; an empty path means there is nothing to remove.
    const QString folder = platform::PrivateFolder(nullptr);
    if (!folder.isEmpty())
        QDir(folder).removeRecursively();
}

// "生成EXCEL" on a desktop without a spreadsheet program: the workbook is written all the same
// and the message says where.
void SpreadsheetTest::noSpreadsheetProgramNamesTheWorkbook() {
    // The next launch finds no program, so ShowWorksheet returns false even though the workbook is
    // written, and nothing is recorded as opened.
    platform::QueueNoProgram();
    QVERIFY(!platform::ShowWorksheet(nullptr, {{1, 1, QStringLiteral("点名")}}));
    QCOMPARE(platform::TakeOpenedDocuments(), QStringList());
    const QStringList messages = platform::TakeMessages();
    QCOMPARE(messages.size(), 1);
    const QString prefix = QStringLiteral("没有可以打开此文件的程序，文件已写入：\n");
    QVERIFY2(messages[0].startsWith(prefix), qPrintable(messages[0]));
    // The path after the prefix is in native separators; converting it back lets QFileInfo compare
    // it with PrivateFolder's path on every platform.
    const QFileInfo workbook(QDir::fromNativeSeparators(messages[0].mid(prefix.size())));
    QVERIFY(workbook.isAbsolute());
    QCOMPARE(workbook.absolutePath(),
             QFileInfo(platform::PrivateFolder(nullptr)).absoluteFilePath());
    QVERIFY(workbook.fileName().endsWith(QStringLiteral(".xlsx")));
    QVERIFY(workbook.size() > 0);
}

void SpreadsheetTest::isNumberCell_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("number");
    // Leading blanks and a missing digit before the point still count as numbers, while units, a
    // decimal comma, angle marks, an overflowing exponent, empty text and a lone point do not.
    QTest::newRow("leading blank") << QStringLiteral(" 12.5") << true;
    QTest::newRow("no digit before the point") << QStringLiteral("-.250") << true;
    QTest::newRow("trailing zeros") << QStringLiteral("1000.000") << true;
    QTest::newRow("exponent") << QStringLiteral("1.5E+15") << true;
    QTest::newRow("integer") << QStringLiteral("42") << true;
    QTest::newRow("label") << QStringLiteral("A1") << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("point alone") << QStringLiteral(".") << false;
    QTest::newRow("unit after number") << QStringLiteral("12.5m") << false;
    QTest::newRow("comma") << QStringLiteral("1,5") << false;
    QTest::newRow("packed angle with marks") << QStringLiteral("30°15′") << false;
    QTest::newRow("beyond double range") << QStringLiteral("1e999") << false;
}

void SpreadsheetTest::isNumberCell() {
    QFETCH(QString, text);
    QFETCH(bool, number);
    QCOMPARE(platform::IsNumberCell(text), number);
}

void SpreadsheetTest::worksheetWrittenAndOpened() {
    // Rows and columns start at 1; (3,1) is empty, (2,2) has a leading blank and (3,2) has no
    // digit before the point, so the checks below show how each is stored.
    const std::vector<SheetCell> cells = {
        {1, 1, QStringLiteral("点名")},  {1, 2, QStringLiteral("X")},
        {2, 1, QStringLiteral("A1")},    {2, 2, QStringLiteral(" 12.5")},
        {3, 2, QStringLiteral("-.250")}, {3, 1, QString()},
        {5, 3, QStringLiteral("高程")},
    };
    QVERIFY(platform::ShowWorksheet(nullptr, cells));
    QCOMPARE(platform::TakeMessages(), QStringList());
    const QStringList opened = platform::TakeOpenedDocuments();
    QCOMPARE(opened.size(), 1);
    const QString xlsx = opened[0];
    QCOMPARE(QFileInfo(xlsx).absolutePath(),
             QFileInfo(platform::PrivateFolder(nullptr)).absoluteFilePath());
    QVERIFY(xlsx.endsWith(QStringLiteral(".xlsx")));
    QFile file(xlsx);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.read(4), QByteArray("PK\x03\x04"));
    file.close();

    // Each command opens a new workbook; the one before may still be open.
    QVERIFY(platform::ShowWorksheet(nullptr, cells));
    const QStringList second = platform::TakeOpenedDocuments();
    QCOMPARE(second.size(), 1);
    // The second workbook gets a new name and the first file stays, so a workbook still open is
    // not overwritten.
    QVERIFY(second[0] != xlsx);
    QVERIFY(QFile::exists(xlsx));

    const QByteArray sheet = XlsxPart(xlsx, QStringLiteral("xl/worksheets/sheet1.xml"));
    const QByteArray strings = XlsxPart(xlsx, QStringLiteral("xl/sharedStrings.xml"));
    QVERIFY2(!sheet.isEmpty(), "the worksheet part could not be taken out of the package");
    // Number cells hold the parsed value, not the typed text: " 12.5" is stored as 12.5 and
    // "-.250" as -0.25, while text cells carry t="s" and point into the shared strings.
    QVERIFY2(sheet.contains(R"(<c r="B2"><v>12.5</v></c>)"), sheet.constData());
    QVERIFY2(sheet.contains(R"(<c r="B3"><v>-0.25</v></c>)"), sheet.constData());
    QVERIFY2(sheet.contains(R"(<c r="A2" t="s">)"), sheet.constData());
    QVERIFY2(sheet.contains(R"(<c r="C5" t="s">)"), sheet.constData());
    // The empty cell at row 3, column 1 is left out of the sheet entirely.
    QVERIFY2(!sheet.contains(R"(r="A3")"), sheet.constData());
    QVERIFY(strings.contains(QStringLiteral("<t>点名</t>").toUtf8()));
    QVERIFY(strings.contains(QStringLiteral("<t>高程</t>").toUtf8()));

    // The same workbook read back cell by cell, as the windows' tests do.
    bool ok = false;
    const XlsxCells read = ReadXlsxCells(xlsx, &ok);
    QVERIFY(ok);
    const XlsxCells expected = {
        {{1, 1}, {QStringLiteral("点名"), false}}, {{1, 2}, {QStringLiteral("X"), false}},
        {{2, 1}, {QStringLiteral("A1"), false}},   {{2, 2}, {QStringLiteral("12.5"), true}},
        {{3, 2}, {QStringLiteral("-0.25"), true}}, {{5, 3}, {QStringLiteral("高程"), false}},
    };
    QVERIFY(read == expected);
}

void SpreadsheetTest::failuresTold_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    // Row 0 is below the first row, and column 16385 is one past the last column a worksheet can
    // hold (16384); a missing folder makes the write itself fail.
    QTest::newRow("row 0") << QStringLiteral("row0.xlsx") << 0 << 1;
    QTest::newRow("column beyond the sheet") << QStringLiteral("wide.xlsx") << 1 << 16385;
    QTest::newRow("folder missing") << QStringLiteral("no such folder/book.xlsx") << 1 << 1;
}

void SpreadsheetTest::failuresTold() {
    QFETCH(QString, name);
    QFETCH(int, row);
    QFETCH(int, column);
    const QString path = dir_.filePath(name);
    const std::vector<SheetCell> cells = {{1, 1, QStringLiteral("点名")},
                                          {row, column, QStringLiteral("1.5")}};
    // Each case fails as a whole: no file appears at the path, and exactly one message names it in
    // native separators.
    QVERIFY(!platform::WriteWorkbook(nullptr, path, cells));
    QVERIFY(!QFile::exists(path));
    QCOMPARE(platform::TakeMessages(),
             QStringList{QStringLiteral("无法写入工作簿：\n") + QDir::toNativeSeparators(path)});
    // Nothing half-written is left beside it either.
    QCOMPARE(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// A workbook the user already saved under the chosen name survives a failed write and is
// replaced by a successful one.
void SpreadsheetTest::existingWorkbookReplacedOnlyBySuccess() {
    const QString path = dir_.filePath(QStringLiteral("曲线计算成果表.xlsx"));
    QVERIFY(WriteBytes(path, "earlier workbook"));
    const std::vector<SheetCell> bad = {{1, 1, QStringLiteral("点名")},
                                        {0, 1, QStringLiteral("1.5")}};
    // Row 0 makes this write fail, as in failuresTold, while the earlier file is already at the
    // path.
    QVERIFY(!platform::WriteWorkbook(nullptr, path, bad));
    QCOMPARE(ReadBytes(path), QByteArray("earlier workbook"));
    QCOMPARE(platform::TakeMessages().size(), 1);

    QVERIFY(platform::WriteWorkbook(nullptr, path, {{1, 1, QStringLiteral("点名")}}));
    QCOMPARE(ReadBytes(path).left(4), QByteArray("PK\x03\x04"));
    // After the successful replace, only the workbook itself is left, with no temporary file
    // beside it.
    QCOMPARE(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("曲线计算成果表.xlsx")});
    QCOMPARE(platform::TakeMessages(), QStringList());
    // Removed so that dir_ is empty again for any later test that checks the folder's contents.
    QFile::remove(path);
}

QTEST_MAIN(SpreadsheetTest)
#include "tst_spreadsheet.moc"
