// What every widget of the component set shares: the standard look names,
// the look each kind names by default and how the manager binds it (the
// type test, a look registered after the widget, a missing or a wrong
// look), a geometry record that reports dirty geometry even unchanged, and
// that widgets are not copied.
#include "gui_cs0/checkbox.h"
#include "gui_cs0/clock.h"
#include "gui_cs0/controlgroupframe.h"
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
#include "gui_cs0/propertypage.h"
#include "gui_cs0/propertytab.h"
#include "gui_cs0/radiobutton.h"
#include "gui_cs0/rubberband.h"
#include "gui_cs0/shaderhandle.h"
#include "gui_cs0/shadernames.h"
#include "gui_cs0/textbutton.h"
#include "gui_cs0/tooltip.h"
#include "gui_cs0/toplevelframe.h"
#include "gui_cs0/toplevelpane.h"

#include "gui/stdtiletextures.h"

#include "support/guisettest.h"
#include "testlooks.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <type_traits>

using namespace quillomard;
using namespace quillomard::gui_cs0;
using testing_support::Opened;
using testing_support::TestLook;

namespace
{

// The table is compared by position: the string at index i must be the look name of the eShader
// whose value is i. A slot inserted in the middle of the enumeration therefore needs its string at
// the same place here, or every name after it fails.
TEST(ShaderNames, EverySlotHasItsLookNameAndNothingElseHasOne)
{
    const char* const expected[] = {
        "cs0/Dummy",
        "cs0/Label.Static",
        "cs0/Label.Active",
        "cs0/Label.Link",
        "cs0/TextButton.Press",
        "cs0/TextButton.Push",
        "cs0/TextButton.Toggle",
        "cs0/IconButton.Press",
        "cs0/IconButton.Push",
        "cs0/IconButton.Toggle",
        "cs0/CheckBox",
        "cs0/RadioButton",
        "cs0/EditBox",
        "cs0/ComboBox",
        "cs0/ScrollBar",
        "cs0/HorzSeparator",
        "cs0/HorzTextSeparator",
        "cs0/ControlGroupFrame",
        "cs0/LogoSpinner",
        "cs0/ToolTip",
        "cs0/RubberBand",
        "cs0/MenuBar",
        "cs0/MenuBar/IconButton.BarControl",
        "cs0/MenuTitle",
        "cs0/MenuPane",
        "cs0/MenuSeparator",
        "cs0/MenuItem",
        "cs0/PixelOffsetControlPane",
        "cs0/PixelOffsetControlPane/IconButton",
        "cs0/PixelOffsetControlPane/Label",
        "cs0/PropertyTab",
        "cs0/PropertyPage",
        "cs0/Console/OutputBgr",
        "cs0/Console/EditBox",
        "cs0/Console/ScrollBar",
        "cs0/TopLevelFrame",
        "cs0/TopLevelFrame/IconButton.FrameControl.Push",
        "cs0/TopLevelFrame/IconButton.FrameControl.Toggle",
        "cs0/TopLevelFrame/TextButton.FrameControl.Push",
        "cs0/TopLevelFrame/TextButton.FrameControl.Toggle",
        "cs0/TopLevelPane",
        "cs0/TopLevelPane/IconButton.PaneControl",
        "cs0/Overlay/Label.Static",
        "cs0/Overlay/TextButton.Press",
        "cs0/Overlay/TextButton.Push",
        "cs0/Overlay/TextButton.Toggle",
        "cs0/Overlay/IconButton.Press",
        "cs0/Overlay/IconButton.Push",
        "cs0/Overlay/IconButton.Toggle",
        "cs0/Overlay/CheckBox",
    };
    // Stops the build when a slot is added or removed without its row, and keeps the loop below
    // from reading past the end of the table.
    static_assert(std::size(expected) == e_shader_count);
    for (unsigned int slot = 0; slot < e_shader_count; ++slot)
        EXPECT_EQ(DefaultShaderName(eShader(slot)), expected[slot]) << slot;
    // The table has 50 entries, slots 0 to 49, so 50 is the first value outside it; 0xFFFFFFFF is
    // what -1 becomes as an unsigned int. Each must be answered with an empty name, not with a
    // read beyond the names.
    for (unsigned int outside : {50u, 51u, 1000u, 0xFFFFFFFFu})
        EXPECT_EQ(DefaultShaderName(eShader(outside)), "") << outside;
}

// Each kind: the look it names when made with the defaults, and a kind whose
// looks it must refuse.
template <class Widget>
struct Kind;
template <>
struct Kind<TextButton>
{
    static constexpr const char* look = "cs0/TextButton.Push";
    using Other = IconButton;
};
template <>
struct Kind<IconButton>
{
    static constexpr const char* look = "cs0/IconButton.Push";
    using Other = TextButton;
};
template <>
struct Kind<CheckBox>
{
    static constexpr const char* look = "cs0/CheckBox";
    using Other = RadioButton;
};
template <>
struct Kind<RadioButton>
{
    static constexpr const char* look = "cs0/RadioButton";
    using Other = CheckBox;
};
template <>
struct Kind<Rubberband>
{
    static constexpr const char* look = "cs0/RubberBand";
    using Other = CheckBox;
};
template <>
struct Kind<Label>
{
    static constexpr const char* look = "cs0/Label.Static";
    using Other = TextButton;
};
// A clock is a label: it takes label looks, its own by default.
template <>
struct Kind<Clock>
{
    static constexpr const char* look = "cs0/Overlay/Label.Static";
    using Other = CheckBox;
};
template <>
struct Kind<HorzSeparator>
{
    static constexpr const char* look = "cs0/HorzSeparator";
    using Other = HorzTextSeparator;
};
template <>
struct Kind<HorzTextSeparator>
{
    static constexpr const char* look = "cs0/HorzTextSeparator";
    using Other = HorzSeparator;
};
template <>
struct Kind<ControlGroupFrame>
{
    static constexpr const char* look = "cs0/ControlGroupFrame";
    using Other = HorzTextSeparator;
};
// A spinner needs a registered tile as well as its look.
template <>
struct Kind<LogoSpinner>
{
    static constexpr const char* look = "cs0/LogoSpinner";
    using Other = IconButton;
    // The fixture's constructor calls this with the new widget, before any look is bound. Without
    // the tile, the tests of a sync that succeeds would fail for a reason other than the look.
    static void Prepare(LogoSpinner& spinner)
    {
        spinner.SetTileParams(gui::std_tile_textures::MakeTileParams(16));
    }
};

// The frame and the pane need the looks of their control buttons too.
template <>
struct Kind<TopLevelFrame>
{
    static constexpr const char* look = "cs0/TopLevelFrame";
    using Other = TopLevelPane;
    // The parameter goes unused: it is there so that the call the fixture tests for is well formed
    // for this kind too. With the button's look already made, a sync that fails in these tests
    // fails on the frame's own look.
    static void Prepare(TopLevelFrame&)
    {
        new TestLook<IconButton>("cs0/TopLevelFrame/IconButton.FrameControl.Push");
    }
};
template <>
struct Kind<TopLevelPane>
{
    static constexpr const char* look = "cs0/TopLevelPane";
    using Other = TopLevelFrame;
    static void Prepare(TopLevelPane&)
    {
        new TestLook<IconButton>("cs0/TopLevelPane/IconButton.PaneControl");
    }
};
template <>
struct Kind<ToolTip>
{
    static constexpr const char* look = "cs0/ToolTip";
    using Other = Label;
};
// A bar needs the look of its close button as well as its own.
template <>
struct Kind<MenuBar>
{
    static constexpr const char* look = "cs0/MenuBar";
    using Other = MenuTitle;
    static void Prepare(MenuBar&) { new TestLook<IconButton>("cs0/MenuBar/IconButton.BarControl"); }
};
// A title has no default text.
template <>
struct Kind<MenuTitle>
{
    static constexpr const char* look = "cs0/MenuTitle";
    using Other = MenuItem;
    // Found by the fixture in place of the default construction, which a kind without a default
    // text cannot take. The null is the parent: the title stands alone.
    static Opened<MenuTitle>* Create() { return new Opened<MenuTitle>(nullptr, "Title"); }
};
// A context menu, which starts hidden.
template <>
struct Kind<MenuPane>
{
    static constexpr const char* look = "cs0/MenuPane";
    using Other = MenuBar;
};
template <>
struct Kind<MenuSeparator>
{
    static constexpr const char* look = "cs0/MenuSeparator";
    using Other = HorzSeparator;
};
template <>
struct Kind<MenuItem>
{
    static constexpr const char* look = "cs0/MenuItem";
    using Other = MenuTitle;
};
template <>
struct Kind<PropertyTab>
{
    static constexpr const char* look = "cs0/PropertyTab";
    using Other = PropertyPage;
};
template <>
struct Kind<PropertyPage>
{
    static constexpr const char* look = "cs0/PropertyPage";
    using Other = PropertyTab;
};

// The tests of one kind at a time. Each test gets a fresh widget, made before its own look exists,
// so a test chooses whether and when the look is registered and under which name. WidgetGeometry
// below inherits all of this.
template <class Widget>
class WidgetConventions : public testing_support::GUISetTest
{
protected:
    using Other = typename Kind<Widget>::Other;

    // A look class of the shader set's sort: derived from a look of the kind.
    class DerivedLook : public TestLook<Widget>
    {
    public:
        using TestLook<Widget>::TestLook;
    };

    // The widget is made by the member's initializer, which runs before this body, so Prepare is
    // handed a finished widget.
    WidgetConventions()
    {
        // The requires expression is false where the kind declares no Prepare, and the call is
        // then discarded, not compiled. A Prepare with a misspelt name or another parameter is
        // thus skipped silently.
        if constexpr (requires { Kind<Widget>::Prepare(widget); })
            Kind<Widget>::Prepare(widget);
    }

    // Static because it runs while the fixture is still being constructed, as the initializer of
    // the member below.
    static Opened<Widget>* Create()
    {
        if constexpr (requires { Kind<Widget>::Create(); })
            return Kind<Widget>::Create();
        else
            return new Opened<Widget>();
    }

    // Only a reference: the fixture does not delete the widget itself.
    Opened<Widget>& widget = *Create();
};

using Kinds =
    ::testing::Types<TextButton, IconButton, CheckBox, RadioButton, Rubberband, Label, Clock,
                     HorzSeparator, HorzTextSeparator, ControlGroupFrame, LogoSpinner,
                     TopLevelFrame, TopLevelPane, ToolTip, MenuBar, MenuTitle, MenuPane,
                     MenuSeparator, MenuItem, PropertyTab, PropertyPage>;
// The primary Kind template is declared but not defined, so a widget added to this list without a
// specialization of Kind does not compile.
TYPED_TEST_SUITE(WidgetConventions, Kinds);

// Hands CheckShader the looks directly, with no sync, so the type test is seen apart from the
// search by name. The names the looks are made under play no part in it.
TYPED_TEST(WidgetConventions, NamesItsLookAndTakesOnlyALookOfItsKind)
{
    static_assert(!std::is_copy_constructible_v<TypeParam> && !std::is_copy_assignable_v<TypeParam>,
                  "widgets are not copied");
    EXPECT_EQ(this->widget.GetShaderName(), Kind<TypeParam>::look);

    const auto& own = this->template Make<TestLook<TypeParam>>("own");
    const auto& derived = this->template Make<typename TestFixture::DerivedLook>("derived");
    const auto& other = this->template Make<TestLook<typename TestFixture::Other>>("other");
    EXPECT_FALSE(this->widget.CheckShader(nullptr));
    EXPECT_TRUE(this->widget.CheckShader(&own));
    // A look derived from the kind's look is accepted as well, so the test may not be one for the
    // exact type.
    EXPECT_TRUE(this->widget.CheckShader(&derived));
    EXPECT_FALSE(this->widget.CheckShader(&other));

    // The handle sees a look through its kind's interface, or not at all.
    using Interface = typename TypeParam::Shader;
    // The handle must give back the same object, seen as the kind's interface. A look of another
    // kind gives null, just as no look does, so a null from the handle does not tell the two
    // apart.
    EXPECT_EQ(static_cast<const Interface*>(ShaderHandle<Interface>(&derived)), &derived);
    EXPECT_EQ(static_cast<const Interface*>(ShaderHandle<Interface>(&other)), nullptr);
    EXPECT_EQ(static_cast<const Interface*>(ShaderHandle<Interface>(nullptr)), nullptr);
}

TYPED_TEST(WidgetConventions, ALookRegisteredAfterTheWidgetIsBoundAtTheNextSyncAndDraws)
{
    // The fixture has already made the widget, so this look comes second. The sync has to find it
    // by name then, as nothing hands it to the widget.
    auto& look = this->template Make<TestLook<TypeParam>>(Kind<TypeParam>::look);
    EXPECT_EQ(this->SyncError(), "");
    EXPECT_EQ(this->widget.GetBaseShader(), &look);
    // A rubber band shows only during a drag, a context menu only when asked;
    // shown, each draws as any widget.
    this->widget.SetVisible(true);
    this->Draw();
    // Exactly one: the look must be asked to shade, and not twice for a single drawing.
    EXPECT_EQ(look.shades, 1);
}

// Fails the sync in two ways: first no look has the widget's name, then one has it but is of the
// wrong kind. In both the widget must be left with no look bound.
TYPED_TEST(WidgetConventions, AMissingOrAWrongLookFailsTheSync)
{
    EXPECT_TRUE(this->SyncError().starts_with("Missing shader for: "));
    EXPECT_EQ(this->widget.GetBaseShader(), nullptr);

    // Made under the very name the widget asks for, so the search by name succeeds and only the
    // type test can turn the look down.
    this->template Make<TestLook<typename TestFixture::Other>>(Kind<TypeParam>::look);
    const std::string error = this->SyncError();
    EXPECT_TRUE(error.starts_with("Missing shader for: ")) << error;
    EXPECT_NE(error.find("gui_cs0::"), std::string::npos) << error;
    EXPECT_EQ(this->widget.GetBaseShader(), nullptr);
}

// Adds nothing to its base. A typed suite has a single list of types, so the shorter list of kinds
// with this geometry test needs a fixture of its own.
template <class Widget>
class WidgetGeometry : public WidgetConventions<Widget>
{
};

using KindsWithGeometry =
    ::testing::Types<TextButton, IconButton, CheckBox, RadioButton, Label, HorzSeparator,
                     HorzTextSeparator, LogoSpinner, MenuBar, MenuTitle, MenuSeparator, MenuItem>;
TYPED_TEST_SUITE(WidgetGeometry, KindsWithGeometry);

TYPED_TEST(WidgetGeometry, SettingTheSameGeometryAgainStillRecomputesTheSize)
{
    this->template Make<TestLook<TypeParam>>(Kind<TypeParam>::look);
    this->Sync();
    const vec2 size = this->widget.GetSize();
    // Overwrites the size the sync computed, to make a recomputation visible. If setting an equal
    // record were skipped as no change, the widget would stay 1 by 1 after the next sync.
    this->widget.SetSize(1, 1);
    this->widget.SetGeomParams(this->widget.GetGeomParams());
    this->Sync();
    EXPECT_EQ(this->widget.GetSize(), size);
}

} // namespace
