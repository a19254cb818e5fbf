/*
 * Runs the gui-alias command by its command line against a GUI manager that holds two objects of
 * each kind. A line names one or more kinds, and for those the command changes the aliases first,
 * then prints the alias list and, on request, the object list. The tests compare the printed text
 * and also ask the manager directly, since a list could look right while another kind was changed.
 * Aliases build up within a test, so the order of the runs matters.
 */
#include "framework/guialiascmd.h"

#include "support/frameworkcommandfixture.h"
#include "support/recordingguiresources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillomard::testing_support
{
namespace
{

using framework_commands::GUIAliasCmd;

// Two objects of each kind; shaders and cursors are listed in the manager's
// order, which is by name.
class GUIAliasCmdTest : public FrameworkCommandTest
{
protected:
    GUIAliasCmdTest()
    {
        interpreter.RegisterExternalCommand(new GUIAliasCmd);
        // Registered against the order of the names, so that a list in order of registration would
        // fail the test.
        guiManager.RegisterTileTexture("Frame", new RecordingTileTexture("frame", resourceLog));
        guiManager.RegisterTileTexture("Border", new RecordingTileTexture("border", resourceLog));
        guiManager.RegisterFont("Body", new RecordingFont("body", resourceLog));
        guiManager.RegisterFont("Title", new RecordingFont("title", resourceLog));
    }
    // The owned resources go while their log exists.
    ~GUIAliasCmdTest() override
    {
        guiManager.UnregisterAllTileTextures();
        guiManager.UnregisterAllFonts();
    }

    // The getter is passed as a member pointer, so one helper serves all four kinds of alias.
    static std::vector<std::string>
    Aliases(void (gui::Manager::*get)(std::vector<std::string>&) const, const gui::Manager& manager)
    {
        std::vector<std::string> names;
        (manager.*get)(names);
        return names;
    }

    // Declared before the shaders and cursors, which receive it in their constructors: it is built
    // before them and destroyed after them.
    GUILog resourceLog;
    // The shaders and cursors are members, not heap objects handed to the manager, so the
    // destructor above has nothing to unregister for them.
    RecordingShader glow{"glow", resourceLog, "Glow"};
    RecordingShader flat{"flat", resourceLog, "Flat"};
    RecordingCursor arrow{"arrow", resourceLog, "Arrow"};
    RecordingCursor hand{"hand", resourceLog, "Hand"};
};

TEST_F(GUIAliasCmdTest, HelpHasNoDefaultBehaviour)
{
    // Matching the end of the text also proves that no section on default behaviour follows the
    // assignments.
    const std::string text = Run("gui-alias -h");
    EXPECT_NE(text.find("DevModeOnly..: true"), std::string::npos);
    EXPECT_TRUE(text.ends_with("Options:\n"
                               "\t-objects, list all objects of referenced type\n"
                               "\t-clear-all, clear all aliases referenced by object-type\n"
                               "\t-clear, clear alias referenced by object-type & alias-name\n"
                               "\t-tile, specify tile-texture object-type\n"
                               "\t-font, specify font object-type\n"
                               "\t-shader, specify shader object-type\n"
                               "\t-cursor, specify cursor object-type\n"
                               "Assignments:\n"
                               "\t-ref=string, reference-name\n"
                               "\t-alias=string, alias-name\n"))
        << text;
}

TEST_F(GUIAliasCmdTest, WithoutAKindNothingChangesOrPrints)
{
    // The second line holds a complete pair, yet without a kind there is nothing to apply it to.
    // The command still reports success.
    for (const char* line : {"gui-alias", "gui-alias -ref=Body -alias=Text", "gui-alias -objects",
                             "gui-alias -clear-all"})
    {
        SCOPED_TRACE(line);
        EXPECT_EQ(Run(line), "");
        EXPECT_TRUE(LastResult());
    }
    EXPECT_TRUE(Aliases(&gui::Manager::GetFontAliases, guiManager).empty());
}

TEST_F(GUIAliasCmdTest, AddsOverwritesAndClearsAnAlias)
{
    EXPECT_EQ(Run("gui-alias -font -ref=Body -alias=Text"), "Font aliases:\n0) Text ==> Body\n");
    // An alias works as a name in the ordinary font lookup and leads to the same object.
    EXPECT_EQ(guiManager.GetFont("Text"), guiManager.GetFont("Body"));
    // The reference need not be registered; an alias of that name is replaced.
    EXPECT_EQ(Run("gui-alias -font -alias=Text -ref=Nothing"),
              "Font aliases:\n0) Text ==> Nothing\n");
    EXPECT_EQ(Run("gui-alias -font -ref=Title -alias=Heading"),
              "Font aliases:\n0) Heading ==> Title\n1) Text ==> Nothing\n");

    // Half a pair or an empty reference changes nothing; the list follows.
    const std::string unchanged = "Font aliases:\n0) Heading ==> Title\n1) Text ==> Nothing\n";
    for (const char* line : {"gui-alias -font -ref=Body", "gui-alias -font -alias=Other",
                             "gui-alias -font -clear", "gui-alias -font -ref= -alias=Empty"})
    {
        SCOPED_TRACE(line);
        EXPECT_EQ(Run(line), unchanged);
    }

    // "clear" wins over adding, and a missing alias is no error.
    EXPECT_EQ(Run("gui-alias -font -clear -alias=Text -ref=Body"),
              "Font aliases:\n0) Heading ==> Title\n");
    EXPECT_EQ(Run("gui-alias -font -clear -alias=Text"), "Font aliases:\n0) Heading ==> Title\n");
    // Once the alias is cleared, the lookup has neither a font nor an alias called "Text" to find.
    EXPECT_EQ(guiManager.GetFont("Text"), nullptr);
}

TEST_F(GUIAliasCmdTest, KindsAreHandledInTheirOrder)
{
    // The line names the cursor first, but tile-textures are handled first. One pair is added to
    // both kinds, although no cursor is called "Frame".
    EXPECT_EQ(Run("gui-alias -cursor -tile -ref=Frame -alias=Edge"),
              "Tile-texture aliases:\n0) Edge ==> Frame\nCursor aliases:\n0) Edge ==> Frame\n");
    // Puts the same alias in two kinds, so that clearing the fonts below can be seen to spare the
    // shaders.
    Run("gui-alias -font -shader -ref=X -alias=Y");
    EXPECT_EQ(Aliases(&gui::Manager::GetShaderAliases, guiManager), std::vector<std::string>{"Y"});

    // clear-all takes every alias of the kinds given, and only theirs.
    EXPECT_EQ(Run("gui-alias -font -tile -clear-all -alias=Y"),
              "Tile-texture aliases:\nFont aliases:\n");
    // "Edge" is gone although the line gave -alias=Y: with clear-all the alias name does not
    // narrow the choice.
    EXPECT_TRUE(Aliases(&gui::Manager::GetTileTextureAliases, guiManager).empty());
    EXPECT_TRUE(Aliases(&gui::Manager::GetFontAliases, guiManager).empty());
    EXPECT_EQ(Aliases(&gui::Manager::GetCursorAliases, guiManager),
              std::vector<std::string>{"Edge"});
    EXPECT_EQ(Aliases(&gui::Manager::GetShaderAliases, guiManager), std::vector<std::string>{"Y"});
}

TEST_F(GUIAliasCmdTest, ListsTheObjectsOfEachKind)
{
    // The alias is added before the lists are printed, and aliases come before objects. "Glow" was
    // constructed first but is listed after "Flat".
    EXPECT_EQ(Run("gui-alias -shader -objects -ref=Glow -alias=Shine"),
              "Shader aliases:\n0) Shine ==> Glow\n"
              "Shader objects:\n0) Flat\n1) Glow\n");
    // A kind without aliases still prints its heading. The shaders, which do have one by now, are
    // left out because the line does not name them.
    EXPECT_EQ(Run("gui-alias -objects -cursor -font -tile"),
              "Tile-texture aliases:\n"
              "Tile-texture objects:\n0) Border\n1) Frame\n"
              "Font aliases:\n"
              "Font objects:\n0) Body\n1) Title\n"
              "Cursor aliases:\n"
              "Cursor objects:\n0) Arrow\n1) Hand\n");
}

} // namespace
} // namespace quillomard::testing_support
