/*
 * Checks the fields of a table against small SQLite databases: which class a column gets, how
 * values are read, converted, range-checked and displayed, and who owns the field objects. A test
 * creates its table with SQL, opens it through the fixture and works on the current row; values
 * are set between Append or Edit and Post, and Scalar reads the stored form past the table object.
 * The display formats depend on global variables, so the test that changes them loads the defaults
 * before and after. The inheritance test needs no database.
 */
#include "DbTest.h"

using namespace lanx;

namespace {

class Fields : public DbTest {};

// A declared column type and what its field must report. A size of 0 means that the size is not
// compared.
struct TypeCase {
    const char* declared;
    const char* cls;
    TFieldType type;
    int size;
};

}  // namespace

// The declared text decides, in either letter case. The size is the first number in the brackets,
// so NUMERIC(10,2) has 10. A character column without a length, or one with no type at all, gets a
// string field of size 20, and BIGINT shares the class of INTEGER.
TEST_F(Fields, TheClassOfAColumnFollowsItsDeclaredType) {
    const std::vector<TypeCase> cases = {
        {"INTEGER", "TIntegerField", ftInteger, 0},      {"SMALLINT", "TSmallintField", ftSmallint, 0},
        {"WORD", "TWordField", ftWord, 0},               {"FLOAT", "TFloatField", ftFloat, 0},
        {"CURRENCY", "TCurrencyField", ftCurrency, 0},   {"MONEY", "TCurrencyField", ftCurrency, 0},
        {"BCD", "TBCDField", ftBCD, 0},                  {"NUMERIC(10,2)", "TBCDField", ftBCD, 10},
        {"DECIMAL", "TBCDField", ftBCD, 0},              {"BOOLEAN", "TBooleanField", ftBoolean, 0},
        {"DATE", "TDateField", ftDate, 0},               {"TIME", "TTimeField", ftTime, 0},
        {"DATETIME", "TDateTimeField", ftDateTime, 0},   {"TIMESTAMP", "TDateTimeField", ftDateTime, 0},
        {"BLOB", "TBlobField", ftBlob, 0},               {"MEMO", "TMemoField", ftMemo, 0},
        {"GRAPHIC", "TGraphicField", ftGraphic, 0},      {"BYTES(8)", "TBytesField", ftBytes, 8},
        {"VARBYTES(9)", "TVarBytesField", ftVarBytes, 9}, {"CHAR(3)", "TStringField", ftString, 3},
        {"varchar(40)", "TStringField", ftString, 40},   {"TEXT", "TStringField", ftString, 20},
        {"BIGINT", "TIntegerField", ftInteger, 0},       {"", "TStringField", ftString, 20},
    };
    // The key column comes first, so case i is field i + 1 below. Names are made from the index
    // because the declared types are no usable identifiers.
    std::string ddl = "CREATE TABLE \"T\" (\"id\" INTEGER PRIMARY KEY AUTOINCREMENT";
    for (size_t i = 0; i < cases.size(); ++i) ddl += ", \"c" + std::to_string(i) + "\" " + cases[i].declared;
    RunSql(FDb, ddl + ");");
    TTable* t = OpenTable("T");
    // Fatal, since the loop below would otherwise ask for fields that do not exist.
    ASSERT_EQ(t->FieldCount(), static_cast<int>(cases.size()) + 1);
    EXPECT_EQ(t->Fields(0)->ClassName(), "TAutoIncField");
    for (size_t i = 0; i < cases.size(); ++i) {
        TField* f = t->Fields(static_cast<int>(i) + 1);
        EXPECT_EQ(f->ClassName(), cases[i].cls) << cases[i].declared;
        EXPECT_EQ(f->DataType(), cases[i].type) << cases[i].declared;
        if (cases[i].size) {
            EXPECT_EQ(f->Size(), cases[i].size) << cases[i].declared;
        }
        EXPECT_EQ(f->Index(), static_cast<int>(i) + 1);
        EXPECT_EQ(f->Owner(), t);
    }
}

// Compares class objects without creating a field. The two false rows fix the limits:
// TVarBytesField does not count as a TBytesField, nor TBooleanField as numeric, so code testing
// for the base class will not catch them.
TEST(FieldClasses, DeriveAsTheFrameworkDoes) {
    struct Case { const TClass& cls; const TClass& base; bool derived; };
    const std::vector<Case> cases = {
        {TSmallintField::StaticClass(), TIntegerField::StaticClass(), true},
        {TWordField::StaticClass(), TIntegerField::StaticClass(), true},
        {TAutoIncField::StaticClass(), TIntegerField::StaticClass(), true},
        {TCurrencyField::StaticClass(), TFloatField::StaticClass(), true},
        {TBCDField::StaticClass(), TFloatField::StaticClass(), true},
        {TIntegerField::StaticClass(), TNumericField::StaticClass(), true},
        {TDateField::StaticClass(), TDateTimeField::StaticClass(), true},
        {TTimeField::StaticClass(), TDateTimeField::StaticClass(), true},
        {TMemoField::StaticClass(), TBlobField::StaticClass(), true},
        {TGraphicField::StaticClass(), TBlobField::StaticClass(), true},
        {TVarBytesField::StaticClass(), TBytesField::StaticClass(), false},
        {TBooleanField::StaticClass(), TNumericField::StaticClass(), false},
        {TStringField::StaticClass(), TComponent::StaticClass(), true},
        {TTable::StaticClass(), TDataSet::StaticClass(), true},
    };
    for (const auto& c : cases) EXPECT_EQ(c.cls.InheritsFrom(c.base), c.derived) << c.cls.Name() << " / " << c.base.Name();
    // These classes must also be found by their name as text.
    for (const char* name : {"TTable", "TDataSource", "TStringField", "TVarBytesField", "TAutoIncField"})
        EXPECT_NE(GetClass(name), nullptr) << name;
}

TEST_F(Fields, FieldsByPositionAndByName) {
    MakeLanguages();
    TTable* t = OpenTable("LANXL.DB");
    EXPECT_EQ(t->FieldCount(), 4);
    EXPECT_EQ(t->Fields(3)->FieldName(), "LDisplay");
    // Names are matched without regard to letter case, and the result is the very same object as
    // by position. FindField answers an unknown name with null, whereas FieldByName raises an
    // error.
    EXPECT_EQ(t->FieldByName("ldisplay"), t->Fields(3));
    EXPECT_EQ(t->FindField("Nope"), nullptr);
    try {
        // Four fields have the positions 0 to 3, so 4 is the first one outside. FAIL leaves the
        // test function if no error comes.
        t->Fields(4);
        FAIL();
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), "Listenindex außerhalb des zulässigen Bereichs");
    }
    EXPECT_THROW(t->Fields(-1), EListError);
    try {
        t->FieldByName("TimePMString");
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "Feld 'TimePMString' nicht gefunden");
    }
    // Without a label of its own a field shows its column name.
    EXPECT_EQ(t->Fields(0)->DisplayLabel(), "LID");
}

// The table is created without rows, so no field has a current value. The conversions must give
// empty or zero for every type in the table and not raise an error; only IsNull tells this apart
// from a stored zero.
TEST_F(Fields, ReadsWithoutACurrentRowGiveEmptyAndZero) {
    RunSql(FDb, R"(CREATE TABLE "T" ("s" TEXT, "i" INTEGER, "f" FLOAT, "b" BOOLEAN, "d" DATE, "m" MEMO);)");
    TTable* t = OpenTable("T");
    for (int i = 0; i < t->FieldCount(); ++i) {
        TField* f = t->Fields(i);
        EXPECT_EQ(f->AsString(), "") << f->FieldName();
        EXPECT_EQ(f->AsInteger(), 0) << f->FieldName();
        EXPECT_EQ(f->AsFloat(), 0.0) << f->FieldName();
        EXPECT_FALSE(f->AsBoolean()) << f->FieldName();
        EXPECT_EQ(f->AsDateTime(), 0.0) << f->FieldName();
        EXPECT_EQ(f->DisplayText(), "") << f->FieldName();
        EXPECT_TRUE(f->IsNull());
    }
    // Closing removes the default fields, so the pointers used in the loop must not be used after
    // this.
    t->Close();
    EXPECT_EQ(t->FieldCount(), 0);
}

TEST_F(Fields, DatesAreStoredAsIsoTextAndBooleansAsNumbers) {
    RunSql(FDb, R"(CREATE TABLE "T" ("d" DATE, "t" TIME, "dt" DATETIME, "b" BOOLEAN);)");
    TTable* t = OpenTable("T");
    const TDateTime day = EncodeDate(2024, 2, 29);
    const TDateTime time = EncodeTime(13, 5, 9, 0);
    t->Append();
    t->FieldByName("d")->SetAsDateTime(day + time);     // a date column keeps the day
    t->FieldByName("t")->SetAsDateTime(time);
    t->FieldByName("dt")->SetAsDateTime(day + EncodeTime(23, 59, 58, 250));
    t->FieldByName("b")->SetAsBoolean(true);
    t->Post();
    // Read from the file, past the field classes. The date has lost its time part, the time is
    // written without a fraction as it has no milliseconds, and the last one keeps .250.
    EXPECT_EQ(Scalar(R"(SELECT "d" || '|' || "t" || '|' || "dt" || '|' || "b" FROM "T")"),
              "2024-02-29|13:05:09|2024-02-29 23:59:58.250|1");
    // Whole days are exact in a double and can be compared directly; times are fractions of a day
    // and need a tolerance.
    EXPECT_EQ(t->FieldByName("d")->AsDateTime(), day);
    EXPECT_DOUBLE_EQ(t->FieldByName("t")->AsDateTime(), time);
    EXPECT_DOUBLE_EQ(t->FieldByName("dt")->AsDateTime(), day + EncodeTime(23, 59, 58, 250));
    EXPECT_TRUE(t->FieldByName("b")->AsBoolean());
    // An ISO text written by others is read too; garbage is an error naming the field.
    RunSql(FDb, R"(UPDATE "T" SET "d" = '1899-12-30', "dt" = '2000-01-01T06:00';)");
    // The change was made through another connection, so the table has to read its row again.
    t->Refresh();
    // 1899-12-30 is day 0 of TDateTime. The other text uses "T" as separator and has no seconds;
    // six hours are 0.25 of a day.
    EXPECT_EQ(t->FieldByName("d")->AsDateTime(), 0.0);
    EXPECT_DOUBLE_EQ(t->FieldByName("dt")->AsDateTime(), EncodeDate(2000, 1, 1) + 0.25);
    RunSql(FDb, R"(UPDATE "T" SET "d" = 'soon';)");
    t->Refresh();
    // The bad text gets through Refresh; the error comes only when the value is converted.
    EXPECT_THROW(t->FieldByName("d")->AsDateTime(), EDatabaseError);
}

TEST_F(Fields, BooleanDisplayValues) {
    RunSql(FDb, R"(CREATE TABLE "T" ("b" BOOLEAN); INSERT INTO "T" VALUES (1), (0);)");
    TTable* t = OpenTable("T");
    auto* b = static_cast<TBooleanField*>(t->FieldByName("b"));
    EXPECT_EQ(b->DisplayText(), "True");
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"yes;no", "yes", "no"}, {"yes", "yes", ""}, {";", "", ""}, {"*****;Not translated", "*****", "Not translated"}};
    // The text before the semicolon stands for true, the text after it for false. "yes" without a
    // semicolon leaves false empty, and ";" leaves both empty.
    for (const auto& [values, whenTrue, whenFalse] : cases) {
        b->SetDisplayValues(values);
        // Back to the row with 1, because the previous round ended on the row with 0.
        t->First();
        EXPECT_EQ(b->DisplayText(), whenTrue) << values;
        t->Next();
        EXPECT_EQ(b->DisplayText(), whenFalse) << values;
    }
    b->SetDisplayValues("ja;nein");
    t->Edit();
    // The current row holds 0. Input is compared with the display values regardless of letter
    // case, so "JA" matches "ja" and sets true; a text that matches neither is refused.
    b->SetAsString("JA");
    EXPECT_TRUE(b->AsBoolean());
    EXPECT_THROW(b->SetAsString("vielleicht"), EConvertError);
}

// Display and edit text never hold a NUL byte (window labels and grid cells
// take C strings): NUL bytes of display values or of a stored text are left
// out there, while the value itself keeps them.
TEST_F(Fields, DisplayAndEditTextHoldNoNulByte) {
    // The blob holds the four bytes a, NUL, b, NUL. SQL text can't contain a NUL directly, so it
    // is built from hexadecimal and cast.
    RunSql(FDb, R"(CREATE TABLE "T" ("b" BOOLEAN, "s" VARCHAR(20));
                   INSERT INTO "T" VALUES (0, CAST(X'61006200' AS TEXT));)");
    TTable* t = OpenTable("T");
    auto* b = static_cast<TBooleanField*>(t->FieldByName("b"));
    TField* s = t->FieldByName("s");
    // The length 9 covers the eight characters of the literal and its closing NUL, so one NUL lies
    // within the false value and one at its end. Without the length the string would stop at the
    // first.
    b->SetDisplayValues(std::string("ja;ne\0in", 9));
    EXPECT_EQ(b->DisplayText(), "nein");
    EXPECT_EQ(b->Text(), "nein");
    EXPECT_EQ(s->AsString(), std::string("a\0b\0", 4));
    EXPECT_EQ(s->DisplayText(), "ab");
    EXPECT_EQ(s->Text(), "ab");
}

// Tests the edges: 32767 fits SMALLINT and 32768 does not, WORD takes 65535 but not -1. The
// smallest integer is written as a subtraction because the literal 2147483648 is beyond a 32-bit
// int before the minus is applied.
TEST_F(Fields, IntegerFieldsCheckTheirRange) {
    RunSql(FDb, R"(CREATE TABLE "T" ("s" SMALLINT, "w" WORD, "i" INTEGER);)");
    TTable* t = OpenTable("T");
    t->Append();
    struct Case { const char* field; int32_t value; bool ok; };
    for (const Case& c : {Case{"s", 32767, true}, Case{"s", -32768, true}, Case{"s", 32768, false},
                          Case{"w", 65535, true}, Case{"w", -1, false}, Case{"i", -2147483647 - 1, true}}) {
        if (c.ok) {
            t->FieldByName(c.field)->SetAsInteger(c.value);
            EXPECT_EQ(t->FieldByName(c.field)->AsInteger(), c.value);
        } else {
            EXPECT_THROW(t->FieldByName(c.field)->SetAsInteger(c.value), EDatabaseError) << c.field << c.value;
        }
    }
    // A text that is no number raises EConvertError, unlike the EDatabaseError for a number out of
    // range. An empty text is valid and clears the field to NULL, not to 0.
    EXPECT_THROW(t->FieldByName("i")->SetAsString("12x"), EConvertError);
    t->FieldByName("i")->SetAsString("");
    EXPECT_TRUE(t->FieldByName("i")->IsNull());
}

// Fields created beforehand and attached to the closed table replace the automatic ones
// altogether: only these two exist after the open, in the order of attaching, and a column without
// one, such as LLang, can't be found.
TEST_F(Fields, PersistentFieldsStandInForTheDefaultOnes) {
    MakeLanguages();
    // Owns the persistent fields. As a local it is destroyed before the fixture's owner, so the
    // fields go first and the table afterwards.
    TComponent form(nullptr);
    auto* display = new TStringField(&form);
    display->SetFieldName("LDisplay");
    display->SetDisplayLabel("Sprache");
    auto* id = new TIntegerField(&form);
    id->SetFieldName("LID");
    auto* t = new TTable(&FOwner);
    t->SetDatabaseName(FDb);
    t->SetTableName("LANXL.DB");
    display->SetDataSet(t);
    id->SetDataSet(t);
    t->Open();
    EXPECT_EQ(t->FieldCount(), 2);
    EXPECT_EQ(t->Fields(0), display);
    EXPECT_EQ(t->FieldByName("LID"), id);
    EXPECT_EQ(t->FindField("LLang"), nullptr);
    // The table owns nothing here; its fields belong to the form and outlive a Close.
    EXPECT_EQ(t->ComponentCount(), 0);
    EXPECT_EQ(display->AsString(), "English");
    EXPECT_EQ(display->DisplayLabel(), "Sprache");
    EXPECT_THROW(display->SetDataSet(nullptr), EDatabaseError);   // open
    // The order's key fields need no field of their own.
    t->SetIndexName("LDisplay");
    // The search works on the index column and ignores letter case, so "français" finds
    // "Français", the row with id 3.
    EXPECT_TRUE(t->FindKey({"français"}));
    EXPECT_EQ(id->AsInteger(), 3);
    t->Close();
    // The field object is still there after the close but has no row to read.
    EXPECT_EQ(display->AsString(), "");

    // A persistent field whose column is missing fails the open.
    auto* missing = new TStringField(&form);
    missing->SetFieldName("Nope");
    missing->SetDataSet(t);
    try {
        t->Open();
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message(), "Feld 'Nope' nicht gefunden");
    }
    // A failed open must leave the table closed, so that the field can be removed and the open
    // tried again.
    EXPECT_FALSE(t->Active());
    // Deleting the field also takes it off the table; the next open succeeds with the two that
    // remain.
    delete missing;
    t->Open();
    EXPECT_EQ(t->FieldCount(), 2);
    // Freeing the form's fields while the table lives, and then the table.
}

// Counterpart to persistent fields: the table creates one field per column on opening and frees
// them on closing. Pointers to them must be fetched again after a reopen.
TEST_F(Fields, DefaultFieldsAreOwnedByTheTableAndFreedOnClose) {
    MakeLanguages();
    TTable* t = OpenTable("LANXL.DB");
    EXPECT_EQ(t->ComponentCount(), 4);
    EXPECT_EQ(t->Components(0), t->Fields(0));
    t->Close();
    EXPECT_EQ(t->ComponentCount(), 0);
    t->Open();
    EXPECT_EQ(t->ComponentCount(), 4);
}

TEST_F(Fields, DisplayTextFollowsTheFormatsAndTheFormattingVariables) {
    // The variables are global, so the test does not rely on what ran before it.
    LoadDefaultFormatSettings();
    RunSql(FDb, R"(CREATE TABLE "T" ("i" INTEGER, "f" FLOAT, "c" CURRENCY, "d" DATE, "dt" DATETIME, "m" MEMO);
                   INSERT INTO "T" VALUES (1234, 1234.5, -1234.5, '2024-02-29', '2024-02-29 13:05:09', 'text');)");
    TTable* t = OpenTable("T");
    auto* i = static_cast<TIntegerField*>(t->FieldByName("i"));
    auto* f = static_cast<TFloatField*>(t->FieldByName("f"));
    auto* c = static_cast<TCurrencyField*>(t->FieldByName("c"));
    auto* d = static_cast<TDateField*>(t->FieldByName("d"));
    auto* dt = static_cast<TDateTimeField*>(t->FieldByName("dt"));
    // Without formats.
    EXPECT_EQ(i->DisplayText(), "1234");
    EXPECT_EQ(f->DisplayText(), "1234.5");
    // The display follows the currency settings: symbol, separator, two decimals and brackets for
    // a negative amount. The edit text keeps a plain minus and no separator, so it can be typed in
    // again.
    EXPECT_EQ(c->DisplayText(), "($1,234.50)");
    EXPECT_EQ(c->Text(), "-1234.50");
    EXPECT_EQ(d->DisplayText(), "2/29/24");
    EXPECT_EQ(dt->DisplayText(), "2/29/24 1:05:09 PM");
    // A memo shows a placeholder in place of its content.
    EXPECT_EQ(t->FieldByName("m")->DisplayText(), "(MEMO)");
    // With formats: DisplayFormat for the display, EditFormat for editing.
    i->SetDisplayFormat("#,##0");
    f->SetDisplayFormat("0.000");
    f->SetEditFormat("0.0");
    d->SetDisplayFormat("dddd, d. mmmm yyyy");
    EXPECT_EQ(i->DisplayText(), "1,234");
    EXPECT_EQ(i->Text(), "1,234");   // no EditFormat: the display format
    EXPECT_EQ(f->DisplayText(), "1234.500");
    EXPECT_EQ(f->Text(), "1234.5");
    EXPECT_EQ(d->DisplayText(), "Thursday, 29. February 2024");
    // The variables at the time of the call.
    DecimalSeparator = U',';
    ThousandSeparator = U'.';
    ShortDateFormat = "dd.mm.yyyy";
    DateSeparator = U'.';
    // Same value and format as before, other output: "," and "." in a format only mark places, and
    // the characters come from the variables when the text is made.
    EXPECT_EQ(i->DisplayText(), "1.234");
    EXPECT_EQ(f->DisplayText(), "1234,500");
    // An empty format returns the field to ShortDateFormat.
    d->SetDisplayFormat("");
    EXPECT_EQ(d->DisplayText(), "29.02.2024");
    t->Edit();
    // Input is read with the same variables: the comma is the decimal sign, and 01.03.2024 is the
    // first of March because the short date format puts the day first.
    f->SetAsString("2,25");
    EXPECT_EQ(f->AsFloat(), 2.25);
    d->SetAsString("01.03.2024");
    EXPECT_EQ(d->AsDateTime(), EncodeDate(2024, 3, 1));
    t->Post();
    // The file keeps a decimal point and an ISO date, whatever the variables say.
    EXPECT_EQ(Scalar(R"(SELECT "f" || '|' || "d" FROM "T")"), "2.25|2024-03-01");
    // Undoes the German settings for the tests that follow in the same process.
    LoadDefaultFormatSettings();
}
