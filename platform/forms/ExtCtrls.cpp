/*
 * Implements the panels, graphic controls, radio group, notebook, header and timer, and registers
 * their published properties. Setters store a value and report it by property name, through
 * SetProp or Changed in the controls and through its own FView in the timer, which is no control.
 * Lists and pictures held as members report their own changes through a handler set in the
 * constructor. While Reading() is true, the radio group and notebook accept indexes that do not
 * fit yet and raise no events.
 */
#include "ExtCtrls.h"

#include <algorithm>

#include "Publish.h"

namespace lanx {

namespace {

// Shared by BevelInner and BevelOuter; the order is that of TPanelBevel.
const std::vector<std::string> BevelNames{"bvNone", "bvLowered", "bvRaised", "bvSpace"};

}  // namespace

// Publishes nothing itself: TPanel below picks which of the inherited properties appear, so
// another descendant can pick differently.
LANX_REGISTER(TCustomPanel, TCustomControl, b) {}

TCustomPanel::TCustomPanel(TComponent* owner) : TCustomControl(owner) { SetBounds(0, 0, 185, 41); }

void TCustomPanel::SetAlignment(TAlignment alignment) { SetProp(FAlignment, alignment, "Alignment"); }
void TCustomPanel::SetBevelInner(TPanelBevel bevel) { SetProp(FBevelInner, bevel, "BevelInner"); }
void TCustomPanel::SetBevelOuter(TPanelBevel bevel) { SetProp(FBevelOuter, bevel, "BevelOuter"); }
void TCustomPanel::SetBevelWidth(int32_t width) { SetProp(FBevelWidth, width, "BevelWidth"); }
void TCustomPanel::SetBorderWidth(int32_t width) { SetProp(FBorderWidth, width, "BorderWidth"); }
void TCustomPanel::SetBorderStyle(TBorderStyle style) { SetProp(FBorderStyle, style, "BorderStyle"); }

LANX_REGISTER(TPanel, TCustomPanel, b) {
    publish::Enum(b, "Alignment", &TCustomPanel::Alignment, &TCustomPanel::SetAlignment, publish::AlignmentNames());
    publish::Enum(b, "BevelInner", &TCustomPanel::BevelInner, &TCustomPanel::SetBevelInner, BevelNames);
    publish::Enum(b, "BevelOuter", &TCustomPanel::BevelOuter, &TCustomPanel::SetBevelOuter, BevelNames);
    publish::Prop(b, "BevelWidth", &TCustomPanel::BevelWidth, &TCustomPanel::SetBevelWidth);
    publish::Enum(b, "BorderStyle", &TCustomPanel::BorderStyle, &TCustomPanel::SetBorderStyle, {"bsNone", "bsSingle"});
    publish::Prop(b, "BorderWidth", &TCustomPanel::BorderWidth, &TCustomPanel::SetBorderWidth);
    publish::Caption(b);
    publish::Font(b);
    publish::OnClick(b);
    publish::OnDblClick(b);
}

// ---------------------------------------------------------------------------

LANX_REGISTER(TBevel, TGraphicControl, b) {
    // The names follow the order of TBevelShape, as those of Style follow TBevelStyle.
    b.Enum("Shape", &TBevel::Shape, &TBevel::SetShape,
           {"bsBox", "bsFrame", "bsTopLine", "bsBottomLine", "bsLeftLine", "bsRightLine"});
    b.Enum("Style", &TBevel::Style, &TBevel::SetStyle, {"bsLowered", "bsRaised"});
}

TBevel::TBevel(TComponent* owner) : TGraphicControl(owner) { SetBounds(0, 0, 50, 50); }
void TBevel::SetShape(TBevelShape shape) { SetProp(FShape, shape, "Shape"); }
void TBevel::SetStyle(TBevelStyle style) { SetProp(FStyle, style, "Style"); }

LANX_REGISTER(TShape, TGraphicControl, b) {
    b.Enum("Shape", &TShape::Shape, &TShape::SetShape,
           {"stRectangle", "stSquare", "stRoundRect", "stRoundSquare", "stEllipse", "stCircle"});
}

TShape::TShape(TComponent* owner) : TGraphicControl(owner) { SetBounds(0, 0, 65, 65); }
void TShape::SetShape(TShapeType shape) { SetProp(FShape, shape, "Shape"); }

LANX_REGISTER(TImage, TGraphicControl, b) {
    b.Property("Center", &TImage::Center, &TImage::SetCenter);
    b.Object("Picture", &TImage::Picture);
    b.Property("Stretch", &TImage::Stretch, &TImage::SetStretch);
    publish::OnClick(b);
    publish::OnDblClick(b);
}

TImage::TImage(TComponent* owner) : TGraphicControl(owner) {
    SetBounds(0, 0, 105, 105);
    // The picture is changed through the pointer that Picture() returns, without passing a setter
    // of the image, so this handler is what reports it. Capturing this is fine because FPicture is
    // a member of the image.
    FPicture.SetOnChange([this](TObject*) { Changed("Picture"); });
}

void TImage::SetStretch(bool stretch) { SetProp(FStretch, stretch, "Stretch"); }
void TImage::SetCenter(bool center) { SetProp(FCenter, center, "Center"); }

LANX_REGISTER(TPaintBox, TGraphicControl, b) {
    publish::Font(b);
    b.Property("OnPaint", &TPaintBox::OnPaint, &TPaintBox::SetOnPaint);
    publish::OnClick(b);
    publish::OnDblClick(b);
}

TPaintBox::TPaintBox(TComponent* owner) : TGraphicControl(owner) { SetBounds(0, 0, 105, 105); }

// Without a handler nothing is drawn here.
void TPaintBox::Paint() {
    if (FOnPaint) FOnPaint(this);
}

// ---------------------------------------------------------------------------

LANX_REGISTER(TCustomRadioGroup, TCustomControl, b) {}

TCustomRadioGroup::TCustomRadioGroup(TComponent* owner) : TCustomControl(owner) {
    SetBounds(0, 0, 185, 105);
    FItems.SetOnChange([this](TObject*) {
        // Keeps the checked item within the list: with item 2 checked, a list down to 2 items
        // unchecks it. The field is set directly, so this raises no OnClick, and the change is
        // reported as "Items" only.
        if (FItemIndex >= FItems.Count()) FItemIndex = -1;
        Changed("Items");
    });
}

// An index outside the items, such as 5 of 3, unchecks all outside of reading. While reading it is
// kept as it is, so ItemIndex can for a time lie beyond the items.
void TCustomRadioGroup::SetItemIndex(int32_t index) {
    if (index < -1 || index >= FItems.Count()) index = Reading() ? index : -1;
    if (index == FItemIndex) return;
    FItemIndex = index;
    Changed("ItemIndex");
    // Comes after the index is stored and reported, so a handler sees the new item. Setting the
    // index from code clicks too; ShowItemIndex is the way without it.
    if (!Reading()) Click();
}

// 0 becomes 1 and 20 becomes 16 before the comparison and storing.
void TCustomRadioGroup::SetColumns(int32_t columns) { SetProp(FColumns, std::clamp(columns, 1, 16), "Columns"); }

LANX_REGISTER(TRadioGroup, TCustomRadioGroup, b) {
    publish::Caption(b);
    publish::Prop(b, "Columns", &TCustomRadioGroup::Columns, &TCustomRadioGroup::SetColumns);
    publish::Font(b);
    publish::Prop(b, "ItemIndex", &TCustomRadioGroup::ItemIndex, &TCustomRadioGroup::SetItemIndex);
    publish::Strings(b, "Items", &TCustomRadioGroup::Items);
    publish::OnClick(b);
}

// ---------------------------------------------------------------------------

LANX_REGISTER(TPage, TCustomControl, b) {
    publish::Caption(b);
}

TPage::TPage(TComponent* owner) : TCustomControl(owner) {}

LANX_REGISTER(TNotebook, TCustomControl, b) {
    b.Property("ActivePage", &TNotebook::ActivePage, &TNotebook::SetActivePage);
    publish::Font(b);
    b.Property("PageIndex", &TNotebook::PageIndex, &TNotebook::SetPageIndex);
    b.Property("OnPageChanged", &TNotebook::OnPageChanged, &TNotebook::SetOnPageChanged);
}

TNotebook::TNotebook(TComponent* owner) : TCustomControl(owner) { SetBounds(0, 0, 150, 150); }

// Counts afresh on each call, because the pages are not kept in a list of their own and other
// controls may stand between them.
int TNotebook::PageCount() const {
    int n = 0;
    for (int i = 0; i < ControlCount(); ++i)
        if (dynamic_cast<TPage*>(Controls(i))) ++n;
    return n;
}

// The index counts pages, not controls: with a page, a button and a page, index 1 gives the third
// control. A negative index matches none and ends in the exception.
TPage* TNotebook::Pages(int index) const {
    int n = 0;
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* page = dynamic_cast<TPage*>(Controls(i)))
            if (n++ == index) return page;
    throw EListError();
}

// FPageIndex may lie outside the pages, since pages can come and go without touching it. It is
// fitted on each read and left as stored: 4 with three pages reads as 2. Without pages the stored
// value shows only while reading.
int32_t TNotebook::PageIndex() const {
    const int count = PageCount();
    if (count == 0) return Reading() ? FPageIndex : -1;
    return std::clamp(FPageIndex, 0, count - 1);
}

void TNotebook::SetPageIndex(int32_t index) {
    // Fitted before the comparison, so asking for page 7 of three while page 2 is stored changes
    // nothing and raises no event. Without pages the value is stored unchecked, and PageIndex
    // sorts it out later.
    if (!Reading() && PageCount() > 0) index = std::clamp(index, 0, PageCount() - 1);
    if (index == FPageIndex) return;
    FPageIndex = index;
    Changed("PageIndex");
    // Raised last, so the handler already finds the new page in PageIndex and ActivePage.
    if (!Reading() && FOnPageChanged) FOnPageChanged(this);
}

std::string TNotebook::ActivePage() const {
    const int32_t index = PageIndex();
    // The upper check matters while reading: PageIndex can then give a stored 2 although there are
    // no pages, and Pages would raise EListError.
    return index >= 0 && index < PageCount() ? Pages(index)->Caption() : std::string();
}

// The first page with a matching caption wins when several share it. The change goes through
// SetPageIndex and so raises OnPageChanged under the same conditions.
void TNotebook::SetActivePage(const std::string& caption) {
    for (int i = 0; i < PageCount(); ++i)
        if (SameText(Pages(i)->Caption(), caption)) {
            SetPageIndex(i);
            return;
        }
}

LANX_REGISTER(THeader, TCustomControl, b) {
    b.Property("AllowResize", &THeader::AllowResize, &THeader::SetAllowResize);
    publish::Font(b);
    b.Strings("Sections", &THeader::Sections);
}

THeader::THeader(TComponent* owner) : TCustomControl(owner) {
    SetBounds(0, 0, 250, 25);
    // Sections are edited through the list itself, so the header learns of changes only here.
    FSections.SetOnChange([this](TObject*) { Changed("Sections"); });
}

// ---------------------------------------------------------------------------

LANX_REGISTER(TTimer, TComponent, b) {
    b.Property("Enabled", &TTimer::Enabled, &TTimer::SetEnabled);
    b.Property("Interval", &TTimer::Interval, &TTimer::SetInterval);
    b.Property("OnTimer", &TTimer::OnTimer, &TTimer::SetOnTimer);
}

TTimer::TTimer(TComponent* owner) : TComponent(owner) {}

// Tells the view while the timer's fields still exist, as they go right after this body.
TTimer::~TTimer() { FView.Destroying(*this); }

// An unchanged value returns early, so the peer is not notified for nothing; SetInterval does the
// same.
void TTimer::SetEnabled(bool enabled) {
    if (enabled == FEnabled) return;
    FEnabled = enabled;
    FView.Notify(*this, "Enabled");
}

void TTimer::SetInterval(int32_t interval) {
    if (interval == FInterval) return;
    FInterval = interval;
    FView.Notify(*this, "Interval");
}

// Notifies on each call, without comparing the old and new handler.
void TTimer::SetOnTimer(TNotifyEvent handler) {
    FOnTimer = std::move(handler);
    FView.Notify(*this, "OnTimer");
}

// Checks the state again at the tick itself, so one that arrives after disabling, or with an
// Interval of 0 or less, raises nothing.
void TTimer::Timer() {
    if (FEnabled && FInterval > 0 && FOnTimer) FOnTimer(this);
}

}  // namespace lanx
