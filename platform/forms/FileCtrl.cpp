/*
 * Publishes the properties and events of the file and directory controls and turns a filter string
 * into combo box items and a mask. The registration blocks tie property names to getters and
 * setters; the two list boxes share PublishList. SetFilter and Mask both split the filter with
 * FilterParts, so item i stays paired with parts 2i and 2i + 1.
 */
#include "FileCtrl.h"

#include <vector>

#include "Publish.h"

namespace lanx {

namespace {

// The "|"-separated parts of a filter.
std::vector<std::string> FilterParts(const std::string& filter) {
    std::vector<std::string> parts;
    size_t start = 0;
    // start may equal the size, so a filter ending in "|" still yields an empty last part: "A|"
    // gives "A" and "". An empty filter yields no parts.
    while (start <= filter.size() && !filter.empty()) {
        const size_t bar = filter.find('|', start);
        if (bar == std::string::npos) {
            parts.push_back(filter.substr(start));
            break;
        }
        parts.push_back(filter.substr(start, bar - start));
        start = bar + 1;
    }
    return parts;
}

template <class T>
void PublishList(TClassBuilder<T>& b) {
    publish::Font(b);
    publish::Prop(b, "ItemHeight", &TCustomListBox::ItemHeight, &TCustomListBox::SetItemHeight);
    publish::OnClick(b);
    publish::OnDblClick(b);
}

}  // namespace

LANX_REGISTER(TFileListBox, TCustomListBox, b) {
    b.Property("Directory", &TFileListBox::Directory, &TFileListBox::SetDirectory);
    b.Property("Mask", &TFileListBox::Mask, &TFileListBox::SetMask);
    PublishList(b);
}

TFileListBox::TFileListBox(TComponent* owner) : TCustomListBox(owner) {}

LANX_REGISTER(TDirectoryListBox, TCustomListBox, b) {
    b.Property("Directory", &TDirectoryListBox::Directory, &TDirectoryListBox::SetDirectory);
    PublishList(b);
}

TDirectoryListBox::TDirectoryListBox(TComponent* owner) : TCustomListBox(owner) {}

LANX_REGISTER(TDirectoryOutline, TCustomOutline, b) {
    b.Property("Directory", &TDirectoryOutline::Directory, &TDirectoryOutline::SetDirectory);
    publish::Font(b);
    publish::OnClick(b);
    publish::OnDblClick(b);
}

LANX_REGISTER(TFilterComboBox, TCustomComboBox, b) {
    b.Property("Filter", &TFilterComboBox::Filter, &TFilterComboBox::SetFilter);
    publish::Font(b);
    publish::Prop(b, "OnChange", &TCustomComboBox::OnChange, &TCustomComboBox::SetOnChange);
    publish::OnClick(b);
}

TFilterComboBox::TFilterComboBox(TComponent* owner) : TCustomComboBox(owner) { SetStyle(csDropDownList); }

void TFilterComboBox::SetFilter(const std::string& filter) {
    // Setting the same filter again returns here and so keeps the user's current choice.
    if (filter == FFilter) return;
    FFilter = filter;
    const std::vector<std::string> parts = FilterParts(filter);
    Items()->BeginUpdate();
    Items()->Clear();
    // Even parts are descriptions. A last description without a pattern still becomes an item, and
    // Mask answers "*.*" for it.
    for (size_t i = 0; i < parts.size(); i += 2) Items()->Add(parts[i]);
    Items()->EndUpdate();
    if (Items()->Count() > 0) SetItemIndex(0);
    Changed("Filter");
}

std::string TFilterComboBox::Mask() const {
    const std::vector<std::string> parts = FilterParts(FFilter);
    // Item 1 has its pattern at 1 * 2 + 1 = 3. With no selection the index is negative, which the
    // next line tests before at can be used.
    const size_t at = static_cast<size_t>(ItemIndex()) * 2 + 1;
    if (ItemIndex() < 0 || at >= parts.size()) return "*.*";
    return parts[at];
}

LANX_REGISTER(TDriveComboBox, TCustomComboBox, b) {
    b.Property("Drive", &TDriveComboBox::Drive, &TDriveComboBox::SetDrive);
    publish::Font(b);
    publish::Prop(b, "OnChange", &TCustomComboBox::OnChange, &TCustomComboBox::SetOnChange);
    publish::OnClick(b);
}

TDriveComboBox::TDriveComboBox(TComponent* owner) : TCustomComboBox(owner) {
    SetStyle(csDropDownList);
    Items()->Add("/");
    // The entry must exist before it can be selected.
    SetItemIndex(0);
}

}  // namespace lanx
