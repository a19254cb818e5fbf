/*
 * Wraps the platform's event object and its single-instance flag, and bends names into a form the
 * system takes. Both constructors store the name in m_name and rewrite it there on request before
 * the object is made, so GetName returns the name actually used. A failed event throws, whereas a
 * flag that was not obtained leaves a null handle.
 */
#include "basetools/syncprimitives.h"

#include "basetools/exception.h"

#include <array>
#include <string_view>

namespace quillomard
{

void ForceWinKernelName(std::string& name)
{
    constexpr std::size_t maxLength = 260;
    if (name.size() > maxLength)
        name.resize(maxLength);

    constexpr std::array<std::string_view, 3> namespacePrefixes{"Local\\", "Global\\", "Session\\"};
    // Backslashes before this index survive: "Global\a\b" gives kept = 7 and becomes "Global\a/b".
    std::size_t kept = 0;
    for (std::string_view prefix : namespacePrefixes)
        if (name.starts_with(prefix))
        {
            kept = prefix.size();
            break;
        }

    for (std::size_t i = kept; i < name.size(); ++i)
        if (name[i] == '\\')
            name[i] = '/';
}

Event::Event(bool initialState, bool manualReset, const std::string& name, bool forceKernelName)
    : m_name(name)
{
    if (!m_name.empty() && forceKernelName)
        ForceWinKernelName(m_name);
    m_handle = platform::CreateEvent(manualReset, initialState, m_name);
    // The destructor does not run after a throwing constructor, so it never sees a null handle.
    if (!m_handle)
        QM_THROW(SystemResourceException, "CreateEvent() failed.");
}

Event::~Event()
{
    platform::CloseHandle(m_handle);
}

bool Event::Set()
{
    return platform::SetEvent(m_handle);
}

bool Event::Reset()
{
    return platform::ResetEvent(m_handle);
}

bool Event::WaitInfinite()
{
    // A failed wait also returns false here; Wait is the call that separates its outcomes.
    return platform::WaitForSingleObject(m_handle, platform::INFINITE) == platform::WAIT_OBJECT_0;
}

bool Event::Wait(unsigned int milliseconds, bool& timedOut)
{
    switch (platform::WaitForSingleObject(m_handle, milliseconds))
    {
    case platform::WAIT_OBJECT_0:
        timedOut = false;
        return true;
    case platform::WAIT_TIMEOUT:
        timedOut = true;
        return true;
    default:
        timedOut = false;
        return false;
    }
}

SingleInstanceFlagSentry::SingleInstanceFlagSentry(const std::string& name, bool forceKernelName)
    : m_name(name)
{
    if (m_name.empty())
        return;
    if (forceKernelName)
        ForceWinKernelName(m_name);
    m_handle = platform::AcquireSingleInstanceFlag(m_name, m_problem);
}

SingleInstanceFlagSentry::~SingleInstanceFlagSentry()
{
    platform::ReleaseSingleInstanceFlag(m_handle);
}

} // namespace quillomard
