// The developer-mode console command "gui-alias": adds and removes the alias
// names under which the GUI manager resolves tile textures, fonts, shaders
// and cursors, and lists the aliases and registered objects of those kinds.
#pragma once

#include "basetools/commandinterpreter.h"

namespace quillomard::framework_commands
{

class GUIAliasCmd : public Command
{
public:
    static constexpr const char* s_szDefaultName = "gui-alias";
    static constexpr const char* s_szOptionListObjects = "objects";
    static constexpr const char* s_szOptionClearAll = "clear-all";
    static constexpr const char* s_szOptionClear = "clear";
    static constexpr const char* s_szOptionTile = "tile";
    static constexpr const char* s_szOptionFont = "font";
    static constexpr const char* s_szOptionShader = "shader";
    static constexpr const char* s_szOptionCursor = "cursor";
    static constexpr const char* s_szAssignRefName = "ref";
    static constexpr const char* s_szAssignAliasName = "alias";

    GUIAliasCmd();

    // For each kind option, in the order tile, font, shader, cursor: with
    // "clear-all" all aliases go, with "clear" and "alias" that one, with
    // "ref" and "alias" the alias is set; then each kind's aliases (and with
    // "objects" its objects) are listed. No kind option: nothing. Always true.
    bool ParseAndExecute(std::ostream& out, const CommandLineParser& parser,
                         const std::string& commandLine) override;
    void DumpHelp(std::ostream& out, const CommandLineParser& parser) override;
};

} // namespace quillomard::framework_commands
