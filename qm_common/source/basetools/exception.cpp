/*
 * Stores the message and source position that a thrown error carries, and turns them, like type
 * names and addresses, into text. Each setter raises a flag beside its value, and MakeDescription
 * prints a part when the caller asks for it and its flag is up. Class names pass from GetClassName
 * through the type_info overload of FormatClassName to the string overload, which strips the
 * prefix.
 */
#include "basetools/exception.h"

#include "basetools/syncprimitives.h"
#include "platform/typename.h"

#include <cinttypes>
#include <cstdio>

namespace quillomard
{

Exception::~Exception() = default;

// A class declared with QM_DECLARE_EXCEPTION needs its line here, or its destructor has no
// definition and code that throws it does not link.
QM_DEFINE_EXCEPTION(NoMemoryException);
QM_DEFINE_EXCEPTION(SystemResourceException);
QM_DEFINE_EXCEPTION(MatrixNotInvertibleException);
QM_DEFINE_EXCEPTION(CommandLineErrorException);
QM_DEFINE_EXCEPTION(InvalidUsageException);
QM_DEFINE_EXCEPTION(SerializationException);
QM_DEFINE_EXCEPTION(DeserializationException);
QM_DEFINE_EXCEPTION(ApplicationException);
QM_DEFINE_EXCEPTION(GUIException);

void Exception::SetMessage(const std::string& message)
{
    m_message = message;
    // The flag, not the text, records presence, so an empty message still counts as set.
    m_hasMessage = true;
}

void Exception::SetFileLine(const std::string& file, unsigned int line)
{
    m_file = file;
    m_line = line;
    m_hasFileLine = true;
}

std::string Exception::GetClassName() const
{
    return FormatClassName(typeid(*this));
}

std::string Exception::MakeDescription(bool withClassName, bool withFileLine,
                                       bool withMessage) const
{
    // Settled first because the prefix written after one part depends on which part follows:
    // without a position, the class name is followed directly by "\n! ".
    const bool showFileLine = withFileLine && m_hasFileLine;
    const bool showMessage = withMessage && m_hasMessage;
    std::string text;
    if (withClassName)
    {
        text += GetClassName();
        if (showFileLine)
            text += "\n@ ";
        else if (showMessage)
            text += "\n! ";
    }
    if (showFileLine)
    {
        text += m_file + "(" + std::to_string(m_line) + ")";
        if (showMessage)
            text += "\n! ";
    }
    if (showMessage)
        text += m_message;
    return text;
}

std::string FormatClassName(const std::string& typeName)
{
    static const std::string structPrefix = "struct ";
    static const std::string classPrefix = "class ";
    if (typeName.size() > structPrefix.size() && typeName.starts_with(structPrefix))
        return typeName.substr(structPrefix.size());
    if (typeName.size() > classPrefix.size() && typeName.starts_with(classPrefix))
        return typeName.substr(classPrefix.size());
    return typeName;
}

std::string FormatClassName(const std::type_info& type)
{
    return FormatClassName(platform::TypeName(type));
}

std::string FormatObjectName(const std::string& typeName, const void* address)
{
    // Two digits for each byte and the final NUL: 17 characters with 8-byte pointers, where
    // address 0xAB becomes 00000000000000AB.
    char digits[2 * sizeof(void*) + 1];
    std::snprintf(digits, sizeof digits, "%0*" PRIXPTR, static_cast<int>(2 * sizeof(void*)),
                  reinterpret_cast<std::uintptr_t>(address));
    return FormatClassName(typeName) + "@0x" + digits;
}

std::string FormatSourceCodeLocation(const std::string& file, unsigned int line,
                                     bool asKernelObjectName)
{
    std::string location = file + "(" + std::to_string(line) + ")";
    if (asKernelObjectName)
        ForceWinKernelName(location);
    return location;
}

} // namespace quillomard
