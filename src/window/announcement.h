// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>

class QWidget;

// A short spoken message for screen readers, not drawn anywhere: a
// notification that assistive technology is told has just been shown, as a
// hidden live region of a web page would be read. Orca (Debian 12) speaks a
// notification wherever the focus is, while it leaves the name changes of an
// unfocused control unsaid and drops those of every label.
//
// Several Tell calls within one user action (the premium is recomputed twice
// for a vehicle type) are told once, with the last text, after the action;
// and only once the window is active again, so that the screen reader first
// tells where the focus came back to (after a dialog) and then the message.
// A text equal to the last one told is not told again.
class Announcement final : public QObject {
    Q_OBJECT
public:
    explicit Announcement(QWidget& window);

    void Tell(const QString& text);

    // What was last told, or is being told.
    QString Text() const { return told_; }
    QWidget& Window() const { return window_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Deliver();

    QWidget& window_;
    QString pending_;
    QString told_;
    bool posted_ = false;
};
