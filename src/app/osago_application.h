// SPDX-License-Identifier: MIT
#pragma once

#include <QApplication>
#include <QString>

// The application object. An exception that escapes an event handler ends that
// handler; the event loop then shows its message in an error box and goes on.
class OsagoApplication : public QApplication {
    Q_OBJECT

public:
    OsagoApplication(int& argc, char** argv);
    ~OsagoApplication() override;

    // The program's title, the caption of its error boxes. Not Qt's display name,
    // which Qt would append to every window caption.
    const QString& Title() const { return title_; }
    void SetTitle(const QString& title) { title_ = title; }

    bool notify(QObject* receiver, QEvent* event) override;

protected:
    // A modal box with an error icon and OK; the caption is Title().
    virtual void ShowError(const QString& message);

private:
    QString title_;
};
