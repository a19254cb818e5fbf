#include "gui_cs0/editbox.h"

#include "framework/keyboard.h"
#include "framework/mouse.h"
#include "gui/componentlink.h"
#include "gui/font.h"
#include "gui/manager.h"
#include "gui/textmetrics.h"
#include "gui_cs0/shaderhandle.h"
#include "gui_cs0/shadernames.h"
#include "gui_cs0/utf8glyphs.h"

#include <algorithm>
#include <cmath>

namespace quillomard::gui_cs0
{

namespace
{

bool IsBlank(char character)
{
    return character == ' ' || character == '\t';
}

// A character is the code point of a keyboard's character mapping. Control
// characters (Escape, Control with a letter, DEL, the C1 controls 128 to
// 159) are commands for the frame or dialog around the box, not text.
bool IsText(char character)
{
    const auto code = static_cast<unsigned char>(character);
    return code >= 0x20 && code != 0x7F && (code < 0x80 || code >= 0xA0);
}

// Where Control+ArrowLeft goes: behind the last blank before the last word
// that starts before the caret. The glyphs stand for the characters.
unsigned int WordStartBefore(const std::string& glyphs, unsigned int caret)
{
    unsigned int i = caret;
    while (i > 0 && IsBlank(glyphs[i - 1]))
        --i;
    while (i > 0 && !IsBlank(glyphs[i - 1]))
        --i;
    return i;
}

// Where Control+ArrowRight goes: the start of the first word after a blank at
// or after the caret, else the end.
unsigned int NextWordStart(const std::string& glyphs, unsigned int caret)
{
    const auto length = static_cast<unsigned int>(glyphs.size());
    unsigned int i = caret;
    while (i < length && !IsBlank(glyphs[i]))
        ++i;
    while (i < length && IsBlank(glyphs[i]))
        ++i;
    return i;
}

bool ControlPressed()
{
    return gui::Manager::Instance().IsKeyModifierPressed(KeyModifier_Control);
}

} // namespace

EditBox::Shader::~Shader() = default;

EditBox::Observer::~Observer() = default;

bool EditBox::Observer::ConfirmTextChange(const std::string&, const std::string&)
{
    return true;
}

void EditBox::Observer::OnTextChanged(const std::string&) {}

EditBox::EditBox(gui::Component* parent, gui::MessageHandler* target, unsigned int commandID)
    : CommandSender(target, commandID)
{
    SetCanDisable(true);
    SetCanFocus(true);
    SetGeomParams(GeomParams());
    SetShaderName(DefaultShaderName(e_shader_edit_box));
    if (parent != nullptr)
        AttachTo(*parent);
}

EditBox::~EditBox() = default;

void EditBox::SetText(const std::string& text)
{
    m_text = text;
    DecodeText();
    if (m_maxChars != 0 && GetTextLength() > m_maxChars)
    {
        m_text.resize(m_starts[m_maxChars]);
        DecodeText();
    }
    m_caret = GetTextLength();
    UpdateTextAndCaretDrawCache();
}

void EditBox::SetMaxChars(unsigned int maxChars)
{
    m_maxChars = maxChars;
    SetText(m_text);
}

void EditBox::SetCaretPosition(unsigned int caret)
{
    m_caret = std::min(caret, GetTextLength());
    UpdateTextAndCaretDrawCache();
}

void EditBox::SetSendCommand(bool onRepeat, bool onFocusLost)
{
    m_sendOnRepeat = onRepeat;
    m_sendOnFocusLost = onFocusLost;
}

void EditBox::GetSendCommand(bool& onRepeat, bool& onFocusLost) const
{
    onRepeat = m_sendOnRepeat;
    onFocusLost = m_sendOnFocusLost;
}

void EditBox::SetShiftFocusToAncestor(bool onEnter, bool onTab)
{
    m_shiftFocusOnEnter = onEnter;
    m_shiftFocusOnTab = onTab;
}

void EditBox::GetShiftFocusToAncestor(bool& onEnter, bool& onTab) const
{
    onEnter = m_shiftFocusOnEnter;
    onTab = m_shiftFocusOnTab;
}

void EditBox::GetVisibleTextInfo(unsigned int& first, unsigned int& count) const
{
    first = m_firstVisible;
    count = m_visibleCount;
}

void EditBox::SetGeomParams(const GeomParams& params)
{
    m_geomParams = params;
    ReportDirtyGeometry();
}

// A character takes a byte at least: the buffers are sized to the text's
// bytes first and cut to its characters after.
void EditBox::DecodeText()
{
    const std::size_t size = m_text.size();
    m_glyphs.resize(size);
    m_starts.resize(size + 1);
    const unsigned int count =
        CollectGlyphs(m_text, 0, static_cast<unsigned int>(size), m_glyphs.data(), m_starts.data());
    m_starts[count] = static_cast<unsigned int>(size);
    m_glyphs.resize(count);
    m_starts.resize(count + 1);
}

unsigned int EditBox::CharacterAt(std::size_t byte) const
{
    return static_cast<unsigned int>(std::lower_bound(m_starts.begin(), m_starts.end(), byte) -
                                     m_starts.begin());
}

void EditBox::SetCaretPosition(const vec2& point)
{
    const unsigned int length = GetTextLength();
    if (length == 0 || m_edges.size() != length || m_visibleCount == 0)
        return;
    const float x = point.x - m_geomParams.marginX + LeftEdge(m_firstVisible);
    // The first visible character that ends right of the point, or the last
    // visible one; then the nearer of its two edges.
    const auto first = m_edges.begin() + m_firstVisible;
    const auto last = first + (m_visibleCount - 1);
    unsigned int caret =
        static_cast<unsigned int>(std::upper_bound(first, last, x) - m_edges.begin());
    if (std::abs(m_edges[caret] - x) < std::abs(LeftEdge(caret) - x))
        ++caret;
    m_caret = caret;
    UpdateTextAndCaretDrawCache();
}

// The view keeps its first character while the caret stays inside it and
// moves as little as it must otherwise; a character cut by either border
// does not count as visible. The edges grow with the index, so the borders
// are found by binary search and each update costs one measuring pass.
void EditBox::UpdateTextAndCaretDrawCache()
{
    const gui::Font* const font = m_shader != nullptr ? m_shader->GetFont() : nullptr;
    if (font == nullptr)
    {
        m_edges.clear();
        return;
    }
    font->CalcTextWidths(m_edges, m_shader->GetTextMetricsL(m_geomParams.textHeight, 1.0f),
                         m_glyphs);
    const unsigned int length = GetTextLength();
    if (length == 0)
    {
        m_firstVisible = 0;
        m_visibleCount = 0;
        m_caretDrawPosition = m_geomParams.marginX;
        return;
    }
    m_caret = std::min(m_caret, length);
    m_firstVisible = std::min(m_firstVisible, length - 1);
    const float width = m_textAreaWidth;
    const float caretX = LeftEdge(m_caret);
    const float textEnd = m_edges[length - 1];
    float scrollOffset = 0.0f;
    if (textEnd <= width)
    {
        m_firstVisible = 0;
        m_visibleCount = length;
    }
    else
    {
        float left = LeftEdge(m_firstVisible);
        float right = left + width;
        // No blank space after the end of the text while the text is wider.
        if (textEnd < right)
        {
            right = textEnd;
            left = right - width;
        }
        if (caretX > right)
            left = caretX - width;
        else if (caretX < left)
            left = caretX;
        right = left + width;

        auto first = static_cast<unsigned int>(
            std::upper_bound(m_edges.begin(), m_edges.end(), left) - m_edges.begin());
        if (first == 0 ? left > 0.0f : m_edges[first - 1] < left)
            ++first;
        m_firstVisible = std::min(first, length - 1);
        const auto end = std::upper_bound(m_edges.begin() + m_firstVisible, m_edges.end(), right);
        const auto last =
            std::max(static_cast<unsigned int>(end - m_edges.begin()), m_firstVisible + 1) - 1;
        m_visibleCount = last - m_firstVisible + 1;
        scrollOffset = LeftEdge(m_firstVisible);
    }
    m_caretDrawPosition = m_geomParams.marginX + caretX - scrollOffset;
}

bool EditBox::ConfirmTextChange(const std::string& text, const std::string& proposed)
{
    return m_observer == nullptr || m_observer->ConfirmTextChange(text, proposed);
}

void EditBox::NotifyTextChanged(const std::string& text)
{
    if (m_observer != nullptr)
        m_observer->OnTextChanged(text);
}

template <typename Edit>
bool EditBox::ChangeText(const gui::ComponentLink<>& alive, const Edit& edit)
{
    if (m_observer == nullptr)
    {
        edit(m_text);
        return true;
    }
    m_proposed = m_text;
    edit(m_proposed);
    if (!ConfirmTextChange(m_text, m_proposed) || alive == nullptr)
        return false;
    m_text.swap(m_proposed);
    return true;
}

void EditBox::RecalcSize()
{
    SetSize(m_geomParams.size);
}

void EditBox::UpdateGeometryCache()
{
    m_textAreaWidth = std::max(0.0f, GetSize().x - 2.0f * m_geomParams.marginX);
    UpdateTextAndCaretDrawCache();
}

bool EditBox::CheckShader(const gui::BaseShader* shader) const
{
    return ShaderHandle<Shader>(shader) != nullptr;
}

void EditBox::PostCacheShaderHandles()
{
    Component::PostCacheShaderHandles();
    m_shader = ShaderHandle<Shader>(GetBaseShader());
}

bool EditBox::OnMouseButton(bool down, eMouseButton button, bool, unsigned int repeatCount,
                            const vec2& position)
{
    if (!down || button != MouseButton_Left || repeatCount != 0)
        return false;
    // The click that brings the focus only brings the focus.
    if (IsKeyboardFocusTarget())
        SetCaretPosition(position);
    return true;
}

bool EditBox::OnKeyboardQueryFocus(bool byMouse, eMouseButton button, bool& wantFocus,
                                   bool& needCharacterData)
{
    DefaultProcessQueryFocus(byMouse, button, wantFocus, needCharacterData);
    needCharacterData = true;
    return true;
}

bool EditBox::OnKeyboardFocus(bool gotFocus)
{
    if (gotFocus)
    {
        m_modified = false;
        return true;
    }
    if (m_modified)
    {
        m_modified = false;
        const gui::ComponentLink<> alive(this);
        if (m_sendOnFocusLost)
            SendCommandMessageToTarget();
        if (alive == nullptr)
            return true;
    }
    if (m_resetCaretOnFocusLost)
    {
        m_caret = GetTextLength();
        UpdateTextAndCaretDrawCache();
    }
    return true;
}

bool EditBox::OnKeyboardKey(bool down, eKey key, unsigned int repeatCount, char character)
{
    if (!down)
        return false;
    // The observer and the command's target may delete the box.
    const gui::ComponentLink<> alive(this);
    const std::size_t oldLength = m_text.size();
    const unsigned int length = GetTextLength();
    m_caret = std::min(m_caret, length);
    // An edit takes out or puts in the bytes from here; the caret then
    // stands before the character that starts at or after caretByte.
    const std::size_t at = m_starts[m_caret];
    std::size_t caretByte = at;
    bool edited = false;
    bool commandDue = false;
    switch (key)
    {
    case Key_Backspace:
        if (m_caret > 0)
        {
            caretByte = m_starts[m_caret - 1];
            edited = ChangeText(alive, [caretByte, at](std::string& text)
                                { text.erase(caretByte, at - caretByte); });
        }
        break;
    case Key_Delete:
        if (ControlPressed())
        {
            caretByte = 0;
            edited = ChangeText(alive, [](std::string& text) { text.clear(); });
        }
        else if (m_caret < length)
        {
            const std::size_t end = m_starts[m_caret + 1];
            edited = ChangeText(alive, [at, end](std::string& text) { text.erase(at, end - at); });
        }
        break;
    case Key_Home:
        m_caret = 0;
        break;
    case Key_End:
        m_caret = length;
        break;
    case Key_ArrowLeft:
    case Key_ArrowUp:
        if (m_caret > 0)
            m_caret = ControlPressed() ? WordStartBefore(m_glyphs, m_caret) : m_caret - 1;
        break;
    case Key_ArrowRight:
    case Key_ArrowDown:
        if (m_caret < length)
            m_caret = ControlPressed() ? NextWordStart(m_glyphs, m_caret) : m_caret + 1;
        break;
    case Key_Tab:
        if (m_shiftFocusOnTab)
        {
            RequestKeyboardFocusToAncestor(true);
            return true;
        }
        [[fallthrough]];
    case Key_Enter:
    case Key_NumEnter:
        commandDue = m_sendOnRepeat || repeatCount == 0;
        break;
    default:
    {
        if (!IsText(character))
            return false;
        // At the maximum the character is dropped, and the key still counts
        // as handled.
        if (m_maxChars != 0 && length >= m_maxChars)
            break;
        char bytes[2];
        const unsigned int count = EncodeLatin1AsUtf8(static_cast<unsigned char>(character), bytes);
        caretByte = at + count;
        edited = ChangeText(alive, [at, &bytes, count](std::string& text)
                            { text.insert(at, bytes, count); });
        break;
    }
    }
    if (alive == nullptr)
        return true;

    if (edited)
    {
        DecodeText();
        m_caret = CharacterAt(caretByte);
    }
    m_caret = std::min(m_caret, GetTextLength());
    UpdateTextAndCaretDrawCache();
    // Every key edit changes the length by a character or empties the text.
    if (m_text.size() != oldLength)
    {
        m_modified = true;
        NotifyTextChanged(m_text);
    }
    if (commandDue)
    {
        m_modified = false;
        SendCommandMessageToTarget();
        if (alive != nullptr && m_shiftFocusOnEnter)
            RequestKeyboardFocusToAncestor(true);
    }
    return true;
}

} // namespace quillomard::gui_cs0
