// The program's body as the entry runs it: the message loop ends when the
// main form closes (exit code 0); a main form that cannot be created ends
// the program with exit code 1 after the message box.
#include <functional>
#include <ostream>
#include <string>

#include "DemoFixture.h"
#include "IniFiles.h"
#include "Program.h"

using namespace lanx;
using lanx::test::DemoTest;
using lanx::test::kSuffix;

namespace {

struct CloseCase {
    const char* Name;
    std::function<void(TForm1&)> Close;
};

void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.Name; }

class Closing : public DemoTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(Closing, EndsTheProgramWithExitCode0) {
    bool ranAfter = false;
    Backend.Post([&] { Choose("English (US)"); });
    Backend.Post([&] { GetParam().Close(*Form1); });
    Backend.Post([&] { ranAfter = true; });
    EXPECT_EQ(RunDevududu(), 0);
    EXPECT_TRUE(App.Terminated());
    EXPECT_FALSE(ranAfter);
    ASSERT_NE(Form1, nullptr);
    EXPECT_EQ(App.MainForm(), Form1);
    EXPECT_EQ(Form1->Caption(), "Translation demo" + kSuffix);
    EXPECT_TRUE(Backend.Messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Demo, Closing,
    ::testing::Values(
        // A close-kind button closes its form without raising OnClick.
        CloseCase{"CLOSEbtn",
                  [](TForm1& f) {
                      f.CLOSEbtn->SetOnClick([](TObject*) { ADD_FAILURE() << "CLOSEbtn raised OnClick"; });
                      f.CLOSEbtn->Click();
                  }},
        CloseCase{"Beenden", [](TForm1& f) { f.Beenden1->Click(); }},
        CloseCase{"WindowClose", [](TForm1& f) { f.Close(); }}),
    [](const auto& info) { return std::string(info.param.Name); });

struct BrokenCase {
    const char* Name;
    const char* Sql;          // run on the database copy
    const char* Path;         // the alias's PATH
    const char* Named;        // what the message names
};

void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.Name; }

class BrokenDatabase : public DemoTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenDatabase, EndsTheProgramWithExitCode1AfterTheMessage) {
    const BrokenCase& c = GetParam();
    if (*c.Sql) Sql(c.Sql);
    const std::string aliases = Dir.File("test-aliases.ini");
    {
        TIniFile ini(aliases);
        ini.WriteString("DEVUDUDU", "PATH", c.Path);
    }
    bool ran = false;
    Backend.Post([&] { ran = true; });
    EXPECT_EQ(RunDevududu(), 1);
    EXPECT_FALSE(ran);   // no message loop
    EXPECT_EQ(Form1, nullptr);
    EXPECT_EQ(App.ComponentCount(), 0);   // nothing of the form is left
    ASSERT_EQ(Backend.Messages.size(), 1u);
    EXPECT_TRUE(Backend.Messages[0].IsException);
    EXPECT_NE(Backend.Messages[0].Text.find(c.Named), std::string::npos) << Backend.Messages[0].Text;
}

INSTANTIATE_TEST_SUITE_P(
    Demo, BrokenDatabase,
    ::testing::Values(BrokenCase{"MissingDatabase", "", "nothing.db", "nothing.db"},
                      BrokenCase{"MissingDemoTable", "DROP TABLE \"DEMO.DB\"", "DEVUDUDU.db", "DEMO.DB"},
                      BrokenCase{"MissingTranslationTable", "DROP TABLE \"LANXC.DB\"", "DEVUDUDU.db", "LANXC.DB"}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
