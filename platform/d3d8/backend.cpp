// Choosing the raster back end.
#include "platform/d3d8/backend.h"

#include "platform/d3d8/d3d8.h"
#include "platform/d3d8/software/softwarebackend.h"

#include <cstdlib>
#include <cstring>

namespace quillomard::platform
{

namespace d3d8
{

namespace
{

// Every back end, in order of preference.
const RasterBackend* const kBackends[] = {&SoftwareBackend()};

const RasterBackend& Choose()
{
    const char* forced = std::getenv("QM_D3D8_BACKEND");
    // A name in the variable rules out every other back end before it is initialized; with none
    // set, the first that initializes wins.
    for (const RasterBackend* backend : kBackends)
        if ((!forced || std::strcmp(forced, backend->name) == 0) && backend->initialize())
            return *backend;
    // An unknown name ends here, so callers still get a back end.
    SoftwareBackend().initialize();
    return SoftwareBackend();
}

} // namespace

const RasterBackend& Backend()
{
    // The choice runs once, even with threads racing to the first call; later changes to the
    // variable do nothing.
    static const RasterBackend& chosen = Choose();
    return chosen;
}

} // namespace d3d8

void SetRasterThreadCount(unsigned int count)
{
    d3d8::Backend().setThreadCount(count);
}

unsigned int GetRasterThreadCount()
{
    return d3d8::Backend().threadCount();
}

} // namespace quillomard::platform
