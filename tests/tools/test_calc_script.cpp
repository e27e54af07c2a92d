// SPDX-License-Identifier: MIT
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include "support/program_run.h"

namespace {

using Run = support::ProgramRun;

// Runs calc-script with `args`, feeding `input` on stdin, or the file `stdinFile`.
Run CalcScript(const QStringList& args, const QByteArray& input,
               const QString& stdinFile = QString())
{
    return support::RunProgram(QStringLiteral(CALC_SCRIPT), args, {input, stdinFile, {}, {}});
}

}  // namespace

// The slots run the built program and judge it from outside, by exit code, stdout and stderr. Qt
// Test calls a slot once per row of the slot with the same name and the ending _data.
class TestCalcScript : public QObject {
    Q_OBJECT

private:
    // Shared by the tests and deleted with its contents when the object goes; initTestCase fills
    // it.
    QTemporaryDir dir;

private slots:
    // Qt Test runs this first and skips the tests if it fails, so they can rely on the locked
    // file, the FIFO and the huge file being there.
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QFile script(dir.filePath("locked.txt"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        QVERIFY(script.write("dump\n") == 5);
        script.close();
        // With no permission bit set an ordinary user cannot open the file. Root still can, which
        // is why the test that uses it may skip.
        QVERIFY(script.setPermissions(QFileDevice::Permissions()));
        QVERIFY(mkfifo(QFile::encodeName(dir.filePath("fifo")).constData(), 0600) == 0);
        QFile huge(dir.filePath("huge.txt"));
        // One byte past 4 GiB, the smallest size to be refused. The shift needs qint64, as a
        // 32-bit int would overflow. resize writes no data, so where the file system supports
        // holes the file takes hardly any disk space.
        QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize((qint64{4} << 30) + 1));
    }

    void helpNamesWhatIsRefused()
    {
        const Run r = CalcScript({"--help"}, QByteArray());
        QCOMPARE(r.exitCode, 0);
        for (const char* word : {"calc-script [SCRIPT]", "folder", "second sign", "exit code is 2",
                                 "4 GiB", "1024 bytes", "escaped"})
            QVERIFY2(r.out.contains(word), word);
        QVERIFY(r.err.isEmpty());
    }

    // A script that cannot be read is an error, never an empty script.
    void scriptThatCannotBeRead_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("onStdin");
        QTest::addColumn<QByteArray>("reason");
        QTest::newRow("folder") << dir.path() << false << QByteArray("is a folder, not a script");
        // A folder can be opened for reading but not read, so on stdin the error comes from the
        // read, while as an argument the folder is refused by its type.
        QTest::newRow("folder on stdin")
            << dir.path() << true << QByteArray("cannot read: Is a directory");
        QTest::newRow("missing") << dir.filePath("missing.txt") << false
                                 << QByteArray("cannot open: No such file or directory");
        QTest::newRow("no read permission")
            << dir.filePath("locked.txt") << false << QByteArray("cannot open: Permission denied");
        // Opens, then fails at the first read.
        QTest::newRow("read fails")
            << "/proc/self/mem" << false << QByteArray("cannot read: Input/output error");
        // Only standard input may be no regular file: a device may never end.
        QTest::newRow("endless device")
            << "/dev/zero" << false
            << QByteArray("is a device node, not a regular file (only standard input may be one)");
        // Zero bytes hold no line break, so the first line would grow for ever; the length limit
        // is what ends the run. The leading "1:" is the line number.
        QTest::newRow("endless device on stdin")
            << "/dev/zero" << true
            << QByteArray("1: the line is longer than 1024 bytes, which no action needs");
        // A plain open for reading would wait for a writer that never comes, so this row also
        // shows that the program does not hang on one.
        QTest::newRow("FIFO without a writer")
            << dir.filePath("fifo") << false
            << QByteArray("is a FIFO, not a regular file (only standard input may be one)");
        QTest::newRow("larger than 4 GiB")
            << dir.filePath("huge.txt") << false
            << QByteArray("is larger than 4 GiB, more than any such text needs");
    }
    void scriptThatCannotBeRead()
    {
        QFETCH(QString, script);
        QFETCH(bool, onStdin);
        QFETCH(QByteArray, reason);
        // Root passes access() even on a file of mode 0, and then the expected failure cannot
        // happen.
        if (script.endsWith("locked.txt")
            && access(QFile::encodeName(script).constData(), R_OK) == 0)
            QSKIP("this user may read a file without read permission");
        const Run r =
            onStdin ? CalcScript({}, QByteArray(), script) : CalcScript({script}, QByteArray());
        QCOMPARE(r.exitCode, 2);
        QVERIFY(r.out.isEmpty());
        const QByteArray source = onStdin ? QByteArray("<stdin>") : QFile::encodeName(script);
        // A reason that starts with a line number joins the name without a blank, as in
        // "<stdin>:1: the line is longer", while the others read "<stdin>: cannot read".
        const QByteArray separator = reason.startsWith("1:") ? ":" : ": ";
        QCOMPARE(r.err, "calc-script: " + source + separator + reason + "\n");
    }

    // The script's bytes in a message cannot act on a terminal, and a long word is cut.
    void messagesShowTheScriptEscaped_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("terminal title")
            << QByteArray("\x1b]0;x\x07") << QByteArray("unknown action \"\\x1b]0;x\\x07\"");
        QTest::newRow("CR inside")
            << QByteArray("dump\rx") << QByteArray("unknown action \"dump\\rx\"");
        // With the line feed the test adds, the bytes are "dump \r\r\n". The last CR belongs to
        // the line end, and the one before it is left over as an unexpected word.
        QTest::newRow("CR before CR LF")
            << QByteArray("dump \r\r") << QByteArray("unexpected \"\\r\" at the end");
        // The two bytes are the UTF-8 form of U+009B, so the message shows one code point, whereas
        // the invalid byte in the next row is shown as a byte.
        QTest::newRow("C1 control")
            << QByteArray("click \xC2\x9B") << QByteArray("no check box \"\\u009b\"");
        QTest::newRow("not UTF-8")
            << QByteArray("pick \xFF") << QByteArray("no class list \"\\xff\"");
        // The backslash is doubled, so a script that spells out \x1b cannot be mistaken for one
        // that holds the escape byte.
        QTest::newRow("backslash") << QByteArray("separator \\") << QByteArray("not \"\\\\\"");
        // 1000 bytes stay under the line limit, so it is the word that gets cut, to 40 characters
        // and three dots.
        QTest::newRow("long word")
            << QByteArray(1000, 'a') << "unknown action \"" + QByteArray(40, 'a') + "...\"";
        // The words before the run of letters take 25 bytes, which makes 1025, one more than
        // allowed.
        QTest::newRow("line too long")
            << "press Button3 accept 1 1 " + QByteArray(1000, 'a')
            << QByteArray("the line is longer than 1024 bytes, which no action needs");
    }
    void messagesShowTheScriptEscaped()
    {
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, message);
        const Run r = CalcScript({}, "dump\n\n" + line + "\ndump\n");
        QCOMPARE(r.exitCode, 2);
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.startsWith("calc-script: <stdin>:3: ") && r.err.endsWith(message + "\n"),
                 r.err.constData());
        // Holds for the rows of about 1000 bytes as well, so the input cannot flood the message.
        QVERIFY(r.err.size() < 200);
    }

    // The territory's numbers: one optional sign, digits with at most one '.',
    // an optional exponent.
    void territoryNumbers_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("shown");  // as the snapshot prints K1, empty when refused
        QTest::newRow("plain") << QByteArray("1.5") << QByteArray("1.5");
        QTest::newRow("minus") << QByteArray("-1.5") << QByteArray("-1.5");
        QTest::newRow("plus") << QByteArray("+1.5") << QByteArray("1.5");
        // The sign of zero must survive the reading and the printing.
        QTest::newRow("negative zero") << QByteArray("-0") << QByteArray("-0");
        QTest::newRow("no leading digit") << QByteArray(".5") << QByteArray("0.5");
        // 0.3 has no exact double, and the snapshot prints 17 significant digits; 1.5 is exact and
        // stays short.
        QTest::newRow("exponent") << QByteArray("3e-1") << QByteArray("0.29999999999999999");
        QTest::newRow("signed exponent") << QByteArray("-2E+1") << QByteArray("-20");
        QTest::newRow("plus minus") << QByteArray("+-1.5") << QByteArray();
        QTest::newRow("minus plus") << QByteArray("-+1.5") << QByteArray();
        QTest::newRow("two minus") << QByteArray("--1.5") << QByteArray();
        QTest::newRow("two plus") << QByteArray("++1.5") << QByteArray();
        QTest::newRow("sign alone") << QByteArray("-") << QByteArray();
        QTest::newRow("exponent with two signs") << QByteArray("1e+-5") << QByteArray();
        QTest::newRow("two points") << QByteArray("1.5.2") << QByteArray();
        QTest::newRow("comma") << QByteArray("1,5") << QByteArray();
        // This row and the next two are forms that the C function strtod would accept, so they
        // show that the program's own grammar decides.
        QTest::newRow("nan") << QByteArray("nan") << QByteArray();
        QTest::newRow("inf") << QByteArray("-inf") << QByteArray();
        QTest::newRow("hexadecimal") << QByteArray("0x1p3") << QByteArray();
        // Well formed, but beyond the largest double, about 1.8e308; it is refused rather than
        // turned into infinity.
        QTest::newRow("out of range") << QByteArray("1e400") << QByteArray();
    }
    void territoryNumbers()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, shown);
        const Run r = CalcScript({}, "press Button3 accept " + text + " 2 Town\ndump\n");
        if (shown.isEmpty()) {
            QCOMPARE(r.exitCode, 2);
            QVERIFY(r.out.isEmpty());
            QCOMPARE(r.err,
                     "calc-script: <stdin>:1: K1 \"" + text + "\" is not a decimal number\n");
        } else {
            QCOMPARE(r.exitCode, 0);
            // The line break before and the K2 line after pin the whole line, so extra digits
            // after the expected number would fail.
            QVERIFY2(r.out.contains("\nTerritoryK1 " + shown + "\nTerritoryK2 2\n"),
                     r.out.constData());
            QVERIFY(r.err.isEmpty());
        }
    }
};

// Starts the tests without a GUI application, so they need no display.
QTEST_GUILESS_MAIN(TestCalcScript)
#include "test_calc_script.moc"
