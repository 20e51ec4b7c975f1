/*
 * Guards a resizable byte grid: coordinates are checked before a cell is touched, and edits made
 * through these methods end in Changed. Both dimension setters go through SetSize, which stays
 * silent when nothing changes and throws before notifying when storage fails.
 */
#include "components/base/KVT_dstruct.h"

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
    return column >= 1 && column <= cells_.Columns() && row >= 1 && row <= cells_.Rows();
}

std::uint8_t TByteMatrix::Elem(int column, int row) const {
    return Contains(column, row) ? cells_.Get(column, row) : std::uint8_t{0};
}

void TByteMatrix::SetElem(int column, int row, std::uint8_t value) {
    if (!Contains(column, row)) return;
    cells_.Set(column, row, value);
    // Raised even if the cell already held this value.
    Changed();
}

void TByteMatrix::SetSize(int columns, int rows) {
    if (columns < 1 || rows < 1) return;
    if (columns == cells_.Columns() && rows == cells_.Rows()) return;
    if (!cells_.Resize(columns, rows)) RaiseOutOfMemory();
    Changed();
}

void TByteMatrix::Fill(std::uint8_t value) {
    cells_.Fill(value);
    Changed();
}

void TByteMatrix::AssignFrom(const TByteMatrix& source) {
    if (!cells_.CopyFrom(source.cells_)) RaiseOutOfMemory();
    SetOnChange(source.OnChange());
}

void TByteMatrix::RaiseOutOfMemory() const {
    throw EKVTDStructError("Component \"" + Name() + "\": not enough memory on heap");
}

} // namespace kvt
