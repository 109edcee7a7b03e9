// Database names: aliases from the alias file, or paths.
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>

#include "DBTables.h"
#include "IniFiles.h"

namespace lanx {

namespace {

const char* const kAliasFile = "lanx-aliases.ini";

}  // namespace

// Looks in a fixed order: a non-empty LANX_ALIAS_FILE, then a file beside the executable, then the
// profile directory. The last candidate is returned without a check that it exists; an empty
// result means there is no profile directory either.
std::string AliasFileName() {
    if (const char* env = std::getenv("LANX_ALIAS_FILE"); env && *env) return env;
    char exe[PATH_MAX];
    // readlink writes no terminating zero, so the string is built from the returned length. A
    // failure gives -1 and falls through to the profile directory.
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0) {
        const auto beside = std::filesystem::path(std::string(exe, static_cast<size_t>(n))).parent_path() / kAliasFile;
        std::error_code ec;
        if (std::filesystem::is_regular_file(beside, ec)) return beside.string();
    }
    const std::string dir = ProfileDirectory();
    return dir.empty() ? std::string() : dir + "/" + kAliasFile;
}

std::string ResolveDatabaseName(const std::string& databaseName) {
    if (databaseName.empty()) throw EDatabaseError("Kein Datenbankname angegeben");
    std::string file = AliasFileName();
    if (file.empty()) return databaseName;
    // A name with a directory part, so that the INI layer takes it as it is.
    if (file.find('/') == std::string::npos) file = "./" + file;
    TIniFile ini(file);
    if (!ini.SectionExists(databaseName)) return databaseName;
    const std::string path = ini.ReadString(databaseName, "PATH", "");
    if (path.empty())
        throw EDatabaseError(Format("Alias '%s' hat keinen Eintrag PATH in %s", {databaseName, file}));
    if (path[0] == '/') return path;
    // A relative PATH counts from the alias file's directory: PATH=data in
    // /opt/app/lanx-aliases.ini gives /opt/app/data.
    return (std::filesystem::path(file).parent_path() / path).string();
}

}  // namespace lanx
