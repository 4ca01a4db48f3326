// zbzh window: common points typed into the boxes, a point file picked with the open command,
// the transformed list in the result box and saved byte for byte.
#include "platform/automation.h"
#include "platform/tests/file_bytes.h"
#include "platform/tests/window_driver.h"
#include "tools/zbzh.h"
#include "tools/zbzh_calc.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct CommonPoints {
    const char *SJx, *SJy, *Xb1, *Yb1, *STx, *STy, *Xb, *Yb, *k;
};

// Station (0, 0) → (1000, 2000), backsight (100, 0) → (1000, 2100): a quarter turn.
const CommonPoints kQuarterTurn{"0", "0", "100", "0", "1000", "2000", "1000", "2100", "0"};
// Station (100, 200) → (5000, 6000), backsight (200, 300) → (5100, 6100), heights + 10.
const CommonPoints kShift{"100", "200", "200", "300", "5000", "6000", "5100", "6100", "10"};

QString Data(const char *name) { return QStringLiteral("data/") + QString::fromLatin1(name); }

} // namespace

class TestZbzh : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        driver::StartHeadless();
        QVERIFY(dir_.isValid());
    }
    void init() {
        platform::TakeMessages();
        window_ = std::make_unique<zbzh>();
        window_->show();
    }
    void cleanup() { window_.reset(); }

    void startsEmpty();
    void workedFiles_data();
    void workedFiles();
    void namedPointsSavedInCodePage936();
    void incompleteLastRecordListedThenTold();
    void recordTooLargeStopsTheListWithMessage();
    void stationOnBacksightGivesMessageAndNoList();
    void hugeCommonPointGivesMessage();
    void eachRunReplacesTheList();
    void cancelledOpenLeavesListEmpty();
    void unreadableFileIsTold();
    void emptyFileGivesEmptyList();
    void nameWithACommaKeepsItsQuotes();
    void linesOfCommasAreNoPoints();
    void overLongNameStopsTheListWithMessage();
    void cancelledReadingListsNothing();
    void codePage936NamesThatLookLikeUtf8();
    void cancelledSaveWritesNothing();
    void exitCloses();

private:
    QLineEdit *Box(const char *name) { return driver::Box(*window_, QString::fromLatin1(name)); }
    driver::LineViewReader *List() {
        return driver::LineViewText(*window_, QStringLiteral("Text10"));
    }
    void Type(const char *name, const char *text) {
        driver::TypeKeys(*window_, QString::fromLatin1(name), QString::fromUtf8(text));
    }
    void TypeCommonPoints(const CommonPoints &p) {
        Type("Text1", p.SJx);
        Type("Text2", p.SJy);
        Type("Text3", p.Xb1);
        Type("Text4", p.Yb1);
        Type("Text6", p.STx);
        Type("Text7", p.STy);
        Type("Text8", p.Xb);
        Type("Text9", p.Yb);
        Type("Text5", p.k);
    }
    void Click(const char *name, const QString &caption) {
        driver::ClickButton(*window_, QString::fromLatin1(name), caption);
    }
    void ReadFile(const QString &path) {
        driver::ClickAnsweringFile(*window_, QStringLiteral("Command2"),
                                   QStringLiteral("输入数据文件"), path);
    }
    // Saves the list and returns the bytes written.
    QByteArray Save() {
        const QString path = dir_.filePath(QStringLiteral("result.txt"));
        QFile::remove(path);
        driver::ClickAnsweringFile(*window_, QStringLiteral("Command3"), QStringLiteral("保存结果"),
                                   path);
        return ReadBytes(path);
    }

    QTemporaryDir dir_;
    std::unique_ptr<zbzh> window_;
};

void TestZbzh::startsEmpty() {
    QCOMPARE(window_->objectName(), QStringLiteral("zbzh"));
    QCOMPARE(window_->windowTitle(), QStringLiteral("平面直角坐标转换"));
    for (const char *name :
         {"Text1", "Text2", "Text3", "Text4", "Text5", "Text6", "Text7", "Text8", "Text9"})
        QCOMPARE(Box(name)->text(), QString());
    QCOMPARE(List()->toPlainText(), QString());
}

void TestZbzh::workedFiles_data() {
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("saved");
    QTest::newRow("quarter turn") << 0 << Data("zbzh_quarter_turn.txt")
                                  << QByteArray("1,1000.000,2010.000,5.000\r\n"
                                                "2,990.000,2000.000,.500\r\n\r\n");
    QTest::newRow("shift") << 1 << Data("zbzh_shift.txt")
                           << QByteArray("3,5050.000,6050.000,9.750\r\n\r\n");
}

void TestZbzh::workedFiles() {
    QFETCH(int, which);
    QFETCH(QString, file);
    QFETCH(QByteArray, saved);
    TypeCommonPoints(which == 0 ? kQuarterTurn : kShift);
    ReadFile(file);
    QCOMPARE(platform::TakeMessages(), QStringList());
    // The box holds the lines as listed; the saved file is that text and one line end more.
    QCOMPARE(List()->toPlainText().toUtf8() + "\n", QByteArray(saved).replace("\r\n", "\n"));
    QCOMPARE(Save(), saved);
}

void TestZbzh::namedPointsSavedInCodePage936() {
    TypeCommonPoints(kShift);
    ReadFile(Data("zbzh_names.txt"));
    QCOMPARE(platform::TakeMessages(), QStringList());
    const QString expected = QStringLiteral("K1,4910.000,5800.000,15.000\n"
                                            "JD3,4900.000,5810.000,10.500\n"
                                            "1,4920.000,5820.000,11.000\n"
                                            "BM12,4905.000,5805.000,12.000\n"
                                            "控制点7,4900.000,5800.000,10.000\n");
    QCOMPARE(List()->toPlainText(), expected);
    // 控制点 in code page 936: BF D8 D6 C6 B5 E3.
    const QByteArray saved = Save();
    QVERIFY(saved.endsWith("\r\n\xBF\xD8\xD6\xC6\xB5\xE3"
                           "7,4900.000,5800.000,10.000\r\n\r\n"));
    QCOMPARE(saved.count("\r\n"), 6);
}

void TestZbzh::incompleteLastRecordListedThenTold() {
    TypeCommonPoints(kQuarterTurn);
    ReadFile(Data("zbzh_incomplete.txt"));
    QCOMPARE(List()->toPlainText(), QStringLiteral("1,1000.000,2010.000,5.000\n"
                                                   "2,990.000,2000.000,.500\n"));
    QCOMPARE(platform::TakeMessages(),
             QStringList{QStringLiteral(
                 "数据文件最后一个点只有 2 项数据（应有点名、X、Y、高程 4 项），未转换")});
}

void TestZbzh::recordTooLargeStopsTheListWithMessage() {
    TypeCommonPoints(kQuarterTurn);
    ReadFile(Data("zbzh_huge.txt"));
    QCOMPARE(List()->toPlainText(), QStringLiteral("1,1000.000,2010.000,5.000\n"));
    QCOMPARE(
        platform::TakeMessages(),
        QStringList{QStringLiteral("数据文件第 2 个点的数据过大，无法转换；此点及其后的点未列出")});
}

// A quoted name holding a comma used to be written without its quotes, so "A,B",10,0,5 came
// back as five fields and the program's own list did not read back.
void TestZbzh::nameWithACommaKeepsItsQuotes() {
    TypeCommonPoints(kQuarterTurn);
    ReadFile(Data("zbzh_quoted.txt"));
    QCOMPARE(platform::TakeMessages(), QStringList());
    QCOMPARE(List()->toPlainText(), QStringLiteral("\"A,B\",1000.000,2010.000,5.000\n"
                                                   "J D,990.000,2000.000,.500\n"));
    const QByteArray saved = Save();
    const std::string first = saved.left(saved.indexOf("\r\n")).toStdString();
    const std::vector<std::string_view> fields = zbzh_calc::SplitFields(first);
    QCOMPARE(fields.size(), std::size_t{4});
    QCOMPARE(fields[0], std::string_view("A,B"));
}

// A line of commas used to become nameless points at the transformed origin (a 10 MB one:
// 2.6 million of them); it holds no point, and the points around it are listed as usual.
void TestZbzh::linesOfCommasAreNoPoints() {
    TypeCommonPoints(kQuarterTurn);
    ReadFile(Data("zbzh_commas.txt"));
    QCOMPARE(platform::TakeMessages(), QStringList());
    QCOMPARE(List()->toPlainText(), QStringLiteral("K1,1000.000,2010.000,5.000\n"));
}

// A name longer than any survey name (a 10 MB label froze the box for seconds) stops the list
// there, told by line with at most 40 characters of it quoted.
void TestZbzh::overLongNameStopsTheListWithMessage() {
    TypeCommonPoints(kQuarterTurn);
    ReadFile(Data("zbzh_long_name.txt"));
    QCOMPARE(List()->toPlainText(), QStringLiteral("K1,1000.000,2010.000,5.000\n"));
    QCOMPARE(platform::TakeMessages(),
             QStringList{QStringLiteral("数据文件第 2 行的点名过长（超过 256 个字符）：“") +
                         QString(40, u'P') + QStringLiteral("…”；此点及其后的点未列出")});
}

// A long file shows a progress dialog while it is read; cancelling it lists nothing and says
// nothing (the list is cleared when the command begins, as every run does).
void TestZbzh::cancelledReadingListsNothing() {
    QByteArray lines;
    for (int i = 1; i <= 10000; ++i)
        lines += QByteArray::number(i) + ",10,0,5\r\n";
    const QString path = dir_.filePath(QStringLiteral("long.txt"));
    QVERIFY(WriteBytes(path, lines));
    TypeCommonPoints(kQuarterTurn);
    platform::QueueProgressCancel();
    ReadFile(path);
    QCOMPARE(platform::TakeMessages(), QStringList());
    QCOMPARE(List()->toPlainText(), QString());
    // Without a cancellation the same file is listed whole.
    ReadFile(path);
    QCOMPARE(List()->toPlainText().count(u'\n'), 10000);
}

// A code page 936 file whose names (站 D5 BE, 桩 D7 AE) happen to be valid UTF-8 used to be read
// as UTF-8, listing "վ1" and "׮3" and saving them so.
void TestZbzh::codePage936NamesThatLookLikeUtf8() {
    TypeCommonPoints(kQuarterTurn);
    ReadFile(Data("zbzh_gb_names.txt"));
    QCOMPARE(platform::TakeMessages(), QStringList());
    QCOMPARE(List()->toPlainText(), QStringLiteral("站1,1000.000,2010.000,5.000\n"
                                                   "站2,990.000,2000.000,.500\n"
                                                   "桩3,980.000,2020.000,1.000\n"));
    QVERIFY(Save().startsWith("\xD5\xBE"
                              "1,1000.000,2010.000,5.000\r\n"));
}

void TestZbzh::stationOnBacksightGivesMessageAndNoList() {
    // First a good list, so that the refusal is seen to clear it.
    TypeCommonPoints(kQuarterTurn);
    ReadFile(Data("zbzh_quarter_turn.txt"));
    QVERIFY(!List()->toPlainText().isEmpty());
    for (const CommonPoints &p : {CommonPoints{"10", "20", "10", "20", "0", "0", "5", "5", "0"},
                                  CommonPoints{"10", "20", "15", "25", "7", "8", "7", "8", "0"}}) {
        TypeCommonPoints(p);
        // No dialog may be shown: a queued answer would be taken by it.
        Click("Command2", QStringLiteral("输入数据文件"));
        QCOMPARE(
            platform::TakeMessages(),
            QStringList{QStringLiteral("测站与后视点的坐标相同，无法确定方向，请检查公共点坐标")});
        QCOMPARE(List()->toPlainText(), QString());
    }
}

void TestZbzh::hugeCommonPointGivesMessage() {
    TypeCommonPoints({"1e200", "1e200", "0", "0", "0", "0", "1", "1", "0"});
    Click("Command2", QStringLiteral("输入数据文件"));
    QCOMPARE(platform::TakeMessages(),
             QStringList{QStringLiteral("数据过大，无法计算，请检查输入")});
    QCOMPARE(List()->toPlainText(), QString());
}

void TestZbzh::eachRunReplacesTheList() {
    TypeCommonPoints(kQuarterTurn);
    ReadFile(Data("zbzh_quarter_turn.txt"));
    TypeCommonPoints(kShift);
    ReadFile(Data("zbzh_shift.txt"));
    QCOMPARE(List()->toPlainText(), QStringLiteral("3,5050.000,6050.000,9.750\n"));
}

void TestZbzh::cancelledOpenLeavesListEmpty() {
    TypeCommonPoints(kQuarterTurn);
    ReadFile(Data("zbzh_quarter_turn.txt"));
    ReadFile(QString());
    QCOMPARE(List()->toPlainText(), QString());
    QCOMPARE(platform::TakeMessages(), QStringList());
}

void TestZbzh::unreadableFileIsTold() {
    TypeCommonPoints(kQuarterTurn);
    ReadFile(dir_.filePath(QStringLiteral("no such file.txt")));
    QCOMPARE(platform::TakeMessages().size(), 1);
    QCOMPARE(List()->toPlainText(), QString());
}

void TestZbzh::emptyFileGivesEmptyList() {
    TypeCommonPoints(kQuarterTurn);
    ReadFile(Data("zbzh_empty.txt"));
    QCOMPARE(List()->toPlainText(), QString());
    QCOMPARE(platform::TakeMessages(), QStringList());
}

void TestZbzh::cancelledSaveWritesNothing() {
    TypeCommonPoints(kShift);
    ReadFile(Data("zbzh_shift.txt"));
    const QStringList before = QDir(dir_.path()).entryList(QDir::Files);
    driver::ClickAnsweringFile(*window_, QStringLiteral("Command3"), QStringLiteral("保存结果"),
                               QString());
    QCOMPARE(QDir(dir_.path()).entryList(QDir::Files), before);
    // The cancelled dialog took the empty answer; the next save gets the real one.
    QCOMPARE(Save(), QByteArray("3,5050.000,6050.000,9.750\r\n\r\n"));
}

void TestZbzh::exitCloses() {
    QVERIFY(window_->isVisible());
    Click("Command4", QStringLiteral("退     出"));
    QVERIFY(!window_->isVisible());
}

QTEST_MAIN(TestZbzh)
#include "tst_zbzh.moc"
