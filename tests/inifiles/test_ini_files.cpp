// INI files on disk: where a bare name lies, failed writes, atomic
// replacement, the image shared by objects on one file, changes made by
// others, and a large file.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>

#include "IniFiles.h"
#include "IniTestFiles.h"

using namespace lanx;
using namespace lanx::test;

namespace {

using IniFiles = IniDirTest;

// Names only, without going into subdirectories. A set makes the order of the directory walk
// irrelevant, and comparing the whole of it brings leftover temporary files to light.
std::set<std::string> Listing(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
    return names;
}

std::string WriteError(const std::string& name) { return Format("Kann nicht nach %s schreiben", {name}); }

// Expects the write to raise the write error naming the file.
void ExpectWriteError(TIniFile& ini, const std::string& key) {
    try {
        ini.WriteString("S", key, "v");
        ADD_FAILURE() << "no error for " << ini.FileName();
    } catch (const EIniFileException& e) {
        // FileName gives the name as it was passed in, so for a bare name the message shows
        // "bare.ini" and not the path in the profile directory.
        EXPECT_EQ(e.Message(), WriteError(ini.FileName()));
    }
}

TEST_F(IniFiles, UnwritablePlacesRaiseTheWriteErrorAndStayAsTheyWere) {
    // A directory cannot be replaced by a file, and nothing can be created below the regular file
    // "plain".
    fs::create_directories(Dir() / "adir.ini");
    Spit(Dir() / "adir.ini" / "inner", "keep");
    Spit(Dir() / "plain", "x");
    struct Case {
        const char* what;
        std::string name;
        std::optional<std::string> profileDir;
    } cases[] = {
        {"device", "/dev/full", std::nullopt},
        {"missing directory", PathOf("missing/dir/x.ini"), std::nullopt},
        {"directory in the file's place", PathOf("adir.ini"), std::nullopt},
        {"profile directory under a file", "bare.ini", PathOf("plain/profile")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared before the TIniFile so that it outlives it: the object is released while the
        // variable still has the case's value. Without a profileDir the fixture's own setting
        // stays.
        std::optional<ScopedEnv> env;
        if (c.profileDir) env.emplace("LANX_PROFILE_DIR", c.profileDir);
        TIniFile ini(c.name);
        ExpectWriteError(ini, "first");
        // The refused write is not kept, and the next write is tried at once again.
        EXPECT_EQ(ini.ReadString("S", "first", "none"), "none");
        // Only a write that reached the disk counts as the object's first. If the refused one
        // counted, this write would be held and raise nothing.
        ExpectWriteError(ini, "second");
        EXPECT_NO_THROW(ini.UpdateFile());
    }
    struct stat st {};
    ASSERT_EQ(stat("/dev/full", &st), 0);
    // Replacing the file by renaming would put a regular file in the device's place where the
    // rights allow it.
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_EQ(Slurp(Dir() / "adir.ini" / "inner"), "keep");
    EXPECT_EQ(Slurp(Dir() / "plain"), "x");
    // Neither a temporary file nor the "missing" directory may have been made.
    EXPECT_EQ(Listing(Dir()), (std::set<std::string>{"adir.ini", "plain"}));
    EXPECT_EQ(Listing(Dir() / "adir.ini"), std::set<std::string>{"inner"});
}

// Lets writes beyond `bytes` fail with EFBIG for the object's life.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // SIGXFSZ ends the process by default; ignored, it lets the write return an error. It is
        // ignored before the limit drops, and the destructor lifts the limit before it restores
        // the handler.
        FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &FOld);
        rlimit limit = FOld;
        // Only the soft limit is lowered, as a process without privileges may raise it again up to
        // the hard one.
        limit.rlim_cur = bytes;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &FOld);
        std::signal(SIGXFSZ, FOldHandler);
    }

private:
    rlimit FOld{};
    void (*FOldHandler)(int);
};

TEST_F(IniFiles, AFailedWriteLeavesTheOldFileWholeAndNoTemporaryFile) {
    const std::string path = PathOf("atomic.ini");
    const std::string old = "; old\r\n[S]\r\nk=1\r\n";
    Spit(path, old);
    const std::string big(20000, 'b');
    TIniFile ini(path);
    {
        FileSizeLimit limit(4096);
        ExpectWriteError(ini, big);  // the first write goes out at once and fails half-way
        EXPECT_EQ(Slurp(path), old);
        EXPECT_EQ(Listing(Dir()), std::set<std::string>{"atomic.ini"});

        ini.WriteString("S", "k", "2");  // written
        ini.WriteString("S", "big", big);  // held, then refused by the system
        EXPECT_THROW(ini.UpdateFile(), EIniFileException);
        EXPECT_EQ(Slurp(path), "; old\r\n[S]\r\nk=2\r\n");
        EXPECT_EQ(Listing(Dir()), std::set<std::string>{"atomic.ini"});
        EXPECT_EQ(ini.ReadString("S", "big", "dropped"), "dropped");  // the image is the file again
    }
    ini.UpdateFile();  // nothing left to write
    EXPECT_EQ(Slurp(path), "; old\r\n[S]\r\nk=2\r\n");
}

TEST_F(IniFiles, ReplacingKeepsModeAndWritesThroughALink) {
    const std::string target = PathOf("target.ini");
    const std::string link = PathOf("link.ini");
    Spit(target, "[S]\nk=1\n");
    // A mode that a newly created file would not get under the common umask, so a replacement that
    // forgot to copy it would show.
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    fs::create_symlink(target, link);
    {
        TIniFile ini(link);
        ini.WriteString("S", "k", "2");
    }
    // The new content must take the place of the target; renaming onto the link's own name would
    // turn the link into a file.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Slurp(target), "[S]\nk=2\n");
    EXPECT_EQ(fs::status(target).permissions(), fs::perms(0640));

    // A new file gets the usual 0666 less the umask: 0666 without 027 is 0640. The umask belongs
    // to the whole process, so it is put back before the check.
    const mode_t oldMask = umask(027);
    {
        TIniFile ini(PathOf("new.ini"));
        ini.WriteString("S", "k", "1");
    }
    umask(oldMask);
    EXPECT_EQ(fs::status(PathOf("new.ini")).permissions(), fs::perms(0640));
}

TEST_F(IniFiles, BareNamesLieInTheProfileDirectory) {
    const std::string d = Dir().string();
    struct Case {
        const char* what;
        std::optional<std::string> profile, xdg, home;
        // The profile directory is used as given, while "lanx" is added below the XDG directory
        // and below .config in the home directory.
        std::string expectedDir;
    } cases[] = {
        {"profile variable first", d + "/p/q", d + "/x", d + "/h", d + "/p/q"},
        {"then the XDG config home", std::nullopt, d + "/x", d + "/h", d + "/x/lanx"},
        {"a relative XDG config home is ignored", std::nullopt, "rel", d + "/h", d + "/h/.config/lanx"},
        {"an empty profile variable is unset", "", std::nullopt, d + "/h", d + "/h/.config/lanx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All three are set or unset in every round, so the settings of the machine running the
        // test cannot decide a case.
        ScopedEnv profile("LANX_PROFILE_DIR", c.profile), xdg("XDG_CONFIG_HOME", c.xdg), home("HOME", c.home);
        {
            TIniFile ini("BARE.INI");
            EXPECT_EQ(ini.FileName(), "BARE.INI");
            ini.WriteString("S", "where", c.what);
        }
        // None of these directories existed before, so the write has to create the whole path.
        EXPECT_EQ(Slurp(c.expectedDir + "/BARE.INI"), std::string("[S]\nwhere=") + c.what + "\n");
        // The last two cases share a directory; the second of them must not find the file of the
        // first.
        fs::remove_all(c.expectedDir);
    }
}

TEST_F(IniFiles, ANameWithADirectoryIsTakenFromTheWorkingDirectory) {
    const fs::path old = fs::current_path();
    fs::create_directories(Dir() / "sub");
    // The working directory belongs to the whole process; it is put back only after both objects
    // have been released.
    fs::current_path(Dir());
    {
        TIniFile ini("sub/rel.ini");
        ini.WriteString("S", "k", "1");
        ini.WriteString("S", "held", "2");
        TIniFile same(PathOf("sub/../sub/rel.ini"));  // the same file, spelled otherwise
        // "held" is only in memory here, so it can be read only if both spellings lead to the same
        // shared image.
        EXPECT_EQ(same.ReadString("S", "held", ""), "2");
    }
    fs::current_path(old);
    EXPECT_EQ(Slurp(Dir() / "sub" / "rel.ini"), "[S]\nk=1\nheld=2\n");
    EXPECT_FALSE(fs::exists(Dir() / "profile"));
}

TEST_F(IniFiles, FirstWriteAtOnceLaterOnesOnReleaseOrUpdate) {
    const std::string path = PathOf("shared.ini");
    auto a = std::make_unique<TIniFile>(path);
    a->WriteString("S", "first", "1");
    EXPECT_EQ(Slurp(path), "[S]\nfirst=1\n");
    a->WriteString("S", "second", "2");
    EXPECT_EQ(Slurp(path), "[S]\nfirst=1\n");

    // A second object on the file reads what the first holds.
    TIniFile b(path);
    EXPECT_EQ(b.ReadString("s", "SECOND", ""), "2");
    b.WriteString("S", "third", "3");  // b's first write: everything goes out
    EXPECT_EQ(Slurp(path), "[S]\nfirst=1\nsecond=2\nthird=3\n");

    a->WriteString("S", "fourth", "4");
    a->UpdateFile();
    EXPECT_EQ(Slurp(path), "[S]\nfirst=1\nsecond=2\nthird=3\nfourth=4\n");
    a->WriteString("S", "fifth", "5");
    // Releasing one object writes what is held even though b still has the file open.
    a.reset();
    EXPECT_EQ(Slurp(path), "[S]\nfirst=1\nsecond=2\nthird=3\nfourth=4\nfifth=5\n");
}

TEST_F(IniFiles, AReleaseThatCannotWriteDropsItsChanges) {
    const fs::path sub = Dir() / "sub";
    fs::create_directories(sub);
    const std::string path = (sub / "x.ini").string();
    {
        TIniFile a(path);
        a.WriteString("S", "k1", "1");
        a.WriteString("S", "k2", "2");  // held
        fs::remove_all(sub);
    }  // the write fails unreported
    EXPECT_FALSE(fs::exists(sub));
    fs::create_directories(sub);
    TIniFile b(path);
    EXPECT_EQ(b.ReadString("S", "k2", "dropped"), "dropped");
    b.UpdateFile();
    EXPECT_FALSE(fs::exists(path));  // nothing was left to write
}

// A refused write leaves nothing behind: the shared image is again what the
// file holds, so no object reads the refused changes and no later write or
// release stores them. What was written before stays; the caller may try
// again.
TEST_F(IniFiles, ARefusedWriteIsNeitherSeenNorStoredLater) {
    for (const bool byRelease : {false, true}) {
        SCOPED_TRACE(byRelease ? "refused at the release" : "refused by UpdateFile");
        const std::string path = PathOf(byRelease ? "release.ini" : "update.ini");
        auto a = std::make_unique<TIniFile>(path);
        a->WriteString("S", "first", "1");   // written at once
        a->WriteString("S", "second", "2");  // held
        {
            FileSizeLimit limit(Slurp(path).size());  // the file cannot grow
            if (byRelease) a.reset();                 // unreported
            else EXPECT_THROW(a->UpdateFile(), EIniFileException);
        }
        EXPECT_EQ(Slurp(path), "[S]\nfirst=1\n");
        if (a) {
            EXPECT_EQ(a->ReadString("S", "second", "none"), "none");
        }
        auto b = std::make_unique<TIniFile>(path);
        EXPECT_EQ(b->ReadString("S", "second", "none"), "none");
        b->WriteString("S", "other", "3");  // b's first write goes out at once
        EXPECT_EQ(Slurp(path), "[S]\nfirst=1\nother=3\n");
        a.reset();
        b.reset();
        EXPECT_EQ(Slurp(path), "[S]\nfirst=1\nother=3\n");

        TIniFile again(path);
        again.WriteString("S", "second", "2");
        EXPECT_EQ(Slurp(path), "[S]\nfirst=1\nother=3\nsecond=2\n");
    }
}

// A write goes out with every change held for the file, through whichever
// object: when it is refused, the held changes of the other objects are
// refused with it.
TEST_F(IniFiles, ARefusedFirstWriteDropsTheChangesHeldWithIt) {
    const std::string path = PathOf("held.ini");
    TIniFile a(path);
    a.WriteString("S", "a1", "1");  // written at once
    a.WriteString("S", "a2", "2");  // held
    TIniFile b(path);
    {
        FileSizeLimit limit(Slurp(path).size());
        ExpectWriteError(b, "b1");
    }
    EXPECT_EQ(a.ReadString("S", "a2", "none"), "none");
    EXPECT_EQ(b.ReadString("S", "b1", "none"), "none");
    a.UpdateFile();
    EXPECT_EQ(Slurp(path), "[S]\na1=1\n");
}

void SetModified(const std::string& path, const timespec& stamp) {
    // UTIME_OMIT leaves the access time alone; only the modification time is set.
    const timespec times[2] = {{0, UTIME_OMIT}, stamp};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST_F(IniFiles, ChangesByAnotherWriterAreSeenAndKept) {
    const std::string path = PathOf("other.ini");
    Spit(path, "[S]\nk=1\n");
    auto ini = std::make_unique<TIniFile>(path);
    EXPECT_EQ(ini->ReadString("S", "k", ""), "1");
    Spit(path, "[S]\nk=2\n");  // same size, written at once
    EXPECT_EQ(ini->ReadString("S", "k", ""), "2");
    // A change that even leaves the time stamp as it was, as on a file system
    // whose stamps are coarser than the time between two writes.
    timespec stamp{};
    clock_gettime(CLOCK_REALTIME, &stamp);
    // Carries into the seconds and must come before the next line changes tv_nsec: 800000000 +
    // 300000000 gives one second more and 100000000 left over.
    stamp.tv_sec += (stamp.tv_nsec + 300000000) / 1000000000;  // 0.3 s ahead: current for the reads below
    stamp.tv_nsec = (stamp.tv_nsec + 300000000) % 1000000000;
    SetModified(path, stamp);
    EXPECT_EQ(ini->ReadString("S", "k", ""), "2");
    Spit(path, "[S]\nk=3\n");
    // Size and time stamp are now just what the last read saw, so comparing these two would miss
    // the change.
    SetModified(path, stamp);
    EXPECT_EQ(ini->ReadString("S", "k", ""), "3");

    ini->WriteString("S", "x", "1");  // written
    ini->WriteString("S", "y", "2");  // held
    Spit(path, "; theirs\n[S]\nz=3\n[T]\nt=1\n");
    EXPECT_EQ(ini->ReadString("S", "z", ""), "3");
    EXPECT_EQ(ini->ReadString("S", "y", ""), "2");
    // x was already on disk and no longer pending, so its removal by the other writer stands; y
    // was still held and survives.
    EXPECT_EQ(ini->ReadString("S", "x", "gone"), "gone");
    Spit(path, "; theirs\n[S]\nz=3\n[T]\nt=1\nw=5\n");
    ini->WriteString("T", "u", "4");  // held
    Spit(path, "; theirs\n[S]\nz=3\n[T]\nt=1\nw=5\nv=6\n");
    ini.reset();  // the held changes go onto the file as it is now
    // Held keys join their sections after the last entry: y after z, u after the v that came last
    // from outside.
    EXPECT_EQ(Slurp(path), "; theirs\n[S]\nz=3\ny=2\n[T]\nt=1\nw=5\nv=6\nu=4\n");
}

// Changes held while another process rewrites the file go onto the file as
// it is then, each as if it were made there now, in the order made: names
// spelt as the change spelt them where the file no longer has them, removals
// before the writes that follow them, values that need quotes.
struct HeldChange {
    enum Kind { Write, Delete, Erase } kind;
    std::string section, key, value;
};

struct HeldCase {
    const char* name;
    std::string before;  // the file when the changes are made
    std::vector<HeldChange> changes;
    std::string theirs;  // what another process leaves before they are written
    std::string after;
};

void PrintTo(const HeldCase& c, std::ostream* os) { *os << c.name; }

class HeldChanges : public IniDirTest, public ::testing::WithParamInterface<HeldCase> {};

TEST_P(HeldChanges, GoOntoTheFileAnotherWriterLeft) {
    const HeldCase& c = GetParam();
    const std::string path = PathOf("held.ini");
    Spit(path, c.before);
    auto ini = std::make_unique<TIniFile>(path);
    ini->WriteString("Z", "first", "1");  // written at once: the rest is held
    std::string expectedFirst = c.before + "[Z]\nfirst=1\n";
    if (c.before.find('\r') != std::string::npos) expectedFirst = c.before + "[Z]\r\nfirst=1\r\n";
    ASSERT_EQ(Slurp(path), expectedFirst);
    for (const HeldChange& h : c.changes) {
        switch (h.kind) {
        case HeldChange::Write: ini->WriteString(h.section, h.key, h.value); break;
        case HeldChange::Delete: ini->DeleteKey(h.section, h.key); break;
        case HeldChange::Erase: ini->EraseSection(h.section); break;
        }
    }
    Spit(path, c.theirs);
    ini.reset();
    EXPECT_EQ(Slurp(path), c.after);
}

std::vector<HeldCase> HeldCases() {
    using H = HeldChange;
    // Many held writes at the end of the file, which go out as they stand
    // unless the file changed.
    std::vector<H> many;
    std::string manyLines;
    for (int i = 0; i < 300; ++i) {
        many.push_back({H::Write, "Many", "k" + std::to_string(i), "v" + std::to_string(i)});
        manyLines += "k" + std::to_string(i) + "=v" + std::to_string(i) + "\n";
    }
    return {
        {"KeyTheirFileLacksTakesTheChangesSpelling", "[Sec]\nkey=1\n", {{H::Write, "SEC", "KEY", "2"}},
         "[Sec]\nother=x\n", "[Sec]\nother=x\nKEY=2\n"},
        {"SectionTheirFileLacksTakesTheChangesSpelling", "[Sec]\nkey=1\n", {{H::Write, "sec", "key", "2"}},
         "; none\n", "; none\n[sec]\nkey=2\n"},
        {"KeyTheyKeptKeepsTheirLine", "[S]\nk = 1\n", {{H::Write, "s", "K", "2"}}, "[S]\nk  =  9\n; theirs\n",
         "[S]\nk  =2\n; theirs\n"},
        {"RemovedThenWrittenAgain", "[S]\na=1\nb=2\n", {{H::Delete, "S", "A", ""}, {H::Write, "S", "a", "new"}},
         "[S]\na=theirs\nb=2\nc=3\n", "[S]\nb=2\nc=3\na=new\n"},
        {"WrittenThenRemoved", "[S]\na=1\n", {{H::Write, "T", "t", "1"}, {H::Delete, "T", "t", ""}}, "[S]\na=1\n",
         "[S]\na=1\n[T]\n"},
        {"ErasedThenWrittenAgain", "[T]\nold=1\n", {{H::Erase, "t", "", ""}, {H::Write, "T", "x", "1"}},
         "[T]\nold=1\ntheirs=2\n[U]\nu=1\n", "[U]\nu=1\n[T]\nx=1\n"},
        {"WrittenTwiceTheLastValueStands", "", {{H::Write, "S", "k", "1"}, {H::Write, "s", "K", "2"}}, "[S]\nj=0\n",
         "[S]\nj=0\nk=2\n"},
        {"ValuesThatNeedQuotesStayQuoted", "",
         {{H::Write, "S", "blank", " a "}, {H::Write, "S", "quotes", "'q'"}, {H::Write, "S", "empty", ""}},
         "[S]\n", "[S]\nblank=\" a \"\nquotes=\"'q'\"\nempty=\n"},
        {"NewLinesFollowTheirLineEnds", "[S]\r\na=1\r\n", {{H::Write, "S", "b", "2"}, {H::Write, "N", "n", "3"}},
         "[S]\r\na=1\r\n; theirs", "[S]\r\na=1\r\nb=2\r\n; theirs\r\n[N]\r\nn=3\r\n"},
        {"ManyWritesAtTheEnd", "", many, "[Many]\nk7=theirs\n", "[Many]\nk7=v7\n" + [&] {
             std::string rest;
             for (int i = 0; i < 300; ++i)
                 if (i != 7) rest += "k" + std::to_string(i) + "=v" + std::to_string(i) + "\n";
             return rest;
         }()},
    };
}

INSTANTIATE_TEST_SUITE_P(Cases, HeldChanges, ::testing::ValuesIn(HeldCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Writes, removals and reads of thousands of keys in a few sections, with
// the names in any case, and the file written now and then: every read
// finds what was last written, through the object and from the file.
TEST_F(IniFiles, ManyKeysWrittenRemovedAndReadAgain) {
    const std::string path = PathOf("many.ini");
    std::mt19937 random(17);
    const auto pick = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    // Each letter of a name in upper or lower case at random.
    const auto spelt = [&](std::string name) {
        for (char& c : name)
            if (pick(2)) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return name;
    };
    const char* const sections[] = {"alpha", "beta", "gamma"};
    std::map<std::string, std::map<std::string, std::string>> model;  // lower-case names
    auto ini = std::make_unique<TIniFile>(path);
    for (int step = 0; step < 30000; ++step) {
        const std::string section = sections[pick(3)];
        const std::string key = "key" + std::to_string(pick(3000));
        const int what = pick(100);
        if (what < 55) {
            const std::string value = pick(10) ? "v" + std::to_string(step) : " padded ";
            ini->WriteString(spelt(section), spelt(key), value);
            model[section][key] = value;
        } else if (what < 75) {
            ini->DeleteKey(spelt(section), spelt(key));
            if (model.count(section)) model[section].erase(key);
        } else if (what < 76) {
            ini->EraseSection(spelt(section));
            model.erase(section);
        } else {
            const auto s = model.find(section);
            const bool held = s != model.end() && s->second.count(key);
            ASSERT_EQ(ini->ReadString(spelt(section), spelt(key), "<none>"), held ? s->second.at(key) : "<none>")
                << "step " << step << ": [" << section << "] " << key;
        }
        if (step % 5000 == 4999) ini->UpdateFile();
    }
    ini.reset();

    TIniFile again(path);
    TStringList names;
    again.ReadSections(names);
    std::set<std::string> found;
    for (int i = 0; i < names.Count(); ++i) found.insert(LowerCase(names[i]));
    std::set<std::string> expected;
    for (const auto& [section, keys] : model) expected.insert(section);
    EXPECT_EQ(found, expected);
    for (const auto& [section, keys] : model) {
        TStringList listed;
        again.ReadSection(section, listed);
        std::map<std::string, std::string> read;
        for (int i = 0; i < listed.Count(); ++i) read[LowerCase(listed[i])] = again.ReadString(section, listed[i], "?");
        EXPECT_EQ(read, keys) << section;
    }
}

TEST_F(IniFiles, HundredThousandKeysThroughOneObject) {
    const std::string path = PathOf("large.ini");
    constexpr int n = 100000;
    {
        TIniFile ini(path);
        // The first key is written at once and the rest are held until release, so the file is not
        // rewritten for each key.
        for (int i = 0; i < n; ++i) ini.WriteString(i % 2 ? "Odd" : "Even", "Key" + std::to_string(i), std::to_string(i * 7));
    }
    const std::string text = Slurp(path);
    // One line for each key and two section headers.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), n + 2);
    // Seven characters of header, seven of the first key's line and six of the next, whose value
    // 14 is cut after its first digit.
    EXPECT_EQ(text.substr(0, 20), "[Even]\nKey0=0\nKey2=1");
    TIniFile ini(path);
    TStringList odd;
    ini.ReadSection("Odd", odd);
    // Fatal on a mismatch, because the lines below index into the list.
    ASSERT_EQ(odd.Count(), n / 2);
    EXPECT_EQ(odd[0], "Key1");
    EXPECT_EQ(odd[n / 2 - 1], "Key" + std::to_string(n - 1));
    // Counting gives one failure at the end where separate checks could give a hundred thousand.
    int wrong = 0;
    for (int i = 0; i < n; ++i)
        if (ini.ReadInteger(i % 2 ? "Odd" : "Even", "Key" + std::to_string(i), -1) != i * 7) ++wrong;
    EXPECT_EQ(wrong, 0);
}

}  // namespace
