// messages: texts the user sees from more than one window, written once.
#pragma once

#include <string_view>

namespace core {

// A computation whose inputs or result are beyond what a double holds (an overflow, a value
// typed as 1e400): the window shows this and leaves its results as they were. UTF-8.
inline constexpr std::string_view kNotFiniteMessage = "数据过大，无法计算，请检查输入";

} // namespace core
