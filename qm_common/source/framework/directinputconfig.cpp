/*
 * Compares two DirectInput configurations by their effect and prints one as text. The comparison
 * is a chain of early exits in which an earlier switch decides whether the later fields matter.
 * The dump makes no such choice and writes the stored values as they are, including those the
 * comparison would pass over.
 */
#include "framework/directinputconfig.h"

#include "basetools/effectors.h"

#include <ostream>

namespace quillomard
{
namespace
{

const char* FlagText(bool flag)
{
    return flag ? "true" : "false";
}

} // namespace

bool DirectInputConfig::IsLogicallyEqual(const DirectInputConfig& other) const
{
    if (EnableDirectInput != other.EnableDirectInput)
        return false;
    if (!EnableDirectInput)
        return true;
    if (UseLastVersion != other.UseLastVersion)
        return false;
    // Both sides agree on UseLastVersion by now. With it on, stored versions 7 and 8 still count
    // as equal; with it off, they differ.
    if (!UseLastVersion && DirectInputVersion != other.DirectInputVersion)
        return false;
    return EnableFullscreenExclusiveMode == other.EnableFullscreenExclusiveMode &&
           UseAtDeviceInit == other.UseAtDeviceInit;
}

void DirectInputConfig::Dump(std::ostream& out, unsigned int indent) const
{
    out << TabEffector(indent) << "EnableDirectInput............: " << FlagText(EnableDirectInput)
        << newline;
    out << TabEffector(indent) << "UseLastVersion...............: " << FlagText(UseLastVersion)
        << newline;
    out << TabEffector(indent) << "DirectInputVersion...........: " << DirectInputVersion
        << newline;
    out << TabEffector(indent)
        << "EnableFullscreenExclusiveMode: " << FlagText(EnableFullscreenExclusiveMode) << newline;
    out << TabEffector(indent) << "UseAtDeviceInit..............: " << FlagText(UseAtDeviceInit)
        << newline;
}

} // namespace quillomard
