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

// What a box of a window is for: a plain number, or a chainage (which may also be written in
// K-notation).
enum class BoxKind { Number, Chainage };

// A box text read for a calculation that takes texts.
struct BoxReading {
    // Whole also for a chainage in K-notation.
    NumberKind kind = NumberKind::Empty;
    // The text the calculation reads: the box text after NormalizeNumberText (so an ASCII text
    // passes unchanged and gives the calculation exactly the figure it always gave), or for a
    // chainage in K-notation its metres as the shortest text that reads back to the same double.
    std::string text;
    // The figure the calculation will compute with (see NumberInput::value).
    double value = 0;
};

BoxReading ReadBoxText(std::string_view text, BoxKind kind);

// "“半径”中不是数字，请检查": a box a computation needs holds no number. UTF-8; the label is
// quoted to at most 40 characters.
std::string NotANumberMessage(std::string_view label);

// "按 1000 计算": the figure a box read only in part was computed with, as NumberText writes it.
std::string ReadAsText(double value);

// "第 12 行第 3 个数据不是数字": a numeric field of a data file holds no number (line and field
// counted from 1).
std::string FieldNotANumberMessage(long line, int field);

// A file in which no usable record was found (binary data, a file of another kind).
inline constexpr std::string_view kNoUsableDataMessage = "文件中没有可用的数据";

// Whether a numeric field of a data file holds no number at all, full-width forms read as ASCII
// (ReadNumberInput would call it None). A blank field is not counted here: the readers treat it
// as they always have.
bool FieldHoldsNoNumber(std::string_view field);

} // namespace core
