// sjg: trigonometric heighting, the arithmetic behind the window.
#include "shaft/sjg_calc.h"

#include "core/angles.h"
#include "core/numbers.h"

#include <cmath>

namespace sjg_calc {

double HeightDifference(double v1, double d1, double a1, double v2, double d2, double a2) {
    const double r1 = core::DEG(a1) * kPi / 180;
    const double r2 = core::DEG(a2) * kPi / 180;
    const double h =
        ((d2 * std::sin(r2) - d1 * std::sin(r1)) + ((1 - kK) / kTwoR) * (d2 * d2 - d1 * d1)) - v2 +
        v1;
    if (!std::isfinite(h))
        return h;
    // The table holds the four-decimal figure, and so does every file written from it.
    return core::ParseNumber(core::FormatMask(h, "0.0000"));
}

Computation Compute(const std::vector<Readings> &rows) {
    Computation result;
    for (const Readings &readings : rows) {
        if (readings[6].empty())
            break;
        std::array<double, 8> P{}; // P[1..7], the columns read
        for (int j = 1; j <= 7; ++j)
            P[j] = core::ParseNumber(readings[j - 1]);
        const double h = HeightDifference(P[2], P[3], P[4], P[5], P[6], P[7]);
        if (!std::isfinite(h))
            return Computation{Status::NotFinite, {}};
        result.heights.push_back(core::SignedNumberText(h));
    }
    return result;
}

} // namespace sjg_calc
