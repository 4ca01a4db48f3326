// progress: how a long computation tells how far it has come and learns that the user has
// cancelled it, without knowing who shows the progress (a window's dialog, or nobody).
#pragma once

#include <cstddef>

namespace core {

class Progress {
public:
    virtual ~Progress() = default;
    // Called now and then with the fraction done, 0 ... 1, or -1 when the total is not known
    // (a file read line by line). False when the user has cancelled:
    // the computation then stops at once and returns its Cancelled fault, whose message is
    // empty (the user knows), and the window leaves its results as they were.
    virtual bool Step(double fraction) = 0;
};

// Asks `progress` (which may be null: nobody watches) every `every` items of a loop over
// `total` items (0: not known), so a million-row loop pays for a few hundred calls, not a
// million.
class ProgressTicker {
public:
    ProgressTicker(Progress *progress, std::size_t total, std::size_t every = 4096)
        : progress_(progress), total_(total), every_(every) {}

    // False when the user has cancelled; call once per item with the items done so far.
    bool Tick(std::size_t done) {
        if (progress_ == nullptr || done % every_ != 0 || done == 0)
            return true;
        return progress_->Step(
            total_ == 0 ? -1.0 : static_cast<double>(done) / static_cast<double>(total_));
    }

private:
    Progress *progress_;
    std::size_t total_;
    std::size_t every_;
};

} // namespace core
