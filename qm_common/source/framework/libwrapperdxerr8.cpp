/*
 * Holds one process-wide slot with the lent error-text function and its lender. Each access takes
 * the slot's lock, and a later lender simply replaces an earlier one. The function and the lender
 * are set and cleared together, so an empty slot has neither.
 */
#include "framework/libwrapperdxerr8.h"

#include <mutex>

namespace quillomard
{

namespace
{

// The lent function and the object that lent it, under one lock so that a
// caller never runs a function whose plug-in is being unloaded.
struct LentFunction
{
    std::mutex lock;
    LibWrapperDXErr8::ErrorDescriptionFunction function = nullptr;
    const LibWrapperDXErr8* lender = nullptr;
};

LentFunction& Lent()
{
    // Built on first use, which C++ makes thread-safe, so the slot is ready even for a call made
    // during static initialisation.
    static LentFunction lent;
    return lent;
}

} // namespace

LibWrapperDXErr8::~LibWrapperDXErr8()
{
    LentFunction& lent = Lent();
    const std::lock_guard<std::mutex> guard(lent.lock);
    // If another object has lent its function since, the slot is that object's and stays filled.
    if (lent.lender == this)
    {
        lent.function = nullptr;
        lent.lender = nullptr;
    }
}

std::string LibWrapperDXErr8::GetGenericExtensionInterfaceName()
{
    return "LibWrapperDXErr8";
}

void LibWrapperDXErr8::SetProcAddresses(ErrorDescriptionFunction function)
{
    LentFunction& lent = Lent();
    const std::lock_guard<std::mutex> guard(lent.lock);
    lent.function = function;
    lent.lender = function != nullptr ? this : nullptr;
}

void LibWrapperDXErr8::InvalidateProcAddresses()
{
    LentFunction& lent = Lent();
    const std::lock_guard<std::mutex> guard(lent.lock);
    lent.function = nullptr;
    lent.lender = nullptr;
}

void LibWrapperDXErr8::InvalidateProcAddresses(ErrorDescriptionFunction function)
{
    LentFunction& lent = Lent();
    const std::lock_guard<std::mutex> guard(lent.lock);
    if (lent.function != function)
        return;
    lent.function = nullptr;
    lent.lender = nullptr;
}

std::string LibWrapperDXErr8::DXGetErrorDescription8(long resultCode)
{
    LentFunction& lent = Lent();
    const std::lock_guard<std::mutex> guard(lent.lock);
    if (lent.function == nullptr)
        return "LibWrapperDXErr8 not initialized";
    // Runs under the lock, so the lent function must not call back into this class: the mutex is
    // not recursive.
    const char* text = lent.function(static_cast<std::int32_t>(resultCode));
    // The text is copied before the lock is released, because it may live in the plug-in. A null
    // text becomes an empty string.
    return text != nullptr ? std::string(text) : std::string();
}

} // namespace quillomard
