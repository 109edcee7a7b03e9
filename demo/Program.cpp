/*
 * Creates the main form and runs the message loop inside RunApplication, returning its result.
 */
#include "Program.h"

#include "Forms.h"
#include "Unit1.h"

namespace lanx {

int RunDevududu() {
    return RunApplication([] {
        Application->Initialize();
        Application->CreateForm(Form1);
        Application->Run();
    });
}

}  // namespace lanx
