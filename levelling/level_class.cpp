// level_class: the class of a levelling job and its limits, with the presets.
#include "levelling/level_class.h"

#include "core/number_input.h"

#include <cmath>
#include <iterator>
#include <utility>

namespace level_class {

const std::vector<ClassLimits> &Presets() {
    static const std::vector<ClassLimits> kPresets = {
        {"国家二等", "GB/T 12897 国家一、二等水准测量规范", 4, 50, 1.0, 3.0, 0.6},
        {"国家三等", "GB/T 12898 国家三、四等水准测量规范", 12, 75, 2.0, 5.0, 3.0},
        {"国家四等", "GB/T 12898 国家三、四等水准测量规范", 20, 100, 3.0, 10.0, 5.0},
        {"城市轨道交通二等", "GB/T 50308 城市轨道交通工程测量规范", 8, 50, 1.0, 3.0, 0.6},
    };
    return kPresets;
}

// A linear scan comparing whole names exactly. The preset comes back as a copy, so changing it
// leaves the presets untouched.
std::optional<ClassLimits> Preset(std::string_view name) {
    for (const ClassLimits &preset : Presets())
        if (preset.name == name)
            return preset;
    return std::nullopt;
}

std::string MessageOf(const Fault &fault) {
    if (fault.kind == Fault::Kind::NotANumber)
        return "“" + fault.label + "”中不是数字，请检查";
    return "“" + fault.label + "”必须大于0，请检查";
}

Outcome<ClassLimits> ReadLimits(const std::string &name, const std::string &standard,
                                const LimitTexts &texts) {
    ClassLimits limits{name, standard};
    // Pairs each box's text with the field it fills. labels[i] must name the figure at figures[i],
    // since only the shared index joins the two arrays.
    const std::pair<const std::string *, double *> figures[] = {
        {&texts.closurePerRootKm, &limits.closurePerRootKm},
        {&texts.maxSight, &limits.maxSight},
        {&texts.maxDistanceDifference, &limits.maxDistanceDifference},
        {&texts.maxDistanceSum, &limits.maxDistanceSum},
        {&texts.maxPassDifference, &limits.maxPassDifference},
    };
    const std::string_view labels[] = {kClosureLabel, kSightLabel, kDifferenceLabel, kSumLabel,
                                       kPassLabel};
    for (std::size_t i = 0; i < std::size(figures); ++i) {
        const core::NumberInput input = core::ReadNumberInput(*figures[i].first);
        if (input.kind != core::NumberKind::Whole)
            return Fault{Fault::Kind::NotANumber, std::string(labels[i])};
        // Written as !(value > 0) so that NaN fails too. Zero, negatives and infinity all give
        // NotPositive, and the first faulty figure ends the read before later boxes are checked.
        if (!(input.value > 0) || !std::isfinite(input.value))
            return Fault{Fault::Kind::NotPositive, std::string(labels[i])};
        *figures[i].second = input.value;
    }
    return limits;
}

// For 国家二等 (4) over 9 km: 4 × √9 = 12 mm.
double ClosureLimit(const ClassLimits &limits, double lengthKm) {
    return limits.closurePerRootKm * std::sqrt(lengthKm);
}

} // namespace level_class
