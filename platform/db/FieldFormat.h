// Texts of field values: the run-time library's formatting as the fields use
// it, and the ISO forms in which dates are stored.
#pragma once

#include <string>

#include "DB.h"

namespace lanx::dbformat {

// The general form of a floating value with `precision` significant digits.
std::string FloatText(double v, int precision);
// FormatFloat with a format (DisplayFormat / EditFormat).
std::string FormatNumber(const std::string& format, double v);
// Money: the currency form (display) or the fixed form (edit), with
// CurrencyDecimals digits.
std::string CurrencyText(double v, bool display, int precision);
// A date, time or date-time: `format` empty gives the type's default form.
std::string DateTimeText(TFieldType type, TDateTime v, const std::string& format);
// A number in the locale's form (DecimalSeparator); false when it is none.
bool ParseFloat(const std::string& s, double& v);
// A date / time / date-time in the locale's form or in ISO form.
bool ParseDateTime(TFieldType type, const std::string& s, TDateTime& v);

// Stored forms: "YYYY-MM-DD", "HH:MM:SS", "YYYY-MM-DD HH:MM:SS" (".mmm"
// added when there are milliseconds).
std::string IsoText(TFieldType type, TDateTime v);
// Reads the stored forms ("T" between date and time accepted too).
bool ParseIso(const std::string& s, TDateTime& v);

}  // namespace lanx::dbformat
