/*
 * Divides a texture into equal tiles and computes their size once, so that finding a tile takes
 * only a multiplication and an addition.
 */
#include "gui/tiletexture.h"

#include "gui/rectangle.h"
#include "mathtools/scalar.h"

namespace quillomard::gui
{

TileTexture::TileTexture(const ImageBase& image, bool multiLevel, unsigned int numTileRows,
                         unsigned int numTileColumns)
    : Texture(image, multiLevel)
{
    // Runs after the base constructor, whose width and height it reads.
    SetupTiles(numTileRows, numTileColumns);
}

TileTexture::TileTexture(eSampleFormat format, bool multiLevel, unsigned int height,
                         unsigned int width, unsigned int numTileRows, unsigned int numTileColumns)
    : Texture(format, multiLevel, height, width)
{
    SetupTiles(numTileRows, numTileColumns);
}

void TileTexture::SetupTiles(unsigned int numTileRows, unsigned int numTileColumns)
{
    // At least one row and column, which keeps the divisions below from dividing by zero.
    m_numTileRows = Max(numTileRows, 1u);
    m_numTileColumns = Max(numTileColumns, 1u);
    // A width of 128 with 4 columns gives tiles 0.25 wide in u and 32 texels wide.
    m_tileSizeU = 1.0f / static_cast<float>(m_numTileColumns);
    m_tileSizeV = 1.0f / static_cast<float>(m_numTileRows);
    m_tilePixelSizeU = static_cast<float>(GetWidth()) / static_cast<float>(m_numTileColumns);
    m_tilePixelSizeV = static_cast<float>(GetHeight()) / static_cast<float>(m_numTileRows);
}

void TileTexture::GetTileCoords(float row, float column, float& u0, float& u1, float& v0,
                                float& v1) const
{
    // In a 4 x 4 grid, row 1 and column 2 give u from 0.5 to 0.75 and v from 0.25 to 0.5.
    u0 = GetTileCoordU(column);
    u1 = u0 + m_tileSizeU;
    v0 = GetTileCoordV(row);
    v1 = v0 + m_tileSizeV;
}

void TileTexture::GetTileCoords(float row, float column, RectangleCT& rectangle) const
{
    GetTileCoords(row, column, rectangle.u0, rectangle.u1, rectangle.v0, rectangle.v1);
}

} // namespace quillomard::gui
