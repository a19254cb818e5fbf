// The kernel program run as a process on plug-in directories of test
// plug-ins, its log read back.
#include "kernelrun.h"

#include "basetools/syncprimitives.h"
#include "basetools/uid.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sys/stat.h>

namespace
{

using namespace kernel_test;

// Indexing the suffix literal works even when it is empty, since its first character is then the
// terminating null. A suffix with any text makes this the debug word, no suffix the release word.
const char* const kBuildWord = QM_TEST_VARIANT_SUFFIX[0] ? "debug" : "release";
// The opposite word, expected wherever a test uses a program or plug-in built in the other
// variant.
const char* const kOtherBuildWord = QM_TEST_VARIANT_SUFFIX[0] ? "release" : "debug";

// Headless, nobody sees the log window: the help reaches the terminal. The
// help is all the run does, so it keeps no log: the temporary one goes.
TEST(KernelProcess, HelpListsTheOptionsInOrderAndEndsCleanWithoutLoadingPlugins)
{
    KernelSandbox sandbox;
    // Loaded, these would fail the run as duplicates.
    sandbox.AddPlugin("kplug_twin_lower");
    // The two names differ only in case, which a plug-in scan reports as duplicates and answers
    // with a failed run. Status 0 therefore shows that no scan took place.
    sandbox.AddPlugin("kplug_twin_upper");
    // The same check at the end proves that the run left no file only if the folder was empty
    // before it.
    ASSERT_TRUE(fs::is_empty(sandbox.Temp()));
    const KernelRun run = sandbox.Run("-qmk-help");
    EXPECT_EQ(run.status, 0) << run.output;
    // Whole lines in the order in which they are printed. Wording, order and number are all
    // compared, so a change to an option's help must be repeated here.
    const std::vector<std::string> expected = {
        "-qmk-help, Print kernel-help only.",
        "-qmk-showlog, Auto-expand log-window at startup.",
        "-qmk-logtl, Position log-window at top-left corner of the screen.",
        "-qmk-logtr, Position log-window at top-right corner of the screen.",
        "-qmk-nohidd, Disable all HIDDriver plugins.",
        "-qmk-dplugin=plugin-name, Disable specified plugin (case-insensitive).",
        "-qmk-app=application-plugin-name, Select among available applications "
        "(case-insensitive).",
        "-qmk-nodinput, Disable DirectInput by default.",
        "-qmk-devmode, Execute in developer-mode.",
        "-qmk-waitclose, Wait close confirmation.",
        "-qmk-dllerror, Enable OS critical-error message-box when loading plugins.",
        "-qmk-nohccl, Disable forced cleanup by kernel-config-loop after hard-exception.",
        "-qmk-hre, Enable hard-exception rethrow at kernel-level-0.",
        "-qmk-nohre, Disable hard-exception rethrow at kernel-level-0.",
        "-qmk-gm-tolerate-missing-device, Force gui-manager to tolerate missing input-devices.",
    };
    const std::vector<std::string> errors = Lines(run.errors);
    // Other output may stand before the help, so the list is located by its heading and not by a
    // fixed line number.
    const auto shown =
        std::find(errors.begin(), errors.end(), "----- qm_kernel command-line arguments -----");
    ASSERT_NE(shown, errors.end()) << run.errors;
    // The heading and the 15 options make 16 lines. Without this check the range shown + 1 to
    // shown + 16 could run past the end of the vector; a longer list needs the 16 raised in both
    // places.
    ASSERT_GE(errors.end() - shown, 16);
    EXPECT_EQ(std::vector<std::string>(shown + 1, shown + 16), expected);
    // Messages of the program itself to the terminal, such as the one about a log that could not
    // be copied, start with this prefix. Asking for help must cause none.
    EXPECT_FALSE(Contains(run.errors, "qm_kernel: ")) << run.errors;
    EXPECT_TRUE(fs::is_empty(sandbox.Temp()));
}

// Headless, the lines the log window would show after a failure go to
// standard error, and the last line names the file that keeps the log.
TEST(KernelProcess, HeadlessFailuresReachTheTerminalAndNameTheKeptLog)
{
    // One failing start: the plug-ins to install, the command line, the kernel program to run and
    // the lines that must reach standard error.
    struct Case
    {
        std::vector<const char*> plugins;
        const char* arguments;
        const char* program;
        std::vector<const char*> lines; // on standard error, in this order
    };
    // The failures come from different stages: no application to choose, too many to choose from,
    // an application that fails in its own hook, and a kernel whose build differs from its
    // library. Each must reach the terminal in the same way.
    const Case cases[] = {
        // No application, as in a folder without the plug-ins.
        {{"kplug_extension"},
         "",
         "qm_kernel",
         {"No applications available.", "! Cannot select application plugin."}},
        {{"kplug_app_alpha", "kplug_app_beta"},
         "",
         "qm_kernel",
         {"Multiple applications available.", "! Cannot select application plugin."}},
        {{"kplug_app_alpha"},
         "fail-initialize",
         "qm_kernel",
         {"! Fixture application fails to initialize.", "! Application failed to initialize."}},
        {{"kplug_app_alpha"}, "", "qm_kernel_otherbuild", {"! Kernel/Library version mismatch."}},
    };
    for (const Case& c : cases)
    {
        KernelSandbox sandbox;
        for (const char* plugin : c.plugins)
            sandbox.AddPlugin(plugin);
        // Every case gets the video plug-ins, so that their absence cannot be the reason for the
        // failure.
        sandbox.AddVideoPlugins();
        const KernelRun run = sandbox.Run(c.arguments, c.program);
        EXPECT_EQ(run.status, 1) << c.arguments << run.output;
        std::vector<std::string> expected(c.lines.begin(), c.lines.end());
        // Placed after the case's own lines, so the name of the log has to follow the messages of
        // the failure.
        expected.push_back(kKeptLogLine);
        ExpectInOrder(run.errors, expected, c.program + std::string(" ") + c.arguments);
        // The sanitizers may add their own lines after it.
        const std::string named = NamedKeptLog(run.errors);
        // Fatal for the test, because without a name there is no file to read in the next step.
        ASSERT_FALSE(named.empty()) << run.errors;
        const std::string log = ReadFile(named);
        EXPECT_TRUE(Contains(log, "Error occured.")) << named;
        // The named file must hold the very text that the sandbox returned as the run's log, not a
        // shortened or different one.
        EXPECT_EQ(log, run.log);
        // A temporary log left behind is the one named.
        for (const fs::path& left : sandbox.TempLogs())
            EXPECT_EQ(left.string(), named);
    }
    // A clean run names no log and shows none of its lines.
    KernelSandbox sandbox;
    // The counterpart to the failures: the same application without a failing word ends clean and
    // must keep the terminal free of log text.
    sandbox.AddPlugin("kplug_app_alpha");
    sandbox.AddVideoPlugins();
    const KernelRun run = sandbox.Run("");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_FALSE(Contains(run.errors, kKeptLogLine)) << run.errors;
    // This label stands in the kernel information that a run writes to its log, so finding it on
    // standard error would mean that log lines were passed on.
    EXPECT_FALSE(Contains(run.errors, "KernelName....: ")) << run.errors;
}

// The log says which window back end runs and why; a DISPLAY whose server
// does not answer is a warning on standard error and in the log.
TEST(KernelProcess, LogsTheWindowBackEndAndWarnsOfAnUnreachableDisplay)
{
    // A display number that no server here holds: no lock file, no socket.
    unsigned int number = 4711;
    // A display number counts as taken if either of its traces exists. For 4711 these are
    // /tmp/.X4711-lock and /tmp/.X11-unix/X4711.
    const auto taken = [](const std::string& digits)
    {
        return fs::exists(fs::path("/tmp") / (".X" + digits + "-lock")) ||
               fs::exists(fs::path("/tmp/.X11-unix") / ("X" + digits));
    };
    // Counts upwards to the first free number, so an X server that happens to run on this machine
    // cannot answer and change the result.
    while (taken(std::to_string(number)))
        ++number;
    std::string display = ":";
    display += std::to_string(number);
    struct Case
    {
        std::string environment;
        std::string line;
        bool warned;
    };
    // The settings are written as arguments of env, where -u removes a variable. The first case
    // forces headless by name, the second has no DISPLAY at all, the third has one that nobody
    // answers. Only the third warns, since there a display was asked for and not reached.
    const Case cases[] = {
        {"QM_WINDOW_BACKEND=headless", "headless (QM_WINDOW_BACKEND=headless)", false},
        {"-u QM_WINDOW_BACKEND -u DISPLAY", "headless (DISPLAY is not set)", false},
        {"-u QM_WINDOW_BACKEND DISPLAY=" + display,
         "headless (the X server of DISPLAY=" + display + " cannot be reached)", true},
    };
    for (const Case& c : cases)
    {
        KernelSandbox sandbox;
        sandbox.AddPlugin("kplug_app_alpha");
        sandbox.AddVideoPlugins();
        // Has to come before Run, as the setting belongs to the environment in which the kernel is
        // started.
        sandbox.SetWindowEnvironment(c.environment);
        const KernelRun run = sandbox.Run("");
        // Even the unreachable display is no failure: the run goes on headless and ends with 0.
        EXPECT_EQ(run.status, 0) << c.environment << run.output;
        EXPECT_TRUE(Contains(run.log, "Desktop settings: ")) << run.log;
        // The line breaks on both sides make the comparison cover the whole line, so no other text
        // can follow the reason.
        EXPECT_TRUE(Contains(run.log, "\nWindow back end.: " + c.line + "\n")) << run.log;
        const std::string warning = "No window is shown: the X server of DISPLAY cannot be reached";
        // Comparing with the flag demands the warning in the third case and forbids it in the
        // other two.
        EXPECT_EQ(Contains(run.log, warning), c.warned) << c.environment;
        EXPECT_EQ(Contains(run.errors, "warning: cannot reach the X server of DISPLAY=" + display),
                  c.warned)
            << c.environment << run.errors;
    }
}

TEST(KernelProcess, HandsTheApplicationItsCommandLineWithoutKernelOptions)
{
    KernelSandbox sandbox;
    sandbox.AddPlugin("kplug_app_alpha");
    sandbox.AddVideoPlugins();
    // Kernel options stand at both ends, around the words meant for the application. Both are
    // taken out, "-width=800" arrives without its hyphen and each word is followed by a space,
    // which gives "width=800 scene " between the brackets.
    const KernelRun run = sandbox.Run("-qmk-devmode -width=800 scene -qmk-dplugin=foo");
    EXPECT_EQ(run.status, 0) << run.output << run.log;
    EXPECT_TRUE(Contains(run.log, "Fixture application command line: [width=800 scene ]"))
        << run.log;
    // Developer mode writes the help too.
    EXPECT_TRUE(Contains(run.log, "----- qm_kernel command-line arguments -----"));
}

// Runs the kernel with different options and compares the complete block of start-up options, so a
// side effect of one option on another value shows up as well.
TEST(KernelProcess, DumpsKernelInfoAndStartupOptions)
{
    struct Case
    {
        const char* arguments;
        const char* options;
    };
    // In the second case developer mode turns the hard rethrow on although -qmk-hre is not given.
    // In the third -qmk-hre is followed by -qmk-nohre and the rethrow stays off. Wait close
    // confirmation and the cleanup by the config loop each change only with their own option.
    const Case cases[] = {
        {"", "DirectInput................: true\nHIDDriver plugins..........: false\n"
             "Developer mode.............: false\nWait close confirmation....: false\n"
             "Hard cleanup by config loop: true\nHard rethrow exit..........: false\n"},
        {"-qmk-nodinput -qmk-nohidd -qmk-devmode -qmk-nohccl",
         "DirectInput................: false\nHIDDriver plugins..........: true\n"
         "Developer mode.............: true\nWait close confirmation....: false\n"
         "Hard cleanup by config loop: false\nHard rethrow exit..........: true\n"},
        {"-qmk-hre -qmk-nohre -qmk-waitclose",
         "DirectInput................: true\nHIDDriver plugins..........: false\n"
         "Developer mode.............: false\nWait close confirmation....: true\n"
         "Hard cleanup by config loop: true\nHard rethrow exit..........: false\n"},
    };
    for (const Case& c : cases)
    {
        KernelSandbox sandbox;
        sandbox.AddPlugin("kplug_app_alpha");
        sandbox.AddVideoPlugins();
        const KernelRun run = sandbox.Run(c.arguments);
        EXPECT_EQ(run.status, 0) << c.arguments << run.output;
        // The heading is joined directly to the values, so the block has to start right after it
        // and no option line may come before the first expected one.
        EXPECT_TRUE(Contains(run.log, std::string("----- startup options -----\n") + c.options))
            << c.arguments << "\n"
            << run.log;
        EXPECT_TRUE(Contains(run.log, "KernelName....: qm_kernel\nKernelVersion.: 1.0.0\n"));
        // The build word is that of the test's own variant, so the same test holds for debug and
        // release builds.
        EXPECT_TRUE(Contains(run.log, std::string("LibraryVersion: 1.0.0.") + kBuildWord));
    }
}

TEST(KernelProcess, VersionMismatchIsLoggedAndFailsWithoutLoadingPlugins)
{
    KernelSandbox sandbox;
    // A usable plug-in is present, so the missing "Found DLL" line below shows that the scan was
    // not reached and not that there was nothing to find.
    sandbox.AddPlugin("kplug_app_alpha");
    const KernelRun run = sandbox.Run("", "qm_kernel_otherbuild");
    EXPECT_NE(run.status, 0);
    // The number is the same as in a matching build; the build word alone makes the versions
    // differ.
    EXPECT_TRUE(Contains(run.log, std::string("LibraryVersion: 1.0.0.") + kOtherBuildWord));
    EXPECT_TRUE(Contains(run.log, "Kernel/Library version mismatch."));
    EXPECT_TRUE(Contains(run.log,
                         "----- exit status -----\nError occured.\nWaiting close confirmation.\n"));
    // The version check has to come before the scan, so that no plug-in is loaded by a kernel that
    // does not fit its library.
    EXPECT_FALSE(Contains(run.log, "Found DLL"));
}

// Puts one usable application among files that are unusable in different ways. Each probed file
// must be reported with its own reason, and the run must still end clean with the usable one.
TEST(KernelProcess, ProbesPluginFilesAndRefusesTheOnesItCannotUse)
{
    KernelSandbox sandbox;
    // The copy gets an upper-case name and extension. It must still be recognised as a plug-in,
    // and the log must show the name as it is spelled on disk.
    sandbox.AddPlugin("kplug_app_alpha", "KPLUG_APP_ALPHA.SO");
    for (const char* plugin : {"kplug_extension", "kplug_noexport", "kplug_missingdep",
                               "kplug_otherbuild", "kplug_otherversion"})
        sandbox.AddPlugin(plugin);
    // A plug-in in a subfolder must not be picked up. If it were, there would be two applications
    // and none would be selected.
    fs::create_directories(sandbox.Plugins() / "sub");
    fs::copy_file(BuiltFile("kplug_app_beta.so"), sandbox.Plugins() / "sub" / "kplug_app_beta.so");
    // The file stream is a temporary that is destroyed at the end of the statement, so the text is
    // written and the file closed before the kernel starts.
    std::ofstream(sandbox.Plugins() / "notes.txt") << "not a plug-in";
    sandbox.AddVideoPlugins();

    const KernelRun run = sandbox.Run("");
    // Files that cannot be used are reported but do not count as errors of the run, unlike plug-in
    // objects that throw while they are made.
    EXPECT_EQ(run.status, 0) << run.output << run.log;
    const std::string& log = run.log;
    EXPECT_TRUE(Contains(log, "Found DLL: KPLUG_APP_ALPHA.SO\n[KPLUG_APP_ALPHA]\n")) << log;
    EXPECT_FALSE(Contains(log, "kplug_app_beta"));
    EXPECT_FALSE(Contains(log, "notes.txt"));
    EXPECT_TRUE(Contains(log, "Found DLL: kplug_noexport.so\nNot recognized.\n"));
    // The trailing tab shows that the loader's own reason follows on an indented line. Its wording
    // is left open; just the name of the missing dependency is looked for below.
    EXPECT_TRUE(
        Contains(log, "Found DLL: kplug_missingdep.so\nCannot load. Check DLL dependencies.\n\t"));
    EXPECT_TRUE(Contains(log, "kplug_dependency"));
    // This plug-in has the right version number and the wrong build word; the next has the right
    // word and the wrong number. Either difference is enough for a refusal.
    EXPECT_TRUE(Contains(log, std::string("[kplug_otherbuild]\nLibrary-version mismatch: 1.0.0.") +
                                  kOtherBuildWord + "\n"));
    EXPECT_TRUE(
        Contains(log, std::string("[kplug_otherversion]\nLibrary-version mismatch: 1.1.0.") +
                          kBuildWord + "\n"));
    EXPECT_TRUE(Contains(log, "Selected application:\n[KPLUG_APP_ALPHA]\n")) << log;
    EXPECT_TRUE(Contains(log, "Fixture application cleanup: clean"));
    EXPECT_TRUE(Contains(log, "Clean exit."));
}

// A pipe named like a plug-in would block the system loader until a writer
// came, and a plug-in cut short would kill the kernel with a bus error inside
// it: both are reported as files that do not load, and the run goes on.
TEST(KernelProcess, PipesAndCutPluginFilesAreReportedAndPassedOver)
{
    KernelSandbox sandbox;
    sandbox.AddPlugin("kplug_app_alpha");
    sandbox.AddVideoPlugins();
    // mkfifo returns 0 on success. Without the pipe the rest of the test would prove nothing, so a
    // failure ends it here.
    ASSERT_EQ(mkfifo((sandbox.Plugins() / "x.so").c_str(), 0600), 0);
    const std::string whole = ReadFile(BuiltFile("kplug_extension.so"));
    // The whole file must be longer than the 3000 bytes kept below, otherwise the copy would be
    // complete and would load.
    ASSERT_GT(whole.size(), 3000u);
    // Binary mode and a copy of the first 3000 bytes leave the start of the file intact, so it
    // still looks like a plug-in until its length is examined.
    std::ofstream(sandbox.Plugins() / "cut.so", std::ios::binary) << whole.substr(0, 3000);

    const KernelRun run = sandbox.Run("");
    EXPECT_EQ(run.status, 0) << run.output << run.log;
    EXPECT_TRUE(Contains(run.log, "Found DLL: x.so\nCannot load. Check DLL dependencies.\n\t"))
        << run.log;
    // Checked apart from the line above, because the text between the tab and the file name is not
    // fixed by the test.
    EXPECT_TRUE(Contains(run.log, "x.so: not a regular file\n"));
    EXPECT_TRUE(Contains(run.log, "Found DLL: cut.so\nCannot load. Check DLL dependencies.\n\t"));
    EXPECT_TRUE(Contains(run.log, "cut.so: file is cut short"));
    // The usable application beside the two bad files must still be found and chosen.
    EXPECT_TRUE(Contains(run.log, "Selected application:\n[kplug_app_alpha]\n"));
    EXPECT_TRUE(Contains(run.log, "Clean exit."));
}

// One plug-in throws when its object is made, another gives an object that does not implement the
// type it claims. Both must be caught during the scan and logged as exceptions, and the scan must
// go on to the remaining application.
TEST(KernelProcess, PluginObjectsThatFailOrLieAboutTheirKindAreRefusedAsErrors)
{
    KernelSandbox sandbox;
    for (const char* plugin : {"kplug_app_alpha", "kplug_throwing", "kplug_liar"})
        sandbox.AddPlugin(plugin);
    const KernelRun run = sandbox.Run("");
    const std::string& log = run.log;
    EXPECT_TRUE(Contains(log, "[kplug_throwing]\n")) << log;
    EXPECT_TRUE(Contains(log, "----- Exception caught -----\nquillomard::ApplicationException\n"));
    EXPECT_TRUE(Contains(log, "! Fixture application refuses to be made."));
    // The text stops at the opening parenthesis after the source file's name, so the line number
    // behind it may change without breaking the test.
    EXPECT_TRUE(Contains(log, "----- Exception caught -----\nquillomard::KernelException\n"
                              "@ qm_kernel/source/private/pluginmanager("));
    EXPECT_TRUE(Contains(log, "! Plugin-object does not implement its plugin type."));
    // Neither is kept: the one application left is chosen, never the liar.
    EXPECT_TRUE(Contains(log, "Selected application:\n[kplug_app_alpha]\n")) << log;
    // A refusal by exception counts as an error of the run.
    EXPECT_TRUE(Contains(log, "Error occured."));
    EXPECT_NE(run.status, 0);
}

TEST(KernelProcess, PluginNamesThatDifferOnlyInCaseAreDuplicates)
{
    KernelSandbox sandbox;
    // A usable application is present, so the failure cannot come from having nothing to select.
    sandbox.AddPlugin("kplug_app_alpha");
    sandbox.AddPlugin("kplug_twin_lower");
    sandbox.AddPlugin("kplug_twin_upper");
    const KernelRun run = sandbox.Run("");
    EXPECT_NE(run.status, 0);
    // Both file names appear in one message, which tells the user which two files are in conflict.
    EXPECT_TRUE(Contains(run.log, "[kplug_twin_lower] and [kplug_twin_upper] are duplicates.\n"))
        << run.log;
    EXPECT_TRUE(Contains(run.log, "Found duplicate plugins."));
    EXPECT_TRUE(Contains(run.log, "Error occured."));
    // Duplicates end the run before the applications are examined; no choice is made among
    // ambiguous names.
    EXPECT_FALSE(Contains(run.log, "scanning applications"));
}

// Shows when the kernel can settle on an application: one candidate is taken, several need a
// matching -qmk-app, and -qmk-dplugin can reduce several to one.
TEST(KernelProcess, SelectsTheApplication)
{
    struct Case
    {
        std::vector<const char*> plugins;
        const char* arguments;
        int status; // 0 or 1
        std::vector<const char*> lines;
    };
    // A single application is chosen even if -qmk-app names another. Names are compared without
    // regard to case, so test.application.BETA finds the plug-in kplug_app_beta. Disabling that
    // plug-in by name leaves kplug_app_alpha as the one candidate, and it is selected without
    // -qmk-app.
    const Case cases[] = {
        {{"kplug_extension"},
         "",
         1,
         {"No applications available.", "Cannot select application plugin."}},
        {{"kplug_app_alpha"}, "-qmk-app=Other", 0, {"Selected application:\n[kplug_app_alpha]\n"}},
        {{"kplug_app_alpha", "kplug_app_beta"},
         "",
         1,
         {"Multiple applications available.", "Cannot select application plugin."}},
        {{"kplug_app_alpha", "kplug_app_beta"},
         "-qmk-app=test.application.BETA",
         0,
         {"Multiple applications available.", "Selected application:\n[kplug_app_beta]\n"}},
        {{"kplug_app_alpha", "kplug_app_unnamed"},
         "",
         1,
         {"Multiple applications available.", "Cannot select application plugin."}},
        {{"kplug_app_alpha", "kplug_app_beta"},
         "-qmk-dplugin=TEST.APPLICATION.BETA",
         0,
         {"[kplug_app_beta]\n", "Disabled by command-line.\n",
          "Selected application:\n[kplug_app_alpha]\n"}},
    };
    for (const Case& c : cases)
    {
        KernelSandbox sandbox;
        for (const char* plugin : c.plugins)
            sandbox.AddPlugin(plugin);
        sandbox.AddVideoPlugins();
        const KernelRun run = sandbox.Run(c.arguments);
        // Compares failure with failure, so any nonzero exit status satisfies a case that expects
        // 1.
        EXPECT_EQ(run.status != 0, c.status != 0) << c.arguments << run.output;
        // Each text is searched for in the whole log by itself, so their order is not part of this
        // test.
        for (const char* line : c.lines)
            EXPECT_TRUE(Contains(run.log, line)) << c.arguments << ": " << line << "\n" << run.log;
        EXPECT_TRUE(Contains(run.log, c.status ? "Error occured." : "Clean exit.")) << run.log;
    }
}

TEST(KernelProcess, KeptLogIsCopiedIntoTheProfileDirectoryAndTheTemporaryOneRemoved)
{
    KernelSandbox sandbox;
    sandbox.AddPlugin("kplug_app_alpha");
    sandbox.AddVideoPlugins();
    // An earlier run's log is overwritten.
    const fs::path profileLog = sandbox.Config() / "kplug_app_alpha" / "kplug_app_alpha.log";
    // The stream below creates the file but not its folders, so these have to exist first.
    fs::create_directories(profileLog.parent_path());
    std::ofstream(profileLog) << "earlier run";
    const KernelRun run = sandbox.Run("");
    EXPECT_EQ(run.status, 0) << run.output;
    const std::string log = ReadFile(profileLog);
    // The copy must hold the closing lines of the log too, so it has to be made after they are
    // written.
    EXPECT_TRUE(Contains(log, "Auto-closing.\n")) << log;
    EXPECT_TRUE(Contains(log, "qm_kernel log closed @"));
    EXPECT_FALSE(Contains(log, "earlier run"));
    // Once the copy is in the profile folder the temporary file is removed, so a successful run
    // leaves one log and not two.
    EXPECT_TRUE(sandbox.TempLogs().empty());
}

// A start refused by a single-instance flag is a failed run: the refusal
// reaches standard error, the exit status is 1 and the temporary log is kept
// and named. Another instance holding a flag and a flag that cannot be made
// (the runtime folder a file, or missing) say different things.
TEST(KernelProcess, ARefusedStartFailsAndSaysWhy)
{
    // Must equal the name that the kernel forms for this application. With any other name the test
    // would hold an unrelated flag and the kernel would start.
    const std::string application =
        "quillomardTest.Application.Alpha" + quillomard::UID(0x4B, 0x45, 0x52, 1).ToString();
    struct Case
    {
        // Label of the case, shown with each failure through SCOPED_TRACE.
        const char* what;
        // Takes the flag, or spoils the runtime folder, before the run.
        std::function<std::unique_ptr<quillomard::SingleInstanceFlagSentry>(KernelSandbox&)> before;
        // The line on standard error, whole or (flag problems) its start and end.
        std::string line;
        // Empty when the start of the line is enough; otherwise the text after the lock file's
        // name, which the test does not know in full.
        std::string end;
        // Whether the profile folder exists after the refusal, which tells how far the start had
        // come.
        bool profileMade;
    };
    // Returns a function that takes a flag and hands over its ownership. The name is captured by
    // copy, because the returned function is called long after the argument of hold is gone.
    const auto hold = [](const std::string& name)
    {
        return [name](KernelSandbox& sandbox)
        {
            ::setenv("XDG_RUNTIME_DIR", sandbox.RunDir().c_str(), 1);
            // An empty name stands for the flag of the profile folder. It contains the sandbox's
            // path and can be formed only here, when the sandbox exists.
            auto flag = std::make_unique<quillomard::SingleInstanceFlagSentry>(
                name.empty()
                    ? "Local\\" + (sandbox.Config() / "kplug_app_alpha").string() + "/qm_kernel"
                    : name,
                true);
            // If the flag were not acquired, the kernel would find it free and the refusal under
            // test would not happen.
            EXPECT_TRUE(flag->IsAcquired());
            return flag;
        };
    };
    // The application's flag is tried before the profile folder is made, the folder's own flag
    // after it, so only the second case leaves a folder behind. RUN stands for the runtime folder,
    // whose path differs for each sandbox.
    const Case cases[] = {
        {"another instance", hold(application),
         "Another instance of \"Test.Application.Alpha\" is already running. Exiting.", "", false},
        {"another kernel in the profile folder", hold(""),
         "Cannot execute multiple kernel instances in same application-profile directory. "
         "Exiting.",
         "", true},
        {"a runtime folder that is a file",
         [](KernelSandbox& sandbox)
         {
             // The folder has to go first, as a file cannot be created under the name of an
             // existing folder. The lock file's path then leads through a file, hence "Not a
             // directory".
             fs::remove(sandbox.RunDir());
             std::ofstream(sandbox.RunDir()) << "x";
             // No flag is held here: the null pointer becomes an empty unique_ptr, and the refusal
             // comes from the spoiled folder alone.
             return nullptr;
         },
         "Cannot make the single-instance flag \"" + application + "\": the lock file " +
             "RUN/quillomard-",
         ".lock cannot be opened (Not a directory). Exiting.", false},
        {"a missing runtime folder",
         [](KernelSandbox& sandbox)
         {
             // Removed and not replaced, so opening the lock file fails with "No such file or
             // directory".
             fs::remove(sandbox.RunDir());
             return nullptr;
         },
         "Cannot make the single-instance flag \"" + application + "\": the lock file " +
             "RUN/quillomard-",
         ".lock cannot be opened (No such file or directory). Exiting.", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        KernelSandbox sandbox;
        sandbox.AddPlugin("kplug_app_alpha");
        // Must stay alive during the run, since destroying the flag would let the kernel start. As
        // it is declared after the sandbox, it is released before the sandbox is taken down.
        const auto flag = c.before(sandbox);
        const KernelRun run = sandbox.Run("");
        EXPECT_EQ(run.status, 1) << run.output;
        std::string line = c.line;
        // Puts the real path in place of RUN. The first two cases do not contain it, so find
        // returns npos and their text stays unchanged.
        if (const std::size_t at = line.find("RUN"); at != std::string::npos)
            line.replace(at, 3, sandbox.RunDir().string());
        const std::vector<std::string> errors = Lines(run.errors);
        // Compares the start and the end of one line and leaves the middle open. An empty end fits
        // every line, so in the first two cases the start decides.
        const auto shown = std::find_if(errors.begin(), errors.end(),
                                        [&](const std::string& e)
                                        { return e.starts_with(line) && e.ends_with(c.end); });
        EXPECT_NE(shown, errors.end()) << run.errors;
        // The refusal must be shown exactly once. Flag problems are counted by their ending, the
        // others by the line itself.
        EXPECT_EQ(Count(run.errors, c.end.empty() ? line : c.end), 1u) << run.errors;
        const std::string named = NamedKeptLog(run.errors);
        ASSERT_FALSE(named.empty()) << run.errors;
        const std::string log = ReadFile(named);
        EXPECT_TRUE(Contains(log, "Error occured.\n")) << log;
        EXPECT_TRUE(Contains(log, line)) << log;
        // Exactly one temporary log may remain, and it must be the one named on standard error.
        EXPECT_EQ(sandbox.TempLogs(), std::vector<fs::path>{fs::path(named)});
        EXPECT_EQ(fs::exists(sandbox.Config() / "kplug_app_alpha"), c.profileMade);
        // The run's log is not copied into the profile folder of another.
        EXPECT_FALSE(fs::exists(sandbox.Config() / "kplug_app_alpha" / "kplug_app_alpha.log"));
    }
}

// A clean run whose log cannot be copied into the profile folder keeps the
// temporary log and says where it is, and why when the profile log is no
// regular file.
TEST(KernelProcess, ALogThatCannotBeCopiedIntoTheProfileFolderIsKeptAndNamed)
{
    KernelSandbox sandbox;
    sandbox.AddPlugin("kplug_app_alpha");
    sandbox.AddVideoPlugins();
    const fs::path profileLog = sandbox.Config() / "kplug_app_alpha" / "kplug_app_alpha.log";
    // Makes a directory at the very path of the log file, so the copy has no file to write to.
    fs::create_directories(profileLog);
    const KernelRun run = sandbox.Run("");
    // Losing the copy does not turn a clean run into a failed one; the user is told on standard
    // error instead.
    EXPECT_EQ(run.status, 0) << run.output;
    const std::vector<fs::path> temporary = sandbox.TempLogs();
    // Fatal unless there is exactly one log, because front() is used below.
    ASSERT_EQ(temporary.size(), 1u);
    EXPECT_TRUE(Contains(run.errors, "qm_kernel: the log could not be copied to " +
                                         profileLog.string() + " (a directory); it is kept in " +
                                         temporary.front().string() + "\n"))
        << run.errors;
    // The kept file must hold the end of the run too, not just what was logged before the copy was
    // tried.
    EXPECT_TRUE(Contains(ReadFile(temporary.front()), "Clean exit.\n"));
}

// Exceptions thrown out of the application's level, one derived from std::exception and one a
// plain int. The int is treated as a hard exception, and the rethrow option decides whether the
// process then exits or aborts.
TEST(KernelProcess, FailuresOutOfLevelOneAreReportedAndEndTheLogWindow)
{
    struct Case
    {
        const char* arguments;
        bool exits; // false: the rethrow aborts the process (the shell reports 128 + SIGABRT)
        std::vector<const char*> lines;
    };
    // Developer mode turns the rethrow on, so "int -qmk-devmode" aborts, and its log must still be
    // closed before that. Adding -qmk-nohre overrides developer mode, and the same exception ends
    // in an ordinary exit with status 1.
    const Case cases[] = {
        {"std",
         true,
         {"----- Exception caught -----\nstd::runtime_error\n! Fixture application fails in the "
          "standard way.\n",
          "Error occured.\nWaiting close confirmation.\n"}},
        {"int",
         true,
         {"----- Hard exception caught at kernel-level 0 -----\nHard rethrow enabled: false\n",
          "Error occured.\nWaiting close confirmation.\n"}},
        {"int -qmk-devmode",
         false,
         {"Hard rethrow enabled: true\n", "Terminating log-window thread.\n",
          "Rethrowing hard-exception from kernel-level: 0\n", "qm_kernel log closed @"}},
        {"int -qmk-devmode -qmk-nohre", true, {"Hard rethrow enabled: false\n", "Error occured."}},
    };
    for (const Case& c : cases)
    {
        KernelSandbox sandbox;
        sandbox.AddPlugin("kplug_app_failing");
        const KernelRun run = sandbox.Run(c.arguments);
        // With the usual Linux value of 6 for SIGABRT the second branch expects 134. An ordinary
        // failure exits with 1, so the two endings cannot be confused.
        if (c.exits)
            EXPECT_EQ(run.status, 1) << c.arguments << run.output;
        else
            EXPECT_EQ(run.status, 128 + SIGABRT) << c.arguments << run.output;
        for (const char* line : c.lines)
            EXPECT_TRUE(Contains(run.log, line)) << c.arguments << ": " << line << "\n" << run.log;
        // The application failed outside its regular course, so its cleanup hook must not be
        // called, whichever way the process ends.
        EXPECT_FALSE(Contains(run.log, "Fixture application cleanup")) << c.arguments;
    }
}

// Pins the start-up sequence of an ordinary run: automatic registration comes before the
// application's Initialize, the lists of what is registered after it, and then the scans from
// generic extensions to video renderers.
TEST(KernelProcess, StartupRegistersTheCodecsInitialisesTheApplicationAndScansInOrder)
{
    KernelSandbox sandbox;
    sandbox.AddPlugin("kplug_app_alpha");
    sandbox.AddVideoPlugins();
    const KernelRun run = sandbox.Run("");
    EXPECT_EQ(run.status, 0) << run.output << run.log;
    // The registration lines form one string and must follow each other without a gap. The lists
    // further down are open entries, so additional codecs, fonts or cursors do not break the test.
    ExpectInOrder(
        run.log, {"Changing process-directory to: ",
                  "----- auto init -----\n",
                  "Fixture application: QueryAutoInit, developer mode off\n",
                  "Registering signal-codecs\nRegistering image-codecs\nRegistering volume-codecs\n"
                  "Registering standard tile-textures\nRegistering standard fonts\n"
                  "Registering standard cursors\n\n",
                  "----- application init -----\n",
                  "Fixture application: Initialize\n",
                  "\n----- post-init info -----\n",
                  "\nRegistered signal-codecs:\nSignalEncoder/QMDP",
                  "\nRegistered image-codecs:\nImageEncoder/GDI+",
                  "ImageEncoder/QMDP",
                  "ImageDecoder/GDI+",
                  "ImageDecoder/QMDP",
                  "\nRegistered volume-codecs:\nVolumeEncoder/QMDP",
                  "\nRegistered tile-textures:\n",
                  "\nRegistered fonts:\n",
                  "\nCursors:\n",
                  "\nShaders:\n",
                  "\nForcing initial gui sync\n",
                  "----- scanning generic-extensions -----",
                  "----- setting-up generic-extensions used by kernel -----\n\n",
                  "----- setting-up generic-extensions used by application -----\n"
                  "Fixture application: ConnectGenericExtensions\n\n",
                  "----- scanning direct-input-proxies -----",
                  "----- scanning human-interface-device-drivers",
                  "----- scanning video-subsystems -----",
                  "----- scanning video-renderers -----",
                  "----- end startup -----\nFixture application: EndStartup\n\n",
                  "----- application cleanup -----\nCleanExitFlag = 1\n",
                  "Clean exit."});
    EXPECT_FALSE(Contains(run.log, "Component hierarchy:"));
    EXPECT_FALSE(Contains(run.log, "Installed system-fonts:"));
    // This line appears when the application switches developer mode itself, which the fixture
    // does here only on the word dev-on.
    EXPECT_FALSE(Contains(run.log, "DeveloperMode changed to"));
}

// Two ways into developer mode are compared: the application switching it on during its start-up,
// and the command line setting it before the application is asked.
TEST(KernelProcess, ApplicationChoosesTheAutomaticInitialisationAndDeveloperMode)
{
    KernelSandbox sandbox;
    sandbox.AddPlugin("kplug_app_alpha");
    sandbox.AddVideoPlugins();
    const KernelRun run = sandbox.Run("autoinit-off dev-on");
    EXPECT_EQ(run.status, 0) << run.output << run.log;
    // The application init heading follows QueryAutoInit directly, so nothing was registered in
    // between. QueryAutoInit still reports developer mode off, because the application's change
    // takes effect later and is logged as a change.
    ExpectInOrder(run.log, {"----- auto init -----\nFixture application: QueryAutoInit, "
                            "developer mode off\n\n----- application init -----\n",
                            "\n----- post-init info -----\n\nForcing initial gui sync\n",
                            "\nDeveloperMode changed to: true\n", "Clean exit."});
    // Covers both the registration steps and, with the next check, the lists that would otherwise
    // follow the post-init heading.
    EXPECT_FALSE(Contains(run.log, "Registering"));
    EXPECT_FALSE(Contains(run.log, "Registered"));
    // Developer mode asked for on the command line reaches the application.
    KernelSandbox devSandbox;
    devSandbox.AddPlugin("kplug_app_alpha");
    devSandbox.AddVideoPlugins();
    const KernelRun dev = devSandbox.Run("-qmk-devmode");
    EXPECT_TRUE(Contains(dev.log, "Fixture application: QueryAutoInit, developer mode on\n"))
        << dev.log;
    // The mode was on from the beginning, so there is no change to report.
    EXPECT_FALSE(Contains(dev.log, "DeveloperMode changed to"));
}

TEST(KernelProcess, FailedApplicationStartupHooksFailTheRunWithoutCleanup)
{
    struct Case
    {
        const char* arguments;
        std::vector<const char*> lines;
    };
    // The exception from Initialize is logged and then followed by a KernelException from level1,
    // so two reports appear. The one from EndStartup is logged once and ends the run without a
    // second report.
    const Case cases[] = {
        {"fail-initialize",
         {"Fixture application: Initialize\n",
          "----- Exception caught -----\n"
          "quillomard::ApplicationException\n",
          "! Fixture application fails to initialize.",
          "----- Exception caught -----\nquillomard::KernelException\n"
          "@ qm_kernel/source/private/level1(",
          "! Application failed to initialize.", "Error occured."}},
        {"fail-endstartup",
         {"Fixture application: EndStartup\n",
          "----- Exception caught -----\nquillomard::ApplicationException\n",
          "! Fixture application fails to end start-up.", "Error occured."}},
    };
    for (const Case& c : cases)
    {
        KernelSandbox sandbox;
        sandbox.AddPlugin("kplug_app_alpha");
        sandbox.AddVideoPlugins();
        const KernelRun run = sandbox.Run(c.arguments);
        EXPECT_EQ(run.status, 1) << c.arguments << run.output;
        // The braces build a vector of strings from the two iterators, as the case stores plain
        // character pointers.
        ExpectInOrder(run.log, {c.lines.begin(), c.lines.end()}, c.arguments);
        // An application whose start-up failed is not asked to clean up. The text does not match
        // CleanupSubsystems, which is a different hook.
        EXPECT_FALSE(Contains(run.log, "Fixture application cleanup")) << c.arguments;
    }
    // A failed initialisation scans nothing more.
    KernelSandbox sandbox;
    sandbox.AddPlugin("kplug_app_alpha");
    sandbox.AddVideoPlugins();
    // The generic extensions are scanned after Initialize, so a failure in that hook must leave
    // this heading out of the log.
    EXPECT_FALSE(Contains(sandbox.Run("fail-initialize").log, "scanning generic-extensions"));
}

// The plug-in directory is the start directory, and one removed under the
// process has no name left to ask for: the run fails one check earlier than
// the plug-in directory's, at the process directory.
TEST(KernelProcess, RemovedStartDirectoryFailsAsAnUnreportedProcessDirectory)
{
    KernelSandbox sandbox;
    // A folder of its own, so that removing it leaves the sandbox's other folders in place.
    const fs::path gone = sandbox.Root() / "gone";
    fs::create_directories(gone);
    // The kernel starts in a directory that is removed under it.
    const std::string arguments;
    // The program is started by hand through a shell, because the start directory has to disappear
    // between entering it and launching the kernel.
    const fs::path kernel = BuiltFile(std::string("qm_kernel") + QM_TEST_VARIANT_SUFFIX);
    // The shell enters the folder, removes it and then starts the kernel inside it; && stops the
    // chain if a step fails. The paths are quoted against spaces, and 2>&1 sends standard error
    // into the same pipe, where the test reads the message.
    const std::string command = "cd '" + gone.string() + "' && rmdir '" + gone.string() +
                                "' && env QM_WINDOW_BACKEND=headless TMPDIR='" +
                                sandbox.Temp().string() + "' '" + kernel.string() + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[256];
    // Reads until the kernel closes its end. Closing the pipe earlier could cut off the output or
    // end the kernel while it is still writing.
    while (std::fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    const int result = ::pclose(pipe);
    // pclose returns a wait status and not an exit code, so the macros are needed to take the code
    // out of it.
    EXPECT_TRUE(WIFEXITED(result) && WEXITSTATUS(result) != 0) << output;
    EXPECT_TRUE(Contains(output, "Exception Caught")) << output;
    EXPECT_TRUE(Contains(output, "OS failed to report process-directory.")) << output;
    // This message belongs to the next check, which must not be reached when the process directory
    // itself has no name.
    EXPECT_FALSE(Contains(output, "Cannot find plugin-directory: ")) << output;
    // No temporary log is left behind, so the reason for the failure has to be found in the output
    // read above.
    EXPECT_TRUE(sandbox.TempLogs().empty());
}

} // namespace
