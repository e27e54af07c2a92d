// SPDX-License-Identifier: MIT
#include "window/uMain.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QKeySequence>
#include <QLabel>
#include <QLocale>
#include <QPixmap>
#include <QPushButton>

#include <initializer_list>
#include <tuple>
#include <utility>

#include "look/design_scale.h"
#include "look/scheme_colours.h"
#include "look/window_fonts.h"
#include "tables/coefficient_tables.h"
#include "window/announcement.h"
#include "window/exception_relay.h"
#include "window/help_dialog.h"
#include "window/main_window_accessible.h"
#include "window/premium_label.h"
#include "window/qt_selection_operations.h"
#include "window/whole_area_check_box.h"

TfrmMain* frmMain = nullptr;

namespace {

// Layout sizes at 96 dpi.
constexpr int ChoiceFontPixels = 13;  // 10 points, bold
constexpr int TotalFontPixels = 19;   // 14 points, bold
constexpr int CheckBoxHeight = 17;

const QColor TotalGreen(0, 128, 0);
const QColor WarningRed(255, 0, 0);

QString Text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// A button's caption as a screen reader should say it: without the arrow.
QString SpokenCaption(const QPushButton& button)
{
    return button.text().remove(QStringLiteral("-->")).trimmed();
}

// Read as PNG outright: a reader left to find the format by itself loads every
// image plugin (GIF, ICO, JPEG) to ask it first, a millisecond or two of start-up.
QIcon ProgramIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48}) {
        QImageReader reader(QStringLiteral(":/icons/osago2006-%1.png").arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImageReader(&reader));
    }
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
    BindControls();
    TellChoices();
    TellPremium();
    SetUpPremiumCopy();
    SetUpUndo();
    SetUpHelp();
    BindButtons();
    controller_->FormCreate();
    TellMakeup();
}

void TfrmMain::BindControls()
{
#define OSAGO_BIND_CHECK_BOX(name, enabled, handler)                                               \
    name->setEnabled(enabled);                                                                     \
    name##Binding_ = std::make_unique<QtCheckBox>(*name);
    OSAGO_CHECK_BOXES(OSAGO_BIND_CHECK_BOX)
#undef OSAGO_BIND_CHECK_BOX
    KbmBoxBinding_ = std::make_unique<QtClassList>(*KbmBox);
    // The premium sizes itself to its text; the choice labels keep their boxes.
#define OSAGO_BIND_LABEL(name, text)                                                               \
    name->setText(Text(text));                                                                     \
    name##Binding_ = std::make_unique<QtLabel>(                                                    \
        *name, name == Itogo ? QtLabel::Sizing::FitText : QtLabel::Sizing::Fixed);
    OSAGO_LABELS(OSAGO_BIND_LABEL)
#undef OSAGO_BIND_LABEL
    ItogoBinding_->Fit();

#define OSAGO_CHECK_BOX_REF(name, enabled, handler) *name##Binding_,
#define OSAGO_LABEL_REF(name, text) *name##Binding_,
    const MainControls controls{OSAGO_CHECK_BOXES(OSAGO_CHECK_BOX_REF) * KbmBoxBinding_,
                                OSAGO_LABELS(OSAGO_LABEL_REF)};
#undef OSAGO_CHECK_BOX_REF
#undef OSAGO_LABEL_REF
    // The separator is read from the locale at every use.
    controller_ = std::make_unique<MainController>(
        controls, *selections_, [] { return QLocale().decimalPoint().toStdString(); });
}

TfrmMain::~TfrmMain() = default;

int TfrmMain::Px(int layoutPixels) const
{
    return Scaled(scale_, layoutPixels);
}

void TfrmMain::SetUpWindow()
{
    MainWindowAccessible::Install();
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
    // Scaled, the window is kept on the screen, its frame (designed 4 pixels at
    // the sides and bottom, 30 at the top) too; at the designed scale it keeps
    // its designed place.
    if (scale_ != 1)
        KeepWithinScreen(this, QMargins(Px(4), Px(30), Px(4), Px(4)));

    setAutoFillBackground(true);
    setFont(WindowFont(Px(WindowFontPixels), false));
}

QCheckBox* TfrmMain::MakeCheckBox(const char* name, const char* caption, int left, int top,
                                  int width)
{
    auto* box = new WholeAreaCheckBox(Text(caption), this);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(Px(left), Px(top), Px(width), Px(CheckBoxHeight));
    return box;
}

QLabel* TfrmMain::MakeLabel(const char* name, const char* text, QRect place, QLabel* made)
{
    QLabel* result = made ? made : new QLabel(this);
    result->setText(Text(text));
    result->setObjectName(QString::fromLatin1(name));
    result->setTextFormat(Qt::PlainText);
    result->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    result->setGeometry(Px(place.x()), Px(place.y()), Px(place.width()), Px(place.height()));
    return result;
}

QPushButton* TfrmMain::MakeButton(const char* name, const char* caption, QRect place)
{
    auto* result = new QPushButton(Text(caption), this);
    result->setObjectName(QString::fromLatin1(name));
    result->setGeometry(Px(place.x()), Px(place.y()), Px(place.width()), Px(place.height()));
    // No default button: Enter presses the button that has the focus, and only it.
    result->setAutoDefault(true);
    result->setDefault(false);
    return result;
}

QLabel* TfrmMain::MakeChoiceLabel(const char* name, int top, int height)
{
    QLabel* result = MakeLabel(name, "", QRect(139, top, 391, height));
    result->setWordWrap(true);
    result->setFont(WindowFont(Px(ChoiceFontPixels), true));
    result->setAutoFillBackground(true);
    return result;
}

void TfrmMain::CreateControls()
{
    CreateCheckBoxes();
    CreateClassList();
    CreateChoices();
    CreateBottomRow();

    // Every fixed caption: the check boxes, the buttons and the static labels.
#define OSAGO_CAPTIONED(name, ...) name,
    for (QWidget* control : std::initializer_list<QWidget*>{
             OSAGO_CHECK_BOXES(OSAGO_CAPTIONED) OSAGO_BUTTONS(OSAGO_CAPTIONED) TSClassLabel,
             Label1})
        FitCaption(*control);
#undef OSAGO_CAPTIONED
    controlsMade_ = true;
    UseSchemeColours();
}

void TfrmMain::CreateCheckBoxes()
{
    Inostrannoe =
        MakeCheckBox("Inostrannoe", "Транспортное средство иностранного государства", 8, 3, 286);
    Inostrannoe->setToolTip(Text("Зарегистрир. в иностр. госуд-ве или имеет иностранные "
                                 "транзитные номера или собственник - иностранец"));
    BukBox = MakeCheckBox("BukBox", "Беларусь, Украина или Казахстан", 8, 19, 209);
    NoLimit = MakeCheckBox("NoLimit", "Нет ограничения на кол-во лиц, допущеных к вождению (Ko)", 8,
                           36, 330);
    KnBox = MakeCheckBox("KnBox", "Есть грубые нарушения", 8, 53, 153);
    JurLico = MakeCheckBox("JurLico", "Юридическое лицо", 352, 3, 153);
    Transit = MakeCheckBox("Transit", "Следует транзитом", 352, 25, 153);
}

void TfrmMain::CreateClassList()
{
    TSClassLabel = MakeLabel("TSClassLabel", "Класс по выплатам для ТС:", QRect(336, 56, 141, 13));
    KbmBox = new QComboBox(this);
    // Tells assistive technology that the label names the list.
    TSClassLabel->setBuddy(KbmBox);
    KbmBox->setObjectName(QStringLiteral("KbmBox"));
    KbmBox->setEditable(false);
    KbmBox->setGeometry(Px(481), Px(52), Px(50), Px(21));
    for (int item = 0; item < KbmClassCount; ++item) {
        KbmBox->addItem(Text(KbmClassLabels[static_cast<std::size_t>(item)]));
        KbmBox->setItemData(item, QSize(0, Px(13)), Qt::SizeHintRole);
    }
    KbmBox->setMaxVisibleItems(KbmClassCount);
    KbmBox->setCurrentIndex(KbmInitialClass);
}

void TfrmMain::CreateChoices()
{
    Button1 = MakeButton("Button1", "Тип ТС -->", QRect(14, 93, 118, 25));
    BaseLabel = MakeChoiceLabel("BaseLabel", 80, 50);
    Button3 = MakeButton("Button3", "Нас. пункт (Kt) -->", QRect(14, 139, 118, 25));
    MestoLabel = MakeChoiceLabel("MestoLabel", 139, 25);
    Button4 = MakeButton("Button4", "Стаж и опыт (Kvs) -->", QRect(14, 184, 118, 25));
    ExpLabel = MakeChoiceLabel("ExpLabel", 171, 50);
    Button5 = MakeButton("Button5", "Мощность (Km)-->", QRect(14, 226, 118, 25));
    PowerLabel = MakeChoiceLabel("PowerLabel", 226, 25);
    Button6 = MakeButton("Button6", "Период (Ks) -->", QRect(14, 256, 118, 25));
    PeriodLabel = MakeChoiceLabel("PeriodLabel", 256, 25);
    Button7 = MakeButton("Button7", "Срок (Kp) -->", QRect(14, 286, 118, 25));
    SrokLabel = MakeChoiceLabel("SrokLabel", 286, 25);
}

void TfrmMain::CreateBottomRow()
{
    const QFont totalFont = WindowFont(Px(TotalFontPixels), true);
    Label1 = MakeLabel("Label1", "Тариф:", QRect(8, 313, 70, 24));
    Label1->setFont(totalFont);
    Itogo = MakeLabel("Itogo", "", QRect(80, 313, 12, 24), new PremiumLabel(this));
    Itogo->setFont(totalFont);
    // Tells assistive technology that «Тариф:» names the premium.
    Label1->setBuddy(Itogo);
    // Four blanks in red: nothing ever writes it.
    Warnings = MakeLabel("Warnings", "    ", QRect(8, 340, 25, 24));
    Warnings->setFont(totalFont);
    Button2 = MakeButton("Button2", "Новый расчет", QRect(402, 318, 113, 25));
}

void TfrmMain::UseSchemeColours()
{
    UseWindowFace(*this);
#define OSAGO_CHOICE_LABEL(button, label) label,
    for (QLabel* choice : {OSAGO_CHOICES(OSAGO_CHOICE_LABEL)})
        UseChoiceColours(*choice);
#undef OSAGO_CHOICE_LABEL
    UseTextColour(*Label1, Qt::black, LargeTextContrast, palette().color(QPalette::WindowText));
    UseResultColour(*Itogo, TotalGreen);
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
#define OSAGO_TAB_STOP(name) name,
    QWidget* const order[] = {OSAGO_TAB_ORDER(OSAGO_TAB_STOP)};
#undef OSAGO_TAB_STOP
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    Button1->setFocus();
}

void TfrmMain::TellChoices()
{
    // A choice label is named after its button; both are described by the choice.
#define OSAGO_CHOICE(button, label) {button, label, label##Binding_.get()},
    const std::tuple<QPushButton*, QLabel*, QtLabel*> choices[] = {OSAGO_CHOICES(OSAGO_CHOICE)};
#undef OSAGO_CHOICE
    for (const auto& [button, label, adapter] : choices) {
        label->setAccessibleName(SpokenCaption(*button));
        adapter->DescribeWithText(*label);
        adapter->DescribeWithText(*button);
    }
    // Every button is heard without the arrow its caption draws.
#define OSAGO_QT_BUTTON_NAME(name, handler, opens) name->setAccessibleName(SpokenCaption(*name));
    OSAGO_BUTTONS(OSAGO_QT_BUTTON_NAME)
#undef OSAGO_QT_BUTTON_NAME
}

void TfrmMain::TellPremium()
{
    // «Тариф: 4633,20 руб.» when reached; each new amount told wherever the
    // focus is, once per action.
    ItogoBinding_->NameByTrimmedText(Text("руб."));
    auto* news = new Announcement(*this);
    ItogoBinding_->FollowName([news, label = Label1](const QString& amount) {
        news->Tell(label->text() + QLatin1Char(' ') + amount);
    });
}

void TfrmMain::SetUpPremiumCopy()
{
    // The amount is what a user takes elsewhere: selectable with the mouse,
    // «Копировать» on it and Ctrl+C anywhere here.
    Itogo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Itogo->setFocusPolicy(Qt::StrongFocus);  // which the flags reset
    auto* copy = new QAction(Text("Копировать"), this);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WindowShortcut);
    addAction(copy);
    Itogo->addAction(copy);
    Itogo->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(copy, &QAction::triggered, this, &TfrmMain::CopyPremium);

    // What the premium is made of: on the clipboard by Ctrl+Shift+C or the menu,
    // and always in the premium's accessible description.
    auto* copyMakeup = new QAction(Text("Копировать расчет"), this);
    copyMakeup->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    copyMakeup->setShortcutContext(Qt::WindowShortcut);
    addAction(copyMakeup);
    Itogo->addAction(copyMakeup);
    connect(copyMakeup, &QAction::triggered, this, &TfrmMain::CopyMakeup);
    controller_->OnPremiumShown([this] { TellMakeup(); });
}

void TfrmMain::SetUpHelp()
{
    auto* help = new QAction(Text("Справка"), this);
    help->setShortcut(QKeySequence::HelpContents);
    help->setShortcutContext(Qt::WindowShortcut);
    addAction(help);
    connect(help, &QAction::triggered, this, [this] { ShowHelp(this); });
}

void TfrmMain::CopyPremium()
{
    QGuiApplication::clipboard()->setText(Itogo->text().trimmed());
}

void TfrmMain::CopyMakeup()
{
    QGuiApplication::clipboard()->setText(QString::fromStdString(controller_->Makeup()));
}

void TfrmMain::TellMakeup()
{
    Itogo->setAccessibleDescription(QString::fromStdString(controller_->Makeup()));
}

void TfrmMain::SetUpUndo()
{
    // Keys only, as in any editor: Ctrl+Z back, Ctrl+Shift+Z or Ctrl+Y forward.
    const auto add = [this](QList<QKeySequence> keys, void (MainController::*step)()) {
        auto* action = new QAction(this);
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        MainController* const c = controller_.get();
        connect(action, &QAction::triggered, this,
                [c, step] { ExceptionRelay::RunFromToolkit([c, step] { (c->*step)(); }); });
    };
    add({QKeySequence(Qt::CTRL | Qt::Key_Z)}, &MainController::Undo);
    add({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
        &MainController::Redo);
}

void TfrmMain::BindButtons()
{
#define OSAGO_QT_BUTTON_POINTER(name, handler, opens) name,
    QPushButton* const buttons[] = {OSAGO_BUTTONS(OSAGO_QT_BUTTON_POINTER)};
#undef OSAGO_QT_BUTTON_POINTER
    MainController* const c = controller_.get();
    for (std::size_t i = 0; i < std::size(buttons); ++i) {
        const auto handler = MainButtons[i].Click;
        connect(buttons[i], &QPushButton::clicked, this, [c, handler] {
            ExceptionRelay::RunFromToolkit([c, handler] { (c->*handler)(); });
        });
    }
}
