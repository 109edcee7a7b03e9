// lanx-design, run as its own process: it reads form descriptions in the
// designing state, so their TLANX components keep "QDLANX.INI", applies
// --set assignments in order and lists the published properties.
#include <gmock/gmock.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "test_design.h"

// POSIX leaves this declaration to the program. Run passes it to posix_spawn, which is how the
// variables set in SetUp reach the tool.
extern char** environ;

using namespace lanx;
using namespace lanx::test;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Code stays -1 when the tool could not be started, a value no normal exit gives.
struct TToolResult {
    int Code = -1;
    std::string Out;
    std::string Err;
};

class DesignTool : public ::testing::Test {
protected:
    // Points the tool at this test's own directory: the settings file and the alias file are both
    // found through the environment, and the alias DEVUDUDU leads to the database created here. It
    // has to be done before the first Run, since the child gets the environment as it is when it
    // starts.
    void SetUp() override {
        setenv("LANX_PROFILE_DIR", Dir.Path().c_str(), 1);
        Spit(Dir.File("aliases.ini"), "[DEVUDUDU]\nPATH=devududu.db\n");
        setenv("LANX_ALIAS_FILE", Dir.File("aliases.ini").c_str(), 1);
        CreateTranslationTables(Dir.File("devududu.db"), ".DB");
        RunSql(Dir.File("devududu.db"), "CREATE TABLE \"DEMO.DB\" (DateField DATE)");
    }

    // Runs the tool to its end and returns its exit code and both outputs. The outputs go to files
    // rather than pipes, so the tool cannot block on a full pipe while the test waits for it. The
    // arguments are taken by value because argv needs writable pointers, which point into these
    // copies until the process is started.
    TToolResult Run(std::vector<std::string> args) const {
        std::string tool = LANX_DESIGN_TOOL;
        std::vector<char*> argv{tool.data()};
        for (std::string& a : args) argv.push_back(a.data());
        // The argument array must end with a null pointer.
        argv.push_back(nullptr);
        const std::string out = Dir.File("tool.out"), err = Dir.File("tool.err");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Truncated on opening, because each Run of a test uses the same two files and must not
        // see the output of the one before.
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        TToolResult result;
        const int spawned = posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            ADD_FAILURE() << "cannot start " << tool;
            return result;
        }
        int status = 0;
        // Waits before the files are read, so that the output is complete.
        waitpid(pid, &status, 0);
        // A tool ended by a signal gives 128 plus the signal's number, as in a shell: signal 11
        // becomes 139 and cannot pass for exit code 1 or 2.
        result.Code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        result.Out = Slurp(out);
        result.Err = Slurp(err);
        return result;
    }

    std::string Settings() const { return Slurp(Dir.File("QDLANX.INI")); }
    void SetSettings(const std::string& text) const { Spit(Dir.File("QDLANX.INI"), text); }
    // Writes a form description and returns its path. A second call with the same name overwrites
    // the first, so a test that needs two at once must name one of them.
    std::string Description(const std::string& text, const std::string& name = "form.lxf") const {
        Spit(Dir.File(name), text);
        return Dir.File(name);
    }

    TTempDir Dir;
};

// The complete expected listing of one component, compared as a whole, so the order of the
// properties counts: name, tag, events, then the rest.
std::string Listing(const std::string& name, bool dataSetTranslate, const std::string& events) {
    return name + ".Name = \"" + name + "\"\n" + name + ".Tag = 0\n" + events + name +
           ".AutoTranslate = True\n" + name + ".DatabaseName = \"DEVUDUDU\"\n" + name +
           ".DataSetTranslate = " + (dataSetTranslate ? "True" : "False") + "\n" + name +
           ".TableType = ttDefault\n" + name + ".TableExtention = \"DB\"\n" + name +
           ".IniName = \"DEVUDUDU.INI\"\n" + name + ".IniSection = \"LANX\"\n";
}

std::string NoEvents(const std::string& name) {
    return name + ".OnNotSupported = nil\n" + name + ".OnNotTranslate = nil\n" + name + ".OnTranslate = nil\n";
}

// The whole expected settings file after a form was read, with the keys in alphabetical order.
std::string Section(bool dataSetTranslate) {
    return std::string("[DEVUDUDU]\nDatasetTranslate=") + (dataSetTranslate ? "1" : "0") +
           "\nIniName=DEVUDUDU.INI\nIniSection=LANX\nTableExtention=DB\nTableType=0\n";
}

// The names, extension and table type differ from those in Section, so a form that failed to
// overwrite one of them would show up.
const std::string kOtherValues =
    "[DEVUDUDU]\nDatasetTranslate=1\nIniName=OTHER.INI\nIniSection=Other\nTableExtention=XYZ\nTableType=2\n";

}  // namespace

class DesignToolForms : public DesignTool {
protected:
    // Reads a main and a second form of the demo's shape one after the
    // other; then a component given the database name gets what the second
    // form left in the section.
    void Check(const std::string& mainForm, const std::string& secondForm) {
        // Starts from foreign values; the later runs build on what the run before them left in the
        // file, so their order matters.
        SetSettings(kOtherValues);
        TToolResult r = Run({mainForm});
        ASSERT_EQ(r.Code, 0) << r.Err;
        EXPECT_EQ(r.Out, Listing("LANX1", true, NoEvents("LANX1")));
        EXPECT_EQ(Settings(), Section(true));

        r = Run({secondForm});
        ASSERT_EQ(r.Code, 0) << r.Err;
        EXPECT_EQ(r.Out, Listing("LANX1", false, NoEvents("LANX1")));
        EXPECT_EQ(Settings(), Section(false));

        // This form names no database. Only the assignment does, and the values listed then match
        // the section the second form wrote.
        r = Run({Description("TForm Form3 { TLANX LANX9 { AutoTranslate: true } }"), "--set",
                 "LANX9.DatabaseName=DEVUDUDU"});
        ASSERT_EQ(r.Code, 0) << r.Err;
        EXPECT_EQ(r.Out, Listing("LANX9", false, NoEvents("LANX9")));
        EXPECT_EQ(Settings(), Section(false));
    }
};

TEST_F(DesignToolForms, ReadsFormsShapedLikeTheDemosInTurn) {
    Check(LANX_TOOLS_TEST_DIR "/DesignMain.lxf", LANX_TOOLS_TEST_DIR "/DesignSecond.lxf");
}

TEST_F(DesignToolForms, ReadsTheDemosForms) {
    const std::string mainForm = LANX_SOURCE_DIR "/demo/Unit1.lxf", secondForm = LANX_SOURCE_DIR "/demo/Unit2.lxf";
    // Check needs the pair, so one missing form is enough to skip.
    if (!std::filesystem::exists(mainForm) || !std::filesystem::exists(secondForm))
        GTEST_SKIP() << "the demo's form descriptions are not there";
    Check(mainForm, secondForm);
}

TEST_F(DesignTool, AppliesTheAssignmentsInOrderThroughTheSetters) {
    SetSettings(kOtherValues);
    const std::string form = Description(R"(
TForm1 Form1 {
    OnCreate: FormCreate
    TButton Button1 { Caption: "Eins"  OnClick: Button1Click }
    TLANX LANX1 { DatabaseName: "DEVUDUDU" }
})");
    // The order decides where each value lands. ABCD is cut to ABC and stored while the component
    // still belongs to DEVUDUDU; after the change to NEW, the listing shows DB again and Sec goes
    // into the new section. The lower-case lanx1 still finds LANX1.
    const TToolResult r = Run({form, "--set", "LANX1.TableExtention=ABCD", "--set", "LANX1.DatabaseName=NEW",
                               "--set", "lanx1.IniSection=Sec", "--set", "Button1.Caption=Zwei", "--show", "LANX1"});
    ASSERT_EQ(r.Code, 0) << r.Err;
    EXPECT_THAT(r.Out, HasSubstr("LANX1.DatabaseName = \"NEW\"\n"));
    EXPECT_THAT(r.Out, HasSubstr("LANX1.DataSetTranslate = False\n"));
    EXPECT_THAT(r.Out, HasSubstr("LANX1.TableExtention = \"DB\"\n"));
    EXPECT_THAT(r.Out, HasSubstr("LANX1.IniName = \"NEW.INI\"\n"));
    EXPECT_THAT(r.Out, HasSubstr("LANX1.IniSection = \"Sec\"\n"));
    EXPECT_THAT(r.Out, Not(HasSubstr("Button1.")));
    // The old section keeps its other values, and the new one is added after it.
    EXPECT_EQ(Settings(),
              "[DEVUDUDU]\nDatasetTranslate=1\nIniName=OTHER.INI\nIniSection=Other\nTableExtention=ABC\nTableType=2\n"
              "[NEW]\nDatasetTranslate=0\nIniName=NEW.INI\nIniSection=Sec\nTableExtention=DB\nTableType=0\n");

    // Without --show the components that --set named are listed.
    const TToolResult named = Run({form, "--set", "Button1.Caption=Zwei"});
    ASSERT_EQ(named.Code, 0) << named.Err;
    EXPECT_THAT(named.Out, HasSubstr("Button1.Caption = \"Zwei\"\n"));
    EXPECT_THAT(named.Out, Not(HasSubstr("LANX1.")));
}

TEST_F(DesignTool, ReportsErrorsWithAnExitCode) {
    const std::string form = Description("TForm1 Form1 { TLANX LANX1 { DatabaseName: \"DEVUDUDU\" } }");
    struct Case {
        const char* Label;
        std::vector<std::string> Args;
        int Code;
        const char* Message;
    };
    // Code 2 stands for a wrong command line, code 1 for a failure while reading the form or
    // applying an assignment.
    const Case cases[] = {
        {"no file", {}, 2, "Keine Datei angegeben"},
        {"unknown option", {form, "--frob"}, 2, "Unbekanntes Argument: --frob"},
        {"assignment without a value", {form, "--set", "LANX1.IniName"}, 2, "Komponente.Eigenschaft=Wert"},
        {"missing file", {Dir.File("none.lxf")}, 1, "kann nicht gelesen werden"},
        {"not a form class", {Description("TButton B { }", "button.lxf")}, 1, "TButton ist keine Formularklasse"},
        {"unknown component", {form, "--set", "LANX2.IniName=X"}, 1, "Komponente LANX2 nicht gefunden"},
        {"unknown property", {form, "--set", "LANX1.Colour=1"}, 1, "Eigenschaft Colour existiert nicht"},
        {"bad enumeration value", {form, "--set", "LANX1.TableType=ttOracle"}, 1, "Ungültiger Wert ttOracle"},
        {"bad Boolean", {form, "--set", "LANX1.DataSetTranslate=ja"}, 1, "Ungültiger Wert ja"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Label);
        const TToolResult r = Run(k.Args);
        EXPECT_EQ(r.Code, k.Code);
        EXPECT_THAT(r.Err, HasSubstr(k.Message));
        // Even when the form itself could be read, a failed assignment leaves the standard output
        // empty.
        EXPECT_EQ(r.Out, "");
    }
}

// A settings file that cannot be written makes the reading of the form fail
// at the component's first accessor, as it would in the designer.
TEST_F(DesignTool, ARefusedWriteOfTheSettingsFileIsAnError) {
    // A directory under the settings file's name makes the write fail whatever rights the user
    // running the test has.
    std::filesystem::create_directory(Dir.File("QDLANX.INI"));
    const TToolResult r = Run({LANX_TOOLS_TEST_DIR "/DesignSecond.lxf"});
    EXPECT_EQ(r.Code, 1);
    EXPECT_THAT(r.Err, HasSubstr("Kann nicht nach QDLANX.INI schreiben"));
    EXPECT_EQ(r.Out, "");
}
