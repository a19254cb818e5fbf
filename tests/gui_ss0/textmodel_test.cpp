// One text model in every widget: the same UTF-8 text, set into a label, a
// text button, a menu item and a menu title, a combo box item, a tool tip, a
// frame's title, a text separator, a group frame's title and an edit box,
// reaches the renderer as the same glyphs (one per character,
// utf8glyphs.h) and measures the same, drawn by the shader factory's looks
// through the real manager. The standard fonts are a font whose glyphs all
// differ in width, so a width tells which glyphs were measured.
#include "gui_cs0/combobox.h"
#include "gui_cs0/controlgroupframe.h"
#include "gui_cs0/editbox.h"
#include "gui_cs0/horztextseparator.h"
#include "gui_cs0/label.h"
#include "gui_cs0/menuitem.h"
#include "gui_cs0/menutitle.h"
#include "gui_cs0/textbutton.h"
#include "gui_cs0/tooltip.h"
#include "gui_cs0/toplevelframe.h"
#include "qm_gui_ss0/shaderfactory.h"

#include "gui/manager.h"
#include "gui/messages.h"
#include "gui/stdfonts.h"
#include "support/guisettest.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace quillomard;
using namespace quillomard::gui_cs0;

namespace
{

// ContractFont with a width of its own for every glyph.
class VariedFont : public testing_support::ContractFont
{
public:
    VariedFont() : ContractFont(false)
    {
        float widths[256];
        for (unsigned int code = 0; code < 256; ++code)
            widths[code] = static_cast<float>(4 + code % 7) / 16.0f;
        SetGlyphWidths(widths);
    }
};

class TextModel : public testing_support::GUISetTest
{
protected:
    TextModel()
    {
        manager.RegisterFont(gui::std_fonts::FontName_Default, font);
        manager.RegisterFont(gui::std_fonts::FontName_Console, new VariedFont);
        gui_ss0::ShaderFactory().CreateShaders();
    }

    // What one widget showed of a text: the glyphs of every DrawText, the
    // metrics of the last, and the width the widget measured (none for a
    // widget that draws its text unmeasured).
    struct Shown
    {
        std::vector<std::string> drawn;
        gui::TextMetrics metrics;
        std::optional<float> measured;
    };

    Shown DrawnTexts(gui::Component& widget, const std::function<std::optional<float>()>& measured)
    {
        Sync();
        Shown shown;
        for (const auto& call : Draw())
            if (call.name == "DrawText")
            {
                shown.drawn.push_back(call.text);
                shown.metrics = call.textParams.metrics;
            }
        shown.measured = measured();
        delete &widget;
        return shown;
    }

    VariedFont* font = new VariedFont;
};

TEST_F(TextModel, EveryWidgetDrawsAndMeasuresTheSameGlyphsForTheSameText)
{
    const struct
    {
        const char* what;
        std::string text;
        std::string glyphs;
    } texts[] = {
        {"ASCII", "OK", "OK"},
        {"a two-byte letter", "caf\xC3\xA9", "caf\xE9"},
        // Above 255: glyph 0, the font's stand-in.
        {"a three-byte character",
         "a\xE2\x82\xAC"
         "b",
         std::string("a\0b", 3)},
        {"a sequence cut short", "x\xC3", std::string("x\0", 2)},
        // Stray continuation bytes go with the character after them.
        {"stray continuation bytes", "\x80\x80y", "y"},
    };
    const struct
    {
        const char* what;
        std::function<Shown(const std::string&)> show;
    } widgets[] = {
        {"label",
         [this](const std::string& text)
         {
             auto& label = Make<Label>(nullptr, nullptr, 0, text);
             return DrawnTexts(label, [&] { return label.GetTextLineWidth(0); });
         }},
        {"text button",
         [this](const std::string& text)
         {
             auto& button =
                 Make<TextButton>(nullptr, nullptr, 0, TextButton::e_s_command_at_release, 0, text);
             return DrawnTexts(button, [&] { return button.GetTextLineWidth(0); });
         }},
        {"menu item",
         [this](const std::string& text)
         {
             auto& item = Make<MenuItem>(nullptr, nullptr, 0, text);
             return DrawnTexts(item,
                               [&]
                               {
                                   const MenuItem::GeomParams& g = item.GetGeomParams();
                                   return item.GetSize().x -
                                          2.0f * (g.marginX + g.markWidth + g.spacingX);
                               });
         }},
        {"menu title",
         [this](const std::string& text)
         {
             auto& title = Make<MenuTitle>(nullptr, text);
             return DrawnTexts(title, [&] { return title.GetSize().x; });
         }},
        // The box shows the selected item, its open pane the item again.
        {"combo box item",
         [this](const std::string& text)
         {
             auto& box = Make<ComboBox>();
             box.AddItem(new ComboBoxItem(text));
             box.SetPosition(100, 50);
             box.OpenPane(true);
             return DrawnTexts(box,
                               [&]() -> std::optional<float>
                               {
                                   EXPECT_EQ(box.GetItemFullTextWidthPane(0),
                                             box.GetSelectedItemTextWidth());
                                   return box.GetSelectedItemTextWidth();
                               });
         }},
        {"tool tip",
         [this](const std::string& text)
         {
             auto& tip = Make<ToolTip>();
             tip.SetFadeTimes(0, 0);
             Sync();
             tip.SetText(text);
             tip.Show(vec2(100, 50), vec2(100, 50), tip.GetSize());
             return DrawnTexts(tip, [&] { return tip.GetTextLineWidth(0); });
         }},
        {"frame title",
         [this](const std::string& text)
         {
             auto& frame = Make<TopLevelFrame>(text);
             frame.ShowTopLevel(true, true);
             return DrawnTexts(frame, [] { return std::nullopt; });
         }},
        {"text separator",
         [this](const std::string& text)
         {
             auto& separator = Make<HorzTextSeparator>(nullptr, text);
             return DrawnTexts(separator,
                               [&]
                               {
                                   float x = 0.0f, width = 0.0f;
                                   separator.GetTextInfo(x, width);
                                   return width;
                               });
         }},
        {"group frame",
         [this](const std::string& text)
         {
             auto& group = Make<ControlGroupFrame>(nullptr, text);
             return DrawnTexts(group,
                               [&]
                               {
                                   float x = 0.0f, width = 0.0f;
                                   group.GetTextInfo(x, width);
                                   return width;
                               });
         }},
        // The caret stands at the end of the text: its x is the margin and
        // the text's width.
        {"edit box",
         [this](const std::string& text)
         {
             auto& box = Make<EditBox>();
             box.SetText(text);
             return DrawnTexts(
                 box, [&] { return box.GetCaretDrawPosition() - box.GetGeomParams().marginX; });
         }},
    };
    for (const auto& text : texts)
        for (const auto& widget : widgets)
        {
            SCOPED_TRACE(std::string(text.what) + " in a " + widget.what);
            const Shown shown = widget.show(text.text);
            ASSERT_FALSE(shown.drawn.empty());
            for (const std::string& drawn : shown.drawn)
                EXPECT_EQ(drawn, text.glyphs);
            if (shown.measured.has_value())
            {
                EXPECT_FLOAT_EQ(*shown.measured, font->CalcTextWidth(shown.metrics, text.glyphs));
            }
        }
}

} // namespace
