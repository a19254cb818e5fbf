// The exception classes of the framework core and its plug-ins. The failure
// description tells them apart by dynamic type, so they are declared here, in
// the library, whoever throws them: the kernel program, generic extensions,
// an application's own subsystems, the video subsystems and renderers, and
// the input drivers and proxies. ApplicationException and GUIException are
// declared with the exception root.
#pragma once

#include "basetools/exception.h"

namespace quillomard
{

QM_DECLARE_EXCEPTION(KernelException);
QM_DECLARE_EXCEPTION(GenericExtensionException);
QM_DECLARE_EXCEPTION(GenericSubsystemException);
QM_DECLARE_EXCEPTION(VideoSubsystemException);
// Window creation failed in a way another video configuration may avoid.
QM_DECLARE_EXCEPTION(VideoSubsystemRecoverableException);
QM_DECLARE_EXCEPTION(VideoRendererException);
QM_DECLARE_EXCEPTION(HIDException);
QM_DECLARE_EXCEPTION(HIDDriverException);
QM_DECLARE_EXCEPTION(DirectInputProxyException);

} // namespace quillomard
