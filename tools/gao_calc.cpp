// gao: zone number, the arithmetic behind the window.
#include "tools/gao_calc.h"

#include "core/numbers.h"

#include <cmath>

namespace gao_calc {

std::optional<Zone> ZoneOf(std::string_view longitude) {
    const std::optional<double> L = core::ParseNumberStrict(longitude);
    if (!L)
        return std::nullopt;
    const double zone = std::floor(*L / 6) + 1;
    return Zone{core::NumberText(zone), core::NumberText(zone * 6 - 3)};
}

} // namespace gao_calc
