// Builds the standard GUI from a byte stream and attacks it: the widgets of
// the component set, each drawn by the look the shader set's factory makes
// for it, made top-level or under any component, attached anywhere, detached
// and deleted; their texts, geometry and settings set to extreme values
// (empty, malformed and very long UTF-8; huge, negative, NaN and infinite
// numbers); frames of mouse moves, buttons, wheel turns and keys with time
// steps from 0 to decades, drawn into a recording GUI renderer. The
// application's code that the widgets call out to (the command target,
// message hooks, an edit-box observer, the console's interpreter, property
// pages, dialog, frame and pane handlers) does whatever the stream says:
// delete the widget that called, its window or any other component, make
// widgets, hide, run modally, focus, capture, detach, set texts.
//
// A crash or sanitizer report is a fault, and so is a broken property,
// checked after every operation:
// - the manager's trees: every listed top-level component has no parent,
//   every child names as its parent the component that lists it, and no
//   component is in two places (so the trees are trees, and finite);
// - the modal, capture, command-mode, focus and mouse-over targets and the
//   active top-level component are each null, the manager's null target, the
//   application or a component of the trees;
// - a label's buddy is null or a component of the trees; an edit box's caret
//   and shown characters lie within its text, which keeps to its maximum
//   number of characters; a combo box's selection is one of its items or none; a scroll
//   bar's position is at most its maximum; a console's text height lies
//   between its least and largest, and the least is at least 1;
// - no exception leaves the GUI (nothing here throws on purpose).
//
// Input: FuzzedDataProvider's layout. Up to 48 operations, each a selector
// and its arguments; the application's answers take their bytes when they
// are asked, in turn.
#include "fuzzdevices.h"
#include "managertargets.h"
#include "properties.h"

#include "gui_cs0/aboutdialog.h"
#include "gui_cs0/checkbox.h"
#include "gui_cs0/clock.h"
#include "gui_cs0/combobox.h"
#include "gui_cs0/comboboxitem.h"
#include "gui_cs0/console.h"
#include "gui_cs0/controlgroupframe.h"
#include "gui_cs0/devicestatepanes.h"
#include "gui_cs0/dialog.h"
#include "gui_cs0/editbox.h"
#include "gui_cs0/fonttest.h"
#include "gui_cs0/framecommands.h"
#include "gui_cs0/framestatisticspane.h"
#include "gui_cs0/hidconfigdialog.h"
#include "gui_cs0/horzseparator.h"
#include "gui_cs0/horztextseparator.h"
#include "gui_cs0/iconbutton.h"
#include "gui_cs0/label.h"
#include "gui_cs0/logospinner.h"
#include "gui_cs0/menubar.h"
#include "gui_cs0/menuitem.h"
#include "gui_cs0/menupane.h"
#include "gui_cs0/menuseparator.h"
#include "gui_cs0/menutitle.h"
#include "gui_cs0/pixeloffsetcontrolpane.h"
#include "gui_cs0/profilercontroldialog.h"
#include "gui_cs0/propertyframe.h"
#include "gui_cs0/propertypage.h"
#include "gui_cs0/propertytab.h"
#include "gui_cs0/radiobutton.h"
#include "gui_cs0/rubberband.h"
#include "gui_cs0/scrollbar.h"
#include "gui_cs0/textbutton.h"
#include "gui_cs0/toolbar.h"
#include "gui_cs0/tooltip.h"
#include "gui_cs0/toplevelframe.h"
#include "gui_cs0/toplevelpane.h"
#include "gui_cs0/videoconfigdialog.h"
#include "qm_gui_ss0/shaderfactory.h"

#include "basetools/commandinterpreter.h"
#include "basetools/consolebuffers.h"
#include "basetools/exception.h"
#include "dataobjects/sampleformat.h"
#include "dataobjects/signaloperationsmanager.h"
#include "gui/button.h"
#include "gui/component.h"
#include "gui/manager.h"
#include "gui/messages.h"
#include "gui/stdfonts.h"
#include "gui/stdtiletextures.h"
#include "gui/tiletexture.h"
#include "platform/localtime.h"
#include "support/contractfont.h"
#include "support/testkernel.h"
#include "support/testvideorenderer.h"
#include "videorendererobjects/vro_textures.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace
{

using namespace quillomard;
using namespace quillomard::gui_cs0;
using quillomard::fuzzing::Check;
using quillomard::fuzzing::FuzzKeyboard;
using quillomard::fuzzing::FuzzMouse;
using testing_support::TestKernel;

// Run() also stops as soon as the stream has no bytes left, so this limit matters only for long
// inputs. The tree and widget checks run after each operation, so raising it costs more than the
// operations alone.
constexpr int kMaxOperations = 48;
// How deep the application's answers nest (an answer's action calling out
// again), and how many one input gives in all.
constexpr int kMaxAnswerDepth = 3;
// The depth limit bounds only recursion; this one bounds the total over a session. The count is
// not reset between operations: after the 64th answer Quiet() stays true, so Answer() does
// nothing, Decide() says no and Output() is empty, all without reading a byte.
constexpr int kMaxAnswers = 64;
// More components than any input makes: a walk that finds more is in a loop.
constexpr std::size_t kMaxComponents = 100000;

// A component and its life serial: a component made where a deleted one was
// is another one.
struct Live
{
    // May dangle: the record does not own the component and nothing clears it on deletion. Look it
    // up by address in Trees before reading anything through it.
    gui::Component* component = nullptr;
    std::uint64_t serial = 0;
};

// The component or one of its descendants.
bool Within(const gui::Component& candidate, const gui::Component& root)
{
    // The root counts as within itself, which keeps PickNear()'s list from being empty when the
    // root is in the trees.
    return &candidate == &root || candidate.IsDescendantOf(root);
}

// Every component of the manager's trees, each root of its top-level list and
// then its tree, parents before children; taking them checks the trees.
class Trees
{
public:
    // Walks each tree depth first with an explicit stack, so a deep nesting cannot exhaust the
    // call stack. The results describe the moment of the call: any operation that makes, moves or
    // deletes a component outdates them, and a further Take() overwrites the vector that All()
    // returned.
    void Take(const gui::Manager& manager)
    {
        m_all.clear();
        for (unsigned int i = 0; i < manager.GetNumTopLevelComponents(); ++i)
        {
            gui::Component* root = manager.GetTopLevelComponent(i);
            Check(root != nullptr, "the top-level list holds components");
            Check(root->GetParent() == nullptr, "a listed top-level component has no parent");
            m_stack.push_back(root);
            while (!m_stack.empty())
            {
                gui::Component* component = m_stack.back();
                m_stack.pop_back();
                // The serial is recorded along with the address because a later component may be
                // given the same address.
                m_all.push_back({component, component->GetLifeSerial()});
                // The duplicate check comes only after the walk, so a loop in the trees would
                // never reach it. A loop keeps adding to m_all instead, and this limit ends it.
                Check(m_all.size() < kMaxComponents, "the trees are finite");
                // Children are pushed last to first so that they are popped first to last. A root
                // A with children B and C pushes C, then B, and is listed as A, B, C. Testing
                // before decrementing also handles a component without children, where an unsigned
                // count minus one would wrap.
                for (unsigned int child = component->GetNumChildren(); child-- > 0;)
                {
                    gui::Component& next = component->GetChild(child);
                    Check(next.GetParent() == component,
                          "a child names as its parent the component that lists it");
                    m_stack.push_back(&next);
                }
            }
        }
        // Sorting serves two purposes: a component listed twice ends up next to itself, where
        // adjacent_find sees it, and Holds() can search by halves. Holds() is therefore valid only
        // after a completed Take().
        m_sorted.clear();
        for (const Live& entry : m_all)
            m_sorted.push_back(entry.component);
        std::sort(m_sorted.begin(), m_sorted.end());
        Check(std::adjacent_find(m_sorted.begin(), m_sorted.end()) == m_sorted.end(),
              "no component is in two places of the trees");
    }

    const std::vector<Live>& All() const { return m_all; }
    // Compares addresses and reads nothing through the pointer, so a deleted component may be
    // asked about. It also answers yes when a new component stands at the old address; use the
    // overload with the serial where that difference matters.
    bool Holds(const gui::Component* component) const
    {
        return std::binary_search(m_sorted.begin(), m_sorted.end(), component);
    }
    bool Holds(const Live& entry) const
    {
        // The order of the two tests matters: the serial is read through the pointer only once the
        // address is known to be in the trees. Reversed, a deleted component would be read.
        return Holds(entry.component) && entry.component->GetLifeSerial() == entry.serial;
    }

private:
    std::vector<Live> m_all;
    std::vector<gui::Component*> m_stack;
    std::vector<const gui::Component*> m_sorted;
};

// ---- Values ------------------------------------------------------------------------------

constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Float() takes one of these half the time. Sums of the largest values overflow to infinity, and
// the difference of two infinities is NaN, so later arithmetic can yield special values even where
// a setter was given finite ones.
constexpr float kFloats[] = {0.0f,
                             -0.0f,
                             1.0f,
                             -1.0f,
                             0.5f,
                             1e-30f,
                             std::numeric_limits<float>::denorm_min(),
                             -1e6f,
                             1e6f,
                             1e30f,
                             -1e30f,
                             std::numeric_limits<float>::max(),
                             std::numeric_limits<float>::lowest(),
                             kInfinity,
                             -kInfinity,
                             std::numeric_limits<float>::quiet_NaN()};
// Some of these change when narrowed to float: 1e300 is beyond its range, 1e-40 becomes a
// denormal, and the smallest double denormal becomes zero. A test for zero made before narrowing
// may thus not hold after it.
constexpr double kDoubles[] = {0.0,
                               -0.0,
                               0.2,
                               1.0,
                               -1.0,
                               1e-9,
                               1e-40,
                               std::numeric_limits<double>::denorm_min(),
                               1e9,
                               1e300,
                               -1e300,
                               std::numeric_limits<double>::max(),
                               std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN()};
// Values around the limits of signed and float conversion. As a float, 0xFFFFFF7F rounds down to
// 4294967040, while 0xFFFFFF80 rounds up to 4294967296, which no longer fits an unsigned int.
// Above 1 << 24 a float cannot hold every whole number.
constexpr unsigned int kUnsigned[] = {
    0u,       1u,          2u,          5u,          16u,         255u,        65535u,
    1u << 24, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFF7Fu, 0xFFFFFF80u, 0xFFFFFFFEu, 0xFFFFFFFFu};
// The least int has no positive counterpart, so negating it overflows, and the values next to both
// limits overflow on a step of two. They serve as mouse positions, wheel turns, scroll positions
// and item values.
constexpr int kInts[] = {0,
                         1,
                         -1,
                         120,
                         -120,
                         std::numeric_limits<int>::max(),
                         std::numeric_limits<int>::min(),
                         std::numeric_limits<int>::max() - 1,
                         std::numeric_limits<int>::min() + 1};
constexpr eKey kKeys[] = {Key_Enter,     Key_Tab,        Key_Escape,   Key_Backspace, Key_Delete,
                          Key_ArrowLeft, Key_ArrowRight, Key_ArrowUp,  Key_ArrowDown, Key_Home,
                          Key_End,       Key_PageUp,     Key_PageDown, Key_F1,        Key_F2,
                          Key_F3,        Key_F4,         Key_LControl, Key_LShift,    Key_Space,
                          Key_A,         Key_NumEnter};
// Seconds from one frame to the next.
constexpr double kTimeSteps[] = {0.01, 0.0, 1e-7, 0.001, 0.016, 0.1, 0.5, 1.0, 10.0, 1e3, 1e6, 1e9};
constexpr unsigned int kWindowSizes[] = {640, 480, 0, 1, 2, 16, 100, 1024, 4096, 65535, 1u << 24};
// Well-formed and ill-formed UTF-8 side by side: \xc3\xa9 and the four-byte sequence are whole
// characters, \xff can begin none, \xc3 lacks its continuation byte, \x80\x80 are continuations
// without a lead, and \xed\xa0\x80 encodes a surrogate. None is empty, which the repeating case of
// Text() needs in order to grow.
constexpr const char* kWords[] = {
    "OK",   "Cancel", "a",        "Settings",     " ",        "\t",
    "x\ny", "\n",     "\r\n",     "a b  c",       "\xc3\xa9", "\xf0\x9f\x98\x80",
    "\xff", "\xc3",   "\x80\x80", "\xed\xa0\x80", "help",     "?"};
// What a console line or a completion may print.
constexpr const char* kOutput[] = {"",           "done\n",     "\n\n\n",
                                   "\xff\xfe\n", "\t\ttabs\n", "no newline"};
// Sent by Operate() to whichever component was picked, frame or not, so a class may get ids it
// does not know, or the id of a part that was not clicked or is no longer there.
constexpr unsigned int kFrameCommands[] = {e_fc_changed,
                                           e_fc_maximize,
                                           e_fc_restore,
                                           e_fc_close,
                                           e_fc_apply,
                                           e_fc_ok,
                                           e_fc_first_part,
                                           e_fc_first_part + 1,
                                           e_fc_first_part + 2,
                                           e_fc_first_part + 3,
                                           e_fc_first_part + 4,
                                           e_fc_first_part + 5,
                                           e_fc_first_part + 6,
                                           0,
                                           2,
                                           3};

// A mouse coordinate moved, saturating at the int range.
int Step(int from, int by)
{
    // The sum is formed in 64 bits because an overflowing int addition is undefined. From
    // 2147483647 a step of 64 gives 2147483711, which the clamp brings back to 2147483647.
    return static_cast<int>(std::clamp<std::int64_t>(
        std::int64_t{from} + by, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The clock's time: fixed, so that a run repeats.
platform::LocalTime FixedTime()
{
    return platform::LocalTime{2002, 9, 27, 5, 14, 5, 9, 0};
}

// ---- Resources --------------------------------------------------------------------------
// The cheapest a session can make: the tests' contract font without its
// picture, and textures that drop what is loaded into them.

class DroppingTexture2D : public video_renderer_objects::Texture2D
{
public:
    DroppingTexture2D(eSampleFormat format, bool multiLevel, unsigned int height,
                      unsigned int width)
        : Texture2D(format, multiLevel, height, width)
    {
    }

protected:
    void UpdatePriority() override {}
    // Reports success although nothing is stored, so the loading code carries on as it would with
    // a real texture. Returning false here would send sessions down the failure path instead.
    bool UpdateBaseLevel() override { return true; }
    bool DoLoadLevel(unsigned int, const ImageBase&, bool, unsigned int, unsigned int, unsigned int,
                     unsigned int, unsigned int, unsigned int) override
    {
        return true;
    }
};

// The tests' recording GUI renderer (its calls are checked as a back end
// checks them), with dropping textures.
class Recorder : public testing_support::RecordingGUIRenderer
{
public:
    using RecordingGUIRenderer::RecordingGUIRenderer;

    video_renderer_objects::Texture2D* CreateResourceTexture2D(eSampleFormat format,
                                                               bool multiLevel, unsigned int height,
                                                               unsigned int width) override
    {
        return new DroppingTexture2D(format, multiLevel, height, width);
    }
};

// The handler classes below keep a reference to the session, and the session holds some of them as
// members. They are therefore declared first, and those of their bodies that call the session
// follow its definition.
class Session;

// ---- The application's code --------------------------------------------------------------
// Each answers as Session::Answer says; a handler that may be gone by then
// touches nothing afterwards.

// The target of every widget's command; the command id names the widget.
class CommandTarget : public gui::MessageHandler
{
public:
    explicit CommandTarget(Session& session) : m_session(session) {}

protected:
    bool HandleMessage(gui::Message& message) override;

private:
    Session& m_session;
};

// A hook on any component; it acts on input and commands only.
class Hook : public gui::MessageHandler
{
public:
    // One hook object serves all the components it is installed on, so it keeps nothing about any
    // of them and learns from the message which one is concerned.
    explicit Hook(Session& session) : m_session(session) {}

protected:
    bool HandleMessage(gui::Message& message) override;

private:
    Session& m_session;
};

// The callbacks carry only texts, not the box, so the session is asked with no subject. The answer
// may still delete the box that called, since it can pick any component of the trees.
class EditObserver : public EditBox::Observer
{
public:
    explicit EditObserver(Session& session) : m_session(session) {}
    bool ConfirmTextChange(const std::string& text, const std::string& proposed) override;
    void OnTextChanged(const std::string& text) override;

private:
    Session& m_session;
};

// One console's interpreter.
class Interpreter : public CommandInterpreter
{
public:
    // The console is kept with its serial and not as a reference, because the session owns the
    // interpreter and keeps it until the end, when its console may be long deleted and another
    // component may stand at that address.
    Interpreter(Session& session, Console& console)
        : m_session(session), m_console{&console, console.GetLifeSerial()}
    {
    }
    bool InterpretCommandLine(const std::string& line, std::ostream& out) override;
    bool CompleteCommandLine(const std::string& partial, std::string& completed,
                             std::ostream& out) override;

private:
    Session& m_session;
    Live m_console;
};

class FuzzPage : public PropertyPage
{
public:
    // The tab is null when the page is made top-level or under something that is no tab.
    // MakeKind() then attaches the page to the given parent, whatever its class.
    FuzzPage(Session& session, PropertyTab* tab) : PropertyPage(tab), m_session(session) {}

protected:
    void UpdateControlDependencies() override;
    void ApplyControlValues() override;

private:
    Session& m_session;
};

// Each override lets the base class act first and answers last, because the answer may delete this
// dialog. Code added after the answer must not touch any member.
class FuzzDialog : public Dialog
{
public:
    FuzzDialog(Session& session, const std::string& title) : Dialog(title), m_session(session) {}

protected:
    void OnDialogOpened() override;
    void OnDialogClosed() override;
    void OnApplySettings() override;

private:
    Session& m_session;
};

// The library label's click throws on purpose, to test the application's
// error handling; an application's about box answers it, and the clicks on
// the text and the logo, as it likes.
class FuzzAboutDialog : public AboutDialog
{
public:
    explicit FuzzAboutDialog(Session& session) : m_session(session) {}

protected:
    void OnCommandLibraryInfo() override;
    void OnCommandInfo() override;
    void OnCommandLogo() override;

private:
    Session& m_session;
};

class FuzzFrame : public TopLevelFrame
{
public:
    FuzzFrame(Session& session, const std::string& title) : TopLevelFrame(title), m_session(session)
    {
    }

protected:
    void OnFrameClose() override;
    void OnFrameMaximize() override;
    void OnFrameRestore() override;

private:
    Session& m_session;
};

class FuzzPane : public TopLevelPane
{
public:
    FuzzPane(Session& session, const std::string& title) : TopLevelPane(title), m_session(session)
    {
    }

protected:
    void OnPaneDock() override;
    void OnPaneOpened() override;
    void OnPaneClosed() override;

private:
    Session& m_session;
};

// ---- The session: one input's GUI ------------------------------------------------------

using Maker = gui::Component* (*)(Session& session, gui::Component* parent,
                                  gui::MessageHandler& target, unsigned int id,
                                  FuzzedDataProvider& in);

// The order of the members is part of the design. They are destroyed in reverse, so the manager
// goes first, then the renderer, the devices, the interpreters and handlers, and the kernel last.
// A member that the GUI refers to has to be declared before the manager.
class Session
{
public:
    explicit Session(FuzzedDataProvider& in_);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    void Run();

    // The application's answer to a call out of the GUI about the subject (a
    // component, or null): what it does, from the stream. True when the
    // subject is gone afterwards.
    bool Answer(gui::Component* subject);
    // An answer to a widget's command.
    void AnswerCommand(unsigned int commandID);
    // A yes or no of the application.
    bool Decide() { return Quiet() ? false : in.ConsumeBool(); }
    // Unlike Decide() and Output(), it reads the stream even while the session is quiet. The
    // makers depend on that: they ask for their captions while m_busy is raised.
    std::string Text();
    const char* Output() { return Quiet() ? "" : in.PickValueInArray(kOutput); }
    // An answer to the console that asked.
    bool AnswerInterpreter(const Live& console);

private:
    // True while the application must not answer: a widget is being made or
    // deleted (a call out of a constructor or destructor), the session ends,
    // or the answers ran out.
    bool Quiet() const { return m_busy > 0 || m_ending || m_answers >= kMaxAnswers; }

    // ---- Values ----
    float Float()
    {
        // Half the values are ordinary coordinates, so that widgets often keep a usable layout and
        // the mouse can reach them; the other half come from the extreme table.
        return in.ConsumeBool() ? in.ConsumeFloatingPointInRange<float>(-100.0f, 700.0f)
                                : in.PickValueInArray(kFloats);
    }
    vec2 Vec2()
    {
        // The first number is read in a statement of its own because C++ does not fix the order in
        // which the arguments of a function call are evaluated. Read within the call, the same
        // input could give x and y swapped under another compiler. The same pattern recurs
        // wherever a call needs several values from the stream.
        const float x = Float();
        return vec2(x, Float());
    }
    double Double()
    {
        return in.ConsumeBool() ? in.ConsumeFloatingPointInRange<double>(-1.0, 10.0)
                                : in.PickValueInArray(kDoubles);
    }
    unsigned int Unsigned()
    {
        return in.ConsumeBool() ? in.ConsumeIntegralInRange<unsigned int>(0, 100)
                                : in.PickValueInArray(kUnsigned);
    }
    int Int()
    {
        return in.ConsumeBool() ? in.ConsumeIntegralInRange<int>(-1000, 1000)
                                : in.PickValueInArray(kInts);
    }
    // Half the time one of the keys widgets act on.
    eKey Key()
    {
        if (in.ConsumeBool())
            return in.PickValueInArray(kKeys);
        // The range includes Key_None itself, so callers may get the value that stands for no key.
        // Operate() tests for it before using the key as an index.
        return static_cast<eKey>(in.ConsumeIntegralInRange<unsigned int>(0, Key_None));
    }
    // Unnamed (no tile) only when the widget takes that.
    gui::TileParams Tile(bool mayBeUnnamed)
    {
        // When the widget needs a name, the test ends at its first half and no byte is read for
        // the choice.
        const bool named = !mayBeUnnamed || in.ConsumeBool();
        return gui::TileParams(named ? gui::std_tile_textures::TileTextureName_Set0 : "",
                               in.ConsumeIntegralInRange<unsigned int>(0, 5),
                               in.ConsumeIntegralInRange<unsigned int>(0, 5),
                               static_cast<gui::RectangleCT::eTexTransform>(
                                   in.ConsumeIntegralInRange<unsigned int>(0, 3)));
    }
    template <typename T>
    void Perturb(T& value)
    {
        // Each named member keeps its value half the time, so a record usually mixes sound and
        // extreme settings and a single odd one can be met alone.
        if (!in.ConsumeBool())
            return;
        // The branches go by exact type. A member that is neither float, vec2 nor bool gets an
        // unsigned value, converted if need be, so a geometry record with, say, a signed member
        // needs its own branch to receive negative numbers.
        if constexpr (std::is_same_v<T, float>)
            value = Float();
        else if constexpr (std::is_same_v<T, vec2>)
            value = Vec2();
        else if constexpr (std::is_same_v<T, bool>)
            value = in.ConsumeBool();
        else
            value = Unsigned();
    }
    // The widget's geometry record with some of the named members changed.
    template <class W, typename... Members>
    void Reshape(W& widget, Members... members)
    {
        // Starts from the widget's current record, so members that are not named keep what they
        // have, and changes add up over several calls. The fold visits the members from left to
        // right, which fixes the order of reading. Setting the record comes last, and the widget
        // is not touched afterwards.
        auto params = widget.GetGeomParams();
        (Perturb(params.*members), ...);
        widget.SetGeomParams(params);
    }

    // ---- The trees ----
    const Trees& Survey()
    {
        // Walks and checks all the trees afresh on each call, so a tree broken in the middle of an
        // answer is found there and not only after the operation. The result is the shared
        // m_trees: do not call this, Alive() or Pick() while iterating over an earlier result.
        m_trees.Take(manager);
        return m_trees;
    }
    bool Alive(const Live& entry) { return Survey().Holds(entry); }
    // Any component of the trees, or null when there is none.
    gui::Component* Pick()
    {
        // With no components it returns null before the index is drawn, since size() - 1 would
        // wrap for an empty list.
        const std::vector<Live>& all = Survey().All();
        if (all.empty())
            return nullptr;
        return all[in.ConsumeIntegralInRange<std::size_t>(0, all.size() - 1)].component;
    }
    // Mostly a component of the subject's own tree: one below the subject
    // or below one of its nearest ancestors; else any component.
    gui::Component* PickNear(gui::Component* subject)
    {
        // The subject, if there is one, must be in the trees; Answer() makes sure of that first.
        // The result can be null only by way of Pick().
        if (subject == nullptr || in.ConsumeBool())
            return Pick();
        gui::Component* root = subject;
        // Climbs up to three levels and stops early at a top-level component. For a button in a
        // dialog with a climb of one, the candidates are the button's parent and everything below
        // it, the button and its siblings included.
        for (int up = in.ConsumeIntegralInRange(0, 3); up > 0 && root->GetParent() != nullptr; --up)
            root = root->GetParent();
        m_near.clear();
        for (const Live& entry : Survey().All())
            if (Within(*entry.component, *root))
                m_near.push_back(entry.component);
        // Holds at least the root, as Within() accepts it, so size() - 1 does not wrap.
        return m_near[in.ConsumeIntegralInRange<std::size_t>(0, m_near.size() - 1)];
    }
    // ---- Operations ----
    void Operate();
    void Frame();
    gui::Component* Make(gui::Component* parent);
    gui::Component* MakeKind(Maker maker, gui::Component* parent);
    void Furnish(gui::Component& widget);
    void Delete(gui::Component& component);
    void Move(gui::Component& component, gui::Component* parent);
    void SetState(gui::Component& component);
    void Target(gui::Component& component);
    void SetTexts(gui::Component& component, const std::string& text);
    void Tweak(gui::Component& component);
    void TweakConsole(Console& console);
    Interpreter& NewInterpreter(Console& console)
    {
        // Each interpreter is allocated on its own, so growing the vector does not move those that
        // consoles are already connected to. Connecting a console anew adds another; the earlier
        // one stays until the session ends, as a call from it may still be running.
        interpreters.push_back(std::make_unique<Interpreter>(*this, console));
        return *interpreters.back();
    }
    void TweakFrame(TopLevelFrame& frame);
    void TweakMenu(gui::Component& component);
    void TweakSheet(gui::Component& component);
    void Write();

    // ---- Properties ----
    void CheckWidgets();

    FuzzedDataProvider& in;
    TestKernel kernel;
    // The kernel's console and log streams, into the kernel's console buffers.
    struct LogStreams
    {
        explicit LogStreams(TestKernel& kernel_)
            : stream(kernel_.GetConsoleBuffers()->CreateOutputStream())
        {
            // The output streams are set through a static function and so outlast any one session;
            // the destructor has to undo this.
            TestKernel::SetOutputStreams(*stream, *stream);
        }
        ~LogStreams()
        {
            // A stream without a buffer, which drops what is written. It is static so that it is
            // still there after the session. The switch happens in the destructor's body, before
            // the member stream is destroyed, so nothing can log into a stream that is gone.
            static std::ostream nowhere(nullptr);
            TestKernel::SetOutputStreams(nowhere, nowhere);
        }
        std::unique_ptr<ConsoleOutputStream> stream;
    } streams{kernel};
    CommandTarget commandTarget{*this};
    Hook hook{*this};
    EditObserver editObserver{*this};
    // Each console's, made with it; they outlive the consoles.
    std::vector<std::unique_ptr<Interpreter>> interpreters;
    FuzzMouse mouse;
    FuzzKeyboard keyboard;
    SignalOperationsManager operations;
    testing_support::TestVideoRenderer renderer{false};
    // Owned by the renderer.
    Recorder* recorder = nullptr;
    // Declared after the devices, the renderer and the handlers, and so destroyed before them.
    gui::Manager manager;

    Trees m_trees;
    std::vector<gui::Component*> m_near;
    // The widgets made with the command target, by command id.
    std::vector<Live> m_made;
    // What the manager names as keyboard focus after set-up and before any component exists. The
    // check of the targets accepts it as the value for nobody.
    const gui::Component* m_nullTarget = nullptr;
    // Raised while a widget is constructed and attached, and while one is deleted. Calls out of
    // the GUI in that time find Quiet() true and have no effect.
    int m_busy = 0;
    bool m_ending = false;
    // Counts the answers now running one inside another. Answer() raises it round its action, and
    // Run() sets it back to zero for each operation.
    int m_depth = 0;
    int m_answers = 0;
    int m_mouseX = 0;
    int m_mouseY = 0;
    // The buttons held down, one bit each, carried from frame to frame, so that drags and long
    // presses can span several operations.
    unsigned int m_buttons = 0;
    std::vector<eKey> m_keys;
};

// ---- Making widgets ----------------------------------------------------------------------
// Each maker makes its widget under the parent when the widget takes one, or
// top-level; the session attaches the others. Widgets that send commands
// send them to the target with the id.

template <class W>
gui::Component* MakePlain(Session&, gui::Component*, gui::MessageHandler&, unsigned int,
                          FuzzedDataProvider&)
{
    // Takes no parent; MakeKind() attaches the widget afterwards if one was asked for.
    return new W;
}
template <class W>
gui::Component* MakeChild(Session&, gui::Component* parent, gui::MessageHandler& target,
                          unsigned int id, FuzzedDataProvider&)
{
    return new W(parent, &target, id);
}
// Made with the others, or by themselves.
constexpr Maker kMenuTitle = [](Session& s, gui::Component* parent, gui::MessageHandler&,
                                unsigned int, FuzzedDataProvider&) -> gui::Component*
{
    // The cast gives null for a parent of any other class. The title then starts on its own and
    // MakeKind() attaches it to that parent all the same, which is how titles get under components
    // that are no menu bar. The item, tab, page and separator makers work in the same way.
    return new MenuTitle(dynamic_cast<MenuBar*>(parent), s.Text());
};
constexpr Maker kMenuPane = [](Session&, gui::Component* parent, gui::MessageHandler&, unsigned int,
                               FuzzedDataProvider&) -> gui::Component*
{
    // A title or an item holds one pane.
    if (parent != nullptr && parent->GetNumChildren() == 0)
    {
        // These constructors take the title or the item by reference, so they are used only once
        // the cast has succeeded. A parent that already has a child falls through to the free
        // pane, which MakeKind() then attaches as a plain child.
        if (auto* title = dynamic_cast<MenuTitle*>(parent))
            return new MenuPane(*title);
        if (auto* item = dynamic_cast<MenuItem*>(parent))
            return new MenuPane(*item);
    }
    return new MenuPane;
};
constexpr Maker kMenuItem = [](Session& s, gui::Component* parent, gui::MessageHandler& target,
                               unsigned int id, FuzzedDataProvider& in) -> gui::Component*
{
    // The text and the style are read before the constructor call to keep their order in the
    // stream fixed.
    const std::string text = s.Text();
    const auto style = static_cast<MenuItem::eStyle>(in.ConsumeIntegralInRange(0, 2));
    return new MenuItem(dynamic_cast<MenuPane*>(parent), &target, id, text, style,
                        in.ConsumeIntegralInRange(0u, 2u));
};
constexpr Maker kPropertyTab = [](Session& s, gui::Component* parent, gui::MessageHandler& target,
                                  unsigned int id, FuzzedDataProvider&) -> gui::Component*
{
    return new PropertyTab(dynamic_cast<PropertyFrame*>(parent), &target, id, s.Text());
};
constexpr Maker kPropertyPage = [](Session& s, gui::Component* parent, gui::MessageHandler&,
                                   unsigned int, FuzzedDataProvider&) -> gui::Component*
{
    return new FuzzPage(s, dynamic_cast<PropertyTab*>(parent));
};

// The stream picks a maker by its place in this table, so inserting, removing or reordering
// entries changes what saved inputs do. The first five also have names because Furnish() builds
// property sheets and menus from four of them and MakeKind() can be given any.
const Maker kMakers[] = {
    kMenuTitle,
    kMenuPane,
    kMenuItem,
    kPropertyTab,
    kPropertyPage,
    [](Session& s, gui::Component* parent, gui::MessageHandler& target, unsigned int id,
       FuzzedDataProvider& in) -> gui::Component*
    {
        const std::string text = s.Text();
        return new Label(parent, &target, id, text, nullptr, in.ConsumeBool());
    },
    [](Session& s, gui::Component* parent, gui::MessageHandler& target, unsigned int id,
       FuzzedDataProvider& in) -> gui::Component*
    {
        const auto style = static_cast<gui::Button::eStyle>(in.ConsumeIntegralInRange(0, 3));
        const unsigned int group = in.ConsumeIntegralInRange(0u, 2u);
        return new TextButton(parent, &target, id, style, group, s.Text());
    },
    [](Session&, gui::Component* parent, gui::MessageHandler& target, unsigned int id,
       FuzzedDataProvider& in) -> gui::Component*
    {
        const auto style = static_cast<gui::Button::eStyle>(in.ConsumeIntegralInRange(0, 3));
        const unsigned int group = in.ConsumeIntegralInRange(0u, 2u);
        const bool named = in.ConsumeBool();
        return new IconButton(
            parent, &target, id, style, group,
            gui::TileParams(named ? gui::std_tile_textures::TileTextureName_Set0 : "",
                            in.ConsumeIntegralInRange(0u, 5u), in.ConsumeIntegralInRange(0u, 5u)));
    },
    MakeChild<CheckBox>,
    [](Session&, gui::Component* parent, gui::MessageHandler& target, unsigned int id,
       FuzzedDataProvider& in) -> gui::Component*
    { return new RadioButton(parent, &target, id, in.ConsumeIntegralInRange(0u, 2u)); },
    MakeChild<EditBox>,
    MakeChild<ComboBox>,
    [](Session&, gui::Component* parent, gui::MessageHandler& target, unsigned int id,
       FuzzedDataProvider& in) -> gui::Component*
    { return new ScrollBar(parent, &target, id, in.ConsumeBool()); },
    [](Session&, gui::Component* parent, gui::MessageHandler&, unsigned int,
       FuzzedDataProvider&) -> gui::Component* { return new HorzSeparator(parent); },
    [](Session& s, gui::Component* parent, gui::MessageHandler&, unsigned int,
       FuzzedDataProvider&) -> gui::Component* { return new HorzTextSeparator(parent, s.Text()); },
    [](Session& s, gui::Component* parent, gui::MessageHandler&, unsigned int,
       FuzzedDataProvider&) -> gui::Component* { return new ControlGroupFrame(parent, s.Text()); },
    [](Session&, gui::Component* parent, gui::MessageHandler& target, unsigned int id,
       FuzzedDataProvider& in) -> gui::Component*
    {
        auto* spinner = new LogoSpinner(parent, &target, id);
        spinner->SetTileParams(gui::TileParams(gui::std_tile_textures::TileTextureName_Set0,
                                               in.ConsumeIntegralInRange(0u, 3u),
                                               in.ConsumeIntegralInRange(0u, 3u)));
        return spinner;
    },
    [](Session&, gui::Component* parent, gui::MessageHandler& target, unsigned int id,
       FuzzedDataProvider&) -> gui::Component*
    {
        auto* clock = new Clock(parent, &target, id);
        // The reader is set before the clock is handed out, and so before the first frame can draw
        // it, so the real time does not enter the run.
        clock->SetLocalTimeReader(FixedTime);
        return clock;
    },
    [](Session&, gui::Component*, gui::MessageHandler& target, unsigned int id,
       FuzzedDataProvider&) -> gui::Component* { return new Rubberband(&target, id); },
    MakePlain<ToolTip>,
    MakePlain<MenuBar>,
    [](Session&, gui::Component* parent, gui::MessageHandler&, unsigned int,
       FuzzedDataProvider&) -> gui::Component*
    { return new MenuSeparator(dynamic_cast<MenuPane*>(parent)); },
    [](Session&, gui::Component* parent, gui::MessageHandler&, unsigned int,
       FuzzedDataProvider&) -> gui::Component* { return new PropertyFrame(parent); },
    [](Session& s, gui::Component*, gui::MessageHandler&, unsigned int,
       FuzzedDataProvider&) -> gui::Component* { return new FuzzFrame(s, s.Text()); },
    [](Session& s, gui::Component*, gui::MessageHandler&, unsigned int,
       FuzzedDataProvider&) -> gui::Component* { return new FuzzPane(s, s.Text()); },
    [](Session& s, gui::Component*, gui::MessageHandler&, unsigned int,
       FuzzedDataProvider&) -> gui::Component* { return new FuzzDialog(s, s.Text()); },
    MakePlain<Console>,
    [](Session& s, gui::Component*, gui::MessageHandler&, unsigned int,
       FuzzedDataProvider& in) -> gui::Component*
    {
        const std::string title = s.Text();
        return new ToolBar(title, in.ConsumeBool());
    },
    MakePlain<PixelOffsetControlPane>,
    [](Session& s, gui::Component*, gui::MessageHandler&, unsigned int,
       FuzzedDataProvider&) -> gui::Component* { return new FuzzAboutDialog(s); },
    MakePlain<VideoConfigDialog>,
    MakePlain<HIDConfigDialog>,
    MakePlain<ProfilerControlDialog>,
    MakePlain<MouseStatePane>,
    MakePlain<KeyboardStatePane>,
    MakePlain<FrameStatisticsPane>,
    MakePlain<FontTest>,
};

// ---- Texts ---------------------------------------------------------------------------------

std::string Session::Text()
{
    // Every form of text costs few input bytes except the two that take the bytes themselves, so
    // an input can afford several long texts. Callers get any of the forms and must not expect
    // valid UTF-8 or a single line.
    switch (in.ConsumeIntegralInRange(0, 5))
    {
    case 0:
        return std::string();
    case 1:
        return in.PickValueInArray(kWords);
    case 2:
        return in.ConsumeRandomLengthString(64);
    case 3:
    {
        // Very long: a word again and again.
        const std::string word = in.PickValueInArray(kWords);
        const std::size_t length = in.ConsumeIntegralInRange<std::size_t>(256, 20000);
        std::string text;
        // Whole words are added until the length is reached, so the text may run past it by less
        // than one word. With the 8 bytes of Settings and a length of 257, 32 words give 256, one
        // more is added, and the text has 264 bytes. An empty word would never end the loop, hence
        // the second test.
        while (text.size() < length && !word.empty())
            text += word;
        return text;
    }
    case 4:
    {
        // Bytes of every value, the control codes and the UTF-8 lead and
        // continuation bytes among them.
        std::string text(in.ConsumeIntegralInRange<std::size_t>(1, 16), '\0');
        for (char& c : text)
            c = static_cast<char>(in.ConsumeIntegral<unsigned char>());
        return text;
    }
    default:
        // Two lines, either of which may be ill-formed. A first word that ends in a lone lead byte
        // puts the line break where a continuation byte is expected.
        return std::string(in.PickValueInArray(kWords)) + "\n" + in.PickValueInArray(kWords);
    }
}

// ---- Answers of the application ---------------------------------------------------------

enum Reply : int
{
    // Answer() draws a number from zero to kReplyCount - 1, so a new reply goes before kReplyCount
    // and needs a case there. Moving the existing ones changes what saved inputs do. This one has
    // no case and takes the default.
    kNothing,
    kDeleteSubject,
    kDeleteSubjectWindow,
    kDeleteOther,
    kMake,
    kHide,
    kShow,
    kRunModal,
    kEndModal,
    kFocus,
    kCapture,
    kRelease,
    kDetach,
    kActivate,
    kSetText,
    kReplyCount
};

// Draws a reply, chooses the component it acts on, carries it out and reports whether the subject
// outlived it. The reply may make the GUI call out again, which brings control back here one level
// deeper. A caller that gets true must not touch the subject or anything it owned.
bool Session::Answer(gui::Component* subject)
{
    // Returns before reading the stream, and false is right here because nothing was done. Levels
    // 0, 1 and 2 may answer; a call out made by the third nested answer finds the depth at 3 and
    // is refused.
    if (Quiet() || m_depth >= kMaxAnswerDepth)
        return false;
    // A subject outside the trees cannot be vouched for, so it is dropped before its serial is
    // read. The reply can still act on some other component, and the result is then false.
    if (subject != nullptr && !Survey().Holds(subject))
        subject = nullptr;
    // Counted before the action, so that answers nested inside it already count towards the limit.
    ++m_answers;
    // The serial has to be taken now, because after the action the subject may no longer exist to
    // be asked.
    const Live watched = subject != nullptr ? Live{subject, subject->GetLifeSerial()} : Live{};
    ++m_depth;
    const int answer = in.ConsumeIntegralInRange<int>(0, kReplyCount - 1);
    // The two deletions of the subject act on it alone and do nothing when it is null. Every other
    // reply draws a component, mostly near the subject, so that the calling widget's own relatives
    // are hit often.
    gui::Component* other =
        answer == kDeleteSubject || answer == kDeleteSubjectWindow ? subject : PickNear(subject);
    if (answer == kDeleteSubjectWindow && other != nullptr)
        other = &other->GetTopLevelAncestor();
    if (other != nullptr)
    {
        switch (answer)
        {
        case kDeleteSubject:
        case kDeleteSubjectWindow:
        case kDeleteOther:
            // Goes through Delete() and not a bare delete, so that the destructors' calls out of
            // the GUI are not answered in turn.
            Delete(*other);
            break;
        case kMake:
            // Under the picked component or top-level. Making a widget also furnishes it, which
            // can lead to further answers from inside this one.
            Make(in.ConsumeBool() ? other : nullptr);
            break;
        case kHide:
            other->SetVisible(false);
            break;
        case kShow:
            other->ShowTopLevel(true, in.ConsumeBool());
            break;
        case kRunModal:
            other->RunModal();
            break;
        case kEndModal:
            other->EndModal();
            break;
        case kFocus:
            other->RequestKeyboardFocus();
            break;
        case kCapture:
            other->RequestMouseCapture();
            break;
        case kRelease:
            other->ReleaseMouseCapture();
            break;
        case kDetach:
            Move(*other, nullptr);
            break;
        case kActivate:
            other->ActivateTopLevel(in.ConsumeBool());
            break;
        case kSetText:
            SetTexts(*other, Text());
            break;
        default:
            break;
        }
    }
    --m_depth;
    // Uses the record taken before the action. The subject pointer itself is only compared with
    // null, and Alive() searches by address before it reads a serial.
    return subject != nullptr && !Alive(watched);
}

void Session::AnswerCommand(unsigned int commandID)
{
    if (Quiet())
        return;
    // The id may belong to no widget of the session, as the record keeps deleted ones and never
    // shrinks. Such a command is answered without a subject.
    if (commandID >= m_made.size() || !Alive(m_made[commandID]))
    {
        Answer(nullptr);
        return;
    }
    gui::Component& sender = *m_made[commandID].component;
    Answer(&sender);
}

bool Session::AnswerInterpreter(const Live& console)
{
    return Answer(Alive(console) ? console.component : nullptr);
}

bool CommandTarget::HandleMessage(gui::Message& message)
{
    if (message.id != gui::e_mid_command)
        return false;
    // The id is read out before the answer, and the message is not used afterwards, since the
    // answer may delete its sender. The command counts as handled whatever happened to the widget.
    m_session.AnswerCommand(gui::MessageView<gui::Message_Command>(message)->GetCommandID());
    return true;
}

// The kinds of message a hook answers: input and commands.
constexpr std::uint32_t kHookedMessages[] = {
    gui::e_mid_command,          gui::e_mid_activate,     gui::e_mid_deactivate,
    gui::e_mid_mouse_enter_exit, gui::e_mid_mouse_wheel,  gui::e_mid_mouse_button,
    gui::e_mid_keyboard_focus,   gui::e_mid_keyboard_key, gui::e_mid_send_command,
};

bool Hook::HandleMessage(gui::Message& message)
{
    // Messages of other kinds pass through unanswered and read nothing from the stream, so the
    // bytes of an input go to input events and commands.
    if (std::find(std::begin(kHookedMessages), std::end(kHookedMessages), message.id) ==
        std::end(kHookedMessages))
        return false;
    // Gives null when the message's target is no component, and the answer is then made without a
    // subject.
    auto* hooked = dynamic_cast<gui::Component*>(message.target);
    // A handler that is gone must not look at its hooks again: its message is swallowed.
    if (m_session.Answer(hooked))
        return true;
    // The stream decides whether the message goes on to the component. Once the session is quiet
    // this is false, so hooks let all messages through.
    return m_session.Decide();
}

bool EditObserver::ConfirmTextChange(const std::string&, const std::string&)
{
    m_session.Answer(nullptr);
    // Negated so that a quiet session confirms the change. Without the negation, edit boxes would
    // refuse all text once the answers have run out.
    return !m_session.Decide();
}

void EditObserver::OnTextChanged(const std::string&)
{
    m_session.Answer(nullptr);
}

bool Interpreter::InterpretCommandLine(const std::string& line, std::ostream& out)
{
    // All output is written before the answer, because the answer may delete the console on whose
    // behalf the stream was handed in.
    out << line << '\n' << m_session.Output();
    m_session.AnswerInterpreter(m_console);
    // Still valid if the console was deleted: the session owns this interpreter, not the console.
    return m_session.Decide();
}

bool Interpreter::CompleteCommandLine(const std::string& partial, std::string& completed,
                                      std::ostream& out)
{
    out << m_session.Output();
    // The completion is filled in before the answer for the same reason as the output. It always
    // starts with what was typed, and may add nothing, line breaks or thousands of bytes.
    completed = partial + m_session.Text();
    m_session.AnswerInterpreter(m_console);
    return m_session.Decide();
}

void FuzzPage::UpdateControlDependencies()
{
    // The answer may delete this page, its tab or the whole sheet while the call that led here is
    // still under way in them.
    m_session.Answer(this);
}

void FuzzPage::ApplyControlValues()
{
    m_session.Answer(this);
}

void FuzzDialog::OnDialogOpened()
{
    // The base class runs first because after the answer this object may be gone. The overrides of
    // the frame and the pane below keep the same order.
    Dialog::OnDialogOpened();
    m_session.Answer(this);
}

void FuzzDialog::OnDialogClosed()
{
    Dialog::OnDialogClosed();
    m_session.Answer(this);
}

void FuzzDialog::OnApplySettings()
{
    Dialog::OnApplySettings();
    m_session.Answer(this);
}

void FuzzAboutDialog::OnCommandLibraryInfo()
{
    // The base class is left out on purpose here, as its handler throws, and an exception that
    // leaves the GUI counts as a fault.
    m_session.Answer(this);
}

void FuzzAboutDialog::OnCommandInfo()
{
    m_session.Answer(this);
}

void FuzzAboutDialog::OnCommandLogo()
{
    m_session.Answer(this);
}

void FuzzFrame::OnFrameClose()
{
    TopLevelFrame::OnFrameClose();
    m_session.Answer(this);
}

void FuzzFrame::OnFrameMaximize()
{
    TopLevelFrame::OnFrameMaximize();
    m_session.Answer(this);
}

void FuzzFrame::OnFrameRestore()
{
    TopLevelFrame::OnFrameRestore();
    m_session.Answer(this);
}

void FuzzPane::OnPaneDock()
{
    // As with the dialog, the base class comes first and the answer, which may delete the pane, is
    // the last thing done.
    TopLevelPane::OnPaneDock();
    m_session.Answer(this);
}

void FuzzPane::OnPaneOpened()
{
    TopLevelPane::OnPaneOpened();
    m_session.Answer(this);
}

void FuzzPane::OnPaneClosed()
{
    TopLevelPane::OnPaneClosed();
    m_session.Answer(this);
}

// ---- The session -------------------------------------------------------------------------

Session::Session(FuzzedDataProvider& in_) : in(in_)
{
    // Few lines: a console's work grows with them.
    kernel.GetConsoleBuffers()->SetMaxOutputLines(200);
    // The device panes find them there.
    kernel.AddHumanInterfaceDevice(&mouse);
    kernel.AddHumanInterfaceDevice(&keyboard);
    // Created on the renderer and attached to it on the next line. The pointer is kept only to
    // empty the record of calls after drawing.
    recorder = new Recorder(renderer);
    renderer.AttachGUIRenderer(*recorder);
    // The font and the tile texture are registered, and the renderer is connected, before the
    // video resources are created, so that they are among them.
    manager.RegisterFont(gui::std_fonts::FontName_Default,
                         new testing_support::ContractFont(false));
    // Both names lead to the one font, so the console needs none of its own.
    manager.AddFontAlias(gui::std_fonts::FontName_Console, gui::std_fonts::FontName_Default);
    manager.RegisterTileTexture(gui::std_tile_textures::TileTextureName_Set0,
                                new gui::TileTexture(e_sf_A8R8G8B8, false, 32, 32, 4, 4));
    manager.ConnectVideoRenderer(renderer);
    manager.CreateVideoResources(false);
    manager.OnWindowResize(fuzzing::kWindowWidth, fuzzing::kWindowHeight);
    manager.BeginConnectHumanInterfaceDevices();
    manager.ConnectHumanInterfaceDevice(mouse);
    manager.ConnectHumanInterfaceDevice(keyboard);
    manager.EndConnectHumanInterfaceDevices();
    gui_ss0::ShaderFactory().CreateShaders();
    // Read before any component is made, when nothing can have asked for the focus.
    m_nullTarget = manager.GetKeyboardFocusTarget();
}

Session::~Session()
{
    // Set before the components are deleted, so that what their destructors call out to finds
    // Quiet() true. An answer at this point could make new widgets or delete some a second time.
    m_ending = true;
    // The consoles and the kernel's widgets let go of the kernel before it goes.
    manager.DeleteAllComponents();
    // The set-up is undone while the devices and the renderer still exist; they are members and
    // are destroyed only after this body.
    manager.DisconnectHumanInterfaceDevices();
    manager.ReleaseVideoResources(false);
    manager.DisconnectVideoRenderer();
}

void Session::Run()
{
    // An input that runs out of bytes ends here between operations. Within an operation the
    // provider keeps giving default values, so an operation begun is always carried through.
    for (int i = 0; i < kMaxOperations && in.remaining_bytes() > 0; ++i)
    {
        m_depth = 0;
        Operate();
        // Taken after the operation because the operation may have changed the trees. Both checks
        // that follow use this same result, and neither may walk the trees again in between.
        const Trees& trees = Survey();
        fuzzing::CheckManagerTargets(manager, m_nullTarget,
                                     [&trees](const gui::Component* target)
                                     { return trees.Holds(target); });
        CheckWidgets();
    }
}

void Session::Operate()
{
    // Out of 21 numbers, 0 to 4 run a frame and 17 to 20 change a setting of a widget's class;
    // each other number has one operation. A session thus spends about a quarter of its operations
    // on frames. A new operation needs the upper bound raised and its case placed with care, as 17
    // and up fall to the default.
    const int operation = in.ConsumeIntegralInRange(0, 20);
    if (operation < 5)
        return Frame();
    // The operations that need no component come first, so that they also work on an empty GUI.
    // The others go on below with a picked one.
    switch (operation)
    {
    case 5:
        Make(in.ConsumeBool() ? Pick() : nullptr);
        return;
    case 6:
    {
        const unsigned int width = in.PickValueInArray(kWindowSizes);
        manager.OnWindowResize(width, in.PickValueInArray(kWindowSizes));
        return;
    }
    case 7:
        return Write();
    case 8:
    {
        // What a key types: any byte, UTF-8 lead and continuation bytes and
        // control codes among them, or nothing.
        const eKey key = Key();
        // Key_None is not a key and is kept from being used as an index.
        if (key < Key_None)
            keyboard.characters[key] = in.ConsumeIntegralInRange(-1, 255);
        return;
    }
    default:
        break;
    }
    gui::Component* component = Pick();
    if (component == nullptr)
        return;
    switch (operation)
    {
    case 9:
        Delete(*component);
        break;
    case 10:
        // The new parent may be the component itself or one of its descendants; Move() catches the
        // refusal.
        Move(*component, in.ConsumeBool() ? nullptr : Pick());
        break;
    case 11:
        SetState(*component);
        break;
    case 12:
        Target(*component);
        break;
    case 13:
        SetTexts(*component, Text());
        break;
    case 14:
        // The same hook may be installed on one component more than once and on any number of
        // them.
        component->InstallMessageHook(hook, in.ConsumeBool());
        break;
    case 15:
    {
        // The application sends a command of a frame, a dialog or a part.
        gui::Message_Command command(in.PickValueInArray(kFrameCommands));
        // The message lives on the stack for the length of the call. The component may delete
        // itself while handling it, and is not used afterwards.
        commandTarget.SendMessageTo(*component, command);
        break;
    }
    case 16:
    {
        gui::Message_SendCommand send;
        commandTarget.SendMessageTo(*component, send);
        break;
    }
    default:
        Tweak(*component);
        break;
    }
}

void Session::Frame()
{
    // Half the frames place the mouse anew, either near the window with up to 20 pixels beyond its
    // edges or at the limits of int. The others move it by at most 64 pixels each way, as drags
    // and hovering need.
    if (in.ConsumeBool())
    {
        if (in.ConsumeBool())
        {
            m_mouseX = in.ConsumeIntegralInRange(-20, fuzzing::kWindowWidth + 20);
            m_mouseY = in.ConsumeIntegralInRange(-20, fuzzing::kWindowHeight + 20);
        }
        else
        {
            m_mouseX = in.PickValueInArray(kInts);
            m_mouseY = in.PickValueInArray(kInts);
        }
    }
    else
    {
        // From a position at the limit of int a plain addition would overflow, hence the
        // saturating step.
        m_mouseX = Step(m_mouseX, in.ConsumeIntegralInRange(-64, 64));
        m_mouseY = Step(m_mouseY, in.ConsumeIntegralInRange(-64, 64));
    }
    // Each bit drawn turns one of five buttons over and leaves the others. With 00101 held and
    // 00001 drawn, 00100 stays held: the first button was released and the third is still down.
    m_buttons ^= in.ConsumeIntegralInRange(0u, 31u);
    int wheel = 0;
    if (in.ConsumeBool())
        wheel = in.ConsumeBool() ? in.ConsumeIntegralInRange(-3, 3) * 120 : Int();
    mouse.Take(m_mouseX, m_mouseY, 0, 0, wheel, m_buttons);
    // Each key named goes down, or up when it is down.
    for (int count = in.ConsumeIntegralInRange(0, 3); count > 0; --count)
    {
        // The same key named twice in one frame goes down and up again before the keyboard is
        // read, and so leaves no change.
        const eKey key = Key();
        const auto held = std::find(m_keys.begin(), m_keys.end(), key);
        if (held == m_keys.end())
            m_keys.push_back(key);
        else
            m_keys.erase(held);
    }
    // The devices are given their state before the frame runs, and the events are dispatched after
    // it. Calls out to the application during dispatch read their answers from the stream there,
    // ahead of the choice whether to draw.
    keyboard.Take(m_keys);
    kernel.RunFrame(in.PickValueInArray(kTimeSteps));
    manager.DispatchInputEvents();
    // Some frames are not drawn, so widgets also have to cope with input and changes that come
    // between two drawings.
    if (!in.ConsumeBool())
    {
        manager.Draw();
        // The calls are checked as they are recorded and are not needed later; without this the
        // record would grow over the session.
        recorder->calls.clear();
    }
}

gui::Component* Session::Make(gui::Component* parent)
{
    return MakeKind(in.PickValueInArray(kMakers), parent);
}

// Makes the widget, attaches it if its maker did not, records it under its id and furnishes it.
// The returned pointer may already be dead when furnishing called the application, so it may be
// used only for kinds that are furnished without answers, as Furnish() does with tabs, titles and
// panes.
gui::Component* Session::MakeKind(Maker maker, gui::Component* parent)
{
    // The id is the index the widget will have in m_made. It stays right because no answer can
    // make another widget before this one is added: m_busy is raised from here until after the
    // attaching.
    const auto id = static_cast<unsigned int>(m_made.size());
    // A widget that calls out while it is being made gets no answer: the
    // application cannot delete what is not made yet.
    ++m_busy;
    gui::Component* widget = maker(*this, parent, commandTarget, id, in);
    // Covers the makers that ignore the parent and those whose cast to the class they need gave
    // null.
    if (parent != nullptr && widget->GetParent() == nullptr)
        widget->AttachTo(*parent);
    --m_busy;
    // Recorded before furnishing, so that a command sent while the widget is being furnished finds
    // its sender.
    m_made.push_back({widget, widget->GetLifeSerial()});
    Furnish(*widget);
    return widget;
}

// What an application gives some widgets at once: a sheet its tabs and
// pages, a menu bar its menus, a combo box its items, a console its
// interpreter and the focus, a tool tip the service. Tabs, pages, titles and
// items are made without answers; adding a combo box's item and moving the
// focus may call the application, which may delete the widget.
void Session::Furnish(gui::Component& widget)
{
    if (auto* frame = dynamic_cast<PropertyFrame*>(&widget))
    {
        // The inner call runs first and its tab becomes the parent of the page. Neither a tab nor
        // a page matches a class handled here, so the recursion through MakeKind() ends with them.
        for (int tabs = in.ConsumeIntegralInRange(0, 3); tabs > 0; --tabs)
            MakeKind(kPropertyPage, MakeKind(kPropertyTab, frame));
        return;
    }
    if (auto* bar = dynamic_cast<MenuBar*>(&widget))
    {
        for (int titles = in.ConsumeIntegralInRange(0, 2); titles > 0; --titles)
        {
            // The title is new and has no child yet, so the pane is made as the title's own and
            // not as a free one.
            gui::Component* pane = MakeKind(kMenuPane, MakeKind(kMenuTitle, bar));
            for (int items = in.ConsumeIntegralInRange(1, 3); items > 0; --items)
                MakeKind(kMenuItem, pane);
        }
        return;
    }
    const Live watched{&widget, widget.GetLifeSerial()};
    if (auto* combo = dynamic_cast<ComboBox*>(&widget))
    {
        // Checked before each item, as adding the one before may have led to the box being
        // deleted. The items get their countdown as value: 3, 2, 1 for three of them.
        for (int items = in.ConsumeIntegralInRange(0, 3); items > 0 && Alive(watched); --items)
        {
            const std::string text = Text();
            combo->AddItem(new ComboBoxItem(text, items));
        }
        return;
    }
    if (auto* console = dynamic_cast<Console*>(&widget))
    {
        console->ConnectCommandInterpreter(NewInterpreter(*console));
        // Connecting may already have cost the console its life, so it is looked up before it is
        // used again. When it is gone, no byte is read for the focus.
        if (!Alive(watched) || !in.ConsumeBool())
            return;
        // The getter refuses a command line the session deleted.
        try
        {
            console->GetCommandLine().RequestKeyboardFocus();
        }
        catch (const InvalidUsageException&)
        {
        }
        return;
    }
    if (auto* toolTip = dynamic_cast<ToolTip*>(&widget); toolTip != nullptr && in.ConsumeBool())
        manager.RegisterServiceProvider(gui::ToolTipServiceID, *toolTip);
}

void Session::Delete(gui::Component& component)
{
    // Keeps the application from answering while destructors run. An answer then could pick a
    // component that is half destroyed, or delete the same one twice.
    ++m_busy;
    delete &component;
    --m_busy;
}

void Session::Move(gui::Component& component, gui::Component* parent)
{
    if (parent == nullptr)
    {
        component.DetachFromParent();
        return;
    }
    try
    {
        // Only GUIException is expected, and only from this call. Other exceptions go on to the
        // entry point, where those of the library's base type are reported as faults.
        component.AttachTo(*parent);
    }
    catch (const GUIException&)
    {
        // An ancestor cannot become a child of its descendant.
    }
}

void Session::SetState(gui::Component& component)
{
    // Each case makes one call on the component and nothing uses it afterwards, since a hook may
    // delete it during that call.
    switch (in.ConsumeIntegralInRange(0, 9))
    {
    case 0:
        component.SetVisible(in.ConsumeBool());
        break;
    case 1:
        component.SetEnabled(in.ConsumeBool());
        break;
    case 2:
        component.SetGhost(in.ConsumeBool());
        break;
    case 3:
        component.SetOverlay(in.ConsumeBool());
        break;
    case 4:
        component.SetLayer(Unsigned());
        break;
    case 5:
        component.ShowTopLevel(in.ConsumeBool(), in.ConsumeBool());
        break;
    case 6:
        if (in.ConsumeBool())
            component.BringToFront();
        else
            component.SendToBack();
        break;
    case 7:
        // Any non-empty choice of the three lowest flag bits, switched on or off together; zero is
        // left out because it would change nothing.
        component.SetFlagsOnOff(in.ConsumeIntegralInRange(1u, 7u), in.ConsumeBool());
        break;
    case 8:
        component.SetAutoPositionOnWindowResize(
            static_cast<gui::eAutoPosition>(in.ConsumeIntegralInRange(0, 4)),
            static_cast<gui::eAutoPosition>(in.ConsumeIntegralInRange(0, 4)), Float(), Float());
        break;
    default:
        // Position and the three sizes share one number of the outer choice, so each comes up in
        // one of forty draws.
        switch (in.ConsumeIntegralInRange(0, 3))
        {
        case 0:
            component.SetPosition(Vec2());
            break;
        case 1:
            component.SetSize(Vec2());
            break;
        case 2:
            component.SetMinSize(Vec2());
            break;
        default:
            component.SetMaxSize(Vec2());
            break;
        }
        break;
    }
}

void Session::Target(gui::Component& component)
{
    // As in SetState(), the single call is the last use of the component, because a change of
    // focus, capture or activation may reach hooks that delete it.
    switch (in.ConsumeIntegralInRange(0, 6))
    {
    case 0:
        component.RunModal();
        break;
    case 1:
        component.EndModal();
        break;
    case 2:
        component.RequestKeyboardFocus();
        break;
    case 3:
        component.ReleaseKeyboardFocus();
        break;
    case 4:
        component.RequestMouseCapture();
        break;
    case 5:
        component.ReleaseMouseCapture();
        break;
    default:
        component.ActivateTopLevel(in.ConsumeBool());
        break;
    }
}

// Every text the component has of those its classes set. A setter may call
// the application (an edit box's observer), which may delete the component:
// the next one is set only while it lives.
void Session::SetTexts(gui::Component& component, const std::string& text)
{
    // The tool tip text is set on every component, whatever its class, before the text of its own.
    component.SetToolTipText(text);
    if (auto* w = dynamic_cast<Label*>(&component))
        return w->SetText(text);
    if (auto* w = dynamic_cast<TextButton*>(&component))
        return w->SetText(text);
    if (auto* w = dynamic_cast<EditBox*>(&component))
        return w->SetText(text);
    if (auto* w = dynamic_cast<HorzTextSeparator*>(&component))
        return w->SetText(text);
    if (auto* w = dynamic_cast<ControlGroupFrame*>(&component))
        return w->SetText(text);
    if (auto* w = dynamic_cast<ToolTip*>(&component))
        return w->SetText(text);
    if (auto* w = dynamic_cast<MenuTitle*>(&component))
        return w->SetText(text);
    if (auto* w = dynamic_cast<MenuItem*>(&component))
        return w->SetText(text);
    if (auto* w = dynamic_cast<PropertyTab*>(&component))
        return w->SetText(text);
    if (auto* w = dynamic_cast<TopLevelPane*>(&component))
        return w->SetTitleText(text);
    // Consoles and dialogs are frames as well, so the title is set first and the more special
    // texts follow. They are not handled above, where a return would skip the title.
    auto* frame = dynamic_cast<TopLevelFrame*>(&component);
    if (frame == nullptr)
        return;
    const Live watched{frame, frame->GetLifeSerial()};
    frame->SetTitleText(text);
    if (!Alive(watched))
        return;
    if (auto* w = dynamic_cast<Console*>(frame))
        return w->SetPrompt(text);
    if (auto* w = dynamic_cast<Dialog*>(frame))
        return w->SetDialogSubcomponentText(text, text, text);
}

// What the console's buffers receive from elsewhere (the log, other threads).
void Session::Write()
{
    ConsoleOutputBuffer& output = kernel.GetConsoleBuffers()->GetOutputBuffer();
    // The text and the type are read before it is known whether they are needed, so that all three
    // outcomes use the stream alike.
    const std::string text = Text();
    const unsigned int type = in.ConsumeIntegralInRange(0u, 9u);
    if (in.ConsumeBool())
    {
        kernel.GetConsoleBuffers()->PushCommandInHistory(text);
        return;
    }
    if (in.ConsumeBool())
    {
        kernel.GetConsoleBuffers()->ClearOutput();
        return;
    }
    // Appending directly to the buffer needs the caller to hold its lock for the length of the
    // call.
    output.Lock();
    output.Append(text, type);
    output.Unlock();
}

// One setting of the widget's own, by its class.
void Session::Tweak(gui::Component& component)
{
    // Consoles, dialogs and tool bars are tested before the general frame, since the first match
    // returns. Placed after it, their own settings would never be reached.
    if (auto* w = dynamic_cast<Console*>(&component))
        return TweakConsole(*w);
    if (auto* w = dynamic_cast<Dialog*>(&component))
    {
        switch (in.ConsumeIntegralInRange(0, 4))
        {
        case 0:
        {
            const bool apply = in.ConsumeBool();
            const bool ok = in.ConsumeBool();
            const bool cancel = in.ConsumeBool();
            return w->SetDialogSubcomponentLayout(apply, ok, cancel, in.ConsumeBool());
        }
        case 1:
        {
            const bool onKey = in.ConsumeBool();
            const eKey key = Key();
            return w->SetConfirmSettingsOnKey(
                onKey, key, static_cast<eKeyModifier>(in.ConsumeIntegralInRange(0, 3)));
        }
        case 2:
            return w->DisableDialogApplyButton();
        case 3:
            return w->UpdateControlDependencies();
        default:
            return Reshape(
                *w, &Dialog::GeomParams::buttonSpacing, &Dialog::GeomParams::buttonMinWidth,
                &Dialog::GeomParams::buttonRowExtraHeight, &Dialog::GeomParams::separatorHeight,
                &Dialog::GeomParams::separatorMarginX);
        }
    }
    if (auto* w = dynamic_cast<ToolBar*>(&component))
    {
        // Picked from all the trees, so it may be the bar itself, a part of it or a whole window.
        gui::Component* control = Pick();
        switch (in.ConsumeIntegralInRange(0, 3))
        {
        case 0:
            if (control == nullptr)
                return;
            try
            {
                w->AttachControl(control);
            }
            catch (const GUIException&)
            {
                // An ancestor of the bar's layouter (which may have been moved
                // anywhere) cannot become its child.
            }
            return;
        case 1:
            return w->AddSpacer(control, Float());
        case 2:
            return w->ClearSpacers();
        default:
            // The settings common to all frames are reached from here, because the general frame
            // branch below is not met for a tool bar.
            return TweakFrame(*w);
        }
    }
    if (auto* w = dynamic_cast<TopLevelFrame*>(&component))
        return TweakFrame(*w);
    if (auto* w = dynamic_cast<TopLevelPane*>(&component))
    {
        switch (in.ConsumeIntegralInRange(0, 2))
        {
        case 0:
        {
            const bool title = in.ConsumeBool();
            const bool titleOnlyOver = in.ConsumeBool();
            const bool close = in.ConsumeBool();
            return w->SetTLPSubcomponentLayout(title, titleOnlyOver, close, in.ConsumeBool());
        }
        case 1:
        {
            const bool onKey = in.ConsumeBool();
            return w->SetClosePaneOnKey(onKey, Key());
        }
        default:
            return Reshape(
                *w, &TopLevelPane::GeomParams::titleTextHeight,
                &TopLevelPane::GeomParams::titleOffset, &TopLevelPane::GeomParams::closeOffset,
                &TopLevelPane::GeomParams::closeSize, &TopLevelPane::GeomParams::closeIconSize);
        }
    }
    if (auto* w = dynamic_cast<EditBox*>(&component))
    {
        switch (in.ConsumeIntegralInRange(0, 5))
        {
        case 0:
            // May be zero, which the check of edit boxes takes as no limit, or less than the
            // length of the text already there.
            return w->SetMaxChars(Unsigned());
        case 1:
            return w->SetCaretPosition(Unsigned());
        case 2:
        {
            const bool onRepeat = in.ConsumeBool();
            return w->SetSendCommand(onRepeat, in.ConsumeBool());
        }
        case 3:
        {
            const bool onEnter = in.ConsumeBool();
            return w->SetShiftFocusToAncestor(onEnter, in.ConsumeBool());
        }
        case 4:
            return w->SetObserver(in.ConsumeBool() ? &editObserver : nullptr);
        default:
            return Reshape(*w, &EditBox::GeomParams::size, &EditBox::GeomParams::marginX,
                           &EditBox::GeomParams::textHeight);
        }
    }
    if (auto* w = dynamic_cast<Label*>(&component))
    {
        // The buddy can be any component, the label included. When it is deleted later, the label
        // has to forget it, which CheckWidgets() tests after each operation.
        if (in.ConsumeBool())
            return w->SetBuddy(in.ConsumeBool() ? Pick() : nullptr);
        return Reshape(*w, &Label::GeomParams::textHeight, &Label::GeomParams::lineSpacing,
                       &Label::GeomParams::minSize);
    }
    // When the second choice fails, a text button goes on to the general button branch below, so
    // it gets both its own settings and the common ones. The icon button does the same.
    if (auto* w = dynamic_cast<TextButton*>(&component); w != nullptr && in.ConsumeBool())
        return Reshape(*w, &TextButton::GeomParams::textHeight,
                       &TextButton::GeomParams::lineSpacing, &TextButton::GeomParams::marginX,
                       &TextButton::GeomParams::minSize);
    if (auto* w = dynamic_cast<IconButton*>(&component); w != nullptr && in.ConsumeBool())
    {
        if (in.ConsumeBool())
            return w->SetTileParams(Tile(true));
        return Reshape(*w, &IconButton::GeomParams::size, &IconButton::GeomParams::iconSize);
    }
    if (auto* w = dynamic_cast<gui::Button*>(&component))
    {
        const bool on = in.ConsumeBool();
        if (in.ConsumeBool())
            return w->SetOn(on, in.ConsumeBool());
        return w->Select(in.ConsumeBool());
    }
    if (auto* w = dynamic_cast<ComboBox*>(&component))
    {
        switch (in.ConsumeIntegralInRange(0, 9))
        {
        case 0:
        {
            const std::string text = Text();
            return w->AddItem(new ComboBoxItem(text, Int()));
        }
        case 1:
        case 2:
        {
            // Without items, the count minus one would wrap to the largest unsigned value and give
            // an index far out of range.
            if (w->GetNumItems() == 0)
                return;
            ComboBoxItem& item = w->GetItem(in.ConsumeIntegralInRange(0u, w->GetNumItems() - 1));
            if (in.ConsumeBool())
                return w->DeleteItem(item);
            // Closing the pane may call the application, which may delete the
            // box and its items; closed, the box removes the item without a call.
            const Live watched{w, w->GetLifeSerial()};
            w->OpenPane(false);
            if (!Alive(watched))
                return;
            // Taken out of the box first and then deleted here, as a removed item is the caller's.
            // The branch above leaves both steps to the box.
            w->RemoveItem(item);
            delete &item;
            return;
        }
        case 3:
            return w->DeleteAllItems();
        case 4:
            return w->SelectItem(Unsigned());
        case 5:
            return in.ConsumeBool() ? w->SelectNextItem() : w->SelectPreviousItem();
        case 6:
            return w->OpenPane(in.ConsumeBool());
        case 7:
            w->SetAutoScrollDelay(Double());
            w->SetAutoScrollRepeat(Double());
            return w->SetPopupHoverDelay(Double());
        default:
            return Reshape(
                *w, &ComboBox::GeomParams::maxVisibleItems, &ComboBox::GeomParams::size,
                &ComboBox::GeomParams::buttonWidth, &ComboBox::GeomParams::buttonAtRight,
                &ComboBox::GeomParams::paneButtonHeight, &ComboBox::GeomParams::textHeight,
                &ComboBox::GeomParams::textMarginX, &ComboBox::GeomParams::paneTextHeight,
                &ComboBox::GeomParams::paneTextMarginX, &ComboBox::GeomParams::paneItemHeight);
        }
    }
    if (auto* w = dynamic_cast<ScrollBar*>(&component))
    {
        switch (in.ConsumeIntegralInRange(0, 9))
        {
        case 0:
            return w->SetTotalScrollSize(Unsigned());
        case 1:
            return w->SetVisibleScrollSize(Unsigned());
        case 2:
            return w->SetScrollPosition(Int());
        case 3:
            return w->SetScrollPositionToMax();
        case 4:
            return w->OffsetScrollPosition(Int());
        case 5:
            return w->EnableMaxPixelsPerStep(in.ConsumeBool());
        case 6:
            return w->ActivateAutoEnableDisable(in.ConsumeBool());
        case 7:
            return w->SetDeltaPerMouseWheelUnit(Int());
        case 8:
            return w->ResetLogicalScrollParameters();
        default:
            return Reshape(*w, &ScrollBar::GeomParams::size, &ScrollBar::GeomParams::buttonLength,
                           &ScrollBar::GeomParams::minThumbLength);
        }
    }
    if (auto* w = dynamic_cast<ToolTip*>(&component))
    {
        switch (in.ConsumeIntegralInRange(0, 5))
        {
        case 0:
            return w->SetMinHoverTime(Double());
        case 1:
        {
            const double fadeIn = Double();
            const double fadeOut = Double();
            return w->SetFadeTimes(fadeIn, fadeOut);
        }
        case 2:
        {
            const vec2 position = Vec2();
            const vec2 areaPosition = Vec2();
            return w->Show(position, areaPosition, Vec2());
        }
        case 3:
            return w->Hide();
        case 4:
            // Registering replaces or removes the service while tool tips may be showing, and any
            // tool tip in the trees may take the role.
            if (in.ConsumeBool())
                manager.RegisterServiceProvider(gui::ToolTipServiceID, *w);
            else
                manager.UnregisterServiceProvider(gui::ToolTipServiceID);
            return;
        default:
            return Reshape(*w, &ToolTip::GeomParams::margin);
        }
    }
    if (auto* w = dynamic_cast<LogoSpinner*>(&component))
    {
        switch (in.ConsumeIntegralInRange(0, 3))
        {
        case 0:
            // The spinner is not given an unnamed tile, so the choice is switched off and reads no
            // byte.
            return w->SetTileParams(Tile(false));
        case 1:
        {
            const float x = Float();
            const float y = Float();
            return w->SetRotationRefPosition(vec3(x, y, Float()));
        }
        case 2:
        {
            const float x = Float();
            const float y = Float();
            return w->SetRotationSpeed(vec3(x, y, Float()));
        }
        default:
            return Reshape(*w, &LogoSpinner::GeomParams::size);
        }
    }
    if (auto* w = dynamic_cast<HorzTextSeparator*>(&component))
    {
        if (in.ConsumeBool())
            return w->SetHorzTextSeparatorPosition(Float());
        return Reshape(*w, &HorzTextSeparator::GeomParams::textHeight,
                       &HorzTextSeparator::GeomParams::textX,
                       &HorzTextSeparator::GeomParams::textGap);
    }
    if (auto* w = dynamic_cast<HorzSeparator*>(&component))
        return w->SetHorzSeparatorPosition(Float());
    if (auto* w = dynamic_cast<PixelOffsetControlPane*>(&component))
        return w->SetPixelOffsetGranularity(Float());
    // A menu's setting may call the application, which may delete the component.
    const Live watched{&component, component.GetLifeSerial()};
    TweakMenu(component);
    if (Alive(watched))
        TweakSheet(component);
}

void Session::TweakConsole(Console& console)
{
    switch (in.ConsumeIntegralInRange(0, 9))
    {
    // Three of the ten numbers lead to the heights, with values such as 0 and 0xFFFFFFFF among
    // them. Whatever order the least, the largest and the current height are set in,
    // CheckWidgets() expects 1 <= least <= height <= largest afterwards.
    case 0:
    case 1:
    case 2:
    {
        const unsigned int height = Unsigned();
        const int which = in.ConsumeIntegralInRange(0, 2);
        if (which == 0)
            return console.SetTextHeight(height);
        if (which == 1)
            return console.SetMinTextHeight(height);
        return console.SetMaxTextHeight(height);
    }
    case 3:
        return console.SetHorzScrollBarAtTop(in.ConsumeBool());
    case 4:
        // Connects a new interpreter each time, even over one already connected. Disconnecting
        // does not destroy the old one, which the session keeps.
        if (in.ConsumeBool())
            return console.ConnectCommandInterpreter(NewInterpreter(console));
        return console.DisconnectCommandInterpreter();
    case 5:
        if (in.ConsumeBool())
            return console.ConnectConsoleBuffers(*kernel.GetConsoleBuffers());
        return console.DisconnectConsoleBuffers();
    case 6:
    {
        const eKey help = Key();
        const eKey barPosition = Key();
        const eKey smaller = Key();
        return console.SetConsoleKeys(help, barPosition, smaller, Key());
    }
    case 7:
        return Reshape(console, &Console::GeomParams::textMarginX,
                       &Console::GeomParams::textMarginTop, &Console::GeomParams::textMarginBottom,
                       &Console::GeomParams::scrollBarWidth, &Console::GeomParams::buttonTextHeight,
                       &Console::GeomParams::buttonMarginX);
    case 8:
    {
        const std::string help = Text();
        const std::string barPosition = Text();
        const std::string larger = Text();
        return console.SetConsoleSubcomponentToolTipText(help, barPosition, larger, Text());
    }
    default:
        return TweakFrame(console);
    }
}

void Session::TweakFrame(TopLevelFrame& frame)
{
    // The numbers 5 and 6 both change the geometry record, which has the most members to vary.
    switch (in.ConsumeIntegralInRange(0, 6))
    {
    case 0:
        return frame.SetResizable(in.ConsumeBool());
    case 1:
        return frame.SetMaximized(in.ConsumeBool());
    case 2:
        return frame.SetPositionTopLevelFrame(Vec2());
    case 3:
    {
        const bool title = in.ConsumeBool();
        const bool maximize = in.ConsumeBool();
        return frame.SetTLFSubcomponentLayout(title, maximize, in.ConsumeBool());
    }
    case 4:
    {
        const bool onKey = in.ConsumeBool();
        if (in.ConsumeBool())
            return frame.SetCloseFrameOnKey(onKey, Key());
        return frame.SetMaximizeRestoreFrameOnKey(onKey, Key());
    }
    default:
        return Reshape(
            frame, &TopLevelFrame::GeomParams::resizable, &TopLevelFrame::GeomParams::minSize,
            &TopLevelFrame::GeomParams::maxSize, &TopLevelFrame::GeomParams::titleHeight,
            &TopLevelFrame::GeomParams::titleTextHeight, &TopLevelFrame::GeomParams::titleTextX,
            &TopLevelFrame::GeomParams::borderWidth, &TopLevelFrame::GeomParams::resizeBorder,
            &TopLevelFrame::GeomParams::resizeCorner, &TopLevelFrame::GeomParams::workMarginX,
            &TopLevelFrame::GeomParams::workMarginTop, &TopLevelFrame::GeomParams::workMarginBottom,
            &TopLevelFrame::GeomParams::controlsMarginRight,
            &TopLevelFrame::GeomParams::controlsSpacing, &TopLevelFrame::GeomParams::controlSize,
            &TopLevelFrame::GeomParams::controlIconSize);
    }
}

void Session::TweakMenu(gui::Component& component)
{
    // Each branch returns right after its call, so the menu component is not used once it may have
    // been deleted. Tweak() looks it up again before going on.
    if (auto* w = dynamic_cast<MenuBar*>(&component))
    {
        switch (in.ConsumeIntegralInRange(0, 3))
        {
        case 0:
            return w->SetMenuBarSubcomponentLayout(in.ConsumeBool());
        case 1:
            return w->EnableUndock(in.ConsumeBool());
        case 2:
        {
            const bool dock = in.ConsumeBool();
            return w->SetMenuBarPosition(dock, Vec2());
        }
        default:
            return Reshape(*w, &MenuBar::GeomParams::height, &MenuBar::GeomParams::marginLeft,
                           &MenuBar::GeomParams::marginRight, &MenuBar::GeomParams::buttonSpacing,
                           &MenuBar::GeomParams::titleSpacing, &MenuBar::GeomParams::dockRange);
        }
    }
    if (auto* w = dynamic_cast<MenuTitle*>(&component))
    {
        switch (in.ConsumeIntegralInRange(0, 2))
        {
        case 0:
            return w->SetTitleOpened(in.ConsumeBool());
        case 1:
            return w->SetTitleActive(in.ConsumeBool());
        default:
            return Reshape(*w, &MenuTitle::GeomParams::textHeight,
                           &MenuTitle::GeomParams::paneOffset);
        }
    }
    if (auto* w = dynamic_cast<MenuPane*>(&component))
    {
        if (in.ConsumeBool())
        {
            const bool show = in.ConsumeBool();
            return w->ShowAsContextMenu(show, Vec2());
        }
        return Reshape(*w, &MenuPane::GeomParams::margin, &MenuPane::GeomParams::minWidth);
    }
    if (auto* w = dynamic_cast<MenuItem*>(&component))
    {
        switch (in.ConsumeIntegralInRange(0, 4))
        {
        case 0:
            return w->SetStyle(static_cast<MenuItem::eStyle>(in.ConsumeIntegralInRange(0, 2)));
        case 1:
            return w->SetGroupID(in.ConsumeIntegralInRange(0u, 2u));
        case 2:
            return w->SetOn(in.ConsumeBool());
        case 3:
            return w->SetSelected(in.ConsumeBool());
        default:
            return Reshape(*w, &MenuItem::GeomParams::textHeight, &MenuItem::GeomParams::height,
                           &MenuItem::GeomParams::marginX, &MenuItem::GeomParams::spacingX,
                           &MenuItem::GeomParams::markWidth, &MenuItem::GeomParams::subPaneOffset);
        }
    }
}

void Session::TweakSheet(gui::Component& component)
{
    if (auto* w = dynamic_cast<PropertyFrame*>(&component))
    {
        switch (in.ConsumeIntegralInRange(0, 3))
        {
        case 0:
            return w->EnableAutoUpdateControlsOnSelect(in.ConsumeBool());
        case 1:
            // Can reach FuzzPage, whose answer may delete the page, its tab or this frame while
            // the update is still going through them.
            return w->UpdateControlDependencies(in.ConsumeBool());
        case 2:
            return w->ApplyControlValues(in.ConsumeBool());
        default:
            return Reshape(
                *w, &PropertyFrame::GeomParams::firstTabOffset,
                &PropertyFrame::GeomParams::firstTabOffsetSelected,
                &PropertyFrame::GeomParams::tabSpacing,
                &PropertyFrame::GeomParams::tabSpacingSelected,
                &PropertyFrame::GeomParams::selectedGrowth, &PropertyFrame::GeomParams::textHeight,
                &PropertyFrame::GeomParams::marginX, &PropertyFrame::GeomParams::minSize);
        }
    }
    if (auto* w = dynamic_cast<PropertyTab*>(&component))
    {
        switch (in.ConsumeIntegralInRange(0, 3))
        {
        case 0:
            return w->Select();
        case 1:
            return w->UpdateControlDependencies();
        case 2:
            return w->ApplyControlValues();
        default:
            return w->SetSelected(in.ConsumeBool());
        }
    }
}

// ---- Properties ------------------------------------------------------------------------

void Session::CheckWidgets()
{
    // Iterates over the trees Run() has just taken. Only getters are called here: anything that
    // changed the trees or took them again would invalidate the list under the loop.
    for (const Live& entry : m_trees.All())
    {
        gui::Component* component = entry.component;
        if (const auto* label = dynamic_cast<const Label*>(component))
            Check(label->GetBuddy() == nullptr || m_trees.Holds(label->GetBuddy()),
                  "a label's buddy is null or lives");
        if (const auto* box = dynamic_cast<const EditBox*>(component))
        {
            const unsigned int length = box->GetTextLength();
            unsigned int first = 0;
            unsigned int count = 0;
            box->GetVisibleTextInfo(first, count);
            Check(box->GetCaretPosition() <= length, "an edit box's caret lies within its text");
            // The order and the subtraction keep the unsigned arithmetic from wrapping. With a
            // length of 10, a first of 5 and a count of 0xFFFFFFFF, first + count would wrap to 4
            // and pass, whereas comparing the count with 10 - 5 refuses it.
            Check(first <= length && count <= length - first,
                  "an edit box shows characters of its text");
            // A maximum of zero is taken as no limit.
            Check(box->GetMaxChars() == 0 || length <= box->GetMaxChars(),
                  "an edit box's text keeps to its maximum");
        }
        if (const auto* combo = dynamic_cast<const ComboBox*>(component))
        {
            const int index = combo->GetSelectedItemIndex();
            // The count is converted to int because -1 stands for no selection. Compared as
            // unsigned, -1 would become the largest value and fail even where nothing is selected.
            Check(index >= -1 && index < static_cast<int>(combo->GetNumItems()),
                  "a combo box's selection is one of its items or none");
            // Asks for an item only with an index that the check before has found in range.
            Check(index < 0 ? combo->GetSelectedItem() == nullptr
                            : combo->GetSelectedItem() == &combo->GetItem(index),
                  "a combo box's selected item is the one at its selected index");
        }
        if (const auto* bar = dynamic_cast<const ScrollBar*>(component))
            Check(bar->GetScrollPosition() <= bar->GetMaxScrollPosition(),
                  "a scroll bar's position is at most its maximum");
        if (const auto* console = dynamic_cast<const Console*>(component))
        {
            const unsigned int least = console->GetMinTextHeight();
            const unsigned int largest = console->GetMaxTextHeight();
            const unsigned int height = console->GetTextHeight();
            // All three comparisons are needed: with a height of 5, a least of 1 and a largest of
            // 3, the first two hold and only the last one fails.
            Check(least >= 1 && least <= height && height <= largest,
                  "a console's text height lies between its least and its largest");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    try
    {
        // A temporary session for each input, destroyed at the end of this statement, so widgets,
        // devices and settings do not carry over to the next input.
        Session(in).Run();
    }
    catch (const quillomard::Exception& e)
    {
        // Nothing the target does throws on purpose.
        std::fprintf(stderr, "exception: %s\n", e.GetMessage().c_str());
        quillomard::fuzzing::Fault("no exception leaves the GUI");
    }
    return 0;
}
