// Test fixture for the translation component: a fresh profile directory and
// database with the six translation tables, and a component class that opens
// up the internal operations and fields.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "Clanx.h"
#include "TestSupport.h"

namespace lanx::test {

// TLANX with its internal operations and fields reachable. Its class is
// still TLANX's (it declares no class information of its own).
class TTestLANX : public TLANX {
public:
    using TLANX::TLANX;

    using TLANX::ApplyLocale;
    using TLANX::FirstPart;
    using TLANX::LocateLanguage;
    using TLANX::LookupString;
    using TLANX::OpenTables;
    using TLANX::SecondPart;
    using TLANX::SetIndexes;
    using TLANX::StoreLanguage;
    using TLANX::Token;
    using TLANX::TranslateComponent;
    using TLANX::TranslateFields;

    int32_t LanguageID() const { return FLanguageID; }
    const std::string& Language() const { return FLanguage; }
    bool DebugMode() const { return FDebugMode; }
    void SetDebugMode(bool on) { FDebugMode = on; }
    bool Designing() const { return FDesigning; }
    bool TablesOpen() const { return FTablesOpen; }
    bool HoldsIniFile() const { return FIniFile != nullptr; }
    TComponent* OwnerForm() const { return FOwnerForm; }
    TTable* LangTable() const { return FLangTable; }
    TTable* TypeTable() const { return FTypeTable; }
    TTable* NameTable() const { return FNameTable; }
    TTable* CaptionTable() const { return FCaptionTable; }
    TTable* StringTable() const { return FStringTable; }
    TTable* SettingsTable() const { return FSettingsTable; }
    TDataSource* LangSource() const { return FLangSource; }
};

// A fresh directory (also the profile directory of bare INI names) holding
// "lanx.db" with the translation tables, suffix ".DB".
class LanxTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("LANX_PROFILE_DIR", Dir.Path().c_str(), 1);
        Db = Dir.File("lanx.db");
        CreateTranslationTables(Db, ".DB");
        LoadDefaultFormatSettings();
    }

    void Sql(const std::string& sql) { RunSql(Db, sql); }

    // A component on `owner` configured for the fixture's database and the
    // application INI file "TEST.INI", section "LANX".
    TTestLANX* NewComponent(TComponent* owner) {
        auto* c = new TTestLANX(owner);
        c->SetDatabaseName(Db);
        c->SetTableExtention("DB");
        c->SetIniName("TEST.INI");
        c->SetIniSection("LANX");
        return c;
    }

    std::string IniPath() const { return Dir.File("TEST.INI"); }

    TTempDir Dir;
    std::string Db;
};

}  // namespace lanx::test
