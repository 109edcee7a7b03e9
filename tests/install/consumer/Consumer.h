// What both programs share: a working directory given on the command line
// that holds the profile files, the alias file and the database.
#pragma once

#include <cstdlib>
#include <functional>
#include <fstream>
#include <iostream>
#include <string>

namespace consumer {

// The database alias the programs use; its file is <dir>/consumer.db.
inline const char* kAlias = "CONSUMER";

// Points the profile directory and the alias file at `dir`; returns the
// database file.
inline std::string Prepare(const std::string& dir) {
    setenv("LANX_PROFILE_DIR", dir.c_str(), 1);
    const std::string aliases = dir + "/aliases.ini";
    setenv("LANX_ALIAS_FILE", aliases.c_str(), 1);
    std::ofstream(aliases) << "[" << kAlias << "]\nPATH=consumer.db\n";
    return dir + "/consumer.db";
}

// Counts a failed check.
inline int gFailures = 0;
inline void Check(bool ok, const std::string& what) {
    if (!ok) {
        std::cerr << "FAILED: " << what << "\n";
        ++gFailures;
    }
}

// Runs `body` on the directory named by the only argument; 0 when it raised
// nothing and every check held.
inline int Main(int argc, char** argv, const char* program, const std::function<void(const std::string&)>& body) {
    if (argc != 2) {
        std::cerr << "usage: " << program << " DIR\n";
        return 2;
    }
    try {
        body(argv[1]);
    } catch (const std::exception& e) {
        std::cerr << program << ": error: " << e.what() << "\n";
        return 1;
    }
    if (gFailures) return 1;
    std::cout << program << ": ok\n";
    return 0;
}

}  // namespace consumer
