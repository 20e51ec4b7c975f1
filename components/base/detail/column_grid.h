#pragma once
// Storage of the matrix components: a rectangular grid of cells stored column by
// column, with 1-based indices and a resize that keeps the overlapping cells. Internal
// to the base library; the public API is TMatrix and TByteMatrix.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <vector>

namespace kvt::detail {

template <typename T>
class TColumnGrid {
public:
    // The most cells a grid holds: 2^28, 2 GiB of doubles. A larger request is refused
    // before anything is allocated, so a product of dimensions near the int limits
    // never reaches the allocator (and never overflows: it is formed in 64 bits).
    static constexpr std::int64_t MaxCells = std::int64_t{1} << 28;

    TColumnGrid() : cells_(1, T{}) {}

    int Columns() const { return columns_; }
    int Rows() const { return rows_; }

    // Resizes to columns x rows (both at least 1), keeping the cells that exist in both
    // sizes and setting new ones to T{}. Returns false, with the grid unchanged, when
    // the storage cannot be allocated.
    bool Resize(int columns, int rows) {
        if (columns < 1 || rows < 1) return false;
        const std::int64_t count = std::int64_t{columns} * std::int64_t{rows};
        if (count > MaxCells) return false;
        std::vector<T> resized;
        try {
            resized.assign(static_cast<std::size_t>(count), T{});
        } catch (const std::bad_alloc&) {
            return false;
        } catch (const std::length_error&) {
            return false;
        }
        const int keepColumns = std::min(columns, columns_);
        const int keepRows = std::min(rows, rows_);
        for (int c = 0; c < keepColumns; ++c)
            std::copy_n(cells_.begin() + Offset(c, 0, rows_), keepRows,
                        resized.begin() + Offset(c, 0, rows));
        cells_.swap(resized);
        columns_ = columns;
        rows_ = rows;
        return true;
    }

    // 1-based access; the caller checks the indices.
    T Get(int column, int row) const { return cells_[Offset(column - 1, row - 1, rows_)]; }
    void Set(int column, int row, T value) { cells_[Offset(column - 1, row - 1, rows_)] = value; }
    void Fill(T value) { std::fill(cells_.begin(), cells_.end(), value); }
    // The cells, column after column: cell (column, row) at [(column - 1) * Rows() +
    // row - 1]. Valid until the next Resize or CopyFrom.
    const T* Data() const { return cells_.data(); }
    T* Data() { return cells_.data(); }

    // Copies another grid; returns false, with this grid unchanged, when the storage
    // cannot be allocated.
    bool CopyFrom(const TColumnGrid& other) {
        if (&other == this) return true;
        std::vector<T> copy;
        try {
            copy = other.cells_;
        } catch (const std::bad_alloc&) {
            return false;
        }
        cells_.swap(copy);
        columns_ = other.columns_;
        rows_ = other.rows_;
        return true;
    }

private:
    static std::size_t Offset(int column0, int row0, int rows) {
        return static_cast<std::size_t>(column0) * static_cast<std::size_t>(rows) +
               static_cast<std::size_t>(row0);
    }

    std::vector<T> cells_;
    int columns_ = 1;
    int rows_ = 1;
};

} // namespace kvt::detail
