// SPDX-License-Identifier: MIT
// The calculator window's widgets and nothing else: six check boxes, ten
// labels, a list of fifteen classes and seven buttons, with texts of the same
// lengths, in a window of the same size; no tables, no handlers.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

// Builds the window as a two-column grid filled from top to bottom, shows it and enters the event
// loop. The variable `row` is the shared cursor: it names the row being filled and is advanced by
// the last widget placed in that row. The widgets are children of the window, which deletes them
// when it goes out of scope, and QApplication has to exist before any of them.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Расчет тарифа по ОСАГО (2006г.)"));
    auto* grid = new QGridLayout(&window);
    const char* const boxes[] = {"ТС зарегистрировано в иностранном государстве",
                                 "Грубые нарушения условий страхования",
                                 "Без ограничения числа водителей",
                                 "Нарушения (Kn)",
                                 "Юридическое лицо",
                                 "Следует к месту регистрации"};
    int row = 0;
    // Each check box spans both columns, so the six take rows 0 to 5 and the class list lands in
    // row 6.
    for (const char* text : boxes)
        grid->addWidget(new QCheckBox(QString::fromUtf8(text), &window), row++, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Класс:"), &window), row, 0);
    auto* classes = new QComboBox(&window);
    for (int c = 0; c < 15; ++c)
        classes->addItem(QStringLiteral("Класс %1").arg(c));
    grid->addWidget(classes, row++, 1);
    const char* const buttons[] = {
        "Тип ТС -->",        "Нас. пункт (Kt) -->", "Возраст/стаж (Kvs) -->",
        "Мощность (Km) -->", "Период (Ks) -->",     "Срок (Kp) -->"};
    // Button and label share a row, so only the label's call advances `row`; the six pairs fill
    // rows 7 to 12.
    for (const char* text : buttons) {
        grid->addWidget(new QPushButton(QString::fromUtf8(text), &window), row, 0);
        grid->addWidget(
            new QLabel(QStringLiteral("Легковые автомобили физических лиц 1980"), &window), row++,
            1);
    }
    grid->addWidget(new QLabel(QStringLiteral("Итого:"), &window), row, 0);
    grid->addWidget(new QLabel(QStringLiteral("  4633,20"), &window), row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("Ограничение по максимальному значению"), &window),
                    row++, 0, 1, 2);
    grid->addWidget(new QPushButton(QStringLiteral("Новый расчет"), &window), row, 0);
    // An explicit size replaces the one the layout would suggest.
    window.resize(538, 374);
    window.show();
    return app.exec();
}
