// SPDX-License-Identifier: MIT
#include <QtTest>

#include "engine/number_text.h"
#include "tables/coefficient_tables.h"
#include "tables/table_choice.h"
#include "tables/vehicle_types.h"

// Lets the enum travel as a column of the test data, which QTest keeps as metatypes.
Q_DECLARE_METATYPE(VehicleGroup)

class TestTables : public QObject {
    Q_OBJECT

private slots:
    void vehicleRows_data();
    void vehicleRows();
    void vehicleTexts();
    void percentIsRateOver4000();
    void groupOfAnyRow();
    void takeVehicleRow_data();
    void takeVehicleRow();
    void headerRowsCannotBeTaken();
    void coefficientTables_data();
    void coefficientTables();
    void sameCaptionDifferentTables();
    void bonusMalus();
};

// The whole vehicle table written out a second time, so that a change of a group, a flag or a rate
// has to be made in both places. Rows 0 and 5 are headers: no group, and an empty rate.
void TestTables::vehicleRows_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<VehicleGroup>("group");
    QTest::addColumn<bool>("tractor");
    QTest::addColumn<QString>("rate");
    const struct {
        int row;
        VehicleGroup group;
        bool tractor;
        const char* rate;
    } rows[] = {
        {0, NoGroup, false, ""},
        {1, PassengerGroup, false, "2375,00"},
        {2, PassengerGroup, false, "1980,00"},
        {3, TrailerGroup, false, "395,00"},
        {4, PassengerGroup, false, "2965,00"},
        {5, NoGroup, false, ""},
        {6, OtherGroup, false, "2025,00"},
        {7, OtherGroup, false, "3240,00"},
        {8, TrailerGroup, false, "810,00"},
        {9, OtherGroup, false, "1620,00"},
        {10, OtherGroup, false, "2025,00"},
        {11, OtherGroup, false, "1620,00"},
        {12, OtherGroup, false, "1010,00"},
        {13, OtherGroup, true, "1215,00"},
        {14, TrailerGroup, true, "305,00"},
        {15, OtherGroup, false, "1215,00"},
        {16, OtherGroup, false, "2965,00"},
    };
    for (const auto& r : rows)
        QTest::addRow("row %d", r.row) << r.row << r.group << r.tractor << QString(r.rate);
}

void TestTables::vehicleRows()
{
    QFETCH(int, row);
    QFETCH(VehicleGroup, group);
    QFETCH(bool, tractor);
    QFETCH(QString, rate);
    // Group and tractor flag are read twice, from the table and through the functions that take a
    // row number, and both ways must agree.
    const VehicleType& t = VehicleTypeTable[static_cast<std::size_t>(row)];
    QCOMPARE(t.Group, group);
    QCOMPARE(GroupOfRow(static_cast<unsigned>(row)), group);
    QCOMPARE(t.Tractor, tractor);
    QCOMPARE(IsTractorRow(static_cast<unsigned>(row)), tractor);
    // A row can be chosen exactly when it has a group, so the data needs no column for it.
    QCOMPARE(t.Choosable, group != NoGroup);
    QCOMPARE(QString::fromUtf8(t.RateText), rate);
}

void TestTables::vehicleTexts()
{
    // The captions are UTF-8 and are decoded before comparing, so the checks below count letters
    // and not bytes.
    const auto caption = [](int row) { return QString::fromUtf8(VehicleTypeTable[row].Caption); };
    // Latin category letters in rows 0, 4, 9, 10, 16; the Cyrillic Es in row 5.
    QVERIFY(caption(0).contains(u"(\"B\")"));
    QVERIFY(caption(4).contains(u"(\"B\")"));
    for (int row : {9, 10, 16})
        QVERIFY(caption(row).contains(u"(\"D\")"));
    // Cyrillic Es (U+0421) and Latin C look alike on screen. Checking that the one is there and
    // the other is not catches a letter retyped on the wrong keyboard.
    QVERIFY(caption(5).contains(QString(QChar(0x0421))));
    QVERIFY(!caption(5).contains(u'C'));
    // Rows 1 and 2 belong beneath header 0, rows 6 and 7 beneath header 5, and their captions
    // start with an indented dash. Such a caption makes sense just below its header, so these rows
    // have a different text for the label.
    for (int row : {1, 2, 6, 7})
        QVERIFY(caption(row).startsWith(u"  - "));
    // Row 6 has two texts that differ in the tonnage as well, 16 t in the caption and 10 t in the
    // label. They are separate fields, and one cannot be derived from the other.
    QCOMPARE(caption(6), QStringLiteral("  - грузоподъемностью до 16 т."));
    QCOMPARE(QString::fromUtf8(VehicleTypeTable[6].LabelCaption),
             QStringLiteral("Грузовые автомобили грузоподъемностью до 10 т."));
    QCOMPARE(QString::fromUtf8(VehicleTypeTable[7].LabelCaption),
             QStringLiteral("Грузовые автомобили грузоподъемностью свыше 10 т."));
    // The remaining rows that can be chosen have no dash to lose: label and caption are the same
    // text.
    for (int row : {3, 4, 8, 9, 10, 11, 12, 13, 14, 15, 16})
        QCOMPARE(QString::fromUtf8(VehicleTypeTable[row].LabelCaption), caption(row));
}

void TestTables::percentIsRateOver4000()
{
    for (const VehicleType& t : VehicleTypeTable) {
        // Header rows have no rate to divide, and their percent text must be empty rather than a
        // zero.
        if (!t.Choosable) {
            QCOMPARE(QString::fromUtf8(t.PercentText), QString());
            continue;
        }
        // Both texts carry a decimal comma, which is passed as the separator. Row 1, for example,
        // has the rate 2375,00, so its percent text must read as 2375 / 4000 = 0.59375.
        QCOMPARE(TextToNumber(t.PercentText, ","), TextToNumber(t.RateText, ",") / 4000);
    }
}

void TestTables::groupOfAnyRow()
{
    // 17 is the first number past the table and 255 the largest that fits a byte. 100000 would
    // become 160 if it were cut to a byte. The functions must answer for them without reading
    // beyond the table.
    for (unsigned row : {17u, 100u, 255u, 100000u}) {
        QCOMPARE(GroupOfRow(row), NoGroup);
        QVERIFY(!IsTractorRow(row));
    }
}

// The expected captions are those of the label, so rows 1, 2 and 6 come without the dash and can
// be read without their header.
void TestTables::takeVehicleRow_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("tractor");
    QTest::addColumn<double>("rate");
    QTest::newRow("passenger car of a person")
        << 2 << "Легковые автомобили физических лиц" << false << 1980.0;
    QTest::newRow("passenger car of a company")
        << 1 << "Легковые автомобили юридических лиц" << false << 2375.0;
    QTest::newRow("lorry up to 16 t shows 10 t")
        << 6 << "Грузовые автомобили грузоподъемностью до 10 т." << false << 2025.0;
    QTest::newRow("light trailer")
        << 3 << "Прицепы к легк. автом. юр. лиц, мотоциклам, мотороллерам" << false << 395.0;
    QTest::newRow("tractor") << 13
                             << "Тракторы, самох. дорожно-строит. машины, вкл. с/хоз и иные спец ТС"
                             << true << 1215.0;
    QTest::newRow("tractor trailer")
        << 14 << "Прицепы к тракторам, самоходным дорожно-строительным и иным машинам" << true
        << 305.0;
}

void TestTables::takeVehicleRow()
{
    QFETCH(int, row);
    QFETCH(QString, caption);
    QFETCH(bool, tractor);
    QFETCH(double, rate);
    // Each output starts with a value that differs from the expected one, the flag as its
    // opposite, so an output left unwritten fails the comparison.
    std::string text = "old";
    bool isTractor = !tractor;
    double baseRate = -1;
    std::uint8_t vehicleRow = 99;
    TakeVehicleRow(row, text, isTractor, baseRate, vehicleRow);
    QCOMPARE(QString::fromStdString(text), caption);
    QCOMPARE(isTractor, tractor);
    QCOMPARE(baseRate, rate);
    QCOMPARE(int(vehicleRow), row);
}

void TestTables::headerRowsCannotBeTaken()
{
    // Two headers inside the table and one number beyond either end. The row has to be checked
    // before the first output is written, since a caller that catches the exception keeps its
    // previous choice.
    for (int row : {0, 5, -1, 17}) {
        std::string caption = "kept";
        bool isTractor = true;
        double baseRate = 7;
        std::uint8_t vehicleRow = 3;
        QVERIFY_THROWS_EXCEPTION(std::out_of_range,
                                 TakeVehicleRow(row, caption, isTractor, baseRate, vehicleRow));
        QCOMPARE(caption, std::string("kept"));
        QCOMPARE(baseRate, 7.0);
        QCOMPARE(int(vehicleRow), 3);
    }
}

void TestTables::coefficientTables_data()
{
    // The column holds a pointer, so the checks run on the program's own tables and not on copies.
    QTest::addColumn<const CoefficientTable*>("table");
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<int>("defaultRow");
    QTest::newRow("Kvs") << &KvsTable << QList<double>{1.3, 1.2, 1.15, 1} << 3;
    QTest::newRow("Km") << &KmTable << QList<double>{0.5, 0.7, 1, 1.3, 1.5, 1.7} << 2;
    QTest::newRow("Ks") << &KsTable << QList<double>{0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 0.95, 1} << 7;
    // The first two rows share the value 0.2, so a row of this table cannot be found again from
    // its coefficient alone.
    QTest::newRow("Kp") << &KpTable
                        << QList<double>{0.2, 0.2, 0.3, 0.4, 0.5, 0.6, 0.65, 0.7, 0.8, 0.9, 0.95, 1}
                        << 11;
}

void TestTables::coefficientTables()
{
    QFETCH(const CoefficientTable*, table);
    QFETCH(QList<double>, values);
    QFETCH(int, defaultRow);
    // Comes first because the rows are indexed below by the length of the expected list.
    QCOMPARE(qsizetype(table->Rows.size()), values.size());
    QCOMPARE(table->DefaultRow, defaultRow);
    // The default row must be a neutral one: its coefficient of 1 leaves a product unchanged.
    QCOMPARE(QString::fromUtf8(table->Rows[static_cast<std::size_t>(defaultRow)].CoefficientText),
             QStringLiteral("1"));
    for (int row = 0; row < values.size(); ++row) {
        std::string caption;
        double value = -1;
        TakeCoefficientRow(*table, row, caption, value);
        QCOMPARE(value, values[row]);
        QCOMPARE(caption, std::string(table->Rows[static_cast<std::size_t>(row)].Caption));
        // Every text but "1" carries the comma.
        const QString text =
            QString::fromUtf8(table->Rows[static_cast<std::size_t>(row)].CoefficientText);
        // For example "0,95" has a comma and "1" has none; a text with a decimal point would fail
        // here.
        QCOMPARE(text.contains(u','), values[row] != 1);
    }
    std::string caption = "kept";
    double value = 5;
    // The number of rows is the first index past the end. The exception must come before the value
    // is written, so the 5 stays.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range,
                             TakeCoefficientRow(*table, int(values.size()), caption, value));
    QCOMPARE(value, 5.0);
}

void TestTables::sameCaptionDifferentTables()
{
    std::string caption;
    double ks = 0, kp = 0;
    // "3 месяца" is row 0 of one table with 0.4 and row 4 of the other with 0.5. The caption alone
    // therefore does not tell the coefficient; the table has to be known too.
    TakeCoefficientRow(KsTable, 0, caption, ks);
    QCOMPARE(QString::fromStdString(caption), QStringLiteral("3 месяца"));
    TakeCoefficientRow(KpTable, 4, caption, kp);
    QCOMPARE(QString::fromStdString(caption), QStringLiteral("3 месяца"));
    QCOMPARE(ks, 0.4);
    QCOMPARE(kp, 0.5);
}

void TestTables::bonusMalus()
{
    // The index is one ahead of the number in the label, because "М" takes place 0: label "3"
    // stands at index 4, where the value is 1.
    const QStringList labels{"М", "0", "1", "2",  "3",  "4",  "5", "6",
                             "7", "8", "9", "10", "11", "12", "13"};
    const QList<double> values{2.45, 2.3,  1.55, 1.4,  1,   0.95, 0.9, 0.85,
                               0.8,  0.75, 0.7,  0.65, 0.6, 0.55, 0.5};
    for (int i = 0; i < KbmClassCount; ++i) {
        QCOMPARE(QString::fromUtf8(KbmClassLabels[static_cast<std::size_t>(i)]), labels[i]);
        QCOMPARE(KbmTable[static_cast<std::size_t>(i)], values[i]);
    }
    QCOMPARE(QString::fromUtf8(KbmClassLabels[0]), QString(QChar(0x041C)));  // Cyrillic Em
    // KbmInitialClass is an index into the table and not a label; it must point to a coefficient
    // of 1.
    QCOMPARE(KbmTable[KbmInitialClass], 1.0);
}

QTEST_GUILESS_MAIN(TestTables)
#include "test_tables.moc"
