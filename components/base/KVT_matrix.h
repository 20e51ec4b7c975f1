#pragma once
// TMatrix: a rectangular matrix of doubles, a non-visual component.

#include "components/base/KVT_kvtbase.h"

#include "platform/classes.h"
#include "platform/notifying.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kvt {

class EKVTMatrixError : public EKVTError {
public:
    using EKVTError::EKVTError;
};

// (Sender, Row1, Row2, var Distance)
using TOnCalcDistanceEvent =
    std::function<void(TObject* sender, int row1, int row2, double& distance)>;

// A matrix of doubles, 1-based and column first: Elem(column, row). A dimension may be
// 0; at least one cell is always stored. Reads outside the matrix give 0.0 and writes
// there are ignored. A size whose storage cannot be allocated (more than
// MaxCells cells, or memory exhausted) raises EKVTMatrixError
// "Component "<Name>": not enough memory on heap" and leaves the matrix unchanged.
class TMatrix : public vcl::TNotifying<TMatrix, vcl::TComponent> {
public:
    // The most cells a matrix stores: 2^28, 2 GiB of doubles. A larger size is refused
    // before anything is allocated.
    static constexpr std::int64_t MaxCells = std::int64_t{1} << 28;

    // --- construction ----------------------------------------------------------------
    // One column, one row, the cell 0.0, DataID empty.
    explicit TMatrix(vcl::TComponent* owner);

    // --- properties --------------------------------------------------------------------
    int NrOfColumns() const { return nrOfColumns_; } // default 1
    void SetNrOfColumns(int value) { SetSize(value, nrOfRows_); }
    int NrOfRows() const { return nrOfRows_; } // default 1
    void SetNrOfRows(int value) { SetSize(nrOfColumns_, value); }
    const std::string& DataID() const { return dataID_; } // free text, default empty
    void SetDataID(const std::string& value) { dataID_ = value; }

    // Cell (column, row), 1-based; 0.0 outside 1..NrOfColumns x 1..NrOfRows.
    double Elem(int column, int row) const;
    // Stores the value and raises OnChange; ignored outside the matrix.
    void SetElem(int column, int row, double value);
    // The stored cells for bulk reading, column after column: cell (column, row) at
    // [(column - 1) * NrOfRows() + row - 1]. Valid until the size changes or the matrix
    // is assigned; a reader that runs foreign code in between compares the pointer again.
    const double* CellData() const { return cells_.data(); }
    // The same for bulk writing; writes through it raise no OnChange.
    double* CellData() { return cells_.data(); }

    // --- events --------------------------------------------------------------------------
    // OnChange (TNotifying) is raised after every change of size or cell.

    // Kept for sort and distance operations; no operation of this class raises them.
    const TSortExchgEvent& OnSortExchange() const { return onSortExchange_; }
    void SetOnSortExchange(TSortExchgEvent handler) { onSortExchange_ = std::move(handler); }
    const TOnCalcDistanceEvent& OnCalcDistance() const { return onCalcDistance_; }
    void SetOnCalcDistance(TOnCalcDistanceEvent handler) { onCalcDistance_ = std::move(handler); }

    // --- operations -----------------------------------------------------------------------
    // Nothing happens when both values equal the current size. Otherwise negative
    // values count as 0, the cells of the overlap are kept, new cells are 0.0, and
    // OnChange is raised.
    void SetSize(int columns, int rows);

protected:
    // Assign from another TMatrix copies its size, DataID, cells and the three event
    // handlers, without raising OnChange. Any other source raises the assignment error.
    void AssignFrom(const TMatrix& source) override;

private:
    [[noreturn]] void RaiseOutOfMemory() const;
    // The size of the stored grid: an empty dimension keeps one stored cell.
    int StoredColumns() const { return nrOfColumns_ > 0 ? nrOfColumns_ : 1; }
    int StoredRows() const { return nrOfRows_ > 0 ? nrOfRows_ : 1; }

    // StoredColumns x StoredRows cells, column after column (detail/column_grid.h).
    std::vector<double> cells_ = std::vector<double>(1);
    int nrOfColumns_ = 1;
    int nrOfRows_ = 1;
    std::string dataID_;
    TSortExchgEvent onSortExchange_;
    TOnCalcDistanceEvent onCalcDistance_;
};

} // namespace kvt
