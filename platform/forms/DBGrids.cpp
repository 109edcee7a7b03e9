/*
 * Keeps the display texts of all records in FRows, so that cells can be read without moving the
 * data set. Link events take one of three paths: Refetch walks the data set and rebuilds columns
 * and rows, Scrolled finds the new current row by its bookmark, and CurrentRecordChanged renews
 * the texts of that one row. FFetching shuts all three while Refetch moves the data set itself. A
 * selection in the grid runs the other way: it moves the data set, and the scroll event that
 * follows sets FCurrent.
 */
#include "DBGrids.h"

#include <algorithm>

#include "DBCtrls.h"
#include "Publish.h"

namespace lanx {

// A program that links the grid links the other data-aware controls too, so
// that a description finds every one of them by name.
[[maybe_unused]] static const bool DBCtrlsLinked = !DBCtrlsClasses().empty();

void TGridDataLink::ActiveChanged() { FGrid.Refetch(); }
void TGridDataLink::DataSetChanged() { FGrid.Refetch(); }
void TGridDataLink::DataSetScrolled(int) { FGrid.Scrolled(); }
void TGridDataLink::LayoutChanged() { FGrid.Refetch(); }
// The field is ignored, since CurrentRecordChanged compares the whole row anyway.
void TGridDataLink::RecordChanged(TField*) { FGrid.CurrentRecordChanged(); }
void TGridDataLink::EditingChanged() { FGrid.CurrentRecordChanged(); }

// ---------------------------------------------------------------------------

LANX_REGISTER(TCustomDBGrid, TCustomGrid, b) {}

TCustomDBGrid::TCustomDBGrid(TComponent* owner) : TCustomGrid(owner), FLink(*this) {
    SetBounds(0, 0, 320, 120);
    FTitleFont.SetOnChange([this](TObject*) { Changed("TitleFont"); });
    UpdateGeometry();
}

// Detaching the link can call back into Refetch, so it happens here in the body, where the members
// still exist, and after the columns have been given up.
TCustomDBGrid::~TCustomDBGrid() {
    for (TField* f : FColumns) RemoveFreeNotification(f);
    FColumns.clear();
    FLink.SetDataSource(nullptr);
}

void TCustomDBGrid::SetDataSource(TDataSource* source) {
    if (source == FLink.DataSource()) return;
    if (TDataSource* old = FLink.DataSource()) RemoveFreeNotification(old);
    FLink.SetDataSource(source);
    if (source) FreeNotification(source);
    Refetch();
}

void TCustomDBGrid::Notification(TComponent* component, TOperation operation) {
    TCustomGrid::Notification(component, operation);
    if (operation != opRemove || !component) return;
    if (component == FLink.DataSource()) {
        FLink.SetDataSource(nullptr);
        Refetch();
    } else if (std::find(FColumns.begin(), FColumns.end(), component) != FColumns.end()) {
        // A field of a column went away: the columns are read again (or
        // emptied while the data set cannot be read).
        FColumns.erase(std::remove(FColumns.begin(), FColumns.end(), component), FColumns.end());
        // The stored texts are indexed by column, so they no longer fit once a column is gone:
        // after losing column 1 of three, Texts[1] would still be the lost field's text. The grid
        // has no records until the next Refetch, which a scroll also brings about, as it finds no
        // matching row.
        FRows.clear();
        FCurrent = -1;
        UpdateGeometry();
        Changed("Columns");
    }
}

void TCustomDBGrid::SetOptions(TDBGridOptions options) {
    if (options == FOptions) return;
    FOptions = options;
    // dgIndicator and dgTitles decide the fixed column and row, so the counts must be right before
    // the peer hears of the options.
    UpdateGeometry();
    Changed("Options");
}

TField* TCustomDBGrid::Columns(int column) const {
    if (column < 0 || column >= ColumnCount()) throw EListError();
    return FColumns[static_cast<size_t>(column)];
}

std::string TCustomDBGrid::ColumnTitle(int column) const { return Columns(column)->DisplayLabel(); }

// Both indexes count data cells from 0, without the title row and the indicator column. Each row
// has one text per column because Refetch fills it from the same FColumns.
std::string TCustomDBGrid::CellText(int column, int record) const {
    if (column < 0 || column >= ColumnCount() || record < 0 || record >= RecordCount()) throw EListError();
    return FRows[static_cast<size_t>(record)].Texts[static_cast<size_t>(column)];
}

// The index is checked because the geometry keeps one data column even when FColumns is empty.
TField* TCustomDBGrid::SelectedField() const {
    const int index = SelectedIndex();
    return index >= 0 && index < ColumnCount() ? FColumns[static_cast<size_t>(index)] : nullptr;
}

// Reads whatever record the data set stands on; the caller must have moved it to the row it wants.
std::vector<std::string> TCustomDBGrid::CurrentTexts() const {
    std::vector<std::string> texts;
    texts.reserve(FColumns.size());
    for (TField* f : FColumns) texts.push_back(f->DisplayText());
    return texts;
}

void TCustomDBGrid::Refetch() {
    if (FFetching) return;
    TDataSet* ds = FLink.Active() ? FLink.DataSet() : nullptr;
    if (ds && ds->State() != dsBrowse) {
        // Editing or inserting: the data set cannot move; the current
        // record shows its values as they stand.
        CurrentRecordChanged();
        return;
    }
    // These pointers are still valid here, because Notification takes a freed field out of
    // FColumns.
    for (TField* f : FColumns) RemoveFreeNotification(f);
    FColumns.clear();
    FRows.clear();
    FCurrent = -1;
    if (ds) {
        for (int i = 0; i < ds->FieldCount(); ++i)
            if (TField* f = ds->Fields(i); f->Visible()) {
                FColumns.push_back(f);
                FreeNotification(f);
            }
        FFetching = true;
        // Position, Bof and Eof are saved before First changes them. The bookmark alone would not
        // do, as it names a record and not whether the data set stood at an end.
        const TBookmark here = ds->GetBookmark();
        const bool wasBof = ds->Bof(), wasEof = ds->Eof();
        // Keeps the other controls on this data set from following the walk through its records.
        ds->DisableControls();
        try {
            for (ds->First(); !ds->Eof(); ds->Next()) {
                TRow row{ds->GetBookmark(), CurrentTexts()};
                // The row is not stored yet, so the count equals its coming index: with two rows
                // stored, a match sets FCurrent to 2.
                if (here.Valid && row.Mark.Valid && row.Mark.Row == here.Row) FCurrent = RecordCount();
                FRows.push_back(std::move(row));
            }
            // Back to the record, with Bof and Eof as they were.
            if (wasBof || !here.Valid) {
                ds->First();
            } else if (wasEof) {
                ds->Last();
                // Next from the last record leaves Eof set, which the loop above relies on as
                // well.
                ds->Next();
            } else {
                ds->GotoBookmark(here);
            }
            // No row matched the saved position, so the first one serves as current.
            if (FCurrent < 0 && !FRows.empty()) FCurrent = 0;
            // Done while FFetching is still set: the events this releases reach the other
            // controls, but cannot start another Refetch here.
            ds->EnableControls();
        } catch (...) {
            ds->EnableControls();
            FFetching = false;
            throw;
        }
        FFetching = false;
    }
    // Geometry comes before the notifications, so a peer that reads the counts in answer gets the
    // new ones.
    UpdateGeometry();
    Changed("Columns");
    Changed("Data");
}

void TCustomDBGrid::Scrolled() {
    if (FFetching) return;
    TDataSet* ds = FLink.DataSet();
    if (!ds) return;
    const TBookmark here = ds->GetBookmark();
    for (int i = 0; i < RecordCount(); ++i)
        if (here.Valid && FRows[static_cast<size_t>(i)].Mark.Valid && FRows[static_cast<size_t>(i)].Mark.Row == here.Row) {
            // FCurrent comes first because CurrentRecordChanged works on that row, and because
            // SelectRecord then takes the record as already current and does not move the data set
            // again.
            FCurrent = i;
            SetCurrent(Col(), GridRow(i));
            CurrentRecordChanged();
            return;
        }
    Refetch();   // a record the grid does not know
}

// The peer is told only when a text differs, so an editing event that leaves the values alone
// causes no redraw.
void TCustomDBGrid::CurrentRecordChanged() {
    if (FFetching || FCurrent < 0 || FCurrent >= RecordCount() || !FLink.Active()) return;
    std::vector<std::string> texts = CurrentTexts();
    auto& row = FRows[static_cast<size_t>(FCurrent)];
    if (texts == row.Texts) return;
    row.Texts = std::move(texts);
    Changed("Data");
}

// At least one data column and row remain, so the current cell has a place in an empty grid. With
// indicator and titles, 3 columns and 10 records give 4 by 11 cells; no columns and no records
// give 2 by 2. A FCurrent of -1 is shown as the first data row.
void TCustomDBGrid::UpdateGeometry() {
    const int32_t fixedCols = FOptions.Contains(dgIndicator) ? 1 : 0;
    const int32_t fixedRows = FOptions.Contains(dgTitles) ? 1 : 0;
    SetGeometry(fixedCols + std::max(ColumnCount(), 1), fixedRows + std::max(RecordCount(), 1), fixedCols,
                fixedRows);
    SetCurrent(Col(), GridRow(std::max(FCurrent, 0)));
}

// FCurrent is not set here: GotoBookmark makes the link report a scroll, and Scrolled sets it. The
// final comparison therefore tells whether the move really ended on the wanted record.
bool TCustomDBGrid::SelectRecord(int record) {
    if (record < 0 || record >= RecordCount() || !FLink.Active()) return false;
    if (record == FCurrent) return true;
    FLink.DataSet()->GotoBookmark(FRows[static_cast<size_t>(record)].Mark);
    return FCurrent == record;
}

// Turns grid cells into data cells: with indicator and titles, column 1 and row 3 mean column 0
// and record 2. The title row becomes record -1, which SelectRecord refuses.
bool TCustomDBGrid::SelectCell(int32_t col, int32_t row) {
    if (col - FixedCols() >= ColumnCount() && ColumnCount() > 0) return false;
    return SelectRecord(row - FixedRows());
}

// TCustomDBGrid registers without properties; they are published at this level, through pointers
// to the base's members.
LANX_REGISTER(TDBGrid, TCustomDBGrid, b) {
    publish::Prop(b, "DataSource", &TCustomDBGrid::DataSource, &TCustomDBGrid::SetDataSource);
    publish::Font(b);
    publish::Set(b, "Options", &TCustomDBGrid::Options, &TCustomDBGrid::SetOptions,
                 {"dgEditing", "dgAlwaysShowEditor", "dgTitles", "dgIndicator", "dgColumnResize", "dgColLines",
                  "dgRowLines", "dgTabs", "dgRowSelect", "dgAlwaysShowSelection", "dgConfirmDelete",
                  "dgCancelOnExit"});
    publish::Prop(b, "ReadOnly", &TCustomDBGrid::ReadOnly, &TCustomDBGrid::SetReadOnly);
    publish::Object(b, "TitleFont", &TCustomDBGrid::TitleFont);
    publish::OnClick(b);
    publish::OnDblClick(b);
}

}  // namespace lanx
