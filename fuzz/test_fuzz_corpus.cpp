// SPDX-License-Identifier: MIT
#include <QtTest>

#include <stdexcept>

#include "fuzz_check.h"

// Every committed corpus input, run through its fuzz body in the ordinary build:
// inputs that once broke something stay tested here after their fix.
class TestFuzzCorpus : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void replay_data();
    void replay();
};

namespace {

// A type of its own, so that the catch in replay() takes only failures reported through the
// handler and not every runtime_error a body might let out.
struct FuzzFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The handler leaves the fuzz body by unwinding, so one failing input ends its own row and the
// rows after it still run.
[[noreturn]] void Throw(const std::string& message)
{
    throw FuzzFailure(message);
}

using Body = int (*)(const std::uint8_t*, std::size_t);

// A corpus directory's name is the key here, so a new directory needs a branch as well. An unknown
// name gives nullptr, which replay() reports as a failure.
Body BodyOf(const QString& target)
{
    if (target == "premium_text")
        return FuzzPremiumText;
    if (target == "number_text")
        return FuzzNumberText;
    if (target == "territory_file")
        return FuzzTerritoryFile;
    if (target == "cp1251")
        return FuzzCp1251;
    if (target == "extended_product")
        return FuzzExtendedProduct;
    return nullptr;
}

}  // namespace

void TestFuzzCorpus::initTestCase()
{
    // QtTest runs this slot before any data row, so the handler is in place for the first input.
    SetFuzzFailureHandler(Throw);
}

void TestFuzzCorpus::replay_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("file");
    const QDir corpus(QStringLiteral(OSAGO_FUZZ_CORPUS_DIR));
    const QStringList targets = corpus.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    QVERIFY2(!targets.isEmpty(), "no corpus found");
    for (const QString& target : targets) {
        const QDir dir(corpus.filePath(target));
        const QStringList files = dir.entryList(QDir::Files, QDir::Name);
        // A target directory without files fails the test; otherwise it would add no rows and go
        // unnoticed.
        QVERIFY2(!files.isEmpty(), qPrintable("empty corpus " + target));
        for (const QString& file : files)
            QTest::newRow(qPrintable(target + "/" + file)) << target << dir.filePath(file);
    }
}

void TestFuzzCorpus::replay()
{
    QFETCH(QString, target);
    QFETCH(QString, file);
    const Body body = BodyOf(target);
    QVERIFY2(body, qPrintable("no fuzz body for " + target));
    if (target == "extended_product" && !ExtendedOracleAvailable())
        QSKIP("long double is not the x87 format here");
    QFile in(file);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();
    try {
        // An empty file is a valid input: constData() still points at a terminating zero, and the
        // size passed is 0.
        body(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
             static_cast<std::size_t>(bytes.size()));
    } catch (const FuzzFailure& failure) {
        QFAIL(failure.what());
    }
}

QTEST_GUILESS_MAIN(TestFuzzCorpus)
#include "test_fuzz_corpus.moc"
