// Scenes of the component set's widgets in the shader set's looks, with the
// standard tile texture and fonts, each drawn by the OpenGL GUI renderer on
// Mesa and by the Direct3D 8 GUI renderer on the software device. Each
// picture is saved in the build tree (gui_ss0_<scene>_opengl.png,
// gui_ss0_<scene>_direct3d8.png) for a person to look at, and the two match
// as the two video pairs' pictures do (picturepair.h). Every widget and look
// the sets gain joins a scene: "scene" (BuildScene) holds the controls,
// "menus" (BuildMenuScene) an open menu, a property sheet and combo boxes.
#include "gui_cs0/checkbox.h"
#include "gui_cs0/clock.h"
#include "gui_cs0/combobox.h"
#include "gui_cs0/comboboxparts.h"
#include "gui_cs0/controlgroupframe.h"
#include "gui_cs0/editbox.h"
#include "gui_cs0/horzseparator.h"
#include "gui_cs0/horztextseparator.h"
#include "gui_cs0/iconbutton.h"
#include "gui_cs0/label.h"
#include "gui_cs0/logospinner.h"
#include "gui_cs0/menubar.h"
#include "gui_cs0/menuitem.h"
#include "gui_cs0/menupane.h"
#include "gui_cs0/menuseparator.h"
#include "gui_cs0/menutitle.h"
#include "gui_cs0/propertyframe.h"
#include "gui_cs0/propertypage.h"
#include "gui_cs0/propertytab.h"
#include "gui_cs0/radiobutton.h"
#include "gui_cs0/rubberband.h"
#include "gui_cs0/scrollbar.h"
#include "gui_cs0/textbutton.h"
#include "qm_gui_ss0/checkboxshaders.h"
#include "qm_gui_ss0/comboboxshader.h"
#include "qm_gui_ss0/editboxshader.h"
#include "qm_gui_ss0/iconbuttonshaders.h"
#include "qm_gui_ss0/labelshaders.h"
#include "qm_gui_ss0/logospinnershader.h"
#include "qm_gui_ss0/menushaders.h"
#include "qm_gui_ss0/propertysheetshaders.h"
#include "qm_gui_ss0/radiobuttonshader.h"
#include "qm_gui_ss0/rubberbandshader.h"
#include "qm_gui_ss0/scrollbarshader.h"
#include "qm_gui_ss0/separatorshaders.h"
#include "qm_gui_ss0/textbuttonshaders.h"

#include "dataobjects/datacodecmanager.h"
#include "dataobjects/signaloperationsmanager.h"
#include "gui/messages.h"
#include "gui/stdtiletextures.h"
#include "support/d3d8guibed.h"
#include "support/guitestbed.h"
#include "support/osmesaguibed.h"
#include "support/picturepair.h"
#include "support/testkernel.h"

#include "scenepicture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace quillomard;
using namespace quillomard::gui_cs0;
using namespace quillomard::gui_ss0;
using testing_support::D3D8GUIBed;
using testing_support::OSMesaGUIBed;

namespace
{

constexpr int kWidth = 320;
constexpr int kHeight = 320;
using testing_support::kDirect3D8AsOpenGL;
using testing_support::Picture;

class PictureScene : public ::testing::Test
{
protected:
    PictureScene()
    {
        testing_support::RegisterSceneResources(codecs, log);
        manager.OnWindowResize(kWidth, kHeight);
    }

    // The looks of the scene under their standard names, and its widgets.
    void BuildScene()
    {
        new CS0_TextButtonShader_PushOpaque("cs0/TextButton.Push");
        new CS0_TextButtonShader_ToggleOpaque("cs0/TextButton.Toggle");
        new CS0_TextButtonShader_PushTranslucent("cs0/Overlay/TextButton.Push");
        new CS0_TextButtonShader_ToggleTranslucent("cs0/Overlay/TextButton.Toggle");
        new CS0_IconButtonShader_PushOpaque("cs0/IconButton.Push");
        new CS0_IconButtonShader_ToggleOpaque("cs0/IconButton.Toggle");
        new CS0_IconButtonShader_PushTranslucent("cs0/Overlay/IconButton.Push");
        new CS0_IconButtonShader_ToggleTranslucent("cs0/Overlay/IconButton.Toggle");
        new CS0_CheckBoxShader_Opaque("cs0/CheckBox");
        new CS0_CheckBoxShader_Translucent("cs0/Overlay/CheckBox");
        new CS0_RadioButtonShader("cs0/RadioButton");
        new CS0_RubberbandShader("cs0/RubberBand");
        new CS0_EditBoxShader("cs0/EditBox");
        new CS0_ScrollBarShader("cs0/ScrollBar");

        const auto place = [](gui::Component& widget, float x, float y) -> gui::Component&
        {
            widget.SetPosition(x, y);
            return widget;
        };
        using gui::Button;
        place(*new TextButton(nullptr, nullptr, 0, Button::e_s_command_at_release, 0, "Push"), 10,
              10);
        auto& toggle = *new TextButton(nullptr, nullptr, 0, Button::e_s_toggle, 0, "Toggle");
        toggle.SetOn(true, false);
        place(toggle, 90, 10);
        auto& disabled =
            *new TextButton(nullptr, nullptr, 0, Button::e_s_command_at_release, 0, "Two\nlines");
        disabled.SetEnabled(false);
        place(disabled, 180, 10);
        place(*new TextButton(nullptr, nullptr, 0, Button::e_s_command_at_release, 0, "Overlay"),
              10, 70)
            .SetShaderName("cs0/Overlay/TextButton.Push");
        auto& lit = *new TextButton(nullptr, nullptr, 0, Button::e_s_toggle, 0, "Lit");
        lit.SetOn(true, false);
        place(lit, 110, 70).SetShaderName("cs0/Overlay/TextButton.Toggle");

        const auto icon = [&](Button::eStyle style, unsigned int tile, float x,
                              const char* look) -> IconButton&
        {
            auto& button = *new IconButton(nullptr, nullptr, 0, style, 0,
                                           gui::std_tile_textures::MakeTileParams(tile));
            place(button, x, 110);
            if (look != nullptr)
                button.SetShaderName(look);
            return button;
        };
        icon(Button::e_s_command_at_release, 0, 10, nullptr);
        icon(Button::e_s_toggle, 14, 50, nullptr).SetOn(true, false);
        icon(Button::e_s_command_at_release, 4, 90, "cs0/Overlay/IconButton.Push");
        icon(Button::e_s_toggle, 15, 130, "cs0/Overlay/IconButton.Toggle").SetOn(true, false);

        place(*new CheckBox, 10, 160);
        auto& on = *new CheckBox;
        on.SetOn(true, false);
        place(on, 40, 160);
        auto& overlay = *new CheckBox;
        overlay.SetOn(true, false);
        place(overlay, 70, 160).SetShaderName("cs0/Overlay/CheckBox");
        auto& group = *new testing_support::SizedComponent(nullptr, 90, 20);
        place(group, 110, 160);
        for (unsigned int i = 0; i < 3; ++i)
            place(*new RadioButton(&group, nullptr, 0, 1), 30.0f * i, 0);
        static_cast<RadioButton&>(group.GetChild(1)).Select(false);
        group.GetChild(2).SetEnabled(false);

        // An edit box with the focus, its caret behind the text, and a small
        // scroll bar of each orientation, scrolled part of the way.
        auto& edit = *new EditBox;
        edit.SetText("Edit me");
        place(edit, 160, 75);
        edit.RequestKeyboardFocus();
        const auto bar = [&](bool vertical, const vec2& size, float x, float y)
        {
            auto& scrollBar = *new ScrollBar(nullptr, nullptr, 0, vertical);
            ScrollBar::GeomParams geometry(vertical);
            geometry.size = size;
            geometry.buttonLength = vertical ? size.x : size.y;
            scrollBar.SetGeomParams(geometry);
            scrollBar.EnableMaxPixelsPerStep(false);
            scrollBar.SetScrollPosition(20);
            place(scrollBar, x, y);
        };
        bar(true, vec2(20, 100), 294, 4);
        bar(false, vec2(110, 14), 205, 184);

        // A drag from (210, 110) to (300, 180), as the manager reports the move.
        auto& band = *new Rubberband;
        band.Begin(vec2(210, 110));
        gui::Message_MouseMove move(false, 0.0, vec2(300, 180));
        band.DispatchMessage(move);

        BuildLabelsSeparatorsAndSpinners();
    }

    // Below the buttons: labels and a clock, the separators, a group frame
    // around a check box, and the logo on spinners turned to show the front,
    // the back (half a turn less 30 degrees) and the front at a slant.
    void BuildLabelsSeparatorsAndSpinners()
    {
        new CS0_LabelShader_Static("cs0/Label.Static");
        new CS0_LabelShader_Active("cs0/Label.Active");
        new CS0_LabelShader_Link("cs0/Label.Link");
        CS0_LabelShader_Static::ShaderParams overlay;
        overlay.textColor = overlay.textColorHot = color4b::WHITE;
        new CS0_LabelShader_Static("cs0/Overlay/Label.Static", overlay);
        new CS0_HorzSeparatorShader("cs0/HorzSeparator");
        new CS0_HorzTextSeparatorShader("cs0/HorzTextSeparator");
        new CS0_ControlGroupFrameShader("cs0/ControlGroupFrame");
        new CS0_LogoSpinnerShader("cs0/LogoSpinner");

        (new Label(nullptr, nullptr, 0, "Static\nlabel"))->SetPosition(10, 200);
        auto& dimmed = *new Label(nullptr, nullptr, 0, "Dimmed");
        dimmed.SetEnabled(false);
        dimmed.SetPosition(80, 200);
        auto& link = *new Label(nullptr, nullptr, 0, "Link");
        link.SetShaderName("cs0/Label.Link");
        link.SetPosition(150, 200);
        auto& clock = *new Clock;
        clock.SetLocalTimeReader([] { return platform::LocalTime{2002, 9, 27, 5, 14, 5, 9, 0}; });
        clock.UpdateTextFromSystemClock();
        clock.SetPosition(200, 200);

        // Both separators are inset by their margins from a width of 320.
        auto& separator = *new HorzSeparator;
        separator.SetGeomParams({vec2(320, 8), 10});
        separator.SetHorzSeparatorPosition(236);
        auto& captioned = *new HorzTextSeparator(nullptr, "Caption");
        HorzTextSeparator::GeomParams captionGeometry;
        captionGeometry.size = vec2(190, 24);
        captionGeometry.marginX = 10;
        captioned.SetGeomParams(captionGeometry);
        captioned.SetHorzTextSeparatorPosition(244);

        // A title row, then a check box captioned by a label.
        auto& frame = *new ControlGroupFrame(nullptr, "Group");
        gui::layouters::RowLayouter::GeomParams frameGeometry;
        frameGeometry.size = vec2(170, 48);
        frame.RowLayouter::SetGeomParams(frameGeometry);
        frame.SetPosition(10, 270);
        frame.FixedHeightRow(18);
        auto& option = *new CheckBox(&frame);
        using namespace gui::layouters;
        frame.FixedHeightRow(26)
            .Spacer(10, e_size_fixed)
            .Target(&option, e_size_target, 1, e_align_start, nullptr, e_align_center, nullptr)
            .Spacer(6, e_size_fixed)
            .Target(new Label(&frame, nullptr, 0, "Option", &option), e_size_target, 1,
                    e_align_start, nullptr, e_align_center, nullptr);

        // The logo and the arrow, whose back shows it pointing the same way
        // as its front.
        const std::pair<unsigned int, float> spinners[] = {{16, 0}, {16, 150}, {4, 30}, {4, 150}};
        for (unsigned int i = 0; i < std::size(spinners); ++i)
        {
            auto& spinner = *new LogoSpinner;
            spinner.SetGeomParams({vec2(32, 32)});
            spinner.SetTileParams(gui::std_tile_textures::MakeTileParams(spinners[i].first));
            spinner.SetRotationRefPosition(vec3(0, spinners[i].second, 0));
            spinner.SetPosition(190 + 32.0f * i, 278);
        }
    }

    // An open menu with a submenu shown and an item under the mouse, a
    // property sheet with its middle tab selected, a combo box whose text
    // pops up whole, and an open combo box with a hot item. The menu bar is
    // made last, so that it and its panes lie in front.
    void BuildMenuScene()
    {
        new CS0_MenuBarShader("cs0/MenuBar");
        new CS0_IconButtonShader_PushOpaque("cs0/MenuBar/IconButton.BarControl");
        new CS0_MenuTitleShader("cs0/MenuTitle");
        new CS0_MenuPaneShader("cs0/MenuPane");
        new CS0_MenuSeparatorShader("cs0/MenuSeparator");
        new CS0_MenuItemShader("cs0/MenuItem");
        new CS0_PropertyTabShader("cs0/PropertyTab");
        new CS0_PropertyPageShader("cs0/PropertyPage");
        new CS0_ComboBoxShader("cs0/ComboBox");
        new CS0_LabelShader_Static("cs0/Label.Static");

        auto& sheet = *new PropertyFrame;
        PropertyFrame::GeomParams sheetGeometry;
        sheetGeometry.textHeight = 16;
        sheet.SetGeomParams(sheetGeometry);
        sheet.SetPosition(8, 178);
        sheet.SetSize(190, 134);
        for (const char* caption : {"Main", "Video", "Sound"})
        {
            auto& page = *new PropertyPage(new PropertyTab(&sheet, nullptr, 0, caption));
            (new Label(&page, nullptr, 0, std::string(caption) + " page"))->SetPosition(12, 12);
        }
        auto& video = static_cast<PropertyTab&>(sheet.GetChild(1));
        video.Select();
        selectedTab = &video;

        // Rested on long enough for its cut text to show whole.
        auto& cut = *new ComboBox;
        cut.AddItem(new ComboBoxItem("Long choice"));
        cut.SetPosition(200, 60);
        gui::Message_MouseMove rest(true, 1.0, vec2(20, 12));
        cut.DispatchMessage(rest);

        // Open on the sixth of seven items, the mouse over the second row shown.
        auto& open = *new ComboBox;
        for (const char* item : {"Red", "Orange", "Yellow", "Green", "Blue", "Indigo", "Violet"})
            open.AddItem(new ComboBoxItem(item));
        ComboBox::GeomParams comboGeometry;
        comboGeometry.paneItemHeight = 20;
        comboGeometry.maxVisibleItems = 4;
        open.SetGeomParams(comboGeometry);
        open.SelectItem(5u);
        open.SetPosition(212, 190);
        openComboBox = &open;
        open.OpenPane(true);
        manager.SyncObjectStates();
        gui::Message_MouseMove overRow(false, 0.0, vec2(50, 12 + 20 + 10));
        // The scene plays the mouse's message to the pane, which only the box hands out.
        const_cast<ComboBoxPane*>(open.GetPane())->DispatchMessage(overRow);

        auto& bar = *new MenuBar;
        bar.SetMenuBarSubcomponentLayout(true);
        for (const char* title : {"File", "Edit", "View"})
            new MenuPane(*new MenuTitle(&bar, title));
        auto& edit = static_cast<MenuTitle&>(bar.GetChild(2));
        auto& pane = static_cast<MenuPane&>(edit.GetChild(0));
        auto& undo = *new MenuItem(&pane, nullptr, 0, "Undo");
        auto& wrap = *new MenuItem(&pane, nullptr, 0, "Wrap", MenuItem::e_s_check);
        wrap.SetOn(true);
        new MenuSeparator(&pane);
        (new MenuItem(&pane, nullptr, 0, "Left", MenuItem::e_s_radio, 1))->Select();
        new MenuItem(&pane, nullptr, 0, "Right", MenuItem::e_s_radio, 1);
        auto& insert = *new MenuItem(&pane, nullptr, 0, "Insert");
        auto& submenu = *new MenuPane(insert);
        shownSubmenu = &submenu;
        new MenuItem(&submenu, nullptr, 0, "Date");
        (new MenuItem(&submenu, nullptr, 0, "Time"))->SetEnabled(false);
        // Opened on Edit as a click does, the submenu shown as hovering does.
        for (unsigned int i = 1; i < bar.GetNumChildren(); ++i)
            static_cast<MenuTitle&>(bar.GetChild(i)).SetTitleOpened(true);
        edit.SetTitleActive(true);
        gui::Message_ShowChildren hover(true);
        insert.DispatchMessage(hover);
        undo.SetMouseOver(true, true);
    }

    // Draws the scene through the renderer's GUI renderer into the bed.
    template <typename Bed>
    Picture Draw(Bed& bed, const std::string& name)
    {
        return testing_support::DrawScene(manager, bed, kWidth, kHeight, "gui_ss0_" + name);
    }

    // The scene built by the test, with both renderers: both pictures saved
    // under the scene's name, and matching.
    void DrawAndCompare(const std::string& scene, Picture& openGL, Picture& direct3D8)
    {
        {
            OSMesaGUIBed bed(kWidth, kHeight);
            openGL = Draw(bed, scene + "_opengl");
        }
        {
            D3D8GUIBed bed(kWidth, kHeight);
            bed.Connect();
            bed.GUI().SetPixelParams(kDirect3D8AsOpenGL);
            direct3D8 = Draw(bed, scene + "_direct3d8");
        }
        ASSERT_EQ(openGL.size(), direct3D8.size());
        const auto pixel = [](const Picture& picture)
        {
            return [&picture](unsigned int x, unsigned int y)
            {
                return picture[y * kWidth + x];
            };
        };
        const unsigned int differing =
            testing_support::CountDifferingPixels(kWidth, kHeight, pixel(openGL), pixel(direct3D8));
        EXPECT_TRUE(testing_support::IsMatchingPair(differing, kWidth, kHeight)) << differing;
        ::testing::Test::RecordProperty("DifferingPixels", static_cast<int>(differing));
    }

    // What the menu scene's checks look at.
    const PropertyTab* selectedTab = nullptr;
    const MenuPane* shownSubmenu = nullptr;
    const ComboBox* openComboBox = nullptr;

    SignalOperationsManager operations;
    DataCodecManager codecs;
    testing_support::TestKernel kernel;
    testing_support::GUITestBed gui;
    gui::Manager& manager = gui.manager;
    std::ostringstream log;
};

TEST_F(PictureScene, BothGUIRenderersDrawTheSamePicture)
{
    BuildScene();
    Picture openGL;
    Picture direct3D8;
    DrawAndCompare("scene", openGL, direct3D8);

    // The scene is there: the push button's box at its bottom, the rubber
    // band's fill, and much beside the background.
    for (const Picture* picture : {&openGL, &direct3D8})
    {
        const auto at = [picture](int x, int y)
        {
            return (*picture)[y * kWidth + x];
        };
        EXPECT_TRUE(testing_support::NearPixels(at(14, 31), 0xFFBDBDBDu, 24))
            << std::hex << at(14, 31);
        unsigned int drawn = 0;
        for (std::uint32_t pixel : *picture)
            drawn += testing_support::NearPixels(pixel, 0xFF203040u, 0) ? 0 : 1;
        EXPECT_GT(drawn, kWidth * kHeight / 5u);

        // Each renderer culls the face turned away: the logo half a turn
        // less 30 degrees round shows the back's darker tint, and the arrow
        // points right on the front at 30 degrees and on the back at 150
        // (its drawn columns shorten from left to right), where a back drawn
        // mirrored, or a front not culled behind it, would show otherwise.
        EXPECT_GT(int(at(206, 282) >> 16 & 0xFF), int(at(238, 282) >> 16 & 0xFF) + 40);
        for (int left : {254, 286})
        {
            std::vector<int> columns;
            for (int x = left; x < left + 32; ++x)
            {
                int count = 0;
                for (int y = 278; y < 310; ++y)
                    count += testing_support::NearPixels(at(x, y), 0xFF203040u, 8) ? 0 : 1;
                if (count != 0)
                    columns.push_back(count);
            }
            ASSERT_FALSE(columns.empty()) << left;
            EXPECT_GT(columns.front(), 3 * columns.back()) << left;
        }
    }
}

TEST_F(PictureScene, MenusSheetsAndComboBoxesDrawTheSameOnBoth)
{
    BuildMenuScene();
    Picture openGL;
    Picture direct3D8;
    DrawAndCompare("menus", openGL, direct3D8);

    const auto pixelAt = [](const Picture& picture, const vec2& at)
    {
        const std::uint32_t pixel =
            picture[static_cast<int>(at.y) * kWidth + static_cast<int>(at.x)];
        return std::vector<int>{int(pixel >> 16 & 0xFF), int(pixel >> 8 & 0xFF), int(pixel & 0xFF)};
    };
    const vec2 tab = selectedTab->GetAbsolutePosition();
    const vec2 pageTop(tab.x, tab.y + selectedTab->GetSize().y);
    const vec2 submenu = shownSubmenu->GetAbsolutePosition() +
                         vec2(shownSubmenu->GetSize().x - 4, shownSubmenu->GetSize().y * 0.5f);
    const vec2 pane = openComboBox->GetPane()->GetAbsolutePosition() +
                      vec2(openComboBox->GetPane()->GetSize().x - 6, 12 + 10);
    for (const Picture* picture : {&openGL, &direct3D8})
    {
        // The selected tab opens into its page: no border below its middle,
        // the black border below the first tab.
        for (int channel : pixelAt(*picture, pageTop + vec2(selectedTab->GetSize().x * 0.5f, 0)))
            EXPECT_GT(channel, 200);
        for (int channel : pixelAt(*picture, vec2(pageTop.x - 20, pageTop.y)))
            EXPECT_LT(channel, 40);
        // The submenu lies in front, in its pane's gradient towards dark blue.
        const std::vector<int> inSubmenu = pixelAt(*picture, submenu);
        EXPECT_LT(inSubmenu[0], 60);
        EXPECT_GT(inSubmenu[2], 200);
        // The hot row of the open combo box is darker than the row above it.
        EXPECT_LT(pixelAt(*picture, pane + vec2(0, 20))[0] + 50, pixelAt(*picture, pane)[0]);
    }
}

} // namespace
