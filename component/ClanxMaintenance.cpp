// TLANX: adding languages, types, names, message strings and captions.
//
// A write that the database refuses raises out of the operation; the table
// is put back into browse state first, so that the refused row is neither
// posted by the next operation that moves the table nor blocks it.
//
// Other processes may add rows to the same tables at the same time (two
// imports of one file, say): a row that a search did not find is searched
// for again and appended under one write transaction, so that it is stored
// once, and the second process finds it instead of adding it again.
#include "Clanx.h"
#include "ClanxImport.h"
#include "ClanxInternal.h"

namespace lanx {

using clanx::ShortText;
using clanx::TCancelPendingEdit;

namespace {

void Append(TTable& table, std::initializer_list<TVarRec> values) {
    TCancelPendingEdit cancelOnError(table);
    table.AppendRecord(values);
}

// Whether `found` (a search for the row's key on the table) finds the row;
// when it does not, the row is appended, the search and the append again
// under a write transaction (a search that ran inside one already counts).
// During an import the write goes into its batch. The table then stands on
// the row found.
template <class Search>
bool FoundOrAppended(TTable& table, clanx::TImportBatch* batch, const Search& found, std::initializer_list<TVarRec> values) {
    if (found()) return true;
    const bool searchedInside = table.InTransaction();
    if (batch) batch->BeginWrite(table, "Einfügen");
    TWriteTransaction write(table, "Einfügen");
    if (!searchedInside && found()) return true;
    Append(table, values);
    write.Commit();
    return false;
}

// Edits the current row: each named field gets its text.
void Replace(TTable& table, clanx::TImportBatch* batch,
             std::initializer_list<std::pair<const char*, const std::string*>> values) {
    if (batch) batch->BeginWrite(table, "Ändern");
    TCancelPendingEdit cancelOnError(table);
    table.Edit();
    for (const auto& [field, text] : values) table.FieldByName(field)->SetAsString(*text);
    table.Post();
}

}  // namespace

int16_t TLANX::AddLanguage(const std::string& sLang, const std::string& sRegion, const std::string& sDisplay) {
    if (!OpenTables()) return -255;
    const std::string display = ShortText(sDisplay);
    const auto found = [&] { return FLangTable->FindKey({display}); };
    return FoundOrAppended(*FLangTable, FImportBatch, found, {0, ShortText(sLang), ShortText(sRegion), display}) ? -1 : 0;
}

int16_t TLANX::AddType(const std::string& sTypeName, int16_t iTypeCode) {
    if (!OpenTables()) return -255;
    const std::string typeName = ShortText(sTypeName);
    const auto found = [&] { return FTypeTable->FindKey({typeName}); };
    return FoundOrAppended(*FTypeTable, FImportBatch, found, {0, typeName, static_cast<int32_t>(iTypeCode)}) ? -2 : 0;
}

int16_t TLANX::AddName(const std::string& sCompName) {
    if (!OpenTables()) return -255;
    const std::string compName = ShortText(sCompName);
    const auto found = [&] { return FNameTable->FindKey({compName}); };
    return FoundOrAppended(*FNameTable, FImportBatch, found, {0, compName}) ? -3 : 0;
}

int16_t TLANX::AddString(int32_t iNumber, const std::string& sDisplay, const std::string& sMessage, bool bOverwrite) {
    if (!OpenTables()) return -255;
    if (!FLangTable->FindKey({ShortText(sDisplay)})) return -4;
    return AddStringRow(FLangTable->FieldByName("LID")->AsInteger(), iNumber, sMessage, bOverwrite);
}

int16_t TLANX::AddStringRow(int32_t LanguageID, int32_t iNumber, const std::string& sMessage, bool bOverwrite) {
    const int32_t lid = LanguageID;
    const std::string message = ShortText(sMessage);
    const auto found = [&] { return FStringTable->FindKey({lid, iNumber}); };
    if (FoundOrAppended(*FStringTable, FImportBatch, found, {lid, iNumber, message})) {
        if (!bOverwrite) return -7;
        Replace(*FStringTable, FImportBatch, {{"SText", &message}});
    }
    return 0;
}

int16_t TLANX::AddCaption(const std::string& sDisplay, const std::string& sTypeName, const std::string& sCompName,
                          const std::string& sCaptionText, const std::string& sHintText, bool bOverwrite) {
    if (!OpenTables()) return -255;
    if (!FLangTable->FindKey({ShortText(sDisplay)})) return -4;
    if (!FTypeTable->FindKey({ShortText(sTypeName)})) return -5;
    if (!FNameTable->FindKey({ShortText(sCompName)})) return -6;
    return AddCaptionRow(FLangTable->FieldByName("LID")->AsInteger(), FTypeTable->FieldByName("TID")->AsInteger(),
                         FNameTable->FieldByName("NID")->AsInteger(), sCaptionText, sHintText, bOverwrite);
}

int16_t TLANX::AddCaptionRow(int32_t LanguageID, int32_t TypeID, int32_t NameID, const std::string& sCaptionText,
                             const std::string& sHintText, bool bOverwrite) {
    const int32_t lid = LanguageID, tid = TypeID, nid = NameID;
    const std::string caption = ShortText(sCaptionText);
    const std::string hint = ShortText(sHintText);
    const auto found = [&] { return FCaptionTable->FindKey({lid, tid, nid}); };
    if (FoundOrAppended(*FCaptionTable, FImportBatch, found, {lid, tid, nid, caption, hint})) {
        if (!bOverwrite) return -8;
        Replace(*FCaptionTable, FImportBatch, {{"CCaption", &caption}, {"CHint", &hint}});
    }
    return 0;
}

}  // namespace lanx
