// SPDX-License-Identifier: MIT
#include "app/osago_application.h"

#include <QMessageBox>

#include <exception>

#include "app/error_box_text.h"
#include "window/exception_relay.h"

namespace {

QString MessageOf(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QString::fromUtf8("Неизвестная ошибка");
    }
}

}  // namespace

OsagoApplication::OsagoApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // The window's handlers hand their errors over before they reach Qt's code.
    ExceptionRelay::SetSink([this](std::exception_ptr error) { ShowError(MessageOf(error)); });
}

OsagoApplication::~OsagoApplication()
{
    ExceptionRelay::SetSink(nullptr);
}

// A backstop for errors from anywhere else in an event handler.
bool OsagoApplication::notify(QObject* receiver, QEvent* event)
{
    std::exception_ptr error;
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        error = std::current_exception();
    }
    // Shown after the exception is gone; the box runs its own loop through here.
    ShowError(MessageOf(error));
    return false;
}

void OsagoApplication::ShowError(const QString& message)
{
    QMessageBox box(QMessageBox::Critical, title_, ErrorBoxText(message), QMessageBox::Ok,
                    activeWindow());
    box.exec();
}
