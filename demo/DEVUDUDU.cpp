// DEVUDUDU: the demonstration program of the translation component LANX.
//
// Its database is the alias "DEVUDUDU" (lanx-aliases.ini beside the program),
// its settings file DEVUDUDU.INI in the profile directory.
#include "FltkBackend.h"
#include "Program.h"

int main() {
    lanx::UseFltkBackend();   // without a display: a message and exit code 2
    return lanx::RunDevududu();
}
