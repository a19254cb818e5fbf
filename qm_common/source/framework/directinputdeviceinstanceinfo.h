// The records that identify a DirectInput device: the framework's own
// (two identifiers and two names, kept in every device's info) and a whole
// copy of the platform's 580-byte device-instance record with its dump.
#pragma once

#include "basetools/winutils.h"
#include "platform/dinput/dinput.h"

#include <iosfwd>
#include <string>

namespace quillomard
{

class DirectInputDeviceInstanceInfo
{
public:
    // Both identifiers zero, both names empty.
    DirectInputDeviceInstanceInfo() = default;
    DirectInputDeviceInstanceInfo(const win_utils::Guid& instanceGuid,
                                  const std::string& instanceName,
                                  const win_utils::Guid& productGuid,
                                  const std::string& productName);

    bool operator==(const DirectInputDeviceInstanceInfo& other) const = default;

    const win_utils::Guid& GetInstanceGuid() const { return m_instanceGuid; }
    const win_utils::Guid& GetProductGuid() const { return m_productGuid; }
    const std::string& GetInstanceName() const { return m_instanceName; }
    const std::string& GetProductName() const { return m_productName; }

    // Four labelled lines, each after indent TABs.
    void DumpInfo(std::ostream& out, unsigned int indent) const;

private:
    friend class DirectInputDeviceInstanceInfo8;

    win_utils::Guid m_instanceGuid;
    win_utils::Guid m_productGuid;
    std::string m_instanceName;
    std::string m_productName;
};

class DirectInputDeviceInstanceInfo8
{
public:
    // Every byte zero, so comparing and dumping a record never reads unset
    // memory.
    DirectInputDeviceInstanceInfo8() = default;
    DirectInputDeviceInstanceInfo8(const platform::DIDEVICEINSTANCEA& record) : m_record(record) {}
    DirectInputDeviceInstanceInfo8& operator=(const platform::DIDEVICEINSTANCEA& record)
    {
        m_record = record;
        return *this;
    }

    // Every field equal; the names compared as zero-terminated strings, but
    // never beyond their 260 characters.
    bool operator==(const DirectInputDeviceInstanceInfo8& other) const;
    bool operator!=(const DirectInputDeviceInstanceInfo8& other) const { return !(*this == other); }

    const platform::DIDEVICEINSTANCEA& GetRecord() const { return m_record; }

    // The two identifiers and the two names (a name without its terminating
    // zero ends at its field's end).
    void CopyInfo(DirectInputDeviceInstanceInfo& out) const;

    // Six labelled lines, each after indent TABs: the identifiers, the names,
    // and type and sub-type as "19 | keyboard".
    void DumpInfo(std::ostream& out, unsigned int indent) const;

private:
    // The names of a device type and sub-type; "unknown" for any not listed.
    static void FormatDeviceType(unsigned int type, unsigned int subType, std::string& typeName,
                                 std::string& subTypeName);

    platform::DIDEVICEINSTANCEA m_record;
};

} // namespace quillomard
