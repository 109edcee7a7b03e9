// The translation component's class rules: the classes its rows test, in
// row order, and what each row writes.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace lanx::test {

// Two constant tables state what the class registry is expected to answer. The first lists the
// classes by row number, and the second gives the full row set for those whose ancestry makes them
// match another row too. A test looks each name up in the registry, collects the rows whose class
// it inherits from, and compares that set with the second table or, without an entry there, with
// the row's own number. The tables are tied together just by class name and row number, so
// renumbering or renaming a row means changing both.
struct TRuleRow {
    // Counts from 1 and is the identity that TMultiRow::Rows refers to, not the vector index: row
    // 25 stands at index 24.
    int Row;
    const char* ClassName;
    // Published properties that the row writes.
    std::vector<std::string> Writes;
    // Provided by the data-access layer (the field classes) or the
    // data-aware controls.
    bool DataAccess;
};

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference.
inline const std::vector<TRuleRow>& RuleRows() {
    // These lists are copied into the rows that name them, so each row owns its Writes.
    static const std::vector<std::string> CaptionHint{"Caption", "Hint"};
    static const std::vector<std::string> HintOnly{"Hint"};
    static const std::vector<std::string> Field3{"DisplayLabel", "DisplayFormat", "EditMask"};
    // The tests count what they check: 68 rows in all, 40 of them with DataAccess false. A new row
    // changes those totals too.
    static const std::vector<TRuleRow> rows{
        {1, "TForm", {"Caption"}, false},
        {2, "TOpenDialog", {"Title"}, false},
        {3, "TSaveDialog", {"Title"}, false},
        {4, "TMenuItem", CaptionHint, false},
        {5, "TLabel", CaptionHint, false},
        {6, "TButton", CaptionHint, false},
        {7, "TBitBtn", CaptionHint, false},
        {8, "TSpeedButton", CaptionHint, false},
        {9, "TRadioButton", CaptionHint, false},
        {10, "TCheckBox", CaptionHint, false},
        {11, "TGroupBox", CaptionHint, false},
        {12, "TDBCheckBox", CaptionHint, true},
        {13, "TDBRadioGroup", CaptionHint, true},
        {14, "TRadioGroup", CaptionHint, false},
        {15, "TTabSet", HintOnly, false},
        {16, "TNotebook", HintOnly, false},
        {17, "TTabbedNotebook", HintOnly, false},
        {18, "TEdit", HintOnly, false},
        {19, "TDrawGrid", HintOnly, false},
        {20, "TBevel", HintOnly, false},
        {21, "TScrollBox", HintOnly, false},
        {22, "THeader", HintOnly, false},
        {23, "TShape", HintOnly, false},
        {24, "TImage", HintOnly, false},
        {25, "TStringGrid", HintOnly, false},
        {26, "TOutline", HintOnly, false},
        {27, "TMaskEdit", HintOnly, false},
        {28, "TListBox", HintOnly, false},
        {29, "TMemo", HintOnly, false},
        {30, "TScrollBar", HintOnly, false},
        {31, "TDBGrid", HintOnly, true},
        {32, "TDBNavigator", HintOnly, true},
        {33, "TDBText", HintOnly, true},
        {34, "TDBEdit", HintOnly, true},
        {35, "TDBMemo", HintOnly, true},
        {36, "TDBListBox", HintOnly, true},
        {37, "TDBComboBox", HintOnly, true},
        {38, "TDBLookupList", HintOnly, true},
        {39, "TDBLookupCombo", HintOnly, true},
        {40, "TDBImage", HintOnly, true},
        {41, "TPaintBox", HintOnly, false},
        {42, "TFileListBox", HintOnly, false},
        {43, "TOleContainer", HintOnly, false},
        {44, "TSpinEdit", HintOnly, false},
        {45, "TDirectoryOutline", HintOnly, false},
        {46, "TSpinButton", HintOnly, false},
        {47, "TColorGrid", HintOnly, false},
        {48, "TGauge", HintOnly, false},
        {49, "TMediaPlayer", HintOnly, false},
        {50, "TFilterComboBox", HintOnly, false},
        {51, "TDriveComboBox", HintOnly, false},
        {52, "TDirectoryListBox", HintOnly, false},
        {53, "TBooleanField", {"DisplayLabel", "DisplayValues"}, true},
        {54, "TStringField", {"DisplayLabel", "EditMask"}, true},
        {55, "TBCDField", {"DisplayLabel", "EditMask"}, true},
        {56, "TBlobField", {"DisplayLabel", "EditMask"}, true},
        {57, "TBytesField", {"DisplayLabel", "EditMask"}, true},
        {58, "TVarBytesField", {"DisplayLabel", "EditMask"}, true},
        {59, "TMemoField", {"DisplayLabel", "EditMask"}, true},
        {60, "TGraphicField", {"DisplayLabel", "EditMask"}, true},
        {61, "TFloatField", Field3, true},
        {62, "TSmallintField", Field3, true},
        {63, "TIntegerField", Field3, true},
        {64, "TWordField", Field3, true},
        {65, "TCurrencyField", {"DisplayLabel", "DisplayFormat", "EditFormat"}, true},
        {66, "TDateTimeField", Field3, true},
        {67, "TDateField", Field3, true},
        {68, "TTimeField", Field3, true},
    };
    return rows;
}

// The classes of the table that match more rows than their own, with the
// rows they match.
struct TMultiRow {
    const char* ClassName;
    // Holds the class's own row and that of an ancestor. The own row need not be the higher one:
    // TSmallintField is row 62 and also matches 63, TIntegerField.
    std::set<int> Rows;
};

// The two rows of an entry agree in DataAccess, so a test that skips the data-access rows can
// still compare whole sets.
inline const std::vector<TMultiRow>& MultiRowClasses() {
    static const std::vector<TMultiRow> classes{
        {"TSaveDialog", {2, 3}},      {"TBitBtn", {6, 7}},           {"TStringGrid", {19, 25}},
        {"TMemoField", {56, 59}},     {"TGraphicField", {56, 60}},   {"TBCDField", {55, 61}},
        {"TSmallintField", {62, 63}}, {"TWordField", {63, 64}},      {"TCurrencyField", {61, 65}},
        {"TDateField", {66, 67}},     {"TTimeField", {66, 68}},
    };
    return classes;
}

}  // namespace lanx::test
