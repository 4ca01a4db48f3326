// gao: zone number, the arithmetic behind the window. The 6° Gauss-Krüger zone of a longitude
// and the zone's central meridian.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gao_calc {

struct Zone {
    std::string number;          // "19"
    std::string centralMeridian; // "111", degrees
};

// The zone of longitude L (degrees, east positive): zone n spans (n - 1) * 6 to n * 6 degrees
// with the central meridian n * 6 - 3, the numbering of the projection window and of every
// map sheet (111.79 is zone 19, meridian 111). A longitude on a zone boundary belongs to the
// zone east of it (114 is zone 20). Only whole degrees decide, so a longitude typed as packed
// d.mmss gives the same zone as in decimal degrees. Nothing when the text is not a number.
std::optional<Zone> ZoneOf(std::string_view longitude);

} // namespace gao_calc
