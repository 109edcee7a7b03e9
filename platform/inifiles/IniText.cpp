#include "IniText.h"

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
// is the key and valueStart the offset of the value.
LineKind Classify(std::string_view text, std::string_view& name, size_t& valueStart) {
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
    if (name.empty()) return LineKind::Other;
    valueStart = eq + 1;
    return LineKind::Entry;
}

// The key of an entry line; empty for any other line.
std::string_view EntryKey(std::string_view text) {
    std::string_view name;
    size_t valueStart = 0;
    return Classify(text, name, valueStart) == LineKind::Entry ? name : std::string_view{};
}

bool IsQuote(char c) { return c == '"' || c == '\''; }

// Whether ReadValue would take the text apart: blanks at an edge, or a
// quote character at both.
bool NeedsQuotes(std::string_view s) {
    if (s.empty()) return false;
    return IsBlank(s.front()) || IsBlank(s.back()) || (s.size() >= 2 && IsQuote(s.front()) && s.back() == s.front());
}

}  // namespace

std::string_view ReadValue(std::string_view text) {
    text = TrimBlanks(text);
    if (text.size() >= 2 && IsQuote(text.front()) && text.back() == text.front()) text = text.substr(1, text.size() - 2);
    return text;
}

std::string WrittenValue(std::string_view value) {
    return NeedsQuotes(value) ? "\"" + std::string(value) + "\"" : std::string(value);
}

void IniText::Parse(std::string_view bytes) {
    FBlocks.clear();
    FGroups.clear();
    FGroupIndex.clear();
    FCrlf = false;
    FBlocks.emplace_back();
    bool styleKnown = false;
    size_t pos = 0;
    while (pos < bytes.size()) {
        const size_t nl = bytes.find('\n', pos);
        Line line;
        if (nl == std::string_view::npos) {
            line.text = bytes.substr(pos);
            line.lf = false;
            pos = bytes.size();
        } else {
            line.text = bytes.substr(pos, nl - pos);
            pos = nl + 1;
            if (!styleKnown) {
                FCrlf = EndsInCr(line.text);
                styleKnown = true;
            }
        }
        AddLine(std::move(line));
    }
}

void IniText::AddLine(Line line) {
    std::string_view name;
    size_t valueStart = 0;
    const LineKind kind = Classify(line.text, name, valueStart);
    if (kind == LineKind::Header) {
        const size_t group = GroupOf(name);
        Block block;
        block.group = group;
        block.insertAt = 1;
        block.lines.push_back(std::move(line));
        FGroups[group].blocks.push_back(FBlocks.size());
        FBlocks.push_back(std::move(block));
        return;
    }
    Block& block = FBlocks.back();
    const size_t index = block.lines.size();
    if (kind == LineKind::Entry && block.group != SIZE_MAX) {
        FGroups[block.group].keys.try_emplace(LowerCase(name), KeyRef{FBlocks.size() - 1, index});
        block.insertAt = index + 1;
    }
    block.lines.push_back(std::move(line));
}

size_t IniText::GroupOf(std::string_view name) {
    auto [it, added] = FGroupIndex.try_emplace(LowerCase(name), FGroups.size());
    if (added) {
        FGroups.emplace_back();
        FGroups.back().name = name;
    }
    return it->second;
}

size_t IniText::FindGroup(std::string_view section) const {
    const auto it = FGroupIndex.find(LowerCase(section));
    return it == FGroupIndex.end() ? SIZE_MAX : it->second;
}

std::string IniText::Serialize() const {
    size_t size = 0;
    for (const Block& block : FBlocks)
        for (const Line& line : block.lines) size += line.text.size() + 2;
    std::string out;
    out.reserve(size);
    const Line* previous = nullptr;
    for (const Block& block : FBlocks) {
        for (const Line& line : block.lines) {
            if (line.removed) continue;
            // The file's last line may lack its line end; a line added after
            // it gives it one.
            if (previous && !previous->lf) out += FCrlf && !EndsInCr(previous->text) ? "\r\n" : "\n";
            out += line.text;
            if (line.lf) out += '\n';
            previous = &line;
        }
    }
    return out;
}

bool IniText::Find(std::string_view section, std::string_view key, std::string_view& value) const {
    const size_t g = FindGroup(section);
    if (g == SIZE_MAX) return false;
    const auto& keys = FGroups[g].keys;
    const auto it = keys.find(LowerCase(key));
    if (it == keys.end()) return false;
    const std::string_view body = Body(FBlocks[it->second.block].lines[it->second.line].text);
    value = ReadValue(body.substr(body.find('=') + 1));
    return true;
}

bool IniText::HasSection(std::string_view section) const { return FindGroup(section) != SIZE_MAX; }

void IniText::ForEachKey(std::string_view section, const std::function<void(std::string_view)>& fn) const {
    const size_t g = FindGroup(section);
    if (g == SIZE_MAX) return;
    const Group& group = FGroups[g];
    for (size_t b : group.blocks) {
        const auto& lines = FBlocks[b].lines;
        for (size_t i = 1; i < lines.size(); ++i) {
            if (lines[i].removed) continue;
            const std::string_view key = EntryKey(lines[i].text);
            if (key.empty()) continue;
            // Only a key's first line is read; later copies are skipped.
            const auto it = group.keys.find(LowerCase(key));
            if (it != group.keys.end() && it->second == KeyRef{b, i}) fn(key);
        }
    }
}

void IniText::ForEachSection(const std::function<void(std::string_view)>& fn) const {
    for (const Group& group : FGroups)
        if (!group.erased) fn(group.name);
}

IniText::Line IniText::NewLine(std::string text) const {
    if (FCrlf) text += '\r';
    return Line{std::move(text), true, false};
}

void IniText::SetValue(Line& line, std::string_view value) const {
    const bool cr = EndsInCr(line.text);
    line.text.resize(line.text.find('=') + 1);
    line.text += value;
    if (cr) line.text += '\r';
}

bool IniText::Apply(const IniOp& op) {
    const size_t g = FindGroup(op.section);
    switch (op.kind) {
    case IniOp::Kind::Write: {
        const std::string written = WrittenValue(op.value);
        std::string entry = op.key + "=" + written;
        if (g == SIZE_MAX) {
            const size_t group = GroupOf(op.section);
            Block block;
            block.group = group;
            block.lines.push_back(NewLine("[" + op.section + "]"));
            block.lines.push_back(NewLine(std::move(entry)));
            block.insertAt = 2;
            FGroups[group].blocks.push_back(FBlocks.size());
            FGroups[group].keys.emplace(LowerCase(op.key), KeyRef{FBlocks.size(), 1});
            FBlocks.push_back(std::move(block));
            return true;
        }
        Group& group = FGroups[g];
        std::string lowerKey = LowerCase(op.key);
        if (const auto it = group.keys.find(lowerKey); it != group.keys.end()) {
            SetValue(FBlocks[it->second.block].lines[it->second.line], written);
            return true;
        }
        // Lines after the block's last entry are no entries, so no key
        // points at a line that the insertion moves.
        const size_t b = group.blocks.front();
        Block& block = FBlocks[b];
        block.lines.insert(block.lines.begin() + static_cast<std::ptrdiff_t>(block.insertAt), NewLine(std::move(entry)));
        group.keys.emplace(std::move(lowerKey), KeyRef{b, block.insertAt});
        ++block.insertAt;
        return true;
    }
    case IniOp::Kind::DeleteKey: {
        if (g == SIZE_MAX) return false;
        Group& group = FGroups[g];
        const auto it = group.keys.find(LowerCase(op.key));
        if (it == group.keys.end()) return false;
        for (size_t b : group.blocks)
            for (Line& line : FBlocks[b].lines)
                if (!line.removed && SameText(EntryKey(line.text), op.key)) {
                    line.removed = true;
                    std::string().swap(line.text);
                }
        group.keys.erase(it);
        return true;
    }
    case IniOp::Kind::EraseSection: {
        if (g == SIZE_MAX) return false;
        Group& group = FGroups[g];
        // The whole block goes: header, entries, comments and other lines.
        for (size_t b : group.blocks) std::vector<Line>().swap(FBlocks[b].lines);
        group.erased = true;
        group.blocks.clear();
        group.keys.clear();
        FGroupIndex.erase(LowerCase(op.section));
        return true;
    }
    }
    return false;
}

}  // namespace lanx::detail
