/*
 * Builds the class-name messages and throws the missing-instance exception, outside the
 * SingletonSlot template that uses them.
 */
#include "basetools/singletonslot.h"

namespace quillomard
{

std::string MakeSingletonMessage(const std::type_info& type, const char* what)
{
    return FormatClassName(type) + what;
}

void ThrowSingletonNotCreated(const std::type_info& type)
{
    QM_THROW(InvalidUsageException, MakeSingletonMessage(type, " singleton is not created."));
}

} // namespace quillomard
