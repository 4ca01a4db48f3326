// number_input: what a typed or read number text holds, before any figure is computed from it.
// Full-width forms from a Chinese input method read as their ASCII forms, chainages may be
// written in K-notation, and a text is told apart as a whole number, a number followed by
// something else, or no number at all, so a window never computes from a text it misread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace core {

// The text with the full-width digits ０-９, signs －, ＋, point ． (and 。 used as a point),
// Latin letters (the Ｋ of a chainage) and the ideographic space replaced by their ASCII forms;
// everything else as it was. UTF-8.
std::string NormalizeNumberText(std::string_view text);

enum class NumberKind {
    Empty,   // nothing but blanks
    Whole,   // a number and nothing else (ParseNumberStrict reads it)
    Partial, // a number followed by other characters or with blanks inside ("1.2345abc")
    None,    // no number at all ("abc", "K1+000" in a plain number box)
};

struct NumberInput {
    NumberKind kind = NumberKind::Empty;
    // The figure the program computes with: the whole number, or for Partial the part that
    // the lenient reading (ParseNumber) takes; 0 for Empty and None.
    double value = 0;
};

// What a number box or a data field holds, after NormalizeNumberText.
NumberInput ReadNumberInput(std::string_view text);

// A chainage as surveyors write it, after NormalizeNumberText: "K1+234.567" and the prefixed
// forms ("DK", "YDK", "ZDK", "CK", any letters ending in K, either case) are kilometres * 1000
// + metres, here 1234.567; a plain number is metres. Blanks around the text are allowed.
// Nothing for anything else ("K1+", "K+5", "1+234" without K, "K1+2x").
std::optional<double> ParseChainage(std::string_view text);

// A chainage in K-notation with `decimals` decimals of metres: 1234.5 with 3 gives
// "K1+234.500", -12.3 gives "K-0+012.300". Metres are zero-padded to three integer digits.
std::string ChainageText(double metres, int decimals);

} // namespace core
