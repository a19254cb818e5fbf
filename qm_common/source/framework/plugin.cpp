/*
 * Formats and compares what a plug-in says about itself, and ties each plug-in object to the
 * descriptor that made it. CreateAndSetupPlugin calls the plug-in's own CreatePlugin and then
 * stores a pointer to the descriptor's information in the new object. GetPluginInfo depends on
 * that pointer, so it throws when called from a plug-in's constructor.
 */
#include "framework/plugin.h"

#include "basetools/assertion.h"
#include "basetools/effectors.h"
#include "basetools/exception.h"

#include <iterator>

namespace quillomard
{

namespace
{

// Indexed by the value of ePluginType, so the order must match the enum: entry 3 is HIDDriver. A
// new type needs its name added here, or it prints as BadPluginType.
const char* const kPluginTypeNames[] = {
    "GenericExtension", "Application",    "DirectInputProxy",
    "HIDDriver",        "VideoSubsystem", "VideoRenderer",
};

} // namespace

std::string PluginVersion::MakeString() const
{
    return std::to_string(m_numbers[0]) + "." + std::to_string(m_numbers[1]) + "." +
           std::to_string(m_numbers[2]) + "." + std::to_string(m_numbers[3]);
}

PluginInfo::PluginInfo() : m_libraryVersion(library_info::GetLibraryVersion()) {}

PluginInfo::PluginInfo(const library_info::LibraryVersion& libraryVersion, ePluginType type,
                       const std::string& name, const PluginVersion& version,
                       const std::string& buildTimestamp, const std::string& description,
                       const std::string& developerInfo)
    : m_libraryVersion(libraryVersion), m_type(type), m_name(name), m_version(version),
      m_buildTimestamp(buildTimestamp), m_description(description), m_developerInfo(developerInfo)
{
}

// A delegating constructor can't initialise members as well, so the type is replaced in the body
// after the full copy.
PluginInfo::PluginInfo(const PluginInfo& other, ePluginType type) : PluginInfo(other)
{
    m_type = type;
}

bool PluginInfo::operator==(const PluginInfo& other) const
{
    // The time stamp counts, so two builds of the same plug-in version compare unequal when their
    // stamps differ.
    return m_libraryVersion == other.m_libraryVersion && m_type == other.m_type &&
           m_name == other.m_name && m_version == other.m_version &&
           m_buildTimestamp == other.m_buildTimestamp && m_description == other.m_description &&
           m_developerInfo == other.m_developerInfo;
}

std::string PluginInfo::FormatPluginType() const
{
    // Widened to a signed type so that both bounds are plain signed comparisons: 5 gives
    // VideoRenderer, while 6 and the unset -1 give BadPluginType.
    const auto type = static_cast<std::int64_t>(m_type);
    if (type < 0 || type >= static_cast<std::int64_t>(std::size(kPluginTypeNames)))
        return "BadPluginType";
    return kPluginTypeNames[type];
}

void PluginInfo::Dump(std::ostream& out, unsigned int indent) const
{
    const TabEffector tabs(indent);
    out << tabs << "LibraryVersion: " << m_libraryVersion.MakeString() << newline;
    out << tabs << "PluginType....: " << FormatPluginType() << newline;
    out << tabs << "PluginName....: " << m_name << newline;
    out << tabs << "PluginVersion.: " << m_version.MakeString() << newline;
    out << tabs << "BuildTimestamp: " << m_buildTimestamp << newline;
    out << tabs << "Description...: " << m_description << newline;
    out << tabs << "DeveloperInfo.: " << m_developerInfo << newline;
}

Plugin::~Plugin() = default;

bool Plugin::SetPluginParameter(const NamedParameter&)
{
    return false;
}

bool Plugin::GetPluginParameter(const std::string&, NamedParameter&)
{
    // The output parameter is left untouched, so callers must check the result before they read
    // it.
    return false;
}

const PluginInfo& Plugin::GetPluginInfo() const
{
    ASSERT(m_info != nullptr, "Plugin-info not available.");
    if (m_info == nullptr)
        QM_THROW(InvalidUsageException, "Plugin-info not available.");
    return *m_info;
}

// The information is copied, so the argument may be a temporary.
PluginDescriptor::PluginDescriptor(const PluginInfo& info) : m_info(info) {}

PluginDescriptor::PluginDescriptor(const PluginInfo& info, ePluginType forcedType)
    : m_info(info, forcedType)
{
}

PluginDescriptor::~PluginDescriptor() = default;

Plugin* PluginDescriptor::CreateAndSetupPlugin()
{
    Plugin* plugin = CreatePlugin();
    // The object gets the address of the descriptor's member, not a copy, so the descriptor must
    // outlive it. Typed descriptors can't do this step themselves, because friendship with Plugin
    // is not inherited.
    if (plugin != nullptr)
        plugin->SetPluginInfo(&m_info);
    return plugin;
}

} // namespace quillomard
