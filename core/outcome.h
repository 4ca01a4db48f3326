// outcome: what a calculation hands back, its result or the fault that stopped it, in one
// shape for every calculation unit of the program.
#pragma once

#include <variant>

namespace core {

// A calculation unit declares, in its own namespace,
//
//     enum class Fault { ... };                      // why a computation stopped
//     std::string_view MessageOf(Fault fault);       // the text the window shows, UTF-8
//     template <typename T> using Outcome = core::Outcome<T, Fault>;
//
// and every computation of the unit returns Outcome<Result>. The texts stand in the unit, once,
// where the core tests see them; a window shows a fault through platform::ShowFault or takes
// the result through platform::ResultOrShowFault (platform/bridge.h), which find MessageOf by
// the fault's namespace. A unit whose message needs a detail of the fault (a line number, a
// point name) makes Fault a struct holding the enum and the detail, and MessageOf returns a
// std::string. A long computation that the user can cancel (core/progress.h) has a Cancelled
// fault whose message is empty: the window then shows nothing and changes nothing.
template <typename T, typename F> using Outcome = std::variant<T, F>;

// The fault of an outcome, or null when it holds a result.
template <typename T, typename F> const F *FaultOf(const std::variant<T, F> &outcome) {
    return std::get_if<F>(&outcome);
}

// The result of an outcome, or null when it holds a fault.
template <typename T, typename F> const T *ResultOf(const std::variant<T, F> &outcome) {
    return std::get_if<T>(&outcome);
}

} // namespace core
