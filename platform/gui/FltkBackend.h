// Forms on screen: the window backend over FLTK 1.3.
//
// A program opts in before it creates its first form:
//
//     #include "FltkBackend.h"
//
//     int main() {
//         lanx::UseFltkBackend();          // no display: message, exit code 2
//         return lanx::RunApplication([] {
//             lanx::Application->CreateForm(Form1);
//             lanx::Application->Run();
//         });
//     }
//
// and links the library platform_gui. Everything else (forms, controls,
// menus, MessageDlg, the file dialogs, ShowModal, the default exception
// handler's box) goes through the model as before; the backend draws it and
// keeps every widget in step with the model's change notifications.
#pragma once

#include <string>

namespace lanx {

// Installs the FLTK backend for the rest of the program. Without a display
// it writes why, and how to run the program under xvfb-run, to stderr and
// ends the program with exit code 2 (before FLTK opens the display, which
// would end the program on its own terms).
void UseFltkBackend();

// As UseFltkBackend, but returns false instead of ending the program; the
// reason, when asked for, goes to *why. True when the backend is installed
// (also when it was already).
bool TryUseFltkBackend(std::string* why = nullptr);

// For end-to-end tests: with the environment variable LANX_GUI_STATE naming
// a file, the backend writes there, whenever it changed, what the windows
// show (windows, controls with their screen places and texts, list entries,
// grid cells, menu titles, message boxes, tool tips); see README.md.

}  // namespace lanx
