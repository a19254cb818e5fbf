// A ready-made about box: an information text at the top left of the work
// area, the spinning framework logo at the top right, and a bottom row with
// a link-style label naming the common library ("powered by " and its name)
// on the left and OK on the right. The text and the logo are placeholders an
// application replaces. The library label doubles as a test of the
// application's error handling: a click on it throws an exception with the
// message "Forced exception.", as its tool tip warns. Clicks on the text and
// the logo reach hooks a derived about box may implement. It is a dialog
// with OK alone and inherits its keys (Enter, Escape) and hooks.
#pragma once

#include "gui/componentlink.h"
#include "gui/tileparams.h"
#include "gui_cs0/dialog.h"
#include "mathtools/vector2.h"

#include <string>

namespace quillomard::gui_cs0
{

class Label;
class LogoSpinner;

class AboutDialog : public Dialog
{
public:
    struct GeomParams
    {
        vec2 logoSize = vec2(60.0f, 60.0f);
        float infoTextHeight = 16.0f;
        float infoLineSpacing = 1.25f;
        float libraryTextHeight = 14.0f;
    };

    explicit AboutDialog(const std::string& title = "About");
    ~AboutDialog() override;
    AboutDialog(const AboutDialog&) = delete;
    AboutDialog& operator=(const AboutDialog&) = delete;

    const GeomParams& GetGeomParams() const { return m_geomParams; }
    void SetGeomParams(const GeomParams& params);

    void SetAboutDialogShaderNames(const std::string& logo, const std::string& info,
                                   const std::string& library);
    // Shows or hides the logo; the text keeps its place.
    void SetAboutDialogSubcomponentLayout(bool logoShown);
    void SetAboutDialogSubcomponentText(const std::string& info, const gui::TileParams& logo);
    // The logo's tool tip.
    void SetAboutDialogSubcomponentToolTipText(const std::string& logo);

protected:
    bool OnCommand(unsigned int commandID) override;
    // Puts the library label at the start of the standard row's last row.
    void OnStdDialogControlsLayouterUpdate() override;
    void OnDialogOpened() override;
    void OnDialogClosed() override;
    void OnApplySettings() override;

    // Throws the test exception.
    virtual void OnCommandLibraryInfo();
    virtual void OnCommandInfo();
    virtual void OnCommandLogo();

private:
    // The parts; each is null once the application deleted it.
    gui::ComponentLink<gui::layouters::RowLayouter> m_aboutLayouter;
    gui::ComponentLink<Label> m_libraryLabel;
    gui::ComponentLink<Label> m_infoLabel;
    gui::ComponentLink<LogoSpinner> m_logo;
    GeomParams m_geomParams;
};

} // namespace quillomard::gui_cs0
