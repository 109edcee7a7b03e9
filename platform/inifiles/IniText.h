// The text of an INI file held in memory, with the changes not yet written,
// as TIniFile keeps it.
//
// The bytes are kept once: the file as it was read, and after it every line
// that a change adds or rewrites, in chunks that never move. A line is a
// place in those chunks (12 bytes); each section has a table from its keys
// to their lines that holds no copy of a key (TCaselessIndex). So the text
// of a file costs little more than the file, and a write appends one line
// and allocates nothing of its own but now and then a new chunk.
//
// While every change only appends lines at the end of the text (as when new
// sections are written one after another), the chunks hold the file's bytes
// in order and are written out as they are. Otherwise the text is laid out
// anew, once, when it is written out.
//
// The changes since the text was read or last written out are kept in order
// as references to the lines they wrote, so that they can be applied again
// to the file as another process has left it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "CaselessIndex.h"

namespace lanx::detail {

// A value as it is read from the text after an entry's "=": the blanks
// (space, tab) around it removed, and then, when it is at least two
// characters long and begins and ends with the same quote character (" or
// '), that one pair removed.
std::string_view ReadValue(std::string_view text);

// Bytes in a buffer that is filled up to its capacity and never grows, so
// that views of it stay valid.
struct IniBuffer {
    std::unique_ptr<char[]> data;
    size_t size = 0;
    size_t capacity = 0;

    explicit IniBuffer(size_t cap = 0) : data(cap ? new char[cap] : nullptr), capacity(cap) {}
    std::string_view View() const { return {data.get(), size}; }
};

class IniText {
public:
    IniText() = default;
    IniText(IniText&&) noexcept = default;
    IniText& operator=(IniText&&) noexcept = default;
    IniText(const IniText&) = delete;
    IniText& operator=(const IniText&) = delete;

    // Replaces the text by the file's bytes (at most 4 GiB), which it keeps;
    // nothing is pending.
    void Parse(IniBuffer bytes);
    // Applies the changes pending in `from`, in their order, to this text
    // (read afresh from the file); they are pending here then.
    void Reapply(const IniText& from);

    // The value of the key in the section, read by ReadValue from the text
    // after the "=" (a trailing CR removed); false when there is none. The
    // view lasts until the next change.
    bool Find(std::string_view section, std::string_view key, std::string_view& value) const;
    bool HasSection(std::string_view section) const;
    // Calls fn with each readable key of the section, in file order.
    void ForEachKey(std::string_view section, const std::function<void(std::string_view)>& fn) const;
    // Calls fn with each section name, in file order.
    void ForEachSection(const std::function<void(std::string_view)>& fn) const;

    // Changes, pending until Stored() or Forget(). The names must be ones
    // the file can hold, the value one without a line break: the value is
    // written between double quotes when it would not read back otherwise
    // (blanks at an edge, or the same quote character at both).
    void Write(std::string_view section, std::string_view key, std::string_view value);
    // False when there is nothing to remove (nothing is pending then).
    bool DeleteKey(std::string_view section, std::string_view key);
    bool EraseSection(std::string_view section);
    bool HasPending() const { return !FPending.empty(); }

    // The file's bytes, in pieces, in order: every line as it was read,
    // changed lines and new lines included. The views last until the next
    // change. Laying the text out anew (when changes did more than append)
    // forgets what was pending and the bytes it was read from: call
    // Stored() when the bytes are written, Forget() when they are not.
    std::vector<std::string_view> Bytes();
    // The bytes given by Bytes() are in the file: they are what the text
    // was made from now, and nothing is pending.
    void Stored();
    // The pending changes were refused: they are forgotten, and so are the
    // bytes the text was made from (it holds the changes all the same, so
    // it must be read again).
    void Forget();
    // Whether `bytes` are the ones the text was read from or last written
    // as, so that it is still those bytes with the pending changes applied.
    bool IsBase(std::string_view bytes) const;

private:
    static constexpr uint32_t kNone = UINT32_MAX;

    // A line: its text (without the line feed; a CR before it stays in
    // the text) at a place in a chunk.
    struct Line {
        uint32_t chunkAndFlags = 0;
        uint32_t offset = 0;
        uint32_t size = 0;

        static constexpr uint32_t kNoLf = 1u << 31;     // not ended by a line feed (only the file's last line)
        static constexpr uint32_t kRemoved = 1u << 30;  // no longer in the text (its bytes stay for the changes)
        uint32_t Chunk() const { return chunkAndFlags & ~(kNoLf | kRemoved); }
        bool Lf() const { return !(chunkAndFlags & kNoLf); }
        bool Removed() const { return chunkAndFlags & kRemoved; }
        void SetLf(bool lf) { chunkAndFlags = lf ? chunkAndFlags & ~kNoLf : chunkAndFlags | kNoLf; }
        void Remove() { chunkAndFlags |= kRemoved; }
    };
    // A section header and the lines up to the next one; block 0 holds the
    // lines before the first header and belongs to no section.
    struct Block {
        std::vector<Line> lines;
        uint32_t group = kNone;
        uint32_t insertAt = 0;  // where a new key goes: after the block's last entry
    };
    struct KeyRef {
        uint32_t block = kNone;
        uint32_t line = 0;
        bool operator==(const KeyRef&) const = default;
    };
    // All blocks of one section name (a name may stand more than once).
    struct Group {
        std::string name;             // as the first header spells it
        std::vector<uint32_t> blocks;  // in file order
        TCaselessIndex<KeyRef> keys;   // key -> its first line
        bool erased = false;
    };
    // A pending change. A write refers to the line it wrote (its section is
    // the line's block's); a removal names its group in `block`. Names spelt
    // otherwise than the group and the line spell them stand, in the order
    // of the changes, in FSpellings.
    struct Change {
        enum Kind : uint8_t { Write, DeleteKey, EraseSection };
        uint8_t kind = Write;
        bool sectionAsGroup = true;  // the section as the group's name spells it
        bool keyAsLine = true;       // a write's key as its line spells it
        uint32_t block = 0;
        uint32_t line = 0;
    };

    std::string_view Text(const Line& line) const;
    // Appends a line of three parts to the chunks: an entry's key, "=" and
    // value (the value between double quotes when `quoted`), or a header's
    // "[", name and "]"; and a CR when `cr`. The key may lie in the chunks
    // themselves.
    Line Append(std::string_view key, std::string_view eq, std::string_view value, bool quoted, bool cr);
    // A change adds lines at the place given; the chunks stay the file in
    // order only when that place is the text's end.
    void Appending(bool atEnd);
    void AddLine(Line line);
    uint32_t GroupOf(std::string_view name);
    // The group of a section name; kNone when there is none.
    uint32_t FindGroup(std::string_view section) const;
    const KeyRef* FindKey(const Group& group, std::string_view key, uint32_t hash) const;
    // Keeps the change as pending; names spelt otherwise than the change
    // says go into FSpellings.
    void Log(const Change& change, std::string_view section, std::string_view key);

    std::vector<IniBuffer> FChunks;
    size_t FArena = 0;  // bytes in all chunks
    std::vector<Block> FBlocks;
    std::vector<Group> FGroups;
    std::unordered_map<std::string, uint32_t> FGroupIndex;  // lower-case name -> group
    bool FCrlf = false;       // new lines end in CR LF, as the file's first line does
    bool FInOrder = true;     // the chunks hold the text's bytes, in order, and nothing else
    bool FLastLf = true;      // while in order: the text is empty or ends in a line feed
    bool FBaseKnown = false;  // the first FBaseSize bytes of the chunks are what the text was made from
    size_t FBaseSize = 0;
    std::deque<Change> FPending;
    std::vector<std::string> FSpellings;
    // The last group found, by the section name as it was given.
    mutable std::string FFoundName;
    mutable uint32_t FFoundGroup = kNone;
};

}  // namespace lanx::detail
