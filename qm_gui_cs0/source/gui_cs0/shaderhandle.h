// A typed, non-owning handle to a widget's look: a look offered as a
// gui::BaseShader, seen through the look interface Interface (a widget's
// nested Shader) when it is one, and null otherwise (a null look included).
// Widgets reach their look's font and text attributes through it, and test
// the type of the look the manager offers them with it.
#pragma once

#include "gui/baseshader.h"

namespace quillomard::gui_cs0
{

template <class Interface>
class ShaderHandle
{
public:
    explicit ShaderHandle(const gui::BaseShader* shader)
        : m_shader(dynamic_cast<const Interface*>(shader))
    {
    }

    operator const Interface*() const { return m_shader; }
    const Interface* operator->() const { return m_shader; }

private:
    const Interface* m_shader;
};

} // namespace quillomard::gui_cs0
