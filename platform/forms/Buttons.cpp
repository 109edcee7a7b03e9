/*
 * Implements picture buttons and draws their standard glyphs from character grids. Choosing a kind
 * on a bitmap button takes caption, modal result and glyph from the static Kind functions and
 * applies them to the button; the glyph table is built once, on first use, and shared. Speed
 * buttons keep their pressed state in FDown and find the rest of their group by walking the
 * parent's controls, so a group exists only among siblings. A click settles the speed button's
 * state before the base class raises the event, while a close button closes its form instead.
 */
#include "Buttons.h"

#include <algorithm>
#include <array>
#include <map>

#include "Forms.h"
#include "Publish.h"

namespace lanx {

namespace {

constexpr uint8_t GlyphBackground = 3;   // olive: the transparent colour

// A 16 x 16 picture: '.' background, 'k' black, 'm' maroon, 'g' green,
// 'r' red, 'b' blue, 'y' yellow, 'w' white, 'G' grey.
using TArt = std::array<const char*, 16>;

constexpr TArt CheckArt = {
    "................", "................", "................", "............gg..",
    "...........ggg..", "..........ggg...", ".........ggg....", "..gg....ggg.....",
    "..ggg..ggg......", "...gggggg.......", "....gggg........", ".....gg.........",
    "................", "................", "................", "................",
};
constexpr TArt CrossArt = {
    "................", "................", "...rr......rr...", "...rrr....rrr...",
    "....rrr..rrr....", ".....rrrrrr.....", "......rrrr......", "......rrrr......",
    ".....rrrrrr.....", "....rrr..rrr....", "...rrr....rrr...", "...rr......rr...",
    "................", "................", "................", "................",
};
constexpr TArt QuestionArt = {
    "................", ".....bbbbbb.....", "....bbb..bbb....", "....bb....bb....",
    "..........bb....", ".........bbb....", "........bbb.....", ".......bbb......",
    ".......bb.......", ".......bb.......", "................", ".......bb.......",
    ".......bb.......", "................", "................", "................",
};
constexpr TArt NoArt = {
    "................", ".....rrrrrr.....", "...rrr....rrr...", "..rr.......rrr..",
    "..rr......rrrr..", ".rr......rrr.rr.", ".rr.....rrr..rr.", ".rr....rrr...rr.",
    ".rr...rrr....rr.", ".rr..rrr.....rr.", "..rrrrr.....rr..", "..rrrr......rr..",
    "...rrr....rrr...", ".....rrrrrr.....", "................", "................",
};
constexpr TArt DoorArt = {
    "................", "...kkkkkkkkk....", "...kyyyyyyyk....", "...kyyyyyyyk....",
    "...kyyyyyyyk....", "...kyyyyyyyk....", "...kyyyyykyk....", "...kyyyyyyyk....",
    "...kyyyyyyyk....", "...kyyyyyyyk....", "...kyyyyyyyk....", "...kyyyyyyyk....",
    "...kkkkkkkkk....", "................", "................", "................",
};
constexpr TArt StopArt = {
    "................", ".....mmmmmm.....", "....mrrrrrrm....", "...mrrrrrrrrm...",
    "..mrrrwrrwrrrm..", "..mrrrrwwrrrrm..", "..mrrrrwwrrrrm..", "..mrrrwrrwrrrm..",
    "..mrrrrrrrrrrm..", "...mrrrrrrrrm...", "....mrrrrrrm....", ".....mmmmmm.....",
    "................", "................", "................", "................",
};
constexpr TArt RetryArt = {
    "................", "......gggg......", "....gg....gg....", "...g........g...",
    "..g..........g..", "..g..........g..", "..g.......ggggg.", "..g........ggg..",
    "...g........g...", "....gg..........", "......gggg......", "................",
    "................", "................", "................", "................",
};
constexpr TArt IgnoreArt = {
    "................", "................", "................", "................",
    "................", "................", "..bbbbbbbbbbbb..", "..bbbbbbbbbbbb..",
    "................", "................", "................", "................",
    "................", "................", "................", "................",
};
constexpr TArt AllArt = {
    "................", "................", "..........gg....", ".........ggg....",
    "..gg....ggg...gg", "..ggg..ggg...ggg", "...ggggg....ggg.", "....ggg....ggg..",
    ".....g..gg.ggg..", "........gggg....", ".........gg.....", "................",
    "................", "................", "................", "................",
};

uint8_t ArtIndex(char c) {
    switch (c) {
        case 'k': return 0;
        case 'm': return 1;
        case 'g': return 2;
        case 'G': return 8;
        case 'r': return 9;
        case 'y': return 11;
        case 'b': return 12;
        case 'w': return 15;
        default: return GlyphBackground;
    }
}

// Two images side by side: the picture, and the same in grey with a white
// shadow for the disabled button.
void MakeGlyph(const TArt& art, TBitmap& bmp) {
    bmp.SetSize(32, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            bmp.SetPixel(x, y, ArtIndex(art[static_cast<size_t>(y)][x]));
            bmp.SetPixel(16 + x, y, GlyphBackground);
        }
    // The shadow goes in first, one pixel right and down, so the grey pass below can cover it
    // where they overlap: a picture pixel at (5, 5) puts white at (22, 6), which turns grey if (6,
    // 6) is set too. Column and row 15 are skipped because their shadow would land outside the 32
    // x 16 bitmap. Both passes read only the left half, which they do not change.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (bmp.Pixel(x, y) != GlyphBackground && x < 15 && y < 15) bmp.SetPixel(16 + x + 1, y + 1, 15);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (bmp.Pixel(x, y) != GlyphBackground) bmp.SetPixel(16 + x, y, 8);
}

const TArt* KindArt(TBitBtnKind kind) {
    switch (kind) {
        case bkOK: case bkYes: return &CheckArt;
        case bkCancel: return &CrossArt;
        case bkHelp: return &QuestionArt;
        case bkNo: return &NoArt;
        case bkClose: return &DoorArt;
        case bkAbort: return &StopArt;
        case bkRetry: return &RetryArt;
        case bkIgnore: return &IgnoreArt;
        case bkAll: return &AllArt;
        case bkCustom: break;
    }
    return nullptr;
}

}  // namespace

LANX_REGISTER(TBitBtn, TButton, b) {
    b.Object("Glyph", &TBitBtn::Glyph);
    // The names carry no numbers, so their place in the list ties them to the enum; a new kind has
    // to go in at the same position in both.
    b.Enum("Kind", &TBitBtn::Kind, &TBitBtn::SetKind,
           {"bkCustom", "bkOK", "bkCancel", "bkHelp", "bkYes", "bkNo", "bkClose", "bkAbort", "bkRetry", "bkIgnore",
            "bkAll"});
    b.Enum("Layout", &TBitBtn::Layout, &TBitBtn::SetLayout,
           {"blGlyphLeft", "blGlyphRight", "blGlyphTop", "blGlyphBottom"});
    b.Property("Margin", &TBitBtn::Margin, &TBitBtn::SetMargin);
    b.Property("NumGlyphs", &TBitBtn::NumGlyphs, &TBitBtn::SetNumGlyphs);
    b.Property("Spacing", &TBitBtn::Spacing, &TBitBtn::SetSpacing);
}

TBitBtn::TBitBtn(TComponent* owner) : TButton(owner) {
    // Edits made through the pointer that Glyph returns bypass the button's setters, so the button
    // listens to the bitmap itself.
    FGlyph.SetOnChange([this](TObject*) { Changed("Glyph"); });
}

std::string TBitBtn::KindCaption(TBitBtnKind kind) {
    switch (kind) {
        case bkOK: return "OK";
        case bkCancel: return "Abbrechen";
        case bkHelp: return "&Hilfe";
        case bkYes: return "&Ja";
        case bkNo: return "&Nein";
        case bkClose: return "&Schließen";
        case bkAbort: return "&Abbrechen";
        case bkRetry: return "&Wiederholen";
        case bkIgnore: return "&Ignorieren";
        case bkAll: return "&Alle";
        case bkCustom: break;
    }
    return {};
}

TModalResult TBitBtn::KindModalResult(TBitBtnKind kind) {
    switch (kind) {
        case bkOK: return mrOk;
        case bkCancel: return mrCancel;
        case bkYes: return mrYes;
        case bkNo: return mrNo;
        case bkAbort: return mrAbort;
        case bkRetry: return mrRetry;
        case bkIgnore: return mrIgnore;
        case bkAll: return mrAll;
        // A close button needs no modal result, because Click closes the form directly.
        case bkCustom: case bkHelp: case bkClose: break;
    }
    return mrNone;
}

const TBitmap& TBitBtn::KindGlyph(TBitBtnKind kind) {
    // Built on the first call and constant afterwards, so callers can share the returned
    // reference. m[kind] creates the empty bitmap that MakeGlyph then fills in place.
    static const std::map<TBitBtnKind, TBitmap> glyphs = [] {
        std::map<TBitBtnKind, TBitmap> m;
        for (int k = bkOK; k <= bkAll; ++k) {
            const auto kind = static_cast<TBitBtnKind>(k);
            MakeGlyph(*KindArt(kind), m[kind]);
        }
        // Adds an empty bitmap for bkCustom, which the loop leaves out because KindArt returns
        // null for it. The lookup below falls back on this entry for an unknown kind, and at()
        // would throw without it.
        m[bkCustom];
        return m;
    }();
    auto it = glyphs.find(kind);
    return it != glyphs.end() ? it->second : glyphs.at(bkCustom);
}

void TBitBtn::SetKind(TBitBtnKind kind) {
    if (kind == FKind) return;
    FKind = kind;
    // Going back to bkCustom keeps the caption, flags, modal result and glyph the button has at
    // that moment.
    if (kind != bkCustom) {
        // Both flags are written for each kind, so a change from bkOK to bkCancel clears Default
        // as well as setting Cancel.
        SetDefault(kind == bkOK || kind == bkYes);
        SetCancel(kind == bkCancel || kind == bkNo);
        // While a form loads, a caption that is already there wins, so a text read before the kind
        // survives. Outside loading the kind's caption replaces it.
        if (!ComponentState().Contains(csLoading) || Caption().empty()) SetCaption(KindCaption(kind));
        SetModalResult(KindModalResult(kind));
        FGlyph.Assign(KindGlyph(kind));
        // The standard glyphs hold two 16-pixel images; with a count of 1 the whole 32-pixel strip
        // would count as a single picture.
        SetNumGlyphs(2);
    }
    Changed("Kind");
}

void TBitBtn::SetNumGlyphs(int32_t count) {
    // Clamped before the comparison, so asking for 9 when the count is already 4 changes and
    // reports nothing.
    count = std::clamp(count, 1, 4);
    if (count == FNumGlyphs) return;
    FNumGlyphs = count;
    Changed("NumGlyphs");
}

void TBitBtn::SetLayout(TButtonLayout layout) { SetProp(FLayout, layout, "Layout"); }

void TBitBtn::SetMargin(int32_t margin) { SetProp(FMargin, margin, "Margin"); }

void TBitBtn::SetSpacing(int32_t spacing) { SetProp(FSpacing, spacing, "Spacing"); }

void TBitBtn::Click() {
    if (FKind == bkClose) {
        // The parent form is preferred, and the owner serves a button that has none. With neither,
        // the click goes on as for the other kinds.
        TForm* form = GetParentForm(this);
        if (!form) form = dynamic_cast<TForm*>(Owner());
        if (form) {
            form->Close();
            return;
        }
    }
    TButton::Click();
}

// ---------------------------------------------------------------------------

LANX_REGISTER(TSpeedButton, TGraphicControl, b) {
    b.Property("AllowAllUp", &TSpeedButton::AllowAllUp, &TSpeedButton::SetAllowAllUp);
    publish::Caption(b);
    b.Property("Down", &TSpeedButton::Down, &TSpeedButton::SetDown);
    publish::Font(b);
    b.Object("Glyph", &TSpeedButton::Glyph);
    b.Property("GroupIndex", &TSpeedButton::GroupIndex, &TSpeedButton::SetGroupIndex);
    b.Property("NumGlyphs", &TSpeedButton::NumGlyphs, &TSpeedButton::SetNumGlyphs);
    publish::OnClick(b);
    publish::OnDblClick(b);
}

TSpeedButton::TSpeedButton(TComponent* owner) : TGraphicControl(owner) {
    SetBounds(0, 0, 25, 25);
    FGlyph.SetOnChange([this](TObject*) { Changed("Glyph"); });
}

void TSpeedButton::SetNumGlyphs(int32_t count) {
    count = std::clamp(count, 1, 4);
    if (count == FNumGlyphs) return;
    FNumGlyphs = count;
    Changed("NumGlyphs");
}

void TSpeedButton::SetDown(bool down) {
    if (down == FDown) return;
    // Down is registered before GroupIndex, so a form being read may set it while the group is
    // still 0. The Reading test lets that value through instead of dropping it.
    if (FGroupIndex == 0 && down && !Reading()) return;   // an ungrouped button springs back
    FDown = down;
    Changed("Down");
    if (!down || FGroupIndex == 0) return;
    // Releases the siblings of the group. The recursive call passes false and so ends at the
    // return above, without walking the controls again. If A and B share group 1 and C has group
    // 2, pressing B raises A and leaves C alone.
    if (TWinControl* parent = Parent())
        for (int i = 0; i < parent->ControlCount(); ++i)
            if (auto* other = dynamic_cast<TSpeedButton*>(parent->Controls(i));
                other && other != this && other->FGroupIndex == FGroupIndex)
                other->SetDown(false);
}

void TSpeedButton::Click() {
    // The state changes before OnClick, so the handler sees the new Down. A pressed button without
    // AllowAllUp stays down, yet the click is still raised. SetDown does not look at AllowAllUp,
    // so code can release a button regardless.
    if (FGroupIndex != 0) {
        if (!FDown) SetDown(true);
        else if (FAllowAllUp) SetDown(false);
    }
    TGraphicControl::Click();
}

}  // namespace lanx
