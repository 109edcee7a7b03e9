// The second form of the demonstration program: its own LANX1 translates it
// into the language stored in DEVUDUDU.INI; it shows message string 2.
#pragma once

#include "Buttons.h"
#include "Clanx.h"
#include "Forms.h"
#include "StdCtrls.h"

namespace lanx {

class TForm2 : public TForm {
    LANX_CLASS(TForm2)
public:
    // Reads the form's description (Unit2.lxf) as its last step; LANX1
    // opens its own tables and translates the form while it is read.
    explicit TForm2(TComponent* AOwner);

    // Published component references.
    TButton* STRINGbtn = nullptr;
    TLANX* LANX1 = nullptr;
    TBitBtn* CLOSEbtn = nullptr;

    // Published handlers.

    // Shows message string 2 of this form's component.
    void STRINGbtnClick(TObject* Sender);
    // Ends the modal display with mrOk. Bound to CLOSEbtn, which as a
    // close-kind button closes the form (mrCancel) without raising it.
    void CLOSEbtnClick(TObject* Sender);
};

// The second form while the main form shows it; nullptr otherwise.
extern TForm2* Form2;

}  // namespace lanx
