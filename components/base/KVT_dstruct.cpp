#include "components/base/KVT_dstruct.h"

#include "components/base/detail/column_grid.h"

#include <algorithm>

namespace kvt {

TByteMatrix::TByteMatrix(vcl::TComponent* owner) : TNotifying(owner) {}

void TByteMatrix::SetNrOfColumns(int value) {
    // Clamping comes first because SetSize ignores values below 1: 0 columns becomes 1 here, but
    // leaves the matrix alone there.
    SetSize(std::max(value, 1), NrOfRows());
}

void TByteMatrix::SetNrOfRows(int value) {
    SetSize(NrOfColumns(), std::max(value, 1));
}

bool TByteMatrix::Contains(int column, int row) const {
    return column >= 1 && column <= nrOfColumns_ && row >= 1 && row <= nrOfRows_;
}

std::uint8_t TByteMatrix::Elem(int column, int row) const {
    return Contains(column, row) ? cells_[detail::ColumnGridOffset(column, row, nrOfRows_)]
                                 : std::uint8_t{0};
}

void TByteMatrix::SetElem(int column, int row, std::uint8_t value) {
    if (!Contains(column, row)) return;
    cells_[detail::ColumnGridOffset(column, row, nrOfRows_)] = value;
    Changed();
}

void TByteMatrix::SetSize(int columns, int rows) {
    if (columns < 1 || rows < 1) return;
    if (columns == nrOfColumns_ && rows == nrOfRows_) return;
    if (!detail::ResizeColumnGrid(cells_, nrOfColumns_, nrOfRows_, columns, rows, MaxCells))
        RaiseOutOfMemory();
    nrOfColumns_ = columns;
    nrOfRows_ = rows;
    Changed();
}

void TByteMatrix::Fill(std::uint8_t value) {
    std::fill(cells_.begin(), cells_.end(), value);
    Changed();
}

void TByteMatrix::AssignFrom(const TByteMatrix& source) {
    if (!detail::CopyColumnGrid(cells_, source.cells_)) RaiseOutOfMemory();
    nrOfColumns_ = source.nrOfColumns_;
    nrOfRows_ = source.nrOfRows_;
    SetOnChange(source.OnChange());
}

void TByteMatrix::RaiseOutOfMemory() const {
    throw EKVTDStructError("Component \"" + Name() + "\": not enough memory on heap");
}

} // namespace kvt
