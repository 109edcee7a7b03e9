// The main form of the demonstration program DEVUDUDU.
//
// It lists the languages of the translation tables (a double-click chooses
// one and the whole form is translated at once), shows message string 1,
// opens the second form, shows the demo table in a grid with the current
// record's date in the language's long date format, translates its status
// panel itself, and offers import, export, exit and an About box in its menu.
#pragma once

#include <cstdint>
#include <string>

#include "Buttons.h"
#include "Clanx.h"
#include "DB.h"
#include "DBGrids.h"
#include "DBTables.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "Menus.h"
#include "StdCtrls.h"

namespace lanx {

class TForm1 : public TForm {
    LANX_CLASS(TForm1)
public:
    // Reads the form's description (Unit1.lxf) as its last step: the
    // components are created, the table opens, LANX1 translates the form,
    // then FormCreate fills the language list.
    explicit TForm1(TComponent* AOwner);

    // Published component references, set when the form is read.
    TButton* STRINGbtn = nullptr;
    TLANX* LANX1 = nullptr;
    TLabel* LANGlbl = nullptr;
    TListBox* LANGlb = nullptr;
    TTable* Table1 = nullptr;
    TDataSource* DataSource1 = nullptr;
    TDBGrid* DBGrid1 = nullptr;
    TMainMenu* MainMenu1 = nullptr;
    TMenuItem* Datei1 = nullptr;
    TMenuItem* Beenden1 = nullptr;
    TMenuItem* Hilfe1 = nullptr;
    TMenuItem* Info1 = nullptr;
    TBitBtn* WINbtn = nullptr;
    TBitBtn* CLOSEbtn = nullptr;
    TPanel* Panel1 = nullptr;
    TPanel* VENDORpnl = nullptr;
    TSaveDialog* SaveDialog1 = nullptr;
    TMenuItem* Export1 = nullptr;
    TMenuItem* N1 = nullptr;
    TOpenDialog* OpenDialog1 = nullptr;
    TMenuItem* Import1 = nullptr;

    // Published handlers, bound by the description.

    // Shows message string 1 of the current language.
    void STRINGbtnClick(TObject* Sender);
    void FormCreate(TObject* Sender);
    // Chooses the selected language; with nothing selected the list-index
    // error passes to the default handler and nothing changes.
    void LANGlbDblClick(TObject* Sender);
    // "LANX " + version + " Demo".
    void Info1Click(TObject* Sender);
    // Shows a new second form modally and frees it afterwards.
    void WINbtnClick(TObject* Sender);
    // Closes the main form, which ends the program ("Beenden"; CLOSEbtn,
    // a close-kind button, closes the form itself without raising it).
    void CLOSEbtnClick(TObject* Sender);
    // Shows the current record's date in the long date format while the
    // table is browsed; ignores single-field changes.
    void DataSource1DataChange(TObject* Sender, TField* Field);
    // Appends " [version]" to the main form's caption row.
    void LANX1Translate(TObject* Sender, TObject* Source, const std::string& sClassName, const std::string& sName,
                        int16_t iType, std::string& sCaption, std::string& sHint, bool& bTranslate);
    // Puts the status panel's translation on it (no class rule covers panels).
    void LANX1NotSupported(TObject* Sender, TObject* Source, const std::string& sClassName,
                           const std::string& sName, const std::string& sCaption, const std::string& sHint,
                           int16_t iType);
    // Writes the remembered language to the file chosen in the save dialog.
    void Export1Click(TObject* Sender);
    // Reads the file chosen in the open dialog into the tables and lists the
    // languages again.
    void Import1Click(TObject* Sender);

private:
    // Lists the languages in display-name order and selects the remembered
    // one (exact match); nothing is selected when no entry equals it.
    void FillLanguageList();
};

// The main form, set by Application->CreateForm.
extern TForm1* Form1;

}  // namespace lanx
