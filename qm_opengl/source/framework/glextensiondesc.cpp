/*
 * Decides for each feature set whether it may be used and binds its function pointers. Two tables
 * drive this: one says how a set is tested, the other names each entry point with the variable
 * that receives its address. FillExtensionDescList joins them in one forward pass. The descriptors
 * are temporary; the registry flags and the global pointers are what remains. The version must be
 * in the registry before SetupExtensions runs, because the version tests read it there.
 */
#include "framework/glextensiondesc.h"

#include "basetools/assertion.h"
#include "framework/glentrypoints.h"

#include <array>
#include <cstring>

namespace quillomard::gl_ext
{

namespace
{

struct DescRow
{
    eExtension extension;
    bool testName;
    bool testVersion;
    unsigned int major;
    unsigned int minor;
};

// The core versions are tested by number, every extension by name.
constexpr DescRow Version(eExtension extension, unsigned int major, unsigned int minor)
{
    return {extension, false, true, major, minor};
}

constexpr DescRow Named(eExtension extension)
{
    return {extension, true, false, 0, 0};
}

// Row i describes enumerator i, so the loop from 2 relies on enumerators numbered without gaps.
constexpr auto MakeDescRows()
{
    std::array<DescRow, kNumExtensions> rows{};
    rows[0] = Version(e_GL_CORE_12, 1, 2);
    rows[1] = Version(e_GL_CORE_13, 1, 3);
    for (unsigned int i = 2; i < kNumExtensions; ++i)
        rows[i] = Named(static_cast<eExtension>(i));
    return rows;
}

constexpr auto kDescRows = MakeDescRows();

struct EntryPointRow
{
    eExtension extension;
    const char* name;
    void* variable;
};

#define QM_GL_ENTRY_POINT(extension, name, type) {extension, #name, &gl_ext::name},
const EntryPointRow kEntryPointRows[] = {
#include "framework/glentrypoints.inc"
};
#undef QM_GL_ENTRY_POINT

// A higher major number passes whatever its minor: 2.0 reaches 1.3, but 1.2 does not.
bool VersionReaches(unsigned int major, unsigned int minor)
{
    return GetVersionGLMajor() > major ||
           (GetVersionGLMajor() == major && GetVersionGLMinor() >= minor);
}

} // namespace

ExtensionDesc::ExtensionDesc(eExtension extension, bool testName, bool testVersion,
                             unsigned int major, unsigned int minor)
    : m_name(GetExtensionName(extension)), m_extension(extension), m_testName(testName),
      m_testVersion(testVersion), m_requiredMajor(major), m_requiredMinor(minor), m_supported(false)
{
    SetSupported(false);
}

void ExtensionDesc::AddEntryPoint(const char* name, void* variable)
{
    m_entryPoints.push_back({name, variable});
}

void ExtensionDesc::SetSupported(bool supported)
{
    m_supported = supported;
    gl_ext::SetSupported(m_extension, supported);
}

void ExtensionDesc::SetVariables(gl_tools::GLProc value, std::size_t count)
{
    // Every pointer variable has the representation of GLProc.
    for (std::size_t i = 0; i < count; ++i)
        std::memcpy(m_entryPoints[i].variable, &value, sizeof value);
}

void ExtensionDesc::SetUp(const ExtensionSetupSource& source)
{
    ASSERT(!m_supported, "Internal error");
    if (source.isEnabled && !source.isEnabled(m_extension))
        return;
    if (m_testName && !gl_tools::IsExtensionSupported(source.extensions, m_name))
        return;
    if (m_testVersion && !VersionReaches(m_requiredMajor, m_requiredMinor))
        return;
    // The flag goes up before binding. The first missing entry point takes it down through Reset,
    // which also nulls the pointers already bound. A set without entry points stays supported.
    SetSupported(true);
    for (std::size_t i = 0; i < m_entryPoints.size(); ++i)
    {
        const gl_tools::GLProc proc = source.lookup(m_entryPoints[i].name.c_str());
        // Copied as bytes because the variable's own function type is not known here.
        std::memcpy(m_entryPoints[i].variable, &proc, sizeof proc);
        if (proc == nullptr)
        {
            Reset();
            return;
        }
    }
}

void ExtensionDesc::Reset()
{
    SetSupported(false);
    SetVariables(nullptr, m_entryPoints.size());
}

void FillExtensionDescList(std::vector<ExtensionDesc>& list)
{
    std::size_t next = 0;
    for (const DescRow& row : kDescRows)
    {
        ExtensionDesc& desc =
            list.emplace_back(row.extension, row.testName, row.testVersion, row.major, row.minor);
        // The cursor runs on from row to row and stops at the first entry of another set. An entry
        // listed after those of a later set would block it for good, leaving that entry and the
        // ones behind it out.
        for (;
             next < std::size(kEntryPointRows) && kEntryPointRows[next].extension == row.extension;
             ++next)
            desc.AddEntryPoint(kEntryPointRows[next].name, kEntryPointRows[next].variable);
    }
}

void SetupExtensions(const ExtensionSetupSource& source)
{
    std::vector<ExtensionDesc> list;
    // Constructing the descriptors clears every registry flag, so a set whose SetUp returns early
    // reads as unsupported.
    FillExtensionDescList(list);
    for (ExtensionDesc& desc : list)
        desc.SetUp(source);
}

void ResetExtensions()
{
    std::vector<ExtensionDesc> list;
    FillExtensionDescList(list);
    for (ExtensionDesc& desc : list)
        desc.Reset();
}

} // namespace quillomard::gl_ext
