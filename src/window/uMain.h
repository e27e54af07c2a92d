// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

#include <memory>

#include "controller/main_controller.h"
#include "controller/selection_operations.h"
#include "window/qt_check_box.h"
#include "window/qt_class_list.h"
#include "window/qt_label.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

// The calculator's main window: its controls laid out at fixed places and bound
// to the controller, which holds the behaviour and the tariff state.
class TfrmMain : public QWidget {
    Q_OBJECT

public:
    // With no selections given, the real selection dialogs are used.
    explicit TfrmMain(std::unique_ptr<SelectionOperations> selections = nullptr,
                      QWidget* parent = nullptr);
    ~TfrmMain() override;

    // Window pixels per layout pixel: DesignScale when the window was made.
    double Scale() const { return scale_; }

    MainController& Controller() { return *controller_; }

    // The controls, children of the window, named after themselves (objectName too).
#define OSAGO_QT_CHECK_BOX(name, enabled, handler) QCheckBox* name = nullptr;
    OSAGO_CHECK_BOXES(OSAGO_QT_CHECK_BOX)
#undef OSAGO_QT_CHECK_BOX
    QComboBox* KbmBox = nullptr;
#define OSAGO_QT_LABEL(name, text) QLabel* name = nullptr;
    OSAGO_LABELS(OSAGO_QT_LABEL)
#undef OSAGO_QT_LABEL
#define OSAGO_QT_BUTTON(name, handler, opens) QPushButton* name = nullptr;
    OSAGO_BUTTONS(OSAGO_QT_BUTTON)
#undef OSAGO_QT_BUTTON
    // Never written by the controller.
    QLabel* TSClassLabel = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Warnings = nullptr;

protected:
    void changeEvent(QEvent* event) override;

private:
    int Px(int layoutPixels) const;
    void SetUpWindow();
    void CreateControls();
    void CreateCheckBoxes();
    void CreateClassList();
    void CreateChoices();
    void CreateBottomRow();
    QCheckBox* MakeCheckBox(const char* name, const char* caption, int left, int top, int width);
    // `made`, when given, is the label to place (of a kind of its own).
    QLabel* MakeLabel(const char* name, const char* text, QRect place, QLabel* made = nullptr);
    QPushButton* MakeButton(const char* name, const char* caption, QRect place);
    QLabel* MakeChoiceLabel(const char* name, int top, int height);
    void SetTabOrder();
    void BindControls();
    void BindButtons();
    void TellChoices();
    void TellPremium();
    void SetUpPremiumCopy();
    void SetUpHelp();  // F1
    void CopyPremium();
    void CopyMakeup();
    void TellMakeup();
    void SetUpUndo();
    void UseSchemeColours();

    double scale_ = 1;
    bool controlsMade_ = false;
    std::unique_ptr<SelectionOperations> selections_;
    // The controls as the controller sees them.
#define OSAGO_QT_CHECK_BOX_BINDING(name, enabled, handler)                                         \
    std::unique_ptr<QtCheckBox> name##Binding_;
    OSAGO_CHECK_BOXES(OSAGO_QT_CHECK_BOX_BINDING)
#undef OSAGO_QT_CHECK_BOX_BINDING
    std::unique_ptr<QtClassList> KbmBoxBinding_;
#define OSAGO_QT_LABEL_BINDING(name, text) std::unique_ptr<QtLabel> name##Binding_;
    OSAGO_LABELS(OSAGO_QT_LABEL_BINDING)
#undef OSAGO_QT_LABEL_BINDING
    std::unique_ptr<MainController> controller_;
};

// The form of the calculator window: the one TfrmMain of the program, set by
// start-up while the window lives, so that the window can be reached by its
// form name (from a debugger, say); nothing in the program needs to read it.
extern TfrmMain* frmMain;
