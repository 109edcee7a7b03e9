/*
 * Maintains menus as a tree of items under a hidden root that links back to its TMenu. A change is
 * reported to the item's own peer and then, by climbing to the root, to the menu's peer. A parent
 * frees the items it still holds, whereas Delete and Remove only detach an item and leave it to
 * the caller.
 */
#include "Menus.h"

#include <algorithm>

namespace lanx {

LANX_REGISTER(TMenuItem, TComponent, b) {
    b.Property("Caption", &TMenuItem::Caption, &TMenuItem::SetCaption);
    b.Property("Checked", &TMenuItem::Checked, &TMenuItem::SetChecked);
    b.Property("Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled);
    b.Property("GroupIndex", &TMenuItem::GroupIndex, &TMenuItem::SetGroupIndex);
    b.Property("Hint", &TMenuItem::Hint, &TMenuItem::SetHint);
    b.Property("RadioItem", &TMenuItem::RadioItem, &TMenuItem::SetRadioItem);
    b.Property("ShortCut", &TMenuItem::ShortCut, &TMenuItem::SetShortCut);
    b.Property("Visible", &TMenuItem::Visible, &TMenuItem::SetVisible);
    b.Property("OnClick", &TMenuItem::OnClick, &TMenuItem::SetOnClick);
}

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {}

TMenuItem::~TMenuItem() {
    // The peer is told first, while the item still has its children and its parent.
    FView.Destroying(*this);
    while (!FItems.empty()) delete FItems.back();   // leaves FItems through Remove
    // Without this the parent would keep a dangling pointer and free it again later. It is also
    // what ends the loop above, since each freed child shortens this item's list.
    if (FParent) FParent->Remove(this);
}

void TMenuItem::Changed(std::string_view property) {
    FView.Notify(*this, property);
    if (TMenu* menu = Menu()) menu->FView.Notify(*this, property);
}

void TMenuItem::SetCaption(const std::string& caption) { SetProp(FCaption, caption, "Caption"); }

void TMenuItem::SetHint(const std::string& hint) { SetProp(FHint, hint, "Hint"); }

// Checking a radio item unchecks its siblings of the same group. If A is checked and B becomes
// checked, B is reported first, then A. Unchecking stops early, so the nested calls do not spread
// and a group may end with nothing checked.
void TMenuItem::SetChecked(bool checked) {
    if (checked == FChecked) return;
    FChecked = checked;
    Changed("Checked");
    if (!checked || !FRadioItem || !FParent) return;
    for (TMenuItem* other : FParent->FItems)
        if (other != this && other->FRadioItem && other->FGroupIndex == FGroupIndex) other->SetChecked(false);
}

void TMenuItem::SetEnabled(bool enabled) { SetProp(FEnabled, enabled, "Enabled"); }

void TMenuItem::SetVisible(bool visible) { SetProp(FVisible, visible, "Visible"); }

void TMenuItem::SetGroupIndex(int32_t index) { FGroupIndex = index; }

void TMenuItem::SetRadioItem(bool radio) { SetProp(FRadioItem, radio, "RadioItem"); }

void TMenuItem::SetShortCut(int32_t shortCut) { SetProp(FShortCut, shortCut, "ShortCut"); }

void TMenuItem::Click() {
    if (FEnabled && FOnClick) FOnClick(this);
}

TMenuItem* TMenuItem::Items(int index) const {
    if (index < 0 || index >= Count()) throw EMenuError("Menüindex außerhalb des zulässigen Bereichs");
    return FItems[static_cast<size_t>(index)];
}

// A null item is ignored. All checks precede the first change, so a throw leaves the tree as it
// was.
void TMenuItem::Insert(int index, TMenuItem* item) {
    if (!item) return;
    // The FMenu test keeps the root item of a menu from being placed inside another item.
    if (item->FParent || item->FMenu) throw EMenuError("Menü zweimal eingefügt");
    // Walks from this item up to the root; a cycle would make the climb in Menu() endless.
    for (const TMenuItem* p = this; p; p = p->FParent)
        if (p == item) throw EMenuError("Ein Menüeintrag kann nicht in sich selbst eingefügt werden");
    if (index < 0 || index > Count()) throw EMenuError("Menüindex außerhalb des zulässigen Bereichs");
    FItems.insert(FItems.begin() + index, item);
    item->FParent = this;
    Changed("Items");
}

void TMenuItem::Delete(int index) {
    // Items checks the index and throws before anything is erased.
    TMenuItem* item = Items(index);
    FItems.erase(FItems.begin() + index);
    item->FParent = nullptr;
    Changed("Items");
}

// An item that is not held here is ignored, without a notification.
void TMenuItem::Remove(TMenuItem* item) {
    const int index = IndexOf(item);
    if (index >= 0) Delete(index);
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
    auto it = std::find(FItems.begin(), FItems.end(), item);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

// Only a root carries FMenu, so items in a tree not attached to a menu yield nullptr.
TMenu* TMenuItem::Menu() const {
    const TMenuItem* root = this;
    while (root->FParent) root = root->FParent;
    return root->FMenu;
}

// ---------------------------------------------------------------------------

LANX_REGISTER(TMenu, TComponent, b) {}

TMenu::TMenu(TComponent* owner) : TComponent(owner), FItems(new TMenuItem(nullptr)) { FItems->FMenu = this; }

TMenu::~TMenu() {
    FView.Destroying(*this);
    // Items leaving the root still notify this menu's FView, so the tree has to be freed here,
    // before the members are destroyed.
    delete FItems;
}

LANX_REGISTER(TMainMenu, TMenu, b) {}

LANX_REGISTER(TPopupMenu, TMenu, b) {
    b.Property("AutoPopup", &TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup);
    b.Property("OnPopup", &TPopupMenu::OnPopup, &TPopupMenu::SetOnPopup);
}

}  // namespace lanx
