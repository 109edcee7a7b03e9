// TLANX: the form translation walk and its class rules.
#include "Clanx.h"
#include "ClanxInternal.h"
#include "ClanxTargets.h"

namespace lanx {

using clanx::ShortText;

namespace {

// What a class rule writes. Caption and hint are the texts of the caption
// row (or the debug texts); first and second the hint's parts before and
// after its first "|".
enum class TRuleWrites {
    FormCaption,                  // Caption := caption
    DialogTitle,                  // Title := caption
    MenuCaptionHint,              // Caption := caption; Hint := hint
    ControlCaptionHint,           // Caption := caption; Hint := hint
    ControlHint,                  // Hint := hint
    BooleanLabelValues,           // DisplayLabel := caption; DisplayValues := first;second
    LabelMask,                    // DisplayLabel := caption; EditMask := second
    NumericLabelFormatMask,       // DisplayLabel := caption; DisplayFormat := first; EditMask := second
    CurrencyLabelFormatEdit,      // DisplayLabel := caption; DisplayFormat := first; EditFormat := second
    DateTimeLabelFormatMask,      // DisplayLabel := caption; DisplayFormat := first; EditMask := second
};

// Class is a function rather than a class object: StaticClass is called when a rule is tested, so
// the table holds plain function addresses and does not depend on class objects existing when it
// is set up. Writes must fit the class, because ApplyClassRules casts the component according to
// it without a check.
struct TClassRule {
    const TClass& (*Class)();
    TRuleWrites Writes;
};

// Tested in this order; every row whose class the component belongs to runs.
const TClassRule kClassRules[] = {
    {&TForm::StaticClass, TRuleWrites::FormCaption},
    {&TOpenDialog::StaticClass, TRuleWrites::DialogTitle},
    {&TSaveDialog::StaticClass, TRuleWrites::DialogTitle},
    {&TMenuItem::StaticClass, TRuleWrites::MenuCaptionHint},
    {&TLabel::StaticClass, TRuleWrites::ControlCaptionHint},
    {&TButton::StaticClass, TRuleWrites::ControlCaptionHint},
    {&TBitBtn::StaticClass, TRuleWrites::ControlCaptionHint},
    {&TSpeedButton::StaticClass, TRuleWrites::ControlCaptionHint},
    {&TRadioButton::StaticClass, TRuleWrites::ControlCaptionHint},
    {&TCheckBox::StaticClass, TRuleWrites::ControlCaptionHint},
    {&TGroupBox::StaticClass, TRuleWrites::ControlCaptionHint},
    {&TDBCheckBox::StaticClass, TRuleWrites::ControlCaptionHint},
    {&TDBRadioGroup::StaticClass, TRuleWrites::ControlCaptionHint},
    {&TRadioGroup::StaticClass, TRuleWrites::ControlCaptionHint},
    {&TTabSet::StaticClass, TRuleWrites::ControlHint},
    {&TNotebook::StaticClass, TRuleWrites::ControlHint},
    {&TTabbedNotebook::StaticClass, TRuleWrites::ControlHint},
    {&TEdit::StaticClass, TRuleWrites::ControlHint},
    {&TDrawGrid::StaticClass, TRuleWrites::ControlHint},
    {&TBevel::StaticClass, TRuleWrites::ControlHint},
    {&TScrollBox::StaticClass, TRuleWrites::ControlHint},
    {&THeader::StaticClass, TRuleWrites::ControlHint},
    {&TShape::StaticClass, TRuleWrites::ControlHint},
    {&TImage::StaticClass, TRuleWrites::ControlHint},
    {&TStringGrid::StaticClass, TRuleWrites::ControlHint},
    {&TOutline::StaticClass, TRuleWrites::ControlHint},
    {&TMaskEdit::StaticClass, TRuleWrites::ControlHint},
    {&TListBox::StaticClass, TRuleWrites::ControlHint},
    {&TMemo::StaticClass, TRuleWrites::ControlHint},
    {&TScrollBar::StaticClass, TRuleWrites::ControlHint},
    {&TDBGrid::StaticClass, TRuleWrites::ControlHint},
    {&TDBNavigator::StaticClass, TRuleWrites::ControlHint},
    {&TDBText::StaticClass, TRuleWrites::ControlHint},
    {&TDBEdit::StaticClass, TRuleWrites::ControlHint},
    {&TDBMemo::StaticClass, TRuleWrites::ControlHint},
    {&TDBListBox::StaticClass, TRuleWrites::ControlHint},
    {&TDBComboBox::StaticClass, TRuleWrites::ControlHint},
    {&TDBLookupList::StaticClass, TRuleWrites::ControlHint},
    {&TDBLookupCombo::StaticClass, TRuleWrites::ControlHint},
    {&TDBImage::StaticClass, TRuleWrites::ControlHint},
    {&TPaintBox::StaticClass, TRuleWrites::ControlHint},
    {&TFileListBox::StaticClass, TRuleWrites::ControlHint},
    {&TOleContainer::StaticClass, TRuleWrites::ControlHint},
    {&TSpinEdit::StaticClass, TRuleWrites::ControlHint},
    {&TDirectoryOutline::StaticClass, TRuleWrites::ControlHint},
    {&TSpinButton::StaticClass, TRuleWrites::ControlHint},
    {&TColorGrid::StaticClass, TRuleWrites::ControlHint},
    {&TGauge::StaticClass, TRuleWrites::ControlHint},
    {&TMediaPlayer::StaticClass, TRuleWrites::ControlHint},
    {&TFilterComboBox::StaticClass, TRuleWrites::ControlHint},
    {&TDriveComboBox::StaticClass, TRuleWrites::ControlHint},
    {&TDirectoryListBox::StaticClass, TRuleWrites::ControlHint},
    {&TBooleanField::StaticClass, TRuleWrites::BooleanLabelValues},
    {&TStringField::StaticClass, TRuleWrites::LabelMask},
    {&TBCDField::StaticClass, TRuleWrites::LabelMask},
    {&TBlobField::StaticClass, TRuleWrites::LabelMask},
    {&TBytesField::StaticClass, TRuleWrites::LabelMask},
    {&TVarBytesField::StaticClass, TRuleWrites::LabelMask},
    {&TMemoField::StaticClass, TRuleWrites::LabelMask},
    {&TGraphicField::StaticClass, TRuleWrites::LabelMask},
    {&TFloatField::StaticClass, TRuleWrites::NumericLabelFormatMask},
    {&TSmallintField::StaticClass, TRuleWrites::NumericLabelFormatMask},
    {&TIntegerField::StaticClass, TRuleWrites::NumericLabelFormatMask},
    {&TWordField::StaticClass, TRuleWrites::NumericLabelFormatMask},
    {&TCurrencyField::StaticClass, TRuleWrites::CurrencyLabelFormatEdit},
    {&TDateTimeField::StaticClass, TRuleWrites::DateTimeLabelFormatMask},
    {&TDateField::StaticClass, TRuleWrites::DateTimeLabelFormatMask},
    {&TTimeField::StaticClass, TRuleWrites::DateTimeLabelFormatMask},
};
// Adding or dropping a row stops the build until this number is changed as well. It counts rows
// only; whether a row's rule fits its class has to be checked by hand.
static_assert(std::size(kClassRules) == 68);

}  // namespace

// Writes the two texts to C by way of the rules table. bHandled is set when a row matches but is
// never cleared here, so the caller passes it in as false; if it is still false afterwards, no row
// covers the class, and TranslateComponent reports the component through OnNotSupported.
void TLANX::ApplyClassRules(TComponent* C, const std::string& sCaption, const std::string& sHint, bool& bHandled) {
    const TClass& cls = C->ClassType();
    for (const TClassRule& rule : kClassRules) {
        // Derived classes count too, so a TForm1 matches the TForm row. The loop does not stop at
        // a match: if a component's class and one of its ancestors both have rows, both rules run,
        // and where they set the same property the later row's value stays.
        if (!cls.InheritsFrom(rule.Class())) continue;
        bHandled = true;
        // The casts below are unchecked and rely on the table pairing each class with a suitable
        // rule. A new kind of rule needs an enumerator and a case here; without the case a
        // matching component would count as handled although nothing was written.
        switch (rule.Writes) {
            case TRuleWrites::FormCaption:
                static_cast<TForm*>(C)->SetCaption(sCaption);
                break;
            case TRuleWrites::DialogTitle:
                // The TSaveDialog row comes here too, so this cast needs TSaveDialog to be derived
                // from TOpenDialog.
                static_cast<TOpenDialog*>(C)->SetTitle(sCaption);
                break;
            case TRuleWrites::MenuCaptionHint: {
                auto* item = static_cast<TMenuItem*>(C);
                item->SetCaption(sCaption);
                item->SetHint(sHint);
                break;
            }
            case TRuleWrites::ControlCaptionHint: {
                auto* control = static_cast<TControl*>(C);
                control->SetCaption(sCaption);
                control->SetHint(sHint);
                break;
            }
            case TRuleWrites::ControlHint:
                static_cast<TControl*>(C)->SetHint(sHint);
                break;
            case TRuleWrites::BooleanLabelValues: {
                auto* field = static_cast<TBooleanField*>(C);
                field->SetDisplayLabel(sCaption);
                // The caption row separates the two values with "|", while DisplayValues expects
                // ";": the hint "yes|no" becomes "yes;no", the text for true first.
                field->SetDisplayValues(ShortText(FirstPart(sHint) + ";" + SecondPart(sHint)));
                break;
            }
            // Only the part after the first "|" is used; whatever the hint has before it is
            // written nowhere.
            case TRuleWrites::LabelMask: {
                auto* field = static_cast<TField*>(C);
                field->SetDisplayLabel(sCaption);
                field->SetEditMask(SecondPart(sHint));
                break;
            }
            // The hint carries two settings here, not a help text: the part before the first "|"
            // is how the value is shown, the part after it the mask for typing.
            case TRuleWrites::NumericLabelFormatMask: {
                auto* field = static_cast<TNumericField*>(C);
                field->SetDisplayLabel(sCaption);
                field->SetDisplayFormat(FirstPart(sHint));
                field->SetEditMask(SecondPart(sHint));
                break;
            }
            // Differs from the numeric rule in the target of the second part, which goes to
            // EditFormat instead of EditMask. The hint "#,##0.00|0.00" gives DisplayFormat
            // "#,##0.00" and EditFormat "0.00".
            case TRuleWrites::CurrencyLabelFormatEdit: {
                auto* field = static_cast<TNumericField*>(C);
                field->SetDisplayLabel(sCaption);
                field->SetDisplayFormat(FirstPart(sHint));
                field->SetEditFormat(SecondPart(sHint));
                break;
            }
            // The hint "dddddd|!99/99/00;1;_" gives DisplayFormat "dddddd" and EditMask
            // "!99/99/00;1;_"; the semicolons belong to the mask and are not split.
            case TRuleWrites::DateTimeLabelFormatMask: {
                auto* field = static_cast<TDateTimeField*>(C);
                field->SetDisplayLabel(sCaption);
                field->SetDisplayFormat(FirstPart(sHint));
                field->SetEditMask(SecondPart(sHint));
                break;
            }
        }
    }
}

// Translates C first and then what belongs to it, calling itself for each owned component or, in a
// dataset, for each field. The texts come from a chain of three lookups (type row, name row, then
// the caption row for both in the current language). They pass through OnTranslate and then go to
// ApplyClassRules. A component without a translation does not stop the walk: its children are
// still visited.
void TLANX::TranslateComponent(TComponent* C) {
    // Components of this component's own class (by name) are passed over
    // with everything they own.
    if (C->ClassName() == ClassName()) return;

    // found tells whether there are texts to write, and both the OnTranslate handler and debug
    // mode can change it; handled tells whether a class rule took them.
    bool found = false;
    bool handled = false;
    std::string typeName = ShortText(C->ClassName());
    std::string lookupName = ShortText(C->Name());
    std::string caption;
    std::string hint;
    // The type code is taken from the type row only once a caption row has
    // been found; a refused translation hands that code to OnNotTranslate.
    // When no caption row was found, OnNotTranslate receives 0, whichever
    // of the three lookups failed: a type row found on the way carries no
    // translation, and 0 is neither a code the debug texts use (-1) nor one
    // that could be taken for the code of a row that was used.
    int16_t typeCode = 0;

    // All forms share the type "TForm" and are named by their class without its first letter, not
    // by the instance's name: a TForm1 is looked up as "Form1", a plain TForm as "Form".
    if (C->Is<TForm>()) {
        typeName = "TForm";
        lookupName = ShortText(C->ClassName().substr(1));
    }
    auto* field = dynamic_cast<TField*>(C);
    // A field is looked up by its database column, such as "DateField", so its row does not depend
    // on what the field component is called.
    if (field) lookupName = ShortText(field->FieldName());
    auto* dataSet = dynamic_cast<TDataSet*>(C);
    // With dataset translation off, the dataset is skipped before any lookup: no event is raised
    // for it, and its fields are not reached from here.
    if (dataSet && !FDataSetTranslate) return;

    // Both searches must succeed before the IDs are read, because FieldByName reads the row on
    // which the table stands. For a TButton named STRINGbtn with TID 2 and NID 2, in language 1,
    // the caption key is (1, 2, 2).
    if (FTypeTable->FindKey({typeName}) && FNameTable->FindKey({lookupName})) {
        found = FCaptionTable->FindKey({FLanguageID, FTypeTable->FieldByName("TID")->AsInteger(),
                                        FNameTable->FieldByName("NID")->AsInteger()});
    }

    if (found) {
        caption = ShortText(FCaptionTable->FieldByName("CCaption")->AsString());
        hint = ShortText(FCaptionTable->FieldByName("CHint")->AsString());
        typeCode = clanx::Low16(FTypeTable->FieldByName("TType")->AsInteger());
        if (FOnTranslate) {
            // The handler gets caption, hint and found by reference. It may replace the texts, or
            // set found to false to refuse the translation; the component then takes the same path
            // below as one without a caption row.
            FOnTranslate(this, C, typeName, lookupName, typeCode, caption, hint, found);
            // The handler may have put in texts of any length, so both go through ShortText again.
            caption = ShortText(caption);
            hint = ShortText(hint);
        }
    }

    // found is tested anew, so debug mode also marks components whose translation the handler
    // refused. The hint has a "|" so that the field rules find a text for both parts. As found
    // becomes true, OnNotTranslate is not raised in debug mode.
    if (!found && FDebugMode) {
        caption = "*****";
        hint = "*****|Not translated";
        typeCode = -1;
        found = true;
    }

    if (found) {
        ApplyClassRules(C, caption, hint, handled);
        // No rule took the texts, so the program gets them and can write them itself, as the
        // demo's main form does for its panel VENDORpnl. In debug mode these are the asterisk
        // texts, with type code -1.
        if (!handled && FOnNotSupported) FOnNotSupported(this, C, typeName, lookupName, caption, hint, typeCode);
    } else if (FOnNotTranslate) {
        FOnNotTranslate(this, C, typeName, lookupName, typeCode);
    }

    // A dataset is followed through its fields instead of its owned components; doing both would
    // translate a field twice if the dataset also owned it.
    if (dataSet) {
        TranslateFields(dataSet);
        return;
    }
    // The count is taken before the loop, so event handlers must not free components of C during
    // the walk, or an index could run past the end.
    const int count = C->ComponentCount();
    for (int i = 0; i < count; ++i) TranslateComponent(C->Components(i));
}

// Sends each field through TranslateComponent, so fields get the same lookups, events and debug
// texts as other components. A dataset without fields does nothing here.
void TLANX::TranslateFields(TDataSet* DataSet) {
    const int count = DataSet->FieldCount();
    for (int i = 0; i < count; ++i) TranslateComponent(DataSet->Fields(i));
}

}  // namespace lanx
