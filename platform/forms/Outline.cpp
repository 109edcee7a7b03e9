/*
 * Shows a list of indented lines as a one-column grid, one row per line, and derives each item's
 * level and text from its leading whitespace on demand.
 */
#include "Outline.h"

#include <algorithm>

#include "Publish.h"

namespace lanx {

namespace {

// A tab and a blank each count as one step.
size_t IndentOf(const std::string& line) {
    size_t n = 0;
    while (n < line.size() && (line[n] == '\t' || line[n] == ' ')) ++n;
    return n;
}

}  // namespace

LANX_REGISTER(TCustomOutline, TCustomGrid, b) {}

TCustomOutline::TCustomOutline(TComponent* owner) : TCustomGrid(owner) {
    // With no fixed cells, row i stands for item i.
    SetColCount(1);
    SetFixedCols(0);
    SetFixedRows(0);
    FLines.SetOnChange([this](TObject*) {
        // A grid keeps at least one row, even for an empty list. SetRowCount is silent when the
        // number stays the same, so "Lines" is reported separately.
        SetRowCount(std::max(FLines.Count(), 1));
        Changed("Lines");
    });
}

int32_t TCustomOutline::Level(int index) const {
    // "\t\tLeaf" has an indent of 2 and so level 3.
    return static_cast<int32_t>(IndentOf(FLines.Strings(index))) + 1;
}

std::string TCustomOutline::Text(int index) const {
    const std::string line = FLines.Strings(index);
    return line.substr(IndentOf(line));
}

LANX_REGISTER(TOutline, TCustomOutline, b) {
    publish::Font(b);
    publish::Strings(b, "Lines", &TCustomOutline::Lines);
    publish::OnClick(b);
    publish::OnDblClick(b);
}

}  // namespace lanx
