#pragma once
// Storage of the matrix components: a rectangular grid of cells stored column by
// column in a vector, with 1-based indices and a resize that keeps the overlapping
// cells. Internal to the base library: the matrices keep the vector and the grid's
// size themselves, and their sources work on them through these routines.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <stdexcept>
#include <vector>

namespace kvt::detail {

// The place of cell (column, row), 1-based, in a grid of the given number of rows; the
// caller checks the indices.
inline std::size_t ColumnGridOffset(int column, int row, int rows) {
    return static_cast<std::size_t>(column - 1) * static_cast<std::size_t>(rows) +
           static_cast<std::size_t>(row - 1);
}

// Resizes the cells of a columns x rows grid to newColumns x newRows (both at least 1),
// keeping the cells that exist in both sizes and setting new ones to T{}. Returns false,
// with the cells unchanged, when the grid would hold more than maxCells cells or the
// storage cannot be allocated; the product is formed in 64 bits, so sizes near the int
// limits never overflow and never reach the allocator.
template <typename T>
bool ResizeColumnGrid(std::vector<T>& cells, int columns, int rows, int newColumns, int newRows,
                      std::int64_t maxCells) {
    if (newColumns < 1 || newRows < 1) return false;
    const std::int64_t count = std::int64_t{newColumns} * std::int64_t{newRows};
    if (count > maxCells) return false;
    std::vector<T> resized;
    try {
        resized.assign(static_cast<std::size_t>(count), T{});
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    const int keepColumns = std::min(newColumns, columns);
    const int keepRows = std::min(newRows, rows);
    for (int c = 1; c <= keepColumns; ++c)
        std::copy_n(cells.begin() + ColumnGridOffset(c, 1, rows), keepRows,
                    resized.begin() + ColumnGridOffset(c, 1, newRows));
    cells.swap(resized);
    return true;
}

// Copies the cells of another grid; returns false, with the cells unchanged, when the
// storage cannot be allocated.
template <typename T>
bool CopyColumnGrid(std::vector<T>& cells, const std::vector<T>& source) {
    if (&source == &cells) return true;
    std::vector<T> copy;
    try {
        copy = source;
    } catch (const std::bad_alloc&) {
        return false;
    }
    cells.swap(copy);
    return true;
}

} // namespace kvt::detail
