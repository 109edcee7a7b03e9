// Helpers for the tests of the maintenance operations, the export and the
// import: files as bytes, rows read straight from the database, and the
// example language used by several tests.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Forms.h"
#include "LanxFixture.h"
#include "StdCtrls.h"

namespace lanx::test {

inline bool FileExists(const std::string& path) { return std::filesystem::exists(path); }

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A file's sections in file order, each with its "key=value" lines as they
// stand; read plainly, line by line (lines end in LF).
using TSections = std::vector<std::pair<std::string, std::vector<std::string>>>;
inline TSections Sections(const std::string& bytes) {
    TSections sections;
    std::istringstream in(bytes);
    std::string line;
    while (std::getline(in, line)) {
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']')
            sections.emplace_back(line.substr(1, line.size() - 2), std::vector<std::string>{});
        else if (!sections.empty())
            sections.back().second.push_back(line);
    }
    return sections;
}

// The lines of one section; empty when the file has no such section.
inline std::vector<std::string> SectionLines(const std::string& bytes, const std::string& name) {
    for (auto& [section, lines] : Sections(bytes))
        if (section == name) return lines;
    return {};
}

// The rows of a query on a database file, each row's columns joined by "|"
// (NULL shown as "<null>"); {"<error: ...>"} when the query fails.
inline std::vector<std::string> Query(const std::string& dbFile, const std::string& sql) {
    sqlite3* db = nullptr;
    std::vector<std::string> rows;
    if (sqlite3_open_v2(dbFile.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return {"<error: open>"};
    }
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
        rows = {std::string("<error: ") + sqlite3_errmsg(db) + ">"};
    } else {
        while (sqlite3_step(s) == SQLITE_ROW) {
            std::string row;
            for (int i = 0; i < sqlite3_column_count(s); ++i) {
                if (i) row += '|';
                row += sqlite3_column_type(s, i) == SQLITE_NULL
                           ? "<null>"
                           : std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, i)),
                                         static_cast<size_t>(sqlite3_column_bytes(s, i)));
            }
            rows.push_back(std::move(row));
        }
    }
    sqlite3_finalize(s);
    sqlite3_close_v2(db);
    return rows;
}

// A fixture with a component on a form that holds one label ("Label1"), so
// that a test can see what the translation walk does.
class ExchangeTest : public LanxTest {
protected:
    void SetUp() override {
        LanxTest::SetUp();
        Form = std::make_unique<TForm>(nullptr);
        Label = new TLabel(Form.get());
        Label->SetName("Label1");
        Label->SetCaption("untranslated");
        Lanx = NewComponent(Form.get());
        Lanx->SetAutoTranslate(true);
    }
    void TearDown() override { Form.reset(); }

    std::vector<std::string> Rows(const std::string& sql) const { return Query(Db, sql); }

    // The captions of every language as "display|type|name|caption|hint",
    // in key order.
    std::vector<std::string> Captions() const {
        return Rows(R"(SELECT L."LDisplay", T."TName", N."NName", C."CCaption", C."CHint"
                       FROM "LANXC.DB" C JOIN "LANXL.DB" L USING ("LID") JOIN "LANXT.DB" T USING ("TID")
                       JOIN "LANXN.DB" N USING ("NID") ORDER BY C."LID", C."TID", C."NID")");
    }
    // The message strings of every language as "display|number|text".
    std::vector<std::string> Strings() const {
        return Rows(R"(SELECT L."LDisplay", S."SID", S."SText" FROM "LANXS.DB" S JOIN "LANXL.DB" L USING ("LID")
                       ORDER BY S."LID", S."SID")");
    }
    // The settings row of a language, all nineteen columns but LID.
    std::vector<std::string> SettingsOf(const std::string& display) const {
        return Query(Db, R"(SELECT "CurrencyString", "CurrencyFormat", "NegCurrFormat", "ThousandSeparator",
                            "DecimalSeparator", "CurrencyDecimals", "DateSeparator", "ShortDateFormat",
                            "LongDateFormat", "TimeSeparator", "TimeAMString", "TimePMString", "ShortTimeFormat",
                            "LongTimeFormat", "ShortMonthNames", "LongMonthNames", "ShortDayNames", "LongDayNames"
                            FROM "LANXE.DB" E JOIN "LANXL.DB" L USING ("LID") WHERE L."LDisplay" = ')" +
                             display + "'");
    }

    // The example language: "English (US)" (en_US) with the types TForm (1)
    // and TButton (2), the names Form1, STRINGbtn and OKbtn, three captions,
    // two message strings and a settings row.
    void AddExample() {
        ASSERT_EQ(Lanx->AddLanguage("en", "US", "English (US)"), 0);
        ASSERT_EQ(Lanx->AddType("TForm", 1), 0);
        ASSERT_EQ(Lanx->AddType("TButton", 2), 0);
        for (const char* name : {"Form1", "STRINGbtn", "OKbtn"}) ASSERT_EQ(Lanx->AddName(name), 0);
        ASSERT_EQ(Lanx->AddCaption("English (US)", "TForm", "Form1", "Translation demo", "", false), 0);
        ASSERT_EQ(Lanx->AddCaption("English (US)", "TButton", "STRINGbtn", "Messages",
                                   "Show a message|Shows message string 1", false),
                  0);
        ASSERT_EQ(Lanx->AddCaption("English (US)", "TButton", "OKbtn", "OK", "Accept the entries", false), 0);
        ASSERT_EQ(Lanx->AddString(1, "English (US)", "Welcome to the demonstration.", false), 0);
        ASSERT_EQ(Lanx->AddString(2, "English (US)", "This is the second form.", false), 0);
        Sql(R"(INSERT INTO "LANXE.DB" SELECT "LID", '$', 0, 0, ',', '.', 2, '/', 'm/d/yy', 'dddd, mmmm d, yyyy',
               ':', 'AM', 'PM', 'h:nn AMPM', 'h:nn:ss AMPM', 'Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec',
               'January|February|March|April|May|June|July|August|September|October|November|December',
               'Sun|Mon|Tue|Wed|Thu|Fri|Sat', 'Sunday|Monday|Tuesday|Wednesday|Thursday|Friday|Saturday'
               FROM "LANXL.DB" WHERE "LDisplay" = 'English (US)')");
    }

    std::unique_ptr<TForm> Form;
    TLabel* Label = nullptr;
    TTestLANX* Lanx = nullptr;
};

// The example language as the export writes it into a new file.
inline std::string ExampleFile() { return ReadFile(std::string(LANX_COMPONENT_DATA) + "/example-en_US.ini"); }

}  // namespace lanx::test
