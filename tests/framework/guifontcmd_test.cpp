/*
 * Runs the gui-font command against a GUI manager with three fonts, two of which are font textures
 * that it can select. A line goes through selection by number or name, then overrides read from
 * the options, then either a plain print or, with -u, the creation of a replacement font. Without
 * a usable selection the command lists the registered fonts, and -sysfonts takes the place of all
 * this. The tests build most expected texts from a font's own parameter record, so they check the
 * values rather than the layout.
 */
#include "framework/guifontcmd.h"

#include "basetools/winutils.h"
#include "dataobjects/signaloperationsmanager.h"
#include "gui/fonttexture.h"

#include "support/frameworkcommandfixture.h"
#include "support/recordingguiresources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace quillomard::testing_support
{
namespace
{

using framework_commands::GUIFontCmd;
using Params = gui::FontTexture::CreationParams;

// Three registered fonts: two font textures (not yet drawn from a system
// font) and one font of another kind.
class GUIFontCmdTest : public FrameworkCommandTest
{
protected:
    GUIFontCmdTest()
    {
        interpreter.RegisterExternalCommand(new GUIFontCmd);
        // The two font textures differ in width, family and style, so that printing the wrong one
        // cannot go unnoticed.
        body = new gui::FontTexture(true, 256, false);
        body->SetFamilyName("Test Serif");
        body->SetBold(true);
        guiManager.RegisterFont("Body", body);
        mono = new gui::FontTexture(false, 1024, true);
        mono->SetFamilyName("Test Mono");
        mono->SetItalic(true);
        // Set to a value of its own so that the override test can tell a changed spacing from a
        // kept one.
        mono->SetDefaultSpacingMono(0.25f);
        guiManager.RegisterFont("Mono", mono);
        guiManager.RegisterFont("Plain", new RecordingFont("plain", fontLog));
    }
    // The recording font goes while its log exists.
    ~GUIFontCmdTest() override { guiManager.UnregisterFont("Plain"); }

    // What the command prints for a record.
    static std::string Info(const std::string& name, const Params& params)
    {
        // Uses the record's own Dump with an indent of 1, so a new field in the record needs no
        // change here.
        std::ostringstream text;
        text << "Font-resource info: " << name << "\n";
        params.Dump(text, 1);
        return text.str();
    }
    // Returns a copy, which a test can alter to describe the expected result without touching the
    // font.
    static Params ParamsOf(const gui::FontTexture& font)
    {
        Params params;
        font.GetCreationParameters(params);
        return params;
    }

    SignalOperationsManager operations;
    GUILog fontLog;
    // Registration hands both fonts to the manager, so these are borrowed. After an update has
    // replaced "Body", this pointer may only be compared, not followed.
    gui::FontTexture* body = nullptr;
    gui::FontTexture* mono = nullptr;
};

TEST_F(GUIFontCmdTest, HelpAndDeveloperMode)
{
    const std::string text = Run("gui-font -h");
    EXPECT_NE(text.find("DevModeOnly..: true"), std::string::npos);
    EXPECT_TRUE(
        text.ends_with("Options:\n"
                       "\t-sysfonts, list installed system fonts\n"
                       "\t-u, update font-resource parameters\n"
                       "Font-selection arguments:\n"
                       "\t-fn=uinteger, select font by number\n"
                       "\t-fr=string, select font by resource-name\n"
                       "Texture arguments:\n"
                       "\t-texwidth=uinteger, texture-width\n"
                       "\t-multilevel=string, enable/disable resource multi-level\n"
                       "\t-ascii-only=string, enable/disable ascii-subset only\n"
                       "Font family:\n"
                       "\t-family=string, font-family name\n"
                       "\t-bold=boolean, enable/disable bold property\n"
                       "\t-italic=boolean, enable/disable italic property\n"
                       "Image generation:\n"
                       "\t-ig-scale-height=real, scale em-height\n"
                       "\t-ig-offset-h=real, set horizontal glyph-offset in pixels\n"
                       "\t-ig-offset-v=real, set vertical glyph-offset in pixels\n"
                       "\t-ig-size-h=real, modify horizontal glyph-size in pixels\n"
                       "\t-ig-size-v=real, modify vertical glyph-size in pixels\n"
                       "Glyph boundary auto-calculation:\n"
                       "\t-ac-width-empty=real, empty-glyph width\n"
                       "\t-ac-add-l=real, glyph's left-boundary additional extension in pixels\n"
                       "\t-ac-add-r=real, glyph's right-boundary additional extension in pixels\n"
                       "\t-ac-add-t=real, glyph's top-boundary additional extension in pixels\n"
                       "\t-ac-add-b=real, glyph's bottom-boundary additional extension in pixels\n"
                       "Default behavior:\n"
                       "\tprint font-resources registered with gui-manager\n"
                       "Notes:\n"
                       "\tUpdate must be explicitly specified,\n"
                       "\totherwise updated parameters are just printed.\n"))
        << text;

    SetDeveloperMode(false);
    EXPECT_EQ(Run("gui-font"), "Command: gui-font is developer-mode only.\n");
    EXPECT_FALSE(LastResult());
}

TEST_F(GUIFontCmdTest, ListsTheRegisteredFontsWhenNoFontTextureIsSelected)
{
    // The list covers fonts of any kind: "Plain" appears here although it cannot be selected.
    // Style words follow the family only where they are set.
    const std::string list = "GUI font-resources:\n"
                             "0) Body: Test Serif Bold\n"
                             "1) Mono: Test Mono Italic\n"
                             "2) Plain: Arial\n";
    // "fn" past the end keeps "fr" from being tried; names compare exactly;
    // a negative or overflowing number selects nothing; "Plain" is no font
    // texture; "u" without a selection only lists.
    for (const char* line :
         {"gui-font", "gui-font -u", "gui-font -fn=3", "gui-font -fn=9 -fr=Body",
          "gui-font -fr=body", "gui-font -fn=-1", "gui-font -fn=4294967296", "gui-font -fn=2",
          "gui-font -fr=Plain -u -bold=on", "gui-font -fr=", "gui-font Body"})
    {
        SCOPED_TRACE(line);
        // The fonts have numbers 0 to 2, so 3 is the first one past the end. 4294967296 is 2^32,
        // which would select "Body" if it wrapped to 0 in 32 bits.
        EXPECT_EQ(Run(line), list);
        EXPECT_TRUE(LastResult());
    }
    // None of the lines with -u replaced the font, since none of them had selected a font texture.
    EXPECT_EQ(guiManager.GetFont("Body"), body);
}

TEST_F(GUIFontCmdTest, PrintsTheSelectedFontTexturesParameters)
{
    EXPECT_EQ(Run("gui-font -fn=0"), Info("Body", ParamsOf(*body)));
    EXPECT_EQ(Run("gui-font -fr=Mono"), Info("Mono", ParamsOf(*mono)));
    // A number that does not convert leaves the choice to "fr".
    EXPECT_EQ(Run("gui-font -fn=-1 -fr=Mono"), Info("Mono", ParamsOf(*mono)));
    // The comparisons above take both sides from the same font. This fixed number shows that the
    // record really carries the width given to the constructor.
    EXPECT_EQ(ParamsOf(*mono).textureWidth, 1024u);
}

TEST_F(GUIFontCmdTest, ChangesFromTheLineArePrintedButNotAppliedWithoutUpdate)
{
    // Starts from the current values, so a field that the line does not mention would have to stay
    // as it is. The numbers below all differ, which exposes two options that write to each other's
    // field.
    Params changed = ParamsOf(*mono);
    // A plain print shows the width as typed. Only an update turns 700 into the width that the
    // font really uses.
    changed.textureWidth = 700;
    changed.textureMultiLevel = false;
    changed.asciiSubsetOnly = true;
    changed.family = "Other Family";
    changed.bold = true;
    changed.italic = false;
    changed.defaultSpacingMono = 0.5f;
    changed.defaultSpacing = -1.5f;
    changed.igScaleEmHeight = 0.75f;
    changed.igGlyphOffsetH = 2.5f;
    changed.igGlyphOffsetV = -1.0f;
    changed.igGlyphSizeModifyH = 3.0f;
    changed.igGlyphSizeModifyV = 4.0f;
    changed.acWidthEmptyGlyph = 0.25f;
    changed.acAddPixelsLeft = 5.0f;
    changed.acAddPixelsRight = 6.0f;
    changed.acAddPixelsTop = 7.0f;
    changed.acAddPixelsBottom = 8.0f;
    // The switches are written as off, 1, true and NO, which covers words, a digit and capitals.
    // The quotes keep the family name, with its space, in one argument.
    EXPECT_EQ(Run("gui-font -fn=1 -texwidth=700 -multilevel=off -ascii-only=1 "
                  "-family='Other Family' -bold=true -italic=NO -spacing-mono=0.5 "
                  "-spacing=-1.5 -ig-scale-height=0.75 -ig-offset-h=2.5 -ig-offset-v=-1 "
                  "-ig-size-h=3 -ig-size-v=4 -ac-width-empty=0.25 -ac-add-l=5 -ac-add-r=6 "
                  "-ac-add-t=7 -ac-add-b=8"),
              Info("Mono", changed));
    // The printed record was a changed copy: the same object is still registered, with its old
    // style and family.
    EXPECT_EQ(guiManager.GetFont("Mono"), mono);
    EXPECT_FALSE(mono->IsBold());
    EXPECT_EQ(mono->GetFamilyName(), "Test Mono");

    // Values that do not convert, or overflow their field, leave it alone.
    EXPECT_EQ(Run("gui-font -fn=1 -texwidth=-512 -multilevel=2 -bold=yes! "
                  "-ig-scale-height=1e39 -ac-add-l=abc -spacing="),
              Info("Mono", ParamsOf(*mono)));
    // 2^32 is one more than a 32-bit width can hold and must not wrap to 0. In the same way 1e39
    // above is past the largest float, about 3.4e38.
    EXPECT_EQ(Run("gui-font -fn=1 -texwidth=4294967296"), Info("Mono", ParamsOf(*mono)));
}

TEST_F(GUIFontCmdTest, UpdateRegistersANewFontTextureWithTheWidthItSettlesOn)
{
    // -bold=false stands after -u and still takes effect, so the options are read before the new
    // font is made.
    const std::string text = Run("gui-font -fn=0 -texwidth=700 -u -bold=false");
    EXPECT_TRUE(LastResult());
    // The font is looked up again because the update replaced the object. The cast gives null for
    // any other kind of font, hence the assertion before it is used.
    const auto* font = dynamic_cast<const gui::FontTexture*>(guiManager.GetFont("Body"));
    ASSERT_NE(font, nullptr);
    EXPECT_NE(font, body); // the old one is gone with its registration
    const Params now = ParamsOf(*font);
    // 700 was asked for and the font settles on 512, a power of two.
    EXPECT_EQ(now.textureWidth, 512u);
    EXPECT_FALSE(now.bold);
    // The printed record is read from the finished font and not from the request, so it shows 512.
    EXPECT_EQ(text, "Creating updated font-resource.\n" + Info("Body", now));
    EXPECT_NE(text.find("\tTextureWidth......: 512\n"), std::string::npos);
    EXPECT_EQ(ErrorText(), "");
}

TEST_F(GUIFontCmdTest, SystemFontsAreListedAloneInAnyOrder)
{
    std::vector<std::string> families;
    // The expected names come from the system itself, so the test does not depend on particular
    // fonts, only on at least one being installed.
    win_utils::GdiplusGetFontFamilyNames(families);
    EXPECT_FALSE(families.empty());
    // A valid selection and -u stand on the same line, but neither a record nor an update follows.
    const std::string text = Run("gui-font -sysfonts -fn=0 -u");
    ASSERT_TRUE(text.starts_with("Installed system fonts:\n")) << text;
    std::vector<std::string> listed;
    // Skips the heading, so that what remains is one family a line, each after a tab.
    std::istringstream lines(text.substr(std::string("Installed system fonts:\n").size()));
    for (std::string line; std::getline(lines, line);)
    {
        ASSERT_TRUE(line.starts_with("\t")) << line;
        listed.push_back(line.substr(1));
    }
    // Sorting both sides leaves the order open, while a missing, extra or repeated name still
    // fails.
    std::sort(families.begin(), families.end());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, families);
    EXPECT_EQ(guiManager.GetFont("Body"), body);
}

} // namespace
} // namespace quillomard::testing_support
