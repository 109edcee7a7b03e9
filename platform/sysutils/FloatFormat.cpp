// Floating-point numbers as text: FloatToStrF, FormatFloat, StrToFloat.

#include "SysUtils.h"

#include "FormatText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace lanx {

namespace {

// The most significant digits a value is shown with (the classic extended
// precision); a double has fewer, so these are all it holds.
constexpr int kMaxDigits = 18;

// |value| as decimal digits: value = 0.Digits × 10^Exp. Digits has no
// trailing zeros; it is empty for zero.
struct Decimal {
    // The first digit is never '0', so 123.45 is held as "12345" with Exp 3 and 0.00123 as "123"
    // with Exp -2.
    std::string Digits;
    int Exp = 0;
    bool Zero() const { return Digits.empty(); }
};

// |value| rounded half away from zero to at most precision significant
// digits (1..18) and, when decimals >= 0, to that many decimal places.
Decimal ToDecimal(double value, int precision, int decimals) {
    Decimal r;
    value = std::fabs(value);
    // Zero and non-finite values both give an empty Decimal, so callers must sort out NaN and the
    // infinities before they come here.
    if (value == 0 || !std::isfinite(value)) return r;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*e", kMaxDigits - 1, value);  // d.ddd...e±xx
    std::string digits(1, buf[0]);
    // Skips buf[1], the point that printf writes in the C locale's form, and takes the 17 digits
    // after it.
    digits.append(buf + 2, static_cast<size_t>(kMaxDigits - 1));
    // printf puts one digit before the point while Decimal puts none, hence the added 1: 123.45
    // prints as 1.2345...e+02 and gets Exp 3.
    int exp = std::atoi(std::strchr(buf, 'e') + 1) + 1;

    int keep = std::min(precision, kMaxDigits);
    // exp + decimals counts the digits from the first significant one to the last wanted decimal:
    // 123.45 with one decimal keeps 3 + 1 = 4. The smaller of the two limits wins.
    if (decimals >= 0) keep = std::min(keep, exp + decimals);
    // A negative count means that the first digit lies beyond the one that decides the rounding,
    // as for 0.0006 with two decimals (exp -3, keep -1), so the result is zero. A count of 0 must
    // go on, because 0.006 still rounds up to 0.01.
    if (keep < 0) return r;
    if (keep < kMaxDigits) {
        // The first dropped digit alone decides, read from the 18-digit text: 2.5 without decimals
        // becomes 3, but 2.675 with two becomes 2.67, because the double nearest to it prints as
        // 2.67499...
        const bool up = digits[static_cast<size_t>(keep)] >= '5';
        digits.resize(static_cast<size_t>(keep));
        if (up) {
            int k = keep - 1;
            while (k >= 0 && digits[static_cast<size_t>(k)] == '9') digits[static_cast<size_t>(k--)] = '0';
            if (k >= 0) {
                ++digits[static_cast<size_t>(k)];
            } else {
                // Reached when every kept digit was 9 or none was kept. 9.99 with one decimal goes
                // from "99" to "00", then "100", and the higher exponent makes it 10.
                digits.insert(digits.begin(), '1');
                ++exp;
            }
        }
    }
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    // Nothing is left when no digit was kept and none rounded up. r then still has Exp 0, the one
    // form of zero the callers test for.
    if (digits.empty()) return r;
    r.Digits = std::move(digits);
    r.Exp = exp;
    return r;
}

std::string Sep(char32_t c) { return formattext::Separator(c); }

// Digit i of d counted from the first integer place (i = 0 is 10^(Exp-1)).
char DigitAt(const Decimal& d, int i) {
    // Places on both sides of the stored digits read as '0'. This supplies the zeros after the
    // point of a small value as well as those stripped from the end.
    return i >= 0 && i < static_cast<int>(d.Digits.size()) ? d.Digits[static_cast<size_t>(i)] : '0';
}

// The integer digits of d (none for a value below 1).
std::string IntegerDigits(const Decimal& d) {
    std::string s;
    // Runs to Exp, not to the number of stored digits: 1200 is held as "12" with Exp 4 and gives
    // "1200".
    for (int i = 0; i < d.Exp; ++i) s += DigitAt(d, i);
    return s;
}

// The first count decimal digits of d.
std::string FractionDigits(const Decimal& d, int count) {
    std::string s;
    // A negative Exp starts the index below 0, so 0.00123 (Exp -2) yields "00123" for five places.
    for (int k = 0; k < count; ++k) s += DigitAt(d, d.Exp + k);
    return s;
}

std::string Grouped(const std::string& digits) {
    const std::string sep = Sep(ThousandSeparator);
    std::string out;
    for (size_t p = 0; p < digits.size(); ++p) {
        out += digits[p];
        // Groups are counted from the right by the digits still to come: in "1234567" a separator
        // follows the '1' (6 left) and the '4' (3 left), and none follows the last digit.
        const size_t rest = digits.size() - p - 1;
        if (rest > 0 && rest % 3 == 0) out += sep;
    }
    return out;
}

std::string ExponentText(int e, bool alwaysSign, int minDigits) {
    std::string s = e < 0 ? "-" : (alwaysSign ? "+" : "");
    std::string digits = std::to_string(e < 0 ? -e : e);
    if (static_cast<int>(digits.size()) < minDigits) digits.insert(0, static_cast<size_t>(minDigits) - digits.size(), '0');
    return s + digits;
}

std::string Special(double value) {
    // NaN has to be tested first, since its comparison with 0 is false and it would otherwise come
    // out as "INF".
    if (std::isnan(value)) return "NAN";
    return value < 0 ? "-INF" : "INF";
}

// Scientific notation with the mantissa's digits as d has them (at least
// minMantissa, padded with zeros) and the exponent of its first digit.
std::string Scientific(const Decimal& d, int minMantissa, bool alwaysSign, int minExpDigits) {
    // Zero has no stored digits and needs a '0' of its own to stand before the point. Its exponent
    // is set to 0 below for the same reason.
    std::string mantissa = d.Zero() ? std::string("0") : d.Digits;
    if (static_cast<int>(mantissa.size()) < minMantissa) mantissa.append(static_cast<size_t>(minMantissa) - mantissa.size(), '0');
    std::string out(1, mantissa[0]);
    if (mantissa.size() > 1) out += Sep(DecimalSeparator) + mantissa.substr(1);
    return out + "E" + ExponentText(d.Zero() ? 0 : d.Exp - 1, alwaysSign, minExpDigits);
}

std::string General(double value, int precision, int expDigits) {
    const Decimal d = ToDecimal(value, precision, -1);
    if (d.Zero()) return "0";
    const std::string sign = value < 0 ? "-" : "";
    // The test uses the exponent after rounding: 99.6 with precision 2 rounds to 100, has Exp 3
    // and appears as "1E2". At the low end 0.0001 (Exp -3) stays fixed and 0.00001 (Exp -4)
    // becomes "1E-5".
    if (d.Exp > precision || d.Exp < -3) return sign + Scientific(d, 0, false, expDigits);
    std::string intPart = d.Exp > 0 ? IntegerDigits(d) : "0";
    // Stored digits beyond the integer places. 0.05 has one digit and Exp -1, so two decimals,
    // "05"; 1200 gives a negative count and shows no fraction.
    const int fracCount = static_cast<int>(d.Digits.size()) - d.Exp;
    if (fracCount > 0) intPart += Sep(DecimalSeparator) + FractionDigits(d, fracCount);
    return sign + intPart;
}

// In a layout '$' stands for CurrencyString and '*' for the number, and FloatToStrF copies every
// other character. The negative layouts carry their own minus or parentheses, so no sign may be
// added to the number as well.
std::string CurrencyLayout(bool negative) {
    static constexpr std::string_view kPositive[4] = {"$*", "*$", "$ *", "* $"};
    static constexpr std::string_view kNegative[16] = {"($*)", "-$*",  "$-*",  "$*-",  "(*$)", "-*$",
                                                       "*-$",  "*$-",  "-* $", "-$ *", "* $-", "$ *-",
                                                       "$ -*", "*- $", "($ *)", "(* $)"};
    if (negative) return std::string(kNegative[NegCurrFormat < 16 ? NegCurrFormat : 0]);
    return std::string(kPositive[CurrencyFormat < 4 ? CurrencyFormat : 0]);
}

}  // namespace

std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits) {
    if (!std::isfinite(value)) return Special(value);
    precision = std::clamp(precision, 1, kMaxDigits);
    if (format == ffGeneral) return General(value, precision, std::clamp(digits, 0, 4));
    if (format == ffExponent) {
        const Decimal d = ToDecimal(value, precision, -1);
        // Passing precision as the least mantissa length restores the zeros that ToDecimal strips:
        // 1.5 with precision 4 and digits 2 gives "1.500E+00".
        return (value < 0 && !d.Zero() ? "-" : "") + Scientific(d, precision, true, std::clamp(digits, 0, 4));
    }
    digits = std::clamp(digits, 0, kMaxDigits);
    const Decimal d = ToDecimal(value, precision, digits);
    // More integer places than significant digits would show invented zeros, so the original value
    // is formatted afresh: 12345 with precision 3 gives "1.23E4".
    if (d.Exp > precision) return General(value, precision, 0);
    // Judged after rounding, so that -0.004 with two decimals is "0.00" and takes the positive
    // currency layout.
    const bool negative = value < 0 && !d.Zero();
    std::string number = d.Exp > 0 ? IntegerDigits(d) : "0";
    if (format != ffFixed) number = Grouped(number);
    // Decimals that precision has cut off still appear, as zeros: 1234.567 with precision 5 and
    // three decimals gives "1234.600".
    if (digits > 0) number += Sep(DecimalSeparator) + FractionDigits(d, digits);
    if (format == ffFixed || format == ffNumber) return (negative ? "-" : "") + number;

    std::string out;
    for (const char c : CurrencyLayout(negative)) {
        if (c == '$') formattext::Append(out, CurrencyString.str());
        else if (c == '*') out += number;
        else out += c;
    }
    return out;
}

// Fifteen digits hide the binary remainder of most short decimals: 0.1 + 0.2 shows as "0.3".
std::string FloatToStr(double value) { return FloatToStrF(value, ffGeneral, 15, 0); }

// ---------------------------------------------------------------------------
// FormatFloat

namespace {

// One section of a FormatFloat picture.
struct Picture {
    enum Kind { Literal, IntDigit, DecDigit, Point, Exponent };
    struct Item {
        Kind What;
        std::string Text;  // Literal: the text; Exponent: "E" or "e"
        bool AlwaysSign = false;
        int ExpDigits = 0;
    };
    std::vector<Item> Items;
    bool Thousands = false;
    bool Scientific = false;
    int IntDigits = 0;  // placeholders before the point
    int MinInt = 0;     // from the first '0' before the point on
    int DecDigits = 0;  // placeholders after the point
    int MinDec = 0;     // up to the last '0' after the point
};

Picture Parse(std::string_view sec) {
    Picture p;
    bool afterPoint = false;
    int firstZero = -1;
    // Neighbouring literal characters are gathered in one item, and a new one starts only after a
    // placeholder, point or exponent.
    const auto literal = [&](std::string_view text) {
        if (p.Items.empty() || p.Items.back().What != Picture::Literal) p.Items.push_back({Picture::Literal, {}});
        formattext::Append(p.Items.back().Text, text);
    };
    for (size_t i = 0; i < sec.size(); ++i) {
        const char c = sec[i];
        if (c == '"' || c == '\'') {
            const size_t close = sec.find(c, i + 1);
            // An open quote takes the rest of the section. With a closing quote, i stops on it and
            // the loop steps past it.
            const size_t end = close == std::string_view::npos ? sec.size() : close;
            literal(sec.substr(i + 1, end - i - 1));
            i = end;
        } else if (c == '0' || c == '#') {
            if (p.Scientific) continue;  // nothing is placed after the exponent
            if (afterPoint) {
                ++p.DecDigits;
                if (c == '0') p.MinDec = p.DecDigits;
                p.Items.push_back({Picture::DecDigit, {}});
            } else {
                if (c == '0' && firstZero < 0) firstZero = p.IntDigits;
                ++p.IntDigits;
                p.Items.push_back({Picture::IntDigit, {}});
            }
        } else if (c == '.') {
            if (afterPoint || p.Scientific) continue;  // only the first one counts
            afterPoint = true;
            p.Items.push_back({Picture::Point, {}});
        } else if (c == ',') {
            // Only sets the flag and leaves no item, so the comma's position in the section has no
            // effect.
            p.Thousands = true;
        } else if ((c == 'E' || c == 'e') && !p.Scientific && i + 1 < sec.size() &&
                   (sec[i + 1] == '+' || sec[i + 1] == '-')) {
            size_t j = i + 2;
            while (j < sec.size() && sec[j] == '0') ++j;
            p.Scientific = true;
            // All zeros after the sign are consumed, but at most four count as the least number of
            // exponent digits. An 'E' without a sign behind it never gets here and is a literal.
            p.Items.push_back({Picture::Exponent, std::string(1, c), sec[i + 1] == '+',
                               static_cast<int>(std::min<size_t>(j - i - 2, 4))});
            i = j - 1;
        } else {
            literal(sec.substr(i, 1));
        }
    }
    // Placeholders from the first '0' on must show a digit: "#,##0" has four with the '0' at index
    // 3, giving 1, while "0##" gives 3.
    p.MinInt = firstZero < 0 ? 0 : p.IntDigits - firstZero;
    return p;
}

// The sections of a picture (at most three), split at ';' outside quotes.
std::vector<std::string_view> Sections(std::string_view format) {
    std::vector<std::string_view> out;
    size_t start = 0;
    char quote = 0;
    for (size_t i = 0; i < format.size() && out.size() < 3; ++i) {
        const char c = format[i];
        if (quote != 0) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ';') {
            out.push_back(format.substr(start, i - start));
            start = i + 1;
        }
    }
    // Adds the remainder even when it is empty, so the result has at least one section and
    // FormatFloat may read sections[0]. Text after a third ';' is dropped.
    if (out.size() < 3) out.push_back(format.substr(start));
    return out;
}

// The digits a picture shows for |value|: integer part, shown fraction
// and exponent.
struct Shown {
    std::string Int;
    std::string Frac;
    int Exp = 0;
    bool Zero = true;
};

Shown Place(const Picture& p, double value) {
    Shown s;
    if (p.Scientific) {
        // The picture's placeholders set the number of significant digits, and their integer part
        // fixes how many stand before the point: 12345 in "00.0E+0" keeps "123", splits it into
        // "12" and "3", and gets exponent 5 - 2 = 3.
        const Decimal d = ToDecimal(value, std::clamp(p.IntDigits + p.DecDigits, 1, kMaxDigits), -1);
        s.Zero = d.Zero();
        for (int i = 0; i < p.IntDigits; ++i) s.Int += DigitAt(d, i);
        if (!d.Zero()) {
            s.Exp = d.Exp - p.IntDigits;
            const int rest = static_cast<int>(d.Digits.size()) - p.IntDigits;
            for (int k = 0; k < rest; ++k) s.Frac += DigitAt(d, p.IntDigits + k);
        }
    } else {
        const Decimal d = ToDecimal(value, kMaxDigits, p.DecDigits);
        s.Zero = d.Zero();
        s.Int = IntegerDigits(d);
        s.Frac = FractionDigits(d, p.DecDigits);
        // A value below 1 has no integer digits, so "0.0" shows 0.5 as "0.5" and "#.0" shows it as
        // ".5".
        if (static_cast<int>(s.Int.size()) < p.MinInt) s.Int.insert(0, static_cast<size_t>(p.MinInt) - s.Int.size(), '0');
    }
    while (!s.Frac.empty() && s.Frac.back() == '0') s.Frac.pop_back();
    // Trailing zeros are stripped first and then put back up to the last '0' placeholder: "0.0##"
    // shows 1.25 as "1.25" and 2 as "2.0".
    if (static_cast<int>(s.Frac.size()) < p.MinDec) s.Frac.append(static_cast<size_t>(p.MinDec) - s.Frac.size(), '0');
    return s;
}

std::string Render(const Picture& p, const Shown& s, bool minus) {
    std::string out = minus ? "-" : "";
    const std::string thousands = Sep(ThousandSeparator);
    const int len = static_cast<int>(s.Int.size());
    int next = 0;  // the next integer digit to write
    const auto intDigits = [&](int count) {
        for (int n = 0; n < count && next < len; ++n) {
            out += s.Int[static_cast<size_t>(next++)];
            // Counts the digits still to write, not the placeholders, so groups stay right when
            // the first placeholder writes several digits at once.
            if (p.Thousands && next < len && (len - next) % 3 == 0) out += thousands;
        }
    };
    int intPlace = 0;
    size_t decPlace = 0;
    for (const Picture::Item& item : p.Items) {
        switch (item.What) {
            case Picture::Literal: out += item.Text; break;
            case Picture::IntDigit:
                // The first placeholder takes every digit beyond the placeholders.
                if (intPlace == 0 && len > p.IntDigits) intDigits(len - p.IntDigits);
                // With fewer digits than placeholders the leftmost ones write nothing: 12 in
                // "####" fills only the last two.
                if (intPlace >= p.IntDigits - len) intDigits(1);
                ++intPlace;
                break;
            case Picture::Point:
                // Without an integer placeholder the point itself brings out the integer digits:
                // 12.5 in ".00" gives "12.50".
                if (p.IntDigits == 0) intDigits(len);
                if (!s.Frac.empty()) out += Sep(DecimalSeparator);
                break;
            case Picture::DecDigit:
                if (decPlace < s.Frac.size()) out += s.Frac[decPlace];
                ++decPlace;
                break;
            case Picture::Exponent: out += item.Text + ExponentText(s.Exp, item.AlwaysSign, item.ExpDigits); break;
        }
    }
    return out;
}

}  // namespace

std::string FormatFloat(std::string_view format, double value) {
    if (!std::isfinite(value)) return Special(value);
    if (format.empty()) return FloatToStr(value);
    const std::vector<std::string_view> sections = Sections(format);
    // A missing or empty negative or zero section falls back to the first.
    bool own = false;
    const auto section = [&](size_t i) {
        // own describes the latest call only, and the minus sign below depends on it: -5 gives
        // "-5" with "0", but "(5)" with "0;(0)".
        own = i < sections.size() && !sections[i].empty();
        return own ? sections[i] : sections[0];
    };

    std::string_view sec = section(value == 0 ? 2 : (value < 0 ? 1 : 0));
    Picture p = Parse(sec);
    Shown s = Place(p, value);
    if (s.Zero && value != 0) {
        // Rounds to zero: shown as zero, without a sign.
        sec = section(2);
        // The zero section may have other placeholders, so both the picture and the digits are
        // built again: -0.004 in "0.00;(0.00);'none'" gives "none".
        p = Parse(sec);
        s = Place(p, 0.0);
    }
    // sec can be empty only if the first section is, since the other two fall back to it.
    if (sec.empty()) return FloatToStr(value);
    // The first section shows a negative value with a leading minus.
    const bool minus = value < 0 && !s.Zero && !own;
    return Render(p, s, minus);
}

// ---------------------------------------------------------------------------
// StrToFloat

bool TryStrToFloat(std::string_view s, double& value) {
    const std::string decimal = Sep(DecimalSeparator);
    size_t i = 0;
    const auto blanks = [&] {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    };
    const auto digit = [&] { return i < s.size() && s[i] >= '0' && s[i] <= '9'; };
    blanks();
    std::string text;  // the number as from_chars reads it
    bool negative = false;
    // The sign is kept out of text because from_chars does not accept a '+'. It is applied at the
    // end.
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    int intDigits = 0, fracZeros = 0;  // to tell underflow from overflow
    bool seenDigit = false, seenNonZero = false;
    for (; digit(); ++i) {
        text += s[i];
        seenDigit = true;
        if (s[i] != '0') seenNonZero = true;
        if (seenNonZero) ++intDigits;
    }
    // An empty separator would match at any position and be taken for a point, so it is ruled out
    // first.
    if (!decimal.empty() && s.substr(i, decimal.size()) == decimal) {
        i += decimal.size();
        // from_chars reads '.' whatever the locale, so the separator is replaced.
        text += '.';
        for (; digit(); ++i) {
            text += s[i];
            seenDigit = true;
            if (s[i] != '0') seenNonZero = true;
            else if (!seenNonZero) ++fracZeros;
        }
    }
    if (!seenDigit) return false;
    long exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        text += 'e';
        ++i;
        bool expNegative = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
            expNegative = s[i] == '-';
            text += s[i++];
        }
        if (!digit()) return false;
        for (; digit(); ++i) {
            text += s[i];
            // Stops growing once it reaches 100000, which keeps a long run of exponent digits from
            // overflowing while staying far outside the range of double.
            if (exponent < 100000) exponent = exponent * 10 + (s[i] - '0');
        }
        if (expNegative) exponent = -exponent;
    }
    blanks();
    if (i != s.size()) return false;

    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec == std::errc::result_out_of_range) {
        // Too small to hold is zero; too large is no number of this type.
        const long magnitude = intDigits > 0 ? exponent + intDigits : exponent - fracZeros;
        // The value is 0.d... × 10^magnitude, so its sign tells the two cases apart: "1E400" gives
        // 401 and fails, "0.001E-400" gives -402 and reads as zero.
        if (magnitude > 0) return false;
        v = 0;
    } else if (ec != std::errc() || end != text.data() + text.size()) {
        return false;
    }
    // The only write to value, so a failed call leaves the caller's variable as it was.
    value = negative ? -v : v;
    return true;
}

double StrToFloat(std::string_view s) {
    // Needs no start value: TryStrToFloat sets it whenever it returns true, and otherwise the
    // function throws.
    double v;
    if (!TryStrToFloat(s, v)) throw EConvertError(Format("'%s' ist kein gültiger Gleitkommawert", {s}));
    return v;
}

}  // namespace lanx
