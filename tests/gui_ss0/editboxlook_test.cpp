// The edit-box look on a 100 x 24 box with the default geometry (margin 4,
// text height 18: ContractFont's glyphs are 9 pixels wide and 1.125 apart):
// box, frame, the visible characters (one glyph each, also in UTF-8 text)
// and, with the focus, the caret bar.
#include "qm_gui_ss0/editboxshader.h"

#include "support/drawnshapes.h"
#include "support/guisettest.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace quillomard;
using namespace quillomard::gui_ss0;
using gui_cs0::EditBox;

namespace
{

class EditBoxLook : public testing_support::GUISetTest
{
protected:
    EditBoxLook()
    {
        Make<CS0_EditBoxShader>("cs0/EditBox");
        box.SetPosition(100, 50);
    }

    std::vector<std::string> Shapes()
    {
        Sync();
        return testing_support::DescribeShapes(Draw());
    }

    EditBox& box = Make<EditBox>();
};

TEST_F(EditBoxLook, ColoursFollowTheStateAndTheCaretTheFocus)
{
    const std::string box_ = "box 0,0 100x24 224,224,200,255";
    const struct
    {
        const char* what;
        std::function<void()> setup;
        std::vector<std::string> shapes;
    } rows[] = {
        {"without the focus",
         [&] { box.SetText("AB"); },
         {box_, "frame 0,0 100x24 width 1 0,0,0,255", "text \"AB\" 4,3 height 18 0,0,0,255"}},
        // The caret bar stands behind the second character and is drawn last.
        {"with the focus",
         [&]
         {
             box.SetText("AB");
             box.RequestKeyboardFocus();
         },
         {box_, "frame 0,0 100x24 width 1 0,0,255,255", "text \"AB\" 4,3 height 18 0,0,255,255",
          "box 23.125,3 1x18 255,0,0,255"}},
        {"empty, with the focus",
         [&] { box.RequestKeyboardFocus(); },
         {box_, "frame 0,0 100x24 width 1 0,0,255,255", "box 4,3 1x18 255,0,0,255"}},
        // Disabling takes the focus away.
        {"disabled",
         [&]
         {
             box.SetText("AB");
             box.RequestKeyboardFocus();
             box.SetEnabled(false);
         },
         {"box 0,0 100x24 128,128,128,255", "frame 0,0 100x24 width 1 192,192,192,255",
          "text \"AB\" 4,3 height 18 192,192,192,255"}},
        // UTF-8: one glyph a character, é its own, € the font's stand-in 0.
        {"UTF-8 text",
         [&]
         {
             box.SetText("\xC3\xA9t\xE2\x82\xAC");
             box.RequestKeyboardFocus();
         },
         {box_, "frame 0,0 100x24 width 1 0,0,255,255",
          std::string("text \"\xE9t") + '\0' + "\" 4,3 height 18 0,0,255,255",
          "box 33.25,3 1x18 255,0,0,255"}},
        // Sixteen characters, the caret at the end: the first seven are out
        // of view, the eighth would be cut.
        {"a wide text",
         [&]
         {
             box.SetText("ABCDEFGHIJKLMNOP");
             box.RequestKeyboardFocus();
         },
         {box_, "frame 0,0 100x24 width 1 0,0,255,255",
          "text \"HIJKLMNOP\" 4,3 height 18 0,0,255,255", "box 95.125,3 1x18 255,0,0,255"}},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        box.SetEnabled(true);
        box.SetText("");
        box.ReleaseKeyboardFocus();
        Sync();
        row.setup();
        EXPECT_EQ(Shapes(), row.shapes);
    }
}

TEST_F(EditBoxLook, TheRecordChangesTheDrawingAndNoFontLeavesBoxAndFrame)
{
    auto& look = Make<CS0_EditBoxShader>("thick");
    CS0_EditBoxShader::ShaderParams params;
    params.frameWidth = 3;
    params.caretWidth = 2;
    params.caretColor = color4b::GREEN;
    look.SetShaderParams(params);
    box.SetShaderName("thick");
    box.SetText("A");
    Sync();
    box.RequestKeyboardFocus();
    EXPECT_EQ(Shapes(), (std::vector<std::string>{"box 0,0 100x24 224,224,200,255",
                                                  "frame 0,0 100x24 width 3 0,0,255,255",
                                                  "text \"A\" 4,3 height 18 0,0,255,255",
                                                  "box 13,3 2x18 0,255,0,255"}));

    Make<CS0_EditBoxShader>("no font", CS0_EditBoxShader::ShaderParams(), gui::TextAttributes());
    box.SetShaderName("no font");
    EXPECT_EQ(Shapes(), (std::vector<std::string>{"box 0,0 100x24 224,224,200,255",
                                                  "frame 0,0 100x24 width 1 0,0,255,255"}));
    EXPECT_EQ(CS0_EditBoxShader::DefaultTextAttributes().metrics.height, 20.0f);
}

} // namespace
