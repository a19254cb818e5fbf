// A GUI-style frame as data: panels with title bars, textured buttons and
// text glyphs, all blended, as triangle lists in GUI pixel coordinates (half
// a pixel before the pixel centres, as the GUI renderer offsets them). The
// scene tests and the benchmark draw it on the software device; the
// benchmark also draws it through OpenGL.
#pragma once

#include "scenetypes.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace quillomard::platform::testing
{

// The defaults make a frame for the fixture's 64 x 64 back buffer: one panel with two buttons, one
// above the other.
struct GuiFrameLayout
{
    unsigned int width = 64, height = 64;
    unsigned int panelColumns = 1, panelRows = 1;
    unsigned int buttonColumns = 1, buttonRows = 2;
    float glyphWidth = 4.0f, glyphHeight = 6.0f;
    // An upper limit: a label ends earlier when its button has no room for another whole glyph.
    unsigned int labelLength = 4;
};

// The order of draws is the layering. The frame is drawn without a depth test, so each entry
// covers the ones before it.
struct GuiFrame
{
    enum Texture
    {
        none,
        widget, // 64 x 64, A8R8G8B8
        font    // 128 x 128: 16 x 8 glyph cells of 8 x 16 texels, alpha shapes
    };
    struct Draw
    {
        Texture texture = none;
        // Set for text, where most of a glyph's cell is empty.
        bool alphaTest = false;
        std::vector<VertexCT> vertices; // a triangle list
    };

    unsigned int width = 0, height = 0;
    std::vector<std::uint32_t> widgetTexels, fontTexels;
    std::vector<Draw> draws;
    // quads counts the background, panels, title bars and buttons, but not the glyphs. The default
    // layout gives 1 + 2 + 2 = 5.
    std::size_t glyphs = 0, quads = 0;
};

// Different top and bottom colours make a vertical gradient. The default coordinates show the
// whole texture.
inline void AddQuad(std::vector<VertexCT>& out, float left, float top, float right, float bottom,
                    D3DCOLOR topColor, D3DCOLOR bottomColor, float u0 = 0, float v0 = 0,
                    float u1 = 1, float v1 = 1)
{
    // Pixel centres lie on whole coordinates, so a quad from 0 to 64 becomes -0.5 to 63.5 and
    // covers exactly the pixels 0 to 63.
    left -= 0.5f, top -= 0.5f, right -= 0.5f, bottom -= 0.5f;
    // Counter-clockwise on the screen, as the GUI renderer draws.
    out.push_back({left, top, 0, topColor, u0, v0});
    // Both triangles share the edge from bottom left to top right. Their vertex order decides
    // whether culling keeps them, so it must stay the same for both.
    out.push_back({left, bottom, 0, bottomColor, u0, v1});
    out.push_back({right, top, 0, topColor, u1, v0});
    out.push_back({right, top, 0, topColor, u1, v0});
    out.push_back({left, bottom, 0, bottomColor, u0, v1});
    out.push_back({right, bottom, 0, bottomColor, u1, v1});
}

// The benchmark's frame: 4 x 4 panels of 3 x 8 buttons labelled with 9 glyphs.
inline GuiFrameLayout BenchmarkFrameLayout(unsigned int width, unsigned int height)
{
    // This makes 4 * 4 * 3 * 8 = 384 buttons and at most 384 * 9 = 3456 glyphs; fewer when the
    // frame is too small for whole labels.
    GuiFrameLayout layout;
    layout.width = width;
    layout.height = height;
    layout.panelColumns = layout.panelRows = 4;
    layout.buttonColumns = 3;
    layout.buttonRows = 8;
    layout.glyphWidth = 7.0f;
    layout.glyphHeight = 12.0f;
    layout.labelLength = 9;
    return layout;
}

// Uses nothing but the layout and a fixed seed, so equal layouts give equal frames and images can
// be compared between runs.
inline GuiFrame BuildGuiFrame(const GuiFrameLayout& layout)
{
    GuiFrame frame;
    frame.width = layout.width;
    frame.height = layout.height;
    frame.widgetTexels.resize(64 * 64);
    for (unsigned int y = 0; y < 64; ++y)
        for (unsigned int x = 0; x < 64; ++x)
        {
            const bool border = x < 2 || y < 2 || x > 61 || y > 61;
            // Runs from 250 in the top row to 150 in the bottom row, so it fits a byte and the
            // shifted copies below do not overlap.
            const std::uint32_t shade = 150 + (63 - y) * 100 / 63;
            frame.widgetTexels[y * 64 + x] =
                border ? 0xFF303030u : (0xF0000000u | shade << 16 | shade << 8 | shade);
        }
    frame.fontTexels.resize(128 * 128);
    for (unsigned int y = 0; y < 128; ++y)
        for (unsigned int x = 0; x < 128; ++x)
        {
            // Each cell holds a bar pattern that depends on its glyph number.
            const unsigned int glyph = (y / 16) * 16 + x / 8;
            // The position within the cell. Ink keeps one texel free at the left and right and two
            // at the top and bottom, so linear filtering does not pull in a neighbouring glyph.
            const unsigned int cx = x % 8, cy = y % 16;
            // The low four bits of the glyph number pick the upright bars, and one row makes a
            // crossbar. Glyph 33 has just bit 0 set, giving a bar at cx = 4, and 33 % 11 = 0 puts
            // the crossbar in row 2. A glyph with all four bits clear, such as 48, still shows its
            // crossbar.
            const bool ink = cx > 0 && cx < 7 && cy > 1 && cy < 14 &&
                             (((glyph >> (cx % 4)) & 1) || cy == 2 + glyph % 11);
            // Empty texels are white with zero alpha, not black, so filtering at a glyph's edge
            // fades the alpha without darkening the colour.
            frame.fontTexels[y * 128 + x] = ink ? 0xFFFFFFFFu : 0x00FFFFFFu;
        }

    GuiFrame::Draw background;
    AddQuad(background.vertices, 0, 0, static_cast<float>(layout.width),
            static_cast<float>(layout.height), 0xFF203040u, 0xFF102030u);
    frame.draws.push_back(background);
    ++frame.quads;

    const float panelWidth = static_cast<float>(layout.width) / layout.panelColumns;
    const float panelHeight = static_cast<float>(layout.height) / layout.panelRows;
    // Margins follow the smaller side of a panel, the title bar takes at most
    // half of it and a button's margins at most a quarter of its cell, so
    // every quad keeps a size and faces the camera at any frame size.
    const float margin = std::min(panelWidth, panelHeight) / 32.0f;
    // Every button and glyph advances the seed once, so an extra step anywhere changes the tints
    // and letters of all that follow. Unsigned arithmetic wraps, which the generator relies on.
    unsigned int seed = 1;
    for (unsigned int py = 0; py < layout.panelRows; ++py)
        for (unsigned int px = 0; px < layout.panelColumns; ++px)
        {
            const float left = px * panelWidth + margin, top = py * panelHeight + margin;
            const float right = (px + 1) * panelWidth - margin;
            const float bottom = (py + 1) * panelHeight - margin;
            // In the default layout the margin is 64 / 32 = 2 and the panel spans 2 to 62, so the
            // title takes min(6 + 4, 30) = 10 and ends at y = 12.
            const float title = std::min(layout.glyphHeight + 2 * margin, (bottom - top) / 2);
            GuiFrame::Draw panel;
            panel.texture = GuiFrame::widget;
            AddQuad(panel.vertices, left, top, right, bottom, 0xE0C0D0FFu, 0xE0A0B0E0u);
            frame.draws.push_back(panel);
            GuiFrame::Draw bar;
            AddQuad(bar.vertices, left, top, right, top + title, 0xFF4060A0u, 0xFF203060u);
            frame.draws.push_back(bar);
            frame.quads += 2;

            const float cellWidth = (right - left) / layout.buttonColumns;
            // What the title bar leaves is shared out evenly: (60 - 10) / 2 = 25 for each default
            // button.
            const float cellHeight = (bottom - top - title) / layout.buttonRows;
            const float marginX = std::min(margin, cellWidth / 4);
            const float marginY = std::min(margin, cellHeight / 4);
            for (unsigned int by = 0; by < layout.buttonRows; ++by)
                for (unsigned int bx = 0; bx < layout.buttonColumns; ++bx)
                {
                    // Following the same numbers, the first button spans x from 4 to 60 and y from
                    // 14 to 35.
                    const float bl = left + bx * cellWidth + marginX;
                    const float bt = top + title + by * cellHeight + marginY;
                    const float br = left + (bx + 1) * cellWidth - marginX;
                    const float bb = top + title + (by + 1) * cellHeight - marginY;
                    seed = seed * 1103515245u + 12345u;
                    // The mask leaves six random bits in each channel, and the OR sets a floor of
                    // 0x80, 0xA0 and 0xC0 for red, green and blue. So every button stays light
                    // enough for its dark label.
                    const D3DCOLOR tint = 0xC0000000u | ((seed >> 8) & 0x3F3F3F) | 0x80A0C0u;
                    GuiFrame::Draw button;
                    button.texture = GuiFrame::widget;
                    AddQuad(button.vertices, bl, bt, br, bb, tint, tint);
                    frame.draws.push_back(button);
                    ++frame.quads;

                    GuiFrame::Draw text;
                    text.texture = GuiFrame::font;
                    text.alphaTest = true;
                    float x = bl + marginX;
                    // Centred vertically. When the button is lower than a glyph, the offset turns
                    // negative and the glyph sticks out equally above and below.
                    const float y = bt + (bb - bt - layout.glyphHeight) / 2;
                    // Stops before a glyph that would cross the right edge. By default x runs 6,
                    // 11, 16, 21 and all four fit; in a very small frame none does.
                    for (unsigned int i = 0; i < layout.labelLength && x + layout.glyphWidth <= br;
                         ++i)
                    {
                        seed = seed * 1103515245u + 12345u;
                        // Gives 33 to 122. The upper bits are used because the low bits of such a
                        // generator repeat after a short cycle.
                        const unsigned int glyph = 33 + (seed >> 16) % 90;
                        // The sheet has 16 columns and 8 rows: glyph 65 is in column 1 of row 4,
                        // so u = 0.0625 and v = 0.5.
                        const float u = (glyph % 16) / 16.0f, v = (glyph / 16) / 8.0f;
                        AddQuad(text.vertices, x, y, x + layout.glyphWidth, y + layout.glyphHeight,
                                0xFF101010u, 0xFF101010u, u, v, u + 1 / 16.0f, v + 1 / 8.0f);
                        x += layout.glyphWidth + 1;
                        ++frame.glyphs;
                    }
                    // A label without glyphs is left out, so no draw has zero triangles.
                    if (!text.vertices.empty())
                        frame.draws.push_back(text);
                }
        }
    return frame;
}

// Draws the frame on a device in the state the GUI renderer sets.
class GuiFrameOnDevice
{
public:
    // Keeps references to the device and the frame, so both must outlive this object. The texels
    // are uploaded once here, whereas the vertices are read again on every Draw.
    GuiFrameOnDevice(IDirect3DDevice8& device, const GuiFrame& frame) : device(device), frame(frame)
    {
        widget = Upload(64, 64, frame.widgetTexels);
        font = Upload(128, 128, frame.fontTexels);
    }
    ~GuiFrameOnDevice()
    {
        widget->Release();
        font->Release();
    }
    // A copy would release the same two textures a second time.
    GuiFrameOnDevice(const GuiFrameOnDevice&) = delete;
    GuiFrameOnDevice& operator=(const GuiFrameOnDevice&) = delete;

    // The states set here stay in force afterwards, and only the texture is unbound. Whoever draws
    // next must set what should differ.
    void Draw()
    {
        const D3DMATRIX projection =
            PixelProjection(static_cast<float>(frame.width), static_cast<float>(frame.height));
        const D3DMATRIX identity;
        const D3DVIEWPORT8 viewport{0, 0, frame.width, frame.height, 0.0f, 1.0f};
        device.SetViewport(&viewport);
        device.SetTransform(D3DTS_PROJECTION, &projection);
        device.SetTransform(D3DTS_VIEW, &identity);
        device.SetTransform(D3DTS_WORLD, &identity);
        device.SetRenderState(D3DRS_LIGHTING, 0);
        // Drops clockwise triangles; those of AddQuad are counter-clockwise and stay.
        device.SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
        device.SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
        device.SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        device.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        // Together with the reference of 0 this discards only pixels with zero alpha, which
        // blending would leave without effect anyway.
        device.SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
        device.SetRenderState(D3DRS_ALPHAREF, 0);
        // Clamping keeps linear filtering at a texture's edge from mixing in texels of the
        // opposite edge.
        device.SetTextureStageState(0, D3DTSS_ADDRESSU, D3DTADDRESS_CLAMP);
        device.SetTextureStageState(0, D3DTSS_ADDRESSV, D3DTADDRESS_CLAMP);
        device.SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
        device.SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
        device.SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        // In stage 0 the current colour is the vertex's own, so MODULATE multiplies the texture by
        // the tint.
        device.SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_CURRENT);
        device.SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        device.SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_CURRENT);
        device.BeginScene();
        for (const GuiFrame::Draw& draw : frame.draws)
        {
            device.SetRenderState(D3DRS_ALPHATESTENABLE, draw.alphaTest);
            if (draw.texture == GuiFrame::none)
            {
                // The vertices are VertexCT here as well, so the format must name their texture
                // coordinates to match the stride, though nothing samples with them.
                device.SetVertexShader(kFormatC | D3DFVF_TEX1);
                device.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_DISABLE);
            }
            else
            {
                device.SetVertexShader(kFormatCT);
                device.SetTexture(0, draw.texture == GuiFrame::widget ? widget : font);
                // Set again for every textured draw, since an untextured one before it may have
                // switched the stage off.
                device.SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
                device.SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
            }
            device.DrawPrimitiveUP(D3DPT_TRIANGLELIST,
                                   static_cast<unsigned int>(draw.vertices.size() / 3),
                                   draw.vertices.data(), sizeof(VertexCT));
        }
        // A bound texture stays referenced by the device, which would keep it alive after the
        // destructor's Release.
        device.SetTexture(0, nullptr);
        device.EndScene();
    }

private:
    // Returns a texture whose single reference the destructor gives back. Rows are copied one at a
    // time because Pitch may be wider than a row of texels.
    IDirect3DTexture8* Upload(unsigned int width, unsigned int height,
                              const std::vector<std::uint32_t>& texels)
    {
        IDirect3DTexture8* texture = nullptr;
        device.CreateTexture(width, height, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture);
        D3DLOCKED_RECT locked;
        texture->LockRect(0, &locked, nullptr, 0);
        for (unsigned int y = 0; y < height; ++y)
            std::memcpy(static_cast<std::uint8_t*>(locked.pBits) + y * locked.Pitch,
                        &texels[y * width], width * 4);
        texture->UnlockRect(0);
        return texture;
    }

    IDirect3DDevice8& device;
    const GuiFrame& frame;
    IDirect3DTexture8* widget = nullptr;
    IDirect3DTexture8* font = nullptr;
};

} // namespace quillomard::platform::testing
