// The six property accessors: at run time they only store the cut value; in
// the designer they keep the settings file "QDLANX.INI", one section per
// database name, and choosing a database name loads its section.
#include <gmock/gmock.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Forms.h"
#include "test_design.h"

using namespace lanx;
using namespace lanx::test;
using ::testing::HasSubstr;

namespace {

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// A published property as a form description shows it.
std::string Shown(const TLANX& c, const char* property) {
    return TLANX::StaticClass().FindProperty(property)->ValueText(c);
}

void Assign(TLANX& c, const char* property, const TPropValue& v) {
    TLANX::StaticClass().FindProperty(property)->Write(c, v);
}

TPropValue Int(int64_t i) {
    TPropValue v;
    v.Int = i;
    return v;
}

TPropValue Str(std::string s) {
    TPropValue v;
    v.Str = std::move(s);
    return v;
}

// The five settings of a component, as shown.
std::vector<std::string> FiveSettings(const TLANX& c) {
    return {Shown(c, "DataSetTranslate"), Shown(c, "IniName"), Shown(c, "IniSection"), Shown(c, "TableExtention"),
            Shown(c, "TableType")};
}

}  // namespace

TEST_F(DesignTest, AtRunTimeTheAccessorsStoreTheCutValueAndTouchNoFile) {
    TForm form(nullptr);
    auto* c = new TTestLANX(&form);
    ASSERT_FALSE(c->Designing());

    c->SetDatabaseName(Repeat("ä", 80));
    c->SetDataSetTranslate(true);
    c->SetTableType(ttDBase);
    c->SetTableExtention("äöüß");
    c->SetIniName("ABCDEFGHIJ.INI");
    c->SetIniSection(Repeat("s", 300));
    EXPECT_EQ(c->DatabaseName(), Repeat("ä", 79));
    EXPECT_TRUE(c->DataSetTranslate());
    EXPECT_EQ(c->TableType(), ttDBase);
    EXPECT_EQ(c->TableExtention(), "äöü");
    EXPECT_EQ(c->IniName(), "ABCDEFGHIJ.I");
    EXPECT_EQ(c->IniSection(), Repeat("s", 255));
    EXPECT_FALSE(SettingsExist());

    // A section that the designer would load is neither read nor changed.
    const std::string file = "[X]\nDatasetTranslate=0\nIniName=X.INI\nIniSection=S\nTableExtention=XYZ\nTableType=3\n";
    SetSettings(file);
    c->SetDatabaseName("X");
    c->SetTableExtention("DB");
    EXPECT_EQ(c->DatabaseName(), "X");
    EXPECT_TRUE(c->DataSetTranslate());
    EXPECT_EQ(c->IniName(), "ABCDEFGHIJ.I");
    EXPECT_EQ(c->IniSection(), Repeat("s", 255));
    EXPECT_EQ(c->TableType(), ttDBase);
    EXPECT_EQ(Settings(), file);
}

TEST_F(DesignTest, TheDesigningFlagIsFixedWhenTheComponentIsConstructed) {
    TForm form(nullptr);
    auto* runTime = new TTestLANX(&form);
    auto* designed = Designed();
    ASSERT_TRUE(designed->Designing());

    // Later changes of the component state do not change the behaviour.
    runTime->SetComponentStateFlag(csDesigning, true);
    runTime->SetTableExtention("RT");
    EXPECT_FALSE(SettingsExist());

    designed->SetComponentStateFlag(csDesigning, false);
    designed->SetComponentStateFlag(csLoading, true);
    designed->SetTableExtention("DT");
    EXPECT_EQ(Settings(), "[]\nTableExtention=DT\n");
}

// Each plain accessor writes its cut value under the section of the current
// database name (here none yet: the section whose name is empty) and then
// stores it; the same value again is written again.
TEST_F(DesignTest, EachPlainAccessorWritesItsCutValueUnderTheCurrentSection) {
    struct Case {
        const char* Property;
        TPropValue Value;
        const char* Key;
        std::string Written;
        std::string Stored;
    };
    const Case cases[] = {
        {"DataSetTranslate", Int(1), "DatasetTranslate", "1", "True"},
        {"TableType", Int(ttDBase), "TableType", "2", "ttDBase"},
        {"TableExtention", Str("DBF4"), "TableExtention", "DBF", "\"DBF\""},
        {"IniName", Str("ABCDEFGHIJ.INI"), "IniName", "ABCDEFGHIJ.I", "\"ABCDEFGHIJ.I\""},
        {"IniSection", Str(Repeat("ß", 300)), "IniSection", Repeat("ß", 255), "\"" + Repeat("ß", 255) + "\""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Property);
        std::filesystem::remove(SettingsPath());
        auto* c = Designed();
        Assign(*c, k.Property, k.Value);
        EXPECT_EQ(Shown(*c, k.Property), k.Stored);
        EXPECT_EQ(Settings(), "[]\n" + std::string(k.Key) + "=" + k.Written + "\n");
        EXPECT_FALSE(c->HoldsIniFile());

        SetSettings("[]\n" + std::string(k.Key) + "=changed\n");
        Assign(*c, k.Property, k.Value);
        EXPECT_EQ(Settings(), "[]\n" + std::string(k.Key) + "=" + k.Written + "\n");
    }
}

// Choosing a database name reads its section, applies each value through
// its accessor and so writes all five keys back in their written form.
TEST_F(DesignTest, ChoosingADatabaseNameLoadsAndRewritesItsSection) {
    const std::string e79 = Repeat("é", 79);
    struct Case {
        const char* Label;
        std::string Name;
        std::string Before;   // empty: no file
        std::string StoredName;
        std::vector<std::string> Values;   // as shown
        std::string After;
    };
    const Case cases[] = {
        {"no section: the defaults", "DEVUDUDU", "", "DEVUDUDU",
         {"False", "\"DEVUDUDU.INI\"", "\"LANX\"", "\"DB\"", "ttDefault"},
         "[DEVUDUDU]\nDatasetTranslate=0\nIniName=DEVUDUDU.INI\nIniSection=LANX\nTableExtention=DB\nTableType=0\n"},
        {"default INI name cut to 12", "TRANSLATE", "", "TRANSLATE",
         {"False", "\"TRANSLATE.IN\"", "\"LANX\"", "\"DB\"", "ttDefault"},
         "[TRANSLATE]\nDatasetTranslate=0\nIniName=TRANSLATE.IN\nIniSection=LANX\nTableExtention=DB\nTableType=0\n"},
        {"values cut and rewritten", "DEVUDUDU", "[DEVUDUDU]\nTableExtention=DBF4\nDatasetTranslate=5\n", "DEVUDUDU",
         {"True", "\"DEVUDUDU.INI\"", "\"LANX\"", "\"DBF\"", "ttDefault"},
         "[DEVUDUDU]\nTableExtention=DBF\nDatasetTranslate=1\nIniName=DEVUDUDU.INI\nIniSection=LANX\nTableType=0\n"},
        {"no integers, an empty extension, a long INI name, other sections kept", "DB",
         "[OTHER]\nTableExtention=XYZ\n\n[db]\nDatasetTranslate=yes\nIniName=ABCDEFGHIJ.INI\nIniSection=Sec tion\n"
         "TableExtention=\nTableType=x\n",
         "DB",
         {"False", "\"ABCDEFGHIJ.I\"", "\"Sec tion\"", "\"\"", "ttDefault"},
         "[OTHER]\nTableExtention=XYZ\n\n[db]\nDatasetTranslate=0\nIniName=ABCDEFGHIJ.I\nIniSection=Sec tion\n"
         "TableExtention=\nTableType=0\n"},
        {"hexadecimal values", "DEVUDUDU", "[DEVUDUDU]\nDatasetTranslate=0x10\nTableType=0x3\n", "DEVUDUDU",
         {"True", "\"DEVUDUDU.INI\"", "\"LANX\"", "\"DB\"", "ttASCII"},
         "[DEVUDUDU]\nDatasetTranslate=1\nTableType=3\nIniName=DEVUDUDU.INI\nIniSection=LANX\nTableExtention=DB\n"},
        {"blanks around the equals signs and quotes", "QUOTED",
         "[QUOTED]\nIniSection = \" Sec \"\nIniName = 'A.INI'\nTableType = 2\n", "QUOTED",
         {"False", "\"A.INI\"", "\" Sec \"", "\"DB\"", "ttDBase"},
         "[QUOTED]\nIniSection =\" Sec \"\nIniName =A.INI\nTableType =2\nDatasetTranslate=0\nTableExtention=DB\n"},
        {"dollar forms are no integers", "DEVUDUDU", "[DEVUDUDU]\nDatasetTranslate=$10\nTableType=$3\n", "DEVUDUDU",
         {"False", "\"DEVUDUDU.INI\"", "\"LANX\"", "\"DB\"", "ttDefault"},
         "[DEVUDUDU]\nDatasetTranslate=0\nTableType=0\nIniName=DEVUDUDU.INI\nIniSection=LANX\nTableExtention=DB\n"},
        {"name of 80 characters cut to 79, by characters", Repeat("é", 80), "[" + e79 + "]\nTableExtention=äöüß\n", e79,
         {"False", "\"" + Repeat("é", 12) + "\"", "\"LANX\"", "\"äöü\"", "ttDefault"},
         "[" + e79 + "]\nTableExtention=äöü\nDatasetTranslate=0\nIniName=" + Repeat("é", 12) +
             "\nIniSection=LANX\nTableType=0\n"},
        {"the empty name uses the empty section", "", "[]\nTableExtention=XY\n", "",
         {"False", "\".INI\"", "\"LANX\"", "\"XY\"", "ttDefault"},
         "[]\nTableExtention=XY\nDatasetTranslate=0\nIniName=.INI\nIniSection=LANX\nTableType=0\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Label);
        std::filesystem::remove(SettingsPath());
        if (!k.Before.empty()) SetSettings(k.Before);
        auto* c = Designed();
        c->SetDataSetTranslate(true);   // values from before the load are replaced
        c->SetIniSection("before");
        if (k.Before.empty()) std::filesystem::remove(SettingsPath());
        else SetSettings(k.Before);

        c->SetDatabaseName(k.Name);
        EXPECT_EQ(c->DatabaseName(), k.StoredName);
        EXPECT_EQ(FiveSettings(*c), k.Values);
        EXPECT_EQ(Settings(), k.After);
        EXPECT_FALSE(c->HoldsIniFile());
    }
}

TEST_F(DesignTest, ChoosingANameAgainBringsBackItsSettings) {
    auto* c = Designed();
    c->SetDatabaseName("A");
    c->SetTableExtention("XA");
    c->SetDataSetTranslate(true);
    c->SetDatabaseName("B");
    EXPECT_EQ(c->TableExtention(), "DB");
    EXPECT_FALSE(c->DataSetTranslate());
    c->SetTableExtention("XB");

    c->SetDatabaseName("A");
    EXPECT_EQ(c->TableExtention(), "XA");
    EXPECT_TRUE(c->DataSetTranslate());
    EXPECT_EQ(c->IniName(), "A.INI");

    // Another component in the designer finds B's settings in the file.
    auto* other = Designed();
    other->SetDatabaseName("B");
    EXPECT_EQ(other->TableExtention(), "XB");
    EXPECT_FALSE(other->DataSetTranslate());
    EXPECT_EQ(Settings(),
              "[A]\nDatasetTranslate=1\nIniName=A.INI\nIniSection=LANX\nTableExtention=XA\nTableType=0\n"
              "[B]\nDatasetTranslate=0\nIniName=B.INI\nIniSection=LANX\nTableExtention=XB\nTableType=0\n");
}

TEST_F(DesignTest, TheSameNameAgainReadsTheSectionAgain) {
    auto* c = Designed();
    c->SetDatabaseName("DEVUDUDU");
    c->SetIniSection("Mine");

    // The file changed behind the component's back (another instance, an
    // editor): the same name loads what it holds now.
    SetSettings("[DEVUDUDU]\nDatasetTranslate=1\nIniName=OTHER.INI\nIniSection=Theirs\nTableExtention=XYZ\n"
                "TableType=2\n");
    c->SetDatabaseName("DEVUDUDU");
    EXPECT_EQ(FiveSettings(*c),
              (std::vector<std::string>{"True", "\"OTHER.INI\"", "\"Theirs\"", "\"XYZ\"", "ttDBase"}));
}

// A "TableType" outside 0..3 is taken as the one-byte ordinal (the integer's
// low byte) and written back so; opening the tables then raises the data
// layer's error for an unknown table type and leaves no table behind.
TEST_F(DesignTest, ATableTypeOutsideTheFourIsKeptAndRefusedWhenTheTablesOpen) {
    struct Case {
        const char* InFile;
        int Ordinal;
    };
    const Case cases[] = {{"5", 5}, {"-1", 255}, {"260", 4}, {"256", 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.InFile);
        SetSettings(std::string("[DEVUDUDU]\nTableType=") + k.InFile + "\n");
        auto* c = Designed();
        c->SetDatabaseName("DEVUDUDU");
        EXPECT_EQ(static_cast<int>(c->TableType()), k.Ordinal);
        EXPECT_THAT(Settings(), HasSubstr("TableType=" + IntToStr(k.Ordinal) + "\n"));
        if (k.Ordinal <= ttASCII) {
            EXPECT_TRUE(c->OpenTables());
            continue;
        }
        EXPECT_EQ(Shown(*c, "TableType"), IntToStr(k.Ordinal));
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                c->GetString(1);
                ADD_FAILURE() << "the tables opened";
            } catch (const EDatabaseError& e) {
                EXPECT_EQ(e.Message(), "Ungültiger Tabellentyp " + IntToStr(k.Ordinal) + " für Tabelle 'LANXL.DB'");
            }
            EXPECT_FALSE(c->TablesOpen());
            EXPECT_EQ(c->ComponentCount(), 0);
        }
    }
}

// DatabaseName, TableType and TableExtention are used when the tables open;
// assigning them later leaves the open tables as they are.
TEST_F(DesignTest, AssigningAfterTheTablesOpenedLeavesThemAsTheyAre) {
    TForm form(nullptr);
    for (bool designing : {false, true}) {
        SCOPED_TRACE(designing ? "designer" : "run time");
        TTestLANX* c = designing ? Designed() : NewComponent(&form);
        if (designing) c->SetDatabaseName("DEVUDUDU");
        ASSERT_TRUE(c->OpenTables());
        TTable* langTable = c->LangTable();
        const int owned = c->ComponentCount();
        const std::string database = langTable->DatabaseName();

        c->SetDatabaseName("ELSEWHERE");
        c->SetTableExtention("XX");
        c->SetTableType(ttDBase);

        EXPECT_EQ(c->ComponentCount(), owned);
        EXPECT_EQ(c->LangTable(), langTable);
        for (TTable* t : {c->LangTable(), c->TypeTable(), c->NameTable(), c->CaptionTable(), c->StringTable(),
                          c->SettingsTable()}) {
            EXPECT_TRUE(t->Active()) << t->TableName();
            EXPECT_EQ(t->DatabaseName(), database);
            EXPECT_EQ(t->TableType(), ttDefault);
            EXPECT_EQ(t->TableName().substr(5), ".DB");
        }
        EXPECT_EQ(c->AddLanguage("de", "DE", designing ? "Deutsch" : "German"), 0);
    }
}

// A refused write raises the INI layer's error, which names the file, before
// the store: the property keeps its value.
TEST_F(DesignTest, ARefusedWriteLeavesThePropertyAsItWas) {
    struct Way {
        const char* Label;
        std::function<void()> Refuse;
    };
    const Way ways[] = {
        {"a directory in the file's place",
         [&] {
             std::filesystem::remove(SettingsPath());
             std::filesystem::create_directory(SettingsPath());
         }},
        {"a profile directory under a plain file",
         [&] {
             Spit(Dir.File("plain"), "x");
             setenv("LANX_PROFILE_DIR", Dir.File("plain/profile").c_str(), 1);
         }},
    };
    struct Change {
        const char* Property;
        TPropValue Value;
    };
    const Change changes[] = {{"DataSetTranslate", Int(0)},
                              {"TableType", Int(ttASCII)},
                              {"TableExtention", Str("NEW")},
                              {"IniName", Str("NEW.INI")},
                              {"IniSection", Str("NEW")}};
    for (const Way& way : ways) {
        SCOPED_TRACE(way.Label);
        setenv("LANX_PROFILE_DIR", Dir.Path().c_str(), 1);
        std::filesystem::remove_all(SettingsPath());
        auto* c = Designed();
        c->SetDatabaseName("DEVUDUDU");
        c->SetDataSetTranslate(true);
        const std::vector<std::string> before = FiveSettings(*c);
        way.Refuse();

        for (const Change& k : changes) {
            SCOPED_TRACE(k.Property);
            try {
                Assign(*c, k.Property, k.Value);
                ADD_FAILURE() << "no error";
            } catch (const EIniFileException& e) {
                EXPECT_EQ(e.Message(), "Kann nicht nach QDLANX.INI schreiben");
            }
            EXPECT_EQ(FiveSettings(*c), before);
            EXPECT_FALSE(c->HoldsIniFile());
        }

        // The settings load stores the name and then fails at its first write.
        EXPECT_THROW(c->SetDatabaseName("OTHER"), EIniFileException);
        EXPECT_EQ(c->DatabaseName(), "OTHER");
        EXPECT_EQ(FiveSettings(*c), before);
    }
}

// A write that fails inside the settings load ends it: the name is stored,
// the settings before the failing one are applied and written, the failing
// one and those after it keep their values. The failures are values the file
// cannot hold (a carriage return read from a hand-edited line, a section
// name with a trailing blank).
TEST_F(DesignTest, AWriteFailingInTheSettingsLoadEndsIt) {
    const std::string section =
        "DatasetTranslate=5\nIniName=bad-ini-name-long\nIniSection=S\nTableExtention=XYZW\nTableType=0x3\n";
    const std::vector<std::string> prior = {"False", "\"PRIOR.INI\"", "\"PriorSec\"", "\"PR\"", "ttParadox"};
    const std::vector<std::string> loaded = {"True", "\"bad-ini-name\"", "\"S\"", "\"XYZ\"", "ttASCII"};
    struct Case {
        const char* Label;
        std::string Name;
        std::string Before;
        size_t Applied;   // settings applied before the failing write
        std::string After;
    };
    const Case cases[] = {
        {"the section name", "BAD ", "[BAD]\n" + section, 0, "[BAD]\n" + section},
        {"IniName", "BAD",
         "[BAD]\nDatasetTranslate=5\nIniName=a\rb\nIniSection=S\nTableExtention=XYZW\nTableType=0x3\n", 1,
         "[BAD]\nDatasetTranslate=1\nIniName=a\rb\nIniSection=S\nTableExtention=XYZW\nTableType=0x3\n"},
        {"IniSection", "BAD",
         "[BAD]\nDatasetTranslate=5\nIniName=bad-ini-name-long\nIniSection=S\rT\nTableExtention=XYZW\nTableType=0x3\n",
         2, "[BAD]\nDatasetTranslate=1\nIniName=bad-ini-name\nIniSection=S\rT\nTableExtention=XYZW\nTableType=0x3\n"},
        {"TableExtention", "BAD",
         "[BAD]\nDatasetTranslate=5\nIniName=bad-ini-name-long\nIniSection=S\nTableExtention=X\rY\nTableType=0x3\n", 3,
         "[BAD]\nDatasetTranslate=1\nIniName=bad-ini-name\nIniSection=S\nTableExtention=X\rY\nTableType=0x3\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Label);
        std::filesystem::remove(SettingsPath());
        auto* c = Designed();
        c->SetDatabaseName("PRIOR");
        c->SetIniSection("PriorSec");
        c->SetTableExtention("PR");
        c->SetTableType(ttParadox);
        ASSERT_EQ(FiveSettings(*c), prior);
        SetSettings(k.Before);

        try {
            c->SetDatabaseName(k.Name);
            ADD_FAILURE() << "no error";
        } catch (const EIniFileException& e) {
            EXPECT_THAT(e.Message(), HasSubstr("QDLANX.INI"));
        }
        EXPECT_EQ(c->DatabaseName(), k.Name);
        std::vector<std::string> expected = prior;
        for (size_t i = 0; i < k.Applied; ++i) expected[i] = loaded[i];
        EXPECT_EQ(FiveSettings(*c), expected);
        EXPECT_EQ(Settings(), k.After);
        EXPECT_FALSE(c->HoldsIniFile());
    }
}
