// A named pipe for tests of code that must turn one down at once instead of
// waiting in the open for its peer. Should the code under test open it and
// wait, a peer opens the pipe after half a minute and closes it again (and
// again every second after), so that the fault fails the test (Waited)
// instead of hanging it: a waiting reader then sees an empty file, and a
// waiting writer's first write fails (SIGPIPE is ignored while a watched
// pipe lives, so the write reports it).
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <stop_token>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace quillomard::testing_support
{

class WatchedPipe
{
public:
    explicit WatchedPipe(std::string path) : m_path(std::move(path))
    {
        EXPECT_EQ(::mkfifo(m_path.c_str(), 0600), 0) << m_path;
        m_oldHandler = std::signal(SIGPIPE, SIG_IGN);
        m_peer = std::jthread(
            [this](std::stop_token stop)
            {
                std::unique_lock lock(m_mutex);
                for (auto wait = std::chrono::seconds(30);; wait = std::chrono::seconds(1))
                {
                    m_never.wait_for(lock, stop, wait, [] { return false; });
                    if (stop.stop_requested())
                        return;
                    m_waited = true;
                    ::close(::open(m_path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
                }
            });
    }
    ~WatchedPipe()
    {
        m_peer.request_stop();
        m_peer.join();
        std::signal(SIGPIPE, m_oldHandler);
    }
    WatchedPipe(const WatchedPipe&) = delete;
    WatchedPipe& operator=(const WatchedPipe&) = delete;

    const std::string& Path() const { return m_path; }
    // True once the peer had to come: something waited for it. Set before
    // the peer opens, so a call that returned only then has it set.
    bool Waited() const { return m_waited; }

private:
    std::string m_path;
    void (*m_oldHandler)(int) = SIG_DFL;
    std::atomic<bool> m_waited{false};
    std::mutex m_mutex;
    std::condition_variable_any m_never;
    std::jthread m_peer;
};

} // namespace quillomard::testing_support
