#include "subsystemfixture.h"

#include "platform/window/window.h"

#include <cstdlib>

namespace direct3d8_test
{
namespace
{

constexpr unsigned int kBlock = 8;

// Checks every pixel of a front-buffer capture of the client area whose
// top-left lies at origin on the screen: what lies on the desktop shows the
// painted block of its client position, the rest is grey.
void ExpectClientArea(const ImageBase& image, const POINT& origin, const RECT& desktop,
                      unsigned int width, unsigned int height, const std::string& what)
{
    ASSERT_EQ(image.GetSampleFormat(), e_sf_A8R8G8B8);
    ASSERT_EQ(image.GetNumRows(), height) << what;
    ASSERT_EQ(image.GetNumColumns(), width) << what;
    unsigned int wrong = 0;
    for (unsigned int y = 0; y < height; ++y)
        for (unsigned int x = 0; x < width; ++x)
        {
            const long screenX = origin.x + static_cast<long>(x);
            const long screenY = origin.y + static_cast<long>(y);
            const bool onDesktop = screenX >= desktop.left && screenX < desktop.right &&
                                   screenY >= desktop.top && screenY < desktop.bottom;
            const std::uint32_t expected = onDesktop ? BlockColour(x, y, kBlock) : kGrey;
            if (Pixel(image, y, x) != expected && wrong++ < 5)
                ADD_FAILURE() << what << ": pixel (" << x << ", " << y << ") is " << std::hex
                              << Pixel(image, y, x) << ", expected " << expected;
        }
    EXPECT_EQ(wrong, 0u) << what;
}

TEST_F(SubsystemTest, CaptureRefusesEverySelectorButColour)
{
    AutoPtr<ImageBase> image;
    EXPECT_FALSE(subsystem->CaptureFrameBuffer(image, 1, false)); // no device yet
    ASSERT_NE(subsystem->CreateVideoWindow(Windowed(64, 48), false), nullptr);
    for (const unsigned int selector : {0x0u, 0x2u, 0x4u, 0x3u, 0x102u, 0x104u, 0x10001u, 0x201u})
    {
        ASSERT_TRUE(subsystem->CaptureFrameBuffer(image, 1, false));
        EXPECT_FALSE(subsystem->CaptureFrameBuffer(image, selector, false)) << selector;
        EXPECT_EQ(image.Get(), nullptr) << selector; // the earlier image is gone
    }
}

TEST_F(SubsystemTest, CapturesTheBackBufferOfTheClientSize)
{
    ASSERT_NE(subsystem->CreateVideoWindow(Windowed(64, 48), false), nullptr);
    PaintBlocks(64, 48, kBlock);
    AutoPtr<ImageBase> image;
    ASSERT_TRUE(subsystem->CaptureFrameBuffer(image, VideoSubsystem::CaptureBuffer_Color, true));
    ASSERT_TRUE(image.Owns());
    // Everything is on the desktop when seen from the back buffer.
    ExpectClientArea(*image, POINT{0, 0}, RECT{0, 0, 64, 48}, 64, 48, "back buffer");
}

TEST_F(SubsystemTest, FrontBufferOfAFullscreenDeviceIsTheWholeScreen)
{
    ASSERT_NE(subsystem->CreateVideoWindow(Fullscreen(1024, 768), true), nullptr);
    PaintBlocks(1024, 768, kBlock);
    AutoPtr<ImageBase> image;
    ASSERT_TRUE(subsystem->CaptureFrameBuffer(image, 0x101, false));
    ExpectClientArea(*image, POINT{0, 0}, RECT{0, 0, 1024, 768}, 1024, 768, "fullscreen");
}

// Front-buffer captures of a 64 x 48 window placed partly or wholly off the
// desktop on each side, on a desktop at (0, 0) and on one whose origin lies
// elsewhere on the screen.
TEST_F(SubsystemTest, FrontBufferKeepsTheVisiblePartOfTheClientAreaInPlace)
{
    struct Desktop
    {
        const char* setting;
        RECT area;
    };
    struct Place
    {
        const char* what;
        int x, y; // client origin relative to the desktop's
    };
    const Desktop desktops[] = {{"640x480", {0, 0, 640, 480}},
                                {"640x480+100+50", {100, 50, 740, 530}},
                                {"640x480-200-100", {-200, -100, 440, 380}}};
    const Place places[] = {{"inside", 100, 100},
                            {"off the left", -20, 100},
                            {"off the right", 600, 100},
                            {"off the top", 100, -30},
                            {"off the bottom", 100, 450},
                            {"off the top left", -10, -7},
                            {"off the bottom right", 630, 470},
                            {"wholly off", 700, 100}};
    for (const Desktop& desktop : desktops)
    {
        setenv("QM_HEADLESS_DESKTOP", desktop.setting, 1);
        VideoSubsystemWindow* window = subsystem->CreateVideoWindow(Windowed(64, 48), true);
        ASSERT_NE(window, nullptr) << desktop.setting;
        for (const Place& place : places)
        {
            const std::string what = std::string(desktop.setting) + ", " + place.what;
            window->SetPosition(desktop.area.left + place.x, desktop.area.top + place.y);
            PaintBlocks(64, 48, kBlock);
            POINT origin{0, 0};
            ASSERT_TRUE(ClientToScreen(window->GetHWND(), origin));
            ASSERT_EQ(origin.x, desktop.area.left + place.x) << what;
            AutoPtr<ImageBase> image;
            ASSERT_TRUE(subsystem->CaptureFrameBuffer(image, 0x101, false)) << what;
            ExpectClientArea(*image, origin, desktop.area, 64, 48, what);
        }
        subsystem->DestroyVideoWindow();
    }
}

} // namespace
} // namespace direct3d8_test
