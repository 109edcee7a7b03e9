// Edits with an input mask.
#pragma once

#include <string>

#include "StdCtrls.h"

namespace lanx {

class TCustomMaskEdit : public TCustomEdit {
    LANX_CLASS(TCustomMaskEdit)
public:
    using TCustomEdit::TCustomEdit;
    // The input mask; empty for free input.
    const std::string& EditMask() const { return FEditMask; }
    void SetEditMask(const std::string& mask);

private:
    std::string FEditMask;
};

class TMaskEdit : public TCustomMaskEdit {
    LANX_CLASS(TMaskEdit)
public:
    using TCustomMaskEdit::TCustomMaskEdit;
};

}  // namespace lanx
