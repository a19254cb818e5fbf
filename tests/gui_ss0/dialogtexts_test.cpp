// The settings dialogs and the about dialog in the shader factory's looks
// with the standard fonts as the kernel registers them (the ASCII subset in a
// texture 512 wide, from this system's faces): every text a widget of theirs
// shows is drawn whole, inside the widget (a title short of the title bar's
// buttons), and the widget inside the layouter that places it. Every item of
// each selector is looked at selected. The profiler dialog's two edit boxes
// share their left edge.
#include "gui_cs0/aboutdialog.h"
#include "gui_cs0/combobox.h"
#include "gui_cs0/comboboxitem.h"
#include "gui_cs0/editbox.h"
#include "gui_cs0/hidconfigdialog.h"
#include "gui_cs0/horztextseparator.h"
#include "gui_cs0/iconbutton.h"
#include "gui_cs0/label.h"
#include "gui_cs0/profilercontroldialog.h"
#include "gui_cs0/textbutton.h"
#include "gui_cs0/toplevelframe.h"
#include "gui_cs0/videoconfigdialog.h"
#include "qm_gui_ss0/shaderfactory.h"

#include "gui/fonttexture.h"
#include "gui/rowlayouter.h"
#include "gui/stdfonts.h"
#include "support/drawnshapes.h"
#include "support/guisettest.h"

#include "activevideo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace quillomard;
using namespace quillomard::gui_cs0;

namespace
{

// A text a widget shows: one line of a label or a text button, a selector's
// selected item, a separator's, an edit box's text, a frame's title.
struct ShownText
{
    const gui::Component* widget;
    std::string text;
};

class DialogTexts : public testing_support::GUISetTest
{
protected:
    // What the layout's sums of floats may miss an edge by.
    static constexpr float kRounding = 0.01f;

    DialogTexts()
    {
        for (const char* name :
             {gui::std_fonts::FontName_Default, gui::std_fonts::FontName_Console})
            manager.UnregisterFont(name);
        gui::std_fonts::RegisterFont_Default(log, true, 512, false,
                                             gui::std_fonts::FontName_Default);
        gui::std_fonts::RegisterFont_Console(log, true, 512, false,
                                             gui::std_fonts::FontName_Console);
        gui_ss0::ShaderFactory().CreateShaders();
        manager.OnWindowResize(1024, 768);
        kernel.Params().DeveloperMode = true;
        video.Activate(kernel);
    }
    // The dialogs before the kernel their observer bases leave.
    ~DialogTexts() override
    {
        manager.DeleteAllComponents();
        video.Deactivate(kernel);
    }

    // Shown at (10, 10), active and laid out.
    void Open(gui::Component& dialog)
    {
        dialog.SetPosition(10, 10);
        dialog.ShowTopLevel(true, true);
        dialog.ActivateTopLevel(true);
        Sync();
    }

    // The texts the visible widgets below the component show.
    static void CollectTexts(const gui::Component& component, std::vector<ShownText>& texts)
    {
        const auto add = [&](const std::string& text)
        {
            if (!text.empty())
                texts.push_back({&component, text});
        };
        if (const auto* label = dynamic_cast<const Label*>(&component))
            for (const std::string& line : label->GetTextLines())
                add(line);
        if (const auto* button = dynamic_cast<const TextButton*>(&component))
            for (const std::string& line : button->GetTextLines())
                add(line);
        if (const auto* box = dynamic_cast<const ComboBox*>(&component))
            add(box->GetSelectedItemText());
        if (const auto* separator = dynamic_cast<const HorzTextSeparator*>(&component))
            add(separator->GetText());
        if (const auto* edit = dynamic_cast<const EditBox*>(&component))
            add(edit->GetText());
        if (const auto* frame = dynamic_cast<const TopLevelFrame*>(&component))
            add(frame->GetTitleText());
        for (unsigned int i = 0; i < component.GetNumChildren(); ++i)
            if (component.GetChild(i).IsVisible())
                CollectTexts(component.GetChild(i), texts);
    }

    // How far right of its widget's left edge a text may reach: the widget's
    // width; a frame's title stops short of the frame's buttons in its title bar.
    static float Room(const gui::Component& widget)
    {
        float room = widget.GetSize().x;
        const auto* frame = dynamic_cast<const TopLevelFrame*>(&widget);
        if (frame == nullptr)
            return room;
        const vec2 at = frame->GetAbsolutePosition();
        const std::function<void(const gui::Component&)> find = [&](const gui::Component& part)
        {
            const vec2 place = part.GetAbsolutePosition() - at;
            if (dynamic_cast<const IconButton*>(&part) != nullptr && part.IsBranchVisible() &&
                place.y < frame->GetGeomParams().titleHeight)
                room = std::min(room, place.x);
            for (unsigned int i = 0; i < part.GetNumChildren(); ++i)
                find(part.GetChild(i));
        };
        find(*frame);
        return room;
    }

    // One line per fault of the widget's texts (of every widget's without
    // one): a text not drawn whole, or past its widget's right edge, or a
    // widget past the right edge of the layouter that places it.
    std::vector<std::string> Faults(const gui::Component& dialog,
                                    const gui::Component* only = nullptr)
    {
        Sync();
        std::vector<ShownText> texts;
        CollectTexts(dialog, texts);
        const std::vector<testing_support::RecordingGUIRenderer::Call> calls = Draw();
        std::vector<std::string> faults;
        for (const ShownText& shown : texts)
        {
            const gui::Component& widget = *shown.widget;
            if (only != nullptr && &widget != only)
                continue;
            const vec2 at = widget.GetAbsolutePosition();
            std::ostringstream fault;
            fault << '"' << shown.text << "\" in " << Room(widget) << " at " << at.x << ':';
            // The draw of the text at the widget's place, or of the part of it drawn.
            const testing_support::RecordingGUIRenderer::Call* drawn = nullptr;
            for (const auto& call : calls)
                if (call.name == "DrawText" &&
                    vec2(call.transform[3][0], call.transform[3][1]) == at &&
                    shown.text.starts_with(call.text) &&
                    (drawn == nullptr || call.text.size() > drawn->text.size()))
                    drawn = &call;
            if (drawn == nullptr)
            {
                faults.push_back(fault.str() + " not drawn");
                continue;
            }
            const auto& font = *static_cast<const gui::FontTexture*>(drawn->texture);
            const float right = drawn->textParams.position.x +
                                font.CalcTextWidth(drawn->textParams.metrics, shown.text);
            if (drawn->text != shown.text)
                fault << " drawn as \"" << drawn->text << '"';
            if (drawn->text != shown.text || right > Room(widget) + kRounding)
                faults.push_back(fault.str() + " ends at " + std::to_string(right));
            const auto* layouter =
                dynamic_cast<const gui::layouters::RowLayouter*>(widget.GetParent());
            if (layouter != nullptr &&
                widget.GetPosition().x + widget.GetSize().x > layouter->GetSize().x + kRounding)
                faults.push_back(fault.str() + " past its layouter's end, " +
                                 std::to_string(layouter->GetSize().x));
        }
        return faults;
    }

    // The faults with each item of each selector selected in turn.
    std::vector<std::string> FaultsWithEveryItem(gui::Component& dialog)
    {
        std::vector<std::string> faults = Faults(dialog);
        std::vector<ComboBox*> boxes;
        const std::function<void(gui::Component&)> find = [&](gui::Component& component)
        {
            if (auto* box = dynamic_cast<ComboBox*>(&component))
                boxes.push_back(box);
            for (unsigned int i = 0; i < component.GetNumChildren(); ++i)
                find(component.GetChild(i));
        };
        find(dialog);
        for (ComboBox* box : boxes)
        {
            const int selected = box->GetSelectedItemIndex();
            for (unsigned int item = 0; item < box->GetNumItems(); ++item)
            {
                if (static_cast<int>(item) == selected)
                    continue;
                box->SelectItem(item);
                for (const std::string& fault : Faults(dialog, box))
                    faults.push_back(fault);
            }
            if (selected >= 0)
                box->SelectItem(static_cast<unsigned int>(selected));
        }
        return faults;
    }

    std::ostringstream log;
    testing_support::TestKernel& kernel = input.kernel;
    testing_support::ActiveTestVideo video;
};

TEST_F(DialogTexts, EveryTextOfTheDialogsShowsWholeInsideItsWidget)
{
    struct Case
    {
        const char* dialog;
        std::function<gui::Component&()> make;
    };
    const Case cases[] = {
        {"video, developer rows",
         [this]() -> gui::Component&
         {
             return Make<VideoConfigDialog>();
         }},
        {"video, user rows",
         [this]() -> gui::Component&
         {
             auto& dialog = Make<VideoConfigDialog>();
             dialog.SetVideoConfigDialogSubcomponentLayout(false);
             return dialog;
         }},
        {"input devices",
         [this]() -> gui::Component&
         {
             return Make<HIDConfigDialog>();
         }},
        {"profiler",
         [this]() -> gui::Component&
         {
             return Make<ProfilerControlDialog>();
         }},
        {"about",
         [this]() -> gui::Component&
         {
             return Make<AboutDialog>();
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.dialog);
        gui::Component& dialog = c.make();
        Open(dialog);
        EXPECT_EQ(FaultsWithEveryItem(dialog), std::vector<std::string>());
        delete &dialog;
    }
}

TEST_F(DialogTexts, TheProfilerDialogsEditBoxesShareTheirLeftEdge)
{
    auto& dialog = Make<ProfilerControlDialog>();
    Open(dialog);
    // The work area's auto-reset and max-depth boxes.
    const gui::Component& autoReset = dialog.GetChild(2).GetChild(4);
    const gui::Component& maxDepth = dialog.GetChild(2).GetChild(5);
    ASSERT_NE(dynamic_cast<const EditBox*>(&autoReset), nullptr);
    ASSERT_NE(dynamic_cast<const EditBox*>(&maxDepth), nullptr);
    EXPECT_EQ(autoReset.GetAbsolutePosition().x, maxDepth.GetAbsolutePosition().x);
    EXPECT_EQ(autoReset.GetSize().x, maxDepth.GetSize().x);
}

} // namespace
