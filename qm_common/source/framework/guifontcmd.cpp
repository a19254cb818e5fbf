/*
 * Lists GUI fonts and shows, tries out or applies creation parameters for one of them. The command
 * picks a registered font by number or name, copies its parameters and lays the values from the
 * command line over the copy. Without the update option that copy is only printed. With it, a new
 * font texture is built from the copy and registered under the same name. When nothing usable is
 * selected, the registered fonts are listed instead.
 */
#include "framework/guifontcmd.h"

#include "basetools/constructs.h"
#include "basetools/effectors.h"
#include "basetools/winutils.h"
#include "framework/frameworkcommands.h"
#include "gui/fonttexture.h"
#include "gui/manager.h"

#include <cfloat>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace quillomard::framework_commands
{
namespace
{

using Params = gui::FontTexture::CreationParams;

// Ties the name of an assignment to the parameter it sets, so that one loop can handle all
// parameters of this type.
struct BoolField
{
    const char* assignment;
    bool Params::*field;
};

struct RealField
{
    const char* assignment;
    float Params::*field;
};

constexpr BoolField kBoolFields[] = {
    {GUIFontCmd::s_szAssignTextureMultiLevel, &Params::textureMultiLevel},
    {GUIFontCmd::s_szAssignAsciiSubsetOnly, &Params::asciiSubsetOnly},
    {GUIFontCmd::s_szAssignFontBold, &Params::bold},
    {GUIFontCmd::s_szAssignFontItalic, &Params::italic},
};

// An assignment missing from this table is ignored by OverwriteFromLine even if DumpHelp describes
// it, as the help text is written out separately.
constexpr RealField kRealFields[] = {
    {GUIFontCmd::s_szAssignDefaultSpacingMono, &Params::defaultSpacingMono},
    {GUIFontCmd::s_szAssignDefaultSpacing, &Params::defaultSpacing},
    {GUIFontCmd::s_szAssignIGScaleEmHeight, &Params::igScaleEmHeight},
    {GUIFontCmd::s_szAssignIGGlyphOffsetH, &Params::igGlyphOffsetH},
    {GUIFontCmd::s_szAssignIGGlyphOffsetV, &Params::igGlyphOffsetV},
    {GUIFontCmd::s_szAssignIGGlyphSizeModifyH, &Params::igGlyphSizeModifyH},
    {GUIFontCmd::s_szAssignIGGlyphSizeModifyV, &Params::igGlyphSizeModifyV},
    {GUIFontCmd::s_szAssignAutoCalcWidthEmptyGlyph, &Params::acWidthEmptyGlyph},
    {GUIFontCmd::s_szAssignAutoCalcAddPixelsLeft, &Params::acAddPixelsLeft},
    {GUIFontCmd::s_szAssignAutoCalcAddPixelsRight, &Params::acAddPixelsRight},
    {GUIFontCmd::s_szAssignAutoCalcAddPixelsTop, &Params::acAddPixelsTop},
    {GUIFontCmd::s_szAssignAutoCalcAddPixelsBottom, &Params::acAddPixelsBottom},
};

// The fields whose assignments convert take their values; a real number
// must also fit a float.
void OverwriteFromLine(Params& params, const CommandLineParser& parser)
{
    // Read into a local so that the font's own width is replaced only when the extraction reports
    // success.
    unsigned int width = 0;
    if (parser.ExtractArgumentUInteger(GUIFontCmd::s_szAssignTextureWidth, width, 0))
        params.textureWidth = width;
    parser.GetAssignment(GUIFontCmd::s_szAssignFontFamily, params.family);
    // The current field is passed as the fallback too, so falling back on it changes nothing.
    for (const BoolField& entry : kBoolFields)
        parser.ExtractArgumentBool(entry.assignment, params.*entry.field, params.*entry.field);
    for (const RealField& entry : kRealFields)
    {
        double value = 0.0;
        // The range test must come before the cast, since converting a double beyond the range of
        // float is undefined. An input of 1e39 is above FLT_MAX, about 3.4e38, and leaves the
        // field as it was.
        if (parser.ExtractArgumentDouble(entry.assignment, value, 0.0) && std::isfinite(value) &&
            std::fabs(value) <= FLT_MAX)
            params.*entry.field = static_cast<float>(value);
    }
}

// The registered name "fn" or else "fr" selects; empty when none does.
std::string SelectFontName(const CommandLineParser& parser, const std::vector<std::string>& names)
{
    unsigned int number = 0;
    // A number that converts decides alone, even when it is out of range: with three fonts, 3
    // selects nothing and the resource name is not looked at.
    if (parser.ExtractArgumentUInteger(GUIFontCmd::s_szAssignFontNumber, number, 0))
        return number < names.size() ? names[number] : std::string();
    std::string name;
    if (!parser.GetAssignment(GUIFontCmd::s_szAssignFontResourceName, name))
        return std::string();
    // Accepts exact matches with a listed name only, so the result is either empty or one of the
    // given names.
    for (const std::string& registered : names)
    {
        if (registered == name)
            return name;
    }
    return std::string();
}

void ListSystemFonts(std::ostream& out)
{
    std::vector<std::string> families;
    win_utils::GdiplusGetFontFamilyNames(families);
    out << "Installed system fonts:\n";
    for (const std::string& family : families)
        out << '\t' << family << newline;
}

void ListRegisteredFonts(std::ostream& out, const gui::Manager& manager,
                         const std::vector<std::string>& names)
{
    out << "GUI font-resources:\n";
    for (unsigned int index = 0; index < names.size(); ++index)
    {
        // These are the numbers SelectFontName accepts, because both index the same list of names.
        // The order must therefore not be changed for display alone.
        out << index << ") " << names[index] << ": ";
        // A name without a font still gets its line, so the numbering has no holes.
        if (const gui::Font* font = manager.GetFont(names[index]))
        {
            out << font->GetFamilyName();
            if (font->IsBold())
                out << " Bold";
            if (font->IsItalic())
                out << " Italic";
        }
        out << newline;
    }
}

} // namespace

GUIFontCmd::GUIFontCmd()
{
    SetDeveloperModeOnly(true);
    SetDefaultName(s_szDefaultName);
    SetShortDesc("Setup gui fonts");
}

bool GUIFontCmd::ParseAndExecute(std::ostream& out, const CommandLineParser& parser,
                                 const std::string& /*commandLine*/)
{
    // Comes before all other arguments: with this option no font is selected or updated, whatever
    // else the line asks for.
    if (parser.GetOption(s_szOptionListSystemFonts))
    {
        ListSystemFonts(out);
        return true;
    }
    gui::Manager& manager = gui::Manager::Instance();
    std::vector<std::string> names;
    // Fetched once and used for both selection and listing, so the two agree on the numbers.
    manager.GetRegisteredFontNames(names);
    const std::string name = SelectFontName(parser, names);
    // Only a FontTexture offers the creation parameters needed below. An empty name, a null font
    // and a font of another class all end as null and lead to the list.
    const auto* selected =
        name.empty() ? nullptr : dynamic_cast<const gui::FontTexture*>(manager.GetFont(name));
    if (selected == nullptr)
    {
        ListRegisteredFonts(out, manager, names);
        return true;
    }

    Params params;
    // The font's own parameters go in first and the command line second, so that whatever the line
    // does not mention keeps its present value. The other order would lose the requested values.
    selected->GetCreationParameters(params);
    OverwriteFromLine(params, parser);
    if (parser.GetOption(s_szOptionUpdateResource))
    {
        out << "Creating updated font-resource.\n";
        AutoPtr<gui::FontTexture> created(gui::FontTexture::CreateFontTexture(params), true);
        if (created.Get() != nullptr)
        {
            // Switched to the new font so that the query after this block reads the one now
            // registered, not the one it was made from. On failure the pointer stays with the old
            // font.
            selected = created.Get();
            manager.RegisterFont(name, created);
            manager.SyncObjectStates();
        }
        else
            out << e_error << "Failed to create updated font-resource.\n" << e_info;
        // Drops the requested values in favour of what the font itself reports. After a failed
        // creation the output therefore shows the old parameters, not the ones asked for.
        selected->GetCreationParameters(params);
    }
    out << "Font-resource info: " << name << newline;
    // Without the update option these are the font's parameters with the command line's values
    // laid over them; the registered font is unchanged.
    params.Dump(out, 1);
    // True on every path, also after a failed creation, which shows only in the output text.
    return true;
}

void GUIFontCmd::DumpHelp(std::ostream& out, const CommandLineParser& parser)
{
    out << "Options:\n";
    // The value types given in these lists are only text for the reader; the actual conversion is
    // chosen in OverwriteFromLine and SelectFontName.
    DumpHelpLines(out, parser,
                  {{s_szOptionListSystemFonts, nullptr, "list installed system fonts\n"},
                   {s_szOptionUpdateResource, nullptr, "update font-resource parameters\n"}});
    out << "Font-selection arguments:\n";
    DumpHelpLines(out, parser,
                  {{s_szAssignFontNumber, "uinteger", "select font by number\n"},
                   {s_szAssignFontResourceName, "string", "select font by resource-name\n"}});
    out << "Texture arguments:\n";
    DumpHelpLines(out, parser,
                  {{s_szAssignTextureWidth, "uinteger", "texture-width\n"},
                   {s_szAssignTextureMultiLevel, "string", "enable/disable resource multi-level\n"},
                   {s_szAssignAsciiSubsetOnly, "string", "enable/disable ascii-subset only\n"}});
    out << "Font family:\n";
    DumpHelpLines(out, parser,
                  {{s_szAssignFontFamily, "string", "font-family name\n"},
                   {s_szAssignFontBold, "boolean", "enable/disable bold property\n"},
                   {s_szAssignFontItalic, "boolean", "enable/disable italic property\n"}});
    out << "Image generation:\n";
    DumpHelpLines(
        out, parser,
        {{s_szAssignIGScaleEmHeight, "real", "scale em-height\n"},
         {s_szAssignIGGlyphOffsetH, "real", "set horizontal glyph-offset in pixels\n"},
         {s_szAssignIGGlyphOffsetV, "real", "set vertical glyph-offset in pixels\n"},
         {s_szAssignIGGlyphSizeModifyH, "real", "modify horizontal glyph-size in pixels\n"},
         {s_szAssignIGGlyphSizeModifyV, "real", "modify vertical glyph-size in pixels\n"}});
    out << "Glyph boundary auto-calculation:\n";
    DumpHelpLines(out, parser,
                  {{s_szAssignAutoCalcWidthEmptyGlyph, "real", "empty-glyph width\n"},
                   {s_szAssignAutoCalcAddPixelsLeft, "real",
                    "glyph's left-boundary additional extension in pixels\n"},
                   {s_szAssignAutoCalcAddPixelsRight, "real",
                    "glyph's right-boundary additional extension in pixels\n"},
                   {s_szAssignAutoCalcAddPixelsTop, "real",
                    "glyph's top-boundary additional extension in pixels\n"},
                   {s_szAssignAutoCalcAddPixelsBottom, "real",
                    "glyph's bottom-boundary additional extension in pixels\n"}});
    // The default described here is the branch taken when no font is selected, which includes a
    // number or name that matches nothing.
    out << "Default behavior:\n\tprint font-resources registered with gui-manager\n"
        << "Notes:\n\tUpdate must be explicitly specified,\n"
        << "\totherwise updated parameters are just printed.\n";
}

} // namespace quillomard::framework_commands
