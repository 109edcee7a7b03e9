// The class rules: for each class of the rules, and for classes that match
// none, which published properties a translation writes, and whether the
// application is told that no rule covers the class.
#include "WalkFixture.h"

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "Classes.h"
#include "Controls.h"
#include "DBCtrls.h"
#include "TypInfo.h"

using namespace lanx;
using namespace lanx::test;

namespace {

using TProps = std::map<std::string, std::string>;

// The caption row of every case.
const char* const kCaption = "Cap";
// The bar tells the outcomes apart: a rule that takes the hint whole writes "f|s", one that splits
// it writes "f" or "s", and one that rejoins the parts writes "f;s".
const char* const kHint = "f|s";

// One class and what a walk may change on it. Class also becomes the name of the generated test,
// and GoogleTest wants those unique and free of punctuation, so a class can stand in only one row.
struct TRuleCase {
    const char* Class;
    // Published properties and the values they end with; none: the class
    // matches no rule and OnNotSupported is raised.
    TProps Writes;
};
void PrintTo(const TRuleCase& c, std::ostream* os) { *os << c.Class; }

const TProps kCaptionHint{{"Caption", "Cap"}, {"Hint", "f|s"}};
const TProps kHintOnly{{"Hint", "f|s"}};
const TProps kLabelMask{{"DisplayLabel", "Cap"}, {"EditMask", "s"}};
const TProps kLabelFormatMask{{"DisplayLabel", "Cap"}, {"DisplayFormat", "f"}, {"EditMask", "s"}};

// Builds 75 rows: 3 with just a caption or title, 11 with caption and hint, 38 with the hint only,
// 16 for fields and 7 that no rule covers.
std::vector<TRuleCase> Cases() {
    std::vector<TRuleCase> cases{
        {"TForm", {{"Caption", "Cap"}}},
        {"TOpenDialog", {{"Title", "Cap"}}},
        {"TSaveDialog", {{"Title", "Cap"}}},
    };
    for (const char* c : {"TMenuItem", "TLabel", "TButton", "TBitBtn", "TSpeedButton", "TRadioButton", "TCheckBox",
                          "TGroupBox", "TDBCheckBox", "TDBRadioGroup", "TRadioGroup"})
        cases.push_back({c, kCaptionHint});
    for (const char* c : {"TTabSet",        "TNotebook",       "TTabbedNotebook",   "TEdit",         "TDrawGrid",
                          "TBevel",         "TScrollBox",      "THeader",           "TShape",        "TImage",
                          "TStringGrid",    "TOutline",        "TMaskEdit",         "TListBox",      "TMemo",
                          "TScrollBar",     "TDBGrid",         "TDBNavigator",      "TDBText",       "TDBEdit",
                          "TDBMemo",        "TDBListBox",      "TDBComboBox",       "TDBLookupList", "TDBLookupCombo",
                          "TDBImage",       "TPaintBox",       "TFileListBox",      "TOleContainer", "TSpinEdit",
                          "TDirectoryOutline", "TSpinButton",  "TColorGrid",        "TGauge",        "TMediaPlayer",
                          "TFilterComboBox", "TDriveComboBox", "TDirectoryListBox"})
        cases.push_back({c, kHintOnly});
    // The bar becomes the semicolon that separates the texts for true and false in DisplayValues.
    cases.push_back({"TBooleanField", {{"DisplayLabel", "Cap"}, {"DisplayValues", "f;s"}}});
    for (const char* c : {"TStringField", "TBlobField", "TBytesField", "TVarBytesField", "TMemoField", "TGraphicField"})
        cases.push_back({c, kLabelMask});
    // A BCD field is a float field too: its row and the float fields' row.
    cases.push_back({"TBCDField", kLabelFormatMask});
    for (const char* c :
         {"TFloatField", "TSmallintField", "TIntegerField", "TWordField", "TDateTimeField", "TDateField", "TTimeField"})
        cases.push_back({c, kLabelFormatMask});
    // A currency field is a float field too: the second part goes to both
    // EditMask and EditFormat.
    cases.push_back(
        {"TCurrencyField", {{"DisplayLabel", "Cap"}, {"DisplayFormat", "f"}, {"EditMask", "s"}, {"EditFormat", "s"}}});
    for (const char* c : {"TPanel", "TMainMenu", "TPopupMenu", "TTimer", "TPage", "TTable", "TDataSource"})
        cases.push_back({c, {}});
    return cases;
}

// Every published property's value as text, by name; for a control also
// its caption and hint where its class does not publish them.
TProps Snapshot(const TObject& o) {
    TProps out;
    for (const TPropInfo* p : o.ClassType().Properties()) {
        if (p->Kind == TPropKind::Object) continue;
        out[p->Name] = p->Kind == TPropKind::String ? p->Read(o).Str : p->ValueText(o);
    }
    // With these two added, a caption written to a control that should get only its hint shows up
    // as a change. Where the class does publish them, the same key is set again and stays one
    // entry.
    if (auto* control = dynamic_cast<const TControl*>(&o)) {
        out["Caption"] = control->Caption();
        out["Hint"] = control->Hint();
    }
    return out;
}

class WalkRulesTest : public WalkTest, public ::testing::WithParamInterface<TRuleCase> {};

// Takes the difference between the object before and after the walk and wants it equal to Writes,
// so a property written needlessly fails the test just like one left out.
TEST_P(WalkRulesTest, WritesExactlyTheRulesProperties) {
    const TRuleCase& c = GetParam();
    FormsClasses();
    DBCtrlsClasses();
    Lanx->SetDataSetTranslate(true);
    TComponent* target = FindClass(c.Class).Create(&Form);
    ASSERT_EQ(target->ClassName(), c.Class);
    target->SetName("C1");
    // A field gets a field name equal to its component name, so the single entry for C1 fits
    // whichever of the two the walk looks up.
    if (auto* field = dynamic_cast<TField*>(target)) field->SetFieldName("C1");
    // A form's entry goes by its class name without the first letter, so "TForm" gives "Form"; the
    // other components are entered as C1.
    const std::string name = target->Is<TForm>() ? std::string(c.Class).substr(1) : "C1";
    Translate(target->Is<TForm>() ? "TForm" : c.Class, name, kCaption, kHint, 42);

    // Taken after the names are set, so that whatever SetName and SetFieldName change does not
    // count as the walk's doing.
    const TProps before = Snapshot(*target);
    Walk(target);
    const TProps after = Snapshot(*target);
    TProps changed;
    for (const auto& [prop, value] : after)
        if (before.at(prop) != value) changed[prop] = value;
    EXPECT_EQ(changed, c.Writes);

    const std::vector<TWalkEvent> events = EventsOf(target);
    // A ruled class gives just the event "T", an unruled one "T" and then "S". ASSERT ends the
    // test before events[1] is read from a list that is too short.
    ASSERT_EQ(events.size(), c.Writes.empty() ? 2u : 1u);
    EXPECT_EQ(events[0].Kind, "T");
    if (c.Writes.empty()) {
        EXPECT_EQ(events[1].Kind, "S");
        EXPECT_EQ(events[1].Caption, kCaption);
        EXPECT_EQ(events[1].Hint, kHint);
        EXPECT_EQ(events[1].Type, 42);
    }
}

INSTANTIATE_TEST_SUITE_P(Classes, WalkRulesTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.Class); });

// Guards the table itself: 3 + 11 + 38 + 16 = 68 rows with writes, and 7 without. A row lost from
// Cases would otherwise only mean one test fewer.
TEST(WalkRulesCases, CoverEveryRowAndTheClassesOutsideThem) {
    size_t ruled = 0;
    for (const TRuleCase& c : Cases()) ruled += c.Writes.empty() ? 0 : 1;
    EXPECT_EQ(ruled, 68u);
    EXPECT_EQ(Cases().size(), 75u);
}

// The hint of a field's row holds two parts at its first bar.
struct THintCase {
    const char* Class;
    const char* Hint;
    // Only these properties are compared, so a case may leave out others that the walk writes,
    // such as the label of most cases.
    TProps Expected;
};
void PrintTo(const THintCase& c, std::ostream* os) { *os << c.Class << " \"" << c.Hint << "\""; }

class WalkFieldHintTest : public WalkTest, public ::testing::WithParamInterface<THintCase> {};

// The field gets a field name but no component name, so its entry has to be found by the field
// name.
TEST_P(WalkFieldHintTest, SplitsTheHintAtItsFirstBar) {
    const THintCase& c = GetParam();
    auto* field = static_cast<TField*>(FindClass(c.Class).Create(&Form));
    field->SetFieldName("F");
    Translate(c.Class, "F", "Label", c.Hint);
    Walk();
    for (const auto& [prop, value] : c.Expected)
        EXPECT_EQ(field->ClassType().FindProperty(prop)->Read(*field).Str, value) << prop;
}

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Put on both sides of a semicolon this makes 200 + 1 + 200 = 401 characters, beyond the limit of
// 255 given to CutChars.
const std::string kLongHint = Repeat("é", 200);

// A hint without a bar serves as both parts: "ab" gives "ab" twice. Later bars belong to the
// second part: "a|b|c" gives "a" and "b|c". The index is in the test name because a class can
// appear in several cases.
INSTANTIATE_TEST_SUITE_P(
    Hints, WalkFieldHintTest,
    ::testing::Values(
        THintCase{"TIntegerField", "a|b|c", {{"DisplayFormat", "a"}, {"EditMask", "b|c"}}},
        THintCase{"TIntegerField", "ab", {{"DisplayFormat", "ab"}, {"EditMask", "ab"}}},
        THintCase{"TIntegerField", "|", {{"DisplayFormat", ""}, {"EditMask", ""}}},
        THintCase{"TStringField", "a|b", {{"DisplayLabel", "Label"}, {"EditMask", "b"}}},
        THintCase{"TBooleanField", "yes|no", {{"DisplayValues", "yes;no"}}},
        THintCase{"TBooleanField", "yes", {{"DisplayValues", "yes;yes"}}},
        THintCase{"TBooleanField", "", {{"DisplayValues", ";"}}},
        THintCase{"TBooleanField", kLongHint.c_str(), {{"DisplayValues", CutChars(kLongHint + ";" + kLongHint, 255)}}},
        THintCase{"TCurrencyField", "a|b", {{"DisplayFormat", "a"}, {"EditMask", "b"}, {"EditFormat", "b"}}},
        THintCase{"TBCDField", "a|b", {{"DisplayFormat", "a"}, {"EditMask", "b"}, {"EditFormat", ""}}},
        THintCase{"TDateField", "dd/mm|99/99", {{"DisplayFormat", "dd/mm"}, {"EditMask", "99/99"}}}),
    [](const auto& info) { return std::string(info.param.Class) + "_" + std::to_string(info.index); });

}  // namespace
