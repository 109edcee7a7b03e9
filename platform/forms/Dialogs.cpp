/*
 * Publishes the properties of the file dialogs and carries out their shared Execute, and builds
 * the message boxes. Both ways end in WidgetBackend(), which shows the window and hands back the
 * user's choice. Opening and saving run through the same Execute, and only IsSaveDialog tells the
 * backend which one is meant. The message box helpers turn a type or button into German text or a
 * modal result and keep no state.
 */
#include "Dialogs.h"

#include "Forms.h"

namespace lanx {

LANX_REGISTER(TCommonDialog, TComponent, b) {
    b.Property("HelpContext", &TCommonDialog::HelpContext, &TCommonDialog::SetHelpContext);
}

LANX_REGISTER(TOpenDialog, TCommonDialog, b) {
    b.Property("DefaultExt", &TOpenDialog::DefaultExt, &TOpenDialog::SetDefaultExt);
    b.Property("FileName", &TOpenDialog::FileName, &TOpenDialog::SetFileName);
    b.Property("Filter", &TOpenDialog::Filter, &TOpenDialog::SetFilter);
    b.Property("FilterIndex", &TOpenDialog::FilterIndex, &TOpenDialog::SetFilterIndex);
    b.Property("InitialDir", &TOpenDialog::InitialDir, &TOpenDialog::SetInitialDir);
    // The names stand in the order of TOpenOption, so a new option goes into both lists at the
    // same place.
    b.Set("Options", &TOpenDialog::Options, &TOpenDialog::SetOptions,
          {"ofReadOnly", "ofOverwritePrompt", "ofHideReadOnly", "ofNoChangeDir", "ofShowHelp", "ofNoValidate",
           "ofAllowMultiSelect", "ofExtensionDifferent", "ofPathMustExist", "ofFileMustExist", "ofCreatePrompt",
           "ofShareAware", "ofNoReadOnlyReturn", "ofNoTestFileCreate"});
    b.Property("Title", &TOpenDialog::Title, &TOpenDialog::SetTitle);
}

// Only "/" separates path parts, so a dot in a directory does not count: "a.b/report" with "txt"
// gives "a.b/report.txt". A name ending in "/" and one with any dot in its last part, such as
// ".profile", come back unchanged. The extension is passed without its dot, since one is put in
// here.
std::string TOpenDialog::AddDefaultExt(const std::string& name, const std::string& ext) {
    if (ext.empty() || name.empty()) return name;
    const size_t slash = name.find_last_of('/');
    const std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
    if (last.empty() || last.find('.') != std::string::npos) return name;
    return name + "." + ext;
}

bool TOpenDialog::Execute() {
    std::optional<std::string> chosen = WidgetBackend().ExecuteFileDialog(*this, IsSaveDialog());
    if (!chosen) return false;
    // Reached only after a confirmation, so a cancel keeps the earlier FileName.
    FFileName = AddDefaultExt(*chosen, FDefaultExt);
    return true;
}

LANX_REGISTER(TSaveDialog, TOpenDialog, b) {}

// ---------------------------------------------------------------------------

std::string MsgDlgTitle(TMsgDlgType type) {
    switch (type) {
        case mtWarning: return "Warnung";
        case mtError: return "Fehler";
        case mtInformation: return "Information";
        case mtConfirmation: return "Bestätigung";
        case mtCustom: break;
    }
    // mtCustom ends up here; before Application exists the title is empty.
    return Application ? Application->Title() : std::string();
}

std::string MsgDlgButtonCaption(TMsgDlgBtn button) {
    switch (button) {
        case mbYes: return "&Ja";
        case mbNo: return "&Nein";
        case mbOK: return "OK";
        // Differs from the caption of mbAbort only by the "&", so tell buttons apart by their
        // modal result, not by their text.
        case mbCancel: return "Abbrechen";
        case mbHelp: return "&Hilfe";
        case mbAbort: return "&Abbrechen";
        case mbRetry: return "&Wiederholen";
        case mbIgnore: return "&Ignorieren";
        case mbAll: return "&Alle";
    }
    return {};
}

TModalResult MsgDlgButtonResult(TMsgDlgBtn button) {
    switch (button) {
        case mbYes: return mrYes;
        case mbNo: return mrNo;
        case mbOK: return mrOk;
        case mbCancel: return mrCancel;
        // Help stands for no answer and shares mrNone with a value outside the enum.
        case mbHelp: return mrNone;
        case mbAbort: return mrAbort;
        case mbRetry: return mrRetry;
        case mbIgnore: return mrIgnore;
        case mbAll: return mrAll;
    }
    return mrNone;
}

TModalResult MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int32_t helpContext) {
    return WidgetBackend().MessageBox(text, MsgDlgTitle(type), type, buttons, helpContext);
}

void ShowMessage(const std::string& text) {
    WidgetBackend().MessageBox(text, Application ? Application->Title() : std::string(), mtCustom, {mbOK}, 0);
}

}  // namespace lanx
