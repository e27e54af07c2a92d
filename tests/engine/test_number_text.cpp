// SPDX-License-Identifier: MIT
#include <QtTest>

#include <cfloat>
#include <cmath>
#include <limits>

#include "engine/exact_decimal.h"
#include "engine/number_text.h"

// Pins how the engine turns doubles into text and text into doubles, row by row. EighteenDigits is
// tested as digits with a decimal exponent; FixedText, CoefficientColumnText and GeneralText get a
// value and a decimal separator and must give the expected characters, blanks included.
// TextToNumber goes the other way: one table lists texts it must convert, another texts it must
// refuse with NumberTextError. Each test slot reads its rows from the _data slot of the same name,
// and strings cross to the engine as UTF-8.
class TestNumberText : public QObject {
    Q_OBJECT

private slots:
    void eighteenDigits_data();
    void eighteenDigits();
    void fixed_data();
    void fixed();
    void coefficientColumn_data();
    void coefficientColumn();
    void general_data();
    void general();
    void convert_data();
    void convert();
    void rejected_data();
    void rejected();
};

// A row means 0.DIGITS x 10^exponent, with 18 digits and no leading zero: 482.625 is 0.482625 x
// 10^3, and 0.05 is 0.5 x 10^-1, so its exponent is -1.
void TestNumberText::eighteenDigits_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<quint64>("digits");
    QTest::addColumn<int>("exponent");
    // Expected digits are the exact binary values rounded by hand (x87 extended
    // first, then to an integer).
    QTest::newRow("1000.005 lies below the half by less than the 18th digit")
        << 1000.005 << quint64(100000500000000000) << 4;
    QTest::newRow("0.995 lies below the half by more") << 0.995 << quint64(994999999999999996) << 0;
    QTest::newRow("0.1") << 0.1 << quint64(100000000000000006) << 0;
    QTest::newRow("exact 482.625") << 482.625 << quint64(482625000000000000) << 3;
    QTest::newRow("0.05 has E -1") << 0.05 << quint64(500000000000000028) << -1;
    QTest::newRow("largest double") << DBL_MAX << quint64(179769313486231571) << 309;
    QTest::newRow("smallest subnormal")
        << std::numeric_limits<double>::denorm_min() << quint64(494065645841246544) << -323;
    QTest::newRow("power of ten 1e22") << 1e22 << quint64(100000000000000000) << 23;
    // 2^63 = 9223372036854775808: the 19th digit 8 rounds the 18th up.
    QTest::newRow("2^63") << 9223372036854775808.0 << quint64(922337203685477581) << 19;
}

void TestNumberText::eighteenDigits()
{
    QFETCH(double, value);
    QFETCH(quint64, digits);
    QFETCH(int, exponent);
    const DecimalDigits d = EighteenDigits(value);
    QCOMPARE(quint64(d.Digits), digits);
    QCOMPARE(d.Exponent, exponent);
}

void TestNumberText::fixed_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("sep");
    QTest::addColumn<QString>("text");  // "%9.2f"

    // clang-format off
    QTest::newRow("exact half rounds up") << 482.625 << "," << "   482,63";
    // The result follows the 18 digits, not the binary value. 1000.005 is stored a little low, but
    // its digits are 100000500000000000, an exact half, and go up; 0.995 gives 994999999999999996,
    // short of the half, and goes down to 0,99.
    QTest::newRow("half stored just below counts as half") << 1000.005 << "," << "  1000,01";
    QTest::newRow("below half by more than the 18th digit") << 0.995 << "," << "     0,99";
    QTest::newRow("carry through nines") << 999.995 << "," << "  1000,00";
    QTest::newRow("carry into a new digit") << 9.999 << "," << "    10,00";
    QTest::newRow("zero") << 0.0 << "," << "     0,00";
    QTest::newRow("negative zero has no sign") << -0.0 << "," << "     0,00";
    QTest::newRow("below half a kopeck") << 0.004 << "," << "     0,00";
    QTest::newRow("half a kopeck") << 0.005 << "," << "     0,01";
    // The sign depends on the rounded result: -0.004 becomes zero and loses it, while -0.005
    // reaches one kopeck and keeps it.
    QTest::newRow("tiny negative is unsigned zero") << -0.004 << "," << "     0,00";
    QTest::newRow("negative rounds away from zero") << -0.005 << "," << "    -0,01";
    QTest::newRow("negative premium") << -1234.5 << "," << " -1234,50";
    QTest::newRow("fills the width") << 123456.78 << "," << "123456,78";
    QTest::newRow("longer is not cut") << 1234567.89 << "," << "1234567,89";
    // 1e20 has 21 integer digits, three more than the 18 kept, so the rest must be filled with
    // zeros.
    QTest::newRow("beyond 18 digits pads with zeros") << 1e20 << ","
                                                      << "100000000000000000000,00";
    QTest::newRow("point separator") << 4633.2 << "." << "  4633.20";
    // The width counts characters, not bytes: two blanks, 4633, the separator and 20 make nine,
    // though the separator takes two bytes in UTF-8.
    QTest::newRow("two-byte separator") << 4633.2 << "٫" << "  4633٫20";
    QTest::newRow("smallest subnormal") << std::numeric_limits<double>::denorm_min() << ","
                                        << "     0,00";
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << "," << "      NAN";
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << "," << "      INF";
    QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity() << ","
                                    << "     -INF";
    // clang-format on
}

void TestNumberText::fixed()
{
    QFETCH(double, value);
    QFETCH(QString, sep);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(FixedText(value, 2, 9, sep.toStdString())), text);
}

// Two decimals as in the fixed rows, but with no padding: short values get no blanks and long ones
// are not cut.
void TestNumberText::coefficientColumn_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("1.8") << 1.8 << "1,80";
    // 0.125 is exact in binary, a true half. Rounding to even would give 0,12; the rule here gives
    // 0,13.
    QTest::newRow("half away from zero") << 0.125 << "0,13";
    QTest::newRow("stored 1.625 shows rounded") << 1.625 << "1,63";
    QTest::newRow("negative") << -1.5 << "-1,50";
    QTest::newRow("wider than six") << 12345.678 << "12345,68";
    QTest::newRow("zero") << 0.0 << "0,00";
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << "NAN";
    QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity() << "-INF";
}

void TestNumberText::coefficientColumn()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(CoefficientColumnText(value, ",")), text);
}

// Fifteen significant digits, without trailing zeros. Fixed notation holds from 0,0001 up to 15
// integer digits; beyond either end the text takes an E, with no plus sign and no zeros before the
// exponent.
void TestNumberText::general_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole base rate") << 1980.0 << "1980";
    QTest::newRow("1.3") << 1.3 << "1,3";
    QTest::newRow("0.95") << 0.95 << "0,95";
    QTest::newRow("one") << 1.0 << "1";
    QTest::newRow("zero") << 0.0 << "0";
    // The sum is 0.30000000000000004 as a double; at 15 digits the tail is gone and the zeros are
    // dropped.
    QTest::newRow("15 digits drop the binary tail") << 0.1 + 0.2 << "0,3";
    QTest::newRow("rounds up to one") << 0.9999999999999999 << "1";
    QTest::newRow("15 digits kept") << 123456789.012345 << "123456789,012345";
    QTest::newRow("15 integer digits") << 999999999999999.0 << "999999999999999";
    QTest::newRow("16 integer digits take an exponent") << 1e15 << "1E15";
    QTest::newRow("exponent with a mantissa") << 123456789012345678.0 << "1,23456789012346E17";
    QTest::newRow("small fixed") << 0.0001 << "0,0001";
    QTest::newRow("smaller takes an exponent") << 0.00005 << "5E-5";
    QTest::newRow("negative exponent with mantissa") << 1.5e-6 << "1,5E-6";
    QTest::newRow("negative") << -2.5 << "-2,5";
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << "NAN";
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << "INF";
}

void TestNumberText::general()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(GeneralText(value, ",")), text);
}

void TestNumberText::convert_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("sep");
    QTest::addColumn<double>("value");
    // clang-format off
    QTest::newRow("rate text") << "1980,00" << "," << 1980.0;
    QTest::newRow("coefficient text") << "1,15" << "," << 1.15;
    QTest::newRow("no separator converts anywhere") << "1" << "." << 1.0;
    QTest::newRow("point separator") << "1.15" << "." << 1.15;
    QTest::newRow("blanks around") << "   0,95  " << "," << 0.95;
    QTest::newRow("plus sign") << "+1,5" << "," << 1.5;
    QTest::newRow("minus sign") << "-1,5" << "," << -1.5;
    QTest::newRow("exponent") << "1E3" << "," << 1000.0;
    QTest::newRow("small exponent with sign") << "1,5e-1" << "," << 0.15;
    QTest::newRow("exponent plus") << "2e+2" << "," << 200.0;
    // Digits on one side of the separator are enough; a separator alone is among the rejected
    // rows.
    QTest::newRow("trailing separator") << "7," << "," << 7.0;
    QTest::newRow("leading separator") << ",5" << "," << 0.5;
    QTest::newRow("nearest double of a long text")
        << "0,1000000000000000055511151231257827" << "," << 0.1;
    // clang-format on
}

void TestNumberText::convert()
{
    QFETCH(QString, text);
    QFETCH(QString, sep);
    QFETCH(double, value);
    QCOMPARE(TextToNumber(text.toStdString(), sep.toStdString()), value);
}

void TestNumberText::rejected_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("sep");
    // clang-format off
    QTest::newRow("table text under a point separator") << "1980,00" << ".";
    // The separator passed in is the one accepted. A point is no fallback, so text written for one
    // locale is refused under another rather than misread.
    QTest::newRow("point under a comma separator") << "1.15" << ",";
    QTest::newRow("empty") << "" << ",";
    QTest::newRow("blanks only") << "   " << ",";
    QTest::newRow("separator only") << "," << ",";
    QTest::newRow("two separators") << "1,2,3" << ",";
    QTest::newRow("sign only") << "-" << ",";
    QTest::newRow("two signs") << "--1" << ",";
    QTest::newRow("blank inside") << "1 5" << ",";
    QTest::newRow("blank after sign") << "- 1" << ",";
    QTest::newRow("exponent without digits") << "1e" << ",";
    QTest::newRow("exponent sign without digits") << "1e+" << ",";
    QTest::newRow("exponent only") << "e5" << ",";
    // strtod would accept this and the words inf and nan, so the grammar here is narrower than the
    // C library's.
    QTest::newRow("hexadecimal") << "0x10" << ",";
    QTest::newRow("infinity word") << "inf" << ",";
    QTest::newRow("nan word") << "nan" << ",";
    // Blanks around a number mean spaces; a tab is refused even at the end.
    QTest::newRow("tab is no blank") << "1\t" << ",";
    // Well formed, but above the largest double, about 1.8e308; it must be refused, not turned
    // into infinity.
    QTest::newRow("overflow") << "1e999" << ",";
    QTest::newRow("thousands separator") << "1 980,00" << ",";
    // clang-format on
}

// Passes when TextToNumber throws NumberTextError with the expected message. A normal return runs
// into QFAIL, and an exception of another type is not caught here.
void TestNumberText::rejected()
{
    QFETCH(QString, text);
    QFETCH(QString, sep);
    const std::string t = text.toStdString();
    try {
        TextToNumber(t, sep.toStdString());
        QFAIL("converted");
    } catch (const NumberTextError& e) {
        // The message quotes the text as it was given, so the blanks of a blanks-only text stay
        // between the quotes.
        QCOMPARE(QString::fromUtf8(e.what()), "'" + text + "' is not a valid floating point value");
    }
}

QTEST_GUILESS_MAIN(TestNumberText)
#include "test_number_text.moc"
