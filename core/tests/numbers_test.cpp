// numbers_test: box texts to numbers and numbers back to texts, as the user sees them.
// Texts are compared exactly; the reference values are the decimal readings of the texts.
#include "core/decimal15.h"
#include "core/numbers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// ---------------------------------------------------------------- ParseNumber

struct ParseCase {
    std::string_view text;
    double value;
};

// The texts surveyors type, and the ways a box text goes wrong.
constexpr ParseCase kParseCases[] = {
    {"162.382", 162.382},
    {"  12.5abc", 12.5},
    {"", 0},
    {"1,5", 1}, // a comma is not a decimal separator, whatever the locale
    {"04", 4},
    {"-3.1210", -3.121},
    {"1 2", 12},
    {"\t-\n3 . 5", -3.5},
    {"1\n2", 12},
    {"3.1210\r\n", 3.121}, // a carriage return is not ignored: it ends the number
    {"1\r2", 1},
    {"+7", 7},
    {".5", 0.5},
    {"-.5", -0.5},
    {".", 0},
    {"-", 0},
    {"abc", 0},
    {"--5", 0},
    {"+-5", 0},
    {"12-3", 12},
    {"1.2.3", 1.2},
    {"0.1", 0.1},
    {"1e3", 1000},
    {"1E-3", 0.001},
    {"2.5D2", 250},
    {"2.5d+2", 250},
    {"1.5e-3x", 0.0015},
    {"1 e 3", 1000},
    {"1e", 1},
    {"1e+", 1},
    {"1ex", 1},
    {"1e.5", 1},
    {"e5", 0},
    {".e5", 0},
    {"&HFF", 255},
    {"&hff", 255},
    {"&HFFFF", 65535},
    {"  &H10", 16},
    {"&H 1 0", 16},
    {"&HFG", 15},
    {"&H", 0},
    {"&O17", 15},
    {"&o8", 0},
    {"&X1", 0},
    {"-&H10", 0}, // &H is recognised only at the start
    {"１２", 0},  // full-width digits are not digits
    {"1e400", kInf},
    {"-1e400", -kInf},
    {"1e99999999999999999999", kInf},
    {"1e-400", 0},
    {"0e99999999999999999999", 0},
    {"0.0000000000000000000000000000000000000000000000000001e52", 1},
    {"17976931348623157e292", 1.7976931348623157e308},
    {"4.9406564584124654e-324", 4.9406564584124654e-324},
};

TEST(ParseNumber, ReadsTheLeadingNumberOfAText) {
    for (const auto &c : kParseCases) {
        SCOPED_TRACE(testing::Message() << "text \"" << c.text << '"');
        EXPECT_EQ(core::ParseNumber(c.text), c.value);
    }
}

TEST(ParseNumber, ZeroHasNoSign) {
    for (const std::string_view text : {"-0", "-0.000", "-", "-abc", "-1e-400"}) {
        SCOPED_TRACE(text);
        const double v = core::ParseNumber(text);
        EXPECT_EQ(v, 0);
        EXPECT_FALSE(std::signbit(v));
    }
}

TEST(ParseNumber, ReadsAVeryLongTextExactly) {
    // 0.1 written with 400 digits, then the same digits shifted by an exponent.
    std::string text = "0." + std::string(399, '0') + "1e400";
    EXPECT_EQ(core::ParseNumber(text), 1);
    EXPECT_EQ(core::ParseNumber(std::string(400, '9') + "e-400"), 1);
}

TEST(ParseNumber, StopsAtAnEmbeddedNul) {
    EXPECT_EQ(core::ParseNumber(std::string_view("12\0"
                                                 "34",
                                                 5)),
              12);
}

// Plain fields ("-3521601.234") are read by a shorter route than texts with blanks or exponents.
// Both must give the same double, sign of zero included: a blank at the end (which the lenient
// reader skips) and "e0" (which the strict one reads) send a text down the general route.
TEST(ParseNumber, PlainFieldsReadAsTheGeneralScannerReadsThem) {
    std::mt19937_64 random(1213);
    const std::string_view alphabet = "0123456789.-+0000099.x";
    const auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    for (int i = 0; i < 300000; ++i) {
        std::string text;
        for (auto n = random() % 45 + 1; n > 0; --n)
            text += alphabet[random() % alphabet.size()];
        SCOPED_TRACE(text);
        ASSERT_TRUE(same(core::ParseNumber(text), core::ParseNumber(text + ' ')));
        const auto strict = core::ParseNumberStrict(text);
        const auto general = core::ParseNumberStrict(text + "e0");
        ASSERT_EQ(strict.has_value(), general.has_value());
        if (strict) {
            ASSERT_TRUE(same(*strict, *general));
        }
    }
}

// ---------------------------------------------------------------- ParseNumberStrict

struct StrictCase {
    std::string_view text;
    std::optional<double> value;
};

constexpr StrictCase kStrictCases[] = {
    {"5", 5},
    {" 5 ", 5},
    {"\t-5.5\t", -5.5},
    {"+.5", 0.5},
    {"5.", 5},
    {"007", 7},
    {"1e3", 1000},
    {"1E-3", 0.001},
    {"1.5D2", 150},
    {"-3.1210", -3.121},
    {"1e-400", 0},
    {"", std::nullopt},
    {"   ", std::nullopt},
    {".", std::nullopt},
    {"-", std::nullopt},
    {"1 2", std::nullopt},
    {"1,5", std::nullopt},
    {"12abc", std::nullopt},
    {"&H10", std::nullopt},
    {"0x10", std::nullopt},
    {"inf", std::nullopt},
    {"nan", std::nullopt},
    {"1e", std::nullopt},
    {"1e+", std::nullopt},
    {"--5", std::nullopt},
    {"1.2.3", std::nullopt},
    {"5\n", std::nullopt},
    {"1e400", std::nullopt}, // overflow is not a number a box can hold
};

TEST(ParseNumberStrict, AcceptsOnlyAWholeDecimalNumber) {
    for (const auto &c : kStrictCases) {
        SCOPED_TRACE(testing::Message() << "text \"" << c.text << '"');
        EXPECT_EQ(core::ParseNumberStrict(c.text), c.value);
    }
}

// ---------------------------------------------------------------- NumberText

struct TextCase {
    double value;
    std::string_view plain;    // NumberText
    std::string_view withSign; // SignedNumberText
};

const TextCase kTextCases[] = {
    {0.1 + 0.2, "0.3", " .3"},
    {7.0 / 100 * 100, "7", " 7"}, // the double is 7.000000000000001
    {1.0 / 3, "0.333333333333333", " .333333333333333"},
    {2.0 / 3, "0.666666666666667", " .666666666666667"},
    {-9, "-9", "-9"},
    {0.5, "0.5", " .5"},
    {-0.25, "-0.25", "-.25"},
    {75.9624, "75.9624", " 75.9624"},
    {-4.25, "-4.25", "-4.25"},
    {0, "0", " 0"},
    {-0.0, "0", " 0"},
    {100, "100", " 100"},
    {1234567.891, "1234567.891", " 1234567.891"},
    {3512345.6789012345, "3512345.67890123", " 3512345.67890123"},
    {123456789012345, "123456789012345", " 123456789012345"},
    {999999999999999.9, "1E+15", " 1E+15"}, // rounds up into the exponent form
    {1e15, "1E+15", " 1E+15"},
    {-1.5e20, "-1.5E+20", "-1.5E+20"},
    {1e300, "1E+300", " 1E+300"},
    {1e-7, "0.0000001", " .0000001"},
    {-1.23456789e-7, "-0.000000123456789", "-.000000123456789"},
    {9.99e-8, "9.99E-08", " 9.99E-08"},
    {-5.684341886080801e-14, "-5.6843418860808E-14", "-5.6843418860808E-14"},
    {4.9406564584124654e-324, "4.94065645841247E-324", " 4.94065645841247E-324"},
    {kInf, "inf", " inf"},
    {-kInf, "-inf", "-inf"},
    {kNaN, "nan", " nan"},
};

TEST(NumberText, FifteenSignificantDigitsWithoutTrailingZeros) {
    for (const auto &c : kTextCases) {
        SCOPED_TRACE(testing::Message() << "value " << c.plain);
        EXPECT_EQ(core::NumberText(c.value), c.plain);
        EXPECT_EQ(core::SignedNumberText(c.value), c.withSign);
    }
}

TEST(NumberText, ReadsBackThroughParseNumber) {
    for (const double v : {1.0 / 3, -5.684341886080801e-14, 1e15, 3512345.6789, 1e-7}) {
        SCOPED_TRACE(v);
        EXPECT_NEAR(core::ParseNumber(core::NumberText(v)), v, std::fabs(v) * 1e-14);
    }
}

// Qt sets the process locale from the environment; a comma locale must change nothing.
TEST(NumberText, DoesNotFollowTheProcessLocale) {
    const char *commaLocales[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"};
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    const char *chosen = nullptr;
    for (const char *name : commaLocales) {
        if (std::setlocale(LC_ALL, name) != nullptr) {
            chosen = name;
            break;
        }
    }
    if (chosen == nullptr) {
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    }
    EXPECT_EQ(core::ParseNumber("1.5"), 1.5);
    EXPECT_EQ(core::ParseNumberStrict("1.5"), 1.5);
    EXPECT_EQ(core::NumberText(1.5), "1.5");
    EXPECT_EQ(core::FormatMask(1.5, "0.000"), "1.500");
    std::setlocale(LC_ALL, saved.c_str());
}

// ---------------------------------------------------------------- FormatMask

struct MaskCase {
    double value;
    std::string_view mask;
    std::string_view text;
};

// Every mask the windows use, with the examples they were chosen for.
const MaskCase kMaskTable[] = {
    {3.14159, "0.000", "3.142"},
    {0.5, "0.000", "0.500"},
    {-2, "0.000", "-2.000"},
    {75.96237, "0.0000", "75.9624"},
    {0.7853981634, "0.000000", "0.785398"},
    {1.0 / 3, "0.00000000", "0.33333333"},
    {39.123456785, "0.00000000", "39.12345679"},
    {5, "00", "05"},
    {12, "00", "12"},
    {30.3, "######0.###0", "30.3000"},
    {0.25, "######0.###0", "0.2500"},
    {30.3, "#####0.###0", "30.3000"},
    {0.25, "#####0.###0", "0.2500"},
    {30.3, "####0.###0", "30.3000"},
    {0.25, "####0.###0", "0.2500"},
    {12.5, "######0.##0", "12.500"},
    {12.5, "#####0.##0", "12.500"},
    {7, "#####0.#0", "7.00"},
    {1234.5, "######.##0", "1234.500"},
    {0.5, "######.##0", ".500"},
    {-0.25, "######.##0", "-.250"},
    {1234.5, "#####.##0", "1234.500"},
    {0.5, "#####.##0", ".500"},
    {-0.25, "#####.##0", "-.250"},
    {12.5, "######.###", "12.5"},
    {12, "######.###", "12."},
    {0.25, "######.###", ".25"},
    {0, "######.###", "."},
};

TEST(FormatMask, EveryMaskOfTheWindows) {
    for (const auto &c : kMaskTable) {
        SCOPED_TRACE(testing::Message() << c.value << " through \"" << c.mask << '"');
        EXPECT_EQ(core::FormatMask(c.value, c.mask), c.text);
    }
}

// Rounding is on the 15-digit decimal form, halves away from zero, and carries.
const MaskCase kMaskRounding[] = {
    {2.675, "0.00", "2.68"}, // binary 2.67499999999999982...
    {1.005, "0.00", "1.01"}, // binary 1.00499999999999989...
    {-2.675, "0.00", "-2.68"},
    {0.0005, "0.000", "0.001"},
    {-0.0005, "0.000", "-0.001"},
    {0.00049999, "0.000", "0.000"},
    {9.9995, "0.000", "10.000"},
    {999.99995, "0.0000", "1000.0000"},
    {2.5, "00", "03"},
    {-2.5, "00", "-03"},
    {0.5, "00", "01"},
    {0.4, "00", "00"},
    {0.9996, "######.###", "1."},
    {0.99949, "######.###", ".999"},
    {12.0004, "######.###", "12."},
    {12.0005, "######.###", "12.001"},
    {0.1 + 0.2, "0.0000000000000000", "0.3000000000000000"}, // not 0.3000000000000000444
    {7.0 / 100 * 100, "0.000000000000000", "7.000000000000000"},
};

TEST(FormatMask, RoundsTheDecimalDigitsHalfAwayFromZero) {
    for (const auto &c : kMaskRounding) {
        SCOPED_TRACE(testing::Message() << c.value << " through \"" << c.mask << '"');
        EXPECT_EQ(core::FormatMask(c.value, c.mask), c.text);
    }
}

const MaskCase kMaskEdges[] = {
    // A value that rounds to zero drops its minus sign.
    {-0.0004, "0.000", "0.000"},
    {-0.0, "0.000", "0.000"},
    {-0.0001, "######.###", "."},
    {-0.4, "00", "00"},
    // All integer digits are shown however few placeholders the mask has.
    {1234567.891, "######0.###0", "1234567.8910"},
    {3512345.67890123, "0.0000", "3512345.6789"},
    {123, "0", "123"},
    // Plain decimal at any magnitude.
    {1e20, "0.0", "100000000000000000000.0"},
    {-1.5e-20, "0.000", "0.000"},
    {1e-20, "######.###", "."},
    // A mask without a point rounds to whole units; "#" alone shows nothing for zero.
    {57.6, "0", "58"},
    {0, "#", ""},
    {0, "0", "0"},
    // Not a number a mask can show.
    {kInf, "0.000", "inf"},
    {-kInf, "0.000", "-inf"},
    {kNaN, "0.000", "nan"},
};

// Everyday values are laid out in integer arithmetic; the digit-string route lays out the rest.
// Both must give the same text for every mask the windows use, across magnitudes, at exact
// halves and where rounding carries into a new digit.
TEST(FormatMask, IntegerRouteMatchesTheDigitRoute) {
    const std::string_view masks[] = {"######.##0",
                                      "######0.##0",
                                      "#####0.###0",
                                      "####0.###0",
                                      "######0.###0",
                                      "0.0000",
                                      "0.000",
                                      "0.00",
                                      "0.00000",
                                      "0.000000",
                                      "00",
                                      "#####0.#0",
                                      "######.###",
                                      "#",
                                      "0",
                                      "0.",
                                      ".00",
                                      "#.##############0",
                                      "0.0000000000000000000"};
    std::mt19937_64 random(13);
    std::vector<double> values = {0.5,         0.05,       0.0005,  0.00049999999999999999,
                                  9.9995,      99999.9995, -0.0004, -0.0005,
                                  123456.7895, 1e-7,       9.99e18, 1e15,
                                  1e14 + 0.5};
    for (int i = 0; i < 100000; ++i) {
        const double mantissa = 1 + static_cast<double>(random() >> 12) / 4503599627370496.0;
        const double v = std::ldexp(mantissa, static_cast<int>(random() % 80) - 30);
        values.push_back(random() % 2 ? v : -v);
        // Decimals that end in 5 just past where a mask rounds.
        values.push_back(static_cast<double>(random() % 100000000) / 10000 + 0.00005);
        values.push_back(-static_cast<double>(random() % 1000000) / 1000 - 0.0005);
    }
    for (const double v : values)
        for (const std::string_view mask : masks) {
            ASSERT_EQ(core::FormatMask(v, mask), core::detail::FormatMaskByDigits(v, mask))
                << std::hexfloat << v << " " << mask;
        }
}

TEST(FormatMask, EdgeCases) {
    for (const auto &c : kMaskEdges) {
        SCOPED_TRACE(testing::Message() << c.value << " through \"" << c.mask << '"');
        EXPECT_EQ(core::FormatMask(c.value, c.mask), c.text);
    }
}

// ---------------------------------------------------------------- RoundInt

struct RoundCase {
    double value;
    std::optional<std::int16_t> rounded;
};

const RoundCase kRoundCases[] = {
    {2.5, 2},
    {3.5, 4},
    {-2.5, -2},
    {57.6, 58},
    {0.5, 0},
    {1.5, 2},
    {-0.5, 0},
    {-1.5, -2},
    {-57.6, -58},
    {0.49999999999999994, 0}, // floor(x + 0.5) would give 1
    {2.4999999999999996, 2},
    {32767, 32767},
    {32767.4, 32767},
    {32766.5, 32766},
    {32767.5, std::nullopt}, // rounds to 32768
    {32768, std::nullopt},
    {-32768, -32768},
    {-32768.5, -32768}, // rounds to the even -32768
    {-32768.6, std::nullopt},
    {-32769, std::nullopt},
    {1e300, std::nullopt},
    {-1e300, std::nullopt},
    {kInf, std::nullopt},
    {kNaN, std::nullopt},
};

TEST(RoundInt, HalvesToEvenWithinSixteenBits) {
    for (const auto &c : kRoundCases) {
        SCOPED_TRACE(testing::Message() << "value " << c.value);
        EXPECT_EQ(core::RoundInt(c.value), c.rounded);
    }
}

} // namespace

// The 15-digit decimal of a double, checked against the C library's correctly rounded
// "%.14e" over doubles of every kind: survey-like figures with few decimals, random bit
// patterns across the whole range (subnormals included), and the neighbours of powers of ten,
// where a rounding up changes the exponent.
TEST(ToDecimal15, AgreesWithTheCorrectlyRoundedFifteenDigits) {
    const auto expected = [](double v) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.14e", v);
        std::string text = buffer;
        const std::size_t e = text.find('e');
        std::string digits;
        for (char c : text.substr(0, e))
            if (c != '.' && c != '-')
                digits.push_back(c);
        while (!digits.empty() && digits.back() == '0')
            digits.pop_back();
        const int exponent = digits.empty() ? 0 : std::stoi(text.substr(e + 1));
        return std::pair{digits, exponent};
    };
    std::vector<double> values = {0.0,
                                  -0.0,
                                  1.0,
                                  0.1,
                                  1e-300,
                                  5e-324,
                                  2.2250738585072014e-308,
                                  1.7976931348623157e308,
                                  123456789012345.6,
                                  0.3 - 0.1};
    std::mt19937_64 random(20261213);
    for (int i = 0; i < 200000; ++i) {
        std::uint64_t bits = random();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        if (std::isfinite(v))
            values.push_back(v);
        values.push_back(static_cast<double>(static_cast<std::int64_t>(random() % 100000000000)) /
                         std::pow(10.0, static_cast<int>(random() % 8)));
    }
    // Magnitudes of coordinates and angles, and exact halves at the fifteenth digit, which go
    // to the even digit: 123456789012345.5, 1000000000000005, 1 + 2^-15.
    for (int i = 0; i < 200000; ++i) {
        const double mantissa = 1 + static_cast<double>(random() >> 12) / 4503599627370496.0;
        values.push_back(std::ldexp(mantissa, static_cast<int>(random() % 90) - 26));
        const auto whole = static_cast<double>(100000000000000 + random() % 800000000000000);
        values.push_back(whole + 0.5);
        values.push_back(whole * 10 + 5);
        values.push_back(std::ldexp(static_cast<double>(random() % 1048576 | 1),
                                    -static_cast<int>(random() % 60)));
    }
    for (int p = -300; p <= 300; ++p) {
        const double ten = std::pow(10.0, p);
        values.insert(values.end(), {ten, std::nextafter(ten, 0.0), std::nextafter(ten, 1e308),
                                     ten * (1 - 5e-16), ten * (1 - 4e-15)});
    }
    for (const double v : values) {
        const core::detail::Decimal15 d = core::detail::ToDecimal15(v);
        const auto [digits, exponent] = expected(v);
        ASSERT_EQ(d.digits, digits) << std::hexfloat << v;
        ASSERT_EQ(d.exponent, exponent) << std::hexfloat << v;
        ASSERT_EQ(d.negative, std::signbit(v));
    }
}
