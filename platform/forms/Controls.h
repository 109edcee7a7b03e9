// Controls: the visible components of a form. TControl carries what every
// control has (text, hint, place, visibility, font); TWinControl can hold
// other controls; TGraphicControl and TCustomControl are the bases of the
// controls that draw themselves.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Backend.h"
#include "Classes.h"
#include "Graphics.h"

namespace lanx {

class TWinControl;
class TForm;

// An operation that the object's state does not allow.
class EInvalidOperation : public Exception {
public:
    using Exception::Exception;
};

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

// Window borders (forms use all; panels and scroll boxes bsNone and bsSingle).
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using TBorderStyle = TFormBorderStyle;

// A hint "short|long": the short part is the tool tip, the long part the
// status-line text. A hint without "|" gives the whole text for both.
std::string GetShortHint(const std::string& hint);
std::string GetLongHint(const std::string& hint);

class TControl : public TComponent {
    LANX_CLASS(TControl)
public:
    explicit TControl(TComponent* owner);
    ~TControl() override;

    // Caption and Text are one value: the control's text.
    const std::string& Caption() const { return FText; }
    void SetCaption(const std::string& caption) { SetText(caption); }
    const std::string& Text() const { return FText; }
    virtual void SetText(const std::string& text);

    const std::string& Hint() const { return FHint; }
    void SetHint(const std::string& hint);
    // In effect: the parent's when ParentShowHint is set, else the control's own.
    bool ShowHint() const;
    // Clears ParentShowHint.
    void SetShowHint(bool show);
    bool ParentShowHint() const { return FParentShowHint; }
    void SetParentShowHint(bool parent);

    int32_t Left() const { return FLeft; }
    void SetLeft(int32_t v) { SetBounds(v, FTop, FWidth, FHeight); }
    int32_t Top() const { return FTop; }
    void SetTop(int32_t v) { SetBounds(FLeft, v, FWidth, FHeight); }
    int32_t Width() const { return FWidth; }
    void SetWidth(int32_t v) { SetBounds(FLeft, FTop, v, FHeight); }
    int32_t Height() const { return FHeight; }
    void SetHeight(int32_t v) { SetBounds(FLeft, FTop, FWidth, v); }
    virtual void SetBounds(int32_t left, int32_t top, int32_t width, int32_t height);

    bool Visible() const { return FVisible; }
    virtual void SetVisible(bool visible);
    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool enabled);
    TColor Color() const { return FColor; }
    void SetColor(TColor color);

    TFont* Font() const { return &FFont; }
    // Set: the control's font follows its parent's. Changing the font clears it.
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool parent);

    TWinControl* Parent() const { return FParent; }
    // Raises EInvalidOperation when the new parent is the control itself or
    // one of the controls it holds.
    virtual void SetParent(TWinControl* parent);

    const TNotifyEvent& OnClick() const { return FOnClick; }
    void SetOnClick(TNotifyEvent handler) { FOnClick = std::move(handler); }
    const TNotifyEvent& OnDblClick() const { return FOnDblClick; }
    void SetOnDblClick(TNotifyEvent handler) { FOnDblClick = std::move(handler); }
    // A click on the control: raises OnClick.
    virtual void Click();
    // A double click: raises OnDblClick.
    virtual void DblClick();

    // The backend's widget for this control.
    TComponentPeer* Peer() const { return FView.Peer(); }
    void SetPeer(TComponentPeer* peer) { FView.SetPeer(peer); }

protected:
    // Tells the peer that `property` changed.
    void Changed(std::string_view property) { FView.Notify(*this, property); }
    // Stores a new value and tells the peer; an equal value changes nothing.
    template <class V, class W>
    void SetProp(V& field, const W& value, std::string_view property) {
        if (field == value) return;
        field = value;
        Changed(property);
    }
    // The parent's ShowHint or font changed.
    virtual void ParentShowHintChanged();
    virtual void ParentFontChanged();
    virtual void FontChanged();
    bool Reading() const { return ComponentState().Contains(csReading); }

private:
    friend class TWinControl;
    std::string FText;
    std::string FHint;
    bool FShowHint = false;
    bool FParentShowHint = true;
    int32_t FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
    bool FVisible = true;
    bool FEnabled = true;
    TColor FColor = clBtnFace;
    mutable TFont FFont;
    bool FParentFont = true;
    bool FFollowingParent = false;
    TWinControl* FParent = nullptr;
    TNotifyEvent FOnClick;
    TNotifyEvent FOnDblClick;
    TPeerLink FView;
};

// A control that holds other controls and takes part in the tab order.
class TWinControl : public TControl {
    LANX_CLASS(TWinControl)
public:
    explicit TWinControl(TComponent* owner);
    // Frees the controls it holds.
    ~TWinControl() override;

    int ControlCount() const { return static_cast<int>(FControls.size()); }
    // Raises EListError for an index outside 0 .. ControlCount - 1.
    TControl* Controls(int index) const;
    // True when `control` stands in this control, directly or further down.
    bool ContainsControl(const TControl* control) const;

    // The position in the parent's tab order, from 0; -1 without a parent.
    // While the form is read the stored value is kept and the order is put
    // right when the reading ends (FixupTabList).
    int32_t TabOrder() const;
    void SetTabOrder(int32_t order);
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool stop);
    // The windowed controls it holds in tab order.
    const std::vector<TWinControl*>& TabList() const { return FTabList; }
    // Orders the tab list by the tab orders stored while reading.
    void FixupTabList();

protected:
    void ParentShowHintChanged() override;
    void FontChanged() override;

private:
    friend class TControl;
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);
    std::vector<TControl*> FControls;
    std::vector<TWinControl*> FTabList;
    int32_t FStoredTabOrder = -1;
    bool FTabStop = false;
};

// A control without a window of its own (labels, shapes, speed buttons).
class TGraphicControl : public TControl {
    LANX_CLASS(TGraphicControl)
public:
    using TControl::TControl;
};

// A windowed control that draws itself.
class TCustomControl : public TWinControl {
    LANX_CLASS(TCustomControl)
public:
    using TWinControl::TWinControl;
};

}  // namespace lanx
