// dmsrad: angle and radian conversion, the arithmetic behind the window.
#include "tools/dmsrad_calc.h"

#include "core/numbers.h"

#include <cmath>
#include <optional>

namespace dmsrad_calc {

std::variant<std::string, Fault> ToRadians(std::string_view degrees, std::string_view minutes,
                                           std::string_view seconds) {
    const std::optional<double> d = core::ParseNumberStrict(degrees);
    const std::optional<double> m = core::ParseNumberStrict(minutes);
    const std::optional<double> s = core::ParseNumberStrict(seconds);
    if (!d || !m || !s)
        return Fault::NotANumber;
    const double g = (*d + *m / 60) + *s / 3600;
    const double r = (g * kPi) / 180;
    if (!std::isfinite(r))
        return Fault::TooLarge;
    return core::FormatMask(r, "0.000000");
}

std::variant<DmsTexts, Fault> ToDms(std::string_view radians) {
    const std::optional<double> r = core::ParseNumberStrict(radians);
    if (!r)
        return Fault::NotANumber;
    const double g = (*r * 180) / kPi;
    if (!std::isfinite(g))
        return Fault::TooLarge;
    const double d = std::floor(g);
    const double t = (g - d) * 60;
    const double m = std::floor(t);
    const double u = std::floor((t - m) * 600);
    return DmsTexts{core::NumberText(d), core::NumberText(m), core::NumberText(u / 10)};
}

} // namespace dmsrad_calc
