// Files that cannot be written because the disk is full: a small tmpfs
// filled to the brim (where mounting is permitted), or a file size limit
// (ulimit -f) that the new file would pass. Every writer of the component
// (the export, the stored language, the design-time settings) raises the
// INI write error that names its file, and the old file stays as it was.
#include <signal.h>
#include <sys/resource.h>

#include "ExchangeTestSupport.h"
#include "FaultSupport.h"

using namespace lanx;
using namespace lanx::test;

namespace {

// Files on a file system with no room left, or a limit on file sizes that
// holds the old files but not the new ones; for the life of the object.
class TFullDisk {
public:
    virtual ~TFullDisk() = default;
    // The directory in which the files lie; empty when this way is not
    // available here.
    virtual std::string Dir() const = 0;
    // From now on no file fits there that is larger than `file` is now.
    virtual void Fill(const std::string& file) = 0;
};

class TFullTmpfs : public TFullDisk {
public:
    TFullTmpfs() : FMount(TMount::Tmpfs(FDir.Path(), 64 * 1024)) {}
    std::string Dir() const override { return FMount.Mounted() ? FDir.Path() : std::string(); }
    void Fill(const std::string&) override {
        if (!FFull) FillUp(FDir.Path());
        FFull = true;
    }

private:
    TTempDir FDir;
    TMount FMount;
    bool FFull = false;
};

// RLIMIT_FSIZE (ulimit -f) of a few bytes more than the file; SIGXFSZ is
// ignored so that the write fails instead of ending the process.
class TFileSizeLimit : public TFullDisk {
public:
    ~TFileSizeLimit() override {
        if (!FSet) return;
        setrlimit(RLIMIT_FSIZE, &FOld);
        signal(SIGXFSZ, FOldHandler);
    }
    std::string Dir() const override { return FDir.Path(); }
    void Fill(const std::string& file) override {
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

using TMakeDisk = std::unique_ptr<TFullDisk> (*)();
struct TDiskCase {
    const char* Name;
    TMakeDisk Make;
};
void PrintTo(const TDiskCase& c, std::ostream* os) { *os << c.Name; }

class FullDisk : public ExchangeTest, public ::testing::WithParamInterface<TDiskCase> {
protected:
    void SetUp() override {
        ExchangeTest::SetUp();
        AddExample();
        Disk = GetParam().Make();
        if (Disk->Dir().empty()) GTEST_SKIP() << "no tmpfs mount permitted here";
        // The application INI file and the design-time settings lie there.
        setenv("LANX_PROFILE_DIR", Disk->Dir().c_str(), 1);
    }
    void TearDown() override {
        Disk.reset();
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

    std::unique_ptr<TFullDisk> Disk;
};

TEST_P(FullDisk, EveryWriterRaisesTheWriteErrorAndLeavesTheOldFile) {
    const std::string exchange = Disk->Dir() + "/exchange.ini";
    ASSERT_EQ(Lanx->ExportToFile("English (US)", exchange), 0);
    ASSERT_TRUE(Lanx->SetLanguage("English (US)"));
    ASSERT_EQ(Lanx->AddLanguage("de", "DE", "Deutsch (Deutschland)"), 0);
    TComponent designer(nullptr);
    designer.SetComponentStateFlag(csDesigning, true);
    auto* designed = new TTestLANX(&designer);
    designed->SetIniSection("LANX");
    const std::string appIni = Disk->Dir() + "/TEST.INI", designIni = Disk->Dir() + "/QDLANX.INI";
    const std::string oldExchange = ReadFile(exchange), oldApp = ReadFile(appIni), oldDesign = ReadFile(designIni);

    // Every new file is larger than its old one.
    ASSERT_EQ(Lanx->AddString(3, "English (US)", "A third message", false), 0);
    Disk->Fill(exchange);
    ExpectWriteError(exchange, [&] { Lanx->ExportToFile("English (US)", exchange); });
    Disk->Fill(appIni);
    ExpectWriteError("TEST.INI", [&] { Lanx->SetLanguage("Deutsch (Deutschland)"); });
    // The language is chosen all the same; the file keeps the old one.
    EXPECT_EQ(Lanx->GetLanguage(), "Deutsch (Deutschland)");
    Disk->Fill(designIni);
    ExpectWriteError("QDLANX.INI", [&] { designed->SetIniSection("A longer section name"); });
    EXPECT_EQ(designed->IniSection(), "LANX");

    EXPECT_EQ(ReadFile(exchange), oldExchange);
    EXPECT_EQ(ReadFile(appIni), oldApp);
    EXPECT_EQ(ReadFile(designIni), oldDesign);
    // No temporary file stays behind.
    for (const auto& entry : std::filesystem::directory_iterator(Disk->Dir()))
        EXPECT_EQ(entry.path().filename().string().find(".lanx-ini-"), std::string::npos) << entry.path();

    // The component works on, and writes again once there is room.
    Disk.reset();
    setenv("LANX_PROFILE_DIR", Dir.Path().c_str(), 1);
    ASSERT_TRUE(Lanx->SetLanguage("English (US)"));
    EXPECT_EQ(Lanx->GetString(3), "A third message");
    EXPECT_EQ(Lanx->ExportToFile("English (US)", Dir.File("exchange.ini")), 0);
    EXPECT_NE(ReadFile(Dir.File("exchange.ini")).find("3=A third message\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, FullDisk,
    ::testing::Values(TDiskCase{"SmallTmpfs", [] { return std::unique_ptr<TFullDisk>(new TFullTmpfs); }},
                      TDiskCase{"FileSizeLimit", [] { return std::unique_ptr<TFullDisk>(new TFileSizeLimit); }}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
