// Helpers shared by the parts of the TLANX implementation.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "DB.h"
#include "SysUtils.h"

namespace lanx::clanx {

// A short string: at most 255 characters.
inline std::string ShortText(std::string_view s) { return CutChars(s, ShortStringLength); }

// The settings table's columns 1 to 18, by position: the key each goes
// under in the exchange file, whether it holds an integer, and what an
// import takes when the file lacks the key.
struct TSettingsColumn {
    const char* Key;
    bool Integer;
    const char* TextDefault;
    int32_t IntegerDefault;
};

inline constexpr std::array<TSettingsColumn, 18> kSettingsColumns = {{
    {"CurrencyString", false, "$", 0},
    {"CurrencyFormat", true, "", 1},
    {"NegCurrFormat", true, "", 1},
    {"ThousandSeparator", false, ",", 0},
    {"DecimalSeparator", false, ".", 0},
    {"CurrencyDecimals", true, "", 2},
    {"DateSeparator", false, "-", 0},
    {"ShortDateFormat", false, "yy/mm/dd", 0},
    {"LongDateFormat", false, "yyyy/mm/dd", 0},
    {"TimeSeparator", false, ":", 0},
    {"TimeAMString", false, "am", 0},
    {"TimePMString", false, "pm", 0},
    {"ShortTimeFormat", false, "hh:nn", 0},
    {"LongTimeFormat", false, "hh:nn:ss", 0},
    {"ShortMonthNames", false, "?|?|?|?|?|?|?|?|?|?|?|?|", 0},
    {"LongMonthNames", false, "?|?|?|?|?|?|?|?|?|?|?|?|", 0},
    {"ShortDayNames", false, "?|?|?|?|?|?|?|", 0},
    {"LongDayNames", false, "?|?|?|?|?|?|?|", 0},
}};

// Leaves a data set in browse state on every way out of a scope that may
// fail half-way through a change: a refused row is never posted later by
// whatever moves the data set next.
class TCancelPendingEdit {
public:
    explicit TCancelPendingEdit(TDataSet& dataSet) : FDataSet(dataSet) {}
    ~TCancelPendingEdit() {
        if (FDataSet.State() != dsEdit && FDataSet.State() != dsInsert) return;
        try {
            FDataSet.Cancel();
        } catch (...) {
            // The error that brought us here is the one to report.
        }
    }
    TCancelPendingEdit(const TCancelPendingEdit&) = delete;
    TCancelPendingEdit& operator=(const TCancelPendingEdit&) = delete;

private:
    TDataSet& FDataSet;
};

// Low 16 bits of a 32-bit value, as a signed 16-bit value.
inline int16_t Low16(int32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(v) & 0xFFFFu)); }

}  // namespace lanx::clanx
