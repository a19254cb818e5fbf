// The looks of separators and group frames: plain colour lines, and a
// caption between line segments that the widget placed. The separator's
// line is centred in its height; the text separator's two segments too,
// with the caption centred on the same height; the group frame's top line
// runs through the middle of the title's height, its sides and bottom line
// frame the rest of the widget without overlapping. The lines are drawn
// also while the font is not resolved, the text only once it is.
#pragma once

#include "gui/textmetrics.h"
#include "gui_cs0/controlgroupframe.h"
#include "gui_cs0/horzseparator.h"
#include "gui_cs0/horztextseparator.h"
#include "mathtools/color.h"

#include <string>

namespace quillomard::gui_ss0
{

// The record of both looks that set a caption into a line.
struct ShaderParams_CaptionedLine
{
    color4b lineColor = color4b::BLACK;
    color4b textColor = color4b::BLUE;
    // The lines' thickness.
    float lineWidth = 1.0f;
    // Added to the y where the lines run.
    float lineOffsetY = 0.0f;
};

class CS0_HorzSeparatorShader : public gui_cs0::HorzSeparator::Shader
{
public:
    struct ShaderParams
    {
        color4b lineColor = color4b::BLACK;
        // The line's thickness.
        float lineWidth = 1.0f;
        // Added to the centred line's y.
        float lineOffsetY = 0.0f;

        // Defaulted in the source: the look's constructor takes a default record
        // as a default argument, before this class is complete.
        ShaderParams();
    };

    explicit CS0_HorzSeparatorShader(const std::string& name = std::string(),
                                     const ShaderParams& params = ShaderParams());
    ~CS0_HorzSeparatorShader() override;

    const ShaderParams& GetShaderParams() const { return m_params; }
    void SetShaderParams(const ShaderParams& params) { m_params = params; }

    void Shade(const gui::Component& component, gui::Renderer& renderer) const override;

private:
    ShaderParams m_params;
};

class CS0_HorzTextSeparatorShader : public gui_cs0::HorzTextSeparator::Shader
{
public:
    using ShaderParams = ShaderParams_CaptionedLine;

    explicit CS0_HorzTextSeparatorShader(
        const std::string& name = std::string(), const ShaderParams& params = ShaderParams(),
        const gui::TextAttributes& attributes = DefaultTextAttributes());
    ~CS0_HorzTextSeparatorShader() override;

    const ShaderParams& GetShaderParams() const { return m_params; }
    void SetShaderParams(const ShaderParams& params) { m_params = params; }

    void Shade(const gui::Component& component, gui::Renderer& renderer) const override;

private:
    ShaderParams m_params;
};

class CS0_ControlGroupFrameShader : public gui_cs0::ControlGroupFrame::Shader
{
public:
    using ShaderParams = ShaderParams_CaptionedLine;

    explicit CS0_ControlGroupFrameShader(
        const std::string& name = std::string(), const ShaderParams& params = ShaderParams(),
        const gui::TextAttributes& attributes = DefaultTextAttributes());
    ~CS0_ControlGroupFrameShader() override;

    const ShaderParams& GetShaderParams() const { return m_params; }
    void SetShaderParams(const ShaderParams& params) { m_params = params; }

    void Shade(const gui::Component& component, gui::Renderer& renderer) const override;

private:
    ShaderParams m_params;
};

} // namespace quillomard::gui_ss0
