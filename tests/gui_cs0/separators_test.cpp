// Separators and the group frame: the separators' size and their inset by
// the margin within a row layouter's row, where the caption of a text
// separator and the title of a group frame go and the line segments beside
// them (measured with the fixture's ContractFont: at text height 18 a glyph
// is 9 pixels wide and glyphs are 1.125 apart, so nine glyphs are 90 wide),
// and clicks passing through all three, which are ghosts.
#include "gui_cs0/controlgroupframe.h"
#include "gui_cs0/horzseparator.h"
#include "gui_cs0/horztextseparator.h"

#include "gui/rowlayouter.h"
#include "gui_cs0/checkbox.h"
#include "support/guisettest.h"
#include "testlooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quillomard;
using namespace quillomard::gui_cs0;
using namespace quillomard::gui::layouters;
using testing_support::TestLook;

namespace
{

constexpr const char* kNineGlyphs = "ABCDEFGHI";

class SeparatorTest : public testing_support::GUISetTest
{
protected:
    SeparatorTest()
    {
        Make<TestLook<HorzSeparator>>("cs0/HorzSeparator");
        Make<TestLook<HorzTextSeparator>>("cs0/HorzTextSeparator");
        Make<TestLook<ControlGroupFrame>>("cs0/ControlGroupFrame");
        Make<TestLook<CheckBox>>("cs0/CheckBox");
        layouter.SetPosition(20, 20);
    }

    // A row of the layouter that gives the component a width of 300.
    template <class Widget>
    Widget& InRow(Widget& widget)
    {
        layouter.FixedHeightRow(30).Target(&widget, e_size_fixed, 300, e_align_start, nullptr,
                                           e_align_start, nullptr);
        return widget;
    }

    static std::vector<float> Segments(const HorzTextSeparator& separator)
    {
        float textX, textWidth, leftEnd, rightStart, rightLength;
        separator.GetTextInfo(textX, textWidth);
        separator.GetLineSegmentInfo(leftEnd, rightStart, rightLength);
        return {textX, textWidth, leftEnd, rightStart, rightLength};
    }
    static std::vector<float> Segments(const ControlGroupFrame& frame)
    {
        float textX, textWidth, leftEnd, rightStart, rightLength;
        frame.GetTextInfo(textX, textWidth);
        frame.GetTopLineSegmentInfo(leftEnd, rightStart, rightLength);
        return {textX, textWidth, leftEnd, rightStart, rightLength};
    }

    RowLayouter& layouter = Make<RowLayouter>();
};

TEST_F(SeparatorTest, ASeparatorIsInsetByItsMarginOncePerGeometryPass)
{
    HorzSeparator& lone = Make<HorzSeparator>();
    HorzSeparator& separator = InRow(Make<HorzSeparator>(&layouter));
    Sync();
    EXPECT_EQ(lone.GetSize(), vec2(100, 8));
    EXPECT_TRUE(lone.IsGhost());
    EXPECT_EQ(separator.GetSize(), vec2(300, 8));

    HorzSeparator::GeomParams geometry;
    geometry.marginX = 10;
    for (int pass = 0; pass < 2; ++pass)
    {
        separator.SetGeomParams(geometry);
        Sync();
        EXPECT_EQ(separator.GetSize(), vec2(280, 8)) << pass;
        EXPECT_EQ(separator.GetPosition().x, 10) << pass;
    }
    separator.SetHorzSeparatorPosition(44);
    EXPECT_EQ(separator.GetPosition(), vec2(10, 44));
}

// Columns: caption's x and width, left segment's end, right segment's
// start and length.
TEST_F(SeparatorTest, TheTextSeparatorPlacesItsCaptionBetweenTwoSegments)
{
    struct Case
    {
        const char* what;
        std::string text;
        float marginX;
        float textX;
        float textGap;
        std::vector<float> segments;
        float width;
    };
    const Case cases[] = {
        {"defaults", kNineGlyphs, 0, 12, 2, {12, 90, 10, 104, 196}, 300},
        // A gap of four pixels at the caption's place.
        {"empty caption", "", 0, 12, 2, {12, 0, 10, 14, 286}, 300},
        {"margins", "A", 10, 12, 2, {12, 9, 10, 23, 257}, 280},
        {"caption at the start, no gap", "A", 0, 0, 0, {0, 9, 0, 9, 291}, 300},
        // Reported as computed.
        {"caption beyond the end",
         std::string(40, 'A'),
         0,
         12,
         2,
         {12, 403.875f, 10, 417.875f, -117.875f},
         300},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        HorzTextSeparator& separator = InRow(Make<HorzTextSeparator>(&layouter, c.text));
        HorzTextSeparator::GeomParams geometry;
        geometry.marginX = c.marginX;
        geometry.textX = c.textX;
        geometry.textGap = c.textGap;
        separator.SetGeomParams(geometry);
        Sync();
        EXPECT_EQ(Segments(separator), c.segments);
        EXPECT_EQ(separator.GetSize(), vec2(c.width, 24));
        EXPECT_EQ(separator.GetPosition().x, c.marginX);
        delete &separator;
        layouter.Clear();
    }
}

TEST_F(SeparatorTest, WithoutItsFontATextSeparatorIsNotInsetAndMeasuresNothing)
{
    HorzTextSeparator& separator = Make<HorzTextSeparator>();
    EXPECT_EQ(separator.GetText(), "HorzTextSeparator");
    // The caption's x is known before any measurement.
    EXPECT_EQ(Segments(separator), (std::vector<float>{12, 0, 0, 0, 0}));
    Make<TestLook<HorzTextSeparator>>("no font", gui::TextAttributes());
    separator.SetShaderName("no font");
    HorzTextSeparator::GeomParams geometry;
    geometry.marginX = 10;
    separator.SetGeomParams(geometry);
    separator.SetPosition(0, 40);
    Sync();
    EXPECT_EQ(separator.GetSize(), vec2(100, 24));
    EXPECT_EQ(separator.GetPosition(), vec2(0, 40));
    EXPECT_EQ(Segments(separator), (std::vector<float>{12, 0, 10, 14, 86}));
    separator.SetHorzTextSeparatorPosition(50);
    EXPECT_EQ(separator.GetPosition(), vec2(10, 50));
}

TEST_F(SeparatorTest, TheGroupFramesTitleSitsInItsTopLineFromTheNextGeometryPass)
{
    ControlGroupFrame& frame = Make<ControlGroupFrame>();
    EXPECT_TRUE(frame.IsGhost());
    EXPECT_EQ(frame.GetText(), "ControlGroupFrame");
    EXPECT_EQ(Segments(frame), (std::vector<float>{12, 0, 0, 0, 0}));
    frame.SetText(kNineGlyphs);
    // The row layouter's size: 200 x 200 by default.
    Sync();
    EXPECT_EQ(frame.GetSize(), vec2(200, 200));
    EXPECT_EQ(Segments(frame), (std::vector<float>{12, 90, 10, 104, 96}));

    frame.SetText("A");
    EXPECT_EQ(Segments(frame), (std::vector<float>{12, 90, 10, 104, 96}));
    ControlGroupFrame::GeomParams geometry;
    geometry.textX = 20;
    geometry.textGap = 5;
    frame.SetGeomParams(geometry);
    EXPECT_EQ(Segments(frame), (std::vector<float>{20, 90, 10, 104, 96}));
    Sync();
    EXPECT_EQ(Segments(frame), (std::vector<float>{20, 9, 15, 34, 166}));

    // Without the look's font the cached values stay.
    Make<TestLook<ControlGroupFrame>>("no font", gui::TextAttributes());
    frame.SetShaderName("no font");
    frame.SetText(kNineGlyphs);
    RowLayouter::GeomParams rows;
    rows.size = vec2(100, 50);
    frame.RowLayouter::SetGeomParams(rows);
    Sync();
    EXPECT_EQ(frame.GetSize(), vec2(100, 50));
    EXPECT_EQ(Segments(frame), (std::vector<float>{20, 9, 15, 34, 166}));
}

// A click on a separator reaches the check box under it; one on a control
// in a group frame reaches the control, one on the frame's empty area what
// lies under the frame.
TEST_F(SeparatorTest, ClicksPassThroughSeparatorsAndGroupFrames)
{
    CheckBox& under = Make<CheckBox>(nullptr, &target, 1);
    under.SetPosition(100, 100);
    // Both across the window's left part, 30 high.
    HorzSeparator& separator = Make<HorzSeparator>();
    separator.SetGeomParams({vec2(300, 30), 0});
    HorzTextSeparator& captioned = Make<HorzTextSeparator>();
    HorzTextSeparator::GeomParams geometry;
    geometry.size = vec2(300, 30);
    captioned.SetGeomParams(geometry);
    ControlGroupFrame& frame = Make<ControlGroupFrame>();
    CheckBox& inside = Make<CheckBox>(&frame, &target, 2);
    frame.FixedHeightRow(40).Target(&inside, e_size_target, 1, e_align_center, nullptr,
                                    e_align_center, nullptr);
    frame.SetPosition(300, 200);
    for (gui::Component* over : std::vector<gui::Component*>{&separator, &captioned})
    {
        over->SetPosition(0, 95);
        Sync();
        Click(under);
        over->SetPosition(0, 0);
    }
    Sync();
    Click(inside);
    input.Press(kLeft, CentreOf(frame) + vec2(0, 60));
    input.Release(kLeft, CentreOf(frame) + vec2(0, 60));
    EXPECT_EQ(target.Take(), (std::vector<unsigned int>{1, 1, 2}));
    EXPECT_FALSE(under.IsOn());
    EXPECT_TRUE(inside.IsOn());
}

} // namespace
