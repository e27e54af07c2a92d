// SPDX-License-Identifier: MIT
#include <QtTest>

#include <cfloat>
#include <limits>

#include "slow_fixed_text.h"

// The reference formatter is only worth something if it is right on its own:
// these expectations are worked out by hand from the exact binary values.
class TestSlowFixedText : public QObject {
    Q_OBJECT

private slots:
    void exactDecimal_data();
    void exactDecimal();
    void digits_data();
    void digits();
    void text_data();
    void text();
};

void TestSlowFixedText::exactDecimal_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expansion");
    QTest::newRow("0.1") << 0.1 << "0.1000000000000000055511151231257827021181583404541015625";
    QTest::newRow("exact half kopeck") << 482.625 << "482.625";
    QTest::newRow("2^70") << 1180591620717411303424.0 << "1180591620717411303424";
    QTest::newRow("negative") << -0.75 << "-0.75";
    // The sign of zero is kept in the exact expansion, whereas text() expects it to be dropped.
    QTest::newRow("negative zero") << -0.0 << "-0";
    QTest::newRow("1000.005 below the half")
        << 1000.005 << "1000.0049999999999954525264911353588104248046875";
}

void TestSlowFixedText::exactDecimal()
{
    QFETCH(double, value);
    QFETCH(QString, expansion);
    // Trailing zeros of a fraction are not written.
    QString expected = expansion;
    // Only a text with a point is trimmed: the zeros ending a whole number such as 100 are part of
    // its value.
    if (expected.contains('.'))
        while (expected.endsWith('0'))
            expected.chop(1);
    QCOMPARE(QString::fromStdString(ExactDecimal(value)), expected);
}

void TestSlowFixedText::digits_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("digits");
    // The value is 0.DIGITS * 10^exponent: 1000.005 is 0.1000005 * 10^4, so the exponent is 4 and
    // not the 3 of scientific notation.
    QTest::addColumn<int>("exponent");
    // 1000.00499999999999545... * 10^14 = 100000499999999999.545...; the 64-bit
    // significand has 7 bits below the point here (2^56 <= X < 2^57), so X rounds
    // to a multiple of 1/128, .546875, and then up to ...500000.
    QTest::newRow("1000.005") << 1000.005 << "100000500000000000" << 4;
    // 0.99499999999999999555910790149937 * 10^18: 4 bits below the point, .5625.
    QTest::newRow("0.995") << 0.995 << "994999999999999996" << 0;
    // The double nearest 0.05 is 0.0500000000000000027755..., so the 18 digits end in 27.755,
    // rounded to 28. One zero after the point makes the exponent -1.
    QTest::newRow("0.05") << 0.05 << "500000000000000028" << -1;
    // 1.7976931348623157081... * 10^308 has 309 digits before the point, and its digits ...570.81
    // round to ...571.
    QTest::newRow("largest double") << DBL_MAX << "179769313486231571" << 309;
    QTest::newRow("smallest subnormal")
        << std::numeric_limits<double>::denorm_min() << "494065645841246544" << -323;
    // 9223372036854775808: the 19th digit 8 carries into the 18th.
    QTest::newRow("2^63") << 9223372036854775808.0 << "922337203685477581" << 19;
    // 1 - 2^-53 = 0.999999999999999888977697537484...: * 10^18 has 4 bits below
    // the point, .977... rounds to a whole 16/16, so ...889.
    QTest::newRow("largest double below 1")
        << 0.99999999999999988897769753748434595763683319091796875 << "999999999999999889" << 0;
}

void TestSlowFixedText::digits()
{
    QFETCH(double, value);
    QFETCH(QString, digits);
    QFETCH(int, exponent);
    const SlowDigits d = SlowEighteenDigits(value);
    QCOMPARE(QString::fromStdString(d.Digits), digits);
    QCOMPARE(d.Exponent, exponent);
}

void TestSlowFixedText::text_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("text");
    // clang-format off
    QTest::newRow("an exact half rounds up") << 482.625 << 2 << 9 << "," << "   482,63";
    // Rounding happens twice: the 18 digits are already 100000500000000000, as in digits_data(),
    // so the third decimal is a full 5 and goes up although the double lies below 1000.005.
    QTest::newRow("just below the half counts as the half") << 1000.005 << 2 << 9 << "," << "  1000,01";
    // Here the 18 digits keep the difference: 0.994999999999999996 has 4 as its third decimal, so
    // the second rounding goes down.
    QTest::newRow("0.995 rounds down") << 0.995 << 2 << 9 << "," << "     0,99";
    QTest::newRow("zero") << 0.0 << 2 << 9 << "," << "     0,00";
    QTest::newRow("negative zero has no sign") << -0.0 << 2 << 9 << "," << "     0,00";
    // The sign depends on the rounded digits and not on the value: 0.001 becomes 0,00, which is
    // written without a minus.
    QTest::newRow("a tiny negative rounds to unsigned zero") << -0.001 << 2 << 9 << "," << "     0,00";
    QTest::newRow("the third decimal rounds into the second") << 0.005 << 2 << 9 << "," << "     0,01";
    // The first nonzero digit is the fourth decimal, so nothing reaches the third one, which
    // decides the rounding.
    QTest::newRow("below any decimal") << 0.0004 << 2 << 9 << "," << "     0,00";
    // The carry runs through all the nines and adds an integer digit; the padding is counted
    // afterwards, two spaces before the seven characters of 1000,00.
    QTest::newRow("nines carry to a new digit") << 999.996 << 2 << 9 << "," << "  1000,00";
    // The ten characters exceed the width of 9: the width is a minimum, and no digit is lost to
    // it.
    QTest::newRow("wider than the width is not cut") << 1234567.89 << 2 << 9 << "," << "1234567,89";
    // The magnitude is rounded and the sign put back, so a negative half moves away from zero:
    // 12.345 gives 12.35, then -12.35.
    QTest::newRow("negative") << -12.345 << 2 << 9 << "." << "   -12.35";
    // With no decimals the separator goes too, and the half in 2.5 rounds up to 3, not to the even
    // 2.
    QTest::newRow("no decimals") << 2.5 << 0 << 3 << "," << "  3";
    QTest::newRow("coefficient column") << 1.8 << 2 << 6 << "," << "  1,80";
    QTest::newRow("zeros beyond 18 digits") << 1e20 << 2 << 9 << ","
                                            << "100000000000000000000,00";
    // The width counts characters and not bytes: four characters get two spaces to fill 6,
    // although the text takes five bytes in UTF-8.
    QTest::newRow("a two-byte separator is one character") << 1.5 << 2 << 6 << "\u066B" << "  1\u066B50";
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 2 << 9 << ","
                                  << "      NAN";
    QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity() << 2 << 9 << ","
                                    << "     -INF";
    // clang-format on
}

void TestSlowFixedText::text()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(int, width);
    QFETCH(QString, separator);
    QFETCH(QString, text);
    const std::string got = SlowFixedText(value, decimals, width, separator.toStdString());
    QCOMPARE(QString::fromStdString(got), text);
}

QTEST_GUILESS_MAIN(TestSlowFixedText)
#include "test_slow_fixed_text.moc"
