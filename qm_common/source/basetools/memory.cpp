/*
 * Turns failed allocations into exceptions and decides when a refilled buffer changes size. The
 * sentry swaps the process's new-handler in and out; the buffer base compares the largest request
 * of one cycle with that of the cycle before, and every size change goes through DoReserve.
 */
#include "basetools/memory.h"

#include "basetools/exception.h"
#include "platform/newhandler.h"

#include <string>

namespace quillomard
{

namespace
{

// Per thread, so one thread's failure does not cost another its message.
thread_local bool t_inThrowingHandler = false;

void ThrowNoMemory()
{
    // Building the message allocates too. Should that fail, the handler is
    // entered again: it then throws without a message instead of recursing.
    if (t_inThrowingHandler)
        throw NoMemoryException();
    struct Entered
    {
        Entered() { t_inThrowingHandler = true; }
        ~Entered() { t_inThrowingHandler = false; }
    } entered;
    QM_THROW(NoMemoryException,
             "Failed to allocate " + std::to_string(platform::FailedAllocationSize()) + " bytes");
}

} // namespace

NewThrowsExceptionSentry::NewThrowsExceptionSentry()
    : m_previousHandler(std::set_new_handler(&ThrowNoMemory))
{
}

NewThrowsExceptionSentry::~NewThrowsExceptionSentry()
{
    const std::new_handler replaced = std::set_new_handler(m_previousHandler);
    VERIFY(replaced == &ThrowNoMemory,
           "quillomard-new-handler was unhooked by non-quillomard code.");
}

AdaptiveBufferBase::~AdaptiveBufferBase() = default;

void AdaptiveBufferBase::SetMinSize(unsigned int n)
{
    m_minSize = n;
    if (m_size < n)
        DoReserve(n);
    m_stableCycles = 0;
}

void AdaptiveBufferBase::ForceMinSize()
{
    DoReserve(m_minSize);
    m_stableCycles = 0;
}

void AdaptiveBufferBase::BeginReserveCycle()
{
    m_lastCycleMax = m_cycleMax;
    m_cycleMax = 0;
}

void AdaptiveBufferBase::ReserveSpace(unsigned int n)
{
    if (n > m_cycleMax)
        m_cycleMax = n;
    // With a minimum of 64, a first request for 10 allocates 64.
    if (m_size < n)
        DoReserve(n > m_minSize ? n : m_minSize);
}

// Example: size 100, minimum 10, two stable cycles required. After a cycle peaking at 100, three
// peaking at 40 bring the stable count to 0, 1 and 2; the third shrinks the buffer to 40.
void AdaptiveBufferBase::EndReserveCycle()
{
    if (m_lastCycleMax == m_cycleMax)
        ++m_stableCycles;
    else
        m_stableCycles = 0;
    if (m_stableCycles >= m_minStableCycles && m_cycleMax < m_size && m_cycleMax > m_minSize)
        DoReserve(m_cycleMax);
}

void AdaptiveBufferBase::DoReserve(unsigned int n)
{
    // The size follows the storage actually held, also when allocating throws.
    FreeStorage();
    m_size = 0;
    if (n != 0)
    {
        AllocateStorage(n);
        m_size = n;
    }
}

} // namespace quillomard
