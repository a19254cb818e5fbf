// What the kernel caught when a level ended with an exception, handed to the
// application at shutdown: the level, and one flag per exception family the
// exception belongs to. One exception may set several flags (a kernel
// exception is also a framework exception).
#pragma once

#include "framework/kernellevel.h"

#include <exception>

namespace quillomard
{

class Exception;

class FailureDesc
{
public:
    // Level 0, nothing caught.
    FailureDesc() : FailureDesc(KernelLevel_ProcessSetup, nullptr, nullptr) {}
    // Either pointer may be null; the framework exception is classified by
    // its dynamic type.
    FailureDesc(eKernelLevel level, const Exception* frameworkException,
                const std::exception* stdException);

    eKernelLevel KernelLevel;
    bool FromStdException;
    bool FromException;
    bool FromKernelException;
    bool FromGUIException;
    bool FromGenericExtensionException;
    bool FromApplicationException;
    bool FromVideoSubsystemException; // also the recoverable one
    bool FromVideoRendererException;
    bool FromHIDException; // HID, HID-driver and DirectInput-proxy exceptions
    bool FromGenericSubsystemException;
};

} // namespace quillomard
