// Grids: rows and columns of cells with fixed title rows and columns and a
// current cell.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "Controls.h"

namespace lanx {

enum TGridOption {
    goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect, goDrawFocusSelected,
    goRowSizing, goColSizing, goRowMoving, goColMoving, goEditing, goTabs, goRowSelect,
    goAlwaysShowEditor, goThumbTracking
};
using TGridOptions = TSet<TGridOption>;

class TCustomGrid : public TCustomControl {
    LANX_CLASS(TCustomGrid)
public:
    explicit TCustomGrid(TComponent* owner);

    int32_t ColCount() const { return FColCount; }
    void SetColCount(int32_t count);
    int32_t RowCount() const { return FRowCount; }
    void SetRowCount(int32_t count);
    int32_t FixedCols() const { return FFixedCols; }
    // Raises EInvalidOperation unless 0 <= count < ColCount.
    void SetFixedCols(int32_t count);
    int32_t FixedRows() const { return FFixedRows; }
    // Raises EInvalidOperation unless 0 <= count < RowCount.
    void SetFixedRows(int32_t count);
    int32_t DefaultColWidth() const { return FDefaultColWidth; }
    void SetDefaultColWidth(int32_t width);
    int32_t DefaultRowHeight() const { return FDefaultRowHeight; }
    void SetDefaultRowHeight(int32_t height);
    TGridOptions Options() const { return FOptions; }
    void SetOptions(TGridOptions options);

    // The current cell, outside the fixed rows and columns.
    int32_t Col() const { return FCol; }
    void SetCol(int32_t col) { MoveTo(col, FRow); }
    int32_t Row() const { return FRow; }
    void SetRow(int32_t row) { MoveTo(FCol, row); }
    // Makes (col, row) current when it is a cell outside the fixed ones and
    // SelectCell agrees; returns whether it is current afterwards.
    bool MoveTo(int32_t col, int32_t row);

protected:
    // Asked before a cell becomes current.
    virtual bool SelectCell(int32_t col, int32_t row);
    // Makes (col, row) current without asking SelectCell (a descendant
    // following its data); the cell is kept within the grid.
    void SetCurrent(int32_t col, int32_t row);
    // Sets the counts and the fixed counts at once (fixed counts are kept
    // below the counts).
    void SetGeometry(int32_t colCount, int32_t rowCount, int32_t fixedCols, int32_t fixedRows);
    // The current cell has moved.
    virtual void CurrentMoved();
    void ClampCurrent();

private:
    int32_t FColCount = 5;
    int32_t FRowCount = 5;
    int32_t FFixedCols = 1;
    int32_t FFixedRows = 1;
    int32_t FDefaultColWidth = 64;
    int32_t FDefaultRowHeight = 24;
    TGridOptions FOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect};
    int32_t FCol = 1;
    int32_t FRow = 1;
};

using TSelectCellEvent = std::function<void(TObject* Sender, int32_t Col, int32_t Row, bool& CanSelect)>;

// A grid whose cells the application draws.
class TDrawGrid : public TCustomGrid {
    LANX_CLASS(TDrawGrid)
public:
    using TCustomGrid::TCustomGrid;
    const TSelectCellEvent& OnSelectCell() const { return FOnSelectCell; }
    void SetOnSelectCell(TSelectCellEvent handler) { FOnSelectCell = std::move(handler); }

protected:
    bool SelectCell(int32_t col, int32_t row) override;

private:
    TSelectCellEvent FOnSelectCell;
};

// A grid holding a text in each cell.
class TStringGrid : public TDrawGrid {
    LANX_CLASS(TStringGrid)
public:
    using TDrawGrid::TDrawGrid;
    // Raises EListError for a cell outside the grid.
    std::string Cells(int32_t col, int32_t row) const;
    void SetCells(int32_t col, int32_t row, const std::string& text);

private:
    void CheckCell(int32_t col, int32_t row) const;
    std::map<std::pair<int32_t, int32_t>, std::string> FCells;
};

}  // namespace lanx
