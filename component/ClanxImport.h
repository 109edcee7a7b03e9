// The import's writes, in batches.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "DBTables.h"

namespace lanx::clanx {

// The rows of an import go into the database in write transactions of a
// bounded size: a batch holds the writes of at most kRows steps and is
// committed once it has held the database for a tenth of the busy timeout,
// so that another process waits no longer than that. A step is one of the
// import's operations (a maintenance operation, the settings row of a
// language); the batch's transaction begins with the first write of one
// (BeginWrite, with that write's table and operation, so that a locked
// database gives the error of that write).
//
// Before the import returns or an error passes out of it, every step
// before is committed. The engine gives a transaction up by itself after
// some errors (a full disk among them), and a commit can fail: then the
// batch's steps are run again, each written on its own as without batches,
// so that every row before the error stays written and the error is the
// one of the row that could not be written. A killed import leaves the
// batches committed before: a prefix of its writes.
class TImportBatch {
public:
    using TStep = std::function<int16_t()>;
    static constexpr size_t kRows = 4096;

    // `hook` is where the maintenance operations look for the batch (it is
    // set for the life of the object); `forget` is called before steps are
    // run again, for what the import remembers of rows (ids) that a lost
    // batch may have taken with it.
    TImportBatch(TImportBatch*& hook, std::function<void()> forget);
    ~TImportBatch();
    TImportBatch(const TImportBatch&) = delete;
    TImportBatch& operator=(const TImportBatch&) = delete;

    // Begins the batch's transaction unless it runs (raises the busy error).
    void BeginWrite(TTable& table, const char* operation);
    // Runs one step and returns its result. An error out of the step passes
    // on once the steps before it are committed.
    int16_t Run(TStep step);
    // Commits what the steps wrote; a step run again may give -255 (when it
    // does, the import stops with that).
    int16_t Finish();

private:
    // Commits the batch, or runs its steps again one by one when it cannot;
    // -255 when one of them gives it, else `result`.
    int16_t Commit(int16_t result);
    // Runs the kept steps again outside any batch, up to the first -255;
    // returns the last result.
    int16_t RunAgain();

    TImportBatch*& FHook;
    std::function<void()> FForget;
    std::optional<TWriteTransaction> FWrite;
    std::chrono::steady_clock::time_point FBegun;
    std::vector<TStep> FSteps;
};

}  // namespace lanx::clanx
