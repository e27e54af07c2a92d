// SPDX-License-Identifier: MIT
// Opens the territory dialog over the file named first, paints it, then types
// each further argument as the filter text and waits for its rows. Prints the
// row count after each step ("opened N", "filter N"), each followed by the
// dialog's title ("title TEXT"); with --figures also the
// time and the growth of resident memory on standard error. For runs under
// a memory limit: whatever the file, it must end with exit code 0.
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLineEdit>
#include <QTableView>

#include <cstdio>
#include <fstream>

#include "dialogs/territory_model.h"
#include "dialogs/uSelCity.h"
#include "tables/memory_room.h"

namespace {

long ResidentKiB()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * 4;
}

class PaintWatch : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

void PrintTitle(const QWidget& dialog)
{
    std::printf("title %s\n", dialog.windowTitle().toUtf8().constData());
}

}  // namespace

int main(int argc, char** argv)
{
    // As the program starts: the threads share one malloc arena under a limit.
    ShareOneMallocArenaUnderLimit();
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool figures = args.removeAll(QStringLiteral("--figures")) > 0;
    if (args.isEmpty())
        return 2;
    const long before = ResidentKiB();
    QElapsedTimer timer;
    timer.start();
    TfrmSelCity dialog(args.takeFirst().toStdString());
    PaintWatch watch;
    dialog.SelList->viewport()->installEventFilter(&watch);
    dialog.show();
    while (!watch.painted && timer.elapsed() < 60000)
        app.processEvents();
    std::printf("opened %d\n", dialog.SelList->model()->rowCount());
    PrintTitle(dialog);
    if (figures)
        std::fprintf(stderr, "opened in %lld ms, +%ld KiB resident\n",
                     static_cast<long long>(timer.elapsed()), ResidentKiB() - before);
    const auto* model = static_cast<const TerritoryModel*>(dialog.SelList->model());
    for (const QString& text : args) {
        timer.restart();
        int paints = 0;
        dialog.Filter->setText(text);
        while (model->Filtering()) {
            watch.painted = false;
            dialog.SelList->viewport()->update();
            app.processEvents();
            paints += watch.painted;
        }
        std::printf("filter %d\n", model->rowCount());
        PrintTitle(dialog);
        if (figures)
            std::fprintf(stderr,
                         "filter \"%s\" in %lld ms, %d paints meanwhile, +%ld KiB resident\n",
                         text.toUtf8().constData(), static_cast<long long>(timer.elapsed()), paints,
                         ResidentKiB() - before);
    }
    std::fflush(stdout);
    return 0;
}
