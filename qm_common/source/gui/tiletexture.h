// A texture divided into a grid of equal tiles, so that shaders and cursors
// name a picture by tile row and column (TileParams). Row 0 is the top row
// and column 0 the left column; u grows to the right and v downwards.
#pragma once

#include "gui/texture.h"

namespace quillomard::gui
{

struct RectangleCT;

class TileTexture : public Texture
{
public:
    // Tile counts below 1 count as 1.
    TileTexture(const ImageBase& image, bool multiLevel, unsigned int numTileRows,
                unsigned int numTileColumns);
    TileTexture(eSampleFormat format, bool multiLevel, unsigned int height, unsigned int width,
                unsigned int numTileRows, unsigned int numTileColumns);

    unsigned int GetNumTileRows() const { return m_numTileRows; }
    unsigned int GetNumTileColumns() const { return m_numTileColumns; }
    // A tile's extent in texture coordinates and in texels.
    float GetTileSizeU() const { return m_tileSizeU; }
    float GetTileSizeV() const { return m_tileSizeV; }
    float GetTilePixelSizeU() const { return m_tilePixelSizeU; }
    float GetTilePixelSizeV() const { return m_tilePixelSizeV; }

    // Fractional rows and columns are allowed.
    float GetTileCoordU(float column) const { return column * m_tileSizeU; }
    float GetTileCoordV(float row) const { return row * m_tileSizeV; }
    void GetTileCoords(float row, float column, float& u0, float& u1, float& v0, float& v1) const;
    // Into the rectangle's texture area; its texture transform is left alone.
    void GetTileCoords(float row, float column, RectangleCT& rectangle) const;

private:
    void SetupTiles(unsigned int numTileRows, unsigned int numTileColumns);

    std::uint32_t m_numTileRows = 1;
    std::uint32_t m_numTileColumns = 1;
    float m_tileSizeU = 1.0f;
    float m_tileSizeV = 1.0f;
    float m_tilePixelSizeU = 0.0f;
    float m_tilePixelSizeV = 0.0f;
};

} // namespace quillomard::gui
