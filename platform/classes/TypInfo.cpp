/*
 * Answers questions about classes at run time: descent, creation, published members and lookup by
 * name. Each TClass points to its parent, and searches walk that chain from the derived class
 * upward, so a redeclared member hides the inherited one. RegisterClass fills a registry of
 * pointers during static initialization, and GetClass and FindClass read it. ValueText turns a
 * property's current value into text, and the two detail functions move string lists in and out of
 * properties.
 */
#include "TypInfo.h"

#include <cstdio>
#include <map>

#include "Classes.h"

namespace lanx {

TClass::TClass(std::string name, const TClass* parent, Factory factory)
    : FName(std::move(name)), FParent(parent), FFactory(factory) {}

bool TClass::InheritsFrom(const TClass& other) const {
    for (const TClass* c = this; c; c = c->FParent)
        if (c == &other) return true;
    return false;
}

TComponent* TClass::Create(TComponent* owner) const {
    if (!FFactory) throw EClassNotFound(Format("Klasse %s kann nicht erzeugt werden", {FName}));
    return FFactory(owner);
}

// Collects the chain from derived to root, then walks it backwards. The pointers lead into the
// FProps vectors, so adding properties later may invalidate them.
std::vector<const TPropInfo*> TClass::Properties() const {
    std::vector<const TClass*> chain;
    for (const TClass* c = this; c; c = c->FParent) chain.push_back(c);
    std::vector<const TPropInfo*> result;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const TPropInfo& p : (*it)->FProps) result.push_back(&p);
    return result;
}

const TPropInfo* TClass::FindProperty(std::string_view name) const {
    for (const TClass* c = this; c; c = c->FParent)
        for (const TPropInfo& p : c->FProps)
            if (SameText(p.Name, name)) return &p;
    return nullptr;
}

const TMethodInfo* TClass::FindMethod(std::string_view name) const {
    for (const TClass* c = this; c; c = c->FParent)
        for (const TMethodInfo& m : c->FMethods)
            if (SameText(m.Name, name)) return &m;
    return nullptr;
}

const TFieldInfo* TClass::FindField(std::string_view name) const {
    for (const TClass* c = this; c; c = c->FParent)
        for (const TFieldInfo& f : c->FFields)
            if (SameText(f.Name, name)) return &f;
    return nullptr;
}

namespace {

std::map<std::string, const TClass*, std::less<>>& Registry() {
    // Created on first use, so registrations from static initializers in other source files find a
    // constructed map. The transparent std::less<> allows lookups by string_view.
    static std::map<std::string, const TClass*, std::less<>> registry;
    return registry;
}

}  // namespace

// A second class of the same name replaces the first. The constant result lets a static variable's
// initializer make the call.
bool RegisterClass(const TClass& cls) {
    Registry()[cls.Name()] = &cls;
    return true;
}

const TClass* GetClass(std::string_view name) {
    auto& r = Registry();
    // Case matters here, unlike in FindProperty, FindMethod and FindField.
    auto it = r.find(name);
    return it == r.end() ? nullptr : it->second;
}

const TClass& FindClass(std::string_view name) {
    if (const TClass* c = GetClass(name)) return *c;
    throw EClassNotFound(Format("Klasse %s nicht gefunden", {name}));
}

std::string TPropInfo::ValueText(const TObject& instance) const {
    // Must come before Read: TClassBuilder::Object sets no Read function, and calling an empty
    // std::function throws.
    if (Kind == TPropKind::Object) return "(object)";
    const TPropValue v = Read(instance);
    switch (Kind) {
        case TPropKind::Integer: return IntToStr(v.Int);
        case TPropKind::Boolean: return v.Int ? "True" : "False";
        case TPropKind::Float: {
            char buf[64];
            // Fifteen significant digits show 0.1 as 0.1; seventeen would give
            // 0.10000000000000001.
            std::snprintf(buf, sizeof buf, "%.15g", v.Float);
            return buf;
        }
        case TPropKind::String: {
            std::string out = "\"";
            for (char c : v.Str) {
                // Only puts the backslash in front; the character itself is added at the end of
                // the loop.
                if (c == '"' || c == '\\') out += '\\';
                if (c == '\n') { out += "\\n"; continue; }
                if (c == '\r') { out += "\\r"; continue; }
                if (c == '\t') { out += "\\t"; continue; }
                out += c;
            }
            return out + "\"";
        }
        case TPropKind::Enum:
            if (v.Int >= 0 && v.Int < static_cast<int64_t>(Names.size())) return Names[static_cast<size_t>(v.Int)];
            // An ordinal without a name is shown as its number.
            return IntToStr(v.Int);
        case TPropKind::Set: {
            std::string out = "[";
            bool first = true;
            // Bit i stands for Names[i]: mask 5 with names A, B, C gives [A, C]. The limit of 64
            // keeps the shift within the type's width.
            for (size_t i = 0; i < Names.size() && i < 64; ++i) {
                if (v.Int & (int64_t{1} << i)) {
                    if (!first) out += ", ";
                    out += Names[i];
                    first = false;
                }
            }
            return out + "]";
        }
        case TPropKind::Component:
            return v.Component ? v.Component->Name() : "nil";
        case TPropKind::Event:
            return v.Str.empty() ? "nil" : v.Str;
        case TPropKind::Strings: {
            std::string out = "(";
            for (size_t i = 0; i < v.List.size(); ++i) {
                if (i) out += ", ";
                out += "\"" + v.List[i] + "\"";
            }
            return out + ")";
        }
        case TPropKind::Object: break;
    }
    return {};
}

namespace detail {

void AssignStrings(TStrings& target, const std::vector<std::string>& items) {
    // The bracket merges clearing and adding into one change event; the catch block closes it on
    // failure too.
    target.BeginUpdate();
    try {
        target.Clear();
        for (const std::string& s : items) target.Add(s);
    } catch (...) {
        target.EndUpdate();
        throw;
    }
    target.EndUpdate();
}

std::vector<std::string> StringsToVector(const TStrings& source) {
    std::vector<std::string> v;
    v.reserve(static_cast<size_t>(source.Count()));
    for (int i = 0; i < source.Count(); ++i) v.push_back(source.Strings(i));
    return v;
}

}  // namespace detail

}  // namespace lanx
