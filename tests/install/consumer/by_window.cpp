// Shows a form read from its description in a window of the installed FLTK
// backend (lanx::platform_gui), until its close button or the window's
// close command closes it. Without a display it ends with exit code 2.
#include "FltkBackend.h"
#include "Forms.h"

int main() {
    lanx::UseFltkBackend();
    return lanx::RunApplication([] {
        auto* form = new lanx::TForm(lanx::Application, lanx::FormResource("Window"));
        form->Show();
        lanx::Application->Run();   // until no form is shown
    });
}
