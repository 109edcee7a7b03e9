// Data-aware controls bound to one field of a data source (DataSource and
// DataField): they show the field's value of the current record and follow
// every move and change. The navigator moves and edits a data set.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "Buttons.h"
#include "DB.h"
#include "ExtCtrls.h"
#include "Mask.h"
#include "StdCtrls.h"

namespace lanx {

// The link of a field control: finds the field named DataField in the data
// set and calls OnDataChange whenever the value to show may have changed.
class TFieldDataLink : public TDataLink {
public:
    const std::string& FieldName() const { return FFieldName; }
    void SetFieldName(const std::string& name);
    // The field, or nullptr (no data source, a closed data set, no such field).
    TField* Field() const { return FField; }
    std::function<void()> OnDataChange;

protected:
    void ActiveChanged() override { UpdateField(); }
    void DataSetChanged() override { Notify(); }
    void DataSetScrolled(int) override { Notify(); }
    void LayoutChanged() override { UpdateField(); }
    void RecordChanged(TField* field) override {
        if (!field || field == FField) Notify();
    }
    void EditingChanged() override { Notify(); }

private:
    void UpdateField();
    void Notify() {
        if (OnDataChange) OnDataChange();
    }
    std::string FFieldName;
    TField* FField = nullptr;
};

// The DataSource and DataField of a control bound to a field. DataChange
// runs whenever the value to show may have changed.
template <class Base>
class TDataFieldControl : public Base {
public:
    explicit TDataFieldControl(TComponent* owner) : Base(owner) {
        FDataLink.OnDataChange = [this] { DataChange(); };
    }
    ~TDataFieldControl() override { FDataLink.SetDataSource(nullptr); }

    TDataSource* DataSource() const { return FDataLink.DataSource(); }
    void SetDataSource(TDataSource* source) {
        if (source == FDataLink.DataSource()) return;
        if (TDataSource* old = FDataLink.DataSource()) this->RemoveFreeNotification(old);
        FDataLink.SetDataSource(source);
        if (source) this->FreeNotification(source);
        DataChange();
    }
    const std::string& DataField() const { return FDataLink.FieldName(); }
    void SetDataField(const std::string& name) {
        FDataLink.SetFieldName(name);
        DataChange();
    }
    // The field shown, or nullptr.
    TField* Field() const { return FDataLink.Field(); }

protected:
    virtual void DataChange() {}
    void Notification(TComponent* component, TOperation operation) override {
        Base::Notification(component, operation);
        if (operation == opRemove && component && component == FDataLink.DataSource()) {
            FDataLink.SetDataSource(nullptr);
            DataChange();
        }
    }

private:
    TFieldDataLink FDataLink;
};

// Shows the field's display text as its caption.
class TDBText : public TDataFieldControl<TCustomLabel> {
    LANX_CLASS(TDBText)
public:
    explicit TDBText(TComponent* owner);

protected:
    void DataChange() override;
};

// Shows the field's display text (and takes the field's input mask).
class TDBEdit : public TDataFieldControl<TCustomMaskEdit> {
    LANX_CLASS(TDBEdit)
public:
    using TDataFieldControl::TDataFieldControl;
    // Writes the text into the field (the data set must be editing).
    void UpdateRecord();

protected:
    void DataChange() override;
};

// Checked when the field is true, grey when it is null.
class TDBCheckBox : public TDataFieldControl<TCustomCheckBox> {
    LANX_CLASS(TDBCheckBox)
public:
    using TDataFieldControl::TDataFieldControl;

protected:
    void DataChange() override;
};

// Checks the item whose value (from Values, or the item's own text when
// Values has none for it) equals the field's text; none when nothing does.
class TDBRadioGroup : public TDataFieldControl<TCustomRadioGroup> {
    LANX_CLASS(TDBRadioGroup)
public:
    using TDataFieldControl::TDataFieldControl;
    TStrings* Values() const { return &FValues; }

protected:
    void DataChange() override;

private:
    mutable TStringList FValues;
};

// Shows the field's text as its lines.
class TDBMemo : public TDataFieldControl<TCustomMemo> {
    LANX_CLASS(TDBMemo)
public:
    using TDataFieldControl::TDataFieldControl;

protected:
    void DataChange() override;
};

// Selects the item equal to the field's text.
class TDBListBox : public TDataFieldControl<TCustomListBox> {
    LANX_CLASS(TDBListBox)
public:
    using TDataFieldControl::TDataFieldControl;

protected:
    void DataChange() override;
};

// Shows the field's text and selects the item equal to it.
class TDBComboBox : public TDataFieldControl<TCustomComboBox> {
    LANX_CLASS(TDBComboBox)
public:
    using TDataFieldControl::TDataFieldControl;

protected:
    void DataChange() override;
};

// A picture from a graphic field. The model keeps the binding; the picture
// is what the program assigns.
class TDBImage : public TDataFieldControl<TCustomControl> {
    LANX_CLASS(TDBImage)
public:
    explicit TDBImage(TComponent* owner);
    TBitmap* Picture() const { return &FPicture; }
    bool Stretch() const { return FStretch; }
    void SetStretch(bool stretch) { SetProp(FStretch, stretch, "Stretch"); }

private:
    mutable TBitmap FPicture;
    bool FStretch = false;
};

// The lookup settings of the lookup list and combo box: the lookup table's
// data source, its key field and the field shown.
template <class Base>
class TLookupControl : public TDataFieldControl<Base> {
public:
    using TDataFieldControl<Base>::TDataFieldControl;
    TDataSource* LookupSource() const { return FLookupSource; }
    void SetLookupSource(TDataSource* source) {
        if (source == FLookupSource) return;
        if (FLookupSource) this->RemoveFreeNotification(FLookupSource);
        FLookupSource = source;
        if (source) this->FreeNotification(source);
    }
    const std::string& LookupField() const { return FLookupField; }
    void SetLookupField(const std::string& name) { FLookupField = name; }
    const std::string& LookupDisplay() const { return FLookupDisplay; }
    void SetLookupDisplay(const std::string& name) { FLookupDisplay = name; }

protected:
    void Notification(TComponent* component, TOperation operation) override {
        TDataFieldControl<Base>::Notification(component, operation);
        if (operation == opRemove && component && component == FLookupSource) FLookupSource = nullptr;
    }

private:
    TDataSource* FLookupSource = nullptr;
    std::string FLookupField;
    std::string FLookupDisplay;
};

class TDBLookupList : public TLookupControl<TCustomListBox> {
    LANX_CLASS(TDBLookupList)
public:
    using TLookupControl::TLookupControl;
};

class TDBLookupCombo : public TLookupControl<TCustomComboBox> {
    LANX_CLASS(TDBLookupCombo)
public:
    using TLookupControl::TLookupControl;
};

// ---------------------------------------------------------------------------

enum TNavigateBtn { nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh };
using TNavButtonSet = TSet<TNavigateBtn>;

class TNavigatorLink : public TDataLink {
public:
    std::function<void()> OnChange;

protected:
    void ActiveChanged() override { Notify(); }
    void DataSetChanged() override { Notify(); }
    void DataSetScrolled(int) override { Notify(); }
    void EditingChanged() override { Notify(); }
    void RecordChanged(TField*) override {}
    void LayoutChanged() override {}

private:
    void Notify() {
        if (OnChange) OnChange();
    }
};

// Buttons that move through a data set and edit it. Its peer hears
// "Buttons" when the buttons' enabled states may have changed.
class TDBNavigator : public TCustomPanel {
    LANX_CLASS(TDBNavigator)
public:
    explicit TDBNavigator(TComponent* owner);
    ~TDBNavigator() override;

    TDataSource* DataSource() const { return FLink.DataSource(); }
    void SetDataSource(TDataSource* source);
    TNavButtonSet VisibleButtons() const { return FVisibleButtons; }
    void SetVisibleButtons(TNavButtonSet buttons) { SetProp(FVisibleButtons, buttons, "VisibleButtons"); }
    // Delete asks "Datensatz löschen?" first.
    bool ConfirmDelete() const { return FConfirmDelete; }
    void SetConfirmDelete(bool confirm) { FConfirmDelete = confirm; }

    // Whether the button can do anything now (the data set's state and place).
    bool ButtonEnabled(TNavigateBtn button) const;
    // Does what the button does, when it is enabled; then raises OnClick.
    void BtnClick(TNavigateBtn button);

    using TNavClickEvent = std::function<void(TObject* Sender, TNavigateBtn Button)>;
    const TNavClickEvent& OnNavClick() const { return FOnNavClick; }
    void SetOnNavClick(TNavClickEvent handler) { FOnNavClick = std::move(handler); }

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    TNavigatorLink FLink;
    TNavButtonSet FVisibleButtons{nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh};
    bool FConfirmDelete = true;
    TNavClickEvent FOnNavClick;
};

// Every class of the data-aware controls, for the registry.
const std::vector<const TClass*>& DBCtrlsClasses();

}  // namespace lanx
