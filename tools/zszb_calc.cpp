// zszb: coordinate forward and inverse computation.
#include "tools/zszb_calc.h"

#include "core/angles.h"
#include "core/numbers.h"

#include <cmath>

namespace zszb_calc {

std::optional<InverseResult> Inverse(std::string_view X1, std::string_view Y1, std::string_view X2,
                                     std::string_view Y2) {
    const double x1 = core::ParseNumber(X1);
    const double y1 = core::ParseNumber(Y1);
    const double x2 = core::ParseNumber(X2);
    const double y2 = core::ParseNumber(Y2);
    const double dX = x2 - x1;
    const double dY = y2 - y1;
    const double distance = std::sqrt(dX * dX + dY * dY);
    if (!std::isfinite(dX) || !std::isfinite(dY) || !std::isfinite(distance))
        return std::nullopt;
    const double azimuth = core::AzimuthDeg(dX, dY);
    return InverseResult{core::FormatMask(core::DMS(azimuth), kMask),
                         core::FormatMask(distance, kMask)};
}

std::optional<ForwardResult> Forward(std::string_view azimuth, std::string_view distance) {
    const double a = core::ParseNumber(azimuth);
    const double s = core::ParseNumber(distance);
    const double r = (core::DEG(a) * kPi) / 180;
    const double dX = s * std::cos(r);
    const double dY = s * std::sin(r);
    if (!std::isfinite(dX) || !std::isfinite(dY))
        return std::nullopt;
    return ForwardResult{core::FormatMask(dX, kMask), core::FormatMask(dY, kMask)};
}

} // namespace zszb_calc
