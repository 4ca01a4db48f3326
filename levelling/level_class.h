// level_class: the class of a levelling job and its limits: the misclosure limit of routes and
// loops, and the limits every set-up of a digital level is checked against. Presets for the
// classes metro surveyors work to, each labelled with the standard it belongs to; every figure
// is a default the user may correct.
#pragma once

#include "core/outcome.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace level_class {

struct ClassLimits {
    std::string name;     // "国家二等"; kCustom for figures of the user's own
    std::string standard; // "GB/T 12897 国家一、二等水准测量规范"; "" for kCustom
    // Limit of a route's or loop's misclosure: ±closurePerRootKm·√L mm, L in km.
    double closurePerRootKm = 0;
    // Set-up limits: each sight length (m), back minus fore distance (m), the running sum of
    // that difference along a section (m), and the two passes' height differences apart (mm).
    double maxSight = 0;
    double maxDistanceDifference = 0;
    double maxDistanceSum = 0;
    double maxPassDifference = 0;
};

inline constexpr std::string_view kCustom = "自定义";

// What the class setting says under its figures: the presets hold this program's defaults,
// which the user checks against the standard in force.
inline constexpr std::string_view kPresetNote = "预置数值为本程序默认值，使用前请按所执行规范核对";

// 国家二等, 国家三等, 国家四等, 城市轨道交通二等, in that order. The set-up figures of
// 城市轨道交通二等 start as those of 国家二等: this program has no figures of its own for them.
const std::vector<ClassLimits> &Presets();

// The preset of that name; nothing for kCustom or an unknown name.
std::optional<ClassLimits> Preset(std::string_view name);

// The figures as the class setting's boxes hold them.
struct LimitTexts {
    std::string closurePerRootKm;
    std::string maxSight;
    std::string maxDistanceDifference;
    std::string maxDistanceSum;
    std::string maxPassDifference;
};

// A box that holds no figure, or no figure above 0; `label` names it as the window does.
struct Fault {
    enum class Kind { NotANumber, NotPositive };
    Kind kind;
    std::string label;
};

// "“视距”中不是数字，请检查" or "“视距”必须大于0，请检查".
std::string MessageOf(const Fault &fault);

template <typename T> using Outcome = core::Outcome<T, Fault>;

// The labels of the five figures, in the order of LimitTexts.
inline constexpr std::string_view kClosureLabel = "闭合差限差";
inline constexpr std::string_view kSightLabel = "视距";
inline constexpr std::string_view kDifferenceLabel = "前后视距差";
inline constexpr std::string_view kSumLabel = "视距累积差";
inline constexpr std::string_view kPassLabel = "两次高差之差";

// The limits the boxes hold, read as every number box is (full-width digits as ASCII). Each
// figure must be a number above 0.
Outcome<ClassLimits> ReadLimits(const std::string &name, const std::string &standard,
                                const LimitTexts &texts);

// The limit of a misclosure over `lengthKm`, mm.
double ClosureLimit(const ClassLimits &limits, double lengthKm);

} // namespace level_class
