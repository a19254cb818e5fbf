// The DirectInput object and its devices over the back-end table.
#include "platform/dinput/backend.h"
#include "platform/dinput/dinput.h"
#include "platform/saturating.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

namespace quillomard::platform
{
namespace
{

using dinput_backend::DeviceDescription;
using dinput_backend::DeviceHandle;
using dinput_backend::DeviceObject;
using dinput_backend::Operations;

// ---- Window activation ----------------------------------------------------

struct WindowState
{
    // A window that SetDirectInputWindowActive has not been told about counts as active, so a
    // foreground device can be acquired before the first such call.
    bool active = true;
    // Counts changes from active to inactive. Device notes the count in Acquire and compares it
    // later, which also reveals a loss followed by a return: noted at 2, the window leaves and
    // comes back, and the count is 3 although active is true again.
    std::uint64_t deactivations = 0;
};

// Guards g_windows. Devices take it while holding their own m_lock, and no code under it takes a
// device lock. Keep that order, or two threads could deadlock.
std::mutex g_windowsLock;
std::map<HWND, WindowState> g_windows;

// Returns a copy made under the lock, so both members belong to the same moment and stay usable
// after the lock is released. Looking up an unknown window, or 0, adds no entry and gives the
// defaults.
WindowState GetWindowState(HWND hwnd)
{
    std::lock_guard<std::mutex> lock(g_windowsLock);
    const auto found = g_windows.find(hwnd);
    return found != g_windows.end() ? found->second : WindowState();
}

// ---- Exclusive access within the process ----------------------------------

std::mutex g_exclusiveLock;
// Holds an instance GUID at most once, from a successful TakeExclusive until ReleaseExclusive.
// Non-exclusive acquisitions are not entered and do not look here.
std::vector<GUID> g_exclusiveHolders;

// The search and the insertion share one lock, so of two threads asking for the same instance only
// one succeeds. The claim belongs to the GUID, not to a Device: a second Device object for the
// same instance is refused too.
bool TakeExclusive(const GUID& instance)
{
    std::lock_guard<std::mutex> lock(g_exclusiveLock);
    if (std::find(g_exclusiveHolders.begin(), g_exclusiveHolders.end(), instance) !=
        g_exclusiveHolders.end())
        return false;
    g_exclusiveHolders.push_back(instance);
    return true;
}

// Does not check who made the claim, so call it only after a successful TakeExclusive. Device
// remembers that in m_exclusive. A GUID that is not held is ignored.
void ReleaseExclusive(const GUID& instance)
{
    std::lock_guard<std::mutex> lock(g_exclusiveLock);
    const auto found = std::find(g_exclusiveHolders.begin(), g_exclusiveHolders.end(), instance);
    if (found != g_exclusiveHolders.end())
        g_exclusiveHolders.erase(found);
}

// ---- Sources: where a device object's values come from --------------------

class Source
{
public:
    // Device owns its source through a pointer to this base, so the destructor has to be virtual
    // for the derived one to run and close its handles.
    virtual ~Source() = default;
    // The number and order of the objects must stay fixed for the life of the source. Device sizes
    // its vectors by them once, and Read fills one value per object in the same order.
    virtual const DeviceDescription& Description() const = 0;
    // DI_OK, or DIERR_UNPLUGGED when the hardware is gone.
    virtual HRESULT Open() = 0;
    // May be called when nothing is open, and more than once: the destructors call it after Device
    // may already have done so.
    virtual void Close() = 0;
    // As the back-end read; only while open.
    virtual HRESULT Read(std::int32_t* values) = 0;
    virtual bool IsAttached() const = 0;
};

// Enumerates afresh on each call, so the answer reflects what the back end lists now, not what it
// listed when a device object was created.
bool BackendHasDevice(const Operations& backend, const GUID& instance)
{
    std::vector<DeviceDescription> devices;
    backend.enumerate(devices);
    return std::any_of(devices.begin(), devices.end(),
                       [&](const DeviceDescription& device)
                       { return device.instance.guidInstance == instance; });
}

// One device of a back end.
class BackendSource final : public Source
{
public:
    // Keeps a reference to the back end's table, not a copy, so the table must outlive this
    // source.
    BackendSource(const Operations& backend, DeviceDescription description)
        : m_backend(backend), m_description(std::move(description))
    {
    }
    ~BackendSource() override { Close(); }

    const DeviceDescription& Description() const override { return m_description; }

    HRESULT Open() override
    {
        // A second Open keeps the existing handle. Opening again would overwrite it, and the first
        // one could no longer be closed.
        if (m_handle)
            return DI_OK;
        DeviceDescription now;
        m_handle = m_backend.open(m_description.instance.guidInstance, now);
        return m_handle ? DI_OK : DIERR_UNPLUGGED;
    }

    void Close() override
    {
        // Clearing the handle afterwards makes a repeated Close harmless and lets a later Open
        // start again.
        if (m_handle)
            m_backend.close(m_handle);
        m_handle = nullptr;
    }

    HRESULT Read(std::int32_t* values) override
    {
        // Reading a closed source reports lost input, which GetDeviceState answers by ending the
        // acquisition.
        return m_handle ? m_backend.read(m_handle, values) : DIERR_INPUTLOST;
    }

    bool IsAttached() const override
    {
        return BackendHasDevice(m_backend, m_description.instance.guidInstance);
    }

private:
    const Operations& m_backend;
    DeviceDescription m_description;
    DeviceHandle m_handle = nullptr;
};

// The keyboards or mice of the enabled back ends that can be opened now, as
// the system keyboard or mouse gathers them.
template <class Visit>
void ForEachSystemMember(bool keyboard, Visit visit)
{
    std::vector<const Operations*> backends = dinput_backend::EnabledBackends();
    // The window's own input is visited after the enabled back ends, and with no back end enabled
    // it is the only one visited.
    backends.push_back(&dinput_backend::WindowInputBackend());
    std::vector<DeviceDescription> devices;
    for (const Operations* backend : backends)
    {
        // The vector is reused for each back end, so the description passed to visit is only good
        // during that call. A visitor that needs it longer must copy it.
        devices.clear();
        backend->enumerate(devices);
        for (const DeviceDescription& device : devices)
            if (keyboard ? dinput_backend::IsKeyboard(device) : dinput_backend::IsMouse(device))
                visit(*backend, device);
    }
}

// The system keyboard or mouse: every keyboard or mouse of the enabled back
// ends and the window's own input, read as one. Members are gathered at each
// acquisition; one that goes away is dropped without the system device losing
// its input. The window's pointer and wheel move the system mouse only while
// no other mouse is a member: a mouse of a back end moves the pointer too,
// and would count twice.
class SystemSource final : public Source
{
public:
    explicit SystemSource(bool keyboard) : m_keyboard(keyboard)
    {
        if (keyboard)
        {
            m_description.instance =
                dinput_backend::MakeInstance(GUID_SysKeyboard, GUID_SysKeyboard,
                                             DI8DEVTYPE_KEYBOARD | (DI8DEVTYPEKEYBOARD_PCENH << 8),
                                             "Keyboard", "Keyboard", 0x01, 0x06);
            // The object list is built once here and does not depend on which members are present,
            // so a caller's data format stays valid when keyboards come and go.
            for (std::uint8_t code : dinput_backend::KnownScanCodes())
                m_description.objects.push_back(dinput_backend::KeyObject(code));
        }
        else
        {
            m_description.instance = dinput_backend::MakeInstance(
                GUID_SysMouse, GUID_SysMouse, DI8DEVTYPE_MOUSE | (DI8DEVTYPEMOUSE_TRADITIONAL << 8),
                "Mouse", "Mouse", 0x01, 0x02);
            m_description.objects = dinput_backend::MouseObjects(kMouseButtons, true);
        }
        // One sum per object, including those that are not axes, so that m_movement shares its
        // index with the object list.
        m_movement.assign(m_description.objects.size(), 0);
    }
    ~SystemSource() override { Close(); }

    const DeviceDescription& Description() const override { return m_description; }

    HRESULT Open() override
    {
        // Members from an earlier acquisition are closed before the search, otherwise their
        // handles would stay open and their input would count twice. A device plugged in later
        // joins at the next Open.
        Close();
        ForEachSystemMember(m_keyboard,
                            [this](const Operations& backend, const DeviceDescription& device)
                            {
                                DeviceDescription opened;
                                DeviceHandle handle =
                                    backend.open(device.instance.guidInstance, opened);
                                // A member that cannot be opened is passed over. Open still
                                // succeeds, even with no members at all, and Read then yields only
                                // zeros.
                                if (handle)
                                    AddMember(backend, handle, opened);
                            });
        return DI_OK;
    }

    void Close() override
    {
        // Member has no destructor that closes its handle, so each handle must be closed before
        // its entry is removed, here and in Read.
        for (Member& member : m_members)
            member.backend->close(member.handle);
        m_members.clear();
    }

    // Movement is the members' sum, added up in 64 bits and read saturated at
    // the int32 limits.
    HRESULT Read(std::int32_t* values) override
    {
        std::fill_n(values, m_description.objects.size(), 0);
        // Sums start from zero for each read. Keeping a running total is left to
        // Device::GetDeviceState, which does it in m_positions.
        std::fill(m_movement.begin(), m_movement.end(), 0);
        // The count is taken before the loop. If the last other mouse drops out during this read,
        // the window's movement counts from the next read on.
        const bool windowMoves = m_members.size() == 1;
        for (auto member = m_members.begin(); member != m_members.end();)
        {
            const HRESULT result = member->backend->read(member->handle, member->values.data());
            if (result == DIERR_INPUTLOST)
            {
                // Neither the values nor the last state of a lost member are looked at again, so a
                // key held on it is released unless another member holds it too. erase returns the
                // following member, hence the continue past the increment.
                member->backend->close(member->handle);
                member = m_members.erase(member);
                continue;
            }
            // A result other than DI_OK or DIERR_INPUTLOST means the member has nothing new. Its
            // keys and buttons then keep the state in last, while its axes add nothing, since
            // repeating old movement would make the pointer drift.
            const bool fresh = result == DI_OK;
            // Only the axes of the window are held back when other members exist. Its buttons are
            // merged in either case.
            const bool moves = !member->window || windowMoves;
            for (std::size_t i = 0; i < member->map.size(); ++i)
            {
                // Several members may map to the same system object. Axes are summed, while keys
                // and buttons are combined as an OR: with a key down on one keyboard and up on
                // another, the result is 1.
                const int target = member->map[i];
                if (target < 0)
                    continue;
                if (m_description.objects[target].kind == DIDFT_RELAXIS)
                {
                    // Movement of a member without data is none.
                    if (fresh && moves)
                        m_movement[target] = SaturatingAdd(m_movement[target], member->values[i]);
                }
                else if ((fresh ? member->values[i] : member->last[i]) != 0)
                {
                    values[target] = 1;
                }
            }
            // Stored only after a good read, because the contents of values cannot be relied on
            // after any other result.
            if (fresh)
                member->last = member->values;
            ++member;
        }
        // Converting after the whole sum keeps intermediate results exact. Two members moving
        // 2,000,000,000 each add up to 4,000,000,000 and read as 2,147,483,647, while a third
        // moving -3,000 is subtracted before the limit applies.
        for (std::size_t i = 0; i < m_movement.size(); ++i)
            if (m_description.objects[i].kind == DIDFT_RELAXIS)
                values[i] = SaturateToInt32(m_movement[i]);
        return DI_OK;
    }

    // The system devices exist whether or not any hardware is plugged in, in line with
    // GetDeviceStatus, which accepts their GUIDs without a search.
    bool IsAttached() const override { return true; }

private:
    static constexpr unsigned int kMouseButtons = 8;

    struct Member
    {
        const Operations* backend;
        DeviceHandle handle;
        bool window;          // the window's own input
        std::vector<int> map; // member object -> system object, or -1
        // Receives the raw read, one entry per object of the member, not per object of the system
        // device.
        std::vector<std::int32_t> values;
        // State at the last good read, zero before the first, so a member that has not delivered
        // yet has no key down.
        std::vector<std::int32_t> last;
    };

    void AddMember(const Operations& backend, DeviceHandle handle,
                   const DeviceDescription& description)
    {
        // The window's input is recognised by the address of its table, so it must be the same
        // object that ForEachSystemMember visits.
        const bool window = &backend == &dinput_backend::WindowInputBackend();
        Member member{&backend, handle, window, {}, {}, {}};
        // The map is worked out once per Open, so that a read does not have to search the object
        // list for every value.
        for (const DeviceObject& object : description.objects)
            member.map.push_back(FindTarget(object));
        member.values.assign(description.objects.size(), 0);
        member.last.assign(description.objects.size(), 0);
        m_members.push_back(std::move(member));
    }

    // Keys and buttons must agree in kind, type and instance. A relative axis needs only kind and
    // type, so a member may number its axes differently. An object without a counterpart, such as
    // a button number the system mouse lacks, gets -1 and is skipped in Read.
    int FindTarget(const DeviceObject& object) const
    {
        const auto& objects = m_description.objects;
        for (std::size_t i = 0; i < objects.size(); ++i)
        {
            const DeviceObject& target = objects[i];
            if (target.kind == object.kind && *target.type == *object.type &&
                (target.instance == object.instance || object.kind == DIDFT_RELAXIS))
                return static_cast<int>(i);
        }
        return -1;
    }

    bool m_keyboard;
    DeviceDescription m_description;
    std::vector<Member> m_members;
    std::vector<std::int64_t> m_movement; // per object, during a read
};

// ---- Device objects -------------------------------------------------------

struct ObjectSettings
{
    // The defaults are those of a device whose properties were never set: full range, no dead
    // zone, and saturation only at the end of travel.
    std::int32_t rangeMin = 0;
    std::int32_t rangeMax = 65535;
    // Dead zone and saturation are in ten-thousandths of the way from the centre to either end, so
    // 2500 is a quarter of the travel.
    std::uint32_t deadZone = 0;
    std::uint32_t saturation = 10000;
};

// One field of the caller's data format.
struct Field
{
    // Stays -1 for an optional format entry with no matching object. Such a field is still written
    // on each read, as zero or as a centred POV.
    int object = -1; // the device object it reads, -1 for none
    std::uint32_t offset = 0;
    std::uint32_t typeClass = 0; // DIDFT_AXIS, DIDFT_BUTTON or DIDFT_POV
};

// Marks an object that is not in the format. Zero cannot serve, as it is the offset of the first
// field.
constexpr std::uint32_t kNoOffset = 0xFFFFFFFF;

// Reduces a type mask to the one class that decides a field's size and encoding. Axis wins over
// button and button over POV when several bits are set. Zero means none of them, and SetDataFormat
// rejects the entry.
std::uint32_t TypeClass(std::uint32_t type)
{
    if (type & DIDFT_AXIS)
        return DIDFT_AXIS;
    if (type & DIDFT_BUTTON)
        return DIDFT_BUTTON;
    if (type & DIDFT_POV)
        return DIDFT_POV;
    return 0;
}

// An absolute axis value in the caller's range after dead zone and saturation.
std::int32_t ScaleAbsolute(std::int32_t raw, const DeviceObject& object,
                           const ObjectSettings& settings)
{
    // Converted to double before any subtraction, so wide raw limits cannot overflow an int32.
    const double lower = object.rawMin;
    const double upper = object.rawMax;
    double position = 0.0; // -1 to 1
    // Without a usable raw range the position stays 0, the middle of the caller's range, and the
    // division by zero is avoided.
    if (upper > lower)
        position = std::clamp(2.0 * (raw - lower) / (upper - lower) - 1.0, -1.0, 1.0);
    const double deadZone = settings.deadZone / 10000.0;
    const double saturation = settings.saturation / 10000.0;
    // Dead zone and saturation work on the distance from the centre, so both directions behave
    // alike. The sign is put back afterwards.
    double magnitude = std::fabs(position);
    if (magnitude <= deadZone)
        magnitude = 0.0;
    else if (magnitude >= saturation)
        magnitude = 1.0;
    else
        magnitude = (magnitude - deadZone) / (saturation - deadZone);
    position = std::copysign(magnitude, position);
    // With raw 150 in 0 to 200 the position is 0.5. A dead zone of 2000 and saturation of 8000
    // give (0.5 - 0.2) / 0.6 = 0.5, and a range of 0 to 65535 yields 49151. A centred axis gives
    // 32767.5, which llround takes to 32768.
    const double span = static_cast<double>(settings.rangeMax) - settings.rangeMin;
    return static_cast<std::int32_t>(
        std::llround(settings.rangeMin + (position + 1.0) / 2.0 * span));
}

class DirectInput;

class Device final : public IDirectInputDevice8A
{
public:
    Device(DirectInput& parent, std::unique_ptr<Source> source);

    HRESULT QueryInterface(const GUID& interfaceId, void** object) override;
    std::uint32_t AddRef() override { return ++m_references; }
    std::uint32_t Release() override
    {
        // The count is kept in a local because the object is gone after delete this. Exactly one
        // caller sees zero, as the decrement is atomic.
        const std::uint32_t left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }

    HRESULT GetCapabilities(DIDEVCAPS* caps) override;
    HRESULT EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA callback, void* context,
                        std::uint32_t flags) override;
    HRESULT GetProperty(DIPROPID property, DIPROPHEADER* header) override;
    HRESULT SetProperty(DIPROPID property, const DIPROPHEADER* header) override;
    HRESULT Acquire() override;
    HRESULT Unacquire() override;
    HRESULT GetDeviceState(std::uint32_t size, void* data) override;
    HRESULT SetDataFormat(const DIDATAFORMAT* format) override;
    HRESULT SetCooperativeLevel(HWND hwnd, std::uint32_t flags) override;
    HRESULT GetDeviceInfo(DIDEVICEINSTANCEA* instance) override;
    HRESULT Poll() override;

private:
    // Private, so that a device can only end through Release and not while others hold references.
    ~Device();

    const DeviceDescription& Description() const { return m_source->Description(); }
    const GUID& InstanceGuid() const { return Description().instance.guidInstance; }
    bool IsKeyboard() const
    {
        return GET_DIDEVICE_TYPE(Description().instance.dwDevType) == DI8DEVTYPE_KEYBOARD;
    }
    // Ends the acquisition (also when the input was taken away).
    void Release_Acquisition();
    // Whether the window the device follows went inactive since Acquire.
    bool LostForeground() const;
    // The object a property request names: its index, kWholeDevice,
    // kNoSuchObject or kBadRequest.
    int FindPropertyObject(const DIPROPHEADER& header) const;
    // DI_OK with index set, or the failure for the request.
    HRESULT ResolvePropertyObject(const DIPROPHEADER& header, int& index) const;

    // These are negative so that any index of zero or more is a real object, which lets callers
    // test index < 0 for the whole device.
    static constexpr int kWholeDevice = -1;
    static constexpr int kNoSuchObject = -2;
    static constexpr int kBadRequest = -3;

    std::atomic<std::uint32_t> m_references{1};
    // A counted reference, taken in the constructor and given back in the destructor, so the
    // DirectInput object outlives its devices even if the caller releases it first.
    DirectInput& m_parent;
    // Guards the members below. The private helpers expect it to be held already and must not take
    // it, since std::mutex is not recursive.
    std::mutex m_lock;
    std::unique_ptr<Source> m_source;
    std::vector<ObjectSettings> m_settings;

    bool m_hasFormat = false;
    // The size GetDeviceState must be given, taken from the format.
    std::uint32_t m_dataSize = 0;
    bool m_absoluteAxes = true;
    std::vector<Field> m_fields;
    std::vector<std::uint32_t> m_objectOffsets; // per object, kNoOffset when not in the format

    HWND m_window = 0;
    std::uint32_t m_cooperativeLevel = DISCL_NONEXCLUSIVE | DISCL_BACKGROUND;

    bool m_acquired = false;
    // What this acquisition really claimed, so release depends on it and not on the cooperative
    // level.
    bool m_exclusive = false;
    // The window's deactivation count when the device was acquired.
    std::uint64_t m_deactivations = 0;
    std::vector<std::int32_t> m_values;
    // Kept in 64 bits and saturated when reported.
    std::vector<std::int64_t> m_positions; // relative axes read as absolute
    std::vector<std::int32_t> m_previous;  // absolute axes read as relative
    // The values a state read reports, kept so that a read allocates nothing.
    std::vector<std::int32_t> m_current;
    // False from Acquire until the first good read, which therefore reports no change on absolute
    // axes.
    bool m_hasPrevious = false;
};

class DirectInput final : public IDirectInput8A
{
public:
    HRESULT QueryInterface(const GUID& interfaceId, void** object) override
    {
        if (object == nullptr)
            return E_POINTER;
        *object = nullptr;
        if (interfaceId != IID_IUnknown && interfaceId != IID_IDirectInput8A)
            return E_NOINTERFACE;
        AddRef();
        *object = static_cast<IDirectInput8A*>(this);
        return S_OK;
    }
    std::uint32_t AddRef() override { return ++m_references; }
    std::uint32_t Release() override
    {
        const std::uint32_t left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }

    HRESULT CreateDevice(const GUID& instance, IDirectInputDevice8A** device,
                         IUnknown* outer) override
    {
        if (device == nullptr)
            return DIERR_INVALIDPARAM;
        *device = nullptr;
        if (outer != nullptr)
            return DIERR_NOAGGREGATION;
        std::unique_ptr<Source> source;
        // The system GUIDs are handled first and do not depend on a back end being enabled.
        if (instance == GUID_SysKeyboard || instance == GUID_SysMouse)
        {
            source.reset(new (std::nothrow) SystemSource(instance == GUID_SysKeyboard));
        }
        else
        {
            for (const Operations* backend : dinput_backend::EnabledBackends())
            {
                // All devices are searched here, including the keyboards and mice that EnumDevices
                // leaves out, so a caller that knows such a GUID can open that one device.
                std::vector<DeviceDescription> devices;
                backend->enumerate(devices);
                for (DeviceDescription& description : devices)
                    if (description.instance.guidInstance == instance)
                        source.reset(new (std::nothrow)
                                         BackendSource(*backend, std::move(description)));
                if (source)
                    break;
            }
            if (!source)
                return DIERR_DEVICENOTREG;
        }
        if (!source)
            return DIERR_OUTOFMEMORY;
        Device* created = new (std::nothrow) Device(*this, std::move(source));
        if (created == nullptr)
            return DIERR_OUTOFMEMORY;
        *device = created;
        return DI_OK;
    }

    HRESULT EnumDevices(std::uint32_t devType, LPDIENUMDEVICESCALLBACKA callback, void* context,
                        std::uint32_t flags) override
    {
        // Valid filters are the device classes, up to DI8DEVCLASS_GAMECTRL, and the single types
        // from DI8DEVTYPE_DEVICE to DI8DEVTYPE_SUPPLEMENTAL. The gap between the two groups is
        // refused.
        if (callback == nullptr ||
            (devType > DI8DEVCLASS_GAMECTRL && devType < DI8DEVTYPE_DEVICE) ||
            devType > DI8DEVTYPE_SUPPLEMENTAL)
            return DIERR_INVALIDPARAM;
        // No device here has force feedback.
        if (flags & DIEDFL_FORCEFEEDBACK)
            return DI_OK;
        // The list is complete before the first callback, so whatever the callback does cannot
        // disturb an enumeration in progress.
        std::vector<DIDEVICEINSTANCEA> listed;
        listed.push_back(SystemSource(true).Description().instance);
        listed.push_back(SystemSource(false).Description().instance);
        for (const Operations* backend : dinput_backend::EnabledBackends())
        {
            std::vector<DeviceDescription> devices;
            backend->enumerate(devices);
            // Keyboards and mice of the back ends are already represented by the two system
            // devices, and listing them as well would offer the same input twice.
            for (const DeviceDescription& device : devices)
                if (!dinput_backend::IsKeyboard(device) && !dinput_backend::IsMouse(device))
                    listed.push_back(device.instance);
        }
        for (const DIDEVICEINSTANCEA& instance : listed)
        {
            if (!Matches(devType, GET_DIDEVICE_TYPE(instance.dwDevType)))
                continue;
            if (callback(&instance, context) == DIENUM_STOP)
                break;
        }
        return DI_OK;
    }

    HRESULT GetDeviceStatus(const GUID& instance) override
    {
        if (instance == GUID_SysKeyboard || instance == GUID_SysMouse)
            return DI_OK;
        for (const Operations* backend : dinput_backend::EnabledBackends())
            if (BackendHasDevice(*backend, instance))
                return DI_OK;
        return DIERR_DEVICENOTREG;
    }

private:
    ~DirectInput() = default;

    // A device class or a single type.
    static bool Matches(std::uint32_t filter, std::uint32_t type)
    {
        switch (filter)
        {
        case DI8DEVCLASS_ALL:
            return true;
        case DI8DEVCLASS_DEVICE:
            return type == DI8DEVTYPE_DEVICE || type == DI8DEVTYPE_DEVICECTRL ||
                   type == DI8DEVTYPE_REMOTE || type == DI8DEVTYPE_SUPPLEMENTAL;
        case DI8DEVCLASS_POINTER:
            return type == DI8DEVTYPE_MOUSE || type == DI8DEVTYPE_SCREENPOINTER;
        case DI8DEVCLASS_KEYBOARD:
            return type == DI8DEVTYPE_KEYBOARD;
        case DI8DEVCLASS_GAMECTRL:
            return type >= DI8DEVTYPE_JOYSTICK && type <= DI8DEVTYPE_1STPERSON;
        default:
            return type == filter;
        }
    }

    std::atomic<std::uint32_t> m_references{1};
};

Device::Device(DirectInput& parent, std::unique_ptr<Source> source)
    : m_parent(parent), m_source(std::move(source))
{
    // Taken before the device is handed out, and matched by the Release in the destructor.
    m_parent.AddRef();
    const std::size_t count = Description().objects.size();
    m_settings.resize(count);
    m_objectOffsets.assign(count, kNoOffset);
    m_values.assign(count, 0);
    m_positions.assign(count, 0);
    m_previous.assign(count, 0);
    m_current.assign(count, 0);
}

Device::~Device()
{
    // Gives back the exclusive claim, which would otherwise block the instance for the rest of the
    // process.
    if (m_acquired)
        Release_Acquisition();
    m_source.reset();
    // Comes last because it may delete the DirectInput object.
    m_parent.Release();
}

HRESULT Device::QueryInterface(const GUID& interfaceId, void** object)
{
    if (object == nullptr)
        return E_POINTER;
    *object = nullptr;
    if (interfaceId != IID_IUnknown && interfaceId != IID_IDirectInputDevice8A)
        return E_NOINTERFACE;
    AddRef();
    *object = static_cast<IDirectInputDevice8A*>(this);
    return S_OK;
}

HRESULT Device::GetCapabilities(DIDEVCAPS* caps)
{
    if (caps == nullptr || caps->dwSize != sizeof(DIDEVCAPS))
        return DIERR_INVALIDPARAM;
    std::lock_guard<std::mutex> lock(m_lock);
    DIDEVCAPS result;
    result.dwSize = sizeof(DIDEVCAPS);
    // Asks for the present state, so a device object created earlier reports when its hardware has
    // gone.
    result.dwFlags = m_source->IsAttached() ? DIDC_ATTACHED : 0;
    result.dwDevType = Description().instance.dwDevType;
    for (const DeviceObject& object : Description().objects)
    {
        result.dwAxes += (object.kind & DIDFT_AXIS) ? 1 : 0;
        result.dwButtons += (object.kind & DIDFT_BUTTON) ? 1 : 0;
        result.dwPOVs += (object.kind & DIDFT_POV) ? 1 : 0;
    }
    *caps = result;
    return DI_OK;
}

HRESULT Device::EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA callback, void* context,
                            std::uint32_t flags)
{
    if (callback == nullptr)
        return DIERR_INVALIDPARAM;
    std::vector<DIDEVICEOBJECTINSTANCEA> listed;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        const auto& objects = Description().objects;
        for (std::size_t i = 0; i < objects.size(); ++i)
        {
            const DeviceObject& object = objects[i];
            // Only the type bits of flags are used. DIDFT_ALL is zero and would match nothing in
            // the mask test, so it is checked separately.
            const std::uint32_t wanted = DIDFT_GETTYPE(flags);
            if (wanted != DIDFT_ALL && (object.kind & wanted) == 0)
                continue;
            DIDEVICEOBJECTINSTANCEA entry;
            entry.dwSize = sizeof(DIDEVICEOBJECTINSTANCEA);
            entry.guidType = *object.type;
            entry.dwOfs = m_objectOffsets[i] != kNoOffset ? m_objectOffsets[i] : 0;
            // The same number is accepted by DIPH_BYID: an absolute axis with instance 3 gives
            // 0x302, which FindPropertyObject splits again into type and instance.
            entry.dwType = object.kind | DIDFT_MAKEINSTANCE(object.instance);
            entry.dwFlags = (object.kind & DIDFT_AXIS) ? DIDOI_ASPECTPOSITION : 0;
            dinput_backend::CopyName(entry.tszName, object.name);
            entry.wUsagePage = object.usagePage;
            entry.wUsage = object.usage;
            listed.push_back(entry);
        }
    }
    // The callback runs without the lock, so it may call the device.
    for (const DIDEVICEOBJECTINSTANCEA& entry : listed)
        if (callback(&entry, context) == DIENUM_STOP)
            break;
    return DI_OK;
}

int Device::FindPropertyObject(const DIPROPHEADER& header) const
{
    const auto& objects = Description().objects;
    switch (header.dwHow)
    {
    case DIPH_DEVICE:
        // A whole-device request has no object to name, so any number other than zero is a
        // malformed request.
        return header.dwObj == 0 ? kWholeDevice : kBadRequest;
    case DIPH_BYOFFSET:
        // Offsets are those of the current data format, so before SetDataFormat no offset is
        // found. Optional fields without an object are passed over.
        for (const Field& field : m_fields)
            if (field.offset == header.dwObj && field.object >= 0)
                return field.object;
        return kNoSuchObject;
    case DIPH_BYID:
        for (std::size_t i = 0; i < objects.size(); ++i)
            if ((objects[i].kind & DIDFT_GETTYPE(header.dwObj)) != 0 &&
                objects[i].instance == DIDFT_GETINSTANCE(header.dwObj))
                return static_cast<int>(i);
        return kNoSuchObject;
    case DIPH_BYUSAGE:
        // The low 16 bits hold the usage and the high 16 the usage page: 0x00010030 asks for usage
        // 0x30 on page 1. The first match wins.
        for (std::size_t i = 0; i < objects.size(); ++i)
            if (objects[i].usage == (header.dwObj & 0xFFFF) &&
                objects[i].usagePage == (header.dwObj >> 16))
                return static_cast<int>(i);
        return kNoSuchObject;
    default:
        return kBadRequest;
    }
}

HRESULT Device::ResolvePropertyObject(const DIPROPHEADER& header, int& index) const
{
    index = FindPropertyObject(header);
    if (index == kBadRequest)
        return DIERR_INVALIDPARAM;
    if (index == kNoSuchObject)
        return DIERR_OBJECTNOTFOUND;
    return DI_OK;
}

HRESULT Device::GetProperty(DIPROPID property, DIPROPHEADER* header)
{
    if (header == nullptr || header->dwHeaderSize != sizeof(DIPROPHEADER))
        return DIERR_INVALIDPARAM;
    std::lock_guard<std::mutex> lock(m_lock);
    int index = kWholeDevice;
    if (const HRESULT resolved = ResolvePropertyObject(*header, index); FAILED(resolved))
        return resolved;
    const bool absolute = index >= 0 && Description().objects[index].kind == DIDFT_ABSAXIS;
    switch (property)
    {
    case DIPROP_GRANULARITY:
    case DIPROP_DEADZONE:
    case DIPROP_SATURATION:
    {
        if (header->dwSize != sizeof(DIPROPDWORD))
            return DIERR_INVALIDPARAM;
        // Each object has its own value, so reading needs one named object. SetProperty, by
        // contrast, accepts the whole device.
        if (index < 0)
            return DIERR_INVALIDPARAM;
        auto& value = reinterpret_cast<DIPROPDWORD*>(header)->dwData;
        if (property == DIPROP_GRANULARITY)
        {
            value = Description().objects[index].granularity;
            return DI_OK;
        }
        // Only absolute axes pass through ScaleAbsolute, so for other objects these settings have
        // no effect and are not reported.
        if (!absolute)
            return DIERR_UNSUPPORTED;
        value =
            property == DIPROP_DEADZONE ? m_settings[index].deadZone : m_settings[index].saturation;
        return DI_OK;
    }
    case DIPROP_RANGE:
    {
        if (header->dwSize != sizeof(DIPROPRANGE))
            return DIERR_INVALIDPARAM;
        if (index < 0)
            return DIERR_INVALIDPARAM;
        if (!absolute)
            return DIERR_UNSUPPORTED;
        auto* range = reinterpret_cast<DIPROPRANGE*>(header);
        range->lMin = m_settings[index].rangeMin;
        range->lMax = m_settings[index].rangeMax;
        return DI_OK;
    }
    default:
        return DIERR_UNSUPPORTED;
    }
}

HRESULT Device::SetProperty(DIPROPID property, const DIPROPHEADER* header)
{
    if (header == nullptr || header->dwHeaderSize != sizeof(DIPROPHEADER))
        return DIERR_INVALIDPARAM;
    std::lock_guard<std::mutex> lock(m_lock);
    int index = kWholeDevice;
    if (const HRESULT resolved = ResolvePropertyObject(*header, index); FAILED(resolved))
        return resolved;
    const auto& objects = Description().objects;
    // The absolute axes the request covers: the one named, or all of them.
    std::vector<std::size_t> targets;
    // A named object that is not an absolute axis leaves the list empty, and so does a device that
    // has none. Both cases then report DIERR_UNSUPPORTED instead of succeeding without effect.
    for (std::size_t i = 0; i < objects.size(); ++i)
        if ((index < 0 || static_cast<std::size_t>(index) == i) && objects[i].kind == DIDFT_ABSAXIS)
            targets.push_back(i);
    switch (property)
    {
    case DIPROP_GRANULARITY:
        return DIERR_READONLY;
    case DIPROP_DEADZONE:
    case DIPROP_SATURATION:
    {
        if (header->dwSize != sizeof(DIPROPDWORD))
            return DIERR_INVALIDPARAM;
        const std::uint32_t value = reinterpret_cast<const DIPROPDWORD*>(header)->dwData;
        if (value > 10000)
            return DIERR_INVALIDPARAM;
        if (targets.empty())
            return DIERR_UNSUPPORTED;
        for (std::size_t i : targets)
            (property == DIPROP_DEADZONE ? m_settings[i].deadZone : m_settings[i].saturation) =
                value;
        return DI_OK;
    }
    case DIPROP_RANGE:
    {
        if (header->dwSize != sizeof(DIPROPRANGE))
            return DIERR_INVALIDPARAM;
        const auto* range = reinterpret_cast<const DIPROPRANGE*>(header);
        // An empty or reversed range is refused before anything is stored, so ScaleAbsolute can
        // count on a positive span.
        if (range->lMin >= range->lMax)
            return DIERR_INVALIDPARAM;
        if (targets.empty())
            return DIERR_UNSUPPORTED;
        for (std::size_t i : targets)
        {
            m_settings[i].rangeMin = range->lMin;
            m_settings[i].rangeMax = range->lMax;
        }
        return DI_OK;
    }
    default:
        return DIERR_UNSUPPORTED;
    }
}

bool Device::LostForeground() const
{
    // A background device does not follow its window, whatever state that window is in.
    if ((m_cooperativeLevel & DISCL_FOREGROUND) == 0)
        return false;
    const WindowState window = GetWindowState(m_window);
    // The count catches a window that left and came back between two reads. Testing active alone
    // would miss it and keep an acquisition that should have ended.
    return !window.active || window.deactivations != m_deactivations;
}

HRESULT Device::Acquire()
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_hasFormat)
        return DIERR_INVALIDPARAM;
    if (m_acquired)
        return DI_NOEFFECT;
    // Read before the source is opened. If the window goes inactive while Open runs, the count
    // noted below is already out of date and the next read reports the loss.
    const WindowState window = GetWindowState(m_window);
    if ((m_cooperativeLevel & DISCL_FOREGROUND) && !window.active)
        return DIERR_OTHERAPPHASPRIO;
    const bool exclusive = (m_cooperativeLevel & DISCL_EXCLUSIVE) != 0;
    // Claimed before opening, so a refused device leaves the hardware alone. Each failure after
    // this point has to give the claim back.
    if (exclusive && !TakeExclusive(InstanceGuid()))
        return DIERR_OTHERAPPHASPRIO;
    const HRESULT opened = m_source->Open();
    if (FAILED(opened))
    {
        if (exclusive)
            ReleaseExclusive(InstanceGuid());
        return opened;
    }
    m_exclusive = exclusive;
    m_deactivations = window.deactivations;
    // Relative axes read as absolute count from zero at each acquisition, not from the creation of
    // the device.
    std::fill(m_positions.begin(), m_positions.end(), 0);
    m_hasPrevious = false;
    m_acquired = true;
    return DI_OK;
}

void Device::Release_Acquisition()
{
    // Expects m_lock to be held and the device to be acquired, except in the destructor, where no
    // other user is left. Format, cooperative level and properties are kept, so Acquire can follow
    // directly.
    m_source->Close();
    if (m_exclusive)
        ReleaseExclusive(InstanceGuid());
    m_exclusive = false;
    m_acquired = false;
}

HRESULT Device::Unacquire()
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_acquired)
        return DI_NOEFFECT;
    Release_Acquisition();
    return DI_OK;
}

HRESULT Device::GetDeviceState(std::uint32_t size, void* data)
{
    if (data == nullptr)
        return DIERR_INVALIDPARAM;
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_acquired)
        return DIERR_NOTACQUIRED;
    if (size != m_dataSize)
        return DIERR_INVALIDPARAM;
    // Tested before the read, so input that arrived after the window lost the foreground is not
    // passed on. The caller sees DIERR_INPUTLOST once, then DIERR_NOTACQUIRED until it acquires
    // again.
    if (LostForeground())
    {
        Release_Acquisition();
        return DIERR_INPUTLOST;
    }
    const HRESULT result = m_source->Read(m_values.data());
    if (result == DIERR_INPUTLOST)
    {
        Release_Acquisition();
        return DIERR_INPUTLOST;
    }
    // Other results end the call without touching the caller's buffer or the stored positions, and
    // the device stays acquired.
    if (result != DI_OK)
        return result;

    const auto& objects = Description().objects;
    std::vector<std::int32_t>& current = m_current;
    current.assign(objects.size(), 0);
    for (std::size_t i = 0; i < objects.size(); ++i)
    {
        const DeviceObject& object = objects[i];
        if (object.kind == DIDFT_RELAXIS)
        {
            // The total is kept in both modes. With movements of 5 and then -2, absolute mode
            // reports 5 and 3, relative mode 5 and -2.
            m_positions[i] = SaturatingAdd(m_positions[i], m_values[i]);
            current[i] = m_absoluteAxes ? SaturateToInt32(m_positions[i]) : m_values[i];
        }
        else if (object.kind == DIDFT_ABSAXIS)
        {
            const std::int32_t scaled = ScaleAbsolute(m_values[i], object, m_settings[i]);
            // The difference is between scaled values and is formed in 64 bits, because a range as
            // wide as the int32 type would overflow. Scaled readings of 30000 and then 30500
            // report 0 and 500.
            const std::int64_t change = m_hasPrevious ? std::int64_t{scaled} - m_previous[i] : 0;
            current[i] = m_absoluteAxes ? scaled : SaturateToInt32(change);
            m_previous[i] = scaled;
        }
        else
        {
            current[i] = m_values[i];
        }
    }
    m_hasPrevious = true;

    auto* bytes = static_cast<unsigned char*>(data);
    // Bytes that no field covers read as zero.
    std::memset(bytes, 0, size);
    for (const Field& field : m_fields)
    {
        if (field.typeClass == DIDFT_BUTTON)
        {
            // Buttons take one byte with only the high bit set when down, which is the DirectInput
            // convention callers test for.
            bytes[field.offset] = field.object >= 0 && current[field.object] != 0 ? 0x80 : 0;
            continue;
        }
        std::uint32_t word = 0;
        if (field.typeClass == DIDFT_POV)
            word = field.object >= 0 && current[field.object] >= 0
                       ? static_cast<std::uint32_t>(current[field.object])
                       : 0xFFFFFFFFu;
        else if (field.object >= 0)
            word = static_cast<std::uint32_t>(current[field.object]);
        // Copied bytewise, so the caller's buffer needs no particular alignment or type.
        std::memcpy(bytes + field.offset, &word, sizeof(word));
    }
    return DI_OK;
}

HRESULT Device::SetDataFormat(const DIDATAFORMAT* format)
{
    if (format == nullptr || format->dwSize != sizeof(DIDATAFORMAT) ||
        format->dwObjSize != sizeof(DIOBJECTDATAFORMAT) || format->dwDataSize % 4 != 0 ||
        (format->dwNumObjs > 0 && format->rgodf == nullptr))
        return DIERR_INVALIDPARAM;
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_acquired)
        return DIERR_ACQUIRED;

    const auto& objects = Description().objects;
    // Everything is built in locals and moved into the members at the end, so a rejected format
    // leaves the former one in force.
    std::vector<Field> fields;
    std::vector<bool> used(objects.size(), false);
    std::vector<bool> covered(format->dwDataSize, false);
    for (std::uint32_t n = 0; n < format->dwNumObjs; ++n)
    {
        const DIOBJECTDATAFORMAT& entry = format->rgodf[n];
        Field field;
        field.offset = entry.dwOfs;
        field.typeClass = TypeClass(entry.dwType);
        if (field.typeClass == 0)
            return DIERR_INVALIDPARAM;
        const std::uint32_t size = field.typeClass == DIDFT_BUTTON ? 1 : 4;
        // Offsets must be aligned to the field size and the field must fit. With 20 bytes of data
        // an axis may start at 16 but not at 20. With a data size of 0 the subtraction wraps to a
        // huge number, which is why the size is also compared directly.
        if (entry.dwOfs % size != 0 || entry.dwOfs > format->dwDataSize - size ||
            format->dwDataSize < size)
            return DIERR_INVALIDPARAM;
        for (std::uint32_t b = entry.dwOfs; b < entry.dwOfs + size; ++b)
        {
            // Two fields may not share a byte, or the later one would overwrite the earlier on
            // each read.
            if (covered[b])
                return DIERR_INVALIDPARAM;
            covered[b] = true;
        }
        const std::uint32_t instance = DIDFT_GETINSTANCE(entry.dwType);
        const std::uint32_t aspect = entry.dwFlags & DIDOI_ASPECTMASK;
        // The first free object that fits is taken, so the order of the entries matters. Two
        // entries asking for any button get the first and the second button, and an object serves
        // only one field.
        for (std::size_t i = 0; i < objects.size() && field.object < 0; ++i)
        {
            const DeviceObject& object = objects[i];
            if (used[i] || (object.kind & DIDFT_GETTYPE(entry.dwType)) == 0 ||
                (entry.pguid != nullptr && *entry.pguid != *object.type) ||
                (instance != 0xFFFF && instance != object.instance) ||
                (aspect != 0 && aspect != DIDOI_ASPECTPOSITION))
                continue;
            used[i] = true;
            field.object = static_cast<int>(i);
        }
        // A required entry without a match fails the whole call, while an optional one keeps its
        // place with object -1.
        if (field.object < 0 && (entry.dwType & DIDFT_OPTIONAL) == 0)
            return DIERR_INVALIDPARAM;
        fields.push_back(field);
    }

    m_fields = std::move(fields);
    // Offsets of the former format are cleared first, or EnumObjects would report them for objects
    // the new format leaves out.
    std::fill(m_objectOffsets.begin(), m_objectOffsets.end(), kNoOffset);
    for (const Field& field : m_fields)
        if (field.object >= 0)
            m_objectOffsets[field.object] = field.offset;
    m_dataSize = format->dwDataSize;
    // One setting for all axes of the device, whatever kind the hardware has. GetDeviceState
    // converts those that differ.
    m_absoluteAxes = (format->dwFlags & DIDF_RELAXIS) == 0;
    m_hasFormat = true;
    return DI_OK;
}

HRESULT Device::SetCooperativeLevel(HWND hwnd, std::uint32_t flags)
{
    const bool exclusive = (flags & DISCL_EXCLUSIVE) != 0;
    const bool foreground = (flags & DISCL_FOREGROUND) != 0;
    // Each pair needs exactly one of its two flags. Comparing the two tests for equality rejects
    // both and neither in one step. Bits outside the five known flags are refused as well.
    if ((flags & ~std::uint32_t{0x1F}) != 0 || exclusive == ((flags & DISCL_NONEXCLUSIVE) != 0) ||
        foreground == ((flags & DISCL_BACKGROUND) != 0))
        return DIERR_INVALIDPARAM;
    // Without a window only background, non-exclusive access makes sense.
    if (hwnd == 0 && (exclusive || foreground))
        return DIERR_INVALIDPARAM;
    // The Windows key can only be held back while the window is in front, so the flag needs
    // foreground access.
    if ((flags & DISCL_NOWINKEY) && !foreground)
        return DIERR_INVALIDPARAM;
    std::lock_guard<std::mutex> lock(m_lock);
    // LostForeground reads the window and the level during an acquisition, and the noted count
    // belongs to the old window, so neither may change until the device is released.
    if (m_acquired)
        return DIERR_ACQUIRED;
    // An exclusive keyboard in the background would take the keys from every other window, so that
    // combination is refused for keyboards only.
    if (exclusive && !foreground && IsKeyboard())
        return DIERR_UNSUPPORTED;
    m_window = hwnd;
    m_cooperativeLevel = flags;
    return DI_OK;
}

HRESULT Device::GetDeviceInfo(DIDEVICEINSTANCEA* instance)
{
    if (instance == nullptr || instance->dwSize != sizeof(DIDEVICEINSTANCEA))
        return DIERR_INVALIDPARAM;
    std::lock_guard<std::mutex> lock(m_lock);
    *instance = Description().instance;
    return DI_OK;
}

HRESULT Device::Poll()
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_acquired)
        return DIERR_NOTACQUIRED;
    // Polling reads no values but still notices a lost foreground and ends the acquisition, just
    // as GetDeviceState does.
    if (LostForeground())
    {
        Release_Acquisition();
        return DIERR_INPUTLOST;
    }
    // No device here needs polling: state arrives by itself.
    return DI_NOEFFECT;
}

} // namespace

HRESULT DirectInput8Create(std::uint32_t version, const GUID& interfaceId, void** object,
                           IUnknown* outer)
{
    if (object == nullptr)
        return DIERR_INVALIDPARAM;
    *object = nullptr;
    if (outer != nullptr)
        return DIERR_NOAGGREGATION;
    // Only the exact version passes: lower numbers are reported as too old and higher ones as
    // newer than this implementation.
    if (version < DIRECTINPUT_VERSION)
        return DIERR_OLDDIRECTINPUTVERSION;
    if (version > DIRECTINPUT_VERSION)
        return DIERR_BETADIRECTINPUTVERSION;
    if (interfaceId != IID_IDirectInput8A && interfaceId != IID_IUnknown)
        return DIERR_NOINTERFACE;
    // The object starts with one reference, which passes to the caller, so there is no AddRef
    // here.
    DirectInput* created = new (std::nothrow) DirectInput;
    if (created == nullptr)
        return DIERR_OUTOFMEMORY;
    *object = static_cast<IDirectInput8A*>(created);
    return DI_OK;
}

std::string DescribeSystemDevice(const GUID& instance)
{
    const bool keyboard = instance == GUID_SysKeyboard;
    // Any other GUID gives an empty string, so callers can tell that it is not a system device.
    if (!keyboard && instance != GUID_SysMouse)
        return std::string();
    std::string devices;
    ForEachSystemMember(keyboard,
                        [&devices](const Operations& backend, const DeviceDescription& device)
                        {
                            // The window's input is left out of the list because the texts below
                            // name it in words.
                            if (&backend == &dinput_backend::WindowInputBackend())
                                return;
                            devices += devices.empty() ? "" : ", ";
                            devices += std::string(backend.name) + " \"" +
                                       device.instance.tszProductName + "\"";
                        });
    // Names what is listed now, not what a running acquisition has opened. With two keyboards the
    // text is the window's keys and both names, separated by a comma.
    if (keyboard)
        return devices.empty() ? "the window's keys" : "the window's keys and " + devices;
    // The pointer and wheel are mentioned only when no other mouse is present, matching
    // SystemSource::Read, which ignores the window's movement as soon as there is another member.
    return devices.empty() ? "the window's pointer, buttons and wheel"
                           : "the window's buttons and " + devices;
}

void SetDirectInputWindowActive(HWND hwnd, bool active)
{
    std::lock_guard<std::mutex> lock(g_windowsLock);
    // Creates the entry as active if the window is new, so a first report of inactive already
    // counts as a deactivation.
    WindowState& window = g_windows[hwnd];
    // Only a real change counts. Repeated reports of inactive leave the number alone, and becoming
    // active does not reset it, so devices acquired earlier still see that they lost the
    // foreground.
    if (window.active && !active)
        ++window.deactivations;
    window.active = active;
}

} // namespace quillomard::platform
