// SPDX-License-Identifier: MIT
#include <QStringDecoder>
#include <QStringEncoder>
#include <QtTest>

#include <string>

#include "tables/cp1251.h"

namespace {

QByteArray Byte(int b)
{
    return QByteArray(1, static_cast<char>(b));
}

// Qt's own codec, the reference for our table.
QString QtDecode(const QByteArray& cp1251)
{
    QStringDecoder decoder("windows-1251");
    return decoder(cp1251);
}

// The cp1251 byte of one character per Qt, or -1 when it has none. The 'a' in
// front keeps a U+FEFF from being taken for a byte order mark.
int QtEncode(const QString& s)
{
    // A new encoder for each call, so that no error or state is carried over from the character
    // before.
    QStringEncoder encoder("windows-1251");
    const QByteArray b = encoder(QChar('a') + s);
    // A good result is 'a' and exactly one byte. A '?' in the second place is the substitute for a
    // character the code page lacks, unless the question mark itself was asked for. A text of
    // several characters, such as the "SS" that is the upper case of ß, fails the size test and
    // gives -1 as well.
    if (encoder.hasError() || b.size() != 2 || b[0] != 'a' || (b[1] == '?' && s != "?"))
        return -1;
    return static_cast<unsigned char>(b[1]);
}

}  // namespace

// Checks the conversions between cp1251 and UTF-8 and the upper-casing of cp1251 text. Qt's codec
// is the reference for single bytes and characters; the tables of literal rows then fix known
// texts without relying on Qt. The folding tests build on each other: Cp1251Upper is compared with
// Unicode for each byte value, and the long texts are then compared with Cp1251Upper.
class TestCp1251 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Qt looks these codecs up by name and a build may lack them. A failure here makes QtTest
        // skip the test functions, which would otherwise compare with an invalid reference.
        QVERIFY(QStringDecoder("windows-1251").isValid());
        QVERIFY(QStringEncoder("windows-1251").isValid());
    }

    void everyByteDecodesAsQtDecodesIt()
    {
        QByteArray all;
        for (int b = 0; b < 256; ++b) {
            const std::string utf8 = Cp1251ToUtf8(std::string(1, static_cast<char>(b)));
            QCOMPARE(QString::fromStdString(utf8), QtDecode(Byte(b)));
            all += Byte(b);
        }
        // All 256 bytes once more as one text, since a byte could decode well alone and wrongly
        // among others.
        QCOMPARE(QString::fromStdString(Cp1251ToUtf8(all.toStdString())), QtDecode(all));
    }

    void decodes_data()
    {
        QTest::addColumn<QByteArray>("cp1251");
        QTest::addColumn<QString>("text");
        QTest::newRow("Пример") << QByteArray("\xCF\xF0\xE8\xEC\xE5\xF0")
                                << QString::fromUtf8("Пример");
        QTest::newRow("ё and Ё") << QByteArray("\xB8\xA8") << QString::fromUtf8("ёЁ");
        QTest::newRow("euro, numero, guillemets")
            << QByteArray("\x88\xB9\xAB\xBB") << QString::fromUtf8("€№«»");
        // 0x98 is unassigned; it becomes the C1 control U+0098.
        QTest::newRow("unassigned 0x98") << QByteArray("\x98") << QString(QChar(0x98));
        // The length is given because the text holds a zero, at which a constructor taking only
        // the pointer would stop.
        QTest::newRow("zero byte") << QByteArray("a\0b", 3) << QString::fromUtf16(u"a\u0000b", 3);
        QTest::newRow("empty") << QByteArray() << QString();
    }
    void decodes()
    {
        QFETCH(QByteArray, cp1251);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(Cp1251ToUtf8(cp1251.toStdString())), text);
    }

    void everyByteSurvivesARoundTrip()
    {
        for (int b = 0; b < 256; ++b) {
            std::string back;
            // 0x98 is included: it decodes to U+0098, which has to be encoded as 0x98 again.
            QVERIFY(Utf8ToCp1251(Cp1251ToUtf8(std::string(1, static_cast<char>(b))), back));
            QCOMPARE(QByteArray::fromStdString(back), Byte(b));
        }
    }

    void encodesWhatQtEncodes()
    {
        // Every character of the Basic Multilingual Plane (the code page has none beyond).
        for (char32_t cp = 0; cp < 0x10000; ++cp) {
            // Surrogate code points are no characters and have no valid UTF-8 form, which leaves
            // 63488 to try.
            if (cp >= 0xD800 && cp <= 0xDFFF)
                continue;
            const QString s(QChar(static_cast<char16_t>(cp)));
            std::string out;
            const bool ok = Utf8ToCp1251(s.toStdString(), out);
            const int expected = QtEncode(s);
            // Two kinds of mismatch: one side accepts what the other refuses, or both accept with
            // different bytes. out.at(0) is reached only when the conversion succeeded, so an
            // empty result is not indexed.
            if (ok != (expected >= 0) || (ok && static_cast<unsigned char>(out.at(0)) != expected))
                QFAIL(qPrintable(QString("U+%1: ours %2, Qt's %3")
                                     .arg(static_cast<uint>(cp), 4, 16, QChar('0'))
                                     .arg(ok ? static_cast<unsigned char>(out[0]) : -1)
                                     .arg(expected)));
        }
    }

    // The first three rows are valid UTF-8 for characters outside the code page; the others are
    // malformed.
    void refusesWhatItCannotWrite_data()
    {
        QTest::addColumn<QByteArray>("utf8");
        QTest::newRow("a with diaeresis") << QByteArray("\xC3\xA4");
        QTest::newRow("CJK") << QByteArray("\xE6\xBC\xA2");
        QTest::newRow("emoji") << QByteArray("\xF0\x9F\x98\x80");
        QTest::newRow("lone continuation byte") << QByteArray("a\x80");
        QTest::newRow("cut sequence") << QByteArray("\xD0");
        QTest::newRow("cut three-byte sequence") << QByteArray("\xE2\x82");
        QTest::newRow("overlong slash") << QByteArray("\xC0\xAF");
        // The three bytes carry the bits of U+0430, the Cyrillic а, whose proper form is D0 B0. A
        // decoder that only gathered the bits would accept them and write 0xE0.
        QTest::newRow("overlong Cyrillic a") << QByteArray("\xE0\x90\xB0");
        QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80");
        // The bits give 0x110000, one past the last code point.
        QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80");
        QTest::newRow("byte 0xFF") << QByteArray("\xFF");
    }
    void refusesWhatItCannotWrite()
    {
        QFETCH(QByteArray, utf8);
        std::string out;
        // Only the refusal is checked, not what `out` holds after it.
        QVERIFY(!Utf8ToCp1251(utf8.toStdString(), out));
    }

    void encodes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("cp1251");
        QTest::newRow("Пример") << QString::fromUtf8("Пример")
                                << QByteArray("\xCF\xF0\xE8\xEC\xE5\xF0");
        QTest::newRow("ёлка") << QString::fromUtf8("ёлка") << QByteArray("\xB8\xEB\xEA\xE0");
        // The literal is split after \xB9 because a hex escape takes in every hex digit that
        // follows, so the 5 would become part of it.
        QTest::newRow("Latin and signs") << QString::fromUtf8("Kt 1,8; №5 €")
                                         << QByteArray("Kt 1,8; \xB9"
                                                       "5 \x88");
        QTest::newRow("empty") << QString() << QByteArray();
    }
    void encodes()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, cp1251);
        std::string out;
        QVERIFY(Utf8ToCp1251(text.toStdString(), out));
        QCOMPARE(QByteArray::fromStdString(out), cp1251);
    }

    void upperCaseFollowsUnicode()
    {
        // A byte folds to the byte of its Unicode upper case when the code page has
        // that letter, and stays as it is otherwise (µ's upper case is Greek).
        for (int b = 0; b < 256; ++b) {
            // For ё, 0xB8, Qt gives Ё and so 0xA8. Where the upper case has no byte, QtEncode
            // returns -1 and the byte itself is expected.
            const QString upper = QtDecode(Byte(b)).toUpper();
            const int folded = QtEncode(upper);
            const int expected = folded >= 0 ? folded : b;
            QCOMPARE(int{Cp1251Upper(static_cast<unsigned char>(b))}, expected);
        }
    }

    void upperCase_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("upper");
        QTest::newRow("Latin") << QByteArray("azAZ") << QByteArray("AZAZ");
        // These are the neighbours of the two letter ranges, 0x40 and 0x5B, 0x60 and 0x7B, where a
        // range test that is off by one would show.
        QTest::newRow("around Latin letters") << QByteArray("@[`{") << QByteArray("@[`{");
        QTest::newRow("а and я") << QByteArray("\xE0\xFF") << QByteArray("\xC0\xDF");
        QTest::newRow("ё to Ё, е to Е") << QByteArray("\xB8\xE5") << QByteArray("\xA8\xC5");
        QTest::newRow("Ukrainian і ї є ґ")
            << QByteArray("\xB3\xBF\xBA\xB4") << QByteArray("\xB2\xAF\xAA\xA5");
        QTest::newRow("Serbian ђ ћ џ љ њ ј")
            << QByteArray("\x90\x9E\x9F\x9A\x9C\xBC") << QByteArray("\x80\x8E\x8F\x8A\x8C\xA3");
        QTest::newRow("Macedonian ѓ ќ ѕ, Belarusian ў")
            << QByteArray("\x83\x9D\xBE\xA2") << QByteArray("\x81\x8D\xBD\xA1");
        QTest::newRow("micro, numero, 0x98, digits") << QByteArray("\xB5\xB9\x98"
                                                                   "09")
                                                     << QByteArray("\xB5\xB9\x98"
                                                                   "09");
        QTest::newRow("capitals stay") << QByteArray("\xC0\xDF\xA8") << QByteArray("\xC0\xDF\xA8");
        QTest::newRow("прочие") << QByteArray("\xEF\xF0\xEE\xF7\xE8\xE5")
                                << QByteArray("\xCF\xD0\xCE\xD7\xC8\xC5");
    }
    void upperCase()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, upper);
        QCOMPARE(QByteArray::fromStdString(Cp1251UpperCase(text.toStdString())), upper);
    }

    // Long texts are folded in blocks, a rule for the common letters and the
    // table only where a block holds a rarer one: every byte in every place of a
    // block, with and without such a byte beside it, folds as it does alone.
    void longTextsFoldByteForByte_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("rareAt");  // -1: no byte of 0x80..0xBF besides the one tried
        QTest::newRow("one block") << 64 << -1;
        QTest::newRow("one block with ё") << 64 << 7;
        // 200 is three blocks of 64 and a tail of 8, at positions 192 to 199, so position 195 lies
        // in the tail.
        QTest::newRow("blocks and a tail") << 200 << -1;
        QTest::newRow("blocks and a tail with ђ in the tail") << 200 << 195;
        // 63 bytes do not fill a block, so the whole text is handled as a tail.
        QTest::newRow("just short of a block") << 63 << -1;
    }
    void longTextsFoldByteForByte()
    {
        QFETCH(int, length);
        QFETCH(int, rareAt);
        for (int b = 0; b < 256; ++b) {
            // Steps of 13 give the places 0, 13, 26, 39 and 52 in a text of 64, and in one of 200
            // they go up to 195, inside the tail. As 13 and 64 share no factor, the places within
            // a block differ from one block to the next.
            for (int at = 0; at < length; at += 13) {
                std::string text(static_cast<std::size_t>(length), '\xE0');  // а
                if (rareAt >= 0)
                    text[static_cast<std::size_t>(rareAt)] = rareAt % 2 ? '\x90' : '\xB8';
                text[static_cast<std::size_t>(at)] = static_cast<char>(b);
                // The expected text is folded one byte at a time by Cp1251Upper before the
                // in-place call changes `text`.
                std::string expected = text;
                for (char& c : expected)
                    c = static_cast<char>(Cp1251Upper(static_cast<unsigned char>(c)));
                Cp1251UpperCaseInPlace(text);
                QVERIFY2(text == expected,
                         qPrintable(QStringLiteral("byte %1 at %2").arg(b).arg(at)));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestCp1251)
#include "test_cp1251.moc"
