#include "components/base/KVT_matrix.h"

#include "components/base/detail/column_grid.h"

#include <algorithm>

namespace kvt {

TMatrix::TMatrix(vcl::TComponent* owner) : TNotifying(owner) {}

double TMatrix::Elem(int column, int row) const {
    if (column < 1 || column > nrOfColumns_ || row < 1 || row > nrOfRows_) return 0.0;
    return cells_[detail::ColumnGridOffset(column, row, StoredRows())];
}

void TMatrix::SetElem(int column, int row, double value) {
    if (column < 1 || column > nrOfColumns_ || row < 1 || row > nrOfRows_) return;
    cells_[detail::ColumnGridOffset(column, row, StoredRows())] = value;
    Changed();
}

void TMatrix::SetSize(int columns, int rows) {
    if (columns == nrOfColumns_ && rows == nrOfRows_) return;
    columns = std::max(columns, 0);
    rows = std::max(rows, 0);
    // An empty dimension still keeps one stored cell, so the storage is never empty.
    if (!detail::ResizeColumnGrid(cells_, StoredColumns(), StoredRows(), std::max(columns, 1),
                                  std::max(rows, 1), MaxCells))
        RaiseOutOfMemory();
    // An empty matrix has no cells; clearing the stored ones keeps their old values from
    // reappearing when the matrix grows again.
    if (columns == 0 || rows == 0) std::fill(cells_.begin(), cells_.end(), 0.0);
    nrOfColumns_ = columns;
    nrOfRows_ = rows;
    Changed();
}

void TMatrix::AssignFrom(const TMatrix& source) {
    if (!detail::CopyColumnGrid(cells_, source.cells_)) RaiseOutOfMemory();
    nrOfColumns_ = source.nrOfColumns_;
    nrOfRows_ = source.nrOfRows_;
    dataID_ = source.dataID_;
    SetOnChange(source.OnChange());
    onSortExchange_ = source.onSortExchange_;
    onCalcDistance_ = source.onCalcDistance_;
}

void TMatrix::RaiseOutOfMemory() const {
    throw EKVTMatrixError("Component \"" + Name() + "\": not enough memory on heap");
}

} // namespace kvt
