// Dates and times as text: FormatDateTime and the StrTo... readers.

#include "SysUtils.h"

#include "FormatText.h"

#include <cmath>

namespace lanx {

namespace {

// Changes ASCII letters only, whatever the locale; the bytes of multi-byte UTF-8 characters pass
// through as they are.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// Whether fmt holds word (lower case) at pos, without regard to case.
bool HasWordAt(std::string_view fmt, size_t pos, std::string_view word) {
    if (pos + word.size() > fmt.size()) return false;
    for (size_t k = 0; k < word.size(); ++k)
        if (Lower(fmt[pos + k]) != word[k]) return false;
    return true;
}

// Length of the run of the letter lower (either case) that starts at pos.
size_t RunLength(std::string_view fmt, size_t pos, char lower) {
    size_t n = 0;
    while (pos + n < fmt.size() && Lower(fmt[pos + n]) == lower) ++n;
    return n;
}

// Where the quoted text that opens at pos ends (past its closing quote, or
// the end of fmt when it is never closed).
size_t QuoteEnd(std::string_view fmt, size_t pos) {
    // Looks for the same kind of quote that opened the text, so an apostrophe may stand inside
    // double quotes.
    const size_t close = fmt.find(fmt[pos], pos + 1);
    return close == std::string_view::npos ? fmt.size() : close + 1;
}

// Length of the am/pm specifier at pos: "am/pm" 5, "a/p" 3, "ampm" 4, or 0.
size_t AmPmLength(std::string_view fmt, size_t pos) {
    if (HasWordAt(fmt, pos, "am/pm")) return 5;
    if (HasWordAt(fmt, pos, "a/p")) return 3;
    if (HasWordAt(fmt, pos, "ampm")) return 4;
    return 0;
}

// Whether an am/pm specifier follows pos before the next h (quoted text skipped).
bool TwelveHourClock(std::string_view fmt, size_t pos) {
    while (pos < fmt.size()) {
        const char c = Lower(fmt[pos]);
        if (c == '"' || c == '\'') { pos = QuoteEnd(fmt, pos); continue; }
        // Each h looks only as far as the next one. In "hh:nn hh am/pm" the first hour is
        // therefore shown on the 24-hour clock and the second on the 12-hour clock.
        if (c == 'h') return false;
        if (c == 'a' && AmPmLength(fmt, pos) > 0) return true;
        ++pos;
    }
    return false;
}

// Marks where plain text stops. Append copies everything up to the next such character in one
// piece, so a character added here also needs its own handling there.
bool IsFormatChar(char c) {
    switch (Lower(c)) {
        case 'a': case 'c': case 'd': case 'h': case 'm': case 'n': case 's': case 't': case 'y':
        case '/': case ':': case '"': case '\'':
            return true;
        default:
            return false;
    }
}

struct DateParts {
    int Year, Month, Day, Hour, Min, Sec, MSec, WeekDay;
};

DateParts Decode(TDateTime value) {
    DateParts p{};
    // NaN and the infinities have no date, so they are shown as day 0.
    if (!std::isfinite(value)) value = 0;
    DecodeDate(value, p.Year, p.Month, p.Day);
    if (p.Year == 0) {  // outside 0001-01-01 .. 9999-12-31
        // Replacing the whole value drops the time of day too, so the date and time shown belong
        // to the same value.
        value = 0;
        DecodeDate(value, p.Year, p.Month, p.Day);
    }
    DecodeTime(value, p.Hour, p.Min, p.Sec, p.MSec);
    p.WeekDay = DayOfWeek(value);
    return p;
}

// The result text, bounded to MaxFormatChars characters.
class Output {
public:
    // Append tests this before each specifier, so a long format stops early instead of running on
    // without output.
    bool Full() const { return FChars >= MaxFormatChars; }

    void Add(std::string_view s) {
        if (s.find('\0') != std::string_view::npos) {
            std::string text;
            formattext::Append(text, s);
            AddText(text);
        } else {
            AddText(s);
        }
    }

    void AddNumber(int n, int width) {
        std::string digits = std::to_string(n);
        if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
        AddText(digits);
    }

    std::string Take() { return std::move(FText); }

private:
    // Appends s, which holds no NUL byte, as far as there is room.
    void AddText(std::string_view s) {
        const int room = MaxFormatChars - FChars;
        if (room <= 0) return;
        if (s.size() > static_cast<size_t>(room)) {
            const std::string cut = CutChars(s, room);
            FText += cut;
            FChars += Utf8Length(cut);
        } else {
            FText += s;
            FChars += Utf8Length(s);
        }
    }

    std::string FText;
    int FChars = 0;
};

class DateFormatter {
public:
    explicit DateFormatter(TDateTime value) : P(Decode(value)) {}

    // Appends fmt; level 1 is the caller's format, level 2 a format variable
    // that it brings in. Deeper levels give nothing.
    void Append(std::string_view fmt, int level);

    std::string Take() { return Out.Take(); }

private:
    void Nested(std::string_view fmt, int level) { Append(fmt, level + 1); }

    // Decoded once, so nested formats show the same moment as the format that brought them in.
    const DateParts P;
    Output Out;
};

void DateFormatter::Append(std::string_view fmt, int level) {
    if (level > 2) return;
    bool afterHour = false;  // the last specifier was h or hh
    size_t i = 0;
    while (i < fmt.size() && !Out.Full()) {
        const char c = Lower(fmt[i]);
        if (c == '"' || c == '\'') {
            const size_t close = fmt.find(fmt[i], i + 1);  // an open quote runs to the end
            const size_t textEnd = close == std::string_view::npos ? fmt.size() : close;
            Out.Add(fmt.substr(i + 1, textEnd - i - 1));
            i = close == std::string_view::npos ? fmt.size() : close + 1;
            continue;
        }
        if (c == '/') { Out.Add(formattext::Separator(DateSeparator)); ++i; continue; }
        if (c == ':') { Out.Add(formattext::Separator(TimeSeparator)); ++i; continue; }
        if (!IsFormatChar(fmt[i])) {
            size_t j = i + 1;
            while (j < fmt.size() && !IsFormatChar(fmt[j])) ++j;
            Out.Add(fmt.substr(i, j - i));
            i = j;
            continue;
        }
        if (c == 'a') {
            const size_t len = AmPmLength(fmt, i);
            const bool pm = P.Hour >= 12;
            if (len == 5) Out.Add(fmt.substr(pm ? i + 3 : i, 2));
            else if (len == 3) Out.Add(fmt.substr(pm ? i + 2 : i, 1));
            else if (len == 4) Out.Add(pm ? TimePMString : TimeAMString);
            else Out.Add(fmt.substr(i, 1));  // a lone 'a' is text
            if (len > 0) afterHour = false;
            i += len > 0 ? len : 1;
            continue;
        }
        const size_t count = RunLength(fmt, i, c);
        i += count;
        bool hour = false;
        switch (c) {
            case 'c':
                if (level < 2) {
                    Nested(ShortDateFormat, level);
                    if (P.Hour != 0 || P.Min != 0 || P.Sec != 0 || P.MSec != 0) {
                        Out.Add(" ");
                        Nested(LongTimeFormat, level);
                    }
                }
                break;
            case 'd':
                switch (count) {
                    case 1: Out.AddNumber(P.Day, 1); break;
                    case 2: Out.AddNumber(P.Day, 2); break;
                    case 3: Out.Add(ShortDayNames[P.WeekDay]); break;
                    case 4: Out.Add(LongDayNames[P.WeekDay]); break;
                    case 5: Nested(ShortDateFormat, level); break;
                    default: Nested(LongDateFormat, level); break;
                }
                break;
            case 'm':
                if (afterHour && count <= 2) Out.AddNumber(P.Min, static_cast<int>(count));
                else if (count <= 2) Out.AddNumber(P.Month, static_cast<int>(count));
                else if (count == 3) Out.Add(ShortMonthNames[P.Month]);
                else Out.Add(LongMonthNames[P.Month]);
                break;
            case 'y':
                if (count <= 2) Out.AddNumber(P.Year % 100, 2);
                else Out.AddNumber(P.Year, 4);
                break;
            case 'h': {
                int h = P.Hour;
                if (TwelveHourClock(fmt, i)) {
                    h %= 12;
                    if (h == 0) h = 12;
                }
                Out.AddNumber(h, count == 1 ? 1 : 2);
                hour = true;
                break;
            }
            case 'n': Out.AddNumber(P.Min, count == 1 ? 1 : 2); break;
            case 's': Out.AddNumber(P.Sec, count == 1 ? 1 : 2); break;
            case 't': Nested(count == 1 ? ShortTimeFormat.str() : LongTimeFormat.str(), level); break;
            default: break;
        }
        afterHour = hour;
    }
}

// ---------------------------------------------------------------------------
// Reading

class Scanner {
public:
    explicit Scanner(std::string_view s) : S(s) {}

    void SkipBlanks() {
        while (Pos < S.size() && S[Pos] == ' ') ++Pos;
    }
    bool AtEnd() {
        SkipBlanks();
        return Pos >= S.size();
    }
    // Decimal digits (while the value stays below 1000 before the next one).
    bool Number(int& n, int& digits) {
        SkipBlanks();
        const size_t start = Pos;
        int v = 0;
        while (Pos < S.size() && S[Pos] >= '0' && S[Pos] <= '9' && v < 1000) v = v * 10 + (S[Pos++] - '0');
        if (Pos == start) return false;
        n = v;
        digits = static_cast<int>(Pos - start);
        return true;
    }
    // The separator c; code 0 is none and never matches.
    bool Char(char32_t c) {
        SkipBlanks();
        const std::string u = formattext::Separator(c);
        if (u.empty() || S.substr(Pos).substr(0, u.size()) != u) return false;
        Pos += u.size();
        return true;
    }
    // w without regard to (ASCII) case; never matches an empty w.
    bool Word(std::string_view w) {
        SkipBlanks();
        if (w.empty() || S.size() - Pos < w.size() || !SameText(S.substr(Pos, w.size()), w)) return false;
        Pos += w.size();
        return true;
    }
    // The digits that follow, as thousandths (the first three digits count).
    bool Fraction(int& msec) {
        const size_t start = Pos;
        int v = 0, scale = 100;
        for (; Pos < S.size() && S[Pos] >= '0' && S[Pos] <= '9'; ++Pos, scale /= 10) v += (S[Pos] - '0') * scale;
        msec = v;
        return Pos > start;
    }

private:
    std::string_view S;
    size_t Pos = 0;
};

enum class DateOrder { MDY, DMY, YMD };

// The first d, m or y outside quotes decides: "dd.mm.yyyy" is read as DMY and "yyyy-mm-dd" as YMD.
// A format without these letters counts as MDY.
DateOrder OrderOf(std::string_view fmt) {
    for (size_t i = 0; i < fmt.size();) {
        const char c = Lower(fmt[i]);
        if (c == '"' || c == '\'') { i = QuoteEnd(fmt, i); continue; }
        if (c == 'd') return DateOrder::DMY;
        if (c == 'y') return DateOrder::YMD;
        if (c == 'm') return DateOrder::MDY;
        ++i;
    }
    return DateOrder::MDY;
}

int CurrentYear() {
    int y, m, d;
    DecodeDate(Date(), y, m, d);
    return y;
}

bool ScanDate(Scanner& sc, TDateTime& value) {
    const DateOrder order = OrderOf(ShortDateFormat.str());
    int n1, n2, n3, l1, l2, l3;
    if (!sc.Number(n1, l1) || !sc.Char(DateSeparator) || !sc.Number(n2, l2)) return false;
    int y, m, d;
    // When a second separator is followed by no number, the date still counts as day and month
    // alone, so "5.3." is accepted where the separator is a dot.
    if (sc.Char(DateSeparator) && sc.Number(n3, l3)) {
        int yearDigits = l3;
        switch (order) {
            case DateOrder::MDY: y = n3; m = n1; d = n2; break;
            case DateOrder::DMY: y = n3; m = n2; d = n1; break;
            case DateOrder::YMD: y = n1; m = n2; d = n3; yearDigits = l1; break;
        }
        // The number of digits typed decides, not the value. If the current year is 2024, base is
        // 1974: 80 becomes 1980, while 30 first becomes 1930, lies below base and ends as 2030.
        if (yearDigits <= 2) {
            // Within 50 years before and 49 years after this one.
            const int base = CurrentYear() - 50;
            y += base / 100 * 100;
            if (y < base) y += 100;
        }
        sc.Char(DateSeparator);  // a closing separator may follow
    } else {
        y = CurrentYear();
        // Without a year, YMD reads the month first, just as MDY does.
        if (order == DateOrder::DMY) { d = n1; m = n2; }
        else { m = n1; d = n2; }
    }
    return TryEncodeDate(y, m, d, value);
}

bool ScanAmPm(Scanner& sc, int& baseHour) {
    // The configured texts are tried before the English ones, which are accepted under any
    // setting. baseHour stays as it was when nothing matches.
    if (sc.Word(TimeAMString) || sc.Word("AM")) baseHour = 0;
    else if (sc.Word(TimePMString) || sc.Word("PM")) baseHour = 12;
    else return false;
    return true;
}

bool ScanTime(Scanner& sc, TDateTime& value) {
    int baseHour = -1;
    // The marker is optional and may stand before or after the time, so the result is ignored;
    // baseHour stays -1 when there is none. A second marker is not read after a leading one and is
    // left over, which makes the callers reject the text.
    ScanAmPm(sc, baseHour);
    int hour, min = 0, sec = 0, msec = 0, digits;
    if (!sc.Number(hour, digits)) return false;
    // Minutes and seconds may be missing, so "7" alone is seven o'clock, but a separator must be
    // followed by a number.
    if (sc.Char(TimeSeparator)) {
        if (!sc.Number(min, digits)) return false;
        if (sc.Char(TimeSeparator)) {
            if (!sc.Number(sec, digits)) return false;
            if (sc.Char(DecimalSeparator) && !sc.Fraction(msec)) return false;
        }
    }
    if (baseHour < 0) ScanAmPm(sc, baseHour);
    if (baseHour >= 0) {
        // With a marker only 1 to 12 are hours. 12 AM becomes 0, 12 PM stays 12 and 3 PM becomes
        // 15.
        if (hour == 0 || hour > 12) return false;
        hour = hour % 12 + baseHour;
    }
    return TryEncodeTime(hour, min, sec, msec, value);
}

// The whole of s read by scan, or false (value untouched).
bool ScanAll(std::string_view s, bool (*scan)(Scanner&, TDateTime&), TDateTime& value) {
    Scanner sc(s);
    TDateTime v;
    // AtEnd skips trailing blanks; anything else left over makes the whole text invalid.
    if (!scan(sc, v) || !sc.AtEnd()) return false;
    value = v;
    return true;
}

// The value read by tryRead, or EConvertError with message.
TDateTime Convert(std::string_view s, bool (*tryRead)(std::string_view, TDateTime&), std::string_view message) {
    TDateTime v;
    if (!tryRead(s, v)) throw EConvertError(Format(message, {s}));
    return v;
}

}  // namespace

std::string FormatDateTime(std::string_view format, TDateTime value) {
    DateFormatter f(value);
    // An empty format means the general one. The caller's text starts at level 1, which leaves one
    // level for the format variables it names.
    f.Append(format.empty() ? std::string_view("c") : format, 1);
    return f.Take();
}

// Five d bring in ShortDateFormat, and "tt" below brings in LongTimeFormat.
std::string DateToStr(TDateTime value) { return FormatDateTime("ddddd", value); }
std::string TimeToStr(TDateTime value) { return FormatDateTime("tt", value); }
std::string DateTimeToStr(TDateTime value) { return FormatDateTime("c", value); }

bool TryStrToDate(std::string_view s, TDateTime& value) { return ScanAll(s, ScanDate, value); }
bool TryStrToTime(std::string_view s, TDateTime& value) { return ScanAll(s, ScanTime, value); }

bool TryStrToDateTime(std::string_view s, TDateTime& value) {
    Scanner sc(s);
    TDateTime date, time = 0;
    // The time is optional after a date, and time is 0 without it. A date is stored as whole days
    // with the time as a fraction, so 6:00 on day -2 becomes -2.25, not -1.75.
    if (ScanDate(sc, date) && (sc.AtEnd() || (ScanTime(sc, time) && sc.AtEnd()))) {
        // Before day 0 the time of day still counts forward from midnight.
        value = date >= 0 ? date + time : date - time;
        return true;
    }
    // Reads the text again from its start, since the failed attempt may have consumed part of it.
    // A time on its own is accepted this way.
    return TryStrToTime(s, value);
}

TDateTime StrToDate(std::string_view s) { return Convert(s, TryStrToDate, "'%s' ist kein gültiges Datum"); }
TDateTime StrToTime(std::string_view s) { return Convert(s, TryStrToTime, "'%s' ist keine gültige Zeit"); }
TDateTime StrToDateTime(std::string_view s) {
    return Convert(s, TryStrToDateTime, "'%s' ist kein gültiges Datum und Zeit");
}

}  // namespace lanx
