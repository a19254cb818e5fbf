// The GUI draws its own mouse cursor. A cursor is a named object that
// registers itself with the GUI manager from its constructor; components and
// the application name the cursor they want, and the manager draws the
// active one last in every frame, translated so that its top-left corner is
// at (0, 0) and its hot spot at the mouse position.
//
// Size and colour are either the cursor's own (private) values or two values
// shared by all cursors (global), so a whole set can be rescaled or recoloured
// at once. The base cursor draws a wedge whose tip is its top-left corner.
#pragma once

#include "gui/vertex.h"
#include "gui/videoresourceuser.h"
#include "mathtools/color.h"
#include "mathtools/vector2.h"

#include <string>

namespace quillomard::gui
{

class Renderer;

class Cursor : public VideoResourceUser
{
public:
    // Empty name, hot spot (0, 0), size (16, 16), white.
    Cursor();
    // The hot spot is clamped to 0..1 per axis, the size raised to at least 1;
    // the cursor starts with the global size and colour.
    Cursor(const std::string& name, const vec2& hotSpot, const vec2& size, color4b color);
    // A copy is registered too and keeps the choice of private or global values.
    Cursor(const Cursor& other);
    Cursor& operator=(const Cursor& other);
    ~Cursor() override;

    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name);
    // Per axis a fraction of the active size.
    const vec2& GetHotSpot() const { return m_hotSpot; }
    void SetHotSpot(const vec2& hotSpot);
    const vec2& GetPrivateSize() const { return m_privateSize; }
    bool IsUsingPrivateSize() const { return m_usePrivateSize; }
    // Stores the size whatever the flag says; the flag chooses which size counts.
    void SetPrivateSize(bool usePrivate, const vec2& size);
    color4b GetPrivateColor() const { return m_privateColor; }
    bool IsUsingPrivateColor() const { return m_usePrivateColor; }
    void SetPrivateColor(bool usePrivate, color4b color);
    // What the cursor is drawn with.
    const vec2& GetActiveSize() const { return m_usePrivateSize ? m_privateSize : s_globalSize; }
    color4b GetActiveColor() const { return m_usePrivateColor ? m_privateColor : s_globalColor; }

    static const vec2& GetGlobalSize() { return s_globalSize; }
    static color4b GetGlobalColor() { return s_globalColor; }
    // Every cursor refreshes its caches at the manager's next sync.
    static void SetGlobalSize(const vec2& size);
    static void SetGlobalColor(color4b color);

    virtual void DrawSelf(Renderer& renderer);
    // Each frame for cursors registered for time notification.
    virtual void OnTimeDelta(double seconds);

protected:
    friend class Manager;

    // Called whenever the active colour, or the active size or hot spot, may
    // have changed.
    virtual void UpdateColorCache();
    virtual void UpdateGeometryCache();

    static vec2 s_globalSize;
    static color4b s_globalColor;

private:
    std::string m_name;
    vec2 m_hotSpot;
    vec2 m_privateSize;
    color4b m_privateColor;
    bool m_usePrivateSize = false;
    bool m_usePrivateColor = false;
    VertexBufferC m_wedge;
};

} // namespace quillomard::gui
