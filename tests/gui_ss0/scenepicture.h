// How the shader set's tests draw a scene of widgets into a picture: the
// standard tile texture and font, and the manager's draw through the OpenGL GUI renderer on Mesa,
// or through the Direct3D 8 GUI renderer on the software device, over a background colour, saved as
// a PNG in the build tree for a person to look at. The two back ends place GUI pixels an eighth of
// a pixel apart by default (the OpenGL one nudges every vertex by -0.125, the Direct3D 8 one moves
// it by -0.5 onto its pixel centres), which would shift every filtered edge (text, scaled tiles);
// the Direct3D 8 renderer draws with the OpenGL one's placement, so the pair compares what the
// looks draw.
#pragma once

#include "dataobjects/codecparameters.h"
#include "dataobjects/datacodecmanager.h"
#include "dataobjects/gdipluscodecs.h"
#include "dataobjects/signaloperationsmanager.h"
#include "gui/manager.h"
#include "gui/renderer.h"
#include "gui/stdfonts.h"
#include "gui/stdtiletextures.h"
#include "mathtools/color.h"
#include "platform/paint/pixelbuffer.h"
#include "platform/paint/pngfile.h"
#include "support/d3d8guibed.h"
#include "support/guiinput.h"
#include "support/guitestbed.h"
#include "support/osmesaguibed.h"
#include "support/picturepair.h"
#include "support/testpaths.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace quillomard::testing_support
{

// Pixels as 0xAARRGGBB words, rows from the top.
using Picture = std::vector<std::uint32_t>;

inline constexpr color4b kSceneBackground = color4b(32, 48, 64, 255);
inline const gui::Renderer::PixelParams kDirect3D8AsOpenGL(-0.625f, -0.625f);

// What the scenes draw with, registered with the GUI manager: the standard
// tile texture, read from the source tree through the image codec that the
// codec manager gains, and the standard font.
inline void RegisterSceneResources(DataCodecManager& codecs, std::ostream& log)
{
    codecs.RegisterDataCategory(DataCategory_Image);
    codecs.SetDecoderDefaultParamList(DataCategory_Image, SignalCodecParamFactory());
    codecs.RegisterDecoder(new ImageDecoderGdiplus);
    const std::string set0 =
        std::string(kTestSourceDir) + "/data/gui/" + gui::std_tile_textures::DefaultFileName_Set0;
    EXPECT_TRUE(gui::std_tile_textures::RegisterTileTexture_Set0(
        log, false, gui::std_tile_textures::TileTextureName_Set0, set0));
    gui::std_fonts::RegisterFont_Default(log, true, 512, false, gui::std_fonts::FontName_Default);
}

// One draw of the manager through the bed's GUI renderer, which is connected
// for it (and its video resources made) and disconnected afterwards; the
// picture is saved as <build tree>/<name>.png.
template <typename Bed>
Picture DrawScene(gui::Manager& manager, Bed& bed, int width, int height, const std::string& name)
{
    manager.ConnectVideoRenderer(bed.renderer);
    manager.CreateVideoResources(false);
    bed.GUI().ClearBuffers(gui::Renderer::ClearParams(true, kSceneBackground, true, 1.0f));
    manager.Draw();
    Picture picture = bed.Pixels();
    manager.ReleaseVideoResources(false);
    manager.DisconnectVideoRenderer();
    const std::string path = std::string(kTestBinaryDir) + "/" + name + ".png";
    const platform::paint::PixelBuffer view{picture.data(), static_cast<unsigned int>(width),
                                            static_cast<unsigned int>(height),
                                            static_cast<std::size_t>(width) * 4, true};
    EXPECT_TRUE(platform::paint::WritePng(view, path)) << path;
    return picture;
}

// The scene through both renderers: <name>_opengl.png and <name>_direct3d8.png.
struct ScenePair
{
    Picture openGL;
    Picture direct3D8;

    ScenePair(gui::Manager& manager, int width, int height, const std::string& name)
    {
        {
            OSMesaGUIBed bed(width, height);
            openGL = DrawScene(manager, bed, width, height, name + "_opengl");
        }
        D3D8GUIBed bed(width, height);
        bed.Connect();
        bed.GUI().SetPixelParams(kDirect3D8AsOpenGL);
        direct3D8 = DrawScene(manager, bed, width, height, name + "_direct3d8");
    }

    // Pixels that differ by more than the pairs' tolerance.
    unsigned int CountDiffering(unsigned int width, unsigned int height) const
    {
        const auto pixel = [width](const Picture& picture)
        {
            return [&picture, width](unsigned int x, unsigned int y)
            {
                return picture[y * width + x];
            };
        };
        return CountDifferingPixels(width, height, pixel(openGL), pixel(direct3D8));
    }
};

// A scene built through the manager's input dispatch: the GUI with its
// resources registered and its window of the scene's size, and the input
// with the system's cursor showing (the manager draws none of its own).
class InputScene : public ::testing::Test
{
protected:
    InputScene(int width, int height)
    {
        RegisterSceneResources(codecs, log);
        input.mouse.SetCanDisplaySystemCursor(true);
        manager.OnWindowResize(static_cast<unsigned int>(width), static_cast<unsigned int>(height));
    }

    SignalOperationsManager operations;
    DataCodecManager codecs;
    GUITestBed gui;
    gui::Manager& manager = gui.manager;
    GUIInput input{manager};
    std::ostringstream log;
};

} // namespace quillomard::testing_support
