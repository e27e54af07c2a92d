// SPDX-License-Identifier: MIT
// The file the territory dialog reads: missing, read anew at each opening, an
// empty name, a huge sparse file and a limit on memory.

#include "territory_dialog_fixture.h"

using namespace citytest;

class TestTerritoryDialogFile : public TerritoryDialogTest {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    void init() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }

    void cleanup() { QVERIFY(NoCityDialogLeft()); }

    void missingFileOpensEmpty()
    {
        const QString path = dir_.filePath("Towns/none.dat");
        int presses = 0;
        uitest::WhenModalOpen([&](QWidget* dialog) {
            TfrmSelCity* d = City(dialog);
            connect(d->SelButton, &QPushButton::clicked, d, [&] { ++presses; });
            QCOMPARE(d->SelList->model()->rowCount(), 0);
            QCOMPARE(d->SelectedRow(), -1);
            QTest::keyClick(d->Filter, Qt::Key_Return);
            QTest::mouseClick(d->SelButton, Qt::LeftButton);
            uitest::DoubleClick(d->SelList->viewport(), QPoint(30, 30));
            QVERIFY(d->isVisible());
            QCOMPARE(presses, 3);
            QTest::mouseClick(d->Button1, Qt::LeftButton);
        });
        QVERIFY(Untouched(Run(path)));
    }

    // Each opening reads the file again and starts afresh: empty filter, row 0.
    void reopeningReadsTheFileAnew()
    {
        const QString path = WriteFile(Towns);
        uitest::WhenModalOpen([&](QWidget* dialog) {
            TfrmSelCity* d = City(dialog);
            uitest::TypeText(d->Filter, "твер");
            QTest::keyClick(d->Filter, Qt::Key_Down);
            QTest::keyClick(d->Filter, Qt::Key_Return);
        });
        const Outcome first = Run(path);
        QVERIFY(first.accepted);
        QCOMPARE(QString::fromStdString(first.name), QString(" Тверь "));

        QByteArray bytes;
        for (const Record& r : NoOthers)
            bytes += RecordBytes(r, '\0');
        QVERIFY(support::WriteBytes(path, bytes + "trailing bytes of no whole record"));

        uitest::WhenModalOpen([&](QWidget* dialog) {
            TfrmSelCity* d = City(dialog);
            QVERIFY(d->Filter->text().isEmpty());
            QCOMPARE(ShownNames(d), Names(NoOthers));
            QCOMPARE(d->SelectedRow(), 0);
            QTest::keyClick(d->Filter, Qt::Key_Return);
        });
        const Outcome second = Run(path);
        QVERIFY(second.accepted);
        QCOMPARE(QString::fromStdString(second.name), QString("Казань"));
        QCOMPARE(second.k1, 1.5);
    }

    void emptyName()
    {
        const QString path = WriteFile({{"", 1.25, 0.75}, {"Тула", 1.1, 0.7}});
        uitest::WhenModalOpen([&](QWidget* dialog) {
            TfrmSelCity* d = City(dialog);
            QCOMPARE(ShownNames(d), QStringList({"", "Тула"}));
            QTest::keyClick(d->Filter, Qt::Key_Return);
        });
        const Outcome o = Run(path);
        QVERIFY(o.accepted);
        QCOMPARE(o.name, std::string());
        QCOMPARE(o.k1, 1.25);
        QCOMPARE(o.k2, 0.75);
    }

    // 2 GiB of records, nearly all of them empty: the dialog opens with all of
    // them, a filter scans in slices while the list goes on painting, a newer
    // text drops an older scan, and stepping back needs no scan.
    void hugeSparseFile()
    {
        const qint64 size = qint64(1) << 31;
        const int count = int(size / qint64(TerritoryRecordSize));
        const QString path = WriteSparse(size,
                                         {{0, {"Москва", 2.0, 1.2}},
                                          {count / 2, {"Тверь", 1.2, 0.8}},
                                          {count - 1, {"прочие города", 1.0, 0.5}}});
        uitest::WhenModalOpen([&](QWidget* dialog) {
            TfrmSelCity* d = City(dialog);
            const auto* model = qobject_cast<const TerritoryModel*>(d->SelList->model());
            QVERIFY(model);
            QCOMPARE(model->rowCount(), count);
            QCOMPARE(d->SelectedRow(), 0);

            // The first filter builds its data over all 2 GiB: far longer than a slice.
            PaintCount painted(d->SelList->viewport());
            uitest::TypeText(d->Filter, "т");
            QVERIFY(model->Filtering());
            QCOMPARE(model->rowCount(), count);  // the rows before stay meanwhile
            // A newer text drops the scan for "т": its rows never come.
            QTest::keyClick(d->Filter, Qt::Key_Backspace);
            uitest::TypeText(d->Filter, "м");
            while (model->Filtering()) {
                d->SelList->viewport()->update();
                QCoreApplication::processEvents();
            }
            QVERIFY2(painted.paints > 0, "the list did not paint during the scan");
            QCOMPARE(ShownNames(d), QStringList({"Москва", "прочие города"}));
            QCOMPARE(d->SelectedRow(), 0);
            QTest::qWait(100);
            QCOMPARE(ShownNames(d), QStringList({"Москва", "прочие города"}));

            QTest::keyClick(d->Filter, Qt::Key_Backspace);
            QVERIFY(!model->Filtering());
            QCOMPARE(model->rowCount(), count);
            QCOMPARE(d->SelectedRow(), 0);
            QTest::keyClick(d->Filter, Qt::Key_Down);
            QTest::keyClick(d->Filter, Qt::Key_Return);
        });
        const Outcome o = Run(path);
        QVERIFY(o.accepted);
        QCOMPARE(o.name, std::string());
        QCOMPARE(o.k1, 0.0);
        QFile::remove(path);
    }

    // Under a limit on address space, a sparse file larger than the limit
    // gives the records that fit, filters and clears, and the program ends
    // normally: no crash and no error box; the title says the list is partial.
    void underAMemoryLimit_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("limit");
        const qint64 GiB = qint64(1) << 30;
        QTest::newRow("2 GiB file, 1.5 GiB limit") << 2 * GiB << 3 * GiB / 2;
        QTest::newRow("4 GiB file, 1.5 GiB limit") << 4 * GiB << 3 * GiB / 2;
        QTest::newRow("4 GiB file, 1 GiB limit") << 4 * GiB << GiB;
    }

    void underAMemoryLimit()
    {
        if (Sanitized)
            QSKIP("the address sanitizer needs more address space than any limit leaves");
#if defined(Q_OS_WIN)
        QSKIP("the limit is set with Linux's prlimit");
#endif
        QFETCH(qint64, size);
        QFETCH(qint64, limit);
        const QString path = WriteSparse(size, {{0, {"Москва", 2.0, 1.2}}});
        QProcess probe;
        probe.start(
            "prlimit",
            {QString("--as=%1").arg(limit), "--", TERRITORY_DIALOG_PROBE, path, "моск", ""});
        QVERIFY(probe.waitForFinished(60000));
        QFile::remove(path);
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        QCOMPARE(probe.exitCode(), 0);
        // A count line, then the title, a step.
        const QStringList lines =
            QString::fromUtf8(probe.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 6);
        const int opened = lines[0].section(' ', 1).toInt();
        const qint64 records = size / qint64(TerritoryRecordSize);
        QVERIFY(lines[0].startsWith("opened "));
        QVERIFY2(opened > 0 && opened < records, qPrintable(lines[0]));
        const QLocale russian(QLocale::Russian, QLocale::Russia);
        const QString file = russian.toString(opened) + " из " + russian.toString(records);
        const QString caption = "title Выберите территорию использования ТС — ";
        QCOMPARE(lines[1], caption + "показаны " + file);
        QCOMPARE(lines[2], QString("filter 1"));
        QCOMPARE(lines[3], caption + "поиск по " + file + " записей");
        QCOMPARE(lines[4], QString("filter %1").arg(opened));
        QCOMPARE(lines[5], lines[1]);
    }
};

UITEST_MAIN(TestTerritoryDialogFile)
#include "test_territory_dialog_file.moc"
