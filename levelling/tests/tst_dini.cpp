// dini window: a raw file of the digital level is opened and converted through the buttons, and
// both results are saved byte for byte as the 清华山维 program and the surveyor's files expect.
#include "levelling/dini.h"
#include "platform/automation.h"
#include "platform/tests/file_bytes.h"
#include "platform/tests/window_driver.h"

#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

using namespace driver;

namespace {

const QString kWorkedRaw = QStringLiteral("data/dini_worked.dat");

QString Header() {
    return QStringLiteral("测站    后视            后距1         后距2       后尺读数1      "
                          "后视读数2     读数差        高差\n"
                          "        前视            前距1         前距2       前尺读数1      "
                          "前视读数2                       \n") +
           QString(101, u'-') + u'\n';
}

} // namespace

class TestDini : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        StartHeadless();
        QVERIFY(tmp_.isValid());
    }
    void init() { platform::TakeMessages(); }

    void opensWithDesignedDefaults();
    void workedSetupConvertsAndSavesByteExact();
    void cancelledOpenLeavesHeaderOnly();
    void unreadableFileGetsMessage();
    void cancelledSaveWritesNothing();
    void failedSaveGetsMessage();
    void exitCloses();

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
        QPlainTextEdit *box = TextArea(w, name);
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

QTEST_MAIN(TestDini)
#include "tst_dini.moc"
