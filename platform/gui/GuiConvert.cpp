/*
 * Turns values of the model into the forms FLTK and the window manager take, and holds no state
 * between calls. Label and message texts both end in the same doubling of "@", and ShownLabel
 * undoes that doubling. A dialog filter passes through two stages: ParseFilter cuts it into
 * choices, then ChooserFilter writes these in the chooser's own syntax. Glyphs, shortcuts, colours
 * and border hints are converted independently of each other, by arithmetic, a key table or bit
 * masks.
 */
#include "GuiConvert.h"

#include <FL/Enumerations.H>

#include <algorithm>

namespace lanx::gui {

namespace {

std::string DoubleAt(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        out += c;
        if (c == '@') out += '@';
    }
    return out;
}

// Empty parts are kept, so n separators give n + 1 parts: "a||b" gives "a", "" and "b".
// ParseFilter needs this, since it tells descriptions from patterns by their position.
std::vector<std::string> Split(std::string_view text, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(sep, start);
        parts.emplace_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

}  // namespace

std::string LabelText(std::string_view caption) { return DoubleAt(caption); }

std::string ShownLabel(std::string_view label) {
    std::string out;
    out.reserve(label.size());
    // A pair is consumed together, so "@@@@" gives "@@"; a lone "@" stays.
    for (size_t i = 0; i < label.size(); ++i) {
        out += label[i];
        if (label[i] == '@' && i + 1 < label.size() && label[i + 1] == '@') ++i;
    }
    return out;
}

std::string MessageText(std::string_view text) {
    std::string lines;
    lines.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            lines += '\n';
            // Skips the line feed of a CR LF, which would otherwise give a second line break:
            // "a\r\nb\rc" becomes "a\nb\nc".
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            lines += text[i];
        }
    }
    return DoubleAt(lines);
}

std::vector<TFilterChoice> ParseFilter(std::string_view filter) {
    std::vector<TFilterChoice> choices;
    if (filter.empty()) return choices;
    const std::vector<std::string> parts = Split(filter, '|');
    for (size_t i = 0; i < parts.size(); i += 2) {
        // With "Text|*.txt|*.dat" the third part has no partner and serves as both description and
        // pattern.
        TFilterChoice c{parts[i], i + 1 < parts.size() ? parts[i + 1] : parts[i]};
        if (c.Pattern.empty()) continue;
        if (c.Description.empty()) c.Description = c.Pattern;
        choices.push_back(std::move(c));
    }
    return choices;
}

// "Text (*.txt)|*.txt;*.log" becomes "Text [*.txt] ({*.txt,*.log})".
std::string ChooserFilter(std::string_view filter) {
    std::string out;
    for (const TFilterChoice& c : ParseFilter(filter)) {
        // The chooser finds the pattern between the parentheses: the
        // description must hold none of its own.
        std::string description = c.Description;
        // Tabs become spaces because a tab separates the choices in the result.
        for (char& ch : description) {
            if (ch == '(') ch = '[';
            else if (ch == ')') ch = ']';
            else if (ch == '\t') ch = ' ';
        }
        std::vector<std::string> patterns;
        for (std::string& p : Split(c.Pattern, ';'))
            if (!p.empty()) patterns.push_back(std::move(p));
        std::string pattern;
        if (patterns.size() == 1) {
            pattern = patterns.front();
        } else {
            pattern = "{";
            for (size_t i = 0; i < patterns.size(); ++i) pattern += (i ? "," : "") + patterns[i];
            pattern += "}";
        }
        if (!out.empty()) out += '\t';
        out += description + " (" + pattern + ")";
    }
    return out;
}

std::vector<TGlyphImage> GlyphImages(const TBitmap& glyph, int numGlyphs) {
    std::vector<TGlyphImage> images;
    if (glyph.Empty()) return images;
    numGlyphs = std::max(1, numGlyphs);
    // The division rounds down: a bitmap 33 wide with 2 images gives 16 each, and the last column
    // is not read. More images than columns gives 0, and so no images.
    const int width = glyph.Width() / numGlyphs;
    if (width <= 0) return images;
    const int height = glyph.Height();
    // Taken once from the whole bitmap, so the later images share the first one's transparent
    // index. The comparison below is by palette index, not by RGB value.
    const uint8_t transparent = glyph.Pixel(0, height - 1);
    for (int g = 0; g < numGlyphs; ++g) {
        TGlyphImage image{width, height, std::vector<uint8_t>(static_cast<size_t>(width * height * 4))};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const uint8_t index = glyph.Pixel(g * width + x, y);
                const uint32_t rgb = ColorToRGB(PaletteColor(index));
                uint8_t* p = &image.Rgba[static_cast<size_t>((y * width + x) * 4)];
                p[0] = static_cast<uint8_t>(rgb >> 16);
                p[1] = static_cast<uint8_t>(rgb >> 8);
                p[2] = static_cast<uint8_t>(rgb);
                p[3] = index == transparent ? 0 : 255;
            }
        images.push_back(std::move(image));
    }
    return images;
}

std::string TooltipText(const TControl& control) {
    return control.ShowHint() ? GetShortHint(control.Hint()) : std::string();
}

// Ctrl+S, 0x4053, has key 0x53 and gives 's' | FL_CTRL. Letters go to lower case because FLTK
// names keys by their unshifted character.
int FltkShortcut(int32_t shortCut) {
    const int key = shortCut & 0xFF;
    int fl = 0;
    if (key >= 'A' && key <= 'Z') fl = key - 'A' + 'a';
    else if (key >= '0' && key <= '9') fl = key;
    else if (key >= 0x70 && key <= 0x7B) fl = FL_F + (key - 0x70 + 1);   // F1 .. F12
    else if (key >= 0x60 && key <= 0x69) fl = FL_KP + '0' + (key - 0x60);
    else {
        switch (key) {
            case 0x08: fl = FL_BackSpace; break;
            case 0x09: fl = FL_Tab; break;
            case 0x0D: fl = FL_Enter; break;
            case 0x1B: fl = FL_Escape; break;
            case 0x20: fl = ' '; break;
            case 0x21: fl = FL_Page_Up; break;
            case 0x22: fl = FL_Page_Down; break;
            case 0x23: fl = FL_End; break;
            case 0x24: fl = FL_Home; break;
            case 0x25: fl = FL_Left; break;
            case 0x26: fl = FL_Up; break;
            case 0x27: fl = FL_Right; break;
            case 0x28: fl = FL_Down; break;
            case 0x2D: fl = FL_Insert; break;
            case 0x2E: fl = FL_Delete; break;
            // Returns before the modifiers are added, so an unknown key, or modifiers with no key,
            // gives plain 0.
            default: return 0;
        }
    }
    if (shortCut & 0x2000) fl |= FL_SHIFT;
    if (shortCut & 0x4000) fl |= FL_CTRL;
    if (shortCut & 0x8000) fl |= FL_ALT;
    return fl;
}

// The low byte must be zero, as FLTK keeps colour indexes there: 0xFF8000 becomes 0xFF800000.
unsigned FltkColor(TColor color) { return ColorToRGB(color) << 8; }

bool SizeableBorder(TFormBorderStyle style) { return style == bsSizeable || style == bsSizeToolWin; }

// bsDialog with biSystemMenu and biMinimize gives Functions 4 + 32 = 36 and Decorations 2 + 8 + 16
// = 26; the minimize icon is ignored.
TMotifHints FormMotifHints(TFormBorderStyle style, TBorderIcons icons) {
    using H = TMotifHints;
    H h;
    h.Functions = H::FuncMove;
    h.Decorations = H::DecorBorder | H::DecorTitle;
    auto offer = [&h](unsigned long function, unsigned long decoration) {
        h.Functions |= function;
        h.Decorations |= decoration;
    };
    if (SizeableBorder(style)) offer(H::FuncResize, H::DecorResizeHandle);
    if (icons.Contains(biSystemMenu)) offer(H::FuncClose, H::DecorMenu);
    const bool boxes = style != bsDialog && style != bsToolWindow && style != bsSizeToolWin;
    if (boxes && icons.Contains(biMinimize)) offer(H::FuncMinimize, H::DecorMinimize);
    if (boxes && icons.Contains(biMaximize)) offer(H::FuncMaximize, H::DecorMaximize);
    // Must follow the offers, which would add decorations again; the functions stay as collected.
    if (style == bsNone) h.Decorations = 0;
    return h;
}

}  // namespace lanx::gui
