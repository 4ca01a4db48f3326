// frmProjection window: choosing an ellipsoid, a zone width and a mode, typing into the boxes and
// pressing the three buttons gives the Gauss-Krueger coordinates a surveyor checks against.
// The WGS84 and CGCS2000 figures come from GeographicLib's TransverseMercatorProj (exact
// transverse Mercator, Debian geographiclib-tools 2.1.2); the command is next to each.
#include "platform/automation.h"
#include "platform/tests/window_driver.h"
#include "tools/frmProjection.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace driver;

namespace {
// A result box can be selected and copied: read-only, never disabled (a disabled box greys its
// figures out and cannot be copied from).
bool IsResultBox(const QLineEdit *box) { return box->isEnabled() && box->isReadOnly(); }
// The reverse of a result box: enabled and editable. The pair tells which side of a computation is
// open for typing.
bool IsInputBox(const QLineEdit *box) { return box->isEnabled() && !box->isReadOnly(); }
} // namespace

// Each test builds its own window, so nothing carries over between tests except queued messages,
// which init drains.
class TestFrmProjection : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { StartHeadless(); }
    // Runs before every test function, so each message check counts only what that function's
    // clicks produced.
    void init() { platform::TakeMessages(); }

    void opensWithDesignedState();
    void ellipsoidChoiceShowsParameters();
    void modeAndWidthButtons();
    void forward_data();
    void forward();
    void inverse_data();
    void inverse();
    void boundaryLongitude();
    void sixToThreeAndBack();
    void neighbourZone();
    void customEllipsoidTypedByUser();
    void badCustomEllipsoidGivesMessage();
    void degenerateInputGivesMessageAndKeepsBoxes();

private:
    // Radio buttons are found by object name: opt6du and opt3du set the zone width, and optTran
    // and optCon set forward or inverse.
    static QRadioButton *Option(QWidget &w, const QString &name) {
        return Find<QRadioButton>(w, name);
    }
    static QComboBox *Combo(QWidget &w) { return Find<QComboBox>(w, QStringLiteral("Combo1")); }
    // Clicks the option as a user does, so the window's own handlers run, then checks that the
    // click took.
    static void Choose(QWidget &w, const QString &option) {
        QTest::mouseClick(Option(w, option), Qt::LeftButton);
        QVERIFY(Option(w, option)->isChecked());
    }
    // A snapshot of all six boxes joined with '|', so one before/after QCOMPARE covers the whole
    // window. A refused command must leave this string unchanged.
    static QString Texts(QWidget &w) {
        QStringList all;
        for (const char *name : {"txtB", "txtL", "txtX", "txtY", "txta", "txtalfa"})
            all << Box(w, name)->text();
        return all.join(u'|');
    }
};

void TestFrmProjection::opensWithDesignedState() {
    frmProjection w;
    w.show();
    QCOMPARE(w.objectName(), QStringLiteral("frmProjection"));
    QCOMPARE(w.windowTitle(), QStringLiteral("高斯投影计算"));
    QComboBox *combo = Combo(w);
    QCOMPARE(combo->count(), 4);
    QCOMPARE(combo->itemText(0), QStringLiteral("北京1954参考椭球"));
    QCOMPARE(combo->itemText(1), QStringLiteral("西安1980参考椭球"));
    QCOMPARE(combo->itemText(2), QStringLiteral("WGS1984参考椭球"));
    QCOMPARE(combo->itemText(3), QStringLiteral("自定义参考椭球"));
    QCOMPARE(combo->currentIndex(), 0);
    // Parameter boxes use the sign column: a leading space before a positive figure.
    QCOMPARE(Box(w, "txta")->text(), QStringLiteral(" 6378245"));
    QCOMPARE(Box(w, "txtalfa")->text(), QStringLiteral(" 298.3"));
    // B and L are packed degrees.minutes.seconds: 31.04416832 is 31°04′41.6832″.
    QCOMPARE(Box(w, "txtB")->text(), QStringLiteral("31.04416832"));
    QCOMPARE(Box(w, "txtL")->text(), QStringLiteral("111.47248974"));
    // These plane coordinates are not the projection of the opening B and L, which is 3439978.9705
    // and 19575412.8724. They are a zone 18 point, since the first two digits of Y give the zone,
    // and the inverse rows convert them back.
    QCOMPARE(Box(w, "txtX")->text(), QStringLiteral("3386902.25"));
    QCOMPARE(Box(w, "txtY")->text(), QStringLiteral("18399692.74"));
    // In the opening forward mode the parameters and plane coordinates are results; only latitude
    // and longitude take typing.
    for (const char *name : {"txta", "txtalfa", "txtX", "txtY"})
        QVERIFY2(IsResultBox(Box(w, name)), name);
    for (const char *name : {"txtB", "txtL"})
        QVERIFY2(IsInputBox(Box(w, name)), name);
    QVERIFY(Option(w, "opt6du")->isChecked());
    QVERIFY(Option(w, "optTran")->isChecked());
    QCOMPARE(Option(w, "opt6du")->text(), QStringLiteral("六度带"));
    QCOMPARE(Option(w, "opt3du")->text(), QStringLiteral("三度带"));
    QCOMPARE(Option(w, "optTran")->text(), QStringLiteral("正算"));
    QCOMPARE(Option(w, "optCon")->text(), QStringLiteral("反算"));
    QCOMPARE(Button(w, "cmdCalc")->text(), QStringLiteral("BL->xy"));
    QCOMPARE(Button(w, "cmdChange")->text(), QStringLiteral(" 6°->3°"));
    QCOMPARE(Button(w, "cmdNear")->text(), QStringLiteral("临带换算"));
}

void TestFrmProjection::ellipsoidChoiceShowsParameters() {
    frmProjection w;
    w.show();
    QComboBox *combo = Combo(w);
    // Choosing a named ellipsoid fills a and 1/f at once, without any button being pressed.
    combo->setCurrentIndex(1);
    QCOMPARE(Box(w, "txta")->text(), QStringLiteral(" 6378140"));
    QCOMPARE(Box(w, "txtalfa")->text(), QStringLiteral(" 298.257"));
    combo->setCurrentIndex(2);
    QCOMPARE(Box(w, "txta")->text(), QStringLiteral(" 6378137"));
    QCOMPARE(Box(w, "txtalfa")->text(), QStringLiteral(" 298.2572235635"));
    QVERIFY(IsResultBox(Box(w, "txta")));
    // The custom item opens the boxes for typing and keeps what they showed.
    combo->setCurrentIndex(3);
    QVERIFY(IsInputBox(Box(w, "txta")));
    QVERIFY(IsInputBox(Box(w, "txtalfa")));
    QCOMPARE(Box(w, "txta")->text(), QStringLiteral(" 6378137"));
    QCOMPARE(Box(w, "txtalfa")->text(), QStringLiteral(" 298.2572235635"));
    // Focus lands in the semi-major axis box, so typing can start at once.
    QCOMPARE(w.focusWidget(), Box(w, "txta"));
    // Going back to a named ellipsoid overwrites whatever was typed and makes the boxes read-only
    // again.
    combo->setCurrentIndex(0);
    QVERIFY(IsResultBox(Box(w, "txta")));
    QVERIFY(IsResultBox(Box(w, "txtalfa")));
    QCOMPARE(Box(w, "txta")->text(), QStringLiteral(" 6378245"));
}

void TestFrmProjection::modeAndWidthButtons() {
    frmProjection w;
    w.show();
    // The change button's caption follows the width option.
    Choose(w, "opt3du");
    QCOMPARE(Button(w, "cmdChange")->text(), QStringLiteral(" 3°->6°"));
    Choose(w, "opt6du");
    QCOMPARE(Button(w, "cmdChange")->text(), QStringLiteral(" 6°->3°"));
    // Inverse mode swaps the roles: B and L become results, X and Y become inputs, and focus moves
    // to the first input box.
    Choose(w, "optCon");
    QCOMPARE(Button(w, "cmdCalc")->text(), QStringLiteral("xy->BL"));
    QVERIFY(IsResultBox(Box(w, "txtB")));
    QVERIFY(IsResultBox(Box(w, "txtL")));
    QVERIFY(IsInputBox(Box(w, "txtX")));
    QVERIFY(IsInputBox(Box(w, "txtY")));
    QCOMPARE(w.focusWidget(), Box(w, "txtX"));
    Choose(w, "optTran");
    QCOMPARE(w.focusWidget(), Box(w, "txtB"));
    QCOMPARE(Button(w, "cmdCalc")->text(), QStringLiteral("BL->xy"));
    QVERIFY(IsInputBox(Box(w, "txtB")));
    QVERIFY(IsResultBox(Box(w, "txtX")));
}

// Each row picks the ellipsoid by combo index and the width by option name. The expected plane
// figures carry four decimals.
void TestFrmProjection::forward_data() {
    QTest::addColumn<int>("ellipsoid");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("B");
    QTest::addColumn<QString>("L");
    QTest::addColumn<QString>("X");
    QTest::addColumn<QString>("Y");
    // 41.6832" is projected as it stands, not as 42" (which would move the point some 10 m).
    QTest::newRow("1954 default") << 0 << "opt6du"
                                  << "31.04416832"
                                  << "111.47248974"
                                  << "3439978.9705"
                                  << "19575412.8724";
    // The same B and L on the 1980 ellipsoid land 3439978.9705 − 3439919.4656 = 59.5049 m south of
    // the 1954 point.
    QTest::newRow("1980 default") << 1 << "opt6du"
                                  << "31.04416832"
                                  << "111.47248974"
                                  << "3439919.4656"
                                  << "19575411.6407";
    // echo "31d04'41.6832\" 111d47'24.8974\"" |
    //   TransverseMercatorProj -k 1 -l 111 -e 6378137 1/298.2572235635 -p 6
    // -> 75411.605139 3439917.861822
    QTest::newRow("WGS84 default") << 2 << "opt6du"
                                   << "31.04416832"
                                   << "111.47248974"
                                   << "3439917.8618"
                                   << "19575411.6051";
}

void TestFrmProjection::forward() {
    QFETCH(int, ellipsoid);
    QFETCH(QString, width);
    frmProjection w;
    w.show();
    Combo(w)->setCurrentIndex(ellipsoid);
    Choose(w, width);
    QFETCH(QString, B);
    QFETCH(QString, L);
    TypeKeys(w, "txtB", B);
    TypeKeys(w, "txtL", L);
    ClickButton(w, "cmdCalc");
    // An empty message list shows the computation was accepted before its figures are read.
    QCOMPARE(platform::TakeMessages(), QStringList());
    // Y is the zone number followed by the easting plus 500000. The WGS84 row's 75411.605139
    // becomes 575411.605139, then 19575411.6051 after the prefix and rounding.
    QTEST(Box(w, "txtX")->text(), "X");
    QTEST(Box(w, "txtY")->text(), "Y");
    // The forward leaves the latitude and longitude as typed.
    QCOMPARE(Box(w, "txtB")->text(), B);
    QCOMPARE(Box(w, "txtL")->text(), L);
}

void TestFrmProjection::inverse_data() {
    QTest::addColumn<int>("ellipsoid");
    QTest::addColumn<QString>("X");
    QTest::addColumn<QString>("Y");
    QTest::addColumn<QString>("B");
    QTest::addColumn<QString>("L");
    // The inverse rows are the forward rows read back; the 1954 series returns the typed latitude
    // to the last digit.
    QTest::newRow("1954 back") << 0 << "3439978.9705"
                               << "19575412.8724"
                               << "31.04416832"
                               << "111.47248974";
    // The 1980 series' own 0.0001" shows in the last digit.
    QTest::newRow("1980 back") << 1 << "3439919.4656"
                               << "19575411.6407"
                               << "31.04416833"
                               << "111.47248974";
    // The opening plane point has prefix 18, so its central meridian is 6 × 18 − 3 = 105. The
    // answer 103.57° lies west of it, as Y's 399692.74 below 500000 shows.
    QTest::newRow("1954 default plane, zone 18") << 0 << "3386902.25"
                                                 << "18399692.74"
                                                 << "30.35518214"
                                                 << "103.57148308";
    // echo "-86102.3411 3334170.0922" |
    //   TransverseMercatorProj -r -k 1 -l 105 -e 6378137 1/298.2572235635 -p 8
    // -> 30.1237647267071 104.1065282118070 = 30 7' 25.553016", 104 6' 23.501563"
    QTest::newRow("WGS84 zone 18") << 2 << "3334170.0922"
                                   << "18413897.6589"
                                   << "30.07255530"
                                   << "104.06235016";
}

void TestFrmProjection::inverse() {
    QFETCH(int, ellipsoid);
    QFETCH(QString, X);
    QFETCH(QString, Y);
    frmProjection w;
    w.show();
    Combo(w)->setCurrentIndex(ellipsoid);
    Choose(w, "optCon");
    TypeKeys(w, "txtX", X);
    TypeKeys(w, "txtY", Y);
    ClickButton(w, "cmdCalc");
    QCOMPARE(platform::TakeMessages(), QStringList());
    QTEST(Box(w, "txtB")->text(), "B");
    QTEST(Box(w, "txtL")->text(), "L");
    // The inverse leaves X and Y as typed.
    QCOMPARE(Box(w, "txtX")->text(), X);
    QCOMPARE(Box(w, "txtY")->text(), Y);
}

// 114 is a zone boundary: it belongs to the eastern zone, 6 deg zone 20 (central meridian 117)
// and 3 deg zone 38, whose central meridian is 114 itself. The exact projection on the
// Krassovsky ellipsoid, which the 1954 series follows to under 1 mm:
//   echo "31 114" | TransverseMercatorProj -k 1 -l 117 -e 6378245 1/298.3 -p 6
//   -> -286579.526700 3434901.621844
//   echo "31 114" | TransverseMercatorProj -k 1 -l 114 -e 6378245 1/298.3 -p 6
//   -> 0.000000 3431035.275314
void TestFrmProjection::boundaryLongitude() {
    // The expected Y is built from the exact easting. Zone 20 gives 20 × 10^6 + 500000 −
    // 286579.5267 = 20213420.4733. On zone 38's own meridian the easting is 0, which gives
    // 38500000.
    struct Case {
        const char *option;
        double x;
        double Y;
        const char *prefix;
    };
    const Case cases[] = {{"opt6du", 3434901.621844, 20213420.473300, "20"},
                          {"opt3du", 3431035.275314, 38500000.0, "38"}};
    for (const Case &c : cases) {
        frmProjection w;
        w.show();
        Choose(w, c.option);
        TypeKeys(w, "txtB", "31");
        TypeKeys(w, "txtL", "114");
        ClickButton(w, "cmdCalc");
        const QString Y = Box(w, "txtY")->text();
        // The prefix shows which zone the boundary longitude was put in. The two tolerance checks
        // then hold x and Y to 1 mm.
        QVERIFY2(Y.startsWith(QLatin1String(c.prefix)), qPrintable(Y));
        QVERIFY(qAbs(Box(w, "txtX")->text().toDouble() - c.x) < 0.001);
        QVERIFY(qAbs(Y.toDouble() - c.Y) < 0.001);
    }
}

// Starts from the default forward result, so the change has a zone 19 point to convert.
void TestFrmProjection::sixToThreeAndBack() {
    frmProjection w;
    w.show();
    ClickButton(w, "cmdCalc");
    QCOMPARE(Box(w, "txtY")->text(), QStringLiteral("19575412.8724"));
    // 111.79 lies in 3 deg zone 37, central meridian 111 as in 6 deg zone 19: only the prefix
    // changes.
    ClickButton(w, "cmdChange");
    QCOMPARE(platform::TakeMessages(), QStringList());
    QCOMPARE(Box(w, "txtX")->text(), QStringLiteral("3439978.9705"));
    QCOMPARE(Box(w, "txtY")->text(), QStringLiteral("37575412.8724"));
    QCOMPARE(Box(w, "txtB")->text(), QStringLiteral("31.04416832"));
    // The window now works in 3 deg zones, while the buttons and the caption stay as set.
    QVERIFY(Option(w, "opt6du")->isChecked());
    QCOMPARE(Button(w, "cmdChange")->text(), QStringLiteral(" 6°->3°"));
    // A second click returns to 6 deg zones, so the button toggles a width kept inside the window,
    // apart from the radio buttons.
    ClickButton(w, "cmdChange");
    QCOMPARE(Box(w, "txtX")->text(), QStringLiteral("3439978.9705"));
    QCOMPARE(Box(w, "txtY")->text(), QStringLiteral("19575412.8724"));
    QVERIFY(Option(w, "opt6du")->isChecked());
    QCOMPARE(Button(w, "cmdChange")->text(), QStringLiteral(" 6°->3°"));

    // A forward computation after a change works in the width the change left.
    ClickButton(w, "cmdChange");
    ClickButton(w, "cmdCalc");
    QCOMPARE(Box(w, "txtY")->text(), QStringLiteral("37575412.8724"));
}

void TestFrmProjection::neighbourZone() {
    frmProjection w;
    w.show();
    ClickButton(w, "cmdCalc");
    // Here the neighbour of a zone 19 point is zone 20, central meridian 117. Y 20002522.7441 is
    // an easting of 2522.7441 − 500000 = −497477.2559 m. X changes as well, since the same point
    // is projected about another meridian.
    ClickButton(w, "cmdNear");
    QCOMPARE(platform::TakeMessages(), QStringList());
    QCOMPARE(Box(w, "txtX")->text(), QStringLiteral("3451405.7333"));
    QCOMPARE(Box(w, "txtY")->text(), QStringLiteral("20002522.7441"));
    QVERIFY(Option(w, "opt6du")->isChecked());
    QCOMPARE(Box(w, "txtB")->text(), QStringLiteral("31.04416832"));
}

void TestFrmProjection::customEllipsoidTypedByUser() {
    frmProjection w;
    w.show();
    // Index 3 is the custom item, whose boxes take typing.
    Combo(w)->setCurrentIndex(3);
    TypeKeys(w, "txta", "6378137");
    TypeKeys(w, "txtalfa", "298.257222101");
    // 3 deg zone 39 has central meridian 3 × 39 = 117, the -l in the command below.
    Choose(w, "opt3du");
    TypeKeys(w, "txtB", "39.54");
    TypeKeys(w, "txtL", "116.2328");
    ClickButton(w, "cmdCalc");
    QCOMPARE(platform::TakeMessages(), QStringList());
    // echo "39d54'00\" 116d23'28\"" |
    //   TransverseMercatorProj -k 1 -l 117 -e 6378137 1/298.257222101 -p 6
    // -> -52071.314462 4418603.145524
    QCOMPARE(Box(w, "txtX")->text(), QStringLiteral("4418603.1455"));
    // 500000 − 52071.314462 = 447928.685538, which gets the zone 39 prefix and is rounded to four
    // decimals.
    QCOMPARE(Box(w, "txtY")->text(), QStringLiteral("39447928.6855"));
    Choose(w, "optCon");
    ClickButton(w, "cmdCalc");
    // The inverse shows B and L with eight decimals, so the round trip returns 39°54′00″ and
    // 116°23′28″ padded with zeros.
    QCOMPARE(Box(w, "txtB")->text(), QStringLiteral("39.54000000"));
    QCOMPARE(Box(w, "txtL")->text(), QStringLiteral("116.23280000"));
}

void TestFrmProjection::badCustomEllipsoidGivesMessage() {
    // Each pair must be refused: an empty a, an a of 1 with...
    const char *bad[][2] = {{"", "298.257"},
                            {"6378137", "1"},
                            {"-6378137", "298.257"},
                            {"abc", "298.257"},
                            {"6378137", "0"}};
    for (const auto &params : bad) {
        frmProjection w;
        w.show();
        Combo(w)->setCurrentIndex(3);
        TypeKeys(w, "txta", QString::fromLatin1(params[0]));
        TypeKeys(w, "txtalfa", QString::fromLatin1(params[1]));
        const QString before = Texts(w);
        // All three commands refuse the pair the same way: one message containing 椭球, and no box
        // written.
        for (const char *command : {"cmdCalc", "cmdChange", "cmdNear"}) {
            ClickButton(w, command);
            const QStringList messages = platform::TakeMessages();
            QCOMPARE(messages.size(), 1);
            QVERIFY(messages.front().contains(QStringLiteral("椭球")));
            QCOMPARE(Texts(w), before);
        }
        // A refused command leaves the width option where it was.
        QVERIFY(Option(w, "opt6du")->isChecked());
    }
}

void TestFrmProjection::degenerateInputGivesMessageAndKeepsBoxes() {
    // Only the three named ellipsoids are used here, since the custom item needs typed parameters.
    for (int ellipsoid : {0, 1, 2}) {
        frmProjection w;
        w.show();
        Combo(w)->setCurrentIndex(ellipsoid);
        // A latitude at the pole, where the inverse divides by cos B = 0.
        TypeKeys(w, "txtB", "90");
        const QString before = Texts(w);
        ClickButton(w, "cmdCalc");
        QCOMPARE(platform::TakeMessages().size(), 1);
        QCOMPARE(Texts(w), before);

        TypeKeys(w, "txtB", "31");
        // A longitude beyond the double range. As with the pole, one message comes and the
        // snapshot stays as it was.
        TypeKeys(w, "txtL", "1e400");
        const QString before2 = Texts(w);
        ClickButton(w, "cmdCalc");
        QCOMPARE(platform::TakeMessages().size(), 1);
        QCOMPARE(Texts(w), before2);

        // A number beyond the double range; for the series also an x beyond the quarter
        // meridian, which they would carry past the pole.
        Choose(w, "optCon");
        TypeKeys(w, "txtX", ellipsoid == 2 ? "1e400" : "10500000");
        TypeKeys(w, "txtY", "19500000");
        const QString before3 = Texts(w);
        // In inverse mode all three buttons refuse the same input, each with exactly one message.
        for (const char *command : {"cmdCalc", "cmdChange", "cmdNear"}) {
            ClickButton(w, command);
            QCOMPARE(platform::TakeMessages().size(), 1);
            QCOMPARE(Texts(w), before3);
        }
        // A failed change leaves the zone width as it was: the next forward computation is
        // still in 6 deg zones.
        Choose(w, "optTran");
        TypeKeys(w, "txtB", "31.04416832");
        TypeKeys(w, "txtL", "111.47248974");
        ClickButton(w, "cmdCalc");
        QCOMPARE(platform::TakeMessages(), QStringList());
        // "195" is the zone 19 prefix followed by the first digit of an easting above 500000, so a
        // 3 deg result starting with 37 would fail here.
        QVERIFY2(Box(w, "txtY")->text().startsWith(QLatin1String("195")),
                 qPrintable(Box(w, "txtY")->text()));
    }
}

// QTEST_MAIN supplies main(), and the moc include supplies the Q_OBJECT code for this class.
QTEST_MAIN(TestFrmProjection)
#include "tst_frmProjection.moc"
