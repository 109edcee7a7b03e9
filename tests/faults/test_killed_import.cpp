// A process killed (SIGKILL) in the middle of an import, at random points:
// every row it wrote stays, the rows form a prefix of the import's order of
// writes (each row is written on its own), and the database passes its
// integrity check. A second import then completes what the first began.
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <random>

#include "ExchangeTestSupport.h"
#include "FaultSupport.h"

using namespace lanx;
using namespace lanx::test;

namespace {

using Lines = std::vector<std::string>;

class KilledImport : public LanxTest {};

TEST_F(KilledImport, RowsWrittenBeforeTheKillStayAndFormAPrefix) {
    const TLanguageFile file = LargeLanguageFile("Killtest", "kt_KT");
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
