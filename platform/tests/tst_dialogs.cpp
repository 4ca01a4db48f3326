// tst_dialogs: file dialogs and message boxes, both as a script drives them (headless, answers
// queued) and as a person sees them (the real dialog, answered from a timer).
#include "platform/automation.h"
#include "platform/dialogs.h"
#include "platform/messages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// A filter in the bar-separated "description|pattern|description|pattern" form that
// TranslateFilter turns into Qt's form.
const QString kTextFilter = QStringLiteral("文本文件（*.txt）|*.txt|所有文件（*.*）|*.*");

// Runs `answer` on the modal dialog of type T once it is showing. Should the dialog not be
// answered (or another box pop up over it), everything modal is closed after a while so that
// the test fails instead of hanging; the watch ends with the dialog.
template <typename T> void AnswerNextModal(std::function<void(T *)> answer) {
    // Both timers are parented to the application, not to the caller, so they outlive the function
    // that sets them up.
    auto *poll = new QTimer(qApp);
    auto *watchdog = new QTimer(qApp);
    // The calls under test block in the dialog's own event loop. A timer started before the call
    // fires inside that nested loop, which is how the answer reaches the dialog.
    QObject::connect(poll, &QTimer::timeout, poll, [poll, watchdog, answer] {
        if (auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            watchdog->setParent(dialog);
            answer(dialog);
        }
    });
    QObject::connect(watchdog, &QTimer::timeout, watchdog, [watchdog] {
        // activeModalWidget returns the topmost modal, so a question box over a file dialog is
        // dismissed first, then the dialog under it, until none is left.
        while (QWidget *modal = QApplication::activeModalWidget()) {
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
            else
                modal->close();
        }
        watchdog->deleteLater();
    });
    poll->start(10);
    watchdog->setSingleShot(true);
    watchdog->start(5000);
}

} // namespace

// The headless tests drive dialogs through queued answers and recorded messages. The "AsShown" and
// "Cancelled" tests turn headless mode off and answer the real dialog through AnswerNextModal.
class DialogsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void translateFilter_data();
    void translateFilter();
    void queuedAnswersInOrder();
    void headlessWithoutAnswerCancels();
    void headlessMessagesRecorded();

    void saveDialogAsShown();
    void openDialogCancelled();
    void messageBoxAsShown();
    void overwriteAskedForAScriptedSave();
    void foldersRememberedByWindowAndKind();

private:
    QTemporaryDir dir_;
    QTemporaryDir settings_;
};

// Settings go to a temporary folder, so the folders remembered by foldersRememberedByWindowAndKind
// never reach the user's own settings.
void DialogsTest::initTestCase() {
    QLocale::setDefault(QLocale::c());
    QVERIFY(dir_.isValid());
    QVERIFY(settings_.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_.path());
}

// Headless mode is set again before each test, since some tests turn it off. Messages left by an
// earlier test are cleared.
void DialogsTest::init() {
    platform::SetHeadless(true);
    platform::TakeMessages();
}

// Per these rows: "*.*" becomes "*"; a description without a pattern gets "(*)"; a pattern without
// a description becomes its own description; "; " between patterns becomes a space.
void DialogsTest::translateFilter_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("qtFilter");
    QTest::newRow("text files") << kTextFilter
                                << QStringLiteral("文本文件（*.txt） (*.txt);;所有文件（*.*） (*)");
    QTest::newRow("level records")
        << QStringLiteral("文本文件（*.dat）|*.dat|所有文件（*.*）|*.*")
        << QStringLiteral("文本文件（*.dat） (*.dat);;所有文件（*.*） (*)");
    QTest::newRow("several patterns")
        << QStringLiteral("数据文件|*.txt; *.dat") << QStringLiteral("数据文件 (*.txt *.dat)");
    QTest::newRow("description without pattern")
        << QStringLiteral("文本文件|*.txt|其他") << QStringLiteral("文本文件 (*.txt);;其他 (*)");
    QTest::newRow("pattern without description")
        << QStringLiteral("|*.txt") << QStringLiteral("*.txt (*.txt)");
    QTest::newRow("empty") << QString() << QString();
}

void DialogsTest::translateFilter() {
    QFETCH(QString, filter);
    QFETCH(QString, qtFilter);
    QCOMPARE(platform::TranslateFilter(filter), qtFilter);
}

// The answers are used in order across open and save dialogs, and an empty answer acts as a
// cancel. The fourth call finds the queue empty and also cancels.
void DialogsTest::queuedAnswersInOrder() {
    platform::QueueFileAnswer(QStringLiteral("/data/portal.txt"));
    platform::QueueFileAnswer(QString());
    platform::QueueFileAnswer(QStringLiteral("/data/report"));
    QCOMPARE(platform::ShowOpenDialog(nullptr, kTextFilter), QStringLiteral("/data/portal.txt"));
    QCOMPARE(platform::ShowSaveDialog(nullptr, kTextFilter), QString());
    // Used as given: no extension added.
    QCOMPARE(platform::ShowSaveDialog(nullptr, kTextFilter), QStringLiteral("/data/report"));
    QCOMPARE(platform::ShowOpenDialog(nullptr, kTextFilter), QString());
}

void DialogsTest::headlessWithoutAnswerCancels() {
    QCOMPARE(platform::ShowOpenDialog(nullptr, kTextFilter), QString());
    QCOMPARE(platform::ShowSaveDialog(nullptr, kTextFilter), QString());
}

// TakeMessages returns the record in order and empties it, so the second call returns nothing.
void DialogsTest::headlessMessagesRecorded() {
    platform::ShowMessage(nullptr, QStringLiteral("数据不全！"));
    platform::ShowMessage(nullptr, QStringLiteral("第二条"));
    QCOMPARE(platform::TakeMessages(),
             (QStringList{QStringLiteral("数据不全！"), QStringLiteral("第二条")}));
    QCOMPARE(platform::TakeMessages(), QStringList());
}

// The dialog a person gets: owned by the calling window, the old filters, the name kept as
// typed, and Qt's question before an existing file is replaced.
void DialogsTest::saveDialogAsShown() {
    platform::SetHeadless(false);
    QWidget window;
    // The dialog is opened over a child widget. `owned` expects the dialog's parent to be that
    // widget's window.
    auto *box = new QLineEdit(&window);

    const QString existing = dir_.filePath(QStringLiteral("old.txt"));
    {
        QFile file(existing);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const struct {
        QString typed;
        QString expected;
    } cases[] = {{QStringLiteral("report"), dir_.filePath(QStringLiteral("report"))},
                 {QStringLiteral("old.txt"), existing}};

    for (const auto &c : cases) {
        QString title;
        QStringList filters;
        bool owned = false, noConfirm = false, saving = false, asked = false;
        // Taken before the dialog runs: the second case names old.txt, which already exists, so
        // only that case expects the overwrite question.
        const bool replacing = QFile::exists(c.expected);
        AnswerNextModal<QFileDialog>([&](QFileDialog *dialog) {
            title = dialog->windowTitle();
            filters = dialog->nameFilters();
            owned = dialog->parentWidget() == &window;
            saving = dialog->acceptMode() == QFileDialog::AcceptSave;
            noConfirm = dialog->testOption(QFileDialog::DontConfirmOverwrite);
            // The typed name is then resolved in dir_, which gives the expected
            // dir_.filePath(typed).
            dialog->setDirectory(dir_.path());
            // Typed into the name box, then the Save button (QFileDialog::accept).
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            name->setText(c.typed);
            // Naming an existing file brings Qt's question; the user says yes.
            if (replacing)
                AnswerNextModal<QMessageBox>([&asked](QMessageBox *question) {
                    asked = true;
                    question->button(QMessageBox::Yes)->click();
                });
            static_cast<QDialog *>(dialog)->accept();
        });
        const QString chosen = platform::ShowSaveDialog(box, kTextFilter);
        QCOMPARE(title, QStringLiteral("另存为"));
        QCOMPARE(filters, (QStringList{QStringLiteral("文本文件（*.txt） (*.txt)"),
                                       QStringLiteral("所有文件（*.*） (*)")}));
        QVERIFY(owned);
        QVERIFY(saving);
        QVERIFY(!noConfirm);
        QCOMPARE(asked, replacing);
        // Both sides go through cleanPath, so differences such as doubled separators do not fail
        // the comparison.
        QCOMPARE(QDir::cleanPath(chosen), QDir::cleanPath(c.expected));
    }
    // With headless mode off, nothing is recorded.
    QCOMPARE(platform::TakeMessages(), QStringList());
}

void DialogsTest::openDialogCancelled() {
    platform::SetHeadless(false);
    QString title;
    AnswerNextModal<QFileDialog>([&](QFileDialog *dialog) {
        title = dialog->windowTitle();
        dialog->reject();
    });
    // Headless is off and nothing is queued, so the real dialog appears; rejecting it gives an
    // empty name.
    QCOMPARE(platform::ShowOpenDialog(nullptr, kTextFilter), QString());
    QCOMPARE(title, QStringLiteral("打开"));
}

void DialogsTest::messageBoxAsShown() {
    platform::SetHeadless(false);
    QWidget window;
    auto *box = new QLineEdit(&window);
    QString caption, text;
    QMessageBox::StandardButtons buttons;
    bool owned = false;
    AnswerNextModal<QMessageBox>([&](QMessageBox *message) {
        caption = message->windowTitle();
        text = message->text();
        buttons = message->standardButtons();
        owned = message->parentWidget() == &window;
        message->button(QMessageBox::Ok)->click();
    });
    platform::ShowMessage(box, QStringLiteral("三点共线，无法计算！"));
    QCOMPARE(caption, QStringLiteral("Vantrel"));
    QCOMPARE(text, QStringLiteral("三点共线，无法计算！"));
    QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(owned);
    // Shown, not recorded.
    QCOMPARE(platform::TakeMessages(), QStringList());
}

// A save answer naming an existing file gets the question a person would; "no" is a cancel.
void DialogsTest::overwriteAskedForAScriptedSave() {
    const QString existing = dir_.filePath(QStringLiteral("成果.txt"));
    {
        QFile file(existing);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const QString fresh = dir_.filePath(QStringLiteral("新成果.txt"));
    // Clears questions recorded earlier, so the comparison below sees only this test's.
    platform::TakeOverwriteQuestions();

    platform::QueueFileAnswer(existing);
    platform::QueueOverwriteAnswer(false);
    // "No" to the overwrite question turns the chosen existing file into a cancel; "yes" returns
    // it. Both questions are recorded with the file's path.
    QCOMPARE(platform::ShowSaveDialog(nullptr, kTextFilter), QString());
    platform::QueueFileAnswer(existing);
    platform::QueueOverwriteAnswer(true);
    QCOMPARE(platform::ShowSaveDialog(nullptr, kTextFilter), existing);
    QCOMPARE(platform::TakeOverwriteQuestions(), (QStringList{existing, existing}));

    // No question for a new name, nor for a file that is opened.
    platform::QueueFileAnswer(fresh);
    QCOMPARE(platform::ShowSaveDialog(nullptr, kTextFilter), fresh);
    platform::QueueFileAnswer(existing);
    QCOMPARE(platform::ShowOpenDialog(nullptr, kTextFilter), existing);
    QCOMPARE(platform::TakeOverwriteQuestions(), QStringList());
}

// Each window's dialogs start where that window last took that kind of file from.
void DialogsTest::foldersRememberedByWindowAndKind() {
    QWidget levelling, other;
    // The windows are told apart by object name.
    levelling.setObjectName(QStringLiteral("dini"));
    other.setObjectName(QStringLiteral("zbzh"));
    const QString rawFilter = QStringLiteral("数据文件（*.dat）|*.dat|所有文件（*.*）|*.*");
    QTemporaryDir raw, reports;
    QVERIFY(raw.isValid() && reports.isValid());

    // Headless mode is on, so these dialogs take the queued answers, and the folder of each answer
    // is what gets remembered.
    platform::QueueFileAnswer(raw.filePath(QStringLiteral("a.dat")));
    platform::ShowOpenDialog(&levelling, rawFilter);
    platform::QueueFileAnswer(reports.filePath(QStringLiteral("r.txt")));
    platform::ShowSaveDialog(&levelling, kTextFilter);

    // A folder is kept per window and per filter: one window has separate folders for its .dat and
    // .txt files, and the other window has none.
    QCOMPARE(platform::LastFolder(&levelling, rawFilter), raw.path());
    QCOMPARE(platform::LastFolder(&levelling, kTextFilter), reports.path());
    QCOMPARE(platform::LastFolder(&other, kTextFilter), QString());
    // A cancelled dialog forgets nothing.
    platform::QueueFileAnswer(QString());
    platform::ShowOpenDialog(&levelling, rawFilter);
    QCOMPARE(platform::LastFolder(&levelling, rawFilter), raw.path());
}

QTEST_MAIN(DialogsTest)
#include "tst_dialogs.moc"
