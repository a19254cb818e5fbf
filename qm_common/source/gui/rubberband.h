// A top-level component, hidden except during a drag, that tracks a dragged
// rectangle while it holds the mouse capture. Its target receives the same
// command at the start (visible, size (0, 0)), at every move and at the end
// (hidden, inactive) and reads the rectangle with GetLastArea.
#pragma once

#include "gui/commandsender.h"
#include "gui/component.h"

namespace quillomard::gui
{

struct Rectangle;

class RubberBand : public Component, public CommandSender
{
public:
    // Starts a drag at the window position when the capture is granted;
    // nothing happens otherwise.
    void Begin(const vec2& start);
    // Window coordinates; the size is never negative.
    void GetLastArea(Rectangle& area) const;

protected:
    // Hidden, without a parent.
    RubberBand(MessageHandler* target, unsigned int commandID);
    RubberBand(const RubberBand&) = default;
    RubberBand& operator=(const RubberBand&) = default;

    bool OnMouseCapture(bool begin) override;
    bool OnMouseMove(bool hover, double hoverTime, const vec2& position) override;

private:
    vec2 m_start = vec2::ZERO;
    vec2 m_areaPosition = vec2::ZERO;
    vec2 m_areaSize = vec2::ZERO;
};

} // namespace quillomard::gui
