#include "components/base/KVT_matrix.h"

#include <algorithm>

namespace kvt {

TMatrix::TMatrix(vcl::TComponent* owner) : vcl::TComponent(owner) {}

double TMatrix::Elem(int column, int row) const {
    if (column < 1 || column > nrOfColumns_ || row < 1 || row > nrOfRows_) return 0.0;
    return cells_.Get(column, row);
}

void TMatrix::SetElem(int column, int row, double value) {
    if (column < 1 || column > nrOfColumns_ || row < 1 || row > nrOfRows_) return;
    cells_.Set(column, row, value);
    Changed();
}

void TMatrix::SetSize(int columns, int rows) {
    if (columns == nrOfColumns_ && rows == nrOfRows_) return;
    columns = std::max(columns, 0);
    rows = std::max(rows, 0);
    // An empty dimension still keeps one stored cell, so the storage is never empty.
    if (!cells_.Resize(std::max(columns, 1), std::max(rows, 1))) RaiseOutOfMemory();
    // An empty matrix has no cells; clearing the stored ones keeps their old values from
    // reappearing when the matrix grows again.
    if (columns == 0 || rows == 0) cells_.Fill(0.0);
    nrOfColumns_ = columns;
    nrOfRows_ = rows;
    Changed();
}

void TMatrix::Assign(const vcl::TPersistent* source) {
    if (const auto* other = dynamic_cast<const TMatrix*>(source)) {
        if (other == this) return;
        if (!cells_.CopyFrom(other->cells_)) RaiseOutOfMemory();
        nrOfColumns_ = other->nrOfColumns_;
        nrOfRows_ = other->nrOfRows_;
        dataID_ = other->dataID_;
        onChange_ = other->onChange_;
        onSortExchange_ = other->onSortExchange_;
        onCalcDistance_ = other->onCalcDistance_;
        return;
    }
    vcl::TComponent::Assign(source);
}

void TMatrix::AssignTo(vcl::TPersistent* dest) const {
    if (auto* other = dynamic_cast<TMatrix*>(dest))
        other->Assign(this);
    else
        vcl::TComponent::AssignTo(dest);
}

void TMatrix::RaiseOutOfMemory() const {
    throw EKVTMatrixError("Component \"" + Name() + "\": not enough memory on heap");
}

void TMatrix::Changed() {
    if (onChange_) onChange_(this);
}

} // namespace kvt
