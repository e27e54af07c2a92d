// SPDX-License-Identifier: MIT
#include "support/uitest.h"

#include <QDialog>
#include <QTimer>
#include <QWidget>

namespace uitest {

namespace {

// The test function (with its data row) that armed a step; a step still armed
// when another test runs belongs to nobody and is dropped.
QByteArray CurrentTest()
{
    // Both of QtTest's getters return null outside a running test, which gives an empty name here.
    // For a data-driven test the row tag is joined on, as in "opens/empty", so two rows of one
    // function count as different tests.
    QByteArray name = QTest::currentTestFunction() ? QTest::currentTestFunction() : "";
    if (QTest::currentDataTag())
        name += QByteArray("/") + QTest::currentDataTag();
    return name;
}

void TryDrive(std::function<void(QWidget*)> drive, QByteArray test)
{
    // Checked again on each retry, so the polling ends by itself once the function or the data row
    // has changed.
    if (CurrentTest() != test) {
        qWarning("a modal step armed in %s found no dialog", test.constData());
        return;
    }
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog || !dialog->isVisible()) {
        // The retry is a new timer and not a loop, because the event loop has to run for the
        // dialog to be shown.
        QTimer::singleShot(5, qApp, [drive = std::move(drive), test]() mutable {
            TryDrive(std::move(drive), test);
        });
        return;
    }
    // The wait below runs events and `drive` may close the dialog, and either can delete it; the
    // guard then turns null.
    const QPointer<QWidget> guard(dialog);
    // Not QTest::qWaitForWindowActive: it counts a dialog as active while its
    // owner still has the focus.
    if (!QTest::qWaitFor([&guard] { return !guard || guard->isActiveWindow(); }) || !guard) {
        // Reached on a timeout and also when the dialog was deleted during the wait. Closing it
        // lets the exec() that is waiting return.
        QTest::qFail("the modal dialog never became active", __FILE__, __LINE__);
        if (guard)
            CloseModal(guard);
        return;
    }
    drive(dialog);
    if (guard && guard->isVisible() && QTest::currentTestFailed())
        CloseModal(guard);
}

}  // namespace

void WhenModalOpen(std::function<void(QWidget* dialog)> drive)
{
    // The zero timer fires only when events are next processed, normally inside the exec() that
    // follows. CurrentTest() is evaluated now, at arming, not when the timer fires.
    QTimer::singleShot(0, qApp, [drive = std::move(drive), test = CurrentTest()]() mutable {
        TryDrive(std::move(drive), test);
    });
}

void CloseModal(QWidget* dialog)
{
    if (auto* d = qobject_cast<QDialog*>(dialog))
        d->reject();
    else
        dialog->close();
}

ModalWatchdog::ModalWatchdog(std::chrono::milliseconds limit) : limit_(limit), poll_(new QTimer)
{
    poll_->setInterval(100);
    // The timer is also the context object, so deleting it in the destructor ends the connection
    // and the captured `this` is not used afterwards.
    QObject::connect(poll_, &QTimer::timeout, poll_, [this] { Poll(); });
    poll_->start();
}

ModalWatchdog::~ModalWatchdog()
{
    delete poll_;
}

void ModalWatchdog::Poll()
{
    QWidget* modal = QApplication::activeModalWidget();
    // A nested dialog, or the return to the outer one, starts the time again: the limit holds for
    // one unbroken stretch as the active modal window.
    if (modal != watched_) {
        watched_ = modal;
        since_ = std::chrono::steady_clock::now();
        return;
    }
    if (modal && std::chrono::steady_clock::now() - since_ > limit_) {
        QTest::qFail(("modal window '" + modal->windowTitle().toUtf8() + "' left open").constData(),
                     __FILE__, __LINE__);
        CloseModal(modal);
        // Forgetting the window gives one that refuses to close a full new limit before the next
        // failure.
        watched_ = nullptr;
    }
}

void DoubleClick(QWidget* widget, QPoint pos, Qt::KeyboardModifiers modifiers)
{
    QTest::mouseClick(widget, Qt::LeftButton, modifiers, pos);
    QTest::mouseDClick(widget, Qt::LeftButton, modifiers, pos);
    QTest::mouseRelease(widget, Qt::LeftButton, modifiers, pos);
}

void TypeText(QWidget* widget, const QString& text)
{
    for (QChar c : text) {
        // Qt's key code of a printable key is its capital letter's code point.
        const auto key = static_cast<Qt::Key>(c.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Click, widget, key, QString(c), Qt::NoModifier);
    }
}

void UseOffscreenPlatform()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

}  // namespace uitest
