// The kernel's record of the application's own subsystems: whether they are
// initialised and connected to the video window, how often they were
// initialised in this run, and the argument of the last subsystem
// reconfiguration request. Each operation does nothing when there is nothing
// to do, so the configuration loop and its clean-up may call them at any
// point of a pass. The application is passed in, since level 1 makes the
// record before it selects the application. Kernel thread only.
#pragma once

namespace quillomard
{
class Application;
class VideoSubsystemWindow;
} // namespace quillomard

class AppSubsystems
{
public:
    // Initialisations pass the count done so far (0 first); clean-ups the
    // count including the one they undo (1 after the first).
    void Initialize(quillomard::Application& application);
    void Cleanup(quillomard::Application& application);
    void ConnectToWindow(quillomard::Application& application,
                         quillomard::VideoSubsystemWindow& window);
    void DisconnectFromWindow(quillomard::Application& application);
    void SetReconfigArgument(unsigned int argument) { m_reconfigArgument = argument; }

    bool IsInitialized() const { return m_initialized; }
    bool IsConnected() const { return m_connected; }

private:
    bool m_initialized = false;
    bool m_connected = false;
    unsigned int m_initCount = 0;
    unsigned int m_reconfigArgument = 0;
};
