// A small frame that holds a line of controls, usually icon buttons, and
// sizes itself around them: a top-level frame with a thin title bar that
// carries only a close button, and in its work area an array layouter that
// stacks the controls top to bottom (made as wide as the widest) or lines
// them up left to right (each centred on the tallest). The application
// attaches the controls and normally makes the tool bar their command
// target: commands the frame does not take itself (close, 7) go to
// ProcessToolBarControlCommand, which a derived tool bar implements. It is
// never resizable and starts hidden, as every frame.
#pragma once

#include "gui/arraylayouter.h"
#include "gui/componentlink.h"
#include "gui_cs0/toplevelframe.h"

#include <string>

namespace quillomard::gui_cs0
{

class ToolBar : public TopLevelFrame
{
public:
    explicit ToolBar(const std::string& title = "ToolBar", bool vertical = true);
    ~ToolBar() override;
    ToolBar(const ToolBar&) = delete;
    ToolBar& operator=(const ToolBar&) = delete;

    // The controls' line: the array layouter's parameters, read from the
    // layouter itself. The frame's own are reached through TopLevelFrame.
    // Once the application deleted the line, the tool bar holds no controls:
    // the operations below change nothing and the parameters are the last
    // the tool bar set.
    const gui::layouters::ArrayLayouter::GeomParams& GetGeomParams() const;
    void SetGeomParams(const gui::layouters::ArrayLayouter::GeomParams& params);

    // Null is ignored. The control goes last in the line.
    void AttachControl(gui::Component* control);
    // Null is ignored; anything else must be a control of the tool bar.
    void DetachControl(gui::Component* control);
    // The controls survive, detached.
    void DetachAllControls();
    void DeleteAllControls();
    // Extra space before the control.
    void AddSpacer(const gui::Component* control, float space);
    void RemoveSpacer(const gui::Component* control);
    void ClearSpacers();

protected:
    // The line first, then the frame around it: the tool bar takes the
    // line's size plus the frame's and the work margins'.
    void RecalcLayout() override;
    bool OnCommand(unsigned int commandID) override;

    // A command of a control; the tool bar's own answer is false.
    virtual bool ProcessToolBarControlCommand(unsigned int commandID);

private:
    gui::ComponentLink<gui::layouters::ArrayLayouter> m_controlsArrayLayouter;
    // The last record the tool bar set, for when the line is gone.
    gui::layouters::ArrayLayouter::GeomParams m_geomParams;
};

} // namespace quillomard::gui_cs0
