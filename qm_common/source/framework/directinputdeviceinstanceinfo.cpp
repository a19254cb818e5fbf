/*
 * Turns the platform's device-instance record into the framework's shorter record and into
 * readable text, and compares whole records. The names sit in fixed-size character fields, so they
 * are read through two helpers that stop at the field's end. For the dump, type and sub-type are
 * taken out of one packed value and looked up in two constant tables.
 */
#include "framework/directinputdeviceinstanceinfo.h"

#include "basetools/effectors.h"

#include <cstring>
#include <ostream>

namespace quillomard
{
namespace
{

// Taking the array by reference makes its size part of the parameter type, so a shorter buffer
// does not compile. A name that fills the field without a terminating zero is copied whole, and
// nothing behind the field is read.
std::string NameOf(const char (&field)[platform::MAX_PATH])
{
    return std::string(field, strnlen(field, platform::MAX_PATH));
}

// In a field of two characters, without touching the stream's own format.
std::string RightAligned(unsigned int value)
{
    std::string text = std::to_string(value);
    // 4 becomes " 4" and 19 stays as it is; a three-digit value is printed in full and widens the
    // column.
    return text.size() < 2 ? " " + text : text;
}

// Whatever follows the terminating zero is ignored, so leftovers from a longer earlier name do not
// make two fields differ. Upper and lower case do count.
bool SameName(const char (&a)[platform::MAX_PATH], const char (&b)[platform::MAX_PATH])
{
    return std::strncmp(a, b, platform::MAX_PATH) == 0;
}

const struct
{
    unsigned int type;
    const char* name;
} kDeviceTypeNames[] = {
    {17, "unclassified"},      {18, "mouse"},
    {19, "keyboard"},          {20, "joystick"},
    {21, "gamepad"},           {22, "steering controller"},
    {23, "flight controller"}, {24, "first-person-game controller"},
    {25, "device controller"}, {26, "screen pointer"},
    {27, "remote controller"}, {28, "supplemental controller"},
};

// Type and sub-type together are the key, because sub-type numbers repeat: 3 is "fingerstick"
// under type 18 but "tilt" under 21. Each pair may appear only once, since the lookup runs through
// the whole table and a later duplicate would win. Types 17 and 27 have no rows, so their sub-type
// reads "unknown".
const struct
{
    unsigned int type;
    unsigned int subType;
    const char* name;
} kDeviceSubTypeNames[] = {
    {18, 2, "traditional"},
    {18, 3, "fingerstick"},
    {18, 4, "touchpad"},
    {18, 5, "trackball"},
    {18, 6, "absolute axis data"},
    {19, 1, "IBM PC/XT 83-key keyboard"},
    {19, 2, "Olivetti 102-key keyboard"},
    {19, 3, "IBM PC/AT 84-key keyboard"},
    {19, 4, "IBM PC Enhanced 101/102-key or Microsoft Natural keyboard"},
    {19, 5, "Nokia 1050 keyboard"},
    {19, 6, "Nokia 9140 keyboard"},
    {19, 7, "Japanese NEC PC98 keyboard"},
    {19, 8, "Japanese NEC PC98 laptop keyboard"},
    {19, 9, "Japanese NEC PC98 106-key keyboard"},
    {19, 10, "Japanese 106-key keyboard"},
    {19, 11, "Japanese AX keyboard"},
    {19, 12, "Japanese J3100 keyboard"},
    {20, 1, "limited"},
    {20, 2, "standard"},
    {21, 1, "limited"},
    {21, 2, "standard"},
    {21, 3, "tilt"},
    {22, 1, "limited"},
    {22, 2, "combined pedals"},
    {22, 3, "dual pedals"},
    {22, 4, "three pedals"},
    {22, 5, "hand held"},
    {23, 1, "limited"},
    {23, 2, "joystick"},
    {23, 3, "yoke"},
    {23, 4, "remote control"},
    {24, 1, "limited"},
    {24, 3, "6 degrees of freedom"},
    {24, 4, "shooter"},
    {25, 3, "communications selector"},
    {25, 4, "hardwired communications selector"},
    {26, 3, "light gun"},
    {26, 4, "light pen"},
    {26, 5, "touch screen"},
    {28, 3, "secondary hand held controller"},
    {28, 4, "head tracker"},
    {28, 5, "hand tracker"},
    {28, 6, "gear selection buttons"},
    {28, 7, "gear selection axis"},
    {28, 8, "single throttle controls"},
    {28, 9, "multiple throttle controls"},
    {28, 10, "combined pedals"},
    {28, 11, "dual pedals"},
    {28, 12, "three pedals"},
    {28, 13, "rudder pedals"},
};

} // namespace

DirectInputDeviceInstanceInfo::DirectInputDeviceInstanceInfo(const win_utils::Guid& instanceGuid,
                                                             const std::string& instanceName,
                                                             const win_utils::Guid& productGuid,
                                                             const std::string& productName)
    : m_instanceGuid(instanceGuid), m_productGuid(productGuid), m_instanceName(instanceName),
      m_productName(productName)
{
}

void DirectInputDeviceInstanceInfo::DumpInfo(std::ostream& out, unsigned int indent) const
{
    out << TabEffector(indent) << "InstanceGUID: " << m_instanceGuid << newline;
    out << TabEffector(indent) << "InstanceName: " << m_instanceName << newline;
    out << TabEffector(indent) << "ProductGUID.: " << m_productGuid << newline;
    out << TabEffector(indent) << "ProductName.: " << m_productName << newline;
}

// Goes field by field instead of comparing raw memory, which would also see the bytes behind the
// names' terminators. A field added to the record has to be added here too.
bool DirectInputDeviceInstanceInfo8::operator==(const DirectInputDeviceInstanceInfo8& other) const
{
    const platform::DIDEVICEINSTANCEA& a = m_record;
    const platform::DIDEVICEINSTANCEA& b = other.m_record;
    return a.dwSize == b.dwSize && a.guidInstance == b.guidInstance &&
           a.guidProduct == b.guidProduct && a.dwDevType == b.dwDevType &&
           SameName(a.tszInstanceName, b.tszInstanceName) &&
           SameName(a.tszProductName, b.tszProductName) && a.guidFFDriver == b.guidFFDriver &&
           a.wUsagePage == b.wUsagePage && a.wUsage == b.wUsage;
}

// Writes the other class's private members directly, which its friend declaration allows. The
// names become strings of their own, so the result does not depend on this record afterwards.
// Device type, usage and force-feedback driver are not carried over.
void DirectInputDeviceInstanceInfo8::CopyInfo(DirectInputDeviceInstanceInfo& out) const
{
    out.m_instanceGuid = m_record.guidInstance;
    out.m_productGuid = m_record.guidProduct;
    out.m_instanceName = NameOf(m_record.tszInstanceName);
    out.m_productName = NameOf(m_record.tszProductName);
}

void DirectInputDeviceInstanceInfo8::DumpInfo(std::ostream& out, unsigned int indent) const
{
    // The lowest byte of dwDevType holds the type and the next one the sub-type: 0x0413 splits
    // into type 19 and sub-type 4, which the dump shows as "19 | keyboard" and " 4 | IBM PC
    // Enhanced 101/102-key or Microsoft Natural keyboard".
    const unsigned int type = platform::GET_DIDEVICE_TYPE(m_record.dwDevType);
    const unsigned int subType = platform::GET_DIDEVICE_SUBTYPE(m_record.dwDevType);
    std::string typeName;
    std::string subTypeName;
    FormatDeviceType(type, subType, typeName, subTypeName);
    // The platform's identifier is wrapped in a Guid so that it is printed by the same operator as
    // in the shorter record's dump.
    out << TabEffector(indent) << "InstanceGUID.: " << win_utils::Guid(m_record.guidInstance)
        << newline;
    out << TabEffector(indent) << "InstanceName.: " << NameOf(m_record.tszInstanceName) << newline;
    out << TabEffector(indent) << "ProductGUID..: " << win_utils::Guid(m_record.guidProduct)
        << newline;
    out << TabEffector(indent) << "ProductName..: " << NameOf(m_record.tszProductName) << newline;
    out << TabEffector(indent) << "DeviceType...: " << RightAligned(type) << " | " << typeName
        << newline;
    out << TabEffector(indent) << "DeviceSubType: " << RightAligned(subType) << " | " << subTypeName
        << newline;
}

void DirectInputDeviceInstanceInfo8::FormatDeviceType(unsigned int type, unsigned int subType,
                                                      std::string& typeName,
                                                      std::string& subTypeName)
{
    // Set before the searches, so a miss in either table leaves a usable text. The two searches
    // are independent: type 24 with sub-type 2 gives "first-person-game controller" and "unknown".
    typeName = "unknown";
    subTypeName = "unknown";
    for (const auto& entry : kDeviceTypeNames)
        if (entry.type == type)
            typeName = entry.name;
    for (const auto& entry : kDeviceSubTypeNames)
        if (entry.type == type && entry.subType == subType)
            subTypeName = entry.name;
}

} // namespace quillomard
