// Synchronisation primitives and the naming rule of system objects.
//
// None of these objects is copied: each owns its system object alone.
#pragma once

#include "platform/criticalsection.h"
#include "platform/event.h"
#include "platform/singleinstanceflag.h"

#include <string>

namespace quillomard
{

// Makes any text a valid system-object name, in place: cut to 260 characters,
// then every backslash after a leading "Local\", "Global\" or "Session\"
// becomes a forward slash.
void ForceWinKernelName(std::string& name);

// A lock that its owning thread may take again; it leaves as often as it entered.
class CriticalSection
{
public:
    CriticalSection() { platform::InitializeCriticalSection(m_section); }
    ~CriticalSection() { platform::DeleteCriticalSection(m_section); }
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    void Enter() { platform::EnterCriticalSection(m_section); }
    // Never blocks; true when the caller now holds the section.
    bool TryEnter() { return platform::TryEnterCriticalSection(m_section); }
    void Leave() { platform::LeaveCriticalSection(m_section); }

private:
    platform::CRITICAL_SECTION m_section;
};

// Holds a section for its scope.
class CriticalSectionSentry
{
public:
    explicit CriticalSectionSentry(CriticalSection& section) : m_section(&section)
    {
        m_section->Enter();
    }
    ~CriticalSectionSentry() { m_section->Leave(); }
    CriticalSectionSentry(const CriticalSectionSentry&) = delete;
    CriticalSectionSentry& operator=(const CriticalSectionSentry&) = delete;

private:
    CriticalSection* m_section;
};

// An event object. An auto-reset event (the default) releases one waiter per
// Set and resets itself. A named event is shared with every other event of
// the same name in the process: the first one's reset mode and state stand.
// Throws SystemResourceException "CreateEvent() failed." when the system
// refuses the event.
class Event
{
public:
    explicit Event(bool initialState = false, bool manualReset = false,
                   const std::string& name = std::string(), bool forceKernelName = true);
    ~Event();
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    platform::EventHandle GetHandle() const { return m_handle; }
    // The name after the naming rule; empty for an unnamed event.
    const std::string& GetName() const { return m_name; }

    bool Set();
    bool Reset();
    // True when the event was signalled.
    bool WaitInfinite();
    // True when the wait ended by signal (timedOut false) or by time-out
    // (timedOut true); false when the wait failed.
    bool Wait(unsigned int milliseconds, bool& timedOut);

private:
    platform::EventHandle m_handle = nullptr;
    std::string m_name;
};

// Whether this object is the one holder of a name, among all processes and
// within this one, for its whole life. The system frees the flag when the
// process ends however it ends. Never throws: an empty name, another holder
// and a refusal of the system all read as not acquired; GetProblem tells the
// last apart (the lock file's path and the system's reason).
class SingleInstanceFlagSentry
{
public:
    SingleInstanceFlagSentry(const std::string& name, bool forceKernelName);
    ~SingleInstanceFlagSentry();
    SingleInstanceFlagSentry(const SingleInstanceFlagSentry&) = delete;
    SingleInstanceFlagSentry& operator=(const SingleInstanceFlagSentry&) = delete;

    bool IsAcquired() const { return m_handle != nullptr; }
    const std::string& GetName() const { return m_name; }
    // Empty unless the flag could not be made at all.
    const std::string& GetProblem() const { return m_problem; }

private:
    platform::SingleInstanceFlagHandle m_handle = nullptr;
    std::string m_name;
    std::string m_problem;
};

} // namespace quillomard
