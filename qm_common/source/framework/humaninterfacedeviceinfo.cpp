/*
 * Keeps the two DirectInput flags of a device description consistent and turns the description
 * into text, as a labelled block or a one-line form for logs. The setters enforce the rule between
 * the flags, so a driver may call them in either order when it fills the description in.
 */
#include "framework/humaninterfacedeviceinfo.h"

#include "basetools/effectors.h"

#include <ostream>

namespace quillomard
{
namespace
{

// Spells the flag out, so the dump reads the same whatever boolalpha setting the stream has.
const char* FlagText(bool flag)
{
    return flag ? "true" : "false";
}

} // namespace

HumanInterfaceDeviceInfo::HumanInterfaceDeviceInfo()
    : m_directInputInstance(win_utils::Guid(), "Unknown", win_utils::Guid(), "Unknown")
{
}

void HumanInterfaceDeviceInfo::SetDirectInputOnly(bool only)
{
    // Passing false clears this flag alone: after true then false, the device still counts as able
    // to use DirectInput until SetCanUseDirectInput(false) is called.
    m_directInputOnly = only;
    if (only)
        m_canUseDirectInput = true;
}

void HumanInterfaceDeviceInfo::SetCanUseDirectInput(bool can)
{
    // With the DirectInput-only flag set, a request for false gives true || false, which stays
    // true.
    m_canUseDirectInput = m_directInputOnly || can;
}

void HumanInterfaceDeviceInfo::Dump(std::ostream& out, unsigned int indent) const
{
    const DirectInputDeviceInstanceInfo& instance = m_directInputInstance;
    // Dots pad each label to 18 characters, so the colons line up; a new label needs the same
    // width.
    out << TabEffector(indent) << "CreationID........: " << m_creationID << newline;
    out << TabEffector(indent) << "CreatorPluginName.: " << m_creatorPluginName << newline;
    out << TabEffector(indent) << "DeviceDescription.: " << m_deviceDescription << newline;
    out << TabEffector(indent) << "Vendor............: " << m_vendor << newline;
    out << TabEffector(indent) << "ModelType.........: " << m_modelType << newline;
    out << TabEffector(indent) << "ModelSubType......: " << m_modelSubType << newline;
    out << TabEffector(indent) << "HardwarePort......: " << m_hardwarePort << newline;
    out << TabEffector(indent) << "AdditionalInfo....: " << m_additionalInfo << newline;
    out << TabEffector(indent) << "IsDirectInputOnly.: " << FlagText(m_directInputOnly) << newline;
    out << TabEffector(indent) << "CanUseDirectInput.: " << FlagText(m_canUseDirectInput)
        << newline;
    out << TabEffector(indent) << "DInputInstanceGUID: " << instance.GetInstanceGuid() << newline;
    out << TabEffector(indent) << "DInputInstanceName: " << instance.GetInstanceName() << newline;
    out << TabEffector(indent) << "DInputProductGUID.: " << instance.GetProductGuid() << newline;
    out << TabEffector(indent) << "DInputProductName.: " << instance.GetProductName() << newline;
}

std::string HumanInterfaceDeviceInfo::MakeShortDesc() const
{
    // The texts go in unescaped, so a slash inside a description makes the result ambiguous to
    // split.
    return std::to_string(m_creationID) + "/" + m_deviceDescription + "/" + m_creatorPluginName;
}

} // namespace quillomard
