// SPDX-License-Identifier: MIT
// Every selection dialog opened and closed hundreds of times through its
// selection operation, as a dialog of a window: afterwards no file descriptor
// more is open, no widget is left over and the heap has not grown by a
// quarter of a KiB an opening. Run in the sanitizer build too, where
// LeakSanitizer checks the rest at exit.

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QWidget>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <malloc.h>

#include "support/territory_file_writer.h"
#include "support/text.h"
#include "support/uitest.h"
#include "window/qt_selection_operations.h"

#if defined(__SANITIZE_ADDRESS__)
#define OSAGO_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OSAGO_ASAN 1
#endif
#endif
#ifdef OSAGO_ASAN
// From the sanitizer runtime (g++ ships no header for it): live heap bytes.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

Q_DECLARE_METATYPE(Selection)

namespace {

// Runs the operation of `selection` and returns what it returned; a selection
// this test cannot open yet throws.
bool Open(SelectionOperations& s, Selection selection)
{
    std::string caption;
    double k = 0;
    switch (selection) {
    case Selection::VehicleType: {
        bool tractor = false;
        std::uint8_t row = 0;
        return s.SelectVehicleType(caption, tractor, k, row);
    }
    case Selection::Territory: {
        double k2 = 0;
        return s.SelectTerritory(caption, k, k2);
    }
    case Selection::Experience: return s.SelectExperience(caption, k);
    case Selection::Power: return s.SelectPower(caption, k);
    case Selection::Period: return s.SelectPeriod(caption, k);
    case Selection::Term: return s.SelectTerm(caption, k);
    }
    throw std::logic_error(std::string("no opening of ") + SelectionName(selection));
}

// Bytes of heap in use by the program right now.
std::size_t HeapInUse()
{
#ifdef OSAGO_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

int Threads()
{
    int n = 0;
    for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
        ++n;
    return n;
}

int threadsWithoutPool = 0;  // taken at the start, before Qt's pool made any thread

// Qt paints with the threads of its global pool, each with an event descriptor
// and heap of its own, and keeps them for a while: let them end first, and wait
// until they are really gone (a finished QThread may still be on its way out,
// with the sanitizer's count of its heap not yet handed on).
bool EndPooledThreads()
{
    QThreadPool::globalInstance()->waitForDone();
    const QDeadlineTimer patience(std::chrono::seconds(30));
    while (Threads() > threadsWithoutPool && !patience.hasExpired())
        QThread::yieldCurrentThread();
    return Threads() <= threadsWithoutPool;
}

// What each open descriptor refers to: "7 /tmp/x/city.dat", "9 socket:[123]", ...
// The descriptor that lists the folder is left out.
QStringList OpenDescriptors()
{
    const std::string self = std::filesystem::canonical("/proc/self/fd").string();
    QStringList open;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        const auto target = std::filesystem::read_symlink(entry.path(), ec);
        if (target.string() != self)
            open << QString::fromStdString(entry.path().filename().string() + " "
                                           + target.string());
    }
    open.sort();
    return open;
}

// Fonts, styles and Qt's caches are made and filled over the first openings.
constexpr int WarmUp = 100;
// The openings counted come in stretches, the heap read before and after
// each: a leak grows it in every stretch, whereas Qt, filling a cache once or
// making a font engine anew that it had dropped, grows it by up to a few tens
// of KiB in one stretch of the run.
constexpr int Stretches = 2;
constexpr int Stretch = 150;
// What the heap may grow by each opening, in the stretch that grew least:
// far below what one dialog left behind would add; a leak of 300 bytes an
// opening is caught.
constexpr std::size_t HeapSlackPerOpening = 256;

}  // namespace

class TestDialogResources : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void openAndClose_data();
    void openAndClose();

private:
    QTemporaryDir dir_;
    std::filesystem::path file_;
    uitest::ModalWatchdog watchdog_;
};

namespace {

QtMessageHandler previousHandler = nullptr;

// The offscreen platform warns at every dialog shown; a thousand of them would
// hide anything else.
void WithoutSizeHintWarnings(QtMsgType type, const QMessageLogContext& context,
                             const QString& message)
{
    if (message.contains(QLatin1String("does not support propagateSizeHints")))
        return;
    previousHandler(type, context, message);
}

}  // namespace

void TestDialogResources::initTestCase()
{
    previousHandler = qInstallMessageHandler(WithoutSizeHintWarnings);
    QThreadPool::globalInstance()->waitForDone();
    threadsWithoutPool = Threads();
    QVERIFY(dir_.isValid());
    file_ = std::filesystem::path(dir_.path().toStdString()) / "city.dat";
    QVERIFY(support::WriteTerritoryFile(QString::fromStdString(file_.string()),
                                        {{support::U("Москва"), 2, 1.2},
                                         {support::U("прочие"), 1, 0.5},
                                         {QStringLiteral("Tver"), 1.2, 0.8}}));
}

void TestDialogResources::openAndClose_data()
{
    QTest::addColumn<Selection>("selection");
    for (Selection selection : AllSelections)
        QTest::newRow(SelectionName(selection)) << selection;
}

void TestDialogResources::openAndClose()
{
    QFETCH(Selection, selection);
    // The dialogs belong to a window, as they do to the calculator's.
    QWidget owner;
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));
    QtSelectionOperations selections(file_, &owner);
    const int topLevels = int(QApplication::topLevelWidgets().size());
    const qsizetype ownerChildren = owner.children().size();

    // Every other opening accepts with Enter, the rest close the window.
    const auto once = [&](int i) {
        const bool accept = i % 2 == 0;
        bool shown = false;
        QPointer<QWidget> seen;
        uitest::WhenModalOpen([&](QWidget* dialog) {
            shown = true;
            seen = dialog;
            if (accept)
                QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
            else
                uitest::CloseModal(dialog);
        });
        const bool accepted = Open(selections, selection);
        if (!shown)
            return QString("opening %1 showed no dialog").arg(i);
        if (accepted != accept)
            return QString("opening %1 returned %2").arg(i).arg(accepted);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (seen)
            return QString("the dialog of opening %1 outlived its operation").arg(i);
        return QString();
    };

    for (int i = 0; i < WarmUp; ++i) {
        const QString fault = once(i);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
    QVERIFY2(EndPooledThreads(), "threads of Qt's pool did not end");
    const QStringList descriptors = OpenDescriptors();
    std::size_t least = SIZE_MAX;
    QStringList growth;
    for (int stretch = 0, i = WarmUp; stretch < Stretches; ++stretch) {
        const std::size_t heap = HeapInUse();
        for (const int end = i + Stretch; i < end; ++i) {
            const QString fault = once(i);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }
        QVERIFY2(EndPooledThreads(), "threads of Qt's pool did not end");
        const std::size_t now = HeapInUse();
        least = std::min(least, now > heap ? now - heap : 0);
        growth << QString::number(qint64(now) - qint64(heap));
    }
    QStringList added = OpenDescriptors();
    for (const QString& d : descriptors)
        added.removeOne(d);
    QVERIFY2(added.isEmpty(), qPrintable("left open: " + added.join(", ")));
    QCOMPARE(int(QApplication::topLevelWidgets().size()), topLevels);
    QCOMPARE(owner.children().size(), ownerChildren);
    const QString grew = QString("the heap grew by %1 bytes over stretches of %2 openings")
                             .arg(growth.join(", "))
                             .arg(Stretch);
    qInfo("%s", qPrintable(grew));
    QVERIFY2(least < HeapSlackPerOpening * Stretch, qPrintable(grew));
}

UITEST_MAIN(TestDialogResources)
#include "test_dialog_resources.moc"
