// An on/off box without a caption of its own (a label can be its buddy): a
// toggle-style gui::Button of a fixed size, looked up as "cs0/CheckBox". A
// click and a send-command message (from a buddy label) both flip the on
// state and then send the command, so the target reads the new state.
// Programs switch it with SetOn, which sends only when asked.
#pragma once

#include "gui/baseshader.h"
#include "gui/button.h"
#include "mathtools/vector2.h"

#include <string>

namespace quillomard::gui_cs0
{

class CheckBox : public gui::Button
{
public:
    // What draws check boxes; their looks derive from it.
    class Shader : public gui::BaseShader
    {
    public:
        ~Shader() override;

    protected:
        explicit Shader(const std::string& name) : BaseShader(name) {}
    };

    struct GeomParams
    {
        vec2 size = vec2(20.0f, 20.0f);
    };

    // Toggle style, group 0.
    CheckBox(gui::Component* parent = nullptr, gui::MessageHandler* target = nullptr,
             unsigned int commandID = 0);
    ~CheckBox() override;
    CheckBox(const CheckBox&) = delete;
    CheckBox& operator=(const CheckBox&) = delete;

    const GeomParams& GetGeomParams() const { return m_geomParams; }
    void SetGeomParams(const GeomParams& params);

protected:
    void RecalcSize() override;
    bool CheckShader(const gui::BaseShader* shader) const override;
    bool OnMsgSendCommand() override;

private:
    GeomParams m_geomParams;
};

} // namespace quillomard::gui_cs0
