// Outlines: an indented tree of texts shown in a grid.
#pragma once

#include <cstdint>
#include <string>

#include "Grids.h"

namespace lanx {

// The texts of Lines are the outline's items; leading tabs or blanks give
// each item's level.
class TCustomOutline : public TCustomGrid {
    LANX_CLASS(TCustomOutline)
public:
    explicit TCustomOutline(TComponent* owner);
    TStrings* Lines() const { return &FLines; }
    int ItemCount() const { return FLines.Count(); }
    // The level of item `index` (from 1); raises EListError outside the items.
    int32_t Level(int index) const;
    // The text of item `index` without its indentation.
    std::string Text(int index) const;

private:
    mutable TStringList FLines;
};

class TOutline : public TCustomOutline {
    LANX_CLASS(TOutline)
public:
    using TCustomOutline::TCustomOutline;
};

}  // namespace lanx
