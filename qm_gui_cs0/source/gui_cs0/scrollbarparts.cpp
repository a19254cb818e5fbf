/*
 * Passes the parts' input on to the scroll bar that owns them at that moment: a button press goes
 * out as a scroll message, a thumb grab as direct calls. The owner is looked up again at each
 * event, and without one the event is dropped.
 */
#include "gui_cs0/scrollbarparts.h"

#include "gui/messages.h"
#include "gui_cs0/livingparts.h"
#include "gui_cs0/scrollbar.h"

namespace quillomard::gui_cs0
{

ScrollBarButton::ScrollBarButton(ScrollBar& bar, eButtonID id) : PressButton(&bar), m_id(id) {}

ScrollBarButton::~ScrollBarButton() = default;

void ScrollBarButton::ProcessButtonPress()
{
    if (ScrollBar* const bar = OwnerOf<ScrollBar>(*this))
    {
        // Ids 1 and 3 give forward, 0 and 2 backward.
        gui::Message_Scroll scroll(IsButtonForward(), gui::e_sd_step);
        SendMessageTo(*bar, scroll);
    }
}

ScrollBarThumb::ScrollBarThumb(ScrollBar& bar, bool vertical) : Thumb(vertical, &bar) {}

ScrollBarThumb::~ScrollBarThumb() = default;

void ScrollBarThumb::ProcessThumbGrabBegin()
{
    if (ScrollBar* const bar = OwnerOf<ScrollBar>(*this))
        bar->ReportThumbGrabBegin();
}

void ScrollBarThumb::ProcessThumbGrabOffset(float offset)
{
    if (ScrollBar* const bar = OwnerOf<ScrollBar>(*this))
        bar->ReportThumbGrabOffset(offset);
}

// The release needs no report, since the bar has already had each offset.
void ScrollBarThumb::ProcessThumbGrabEnd() {}

} // namespace quillomard::gui_cs0
