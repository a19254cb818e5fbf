// The parts a scroll bar makes for itself: its two end buttons, which step
// the bar once per press and once per auto-repeat of the held button, and
// its thumb, whose drag the bar follows. They have no looks of their own
// (the bar's look draws them from their states) and only a bar creates
// them, as its children. A part detached from its bar forgets the bar (it
// might outlive it) and acts on nothing; attached to a bar again, it acts on
// that one.
#pragma once

#include "gui/pressbutton.h"
#include "gui/thumb.h"

namespace quillomard::gui_cs0
{

class ScrollBar;

class ScrollBarButton : public gui::PressButton
{
public:
    enum eButtonID : unsigned int
    {
        e_bid_vertical_backward = 0,
        e_bid_vertical_forward = 1,
        e_bid_horizontal_backward = 2,
        e_bid_horizontal_forward = 3,
    };

    ~ScrollBarButton() override;
    ScrollBarButton(const ScrollBarButton&) = delete;
    ScrollBarButton& operator=(const ScrollBarButton&) = delete;

    eButtonID GetButtonID() const { return m_id; }
    // Down or right.
    bool IsButtonForward() const
    {
        return m_id == e_bid_vertical_forward || m_id == e_bid_horizontal_forward;
    }

protected:
    friend class ScrollBar;

    // Attached to the bar.
    ScrollBarButton(ScrollBar& bar, eButtonID id);

    // A one-step scroll message in the button's direction to the bar.
    void ProcessButtonPress() override;

private:
    eButtonID m_id;
};

class ScrollBarThumb : public gui::Thumb
{
public:
    ~ScrollBarThumb() override;
    ScrollBarThumb(const ScrollBarThumb&) = delete;
    ScrollBarThumb& operator=(const ScrollBarThumb&) = delete;

protected:
    friend class ScrollBar;

    // Attached to the bar; offsets along the bar's axis.
    ScrollBarThumb(ScrollBar& bar, bool vertical);

    // The grab and its offsets go to the bar.
    void ProcessThumbGrabBegin() override;
    void ProcessThumbGrabOffset(float offset) override;
    void ProcessThumbGrabEnd() override;
};

} // namespace quillomard::gui_cs0
