// TLANX: language choice, language list and message strings.
#include "Clanx.h"
#include "ClanxInternal.h"

namespace lanx {

using clanx::ShortText;

// Switches the current language and serves its texts. SetLanguage opens the tables first, which
// already locates a language, so an unknown name is normally refused here instead of falling back
// to the first row. The name is stored only after it was found, and the locale is applied while
// FLangTable still stands on that row. GetString relies on FLanguageID instead, so moving
// FLangTable does not affect it.
bool TLANX::SetLanguage(const std::string& sDisplay) {
    const std::string name = ShortText(sDisplay);
    OpenTables();
    if (!LocateLanguage(name)) return false;
    StoreLanguage(name);
    if (FAutoTranslate) {
        ApplyLocale();
        // A component without an owner has nothing to translate.
        if (FOwnerForm) TranslateComponent(FOwnerForm);
    }
    return true;
}

void TLANX::StoreLanguage(const std::string& sName) {
    FLanguage = ShortText(sName);
    FIniFile = std::make_unique<TIniFile>(FIniName);
    try {
        FIniFile->WriteString(FIniSection, "LANXLang", FLanguage);
        FIniFile->UpdateFile();
    } catch (...) {
        FIniFile.reset();
        throw;
    }
    FIniFile.reset();
}

std::string TLANX::GetLanguage() const { return FLanguage; }

// Walks FLangTable to its end and leaves it there, while FLanguageID keeps the current language.
void TLANX::GetLanguageList(TStrings& List) {
    OpenTables();
    List.Clear();
    FLangTable->First();
    while (!FLangTable->Eof()) {
        List.Add(ShortText(FLangTable->FieldByName("LDisplay")->AsString()));
        FLangTable->Next();
    }
}

std::string TLANX::GetString(int32_t ID) {
    if (!OpenTables()) return {};
    return LookupString(FLanguageID, ID);
}

std::string TLANX::LookupString(int32_t LanguageID, int32_t MessageNumber) {
    if (!FStringTable->FindKey({LanguageID, MessageNumber})) return {};
    const std::string text = ShortText(FStringTable->FieldByName("SText")->AsString());
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\\') {
            result += c;
            continue;
        }
        if (i + 1 == text.size()) break;  // a final backslash is dropped
        // Consuming the escaped character here keeps a doubled backslash followed by n as a
        // backslash and an n.
        const char next = text[++i];
        if (next == 'n') result += '\r';
        else if (next == 't') result += '\t';
        else result += next;
    }
    return result;
}

}  // namespace lanx
