/*
 * Holds the static state behind the kernel interface, the registered instance and two borrowed
 * stream pointers, and turns pointers that may be null into references. Each such accessor asserts
 * first and then throws on null.
 */
#include "framework/kernel.h"

#include "basetools/assertion.h"

namespace quillomard
{

SingletonSlot<Kernel> Kernel::s_singleton;
std::ostream* Kernel::s_conOut = nullptr;
std::ostream* Kernel::s_logOut = nullptr;

Kernel::Kernel()
{
    // This runs before the derived constructor, so the instance is reachable while its pure
    // virtual operations cannot be called yet.
    s_singleton.Register(this);
}

Kernel::~Kernel()
{
    // A kernel that was replaced leaves its successor registered.
    s_singleton.Unregister(this);
}

Application& Kernel::GetApplication()
{
    // Fetched once, so the pointer tested is the one returned.
    Application* application = GetApplicationPtr();
    ASSERT(application != nullptr, "No active application.");
    if (application == nullptr)
        QM_THROW(InvalidUsageException, "No active application.");
    return *application;
}

VideoRenderer& Kernel::GetActiveVideoRenderer()
{
    VideoRenderer* renderer = GetActiveVideoRendererPtr();
    ASSERT(renderer != nullptr, "No active video-renderer.");
    if (renderer == nullptr)
        QM_THROW(InvalidUsageException, "No active video-renderer.");
    return *renderer;
}

void Kernel::SetOutputStreams(std::ostream& console, std::ostream& log)
{
    // Only addresses are kept: both streams must outlive their use here, until ClearOutputStreams
    // or a replacement.
    s_conOut = &console;
    s_logOut = &log;
}

void Kernel::ClearOutputStreams()
{
    s_conOut = nullptr;
    s_logOut = nullptr;
}

void Kernel::GetOutputStreams(std::ostream*& console, std::ostream*& log)
{
    // Either result may be null, and SetOutputStreams takes references, so restoring an empty
    // state goes through ClearOutputStreams.
    console = s_conOut;
    log = s_logOut;
}

namespace
{

std::ostream& CheckedStream(std::ostream* stream, const char* message)
{
    ASSERT(stream != nullptr, message);
    if (stream == nullptr)
        QM_THROW(InvalidUsageException, message);
    return *stream;
}

} // namespace

std::ostream& GetConOut()
{
    return CheckedStream(Kernel::s_conOut, "Kernel console stream not set up.");
}

std::ostream& GetLogOut()
{
    return CheckedStream(Kernel::s_logOut, "Kernel log stream not set up.");
}

} // namespace quillomard
