// TLANX: adding languages, types, names, message strings and captions.
#include "Clanx.h"
#include "ClanxInternal.h"

namespace lanx {

using clanx::ShortText;

int16_t TLANX::AddLanguage(const std::string& sLang, const std::string& sRegion, const std::string& sDisplay) {
    if (!OpenTables()) return -255;
    const std::string display = ShortText(sDisplay);
    if (FLangTable->FindKey({display})) return -1;
    FLangTable->AppendRecord({0, ShortText(sLang), ShortText(sRegion), display});
    return 0;
}

int16_t TLANX::AddType(const std::string& sTypeName, int16_t iTypeCode) {
    if (!OpenTables()) return -255;
    const std::string typeName = ShortText(sTypeName);
    if (FTypeTable->FindKey({typeName})) return -2;
    FTypeTable->AppendRecord({0, typeName, static_cast<int32_t>(iTypeCode)});
    return 0;
}

int16_t TLANX::AddName(const std::string& sCompName) {
    if (!OpenTables()) return -255;
    const std::string compName = ShortText(sCompName);
    if (FNameTable->FindKey({compName})) return -3;
    FNameTable->AppendRecord({0, compName});
    return 0;
}

int16_t TLANX::AddString(int32_t iNumber, const std::string& sDisplay, const std::string& sMessage, bool bOverwrite) {
    if (!OpenTables()) return -255;
    if (!FLangTable->FindKey({ShortText(sDisplay)})) return -4;
    const int32_t lid = FLangTable->FieldByName("LID")->AsInteger();
    const std::string message = ShortText(sMessage);
    if (FStringTable->FindKey({lid, iNumber})) {
        if (!bOverwrite) return -7;
        FStringTable->Edit();
        FStringTable->FieldByName("SText")->SetAsString(message);
        FStringTable->Post();
        return 0;
    }
    FStringTable->AppendRecord({lid, iNumber, message});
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
        FCaptionTable->Edit();
        FCaptionTable->FieldByName("CCaption")->SetAsString(caption);
        FCaptionTable->FieldByName("CHint")->SetAsString(hint);
        FCaptionTable->Post();
        return 0;
    }
    FCaptionTable->AppendRecord({lid, tid, nid, caption, hint});
    return 0;
}

}  // namespace lanx
