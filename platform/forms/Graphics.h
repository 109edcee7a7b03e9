// Colours, fonts and 16-colour bitmaps: values only, nothing is drawn here.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Classes.h"

namespace lanx {

// A colour: 0x00BBGGRR, or a system colour (the high byte 0x80 and the
// index of the system colour).
using TColor = int32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;

inline constexpr TColor clScrollBar = static_cast<TColor>(0x80000000u);
inline constexpr TColor clBackground = static_cast<TColor>(0x80000001u);
inline constexpr TColor clActiveCaption = static_cast<TColor>(0x80000002u);
inline constexpr TColor clInactiveCaption = static_cast<TColor>(0x80000003u);
inline constexpr TColor clMenu = static_cast<TColor>(0x80000004u);
inline constexpr TColor clWindow = static_cast<TColor>(0x80000005u);
inline constexpr TColor clWindowFrame = static_cast<TColor>(0x80000006u);
inline constexpr TColor clMenuText = static_cast<TColor>(0x80000007u);
inline constexpr TColor clWindowText = static_cast<TColor>(0x80000008u);
inline constexpr TColor clCaptionText = static_cast<TColor>(0x80000009u);
inline constexpr TColor clActiveBorder = static_cast<TColor>(0x8000000Au);
inline constexpr TColor clInactiveBorder = static_cast<TColor>(0x8000000Bu);
inline constexpr TColor clAppWorkSpace = static_cast<TColor>(0x8000000Cu);
inline constexpr TColor clHighlight = static_cast<TColor>(0x8000000Du);
inline constexpr TColor clHighlightText = static_cast<TColor>(0x8000000Eu);
inline constexpr TColor clBtnFace = static_cast<TColor>(0x8000000Fu);
inline constexpr TColor clBtnShadow = static_cast<TColor>(0x80000010u);
inline constexpr TColor clGrayText = static_cast<TColor>(0x80000011u);
inline constexpr TColor clBtnText = static_cast<TColor>(0x80000012u);
inline constexpr TColor clInactiveCaptionText = static_cast<TColor>(0x80000013u);
inline constexpr TColor clBtnHighlight = static_cast<TColor>(0x80000014u);

// The identifiers of the named colours ("clRed", "clWindowText", ...), with
// ASCII case ignored when reading one.
bool IdentToColor(std::string_view ident, TColor& color);
bool ColorToIdent(TColor color, std::string& ident);

// The plain RGB value of a colour; system colours resolve to the classic
// light-grey scheme. Result 0x00RRGGBB.
uint32_t ColorToRGB(TColor color);

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;

enum TFontPitch { fpDefault, fpVariable, fpFixed };

// A font description. Height < 0 is the character height in pixels (as the
// framework stores it); Size is the same in points at 96 pixels per inch.
class TFont : public TPersistent {
    LANX_CLASS(TFont)
public:
    TFont();

    const std::string& Name() const { return FName; }
    void SetName(const std::string& name);
    int32_t Height() const { return FHeight; }
    void SetHeight(int32_t height);
    int32_t Size() const;
    void SetSize(int32_t size);
    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles style);
    TFontPitch Pitch() const { return FPitch; }
    void SetPitch(TFontPitch pitch);

    void Assign(const TPersistent& source) override;
    bool operator==(const TFont& other) const;

    // Raised after each change of a value.
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent handler) { FOnChange = std::move(handler); }

private:
    void Changed();
    std::string FName = "System";
    int32_t FHeight = -13;
    TColor FColor = clWindowText;
    TFontStyles FStyle;
    TFontPitch FPitch = fpDefault;
    TNotifyEvent FOnChange;
};

// The 16 colours a bitmap pixel can take, by palette index: black, maroon,
// green, olive, navy, purple, teal, silver, grey, red, lime, yellow, blue,
// fuchsia, aqua, white.
TColor PaletteColor(int index);

// A 16-colour bitmap: one palette index (0 .. 15) per pixel, row by row from
// the top.
class TBitmap : public TPersistent {
    LANX_CLASS(TBitmap)
public:
    TBitmap() = default;

    int32_t Width() const { return FWidth; }
    int32_t Height() const { return FHeight; }
    bool Empty() const { return FWidth == 0 || FHeight == 0; }
    // Resizes to width x height, every pixel index 0.
    void SetSize(int32_t width, int32_t height);
    // Raises EInvalidGraphic for a pixel outside the bitmap or an index
    // outside 0 .. 15.
    uint8_t Pixel(int32_t x, int32_t y) const;
    void SetPixel(int32_t x, int32_t y, uint8_t index);
    TColor PixelColor(int32_t x, int32_t y) const { return PaletteColor(Pixel(x, y)); }
    const std::vector<uint8_t>& Pixels() const { return FPixels; }

    // Rows of hexadecimal palette digits ("0" .. "9", "A" .. "F", either
    // case), one text per row, each `width` digits long. Raises
    // EInvalidGraphic for rows of another length, a wrong row count or a
    // character that is no digit.
    void LoadFromRows(int32_t width, int32_t height, const std::vector<std::string>& rows);
    std::vector<std::string> ToRows() const;

    void Clear() { SetSize(0, 0); }
    void Assign(const TPersistent& source) override;
    bool operator==(const TBitmap& other) const {
        return FWidth == other.FWidth && FHeight == other.FHeight && FPixels == other.FPixels;
    }

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent handler) { FOnChange = std::move(handler); }

private:
    void Changed();
    void Check(int32_t x, int32_t y) const;
    int32_t FWidth = 0;
    int32_t FHeight = 0;
    std::vector<uint8_t> FPixels;
    TNotifyEvent FOnChange;
};

// A bitmap that cannot be read or a pixel outside it.
class EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
};

}  // namespace lanx
