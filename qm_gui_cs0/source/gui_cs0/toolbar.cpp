/*
 * Fits a frame around one array layouter: the attach, detach and spacer calls are handed on to it,
 * and RecalcLayout derives the frame's size from the line's. The link is checked before each use
 * because the layouter can be deleted from outside. SetGeomParams here hides the frame's method of
 * the same name, so the frame's own geometry needs the qualified call.
 */
#include "gui_cs0/toolbar.h"

namespace quillomard::gui_cs0
{

using gui::layouters::ArrayLayouter;

namespace
{

// A thin title bar with a small close button, a narrow border, no resize zone.
TopLevelFrame::GeomParams ToolBarFrameGeometry()
{
    TopLevelFrame::GeomParams g;
    g.resizable = false;
    // The frame raises this to its own extent, 2 * 2 by 16 + 2, so the minimum becomes 4 by 18.
    g.minSize = vec2::ZERO;
    g.maxSize = vec2::INFINITY;
    g.titleHeight = 16.0f;
    g.titleTextHeight = 16.0f;
    g.titleTextX = 0.0f;
    g.borderWidth = 2.0f;
    g.resizeBorder = 0.0f;
    g.resizeCorner = vec2::ZERO;
    g.workMarginX = 4.0f;
    g.workMarginTop = 4.0f;
    g.workMarginBottom = 4.0f;
    g.controlsMarginRight = 0.0f;
    g.controlsSpacing = 0.0f;
    g.controlSize = 16.0f;
    g.controlIconSize = 14.0f;
    return g;
}

} // namespace

ToolBar::ToolBar(const std::string& title, bool vertical) : TopLevelFrame(title)
{
    m_controlsArrayLayouter = new ArrayLayouter(this);
    TopLevelFrame::SetGeomParams(ToolBarFrameGeometry());
    SetTLFSubcomponentLayout(true, false, true);
    // A start value only; RecalcLayout replaces it with the size that fits the line.
    SetSize(60.0f, 60.0f);
    ArrayLayouter::GeomParams line;
    line.vertical = vertical;
    line.stretch = vertical;
    SetGeomParams(line);
}

ToolBar::~ToolBar() = default;

// The line's own record, also when the application set it on the line.
const ArrayLayouter::GeomParams& ToolBar::GetGeomParams() const
{
    return m_controlsArrayLayouter != nullptr ? m_controlsArrayLayouter->GetGeomParams()
                                              : m_geomParams;
}

void ToolBar::SetGeomParams(const ArrayLayouter::GeomParams& params)
{
    m_geomParams = params;
    if (m_controlsArrayLayouter != nullptr)
        m_controlsArrayLayouter->SetGeomParams(params);
}

void ToolBar::AttachControl(gui::Component* control)
{
    if (control != nullptr && m_controlsArrayLayouter != nullptr)
        m_controlsArrayLayouter->Attach(*control);
}

void ToolBar::DetachControl(gui::Component* control)
{
    if (control != nullptr && m_controlsArrayLayouter != nullptr)
        m_controlsArrayLayouter->Detach(*control);
}

void ToolBar::DetachAllControls()
{
    if (m_controlsArrayLayouter != nullptr)
        m_controlsArrayLayouter->DetachAllChildren();
}

void ToolBar::DeleteAllControls()
{
    if (m_controlsArrayLayouter != nullptr)
        m_controlsArrayLayouter->DeleteAllChildren();
}

void ToolBar::AddSpacer(const gui::Component* control, float space)
{
    if (m_controlsArrayLayouter != nullptr)
        m_controlsArrayLayouter->AddSpacer(gui::layouters::Spacer(control, space));
}

void ToolBar::RemoveSpacer(const gui::Component* control)
{
    if (m_controlsArrayLayouter != nullptr)
        m_controlsArrayLayouter->RemoveSpacer(control);
}

void ToolBar::ClearSpacers()
{
    if (m_controlsArrayLayouter != nullptr)
        m_controlsArrayLayouter->ClearSpacers();
}

// Without the line the tool bar is as large as its frame.
void ToolBar::RecalcLayout()
{
    vec2 line = vec2::ZERO;
    if (m_controlsArrayLayouter != nullptr)
    {
        // The line settles its own layout before its size is read, or the bar would be fitted to
        // an outdated size.
        m_controlsArrayLayouter->PropagateRecalcLayout();
        m_controlsArrayLayouter->SetPosition(CalcTLFWorkAreaOffset());
        line = m_controlsArrayLayouter->GetSize();
    }
    // With the geometry set above, the frame and margins add 12 by 26, so a line of 100 by 24
    // makes a bar of 112 by 50.
    SetSize(line + CalcTLFWorkAreaFrameSize());
    // Last, because the title row takes its width from the size just set.
    TopLevelFrame::RecalcLayout();
}

bool ToolBar::OnCommand(unsigned int commandID)
{
    // The order matters for close: the frame answers true even when the bar was deleted meanwhile,
    // so the hook is not called on a dead object.
    return TopLevelFrame::OnCommand(commandID) || ProcessToolBarControlCommand(commandID);
}

bool ToolBar::ProcessToolBarControlCommand(unsigned int)
{
    return false;
}

} // namespace quillomard::gui_cs0
