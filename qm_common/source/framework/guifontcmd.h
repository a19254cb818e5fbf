// The developer-mode console command "gui-font": lists the installed font
// families or the fonts registered with the GUI manager, prints the creation
// parameters of one registered font texture with the changes typed on the
// line, and on request builds a font texture from them and registers it under
// the same name in place of the old one.
#pragma once

#include "basetools/commandinterpreter.h"

namespace quillomard::framework_commands
{

class GUIFontCmd : public Command
{
public:
    static constexpr const char* s_szDefaultName = "gui-font";
    static constexpr const char* s_szOptionListSystemFonts = "sysfonts";
    static constexpr const char* s_szOptionUpdateResource = "u";
    static constexpr const char* s_szAssignFontNumber = "fn";
    static constexpr const char* s_szAssignFontResourceName = "fr";
    static constexpr const char* s_szAssignTextureWidth = "texwidth";
    static constexpr const char* s_szAssignTextureMultiLevel = "multilevel";
    static constexpr const char* s_szAssignAsciiSubsetOnly = "ascii-only";
    static constexpr const char* s_szAssignFontFamily = "family";
    static constexpr const char* s_szAssignFontBold = "bold";
    static constexpr const char* s_szAssignFontItalic = "italic";
    static constexpr const char* s_szAssignDefaultSpacingMono = "spacing-mono";
    static constexpr const char* s_szAssignDefaultSpacing = "spacing";
    static constexpr const char* s_szAssignIGScaleEmHeight = "ig-scale-height";
    static constexpr const char* s_szAssignIGGlyphOffsetH = "ig-offset-h";
    static constexpr const char* s_szAssignIGGlyphOffsetV = "ig-offset-v";
    static constexpr const char* s_szAssignIGGlyphSizeModifyH = "ig-size-h";
    static constexpr const char* s_szAssignIGGlyphSizeModifyV = "ig-size-v";
    static constexpr const char* s_szAssignAutoCalcWidthEmptyGlyph = "ac-width-empty";
    static constexpr const char* s_szAssignAutoCalcAddPixelsLeft = "ac-add-l";
    static constexpr const char* s_szAssignAutoCalcAddPixelsRight = "ac-add-r";
    static constexpr const char* s_szAssignAutoCalcAddPixelsTop = "ac-add-t";
    static constexpr const char* s_szAssignAutoCalcAddPixelsBottom = "ac-add-b";

    GUIFontCmd();

    // "sysfonts" lists the families and does nothing else. Otherwise "fn"
    // (a number) or else "fr" (an exact name) selects a registered font
    // texture; without one the registered fonts are listed. Values that do not
    // convert leave their field alone; "u" applies the record. Always true;
    // exceptions of the GUI manager and of the font texture pass through.
    bool ParseAndExecute(std::ostream& out, const CommandLineParser& parser,
                         const std::string& commandLine) override;
    void DumpHelp(std::ostream& out, const CommandLineParser& parser) override;
};

} // namespace quillomard::framework_commands
