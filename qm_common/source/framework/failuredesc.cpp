/*
 * Sorts a caught exception into families by testing its dynamic type against each of them while
 * the description is constructed. The flags are worked out independently, so overlapping families
 * need no order of precedence.
 */
#include "framework/failuredesc.h"

#include "framework/frameworkexceptions.h"

namespace quillomard
{

namespace
{

// The fold joins one cast per listed family with "or" and stops at the first that succeeds. A
// dynamic_cast of a null pointer yields null, so without a framework exception all family flags
// come out false.
template <class... Families>
bool IsOneOf(const Exception* exception)
{
    return ((dynamic_cast<const Families*>(exception) != nullptr) || ...);
}

} // namespace

FailureDesc::FailureDesc(eKernelLevel level, const Exception* frameworkException,
                         const std::exception* stdException)
    : KernelLevel(level), FromStdException(stdException != nullptr),
      FromException(frameworkException != nullptr),
      FromKernelException(IsOneOf<KernelException>(frameworkException)),
      FromGUIException(IsOneOf<GUIException>(frameworkException)),
      FromGenericExtensionException(IsOneOf<GenericExtensionException>(frameworkException)),
      FromApplicationException(IsOneOf<ApplicationException>(frameworkException)),
      FromVideoSubsystemException(
          IsOneOf<VideoSubsystemException, VideoSubsystemRecoverableException>(frameworkException)),
      FromVideoRendererException(IsOneOf<VideoRendererException>(frameworkException)),
      FromHIDException(
          IsOneOf<DirectInputProxyException, HIDDriverException, HIDException>(frameworkException)),
      FromGenericSubsystemException(IsOneOf<GenericSubsystemException>(frameworkException))
{
}

} // namespace quillomard
