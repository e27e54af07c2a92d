// The least a Qt Widgets program with one window does: a few widgets in a
// layout, shown, and the event loop.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Минимальное окно"));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Надпись"), &window));
    layout->addWidget(new QCheckBox(QStringLiteral("Флажок"), &window));
    auto* list = new QComboBox(&window);
    list->addItems({QStringLiteral("Один"), QStringLiteral("Два"), QStringLiteral("Три")});
    layout->addWidget(list);
    layout->addWidget(new QLineEdit(&window));
    layout->addWidget(new QPushButton(QStringLiteral("Кнопка"), &window));
    window.show();
    return app.exec();
}
