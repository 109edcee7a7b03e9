/*
 * Keeps the state of a palette grid and a gauge and publishes both as named properties. A grid
 * setter goes through one shared routine that checks, stores and reports the index before it
 * raises OnChange. The gauge stores its values as given and works out the percentage from them on
 * demand.
 */
#include "Samples.h"

#include <algorithm>

#include "Publish.h"

namespace lanx {

LANX_REGISTER(TColorGrid, TCustomControl, b) {
    b.Property("BackgroundIndex", &TColorGrid::BackgroundIndex, &TColorGrid::SetBackgroundIndex);
    b.Property("ForegroundIndex", &TColorGrid::ForegroundIndex, &TColorGrid::SetForegroundIndex);
    b.Property("OnChange", &TColorGrid::OnChange, &TColorGrid::SetOnChange);
    publish::OnClick(b);
}

TColorGrid::TColorGrid(TComponent* owner) : TCustomControl(owner) { SetBounds(0, 0, 100, 100); }

// The field comes by reference so that both colours share one rule. It is stored before Changed
// and OnChange run, so a handler already reads the new index. While reading, the change is
// reported but OnChange stays silent.
void TColorGrid::SetIndex(int32_t& field, int32_t index, std::string_view property) {
    if (index < 0 || index > 15 || index == field) return;
    field = index;
    Changed(property);
    if (!Reading() && FOnChange) FOnChange(this);
}

void TColorGrid::SetForegroundIndex(int32_t index) { SetIndex(FForegroundIndex, index, "ForegroundIndex"); }
void TColorGrid::SetBackgroundIndex(int32_t index) { SetIndex(FBackgroundIndex, index, "BackgroundIndex"); }

LANX_REGISTER(TGauge, TGraphicControl, b) {
    publish::Font(b);
    b.Enum("Kind", &TGauge::Kind, &TGauge::SetKind, {"gkText", "gkHorizontalBar", "gkVerticalBar", "gkPie", "gkNeedle"});
    b.Property("MaxValue", &TGauge::MaxValue, &TGauge::SetMaxValue);
    b.Property("MinValue", &TGauge::MinValue, &TGauge::SetMinValue);
    b.Property("Progress", &TGauge::Progress, &TGauge::SetProgress);
}

TGauge::TGauge(TComponent* owner) : TGraphicControl(owner) { SetBounds(0, 0, 100, 100); }

// Works in 64 bits because the span of two int32_t values can overflow 32. Min -50, Max 150,
// Progress 0 gives 50 * 100 / 200 = 25. An empty or reversed range returns 0 and so never divides
// by zero; fractions are cut off.
int32_t TGauge::PercentDone() const {
    const int64_t range = int64_t{FMaxValue} - FMinValue;
    if (range <= 0) return 0;
    const int64_t done = std::clamp<int64_t>(int64_t{FProgress} - FMinValue, 0, range);
    return static_cast<int32_t>(done * 100 / range);
}

}  // namespace lanx
