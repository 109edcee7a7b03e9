// DEVUDUDU: the demonstration program of the translation component LANX.
//
// Its database is the alias "DEVUDUDU" (lanx-aliases.ini beside the program),
// its settings file DEVUDUDU.INI in the profile directory.
#include "FltkBackend.h"
#include "Forms.h"
#include "Program.h"

int main() {
    lanx::UseFltkBackend();   // without a display: a message and exit code 2
    const int code = lanx::RunDevududu();
    // The program ends by freeing its forms: the main form frees its
    // components, the translation component and its tables among them, which
    // closes the database cleanly.
    lanx::Application->DestroyComponents();
    return code;
}
