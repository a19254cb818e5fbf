// What a human-interface device says about itself. The driver fills it in
// when it creates the device; the kernel then sets the creation ID and the
// creator's name.
#pragma once

#include "framework/directinputdeviceinstanceinfo.h"

#include <cstdint>
#include <iosfwd>
#include <string>

namespace quillomard
{

class HumanInterfaceDeviceInfo
{
public:
    // Creation ID 0, every text "Unknown", both DirectInput flags false, the
    // DirectInput identifiers zero with both names "Unknown".
    HumanInterfaceDeviceInfo();

    unsigned int GetCreationID() const { return m_creationID; }
    const std::string& GetCreatorPluginName() const { return m_creatorPluginName; }
    const std::string& GetDeviceDescription() const { return m_deviceDescription; }
    const std::string& GetVendor() const { return m_vendor; }
    const std::string& GetModelType() const { return m_modelType; }
    const std::string& GetModelSubType() const { return m_modelSubType; }
    const std::string& GetHardwarePort() const { return m_hardwarePort; }
    const std::string& GetAdditionalInfo() const { return m_additionalInfo; }
    bool IsDirectInputOnly() const { return m_directInputOnly; }
    bool CanUseDirectInput() const { return m_canUseDirectInput; }
    const DirectInputDeviceInstanceInfo& GetDirectInputDeviceInstanceInfo() const
    {
        return m_directInputInstance;
    }

    void SetCreationID(unsigned int id) { m_creationID = id; }
    void SetCreatorPluginName(const std::string& name) { m_creatorPluginName = name; }
    void SetDeviceDescription(const std::string& text) { m_deviceDescription = text; }
    void SetVendor(const std::string& text) { m_vendor = text; }
    void SetModelType(const std::string& text) { m_modelType = text; }
    void SetModelSubType(const std::string& text) { m_modelSubType = text; }
    void SetHardwarePort(const std::string& text) { m_hardwarePort = text; }
    void SetAdditionalInfo(const std::string& text) { m_additionalInfo = text; }
    void SetDirectInputDeviceInstanceInfo(const DirectInputDeviceInstanceInfo& info)
    {
        m_directInputInstance = info;
    }

    // A DirectInput-only device can always use DirectInput: setting the first
    // flag sets the second, and the second stays set while the first is.
    void SetDirectInputOnly(bool only);
    void SetCanUseDirectInput(bool can);

    // Fourteen labelled lines, each after indent TABs.
    void Dump(std::ostream& out, unsigned int indent) const;
    // "<creation ID>/<description>/<creator>", for log lines.
    std::string MakeShortDesc() const;

private:
    std::uint32_t m_creationID = 0;
    std::string m_creatorPluginName = "Unknown";
    std::string m_deviceDescription = "Unknown";
    std::string m_vendor = "Unknown";
    std::string m_modelType = "Unknown";
    std::string m_modelSubType = "Unknown";
    std::string m_hardwarePort = "Unknown";
    std::string m_additionalInfo = "Unknown";
    bool m_directInputOnly = false;
    bool m_canUseDirectInput = false;
    DirectInputDeviceInstanceInfo m_directInputInstance;
};

} // namespace quillomard
