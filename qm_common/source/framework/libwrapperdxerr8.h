// The generic-extension interface "LibWrapperDXErr8": a plug-in lends its
// DirectX 8 error-text function to the rest of the process, so that neither
// the library nor the kernel links the error-text library. The kernel calls
// Initialize on the wrapper once at start-up; the wrapper stores its function
// with SetProcAddresses.
//
// The stored address points into the lending plug-in, so it must go before
// that plug-in is unloaded: the lending object takes it back in its
// destructor (the kernel deletes plug-in objects before it unloads their
// files), the lending file takes its function back as it is unloaded, and
// anyone may take it back earlier with InvalidateProcAddresses.
#pragma once

#include "framework/genericextension.h"

#include <cstdint>
#include <string>

namespace quillomard
{

class LibWrapperDXErr8 : public GenericExtension
{
public:
    // Result code in, zero-terminated text out.
    using ErrorDescriptionFunction = const char* (*)(std::int32_t resultCode);

    // Takes the address back when this object lent it.
    ~LibWrapperDXErr8() override;

    std::string GetGenericExtensionInterfaceName() override;

    virtual void Initialize() = 0;

    static void InvalidateProcAddresses();
    // Empties the slot only while it holds function: what a lending plug-in
    // calls as its file is unloaded, whether or not its object went first.
    static void InvalidateProcAddresses(ErrorDescriptionFunction function);

    // The lent function's text for the code (the low 32 bits, as the result
    // type has), or "LibWrapperDXErr8 not initialized" while none is lent.
    // Any thread.
    static std::string DXGetErrorDescription8(long resultCode);

protected:
    LibWrapperDXErr8() = default;
    // A copy lends nothing until it calls SetProcAddresses itself.
    LibWrapperDXErr8(const LibWrapperDXErr8& other) : GenericExtension(other) {}
    LibWrapperDXErr8& operator=(const LibWrapperDXErr8& other)
    {
        GenericExtension::operator=(other);
        return *this;
    }

    // Replaces any earlier address; this object becomes the lender. Null
    // empties the slot.
    void SetProcAddresses(ErrorDescriptionFunction function);
};

} // namespace quillomard
