// Files that cannot be written: the disk is full (a small tmpfs filled to
// the brim, or a file size limit, ulimit -f, that the new file would pass),
// or their directory is read-only (a read-only bind mount; root ignores
// file modes). Every writer of the component (the export, the stored
// language, the design-time settings) raises the INI write error that names
// its file, and the old file stays as it was. Ways that need a mount are
// skipped where mounting is not permitted.
#include <signal.h>
#include <sys/resource.h>

#include "ExchangeTestSupport.h"
#include "FaultSupport.h"

using namespace lanx;
using namespace lanx::test;

namespace {

// Files on a file system with no room left, a limit on file sizes that
// holds the old files but not the new ones, or a directory that turns
// read-only; for the life of the object.
class TWriteFault {
public:
    virtual ~TWriteFault() = default;
    // The directory in which the files lie; empty when this way is not
    // available here.
    virtual std::string Dir() const = 0;
    // From now on no file fits there that is larger than `file` is now.
    virtual void Refuse(const std::string& file) = 0;
};

class TFullTmpfs : public TWriteFault {
public:
    TFullTmpfs() : FMount(TMount::Tmpfs(FDir.Path(), 64 * 1024)) {}
    std::string Dir() const override { return FMount.Mounted() ? FDir.Path() : std::string(); }
    void Refuse(const std::string&) override {
        if (!FFull) FillUp(FDir.Path());
        FFull = true;
    }

private:
    TTempDir FDir;
    TMount FMount;
    bool FFull = false;
};

class TReadOnlyDirectory : public TWriteFault {
public:
    TReadOnlyDirectory() : FView(TMount::Bind(FSource.Path(), FDir.Path())) {}
    std::string Dir() const override { return FView.Mounted() ? FDir.Path() : std::string(); }
    void Refuse(const std::string&) override {
        if (FReadOnly) return;
        FReadOnly = FView.MakeReadOnly();
        ASSERT_TRUE(FReadOnly) << "no read-only remount permitted here";
    }

private:
    TTempDir FSource, FDir;
    TMount FView;
    bool FReadOnly = false;
};

// RLIMIT_FSIZE (ulimit -f) of a few bytes more than the file; SIGXFSZ is
// ignored so that the write fails instead of ending the process.
class TFileSizeLimit : public TWriteFault {
public:
    ~TFileSizeLimit() override {
        if (!FSet) return;
        setrlimit(RLIMIT_FSIZE, &FOld);
        signal(SIGXFSZ, FOldHandler);
    }
    std::string Dir() const override { return FDir.Path(); }
    void Refuse(const std::string& file) override {
        if (!FSet) {
            getrlimit(RLIMIT_FSIZE, &FOld);
            FOldHandler = signal(SIGXFSZ, SIG_IGN);
            FSet = true;
        }
        rlimit limit = FOld;
        limit.rlim_cur = std::filesystem::file_size(file) + 8;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    }

private:
    TTempDir FDir;
    rlimit FOld{};
    sighandler_t FOldHandler = SIG_DFL;
    bool FSet = false;
};

using TMakeFault = std::unique_ptr<TWriteFault> (*)();
struct TFaultCase {
    const char* Name;
    TMakeFault Make;
};
void PrintTo(const TFaultCase& c, std::ostream* os) { *os << c.Name; }

class UnwritableFiles : public ExchangeTest, public ::testing::WithParamInterface<TFaultCase> {
protected:
    void SetUp() override {
        ExchangeTest::SetUp();
        AddExample();
        Fault = GetParam().Make();
        if (Fault->Dir().empty()) GTEST_SKIP() << "no mount permitted here";
        // The application INI file and the design-time settings lie there.
        setenv("LANX_PROFILE_DIR", Fault->Dir().c_str(), 1);
    }
    void TearDown() override {
        Fault.reset();
        ExchangeTest::TearDown();
    }

    template <class Op>
    void ExpectWriteError(const std::string& fileName, const Op& op) {
        try {
            op();
            ADD_FAILURE() << "no error";
        } catch (const EIniFileException& e) {
            EXPECT_EQ(e.Message(), "Kann nicht nach " + fileName + " schreiben");
        }
    }

    std::unique_ptr<TWriteFault> Fault;
};

TEST_P(UnwritableFiles, EveryWriterRaisesTheWriteErrorAndLeavesTheOldFile) {
    const std::string exchange = Fault->Dir() + "/exchange.ini";
    ASSERT_EQ(Lanx->ExportToFile("English (US)", exchange), 0);
    ASSERT_TRUE(Lanx->SetLanguage("English (US)"));
    ASSERT_EQ(Lanx->AddLanguage("de", "DE", "Deutsch (Deutschland)"), 0);
    TComponent designer(nullptr);
    designer.SetComponentStateFlag(csDesigning, true);
    auto* designed = new TTestLANX(&designer);
    designed->SetIniSection("LANX");
    const std::string appIni = Fault->Dir() + "/TEST.INI", designIni = Fault->Dir() + "/QDLANX.INI";
    const std::string oldExchange = ReadFile(exchange), oldApp = ReadFile(appIni), oldDesign = ReadFile(designIni);

    // Every new file is larger than its old one.
    ASSERT_EQ(Lanx->AddString(3, "English (US)", "A third message", false), 0);
    Fault->Refuse(exchange);
    ExpectWriteError(exchange, [&] { Lanx->ExportToFile("English (US)", exchange); });
    Fault->Refuse(appIni);
    ExpectWriteError("TEST.INI", [&] { Lanx->SetLanguage("Deutsch (Deutschland)"); });
    // The language is chosen all the same; the file keeps the old one.
    EXPECT_EQ(Lanx->GetLanguage(), "Deutsch (Deutschland)");
    Fault->Refuse(designIni);
    ExpectWriteError("QDLANX.INI", [&] { designed->SetIniSection("A longer section name"); });
    EXPECT_EQ(designed->IniSection(), "LANX");

    EXPECT_EQ(ReadFile(exchange), oldExchange);
    EXPECT_EQ(ReadFile(appIni), oldApp);
    EXPECT_EQ(ReadFile(designIni), oldDesign);
    // No temporary file stays behind.
    for (const auto& entry : std::filesystem::directory_iterator(Fault->Dir()))
        EXPECT_EQ(entry.path().filename().string().find(".lanx-ini-"), std::string::npos) << entry.path();

    // The component works on, and writes again once there is room.
    Fault.reset();
    setenv("LANX_PROFILE_DIR", Dir.Path().c_str(), 1);
    ASSERT_TRUE(Lanx->SetLanguage("English (US)"));
    EXPECT_EQ(Lanx->GetString(3), "A third message");
    EXPECT_EQ(Lanx->ExportToFile("English (US)", Dir.File("exchange.ini")), 0);
    EXPECT_NE(ReadFile(Dir.File("exchange.ini")).find("3=A third message\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, UnwritableFiles,
    ::testing::Values(TFaultCase{"SmallTmpfs", [] { return std::unique_ptr<TWriteFault>(new TFullTmpfs); }},
                      TFaultCase{"FileSizeLimit", [] { return std::unique_ptr<TWriteFault>(new TFileSizeLimit); }},
                      TFaultCase{"ReadOnlyDirectory",
                                [] { return std::unique_ptr<TWriteFault>(new TReadOnlyDirectory); }}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
