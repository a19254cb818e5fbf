// A kernel whose log stream writes into a string, and a plug-in directory of
// its own, for the tests of the plug-in wrappers and the plug-in manager.
#pragma once

#include "kernelrun.h"

#include "basetools/outputstream.h"
#include "private/qm_kernel.h"
#include "support/scopedoutputstreams.h"

#include <dlfcn.h>

#include <initializer_list>
#include <sstream>
#include <string>

namespace kernel_test
{

class PluginFixture : public ::testing::Test
{
protected:
    PluginFixture()
    {
        logStream.AddOutputTarget(text);
        kernel.m_logStream = &logStream;
    }
    ~PluginFixture() override { kernel.m_logStream = nullptr; }

    // Copies test plug-ins (file names without ".so") into the plug-in directory.
    void AddPlugins(std::initializer_list<const char*> files)
    {
        for (const char* file : files)
            sandbox.AddPlugin(file);
    }
    std::string PluginFile(const std::string& file) const
    {
        return (sandbox.Plugins() / (file + ".so")).string();
    }
    // Whether the copy of a test plug-in is loaded in this process.
    bool IsLoaded(const std::string& file) const
    {
        void* handle = dlopen(PluginFile(file).c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (handle != nullptr)
            dlclose(handle);
        return handle != nullptr;
    }

    qm_kernel kernel;
    std::ostringstream text;
    quillomard::ControlledOutputStream logStream;
    quillomard::testing_support::ScopedOutputStreams streams{logStream, logStream};
    KernelSandbox sandbox;
};

} // namespace kernel_test
