// Reading a form description (the format is described in README.md): the
// text is parsed into a tree first, so that a description that is not well
// formed creates nothing; then the tree is applied to the form.
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "Forms.h"
#include "Graphics.h"

namespace lanx {

namespace {

// ---------------------------------------------------------------------------
// Syntax tree

struct TValueNode {
    // Kind decides which of the other members hold data; code must test it before reading them.
    enum TKind { String, Word, SetValue, List, Bitmap } Kind = Word;
    std::string Text;                 // String: the decoded text; Word: as written
    std::vector<std::string> Items;   // SetValue: members; List: texts; Bitmap: rows
    int32_t Width = 0, Height = 0;    // Bitmap
};

struct TObjectNode;

struct TPropertyNode {
    std::string Path;   // "Caption", "Font.Height"
    int Line = 0;
    TValueNode Value;
};

struct TObjectNode {
    std::string ClassName;
    std::string Name;
    int Line = 0;
    // Properties and child objects share one list, so they are applied in the order in which they
    // were written. Children are held by pointer because the type is still incomplete here.
    std::vector<std::variant<TPropertyNode, std::unique_ptr<TObjectNode>>> Items;
};

// An error at a line of the description, before the form is known.
struct TSyntaxError {
    int Line;
    // Component and Property stay empty when the error occurs before their names are known, as for
    // errors from the lexer.
    std::string Component;
    std::string Property;
    std::string Detail;
};

// ---------------------------------------------------------------------------
// Tokens

struct TToken {
    enum TKind { End, Word, String, Symbol } Kind = End;
    std::string Text;   // Word, String (decoded); Symbol: the character
    int Line = 1;
};

// The dot counts as a word character, so "Font.Height" and "1.5" each arrive as one token. Where a
// dot is not allowed, IsIdentifier refuses it afterwards.
bool IsWordChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A single name without dots that does not start with a digit; the empty string is refused before
// s[0] is read.
bool IsIdentifier(std::string_view s) {
    if (s.empty() || IsDigit(s[0])) return false;
    for (char c : s)
        if (!IsWordChar(c) || c == '.') return false;
    return true;
}

// Length of the well-formed UTF-8 sequence at s[i], 0 if there is none.
size_t Utf8SequenceLength(std::string_view s, size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t n;
    char32_t cp;
    if (c < 0x80) return 1;
    // The lead byte gives the length and the top bits of the code point; each following byte adds
    // six bits. A continuation byte in lead position matches none of the patterns and gives 0.
    if ((c & 0xE0) == 0xC0) { n = 2; cp = c & 0x1F; }
    else if ((c & 0xF0) == 0xE0) { n = 3; cp = c & 0x0F; }
    else if ((c & 0xF8) == 0xF0) { n = 4; cp = c & 0x07; }
    else return 0;
    // A sequence cut off by the end of the text must be refused before its bytes are read.
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        const auto cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (cc & 0x3F);
    }
    // The smallest code point that needs n bytes. It refuses overlong forms: C1 81 decodes to
    // 0x41, which is below 0x80 and should have been one byte. Surrogates and values above
    // 0x10FFFF are refused as well.
    const char32_t minimum = n == 2 ? 0x80 : n == 3 ? 0x800 : 0x10000;
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

// "32x16": width and height in decimal digits.
bool ParseSize(std::string_view text, int32_t& width, int32_t& height) {
    const size_t x = text.find('x');
    // Both sides need one to four digits, so each number is at most 9999 and the conversions below
    // cannot overflow. For "32x16", x is 2 and two characters follow it. Zero passes this test.
    if (x == std::string_view::npos || x == 0 || x + 1 == text.size() || x > 4 || text.size() - x - 1 > 4) return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (i != x && !IsDigit(text[i])) return false;
    width = StrToInt(text.substr(0, x));
    height = StrToInt(text.substr(x + 1));
    return true;
}

// Splits the description into tokens on demand, with one token of lookahead. It keeps only a view,
// so the text must outlive the lexer; tokens own copies of their text.
class TLexer {
public:
    explicit TLexer(std::string_view text) : FText(text) {}

    // Reads a token only if none is waiting, so repeated calls return the same one. The reference
    // is to FNext, whose content is moved away by the next Take.
    const TToken& Peek() {
        if (!FPeeked) {
            FNext = Read();
            FPeeked = true;
        }
        return FNext;
    }
    TToken Take() {
        // Makes sure that FNext is filled, whether or not the caller has peeked; clearing the flag
        // then makes the next call read on.
        Peek();
        FPeeked = false;
        return std::move(FNext);
    }

private:
    [[noreturn]] void Fail(const std::string& detail) const { throw TSyntaxError{FLine, "", "", detail}; }

    TToken Read() {
        SkipBlanks();
        TToken t;
        // Set after the blanks are skipped, so the token carries the line it starts on and not the
        // line where the previous one ended.
        t.Line = FLine;
        // The default kind is End. FPos does not move, so further reads at the end of the text
        // return End again.
        if (FPos >= FText.size()) return t;
        const char c = FText[FPos];
        if (c == '"') {
            t.Kind = TToken::String;
            t.Text = ReadString();
            return t;
        }
        // A sign belongs to a number only if a digit follows directly. Otherwise '+' becomes the
        // symbol that joins strings, and a lone '-' ends as an unexpected character.
        const bool signedNumber =
            (c == '-' || c == '+') && FPos + 1 < FText.size() && IsDigit(FText[FPos + 1]);
        if (IsWordChar(c) || signedNumber) {
            t.Kind = TToken::Word;
            // The first character is stepped over without a test, since it may be a sign, which
            // the loop for word characters would not accept.
            size_t start = FPos++;
            while (FPos < FText.size() && IsWordChar(FText[FPos])) ++FPos;
            t.Text = std::string(FText.substr(start, FPos - start));
            return t;
        }
        if (std::string_view("{}[]():,+").find(c) != std::string_view::npos) {
            t.Kind = TToken::Symbol;
            t.Text = std::string(1, c);
            ++FPos;
            return t;
        }
        // Control characters and bytes outside ASCII are reported by number, because one byte of a
        // longer UTF-8 sequence is not valid text in a message.
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F)
            Fail(Format("Unerwartetes Zeichen (Code %d)", {IntToStr(static_cast<unsigned char>(c))}));
        Fail(Format("Unerwartetes Zeichen '%s'", {std::string(1, c)}));
    }

    // Skips blanks and comments from '#' to the end of the line. The newline itself is left for
    // the next round, which counts it; this is the only place where FLine advances.
    void SkipBlanks() {
        while (FPos < FText.size()) {
            const char c = FText[FPos];
            if (c == '\n') {
                ++FLine;
                ++FPos;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                ++FPos;
            } else if (c == '#') {
                while (FPos < FText.size() && FText[FPos] != '\n') ++FPos;
            } else {
                break;
            }
        }
    }

    std::string ReadString() {
        std::string out;
        ++FPos;   // the opening quote
        while (true) {
            // A string may not run over a line end, so FLine needs no counting here and still
            // names the right line in errors. Longer texts are joined with '+' and break lines
            // with \n.
            if (FPos >= FText.size() || FText[FPos] == '\n') Fail("Zeichenkette ohne schließendes \"");
            const char c = FText[FPos];
            if (c == '"') {
                ++FPos;
                return out;
            }
            if (c == '\\') {
                if (FPos + 1 >= FText.size()) Fail("Zeichenkette ohne schließendes \"");
                const char e = FText[FPos + 1];
                // Passes the backslash and the letter, so for 'u' ReadCodePoint starts at the
                // opening brace.
                FPos += 2;
                switch (e) {
                    case 'n': out += '\n'; break;
                    case 'r': out += '\r'; break;
                    case 't': out += '\t'; break;
                    case '\\': out += '\\'; break;
                    case '"': out += '"'; break;
                    case 'u': out += ReadCodePoint(); break;
                    default: Fail(Format("Unbekannte Escape-Folge \\%s", {std::string(1, e)}));
                }
                continue;
            }
            // A tab may stand unescaped; other control characters need an escape. The cast keeps
            // bytes of 0x80 and above from counting as negative and so as control characters.
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t') Fail("Steuerzeichen in einer Zeichenkette");
            // Copies whole sequences only, so the result is well-formed UTF-8. n is at least 1
            // after the check, which keeps the loop moving.
            const size_t n = Utf8SequenceLength(FText, FPos);
            if (n == 0) Fail("Ungültiges UTF-8 in einer Zeichenkette");
            out.append(FText.substr(FPos, n));
            FPos += n;
        }
    }

    // \u{hex}: one code point.
    std::string ReadCodePoint() {
        if (FPos >= FText.size() || FText[FPos] != '{') Fail("\\u{...} erwartet");
        const size_t close = FText.find('}', FPos);
        // FPos is at '{', so a distance of 7 to '}' allows six hex digits, enough for 10FFFF, and
        // cp cannot overflow. A brace found further away, even on a later line, is refused here
        // too.
        if (close == std::string_view::npos || close == FPos + 1 || close - FPos > 7) Fail("\\u{...} erwartet");
        uint32_t cp = 0;
        for (size_t i = FPos + 1; i < close; ++i) {
            const char h = FText[i];
            int v;
            if (h >= '0' && h <= '9') v = h - '0';
            else if (h >= 'a' && h <= 'f') v = h - 'a' + 10;
            else if (h >= 'A' && h <= 'F') v = h - 'A' + 10;
            else Fail("\\u{...} erwartet");
            cp = cp * 16 + static_cast<uint32_t>(v);
        }
        FPos = close + 1;
        // Zero and the surrogates are refused too, although they can be written in six digits.
        if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            Fail("Ungültiges Zeichen in \\u{...}");
        return CharToUtf8(static_cast<char32_t>(cp));
    }

    std::string_view FText;
    size_t FPos = 0;
    int FLine = 1;
    TToken FNext;
    bool FPeeked = false;
};

// ---------------------------------------------------------------------------
// Parser

// How deep objects nest, the form counting as the first level. Real forms
// hold a few levels; the limit keeps a description that nests without end
// from running the reader out of stack.
constexpr int kMaxNesting = 256;

// Recursive descent over the tokens with one token of lookahead. It checks only the form of the
// text; whether classes, properties and values exist is settled when TFormReader applies the tree.
class TParser {
public:
    explicit TParser(std::string_view text) : FLex(text) {}

    std::unique_ptr<TObjectNode> ParseDescription() {
        const TToken& first = FLex.Peek();
        if (first.Kind == TToken::End) throw TSyntaxError{first.Line, "", "", "Die Beschreibung ist leer"};
        TToken cls = FLex.Take();
        // The form itself is level 1 of the nesting.
        auto root = ParseObject(std::move(cls), 1);
        const TToken& rest = FLex.Peek();
        if (rest.Kind != TToken::End) {
            // A surplus '}' gets its own message, since it usually means a brace was closed too
            // early further up.
            if (rest.Kind == TToken::Symbol && rest.Text == "}")
                throw TSyntaxError{rest.Line, "", "", "'}' ohne zugehöriges Objekt"};
            throw TSyntaxError{rest.Line, "", "", "Text nach dem Ende des Formulars"};
        }
        return root;
    }

private:
    [[noreturn]] static void Fail(int line, const std::string& component, const std::string& property,
                                  const std::string& detail) {
        throw TSyntaxError{line, component, property, detail};
    }

    // Text[0] may be read because the lexer gives symbol tokens exactly one character.
    bool IsSymbol(const TToken& t, char c) const { return t.Kind == TToken::Symbol && t.Text[0] == c; }

    // After the class name: name '{' items '}'; depth is the object's level.
    std::unique_ptr<TObjectNode> ParseObject(TToken cls, int depth) {
        auto node = std::make_unique<TObjectNode>();
        node->Line = cls.Line;
        if (cls.Kind != TToken::Word || !IsIdentifier(cls.Text)) Fail(cls.Line, "", "", "Klassenname erwartet");
        node->ClassName = cls.Text;
        TToken name = FLex.Take();
        if (name.Kind != TToken::Word || !IsIdentifier(name.Text))
            Fail(name.Line, "", "", Format("Komponentenname nach %s erwartet", {cls.Text}));
        node->Name = name.Text;
        // Tested after the name is read, so that the message can name the object, and before any
        // child is parsed, so that the recursion stops. Level 256 is accepted, level 257 fails.
        if (depth > kMaxNesting)
            Fail(cls.Line, node->Name, "",
                 Format("Objekte zu tief verschachtelt (höchstens %d Ebenen)", {IntToStr(kMaxNesting)}));
        TToken open = FLex.Take();
        if (!IsSymbol(open, '{')) Fail(open.Line, node->Name, "", "'{' erwartet");
        while (true) {
            TToken t = FLex.Take();
            if (t.Kind == TToken::End)
                Fail(t.Line, node->Name, "",
                     Format("'}' fehlt: das Objekt aus Zeile %d ist nicht geschlossen", {IntToStr(node->Line)}));
            if (IsSymbol(t, '}')) return node;
            if (t.Kind != TToken::Word) Fail(t.Line, node->Name, "", "Eigenschaft oder Objekt erwartet");
            // A word followed by ':' is a property; otherwise it is the class name of a child. In
            // "Caption: "x"" the colon is next, while in "TButton Ok {" it is a word, so TButton
            // is passed on to ParseObject.
            if (IsSymbol(FLex.Peek(), ':')) {
                FLex.Take();
                TPropertyNode prop;
                prop.Path = t.Text;
                prop.Line = t.Line;
                // The lexer accepts dots anywhere in a word. Refusing them at either end and in
                // pairs guarantees that AssignProperty finds no empty part when it splits the
                // path.
                if (prop.Path.empty() || prop.Path.front() == '.' || prop.Path.back() == '.' ||
                    prop.Path.find("..") != std::string::npos || IsDigit(prop.Path[0]))
                    Fail(t.Line, node->Name, prop.Path, "Ungültiger Eigenschaftsname");
                prop.Value = ParseValue(node->Name, prop.Path);
                node->Items.emplace_back(std::move(prop));
            } else {
                node->Items.emplace_back(ParseObject(std::move(t), depth + 1));
            }
        }
    }

    // The first token selects the kind of value. Component and property are passed in only to
    // place the errors; the value is not compared with the property's type here.
    TValueNode ParseValue(const std::string& component, const std::string& property) {
        TToken t = FLex.Take();
        TValueNode v;
        auto fail = [&](int line, const std::string& detail) { Fail(line, component, property, detail); };
        if (t.Kind == TToken::String) {
            v.Kind = TValueNode::String;
            v.Text = t.Text;
            // Parts joined by '+' become one text with nothing between them: "ab" + "cd" gives
            // "abcd". The parts may stand on different lines.
            while (IsSymbol(FLex.Peek(), '+')) {
                FLex.Take();
                TToken next = FLex.Take();
                if (next.Kind != TToken::String) fail(next.Line, "Zeichenkette nach '+' erwartet");
                v.Text += next.Text;
            }
            return v;
        }
        if (IsSymbol(t, '[')) {
            v.Kind = TValueNode::SetValue;
            // The empty set needs its own test, as the loop below starts by demanding an element.
            // For the same reason "[a, ]" is refused.
            if (IsSymbol(FLex.Peek(), ']')) {
                FLex.Take();
                return v;
            }
            while (true) {
                TToken m = FLex.Take();
                if (m.Kind != TToken::Word || !IsIdentifier(m.Text)) fail(m.Line, "Element der Menge erwartet");
                v.Items.push_back(m.Text);
                TToken sep = FLex.Take();
                if (IsSymbol(sep, ']')) return v;
                if (!IsSymbol(sep, ',')) fail(sep.Line, "',' oder ']' erwartet");
            }
        }
        if (IsSymbol(t, '(')) {
            v.Kind = TValueNode::List;
            while (true) {
                TToken s = FLex.Take();
                if (IsSymbol(s, ')')) return v;
                if (s.Kind != TToken::String) fail(s.Line, "Zeichenkette oder ')' erwartet");
                v.Items.push_back(s.Text);
                // The comma between texts is optional, and one after the last text is accepted,
                // unlike in a set.
                if (IsSymbol(FLex.Peek(), ',')) FLex.Take();
            }
        }
        // Only this exact lower-case spelling starts a bitmap; it must be tested before the
        // general case for words below.
        if (t.Kind == TToken::Word && t.Text == "bitmap") {
            v.Kind = TValueNode::Bitmap;
            TToken size = FLex.Take();
            if (size.Kind != TToken::Word || !ParseSize(size.Text, v.Width, v.Height))
                fail(size.Line, "Bitmapgröße BREITExHÖHE erwartet");
            TToken open = FLex.Take();
            if (!IsSymbol(open, '{')) fail(open.Line, "'{' erwartet");
            while (true) {
                TToken row = FLex.Take();
                if (IsSymbol(row, '}')) return v;
                if (row.Kind != TToken::Word) fail(row.Line, "Bitmapzeile oder '}' erwartet");
                // Rows are collected as written. Their number and length are not compared with the
                // size here; both go to LoadFromRows later.
                v.Items.push_back(row.Text);
            }
        }
        if (t.Kind == TToken::Word) {
            v.Kind = TValueNode::Word;
            v.Text = t.Text;
            return v;
        }
        Fail(t.Line, component, property,
             t.Kind == TToken::End ? "Wert erwartet, Ende der Beschreibung gefunden" : "Wert erwartet");
    }

    TLexer FLex;
};

// ---------------------------------------------------------------------------
// Applying the tree to the form

struct TIdent {
    const char* Name;
    int32_t Value;
};

constexpr TIdent ModalResultIdents[] = {
    {"mrNone", mrNone}, {"mrOk", mrOk},         {"mrCancel", mrCancel}, {"mrAbort", mrAbort}, {"mrRetry", mrRetry},
    {"mrIgnore", mrIgnore}, {"mrYes", mrYes}, {"mrNo", mrNo},           {"mrAll", mrAll},
};

// An integer written as a name: a colour or a modal result.
bool IdentToInt(std::string_view ident, int64_t& value) {
    TColor color;
    // Colours are tried first, so a name known in both groups would be read as a colour.
    if (IdentToColor(ident, color)) {
        value = color;
        return true;
    }
    for (const TIdent& i : ModalResultIdents)
        if (SameText(i.Name, ident)) {
            value = i.Value;
            return true;
        }
    return false;
}

// The position in names is the ordinal, so the list must be in the order of the type's values.
// Returns -1 for an unknown name.
int OrdinalOf(const std::vector<std::string>& names, std::string_view ident) {
    for (size_t i = 0; i < names.size(); ++i)
        if (SameText(names[i], ident)) return static_cast<int>(i);
    return -1;
}

// Applies a parsed tree to a form in stages: create components and set properties, resolve
// references between components, fill the form's fields, then report Loaded. If a stage throws,
// Read takes the created components back. The form and the tree are held by reference and must
// outlive the reader.
class TFormReader {
public:
    TFormReader(TForm& form, const TObjectNode& root) : FForm(form), FRoot(root), FFormClass(form.ClassName()) {}

    void Read();

private:
    // A reference to a component, kept until the whole tree is read, because the target may be
    // described later. Line, Component and Path are stored for the error message, since the tree
    // is no longer walked by then.
    struct TFixup {
        TObject* Instance;
        const TPropInfo* Prop;
        std::string Target;
        int Line;
        std::string Component;
        std::string Path;
    };

    [[noreturn]] void Fail(int line, const std::string& component, const std::string& property,
                           const std::string& detail) const {
        throw EReadError(FFormClass, line, component, property, detail);
    }

    void ReadObject(const TObjectNode& node, TComponent& component);
    void CreateChild(const TObjectNode& node, TComponent& container);
    void AssignProperty(TComponent& component, const std::string& componentName, const TPropertyNode& prop);
    void ResolveFixups();
    void AssignFields();
    void Rollback();

    TForm& FForm;
    const TObjectNode& FRoot;
    std::string FFormClass;
    // Order of creation, a container before its children. These pointers do not own: the
    // components belong to the form.
    std::vector<TComponent*> FCreated;
    // Children before their container, since an entry is added only after the object's content is
    // read.
    std::vector<TComponent*> FLoadOrder;
    std::vector<TFixup> FFixups;
    std::vector<const TFieldInfo*> FAssignedFields;
};

void TFormReader::Read() {
    // The comparison is exact, so the class name in the description must match in case too.
    // Nothing on the form has been changed at this point.
    if (FRoot.ClassName != FFormClass)
        Fail(FRoot.Line, FRoot.Name, "",
             Format("Die Beschreibung gilt der Klasse %s, das Formular ist ein %s", {FRoot.ClassName, FFormClass}));
    FormsClasses();   // every class of the library is registered
    // Kept so that a failed reading can give the form its former name back.
    const std::string oldName = FForm.Name();
    FForm.SetComponentStateFlag(csLoading, true);
    FForm.SetComponentStateFlag(csReading, true);
    try {
        try {
            // The form is named before its content is read, as ResolveFixups also compares
            // reference targets with the form's name.
            FForm.SetName(FRoot.Name);
        } catch (const Exception& e) {
            Fail(FRoot.Line, FRoot.Name, "Name", e.Message());
        }
        ReadObject(FRoot, FForm);
        // References need every component to exist, so this can only follow ReadObject.
        ResolveFixups();
        AssignFields();
        // Reading ends for the form and its components before tab lists and Loaded are handled,
        // while csLoading is not cleared on this path before Loaded is called.
        FForm.SetComponentStateFlag(csReading, false);
        for (TComponent* c : FCreated) c->SetComponentStateFlag(csReading, false);
        FForm.FixupTabList();
        for (TComponent* c : FCreated)
            if (auto* w = dynamic_cast<TWinControl*>(c)) w->FixupTabList();
        FForm.Loaded();
        // The form has been told first; here children come before their containers.
        for (TComponent* c : FLoadOrder) c->Loaded();
    } catch (...) {
        // Runs while the form still has its reading flags set, and they are cleared after it.
        Rollback();
        FForm.SetComponentStateFlag(csLoading, false);
        FForm.SetComponentStateFlag(csReading, false);
        // An error while restoring the name is swallowed, so that the original exception is the
        // one the caller sees.
        try {
            FForm.SetName(oldName);
        } catch (...) {
        }
        throw;
    }
}

void TFormReader::ReadObject(const TObjectNode& node, TComponent& component) {
    for (const auto& item : node.Items) {
        if (const auto* prop = std::get_if<TPropertyNode>(&item)) AssignProperty(component, node.Name, *prop);
        else CreateChild(*std::get<std::unique_ptr<TObjectNode>>(item), component);
    }
}

void TFormReader::CreateChild(const TObjectNode& node, TComponent& container) {
    // The class is looked up by name and must be a component that can be created. Forms are
    // refused, since a form is only the root of a description.
    const TClass* cls = GetClass(node.ClassName);
    if (!cls) Fail(node.Line, node.Name, "", Format("Klasse %s nicht gefunden", {node.ClassName}));
    if (!cls->InheritsFrom(TComponent::StaticClass()) || !cls->CanCreate() || cls->InheritsFrom(TForm::StaticClass()))
        Fail(node.Line, node.Name, "", Format("Klasse %s kann hier nicht erzeugt werden", {node.ClassName}));

    TComponent* c = nullptr;
    try {
        // The form owns every component, however deep it is nested. The place in the description
        // only decides the parent or the menu.
        c = cls->Create(&FForm);
    } catch (const Exception& e) {
        Fail(node.Line, node.Name, "", e.Message());
    }
    // Recorded at once, before anything else can fail, so that Rollback finds the component.
    FCreated.push_back(c);
    c->SetComponentStateFlag(csLoading, true);
    c->SetComponentStateFlag(csReading, true);
    try {
        c->SetName(node.Name);
    } catch (const Exception& e) {
        Fail(node.Line, node.Name, "Name", e.Message());
    }

    // The place in the description gives the parent.
    auto* control = dynamic_cast<TControl*>(c);
    // A component that is neither a control nor a menu item gets no parent; it may stand in any
    // container except a menu or menu item.
    auto* item = dynamic_cast<TMenuItem*>(c);
    try {
        if (control) {
            auto* parent = dynamic_cast<TWinControl*>(&container);
            if (!parent)
                Fail(node.Line, node.Name, "",
                     Format("%s kann keine Steuerelemente enthalten", {container.ClassName()}));
            control->SetParent(parent);
        } else if (item) {
            if (auto* menu = dynamic_cast<TMenu*>(&container)) menu->Items()->Add(item);
            else if (auto* parentItem = dynamic_cast<TMenuItem*>(&container)) parentItem->Add(item);
            else Fail(node.Line, node.Name, "", "Ein Menüeintrag muss in einem Menü stehen");
        } else if (dynamic_cast<TMenu*>(&container) || dynamic_cast<TMenuItem*>(&container)) {
            Fail(node.Line, node.Name, "", "Ein Menü kann nur Menüeinträge enthalten");
        }
    } catch (const EReadError&) {
        throw;
    } catch (const Exception& e) {
        Fail(node.Line, node.Name, "", e.Message());
    }

    // Name and parent are set by now, so the object's properties and children are applied to a
    // component already in its place.
    ReadObject(node, *c);
    FLoadOrder.push_back(c);
}

void TFormReader::AssignProperty(TComponent& component, const std::string& componentName, const TPropertyNode& prop) {
    auto fail = [&](const std::string& detail) { Fail(prop.Line, componentName, prop.Path, detail); };

    // Walk the dotted path to the object that holds the last property.
    TObject* instance = &component;
    const TPropInfo* info = nullptr;
    size_t start = 0;
    while (true) {
        const size_t dot = prop.Path.find('.', start);
        const std::string part = prop.Path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        info = instance->ClassType().FindProperty(part);
        if (!info) fail(Format("Eigenschaft %s existiert nicht", {part}));
        if (dot == std::string::npos) break;
        if (info->Kind != TPropKind::Object) fail(Format("Eigenschaft %s hat keine Untereigenschaften", {part}));
        instance = info->Object(*instance);
        if (!instance) fail(Format("Eigenschaft %s hat keinen Wert", {part}));
        start = dot + 1;
    }

    const TValueNode& value = prop.Value;
    const auto badValue = [&](const std::string& expected) {
        std::string shown = value.Kind == TValueNode::String ? "\"" + value.Text + "\"" : value.Text;
        fail(Format("Ungültiger Eigenschaftswert %s (%s erwartet)", {shown, expected}));
    };
    const bool isWord = value.Kind == TValueNode::Word;
    TPropValue v;
    switch (info->Kind) {
        case TPropKind::Integer: {
            int32_t i32;
            int64_t number;
            if (isWord && TryProfileStrToInt(value.Text, i32)) number = i32;
            else if (!(isWord && IdentToInt(value.Text, number))) badValue("Ganzzahl");
            if (number < info->MinValue || number > info->MaxValue)
                fail(Format("Wert %s außerhalb des Bereichs %d..%d",
                            {value.Text, IntToStr(info->MinValue), IntToStr(info->MaxValue)}));
            v.Int = number;
            break;
        }
        case TPropKind::Boolean:
            if (isWord && SameText(value.Text, "true")) v.Int = 1;
            else if (isWord && SameText(value.Text, "false")) v.Int = 0;
            else badValue("true oder false");
            break;
        case TPropKind::Float: {
            char* end = nullptr;
            if (isWord && !value.Text.empty()) v.Float = std::strtod(value.Text.c_str(), &end);
            if (!isWord || value.Text.empty() || *end != '\0') badValue("Zahl");
            break;
        }
        case TPropKind::String:
            if (value.Kind != TValueNode::String) badValue("Zeichenkette");
            v.Str = value.Text;
            break;
        case TPropKind::Enum: {
            const int ordinal = isWord ? OrdinalOf(info->Names, value.Text) : -1;
            if (ordinal < 0) badValue("einer der Werte des Typs");
            v.Int = ordinal;
            break;
        }
        case TPropKind::Set: {
            if (value.Kind != TValueNode::SetValue) badValue("Menge [a, b]");
            for (const std::string& m : value.Items) {
                const int ordinal = OrdinalOf(info->Names, m);
                if (ordinal < 0) fail(Format("Unbekanntes Element %s der Menge", {m}));
                v.Int |= int64_t{1} << ordinal;
            }
            break;
        }
        case TPropKind::Strings:
            if (value.Kind != TValueNode::List) badValue("Liste (\"a\", \"b\")");
            v.List = value.Items;
            break;
        case TPropKind::Component:
            if (!isWord || !(IsIdentifier(value.Text))) badValue("Komponentenname");
            // Resolved when every component exists.
            FFixups.push_back({instance, info, value.Text, prop.Line, componentName, prop.Path});
            return;
        case TPropKind::Event: {
            if (!isWord || !IsIdentifier(value.Text)) badValue("Methodenname");
            if (!SameText(value.Text, "nil")) {
                const TMethodInfo* method = FForm.ClassType().FindMethod(value.Text);
                if (!method) fail(Format("Methode %s nicht gefunden in %s", {value.Text, FFormClass}));
                if (method->EventType != info->EventType)
                    fail(Format("Methode %s passt nicht zum Ereignis %s", {value.Text, info->Name}));
                v.Event = method->Bind(FForm);
                v.Str = method->Name;
            }
            break;
        }
        case TPropKind::Object: {
            auto* bitmap = dynamic_cast<TBitmap*>(info->Object(*instance));
            if (!bitmap || value.Kind != TValueNode::Bitmap) badValue(bitmap ? "bitmap BREITExHÖHE { ... }" : "Untereigenschaft");
            try {
                bitmap->LoadFromRows(value.Width, value.Height, value.Items);
            } catch (const Exception& e) {
                fail(e.Message());
            }
            return;
        }
    }
    try {
        info->Write(*instance, v);
    } catch (const EReadError&) {
        throw;
    } catch (const Exception& e) {
        fail(e.Message());
    }
}

void TFormReader::ResolveFixups() {
    for (const TFixup& f : FFixups) {
        TPropValue v;
        // For "nil" the component in v is left unset, and the property is still written.
        if (!SameText(f.Target, "nil")) {
            // The form is not among its own components, so its name is compared separately. This
            // lets a property refer to the form itself.
            TComponent* target = SameText(FForm.Name(), f.Target) ? &FForm : FForm.FindComponent(f.Target);
            if (!target) Fail(f.Line, f.Component, f.Path, Format("Komponente %s nicht gefunden", {f.Target}));
            // Without a RefClass the property takes any component; with one, the target must be of
            // that class or derived from it.
            if (f.Prop->RefClass && !target->InheritsFrom(f.Prop->RefClass()))
                Fail(f.Line, f.Component, f.Path,
                     Format("Komponente %s ist ein %s, erwartet wird ein %s",
                            {f.Target, target->ClassName(), f.Prop->RefClass().Name()}));
            v.Component = target;
        }
        try {
            f.Prop->Write(*f.Instance, v);
        } catch (const Exception& e) {
            Fail(f.Line, f.Component, f.Path, e.Message());
        }
    }
}

void TFormReader::AssignFields() {
    const TClass& formClass = FForm.ClassType();
    for (TComponent* c : FCreated) {
        const TFieldInfo* field = formClass.FindField(c->Name());
        // A component without a field of its name is no error; it simply stays without one.
        if (!field) continue;
        // The class must be checked before the assignment, as the field will be used as a pointer
        // to its declared class. The error gives the line of the form, because FCreated holds no
        // lines.
        if (!c->InheritsFrom(field->FieldClass()))
            Fail(FRoot.Line, c->Name(), "",
                 Format("Das Feld %s ist ein %s, die Komponente ein %s",
                        {field->Name, field->FieldClass().Name(), c->ClassName()}));
        field->Assign(FForm, c);
        // Only fields that were really set are noted, so Rollback leaves all others as they were.
        FAssignedFields.push_back(field);
    }
}

// Frees every component the reading made, the last first, and clears the
// fields set to them.
void TFormReader::Rollback() {
    // Fields are cleared first, so none is left pointing at a component deleted below.
    for (const TFieldInfo* f : FAssignedFields) f->Assign(FForm, nullptr);
    const std::set<TComponent*> created(FCreated.begin(), FCreated.end());
    // Deleting one component may remove others with it, so the index is limited to the new count:
    // if the deletion at index 4 of 5 leaves two components, the next index is min(3, 1) = 1.
    // Components the form had before are not in the set and stay.
    for (int i = FForm.ComponentCount() - 1; i >= 0; i = std::min(i - 1, FForm.ComponentCount() - 1)) {
        TComponent* c = FForm.Components(i);
        if (created.count(c)) delete c;
    }
}

}  // namespace

void TForm::ReadForm(std::string_view description) {
    std::unique_ptr<TObjectNode> root;
    try {
        // The whole text is parsed before the form is touched. The parser knows no form, so its
        // errors receive the class name here.
        root = TParser(description).ParseDescription();
    } catch (const TSyntaxError& e) {
        throw EReadError(ClassName(), e.Line, e.Component, e.Property, e.Detail);
    }
    TFormReader(*this, *root).Read();

    // In the designer the form is only built: its OnCreate handler does not run and it is not
    // shown from here.
    if (ComponentState().Contains(csDesigning)) return;
    if (FOnCreate) {
        try {
            // Runs after the reading is complete, so the handler finds components, references and
            // fields in place. An exception from it does not undo the form or reach the caller; it
            // goes to the application object if there is one.
            FOnCreate(this);
        } catch (...) {
            if (Application) Application->HandleException(this);
        }
    }
    // Tested after OnCreate, so the handler can still change it. The flag is first taken back
    // through the base class, so that Show starts from a hidden form.
    if (Visible()) {
        TScrollingWinControl::SetVisible(false);
        Show();
    }
}

}  // namespace lanx
