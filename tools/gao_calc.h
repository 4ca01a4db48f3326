// gao: zone number, the arithmetic behind the window. The 6° Gauss-Krüger zone of a longitude
// and the zone's central meridian.
#pragma once

#include "core/outcome.h"

#include <string>
#include <string_view>

namespace gao_calc {

// Why no zone was found; the result boxes are then left as they were.
enum class Fault {
    NotANumber, // the longitude is empty, not a number or beyond a double
};

// The text the window shows for a fault (UTF-8).
std::string_view MessageOf(Fault fault);

template <typename T> using Outcome = core::Outcome<T, Fault>;

struct Zone {
    std::string number;          // "19"
    std::string centralMeridian; // "111", degrees
};

// The zone of longitude L (degrees, east positive): zone n spans (n - 1) * 6 to n * 6 degrees
// with the central meridian n * 6 - 3, the numbering of the projection window and of every
// map sheet (111.79 is zone 19, meridian 111). A longitude on a zone boundary belongs to the
// zone east of it (114 is zone 20). Only whole degrees decide, so a longitude typed as packed
// d.mmss gives the same zone as in decimal degrees.
Outcome<Zone> ZoneOf(std::string_view longitude);

} // namespace gao_calc
