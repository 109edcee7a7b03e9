// The text of an INI file held in memory: its lines exactly as they stand,
// with indexes from section name to its lines and from key to its line, so
// that lookups and changes cost no pass over the file. Used by TIniFile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lanx::detail {

// One change to the text, as TIniFile keeps the changes not yet written.
struct IniOp {
    enum class Kind : uint8_t { Write, DeleteKey, EraseSection };
    Kind kind = Kind::Write;
    std::string section;
    std::string key;
    std::string value;
};

// A value as it is read from the text after an entry's "=": the blanks
// (space, tab) around it removed, and then, when it is at least two
// characters long and begins and ends with the same quote character (" or
// '), that one pair removed.
std::string_view ReadValue(std::string_view text);
// The text that ReadValue reads back as value: the value between double
// quotes when it begins or ends with a blank or begins and ends with the
// same quote character, otherwise the value as it stands.
std::string WrittenValue(std::string_view value);

class IniText {
public:
    // Replaces the text by the file's bytes.
    void Parse(std::string_view bytes);
    // The file's bytes: every line as it was read, changed lines and new
    // lines included.
    std::string Serialize() const;

    // The value of the key in the section, read by ReadValue from the text
    // after the "=" (a trailing CR removed); false when there is none.
    bool Find(std::string_view section, std::string_view key, std::string_view& value) const;
    bool HasSection(std::string_view section) const;
    // Calls fn with each readable key of the section, in file order.
    void ForEachKey(std::string_view section, const std::function<void(std::string_view)>& fn) const;
    // Calls fn with each section name, in file order.
    void ForEachSection(const std::function<void(std::string_view)>& fn) const;

    // Applies the change; false when it changes nothing (a key or section to
    // remove that is not there). The names must be ones the file can hold;
    // a value is written as WrittenValue gives it.
    bool Apply(const IniOp& op);

private:
    struct Line {
        std::string text;    // without the line feed; a CR before it stays here
        bool lf = true;      // ended by a line feed (only the file's last line may lack one)
        bool removed = false;
    };
    // A section header and the lines up to the next one; block 0 holds the
    // lines before the first header and belongs to no section.
    struct Block {
        std::vector<Line> lines;
        size_t group = SIZE_MAX;
        size_t insertAt = 0;  // where a new key goes: after the block's last entry
    };
    struct KeyRef {
        size_t block;
        size_t line;
        bool operator==(const KeyRef&) const = default;
    };
    // All blocks of one section name (a name may stand more than once).
    struct Group {
        std::string name;                               // as the first header spells it
        std::vector<size_t> blocks;                     // in file order
        std::unordered_map<std::string, KeyRef> keys;   // lower-case key -> its first line
        bool erased = false;
    };

    void AddLine(Line line);
    size_t GroupOf(std::string_view name);
    // The group of a section name; SIZE_MAX when there is none.
    size_t FindGroup(std::string_view section) const;
    Line NewLine(std::string text) const;
    void SetValue(Line& line, std::string_view value) const;

    std::vector<Block> FBlocks;
    std::vector<Group> FGroups;
    std::unordered_map<std::string, size_t> FGroupIndex;  // lower-case name -> group
    bool FCrlf = false;  // new lines end in CR LF, as the file's first line does
};

}  // namespace lanx::detail
