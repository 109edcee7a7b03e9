// Data-aware controls over a real table: the grid's columns, cells and
// current row in both directions, the field controls, the navigator; and the
// class rules with the data-access classes.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ClassRules.h"
#include "DB.h"
#include "DBCtrls.h"
#include "DBGrids.h"
#include "DBTables.h"
#include "Forms.h"
#include "FormsTestSupport.h"
#include "TestSupport.h"

using namespace lanx;
using lanx::test::FormsTest;

namespace {

// A form read from text ties a table in a temporary database file to a grid, field controls and a
// navigator through one data source. Moving or editing in any of them goes through the table, and
// the data source passes the change on to the others, so the tests act on one side and check the
// other. The form also notes the record current at each notification, which would betray the grid
// moving the table while it reads. The last test needs no form and checks the class registry
// against all the rule rows.
class TGridForm : public TForm {
    LANX_CLASS(TGridForm)
public:
    // ReadForm runs after the pointers have been set to null, so the components it binds are kept.
    TGridForm(TComponent* owner, std::string_view description) : TForm(owner) { ReadForm(description); }
    TDBGrid* DBGrid1 = nullptr;
    TTable* Table1 = nullptr;
    TDataSource* DataSource1 = nullptr;
    TDBText* NameText = nullptr;
    TDBCheckBox* DoneBox = nullptr;
    TDBEdit* NameEdit = nullptr;
    TDBNavigator* Nav = nullptr;
    // The record each data-change notification saw.
    std::vector<std::string> Seen;
    void DataSource1DataChange(TObject*, TField* field) {
        // A null field means the record as a whole changed; notifications for a single field are
        // not noted.
        if (!field) Seen.push_back(Table1->FieldByName("Name")->AsString());
    }
};

LANX_REGISTER(TGridForm, TForm, b) {
    b.Field("DBGrid1", &TGridForm::DBGrid1);
    b.Field("Table1", &TGridForm::Table1);
    b.Field("DataSource1", &TGridForm::DataSource1);
    b.Field("NameText", &TGridForm::NameText);
    b.Field("DoneBox", &TGridForm::DoneBox);
    b.Field("NameEdit", &TGridForm::NameEdit);
    b.Field("Nav", &TGridForm::Nav);
    b.Method("DataSource1DataChange", &TGridForm::DataSource1DataChange);
}

class TRecordingPeer : public TComponentPeer {
public:
    std::vector<std::string> Events;
    // Keeps just the property name, as the tests give this peer to one control, the grid.
    void Changed(TComponent&, std::string_view property) override { Events.emplace_back(property); }
    void Destroying(TComponent&) override {}
    bool Heard(const std::string& p) const { return std::find(Events.begin(), Events.end(), p) != Events.end(); }
};

class DBControls : public FormsTest {
protected:
    DBControls() {
        // Done is true, false and null in the three records, which gives the check box one record
        // for each of its states.
        RunSql(FDb, R"(CREATE TABLE "DEMO.DB" (ID INTEGER PRIMARY KEY, Name VARCHAR(20), DateField DATE, Done BOOLEAN);
                       INSERT INTO "DEMO.DB" VALUES (1, 'Anna', '2024-01-05', 1), (2, 'Bert', '2024-02-10', 0),
                                                    (3, 'Cleo', '2024-03-15', NULL);)");
        // As on the demo's main form: the grid stands before the table it shows.
        Form = new TGridForm(&App, R"(
TGridForm Form1 {
    TDBGrid DBGrid1 { DataSource: DataSource1  TitleFont.Height: -13 }
    TTable Table1 {
        Active: true
        DatabaseName: ")" + FDb + R"("
        TableName: "DEMO.DB"
    }
    TDataSource DataSource1 { DataSet: Table1  OnDataChange: DataSource1DataChange }
    TDBText NameText { DataSource: DataSource1  DataField: "Name" }
    TDBCheckBox DoneBox { DataSource: DataSource1  DataField: "Done"  Caption: "Erledigt" }
    TDBEdit NameEdit { DataSource: DataSource1  DataField: "Name" }
    TDBNavigator Nav { DataSource: DataSource1 }
})");
        Grid = Form->DBGrid1;
        Table = Form->Table1;
    }
    std::string Name() const { return Table->FieldByName("Name")->AsString(); }
    // Reads through the grid rather than the table, so it shows what the grid holds and leaves the
    // current record alone.
    std::vector<std::string> Column(int column) const {
        std::vector<std::string> texts;
        for (int r = 0; r < Grid->RecordCount(); ++r) texts.push_back(Grid->CellText(column, r));
        return texts;
    }

    // Must stay declared before FDb, which is initialized from it; members are initialized in the
    // order they are declared.
    TTempDir FDir;
    std::string FDb = FDir.File("demo.sqlite");
    TGridForm* Form = nullptr;
    TDBGrid* Grid = nullptr;
    TTable* Table = nullptr;
};

TEST_F(DBControls, GridShowsTheVisibleFieldsAndEveryRecord) {
    ASSERT_TRUE(Table->Active());
    ASSERT_EQ(Grid->ColumnCount(), 4);
    std::vector<std::string> titles;
    for (int c = 0; c < Grid->ColumnCount(); ++c) titles.push_back(Grid->ColumnTitle(c));
    EXPECT_EQ(titles, (std::vector<std::string>{"ID", "Name", "DateField", "Done"}));
    EXPECT_EQ(Column(1), (std::vector<std::string>{"Anna", "Bert", "Cleo"}));
    for (int r = 0; r < 3; ++r) EXPECT_EQ(Grid->CellText(2, r), Column(2)[r]);
    EXPECT_EQ(Grid->SelectedRecord(), 0);
    EXPECT_EQ(Name(), "Anna");
    // The grid's reading of the records moved the table unseen.
    for (const std::string& seen : Form->Seen) EXPECT_EQ(seen, "Anna");
    // Without this the loop above would also pass if no notification had come at all.
    EXPECT_FALSE(Form->Seen.empty());
    // An indicator column and a title row.
    EXPECT_EQ(Grid->ColCount(), 5);
    // Three records and the title row.
    EXPECT_EQ(Grid->RowCount(), 4);
    EXPECT_TRUE(Table->Bof());
    Table->Last();
    // Puts the table at its end, so the re-read below has to restore both the current record and
    // the Eof state.
    Table->Next();
    Grid->SetOptions(Grid->Options().Exclude(dgIndicator));
    Table->FieldByName("Name")->SetDisplayLabel("Vorname");   // the grid reads the records again
    EXPECT_TRUE(Table->Eof());
    EXPECT_EQ(Name(), "Cleo");
    EXPECT_EQ(Grid->SelectedRecord(), 2);
    EXPECT_EQ(Grid->ColCount(), 4);
    // Columns run from 0 to 3 and records from 0 to 2, so both calls are one past the end.
    EXPECT_THROW(Grid->CellText(4, 0), EListError);
    EXPECT_THROW(Grid->CellText(0, 3), EListError);
}

TEST_F(DBControls, SelectionAndDataSetMoveTogether) {
    TRecordingPeer peer;
    // The grid lives longer than this local peer, so the peer is taken off again at the end of the
    // test.
    Grid->SetPeer(&peer);
    EXPECT_TRUE(Grid->SelectRecord(2));
    EXPECT_EQ(Name(), "Cleo");
    // GridRow and GridCol turn record and column numbers into grid cells, which also count the
    // title row and the indicator column.
    EXPECT_EQ(Grid->Row(), Grid->GridRow(2));
    EXPECT_TRUE(peer.Heard("Selection"));
    EXPECT_EQ(Form->NameText->Caption(), "Cleo");
    EXPECT_EQ(Form->DoneBox->State(), cbGrayed);   // a null Boolean

    // Now the other direction: the table moves and the grid has to follow.
    Table->First();
    EXPECT_EQ(Grid->SelectedRecord(), 0);
    EXPECT_EQ(Grid->Row(), Grid->GridRow(0));
    EXPECT_EQ(Form->DoneBox->State(), cbChecked);
    Table->Next();
    EXPECT_EQ(Grid->SelectedRecord(), 1);
    EXPECT_EQ(Form->DoneBox->State(), cbUnchecked);
    EXPECT_EQ(Form->NameEdit->Text(), "Bert");

    // A cell chosen in the grid, as a click does it.
    EXPECT_TRUE(Grid->MoveTo(Grid->GridCol(1), Grid->GridRow(0)));
    EXPECT_EQ(Name(), "Anna");
    EXPECT_EQ(Grid->SelectedField(), Table->FieldByName("Name"));
    // Records end at 2. The move is refused as a whole, so the table stays on "Anna".
    EXPECT_FALSE(Grid->MoveTo(Grid->GridCol(1), Grid->GridRow(3)));   // no such record
    EXPECT_EQ(Name(), "Anna");
    Grid->SetPeer(nullptr);
}

TEST_F(DBControls, GridFollowsLayoutAndDataChanges) {
    TRecordingPeer peer;
    Grid->SetPeer(&peer);
    Table->FieldByName("Name")->SetDisplayLabel("Vorname");
    EXPECT_EQ(Grid->ColumnTitle(1), "Vorname");
    EXPECT_TRUE(peer.Heard("Columns"));
    const std::string before = Grid->CellText(2, 0);
    // The cast also holds for a TDateField, which derives from TDateTimeField. The format turns
    // 2024-01-05 into "2024 01".
    static_cast<TDateTimeField*>(Table->FieldByName("DateField"))->SetDisplayFormat("yyyy mm");
    EXPECT_EQ(Grid->CellText(2, 0), "2024 01");
    EXPECT_NE(Grid->CellText(2, 0), before);
    // Hiding ID moves the other columns down by one, so from here on column 0 is Name.
    Table->FieldByName("ID")->SetVisible(false);
    EXPECT_EQ(Grid->ColumnCount(), 3);
    EXPECT_EQ(Grid->ColumnTitle(0), "Vorname");

    // Drops the events of the layout changes, so "Data" must come from the steps below.
    peer.Events.clear();
    Table->Next();
    Table->Edit();
    Table->FieldByName("Name")->SetAsString("Berta");
    EXPECT_EQ(Grid->CellText(0, 1), "Berta");   // shown while still editing
    EXPECT_TRUE(peer.Heard("Data"));
    Table->Post();
    EXPECT_EQ(Column(0), (std::vector<std::string>{"Anna", "Berta", "Cleo"}));
    EXPECT_EQ(Grid->SelectedRecord(), 1);

    // Values follow the table's fields and not the grid's columns, so the hidden ID is given as
    // well.
    Table->AppendRecord({4, "Dora", "2024-04-20", true});
    EXPECT_EQ(Grid->RecordCount(), 4);
    EXPECT_EQ(Grid->CellText(0, Grid->SelectedRecord()), Name());

    Table->Close();
    EXPECT_EQ(Grid->RecordCount(), 0);
    EXPECT_EQ(Grid->ColumnCount(), 0);
    EXPECT_EQ(Form->NameText->Caption(), "");
    Table->Open();
    EXPECT_EQ(Grid->RecordCount(), 4);
    // The linked controls must let go of the data source when it dies, or they would keep a
    // dangling pointer.
    delete Form->DataSource1;
    EXPECT_EQ(Grid->DataSource(), nullptr);
    EXPECT_EQ(Grid->RecordCount(), 0);
    EXPECT_EQ(Form->NameText->DataSource(), nullptr);
    Grid->SetPeer(nullptr);
}

TEST_F(DBControls, NavigatorMovesAndAsksBeforeDeleting) {
    TDBNavigator* nav = Form->Nav;
    // The table stands on its first record and is not being edited, so there is nothing before it
    // and nothing to post.
    EXPECT_FALSE(nav->ButtonEnabled(nbPrior));
    EXPECT_TRUE(nav->ButtonEnabled(nbNext));
    EXPECT_FALSE(nav->ButtonEnabled(nbPost));
    nav->BtnClick(nbLast);
    EXPECT_EQ(Name(), "Cleo");
    EXPECT_EQ(Grid->SelectedRecord(), 2);
    nav->BtnClick(nbPrior);
    EXPECT_EQ(Name(), "Bert");
    // Answers the first delete question; the second finds the queue empty and takes the box's
    // default.
    Backend.AnswerMessage(mrCancel);
    nav->BtnClick(nbDelete);
    EXPECT_EQ(Grid->RecordCount(), 3);
    ASSERT_EQ(Backend.Messages.size(), 1u);
    EXPECT_EQ(Backend.Messages[0].Text, "Datensatz löschen?");
    nav->BtnClick(nbDelete);   // confirmed with OK
    // "Bert" is gone and the table has moved on to "Cleo", which is the record the edit below
    // changes.
    EXPECT_EQ(Column(1), (std::vector<std::string>{"Anna", "Cleo"}));
    nav->BtnClick(nbEdit);
    EXPECT_TRUE(nav->ButtonEnabled(nbPost));
    EXPECT_FALSE(nav->ButtonEnabled(nbNext));
    Form->NameEdit->SetText("Carla");
    // Hands the typed text to the field, so it has to run before the post writes the record.
    Form->NameEdit->UpdateRecord();
    nav->BtnClick(nbPost);
    EXPECT_EQ(Column(1), (std::vector<std::string>{"Anna", "Carla"}));
}

// ---------------------------------------------------------------------------

TEST(ClassRulesWithData, EveryClassOfTheRulesMatchesItsOwnRowAndTheExpectedOthers) {
    // These calls come before the first lookup, so that the classes are registered when GetClass
    // asks for them.
    DBCtrlsClasses();
    FormsClasses();
    TStringField::StaticClass();   // the field classes are registered with the data-access layer
    std::map<std::string, std::set<int>> multi;
    for (const auto& m : lanx::test::MultiRowClasses()) multi[m.ClassName] = m.Rows;
    int checked = 0;
    for (const auto& r : lanx::test::RuleRows()) {
        SCOPED_TRACE(r.ClassName);
        const TClass* cls = GetClass(r.ClassName);
        ASSERT_NE(cls, nullptr) << "not registered";
        // Matches against the data-access rows too, so pairs such as TMemoField with rows 56 and
        // 59 are checked here.
        std::set<int> matched;
        for (const auto& other : lanx::test::RuleRows())
            if (const TClass* rowClass = GetClass(other.ClassName); rowClass && cls->InheritsFrom(*rowClass))
                matched.insert(other.Row);
        // count() is asked first because operator[] would insert an empty set for a class without
        // an entry.
        const std::set<int> expected = multi.count(r.ClassName) ? multi[r.ClassName] : std::set<int>{r.Row};
        EXPECT_EQ(matched, expected);
        for (const std::string& p : r.Writes) EXPECT_NE(cls->FindProperty(p), nullptr) << p;
        ++checked;
    }
    EXPECT_EQ(checked, 68);
    // Data sets, data sources and the grid's base match no row.
    for (const char* name : {"TTable", "TDataSource", "TCustomDBGrid"}) {
        const TClass* cls = GetClass(name);
        ASSERT_NE(cls, nullptr) << name;
        // GetClass can be dereferenced unchecked, as the loop above has already asserted that each
        // row's class is registered.
        for (const auto& r : lanx::test::RuleRows())
            EXPECT_FALSE(cls->InheritsFrom(*GetClass(r.ClassName))) << name << " row " << r.Row;
    }
}

}  // namespace
