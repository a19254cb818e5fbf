// The base of every shader: a named object that draws one kind of component
// through the GUI renderer and may refine the component's hit test and
// command areas. It keeps the text attributes it draws text with and the
// font they name, resolved by the GUI manager. A shader registers itself
// with the manager from its constructor and leaves from its destructor; the
// manager deletes the shaders still registered when it ends.
#pragma once

#include "gui/textmetrics.h"
#include "gui/videoresourceuser.h"
#include "mathtools/vector2.h"

#include <cstdint>
#include <string>

namespace quillomard::gui
{

class Component;
class Font;
class Renderer;
enum eCommandArea : std::uint32_t;

class BaseShader : public VideoResourceUser
{
public:
    explicit BaseShader(const std::string& name);
    ~BaseShader() override;

    BaseShader(const BaseShader&) = delete;
    BaseShader& operator=(const BaseShader&) = delete;

    const std::string& GetName() const { return m_name; }
    // Components resolve their shader names again at the next sync.
    void SetName(const std::string& name);

    const TextAttributes& GetTextAttributes() const { return m_textAttributes; }
    // The font is resolved again at the next sync.
    void SetTextAttributes(const TextAttributes& attributes);
    // Null while the font name is empty or not yet resolved.
    const Font* GetFont() const { return m_font; }
    const TextMetricsL& GetTextMetricsL() const { return m_textAttributes.metrics; }
    // The attributes' metrics with another height and line spacing.
    TextMetricsL GetTextMetricsL(float height, float lineSpacing) const;

    // "std/default" with the default metrics.
    static TextAttributes DefaultTextAttributes();

    // Each frame for shaders registered for time notification.
    virtual void OnTimeDelta(double seconds);
    virtual void Shade(const Component& component, Renderer& renderer) const = 0;
    // Position relative to the component; the base accepts every hit.
    virtual bool HitTest(const Component& component, const vec2& position) const;
    // The base keeps the component's own area.
    virtual eCommandArea HitTestCommandArea(eCommandArea area, const vec2& position) const;

protected:
    // Empty font name: no font and true; otherwise whether the manager has it.
    bool CacheFontHandles(Manager& manager) override;

    // Scratch metrics with the height and line spacing set; overwritten by
    // the next call.
    TextMetricsL& GetTextMetricsLCache(float height, float lineSpacing) const;

private:
    std::string m_name;
    TextAttributes m_textAttributes;
    const Font* m_font = nullptr;
    mutable TextMetricsL m_metricsCache;
};

} // namespace quillomard::gui
