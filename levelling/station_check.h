// station_check: the checks every set-up of a digital-level file must pass for its class:
// sight lengths, back minus fore distance and its running sum along a section, and the two
// passes' height differences apart.
#pragma once

#include "levelling/dini_calc.h"
#include "levelling/level_class.h"

#include <string>
#include <vector>

namespace station_check {

struct SetupCheck {
    double longestSight = 0;       // m, the longest of the four sights
    double distanceDifference = 0; // m, mean back distance minus mean fore distance
    double runningSum = 0;         // m, of distanceDifference since the section began
    double passDifference = 0;     // mm, first pass height difference minus second's
    bool sightOver = false;
    bool differenceOver = false;
    bool sumOver = false;
    bool passOver = false;
    bool Over() const { return sightOver || differenceOver || sumOver || passOver; }
    // "视距超限、视距差超限" and so on, "" when within every limit.
    std::string Marks() const;
};

struct StationChecks {
    std::vector<SetupCheck> setups; // in file order
    int sightOver = 0;
    int differenceOver = 0;
    int sumOver = 0;
    int passOver = 0;
    int setupsOver = 0;
    // One line: "共 120 站，超限 3 站：视距 1 站，视距差 0 站，视距累积差 2 站，两次高差之差 1 站"
    // or "共 120 站，均未超限（国家二等）".
    std::string summary;
};

// Checks every set-up. The running sum starts again after a set-up whose fore point is no
// turning point into the next set-up (level_io::SectionEnds): a benchmark or a break in the line.
// A figure exactly at its limit passes.
StationChecks CheckSetups(const std::vector<dini_calc::SetupItems> &setups,
                          const level_class::ClassLimits &limits);

// The lines (from 0) of the record table (dini_calc::TableHeader, then four lines per set-up)
// that show set-up `index` (from 0): the first of its four.
inline long long FirstTableLine(long long index) { return 3 + 4 * index; }

} // namespace station_check
