// SPDX-License-Identifier: MIT
#include "app/startup.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/display_check.h"
#include "app/keyboard_layout.h"
#include "app/osago_application.h"
#include "app/start_messages.h"
#include "app/x11_window_names.h"
#include "tables/memory_room.h"
#include "window/uMain.h"

int RunCalculator(int& argc, char** argv, DisplayWait wait)
{
    // Before any thread: under `ulimit -v` Qt's painting threads would use up
    // the address space with malloc arenas, and the window would hang painting.
    ShareOneMallocArenaUnderLimit();
    // Qt would abort with a core dump, or wait for ever; one plain line and status 1 instead.
    DisplayCheck display(argc, argv, std::getenv, wait);
    if (!display.Missing().empty()) {
        std::fprintf(stderr, "%s\n", display.Refusal().c_str());
        return 1;
    }
    KeepRunningOnClosedConnections();
    StartMessages messages([&display] { return display.RefusalWhenQtFails(); });
    // The Russian layout for this program; where it cannot be loaded the keys stay as they are.
    char layoutName[KeyboardLayoutNameLength];
    std::strcpy(layoutName, RussianKeyboardLayout);
    LoadProgramKeyboardLayout(layoutName, KeyboardLayoutActivate);

    OsagoApplication app(argc, argv);
    messages.Started();
    display.Release();  // Qt has its own connection now
    app.SetTitle(QString::fromUtf8(ApplicationTitle));
    // Ties the windows to the desktop entry, which carries the title for the task bar.
    QGuiApplication::setDesktopFileName(QStringLiteral(OSAGO_APP_ID));
    // A child of the application, as long as it lives; the dialogs are named too.
    app.installEventFilter(new X11WindowNames(&app));

    TfrmMain window;
    frmMain = &window;
    window.show();
    const int exitCode = app.exec();
    frmMain = nullptr;
    return exitCode;
}
