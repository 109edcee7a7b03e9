// The import of an exchange file into a fresh database.
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "Buttons.h"
#include "Clanx.h"
#include "DBGrids.h"
#include "Dialogs.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "Harness.h"
#include "IniFiles.h"
#include "Menus.h"
#include "Schema.h"
#include "StdCtrls.h"

namespace lanx::fuzz {

namespace {

// The import stores texts cut to this length, so names from the file are cut the same way before
// they are looked up or compared; an uncut name of 300 characters would never match its row.
std::string Short(std::string_view s) { return CutChars(s, ShortStringLength); }

// What the import stores for a key that it cannot find again.
const char* const kNotFound = "!!! not found !!!";

// A few rows that the database holds before the import: the import must
// keep them.
const char* const kSeedRows = R"(
INSERT INTO "LANXL.DB" VALUES (1, 'de', 'DE', 'Deutsch');
INSERT INTO "LANXE.DB" VALUES (1, '€', 3, 8, '.', ',', 2, '.', 'dd.mm.yy', 'dddd, d. mmmm yyyy', ':', '', '',
  'hh:nn', 'hh:nn:ss', 'Jan|Feb|Mär|Apr|Mai|Jun|Jul|Aug|Sep|Okt|Nov|Dez',
  'Januar|Februar|März|April|Mai|Juni|Juli|August|September|Oktober|November|Dezember',
  'So|Mo|Di|Mi|Do|Fr|Sa', 'Sonntag|Montag|Dienstag|Mittwoch|Donnerstag|Freitag|Samstag');
INSERT INTO "LANXT.DB" VALUES (1, 'TForm', 1), (2, 'TButton', 2);
INSERT INTO "LANXN.DB" VALUES (1, 'Form1'), (2, 'OKbtn');
INSERT INTO "LANXC.DB" VALUES (1, 1, 1, 'Übersetzungsdemo', ''), (1, 2, 2, 'OK', 'Eingaben übernehmen');
INSERT INTO "LANXS.DB" VALUES (1, 1, 'Willkommen'), (1, -5, 'negativ');
CREATE TABLE "DEMO.DB" ("Name" VARCHAR(12), "Quantity" INTEGER, "Small" SMALLINT, "Price" CURRENCY,
                        "Weight" FLOAT, "Exact" BCD, "Available" BOOLEAN, "DateField" DATE, "Start" TIME,
                        "Stamp" DATETIME, "Notes" MEMO);
INSERT INTO "DEMO.DB" VALUES ('Schreibtisch', 3, -7, 349.0, 12.5, 0.125, 1, '1994-01-17', '08:30:00',
                              '1994-01-17 08:30:00', 'aus Holz'),
                             ('Maus', 1240, 32767, -19.99, 0.0001, 1e15, 0, '2000-02-29', '23:59:59.999',
                              '1899-12-30 00:00:00', NULL),
                             (NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);
)";

// The fresh database's bytes, made once per process.
const std::string& TemplateBytes() {
    // The script runs once per process and the finished file is kept as bytes, so each input
    // starts from the same rows at the cost of one file write. If the lambda throws, the static
    // stays uninitialized and the next call tries again.
    static const std::string bytes = [] {
        const std::string file = ScratchDir() + "/template.db";
        // The order matters: the rows are inserted into tables that the first script creates. The
        // suffix ".DB" belongs to the names that every query below spells out.
        CreateDatabase(file, {TranslationTablesSql(".DB"), kSeedRows});
        return ReadBytes(file);
    }();
    return bytes;
}

// Queries on the database after the import, through a connection of its own.
class TCheck {
public:
    // Opened read-only, so the checks cannot alter the database they judge.
    explicit TCheck(const std::string& file) {
        if (sqlite3_open_v2(file.c_str(), &FDb, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            Broken("the database cannot be opened after the import");
    }
    ~TCheck() { sqlite3_close_v2(FDb); }
    TCheck(const TCheck&) = delete;
    TCheck& operator=(const TCheck&) = delete;

    // The first column of every row of the query, as text; the values are
    // bound in order (texts with their length, so that NUL bytes count).
    std::vector<std::string> Column(const char* sql, const std::vector<std::string>& texts = {},
                                    const std::vector<int64_t>& ints = {}) {
        // Parameters are numbered from 1, all texts before all integers, so a query has to place
        // its text marks ahead of its integer marks. The caption query does: type name, component
        // name, then "LID" as the third. SQLITE_STATIC makes no copy; the caller's vectors outlive
        // the statement, which is finalized before the return.
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(FDb, sql, -1, &s, nullptr) != SQLITE_OK)
            Broken(std::string("check query failed: ") + sqlite3_errmsg(FDb));
        int p = 1;
        for (const std::string& t : texts) sqlite3_bind_text(s, p++, t.data(), static_cast<int>(t.size()), SQLITE_STATIC);
        for (int64_t i : ints) sqlite3_bind_int64(s, p++, i);
        std::vector<std::string> rows;
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            // A NULL becomes "<null>", which keeps it apart from an empty text. The text is
            // fetched before its byte count, so that the count is that of the UTF-8 form.
            rows.emplace_back(text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(s, 0))) : "<null>");
        }
        // Finalized before the result is judged, since Broken throws and would leave the statement
        // open.
        sqlite3_finalize(s);
        if (rc != SQLITE_DONE) Broken(std::string("check query failed: ") + sqlite3_errmsg(FDb));
        return rows;
    }
    // For queries that count offending rows: the answer has to be one row reading "0". Anything
    // else is reported with the count found, so the message tells how many rows broke the rule.
    void ExpectNone(const char* what, const char* sql) {
        const auto rows = Column(sql);
        if (rows.size() != 1 || rows[0] != "0") Broken(std::string(what) + ": " + (rows.empty() ? "?" : rows[0]));
    }

private:
    sqlite3* FDb = nullptr;
};

// The database holds consistent rows, and still those it held before.
void CheckConsistent(TCheck& db) {
    // SQLite answers a single row "ok" for an intact file and otherwise one row per problem, of
    // which the first is reported.
    const auto integrity = db.Column("PRAGMA integrity_check");
    if (integrity != std::vector<std::string>{"ok"})
        Broken("integrity check: " + (integrity.empty() ? std::string("?") : integrity[0]));
    db.ExpectNone("caption rows without their language, type or name",
                  R"(SELECT count(*) FROM "LANXC.DB" C
                     WHERE NOT EXISTS (SELECT 1 FROM "LANXL.DB" L WHERE L."LID" = C."LID")
                        OR NOT EXISTS (SELECT 1 FROM "LANXT.DB" T WHERE T."TID" = C."TID")
                        OR NOT EXISTS (SELECT 1 FROM "LANXN.DB" N WHERE N."NID" = C."NID"))");
    db.ExpectNone("strings rows without their language",
                  R"(SELECT count(*) FROM "LANXS.DB" S
                     WHERE NOT EXISTS (SELECT 1 FROM "LANXL.DB" L WHERE L."LID" = S."LID"))");
    db.ExpectNone("settings rows without their language",
                  R"(SELECT count(*) FROM "LANXE.DB" E
                     WHERE NOT EXISTS (SELECT 1 FROM "LANXL.DB" L WHERE L."LID" = E."LID"))");
    db.ExpectNone("languages with more than one settings row",
                  R"(SELECT count(*) FROM (SELECT 1 FROM "LANXE.DB" GROUP BY "LID" HAVING count(*) > 1))");
    // NOCASE folds ASCII letters, so "Deutsch" and "DEUTSCH" count as one display name stored
    // twice. The two queries after this one group by the columns' own collation.
    db.ExpectNone("display names stored twice",
                  R"(SELECT count(*) FROM (SELECT 1 FROM "LANXL.DB" GROUP BY "LDisplay" COLLATE NOCASE
                                           HAVING count(*) > 1))");
    db.ExpectNone("type names stored twice",
                  R"(SELECT count(*) FROM (SELECT 1 FROM "LANXT.DB" GROUP BY "TName" HAVING count(*) > 1))");
    db.ExpectNone("component names stored twice",
                  R"(SELECT count(*) FROM (SELECT 1 FROM "LANXN.DB" GROUP BY "NName" HAVING count(*) > 1))");
    // Each of the ten branches gives one row when its seed row is still there, so 10 minus the
    // count is the number of rows lost: with one caption row gone, 10 - 9 = 1. UNION ALL is needed
    // because every branch selects the same value 1, and a plain UNION would merge them into a
    // single row. Settings, captions and strings are matched by key alone, so an import may
    // replace their texts; languages, types and names have to keep their contents too.
    db.ExpectNone("rows held before the import lost or changed",
                  R"(SELECT 10 - count(*) FROM (
                       SELECT 1 FROM "LANXL.DB" WHERE "LID" = 1 AND "LLang" = 'de' AND "LRegion" = 'DE'
                                                  AND "LDisplay" = 'Deutsch'
                       UNION ALL SELECT 1 FROM "LANXE.DB" WHERE "LID" = 1
                       UNION ALL SELECT 1 FROM "LANXT.DB" WHERE "TID" = 1 AND "TName" = 'TForm' AND "TType" = 1
                       UNION ALL SELECT 1 FROM "LANXT.DB" WHERE "TID" = 2 AND "TName" = 'TButton' AND "TType" = 2
                       UNION ALL SELECT 1 FROM "LANXN.DB" WHERE "NID" = 1 AND "NName" = 'Form1'
                       UNION ALL SELECT 1 FROM "LANXN.DB" WHERE "NID" = 2 AND "NName" = 'OKbtn'
                       UNION ALL SELECT 1 FROM "LANXC.DB" WHERE "LID" = 1 AND "TID" = 1 AND "NID" = 1
                       UNION ALL SELECT 1 FROM "LANXC.DB" WHERE "LID" = 1 AND "TID" = 2 AND "NID" = 2
                       UNION ALL SELECT 1 FROM "LANXS.DB" WHERE "LID" = 1 AND "SID" = 1
                       UNION ALL SELECT 1 FROM "LANXS.DB" WHERE "LID" = 1 AND "SID" = -5))");
}

// An import that ran to its end stored what the file holds: every listed
// language with a settings row, and the last one's strings and captions
// with their texts (of several keys for one row, the last read stands).
void CheckImported(TCheck& db, const std::string& file) {
    // The expected contents are read from the file afresh and compared with the rows. This holds
    // for an import that returned 0; after an error or -255 part of the file may be absent from
    // the tables.
    TIniFile ini(file);
    TStringList languages;
    ini.ReadSection("Lang", languages);
    std::string lid;
    for (int i = 0; i < languages.Count(); ++i) {
        const auto ids = db.Column(R"(SELECT "LID" FROM "LANXL.DB" WHERE "LDisplay" = ? COLLATE NOCASE)",
                                   {Short(languages[i])});
        if (ids.size() != 1) Broken("language " + languages[i] + " stored " + std::to_string(ids.size()) + " times");
        if (db.Column(R"(SELECT 1 FROM "LANXE.DB" WHERE "LID" = ?)", {}, {StrToInt(ids[0])}).empty())
            Broken("language " + languages[i] + " has no settings row");
        // After the loop this is the id of the last listed language, the one whose strings and
        // captions are compared below.
        lid = ids[0];
    }
    // Without a language there is no id to compare rows under, and the index Count() - 1 below
    // would be -1.
    if (languages.Count() == 0) return;
    const std::string display = Short(languages[languages.Count() - 1]);
    const std::string code = Short(ini.ReadString("Lang", display, "NOT_FOUND"));

    std::map<int32_t, std::string> strings;
    // The joined section name is cut as well: a code of 250 characters plus ".Strings" makes 258,
    // and the cut to 255 leaves ".Stri" at its end.
    const std::string stringsSection = Short(code + ".Strings");
    TStringList keys;
    ini.ReadSection(stringsSection, keys);
    // Keyed by the number and not by the key's text, so that keys which spell one number
    // differently, such as "7" and "07", share an entry and the later one replaces the earlier, as
    // a single row can hold one text.
    for (int i = 0; i < keys.Count(); ++i)
        strings[StrToInt(Short(keys[i]))] = Short(ini.ReadString(stringsSection, Short(keys[i]), kNotFound));
    for (const auto& [number, text] : strings) {
        const auto stored = db.Column(R"(SELECT "SText" FROM "LANXS.DB" WHERE "LID" = ? AND "SID" = ?)", {},
                                      {StrToInt(lid), number});
        // Comparing with a one-element list covers three failures at once: no row, several rows,
        // or another text.
        if (stored != std::vector<std::string>{text})
            Broken("message " + std::to_string(number) + " of " + display + " is not stored as " + text);
    }

    // Keyed by the cut type and component names, so names that become equal through the cut fall
    // on one entry and the last one read wins.
    std::map<std::pair<std::string, std::string>, std::string> captions;
    TStringList types;
    ini.ReadSection("Types", types);
    for (int t = 0; t < types.Count(); ++t) {
        const std::string type = Short(types[t]);
        const std::string section = Short(code + "." + type);
        TStringList names;
        ini.ReadSection(section, names);
        for (int n = 0; n < names.Count(); ++n)
            captions[{type, Short(names[n])}] = Short(ini.ReadString(section, Short(names[n]), kNotFound));
    }
    for (const auto& [key, value] : captions) {
        // The first bar divides caption from hint, and later bars stay in the hint:
        // "Save|Store|now" gives "Save" and "Store|now". Without a bar the whole value serves as
        // both, so "Save" is expected as "Save|Save".
        const size_t bar = value.find('|');
        const std::string caption = bar == std::string::npos ? value : value.substr(0, bar);
        const std::string hint = bar == std::string::npos ? value : value.substr(bar + 1);
        // In SQL, joining with a NULL gives NULL, so a row with a NULL caption or hint comes back
        // as "<null>" and fails the comparison.
        const auto stored = db.Column(R"(SELECT C."CCaption" || '|' || C."CHint" FROM "LANXC.DB" C
                                           JOIN "LANXT.DB" T USING ("TID") JOIN "LANXN.DB" N USING ("NID")
                                         WHERE T."TName" = ? AND N."NName" = ? AND C."LID" = ?)",
                                      {key.first, key.second}, {StrToInt(lid)});
        if (stored != std::vector<std::string>{caption + "|" + hint})
            Broken("caption " + key.first + "." + key.second + " of " + display + " is not stored as " + value);
    }
}

// The component with the steps of a language choice at hand, without the
// INI file (whose write may refuse a display name that the file gave).
class TApplyingLANX : public TLANX {
public:
    using TLANX::TLANX;
    // Opens the tables, makes the language current, applies its locale
    // settings and translates the owner, as SetLanguage does.
    bool Apply(const std::string& display) {
        OpenTables();
        // An unknown language returns before any locale setting or caption is touched; the caller
        // treats false as a broken rule.
        if (!LocateLanguage(display)) return false;
        ApplyLocale();
        TranslateComponent(Owner());
        return true;
    }
};

// An import that ran to its end gave a language that can be applied: its
// locale settings and its captions, formats and masks (on a form with the
// kinds of components the walk has rules for, and a grid that shows every
// field of a table in its new formats) go through without an error.
void CheckApplicable(const std::string& db, const std::string& display) {
    // The format settings are shared by the whole process, so they are reset here to keep the
    // result independent of earlier inputs.
    LoadDefaultFormatSettings();
    // The form owns every component created below with &form and frees them when it goes out of
    // scope, on an exception too; hence no deletes.
    TForm form(nullptr);
    auto* table = new TTable(&form);
    table->SetName("Table1");
    table->SetDatabaseName(db);
    table->SetTableName("DEMO.DB");
    auto* source = new TDataSource(&form);
    source->SetName("DataSource1");
    source->SetDataSet(table);
    auto* grid = new TDBGrid(&form);
    grid->SetName("DBGrid1");
    grid->SetParent(&form);
    grid->SetDataSource(source);
    auto addControl = [&](TControl* control, const char* name) {
        control->SetName(name);
        control->SetParent(&form);
    };
    addControl(new TLabel(&form), "Label1");
    addControl(new TButton(&form), "STRINGbtn");
    addControl(new TBitBtn(&form), "OKbtn");
    addControl(new TEdit(&form), "Edit1");
    addControl(new TPanel(&form), "VENDORpnl");
    auto* menu = new TMainMenu(&form);
    menu->SetName("MainMenu1");
    auto* item = new TMenuItem(&form);
    item->SetName("Datei1");
    menu->Items()->Add(item);
    new TSaveDialog(&form);
    auto* lanx = new TApplyingLANX(&form);
    lanx->SetDatabaseName(db);
    // Given without the dot, while the tables were created with the suffix ".DB".
    lanx->SetTableExtention("DB");
    lanx->SetDataSetTranslate(true);
    try {
        // Opened before the language is applied, so that the translation meets an open data set
        // with its fields, and the grid has cells to show in the new formats.
        table->Open();
        if (!lanx->Apply(display)) Broken("the imported language " + display + " cannot be chosen");
        // What the demo's date panel shows, in the new long date format, and
        // the grid's cells: formatted text, which never holds a NUL byte.
        std::string formatted;
        // The seed rows bring the edge cases: a stamp of 1899-12-30, which is day zero of a
        // TDateTime, and a row whose fields are all NULL.
        table->First();
        while (!table->Eof()) {
            formatted += FormatDateTime("dddddd", table->FieldByName("DateField")->AsDateTime());
            formatted += FormatDateTime("c", table->FieldByName("Stamp")->AsDateTime());
            table->Next();
        }
        std::string shown;
        for (int c = 0; c < grid->ColumnCount(); ++c) {
            shown += " [" + grid->ColumnTitle(c) + "]";
            for (int r = 0; r < grid->RecordCount(); ++r) {
                shown += " " + grid->CellText(c, r);
                // Column titles go into the report text but not into the text searched for NUL
                // bytes, because they are not formatted values.
                formatted += grid->CellText(c, r);
            }
        }
        if (formatted.find('\0') != std::string::npos) Broken("formatted text holds a NUL byte:" + shown);
        Outcome("applied:" + shown);
    } catch (const std::exception& e) {
        // THarnessFailure is a std::exception as well, so a Broken from inside the try block is
        // caught here and raised again with this text in front.
        Broken(std::string("applying the imported language raised a ") + typeid(e).name() + ": " + e.what());
    }
    // A failure above leaves without this reset; the one on entry covers the next call.
    LoadDefaultFormatSettings();
}

}  // namespace

void FuzzImport(std::string_view input) {
    const std::string db = ScratchDir() + "/import.db";
    const std::string file = ScratchDir() + "/import.ini";
    // SQLite would take a write-ahead log left by the previous input as belonging to the new file
    // of the same name. Usually there is none, so the result of the removal is ignored.
    for (const char* ext : {"-wal", "-shm"}) std::remove((db + ext).c_str());
    WriteBytes(db, TemplateBytes());
    WriteBytes(file, input);

    // Stays 1 when the import raises, which marks that no result came back; the later checks on
    // the file's contents are then skipped.
    int16_t result = 1;
    {
        // The inner scope frees the owner, and with it the component and its tables, before the
        // checks open their own connection.
        TComponent owner(nullptr);
        auto* lanx = new TLANX(&owner);
        lanx->SetDatabaseName(db);
        lanx->SetTableExtention("DB");
        try {
            result = lanx->ImportFromFile(file);
            Outcome("import: " + std::to_string(result));
        } catch (const Exception& e) {
            const bool documented = dynamic_cast<const EConvertError*>(&e) || dynamic_cast<const EDatabaseError*>(&e) ||
                                    dynamic_cast<const EListError*>(&e) || dynamic_cast<const EIniFileException*>(&e);
            // Thrown from within a handler, this is not caught by the next catch clause of the
            // same try block, so its text arrives unchanged.
            if (!documented) Broken(std::string("the import raised a ") + typeid(e).name() + ": " + e.Message());
            Outcome(std::string("import: ") + typeid(e).name() + ": " + e.Message());
        } catch (const std::exception& e) {
            Broken(std::string("the import raised a ") + typeid(e).name() + ": " + e.what());
        }
        if (result != 1 && result != 0 && result != -255) Broken("the import returned " + std::to_string(result));
    }
    TCheck check(db);
    // Runs after failed imports too: whatever was committed before the error has to be consistent,
    // and the seed rows have to be there.
    CheckConsistent(check);
    if (result != 0) return;
    CheckImported(check, file);
    TIniFile ini(file);
    TStringList languages;
    ini.ReadSection("Lang", languages);
    // The last listed language is the one whose strings and captions were just compared, so its
    // contents are known when it is applied to a form. The name is cut as the import stored it.
    if (languages.Count() > 0) CheckApplicable(db, Short(languages[languages.Count() - 1]));
}

}  // namespace lanx::fuzz
