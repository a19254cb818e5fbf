// The fixture of the GUI-set tests (component set and shader set): the real
// GUI manager with its real input dispatch (GUIInput: a virtual mouse and
// keyboard and the test kernel), a signal-operations registry for texture
// uploads, ContractFont registered as both standard fonts, a 128 x 128 tile
// texture of 4 x 4 tiles under "std/set0", and a connected test video
// renderer whose GUI renderer records every call (and makes recording
// textures). Widgets and looks are made on the heap; the manager deletes
// those left over. Draw runs one draw of the manager and hands back what
// reached the renderer (drawnshapes.h reads it as shapes). Looks given
// UnspacedTextAttributes measure a text of n characters n times half its
// height in that font.
#pragma once

#include "basetools/exception.h"
#include "dataobjects/sampleformat.h"
#include "dataobjects/signaloperationsmanager.h"
#include "gui/component.h"
#include "gui/manager.h"
#include "gui/stdfonts.h"
#include "gui/stdtiletextures.h"
#include "gui/textmetrics.h"
#include "gui/tiletexture.h"
#include "support/commandcounter.h"
#include "support/contractfont.h"
#include "support/guiinput.h"
#include "support/guitestbed.h"
#include "support/recordingguirenderer.h"
#include "support/testvideorenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace quillomard::testing_support
{

// The standard font without spacing between the characters.
inline gui::TextAttributes UnspacedTextAttributes()
{
    return gui::TextAttributes(gui::std_fonts::FontName_Default,
                               gui::TextMetricsL(gui::TextMetrics(20.0f, false, false, 0.0f)));
}

class GUISetTest : public ::testing::Test
{
protected:
    static constexpr eMouseButton kLeft = eMouseButton(0);

    GUISetTest()
    {
        renderer.Recorder().createTextures = true;
        // The system's cursor shows: the manager draws none of its own.
        input.mouse.SetCanDisplaySystemCursor(true);
        manager.RegisterFont(gui::std_fonts::FontName_Default, new ContractFont);
        manager.RegisterFont(gui::std_fonts::FontName_Console, new ContractFont);
        manager.RegisterTileTexture(gui::std_tile_textures::TileTextureName_Set0,
                                    new gui::TileTexture(e_sf_A8R8G8B8, false, 128, 128, 4, 4));
        manager.ConnectVideoRenderer(renderer);
        manager.CreateVideoResources(false);
    }
    ~GUISetTest() override
    {
        manager.ReleaseVideoResources(false);
        manager.DisconnectVideoRenderer();
    }

    // A new widget or look on the heap.
    template <typename T, typename... Args>
    T& Make(Args&&... args)
    {
        return *new T(std::forward<Args>(args)...);
    }

    void Sync() { manager.SyncObjectStates(); }
    // The message of the GUIException the sync throws; empty when it succeeds.
    std::string SyncError()
    {
        try
        {
            Sync();
        }
        catch (const GUIException& e)
        {
            return e.GetMessage();
        }
        return std::string();
    }

    // One draw of the manager (after its sync): the calls that reached the renderer.
    std::vector<RecordingGUIRenderer::Call> Draw()
    {
        renderer.Recorder().calls.clear();
        manager.Draw();
        return std::exchange(renderer.Recorder().calls, {});
    }

    // The component's centre in window pixels, after a sync placed it.
    static vec2 CentreOf(const gui::Component& component)
    {
        return component.GetAbsolutePosition() + component.GetSize() * 0.5f;
    }
    // A left click at the centre of the component: a frame with the mouse
    // there, one pressing and one releasing the button.
    void Click(const gui::Component& component)
    {
        const vec2 at = CentreOf(component);
        input.Press(kLeft, at);
        input.Release(kLeft, at);
    }

    // Declared first: widgets send to it until the manager deletes them.
    CommandCounter target;
    SignalOperationsManager operations;
    // Outlives the manager, which is connected to it.
    TestVideoRenderer renderer;
    GUITestBed gui;
    gui::Manager& manager = gui.manager;
    GUIInput input{manager};
};

} // namespace quillomard::testing_support
