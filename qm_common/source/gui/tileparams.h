// A reference to one tile of a tile texture registered with the GUI manager.
#pragma once

#include "gui/rectangle.h"

#include <string>

namespace quillomard::gui
{

struct TileParams
{
    std::string tileTextureName;
    // Row 0 is the top row, column 0 the left column.
    unsigned int row;
    unsigned int column;
    RectangleCT::eTexTransform texTransform;

    TileParams(const std::string& tileTextureName_ = std::string(), unsigned int row_ = 0,
               unsigned int column_ = 0,
               RectangleCT::eTexTransform texTransform_ = RectangleCT::e_tt_none)
        : tileTextureName(tileTextureName_), row(row_), column(column_), texTransform(texTransform_)
    {
    }
};

} // namespace quillomard::gui
