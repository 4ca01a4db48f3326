// grid_cells: the texts of a grid's cells, packed so that a table of 100,000 rows costs a few
// bytes per cell instead of one heap block per cell.
#pragma once

#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// A rows × cols rectangle of texts, all empty at first. The characters of every cell live in
// one shared buffer; a cell is an (offset, length) pair into it. A text that fits where the old
// one was overwrites it; a longer one goes to the end of the buffer and the old characters
// become garbage, which is squeezed out once it outweighs the live characters.
class GridCells {
public:
    int Rows() const { return rows_; }
    int Cols() const { return cols_; }

    // Keeps the cells that remain inside the new rectangle; new cells are empty.
    void Resize(int rows, int cols);

    // Out-of-range reads give an empty text.
    QString Text(int row, int col) const;
    // Out-of-range writes are ignored. Returns false when the text was not stored: out of
    // range, or more than 4 G characters in the whole grid.
    bool SetText(int row, int col, QStringView text);

    // Characters held, live and dead, for tests of the garbage handling.
    std::size_t BufferSize() const { return chars_.size(); }

private:
    struct Span {
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
    };

    bool InRange(int row, int col) const {
        return row >= 0 && row < rows_ && col >= 0 && col < cols_;
    }
    std::size_t Index(int row, int col) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_) +
               static_cast<std::size_t>(col);
    }
    void Compact();
    void CompactIfWasteful();

    int rows_ = 0;
    int cols_ = 0;
    std::vector<char16_t> chars_;
    std::vector<Span> spans_;
    std::size_t garbage_ = 0;
};

} // namespace platform
