// jhf window: the three frames fix P from their own boxes and buttons, clear only themselves,
// and answer inputs that have no point with a message instead of a figure.
#include "platform/automation.h"
#include "platform/tests/window_driver.h"
#include "tools/jhf.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using namespace driver;

namespace {

// Pairs the object name of one line edit with the text it must show when the window opens. Both
// fields point at string literals, so the tables below stay valid for the whole run.
struct BoxDefault {
    const char *name;
    const char *text;
};

// Every box of the window with its opening text, frame by frame.
const BoxDefault kFrame1[] = {
    {"txtXa", "37477.54"}, {"txtYa", "16307.24"}, {"txtXb", "37327.20"}, {"txtYb", "16078.90"},
    {"txtDua", "40"},      {"txtFena", "41"},     {"txtMiaoa", "57"},    {"txtDub", "75"},
    {"txtFenb", "19"},     {"txtMiaob", "02"},    {"txtXp", "0"},        {"txtYp", "0"},
};
const BoxDefault kFrame2[] = {
    {"txtceXa", "64374.87"}, {"txtceYa", "66564.14"}, {"txtceXb", "65144.96"},
    {"txtceYb", "66083.07"}, {"txta", "565.658"},     {"txtB", "487.299"},
    {"txtceXp", "0"},        {"txtceYp", "0"},
};
const BoxDefault kFrame3[] = {
    {"txthouXa", "1432.566"}, {"txthouYa", "4488.266"}, {"txthouXb", "1946.723"},
    {"txthouYb", "4463.519"}, {"txthouXc", "1923.556"}, {"txthouYc", "3925.008"},
    {"txthoudua", "79"},      {"txthoufena", "25"},     {"txthoumiaoa", "24"},
    {"txthoudub", "216"},     {"txthoufenb", "52"},     {"txthoumiaob", "04"},
    {"txthouduc", "63"},      {"txthoufenc", "42"},     {"txthoumiaoc", "32"},
    {"txthouXp", "0"},        {"txthouYp", "0"},
};

// Copies a fixed array into a QList. N is deduced from the array type, so the three tables of
// different lengths (12, 8 and 17 boxes) share this one helper.
template <std::size_t N> QList<BoxDefault> Frame(const BoxDefault (&boxes)[N]) {
    return QList<BoxDefault>(std::begin(boxes), std::end(boxes));
}

// Frames are numbered 1 to 3 as the loops below count them; any value other than 1 or 2 selects
// the resection table.
QList<BoxDefault> FrameBoxes(int frame) {
    return frame == 1 ? Frame(kFrame1) : frame == 2 ? Frame(kFrame2) : Frame(kFrame3);
}

} // namespace

// Each slot builds its own jhf window, so no widget state crosses from one test to the next. The
// one thing shared is the platform message list, which init drains.
class TestJhf : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { StartHeadless(); }
    // Runs before every test function and every data row. The returned list is dropped, so a later
    // TakeMessages comparison sees only the messages raised by the current row.
    void init() { platform::TakeMessages(); }

    void opensWithWorkedExamples();
    void defaults_data();
    void defaults();
    void clear_data();
    void clear();
    void secondsRoundHalfToEven_data();
    void secondsRoundHalfToEven();
    void noPoint_data();
    void noPoint();

private:
    // A mismatch records the failure and returns from this helper only. The calling slot still
    // goes on with its own remaining checks.
    static void ExpectFrameAtDefaults(QWidget &w, int frame) {
        for (const BoxDefault &box : FrameBoxes(frame))
            QCOMPARE(Box(w, box.name)->text(), QString::fromUtf8(box.text));
    }
};

// Checks the window without showing it: its name and title, every box at its opening text and
// right-aligned, and for each frame the group box title and a picture label that carries a pixmap.
void TestJhf::opensWithWorkedExamples() {
    jhf w;
    QCOMPARE(w.objectName(), QStringLiteral("jhf"));
    QCOMPARE(w.windowTitle(), QStringLiteral("交会定点"));
    for (int frame = 1; frame <= 3; ++frame) {
        ExpectFrameAtDefaults(w, frame);
        // The alignment is tested bitwise, so AlignRight combined with a vertical alignment flag
        // still passes.
        for (const BoxDefault &box : FrameBoxes(frame))
            QVERIFY2(Box(w, box.name)->alignment() & Qt::AlignRight, box.name);
    }
    // Each entry gives the object name of a frame's group box, the title it must carry, and the
    // name of its picture label.
    const struct {
        const char *frame;
        const char *title;
        const char *picture;
    } frames[] = {{"Frame1", "前方交会", "Picture1"},
                  {"Frame2", "测边交会", "Picture2"},
                  {"Frame3", "后方交会", "Picture3"}};
    for (const auto &f : frames) {
        auto *box = w.findChild<QGroupBox *>(QString::fromLatin1(f.frame));
        QVERIFY(box != nullptr);
        QCOMPARE(box->title(), QString::fromUtf8(f.title));
        auto *picture = w.findChild<QLabel *>(QString::fromLatin1(f.picture));
        QVERIFY(picture != nullptr);
        // A null pixmap would mean the label shows no image at all.
        QVERIFY(!picture->pixmap().isNull());
    }
}

// One row per frame: the compute button, the two result boxes, and P as the window must print it
// from the opening values, with three decimals.
void TestJhf::defaults_data() {
    QTest::addColumn<int>("frame");
    QTest::addColumn<QString>("compute");
    QTest::addColumn<QString>("Xp");
    QTest::addColumn<QString>("Yp");
    QTest::addColumn<QString>("X");
    QTest::addColumn<QString>("Y");
    QTest::newRow("forward intersection") << 1 << "Command1"
                                          << "txtXp"
                                          << "txtYp"
                                          << "37194.574"
                                          << "16226.423";
    QTest::newRow("distance intersection") << 2 << "Command4"
                                           << "txtceXp"
                                           << "txtceYp"
                                           << "64657.740"
                                           << "66074.290";
    QTest::newRow("resection") << 3 << "Command6"
                               << "txthouXp"
                               << "txthouYp"
                               << "1644.544"
                               << "4064.474";
}

// Presses one frame's compute button on the opening values and reads P back. It then proves that
// computing wrote only to that frame's two result boxes and raised no message.
void TestJhf::defaults() {
    QFETCH(int, frame);
    QFETCH(QString, compute);
    QFETCH(QString, Xp);
    QFETCH(QString, Yp);
    jhf w;
    w.show();
    // The expected caption is passed with the object name, so the click also pins down which
    // button is meant.
    ClickButton(w, compute, QStringLiteral("计算"));
    // QTEST compares against the current row's column of the given name, here "X".
    QTEST(Box(w, Xp)->text(), "X");
    QTEST(Box(w, Yp)->text(), "Y");
    // The inputs stay as typed, and the other frames are not touched.
    for (int other = 1; other <= 3; ++other) {
        // The frame just computed is skipped here; its boxes are checked separately below, because
        // its two result boxes have changed.
        if (other == frame)
            continue;
        ExpectFrameAtDefaults(w, other);
    }
    // In the computed frame every box except Xp and Yp must still hold its opening text. This
    // shows the inputs were read but not rewritten.
    for (const BoxDefault &box : FrameBoxes(frame)) {
        if (Xp != QLatin1String(box.name) && Yp != QLatin1String(box.name))
            QCOMPARE(Box(w, box.name)->text(), QString::fromUtf8(box.text));
    }
    // A valid computation must raise no message at all.
    QCOMPARE(platform::TakeMessages(), QStringList());
}

// Per frame: its clear button, its compute button, the box that must take focus after clearing,
// and the one message that computing on the emptied frame must raise.
void TestJhf::clear_data() {
    QTest::addColumn<int>("frame");
    QTest::addColumn<QString>("clearButton");
    QTest::addColumn<QString>("compute");
    QTest::addColumn<QString>("firstBox");
    QTest::addColumn<QString>("message");
    // With every box empty each method reads zeros, which fix no point.
    QTest::newRow("forward intersection")
        << 1 << "Command2"
        << "Command1"
        << "txtXa"
        << "角a、角b 或两角之和为 0° 或 180°，两方向线不能相交，无法交会，请检查输入";
    QTest::newRow("distance intersection") << 2 << "Command3"
                                           << "Command4"
                                           << "txtceXa"
                                           << "A、B 两点重合，无法交会，请检查输入";
    QTest::newRow("resection") << 3 << "Command5"
                               << "Command6"
                               << "txthouXa"
                               << "角a、角b、角c 不能为 0° 或 180°，请检查输入";
}

// Computes all three frames, clears one, and checks several things. The cleared frame must be
// empty and focused on its first box. The other frames must keep both their results and their
// inputs. Computing the empty frame must give a message and no figure.
void TestJhf::clear() {
    QFETCH(int, frame);
    QFETCH(QString, clearButton);
    QFETCH(QString, compute);
    QFETCH(QString, firstBox);
    QFETCH(QString, message);
    jhf w;
    w.show();
    // Results in every frame first, so that clearing one frame visibly spares the others.
    ClickButton(w, QStringLiteral("Command1"), QStringLiteral("计算"));
    ClickButton(w, QStringLiteral("Command4"), QStringLiteral("计算"));
    ClickButton(w, QStringLiteral("Command6"), QStringLiteral("计算"));
    // For the frame 2 row, txtceYb is inside the cleared frame. The focus check still holds
    // because focus must move to txtceXa.
    Box(w, "txtceYb")->setFocus(); // focus away from every "Xa=" box
    ClickButton(w, clearButton, QStringLiteral("清零"));
    // Both inputs and results of the cleared frame are checked, so a frame cleared only partly
    // fails here.
    for (const BoxDefault &box : FrameBoxes(frame))
        QVERIFY2(Box(w, box.name)->text().isEmpty(), box.name);
    QCOMPARE(w.focusWidget(), Box(w, firstBox));
    // Each frame's X result from the three computes above. The rows are in frame order, so
    // others[other - 1] belongs to frame `other`.
    const QString others[][2] = {
        {"txtXp", "37194.574"}, {"txtceXp", "64657.740"}, {"txthouXp", "1644.544"}};
    for (int other = 1; other <= 3; ++other) {
        if (other == frame)
            continue;
        QCOMPARE(Box(w, others[other - 1][0])->text(), others[other - 1][1]);
        // The first input box of every untouched frame must keep its opening text, beside its
        // result.
        QCOMPARE(Box(w, FrameBoxes(other).first().name)->text(),
                 QString::fromUtf8(FrameBoxes(other).first().text));
    }

    // Clearing alone must not raise a message; the message is expected only from the compute that
    // follows.
    QCOMPARE(platform::TakeMessages(), QStringList());
    // The message list must hold exactly this one text. The loop after it confirms no figure was
    // written into the emptied boxes.
    ClickButton(w, compute, QStringLiteral("计算"));
    QCOMPARE(platform::TakeMessages(), QStringList{message});
    for (const BoxDefault &box : FrameBoxes(frame))
        QVERIFY2(Box(w, box.name)->text().isEmpty(), box.name);
}

// Each row gives seconds typed with a fraction, and the whole number they must act as. "02.5"
// giving 2 and "03.5" giving 4 round in opposite directions. Only rounding half to even does both:
// half-up would give 3 for "02.5", and truncation would give 3 for "03.5". "57.6" giving 58 also
// rules out truncation.
void TestJhf::secondsRoundHalfToEven_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("whole");
    QTest::newRow("02.4 is 2") << "02.4"
                               << "2";
    QTest::newRow("02.5 is 2") << "02.5"
                               << "2";
    QTest::newRow("03.5 is 4") << "03.5"
                               << "4";
    QTest::newRow("57.6 is 58") << "57.6"
                                << "58";
}

// Typed into the seconds of angle b of the forward intersection, where one second moves P by
// about 2 mm, and into angle c of the resection.
void TestJhf::secondsRoundHalfToEven() {
    QFETCH(QString, typed);
    QFETCH(QString, whole);
    const struct {
        const char *seconds;
        const char *compute;
        const char *X;
        const char *Y;
    } frames[] = {{"txtMiaob", "Command1", "txtXp", "txtYp"},
                  {"txthoumiaoc", "Command6", "txthouXp", "txthouYp"}};
    // A fresh window for each frame, so seconds typed into the forward intersection never reach
    // the resection run.
    for (const auto &f : frames) {
        jhf w;
        w.show();
        // The reference result is computed with the whole seconds. For the row "02.5", that means
        // 2.
        TypeKeys(w, f.seconds, whole);
        ClickButton(w, QString::fromLatin1(f.compute), QStringLiteral("计算"));
        const QString X = Box(w, f.X)->text();
        const QString Y = Box(w, f.Y)->text();
        // With one second more (3 in the "02.5" row), P must change. Without that, equal texts at
        // the end could not tell rounding apart from seconds being ignored.
        TypeKeys(w, f.seconds, QString::number(whole.toInt() + 1));
        ClickButton(w, QString::fromLatin1(f.compute), QStringLiteral("计算"));
        QVERIFY2(Box(w, f.X)->text() != X || Box(w, f.Y)->text() != Y,
                 "a second must show in the result for this check to mean anything");
        // The fractional entry must then reproduce the reference texts exactly, which shows it was
        // read as the whole number.
        TypeKeys(w, f.seconds, typed);
        ClickButton(w, QString::fromLatin1(f.compute), QStringLiteral("计算"));
        QCOMPARE(Box(w, f.X)->text(), X);
        QCOMPARE(Box(w, f.Y)->text(), Y);
    }
    QCOMPARE(platform::TakeMessages(), QStringList());
}

// The boxes column is a flat list of name, text pairs typed over the opening values. Boxes not
// named keep their defaults.
void TestJhf::noPoint_data() {
    QTest::addColumn<QString>("compute");
    QTest::addColumn<QStringList>("boxes"); // name, text, name, text, ...
    QTest::addColumn<QString>("Xp");
    QTest::addColumn<QString>("Yp");
    QTest::addColumn<QString>("message");
    // Only angle a is changed, to 180°00'00". Angle b keeps its opening 75°19'02".
    QTest::newRow("forward: angle of 180°")
        << "Command1" << QStringList{"txtDua", "180", "txtFena", "0", "txtMiaoa", "0"} << "txtXp"
        << "txtYp"
        << "角a、角b 或两角之和为 0° 或 180°，两方向线不能相交，无法交会，请检查输入";
    // Angle a becomes 104°40'58", and the seconds of b become 2, so b is 75°19'02". The seconds
    // sum to 60, which is one minute. That makes 40' + 19' + 1' = 60', one degree, and 104° + 75°
    // + 1° = 180°00'00".
    QTest::newRow("forward: parallel rays")
        << "Command1"
        << QStringList{"txtDua", "104", "txtFena", "40", "txtMiaoa", "58", "txtMiaob", "2"}
        << "txtXp"
        << "txtYp"
        << "角a、角b 或两角之和为 0° 或 180°，两方向线不能相交，无法交会，请检查输入";
    // 40000 is above 32767, the largest signed 16-bit value, which is the range the message names.
    QTest::newRow("forward: degree box beyond 16 bits")
        << "Command1" << QStringList{"txtDub", "40000"} << "txtXp"
        << "txtYp"
        << "度、分、秒须在 -32768 至 32767 之间，请检查输入";
    // 1e400 lies beyond the largest finite double, about 1.8e308.
    QTest::newRow("forward: coordinate overflows")
        << "Command1" << QStringList{"txtXa", "1e400"} << "txtXp"
        << "txtYp"
        << "数据超出可计算的范围，无法计算，请检查输入";
    // From the opening coordinates, AB has dx = 770.09 and dy = -481.07, so it is about 908.0 m
    // long. Sides of 300 and 200 add up to only 500, which closes no triangle.
    QTest::newRow("distance: sides too short")
        << "Command4" << QStringList{"txta", "300", "txtB", "200"} << "txtceXp"
        << "txtceYp"
        << "边长a、边长b 与 AB 边长构不成三角形，无法交会，请检查输入";
    // An emptied side box is read as zero, as the clear rows above rely on.
    QTest::newRow("distance: side a zero") << "Command4" << QStringList{"txta", ""} << "txtceXp"
                                           << "txtceYp"
                                           << "边长a 不能为 0，请检查输入";
    // All three known points lie on the line y = x.
    QTest::newRow("resection: collinear known points")
        << "Command6" << QStringList{"txthouXa", "100", "txthouYa", "100", "txthouXb", "200",
                                     "txthouYb", "200", "txthouXc", "300", "txthouYc", "300"}
        << "txthouXp"
        << "txthouYp"
        << "已知点 A、B、C 有重合或在同一直线上，无法后方交会，请检查输入";
    // A(0,0), B(0,10) and C(10,0) form a right angle at A, so their circumscribed circle has BC as
    // its diameter. Angle a is set to 90°, and the row expects the danger-circle message.
    QTest::newRow("resection: P on the danger circle")
        << "Command6" << QStringList{"txthouXa",  "0",  "txthouYa",   "0",  "txthouXb",    "0",
                                     "txthouYb",  "10", "txthouXc",   "10", "txthouYc",    "0",
                                     "txthoudua", "90", "txthoufena", "0",  "txthoumiaoa", "0"}
        << "txthouXp"
        << "txthouYp"
        << "待定点位于 A、B、C 三点的外接圆（危险圆）上，无法后方交会，请另选已知点";
    // -32769 is one below -32768, the smallest signed 16-bit value.
    QTest::newRow("resection: minute box beyond 16 bits")
        << "Command6" << QStringList{"txthoufenb", "-32769"} << "txthouXp"
        << "txthouYp"
        << "度、分、秒须在 -32768 至 32767 之间，请检查输入";
}

// Fills the result boxes with marker text before computing. A refused computation must leave that
// text in place and raise exactly the expected message.
void TestJhf::noPoint() {
    QFETCH(QString, compute);
    QFETCH(QStringList, boxes);
    QFETCH(QString, Xp);
    QFETCH(QString, Yp);
    QFETCH(QString, message);
    jhf w;
    w.show();
    // The bound i + 1 < size stops at the last complete pair; a trailing name without a text would
    // be skipped.
    for (qsizetype i = 0; i + 1 < boxes.size(); i += 2)
        TypeKeys(w, boxes[i], boxes[i + 1]);
    TypeKeys(w, Xp, QStringLiteral("keep X"));
    TypeKeys(w, Yp, QStringLiteral("keep Y"));
    ClickButton(w, compute, QStringLiteral("计算"));
    QCOMPARE(platform::TakeMessages(), QStringList{message});
    QCOMPARE(Box(w, Xp)->text(), QStringLiteral("keep X"));
    QCOMPARE(Box(w, Yp)->text(), QStringLiteral("keep Y"));
}

QTEST_MAIN(TestJhf)
#include "tst_jhf.moc"
