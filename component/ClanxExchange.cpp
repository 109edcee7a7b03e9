// TLANX: export of a language to an exchange file and import of such a file.
//
// The exchange file is an INI file: section "Lang" lists each language's
// display name with its code (LLang "_" LRegion), "Types" the type codes,
// and each language has the sections code.Settings, code.<type name> (its
// captions, "caption|hint" per component name) and code.Strings.
#include <algorithm>
#include <climits>
#include <exception>
#include <functional>
#include <unordered_map>
#include <vector>

#include "Clanx.h"
#include "ClanxImport.h"
#include "ClanxInternal.h"

namespace lanx {

using clanx::kSettingsColumns;
using clanx::ShortText;

namespace {

// Puts a table's range: every key field named gets its value.
void SetKeyRange(TTable& table, std::initializer_list<std::pair<const char*, int32_t>> from,
                 std::initializer_list<std::pair<const char*, int32_t>> to) {
    table.SetRangeStart();
    for (const auto& [field, value] : from) table.FieldByName(field)->SetAsInteger(value);
    table.SetRangeEnd();
    for (const auto& [field, value] : to) table.FieldByName(field)->SetAsInteger(value);
    table.ApplyRange();
}

// Runs its steps when the scope is left by an error. Each step is tried
// even when an earlier one fails: the error to report is the one that
// brought us here.
class TRestoreOnError {
public:
    explicit TRestoreOnError(std::initializer_list<std::function<void()>> steps) : FSteps(steps) {}
    ~TRestoreOnError() {
        if (std::uncaught_exceptions() <= FExceptions) return;
        for (const auto& step : FSteps) {
            try {
                step();
            } catch (...) {
            }
        }
    }
    TRestoreOnError(const TRestoreOnError&) = delete;
    TRestoreOnError& operator=(const TRestoreOnError&) = delete;

private:
    std::vector<std::function<void()>> FSteps;
    int FExceptions = std::uncaught_exceptions();
};

// The id of the current row, when it is a 32-bit value: only such an id is
// found by a search with a caption row's id.
bool RowId32(const TField& field, int32_t& id) {
    const TDBValue v = field.Value();
    if (v.Kind != TDBValue::Integer || v.Int < INT32_MIN || v.Int > INT32_MAX) return false;
    id = static_cast<int32_t>(v.Int);
    return true;
}

// Cuts a text to a short string in place (most texts are short already).
void CutShort(std::string& text) {
    if (text.size() > static_cast<size_t>(ShortStringLength)) text = ShortText(text);
}

// Every name row's NName, cut to a short string, by its NID, read once on
// the table's primary key (ascending ids) and kept in one block of text.
class TNames {
public:
    explicit TNames(TTable& table) {
        table.SetIndexName("");
        TField* id = table.FieldByName("NID");
        TField* name = table.FieldByName("NName");
        int32_t nid;
        std::string text;
        for (table.First(); !table.Eof(); table.Next()) {
            if (!RowId32(*id, nid)) continue;
            text.clear();
            name->AppendAsString(text);
            CutShort(text);
            FIds.push_back(nid);
            FText += text;
            FEnds.push_back(FText.size());
        }
    }
    // The name of the row with that id; false when there is none.
    bool Find(int32_t id, std::string_view& name) const {
        const auto it = std::lower_bound(FIds.begin(), FIds.end(), id);
        if (it == FIds.end() || *it != id) return false;
        const auto i = static_cast<size_t>(it - FIds.begin());
        const size_t begin = i == 0 ? 0 : FEnds[i - 1];
        name = std::string_view(FText).substr(begin, FEnds[i] - begin);
        return true;
    }

private:
    std::vector<int32_t> FIds;
    std::vector<size_t> FEnds;
    std::string FText;
};

}  // namespace

int16_t TLANX::ExportToFile(const std::string& sDisplay, const std::string& sFileName) {
    if (!OpenTables()) return -255;
    // One read of the tables for the whole pass, rather than one per row:
    // each table is read once, row after row, in one state of the database.
    TReadTransaction snapshot(*FLangTable);
    if (!FLangTable->FindKey({ShortText(sDisplay)})) return -4;

    const std::string code = ShortText(FLangTable->FieldByName("LLang")->AsString() + "_" +
                                       FLangTable->FieldByName("LRegion")->AsString());
    const int32_t lid = FLangTable->FieldByName("LID")->AsInteger();
    TIniFile ini(ShortText(sFileName));

    ini.WriteString("Lang", ShortText(FLangTable->FieldByName("LDisplay")->AsString()), code);

    // The types in the order of their names; their names by id serve the
    // caption sections.
    std::unordered_map<int32_t, std::string> typeNames;
    {
        TField* id = FTypeTable->FieldByName("TID");
        TField* name = FTypeTable->FieldByName("TName");
        TField* typeCode = FTypeTable->FieldByName("TType");
        int32_t tid;
        for (FTypeTable->First(); !FTypeTable->Eof(); FTypeTable->Next()) {
            std::string typeName = name->AsString();
            ini.WriteInteger("Types", ShortText(typeName), typeCode->AsInteger());
            if (RowId32(*id, tid)) typeNames.emplace(tid, std::move(typeName));
        }
    }

    const std::string settings = ShortText(code + ".Settings");
    for (int i = 1; i <= 18; ++i) {
        TField* field = FSettingsTable->Fields(i);
        const clanx::TSettingsColumn& column = kSettingsColumns[static_cast<size_t>(i - 1)];
        if (column.Integer) ini.WriteInteger(settings, column.Key, field->AsInteger());
        else ini.WriteString(settings, column.Key, ShortText(field->AsString()));
    }

    // From here on the names table is on its primary key and a range may
    // lie on the captions or strings table: an error gives the lookups of
    // the other operations their indexes back and lifts the ranges before
    // it passes on.
    TRestoreOnError restore{[this] { FCaptionTable->CancelRange(); }, [this] { FStringTable->CancelRange(); },
                            [this] { SetIndexes(); }};

    SetKeyRange(*FCaptionTable, {{"LID", lid}, {"TID", 0}, {"NID", 0}},
                {{"LID", lid}, {"TID", INT32_MAX}, {"NID", INT32_MAX}});
    if (!FCaptionTable->Eof()) {
        const TNames names(*FNameTable);
        TField* typeId = FCaptionTable->FieldByName("TID");
        TField* nameId = FCaptionTable->FieldByName("NID");
        TField* captionText = FCaptionTable->FieldByName("CCaption");
        TField* hintText = FCaptionTable->FieldByName("CHint");
        // The section of the type in hand: the rows come type by type.
        bool sectionKnown = false;
        bool typeFound = false;
        int32_t sectionType = 0;
        std::string section, key, value;
        for (; !FCaptionTable->Eof(); FCaptionTable->Next()) {
            const int32_t tid = typeId->AsInteger();
            if (!sectionKnown || tid != sectionType) {
                const auto type = typeNames.find(tid);
                sectionKnown = true;
                sectionType = tid;
                typeFound = type != typeNames.end();
                if (typeFound) section = ShortText(code + "." + type->second);
            }
            // A caption row whose type or name row is missing has no section
            // or key to go under; it is left out rather than written to a
            // wrong one.
            std::string_view name;
            if (!typeFound || !names.Find(nameId->AsInteger(), name)) continue;
            // Into texts that keep their room from row to row.
            key.assign(name);
            value.clear();
            captionText->AppendAsString(value);
            value += '|';
            hintText->AppendAsString(value);
            CutShort(value);
            ini.WriteString(section, key, value);
        }
    }
    FCaptionTable->CancelRange();

    SetIndexes();

    // Every message number, the smallest included, so that no string that
    // was accepted is left out of the file.
    const std::string strings = ShortText(code + ".Strings");
    SetKeyRange(*FStringTable, {{"LID", lid}, {"SID", INT32_MIN}}, {{"LID", lid}, {"SID", INT32_MAX}});
    {
        TField* number = FStringTable->FieldByName("SID");
        TField* text = FStringTable->FieldByName("SText");
        std::string value;
        for (; !FStringTable->Eof(); FStringTable->Next()) {
            value.clear();
            text->AppendAsString(value);
            CutShort(value);
            ini.WriteString(strings, IntToStr(number->AsInteger()), value);
        }
    }
    FStringTable->CancelRange();

    ini.UpdateFile();
    return 0;
}

// ---------------------------------------------------------------------------
// The import's batches

namespace clanx {

TImportBatch::TImportBatch(TImportBatch*& hook, std::function<void()> forget)
    : FHook(hook), FForget(std::move(forget)) {
    FHook = this;
}

TImportBatch::~TImportBatch() {
    FHook = nullptr;
    // Left by an error outside a step: what was written stays, as far as
    // the engine lets it.
    if (FWrite) {
        try {
            FWrite->Commit();
        } catch (...) {
            // The error that brought us here is the one to report.
        }
    }
}

void TImportBatch::BeginWrite(TTable& table, const char* operation) {
    // Inside a transaction of the caller's, or on a table that cannot be
    // changed (whose write raises its own error), there is no batch of our own.
    if (FWrite || table.InTransaction() || !table.CanModify()) return;
    FWrite.emplace(table, operation);
    FBegun = std::chrono::steady_clock::now();
}

int16_t TImportBatch::Run(TStep step) {
    FSteps.push_back(std::move(step));
    int16_t result;
    try {
        result = FSteps.back()();
    } catch (...) {
        if (FWrite && !FWrite->Running()) {
            // The engine gave the batch up with the error: every step of it
            // again, each on its own, the failed one last.
            FWrite.reset();
            return RunAgain();
        }
        FSteps.pop_back();
        if (Commit(0) == -255) return -255;
        throw;
    }
    if (FWrite && !FWrite->Running()) {
        // Given up by the engine while the step took its error for a result.
        FWrite.reset();
        return RunAgain();
    }
    if (result == -255) return result;
    const auto held = std::chrono::steady_clock::now() - FBegun;
    if (FSteps.size() >= kRows || (FWrite && held >= std::chrono::milliseconds(BusyTimeout() / 10)))
        return Commit(result);
    return result;
}

int16_t TImportBatch::Finish() { return Commit(0); }

int16_t TImportBatch::Commit(int16_t result) {
    if (FWrite) {
        try {
            FWrite->Commit();
        } catch (const EDatabaseError&) {
            FWrite.reset();
            return RunAgain() == -255 ? -255 : result;
        }
        FWrite.reset();
    }
    FSteps.clear();
    return result;
}

int16_t TImportBatch::RunAgain() {
    FForget();
    std::vector<TStep> steps = std::move(FSteps);
    FSteps.clear();
    // Each step writes on its own, as the maintenance operations do outside
    // an import.
    FHook = nullptr;
    struct TBack {
        TImportBatch& B;
        ~TBack() { B.FHook = &B; }
    } back{*this};
    int16_t result = 0;
    for (const TStep& s : steps)
        if ((result = s()) == -255) break;
    return result;
}

}  // namespace clanx

// ---------------------------------------------------------------------------
// Import

int16_t TLANX::ImportFromFile(const std::string& sFileName) {
    if (!OpenTables()) return -255;

    TStringList entries;
    TIniFile ini(ShortText(sFileName));
    ini.ReadSection("Lang", entries);
    // A file that does not exist, or lists no language, has nothing to import.
    if (entries.Count() == 0) return -255;

    std::string display;
    std::string code;
    std::unique_ptr<TStringList> types;

    // The ids the strings and captions go under, found once (the type's once
    // per caption section) and forgotten when a batch is written again.
    struct TIds {
        bool LanguageKnown = false;
        int32_t Language = 0;
        bool TypeKnown = false;
        std::string TypeName;
        int32_t Type = 0;
    } ids;
    clanx::TImportBatch batch(FImportBatch, [&ids] { ids = TIds{}; });
    const auto stop = [&batch] {
        batch.Finish();
        return int16_t{-255};
    };
    const auto language = [this, &ids, &display](int32_t& lid) {
        if (!ids.LanguageKnown) {
            if (!FLangTable->FindKey({display})) return false;
            ids.Language = FLangTable->FieldByName("LID")->AsInteger();
            ids.LanguageKnown = true;
        }
        lid = ids.Language;
        return true;
    };
    const auto type = [this, &ids](const std::string& typeName, int32_t& tid) {
        if (!ids.TypeKnown || ids.TypeName != typeName) {
            ids.TypeKnown = false;
            if (!FTypeTable->FindKey({typeName})) return false;
            ids.Type = FTypeTable->FieldByName("TID")->AsInteger();
            ids.TypeName = typeName;
            ids.TypeKnown = true;
        }
        tid = ids.Type;
        return true;
    };

    const int entryCount = entries.Count();
    for (int e = 0; e < entryCount; ++e) {
        const std::string key = ShortText(entries[e]);
        const std::string value = ShortText(ini.ReadString("Lang", key, "NOT_FOUND"));
        if (batch.Run([this, key, value] { return AddLanguage(Token(1, '_', value), Token(2, '_', value), key); }) ==
            -255)
            return stop();
        code = value;
        display = key;

        types = std::make_unique<TStringList>();
        ini.ReadSection("Types", *types);
        for (int t = 0; t < types->Count(); ++t) {
            const std::string typeName = ShortText((*types)[t]);
            const int16_t typeCode = clanx::Low16(ini.ReadInteger("Types", typeName, -1));
            if (batch.Run([this, typeName, typeCode] { return AddType(typeName, typeCode); }) == -255) return stop();
        }

        const std::string section = ShortText(code + ".Settings");
        const auto settingsRow = [this, display, section, &ini]() -> int16_t {
            if (!FLangTable->FindKey({display})) return -255;
            try {
                // A failure half-way leaves no pending row behind to be posted
                // by a later operation.
                clanx::TCancelPendingEdit cancelOnError(*FSettingsTable);
                // The language's settings row as it stands now, edited or added
                // under a write transaction: another process that writes it at
                // the same time does not make it stand twice.
                if (FImportBatch) FImportBatch->BeginWrite(*FSettingsTable, "Ändern");
                TWriteTransaction write(*FSettingsTable, "Ändern");
                if (!FLangTable->FindKey({display})) return -255;
                FSettingsTable->Edit();
                FSettingsTable->Fields(0)->SetAsInteger(FLangTable->FieldByName("LID")->AsInteger());
                for (int i = 1; i <= 18; ++i) {
                    const clanx::TSettingsColumn& column = kSettingsColumns[static_cast<size_t>(i - 1)];
                    if (column.Integer)
                        FSettingsTable->Fields(i)->SetAsInteger(ini.ReadInteger(section, column.Key, column.IntegerDefault));
                    else
                        FSettingsTable->Fields(i)->SetAsString(
                            ShortText(ini.ReadString(section, column.Key, column.TextDefault)));
                }
                FSettingsTable->Post();
                write.Commit();
            } catch (const EDatabaseError&) {
                return -255;
            }
            return 0;
        };
        if (batch.Run(settingsRow) == -255) return stop();
    }

    // The strings and captions of the language listed last.
    TStringList stringKeys;
    const std::string stringsSection = ShortText(code + ".Strings");
    ini.ReadSection(stringsSection, stringKeys);
    for (int k = 0; k < stringKeys.Count(); ++k) {
        const std::string key = ShortText(stringKeys[k]);
        const std::string text = ShortText(ini.ReadString(stringsSection, key, "!!! not found !!!"));
        const auto addString = [this, key, text, &language]() -> int16_t {
            const int32_t number = StrToInt(key);
            int32_t lid;
            if (!language(lid)) return -4;
            return AddStringRow(lid, number, text, true);
        };
        if (batch.Run(addString) == -255) return stop();
    }

    TStringList names;
    for (int t = 0; t < types->Count(); ++t) {
        const std::string typeName = ShortText((*types)[t]);
        const std::string section = ShortText(code + "." + typeName);
        names.Clear();
        ini.ReadSection(section, names);
        for (int n = 0; n < names.Count(); ++n) {
            const std::string compName = ShortText(names[n]);
            const std::string value = ShortText(ini.ReadString(section, compName, "!!! not found !!!"));
            // The name, then its caption: the name row found or added is the
            // one the caption goes under.
            const auto addCaption = [this, typeName, compName, caption = FirstPart(value),
                                     hint = SecondPart(value), &language, &type]() -> int16_t {
                if (AddName(compName) == -255) return -255;
                const int32_t nid = FNameTable->FieldByName("NID")->AsInteger();
                int32_t lid, tid;
                if (!language(lid)) return -4;
                if (!type(typeName, tid)) return -5;
                return AddCaptionRow(lid, tid, nid, caption, hint, true);
            };
            if (batch.Run(addCaption) == -255) return stop();
        }
    }
    return batch.Finish() == -255 ? -255 : 0;
}

}  // namespace lanx
