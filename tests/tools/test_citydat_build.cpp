// SPDX-License-Identifier: MIT
// citydat build: reading the text form, and what it says.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

#include "citydat_run.h"
#include "support/folder_test.h"
#include "support/territory_file_writer.h"

using namespace citydat_test;
using namespace support;

// Runs the citydat program as a child process on small texts and checks its exit status, its
// messages and the bytes of the file it builds. Tests with a fixed case write an input, run
// Citydat() and compare; the others take their rows from the slot of the same name ending in
// _data, which Qt Test calls first. Many share the fixture's folder through path() and reuse names
// such as towns.csv, so each writes its input anew before the run. Tests that compare a whole
// folder's entries make a QTemporaryDir of their own, where files of other tests cannot show up.
class TestCitydatBuild : public support::FolderTest {
    Q_OBJECT

private slots:
    // Qt Test runs this before the other slots, and a failure here keeps them from running, so
    // they can use path() without checking the folder again.
    void initTestCase() { QVERIFY(dir.isValid()); }

    void helpSaysHowToUseIt()
    {
        const Run r = Citydat({"--help"});
        QCOMPARE(r.exitCode, 0);
        // Each word stands for a limit, format rule or file kind the help has to mention. The
        // check is for the substring anywhere in the output, so wording and order may change, but
        // dropping one of these terms fails with that term as the message.
        for (const char* word : {"citydat build TOWNS.csv city.dat",
                                 "citydat dump city.dat",
                                 "NAME;K1;K2",
                                 "71",
                                 "88",
                                 "cp1251",
                                 "'#'",
                                 "temporary",
                                 "lone CR",
                                 "control character",
                                 "0 territories written",
                                 "nan(0xF)",
                                 "symbolic link",
                                 "device node",
                                 "FIFO",
                                 "socket",
                                 "as cp would",
                                 "owner and group",
                                 "standard input",
                                 "4 GiB",
                                 "1024 bytes",
                                 "SIGHUP",
                                 "first 20"})
            QVERIFY2(r.out.contains(word), word);
        // Help that was asked for belongs on standard output; wrongUseIsRefused checks the
        // reverse, where the output stays empty and the hint goes to standard error.
        QVERIFY(r.err.isEmpty());
    }

    void wrongUseIsRefused_data()
    {
        QTest::addColumn<QStringList>("args");
        // An empty argument list: citydat run with no command at all has to be refused as well,
        // not taken as a request for help that succeeds.
        QTest::newRow("nothing") << QStringList{};
        QTest::newRow("unknown command") << QStringList{"make", "a", "b"};
        QTest::newRow("build without target") << QStringList{"build", "towns.csv"};
        QTest::newRow("dump with two files") << QStringList{"dump", "a", "b"};
    }
    void wrongUseIsRefused()
    {
        QFETCH(QStringList, args);
        const Run r = Citydat(args);
        // Any positive status passes here, so the exact code for wrong use is not fixed by this
        // test, unlike the build failures elsewhere that compare with 1.
        QVERIFY(r.exitCode > 0);
        QVERIFY(r.out.isEmpty());
        QVERIFY(r.err.contains("--help"));
    }

    void buildWritesTheRecords()
    {
        // Eight lines that give five records: the comment, the empty line and the line of blanks
        // give none. The comment follows a byte order mark, so the mark must be dropped before '#'
        // is looked for. Names are split off at the last two semicolons: "  a;b; c  ;2; 1.2" gives
        // the name "  a;b; c  " with its blanks kept, then 2 and 1.2, where the blank before the
        // number is ignored.
        const QByteArray csv =
            "\xEF\xBB\xBF# territories\n"
            "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xBC\xD0\xB5\xD1\x80;1.8;1\n"  // Пример
            "\n"
            "   \t\n"
            "  a;b; c  ;2; 1.2\r\n"  // semicolons and blanks in the name
            "  # not at the start, so a name;0.5;0.3\n"
            ";0;5e-324\n"
            "\xD1\x91\xD0\xBB\xD0\xBA\xD0\xB0;12;0";  // ёлка, no final line break
        QVERIFY(WriteBytes(path("towns.csv"), csv));
        const Run r = Citydat({"build", path("towns.csv"), path("city.dat")});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.err, QByteArray("5 territories written\n"));
        // Records are compared byte for byte in input order. The coefficients are given as bit
        // patterns, so a value that is merely close fails. 5e-324 is the smallest positive double
        // and must come through as such, not be rounded to 0.
        QCOMPARE(ReadFile(path("city.dat")),
                 TerritoryRecordBytes(PrimerCp1251, Bits1_8, Bits1)
                     + TerritoryRecordBytes("  a;b; c  ", Bits2, Bits1_2)
                     + TerritoryRecordBytes("  # not at the start, so a name", Bits0_5, Bits0_3)
                     + TerritoryRecordBytes("", Bits0, BitsDenormMin)
                     + TerritoryRecordBytes(YolkaCp1251, Bits12, Bits0));
    }

    // Fields quoted as a spreadsheet program writes them in a CSV file with ';'.
    void buildReadsQuotedFields_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("name");  // cp1251
        // There is no column for the first coefficient because it is 1.8 in each row; the second
        // varies so that a quoted last field can be told from the usual 1.
        QTest::addColumn<std::uint64_t>("k2");
        // "Москва; центр", as LibreOffice and Excel write a cell holding the separator.
        QTest::newRow("separator in the name")
            << QByteArray("\"\xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0; "
                          "\xD1\x86\xD0\xB5\xD0\xBD\xD1\x82\xD1\x80\";1.8;1")
            << QByteArray("\xCC\xEE\xF1\xEA\xE2\xE0; \xF6\xE5\xED\xF2\xF0") << Bits1;
        // Inside a quoted field two quotes stand for one, so "Town ""N""" is read as Town "N".
        QTest::newRow("doubled quotes")
            << QByteArray("\"Town \"\"N\"\"\";1.8;1") << QByteArray("Town \"N\"") << Bits1;
        // Four quotes: the outer two enclose the field and the inner two make one quote character.
        // Two quotes alone, in the next row, are an empty name.
        QTest::newRow("only a quote") << QByteArray("\"\"\"\";1.8;1") << QByteArray("\"") << Bits1;
        QTest::newRow("empty, quoted") << QByteArray("\"\";1.8;1") << QByteArray() << Bits1;
        QTest::newRow("blanks kept") << QByteArray("\" a; \";1.8;1") << QByteArray(" a; ") << Bits1;
        QTest::newRow("every field quoted")
            << QByteArray("\"a\";\"1.8\";\"1.2\"") << QByteArray("a") << Bits1_2;
        // A comment is known by '#' as the first character of the line. Here that is the quote, so
        // quoting is how a name can begin with '#'.
        QTest::newRow("'#' quoted is a name")
            << QByteArray("\"#1\";1.8;1") << QByteArray("#1") << Bits1;
        // Quotes count as quoting only when the field begins with one; further in they are plain
        // characters of the name and need no doubling.
        QTest::newRow("quote inside, unquoted")
            << QByteArray("a \"b\" c;1.8;1") << QByteArray("a \"b\" c") << Bits1;
        // The mark has to be removed before the first character is examined, or the quote behind
        // it would not open a quoted name and the semicolon would split it.
        QTest::newRow("after a byte order mark")
            << QByteArray("\xEF\xBB\xBF\"a;b\";1.8;1") << QByteArray("a;b") << Bits1;
    }
    void buildReadsQuotedFields()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, name);
        QFETCH(std::uint64_t, k2);
        // The CR LF end also checks that the CR does not stick to the last field, which matters
        // where that field ends in a quote.
        QVERIFY(WriteBytes(path("quoted.csv"), line + "\r\n"));
        QFile::remove(path("quoted.dat"));
        const Run r = Citydat({"build", path("quoted.csv"), path("quoted.dat")});
        QVERIFY2(r.exitCode == 0, r.err.constData());
        QCOMPARE(ReadFile(path("quoted.dat")), TerritoryRecordBytes(name, Bits1_8, k2));
    }

    // A text saved as UTF-16 is named as such once, not refused line by line.
    void buildNamesUtf16_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("kind");
        const QString table =
            QString::fromUtf8("\xD0\x93\xD0\xBE\xD1\x80\xD0\xBE\xD0\xB4\t1.8\t1\r\nB\t2\t2\r\n");
        // utf16() gives 16-bit units in the host's byte order, which is little-endian on the usual
        // machines; the length is doubled because QByteArray counts bytes, not units.
        QByteArray le(reinterpret_cast<const char*>(table.utf16()), table.size() * 2);
        QByteArray be;
        // Swaps the two bytes of each unit: 'B' is 42 00 in le and becomes 00 42 in be. The size
        // is even, so le[i + 1] stays in range.
        for (qsizetype i = 0; i < le.size(); i += 2)
            be += QByteArray{le[i + 1], le[i]};
        const QByteArray little("UTF-16 (little-endian)"), big("UTF-16 (big-endian)");
        QTest::newRow("little-endian, mark") << "\xFF\xFE" + le << little;
        QTest::newRow("big-endian, mark") << "\xFE\xFF" + be << big;
        // With no mark the byte order has to be told from the text itself. The prefix is "# t" and
        // a line feed, four units in eight bytes; the length is passed because a plain C string
        // would end at the first NUL.
        QTest::newRow("little-endian, no mark") << QByteArray("#\0 \0t\0\n\0", 8) + le << little;
        QTest::newRow("big-endian, no mark") << QByteArray("\0#\0 \0t\0\n", 8) + be << big;
    }
    void buildNamesUtf16()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, kind);
        QVERIFY(WriteBytes(path("unicode.txt"), text));
        QFile::remove(path("unicode.dat"));
        const Run r = Citydat({"build", path("unicode.txt"), path("unicode.dat")});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("the text is " + kind + ", not UTF-8"), r.err.constData());
        // A message with a line number would mean the text had gone on to be parsed as lines,
        // which gives a pile of misleading errors for a file that is wrong as a whole.
        QVERIFY2(!r.err.contains(":1:") && !r.err.contains(":2:"), r.err.constData());
        QVERIFY(!QFile::exists(path("unicode.dat")));
    }

    // build never writes over the text it reads, whatever name leads to it.
    void buildRefusesItsOwnInput_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("fromStdin");
        QTest::newRow("the same name") << "own.csv" << false;
        // The targets are relative to the folder made for the row, which is also citydat's working
        // directory. This one resolves only because the test creates sub.
        QTest::newRow("another spelling") << "./sub/../own.csv" << false;
        QTest::newRow("a symbolic link to it") << "link.csv" << false;
        // A hard link has a path of its own and nothing to resolve, so comparing names, even fully
        // resolved ones, cannot find it; the two have to be recognised as the same file.
        QTest::newRow("a hard link to it") << "hard.csv" << false;
        QTest::newRow("through a linked folder") << "folder-link/own.csv" << false;
        QTest::newRow("standard input is that file") << "own.csv" << true;
    }
    void buildRefusesItsOwnInput()
    {
        QFETCH(QString, target);
        QFETCH(bool, fromStdin);
        QTemporaryDir here;
        QVERIFY(here.isValid());
        const QByteArray text("A;1;1\nB;2;2\n");
        QVERIFY(WriteBytes(here.filePath("own.csv"), text));
        QVERIFY(QDir(here.path()).mkdir("sub"));
        QVERIFY(QFile::link("own.csv", here.filePath("link.csv")));
        QVERIFY(::link(QFile::encodeName(here.filePath("own.csv")).constData(),
                       QFile::encodeName(here.filePath("hard.csv")).constData())
                == 0);
        QVERIFY(QFile::link(here.path(), here.filePath("folder-link")));
        // Taken after the links and the folder are in place, so that the comparison at the end
        // shows just what citydat added or removed, such as a temporary file left behind.
        const QStringList before = Entries(here.path());
        // With "-" as the source citydat is given no name for its input, so it can match the
        // target only against the file that is open on standard input.
        const Run r = fromStdin
            ? support::RunProgram(CitydatPath(), {"build", "-", target},
                                  {{}, here.filePath("own.csv"), here.path(), {}})
            : Citydat({"build", "own.csv", target}, here.path());
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("is the text being read"), r.err.constData());
        // The refusal must come before the target is touched: a message alone is not enough if the
        // text was already cut or replaced.
        QCOMPARE(ReadFile(here.filePath("own.csv")), text);
        QCOMPARE(Entries(here.path()), before);
    }

    // A text without territories is valid input, not an error: the build succeeds, reports 0 and
    // yields no record bytes.
    void buildOfNothingMakesAnEmptyFile()
    {
        QVERIFY(WriteBytes(path("towns.csv"), "# only a comment\n\n"));
        const Run r = Citydat({"build", path("towns.csv"), path("empty.dat")});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.err, QByteArray("0 territories written\n"));
        QCOMPARE(ReadFile(path("empty.dat")), QByteArray());
    }

    void buildRefusesABadLine_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("reason");
        // The length that counts is that of the cp1251 form: 36 'x' and 36 Cyrillic letters make
        // 72 bytes there, while the same name takes 36 + 72 = 108 bytes in UTF-8. The number in
        // the message shows which one was measured.
        QTest::newRow("72 cp1251 bytes")
            << QByteArray(36, 'x') + QByteArray("\xD1\x8F").repeated(36) + ";1;1"
            << QByteArray("72");
        QTest::newRow("character cp1251 lacks")
            << QByteArray("K\xC3\xA4se;1;1") << QByteArray("cp1251");
        QTest::newRow("emoji") << QByteArray("\xF0\x9F\x98\x80;1;1") << QByteArray("cp1251");
        // These bytes are Cyrillic letters in cp1251. As UTF-8, CF opens a two-byte character and
        // F0 cannot continue it, so a file saved in cp1251 is refused rather than misread.
        QTest::newRow("invalid UTF-8") << QByteArray("\xCF\xF0\xE8;1;1") << QByteArray("UTF-8");
        QTest::newRow("decimal comma") << QByteArray("Town;1,8;1") << QByteArray("1,8");
        QTest::newRow("empty coefficient") << QByteArray("Town;;1") << QByteArray("first");
        QTest::newRow("trailing letters") << QByteArray("Town;1;1.2x") << QByteArray("1.2x");
        QTest::newRow("plus sign") << QByteArray("Town;+1;1") << QByteArray("+1");
        QTest::newRow("one semicolon") << QByteArray("Town;1") << QByteArray("two semicolons");
        QTest::newRow("no semicolon") << QByteArray("Town") << QByteArray("two semicolons");
        QTest::newRow("tab in the name")
            << QByteArray("A\tB;1;1") << QByteArray("control character \\t");
        // The length is given because the NUL would otherwise end the array after "A". The same
        // holds for the rows with a NUL after a number.
        QTest::newRow("NUL in the name")
            << QByteArray("A\0B;1;1", 7) << QByteArray("control character \\0");
        QTest::newRow("escape in the name")
            << QByteArray("\x1b[31mA;1;1") << QByteArray("control character \\x1b");
        QTest::newRow("DEL in the name")
            << QByteArray("A\x7f;1;1") << QByteArray("control character \\x7f");
        QTest::newRow("NUL after a number") << QByteArray("Town;1\0;1", 9) << QByteArray("'1\\0'");
        QTest::newRow("NUL after the last number")
            << QByteArray("Town;1;2\0", 9) << QByteArray("second coefficient '2\\0'");
        // The literal is split because a hex escape takes in each hex digit that follows: "\x015"
        // would be one character, not the byte 01 and then '5'.
        QTest::newRow("control byte in a number") << QByteArray("Town;1\x01"
                                                                "5;1")
                                                  << QByteArray("'1\\x015'");
        // A backslash in the input is shown doubled, which keeps it apart from an escape:
        // backslash and '0' appear as \\0, a real NUL as \0.
        QTest::newRow("backslash in a number")
            << QByteArray("Town;1\\0;1") << QByteArray("'1\\\\0'");
        QTest::newRow("not UTF-8 in a number")
            << QByteArray("Town;1\xFF;1") << QByteArray("'1\\xff'");
        QTest::newRow("C1 control in a number") << QByteArray("Town;1\xC2\x9B"
                                                              "2;1")
                                                << QByteArray("'1\\u009b2'");
        QTest::newRow("UTF-8 in a number")
            << QByteArray("Town;1\xD0\xB5;1") << QByteArray("'1\xD0\xB5'");
        // From here to "NaN and more" the spelling itself is malformed. Well-formed NaNs come
        // further down and are refused for another reason, that they are not finite.
        QTest::newRow("NaN without its fraction")
            << QByteArray("Town;nan(0x);1") << QByteArray("'nan(0x)'");
        // In a double, an exponent of all ones with fraction 0 means infinity, so this does not
        // denote a NaN.
        QTest::newRow("NaN of fraction 0")
            << QByteArray("Town;nan(0x0);1") << QByteArray("'nan(0x0)'");
        // The fraction of a double has 52 bits. This value is 2 to the power 52, the first that
        // needs 53.
        QTest::newRow("NaN fraction too wide")
            << QByteArray("Town;nan(0x10000000000000);1") << QByteArray("'nan(0x10000000000000)'");
        QTest::newRow("NaN in decimal")
            << QByteArray("Town;nan(123);1") << QByteArray("'nan(123)'");
        QTest::newRow("NaN empty brackets") << QByteArray("Town;nan();1") << QByteArray("'nan()'");
        QTest::newRow("NaN unclosed") << QByteArray("Town;nan(0x1;1") << QByteArray("'nan(0x1'");
        QTest::newRow("NaN with plus") << QByteArray("Town;+nan;1") << QByteArray("'+nan'");
        QTest::newRow("NaN with two signs") << QByteArray("Town;--nan;1") << QByteArray("'--nan'");
        QTest::newRow("NaN and more") << QByteArray("Town;nanx;1") << QByteArray("'nanx'");
        const QByteArray range("is out of range");
        QTest::newRow("too large")
            << QByteArray("Town;1e400;1") << "first coefficient '1e400' " + range;
        QTest::newRow("too large, negative")
            << QByteArray("Town;1;-1e400") << "second coefficient '-1e400' " + range;
        // Too small to be held even as a denormal, whose least value is about 5e-324. It is
        // refused rather than turned into 0, while 5e-324 itself is accepted in
        // buildWritesTheRecords.
        QTest::newRow("too small") << QByteArray("Town;1e-400;1") << "'1e-400' " + range;
        // The field is shown as it stands in the text, its quotes included, so that it can be
        // found by searching the file.
        QTest::newRow("too large, quoted")
            << QByteArray("Town;\"1e999\";1") << "'\"1e999\"' " + range;
        // Trailing text makes the field no number at all, and that is reported ahead of the range:
        // the expected words are "bad first coefficient", not "is out of range".
        QTest::newRow("out of range and more")
            << QByteArray("Town;1e400x;1") << QByteArray("bad first coefficient '1e400x'");
        const QByteArray negative("is negative; a territory coefficient is 0 or more");
        QTest::newRow("negative") << QByteArray("X;-1.8;1")
                                  << "first coefficient '-1.8' " + negative;
        QTest::newRow("negative second")
            << QByteArray("X;1;-0.5") << "second coefficient '-0.5' " + negative;
        QTest::newRow("least negative") << QByteArray("X;-5e-324;1") << "'-5e-324' " + negative;
        // Minus zero compares equal to 0, so a test for less than 0 lets it pass. Its sign bit
        // would still reach the file, hence a message of its own.
        QTest::newRow("minus zero") << QByteArray("X;-0;1") << QByteArray("'-0' has a minus sign");
        const QByteArray infinite("is not a finite number");
        QTest::newRow("infinity") << QByteArray("X;inf;1") << "first coefficient 'inf' " + infinite;
        QTest::newRow("minus infinity") << QByteArray("X;1;-inf") << "'-inf' " + infinite;
        QTest::newRow("infinity spelt out")
            << QByteArray("X;infinity;1") << "'infinity' " + infinite;
        QTest::newRow("NaN") << QByteArray("X;nan;1") << "'nan' " + infinite;
        QTest::newRow("NaN, capitals, blanks") << QByteArray("X; NaN ;1") << "' NaN ' " + infinite;
        QTest::newRow("negative NaN") << QByteArray("X;1;-nan") << "'-nan' " + infinite;
        QTest::newRow("NaN with a fraction")
            << QByteArray("X;NAN(0X123);1") << "'NAN(0X123)' " + infinite;
        QTest::newRow("quoted name not closed")
            << QByteArray("\"Town;1;1") << QByteArray("the quoted name has no closing");
        QTest::newRow("text after the closing quote")
            << QByteArray("\"Town\" N;1;1") << QByteArray("followed by ' N;1;1', not by ';'");
        // The quote before N is not doubled, so it closes the name after "Town "; the message then
        // shows the rest of the line, from N on.
        QTest::newRow("single quote inside")
            << QByteArray("\"Town \"N\";1;1") << QByteArray("followed by 'N\";1;1'");
        // The semicolon inside the quotes is part of the name and is not counted, which leaves one
        // separator where two are needed.
        QTest::newRow("quoted name, one semicolon")
            << QByteArray("\"a;b\";1") << QByteArray("two semicolons");
        // After a quoted name the last semicolon still sets off the second coefficient, so the
        // remaining "1;1" lands in the first and is refused as a number.
        QTest::newRow("quoted name, three semicolons")
            << QByteArray("\"a\";1;1;1") << QByteArray("bad first coefficient '1;1'");
    }
    void buildRefusesABadLine()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, reason);
        QTemporaryDir here;
        QVERIFY(here.isValid());
        const QString csv = here.filePath("towns.csv");
        const QString target = here.filePath("city.dat");
        // The bad line is the third, after a good line and a comment, so the expected number also
        // proves that comments are counted. The good line after it must neither be blamed nor
        // cause a file to be written.
        QVERIFY(WriteBytes(csv, "Good;1;1\n# comment\n" + line + "\nAlso good;2;2\n"));
        QVERIFY(WriteBytes(target, "old content"));
        const Run r = Citydat({"build", csv, target});
        QVERIFY(r.exitCode > 0);
        QVERIFY2(r.err.contains(QFile::encodeName(csv) + ":3: "), r.err.constData());
        QVERIFY2(r.err.contains(reason), r.err.constData());
        QVERIFY(!r.err.contains(":1:") && !r.err.contains(":4:"));
        // Nothing written: the old file stands and no temporary file is left.
        QCOMPARE(ReadFile(target), QByteArray("old content"));
        // Hidden files are listed too, since a temporary file whose name begins with a dot would
        // otherwise go unnoticed.
        QCOMPARE(QDir(here.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                 (QStringList{"city.dat", "towns.csv"}));
    }

    void buildNamesEveryBadLine()
    {
        QVERIFY(WriteBytes(path("towns.csv"), "bad\nGood;1;1\nTown;x;1\n"));
        const Run r = Citydat({"build", path("towns.csv"), path("never.dat")});
        QVERIFY(r.exitCode > 0);
        QVERIFY(r.err.contains(":1: ") && r.err.contains(":3: ") && !r.err.contains(":2: "));
        QVERIFY(!QFile::exists(path("never.dat")));
    }

    void buildSaysHowManyItWrote_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("empty input") << QByteArray() << QByteArray("0 territories written\n");
        QTest::newRow("only comments")
            << QByteArray("# none\n\n") << QByteArray("0 territories written\n");
        QTest::newRow("one") << QByteArray("A;1;1\n") << QByteArray("1 territory written\n");
        QTest::newRow("three") << QByteArray("A;1;1\n# no\nB;1;1\nC;1;1")
                               << QByteArray("3 territories written\n");
    }
    void buildSaysHowManyItWrote()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, message);
        QVERIFY(WriteBytes(path("towns.csv"), text));
        // Removed first so that the size check below cannot be met by the file an earlier row
        // left.
        QFile::remove(path("count.dat"));
        const Run r = Citydat({"build", path("towns.csv"), path("count.dat")});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out.isEmpty());
        QCOMPARE(r.err, message);
        // A record takes 88 bytes, and the count is read from the first character of the message:
        // "3 territories written" gives 3 * 88 = 264. This works for counts of one digit, so a new
        // row must stay below 10.
        QCOMPARE(ReadFile(path("count.dat")).size(), 88 * message.left(1).toInt());
    }

    // LF, CR LF and a lone CR each end a line; line numbers count them all.
    void lineEnds_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("errors");  // expected stderr when refused, else empty
        QTest::newRow("LF") << QByteArray("A;1;1\nB;2;2\n") << QByteArray();
        QTest::newRow("CR LF") << QByteArray("A;1;1\r\nB;2;2\r\n") << QByteArray();
        QTest::newRow("CR") << QByteArray("A;1;1\rB;2;2\r") << QByteArray();
        QTest::newRow("CR without a last one") << QByteArray("A;1;1\rB;2;2") << QByteArray();
        QTest::newRow("mixed, blank lines between")
            << QByteArray("A;1;1\r\r\n\n\rB;2;2\n") << QByteArray();
        // If CR did not end the comment, the whole text would be one comment and the build would
        // report 0 territories instead of 2.
        QTest::newRow("comment ended by CR") << QByteArray("# c;9;9\rA;1;1\rB;2;2") << QByteArray();
        QTest::newRow("numbered through CR")
            << QByteArray("A;1;1\rbad\r\nB;2;2\rx;y;1\n")
            << QByteArray(":2: expected NAME;K1;K2 (two semicolons)\n"
                          ":4: bad first coefficient 'y'");
    }
    void lineEnds()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, errors);
        QVERIFY(WriteBytes(path("towns.csv"), text));
        QFile::remove(path("ends.dat"));
        const Run r = Citydat({"build", path("towns.csv"), path("ends.dat")});
        // An empty errors column means the text must be accepted, and each such row holds the same
        // two territories, so one expected result serves them all.
        if (errors.isEmpty()) {
            QCOMPARE(r.exitCode, 0);
            QCOMPARE(r.err, QByteArray("2 territories written\n"));
            QCOMPARE(ReadFile(path("ends.dat")),
                     TerritoryRecordBytes("A", Bits1, Bits1)
                         + TerritoryRecordBytes("B", Bits2, Bits2));
        } else {
            QCOMPARE(r.exitCode, 1);
            // Each part of the column lacks the file name, which is put in front here because the
            // folder's path is not the same from run to run.
            for (const QByteArray& part : errors.split('\n'))
                QVERIFY2(r.err.contains(QFile::encodeName(path("towns.csv")) + part),
                         r.err.constData());
            QVERIFY(!QFile::exists(path("ends.dat")));
        }
    }
};

// Provides main() with a QCoreApplication, so the tests run without a display. The .moc include
// after it is needed because the Q_OBJECT class is defined in a source file, not a header.
QTEST_GUILESS_MAIN(TestCitydatBuild)
#include "test_citydat_build.moc"
