// Data access: data sets, fields, data sources and data links.
//
// A data set stands on at most one current row. Its fields read and write the
// values of that row; data sources pass the data set's changes on to the data
// links that observe them (data-aware controls, detail tables). TTable
// (DBTables.h) is the data set over an SQLite table.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "Classes.h"
#include "SysUtils.h"

namespace lanx {

class TDataSet;
class TDataSource;
class TDataLink;
class TField;

// ---------------------------------------------------------------------------
// Errors

// An error of the data-access layer (missing field, wrong state, bad value).
class EDatabaseError : public Exception {
public:
    using Exception::Exception;
};

// An error reported by the database engine; ErrorCode() is SQLite's
// (extended) result code, 0 when the error did not come from SQLite itself.
class EDBEngineError : public EDatabaseError {
public:
    explicit EDBEngineError(std::string message, int errorCode = 0)
        : EDatabaseError(std::move(message)), FErrorCode(errorCode) {}
    int ErrorCode() const { return FErrorCode; }

private:
    int FErrorCode;
};

// ---------------------------------------------------------------------------
// Values

// One value of a value list (FindKey, AppendRecord).
struct TVarRec {
    enum TKind { vtNull, vtInteger, vtFloat, vtBoolean, vtString };
    TKind VType = vtNull;
    int64_t VInteger = 0;
    double VFloat = 0.0;
    bool VBoolean = false;
    std::string VString;

    TVarRec() = default;
    TVarRec(std::nullptr_t) {}
    TVarRec(int32_t v) : VType(vtInteger), VInteger(v) {}
    TVarRec(int64_t v) : VType(vtInteger), VInteger(v) {}
    TVarRec(uint32_t v) : VType(vtInteger), VInteger(v) {}
    TVarRec(int16_t v) : VType(vtInteger), VInteger(v) {}
    TVarRec(double v) : VType(vtFloat), VFloat(v) {}
    TVarRec(bool v) : VType(vtBoolean), VBoolean(v) {}
    TVarRec(const char* v) : VType(v ? vtString : vtNull), VString(v ? v : "") {}
    TVarRec(std::string v) : VType(vtString), VString(std::move(v)) {}
    TVarRec(std::string_view v) : VType(vtString), VString(v) {}
};

// A value as the database stores it (one of SQLite's storage classes).
struct TDBValue {
    enum TKind : uint8_t { Null, Integer, Real, Text, Blob };
    TKind Kind = Null;
    int64_t Int = 0;
    double Float = 0.0;
    std::string Str;   // Text and Blob

    static TDBValue OfInt(int64_t v) { TDBValue r; r.Kind = Integer; r.Int = v; return r; }
    static TDBValue OfFloat(double v) { TDBValue r; r.Kind = Real; r.Float = v; return r; }
    static TDBValue OfText(std::string v) { TDBValue r; r.Kind = Text; r.Str = std::move(v); return r; }
    static TDBValue OfBlob(std::string v) { TDBValue r; r.Kind = Blob; r.Str = std::move(v); return r; }
    bool IsNull() const { return Kind == Null; }
    bool operator==(const TDBValue& o) const {
        return Kind == o.Kind && Int == o.Int && Float == o.Float && Str == o.Str;
    }
};

enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert, dsSetKey };

enum TFieldType {
    ftUnknown, ftString, ftSmallint, ftInteger, ftWord, ftBoolean, ftFloat,
    ftCurrency, ftBCD, ftDate, ftTime, ftDateTime, ftBytes, ftVarBytes,
    ftAutoInc, ftBlob, ftMemo, ftGraphic
};

// What a data set tells its data sources.
enum TDataEvent {
    deFieldChange,     // one field's value changed (the field)
    deRecordChange,    // the current row changed as a whole
    deDataSetChange,   // rows changed (open, post, cancel, refresh, range, index)
    deDataSetScroll,   // the current row moved (the distance)
    deLayoutChange,    // fields or their display properties changed
    deUpdateState      // the state changed
};

// The storage value of a TVarRec for a column of the given type; raises
// EConvertError / EDatabaseError for a value the type cannot hold. `name`
// names the field in messages.
TDBValue ConvertToStorage(TFieldType type, const TVarRec& value, const std::string& name);

// ---------------------------------------------------------------------------
// Fields

class TField : public TComponent {
    LANX_CLASS(TField)
public:
    explicit TField(TComponent* owner);
    ~TField() override;

    TDataSet* DataSet() const { return FDataSet; }
    // Attaches the field to a data set (which must be closed): the data set
    // then uses it for its column in place of a default field.
    void SetDataSet(TDataSet* ds);

    const std::string& FieldName() const { return FFieldName; }
    void SetFieldName(const std::string& name);
    TFieldType DataType() const { return FDataType; }
    // Position in the data set's field list; -1 without a data set.
    int Index() const;
    // Column number in the data set's row; -1 while the data set is closed.
    int FieldNo() const { return FFieldNo; }
    int Size() const { return FSize; }
    void SetSize(int size) { FSize = size; }

    bool IsNull() const;
    void Clear();

    virtual std::string AsString() const;
    // Appends AsString() to `out`; the text of a text field goes there
    // without a copy of its own (for passes over many rows).
    void AppendAsString(std::string& out) const;
    virtual void SetAsString(const std::string& v);
    virtual int32_t AsInteger() const;
    virtual void SetAsInteger(int32_t v);
    virtual double AsFloat() const;
    virtual void SetAsFloat(double v);
    virtual bool AsBoolean() const;
    virtual void SetAsBoolean(bool v);
    virtual TDateTime AsDateTime() const;
    virtual void SetAsDateTime(TDateTime v);
    // Assigns a value-list entry (AppendRecord, SetFields).
    void AssignValue(const TVarRec& v);

    // The text to show: with DisplayFormat / DisplayValues where the class has them.
    std::string DisplayText() const;
    // The text to edit: with EditFormat where the class has it.
    std::string Text() const;

    std::string DisplayLabel() const { return FDisplayLabel.empty() ? FFieldName : FDisplayLabel; }
    void SetDisplayLabel(const std::string& label);
    const std::string& EditMask() const { return FEditMask; }
    void SetEditMask(const std::string& mask);
    bool Visible() const { return FVisible; }
    void SetVisible(bool v);
    int DisplayWidth() const { return FDisplayWidth > 0 ? FDisplayWidth : DefaultWidth(); }
    void SetDisplayWidth(int w);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool v) { FReadOnly = v; }
    bool Required() const { return FRequired; }
    void SetRequired(bool v) { FRequired = v; }

    // The stored value of the current row (Null without one).
    TDBValue Value() const;
    void SetValue(const TDBValue& v);

protected:
    TField(TComponent* owner, TFieldType type, int size);
    // Text for DisplayText (display = true) or for Text (display = false).
    virtual std::string GetText(bool display) const;
    virtual int DefaultWidth() const { return 10; }
    // Storage value for a value-list entry; the base converts by DataType.
    virtual TDBValue Convert(const TVarRec& v) const;
    // Tells the data set that a display property changed.
    void PropertyChanged();
    const TDBValue* CurrentValue() const;

private:
    friend class TDataSet;
    TDataSet* FDataSet = nullptr;
    std::string FFieldName;
    TFieldType FDataType = ftUnknown;
    int FSize = 0;
    int FFieldNo = -1;
    std::string FDisplayLabel;
    std::string FEditMask;
    bool FVisible = true;
    int FDisplayWidth = 0;
    bool FReadOnly = false;
    bool FRequired = false;
};

class TStringField : public TField {
    LANX_CLASS(TStringField)
public:
    explicit TStringField(TComponent* owner) : TField(owner, ftString, 20) {}
    bool AsBoolean() const override;

protected:
    int DefaultWidth() const override { return Size() > 0 ? Size() : 20; }
};

class TNumericField : public TField {
    LANX_CLASS(TNumericField)
public:
    const std::string& DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const std::string& f);
    const std::string& EditFormat() const { return FEditFormat; }
    void SetEditFormat(const std::string& f);

protected:
    using TField::TField;

private:
    std::string FDisplayFormat;
    std::string FEditFormat;
};

class TIntegerField : public TNumericField {
    LANX_CLASS(TIntegerField)
public:
    explicit TIntegerField(TComponent* owner) : TIntegerField(owner, ftInteger) {}
    int64_t MinValue() const { return FMin; }
    int64_t MaxValue() const { return FMax; }

protected:
    TIntegerField(TComponent* owner, TFieldType type);
    std::string GetText(bool display) const override;
    int DefaultWidth() const override { return 11; }

private:
    int64_t FMin, FMax;
};

class TSmallintField : public TIntegerField {
    LANX_CLASS(TSmallintField)
public:
    explicit TSmallintField(TComponent* owner) : TIntegerField(owner, ftSmallint) {}

protected:
    int DefaultWidth() const override { return 6; }
};

class TWordField : public TIntegerField {
    LANX_CLASS(TWordField)
public:
    explicit TWordField(TComponent* owner) : TIntegerField(owner, ftWord) {}

protected:
    int DefaultWidth() const override { return 5; }
};

// A counter column: the database assigns its value when a row is added.
class TAutoIncField : public TIntegerField {
    LANX_CLASS(TAutoIncField)
public:
    explicit TAutoIncField(TComponent* owner) : TIntegerField(owner, ftAutoInc) {}
};

class TFloatField : public TNumericField {
    LANX_CLASS(TFloatField)
public:
    explicit TFloatField(TComponent* owner) : TFloatField(owner, ftFloat) {}
    // Shown as money (CurrencyString etc.) without a DisplayFormat.
    bool Currency() const { return FCurrency; }
    void SetCurrency(bool v);
    int Precision() const { return FPrecision; }
    void SetPrecision(int v);

protected:
    TFloatField(TComponent* owner, TFieldType type);
    std::string GetText(bool display) const override;

private:
    bool FCurrency = false;
    int FPrecision = 15;
};

class TCurrencyField : public TFloatField {
    LANX_CLASS(TCurrencyField)
public:
    explicit TCurrencyField(TComponent* owner);
};

class TBCDField : public TFloatField {
    LANX_CLASS(TBCDField)
public:
    explicit TBCDField(TComponent* owner) : TFloatField(owner, ftBCD) {}
};

class TBooleanField : public TField {
    LANX_CLASS(TBooleanField)
public:
    explicit TBooleanField(TComponent* owner) : TField(owner, ftBoolean, 0) {}
    // "true text;false text"; empty: "True" and "False".
    const std::string& DisplayValues() const { return FDisplayValues; }
    void SetDisplayValues(const std::string& v);
    std::string AsString() const override;
    void SetAsString(const std::string& v) override;

protected:
    int DefaultWidth() const override { return 5; }

private:
    std::string TrueText() const;
    std::string FalseText() const;
    std::string FDisplayValues;
};

class TDateTimeField : public TField {
    LANX_CLASS(TDateTimeField)
public:
    explicit TDateTimeField(TComponent* owner) : TField(owner, ftDateTime, 0) {}
    const std::string& DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const std::string& f);

protected:
    TDateTimeField(TComponent* owner, TFieldType type) : TField(owner, type, 0) {}
    std::string GetText(bool display) const override;
    int DefaultWidth() const override { return 18; }

private:
    std::string FDisplayFormat;
};

class TDateField : public TDateTimeField {
    LANX_CLASS(TDateField)
public:
    explicit TDateField(TComponent* owner) : TDateTimeField(owner, ftDate) {}

protected:
    int DefaultWidth() const override { return 10; }
};

class TTimeField : public TDateTimeField {
    LANX_CLASS(TTimeField)
public:
    explicit TTimeField(TComponent* owner) : TDateTimeField(owner, ftTime) {}

protected:
    int DefaultWidth() const override { return 10; }
};

class TBlobField : public TField {
    LANX_CLASS(TBlobField)
public:
    explicit TBlobField(TComponent* owner) : TField(owner, ftBlob, 0) {}

protected:
    TBlobField(TComponent* owner, TFieldType type) : TField(owner, type, 0) {}
    std::string GetText(bool display) const override;
};

class TMemoField : public TBlobField {
    LANX_CLASS(TMemoField)
public:
    explicit TMemoField(TComponent* owner) : TBlobField(owner, ftMemo) {}
};

class TGraphicField : public TBlobField {
    LANX_CLASS(TGraphicField)
public:
    explicit TGraphicField(TComponent* owner) : TBlobField(owner, ftGraphic) {}
};

class TBytesField : public TField {
    LANX_CLASS(TBytesField)
public:
    explicit TBytesField(TComponent* owner) : TField(owner, ftBytes, 16) {}
};

class TVarBytesField : public TField {
    LANX_CLASS(TVarBytesField)
public:
    explicit TVarBytesField(TComponent* owner) : TField(owner, ftVarBytes, 16) {}
};

// The field class that stands for a column type.
const TClass& FieldClassOf(TFieldType type);

// ---------------------------------------------------------------------------
// Data sets

// A column of a data set's row, as its cursor describes it.
struct TColumnDef {
    std::string Name;
    TFieldType DataType = ftString;
    int Size = 0;
    bool Required = false;
    bool ReadOnly = false;   // assigned by the database (a counter)
};

// A position to come back to (GetBookmark / GotoBookmark).
struct TBookmark {
    bool Valid = false;
    int64_t Row = 0;
};

class TDataSet : public TComponent {
    LANX_CLASS(TDataSet)
public:
    explicit TDataSet(TComponent* owner);
    ~TDataSet() override;

    bool Active() const { return FState != dsInactive; }
    // While the data set is being read from a form description, the value is
    // kept and takes effect in Loaded.
    void SetActive(bool active);
    void Open() { SetActive(true); }
    void Close() { SetActive(false); }
    TDataSetState State() const { return FState; }

    void First();
    void Next();
    void Prior();
    void Last();
    // Moves up to `distance` rows (negative: backwards); returns the rows moved.
    int MoveBy(int distance);
    bool Eof() const { return FEof; }
    bool Bof() const { return FBof; }
    int RecordCount();
    bool IsEmpty() const;

    int FieldCount() const { return static_cast<int>(FFields.size()); }
    // Raises EListError for an index outside 0 .. FieldCount - 1.
    TField* Fields(int index) const;
    // Raises EDatabaseError "Feld '%s' nicht gefunden".
    TField* FieldByName(const std::string& name) const;
    TField* FindField(const std::string& name) const;
    bool DefaultFields() const { return FDefaultFields; }

    void Edit();
    void Insert();
    void Append();
    void Post();
    void Cancel();
    void Delete();
    // Posts pending changes of a modified row, cancels an unmodified one.
    void CheckBrowseMode();
    void AppendRecord(std::initializer_list<TVarRec> values);
    void AppendRecord(const std::vector<TVarRec>& values);
    void InsertRecord(const std::vector<TVarRec>& values);
    // Assigns the values to the fields by position (the data set must be in
    // edit or insert state).
    void SetFields(const std::vector<TVarRec>& values);
    void Refresh();
    bool Modified() const { return FModified; }
    virtual bool CanModify() const { return true; }

    TBookmark GetBookmark() const;
    void GotoBookmark(const TBookmark& bookmark);

    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return FDisableCount > 0; }

    // Sends an event to the data sources (framework use: fields, links).
    void DataEvent(TDataEvent event, intptr_t info = 0);

    void Loaded() override;

protected:
    // The cursor, implemented by descendants. InternalOpen describes the
    // columns (SetColumns) and InternalClose releases the cursor. The moves
    // load the row they reach into the row buffer (SetRow) and return whether
    // there was one; on false the buffer stays as it was.
    virtual void InternalOpen() = 0;
    virtual void InternalClose() = 0;
    virtual bool InternalFirst() = 0;
    virtual bool InternalLast() = 0;
    virtual bool InternalNext() = 0;
    virtual bool InternalPrior() = 0;
    // Re-reads the current row; false when it is gone.
    virtual bool InternalRefresh() = 0;
    // Writes the row buffer (only the modified columns matter) and loads the
    // written row; raises and leaves the buffer as it was when the write fails.
    virtual void InternalPost(bool inserting) = 0;
    // Deletes the current row and loads the row that takes its place
    // (false: none).
    virtual bool InternalDelete() = 0;
    virtual int InternalRecordCount() = 0;
    virtual bool InternalGotoRow(int64_t row) = 0;
    // A new row was started: fill in values (detail keys, ...).
    virtual void InitNewRecord() {}

    void SetColumns(std::vector<TColumnDef> columns) { FColumns = std::move(columns); }
    const std::vector<TColumnDef>& Columns() const { return FColumns; }
    // Row buffer access for cursors.
    void SetRow(int64_t row, std::vector<TDBValue> values);
    // The same, exchanging buffers: `values` gets the buffer of the row
    // before, for the next read to reuse.
    void SwapRow(int64_t row, std::vector<TDBValue>& values);
    void ClearRow();
    bool HasRow() const { return FHasRow; }
    int64_t RowId() const { return FRowId; }
    const std::vector<TDBValue>& RowValues() const { return FRow; }
    const std::vector<bool>& ModifiedColumns() const { return FModifiedCols; }
    // Sets a value of a new row (InitNewRecord); it is written with the row.
    void SetNewRowValue(int column, const TDBValue& v);
    // The key buffer that dsSetKey writes (range start or end).
    void BeginSetKey(std::vector<TDBValue>* buffer, std::vector<bool>* assigned);
    void EndSetKey();
    void SetState(TDataSetState state);
    // A descendant moved to a row of its own choice (a search, a bookmark).
    void Repositioned();
    void CheckActive() const;
    void CheckInactive() const;

private:
    friend class TField;
    friend class TDataSource;
    void DoOpen();
    void DoClose();
    void BindFields();
    void StartNewRow(bool append);
    void AttachField(TField* f);
    void DetachField(TField* f);
    const TDBValue* FieldValue(int fieldNo) const;
    void SetFieldValue(TField* f, const TDBValue& v);

    TDataSetState FState = dsInactive;
    bool FStreamedActive = false;
    bool FBof = true;
    bool FEof = true;
    bool FDefaultFields = false;
    bool FModified = false;
    std::vector<TField*> FFields;
    std::vector<TColumnDef> FColumns;

    bool FHasRow = false;
    int64_t FRowId = 0;
    std::vector<TDBValue> FRow;
    std::vector<bool> FModifiedCols;
    // Row as it was before Edit/Insert, for Cancel.
    bool FSavedHasRow = false;
    int64_t FSavedRowId = 0;
    std::vector<TDBValue> FSavedRow;

    std::vector<TDBValue>* FKeyBuffer = nullptr;
    std::vector<bool>* FKeyAssigned = nullptr;
    TDataSetState FStateBeforeKey = dsBrowse;

    std::vector<TDataSource*> FDataSources;
    int FDisableCount = 0;
    bool FChangedWhileDisabled = false;
    bool FStateChangedWhileDisabled = false;
};

// ---------------------------------------------------------------------------
// Data sources and data links

using TDataChangeEvent = std::function<void(TObject* Sender, TField* Field)>;

class TDataSource : public TComponent {
    LANX_CLASS(TDataSource)
public:
    explicit TDataSource(TComponent* owner);
    ~TDataSource() override;

    TDataSet* DataSet() const { return FDataSet; }
    void SetDataSet(TDataSet* ds);
    TDataSetState State() const { return FState; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool v);
    bool AutoEdit() const { return FAutoEdit; }
    void SetAutoEdit(bool v) { FAutoEdit = v; }
    // Puts the data set into edit state when AutoEdit is set and it browses.
    void Edit();

    const TDataChangeEvent& OnDataChange() const { return FOnDataChange; }
    void SetOnDataChange(TDataChangeEvent h) { FOnDataChange = std::move(h); }
    const TNotifyEvent& OnStateChange() const { return FOnStateChange; }
    void SetOnStateChange(TNotifyEvent h) { FOnStateChange = std::move(h); }

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    friend class TDataSet;
    friend class TDataLink;
    void DataEvent(TDataEvent event, intptr_t info, bool controlsDisabled);
    void UpdateState();
    void NotifyLinks(TDataEvent event, intptr_t info, bool controlsDisabled);

    TDataSet* FDataSet = nullptr;
    TDataSetState FState = dsInactive;
    bool FEnabled = true;
    bool FAutoEdit = true;
    std::vector<TDataLink*> FDataLinks;
    TDataChangeEvent FOnDataChange;
    TNotifyEvent FOnStateChange;
};

// Observer of a data source, for data-aware controls (grid) and detail
// tables. The defaults pass the news on as the framework does: LayoutChanged
// and DataSetScrolled call DataSetChanged, which calls RecordChanged(nullptr).
class TDataLink {
public:
    TDataLink();
    TDataLink(const TDataLink&) = delete;
    TDataLink& operator=(const TDataLink&) = delete;
    virtual ~TDataLink();

    TDataSource* DataSource() const { return FDataSource; }
    void SetDataSource(TDataSource* source);
    TDataSet* DataSet() const;
    // The data source is enabled and its data set open.
    bool Active() const { return FActive; }
    bool Editing() const { return FEditing; }
    // A link that serves a control is quiet while the data set's controls are
    // disabled; other links (detail tables) always hear.
    bool VisualControl() const { return FVisualControl; }
    void SetVisualControl(bool v) { FVisualControl = v; }

protected:
    virtual void ActiveChanged();              // opened / closed
    virtual void DataSetChanged();             // rows changed (open, post, refresh, range)
    virtual void DataSetScrolled(int distance);// current row moved
    virtual void LayoutChanged();              // field list, display label or format changed
    virtual void RecordChanged(TField* field); // a field value of the current row changed
    virtual void EditingChanged();

private:
    friend class TDataSource;
    void DataEvent(TDataEvent event, intptr_t info);
    void UpdateState();
    TDataSource* FDataSource = nullptr;
    bool FActive = false;
    bool FEditing = false;
    bool FVisualControl = true;
};

}  // namespace lanx
