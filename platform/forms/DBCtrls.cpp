/*
 * Puts the current record's field value into the controls and lets the navigator drive the data
 * set. A data set event reaches TFieldDataLink, which renews its field pointer where needed and
 * calls OnDataChange; the control base routes that to DataChange, whose overrides read the field
 * and fill the control. The way back is separate: TDBEdit::UpdateRecord writes the text to the
 * field, and TDBNavigator::BtnClick calls the data set once ButtonEnabled agrees. The registration
 * blocks publish the properties by name.
 */
#include "DBCtrls.h"

#include "DBGrids.h"
#include "Dialogs.h"
#include "Publish.h"

namespace lanx {

// A new name runs the control's DataChange twice, once through UpdateField and once from
// SetDataField, so a DataChange override must bear being repeated.
void TFieldDataLink::SetFieldName(const std::string& name) {
    if (name == FFieldName) return;
    FFieldName = name;
    UpdateField();
}

// FField is a borrowed pointer, so it is looked up again on activation and layout changes rather
// than kept across them. Without an active data set or a name it becomes nullptr. Notify runs even
// when the pointer stays the same, because that is how a control learns to empty itself after the
// data set closes.
void TFieldDataLink::UpdateField() {
    TDataSet* ds = Active() ? DataSet() : nullptr;
    FField = ds && !FFieldName.empty() ? ds->FindField(FFieldName) : nullptr;
    Notify();
}

namespace {

// The published properties of a field control.
template <class T, class Base>
void PublishDataField(TClassBuilder<T>& b) {
    // The members are taken from TDataFieldControl<Base>, so Base must be the very class the
    // control was derived with; it cannot be deduced from the builder and each caller names it.
    publish::Prop(b, "DataField", &TDataFieldControl<Base>::DataField, &TDataFieldControl<Base>::SetDataField);
    publish::Prop(b, "DataSource", &TDataFieldControl<Base>::DataSource, &TDataFieldControl<Base>::SetDataSource);
    publish::Font(b);
    publish::OnClick(b);
    publish::OnDblClick(b);
}

template <class T, class Base>
void PublishLookup(TClassBuilder<T>& b) {
    PublishDataField<T, Base>(b);
    publish::Prop(b, "LookupDisplay", &TLookupControl<Base>::LookupDisplay, &TLookupControl<Base>::SetLookupDisplay);
    publish::Prop(b, "LookupField", &TLookupControl<Base>::LookupField, &TLookupControl<Base>::SetLookupField);
    publish::Prop(b, "LookupSource", &TLookupControl<Base>::LookupSource, &TLookupControl<Base>::SetLookupSource);
}

// The index of the first entry exactly equal to `text`, -1 when none is.
int ExactIndex(const TStrings& items, const std::string& text) {
    for (int i = 0; i < items.Count(); ++i)
        if (items.Strings(i) == text) return i;
    return -1;
}

}  // namespace

// ---------------------------------------------------------------------------

LANX_REGISTER(TDBText, TCustomLabel, b) {
    publish::Enum(b, "Alignment", &TCustomLabel::Alignment, &TCustomLabel::SetAlignment, publish::AlignmentNames());
    PublishDataField<TDBText, TCustomLabel>(b);
    publish::Prop(b, "Transparent", &TCustomLabel::Transparent, &TCustomLabel::SetTransparent);
    publish::Prop(b, "WordWrap", &TCustomLabel::WordWrap, &TCustomLabel::SetWordWrap);
}

// With automatic sizing off, the label keeps its bounds while captions of different lengths pass
// through it from record to record.
TDBText::TDBText(TComponent* owner) : TDataFieldControl(owner) { SetAutoSize(false); }

void TDBText::DataChange() {
    TField* f = Field();
    SetCaption(f ? f->DisplayText() : std::string());
}

LANX_REGISTER(TDBEdit, TCustomMaskEdit, b) {
    PublishDataField<TDBEdit, TCustomMaskEdit>(b);
    publish::Prop(b, "MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength);
    publish::Prop(b, "ReadOnly", &TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly);
    publish::Prop(b, "OnChange", &TCustomEdit::OnChange, &TCustomEdit::SetOnChange);
}

// The mask goes first, so that the new text is set under its own field's mask and not under the
// one left by the former field. Without a field both become empty.
void TDBEdit::DataChange() {
    TField* f = Field();
    SetEditMask(f ? f->EditMask() : std::string());
    SetText(f ? f->DisplayText() : std::string());
}

// Does nothing without a field. The data set's state is not tested here; that is left to the
// caller.
void TDBEdit::UpdateRecord() {
    if (TField* f = Field()) f->SetAsString(Text());
}

LANX_REGISTER(TDBCheckBox, TCustomCheckBox, b) {
    publish::Caption(b);
    PublishDataField<TDBCheckBox, TCustomCheckBox>(b);
}

// The order of the tests matters: a missing field is caught before it is used, and null before
// AsBoolean, so that an unknown value shows grey instead of unchecked. No field at all shows grey
// too.
void TDBCheckBox::DataChange() {
    TField* f = Field();
    const TCheckBoxState state = !f || f->IsNull() ? cbGrayed : f->AsBoolean() ? cbChecked : cbUnchecked;
    ShowState(state);   // showing the record is no click of the user
}

LANX_REGISTER(TDBRadioGroup, TCustomRadioGroup, b) {
    publish::Caption(b);
    publish::Prop(b, "Columns", &TCustomRadioGroup::Columns, &TCustomRadioGroup::SetColumns);
    PublishDataField<TDBRadioGroup, TCustomRadioGroup>(b);
    publish::Strings(b, "Items", &TCustomRadioGroup::Items);
    b.Strings("Values", &TDBRadioGroup::Values);
}

// An entry in Values replaces the item's text for the comparison. With Items "Yes", "No", "Maybe"
// and Values "1", "0", the text "0" gives index 1 and "Maybe" gives 2, but "No" gives -1, since
// "0" stands in its place. The loop stops at the first match, so of two equal values the earlier
// item is checked.
void TDBRadioGroup::DataChange() {
    TField* f = Field();
    int index = -1;
    if (f) {
        const std::string text = f->AsString();
        for (int i = 0; i < Items()->Count() && index < 0; ++i) {
            const std::string value = i < FValues.Count() ? FValues.Strings(i) : Items()->Strings(i);
            if (value == text) index = i;
        }
    }
    ShowItemIndex(index);
}

LANX_REGISTER(TDBMemo, TCustomMemo, b) {
    PublishDataField<TDBMemo, TCustomMemo>(b);
    publish::Prop(b, "ReadOnly", &TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly);
    publish::Prop(b, "WordWrap", &TCustomMemo::WordWrap, &TCustomMemo::SetWordWrap);
}

// Reads AsString, where TDBEdit reads DisplayText: the memo gets the field's value, not its
// display form.
void TDBMemo::DataChange() {
    TField* f = Field();
    SetText(f ? f->AsString() : std::string());
}

LANX_REGISTER(TDBListBox, TCustomListBox, b) {
    PublishDataField<TDBListBox, TCustomListBox>(b);
    publish::Prop(b, "ItemHeight", &TCustomListBox::ItemHeight, &TCustomListBox::SetItemHeight);
    publish::Strings(b, "Items", &TCustomListBox::Items);
}

// A value that is not among the items gives -1, so no item stays selected from the record before.
void TDBListBox::DataChange() {
    TField* f = Field();
    SetItemIndex(f ? ExactIndex(*Items(), f->AsString()) : -1);
}

LANX_REGISTER(TDBComboBox, TCustomComboBox, b) {
    PublishDataField<TDBComboBox, TCustomComboBox>(b);
    publish::Strings(b, "Items", &TCustomComboBox::Items);
}

// The text is set last so that it stands whatever the index did: with items "A" and "B" and the
// value "C", the index is -1 and the text is still "C".
void TDBComboBox::DataChange() {
    TField* f = Field();
    const std::string text = f ? f->AsString() : std::string();
    SetItemIndex(ExactIndex(*Items(), text));
    SetText(text);
}

LANX_REGISTER(TDBImage, TCustomControl, b) {
    PublishDataField<TDBImage, TCustomControl>(b);
    b.Property("Stretch", &TDBImage::Stretch, &TDBImage::SetStretch);
}

// DataChange is not overridden, so moving through records leaves the picture alone; the peer hears
// of it when the bitmap itself changes. The handler may hold this because FPicture is a member and
// does not outlive the control.
TDBImage::TDBImage(TComponent* owner) : TDataFieldControl(owner) {
    SetBounds(0, 0, 105, 105);
    FPicture.SetOnChange([this](TObject*) { Changed("Picture"); });
}

LANX_REGISTER(TDBLookupList, TCustomListBox, b) { PublishLookup<TDBLookupList, TCustomListBox>(b); }
LANX_REGISTER(TDBLookupCombo, TCustomComboBox, b) { PublishLookup<TDBLookupCombo, TCustomComboBox>(b); }

// ---------------------------------------------------------------------------

LANX_REGISTER(TDBNavigator, TCustomPanel, b) {
    b.Property("ConfirmDelete", &TDBNavigator::ConfirmDelete, &TDBNavigator::SetConfirmDelete);
    b.Property("DataSource", &TDBNavigator::DataSource, &TDBNavigator::SetDataSource);
    // The names carry no numbers, so their position ties them to TNavigateBtn, from nbFirst at 0
    // to nbRefresh at 9. A new button needs its name at the same position as its enumerator.
    b.Set("VisibleButtons", &TDBNavigator::VisibleButtons, &TDBNavigator::SetVisibleButtons,
          {"nbFirst", "nbPrior", "nbNext", "nbLast", "nbInsert", "nbDelete", "nbEdit", "nbPost", "nbCancel",
           "nbRefresh"});
    b.Property("OnNavClick", &TDBNavigator::OnNavClick, &TDBNavigator::SetOnNavClick);
}

TDBNavigator::TDBNavigator(TComponent* owner) : TCustomPanel(owner) {
    SetBounds(0, 0, 241, 25);
    SetBevelOuter(bvNone);
    FLink.OnChange = [this] { Changed("Buttons"); };
}

// Detaches while the members are still alive, because the link's OnChange holds this.
TDBNavigator::~TDBNavigator() { FLink.SetDataSource(nullptr); }

// The free notification is what keeps the link from pointing to a destroyed source, so it moves
// along with the source. The peer is told at the end in every case, also when the source becomes
// null.
void TDBNavigator::SetDataSource(TDataSource* source) {
    if (source == FLink.DataSource()) return;
    if (TDataSource* old = FLink.DataSource()) RemoveFreeNotification(old);
    FLink.SetDataSource(source);
    if (source) FreeNotification(source);
    Changed("Buttons");
}

void TDBNavigator::Notification(TComponent* component, TOperation operation) {
    TCustomPanel::Notification(component, operation);
    if (operation == opRemove && component && component == FLink.DataSource()) {
        FLink.SetDataSource(nullptr);
        Changed("Buttons");
    }
}

// A hidden button counts as disabled. Active is tested before the data set is used. Browsing and
// editing exclude each other: during an edit or insert just nbPost and nbCancel are enabled, and
// in a state that is neither, no button is. An empty data set still allows nbInsert, but not
// nbDelete or nbEdit.
bool TDBNavigator::ButtonEnabled(TNavigateBtn button) const {
    if (!Enabled() || !FLink.Active() || !FVisibleButtons.Contains(button)) return false;
    TDataSet* ds = FLink.DataSet();
    const bool browsing = ds->State() == dsBrowse;
    const bool editing = ds->State() == dsEdit || ds->State() == dsInsert;
    switch (button) {
        case nbFirst: case nbPrior: return browsing && !ds->Bof();
        case nbNext: case nbLast: return browsing && !ds->Eof();
        case nbInsert: return browsing && ds->CanModify();
        case nbDelete: return browsing && ds->CanModify() && !ds->IsEmpty();
        case nbEdit: return browsing && ds->CanModify() && !ds->IsEmpty();
        case nbPost: case nbCancel: return editing;
        case nbRefresh: return browsing;
    }
    return false;
}

// Tests the button again, so a call from code obeys the same rules as a click. OnNavClick comes
// after the action, also when the user declined the deletion; an exception from the data set
// leaves before it.
void TDBNavigator::BtnClick(TNavigateBtn button) {
    if (!ButtonEnabled(button)) return;
    TDataSet* ds = FLink.DataSet();
    switch (button) {
        case nbFirst: ds->First(); break;
        case nbPrior: ds->Prior(); break;
        case nbNext: ds->Next(); break;
        case nbLast: ds->Last(); break;
        case nbInsert: ds->Insert(); break;
        case nbDelete:
            // With ConfirmDelete off, the first test decides and no dialog opens; otherwise any
            // answer but mrOk keeps the record.
            if (!FConfirmDelete || MessageDlg("Datensatz löschen?", mtConfirmation, {mbOK, mbCancel}, 0) == mrOk)
                ds->Delete();
            break;
        case nbEdit: ds->Edit(); break;
        case nbPost: ds->Post(); break;
        case nbCancel: ds->Cancel(); break;
        case nbRefresh: ds->Refresh(); break;
    }
    if (FOnNavClick) FOnNavClick(this, button);
}

// DBGrids.cpp calls this while its statics are being initialized. The local static is built on the
// first call, so it is ready then whatever the order of the files.
const std::vector<const TClass*>& DBCtrlsClasses() {
    static const std::vector<const TClass*> classes{
        &TCustomDBGrid::StaticClass(), &TDBGrid::StaticClass(),       &TDBText::StaticClass(),
        &TDBEdit::StaticClass(),       &TDBCheckBox::StaticClass(),   &TDBRadioGroup::StaticClass(),
        &TDBMemo::StaticClass(),       &TDBListBox::StaticClass(),    &TDBComboBox::StaticClass(),
        &TDBImage::StaticClass(),      &TDBLookupList::StaticClass(), &TDBLookupCombo::StaticClass(),
        &TDBNavigator::StaticClass(),
    };
    return classes;
}

}  // namespace lanx
