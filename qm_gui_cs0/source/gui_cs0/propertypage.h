// One page of a property sheet, looked up as "cs0/PropertyPage": the child
// of a tab, shown while its tab is selected, holding the controls of one
// group of settings. Applications derive their pages from it and override
// the two operations the tab calls: bringing controls that depend on each
// other up to date, and applying the controls' values. The tab places the
// page and tells it where the tab lies, so that its look can leave the top
// border open under the tab.
#pragma once

#include "gui/baseshader.h"
#include "gui/component.h"

#include <string>

namespace quillomard::gui_cs0
{

class PropertyTab;

class PropertyPage : public gui::Component
{
public:
    // What draws property pages; their looks derive from it.
    class Shader : public gui::BaseShader
    {
    public:
        ~Shader() override;

    protected:
        explicit Shader(const std::string& name) : BaseShader(name) {}
    };

    // Attached to the tab when one is given.
    explicit PropertyPage(PropertyTab* tab = nullptr);
    ~PropertyPage() override;
    PropertyPage(const PropertyPage&) = delete;
    PropertyPage& operator=(const PropertyPage&) = delete;

    void AttachToPropertyTab(PropertyTab& tab);

    // The tab's x in the frame and its width; (0, 0) before the first layout.
    void GetTabPosition(float& x, float& width) const
    {
        x = m_tabX;
        width = m_tabWidth;
    }

protected:
    friend class PropertyTab;

    void SetTabPosition(float x, float width)
    {
        m_tabX = x;
        m_tabWidth = width;
    }

    bool CheckShader(const gui::BaseShader* shader) const override;

    // Nothing here; an application's page says what they do.
    virtual void UpdateControlDependencies();
    virtual void ApplyControlValues();

private:
    float m_tabX = 0.0f;
    float m_tabWidth = 0.0f;
};

} // namespace quillomard::gui_cs0
