// The process-wide registry of sample-format conversions: transfer handlers
// fill a destination container from a source of (possibly) another format;
// convert handlers rewrite one container in place for a format of the same
// byte size. Both tables are keyed by (destination format, source format), in
// that order everywhere. A pair without an entry is unsupported: nothing is
// composed or derived from other entries.
//
// The tables hold plain pointers and never own a handler; a registered
// handler must outlive its registration. The constructor registers the
// default handlers, which live as long as the library.
//
// Singleton: the constructor registers the instance, the destructor withdraws
// it. Using the registry while none exists is a programming error: the debug
// build shows "quillomard::SignalOperationsManager singleton is not
// created."; InstancePtr then answers null, and Instance throws
// InvalidUsageException in every build rather than hand out a null reference.
// No locks: one thread at a time creates, fills, uses and destroys it.
#pragma once

#include "dataobjects/sampleformat.h"
#include "dataobjects/signalbase.h"

#include <cstdint>
#include <map>

namespace quillomard
{

class SignalOperationsManager
{
public:
    class HandlerKey
    {
    public:
        HandlerKey(eSampleFormat destination, eSampleFormat source)
            : m_destination(destination), m_source(source)
        {
        }

        eSampleFormat GetDestination() const { return m_destination; }
        eSampleFormat GetSource() const { return m_source; }

        // Destination first, then source, both as signed 32-bit codes.
        bool operator<(const HandlerKey& other) const
        {
            const auto d = static_cast<std::int32_t>(m_destination);
            const auto otherD = static_cast<std::int32_t>(other.m_destination);
            if (d != otherD)
                return d < otherD;
            return static_cast<std::int32_t>(m_source) < static_cast<std::int32_t>(other.m_source);
        }

    private:
        eSampleFormat m_destination;
        eSampleFormat m_source;
    };

    // Writes every destination sample from the source sample of the same
    // index. The caller has made the sample counts equal.
    class TransferSamplesHandler
    {
    public:
        TransferSamplesHandler() = default;
        TransferSamplesHandler(const TransferSamplesHandler&) = default;
        TransferSamplesHandler& operator=(const TransferSamplesHandler&) = default;
        virtual ~TransferSamplesHandler();

        virtual void Handle(SignalBase& destination, const SignalBase& source);
    };

    // Rewrites the samples of signal, still labelled with their old format,
    // into the layout of newFormat; the caller relabels afterwards.
    class ConvertSamplesHandler
    {
    public:
        ConvertSamplesHandler() = default;
        ConvertSamplesHandler(const ConvertSamplesHandler&) = default;
        ConvertSamplesHandler& operator=(const ConvertSamplesHandler&) = default;
        virtual ~ConvertSamplesHandler();

        virtual void Handle(SignalBase& signal, eSampleFormat newFormat);
    };

    static SignalOperationsManager& Instance();
    static SignalOperationsManager* InstancePtr();

    SignalOperationsManager();
    // Copies share the handlers and are not registered as the instance.
    SignalOperationsManager(const SignalOperationsManager&) = default;
    SignalOperationsManager& operator=(const SignalOperationsManager&) = default;
    // Withdraws the registration when this object is the instance; destroying
    // a copy, or a registry that another one replaced, leaves the current
    // instance registered.
    ~SignalOperationsManager();

    // An entry of the same key is replaced; its handler is left alone.
    void RegisterTransferHandler(eSampleFormat destination, eSampleFormat source,
                                 TransferSamplesHandler& handler);
    void RegisterConvertHandler(eSampleFormat destination, eSampleFormat source,
                                ConvertSamplesHandler& handler);
    // Nothing happens for a pair without an entry.
    void UnregisterTransferHandler(eSampleFormat destination, eSampleFormat source);
    void UnregisterConvertHandler(eSampleFormat destination, eSampleFormat source);
    void UnregisterAllTransferHandlers();
    void UnregisterAllConvertHandlers();
    // Replace the entries of the default pairs and leave every other entry.
    void RegisterDefaultTransferHandlers();
    void RegisterDefaultConvertHandlers();

    // Null when the pair has no entry.
    TransferSamplesHandler* GetTransferHandler(eSampleFormat destination,
                                               eSampleFormat source) const;
    ConvertSamplesHandler* GetConvertHandler(eSampleFormat destination, eSampleFormat source) const;
    bool IsTransferSupported(eSampleFormat destination, eSampleFormat source) const
    {
        return GetTransferHandler(destination, source) != nullptr;
    }
    bool IsConversionSupported(eSampleFormat destination, eSampleFormat source) const
    {
        return GetConvertHandler(destination, source) != nullptr;
    }

private:
    std::map<HandlerKey, TransferSamplesHandler*> m_transferHandlers;
    std::map<HandlerKey, ConvertSamplesHandler*> m_convertHandlers;

    static SignalOperationsManager* s_pInstanceSignalOperationsManager;
};

} // namespace quillomard
