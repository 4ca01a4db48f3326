// gao: zone number, the arithmetic behind the window.
#include "tools/gao_calc.h"

#include "core/numbers.h"

#include <cmath>
#include <optional>

namespace gao_calc {

std::string_view MessageOf(Fault fault) {
    switch (fault) {
    case Fault::NotANumber:
        return "经度必须是一个数，请检查输入";
    }
    return "";
}

Outcome<Zone> ZoneOf(std::string_view longitude) {
    // Text that does not parse gives no value, and no zone is computed.
    const std::optional<double> L = core::ParseNumberStrict(longitude);
    if (!L)
        return Fault::NotANumber;
    // Longitude 0 gives zone floor(0) + 1 = 1, with meridian 1 * 6 - 3 = 3.
    const double zone = std::floor(*L / 6) + 1;
    return Zone{core::NumberText(zone), core::NumberText(zone * 6 - 3)};
}

} // namespace gao_calc
