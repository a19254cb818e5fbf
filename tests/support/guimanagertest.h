// The fixture of the GUI manager's tests: a headless GUI, and the log that its
// recording resources and components write to.
#pragma once

#include "gui/manager.h"

#include "support/guitestbed.h"
#include "support/recordingguiresources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>

namespace quillomard::testing_support
{

class GUIManagerTest : public ::testing::Test
{
protected:
    // Before the test bed: what the manager deletes at its end writes to it.
    GUILog log;
    GUITestBed gui;
    gui::Manager& manager = gui.manager;

    ResourceComponent& Make(const std::string& name, gui::Component* parent = nullptr)
    {
        return gui.Make<ResourceComponent>(name, log, parent);
    }

    // The log's entries that end with one of the suffixes, in log order.
    GUILog Only(std::initializer_list<const char*> suffixes) const
    {
        GUILog kept;
        for (const std::string& entry : log)
        {
            if (std::any_of(suffixes.begin(), suffixes.end(),
                            [&entry](const char* suffix) { return entry.ends_with(suffix); }))
                kept.push_back(entry);
        }
        return kept;
    }
};

} // namespace quillomard::testing_support
