// One-value state queries, switches and pixel-store set-up on the current
// OpenGL context. The queries serve single-valued state names only. Nothing
// here checks OpenGL errors: OpenGL records them for the error checks.
#pragma once

namespace quillomard::gl_tools
{

unsigned char GetBoolean(unsigned int pname);
double GetDouble(unsigned int pname);
float GetFloat(unsigned int pname);
int GetInteger(unsigned int pname);
void* GetPointer(unsigned int pname);

// glEnable or glDisable of the capability.
void Enable(unsigned int capability, bool on);
// glEnableClientState or glDisableClientState of the array.
void EnableClientState(unsigned int array, bool on);

// Swap bytes, alignment, row length and, where OpenGL 1.2 is supported, image
// height of the pack or unpack state. The skip and LSB-first parameters stay.
void SetupPixelPack(unsigned char swapBytes, unsigned int alignment, unsigned int rowLength,
                    unsigned int imageHeight);
void SetupPixelUnpack(unsigned char swapBytes, unsigned int alignment, unsigned int rowLength,
                      unsigned int imageHeight);

} // namespace quillomard::gl_tools
