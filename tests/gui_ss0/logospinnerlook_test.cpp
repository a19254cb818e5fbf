// The logo-spinner look: both faces as gradients tinting the tile, chosen by
// the hot state, drawn under the spinner's transform concatenated with the
// widget's place, plain gradients without a tile texture, and the renderer's
// transform as it was afterwards.
#include "qm_gui_ss0/logospinnershader.h"

#include "gui/renderer.h"
#include "looktest.h"
#include "mathtools/transformgenerators.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace quillomard;
using namespace quillomard::gui_ss0;
using gui_cs0::LogoSpinner;

namespace
{

// A spinner that can be disabled.
class DisablingSpinner : public LogoSpinner
{
public:
    DisablingSpinner() { SetCanDisable(true); }
};

class LogoSpinnerLook : public testing_support::LookTest
{
protected:
    LogoSpinnerLook() { Make<CS0_LogoSpinnerShader>("cs0/LogoSpinner"); }

    // 32 x 32, tile (1, 2) of the 4 x 4 "std/set0", turned a quarter turn.
    std::function<gui::Component&()> MakeSpinner()
    {
        return [this]() -> gui::Component&
        {
            LogoSpinner& spinner = Make<DisablingSpinner>();
            spinner.SetGeomParams({vec2(32, 32)});
            spinner.SetTileParams(gui::TileParams("std/set0", 1, 2));
            spinner.SetRotationSpeed(vec3::ZERO);
            spinner.SetRotationRefPosition(vec3(0, 90, 0));
            return spinner;
        };
    }
};

// The back spans the front's area from its right edge leftwards, with the
// same texture area.
TEST_F(LogoSpinnerLook, TheFacesAreGradientsChosenByTheHotState)
{
    const auto faces = [](const char* front, const char* back)
    {
        return std::vector<std::string>{
            std::string("tile -16,-16 32x32 ") + front + " uv 0.5,0.25 0.75,0.5",
            std::string("tile 16,-16 -32x32 ") + back + " uv 0.5,0.25 0.75,0.5"};
    };
    const auto normal =
        faces("top 255,255,255,255 bottom 64,64,64,255", "top 192,192,192,255 bottom 0,0,0,255");
    ExpectShapes(
        MakeSpinner(),
        {
            {"away", {}, normal},
            {"hot",
             {.pointer = Pointer::over},
             faces("top 255,255,0,255 bottom 64,64,0,255", "top 0,0,255,255 bottom 0,0,64,255")},
            {"disabled, under the pointer", {.pointer = Pointer::over, .enabled = false}, normal},
        });
}

TEST_F(LogoSpinnerLook, BothFacesAreDrawnUnderTheSpinnersTransformAtItsPlace)
{
    auto& spinner = static_cast<LogoSpinner&>(MakeSpinner()());
    spinner.SetPosition(kPlaceX, kPlaceY);
    Sync();
    mat4 place;
    GenerateTranslateVM(place, kPlaceX, kPlaceY, 0);
    const mat4 expected = mat4(spinner.GetDrawTransform()) * place;
    const std::vector<testing_support::RecordingGUIRenderer::Call> calls = Draw();
    unsigned int faces = 0;
    for (const auto& call : calls)
    {
        if (call.name != "DrawPrimitiveTextured")
            continue;
        ++faces;
        EXPECT_EQ(call.transform, expected);
    }
    EXPECT_EQ(faces, 2u);
}

// Drawn straight through the renderer: the spinner was placed, but never
// synced, so it has no tile texture.
TEST_F(LogoSpinnerLook, WithoutATileTextureTheFacesArePlainGradientsAndTheTransformIsKept)
{
    auto& spinner = static_cast<LogoSpinner&>(MakeSpinner()());
    spinner.UpdateGeometry(false);
    const auto& look =
        static_cast<const CS0_LogoSpinnerShader&>(*manager.GetShader("cs0/LogoSpinner"));
    gui::Renderer& guiRenderer = renderer.Recorder();
    mat4 before;
    GenerateTranslateVM(before, 7, 9, 0);
    guiRenderer.Begin();
    guiRenderer.SetTransform(before);
    renderer.Recorder().calls.clear();
    look.Shade(spinner, guiRenderer);
    mat4 after;
    guiRenderer.GetTransform(after);
    guiRenderer.End();
    EXPECT_EQ(after, before);
    EXPECT_EQ(testing_support::DescribeShapes(renderer.Recorder().calls),
              (std::vector<std::string>{
                  "box -16,-16 32x32 top 255,255,255,255 bottom 64,64,64,255",
                  "box 16,-16 -32x32 top 192,192,192,255 bottom 0,0,0,255",
              }));
}

} // namespace
