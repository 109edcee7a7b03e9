// Common dialogs (open and save a file) and message boxes. Both are shown by
// the windowing backend.
#pragma once

#include <cstdint>
#include <string>

#include "Backend.h"
#include "Classes.h"

namespace lanx {

class TCommonDialog : public TComponent {
    LANX_CLASS(TCommonDialog)
public:
    using TComponent::TComponent;
    int32_t HelpContext() const { return FHelpContext; }
    void SetHelpContext(int32_t context) { FHelpContext = context; }

private:
    int32_t FHelpContext = 0;
};

enum TOpenOption {
    ofReadOnly, ofOverwritePrompt, ofHideReadOnly, ofNoChangeDir, ofShowHelp, ofNoValidate,
    ofAllowMultiSelect, ofExtensionDifferent, ofPathMustExist, ofFileMustExist, ofCreatePrompt,
    ofShareAware, ofNoReadOnlyReturn, ofNoTestFileCreate
};
using TOpenOptions = TSet<TOpenOption>;

// The dialog that chooses a file to open.
class TOpenDialog : public TCommonDialog {
    LANX_CLASS(TOpenDialog)
public:
    using TCommonDialog::TCommonDialog;

    const std::string& DefaultExt() const { return FDefaultExt; }
    void SetDefaultExt(const std::string& ext) { FDefaultExt = ext; }
    const std::string& FileName() const { return FFileName; }
    void SetFileName(const std::string& name) { FFileName = name; }
    // Pairs of description and pattern, all separated by "|".
    const std::string& Filter() const { return FFilter; }
    void SetFilter(const std::string& filter) { FFilter = filter; }
    // The filter pair chosen first, counted from 1.
    int32_t FilterIndex() const { return FFilterIndex; }
    void SetFilterIndex(int32_t index) { FFilterIndex = index; }
    const std::string& InitialDir() const { return FInitialDir; }
    void SetInitialDir(const std::string& dir) { FInitialDir = dir; }
    TOpenOptions Options() const { return FOptions; }
    void SetOptions(TOpenOptions options) { FOptions = options; }
    // The dialog window's title; empty for the system's own.
    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& title) { FTitle = title; }

    // Shows the dialog. On confirmation FileName holds the chosen name, with
    // "." + DefaultExt added when the name has no extension, and the result
    // is true; a cancel leaves FileName as it was and gives false.
    virtual bool Execute();

    // The name with "." + ext added when its last path part has no
    // extension (and ext is not empty).
    static std::string AddDefaultExt(const std::string& name, const std::string& ext);

protected:
    virtual bool IsSaveDialog() const { return false; }

private:
    std::string FDefaultExt;
    std::string FFileName;
    std::string FFilter;
    int32_t FFilterIndex = 1;
    std::string FInitialDir;
    TOpenOptions FOptions;
    std::string FTitle;
};

// The dialog that chooses a file to save to.
class TSaveDialog : public TOpenDialog {
    LANX_CLASS(TSaveDialog)
public:
    using TOpenDialog::TOpenDialog;

protected:
    bool IsSaveDialog() const override { return true; }
};

// A modal message box with the type's title ("Warnung", "Fehler",
// "Information", "Bestätigung"; mtCustom: the application's title) and the
// buttons given; returns the modal result of the button pressed.
TModalResult MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int32_t helpContext);
// A message box with the application's title and an OK button.
void ShowMessage(const std::string& text);

// The title of a message type's box.
std::string MsgDlgTitle(TMsgDlgType type);
// The caption and the modal result of a message box button.
std::string MsgDlgButtonCaption(TMsgDlgBtn button);
TModalResult MsgDlgButtonResult(TMsgDlgBtn button);

}  // namespace lanx
