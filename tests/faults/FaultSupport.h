// Helpers of the fault and load tests: a second process, the rows of all
// six tables, and file systems mounted for a test (a small tmpfs, a
// read-only view of a directory), skipped where mounting is not permitted.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace lanx::test {

// A run of lanx-fault-child (FaultChild.cpp) with pipes to its standard
// input and from its standard output. The destructor kills a child that
// still runs and waits for it.
class TChild {
public:
    explicit TChild(const std::vector<std::string>& args);
    ~TChild();
    TChild(const TChild&) = delete;
    TChild& operator=(const TChild&) = delete;

    pid_t Pid() const { return FPid; }
    // One line of its output, without the line feed; "" at its end.
    std::string ReadLine();
    // Ends its standard input.
    void CloseInput();
    // Whether it has ended (without waiting for it).
    bool Exited();
    // Sends it the signal, unless it has ended.
    void Kill(int signal);
    // Waits for its end: the exit code, or -(signal number) when a signal
    // ended it.
    int Wait();

private:
    pid_t FPid = -1;
    int FIn = -1;    // to the child's standard input
    int FOut = -1;   // from its standard output
    std::string FBuffer;
    bool FWaited = false;
    int FStatus = 0;
};

// Every row of the six tables with the suffix ".DB", in row order, each as
// "letter:column|column|...".
std::vector<std::string> AllRows(const std::string& dbFile);

// The number of rows of one table.
int RowCount(const std::string& dbFile, const std::string& table);

// A file system mounted on a fresh directory for the life of the object;
// Mounted() is false where the system does not permit it.
class TMount {
public:
    // A tmpfs of that many bytes.
    static TMount Tmpfs(const std::string& dir, size_t bytes);
    // A second view of `source`, writable until MakeReadOnly().
    static TMount Bind(const std::string& source, const std::string& dir);
    // A read-only view of `source`.
    static TMount ReadOnlyView(const std::string& source, const std::string& dir);
    TMount(TMount&& other) noexcept;
    ~TMount();
    bool Mounted() const { return FMounted; }
    const std::string& Path() const { return FPath; }
    // Remounts the view read-only; false when that is not permitted.
    bool MakeReadOnly();

private:
    TMount(std::string path, bool mounted) : FPath(std::move(path)), FMounted(mounted) {}
    std::string FPath;
    bool FMounted;
};

// Fills the file system that holds `dir` until it has no room left.
void FillUp(const std::string& dir);

// An exchange file of one language, as large as a test wants it.
struct TLanguageFile {
    std::string Display;
    std::string Code;
    // The types with the component names of each; every type gets its
    // "Types" entry, and a caption section for its names.
    std::vector<std::pair<std::string, std::vector<std::string>>> Captions;
    int Strings = 0;   // message numbers 1 .. Strings
    // The text of message n, and the caption value of a type's name.
    std::string StringText(int n) const;
    std::string CaptionValue(const std::string& type, const std::string& name) const;
    // The file: "Lang", "Types", all eighteen settings, the strings, the
    // caption sections.
    std::string Text() const;
};

// A file of one language as large as an import that takes a while: 12
// types with 20 component names each, and 240 message strings.
TLanguageFile LargeLanguageFile(const std::string& display, const std::string& code);
// A file of one language whose import runs through several batches of
// writes: 12 types with 500 component names each, and 8,000 message
// strings: 14,014 steps (a name and its caption are one), 20,014 rows.
TLanguageFile ManyBatchesLanguageFile(const std::string& display, const std::string& code);

// The rows that importing the file into empty tables writes, in the order
// in which it writes them (every row on its own), each as "letter:key":
// the language, its types, its settings row, its strings, then for each
// type each name and its caption.
std::vector<std::string> WriteOrder(const TLanguageFile& file);
// The rows the tables hold in that form, each table's in the order of its
// row ids, the tables in the order L, T, E, S, N, C.
std::vector<std::string> Written(const std::string& dbFile);
// The rows grouped by table as Written() lists them, each table's in the
// order given.
std::vector<std::string> ByTable(const std::vector<std::string>& rows);
// Whether the rows written are the first of the order of writing, each
// table's in that order.
::testing::AssertionResult IsPrefix(const std::vector<std::string>& written, const std::vector<std::string>& order);
// The number of rows of all six tables; -1 when they cannot be counted.
int TotalRows(const std::string& dbFile);

}  // namespace lanx::test
