/*
 * Implements the dataset layer: a dataset keeps one current row as a vector of column values,
 * fields read and convert single columns of it, and data sources relay its events to data links.
 * Writes run the other way: a field converts a value to storage form and hands it to its dataset,
 * which takes it only while editing, inserting or filling a key. The dataset is a state machine
 * that leaves the cursor work to its Internal methods, and moves such as First or MoveBy settle a
 * pending edit before they start. Fields, datasets, sources and links hold plain pointers to each
 * other, so whichever goes first must clear the pointers at the other end.
 */
#include "DB.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "FieldFormat.h"
#include "FormatText.h"
#include "Inherited.h"

namespace lanx {

namespace {

const char* const kNotEditing = "Datenmenge befindet sich nicht im Editier- oder Einfügemodus";
const char* const kReadOnlyDataSet = "Eine schreibgeschützte Datenmenge kann nicht geändert werden";
const char* const kDataSetOpen = "Operation bei geöffneter Datenmenge nicht möglich";
const char* const kDataSetClosed = "Operation bei geschlossener Datenmenge nicht möglich";
const char* const kDataSetEmpty = "Operation bei leerer Datenmenge nicht möglich";

// Field types that share storage and conversion rules. The conversions below switch on the family,
// so a new field type has to be placed in FamilyOf or it is handled as text.
enum class TFamily { Text, Integer, Float, Boolean, Date, Binary };

TFamily FamilyOf(TFieldType t) {
    switch (t) {
    case ftSmallint: case ftInteger: case ftWord: case ftAutoInc: return TFamily::Integer;
    case ftFloat: case ftCurrency: case ftBCD: return TFamily::Float;
    case ftBoolean: return TFamily::Boolean;
    case ftDate: case ftTime: case ftDateTime: return TFamily::Date;
    case ftBytes: case ftVarBytes: case ftBlob: case ftGraphic: return TFamily::Binary;
    // Memos land here as well: ftMemo is converted as text although its field class descends from
    // the blob field, so its AsString gives the contents.
    default: return TFamily::Text;
    }
}

// Both limits are inclusive. ftInteger and ftAutoInc take the default, the full 32-bit range.
void IntegerRange(TFieldType t, int64_t& lo, int64_t& hi) {
    switch (t) {
    case ftSmallint: lo = -32768; hi = 32767; break;
    case ftWord: lo = 0; hi = 65535; break;
    default: lo = std::numeric_limits<int32_t>::min(); hi = std::numeric_limits<int32_t>::max(); break;
    }
}

// ConvertToStorage accepts the same two words, so a boolean written out as text can be stored
// back.
std::string BoolText(bool b) { return b ? "True" : "False"; }

// The value as text, whatever its storage class.
std::string ValueText(const TDBValue& v) {
    switch (v.Kind) {
    case TDBValue::Integer: return IntToStr(v.Int);
    case TDBValue::Real: return dbformat::FloatText(v.Float, 15);
    case TDBValue::Text: case TDBValue::Blob: return v.Str;
    default: return "";
    }
}

// Text is tried as a number first and as an ISO date second, so a stored date can be read as a
// float. Null and blank text give 0.0, and text that is neither raises EConvertError.
double ValueFloat(const TDBValue& v) {
    switch (v.Kind) {
    case TDBValue::Integer: return static_cast<double>(v.Int);
    case TDBValue::Real: return v.Float;
    case TDBValue::Text: case TDBValue::Blob: {
        if (Trim(v.Str).empty()) return 0.0;
        double d;
        if (dbformat::ParseFloat(v.Str, d)) return d;
        if (dbformat::ParseIso(v.Str, d)) return d;
        throw EConvertError(Format("'%s' ist kein gültiger Gleitkommawert", {v.Str}));
    }
    default: return 0.0;
    }
}

int32_t ValueInt(const TDBValue& v) {
    switch (v.Kind) {
    case TDBValue::Integer: return static_cast<int32_t>(v.Int);
    case TDBValue::Real: {
        // Converting a non-finite or too large double to int32_t is undefined in C++, so these
        // values return 0 before the cast. Halves round away from zero: 2.5 gives 3 and -2.5 gives
        // -3.
        if (!std::isfinite(v.Float)) return 0;
        const double r = std::round(v.Float);
        if (r < -2147483648.0 || r > 2147483647.0) return 0;
        return static_cast<int32_t>(r);
    }
    case TDBValue::Text: case TDBValue::Blob:
        if (Trim(v.Str).empty()) return 0;
        return StrToInt(v.Str);
    default: return 0;
    }
}

// Dates are stored as ISO text (see the end of ConvertToStorage), and numeric storage is taken as
// a TDateTime directly. The name serves only the error message.
TDateTime ValueDate(const TDBValue& v, const std::string& name) {
    switch (v.Kind) {
    case TDBValue::Integer: return static_cast<double>(v.Int);
    case TDBValue::Real: return v.Float;
    case TDBValue::Text: case TDBValue::Blob: {
        if (v.Str.empty()) return 0.0;
        TDateTime d;
        if (dbformat::ParseIso(v.Str, d)) return d;
        throw EDatabaseError(Format("Ungültiger Datumswert '%s' in Feld '%s'", {v.Str, name}));
    }
    default: return 0.0;
    }
}

// Range check for whole numbers on their way into storage: 40000 is refused for ftSmallint, whose
// limit is 32767, but accepted for ftWord.
TDBValue CheckedInteger(TFieldType type, int64_t v, const std::string& name) {
    int64_t lo, hi;
    IntegerRange(type, lo, hi);
    if (v < lo || v > hi)
        throw EDatabaseError(Format("%s ist kein gültiger Wert für das Feld '%s'. Der erlaubte Bereich ist %s bis %s",
                                    {IntToStr(v), name, IntToStr(lo), IntToStr(hi)}));
    return TDBValue::OfInt(v);
}

}  // namespace

// Turns a caller's value into the form the row buffer holds: integers and booleans as Integer
// (booleans as 0 or 1), floats as Real, dates as ISO text, binary data as Blob. Null stays null
// for every type. The readers above rely on these forms, so a change here must be matched there.
TDBValue ConvertToStorage(TFieldType type, const TVarRec& value, const std::string& name) {
    if (value.VType == TVarRec::vtNull) return {};
    const bool isString = value.VType == TVarRec::vtString;
    // Blank text means "no value" for numbers, booleans and dates, but is data for text and binary
    // fields: two spaces become null in an ftInteger field and stay two spaces in a string field.
    if (isString && FamilyOf(type) != TFamily::Text && FamilyOf(type) != TFamily::Binary &&
        Trim(value.VString).empty())
        return {};
    switch (FamilyOf(type)) {
    case TFamily::Text:
        switch (value.VType) {
        case TVarRec::vtInteger: return TDBValue::OfText(IntToStr(value.VInteger));
        case TVarRec::vtFloat: return TDBValue::OfText(dbformat::FloatText(value.VFloat, 15));
        case TVarRec::vtBoolean: return TDBValue::OfText(BoolText(value.VBoolean));
        default: return TDBValue::OfText(value.VString);
        }
    case TFamily::Binary:
        if (!isString)
            throw EDatabaseError(Format("Feld '%s' nimmt nur Binärdaten oder Text an", {name}));
        return TDBValue::OfBlob(value.VString);
    case TFamily::Integer:
        switch (value.VType) {
        case TVarRec::vtInteger: return CheckedInteger(type, value.VInteger, name);
        case TVarRec::vtBoolean: return TDBValue::OfInt(value.VBoolean ? 1 : 0);
        case TVarRec::vtFloat: {
            const double r = std::round(value.VFloat);
            // The test comes before the cast because an int64_t holds only up to about 9.22e18.
            // NaN and infinity pass through std::round unchanged and are caught here too. The
            // field's own narrower range is checked afterwards, so 2.5 is stored as 3 while
            // 70000.0 fails for ftWord.
            if (!std::isfinite(r) || r < -9.2e18 || r > 9.2e18)
                throw EDatabaseError(Format("%s ist kein gültiger Wert für das Feld '%s'",
                                            {dbformat::FloatText(value.VFloat, 15), name}));
            return CheckedInteger(type, static_cast<int64_t>(r), name);
        }
        default: return CheckedInteger(type, StrToInt(value.VString), name);
        }
    case TFamily::Float:
        switch (value.VType) {
        case TVarRec::vtInteger: return TDBValue::OfFloat(static_cast<double>(value.VInteger));
        case TVarRec::vtBoolean: return TDBValue::OfFloat(value.VBoolean ? 1.0 : 0.0);
        case TVarRec::vtFloat:
            if (std::isnan(value.VFloat))
                throw EDatabaseError(Format("Ungültiger Wert für das Feld '%s'", {name}));
            return TDBValue::OfFloat(value.VFloat);
        default: {
            double d;
            if (!dbformat::ParseFloat(value.VString, d))
                throw EConvertError(Format("'%s' ist kein gültiger Gleitkommawert", {value.VString}));
            return TDBValue::OfFloat(d);
        }
        }
    case TFamily::Boolean:
        switch (value.VType) {
        // Stored booleans are normalised to 0 or 1, so an integer 2 is stored as 1.
        case TVarRec::vtInteger: return TDBValue::OfInt(value.VInteger != 0 ? 1 : 0);
        case TVarRec::vtFloat: return TDBValue::OfInt(value.VFloat != 0.0 ? 1 : 0);
        case TVarRec::vtBoolean: return TDBValue::OfInt(value.VBoolean ? 1 : 0);
        default: {
            const std::string t = Trim(value.VString);
            if (SameText(t, "True") || t == "1") return TDBValue::OfInt(1);
            if (SameText(t, "False") || t == "0") return TDBValue::OfInt(0);
            throw EConvertError(Format("'%s' ist kein gültiger boolescher Wert für das Feld '%s'", {t, name}));
        }
        }
    case TFamily::Date: {
        TDateTime d = 0;
        switch (value.VType) {
        case TVarRec::vtInteger: d = static_cast<double>(value.VInteger); break;
        case TVarRec::vtFloat: d = value.VFloat; break;
        case TVarRec::vtBoolean:
            throw EDatabaseError(Format("Ungültiger Wert für das Feld '%s'", {name}));
        default:
            // The field type goes along because dates, times and date-times are parsed by
            // different rules, and each has its own message.
            if (!dbformat::ParseDateTime(type, value.VString, d))
                throw EConvertError(Format(type == ftTime ? "'%s' ist keine gültige Zeit"
                                           : type == ftDate ? "'%s' ist kein gültiges Datum"
                                                            : "'%s' ist kein gültiges Datum und Zeit",
                                           {value.VString}));
        }
        // Whatever the input was, a date column ends up as ISO text, which ValueDate reads back
        // with ParseIso.
        return TDBValue::OfText(dbformat::IsoText(type, d));
    }
    }
    return {};
}

// ---------------------------------------------------------------------------
// TField

LANX_REGISTER(TField, TComponent, b) {
    b.Property("DataSet", &TField::DataSet, &TField::SetDataSet);
    b.Property("FieldName", &TField::FieldName, &TField::SetFieldName);
    b.Property("DisplayLabel", &TField::DisplayLabel, &TField::SetDisplayLabel);
    b.Property("DisplayWidth", &TField::DisplayWidth, &TField::SetDisplayWidth);
    b.Property("EditMask", &TField::EditMask, &TField::SetEditMask);
    b.Property("ReadOnly", &TField::ReadOnly, &TField::SetReadOnly);
    b.Property("Required", &TField::Required, &TField::SetRequired);
    b.Property("Visible", &TField::Visible, &TField::SetVisible);
}

TField::TField(TComponent* owner) : TComponent(owner) {}
TField::TField(TComponent* owner, TFieldType type, int size) : TComponent(owner), FDataType(type), FSize(size) {}

TField::~TField() {
    // Without this the dataset would keep a dangling pointer in its field list. When the dataset
    // itself is closing or being destroyed it has already cleared FDataSet, so no call back into
    // it happens.
    if (FDataSet) FDataSet->DetachField(this);
}

// Both the old and the new dataset must be closed, since fields are matched to columns only while
// a dataset opens. AttachField and DetachField set FDataSet, so it is not assigned here.
void TField::SetDataSet(TDataSet* ds) {
    if (ds == FDataSet) return;
    if ((FDataSet && FDataSet->Active()) || (ds && ds->Active())) throw EDatabaseError(kDataSetOpen);
    if (FDataSet) FDataSet->DetachField(this);
    if (ds) ds->AttachField(this);
}

void TField::SetFieldName(const std::string& name) {
    // The column number was found by the old name at opening, so a rename is refused until the
    // dataset is closed.
    if (FDataSet && FDataSet->Active()) throw EDatabaseError(kDataSetOpen);
    FFieldName = name;
}

// The position in the dataset's field list, found by a linear search. It can differ from FFieldNo,
// the column number, when the fields were set up in another order than the columns.
int TField::Index() const {
    if (!FDataSet) return -1;
    const auto& list = FDataSet->FFields;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// Points straight into the dataset's row or key buffer, so the pointer must not be kept across a
// move, an edit or a close. It is nullptr without a dataset, without a bound column, or when the
// dataset has no readable row.
const TDBValue* TField::CurrentValue() const {
    if (!FDataSet || FFieldNo < 0) return nullptr;
    return FDataSet->FieldValue(FFieldNo);
}

// Returns a copy, which stays valid when the row changes. A missing row gives a null value, so
// callers cannot tell it from a stored null.
TDBValue TField::Value() const {
    const TDBValue* v = CurrentValue();
    return v ? *v : TDBValue{};
}

// Only the missing dataset is checked here. State and read-only checks are made in
// TDataSet::SetFieldValue, which also announces the change.
void TField::SetValue(const TDBValue& v) {
    if (!FDataSet) throw EDatabaseError(Format("Feld '%s' hat keine Datenmenge", {FFieldName}));
    FDataSet->SetFieldValue(this, v);
}

bool TField::IsNull() const {
    const TDBValue* v = CurrentValue();
    return !v || v->IsNull();
}

// Null is written like any other value, so clearing needs an editable state and is refused for a
// read-only field.
void TField::Clear() { SetValue(TDBValue{}); }

TDBValue TField::Convert(const TVarRec& v) const { return ConvertToStorage(FDataType, v, FFieldName); }

void TField::AssignValue(const TVarRec& v) { SetValue(Convert(v)); }

std::string TField::AsString() const {
    const TDBValue* current = CurrentValue();
    if (!current || current->IsNull()) return "";
    const TDBValue& v = *current;
    switch (FamilyOf(FDataType)) {
    case TFamily::Boolean: return BoolText(ValueInt(v) != 0);
    case TFamily::Date: return dbformat::DateTimeText(FDataType, ValueDate(v, FFieldName), "");
    // Text held in a float column is returned as it stands, so no digits are lost by parsing and
    // formatting it again.
    case TFamily::Float: return v.Kind == TDBValue::Text ? v.Str : dbformat::FloatText(ValueFloat(v), 15);
    default: return ValueText(v);
    }
}

// Appends stored text without building a temporary string. The shortcut bypasses AsString, so it
// is right only as long as AsString returns the stored text of text fields unchanged.
void TField::AppendAsString(std::string& out) const {
    const TDBValue* v = CurrentValue();
    if (v && v->Kind == TDBValue::Text && FamilyOf(FDataType) == TFamily::Text) out += v->Str;
    else out += AsString();
}

void TField::SetAsString(const std::string& v) { AssignValue(TVarRec(v)); }

int32_t TField::AsInteger() const {
    // An empty value stands in for a missing row, so that case runs through the same conversions
    // and comes out as 0.
    static const TDBValue kNone;
    const TDBValue* current = CurrentValue();
    const TDBValue& v = current ? *current : kNone;
    switch (FamilyOf(FDataType)) {
    // The cast drops the time of day: 45000.75 gives 45000, where ValueInt would round to 45001.
    case TFamily::Date: return static_cast<int32_t>(ValueDate(v, FFieldName));
    default: return ValueInt(v);
    }
}

void TField::SetAsInteger(int32_t v) { AssignValue(TVarRec(v)); }

double TField::AsFloat() const {
    const TDBValue v = Value();
    if (FamilyOf(FDataType) == TFamily::Date) return ValueDate(v, FFieldName);
    return ValueFloat(v);
}

void TField::SetAsFloat(double v) { AssignValue(TVarRec(v)); }

// Compares the float value with zero, so 0.4 is true although AsInteger would round it to 0. Null
// is false.
bool TField::AsBoolean() const {
    const TDBValue v = Value();
    if (v.IsNull()) return false;
    return ValueFloat(v) != 0.0;
}

void TField::SetAsBoolean(bool v) { AssignValue(TVarRec(v)); }

// Text fields are parsed as date and time and raise EConvertError when that fails. Other non-date
// fields have their number taken as the TDateTime, and null gives 0.0.
TDateTime TField::AsDateTime() const {
    const TDBValue v = Value();
    if (v.IsNull()) return 0.0;
    switch (FamilyOf(FDataType)) {
    case TFamily::Text: {
        TDateTime d;
        if (!dbformat::ParseDateTime(ftDateTime, v.Str, d))
            throw EConvertError(Format("'%s' ist kein gültiges Datum und Zeit", {v.Str}));
        return d;
    }
    case TFamily::Date: return ValueDate(v, FFieldName);
    default: return ValueFloat(v);
    }
}

void TField::SetAsDateTime(TDateTime v) {
    // A text field would otherwise store the plain number of the TDateTime. Writing it as date
    // text matches AsDateTime, which parses such text.
    if (FamilyOf(FDataType) == TFamily::Text) {
        SetAsString(dbformat::DateTimeText(ftDateTime, v, ""));
        return;
    }
    AssignValue(TVarRec(v));
}

// The base text is the same for display and editing. Numeric and date fields override this to
// apply their formats.
std::string TField::GetText(bool /*display*/) const { return AsString(); }

namespace {

// Display and edit text go to window labels and grid cells, which take C
// strings: NUL bytes (of a stored text, of display values) are left out.
std::string ShownText(const std::string& text) {
    if (text.find('\0') == std::string::npos) return text;
    std::string shown;
    formattext::Append(shown, text);
    return shown;
}

}  // namespace

// The null test comes before GetText because the overrides would format a null as a value, such as
// 0 or "(BLOB)". Null therefore shows as empty text.
std::string TField::DisplayText() const { return IsNull() ? std::string() : ShownText(GetText(true)); }
std::string TField::Text() const { return IsNull() ? std::string() : ShownText(GetText(false)); }

// Common end of the setters that affect how a field looks. Nothing is sent while the dataset is
// closed, as data links pass on such events only when active.
void TField::PropertyChanged() {
    if (FDataSet && FDataSet->Active()) FDataSet->DataEvent(deLayoutChange);
}

void TField::SetDisplayLabel(const std::string& label) {
    // A label equal to the field name is kept as empty, that is, as no label of its own. The
    // comparison is case-sensitive, so "NAME" for a field "Name" is kept.
    FDisplayLabel = label == FFieldName ? std::string() : label;
    PropertyChanged();
}

void TField::SetEditMask(const std::string& mask) {
    FEditMask = mask;
    PropertyChanged();
}

void TField::SetVisible(bool v) {
    if (v == FVisible) return;
    FVisible = v;
    PropertyChanged();
}

void TField::SetDisplayWidth(int w) {
    FDisplayWidth = w;
    PropertyChanged();
}

// ---------------------------------------------------------------------------
// Field classes

LANX_REGISTER(TStringField, TField, b) { b.Property("Size", inherited::Get<TStringField>(&TField::Size), inherited::Set<TStringField>(&TField::SetSize)); }

// Decides by the first letter, so "True", "yes" and "Ja" are all true. Of the digits only the
// exact text "1" counts: "10" is false, as are null and blank text.
bool TStringField::AsBoolean() const {
    const std::string s = Trim(AsString());
    return !s.empty() && (s[0] == 'T' || s[0] == 't' || s[0] == 'Y' || s[0] == 'y' || s[0] == 'J' ||
                          s[0] == 'j' || s == "1");
}

LANX_REGISTER(TNumericField, TField, b) {
    b.Property("DisplayFormat", &TNumericField::DisplayFormat, &TNumericField::SetDisplayFormat);
    b.Property("EditFormat", &TNumericField::EditFormat, &TNumericField::SetEditFormat);
}

void TNumericField::SetDisplayFormat(const std::string& f) {
    FDisplayFormat = f;
    PropertyChanged();
}

void TNumericField::SetEditFormat(const std::string& f) {
    FEditFormat = f;
    PropertyChanged();
}

LANX_REGISTER(TIntegerField, TNumericField, b) {}

// Fills the field's limits from its type by the same rule that ConvertToStorage applies.
TIntegerField::TIntegerField(TComponent* owner, TFieldType type) : TNumericField(owner, type, 0) {
    IntegerRange(type, FMin, FMax);
}

std::string TIntegerField::GetText(bool display) const {
    // Edit text falls back to the display format when no edit format is set. Display text never
    // uses the edit format.
    const std::string& fmt = display || EditFormat().empty() ? DisplayFormat() : EditFormat();
    const TDBValue v = Value();
    // An integer value is printed at its full 64-bit width. Other storage kinds are first
    // converted through ValueInt.
    if (fmt.empty()) return v.Kind == TDBValue::Integer ? IntToStr(v.Int) : IntToStr(ValueInt(v));
    return dbformat::FormatNumber(fmt, ValueFloat(v));
}

LANX_REGISTER(TSmallintField, TIntegerField, b) {}
LANX_REGISTER(TWordField, TIntegerField, b) {}
LANX_REGISTER(TAutoIncField, TIntegerField, b) {}

LANX_REGISTER(TFloatField, TNumericField, b) {
    b.Property("Currency", &TFloatField::Currency, &TFloatField::SetCurrency);
    b.Property("Precision", &TFloatField::Precision, &TFloatField::SetPrecision);
}

TFloatField::TFloatField(TComponent* owner, TFieldType type) : TNumericField(owner, type, 0) {}

void TFloatField::SetCurrency(bool v) {
    FCurrency = v;
    PropertyChanged();
}

void TFloatField::SetPrecision(int v) {
    // Clamped to 2 .. 15 instead of refused: 1 becomes 2 and 20 becomes 15.
    FPrecision = v < 2 ? 2 : v > 15 ? 15 : v;
    PropertyChanged();
}

// An explicit format wins over the currency setting, and the plain number is used only when
// neither applies. The display flag reaches CurrencyText, so edit text can differ from display
// text there.
std::string TFloatField::GetText(bool display) const {
    const std::string& fmt = display || EditFormat().empty() ? DisplayFormat() : EditFormat();
    const double v = AsFloat();
    if (!fmt.empty()) return dbformat::FormatNumber(fmt, v);
    if (FCurrency) return dbformat::CurrencyText(v, display, FPrecision);
    return dbformat::FloatText(v, FPrecision);
}

LANX_REGISTER(TCurrencyField, TFloatField, b) {}
TCurrencyField::TCurrencyField(TComponent* owner) : TFloatField(owner, ftCurrency) { SetCurrency(true); }
LANX_REGISTER(TBCDField, TFloatField, b) {}

LANX_REGISTER(TBooleanField, TField, b) {
    b.Property("DisplayValues", &TBooleanField::DisplayValues, &TBooleanField::SetDisplayValues);
}

void TBooleanField::SetDisplayValues(const std::string& v) {
    FDisplayValues = v;
    PropertyChanged();
}

// The display values hold both words separated by a semicolon: "Ja;Nein" gives "Ja" here and
// "Nein" in FalseText. Without a semicolon the whole text is the true word and the false word is
// empty.
std::string TBooleanField::TrueText() const {
    if (FDisplayValues.empty()) return "True";
    return FDisplayValues.substr(0, FDisplayValues.find(';'));
}

std::string TBooleanField::FalseText() const {
    if (FDisplayValues.empty()) return "False";
    const size_t p = FDisplayValues.find(';');
    return p == std::string::npos ? std::string() : FDisplayValues.substr(p + 1);
}

// Gives the configured words, not "True" and "False", so this text follows DisplayValues.
std::string TBooleanField::AsString() const {
    if (IsNull()) return "";
    return AsBoolean() ? TrueText() : FalseText();
}

// The field's own words are tried first, without regard to case, so with "Ja;Nein" the text "nein"
// stores false. Empty input skips both comparisons because the false word may itself be empty. It
// goes to the base, where blank text becomes null.
void TBooleanField::SetAsString(const std::string& v) {
    const std::string t = TrueText(), f = FalseText();
    if (!v.empty() && SameText(v, t)) SetAsBoolean(true);
    else if (!v.empty() && SameText(v, f)) SetAsBoolean(false);
    else TField::SetAsString(v);
}

LANX_REGISTER(TDateTimeField, TField, b) {
    b.Property("DisplayFormat", &TDateTimeField::DisplayFormat, &TDateTimeField::SetDisplayFormat);
}

void TDateTimeField::SetDisplayFormat(const std::string& f) {
    FDisplayFormat = f;
    PropertyChanged();
}

std::string TDateTimeField::GetText(bool display) const {
    // Edit text passes an empty format, so DisplayFormat affects display only.
    return dbformat::DateTimeText(DataType(), AsDateTime(), display ? FDisplayFormat : std::string());
}

LANX_REGISTER(TDateField, TDateTimeField, b) {}
LANX_REGISTER(TTimeField, TDateTimeField, b) {}

LANX_REGISTER(TBlobField, TField, b) {}

// Shows a placeholder for the kind of data instead of the contents, for editing as well as
// display. Null does not get this far, since DisplayText and Text return early.
std::string TBlobField::GetText(bool /*display*/) const {
    const char* name = DataType() == ftMemo ? "MEMO" : DataType() == ftGraphic ? "GRAPHIC" : "BLOB";
    return std::string("(") + name + ")";
}

LANX_REGISTER(TMemoField, TBlobField, b) {}
LANX_REGISTER(TGraphicField, TBlobField, b) {}
LANX_REGISTER(TBytesField, TField, b) { b.Property("Size", inherited::Get<TBytesField>(&TField::Size), inherited::Set<TBytesField>(&TField::SetSize)); }
LANX_REGISTER(TVarBytesField, TField, b) { b.Property("Size", inherited::Get<TVarBytesField>(&TField::Size), inherited::Set<TVarBytesField>(&TField::SetSize)); }

// Maps a column type to the field class that BindFields creates for it. BindFields casts the new
// object to TField, so each class returned here must descend from TField.
const TClass& FieldClassOf(TFieldType type) {
    switch (type) {
    case ftSmallint: return TSmallintField::StaticClass();
    case ftInteger: return TIntegerField::StaticClass();
    case ftWord: return TWordField::StaticClass();
    case ftAutoInc: return TAutoIncField::StaticClass();
    case ftBoolean: return TBooleanField::StaticClass();
    case ftFloat: return TFloatField::StaticClass();
    case ftCurrency: return TCurrencyField::StaticClass();
    case ftBCD: return TBCDField::StaticClass();
    case ftDate: return TDateField::StaticClass();
    case ftTime: return TTimeField::StaticClass();
    case ftDateTime: return TDateTimeField::StaticClass();
    case ftBytes: return TBytesField::StaticClass();
    case ftVarBytes: return TVarBytesField::StaticClass();
    case ftBlob: return TBlobField::StaticClass();
    case ftMemo: return TMemoField::StaticClass();
    case ftGraphic: return TGraphicField::StaticClass();
    default: return TStringField::StaticClass();
    }
}

// ---------------------------------------------------------------------------
// TDataSet

LANX_REGISTER(TDataSet, TComponent, b) {}

TDataSet::TDataSet(TComponent* owner) : TComponent(owner) {}

TDataSet::~TDataSet() {
    // Descendants close the cursor in their destructors; what is left here is
    // to let go of the fields and data sources that belong to others.
    for (TField* f : FFields) {
        // The fields are not freed here. Clearing the pointer keeps a field destroyed later, such
        // as a default field owned by this dataset, from calling DetachField on a dataset whose
        // destructor has already run.
        f->FDataSet = nullptr;
        f->FFieldNo = -1;
    }
    FFields.clear();
    // The list is copied and emptied before the sources are told, as their handlers may change it.
    // Each source has lost its dataset by the time it is told, so it reports the inactive state.
    const auto sources = FDataSources;
    FDataSources.clear();
    for (TDataSource* s : sources) {
        s->FDataSet = nullptr;
        s->DataEvent(deUpdateState, 0, false);
    }
}

void TDataSet::CheckActive() const {
    if (!Active()) throw EDatabaseError(kDataSetClosed);
}

void TDataSet::CheckInactive() const {
    if (Active()) throw EDatabaseError(kDataSetOpen);
}

void TDataSet::SetActive(bool active) {
    // While the form is being read, fields and other properties may still be missing, so the wish
    // to open is only remembered and Loaded carries it out.
    if (ComponentState().Contains(csLoading)) {
        FStreamedActive = active;
        return;
    }
    if (active == Active()) return;
    if (active) DoOpen();
    else DoClose();
}

void TDataSet::Loaded() {
    // The base must run first: it clears csLoading, and while that flag is set SetActive would
    // only store the wish again.
    TComponent::Loaded();
    if (FStreamedActive) {
        FStreamedActive = false;
        SetActive(true);
    }
}

// The order matters: InternalOpen has to provide the columns before fields are bound and buffers
// sized, and the buffers must exist before the first row is fetched. An empty result leaves both
// FBof and FEof true. The state changes last, so listeners meet a fully prepared dataset.
void TDataSet::DoOpen() {
    try {
        InternalOpen();
        BindFields();
        FRow.assign(FColumns.size(), TDBValue{});
        FModifiedCols.assign(FColumns.size(), false);
        FHasRow = false;
        const bool found = InternalFirst();
        FBof = true;
        FEof = !found;
    } catch (...) {
        // A failed opening is undone by the normal close, so InternalClose must cope with a cursor
        // that was opened only partly or not at all.
        DoClose();
        throw;
    }
    SetState(dsBrowse);
    DataEvent(deDataSetChange);
}

// Closes without posting, so pending edits are lost. Default fields are destroyed and fields set
// up by others are only unbound. SetState comes last and does nothing if the dataset was already
// inactive, as after a failed opening.
void TDataSet::DoClose() {
    FKeyBuffer = nullptr;
    FKeyAssigned = nullptr;
    InternalClose();
    if (FDefaultFields) {
        const auto fields = FFields;
        // The list is emptied and each field's pointer cleared before the delete, so that the
        // field's destructor does not call back into DetachField while the dataset is closing.
        FFields.clear();
        for (TField* f : fields) {
            f->FDataSet = nullptr;
            delete f;
        }
        FDefaultFields = false;
    } else {
        for (TField* f : FFields) f->FFieldNo = -1;
    }
    FHasRow = false;
    FRow.clear();
    FModifiedCols.clear();
    FSavedRow.clear();
    FModified = false;
    FBof = FEof = true;
    SetState(dsInactive);
}

// Without fields of its own the dataset creates one for each column, owned by the dataset and
// marked as default so that DoClose frees them. If any field exists, none is created and the
// existing ones are matched to columns by name.
void TDataSet::BindFields() {
    if (FFields.empty()) {
        for (size_t i = 0; i < FColumns.size(); ++i) {
            const TColumnDef& c = FColumns[i];
            auto* f = static_cast<TField*>(FieldClassOf(c.DataType).Create(this));
            f->FFieldName = c.Name;
            f->FDataType = c.DataType;
            // Without a positive column size the field keeps the size its class gave it.
            if (c.Size > 0) f->FSize = c.Size;
            f->FRequired = c.Required;
            f->FFieldNo = static_cast<int>(i);
            f->FDataSet = this;
            FFields.push_back(f);
        }
        FDefaultFields = true;
        return;
    }
    for (TField* f : FFields) {
        f->FFieldNo = -1;
        for (size_t i = 0; i < FColumns.size(); ++i)
            if (SameText(FColumns[i].Name, f->FFieldName)) {
                f->FFieldNo = static_cast<int>(i);
                break;
            }
        // A field without a column makes the opening fail: the exception reaches DoOpen, which
        // closes again.
        if (f->FFieldNo < 0) throw EDatabaseError(Format("Feld '%s' nicht gefunden", {f->FFieldName}));
    }
}

void TDataSet::AttachField(TField* f) {
    FFields.push_back(f);
    f->FDataSet = this;
    // The column number stays unset until BindFields runs at the next opening.
    f->FFieldNo = -1;
}

void TDataSet::DetachField(TField* f) {
    FFields.erase(std::remove(FFields.begin(), FFields.end(), f), FFields.end());
    f->FDataSet = nullptr;
    f->FFieldNo = -1;
    // A field can be destroyed while the dataset is open, and links must then rebuild their
    // columns.
    if (Active()) DataEvent(deLayoutChange);
}

TField* TDataSet::Fields(int index) const {
    if (index < 0 || index >= FieldCount()) throw EListError();
    return FFields[static_cast<size_t>(index)];
}

// With equal names the first field in the list wins. An unknown name gives nullptr here and an
// exception in FieldByName.
TField* TDataSet::FindField(const std::string& name) const {
    for (TField* f : FFields)
        if (SameText(f->FFieldName, name)) return f;
    return nullptr;
}

TField* TDataSet::FieldByName(const std::string& name) const {
    TField* f = FindField(name);
    if (!f) throw EDatabaseError(Format("Feld '%s' nicht gefunden", {name}));
    return f;
}

// Picks the buffer by state: the key buffer while a key is filled, otherwise the row. While
// editing or inserting the row is readable even without FHasRow, because a new row in an empty
// dataset has not been fetched. A negative number becomes a huge index in the cast and fails the
// size checks.
const TDBValue* TDataSet::FieldValue(int fieldNo) const {
    const auto i = static_cast<size_t>(fieldNo);
    switch (FState) {
    case dsSetKey: return FKeyBuffer && i < FKeyBuffer->size() ? &(*FKeyBuffer)[i] : nullptr;
    case dsEdit: case dsInsert: return i < FRow.size() ? &FRow[i] : nullptr;
    case dsBrowse: return FHasRow && i < FRow.size() ? &FRow[i] : nullptr;
    default: return nullptr;
    }
}

void TDataSet::SetFieldValue(TField* f, const TDBValue& v) {
    const int no = f->FFieldNo;
    if (!Active() || no < 0) throw EDatabaseError(kDataSetClosed);
    const auto i = static_cast<size_t>(no);
    // Key values go to the caller's buffer and are marked as assigned. They raise no event and
    // ignore read-only settings, since no record is changed.
    if (FState == dsSetKey) {
        (*FKeyBuffer)[i] = v;
        (*FKeyAssigned)[i] = true;
        return;
    }
    if (FState != dsEdit && FState != dsInsert) throw EDatabaseError(kNotEditing);
    // A field's own ReadOnly blocks both editing and inserting. A read-only column blocks only
    // editing, so a new row may still be given a value for it.
    if (f->FReadOnly || (FState == dsEdit && FColumns[i].ReadOnly))
        throw EDatabaseError(Format("Feld '%s' kann nicht geändert werden", {f->FFieldName}));
    FRow[i] = v;
    FModifiedCols[i] = true;
    FModified = true;
    // The field travels as an integer in the event. TDataSource and TDataLink cast it back to
    // TField for deFieldChange only.
    DataEvent(deFieldChange, reinterpret_cast<intptr_t>(f));
}

// Takes over a fetched row as the current one. It raises no event: the operation that asked for
// the row does that once it has finished.
void TDataSet::SetRow(int64_t row, std::vector<TDBValue> values) {
    FRowId = row;
    FRow = std::move(values);
    FHasRow = true;
}

void TDataSet::SwapRow(int64_t row, std::vector<TDBValue>& values) {
    FRowId = row;
    // Swapping hands the previous row's vector back to the caller, which can reuse its memory for
    // the next fetch.
    FRow.swap(values);
    FHasRow = true;
}

// Fills in defaults for a new row from InitNewRecord. The column is marked as modified but
// FModified is not set, so a row holding nothing but defaults is cancelled, not posted, when the
// user moves on. A column outside the row is ignored.
void TDataSet::SetNewRowValue(int column, const TDBValue& v) {
    const auto i = static_cast<size_t>(column);
    if (i >= FRow.size()) return;
    FRow[i] = v;
    FModifiedCols[i] = true;
}

void TDataSet::ClearRow() {
    FHasRow = false;
    // The values are nulled but the vector keeps its size, so column numbers remain valid indexes.
    for (auto& v : FRow) v = TDBValue{};
}

void TDataSet::SetState(TDataSetState state) {
    if (state == FState) return;
    FState = state;
    // Each real state change starts with an unmodified row. Setting the current state again
    // returns above, without this reset and without an event.
    FModified = false;
    DataEvent(deUpdateState);
}

// For moves that land on a known row: neither end is claimed until a later move runs into it.
void TDataSet::Repositioned() {
    FBof = FEof = false;
    DataEvent(deDataSetChange);
}

// Both vectors belong to the caller, need an entry for each column, and must live until EndSetKey.
// A pending edit is settled before the state changes.
void TDataSet::BeginSetKey(std::vector<TDBValue>* buffer, std::vector<bool>* assigned) {
    CheckActive();
    CheckBrowseMode();
    FKeyBuffer = buffer;
    FKeyAssigned = assigned;
    SetState(dsSetKey);
}

void TDataSet::EndSetKey() {
    if (FState != dsSetKey) return;
    FKeyBuffer = nullptr;
    FKeyAssigned = nullptr;
    SetState(dsBrowse);
}

// Leaves any editing state before a move: a modified row is posted, an untouched one cancelled, so
// an insert nobody typed into disappears. If Post raises, the exception also stops the move that
// was asked for.
void TDataSet::CheckBrowseMode() {
    CheckActive();
    switch (FState) {
    case dsEdit: case dsInsert:
        if (FModified) Post();
        else Cancel();
        break;
    case dsSetKey: EndSetKey(); break;
    default: break;
    }
}

void TDataSet::First() {
    CheckBrowseMode();
    const bool found = InternalFirst();
    if (!found) ClearRow();
    FBof = true;
    FEof = !found;
    DataEvent(deDataSetChange);
}

void TDataSet::Last() {
    CheckBrowseMode();
    const bool found = InternalLast();
    if (!found) ClearRow();
    FEof = true;
    FBof = !found;
    DataEvent(deDataSetChange);
}

// Steps row by row and returns the distance actually moved. With two rows after the current one,
// MoveBy(5) steps twice, fails on the third attempt, sets FEof and returns 2. Negative distances
// work the same way towards FBof.
int TDataSet::MoveBy(int distance) {
    CheckBrowseMode();
    int moved = 0;
    while (distance > 0 && !FEof) {
        if (FHasRow && InternalNext()) {
            ++moved;
            --distance;
            FBof = false;
        } else {
            FEof = true;
        }
    }
    while (distance < 0 && !FBof) {
        if (FHasRow && InternalPrior()) {
            --moved;
            ++distance;
            FEof = false;
        } else {
            FBof = true;
        }
    }
    // Running into an end without moving sends no event, although FEof or FBof has changed.
    if (moved != 0) DataEvent(deDataSetScroll, moved);
    return moved;
}

void TDataSet::Next() { MoveBy(1); }
void TDataSet::Prior() { MoveBy(-1); }

int TDataSet::RecordCount() {
    CheckActive();
    return InternalRecordCount();
}

// A row being inserted counts as content, so an empty dataset is not empty during an insert.
bool TDataSet::IsEmpty() const { return !Active() || (!FHasRow && FState != dsInsert); }

void TDataSet::Edit() {
    CheckActive();
    if (FState == dsEdit || FState == dsInsert) return;
    if (FState == dsSetKey) EndSetKey();
    // With no row to edit, editing turns into inserting.
    if (!FHasRow) {
        Insert();
        return;
    }
    if (!CanModify()) throw EDatabaseError(kReadOnlyDataSet);
    // The row is read again so that editing starts from its present contents. False means that the
    // row no longer exists.
    if (!InternalRefresh()) throw EDBEngineError("Datensatz/Schlüssel gelöscht");
    // Cancel returns to this snapshot, which is taken after the refresh so that it holds the
    // freshly read values.
    FSavedHasRow = FHasRow;
    FSavedRowId = FRowId;
    FSavedRow = FRow;
    FModifiedCols.assign(FColumns.size(), false);
    SetState(dsEdit);
    DataEvent(deRecordChange);
}

void TDataSet::StartNewRow(bool /*append*/) {
    CheckBrowseMode();
    if (!CanModify()) throw EDatabaseError(kReadOnlyDataSet);
    FSavedHasRow = FHasRow;
    FSavedRowId = FRowId;
    FSavedRow = FRow;
    FRow.assign(FColumns.size(), TDBValue{});
    FModifiedCols.assign(FColumns.size(), false);
    // Runs before the state changes, so defaults must be set through SetNewRowValue: SetFieldValue
    // would still raise the "not editing" error here.
    InitNewRecord();
    SetState(dsInsert);
    DataEvent(deDataSetChange);
}

void TDataSet::Insert() { StartNewRow(false); }
void TDataSet::Append() { StartNewRow(true); }

void TDataSet::Post() {
    CheckActive();
    if (FState == dsSetKey) {
        EndSetKey();
        return;
    }
    if (FState != dsEdit && FState != dsInsert) return;
    // If this raises, the state and the typed values stay as they are, so the user can correct the
    // row or cancel. The modified marks are reset only after it succeeds, as it may need them.
    InternalPost(FState == dsInsert);
    FModifiedCols.assign(FColumns.size(), false);
    FBof = FEof = false;
    SetState(dsBrowse);
    DataEvent(deDataSetChange);
}

// Restores the row saved by Edit or StartNewRow from memory, without fetching it again. In the key
// state it only leaves that state, and outside editing it does nothing.
void TDataSet::Cancel() {
    if (FState == dsSetKey) {
        EndSetKey();
        return;
    }
    if (FState != dsEdit && FState != dsInsert) return;
    FHasRow = FSavedHasRow;
    FRowId = FSavedRowId;
    FRow = FSavedRow;
    FModifiedCols.assign(FColumns.size(), false);
    SetState(dsBrowse);
    DataEvent(deDataSetChange);
}

// On a row still being inserted this only cancels, as nothing has been stored yet. An edit in
// progress is dropped, not posted, before the row is deleted.
void TDataSet::Delete() {
    CheckActive();
    if (FState == dsInsert) {
        Cancel();
        return;
    }
    if (FState == dsEdit) Cancel();
    if (FState == dsSetKey) EndSetKey();
    if (!FHasRow) throw EDatabaseError(kDataSetEmpty);
    if (!CanModify()) throw EDatabaseError(kReadOnlyDataSet);
    // The result tells whether another row has become current. If not, the dataset is empty and
    // stands at both ends.
    const bool found = InternalDelete();
    if (!found) ClearRow();
    FBof = !found;
    FEof = !found;
    DataEvent(deDataSetChange);
}

// Assigns by position in the field list, not by column. Fewer values than fields leave the rest
// untouched, and more raise EListError before anything is assigned.
void TDataSet::SetFields(const std::vector<TVarRec>& values) {
    if (FState != dsEdit && FState != dsInsert) throw EDatabaseError(kNotEditing);
    if (values.size() > FFields.size()) throw EListError();
    for (size_t i = 0; i < values.size(); ++i) FFields[i]->AssignValue(values[i]);
}

void TDataSet::AppendRecord(std::initializer_list<TVarRec> values) { AppendRecord(std::vector<TVarRec>(values)); }

void TDataSet::AppendRecord(const std::vector<TVarRec>& values) {
    CheckActive();
    // Checked before Append, so that a list that is too long does not leave a new row begun.
    if (values.size() > FFields.size()) throw EListError();
    Append();
    SetFields(values);
    Post();
}

void TDataSet::InsertRecord(const std::vector<TVarRec>& values) {
    CheckActive();
    if (values.size() > FFields.size()) throw EListError();
    Insert();
    SetFields(values);
    Post();
}

// Posts or cancels first, then reads the current row again. A dataset without a row tries the
// first one, so rows added since can appear.
void TDataSet::Refresh() {
    CheckBrowseMode();
    if (FHasRow && !InternalRefresh()) {
        // The row is gone: stand on the one after it, else the one before.
        bool found = InternalNext() || InternalPrior();
        if (!found) ClearRow();
        FBof = FEof = !found;
    } else if (!FHasRow) {
        const bool found = InternalFirst();
        FBof = true;
        FEof = !found;
    }
    DataEvent(deDataSetChange);
}

// Remembers the row's identity, not its contents. Without a current row the bookmark stays
// invalid, and GotoBookmark refuses it.
TBookmark TDataSet::GetBookmark() const {
    TBookmark b;
    if (Active() && FHasRow) {
        b.Valid = true;
        b.Row = FRowId;
    }
    return b;
}

void TDataSet::GotoBookmark(const TBookmark& bookmark) {
    CheckBrowseMode();
    if (!bookmark.Valid || !InternalGotoRow(bookmark.Row))
        throw EDatabaseError("Datensatz nicht gefunden");
    Repositioned();
}

void TDataSet::DisableControls() {
    // Calls nest, and only the outermost one resets the record of missed events.
    if (FDisableCount++ == 0) {
        FChangedWhileDisabled = false;
        FStateChangedWhileDisabled = false;
    }
}

// Surplus calls are ignored, and only the last of nested calls has an effect. The state event goes
// first because links drop data events while inactive. However many changes were missed, a single
// deDataSetChange makes up for them.
void TDataSet::EnableControls() {
    if (FDisableCount == 0 || --FDisableCount > 0) return;
    if (FStateChangedWhileDisabled) DataEvent(deUpdateState);
    if (FChangedWhileDisabled) DataEvent(deDataSetChange);
}

// While controls are disabled the event is noted and still passed on, with the flag, so that links
// without a visual control keep up. The loop runs over a copy and checks each source against the
// live list, since a handler may detach or free sources on the way.
void TDataSet::DataEvent(TDataEvent event, intptr_t info) {
    const bool disabled = FDisableCount > 0;
    if (disabled) {
        if (event == deUpdateState) FStateChangedWhileDisabled = true;
        else FChangedWhileDisabled = true;
    }
    const auto sources = FDataSources;
    for (TDataSource* s : sources)
        if (std::find(FDataSources.begin(), FDataSources.end(), s) != FDataSources.end())
            s->DataEvent(event, info, disabled);
}

// ---------------------------------------------------------------------------
// TDataSource

LANX_REGISTER(TDataSource, TComponent, b) {
    b.Property("AutoEdit", &TDataSource::AutoEdit, &TDataSource::SetAutoEdit);
    b.Property("DataSet", &TDataSource::DataSet, &TDataSource::SetDataSet);
    b.Property("Enabled", &TDataSource::Enabled, &TDataSource::SetEnabled);
    b.Property("OnDataChange", &TDataSource::OnDataChange, &TDataSource::SetOnDataChange);
    b.Property("OnStateChange", &TDataSource::OnStateChange, &TDataSource::SetOnStateChange);
}

TDataSource::TDataSource(TComponent* owner) : TComponent(owner) {}

TDataSource::~TDataSource() {
    // The handlers go first because SetDataSet below raises a state change, and no user code
    // should run for a source that is being destroyed.
    FOnDataChange = nullptr;
    FOnStateChange = nullptr;
    SetDataSet(nullptr);
    const auto links = FDataLinks;
    FDataLinks.clear();
    for (TDataLink* l : links) {
        // Cleared so that a link freed later does not reach into the list of a destroyed source.
        // UpdateState then makes the link inactive.
        l->FDataSource = nullptr;
        l->UpdateState();
    }
}

// Keeps both ends in step: the dataset's list of sources and this pointer. The free notification
// is requested so that Notification can drop the pointer. The closing event is sent even while the
// dataset's controls are disabled.
void TDataSource::SetDataSet(TDataSet* ds) {
    if (ds == FDataSet) return;
    if (FDataSet) {
        auto& list = FDataSet->FDataSources;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        RemoveFreeNotification(FDataSet);
    }
    FDataSet = ds;
    if (ds) {
        ds->FDataSources.push_back(this);
        FreeNotification(ds);
    }
    DataEvent(deUpdateState, 0, false);
}

void TDataSource::SetEnabled(bool v) {
    if (v == FEnabled) return;
    FEnabled = v;
    DataEvent(deUpdateState, 0, false);
}

void TDataSource::Edit() {
    // Only a dataset in the browse state is switched, so one already editing or inserting is left
    // alone, and a closed one raises no error.
    if (FAutoEdit && FDataSet && FDataSet->State() == dsBrowse) FDataSet->Edit();
}

void TDataSource::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == FDataSet) {
        // The pointer is dropped directly, without SetDataSet, which would reach into the lists of
        // the departing dataset.
        FDataSet = nullptr;
        DataEvent(deUpdateState, 0, false);
    }
}

void TDataSource::NotifyLinks(TDataEvent event, intptr_t info, bool controlsDisabled) {
    const auto links = FDataLinks;
    for (TDataLink* l : links) {
        if (controlsDisabled && l->VisualControl()) continue;
        if (std::find(FDataLinks.begin(), FDataLinks.end(), l) == FDataLinks.end()) continue;
        // State events are not passed on as such: each link works out its own active and editing
        // flags again.
        if (event == deUpdateState) l->UpdateState();
        else l->DataEvent(event, info);
    }
}

void TDataSource::DataEvent(TDataEvent event, intptr_t info, bool controlsDisabled) {
    if (event == deUpdateState) {
        NotifyLinks(event, info, controlsDisabled);
        // FState is left as it was, so the event sent by EnableControls still finds a difference
        // and calls OnStateChange then.
        if (controlsDisabled) return;
        // A disabled source, or one without a dataset, reports dsInactive whatever the dataset
        // does. The handler is called only when this derived state differs from the last one.
        const TDataSetState state = FEnabled && FDataSet ? FDataSet->State() : dsInactive;
        if (state == FState) return;
        FState = state;
        if (FOnStateChange) FOnStateChange(this);
        return;
    }
    if (!FEnabled || !FDataSet || !FDataSet->Active()) return;
    NotifyLinks(event, info, controlsDisabled);
    if (controlsDisabled || !FOnDataChange) return;
    // The handler is given a field only when a single field changed. Null stands for the whole
    // record or dataset.
    if (event == deFieldChange) FOnDataChange(this, reinterpret_cast<TField*>(info));
    else FOnDataChange(this, nullptr);
}

// ---------------------------------------------------------------------------
// TDataLink

TDataLink::TDataLink() = default;

TDataLink::~TDataLink() {
    if (FDataSource) {
        auto& list = FDataSource->FDataLinks;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

void TDataLink::SetDataSource(TDataSource* source) {
    // Setting the same source again changes nothing, so the link is never entered twice in a
    // source's list.
    if (source == FDataSource) return;
    if (FDataSource) {
        auto& list = FDataSource->FDataLinks;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    FDataSource = source;
    if (source) source->FDataLinks.push_back(this);
    UpdateState();
}

TDataSet* TDataLink::DataSet() const { return FDataSource ? FDataSource->DataSet() : nullptr; }

// Works out both flags from source and dataset and calls a hook only for a real change. Filling a
// key counts as editing, so controls accept input then too.
void TDataLink::UpdateState() {
    TDataSet* ds = DataSet();
    const bool active = FDataSource && FDataSource->Enabled() && ds && ds->Active();
    const bool editing = active && (ds->State() == dsEdit || ds->State() == dsInsert || ds->State() == dsSetKey);
    if (active != FActive) {
        FActive = active;
        // Cleared before the hook so that closing during an edit reports ActiveChanged alone,
        // without an EditingChanged after it.
        if (!active) FEditing = false;
        ActiveChanged();
    }
    if (editing != FEditing) {
        FEditing = editing;
        EditingChanged();
    }
}

void TDataLink::DataEvent(TDataEvent event, intptr_t info) {
    // A link without an open, enabled source hears nothing but state changes.
    if (!FActive) return;
    switch (event) {
    case deFieldChange: RecordChanged(reinterpret_cast<TField*>(info)); break;
    case deRecordChange: RecordChanged(nullptr); break;
    case deDataSetChange: DataSetChanged(); break;
    case deDataSetScroll: DataSetScrolled(static_cast<int>(info)); break;
    case deLayoutChange: LayoutChanged(); break;
    default: break;
    }
}

void TDataLink::ActiveChanged() {}
// The default hooks form a chain: layout changes and scrolling end in DataSetChanged, which ends
// in RecordChanged with null. A descendant that overrides only RecordChanged therefore still hears
// of every change, while a grid can override DataSetScrolled to avoid a full redraw.
void TDataLink::DataSetChanged() { RecordChanged(nullptr); }
void TDataLink::DataSetScrolled(int /*distance*/) { DataSetChanged(); }
void TDataLink::LayoutChanged() { DataSetChanged(); }
void TDataLink::RecordChanged(TField* /*field*/) {}
void TDataLink::EditingChanged() {}

}  // namespace lanx
