/*
 * Translates colours between names, stored values and RGB, and holds the font and the 16-colour
 * bitmap with their change callbacks. A bitmap keeps one byte per pixel, a palette index from 0 to
 * 15, row after row, and its size and pixel buffer are replaced together. Modifying methods end in
 * Changed, which calls the callback if one is set. Fonts stay silent when the new value equals the
 * old one, whereas bitmaps announce each successful write.
 */
#include "Graphics.h"

#include <cmath>

namespace lanx {

namespace {

struct TColorName {
    TColor Color;
    const char* Name;
};

// Both lookups take the first match, so if two constants share a value, the earlier name is the
// one written out.
constexpr TColorName ColorNames[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clScrollBar, "clScrollBar"},
    {clBackground, "clBackground"},
    {clActiveCaption, "clActiveCaption"},
    {clInactiveCaption, "clInactiveCaption"},
    {clMenu, "clMenu"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clMenuText, "clMenuText"},
    {clWindowText, "clWindowText"},
    {clCaptionText, "clCaptionText"},
    {clActiveBorder, "clActiveBorder"},
    {clInactiveBorder, "clInactiveBorder"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clBtnFace, "clBtnFace"},
    {clBtnShadow, "clBtnShadow"},
    {clGrayText, "clGrayText"},
    {clBtnText, "clBtnText"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clBtnHighlight, "clBtnHighlight"},
};

// RGB (0x00RRGGBB) of the system colours, by index.
constexpr uint32_t SystemRGB[] = {
    0xC0C0C0, 0x008080, 0x000080, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x000000, 0x000000,
    0x000000, 0xFFFFFF, 0xC0C0C0, 0xC0C0C0, 0x808080, 0x000080, 0xFFFFFF, 0xC0C0C0,
    0x808080, 0x808080, 0x000000, 0x000000, 0xFFFFFF,
};

// The order is part of the pixel format. Silver is 7 and gray is 8 here, the reverse of their
// order in ColorNames, so positions in the two tables can't be interchanged.
constexpr TColor Palette[16] = {
    clBlack, clMaroon, clGreen, clOlive, clNavy, clPurple, clTeal, clSilver,
    clGray, clRed, clLime, clYellow, clBlue, clFuchsia, clAqua, clWhite,
};

}  // namespace

// An unknown name gives false and leaves the colour as it was.
bool IdentToColor(std::string_view ident, TColor& color) {
    for (const TColorName& c : ColorNames)
        if (SameText(c.Name, ident)) {
            color = c.Color;
            return true;
        }
    return false;
}

// Needs an exact value; for a colour without a name it gives false and leaves the string
// untouched.
bool ColorToIdent(TColor color, std::string& ident) {
    for (const TColorName& c : ColorNames)
        if (c.Color == color) {
            ident = c.Name;
            return true;
        }
    return false;
}

uint32_t ColorToRGB(TColor color) {
    const auto bits = static_cast<uint32_t>(color);
    // The top bit marks a system colour, whose low byte is the table index: 0x8000000F reads entry
    // 15, 0xC0C0C0. An index past the end of the table gives black.
    if (bits & 0x80000000u) {
        const uint32_t index = bits & 0xFFu;
        return index < std::size(SystemRGB) ? SystemRGB[index] : 0;
    }
    // Stored colours have red in the lowest byte, the result has it in the highest: 0x00123456
    // becomes 0x563412.
    const uint32_t r = bits & 0xFF, g = (bits >> 8) & 0xFF, b = (bits >> 16) & 0xFF;
    return (r << 16) | (g << 8) | b;
}

TColor PaletteColor(int index) {
    if (index < 0 || index > 15) throw EInvalidGraphic(Format("Ungültiger Farbindex %d", {IntToStr(index)}));
    return Palette[index];
}

// ---------------------------------------------------------------------------

LANX_REGISTER(TFont, TPersistent, b) {
    b.Property("Color", &TFont::Color, &TFont::SetColor);
    b.Property("Height", &TFont::Height, &TFont::SetHeight);
    b.Property("Name", &TFont::Name, &TFont::SetName);
    b.Enum("Pitch", &TFont::Pitch, &TFont::SetPitch, {"fpDefault", "fpVariable", "fpFixed"});
    // Size and Height are two views of the one field FHeight, so when both are assigned the later
    // one decides.
    b.Property("Size", &TFont::Size, &TFont::SetSize);
    b.Set("Style", &TFont::Style, &TFont::SetStyle, {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"});
}

TFont::TFont() = default;

void TFont::Changed() {
    if (FOnChange) FOnChange(this);
}

void TFont::SetName(const std::string& name) {
    if (name == FName) return;
    FName = name;
    Changed();
}

void TFont::SetHeight(int32_t height) {
    if (height == FHeight) return;
    FHeight = height;
    Changed();
}

// Converts at a fixed 96 pixels per inch, with 72 points to the inch. Height -11 gives 8.25,
// rounded to 8; a positive height gives a negative size.
int32_t TFont::Size() const {
    return static_cast<int32_t>(std::lround(-static_cast<double>(FHeight) * 72.0 / 96.0));
}

// Size 8 gives 10.67, rounded to 11 and stored as -11, which reads back as 8. The other direction
// can shift: height -14 reads as size 11, and setting 11 stores -15.
void TFont::SetSize(int32_t size) {
    SetHeight(static_cast<int32_t>(-std::lround(static_cast<double>(size) * 96.0 / 72.0)));
}

void TFont::SetColor(TColor color) {
    if (color == FColor) return;
    FColor = color;
    Changed();
}

void TFont::SetStyle(TFontStyles style) {
    if (style == FStyle) return;
    FStyle = style;
    Changed();
}

void TFont::SetPitch(TFontPitch pitch) {
    if (pitch == FPitch) return;
    FPitch = pitch;
    Changed();
}

// Compares the visible attributes and leaves out the change callback, so fonts with different
// owners can be equal.
bool TFont::operator==(const TFont& other) const {
    return FName == other.FName && FHeight == other.FHeight && FColor == other.FColor &&
           FStyle == other.FStyle && FPitch == other.FPitch;
}

// Copies the fields directly so that one change is announced instead of one per setter. The target
// keeps its own callback, and a source that isn't a font is left to the base class.
void TFont::Assign(const TPersistent& source) {
    if (auto* f = dynamic_cast<const TFont*>(&source)) {
        if (*f == *this) return;
        FName = f->FName;
        FHeight = f->FHeight;
        FColor = f->FColor;
        FStyle = f->FStyle;
        FPitch = f->FPitch;
        Changed();
        return;
    }
    TPersistent::Assign(source);
}

// ---------------------------------------------------------------------------

LANX_REGISTER(TBitmap, TPersistent, b) {}

void TBitmap::Changed() {
    if (FOnChange) FOnChange(this);
}

// Discards the old picture even if the size stays the same: each pixel becomes index 0.
void TBitmap::SetSize(int32_t width, int32_t height) {
    if (width < 0 || height < 0)
        throw EInvalidGraphic(Format("Ungültige Bitmapgröße %dx%d", {IntToStr(width), IntToStr(height)}));
    FWidth = width;
    FHeight = height;
    // Widened before multiplying, because a product such as 50000 by 50000 exceeds 32-bit
    // integers.
    FPixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    Changed();
}

// Each coordinate is tested separately because a bad x could still give an offset inside the
// buffer: with width 4, (5, 0) would reach pixel (1, 1).
void TBitmap::Check(int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= FWidth || y >= FHeight)
        throw EInvalidGraphic(Format("Bildpunkt (%d, %d) außerhalb der Bitmap", {IntToStr(x), IntToStr(y)}));
}

uint8_t TBitmap::Pixel(int32_t x, int32_t y) const {
    Check(x, y);
    return FPixels[static_cast<size_t>(y) * static_cast<size_t>(FWidth) + static_cast<size_t>(x)];
}

void TBitmap::SetPixel(int32_t x, int32_t y, uint8_t index) {
    Check(x, y);
    // PaletteColor and the digit table in ToRows have 16 entries each, so a larger index must not
    // enter the buffer.
    if (index > 15) throw EInvalidGraphic(Format("Ungültiger Farbindex %d", {IntToStr(index)}));
    FPixels[static_cast<size_t>(y) * static_cast<size_t>(FWidth) + static_cast<size_t>(x)] = index;
    Changed();
}

// Parses into a local buffer and touches the bitmap after the last row has passed, so malformed
// input leaves the old picture in place. Width 3 and height 2 with the rows "00F" and "1a0" give
// the pixels 0, 0, 15, 1, 10, 0. Row numbers in the messages count from 1.
void TBitmap::LoadFromRows(int32_t width, int32_t height, const std::vector<std::string>& rows) {
    if (width < 0 || height < 0)
        throw EInvalidGraphic(Format("Ungültige Bitmapgröße %dx%d", {IntToStr(width), IntToStr(height)}));
    if (rows.size() != static_cast<size_t>(height))
        throw EInvalidGraphic(Format("Bitmap mit %d Zeilen erwartet, %d gefunden",
                                     {IntToStr(height), IntToStr(static_cast<int64_t>(rows.size()))}));
    std::vector<uint8_t> pixels;
    pixels.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (size_t y = 0; y < rows.size(); ++y) {
        const std::string& row = rows[y];
        if (row.size() != static_cast<size_t>(width))
            throw EInvalidGraphic(Format("Bitmapzeile %d hat %d statt %d Bildpunkte",
                                         {IntToStr(static_cast<int64_t>(y) + 1),
                                          IntToStr(static_cast<int64_t>(row.size())), IntToStr(width)}));
        for (char c : row) {
            int v;
            if (c >= '0' && c <= '9') v = c - '0';
            else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
            else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
            else
                throw EInvalidGraphic(Format("Bitmapzeile %d: '%s' ist keine Farbziffer",
                                             {IntToStr(static_cast<int64_t>(y) + 1), std::string(1, c)}));
            pixels.push_back(static_cast<uint8_t>(v));
        }
    }
    FWidth = width;
    FHeight = height;
    FPixels = std::move(pixels);
    Changed();
}

// The reverse of LoadFromRows, with upper-case digits. Height 0 gives no rows; width 0 gives one
// empty string per row.
std::vector<std::string> TBitmap::ToRows() const {
    static const char digits[] = "0123456789ABCDEF";
    std::vector<std::string> rows;
    for (int32_t y = 0; y < FHeight; ++y) {
        std::string row;
        for (int32_t x = 0; x < FWidth; ++x)
            row += digits[FPixels[static_cast<size_t>(y) * static_cast<size_t>(FWidth) + static_cast<size_t>(x)]];
        rows.push_back(std::move(row));
    }
    return rows;
}

void TBitmap::Assign(const TPersistent& source) {
    if (auto* bmp = dynamic_cast<const TBitmap*>(&source)) {
        // Only assignment to itself is skipped; a different bitmap with equal pixels is copied and
        // announced.
        if (bmp == this) return;
        FWidth = bmp->FWidth;
        FHeight = bmp->FHeight;
        FPixels = bmp->FPixels;
        Changed();
        return;
    }
    TPersistent::Assign(source);
}

}  // namespace lanx
