// SPDX-License-Identifier: MIT
#include "app/keyboard_layout.h"

#include <QCoreApplication>

#include <cstring>

#include "app/russian_keyboard_filter.h"

namespace {

struct KeyboardLayout {
    const char* Name;
};

constexpr KeyboardLayout Russian{RussianKeyboardLayout};

void PutRussianInForce()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || app->findChild<RussianKeyboardFilter*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    // A child of the application object: it lives exactly as long as the application.
    app->installEventFilter(new RussianKeyboardFilter(app));
}

}  // namespace

KeyboardLayoutHandle LoadKeyboardLayoutA(const char* layoutName, unsigned flags)
{
    if (!layoutName || std::strcmp(layoutName, Russian.Name) != 0)
        return nullptr;
    if (flags & KeyboardLayoutActivate) {
        if (QCoreApplication::instance())
            PutRussianInForce();
        else
            qAddPreRoutine(PutRussianInForce);
    }
    return &Russian;
}
