// SPDX-License-Identifier: MIT
// The software extended arithmetic: a table of the known traps with their x87
// results, which every machine must give; where the hardware is x87, the same
// table, the constants and millions of random products against it, bit for bit.
#include <QtTest>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "engine/extended.h"
#include "engine/tariff_factors.h"
#include "support/x87_oracle.h"

namespace {

// Checks products held in Extended against known bit patterns and, where OSAGO_X87_ORACLE is
// defined, against long double. A table row gives double factors; ProductOf multiplies them, and
// the test compares first the encoding held and then the double it converts to. Both go through
// hexadecimal text, so a failure shows the bits. The comparison rows set a double beside the
// unrounded product instead, and randomProducts runs a soft and a hard chain side by side. The
// tables are built in order of definition, so a value that a row reads must stand above it.
constexpr double Inf = HUGE_VAL;

// memcpy moves the pattern unchanged and is defined behaviour, unlike reading through a cast
// pointer. The tables use it for NaNs with a chosen sign and payload.
double Bits(std::uint64_t bits)
{
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// Tells apart what == cannot: 0 and -0 differ in their bits, and a NaN can be matched with its
// payload.
std::uint64_t BitsOf(double v)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

QString Hex(std::uint64_t v)
{
    return QStringLiteral("0x%1").arg(v, 16, 16, QLatin1Char('0'));
}

QString Show(Extended::Encoding e)
{
    return Hex(e.SignExponent).right(4) + QLatin1Char(':') + Hex(e.Significand);
}

[[maybe_unused]] QString Show(const std::vector<double>& factors)  // used where x87 is the oracle
{
    QStringList parts;
    for (double f : factors)
        parts << Hex(BitsOf(f));
    return parts.join(QStringLiteral(" x "));
}

// Stays in Extended from the first factor to the last and rounds after each step, but not to a
// double: DBL_MAX x 2 x 0.5 ends at DBL_MAX, where doubles would stick at infinity. The order of
// the factors therefore matters. The list must not be empty, since front() is undefined then.
Extended ProductOf(const std::vector<double>& factors)
{
    Extended p = factors.front();
    for (std::size_t i = 1; i < factors.size(); ++i)
        p = p * factors[i];
    return p;
}

// Holds two results because two roundings happen, first to 64 bits, then to the 53 of a double.
// The exponent is biased by 0x3fff and the significand's top bit is the whole 1. In the first row
// of Traps (1 + 2^-32)^2 = 1 + 2^-31 + 2^-64; the last bit held is 2^-63, so the rest is a tie and
// the even 0x8000000100000000 stays.
struct Trap {
    const char* Name;
    std::vector<double> Factors;  // multiplied left to right
    Extended::Encoding Product;   // as the x87 holds it
    std::uint64_t Stored;         // the bits of the double it stores
};

// The results are those of an x87 under Linux's default control word.
// clang-format off
const Trap Traps[] = {
    {"tie at 64 bits, down to even", {0x1.00000001p+0, 0x1.00000001p+0}, {0x8000000100000000, 0x3fff}, 0x3ff0000000200000},
    {"tie at 64 bits, up to even", {0x1.00000001p+0, 0x1.00000003p+0}, {0x8000000200000002, 0x3fff}, 0x3ff0000000400000},
    {"just above a tie at 64 bits", {0x1.0000000100001p+0, 0x1.00000001p+0}, {0x8000000100000801, 0x3fff}, 0x3ff0000000200001},
    {"just below a tie at 64 bits", {0x1.00000000fffffp+0, 0x1.00000001p+0}, {0x80000000fffff800, 0x3fff}, 0x3ff00000001fffff},
    {"rounding carries out of the significand", {0x1.0000000000002p+0, 0x1.ffffffffffffcp-1}, {0x8000000000000000, 0x3fff}, 0x3ff0000000000000},
    {"double rounding: to a double tie, then to even", {0x1.000002p+0, 0x1.0000000400002p+0}, {0x8000010200001400, 0x3fff}, 0x3ff0000020400002},
    {"0.1 x 3", {0x1.999999999999ap-4, 0x1.8p+1}, {0x9999999999999c00, 0x3ffd}, 0x3fd3333333333334},
    {"DBL_MAX x 2 comes back", {0x1.fffffffffffffp+1023, 0x1p+1, 0x1p-1}, {0xfffffffffffff800, 0x43fe}, 0x7fefffffffffffff},
    {"DBL_MAX nudged up by one unit overflows", {0x1.fffffffffffffp+1023, 0x1.0000000000001p+0}, {0x8000000000000400, 0x43ff}, 0x7ff0000000000000},
    {"DBL_MAX x (1 + 2^-27) x (1 - 2^-27), a tie at the double", {0x1.fffffffffffffp+1023, 0x1.0000002p+0, 0x1.ffffffcp-1}, {0xfffffffffffff400, 0x43fe}, 0x7feffffffffffffe},
    {"half a unit above DBL_MAX, a tie, overflows", {0x1.0000002p+27, 0x1.ffffffcp+26, 0x1p+970}, {0xfffffffffffffc00, 0x43fe}, 0x7ff0000000000000},
    {"beyond the double's range", {0x1p+1000, 0x1p+1000}, {0x8000000000000000, 0x47cf}, 0x7ff0000000000000},
    {"2^-1022 x 0.5 is subnormal", {0x1p-1022, 0x1p-1}, {0x8000000000000000, 0x3c00}, 0x0008000000000000},
    {"half the smallest subnormal, a tie, goes to 0", {0x0.0000000000001p-1022, 0x1p-1}, {0x8000000000000000, 0x3bcc}, 0x0000000000000000},
    {"a quarter of the smallest subnormal", {0x0.0000000000001p-1022, 0x1p-2}, {0x8000000000000000, 0x3bcb}, 0x0000000000000000},
    {"three quarters of the smallest subnormal", {0x0.0000000000001p-1022, 0x1.8p-1}, {0xc000000000000000, 0x3bcc}, 0x0000000000000001},
    {"1.5 subnormal units, a tie, up to even", {0x0.0000000000001p-1022, 0x1.8p+0}, {0xc000000000000000, 0x3bcd}, 0x0000000000000002},
    {"2.5 subnormal units, a tie, down to even", {0x0.0000000000001p-1022, 0x1.4p+1}, {0xa000000000000000, 0x3bce}, 0x0000000000000002},
    {"just above half a subnormal unit", {0x0.0000000000001p-1022, 0x1.0000000000001p-1}, {0x8000000000000800, 0x3bcc}, 0x0000000000000001},
    {"double rounding in the subnormals", {0x1.4p-1000, 0x1p-73, 0x1.000004p+0, 0x1.fffff800002p-1}, {0xa000000000000000, 0x3bce}, 0x0000000000000002},
    {"rounding up into the normals", {0x1p-1022, 0x1.0000002p+0, 0x1.ffffffcp-1}, {0xfffffffffffffc00, 0x3c00}, 0x0010000000000000},
    {"below the subnormals", {0x0.0000000000001p-1022, 0x0.0000000000001p-1022}, {0x8000000000000000, 0x379b}, 0x0000000000000000},
    {"the smallest subnormal back to 1", {0x0.0000000000001p-1022, 0x1p+1000, 0x1p+74}, {0x8000000000000000, 0x3fff}, 0x3ff0000000000000},
    {"a subnormal with every bit", {0x0.fffffffffffffp-1022, 0x1p+1}, {0xfffffffffffff000, 0x3c01}, 0x001ffffffffffffe},
    {"a dozen tiny factors", {0x0.0000000000001p-1022, 0x0.0000000000001p-1022, 0x0.0000000000001p-1022, 0x0.0000000000001p-1022, 0x0.0000000000001p-1022, 0x0.0000000000001p-1022, 0x0.0000000000001p-1022, 0x0.0000000000001p-1022, 0x0.0000000000001p-1022, 0x0.0000000000001p-1022, 0x0.0000000000001p-1022, 0x0.0000000000001p-1022}, {0x8000000000000000, 0x0da7}, 0x0000000000000000},
    {"a dozen huge factors", {0x1.fffffffffffffp+1023, 0x1.fffffffffffffp+1023, 0x1.fffffffffffffp+1023, 0x1.fffffffffffffp+1023, 0x1.fffffffffffffp+1023, 0x1.fffffffffffffp+1023, 0x1.fffffffffffffp+1023, 0x1.fffffffffffffp+1023, 0x1.fffffffffffffp+1023, 0x1.fffffffffffffp+1023, 0x1.fffffffffffffp+1023, 0x1.fffffffffffffp+1023}, {0xffffffffffffa000, 0x6ffe}, 0x7ff0000000000000},
    {"0 x -1", {0x0p+0, -0x1p+0}, {0x0000000000000000, 0x8000}, 0x8000000000000000},
    {"-0 x -0", {-0x0p+0, -0x0p+0}, {0x0000000000000000, 0x0000}, 0x0000000000000000},
    {"-0 x DBL_MAX", {-0x0p+0, 0x1.fffffffffffffp+1023}, {0x0000000000000000, 0x8000}, 0x8000000000000000},
    {"infinity x 2", {Inf, 0x1p+1}, {0x8000000000000000, 0x7fff}, 0x7ff0000000000000},
    {"infinity x -1", {Inf, -0x1p+0}, {0x8000000000000000, 0xffff}, 0xfff0000000000000},
    {"-infinity x -infinity", {-Inf, -Inf}, {0x8000000000000000, 0x7fff}, 0x7ff0000000000000},
    {"infinity x the smallest subnormal", {Inf, 0x0.0000000000001p-1022}, {0x8000000000000000, 0x7fff}, 0x7ff0000000000000},
    {"infinity x 0", {Inf, 0x0p+0}, {0xc000000000000000, 0xffff}, 0xfff8000000000000},
    {"-0 x infinity", {-0x0p+0, Inf}, {0xc000000000000000, 0xffff}, 0xfff8000000000000},
    {"NaN x 1", {Bits(0x7ff8000000000000), 0x1p+0}, {0xc000000000000000, 0x7fff}, 0x7ff8000000000000},
    {"1 x a negative NaN with a payload", {0x1p+0, Bits(0xfff8000000000005)}, {0xc000000000002800, 0xffff}, 0xfff8000000000005},
    {"a signalling NaN comes out quiet", {Bits(0x7ff0000000000001), 0x1p+1}, {0xc000000000000800, 0x7fff}, 0x7ff8000000000001},
    {"of two NaNs the larger payload", {Bits(0x7ff8000000000001), Bits(0xfff8000000000005)}, {0xc000000000002800, 0xffff}, 0xfff8000000000005},
    {"NaN x infinity", {Inf, Bits(0x7ff8000000000003)}, {0xc000000000001800, 0x7fff}, 0x7ff8000000000003},
    {"premium 3812,45", {0x1.28ep+11, 0x1.ccccccccccccdp+0, 0x1.399999999999ap+1, 0x1.4cccccccccccdp+0, 0x1p+0, 0x1.6666666666666p-1, 0x1.999999999999ap-2, 0x1p+0}, {0xee471eb851eb8d68, 0x400a}, 0x40adc8e3d70a3d72},
    {"premium 1500,53", {0x1.28ep+11, 0x1.ccccccccccccdp+0, 0x1.4cccccccccccdp-1, 0x1.3333333333333p+0, 0x1.8p+0, 0x1p-1, 0x1.3333333333333p-1, 0x1p+0}, {0xbb90cccccccccc01, 0x4009}, 0x409772199999999a},
};
// clang-format on

struct Comparison {
    const char* Name;
    std::vector<double> Factors;
    double Probe;
    // Both flags false means equal or, with a NaN on either side, unordered; comparisons() works
    // out which.
    bool ProbeBelow;  // probe < product
    bool ProbeAbove;  // product < probe
};

// 0.1 x 3 is 0x9999999999999c00 in 64 bits, halfway between two doubles, and the tie goes up to
// the even one. The extended product thus lies strictly between this double and the next one down,
// which the first two rows below test from both sides.
const double TenthTimesThree = static_cast<double>(Product(0.1, 3.0));

// clang-format off
const Comparison Comparisons[] = {
    {"an extended value below its double", {0.1, 3}, TenthTimesThree, false, true},
    {"an extended value above the next double down", {0.1, 3}, std::nextafter(TenthTimesThree, 0), true, false},
    {"negative", {-0.1, 3}, -TenthTimesThree, true, false},
    {"equal", {1.5, 2}, 3, false, false},
    {"-0 and 0", {-0.0, 1}, 0, false, false},
    {"beyond the double's range", {DBL_MAX, 2}, DBL_MAX, true, false},
    {"beyond the double's range, infinity", {DBL_MAX, 2}, Inf, false, true},
    {"infinity against DBL_MAX", {Inf, 1}, DBL_MAX, true, false},
    {"-infinity against -DBL_MAX", {-Inf, 1}, -DBL_MAX, false, true},
    {"infinities", {-Inf, -1}, Inf, false, false},
    {"below the subnormals", {0x1p-1074, 0x1p-1}, 0x1p-1074, false, true},
    {"below the subnormals, against 0", {0x1p-1074, 0x1p-1}, 0, true, false},
    {"a NaN product", {Inf, 0}, 1, false, false},
    {"a NaN probe", {1, 1}, Bits(0x7ff8000000000000), false, false},
};
// clang-format on

}  // namespace

// Qt Test runs a slot that has a matching _data slot once per row, and the others once. Rows for
// Traps and Comparisons pass an index, as their structs are not registered as meta-types that
// QFETCH could read.
class TestExtended : public QObject {
    Q_OBJECT

private slots:
    void constants();
    void wideMultiply_data();
    void wideMultiply();
    void traps_data();
    void traps();
    void comparisons_data();
    void comparisons();
    void randomProducts();
};

// The constants must be rounded straight to 64 bits, not widened from a double. 1.3 shows the
// difference: its significand here ends in 6666, while the double 1.3 widened would be
// 0xA666666666666800.
void TestExtended::constants()
{
    const struct {
        Extended Value;
        Extended::Encoding X87;
    } constants[] = {
        {KoNoLimit.Exact, {0xC000000000000000, 0x3FFF}},
        {TransitShare.Exact, {0xCCCCCCCCCCCCCCCD, 0x3FFC}},
        {ForeignKt.Exact, {0x8000000000000000, 0x4000}},
        {ForeignKvs.Exact, {0xA666666666666666, 0x3FFF}},
    };
    for (const auto& c : constants)
        QCOMPARE(Show(c.Value.X87Encoding()), Show(c.X87));
#ifdef OSAGO_X87_ORACLE
    // The L suffix rounds each literal to 64 bits at once, without a stop at double. The loop
    // pairs these with the array above by index, so both must keep the same order.
    const long double hardware[] = {1.5L, 0.2L, 2.0L, 1.3L};
    for (std::size_t i = 0; i < std::size(hardware); ++i)
        QCOMPARE(Show(constants[i].Value.X87Encoding()), Show(x87::EncodingOf(hardware[i])));
    // The nearest value of other ratios, against the hardware's division.
    const std::uint32_t ratios[][2] = {
        {1, 3},          {2, 3},          {1, 10}, {7, 1},  {1, 1},
        {4294967295, 3}, {1, 4294967295}, {13, 7}, {5, 11}, {4294967295, 4294967294}};
    for (const auto& r : ratios) {
        // The cast comes before the division to make it a long double one; 1 / 3 in integers would
        // be 0. Both 32-bit operands are exact in 64 bits, so the quotient is rounded just once.
        const long double quotient = static_cast<long double>(r[0]) / r[1];
        QCOMPARE(Show(Extended::Nearest(r[0], r[1]).X87Encoding()),
                 Show(x87::EncodingOf(quotient)));
    }
#endif
}

void TestExtended::wideMultiply_data()
{
    QTest::addColumn<quint64>("a");
    QTest::addColumn<quint64>("b");
    QTest::addColumn<quint64>("high");
    QTest::addColumn<quint64>("low");

    const quint64 ones = ~quint64(0);
    QTest::newRow("zero") << ones << quint64(0) << quint64(0) << quint64(0);
    QTest::newRow("largest") << ones << ones << ones - 1 << quint64(1);
    QTest::newRow("2^63 x 2") << (quint64(1) << 63) << quint64(2) << quint64(1) << quint64(0);
    QTest::newRow("(2^32 + 1)^2") << quint64(0x100000001) << quint64(0x100000001) << quint64(1)
                                  << quint64(0x200000001);
    // b is 2^64 - 1, so the product is a x 2^64 - a: the high half is a - 1 and the low half is
    // 2^64 - a.
    QTest::newRow("carries through the middle")
        << quint64(0xFFFFFFFF00000001) << quint64(0xFFFFFFFFFFFFFFFF) << quint64(0xFFFFFFFF00000000)
        << quint64(0x00000000FFFFFFFF);
}

void TestExtended::wideMultiply()
{
    QFETCH(quint64, a);
    QFETCH(quint64, b);
    QFETCH(quint64, high);
    QFETCH(quint64, low);
    for (const auto p :
         {extended_detail::MultiplyWide(a, b), extended_detail::MultiplyWideByHalves(a, b)}) {
        QCOMPARE(quint64(p.High), high);
        QCOMPARE(quint64(p.Low), low);
    }
    // The halves agree with the compiler's 128-bit product at random.
    std::mt19937_64 random(a ^ b);
    for (int i = 0; i < 10000; ++i) {
        // Shifting y by 0 to 63 bits brings in short multipliers, which plain 64-bit draws hardly
        // ever give; i % 64 keeps the shift below the width, where it is defined.
        const std::uint64_t x = random(), y = random() >> (i % 64);
        const auto wide = extended_detail::MultiplyWide(x, y);
        const auto halves = extended_detail::MultiplyWideByHalves(x, y);
        QVERIFY2(wide.High == halves.High && wide.Low == halves.Low,
                 qPrintable(Hex(x) + " x " + Hex(y)));
    }
}

void TestExtended::traps_data()
{
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < std::size(Traps); ++i)
        QTest::newRow(Traps[i].Name) << int(i);
}

void TestExtended::traps()
{
    QFETCH(int, index);
    const Trap& trap = Traps[index];
    const Extended product = ProductOf(trap.Factors);
    QCOMPARE(Show(product.X87Encoding()), Show(trap.Product));
    // Compared as text of the bits, since QCOMPARE on two doubles is approximate and would not
    // separate 0 from -0.
    QCOMPARE(Hex(BitsOf(static_cast<double>(product))), Hex(trap.Stored));
#ifdef OSAGO_X87_ORACLE
    // The table is the hardware's, step by step.
    Extended soft = trap.Factors.front();
    long double hard = trap.Factors.front();
    for (std::size_t i = 1; i < trap.Factors.size(); ++i) {
        soft = soft * trap.Factors[i];
        hard = hard * trap.Factors[i];
        QCOMPARE(Show(soft.X87Encoding()), Show(x87::EncodingOf(hard)));
    }
    QCOMPARE(Hex(BitsOf(static_cast<double>(hard))), Hex(trap.Stored));
#endif
}

void TestExtended::comparisons_data()
{
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < std::size(Comparisons); ++i)
        QTest::newRow(Comparisons[i].Name) << int(i);
}

void TestExtended::comparisons()
{
    QFETCH(int, index);
    const Comparison& c = Comparisons[index];
    const Extended product = ProductOf(c.Factors);
    QCOMPARE(c.Probe < product, c.ProbeBelow);
    QCOMPARE(product < c.Probe, c.ProbeAbove);
    // With a NaN, <, > and == are all false, so two false flags do not prove equality. {1.5, 2}
    // against 3 must compare equal, {Inf, 0} against 1 must not.
    const bool unordered = std::isnan(c.Probe) || product.IsNaN();
    QCOMPARE(product == c.Probe, !c.ProbeBelow && !c.ProbeAbove && !unordered);
#ifdef OSAGO_X87_ORACLE
    // Stays long double throughout; a cast to double here would turn DBL_MAX x 2 into infinity and
    // spoil the rows beyond the double's range.
    long double hard = c.Factors.front();
    for (std::size_t i = 1; i < c.Factors.size(); ++i)
        hard = hard * c.Factors[i];
    QCOMPARE(c.Probe < hard, c.ProbeBelow);
    QCOMPARE(hard < c.Probe, c.ProbeAbove);
#endif
}

#ifdef OSAGO_X87_ORACLE
namespace {

// Doubles of every kind a product can meet: table numbers and their neighbours,
// short significands (exact products, ties at 64 bits and at the double), huge,
// tiny and subnormal values, infinities, NaNs and any bit pattern.
class RandomDoubles {
public:
    explicit RandomDoubles(std::uint64_t seed) : random_(seed) {}

    // Draws the value first and the sign second, in separate statements, so the sequence from one
    // seed does not depend on evaluation order. About one value in four is negated, which also
    // yields -0.
    double Next()
    {
        const double v = Magnitude();
        return random_() % 4 == 0 ? -v : v;
    }
    // Gives 0 to n - 1; n must not be 0.
    std::uint64_t Below(std::uint64_t n) { return random_() % n; }

private:
    // Picks one of eight sources with equal chance. Despite the name the result can be negative,
    // as case 0 takes any bit pattern.
    double Magnitude()
    {
        static const double table[] = {0.2, 0.5, 0.7,  0.8,  0.9,  0.95, 1,    1.1,  1.15,
                                       1.3, 1.4, 1.5,  1.6,  1.7,  1.8,  2,    2.3,  2.45,
                                       0.3, 0.4, 0.6,  0.65, 1.2,  1980, 2375, 2025, 810,
                                       395, 305, 1620, 1215, 3240, 2965, 1010, 0.05, 1.0625};
        static const double special[] = {0,
                                         Inf,
                                         DBL_MAX,
                                         DBL_MIN,
                                         0x1p-1074,
                                         Bits(0x7ff8000000000000),
                                         Bits(0x7ff0000000000001),
                                         Bits(0x7ff4000000000abc),
                                         1};
        switch (random_() % 8) {
        case 0: return Bits(random_());
        case 1: return Nudged(table[Below(std::size(table))]);
        case 2: return std::ldexp(Short(), static_cast<int>(Below(61)) - 30);
        case 3: return std::ldexp(Short(), static_cast<int>(Below(125)) + 899);
        // Exponents from -1100 to -941: normal down to -1022, subnormal down to -1074, and mostly
        // 0 below that, after ldexp's own rounding.
        case 4: return std::ldexp(Short(), static_cast<int>(Below(160)) - 1100);
        case 5: return special[Below(std::size(special))];
        case 6: return Bits(0x3ff0000000000000 | (random_() & 0xFFFFFFFFFFFFF));
        default: return std::ldexp(Short(), 0);
        }
    }

    // 1 <= v < 2 with its top fraction bits random and the rest zero: products of
    // these are often exact, or ties at 64 bits or at the double.
    double Short()
    {
        // bits runs from 0 to 52. With 3, the top three random bits land in fraction bits 51 to
        // 49. Zero is handled apart because a shift by 64 is undefined.
        const int bits = static_cast<int>(Below(53));
        const std::uint64_t fraction = bits == 0 ? 0 : random_() >> (64 - bits) << (52 - bits);
        return Bits(0x3ff0000000000000 | fraction);
    }

    double Nudged(double v)
    {
        // steps starts between -4 and 4 and moves towards 0; while negative, v goes down one
        // double at a time, while positive, up. A start of 0 leaves v as it was.
        for (int steps = static_cast<int>(Below(9)) - 4; steps != 0; steps += steps < 0 ? 1 : -1)
            v = std::nextafter(v, steps < 0 ? 0 : Inf);
        return v;
    }

    std::mt19937_64 random_;
};

}  // namespace
#endif

// Carries each chain on in both arithmetics without bringing them back together, so a wrong bit
// would also feed the next product. The first mismatch ends the test with the bits of both sides.
void TestExtended::randomProducts()
{
#ifndef OSAGO_X87_ORACLE
    QSKIP("long double is not the x87 format here: no hardware to compare with");
#else
    const Extended softConstants[] = {KoNoLimit.Exact, TransitShare.Exact, ForeignKt.Exact,
                                      ForeignKvs.Exact};
    const long double hardConstants[] = {1.5L, 0.2L, 2.0L, 1.3L};
    RandomDoubles doubles(19);
    long products = 0, doubleRoundings = 0, subnormals = 0, overflows = 0;
    for (int chain = 0; chain < 1000000; ++chain) {
        std::vector<double> factors{doubles.Next()};
        Extended soft = factors[0];
        long double hard = factors[0];
        // About one chain in eight starts from a constant, whose significand can be longer than a
        // double's, as for 0.2 and 1.3. One index picks both forms, so the two arrays must keep
        // the same order.
        if (doubles.Below(8) == 0) {
            const std::size_t c = doubles.Below(4);
            soft = softConstants[c];
            hard = hardConstants[c];
        }
        for (int n = 1 + static_cast<int>(doubles.Below(12)); n > 0; --n) {
            const double f = doubles.Next();
            factors.push_back(f);
            soft = soft * f;
            hard = hard * f;
            ++products;
            const double stored = static_cast<double>(hard);
            // About half the probes are the product's own stored double, its nearest neighbour,
            // where a comparison that rounded the product first would wrongly see equality.
            const double probe = doubles.Below(2) ? stored : doubles.Next();
            // The outcomes of the comparisons are matched, not their truth, so a NaN, which gives
            // false on both sides, agrees.
            if (!x87::Same(soft, hard) || !x87::Same(static_cast<double>(soft), stored)
                || (probe < soft) != (probe < hard) || (soft < probe) != (hard < probe))
                QFAIL(qPrintable(Show(factors) + ": " + Show(soft.X87Encoding()) + " against "
                                 + Show(x87::EncodingOf(hard)) + ", probe " + Hex(BitsOf(probe))));
            if (factors.size() == 2 && std::isfinite(stored))
                doubleRoundings += BitsOf(stored) != BitsOf(factors[0] * f);
            subnormals += std::fpclassify(stored) == FP_SUBNORMAL;
            // Counts products that are finite in the extended range but infinite as a double, such
            // as DBL_MAX x 2.
            overflows += std::isinf(stored) && std::isfinite(hard);
        }
    }
    qInfo("%ld products: %ld rounded twice, %ld subnormal, %ld beyond the double", products,
          doubleRoundings, subnormals, overflows);
    // The random doubles reach the traps, not only the easy middle.
    QVERIFY(doubleRoundings > 1000 && subnormals > 1000 && overflows > 1000);
#endif
}

QTEST_GUILESS_MAIN(TestExtended)
#include "test_extended.moc"
