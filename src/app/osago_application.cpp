#include "app/osago_application.h"

#include <exception>

#include <QMessageBox>

#include "app/error_box_text.h"

OsagoApplication::OsagoApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool OsagoApplication::notify(QObject* receiver, QEvent* event) {
    QString message;
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        message = QString::fromUtf8(error.what());
    } catch (...) {
        message = QString::fromUtf8("Неизвестная ошибка");
    }
    // Shown after the exception is gone; the box runs its own loop through here.
    ShowError(message);
    return false;
}

void OsagoApplication::ShowError(const QString& message) {
    QMessageBox box(QMessageBox::Critical, title_, ErrorBoxText(message), QMessageBox::Ok,
                    activeWindow());
    box.exec();
}
