#include "framework/kernel.h"

#include "basetools/assertion.h"
#include "platform/typename.h"

#include <typeinfo>

namespace quillomard
{
namespace
{

std::string KernelClassName()
{
    return FormatClassName(platform::TypeName(typeid(Kernel)));
}

} // namespace

Kernel* Kernel::s_instance = nullptr;

Kernel* Kernel::InstancePtr()
{
    ASSERT(s_instance != nullptr, KernelClassName() + " singleton is not created.");
    return s_instance;
}

Kernel& Kernel::Instance()
{
    Kernel* const instance = InstancePtr();
    if (instance == nullptr)
        QM_THROW(InvalidUsageException, KernelClassName() + " singleton is not created.");
    return *instance;
}

Kernel::Kernel()
{
    ASSERT(s_instance == nullptr, KernelClassName() + " singleton already created.");
    s_instance = this;
}

Kernel::~Kernel()
{
    ASSERT(s_instance != nullptr, "Destructing non-existent " + KernelClassName() + " singleton.");
    // A kernel that was replaced leaves its successor registered.
    if (s_instance == this)
        s_instance = nullptr;
}

} // namespace quillomard
