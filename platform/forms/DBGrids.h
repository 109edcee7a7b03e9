// The data grid: the records of a data source's data set, one column per
// visible field (title: DisplayLabel, cells: DisplayText).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "DB.h"
#include "Grids.h"

namespace lanx {

class TCustomDBGrid;

enum TDBGridOption {
    dgEditing, dgAlwaysShowEditor, dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs,
    dgRowSelect, dgAlwaysShowSelection, dgConfirmDelete, dgCancelOnExit
};
using TDBGridOptions = TSet<TDBGridOption>;

// The grid's link to its data source.
class TGridDataLink : public TDataLink {
public:
    explicit TGridDataLink(TCustomDBGrid& grid) : FGrid(grid) {}

protected:
    void ActiveChanged() override;
    void DataSetChanged() override;
    void DataSetScrolled(int distance) override;
    void LayoutChanged() override;
    void RecordChanged(TField* field) override;
    void EditingChanged() override;

private:
    TCustomDBGrid& FGrid;
};

// The grid keeps the texts of the records it shows. It reads them afresh
// when the data set opens, its rows change or its layout (fields, display
// labels and formats) changes: it walks the data set from the first record
// with its controls disabled and comes back to the record it stood on. A
// move of the data set moves the grid's current row; choosing a row moves
// the data set. Its peer hears "Data" when the texts change, "Columns" when
// the columns change and "Selection" when the current cell moves.
class TCustomDBGrid : public TCustomGrid {
    LANX_CLASS(TCustomDBGrid)
public:
    explicit TCustomDBGrid(TComponent* owner);
    ~TCustomDBGrid() override;

    TDataSource* DataSource() const { return FLink.DataSource(); }
    void SetDataSource(TDataSource* source);
    TDBGridOptions Options() const { return FOptions; }
    void SetOptions(TDBGridOptions options);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool readOnly) { SetProp(FReadOnly, readOnly, "ReadOnly"); }
    TFont* TitleFont() const { return &FTitleFont; }

    // The columns: the data set's visible fields in field order.
    int ColumnCount() const { return static_cast<int>(FColumns.size()); }
    // Raise EListError for an index outside the columns (records).
    TField* Columns(int column) const;
    std::string ColumnTitle(int column) const;
    // The records shown.
    int RecordCount() const { return static_cast<int>(FRows.size()); }
    std::string CellText(int column, int record) const;
    // The record the data set stands on, -1 for none.
    int SelectedRecord() const { return FCurrent; }
    // Moves the data set to the record; true when it stands there then.
    bool SelectRecord(int record);
    // The current column, from 0.
    int SelectedIndex() const { return Col() - FixedCols(); }
    TField* SelectedField() const;

    // The grid cell of a column and a record (after the indicator column and
    // the title row).
    int32_t GridCol(int column) const { return column + FixedCols(); }
    int32_t GridRow(int record) const { return record + FixedRows(); }

protected:
    bool SelectCell(int32_t col, int32_t row) override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    friend class TGridDataLink;
    struct TRow {
        TBookmark Mark;
        std::vector<std::string> Texts;
    };
    // Reads columns and records afresh.
    void Refetch();
    // The data set moved: find the record it stands on now.
    void Scrolled();
    // The current record's values changed.
    void CurrentRecordChanged();
    void UpdateGeometry();
    std::vector<std::string> CurrentTexts() const;

    TGridDataLink FLink;
    TDBGridOptions FOptions{dgEditing, dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines,
                            dgTabs, dgConfirmDelete, dgCancelOnExit};
    bool FReadOnly = false;
    mutable TFont FTitleFont;
    std::vector<TField*> FColumns;
    std::vector<TRow> FRows;
    int FCurrent = -1;
    bool FFetching = false;
};

class TDBGrid : public TCustomDBGrid {
    LANX_CLASS(TDBGrid)
public:
    using TCustomDBGrid::TCustomDBGrid;
};

}  // namespace lanx
