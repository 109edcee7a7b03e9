// lanx-mkdb: builds a database file from SQL.
//
//   lanx-mkdb OUT.db [--tables SUFFIX] [SCRIPT.sql ...]
//
// An existing OUT.db is replaced. --tables adds the six translation tables
// with the given suffix (".DB", "" ...); the scripts run after it in order.
#include <fstream>
#include <iostream>
#include <sstream>

#include "Schema.h"
#include "SysUtils.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: lanx-mkdb OUT.db [--tables SUFFIX] [SCRIPT.sql ...]\n";
        return 2;
    }
    std::vector<std::string> scripts;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--tables" && i + 1 < argc) {
            scripts.push_back(lanx::TranslationTablesSql(argv[++i]));
            continue;
        }
        std::ifstream in(arg, std::ios::binary);
        if (!in) {
            std::cerr << "lanx-mkdb: cannot read " << arg << "\n";
            return 1;
        }
        std::ostringstream text;
        text << in.rdbuf();
        scripts.push_back(text.str());
    }
    try {
        lanx::CreateDatabase(argv[1], scripts);
    } catch (const lanx::Exception& e) {
        std::cerr << "lanx-mkdb: " << e.Message() << "\n";
        return 1;
    }
    return 0;
}
