// The data package: the framework's binary file of one sample container. A
// 44-byte header (opening marker, byte-order word, PackageID,
// PayloadByteSize, PayloadType, end marker), the payload the concrete
// package writes (see signalio.h), and a 32-byte trailer (start marker,
// PackageID, closing marker). Numbers are unsigned 32-bit in the package's
// byte order, little- or big-endian as the byte-order word says; markers are
// raw bytes.
//
// Format errors throw SerializationException (writing) or
// DeserializationException (reading) with the object's class name, ": " and
// a fixed text; stream errors throw the stream's failure exception.
// Serialisation switches the process-wide byte order through scoped
// sentries, so packages are written and read on one thread at a time.
#pragma once

#include "basetools/serialization.h"

#include <cstddef>
#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

namespace quillomard
{

class DataPackageHeader : public Serializable
{
public:
    DataPackageHeader();
    DataPackageHeader(const DataPackageHeader&) = default;
    DataPackageHeader& operator=(const DataPackageHeader&) = default;
    ~DataPackageHeader() override;

    void Serialize(std::ostream& out) const override;
    // Takes the byte order from the byte-order word.
    void Deserialize(std::istream& in) override;

    // Whether the bytes start as a data package does (its opening marker).
    static bool HasOpeningMarker(const char* bytes, std::size_t size);

    void SetPackageByteOrder(bool bigEndian) { m_bigEndian = bigEndian; }
    bool IsPackageByteOrderBigEndian() const { return m_bigEndian; }
    void SetPackageID(std::uint32_t id) { m_packageID = id; }
    std::uint32_t GetPackageID() const { return m_packageID; }
    void SetPayloadByteSize(std::uint32_t size) { m_payloadByteSize = size; }
    std::uint32_t GetPayloadByteSize() const { return m_payloadByteSize; }
    void SetPayloadType(std::uint32_t type) { m_payloadType = type; }
    std::uint32_t GetPayloadType() const { return m_payloadType; }

private:
    bool m_bigEndian;
    std::uint32_t m_packageID = 0;
    std::uint32_t m_payloadByteSize = 0;
    std::uint32_t m_payloadType = 0;
};

// The byte order is not in the file: a reader sets it before reading.
class DataPackageTrailer : public Serializable
{
public:
    DataPackageTrailer();
    DataPackageTrailer(const DataPackageTrailer&) = default;
    DataPackageTrailer& operator=(const DataPackageTrailer&) = default;
    ~DataPackageTrailer() override;

    void Serialize(std::ostream& out) const override;
    void Deserialize(std::istream& in) override;

    void SetPackageByteOrder(bool bigEndian) { m_bigEndian = bigEndian; }
    bool IsPackageByteOrderBigEndian() const { return m_bigEndian; }
    void SetPackageID(std::uint32_t id) { m_packageID = id; }
    std::uint32_t GetPackageID() const { return m_packageID; }

private:
    bool m_bigEndian;
    std::uint32_t m_packageID = 0;
};

class DataPackage : public Serializable
{
public:
    DataPackage(const DataPackage&) = default;
    DataPackage& operator=(const DataPackage&) = default;
    ~DataPackage() override;

    // Writes with the stream's exception mask set to all errors; the payload
    // size is asked (and refused) before anything is written.
    void Serialize(std::ostream& out) const override;
    void Deserialize(std::istream& in) override;

    void SetPackageByteOrderOnWrite(bool bigEndian) { m_bigEndianOnWrite = bigEndian; }
    void SetPackageID(std::uint32_t id) { m_packageID = id; }
    // After a successful read, the PackageID read.
    std::uint32_t GetPackageID() const { return m_packageID; }
    // With true and a header, reads take a copy of that header instead of
    // reading one, so the stream stands at the first payload byte. The header
    // is held by pointer until the read.
    void SetSkipHeaderOnRead(bool skip, const DataPackageHeader* header);

    // The file forms. True on success; a failure throws when rethrow is set
    // and returns false otherwise. Saving writes a temporary file beside the
    // target and renames it over the target only when the whole package was
    // written, so a failed save leaves an existing file as it was and creates
    // none. Only a regular file is read: a pipe or a device is refused at
    // once, with the reason after the file name ("Cannot open file: <name>
    // (not a regular file)").
    bool SaveToFile(const std::string& fileName, bool rethrow) const;
    bool LoadFromFile(const std::string& fileName, bool rethrow);

protected:
    explicit DataPackage(std::uint32_t payloadType);

    virtual void QueryPayloadByteSize(std::uint32_t& byteSize) const = 0;
    virtual void SerializePayload(std::ostream& out) const = 0;
    virtual void DeserializePayload(std::istream& in, std::uint32_t payloadByteSize) = 0;

    // The class name of this object, ": " and the text.
    std::string FormatMessage(const std::string& text) const;
    // Bytes from the read position to the end of the stream; 0 when the
    // stream cannot tell.
    static std::uint64_t GetRemainingByteCount(std::istream& in);

private:
    bool m_bigEndianOnWrite;
    std::uint32_t m_packageID = 0;
    std::uint32_t m_payloadType;
    bool m_skipHeaderOnRead = false;
    const DataPackageHeader* m_skipHeader = nullptr;
};

} // namespace quillomard
