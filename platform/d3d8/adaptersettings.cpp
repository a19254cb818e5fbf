/*
 * Holds the one process-wide settings object; readers get a reference, so a later set changes what
 * they see.
 */
#include "platform/d3d8/adaptersettings.h"

namespace quillomard::platform::d3d8
{

namespace
{

AdapterSettings& Settings()
{
    static AdapterSettings settings;
    return settings;
}

} // namespace

void SetAdapterSettings(const AdapterSettings& settings)
{
    Settings() = settings;
}

const AdapterSettings& GetAdapterSettings()
{
    return Settings();
}

} // namespace quillomard::platform::d3d8
