// station_check: the set-up checks of a digital-level file against its class.
#include "levelling/station_check.h"

#include "levelling/level_io.h"

#include <algorithm>
#include <cmath>

namespace station_check {

// Joins the names of the failed checks in a fixed order (sight, difference, sum, pass) with "、"
// between them, so sightOver plus passOver gives "视距超限、两次高差之差超限".
std::string SetupCheck::Marks() const {
    std::string marks;
    const auto add = [&marks](bool over, const char *what) {
        if (!over)
            return;
        if (!marks.empty())
            marks += "、";
        marks += what;
    };
    add(sightOver, "视距超限");
    add(differenceOver, "视距差超限");
    add(sumOver, "视距累积差超限");
    add(passOver, "两次高差之差超限");
    return marks;
}

StationChecks CheckSetups(const std::vector<dini_calc::SetupItems> &setups,
                          const level_class::ClassLimits &limits) {
    StationChecks checks;
    checks.setups.reserve(setups.size());
    // SectionEnds gets only the back and fore names, with the other fields empty and no known
    // points, so the section ends follow from the names alone.
    std::vector<level_io::ObservationLine> names;
    names.reserve(setups.size());
    for (const auto &s : setups)
        names.push_back({s.name1, s.name2, "", "", ""});
    const std::vector<bool> ends = level_io::SectionEnds(names, {});
    double running = 0;
    for (std::size_t i = 0; i < setups.size(); ++i) {
        const dini_calc::SetupItems &s = setups[i];
        SetupCheck c;
        c.longestSight = std::max({s.db1, s.df1, s.df2, s.db2});
        // For example, db1 = db2 = 30 and df1 = df2 = 29.2 give 0.8 m.
        c.distanceDifference = (s.db1 + s.db2) * 0.5 - (s.df1 + s.df2) * 0.5;
        // The sum is stored before any reset, so the set-up that ends a section is still judged on
        // the whole section's sum.
        running += c.distanceDifference;
        c.runningSum = running;
        // Metres to mm: b1 1.5, f1 1.2, b2 1.5, f2 1.2006 give (0.3 − 0.2994) × 1000 = 0.6.
        c.passDifference = ((s.b1 - s.f1) - (s.b2 - s.f2)) * 1000;
        // A hair of rounding (readings in 0.00001 m) must not fail a figure exactly at its limit.
        constexpr double kSlack = 1e-9;
        c.sightOver = c.longestSight > limits.maxSight + kSlack;
        c.differenceOver = std::fabs(c.distanceDifference) > limits.maxDistanceDifference + kSlack;
        c.sumOver = std::fabs(c.runningSum) > limits.maxDistanceSum + kSlack;
        // The wider slack is in mm, where the ×1000 has scaled up the rounding of the metre
        // readings.
        c.passOver = std::fabs(c.passDifference) > limits.maxPassDifference + 1e-6;
        checks.sightOver += c.sightOver;
        checks.differenceOver += c.differenceOver;
        checks.sumOver += c.sumOver;
        checks.passOver += c.passOver;
        // A set-up that fails several checks counts once here, so setupsOver can be below the sum
        // of the four counts.
        checks.setupsOver += c.Over();
        checks.setups.push_back(c);
        // The reset takes effect from the next set-up.
        if (ends[i])
            running = 0;
    }
    const std::string total = "共 " + std::to_string(setups.size()) + " 站，";
    const std::string className = "（" + limits.name + "）";
    if (checks.setupsOver == 0)
        checks.summary = total + "均未超限" + className;
    else
        checks.summary = total + "超限 " + std::to_string(checks.setupsOver) + " 站" + className +
                         "：视距 " + std::to_string(checks.sightOver) + " 站，视距差 " +
                         std::to_string(checks.differenceOver) + " 站，视距累积差 " +
                         std::to_string(checks.sumOver) + " 站，两次高差之差 " +
                         std::to_string(checks.passOver) + " 站";
    return checks;
}

} // namespace station_check
