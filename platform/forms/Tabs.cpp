/*
 * Registers and implements a tab row and a notebook, both holding a string list of tab texts and a
 * chosen index, and both reporting list changes through Changed. They treat an index outside the
 * list differently: the tab row drops it to -1, while the notebook keeps the stored number and
 * clamps it when it is read.
 */
#include "Tabs.h"

#include <algorithm>

#include "Publish.h"

namespace lanx {

LANX_REGISTER(TTabSet, TCustomControl, b) {
    publish::Font(b);
    b.Property("TabIndex", &TTabSet::TabIndex, &TTabSet::SetTabIndex);
    b.Strings("Tabs", &TTabSet::Tabs);
    b.Property("OnChange", &TTabSet::OnChange, &TTabSet::SetOnChange);
    publish::OnClick(b);
}

TTabSet::TTabSet(TComponent* owner) : TCustomControl(owner) {
    SetBounds(0, 0, 185, 21);
    FTabs.SetOnChange([this](TObject*) {
        // Runs after the list changed: with index 2 and three tabs cut to two, the choice becomes
        // -1, without a call of FOnChange.
        if (FTabIndex >= FTabs.Count()) FTabIndex = -1;
        Changed("Tabs");
    });
}

void TTabSet::SetTabIndex(int32_t index) {
    // While reading, the index is stored unchecked, since the tabs may not be there yet.
    if (!Reading() && (index < -1 || index >= FTabs.Count())) index = -1;
    if (index == FTabIndex) return;
    FTabIndex = index;
    Changed("TabIndex");
    if (!Reading() && FOnChange) FOnChange(this);
}

LANX_REGISTER(TTabbedNotebook, TCustomControl, b) {
    b.Property("ActivePage", &TTabbedNotebook::ActivePage, &TTabbedNotebook::SetActivePage);
    publish::Font(b);
    b.Property("PageIndex", &TTabbedNotebook::PageIndex, &TTabbedNotebook::SetPageIndex);
    b.Strings("Pages", &TTabbedNotebook::Pages);
}

TTabbedNotebook::TTabbedNotebook(TComponent* owner) : TCustomControl(owner) {
    SetBounds(0, 0, 300, 250);
    // Added before the handler is set, so construction reports no change of the pages.
    FPages.Add("Default");
    FPages.SetOnChange([this](TObject*) { Changed("Pages"); });
}

int32_t TTabbedNotebook::PageIndex() const {
    if (FPages.Count() == 0) return -1;
    // A stored 5 with three pages reads as 2.
    return std::clamp(FPageIndex, 0, FPages.Count() - 1);
}

void TTabbedNotebook::SetPageIndex(int32_t index) { SetProp(FPageIndex, index, "PageIndex"); }

std::string TTabbedNotebook::ActivePage() const {
    const int32_t index = PageIndex();
    return index >= 0 ? FPages.Strings(index) : std::string();
}

void TTabbedNotebook::SetActivePage(const std::string& name) {
    const int index = FPages.IndexOf(name);
    if (index >= 0) SetPageIndex(index);
}

}  // namespace lanx
