// Import of an exchange file: languages, types, settings rows, strings and
// captions, the defaults for what the file lacks, and how it stops.
#include <climits>

#include "ExchangeTestSupport.h"

using namespace lanx;
using namespace lanx::test;

namespace {

using Lines = std::vector<std::string>;

// The settings of a row that the file gave no values for.
const Lines kDefaultSettings = {"$", "1", "1", ",", ".", "2", "-", "yy/mm/dd", "yyyy/mm/dd", ":", "am", "pm",
                                "hh:nn", "hh:nn:ss", "?|?|?|?|?|?|?|?|?|?|?|?|", "?|?|?|?|?|?|?|?|?|?|?|?|",
                                "?|?|?|?|?|?|?|", "?|?|?|?|?|?|?|"};

// Gives a list the form in which these tests compare rows: the values with "|" between them, none
// before the first or after the last. {"a", "", "b"} becomes "a||b", so an empty value keeps its
// place, and an empty list becomes the empty text. Bars inside a value are not escaped, so a
// joined row can't be split back by its bars.
std::string Joined(const Lines& values) {
    std::string r;
    for (size_t i = 0; i < values.size(); ++i) r += (i ? "|" : "") + values[i];
    return r;
}

// Adds import helpers to the exchange fixture. The row queries sort by id without selecting it, so
// an expected list checks the order in which the rows were added as well as their content. A test
// that lists rows in another order than the import adds them fails.
class ImportTest : public ExchangeTest {
protected:
    // Writes the file and imports it.
    int16_t Import(const std::string& bytes) {
        WriteFile(File, bytes);
        return Lanx->ImportFromFile(File);
    }
    Lines Languages() const { return Rows(R"(SELECT "LLang", "LRegion", "LDisplay" FROM "LANXL.DB" ORDER BY "LID")"); }
    Lines Types() const { return Rows(R"(SELECT "TName", "TType" FROM "LANXT.DB" ORDER BY "TID")"); }
    Lines Names() const { return Rows(R"(SELECT "NName" FROM "LANXN.DB" ORDER BY "NID")"); }
    // Every table's rows, for "nothing changed" checks.
    Lines Everything() const {
        Lines all;
        // The table's name goes in front of its rows, so a failed comparison shows which table
        // differs and equal rows of two tables stay apart. The inner parentheses join the
        // separator to the std::string first; without them two character pointers would be added,
        // which does not compile.
        for (const char* t : {"LANXL.DB", "LANXT.DB", "LANXN.DB", "LANXC.DB", "LANXS.DB", "LANXE.DB"})
            for (std::string& row : Rows(std::string("SELECT * FROM \"") + t + "\" ORDER BY rowid"))
                all.push_back(t + (": " + row));
        return all;
    }
    // Whether a refused settings row could still be posted: moving the
    // languages table makes its detail post a pending change.
    void MoveLanguages() {
        // The list is thrown away; the call is made only for the movement it causes in the
        // languages table.
        TStringList list;
        Lanx->GetLanguageList(list);
    }

    // Dir belongs to a base class and is therefore constructed before this initializer uses it.
    std::string File = Dir.File("import.ini");
};

TEST_F(ImportTest, ExampleFileGivesANewLanguage) {
    ASSERT_EQ(Import(ExampleFile()), 0);
    EXPECT_EQ(Languages(), Lines{"en|US|English (US)"});
    // Types in the order of the "Types" keys; names as the captions meet them.
    EXPECT_EQ(Types(), (Lines{"TButton|2", "TForm|1"}));
    EXPECT_EQ(Names(), (Lines{"STRINGbtn", "OKbtn", "Form1"}));
    EXPECT_EQ(Captions(), (Lines{"English (US)|TButton|STRINGbtn|Messages|Show a message|Shows message string 1",
                                 "English (US)|TButton|OKbtn|OK|Accept the entries",
                                 "English (US)|TForm|Form1|Translation demo|"}));
    EXPECT_EQ(Strings(), (Lines{"English (US)|1|Welcome to the demonstration.",
                                "English (US)|2|This is the second form."}));
    // The settings row must carry the id of the one imported language, which is the first id given
    // out.
    EXPECT_EQ(Rows(R"(SELECT "LID" FROM "LANXE.DB")"), Lines{"1"});
    // One row of 18 settings. The last four are name lists with bars of their own, so the text has
    // 14 + 12 + 12 + 7 + 7 = 52 parts between bars.
    EXPECT_EQ(SettingsOf("English (US)"),
              Lines{"$|0|0|,|.|2|/|m/d/yy|dddd, mmmm d, yyyy|:|AM|PM|h:nn AMPM|h:nn:ss AMPM|"
                    "Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec|"
                    "January|February|March|April|May|June|July|August|September|October|November|December|"
                    "Sun|Mon|Tue|Wed|Thu|Fri|Sat|Sunday|Monday|Tuesday|Wednesday|Thursday|Friday|Saturday"});
}

// Exports one language, spoils a string, a caption and two settings, then imports the export.
// Since the whole of all six tables is compared, ids included, a row that was deleted and added
// under a new id would fail the test as much as a wrong text.
TEST_F(ImportTest, ReimportRestoresWhatTheFileHolds) {
    AddExample();
    ASSERT_EQ(Lanx->AddLanguage("de", "DE", "Deutsch"), 0);
    ASSERT_EQ(Lanx->AddString(1, "Deutsch", "Eins", false), 0);
    // The current language is deliberately not the one exported and imported, so the checks at the
    // end can tell whether the import switches languages or loads the imported settings into the
    // formatting variables.
    ASSERT_TRUE(Lanx->SetLanguage("Deutsch"));
    const std::string currency = CurrencyString;
    ASSERT_EQ(Lanx->ExportToFile("English (US)", File), 0);
    const Lines before = Everything();

    ASSERT_EQ(Lanx->AddString(1, "English (US)", "changed", true), 0);
    ASSERT_EQ(Lanx->AddCaption("English (US)", "TButton", "OKbtn", "changed", "", true), 0);
    Sql(R"(UPDATE "LANXE.DB" SET "CurrencyString" = 'changed', "CurrencyDecimals" = 9)");
    // Guards the test itself: if the three changes had not reached the tables, the comparison
    // after the import would hold without the import doing anything.
    ASSERT_NE(Everything(), before);

    // Calls the component directly, because the Import helper would first write other bytes over
    // the exported file.
    EXPECT_EQ(Lanx->ImportFromFile(File), 0);
    // Rows replaced in place; no row added.
    EXPECT_EQ(Everything(), before);
    // The current language stays, and so does what it shows.
    EXPECT_EQ(Lanx->GetLanguage(), "Deutsch");
    EXPECT_EQ(Lanx->GetString(1), "Eins");
    EXPECT_EQ(CurrencyString, currency);
}

// A language code as the file lists it and the row it must give. The row shows how the code is
// split: "a_b_c" gives language a and region b, dropping the rest; "de" without an underscore uses
// de for both; "xx_" leaves the region empty.
struct CodeCase {
    const char* Code;
    const char* Row;  // LLang|LRegion|LDisplay
};

// Found by GoogleTest through the argument's type. Without it the parameter would be printed as
// raw bytes, here two pointers that say nothing about the case.
void PrintTo(const CodeCase& c, std::ostream* os) { *os << c.Code; }

class LanguageCode : public ImportTest, public ::testing::WithParamInterface<CodeCase> {};

// Section names must be built from the whole code in "Lang", not put together again from the
// stored language and region. For "a_b_c" the stored parts would lead to [a_b.Strings], for "de"
// to [de_de.Strings] and for "xx_" perhaps to [xx.Strings]; each of these holds "wrong", while the
// sections under the full code hold "right".
TEST_P(LanguageCode, NamesTheSections) {
    const std::string code = GetParam().Code;
    // Decoys under the parts of the code.
    ASSERT_EQ(Import("[Lang]\nSprache=" + code + "\n[Types]\nTButton=2\n[" + code +
                     ".Settings]\nCurrencyString=right\n[" + code + ".Strings]\n1=right\n[" + code +
                     ".TButton]\nOKbtn=right|hint\n[a_b.Strings]\n1=wrong\n[de_de.Strings]\n1=wrong\n"
                     "[a.Settings]\nCurrencyString=wrong\n[xx.Strings]\n1=wrong\n"),
              0);
    EXPECT_EQ(Languages(), Lines{GetParam().Row});
    EXPECT_EQ(Rows(R"(SELECT "CurrencyString" FROM "LANXE.DB")"), Lines{"right"});
    EXPECT_EQ(Strings(), Lines{"Sprache|1|right"});
    EXPECT_EQ(Captions(), Lines{"Sprache|TButton|OKbtn|right|hint"});
}

INSTANTIATE_TEST_SUITE_P(Cases, LanguageCode,
                         ::testing::Values(CodeCase{"de", "de|de|Sprache"}, CodeCase{"a_b_c", "a|b|Sprache"},
                                           CodeCase{"xx_", "xx||Sprache"}),
                         [](const ::testing::TestParamInfo<CodeCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and they must differ from each other. The present codes fit;
                             // a code with a hyphen, for instance, would need to be rewritten
                             // here.
                             return std::string("Code_") + info.param.Code;
                         });

// The display name decides which stored language is meant. Its row keeps en and US, while the code
// in the file only selects the sections: the string comes from [en_GB.Strings], and the section
// matching the stored code is passed over.
TEST_F(ImportTest, StoredLanguageListedWithAnotherCode) {
    ASSERT_EQ(Lanx->AddLanguage("en", "US", "English"), 0);
    ASSERT_EQ(Import("[Lang]\nEnglish=en_GB\n[en_GB.Settings]\nCurrencyString=GBP\n[en_GB.Strings]\n1=colour\n"
                     "[en_US.Strings]\n1=color\n"),
              0);
    EXPECT_EQ(Languages(), Lines{"en|US|English"});
    EXPECT_EQ(Rows(R"(SELECT "CurrencyString" FROM "LANXE.DB")"), Lines{"GBP"});
    EXPECT_EQ(Strings(), Lines{"English|1|colour"});
}

// Three languages in one file, each with its own settings, string and caption, and its code as the
// value so that a mix-up shows. All three get a language row and a settings row, but strings and
// captions arrive for Gamma alone, the last in "Lang". A file meant to carry the texts of several
// languages has to be split.
TEST_F(ImportTest, SeveralLanguagesGetSettingsButOnlyTheLastItsTexts) {
    std::string file = "[Lang]\nAlpha=aa_AA\nBeta=bb_BB\nGamma=cc_CC\n[Types]\nTButton=2\nTForm=1\n";
    // The loop variable is a std::string, not a pointer, so that the "+" below joins texts.
    for (const std::string code : {"aa_AA", "bb_BB", "cc_CC"})
        file += "[" + code + ".Settings]\nCurrencyString=" + code + "\n[" + code + ".Strings]\n1=" + code + "\n[" +
                code + ".TButton]\nOKbtn=" + code + "|\n";
    ASSERT_EQ(Import(file), 0);
    EXPECT_EQ(Languages(), (Lines{"aa|AA|Alpha", "bb|BB|Beta", "cc|CC|Gamma"}));
    EXPECT_EQ(Types(), (Lines{"TButton|2", "TForm|1"}));
    EXPECT_EQ(Rows(R"(SELECT L."LDisplay", "CurrencyString" FROM "LANXE.DB" JOIN "LANXL.DB" L USING ("LID")
                      ORDER BY "LID")"),
              (Lines{"Alpha|aa_AA", "Beta|bb_BB", "Gamma|cc_CC"}));
    EXPECT_EQ(Strings(), Lines{"Gamma|1|cc_CC"});
    EXPECT_EQ(Captions(), Lines{"Gamma|TButton|OKbtn|cc_CC|"});
}

TEST_F(ImportTest, SettingsTakeTheirDefaults) {
    // Display serves twice: as the language's name and, with "_X" added, as its code. It must
    // therefore hold no underscore, or the code would split elsewhere, and must differ between the
    // cases.
    struct Case {
        const char* Display;
        std::string Section;  // the settings section's lines; none at all when null
        Lines Expected;
    };
    // The positions count from 0 in the order in which the AllEmpty case lists the keys: 0 is
    // CurrencyString, 2 NegCurrFormat, 17 LongDayNames. The list "Mo|Di" is kept as given and not
    // filled up to seven names.
    Lines someMissing = kDefaultSettings;
    someMissing[0] = "EUR";
    someMissing[2] = "8";
    someMissing[17] = "Mo|Di";
    // An empty value is the empty text, but the default for an integer.
    Lines allEmpty(18, "");
    // CurrencyFormat, NegCurrFormat and CurrencyDecimals are the three integers among the 18
    // settings, so they fall back to 1, 1 and 2 where the texts become empty.
    allEmpty[1] = "1";
    allEmpty[2] = "1";
    allEmpty[5] = "2";
    // Integers may be written in hexadecimal with "0x" or "0X": 0x1F is 31 and 0X10 is 16. A
    // decimal value may be negative, so -3 is stored as it stands.
    Lines numbers = kDefaultSettings;
    numbers[1] = "31";
    numbers[2] = "16";
    numbers[5] = "-3";
    // Stays equal to the defaults and serves two cases. Words, fractions, a number beyond 32 bits,
    // the "$" form and a sign before "0x" all count as no integer here; 99999999999 gives the
    // default 2, not a cut-off value.
    Lines notNumbers = kDefaultSettings;
    const std::vector<Case> cases = {
        {"NoSection", "", kDefaultSettings},
        {"SomeMissing", "CurrencyString=EUR\nNegCurrFormat=8\nLongDayNames=Mo|Di\n", someMissing},
        {"AllEmpty",
         "CurrencyString=\nCurrencyFormat=\nNegCurrFormat=\nThousandSeparator=\nDecimalSeparator=\n"
         "CurrencyDecimals=\nDateSeparator=\nShortDateFormat=\nLongDateFormat=\nTimeSeparator=\nTimeAMString=\n"
         "TimePMString=\nShortTimeFormat=\nLongTimeFormat=\nShortMonthNames=\nLongMonthNames=\nShortDayNames=\n"
         "LongDayNames=\n",
         allEmpty},
        {"Numbers", "CurrencyFormat=0x1F\nNegCurrFormat=0X10\nCurrencyDecimals=-3\n", numbers},
        {"NotNumbers", "CurrencyFormat=one\nNegCurrFormat=1.5\nCurrencyDecimals=99999999999\n", notNumbers},
        {"DollarForms", "CurrencyFormat=$1F\nNegCurrFormat=$10\nCurrencyDecimals=-0x3\n", notNumbers},
    };
    std::string file = "[Lang]\n";
    // All cases go through one import, which works because every language listed gets its
    // settings. They have to be listed before the sections, as "Lang" is a section of its own.
    for (const Case& c : cases) file += std::string(c.Display) + "=" + c.Display + "_X\n";
    for (const Case& c : cases)
        if (!c.Section.empty()) file += "[" + std::string(c.Display) + "_X.Settings]\n" + c.Section;
    ASSERT_EQ(Import(file), 0);
    for (const Case& c : cases) EXPECT_EQ(SettingsOf(c.Display), Lines{Joined(c.Expected)}) << c.Display;
}

// Codes are reduced to 16 bits with a sign: 65535 becomes -1, 32768 becomes -32768, -32769 becomes
// 32767 and 70000 becomes 70000 - 65536 = 4464. A value that is no number, empty or in the "$"
// form gives -1, which can't be told from a stored -1.
TEST_F(ImportTest, TypeCodesAreSixteenBitValues) {
    // A type that is already stored keeps its code: the file says 5 and 4 remains. It is added
    // before the import and so comes first in the id order.
    ASSERT_EQ(Lanx->AddType("TKept", 4), 0);
    ASSERT_EQ(Import("[Lang]\nL=l_L\n[Types]\nTKept=5\nTMax=65535\nTHalf=32768\nTBelow=-32769\nTWrap=70000\n"
                     "THex=0x1F\nTUpperHex=0X10\nTMinus=-1\nTWord=abc\nTEmpty=\nTDollar=$10\n"),
              0);
    EXPECT_EQ(Types(), (Lines{"TKept|4", "TMax|-1", "THalf|-32768", "TBelow|32767", "TWrap|4464", "THex|31",
                              "TUpperHex|16", "TMinus|-1", "TWord|-1", "TEmpty|-1", "TDollar|-1"}));
}

// The part before the bar is the caption, the rest the hint. "x|" gives an empty hint and "|y" an
// empty caption. A value without a bar serves as both, so "abc" is stored twice, and an empty
// value leaves both empty, just as a lone bar does.
TEST_F(ImportTest, CaptionValuesSplitAtTheFirstBar) {
    ASSERT_EQ(Import("[Lang]\nL=l_L\n[Types]\nTButton=2\n[l_L.TButton]\nPlain=abc\nTrailing=x|\nLeading=|y\n"
                     "Two=a|b|c\nEmpty=\nBar=|\n"),
              0);
    EXPECT_EQ(Names(), (Lines{"Plain", "Trailing", "Leading", "Two", "Empty", "Bar"}));
    EXPECT_EQ(Captions(), (Lines{"L|TButton|Plain|abc|abc", "L|TButton|Trailing|x|", "L|TButton|Leading||y",
                                 "L|TButton|Two|a|b|c", "L|TButton|Empty||", "L|TButton|Bar||"}));
}

class NonIntegerStringsKey : public ImportTest, public ::testing::WithParamInterface<const char*> {};

// Message numbers are read as the run-time library reads integers: decimal,
// or hexadecimal after "$"; the INI file's "0x" form is no message number.
TEST_P(NonIntegerStringsKey, RaisesAndKeepsWhatCameBefore) {
    const std::string key = GetParam();
    // Three good keys precede the bad one: 12, then -3 with a blank in front, which is accepted,
    // then $1F, which is 31. Key 4 and the caption section follow it and must not arrive.
    WriteFile(File, "[Lang]\nL=l_L\n[Types]\nTButton=2\n[l_L.Settings]\nCurrencyString=C\n"
                    "[l_L.Strings]\n12=twelve\n -3=minus three\n$1F=thirty-one\n" +
                        key + "=bad\n4=four\n[l_L.TButton]\nOKbtn=OK|\n");
    // A try block and not EXPECT_THROW, since the message is checked too. ADD_FAILURE lets the
    // function go on, so the checks of the stored rows still run when no error was raised.
    try {
        Lanx->ImportFromFile(File);
        ADD_FAILURE() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'" + key + "' ist kein gültiger Integerwert");
    }
    // What the import wrote before the bad key remains: the language, the type, the settings and
    // the three strings. There is no rollback, so a caller that catches the error finds the
    // language partly imported.
    EXPECT_EQ(Languages(), Lines{"l|L|L"});
    EXPECT_EQ(Types(), Lines{"TButton|2"});
    EXPECT_EQ(Rows(R"(SELECT "CurrencyString" FROM "LANXE.DB")"), Lines{"C"});
    EXPECT_EQ(Strings(), (Lines{"L|-3|minus three", "L|12|twelve", "L|31|thirty-one"}));
    EXPECT_EQ(Captions(), Lines{});
}

INSTANTIATE_TEST_SUITE_P(Keys, NonIntegerStringsKey, ::testing::Values("x1", "0x1F", "0X1F", "-$10", "12a"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // Numbered, because keys such as "-$10" contain characters that a
                             // test name may not have.
                             return "Case" + std::to_string(info.index);
                         });

// A language exported (fr_FR.ini) and then read and written back by a
// translator's script with Python's configparser (fr_FR-configparser.ini:
// "key = value", a blank line after each section): both files import the
// same rows, blanks and quotes at the edges of the texts included, and
// exporting the language again gives the exported file byte for byte.
class RewrittenExchangeFile : public ImportTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(RewrittenExchangeFile, ImportsTheRowsOfTheExportedFileAndExportsItAgain) {
    // The directory comes from the build. The files in it are only read; the export goes to the
    // temporary directory, so the expected data can't be overwritten by a failing run.
    const std::string data = LANX_COMPONENT_DATA;
    ASSERT_EQ(Lanx->ImportFromFile(data + "/" + GetParam()), 0);
    EXPECT_EQ(Languages(), Lines{"fr|FR|Français"});
    EXPECT_EQ(Types(), (Lines{"TButton|3", "TForm|1", "TLabel|2"}));
    EXPECT_EQ(Names(), (Lines{"OKbtn", "STRINGbtn", "Form1", "Label1", "Label2"}));
    EXPECT_EQ(Captions(), (Lines{"Français|TButton|OKbtn|OK|Accepter les saisies",
                                 "Français|TButton|STRINGbtn|Messages|Afficher un message|Affiche le message 1",
                                 "Français|TForm|Form1|Démo LANX : langue française|",
                                 "Français|TLabel|Label1| Démonstration…|", "Français|TLabel|Label2|\"Note\"|\"Remarque\""}));
    // The doubled backslash makes a backslash and the letter n, two characters. The text is stored
    // with the escape and not with a line break.
    EXPECT_EQ(Strings(), (Lines{"Français|1|Bienvenue dans la démonstration !\\nCe message vient de la table des textes.",
                                "Français|2|Ceci est la deuxième fiche."}));
    // The two empty places after the time separator are TimeAMString and TimePMString. An empty
    // value stays empty here and does not turn into "am" and "pm".
    EXPECT_EQ(SettingsOf("Français"),
              Lines{"€|3|8| |,|2|/|dd/mm/yy|dddd d mmmm yyyy|:|||hh:nn|hh:nn:ss|"
                    "janv.|févr.|mars|avr.|mai|juin|juil.|août|sept.|oct.|nov.|déc.|"
                    "janvier|février|mars|avril|mai|juin|juillet|août|septembre|octobre|novembre|décembre|"
                    "dim.|lun.|mar.|mer.|jeu.|ven.|sam.|dimanche|lundi|mardi|mercredi|jeudi|vendredi|samedi"});
    ASSERT_EQ(Lanx->ExportToFile("Français", File), 0);
    // Both parameters are compared with the exported file, so the rewritten one must also come
    // back in the component's own form and not in that of the script.
    EXPECT_EQ(ReadFile(File), ReadFile(data + "/fr_FR.ini"));
}

INSTANTIATE_TEST_SUITE_P(Files, RewrittenExchangeFile, ::testing::Values("fr_FR.ini", "fr_FR-configparser.ini"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return info.index == 0 ? std::string("AsExported") : std::string("ByConfigParser");
                         });

// More rows than one batch of writes holds: the batches before the bad key
// and the rows of the batch it stops are all written when the error passes.
TEST_F(ImportTest, ErrorAfterSeveralBatchesKeepsEveryRowBeforeIt) {
    // 3 * 4096 + 17 = 12305 rows: three full batches and 17 rows of a fourth that the bad key
    // interrupts. If the batch size changes, this number has to follow, or the test no longer
    // covers both full batches and a started one.
    const int count = 3 * 4096 + 17;
    std::string file = "[Lang]\nL=l_L\n[Types]\nTButton=2\n[l_L.Strings]\n";
    for (int i = 1; i <= count; ++i) file += std::to_string(i) + "=s" + std::to_string(i) + "\n";
    file += "bad=x\n9999999=after\n[l_L.TButton]\nOKbtn=OK|\n";
    WriteFile(File, file);
    EXPECT_THROW(Lanx->ImportFromFile(File), EConvertError);
    const std::string n = std::to_string(count);
    // The comparison inside sum gives 1 for a row whose text is "s" and its own number, otherwise
    // 0, so the sum counts the correct rows. Count, highest number and sum must all be 12305 with
    // a lowest of 1. A written 9999999 would show as the highest number.
    EXPECT_EQ(Rows(R"(SELECT count(*), min("SID"), max("SID"), sum("SText" = 's' || "SID") FROM "LANXS.DB")"),
              Lines{n + "|1|" + n + "|" + n});
    EXPECT_EQ(Languages(), Lines{"l|L|L"});
    EXPECT_EQ(Captions(), Lines{});
}

TEST_F(ImportTest, KeysThatCannotBeFoundAgainTakeTheDefaults) {
    // A key is taken as a text of at most 255 characters: a longer one is
    // not found again under its cut name.
    const std::string display(300, 'L');
    const std::string type(300, 'T');
    const std::string name(300, 'N');
    // 299 zeros and a 7. Cut to 255 characters only zeros are left, so the string is stored under
    // number 0, not 7.
    const std::string number = std::string(299, '0') + "7";
    // The language is listed with xx_YY, but its cut name finds no value, so the code becomes
    // NOT_FOUND. That splits into NOT and FOUND and also names the sections, which is why the file
    // holds its settings, strings and captions under [NOT_FOUND.…].
    ASSERT_EQ(Import("[Lang]\n" + display + "=xx_YY\n[Types]\nTButton=2\n" + type +
                     "=3\n[NOT_FOUND.Settings]\nCurrencyString=found\n[NOT_FOUND.Strings]\n" + number +
                     "=text\n[NOT_FOUND.TButton]\n" + name + "=caption|hint\n"),
              0);
    EXPECT_EQ(Languages(), Lines{"NOT|FOUND|" + display.substr(0, 255)});
    EXPECT_EQ(Rows(R"(SELECT "CurrencyString" FROM "LANXE.DB")"), Lines{"found"});
    // The short type reads its code normally. The long one is stored under its cut name with -1,
    // the same code as for a value that is no number.
    EXPECT_EQ(Types(), (Lines{"TButton|2", type.substr(0, 255) + "|-1"}));
    EXPECT_EQ(Strings(), Lines{display.substr(0, 255) + "|0|!!! not found !!!"});
    // The default text has no bar, so it becomes both caption and hint, as with any caption value
    // without one.
    EXPECT_EQ(Captions(),
              Lines{display.substr(0, 255) + "|TButton|" + name.substr(0, 255) + "|!!! not found !!!|!!! not found !!!"});
}

TEST_F(ImportTest, NothingToImportWritesNothing) {
    ASSERT_EQ(Lanx->AddLanguage("en", "US", "English"), 0);
    const Lines before = Everything();
    // A missing file is reported by the return value, not by an exception, and the attempt to read
    // it must not create it.
    EXPECT_EQ(Lanx->ImportFromFile(Dir.File("missing.ini")), -255);
    EXPECT_FALSE(FileExists(Dir.File("missing.ini")));
    // An empty file, a "Lang" section with only a comment, and a file without "Lang". Types and
    // settings stand in two of them but are not taken, even though the en_US section would fit the
    // stored language: without a listed language nothing is read.
    for (const std::string file : {"", "[Lang]\n; nobody\n[Types]\nTButton=2\n[en_US.Settings]\nCurrencyString=x\n",
                                   "[Types]\nTButton=2\n[Strings]\n1=x\n"}) {
        EXPECT_EQ(Import(file), -255) << file;
        // An import must leave its file as it was, byte for byte.
        EXPECT_EQ(ReadFile(File), file);
    }
    EXPECT_EQ(Everything(), before);
}

// Trigger is the SQL that makes SQLite refuse the write. Stored decides which write the import
// attempts: an update of an existing settings row or the insert of a new one.
struct RefusedSettings {
    const char* What;
    const char* Trigger;
    bool Stored;  // the language has a settings row before the import
};

void PrintTo(const RefusedSettings& r, std::ostream* os) { *os << r.What; }

class SettingsRefused : public ImportTest, public ::testing::WithParamInterface<RefusedSettings> {};

TEST_P(SettingsRefused, StopsWithoutLeavingAPendingRow) {
    const RefusedSettings& r = GetParam();
    if (r.Stored) {
        ASSERT_EQ(Lanx->AddLanguage("en", "US", "English (US)"), 0);
        // The language just added is the first and has id 1. The row has to be in place before the
        // trigger is created.
        Sql(R"(INSERT INTO "LANXE.DB" ("LID", "CurrencyString") VALUES (1, 'before'))");
    }
    Sql(r.Trigger);
    const Lines settings = Rows(R"(SELECT * FROM "LANXE.DB")");
    EXPECT_EQ(Import(ExampleFile()), -255);
    // Back in browse state, the table holds no edited or inserted row that a later movement could
    // post.
    EXPECT_EQ(Lanx->SettingsTable()->State(), dsBrowse);
    // The import stopped at the settings: no strings or captions.
    EXPECT_EQ(Strings(), Lines{});
    EXPECT_EQ(Captions(), Lines{});
    EXPECT_EQ(Rows(R"(SELECT * FROM "LANXE.DB")"), settings);
    // With the trigger gone, nothing would stop a leftover row from being written. Moving the
    // languages and exporting gives it the chance, and the unchanged settings afterwards show that
    // there was none. The successful export also shows that the language itself was stored.
    Sql(R"(DROP TRIGGER "Refuse")");
    MoveLanguages();
    ASSERT_EQ(Lanx->ExportToFile("English (US)", Dir.File("out.ini")), 0);
    EXPECT_EQ(Rows(R"(SELECT * FROM "LANXE.DB")"), settings);
}

// RAISE(ABORT) undoes the refused statement and reports an error to the caller. Each trigger
// blocks just the kind of write its case needs: insert for the new row, update for the stored one.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsRefused,
    ::testing::Values(
        RefusedSettings{"new row",
                        R"(CREATE TRIGGER "Refuse" BEFORE INSERT ON "LANXE.DB" BEGIN SELECT RAISE(ABORT, 'no'); END)",
                        false},
        RefusedSettings{"stored row",
                        R"(CREATE TRIGGER "Refuse" BEFORE UPDATE ON "LANXE.DB" BEGIN SELECT RAISE(ABORT, 'no'); END)",
                        true}),
    [](const ::testing::TestParamInfo<RefusedSettings>& info) { return info.index ? "StoredRow" : "NewRow"; });

TEST_F(ImportTest, SettingsTableWithTooFewColumnsRaisesTheListError) {
    // Dropping a table in SQLite drops its indexes too, so the one on LID is created again. The
    // new table has 3 columns, fewer than the settings need.
    Sql(R"(DROP TABLE "LANXE.DB";
           CREATE TABLE "LANXE.DB" ("LID" INTEGER, "CurrencyString" VARCHAR(255), "CurrencyFormat" INTEGER);
           CREATE INDEX "LANXE.DB.LID" ON "LANXE.DB" ("LID"))");
    try {
        Import(ExampleFile());
        ADD_FAILURE() << "no error";
    } catch (const EListError& e) {
        EXPECT_STREQ(e.what(), "Listenindex außerhalb des zulässigen Bereichs");
    }
    // The error passes through to the caller, yet the half-filled row must be discarded: browse
    // state now, and still no row after the languages have moved. The language row was written
    // earlier and remains.
    EXPECT_EQ(Lanx->SettingsTable()->State(), dsBrowse);
    MoveLanguages();
    EXPECT_EQ(Rows(R"(SELECT COUNT(*) FROM "LANXE.DB")"), Lines{"0"});
    EXPECT_EQ(Languages(), Lines{"en|US|English (US)"});
}

// Export, import into an empty set of tables, export again.
class RoundTrip : public ExchangeTest {
protected:
    // Uses EXPECT and not ASSERT, because a fatal assertion returns without a value and does not
    // compile in a function that returns a string.
    std::string Export(TLANX& c, const std::string& name) {
        const std::string file = Dir.File(name);
        EXPECT_EQ(c.ExportToFile("English (US)", file), 0);
        return ReadFile(file);
    }
    // A second database with a component of its own, imports the file.
    std::string ImportIntoFreshTables(const std::string& bytes, const std::string& name) {
        // The name goes into the database, the input and the output file, so calls within one test
        // need different names.
        const std::string db = Dir.File(name + ".db");
        CreateTranslationTables(db, ".DB");
        // A local owner for the second component; it is destroyed when the function returns, after
        // the export has been read into the result.
        TComponent owner(nullptr);
        auto* other = NewComponent(&owner);
        other->SetDatabaseName(db);
        WriteFile(Dir.File(name + ".in"), bytes);
        EXPECT_EQ(other->ImportFromFile(Dir.File(name + ".in")), 0);
        return Export(*other, name + ".out");
    }
};

TEST_F(RoundTrip, FileComesBackByteForByte) {
    // Types added in name order and names in the order in which the
    // captions list them, so that the ids come back as they were.
    ASSERT_EQ(Lanx->AddLanguage("en", "US", "English (US)"), 0);
    ASSERT_EQ(Lanx->AddLanguage("de", "DE", "Deutsch"), 0);
    // TUnused has no caption and must still travel through the "Types" section. The code -7 checks
    // that a negative one survives.
    for (const char* t : {"TButton", "TForm", "TLabel", "TUnused"}) ASSERT_EQ(Lanx->AddType(t, -7), 0);
    for (const char* n : {"OKbtn", "Zbtn", "Form1", "Label1"}) ASSERT_EQ(Lanx->AddName(n), 0);
    ASSERT_EQ(Lanx->AddCaption("English (US)", "TButton", "OKbtn", "OK", "Accept|Accept the entries", false), 0);
    ASSERT_EQ(Lanx->AddCaption("English (US)", "TButton", "Zbtn", "Zürich €", "", false), 0);
    ASSERT_EQ(Lanx->AddCaption("English (US)", "TForm", "Form1", "", "no caption", false), 0);
    ASSERT_EQ(Lanx->AddCaption("English (US)", "TForm", "Zbtn", "shared name", "x", false), 0);
    ASSERT_EQ(Lanx->AddCaption("English (US)", "TLabel", "Label1", "a|b", "c", false), 0);
    // Belongs to the other language; the name of the test's export target keeps it out of the
    // file.
    ASSERT_EQ(Lanx->AddCaption("Deutsch", "TLabel", "Label1", "nicht", "exportiert", false), 0);
    // Both ends of the 32-bit range, the numbers around zero and an ordinary one. The raw literal
    // holds a backslash and an n, so the text carries an escape sequence and no line break.
    for (const int32_t n : {INT32_MIN, -1, 0, 7, INT32_MAX})
        ASSERT_EQ(Lanx->AddString(n, "English (US)", R"(text\n)" + std::to_string(n), false), 0);
    ASSERT_EQ(Lanx->AddString(1, "English (US)", "", false), 0);
    // Sets only three of the settings and leaves the others NULL, so their written form must be
    // stable as well. The format is the smallest 32-bit integer. Id 1 is English (US), added
    // first.
    Sql(R"(INSERT INTO "LANXE.DB" ("LID", "CurrencyString", "CurrencyFormat", "LongDayNames")
           VALUES (1, '€', -2147483648, 'So|Mo|Di|Mi|Do|Fr|Sa'))");

    const std::string first = Export(*Lanx, "first.ini");
    // Files are compared, not rows: what counts is that importing the text and exporting it again
    // gives the same bytes.
    EXPECT_EQ(ImportIntoFreshTables(first, "second"), first);
}

TEST_F(RoundTrip, CaptionSectionsComeBackInTypeNameOrder) {
    // The example's types were added TForm first; an import adds them in
    // the order of the "Types" keys, so the caption sections change places
    // and then stay so.
    AddExample();
    const std::string first = Export(*Lanx, "first.ini");
    const std::string second = ImportIntoFreshTables(first, "second");
    TSections expected = Sections(first);
    // Makes sure of the position before the swap; with another section order the swap would build
    // a wrong expectation.
    ASSERT_EQ(expected[3].first, "en_US.TForm");
    std::swap(expected[3], expected[4]);
    EXPECT_EQ(Sections(second), expected);
    // One pass puts TButton before TForm, and from then on the ids follow the key order, so the
    // next pass has nothing left to move.
    EXPECT_EQ(ImportIntoFreshTables(second, "third"), second);
}

}  // namespace
