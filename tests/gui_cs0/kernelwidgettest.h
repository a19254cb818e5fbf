// The fixture of the widgets that act on the kernel and show what it holds
// (the video, input-device and profiler dialogs, the device state panes,
// the frame statistics pane): the containers' looks and those of the
// dialogs' controls, the GUI input's test kernel, and the widgets deleted
// while the kernel still exists (their observer bases leave it then). Text
// reads back from a draw as "text at x,y" lines of the widget's own
// coordinates.
#pragma once

#include "gui_cs0/checkbox.h"
#include "gui_cs0/combobox.h"
#include "gui_cs0/comboboxparts.h"
#include "gui_cs0/editbox.h"
#include "gui_cs0/horztextseparator.h"
#include "gui_cs0/label.h"

#include "containertest.h"
#include "support/drawnshapes.h"
#include "support/testkernel.h"
#include "testlooks.h"

#include <sstream>
#include <string>
#include <vector>

namespace quillomard::testing_support
{

// Draws nothing; the combo box's look draws the box and its pane through
// forms of their own.
class TestComboLook : public gui_cs0::ComboBox::Shader
{
public:
    explicit TestComboLook(const std::string& name) : Shader(name)
    {
        SetTextAttributes(gui::BaseShader::DefaultTextAttributes());
    }

    using gui_cs0::ComboBox::Shader::Shade;
    void Shade(const gui_cs0::ComboBoxPane&, gui::Renderer&) const override {}
    void Shade(const gui_cs0::ComboBox&, gui::Renderer&) const override {}
};

class KernelWidgetTest : public ContainerTest
{
protected:
    KernelWidgetTest()
    {
        Make<TestLook<gui_cs0::Label>>("cs0/Label.Active");
        Make<TestLook<gui_cs0::CheckBox>>("cs0/CheckBox");
        Make<TestLook<gui_cs0::HorzTextSeparator>>("cs0/HorzTextSeparator");
        Make<TestLook<gui_cs0::EditBox>>("cs0/EditBox");
        Make<TestComboLook>("cs0/ComboBox");
    }
    ~KernelWidgetTest() override { manager.DeleteAllComponents(); }

    // The texts one draw put at the component's place, each as
    // "<text> at <x>,<y>" in the component's own coordinates.
    std::vector<std::string> TextsOf(const gui::Component& component)
    {
        std::vector<std::string> texts;
        for (const DrawnShape& shape : ReadShapes(Draw()))
        {
            if (shape.kind != DrawnShape::e_text || shape.origin != component.GetAbsolutePosition())
                continue;
            std::ostringstream line;
            line << shape.text << " at " << shape.area.x << ',' << shape.area.y;
            texts.push_back(line.str());
        }
        return texts;
    }

    TestKernel& kernel = input.kernel;
};

} // namespace quillomard::testing_support
