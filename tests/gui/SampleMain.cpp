// The sample program of the window backend: a form read from a description
// with the controls, menu and dialogs that the demo uses, and a second form
// shown modally. Every handler leaves a trace on the status panel, so that
// the end-to-end test (and a person) can see what happened.
#include <string>

#include "Buttons.h"
#include "DB.h"
#include "DBGrids.h"
#include "DBTables.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "FltkBackend.h"
#include "FormatSettings.h"
#include "Forms.h"
#include "Menus.h"
#include "StdCtrls.h"

using namespace lanx;

// Shows a main form built from an embedded description and lets its controls, menu and dialogs be
// tried by hand or by a test. Each form class reads its description in its constructor, where the
// names registered beside the class connect components to fields and events to methods. From then
// on control passes through the event handlers, which share the bound fields. The main form
// creates the second form on demand, waits for its modal result and frees it again. The backend
// must be chosen before the application starts.
class TSampleDialog : public TForm {
    LANX_CLASS(TSampleDialog)
public:
    explicit TSampleDialog(TComponent* owner) : TForm(owner) { ReadForm(FormResource("SampleDialog")); }
    TButton* STRINGbtn = nullptr;
    TBitBtn* CLOSEbtn = nullptr;

    void STRINGbtnClick(TObject*) {
        // Set ahead of the message box, so the new title is already there while the box is open.
        SetCaption("Form2 – Meldung");
        MessageDlg("Meldung 2", mtInformation, {mbOK}, 0);
    }
    // Bound to the close-kind button, which closes the form instead.
    void CLOSEbtnClick(TObject*) { SetModalResult(mrOk); }
};

// These strings must agree with the description. A field without a matching component stays null,
// and an event naming a method not listed here makes the reading fail.
LANX_REGISTER(TSampleDialog, TForm, b) {
    b.Field("STRINGbtn", &TSampleDialog::STRINGbtn);
    b.Field("CLOSEbtn", &TSampleDialog::CLOSEbtn);
    b.Method("STRINGbtnClick", &TSampleDialog::STRINGbtnClick);
    b.Method("CLOSEbtnClick", &TSampleDialog::CLOSEbtnClick);
}

class TSampleForm : public TForm {
    LANX_CLASS(TSampleForm)
public:
    explicit TSampleForm(TComponent* owner) : TForm(owner) { ReadForm(FormResource("SampleForm")); }
    TLabel* LANGlbl = nullptr;
    TButton* STRINGbtn = nullptr;
    TListBox* LANGlb = nullptr;
    TDBGrid* DBGrid1 = nullptr;
    TBitBtn* WINbtn = nullptr;
    TBitBtn* CLOSEbtn = nullptr;
    TPanel* Panel1 = nullptr;
    TPanel* VENDORpnl = nullptr;
    TTable* Table1 = nullptr;
    TDataSource* DataSource1 = nullptr;
    TMainMenu* MainMenu1 = nullptr;
    TMenuItem* Datei1 = nullptr;
    TOpenDialog* OpenDialog1 = nullptr;
    TSaveDialog* SaveDialog1 = nullptr;

    // Uses a bound field, which works because OnCreate runs once the reading is over.
    void FormCreate(TObject*) { VENDORpnl->SetCaption("Bereit"); }

    void STRINGbtnClick(TObject*) {
        MessageDlg("Erste Zeile\rZweite Zeile", mtInformation, {mbOK}, 0);
        // Written after MessageDlg returns, so the status marks the box as answered, not merely
        // opened.
        VENDORpnl->SetCaption("Meldung gezeigt");
    }

    // As the demo's: the entry selected (none: the list's index error).
    void LANGlbDblClick(TObject*) {
        // Read before either caption changes, so an index error leaves both as they were.
        const std::string text = LANGlb->Items()->Strings(LANGlb->ItemIndex());
        SetCaption("Beispiel – " + text);
        LANGlbl->SetCaption(text);
    }

    void WINbtnClick(TObject*) {
        // The form owns the dialog, but it is deleted here on both paths; otherwise every click
        // would add another dialog kept until the main form goes.
        auto* dialog = new TSampleDialog(this);
        TModalResult result = mrNone;
        try {
            result = dialog->ShowModal();
        } catch (...) {
            // Frees the dialog and passes the error on. The count and the status text are then
            // skipped.
            delete dialog;
            throw;
        }
        delete dialog;
        ++FDialogs;
        // The number counts dialogs that ended normally, so the first gives "Fenster #1", followed
        // by the modal result as a number.
        VENDORpnl->SetCaption("Fenster #" + IntToStr(FDialogs) + " geschlossen: " + IntToStr(result));
    }

    void CLOSEbtnClick(TObject*) { Close(); }

    void DataSource1DataChange(TObject*, TField* field) {
        // A null field stands for a change of the whole record, such as a move to another row;
        // edits of a single field are ignored. Outside browse state there may be no record to
        // read.
        if (field || DataSource1->State() != dsBrowse) return;
        // "dddddd" formats the date in the long date format of the current settings.
        Panel1->SetCaption(Table1->FieldByName("Name")->AsString() + ", " +
                           FormatDateTime("dddddd", Table1->FieldByName("DateField")->AsDateTime()));
    }

    void Open1Click(TObject*) {
        // The file name is read only when Execute returns true; a cancelled dialog gives the other
        // text.
        VENDORpnl->SetCaption(OpenDialog1->Execute() ? "Öffnen: " + OpenDialog1->FileName() : "Öffnen abgebrochen");
    }

    void Save1Click(TObject*) {
        VENDORpnl->SetCaption(SaveDialog1->Execute() ? "Speichern: " + SaveDialog1->FileName()
                                                     : "Speichern abgebrochen");
    }

    // What a translation does: new texts on a shown form.
    void Translate1Click(TObject*) {
        // Changes texts and hints in place on live controls. In a hint, the part before the bar is
        // the short text and the rest the long one; an ampersand marks the access key.
        SetCaption("Sample");
        LANGlbl->SetCaption("&Language");
        STRINGbtn->SetCaption("Messages");
        STRINGbtn->SetHint("Shows a message|Shows a message of two lines");
        WINbtn->SetCaption("Window");
        VENDORpnl->SetHint("Status line|What happened last");
        VENDORpnl->SetCaption("Übersetzt");
        Datei1->SetCaption("&File");
    }

    // Thrown straight out of the handler to exercise the application's error handling, so the
    // status panel keeps its previous text.
    void Fail1Click(TObject*) { throw Exception("Absichtlicher Fehler"); }

    void Info1Click(TObject*) { MessageDlg("Beispiel der Fenster\rmit zwei Zeilen", mtInformation, {mbOK}, 0); }

private:
    int FDialogs = 0;
};

LANX_REGISTER(TSampleForm, TForm, b) {
    b.Field("LANGlbl", &TSampleForm::LANGlbl);
    b.Field("STRINGbtn", &TSampleForm::STRINGbtn);
    b.Field("LANGlb", &TSampleForm::LANGlb);
    b.Field("DBGrid1", &TSampleForm::DBGrid1);
    b.Field("WINbtn", &TSampleForm::WINbtn);
    b.Field("CLOSEbtn", &TSampleForm::CLOSEbtn);
    b.Field("Panel1", &TSampleForm::Panel1);
    b.Field("VENDORpnl", &TSampleForm::VENDORpnl);
    b.Field("Table1", &TSampleForm::Table1);
    b.Field("DataSource1", &TSampleForm::DataSource1);
    b.Field("MainMenu1", &TSampleForm::MainMenu1);
    b.Field("Datei1", &TSampleForm::Datei1);
    b.Field("OpenDialog1", &TSampleForm::OpenDialog1);
    b.Field("SaveDialog1", &TSampleForm::SaveDialog1);
    b.Method("FormCreate", &TSampleForm::FormCreate);
    b.Method("STRINGbtnClick", &TSampleForm::STRINGbtnClick);
    b.Method("LANGlbDblClick", &TSampleForm::LANGlbDblClick);
    b.Method("WINbtnClick", &TSampleForm::WINbtnClick);
    b.Method("CLOSEbtnClick", &TSampleForm::CLOSEbtnClick);
    b.Method("DataSource1DataChange", &TSampleForm::DataSource1DataChange);
    b.Method("Open1Click", &TSampleForm::Open1Click);
    b.Method("Save1Click", &TSampleForm::Save1Click);
    b.Method("Translate1Click", &TSampleForm::Translate1Click);
    b.Method("Fail1Click", &TSampleForm::Fail1Click);
    b.Method("Info1Click", &TSampleForm::Info1Click);
}

// CreateForm is given no class name; the type of this pointer tells it which form to make.
TSampleForm* SampleForm = nullptr;

int main() {
    // Comes first, because the application's start and the forms made in it need a window backend.
    UseFltkBackend();
    return RunApplication([] {
        Application->Initialize();
        // The form has to exist before Run starts handling events.
        Application->CreateForm(SampleForm);
        Application->Run();
    });
}
