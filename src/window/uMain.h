// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

#include <memory>

#include "dialogs/selection_operations.h"
#include "window/main_controller.h"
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
    QCheckBox* Inostrannoe;
    QCheckBox* BukBox;
    QCheckBox* NoLimit;
    QCheckBox* KnBox;
    QCheckBox* JurLico;
    QCheckBox* Transit;
    QLabel* TSClassLabel;
    QComboBox* KbmBox;
    QPushButton* Button1;
    QPushButton* Button3;
    QPushButton* Button4;
    QPushButton* Button5;
    QPushButton* Button6;
    QPushButton* Button7;
    QLabel* BaseLabel;
    QLabel* MestoLabel;
    QLabel* ExpLabel;
    QLabel* PowerLabel;
    QLabel* PeriodLabel;
    QLabel* SrokLabel;
    QLabel* Label1;
    QLabel* Itogo;
    QLabel* Warnings;
    QPushButton* Button2;

protected:
    void changeEvent(QEvent* event) override;

private:
    int Px(int layoutPixels) const;
    void SetUpWindow();
    void CreateControls();
    void SetTabOrder();
    void BindButtons();
    void UseSchemeColours();

    double scale_ = 1;
    bool controlsMade_ = false;
    std::unique_ptr<SelectionOperations> selections_;
    std::unique_ptr<QtCheckBox> inostrannoe_, bukBox_, noLimit_, knBox_, jurLico_, transit_;
    std::unique_ptr<QtClassList> kbmBox_;
    std::unique_ptr<QtLabel> baseLabel_, mestoLabel_, expLabel_, powerLabel_, periodLabel_,
        srokLabel_, itogo_;
    std::unique_ptr<MainController> controller_;
};

// The one main window of the program, set by start-up while it lives.
extern TfrmMain* frmMain;
