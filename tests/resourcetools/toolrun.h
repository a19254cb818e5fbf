// Runs a resource tool as a process in a fresh working directory of its own
// and reads back its standard output and exit status. Arguments are passed
// one by one (no shell), so paths with blanks stay single arguments.
#pragma once

#include "kernel/kernelrun.h"
#include "support/testpaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace resource_tools_test
{

namespace fs = std::filesystem;

struct ToolRun
{
    int status = -1; // exit status, or -1 when the process did not exit
    std::string output;
    std::vector<std::string> lines; // the output cut at line ends
};

using kernel_test::Lines;
using kernel_test::ReadFile;

inline void WriteFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

class ToolSandbox
{
public:
    ToolSandbox()
    {
        std::string pattern = (fs::temp_directory_path() / "qm-tools-XXXXXX").string();
        EXPECT_NE(mkdtemp(pattern.data()), nullptr);
        m_root = fs::canonical(pattern);
    }
    ~ToolSandbox()
    {
        std::error_code ignored;
        fs::permissions(m_root, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(m_root, ignored);
    }
    ToolSandbox(const ToolSandbox&) = delete;
    ToolSandbox& operator=(const ToolSandbox&) = delete;

    // The working directory of the runs, without symbolic links in its path.
    const fs::path& Root() const { return m_root; }

    // The address space the tools' processes may take from now on (0: no
    // limit), as `ulimit -v` sets it.
    void LimitAddressSpace(rlim_t bytes) { m_addressSpaceLimit = bytes; }

    // program: "resource_converter" or "resource_copier" (the variant's suffix is added).
    // A run that hangs is ended after a minute (the status stays -1).
    // Unprivileged: when the tests run as root, the tool runs as an ordinary
    // user that the sandbox is handed to, so that permissions bind it.
    ToolRun Run(const std::string& program, const std::vector<std::string>& arguments,
                bool unprivileged = false) const
    {
        const fs::path binary = fs::path(quillomard::testing_support::kTestDeliveredDir) /
                                (program + QM_TEST_VARIANT_SUFFIX);
        const fs::path output = m_root.parent_path() / (m_root.filename().string() + ".out");
        const bool dropRoot = unprivileged && geteuid() == 0;
        if (dropRoot)
        {
            EXPECT_EQ(lchown(m_root.c_str(), kOrdinaryUser, kOrdinaryUser), 0);
            for (const auto& entry : fs::recursive_directory_iterator(m_root))
                EXPECT_EQ(lchown(entry.path().c_str(), kOrdinaryUser, kOrdinaryUser), 0);
        }
        ToolRun run;
        const pid_t child = fork();
        if (child == 0)
        {
            std::vector<char*> argv{const_cast<char*>(binary.c_str())};
            for (const std::string& argument : arguments)
                argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            if (dropRoot && (setgroups(0, nullptr) != 0 || setgid(kOrdinaryUser) != 0 ||
                             setuid(kOrdinaryUser) != 0))
                _exit(126);
            const rlimit limit{m_addressSpaceLimit, m_addressSpaceLimit};
            if (m_addressSpaceLimit != 0 && setrlimit(RLIMIT_AS, &limit) != 0)
                _exit(126);
            if (chdir(m_root.c_str()) != 0 || !freopen(output.c_str(), "w", stdout))
                _exit(127);
            alarm(60);
            execv(binary.c_str(), argv.data());
            _exit(127);
        }
        int result = 0;
        if (child > 0 && waitpid(child, &result, 0) == child && WIFEXITED(result))
            run.status = WEXITSTATUS(result);
        run.output = ReadFile(output);
        run.lines = Lines(run.output);
        std::error_code ignored;
        fs::remove(output, ignored);
        return run;
    }

private:
    // The user (and group) "nobody" of most systems.
    static constexpr uid_t kOrdinaryUser = 65534;

    fs::path m_root;
    rlim_t m_addressSpaceLimit = 0;
};

// The lines a tool prints before its arguments are looked at.
inline std::vector<std::string> BannerLines(const std::string& banner,
                                            const std::vector<std::string>& usage)
{
    const std::string separator(70, '-');
    std::vector<std::string> lines{"", separator, banner};
    lines.insert(lines.end(), usage.begin(), usage.end());
    lines.push_back(separator);
    return lines;
}

inline std::vector<std::string> Concat(std::vector<std::string> first,
                                       const std::vector<std::string>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

} // namespace resource_tools_test
