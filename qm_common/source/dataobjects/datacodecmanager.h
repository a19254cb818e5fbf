// The registry through which the process saves data objects to files and
// loads them back. Per data category it keeps ordered lists of encoders and
// decoders (list order is priority), a default parameter list per direction
// and a table of default file extensions per file-format name. A save offers
// the request to the category's encoders in order until one reports success;
// a load asks the decoders in order until one returns an object.
//
// The manager owns every registered codec and deletes it when it is
// unregistered or the manager goes. Names compare case-sensitively, byte by
// byte. Misuse (an unregistered category, a codec that is null, not on the
// heap or named twice) throws InvalidUsageException and changes nothing.
//
// Singleton without locks: one thread at a time builds, fills and uses it.
#pragma once

#include "basetools/namedparameter.h"
#include "dataobjects/codecparameters.h"
#include "dataobjects/datacodec.h"

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace quillomard
{

class DataCodecManager
{
public:
    DataCodecManager();
    ~DataCodecManager();
    DataCodecManager(const DataCodecManager&) = delete;
    DataCodecManager& operator=(const DataCodecManager&) = delete;

    // Without a manager: the debug variant's check, then InvalidUsageException.
    static DataCodecManager& Instance();
    static DataCodecManager* InstancePtr();

    // params null: the category's encoder default list. False when the data
    // or a name is null or empty, or no encoder accepted.
    bool SaveData(unsigned int category, const void* data, const std::string& fileName,
                  const std::string& fileFormat, const NamedParameterList* params);
    // A new object owned by the caller, or null. Only a regular file is handed
    // to the decoders.
    void* LoadData(unsigned int category, const std::string& fileName,
                   const NamedParameterList* params);
    // Why the last LoadData gave null, as a short phrase: the file's own
    // refusal ("no such file", "not a regular file", ...), else the first
    // reason a decoder gave (DataDecoder::GetLoadFailure). Empty after a
    // load, and when no decoder knew the file's format.
    const std::string& GetLoadFailure() const { return m_loadFailure; }

    void RegisterDataCategory(unsigned int category);
    bool IsDataCategoryRegistered(unsigned int category) const;

    void RegisterEncoder(DataEncoder* encoder);
    void RegisterDecoder(DataDecoder* decoder);
    bool IsEncoderRegistered(unsigned int category, const std::string& codecName) const;
    bool IsDecoderRegistered(unsigned int category, const std::string& codecName) const;
    // Puts first ahead of second by exchanging the two when second comes first.
    void PrioritizeEncoders(unsigned int category, const std::string& first,
                            const std::string& second);
    void PrioritizeDecoders(unsigned int category, const std::string& first,
                            const std::string& second);
    void UnregisterEncoder(unsigned int category, const std::string& codecName);
    void UnregisterDecoder(unsigned int category, const std::string& codecName);
    void UnregisterAllEncoders(unsigned int category);
    void UnregisterAllDecoders(unsigned int category);
    void UnregisterAllEncoders();
    void UnregisterAllDecoders();

    unsigned int GetNumEncoders(unsigned int category) const;
    unsigned int GetNumDecoders(unsigned int category) const;
    // The category must be registered and the index in range.
    const DataEncoder& GetEncoder(unsigned int category, unsigned int index) const;
    const DataDecoder& GetDecoder(unsigned int category, unsigned int index) const;

    // One line per codec: indent tabs, name, ": ", format list.
    void DumpRegisteredEncoders(unsigned int category, std::ostream& out,
                                unsigned int indent) const;
    void DumpRegisteredDecoders(unsigned int category, std::ostream& out,
                                unsigned int indent) const;

    // An empty extension erases the entry (and an emptied category's map).
    void SetDefaultFileFormatExtension(unsigned int category, const std::string& fileFormat,
                                       const std::string& extension);
    // extension = the entry, or the fallback and false.
    bool GetDefaultFileFormatExtension(unsigned int category, const std::string& fileFormat,
                                       std::string& extension, const std::string& fallback) const;
    void ClearDefaultFileFormatExtensions(unsigned int category);
    void ClearDefaultFileFormatExtensions();

    // Ignored for an unregistered category.
    void SetEncoderDefaultParamList(unsigned int category, const NamedParameterList& list);
    void SetDecoderDefaultParamList(unsigned int category, const NamedParameterList& list);
    // The initial list as it is now, completed by the factory.
    void SetEncoderDefaultParamList(unsigned int category, const CodecParameterFactory& factory);
    void SetDecoderDefaultParamList(unsigned int category, const CodecParameterFactory& factory);
    // The category's list, else the initial list of the direction.
    const NamedParameterList& GetEncoderDefaultParamList(unsigned int category) const;
    const NamedParameterList& GetDecoderDefaultParamList(unsigned int category) const;

    // Encoders start from FileOverwrite false, ByteOrderBigEndian false,
    // UseCompression true, CompressionLevel 100 and Quality 100; decoders from
    // nothing. Categories copy the list when they are registered.
    void ResetEncoderInitialParamList();
    void ResetDecoderInitialParamList();
    void SetEncoderInitialParamList(const NamedParameterList& list);
    void SetDecoderInitialParamList(const NamedParameterList& list);
    const NamedParameterList& GetEncoderInitialParamList() const { return m_encoderInitialList; }
    const NamedParameterList& GetDecoderInitialParamList() const { return m_decoderInitialList; }

private:
    using EncoderList = std::vector<DataEncoder*>;
    using DecoderList = std::vector<DataDecoder*>;

    EncoderList* FindEncoders(unsigned int category);
    const EncoderList* FindEncoders(unsigned int category) const;
    DecoderList* FindDecoders(unsigned int category);
    const DecoderList* FindDecoders(unsigned int category) const;
    DataEncoder* FindEncoder(unsigned int category, const std::string& codecName) const;
    DataDecoder* FindDecoder(unsigned int category, const std::string& codecName) const;

    std::map<unsigned int, EncoderList> m_encoders;
    std::map<unsigned int, DecoderList> m_decoders;
    std::map<unsigned int, NamedParameterList> m_encoderDefaultLists;
    std::map<unsigned int, NamedParameterList> m_decoderDefaultLists;
    std::map<unsigned int, std::map<std::string, std::string>> m_extensions;
    NamedParameterList m_encoderInitialList;
    NamedParameterList m_decoderInitialList;
    std::string m_loadFailure;

    static DataCodecManager* s_pInstanceDataCodecManager;
};

} // namespace quillomard
