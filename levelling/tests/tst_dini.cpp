// dini window: a raw file of the digital level is opened and converted through the buttons, and
// both results are saved byte for byte as the 清华山维 program and the surveyor's files expect.
#include "levelling/dini.h"
#include "levelling/shui.h"
#include "platform/automation.h"
#include "platform/grid.h"
#include "platform/tests/file_bytes.h"
#include "platform/tests/window_driver.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace driver;

namespace {
// The report boxes are line views; they are read as the text boxes they stand for.
LineViewReader *TextArea(QWidget &w, const char *name) {
    return LineViewText(w, QString::fromLatin1(name));
}
} // namespace

namespace {

const QString kWorkedRaw = QStringLiteral("data/dini_worked.dat");

QString Header() {
    return QStringLiteral("测站    后视            后距1         后距2       后尺读数1      "
                          "后视读数2     读数差        高差\n"
                          "        前视            前距1         前距2       前尺读数1      "
                          "前视读数2                       \n") +
           QString(101, u'-') + u'\n';
}

// One data line of a raw file: the name is token 3, the reading token 5, the distance token 8.
QByteArray Raw(const char *name, const char *kind, double reading, double distance) {
    return QStringLiteral("1  KD1 08:12:40  %1  %2  %3 m HD  %4 m\r\n")
        .arg(QLatin1String(name), QLatin1String(kind), QString::number(reading, 'f', 5),
             QString::number(distance, 'f', 2))
        .toLatin1();
}

// A set-up read back, fore, fore, back: sights `back` and `fore` metres, the second pass's height
// difference `passDifference` mm below the first's.
QByteArray Setup(const char *from, const char *to, double back, double fore,
                 double passDifference = 0) {
    return Raw(from, "Rb", 1.5, back) + Raw(to, "Rf", 1.2, fore) +
           Raw(to, "Rf", 1.2 + passDifference / 1000, fore) + Raw(from, "Rb", 1.5, back);
}

} // namespace

class TestDini : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        StartHeadless();
        // The class setting goes to a test location, never the user's.
        QStandardPaths::setTestModeEnabled(true);
        QSettings().clear();
        QVERIFY(tmp_.isValid());
    }
    void init() { platform::TakeMessages(); }

    void opensWithDesignedDefaults();
    void workedSetupConvertsAndSavesByteExact();
    void cancelledOpenLeavesHeaderOnly();
    void unreadableFileGetsMessage();
    void overflowingReadingIsRefusedWithNothingShown();
    void cancelledConversionShowsNothing();
    void cancelledSaveWritesNothing();
    void failedSaveGetsMessage();
    void exitCloses();
    void setupsAreCheckedAgainstTheClass();
    void sendToAdjustmentMergesTurningPoints();
    void reportBoxesTabOnAndCopyLines();

private:
    static void Convert(QWidget &w, const QString &path) {
        ClickAnsweringFile(w, QStringLiteral("Command1"), QStringLiteral("打开文件并转换"), path);
    }

    QTemporaryDir tmp_;
};

void TestDini::opensWithDesignedDefaults() {
    dini w;
    QCOMPARE(w.objectName(), QStringLiteral("dini"));
    QCOMPARE(w.windowTitle(), QStringLiteral("dini电子水准仪数据处理"));
    QCOMPARE(TextArea(w, "Txtrec")->toPlainText(),
             QStringLiteral("1.记录显示因显示器，有时乱\n2.成果保存成文本，是整齐的\n"));
    QCOMPARE(TextArea(w, "txt")->toPlainText(), QString());
    QCOMPARE(TextArea(w, "txtshow")->toPlainText(), QString());
    // Filled only by the program, yet enabled so that a long table scrolls and copies.
    for (const char *name : {"txtshow", "Txtrec", "txt"}) {
        LineViewReader *box = TextArea(w, name);
        QVERIFY(box->isReadOnly());
        QVERIFY(box->isEnabled());
        QCOMPARE(box->lineWrapMode(), QPlainTextEdit::NoWrap);
    }
}

void TestDini::workedSetupConvertsAndSavesByteExact() {
    dini w;
    w.show();
    Convert(w, kWorkedRaw);
    QCOMPARE(platform::TakeMessages(), QStringList());

    // Every raw line is echoed, the code page 936 header and the "#" line too.
    const QStringList shown = TextArea(w, "txtshow")->toPlainText().split(u'\n');
    QCOMPARE(shown.size(), 8);
    QCOMPARE(shown[0], QStringLiteral("项目：地铁三号线 控制水准 2026-05-14"));
    QVERIFY(shown[2].startsWith(u'#'));
    QCOMPARE(shown[6], QStringLiteral("4  KD1 08:13:58  A1  Rb  1.50020 m HD  20.01 m"));

    QCOMPARE(TextArea(w, "txt")->toPlainText(),
             QStringLiteral("A1      B1      h0    0.2999    \n"
                            "A1      B1      l0    39.9150    \n"));
    QCOMPARE(TextArea(w, "Txtrec")->toPlainText(),
             Header() +
                 QStringLiteral("1       A1              20.0000       20.0100       1.5000        "
                                "1.5002\n"
                                "        B1              19.9000       19.9200       1.2000        "
                                "1.2004\n") +
                 QString(24, u' ') +
                 QStringLiteral("0.1000        0.0900        0.3000        0.2998        0.0002   "
                                "     0.2999\n") +
                 QString(102, u'-') + u'\n');

    const QString adjustment = tmp_.filePath(QStringLiteral("adjustment.txt"));
    ClickAnsweringFile(w, QStringLiteral("Command2"), QStringLiteral("保存清华山维格式"),
                       adjustment);
    QCOMPARE(ReadBytes(adjustment), ReadBytes(QStringLiteral("data/dini_worked_adjustment.txt")));

    const QString table = tmp_.filePath(QStringLiteral("table.txt"));
    WriteBytes(table, "an older table that must go entirely");
    ClickAnsweringFile(w, QStringLiteral("Command3"), QStringLiteral("保存记录表"), table);
    QCOMPARE(ReadBytes(table), ReadBytes(QStringLiteral("data/dini_worked_table.txt")));
    QCOMPARE(platform::TakeMessages(), QStringList());

    // A second conversion starts afresh: station 1 again, nothing appended.
    Convert(w, kWorkedRaw);
    QCOMPARE(TextArea(w, "txt")->toPlainText().count(QStringLiteral("h0")), 1);
    QCOMPARE(TextArea(w, "txtshow")->toPlainText().count(u'\n'), 7);
    QVERIFY(TextArea(w, "Txtrec")->toPlainText().contains(QStringLiteral("\n1       A1")));
}

void TestDini::cancelledOpenLeavesHeaderOnly() {
    dini w;
    w.show();
    Convert(w, kWorkedRaw);
    Convert(w, QString());
    QCOMPARE(TextArea(w, "Txtrec")->toPlainText(), Header());
    QCOMPARE(TextArea(w, "txt")->toPlainText(), QString());
    QCOMPARE(TextArea(w, "txtshow")->toPlainText(), QString());
    QCOMPARE(platform::TakeMessages(), QStringList());
}

void TestDini::unreadableFileGetsMessage() {
    dini w;
    w.show();
    Convert(w, QStringLiteral("data/no_such_file.dat"));
    QCOMPARE(platform::TakeMessages().size(), 1);
    QCOMPARE(TextArea(w, "Txtrec")->toPlainText(), Header());
    QCOMPARE(TextArea(w, "txt")->toPlainText(), QString());
}

// A reading of 1e309 used to put "inf" into the adjustment input, saved without a word: the
// set-up is named, and no box shows anything half converted.
void TestDini::overflowingReadingIsRefusedWithNothingShown() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString raw = dir.filePath(QStringLiteral("huge.dat"));
    QVERIFY(WriteBytes(raw, "1  KD1 08:12:40  A1  Rb  1.50000 m HD  20.00 m\r\n"
                            "2  KD1 08:13:05  B1  Rf  1e309 m HD  19.90 m\r\n"
                            "3  KD1 08:13:31  B1  Rf  1.20040 m HD  19.92 m\r\n"
                            "4  KD1 08:13:58  A1  Rb  1.50020 m HD  20.01 m\r\n"));
    dini w;
    w.show();
    Convert(w, kWorkedRaw);
    Convert(w, raw);
    QCOMPARE(platform::TakeMessages(),
             QStringList{QStringLiteral("第 1 站：数据过大，无法计算，请检查输入")});
    QCOMPARE(TextArea(w, "Txtrec")->toPlainText(), Header());
    QCOMPARE(TextArea(w, "txt")->toPlainText(), QString());
    QCOMPARE(TextArea(w, "txtshow")->toPlainText(), QString());
}

// A raw file of many thousand lines shows a progress dialog; cancelling it says nothing and
// shows nothing half converted.
void TestDini::cancelledConversionShowsNothing() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString raw = dir.filePath(QStringLiteral("long.dat"));
    QByteArray lines;
    for (int i = 0; i < 2000; ++i)
        lines += "1  KD1 08:12:40  A1  Rb  1.50000 m HD  20.00 m\r\n"
                 "2  KD1 08:13:05  B1  Rf  1.20000 m HD  19.90 m\r\n"
                 "3  KD1 08:13:31  B1  Rf  1.20040 m HD  19.92 m\r\n"
                 "4  KD1 08:13:58  A1  Rb  1.50020 m HD  20.01 m\r\n";
    QVERIFY(WriteBytes(raw, lines));
    dini w;
    w.show();
    platform::QueueProgressCancel();
    Convert(w, raw);
    QCOMPARE(platform::TakeMessages(), QStringList());
    QCOMPARE(TextArea(w, "txt")->toPlainText(), QString());
    QCOMPARE(TextArea(w, "txtshow")->toPlainText(), QString());
    // Not cancelled, the same file converts whole: two adjustment lines a set-up.
    Convert(w, raw);
    QCOMPARE(TextArea(w, "txt")->toPlainText().count(u'\n'), 2 * 2000);
}

void TestDini::cancelledSaveWritesNothing() {
    dini w;
    w.show();
    Convert(w, kWorkedRaw);
    const QDir dir(tmp_.path());
    const QStringList before = dir.entryList(QDir::Files);
    ClickAnsweringFile(w, QStringLiteral("Command2"), QStringLiteral("保存清华山维格式"),
                       QString());
    ClickButton(w, QStringLiteral("Command3"),
                QStringLiteral("保存记录表")); // headless, nothing queued: cancelled
    QCOMPARE(dir.entryList(QDir::Files), before);
    QCOMPARE(platform::TakeMessages(), QStringList());
}

void TestDini::failedSaveGetsMessage() {
    dini w;
    w.show();
    ClickAnsweringFile(w, QStringLiteral("Command3"), QStringLiteral("保存记录表"),
                       tmp_.filePath(QStringLiteral("missing/folder/out.txt")));
    QCOMPARE(platform::TakeMessages().size(), 1);
}

void TestDini::exitCloses() {
    dini w;
    w.show();
    QVERIFY(w.isVisible());
    ClickButton(w, QStringLiteral("Command4"), QStringLiteral("退   出"));
    QVERIFY(!w.isVisible());
}

// The boxes hand Tab on to the next control, and copy any range of their lines.
void TestDini::reportBoxesTabOnAndCopyLines() {
    dini w;
    QVERIFY(ShowActive(w));
    Convert(w, kWorkedRaw);
    auto *shown = Find<platform::LineView>(w, QStringLiteral("txtshow"));
    shown->setFocus();
    QTest::keyClick(shown, Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != shown);

    auto *table = Find<platform::LineView>(w, QStringLiteral("Txtrec"));
    table->setFocus();
    table->selectionModel()->select(
        QItemSelection(table->model()->index(1, 0), table->model()->index(2, 0)),
        QItemSelectionModel::Select);
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    const QStringList lines = TextArea(w, "Txtrec")->toPlainText().split(u'\n');
    QCOMPARE(QApplication::clipboard()->text(), lines[1] + u'\n' + lines[2] + u'\n');

    // Selected from the bottom up and in two pieces, copied top down.
    table->selectionModel()->clear();
    table->selectionModel()->select(table->model()->index(4, 0), QItemSelectionModel::Select);
    table->selectionModel()->select(table->model()->index(0, 0), QItemSelectionModel::Select);
    QCOMPARE(table->SelectedLines(), lines[0] + u'\n' + lines[4] + u'\n');

    // The right-click menu selects every line and copies them: the table as saved.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5),
                            table->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(table->viewport(), &click);
    auto *menu = table->findChild<QMenu *>();
    QVERIFY(menu != nullptr);
    QCOMPARE(menu->actions().size(), 2);
    menu->actions().at(1)->trigger();
    menu->actions().at(0)->trigger();
    menu->close();
    QCOMPARE(QApplication::clipboard()->text(), TextArea(w, "Txtrec")->toPlainText());
}

QTEST_MAIN(TestDini)
#include "tst_dini.moc"

// BM1 → T1 → T2 → BM2 → T3 → BM1. Against 国家二等: set-up 2 sights 52 m; set-up 3's passes are
// 0.7 mm apart; set-up 4 is 1.2 m longer back than fore. The running sum of set-ups 1 to 3
// (0.5 + 0.5 + 0.5 m) stays within 3 m, and starts again at benchmark BM2.
void TestDini::setupsAreCheckedAgainstTheClass() {
    dini w;
    w.show();
    const QString raw = tmp_.filePath(QStringLiteral("checks.dat"));
    WriteBytes(raw, Setup("BM1", "T1", 30, 29.5) + Setup("T1", "T2", 52, 51.5) +
                        Setup("T2", "BM2", 30, 29.5, 0.7) + Setup("BM2", "T3", 30, 28.8) +
                        Setup("T3", "BM1", 30, 30));
    Find<QComboBox>(w, QStringLiteral("classCombo"))->setCurrentText(QStringLiteral("国家二等"));
    Convert(w, raw);
    QCOMPARE(platform::TakeMessages(), QStringList());
    QCOMPARE(Find<QLabel>(w, QStringLiteral("checkSummary"))->text(),
             QStringLiteral("共 5 站，超限 3 站（国家二等）：视距 1 站，视距差 1 站，视距累积差 0 "
                            "站，两次高差之差 1 站"));
    // The over-limit set-ups are marked over their four lines of the record table.
    const QList<QTextEdit::ExtraSelection> marks = TextArea(w, "Txtrec")->extraSelections();
    QCOMPARE(marks.size(), 3);
    QCOMPARE(marks[0].cursor.selectedText().split(QChar::ParagraphSeparator).size(), 4);
    QVERIFY(marks[0].cursor.selectedText().startsWith(QStringLiteral("2       T1")));
    QCOMPARE(marks[0].format.toolTip(), QStringLiteral("视距超限"));
    QCOMPARE(marks[1].format.toolTip(), QStringLiteral("两次高差之差超限"));
    QVERIFY(marks[2].cursor.selectedText().startsWith(QStringLiteral("4       BM2")));
    // The table itself is unchanged: marks are no text.
    QVERIFY(!TextArea(w, "Txtrec")->toPlainText().contains(QStringLiteral("超限")));

    // A looser class passes them all.
    Find<QComboBox>(w, QStringLiteral("classCombo"))->setCurrentText(QStringLiteral("国家四等"));
    QCOMPARE(Find<QLabel>(w, QStringLiteral("checkSummary"))->text(),
             QStringLiteral("共 5 站，均未超限（国家四等）"));
    QVERIFY(TextArea(w, "Txtrec")->extraSelections().isEmpty());
}

// "送入平差": the shui window opens with the set-ups merged through the turning points T1, T2
// and T3 into sections between the benchmarks, which each occur in three set-ups (a point in
// only two consecutive set-ups, fore then back, is a turning point).
void TestDini::sendToAdjustmentMergesTurningPoints() {
    dini w;
    w.show();
    const QString raw = tmp_.filePath(QStringLiteral("send.dat"));
    WriteBytes(raw, Setup("BM1", "T1", 30, 29.5) + Setup("T1", "T2", 40, 40) +
                        Setup("T2", "BM2", 30, 29.5) + Setup("BM2", "T3", 30, 28.8) +
                        Setup("T3", "BM1", 30, 30) + Setup("BM1", "BM2", 25, 25));
    Convert(w, raw);
    ClickButton(w, QStringLiteral("sendToAdjustment"), QStringLiteral("送入平差"));
    QCOMPARE(platform::TakeMessages(), QStringList());
    shui *adjustment = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *s = qobject_cast<shui *>(top))
            adjustment = s;
    QVERIFY(adjustment != nullptr);
    QVERIFY(adjustment->isVisible());
    auto *grid = adjustment->findChild<platform::Grid *>(QStringLiteral("Grid1"));
    QCOMPARE(grid->Rows(), 4);
    // Each set-up: 0.3 m up; lengths 59.5, 80, 59.5, 58.8, 60, 50 m.
    QCOMPARE(RowTexts(*grid, 1, 0, 4), (QStringList{"BM1", "BM2", "0.9", "199", "3"}));
    QCOMPARE(RowTexts(*grid, 2, 0, 4), (QStringList{"BM2", "BM1", "0.6", "118.8", "2"}));
    adjustment->close();
}
