// The animated widgets (clock and logo spinner) take the manager's time
// steps exactly while they and all their ancestors are visible: built
// visible or under a hidden parent, shown and hidden themselves or through
// their top-level ancestor or a parent within the tree, moved between
// visible and hidden parents, and destroyed while they take steps.
#include "gui_cs0/clock.h"
#include "gui_cs0/logospinner.h"

#include "gui/stdtiletextures.h"
#include "support/guisettest.h"
#include "testlooks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace quillomard;
using namespace quillomard::gui_cs0;
using testing_support::SizedComponent;
using testing_support::TestLook;

namespace
{

// How each kind shows that a step reached it: a clock's text (its reading
// moves on a second at each read), a spinner's angle.
template <class Widget>
struct Animated;
template <>
struct Animated<Clock>
{
    static void Prepare(Clock& clock)
    {
        clock.SetLocalTimeReader(
            [second = 0u]() mutable
            {
                platform::LocalTime reading;
                reading.second = ++second % 60;
                return reading;
            });
    }
    static std::string Progress(const Clock& clock) { return clock.GetText(); }
};
template <>
struct Animated<LogoSpinner>
{
    static void Prepare(LogoSpinner& spinner)
    {
        spinner.SetTileParams(gui::std_tile_textures::MakeTileParams(16));
        spinner.SetRotationSpeed(vec3(0, 10, 0));
    }
    static std::string Progress(const LogoSpinner& spinner)
    {
        return std::to_string(spinner.GetDrawTransform().rotation.y);
    }
};

template <class Widget>
class AnimatedWidgets : public testing_support::GUISetTest
{
protected:
    AnimatedWidgets()
    {
        Make<TestLook<Label>>("cs0/Overlay/Label.Static");
        Make<TestLook<LogoSpinner>>("cs0/LogoSpinner");
    }

    Widget& MakeWidget(gui::Component* parent)
    {
        Widget& widget = Make<Widget>(parent);
        Animated<Widget>::Prepare(widget);
        return widget;
    }
    // Whether a frame of a whole second moved the widget on.
    bool Steps(const Widget& widget)
    {
        const std::string before = Animated<Widget>::Progress(widget);
        input.Frame(1.0);
        return Animated<Widget>::Progress(widget) != before;
    }
};

using AnimatedKinds = ::testing::Types<Clock, LogoSpinner>;
TYPED_TEST_SUITE(AnimatedWidgets, AnimatedKinds);

TYPED_TEST(AnimatedWidgets, TakeTimeStepsExactlyWhileTheirBranchIsVisible)
{
    auto& top = this->template Make<SizedComponent>(nullptr, 400, 300);
    auto& pane = this->template Make<SizedComponent>(&top, 300, 200);
    auto& hidden = this->template Make<SizedComponent>(nullptr, 100, 100);
    hidden.SetVisible(false);
    TypeParam& widget = this->MakeWidget(&pane);
    // Made under a hidden parent: no steps, until the parent shows.
    TypeParam& late = this->MakeWidget(&hidden);

    struct Step
    {
        const char* what;
        std::function<void()> act;
        bool widgetSteps;
        bool lateSteps;
    };
    const Step steps[] = {
        {"as made", [] {}, true, false},
        {"hidden itself", [&] { widget.SetVisible(false); }, false, false},
        {"shown itself", [&] { widget.SetVisible(true); }, true, false},
        {"top-level hidden", [&] { top.SetVisible(false); }, false, false},
        {"top-level shown", [&] { top.SetVisible(true); }, true, false},
        {"parent within the tree hidden", [&] { pane.SetVisible(false); }, false, false},
        {"parent within the tree shown", [&] { pane.SetVisible(true); }, true, false},
        {"moved under the hidden parent", [&] { widget.AttachTo(hidden); }, false, false},
        {"hidden parent shown", [&] { hidden.SetVisible(true); }, true, true},
        {"moved under the pane, hidden while moved",
         [&]
         {
             widget.SetVisible(false);
             widget.AttachTo(pane);
         },
         false, true},
        {"shown under the pane", [&] { widget.SetVisible(true); }, true, true},
        {"the pane moved under a hidden top level",
         [&]
         {
             hidden.SetVisible(false);
             pane.AttachTo(hidden);
         },
         false, false},
        {"made top level", [&] { widget.DetachFromParent(); }, true, false},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(this->Steps(widget), step.widgetSteps);
        EXPECT_EQ(this->Steps(late), step.lateSteps);
    }

    // The manager forgets a widget destroyed while it takes steps.
    delete &widget;
    this->input.Frame(1.0);
}

} // namespace
