// tst_launch: reports shown in the text editor and documents handed to the desktop, as a script
// sees them: the file written into the program's own folder, and the launch recorded.
#include "platform/automation.h"
#include "platform/launch.h"
#include "platform/tests/file_bytes.h"
#include "platform/tests/window_driver.h"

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

private:
    QTemporaryDir workDir_;
    QString startDir_;
};

void LaunchTest::initTestCase() {
    driver::StartHeadless();
    QVERIFY(workDir_.isValid());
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

    if (tmpdir.isNull())
        qunsetenv("TMPDIR");
    else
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

QTEST_MAIN(LaunchTest)
#include "tst_launch.moc"
