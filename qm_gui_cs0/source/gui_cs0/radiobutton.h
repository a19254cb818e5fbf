// One button of a group of mutually exclusive choices: a radio-style
// gui::Button of a fixed size, looked up as "cs0/RadioButton". Clicking an
// unselected one selects it, deselects the buttons of its group among its
// siblings and sends its command; clicking a selected one does nothing. A
// send-command message (from a buddy label) selects it and sends the command
// also when it was selected already. Programs select it with Select, which
// sends only when asked.
#pragma once

#include "gui/baseshader.h"
#include "gui/button.h"
#include "mathtools/vector2.h"

#include <string>

namespace quillomard::gui_cs0
{

class RadioButton : public gui::Button
{
public:
    // What draws radio buttons; their looks derive from it.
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

    RadioButton(gui::Component* parent = nullptr, gui::MessageHandler* target = nullptr,
                unsigned int commandID = 0, unsigned int groupID = 0);
    ~RadioButton() override;
    RadioButton(const RadioButton&) = delete;
    RadioButton& operator=(const RadioButton&) = delete;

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
