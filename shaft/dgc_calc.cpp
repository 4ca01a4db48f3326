// dgc: height transfer down a shaft with a suspended steel tape, the arithmetic behind the
// window.
#include "shaft/dgc_calc.h"

#include "core/finite.h"
#include "core/messages.h"
#include "core/numbers.h"

#include <array>
#include <charconv>
#include <cmath>

namespace dgc_calc {
namespace {

float Single(std::string_view text) { return static_cast<float>(core::ParseNumber(text)); }

// A float as it is written: its 7 significant digits, not the 15 of the double it widens to
// (33.5555f is 33.5555000305176 as a double).
double Written(float v) {
    char digits[32];
    const auto end =
        std::to_chars(digits, digits + sizeof digits, v, std::chars_format::general, 7).ptr;
    return core::ParseNumber(std::string_view(digits, end - digits));
}

// Results are kept as their four-decimal text reads back, so a figure the surveyor sees in the
// table is exactly the figure the rest of the row is computed from. The rounding starts from
// the written float: at D = 33.5 the temperature correction -0.00335 is held as -0.0033499999
// and would round to -0.0033 beside a length correction of 0.0034.
float Rounded(float v) {
    if (!std::isfinite(v))
        return v;
    return static_cast<float>(core::ParseNumber(core::FormatMask(Written(v), "0.0000")));
}

} // namespace

std::string_view MessageOf(Fault fault) {
    switch (fault) {
    case Fault::ZeroTapeLength:
        return "整尺长度不能为0，请检查钢尺属性";
    case Fault::NotFinite:
        return core::kNotFiniteMessage;
    }
    return "";
}

std::string SingleText(float v) {
    if (!std::isfinite(v))
        return core::SignedNumberText(v);
    return core::SignedNumberText(Written(v));
}

Outcome<Table> Compute(const TapeTexts &tape, const std::vector<Readings> &rows) {
    const double length = core::ParseNumber(tape.L);
    const float correction = Single(tape.dl);
    const float expansion = Single(tape.k);
    const float temperature = Single(tape.t);
    if (length == 0)
        return Fault::ZeroTapeLength;
    Table table;
    for (const Readings &readings : rows) {
        if (readings.b.empty())
            break;
        std::array<float, 9> W{}; // W[1..8], the columns of the table
        W[1] = Single(readings.a);
        W[2] = Single(readings.c1);
        W[3] = Single(readings.c2);
        W[4] = Single(readings.b);
        W[5] = Rounded(static_cast<float>(static_cast<double>(W[2]) - W[3]));
        W[6] = Rounded(static_cast<float>((W[5] / length) * correction));
        W[7] = Rounded(
            static_cast<float>(static_cast<double>(expansion) * (temperature - 20.0) * W[5]));
        W[8] = Rounded(static_cast<float>((static_cast<double>(W[1]) - W[4]) -
                                          (static_cast<double>(W[5]) + W[6] + W[7])));
        if (!core::AllFinite(W))
            return Fault::NotFinite;
        table.push_back({SingleText(W[5]), SingleText(W[6]), SingleText(W[7]), SingleText(W[8])});
    }
    return table;
}

} // namespace dgc_calc
