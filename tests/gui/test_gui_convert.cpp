// What the window backend makes of the model's values before FLTK sees them:
// label and message texts, file filters, glyph images, tool tips, shortcuts.
// None of this needs a display.
#include <gtest/gtest.h>

#include <FL/Enumerations.H>

#include <string>
#include <vector>

#include "Buttons.h"
#include "ExtCtrls.h"
#include "Forms.h"
#include "GuiConvert.h"

using namespace lanx;
using namespace lanx::gui;

TEST(GuiConvert, LabelsKeepAcceleratorsAndShowAtSignsAsTheyAre) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"&Schließen", "&Schließen"},   // accelerator: FLTK reads "&" as the framework does
        {"Info && Hilfe", "Info && Hilfe"},
        {"mail@home", "mail@@home"},     // else FLTK would draw a symbol
        {"@->", "@@->"},
        {"", ""},
    };
    for (const auto& [caption, label] : cases) {
        EXPECT_EQ(LabelText(caption), label) << caption;
        EXPECT_EQ(ShownLabel(label), caption) << label;   // what the state file reports as drawn
    }
    EXPECT_EQ(ShownLabel("@@@@x@"), "@@x@");
}

TEST(GuiConvert, MessageTextsBreakAtCarriageReturns) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"Erste Zeile\rZweite Zeile", "Erste Zeile\nZweite Zeile"},
        {"a\r\nb", "a\nb"},
        {"a\r\rb\r", "a\n\nb\n"},
        {"a\nb", "a\nb"},
        {"Tom & Jerry @ home", "Tom & Jerry @@ home"},
    };
    for (const auto& [text, shown] : cases) EXPECT_EQ(MessageText(text), shown) << text;
}

TEST(GuiConvert, FiltersArePairsOfDescriptionAndPattern) {
    const auto demo = ParseFilter("*.txt|*.txt|*.*|*.*");
    ASSERT_EQ(demo.size(), 2u);
    EXPECT_EQ(demo[0].Description, "*.txt");
    EXPECT_EQ(demo[0].Pattern, "*.txt");
    EXPECT_EQ(demo[1].Pattern, "*.*");

    const auto odd = ParseFilter("Texte|*.txt|*.ini");
    ASSERT_EQ(odd.size(), 2u);
    EXPECT_EQ(odd[1].Description, "*.ini");
    EXPECT_EQ(odd[1].Pattern, "*.ini");

    EXPECT_TRUE(ParseFilter("").empty());
    EXPECT_TRUE(ParseFilter("Nichts|").empty());
}

TEST(GuiConvert, ChooserFiltersNameEachPatternInParentheses) {
    EXPECT_EQ(ChooserFilter("*.txt|*.txt|*.*|*.*"), "*.txt (*.txt)\t*.* (*.*)");
    // The chooser takes the pattern from the parentheses: the description
    // keeps none of its own; several patterns become one alternative.
    EXPECT_EQ(ChooserFilter("Texte (*.txt)|*.txt;*.text"), "Texte [*.txt] ({*.txt,*.text})");
    EXPECT_EQ(ChooserFilter(""), "");
}

TEST(GuiConvert, GlyphsSplitIntoImagesWithTheBottomLeftColourTransparent) {
    TBitmap glyph;
    glyph.LoadFromRows(4, 2, {"0A9F", "3C3B"});   // two images of 2 x 2
    const auto images = GlyphImages(glyph, 2);
    ASSERT_EQ(images.size(), 2u);
    using Px = std::vector<uint8_t>;
    auto pixel = [](const TGlyphImage& g, int x, int y) {
        const auto* p = &g.Rgba[static_cast<size_t>((y * g.Width + x) * 4)];
        return Px{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(images[0].Width, 2);
    EXPECT_EQ(images[0].Height, 2);
    EXPECT_EQ(pixel(images[0], 0, 0), (Px{0, 0, 0, 255}));       // black
    EXPECT_EQ(pixel(images[0], 1, 0), (Px{0, 255, 0, 255}));     // lime
    EXPECT_EQ(pixel(images[0], 0, 1)[3], 0);                     // olive: the bottom-left colour
    EXPECT_EQ(pixel(images[0], 1, 1), (Px{0, 0, 255, 255}));     // blue
    EXPECT_EQ(pixel(images[1], 0, 0), (Px{255, 0, 0, 255}));     // red
    EXPECT_EQ(pixel(images[1], 1, 0), (Px{255, 255, 255, 255})); // white
    EXPECT_EQ(pixel(images[1], 0, 1)[3], 0);                     // olive in the second image too
    EXPECT_EQ(pixel(images[1], 1, 1), (Px{255, 255, 0, 255}));   // yellow

    const auto single = GlyphImages(glyph, 1);
    ASSERT_EQ(single.size(), 1u);
    EXPECT_EQ(single[0].Width, 4);
    EXPECT_TRUE(GlyphImages(TBitmap(), 2).empty());
}

TEST(GuiConvert, TheCloseKindsGlyphGivesAnEnabledAndADisabledImage) {
    const auto images = GlyphImages(TBitBtn::KindGlyph(bkClose), 2);
    ASSERT_EQ(images.size(), 2u);
    int opaque[2] = {0, 0};
    for (int g = 0; g < 2; ++g)
        for (size_t i = 3; i < images[static_cast<size_t>(g)].Rgba.size(); i += 4)
            if (images[static_cast<size_t>(g)].Rgba[i]) ++opaque[g];
    EXPECT_GT(opaque[0], 0);
    EXPECT_GT(opaque[1], 0);
    EXPECT_LT(opaque[0], 16 * 16);   // the background shows through
}

TEST(GuiConvert, TooltipsAreTheShortHintWhereShowHintIsInEffect) {
    TForm form(nullptr);
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    panel->SetHint("Statuszeile|Hier steht, was zuletzt geschah");
    EXPECT_EQ(TooltipText(*panel), "");                // the form shows no hints
    form.SetShowHint(true);
    EXPECT_EQ(TooltipText(*panel), "Statuszeile");     // through ParentShowHint
    panel->SetHint("Ohne Trennstrich");
    EXPECT_EQ(TooltipText(*panel), "Ohne Trennstrich");
    panel->SetShowHint(false);
    EXPECT_EQ(TooltipText(*panel), "");
}

TEST(GuiConvert, ShortcutsTakeTheKeyAndTheModifiers) {
    EXPECT_EQ(FltkShortcut(0x4000 | 'S'), FL_CTRL | 's');
    EXPECT_EQ(FltkShortcut(0x70), FL_F + 1);
    EXPECT_EQ(FltkShortcut(0x2000 | 0x2E), FL_SHIFT | FL_Delete);
    EXPECT_EQ(FltkShortcut(0x8000 | 0x7B), FL_ALT | (FL_F + 12));
    EXPECT_EQ(FltkShortcut(0), 0);
    EXPECT_EQ(FltkShortcut(0x4000 | 0xBA), 0);   // no such key in FLTK's terms here
}

TEST(GuiConvert, MotifHintsOfferWhatTheBorderStyleAndIconsAllow) {
    using H = TMotifHints;
    constexpr unsigned long frame = H::DecorBorder | H::DecorTitle;
    struct TCase {
        TFormBorderStyle Style;
        TBorderIcons Icons;
        unsigned long Functions, Decorations;
    };
    const TBorderIcons all{biSystemMenu, biMinimize, biMaximize};
    const TCase cases[] = {
        // The class library's default: a sizeable frame with all three icons.
        {bsSizeable, all, H::FuncMove | H::FuncResize | H::FuncClose | H::FuncMinimize | H::FuncMaximize,
         frame | H::DecorResizeHandle | H::DecorMenu | H::DecorMinimize | H::DecorMaximize},
        // The second form: a dialog frame never minimizes, maximizes or resizes.
        {bsDialog, {biSystemMenu}, H::FuncMove | H::FuncClose, frame | H::DecorMenu},
        {bsDialog, all, H::FuncMove | H::FuncClose, frame | H::DecorMenu},
        {bsSingle, {biSystemMenu, biMinimize}, H::FuncMove | H::FuncClose | H::FuncMinimize,
         frame | H::DecorMenu | H::DecorMinimize},
        {bsSingle, {}, H::FuncMove, frame},
        {bsSizeable, {biMaximize}, H::FuncMove | H::FuncResize | H::FuncMaximize,
         frame | H::DecorResizeHandle | H::DecorMaximize},
        {bsToolWindow, all, H::FuncMove | H::FuncClose, frame | H::DecorMenu},
        {bsSizeToolWin, all, H::FuncMove | H::FuncResize | H::FuncClose, frame | H::DecorResizeHandle | H::DecorMenu},
        {bsNone, all, H::FuncMove | H::FuncClose | H::FuncMinimize | H::FuncMaximize, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.Style);
        const TMotifHints h = FormMotifHints(c.Style, c.Icons);
        EXPECT_EQ(h.Flags, H::FunctionsGiven | H::DecorationsGiven);
        EXPECT_EQ(h.Functions, c.Functions);
        EXPECT_EQ(h.Decorations, c.Decorations);
        EXPECT_EQ(SizeableBorder(c.Style), (c.Functions & H::FuncResize) != 0);
    }
}
