// TLANX: adding languages, types, names, message strings and captions.
//
// A write that the database refuses raises out of the operation; the table
// is put back into browse state first, so that the refused row is neither
// posted by the next operation that moves the table nor blocks it.
#include "Clanx.h"
#include "ClanxInternal.h"

namespace lanx {

using clanx::ShortText;
using clanx::TCancelPendingEdit;

namespace {

void Append(TTable& table, std::initializer_list<TVarRec> values) {
    TCancelPendingEdit cancelOnError(table);
    table.AppendRecord(values);
}

// Edits the current row: each named field gets its text.
void Replace(TTable& table, std::initializer_list<std::pair<const char*, const std::string*>> values) {
    TCancelPendingEdit cancelOnError(table);
    table.Edit();
    for (const auto& [field, text] : values) table.FieldByName(field)->SetAsString(*text);
    table.Post();
}

}  // namespace

int16_t TLANX::AddLanguage(const std::string& sLang, const std::string& sRegion, const std::string& sDisplay) {
    if (!OpenTables()) return -255;
    const std::string display = ShortText(sDisplay);
    if (FLangTable->FindKey({display})) return -1;
    Append(*FLangTable, {0, ShortText(sLang), ShortText(sRegion), display});
    return 0;
}

int16_t TLANX::AddType(const std::string& sTypeName, int16_t iTypeCode) {
    if (!OpenTables()) return -255;
    const std::string typeName = ShortText(sTypeName);
    if (FTypeTable->FindKey({typeName})) return -2;
    Append(*FTypeTable, {0, typeName, static_cast<int32_t>(iTypeCode)});
    return 0;
}

int16_t TLANX::AddName(const std::string& sCompName) {
    if (!OpenTables()) return -255;
    const std::string compName = ShortText(sCompName);
    if (FNameTable->FindKey({compName})) return -3;
    Append(*FNameTable, {0, compName});
    return 0;
}

int16_t TLANX::AddString(int32_t iNumber, const std::string& sDisplay, const std::string& sMessage, bool bOverwrite) {
    if (!OpenTables()) return -255;
    if (!FLangTable->FindKey({ShortText(sDisplay)})) return -4;
    const int32_t lid = FLangTable->FieldByName("LID")->AsInteger();
    const std::string message = ShortText(sMessage);
    if (FStringTable->FindKey({lid, iNumber})) {
        if (!bOverwrite) return -7;
        Replace(*FStringTable, {{"SText", &message}});
        return 0;
    }
    Append(*FStringTable, {lid, iNumber, message});
    return 0;
}

int16_t TLANX::AddCaption(const std::string& sDisplay, const std::string& sTypeName, const std::string& sCompName,
                          const std::string& sCaptionText, const std::string& sHintText, bool bOverwrite) {
    if (!OpenTables()) return -255;
    if (!FLangTable->FindKey({ShortText(sDisplay)})) return -4;
    if (!FTypeTable->FindKey({ShortText(sTypeName)})) return -5;
    if (!FNameTable->FindKey({ShortText(sCompName)})) return -6;
    const int32_t lid = FLangTable->FieldByName("LID")->AsInteger();
    const int32_t tid = FTypeTable->FieldByName("TID")->AsInteger();
    const int32_t nid = FNameTable->FieldByName("NID")->AsInteger();
    const std::string caption = ShortText(sCaptionText);
    const std::string hint = ShortText(sHintText);
    if (FCaptionTable->FindKey({lid, tid, nid})) {
        if (!bOverwrite) return -8;
        Replace(*FCaptionTable, {{"CCaption", &caption}, {"CHint", &hint}});
        return 0;
    }
    Append(*FCaptionTable, {lid, tid, nid, caption, hint});
    return 0;
}

}  // namespace lanx
