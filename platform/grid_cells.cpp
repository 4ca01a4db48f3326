// grid_cells: the texts of a grid's cells, packed so that a table of 100,000 rows costs a few
// bytes per cell instead of one heap block per cell.
#include "platform/grid_cells.h"

#include <algorithm>
#include <limits>

namespace platform {
namespace {

// Below this much garbage squeezing is not worth a pass over the whole grid.
constexpr std::size_t kMinGarbageToCompact = 1 << 16;

} // namespace

// Characters of cells that fall outside the new rectangle are not erased; their lengths are added
// to garbage_, and a compaction may follow.
void GridCells::Resize(int rows, int cols) {
    // Negative sizes count as zero, so Resize(-3, 5) leaves no cells and releases the buffer
    // below.
    rows = std::max(rows, 0);
    cols = std::max(cols, 0);
    if (rows == rows_ && cols == cols_)
        return;
    // With the column count unchanged the row-major stride stays the same, so a plain resize keeps
    // every surviving cell at its index. Shrinking 10 rows of 3 columns to 4 rows counts spans
    // 12..29 as garbage. When growing, the loop starts at spans_.size() and counts nothing.
    if (cols == cols_) {
        // Rows are contiguous, so only the cut-off tail has to be counted as garbage.
        for (std::size_t i = Index(std::min(rows, rows_), 0); i < spans_.size(); ++i)
            garbage_ += spans_[i].length;
        spans_.resize(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
    } else {
        // The stride changes here, and Index still uses the old cols_, so new positions are
        // computed by hand. Going from 3 to 2 columns moves cell (1,1) from index 4 to 3 and drops
        // cell (1,2).
        std::vector<Span> spans(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
        for (int r = 0; r < rows_; ++r)
            for (int c = 0; c < cols_; ++c) {
                const Span span = spans_[Index(r, c)];
                if (r < rows && c < cols)
                    spans[static_cast<std::size_t>(r) * static_cast<std::size_t>(cols) +
                          static_cast<std::size_t>(c)] = span;
                else
                    garbage_ += span.length;
            }
        // Only the spans move; their offsets still point into the unchanged chars_.
        spans_.swap(spans);
    }
    rows_ = rows;
    cols_ = cols;
    // With no cells left, nothing refers to chars_, so its storage is freed and garbage_ is reset.
    if (spans_.empty()) {
        chars_.clear();
        chars_.shrink_to_fit();
        garbage_ = 0;
    } else {
        CompactIfWasteful();
    }
}

QString GridCells::Text(int row, int col) const {
    if (!InRange(row, col))
        return QString();
    const Span span = spans_[Index(row, col)];
    if (span.length == 0)
        return QString();
    // QChar holds one UTF-16 code unit, so the char16_t buffer is read as QChars.
    return QString(reinterpret_cast<const QChar *>(chars_.data() + span.offset),
                   static_cast<qsizetype>(span.length));
}

bool GridCells::SetText(int row, int col, QStringView text) {
    if (!InRange(row, col))
        return false;
    // Offsets are 32-bit, so the buffer must never grow beyond this many units.
    constexpr std::size_t kLimit = std::numeric_limits<std::uint32_t>::max();
    const auto length = static_cast<std::size_t>(text.size());
    Span &span = spans_[Index(row, col)];
    // A text no longer than the old one is written in place. The leftover tail becomes garbage: a
    // 5-unit cell set to "ab" leaves 3 units of garbage.
    if (length <= span.length) {
        std::copy(text.utf16(), text.utf16() + length, chars_.begin() + span.offset);
        garbage_ += span.length - length;
        span.length = static_cast<std::uint32_t>(length);
        // An empty span gets offset 0, as fresh spans and Compact give it.
        if (length == 0)
            span.offset = 0;
        return true;
    }
    // Compacting may free enough room. If it does not, the cell keeps its old text and false is
    // returned.
    if (chars_.size() + length > kLimit) {
        Compact();
        if (chars_.size() + length > kLimit)
            return false;
    }
    garbage_ += span.length;
    span.offset = static_cast<std::uint32_t>(chars_.size());
    span.length = static_cast<std::uint32_t>(length);
    chars_.insert(chars_.end(), text.utf16(), text.utf16() + length);
    CompactIfWasteful();
    return true;
}

void GridCells::CompactIfWasteful() {
    // Example: 120,000 units of garbage in a 200,000-unit buffer compacts, because it passes both
    // tests; the same garbage in a 300,000-unit buffer does not.
    if (garbage_ >= kMinGarbageToCompact && garbage_ * 2 > chars_.size())
        Compact();
}

void GridCells::Compact() {
    std::vector<char16_t> chars;
    // Live units number chars_.size() - garbage_, so the new buffer is allocated once.
    chars.reserve(chars_.size() - garbage_);
    for (Span &span : spans_) {
        const auto offset = static_cast<std::uint32_t>(chars.size());
        chars.insert(chars.end(), chars_.begin() + span.offset,
                     chars_.begin() + span.offset + span.length);
        // Spans are copied in cell order, so live texts end up packed back to back.
        span.offset = span.length ? offset : 0;
    }
    chars_.swap(chars);
    garbage_ = 0;
}

} // namespace platform
