// SPDX-License-Identifier: MIT
#include "window/uMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

#include <initializer_list>
#include <utility>

#include "dialogs/design_scale.h"
#include "dialogs/qt_selection_operations.h"
#include "dialogs/scheme_colours.h"
#include "dialogs/window_fonts.h"
#include "tables/coefficient_tables.h"
#include "window/exception_relay.h"
#include "window/whole_area_check_box.h"

TfrmMain* frmMain = nullptr;

namespace {

// Layout sizes at 96 dpi.
constexpr int WindowFontPixels = 11;  // 8 points
constexpr int ChoiceFontPixels = 13;  // 10 points, bold
constexpr int TotalFontPixels = 19;   // 14 points, bold
constexpr int CheckBoxHeight = 17;

const QColor TotalGreen(0, 128, 0);
const QColor WarningRed(255, 0, 0);

QString Text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

QIcon ProgramIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48})
        icon.addFile(QStringLiteral(":/icons/osago2006-%1.png").arg(size), QSize(size, size));
    return icon;
}

}  // namespace

TfrmMain::TfrmMain(std::unique_ptr<SelectionOperations> selections, QWidget* parent)
    : QWidget(parent), selections_(std::move(selections))
{
    // The dialogs belong to this window.
    if (!selections_)
        selections_ = std::make_unique<QtSelectionOperations>(std::nullopt, this);
    SetUpWindow();
    CreateControls();
    SetTabOrder();

    inostrannoe_ = std::make_unique<QtCheckBox>(*Inostrannoe);
    bukBox_ = std::make_unique<QtCheckBox>(*BukBox);
    noLimit_ = std::make_unique<QtCheckBox>(*NoLimit);
    knBox_ = std::make_unique<QtCheckBox>(*KnBox);
    jurLico_ = std::make_unique<QtCheckBox>(*JurLico);
    transit_ = std::make_unique<QtCheckBox>(*Transit);
    kbmBox_ = std::make_unique<QtClassList>(*KbmBox);
    baseLabel_ = std::make_unique<QtLabel>(*BaseLabel);
    mestoLabel_ = std::make_unique<QtLabel>(*MestoLabel);
    expLabel_ = std::make_unique<QtLabel>(*ExpLabel);
    powerLabel_ = std::make_unique<QtLabel>(*PowerLabel);
    periodLabel_ = std::make_unique<QtLabel>(*PeriodLabel);
    srokLabel_ = std::make_unique<QtLabel>(*SrokLabel);
    itogo_ = std::make_unique<QtLabel>(*Itogo, QtLabel::Sizing::FitText);
    itogo_->Fit();

    const MainControls controls{*inostrannoe_, *bukBox_,      *noLimit_,   *knBox_,      *jurLico_,
                                *transit_,     *kbmBox_,      *baseLabel_, *mestoLabel_, *expLabel_,
                                *powerLabel_,  *periodLabel_, *srokLabel_, *itogo_};
    // The separator is read from the locale at every use.
    controller_ = std::make_unique<MainController>(
        controls, *selections_, [] { return QLocale().decimalPoint().toStdString(); });
    BindButtons();

    controller_->FormCreate();
}

TfrmMain::~TfrmMain() = default;

int TfrmMain::Px(int layoutPixels) const
{
    return Scaled(scale_, layoutPixels);
}

void TfrmMain::SetUpWindow()
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(Text("Расчет тарифа по ОСАГО (2006г.)"));
    // Task bars and pagers that label a window by its icon name show the title too.
    setWindowIconText(windowTitle());
    setWindowIcon(ProgramIcon());
    // Outer 546 x 408 with an ordinary frame; the controls need 531 x 364 inside.
    // Laid out once, at the scale of the screen that its place lies on.
    move(260, 206);
    scale_ = DesignScale(this);
    resize(Px(538), Px(374));

    setAutoFillBackground(true);
    setFont(WindowFont(Px(WindowFontPixels), false));
}

void TfrmMain::CreateControls()
{
    const auto checkBox = [this](const char* name, const char* caption, int left, int top,
                                 int width) {
        auto* box = new WholeAreaCheckBox(Text(caption), this);
        box->setObjectName(QString::fromLatin1(name));
        box->setGeometry(Px(left), Px(top), Px(width), Px(CheckBoxHeight));
        return box;
    };
    const auto label = [this](const char* name, const char* text, QRect place) {
        auto* result = new QLabel(Text(text), this);
        result->setObjectName(QString::fromLatin1(name));
        result->setTextFormat(Qt::PlainText);
        result->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        result->setGeometry(Px(place.x()), Px(place.y()), Px(place.width()), Px(place.height()));
        return result;
    };
    const auto button = [this](const char* name, const char* caption, QRect place) {
        auto* result = new QPushButton(Text(caption), this);
        result->setObjectName(QString::fromLatin1(name));
        result->setGeometry(Px(place.x()), Px(place.y()), Px(place.width()), Px(place.height()));
        // No default button: Enter presses the button that has the focus, and only it.
        result->setAutoDefault(true);
        result->setDefault(false);
        return result;
    };
    const QFont choiceFont = WindowFont(Px(ChoiceFontPixels), true);
    const auto choiceLabel = [&](const char* name, int top, int height) {
        QLabel* result = label(name, "", QRect(139, top, 391, height));
        result->setWordWrap(true);
        result->setFont(choiceFont);
        result->setAutoFillBackground(true);
        return result;
    };

    Inostrannoe =
        checkBox("Inostrannoe", "Транспортное средство иностранного государства", 8, 3, 286);
    Inostrannoe->setToolTip(Text("Зарегистрир. в иностр. госуд-ве или имеет иностранные "
                                 "транзитные номера или собственник - иностранец"));
    BukBox = checkBox("BukBox", "Беларусь, Украина или Казахстан", 8, 19, 209);
    BukBox->setEnabled(false);
    NoLimit =
        checkBox("NoLimit", "Нет ограничения на кол-во лиц, допущеных к вождению (Ko)", 8, 36, 330);
    KnBox = checkBox("KnBox", "Есть грубые нарушения", 8, 53, 153);
    JurLico = checkBox("JurLico", "Юридическое лицо", 352, 3, 153);
    Transit = checkBox("Transit", "Следует транзитом", 352, 25, 153);

    TSClassLabel = label("TSClassLabel", "Класс по выплатам для ТС:", QRect(336, 56, 141, 13));
    KbmBox = new QComboBox(this);
    KbmBox->setObjectName(QStringLiteral("KbmBox"));
    KbmBox->setEditable(false);
    KbmBox->setGeometry(Px(481), Px(52), Px(50), Px(21));
    for (int item = 0; item < KbmClassCount; ++item) {
        KbmBox->addItem(Text(KbmClassLabels[static_cast<std::size_t>(item)]));
        KbmBox->setItemData(item, QSize(0, Px(13)), Qt::SizeHintRole);
    }
    KbmBox->setMaxVisibleItems(KbmClassCount);
    KbmBox->setCurrentIndex(KbmInitialClass);

    Button1 = button("Button1", "Тип ТС -->", QRect(14, 93, 118, 25));
    BaseLabel = choiceLabel("BaseLabel", 80, 50);
    Button3 = button("Button3", "Нас. пункт (Kt) -->", QRect(14, 139, 118, 25));
    MestoLabel = choiceLabel("MestoLabel", 139, 25);
    Button4 = button("Button4", "Стаж и опыт (Kvs) -->", QRect(14, 184, 118, 25));
    ExpLabel = choiceLabel("ExpLabel", 171, 50);
    Button5 = button("Button5", "Мощность (Km)-->", QRect(14, 226, 118, 25));
    PowerLabel = choiceLabel("PowerLabel", 226, 25);
    Button6 = button("Button6", "Период (Ks) -->", QRect(14, 256, 118, 25));
    PeriodLabel = choiceLabel("PeriodLabel", 256, 25);
    Button7 = button("Button7", "Срок (Kp) -->", QRect(14, 286, 118, 25));
    SrokLabel = choiceLabel("SrokLabel", 286, 25);

    const QFont totalFont = WindowFont(Px(TotalFontPixels), true);
    Label1 = label("Label1", "Тариф:", QRect(8, 313, 70, 24));
    Label1->setFont(totalFont);
    Itogo = label("Itogo", "0", QRect(80, 313, 12, 24));
    Itogo->setFont(totalFont);
    // Four blanks in red: nothing ever writes it.
    Warnings = label("Warnings", "    ", QRect(8, 340, 25, 24));
    Warnings->setFont(totalFont);
    Button2 = button("Button2", "Новый расчет", QRect(402, 318, 113, 25));

    for (QWidget* control : std::initializer_list<QWidget*>{
             Inostrannoe, BukBox, NoLimit, KnBox, JurLico, Transit, TSClassLabel, Button1, Button2,
             Button3, Button4, Button5, Button6, Button7, Label1})
        FitCaption(*control);
    controlsMade_ = true;
    UseSchemeColours();
}

void TfrmMain::UseSchemeColours()
{
    UseWindowFace(*this);
    for (QLabel* choice : {BaseLabel, MestoLabel, ExpLabel, PowerLabel, PeriodLabel, SrokLabel})
        UseChoiceColours(*choice);
    UseTextColour(*Label1, Qt::black, LargeTextContrast, palette().color(QPalette::WindowText));
    UseTextColour(*Itogo, TotalGreen, LargeTextContrast);
    UseTextColour(*Warnings, WarningRed, LargeTextContrast);
}

void TfrmMain::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A new colour scheme of the desktop: every colour pair anew.
    if (controlsMade_ && IsPaletteChange(*event))
        UseSchemeColours();
}

void TfrmMain::SetTabOrder()
{
    QWidget* const order[] = {Button1, Button2,     Button3, Button4, NoLimit, Button5, Button6,
                              Button7, Inostrannoe, JurLico, Transit, KnBox,   KbmBox,  BukBox};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    Button1->setFocus();
}

void TfrmMain::BindButtons()
{
    using Handler = void (MainController::*)();
    const std::pair<QPushButton*, Handler> bindings[] = {
        {Button1, &MainController::Button1Click}, {Button2, &MainController::Button2Click},
        {Button3, &MainController::Button3Click}, {Button4, &MainController::Button4Click},
        {Button5, &MainController::Button5Click}, {Button6, &MainController::Button6Click},
        {Button7, &MainController::Button7Click},
    };
    MainController* const c = controller_.get();
    for (const auto& [button, handler] : bindings) {
        connect(button, &QPushButton::clicked, this, [c, handler = handler] {
            ExceptionRelay::RunFromToolkit([c, handler] { (c->*handler)(); });
        });
    }
}
