// The form description reader, on a plain TForm and on a form class with
// the published fields and handlers of the demo's main form. The alias
// "DEVUDUDU" names a small database with the translation tables and a demo
// table, so that a description like the demo's is read to its end: tables
// open, and a TLANX on the form translates it.
#include <exception>
#include <utility>
#include <vector>
#include <string>
#include <typeinfo>

#include "Buttons.h"
#include "Clanx.h"
#include "DBCtrls.h"
#include "DBGrids.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "Harness.h"
#include "Menus.h"
#include "Schema.h"
#include "StdCtrls.h"

namespace lanx {

// A plain form (its class is TForm's) that reads a description on demand.
class TFuzzPlainForm : public TForm {
public:
    using TForm::TForm;
    void Read(std::string_view description) { ReadForm(description); }
};

// A form class of its own, shaped like the demo's main form.
class TFuzzForm : public TForm {
    LANX_CLASS(TFuzzForm)
public:
    explicit TFuzzForm(TComponent* owner) : TForm(owner) {}
    void Read(std::string_view description) { ReadForm(description); }

    TButton* STRINGbtn = nullptr;
    TLANX* LANX1 = nullptr;
    TLabel* LANGlbl = nullptr;
    TListBox* LANGlb = nullptr;
    TTable* Table1 = nullptr;
    TDataSource* DataSource1 = nullptr;
    TDBGrid* DBGrid1 = nullptr;
    TMainMenu* MainMenu1 = nullptr;
    TMenuItem* Datei1 = nullptr;
    TBitBtn* CLOSEbtn = nullptr;
    TPanel* VENDORpnl = nullptr;
    TSaveDialog* SaveDialog1 = nullptr;

    // The fields with their names, for the checks.
    std::vector<std::pair<const char*, TComponent*>> Fields() const {
        return {{"STRINGbtn", STRINGbtn}, {"LANX1", LANX1},         {"LANGlbl", LANGlbl},   {"LANGlb", LANGlb},
                {"Table1", Table1},       {"DataSource1", DataSource1}, {"DBGrid1", DBGrid1}, {"MainMenu1", MainMenu1},
                {"Datei1", Datei1},       {"CLOSEbtn", CLOSEbtn},   {"VENDORpnl", VENDORpnl}, {"SaveDialog1", SaveDialog1}};
    }

    void FormCreate(TObject*) { ++Created; }
    void STRINGbtnClick(TObject*) {}
    void CLOSEbtnClick(TObject*) {}
    void FormClose(TObject*, TCloseAction& action) { action = caHide; }
    void DataSource1DataChange(TObject*, TField*) {}
    void LANX1Translate(TObject*, TObject*, const std::string&, const std::string&, int16_t, std::string& sCaption,
                        std::string&, bool&) {
        sCaption = CutChars(sCaption + " [fuzz]", ShortStringLength);
    }
    void LANX1NotSupported(TObject*, TObject*, const std::string&, const std::string&, const std::string&,
                           const std::string&, int16_t) {}

    int Created = 0;
};

LANX_REGISTER(TFuzzForm, TForm, b) {
    b.Field("STRINGbtn", &TFuzzForm::STRINGbtn);
    b.Field("LANX1", &TFuzzForm::LANX1);
    b.Field("LANGlbl", &TFuzzForm::LANGlbl);
    b.Field("LANGlb", &TFuzzForm::LANGlb);
    b.Field("Table1", &TFuzzForm::Table1);
    b.Field("DataSource1", &TFuzzForm::DataSource1);
    b.Field("DBGrid1", &TFuzzForm::DBGrid1);
    b.Field("MainMenu1", &TFuzzForm::MainMenu1);
    b.Field("Datei1", &TFuzzForm::Datei1);
    b.Field("CLOSEbtn", &TFuzzForm::CLOSEbtn);
    b.Field("VENDORpnl", &TFuzzForm::VENDORpnl);
    b.Field("SaveDialog1", &TFuzzForm::SaveDialog1);
    b.Method("FormCreate", &TFuzzForm::FormCreate);
    b.Method("STRINGbtnClick", &TFuzzForm::STRINGbtnClick);
    b.Method("CLOSEbtnClick", &TFuzzForm::CLOSEbtnClick);
    b.Method("FormClose", &TFuzzForm::FormClose);
    b.Method("DataSource1DataChange", &TFuzzForm::DataSource1DataChange);
    b.Method("LANX1Translate", &TFuzzForm::LANX1Translate);
    b.Method("LANX1NotSupported", &TFuzzForm::LANX1NotSupported);
}

namespace fuzz {

namespace {

const char* const kDemoRows = R"(
CREATE TABLE "DEMO.DB" ("Name" VARCHAR(12), "Quantity" INTEGER, "Price" CURRENCY, "Available" BOOLEAN,
                        "DateField" DATE);
INSERT INTO "DEMO.DB" VALUES ('Schreibtisch', 3, 349.0, 1, '1994-01-17'), ('Maus', 1240, 19.99, 0, '1991-08-01');
INSERT INTO "LANXL.DB" VALUES (1, 'en', 'US', 'English (US)');
INSERT INTO "LANXE.DB" VALUES (1, '$', 0, 0, ',', '.', 2, '/', 'm/d/yy', 'dddd, mmmm d, yyyy', ':', 'AM', 'PM',
  'h:nn AMPM', 'h:nn:ss AMPM', 'Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec',
  'January|February|March|April|May|June|July|August|September|October|November|December',
  'Sun|Mon|Tue|Wed|Thu|Fri|Sat', 'Sunday|Monday|Tuesday|Wednesday|Thursday|Friday|Saturday');
INSERT INTO "LANXT.DB" VALUES (1, 'TForm', 1), (2, 'TButton', 2), (3, 'TPanel', 3), (4, 'TDateField', 4),
  (5, 'TMenuItem', 5), (6, 'TCurrencyField', 6), (7, 'TBooleanField', 7), (8, 'TLabel', 8);
INSERT INTO "LANXN.DB" VALUES (1, 'FuzzForm'), (2, 'STRINGbtn'), (3, 'VENDORpnl'), (4, 'DateField'), (5, 'Datei1'),
  (6, 'Price'), (7, 'Available'), (8, 'LANGlbl'), (9, 'Form');
INSERT INTO "LANXC.DB" VALUES (1, 1, 1, 'Translation demo', ''), (1, 2, 2, 'Messages', 'Show a message'),
  (1, 3, 3, 'Vendor', 'Made here'), (1, 4, 4, 'Date', 'dddddd|!99/99/00;1;_'), (1, 5, 5, '&File', 'Files'),
  (1, 6, 6, 'Price', '#,##0.00|0.00'), (1, 7, 7, 'Available', 'yes|no'), (1, 8, 8, 'Language', ''), (1, 1, 9, 'Plain form', '');
)";

// Once per process: the database behind the alias "DEVUDUDU".
void ProvideDemoDatabase() {
    static const bool done = [] {
        const std::string db = ScratchDir() + "/forms.db";
        CreateDatabase(db, {TranslationTablesSql(".DB"), kDemoRows});
        WriteBytes(AliasFile(), "[DEVUDUDU]\nPATH=forms.db\n");
        return true;
    }();
    (void)done;
}

// What a failed reading must leave: no component of the reading, the form
// out of the reading states, its own name back.
void CheckNothingLeft(const TForm& form, const std::string& name, const std::string& error) {
    if (form.ComponentCount() != 0)
        Broken(std::to_string(form.ComponentCount()) + " components left on the form after: " + error);
    if (form.ComponentState().Contains(csLoading) || form.ComponentState().Contains(csReading))
        Broken("the form is still loading after: " + error);
    if (form.Name() != name) Broken("the form is named " + form.Name() + " after: " + error);
}

// Reads the description on the form; true when it was read. A failure of
// any other kind than the platform's errors breaks the harness.
template <class Form>
bool ReadOn(Form& form, std::string_view input) {
    const std::string name = form.Name();
    try {
        form.Read(input);
        Outcome(form.ClassName() + ": read, " + std::to_string(form.ComponentCount()) + " components");
        return true;
    } catch (const Exception& e) {
        Outcome(form.ClassName() + ": " + typeid(e).name() + ": " + e.Message());
        CheckNothingLeft(form, name, e.Message());
    } catch (const std::exception& e) {
        Broken(std::string("reading raised a ") + typeid(e).name() + ": " + e.what());
    }
    return false;
}

}  // namespace

void FuzzFormDescription(std::string_view input) {
    ProvideDemoDatabase();
    FormsClasses();
    DBCtrlsClasses();
    // Every reading starts from the same formatting settings, whatever a
    // TLANX on an earlier form applied.
    LoadDefaultFormatSettings();
    {
        TFuzzPlainForm form(nullptr);
        ReadOn(form, input);
    }
    TFuzzForm form(nullptr);
    const bool read = ReadOn(form, input);
    // Read: each field holds the component of its name, or nothing when the
    // form has none. Not read: every field is clear again.
    for (const auto& [name, field] : form.Fields()) {
        const TComponent* expected = read ? form.FindComponent(name) : nullptr;
        if (field != expected) Broken(std::string("field ") + name + " does not hold the component of its name");
    }
    if (!read && form.Created) Broken("OnCreate ran for a form that was not read");
}

}  // namespace fuzz
}  // namespace lanx
