// angles_test: packed angles, degree trigonometry and directions from coordinates.
// Exact expected doubles pin the order of operations, which shows only in the last digit;
// they were worked out independently with the same operations in IEEE double (the
// arctangents, sines and cosines are glibc's). Where a case is marked "order", a different
// grouping of the same formula gives a different double.
#include "core/angles.h"
#include "core/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kPiJhf = 3.141592653589;
constexpr double kPiLater = 3.14159265358932;
constexpr double kPiProjection = 3.14159265358979;

// ---------------------------------------------------------------- SplitDms

struct SplitCase {
    double packed;
    double D, M, S;
};

const SplitCase kSplitCases[] = {
    {30.15, 30, 15, 0},
    {30.153, 30, 15, 30},
    {30.1530, 30, 15, 30}, // binary 30.152999999999998693...; digits, not arithmetic
    {30.15305, 30, 15, 30.5},
    {0.5, 0, 50, 0},
    {3.1210, 3, 12, 10},
    {30.75, 30, 75, 0}, // minutes are not range-checked
    {30, 30, 0, 0},
    {0, 0, 0, 0},
    {123.4512345, 123, 45, 12.345},
    {359.596, 359, 59, 60},
    {0.0000001, 0, 0, 0.001},
    {-30.153, 30, 15, 30}, // the sign is the caller's business
    {1e20, 1e20, 0, 0},
    {kInf, kInf, 0, 0},
};

TEST(SplitDms, SplitsTheDecimalDigits) {
    for (const auto &c : kSplitCases) {
        SCOPED_TRACE(testing::Message() << "packed " << core::NumberText(c.packed));
        const core::Dms r = core::SplitDms(c.packed);
        EXPECT_EQ(r.D, c.D);
        EXPECT_EQ(r.M, c.M);
        EXPECT_EQ(r.S, c.S);
    }
}

// ---------------------------------------------------------------- DEG, DmsToDegTrunc

struct AngleCase {
    double in;
    double out;
};

const AngleCase kDegCases[] = {
    {30.15, 30.25},
    {30.1530, 30.258333333333333},
    {-3.1210, -3.202777777777778},
    {0, 0},
    {30.15305, 30.258472222222224},
    {30.75, 31.25},
    {359.5959, 359.99972222222226}, // order
    {192.9175, 193.53750000000002}, // order
    {182.6769, 183.13583333333335}, // order
    {-359.5959, -359.99972222222226},
};

TEST(DEG, PackedToDecimalDegrees) {
    for (const auto &c : kDegCases) {
        SCOPED_TRACE(testing::Message() << "packed " << core::NumberText(c.in));
        EXPECT_EQ(core::DEG(c.in), c.out);
    }
    EXPECT_TRUE(std::isnan(core::DEG(kNaN)));
    EXPECT_EQ(core::DEG(kInf), kInf);
}

TEST(DmsToDegTrunc, DropsFractionsOfASecond) {
    EXPECT_EQ(core::DmsToDegTrunc(30.15305), core::DEG(30.1530));
    EXPECT_EQ(core::DmsToDegTrunc(30.15309), core::DEG(30.1530)); // floor, not rounding
    EXPECT_EQ(core::DmsToDegTrunc(30.1530), 30.258333333333333);
    EXPECT_EQ(core::DmsToDegTrunc(359.5959), 359.99972222222226); // order as DEG
    EXPECT_EQ(core::DmsToDegTrunc(0), 0);
    EXPECT_EQ(core::DmsToDegTrunc(-30.15305), -core::DEG(30.1530));
}

// ---------------------------------------------------------------- DMS, RadToPacked

struct PackCase {
    double in;
    double out;
    const char *text; // as a report line shows it
};

const PackCase kDmsCases[] = {
    {30.5, 30.3, "30.3"},
    {-30.5, -30.3, "-30.3"},
    {30.2583333333333, 30.153, "30.153"},
    {45.9999999, 46, "46"},
    {30 + 59.0 / 60 + 59.5 / 3600, 31, "31"}, // 30 59 59.5 carries twice
    {30 + 59.0 / 60 + 59.4 / 3600, 30.5959, "30.5959"},
    {359.99999, 360, "360"},    // not wrapped
    {44.99999999412, 45, "45"}, // AzimuthDeg's 45 deg line
    {0, 0, "0"},
    {88.0169444444, 88.01010000000001, "88.0101"},      // order
    {37.87629144773216, 37.523500000000006, "37.5235"}, // order
    {99.9014954504561, 99.54050000000001, "99.5405"},   // order
};

TEST(DMS, DecimalDegreesToPackedWholeSeconds) {
    for (const auto &c : kDmsCases) {
        SCOPED_TRACE(testing::Message() << "degrees " << core::NumberText(c.in));
        EXPECT_EQ(core::DMS(c.in), c.out);
        EXPECT_EQ(core::NumberText(core::DMS(c.in)), c.text);
    }
    EXPECT_EQ(core::FormatMask(core::DMS(44.99999999412), "######0.###0"), "45.0000");
    EXPECT_TRUE(std::isnan(core::DMS(kNaN)));
}

const PackCase kRadCases[] = {
    {0, 0, "0"},
    {0.5, 28.385199999999998, "28.3852"},
    {1, 57.1745, "57.1745"},
    {1.2345, 70.4354, "70.4354"},
    {3.141592654 / 2, 90, "90"},
    {3.141592654, 180, "180"},
    {0.7853981633974483, 45, "45"}, // true pi / 4 is 44.99999999 deg with this pi
    {(30 + 15.0 / 60 + 30.0 / 3600) * 3.141592654 / 180, 30.153, "30.153"},
    {(30 + 59.0 / 60 + 59.5 / 3600) * 3.141592654 / 180, 31, "31"},
    {-0.5, -28.385199999999998, "-28.3852"}, // negative: the magnitude's result
};

TEST(RadToPacked, RadiansToPackedWholeSeconds) {
    for (const auto &c : kRadCases) {
        SCOPED_TRACE(testing::Message() << "radians " << core::NumberText(c.in));
        EXPECT_EQ(core::RadToPacked(c.in), c.out);
        EXPECT_EQ(core::NumberText(core::RadToPacked(c.in)), c.text);
    }
}

// ---------------------------------------------------------------- DoToHu, HuToDo

TEST(DoToHu, PackedToSinglePrecisionRadians) {
    // The float bit patterns of (((D + M / 60) + RoundInt(S) / 3600) * pi) / 180.
    EXPECT_EQ(core::DoToHu(30.1530, kPiProjection), 0x1.0e641cp-1f);
    EXPECT_EQ(core::DoToHu(-30.1530, kPiProjection), -0x1.0e641cp-1f);
    EXPECT_EQ(core::DoToHu(45, kPiProjection), 0x1.921fb6p-1f);
    EXPECT_EQ(core::DoToHu(0, kPiProjection), 0.0f);
    // Seconds are rounded half to even: 30.5" uses 30", 31.5" uses 32".
    EXPECT_EQ(core::DoToHu(30.00305, kPiProjection), 0x1.0c2834p-1f);
    EXPECT_EQ(core::DoToHu(30.00305, kPiProjection), core::DoToHu(30.0030, kPiProjection));
    EXPECT_EQ(core::DoToHu(30.00315, kPiProjection), 0x1.0c297ap-1f);
    EXPECT_EQ(core::DoToHu(30.00315, kPiProjection), core::DoToHu(30.0032, kPiProjection));
    EXPECT_TRUE(std::isnan(core::DoToHu(kNaN, kPiProjection)));
}

TEST(HuToDo, RadiansToSinglePrecisionPacked) {
    EXPECT_EQ(core::HuToDo(0.5, kPiProjection), 28.3852f);
    EXPECT_EQ(core::HuToDo(1.0, kPiProjection), 57.1745f);
    EXPECT_EQ(core::HuToDo(0, kPiProjection), 0.0f);
    // 30 59 59.6 rounds to 31 00 00; 0 59 59.6 to 1 00 00.
    EXPECT_EQ(core::HuToDo((30 + 59.0 / 60 + 59.6 / 3600) * kPiProjection / 180, kPiProjection),
              31.0f);
    EXPECT_EQ(core::HuToDo((59.0 / 60 + 59.6 / 3600) * kPiProjection / 180, kPiProjection), 1.0f);
    EXPECT_TRUE(std::isnan(core::HuToDo(kNaN, kPiProjection)));
}

// Regression: adding 0.5 and truncating rounds a negative seconds count towards zero, so a
// negative angle (a meridian convergence west of the central meridian) came out a second off:
// -30 15 30 as -30.1529, -0.5 rad as -28.3851.
TEST(HuToDo, NegativeAnglesRoundLikePositiveOnes) {
    const double r = (30 + 15.0 / 60 + 30.0 / 3600) * kPiProjection / 180;
    EXPECT_EQ(core::HuToDo(r, kPiProjection), 30.153f);
    EXPECT_EQ(core::HuToDo(-r, kPiProjection), -30.153f);
    EXPECT_EQ(core::HuToDo(-0.5, kPiProjection), -28.3852f);
}

TEST(HuToDo, RoundTripsDoToHu) {
    for (const double packed : {30.1530, -30.1530, 114.2959, 45.0, 0.0030, 0.5959, 179.5959}) {
        SCOPED_TRACE(core::NumberText(packed));
        EXPECT_EQ(core::HuToDo(core::DoToHu(packed, kPiProjection), kPiProjection),
                  static_cast<float>(packed));
    }
}

// ---------------------------------------------------------------- degree trigonometry

struct TrigCase {
    double deg;
    double sin, cos, tan;
};

// With pi = 3.141592654 the results differ from the true ones around the tenth decimal.
const TrigCase kTrigCases[] = {
    {30, 0.5000000000592083, 0.8660254037502547, 0.5773502692807828},
    {-30, -0.5000000000592083, 0.8660254037502547, -0.5773502692807828},
    {45, 0.7071067812590626, 0.7071067811140325, 1.0000000002051035},
    {90, 1.0, -2.0510342851533115e-10, -4875588902.821542},
    {123.456, 0.834309433159701, -0.551296444520313, -1.5133589948791335},
    {271.5, -0.9996573249593609, 0.026176948926389273, -38.188458394079504}, // order (cos, tan)
};

TEST(DegreeTrigonometry, UsesTheDegreeHelpersPi) {
    for (const auto &c : kTrigCases) {
        SCOPED_TRACE(testing::Message() << "degrees " << c.deg);
        EXPECT_EQ(core::SinDeg(c.deg), c.sin);
        EXPECT_EQ(core::CosDeg(c.deg), c.cos);
        EXPECT_EQ(core::TanDeg(c.deg), c.tan);
    }
}

TEST(ArcSin, ArctangentForm) {
    EXPECT_EQ(core::ArcSin(0.5), 0.5235987755982989);
    EXPECT_EQ(core::ArcSin(-0.5), -0.5235987755982989);
    EXPECT_EQ(core::ArcSin(0), 0);
    EXPECT_EQ(core::ArcSin(0.7071067811865476), 0.7853981633974484);
    EXPECT_TRUE(std::isnan(core::ArcSin(1.5)));
}

TEST(ArcCos, EndsUseTheLiteralPi) {
    EXPECT_EQ(core::ArcCos(0), 1.5707963267945);
    EXPECT_EQ(core::ArcCos(-1), 3.141592653589);
    EXPECT_EQ(core::ArcCos(1), 0);
    EXPECT_EQ(core::ArcCos(0.5), 1.0471975511965976);
    EXPECT_EQ(core::ArcCos(-0.5), 2.0943951023924026);
    EXPECT_EQ(core::ArcCos(0.8660254037844386), 0.5235987755982991);
    EXPECT_TRUE(std::isnan(core::ArcCos(1.0000000000000002)));
    EXPECT_TRUE(std::isnan(core::ArcCos(-1.5)));
    EXPECT_TRUE(std::isnan(core::ArcCos(kNaN)));
}

// ---------------------------------------------------------------- directions

struct AzimuthCase {
    double dX, dY;
    double degrees;
};

const AzimuthCase kAzimuthCases[] = {
    {0, 0, 0},
    {0, -5, 270},
    {0, 5, 90},
    {-1, 0, 180},
    {1, 0, 0},
    {1, -1, 315.0000000058758},
    {100, 100, 44.999999994124224},
    {3, 4, 53.130102347218624},  // order
    {-3, 4, 126.86989765278138}, // order
    {-3, -4, 233.1301023472186}, // order
    {3, -4, 306.8698976527814},
    {1234.567, -89.012, 355.8761232682046},
};

TEST(AzimuthDeg, ClockwiseFromNorthWithItsPi) {
    for (const auto &c : kAzimuthCases) {
        SCOPED_TRACE(testing::Message() << "dX " << c.dX << " dY " << c.dY);
        EXPECT_EQ(core::AzimuthDeg(c.dX, c.dY), c.degrees);
    }
    // A hair west of north rounds to the full circle rather than to 359.99999...
    EXPECT_EQ(core::AzimuthDeg(1, -1e-20), 360);
    // The literal pi shows in the ninth decimal, as the windows print it.
    EXPECT_EQ(core::FormatMask(core::AzimuthDeg(100, 100), "0.000000000"), "44.999999994");
    EXPECT_EQ(core::FormatMask(core::AzimuthDeg(1, -1), "0.000000000"), "315.000000006");
}

struct DirectionCase {
    double X1, Y1, X2, Y2;
    double result;
};

const DirectionCase kCastCases[] = {
    {0, 0, 0, 5, 90},
    {0, 0, 0, -5, -90},
    {0, 0, 0, 0, 0},
    {0, 0, 1, 1, 45.00000076761725},
    {0, 0, 1, -1, -45.00000076761725}, // not brought into [0, 360)
    {0, 0, -1, -1, 225.00000076761725},
    {0, 0, -1, 1, 134.99999923238275},
    {0, 0, -1, 0, 180},
    {10, 10, 12, 13, 56.30993343456412},
};

TEST(CA_ST, DegreesNotNormalised) {
    for (const auto &c : kCastCases) {
        SCOPED_TRACE(testing::Message() << c.X1 << ' ' << c.Y1 << ' ' << c.X2 << ' ' << c.Y2);
        EXPECT_EQ(core::CA_ST(c.X1, c.Y1, c.X2, c.Y2), c.result);
    }
}

struct DirectABCase {
    double X1, Y1, X2, Y2;
    double jhf;   // pi 3.141592653589
    double later; // pi 3.14159265358932
};

const DirectABCase kDirectABCases[] = {
    {0, 0, 0, 0, 4.7123889803834995, 4.71238898038398}, // identical points: 3 pi / 2
    {0, 0, 0, 5, 1.5707963267945, 1.57079632679466},
    {0, 0, 0, -5, 4.7123889803834995, 4.71238898038398},
    {0, 0, 5e-7, 5, 1.5707963267945, 1.57079632679466}, // |dX| < 1e-6 counts as 0
    {100, 200, 100.0000005, 150, 4.7123889803834995, 4.71238898038398},
    {0, 0, 1, 1, 0.7853981633974483, 0.7853981633974483},
    {0, 0, -1, 1, 2.3561944901915517, 2.356194490191872},
    {0, 0, -1, -1, 3.9269908169864483, 3.9269908169867684},
    {0, 0, 1, -1, 5.497787143780552, 5.497787143781192},
    {0, 0, 1, 0, 0, 0},
    {0, 0, -1, 0, 3.141592653589, 3.14159265358932},
};

TEST(DirectAB, RadiansWithTheCallersPi) {
    for (const auto &c : kDirectABCases) {
        SCOPED_TRACE(testing::Message() << c.X1 << ' ' << c.Y1 << ' ' << c.X2 << ' ' << c.Y2);
        EXPECT_EQ(core::DirectAB(c.X1, c.Y1, c.X2, c.Y2, kPiJhf), c.jhf);
        EXPECT_EQ(core::DirectAB(c.X1, c.Y1, c.X2, c.Y2, kPiLater), c.later);
    }
}

TEST(GetInnerAngle, CosineRuleThroughArcCos) {
    // A right angle at A: its cosine is exactly 0, so ArcCos gives the literal pi / 2.
    const core::InnerAngles right = core::GetInnerAngle(0, 0, 0, 3, 4, 0);
    EXPECT_EQ(right.A, 1.5707963267945);
    EXPECT_EQ(right.B, 0.9272952180016123);
    EXPECT_EQ(right.C, 0.6435011087932844);

    const core::InnerAngles equal = core::GetInnerAngle(0, 0, 10, 0, 5, 8.660254037844386);
    EXPECT_EQ(equal.A, 1.0471975511965976);
    EXPECT_EQ(equal.B, 1.0471975511965976);
    EXPECT_EQ(equal.C, 1.0471975511965976);

    const core::InnerAngles site =
        core::GetInnerAngle(1000.123, 2000.456, 1050.789, 2100.321, 980.5, 2075.25);
    EXPECT_EQ(site.A, 0.7260841901011234);
    EXPECT_EQ(site.B, 0.7586726502781705);
    EXPECT_EQ(site.C, 1.6568358132097065);
    EXPECT_NEAR(site.A + site.B + site.C, kPiJhf, 1e-12);
}

TEST(GetInnerAngle, CoincidentCornersGiveNaN) {
    const core::InnerAngles r = core::GetInnerAngle(1, 1, 1, 1, 5, 5);
    EXPECT_TRUE(std::isnan(r.A));
    EXPECT_TRUE(std::isnan(r.B));
}

} // namespace
