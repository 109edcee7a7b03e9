// TLANX: the property accessors and the design-time settings file.
//
// At run time an accessor only stores its value, cut to the property's
// maximum. In the form designer the accessors also keep "QDLANX.INI": one
// section per database name holding the other five settings, so that choosing
// a database name fills them in.
#include "Clanx.h"
#include "ClanxInternal.h"

namespace lanx {

namespace {

constexpr const char* kDesignSettingsFile = "QDLANX.INI";

}  // namespace

// Writes one key of the current database name's section in the designer;
// the caller stores the value only after the write succeeded.
template <class Write>
void TLANX::WriteDesignSetting(Write write) {
    if (!FDesigning) return;
    FIniFile = std::make_unique<TIniFile>(kDesignSettingsFile);
    try {
        write(*FIniFile);
        FIniFile->UpdateFile();
    } catch (...) {
        FIniFile.reset();
        throw;
    }
    FIniFile.reset();
}

void TLANX::SetDataSetTranslate(bool Value) {
    WriteDesignSetting([&](TIniFile& ini) { ini.WriteBool(FDatabaseName, "DatasetTranslate", Value); });
    FDataSetTranslate = Value;
}

void TLANX::SetTableType(TTableType Value) {
    WriteDesignSetting([&](TIniFile& ini) { ini.WriteInteger(FDatabaseName, "TableType", static_cast<int32_t>(Value)); });
    FTableType = Value;
}

void TLANX::SetTableExtention(const TExtention& Value) {
    const std::string v = CutChars(Value, 3);
    WriteDesignSetting([&](TIniFile& ini) { ini.WriteString(FDatabaseName, "TableExtention", v); });
    FTableExtention = v;
}

void TLANX::SetIniName(const TFileExtention& Value) {
    const std::string v = CutChars(Value, 12);
    WriteDesignSetting([&](TIniFile& ini) { ini.WriteString(FDatabaseName, "IniName", v); });
    FIniName = v;
}

void TLANX::SetIniSection(const std::string& Value) {
    const std::string v = clanx::ShortText(Value);
    WriteDesignSetting([&](TIniFile& ini) { ini.WriteString(FDatabaseName, "IniSection", v); });
    FIniSection = v;
}

void TLANX::SetDatabaseName(const TFileName& Value) {
    FDatabaseName = CutChars(Value, 79);
    if (!FDesigning) return;

    // The settings load: this object stays open while each accessor below
    // writes the value it receives back under the new name's section.
    TIniFile settings(kDesignSettingsFile);
    const std::string section = FDatabaseName;
    SetDataSetTranslate(settings.ReadBool(section, "DatasetTranslate", false));
    SetIniName(settings.ReadString(section, "IniName", FDatabaseName + ".INI"));
    SetIniSection(settings.ReadString(section, "IniSection", "LANX"));
    SetTableExtention(settings.ReadString(section, "TableExtention", "DB"));
    // The integer goes on unchecked as the one-byte ordinal (its low byte); a
    // value outside the four table types is kept, written back as that
    // ordinal, and refused by the data-access layer when the tables open.
    const int32_t tableType = settings.ReadInteger(section, "TableType", 0);
    SetTableType(static_cast<TTableType>(static_cast<uint8_t>(static_cast<uint32_t>(tableType) & 0xFFu)));
}

}  // namespace lanx
