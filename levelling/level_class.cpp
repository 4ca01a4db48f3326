// level_class: the class of a levelling job and its limits, with the presets.
#include "levelling/level_class.h"

#include <cmath>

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

std::optional<ClassLimits> Preset(std::string_view name) {
    for (const ClassLimits &preset : Presets())
        if (preset.name == name)
            return preset;
    return std::nullopt;
}

double ClosureLimit(const ClassLimits &limits, double lengthKm) {
    return limits.closurePerRootKm * std::sqrt(lengthKm);
}

} // namespace level_class
