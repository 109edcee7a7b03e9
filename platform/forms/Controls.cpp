#include "Controls.h"

#include <algorithm>
#include <limits>

#include "Publish.h"

namespace lanx {

std::string GetShortHint(const std::string& hint) {
    const size_t bar = hint.find('|');
    return bar == std::string::npos ? hint : hint.substr(0, bar);
}

std::string GetLongHint(const std::string& hint) {
    // Only the first bar splits: "Open|Opens a file" gives "Opens a file" here and "Open" as the
    // short hint. A hint without a bar serves as both.
    const size_t bar = hint.find('|');
    return bar == std::string::npos ? hint : hint.substr(bar + 1);
}

LANX_REGISTER(TControl, TComponent, b) {
    b.Property("Left", &TControl::Left, &TControl::SetLeft);
    b.Property("Top", &TControl::Top, &TControl::SetTop);
    b.Property("Width", &TControl::Width, &TControl::SetWidth);
    b.Property("Height", &TControl::Height, &TControl::SetHeight);
    b.Property("Enabled", &TControl::Enabled, &TControl::SetEnabled);
    b.Property("Hint", &TControl::Hint, &TControl::SetHint);
    b.Property("ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint);
    b.Property("ShowHint", &TControl::ShowHint, &TControl::SetShowHint);
    b.Property("Visible", &TControl::Visible, &TControl::SetVisible);
}

TControl::TControl(TComponent* owner) : TComponent(owner) {
    FFont.SetOnChange([this](TObject*) { FontChanged(); });
}

TControl::~TControl() {
    FView.Destroying(*this);
    if (FParent) FParent->RemoveControl(this);
}

void TControl::SetText(const std::string& text) { SetProp(FText, text, "Text"); }

void TControl::SetHint(const std::string& hint) { SetProp(FHint, hint, "Hint"); }

bool TControl::ShowHint() const {
    if (FParentShowHint && FParent) return FParent->ShowHint();
    return FShowHint;
}

void TControl::SetShowHint(bool show) {
    // Compares the effective value, not the flag: a control that followed a parent showing hints
    // and now gets true of its own reports nothing.
    const bool before = ShowHint();
    FShowHint = show;
    FParentShowHint = false;
    if (ShowHint() != before) ParentShowHintChanged();
}

void TControl::SetParentShowHint(bool parent) {
    if (parent == FParentShowHint) return;
    const bool before = ShowHint();
    FParentShowHint = parent;
    if (ShowHint() != before) ParentShowHintChanged();
}

void TControl::ParentShowHintChanged() { Changed("ShowHint"); }

void TControl::SetBounds(int32_t left, int32_t top, int32_t width, int32_t height) {
    if (left == FLeft && top == FTop && width == FWidth && height == FHeight) return;
    FLeft = left;
    FTop = top;
    FWidth = width;
    FHeight = height;
    Changed("Bounds");
}

void TControl::SetVisible(bool visible) { SetProp(FVisible, visible, "Visible"); }

void TControl::SetEnabled(bool enabled) { SetProp(FEnabled, enabled, "Enabled"); }

void TControl::SetColor(TColor color) { SetProp(FColor, color, "Color"); }

void TControl::SetParentFont(bool parent) {
    if (parent == FParentFont) return;
    FParentFont = parent;
    if (parent) ParentFontChanged();
}

void TControl::ParentFontChanged() {
    if (!FParentFont || !FParent) return;
    // Assign fires the font's change event, which lands in FontChanged; without this flag the copy
    // would pass for a font of the control's own and clear FParentFont. The flag is reset on an
    // exception too, as later edits would otherwise not end the inheritance.
    FFollowingParent = true;
    try {
        FFont.Assign(*FParent->Font());
    } catch (...) {
        FFollowingParent = false;
        throw;
    }
    FFollowingParent = false;
}

void TControl::FontChanged() {
    if (!FFollowingParent) FParentFont = false;
    Changed("Font");
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == FParent) return;
    if (parent) {
        // Both checks run before anything is altered, so a refused parent leaves the tree as it
        // was. ContainsControl does not count the control itself, hence the separate test.
        const TControl* p = parent;
        if (p == this) throw EInvalidOperation("Ein Steuerelement kann nicht sein eigenes übergeordnetes Element sein");
        if (auto* self = dynamic_cast<TWinControl*>(this); self && self->ContainsControl(parent))
            throw EInvalidOperation("Ein Steuerelement kann nicht in einem seiner eigenen Steuerelemente stehen");
    }
    // Taken before the move, because the effective value may come from the old parent.
    const bool showHint = ShowHint();
    if (FParent) FParent->RemoveControl(this);
    if (parent) parent->InsertControl(this);
    Changed("Parent");
    if (FParentFont) ParentFontChanged();
    if (ShowHint() != showHint) ParentShowHintChanged();
}

void TControl::Click() {
    if (FOnClick) FOnClick(this);
}

void TControl::DblClick() {
    if (FOnDblClick) FOnDblClick(this);
}

// ---------------------------------------------------------------------------

LANX_REGISTER(TWinControl, TControl, b) {
    b.Property("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder);
    b.Property("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop);
}

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl() {
    // Each delete shortens the list, so the loop fetches the last child afresh; an iterator would
    // not survive the deletion.
    while (!FControls.empty()) {
        TControl* c = FControls.back();
        delete c;   // leaves FControls through RemoveControl
    }
}

TControl* TWinControl::Controls(int index) const {
    if (index < 0 || index >= ControlCount()) throw EListError();
    return FControls[static_cast<size_t>(index)];
}

bool TWinControl::ContainsControl(const TControl* control) const {
    for (const TControl* c = control; c; c = c->FParent)
        if (c->FParent == this) return true;
    return false;
}

void TWinControl::InsertControl(TControl* control) {
    FControls.push_back(control);
    control->FParent = this;
    if (auto* w = dynamic_cast<TWinControl*>(control)) FTabList.push_back(w);
    Changed("Controls");
}

void TWinControl::RemoveControl(TControl* control) {
    // Searched from the end: controls mostly leave last first (a parent
    // frees them so), which then costs no pass over the list.
    auto erase = [](auto& list, const TControl* c) {
        auto it = std::find(list.rbegin(), list.rend(), c);
        if (it != list.rend()) list.erase(std::next(it).base());
    };
    erase(FControls, control);
    erase(FTabList, control);
    control->FParent = nullptr;
    Changed("Controls");
}

int32_t TWinControl::TabOrder() const {
    // The stored number stands in while the position in the parent's list is not settled or there
    // is no parent.
    if (Reading() || !Parent()) return FStoredTabOrder;
    const auto& list = Parent()->FTabList;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int32_t>(it - list.begin());
}

void TWinControl::SetTabOrder(int32_t order) {
    FStoredTabOrder = order;
    if (Reading() || !Parent()) return;
    auto& list = Parent()->FTabList;
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    // The control is out of the list by now, so size() is the last valid place: with A, B, C,
    // giving A order 9 clamps to 2 and yields B, C, A. A negative order puts it first.
    const auto pos = static_cast<size_t>(std::clamp<int32_t>(order, 0, static_cast<int32_t>(list.size())));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(pos), this);
    Parent()->Changed("TabOrder");
}

void TWinControl::SetTabStop(bool stop) { SetProp(FTabStop, stop, "TabStop"); }

// Turns the stored orders into list order. Negative ones go last, and the stable sort keeps equals
// in their present order: A 2, B -1, C 0 becomes C, A, B.
void TWinControl::FixupTabList() {
    auto key = [](const TWinControl* w) {
        return w->FStoredTabOrder >= 0 ? w->FStoredTabOrder : std::numeric_limits<int32_t>::max();
    };
    std::stable_sort(FTabList.begin(), FTabList.end(),
                     [&](const TWinControl* a, const TWinControl* b) { return key(a) < key(b); });
    for (TWinControl* w : FTabList) w->FStoredTabOrder = -1;
}

void TWinControl::ParentShowHintChanged() {
    TControl::ParentShowHintChanged();
    // A child with its own setting is passed over, and with it all below, as its effective value
    // has not moved.
    for (TControl* c : FControls)
        if (c->FParentShowHint) c->ParentShowHintChanged();
}

void TWinControl::FontChanged() {
    TControl::FontChanged();
    // ParentFontChanged itself ignores children with a font of their own; a child that copies the
    // font passes the change on through its own FontChanged.
    for (TControl* c : FControls) c->ParentFontChanged();
}

LANX_REGISTER(TGraphicControl, TControl, b) {}
LANX_REGISTER(TCustomControl, TWinControl, b) {}

}  // namespace lanx
