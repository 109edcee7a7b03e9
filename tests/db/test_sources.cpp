/*
 * Checks which notifications a TDataSource and its data links send out when the table behind them
 * opens, moves, edits, closes or is destroyed. The fixture wires a closed table to a source whose
 * handlers append text entries to a log, and tests act on the table and compare the entries in
 * exact order. A recording data link does the same for the link callbacks. Further tests cover
 * muted controls, delayed opening while loading, and links between objects that are freed in
 * different orders.
 */
#include "DbTest.h"

using namespace lanx;

namespace {

class Sources : public DbTest {
protected:
    TTable* FTable = nullptr;
    TDataSource* FSource = nullptr;
    std::vector<std::string> FLog;   // "change:<field or nil>:<state>", "state:<state>"

    // The table stays closed here so that tests can set an index or attach a link first and see
    // the events of opening.
    void SetUp() override {
        MakeLanguages();
        FTable = new TTable(&FOwner);
        FTable->SetDatabaseName(FDb);
        FTable->SetTableName("LANXL.DB");
        FSource = new TDataSource(&FOwner);
        FSource->SetDataSet(FTable);
        FSource->SetOnDataChange([this](TObject* sender, TField* field) {
            EXPECT_EQ(sender, FSource);
            FLog.push_back("change:" + (field ? field->FieldName() : std::string("nil")) + ":" +
                           std::to_string(FSource->State()));
        });
        FSource->SetOnStateChange([this](TObject*) { FLog.push_back("state:" + std::to_string(FSource->State())); });
    }
    // Hands over the log and empties it, so the next expectation covers just the events since this
    // call.
    std::vector<std::string> Take() { return std::exchange(FLog, {}); }
};

// Records what a data link hears.
class TRecordingLink : public TDataLink {
public:
    std::vector<std::string> Log;

protected:
    void ActiveChanged() override { Log.push_back(Active() ? "active" : "inactive"); }
    void DataSetChanged() override { Log.push_back("changed"); }
    void DataSetScrolled(int distance) override { Log.push_back("scrolled " + std::to_string(distance)); }
    void LayoutChanged() override { Log.push_back("layout"); }
    // A null field means that the record as a whole is concerned, not one value.
    void RecordChanged(TField* f) override { Log.push_back("record " + (f ? f->FieldName() : std::string("nil"))); }
    void EditingChanged() override { Log.push_back(Editing() ? "editing" : "browsing"); }
};

}  // namespace

// The trailing number is the source's state at the time of the event: 0 inactive, 1 browse, 2
// edit. The state event comes before the change event, so a change handler already sees the new
// state. Closing sends a state event and no change.
TEST_F(Sources, DataChangeComesWithoutAFieldForRowsAndWithTheFieldForAValue) {
    FTable->Open();
    EXPECT_EQ(FSource->State(), dsBrowse);
    EXPECT_EQ(Take(), (std::vector<std::string>{"state:1", "change:nil:1"}));
    FTable->Next();
    FTable->FindKey({1});
    // First reports a change even though FindKey has already put the cursor on LID 1.
    FTable->First();
    EXPECT_EQ(Take(), (std::vector<std::string>{"change:nil:1", "change:nil:1", "change:nil:1"}));
    FTable->Edit();
    FTable->FieldByName("LLang")->SetAsString("EN");
    FTable->Post();
    EXPECT_EQ(Take(), (std::vector<std::string>{"state:2", "change:nil:2", "change:LLang:2", "state:1",
                                                "change:nil:1"}));
    FTable->Close();
    EXPECT_EQ(FSource->State(), dsInactive);
    EXPECT_EQ(Take(), (std::vector<std::string>{"state:0"}));
}

TEST_F(Sources, DisplayPropertiesOfAFieldRaiseDataChangeWithoutAField) {
    FTable->Open();
    Take();
    TField* f = FTable->FieldByName("LID");
    using Setter = std::function<void()>;
    // The setters are stored as callables so that each one runs alone between two log reads and
    // must cause exactly one event. The casts need LID to be a numeric field.
    const std::vector<std::pair<const char*, Setter>> cases = {
        {"DisplayLabel", [&] { f->SetDisplayLabel("Nummer"); }},
        {"DisplayFormat", [&] { static_cast<TNumericField*>(f)->SetDisplayFormat("#,##0"); }},
        {"EditFormat", [&] { static_cast<TNumericField*>(f)->SetEditFormat("0"); }},
        {"EditMask", [&] { f->SetEditMask("999"); }},
    };
    for (const auto& [name, set] : cases) {
        set();
        EXPECT_EQ(Take(), (std::vector<std::string>{"change:nil:1"})) << name;
    }
    EXPECT_EQ(f->DisplayLabel(), "Nummer");
}

// Opening gives "active", "changed"; MoveBy(2) one "scrolled 2" and not two single steps; Edit
// "editing", "record nil"; the assignment "record LRegion"; Cancel "browsing", "changed"; the
// label "layout"; Close "inactive".
TEST_F(Sources, DataLinksHearActiveScrollRecordLayoutAndEditing) {
    TRecordingLink link;
    link.SetDataSource(FSource);
    EXPECT_FALSE(link.Active());
    FTable->Open();
    EXPECT_TRUE(link.Active());
    EXPECT_EQ(link.DataSet(), FTable);
    FTable->MoveBy(2);
    FTable->Edit();
    FTable->FieldByName("LRegion")->SetAsString("CA");
    FTable->Cancel();
    FTable->Fields(0)->SetDisplayLabel("x");
    FTable->Close();
    EXPECT_EQ(link.Log, (std::vector<std::string>{"active", "changed", "scrolled 2", "editing", "record nil",
                                                  "record LRegion", "browsing", "changed", "layout", "inactive"}));
}

TEST_F(Sources, DisableControlsQuietsControlsButNotDetailTables) {
    TRecordingLink link;
    link.SetDataSource(FSource);
    // In display order Français follows English, which the later Next relies on.
    FTable->SetIndexName("LDisplay");
    FTable->Open();
    auto* settings = new TTable(&FOwner);
    settings->SetDatabaseName(FDb);
    settings->SetTableName("LANXE.DB");
    settings->SetIndexFieldNames("LID");
    settings->SetMasterFields("LID");
    settings->SetMasterSource(FSource);
    settings->Open();
    // Drops the events of opening, so that what follows shows the muted phase alone.
    link.Log.clear();
    Take();
    // Disabling nests: two calls need two EnableControls. After the first the log is still empty,
    // and after the second a single "changed" stands for both moves. The detail keeps following
    // meanwhile, reading "$" on English and "EUR" on Français.
    FTable->DisableControls();
    FTable->DisableControls();
    ASSERT_TRUE(FTable->FindKey({"English"}));
    EXPECT_EQ(settings->FieldByName("CurrencyString")->AsString(), "$");
    FTable->Next();
    FTable->EnableControls();
    EXPECT_TRUE(link.Log.empty());
    EXPECT_EQ(settings->FieldByName("CurrencyString")->AsString(), "EUR");
    FTable->EnableControls();
    EXPECT_EQ(link.Log, (std::vector<std::string>{"changed"}));
    EXPECT_EQ(Take(), (std::vector<std::string>{"change:nil:1"}));
}

// While the csLoading flag is set, SetActive(true) is just remembered, since other properties may
// not have arrived yet. Loaded then opens the table with the same events as a direct Open.
TEST_F(Sources, AStoredActiveTakesEffectInLoaded) {
    FTable->SetComponentStateFlag(csLoading, true);
    FTable->SetActive(true);
    EXPECT_FALSE(FTable->Active());
    FTable->Loaded();
    EXPECT_TRUE(FTable->Active());
    EXPECT_EQ(Take(), (std::vector<std::string>{"state:1", "change:nil:1"}));
    // The published properties reach it by name.
    const TPropInfo* p = TTable::StaticClass().FindProperty("TableType");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Names, (std::vector<std::string>{"ttDefault", "ttParadox", "ttDBase", "ttASCII"}));
    for (const char* name : {"Active", "DatabaseName", "TableName", "IndexName", "IndexFieldNames", "MasterSource",
                             "MasterFields", "ReadOnly"})
        EXPECT_NE(TTable::StaticClass().FindProperty(name), nullptr) << name;
    for (const char* name : {"DataSet", "Enabled", "OnDataChange", "OnStateChange"})
        EXPECT_NE(TDataSource::StaticClass().FindProperty(name), nullptr) << name;
}

TEST_F(Sources, FreeingInAnyOrderLeavesNoDanglingReference) {
    FTable->Open();
    {
        TRecordingLink link;
        link.SetDataSource(FSource);
        delete FSource;   // the link and the table forget it
        EXPECT_EQ(link.DataSource(), nullptr);
        EXPECT_FALSE(link.Active());
        // The table must be able to move after its source is gone, without notifying the freed
        // object.
        FTable->Next();
    }
    auto* source = new TDataSource(&FOwner);
    source->SetDataSet(FTable);
    auto* detail = new TTable(&FOwner);
    detail->SetDatabaseName(FDb);
    detail->SetTableName("LANXE.DB");
    detail->SetIndexFieldNames("LID");
    detail->SetMasterFields("LID");
    detail->SetMasterSource(source);
    detail->Open();
    // The master stands on LID 2, which has no settings row. Losing it lifts the link's filter, so
    // the detail counts both stored rows.
    delete FTable;    // the source loses its data set; the detail shows every row
    EXPECT_EQ(source->DataSet(), nullptr);
    EXPECT_EQ(detail->RecordCount(), 2);
    delete source;
    EXPECT_EQ(detail->MasterSource(), nullptr);
    // The detail must still work as an independent table once master and source are both gone.
    detail->First();
}

// Disabling reports the source as inactive although the table stays open, and the table's later
// moves no longer reach the handlers.
TEST_F(Sources, DisabledSourceIsInactive) {
    FTable->Open();
    Take();
    FSource->SetEnabled(false);
    EXPECT_EQ(FSource->State(), dsInactive);
    FTable->Next();
    EXPECT_EQ(Take(), (std::vector<std::string>{"state:0"}));
}
