/*
 * Counts painting start-ups once fontconfig has initialised, handing out token numbers from 1
 * upward.
 */
#include "platform/paint/startup.h"

#include <fontconfig/fontconfig.h>

#include <atomic>

namespace quillomard::platform::paint
{

namespace
{

std::atomic<unsigned int> g_startups{0};
std::atomic<std::uintptr_t> g_lastToken{0};

} // namespace

bool StartupPainting(std::uintptr_t& token)
{
    token = 0;
    if (!FcInit())
        return false;
    ++g_startups;
    token = ++g_lastToken;
    return true;
}

void ShutdownPainting(std::uintptr_t token)
{
    if (token == 0)
        return;
    unsigned int count = g_startups.load();
    // A failed exchange reloads count, so the zero test runs again on the fresh value; a plain
    // decrement at 0 would wrap round.
    while (count > 0 && !g_startups.compare_exchange_weak(count, count - 1))
    {
    }
}

unsigned int GetPaintingStartupCount()
{
    return g_startups.load();
}

} // namespace quillomard::platform::paint
