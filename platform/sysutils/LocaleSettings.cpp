// Start-up values of the formatting variables from the C library's locale.

#include "LocaleSettings.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#if defined(__GLIBC__)
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#endif

#include "SysUtils.h"

namespace lanx::localeinfo {

// ---------------------------------------------------------------------------
// strftime formats

namespace {

enum class FieldKind { Day, Month, Year, Hour, Minute, Second, Other };

// One piece of a split format. AddLiteral merges neighbouring literals, so a literal's neighbours
// are fields or the ends of the list; the search for the separator relies on that.
struct Token {
    bool IsField;
    std::string Text;  // the specifier in FormatDateTime's language, or literal text
    FieldKind Kind = FieldKind::Other;
};

// Extends the last token when that is literal too. Tokenize hands over one byte at a time, so this
// also puts the bytes of a multi-byte character back together before WriteLiteral reads whole
// characters.
void AddLiteral(std::vector<Token>& tokens, std::string_view text) {
    if (!tokens.empty() && !tokens.back().IsField) tokens.back().Text += text;
    else tokens.push_back({false, std::string(text)});
}

void AddField(std::vector<Token>& tokens, std::string_view specifier, FieldKind kind) {
    tokens.push_back({true, std::string(specifier), kind});
}

// Splits a strftime format into fields and literal text; composite
// conversions (%D, %T, %r, ...) are expanded, at most two levels deep.
void Tokenize(std::string_view fmt, std::string_view ampmFormat, int depth, std::vector<Token>& tokens) {
    // For example, "%d.%m.%Y" becomes dd, ".", mm, ".", yyyy, and "%T" becomes hh, ":", nn, ":",
    // ss.
    for (size_t i = 0; i < fmt.size(); ++i) {
        if (fmt[i] != '%') {
            AddLiteral(tokens, fmt.substr(i, 1));
            continue;
        }
        size_t j = i + 1;
        // Both '-' and '_' choose the short specifier, so "%-d" gives d where "%d" gives dd; the
        // other flags are skipped without effect.
        bool noPad = false;
        // strchr also finds the terminating NUL of its list, so a NUL byte in the format has to be
        // ruled out separately.
        while (j < fmt.size() && std::strchr("-_0^#", fmt[j]) != nullptr && fmt[j] != '\0') {
            noPad = noPad || fmt[j] == '-' || fmt[j] == '_';
            ++j;
        }
        while (j < fmt.size() && fmt[j] >= '0' && fmt[j] <= '9') ++j;
        if (j < fmt.size() && (fmt[j] == 'E' || fmt[j] == 'O')) ++j;
        if (j >= fmt.size()) break;  // a lone '%' at the end
        i = j;
        // The depth limit ends the recursion when ampmFormat itself holds "%r": the text is
        // expanded at depth 0 and again at depth 1, and at depth 2 the conversion adds nothing.
        const auto expand = [&](std::string_view sub) {
            if (depth < 2) Tokenize(sub, ampmFormat, depth + 1, tokens);
        };
        switch (fmt[j]) {
            case 'Y': case 'G': AddField(tokens, "yyyy", FieldKind::Year); break;
            case 'y': case 'g': AddField(tokens, "yy", FieldKind::Year); break;
            case 'm': AddField(tokens, noPad ? "m" : "mm", FieldKind::Month); break;
            case 'b': case 'h': AddField(tokens, "mmm", FieldKind::Month); break;
            case 'B': AddField(tokens, "mmmm", FieldKind::Month); break;
            case 'd': AddField(tokens, noPad ? "d" : "dd", FieldKind::Day); break;
            case 'e': AddField(tokens, "d", FieldKind::Day); break;
            case 'a': AddField(tokens, "ddd", FieldKind::Other); break;
            case 'A': AddField(tokens, "dddd", FieldKind::Other); break;
            case 'H': case 'I': AddField(tokens, noPad ? "h" : "hh", FieldKind::Hour); break;
            case 'k': case 'l': AddField(tokens, "h", FieldKind::Hour); break;
            case 'M': AddField(tokens, noPad ? "n" : "nn", FieldKind::Minute); break;
            case 'S': AddField(tokens, noPad ? "s" : "ss", FieldKind::Second); break;
            case 'p': case 'P': AddField(tokens, "AMPM", FieldKind::Other); break;
            case 'D': expand("%m/%d/%y"); break;
            case 'F': expand("%Y-%m-%d"); break;
            case 'T': expand("%H:%M:%S"); break;
            case 'R': expand("%H:%M"); break;
            case 'r': expand(ampmFormat.empty() ? std::string_view("%I:%M:%S %p") : ampmFormat); break;
            case 'n': case 't': AddLiteral(tokens, " "); break;
            case '%': AddLiteral(tokens, "%"); break;
            default: break;  // time zone, week and day numbers, %c/%x/%X: nothing to show
        }
    }
}

// Leaves out the seconds and the literal text that joins them to the field
// before (or, when that text is no plain separator, the text after them).
void DropSeconds(std::vector<Token>& tokens, char32_t separator) {
    // With ':' as separator, hh:nn:ss AMPM loses ":ss" and keeps " AMPM". Without a separator, as
    // in "%H h %M min %S s", the text before the seconds belongs to the minutes, so ss goes
    // together with " s" and " min " stays.
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (!tokens[i].IsField || tokens[i].Kind != FieldKind::Second) continue;
        // The text before counts as joining only with a field in front of it. Trimming lets a
        // blank match separator 0, since FirstChar of an empty text is 0.
        const bool joinBefore = i >= 2 && !tokens[i - 1].IsField && tokens[i - 2].IsField &&
                                FirstChar(Trim(tokens[i - 1].Text)) == separator;
        if (joinBefore) {
            tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(i - 1), tokens.begin() + static_cast<std::ptrdiff_t>(i + 1));
            // Two tokens went and the loop adds one, so the next round looks at the token that
            // moved up to i - 1.
            i -= 2;
        } else {
            const bool suffix = i + 1 < tokens.size() && !tokens[i + 1].IsField;
            tokens.erase(tokens.begin() + static_cast<std::ptrdiff_t>(i),
                         tokens.begin() + static_cast<std::ptrdiff_t>(i + (suffix ? 2 : 1)));
            // At i == 0 this wraps around and the loop's increment brings it back to 0, which is
            // well defined for size_t.
            i -= 1;
        }
    }
}

bool AsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// Writes literal text so that FormatDateTime shows it as it is: letters and
// the specifier characters are quoted, the separator becomes its specifier.
void WriteLiteral(std::string& out, std::string_view text, char32_t separator, char separatorSpecifier) {
    std::string quoted;
    const auto flush = [&] {
        if (!quoted.empty()) out += '"' + quoted + '"';
        quoted.clear();
    };
    for (size_t i = 0; i < text.size();) {
        // Takes whole characters, so a separator beyond ASCII is compared as one code point. The
        // rest of the text is not empty here, so ch holds at least one byte and the loop advances.
        const std::string ch = CopyChars(text.substr(i), 0, 1);
        i += ch.size();
        const char c = ch[0];
        // Comes before the quoting below: a ':' or '/' that is the separator must turn into the
        // specifier, while one that is not gets quoted to stay as it is. Code 0 means no separator
        // and matches nothing.
        if (separator != 0 && FirstChar(ch) == separator) {
            flush();
            out += separatorSpecifier;
        } else if (c == '"') {
            flush();
            out += "'\"'";
        } else if (ch.size() == 1 && (AsciiLetter(c) || c == '/' || c == ':' || c == '\'')) {
            quoted += c;
        } else {
            flush();
            out += ch;
        }
    }
    flush();
}

}  // namespace

// Splits the format, takes separator and order from the tokens, then writes them out. "%d.%m.%Y"
// with '/' gives Format dd/mm/yyyy, Separator '.' and Order 'D'.
ConvertedFormat ConvertStrftime(std::string_view fmt, std::string_view ampmFormat, char separatorSpecifier,
                                bool dropSeconds) {
    std::vector<Token> tokens;
    Tokenize(fmt, ampmFormat, 0, tokens);

    ConvertedFormat result;
    // Only the first literal with a field on both sides is considered; when it starts with a
    // letter or digit, the search ends with Separator still 0.
    for (size_t i = 1; i + 1 < tokens.size(); ++i) {
        if (tokens[i].IsField || !tokens[i - 1].IsField || !tokens[i + 1].IsField) continue;
        // A word between the fields ("de", "h") is text, not a separator.
        const char32_t c = FirstChar(Trim(tokens[i].Text));
        if (c < 0x80 && (AsciiLetter(static_cast<char>(c)) || (c >= '0' && c <= '9'))) break;
        result.Separator = c;
        break;
    }
    // Weekdays carry FieldKind::Other, so "%a %d.%m.%Y" has the order 'D'; a pure time format
    // leaves 0.
    for (const Token& t : tokens) {
        if (!t.IsField) continue;
        if (t.Kind == FieldKind::Day) result.Order = 'D';
        else if (t.Kind == FieldKind::Month) result.Order = 'M';
        else if (t.Kind == FieldKind::Year) result.Order = 'Y';
        if (result.Order != 0) break;
    }
    // Has to wait until the separator is known, as DropSeconds uses it to recognise the joining
    // text.
    if (dropSeconds) DropSeconds(tokens, result.Separator);

    // "%d%a" comes out as dd""ddd: the empty quotes keep it from reading as five d's. Case is
    // ignored in that test, since AMPM ends in M and could run into mm.
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (!t.IsField) {
            // Text at either end keeps its own characters: "%Y.%m.%d." becomes yyyy/mm/dd. with
            // the last dot unchanged.
            const bool between = i > 0 && i + 1 < tokens.size();
            WriteLiteral(result.Format, t.Text, between ? result.Separator : 0, separatorSpecifier);
            continue;
        }
        // Two fields side by side must not merge into one longer specifier.
        if (!result.Format.empty() && AsciiLower(result.Format.back()) == AsciiLower(t.Text[0]))
            result.Format += "\"\"";
        result.Format += t.Text;
    }
    result.Format = Trim(result.Format);  // blanks left by fields without a counterpart
    return result;
}

// Order 0 falls to the month-first form. Only the day-first form looks at the separator: with '.'
// the day number gets a dot as well.
std::string LongDateFormatFor(char order, char32_t separator) {
    switch (order) {
        case 'D': return separator == U'.' ? "dddd, d. mmmm yyyy" : "dddd, d mmmm yyyy";
        case 'Y': return "dddd, yyyy mmmm d";
        default: return "dddd, mmmm d, yyyy";
    }
}

uint8_t PositiveCurrencyLayout(bool symbolPrecedes, bool separatedBySpace) {
    if (symbolPrecedes) return separatedBySpace ? 2 : 0;
    return separatedBySpace ? 3 : 1;
}

// Looks the layout up by the three values: a symbol after the amount, n_sep_by_space 1 and
// n_sign_posn 1 give kLayouts[0][1][1], which is 8.
uint8_t NegativeCurrencyLayout(bool symbolPrecedes, int sepBySpace, int signPosn) {
    // [symbol precedes][n_sep_by_space][n_sign_posn]
    static constexpr uint8_t kLayouts[2][3][5] = {
        {{4, 5, 7, 6, 7}, {15, 8, 10, 13, 10}, {4, 5, 7, 13, 7}},
        {{0, 1, 3, 1, 2}, {14, 9, 11, 9, 12}, {0, 1, 3, 1, 12}},
    };
    // The values can come straight from locale data, so both are brought into range before they
    // index the table: unknown spacing counts as 0, an unknown sign position as 1.
    if (sepBySpace < 0 || sepBySpace > 2) sepBySpace = 0;
    if (signPosn < 0 || signPosn > 4) signPosn = 1;
    return kLayouts[symbolPrecedes ? 1 : 0][sepBySpace][signPosn];
}

// ---------------------------------------------------------------------------
// Storing

namespace {

// Var and Value are separate types, so the assignment may convert to the variable's own type.
template <class Var, class Value>
void Store(Var& var, const std::optional<Value>& value) {
    if (value) var = *value;
}

}  // namespace

void ApplyLocale(const LocaleFormats& f) {
    Store(CurrencyString, f.CurrencyString);
    Store(CurrencyFormat, f.CurrencyFormat);
    Store(NegCurrFormat, f.NegCurrFormat);
    Store(ThousandSeparator, f.ThousandSeparator);
    Store(DecimalSeparator, f.DecimalSeparator);
    Store(CurrencyDecimals, f.CurrencyDecimals);
    Store(DateSeparator, f.DateSeparator);
    Store(ShortDateFormat, f.ShortDateFormat);
    Store(LongDateFormat, f.LongDateFormat);
    Store(TimeSeparator, f.TimeSeparator);
    Store(TimeAMString, f.TimeAMString);
    Store(TimePMString, f.TimePMString);
    Store(ShortTimeFormat, f.ShortTimeFormat);
    Store(LongTimeFormat, f.LongTimeFormat);
}

// ---------------------------------------------------------------------------
// Reading the C library's locale

#if defined(__GLIBC__)

namespace {

// One category of the environment's locale, loaded apart from the process's
// own (which stays as it is).
class CategoryLocale {
public:
    // newlocale returns a null handle when the locale cannot be loaded; FPlainC then keeps its
    // initial true. codesetItem asks for the character set of this one category, since each
    // category can come from a different locale.
    CategoryLocale(int category, int mask, nl_item codesetItem) : FHandle(newlocale(mask, "", locale_t{})) {
        if (FHandle == locale_t{}) return;
        const char* name = nl_langinfo_l(_NL_LOCALE_NAME(category), FHandle);
        const std::string_view n = name != nullptr ? name : "";
        FPlainC = n.empty() || n == "C" || n == "POSIX" || n.starts_with("C.") || n.starts_with("C@");
        const char* codeset = nl_langinfo_l(codesetItem, FHandle);
        FCodeset = codeset != nullptr ? codeset : "";
    }
    ~CategoryLocale() {
        if (FHandle != locale_t{}) freelocale(FHandle);
    }
    // The object owns its handle; a copy would free it a second time.
    CategoryLocale(const CategoryLocale&) = delete;
    CategoryLocale& operator=(const CategoryLocale&) = delete;

    // Whether the category has values of its own (a real locale was loaded).
    bool Usable() const { return FHandle != locale_t{} && !FPlainC; }

    // The item's text as UTF-8; nothing for an empty or unconvertible text.
    std::optional<std::string> Text(nl_item item) const {
        // FHandle must be valid here, which is why the Read functions return early when Usable is
        // false.
        const char* raw = nl_langinfo_l(item, FHandle);
        if (raw == nullptr || *raw == '\0') return std::nullopt;
        const std::string_view s(raw);
        // Valid UTF-8 alone does not prove the encoding: in another codeset the same bytes can
        // mean other characters, so bytes above 0x7F are taken over only when the codeset is
        // UTF-8. Pure ASCII passes in either case.
        const bool utf8 = SameText(FCodeset, "UTF-8") || SameText(FCodeset, "utf8");
        if (IsValidUtf8(s) && (utf8 || std::none_of(s.begin(), s.end(), [](char c) { return c & 0x80; })))
            return std::string(s);
        return ToUtf8(s);
    }

    // A one-byte numeric item (CHAR_MAX: not given).
    std::optional<int> Number(nl_item item) const {
        const char* raw = nl_langinfo_l(item, FHandle);
        if (raw == nullptr || static_cast<unsigned char>(*raw) == CHAR_MAX) return std::nullopt;
        return static_cast<int>(static_cast<signed char>(*raw));
    }

    std::optional<char32_t> Character(nl_item item) const {
        const auto t = Text(item);
        if (!t) return std::nullopt;
        return FirstChar(*t);
    }

private:
    std::optional<std::string> ToUtf8(std::string_view s) const {
        if (FCodeset.empty()) return std::nullopt;
        iconv_t cd = iconv_open("UTF-8", FCodeset.c_str());
        if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
        // Four bytes of room for each input byte are enough where a byte yields at most one
        // character, as the longest UTF-8 sequence has four; if the room runs out, iconv fails and
        // the result is nothing.
        std::string in(s), out(s.size() * 4 + 4, '\0');
        char* inp = in.data();
        char* outp = out.data();
        size_t inLeft = in.size(), outLeft = out.size();
        const size_t rc = iconv(cd, &inp, &inLeft, &outp, &outLeft);
        iconv_close(cd);
        if (rc == static_cast<size_t>(-1) || inLeft != 0) return std::nullopt;
        // iconv lowers outLeft by what it writes: the single byte 0xE4 in ISO-8859-1 leaves 6 of
        // the 8 bytes unused, so the text is cut to 2.
        out.resize(out.size() - outLeft);
        return out;
    }

    locale_t FHandle;
    bool FPlainC = true;
    std::string FCodeset;
};

// A format that fits its variable, or nothing.
std::optional<std::string> Fitting(const std::string& format, int maxLength) {
    // Rejects a long format as a whole, because a cut could fall inside a specifier or a quoted
    // text. The length counts characters, not bytes.
    if (format.empty() || Utf8Length(format) > maxLength) return std::nullopt;
    return format;
}

void ReadTime(LocaleFormats& f) {
    const CategoryLocale loc(LC_TIME, LC_TIME_MASK, _NL_TIME_CODESET);
    if (!loc.Usable()) return;
    f.TimeAMString = loc.Text(AM_STR);
    f.TimePMString = loc.Text(PM_STR);

    if (const auto dfmt = loc.Text(D_FMT)) {
        const ConvertedFormat date = ConvertStrftime(*dfmt, "", '/', false);
        f.ShortDateFormat = Fitting(date.Format, 15);
        // The date separator and the long format go with the converted short format; if that does
        // not fit, none of the three is supplied.
        if (f.ShortDateFormat) {
            if (date.Separator != 0) f.DateSeparator = date.Separator;
            f.LongDateFormat = LongDateFormatFor(date.Order, date.Separator);
        }
    }
    if (const auto tfmt = loc.Text(T_FMT)) {
        const std::string ampm = loc.Text(T_FMT_AMPM).value_or("");
        const ConvertedFormat longTime = ConvertStrftime(*tfmt, ampm, ':', false);
        f.LongTimeFormat = Fitting(longTime.Format, 31);
        // Converts the same T_FMT again without seconds, so "%H:%M:%S" gives hh:nn:ss for the long
        // and hh:nn for the short format.
        f.ShortTimeFormat = Fitting(ConvertStrftime(*tfmt, ampm, ':', true).Format, 15);
        if (f.LongTimeFormat && longTime.Separator != 0) f.TimeSeparator = longTime.Separator;
    }
}

void ReadNumeric(LocaleFormats& f) {
    const CategoryLocale loc(LC_NUMERIC, LC_NUMERIC_MASK, _NL_NUMERIC_CODESET);
    if (!loc.Usable()) return;
    f.DecimalSeparator = loc.Character(RADIXCHAR);
    f.ThousandSeparator = loc.Character(THOUSEP);
    // A locale without a thousands separator must not get the default one
    // where that is its decimal separator.
    if (!f.ThousandSeparator && f.DecimalSeparator == U',') f.ThousandSeparator = U'.';
}

void ReadMonetary(LocaleFormats& f) {
    const CategoryLocale loc(LC_MONETARY, LC_MONETARY_MASK, _NL_MONETARY_CODESET);
    if (!loc.Usable()) return;
    f.CurrencyString = loc.Text(CURRENCY_SYMBOL);
    if (!f.CurrencyString) return;  // no symbol: its layouts say nothing either
    const auto pPrecedes = loc.Number(P_CS_PRECEDES);
    const auto pSpace = loc.Number(P_SEP_BY_SPACE);
    // Only the value 1 counts as a blank between symbol and amount; a missing value counts as
    // none.
    if (pPrecedes) f.CurrencyFormat = PositiveCurrencyLayout(*pPrecedes != 0, pSpace.value_or(0) == 1);
    const auto nPrecedes = loc.Number(N_CS_PRECEDES);
    if (nPrecedes)
        f.NegCurrFormat = NegativeCurrencyLayout(*nPrecedes != 0, loc.Number(N_SEP_BY_SPACE).value_or(0),
                                                 loc.Number(N_SIGN_POSN).value_or(1));
    // A negative number must not reach the cast, which would turn -1 into 255.
    if (const auto digits = loc.Number(FRAC_DIGITS); digits && *digits >= 0)
        f.CurrencyDecimals = static_cast<uint8_t>(*digits);
}

}  // namespace

// The three calls are independent: each fills its own members and loads its own locale, so one
// unusable category does not affect the others.
LocaleFormats ReadProcessLocale() {
    LocaleFormats f;
    ReadTime(f);
    ReadNumeric(f);
    ReadMonetary(f);
    return f;
}

#else

LocaleFormats ReadProcessLocale() { return {}; }

#endif

}  // namespace lanx::localeinfo
