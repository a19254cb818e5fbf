// Looks of the component set's tests: a look of one widget kind (derived
// from its nested Shader, as a shader set's looks are) that draws nothing
// but counts its Shade calls; it takes text attributes, by default those of
// the standard font, so text widgets measure with the fixture's font. And a
// widget kind with its protected type test and look opened.
#pragma once

#include "gui/baseshader.h"
#include "gui/textmetrics.h"

#include <string>

namespace quillomard::testing_support
{

template <class Widget>
class TestLook : public Widget::Shader
{
public:
    explicit TestLook(const std::string& name, const gui::TextAttributes& attributes =
                                                   gui::BaseShader::DefaultTextAttributes())
        : Widget::Shader(name)
    {
        this->SetTextAttributes(attributes);
    }

    void Shade(const gui::Component&, gui::Renderer&) const override { ++shades; }

    mutable int shades = 0;
};

template <class Widget>
class Opened : public Widget
{
public:
    using Widget::CheckShader;
    using Widget::GetBaseShader;
    using Widget::Widget;
};

} // namespace quillomard::testing_support
