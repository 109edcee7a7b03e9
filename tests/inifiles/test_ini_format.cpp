// Reading and merging INI text: what a read finds, what a write changes in
// the file (and that it changes nothing else), and what a write refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "IniFiles.h"
#include "IniTestFiles.h"

using namespace lanx;
using namespace lanx::test;
using namespace std::string_literals;

namespace {

// One write, or one value to look up. The three strings are passed in this order to WriteString,
// so the braces in the case tables must keep section, key, value.
struct Entry {
    std::string section, key, value;
};

// An empty `before` means that no file exists when the writes start, not that an empty one does.
// `after` is compared byte for byte with the whole file, so it must also hold the comments, blank
// lines and line ends that stay.
struct MergeCase {
    const char* name;
    std::string before;
    std::vector<Entry> writes;
    std::string after;
};

std::string Long(char c, size_t n) { return std::string(n, c); }

std::vector<MergeCase> MergeCases() {
    // The line is 2 + 1,048,576 bytes long, so a reader with a fixed line buffer would split or
    // cut it and the comparison of the whole file would show it.
    const std::string longLine = "x=" + Long('y', 1 << 20);
    // An existing line keeps all up to and including its equals sign: "Key = 1" with value 9
    // becomes "Key =9", and the blank after the sign goes with the old value. A new key goes
    // behind the last entry of the first copy of its section, so c=3 lands before the blank line
    // and the comment that lead to [B]. With duplicate sections, b is changed in the second copy
    // where it stands, while c, found in neither, joins the first. Texts with a NUL byte need the
    // s suffix, as a plain literal would end there.
    return {
        {"ExistingKeyKeepsItsLineAndSpelling", "; top\n[Sec]\nKey = 1\n; note\nother=2\n",
         {{"SEC", "key", "9"}}, "; top\n[Sec]\nKey =9\n; note\nother=2\n"},
        {"NewKeyAfterTheSectionsLastEntry", "[A]\na=1\n\n; about B\n[B]\nb=1\n",
         {{"A", "c", "3"}, {"a", "D", "4"}}, "[A]\na=1\nc=3\nD=4\n\n; about B\n[B]\nb=1\n"},
        {"NewSectionsAtTheEndInWriteOrder", "[A]\na=1\n",
         {{"B", "b", "2"}, {"C", "c", "3"}, {"B", "e", "5"}}, "[A]\na=1\n[B]\nb=2\ne=5\n[C]\nc=3\n"},
        {"NewFileHoldsWhatWasWrittenInOrder", "",
         {{"Lang", "English", "en_US"}, {"Types", "TForm", "1"}, {"Lang", "Deutsch", "de_DE"}},
         "[Lang]\nEnglish=en_US\nDeutsch=de_DE\n[Types]\nTForm=1\n"},
        {"CrLfStaysAndNewLinesFollowIt", "[A]\r\na=1\r\n; c\r\n",
         {{"A", "a", "2"}, {"A", "b", "3"}, {"N", "n", "4"}}, "[A]\r\na=2\r\nb=3\r\n; c\r\n[N]\r\nn=4\r\n"},
        {"MissingFinalNewlineGetsOneBeforeNewLines", "[A]\na=1", {{"A", "b", "2"}}, "[A]\na=1\nb=2\n"},
        {"MissingFinalCrLfGetsOne", "[A]\r\na=1", {{"B", "x", "1"}}, "[A]\r\na=1\r\n[B]\r\nx=1\r\n"},
        {"ChangedLastLineKeepsMissingNewline", "[A]\na=1", {{"A", "a", "22"}}, "[A]\na=22"},
        {"KeysBeforeAnySectionStay", "k=0\nloose line\n[A]\n", {{"A", "k", "1"}}, "k=0\nloose line\n[A]\nk=1\n"},
        {"BadBytesAndLinesWithoutEqualsStay", "\xff\xfe junk\n[A]\nbad\0line\na=\xc3\n[B\nno equals\n"s,
         {{"A", "a", "ok"}, {"A", "new", "v"}}, "\xff\xfe junk\n[A]\nbad\0line\na=ok\nnew=v\n[B\nno equals\n"s},
        {"FirstOfDuplicateKeysIsWritten", "[A]\nk=1\nk=2\n", {{"A", "K", "3"}}, "[A]\nk=3\nk=2\n"},
        {"DuplicateSectionsActAsOne", "[A]\na=1\n[B]\n[a]\nb=2\n",
         {{"A", "b", "3"}, {"A", "c", "4"}}, "[A]\na=1\nc=4\n[B]\n[a]\nb=3\n"},
        {"EmptySectionName", "", {{"", "TableExtention", "DB"}}, "[]\nTableExtention=DB\n"},
        {"OverlongLineStays", "[A]\n" + longLine + "\n", {{"A", "b", "2"}}, "[A]\n" + longLine + "\nb=2\n"},
        {"QuotedValueIntoAnExistingLine", "[A]\nk = \"x\"\r\n", {{"A", "k", " y "}}, "[A]\nk =\" y \"\r\n"},
    };
}

// gtest finds this overload through the argument's namespace and names the case in its output,
// where it would otherwise dump the bytes of the struct.
void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.name; }

// IniDirTest supplies the fixture and its PathOf, and WithParamInterface adds GetParam. The plain
// tests further down use the same base without a parameter.
class IniMerge : public IniDirTest, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(IniMerge, ChangesOnlyTheWrittenLines) {
    const MergeCase& c = GetParam();
    const std::string path = PathOf("merge.ini");
    // Cases with an empty `before` start without a file, so the write itself has to create it.
    if (!c.before.empty()) Spit(path, c.before);
    {
        // The inner scope destroys the object before the file is read. No UpdateFile is called
        // here, so the destructor has to bring out whatever is still pending.
        TIniFile ini(path);
        for (const Entry& e : c.writes) ini.WriteString(e.section, e.key, e.value);
    }
    EXPECT_EQ(Slurp(path), c.after);
    // What was written reads back from the file.
    TIniFile again(path);
    // This check needs each case to write a key at most once, with names compared without case. A
    // second write to the same key would replace the first value, and the first entry would then
    // fail.
    for (const Entry& e : c.writes) EXPECT_EQ(again.ReadString(e.section, e.key, "?"), e.value) << e.key;
}

// The case name becomes part of the test name, so it must be unique in its table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Files, IniMerge, ::testing::ValuesIn(MergeCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// `expected` is the value after trimming and unquoting, not the bytes in the file. An empty string
// there means a key that exists with an empty value, which differs from a missing key.
struct ReadCase {
    const char* name;
    std::string file;
    std::string section, key;
    std::string expected;  // "<default>" when the default must come back
};

std::vector<ReadCase> ReadCases() {
    // Blanks go first, then at most one pair of equal quotes, and what stood inside the pair stays
    // as it is. For k = "  padded  " followed by a blank, trimming leaves the quoted text and
    // unquoting leaves two blanks on each side of the word. A lone quote is no pair, so it
    // survives. For names, the first equals sign ends the key: k==a=b gives key k and value =a=b.
    return {
        {"BlanksAroundTheValueRemoved", "[A]\nk = v ;x \t\n", "A", "k", "v ;x"},
        {"DoubleQuotesRemoved", "[A]\nk = \"  padded  \" \n", "A", "k", "  padded  "},
        {"SingleQuotesRemoved", "[A]\nk='a b'\n", "A", "k", "a b"},
        {"OnlyOnePairRemoved", "[A]\nk=\"\"x\"\"\n", "A", "k", "\"x\""},
        {"EmptyQuotes", "[A]\nk=\"\"\n", "A", "k", ""},
        {"QuotesThatDoNotMatchStay", "[A]\nk=\"x'\n", "A", "k", "\"x'"},
        {"ALoneQuoteStays", "[A]\nk= \" \n", "A", "k", "\""},
        {"QuotesInsideStay", "[A]\nk=a \"b\" c\n", "A", "k", "a \"b\" c"},
        {"QuotedAfterTheBlanksAndBeforeTheCr", "[A]\r\nk =\t'x' \r\n", "A", "k", "x"},
        {"TrailingCrRemoved", "[A]\r\nk=v\r\n", "A", "k", "v"},
        {"NamesTrimmedAndMatchedWithoutCase", "  [ Sec ] trailing\n\t Key\t=1\n", "sEC", "KEY", "1"},
        {"OnlyTheFirstEqualsSeparates", "[A]\nk==a=b\n", "A", "k", "=a=b"},
        {"EmptyValue", "[A]\nk=\n", "A", "k", ""},
        {"SemicolonStartsAComment", "[A]\n ;k=1\n", "A", ";k", "<default>"},
        {"HashIsNoComment", "[A]\n#k=1\n", "A", "#k", "1"},
        {"KeysBeforeAnySectionAreNotRead", "k=1\n[A]\n", "", "k", "<default>"},
        {"BracketWithoutCloseIsNoSection", "[A]\n[B\nk=1\n", "A", "k", "1"},
        {"LaterCopyOfASectionIsRead", "[A]\na=1\n[B]\n[A]\nb=2\n", "A", "b", "2"},
        {"FirstOfDuplicateKeysIsRead", "[A]\nk=1\nk=2\n", "A", "k", "1"},
        {"MissingSection", "[A]\nk=1\n", "B", "k", "<default>"},
        {"MissingKey", "[A]\nk=1\n", "A", "j", "<default>"},
        {"EmptyKeyFindsNothing", "[A]\n=1\n", "A", "", "<default>"},
        {"EmptySection", "[]\nk=1\n", "", "k", "1"},
        {"InvalidUtf8AndNulKeptAsBytes", "[A]\nk=\xff\0\xc3\n"s, "A", "k", "\xff\0\xc3"s},
        {"NoSectionsAtAll", "just text\nk=1", "k", "k", "<default>"},
        {"NoFinalNewline", "[A]\nk=1", "A", "k", "1"},
    };
}

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class IniRead : public IniDirTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(IniRead, FindsTheValueOrGivesTheDefault) {
    const ReadCase& c = GetParam();
    const std::string path = PathOf("read.ini");
    Spit(path, c.file);
    TIniFile ini(path);
    // The same text serves as the default passed to ReadString and as the mark in the table, so no
    // case may use it as a real value. ValueExists has to agree with ReadString: an empty value
    // exists, a commented line does not.
    const bool wantDefault = c.expected == "<default>";
    EXPECT_EQ(ini.ReadString(c.section, c.key, "<default>"), c.expected);
    EXPECT_EQ(ini.ValueExists(c.section, c.key), !wantDefault);
    EXPECT_EQ(Slurp(path), c.file);  // reading changes nothing
}

INSTANTIATE_TEST_SUITE_P(Files, IniRead, ::testing::ValuesIn(ReadCases()),
                         [](const auto& info) { return std::string(info.param.name); });

using IniValues = IniDirTest;

// Every value the writer accepts reads back as it was written, through the
// same object and through a new one; a value that would not (blanks at an
// edge, the same quote at both) is written between double quotes, every
// other one as it stands.
TEST_F(IniValues, WrittenValuesReadBackExactly) {
    // `written` is what stands after "k=" in the file. A value of two double quotes is written as
    // four, because reading strips one pair and must leave two. A single quote character is
    // written bare, since reading does not take it for a pair.
    const struct {
        std::string value, written;
    } cases[] = {
        {"plain", "plain"},
        {"", ""},
        {" lead", "\" lead\""},
        {"trail ", "\"trail \""},
        {" ", "\" \""},
        {"\t", "\"\t\""},
        {"tab\tinside", "tab\tinside"},
        {"\"", "\""},
        {"'", "'"},
        {"\"\"", "\"\"\"\""},
        {"''", "\"''\""},
        {"\"quoted\"", "\"\"quoted\"\""},
        {"'single'", "\"'single'\""},
        {"\"one edge", "\"one edge"},
        {"one edge'", "one edge'"},
        {"\"mixed'", "\"mixed'"},
        {"a \"b\" c", "a \"b\" c"},
        {" \"both\" ", "\" \"both\" \""},
        {"Français", "Français"},
        {" Démonstration…", "\" Démonstration…\""},
        {"a=b", "a=b"},
    };
    const std::string path = PathOf("values.ini");
    for (const auto& c : cases) {
        // The brackets make blanks at the edges of the value visible in a failure message.
        SCOPED_TRACE("[" + c.value + "]");
        // Each case needs a new file; otherwise the line of the case before would be overwritten
        // and the path that adds a section and key would run only once. Removing a file that is
        // not there is no error, which covers the first round.
        fs::remove(path);
        {
            TIniFile ini(path);
            ini.WriteString("S", "k", c.value);
            // Read before the object is destroyed, so the value must come back unquoted from the
            // object that wrote it, not only from a new one.
            EXPECT_EQ(ini.ReadString("S", "k", "?"), c.value);
        }
        EXPECT_EQ(Slurp(path), "[S]\nk=" + c.written + "\n");
        TIniFile again(path);
        EXPECT_EQ(again.ReadString("S", "k", "?"), c.value);
        again.WriteString("S", "k", c.value);  // over an existing line
        // `again` is still alive when the file is read below, so the change has to be written out
        // explicitly. Writing the same value must not add a second pair of quotes.
        again.UpdateFile();
        EXPECT_EQ(Slurp(path), "[S]\nk=" + c.written + "\n");
    }
}

TEST_F(IniValues, TheCutTo255CharactersAppliesToTheValueNotToTheQuotes) {
    const std::string path = PathOf("cut.ini");
    // 1 + 299 + 1 = 301 characters with a blank at both edges, so the value is too long to be read
    // whole and also needs quotes.
    const std::string value = " " + Long('a', 299) + " ";
    {
        TIniFile ini(path);
        ini.WriteString("S", "k", value);
    }
    EXPECT_EQ(Slurp(path), "[S]\nk=\"" + value + "\"\n");  // the file holds it all
    TIniFile ini(path);
    // The quotes come off first and the cut follows: one blank plus 254 letters make 255. Cutting
    // the raw text first would count the opening quote and leave it without its partner.
    EXPECT_EQ(ini.ReadString("S", "k", ""), " " + Long('a', 254));
}

TEST_F(IniValues, MissingFileGivesDefaultsAndIsNotCreated) {
    const std::string path = PathOf("none.ini");
    TIniFile ini(path);
    EXPECT_EQ(ini.FileName(), path);
    EXPECT_EQ(ini.ReadString("S", "k", "def"), "def");
    EXPECT_EQ(ini.ReadInteger("S", "k", -3), -3);
    // The default passed is true, so a result of true shows that the default came back and not a
    // fixed false.
    EXPECT_TRUE(ini.ReadBool("S", "k", true));
    EXPECT_FALSE(ini.SectionExists("S"));
    TStringList list;
    ini.ReadSection("S", list);
    ini.ReadSections(list);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(IniValues, LongValuesAreReadAsAtMost255Characters) {
    const std::string path = PathOf("long.ini");
    // 300 two-byte characters, 600 bytes in all. The limit counts characters, so 255 of them, or
    // 510 bytes, must come back.
    std::string twoByte;
    for (int i = 0; i < 300; ++i) twoByte += "\xc3\xa9";  // é
    // 254 letters, one three-byte character and a final b make 256 characters. The result must end
    // after the whole three-byte character, at 257 bytes, and lose only the b.
    const std::string ascii = Long('a', 254) + "\xe2\x82\xac" + "b";  // the 255th is a 3-byte €
    {
        TIniFile ini(path);
        ini.WriteString("A", "twoByte", twoByte);
        ini.WriteString("A", "ascii", ascii);
    }
    EXPECT_NE(Slurp(path).find(twoByte), std::string::npos);  // the file holds it all
    TIniFile ini(path);
    const std::string a = ini.ReadString("A", "twoByte", "");
    EXPECT_EQ(Utf8Length(a), 255);
    EXPECT_EQ(a, twoByte.substr(0, 510));
    EXPECT_EQ(ini.ReadString("A", "ascii", ""), Long('a', 254) + "\xe2\x82\xac");
}

TEST_F(IniValues, IntegersAndBooleans) {
    const std::string path = PathOf("num.ini");
    Spit(path,
         "[N]\ndec=12\nneg=-7\nhex=0x1F\nHEX=0X1f\nblank= 5\nword=abc\nempty=\nbig=99999999999\nbare=0x\n"
         "zero=0\nminus=-1\nsixteen=0x10\ndollar=$10\ndollarOne=$1\nsignedHex=-0x10\ntrailing=5 \t\n");
    TIniFile ini(path);
    // A number that does not fit 32 bits, a prefix without digits, a dollar sign and a signed
    // hexadecimal number all count as no number and give the default. Blanks around the digits do
    // no harm, since the value is trimmed before it is converted.
    const struct {
        const char* key;
        int32_t expected;  // with default 42
    } ints[] = {{"dec", 12},  {"neg", -7},   {"hex", 31},  {"HEX", 31},  {"blank", 5},  {"word", 42},
                {"empty", 42}, {"big", 42},  {"bare", 42}, {"missing", 42}, {"sixteen", 16},
                {"dollar", 42}, {"dollarOne", 42}, {"signedHex", 42}, {"trailing", 5}};
    for (const auto& c : ints) EXPECT_EQ(ini.ReadInteger("N", c.key, 42), c.expected) << c.key;

    // A boolean is read as an integer: zero is false and other numbers are true, -1 and 0x10
    // included. Where the text is no integer the default decides, so these rows differ between the
    // two columns.
    const struct {
        const char* key;
        bool ifDefaultFalse, ifDefaultTrue;
    } bools[] = {{"dec", true, true},   {"minus", true, true},  {"sixteen", true, true}, {"zero", false, false},
                 {"empty", false, true}, {"word", false, true}, {"missing", false, true},
                 {"dollar", false, true}, {"dollarOne", false, true}};
    for (const auto& c : bools) {
        EXPECT_EQ(ini.ReadBool("N", c.key, false), c.ifDefaultFalse) << c.key;
        EXPECT_EQ(ini.ReadBool("N", c.key, true), c.ifDefaultTrue) << c.key;
    }

    // The smallest value is the delicate one: its magnitude 2147483648 does not fit a positive
    // int32_t, so code that converts the digits first and negates afterwards would lose it.
    ini.WriteInteger("W", "min", INT32_MIN);
    ini.WriteInteger("W", "max", INT32_MAX);
    ini.WriteBool("W", "yes", true);
    ini.WriteBool("W", "no", false);
    // The object lives on to the end of the test, so the pending lines must be written out before
    // the file is compared.
    ini.UpdateFile();
    EXPECT_NE(Slurp(path).find("[W]\nmin=-2147483648\nmax=2147483647\nyes=1\nno=0\n"), std::string::npos);
    EXPECT_EQ(ini.ReadInteger("W", "min", 0), INT32_MIN);
}

TEST_F(IniValues, ReadSectionAppendsKeyNamesInFileOrder) {
    const std::string path = PathOf("keys.ini");
    Spit(path, "[A]\nz=1\n; c\nY=2\nz=3\nno equals\n[B]\nq=1\n[a]\nx=4\ny=5\n");
    TIniFile ini(path);
    ini.WriteString("A", "new", "6");
    TStringList list;
    // An entry that is already in the list shows that ReadSection does not clear it.
    list.Add("kept");
    ini.ReadSection("a", list);
    // Each readable key once, as the file spells it, later copies of the
    // section included; the new key stands at the end of the first copy.
    EXPECT_EQ(list.Text(), "kept\nz\nY\nnew\nx\n");
    TStringList sections;
    ini.ReadSections(sections);
    // The third header [a] is a copy of A, so the section is listed once, in the spelling of its
    // first header.
    EXPECT_EQ(sections.Text(), "A\nB\n");
}

TEST_F(IniValues, DeleteKeyAndEraseSection) {
    const std::string path = PathOf("del.ini");
    // The key k stands in three lines, spelled k, K and k again, over two copies of section A, so
    // one DeleteKey has to cross both copies and ignore case.
    Spit(path, "; head\n[A]\nk=1\nj=2\nK=3\n[B]\n; about b\nb=1\n[a]\nk=4\n[C]\nc=1\n");
    {
        TIniFile ini(path);
        ini.DeleteKey("a", "K");  // every line of the key goes
        EXPECT_FALSE(ini.ValueExists("A", "k"));
        EXPECT_EQ(ini.ReadString("A", "j", ""), "2");
        // The section goes with its header and the comment inside it, so "; about b" is missing
        // from the expected file.
        ini.EraseSection("b");
        EXPECT_FALSE(ini.SectionExists("B"));
        // Deleting a missing key or section must neither raise nor touch the neighbours; [C] and
        // its entry stay.
        ini.DeleteKey("C", "missing");
        ini.EraseSection("missing");
        ini.WriteString("B", "b", "new");  // a new section again, at the end
    }
    // The second [a] keeps its header although its only key is gone: DeleteKey removes lines of
    // the key and never a section.
    EXPECT_EQ(Slurp(path), "; head\n[A]\nj=2\n[a]\n[C]\nc=1\n[B]\nb=new\n");
}

TEST_F(IniValues, NothingToDeleteWritesNothing) {
    const std::string path = PathOf("none.ini");
    {
        // The object is destroyed inside the scope, so the check after it also covers a destructor
        // that would write an empty file.
        TIniFile ini(path);
        ini.DeleteKey("S", "k");
        ini.EraseSection("S");
    }
    EXPECT_FALSE(fs::exists(path));
}

// Names and values the file can hold, though they look like something else.
TEST_F(IniValues, UnusualNamesThatTheFileCanHoldRoundTrip) {
    const std::string path = PathOf("odd.ini");
    // These names stay readable because of where their odd characters stand. A header ends at its
    // closing bracket, so an opening one or a semicolon inside it is plain text. In a key, a
    // closing bracket or an inner blank does no harm. A value may look like a section because "k="
    // comes before it on the line.
    const std::vector<Entry> entries = {
        {"[x", "k", "v"},        {"a;b", "#hash", "1"},          {"S", "k]", "x"},
        {"S", "mid dle", " lead and trail "}, {"S", "eq", "a=b;c"}, {"S", "empty", ""},
        {"S", "\xc3\xa4", "\xff\xfe"}, {"Sp ace", "k", "[not a section]"},
    };
    {
        TIniFile ini(path);
        for (const Entry& e : entries) ini.WriteString(e.section, e.key, e.value);
    }
    TIniFile ini(path);
    for (const Entry& e : entries) EXPECT_EQ(ini.ReadString(e.section, e.key, "?"), e.value) << e.key;
    TStringList keys;
    ini.ReadSection("S", keys);
    // The entries of S have the keys "k]", "mid dle", "eq", "empty" and the two-byte one. A key
    // with an empty value is counted too.
    EXPECT_EQ(keys.Count(), 5);
}

// In the message, control bytes appear escaped: a line feed as \n, a carriage return as \r, others
// as \x and two digits. An empty `shownKey` would be found in every text, so the case with the
// empty key looks for "] " instead.
struct RefusedCase {
    const char* name;
    std::string section, key, value;
    std::string shownSection, shownKey;  // as the message shows them
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class IniRefused : public IniDirTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(IniRefused, RaisesNamingSectionAndKeyAndWritesNothing) {
    const RefusedCase& c = GetParam();
    const std::string path = PathOf("refused.ini");
    // The CRLF line ends also settle how the later accepted write must end its line.
    const std::string before = "[S]\r\nk=1\r\n";
    Spit(path, before);
    TIniFile ini(path);
    try {
        ini.WriteString(c.section, c.key, c.value);
        // FAIL returns from the test, so the checks on the file below run only after the write was
        // refused.
        FAIL() << "no error";
    } catch (const EIniFileException& e) {
        EXPECT_NE(e.Message().find("[" + c.shownSection + "]"), std::string::npos) << e.Message();
        EXPECT_NE(e.Message().find(c.shownKey), std::string::npos) << e.Message();
        EXPECT_NE(e.Message().find(path), std::string::npos) << e.Message();
    }
    // Writing out by hand shows that the refused entry was not kept as a pending change that would
    // reach the file later.
    ini.UpdateFile();
    EXPECT_EQ(Slurp(path), before);
    EXPECT_EQ(ini.ReadString("S", "k", ""), "1");
    // A refused first write leaves the file unwritten and the next write still goes out at once.
    ini.WriteString("S", "later", "2");
    EXPECT_EQ(Slurp(path), before + "later=2\r\n");
}

// Each refused name or value would read back as something else. The key a=b would return as key a
// with value b, "[k]" as a section header and ";k" as a comment. Blanks at the edge of a name are
// trimmed away, a closing bracket ends a section name early, and the value "1\nx=2" would add an
// entry x. Blanks around a value are not refused, as quotes can keep them.
INSTANTIATE_TEST_SUITE_P(
    Names, IniRefused,
    ::testing::Values(RefusedCase{"LfInKey", "S", "a\nb", "v", "S", "a\\nb"},
                      RefusedCase{"CrInKey", "S", "ab\r", "v", "S", "ab\\r"},
                      RefusedCase{"EqualsInKey", "S", "a=b", "v", "S", "a=b"},
                      RefusedCase{"EmptyKey", "S", "", "v", "S", "] "},
                      RefusedCase{"LeadingBlankInKey", "S", " k", "v", "S", " k"},
                      RefusedCase{"TrailingTabInKey", "S", "k\t", "v", "S", "k\\x09"},
                      RefusedCase{"KeyStartsWithBracket", "S", "[k]", "v", "S", "[k]"},
                      RefusedCase{"KeyStartsWithSemicolon", "S", ";k", "v", "S", ";k"},
                      RefusedCase{"NulInKey", "S", "k\0x"s, "v", "S", "k\\x00x"},
                      RefusedCase{"BracketInSection", "a]b", "k", "v", "a]b", "k"},
                      RefusedCase{"LfInSection", "a\nb", "k", "v", "a\\nb", "k"},
                      RefusedCase{"CrInSection", "a\rb", "k", "v", "a\\rb", "k"},
                      RefusedCase{"BlankAroundSection", " s", "k", "v", " s", "k"},
                      RefusedCase{"NulInSection", "s\0"s, "k", "v", "s\\x00", "k"},
                      RefusedCase{"LfInValue", "S", "k", "1\nx=2", "S", "k"},
                      RefusedCase{"CrInValue", "S", "k", "1\r", "S", "k"},
                      RefusedCase{"NulInValue", "S", "k", "1\0"s, "S", "k"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
