// The logo spinner: its tile resolved at the manager's sync (and the sync's
// failure without one), its faces and transform for given sizes, its
// orientation over the frames' time steps, and what its mouse buttons do
// through the manager's dispatch.
#include "gui_cs0/logospinner.h"

#include "framework/mouse.h"
#include "gui/messages.h"
#include "gui/stdtiletextures.h"
#include "gui/tiletexture.h"
#include "support/guisettest.h"
#include "testlooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quillomard;
using namespace quillomard::gui_cs0;
using testing_support::TestLook;

namespace
{

class LogoSpinnerTest : public testing_support::GUISetTest
{
protected:
    LogoSpinnerTest() { Make<TestLook<LogoSpinner>>("cs0/LogoSpinner"); }

    // A spinner showing the logo, at rest unless a test turns it.
    LogoSpinner& MakeSpinner()
    {
        LogoSpinner& spinner = Make<LogoSpinner>(nullptr, &target, 6);
        spinner.SetTileParams(gui::std_tile_textures::MakeTileParams(16));
        spinner.SetRotationSpeed(vec3::ZERO);
        spinner.SetPosition(100, 100);
        return spinner;
    }
    static vec3 Angles(const LogoSpinner& spinner) { return spinner.GetDrawTransform().rotation; }
    static std::vector<float> Area(const gui::Rectangle& r)
    {
        return {r.x, r.y, r.width, r.height};
    }
};

TEST_F(LogoSpinnerTest, WithoutARegisteredTileTheSyncFails)
{
    LogoSpinner& spinner = Make<LogoSpinner>();
    EXPECT_EQ(spinner.GetShaderName(), "cs0/LogoSpinner");
    EXPECT_EQ(spinner.GetTileParams().tileTextureName, "");
    EXPECT_TRUE(SyncError().starts_with("Missing tile-texture for: "));
    EXPECT_EQ(spinner.GetTileTexture(), nullptr);

    spinner.SetTileParams(gui::TileParams("no such texture"));
    EXPECT_TRUE(SyncError().starts_with("Missing tile-texture for: "));
    spinner.SetTileParams(gui::TileParams("std/set0", 1, 2, gui::RectangleCT::e_tt_rotate_half));
    EXPECT_EQ(SyncError(), "");
    EXPECT_EQ(spinner.GetTileTexture(), manager.GetTileTexture("std/set0"));
}

// Both faces show the tile's area with its transform; the back's corners
// run from its right edge leftwards, so the same area lies mirrored on it.
TEST_F(LogoSpinnerTest, BothFacesShowTheTileCentredOnTheOriginTheBackWoundTheOtherWay)
{
    LogoSpinner& spinner = MakeSpinner();
    spinner.SetTileParams(gui::TileParams("std/set0", 1, 2, gui::RectangleCT::e_tt_rotate_half));
    struct Case
    {
        vec2 size;
        std::vector<float> front;
        std::vector<float> back;
        vec3 translation;
    };
    const Case cases[] = {
        {vec2(48, 48), {-24, -24, 48, 48}, {24, -24, -48, 48}, vec3(24, 24, 0)},
        {vec2(64, 32), {-32, -16, 64, 32}, {32, -16, -64, 32}, vec3(32, 16, 0)},
        {vec2(5, 3), {-2.5f, -1.5f, 5, 3}, {2.5f, -1.5f, -5, 3}, vec3(2.5f, 1.5f, 0)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.size.x);
        spinner.SetGeomParams({c.size});
        Sync();
        EXPECT_EQ(spinner.GetSize(), c.size);
        EXPECT_EQ(Area(spinner.GetTileRectangleFront()), c.front);
        EXPECT_EQ(Area(spinner.GetTileRectangleBack()), c.back);
        EXPECT_EQ(spinner.GetDrawTransform().translation, c.translation);
        EXPECT_EQ(spinner.GetDrawTransform().scale, vec3(1, 1, 1));
    }
    for (const gui::RectangleCT* face :
         {&spinner.GetTileRectangleFront(), &spinner.GetTileRectangleBack()})
    {
        EXPECT_EQ((std::vector<float>{face->u0, face->u1, face->v0, face->v1}),
                  (std::vector<float>{0.5f, 0.75f, 0.25f, 0.5f}));
        EXPECT_EQ(face->texTransform, gui::RectangleCT::e_tt_rotate_half);
    }

    // A tile that does not resolve leaves the areas and takes the transform.
    spinner.SetTileParams(gui::TileParams("no such texture", 0, 0, gui::RectangleCT::e_tt_none));
    EXPECT_NE(SyncError(), "");
    EXPECT_EQ(spinner.GetTileRectangleBack().u0, 0.5f);
}

// Each row: a frame of that many seconds at the speed, and the angles
// after it, each brought into (-180, 180].
TEST_F(LogoSpinnerTest, TheAnglesTurnByTheSpeedOverEachTimeStep)
{
    struct Step
    {
        vec3 speed;
        double seconds;
        vec3 angles;
    };
    const vec3 standard(0, 90, 0);
    const Step steps[] = {
        {standard, 1, vec3(0, 90, 0)},
        {standard, 2, vec3(0, -90, 0)},
        {standard, 1, vec3(0, 0, 0)},
        // 900 degrees: whole turns go, 180 stays.
        {standard, 10, vec3(0, 180, 0)},
        {standard, 0.5, vec3(0, -135, 0)},
        // Landing on -180 from below the range's start gives 180.
        {vec3(0, -45, 0), 1, vec3(0, 180, 0)},
        {vec3(30, -45, 400), 1, vec3(30, 135, 40)},
        {vec3(-420, 0, 0), 0.5, vec3(180, 135, 40)},
    };
    LogoSpinner& spinner = MakeSpinner();
    Sync();
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.seconds);
        spinner.SetRotationSpeed(step.speed);
        input.Frame(step.seconds);
        EXPECT_EQ(Angles(spinner), step.angles);
    }
}

TEST_F(LogoSpinnerTest, TheReferenceOrientationShowsAtOnceAndTheSpinGoesOnFromIt)
{
    LogoSpinner& spinner = MakeSpinner();
    Sync();
    spinner.SetRotationRefPosition(vec3(0, 45, 0));
    EXPECT_EQ(spinner.GetRotationRefPosition(), vec3(0, 45, 0));
    EXPECT_EQ(Angles(spinner), vec3(0, 45, 0));
    spinner.SetRotationSpeed(vec3(0, 90, 0));
    EXPECT_EQ(Angles(spinner), vec3(0, 45, 0)) << "a new speed keeps the orientation";
    input.Frame(1);
    EXPECT_EQ(Angles(spinner), vec3(0, 135, 0));
}

// A left click sends the command; a double click's second press turns the
// card back to its reference orientation instead; a right click reverses
// the spin and keeps the orientation.
TEST_F(LogoSpinnerTest, ButtonsSendTheCommandTurnBackAndReverseTheSpin)
{
    LogoSpinner& spinner = MakeSpinner();
    spinner.SetRotationRefPosition(vec3(0, 30, 0));
    spinner.SetRotationSpeed(vec3(0, 100, 0));
    Sync();
    input.Frame(0.5);
    ASSERT_EQ(Angles(spinner), vec3(0, 80, 0));

    input.Press(kLeft, CentreOf(spinner));
    EXPECT_EQ(target.Take(), std::vector<unsigned int>{6});
    input.Release(kLeft, CentreOf(spinner));
    input.Press(kLeft, CentreOf(spinner));
    EXPECT_EQ(target.Take(), std::vector<unsigned int>{});
    EXPECT_EQ(Angles(spinner), vec3(0, 30, 0));
    input.Release(kLeft, CentreOf(spinner));

    input.Frame(0.5);
    const vec3 before = Angles(spinner);
    input.Press(MouseButton_Right, CentreOf(spinner));
    EXPECT_EQ(spinner.GetRotationSpeed(), vec3(0, -100, 0));
    // The click's own frames turned the card at the old speed.
    EXPECT_NEAR(Angles(spinner).y, before.y + 2.0f, 1e-3f);
    input.Release(MouseButton_Right, CentreOf(spinner));
    input.Press(MouseButton_Right, CentreOf(spinner));
    EXPECT_EQ(spinner.GetRotationSpeed(), vec3(0, 100, 0));
    EXPECT_EQ(target.Take(), std::vector<unsigned int>{});
}

// The spinner acts when a button goes down; it answers what it handled.
TEST_F(LogoSpinnerTest, OnlyTheFirstPressOfTheLeftAndRightButtonsIsHandled)
{
    struct Case
    {
        bool down;
        eMouseButton button;
        unsigned int repeatCount;
        bool handled;
    };
    const Case cases[] = {
        {true, kLeft, 0, true},
        {true, MouseButton_Right, 0, true},
        {false, kLeft, 0, false},
        {true, kLeft, 1, false},
        {true, MouseButton_Middle, 0, false},
        {true, MouseButton_Extra1, 0, false},
    };
    LogoSpinner& spinner = MakeSpinner();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.button);
        gui::Message_MouseButton message(c.button, c.down, false, c.repeatCount, vec2(1, 1));
        EXPECT_EQ(spinner.DispatchMessage(message), c.handled);
    }
    EXPECT_EQ(target.Take(), std::vector<unsigned int>{6});
}

} // namespace
