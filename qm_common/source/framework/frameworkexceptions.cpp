/*
 * Pairs each exception class declared in the header with one definition line; a class added there
 * needs its line here as well.
 */
#include "framework/frameworkexceptions.h"

namespace quillomard
{

QM_DEFINE_EXCEPTION(KernelException);
QM_DEFINE_EXCEPTION(GenericExtensionException);
QM_DEFINE_EXCEPTION(GenericSubsystemException);
QM_DEFINE_EXCEPTION(VideoSubsystemException);
QM_DEFINE_EXCEPTION(VideoSubsystemRecoverableException);
QM_DEFINE_EXCEPTION(VideoRendererException);
QM_DEFINE_EXCEPTION(HIDException);
QM_DEFINE_EXCEPTION(HIDDriverException);
QM_DEFINE_EXCEPTION(DirectInputProxyException);

} // namespace quillomard
