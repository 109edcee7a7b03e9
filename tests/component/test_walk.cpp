// The translation walk: lookup keys, what is visited and in which order, the
// events, refusal, debug texts, type codes, and errors out of the walk.
#include "WalkFixture.h"

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "DBTables.h"
#include "ExtCtrls.h"
#include "StdCtrls.h"
#include "SysUtils.h"

using namespace lanx;
using namespace lanx::test;

namespace {

// A form class of its own, read from a description given at run time.
class TWalkForm1 : public TForm {
    LANX_CLASS(TWalkForm1)
public:
    // The description is read in the constructor body, once the TForm part exists, so the
    // components it lists are there when the constructor returns.
    TWalkForm1(TComponent* owner, std::string_view description) : TForm(owner) { ReadForm(description); }
};

LANX_REGISTER(TWalkForm1, TForm, b) {}

// A class derived from the component's class under a name of its own.
class TMyLANX : public TLANX {
    LANX_CLASS(TMyLANX)
public:
    using TLANX::TLANX;
};

LANX_REGISTER(TMyLANX, TLANX, b) {}

// The owner frees the label; the returned pointer is just for looking at it. Create components in
// the order the test expects them, because the walk visits what a component owns in order of
// creation.
TLabel* NewLabel(TComponent* owner, const std::string& name, const std::string& caption = "",
                 const std::string& hint = "") {
    auto* l = new TLabel(owner);
    l->SetName(name);
    l->SetCaption(caption);
    l->SetHint(hint);
    return l;
}

// The tests use a panel as the component without a rule for writing: with a caption row it gives
// OnTranslate and then OnNotSupported.
TPanel* NewPanel(TComponent* owner, const std::string& name) {
    auto* p = new TPanel(owner);
    p->SetName(name);
    return p;
}

// ---------------------------------------------------------------------------
// Lookup keys

TEST_F(WalkTest, APlainFormIsLookedUpAsTFormAndFormWhateverItsName) {
    Form.SetName("MainWindow");
    Form.SetCaption("old");
    Translate("TForm", "Form", "Hello", "ignored");
    // This row and the next are decoys for the form's own name and its parent class. If the lookup
    // used either, the caption would read "wrong".
    Translate("TForm", "MainWindow", "wrong", "");
    Translate("TScrollingWinControl", "MainWindow", "wrong", "");
    Walk();
    EXPECT_EQ(Form.Caption(), "Hello");
    EXPECT_EQ(Form.Hint(), "");
    ASSERT_FALSE(Log().empty());
    // A log entry is the kind of event, then the type and name looked up: T for OnTranslate, N for
    // OnNotTranslate, S for OnNotSupported.
    EXPECT_EQ(Log()[0], "T:TForm/Form");
    EXPECT_EQ(Events[0].Sender, Lanx);
    EXPECT_EQ(Events[0].Source, &Form);
}

// The form is read from its description; the component on it translates it
// when it has been loaded, into the first language (no INI file yet).
TEST_F(WalkTest, AFormReadFromItsDescriptionIsTranslatedWhenLoaded) {
    // The name key is the class name without its leading T: TWalkForm1 gives WalkForm1, as TForm
    // gives Form in the test above. The type key stays TForm, and the instance name MainWindow is
    // not used.
    Translate("TForm", "WalkForm1", "Translated form", "");
    Translate("TLabel", "Label1", "Translated label", "short|long");
    const std::string description = "TWalkForm1 MainWindow {\n"
                                    "  Caption: \"Form caption\"\n"
                                    "  TLANX LANX1 {\n"
                                    "    AutoTranslate: true\n"
                                    "    DatabaseName: \"" + Db + "\"\n"
                                    "    TableExtention: \"DB\"\n"
                                    "    IniName: \"TEST.INI\"\n"
                                    "    IniSection: \"LANX\"\n"
                                    "  }\n"
                                    "  TLabel Label1 { Caption: \"Label caption\" }\n"
                                    "}\n";
    // There is no Walk() here: building the form must be enough. LANX1 stands ahead of Label1 in
    // the description, so the label can be translated only if the walk waits until the whole form
    // has been read.
    TWalkForm1 form(nullptr, description);
    EXPECT_EQ(form.Caption(), "Translated form");
    auto* label = dynamic_cast<TLabel*>(form.FindComponent("Label1"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Caption(), "Translated label");
    EXPECT_EQ(label->Hint(), "short|long");
}

TEST_F(WalkTest, FieldsAreLookedUpByFieldNameAndOtherComponentsByName) {
    auto* field = new TStringField(&Form);
    // Component name and field name differ, and a row exists for the field name alone, so the
    // label Kunde shows which one is the key.
    field->SetName("Table1Customer");
    field->SetFieldName("Customer");
    NewLabel(&Form, "Label1");
    Translate("TStringField", "Customer", "Kunde", "");
    Translate("TLabel", "Label1", "Eins", "");
    Walk();
    EXPECT_EQ(field->DisplayLabel(), "Kunde");
    EXPECT_EQ(Log(), (std::vector<std::string>{"N:TForm/Form", "T:TStringField/Customer", "T:TLabel/Label1"}));
}

// ---------------------------------------------------------------------------
// What is visited, and in which order

TEST_F(WalkTest, ComponentsOfTheTranslatingClassAreSkippedWithEverythingTheyOwn) {
    // With this off, the tables could be missing from the log because of the setting; turned on,
    // their absence has to come from skipping the owner.
    Lanx->SetDataSetTranslate(true);
    NewLabel(&Form, "Label1");
    TTestLANX* second = NewComponent(&Form);
    second->SetName("LANX2");
    second->OpenTables();
    auto* derived = new TMyLANX(&Form);
    derived->SetName("MyLanx");
    NewLabel(&Form, "Label2");
    // With these two rows, a visit to either component would find a translation and show up in the
    // log as a T entry.
    Translate("TLANX", "LANX1", "x", "");
    Translate("TLANX", "LANX2", "x", "");
    Walk();
    // Both components' tables and data sources are open and owned by them;
    // none is visited. A class derived under another name is.
    EXPECT_EQ(Log(), (std::vector<std::string>{"N:TForm/Form", "N:TLabel/Label1", "N:TMyLANX/MyLanx",
                                               "N:TLabel/Label2"}));
}

// A form-owned field of a table, a table-owned field of it, a data source.
class WalkDataSetTest : public WalkTest {
protected:
    void SetUp() override {
        WalkTest::SetUp();
        Sql("CREATE TABLE \"DEMO\" (\"Name\" VARCHAR(20), \"Born\" DATE);"
            "INSERT INTO \"DEMO\" VALUES ('Ada', '1815-12-10');");
        Table = new TTable(&Form);
        Table->SetName("Table1");
        Table->SetDatabaseName(Db);
        Table->SetTableName("DEMO");
        // Owned by the form but attached to the table, so the walk can reach it in two ways.
        // BornField below is owned by the table and reached through it alone.
        NameField = new TStringField(&Form);
        NameField->SetName("Table1Name");
        NameField->SetFieldName("Name");
        NameField->SetDataSet(Table);
        BornField = new TDateField(Table);
        BornField->SetFieldName("Born");
        BornField->SetDataSet(Table);
        Source = new TDataSource(&Form);
        Source->SetName("DataSource1");
        Source->SetDataSet(Table);
        NewLabel(&Form, "Label1");
        Table->Open();
    }
    TTable* Table = nullptr;
    TStringField* NameField = nullptr;
    TDateField* BornField = nullptr;
    TDataSource* Source = nullptr;
};

TEST_F(WalkDataSetTest, WithoutDataSetTranslateADataSetIsPassedOverButAFormOwnedFieldIsNot) {
    // Rows exist for the table and for its own field, so their absence from the log comes from the
    // setting, not from a missing translation. Born keeps its field name as display label.
    Translate("TTable", "Table1", "table", "");
    Translate("TStringField", "Name", "Name label", "");
    Translate("TDateField", "Born", "Born label", "");
    Walk();
    EXPECT_EQ(Log(), (std::vector<std::string>{"N:TForm/Form", "T:TStringField/Name", "N:TDataSource/DataSource1",
                                               "N:TLabel/Label1"}));
    EXPECT_EQ(NameField->DisplayLabel(), "Name label");
    EXPECT_EQ(BornField->DisplayLabel(), "Born");
}

TEST_F(WalkDataSetTest, WithDataSetTranslateTheFieldsTakeThePlaceOfTheDataSetsComponents) {
    Lanx->SetDataSetTranslate(true);
    Translate("TTable", "Table1", "table", "");
    // For a date field the hint is split at the bar: the part before it becomes the display
    // format, the part after it the edit mask.
    Translate("TDateField", "Born", "Born label", "dd.mm.yyyy|!99/99/0000");
    Walk();
    // The table's row finds no rule; the form-owned field is visited through
    // the table and again as the form's component.
    EXPECT_EQ(Log(), (std::vector<std::string>{"N:TForm/Form", "T:TTable/Table1", "S:TTable/Table1",
                                               "N:TStringField/Name", "T:TDateField/Born", "N:TStringField/Name",
                                               "N:TDataSource/DataSource1", "N:TLabel/Label1"}));
    // Log entries 3 and 5 read the same; comparing the sources shows that one object was visited
    // twice.
    EXPECT_EQ(Events[3].Source, NameField);
    EXPECT_EQ(Events[5].Source, NameField);
    EXPECT_EQ(BornField->DisplayLabel(), "Born label");
    EXPECT_EQ(BornField->DisplayFormat(), "dd.mm.yyyy");
    EXPECT_EQ(BornField->EditMask(), "!99/99/0000");
}

TEST_F(WalkDataSetTest, ADataSetWithoutFieldsEndsAfterItsOwnEvents) {
    Lanx->SetDataSetTranslate(true);
    // The table is closed and both fields are detached, which leaves it with none. BornField is
    // still owned by the table but no longer appears in the log: with DataSetTranslate on, a data
    // set's fields are walked, not its components.
    Table->Close();
    NameField->SetDataSet(nullptr);
    BornField->SetDataSet(nullptr);
    Walk();
    // The closed table has no fields; the former fields are plain components.
    EXPECT_EQ(Log(), (std::vector<std::string>{"N:TForm/Form", "N:TTable/Table1", "N:TStringField/Name",
                                               "N:TDataSource/DataSource1", "N:TLabel/Label1"}));
}

// The demo's date panel formats the date afresh at each data change; the
// walk's writes to display labels and formats must cause one.
TEST_F(WalkDataSetTest, ChangedDisplayLabelsAndFormatsRaiseTheDataChangeWithoutAField) {
    Lanx->SetDataSetTranslate(true);
    Translate("TStringField", "Name", "Vorname", "");
    // The text ends in the bar, so the format is yyyy and nothing is given for the edit mask. The
    // stored date 1815-12-10 then displays as 1815.
    Translate("TDateField", "Born", "Geboren", "yyyy|");
    std::vector<std::string> seen;
    Source->SetOnDataChange([&](TObject*, TField* field) {
        seen.push_back((field ? "field " : "null ") + NameField->DisplayLabel() + " " + BornField->DisplayText());
    });
    Walk();
    ASSERT_FALSE(seen.empty());
    // The last notification must come after both writes, since it has to see the new label and the
    // newly formatted date together.
    EXPECT_EQ(seen.back(), "null Vorname 1815");
    for (const std::string& s : seen) EXPECT_EQ(s.substr(0, 5), "null ");
}

TEST_F(WalkTest, EventsComeOnTranslateFirstThenOneOfTheOtherTwoThenWhatTheComponentOwns) {
    TPanel* panel = NewPanel(&Form, "Panel1");
    // Owned by the panel, so it comes directly after the panel's own events and before Label1, the
    // form's next component. That the panel is not supported does not keep the walk from going
    // into it.
    NewLabel(panel, "Inner1");
    NewLabel(&Form, "Label1");
    NewPanel(&Form, "Panel2");
    Translate("TPanel", "Panel1", "p", "h");
    Translate("TLabel", "Inner1", "i", "h");
    Walk();
    EXPECT_EQ(Log(), (std::vector<std::string>{"N:TForm/Form", "T:TPanel/Panel1", "S:TPanel/Panel1",
                                               "T:TLabel/Inner1", "N:TLabel/Label1", "N:TPanel/Panel2"}));
}

TEST_F(WalkTest, EveryWalkReadsTheTablesAfresh) {
    TLabel* label = NewLabel(&Form, "Label1", "before");
    Walk();
    EXPECT_EQ(label->Caption(), "before");
    EXPECT_EQ(EventsOf(label).at(0).Kind, "N");

    Translate("TLabel", "Label1", "after", "");
    // Without this, the label's first event would still be the N of the first walk.
    Events.clear();
    Walk();
    EXPECT_EQ(label->Caption(), "after");
    EXPECT_EQ(EventsOf(label).at(0).Kind, "T");
}

// ---------------------------------------------------------------------------
// Texts and events

TEST_F(WalkTest, AnEmptyCaptionEmptiesAControlAndAnEditGetsOnlyTheHint) {
    TLabel* label = NewLabel(&Form, "Label1", "was there", "old hint");
    auto* edit = new TEdit(&Form);
    edit->SetName("Edit1");
    edit->SetText("typed");
    // A row with empty texts is a translation like any other and clears both caption and hint;
    // without a row the label would keep them.
    Translate("TLabel", "Label1", "", "");
    Translate("TEdit", "Edit1", "not written", "edit hint");
    Walk();
    EXPECT_EQ(label->Caption(), "");
    EXPECT_EQ(label->Hint(), "");
    EXPECT_EQ(edit->Text(), "typed");
    EXPECT_EQ(edit->Hint(), "edit hint");
}

TEST_F(WalkTest, CaptionsAndHintsAreCutTo255Characters) {
    TLabel* label = NewLabel(&Form, "Label1");
    std::string longText;
    // The letter takes two bytes in UTF-8, so a cut at 255 bytes would keep 127 letters and split
    // the next; 255 characters are 510 bytes.
    for (int i = 0; i < 300; ++i) longText += "é";
    Translate("TLabel", "Label1", longText, longText);
    Walk();
    EXPECT_EQ(Utf8Length(label->Caption()), 255u);
    EXPECT_EQ(label->Caption(), CutChars(longText, 255));
    EXPECT_EQ(label->Hint(), CutChars(longText, 255));
    // The handler already receives the cut text, so this cut is made before OnTranslate.
    EXPECT_EQ(EventsOf(label).at(0).Caption, CutChars(longText, 255));
}

TEST_F(WalkTest, WhatOnTranslateLeavesIsWhatIsWrittenAndWhatOnNotSupportedReceives) {
    Form.SetCaption("x");
    TPanel* panel = NewPanel(&Form, "Panel1");
    TLabel* label = NewLabel(&Form, "Label1");
    Translate("TForm", "Form", "Hauptfenster", "");
    Translate("TPanel", "Panel1", "Status", "Statuszeile");
    Translate("TLabel", "Label1", "Eins", "");
    std::string longText(300, 'x');
    OnTranslate = [&](TObject* source, std::string& caption, std::string& hint, bool&) {
        if (source == &Form) caption += " [" + Lanx->GetVersion() + "]";
        if (source == panel) hint = "changed " + hint;
        // Longer than the limit: what the handler leaves is cut as well, from 300 to 255
        // characters.
        if (source == label) caption = longText;
    };
    Walk();
    EXPECT_EQ(Form.Caption(), "Hauptfenster [1.1A00]");
    const std::vector<TWalkEvent> p = EventsOf(panel);
    // The second event is OnNotSupported, and it gets the hint as the handler left it, not as the
    // table has it.
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[1].Kind, "S");
    EXPECT_EQ(p[1].Caption, "Status");
    EXPECT_EQ(p[1].Hint, "changed Statuszeile");
    EXPECT_EQ(label->Caption(), std::string(255, 'x'));
}

struct TRefusalCase {
    bool Debug;
    std::string LabelCaption, LabelHint;
    // Each event as its kind and type code ("T7": OnTranslate with 7).
    std::vector<std::string> LabelEvents, PanelEvents;
};
void PrintTo(const TRefusalCase& c, std::ostream* os) { *os << (c.Debug ? "debug mode" : "no debug mode"); }

class WalkRefusalTest : public WalkTest, public ::testing::WithParamInterface<TRefusalCase> {};

TEST_P(WalkRefusalTest, ARefusedTranslationIsNotWritten) {
    const TRefusalCase& c = GetParam();
    Lanx->SetDebugMode(c.Debug);
    TLabel* label = NewLabel(&Form, "Label1", "orig", "orig hint");
    TPanel* panel = NewPanel(&Form, "Panel1");
    // The codes 7 and 8 differ, so a list such as T7, N7 also shows that each event carries the
    // code of its own component's type.
    Translate("TLabel", "Label1", "Eins", "hint", 7);
    Translate("TPanel", "Panel1", "Status", "hint", 8);
    OnTranslate = [](TObject*, std::string&, std::string&, bool& translate) { translate = false; };
    Walk();
    EXPECT_EQ(label->Caption(), c.LabelCaption);
    EXPECT_EQ(label->Hint(), c.LabelHint);
    std::vector<std::string> kinds;
    for (const TWalkEvent& e : EventsOf(label)) kinds.push_back(e.Kind + IntToStr(e.Type));
    EXPECT_EQ(kinds, c.LabelEvents);
    kinds.clear();
    for (const TWalkEvent& e : EventsOf(panel)) kinds.push_back(e.Kind + IntToStr(e.Type));
    EXPECT_EQ(kinds, c.PanelEvents);
    if (c.Debug) {
        const TWalkEvent e = EventsOf(panel).at(1);
        EXPECT_EQ(e.Caption, "*****");
        EXPECT_EQ(e.Hint, "*****|Not translated");
    }
}

// Without debug mode a refusal is followed by OnNotTranslate with the row's type code, and the
// texts stay. In debug mode no OnNotTranslate comes: the label gets the debug texts, and for the
// panel they go to OnNotSupported with code -1 in place of 8.
INSTANTIATE_TEST_SUITE_P(
    Modes, WalkRefusalTest,
    ::testing::Values(TRefusalCase{false, "orig", "orig hint", {"T7", "N7"}, {"T8", "N8"}},
                      TRefusalCase{true, "*****", "*****|Not translated", {"T7"}, {"T8", "S-1"}}),
    [](const auto& info) { return info.param.Debug ? std::string("Debug") : std::string("NoDebug"); });

TEST_F(WalkTest, DebugModeMarksEveryComponentWithoutATranslation) {
    Lanx->SetDebugMode(true);
    TLabel* label = NewLabel(&Form, "Label1", "orig", "orig hint");
    auto* text = new TStringField(&Form);
    text->SetFieldName("Text");
    auto* flag = new TBooleanField(&Form);
    flag->SetFieldName("Flag");
    TPanel* panel = NewPanel(&Form, "Panel1");
    Walk();
    EXPECT_EQ(label->Caption(), "*****");
    // The same debug hint takes several shapes: a control gets it whole, the string field takes
    // the part after the bar as its edit mask, and the boolean field has a semicolon in place of
    // the bar.
    EXPECT_EQ(label->Hint(), "*****|Not translated");
    EXPECT_EQ(text->DisplayLabel(), "*****");
    EXPECT_EQ(text->EditMask(), "Not translated");
    EXPECT_EQ(flag->DisplayLabel(), "*****");
    EXPECT_EQ(flag->DisplayValues(), "*****;Not translated");
    EXPECT_EQ(Form.Caption(), "*****");
    for (const TWalkEvent& e : Events) EXPECT_NE(e.Kind, "N") << e.ClassName;
    const std::vector<TWalkEvent> p = EventsOf(panel);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].Kind, "S");
    EXPECT_EQ(p[0].Caption, "*****");
    EXPECT_EQ(p[0].Hint, "*****|Not translated");
    EXPECT_EQ(p[0].Type, -1);
}

// No caption row: OnNotTranslate receives 0 as the type code, also when the
// type row exists.
TEST_F(WalkTest, WithoutACaptionRowOnNotTranslateReceivesTypeCodeZero) {
    TLabel* label = NewLabel(&Form, "Label1");
    TPanel* panel = NewPanel(&Form, "Panel1");
    // The type row holds 9 and the name exists too, so a code taken from the type row would show
    // as 9. The panel has neither row, and both must give 0.
    TypeIds["TLabel"] = Rows().Type("TLabel", 9);
    NameIds["Label1"] = Rows().Name("Label1");
    Walk();
    ASSERT_EQ(EventsOf(label).size(), 1u);
    EXPECT_EQ(EventsOf(label)[0].Type, 0);
    ASSERT_EQ(EventsOf(panel).size(), 1u);
    EXPECT_EQ(EventsOf(panel)[0].Type, 0);
}

// TType as stored, and the iType the handlers receive.
using TStoredCode = std::pair<int32_t, int16_t>;

class WalkTypeCodeTest : public WalkTest, public ::testing::WithParamInterface<TStoredCode> {};

TEST_P(WalkTypeCodeTest, TheTypeCodeIsTheLow16BitsAsASignedValue) {
    const auto [stored, expected] = GetParam();
    TPanel* panel = NewPanel(&Form, "Panel1");
    TLabel* label = NewLabel(&Form, "Label1");
    // The type rows are made here with the code under test, and their ids noted in TypeIds, before
    // Translate is called for these classes.
    TypeIds["TPanel"] = Rows().Type("TPanel", stored);
    TypeIds["TLabel"] = Rows().Type("TLabel", stored);
    Translate("TPanel", "Panel1", "p", "");
    Translate("TLabel", "Label1", "l", "");
    // Refuses the label and accepts the panel, so one walk sends the code through all three
    // handlers: OnTranslate for both, OnNotSupported for the panel and OnNotTranslate for the
    // label.
    OnTranslate = [&](TObject* source, std::string&, std::string&, bool& translate) { translate = source != label; };
    Walk();
    const std::vector<TWalkEvent> p = EventsOf(panel);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].Type, expected);  // OnTranslate
    EXPECT_EQ(p[1].Type, expected);  // OnNotSupported
    const std::vector<TWalkEvent> l = EventsOf(label);
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[1].Kind, "N");
    EXPECT_EQ(l[1].Type, expected);
}

// 70000 less 65536 is 4464. 65535 and 2147483647 both have 0xFFFF as their low half, which is -1
// as a signed value; 32768 is 0x8000, so -32768. From below, -32769 ends in 0x7FFF and gives
// 32767, and the lowest 32-bit number ends in zeros and gives 0.
INSTANTIATE_TEST_SUITE_P(Codes, WalkTypeCodeTest,
                         ::testing::Values(TStoredCode{7, 7}, TStoredCode{-5, -5}, TStoredCode{65535, -1},
                                           TStoredCode{32768, -32768}, TStoredCode{-32769, 32767},
                                           TStoredCode{70000, 4464}, TStoredCode{2147483647, -1},
                                           TStoredCode{-2147483647 - 1, 0}));

// ---------------------------------------------------------------------------
// Errors

struct TMissingColumn {
    const char* Column;
    // Replaces one table by one without the column.
    const char* Sql;
    // Adds the type, name and caption rows of Label2 to the tables as they
    // then are.
    std::function<void(TTableRows&, int32_t lid)> Fill;
};
void PrintTo(const TMissingColumn& c, std::ostream* os) { *os << c.Column; }

class WalkMissingColumnTest : public WalkTest, public ::testing::WithParamInterface<TMissingColumn> {};

TEST_P(WalkMissingColumnTest, RaisesOutOfTheWalkAndKeepsWhatWasWritten) {
    const TMissingColumn& c = GetParam();
    // Debug mode makes the visit of a component without rows visible. The form and Button1 have
    // none and get the debug texts before the walk reaches Label2, the first whose rows lead to
    // the missing column. Label3 comes after it and shows that the walk has ended.
    Lanx->SetDebugMode(true);
    auto* button = new TButton(&Form);
    button->SetName("Button1");
    TLabel* label2 = NewLabel(&Form, "Label2", "orig2");
    TLabel* label3 = NewLabel(&Form, "Label3", "orig3");
    // The table is replaced first and filled afterwards; rows added before would be dropped with
    // the old table.
    Sql(c.Sql);
    c.Fill(Rows(), Lid);
    try {
        Walk();
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), Format("Feld '%s' nicht gefunden", {c.Column}));
    }
    // Visited before: the debug texts; from Label2 on nothing.
    EXPECT_EQ(Form.Caption(), "*****");
    // Nothing is rolled back: what the walk wrote before the error stays.
    EXPECT_EQ(button->Caption(), "*****");
    EXPECT_EQ(label2->Caption(), "orig2");
    EXPECT_EQ(label3->Caption(), "orig3");
    EXPECT_TRUE(EventsOf(label2).empty());
    EXPECT_TRUE(EventsOf(label3).empty());
}

// Dropping a table drops its indexes, so the type and name cases create theirs again under the old
// names. Each case stores rows as far as the lookup must get: a type row for TID, type and name
// rows for NID, and a caption row with both ids for the other three.
INSTANTIATE_TEST_SUITE_P(
    Columns, WalkMissingColumnTest,
    ::testing::Values(
        TMissingColumn{"TID",
                       "DROP TABLE \"LANXT.DB\"; CREATE TABLE \"LANXT.DB\" (\"TName\" VARCHAR(255), \"TType\" INTEGER);"
                       "CREATE INDEX \"LANXT.DB.TName\" ON \"LANXT.DB\" (\"TName\");",
                       [](TTableRows& r, int32_t) {
                           // Append takes the values in column order, so without TID the row has
                           // just the name and the code.
                           r.Append('T', {"TLabel", 1});
                           r.Name("Label2");
                       }},
        TMissingColumn{"NID",
                       "DROP TABLE \"LANXN.DB\"; CREATE TABLE \"LANXN.DB\" (\"NName\" VARCHAR(255));"
                       "CREATE INDEX \"LANXN.DB.NName\" ON \"LANXN.DB\" (\"NName\");",
                       [](TTableRows& r, int32_t) {
                           r.Type("TLabel", 1);
                           r.Append('N', {"Label2"});
                       }},
        TMissingColumn{"CCaption",
                       "DROP TABLE \"LANXC.DB\"; CREATE TABLE \"LANXC.DB\" (\"LID\" INTEGER NOT NULL, \"TID\" INTEGER "
                       "NOT NULL, \"NID\" INTEGER NOT NULL, \"CHint\" VARCHAR(255), PRIMARY KEY (\"LID\", \"TID\", "
                       "\"NID\"));",
                       [](TTableRows& r, int32_t lid) {
                           r.Append('C', {lid, r.Type("TLabel", 1), r.Name("Label2"), "hint"});
                       }},
        TMissingColumn{"CHint",
                       "DROP TABLE \"LANXC.DB\"; CREATE TABLE \"LANXC.DB\" (\"LID\" INTEGER NOT NULL, \"TID\" INTEGER "
                       "NOT NULL, \"NID\" INTEGER NOT NULL, \"CCaption\" VARCHAR(255), PRIMARY KEY (\"LID\", "
                       "\"TID\", \"NID\"));",
                       [](TTableRows& r, int32_t lid) {
                           r.Append('C', {lid, r.Type("TLabel", 1), r.Name("Label2"), "caption"});
                       }},
        TMissingColumn{"TType",
                       "DROP TABLE \"LANXT.DB\"; CREATE TABLE \"LANXT.DB\" (\"TID\" INTEGER PRIMARY KEY "
                       "AUTOINCREMENT, \"TName\" VARCHAR(255));"
                       "CREATE INDEX \"LANXT.DB.TName\" ON \"LANXT.DB\" (\"TName\");",
                       [](TTableRows& r, int32_t lid) {
                           r.Append('T', {0, "TLabel"});
                           // The id is read back from the record on which the type table stands
                           // after Append, because the caption row must carry it. The caption row
                           // is needed here: without one the reported code would be 0 whatever the
                           // type row holds.
                           r.Caption(lid, r.Table('T').FieldByName("TID")->AsInteger(), r.Name("Label2"), "caption",
                                     "hint");
                       }}),
    [](const auto& info) { return std::string(info.param.Column); });

TEST_F(WalkTest, AnExceptionOfAHandlerEndsTheWalk) {
    TLabel* label1 = NewLabel(&Form, "Label1", "orig1");
    TLabel* label2 = NewLabel(&Form, "Label2", "orig2");
    Translate("TLabel", "Label1", "one", "");
    Translate("TLabel", "Label2", "two", "");
    OnTranslate = [&](TObject* source, std::string&, std::string&, bool&) {
        // Thrown for Label2 alone. Label1 was visited before and keeps its new caption; Label2
        // keeps the old one because the handler runs ahead of the write.
        if (source == label2) throw Exception("handler failed");
    };
    EXPECT_THROW(Walk(), Exception);
    EXPECT_EQ(label1->Caption(), "one");
    EXPECT_EQ(label2->Caption(), "orig2");
}

}  // namespace
