/*
 * Announces each shader to the GUI manager on construction, renaming and destruction, and keeps
 * its text attributes. SetTextAttributes only asks for a font recache; CacheFontHandles later
 * resolves the name, so the font lags behind the attributes until then. The hit test hooks are
 * neutral defaults for subclasses to refine.
 */
#include "gui/baseshader.h"

#include "gui/manager.h"
#include "gui/stdfonts.h"

namespace quillomard::gui
{

BaseShader::BaseShader(const std::string& name) : m_name(name)
{
    Manager::Instance().NotifyObjectCreateDelete(*this, true);
}

BaseShader::~BaseShader()
{
    // A destructor must not throw: without a manager there is nobody to tell.
    if (Manager* const manager = Manager::InstancePeek())
        manager->NotifyObjectCreateDelete(*this, false);
}

void BaseShader::SetName(const std::string& name)
{
    m_name = name;
    Manager::Instance().NotifyNameChanged(*this);
}

void BaseShader::SetTextAttributes(const TextAttributes& attributes)
{
    m_textAttributes = attributes;
    // The scratch copy must follow, because GetTextMetricsLCache refreshes only height and line
    // spacing.
    m_metricsCache = attributes.metrics;
    RequestFontRecache();
}

TextMetricsL BaseShader::GetTextMetricsL(float height, float lineSpacing) const
{
    TextMetricsL metrics = m_textAttributes.metrics;
    metrics.height = height;
    metrics.lineSpacing = lineSpacing;
    return metrics;
}

TextAttributes BaseShader::DefaultTextAttributes()
{
    return TextAttributes(std_fonts::FontName_Default);
}

void BaseShader::OnTimeDelta(double) {}

bool BaseShader::HitTest(const Component&, const vec2&) const
{
    return true;
}

eCommandArea BaseShader::HitTestCommandArea(eCommandArea area, const vec2&) const
{
    return area;
}

bool BaseShader::CacheFontHandles(Manager& manager)
{
    return FindFontByName(manager, m_textAttributes.fontName, m_font);
}

// The cache is mutable, so const drawing code can fill it without copying the whole metrics.
TextMetricsL& BaseShader::GetTextMetricsLCache(float height, float lineSpacing) const
{
    m_metricsCache.height = height;
    m_metricsCache.lineSpacing = lineSpacing;
    return m_metricsCache;
}

} // namespace quillomard::gui
