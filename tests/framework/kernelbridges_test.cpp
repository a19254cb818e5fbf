// The kernel's GUI-manager bridges reach the GUI manager's instance with
// their arguments unchanged: each bridge's effect shows on the manager.
#include "dataobjects/sampleformat.h"
#include "framework/application.h"
#include "gui/manager.h"
#include "gui/tiletexture.h"

#include "support/guiinputdevices.h"
#include "support/guitestbed.h"
#include "support/testkernel.h"
#include "support/testvideorenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillomard
{
namespace
{

using testing_support::BareKeyboard;
using testing_support::BareMouse;
using testing_support::GUITestBed;
using testing_support::TestKernel;
using testing_support::TestVideoRenderer;

// Records each activation passed on by the GUI manager, so a test can tell how many arrived and
// with what value.
class ActivationApplication : public Application
{
public:
    std::vector<bool> activations;

protected:
    bool GUIOnActivate(bool activate, bool) override
    {
        activations.push_back(activate);
        return false;
    }
};

TEST(KernelBridges, GUIManagerBridgesForwardTheirArgumentsUnchanged)
{
    TestKernel kernel;
    ActivationApplication application;
    kernel.SetApplication(&application);
    GUITestBed gui;
    gui::Manager& manager = gui.manager;

    // The same manager call is made once connected and once disconnected. A single recorded true
    // shows that the first came through and the second did not.
    TestKernel::GUIManager_ConnectApplication(true);
    manager.ActivateApplication();
    TestKernel::GUIManager_ConnectApplication(false);
    manager.ActivateApplication();
    EXPECT_EQ(application.activations, std::vector<bool>{true});

    BareKeyboard keyboard;
    BareMouse mouse;
    TestKernel::GUIManager_BeginConnectHumanInterfaceDevices();
    TestKernel::GUIManager_ConnectHumanInterfaceDevice(keyboard);
    TestKernel::GUIManager_ConnectHumanInterfaceDevice(mouse);
    TestKernel::GUIManager_EndConnectHumanInterfaceDevices();
    EXPECT_EQ(manager.GetKeyboard(), &keyboard);
    EXPECT_EQ(manager.GetMouse(), &mouse);
    TestKernel::GUIManager_DisconnectHumanInterfaceDevices();
    EXPECT_EQ(manager.GetKeyboard(), nullptr);
    // With the devices gone, ending the connection is an error. The same call passes a few lines
    // later, once a missing device is tolerated, which shows that the flag made the difference.
    EXPECT_THROW(TestKernel::GUIManager_EndConnectHumanInterfaceDevices(), GUIException);
    TestKernel::GUIManager_SetTolerateMissingInputDevice(true);
    EXPECT_TRUE(manager.GetTolerateMissingInputDevice());
    // Must not throw now.
    TestKernel::GUIManager_EndConnectHumanInterfaceDevices();

    // Window activation and creation arm the click swallowing of the mouse
    // dispatch; the bridges must reach them without effects elsewhere.
    TestKernel::GUIManager_NotifyApplicationWindowActive(true);
    TestKernel::GUIManager_NotifyApplicationWindowCreated();

    TestVideoRenderer renderer;
    // Lets the test renderer hand out textures; the check for a resource that is not null further
    // down depends on it.
    renderer.Recorder().createTextures = true;
    TestKernel::GUIManager_ConnectVideoRenderer(renderer);
    EXPECT_EQ(manager.GetVideoRenderer(), &renderer);
    auto* const tiles = new gui::TileTexture(e_sf_A8R8G8B8, false, 16, 16, 1, 1);
    manager.RegisterTileTexture("tiles", tiles);
    // After a reset the renderer's managed resources survive: nothing is made.
    TestKernel::GUIManager_CreateVideoResources(true);
    // The texture is registered after the renderer was connected and has no resource until
    // CreateVideoResources(false) makes one. Passing true first shows that the flag arrives
    // unchanged, since an inverted flag would create the resource here.
    EXPECT_EQ(tiles->GetVideoRendererResource(), nullptr);
    TestKernel::GUIManager_CreateVideoResources(false);
    EXPECT_NE(tiles->GetVideoRendererResource(), nullptr);
    // The mirror image: true keeps the managed resource and only false drops it.
    TestKernel::GUIManager_ReleaseVideoResources(true);
    EXPECT_NE(tiles->GetVideoRendererResource(), nullptr);
    TestKernel::GUIManager_ReleaseVideoResources(false);
    EXPECT_EQ(tiles->GetVideoRendererResource(), nullptr);
    TestKernel::GUIManager_DisconnectVideoRenderer();
    EXPECT_EQ(manager.GetVideoRenderer(), nullptr);

    // Width and height differ, so exchanged arguments would show.
    TestKernel::GUIManager_OnWindowResize(640, 480);
    EXPECT_EQ(manager.GetWindowWidth(), 640u);
    EXPECT_EQ(manager.GetWindowHeight(), 480u);
}

} // namespace
} // namespace quillomard
