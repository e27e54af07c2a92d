// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>

class QPushButton;
class QTextBrowser;

// The program's help, in Russian: how a calculation goes, what each
// coefficient is, why the premium can be 0, and where the territory file lies
// and how one is made. Read-only text that the keyboard can move through (a
// screen reader reads it line by line); «Закрыть» or Escape closes it.
class HelpDialog final : public QDialog {
    Q_OBJECT
public:
    explicit HelpDialog(QWidget* parent = nullptr);

    QTextBrowser* const Text;
    QPushButton* const CloseButton;
};

// Shows the help modally over `parent` until it is closed.
void ShowHelp(QWidget* parent);
