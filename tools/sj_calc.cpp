// sj: theodolite stadia, the arithmetic behind the window.
#include "tools/sj_calc.h"

#include "core/angles.h"
#include "core/finite.h"
#include "core/messages.h"
#include "core/numbers.h"

#include <cmath>

namespace sj_calc {
namespace {

// Rounded to four decimals through the mask and read back, so that the shown figure drops the
// trailing zeros of the rounded one (60.0000 shows as 60).
std::string Shown(double v) {
    return core::SignedNumberText(core::ParseNumber(core::FormatMask(v, "0.0000")));
}

} // namespace

std::string_view MessageOf(Fault fault) {
    switch (fault) {
    case Fault::NotFinite:
        return core::kNotFiniteMessage;
    }
    return "";
}

Outcome<StadiaResult> Stadia(const StadiaTexts &texts) {
    const double Hs = core::ParseNumber(texts.Hs);
    const double i = core::ParseNumber(texts.i);
    const double u = core::ParseNumber(texts.u);
    const double v = core::ParseNumber(texts.v);
    const double l = core::ParseNumber(texts.l);
    const double r = (core::DEG(core::ParseNumber(texts.alpha)) * kPi) / 180;
    const double D = ((kStadiaConstant * (u - l)) * std::cos(r)) * std::cos(r);
    const double Hb = ((Hs + ((0.5 * kStadiaConstant) * (u - l)) * std::sin(2 * r)) + i) - v;
    if (!core::AllFinite({D, Hb}))
        return Fault::NotFinite;
    return StadiaResult{Shown(D), Shown(Hb)};
}

} // namespace sj_calc
