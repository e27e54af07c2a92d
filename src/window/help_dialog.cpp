// SPDX-License-Identifier: MIT
#include "window/help_dialog.h"

#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <filesystem>
#include <system_error>

#include "look/design_scale.h"
#include "look/window_fonts.h"
#include "tables/territory_file.h"

namespace {

// Builds the help window and runs it modally. ShowHelp makes a new dialog for each call, and its
// constructor fills the text browser with one block of HTML, into which the current location of
// the territory file is put. The path is therefore looked up again at each opening. No state is
// kept between two openings.
constexpr int BodyPixels = 13;  // 10 points at 96 dpi: text to be read, not a form

// Where the file really lies: the package links the program's Towns folder
// to /etc/osago2006/Towns.
QString TerritoryFileText()
{
    // An empty path means there is no location to show, so the help falls back on a general phrase
    // naming the file within the program's folder.
    const std::filesystem::path beside = TerritoryFilePath();
    if (beside.empty())
        return QStringLiteral("Towns/city.dat в папке программы");
    std::error_code failed;
    // The weak form resolves links in the part of the path that exists and accepts a missing
    // remainder, so the help can name the place even before the file is there. Errors go into
    // `failed` instead of being thrown, and the unresolved path is then shown.
    const std::filesystem::path real = std::filesystem::weakly_canonical(beside, failed);
    // The path goes into HTML, so its special characters must be escaped: a folder named "a&b" is
    // inserted as "a&amp;b" and reads as "a&b" on the screen.
    return QString::fromStdString((failed ? beside : real).string()).toHtmlEscaped();
}

QString HelpHtml()
{
    // %1 is the one place marker in this text, and arg() puts the file's path there. Another
    // percent sign followed by a digit would be taken for a marker too, so keep such a pair out of
    // the wording.
    return QStringLiteral(
               "<h3>Как идет расчет</h3>"
               "<p>Выберите тип транспортного средства (кнопка «Тип ТС»), территорию "
               "(«Нас. пункт»), возраст и стаж водителей, мощность двигателя, период "
               "использования и срок страхования: каждая кнопка открывает список, строка "
               "выбирается клавишей Enter или двойным щелчком. Класс по выплатам выбирается "
               "в списке справа, флажки отмечают обстоятельства: юридическое лицо, транзит, "
               "иностранное ТС, грубые нарушения, отсутствие ограничения числа водителей. "
               "После каждого изменения тариф пересчитывается сразу. «Новый расчет» "
               "сбрасывает все выбранное.</p>"
               "<p>Клавиша Tab переходит от элемента к элементу; последний из них — сам "
               "тариф. Ctrl+C копирует тариф, Ctrl+Shift+C («Копировать расчет» в меню "
               "тарифа) — из чего он сложился. Ctrl+Z отменяет последнее изменение, "
               "Ctrl+Shift+Z или Ctrl+Y возвращает его.</p>"
               "<h3>Коэффициенты</h3>"
               "<p>Тариф — базовая ставка по типу ТС, умноженная на коэффициенты:</p>"
               "<ul>"
               "<li>Kt — территория использования (для тракторов и самоходных машин — "
               "второй коэффициент территории);</li>"
               "<li>Kbm — бонус-малус, по классу по выплатам;</li>"
               "<li>Kvs — возраст и стаж водителей;</li>"
               "<li>Ko — ограничение числа лиц, допущенных к управлению (1,5 без "
               "ограничения);</li>"
               "<li>Km — мощность двигателя, для легковых автомобилей;</li>"
               "<li>Ks — период использования;</li>"
               "<li>Kp — срок страхования, для иностранных ТС;</li>"
               "<li>Kn — грубые нарушения (1,5).</li>"
               "</ul>"
               "<p>Для юридического лица вместо Kvs и Ko берется 1,5, при транзите — 0,2. "
               "Тариф не больше трех базовых ставок, умноженных на Kt (при грубых "
               "нарушениях — пяти).</p>"
               "<h3>Почему тариф равен 0</h3>"
               "<p>Пока не выбрано все, что нужно для расчета: тип ТС, территория, возраст "
               "и стаж, мощность (для легковых), период использования или срок страхования "
               "(для иностранных ТС). Невыбранный коэффициент равен 0, и произведение тоже; "
               "Ctrl+Shift+C скопирует, чего не хватает. "
               "Территория с коэффициентом 0 в файле дает 0 всегда.</p>"
               "<h3>Файл территорий</h3>"
               "<p>Территории и их коэффициенты программа читает из файла<br>%1<br>каждый "
               "раз, когда открывается список территорий. В поставке он содержит только "
               "примеры, названия которых начинаются с «Пример».</p>"
               "<p>Чтобы сделать свой файл, сохраните таблицу как текст в UTF-8, по "
               "территории в строке: название, K1 и K2 через точку с запятой, десятичная "
               "точка (например, <tt>Москва;2;1.2</tt>; K1 — для всех ТС, кроме тракторов "
               "и самоходных машин, K2 — для них). Затем выполните<br>"
               "<tt>citydat build towns.csv city.dat</tt><br>и положите city.dat на место "
               "файла выше (в папку, где он лежит, нужны права на запись; в установленном "
               "пакете — <tt>sudo install -m 644 city.dat</tt> и путь выше). Подробности: "
               "<tt>man citydat</tt>.</p>")
        .arg(TerritoryFileText());
}

}  // namespace

// Both children are created with the dialog as parent, which deletes them with itself. The public
// pointers are const and so have to be set here in the initializer list. The text is created
// before the button, which also puts it first in the Tab order.
HelpDialog::HelpDialog(QWidget* parent)
    : QDialog(parent), Text(new QTextBrowser(this)),
      CloseButton(new QPushButton(QStringLiteral("Закрыть"), this))
{
    setObjectName(QStringLiteral("HelpDialog"));
    setWindowTitle(QStringLiteral("Справка — Расчет тарифа по ОСАГО 2006"));
    Text->setObjectName(QStringLiteral("HelpText"));
    Text->setAccessibleName(QStringLiteral("Справка"));
    // With links opened by the browser itself, a click on one would load its target in place of
    // the help.
    Text->setOpenLinks(false);
    // 10 points at 96 dpi are 10 * 96 / 72 = 13.3 pixels, hence the 13 that is scaled here for
    // this dialog.
    Text->setFont(WindowFont(Scaled(this, BodyPixels), false));
    Text->setHtml(HelpHtml());
    // Focus in the text, so that the arrow keys and a screen reader start there.
    Text->setFocus();
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter pressed while
    // reading could then close the help.
    CloseButton->setAutoDefault(false);
    // Escape ends the dialog through reject() instead. ShowHelp ignores the result of exec(), so
    // both ways of closing come to the same.
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Text);
    // The alignment keeps the button at its own width; without it the layout would stretch it
    // across the dialog.
    layout->addWidget(CloseButton, 0, Qt::AlignRight);
    // Only the starting size: the user can still resize the dialog, and the layout adapts the text
    // to it.
    resize(Scaled(this, QSize(520, 480)));
}

void ShowHelp(QWidget* parent)
{
    HelpDialog dialog(parent);
    // Blocks in an event loop of its own until the dialog closes; the dialog and its children are
    // destroyed on return.
    dialog.exec();
}
