/*
 * Guards access to the device a controller belongs to: both parent accessors go through one check
 * that throws instead of letting a null pointer be dereferenced.
 */
#include "framework/hidcontroller.h"

#include "basetools/assertion.h"
#include "basetools/exception.h"

#include <typeinfo>

namespace quillomard
{

HIDController::~HIDController() = default;

void HIDController::DumpControllerInfo(std::ostream&, unsigned int) const {}

HumanInterfaceDevice* HIDController::CheckedParent() const
{
    if (m_parent == nullptr)
    {
        // Applied to a polymorphic object, typeid gives the dynamic type, so the message names the
        // concrete controller class.
        const std::string message =
            "Parent-HID not set for HIDController: " + FormatClassName(typeid(*this));
        ASSERT(false, message);
        QM_THROW(InvalidUsageException, message);
    }
    return m_parent;
}

HumanInterfaceDevice& HIDController::GetParentHID()
{
    return *CheckedParent();
}

const HumanInterfaceDevice& HIDController::GetParentHID() const
{
    return *CheckedParent();
}

} // namespace quillomard
