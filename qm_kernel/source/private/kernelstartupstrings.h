// The kernel's sixteen start-up strings: directories, the temporary log file,
// the command lines, the application's names, the log file's place and the
// main-window text. Level 0 fills most of them, level 1 the rest.
#pragma once

#include <string>

class KernelStartupStrings
{
public:
    std::string ProcessDirectory;
    std::string PluginDirectory;
    std::string UserHomeDirectory;
    std::string UserProfileDirectory;
    std::string TempDirectory;
    std::string TempLogFile;
    std::string CommandLine;
    std::string AppCommandLine;
    std::string AppBaseName;
    std::string AppName;
    std::string SingleInstanceName;
    std::string WorkingDirectory;
    std::string LogDirectory;
    std::string LogFileName;
    std::string LogFilePath;
    std::string MainWindowText;

    // The log in the plug-in directory under "qm_kernel.log", the place it
    // has until the application chooses another.
    void UseDefaultLogPath()
    {
        LogDirectory = PluginDirectory;
        LogFileName = "qm_kernel.log";
        LogFilePath = LogDirectory + LogFileName;
    }
};
