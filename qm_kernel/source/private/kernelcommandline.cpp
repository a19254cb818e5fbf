/*
 * Keeps the kernel's own options in one static table and answers from it: names by index, the list
 * of names, the split of a parsed command line into kernel and application arguments, and the help
 * text. The rows stand in the order of the header's enumeration, so an enumerator serves directly
 * as a row index. The table is built on first use and stays constant, and it is the one piece of
 * state here.
 */
#include "private/kernelcommandline.h"

#include "basetools/commandlineparser.h"
#include "basetools/effectors.h"

#include <algorithm>

namespace kernel_command_line
{

namespace
{

struct OptionEntry
{
    std::string name;
    std::string valueText; // empty for an option, set for an assignment
    std::string description;
};

// Returns a reference to the array, not a pointer, so that range loops and std::begin/std::end
// still know its bound.
const OptionEntry (&Table())[NumKernelOptions]
{
    // The rows must follow eKernelOption: Option_DisablePlugin is 5, and row 5 is "qmk-dplugin".
    // The compiler rejects a surplus row, but a forgotten one would leave a last row of empty
    // strings.
    static const OptionEntry table[NumKernelOptions] = {
        {"qmk-help", "", "Print kernel-help only."},
        {"qmk-showlog", "", "Auto-expand log-window at startup."},
        {"qmk-logtl", "", "Position log-window at top-left corner of the screen."},
        {"qmk-logtr", "", "Position log-window at top-right corner of the screen."},
        {"qmk-nohidd", "", "Disable all HIDDriver plugins."},
        {"qmk-dplugin", "plugin-name", "Disable specified plugin (case-insensitive)."},
        {"qmk-app", "application-plugin-name",
         "Select among available applications (case-insensitive)."},
        {"qmk-nodinput", "", "Disable DirectInput by default."},
        {"qmk-devmode", "", "Execute in developer-mode."},
        {"qmk-waitclose", "", "Wait close confirmation."},
        {"qmk-dllerror", "", "Enable OS critical-error message-box when loading plugins."},
        {"qmk-nohccl", "", "Disable forced cleanup by kernel-config-loop after hard-exception."},
        {"qmk-hre", "", "Enable hard-exception rethrow at kernel-level-0."},
        {"qmk-nohre", "", "Disable hard-exception rethrow at kernel-level-0."},
        {"qmk-gm-tolerate-missing-device", "",
         "Force gui-manager to tolerate missing input-devices."},
    };
    return table;
}

} // namespace

const std::string& GetOptionName(unsigned int index)
{
    // The index is not checked, so it must be below NumKernelOptions.
    return Table()[index].name;
}

unsigned int GetNumKernelOptions()
{
    return NumKernelOptions;
}

void GetKernelOptionNames(std::vector<std::string>& names)
{
    names.clear();
    names.reserve(NumKernelOptions);
    for (const OptionEntry& entry : Table())
        names.push_back(entry.name);
}

void MakeApplicationCommandLine(const quillomard::CommandLineParser& parser, std::string& out)
{
    out.clear();
    const auto& table = Table();
    for (unsigned int i = 0; i < parser.GetNumArguments(); ++i)
    {
        const quillomard::CommandLineParser::Argument& argument = parser.GetArgument(i);
        const bool isKernelOption =
            std::any_of(std::begin(table), std::end(table),
                        [&](const OptionEntry& entry) { return entry.name == argument.String(); });
        if (!isKernelOption)
            out += argument.MakeFullString() + ' ';
    }
}

void WriteHelp(std::ostream& out, const quillomard::CommandLineParser& parser)
{
    out << quillomard::e_attention
        << quillomard::CaptionEffector("qm_kernel command-line arguments", 5, '-', 1);
    for (const OptionEntry& entry : Table())
    {
        // The value text picks the form: "qmk-dplugin" has one and is written as an assignment,
        // "qmk-help" has none and is written as a plain option.
        out << (entry.valueText.empty() ? parser.FormatOptionHelp(entry.name, entry.description, 0)
                                        : parser.FormatAssignmentHelp(entry.name, entry.valueText,
                                                                      entry.description, 0))
            << '\n';
    }
    out << quillomard::e_info << std::endl;
}

} // namespace kernel_command_line
