// Further controls: panels, bevels, shapes, images, paint boxes, radio
// groups, notebooks with their pages, headers, and the timer.
#pragma once

#include <cstdint>
#include <string>

#include "Backend.h"
#include "Controls.h"
#include "Graphics.h"

namespace lanx {

enum TPanelBevel { bvNone, bvLowered, bvRaised, bvSpace };

class TCustomPanel : public TCustomControl {
    LANX_CLASS(TCustomPanel)
public:
    explicit TCustomPanel(TComponent* owner);

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment alignment);
    TPanelBevel BevelInner() const { return FBevelInner; }
    void SetBevelInner(TPanelBevel bevel);
    TPanelBevel BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TPanelBevel bevel);
    int32_t BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int32_t width);
    int32_t BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int32_t width);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle style);

private:
    TAlignment FAlignment = taCenter;
    TPanelBevel FBevelInner = bvNone;
    TPanelBevel FBevelOuter = bvRaised;
    int32_t FBevelWidth = 1;
    int32_t FBorderWidth = 0;
    TBorderStyle FBorderStyle = bsNone;
};

class TPanel : public TCustomPanel {
    LANX_CLASS(TPanel)
public:
    using TCustomPanel::TCustomPanel;
};

enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine };
enum TBevelStyle { bsLowered, bsRaised };

class TBevel : public TGraphicControl {
    LANX_CLASS(TBevel)
public:
    explicit TBevel(TComponent* owner);
    TBevelShape Shape() const { return FShape; }
    void SetShape(TBevelShape shape);
    TBevelStyle Style() const { return FStyle; }
    void SetStyle(TBevelStyle style);

private:
    TBevelShape FShape = bsBox;
    TBevelStyle FStyle = bsLowered;
};

enum TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };

class TShape : public TGraphicControl {
    LANX_CLASS(TShape)
public:
    explicit TShape(TComponent* owner);
    TShapeType Shape() const { return FShape; }
    void SetShape(TShapeType shape);

private:
    TShapeType FShape = stRectangle;
};

class TImage : public TGraphicControl {
    LANX_CLASS(TImage)
public:
    explicit TImage(TComponent* owner);
    TBitmap* Picture() const { return &FPicture; }
    bool Stretch() const { return FStretch; }
    void SetStretch(bool stretch);
    bool Center() const { return FCenter; }
    void SetCenter(bool center);

private:
    mutable TBitmap FPicture;
    bool FStretch = false;
    bool FCenter = false;
};

// A surface that its OnPaint handler draws on (through the backend).
class TPaintBox : public TGraphicControl {
    LANX_CLASS(TPaintBox)
public:
    explicit TPaintBox(TComponent* owner);
    const TNotifyEvent& OnPaint() const { return FOnPaint; }
    void SetOnPaint(TNotifyEvent handler) { FOnPaint = std::move(handler); }
    // Raises OnPaint.
    void Paint();

private:
    TNotifyEvent FOnPaint;
};

// ---------------------------------------------------------------------------

// A group box of radio buttons, one per item.
class TCustomRadioGroup : public TCustomControl {
    LANX_CLASS(TCustomRadioGroup)
public:
    explicit TCustomRadioGroup(TComponent* owner);

    TStrings* Items() const { return &FItems; }
    // The checked item, -1 for none; a change raises OnClick.
    int32_t ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int32_t index);
    int32_t Columns() const { return FColumns; }
    // Kept within 1 .. 16.
    void SetColumns(int32_t columns);

protected:
    // Checks an item (-1: none) without raising OnClick.
    void ShowItemIndex(int32_t index) { SetProp(FItemIndex, index, "ItemIndex"); }

private:
    mutable TStringList FItems;
    int32_t FItemIndex = -1;
    int32_t FColumns = 1;
};

class TRadioGroup : public TCustomRadioGroup {
    LANX_CLASS(TRadioGroup)
public:
    using TCustomRadioGroup::TCustomRadioGroup;
};

// ---------------------------------------------------------------------------

// One page of a notebook.
class TPage : public TCustomControl {
    LANX_CLASS(TPage)
public:
    explicit TPage(TComponent* owner);
};

// Pages on top of each other, one shown at a time. The pages are the TPage
// controls the notebook holds, in order.
class TNotebook : public TCustomControl {
    LANX_CLASS(TNotebook)
public:
    explicit TNotebook(TComponent* owner);

    int PageCount() const;
    // Raises EListError for an index outside the pages.
    TPage* Pages(int index) const;
    // The shown page, from 0; -1 without pages. A value outside the pages is
    // kept within them.
    int32_t PageIndex() const;
    void SetPageIndex(int32_t index);
    // The caption of the shown page; setting it shows the page of that
    // caption (ASCII case ignored), or leaves the page when none has it.
    std::string ActivePage() const;
    void SetActivePage(const std::string& caption);

    const TNotifyEvent& OnPageChanged() const { return FOnPageChanged; }
    void SetOnPageChanged(TNotifyEvent handler) { FOnPageChanged = std::move(handler); }

private:
    int32_t FPageIndex = 0;
    TNotifyEvent FOnPageChanged;
};

// A row of resizable column headings.
class THeader : public TCustomControl {
    LANX_CLASS(THeader)
public:
    explicit THeader(TComponent* owner);
    TStrings* Sections() const { return &FSections; }
    bool AllowResize() const { return FAllowResize; }
    void SetAllowResize(bool allow) { FAllowResize = allow; }

private:
    mutable TStringList FSections;
    bool FAllowResize = true;
};

// ---------------------------------------------------------------------------

// Raises OnTimer every Interval milliseconds while enabled; the backend's
// loop calls Timer().
class TTimer : public TComponent {
    LANX_CLASS(TTimer)
public:
    explicit TTimer(TComponent* owner);
    ~TTimer() override;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled);
    int32_t Interval() const { return FInterval; }
    void SetInterval(int32_t interval);
    const TNotifyEvent& OnTimer() const { return FOnTimer; }
    void SetOnTimer(TNotifyEvent handler);
    // One tick: raises OnTimer when enabled.
    void Timer();

    TComponentPeer* Peer() const { return FView.Peer(); }
    void SetPeer(TComponentPeer* peer) { FView.SetPeer(peer); }

private:
    bool FEnabled = true;
    int32_t FInterval = 1000;
    TNotifyEvent FOnTimer;
    TPeerLink FView;
};

}  // namespace lanx
