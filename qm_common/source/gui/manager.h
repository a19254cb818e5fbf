// The GUI manager: the one manager of the process's components, shaders,
// cursors and drawing resources, its connections to the application, the
// input devices and the video renderer, and the per-frame dispatch and draw.
//
// Declared here so far: the singleton access and the connection operations
// that the kernel reaches through its GUI-manager bridges
// (Kernel::GUIManager_...). The manager itself, with these operations'
// definitions, comes with the rest of the GUI core.
#pragma once

namespace quillomard
{
class HumanInterfaceDevice;
class VideoRenderer;
} // namespace quillomard

namespace quillomard::gui
{

class Manager
{
public:
    // The debug variant reports a missing manager with
    // "quillomard::gui::Manager singleton is not created."; Instance then
    // throws InvalidUsageException in every variant (a SingletonSlot), and
    // InstancePtr answers null.
    static Manager& Instance();
    static Manager* InstancePtr();

    // The application becomes (true) or stops being (false) the handler of
    // the GUI events no component takes.
    void ConnectApplication(bool connect);
    void NotifyApplicationWindowActive(bool active);
    void NotifyApplicationWindowCreated();

    // The first system keyboard and the first system mouse offered become the
    // manager's keyboard and pointer.
    void BeginConnectHumanInterfaceDevices();
    void ConnectHumanInterfaceDevice(HumanInterfaceDevice& device);
    void EndConnectHumanInterfaceDevices();
    void DisconnectHumanInterfaceDevices();
    void SetTolerateMissingInputDevice(bool tolerate);

    // Attaches to the renderer's GUI renderer.
    void ConnectVideoRenderer(VideoRenderer& renderer);
    void DisconnectVideoRenderer();
    void CreateVideoResources(bool afterReset);
    void ReleaseVideoResources(bool beforeReset);
    void OnWindowResize(unsigned int width, unsigned int height);
};

} // namespace quillomard::gui
