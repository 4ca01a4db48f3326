// jhf: intersection and resection on box texts, checked against worked examples, against
// points placed by construction, and against the inputs that have no point.
#include "tools/jhf_calc.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using jhf_calc::AngleBoxes;
using jhf_calc::Fault;
using jhf_calc::Outcome;
using jhf_calc::PointBoxes;
using jhf_calc::Result;

// Forward intersection with the window's defaults, but for the boxes a case replaces.
struct ForwardCase {
    const char *name;
    PointBoxes A{"37477.54", "16307.24"};
    PointBoxes B{"37327.20", "16078.90"};
    AngleBoxes a{"40", "41", "57"};
    AngleBoxes b{"75", "19", "02"};
    std::optional<Fault> fault = std::nullopt; // none: a point
    const char *Xp = "";
    const char *Yp = "";
};

struct DistanceCase {
    const char *name;
    PointBoxes A{"64374.87", "66564.14"};
    PointBoxes B{"65144.96", "66083.07"};
    const char *a = "565.658";
    const char *b = "487.299";
    std::optional<Fault> fault = std::nullopt; // none: a point
    const char *Xp = "";
    const char *Yp = "";
};

struct ResectionCase {
    const char *name;
    PointBoxes A{"1432.566", "4488.266"};
    PointBoxes B{"1946.723", "4463.519"};
    PointBoxes C{"1923.556", "3925.008"};
    AngleBoxes a{"79", "25", "24"};
    AngleBoxes b{"216", "52", "04"};
    AngleBoxes c{"63", "42", "32"};
    std::optional<Fault> fault = std::nullopt; // none: a point
    const char *Xp = "";
    const char *Yp = "";
};

// The point, or a test failure and empty texts when there is none.
Result PointOf(const Outcome<Result> &outcome) {
    if (const Fault *fault = core::FaultOf(outcome)) {
        ADD_FAILURE() << "no point, fault " << static_cast<int>(*fault);
        return {};
    }
    return *core::ResultOf(outcome);
}

// The fault, or a test failure when there is a point.
Fault FaultOf(const Outcome<Result> &outcome) {
    if (const Fault *fault = core::FaultOf(outcome))
        return *fault;
    ADD_FAILURE() << "a point: " << core::ResultOf(outcome)->Xp;
    return {};
}

void ExpectOutcome(const Outcome<Result> &outcome, std::optional<Fault> fault, const char *Xp,
                   const char *Yp) {
    if (fault) {
        EXPECT_EQ(FaultOf(outcome), *fault);
        return;
    }
    const Result r = PointOf(outcome);
    EXPECT_EQ(r.Xp, Xp);
    EXPECT_EQ(r.Yp, Yp);
}

TEST(JhfForward, Cases) {
    const ForwardCase cases[] = {
        {.name = "defaults", .Xp = "37194.574", .Yp = "16226.423"},
        // A to B runs east, so P lies north of it; 45° at both ends puts it over the middle.
        {.name = "45-45 over an east-going base",
         .A = {"0", "0"},
         .B = {"0", "100"},
         .a = {"45", "0", "0"},
         .b = {"45", "0", "0"},
         .Xp = "50.000",
         .Yp = "50.000"},
        // Same base walked west: P flips to the south.
        {.name = "45-45 over a west-going base",
         .A = {"0", "100"},
         .B = {"0", "0"},
         .a = {"45", "0", "0"},
         .b = {"45", "0", "0"},
         .Xp = "-50.000",
         .Yp = "50.000"},
        {.name = "zero angle", .a = {"0", "0", "0"}, .fault = Fault::RaysDoNotMeet},
        {.name = "empty angle boxes", .a = {"", "", ""}, .fault = Fault::RaysDoNotMeet},
        {.name = "straight angle at B", .b = {"180", "0", "0"}, .fault = Fault::RaysDoNotMeet},
        {.name = "straight angle from minutes",
         .a = {"179", "59", "60"},
         .fault = Fault::RaysDoNotMeet},
        {.name = "full turn", .a = {"360", "0", "0"}, .fault = Fault::RaysDoNotMeet},
        {.name = "parallel rays",
         .a = {"100", "20", "30"},
         .b = {"79", "39", "30"},
         .fault = Fault::RaysDoNotMeet},
        {.name = "degree box too large", .a = {"32768", "0", "0"}, .fault = Fault::AngleOutOfRange},
        {.name = "second box rounds out of range",
         .b = {"75", "19", "-32768.6"},
         .fault = Fault::AngleOutOfRange},
        {.name = "coordinate overflows", .A = {"1e999", "0"}, .fault = Fault::NotFinite},
    };
    for (const ForwardCase &c : cases) {
        SCOPED_TRACE(c.name);
        ExpectOutcome(jhf_calc::Forward(c.A, c.B, c.a, c.b), c.fault, c.Xp, c.Yp);
    }
}

// Boxes are whole numbers, halves to even; minutes and seconds may run past 59.
TEST(JhfForward, AngleBoxesAreRoundedToWholeNumbers) {
    const PointBoxes A{"37477.54", "16307.24"};
    const PointBoxes B{"37327.20", "16078.90"};
    const AngleBoxes b{"75", "19", "02"};
    auto at = [&](AngleBoxes a) { return PointOf(jhf_calc::Forward(A, B, a, b)); };
    const Result two = at({"40", "41", "2"});
    const Result three = at({"40", "41", "3"});
    const Result four = at({"40", "41", "4"});
    ASSERT_FALSE(two.Xp.empty());
    // One second moves P by millimetres here, so the rounding shows in the texts.
    ASSERT_NE(two.Xp, three.Xp);
    ASSERT_NE(three.Xp, four.Xp);
    EXPECT_EQ(at({"40", "41", "02.4"}).Xp, two.Xp);
    EXPECT_EQ(at({"40", "41", "02.5"}).Xp, two.Xp);
    EXPECT_EQ(at({"40", "41", "02.6"}).Xp, three.Xp);
    EXPECT_EQ(at({"40", "41", "03.5"}).Xp, four.Xp);
    EXPECT_EQ(at({"40.4", "40.5", "62"}).Xp, two.Xp);
    EXPECT_EQ(at({"40", "41", "62"}).Xp, at({"40", "42", "2"}).Xp);
}

TEST(JhfDistance, Cases) {
    const DistanceCase cases[] = {
        {.name = "defaults", .Xp = "64657.740", .Yp = "66074.290"},
        // 3-4-5 triangle over an east-going base: P is north of it.
        {.name = "3-4-5",
         .A = {"0", "0"},
         .B = {"0", "5"},
         .a = "3",
         .b = "4",
         .Xp = "2.400",
         .Yp = "1.800"},
        // a + b = |AB|: the triangle is flat and P lies on the base.
        {.name = "flat triangle",
         .A = {"0", "0"},
         .B = {"0", "5"},
         .a = "2",
         .b = "3",
         .Xp = "0.000",
         .Yp = "2.000"},
        // Base along the X axis; DirectAB's vertical branch is not taken.
        {.name = "north-going base",
         .A = {"0", "0"},
         .B = {"5", "0"},
         .a = "4",
         .b = "3",
         .Xp = "3.200",
         .Yp = "-2.400"},
        {.name = "same A and B", .B = {"64374.87", "66564.14"}, .fault = Fault::CoincidentAB},
        {.name = "all empty",
         .A = {"", ""},
         .B = {"", ""},
         .a = "",
         .b = "",
         .fault = Fault::CoincidentAB},
        {.name = "zero side a", .a = "0", .fault = Fault::ZeroDistance},
        {.name = "sides too short", .a = "100", .b = "100", .fault = Fault::NoTriangle},
        {.name = "side b too long", .b = "5000", .fault = Fault::NoTriangle},
        {.name = "side a too long", .a = "5000", .fault = Fault::NoTriangle},
        {.name = "sides overflow", .a = "1e200", .b = "1e200", .fault = Fault::NotFinite},
    };
    for (const DistanceCase &c : cases) {
        SCOPED_TRACE(c.name);
        ExpectOutcome(jhf_calc::DistanceIntersection(c.A, c.B, {.a = c.a, .b = c.b}), c.fault, c.Xp,
                      c.Yp);
    }
}

TEST(JhfResection, Cases) {
    const ResectionCase cases[] = {
        {.name = "defaults", .Xp = "1644.544", .Yp = "4064.474"},
        // P placed at the origin with the known points at azimuths 0°, 270° and 135°.
        {.name = "P inside the triangle",
         .A = {"100", "0"},
         .B = {"0", "-200"},
         .C = {"-35.3553390593", "35.3553390593"},
         .a = {"135", "0", "0"},
         .b = {"135", "0", "0"},
         .c = {"90", "0", "0"},
         .Xp = "0.000",
         .Yp = "0.000"},
        // P at (5000, 3000) outside the triangle, the known points at azimuths 100°, 50° and
        // 10°; the angle from C round to A is the reflex one.
        {.name = "P outside the triangle",
         .A = {"4930.540728933", "3393.923101205"},
         .B = {"5160.696902422", "3191.511110780"},
         .C = {"5295.442325904", "3052.094453300"},
         .a = {"40", "0", "0"},
         .b = {"270", "0", "0"},
         .c = {"50", "0", "0"},
         .Xp = "5000.000",
         .Yp = "3000.000"},
        {.name = "collinear known points",
         .A = {"0", "0"},
         .B = {"10", "10"},
         .C = {"20", "20"},
         .fault = Fault::KnownPointsInLine},
        {.name = "collinear, cosine rounding past one",
         .A = {"0.1", "0.1"},
         .B = {"0.2", "0.2"},
         .C = {"0.3", "0.3"},
         .fault = Fault::KnownPointsInLine},
        {.name = "coincident known points",
         .C = {"1946.723", "4463.519"},
         .fault = Fault::KnownPointsInLine},
        {.name = "all empty",
         .A = {"", ""},
         .B = {"", ""},
         .C = {"", ""},
         .a = {"", "", ""},
         .b = {"", "", ""},
         .c = {"", "", ""},
         .fault = Fault::AngleOnKnownLine},
        {.name = "straight angle", .b = {"180", "0", "0"}, .fault = Fault::AngleOnKnownLine},
        {.name = "zero angle", .c = {"0", "0", "0"}, .fault = Fault::AngleOnKnownLine},
        // Right angle at A and 90° observed between B and C: P on the circle through A, B, C.
        {.name = "danger circle",
         .A = {"0", "0"},
         .B = {"0", "10"},
         .C = {"10", "0"},
         .a = {"90", "0", "0"},
         .b = {"135", "0", "0"},
         .c = {"135", "0", "0"},
         .fault = Fault::DangerCircle},
        {.name = "minute box too large",
         .c = {"63", "99999", "32"},
         .fault = Fault::AngleOutOfRange},
        {.name = "coordinates overflow",
         .A = {"1e200", "0"},
         .B = {"-1e200", "0"},
         .fault = Fault::NotFinite},
    };
    for (const ResectionCase &c : cases) {
        SCOPED_TRACE(c.name);
        ExpectOutcome(jhf_calc::Resection(c.A, c.B, c.C, c.a, c.b, c.c), c.fault, c.Xp, c.Yp);
    }
}

// The circle is judged to the resolution of the angle boxes: an observation a whole second
// away from it is a measurement (however weak) and is computed.
TEST(JhfResection, DangerCircleIsHalfASecondWide) {
    const PointBoxes A{"0", "0"};
    const PointBoxes B{"0", "10"};
    const PointBoxes C{"10", "0"};
    const AngleBoxes b{"135", "0", "0"};
    const AngleBoxes c{"135", "0", "0"};
    EXPECT_EQ(FaultOf(jhf_calc::Resection(A, B, C, {"89", "59", "60"}, b, c)), Fault::DangerCircle);
    EXPECT_EQ(FaultOf(jhf_calc::Resection(A, B, C, {"270", "0", "0"}, b, c)), Fault::DangerCircle);
    for (const char *seconds : {"1", "-1"}) {
        SCOPED_TRACE(seconds);
        const Result r = PointOf(jhf_calc::Resection(A, B, C, {"90", "0", seconds}, b, c));
        EXPECT_FALSE(r.Xp.empty());
    }
}

// Every fault tells the surveyor which input to look at; a missing case would show nothing.
TEST(JhfMessages, EachFaultHasItsText) {
    const struct {
        Fault fault;
        const char *text;
    } cases[] = {
        {Fault::AngleOutOfRange, "度、分、秒须在 -32768 至 32767 之间，请检查输入"},
        {Fault::RaysDoNotMeet,
         "角a、角b 或两角之和为 0° 或 180°，两方向线不能相交，无法交会，请检查输入"},
        {Fault::CoincidentAB, "A、B 两点重合，无法交会，请检查输入"},
        {Fault::ZeroDistance, "边长a 不能为 0，请检查输入"},
        {Fault::NoTriangle, "边长a、边长b 与 AB 边长构不成三角形，无法交会，请检查输入"},
        {Fault::KnownPointsInLine, "已知点 A、B、C 有重合或在同一直线上，无法后方交会，请检查输入"},
        {Fault::AngleOnKnownLine, "角a、角b、角c 不能为 0° 或 180°，请检查输入"},
        {Fault::DangerCircle,
         "待定点位于 A、B、C 三点的外接圆（危险圆）上，无法后方交会，请另选已知点"},
        {Fault::NotFinite, "数据超出可计算的范围，无法计算，请检查输入"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(jhf_calc::MessageOf(c.fault), c.text) << static_cast<int>(c.fault);
}

} // namespace
