/*
 * Edits and lists the GUI manager's aliases for four kinds of object with one piece of code. A
 * table holds, for each kind, the option that selects it and the manager functions that serve it.
 * The command reads the line once, then walks the table twice: the first pass applies the
 * requested change to the selected kinds, the second prints them. Several kinds can be selected at
 * once, and the same change then goes to each of them.
 */
#include "framework/guialiascmd.h"

#include "basetools/effectors.h"
#include "framework/frameworkcommands.h"
#include "gui/baseshader.h"
#include "gui/cursor.h"
#include "gui/manager.h"

#include <ostream>
#include <string>
#include <vector>

namespace quillomard::framework_commands
{
namespace
{

using Names = std::vector<std::string>;

// What the command does with one kind of object, through the manager.
struct ObjectKind
{
    const char* option;
    // Takes the alias first and the name it stands for second; swapping them would still compile,
    // as both are strings.
    void (gui::Manager::*addAlias)(const std::string&, const std::string&);
    void (gui::Manager::*clearAlias)(const std::string&);
    void (gui::Manager::*clearAllAliases)();
    void (gui::Manager::*getAliases)(Names&) const;
    bool (gui::Manager::*resolveAlias)(const std::string&, std::string&) const;
    // A plain function pointer rather than a member pointer, because the kinds reach their names
    // in different ways: captureless lambdas for tiles and fonts, IndexedNames for shaders and
    // cursors. Both convert to this type.
    void (*getObjects)(const gui::Manager&, Names&);
    const char* aliasHeading;
    const char* objectHeading;
};

// Shaders and cursors by index, as the manager keeps them.
template <typename T, unsigned int (gui::Manager::*Count)() const,
          const T* (gui::Manager::*At)(unsigned int) const>
void IndexedNames(const gui::Manager& manager, Names& names)
{
    // The caller passes the vector that still holds the alias names, so it must be emptied first.
    names.clear();
    for (unsigned int index = 0; index < (manager.*Count)(); ++index)
    {
        // Null entries are skipped, so after a gap the number printed in the list is lower than
        // the manager's index.
        if (const T* object = (manager.*At)(index))
            names.push_back(object->GetName());
    }
}

// The row order is the order of the output. A new kind needs a row here, an option name in the
// class and a line in DumpHelp, which is not built from this table.
const ObjectKind kKinds[] = {
    {GUIAliasCmd::s_szOptionTile, &gui::Manager::AddTileTextureAlias,
     &gui::Manager::ClearTileTextureAlias, &gui::Manager::ClearAllTileTextureAliases,
     &gui::Manager::GetTileTextureAliases, &gui::Manager::ResolveTileTextureAlias,
     [](const gui::Manager& manager, Names& names)
     { manager.GetRegisteredTileTextureNames(names); },
     "Tile-texture aliases:\n", "Tile-texture objects:\n"},
    {GUIAliasCmd::s_szOptionFont, &gui::Manager::AddFontAlias, &gui::Manager::ClearFontAlias,
     &gui::Manager::ClearAllFontAliases, &gui::Manager::GetFontAliases,
     &gui::Manager::ResolveFontAlias,
     [](const gui::Manager& manager, Names& names) { manager.GetRegisteredFontNames(names); },
     "Font aliases:\n", "Font objects:\n"},
    {GUIAliasCmd::s_szOptionShader, &gui::Manager::AddShaderAlias, &gui::Manager::ClearShaderAlias,
     &gui::Manager::ClearAllShaderAliases, &gui::Manager::GetShaderAliases,
     &gui::Manager::ResolveShaderAlias,
     IndexedNames<gui::BaseShader, &gui::Manager::GetNumShaders, &gui::Manager::GetShader>,
     "Shader aliases:\n", "Shader objects:\n"},
    {GUIAliasCmd::s_szOptionCursor, &gui::Manager::AddCursorAlias, &gui::Manager::ClearCursorAlias,
     &gui::Manager::ClearAllCursorAliases, &gui::Manager::GetCursorAliases,
     &gui::Manager::ResolveCursorAlias,
     IndexedNames<gui::Cursor, &gui::Manager::GetNumCursors, &gui::Manager::GetCursor>,
     "Cursor aliases:\n", "Cursor objects:\n"},
};

} // namespace

GUIAliasCmd::GUIAliasCmd()
{
    SetDeveloperModeOnly(true);
    SetDefaultName(s_szDefaultName);
    SetShortDesc("Setup gui object aliases");
}

bool GUIAliasCmd::ParseAndExecute(std::ostream& out, const CommandLineParser& parser,
                                  const std::string& /*commandLine*/)
{
    const bool listObjects = parser.GetOption(s_szOptionListObjects);
    const bool clearAll = parser.GetOption(s_szOptionClearAll);
    const bool clear = parser.GetOption(s_szOptionClear);
    std::string refName;
    std::string aliasName;
    const bool hasRef = parser.GetAssignment(s_szAssignRefName, refName);
    const bool hasAlias = parser.GetAssignment(s_szAssignAliasName, aliasName);
    // An incomplete request, such as "clear" or "ref" without "alias", changes nothing, and the
    // command then only lists.
    const bool changes = clearAll || (clear && hasAlias) || (hasRef && hasAlias);

    gui::Manager& manager = gui::Manager::Instance();
    if (changes)
    {
        // All changes are made before anything is printed, so the lists below show the aliases as
        // they are afterwards.
        for (const ObjectKind& kind : kKinds)
        {
            if (!parser.GetOption(kind.option))
                continue;
            // The strongest request wins: "clear-all" over "clear", and "clear" over adding, even
            // when "ref" is given too. Past the first test an alias name is certain to be present,
            // since the other two ways to set the changes flag both require it.
            if (clearAll)
                (manager.*kind.clearAllAliases)();
            else if (clear)
                (manager.*kind.clearAlias)(aliasName);
            else
                (manager.*kind.addAlias)(aliasName, refName);
        }
    }

    // Both are reused for every selected kind, and the name vector serves first for the aliases
    // and then for the objects.
    Names names;
    std::string resolved;
    for (const ObjectKind& kind : kKinds)
    {
        if (!parser.GetOption(kind.option))
            continue;
        out << kind.aliasHeading;
        (manager.*kind.getAliases)(names);
        for (unsigned int index = 0; index < names.size(); ++index)
        {
            (manager.*kind.resolveAlias)(names[index], resolved);
            out << index << ") " << names[index] << " ==> " << resolved << newline;
        }
        if (!listObjects)
            continue;
        out << kind.objectHeading;
        // Replaces the alias names, so the alias list has to be printed by now.
        kind.getObjects(manager, names);
        for (unsigned int index = 0; index < names.size(); ++index)
            out << index << ") " << names[index] << newline;
    }
    return true;
}

void GUIAliasCmd::DumpHelp(std::ostream& out, const CommandLineParser& parser)
{
    out << "Options:\n";
    // A null second entry marks a plain option; the assignments below name their value type there.
    DumpHelpLines(
        out, parser,
        {{s_szOptionListObjects, nullptr, "list all objects of referenced type\n"},
         {s_szOptionClearAll, nullptr, "clear all aliases referenced by object-type\n"},
         {s_szOptionClear, nullptr, "clear alias referenced by object-type & alias-name\n"},
         {s_szOptionTile, nullptr, "specify tile-texture object-type\n"},
         {s_szOptionFont, nullptr, "specify font object-type\n"},
         {s_szOptionShader, nullptr, "specify shader object-type\n"},
         {s_szOptionCursor, nullptr, "specify cursor object-type\n"}});
    out << "Assignments:\n";
    DumpHelpLines(out, parser,
                  {{s_szAssignRefName, "string", "reference-name\n"},
                   {s_szAssignAliasName, "string", "alias-name\n"}});
}

} // namespace quillomard::framework_commands
