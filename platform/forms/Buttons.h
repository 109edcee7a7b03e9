// Buttons with pictures: bitmap buttons (with their standard kinds) and speed
// buttons.
#pragma once

#include <cstdint>
#include <string>

#include "Graphics.h"
#include "StdCtrls.h"

namespace lanx {

enum TBitBtnKind { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };
enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };

// A button with a glyph. A kind other than bkCustom gives the button the
// kind's glyph, modal result, Default/Cancel and caption; while the form is
// read the caption only when the button has none at that moment.
class TBitBtn : public TButton {
    LANX_CLASS(TBitBtn)
public:
    explicit TBitBtn(TComponent* owner);

    TBitBtnKind Kind() const { return FKind; }
    void SetKind(TBitBtnKind kind);
    // The picture: NumGlyphs images of equal width side by side (the first
    // for the enabled button, the second for the disabled one, ...).
    TBitmap* Glyph() const { return &FGlyph; }
    void SetGlyph(const TBitmap& glyph) { FGlyph.Assign(glyph); }
    int32_t NumGlyphs() const { return FNumGlyphs; }
    // Kept within 1 .. 4.
    void SetNumGlyphs(int32_t count);
    TButtonLayout Layout() const { return FLayout; }
    void SetLayout(TButtonLayout layout);
    int32_t Margin() const { return FMargin; }
    void SetMargin(int32_t margin);
    int32_t Spacing() const { return FSpacing; }
    void SetSpacing(int32_t spacing);

    // A close-kind button closes its form instead of raising OnClick;
    // every other kind clicks as a button does.
    void Click() override;

    // The standard caption, modal result and glyph of a kind (the glyph
    // holds two images: enabled and disabled).
    static std::string KindCaption(TBitBtnKind kind);
    static TModalResult KindModalResult(TBitBtnKind kind);
    static const TBitmap& KindGlyph(TBitBtnKind kind);

private:
    TBitBtnKind FKind = bkCustom;
    mutable TBitmap FGlyph;
    int32_t FNumGlyphs = 1;
    TButtonLayout FLayout = blGlyphLeft;
    int32_t FMargin = -1;
    int32_t FSpacing = 4;
};

// A flat button without a window of its own, for tool bars.
class TSpeedButton : public TGraphicControl {
    LANX_CLASS(TSpeedButton)
public:
    explicit TSpeedButton(TComponent* owner);

    TBitmap* Glyph() const { return &FGlyph; }
    int32_t NumGlyphs() const { return FNumGlyphs; }
    void SetNumGlyphs(int32_t count);
    // Buttons of the same group index (other than 0) act as radio buttons.
    int32_t GroupIndex() const { return FGroupIndex; }
    void SetGroupIndex(int32_t index) { FGroupIndex = index; }
    bool Down() const { return FDown; }
    // Pressing one button of a group releases the others of the same parent.
    void SetDown(bool down);
    bool AllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool allow) { FAllowAllUp = allow; }

    // A grouped button stays down when clicked; then OnClick is raised.
    void Click() override;

private:
    mutable TBitmap FGlyph;
    int32_t FNumGlyphs = 1;
    int32_t FGroupIndex = 0;
    bool FDown = false;
    bool FAllowAllUp = false;
};

}  // namespace lanx
