#include "IniText.h"

#include <algorithm>
#include <cstring>

#include "SysUtils.h"

namespace lanx::detail {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

bool EndsInCr(std::string_view s) { return !s.empty() && s.back() == '\r'; }

// A line's text without the CR that may end it.
std::string_view Body(std::string_view text) { return EndsInCr(text) ? text.substr(0, text.size() - 1) : text; }

enum class LineKind { Header, Comment, Entry, Other };

// What a line is. For a header, name is the section name; for an entry, name
// is the key.
LineKind Classify(std::string_view text, std::string_view& name) {
    const std::string_view body = Body(text);
    size_t i = 0;
    while (i < body.size() && IsBlank(body[i])) ++i;
    if (i < body.size() && body[i] == '[') {
        const size_t close = body.find(']', i + 1);
        if (close != std::string_view::npos) {
            name = TrimBlanks(body.substr(i + 1, close - i - 1));
            return LineKind::Header;
        }
    }
    if (i < body.size() && body[i] == ';') return LineKind::Comment;
    const size_t eq = body.find('=');
    if (eq == std::string_view::npos) return LineKind::Other;
    name = TrimBlanks(body.substr(0, eq));
    return name.empty() ? LineKind::Other : LineKind::Entry;
}

// The key of an entry line; empty for any other line.
std::string_view EntryKey(std::string_view text) {
    std::string_view name;
    return Classify(text, name) == LineKind::Entry ? name : std::string_view{};
}

// The value of an entry line as it is read.
std::string_view EntryValue(std::string_view text) {
    const std::string_view body = Body(text);
    return ReadValue(body.substr(body.find('=') + 1));
}

bool IsQuote(char c) { return c == '"' || c == '\''; }

// Whether ReadValue would take the text apart: blanks at an edge, or a
// quote character at both.
bool NeedsQuotes(std::string_view s) {
    if (s.empty()) return false;
    return IsBlank(s.front()) || IsBlank(s.back()) || (s.size() >= 2 && IsQuote(s.front()) && s.back() == s.front());
}

// The chunk that a new one follows is at least this big, and at most this
// big unless a line needs more.
constexpr size_t kFirstChunk = 4096;
constexpr size_t kLargestChunk = size_t{4} << 20;

}  // namespace

std::string_view ReadValue(std::string_view text) {
    text = TrimBlanks(text);
    if (text.size() >= 2 && IsQuote(text.front()) && text.back() == text.front()) text = text.substr(1, text.size() - 2);
    return text;
}

// ---------------------------------------------------------------------------
// Lines and chunks

std::string_view IniText::Text(const Line& line) const {
    return {FChunks[line.Chunk()].data.get() + line.offset, line.size};
}

IniText::Line IniText::Append(std::string_view key, std::string_view eq, std::string_view value, bool quoted,
                              bool cr) {
    const size_t size = key.size() + eq.size() + value.size() + (quoted ? 2 : 0) + (cr ? 1 : 0);
    // A line and its line feed stay in one chunk, and a chunk never grows
    // past its room: the key may lie in the chunks.
    if (FChunks.empty() || FChunks.back().capacity - FChunks.back().size < size + 1)
        FChunks.emplace_back(std::max(size + 1, std::clamp(FArena, kFirstChunk, kLargestChunk)));
    IniBuffer& chunk = FChunks.back();
    Line line;
    line.chunkAndFlags = static_cast<uint32_t>(FChunks.size() - 1);
    line.offset = static_cast<uint32_t>(chunk.size);
    line.size = static_cast<uint32_t>(size);
    char* p = chunk.data.get() + chunk.size;
    const auto put = [&p](std::string_view s) {
        if (s.empty()) return;
        std::memcpy(p, s.data(), s.size());
        p += s.size();
    };
    put(key);
    put(eq);
    if (quoted) *p++ = '"';
    put(value);
    if (quoted) *p++ = '"';
    if (cr) *p++ = '\r';
    *p = '\n';
    chunk.size += size + 1;
    FArena += size + 1;
    return line;
}

void IniText::Appending(bool atEnd) {
    // A line added after a last line without its line feed gives that line
    // one, which the chunks do not hold.
    if (!atEnd || !FLastLf) FInOrder = false;
    FLastLf = true;
}

// ---------------------------------------------------------------------------
// Reading the file

void IniText::Parse(IniBuffer bytes) {
    *this = IniText();
    FChunks.push_back(std::move(bytes));
    const std::string_view text = FChunks.front().View();
    FArena = FBaseSize = text.size();
    FBaseKnown = true;
    FLastLf = text.empty() || text.back() == '\n';
    FBlocks.emplace_back();
    bool styleKnown = false;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t nl = text.find('\n', pos);
        const size_t end = nl == std::string_view::npos ? text.size() : nl;
        Line line;
        line.offset = static_cast<uint32_t>(pos);
        line.size = static_cast<uint32_t>(end - pos);
        if (nl == std::string_view::npos) {
            line.SetLf(false);
        } else if (!styleKnown) {
            FCrlf = EndsInCr(text.substr(pos, end - pos));
            styleKnown = true;
        }
        pos = end + 1;
        AddLine(line);
    }
}

void IniText::AddLine(Line line) {
    std::string_view name;
    const LineKind kind = Classify(Text(line), name);
    if (kind == LineKind::Header) {
        const uint32_t group = GroupOf(name);
        Block& block = FBlocks.emplace_back();
        block.group = group;
        block.insertAt = 1;
        block.lines.push_back(line);
        FGroups[group].blocks.push_back(static_cast<uint32_t>(FBlocks.size() - 1));
        return;
    }
    Block& block = FBlocks.back();
    const auto index = static_cast<uint32_t>(block.lines.size());
    block.lines.push_back(line);
    if (kind == LineKind::Entry && block.group != kNone) {
        Group& group = FGroups[block.group];
        const uint32_t hash = CaselessHash(name);
        // Of duplicate keys the first is the one read and written.
        if (!FindKey(group, name, hash)) group.keys.Insert(hash, KeyRef{static_cast<uint32_t>(FBlocks.size() - 1), index});
        block.insertAt = index + 1;
    }
}

uint32_t IniText::GroupOf(std::string_view name) {
    auto [it, added] = FGroupIndex.try_emplace(LowerCase(name), static_cast<uint32_t>(FGroups.size()));
    if (added) FGroups.emplace_back().name = name;
    return it->second;
}

uint32_t IniText::FindGroup(std::string_view section) const {
    if (FFoundGroup != kNone && section == FFoundName) return FFoundGroup;
    const auto it = FGroupIndex.find(LowerCase(section));
    if (it == FGroupIndex.end()) return kNone;
    FFoundName.assign(section);
    FFoundGroup = it->second;
    return it->second;
}

const IniText::KeyRef* IniText::FindKey(const Group& group, std::string_view key, uint32_t hash) const {
    return group.keys.Find(hash, [&](const KeyRef& ref) {
        return SameText(EntryKey(Text(FBlocks[ref.block].lines[ref.line])), key);
    });
}

// ---------------------------------------------------------------------------
// Reads

bool IniText::Find(std::string_view section, std::string_view key, std::string_view& value) const {
    const uint32_t g = FindGroup(section);
    if (g == kNone) return false;
    const KeyRef* ref = FindKey(FGroups[g], key, CaselessHash(key));
    if (!ref) return false;
    value = EntryValue(Text(FBlocks[ref->block].lines[ref->line]));
    return true;
}

bool IniText::HasSection(std::string_view section) const { return FindGroup(section) != kNone; }

void IniText::ForEachKey(std::string_view section, const std::function<void(std::string_view)>& fn) const {
    const uint32_t g = FindGroup(section);
    if (g == kNone) return;
    const Group& group = FGroups[g];
    for (uint32_t b : group.blocks) {
        const auto& lines = FBlocks[b].lines;
        for (uint32_t i = 1; i < lines.size(); ++i) {
            if (lines[i].Removed()) continue;
            const std::string_view key = EntryKey(Text(lines[i]));
            if (key.empty()) continue;
            // Only a key's first line is read; later copies are skipped.
            const KeyRef* ref = FindKey(group, key, CaselessHash(key));
            if (ref && *ref == KeyRef{b, i}) fn(key);
        }
    }
}

void IniText::ForEachSection(const std::function<void(std::string_view)>& fn) const {
    // Groups stand in the order in which their names first appeared; erased ones keep their place
    // so that the indexes of the others stay right.
    for (const Group& group : FGroups)
        if (!group.erased) fn(group.name);
}

// ---------------------------------------------------------------------------
// Changes

void IniText::Log(const Change& change, std::string_view section, std::string_view key) {
    if (!change.sectionAsGroup) FSpellings.emplace_back(section);
    if (change.kind == Change::DeleteKey || !change.keyAsLine) FSpellings.emplace_back(key);
    FPending.push_back(change);
}

void IniText::Write(std::string_view section, std::string_view key, std::string_view value) {
    const bool quoted = NeedsQuotes(value);
    const uint32_t g = FindGroup(section);
    const uint32_t hash = CaselessHash(key);
    if (g == kNone) {
        // A new section goes at the end.
        Appending(true);
        const uint32_t group = GroupOf(section);
        const auto b = static_cast<uint32_t>(FBlocks.size());
        Block& block = FBlocks.emplace_back();
        block.group = group;
        block.lines.push_back(Append("[", section, "]", false, FCrlf));
        block.lines.push_back(Append(key, "=", value, quoted, FCrlf));
        block.insertAt = 2;
        FGroups[group].blocks.push_back(b);
        FGroups[group].keys.Insert(hash, KeyRef{b, 1});
        Log(Change{Change::Write, true, true, b, 1}, section, key);
        return;
    }
    const bool sectionAsGroup = FGroups[g].name == section;
    if (const KeyRef* found = FindKey(FGroups[g], key, hash)) {
        // The key keeps its line: its spelling and the text up to the "="
        // stay, and so do a CR at its end and a missing line feed.
        const KeyRef ref = *found;
        Line& line = FBlocks[ref.block].lines[ref.line];
        const std::string_view text = Text(line);
        const bool lf = line.Lf();
        const bool keyAsLine = EntryKey(text) == key;
        line = Append(text.substr(0, text.find('=') + 1), "", value, quoted, EndsInCr(text));
        line.SetLf(lf);
        FInOrder = false;
        Log(Change{Change::Write, sectionAsGroup, keyAsLine, ref.block, ref.line}, section, key);
        return;
    }
    // A new key goes after the last entry of the section's first block;
    // the lines after that are no entries, so no key refers to a line that
    // the insertion moves.
    const uint32_t b = FGroups[g].blocks.front();
    const uint32_t at = FBlocks[b].insertAt;
    Appending(b + 1 == FBlocks.size() && at == FBlocks[b].lines.size());
    const Line line = Append(key, "=", value, quoted, FCrlf);
    auto& lines = FBlocks[b].lines;
    lines.insert(lines.begin() + at, line);
    ++FBlocks[b].insertAt;
    FGroups[g].keys.Insert(hash, KeyRef{b, at});
    Log(Change{Change::Write, sectionAsGroup, true, b, at}, section, key);
}

bool IniText::DeleteKey(std::string_view section, std::string_view key) {
    const uint32_t g = FindGroup(section);
    if (g == kNone) return false;
    Group& group = FGroups[g];
    const uint32_t hash = CaselessHash(key);
    if (!FindKey(group, key, hash)) return false;
    // Every line of the key goes; its text stays in the chunks for the
    // pending changes that refer to it.
    for (uint32_t b : group.blocks)
        for (Line& line : FBlocks[b].lines)
            if (!line.Removed() && SameText(EntryKey(Text(line)), key)) line.Remove();
    group.keys.Erase(hash, [&](const KeyRef& ref) {
        return SameText(EntryKey(Text(FBlocks[ref.block].lines[ref.line])), key);
    });
    FInOrder = false;
    Log(Change{Change::DeleteKey, group.name == section, true, g, 0}, section, key);
    return true;
}

bool IniText::EraseSection(std::string_view section) {
    const uint32_t g = FindGroup(section);
    if (g == kNone) return false;
    Group& group = FGroups[g];
    // Every block goes: header, entries, comments and other lines.
    for (uint32_t b : group.blocks)
        for (Line& line : FBlocks[b].lines) line.Remove();
    group.erased = true;
    group.blocks.clear();
    group.keys.Clear();
    FGroupIndex.erase(LowerCase(section));
    FFoundGroup = kNone;
    FInOrder = false;
    Log(Change{Change::EraseSection, group.name == section, true, g, 0}, section, {});
    return true;
}

void IniText::Reapply(const IniText& from) {
    size_t spelling = 0;
    const auto next = [&] { return std::string_view(from.FSpellings[spelling++]); };
    for (const Change& change : from.FPending) {
        const uint32_t g = change.kind == Change::Write ? from.FBlocks[change.block].group : change.block;
        const std::string_view section = change.sectionAsGroup ? std::string_view(from.FGroups[g].name) : next();
        switch (change.kind) {
        case Change::Write: {
            const std::string_view text = from.Text(from.FBlocks[change.block].lines[change.line]);
            const std::string_view key = change.keyAsLine ? EntryKey(text) : next();
            // The line holds the value as written, which reads back as it was given.
            Write(section, key, EntryValue(text));
            break;
        }
        case Change::DeleteKey: DeleteKey(section, next()); break;
        case Change::EraseSection: EraseSection(section); break;
        }
    }
}

// ---------------------------------------------------------------------------
// Writing out

std::vector<std::string_view> IniText::Bytes() {
    if (!FInOrder) {
        // Lays the text out anew in one chunk, in order; the lines refer to
        // it. The old chunks go, and with them the bytes of removed lines
        // that pending changes refer to: those are written now or dropped.
        size_t size = 2;
        for (const Block& block : FBlocks)
            for (const Line& line : block.lines)
                if (!line.Removed()) size += line.size + 1;
        IniBuffer out(size);
        const auto add = [&out](char c) { out.data[out.size++] = c; };
        Line* previous = nullptr;
        for (Block& block : FBlocks) {
            if (block.group != kNone && FGroups[block.group].erased) {
                std::vector<Line>().swap(block.lines);
                continue;
            }
            for (Line& line : block.lines) {
                if (line.Removed()) {
                    line = Line{};
                    line.Remove();
                    continue;
                }
                // The file's last line may lack its line end; a line added
                // after it gives it one.
                if (previous && !previous->Lf()) {
                    if (FCrlf && !EndsInCr(out.View().substr(previous->offset, previous->size))) {
                        add('\r');
                        ++previous->size;
                    }
                    add('\n');
                    previous->SetLf(true);
                }
                const std::string_view text = Text(line);
                const bool lf = line.Lf();
                line.chunkAndFlags = 0;
                line.SetLf(lf);
                line.offset = static_cast<uint32_t>(out.size);
                if (!text.empty()) std::memcpy(out.data.get() + out.size, text.data(), text.size());
                out.size += text.size();
                if (lf) add('\n');
                previous = &line;
            }
        }
        FLastLf = !previous || previous->Lf();
        FChunks.clear();
        FArena = out.size;
        FChunks.push_back(std::move(out));
        FInOrder = true;
        FBaseKnown = false;
        FPending.clear();
        FSpellings.clear();
    }
    std::vector<std::string_view> pieces;
    for (const IniBuffer& chunk : FChunks)
        if (chunk.size) pieces.push_back(chunk.View());
    return pieces;
}

void IniText::Stored() {
    FBaseKnown = true;
    FBaseSize = FArena;
    FPending.clear();
    FSpellings.clear();
}

void IniText::Forget() {
    FBaseKnown = false;
    FPending.clear();
    FSpellings.clear();
}

bool IniText::IsBase(std::string_view bytes) const {
    if (!FBaseKnown || bytes.size() != FBaseSize) return false;
    for (const IniBuffer& chunk : FChunks) {
        if (bytes.empty()) break;
        const size_t n = std::min(bytes.size(), chunk.size);
        if (n && std::memcmp(bytes.data(), chunk.data.get(), n) != 0) return false;
        bytes.remove_prefix(n);
    }
    return bytes.empty();
}

}  // namespace lanx::detail
