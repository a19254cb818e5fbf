// The GUI core's rubber band with the look "cs0/RubberBand": an application
// starts it at a mouse position (Begin), the user drags, and the target
// hears of the rectangle between the start and the pointer at the start, at
// every move and when the drag ends (GetLastArea reads it). It is always a
// top-level component and stays out of the cycle queue, so the cycle key
// never brings it forward.
#pragma once

#include "gui/baseshader.h"
#include "gui/rubberband.h"

#include <string>

namespace quillomard::gui_cs0
{

class Rubberband : public gui::RubberBand
{
public:
    // What draws rubber bands; their looks derive from it.
    class Shader : public gui::BaseShader
    {
    public:
        ~Shader() override;

    protected:
        explicit Shader(const std::string& name) : BaseShader(name) {}
    };

    explicit Rubberband(gui::MessageHandler* target = nullptr, unsigned int commandID = 0);
    ~Rubberband() override;
    Rubberband(const Rubberband&) = delete;
    Rubberband& operator=(const Rubberband&) = delete;

protected:
    bool CheckShader(const gui::BaseShader* shader) const override;
};

} // namespace quillomard::gui_cs0
