// How the application wants DirectInput used. The kernel asks the
// application for one when it initialises input and takes a changed one
// through its reconfiguration request; the input configuration dialog and
// the hid-config console command build one.
#pragma once

#include <cstdint>
#include <iosfwd>

namespace quillomard
{

class DirectInputConfig
{
public:
    DirectInputConfig() = default;

    // All five fields equal.
    bool operator==(const DirectInputConfig& other) const = default;

    // Equal in effect: with DirectInput disabled on both sides nothing else
    // counts, and the version counts only where the newest is not wanted.
    bool IsLogicallyEqual(const DirectInputConfig& other) const;

    // Five labelled lines, each after indent TABs.
    void Dump(std::ostream& out, unsigned int indent) const;

    bool EnableDirectInput = true;
    // The newest version the system supports (8), not DirectInputVersion.
    bool UseLastVersion = true;
    std::uint32_t DirectInputVersion = 0;
    // Devices may take exclusive access while the application runs fullscreen.
    bool EnableFullscreenExclusiveMode = true;
    // Newly created devices start with DirectInput in use.
    bool UseAtDeviceInit = true;
};

} // namespace quillomard
