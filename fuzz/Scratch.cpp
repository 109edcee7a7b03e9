/*
 * Gives the fuzz harnesses a private directory to work in, whole-file reads and writes, and two
 * ways to report: throwing THarnessFailure or printing an outcome. The first call of ScratchDir or
 * AliasFile creates the directory and points LANX_PROFILE_DIR and LANX_ALIAS_FILE into it, so one
 * of them must run before anything that reads those variables. Later calls share that directory,
 * which is removed at normal process exit.
 */
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "Harness.h"

namespace lanx::fuzz {

namespace {

bool WritableDir(const std::filesystem::path& dir) {
    std::error_code ec;
    return std::filesystem::is_directory(dir, ec) && access(dir.c_str(), W_OK) == 0;
}

// Where scratch directories go: $LANX_FUZZ_TMP; else a memory file system
// (databases there commit without waiting for a disk); else $LANX_TEST_TMP
// or the system's temporary directory.
std::filesystem::path ScratchRoot() {
    // A variable set to an empty string counts as unset.
    if (const char* dir = std::getenv("LANX_FUZZ_TMP"); dir && *dir) return dir;
    if (WritableDir("/dev/shm")) return "/dev/shm";
    if (const char* dir = std::getenv("LANX_TEST_TMP"); dir && *dir) return dir;
    return std::filesystem::temp_directory_path();
}

struct TScratch {
    std::string Path;
    TScratch() {
        const std::filesystem::path root = ScratchRoot();
        std::error_code ec;
        std::filesystem::create_directories(root, ec);
        std::string pattern = (root / "lanx-fuzz-XXXXXX").string();
        // mkdtemp replaces the six X in place, so pattern holds the real name afterwards.
        if (!mkdtemp(pattern.data())) {
            std::fprintf(stderr, "cannot create a scratch directory below %s\n", root.c_str());
            std::abort();
        }
        Path = pattern;
        std::filesystem::create_directories(Path + "/profile");
        setenv("LANX_PROFILE_DIR", (Path + "/profile").c_str(), 1);
        setenv("LANX_ALIAS_FILE", (Path + "/aliases.ini").c_str(), 1);
    }
    ~TScratch() {
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(Path, ec);
    }
};

}  // namespace

void Broken(const std::string& what) { throw THarnessFailure(what); }

void Outcome(const std::string& what) {
    static const bool verbose = std::getenv("LANX_FUZZ_VERBOSE") != nullptr;
    if (verbose) std::fprintf(stderr, "%s\n", what.c_str());
}

const std::string& ScratchDir() {
    static TScratch scratch;
    return scratch.Path;
}

std::string AliasFile() { return ScratchDir() + "/aliases.ini"; }

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) Broken("cannot read " + path);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteBytes(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing first flushes the buffer, so a write that fails only then, as on a full disk, is
    // seen by the check below.
    out.close();
    if (!out) Broken("cannot write " + path);
}

}  // namespace lanx::fuzz
