// zszb: coordinate forward and inverse computation.
#include "tools/zszb_calc.h"

#include "core/angles.h"
#include "core/finite.h"
#include "core/messages.h"
#include "core/numbers.h"

#include <cmath>

namespace zszb_calc {

std::string_view MessageOf(Fault fault) {
    switch (fault) {
    case Fault::NotFinite:
        return core::kNotFiniteMessage;
    }
    return "";
}

// Every box goes through ParseNumber, then the differences run from point 1 to point 2.
Outcome<InverseResult> Inverse(PointTexts point1, PointTexts point2) {
    const double x1 = core::ParseNumber(point1.X);
    const double y1 = core::ParseNumber(point1.Y);
    const double x2 = core::ParseNumber(point2.X);
    const double y2 = core::ParseNumber(point2.Y);
    const double dX = x2 - x1;
    const double dY = y2 - y1;
    const double distance = std::sqrt(dX * dX + dY * dY);
    // The distance is checked as well, since the squares can overflow even when dX and dY are
    // finite.
    if (!core::AllFinite({dX, dY, distance}))
        return Fault::NotFinite;
    const double azimuth = core::AzimuthDeg(dX, dY);
    // The azimuth in degrees is packed as d.mmss by DMS before it is formatted with the
    // four-decimal mask.
    return InverseResult{core::FormatMask(core::DMS(azimuth), kMask),
                         core::FormatMask(distance, kMask)};
}

Outcome<ForwardResult> Forward(PolarTexts polar) {
    const double a = core::ParseNumber(polar.azimuth);
    const double s = core::ParseNumber(polar.distance);
    // The packed d.mmss azimuth goes through DEG to degrees, then through this window's kPi to
    // radians.
    const double r = (core::DEG(a) * kPi) / 180;
    const double dX = s * std::cos(r);
    const double dY = s * std::sin(r);
    // Both components must be finite, or no result is written at all.
    if (!core::AllFinite({dX, dY}))
        return Fault::NotFinite;
    return ForwardResult{core::FormatMask(dX, kMask), core::FormatMask(dY, kMask)};
}

} // namespace zszb_calc
