#include "inputscenario.h"

#include "platform/desktop.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace quillomard::testing
{
namespace
{

using namespace platform;

// The Xvfb binary on the search path; empty when there is none.
std::string FindXvfb()
{
    const char* path = std::getenv("PATH");
    std::string directories = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= directories.size())
    {
        const std::size_t end = std::min(directories.find(':', start), directories.size());
        const std::filesystem::path candidate =
            std::filesystem::path(directories.substr(start, end - start)) / "Xvfb";
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
        start = end + 1;
    }
    return {};
}

// An X server of its own on a free display, for the life of the test.
class VirtualServer
{
public:
    explicit VirtualServer(const std::string& binary)
    {
        int channel[2];
        if (pipe(channel) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0)
        {
            close(channel[0]);
            const std::string fd = std::to_string(channel[1]);
            execl(binary.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x600x24",
                  "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(channel[1]);
        std::string number;
        char c = 0;
        while (read(channel[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(channel[0]);
        if (!number.empty())
            m_display = ":" + number;
    }
    ~VirtualServer()
    {
        if (m_pid > 0)
        {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    const std::string& Display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

TEST(X11Backend, AWindowMapsTakesSyntheticInputAsTheHeadlessBackEndDoesAndPaints)
{
    const std::string binary = FindXvfb();
    if (binary.empty())
        GTEST_SKIP() << "no Xvfb binary";
    VirtualServer server(binary);
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
    setenv("DISPLAY", server.Display().c_str(), 1);
    unsetenv("QM_WINDOW_BACKEND");
    ASSERT_STREQ(GetWindowBackendName(), "x11");

    DisplaySettings desktop;
    ASSERT_TRUE(GetDesktopDisplaySettings(desktop));
    EXPECT_EQ(desktop.width, 800u);
    EXPECT_EQ(desktop.height, 600u);
    EXPECT_EQ(desktop.bitsPerPixel, 32u);

    const InputScenario run = RunInputScenario();
    EXPECT_TRUE(run.painted);
    EXPECT_EQ(run.messages, ExpectedScenarioMessages());
    EXPECT_EQ(run.shown, scenario::kPaintColour) << "the server shows the painted pixels";
}

TEST(X11Backend, TheHeadlessBackEndDeliversTheSameMessages)
{
    ASSERT_STREQ(GetWindowBackendName(), "headless");
    const InputScenario run = RunInputScenario();
    EXPECT_TRUE(run.painted);
    EXPECT_EQ(run.messages, ExpectedScenarioMessages());
    EXPECT_EQ(run.shown, scenario::kPaintColour);
}

} // namespace
} // namespace quillomard::testing
