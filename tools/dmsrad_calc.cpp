// dmsrad: angle and radian conversion, the arithmetic behind the window.
#include "tools/dmsrad_calc.h"

#include "core/messages.h"
#include "core/numbers.h"

#include <cmath>
#include <optional>

namespace dmsrad_calc {

std::string_view MessageOf(Fault fault) {
    switch (fault) {
    case Fault::DmsNotANumber:
        return "度、分、秒都必须是数，请检查输入";
    case Fault::RadiansNotANumber:
        return "弧度必须是一个数，请检查输入";
    case Fault::TooLarge:
        return core::kNotFiniteMessage;
    }
    // Reached only for a value outside the three enumerators, and then the text is empty.
    return "";
}

Outcome<std::string> ToRadians(const DmsTexts &dms) {
    const std::optional<double> d = core::ParseNumberStrict(dms.degrees);
    const std::optional<double> m = core::ParseNumberStrict(dms.minutes);
    const std::optional<double> s = core::ParseNumberStrict(dms.seconds);
    if (!d || !m || !s)
        return Fault::DmsNotANumber;
    // E.g. 57, 17 and 44.8 give 57 + 17/60 + 44.8/3600 ≈ 57.295778 degrees, which is about 1 rad.
    const double g = (*d + *m / 60) + *s / 3600;
    const double r = (g * kPi) / 180;
    // Checked after scaling, because a finite degree count can still overflow when multiplied by
    // π.
    if (!std::isfinite(r))
        return Fault::TooLarge;
    return core::FormatMask(r, "0.000000");
}

Outcome<DmsTexts> ToDms(std::string_view radians) {
    const std::optional<double> r = core::ParseNumberStrict(radians);
    if (!r)
        return Fault::RadiansNotANumber;
    const double g = (*r * 180) / kPi;
    if (!std::isfinite(g))
        return Fault::TooLarge;
    const double d = std::floor(g);
    const double t = (g - d) * 60;
    const double m = std::floor(t);
    // Seconds are kept in whole tenths by flooring the minute fraction times 600: 1 rad gives g ≈
    // 57.2958, t ≈ 17.7468, u = floor(448.06) = 448, shown as 44.8.
    const double u = std::floor((t - m) * 600);
    return DmsTexts{core::NumberText(d), core::NumberText(m), core::NumberText(u / 10)};
}

} // namespace dmsrad_calc
