// File and directory controls: lists of files and directories, a drive
// list, a filter list, and a directory outline.
#pragma once

#include <string>

#include "Outline.h"
#include "StdCtrls.h"

namespace lanx {

class TFileListBox : public TCustomListBox {
    LANX_CLASS(TFileListBox)
public:
    explicit TFileListBox(TComponent* owner);
    const std::string& Directory() const { return FDirectory; }
    void SetDirectory(const std::string& dir) { SetProp(FDirectory, dir, "Directory"); }
    // File name patterns separated by ";".
    const std::string& Mask() const { return FMask; }
    void SetMask(const std::string& mask) { SetProp(FMask, mask, "Mask"); }
    // The selected file, or "".
    std::string FileName() const { return ItemIndex() >= 0 ? Items()->Strings(ItemIndex()) : std::string(); }

private:
    std::string FDirectory = ".";
    std::string FMask = "*.*";
};

class TDirectoryListBox : public TCustomListBox {
    LANX_CLASS(TDirectoryListBox)
public:
    explicit TDirectoryListBox(TComponent* owner);
    const std::string& Directory() const { return FDirectory; }
    void SetDirectory(const std::string& dir) { SetProp(FDirectory, dir, "Directory"); }

private:
    std::string FDirectory = ".";
};

class TDirectoryOutline : public TCustomOutline {
    LANX_CLASS(TDirectoryOutline)
public:
    using TCustomOutline::TCustomOutline;
    const std::string& Directory() const { return FDirectory; }
    void SetDirectory(const std::string& dir) { SetProp(FDirectory, dir, "Directory"); }

private:
    std::string FDirectory = ".";
};

// A combo box of file filters: Filter as in the file dialogs.
class TFilterComboBox : public TCustomComboBox {
    LANX_CLASS(TFilterComboBox)
public:
    explicit TFilterComboBox(TComponent* owner);
    const std::string& Filter() const { return FFilter; }
    // Fills the items with the descriptions of the filter's pairs.
    void SetFilter(const std::string& filter);
    // The pattern of the chosen pair, "*.*" when none is chosen.
    std::string Mask() const;

private:
    std::string FFilter;
};

class TDriveComboBox : public TCustomComboBox {
    LANX_CLASS(TDriveComboBox)
public:
    explicit TDriveComboBox(TComponent* owner);
    // The file system root stands for the drive.
    const std::string& Drive() const { return FDrive; }
    void SetDrive(const std::string& drive) { SetProp(FDrive, drive, "Drive"); }

private:
    std::string FDrive = "/";
};

}  // namespace lanx
