// A process killed (SIGKILL) in the middle of an import, at random points:
// every row it wrote stays, the rows form a prefix of the import's order of
// writes (each row is written on its own), and the database passes its
// integrity check. A second import then completes what the first began.
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <random>
#include <set>

#include "ExchangeTestSupport.h"
#include "FaultSupport.h"

using namespace lanx;
using namespace lanx::test;

namespace {

using Lines = std::vector<std::string>;

// The file: 12 types with 20 names each, and 240 message strings.
TLanguageFile LargeFile() {
    TLanguageFile f{"Killtest", "kt_KT", {}, 240};
    for (int t = 0; t < 12; ++t) {
        std::vector<std::string> names;
        for (int n = 0; n < 20; ++n) names.push_back("Name" + std::to_string(t) + "_" + std::to_string(n));
        f.Captions.push_back({"TType" + std::to_string(t), names});
    }
    return f;
}

// The rows the import of the file writes into empty tables, in the order
// in which it writes them, each as "table letter:key".
Lines WriteOrder(const TLanguageFile& f) {
    Lines order = {"L:" + f.Display};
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

// The rows the tables hold, each table's in the order of its row ids.
Lines Written(const std::string& db) {
    Lines rows;
    auto add = [&](const char* prefix, const char* sql) {
        for (const std::string& key : Query(db, sql)) rows.push_back(prefix + key);
    };
    add("L:", R"(SELECT "LDisplay" FROM "LANXL.DB" ORDER BY rowid)");
    add("T:", R"(SELECT "TName" FROM "LANXT.DB" ORDER BY rowid)");
    add("E:", R"(SELECT L."LDisplay" FROM "LANXE.DB" E JOIN "LANXL.DB" L USING ("LID") ORDER BY E.rowid)");
    add("S:", R"(SELECT "SID" FROM "LANXS.DB" ORDER BY rowid)");
    add("N:", R"(SELECT "NName" FROM "LANXN.DB" ORDER BY rowid)");
    add("C:", R"(SELECT T."TName" || '/' || N."NName" FROM "LANXC.DB" C JOIN "LANXT.DB" T USING ("TID")
                 JOIN "LANXN.DB" N USING ("NID") ORDER BY C.rowid)");
    return rows;
}

int TotalRows(const std::string& db) {
    const Lines n = Query(db, R"(SELECT (SELECT count(*) FROM "LANXL.DB") + (SELECT count(*) FROM "LANXT.DB") +
                                        (SELECT count(*) FROM "LANXE.DB") + (SELECT count(*) FROM "LANXS.DB") +
                                        (SELECT count(*) FROM "LANXN.DB") + (SELECT count(*) FROM "LANXC.DB"))");
    return n.size() == 1 && n[0].find("<error") == std::string::npos ? std::stoi(n[0]) : -1;
}

// The rows grouped by table, as Written() lists them, each table's in the
// order given.
Lines ByTable(const Lines& rows) {
    Lines grouped;
    for (char table : std::string("LTESNC"))
        for (const std::string& row : rows)
            if (row[0] == table) grouped.push_back(row);
    return grouped;
}

// Whether the rows written are the first of the order, each table's in
// the order of writing.
::testing::AssertionResult IsPrefix(const Lines& written, const Lines& order) {
    const std::set<std::string> present(written.begin(), written.end());
    if (present.size() != written.size()) return ::testing::AssertionFailure() << "a row stands twice";
    const size_t k = written.size();
    for (size_t i = 0; i < order.size(); ++i)
        if ((i < k) != (present.count(order[i]) == 1))
            return ::testing::AssertionFailure() << k << " rows written, but " << order[i] << " at place " << i
                                                 << (i < k ? " is missing" : " stands");
    if (written != ByTable(Lines(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(k))))
        return ::testing::AssertionFailure() << "rows of a table out of their order";
    return ::testing::AssertionSuccess();
}

class KilledImport : public LanxTest {};

TEST_F(KilledImport, RowsWrittenBeforeTheKillStayAndFormAPrefix) {
    const TLanguageFile file = LargeFile();
    const std::string exchange = Dir.File("large.ini");
    WriteFile(exchange, file.Text());
    const Lines order = WriteOrder(file);

    unsigned seed = std::random_device{}();
    if (const char* s = std::getenv("LANX_FAULT_SEED")) seed = static_cast<unsigned>(std::stoul(s));
    SCOPED_TRACE("LANX_FAULT_SEED=" + std::to_string(seed));
    std::mt19937 random(seed);

    for (int run = 0; run < 5; ++run) {
        const std::string db = Dir.File("killed" + std::to_string(run) + ".db");
        CreateTranslationTables(db, ".DB");
        // Somewhere in the whole import; the first run right at its start.
        const int target = run == 0 ? 0 : std::uniform_int_distribution<int>(1, static_cast<int>(order.size()))(random);
        SCOPED_TRACE("run " + std::to_string(run) + ", kill after " + std::to_string(target) + " rows");

        TChild child({"import", db, exchange});
        int seen = TotalRows(db);
        while (seen < target && !child.Exited()) {
            usleep(200);
            seen = std::max(seen, TotalRows(db));
        }
        child.Kill(SIGKILL);
        child.Wait();

        EXPECT_EQ(Query(db, "PRAGMA integrity_check"), Lines{"ok"});
        const Lines written = Written(db);
        EXPECT_GE(static_cast<int>(written.size()), seen) << "rows seen before the kill are gone";
        EXPECT_TRUE(IsPrefix(written, order));

        // Importing again completes the tables, without a row twice.
        TComponent owner(nullptr);
        TTestLANX* c = NewComponent(&owner);
        c->SetDatabaseName(db);
        EXPECT_EQ(c->ImportFromFile(exchange), 0);
        EXPECT_EQ(Written(db), ByTable(order));
    }
}

}  // namespace
