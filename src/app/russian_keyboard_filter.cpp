// SPDX-License-Identifier: MIT
#include "app/russian_keyboard_filter.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include "app/russian_key_map.h"

namespace {

bool IsCyrillic(const QString& text)
{
    for (const QChar c : text)
        if (c.script() == QChar::Script_Cyrillic)
            return true;
    return false;
}

// The Russian character for the key of `event`, or a null QChar to leave it be.
QChar RussianChar(const QKeyEvent& event)
{
    const QString text = event.text();
    if (text.size() != 1 || !text.at(0).isPrint() || IsCyrillic(text))
        return {};
    if (event.modifiers()
        & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier | Qt::KeypadModifier))
        return {};
    const QChar typed = text.at(0);
    // A letter's case tells Shift and Caps Lock together; other keys only know Shift.
    const bool shifted =
        typed.isLetter() ? typed.isUpper() : event.modifiers().testFlag(Qt::ShiftModifier);
    if (event.nativeScanCode() != 0)
        return RussianCharForScanCode(event.nativeScanCode(), shifted);
    return RussianCharForUsKey(event.key(), shifted);
}

void InstallOnApplication()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || app->findChild<RussianKeyboardFilter*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    // A child of the application object: it lives exactly as long as the application.
    app->installEventFilter(new RussianKeyboardFilter(app));
}

}  // namespace

void InstallRussianKeyboardFilter()
{
    if (QCoreApplication::instance())
        InstallOnApplication();
    else
        qAddPreRoutine(InstallOnApplication);
}

RussianKeyboardFilter::RussianKeyboardFilter(QObject* parent) : QObject(parent) {}

bool RussianKeyboardFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    if (!watched->isWidgetType() || event == delivering_)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const QChar russian = RussianChar(*key);
    if (russian.isNull())
        return false;

    // Qt names a key by its upper-case character, as for a real Russian layout.
    QKeyEvent replacement(key->type(), russian.toUpper().unicode(), key->modifiers(),
                          key->nativeScanCode(), key->nativeVirtualKey(), key->nativeModifiers(),
                          QString(russian), key->isAutoRepeat(), key->count(), key->device());
    // Delivered in full here, passing on to the parents too if the widget ignores it.
    struct Delivery {
        const QKeyEvent*& slot;
        const QKeyEvent* outer;
        ~Delivery() { slot = outer; }
    } delivery{delivering_, delivering_};
    delivering_ = &replacement;
    QCoreApplication::sendEvent(watched, &replacement);
    key->accept();
    return true;
}
