// The software raster back end: the rasteriser on the calling thread and a
// pool of worker threads that take bands of rows in turn. It lives for the
// rest of the process once started; its threads wait while there is no work.
#pragma once

#include "platform/d3d8/backend.h"

namespace quillomard::platform::d3d8
{

const RasterBackend& SoftwareBackend();

} // namespace quillomard::platform::d3d8
