#include "gui_cs0/scrollbarparts.h"

#include "gui/messages.h"
#include "gui_cs0/scrollbar.h"

namespace quillomard::gui_cs0
{

ScrollBarButton::ScrollBarButton(ScrollBar& bar, eButtonID id)
    : PressButton(&bar), m_bar(bar), m_id(id)
{
}

ScrollBarButton::~ScrollBarButton() = default;

void ScrollBarButton::ProcessButtonPress()
{
    gui::Message_Scroll scroll(IsButtonForward(), gui::e_sd_step);
    SendMessageTo(m_bar, scroll);
}

ScrollBarThumb::ScrollBarThumb(ScrollBar& bar, bool vertical) : Thumb(vertical, &bar), m_bar(bar) {}

ScrollBarThumb::~ScrollBarThumb() = default;

void ScrollBarThumb::ProcessThumbGrabBegin()
{
    m_bar.ReportThumbGrabBegin();
}

void ScrollBarThumb::ProcessThumbGrabOffset(float offset)
{
    m_bar.ReportThumbGrabOffset(offset);
}

void ScrollBarThumb::ProcessThumbGrabEnd() {}

} // namespace quillomard::gui_cs0
