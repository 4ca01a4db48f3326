// sjg: trigonometric heighting, the arithmetic behind the window.
#include "shaft/sjg_calc.h"

#include "core/angles.h"
#include "core/messages.h"
#include "core/numbers.h"

#include <cmath>

namespace sjg_calc {

std::string_view MessageOf(Fault fault) {
    switch (fault) {
    case Fault::NotFinite:
        return core::kNotFiniteMessage;
    }
    return "";
}

// Both angles go through core::DEG before the degrees-to-radians step, so a packed d.mmss text
// such as "-0.3000" computes as minus thirty minutes.
double HeightDifference(double v1, double d1, double a1, double v2, double d2, double a2) {
    const double r1 = core::DEG(a1) * kPi / 180;
    const double r2 = core::DEG(a2) * kPi / 180;
    const double h =
        ((d2 * std::sin(r2) - d1 * std::sin(r1)) + ((1 - kK) / kTwoR) * (d2 * d2 - d1 * d1)) - v2 +
        v1;
    // A non-finite value is returned unrounded, so Compute can see it and report the fault.
    if (!std::isfinite(h))
        return h;
    // The table holds the four-decimal figure, and so does every file written from it.
    return core::ParseNumber(core::FormatMask(h, "0.0000"));
}

Outcome<Heights> Compute(const std::vector<Readings> &rows) {
    Heights heights;
    for (const Readings &r : rows) {
        // Only an empty α2 ends the table, so later rows are never read; a blank " " still counts
        // as a reading.
        if (r.a2.empty())
            break;
        using core::ParseNumber;
        const double h = HeightDifference(ParseNumber(r.v1), ParseNumber(r.d1), ParseNumber(r.a1),
                                          ParseNumber(r.v2), ParseNumber(r.d2), ParseNumber(r.a2));
        // One bad row discards every height already computed, leaving the table unchanged.
        if (!std::isfinite(h))
            return Fault::NotFinite;
        heights.push_back(core::SignedNumberText(h));
    }
    return heights;
}

} // namespace sjg_calc
