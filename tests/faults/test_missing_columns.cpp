// Operations of the component on tables that lack a column they need: the
// data-access layer's error passes out (or the list-index error where a
// row is written by position), what stood before stays as it was, nothing
// half-written remains, and the component's next operations still work.
#include "ExchangeTestSupport.h"
#include "FaultSupport.h"

using namespace lanx;
using namespace lanx::test;

namespace {

using Lines = std::vector<std::string>;

class MissingColumn : public ExchangeTest {
protected:
    void SetUp() override {
        ExchangeTest::SetUp();
        AddExample();
    }
    // Drops a column from a table (its indexes first); the other columns
    // keep their rows, which Before then holds. The component is made anew,
    // so that it opens the tables as they are now.
    void Drop(const std::string& table, const std::string& column, const std::string& index = "") {
        if (!index.empty()) Sql("DROP INDEX \"" + table + "." + index + "\"");
        Sql("ALTER TABLE \"" + table + "\" DROP COLUMN \"" + column + "\"");
        Before = AllRows(Db);
        Form = std::make_unique<TForm>(nullptr);
        Lanx = NewComponent(Form.get());
        ASSERT_TRUE(Lanx->OpenTables());
    }
    // Every row of Before still stands.
    void ExpectNothingLost() {
        const Lines now = AllRows(Db);
        for (const std::string& row : Before) EXPECT_NE(std::find(now.begin(), now.end(), row), now.end()) << row;
    }
    // The component as another operation finds it after the error: no table
    // left in the middle of a change, the lookup indexes in place, no range.
    void ExpectComponentWorks() {
        for (TTable* t : {Lanx->LangTable(), Lanx->TypeTable(), Lanx->NameTable(), Lanx->CaptionTable(),
                          Lanx->StringTable(), Lanx->SettingsTable()})
            EXPECT_EQ(t->State(), dsBrowse) << t->TableName();
        EXPECT_EQ(Lanx->TypeTable()->IndexName(), "TName");
        EXPECT_EQ(Lanx->NameTable()->IndexName(), "NName");
        EXPECT_EQ(Lanx->LangTable()->IndexName(), "LDisplay");
        EXPECT_EQ(Lanx->AddType("TProbe", 8), 0);
        EXPECT_EQ(Lanx->AddName("Probe1"), 0);
        EXPECT_EQ(Lanx->AddType("TProbe", 9), -2);
    }
    Lines Before;
};

template <class E>
std::string ErrorOf(const std::function<void()>& run) {
    try {
        run();
    } catch (const E& e) {
        return e.Message();
    } catch (const std::exception& e) {
        return std::string("another error: ") + e.what();
    }
    return "no error";
}

TEST_F(MissingColumn, SettingsTableWithoutLIDFailsTheOpening) {
    Sql(R"(DROP INDEX "LANXE.DB.LID"; ALTER TABLE "LANXE.DB" DROP COLUMN "LID")");
    TComponent owner(nullptr);
    auto* c = NewComponent(&owner);
    EXPECT_EQ(ErrorOf<EDatabaseError>([&] { c->OpenTables(); }), "Feld 'LID' nicht gefunden");
    EXPECT_FALSE(c->TablesOpen());
    EXPECT_EQ(c->ComponentCount(), 0);
}

TEST_F(MissingColumn, CaptionWithoutHintColumnIsNeitherAddedNorHalfReplaced) {
    Drop("LANXC.DB", "CHint");
    // A new row has one value more than the table has columns.
    EXPECT_EQ(ErrorOf<EListError>([&] { Lanx->AddCaption("English (US)", "TForm", "OKbtn", "OK", "hint", false); }),
              "Listenindex außerhalb des zulässigen Bereichs");
    // A replacement has written the caption when it meets the missing hint:
    // the row keeps both.
    EXPECT_EQ(ErrorOf<EDatabaseError>(
                  [&] { Lanx->AddCaption("English (US)", "TButton", "OKbtn", "Okay", "new hint", true); }),
              "Feld 'CHint' nicht gefunden");
    EXPECT_EQ(AllRows(Db), Before);
    ExpectComponentWorks();
}

TEST_F(MissingColumn, StringWithoutTextColumnIsNeitherAddedNorReplaced) {
    Drop("LANXS.DB", "SText");
    EXPECT_EQ(ErrorOf<EListError>([&] { Lanx->AddString(3, "English (US)", "Three", false); }),
              "Listenindex außerhalb des zulässigen Bereichs");
    EXPECT_EQ(ErrorOf<EDatabaseError>([&] { Lanx->AddString(1, "English (US)", "Hello", true); }),
              "Feld 'SText' nicht gefunden");
    EXPECT_EQ(AllRows(Db), Before);
    ExpectComponentWorks();
}

TEST_F(MissingColumn, ExportWithoutRegionColumnWritesNoFile) {
    Drop("LANXL.DB", "LRegion");
    const std::string file = Dir.File("export.ini");
    EXPECT_EQ(ErrorOf<EDatabaseError>([&] { Lanx->ExportToFile("English (US)", file); }),
              "Feld 'LRegion' nicht gefunden");
    EXPECT_FALSE(FileExists(file));
    ExpectNothingLost();
    ExpectComponentWorks();
}

TEST_F(MissingColumn, ExportWithoutTextColumnKeepsWhatItWroteAndGivesTheLookupsTheirIndexesBack) {
    Drop("LANXS.DB", "SText");
    const std::string file = Dir.File("export.ini");
    EXPECT_EQ(ErrorOf<EDatabaseError>([&] { Lanx->ExportToFile("English (US)", file); }),
              "Feld 'SText' nicht gefunden");
    const std::string written = ReadFile(file);
    EXPECT_NE(written.find("[en_US.TButton]\nSTRINGbtn=Messages|Show a message|Shows message string 1\n"),
              std::string::npos)
        << written;
    EXPECT_EQ(written.find("[en_US.Strings]"), std::string::npos) << written;
    ExpectComponentWorks();
    // The walk finds its rows by type and name again.
    auto* button = new TButton(Form.get());
    button->SetName("OKbtn");
    Lanx->TranslateComponent(Form.get());
    EXPECT_EQ(button->Caption(), "OK");
    EXPECT_EQ(Lanx->CaptionTable()->RecordCount(), 3);
}

TEST_F(MissingColumn, ExportWithShortSettingsTableRaisesTheListErrorAfterTheKeysBefore) {
    Drop("LANXE.DB", "LongDayNames");
    const std::string file = Dir.File("export.ini");
    EXPECT_EQ(ErrorOf<EListError>([&] { Lanx->ExportToFile("English (US)", file); }),
              "Listenindex außerhalb des zulässigen Bereichs");
    const Lines settings = SectionLines(ReadFile(file), "en_US.Settings");
    ASSERT_EQ(settings.size(), 17u);
    EXPECT_EQ(settings.back(), "ShortDayNames=Sun|Mon|Tue|Wed|Thu|Fri|Sat");
    ExpectComponentWorks();
}

// An import that meets the missing column keeps every row it wrote before.
TEST_F(MissingColumn, ImportWithoutTextColumnKeepsTheLanguageTypesAndSettings) {
    Drop("LANXS.DB", "SText");
    const std::string file = Dir.File("import.ini");
    WriteFile(file, "[Lang]\nDeutsch=de_DE\n[Types]\nTLabel=8\n[de_DE.Settings]\nCurrencyString=EUR\n"
                    "[de_DE.Strings]\n1=Eins\n");
    EXPECT_EQ(ErrorOf<EListError>([&] { Lanx->ImportFromFile(file); }),
              "Listenindex außerhalb des zulässigen Bereichs");
    EXPECT_EQ(Rows(R"(SELECT "LLang", "LRegion" FROM "LANXL.DB" WHERE "LDisplay" = 'Deutsch')"), Lines{"de|DE"});
    EXPECT_EQ(Rows(R"(SELECT "TType" FROM "LANXT.DB" WHERE "TName" = 'TLabel')"), Lines{"8"});
    EXPECT_EQ(SettingsOf("Deutsch").at(0).substr(0, 4), "EUR|");
    EXPECT_EQ(RowCount(Db, "LANXS.DB"), 2);
    ExpectNothingLost();
    ExpectComponentWorks();
}

TEST_F(MissingColumn, ImportWithoutHintColumnKeepsTheStringsAndTheNameBeforeTheCaption) {
    Drop("LANXC.DB", "CHint");
    const std::string file = Dir.File("import.ini");
    WriteFile(file, "[Lang]\nDeutsch=de_DE\n[Types]\nTLabel=8\n[de_DE.Strings]\n1=Eins\n2=Zwei\n"
                    "[de_DE.TLabel]\nLabel7=Sieben|\nLabel8=Acht|\n");
    EXPECT_EQ(ErrorOf<EListError>([&] { Lanx->ImportFromFile(file); }),
              "Listenindex außerhalb des zulässigen Bereichs");
    EXPECT_EQ(Rows(R"(SELECT S."SID", S."SText" FROM "LANXS.DB" S JOIN "LANXL.DB" L USING ("LID")
                     WHERE L."LDisplay" = 'Deutsch' ORDER BY 1)"),
              (Lines{"1|Eins", "2|Zwei"}));
    EXPECT_EQ(Rows(R"(SELECT "NName" FROM "LANXN.DB" WHERE "NName" LIKE 'Label%')"), Lines{"Label7"});
    EXPECT_EQ(RowCount(Db, "LANXC.DB"), 3);
    ExpectNothingLost();
    ExpectComponentWorks();
}

// The reading operations (message strings, the walk, the locale step) on
// a table without a column they read: the error names the column, and the
// operations that do not need it go on.
struct TReadCase {
    const char* Table;
    const char* Column;
    enum { Strings, Walk, Locale } Needs;   // the operation that reads the column
};
void PrintTo(const TReadCase& c, std::ostream* os) { *os << c.Column; }

class MissingColumnForReading : public MissingColumn, public ::testing::WithParamInterface<TReadCase> {};

TEST_P(MissingColumnForReading, NamesTheColumnAndTheOtherOperationsGoOn) {
    const TReadCase& c = GetParam();
    Drop(c.Table, c.Column);
    auto* button = new TButton(Form.get());
    button->SetName("OKbtn");
    auto getString = [&] { return Lanx->GetString(1); };
    auto walk = [&] {
        Lanx->TranslateComponent(Form.get());
        return button->Caption();
    };
    const std::string missing = Format("Feld '%s' nicht gefunden", {c.Column});
    if (c.Needs == TReadCase::Locale) {
        EXPECT_EQ(ErrorOf<EDatabaseError>([&] { Lanx->ApplyLocale(); }), missing);
    }
    if (c.Needs == TReadCase::Strings) {
        EXPECT_EQ(ErrorOf<EDatabaseError>([&] { getString(); }), missing);
    } else {
        EXPECT_EQ(getString(), "Welcome to the demonstration.");
    }
    if (c.Needs == TReadCase::Walk) {
        EXPECT_EQ(ErrorOf<EDatabaseError>([&] { walk(); }), missing);
    } else {
        EXPECT_EQ(walk(), "OK");
    }
    ExpectNothingLost();
}

INSTANTIATE_TEST_SUITE_P(Columns, MissingColumnForReading,
                         ::testing::Values(TReadCase{"LANXS.DB", "SText", TReadCase::Strings},
                                           TReadCase{"LANXT.DB", "TType", TReadCase::Walk},
                                           TReadCase{"LANXC.DB", "CHint", TReadCase::Walk},
                                           TReadCase{"LANXE.DB", "TimePMString", TReadCase::Locale}),
                         [](const auto& info) { return std::string(info.param.Column); });

}  // namespace
