// A headless GUI for tests: a manager writing to a log the test can read,
// and trees built on the heap (top-level components left over are deleted
// with the manager). Objects that register with the manager (cursors,
// shaders) are declared after the test bed, so they go before it. Beside it:
// a component of a given size. Input through the manager's dispatch is in
// guiinput.h.
#pragma once

#include "gui/component.h"
#include "gui/manager.h"
#include "support/scopedoutputstreams.h"
#include "support/testkernel.h"

#include <ostream>
#include <sstream>
#include <utility>

namespace quillomard::testing_support
{

// Attached to the parent when one is given.
class SizedComponent : public gui::Component
{
public:
    using Component::SetCanDisable;

    SizedComponent(gui::Component* parent, float width, float height)
    {
        SetSize(width, height);
        if (parent != nullptr)
            AttachTo(*parent);
    }
};

// The kernel's console and log streams for the manager's lifetime; then the
// streams found before.
class GUILogStreams
{
public:
    std::ostringstream text;

private:
    ScopedOutputStreams m_scope{text, text};
};

class GUITestBed
{
public:
    GUILogStreams log;
    gui::Manager manager;

    // A new component on the heap.
    template <typename T, typename... Args>
    T& Make(Args&&... args)
    {
        return *new T(std::forward<Args>(args)...);
    }
};

} // namespace quillomard::testing_support
