// Menus: menu items in a tree, menu bars and pop-up menus.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Backend.h"
#include "Classes.h"

namespace lanx {

class TMenu;

// A menu item that cannot be inserted or an index outside the items.
class EMenuError : public Exception {
public:
    using Exception::Exception;
};

// An item of a menu: a command, a sub-menu holding further items, or a
// separator line (the caption "-"). Freeing an item frees the items it holds.
class TMenuItem : public TComponent {
    LANX_CLASS(TMenuItem)
public:
    explicit TMenuItem(TComponent* owner);
    ~TMenuItem() override;

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& caption);
    const std::string& Hint() const { return FHint; }
    void SetHint(const std::string& hint);
    bool Checked() const { return FChecked; }
    void SetChecked(bool checked);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled);
    bool Visible() const { return FVisible; }
    void SetVisible(bool visible);
    int32_t GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int32_t index);
    bool RadioItem() const { return FRadioItem; }
    void SetRadioItem(bool radio);
    // A key code with modifier bits, 0 for none.
    int32_t ShortCut() const { return FShortCut; }
    void SetShortCut(int32_t shortCut);
    // The caption is "-".
    bool IsLine() const { return FCaption == "-"; }

    const TNotifyEvent& OnClick() const { return FOnClick; }
    void SetOnClick(TNotifyEvent handler) { FOnClick = std::move(handler); }
    // Raises OnClick when the item is enabled.
    virtual void Click();

    // The items it holds.
    int Count() const { return static_cast<int>(FItems.size()); }
    // Raises EMenuError for an index outside 0 .. Count - 1.
    TMenuItem* Items(int index) const;
    // Raises EMenuError for an item that stands in a menu already, for the
    // item itself or one that holds this item, or an index outside 0 .. Count.
    void Insert(int index, TMenuItem* item);
    void Add(TMenuItem* item) { Insert(Count(), item); }
    // Takes the item out without freeing it.
    void Delete(int index);
    void Remove(TMenuItem* item);
    int IndexOf(const TMenuItem* item) const;
    // The item that holds this one (the menu's root item for a top item).
    TMenuItem* Parent() const { return FParent; }
    // The menu this item belongs to, or nullptr.
    TMenu* Menu() const;

    TComponentPeer* Peer() const { return FView.Peer(); }
    void SetPeer(TComponentPeer* peer) { FView.SetPeer(peer); }

private:
    friend class TMenu;
    // Tells the item's peer and the menu's peer.
    void Changed(std::string_view property);
    template <class V, class W>
    void SetProp(V& field, const W& value, std::string_view property) {
        if (field == value) return;
        field = value;
        Changed(property);
    }
    std::string FCaption;
    std::string FHint;
    bool FChecked = false;
    bool FEnabled = true;
    bool FVisible = true;
    int32_t FGroupIndex = 0;
    bool FRadioItem = false;
    int32_t FShortCut = 0;
    TNotifyEvent FOnClick;
    std::vector<TMenuItem*> FItems;
    TMenuItem* FParent = nullptr;
    TMenu* FMenu = nullptr;   // set on the root item of a menu
    TPeerLink FView;
};

// A menu: a root item, without a caption, holding the menu's items. The
// root item is owned by the menu alone (it is in no component list).
class TMenu : public TComponent {
    LANX_CLASS(TMenu)
public:
    explicit TMenu(TComponent* owner);
    ~TMenu() override;

    TMenuItem* Items() const { return FItems; }

    // The backend's widget. It hears of every change of every item of the
    // menu, with the item as sender.
    TComponentPeer* Peer() const { return FView.Peer(); }
    void SetPeer(TComponentPeer* peer) { FView.SetPeer(peer); }

private:
    friend class TMenuItem;
    TMenuItem* FItems;
    TPeerLink FView;
};

// The menu bar of a form.
class TMainMenu : public TMenu {
    LANX_CLASS(TMainMenu)
public:
    using TMenu::TMenu;
};

// A menu that opens at a place.
class TPopupMenu : public TMenu {
    LANX_CLASS(TPopupMenu)
public:
    using TMenu::TMenu;
    bool AutoPopup() const { return FAutoPopup; }
    void SetAutoPopup(bool autoPopup) { FAutoPopup = autoPopup; }
    const TNotifyEvent& OnPopup() const { return FOnPopup; }
    void SetOnPopup(TNotifyEvent handler) { FOnPopup = std::move(handler); }

private:
    bool FAutoPopup = true;
    TNotifyEvent FOnPopup;
};

}  // namespace lanx
