// Tab rows and notebooks with tabs.
#pragma once

#include <cstdint>
#include <string>

#include "Controls.h"

namespace lanx {

// A row of tabs, one per text of Tabs.
class TTabSet : public TCustomControl {
    LANX_CLASS(TTabSet)
public:
    explicit TTabSet(TComponent* owner);
    TStrings* Tabs() const { return &FTabs; }
    // The chosen tab, -1 for none; a value outside the tabs chooses none.
    int32_t TabIndex() const { return FTabIndex; }
    void SetTabIndex(int32_t index);
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent handler) { FOnChange = std::move(handler); }

private:
    mutable TStringList FTabs;
    int32_t FTabIndex = -1;
    TNotifyEvent FOnChange;
};

// Pages chosen by tabs: one page per text of Pages.
class TTabbedNotebook : public TCustomControl {
    LANX_CLASS(TTabbedNotebook)
public:
    explicit TTabbedNotebook(TComponent* owner);
    TStrings* Pages() const { return &FPages; }
    // The shown page, from 0 (-1 without pages); kept within the pages.
    int32_t PageIndex() const;
    void SetPageIndex(int32_t index);
    std::string ActivePage() const;
    // Shows the page of that name (ASCII case ignored), if there is one.
    void SetActivePage(const std::string& name);

private:
    mutable TStringList FPages;
    int32_t FPageIndex = 0;
};

}  // namespace lanx
