/*
 * Keeps a grid's counts, fixed counts and current cell consistent with one another. A setter that
 * changes a count first restores the fixed count below it, then pulls the current cell back into
 * the movable area, and reports through Changed last. Ordinary moves go through MoveTo, which asks
 * SelectCell and then calls CurrentMoved, while SetCurrent and SetGeometry let a descendant impose
 * a state without asking. The draw grid turns SelectCell into an event, and the string grid adds a
 * sparse map of texts keyed by column and row.
 */
#include "Grids.h"

#include <algorithm>

#include "Publish.h"

namespace lanx {

namespace {

// TCustomGrid itself publishes nothing, so a descendant that wants these properties calls this
// with its own builder.
template <class T>
void PublishGrid(TClassBuilder<T>& b) {
    publish::Prop(b, "ColCount", &TCustomGrid::ColCount, &TCustomGrid::SetColCount);
    publish::Prop(b, "DefaultColWidth", &TCustomGrid::DefaultColWidth, &TCustomGrid::SetDefaultColWidth);
    publish::Prop(b, "DefaultRowHeight", &TCustomGrid::DefaultRowHeight, &TCustomGrid::SetDefaultRowHeight);
    publish::Prop(b, "FixedCols", &TCustomGrid::FixedCols, &TCustomGrid::SetFixedCols);
    publish::Prop(b, "FixedRows", &TCustomGrid::FixedRows, &TCustomGrid::SetFixedRows);
    publish::Font(b);
    // The names stand in the declaration order of TGridOption; a new option needs its name at the
    // same position.
    publish::Set(b, "Options", &TCustomGrid::Options, &TCustomGrid::SetOptions,
                 {"goFixedVertLine", "goFixedHorzLine", "goVertLine", "goHorzLine", "goRangeSelect",
                  "goDrawFocusSelected", "goRowSizing", "goColSizing", "goRowMoving", "goColMoving", "goEditing",
                  "goTabs", "goRowSelect", "goAlwaysShowEditor", "goThumbTracking"});
    publish::Prop(b, "RowCount", &TCustomGrid::RowCount, &TCustomGrid::SetRowCount);
    publish::OnClick(b);
    publish::OnDblClick(b);
}

}  // namespace

LANX_REGISTER(TCustomGrid, TCustomControl, b) {}

TCustomGrid::TCustomGrid(TComponent* owner) : TCustomControl(owner) {
    SetBounds(0, 0, 320, 120);
    SetColor(clWindow);
    SetTabStop(true);
}

// Counts below 1 become 1. With 5 columns, 2 fixed and column 4 current, a count of 2 lowers the
// fixed columns to 1 and moves the current column to 1.
void TCustomGrid::SetColCount(int32_t count) {
    count = std::max(count, 1);
    if (count == FColCount) return;
    FColCount = count;
    // Must come before ClampCurrent, whose lower bound would otherwise exceed its upper one. A
    // single column leaves no fixed column.
    if (FFixedCols >= count) FFixedCols = count - 1;
    ClampCurrent();
    Changed("ColCount");
}

void TCustomGrid::SetRowCount(int32_t count) {
    count = std::max(count, 1);
    if (count == FRowCount) return;
    FRowCount = count;
    if (FFixedRows >= count) FFixedRows = count - 1;
    ClampCurrent();
    Changed("RowCount");
}

void TCustomGrid::SetFixedCols(int32_t count) {
    // An unsuitable count is refused here, not adjusted as in SetGeometry. With 5 columns, 4 is
    // accepted and 5 throws, so raise ColCount first when both grow.
    if (count < 0 || count >= FColCount)
        throw EInvalidOperation("Die Anzahl fester Spalten muss kleiner als die Spaltenanzahl sein");
    FFixedCols = count;
    ClampCurrent();
    Changed("FixedCols");
}

void TCustomGrid::SetFixedRows(int32_t count) {
    if (count < 0 || count >= FRowCount)
        throw EInvalidOperation("Die Anzahl fester Zeilen muss kleiner als die Zeilenanzahl sein");
    FFixedRows = count;
    ClampCurrent();
    Changed("FixedRows");
}

void TCustomGrid::SetDefaultColWidth(int32_t width) { SetProp(FDefaultColWidth, width, "DefaultColWidth"); }
void TCustomGrid::SetDefaultRowHeight(int32_t height) { SetProp(FDefaultRowHeight, height, "DefaultRowHeight"); }
void TCustomGrid::SetOptions(TGridOptions options) { SetProp(FOptions, options, "Options"); }

void TCustomGrid::ClampCurrent() {
    // std::clamp needs its lower bound to be no greater than its upper one, which holds as long as
    // each fixed count stays below its count.
    FCol = std::clamp(FCol, FFixedCols, FColCount - 1);
    FRow = std::clamp(FRow, FFixedRows, FRowCount - 1);
}

bool TCustomGrid::MoveTo(int32_t col, int32_t row) {
    if (col < FFixedCols || col >= FColCount || row < FFixedRows || row >= FRowCount) return false;
    // The cell that is already current counts as success, without asking SelectCell or sending a
    // notification.
    if (col == FCol && row == FRow) return true;
    // Asked before anything is stored, so a refusal leaves the old cell current.
    if (!SelectCell(col, row)) return false;
    FCol = col;
    FRow = row;
    Changed("Selection");
    CurrentMoved();
    return true;
}

bool TCustomGrid::SelectCell(int32_t, int32_t) { return true; }

// Does not call CurrentMoved, so a descendant that follows its data does not get its own move
// reported back as a user's.
void TCustomGrid::SetCurrent(int32_t col, int32_t row) {
    const int32_t oldCol = FCol, oldRow = FRow;
    FCol = col;
    FRow = row;
    ClampCurrent();
    // Compared after clamping: with 5 columns and column 4 current, a request for column 9 in the
    // same row ends at 4 and sends nothing.
    if (FCol != oldCol || FRow != oldRow) Changed("Selection");
}

// Changes all four values under one notification, so no observer sees a half-changed grid. Counts
// are settled first because they bound the fixed counts: (0, 3, 2, 5) becomes 1 column, 3 rows, 0
// fixed columns and 2 fixed rows.
void TCustomGrid::SetGeometry(int32_t colCount, int32_t rowCount, int32_t fixedCols, int32_t fixedRows) {
    colCount = std::max(colCount, 1);
    rowCount = std::max(rowCount, 1);
    fixedCols = std::clamp(fixedCols, 0, colCount - 1);
    fixedRows = std::clamp(fixedRows, 0, rowCount - 1);
    if (colCount == FColCount && rowCount == FRowCount && fixedCols == FFixedCols && fixedRows == FFixedRows) return;
    FColCount = colCount;
    FRowCount = rowCount;
    FFixedCols = fixedCols;
    FFixedRows = fixedRows;
    ClampCurrent();
    Changed("Geometry");
}
void TCustomGrid::CurrentMoved() {}

LANX_REGISTER(TDrawGrid, TCustomGrid, b) {
    PublishGrid(b);
    b.Property("OnSelectCell", &TDrawGrid::OnSelectCell, &TDrawGrid::SetOnSelectCell);
}

bool TDrawGrid::SelectCell(int32_t col, int32_t row) {
    // Starts as true so that a grid without a handler allows every cell; a handler refuses by
    // clearing it through the reference.
    bool can = true;
    if (FOnSelectCell) FOnSelectCell(this, col, row, can);
    return can;
}

LANX_REGISTER(TStringGrid, TDrawGrid, b) {}

// Fixed cells pass this check, unlike in MoveTo, because title rows and columns hold texts too.
void TStringGrid::CheckCell(int32_t col, int32_t row) const {
    if (col < 0 || row < 0 || col >= ColCount() || row >= RowCount()) throw EListError();
}

std::string TStringGrid::Cells(int32_t col, int32_t row) const {
    CheckCell(col, row);
    auto it = FCells.find({col, row});
    return it == FCells.end() ? std::string() : it->second;
}

void TStringGrid::SetCells(int32_t col, int32_t row, const std::string& text) {
    CheckCell(col, row);
    // An empty text is stored as no entry, which Cells reads back as an empty string, so the map
    // grows with the filled cells and not with the size of the grid.
    if (text.empty()) FCells.erase({col, row});
    else FCells[{col, row}] = text;
    Changed("Cells");
}

}  // namespace lanx
