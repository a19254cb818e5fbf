// The recursive lock under the framework's critical sections: the owning
// thread may take it again and leaves it as often as it took it; a try never
// blocks. Leaving a lock the caller does not hold changes nothing.
#pragma once

namespace quillomard::platform
{

// Opaque storage for the system lock; only the functions below touch it.
struct CRITICAL_SECTION
{
    alignas(16) unsigned char opaque[64];
};

void InitializeCriticalSection(CRITICAL_SECTION& section);
void DeleteCriticalSection(CRITICAL_SECTION& section);
void EnterCriticalSection(CRITICAL_SECTION& section);
bool TryEnterCriticalSection(CRITICAL_SECTION& section);
void LeaveCriticalSection(CRITICAL_SECTION& section);

} // namespace quillomard::platform
