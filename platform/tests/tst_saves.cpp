// tst_saves: text reports and workbooks are saved by the same rules: a file the user made
// read-only and a folder are refused with the reason, the replaced file keeps its permissions,
// and a symbolic link is written through to its target.
#include "platform/automation.h"
#include "platform/print_report.h"
#include "platform/spreadsheet.h"
#include "platform/tests/file_bytes.h"
#include "platform/tests/window_driver.h"
#include "platform/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

using Save = std::function<bool(const QString &path)>;

bool SaveReport(const QString &path) {
    return platform::SaveText(nullptr, path, QStringLiteral("成果"));
}

bool SaveWorkbook(const QString &path) {
    return platform::WriteWorkbook(nullptr, path, {{1, 1, QStringLiteral("点名")}});
}

// A PDF report saved by the 打印/PDF command, its dialogs answered.
bool SavePdfReport(const QString &path) {
    platform::PrintableReport report;
    report.title = QStringLiteral("成果");
    report.textLines = {QStringLiteral("成果")};
    platform::QueueReportAnswer(QStringLiteral("项目"), QStringLiteral("日期"), false);
    platform::QueueFileAnswer(path);
    return platform::PrintOrSaveReport(nullptr, report);
}

// What each kind of save writes at the start of its file, and says when it fails.
struct Kind {
    Save save;
    QByteArray head;
    QString failure;
};

const Kind kReport = {SaveReport, QByteArray("\xB3\xC9\xB9\xFB\r\n"),
                      QStringLiteral("无法保存文件")};
const Kind kWorkbook = {SaveWorkbook, QByteArray("PK\x03\x04"), QStringLiteral("无法写入工作簿")};
const Kind kPdf = {SavePdfReport, QByteArray("%PDF-"), QStringLiteral("无法保存文件")};

} // namespace

Q_DECLARE_METATYPE(Kind)

class SavesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void kinds_data();
    void readOnlyRefused_data() { kinds_data(); }
    void readOnlyRefused();
    void folderRefused_data() { kinds_data(); }
    void folderRefused();
    void permissionsKept_data() { kinds_data(); }
    void permissionsKept();
    void linkWrittenThrough_data() { kinds_data(); }
    void linkWrittenThrough();

private:
    QTemporaryDir dir_;
};

void SavesTest::initTestCase() {
    driver::StartHeadless();
    QVERIFY(dir_.isValid());
}

void SavesTest::init() { driver::ForgetRecorded(); }

void SavesTest::kinds_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("name");
    QTest::newRow("text report") << kReport << QStringLiteral("成果.txt");
    QTest::newRow("workbook") << kWorkbook << QStringLiteral("成果.xlsx");
    QTest::newRow("PDF report") << kPdf << QStringLiteral("成果.pdf");
}

// A workbook save used to replace a read-only file that a text save refused (and, run as the
// superuser, neither looked at the file's own write bit).
void SavesTest::readOnlyRefused() {
    QFETCH(Kind, kind);
    QFETCH(QString, name);
    const QString path = dir_.filePath(QStringLiteral("ro-") + name);
    QVERIFY(WriteBytes(path, "kept"));
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                            QFileDevice::ReadOther));
    QVERIFY(!kind.save(path));
    QCOMPARE(ReadBytes(path), QByteArray("kept"));
    QCOMPARE(platform::TakeMessages(), QStringList{kind.failure + QStringLiteral("（只读）：\n") +
                                                   QDir::toNativeSeparators(path)});
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QFile::remove(path);
}

void SavesTest::folderRefused() {
    QFETCH(Kind, kind);
    QFETCH(QString, name);
    const QString path = dir_.filePath(QStringLiteral("dir-") + name);
    QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("dir-") + name));
    QVERIFY(!kind.save(path));
    QVERIFY(QFileInfo(path).isDir());
    QCOMPARE(platform::TakeMessages(),
             QStringList{kind.failure + QStringLiteral("（是文件夹）：\n") +
                         QDir::toNativeSeparators(path)});
}

// A workbook save used to leave every file at mode 0644, making a private 0600 file readable
// by everyone.
void SavesTest::permissionsKept() {
    QFETCH(Kind, kind);
    QFETCH(QString, name);
    const QString path = dir_.filePath(QStringLiteral("private-") + name);
    QVERIFY(WriteBytes(path, "old"));
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QVERIFY(QFile::setPermissions(path, ownerOnly));
    QVERIFY(kind.save(path));
    QCOMPARE(ReadBytes(path).left(kind.head.size()), kind.head);
    const auto all = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                     QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                     QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    QCOMPARE(QFileInfo(path).permissions() & all, ownerOnly);
    QCOMPARE(platform::TakeMessages(), QStringList());
}

// A workbook save used to put a regular file in place of a link; the link must stay and its
// target get the contents, as a text save does.
void SavesTest::linkWrittenThrough() {
    QFETCH(Kind, kind);
    QFETCH(QString, name);
    const QString target = dir_.filePath(QStringLiteral("target-") + name);
    const QString link = dir_.filePath(QStringLiteral("link-") + name);
    QVERIFY(WriteBytes(target, "old"));
    QVERIFY(QFile::link(target, link));
    QVERIFY(kind.save(link));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(ReadBytes(target).left(kind.head.size()), kind.head);
    QCOMPARE(platform::TakeMessages(), QStringList());
}

QTEST_MAIN(SavesTest)
#include "tst_saves.moc"
