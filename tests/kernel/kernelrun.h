// Runs the kernel program as a process on a plug-in directory of its own:
// a fresh folder with the chosen test plug-ins, a home, profile, temporary
// and run-time folder of its own (so parallel tests never share a log or a
// single-instance lock), the headless window layer, and the run's log read
// back afterwards: the copy in the profile directory when the run kept its
// log, else the temporary log file.
#pragma once

#include "support/testpaths.h"
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace kernel_test
{

namespace fs = std::filesystem;

// A file the build made: a test plug-in, fixture or program (testbin), a
// deliverable (bin) or an example plug-in (example), looked for in that order.
inline fs::path BuiltFile(const std::string& name)
{
    namespace paths = quillomard::testing_support;
    for (const char* folder :
         {paths::kTestFixtureDir, paths::kTestDeliveredDir, paths::kTestExampleDir})
        if (fs::exists(fs::path(folder) / name))
            return fs::path(folder) / name;
    return fs::path(paths::kTestDeliveredDir) / name;
}

inline std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The plug-ins of the example's OpenGL video pair.
inline const std::vector<std::string> kExampleOpenGLPair = {"example_vs_opengl",
                                                            "example_vr_opengl"};

struct KernelRun
{
    int status = -1; // exit status, or -1 when the process did not exit
    std::string log;
    std::string output; // standard output and error
    std::string errors; // standard error alone
};

class KernelSandbox
{
public:
    KernelSandbox()
    {
        std::string pattern = (fs::temp_directory_path() / "qm-kernel-XXXXXX").string();
        EXPECT_NE(mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        for (const char* folder : {"plugins", "home", "config", "tmp", "run"})
            fs::create_directories(m_root / folder);
    }
    ~KernelSandbox()
    {
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }
    KernelSandbox(const KernelSandbox&) = delete;
    KernelSandbox& operator=(const KernelSandbox&) = delete;

    const fs::path& Root() const { return m_root; }
    fs::path Plugins() const { return m_root / "plugins"; }
    fs::path Config() const { return m_root / "config"; }
    fs::path Temp() const { return m_root / "tmp"; }
    fs::path RunDir() const { return m_root / "run"; }

    // Copies a test plug-in (file name without ".so") into the plug-in
    // directory, under another name when given; also a library a plug-in
    // needs, which its run path finds beside it.
    void AddPlugin(const std::string& plugin, const std::string& asName = std::string())
    {
        fs::copy_file(BuiltFile(plugin + ".so"),
                      Plugins() / (asName.empty() ? plugin + ".so" : asName));
    }

    // The test video subsystem and renderer: start-up needs one usable pair
    // to get past the video scans, and the frame loop renders through them.
    // With them the standard tile texture, which the GUI's first sync needs
    // unless the application turns its registration off.
    void AddVideoPlugins(bool withStandardTileTexture = true)
    {
        AddPlugin("kvideo_subsystem");
        AddPlugin("kvideo_renderer");
        if (withStandardTileTexture)
            AddStandardTileTexture();
    }

    void AddStandardTileTexture()
    {
        fs::copy_file(BuiltFile("gui_std_tiletexture_set0.tif"),
                      Plugins() / "gui_std_tiletexture_set0.tif");
    }

    // The example application with the video plug-ins named (without the
    // variant's suffix) and the libraries they link, which lie beside the
    // plug-ins as in the build folder; the DirectInput proxy, as in the run
    // folder of scripts/run; the standard tile texture when asked for.
    void AddExampleApplication(const std::vector<std::string>& videoPlugins,
                               bool withStandardTileTexture = true)
    {
        for (const std::string& plugin : videoPlugins)
            AddPlugin(plugin + QM_TEST_VARIANT_SUFFIX);
        for (const char* plugin : {"example_application", "libqm_opengl", "libqm_direct3d8",
                                   "libqm_gui_cs0", "libqm_gui_ss0", "dinput8_proxy"})
            AddPlugin(plugin + std::string(QM_TEST_VARIANT_SUFFIX));
        if (withStandardTileTexture)
            AddStandardTileTexture();
    }

    // How the run chooses its window back end: env(1) arguments, by default
    // the headless one by name.
    void SetWindowEnvironment(const std::string& environment) { m_windowEnvironment = environment; }

    // The address space the kernel may take, in KiB as `ulimit -v` takes it
    // (0: no limit).
    void LimitAddressSpace(unsigned long kibibytes) { m_addressSpaceLimit = kibibytes; }

    // program: "qm_kernel" or another kernel build (the variant's suffix is added).
    // A run that hangs is ended after a minute and a half, as a failure.
    KernelRun Run(const std::string& arguments, const std::string& program = "qm_kernel") const
    {
        const fs::path kernel = BuiltFile(program + QM_TEST_VARIANT_SUFFIX);
        const fs::path output = m_root / "output.txt";
        const fs::path errors = m_root / "errors.txt";
        const std::string command =
            (m_addressSpaceLimit != 0 ? "ulimit -v " + std::to_string(m_addressSpaceLimit) + " && "
                                      : std::string()) +
            "cd '" + Plugins().string() + "' && timeout --foreground -k 5 90 env " +
            m_windowEnvironment + " HOME='" + (m_root / "home").string() + "' XDG_CONFIG_HOME='" +
            Config().string() + "' TMPDIR='" + Temp().string() + "' XDG_RUNTIME_DIR='" +
            RunDir().string() + "' '" + kernel.string() + "' " + arguments + " >'" +
            output.string() + "' 2>'" + errors.string() + "'";
        KernelRun run;
        const int result = std::system(command.c_str());
        if (result != -1 && WIFEXITED(result))
            run.status = WEXITSTATUS(result);
        run.errors = ReadFile(errors);
        run.output = ReadFile(output) + run.errors;
        run.log = ReadLog();
        return run;
    }

    // The temporary log files left in the temporary directory.
    std::vector<fs::path> TempLogs() const
    {
        std::vector<fs::path> logs;
        for (const auto& entry : fs::directory_iterator(Temp()))
            if (entry.path().filename().string().rfind("qmk", 0) == 0)
                logs.push_back(entry.path());
        return logs;
    }

private:
    std::string ReadLog() const
    {
        // The run's log is named after its profile directory; the plug-ins'
        // own logs lie beside it. Only a regular file is read: a test may
        // link the log to a pipe.
        for (const auto& entry : fs::recursive_directory_iterator(Config()))
            if (entry.path().extension() == ".log" &&
                entry.path().stem() == entry.path().parent_path().filename() &&
                entry.is_regular_file())
                return ReadFile(entry.path());
        const std::vector<fs::path> logs = TempLogs();
        return logs.size() == 1 ? ReadFile(logs.front()) : std::string();
    }

    fs::path m_root;
    std::string m_windowEnvironment = "QM_WINDOW_BACKEND=headless";
    unsigned long m_addressSpaceLimit = 0;
};

// The lines of text from the first line that equals from (or starts with it).
inline std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

inline bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// The start of the line on standard error that names the file keeping a
// failed run's log.
inline constexpr char kKeptLogLine[] = "qm_kernel: the run failed; its log is kept in ";

// The file a failed run names as keeping its log, empty when it names none.
inline std::string NamedKeptLog(const std::string& errors)
{
    for (const std::string& line : Lines(errors))
    {
        if (line.starts_with(kKeptLogLine))
            return line.substr(std::string(kKeptLogLine).size());
    }
    return std::string();
}

// How often part occurs in text.
inline std::size_t Count(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The parts appear in the log in this order (context names the case).
inline void ExpectInOrder(const std::string& log, const std::vector<std::string>& parts,
                          const std::string& context = std::string())
{
    std::size_t at = 0;
    for (const std::string& part : parts)
    {
        const std::size_t found = log.find(part, at);
        ASSERT_NE(found, std::string::npos) << context << ": missing in order: " << part << "\n"
                                            << log;
        at = found + 1;
    }
}

} // namespace kernel_test
