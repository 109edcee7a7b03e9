/*
 * Turns date, time and number values into text and back. IsoText writes the stored form, and
 * ParseIso reads it with a cursor that ParseIsoTime and Digits move through the string.
 * ParseDateTime tries that form first and the locale's parsers second, while ParseFloat starts
 * with the locale and falls back on C notation. Parsers answer bad input with false; IsoText
 * throws for a value out of range.
 */
#include "FieldFormat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace lanx::dbformat {

namespace {

// Reads exactly `count` digits at s[pos]; advances pos.
bool Digits(const std::string& s, size_t& pos, int count, int& value) {
    value = 0;
    for (int i = 0; i < count; ++i, ++pos) {
        // The length is tested before the character is read, so text that ends early fails here.
        // After a failure pos and value are left part-way, and the callers give up at once.
        if (pos >= s.size() || s[pos] < '0' || s[pos] > '9') return false;
        value = value * 10 + (s[pos] - '0');
    }
    return true;
}

bool ParseIsoTime(const std::string& s, size_t& pos, TDateTime& t) {
    int h, m, sec = 0, ms = 0;
    if (!Digits(s, pos, 2, h) || pos >= s.size() || s[pos++] != ':' || !Digits(s, pos, 2, m)) return false;
    if (pos < s.size() && s[pos] == ':') {
        ++pos;
        if (!Digits(s, pos, 2, sec)) return false;
        if (pos < s.size() && s[pos] == '.') {
            ++pos;
            // Up to three digits count; more are read and dropped.
            int n = 0;
            while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
                if (n < 3) ms = ms * 10 + (s[pos] - '0');
                ++n;
                ++pos;
            }
            if (n == 0) return false;
            // Scales a short fraction to milliseconds: ".5" gives ms 5 and n 1, and two rounds
            // make it 500.
            for (; n < 3; ++n) ms *= 10;
        }
    }
    return TryEncodeTime(h, m, sec, ms, t);
}

bool ValidDateTime(TDateTime v) {
    // Both bounds are exclusive. The time of a negative value moves it away from zero, so the
    // lowest whole day let through, -693593, also passes with a time, as in -693593.75.
    return std::isfinite(v) && v > -693594.0 && v < 2958466.0;
}

}  // namespace

std::string IsoText(TFieldType type, TDateTime v) {
    if (!ValidDateTime(v)) throw EConvertError(Format("Ungültiger Datumswert %s", {FloatText(v, 15)}));
    char date[16] = "", time[24] = "";
    if (type != ftTime) {
        int y, m, d;
        DecodeDate(v, y, m, d);
        std::snprintf(date, sizeof date, "%04d-%02d-%02d", y, m, d);
    }
    if (type != ftDate) {
        int h, mi, s, ms;
        DecodeTime(v, h, mi, s, ms);
        if (ms)
            std::snprintf(time, sizeof time, "%02d:%02d:%02d.%03d", h, mi, s, ms);
        else
            std::snprintf(time, sizeof time, "%02d:%02d:%02d", h, mi, s);
    }
    if (type == ftDate) return date;
    if (type == ftTime) return time;
    return std::string(date) + " " + time;
}

bool ParseIso(const std::string& s, TDateTime& v) {
    size_t pos = 0;
    // A colon at index 2 marks a time alone, as in "12:30"; a date has a digit of its year there.
    if (s.size() >= 5 && s[2] == ':') {
        if (!ParseIsoTime(s, pos, v)) return false;
        return pos == s.size();
    }
    int y, m, d;
    if (!Digits(s, pos, 4, y) || pos >= s.size() || s[pos++] != '-' || !Digits(s, pos, 2, m) ||
        pos >= s.size() || s[pos++] != '-' || !Digits(s, pos, 2, d))
        return false;
    TDateTime date;
    if (!TryEncodeDate(y, m, d, date)) return false;
    if (pos == s.size()) {
        v = date;
        return true;
    }
    if (s[pos] != ' ' && s[pos] != 'T') return false;
    ++pos;
    TDateTime time;
    if (!ParseIsoTime(s, pos, time) || pos != s.size()) return false;
    // The fraction points away from zero on both sides: day -2 at 06:00 is -2 - 0.25 = -2.25,
    // whereas adding would give -1.75, a time on day -1.
    v = date < 0 ? date - time : date + time;
    return true;
}

std::string FloatText(double v, int precision) { return FloatToStrF(v, ffGeneral, precision, 0); }

std::string FormatNumber(const std::string& format, double v) { return FormatFloat(format, v); }

std::string CurrencyText(double v, bool display, int precision) {
    return FloatToStrF(v, display ? ffCurrency : ffFixed, precision, CurrencyDecimals);
}

std::string DateTimeText(TFieldType type, TDateTime v, const std::string& format) {
    if (!format.empty()) return FormatDateTime(format, v);
    switch (type) {
    case ftDate: return DateToStr(v);
    case ftTime: return TimeToStr(v);
    default: return DateTimeToStr(v);
    }
}

bool ParseFloat(const std::string& s, double& v) {
    if (TryStrToFloat(s, v)) return true;
    // The C form, as other programs may have stored it.
    const std::string t = Trim(s);
    if (t.empty()) return false;
    char* end = nullptr;
    v = std::strtod(t.c_str(), &end);
    // Text left over, as in "1.5x", and overflow to infinity both fail; v has been written by
    // then, so callers must go by the result.
    return end && *end == '\0' && std::isfinite(v);
}

bool ParseDateTime(TFieldType type, const std::string& s, TDateTime& v) {
    if (ParseIso(Trim(s), v)) return true;
    switch (type) {
    case ftDate: return TryStrToDate(s, v);
    case ftTime: return TryStrToTime(s, v);
    default: return TryStrToDateTime(s, v);
    }
}

}  // namespace lanx::dbformat
