/*
 * Connects the demo's main form to its translation component LANX1. The registration ties the
 * names in the form description to members, and the constructor reads that description, which sets
 * the component pointers and binds the handlers. From then on user actions go to LANX1 (choosing a
 * language, showing a string, import, export), while LANX1 calls back into the form during a
 * translation to let it change a caption or fill a panel. The language list is filled when the
 * form is created and again after an import.
 */
#include "Unit1.h"

#include "SysUtils.h"
#include "Unit2.h"

namespace lanx {

TForm1* Form1 = nullptr;

// The quoted names are the ones the form description uses, so a component or handler renamed there
// must be renamed here too.
LANX_REGISTER(TForm1, TForm, b) {
    b.Field("STRINGbtn", &TForm1::STRINGbtn);
    b.Field("LANX1", &TForm1::LANX1);
    b.Field("LANGlbl", &TForm1::LANGlbl);
    b.Field("LANGlb", &TForm1::LANGlb);
    b.Field("Table1", &TForm1::Table1);
    b.Field("DataSource1", &TForm1::DataSource1);
    b.Field("DBGrid1", &TForm1::DBGrid1);
    b.Field("MainMenu1", &TForm1::MainMenu1);
    b.Field("Datei1", &TForm1::Datei1);
    b.Field("Beenden1", &TForm1::Beenden1);
    b.Field("Hilfe1", &TForm1::Hilfe1);
    b.Field("Info1", &TForm1::Info1);
    b.Field("WINbtn", &TForm1::WINbtn);
    b.Field("CLOSEbtn", &TForm1::CLOSEbtn);
    b.Field("Panel1", &TForm1::Panel1);
    b.Field("VENDORpnl", &TForm1::VENDORpnl);
    b.Field("SaveDialog1", &TForm1::SaveDialog1);
    b.Field("Export1", &TForm1::Export1);
    b.Field("N1", &TForm1::N1);
    b.Field("OpenDialog1", &TForm1::OpenDialog1);
    b.Field("Import1", &TForm1::Import1);

    b.Method("STRINGbtnClick", &TForm1::STRINGbtnClick);
    b.Method("FormCreate", &TForm1::FormCreate);
    b.Method("LANGlbDblClick", &TForm1::LANGlbDblClick);
    b.Method("Info1Click", &TForm1::Info1Click);
    b.Method("WINbtnClick", &TForm1::WINbtnClick);
    b.Method("CLOSEbtnClick", &TForm1::CLOSEbtnClick);
    b.Method("DataSource1DataChange", &TForm1::DataSource1DataChange);
    b.Method("LANX1Translate", &TForm1::LANX1Translate);
    b.Method("LANX1NotSupported", &TForm1::LANX1NotSupported);
    b.Method("Export1Click", &TForm1::Export1Click);
    b.Method("Import1Click", &TForm1::Import1Click);
}

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) { ReadForm(FormResource("Unit1")); }

void TForm1::STRINGbtnClick(TObject*) { MessageDlg(LANX1->GetString(1), mtInformation, {mbOK}, 0); }

void TForm1::FormCreate(TObject*) { FillLanguageList(); }

void TForm1::LANGlbDblClick(TObject*) {
    const int32_t i = LANGlb->ItemIndex();
    // Raises the list-index error when nothing is selected (i = -1).
    const std::string text = LANGlb->Items()->Strings(i);
    // A name that no row has changes nothing; there is nothing to tell.
    LANX1->SetLanguage(text);
}

void TForm1::Info1Click(TObject*) {
    MessageDlg("LANX " + LANX1->GetVersion() + " Demo", mtInformation, {mbOK}, 0);
}

void TForm1::WINbtnClick(TObject*) {
    Form2 = new TForm2(this);
    // The destructor runs both on a normal return and when ShowModal raises, so Form2 is freed and
    // is nullptr again either way. If the constructor above raises, Form2 was not assigned and
    // there is nothing to free.
    struct TFreeForm2 {
        ~TFreeForm2() {
            delete Form2;
            Form2 = nullptr;
        }
    } freeForm2;
    Form2->ShowModal();   // the modal result does not matter
}

void TForm1::CLOSEbtnClick(TObject*) { Close(); }

void TForm1::DataSource1DataChange(TObject*, TField* Field) {
    // Field is null when the record as a whole has changed. While a row is being edited or
    // inserted, the panel keeps the date it last showed.
    if (DataSource1->State() != dsBrowse || Field != nullptr) return;
    Panel1->SetCaption(FormatDateTime("dddddd", Table1->FieldByName("DateField")->AsDateTime()));
}

void TForm1::LANX1Translate(TObject*, TObject*, const std::string& sClassName, const std::string& sName, int16_t,
                            std::string& sCaption, std::string&, bool&) {
    // The suffix goes on the caption row's text, not on the form's present
    // caption, so translating again gives one suffix, not two.
    if (sClassName == "TForm" && sName == "Form1")
        sCaption = CutChars(sCaption + " [" + LANX1->GetVersion() + "]", 255);
}

void TForm1::LANX1NotSupported(TObject*, TObject*, const std::string& sClassName, const std::string& sName,
                               const std::string& sCaption, const std::string& sHint, int16_t) {
    // The event comes for every component that no class rule covers; the others are left as they
    // are.
    if (sClassName == "TPanel" && sName == "VENDORpnl") {
        VENDORpnl->SetCaption(sCaption);
        VENDORpnl->SetHint(sHint);
    }
}

void TForm1::Export1Click(TObject*) {
    // The result code (-4 before any language was chosen) is not shown.
    if (SaveDialog1->Execute()) LANX1->ExportToFile(LANX1->GetLanguage(), SaveDialog1->FileName());
}

void TForm1::Import1Click(TObject*) {
    if (!OpenDialog1->Execute()) return;
    // The result code is not shown; an error skips the new list.
    LANX1->ImportFromFile(OpenDialog1->FileName());
    FillLanguageList();
}

// Refills the list before searching it, since an import can shift the positions of the names.
// Selecting the entry only marks it: SetLanguage is not called here, so nothing is translated
// again.
void TForm1::FillLanguageList() {
    LANX1->GetLanguageList(*LANGlb->Items());
    const int n = LANGlb->Items()->Count();
    const std::string remembered = LANX1->GetLanguage();
    for (int i = 0; i < n; ++i) {
        if (LANGlb->Items()->Strings(i) == remembered) {
            LANGlb->SetItemIndex(i);
            break;
        }
    }
}

}  // namespace lanx
