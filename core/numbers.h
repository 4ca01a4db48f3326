// numbers: reading numbers out of box texts and writing them back as texts.
// Every window goes through these, so a figure reads and prints the same everywhere.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// The leading number of a box text, read the way surveyors' old tools read it, so that
// a text that was accepted before still gives the same figure.
//
// Blanks, tabs and line feeds are ignored wherever they stand ("1 2" is 12). Then an
// optional '+' or '-', decimal digits with at most one '.', and optionally an exponent
// introduced by 'E', 'e', 'D' or 'd' with its own optional sign. Reading stops at the
// first character that does not fit and keeps what was read so far: "  12.5abc" is 12.5,
// "1,5" is 1, "1e" is 1, "1.2.3" is 1.2. A text that starts with "&H" or "&O" (either
// case) is a hexadecimal or octal integer instead; the digits are read as a non-negative
// value ("&HFFFF" is 65535).
//
// The decimal separator is always '.', whatever the locale of the machine or of the
// process (Qt sets the process locale from the environment, which would make strtod read
// "1.5" as 1 under a German locale), so the conversion goes through std::from_chars.
// Correctly rounded: the result is the double nearest to the decimal text.
//
// Never fails. A text with no number in it gives 0, and any zero result is +0 (so "-0"
// cannot leak a minus sign into a later text). A number beyond the double range gives
// +-infinity, which the computation downstream reports as a non-finite result; one
// below the smallest subnormal gives 0.
double ParseNumber(std::string_view text);

// Whether ParseNumber finds a number at the start of the text (after blanks): a digit, a sign
// or point followed by a digit, or "&H"/"&O" and a digit. "abc", "", "-", "." and "K1+000"
// hold none (ParseNumber gives 0 for them); "12abc" and "1 2" do.
bool HoldsLeadingNumber(std::string_view text);

// The text as a number, or nothing when the text is not one.
//
// After leading and trailing blanks and tabs are removed, the whole text must be an
// optional sign, digits with at most one '.' (at least one digit: "5.", ".5" are numbers,
// "." is not), and optionally an exponent 'E'/'e'/'D'/'d' with an optional sign and at
// least one digit. Anything else fails: the empty text, "1 2", "1,5", "&H10", "inf",
// "nan", and also a number whose magnitude overflows the double range. A number below
// the subnormal range reads as 0.
std::optional<double> ParseNumberStrict(std::string_view text);

// The text of a number joined into a message or a report line.
//
// The value rounded to 15 significant digits (correctly, from its exact binary value),
// trailing zeros and a trailing point removed, a '0' before the point for magnitudes
// below 1, '-' before negative values, no leading blank: 0.1 + 0.2 gives "0.3",
// 7 / 100 * 100 gives "7", 1 / 3 gives "0.333333333333333", 0.5 gives "0.5".
//
// Plain decimal notation for 1e-7 <= |v| < 1e15 (after rounding), which covers every
// survey quantity: coordinates, heights, distances, angles in any unit. Outside that
// range the text is "1.5E+15", "-5.6843418860808E-14" (mantissa trimmed the same way,
// 'E', a sign, at least two exponent digits): at 1e15 and above a 15-digit plain text
// would print an invented units digit, and below 1e-7 a value is rounding noise in
// any survey quantity, which the exponent shows at a glance. ParseNumber reads both
// forms back.
//
// Zero, negative zero included, is "0". Infinities and NaN are "inf", "-inf" and "nan";
// the windows check for non-finite results before writing, so these texts only show
// where a window does not guard a computation.
std::string NumberText(double v);

// As NumberText, but a value that is not negative gets one leading blank (the column
// where the sign would be) and a magnitude below 1 has no '0' before the point:
// 75.9624 gives " 75.9624", 0.5 gives " .5", -0.25 gives "-.25", -4.25 gives "-4.25",
// 0 and -0 give " 0", 1e-9 gives " 1E-09", infinity gives " inf".
std::string SignedNumberText(double v);

// A number through a digit mask such as "0.000", "00" or "######0.###0".
//
// The mask is made of the placeholders '0' and '#' with at most one '.'; any other
// character is ignored, as is a second '.'. With n placeholders after the point:
//  1. The value's 15-significant-digit decimal form (as NumberText) is rounded to n
//     decimals, halves away from zero, on the decimal digits rather than the binary
//     value: 2.675 (binary 2.67499999...) with "0.00" gives "2.68".
//  2. Fraction: every position up to and including the last '0' after the point shows
//     a digit; the '#' positions after it show a digit only while the rounded value
//     has a non-zero digit there or further right. A mask with a point always writes
//     the point, even with no digit after it ("######.###" writes 12 as "12.").
//  3. Integer part: every position from the leftmost '0' before the point shows a
//     digit, padded with leading zeros ("00" writes 5 as "05"); every integer digit of
//     the value is shown however few '#' the mask has; with no '0' before the point, a
//     rounded magnitude below 1 shows no integer digit (".500", and 0 through
//     "######.###" is "." alone).
//  4. A negative value is preceded by '-' -- unless it rounds to zero at the mask's
//     decimals: -0.0004 through "0.000" is "0.000", not "-0.000", since a signed zero
//     in a table of corrections reads as a value that is not there.
// Values of any magnitude are written in plain decimal (1e20 through "0.0" is
// "100000000000000000000.0"; digits beyond the 15th are zeros). Infinities and NaN give
// the same texts as NumberText.
std::string FormatMask(double v, std::string_view mask);

// v rounded to the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4,
// -2.5 -> -2), or nothing when the rounded value lies outside -32768 ... 32767 or v is
// not finite. The range is judged after rounding: 32767.5 fails (it rounds to 32768),
// -32768.5 gives -32768. Does not depend on the floating-point rounding mode.
std::optional<std::int16_t> RoundInt(double v);

} // namespace core
