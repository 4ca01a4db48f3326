// tst_launch: reports shown in the text editor and documents handed to the desktop, as a script
// sees them: the file written into the program's own folder, and the launch recorded.
#include "platform/automation.h"
#include "platform/launch.h"
#include "platform/tests/file_bytes.h"
#include "platform/tests/window_driver.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class LaunchTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void editorFileInPrivateFolder();
    void editorFileCannotBeWritten();
    void privateFolderCannotBeMade();
    void documentRecordedNotLaunched();
    void noProgramNamesTheWrittenFile();
    void oldRunFoldersRemoved();

private:
    QTemporaryDir workDir_;
    // The system's temporary location for this test, so that cleaning up after earlier runs
    // never reaches the folders of anything else running on the machine.
    QTemporaryDir tmpRoot_;
    QString startDir_;
};

void LaunchTest::initTestCase() {
    driver::StartHeadless();
    QVERIFY(workDir_.isValid());
    QVERIFY(tmpRoot_.isValid());
    qputenv("TMPDIR", QFile::encodeName(tmpRoot_.path()));
    // The old program wrote temp.txt into the current folder; make that a folder we can watch.
    startDir_ = QDir::currentPath();
    QVERIFY(QDir::setCurrent(workDir_.path()));
}

void LaunchTest::init() { driver::ForgetRecorded(); }

void LaunchTest::cleanupTestCase() {
    QDir::setCurrent(startDir_);
    const QString folder = platform::PrivateFolder(nullptr);
    if (!folder.isEmpty())
        QDir(folder).removeRecursively();
}

void LaunchTest::editorFileInPrivateFolder() {
    const QString folder = platform::PrivateFolder(nullptr);
    QVERIFY(!folder.isEmpty());
    QCOMPARE(platform::PrivateFolder(nullptr), folder);
    QVERIFY(folder.startsWith(QStandardPaths::writableLocation(QStandardPaths::TempLocation)));

    QVERIFY(platform::OpenInEditor(nullptr, QStringLiteral("连接三角形\n边长 12.5")));
    const QStringList opened = platform::TakeOpenedDocuments();
    QCOMPARE(opened.size(), 1);
    const QFileInfo file(opened[0]);
    QCOMPARE(file.fileName(), QStringLiteral("temp.txt"));
    QCOMPARE(file.absolutePath(), QFileInfo(folder).absoluteFilePath());
    QCOMPARE(ReadBytes(file.filePath()), QByteArray("\xC1\xAC\xBD\xD3\xC8\xFD\xBD\xC7\xD0\xCE\r\n"
                                                    "\xB1\xDF\xB3\xA4 12.5\r\n"));
    QVERIFY(QDir::current().entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());

    // A second report replaces the first.
    QVERIFY(platform::OpenInEditor(nullptr, QStringLiteral("第二次")));
    QCOMPARE(platform::TakeOpenedDocuments(), QStringList{file.filePath()});
    QCOMPARE(ReadBytes(file.filePath()), QByteArray("\xB5\xDA\xB6\xFE\xB4\xCE\r\n"));
    QCOMPARE(platform::TakeMessages(), QStringList());
}

// A folder where temp.txt should go cannot be replaced by a file, whoever runs the test.
void LaunchTest::editorFileCannotBeWritten() {
    const QString blocker = QDir(platform::PrivateFolder(nullptr)).filePath("temp.txt");
    QFile::remove(blocker);
    QVERIFY(QDir().mkpath(blocker));

    QVERIFY(!platform::OpenInEditor(nullptr, QStringLiteral("报告")));

    QVERIFY(QDir().rmdir(blocker));
    QCOMPARE(platform::TakeOpenedDocuments(), QStringList());
    QCOMPARE(platform::TakeMessages(), QStringList{QStringLiteral("无法写入临时文件：\n") +
                                                   QDir::toNativeSeparators(blocker)});
}

// The folder was cleaned away while the program ran, and nothing can be made in the temporary
// location (/proc takes no new folder, whoever asks; a missing location Qt would replace by
// /tmp): the user hears of it; once the location is back, a new folder is made.
void LaunchTest::privateFolderCannotBeMade() {
    const QString before = platform::PrivateFolder(nullptr);
    QVERIFY(QDir(before).removeRecursively());
    const QByteArray tmpdir = qgetenv("TMPDIR");
    const QString locked = QStringLiteral("/proc");
    qputenv("TMPDIR", QFile::encodeName(locked));

    const bool shown = platform::OpenInEditor(nullptr, QStringLiteral("报告"));
    const QStringList messages = platform::TakeMessages();

    qputenv("TMPDIR", tmpdir);
    QVERIFY(!shown);
    QCOMPARE(platform::TakeOpenedDocuments(), QStringList());
    QCOMPARE(messages, QStringList{QStringLiteral("无法创建临时文件夹：\n") +
                                   QDir::toNativeSeparators(locked)});

    QVERIFY(platform::OpenInEditor(nullptr, QStringLiteral("报告")));
    const QString after = platform::PrivateFolder(nullptr);
    QVERIFY(QFileInfo::exists(QDir(after).filePath("temp.txt")));
    QCOMPARE(platform::TakeOpenedDocuments().size(), 1);
}

void LaunchTest::documentRecordedNotLaunched() {
    const QString path = workDir_.filePath(QStringLiteral("成果.xlsx"));
    QVERIFY(platform::OpenDocument(nullptr, path));
    QCOMPARE(platform::TakeOpenedDocuments(), QStringList{path});
    QCOMPARE(platform::TakeOpenedDocuments(), QStringList());
    QCOMPARE(platform::TakeMessages(), QStringList());
}

void LaunchTest::noProgramNamesTheWrittenFile() {
    platform::QueueNoProgram();
    QVERIFY(!platform::OpenInEditor(nullptr, QStringLiteral("报告")));
    const QString path =
        QFileInfo(QDir(platform::PrivateFolder(nullptr)).filePath("temp.txt")).absoluteFilePath();
    QCOMPARE(platform::TakeOpenedDocuments(), QStringList());
    QCOMPARE(platform::TakeMessages(),
             QStringList{QStringLiteral("没有可以打开此文件的程序，文件已写入：\n") +
                         QDir::toNativeSeparators(path)});
    // The file is there for the user to open by hand.
    QCOMPARE(ReadBytes(path), QByteArray("\xB1\xA8\xB8\xE6\r\n"));

    // Only the next launch finds no program.
    QVERIFY(platform::OpenInEditor(nullptr, QStringLiteral("报告")));
    QCOMPARE(platform::TakeOpenedDocuments(),
             QStringList{QDir(platform::PrivateFolder(nullptr)).filePath("temp.txt")});
    QCOMPARE(platform::TakeMessages(), QStringList());
}

void LaunchTest::oldRunFoldersRemoved() {
    const QString own = platform::PrivateFolder(nullptr);
    QVERIFY(!own.isEmpty());
    const QDir root(QFileInfo(own).path());
    QCOMPARE(root.canonicalPath(), QDir(tmpRoot_.path()).canonicalPath());
    const auto writeFile = [&root](const QString &name, const QDateTime &changed) {
        QFile file(root.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write("x") == 1);
        QVERIFY(file.flush());
        if (changed.isValid())
            QVERIFY(file.setFileTime(changed, QFileDevice::FileModificationTime));
    };
    // Earlier runs: one left alone since, one whose file an editor saved later, one nested.
    for (const char *folder : {"vantrel-abc123/sub", "vantrel-def456", "other-old01"})
        QVERIFY(root.mkpath(QString::fromLatin1(folder)));
    writeFile("vantrel-abc123/sub/temp.txt", {});
    writeFile("vantrel-def456/temp.txt", QDateTime::currentDateTime().addDays(3));
    writeFile("vantrel-abc12", {}); // a file, not a run's folder

    // Within a day of the last change nothing goes.
    QCOMPARE(platform::RemoveOldPrivateFolders(root.path(), QDateTime::currentDateTime()), 0);

    const QDateTime twoDaysOn = QDateTime::currentDateTime().addDays(2);
    QCOMPARE(platform::RemoveOldPrivateFolders(root.path(), twoDaysOn), 1);
    QVERIFY(!root.exists("vantrel-abc123"));
    QVERIFY(root.exists("vantrel-def456/temp.txt"));
    QVERIFY(root.exists("other-old01"));
    QVERIFY(root.exists("vantrel-abc12"));
    // This run's own folder stays, however old its files.
    QVERIFY(QFileInfo(own).isDir());
}

QTEST_MAIN(LaunchTest)
#include "tst_launch.moc"
