// Prints the formatting variables as the run-time library filled them before
// main, one "Name=value" line each (a name list's names joined by "|"), and
// the long date of 2024-03-05 formatted with them. The second process of the
// locale tests: the environment it is started with names its locale.
#include <iostream>
#include <string>

#include "SysUtils.h"

// glibc's newlocale builds a list of the directories of LOCPATH on every
// call and never frees it; the locale tests start this program with LOCPATH.
extern "C" const char* __lsan_default_suppressions() { return "leak:__argz_add_sep\nleak:__argz_create_sep\n"; }

namespace {

template <class List>
std::string Joined(const List& names) {
    std::string s;
    for (int i = 1; i <= List::Size; ++i) s += (i > 1 ? "|" : "") + names[i].str();
    return s;
}

}  // namespace

int main() {
    using namespace lanx;
    std::cout << "CurrencyString=" << CurrencyString << "\n"
              << "CurrencyFormat=" << int{CurrencyFormat} << "\n"
              << "NegCurrFormat=" << int{NegCurrFormat} << "\n"
              << "ThousandSeparator=" << CharToUtf8(ThousandSeparator) << "\n"
              << "DecimalSeparator=" << CharToUtf8(DecimalSeparator) << "\n"
              << "CurrencyDecimals=" << int{CurrencyDecimals} << "\n"
              << "DateSeparator=" << CharToUtf8(DateSeparator) << "\n"
              << "ShortDateFormat=" << ShortDateFormat << "\n"
              << "LongDateFormat=" << LongDateFormat << "\n"
              << "TimeSeparator=" << CharToUtf8(TimeSeparator) << "\n"
              << "TimeAMString=" << TimeAMString << "\n"
              << "TimePMString=" << TimePMString << "\n"
              << "ShortTimeFormat=" << ShortTimeFormat << "\n"
              << "LongTimeFormat=" << LongTimeFormat << "\n"
              << "ShortMonthNames=" << Joined(ShortMonthNames) << "\n"
              << "LongMonthNames=" << Joined(LongMonthNames) << "\n"
              << "ShortDayNames=" << Joined(ShortDayNames) << "\n"
              << "LongDayNames=" << Joined(LongDayNames) << "\n"
              << "LongDate=" << FormatDateTime("dddddd", EncodeDate(2024, 3, 5)) << "\n";
    return 0;
}
