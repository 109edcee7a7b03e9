// What the formatting functions write (internal to the run-time library):
// formatted text never holds a NUL byte, which would end it for every
// consumer that takes a C string (window labels, grid cells, titles).
#pragma once

#include <string>
#include <string_view>

#include "SysUtils.h"

namespace lanx::formattext {

// A separator variable as text: its character, or nothing for code 0, which
// stands for no character (a language without settings leaves its
// separators so).
inline std::string Separator(char32_t c) { return c == 0 ? std::string() : CharToUtf8(c); }

// Appends text to out, leaving out its NUL bytes.
inline void Append(std::string& out, std::string_view text) {
    for (size_t nul; (nul = text.find('\0')) != std::string_view::npos; text.remove_prefix(nul + 1))
        out.append(text.substr(0, nul));
    out.append(text);
}

}  // namespace lanx::formattext
