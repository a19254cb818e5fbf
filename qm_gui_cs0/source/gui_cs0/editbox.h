// A single-line text entry, looked up as "cs0/EditBox". Its text is UTF-8,
// and everything counts characters (utf8glyphs.h), never bytes: keys move
// the caret (by character, or by word with Control: words are runs between
// blanks and tabs), Home and End, Backspace and Delete (Control+Delete
// empties the text), and printable characters are typed at the caret, as
// their code points' UTF-8 bytes, up to an optional maximum length; keys
// without a character and control characters are left to the ancestors. A
// text wider than the box scrolls so that the caret stays in view: the box
// works out which whole characters show, their glyphs and where its caret is
// drawn, and its look draws them. Enter sends the command (and
// passes the focus to the parent unless told not to); Tab passes the focus
// on or acts as Enter; losing the focus after a change may send it too. An
// observer can refuse every change a key makes and hears of every one made.
#pragma once

#include "gui/baseshader.h"
#include "gui/commandsender.h"
#include "gui/component.h"
#include "gui/componentlink.h"
#include "mathtools/vector2.h"

#include <string>
#include <vector>

namespace quillomard::gui_cs0
{

class EditBox : public gui::Component, public gui::CommandSender
{
public:
    // What draws edit boxes; their looks derive from it.
    class Shader : public gui::BaseShader
    {
    public:
        ~Shader() override;

    protected:
        explicit Shader(const std::string& name) : BaseShader(name) {}
    };

    // Asked about and told of the changes keys make (programs' SetText is
    // neither asked nor told).
    class Observer
    {
    public:
        virtual ~Observer();
        // False refuses the change; by default every change is accepted.
        virtual bool ConfirmTextChange(const std::string& text, const std::string& proposed);
        virtual void OnTextChanged(const std::string& text);
    };

    struct GeomParams
    {
        vec2 size = vec2(100.0f, 24.0f);
        // From each side of the box to the text area.
        float marginX = 4.0f;
        // Measured and drawn with this height and a line spacing of 1.
        float textHeight = 18.0f;
    };

    EditBox(gui::Component* parent = nullptr, gui::MessageHandler* target = nullptr,
            unsigned int commandID = 0);
    ~EditBox() override;
    EditBox(const EditBox&) = delete;
    EditBox& operator=(const EditBox&) = delete;

    // Cut to the maximum number of characters; the caret goes to the end.
    // Bytes that are not UTF-8 are kept: each belongs to one character,
    // which shows glyph 0 when it is no well-formed sequence.
    void SetText(const std::string& text);
    const std::string& GetText() const { return m_text; }
    // In characters.
    unsigned int GetTextLength() const { return static_cast<unsigned int>(m_glyphs.size()); }
    // 0 means no maximum; a shorter maximum cuts the text as SetText does.
    void SetMaxChars(unsigned int maxChars);
    unsigned int GetMaxChars() const { return m_maxChars; }
    // A character index, clamped to the text length.
    void SetCaretPosition(unsigned int caret);
    unsigned int GetCaretPosition() const { return m_caret; }
    std::string ExtractTextBeforeCaret() const { return m_text.substr(0, m_starts[m_caret]); }
    std::string ExtractTextAfterCaret() const { return m_text.substr(m_starts[m_caret]); }

    // Enter sends also when the key repeats; losing the focus after a change sends.
    void SetSendCommand(bool onRepeat, bool onFocusLost);
    void GetSendCommand(bool& onRepeat, bool& onFocusLost) const;
    // Enter, after sending, and Tab pass the keyboard focus to the parent.
    void SetShiftFocusToAncestor(bool onEnter, bool onTab);
    void GetShiftFocusToAncestor(bool& onEnter, bool& onTab) const;
    // Losing the focus puts the caret at the end.
    void SetResetCaretPositionOnKeyboardFocusLost(bool reset) { m_resetCaretOnFocusLost = reset; }
    bool GetResetCaretPositionOnKeyboardFocusLost() const { return m_resetCaretOnFocusLost; }
    // Not owned; null removes it.
    void SetObserver(Observer* observer) { m_observer = observer; }
    Observer* GetObserver() const { return m_observer; }

    // For the look: the whole characters in view (none for an empty text)
    // and the caret's x in the box. Both are worked out only while the look's
    // font is known, and keep their last values otherwise.
    void GetVisibleTextInfo(unsigned int& first, unsigned int& count) const;
    // The glyph of every character of the text, for the look to draw.
    const std::string& GetGlyphs() const { return m_glyphs; }
    float GetCaretDrawPosition() const { return m_caretDrawPosition; }

    const GeomParams& GetGeomParams() const { return m_geomParams; }
    void SetGeomParams(const GeomParams& params);

protected:
    // The caret to the character edge nearest a point in the box; nothing
    // while the text is empty or not measured.
    void SetCaretPosition(const vec2& point);
    void UpdateTextAndCaretDrawCache();
    // True without an observer.
    bool ConfirmTextChange(const std::string& text, const std::string& proposed);
    void NotifyTextChanged(const std::string& text);

    void RecalcSize() override;
    void UpdateGeometryCache() override;
    bool CheckShader(const gui::BaseShader* shader) const override;
    void PostCacheShaderHandles() override;
    bool OnMouseButton(bool down, eMouseButton button, bool doubleClick, unsigned int repeatCount,
                       const vec2& position) override;
    bool OnKeyboardQueryFocus(bool byMouse, eMouseButton button, bool& wantFocus,
                              bool& needCharacterData) override;
    bool OnKeyboardFocus(bool gotFocus) override;
    bool OnKeyboardKey(bool down, eKey key, unsigned int repeatCount, char character) override;

private:
    // Offers the text as edit makes it to the observer and keeps it when
    // accepted; without an observer the text is edited in place. False also
    // when the observer deleted the box (alive watches it).
    template <typename Edit>
    [[nodiscard]] bool ChangeText(const gui::ComponentLink<>& alive, const Edit& edit);
    // The x where character index starts (the end of the one before it).
    float LeftEdge(unsigned int index) const { return index == 0 ? 0.0f : m_edges[index - 1]; }
    // Splits the text into its characters and their glyphs, at every change.
    void DecodeText();
    // The character that starts at the byte, or the first after it.
    unsigned int CharacterAt(std::size_t byte) const;

    GeomParams m_geomParams;
    unsigned int m_maxChars = 0;
    bool m_sendOnRepeat = false;
    bool m_sendOnFocusLost = true;
    bool m_shiftFocusOnEnter = true;
    bool m_shiftFocusOnTab = true;
    bool m_resetCaretOnFocusLost = true;
    Observer* m_observer = nullptr;
    std::string m_text;
    // One glyph per character, and the byte where each starts followed by
    // the text's size; kept so that keys reuse their storage.
    std::string m_glyphs;
    std::vector<unsigned int> m_starts = {0};
    // The text offered to the observer; kept so that keys reuse its storage.
    std::string m_proposed;
    // A key changed the text since the last command or focus change.
    bool m_modified = false;
    // The caret stands before this character.
    unsigned int m_caret = 0;
    unsigned int m_firstVisible = 0;
    unsigned int m_visibleCount = 0;
    // The right edge of every character from the start of the text; empty
    // while the text is not measured.
    std::vector<float> m_edges;
    const Shader* m_shader = nullptr;
    float m_textAreaWidth = 0.0f;
    float m_caretDrawPosition = 0.0f;
};

} // namespace quillomard::gui_cs0
