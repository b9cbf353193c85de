#include "ProgramMain.h"

#include "AppError.h"
#include "EngineSetup.h"
#include "ErrorHandler.h"
#include "HostedBrowser.h"
#include "InstanceGuard.h"
#include "InterfaceLanguage.h"
#include "MessageBoxes.h"
#include "ShellTexts.h"
#include "StartupTimes.h"
#include "WbPopup.h"
#include "ip.h"

#include <chrono>
#include <cstdlib>
#include <thread>

namespace vocab {

namespace {

// How long the program may take to end once the main window is gone.
constexpr std::chrono::seconds EndingLimit{3};

// Ends the process with `code` once `limit` has passed, should it still
// be ending by then.
void EndWithin(std::chrono::seconds limit, int code)
{
    std::thread([limit, code] {
        std::this_thread::sleep_for(limit);
        std::_Exit(code);
    }).detach();
}

} // namespace

int ProgramMain(int argc, char **argv)
{
    prepareWebEngine();
    Application app(argc, argv);
    // Before any box and before the engine starts, which reads the locale once.
    UseRussianInterface();
    QCoreApplication::setApplicationName(texts::ApplicationTitle);
    // The window may hide into the tray; the program ends when the main
    // window really closes, not when the last visible window goes away.
    QApplication::setQuitOnLastWindowClosed(false);

    std::unique_ptr<NamedInstanceGuard> guard;
    try {
        guard = NamedInstanceGuard::tryAcquire(texts::InstanceMutexName);
    } catch (const AppError &error) {
        // No lock file, so no way to tell whether another copy runs.
        MessageBox(error.message(), texts::ApplicationTitle, MB_OK | MB_ICONERROR, nullptr, Qt::PlainText);
        return 1;
    }
    if (!guard) {
        MessageBox(texts::AlreadyRunning, texts::ApplicationTitle, MB_OK);
        return 0;
    }

    // The browser component's module lives from here until after the window.
    HostedBrowserModuleScope browserModule;
    // The right-button hook over the article view, after the browser's module.
    WbPopupScope rightButtonHook;
    int result = 0;
    {
        TForm1 form;
        form.show();
        WatchStartupTimes(form);
        result = app.exec();
    }
    // Everything the program keeps is saved by now; what is left is taking
    // the engine down, and it waits for every load still under way. A local
    // file that never answers (a picture on a share that hangs) would keep
    // the program from ending for as long.
    EndWithin(EndingLimit, result);
    guard.reset();
    return result;
}

} // namespace vocab
