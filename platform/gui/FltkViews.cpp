/*
 * Mirrors a tree of model controls in FLTK widgets and carries the user's input back to the model.
 * TFormView owns the window of a form and AddViews walks the form's controls, where
 * TControlView::Create picks a view for each and the view brings its own widget. Changes in the
 * model arrive as property names in Changed, which copies that property to the widget; an empty
 * name, used by SyncAll, stands for all of them. Input goes the other way: a widget finds its view
 * through the View link and calls the control inside Guard. Widgets are deleted later than their
 * views, so the destructors cut the links and shared pointers first.
 */
#include "FltkViews.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <ostream>
#include <sstream>

#include "Buttons.h"
#include "DBGrids.h"
#include "ExtCtrls.h"
#include "GuiConvert.h"
#include "StdCtrls.h"

// FLTK after the model (its X11 headers define macros with common names).
#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Table_Row.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

namespace lanx::gui {

// Runs model code called from an FLTK callback and lets no exception out into FLTK's event loop.
// While Application exists the handler goes through its DispatchEvent; otherwise it runs directly,
// and what still escapes is written to stderr.
void Guard(const std::function<void()>& handler) {
    try {
        if (Application) Application->DispatchEvent(handler);
        else handler();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Unbehandelte Exception: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "Unbehandelte Exception\n");
    }
}

namespace {

// The FLTK font of a model font.
Fl_Font FontFace(const TFont& font) {
    std::string name = font.Name();
    // The names are compared in lower case, so "Courier New" matches "courier". The cast to
    // unsigned char is needed because tolower is undefined for negative char values.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    Fl_Font face = FL_HELVETICA;
    if (name.find("courier") != std::string::npos || name == "fixedsys" || name == "terminal") face = FL_COURIER;
    else if (name.find("times") != std::string::npos || name.find("roman") != std::string::npos ||
             name.find("serif") != std::string::npos)
        face = FL_TIMES;
    // FLTK numbers the bold and italic variants of a built-in family right after its plain face,
    // so the styles are added: FL_COURIER (4) with bold (1) and italic (2) gives 7.
    if (font.Style().Contains(fsBold)) face += FL_BOLD;
    if (font.Style().Contains(fsItalic)) face += FL_ITALIC;
    return face;
}

// Drops the sign of the model's height and keeps the size within 6 to 72: -11 gives 11, 0 gives 6
// and 100 gives 72.
Fl_Fontsize FontSize(const TFont& font) {
    const int32_t h = font.Height();
    return static_cast<Fl_Fontsize>(std::clamp<int32_t>(h < 0 ? -h : h, 6, 72));
}

Fl_Color Rgb(TColor color) { return static_cast<Fl_Color>(FltkColor(color)); }

// Removes a widget from its group and deletes it once the event at hand has
// been handled (it may be the widget whose callback runs).
void DropWidget(Fl_Widget* widget) {
    if (!widget) return;
    // A group deletes the children it still holds, so the widget leaves its group before it is
    // queued for deletion; otherwise both could free it.
    if (Fl_Group* parent = widget->parent()) parent->remove(widget);
    widget->hide();
    Fl::delete_widget(widget);
}

// Mouse clicks on a control that has no FLTK behaviour of its own: a
// release inside is a click, a second press a double click.
int ClickEvent(Fl_Widget& widget, int event, TControlView* view) {
    if (!view) return 0;
    // The handlers below capture the control and not the view, because a handler may change the
    // form so that the view goes away.
    TControl& control = view->Control();
    switch (event) {
        // Accepting these makes the widget the one below the mouse, which FLTK needs for tooltips.
        case FL_ENTER:
        case FL_LEAVE:
        case FL_MOVE: return 1;
        case FL_PUSH:
            if (Fl::event_button() != FL_LEFT_MOUSE) return 0;
            // A double click gives one Click and one DblClick: the first press and release have
            // event_clicks() 0 and call Click, the second press has 1 and calls DblClick, and its
            // release is left out by the test below.
            if (Fl::event_clicks()) Guard([&control] { control.DblClick(); });
            // The press has to be accepted, or FLTK does not send the matching release to this
            // widget.
            return 1;
        case FL_RELEASE:
            if (Fl::event_button() == FL_LEFT_MOUSE && !Fl::event_clicks() && Fl::event_inside(&widget))
                Guard([&control] { control.Click(); });
            return 1;
        default: return 0;
    }
}

// ---------------------------------------------------------------------------
// Widgets

class TLabelBox : public Fl_Box, public TViewLink {
public:
    // A box does not read "&" in its label as a shortcut mark by default; this flag makes it draw
    // the underline as buttons do.
    TLabelBox() : Fl_Box(0, 0, 1, 1) { set_flag(SHORTCUT_LABEL); }
    int handle(int event) override {
        const int r = ClickEvent(*this, event, View);
        return r ? r : Fl_Box::handle(event);
    }
};

// FLTK decides what counts as a press, by mouse or by key, and the callback passes it on as a
// Click. Once the view is gone the callback does nothing.
class TButtonWidget : public Fl_Button, public TViewLink {
public:
    TButtonWidget() : Fl_Button(0, 0, 1, 1) {
        callback([](Fl_Widget* w, void*) {
            if (TControlView* view = static_cast<TButtonWidget*>(w)->View) {
                TControl& control = view->Control();
                Guard([&control] { control.Click(); });
            }
        });
    }
};

class TCheckWidget : public Fl_Check_Button, public TViewLink {
public:
    TCheckWidget() : Fl_Check_Button(0, 0, 1, 1) {
        callback([](Fl_Widget* w, void*) {
            auto* self = static_cast<TCheckWidget*>(w);
            if (!self->View) return;
            auto& box = static_cast<TCustomCheckBox&>(self->View->Control());
            // FLTK has already flipped the widget's own value when the callback runs, so the value
            // is read back from the model afterwards. The handler may have removed the view, whose
            // destructor clears View; hence the second test.
            Guard([&box] { box.Toggle(); });
            // The model decides the state.
            if (self->View) self->value(box.State() != cbUnchecked);
        });
    }
};

// Sends the whole text to the model at each edit. The reverse path is TEditView::SyncText, which
// leaves the widget alone when both texts agree.
class TInputWidget : public Fl_Input, public TViewLink {
public:
    TInputWidget() : Fl_Input(0, 0, 1, 1) {
        when(FL_WHEN_CHANGED);
        callback([](Fl_Widget* w, void*) {
            auto* self = static_cast<TInputWidget*>(w);
            if (!self->View) return;
            TControl& control = self->View->Control();
            // The text is copied because value() points into the widget's own buffer, which can
            // change while the model takes the new text in.
            const std::string text = self->value();
            Guard([&control, &text] { control.SetText(text); });
        });
    }
};

class TListWidget : public Fl_Hold_Browser, public TViewLink {
public:
    TListWidget() : Fl_Hold_Browser(0, 0, 1, 1) {
        // Turns off FLTK's format codes, so an entry that starts with "@" is shown as it is
        // written.
        format_char(0);
        has_scrollbar(VERTICAL);   // a long entry is cut, as in the framework
        when(FL_WHEN_CHANGED);
        callback([](Fl_Widget* w, void*) {
            auto* self = static_cast<TListWidget*>(w);
            if (!self->View) return;
            auto& list = static_cast<TCustomListBox&>(self->View->Control());
            const int32_t index = self->value() - 1;
            // A callback for a line the model already has selected is not passed on.
            if (index != list.ItemIndex()) Guard([&list, index] { list.SelectItem(index); });
        });
    }
    // The height of line `line` (from 1).
    int LineHeight(int line) const { return item_height(find_line(line)); }
    // The screen place of a line `top` pixels below the top of the whole
    // list, `height` high, at the scroll position asked for (the browser
    // takes it up when it draws); false when it is not in full view.
    bool LinePlace(int top, int height, int& X, int& Y, int& W, int& H) const {
        int bx, by, bw, bh;
        bbox(bx, by, bw, bh);
        // Of bbox's result only the left edge and the width are kept; the vertical values are
        // replaced by those of LinesArea.
        LinesArea(by, bh);
        X = bx;
        Y = by + top - position();
        W = bw;
        H = height;
        return Y >= by && Y + H <= by + bh;
    }
    // Scrolls as little as needed for the selected line to be in full view.
    void ShowSelected() {
        const int line = value();
        if (line < 1) return;
        int by, bh;
        LinesArea(by, bh);
        int top = 0;
        // Lines are measured one by one, as the browser computes a height for each of them.
        for (int i = 1; i < line; ++i) top += LineHeight(i);
        const int height = LineHeight(line);
        if (top < position()) position(top);
        else if (top + height > position() + bh) position(std::max(0, top + height - bh));
    }
    // A smaller box may cut off the selected line, so it is brought into view again at the new
    // size.
    void resize(int X, int Y, int W, int H) override {
        Fl_Hold_Browser::resize(X, Y, W, H);
        ShowSelected();
    }
    int handle(int event) override {
        // Noted before the base class handles the event, because its callback can run model code
        // and change FLTK's current event.
        const bool dbl = event == FL_PUSH && Fl::event_button() == FL_LEFT_MOUSE && Fl::event_clicks() != 0;
        const int r = Fl_Hold_Browser::handle(event);
        // The base class has made its selection by now, so DblClick sees the line that was
        // pressed. View is tested at this point because the selection handler may have removed it.
        if (dbl && View) {
            TControl& control = View->Control();
            Guard([&control] { control.DblClick(); });
        }
        return r;
    }

private:
    // The top and height of the area the lines show in: the box less its
    // frame. (The list has no horizontal scroll bar; until it first draws,
    // FLTK's bbox still takes one off.)
    void LinesArea(int& Y, int& H) const {
        // A browser without a box of its own is drawn by FLTK with FL_DOWN_BOX, so that frame is
        // measured.
        const Fl_Boxtype b = box() ? box() : FL_DOWN_BOX;
        Y = y() + Fl::box_dy(b);
        H = std::max(0, h() - Fl::box_dh(b));
    }
};

// Draws one-pixel rings, each one pixel further in, and stops when no room is left: a width of 5
// holds three rings at most. The bottom colour is drawn second and so takes the two corners that
// both colours touch.
void Frame3D(int x, int y, int w, int h, Fl_Color top, Fl_Color bottom, int width) {
    for (int i = 0; i < width && w - 2 * i > 0 && h - 2 * i > 0; ++i) {
        fl_color(top);
        fl_xyline(x + i, y + i, x + w - 1 - i);
        fl_yxline(x + i, y + i, y + h - 1 - i);
        fl_color(bottom);
        fl_xyline(x + i, y + h - 1 - i, x + w - 1 - i);
        fl_yxline(x + w - 1 - i, y + i, y + h - 1 - i);
    }
}

// A panel draws its bevels itself: outer bevel, border, inner bevel.
class TPanelGroup : public Fl_Group, public TViewLink {
public:
    TPanelGroup() : Fl_Group(0, 0, 1, 1) {
        // A new FLTK group makes itself the current one, and widgets created later would land in
        // it; end() undoes this.
        end();
        // Without a resizable child FLTK does not stretch what the group holds.
        // TControlView::Place gives the children their sizes from the model.
        resizable(nullptr);
        box(FL_FLAT_BOX);
        set_flag(SHORTCUT_LABEL);
    }
    int handle(int event) override {
        // The children come first: a press that a button on the panel takes is not a click on the
        // panel too. Enter and move events still go on to ClickEvent, so the panel accepts them
        // for itself.
        const int r = Fl_Group::handle(event);
        if (r && event != FL_ENTER && event != FL_MOVE) return r;
        return ClickEvent(*this, event, View) | r;
    }

protected:
    void draw() override {
        // When only a child needs drawing, the background and bevels are left out, since filling
        // the panel would paint over children that are not redrawn.
        if (damage() & ~FL_DAMAGE_CHILD) {
            int X = x(), Y = y(), W = w(), H = h();
            fl_color(color());
            fl_rectf(X, Y, W, H);
            const Fl_Color light = Rgb(clBtnHighlight), dark = Rgb(clBtnShadow);
            // Draws a bevel and shrinks the shared rectangle, so the next step draws inside it. A
            // kind that is neither raised, lowered nor bvNone takes up its width without being
            // drawn.
            auto bevel = [&](TPanelBevel b, int width) {
                if (b == bvRaised) Frame3D(X, Y, W, H, light, dark, width);
                else if (b == bvLowered) Frame3D(X, Y, W, H, dark, light, width);
                if (b != bvNone) {
                    X += width;
                    Y += width;
                    W -= 2 * width;
                    H -= 2 * width;
                }
            };
            if (View) {
                const auto& panel = static_cast<const TCustomPanel&>(View->Control());
                if (panel.BorderStyle() == bsSingle) {
                    fl_color(FL_BLACK);
                    fl_rect(X, Y, W, H);
                    X += 1;
                    Y += 1;
                    W -= 2;
                    H -= 2;
                }
                // From here the rectangle shrinks in the model's order. A panel 100 wide with a
                // single border, bevel width 1, border width 2 and both bevels on goes 100, 98,
                // 96, 92, 90, and its label area starts 5 pixels in.
                bevel(panel.BevelOuter(), panel.BevelWidth());
                X += panel.BorderWidth();
                Y += panel.BorderWidth();
                W -= 2 * panel.BorderWidth();
                H -= 2 * panel.BorderWidth();
                bevel(panel.BevelInner(), panel.BevelWidth());
            }
            if (W > 0 && H > 0) draw_label(X + 2, Y, W - 4, H, align());
        }
        draw_children();
    }
};

class TPlainGroup : public Fl_Group, public TViewLink {
public:
    TPlainGroup() : Fl_Group(0, 0, 1, 1) {
        // Closes the group and keeps FLTK from stretching its children, for the same reasons as in
        // TPanelGroup.
        end();
        resizable(nullptr);
    }
};

// The data grid: the records of the model's grid, one row each, with the
// column titles above and the indicator column before them.
class TGridTable : public Fl_Table_Row, public TViewLink {
public:
    TGridTable() : Fl_Table_Row(0, 0, 10, 10) {
        end();
        // FLTK's own row selection is off. The highlighted row comes from the model's
        // SelectedRecord when a cell is drawn.
        type(SELECT_NONE);
        box(FL_DOWN_FRAME);
    }
    TCustomDBGrid* Grid() const { return View ? static_cast<TCustomDBGrid*>(&View->Control()) : nullptr; }

    // What a cell showed when it was last drawn (a title: record -1), for
    // the state file; nullptr when it has not been drawn.
    struct TDrawnCell {
        std::string Text;
        bool Current = false;   // highlighted as the current record
    };
    const TDrawnCell* Drawn(int record, int column) const {
        auto it = FDrawn.find({record, column});
        return it == FDrawn.end() ? nullptr : &it->second;
    }
    // The rows and columns are laid out anew.
    void ForgetDrawn() { FDrawn.clear(); }

    // The rows the visible area holds whole.
    int PageRows() {
        // The lower bounds keep the division valid when row 0 has no height, and make a page at
        // least one row, so that Page Up and Page Down still move. An inner height of 100 with
        // rows of 18 gives 5.
        const int rh = std::max(1, row_height(0));
        return std::max(1, tih / rh);
    }

    // The screen-relative place of a cell (a title: record -1); false when
    // it is not shown.
    bool CellPlace(int record, int column, int& X, int& Y, int& W, int& H) {
        if (column < 0 || column >= cols() || record < -1 || record >= rows()) return false;
        const TableContext context = record < 0 ? CONTEXT_COL_HEADER : CONTEXT_CELL;
        // A title has no row of its own, so it is looked up as row 0 in the header context.
        if (find_cell(context, std::max(record, 0), column, X, Y, W, H) != 0) return false;
        // FLTK also finds cells that are partly scrolled away; a row that reaches out of the inner
        // area counts as not shown. The last test does the same for columns against the whole
        // widget.
        if (record >= 0 && (Y < tiy || Y + H > tiy + tih)) return false;
        return X >= x() && X + W <= x() + w();
    }

    void resize(int X, int Y, int W, int H) override {
        Fl_Table_Row::resize(X, Y, W, H);
        // A lower table holds fewer whole rows, so the current record may have fallen out of view.
        ShowCurrent();
    }

    // Scrolls as little as needed for the current record to be in view.
    void ShowCurrent() {
        TCustomDBGrid* grid = Grid();
        if (!grid) return;
        const int cur = grid->SelectedRecord();
        // The table has its own row count, set in TGridView::SyncLayout, and a record beyond it
        // cannot be scrolled to.
        if (cur < 0 || cur >= rows()) return;
        const int top = row_position();
        // The record becomes the first row when it is above the view and the last whole row when
        // it is below: with pages of 5 and the top at 0, record 7 sets the top to 3, showing 3 to
        // 7.
        if (cur < top) row_position(cur);
        else if (cur >= top + PageRows()) row_position(cur - PageRows() + 1);
    }

    int handle(int event) override {
        TCustomDBGrid* grid = Grid();
        // Without a view there is no model to ask, and FLTK's plain table behaviour is all that
        // remains.
        if (!grid) return Fl_Table_Row::handle(event);
        switch (event) {
            case FL_PUSH: {
                int R = -1, C = -1;
                ResizeFlag resize = RESIZE_NONE;
                const TableContext context = cursor2rowcol(R, C, resize);
                // Other buttons and presses on a column border go to FLTK, which does the column
                // resizing.
                if (Fl::event_button() != FL_LEFT_MOUSE || resize != RESIZE_NONE) break;
                if (context == CONTEXT_CELL || context == CONTEXT_ROW_HEADER) {
                    if (Fl::focus() != this) take_focus();
                    // A press on the indicator column changes the record and keeps the current
                    // column.
                    const int col = context == CONTEXT_CELL ? C : grid->SelectedIndex();
                    Move(col, R);
                    // Move can run handlers that remove the view, and with it the grid may be
                    // gone, so View is tested before the pointer is used again.
                    if (Fl::event_clicks() && View) Guard([grid] { grid->DblClick(); });
                    return 1;
                }
                break;
            }
            case FL_RELEASE: {
                int R = -1, C = -1;
                ResizeFlag resize = RESIZE_NONE;
                // Click comes on release, over a cell, and not after the second press of a double
                // click, which has already called DblClick.
                if (cursor2rowcol(R, C, resize) == CONTEXT_CELL && Fl::event_button() == FL_LEFT_MOUSE &&
                    !Fl::event_clicks())
                    Guard([grid] { grid->Click(); });
                break;
            }
            case FL_FOCUS:
            // Returning 1 accepts the keyboard focus; without it FLTK would not give the table its
            // key events.
            case FL_UNFOCUS: redraw(); return 1;
            case FL_MOUSEWHEEL:
                if (Fl::event_dy() && Fl::event_inside(this)) {
                    // The wheel moves the current record and not just the view. Move keeps it in
                    // range: three steps down from record 10 of 12 stop at 11.
                    Move(grid->SelectedIndex(), grid->SelectedRecord() + Fl::event_dy());
                    return 1;
                }
                break;
            case FL_KEYBOARD: {
                // FLTK also offers key events to widgets without the focus, and those must not
                // move the record.
                if (Fl::focus() != this) break;
                const int cur = grid->SelectedRecord();
                const int col = grid->SelectedIndex();
                const bool ctrl = Fl::event_state(FL_CTRL) != 0;
                switch (Fl::event_key()) {
                    // The targets may lie outside the grid, such as record -1 from the first row,
                    // because Move clamps them.
                    case FL_Up: Move(col, cur - 1); return 1;
                    case FL_Down: Move(col, cur + 1); return 1;
                    case FL_Page_Up: Move(col, cur - PageRows()); return 1;
                    case FL_Page_Down: Move(col, cur + PageRows()); return 1;
                    // Home and End go to the first or last column; with Ctrl they keep the column
                    // and go to the first or last record.
                    case FL_Home: Move(ctrl ? col : 0, ctrl ? 0 : cur); return 1;
                    case FL_End: Move(ctrl ? col : grid->ColumnCount() - 1, ctrl ? grid->RecordCount() - 1 : cur); return 1;
                    case FL_Left: Move(col - 1, cur); return 1;
                    case FL_Right: Move(col + 1, cur); return 1;
                    default: break;
                }
                break;
            }
            default: break;
        }
        return Fl_Table_Row::handle(event);
    }

protected:
    // Common end of mouse, wheel and keys: clamps the target and asks the model to go there. It
    // does not scroll or draw; TGridView::SyncOther does that for the "Selection" property.
    void Move(int column, int record) {
        TCustomDBGrid* grid = Grid();
        // An empty grid has no record to move to, and the upper bound of the record clamp below
        // would be -1.
        if (!grid || grid->RecordCount() == 0) return;
        // The inner max keeps the range valid for a grid without columns, since clamp needs an
        // upper bound not below the lower one.
        column = std::clamp(column, 0, std::max(0, grid->ColumnCount() - 1));
        record = std::clamp(record, 0, grid->RecordCount() - 1);
        // The model's MoveTo works in grid coordinates, so GridCol and GridRow convert the column
        // and record numbers first.
        Guard([grid, column, record] { grid->MoveTo(grid->GridCol(column), grid->GridRow(record)); });
    }

    void draw_cell(TableContext context, int R, int C, int X, int Y, int W, int H) override {
        TCustomDBGrid* grid = Grid();
        if (!grid) return;
        try {
            DrawCell(*grid, context, R, C, X, Y, W, H);
        } catch (...) {
            // The model and the table disagree for a moment (the rows are
            // being read again): the next redraw shows the cell.
        }
    }

private:
    void DrawCell(TCustomDBGrid& grid, TableContext context, int R, int C, int X, int Y, int W, int H) {
        switch (context) {
            case CONTEXT_COL_HEADER: {
                fl_push_clip(X, Y, W, H);
                fl_draw_box(FL_THIN_UP_BOX, X, Y, W, H, Rgb(clBtnFace));
                // The table may still have more columns than the model; such a header is drawn as
                // an empty box.
                if (C < grid.ColumnCount()) {
                    const std::string& title = grid.ColumnTitle(C);
                    fl_font(FontFace(*grid.TitleFont()), FontSize(*grid.TitleFont()));
                    fl_color(Rgb(grid.TitleFont()->Color()));
                    // The last argument turns off FLTK's "@" symbols, so a title or cell text that
                    // contains one is drawn literally.
                    fl_draw(title.c_str(), X + 3, Y, W - 6, H, FL_ALIGN_LEFT, nullptr, 0);
                    // Noted under record -1, so titles share the map with cells without clashing
                    // with record 0.
                    FDrawn[{-1, C}] = {title, false};
                }
                fl_pop_clip();
                return;
            }
            case CONTEXT_ROW_HEADER: {
                fl_push_clip(X, Y, W, H);
                fl_draw_box(FL_THIN_UP_BOX, X, Y, W, H, Rgb(clBtnFace));
                // Marks the current record with a small triangle pointing right. It ends 7 pixels
                // in, within the 12 that SyncLayout gives this column.
                if (R == grid.SelectedRecord()) {
                    fl_color(FL_BLACK);
                    const int cy = Y + H / 2;
                    fl_polygon(X + 3, cy - 4, X + 3, cy + 4, X + 7, cy);
                }
                fl_pop_clip();
                return;
            }
            case CONTEXT_CELL: {
                // The model may have fewer records or columns than the table was last told; such
                // cells are left undrawn.
                if (R >= grid.RecordCount() || C >= grid.ColumnCount()) return;
                fl_push_clip(X, Y, W, H);
                const bool current = R == grid.SelectedRecord();
                const std::string text = grid.CellText(C, R);
                fl_color(current ? FL_SELECTION_COLOR : Rgb(grid.Color()));
                fl_rectf(X, Y, W, H);
                fl_font(FontFace(*grid.Font()), FontSize(*grid.Font()));
                fl_color(current ? FL_WHITE : Rgb(grid.Font()->Color()));
                fl_draw(text.c_str(), X + 3, Y, W - 6, H, FL_ALIGN_LEFT, nullptr, 0);
                // Keeps what was really put on screen, so the state file can show it beside what
                // the model holds now.
                FDrawn[{R, C}] = {text, current};
                fl_color(Rgb(clSilver));
                // The separators take the last pixel column and row inside the cell, after the
                // fill, so neighbouring cells do not paint over them.
                if (grid.Options().Contains(dgColLines)) fl_yxline(X + W - 1, Y, Y + H - 1);
                if (grid.Options().Contains(dgRowLines)) fl_xyline(X, Y + H - 1, X + W - 1);
                fl_pop_clip();
                return;
            }
            default: return;
        }
    }

    // Keyed by record and column. Entries of cells scrolled out of view stay until ForgetDrawn, so
    // a reader should check CellPlace as well.
    std::map<std::pair<int, int>, TDrawnCell> FDrawn;
};

// ---------------------------------------------------------------------------
// Views

class TLabelView : public TControlView {
public:
    TLabelView(TCustomLabel& label, TFormView& form) : TControlView(label, form, new TLabelBox) {}

protected:
    void SyncOther(std::string_view property) override {
        if (property == "Alignment" || property == "WordWrap" || property == "Transparent" || property.empty()) {
            const auto& label = static_cast<const TCustomLabel&>(Control());
            // FL_ALIGN_INSIDE keeps the text within the box; FLTK would otherwise place it
            // outside. With neither left nor right added, FLTK centres it horizontally.
            Fl_Align align = FL_ALIGN_INSIDE | FL_ALIGN_TOP;
            if (label.Alignment() == taLeftJustify) align |= FL_ALIGN_LEFT;
            else if (label.Alignment() == taRightJustify) align |= FL_ALIGN_RIGHT;
            if (label.WordWrap()) align |= FL_ALIGN_WRAP;
            Widget()->align(align);
            // A transparent label has no box and cannot erase its old text. TControlView::Changed
            // therefore redraws the parent when it sees FL_NO_BOX.
            Widget()->box(label.Transparent() ? FL_NO_BOX : FL_FLAT_BOX);
        }
    }
};

class TButtonView : public TControlView {
public:
    TButtonView(TButton& button, TFormView& form) : TControlView(button, form, new TButtonWidget) {}
    // The widget is deleted later than the view, but the images belong to the view. Both pointers
    // are cleared so that the widget does not keep images already freed.
    ~TButtonView() override {
        Widget()->image(nullptr);
        Widget()->deimage(nullptr);
    }

protected:
    // The face colour is fixed here; the control's own Color is not used.
    void SyncColor() override { Widget()->color(Rgb(clBtnFace)); }
    void SyncOther(std::string_view property) override {
        auto* bitBtn = dynamic_cast<TBitBtn*>(&Control());
        // A plain button has no glyph or layout, so nothing is left to copy.
        if (!bitBtn) return;
        if (property.empty() || property == "Glyph" || property == "NumGlyphs" || property == "Kind" ||
            property == "Layout") {
            // The order matters: the widget lets go of the images, the images are freed, and only
            // then are the pixels they point to replaced.
            Widget()->image(nullptr);
            Widget()->deimage(nullptr);
            FImages.clear();
            // Fl_RGB_Image does not copy the data it is given, so FPixels has to stay unchanged
            // for as long as FImages uses it.
            FPixels = GlyphImages(*bitBtn->Glyph(), bitBtn->NumGlyphs());
            for (const TGlyphImage& g : FPixels)
                FImages.push_back(std::make_unique<Fl_RGB_Image>(g.Rgba.data(), g.Width, g.Height, 4));
            // The first image is the normal glyph. The second, if there is one, is what FLTK shows
            // while the button is inactive.
            if (!FImages.empty()) Widget()->image(FImages[0].get());
            if (FImages.size() > 1) Widget()->deimage(FImages[1].get());
            Fl_Align align = FL_ALIGN_CENTER;
            switch (bitBtn->Layout()) {
                case blGlyphLeft: align |= FL_ALIGN_IMAGE_NEXT_TO_TEXT; break;
                case blGlyphRight: align |= FL_ALIGN_TEXT_NEXT_TO_IMAGE; break;
                case blGlyphTop: align |= FL_ALIGN_IMAGE_OVER_TEXT; break;
                case blGlyphBottom: align |= FL_ALIGN_TEXT_OVER_IMAGE; break;
            }
            Widget()->align(align);
        }
    }

private:
    // Declared before FImages so that it is destroyed after it: the images point into these
    // pixels.
    std::vector<TGlyphImage> FPixels;
    std::vector<std::unique_ptr<Fl_RGB_Image>> FImages;
};

class TCheckView : public TControlView {
public:
    TCheckView(TCustomCheckBox& box, TFormView& form) : TControlView(box, form, new TCheckWidget) {}

protected:
    void SyncOther(std::string_view property) override {
        if (property.empty() || property == "State") {
            const auto& box = static_cast<const TCustomCheckBox&>(Control());
            // Any state other than cbUnchecked shows as ticked. Setting the value does not run the
            // widget's callback, so the model is not toggled again.
            static_cast<Fl_Check_Button*>(Widget())->value(box.State() != cbUnchecked);
        }
    }
};

class TEditView : public TControlView {
public:
    TEditView(TCustomEdit& edit, TFormView& form) : TControlView(edit, form, new TInputWidget) {}

protected:
    Fl_Input& Input() const { return *static_cast<Fl_Input*>(Widget()); }
    void SyncText() override {
        // Setting a value moves the input's cursor, so text the user has just typed is not written
        // back over itself.
        if (Control().Text() != Input().value()) Input().value(Control().Text().c_str());
    }
    // An input shows its value and not its label, which the base class would report.
    std::string DrawnText() const override { return Input().value(); }
    void SyncFont() override {
        TControlView::SyncFont();
        // FLTK keeps the font of the typed text apart from the label's, so the label settings made
        // by the base class are copied over.
        Input().textfont(Widget()->labelfont());
        Input().textsize(Widget()->labelsize());
        Input().textcolor(Widget()->labelcolor());
    }
    void SyncOther(std::string_view property) override {
        if (property.empty() || property == "ReadOnly")
            Input().readonly(static_cast<const TCustomEdit&>(Control()).ReadOnly());
    }
};

class TListView : public TControlView {
public:
    TListView(TCustomListBox& list, TFormView& form) : TControlView(list, form, new TListWidget) {
        Widget()->box(FL_DOWN_BOX);
    }

protected:
    Fl_Hold_Browser& Browser() const { return *static_cast<Fl_Hold_Browser*>(Widget()); }
    const TCustomListBox& List() const { return static_cast<const TCustomListBox&>(Control()); }
    // A list has no caption to show, and the base class would draw one beside the browser.
    void SyncText() override {}
    void SyncFont() override {
        TControlView::SyncFont();
        Browser().textfont(Widget()->labelfont());
        Browser().textsize(Widget()->labelsize());
        Browser().textcolor(Widget()->labelcolor());
        static_cast<TListWidget&>(Browser()).ShowSelected();   // the lines' heights changed
    }
    // Writes the model's entries next to what the browser holds, so that a difference between them
    // shows. The browser's selected line is reduced by 1, so both selections count from 0.
    void DescribeParts(std::ostream& out, const std::string& id) override {
        const TStrings& items = *List().Items();
        auto& widget = static_cast<TListWidget&>(Browser());
        out << "list " << id << " count=" << items.Count() << " selected=" << List().ItemIndex()
            << " drawncount=" << widget.size() << " drawnselected=" << widget.value() - 1 << "\n";
        int top = 0;
        for (int i = 0; i < items.Count(); ++i) {
            out << "entry " << id << " index=" << i << " text=" << StateText(items.Strings(i));
            // The browser may hold fewer lines than the model has entries; the rest are written
            // without a drawn text or place.
            if (i < widget.size()) {
                out << " drawn=" << StateText(widget.text(i + 1) ? widget.text(i + 1) : "");
                const int height = widget.LineHeight(i + 1);
                int X, Y, W, H;
                if (widget.LinePlace(top, height, X, Y, W, H)) out << StatePlace(*Widget(), X, Y, W, H);
                // Grows for lines out of view as well, since LinePlace measures from the top of
                // the whole list.
                top += height;
            }
            out << "\n";
        }
    }
    void SyncOther(std::string_view property) override {
        if (property.empty() || property == "Items" || property == "Sorted") {
            // The lines are built anew, and clearing them also loses the selection. That is why
            // "Items" and "Sorted" go on into the selection step below.
            Browser().clear();
            const TStrings& items = *List().Items();
            for (int i = 0; i < items.Count(); ++i) Browser().add(items.Strings(i).c_str());
        }
        if (property.empty() || property == "Items" || property == "Sorted" || property == "ItemIndex") {
            const int32_t index = List().ItemIndex();
            // A negative index means that nothing is selected.
            if (index < 0) {
                Browser().deselect();
            } else {
                // FLTK's select scrolls by where it last drew the lines
                // (nowhere, before the window is shown): scroll from where
                // the list stood, no further than needed.
                const int position = Browser().position();
                if (Browser().value() != index + 1) Browser().select(index + 1);
                Browser().position(position);
                static_cast<TListWidget&>(Browser()).ShowSelected();
            }
        }
    }
};

class TPanelView : public TControlView {
public:
    TPanelView(TCustomPanel& panel, TFormView& form) : TControlView(panel, form, new TPanelGroup) {}
    // Gives AddViews the group that takes the widgets of the panel's controls; the default of null
    // would leave them without views.
    Fl_Group* Container() override { return static_cast<Fl_Group*>(Widget()); }

protected:
    void SyncOther(std::string_view property) override {
        if (property.empty() || property == "Alignment") {
            const auto& panel = static_cast<const TCustomPanel&>(Control());
            Fl_Align align = FL_ALIGN_INSIDE;
            if (panel.Alignment() == taLeftJustify) align |= FL_ALIGN_LEFT;
            else if (panel.Alignment() == taRightJustify) align |= FL_ALIGN_RIGHT;
            Widget()->align(align);
        }
    }
};

class TGridView : public TControlView {
public:
    TGridView(TCustomDBGrid& grid, TFormView& form) : TControlView(grid, form, new TGridTable) {}

protected:
    TGridTable& Table() const { return *static_cast<TGridTable*>(Widget()); }
    const TCustomDBGrid& Grid() const { return static_cast<const TCustomDBGrid&>(Control()); }
    void SyncText() override {}
    // Row heights and column widths depend on the font, so the layout is done again. The cells
    // read the font from the model when they are drawn.
    void SyncFont() override { SyncLayout(); }
    void DescribeParts(std::ostream& out, const std::string& id) override {
        const TCustomDBGrid& grid = Grid();
        TGridTable& table = Table();
        // The parts in view, with what they showed when last drawn.
        std::ostringstream parts;
        int drawnCurrent = -1;
        auto part = [&](int record, int column) {
            int X, Y, W, H;
            // A part that is not in view keeps its model text and gets neither a drawn text nor a
            // place.
            if (!table.CellPlace(record, column, X, Y, W, H)) return;
            if (const TGridTable::TDrawnCell* drawn = table.Drawn(record, column)) {
                parts << " drawn=" << StateText(drawn->Text);
                if (drawn->Current) drawnCurrent = record;
            }
            parts << StatePlace(*Widget(), X, Y, W, H);
        };
        for (int c = 0; c < grid.ColumnCount(); ++c) {
            parts << "title " << id << " column=" << c << " text=" << StateText(grid.ColumnTitle(c));
            part(-1, c);
            parts << "\n";
        }
        for (int r = 0; r < grid.RecordCount(); ++r)
            for (int c = 0; c < grid.ColumnCount(); ++c) {
                parts << "cell " << id << " record=" << r << " column=" << c << " text=" << StateText(grid.CellText(c, r));
                part(r, c);
                parts << "\n";
            }
        out << "grid " << id << " columns=" << grid.ColumnCount() << " records=" << grid.RecordCount()
            << " current=" << grid.SelectedRecord() << " top=" << table.row_position()
            << " drawncurrent=" << drawnCurrent << "\n"
            << parts.str();
    }
    void SyncOther(std::string_view property) override {
        if (property.empty() || property == "Columns" || property == "Geometry" || property == "Options" ||
            property == "TitleFont")
            SyncLayout();
        // "Selection" and "Data" scroll and redraw without a new layout. A changed number of
        // records reaches the table through SyncLayout, which is not run for these two.
        if (property.empty() || property == "Selection" || property == "Data" || property == "Columns") {
            Table().ShowCurrent();
            Table().redraw();
        }
    }

private:
    void SyncLayout() {
        const TCustomDBGrid& grid = Grid();
        TGridTable& table = Table();
        // Record and column numbers may mean other cells after the new layout, so the noted texts
        // no longer hold.
        table.ForgetDrawn();
        // Six pixels are added to the text size, so a font of size 11 gives rows of 17.
        const int rowHeight = FontSize(*grid.Font()) + 6;
        table.rows(grid.RecordCount());
        table.cols(grid.ColumnCount());
        table.row_height_all(rowHeight);
        table.col_header(grid.Options().Contains(dgTitles) ? 1 : 0);
        table.col_header_height(FontSize(*grid.TitleFont()) + 6);
        table.row_header(grid.Options().Contains(dgIndicator) ? 1 : 0);
        table.row_header_width(12);
        table.col_resize(grid.Options().Contains(dgColumnResize) ? 1 : 0);
        for (int c = 0; c < grid.ColumnCount(); ++c) {
            // fl_width measures in the font set last, so the cell font is set here and the title
            // font before the title is measured. Ten digits of 7 pixels need 78 with the margin
            // and a title of 90 needs 98, so the column becomes 98 wide.
            fl_font(FontFace(*grid.Font()), FontSize(*grid.Font()));
            // (Xlib defines a macro DisplayWidth(display, screen).)
            int width = static_cast<int>((grid.Columns(c)->DisplayWidth)() * fl_width("0")) + 8;
            fl_font(FontFace(*grid.TitleFont()), FontSize(*grid.TitleFont()));
            width = std::max(width, static_cast<int>(fl_width(grid.ColumnTitle(c).c_str())) + 8);
            // Even an empty title leaves 20 pixels, and a long field stops at 400.
            table.col_width(c, std::clamp(width, 20, 400));
        }
    }
};

// Any other windowed control: a group its controls stand in, with the
// caption as a frame title for group boxes.
class TGroupView : public TControlView {
public:
    TGroupView(TWinControl& control, TFormView& form) : TControlView(control, form, new TPlainGroup) {
        if (dynamic_cast<TCustomGroupBox*>(&control)) {
            Widget()->box(FL_ENGRAVED_FRAME);
            Widget()->align(FL_ALIGN_TOP_LEFT | FL_ALIGN_INSIDE);
        } else {
            Widget()->box(FL_THIN_DOWN_BOX);
            Widget()->align(FL_ALIGN_CENTER | FL_ALIGN_INSIDE);
        }
    }
    // Lets AddViews put the widgets of the control's own children into this group.
    Fl_Group* Container() override { return static_cast<Fl_Group*>(Widget()); }
};

// Any other control: its caption in a box.
class TPlainView : public TControlView {
public:
    TPlainView(TControl& control, TFormView& form) : TControlView(control, form, new TLabelBox) {
        Widget()->box(FL_NO_BOX);
        Widget()->align(FL_ALIGN_CENTER | FL_ALIGN_INSIDE);
    }
};

// A form without a parent has a TFormView as its peer, while any other control, a form placed
// inside another included, has a TControlView. The result is null when there is no view yet, and
// callers then add nothing.
TView* ViewOf(TWinControl& control) {
    if (auto* form = dynamic_cast<TForm*>(&control); form && !form->Parent())
        return dynamic_cast<TFormView*>(form->Peer());
    return dynamic_cast<TControlView*>(control.Peer());
}

}  // namespace

// ---------------------------------------------------------------------------

TControlView* TControlView::Create(TControl& control, TFormView& form) {
    TControlView* view = nullptr;
    // The tests go from the particular to the general: TWinControl comes near the end because
    // earlier it would also catch windowed controls that have views of their own. A TCustomMemo is
    // kept from TEditView and goes on to that later test.
    if (auto* grid = dynamic_cast<TCustomDBGrid*>(&control)) view = new TGridView(*grid, form);
    else if (auto* button = dynamic_cast<TButton*>(&control)) view = new TButtonView(*button, form);
    else if (auto* list = dynamic_cast<TCustomListBox*>(&control)) view = new TListView(*list, form);
    else if (auto* panel = dynamic_cast<TCustomPanel*>(&control)) view = new TPanelView(*panel, form);
    else if (auto* label = dynamic_cast<TCustomLabel*>(&control)) view = new TLabelView(*label, form);
    else if (auto* check = dynamic_cast<TCustomCheckBox*>(&control)) view = new TCheckView(*check, form);
    else if (auto* edit = dynamic_cast<TCustomEdit*>(&control); edit && !dynamic_cast<TCustomMemo*>(edit))
        view = new TEditView(*edit, form);
    else if (auto* win = dynamic_cast<TWinControl*>(&control)) view = new TGroupView(*win, form);
    else view = new TPlainView(control, form);
    // The control holds the view as its peer, which is how ViewOf, Place and AddViews find it. The
    // caller still has to add the widget to a group.
    control.SetPeer(view);
    // Placed first: a list or grid scrolls its selection into view for the
    // size it has.
    view->Place();
    // Called here and not in the constructor, because a base class constructor cannot reach the
    // overrides of the derived view.
    view->SyncAll();
    return view;
}

TControlView::TControlView(TControl& control, TFormView& form, Fl_Widget* widget)
    : FControl(control), FForm(form), FWidget(widget) {
    // Gives the widget its way back to this view, which its callbacks and handlers use.
    if (auto* link = dynamic_cast<TViewLink*>(widget)) link->View = this;
    if (auto* group = dynamic_cast<Fl_Group*>(widget)) group->end();
    // FLTK puts a new widget into the current group. With none set, a widget's place is decided by
    // AddViews alone.
    Fl_Group::current(nullptr);
}

TControlView::~TControlView() {
    // The views of the controls it holds go first: their widgets stand in
    // this one's. (While the control is being freed those are gone already.)
    if (auto* win = dynamic_cast<TWinControl*>(&FControl))
        for (int i = 0; i < win->ControlCount(); ++i) {
            TControl* child = win->Controls(i);
            if (auto* view = dynamic_cast<TControlView*>(child->Peer())) {
                // The destructor does not clear the peer of its own control, so whoever deletes a
                // view does it first; otherwise the control would keep a dangling pointer.
                child->SetPeer(nullptr);
                delete view;
            }
        }
    // The widget lives on until FLTK deletes it, and its callbacks test View before they use it.
    if (auto* link = dynamic_cast<TViewLink*>(FWidget)) link->View = nullptr;
    DropWidget(FWidget);
}

Fl_Group* TControlView::Container() { return nullptr; }

void TControlView::Changed(TComponent& sender, std::string_view property) {
    if (&sender != &FControl) return;
    if (property == "Text") SyncText();
    else if (property == "Hint" || property == "ShowHint") SyncTooltip();
    else if (property == "Bounds") Place();
    else if (property == "Visible") SyncVisible();
    else if (property == "Enabled") FControl.Enabled() ? FWidget->activate() : FWidget->deactivate();
    else if (property == "Color") SyncColor();
    else if (property == "Font") SyncFont();
    else if (property == "Parent") {
        Reparent();   // may delete this view
        return;
    } else if (property == "Controls" || property == "TabOrder") {
        if (auto* win = dynamic_cast<TWinControl*>(&FControl)) FForm.AddViews(*win);
    } else {
        SyncOther(property);
    }
    FWidget->redraw();
    // A widget without a box does not paint over its old contents, so the parent has to draw the
    // background again.
    if (FWidget->box() == FL_NO_BOX && FWidget->parent()) FWidget->parent()->redraw();
}

// The control is being freed, so the view goes with it, and its widget after the event at hand.
void TControlView::Destroying(TComponent&) { delete this; }

void TControlView::Place() {
    int x = FControl.Left(), y = FControl.Top();
    // The model places a control within its parent, FLTK within the window, so the offsets of all
    // parents are added up. The outermost form is left out, as it is the window itself: a button
    // at 10 in a panel at 50 stands at 60.
    for (const TWinControl* p = FControl.Parent(); p && p->Parent(); p = p->Parent()) {
        x += p->Left();
        y += p->Top();
    }
    // The client area begins below the menu bar, if there is one.
    y += FForm.ClientTop();
    FWidget->resize(x, y, std::max(0, FControl.Width()), std::max(0, FControl.Height()));
    // The children's places count from the window too, so they are worked out again whenever their
    // container moves.
    if (auto* win = dynamic_cast<TWinControl*>(&FControl); win && Container())
        for (int i = 0; i < win->ControlCount(); ++i)
            if (auto* view = dynamic_cast<TControlView*>(win->Controls(i)->Peer())) view->Place();
    if (FWidget->parent()) FWidget->parent()->redraw();
}

void TControlView::SyncAll() {
    SyncText();
    SyncFont();
    SyncColor();
    SyncTooltip();
    // The empty name makes each override copy all of its own properties.
    SyncOther("");
    FControl.Enabled() ? FWidget->activate() : FWidget->deactivate();
    SyncVisible();
}

void TControlView::DescribeParts(std::ostream&, const std::string&) {}

std::string TControlView::DrawnText() const { return ShownLabel(FWidget->label() ? FWidget->label() : ""); }

// The converted text is a temporary, so FLTK is told to keep a copy of it.
void TControlView::SyncText() { FWidget->copy_label(LabelText(FControl.Caption()).c_str()); }

void TControlView::SyncFont() {
    const TFont& font = *FControl.Font();
    FWidget->labelfont(FontFace(font));
    FWidget->labelsize(FontSize(font));
    FWidget->labelcolor(Rgb(font.Color()));
}

void TControlView::SyncColor() { FWidget->color(Rgb(FControl.Color())); }

void TControlView::SyncOther(std::string_view) {}

void TControlView::SyncTooltip() {
    // FLTK's tooltip keeps the pointer and does not copy the text, so the string is stored in the
    // view for as long as the widget may show it.
    FTooltip = TooltipText(FControl);
    FWidget->tooltip(FTooltip.empty() ? nullptr : FTooltip.c_str());
}

void TControlView::SyncVisible() { FControl.Visible() ? FWidget->show() : FWidget->hide(); }

void TControlView::Reparent() {
    TWinControl* parent = FControl.Parent();
    TView* parentView = parent ? ViewOf(*parent) : nullptr;
    if (parentView && &parentView->FormView() == &FForm && parentView->Container()) {
        // Adding a widget to a group takes it out of its former one, so the same widget moves
        // along with its control.
        parentView->Container()->add(FWidget);
        Place();
        // Puts the moved widget into its drawing and tab order among the new siblings.
        FForm.AddViews(*parent);
        return;
    }
    // Off this form: the view goes; the new parent's form (if it shows)
    // makes a new one.
    FControl.SetPeer(nullptr);
    // From here on only local variables may be used, as the members are gone. With its peer
    // cleared, the control counts as new to the other form's AddViews.
    delete this;
    if (parentView && parentView->Container()) parentView->FormView().AddViews(*parent);
}

// ---------------------------------------------------------------------------

class TFormWindow : public Fl_Double_Window {
public:
    TFormWindow(TFormView& view, int w, int h) : Fl_Double_Window(w, h), View(&view) {
        end();
        resizable(nullptr);
        // FLTK runs this for the window's close button and for an Escape that no widget took.
        // Escape presses the cancel button and does nothing if there is none, while the close
        // button asks the form to close.
        callback([](Fl_Widget* w, void*) {
            auto* self = static_cast<TFormWindow*>(w);
            if (!self->View) return;
            if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) self->View->PressDefaultButton(true);
            else self->View->CloseCommand();
        });
    }
    TFormView* View;

    // Must come before the window is shown. The flag can be cleared again because the same form
    // may be shown modally once and normally the next time.
    void SetModal(bool modal) {
        if (modal) set_flag(MODAL);
        else clear_flag(MODAL);
    }
    void resize(int X, int Y, int W, int H) override {
        Fl_Double_Window::resize(X, Y, W, H);
        // Reached for moves by the user as well as for those of SyncBounds; WindowMoved tells them
        // apart by FSyncing.
        if (View) View->WindowMoved(X, Y, W, H);
    }
    int handle(int event) override {
        const int r = Fl_Double_Window::handle(event);
        // Enter presses the default button when it arrives as a shortcut that nothing else has
        // taken, so a widget that uses Enter itself keeps it.
        if (r || !View || event != FL_SHORTCUT) return r;
        const int key = Fl::event_key();
        if (key == FL_Enter || key == FL_KP_Enter) return View->PressDefaultButton(false) ? 1 : 0;
        return 0;
    }
};

namespace {

// A window's width or height for a size of the model: X11 takes 1 to 32767
// (room is left for the menu bar).
int WindowSize(int32_t size) { return std::clamp<int32_t>(size, 1, 32000); }

// The form views that exist at the moment. The menu callback searches this list to learn whether
// its form is still there.
std::vector<TFormView*>& FormViews() {
    static std::vector<TFormView*> views;
    return views;
}

}  // namespace

const std::vector<TFormView*>& TFormView::All() { return FormViews(); }

TFormView::TFormView(TForm& form) : FForm(form) {
    // Without this the window could become a child of whatever group is current.
    Fl_Group::current(nullptr);
    FWindow = new TFormWindow(*this, WindowSize(form.ClientWidth()), WindowSize(form.ClientHeight()));
    Fl_Group::current(nullptr);
    FormViews().push_back(this);
    // Has to come before AddViews, which finds this view through the form's peer.
    form.SetPeer(this);
    FWindow->copy_label(form.Caption().c_str());
    FWindow->color(Rgb(form.Color()));
    // The menu comes before the controls because its bar can move the client area down, and Place
    // adds that offset.
    SetMenu(form.Menu());
    AddViews(form);
    SyncBorder();
    SyncBounds();
}

TFormView::~TFormView() {
    auto& views = FormViews();
    views.erase(std::remove(views.begin(), views.end(), this), views.end());
    // The menu may have been given to another view in the meantime; its peer is then left alone.
    if (FMenu && FMenu->Peer() == this) FMenu->SetPeer(nullptr);
    // The bar is deleted later than this view, but its items lie in a member of the view.
    if (FMenuBar) FMenuBar->menu(nullptr);
    // Cut before the window is hidden, so that events it still gets no longer reach this view.
    FWindow->View = nullptr;
    FWindow->hide();
    Fl::delete_widget(FWindow);
}

Fl_Double_Window* TFormView::Window() const { return FWindow; }

Fl_Group* TFormView::Container() { return FWindow; }

void TFormView::Show() {
    // The order counts: the modal flag and the bounds are set before the window appears, and
    // centring works only then, while the hints need an X window that exists.
    FWindow->SetModal(FForm.Modal());
    SyncBounds();
    FWindow->show();
    SyncWindowManagerHints();
}

void TFormView::Hide() { FWindow->hide(); }

void TFormView::Changed(TComponent& sender, std::string_view property) {
    if (&sender != &FForm) {
        // The form is compared first, so a notice from any other component is taken as a change in
        // the menu.
        BuildMenu();   // an item of the menu
        return;
    }
    if (property == "Text") FWindow->copy_label(FForm.Caption().c_str());
    else if (property == "Bounds") SyncBounds();
    else if (property == "Color") FWindow->color(Rgb(FForm.Color()));
    else if (property == "Menu") {
        SetMenu(FForm.Menu());
        SyncBounds();   // the same outer size holds another client area
    } else if (property == "BorderStyle") SyncBounds();
    else if (property == "BorderIcons") SyncWindowManagerHints();
    else if (property == "Controls" || property == "TabOrder") AddViews(FForm);
    else if (property == "Enabled") FForm.Enabled() ? FWindow->activate() : FWindow->deactivate();
    FWindow->redraw();
}

void TFormView::Destroying(TComponent& sender) {
    if (&sender == FMenu) {
        // Cleared before the rebuild, so that BuildMenu does not read the menu being freed and
        // removes the bar instead.
        FMenu = nullptr;
        BuildMenu();
        return;
    }
    if (&sender == &FForm) delete this;
}

void TFormView::AddViews(TWinControl& parent) {
    TView* parentView = ViewOf(parent);
    Fl_Group* group = parentView ? parentView->Container() : nullptr;
    if (!group) return;
    for (int i = 0; i < parent.ControlCount(); ++i) {
        TControl* child = parent.Controls(i);
        // Controls that have a peer are left as they are, so this can run again after any change
        // and creates just the views that are missing.
        if (!child->Peer()) {
            TControlView* view = TControlView::Create(*child, *this);
            group->add(view->Widget());
        }
        // Goes down after the child's own view exists, because the next level needs its container.
        // A child without one ends the descent there.
        if (auto* win = dynamic_cast<TWinControl*>(child)) AddViews(*win);
    }
    // Controls without a window of their own lie beneath the windowed ones,
    // which follow in tab order (FLTK moves the focus in child order).
    std::vector<Fl_Widget*> order;
    for (int i = 0; i < parent.ControlCount(); ++i)
        if (!dynamic_cast<TWinControl*>(parent.Controls(i)))
            if (auto* view = dynamic_cast<TControlView*>(parent.Controls(i)->Peer())) order.push_back(view->Widget());
    for (TWinControl* win : parent.TabList())
        if (auto* view = dynamic_cast<TControlView*>(win->Peer())) order.push_back(view->Widget());
    // Inserting a widget that is already in the group moves it. A label and two buttons with the
    // second first in tab order give label, second, first; children not listed, such as the menu
    // bar, end up behind them.
    for (size_t i = 0; i < order.size(); ++i) group->insert(*order[i], static_cast<int>(i));
    group->redraw();
}

void TFormView::PlaceChildren(TWinControl& parent) {
    for (int i = 0; i < parent.ControlCount(); ++i)
        if (auto* view = dynamic_cast<TControlView*>(parent.Controls(i)->Peer())) view->Place();
}

void TFormView::SyncBounds() {
    // Keeps WindowMoved from sending the window's size back to the model while the model's size is
    // being applied.
    FSyncing = true;
    const int w = WindowSize(FForm.ClientWidth());
    const int h = WindowSize(FForm.ClientHeight()) + ClientTop();
    int x = FForm.Left(), y = FForm.Top();
    // Centred until the window is first on screen: 800 pixels on a screen of 1920 start at 560.
    // While it is shown, the model's position applies.
    if (FForm.Position() == poScreenCenter && !FWindow->shown()) {
        x = std::max(0, (Fl::w() - w) / 2);
        y = std::max(0, (Fl::h() - h) / 2);
    }
    FWindow->resize(x, y, w, h);
    if (FMenuBar) FMenuBar->resize(0, 0, w, MenuBarHeight);
    FSyncing = false;
    // Comes after the resize because a fixed border takes the window's present size as its only
    // one.
    SyncBorder();
}

void TFormView::SyncBorder() {
    const TFormBorderStyle style = FForm.BorderStyle();
    // The size hints: a fixed frame has one size.
    if (SizeableBorder(style)) {
        FWindow->size_range(40, ClientTop() + 10);
    } else {
        // The same values as minimum and maximum tell the window manager that the size is fixed.
        FWindow->size_range(FWindow->w(), FWindow->h(), FWindow->w(), FWindow->h());
    }
    if (!FWindow->shown()) FWindow->border(style != bsNone);
    SyncWindowManagerHints();
}

void TFormView::SyncWindowManagerHints() {
    // FLTK gives the window Motif hints of its own when it makes the window
    // and at every size_range (a fixed size: no resizing and maximizing, all
    // else); these replace them, and a window manager that follows the
    // property takes them up.
    if (!FWindow->shown()) return;
    const TMotifHints hints = FormMotifHints(FForm.BorderStyle(), FForm.BorderIcons());
    // Xlib expects items of format 32 as an array of long, even where long has 64 bits; an array
    // of 32-bit integers would be read wrongly.
    long prop[5] = {static_cast<long>(hints.Flags), static_cast<long>(hints.Functions),
                    static_cast<long>(hints.Decorations), 0, 0};
    const Atom motif = XInternAtom(fl_display, "_MOTIF_WM_HINTS", False);
    XChangeProperty(fl_display, fl_xid(FWindow), motif, motif, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(prop), 5);
}

void TFormView::WindowMoved(int x, int y, int w, int h) {
    if (FMenuBar) FMenuBar->resize(0, 0, w, MenuBarHeight);
    // The resize comes from SyncBounds, so the model knows these bounds already.
    if (FSyncing) return;
    FSyncing = true;
    // The window is the client area (and the menu bar); the model's bounds
    // add the frame.
    const TFormFrame frame = FForm.Frame();
    // A window 400 wide with a frame of 8 gives the form a width of 408. The menu bar's height is
    // taken off first, as it is not part of the client area.
    Guard([&] { FForm.SetBounds(x, y, w + frame.Width(), std::max(0, h - ClientTop()) + frame.Height()); });
    FSyncing = false;
}

void TFormView::CloseCommand() {
    // The handler captures the form and not this view, because closing may delete the view.
    TForm& form = FForm;
    Guard([&form] { form.Close(); });
}

namespace {

// Searches depth first in control order and returns the first match, or null. A hidden or disabled
// container is skipped with all it holds.
TButton* FindButton(TWinControl& parent, bool cancel) {
    for (int i = 0; i < parent.ControlCount(); ++i) {
        TControl* c = parent.Controls(i);
        if (!c->Visible() || !c->Enabled()) continue;
        if (auto* b = dynamic_cast<TButton*>(c); b && (cancel ? b->Cancel() : b->Default())) return b;
        if (auto* w = dynamic_cast<TWinControl*>(c))
            if (TButton* b = FindButton(*w, cancel)) return b;
    }
    return nullptr;
}

}  // namespace

// Tells whether a button was found, so that the window can leave an unused Enter key to others.
bool TFormView::PressDefaultButton(bool cancel) {
    TButton* button = FindButton(FForm, cancel);
    if (!button) return false;
    Guard([button] { button->Click(); });
    return true;
}

void TFormView::SetMenu(TMainMenu* menu) {
    if (menu != FMenu) {
        // The old menu is released only if it still belongs to this view, since another form may
        // have taken it over.
        if (FMenu && FMenu->Peer() == this) FMenu->SetPeer(nullptr);
        FMenu = menu;
        if (menu) menu->SetPeer(this);
    }
    // Also done for an unchanged menu, as its items may differ.
    BuildMenu();
}

void TFormView::BuildMenu() {
    // Remembered to find out at the end whether the bar has come or gone.
    const int clientTop = ClientTop();
    FBarItems.clear();
    // The bar is shown when at least one top-level item is visible; a menu with hidden items alone
    // takes no space.
    bool wanted = false;
    if (FMenu)
        for (int i = 0; i < FMenu->Items()->Count(); ++i)
            if (FMenu->Items()->Items(i)->Visible()) wanted = true;
    if (wanted && !FMenuBar) {
        Fl_Group::current(nullptr);
        FMenuBar = new Fl_Menu_Bar(0, 0, FWindow->w(), MenuBarHeight);
        FMenuBar->textsize(13);
        FMenuBar->box(FL_FLAT_BOX);
        FMenuBar->color(Rgb(clMenu));
        FWindow->add(FMenuBar);
    } else if (!wanted && FMenuBar) {
        // The bar is deleted later, while the items it points to are replaced below.
        FMenuBar->menu(nullptr);
        DropWidget(FMenuBar);
        FMenuBar = nullptr;
    }
    // Built aside, so the bar keeps valid items until the new ones are handed over.
    std::vector<Fl_Menu_Item> items;
    // The items point to the text of these strings. A deque does not move its elements when it
    // grows; in a vector, short strings would move and leave the pointers dangling.
    std::deque<std::string> labels;
    if (FMenuBar) {
        // The click may close the form and delete the bar's view. The bar pointer is then just
        // compared with the bars of the views that still exist, and not followed.
        auto menuCallback = [](Fl_Widget* w, void* data) {
            auto* item = static_cast<TMenuItem*>(data);
            Fl_Menu_Bar* bar = static_cast<Fl_Menu_Bar*>(w);
            Guard([item] { item->Click(); });
            // A check mark is the model's to set: show the items as the
            // model has them (when the form is still there).
            for (TFormView* view : FormViews())
                if (view->FMenuBar == bar) view->BuildMenu();
        };
        // Flattens the item tree into FLTK's array form by calling itself for each submenu. File
        // with Open and Exit, followed by Help, becomes File, Open, Exit, end, Help, end.
        std::function<void(const TMenuItem&)> add = [&](const TMenuItem& parent) {
            // An index and not a pointer, because the vector may move its elements as it grows.
            int last = -1;
            for (int i = 0; i < parent.Count(); ++i) {
                TMenuItem* item = parent.Items(i);
                if (!item->Visible()) continue;
                if (item->IsLine()) {
                    // FLTK has no separate line item; the divider is a flag on the entry before
                    // it. A line with no visible entry before it is dropped.
                    if (last >= 0) items[static_cast<size_t>(last)].flags |= FL_MENU_DIVIDER;
                    continue;
                }
                labels.push_back(LabelText(item->Caption()));
                Fl_Menu_Item m{};
                m.text = labels.back().c_str();
                m.shortcut_ = FltkShortcut(item->ShortCut());
                m.callback_ = menuCallback;
                m.user_data_ = item;
                m.labelsize_ = 13;
                if (!item->Enabled()) m.flags |= FL_MENU_INACTIVE;
                // A radio item keeps its mark type even when it is off, while an ordinary item
                // becomes a toggle only when it is checked.
                if (item->RadioItem()) m.flags |= FL_MENU_RADIO | (item->Checked() ? FL_MENU_VALUE : 0);
                else if (item->Checked()) m.flags |= FL_MENU_TOGGLE | FL_MENU_VALUE;
                last = static_cast<int>(items.size());
                // Holds the top-level items in the order of the bar, without hidden ones and
                // lines.
                if (&parent == FMenu->Items()) FBarItems.push_back(item);
                if (item->Count() > 0) {
                    m.flags |= FL_SUBMENU;
                    // An entry with a submenu just opens it, so it has no Click of its own here.
                    m.callback_ = nullptr;
                    items.push_back(m);
                    add(*item);
                    // An entry without text ends the submenu; the one added after the outermost
                    // call ends the whole array.
                    items.push_back(Fl_Menu_Item{});
                } else {
                    items.push_back(m);
                }
            }
        };
        add(*FMenu->Items());
        items.push_back(Fl_Menu_Item{});
    }
    // Moving the containers keeps their elements where they are, so the text pointers in the items
    // stay valid.
    FMenuItems = std::move(items);
    FMenuLabels = std::move(labels);
    if (FMenuBar) {
        // FLTK uses this array directly and does not copy it, so it must stay unchanged until the
        // next rebuild or until the bar's menu is cleared.
        FMenuBar->menu(FMenuItems.data());
        FMenuBar->redraw();
    }
    // When the bar appears or goes, the window needs another height and every control shifts up or
    // down.
    if (ClientTop() != clientTop) {
        SyncBounds();
        PlaceChildren(FForm);
    }
}

}  // namespace lanx::gui
