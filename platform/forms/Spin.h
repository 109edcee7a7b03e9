// Spin buttons and edits with spin buttons.
#pragma once

#include <cstdint>

#include "StdCtrls.h"

namespace lanx {

// A pair of up and down buttons.
class TSpinButton : public TWinControl {
    LANX_CLASS(TSpinButton)
public:
    explicit TSpinButton(TComponent* owner);
    const TNotifyEvent& OnUpClick() const { return FOnUpClick; }
    void SetOnUpClick(TNotifyEvent handler) { FOnUpClick = std::move(handler); }
    const TNotifyEvent& OnDownClick() const { return FOnDownClick; }
    void SetOnDownClick(TNotifyEvent handler) { FOnDownClick = std::move(handler); }
    void UpClick();
    void DownClick();

private:
    TNotifyEvent FOnUpClick;
    TNotifyEvent FOnDownClick;
};

// An edit holding an integer that its spin buttons step.
class TSpinEdit : public TCustomEdit {
    LANX_CLASS(TSpinEdit)
public:
    explicit TSpinEdit(TComponent* owner);
    // The text as an integer; MinValue when it is none. Within MinValue ..
    // MaxValue unless both are 0.
    int32_t Value() const;
    void SetValue(int32_t value);
    int32_t MinValue() const { return FMinValue; }
    void SetMinValue(int32_t v) { FMinValue = v; }
    int32_t MaxValue() const { return FMaxValue; }
    void SetMaxValue(int32_t v) { FMaxValue = v; }
    int32_t Increment() const { return FIncrement; }
    void SetIncrement(int32_t v) { FIncrement = v; }
    void StepUp();
    void StepDown();

private:
    int32_t Bounded(int64_t value) const;
    int32_t FMinValue = 0;
    int32_t FMaxValue = 0;
    int32_t FIncrement = 1;
};

}  // namespace lanx
