// Opens the log window, fed by a console buffer with a few hundred lines and
// a writer that adds a line now and then, beside the two test windows.
//
//   logwindow_example [--seconds N] [--png FOLDER]
//
// With a display the windows stay until the log window is closed (Escape, the
// close gadget, Alt+F4) or N seconds have passed. --png paints each window
// once, writes its pixels to FOLDER/logwindow.png, popup.png and
// overlapped.png, and ends; with the headless back end that is how a test
// looks at them.
#include "basetools/consolebuffers.h"
#include "basetools/consoleoutputwindow.h"
#include "basetools/effectors.h"
#include "basetools/toplevelwindow.h"
#include "basetools/winutils.h"
#include "platform/paint/pngfile.h"
#include "platform/thread.h"
#include "platform/window/window.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

using namespace quillomard;

namespace
{

struct Options
{
    unsigned int seconds = 0; // 0: until the log window closes
    std::string pngFolder;
};

bool ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string option = argv[i];
        if (option == "--seconds" && i + 1 < argc)
            options.seconds = static_cast<unsigned int>(std::strtoul(argv[++i], nullptr, 10));
        else if (option == "--png" && i + 1 < argc)
            options.pngFolder = argv[++i];
        else
            return false;
    }
    return true;
}

// A few hundred lines of every output type, some wider than the window.
void WriteSampleLines(ConsoleBuffers& console)
{
    std::unique_ptr<ConsoleOutputStream> out(console.CreateOutputStream());
    const OutputStream::eOutputType types[] = {
        OutputStream::e_ot_info,      OutputStream::e_ot_warning, OutputStream::e_ot_error,
        OutputStream::e_ot_attention, OutputStream::e_ot_query,   OutputStream::e_ot_echo,
        OutputStream::e_ot_debug};
    const char* names[] = {"info", "warning", "error", "attention", "query", "echo", "debug"};
    for (int i = 0; i < 300; ++i)
    {
        const int t = i % 7 == 0 ? i / 7 % 7 : 0;
        out->SetCurrentOutputType(types[t]);
        *out << "Line " << i << ": " << names[t] << " text";
        if (i % 25 == 0)
            *out << " that goes on and on, wider than the window, so that the column"
                    " gadget has something to scroll through, up to its very end";
        *out << std::endl;
    }
}

bool WritePixels(platform::HWND hwnd, const std::string& path)
{
    platform::WindowPixels pixels;
    if (!platform::GetWindowPixels(hwnd, pixels))
        return false;
    const platform::paint::PixelBuffer view{pixels.pixels, pixels.width, pixels.height,
                                            pixels.stride, true};
    return platform::paint::WritePng(view, path);
}

// Takes every message that waits, so each window has painted.
void Settle()
{
    platform::MSG msg;
    while (platform::PeekMessage(msg, platform::PM_REMOVE))
    {
        if (msg.message == platform::WM_QUIT)
            continue;
        platform::TranslateMessage(msg);
        platform::DispatchMessage(msg);
    }
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options))
    {
        std::cerr << "usage: logwindow_example [--seconds N] [--png FOLDER]\n";
        return 2;
    }

    if (options.pngFolder.empty() && options.seconds == 0 &&
        std::string(platform::GetWindowBackendName()) == "headless")
    {
        std::cerr << "Without a display nobody could close the windows: give --png FOLDER to "
                     "look at them, or --seconds N.\n";
        return 2;
    }

    ConsoleBuffers console;
    console.SetMaxOutputLines(1000);
    WriteSampleLines(console);

    if (!options.pngFolder.empty())
    {
        // Everything on this thread: paint once, write the pictures, end.
        std::error_code error;
        std::filesystem::create_directories(options.pngFolder, error);
        ConsoleOutputWindow log;
        log.SetTextSource(&console.GetOutputBuffer());
        log.EnableCloseGadget(true);
        log.Show();
        log.SetPositionAndSize(24, 424, 976, 320);
        TopLevelWindowTestPopup popup;
        TopLevelWindowTestOverlapped overlapped;
        Settle();
        const bool written =
            WritePixels(log.GetHWND(), options.pngFolder + "/logwindow.png") &&
            WritePixels(popup.GetHWND(), options.pngFolder + "/popup.png") &&
            WritePixels(overlapped.GetHWND(), options.pngFolder + "/overlapped.png");
        log.SetTextSource(nullptr);
        if (!written)
        {
            std::cerr << "The window pictures could not be written to " << options.pngFolder
                      << ".\n";
            return 1;
        }
        std::cout << "Wrote logwindow.png, popup.png and overlapped.png to " << options.pngFolder
                  << ".\n";
        return 0;
    }

    // The log window lives on a thread of its own, as the kernel keeps it.
    const unsigned int mainThread = platform::GetCurrentThreadId();
    std::mutex lock;
    std::condition_variable changed;
    platform::HWND logWindow = 0;
    bool logDone = false;
    std::thread logThread(
        [&]
        {
            {
                ConsoleOutputWindow log;
                log.SetTextSource(&console.GetOutputBuffer());
                log.SetTitleText("quillomard log window");
                log.EnableCloseGadget(true);
                log.Show();
                log.SetPositionAndSize(24, 424, 976, 320);
                log.FocusOnLastLine();
                {
                    const std::lock_guard<std::mutex> guard(lock);
                    logWindow = log.GetHWND();
                }
                changed.notify_all();
                win_utils::RunStandardMessageLoop();
                log.SetTextSource(nullptr);
            }
            {
                const std::lock_guard<std::mutex> guard(lock);
                logDone = true;
            }
            changed.notify_all();
            platform::PostThreadMessage(mainThread, platform::WM_QUIT, 0, 0);
        });
    {
        std::unique_lock<std::mutex> guard(lock);
        changed.wait(guard, [&] { return logWindow != 0; });
    }

    // New output now and then shows the window following the last line.
    std::thread writer(
        [&]
        {
            std::unique_ptr<ConsoleOutputStream> out(console.CreateOutputStream());
            for (int n = 1;; ++n)
            {
                std::unique_lock<std::mutex> guard(lock);
                if (changed.wait_for(guard, std::chrono::milliseconds(700),
                                     [&] { return logDone; }))
                    return;
                guard.unlock();
                *out << e_info << "Live line " << n << std::endl;
            }
        });

    {
        TopLevelWindowTestPopup popup;
        TopLevelWindowTestOverlapped overlapped;
        if (options.seconds > 0)
            platform::SetTimer(0, 1, options.seconds * 1000, nullptr);
        platform::MSG msg;
        while (platform::GetMessage(msg))
        {
            if (msg.message == platform::WM_TIMER && msg.hwnd == 0)
                break;
            platform::TranslateMessage(msg);
            platform::DispatchMessage(msg);
        }
        // Closing the log window ends its thread, which ends the writer.
        platform::PostMessage(logWindow, platform::WM_CLOSE, 0, 0);
    }
    logThread.join();
    writer.join();
    return 0;
}
