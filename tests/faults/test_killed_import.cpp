// A process killed (SIGKILL) in the middle of an import, at random points:
// every row it wrote stays, the rows form a prefix of the import's order of
// writes (each row is written on its own), and the database passes its
// integrity check. A second import then completes what the first began.
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <random>

#include "ClanxImport.h"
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

// The same over an import of several batches (the rows go into the database
// in write transactions of up to 4096 steps; the child's long busy timeout
// bounds them by their size rather than by time): killed before the first
// batch is in and in each later one, it leaves exactly the batches written
// before, a prefix of its order of writes.
TEST_F(KilledImport, KilledInABatchItLeavesTheBatchesBefore) {
    const TLanguageFile file = ManyBatchesLanguageFile("Batches", "bt_BT");
    const std::string exchange = Dir.File("batches.ini");
    WriteFile(exchange, file.Text());
    const Lines order = WriteOrder(file);
    // The rows of the first n steps: a name and its caption are one step.
    const auto rowsOfSteps = [&order](size_t steps) {
        size_t rows = 0;
        for (size_t s = 0; s < steps && rows < order.size(); ++s) rows += order[rows][0] == 'N' ? 2 : 1;
        return static_cast<int>(rows);
    };
    constexpr size_t kBatch = clanx::TImportBatch::kRows;
    std::vector<int> boundaries;  // the rows in the database after each batch
    for (size_t b = 0; rowsOfSteps(b * kBatch) < static_cast<int>(order.size()); ++b)
        boundaries.push_back(rowsOfSteps(b * kBatch));
    boundaries.push_back(static_cast<int>(order.size()));
    ASSERT_EQ(boundaries.size(), 5u) << "the file makes four batches";

    unsigned seed = std::random_device{}();
    if (const char* s = std::getenv("LANX_FAULT_SEED")) seed = static_cast<unsigned>(std::stoul(s));
    SCOPED_TRACE("LANX_FAULT_SEED=" + std::to_string(seed));
    std::mt19937 random(seed);

    for (size_t batch = 0; batch < 4; ++batch) {
        const std::string db = Dir.File("batches" + std::to_string(batch) + ".db");
        CreateTranslationTables(db, ".DB");
        // Once a row of the batch before is seen, that batch is in: the kill
        // comes at some moment of this one, a little later in the full ones.
        const int target =
            batch == 0 ? 0 : std::uniform_int_distribution<int>(boundaries[batch - 1] + 1, boundaries[batch])(random);
        const int delayUs = batch == 3 ? 0 : std::uniform_int_distribution<int>(0, 5000)(random);
        SCOPED_TRACE("kill in batch " + std::to_string(batch + 1) + " once " + std::to_string(target) +
                     " rows are seen, " + std::to_string(delayUs) + " us later");

        TChild child({"import", db, exchange, "600000"});
        int seen = TotalRows(db);
        while (seen < target && !child.Exited()) {
            usleep(200);
            seen = std::max(seen, TotalRows(db));
        }
        usleep(static_cast<useconds_t>(delayUs));
        child.Kill(SIGKILL);
        EXPECT_EQ(child.Wait(), -SIGKILL) << "the import ended before the kill";

        EXPECT_EQ(Query(db, "PRAGMA integrity_check"), Lines{"ok"});
        const Lines written = Written(db);
        EXPECT_GE(static_cast<int>(written.size()), seen) << "rows seen before the kill are gone";
        EXPECT_TRUE(IsPrefix(written, order));
        EXPECT_EQ(static_cast<int>(written.size()), boundaries[batch]) << "not the batches before the kill";
    }

    // Importing again completes the tables, without a row twice.
    const std::string db = Dir.File("batches3.db");
    TComponent owner(nullptr);
    TTestLANX* c = NewComponent(&owner);
    c->SetDatabaseName(db);
    EXPECT_EQ(c->ImportFromFile(exchange), 0);
    EXPECT_EQ(Written(db), ByTable(order));
}

}  // namespace
