/*
 * Keeps a cursor's hot spot and sizes within their limits and tells the Manager when a cursor is
 * created, renamed or destroyed. A change to one cursor calls its cache hooks at once, while a
 * change to the shared size or colour goes through the Manager. Constructing, renaming and
 * changing shared values need a Manager; destruction does not.
 */
#include "gui/cursor.h"

#include "gui/axiswise.h"
#include "gui/manager.h"
#include "gui/renderer.h"

namespace quillomard::gui
{

namespace
{

vec2 ClampHotSpot(const vec2& hotSpot)
{
    return ClampPerAxis(hotSpot, vec2::ZERO, vec2::ONE);
}

vec2 RaiseSize(const vec2& size)
{
    return MaxPerAxis(size, vec2::ONE);
}

} // namespace

vec2 Cursor::s_globalSize(16.0f, 16.0f);
color4b Cursor::s_globalColor = color4b::WHITE;

// Delegating keeps the registration in one constructor, so it happens once.
Cursor::Cursor() : Cursor(std::string(), vec2::ZERO, vec2(16.0f, 16.0f), color4b::WHITE) {}

Cursor::Cursor(const std::string& name, const vec2& hotSpot, const vec2& size, color4b color)
    : m_name(name), m_hotSpot(ClampHotSpot(hotSpot)), m_privateSize(RaiseSize(size)),
      m_privateColor(color), m_wedge(3)
{
    // A derived cursor's constructor body has not run yet, so a virtual call made from this notice
    // reaches Cursor's own version.
    Manager::Instance().NotifyObjectCreateDelete(*this, true);
}

Cursor::Cursor(const Cursor& other)
    : VideoResourceUser(other), m_name(other.m_name), m_hotSpot(other.m_hotSpot),
      m_privateSize(other.m_privateSize), m_privateColor(other.m_privateColor),
      m_usePrivateSize(other.m_usePrivateSize), m_usePrivateColor(other.m_usePrivateColor),
      m_wedge(3)
{
    // The wedge is new rather than copied, since DrawSelf fills it before use.
    Manager::Instance().NotifyObjectCreateDelete(*this, true);
}

Cursor& Cursor::operator=(const Cursor& other)
{
    if (&other == this)
        return *this;
    // Through the setter, so that the manager hears of the new name.
    SetName(other.m_name);
    m_hotSpot = other.m_hotSpot;
    m_privateSize = other.m_privateSize;
    m_privateColor = other.m_privateColor;
    m_usePrivateSize = other.m_usePrivateSize;
    m_usePrivateColor = other.m_usePrivateColor;
    // Both hooks run after all fields are set, so an override sees the complete new state.
    UpdateColorCache();
    UpdateGeometryCache();
    return *this;
}

Cursor::~Cursor()
{
    // A destructor must not throw: without a manager there is nobody to tell.
    if (Manager* const manager = Manager::InstancePeek())
        manager->NotifyObjectCreateDelete(*this, false);
}

void Cursor::SetName(const std::string& name)
{
    m_name = name;
    Manager::Instance().NotifyNameChanged(*this);
}

void Cursor::SetHotSpot(const vec2& hotSpot)
{
    m_hotSpot = ClampHotSpot(hotSpot);
    UpdateGeometryCache();
}

void Cursor::SetPrivateSize(bool usePrivate, const vec2& size)
{
    m_privateSize = RaiseSize(size);
    m_usePrivateSize = usePrivate;
    UpdateGeometryCache();
}

void Cursor::SetPrivateColor(bool usePrivate, color4b color)
{
    m_privateColor = color;
    m_usePrivateColor = usePrivate;
    UpdateColorCache();
}

void Cursor::SetGlobalSize(const vec2& size)
{
    s_globalSize = RaiseSize(size);
    Manager::Instance().NotifyGlobalCursorParamsChanged();
}

void Cursor::SetGlobalColor(color4b color)
{
    s_globalColor = color;
    Manager::Instance().NotifyGlobalCursorParamsChanged();
}

void Cursor::DrawSelf(Renderer& renderer)
{
    const vec2& size = GetActiveSize();
    const color4b color = GetActiveColor();
    // The corners are rewritten on every draw, so a new size or colour shows without any cache. At
    // size (16, 16) they are (0, 0), (11.2, 16) and (16, 11.2).
    m_wedge[0] = VertexC(vec3(0.0f, 0.0f, 0.0f), color);
    m_wedge[1] = VertexC(vec3(0.7f * size.x, size.y, 0.0f), color);
    m_wedge[2] = VertexC(vec3(size.x, 0.7f * size.y, 0.0f), color);
    renderer.DrawPrimitive(m_wedge, e_pt_triangle_list, 1, 0);
}

void Cursor::OnTimeDelta(double) {}

void Cursor::UpdateColorCache() {}

void Cursor::UpdateGeometryCache() {}

} // namespace quillomard::gui
