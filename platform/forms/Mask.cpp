/*
 * Adds a stored input mask to the edit control and publishes it on the concrete class.
 */
#include "Mask.h"

#include "Publish.h"

namespace lanx {

LANX_REGISTER(TCustomMaskEdit, TCustomEdit, b) {}

void TCustomMaskEdit::SetEditMask(const std::string& mask) { SetProp(FEditMask, mask, "EditMask"); }

// TCustomMaskEdit publishes nothing itself. The members listed here are inherited, so they go
// through the publish helpers, which retype them for TMaskEdit.
LANX_REGISTER(TMaskEdit, TCustomMaskEdit, b) {
    publish::Prop(b, "EditMask", &TCustomMaskEdit::EditMask, &TCustomMaskEdit::SetEditMask);
    publish::Font(b);
    publish::Prop(b, "MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength);
    publish::Prop(b, "ReadOnly", &TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly);
    publish::Text(b);
    publish::Prop(b, "OnChange", &TCustomEdit::OnChange, &TCustomEdit::SetOnChange);
    publish::OnClick(b);
    publish::OnDblClick(b);
}

}  // namespace lanx
