/*
 * Supplies UTF-8 text handling, number parsing and date arithmetic as functions that share no
 * changing state. Functions that count or cut characters step through the text with CharBytes, so
 * they agree on what one character is, even in malformed text. Number parsing ends in TryDigits,
 * with the callers adding sign, prefix and range rules. A date is a double whose whole part counts
 * days from 1899-12-30 and whose fraction is the time of day; decoding goes through SplitDateTime
 * first. The Try functions report failure as false, and StrToInt, EncodeDate and EncodeTime turn
 * that into an EConvertError.
 */
#include "SysUtils.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace lanx {

Exception::Exception(std::string message) : FMessage(std::move(message)) {}
Exception::~Exception() = default;

EListError::EListError() : Exception("Listenindex außerhalb des zulässigen Bereichs") {}

// ---------------------------------------------------------------------------
// UTF-8

namespace {

// Length in bytes of the character starting at s[i]: the length of a
// well-formed sequence, or 1 for a byte that starts none.
size_t CharBytes(std::string_view s, size_t i) {
    // Checks the whole sequence: length from the lead byte, continuation bytes, then overlong
    // forms, surrogates and values above 0x10FFFF. A bad byte counts as one character, so callers
    // advance by at least 1 and do not run past the end. E2 82 AC gives 3; E2 82 at the end of the
    // text gives 1.
    const auto b = static_cast<unsigned char>(s[i]);
    size_t len;
    char32_t min;
    if (b < 0x80) return 1;
    if (b >= 0xC2 && b <= 0xDF) { len = 2; min = 0x80; }
    else if (b >= 0xE0 && b <= 0xEF) { len = 3; min = 0x800; }
    else if (b >= 0xF0 && b <= 0xF4) { len = 4; min = 0x10000; }
    else return 1;
    if (i + len > s.size()) return 1;
    // The mask keeps the value bits of the lead byte: 0x7F >> 3 is 0x0F for a three-byte sequence.
    char32_t cp = b & (0x7F >> len);
    for (size_t k = 1; k < len; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80) return 1;
        cp = (cp << 6) | (c & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 1;
    return len;
}

// Byte offset of character number n (or s.size() when s is shorter).
size_t OffsetOfChar(std::string_view s, int n) {
    size_t i = 0;
    for (int k = 0; k < n && i < s.size(); ++k) i += CharBytes(s, i);
    return i;
}

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

}  // namespace

int Utf8Length(std::string_view s) {
    int n = 0;
    for (size_t i = 0; i < s.size(); i += CharBytes(s, i)) ++n;
    return n;
}

std::string CutChars(std::string_view s, int n) {
    if (n <= 0) return {};
    if (s.size() <= static_cast<size_t>(n)) return std::string(s);  // fast path: bytes >= chars
    return std::string(s.substr(0, OffsetOfChar(s, n)));
}

std::string CopyChars(std::string_view s, int start, int count) {
    // A start before the text uses up part of the count: start -1 with count 3 copies the first
    // two characters.
    if (start < 0) { count += start; start = 0; }
    if (count <= 0) return {};
    const size_t from = OffsetOfChar(s, start);
    const std::string_view rest = s.substr(from);
    return std::string(rest.substr(0, OffsetOfChar(rest, count)));
}

char32_t FirstChar(std::string_view s) {
    if (s.empty()) return 0;
    const size_t len = CharBytes(s, 0);
    const auto b = static_cast<unsigned char>(s[0]);
    // A malformed byte comes back as its own value, so a stray 0xFF gives 255, the same as the
    // code point of that number.
    if (len == 1) return b;
    char32_t cp = b & (0x7F >> len);
    for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[k]) & 0x3F);
    return cp;
}

// The tests run upwards, and the surrogate range must come before the general three-byte case that
// contains it. 0x20AC becomes E2 82 AC. Code 0 gives one NUL byte, not an empty text.
std::string CharToUtf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c >= 0xD800 && c <= 0xDFFF) {
        out = "\xEF\xBF\xBD";  // a surrogate is no character of its own
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c <= 0x10FFFF) {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out = "\xEF\xBF\xBD";  // U+FFFD for a value that is no code point
    }
    return out;
}

bool IsValidUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const size_t len = CharBytes(s, i);
        // CharBytes returns 1 for ASCII and for a malformed byte alike; the high bit tells them
        // apart.
        if (len == 1 && static_cast<unsigned char>(s[i]) >= 0x80) return false;
        i += len;
    }
    return true;
}

// Folds ASCII letters only and compares bytes as unsigned, so non-ASCII characters sort after
// ASCII, and 'ä' and 'Ä' differ. A text that is the beginning of the other comes first.
int CompareText(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const auto ca = static_cast<unsigned char>(AsciiUpper(a[i]));
        const auto cb = static_cast<unsigned char>(AsciiUpper(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CompareText(a, b) == 0;
}

std::string UpperCase(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = AsciiUpper(c);
    return r;
}

std::string LowerCase(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = AsciiLower(c);
    return r;
}

std::string Trim(std::string_view s) {
    // Every byte up to 32 counts as blank, control characters included; a no-break space stays.
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= 32) ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32) --e;
    return std::string(s.substr(b, e - b));
}

std::string Format(std::string_view fmt, std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(fmt.size() + 32);
    // Arguments are used in order, for %s and %d alike, and are not scanned for placeholders
    // themselves. A placeholder with no argument left is copied as it stands.
    auto next = args.begin();
    for (size_t i = 0; i < fmt.size(); ++i) {
        if (fmt[i] == '%' && i + 1 < fmt.size()) {
            const char k = fmt[i + 1];
            if (k == '%') { out += '%'; ++i; continue; }
            if ((k == 's' || k == 'd') && next != args.end()) { out += *next++; ++i; continue; }
        }
        out += fmt[i];
    }
    return out;
}

// ---------------------------------------------------------------------------
// Integers

std::string IntToStr(int64_t value) { return std::to_string(value); }

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The value of digits in base 10 or 16 (the whole text, at least one digit,
// hexadecimal in either case); false when it is beyond 32 bits.
bool TryDigits(std::string_view s, unsigned base, uint32_t& value) {
    if (s.empty()) return false;
    uint64_t acc = 0;
    for (const char c : s) {
        unsigned d;
        if (c >= '0' && c <= '9') d = static_cast<unsigned>(c - '0');
        else if (base == 16 && c >= 'a' && c <= 'f') d = static_cast<unsigned>(c - 'a' + 10);
        else if (base == 16 && c >= 'A' && c <= 'F') d = static_cast<unsigned>(c - 'A' + 10);
        else return false;
        acc = acc * base + d;
        // Checked after each digit: acc is at most 0xFFFFFFFF before a step, so acc * 16 + 15
        // cannot overflow 64 bits, however long the text is.
        if (acc > 0xFFFFFFFFull) return false;
    }
    value = static_cast<uint32_t>(acc);
    return true;
}

// An optional sign and decimal digits, within the 32-bit signed range.
bool TrySignedDecimal(std::string_view s, int32_t& value) {
    const bool negative = !s.empty() && s[0] == '-';
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) s.remove_prefix(1);
    uint32_t magnitude;
    if (!TryDigits(s, 10, magnitude)) return false;
    // Widened to 64 bits first, so 2147483648 can be negated and passes as INT32_MIN, while the
    // same number without a minus is rejected.
    const int64_t v = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
    if (v < INT32_MIN || v > INT32_MAX) return false;
    value = static_cast<int32_t>(v);
    return true;
}

// Hexadecimal digits naming a 32-bit pattern, taken as its signed value.
bool TryHexPattern(std::string_view s, int32_t& value) {
    uint32_t pattern;
    if (!TryDigits(s, 16, pattern)) return false;
    value = static_cast<int32_t>(pattern);
    return true;
}

}  // namespace

bool TryStrToInt(std::string_view s, int32_t& value) {
    size_t i = 0;
    while (i < s.size() && IsBlank(s[i])) ++i;
    s.remove_prefix(i);
    // No sign may stand before '$': "$FFFFFFFF" gives -1, but "-$1" fails. value changes only on
    // success.
    if (!s.empty() && s[0] == '$') return TryHexPattern(s.substr(1), value);
    return TrySignedDecimal(s, value);
}

// Differs from TryStrToInt in taking 0x instead of '$' and in rejecting leading blanks.
bool TryProfileStrToInt(std::string_view s, int32_t& value) {
    if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) return TryHexPattern(s.substr(2), value);
    return TrySignedDecimal(s, value);
}

int32_t StrToInt(std::string_view s) {
    int32_t v;
    if (!TryStrToInt(s, v)) throw EConvertError(Format("'%s' ist kein gültiger Integerwert", {s}));
    return v;
}

int32_t StrToIntDef(std::string_view s, int32_t def) {
    int32_t v;
    return TryStrToInt(s, v) ? v : def;
}

// ---------------------------------------------------------------------------
// Dates

namespace {

// Days from 0001-01-01 to 1899-12-30.
constexpr int64_t kDelta = 693594;
constexpr double kMSecsPerDay = 86400000.0;

}  // namespace

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int year, int month) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return days[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

bool TryEncodeDate(int year, int month, int day, TDateTime& result) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return false;
    int64_t days = day;
    for (int m = 1; m < month; ++m) days += DaysInMonth(year, m);
    // The full years before this one, with their leap days, are added next. For 1900-01-01 that is
    // 1 + 1899 * 365 + 474 - 18 + 4 = 693596, and less kDelta the result is 2.
    const int64_t y = year - 1;
    days += y * 365 + y / 4 - y / 100 + y / 400;
    // days counts 0001-01-01 as day 1; TDateTime 0 is 1899-12-30.
    result = static_cast<double>(days - kDelta);
    return true;
}

TDateTime EncodeDate(int year, int month, int day) {
    TDateTime r;
    if (!TryEncodeDate(year, month, day, r)) throw EConvertError("Ungültiges Argument für Datumskodierung");
    return r;
}

bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& result) {
    if (hour < 0 || hour > 23 || min < 0 || min > 59 || sec < 0 || sec > 59 || msec < 0 || msec > 999)
        return false;
    // Noon gives 43200000 / 86400000 = 0.5.
    result = ((hour * 3600000.0) + min * 60000.0 + sec * 1000.0 + msec) / kMSecsPerDay;
    return true;
}

TDateTime EncodeTime(int hour, int min, int sec, int msec) {
    TDateTime r;
    if (!TryEncodeTime(hour, min, sec, msec, r)) throw EConvertError("Ungültiges Argument für Zeitkodierung");
    return r;
}

namespace {

// Whole days and milliseconds of the day; for dates before 1899-12-30 the
// fraction counts forward from midnight of the day, as the integer part names it.
void SplitDateTime(TDateTime value, int64_t& days, int64_t& msecs) {
    // NaN and the infinities are treated like 0, which is midnight on 1899-12-30.
    if (!std::isfinite(value)) { days = 0; msecs = 0; return; }
    // Far outside every valid date: keep the day count representable (and
    // invalid) instead of converting a value no integer can hold.
    constexpr double kFar = 1e15;
    if (std::fabs(value) >= kFar) { days = static_cast<int64_t>(value < 0 ? -kFar : kFar); msecs = 0; return; }
    const double whole = std::trunc(value);
    days = static_cast<int64_t>(whole);
    // The absolute value makes the fraction count forwards for negative values too: -1.25 is day
    // -1 at 06:00. Rounding absorbs the small error of a fraction that a double cannot hold
    // exactly.
    msecs = static_cast<int64_t>(std::llround(std::fabs(value - whole) * kMSecsPerDay));
    if (msecs >= 86400000) { msecs -= 86400000; days += value < 0 ? -1 : 1; }
}

}  // namespace

void DecodeDate(TDateTime value, int& year, int& month, int& day) {
    int64_t d, ms;
    SplitDateTime(value, d, ms);
    int64_t t = d + kDelta - 1;  // days since 0001-01-01, 0-based
    // 3652058 is 9999-12-31, the last day TryEncodeDate accepts; outside the range all three
    // results are 0.
    if (t < 0 || t > 3652058) { year = month = day = 0; return; }
    // 400-, 100-, 4- and 1-year cycles.
    int64_t y = 1;
    y += 400 * (t / 146097); t %= 146097;
    // The last day of a 400-year cycle has t = 146096, and 146096 / 36524 is 4, one century too
    // many; the cap keeps it in the fourth. The cap on k does the same for 31 December of a leap
    // year.
    int64_t c = t / 36524; if (c == 4) c = 3; y += 100 * c; t -= c * 36524;
    y += 4 * (t / 1461); t %= 1461;
    int64_t k = t / 365; if (k == 4) k = 3; y += k; t -= k * 365;
    year = static_cast<int>(y);
    month = 1;
    while (t >= DaysInMonth(year, month)) { t -= DaysInMonth(year, month); ++month; }
    day = static_cast<int>(t + 1);
}

void DecodeTime(TDateTime value, int& hour, int& min, int& sec, int& msec) {
    int64_t d, ms;
    SplitDateTime(value, d, ms);
    hour = static_cast<int>(ms / 3600000);
    min = static_cast<int>(ms / 60000 % 60);
    sec = static_cast<int>(ms / 1000 % 60);
    msec = static_cast<int>(ms % 1000);
}

int DayOfWeek(TDateTime value) {
    int64_t d, ms;
    SplitDateTime(value, d, ms);
    // 1899-12-30 was a Saturday (7).
    int64_t w = (d + 6) % 7;
    // A C++ remainder keeps the sign of the dividend, so days before 1899-12-24 need this
    // correction. The result runs from 1 for Sunday to 7 for Saturday; day 2, a Monday, gives 2.
    if (w < 0) w += 7;
    return static_cast<int>(w) + 1;
}

TDateTime Now() {
    // One clock reading supplies both the seconds and the milliseconds, so the two belong
    // together.
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    // tm_year counts from 1900 and tm_mon from 0. tm_sec can be 60 in a leap second, which
    // EncodeTime would refuse with an exception, hence the cap at 59.
    return EncodeDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday) +
           EncodeTime(tm.tm_hour, tm.tm_min, std::min(tm.tm_sec, 59), static_cast<int>(ms));
}

TDateTime Date() { return std::trunc(Now()); }
TDateTime Time() { return Now() - Date(); }

}  // namespace lanx
