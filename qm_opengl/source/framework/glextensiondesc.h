// How the library decides that a feature set is supported and binds its entry
// points: one descriptor per feature set, built fresh for every set-up or reset.
// A feature set is supported when the renderer has it enabled, it passes its
// name test (in the extension string) or version test (the registry's version),
// and every one of its entry points is found; otherwise its registry flag is
// false, and when an entry point was missing all its pointers are null.
#pragma once

#include "framework/glimplementation.h"
#include "framework/glregistry.h"

#include <functional>
#include <string>
#include <vector>

namespace quillomard::gl_ext
{

struct ExtensionEntryPoint
{
    std::string name;
    void* variable; // the address of the gl_ext pointer that receives it
};

// What a set-up reads of the renderer: which feature sets it has enabled and
// its extension string; and where entry points are looked up.
struct ExtensionSetupSource
{
    std::function<bool(eExtension)> isEnabled;
    std::string extensions;
    gl_tools::GLProc (*lookup)(const char* name) = gl_tools::GetExtensionProc;
};

class ExtensionDesc
{
public:
    // Not supported from the start, which clears the registry flag as well.
    ExtensionDesc(eExtension extension, bool testName, bool testVersion, unsigned int major,
                  unsigned int minor);

    void AddEntryPoint(const char* name, void* variable);
    // The descriptor's flag and the registry's flag together.
    void SetSupported(bool supported);

    eExtension GetExtension() const { return m_extension; }
    const std::string& GetName() const { return m_name; }
    bool IsSupported() const { return m_supported; }
    const std::vector<ExtensionEntryPoint>& GetEntryPoints() const { return m_entryPoints; }

    // Decides support and binds; a feature set that is disabled or fails its
    // test keeps its pointers as they were.
    void SetUp(const ExtensionSetupSource& source);
    // Not supported, every pointer null.
    void Reset();

private:
    void SetVariables(gl_tools::GLProc value, std::size_t count);

    std::vector<ExtensionEntryPoint> m_entryPoints;
    std::string m_name;
    eExtension m_extension;
    bool m_testName;
    bool m_testVersion;
    unsigned int m_requiredMajor;
    unsigned int m_requiredMinor;
    bool m_supported;
};

// Appends the 48 descriptors in enumerator order, each with its entry points
// in binding order.
void FillExtensionDescList(std::vector<ExtensionDesc>& list);

// A fresh list set up, or reset, in list order.
void SetupExtensions(const ExtensionSetupSource& source);
void ResetExtensions();

} // namespace quillomard::gl_ext
