// The console command "var": lists the variables of a variable registry (all,
// those with a name prefix, or one with its details) and sets one given by
// its full name from text. Developer-mode-only variables are set only while
// the kernel runs in developer mode.
#pragma once

#include "basetools/commandinterpreter.h"

namespace quillomard
{

class VariableProxy;
class VariableRegistry;

namespace framework_commands
{

class VariableCmd : public Command
{
public:
    static constexpr const char* s_szDefaultName = "var";
    static constexpr const char* s_szOptionInfo = "i";

    // Works on the kernel's global registry until another is set.
    VariableCmd();

    // The first argument, when a plain string, is the name; the second, when
    // a plain string, the value. An exact name match with "i" prints the
    // details; with a value it is set (the proxy converts and clamps); else
    // every variable with the name as prefix, or all, is printed. Always true.
    bool ParseAndExecute(std::ostream& out, const CommandLineParser& parser,
                         const std::string& commandLine) override;
    void DumpHelp(std::ostream& out, const CommandLineParser& parser) override;

    // Not owned; null selects the kernel's global registry, looked up at use.
    void SetVariableRegistry(VariableRegistry* registry) { m_registry = registry; }
    VariableRegistry& GetVariableRegistry() const;

private:
    // name = value.
    static void DumpVar(std::ostream& out, const VariableProxy& variable);
    static void DumpVarInfo(std::ostream& out, const VariableProxy& variable);

    VariableRegistry* m_registry = nullptr;
};

} // namespace framework_commands
} // namespace quillomard
