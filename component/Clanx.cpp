// TLANX: class, life cycle, tables, text splitting and locale settings.
#include "Clanx.h"

#include "ClanxInternal.h"
#include "SysUtils.h"

namespace lanx {

using clanx::ShortText;

// Registers the published properties and takes the component from construction to a translated
// owner. Loaded reads the remembered language from the INI file and, with AutoTranslate, opens the
// tables before ApplyLocale, which reads the settings row that OpenTables has selected.
// LocateLanguage ties the parts together: it positions FLangTable and records the row's LID in
// FLanguageID, and the settings table follows that position through a master link. The splitting
// methods take apart columns that pack several values into one text, such as the month names
// ApplyLocale copies.
LANX_REGISTER(TLANX, TComponent, b) {
    b.Property("OnNotSupported", &TLANX::OnNotSupported, &TLANX::SetOnNotSupported);
    b.Property("OnNotTranslate", &TLANX::OnNotTranslate, &TLANX::SetOnNotTranslate);
    b.Property("OnTranslate", &TLANX::OnTranslate, &TLANX::SetOnTranslate);
    b.Property("AutoTranslate", &TLANX::AutoTranslate, &TLANX::SetAutoTranslate);
    b.Property("DatabaseName", &TLANX::DatabaseName, &TLANX::SetDatabaseName);
    b.Property("DataSetTranslate", &TLANX::DataSetTranslate, &TLANX::SetDataSetTranslate);
    b.Enum("TableType", &TLANX::TableType, &TLANX::SetTableType, {"ttDefault", "ttParadox", "ttDBase", "ttASCII"});
    b.Property("TableExtention", &TLANX::TableExtention, &TLANX::SetTableExtention);
    b.Property("IniName", &TLANX::IniName, &TLANX::SetIniName);
    b.Property("IniSection", &TLANX::IniSection, &TLANX::SetIniSection);
}

TLANX::TLANX(TComponent* AOwner) : TComponent(AOwner) {
    FOwnerForm = AOwner;
    // -1 means that no language has been located yet; LocateLanguage falls back to the first row
    // only while this value stands.
    FLanguageID = -1;
    FDesigning = ComponentState() == TComponentState{csDesigning};
}

void TLANX::Loaded() {
    TComponent::Loaded();
    if (FDesigning) return;

    FIniFile = std::make_unique<TIniFile>(FIniName);
    FLanguage = ShortText(FIniFile->ReadString(FIniSection, "LANXLang", ""));
    FDebugMode = FIniFile->ReadBool(FIniSection, "DebugMode", false);
    FIniFile.reset();

    if (FAutoTranslate) {
        OpenTables();
        ApplyLocale();
        // A component without an owner has nothing to translate.
        if (FOwnerForm) TranslateComponent(FOwnerForm);
    }
}

std::string TLANX::GetVersion() const { return "1.1A00"; }

// ---------------------------------------------------------------------------
// Tables

bool TLANX::OpenTables() {
    // Once the tables are open, a call changes nothing, so the current language and the table
    // positions survive it.
    if (FTablesOpen) return true;
    FTablesOpen = false;

    const std::string extension = FTableExtention == "---" ? std::string() : "." + FTableExtention;

    // The objects of a failed attempt are freed; the next operation makes a
    // complete new set.
    std::vector<TComponent*> created;
    // The table enters the cleanup list before its properties are set, so a setter that throws
    // cannot leak it. Letter 'L' with extension "DB" names "LANXL.DB"; with "---" the name is
    // plain "LANXL".
    auto makeTable = [&](char letter) {
        auto* table = new TTable(this);
        created.push_back(table);
        table->SetDatabaseName(FDatabaseName);
        table->SetTableType(FTableType);
        table->SetTableName(std::string("LANX") + letter + extension);
        return table;
    };
    try {
        FLangTable = makeTable('L');
        FLangTable->Open();
        FTypeTable = makeTable('T');
        FTypeTable->Open();
        FNameTable = makeTable('N');
        FNameTable->Open();
        FCaptionTable = makeTable('C');
        FCaptionTable->Open();
        FStringTable = makeTable('S');
        FStringTable->Open();
        FSettingsTable = makeTable('E');

        FLangSource = new TDataSource(this);
        created.push_back(FLangSource);
        FLangSource->SetDataSet(FLangTable);

        // The link on LID limits the settings table to the language FLangTable stands on, so
        // moving FLangTable also selects the settings row.
        FSettingsTable->SetMasterSource(FLangSource);
        FSettingsTable->SetMasterFields("LID");
        FSettingsTable->SetIndexFieldNames("LID");
        FSettingsTable->Open();

        // Must come before LocateLanguage: its FindKey compares the display name with the current
        // index, which has to be "LDisplay".
        SetIndexes();
        LocateLanguage(FLanguage);
    } catch (...) {
        // Frees in reverse order of creation, then clears the members so that none of them points
        // to a deleted object.
        for (auto it = created.rbegin(); it != created.rend(); ++it) delete *it;
        FLangTable = FTypeTable = FNameTable = FCaptionTable = FStringTable = FSettingsTable = nullptr;
        FLangSource = nullptr;
        throw;
    }
    // Set only after every step has succeeded, so a failed attempt is tried again in full by the
    // next call.
    FTablesOpen = true;
    return true;
}

void TLANX::SetIndexes() {
    FLangTable->SetIndexName("LDisplay");
    FTypeTable->SetIndexName("TName");
    FNameTable->SetIndexName("NName");
}

// The fallback row is the first in display-name order, and it counts as found. Once FLanguageID
// holds a located language, an unknown name returns false and leaves the ID as it was.
bool TLANX::LocateLanguage(const std::string& sName) {
    bool found = FLangTable->FindKey({ShortText(sName)});
    if (!found && FLanguageID == -1) {
        FLangTable->First();
        found = true;
    }
    if (found) FLanguageID = FLangTable->FieldByName("LID")->AsInteger();
    return found;
}

// ---------------------------------------------------------------------------
// Text splitting

std::string TLANX::FirstPart(const std::string& Text) const {
    const size_t p = Text.find('|');
    return p == std::string::npos ? Text : Text.substr(0, p);
}

// Only the first bar splits: "Open|A|B" gives "A|B". Text without a bar comes back whole from both
// methods, so a caption alone also serves as its hint.
std::string TLANX::SecondPart(const std::string& Text) const {
    const size_t p = Text.find('|');
    return p == std::string::npos ? Text : Text.substr(p + 1);
}

// Counts delimiters until the Nth closes the wanted field. For N = 2 and "en_US" split at '_', the
// first delimiter moves start to 3, no second one follows, and the rest, "US", is returned. An N
// below 1 never matches the count and yields the last field.
std::string TLANX::Token(int16_t N, char Delimiter, const std::string& Text) const {
    int count = 0;
    size_t start = 0;
    for (;;) {
        const size_t d = Text.find(Delimiter, start);
        if (d == std::string::npos) break;
        ++count;
        if (count == N) return Text.substr(start, d - start);
        start = d + 1;
    }
    return Text.substr(start);
}

// ---------------------------------------------------------------------------
// Locale settings

void TLANX::ApplyLocale() {
    TTable& s = *FSettingsTable;
    auto text = [&](const char* column) { return ShortText(s.FieldByName(column)->AsString()); };
    // Keeps the low eight bits only, so 258 becomes 2 and -1 becomes 255.
    auto byte = [&](const char* column) {
        return static_cast<uint8_t>(static_cast<uint32_t>(s.FieldByName(column)->AsInteger()) & 0xFFu);
    };

    CurrencyString = text("CurrencyString");
    CurrencyFormat = byte("CurrencyFormat");
    NegCurrFormat = byte("NegCurrFormat");
    ThousandSeparator = FirstChar(text("ThousandSeparator"));
    DecimalSeparator = FirstChar(text("DecimalSeparator"));
    CurrencyDecimals = byte("CurrencyDecimals");
    DateSeparator = FirstChar(text("DateSeparator"));
    ShortDateFormat = text("ShortDateFormat");
    LongDateFormat = text("LongDateFormat");
    TimeSeparator = FirstChar(text("TimeSeparator"));
    TimeAMString = text("TimeAMString");
    TimePMString = text("TimePMString");
    ShortTimeFormat = text("ShortTimeFormat");
    LongTimeFormat = text("LongTimeFormat");

    // Each list column is read once per name, as the names are taken one by
    // one; the variables cut each name to their own maximum.
    for (int i = 1; i <= 12; ++i) ShortMonthNames[i] = Token(static_cast<int16_t>(i), '|', text("ShortMonthNames"));
    // The arrays are filled from index 1, in step with Token's numbering. A list with too few
    // names repeats its last field in the remaining entries.
    for (int i = 1; i <= 12; ++i) LongMonthNames[i] = Token(static_cast<int16_t>(i), '|', text("LongMonthNames"));
    for (int i = 1; i <= 7; ++i) ShortDayNames[i] = Token(static_cast<int16_t>(i), '|', text("ShortDayNames"));
    for (int i = 1; i <= 7; ++i) LongDayNames[i] = Token(static_cast<int16_t>(i), '|', text("LongDayNames"));
}

}  // namespace lanx
