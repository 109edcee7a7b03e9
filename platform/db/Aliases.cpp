#include "DBTables.h"

namespace lanx {

std::string AliasFileName() { return {}; }

std::string ResolveDatabaseName(const std::string& databaseName) {
    if (databaseName.empty()) throw EDatabaseError("Kein Datenbankname angegeben");
    return databaseName;
}

}  // namespace lanx
