// Sample controls: a colour grid and a gauge.
#pragma once

#include <cstdint>

#include "Controls.h"

namespace lanx {

// The 16 palette colours in a grid; one is chosen as foreground and one as
// background colour.
class TColorGrid : public TCustomControl {
    LANX_CLASS(TColorGrid)
public:
    explicit TColorGrid(TComponent* owner);
    // Palette indexes 0 .. 15; other values are ignored.
    int32_t ForegroundIndex() const { return FForegroundIndex; }
    void SetForegroundIndex(int32_t index);
    int32_t BackgroundIndex() const { return FBackgroundIndex; }
    void SetBackgroundIndex(int32_t index);
    TColor ForegroundColor() const { return PaletteColor(FForegroundIndex); }
    TColor BackgroundColor() const { return PaletteColor(FBackgroundIndex); }
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent handler) { FOnChange = std::move(handler); }

private:
    void SetIndex(int32_t& field, int32_t index, std::string_view property);
    int32_t FForegroundIndex = 0;
    int32_t FBackgroundIndex = 15;
    TNotifyEvent FOnChange;
};

enum TGaugeKind { gkText, gkHorizontalBar, gkVerticalBar, gkPie, gkNeedle };

// Shows how far a progress has come.
class TGauge : public TGraphicControl {
    LANX_CLASS(TGauge)
public:
    explicit TGauge(TComponent* owner);
    TGaugeKind Kind() const { return FKind; }
    void SetKind(TGaugeKind kind) { SetProp(FKind, kind, "Kind"); }
    int32_t MinValue() const { return FMinValue; }
    void SetMinValue(int32_t v) { SetProp(FMinValue, v, "MinValue"); }
    int32_t MaxValue() const { return FMaxValue; }
    void SetMaxValue(int32_t v) { SetProp(FMaxValue, v, "MaxValue"); }
    int32_t Progress() const { return FProgress; }
    void SetProgress(int32_t v) { SetProp(FProgress, v, "Progress"); }
    // The progress in percent of the range, 0 .. 100.
    int32_t PercentDone() const;

private:
    TGaugeKind FKind = gkHorizontalBar;
    int32_t FMinValue = 0;
    int32_t FMaxValue = 100;
    int32_t FProgress = 0;
};

}  // namespace lanx
