// lanx-design: reads a form description the way the form designer does and
// shows (and changes) the published properties of its components.
//
//   lanx-design FILE [--set Component.Property=Value]... [--show Component]...
//
// The form is read in the designing state, so every TLANX on it keeps the
// design-time settings file "QDLANX.INI" as it would in the designer; each
// --set then assigns a property through its published setter, in the order
// given. Afterwards the published properties of the components named by
// --show are printed, one "Component.Property = value" line each (by default
// those of the components that --set named, or else of every TLANX on the
// form). See README.md beside this file.
#include <algorithm>
#include <any>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Clanx.h"
#include "DBCtrls.h"
#include "Forms.h"

namespace lanx {
namespace {

constexpr const char* kUsage =
    "Aufruf: lanx-design DATEI [--set Komponente.Eigenschaft=Wert]... [--show Komponente]...\n";

// A wrong command line: usage text, exit code 2.
struct TUsageError {
    std::string Message;
};

// ---------------------------------------------------------------------------
// The form class of the description.
//
// The tool knows no application's form classes. It reads the description as
// a plain TForm that carries the class name the description gives, so the
// reader accepts it; a handler that the description binds to an event is
// known by name only and the event stays unassigned. The handler names are
// found by a pass over the description's tokens: a property whose value is a
// name and whose class publishes it as an event.

class TScanner {
public:
    explicit TScanner(std::string_view text) : FText(text) {}

    // Calls found(event property, handler name) for each event binding.
    template <class Found>
    void EventBindings(Found found) {
        std::vector<std::string> classes;   // the classes of the open objects
        std::vector<std::string> last;      // the last two words before a symbol
        std::string pendingProperty;
        for (std::string token = Next(); !token.empty(); token = Next()) {
            if (token == "{") {
                classes.push_back(last.size() == 2 ? last[0] : std::string());
                last.clear();
            } else if (token == "}") {
                if (!classes.empty()) classes.pop_back();
                last.clear();
            } else if (token == ":") {
                pendingProperty = last.size() == 1 ? last[0] : std::string();
                last.clear();
                continue;
            } else if (IsWord(token)) {
                if (!pendingProperty.empty() && !classes.empty()) {
                    const TClass* cls = classes.size() == 1 ? &TForm::StaticClass() : GetClass(classes.back());
                    const TPropInfo* info = cls ? cls->FindProperty(pendingProperty) : nullptr;
                    if (info && info->Kind == TPropKind::Event && !SameText(token, "nil"))
                        found(*info, token);
                    pendingProperty.clear();
                    last.clear();
                    continue;
                }
                if (last.size() == 2) last.erase(last.begin());
                last.push_back(token);
            } else {
                last.clear();
            }
            pendingProperty.clear();
        }
    }

    // The first word: the class of the outermost object.
    std::string FirstWord() {
        const std::string token = Next();
        return IsWord(token) ? token : std::string();
    }

private:
    static bool IsWordChar(char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
    }
    static bool IsWord(const std::string& t) { return !t.empty() && (IsWordChar(t[0]) || t[0] == '-' || t[0] == '+'); }

    // The next token: a word, a string (as '"'), a one-character symbol;
    // empty at the end. Strings and comments are skipped over whole.
    std::string Next() {
        while (FPos < FText.size()) {
            const char c = FText[FPos];
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
                ++FPos;
            } else if (c == '#') {
                while (FPos < FText.size() && FText[FPos] != '\n') ++FPos;
            } else if (c == '"') {
                for (++FPos; FPos < FText.size() && FText[FPos] != '"' && FText[FPos] != '\n'; ++FPos)
                    if (FText[FPos] == '\\') ++FPos;
                ++FPos;
                return "\"";
            } else if (IsWordChar(c) || c == '-' || c == '+') {
                const size_t start = FPos++;
                while (FPos < FText.size() && IsWordChar(FText[FPos])) ++FPos;
                return std::string(FText.substr(start, FPos - start));
            } else {
                ++FPos;
                return std::string(1, c);
            }
        }
        return {};
    }

    std::string_view FText;
    size_t FPos = 0;
};

// A TForm that answers to the description's class name and knows its
// handler names.
class TStandInForm : public TForm {
public:
    TStandInForm(TComponent* owner, std::unique_ptr<TClass> cls, std::string_view description)
        : TForm(owner), FClass(std::move(cls)) {
        ReadForm(description);
    }
    const TClass& ClassType() const override { return *FClass; }

private:
    std::unique_ptr<TClass> FClass;
};

TForm* ReadDesignedForm(TComponent& designer, std::string_view description) {
    const std::string className = TScanner(description).FirstWord();
    if (const TClass* known = GetClass(className); known && known != &TForm::StaticClass())
        throw Exception(Format("%s ist keine Formularklasse", {className}));
    auto cls = std::make_unique<TClass>(className, &TForm::StaticClass(), nullptr);
    TScanner(description).EventBindings([&](const TPropInfo& event, const std::string& handler) {
        if (cls->FindMethod(handler)) return;   // bound to another event already
        TMethodInfo m;
        m.Name = handler;
        m.EventType = event.EventType;
        m.Bind = [](TObject&) { return std::any(); };   // the event stays unassigned
        cls->OwnMethods().push_back(std::move(m));
    });
    return new TStandInForm(&designer, std::move(cls), description);
}

// ---------------------------------------------------------------------------
// Properties

TComponent* FindOnForm(TForm& form, const std::string& name) {
    if (SameText(form.Name(), name)) return &form;
    return form.FindComponent(name);
}

TComponent& ComponentNamed(TForm& form, const std::string& name) {
    TComponent* c = FindOnForm(form, name);
    if (!c) throw Exception(Format("Komponente %s nicht gefunden", {name}));
    return *c;
}

// One --set: "Component.Property=Value" (the property may be a path
// through sub-objects, "Font.Height").
struct TAssignment {
    std::string Component;
    std::string Path;
    std::string Value;
};

TAssignment ParseAssignment(const std::string& arg) {
    const size_t eq = arg.find('=');
    const size_t dot = arg.find('.');
    if (eq == std::string::npos || dot == std::string::npos || dot == 0 || dot + 1 >= eq)
        throw TUsageError{"--set erwartet Komponente.Eigenschaft=Wert: " + arg};
    return {arg.substr(0, dot), arg.substr(dot + 1, eq - dot - 1), arg.substr(eq + 1)};
}

// Converts the value by the property's kind and assigns it through the
// property's setter.
void SetProperty(TForm& form, const TAssignment& assignment) {
    const std::string& path = assignment.Path;
    const std::string& text = assignment.Value;
    TObject* instance = &ComponentNamed(form, assignment.Component);

    const TPropInfo* info = nullptr;
    for (size_t start = 0;;) {
        const size_t next = path.find('.', start);
        const std::string part = path.substr(start, next == std::string::npos ? std::string::npos : next - start);
        info = instance->ClassType().FindProperty(part);
        if (!info) throw Exception(Format("Eigenschaft %s existiert nicht", {part}));
        if (next == std::string::npos) break;
        instance = info->Kind == TPropKind::Object ? info->Object(*instance) : nullptr;
        if (!instance) throw Exception(Format("Eigenschaft %s hat keine Untereigenschaften", {part}));
        start = next + 1;
    }

    TPropValue v;
    const auto bad = [&](const char* expected) {
        throw Exception(Format("Ungültiger Wert %s für %s (%s erwartet)", {text, info->Name, expected}));
    };
    switch (info->Kind) {
        case TPropKind::String:
            v.Str = text;
            break;
        case TPropKind::Boolean:
            if (SameText(text, "true")) v.Int = 1;
            else if (!SameText(text, "false")) bad("true oder false");
            break;
        case TPropKind::Integer: {
            int32_t i = 0;
            if (!TryStrToInt(text, i) || i < info->MinValue || i > info->MaxValue) bad("Ganzzahl");
            v.Int = i;
            break;
        }
        case TPropKind::Enum: {
            v.Int = -1;
            for (size_t i = 0; i < info->Names.size(); ++i)
                if (SameText(info->Names[i], text)) v.Int = static_cast<int64_t>(i);
            if (v.Int < 0) bad("einer der Werte des Typs");
            break;
        }
        case TPropKind::Component:
            if (!SameText(text, "nil")) {
                v.Component = FindOnForm(form, text);
                if (!v.Component) throw Exception(Format("Komponente %s nicht gefunden", {text}));
                if (info->RefClass && !v.Component->InheritsFrom(info->RefClass())) bad(info->RefClass().Name().c_str());
            }
            break;
        default:
            throw Exception(Format("Die Eigenschaft %s kann hier nicht gesetzt werden", {info->Name}));
    }
    info->Write(*instance, v);
}

void PrintProperties(const TComponent& c) {
    for (const TPropInfo* p : c.ClassType().Properties())
        if (p->Kind != TPropKind::Object) std::cout << c.Name() << '.' << p->Name << " = " << p->ValueText(c) << '\n';
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string text;
    if (in) text.assign(std::istreambuf_iterator<char>(in), {});
    if (!in.is_open() || in.bad()) throw Exception(Format("Die Datei %s kann nicht gelesen werden", {path}));
    return text;
}

int Run(int argc, char** argv) {
    std::string file;
    std::vector<TAssignment> sets;
    std::vector<std::string> shows;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--set" && i + 1 < argc) sets.push_back(ParseAssignment(argv[++i]));
        else if (arg == "--show" && i + 1 < argc) shows.push_back(argv[++i]);
        else if (arg.rfind("--", 0) == 0 || !file.empty()) throw TUsageError{"Unbekanntes Argument: " + arg};
        else file = arg;
    }
    if (file.empty()) throw TUsageError{"Keine Datei angegeben"};

    const std::string description = ReadFile(file);
    FormsClasses();
    DBCtrlsClasses();
    TComponent designer(nullptr);
    designer.SetComponentStateFlag(csDesigning, true);
    TForm& form = *ReadDesignedForm(designer, description);

    for (const TAssignment& s : sets) SetProperty(form, s);

    // What is listed: the --show components, else those that --set named,
    // else every TLANX, each once, in the order named.
    std::vector<const TComponent*> listed;
    auto list = [&](const std::string& name) {
        const TComponent* c = &ComponentNamed(form, name);
        if (std::find(listed.begin(), listed.end(), c) == listed.end()) listed.push_back(c);
    };
    for (const std::string& name : shows) list(name);
    if (shows.empty())
        for (const TAssignment& s : sets) list(s.Component);
    if (listed.empty())
        for (int i = 0; i < form.ComponentCount(); ++i)
            if (form.Components(i)->InheritsFrom(TLANX::StaticClass())) listed.push_back(form.Components(i));
    for (const TComponent* c : listed) PrintProperties(*c);
    return 0;
}

}  // namespace
}  // namespace lanx

int main(int argc, char** argv) {
    try {
        return lanx::Run(argc, argv);
    } catch (const lanx::TUsageError& e) {
        std::cerr << "lanx-design: " << e.Message << '\n' << lanx::kUsage;
        return 2;
    } catch (const lanx::Exception& e) {
        std::cerr << "lanx-design: " << e.Message() << '\n';
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "lanx-design: " << e.what() << '\n';
        return 1;
    }
}
