/*
 * Steps an integer that lives solely as the text of an edit. Reading the value parses the text,
 * and setting or stepping it writes bounded text back, so the inherited SetText raises OnChange
 * when the text differs. The button pair just forwards its clicks to optional handlers and has no
 * link to the edit here.
 */
#include "Spin.h"

#include <algorithm>
#include <limits>

#include "Publish.h"

namespace lanx {

LANX_REGISTER(TSpinButton, TWinControl, b) {
    b.Property("OnDownClick", &TSpinButton::OnDownClick, &TSpinButton::SetOnDownClick);
    b.Property("OnUpClick", &TSpinButton::OnUpClick, &TSpinButton::SetOnUpClick);
}

TSpinButton::TSpinButton(TComponent* owner) : TWinControl(owner) { SetBounds(0, 0, 20, 25); }

void TSpinButton::UpClick() {
    if (FOnUpClick) FOnUpClick(this);
}

void TSpinButton::DownClick() {
    if (FOnDownClick) FOnDownClick(this);
}

LANX_REGISTER(TSpinEdit, TCustomEdit, b) {
    publish::Font(b);
    b.Property("Increment", &TSpinEdit::Increment, &TSpinEdit::SetIncrement);
    b.Property("MaxValue", &TSpinEdit::MaxValue, &TSpinEdit::SetMaxValue);
    b.Property("MinValue", &TSpinEdit::MinValue, &TSpinEdit::SetMinValue);
    b.Property("Value", &TSpinEdit::Value, &TSpinEdit::SetValue);
    publish::Prop(b, "OnChange", &TCustomEdit::OnChange, &TCustomEdit::SetOnChange);
}

TSpinEdit::TSpinEdit(TComponent* owner) : TCustomEdit(owner) { SetText("0"); }

// With both limits 0, just the int32_t range applies. Otherwise the upper limit is raised to at
// least MinValue, because std::clamp needs ordered bounds: Min 10 and Max 5 turn every value into
// 10.
int32_t TSpinEdit::Bounded(int64_t value) const {
    if (FMinValue != 0 || FMaxValue != 0) value = std::clamp<int64_t>(value, FMinValue, std::max(FMinValue, FMaxValue));
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

int32_t TSpinEdit::Value() const {
    int32_t v;
    if (!TryStrToInt(Text(), v)) return FMinValue;
    return Bounded(v);
}

void TSpinEdit::SetValue(int32_t value) { SetText(IntToStr(Bounded(value))); }
// The sum is formed in 64 bits, so stepping up from 2147483647 is held at that value and does not
// wrap.
void TSpinEdit::StepUp() { SetText(IntToStr(Bounded(int64_t{Value()} + FIncrement))); }
void TSpinEdit::StepDown() { SetText(IntToStr(Bounded(int64_t{Value()} - FIncrement))); }

}  // namespace lanx
