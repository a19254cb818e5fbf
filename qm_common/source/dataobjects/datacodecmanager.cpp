/*
 * Routes saves and loads to the codecs registered for a data category and keeps the parameter
 * lists and file extensions that go with them. Registering a category creates its two codec lists,
 * so it has to come before adding codecs, which are appended and later asked in list order. Both
 * directions share the function templates at the top; many public methods just pick the map and
 * call one of them. SaveData and LoadData walk a snapshot of the list because a codec may change
 * the list while it runs. Parameters passed to a call win over the category's defaults.
 */
#include "dataobjects/datacodecmanager.h"

#include "basetools/assertion.h"
#include "basetools/effectors.h"
#include "basetools/exception.h"
#include "basetools/filesystem.h"
#include "basetools/snapshotwalk.h"
#include "platform/regularfile.h"

#include <algorithm>
#include <typeinfo>

namespace quillomard
{
namespace
{

std::string ManagerClassName()
{
    return FormatClassName(typeid(DataCodecManager));
}

// The codec lists of both directions are handled by the same steps; role is
// "Encoder" or "Decoder" in the registration messages.
template <typename Codec>
Codec* FindByName(const std::vector<Codec*>* list, const std::string& name)
{
    // An unregistered category arrives as a null list and counts as not found.
    if (list == nullptr)
        return nullptr;
    const auto found =
        std::find_if(list->begin(), list->end(),
                     [&name](const Codec* codec) { return codec->GetCodecName() == name; });
    return found == list->end() ? nullptr : *found;
}

// Ownership passes at the final push_back. When a check throws before that, the codec still
// belongs to the caller, who has to delete it.
template <typename Codec>
void Register(std::map<unsigned int, std::vector<Codec*>>& table, Codec* codec,
              const std::string& role)
{
    if (codec == nullptr)
        QM_THROW(InvalidUsageException, "Invalid argument.");
    const std::string& name = codec->GetCodecName();
    // The manager will delete the codec later, so an object on the stack or in static storage must
    // be refused.
    if (!codec->IsOnHeap())
        QM_THROW(InvalidUsageException, role + " is not created on heap: " + name);
    // Uses find because operator[] would create the key, and a key in the encoder map is what
    // makes a category count as registered.
    const auto list = table.find(codec->GetDataCategory());
    if (list == table.end())
        QM_THROW(InvalidUsageException, role + " category is not registered: " + name);
    // Names are unique per category and direction, which gives lookup and removal by name a single
    // target. An encoder and a decoder may share a name.
    if (FindByName(&list->second, name) != nullptr)
        QM_THROW(InvalidUsageException, role + " is already registered: " + name);
    list->second.push_back(codec);
}

// With the list A, B, C, first = C and second = A the result is C, B, A: the two trade places and
// B keeps its own. With first = A and second = C nothing moves. A missing name, or the same name
// twice, leaves the list alone, since then a or b stays at the end.
template <typename Codec>
void Prioritize(std::vector<Codec*>* list, const std::string& first, const std::string& second)
{
    if (list == nullptr)
        return;
    auto a = list->end();
    auto b = list->end();
    bool secondMetFirst = false;
    for (auto entry = list->begin(); entry != list->end(); ++entry)
    {
        const std::string& name = (*entry)->GetCodecName();
        if (name == first)
        {
            if (a == list->end())
                a = entry;
        }
        else if (name == second && b == list->end())
        {
            b = entry;
            // True when first has not been seen yet at the moment second is found, that is, when
            // second has the higher priority.
            secondMetFirst = a == list->end();
        }
    }
    if (a != list->end() && b != list->end() && secondMetFirst)
        std::iter_swap(a, b);
}

template <typename Codec>
void Unregister(std::vector<Codec*>* list, const std::string& name)
{
    if (list == nullptr)
        return;
    const auto found =
        std::find_if(list->begin(), list->end(),
                     [&name](const Codec* codec) { return codec->GetCodecName() == name; });
    if (found == list->end())
        return;
    // The pointer is copied out because erase invalidates the iterator.
    Codec* const codec = *found;
    // The codec leaves the list before it is deleted, so code run by its destructor cannot find it
    // there. The name is not used after the delete either, so it may be a reference into the codec
    // itself.
    list->erase(found);
    delete codec;
}

template <typename Codec>
void DeleteAll(std::vector<Codec*>& list)
{
    // Swapping the codecs into a local vector empties the registered list before the first
    // destructor runs, so a destructor that reaches the manager sees no half-deleted list.
    std::vector<Codec*> doomed;
    doomed.swap(list);
    for (Codec* codec : doomed)
        delete codec;
}

template <typename Codec>
const Codec& At(const std::vector<Codec*>* list, unsigned int index)
{
    ASSERT(list != nullptr, "Unregistered data-category.");
    // The null test lets this check pass for an unregistered category, which the check above
    // reports, instead of dereferencing the null list to ask its size.
    ASSERT(list == nullptr || index < list->size(), "Index out of range.");
    return *(*list)[index];
}

template <typename Codec>
void Dump(const std::vector<Codec*>* list, std::ostream& out, unsigned int indent)
{
    if (list == nullptr)
        return;
    for (const Codec* codec : *list)
        out << TabEffector(indent) << codec->GetCodecName() << ": " << codec->GetFormatList()
            << '\n';
}

// Looks up without inserting, so asking for a category does not register it. The pointer goes into
// the map and stays valid until that entry is erased; adding other categories does not move it.
template <typename Value>
Value* Find(std::map<unsigned int, Value>& table, unsigned int category)
{
    const auto entry = table.find(category);
    return entry == table.end() ? nullptr : &entry->second;
}

template <typename Value>
const Value* Find(const std::map<unsigned int, Value>& table, unsigned int category)
{
    const auto entry = table.find(category);
    return entry == table.end() ? nullptr : &entry->second;
}

} // namespace

DataCodecManager* DataCodecManager::s_pInstanceDataCodecManager = nullptr;

DataCodecManager::DataCodecManager()
{
    ASSERT(s_pInstanceDataCodecManager == nullptr,
           ManagerClassName() + " singleton already created.");
    // Set before the lists are filled, so the manager can already be reached through Instance()
    // from here on.
    s_pInstanceDataCodecManager = this;
    ResetEncoderInitialParamList();
    ResetDecoderInitialParamList();
}

DataCodecManager::~DataCodecManager()
{
    // The codecs are deleted while the instance pointer is still set, so a codec's destructor can
    // still call Instance().
    UnregisterAllEncoders();
    UnregisterAllDecoders();
    ASSERT(s_pInstanceDataCodecManager != nullptr,
           "Destructing non-existent " + ManagerClassName() + " singleton.");
    s_pInstanceDataCodecManager = nullptr;
}

DataCodecManager* DataCodecManager::InstancePtr()
{
    ASSERT(s_pInstanceDataCodecManager != nullptr,
           ManagerClassName() + " singleton is not created.");
    return s_pInstanceDataCodecManager;
}

DataCodecManager& DataCodecManager::Instance()
{
    DataCodecManager* const instance = InstancePtr();
    // Keeps a null pointer from being dereferenced when the check in InstancePtr() does not stop
    // the program.
    if (instance == nullptr)
        QM_THROW(InvalidUsageException, ManagerClassName() + " singleton is not created.");
    return *instance;
}

bool DataCodecManager::SaveData(unsigned int category, const void* data,
                                const std::string& fileName, const std::string& fileFormat,
                                const NamedParameterList* params)
{
    // Tested before the category is looked up: an empty name with an unregistered category gives
    // false, not an exception.
    if (data == nullptr || fileName.empty() || fileFormat.empty())
        return false;
    EncoderList* const encoders = FindEncoders(category);
    if (encoders == nullptr)
        QM_THROW(InvalidUsageException, "Saving unregistered data-category data.");
    // A reference, not a copy: while the encoders run it names the caller's list or the one stored
    // in the manager, so the caller's list must last for the whole call.
    const NamedParameterList& list =
        params != nullptr ? *params : GetEncoderDefaultParamList(category);
    // An encoder may register and unregister encoders, itself too.
    SnapshotWalk<DataEncoder> walk(*encoders);
    while (DataEncoder* const encoder = walk.Next())
    {
        // The first encoder to return true ends the walk; later ones are not offered the request.
        // False only moves on to the next.
        if (encoder->SaveData(data, fileName, fileFormat, list))
            return true;
    }
    return false;
}

void* DataCodecManager::LoadData(unsigned int category, const std::string& fileName,
                                 const NamedParameterList* params)
{
    // Cleared first so that a reason from an earlier load cannot survive, even when this call ends
    // in an exception.
    m_loadFailure.clear();
    if (fileName.empty())
    {
        m_loadFailure = "no file name";
        return nullptr;
    }
    // A pipe or a device is turned down here, without waiting for its peer,
    // before any decoder opens it.
    platform::RegularFile file;
    // Comes before the category lookup, so a missing file in an unregistered category gives null
    // with a reason and does not throw.
    if (!file.OpenForReading(file_system::GetFullPathName(fileName, false)))
    {
        m_loadFailure = platform::DescribeFileRefusal(file.GetRefusal());
        return nullptr;
    }
    // This open is only a test. The decoders get the file name, not this handle, so it is released
    // before they run.
    file.Close();
    DecoderList* const decoders = FindDecoders(category);
    if (decoders == nullptr)
        QM_THROW(InvalidUsageException, "Loading unregistered data-category data.");
    const NamedParameterList& list =
        params != nullptr ? *params : GetDecoderDefaultParamList(category);
    // A decoder may register and unregister decoders, itself too; one gone
    // with its call is not asked why it failed.
    SnapshotWalk<DataDecoder> walk(*decoders);
    while (DataDecoder* const decoder = walk.Next())
    {
        // The first non-null result wins and goes to the caller as it is, still untyped.
        if (void* const loaded = decoder->LoadData(fileName, list))
        {
            // A decoder asked earlier may have left its reason; a successful load must not report
            // it.
            m_loadFailure.clear();
            return loaded;
        }
        // Only the first non-empty reason is kept. If three decoders give an empty text, "bad
        // header" and "truncated", the result is "bad header". The text is tested first, so once a
        // reason is held no later decoder is asked for one.
        if (m_loadFailure.empty() && walk.IsListed(decoder))
            m_loadFailure = decoder->GetLoadFailure();
    }
    return nullptr;
}

void DataCodecManager::RegisterDataCategory(unsigned int category)
{
    // Registering again is harmless: the codecs and default lists the category already has are
    // kept.
    if (IsDataCategoryRegistered(category))
        return;
    // The bare operator[] creates an empty list under the key. This must come before the two calls
    // below, which ignore a category that is not registered yet.
    m_encoders[category];
    m_decoders[category];
    SetEncoderDefaultParamList(category, m_encoderInitialList);
    SetDecoderDefaultParamList(category, m_decoderInitialList);
}

bool DataCodecManager::IsDataCategoryRegistered(unsigned int category) const
{
    // Looking at the encoders is enough, because RegisterDataCategory adds the key to both maps
    // and no method here removes one.
    return FindEncoders(category) != nullptr;
}

void DataCodecManager::RegisterEncoder(DataEncoder* encoder)
{
    Register(m_encoders, encoder, "Encoder");
}

void DataCodecManager::RegisterDecoder(DataDecoder* decoder)
{
    Register(m_decoders, decoder, "Decoder");
}

bool DataCodecManager::IsEncoderRegistered(unsigned int category,
                                           const std::string& codecName) const
{
    return FindEncoder(category, codecName) != nullptr;
}

bool DataCodecManager::IsDecoderRegistered(unsigned int category,
                                           const std::string& codecName) const
{
    return FindDecoder(category, codecName) != nullptr;
}

void DataCodecManager::PrioritizeEncoders(unsigned int category, const std::string& first,
                                          const std::string& second)
{
    Prioritize(FindEncoders(category), first, second);
}

void DataCodecManager::PrioritizeDecoders(unsigned int category, const std::string& first,
                                          const std::string& second)
{
    Prioritize(FindDecoders(category), first, second);
}

void DataCodecManager::UnregisterEncoder(unsigned int category, const std::string& codecName)
{
    Unregister(FindEncoders(category), codecName);
}

void DataCodecManager::UnregisterDecoder(unsigned int category, const std::string& codecName)
{
    Unregister(FindDecoders(category), codecName);
}

void DataCodecManager::UnregisterAllEncoders(unsigned int category)
{
    // Empties the list but leaves its key, so the category stays registered and takes new encoders
    // at once.
    if (EncoderList* const list = FindEncoders(category))
        DeleteAll(*list);
}

void DataCodecManager::UnregisterAllDecoders(unsigned int category)
{
    if (DecoderList* const list = FindDecoders(category))
        DeleteAll(*list);
}

void DataCodecManager::UnregisterAllEncoders()
{
    for (auto& entry : m_encoders)
        DeleteAll(entry.second);
}

void DataCodecManager::UnregisterAllDecoders()
{
    for (auto& entry : m_decoders)
        DeleteAll(entry.second);
}

unsigned int DataCodecManager::GetNumEncoders(unsigned int category) const
{
    const EncoderList* const list = FindEncoders(category);
    // Zero means either an unregistered category or one without encoders; IsDataCategoryRegistered
    // tells them apart.
    return list == nullptr ? 0 : static_cast<unsigned int>(list->size());
}

unsigned int DataCodecManager::GetNumDecoders(unsigned int category) const
{
    const DecoderList* const list = FindDecoders(category);
    return list == nullptr ? 0 : static_cast<unsigned int>(list->size());
}

const DataEncoder& DataCodecManager::GetEncoder(unsigned int category, unsigned int index) const
{
    return At(FindEncoders(category), index);
}

const DataDecoder& DataCodecManager::GetDecoder(unsigned int category, unsigned int index) const
{
    return At(FindDecoders(category), index);
}

void DataCodecManager::DumpRegisteredEncoders(unsigned int category, std::ostream& out,
                                              unsigned int indent) const
{
    Dump(FindEncoders(category), out, indent);
}

void DataCodecManager::DumpRegisteredDecoders(unsigned int category, std::ostream& out,
                                              unsigned int indent) const
{
    Dump(FindDecoders(category), out, indent);
}

// Works for a category that is not registered as well, since the extension table is separate from
// the codec lists.
void DataCodecManager::SetDefaultFileFormatExtension(unsigned int category,
                                                     const std::string& fileFormat,
                                                     const std::string& extension)
{
    const auto entry = m_extensions.find(category);
    if (entry == m_extensions.end())
    {
        // With nothing stored for the category, an empty extension has nothing to erase. Skipping
        // operator[] here avoids leaving an empty map behind.
        if (!extension.empty())
            m_extensions[category][fileFormat] = extension;
        return;
    }
    if (!extension.empty())
    {
        entry->second[fileFormat] = extension;
        return;
    }
    entry->second.erase(fileFormat);
    // Keeps the rule that a category in the table has at least one extension. If "PNG" is the only
    // format and its extension is set to empty, the category goes too.
    if (entry->second.empty())
        m_extensions.erase(entry);
}

bool DataCodecManager::GetDefaultFileFormatExtension(unsigned int category,
                                                     const std::string& fileFormat,
                                                     std::string& extension,
                                                     const std::string& fallback) const
{
    // The output is written before the lookup, so extension must not be the same string object as
    // fileFormat. An unknown format with the fallback "dat" yields "dat" and false.
    extension = fallback;
    const auto* const formats = Find(m_extensions, category);
    if (formats == nullptr)
        return false;
    const auto found = formats->find(fileFormat);
    if (found == formats->end())
        return false;
    extension = found->second;
    return true;
}

void DataCodecManager::ClearDefaultFileFormatExtensions(unsigned int category)
{
    m_extensions.erase(category);
}

void DataCodecManager::ClearDefaultFileFormatExtensions()
{
    m_extensions.clear();
}

void DataCodecManager::SetEncoderDefaultParamList(unsigned int category,
                                                  const NamedParameterList& list)
{
    if (IsDataCategoryRegistered(category))
        m_encoderDefaultLists[category] = list;
}

void DataCodecManager::SetDecoderDefaultParamList(unsigned int category,
                                                  const NamedParameterList& list)
{
    if (IsDataCategoryRegistered(category))
        m_decoderDefaultLists[category] = list;
}

void DataCodecManager::SetEncoderDefaultParamList(unsigned int category,
                                                  const CodecParameterFactory& factory)
{
    // Works on a copy, so the factory's additions reach this category only and the initial list
    // stays as it was. For an unregistered category the factory still runs, but its result is
    // dropped below.
    NamedParameterList list = m_encoderInitialList;
    // The flag tells the factory the direction: true for encoding here, false in the decoder's
    // counterpart.
    factory.FillParameterList(category, true, list);
    SetEncoderDefaultParamList(category, list);
}

void DataCodecManager::SetDecoderDefaultParamList(unsigned int category,
                                                  const CodecParameterFactory& factory)
{
    NamedParameterList list = m_decoderInitialList;
    factory.FillParameterList(category, false, list);
    SetDecoderDefaultParamList(category, list);
}

const NamedParameterList& DataCodecManager::GetEncoderDefaultParamList(unsigned int category) const
{
    // The returned reference points into the manager, so a later change of that list shows through
    // it. Copy it to keep a fixed state.
    const NamedParameterList* const list = Find(m_encoderDefaultLists, category);
    return list != nullptr ? *list : m_encoderInitialList;
}

const NamedParameterList& DataCodecManager::GetDecoderDefaultParamList(unsigned int category) const
{
    const NamedParameterList* const list = Find(m_decoderDefaultLists, category);
    return list != nullptr ? *list : m_decoderInitialList;
}

void DataCodecManager::ResetEncoderInitialParamList()
{
    using namespace data_codec_parameters;
    // Clearing first also removes entries that SetEncoderInitialParamList put in and the inserts
    // below would not replace.
    m_encoderInitialList.Clear();
    m_encoderInitialList.Insert(NamedParameter(Param_FileOverwrite, Value_FileOverwrite_Default),
                                true);
    m_encoderInitialList.Insert(
        NamedParameter(Param_ByteOrderBigEndian, Value_ByteOrderBigEndian_Default), true);
    m_encoderInitialList.Insert(NamedParameter(Param_UseCompression, Value_UseCompression_Default),
                                true);
    m_encoderInitialList.Insert(
        NamedParameter(Param_CompressionLevel, Value_CompressionLevel_Default), true);
    m_encoderInitialList.Insert(NamedParameter(Param_Quality, Value_Quality_Default), true);
}

void DataCodecManager::ResetDecoderInitialParamList()
{
    m_decoderInitialList.Clear();
}

void DataCodecManager::SetEncoderInitialParamList(const NamedParameterList& list)
{
    // Replaces the whole list without merging. Registered categories keep the copy they took, so
    // only later registrations and factory-built defaults see the change.
    m_encoderInitialList = list;
}

void DataCodecManager::SetDecoderInitialParamList(const NamedParameterList& list)
{
    m_decoderInitialList = list;
}

DataCodecManager::EncoderList* DataCodecManager::FindEncoders(unsigned int category)
{
    return Find(m_encoders, category);
}

const DataCodecManager::EncoderList* DataCodecManager::FindEncoders(unsigned int category) const
{
    return Find(m_encoders, category);
}

DataCodecManager::DecoderList* DataCodecManager::FindDecoders(unsigned int category)
{
    return Find(m_decoders, category);
}

const DataCodecManager::DecoderList* DataCodecManager::FindDecoders(unsigned int category) const
{
    return Find(m_decoders, category);
}

// Const covers the manager's list, not the codecs in it, so a const manager still gives out a
// modifiable encoder.
DataEncoder* DataCodecManager::FindEncoder(unsigned int category,
                                           const std::string& codecName) const
{
    return FindByName(FindEncoders(category), codecName);
}

DataDecoder* DataCodecManager::FindDecoder(unsigned int category,
                                           const std::string& codecName) const
{
    return FindByName(FindDecoders(category), codecName);
}

} // namespace quillomard
