// Test fixture for the translation component: a fresh profile directory and
// database with the six translation tables, and a component class that opens
// up the internal operations and fields.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Clanx.h"
#include "DBTables.h"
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

// Rows written into the translation tables through tables of its own (not
// through the component). Ids are the database's counters.
class TTableRows {
public:
    explicit TTableRows(std::string db, std::string suffix = ".DB") : FDb(std::move(db)), FSuffix(std::move(suffix)) {}

    // The table "LANX" + letter + suffix, opened on first use (primary key).
    TTable& Table(char letter) {
        TTable*& t = FTables[static_cast<unsigned char>(letter)];
        if (!t) {
            t = new TTable(&FOwner);
            t->SetDatabaseName(FDb);
            t->SetTableName(std::string("LANX") + letter + FSuffix);
            t->Open();
        }
        return *t;
    }
    // Appends a row; the table then stands on it.
    void Append(char letter, const std::vector<TVarRec>& values) { Table(letter).AppendRecord(values); }
    // Each returns the new row's id.
    int32_t Language(const std::string& display, const std::string& lang = "xx", const std::string& region = "XX") {
        return AppendWithId('L', {0, lang, region, display});
    }
    int32_t Type(const std::string& name, int32_t code) { return AppendWithId('T', {0, name, code}); }
    int32_t Name(const std::string& name) { return AppendWithId('N', {0, name}); }
    void Caption(int32_t lid, int32_t tid, int32_t nid, const std::string& caption, const std::string& hint) {
        Append('C', {lid, tid, nid, caption, hint});
    }
    void String(int32_t lid, int32_t sid, const std::string& text) { Append('S', {lid, sid, text}); }

private:
    int32_t AppendWithId(char letter, const std::vector<TVarRec>& values) {
        Append(letter, values);
        return Table(letter).Fields(0)->AsInteger();
    }
    std::string FDb;
    std::string FSuffix;
    TComponent FOwner{nullptr};
    TTable* FTables[256] = {};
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

    // Rows straight into the fixture's tables.
    TTableRows& Rows() {
        if (!FRows) FRows = std::make_unique<TTableRows>(Db);
        return *FRows;
    }

    TTempDir Dir;
    std::string Db;

private:
    std::unique_ptr<TTableRows> FRows;
};

}  // namespace lanx::test
