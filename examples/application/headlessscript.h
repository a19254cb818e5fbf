// The fixed GUI actions of a headless run, played through the input path: each
// frame's step posts window messages to the main window, which the kernel's
// system mouse and keyboard read at the next frame, as they would a person's.
// The pointer goes to a menu title and opens its menu, Escape closes it, the
// menu opens again and the pointer chooses its video item, F11 opens the
// console, "help" and Enter, then "screenshot" and Enter are typed into its
// command line, and the pointer comes back to its resting place.
// Places are read from the GUI when a step runs, so the menu layout may
// change. A key stays down until the next key step releases it (one frame),
// so a key and the next one share a frame; a key typed twice in a row goes up
// in a step of its own between.
#pragma once

#include "platform/window/window.h"

namespace example
{

class ExampleGUI;

class HeadlessScript
{
public:
    // rest is where the pointer starts and ends.
    HeadlessScript(const ExampleGUI& gui, quillomard::platform::HWND window, int restX, int restY);

    // Posts the messages of step index; nothing past the last step.
    void Play(unsigned int index);
    static unsigned int GetNumSteps();

private:
    void PointAt(int x, int y);
    void ReleaseKey();

    const ExampleGUI& m_gui;
    quillomard::platform::HWND m_window;
    int m_restX;
    int m_restY;
    int m_x;
    int m_y;
    // The virtual key held down; 0 for none.
    unsigned int m_heldKey = 0;
};

} // namespace example
