/*
 * Creates the standard cursors from a table that pairs each name with a tile and a hot spot.
 */
#include "gui/stdcursors.h"

#include "gui/imagecursor.h"
#include "gui/stdtiletextures.h"

namespace quillomard::gui::std_cursors
{

namespace
{

struct CursorDefinition
{
    const char* name;
    unsigned int tile;
    float hotSpot; // the same fraction across and down
};

// Opposite resize directions share a tile, such as 10 for north and south, because one
// double-ended picture serves both. A hot spot of 0.5 is the middle, 8 pixels into a 16-pixel
// cursor; 0 is the corner.
constexpr CursorDefinition s_cursors[] = {
    {CursorName_Void, 8, 0.0f},      {CursorName_Client, 8, 0.0f},
    {CursorName_Move, 9, 0.5f},      {CursorName_ResizeN, 10, 0.5f},
    {CursorName_ResizeS, 10, 0.5f},  {CursorName_ResizeW, 11, 0.5f},
    {CursorName_ResizeE, 11, 0.5f},  {CursorName_ResizeNW, 13, 0.5f},
    {CursorName_ResizeNE, 12, 0.5f}, {CursorName_ResizeSW, 12, 0.5f},
    {CursorName_ResizeSE, 13, 0.5f}, {CursorName_Stop, 16, 0.5f},
};

} // namespace

void RegisterCursors(std::ostream&)
{
    for (const CursorDefinition& cursor : s_cursors)
    {
        // The manager owns the cursor from its construction.
        new ImageCursor(cursor.name, std_tile_textures::MakeTileParams(cursor.tile),
                        vec2(cursor.hotSpot, cursor.hotSpot), vec2(16.0f, 16.0f), color4b::WHITE);
    }
}

} // namespace quillomard::gui::std_cursors
