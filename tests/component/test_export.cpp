// Export of a language into an exchange file: the file's exact content, the
// merge into an existing file, value forms, and what an error leaves behind.
#include <algorithm>
#include <climits>

#include "ExchangeTestSupport.h"

using namespace lanx;
using namespace lanx::test;

namespace {

using Lines = std::vector<std::string>;

class ExportTest : public ExchangeTest {
protected:
    // Dir comes from the base class, so it is constructed before this initializer uses it. Only
    // the path is built here; no file exists until a test writes or exports one.
    std::string File = Dir.File("exchange.ini");
};

TEST_F(ExportTest, ExampleLanguageComesOutEntryForEntry) {
    AddExample();
    ASSERT_EQ(Lanx->ExportToFile("English (US)", File), 0);
    EXPECT_EQ(ReadFile(File), ExampleFile());
}

// A text with blanks at its edges (the French thousands separator is a
// single blank) or with the same quote at both edges is written between
// double quotes, so that it reads back as it is, even after an editor has
// stripped the blanks at the ends of the lines; every other text stands as
// it is.
TEST_F(ExportTest, TextsWithBlanksOrQuotesAtTheirEdgesAreQuoted) {
    AddExample();
    // The statement has no WHERE and goes past the component straight to the table. It sets up
    // three edges: a lone blank, a text with the same quote at both ends, and one with a quote
    // only at the start, which must come out unquoted.
    Sql(R"(UPDATE "LANXE.DB" SET "ThousandSeparator" = ' ', "TimeAMString" = '"am"', "TimePMString" = '"pm')");
    // The blank before OK and the one after Accept end up at the two edges of the joined value "
    // OK|Accept ". The quotes therefore go once around caption, bar and hint together, not around
    // each part.
    ASSERT_EQ(Lanx->AddCaption("English (US)", "TButton", "OKbtn", " OK", "Accept ", true), 0);
    ASSERT_EQ(Lanx->AddString(3, "English (US)", "'quoted'", false), 0);
    ASSERT_EQ(Lanx->ExportToFile("English (US)", File), 0);
    const std::string file = ReadFile(File);
    const Lines settings = SectionLines(file, "en_US.Settings");
    EXPECT_NE(std::find(settings.begin(), settings.end(), "ThousandSeparator=\" \""), settings.end());
    EXPECT_NE(std::find(settings.begin(), settings.end(), "TimeAMString=\"\"am\"\""), settings.end());
    EXPECT_NE(std::find(settings.begin(), settings.end(), "TimePMString=\"pm"), settings.end());
    EXPECT_NE(std::find(settings.begin(), settings.end(), "DecimalSeparator=."), settings.end());
    EXPECT_EQ(SectionLines(file, "en_US.TButton"),
              (Lines{"STRINGbtn=Messages|Show a message|Shows message string 1", "OKbtn=\" OK|Accept \""}));
    EXPECT_EQ(SectionLines(file, "en_US.Strings"),
              (Lines{"1=Welcome to the demonstration.", "2=This is the second form.", "3=\"'quoted'\""}));

    // An editor strips the blanks at the ends of the lines; the language
    // comes back as it was.
    std::string stripped;
    for (const auto& [section, lines] : Sections(file)) {
        stripped += "[" + section + "]\n";
        // The line is taken by value so that it can be trimmed in place. ThousandSeparator=" "
        // ends in a quote and survives the trimming; without the quotes its blank would be gone
        // and the import would read an empty text.
        for (std::string line : lines) {
            while (!line.empty() && line.back() == ' ') line.pop_back();
            stripped += line + "\n";
        }
    }
    WriteFile(File, stripped);
    // This snapshot must be taken before the next statements overwrite the settings and the
    // caption with x. Otherwise the comparison after the import would not show that the file
    // brought the old texts back.
    const Lines before = SettingsOf("English (US)");
    Sql(R"(UPDATE "LANXE.DB" SET "ThousandSeparator" = 'x', "TimeAMString" = 'x', "TimePMString" = 'x')");
    ASSERT_EQ(Lanx->AddCaption("English (US)", "TButton", "OKbtn", "x", "x", true), 0);
    ASSERT_EQ(Lanx->ImportFromFile(File), 0);
    EXPECT_EQ(SettingsOf("English (US)"), before);
    // The literal also pins the snapshot itself, so two equally wrong states cannot pass. Its
    // fourth field is the single blank, and the quotes around am and before pm are part of the
    // stored texts.
    EXPECT_EQ(before, Lines{"$|0|0| |.|2|/|m/d/yy|dddd, mmmm d, yyyy|:|\"am\"|\"pm|h:nn AMPM|h:nn:ss AMPM|"
                            "Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec|"
                            "January|February|March|April|May|June|July|August|September|October|November|December|"
                            "Sun|Mon|Tue|Wed|Thu|Fri|Sat|Sunday|Monday|Tuesday|Wednesday|Thursday|Friday|Saturday"});
    const Lines captions = Captions(), strings = Strings();
    EXPECT_NE(std::find(captions.begin(), captions.end(), "English (US)|TButton|OKbtn| OK|Accept "), captions.end());
    EXPECT_NE(std::find(strings.begin(), strings.end(), "English (US)|3|'quoted'"), strings.end());
}

TEST_F(ExportTest, CaptionRowsWithoutTypeOrNameAndOtherLanguagesAreLeftOut) {
    AddExample();
    ASSERT_EQ(Lanx->AddLanguage("de", "DE", "Deutsch"), 0);
    // The Deutsch caption shares type and name with the example's button, so only the language
    // tells the rows apart. If the export did not restrict itself to one language, Gut would show
    // up in the English section.
    ASSERT_EQ(Lanx->AddCaption("Deutsch", "TButton", "OKbtn", "Gut", "", false), 0);
    ASSERT_EQ(Lanx->AddString(3, "Deutsch", "Drei", false), 0);
    // English caption rows whose type id or name id has no row.
    Sql(R"(INSERT INTO "LANXC.DB" VALUES (1, 999, 1, 'no type', 'x');
           INSERT INTO "LANXC.DB" VALUES (1, 2, 999, 'no name', 'x');
           INSERT INTO "LANXC.DB" VALUES (1, 0, 2, 'no type either', 'x'))");
    ASSERT_EQ(Lanx->ExportToFile("English (US)", File), 0);
    EXPECT_EQ(ReadFile(File), ExampleFile());
}

TEST_F(ExportTest, UnknownLanguageTouchesNoFile) {
    AddExample();
    // The result -4 stands for a display name that no language has. It has to be found out before
    // the file is opened for writing, since even an empty new file would fail the next check.
    EXPECT_EQ(Lanx->ExportToFile("Klingon", File), -4);
    EXPECT_FALSE(FileExists(File));

    // The comment line and the foreign Lang entry are there so that a rewrite or a merge would
    // change the content visibly.
    const std::string before = "; kept\n[Lang]\nOther=xx_YY\n";
    WriteFile(File, before);
    EXPECT_EQ(Lanx->ExportToFile("Klingon", File), -4);
    EXPECT_EQ(ReadFile(File), before);
}

TEST_F(ExportTest, LanguageWithoutRowsOfItsOwn) {
    AddExample();
    // This adds just the language row. The types in the expected file come from the table shared
    // by the languages, and they do not stand in the order of their numbers: TButton=2 comes
    // before TForm=1.
    ASSERT_EQ(Lanx->AddLanguage("xx", "YY", "Empty"), 0);
    // The "Lang" key is the display name as the table holds it.
    ASSERT_EQ(Lanx->ExportToFile("EMPTY", File), 0);
    // Every type, no caption or strings section, all settings keys with
    // empty texts and zeros.
    EXPECT_EQ(ReadFile(File),
              "[Lang]\nEmpty=xx_YY\n"
              "[Types]\nTButton=2\nTForm=1\n"
              "[xx_YY.Settings]\nCurrencyString=\nCurrencyFormat=0\nNegCurrFormat=0\nThousandSeparator=\n"
              "DecimalSeparator=\nCurrencyDecimals=0\nDateSeparator=\nShortDateFormat=\nLongDateFormat=\n"
              "TimeSeparator=\nTimeAMString=\nTimePMString=\nShortTimeFormat=\nLongTimeFormat=\n"
              "ShortMonthNames=\nLongMonthNames=\nShortDayNames=\nLongDayNames=\n");
}

TEST_F(ExportTest, NoTypesNoTypesSection) {
    // The second code is empty, yet the underscore stays in the language's code. That gives
    // Bare=xx_ and the section prefix "xx_.".
    ASSERT_EQ(Lanx->AddLanguage("xx", "", "Bare"), 0);
    ASSERT_EQ(Lanx->ExportToFile("Bare", File), 0);
    const TSections sections = Sections(ReadFile(File));
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0].first, "Lang");
    EXPECT_EQ(sections[0].second, Lines{"Bare=xx_"});
    EXPECT_EQ(sections[1].first, "xx_.Settings");
    // The 18 settings keys are written even for a language without settings, so an importer finds
    // the complete set.
    EXPECT_EQ(sections[1].second.size(), 18u);
}

TEST_F(ExportTest, SecondLanguageMergesIntoTheFile) {
    AddExample();
    ASSERT_EQ(Lanx->ExportToFile("English (US)", File), 0);
    ASSERT_EQ(Lanx->AddLanguage("de", "DE", "Deutsch"), 0);
    // TLabel joins after the first export and has no Deutsch caption. It must therefore be added
    // to the Types list without getting a section de_DE.TLabel.
    ASSERT_EQ(Lanx->AddType("TLabel", 3), 0);
    ASSERT_EQ(Lanx->AddCaption("Deutsch", "TButton", "OKbtn", "Gut", "Eingaben annehmen", false), 0);
    ASSERT_EQ(Lanx->AddString(7, "Deutsch", "Sieben", false), 0);
    ASSERT_EQ(Lanx->ExportToFile("Deutsch", File), 0);

    const std::string file = ReadFile(File);
    const TSections example = Sections(ExampleFile());
    const TSections merged = Sections(file);
    // The three additional sections are Settings, TButton and Strings of de_DE. Lang and Types are
    // shared between the languages and only grow, which is why the comparison of untouched
    // sections below starts at index 2.
    ASSERT_EQ(merged.size(), example.size() + 3);
    EXPECT_EQ(merged[0].second, (Lines{"English (US)=en_US", "Deutsch=de_DE"}));
    EXPECT_EQ(merged[1].second, (Lines{"TButton=2", "TForm=1", "TLabel=3"}));
    // The first language's sections stay as they were, in their places.
    for (size_t i = 2; i < example.size(); ++i) EXPECT_EQ(merged[i], example[i]) << example[i].first;
    EXPECT_EQ(merged[example.size()].first, "de_DE.Settings");
    EXPECT_EQ(merged[example.size() + 1], (TSections::value_type{"de_DE.TButton", {"OKbtn=Gut|Eingaben annehmen"}}));
    EXPECT_EQ(merged[example.size() + 2], (TSections::value_type{"de_DE.Strings", {"7=Sieben"}}));
}

TEST_F(ExportTest, SameLanguageAgainKeepsEveryEntryInItsPlace) {
    AddExample();
    ASSERT_EQ(Lanx->ExportToFile("English (US)", File), 0);
    // An entry that the export does not write, added by hand.
    std::string before = ReadFile(File);
    // The foreign entry goes between messages 1 and 2, so the test covers its position as well as
    // its survival. If the text searched for were missing, insert would throw std::out_of_range.
    before.insert(before.find("2=This"), "99=kept\n");
    WriteFile(File, before);

    ASSERT_EQ(Lanx->AddString(1, "English (US)", "Changed", true), 0);
    ASSERT_EQ(Lanx->ExportToFile("English (US)", File), 0);

    // The expectation is the previous file with a single line exchanged, so a reordered entry, a
    // lost 99=kept or a changed line elsewhere makes the comparison fail.
    std::string expected = before;
    const std::string old = "1=Welcome to the demonstration.";
    expected.replace(expected.find(old), old.size(), "1=Changed");
    EXPECT_EQ(ReadFile(File), expected);
}

TEST_F(ExportTest, CaptionValuesAreCutAtTwoHundredFiftyFiveCharacters) {
    ASSERT_EQ(Lanx->AddLanguage("xx", "YY", "Long"), 0);
    ASSERT_EQ(Lanx->AddType("TButton", 2), 0);
    // The unit is a string because ä, ö and € take more than one byte in UTF-8. With them, a cut
    // by bytes would give other results than a cut by characters.
    auto repeat = [](const std::string& s, int n) {
        std::string r;
        for (int i = 0; i < n; ++i) r += s;
        return r;
    };
    struct Case {
        const char* Name;
        std::string Caption, Hint, Value;
    };
    // The cut applies to caption, bar and hint joined together. LongHint keeps 200 + 1 + 54 = 255
    // characters, so 46 of the hint's 100 are dropped. A caption of 254 leaves room for the bar
    // alone, and one of 255 not even for that. In Bars the hint has a bar of its own, which is
    // kept.
    const std::vector<Case> cases = {
        {"Short", "OK", "", "OK|"},
        {"Bars", "Go", "Short|Long text", "Go|Short|Long text"},
        {"LongHint", repeat("ä", 200), repeat("ö", 100), repeat("ä", 200) + "|" + repeat("ö", 54)},
        {"NoRoomForHint", repeat("€", 254), "hint", repeat("€", 254) + "|"},
        {"NoRoomForBar", repeat("€", 255), "hint", repeat("€", 255)},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Lanx->AddName(c.Name), 0);
        ASSERT_EQ(Lanx->AddCaption("Long", "TButton", c.Name, c.Caption, c.Hint, false), 0);
    }
    ASSERT_EQ(Lanx->ExportToFile("Long", File), 0);
    Lines expected;
    // The captions are expected in the order in which their names were added, not alphabetically:
    // Short stands before Bars.
    for (const Case& c : cases) expected.push_back(std::string(c.Name) + "=" + c.Value);
    EXPECT_EQ(SectionLines(ReadFile(File), "xx_YY.TButton"), expected);
}

TEST_F(ExportTest, EveryMessageNumberInOrderWithTextsAsStored) {
    ASSERT_EQ(Lanx->AddLanguage("xx", "YY", "Numbers"), 0);
    ASSERT_EQ(Lanx->AddLanguage("aa", "BB", "Other"), 0);
    // The numbers are added out of order and include both ends of the 32-bit range, while the file
    // must list them ascending. Number 0 has an empty text and still gets its line, "0=".
    ASSERT_EQ(Lanx->AddString(INT32_MAX, "Numbers", "highest", false), 0);
    ASSERT_EQ(Lanx->AddString(0, "Numbers", "", false), 0);
    ASSERT_EQ(Lanx->AddString(INT32_MIN, "Numbers", "lowest", false), 0);
    // In the raw string each backslash is a character of its own. The text must reach the file
    // unchanged, with no escape resolved and no backslash doubled.
    ASSERT_EQ(Lanx->AddString(-5, "Numbers", R"(line\nnext\ttab \\ back\slash)", false), 0);
    // The same lowest number under a second language checks that the export stays within the rows
    // of the language asked for.
    ASSERT_EQ(Lanx->AddString(INT32_MIN, "Other", "not this one", false), 0);
    ASSERT_EQ(Lanx->ExportToFile("Numbers", File), 0);
    EXPECT_EQ(SectionLines(ReadFile(File), "xx_YY.Strings"),
              (Lines{"-2147483648=lowest", R"(-5=line\nnext\ttab \\ back\slash)", "0=", "2147483647=highest"}));
}

// The current language is Deutsch, whose caption of Label1 and message
// string 1 must come out right after an export of another language failed.
class ExportErrorTest : public ExportTest {
protected:
    void SetUp() override {
        ExportTest::SetUp();
        AddExample();
        ASSERT_EQ(Lanx->AddLanguage("de", "DE", "Deutsch"), 0);
        ASSERT_EQ(Lanx->AddType("TLabel", 5), 0);
        ASSERT_EQ(Lanx->AddName("Label1"), 0);
        ASSERT_EQ(Lanx->AddCaption("Deutsch", "TLabel", "Label1", "Hallo", "Gruß", false), 0);
        ASSERT_EQ(Lanx->AddString(1, "Deutsch", "Eins", false), 0);
        ASSERT_TRUE(Lanx->SetLanguage("Deutsch"));
        ASSERT_EQ(Label->Caption(), "Hallo");
        // SetLanguage has just translated the label. Overwriting it here means that the first
        // translation after a failed export has to do real work to bring Hallo back.
        Label->SetCaption("untranslated");
    }

    // What the component does after a failed export: lookups by name, no
    // range left on the captions or strings table, no INI object held.
    void ExpectComponentWorks() {
        // An export that ends in an exception must still have put these two indexes back, because
        // finding a type or a component name depends on them.
        EXPECT_EQ(Lanx->TypeTable()->IndexName(), "TName");
        EXPECT_EQ(Lanx->NameTable()->IndexName(), "NName");
        // With a range set, RecordCount covers only the rows inside it. Equality with the plain
        // SQL count therefore shows that the range was cancelled; the strings table is checked the
        // same way.
        EXPECT_EQ(Lanx->CaptionTable()->RecordCount(), std::stoi(Rows(R"(SELECT COUNT(*) FROM "LANXC.DB")")[0]));
        EXPECT_EQ(Lanx->StringTable()->RecordCount(), std::stoi(Rows(R"(SELECT COUNT(*) FROM "LANXS.DB")")[0]));
        EXPECT_FALSE(Lanx->HoldsIniFile());
        // Message 1 exists in both languages, so Eins also shows that the exported language did
        // not replace the current one.
        EXPECT_EQ(Lanx->GetString(1), "Eins");
        Lanx->TranslateComponent(Form.get());
        EXPECT_EQ(Label->Caption(), "Hallo");
        EXPECT_EQ(Lanx->GetLanguage(), "Deutsch");
    }
};

TEST_F(ExportErrorTest, UnwritableFileRaisesTheWriteError) {
    ASSERT_TRUE(std::filesystem::create_directory(Dir.File("directory")));
    // The three paths fail differently: the parent directory is missing, the Linux device
    // /dev/full opens but refuses writes for lack of space, and a directory stands where the file
    // should be. One component goes through them in turn, so each round starts from what the
    // previous failure left behind.
    for (const std::string& file : {Dir.File("missing/exchange.ini"), std::string("/dev/full"), Dir.File("directory")}) {
        SCOPED_TRACE(file);
        try {
            Lanx->ExportToFile("English (US)", file);
            ADD_FAILURE() << "no error";
        } catch (const EIniFileException& e) {
            EXPECT_EQ(std::string(e.what()), "Kann nicht nach " + file + " schreiben");
        }
        ExpectComponentWorks();
    }
    // The export must not create a missing parent directory on its own.
    EXPECT_FALSE(FileExists(Dir.File("missing")));
}

struct Unholdable {
    const char* What;
    // The function returns void because the ASSERT macros need that. A failing ASSERT inside it
    // ends only the function, not the test that calls it.
    std::function<void(TTestLANX&)> Add;  // adds to "English (US)" what the file cannot hold
    const char* Section;                  // the entry the error names
    // Section and Key are given as the message shows them, so a line break in a key appears as a
    // backslash followed by n.
    const char* Key;
    const char* Fragment;                 // must not reach the file
};

// GoogleTest finds this overload through the namespace of Unholdable and prints the label; without
// it a parameter would be shown as raw bytes.
void PrintTo(const Unholdable& u, std::ostream* os) { *os << u.What; }

class UnholdableEntry : public ExportErrorTest, public ::testing::WithParamInterface<Unholdable> {};

TEST_P(UnholdableEntry, RaisesAClearErrorAndRestoresTheLookups) {
    const Unholdable& u = GetParam();
    u.Add(*Lanx);
    try {
        Lanx->ExportToFile("English (US)", File);
        ADD_FAILURE() << "no error";
    } catch (const EIniFileException& e) {
        const std::string message = e.what();
        // The blank after the key closes it, so that key 5 does not also match a message about key
        // 55.
        EXPECT_TRUE(message.starts_with(std::string("Eintrag [") + u.Section + "] " + u.Key + " ")) << message;
        EXPECT_NE(message.find(File), std::string::npos) << message;
    }
    ExpectComponentWorks();
    // Nothing of the refused entry reached the file, and what did reads back
    // as the entries that were written.
    const std::string file = ReadFile(File);
    EXPECT_EQ(file.find(u.Fragment), std::string::npos) << file;
    // Entries written before the refused one may already be in the file, so it can be incomplete.
    // What is checked is that nothing foreign stands in it.
    for (const auto& [section, lines] : Sections(file)) {
        // The iterator found below points into this copy, so both have to live in the same loop
        // body.
        const TSections example = Sections(ExampleFile());
        const auto it = std::find_if(example.begin(), example.end(), [&](const auto& s) { return s.first == section; });
        if (section == "Types") continue;  // also lists TLabel and what was added
        // A section that the example lacks fails here, so not even the header of a refused entry
        // such as en_US.TLabel may be left behind.
        ASSERT_NE(it, example.end()) << section;
        for (const std::string& line : lines)
            EXPECT_NE(std::find(it->second.begin(), it->second.end(), line), it->second.end()) << line;
    }
}

// The last two cases add a type without any caption. That is enough for an error, because the
// Types section lists types whether or not the language uses them.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnholdableEntry,
    ::testing::Values(
        Unholdable{"equals sign in a component name",
                   [](TTestLANX& c) {
                       // The tables accept this name, but as a line a=b=Bad| it would read back as
                       // key a with the value b=Bad|.
                       ASSERT_EQ(c.AddName("a=b"), 0);
                       ASSERT_EQ(c.AddCaption("English (US)", "TButton", "a=b", "Bad", "", false), 0);
                   },
                   "en_US.TButton", "a=b", "Bad|"},
        Unholdable{"line break in a component name",
                   [](TTestLANX& c) {
                       // The fragment "second" also occurs in message string 2 of the example.
                       // This case therefore relies on the strings being written after the
                       // captions, where the export no longer arrives.
                       ASSERT_EQ(c.AddName("first\nsecond"), 0);
                       ASSERT_EQ(c.AddCaption("English (US)", "TButton", "first\nsecond", "Bad", "", false), 0);
                   },
                   "en_US.TButton", "first\\nsecond", "second"},
        Unholdable{"bracket in a type name",
                   [](TTestLANX& c) {
                       // The header [en_US.T]x] would end at its first closing bracket and read
                       // back as section en_US.T. The key OKbtn is valid here; it is the section
                       // that gets refused.
                       ASSERT_EQ(c.AddType("T]x", 9), 0);
                       ASSERT_EQ(c.AddCaption("English (US)", "T]x", "OKbtn", "Bad", "", false), 0);
                   },
                   "en_US.T]x", "OKbtn", "Bad|"},
        Unholdable{"line break in a caption",
                   [](TTestLANX& c) {
                       ASSERT_EQ(c.AddCaption("English (US)", "TLabel", "Label1", "Bad\nline", "", false), 0);
                   },
                   "en_US.TLabel", "Label1", "Bad"},
        Unholdable{"line break in a message string",
                   [](TTestLANX& c) { ASSERT_EQ(c.AddString(5, "English (US)", "Bad\r\nline", false), 0); },
                   "en_US.Strings", "5", "Bad"},
        Unholdable{"equals sign in a type name",
                   [](TTestLANX& c) { ASSERT_EQ(c.AddType("T=x", 9), 0); }, "Types", "T=x", "T=x"},
        Unholdable{"line break in a type name",
                   [](TTestLANX& c) { ASSERT_EQ(c.AddType("TLine\nBreak", 9), 0); }, "Types", "TLine\\nBreak",
                   "Break"}),
    [](const ::testing::TestParamInfo<Unholdable>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names and requires them
        // to be unique. Labels in What should therefore use nothing but letters and blanks, and no
        // label may occur twice.
        std::string name = info.param.What;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

}  // namespace
