// decimal15: the 15-significant-digit decimal digits of a double, shared by the number
// texts, the digit masks and the splitting of packed angles, so all three see one rounding.
#pragma once

#include <string>
#include <string_view>

namespace core::detail {

// A finite double rounded to 15 significant digits: value = d1.d2d3... x 10^exponent.
struct Decimal15 {
    bool negative = false; // the sign bit, so -0 is negative here
    std::string digits;    // significant digits without trailing zeros; empty for zero
    int exponent = 0;      // decimal exponent of the first digit
};

// The same digits laid out in plain decimal notation.
struct PlainDecimal {
    bool negative = false;
    std::string intDigits;  // no leading zeros; empty when the magnitude is below 1
    std::string fracDigits; // no trailing zeros; empty for a whole number
};

// v must be finite. The rounding is that of the exact binary value (std::to_chars), so
// it does not depend on the locale or on the C library's printf.
Decimal15 ToDecimal15(double v);
PlainDecimal ToPlain(const Decimal15 &d);

// core::FormatMask laid out from the digit strings of ToPlain: the general route, which the
// integer route of everyday values must match to the character. v must be finite.
std::string FormatMaskByDigits(double v, std::string_view mask);

// A clean text of ASCII digits with at most one '.' (at least one digit) as the nearest
// double; C locale whatever the process locale.
double ReadCleanDecimal(std::string_view clean);

} // namespace core::detail
