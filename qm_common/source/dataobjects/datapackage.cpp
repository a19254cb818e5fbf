/*
 * Writes and reads a binary package made of a header, a payload supplied by the derived class and
 * a trailer. The header carries byte order, package id, payload size and payload type; the trailer
 * repeats the id so that a reader can tell both ends belong together. On writing, the payload size
 * is asked for first and checked against the bytes really written. On reading, the header decides
 * the byte order for the rest, and type, size and id must match or a DeserializationException is
 * thrown. The file functions wrap this in opening, closing and replacing files.
 */
#include "dataobjects/datapackage.h"

#include "basetools/assertion.h"
#include "basetools/exception.h"
#include "basetools/filesystem.h"
#include "basetools/replacingfile.h"
#include "basetools/streamsentries.h"
#include "platform/regularfile.h"

#include <cstring>
#include <fstream>
#include <memory>
#include <typeinfo>

namespace quillomard
{
namespace
{

using serializer_parameters::InputStreamByteOrderSentry;
using serializer_parameters::IsMachineBigEndian;
using serializer_parameters::OutputStreamByteOrderSentry;

constexpr char kOpeningMarker[] = "<QuilloMardDataPackage//";
constexpr char kHeaderEndMarker[] = "///>";
constexpr char kTrailerStartMarker[] = "<///";
constexpr char kClosingMarker[] = "//QuilloMardDataPackage>";
// Counts characters without the terminating zero, which is not written. The asserts below compare
// with sizeof, which includes it: 24 + 1 = 25.
constexpr unsigned int kLongMarkerSize = 24;
constexpr unsigned int kShortMarkerSize = 4;
// All ones and all zeros look the same in either byte order, so the word can be read before the
// order is known.
constexpr std::uint32_t kBigEndianWord = 0xFFFFFFFF;
constexpr std::uint32_t kLittleEndianWord = 0;

static_assert(sizeof kOpeningMarker == kLongMarkerSize + 1);
static_assert(sizeof kClosingMarker == kLongMarkerSize + 1);

std::string FormatObjectMessage(const Serializable& object, const std::string& text)
{
    return FormatClassName(typeid(object)) + ": " + text;
}

// Reads a marker's bytes and throws the text unless they match.
void ExpectMarker(std::istream& in, const char* marker, unsigned int size,
                  const Serializable& reader, const char* text)
{
    // Holds the longest marker, so size must not exceed 24. Bytes the read leaves unset stay zero,
    // which no marker contains, and the comparison fails.
    char read[kLongMarkerSize] = {};
    ReadByteBlock(in, read, size);
    if (std::memcmp(read, marker, size) != 0)
        QM_THROW(DeserializationException, FormatObjectMessage(reader, text));
}

// Runs work; its stream and framework exceptions become false unless rethrow.
template <typename Work>
bool ReportFailures(bool rethrow, Work work)
{
    // Catches just these two families; others, such as std::bad_alloc, pass through whatever
    // rethrow says. With rethrow false the message is lost and the caller sees only false.
    try
    {
        work();
        return true;
    }
    catch (const std::ios_base::failure&)
    {
        if (rethrow)
            throw;
    }
    catch (const Exception&)
    {
        if (rethrow)
            throw;
    }
    return false;
}

} // namespace

DataPackageHeader::DataPackageHeader() : m_bigEndian(IsMachineBigEndian()) {}

DataPackageHeader::~DataPackageHeader() = default;

void DataPackageHeader::Serialize(std::ostream& out) const
{
    const OutputStreamByteOrderSentry order(m_bigEndian);
    WriteByteBlock(out, kOpeningMarker, kLongMarkerSize);
    const std::uint32_t orderWord = m_bigEndian ? kBigEndianWord : kLittleEndianWord;
    out <= orderWord <= m_packageID <= m_payloadByteSize <= m_payloadType;
    WriteByteBlock(out, kHeaderEndMarker, kShortMarkerSize);
}

// Lets a caller recognise a package from its first bytes. The size is tested first, so 23 bytes
// give false without being compared; bytes after the 24th are ignored.
bool DataPackageHeader::HasOpeningMarker(const char* bytes, std::size_t size)
{
    return size >= kLongMarkerSize && std::memcmp(bytes, kOpeningMarker, kLongMarkerSize) == 0;
}

void DataPackageHeader::Deserialize(std::istream& in)
{
    ExpectMarker(in, kOpeningMarker, kLongMarkerSize, *this, "Invalid opening magic-sequence.");
    // Starts at a value that stands for neither order, so a word the read did not set is refused
    // below.
    std::uint32_t orderWord = 1;
    in >= orderWord;
    if (orderWord != kBigEndianWord && orderWord != kLittleEndianWord)
        QM_THROW(DeserializationException,
                 FormatObjectMessage(*this, "Invalid byte-order specifier."));
    // Has to be known before the next three fields are read, as it selects their byte order.
    m_bigEndian = orderWord == kBigEndianWord;
    {
        const InputStreamByteOrderSentry order(m_bigEndian);
        in >= m_packageID >= m_payloadByteSize >= m_payloadType;
    }
    ExpectMarker(in, kHeaderEndMarker, kShortMarkerSize, *this, "Invalid closing magic-sequence.");
}

DataPackageTrailer::DataPackageTrailer() : m_bigEndian(IsMachineBigEndian()) {}

DataPackageTrailer::~DataPackageTrailer() = default;

void DataPackageTrailer::Serialize(std::ostream& out) const
{
    const OutputStreamByteOrderSentry order(m_bigEndian);
    WriteByteBlock(out, kTrailerStartMarker, kShortMarkerSize);
    out <= m_packageID;
    WriteByteBlock(out, kClosingMarker, kLongMarkerSize);
}

// The trailer stores no byte-order word, so SetPackageByteOrder must be called with the header's
// order first; otherwise the machine's own order is used and the id may read wrongly.
void DataPackageTrailer::Deserialize(std::istream& in)
{
    ExpectMarker(in, kTrailerStartMarker, kShortMarkerSize, *this,
                 "Invalid opening magic-sequence.");
    {
        const InputStreamByteOrderSentry order(m_bigEndian);
        in >= m_packageID;
    }
    ExpectMarker(in, kClosingMarker, kLongMarkerSize, *this, "Invalid closing magic-sequence.");
}

// The machine's byte order set here applies to writing only; reading follows the order named in
// the header.
DataPackage::DataPackage(std::uint32_t payloadType)
    : m_bigEndianOnWrite(IsMachineBigEndian()), m_payloadType(payloadType)
{
}

DataPackage::~DataPackage() = default;

void DataPackage::SetSkipHeaderOnRead(bool skip, const DataPackageHeader* header)
{
    // A header is passed exactly when skipping is switched on; passing null switches it off.
    ASSERT(skip == (header != nullptr), "Invalid argument.");
    m_skipHeaderOnRead = skip;
    // Only the pointer is kept, so the header must outlive the reads that use it. Deserialize does
    // not reset the setting, which holds for later calls too.
    m_skipHeader = header;
}

std::string DataPackage::FormatMessage(const std::string& text) const
{
    return FormatObjectMessage(*this, text);
}

// Works on the stream buffer directly, which leaves the stream's state flags alone. At position 40
// of 100 bytes it gives 60. Zero can also mean that the buffer is missing or cannot seek.
std::uint64_t DataPackage::GetRemainingByteCount(std::istream& in)
{
    std::streambuf* const buffer = in.rdbuf();
    if (buffer == nullptr)
        return 0;
    const std::streampos here = buffer->pubseekoff(0, std::ios_base::cur, std::ios_base::in);
    const std::streampos end = buffer->pubseekoff(0, std::ios_base::end, std::ios_base::in);
    if (here == std::streampos(-1) || end == std::streampos(-1))
        return 0;
    // Puts the read position back where it was before the end was looked up.
    buffer->pubseekpos(here, std::ios_base::in);
    return end > here ? static_cast<std::uint64_t>(end - here) : 0;
}

void DataPackage::Serialize(std::ostream& out) const
{
    const StreamExceptionSentry exceptions(out, StreamExceptionSentry::All);
    const OutputStreamByteOrderSentry order(m_bigEndianOnWrite);
    std::uint32_t payloadByteSize = 0;
    // Asked for before anything is written, because the header goes out first and is not
    // revisited.
    QueryPayloadByteSize(payloadByteSize);

    DataPackageHeader header;
    header.SetPackageByteOrder(m_bigEndianOnWrite);
    header.SetPackageID(m_packageID);
    header.SetPayloadByteSize(payloadByteSize);
    header.SetPayloadType(m_payloadType);
    out <= header;

    const std::streamoff start = out.tellp();
    SerializePayload(out);
    // If writing starts at position 100 and 16 bytes were announced, it must end at 116. The
    // stream therefore has to report its position.
    if (static_cast<std::streamoff>(out.tellp()) - start != std::streamoff{payloadByteSize})
        QM_THROW(SerializationException, FormatMessage("Payload byte-size mismatch."));

    DataPackageTrailer trailer;
    trailer.SetPackageByteOrder(m_bigEndianOnWrite);
    trailer.SetPackageID(m_packageID);
    out <= trailer;
}

void DataPackage::Deserialize(std::istream& in)
{
    const StreamExceptionSentry exceptions(in, StreamExceptionSentry::All);
    DataPackageHeader header;
    // With a header supplied, the stream must already stand just behind it, at the payload.
    if (m_skipHeaderOnRead && m_skipHeader != nullptr)
        header = *m_skipHeader;
    else
        in >= header;

    const InputStreamByteOrderSentry order(header.IsPackageByteOrderBigEndian());
    if (header.GetPayloadType() != m_payloadType)
        QM_THROW(DeserializationException, FormatMessage("Payload-type mismatch."));
    // From here on a failure leaves this object with the new id and possibly part of a payload.
    m_packageID = header.GetPackageID();

    const std::streamoff start = in.tellg();
    DeserializePayload(in, header.GetPayloadByteSize());
    if (static_cast<std::streamoff>(in.tellg()) - start !=
        std::streamoff{header.GetPayloadByteSize()})
        QM_THROW(DeserializationException, FormatMessage("Payload byte-size mismatch."));

    DataPackageTrailer trailer;
    trailer.SetPackageByteOrder(header.IsPackageByteOrderBigEndian());
    in >= trailer;
    if (trailer.GetPackageID() != m_packageID)
        QM_THROW(DeserializationException, FormatMessage("Package-id mismatch."));
}

bool DataPackage::SaveToFile(const std::string& fileName, bool rethrow) const
{
    return ReportFailures(
        rethrow,
        [&]
        {
            // Declared first and so destroyed last, after the buffer on the temporary file is
            // gone.
            ReplacingFile file(fileName);
            platform::RegularFile temporary;
            std::unique_ptr<std::filebuf> buffer;
            if (file.IsOpen() && temporary.OpenForWriting(file.GetTemporaryPath()))
                buffer = temporary.ReleaseStreamBuffer();
            // Covers three cases: no temporary could be made, it could not be opened, or no buffer
            // came out of it.
            if (buffer == nullptr)
            {
                platform::FileRefusal refusal =
                    file.IsOpen() ? temporary.GetRefusal() : file.GetRefusal();
                // An open that was not refused but gave no buffer still has to be reported as a
                // failure.
                if (refusal == platform::FileRefusal::none)
                    refusal = platform::FileRefusal::failed;
                QM_THROW(SerializationException, "Cannot open file: " + fileName + " (" +
                                                     platform::DescribeFileRefusal(refusal) + ")");
            }
            std::ostream out(buffer.get());
            Serialize(out);
            // The close flushes the last buffered bytes, so it must come before the commit. The
            // order of the operands keeps a failed close or write from ever reaching Commit.
            if (buffer->close() == nullptr || out.fail() || !file.Commit(true))
            {
                // A target that is no regular file was left as it was; say why.
                const std::string refusal = file_system::DescribeReplaceRefusal(fileName);
                QM_THROW(SerializationException,
                         "Cannot write file: " + fileName +
                             (refusal.empty() ? std::string() : " (" + refusal + ")"));
            }
        });
}

bool DataPackage::LoadFromFile(const std::string& fileName, bool rethrow)
{
    return ReportFailures(rethrow,
                          [&]
                          {
                              platform::RegularFile file;
                              std::unique_ptr<std::filebuf> buffer;
                              if (file.OpenForReading(fileName))
                                  buffer = file.ReleaseStreamBuffer();
                              if (buffer == nullptr)
                                  QM_THROW(DeserializationException,
                                           "Cannot open file: " + fileName + " (" +
                                               platform::DescribeFileRefusal(file.GetRefusal()) +
                                               ")");
                              // The stream does not own the buffer, which is declared before it
                              // and so outlives it. Bytes after the trailer are not looked at.
                              std::istream in(buffer.get());
                              Deserialize(in);
                          });
}

} // namespace quillomard
