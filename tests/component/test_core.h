// Helpers for the tests of the component's class, tables, text splitting and
// locale settings: rows written straight into the fixture's tables (values
// bound, never spliced into SQL) and the application INI file.
#pragma once

#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "DBTables.h"
#include "LanxFixture.h"

namespace lanx::test {

// The settings table's columns after LID, in table order.
inline const std::vector<std::string> kSettingsColumnNames = {
    "CurrencyString", "CurrencyFormat",  "NegCurrFormat",   "ThousandSeparator", "DecimalSeparator",
    "CurrencyDecimals", "DateSeparator", "ShortDateFormat", "LongDateFormat",    "TimeSeparator",
    "TimeAMString",   "TimePMString",    "ShortTimeFormat", "LongTimeFormat",    "ShortMonthNames",
    "LongMonthNames", "ShortDayNames",   "LongDayNames"};

// A complete settings row (Czech), every value different from the run-time
// library's English defaults.
inline std::map<std::string, TVarRec> CzechSettings() {
    return {
        {"CurrencyString", "Kč"},
        {"CurrencyFormat", 3},
        {"NegCurrFormat", 8},
        {"ThousandSeparator", "\u00A0"},
        {"DecimalSeparator", ","},
        {"CurrencyDecimals", 1},
        {"DateSeparator", "."},
        {"ShortDateFormat", "d.m.yyyy"},
        {"LongDateFormat", "d. mmmm yyyy"},
        {"TimeSeparator", "\u2236"},
        {"TimeAMString", "dop."},
        {"TimePMString", "odp."},
        {"ShortTimeFormat", "H.nn"},
        {"LongTimeFormat", "H.nn.ss"},
        {"ShortMonthNames", "led|úno|bře|dub|kvě|čvn|čvc|srp|zář|říj|lis|pro"},
        {"LongMonthNames", "leden|únor|březen|duben|květen|červen|červenec|srpen|září|říjen|listopad|prosinec"},
        {"ShortDayNames", "ne|po|út|st|čt|pá|so"},
        {"LongDayNames", "neděle|pondělí|úterý|středa|čtvrtek|pátek|sobota"},
    };
}

// s repeated n times.
inline std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

class CoreTest : public LanxTest {
protected:
    // Appends one row to a table of the fixture's database, values by
    // column position.
    void Append(const std::string& table, const std::vector<TVarRec>& values) {
        TTable t(nullptr);
        t.SetDatabaseName(Db);
        t.SetTableName(table);
        t.Open();
        t.AppendRecord(values);
    }

    // Appends a language row; returns the LID the database gave it.
    int32_t AddLanguageRow(const std::string& lang, const std::string& region, const std::string& display) {
        TTable t(nullptr);
        t.SetDatabaseName(Db);
        t.SetTableName("LANXL.DB");
        t.Open();
        t.AppendRecord({0, lang, region, display});
        return t.FieldByName("LID")->AsInteger();
    }

    // Appends a settings row for the language: `values` by column name,
    // columns not named stay NULL.
    void AddSettingsRow(int32_t lid, const std::map<std::string, TVarRec>& values) {
        std::vector<TVarRec> row{lid};
        for (const auto& column : kSettingsColumnNames) {
            auto it = values.find(column);
            row.push_back(it == values.end() ? TVarRec() : it->second);
        }
        Append("LANXE.DB", row);
    }

    // Replaces the application INI file "TEST.INI".
    void WriteIni(const std::string& text) {
        std::ofstream out(IniPath(), std::ios::binary | std::ios::trunc);
        out << text;
        ASSERT_TRUE(out.good());
    }
};

}  // namespace lanx::test
