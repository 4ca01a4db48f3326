// curve_messages: the refusals the circular and the transition curve windows share, so both
// say the same thing about the same input. UTF-8.
#pragma once

#include <string_view>

namespace route {

inline constexpr std::string_view kIncomplete = "输入的数据不完整,请检查";
inline constexpr std::string_view kBadSpacing = "点间距必须大于0,请检查";
inline constexpr std::string_view kTooManyStakes = "桩点过多(超过1000000个),请加大点间距";
inline constexpr std::string_view kZeroRadius = "曲线半径不能为0,请检查";
inline constexpr std::string_view kHalfTurn = "偏角不能为180度,请检查";

} // namespace route
