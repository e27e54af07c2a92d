// SPDX-License-Identifier: MIT
// Typing into the territory dialog and choosing a row with real key and mouse
// events: the filter as typed, the arrows, Enter, double clicks, cancelling,
// and the record accepted being the one shown, however far a filter has got.

#include "territory_dialog_fixture.h"

using namespace citytest;

// Drives the territory dialog with key and mouse events and checks which record comes back, or
// that none does. A test writes a file of records, hands WhenModalOpen a lambda that acts on the
// open dialog, and only then calls Run, which returns the Outcome to compare; the order matters
// because the lambda must be in place before the dialog's modal loop starts. A lambda has to end
// with the dialog accepted, closed or about to be, or Run would not return. A failed check inside
// a lambda leaves only that lambda, not the test function. Data functions supply the rows for the
// tests that share their name.
class TestTerritoryDialogChoice : public TerritoryDialogTest {
    Q_OBJECT

private slots:
    // A failure here makes Qt Test skip the other tests, none of which could write its file
    // without the directory.
    void initTestCase() { QVERIFY(dir_.isValid()); }

    // Runs before each data row. The Russian locale is what gives the decimal comma in cell texts
    // such as "1,63", so the result does not depend on the machine's own settings.
    void init() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }

    // Runs after each data row, so a dialog left open is reported against the row that left it and
    // not met by the next one.
    void cleanup() { QVERIFY(NoCityDialogLeft()); }

    void filter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("shown");
        const QString& others1 = towns::OthersCity;
        const QString& others2 = towns::OthersRegion;
        // How names match is the model's; here typing reaches it as typed.
        QTest::newRow("typing narrows the list")
            << "моск" << QStringList{"Москва", "Московская область", others1, others2};
        // The blanks must survive in the filter text, yet the stored name " Тверь " is still
        // found. It stands between the two "others" rows, which stay in the list whatever is typed
        // here.
        QTest::newRow("blanks at both ends as typed")
            << " тверь " << QStringList{others1, " Тверь ", others2};
    }

    void filter()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, shown);
        const QString path = WriteFile(Towns);
        uitest::WhenModalOpen([&](QWidget* dialog) {
            TfrmSelCity* d = City(dialog);
            for (QChar c : typed) {
                // Keys go to whatever has the focus, not to Filter by name. This also checks that
                // the dialog opens with the focus in Filter and that refiltering after a letter
                // does not take it away.
                uitest::TypeText(QApplication::focusWidget(), QString(c));
                QCOMPARE(d->SelectedRow(), 0);  // after every keystroke
            }
            QCOMPARE(d->Filter->text(), typed);
            QCOMPARE(ShownNames(d), shown);
            uitest::CloseModal(d);
        });
        // Closing after a filter was typed, with row 0 selected, must still count as a cancel.
        QVERIFY(Untouched(Run(path)));
    }

    // With a file that lacks the "others" rows a filter can empty the list. Accepting must then do
    // nothing, and clearing the filter must bring back both the rows and the selection.
    void filterWithoutRows()
    {
        const QString path = WriteFile(NoOthers);
        int presses = 0;
        uitest::WhenModalOpen([&](QWidget* dialog) {
            TfrmSelCity* d = City(dialog);
            connect(d->SelButton, &QPushButton::clicked, d, [&] { ++presses; });
            uitest::TypeText(d->Filter, "юю");
            QCOMPARE(d->SelList->model()->rowCount(), 0);
            QCOMPARE(d->SelectedRow(), -1);
            QTest::keyClick(d->Filter, Qt::Key_Return);
            QTest::keyClick(d->Filter, Qt::Key_Down);
            QCOMPARE(d->SelectedRow(), -1);
            QTest::mouseClick(d->SelButton, Qt::LeftButton);
            uitest::DoubleClick(d->SelList->viewport(), QPoint(20, 20));
            QVERIFY(d->isVisible());
            // Return, the click on SelButton and the double click each press the button once. All
            // three reach it, and none closes the dialog while no row is selected.
            QCOMPARE(presses, 3);
            // Two letters were typed, so the first Backspace leaves "ю", which still matches
            // nothing; the second empties the filter and row 0 is selected again.
            QTest::keyClick(d->Filter, Qt::Key_Backspace);
            QCOMPARE(d->SelectedRow(), -1);
            QTest::keyClick(d->Filter, Qt::Key_Backspace);
            QCOMPARE(ShownNames(d), Names(NoOthers));
            QCOMPARE(d->SelectedRow(), 0);
            QTest::mouseClick(d->Button1, Qt::LeftButton);
        });
        QVERIFY(Untouched(Run(path)));
    }

    void arrowsInFilter_data()
    {
        QTest::addColumn<bool>("clearSelection");
        QTest::addColumn<QString>("keys");  // U: Up, D: Down
        QTest::addColumn<int>("row");
        QTest::newRow("Up on row 0 stays") << false << "U" << 0;
        QTest::newRow("Down twice") << false << "DD" << 2;
        QTest::newRow("Down twice, Up once") << false << "DDU" << 1;
        // The list has ten rows, so row 9 is the last; the surplus presses must neither wrap round
        // to row 0 nor drop the selection.
        QTest::newRow("Down past the last row stays") << false << "DDDDDDDDDDDDD" << 9;
        QTest::newRow("Down with none selected selects row 0") << true << "D" << 0;
        QTest::newRow("Up with none selected selects nothing") << true << "U" << -1;
    }

    void arrowsInFilter()
    {
        QFETCH(bool, clearSelection);
        QFETCH(QString, keys);
        QFETCH(int, row);
        const QString path = WriteFile(Towns);
        uitest::WhenModalOpen([&](QWidget* dialog) {
            TfrmSelCity* d = City(dialog);
            if (clearSelection) {
                // The dialog opens with row 0 selected, and Ctrl+click on a selected row toggles
                // it off. That is how the state with no selection is reached by real input.
                QTest::mouseClick(d->SelList->viewport(), Qt::LeftButton, Qt::ControlModifier,
                                  RowPoint(d, 0));
                QCOMPARE(d->SelectedRow(), -1);
                // The click in the list took the focus, so Filter is clicked to get it back before
                // the arrows are sent.
                QTest::mouseClick(d->Filter, Qt::LeftButton);
            }
            QCOMPARE(QApplication::focusWidget(), d->Filter);
            for (QChar k : keys)
                QTest::keyClick(d->Filter, k == 'U' ? Qt::Key_Up : Qt::Key_Down);
            QCOMPARE(d->SelectedRow(), row);
            // The arrows move the selection in the list while the focus and the text stay with
            // Filter, so typing can go on at once.
            QCOMPARE(QApplication::focusWidget(), d->Filter);
            QVERIFY(d->Filter->text().isEmpty());
            // A row selected from the keyboard must also be scrolled into view, which matters for
            // the last row of a list longer than its viewport.
            if (row >= 0) {
                const QRect shown = d->SelList->visualRect(d->SelList->model()->index(row, 0));
                QVERIFY(d->SelList->viewport()->rect().contains(shown.center()));
            }
            QTest::keyClick(d->Filter, Qt::Key_Return);
            // Return over no row leaves the dialog open, so it is closed here to let Run return.
            if (row < 0)
                uitest::CloseModal(d);
        });
        const Outcome o = Run(path);
        if (row < 0) {
            QVERIFY(Untouched(o));
            return;
        }
        QVERIFY(o.accepted);
        // With an empty filter the list shows the records in file order, so the row number also
        // indexes Towns.
        QCOMPARE(QString::fromStdString(o.name), Towns[row].Name);
        QCOMPARE(o.k1, Towns[row].K1);
        QCOMPARE(o.k2, Towns[row].K2);
    }

    // Three focus places by four key forms give twelve rows, named like "Shift+Enter in SelList".
    // The modifiers travel as int and are cast back in the test.
    void enterPressesSelButtonOnce_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        const struct {
            const char* name;
            int key;
            Qt::KeyboardModifiers modifiers;
        } keys[] = {
            {"Enter", Qt::Key_Return, Qt::NoModifier},
            {"Shift+Enter", Qt::Key_Return, Qt::ShiftModifier},
            {"Ctrl+Enter", Qt::Key_Return, Qt::ControlModifier},
            {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier},
        };
        for (const char* focus : {"Filter", "SelList", "SelButton"})
            for (const auto& k : keys)
                QTest::newRow(QByteArray(k.name).append(" in ").append(focus))
                    << QString(focus) << k.key << int(k.modifiers);
    }

    // Whichever control has the focus, one Enter presses SelButton once and
    // accepts the selected row (row 1 after Down in the filter).
    void enterPressesSelButtonOnce()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        const QString path = WriteFile(Towns);
        int presses = 0;
        uitest::WhenModalOpen([&](QWidget* dialog) {
            TfrmSelCity* d = City(dialog);
            connect(d->SelButton, &QPushButton::clicked, d, [&] { ++presses; });
            QTest::keyClick(d->Filter, Qt::Key_Down);
            // The data row's string is the control's object name. The next check makes sure the
            // focus really moved, as otherwise the key would test another control.
            d->findChild<QWidget*>(focus)->setFocus(Qt::TabFocusReason);
            QCOMPARE(QApplication::focusWidget()->objectName(), focus);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key),
                            Qt::KeyboardModifiers(modifiers));
        });
        const Outcome o = Run(path);
        // A button and its dialog can both react to Enter, so the presses are counted: acceptance
        // alone would not show a second one.
        QCOMPARE(presses, 1);
        QVERIFY(o.accepted);
        QCOMPARE(QString::fromStdString(o.name), QString("Московская область"));
        QCOMPARE(o.k1, 1.6);
        QCOMPARE(o.k2, 1.0);
    }

    // A push button with the focus takes Enter for itself.
    void enterOnCancelButtonCancels()
    {
        // The count must stay 0, which shows that Enter on Button1 does not also reach SelButton
        // on its way to closing the dialog.
        const QString path = WriteFile(Towns);
        int presses = 0;
        uitest::WhenModalOpen([&](QWidget* dialog) {
            TfrmSelCity* d = City(dialog);
            connect(d->SelButton, &QPushButton::clicked, d, [&] { ++presses; });
            d->Button1->setFocus(Qt::TabFocusReason);
            QTest::keyClick(d->Button1, Qt::Key_Return);
        });
        QVERIFY(Untouched(Run(path)));
        QCOMPARE(presses, 0);
    }

    // The stored numbers come back, not the shown texts.
    void doubleClickReturnsStoredRecord()
    {
        const QString path = WriteFile(Towns);
        uitest::WhenModalOpen([&](QWidget* dialog) {
            TfrmSelCity* d = City(dialog);
            // Row 4 stores 1.625 and 0.125 but shows them rounded to two places. Reading the cells
            // back would give 1.63 and 0.13, so the exact comparisons below tell the two sources
            // apart.
            QCOMPARE(CellText(d, 4, 1), QString("1,63"));
            QCOMPARE(CellText(d, 4, 2), QString("0,13"));
            uitest::DoubleClick(d->SelList->viewport(), RowPoint(d, 4));
        });
        const Outcome o = Run(path);
        QVERIFY(o.accepted);
        QCOMPARE(QString::fromStdString(o.name), QString("Ёлкино"));
        QCOMPARE(o.k1, 1.625);
        QCOMPARE(o.k2, 0.125);
    }

    void clickAndSelButton()
    {
        const QString path = WriteFile(Towns);
        uitest::WhenModalOpen([&](QWidget* dialog) {
            TfrmSelCity* d = City(dialog);
            QTest::mouseClick(d->SelList->viewport(), Qt::LeftButton, {}, RowPoint(d, 6));
            QTest::mouseClick(d->SelButton, Qt::LeftButton);
        });
        const Outcome o = Run(path);
        QVERIFY(o.accepted);
        QCOMPARE(QString::fromStdString(o.name), QString(" Тверь "));  // blanks as stored
        QCOMPARE(o.k1, 1.2);
        QCOMPARE(o.k2, 0.8);
    }

    void cancelWritesNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Отмена clicked") << "button";
        QTest::newRow("close box") << "close";
        QTest::newRow("Escape everywhere, then close box") << "escape";
    }

    void cancelWritesNothing()
    {
        QFETCH(QString, how);
        const QString path = WriteFile(Towns);
        uitest::WhenModalOpen([&](QWidget* dialog) {
            TfrmSelCity* d = City(dialog);
            // The filter and the Down key put the selection on row 1 first, so there is a changed
            // state that a cancel could wrongly write.
            uitest::TypeText(d->Filter, "моск");
            QTest::keyClick(d->Filter, Qt::Key_Down);
            if (how == "button") {
                QTest::mouseClick(d->Button1, Qt::LeftButton);
                return;
            }
            if (how == "escape") {
                // Escape is tried from each control in turn and must leave the dialog open, with
                // the text and the selection as they were. The close box path below then ends the
                // dialog.
                for (QWidget* w :
                     QList<QWidget*>{d->Filter, d->SelList, d->SelButton, d->Button1}) {
                    w->setFocus(Qt::TabFocusReason);
                    QTest::keyClick(w, Qt::Key_Escape);
                    QVERIFY(d->isVisible());
                }
                QCOMPARE(d->SelectedRow(), 1);
                QCOMPARE(d->Filter->text(), QString("моск"));
            }
            QVERIFY(d->close());
        });
        QVERIFY(Untouched(Run(path)));
    }

    // Enter after any number of slices of a filter scan accepts the row shown
    // at that moment, and cancelling writes nothing; a slice that would have
    // run before the dialog's loop ends (the processEvents below) changes
    // nothing. Each slice is one step of the scan, so every count is tried.
    void acceptDuringAFilterScan_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accept");
        QTest::newRow("matches, accepted") << "тв" << true;
        QTest::newRow("no match, accepted") << "щщ" << true;
        QTest::newRow("matches, cancelled") << "тв" << false;
    }

    void acceptDuringAFilterScan()
    {
        QFETCH(QString, text);
        QFETCH(bool, accept);
        constexpr qint64 block = TerritoryFilter::SliceRecords;
        // Only four records are given, spread over more than two blocks of SliceRecords. Both
        // names that start with "Тв" lie beyond the first block, so accepting early and accepting
        // late can meet different rows.
        const QString path = WriteSparse((2 * block + 100) * qint64(TerritoryRecordSize),
                                         {{0, {"Москва", 2.0, 1.2}},
                                          {1, {"Самара", 1.4, 0.8}},
                                          {block + 5, {"Тверь", 1.2, 0.8}},
                                          {2 * block + 50, {"Тверская обл", 1.4, 0.9}}});
        bool finished = false;
        // Each pass opens the dialog afresh and runs one more slice than the last, until a pass
        // sees the scan complete. The limit of 100 ends the loop if that never happens, and the
        // check after it then fails.
        for (int slices = 1; !finished && slices < 100; ++slices) {
            Outcome shown;
            uitest::WhenModalOpen([&](QWidget* dialog) {
                TfrmSelCity* d = City(dialog);
                auto* model = qobject_cast<TerritoryModel*>(d->SelList->model());
                QVERIFY(model);
                // Must come before setText, which runs the first slice itself. With no time
                // allowed a slice stops after one step, so the count of calls fixes how far the
                // scan has got.
                model->SetSliceTime(std::chrono::nanoseconds(0));
                d->Filter->setText(text);  // its first slice
                // The lambda does not return to the event loop here, so slices run only by these
                // calls. With slices at 3, setText makes the first and the loop two more.
                for (int k = 1; k < slices; ++k)
                    model->ContinueFilter();
                finished = !model->Filtering();
                // The row is noted before Enter, while the dialog and its model still exist.
                // shown.accepted means that a row was there to accept, not that it has been
                // accepted.
                const int row = d->SelectedRow();
                shown.accepted = row >= 0;
                if (row >= 0) {
                    shown.name = CellText(d, row, 0).toStdString();
                    shown.k1 = model->RecordAt(row).TerritoryK1;
                    shown.k2 = model->RecordAt(row).TerritoryK2;
                }
                if (accept)
                    QTest::keyClick(d->Filter, Qt::Key_Return);
                if (d->isVisible())  // cancelled, or Enter over no row
                    d->Button1->click();
                // Accepting or cancelling must have stopped the scan. Handling the pending events
                // next gives a slice still queued its chance to run and do harm.
                QVERIFY(!model->Filtering());
                QCoreApplication::processEvents();
            });
            Outcome o;
            // An exception is turned into a failure that names the slice count, which the test's
            // own name would not tell.
            try {
                o = Run(path);
            } catch (const std::exception& e) {
                QFAIL(qPrintable(QString("after %1 slices: %2").arg(slices).arg(e.what())));
            }
            const QByteArray where = QString("after %1 slices").arg(slices).toUtf8();
            // Enter over no row ends in a cancel too, so it is held to the same result as a plain
            // cancel.
            if (!accept || !shown.accepted) {
                QVERIFY2(Untouched(o), where);
                continue;
            }
            QVERIFY2(o.accepted, where);
            QCOMPARE(QString::fromStdString(o.name), QString::fromStdString(shown.name));
            QCOMPARE(o.k1, shown.k1);
            QCOMPARE(o.k2, shown.k2);
        }
        QVERIFY(finished);
        QFile::remove(path);
    }

    // Keys queued faster than the list is filtered are taken together: over a
    // file where every key fills its slice (a slice of zero here, as over
    // millions of records), ten thousand queued letters and Backspaces then
    // Return cost about one filter, and Return and the arrows act on the rows
    // of the text as it stands, as after keys taken one by one.
    void aBurstOfKeysIsOneFilter_data()
    {
        QTest::addColumn<bool>("returnInTheBurst");
        QTest::addColumn<bool>("down");
        QTest::addColumn<QString>("accepted");
        const QString first = QStringLiteral("Московская область");
        QTest::newRow("Return queued behind the keys") << true << false << first;
        // "московская" leaves "Московская область" on row 0 and the "others" row for cities on row
        // 1. Down must therefore act on the filtered rows; on the full list it would reach another
        // record.
        QTest::newRow("Down and Return queued behind the keys")
            << true << true << towns::OthersCity;
        QTest::newRow("Return once the loop came round") << false << false << first;
    }

    void aBurstOfKeysIsOneFilter()
    {
        QFETCH(bool, returnInTheBurst);
        QFETCH(bool, down);
        QFETCH(QString, accepted);
        const QString path = WriteFile(Towns);
        const QString text = QStringLiteral("московская");
        int resets = 0;
        QString shownAtReturn;
        uitest::WhenModalOpen([&](QWidget* dialog) {
            TfrmSelCity* d = City(dialog);
            auto* model = qobject_cast<TerritoryModel*>(d->SelList->model());
            QVERIFY(model);
            // Set before the keys are posted, so that each filter is cut off after its first step
            // and has to be continued.
            model->SetSliceTime(std::chrono::nanoseconds(0));
            // Each model reset counts as one filter. The counter lives in the test function and so
            // outlasts the dialog.
            connect(model, &QAbstractItemModel::modelReset, d, [&] { ++resets; });
            // Notes which text the rows belonged to when the button was pressed. The model pointer
            // is captured by value because the lambda holding it has returned by then.
            connect(d->SelButton, &QPushButton::clicked, d,
                    [&, model] { shownAtReturn = QString::fromStdString(model->ShownText()); });
            // Posting only queues the event, where QTest::keyClick would deliver it at once and no
            // burst would form. Qt takes ownership of a posted event, so it must come from new.
            const auto post = [d](Qt::Key key, const QString& typed = {}) {
                QCoreApplication::postEvent(
                    d->Filter, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, typed));
            };
            const auto type = [&](const QString& letters) {
                for (QChar c : letters)
                    post(static_cast<Qt::Key>(c.toUpper().unicode()), QString(c));
            };
            // A round is ten letters and ten Backspaces and leaves the filter empty; 500 rounds
            // make 10,000 events. The ten letters typed after them give the final text.
            for (int round = 0; round < 500; ++round) {
                type(text);
                for (int k = 0; k < text.size(); ++k)
                    post(Qt::Key_Backspace);
            }
            type(text);
            if (down)
                post(Qt::Key_Down);
            if (returnInTheBurst)
                post(Qt::Key_Return);
            else
                QTimer::singleShot(200, d, [post] { post(Qt::Key_Return); });
        });
        const Outcome o = Run(path);
        QVERIFY(o.accepted);
        // Return must find the rows of the whole text, not those of an earlier state of the burst.
        QCOMPARE(shownAtReturn, text);
        QCOMPARE(QString::fromStdString(o.name), accepted);
        // Each key event costs far more under Wine, so there the burst of 10,000
        // spans as many slices as its keys take time: 60 to 120 on two busy
        // processors. One filter a key would still be 10,000.
#ifdef Q_OS_WIN
        constexpr int MostFilters = 1000;
#else
        // Leaves a little room above the single filter expected; one filter for each key would
        // exceed it by thousands.
        constexpr int MostFilters = 3;
#endif
        QVERIFY2(resets <= MostFilters,
                 qPrintable(QString("%1 filters for one burst").arg(resets)));
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so its moc output has to be included below
// for the test slots to be found.
UITEST_MAIN(TestTerritoryDialogChoice)
#include "test_territory_dialog_choice.moc"
