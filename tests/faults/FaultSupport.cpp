/*
 * Runs a child process over two pipes, mounts file systems for a test, and works out which rows an
 * import should write so they can be compared with those stored. A child and a mount are each
 * owned by an object whose destructor releases them. For the row checks, one TLanguageFile feeds
 * both Text(), which is imported, and WriteOrder(), the expected sequence. Written() reads the
 * tables back in the same "letter:key" form, and IsPrefix() compares the two, using ByTable() to
 * bring them into one grouping.
 */
#include "FaultSupport.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <set>
#include <stdexcept>
#include <string>

#include "ExchangeTestSupport.h"

extern char** environ;

namespace lanx::test {

TChild::TChild(const std::vector<std::string>& args) {
    int in[2], out[2];
    // Close-on-exec keeps these four descriptors out of the child; the dup2 actions below give it
    // copies as 0 and 1. If the child inherited in[1], its own standard input would never end
    // after CloseInput().
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    std::vector<std::string> argv = {LANX_FAULT_CHILD};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> raw;
    // The pointers borrow the strings' buffers, so argv must be complete before this loop and stay
    // unchanged until the spawn.
    for (std::string& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    const int rc = posix_spawn(&FPid, raw[0], &actions, nullptr, raw.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The child's ends are closed here too; while this process held out[1], ReadLine() would never
    // see the end of the output.
    close(in[0]);
    close(out[1]);
    FIn = in[1];
    FOut = out[0];
    // posix_spawn returns its error instead of setting errno. A throwing constructor gets no
    // destructor call, so both pipe ends are closed by hand.
    if (rc != 0) {
        close(FIn);
        close(FOut);
        throw std::runtime_error("cannot start " + std::string(LANX_FAULT_CHILD));
    }
}

TChild::~TChild() {
    CloseInput();
    Kill(SIGKILL);
    Wait();
    if (FOut >= 0) close(FOut);
}

bool TChild::Exited() {
    // WNOHANG makes waitpid return 0 while the child runs. A child can be reaped just once, so
    // FWaited records that FStatus is final and the pid must no longer be used.
    if (!FWaited && waitpid(FPid, &FStatus, WNOHANG) == FPid) FWaited = true;
    return FWaited;
}

void TChild::Kill(int signal) {
    if (!Exited()) kill(FPid, signal);
}

// Reads chunks until FBuffer holds a line feed; text after it stays for the next call. If
// "locked\nab" arrives at once, this call returns "locked" and "ab" remains.
std::string TChild::ReadLine() {
    for (;;) {
        const size_t nl = FBuffer.find('\n');
        if (nl != std::string::npos) {
            std::string line = FBuffer.substr(0, nl);
            FBuffer.erase(0, nl + 1);
            return line;
        }
        char chunk[256];
        const ssize_t n = read(FOut, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // At the end of the output an unfinished last line is handed out once; the swap
            // empties the buffer, so the next call gives "".
            std::string rest;
            rest.swap(FBuffer);
            return rest;
        }
        FBuffer.append(chunk, static_cast<size_t>(n));
    }
}

void TChild::CloseInput() {
    if (FIn >= 0) close(FIn);
    FIn = -1;
}

int TChild::Wait() {
    if (!FWaited) {
        while (waitpid(FPid, &FStatus, 0) < 0 && errno == EINTR) {
        }
        FWaited = true;
    }
    // A child ended by SIGKILL gives -9, one that exits with 2 gives 2.
    if (WIFSIGNALED(FStatus)) return -WTERMSIG(FStatus);
    return WEXITSTATUS(FStatus);
}

std::vector<std::string> AllRows(const std::string& dbFile) {
    std::vector<std::string> rows;
    for (char letter : std::string("LTNCSE"))
        for (const std::string& row :
             Query(dbFile, std::string(R"(SELECT * FROM "LANX)") + letter + R"(.DB" ORDER BY rowid)"))
            rows.push_back(std::string(1, letter) + ":" + row);
    return rows;
}

int RowCount(const std::string& dbFile, const std::string& table) {
    const auto rows = Query(dbFile, "SELECT count(*) FROM \"" + table + "\"");
    // An error text in the result is caught before std::stoi, which would throw on it; -1 can't be
    // mistaken for a count.
    return rows.size() == 1 && rows[0].find("<error") == std::string::npos ? std::stoi(rows[0]) : -1;
}

TMount TMount::Tmpfs(const std::string& dir, size_t bytes) {
    const std::string options = "size=" + std::to_string(bytes);
    return TMount(dir, mount("tmpfs", dir.c_str(), "tmpfs", 0, options.c_str()) == 0);
}

TMount TMount::Bind(const std::string& source, const std::string& dir) {
    return TMount(dir, mount(source.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) == 0);
}

bool TMount::MakeReadOnly() {
    // Linux ignores MS_RDONLY while a bind mount is being made, so read-only takes this second
    // call. MS_BIND limits the change to this view and leaves the source writable.
    return FMounted && mount(nullptr, FPath.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

TMount TMount::ReadOnlyView(const std::string& source, const std::string& dir) {
    TMount view = Bind(source, dir);
    if (view.Mounted() && !view.MakeReadOnly()) {
        // A view that stayed writable is taken down, so the caller sees Mounted() false and can't
        // write through to the source. Clearing FMounted keeps the destructor from unmounting
        // again.
        umount2(dir.c_str(), MNT_DETACH);
        view.FMounted = false;
    }
    return view;
}

TMount::TMount(TMount&& other) noexcept : FPath(std::move(other.FPath)), FMounted(other.FMounted) {
    // The moved-from object must not unmount what the new one now owns.
    other.FMounted = false;
}

TMount::~TMount() {
    if (FMounted) umount2(FPath.c_str(), MNT_DETACH);
}

void FillUp(const std::string& dir) {
    const std::string filler = dir + "/filler";
    const int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error("cannot create " + filler);
    const std::string block(512, 'f');
    // Halving from 512 down to 1 uses up the remainder that a larger block no longer fits. A short
    // or failed write moves on to the next size. The filler file stays, so a test can shrink or
    // delete it to gain room.
    for (size_t size = block.size(); size >= 1; size /= 2)
        while (write(fd, block.data(), size) == static_cast<ssize_t>(size)) {
        }
    close(fd);
}

std::string TLanguageFile::StringText(int n) const { return Display + " message " + std::to_string(n); }

std::string TLanguageFile::CaptionValue(const std::string& type, const std::string& name) const {
    return Display + " " + name + "|" + type + " hint of " + name;
}

std::string TLanguageFile::Text() const {
    std::string t = "[Lang]\n" + Display + "=" + Code + "\n[Types]\n";
    for (size_t i = 0; i < Captions.size(); ++i) t += Captions[i].first + "=" + std::to_string(i + 1) + "\n";
    t += "[" + Code + ".Settings]\n";
    const char* const keys[] = {"CurrencyString", "CurrencyFormat", "NegCurrFormat", "ThousandSeparator",
                                "DecimalSeparator", "CurrencyDecimals", "DateSeparator", "ShortDateFormat",
                                "LongDateFormat", "TimeSeparator", "TimeAMString", "TimePMString",
                                "ShortTimeFormat", "LongTimeFormat", "ShortMonthNames", "LongMonthNames",
                                "ShortDayNames", "LongDayNames"};
    for (size_t i = 0; i < std::size(keys); ++i) {
        // Places 1, 2 and 5 are CurrencyFormat, NegCurrFormat and CurrencyDecimals, which get
        // their index as a number; the others get text such as "Volltest DateSeparator".
        const bool integer = i == 1 || i == 2 || i == 5;
        t += std::string(keys[i]) + "=" + (integer ? std::to_string(i) : Display + " " + keys[i]) + "\n";
    }
    t += "[" + Code + ".Strings]\n";
    for (int n = 1; n <= Strings; ++n) t += std::to_string(n) + "=" + StringText(n) + "\n";
    for (const auto& [type, names] : Captions) {
        t += "[" + Code + "." + type + "]\n";
        for (const std::string& name : names) t += name + "=" + CaptionValue(type, name) + "\n";
    }
    return t;
}

namespace {

// 12 types with that many names each, and that many message strings.
TLanguageFile LanguageFile(const std::string& display, const std::string& code, int namesPerType, int strings) {
    TLanguageFile f{display, code, {}, strings};
    for (int t = 0; t < 12; ++t) {
        std::vector<std::string> names;
        // The type's number makes a name unique across types, so each caption brings exactly one
        // new name row, as WriteOrder() assumes.
        for (int n = 0; n < namesPerType; ++n) names.push_back("Name" + std::to_string(t) + "_" + std::to_string(n));
        f.Captions.push_back({"TType" + std::to_string(t), names});
    }
    return f;
}

}  // namespace

TLanguageFile LargeLanguageFile(const std::string& display, const std::string& code) {
    // Gives 1 + 12 + 1 + 240 + 2 * 240 = 734 rows.
    return LanguageFile(display, code, 20, 240);
}

TLanguageFile ManyBatchesLanguageFile(const std::string& display, const std::string& code) {
    return LanguageFile(display, code, 500, 8000);
}

std::vector<std::string> WriteOrder(const TLanguageFile& f) {
    std::vector<std::string> order = {"L:" + f.Display};
    for (const auto& [type, names] : f.Captions) order.push_back("T:" + type);
    order.push_back("E:" + f.Display);
    for (int n = 1; n <= f.Strings; ++n) order.push_back("S:" + std::to_string(n));
    for (const auto& [type, names] : f.Captions)
        for (const std::string& name : names) {
            order.push_back("N:" + name);
            order.push_back("C:" + type + "/" + name);
        }
    return order;
}

std::vector<std::string> Written(const std::string& db) {
    std::vector<std::string> rows;
    auto add = [&](const char* prefix, const char* sql) {
        for (const std::string& key : Query(db, sql)) rows.push_back(prefix + key);
    };
    add("L:", R"(SELECT "LDisplay" FROM "LANXL.DB" ORDER BY rowid)");
    add("T:", R"(SELECT "TName" FROM "LANXT.DB" ORDER BY rowid)");
    // A settings row has no key text of its own, so it is named by its language.
    add("E:", R"(SELECT L."LDisplay" FROM "LANXE.DB" E JOIN "LANXL.DB" L USING ("LID") ORDER BY E.rowid)");
    add("S:", R"(SELECT "SID" FROM "LANXS.DB" ORDER BY rowid)");
    add("N:", R"(SELECT "NName" FROM "LANXN.DB" ORDER BY rowid)");
    add("C:", R"(SELECT T."TName" || '/' || N."NName" FROM "LANXC.DB" C JOIN "LANXT.DB" T USING ("TID")
                 JOIN "LANXN.DB" N USING ("NID") ORDER BY C.rowid)");
    return rows;
}

std::vector<std::string> ByTable(const std::vector<std::string>& rows) {
    std::vector<std::string> grouped;
    // Grouping is needed because names and captions alternate in the order of writing but lie in
    // separate tables: N:a, C:t/a, N:b becomes N:a, N:b, C:t/a.
    for (char table : std::string("LTESNC"))
        for (const std::string& row : rows)
            if (row[0] == table) grouped.push_back(row);
    return grouped;
}

::testing::AssertionResult IsPrefix(const std::vector<std::string>& written, const std::vector<std::string>& order) {
    const std::set<std::string> present(written.begin(), written.end());
    if (present.size() != written.size()) return ::testing::AssertionFailure() << "a row stands twice";
    const size_t k = written.size();
    // With k = 3, places 0 to 2 must be present and every later one absent, so a gap or a row
    // written too early fails.
    for (size_t i = 0; i < order.size(); ++i)
        if ((i < k) != (present.count(order[i]) == 1))
            return ::testing::AssertionFailure() << k << " rows written, but " << order[i] << " at place " << i
                                                 << (i < k ? " is missing" : " stands");
    // The set has lost the sequence, so the first k expected rows are grouped as Written() lists
    // them and compared one by one.
    if (written != ByTable(std::vector<std::string>(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(k))))
        return ::testing::AssertionFailure() << "rows of a table out of their order";
    return ::testing::AssertionSuccess();
}

int TotalRows(const std::string& db) {
    // One statement counts all six tables, so the sum belongs to a single state of the database
    // even while another process is writing.
    const auto n = Query(db, R"(SELECT (SELECT count(*) FROM "LANXL.DB") + (SELECT count(*) FROM "LANXT.DB") +
                                       (SELECT count(*) FROM "LANXE.DB") + (SELECT count(*) FROM "LANXS.DB") +
                                       (SELECT count(*) FROM "LANXN.DB") + (SELECT count(*) FROM "LANXC.DB"))");
    return n.size() == 1 && n[0].find("<error") == std::string::npos ? std::stoi(n[0]) : -1;
}

}  // namespace lanx::test
