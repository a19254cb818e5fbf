// The fixture of the look tests: a widget made afresh for each state, put
// into the state through the manager's dispatch (the pointer away, over the
// widget or pressing it) and by program (disabled; a button on or selected),
// and drawn once; what its look drew comes back as shape lines
// (drawnshapes.h), in the widget's own coordinates. For widgets drawn with
// others (a tab with its page, a box with its pane), ShapesOf keeps what one
// draw of everything drew at one component's place.
#pragma once

#include "gui/button.h"
#include "support/drawnshapes.h"
#include "support/guisettest.h"

#include <functional>
#include <string>
#include <vector>

namespace quillomard::testing_support
{

class LookTest : public GUISetTest
{
protected:
    enum class Pointer
    {
        away,
        over,
        pressing,
    };
    struct State
    {
        Pointer pointer = Pointer::away;
        bool enabled = true;
        // Toggled on, or selected.
        bool on = false;
    };
    struct Row
    {
        const char* state;
        State setup;
        std::vector<std::string> shapes;
    };

    // Where the widgets are placed; the shapes do not show it.
    static constexpr float kPlaceX = 100;
    static constexpr float kPlaceY = 50;

    // Draws a widget that make creates in every row's state.
    void ExpectShapes(const std::function<gui::Component&()>& make, const std::vector<Row>& rows)
    {
        for (const Row& row : rows)
        {
            SCOPED_TRACE(row.state);
            gui::Component& widget = make();
            widget.SetPosition(kPlaceX, kPlaceY);
            EXPECT_EQ(ShapesIn(widget, row.setup), row.shapes);
            delete &widget;
        }
    }

    // One draw of everything: the shapes drawn at the component's place, as
    // the manager moved the renderer there for it (after a sync).
    std::vector<std::string> ShapesOf(const gui::Component& component)
    {
        Sync();
        std::vector<std::string> shapes;
        for (const DrawnShape& shape : ReadShapes(Draw()))
            if (shape.origin == component.GetAbsolutePosition())
                shapes.push_back(Describe(shape));
        return shapes;
    }

    // On and selected apply to buttons only.
    std::vector<std::string> ShapesIn(gui::Component& widget, const State& state)
    {
        Sync();
        if (auto* button = dynamic_cast<gui::Button*>(&widget); button != nullptr && state.on)
        {
            button->SetOn(true, false);
            button->Select(false);
        }
        widget.SetEnabled(state.enabled);
        const vec2 centre = CentreOf(widget);
        if (state.pointer == Pointer::over)
            input.Move(centre);
        else if (state.pointer == Pointer::pressing)
            input.Press(kLeft, centre);
        const std::vector<std::string> shapes = DescribeShapes(Draw());
        // Released away from the widget: nothing is clicked.
        input.Release(kLeft, vec2(600, 400));
        return shapes;
    }
};

} // namespace quillomard::testing_support
