// sddm window: the two-section file, a file read twice, degenerate and broken sections, blank
// lines, and the saved report.
#include "platform/automation.h"
#include "platform/plot_view.h"
#include "platform/tests/file_bytes.h"
#include "platform/tests/window_driver.h"
#include "platform/textfile.h"
#include "tunnel/sddm.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace driver;

class TestSddm : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { StartHeadless(); }
    void cleanup() { ForgetRecorded(); }

    void opensEmptyAndReadOnly();
    void twoSections();
    void aFileReadTwiceAppendsTwice();
    void failedFitsAndBlankLines();
    void eachSectionSketched();
    void fileEndingInsideASection();
    void sectionMeanBeyondTheDoubleRange();
    void overLongLabelStopsTheReading();
    void cancelledOrUnreadableFileAddsNothing();
    void onlyRegularFilesAreRead();
    void growingReportShowsItsNewBlock();
    void saveWritesTheReport();

private:
    static QPlainTextEdit *Report(QWidget &w) { return TextArea(w, QStringLiteral("Text1")); }
    static void Open(QWidget &w, const QString &path) {
        ClickAnsweringFile(w, QStringLiteral("Command1"), QStringLiteral("打开断面文件"), path);
    }
    static QString Data(const QString &file) {
        return QFINDTESTDATA(QStringLiteral("data/") + file);
    }
};

namespace {
const QString kHead =
    QStringLiteral("        ＝＝＝＝盾构隧道断面结果＝＝＝＝\n"
                   "里程     X                Y                Z              R\n");
const QString kK0100 =
    QStringLiteral("K0+100     1000.000       2000.001       10.000       3.100\n");
const QString kK0110 =
    QStringLiteral("K0+110     1000.000       2000.000       10.000       3.100\n");
} // namespace

void TestSddm::opensEmptyAndReadOnly() {
    sddm w;
    QCOMPARE(w.windowTitle(), QStringLiteral("盾构洞门中心计算"));
    QCOMPARE(Report(w)->toPlainText(), QString());
    // Scrollable and copyable, but only the program writes it.
    QVERIFY(Report(w)->isEnabled());
    QVERIFY(Report(w)->isReadOnly());
}

void TestSddm::twoSections() {
    sddm w;
    Open(w, Data(QStringLiteral("sections.txt")));
    QCOMPARE(platform::TakeMessages(), QStringList());
    QCOMPARE(Report(w)->toPlainText(), kHead + kK0100 + kK0110);
}

void TestSddm::aFileReadTwiceAppendsTwice() {
    sddm w;
    Open(w, Data(QStringLiteral("sections.txt")));
    Open(w, Data(QStringLiteral("sections.txt")));
    QCOMPARE(Report(w)->toPlainText(), kHead + kK0100 + kK0110 + kHead + kK0100 + kK0110);
}

void TestSddm::failedFitsAndBlankLines() {
    sddm w;
    Open(w, Data(QStringLiteral("sections_mixed.txt")));
    QCOMPARE(platform::TakeMessages(), QStringList());
    // The label of the failed section is kept as read, leading blank and Chinese included, and
    // the section after it is still reported.
    QCOMPARE(Report(w)->toPlainText(),
             kHead + kK0100 + QStringLiteral(" K0+120 左线     点1、3、5共线或重合，无法计算\n") +
                 kK0110);
}

// The ring of each section of the file read last, chosen by its number; a section without a
// ring is still shown, with its note.
void TestSddm::eachSectionSketched() {
    sddm w;
    auto *number = Find<QSpinBox>(w, QStringLiteral("sectionNumber"));
    auto *plot = Find<platform::PlotView>(w, QStringLiteral("ringPlot"));
    auto *name = Find<QLabel>(w, QStringLiteral("sectionName"));
    QVERIFY(!number->isEnabled());
    QVERIFY(!plot->HasDrawing());
    Open(w, Data(QStringLiteral("sections_mixed.txt")));
    QVERIFY(number->isEnabled());
    QCOMPARE(number->maximum(), 3);
    QCOMPARE(number->value(), 1);
    QCOMPARE(name->text(), QStringLiteral("K0+100（共 3 个）"));
    QVERIFY(plot->HasDrawing());
    number->setValue(2);
    QCOMPARE(name->text(), QStringLiteral("K0+120 左线（共 3 个）"));
    QVERIFY(plot->HasDrawing());
    // A shorter file: back to its first section.
    number->setValue(3);
    Open(w, Data(QStringLiteral("sections.txt")));
    QCOMPARE(number->maximum(), 2);
    QCOMPARE(number->value(), 1);
    QCOMPARE(name->text(), QStringLiteral("K0+100（共 2 个）"));
}

void TestSddm::fileEndingInsideASection() {
    sddm w;
    Open(w, Data(QStringLiteral("sections_cut.txt")));
    QCOMPARE(Report(w)->toPlainText(), kHead + kK0100);
    QCOMPARE(platform::TakeMessages(),
             QStringList{"文件在断面“K0+110”的中途结束，该断面不完整，未计算。"});
}

// Two finite fits (every point at X = 1.5e308) whose mean overflows used to write "inf" into
// the report: that section gets no line, the reading stops there, and the message names it.
void TestSddm::sectionMeanBeyondTheDoubleRange() {
    sddm w;
    Open(w, Data(QStringLiteral("sections_overflow.txt")));
    QCOMPARE(Report(w)->toPlainText(), kHead + kK0100);
    QCOMPARE(platform::TakeMessages(), QStringList{"断面“K0+200”：数据过大，无法计算，请检查输入"});
}

// A label line longer than any section name (a 10 MB one made the message box take 94 s)
// stops the reading there, told by line with 40 characters of it quoted.
void TestSddm::overLongLabelStopsTheReading() {
    sddm w;
    Open(w, Data(QStringLiteral("sections_long_label.txt")));
    QCOMPARE(Report(w)->toPlainText(), kHead + kK0100);
    QCOMPARE(platform::TakeMessages(),
             QStringList{QStringLiteral("文件第 8 行的断面名称过长（超过 256 个字符）：“") +
                         QString(40, u'L') + QStringLiteral("…”，从该断面起未计算。")});
}

// A FIFO chosen in the open dialog used to block the window for ever: it is refused at once,
// and the report gains nothing.
void TestSddm::onlyRegularFilesAreRead() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
    sddm w;
    Open(w, fifo);
    QCOMPARE(Report(w)->toPlainText(), QString());
    QCOMPARE(platform::TakeMessages(),
             QStringList{QStringLiteral("无法打开文件（不是普通文件）：\n") + fifo});
}

// A report that grows scrolls to the block just read, and Tab in it moves on to the next
// control instead of typing a tab into the report.
void TestSddm::growingReportShowsItsNewBlock() {
    sddm w;
    w.resize(500, 300);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    for (int i = 0; i < 8; ++i)
        Open(w, Data(QStringLiteral("sections.txt")));
    // Scrolled down from the top far enough that the end of the report is in view.
    QScrollBar *bar = Report(w)->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    QVERIFY(bar->value() > 0);
    QTextCursor end = Report(w)->textCursor();
    end.movePosition(QTextCursor::End);
    QVERIFY(Report(w)->viewport()->rect().contains(Report(w)->cursorRect(end)));

    const QString before = Report(w)->toPlainText();
    Report(w)->setFocus();
    QTest::keyClick(Report(w), Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != Report(w));
    QCOMPARE(Report(w)->toPlainText(), before);
}

void TestSddm::cancelledOrUnreadableFileAddsNothing() {
    sddm w;
    Open(w, QString());
    QCOMPARE(Report(w)->toPlainText(), QString());
    QCOMPARE(platform::TakeMessages(), QStringList());
    QTemporaryDir dir;
    Open(w, dir.filePath(QStringLiteral("没有这个文件.txt")));
    QCOMPARE(Report(w)->toPlainText(), QString());
    QCOMPARE(platform::TakeMessages().size(), 1);
}

void TestSddm::saveWritesTheReport() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("断面.txt"));
    sddm w;
    Open(w, Data(QStringLiteral("sections.txt")));
    ClickAnsweringFile(w, QStringLiteral("Command2"), QStringLiteral("保存结果"), path);
    QString expected = kHead + kK0100 + kK0110;
    expected.replace(u'\n', QStringLiteral("\r\n"));
    const std::optional<QByteArray> bytes =
        platform::EncodeCp936(expected + QStringLiteral("\r\n"));
    QVERIFY(bytes.has_value());
    QCOMPARE(ReadBytes(path), *bytes);
    // The title in code page 936: ＝ is A3BD.
    QVERIFY(ReadBytes(path).startsWith(QByteArray("        \xa3\xbd", 10)));
}

QTEST_MAIN(TestSddm)
#include "tst_sddm.moc"
