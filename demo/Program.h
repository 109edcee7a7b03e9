// The body of the demonstration program DEVUDUDU, apart from its entry so
// that tests run it with the headless backend.
#pragma once

namespace lanx {

// Creates the main form Form1 through the application object and runs the
// message loop until the main form closes: returns 0. An error while the main
// form is created (a database or table that cannot be opened) is shown in a
// message box and gives 1.
int RunDevududu();

}  // namespace lanx
