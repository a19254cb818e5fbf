// The standard fonts: a proportional one for labels ("std/default", drawn from
// Tahoma) and a monospaced one for the console ("std/console", drawn from
// Lucida Console at 0.9 of the em height). A system without the family gets
// the generic monospaced one (see FontTexture).
#pragma once

#include <iosfwd>
#include <string>

namespace quillomard::gui::std_fonts
{

inline constexpr const char* FontName_Default = "std/default";
inline constexpr const char* FontName_Console = "std/console";
inline constexpr const char* SystemFont_Default = "Tahoma";
inline constexpr const char* SystemFont_Console = "Lucida Console";

// Each makes, measures and registers its font texture with the GUI manager
// under name. The manager's refusal of the name and the glyph renderer's
// exception pass through; the new font is then deleted. The log is not used.
void RegisterFont_Default(std::ostream& log, bool asciiSubsetOnly, unsigned int textureWidth,
                          bool multiLevel, const std::string& name);
void RegisterFont_Console(std::ostream& log, bool asciiSubsetOnly, unsigned int textureWidth,
                          bool multiLevel, const std::string& name);

} // namespace quillomard::gui::std_fonts
