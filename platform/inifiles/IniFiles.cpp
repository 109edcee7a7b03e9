#include "IniFiles.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>
#include <vector>

#include "IniText.h"

namespace lanx {

LANX_REGISTER(TIniFile, TObject, b) {}

namespace detail {

// What tells one state of a file from another without reading it.
struct FileIdentity {
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime{};

    bool operator==(const FileIdentity& o) const {
        return exists == o.exists && dev == o.dev && ino == o.ino && size == o.size &&
               mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec;
    }
};

// One file as every TIniFile of the process on it sees it.
struct IniImage {
    std::string path;            // the file, resolved; empty when no file can be named
    std::string profileDir;      // for a bare name: the directory to create before writing
    // The file's lines with the changes not yet in the file applied, and
    // those changes in order.
    IniText text;
    FileIdentity identity;  // of the file that text was read from or written to
    bool loaded = false;
    // The file's time stamp is of the clock tick in which it was read or
    // written, so a change later in that tick could leave its identity as it
    // is: such a file is read again before each use. When it still holds
    // the bytes that the text was made from, the text stays as it is
    // instead of taking every pending change once more.
    bool racy = false;
    // The file exists but could not be read: it is never replaced.
    bool unreadable = false;
    int users = 0;  // TIniFile objects on it
};

}  // namespace detail

namespace {

using detail::FileIdentity;
using detail::IniImage;

// One lock for the images and their cache; both outlive every static object.
std::mutex& ImagesLock() {
    static auto* m = new std::mutex;
    return *m;
}

std::map<std::string, std::shared_ptr<IniImage>>& Images() {
    static auto* images = new std::map<std::string, std::shared_ptr<IniImage>>;
    return *images;
}

// ---------------------------------------------------------------------------
// Where a file is

}  // namespace

std::string ProfileDirectory() {
    if (const char* dir = std::getenv("LANX_PROFILE_DIR"); dir && *dir) return dir;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/') return std::string(xdg) + "/lanx";
    std::string home;
    if (const char* h = std::getenv("HOME"); h && *h) {
        home = h;
    } else {
        passwd pw{};
        passwd* found = nullptr;
        std::vector<char> buffer(16384);
        if (getpwuid_r(getuid(), &pw, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
            *found->pw_dir)
            home = found->pw_dir;
    }
    return home.empty() ? std::string() : home + "/.config/lanx";
}

namespace {

struct Location {
    std::string path;
    std::string profileDir;
};

std::filesystem::path Absolute(const std::filesystem::path& p) {
    std::error_code ec;
    std::filesystem::path full = std::filesystem::weakly_canonical(p, ec);
    if (!ec) return full;
    full = std::filesystem::absolute(p, ec);
    return ec ? p : full.lexically_normal();
}

// A bare name (no "/") lies in the profile directory; any other name is
// taken as given, relative to the working directory. Links are followed, so
// that writing replaces the file a link points to, not the link.
Location Locate(const std::string& fileName) {
    Location loc;
    if (fileName.find('\0') != std::string::npos) return loc;  // names no file
    std::filesystem::path p;
    if (fileName.find('/') == std::string::npos) {
        const std::string dir = ProfileDirectory();
        if (dir.empty()) return loc;
        loc.profileDir = Absolute(dir).string();
        p = std::filesystem::path(loc.profileDir) / fileName;
    } else {
        p = fileName;
    }
    loc.path = Absolute(p).string();
    return loc;
}

// ---------------------------------------------------------------------------
// Reading and writing the file

FileIdentity IdentityOf(const struct stat& st) {
    return FileIdentity{true, st.st_dev, st.st_ino, st.st_size, st.st_mtim};
}

FileIdentity StatIdentity(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return {};
    return IdentityOf(st);
}

// The clock that file time stamps are taken from.
timespec StampClock() {
    timespec now{};
#ifdef CLOCK_REALTIME_COARSE
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
#else
    clock_gettime(CLOCK_REALTIME, &now);
#endif
    return now;
}

bool Before(const timespec& a, const timespec& b) {
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// Whether a later change could leave the file's identity as it is: when its
// stamp lies in the clock tick that had begun before it was read or written
// (`before`), a change later in that tick can carry the same stamp. A stamp
// well ahead of the clock (`after`) is no stamp of this tick: a change now
// gets another one.
bool IsRacy(const FileIdentity& id, const timespec& before, const timespec& after) {
    if (!id.exists || Before(id.mtime, before)) return false;
    const timespec limit{after.tv_sec + 1, after.tv_nsec};
    return !Before(limit, id.mtime);
}

// The largest file that is read: the text refers to its bytes by 32-bit offsets.
constexpr size_t kLargestFile = UINT32_MAX;

// Reads the file straight into `out`, made one byte larger than the size
// expected, so that its end is seen without a second buffer.
bool ReadAll(int fd, detail::IniBuffer& out, off_t sizeHint) {
    if (sizeHint > static_cast<off_t>(kLargestFile)) return false;
    out = detail::IniBuffer(sizeHint > 0 ? static_cast<size_t>(sizeHint) + 1 : 4096);
    for (;;) {
        if (out.size == out.capacity) {
            if (out.size > kLargestFile) return false;
            detail::IniBuffer larger(out.capacity * 2);
            std::memcpy(larger.data.get(), out.data.get(), out.size);
            larger.size = out.size;
            out = std::move(larger);
        }
        const ssize_t n = ::read(fd, out.data.get() + out.size, out.capacity - out.size);
        if (n > 0) { out.size += static_cast<size_t>(n); continue; }
        if (n < 0 && errno == EINTR) continue;
        return n == 0 && out.size <= kLargestFile;
    }
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n > 0) { data.remove_prefix(static_cast<size_t>(n)); continue; }
        if (n < 0 && errno == EINTR) continue;
        return false;
    }
    return true;
}

// Reads the file into the image and applies the pending changes to it. A
// file that cannot be read reads as an empty one; only a plain file is read.
void Load(IniImage& img) {
    const timespec before = StampClock();
    detail::IniBuffer bytes;
    FileIdentity id;
    bool unreadable = false;
    const int fd = img.path.empty() ? -1 : ::open(img.path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        struct stat st {};
        if (!img.path.empty() && ::stat(img.path.c_str(), &st) == 0) {
            id = IdentityOf(st);
            unreadable = S_ISREG(st.st_mode);
        }
    } else {
        struct stat st {};
        if (::fstat(fd, &st) == 0) {
            id = IdentityOf(st);
            if (S_ISREG(st.st_mode) && !ReadAll(fd, bytes, st.st_size)) {
                unreadable = true;
                bytes = detail::IniBuffer();
            }
        }
        ::close(fd);
    }
    const bool unchanged = img.loaded && !unreadable && img.text.IsBase(bytes.View());
    img.identity = id;
    img.racy = IsRacy(id, before, StampClock());
    img.unreadable = unreadable;
    if (!unchanged) {
        detail::IniText fresh;
        fresh.Parse(std::move(bytes));
        fresh.Reapply(img.text);
        img.text = std::move(fresh);
    }
    img.loaded = true;
}

// Reads the file again when another process may have changed it.
void Sync(IniImage& img) {
    if (!img.loaded || img.racy || StatIdentity(img.path) != img.identity) Load(img);
}

[[noreturn]] void RaiseWriteError(const std::string& fileName) {
    throw EIniFileException(Format("Kann nicht nach %s schreiben", {fileName}));
}

// Writes the image's text to its file: into a new file beside it that then
// replaces it, so that the file is never left half-written. Anything in the
// file's place that is no plain file (a device, a pipe) is written in place:
// it is never replaced.
void Store(IniImage& img, const std::string& fileName) {
    if (img.path.empty() || img.unreadable) RaiseWriteError(fileName);
    const std::vector<std::string_view> data = img.text.Bytes();
    const auto writeAll = [&data](int fd) {
        for (std::string_view piece : data)
            if (!WriteAll(fd, piece)) return false;
        return true;
    };
    const timespec before = StampClock();
    struct stat old {};
    const bool exists = ::stat(img.path.c_str(), &old) == 0;
    struct stat written {};
    if (exists && !S_ISREG(old.st_mode)) {
        const int fd = ::open(img.path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) RaiseWriteError(fileName);
        bool ok = writeAll(fd) && ::fstat(fd, &written) == 0;
        ok = ::close(fd) == 0 && ok;
        if (!ok) RaiseWriteError(fileName);
    } else {
        if (!exists && !img.profileDir.empty()) {
            std::error_code ec;
            std::filesystem::create_directories(img.profileDir, ec);
            if (ec) RaiseWriteError(fileName);
        }
        const std::string dir = std::filesystem::path(img.path).parent_path().string();
        static unsigned counter = 0;
        std::string temp;
        int fd = -1;
        for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
            temp = dir + "/.lanx-ini-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp";
            fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
            if (fd < 0 && errno != EEXIST) break;
        }
        if (fd < 0) RaiseWriteError(fileName);
        bool ok = true;
        if (exists) {
            // The new file takes the old one's owner (where allowed) and mode.
            if (::fchown(fd, old.st_uid, old.st_gid) != 0) { /* not ours to give away: keep ours */ }
            ok = ::fchmod(fd, old.st_mode & 07777) == 0;
        }
        ok = ok && writeAll(fd) && ::fsync(fd) == 0 && ::fstat(fd, &written) == 0;
        ok = ::close(fd) == 0 && ok;
        ok = ok && ::rename(temp.c_str(), img.path.c_str()) == 0;
        if (!ok) {
            ::unlink(temp.c_str());
            RaiseWriteError(fileName);
        }
    }
    img.identity = IdentityOf(written);
    img.racy = IsRacy(img.identity, before, StampClock());
    img.text.Stored();
}

// Writes the pending changes, onto what the file holds now. When the write
// is refused, every one of them is dropped and the image is read from the
// file again: it never holds what the file does not, so no object reads a
// refused change and no later write or release stores it.
void Flush(IniImage& img, const std::string& fileName) {
    Sync(img);
    try {
        Store(img, fileName);
    } catch (...) {
        img.text.Forget();  // the text holds the refused changes: read it afresh
        Load(img);
        throw;
    }
}

// ---------------------------------------------------------------------------
// What the file can hold

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool HasOuterBlank(std::string_view s) { return !s.empty() && (IsBlank(s.front()) || IsBlank(s.back())); }

// The characters that a name cannot hold, found in one pass over it (names
// are short; a value, which may be long, is searched with memchr).
enum : uint8_t { kLineBreak = 1, kNul = 2, kBracket = 4, kEquals = 8 };

uint8_t Found(std::string_view s) {
    static constexpr auto kClass = [] {
        std::array<uint8_t, 256> c{};
        c['\r'] = c['\n'] = kLineBreak;
        c[0] = kNul;
        c[']'] = kBracket;
        c['='] = kEquals;
        return c;
    }();
    uint8_t found = 0;
    for (char c : s) found |= kClass[static_cast<unsigned char>(c)];
    return found;
}

// Why the file cannot hold the section name, key or value; nullptr when it can.
const char* SectionProblem(std::string_view s) {
    const uint8_t found = Found(s);
    if (found & kLineBreak) return "Zeilenumbruch im Abschnittsnamen";
    if (found & kNul) return "NUL-Zeichen im Abschnittsnamen";
    if (found & kBracket) return "\"]\" im Abschnittsnamen";
    if (HasOuterBlank(s)) return "Leerzeichen am Anfang oder Ende des Abschnittsnamens";
    return nullptr;
}

const char* KeyProblem(std::string_view s) {
    if (s.empty()) return "leerer Schlüssel";
    const uint8_t found = Found(s);
    if (found & kLineBreak) return "Zeilenumbruch im Schlüssel";
    if (found & kNul) return "NUL-Zeichen im Schlüssel";
    if (found & kEquals) return "\"=\" im Schlüssel";
    if (HasOuterBlank(s)) return "Leerzeichen am Anfang oder Ende des Schlüssels";
    if (s.front() == '[') return "Schlüssel beginnt mit \"[\"";
    if (s.front() == ';') return "Schlüssel beginnt mit \";\"";
    return nullptr;
}

const char* ValueProblem(std::string_view s) {
    const auto has = [s](char c) { return std::memchr(s.data(), c, s.size()) != nullptr; };
    if (s.empty()) return nullptr;
    if (has('\n') || has('\r')) return "Zeilenumbruch im Wert";
    if (has('\0')) return "NUL-Zeichen im Wert";
    return nullptr;
}

// A name as a message shows it: control characters written as escapes.
std::string Shown(std::string_view s) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\r') out += "\\r";
        else if (c == '\n') out += "\\n";
        else if (u < 0x20) { out += "\\x"; out += hex[u >> 4]; out += hex[u & 15]; }
        else out += c;
    }
    return out;
}

void CheckEntry(const std::string& fileName, std::string_view section, std::string_view key, std::string_view value) {
    const char* problem = SectionProblem(section);
    if (!problem) problem = KeyProblem(key);
    if (!problem) problem = ValueProblem(value);
    if (problem)
        throw EIniFileException(Format("Eintrag [%s] %s kann nicht nach %s geschrieben werden: %s",
                                       {Shown(section), Shown(key), fileName, problem}));
}

}  // namespace

// ---------------------------------------------------------------------------
// TIniFile

TIniFile::TIniFile(const std::string& fileName) : FFileName(fileName) {
    Location loc = Locate(fileName);
    std::lock_guard lock(ImagesLock());
    std::shared_ptr<IniImage>& image = Images()[loc.path];
    if (!image) {
        image = std::make_shared<IniImage>();
        image->path = loc.path;
    }
    if (image->profileDir.empty()) image->profileDir = std::move(loc.profileDir);
    ++image->users;
    FImage = image;
}

TIniFile::~TIniFile() {
    std::lock_guard lock(ImagesLock());
    IniImage& img = *FImage;
    if (img.text.HasPending()) {
        try {
            Flush(img, FFileName);
        } catch (...) {
            // Not reported: the changes are dropped (call UpdateFile first to learn of it).
        }
    }
    if (--img.users == 0 && !img.text.HasPending()) Images().erase(img.path);
}

std::string TIniFile::ReadString(const std::string& section, const std::string& ident, const std::string& def) {
    std::lock_guard lock(ImagesLock());
    Sync(*FImage);
    std::string_view value;
    if (!FImage->text.Find(section, ident, value)) return def;
    return CutChars(value, ShortStringLength);
}

int32_t TIniFile::ReadInteger(const std::string& section, const std::string& ident, int32_t def) {
    int32_t value = 0;
    return TryProfileStrToInt(ReadString(section, ident, std::string()), value) ? value : def;
}

bool TIniFile::ReadBool(const std::string& section, const std::string& ident, bool def) {
    return ReadInteger(section, ident, def ? 1 : 0) != 0;
}

void TIniFile::WriteString(const std::string& section, const std::string& ident, const std::string& value) {
    CheckEntry(FFileName, section, ident, value);
    std::lock_guard lock(ImagesLock());
    // No check of the file here: a write always changes the image, and the
    // pending changes are applied again to whatever the file holds when they
    // are written (Flush reads it again first when it has changed).
    FImage->text.Write(section, ident, value);
    Changed();
}

void TIniFile::WriteInteger(const std::string& section, const std::string& ident, int32_t value) {
    WriteString(section, ident, IntToStr(value));
}

void TIniFile::WriteBool(const std::string& section, const std::string& ident, bool value) {
    WriteString(section, ident, value ? "1" : "0");
}

void TIniFile::ReadSection(const std::string& section, TStrings& strings) {
    std::vector<std::string> keys;
    {
        std::lock_guard lock(ImagesLock());
        Sync(*FImage);
        FImage->text.ForEachKey(section, [&](std::string_view key) { keys.emplace_back(key); });
    }
    // Outside the lock: the list may tell others of its change.
    for (const std::string& key : keys) strings.Add(key);
}

void TIniFile::ReadSections(TStrings& strings) {
    std::vector<std::string> names;
    {
        std::lock_guard lock(ImagesLock());
        Sync(*FImage);
        FImage->text.ForEachSection([&](std::string_view name) { names.emplace_back(name); });
    }
    for (const std::string& name : names) strings.Add(name);
}

bool TIniFile::SectionExists(const std::string& section) {
    std::lock_guard lock(ImagesLock());
    Sync(*FImage);
    return FImage->text.HasSection(section);
}

bool TIniFile::ValueExists(const std::string& section, const std::string& ident) {
    std::lock_guard lock(ImagesLock());
    Sync(*FImage);
    std::string_view value;
    return FImage->text.Find(section, ident, value);
}

void TIniFile::DeleteKey(const std::string& section, const std::string& ident) {
    std::lock_guard lock(ImagesLock());
    Sync(*FImage);
    if (!FImage->text.DeleteKey(section, ident)) return;
    Changed();
}

void TIniFile::EraseSection(const std::string& section) {
    std::lock_guard lock(ImagesLock());
    Sync(*FImage);
    if (!FImage->text.EraseSection(section)) return;
    Changed();
}

void TIniFile::UpdateFile() {
    std::lock_guard lock(ImagesLock());
    if (FImage->text.HasPending()) Flush(*FImage, FFileName);
}

// After a change entered the image (the last of its pending changes):
// the first change through an object is written at once, so that a file that
// cannot be written fails that very call; later ones wait for the release.
void TIniFile::Changed() {
    if (FWritten) return;
    Flush(*FImage, FFileName);
    FWritten = true;
}

}  // namespace lanx
