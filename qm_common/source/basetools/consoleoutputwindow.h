// The framework's log window: a frameless popup that shows the lines of a
// console output buffer in colours by output type, with a title band above,
// a status band below, its own minimise, maximise, size and close gadgets,
// scrolling by keys and wheel, and two thin scroll thumbs. It paints into a
// desktop-sized back buffer and copies the visible part to the window.
//
// The window belongs to the thread that created it, which pumps its
// messages. The buffer reports changes on the writers' threads (OnChanged,
// with the buffer lock held); the two gadgets and the text-area flag are
// shared with those threads under one lock of the window's own, which is
// always taken last: nothing calls into the buffer while holding it.
#pragma once

#include "basetools/consolebuffers.h"
#include "basetools/scrollgadget.h"
#include "basetools/syncprimitives.h"
#include "basetools/toplevelwindow.h"
#include "mathtools/color.h"
#include "platform/paint/bitmap.h"
#include "platform/paint/brush.h"
#include "platform/paint/font.h"
#include "platform/paint/graphics.h"
#include "platform/paint/pen.h"
#include "platform/paint/textformat.h"

#include <atomic>
#include <memory>
#include <string>

namespace quillomard
{

class ConsoleOutputWindow : public TopLevelWindow, public ConsoleOutputBuffer::Observer
{
public:
    // Layout of the window, in pixels.
    static constexpr unsigned int kBandHeight = 48;
    static constexpr unsigned int kLineHeight = 16;
    static constexpr unsigned int kTextMargin = 16;
    static constexpr unsigned int kGadgetSize = 16;
    static constexpr unsigned int kSplashWidth = 432;
    static constexpr unsigned int kSplashHeight = 96;

    // A hidden window at the splash size in the middle of the desktop; the
    // close gadget is on, so the window can always be closed.
    ConsoleOutputWindow();
    ~ConsoleOutputWindow() override;

    // The buffer shown (not owned; null shows none). It must stay alive while
    // it is set.
    void SetTextSource(ConsoleOutputBuffer* source);
    void SetTitleText(const std::string& text);
    void SetStatusText(const std::string& text);
    // Opaque; types above e_ot_debug are ignored.
    void SetOutputTypeColor(OutputStream::eOutputType type, const color4b& color);
    void SetMouseWheelStep(unsigned int lines);
    // Shows the close gadget and lets Escape and Alt+F4 close, or not.
    void EnableCloseGadget(bool enable);
    void FocusOnLastLine();
    // Scrolls the line to the top of the view (or as near as the lines below it allow).
    void FocusOnLine(unsigned int line);
    bool IsSplashSized() const;

    // What the view shows: copies taken under the gadget lock.
    ScrollGadget GetLineGadget() const;
    ScrollGadget GetColumnGadget() const;
    bool IsTextAreaShown() const;
    unsigned int GetMouseWheelStep() const { return m_wheelStep; }
    bool IsCloseGadgetEnabled() const { return m_closeGadget; }
    const std::u16string& GetTitleText() const { return m_title; }
    const std::u16string& GetStatusText() const { return m_status; }
    platform::paint::Color GetFrameColor() const { return m_frameColor; }

protected:
    eWindowArea MouseHitTest(const win_utils::Point& p, unsigned int& subCode) override;
    void OnSystemColorsChanged() override;
    void OnSystemSettingsChanged() override;
    void OnDisplaySettingsChanged() override;
    void OnActivated(bool active) override;
    void OnResized(eResizeAction action) override;
    void OnPaint() override;
    void OnMouseEnter(eWindowArea area, unsigned int subCode) override;
    void OnMouseWheel(int steps, const win_utils::Point& p, unsigned int keyFlags) override;
    void OnKeyDown(unsigned int virtualKey, long keyData) override;

    void OnChanged(const ConsoleOutputBuffer& buffer) override;

private:
    void HookToTextSource();
    void UnhookFromTextSource();
    void UpdateMaximizedPlacement();
    void UpdateSizeAfterDisplayChange();
    void SetupBackBuffer();
    void Render();
    void RenderFrameArea(platform::paint::Graphics& g, int width, int height);
    void RenderTextArea(platform::paint::Graphics& g, int width, int height);

    ConsoleOutputBuffer* m_textSource = nullptr;
    bool m_hooked = false;
    // Guards the two gadgets and the text-area flag.
    mutable CriticalSection m_gadgetLock;
    ScrollGadget m_columnGadget;
    ScrollGadget m_lineGadget;
    bool m_textAreaShown = false;
    // Set by the window thread's layout, read by the writers' reports.
    std::atomic<bool> m_minimized{false};
    std::u16string m_title;
    std::u16string m_status;
    unsigned int m_wheelStep = 3;
    bool m_closeGadget = true;
    bool m_sizeValidForDisplay = true;
    std::unique_ptr<platform::paint::Bitmap> m_backBuffer;
    std::unique_ptr<platform::paint::Graphics> m_backBufferGraphics;
    platform::paint::Color m_frameColor;
    platform::paint::Color m_normalColor;
    platform::paint::Color m_highlightColor;
    platform::paint::Pen m_normalPen;
    platform::paint::Pen m_highlightPen;
    platform::paint::Brush m_normalBrush;
    platform::paint::Brush m_highlightBrush;
    platform::paint::Brush m_backgroundBrush;
    platform::paint::Brush m_typeBrushes[7];
    platform::paint::Font m_titleFont;
    platform::paint::TextFormat m_titleFormat;
    platform::paint::Font m_textFont;
    platform::paint::TextFormat m_textFormat;
};

} // namespace quillomard
