// TLANX: run-time translation of a form and everything it owns.
//
// Placed on a form, the component translates its owner from six tables
// (languages, types, names, captions and hints, message strings, locale
// settings), remembers the chosen language in the application's INI file,
// switches language on request, returns numbered message strings, adds rows
// to its tables and exchanges a language with an INI-form text file.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Classes.h"
#include "DB.h"
#include "DBTables.h"
#include "IniFiles.h"

namespace lanx {

namespace clanx {
class TImportBatch;
}

// Text of at most 3 characters (a table file extension).
using TExtention = std::string;
// Text of at most 12 characters (an INI file name).
using TFileExtention = std::string;
// Text of at most 79 characters (a database name).
using TFileName = std::string;

// A translation exists for Source but no class rule covers its class.
using TLANXNotSupportedEvent =
    std::function<void(TObject* Sender, TObject* Source, const std::string& sClassName, const std::string& sName,
                       const std::string& sCaption, const std::string& sHint, int16_t iType)>;

// A translation is about to be applied; the handler may change caption and
// hint, or clear bTranslate to refuse it.
using TLANXTranslateEvent =
    std::function<void(TObject* Sender, TObject* Source, const std::string& sClassName, const std::string& sName,
                       int16_t iType, std::string& sCaption, std::string& sHint, bool& bTranslate)>;

// No translation exists for Source (or the application refused it).
using TLANXNotTranslateEvent = std::function<void(TObject* Sender, TObject* Source, const std::string& sClassName,
                                                  const std::string& sName, int16_t iType)>;

class TLANX : public TComponent {
    LANX_CLASS(TLANX)
public:
    // Records the owner as the component to translate. A component whose
    // state is the designing state alone when it is constructed (as the
    // designer creates it) keeps its design-time settings file instead of
    // translating anything.
    explicit TLANX(TComponent* AOwner);

    // Reads the remembered language and the debug switch from the application
    // INI file and, with AutoTranslate, opens the tables, applies the
    // language's locale settings and translates the owner.
    void Loaded() override;

    // ---- Operations for applications

    // "1.1A00".
    std::string GetVersion() const;

    // Makes the language with this display name current, remembers the name
    // in the application INI file and, with AutoTranslate, applies its locale
    // settings and translates the owner. False when no language has the name.
    bool SetLanguage(const std::string& sDisplay);
    // The remembered display name.
    std::string GetLanguage() const;
    // Replaces the list's contents with every language's display name, in
    // display-name order.
    void GetLanguageList(TStrings& List);

    // Message string ID of the current language, escapes expanded.
    std::string GetString(int32_t ID);

    // Adding rows. Result codes: 0 added or replaced, -1 language exists,
    // -2 type exists, -3 name exists, -4 language not found, -5 type not
    // found, -6 name not found, -7 string exists, -8 caption exists,
    // -255 the tables are not open.
    int16_t AddLanguage(const std::string& sLang, const std::string& sRegion, const std::string& sDisplay);
    int16_t AddType(const std::string& sTypeName, int16_t iTypeCode);
    int16_t AddName(const std::string& sCompName);
    int16_t AddString(int32_t iNumber, const std::string& sDisplay, const std::string& sMessage, bool bOverwrite);
    int16_t AddCaption(const std::string& sDisplay, const std::string& sTypeName, const std::string& sCompName,
                       const std::string& sCaptionText, const std::string& sHintText, bool bOverwrite);

    // Writes one language into an exchange file, merging into what the file
    // holds: 0, -4 (no such language) or -255.
    int16_t ExportToFile(const std::string& sDisplay, const std::string& sFileName);
    // Reads an exchange file into the tables: 0, or -255 when it stopped.
    int16_t ImportFromFile(const std::string& sFileName);

    // ---- Published properties

    const TLANXNotSupportedEvent& OnNotSupported() const { return FOnNotSupported; }
    void SetOnNotSupported(TLANXNotSupportedEvent handler) { FOnNotSupported = std::move(handler); }
    const TLANXNotTranslateEvent& OnNotTranslate() const { return FOnNotTranslate; }
    void SetOnNotTranslate(TLANXNotTranslateEvent handler) { FOnNotTranslate = std::move(handler); }
    const TLANXTranslateEvent& OnTranslate() const { return FOnTranslate; }
    void SetOnTranslate(TLANXTranslateEvent handler) { FOnTranslate = std::move(handler); }
    bool AutoTranslate() const { return FAutoTranslate; }
    void SetAutoTranslate(bool value) { FAutoTranslate = value; }
    const TFileName& DatabaseName() const { return FDatabaseName; }
    void SetDatabaseName(const TFileName& Value);
    bool DataSetTranslate() const { return FDataSetTranslate; }
    void SetDataSetTranslate(bool Value);
    TTableType TableType() const { return FTableType; }
    void SetTableType(TTableType Value);
    const TExtention& TableExtention() const { return FTableExtention; }
    void SetTableExtention(const TExtention& Value);
    const TFileExtention& IniName() const { return FIniName; }
    void SetIniName(const TFileExtention& Value);
    const std::string& IniSection() const { return FIniSection; }
    void SetIniSection(const std::string& Value);

protected:
    // ---- Internal operations (used by the component itself; reachable by
    // descendants, tests among them)

    // Opens the six tables on first need; raises the data-access error when
    // they cannot be opened. Always True once open.
    bool OpenTables();
    // Selects the lookup indexes "LDisplay", "TName" and "NName".
    void SetIndexes();
    // Makes the language with that display name current; at the first
    // location a name no row has falls back to the first language.
    bool LocateLanguage(const std::string& sName);

    // Text before / after the first "|"; the whole text when it has none.
    std::string FirstPart(const std::string& Text) const;
    std::string SecondPart(const std::string& Text) const;
    // Field N (from 1) of Text split at Delimiter; the last field when Text
    // has fewer.
    std::string Token(int16_t N, char Delimiter, const std::string& Text) const;

    // Copies the settings row of the language the languages table stands on
    // into the run-time library's formatting variables.
    void ApplyLocale();

    // Translates Component and, recursively, what it owns.
    void TranslateComponent(TComponent* Component);
    // Translates each field of DataSet.
    void TranslateFields(TDataSet* DataSet);

    // Remembers the name and writes it to the application INI file.
    void StoreLanguage(const std::string& sName);
    // Message string of a language, escapes expanded; "" when there is none.
    std::string LookupString(int32_t LanguageID, int32_t MessageNumber);

    // ---- Fields, in their declared order
    TLANXNotSupportedEvent FOnNotSupported;
    TLANXNotTranslateEvent FOnNotTranslate;
    TLANXTranslateEvent FOnTranslate;
    bool FAutoTranslate = false;
    TFileName FDatabaseName;
    bool FDataSetTranslate = false;
    TFileExtention FIniName;
    std::string FIniSection;
    TExtention FTableExtention;
    TTableType FTableType = ttDefault;
    // The INI-file object of the operation that is running; empty otherwise.
    std::unique_ptr<TIniFile> FIniFile;
    std::string FLanguage;
    int32_t FLanguageID = 0;
    bool FDebugMode = false;
    bool FDesigning = false;
    bool FTablesOpen = false;
    TComponent* FOwnerForm = nullptr;
    TTable* FLangTable = nullptr;
    TTable* FTypeTable = nullptr;
    TTable* FCaptionTable = nullptr;
    TTable* FNameTable = nullptr;
    TTable* FStringTable = nullptr;
    TTable* FSettingsTable = nullptr;
    TDataSource* FLangSource = nullptr;

private:
    // The target rows of AddString and AddCaption, for a language (and type
    // and name) already found: searched, added or replaced as those do.
    int16_t AddStringRow(int32_t LanguageID, int32_t iNumber, const std::string& sMessage, bool bOverwrite);
    int16_t AddCaptionRow(int32_t LanguageID, int32_t TypeID, int32_t NameID, const std::string& sCaptionText,
                          const std::string& sHintText, bool bOverwrite);
    // The running import's batch of writes; null outside an import.
    clanx::TImportBatch* FImportBatch = nullptr;

    void ApplyClassRules(TComponent* Component, const std::string& sCaption, const std::string& sHint,
                         bool& bHandled);
    // One design-time settings key written before a property is stored.
    template <class Write>
    void WriteDesignSetting(Write write);
};

}  // namespace lanx
