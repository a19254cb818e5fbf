// The contract every window back end keeps, as one suite run on each back
// end (backendcontract_test.cpp): what a program sees through the window
// layer must not depend on the back end in force.
//
// A back end joins with a ContractBackend that makes the process choose it
// and can tell when the window system has caught up, and an entry in the
// suite's list. The layer chooses its back end once a process, so each test
// of the suite runs in a process of its own (as CTest runs them); in a
// process that chose another back end the test is skipped.
#pragma once

#include "platform/desktop.h"
#include "platform/window/window.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

namespace quillomard::testing
{

class ContractBackend
{
public:
    virtual ~ContractBackend() = default;

    // Sets the process up so that the layer chooses this back end (it is
    // asked for its name afterwards). Skips the test (GTEST_SKIP) where the
    // back end cannot run here; fails it (ASSERT_*) where it should and does
    // not.
    virtual void Start() = 0;

    // Returns once every event the window system made so far has reached the
    // calling thread's windows; false when that took too long.
    [[nodiscard]] virtual bool Settle() = 0;

    // The desktop this back end has in the test.
    virtual platform::DisplaySettings Desktop() const = 0;

    // Where the window system itself has the window, as the text
    // "x,y width,height"; what the layer keeps where there is no other
    // window system.
    virtual std::string SystemGeometry(platform::HWND hwnd) = 0;
};

struct ContractEntry
{
    const char* name; // as GetWindowBackendName reports it
    std::unique_ptr<ContractBackend> (*make)();
};

inline void PrintTo(const ContractEntry& entry, std::ostream* out)
{
    *out << entry.name;
}

// The X11 back end's harness (x11contract.cpp; the headless one is beside
// the suite).
std::unique_ptr<ContractBackend> MakeX11Contract();

inline std::string GeometryText(const platform::RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " +
           std::to_string(r.right - r.left) + "," + std::to_string(r.bottom - r.top);
}

class WindowBackendContract : public ::testing::TestWithParam<ContractEntry>
{
protected:
    void SetUp() override
    {
        static std::string chosen;
        if (!chosen.empty() && chosen != GetParam().name)
            GTEST_SKIP() << "this process uses the " << chosen << " back end already";
        m_backend = GetParam().make();
        m_backend->Start();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_STREQ(platform::GetWindowBackendName(), GetParam().name);
        chosen = GetParam().name;
    }

    ContractBackend& Backend() { return *m_backend; }

private:
    std::unique_ptr<ContractBackend> m_backend;
};

} // namespace quillomard::testing
