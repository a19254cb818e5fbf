// One logical input function of a human-interface device: a keyboard, a mouse,
// a game controller, a tracker or a glove. Users find controllers by their
// interface name, never by type. The device sets itself as the parent of each
// of its controllers while it is constructed; the controller does not own it.
//
// The sample protocol (see humaninterfacedevice.h): the device's Sample calls
// PreSampleUpdate on each controller, hands the readings over through the
// controllers' protected setters, then calls PostSampleUpdate. A reader that
// locks an asynchronously sampled device brackets its read with
// OnBeginAsyncSampleRead and OnEndAsyncSampleRead.
#pragma once

#include <iosfwd>
#include <string>

namespace quillomard
{

class HumanInterfaceDevice;

class HIDController
{
public:
    virtual ~HIDController();

    // "Keyboard", "Mouse", "GameController", "OrientationTracker",
    // "PositionTracker" or "Glove".
    virtual std::string GetControllerInterfaceName() const = 0;
    // The base writes nothing.
    virtual void DumpControllerInfo(std::ostream& out, unsigned int indent) const;
    virtual void ResetInputReadings() = 0;
    virtual void PreSampleUpdate() = 0;
    virtual void PostSampleUpdate() = 0;
    virtual void OnBeginAsyncSampleRead() = 0;
    virtual void OnEndAsyncSampleRead() = 0;

    // Without a parent: the debug check "Parent-HID not set for HIDController: "
    // and the class name, then InvalidUsageException with the same text in
    // every build (never a null reference).
    HumanInterfaceDevice& GetParentHID();
    const HumanInterfaceDevice& GetParentHID() const;

protected:
    HIDController() = default;
    HIDController(const HIDController&) = default;
    HIDController& operator=(const HIDController&) = default;

    void SetParentHID(HumanInterfaceDevice& parent) { m_parent = &parent; }

private:
    HumanInterfaceDevice* CheckedParent() const;

    HumanInterfaceDevice* m_parent = nullptr;
};

} // namespace quillomard
