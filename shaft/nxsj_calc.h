// nxsj: the two connection triangles of a shaft orientation survey (surface and underground),
// their corrected sides and angles, and the report of both. The arithmetic behind the window;
// texts of the boxes in, texts for the boxes out; no Qt.
#pragma once

#include "core/outcome.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace nxsj_calc {

// This window's π, as its results have always been computed with it.
inline constexpr double kPi = 3.141592654;

// The mask of the result boxes and of the stored wire distances: four decimals always shown.
inline constexpr std::string_view kMask = "####0.###0";

// The eight input boxes as typed. Angles are packed d.mmss, distances metres.
struct Inputs {
    std::string Text1; // α, surface
    std::string Text2; // b, surface (nearer wire)
    std::string Text3; // c, surface (farther wire)
    std::string Text7; // measured wire distance, surface
    std::string Text4; // α', underground
    std::string Text5; // b'
    std::string Text6; // c'
    std::string Text8; // measured wire distance, underground
};

// What a solve leaves for the report of one triangle. Before the first solve the texts are
// empty and the misclosure 0, which the report then shows.
struct TriangleState {
    std::string wireComputed;   // a₀, through kMask
    std::string wireDifference; // measured minus computed wire distance, through kMask
    double misclosure = 0;      // 180° minus the sum of the three angles, radians
};

struct State {
    TriangleState surface;
    TriangleState underground;
};

struct Solution {
    std::array<std::string, 12> Text9; // a, b, c, α, β, γ, a', b', c', α', β', γ'
    State state;
};

// Why the triangles were not solved; nothing then changes in the window.
enum class Fault {
    Incomplete, // one of the eight boxes is empty
    Degenerate, // no triangle fits the measurements (zero wire distance, sine above 1, overflow)
};

// The text the window shows for a fault (UTF-8).
std::string_view MessageOf(Fault fault);

template <typename T> using Outcome = core::Outcome<T, Fault>;

// Both triangles solved, or why not.
Outcome<Solution> Solve(const Inputs &in);

// The texts a report is made of: the current texts of the input and result boxes and the state
// of the last solve.
struct ReportTexts {
    Inputs inputs;
    std::array<std::string, 12> Text9;
    State state;
};

// The fourteen lines of the report, without line ends.
std::vector<std::string> ReportLines(const ReportTexts &texts);

} // namespace nxsj_calc
