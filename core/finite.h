// finite: the check every calculation makes before it writes a figure, that no value on the
// way overflowed to an infinity or became undefined (a NaN).
#pragma once

#include <cmath>
#include <initializer_list>
#include <ranges>

namespace core {

// True when every value is a finite number: no infinity and no NaN. An empty list is finite.
inline bool AllFinite(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

// The same for any range of doubles (a vector of heights, a matrix's storage).
template <std::ranges::input_range Range>
requires std::convertible_to < std::ranges::range_value_t<Range>,
double > bool AllFinite(const Range &values) {
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

} // namespace core
