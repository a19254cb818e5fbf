// Painting needs one thing loaded before its first use: the font
// configuration. Each start-up makes sure it is loaded and counts; each
// shut-down uncounts. The configuration stays loaded for the process, since
// faces in use keep referring to it. Painting itself works without a start-up;
// the count lets owners that must start and stop painting do so.
#pragma once

#include <cstdint>

namespace quillomard::platform::paint
{

// False when the font configuration cannot be loaded; token is then 0.
// Tokens of successful start-ups are never 0.
bool StartupPainting(std::uintptr_t& token);
// Token 0 (a failed start-up) is passed over.
void ShutdownPainting(std::uintptr_t token);
unsigned int GetPaintingStartupCount();

} // namespace quillomard::platform::paint
