// A horizontal or vertical scroll bar, looked up as "cs0/ScrollBar": a track
// between a backward and a forward button, with a thumb whose length and
// place show the visible part of a scrolled range (total size, visible size,
// position, kept by the scroll model it is built on). The user scrolls with
// the buttons (a step per press and per repeat), clicks on the track beside
// the thumb (a page), the wheel, the keys (Home, End, PageUp, PageDown and
// the arrows) and by dragging the thumb; each of these that moves the
// position sends the command, and the target reads the new position.
// Programs set sizes and positions without a command. With automatic
// enabling on, the bar is disabled exactly while everything is visible; a
// disabled bar's thumb covers the whole track.
//
// The thumb and the minimum thumb length never exceed the track, so a bar
// too short for its buttons and thumb still has a thumb inside it. A drag
// maps the thumb's travel (the track less the thumb) linearly onto the
// positions: the whole travel reaches the maximum, and a thumb without
// travel stands for position 0.
#pragma once

#include "basetools/scrollgadget.h"
#include "gui/baseshader.h"
#include "gui/commandsender.h"
#include "gui/component.h"
#include "gui/componentlink.h"
#include "gui/rectangle.h"
#include "gui_cs0/scrollbarparts.h"
#include "mathtools/vector2.h"

#include <cstdint>
#include <string>

namespace quillomard::gui_cs0
{

// The scroll model's setters stay hidden: every change goes through the bar,
// which keeps its thumb and its enabled state in step.
class ScrollBar : public gui::Component, public gui::CommandSender, protected ScrollGadget
{
public:
    // What draws scroll bars; their looks derive from it.
    class Shader : public gui::BaseShader
    {
    public:
        ~Shader() override;

    protected:
        explicit Shader(const std::string& name) : BaseShader(name) {}
    };

    struct GeomParams
    {
        // (28, 240) for a vertical bar, (240, 28) for a horizontal one.
        explicit GeomParams(bool vertical = true);

        vec2 size;
        // Each end button's length along the bar; at least 1.
        float buttonLength = 28.0f;
        // At least 1.
        float minThumbLength = 10.0f;
    };

    ScrollBar(gui::Component* parent = nullptr, gui::MessageHandler* target = nullptr,
              unsigned int commandID = 0, bool vertical = true);
    ~ScrollBar() override;
    ScrollBar(const ScrollBar&) = delete;
    ScrollBar& operator=(const ScrollBar&) = delete;

    // ---- The scrolled range; none of these sends the command ----------------------
    // Sizes are at least 1; the position stays within 0 and the maximum.
    void SetTotalScrollSize(unsigned int size);
    void SetVisibleScrollSize(unsigned int size);
    // Total 1, visible 1, position 0.
    void ResetLogicalScrollParameters();
    void SetScrollPosition(int position);
    void SetScrollPositionToMax();
    void OffsetScrollPosition(int delta);
    unsigned int GetTotalScrollSize() const { return GetTotalSize(); }
    unsigned int GetVisibleScrollSize() const { return GetVisibleSize(); }
    bool IsScrollSizeVisibleLessThanTotal() const { return IsVisibleLessThanTotal(); }
    unsigned int GetScrollPosition() const { return ScrollGadget::GetPosition(); }
    unsigned int GetMaxScrollPosition() const { return GetMaxPosition(); }
    unsigned int GetLastVisibleScrollPosition() const { return GetLastVisiblePosition(); }
    bool IsScrollPositionAtMaximum() const { return IsPositionAtMaximum(); }

    // On: the thumb is long enough that one step moves it by at most a pixel.
    void EnableMaxPixelsPerStep(bool enable);
    bool IsEnabledMaxPixelsPerStep() const { return ScrollGadget::IsEnabledMaxPixelsPerStep(); }
    void ActivateAutoEnableDisable(bool activate);
    bool IsActiveAutoEnableDisable() const { return m_autoEnable; }
    // Positions per wheel unit; the sign is dropped.
    void SetDeltaPerMouseWheelUnit(int delta);
    int GetDeltaPerMouseWheelUnit() const { return m_wheelStep; }

    bool IsVertical() const { return m_vertical; }
    // The parts. The bar works on without one the application deleted (the
    // track still pages, the keys and the wheel still scroll), but its getter
    // then throws InvalidUsageException: ask Has... first where a part may
    // have gone.
    const ScrollBarButton& GetButtonBackward() const;
    const ScrollBarButton& GetButtonForward() const;
    const ScrollBarThumb& GetThumb() const;
    bool HasButtonBackward() const { return m_backward != nullptr; }
    bool HasButtonForward() const { return m_forward != nullptr; }
    bool HasThumb() const { return m_thumb != nullptr; }
    // In the bar's coordinates: the bar, the thumb and the two buttons (empty
    // at (0, 0) for a part that was deleted).
    void GetDrawRectangles(gui::Rectangle& bar, gui::Rectangle& thumb, gui::Rectangle& backward,
                           gui::Rectangle& forward) const;

    // The component's place, not the scroll model's position.
    using Component::GetPosition;
    using Component::SetPosition;

    const GeomParams& GetGeomParams() const { return m_geomParams; }
    // Raises the button length and the minimum thumb length to 1.
    void SetGeomParams(const GeomParams& params);

protected:
    friend class ScrollBarThumb;

    // The track length in whole pixels, at least 1.
    void SetBarLength(float length);
    void ReportThumbGrabBegin();
    void ReportThumbGrabOffset(float offset);
    // The bar and its three parts.
    void DoEnable(bool enable);
    // Track length, automatic enabling, thumb.
    void UpdateBar();
    void UpdateThumbGeometry();

    void RecalcSize() override;
    void RecalcLayout() override;
    void UpdateGeometryCache() override;
    bool CheckShader(const gui::BaseShader* shader) const override;
    bool OnMouseWheel(int delta, const vec2& position) override;
    bool OnMouseButton(bool down, eMouseButton button, bool doubleClick, unsigned int repeatCount,
                       const vec2& position) override;
    bool OnKeyboardQueryFocus(bool byMouse, eMouseButton button, bool& wantFocus,
                              bool& needCharacterData) override;
    bool OnKeyboardKey(bool down, eKey key, unsigned int repeatCount, char character) override;
    // Moves the position; sends the command when it changed.
    bool OnMsgScroll(bool forward, gui::eScrollDistance distance, int offset) override;
    void OnChangedEnabled() override;

private:
    float Along(const vec2& v) const { return m_vertical ? v.y : v.x; }
    vec2 AlongAcross(float along, float across) const
    {
        return m_vertical ? vec2(across, along) : vec2(along, across);
    }
    // The thumb at start along the track, length long, across the whole bar.
    void PlaceThumb(float start, float length);
    // The scroll model's position, clamped; true when it changed.
    bool MoveTo(std::int64_t position);

    gui::ComponentLink<ScrollBarButton> m_backward;
    gui::ComponentLink<ScrollBarButton> m_forward;
    gui::ComponentLink<ScrollBarThumb> m_thumb;
    bool m_vertical;
    GeomParams m_geomParams;
    bool m_autoEnable = true;
    int m_wheelStep = 3;
    // The thumb's offset in the track when the drag began.
    int m_dragStartOffset = 0;
};

} // namespace quillomard::gui_cs0
