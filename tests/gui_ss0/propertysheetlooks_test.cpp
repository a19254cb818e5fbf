// The property tab and page looks: tabs of captions measuring 30, 40 and 50
// (the standard font without spacing, at the sheet's text height of 20) in
// a 300 x 200 sheet with the middle tab selected, 60 x 26 at x 48, so the
// page's top border leaves an opening from 49 to 107; the bodies by each
// tab's state, the accent strip of the selected and the hot tab, the
// captions' colours.
#include "qm_gui_ss0/propertysheetshaders.h"

#include "gui_cs0/propertyframe.h"
#include "looktest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace quillomard;
using namespace quillomard::gui_ss0;
using gui_cs0::PropertyFrame;
using gui_cs0::PropertyPage;
using gui_cs0::PropertyTab;

namespace
{

class PropertySheetLooks : public testing_support::LookTest
{
protected:
    static inline const std::string kBlack = "0,0,0,255";
    static inline const std::string kBlue = "0,0,255,255";
    static inline const std::string kLight = "224,224,224,255";

    PropertySheetLooks()
    {
        Make<CS0_PropertyTabShader>("cs0/PropertyTab", CS0_PropertyTabShader::ShaderParams(),
                                    testing_support::UnspacedTextAttributes());
        Make<CS0_PropertyPageShader>("cs0/PropertyPage");
        PropertyFrame::GeomParams geometry;
        geometry.textHeight = 20;
        frame.SetGeomParams(geometry);
        frame.SetPosition(100, 50);
        for (const char* caption : {"abc", "abcd", "abcde"})
            Make<PropertyPage>(&Make<PropertyTab>(&frame, nullptr, 0, caption));
        Tab(1).Select();
    }

    PropertyTab& Tab(unsigned int index)
    {
        return static_cast<PropertyTab&>(frame.GetChild(index));
    }
    static const PropertyPage& PageOf(PropertyTab& tab)
    {
        return static_cast<const PropertyPage&>(tab.GetChild(0));
    }
    // The body, the side and top lines, the accent when there is one, the caption.
    static std::vector<std::string> TabShapes(int width, int height, const std::string& body,
                                              bool accent, const std::string& text)
    {
        const auto place = [](int x, int w, int h)
        {
            return std::to_string(x) + ",0 " + std::to_string(w) + "x" + std::to_string(h);
        };
        std::vector<std::string> shapes = {
            "box " + place(0, width, height) + " " + body,
            "box " + place(0, 1, height) + " " + kBlack,
            "box " + place(width - 1, 1, height) + " " + kBlack,
            "box " + place(1, width - 2, 1) + " " + kBlack,
        };
        if (accent)
            shapes.push_back("box " + place(1, width - 2, 4) +
                             " top 160,160,0,255 bottom 192,192,0,255");
        shapes.push_back(text);
        return shapes;
    }

    PropertyFrame& frame = Make<PropertyFrame>();
};

TEST_F(PropertySheetLooks, TheSelectedTabAndItsPageReadAsOneFolder)
{
    EXPECT_EQ(ShapesOf(Tab(1)),
              TabShapes(60, 26, kLight, true, "text \"abcd\" 10,3 height 20 " + kBlack));
    EXPECT_EQ(ShapesOf(Tab(0)), TabShapes(46, 24, "top 192,192,192,255 bottom 160,160,160,255",
                                          false, "text \"abc\" 8,2 height 20 " + kBlack));
    EXPECT_EQ(
        ShapesOf(PageOf(Tab(1))),
        (std::vector<std::string>{"box 0,0 300x174 top 224,224,224,255 bottom 192,192,192,255",
                                  "box 0,1 1x172 " + kBlack, "box 299,1 1x172 " + kBlack,
                                  "box 0,173 300x1 " + kBlack, "box 0,0 49x1 " + kBlack,
                                  "box 107,0 193x1 " + kBlack}));
}

// The hot colour of the caption wins over the selected one.
TEST_F(PropertySheetLooks, ATabUnderTheMouseIsLitAndItsCaptionBlue)
{
    Sync();
    input.Move(CentreOf(Tab(0)));
    EXPECT_EQ(ShapesOf(Tab(0)),
              TabShapes(46, 24, kLight, true, "text \"abc\" 8,2 height 20 " + kBlue));
    input.Move(CentreOf(Tab(1)));
    EXPECT_EQ(ShapesOf(Tab(1)),
              TabShapes(60, 26, kLight, true, "text \"abcd\" 10,3 height 20 " + kBlue));
}

TEST_F(PropertySheetLooks, APageNotLaidOutYetHasAnUnbrokenTopAndATabWithoutFontNothing)
{
    PropertyPage& page = Make<PropertyPage>();
    page.SetPosition(10, 300);
    page.SetSize(50, 30);
    EXPECT_EQ(ShapesOf(page),
              (std::vector<std::string>{"box 0,0 50x30 top 224,224,224,255 bottom 192,192,192,255",
                                        "box 0,1 1x28 " + kBlack, "box 49,1 1x28 " + kBlack,
                                        "box 0,29 50x1 " + kBlack, "box 0,0 1x1 " + kBlack,
                                        "box -1,0 51x1 " + kBlack}));

    Make<CS0_PropertyTabShader>("no font", CS0_PropertyTabShader::ShaderParams(),
                                gui::TextAttributes());
    Tab(2).SetShaderName("no font");
    EXPECT_EQ(ShapesOf(Tab(2)), std::vector<std::string>{});
}

} // namespace
