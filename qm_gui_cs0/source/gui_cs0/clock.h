// A label showing the local time (hours, minutes and seconds of the 24-hour
// clock) or, after a right click, the local date (two-digit year, month,
// day); a further right click goes back to the time. While the clock and
// all its ancestors are visible its text follows the clock once a second.
// Its look is "cs0/Overlay/Label.Static", a label look; the left button acts
// as on any label, and its tool tip tells of the right button.
#pragma once

#include "basetools/time.h"
#include "gui_cs0/label.h"

#include <functional>

namespace quillomard::gui_cs0
{

class Clock : public Label
{
public:
    // Where the clock reads the local time; the system's clock when empty.
    using LocalTimeReader = std::function<platform::LocalTime()>;

    Clock(gui::Component* parent = nullptr, gui::MessageHandler* target = nullptr,
          unsigned int commandID = 0);
    ~Clock() override;
    Clock(const Clock&) = delete;
    Clock& operator=(const Clock&) = delete;

    // The text keeps its form until the next update.
    void SetDateTimeSeparators(const time::DateTimeSeparators& separators);
    const time::DateTimeSeparators& GetDateTimeSeparators() const { return m_separators; }
    // True while the time shows, false while the date does.
    bool GetShowTime() const { return m_showTime; }
    // The time (14:05:09) or the date (02-09-27) now, with the separators.
    void UpdateTextFromSystemClock();
    // The text follows the reader from the next update on.
    void SetLocalTimeReader(LocalTimeReader reader);

protected:
    // The right button's first press switches between time and date.
    bool OnMouseButton(bool down, eMouseButton button, bool doubleClick, unsigned int repeatCount,
                       const vec2& position) override;
    // A new text each time a whole second has gathered; a step gathers
    // nothing while the branch is hidden.
    void OnTimeDelta(double seconds) override;
    void OnChangedBranchVisible(bool branchVisible) override;
    void OnChangedVisible() override;

private:
    time::DateTimeSeparators m_separators;
    bool m_showTime = true;
    double m_secondsSinceUpdate = 0.0;
    LocalTimeReader m_readLocalTime;
};

} // namespace quillomard::gui_cs0
