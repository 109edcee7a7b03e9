// The INI reader and writer: read, write a key, read back.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Harness.h"
#include "IniFiles.h"

namespace lanx::fuzz {

namespace {

struct TEntry {
    std::string Section, Key, Value;
};

// No value can hold a line feed, so this never reads as one.
const char* const kMissing = "\n<missing>\n";

bool Blank(char c) { return c == ' ' || c == '\t'; }

// text without its leading zeros ("0" when it is all zeros), in lower case.
std::string Significant(std::string_view text) {
    while (text.size() > 1 && text.front() == '0') text.remove_prefix(1);
    return LowerCase(text);
}

// Whether a value as read is a way to write the integer read from it:
// decimal, with an optional sign and leading zeros, or "0x" / "0X" and the
// 32-bit pattern in hexadecimal. No other form ("$10", "-0x10", "12abc")
// reads as an integer.
bool WritesInteger(std::string_view text, int32_t value) {
    const auto all = [](std::string_view s, const char* digits) {
        return !s.empty() && s.find_first_not_of(digits) == std::string_view::npos;
    };
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        char hex[9];
        std::snprintf(hex, sizeof hex, "%x", static_cast<unsigned>(static_cast<uint32_t>(value)));
        return all(text.substr(2), "0123456789abcdefABCDEF") && Significant(text.substr(2)) == hex;
    }
    const bool minus = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
    const int64_t magnitude = value < 0 ? -static_cast<int64_t>(value) : value;
    return all(text, "0123456789") && Significant(text) == std::to_string(magnitude) && (value >= 0 || minus) &&
           (value <= 0 || !minus);
}

// An entry's value read as an integer (with two defaults, to tell a number
// from a value that gives the default) is a number only when the value
// writes that number.
void CheckIntegerRead(TIniFile& ini, const TEntry& e) {
    const int32_t a = ini.ReadInteger(e.Section, e.Key, 1), b = ini.ReadInteger(e.Section, e.Key, 2);
    if (a != b) return;  // no integer: the default came back
    if (!WritesInteger(e.Value, a))
        Broken("[" + e.Section + "] " + e.Key + "=" + e.Value + " reads as the integer " + std::to_string(a));
    if (ini.ReadBool(e.Section, e.Key, a == 0) != (a != 0))
        Broken("[" + e.Section + "] " + e.Key + "=" + e.Value + " reads as a Boolean other than its integer");
}

// Every entry the reading functions show: the sections in file order, each
// with its keys in file order and their values.
std::vector<TEntry> ReadEntries(const std::string& file) {
    TIniFile ini(file);
    TStringList sections;
    ini.ReadSections(sections);
    std::vector<TEntry> entries;
    for (int s = 0; s < sections.Count(); ++s) {
        TStringList keys;
        ini.ReadSection(sections[s], keys);
        for (int k = 0; k < keys.Count(); ++k) {
            std::string value = ini.ReadString(sections[s], keys[k], kMissing);
            if (value == kMissing)
                Broken("key [" + sections[s] + "] " + keys[k] + " is listed but cannot be read");
            entries.push_back({sections[s], keys[k], std::move(value)});
            CheckIntegerRead(ini, entries.back());
        }
    }
    return entries;
}

uint64_t Hash(std::string_view bytes) {
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    return h;
}

bool Has(std::string_view s, std::string_view chars) { return s.find_first_of(chars) != std::string_view::npos; }
bool OuterBlank(std::string_view s) { return !s.empty() && (Blank(s.front()) || Blank(s.back())); }

// Whether the file can hold the entry (what a write may refuse).
bool Holdable(const TEntry& e) {
    using namespace std::string_view_literals;
    const std::string_view breaks = "\r\n\0"sv;
    if (Has(e.Section, breaks) || Has(e.Section, "]") || OuterBlank(e.Section)) return false;
    if (e.Key.empty() || Has(e.Key, breaks) || Has(e.Key, "=") || OuterBlank(e.Key)) return false;
    if (e.Key.front() == '[' || e.Key.front() == ';') return false;
    return !Has(e.Value, breaks);
}

std::string SwapCase(std::string s) {
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        else if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

// The entry to write, chosen from the input: an existing key (as the file
// spells it, or in swapped case), a new key in an existing section, or a
// new section; with a value of one of several shapes.
TEntry ChooseWrite(const std::vector<TEntry>& entries, uint64_t h) {
    // Values with blanks or quotes at their edges are written between quotes
    // and must read back as they are.
    static const std::vector<std::string> values = {
        "", "plain", " blanks around ", "a=b=c", "[not a section]", ";not a comment", "tab\there",
        "gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC", std::string(300, 'x') + "\xC3\xA4", "trailing cr\r", " ", "\t",
        "\"", "\"\"", "'single'", "\"double\"", "\"one edge", "edge'", " \"both\" ", "'mixed\"",
        " " + std::string(300, 'q') + " "};
    TEntry w;
    w.Value = values[(h >> 8) % values.size()];
    const uint64_t pick = h >> 16;
    switch (entries.empty() ? 2 : h % 4) {
        case 0:
            w.Section = entries[pick % entries.size()].Section;
            w.Key = entries[pick % entries.size()].Key;
            break;
        case 1:
            w.Section = entries[pick % entries.size()].Section;
            w.Key = "fuzz key " + std::to_string(pick % 97);
            break;
        case 2:
            w.Section = "fuzz section " + std::to_string(pick % 89);
            w.Key = "k";
            break;
        default:
            w.Section = SwapCase(entries[pick % entries.size()].Section);
            w.Key = SwapCase(entries[pick % entries.size()].Key);
            break;
    }
    return w;
}

bool SameEntry(const TEntry& a, const TEntry& b) { return SameText(a.Section, b.Section) && SameText(a.Key, b.Key); }

std::vector<std::string> Lines(std::string_view bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        const size_t nl = bytes.find('\n', start);
        const size_t end = nl == std::string_view::npos ? bytes.size() : nl;
        lines.emplace_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Whether the line could be the entry line of the key (which a write
// changes): the key, blanks, "=".
bool CouldBeEntryOf(std::string_view line, const std::string& key) {
    size_t i = 0;
    while (i < line.size() && Blank(line[i])) ++i;
    if (line.size() - i < key.size() || !SameText(line.substr(i, key.size()), key)) return false;
    i += key.size();
    while (i < line.size() && Blank(line[i])) ++i;
    return i < line.size() && line[i] == '=';
}

// The file's other bytes stay: every line of the old file stands in the new
// one, in order (the old last line may have gained its line end), but for
// the lines that may be a written key's entry; and no more lines come than
// the writes can add.
void CheckOtherLinesKept(std::string_view oldBytes, std::string_view newBytes, const std::vector<TEntry>& written) {
    const std::vector<std::string> before = Lines(oldBytes), after = Lines(newBytes);
    size_t at = 0;
    for (size_t i = 0; i < before.size(); ++i) {
        const std::string& line = before[i];
        bool changeable = false;
        for (const TEntry& w : written) changeable = changeable || CouldBeEntryOf(line, w.Key);
        if (changeable) continue;
        const bool last = i + 1 == before.size();
        while (at < after.size() && after[at] != line && !(last && after[at] == line + "\r")) ++at;
        if (at == after.size()) Broken("line " + std::to_string(i + 1) + " of the file is gone after the write: " + line);
        ++at;
    }
    if (after.size() > before.size() + 2 * written.size())
        Broken(std::to_string(after.size() - before.size()) + " lines more after " +
               std::to_string(written.size()) + " writes");
}

}  // namespace

void FuzzIniFile(std::string_view input) {
    const std::string file = ScratchDir() + "/fuzz.ini";
    WriteBytes(file, input);
    const std::vector<TEntry> before = ReadEntries(file);
    const uint64_t h = Hash(input);

    std::vector<TEntry> written;
    written.push_back(ChooseWrite(before, h));
    // A second write through the same object waits for its release.
    if (h & (1ull << 40)) written.push_back({"fuzz second", "second key", "second value"});
    std::vector<bool> refused(written.size(), false);
    {
        TIniFile ini(file);
        for (size_t i = 0; i < written.size(); ++i) {
            try {
                ini.WriteString(written[i].Section, written[i].Key, written[i].Value);
                const std::string read = ini.ReadString(written[i].Section, written[i].Key, kMissing);
                if (read != CutChars(written[i].Value, ShortStringLength))
                    Broken("[" + written[i].Section + "] " + written[i].Key + " reads as " + read +
                           " through the object that wrote " + written[i].Value);
            } catch (const EIniFileException& e) {
                if (Holdable(written[i]))
                    Broken("refused to write [" + written[i].Section + "] " + written[i].Key + ": " + e.Message());
                refused[i] = true;
            }
        }
    }
    for (size_t i = 0; i < written.size(); ++i)
        if (!refused[i] && !Holdable(written[i]))
            Broken("wrote [" + written[i].Section + "] " + written[i].Key + ", which the file cannot hold");
    CheckOtherLinesKept(input, ReadBytes(file), written);

    const std::vector<TEntry> after = ReadEntries(file);
    auto others = [&](const std::vector<TEntry>& entries) {
        std::vector<TEntry> rest;
        for (const TEntry& e : entries) {
            bool isWritten = false;
            for (size_t i = 0; i < written.size(); ++i) isWritten = isWritten || (!refused[i] && SameEntry(e, written[i]));
            if (!isWritten) rest.push_back(e);
        }
        return rest;
    };
    const std::vector<TEntry> kept = others(before), now = others(after);
    if (kept.size() != now.size())
        Broken(std::to_string(kept.size()) + " other entries before the write, " + std::to_string(now.size()) +
               " after it");
    for (size_t i = 0; i < kept.size(); ++i)
        if (kept[i].Section != now[i].Section || kept[i].Key != now[i].Key || kept[i].Value != now[i].Value)
            Broken("entry [" + kept[i].Section + "] " + kept[i].Key + "=" + kept[i].Value + " reads as [" +
                   now[i].Section + "] " + now[i].Key + "=" + now[i].Value + " after the write");

    for (size_t i = 0; i < written.size(); ++i) {
        if (refused[i]) continue;
        // The later of two writes of one key stands.
        const TEntry* last = &written[i];
        for (size_t j = i + 1; j < written.size(); ++j)
            if (!refused[j] && SameEntry(written[j], written[i])) last = &written[j];
        int found = 0;
        for (const TEntry& e : after) {
            if (!SameEntry(e, written[i])) continue;
            ++found;
            if (e.Value != CutChars(last->Value, ShortStringLength))
                Broken("[" + e.Section + "] " + e.Key + " reads as " + e.Value + ", written as " + last->Value);
        }
        if (found != 1)
            Broken("[" + written[i].Section + "] " + written[i].Key + " reads " + std::to_string(found) +
                   " times after the write");
    }
}

}  // namespace lanx::fuzz
