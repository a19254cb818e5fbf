/*
 * Builds a dialog from three extra parts, an information label and a logo in the work area and a
 * library label in the standard controls, and routes their commands to virtual hooks. The
 * constructor creates the parts first, then fills them through the same public setters an
 * application can call later. The parts are held by links that turn null when a part is deleted,
 * so the setters test each link before use. A part's command arrives as a number in OnCommand,
 * which calls the matching hook and leaves other numbers to Dialog.
 */
#include "gui_cs0/aboutdialog.h"

#include "basetools/exception.h"
#include "basetools/libraryinfo.h"
#include "gui/rowlayouter.h"
#include "gui/stdtiletextures.h"
#include "gui_cs0/framecommands.h"
#include "gui_cs0/label.h"
#include "gui_cs0/livingparts.h"
#include "gui_cs0/logospinner.h"
#include "gui_cs0/shadernames.h"

namespace quillomard::gui_cs0
{

using namespace gui::layouters;

namespace
{

// The commands of the parts.
constexpr unsigned int kCommandLibraryInfo = e_fc_first_part;
// OnCommand tells the parts apart by these numbers alone, so they must differ from one another.
constexpr unsigned int kCommandInfo = e_fc_first_part + 1;
constexpr unsigned int kCommandLogo = e_fc_first_part + 2;

// The framework's logo among the tiles of "std/set0".
constexpr unsigned int kLogoTile = 16;

} // namespace

AboutDialog::AboutDialog(const std::string& title) : Dialog(title)
{
    // Created before the info label and the logo, which take it as their parent.
    m_aboutLayouter = new RowLayouter(this);
    m_infoLabel = new Label(m_aboutLayouter, this, kCommandInfo, "", nullptr, false);
    m_logo = new LogoSpinner(m_aboutLayouter, this, kCommandLogo);
    // The parent here is the standard controls' layouter, not the work area's;
    // OnStdDialogControlsLayouterUpdate gives the label its cell.
    m_libraryLabel = new Label(&GetStdControlsLayouter(), this, kCommandLibraryInfo,
                               "powered by " + library_info::GetLibraryName(), nullptr, false);
    m_libraryLabel->SetToolTipText("Keep off.\nException inside.");
    SetDialogSubcomponentLayout(false, true, false, true);
    SetDialogSubcomponentToolTipText("", "", "");
    SetAboutDialogSubcomponentLayout(true);
    SetAboutDialogSubcomponentText("Info:\ncopyright and legal here",
                                   gui::std_tile_textures::MakeTileParams(kLogoTile));
    SetAboutDialogSubcomponentToolTipText("your logo here");
    SetAboutDialogShaderNames(DefaultShaderName(e_shader_logo_spinner),
                              DefaultShaderName(e_shader_label_static),
                              DefaultShaderName(e_shader_label_link));
    SetGeomParams(GeomParams());
    SetSize(340.0f, 200.0f);
    m_aboutLayouter->Clear();
    // The spacer between the two targets takes up the spare width, which keeps the text at the
    // left edge and the logo at the right.
    m_aboutLayouter->AutoHeightRow()
        .Target(m_infoLabel, e_size_target, 1.0f, e_align_start, nullptr, e_align_start, nullptr)
        .AutoSpacer()
        .Target(m_logo, e_size_target, 1.0f, e_align_end, nullptr, e_align_start, nullptr);
    SetWorkAreaLayouter(m_aboutLayouter);
}

AboutDialog::~AboutDialog()
{
    // The parts were given this dialog as their command target; the tie is cut here, while the
    // links are still alive to reach them.
    ForgetCommandTarget(*this, {m_infoLabel, m_libraryLabel, m_logo});
}

// Splits one set of sizes among the parts. Each part receives a freshly built structure, so values
// set directly on a part before this call are replaced, by defaults where this dialog has no field
// for them.
void AboutDialog::SetGeomParams(const GeomParams& params)
{
    m_geomParams = params;
    LogoSpinner::GeomParams logo;
    logo.size = m_geomParams.logoSize;
    if (m_logo != nullptr)
        m_logo->SetGeomParams(logo);
    Label::GeomParams library;
    library.textHeight = m_geomParams.libraryTextHeight;
    library.minSize = vec2::ZERO;
    if (m_libraryLabel != nullptr)
        m_libraryLabel->SetGeomParams(library);
    Label::GeomParams info;
    info.textHeight = m_geomParams.infoTextHeight;
    info.lineSpacing = m_geomParams.infoLineSpacing;
    info.minSize = vec2::ZERO;
    if (m_infoLabel != nullptr)
        m_infoLabel->SetGeomParams(info);
    ReportDirtyGeometry();
}

void AboutDialog::SetAboutDialogShaderNames(const std::string& logo, const std::string& info,
                                            const std::string& library)
{
    if (m_logo != nullptr)
        m_logo->SetShaderName(logo);
    if (m_infoLabel != nullptr)
        m_infoLabel->SetShaderName(info);
    if (m_libraryLabel != nullptr)
        m_libraryLabel->SetShaderName(library);
}

void AboutDialog::SetAboutDialogSubcomponentLayout(bool logoShown)
{
    SetPartVisible(*this, m_logo, logoShown);
}

void AboutDialog::SetAboutDialogSubcomponentText(const std::string& info,
                                                 const gui::TileParams& logo)
{
    if (m_infoLabel != nullptr)
        m_infoLabel->SetText(info);
    if (m_logo != nullptr)
        m_logo->SetTileParams(logo);
}

void AboutDialog::SetAboutDialogSubcomponentToolTipText(const std::string& logo)
{
    if (m_logo != nullptr)
        m_logo->SetToolTipText(logo);
}

bool AboutDialog::OnCommand(unsigned int commandID)
{
    switch (commandID)
    {
    case kCommandLibraryInfo:
        OnCommandLibraryInfo();
        return true;
    case kCommandInfo:
        OnCommandInfo();
        return true;
    case kCommandLogo:
        OnCommandLogo();
        return true;
    default:
        return Dialog::OnCommand(commandID);
    }
}

void AboutDialog::OnStdDialogControlsLayouterUpdate()
{
    if (m_libraryLabel == nullptr)
        return;
    // Prepend puts the label ahead of the cells the row already holds, which leaves OK to its
    // right.
    GetStdControlsLayouter().LastRow().Prepend(Cell(m_libraryLabel, e_size_target, 1.0f,
                                                    e_align_start, nullptr, e_size_target, 1.0f,
                                                    e_align_center, nullptr));
}

// This hook and the two after it replace Dialog's versions without calling them.
void AboutDialog::OnDialogOpened() {}

void AboutDialog::OnDialogClosed() {}

void AboutDialog::OnApplySettings() {}

void AboutDialog::OnCommandLibraryInfo()
{
    // The exception leaves through OnCommand, whose return after this call is then not reached.
    QM_THROW(Exception, "Forced exception.");
}

void AboutDialog::OnCommandInfo() {}

void AboutDialog::OnCommandLogo() {}

} // namespace quillomard::gui_cs0
