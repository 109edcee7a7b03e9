// Conversions between the model's values and what FLTK takes: label texts,
// message texts, file filters, glyph images, tool tips and shortcut keys.
// Nothing here needs a display.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Controls.h"
#include "Forms.h"
#include "Graphics.h"

namespace lanx::gui {

// A caption as an FLTK label. "&" marks the accelerator and "&&" is a
// literal "&", as in the framework and in FLTK alike; "@", which FLTK reads
// as the start of a symbol, is doubled so that it shows as it is.
std::string LabelText(std::string_view caption);

// What FLTK shows of a label made by LabelText, for the state file: "@@"
// as "@" (the accelerator marks stay as in the caption).
std::string ShownLabel(std::string_view label);

// The text of a message box: the model's messages break lines with a
// carriage return alone (or CR LF); FLTK breaks them at a line feed. "@" is
// doubled as in LabelText; "&" stays literal.
std::string MessageText(std::string_view text);

// One choice of a file dialog's filter: what the list shows, and the
// patterns, separated by ";" as the framework stores them.
struct TFilterChoice {
    std::string Description;
    std::string Pattern;
};
// "desc|pattern|desc|pattern...": pairs; a last description without a
// pattern takes the description as its pattern; empty pairs are dropped.
std::vector<TFilterChoice> ParseFilter(std::string_view filter);
// The filter in the form of Fl_File_Chooser: "Description (pattern)" per
// choice, separated by tabs; several patterns "a;b" become "{a,b}".
std::string ChooserFilter(std::string_view filter);

// One image of a glyph as 8-bit RGBA, row by row from the top.
struct TGlyphImage {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Rgba;
};
// The NumGlyphs images that stand side by side in a glyph (the first for
// the enabled look, the second for the disabled one, ...). Pixels of the
// colour of the bitmap's bottom-left pixel are transparent, as the framework
// draws glyphs. An empty bitmap gives no image.
std::vector<TGlyphImage> GlyphImages(const TBitmap& glyph, int numGlyphs);

// The tool tip a control shows: the short part of its hint when ShowHint is
// in effect (its own, or its parent's through ParentShowHint); else empty.
std::string TooltipText(const TControl& control);

// A menu item's shortcut (a key code with the framework's modifier bits:
// 0x2000 Shift, 0x4000 Ctrl, 0x8000 Alt) as an FLTK shortcut; 0 for none or
// a key without an FLTK equivalent.
int FltkShortcut(int32_t shortCut);

// An RGB colour as FLTK's colour value (0xRRGGBB00).
unsigned FltkColor(TColor color);

// Whether the user may resize a form of the border style.
bool SizeableBorder(TFormBorderStyle style);

// The Motif window manager hints (_MOTIF_WM_HINTS) of a form: what the
// window manager offers (functions) and draws (decorations) for its
// BorderStyle and BorderIcons. Moving always; resizing (and the resize
// handles) for sizeable frames only; closing and the window menu with
// biSystemMenu; minimizing and maximizing with biMinimize and biMaximize,
// never for dialog frames and tool windows; a frame and a title bar but for
// bsNone, which has no decorations at all.
struct TMotifHints {
    enum : unsigned long { FunctionsGiven = 1, DecorationsGiven = 2 };
    enum : unsigned long { FuncResize = 2, FuncMove = 4, FuncMinimize = 8, FuncMaximize = 16, FuncClose = 32 };
    enum : unsigned long {
        DecorBorder = 2, DecorResizeHandle = 4, DecorTitle = 8, DecorMenu = 16, DecorMinimize = 32, DecorMaximize = 64
    };
    unsigned long Flags = FunctionsGiven | DecorationsGiven;
    unsigned long Functions = 0;
    unsigned long Decorations = 0;
};
TMotifHints FormMotifHints(TFormBorderStyle style, TBorderIcons icons);

}  // namespace lanx::gui
