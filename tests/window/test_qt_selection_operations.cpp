// SPDX-License-Identifier: MIT
// The window's selection operations through the real dialogs: the territory one
// reads the file it was given, not the one beside the executable.

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "dialogs/uSelCity.h"
#include "support/territory_file_writer.h"
#include "support/uitest.h"
#include "window/qt_selection_operations.h"

// Runs one territory selection from start to end: it writes a file of three towns, lets a prepared
// handler work the dialog by keyboard, and checks the name and both coefficients handed back.
class TestQtSelectionOperations : public QObject {
    Q_OBJECT

    uitest::ModalWatchdog watchdog_;

private slots:
    void territoryComesFromTheGivenFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("city.dat");
        QByteArray bytes;
        for (const support::TestTerritory& t :
             {support::TestTerritory{"Казань", 1.5, 0.9},
              support::TestTerritory{"Самара", 1.4, 0.8}, support::TestTerritory{"Тула", 1.1, 0.7}})
            bytes += support::TerritoryRecordBytes(t, '#');
        QVERIFY(support::WriteBytes(path, bytes));

        QtSelectionOperations operations(path.toStdString());
        // Set up before SelectTerritory, which does not return until the dialog is closed; nothing
        // after that call could press the keys.
        uitest::WhenModalOpen([&](QWidget* dialog) {
            auto* city = qobject_cast<TfrmSelCity*>(dialog);
            QVERIFY(city);
            // The selection starts on the first town, so two steps down pass Самара and reach
            // Тула, which Return accepts.
            QTest::keyClick(city->Filter, Qt::Key_Down);
            QTest::keyClick(city->Filter, Qt::Key_Down);
            QTest::keyClick(city->Filter, Qt::Key_Return);
        });
        // Starting values found nowhere in the file, so an output left unset fails the
        // comparisons.
        std::string name = "unchanged";
        double k1 = -3.5, k2 = -3.5;
        QVERIFY(operations.SelectTerritory(name, k1, k2));
        QCOMPARE(QString::fromStdString(name), QString("Тула"));
        QCOMPARE(k1, 1.1);
        QCOMPARE(k2, 0.7);
    }
};

UITEST_MAIN(TestQtSelectionOperations)
#include "test_qt_selection_operations.moc"
