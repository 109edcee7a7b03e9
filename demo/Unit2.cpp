/*
 * Shows message string 2 through the form's own LANX1 and ends the modal display with mrOk.
 * Reading the description in the constructor sets the registered pointers and binds both handlers.
 */
#include "Unit2.h"

#include "Dialogs.h"

namespace lanx {

TForm2* Form2 = nullptr;

LANX_REGISTER(TForm2, TForm, b) {
    b.Field("STRINGbtn", &TForm2::STRINGbtn);
    b.Field("LANX1", &TForm2::LANX1);
    b.Field("CLOSEbtn", &TForm2::CLOSEbtn);

    b.Method("STRINGbtnClick", &TForm2::STRINGbtnClick);
    b.Method("CLOSEbtnClick", &TForm2::CLOSEbtnClick);
}

TForm2::TForm2(TComponent* AOwner) : TForm(AOwner) { ReadForm(FormResource("Unit2")); }

void TForm2::STRINGbtnClick(TObject*) { MessageDlg(LANX1->GetString(2), mtInformation, {mbOK}, 0); }

void TForm2::CLOSEbtnClick(TObject*) { SetModalResult(mrOk); }

}  // namespace lanx
