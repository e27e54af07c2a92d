// SPDX-License-Identifier: MIT
#include "app/startup.h"

#include <cstring>

#include "app/display_gate.h"
#include "app/keyboard_layout.h"
#include "app/osago_application.h"
#include "app/x11_window_names.h"
#include "window/uMain.h"

int RunCalculator(int& argc, char** argv)
{
    if (!DisplayGateOpen(argc, argv))
        return 1;
    // The Russian layout for this program; where it cannot be loaded the keys stay as they are.
    char layoutName[KeyboardLayoutNameLength];
    std::strcpy(layoutName, RussianKeyboardLayout);
    LoadProgramKeyboardLayout(layoutName, KeyboardLayoutActivate);

    OsagoApplication app(argc, argv);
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
