/*
 * Keeps two maps from a (destination, source) format pair to a handler pointer, and the static
 * pointer through which callers reach the registered instance. Construction publishes the object
 * and then fills both tables with the defaults; destruction empties the tables and withdraws the
 * static pointer if it still refers to this object. Registration, removal and lookup all build the
 * same HandlerKey, so swapping the two formats in a call addresses a different entry.
 */
#include "dataobjects/signaloperationsmanager.h"

#include "basetools/assertion.h"
#include "basetools/exception.h"

#include <typeinfo>

namespace quillomard
{
namespace
{

std::string ManagerClassName()
{
    return FormatClassName(typeid(SignalOperationsManager));
}

// Handler appears only in the return type and cannot be deduced, so callers name both template
// arguments. The search uses find because the table is const and a lookup must not add an entry; a
// missing pair gives null.
template <typename Table, typename Handler>
Handler* Find(const Table& table, eSampleFormat destination, eSampleFormat source)
{
    const auto entry = table.find(SignalOperationsManager::HandlerKey(destination, source));
    return entry == table.end() ? nullptr : entry->second;
}

} // namespace

SignalOperationsManager* SignalOperationsManager::s_pInstanceSignalOperationsManager = nullptr;

SignalOperationsManager::TransferSamplesHandler::~TransferSamplesHandler() = default;

// A handler that does not override this leaves the destination as it was, yet its pair still
// counts as supported, because the support queries test only for an entry.
void SignalOperationsManager::TransferSamplesHandler::Handle(SignalBase&, const SignalBase&) {}

SignalOperationsManager::ConvertSamplesHandler::~ConvertSamplesHandler() = default;

void SignalOperationsManager::ConvertSamplesHandler::Handle(SignalBase&, eSampleFormat) {}

SignalOperationsManager* SignalOperationsManager::InstancePtr()
{
    ASSERT(s_pInstanceSignalOperationsManager != nullptr,
           ManagerClassName() + " singleton is not created.");
    return s_pInstanceSignalOperationsManager;
}

SignalOperationsManager& SignalOperationsManager::Instance()
{
    SignalOperationsManager* const instance = InstancePtr();
    // The null test is needed besides the assertion in InstancePtr, which does not keep a null
    // from being returned; dereferencing it would be undefined behaviour.
    if (instance == nullptr)
        QM_THROW(InvalidUsageException, ManagerClassName() + " singleton is not created.");
    return *instance;
}

SignalOperationsManager::SignalOperationsManager()
{
    ASSERT(s_pInstanceSignalOperationsManager == nullptr,
           ManagerClassName() + " singleton already created.");
    // Takes over the registration even when another instance holds it. The earlier object stays
    // alive with its own tables but is no longer reached through Instance.
    s_pInstanceSignalOperationsManager = this;
    RegisterDefaultTransferHandlers();
    RegisterDefaultConvertHandlers();
}

SignalOperationsManager::~SignalOperationsManager()
{
    // Clearing drops the pointers only; no handler is deleted, since the tables do not own them.
    UnregisterAllConvertHandlers();
    UnregisterAllTransferHandlers();
    ASSERT(s_pInstanceSignalOperationsManager != nullptr,
           "Destructing non-existent " + ManagerClassName() + " singleton.");
    // If A is created and then B, the pointer refers to B: destroying A leaves it alone,
    // destroying B sets it to null.
    if (s_pInstanceSignalOperationsManager == this)
        s_pInstanceSignalOperationsManager = nullptr;
}

void SignalOperationsManager::RegisterTransferHandler(eSampleFormat destination,
                                                      eSampleFormat source,
                                                      TransferSamplesHandler& handler)
{
    // A plain insert would keep the old pointer for a key that is already present;
    // insert_or_assign lets the latest registration win.
    m_transferHandlers.insert_or_assign(HandlerKey(destination, source), &handler);
}

void SignalOperationsManager::RegisterConvertHandler(eSampleFormat destination,
                                                     eSampleFormat source,
                                                     ConvertSamplesHandler& handler)
{
    m_convertHandlers.insert_or_assign(HandlerKey(destination, source), &handler);
}

void SignalOperationsManager::UnregisterTransferHandler(eSampleFormat destination,
                                                        eSampleFormat source)
{
    m_transferHandlers.erase(HandlerKey(destination, source));
}

void SignalOperationsManager::UnregisterConvertHandler(eSampleFormat destination,
                                                       eSampleFormat source)
{
    m_convertHandlers.erase(HandlerKey(destination, source));
}

void SignalOperationsManager::UnregisterAllTransferHandlers()
{
    m_transferHandlers.clear();
}

void SignalOperationsManager::UnregisterAllConvertHandlers()
{
    m_convertHandlers.clear();
}

SignalOperationsManager::TransferSamplesHandler*
SignalOperationsManager::GetTransferHandler(eSampleFormat destination, eSampleFormat source) const
{
    return Find<decltype(m_transferHandlers), TransferSamplesHandler>(m_transferHandlers,
                                                                      destination, source);
}

SignalOperationsManager::ConvertSamplesHandler*
SignalOperationsManager::GetConvertHandler(eSampleFormat destination, eSampleFormat source) const
{
    return Find<decltype(m_convertHandlers), ConvertSamplesHandler>(m_convertHandlers, destination,
                                                                    source);
}

} // namespace quillomard
