// Tracker and glove devices for tests and benchmarks, in two kinds.
//
// Bare devices have no hardware: the driver's side of the controller is open,
// so a test hands readings over itself and counts the driver hooks.
//
// DirectInput devices are written as a driver writes them: they read a
// tracker or glove of the DirectInput layer (normally a virtual one that the
// test drives) in their own data format. The tracker device offers every
// reset and all three sampling modes; a reset makes the hardware's current
// reading the new zero. The glove device reports the sensors the hardware
// has and its hand, and derives the angles from the flexures.
#pragma once

#include "framework/glove.h"
#include "framework/humaninterfacedevice.h"
#include "framework/orientationtracker.h"
#include "framework/positiontracker.h"
#include "mathtools/transformgenerators.h"
#include "platform/dinput/backend.h"
#include "platform/dinput/virtual/virtualinputdevice.h"

#include "support/baredevice.h"
#include "support/inputtestdevices.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace quillomard::testing_support
{

// Each class here is a device and its own controller or controllers in one object, so a
// constructor names the object itself as the parent and GetController hands the same object back.
// The bare classes leave sampling to the test and answer driver hooks from a preset result. The
// DirectInput classes first learn from the enumerated axes what the hardware has and report it,
// then set the axis range their scaling relies on. From then on each Sample opens the update,
// reads the state, hands the values to the controllers and closes the update.
class BareOrientationTracker final : public BareDevice, public OrientationTracker
{
public:
    BareOrientationTracker() { SetParentHID(*this); }

    unsigned int GetNumControllers() override { return 1; }
    HIDController* GetController(unsigned int) override { return this; }

    using OrientationTracker::ReportHardwareCaps_ResetControls;
    using OrientationTracker::ReportHardwareCaps_SamplingMode;
    using OrientationTracker::SetOrientation;

    // What the hooks answer, and how often they were called (resets in the
    // order orientation, head, pitch, roll).
    bool hookResult = true;
    std::array<unsigned int, 4> resetCalls = {};
    std::vector<eSamplingMode> modeCalls;

protected:
    bool DoResetOrientation() override { return Count(0); }
    bool DoResetHead() override { return Count(1); }
    bool DoResetPitch() override { return Count(2); }
    bool DoResetRoll() override { return Count(3); }
    bool DoSetSamplingMode(eSamplingMode mode) override
    {
        modeCalls.push_back(mode);
        return hookResult;
    }

private:
    // Counts the call even when the hook is set to refuse, so a test can tell a refused reset from
    // one that never reached the driver.
    bool Count(unsigned int reset)
    {
        ++resetCalls[reset];
        return hookResult;
    }
};

// Works like the orientation tracker above, with one preset answer shared by all four reset hooks.
class BarePositionTracker final : public BareDevice, public PositionTracker
{
public:
    BarePositionTracker() { SetParentHID(*this); }

    unsigned int GetNumControllers() override { return 1; }
    HIDController* GetController(unsigned int) override { return this; }

    using PositionTracker::ReportHardwareCaps;
    using PositionTracker::SetPosition;

    bool hookResult = true;
    std::array<unsigned int, 4> resetCalls = {}; // position, X, Y, Z

protected:
    bool DoResetPosition() override { return Count(0); }
    bool DoResetX() override { return Count(1); }
    bool DoResetY() override { return Count(2); }
    bool DoResetZ() override { return Count(3); }

private:
    bool Count(unsigned int reset)
    {
        ++resetCalls[reset];
        return hookResult;
    }
};

// Has no sample counter or hooks of its own: a test either sets values through the opened setters
// or runs a whole sample with the two helpers below.
class BareGlove : public BareDevice, public Glove
{
public:
    BareGlove() { SetParentHID(*this); }

    unsigned int GetNumControllers() override { return 1; }
    HIDController* GetController(unsigned int) override { return this; }

    using Glove::DeriveAnglesFromFlexures;
    using Glove::ReportHandedness;
    using Glove::ReportHardwareCaps_Measurement;
    using Glove::ReportHardwareCaps_Sensor;
    using Glove::SetAngle;
    using Glove::SetFlexure;
    using Glove::SetRawValue;

    // One sample: the flexure of one sensor, then the glove's update.
    void SampleFlexure(eGloveSensor sensor, float flexure)
    {
        // The setter has to stand between the two update calls, which bracket one sample. Other
        // sensors are not touched here, so a test can follow the effect of a single one.
        PreSampleUpdate();
        SetFlexure(sensor, flexure);
        PostSampleUpdate();
    }
    // One sample with the same flexure on every sensor.
    void SampleAllFlexures(float flexure)
    {
        PreSampleUpdate();
        // Goes through all sensor numbers without asking which ones were reported as present.
        for (unsigned int sensor = 0; sensor < kNumGloveSensors; ++sensor)
            SetFlexure(static_cast<eGloveSensor>(sensor), flexure);
        PostSampleUpdate();
    }
};

class DirectInputTrackerDevice final : public DirectInputDeviceBase,
                                       public OrientationTracker,
                                       public PositionTracker
{
public:
    // Readings in hundredths: of degrees for the angles, of units for the
    // position.
    static constexpr std::int32_t kRange = 18000;
    // Turns a raw reading into degrees or units: 4500 becomes 45.0, and the full range of 18000
    // becomes 180.0.
    static constexpr float kScale = 100.0f;

    DirectInputTrackerDevice(DirectInputProxy8& proxy, const platform::GUID& instance)
        : DirectInputDeviceBase(proxy, instance, Format())
    {
        // Both controller bases have their own parent link, so each call names its base.
        OrientationTracker::SetParentHID(*this);
        PositionTracker::SetParentHID(*this);
        unsigned int axes[2] = {}; // position axes, rotation axes
        DirectInputDevice().EnumObjects(
            [](const platform::DIDEVICEOBJECTINSTANCEA* object, void* context)
            {
                // Any axis that is not one of the three rotations counts as a position axis. The
                // callback captures nothing and reaches the two counters through the context
                // pointer.
                const bool rotation = object->guidType == platform::GUID_RxAxis ||
                                      object->guidType == platform::GUID_RyAxis ||
                                      object->guidType == platform::GUID_RzAxis;
                ++static_cast<unsigned int*>(context)[rotation ? 1 : 0];
                return platform::DIENUM_CONTINUE;
            },
            axes, platform::DIDFT_AXIS);
        // A controller needs its full set of three axes. A device with X, Y, Z and two rotations
        // counts 3 and 2, so it reports a position but no orientation, and none of the orientation
        // resets or modes.
        m_hasPosition = axes[0] == 3;
        m_hasOrientation = axes[1] == 3;
        ReportHardwareCaps_ResetControls(m_hasOrientation, m_hasOrientation, m_hasOrientation,
                                         m_hasOrientation);
        ReportHardwareCaps_SamplingMode(VectorMode, m_hasOrientation);
        ReportHardwareCaps_SamplingMode(EulerMode, m_hasOrientation);
        ReportHardwareCaps_SamplingMode(QuaternionMode, m_hasOrientation);
        ReportHardwareCaps(m_hasPosition, m_hasPosition, m_hasPosition, m_hasPosition);
        // Sample divides by a fixed scale, so the device has to deliver its axes in this range for
        // the results to be in degrees and units.
        platform::DIPROPRANGE range;
        range.lMin = -kRange;
        range.lMax = kRange;
        DirectInputDevice().SetProperty(platform::DIPROP_RANGE, &range.diph);
    }
    // Sampling stops here, while Sample and the members it writes still exist; in a base
    // destructor they would already be gone.
    ~DirectInputTrackerDevice() override { StopAsyncSampling(); }

    unsigned int GetNumControllers() override { return 2; }
    // Index 0 is the orientation and 1 the position, any other gives null. Both are listed even if
    // the hardware lacks the axes; the reported capabilities tell what works. The casts choose
    // which of the two controller bases is meant.
    HIDController* GetController(unsigned int index) override
    {
        if (index == 0)
            return static_cast<OrientationTracker*>(this);
        return index == 1 ? static_cast<PositionTracker*>(this) : nullptr;
    }

    void Sample() override
    {
        // Both updates are opened before the read and closed after it even when the read fails,
        // and the sample is counted as well. A failed read hands over no values and leaves the
        // last reading in place for a later reset.
        OrientationTracker::PreSampleUpdate();
        PositionTracker::PreSampleUpdate();
        std::int32_t axes[6];
        if (ReadState(axes, sizeof(axes)))
        {
            // The reading is kept without the zero taken off, because Zero copies it as it is.
            // Subtracting happens just on the way to the controllers.
            for (unsigned int axis = 0; axis < 6; ++axis)
                m_hardware[axis] = static_cast<float>(axes[axis]) / kScale;
            if (m_hasPosition)
                SetPosition(vec3(m_hardware[0] - m_zero[0], m_hardware[1] - m_zero[1],
                                 m_hardware[2] - m_zero[2]));
            // The data format has pitch before heading, while the call takes heading first, hence
            // index 4 before 3.
            if (m_hasOrientation)
                HandOverOrientation(m_hardware[4] - m_zero[4], m_hardware[3] - m_zero[3],
                                    m_hardware[5] - m_zero[5]);
        }
        OrientationTracker::PostSampleUpdate();
        PositionTracker::PostSampleUpdate();
        CountSample();
    }

    // Whether the hardware accepts the next mode switches.
    void AcceptModeSwitches(bool accept) { m_acceptModeSwitch = accept; }

protected:
    bool DoResetOrientation() override { return Zero({3, 4, 5}); }
    bool DoResetHead() override { return Zero({4}); }
    bool DoResetPitch() override { return Zero({3}); }
    bool DoResetRoll() override { return Zero({5}); }
    // Stores no mode: HandOverOrientation asks for the current one at each sample, so this needs
    // to do no more than accept or refuse.
    bool DoSetSamplingMode(eSamplingMode) override { return m_acceptModeSwitch; }
    bool DoResetPosition() override { return Zero({0, 1, 2}); }
    bool DoResetX() override { return Zero({0}); }
    bool DoResetY() override { return Zero({1}); }
    bool DoResetZ() override { return Zero({2}); }

private:
    // X, Y, Z, then the rotations about them: pitch, heading, roll.
    static const platform::DIDATAFORMAT& Format()
    {
        using namespace platform;
        // Optional entries let one format fit devices that lack the position or the rotation axes.
        constexpr std::uint32_t any = DIDFT_OPTIONAL | DIDFT_AXIS | DIDFT_ANYINSTANCE;
        // The offsets step by four bytes in the order of the array Sample reads into, 24 bytes in
        // all. A change here must be matched there and in the indices of the reset hooks. The list
        // is static because the format keeps a pointer to it.
        static DIOBJECTDATAFORMAT objects[6] = {
            {&GUID_XAxis, 0, any, 0},   {&GUID_YAxis, 4, any, 0},   {&GUID_ZAxis, 8, any, 0},
            {&GUID_RxAxis, 12, any, 0}, {&GUID_RyAxis, 16, any, 0}, {&GUID_RzAxis, 20, any, 0}};
        static const DIDATAFORMAT format = {
            sizeof(DIDATAFORMAT), sizeof(DIOBJECTDATAFORMAT), DIDF_ABSAXIS, 24, 6, objects};
        return format;
    }

    // In the form of the current mode.
    void HandOverOrientation(float heading, float pitch, float roll)
    {
        mat3 m;
        GenerateEulerHPR_MV(m, heading, pitch, roll);
        // The angles arrive with the zero already taken off, and the matrix carries the same
        // rotation for the modes that need another form. The default case is the vector mode: it
        // splits the matrix into its axes and hands over the second and third.
        switch (GetSamplingMode())
        {
        case EulerMode:
            SetOrientation(heading, pitch, roll);
            break;
        case QuaternionMode:
            SetOrientation(quat().FromRotationMatrixMV(m));
            break;
        default:
        {
            vec3 x, y, z;
            FactorRotateMV(m, x, y, z);
            SetOrientation(y, z);
        }
        }
    }

    // Takes the last successful reading instead of asking the device, so a reset before the first
    // sample sets zero to 0. With the heading at 30, a reset makes the next reading of 50 come out
    // as 20. Repeating the reset without a new sample changes nothing.
    bool Zero(std::initializer_list<unsigned int> axes)
    {
        for (unsigned int axis : axes)
            m_zero[axis] = m_hardware[axis];
        return true;
    }

    bool m_hasPosition = false;
    bool m_hasOrientation = false;
    bool m_acceptModeSwitch = true;
    float m_hardware[6] = {}; // the last reading, axes X to RZ
    float m_zero[6] = {};
};

// The angles are computed from the flexures, which is why the constructor reports that they are
// not measured.
class DirectInputGloveDevice final : public DirectInputDeviceBase, public Glove
{
public:
    // Flexures 0 to 1 come in ten-thousandths.
    static constexpr std::int32_t kRange = 10000;

    DirectInputGloveDevice(DirectInputProxy8& proxy, const platform::GUID& instance)
        : DirectInputDeviceBase(proxy, instance, Format())
    {
        SetParentHID(*this);
        platform::DIDEVICEINSTANCEA record;
        // DirectInput expects the size to be filled in before the call.
        record.dwSize = sizeof(record);
        DirectInputDevice().GetDeviceInfo(&record);
        using platform::VirtualInputDevice;
        // True just for the left glove's product; any other product reports false.
        ReportHandedness(record.guidProduct ==
                         platform::dinput_backend::MakeProductGuid(
                             VirtualInputDevice::kVendor, VirtualInputDevice::kProductLeftGlove));
        ReportHardwareCaps_Measurement(false);
        DirectInputDevice().EnumObjects(
            [](const platform::DIDEVICEOBJECTINSTANCEA* object, void* context)
            {
                // The axis instance number is used directly as the sensor number, so the hardware
                // has to number its axes as the sensors are numbered.
                static_cast<DirectInputGloveDevice*>(context)->ReportHardwareCaps_Sensor(
                    static_cast<eGloveSensor>(platform::DIDFT_GETINSTANCE(object->dwType)), true);
                return platform::DIENUM_CONTINUE;
            },
            this, platform::DIDFT_AXIS);
        platform::DIPROPRANGE range;
        range.lMin = 0;
        range.lMax = kRange;
        DirectInputDevice().SetProperty(platform::DIPROP_RANGE, &range.diph);
    }
    ~DirectInputGloveDevice() override { StopAsyncSampling(); }

    HIDController* GetController(unsigned int) override { return this; }

    void Sample() override
    {
        PreSampleUpdate();
        std::int32_t values[kNumGloveSensors];
        if (ReadState(values, sizeof(values)))
        {
            for (unsigned int n = 0; n < kNumGloveSensors; ++n)
            {
                const auto sensor = static_cast<eGloveSensor>(n);
                // The state has a place for every sensor, but a place without hardware behind it
                // holds no reading to pass on.
                if (!IsSupportedSensor(sensor))
                    continue;
                // The raw value stays as read, and the flexure is scaled: 2500 gives a flexure of
                // 0.25.
                SetRawValue(sensor, static_cast<float>(values[n]));
                SetFlexure(sensor, static_cast<float>(values[n]) / kRange);
            }
            // Comes after the loop, so that the angles follow from this sample's flexures, and
            // before the update closes.
            DeriveAnglesFromFlexures();
        }
        PostSampleUpdate();
        CountSample();
    }

private:
    // One slider per sensor, at the sensor's place.
    static const platform::DIDATAFORMAT& Format()
    {
        using namespace platform;
        static const auto objects = []
        {
            std::array<DIOBJECTDATAFORMAT, kNumGloveSensors> list{};
            // Naming the instance ties each sensor to its own place: sensor 3 is written at byte
            // 12, which is values[3], even when a lower sensor is missing. Accepting any instance
            // would not keep that tie.
            for (std::uint32_t sensor = 0; sensor < kNumGloveSensors; ++sensor)
                list[sensor] = {&GUID_Slider, 4 * sensor,
                                DIDFT_OPTIONAL | DIDFT_AXIS | DIDFT_MAKEINSTANCE(sensor), 0};
            return list;
        }();
        static const DIDATAFORMAT format = {sizeof(DIDATAFORMAT), sizeof(DIOBJECTDATAFORMAT),
                                            DIDF_ABSAXIS,         4 * kNumGloveSensors,
                                            kNumGloveSensors,     objects.data()};
        return format;
    }
};

} // namespace quillomard::testing_support
