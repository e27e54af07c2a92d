// SPDX-License-Identifier: MIT
#include <QFile>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QtTest>

#include <cmath>

#include "support/territory_list.h"
#include "tables/territory_file.h"

// The example territory file made by the build from data/towns-example.csv.
class TestTerritoryData : public QObject {
    Q_OBJECT

private:
    // One data line of the CSV. The name is kept as Unicode text and becomes windows-1251 bytes
    // when it is compared with the built file.
    struct Row {
        QString name;
        double k1;
        double k2;
    };
    QList<Row> rows;  // the example read here with Qt, apart from citydat

private slots:
    // Qt Test runs this before the tests, and a failure here skips them, so both tests can rely on
    // rows being filled.
    void initTestCase()
    {
        QFile csv(QStringLiteral(SHIPPED_TOWNS_CSV));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        for (const QString& line : QString::fromUtf8(csv.readAll()).split('\n')) {
            if (line.trimmed().isEmpty() || line.startsWith('#'))
                continue;
            // The fields are split from the right, so a semicolon inside a name stays in the name:
            // "A;B;1.2;0.8" gives second = 7 and first = 3, hence the name "A;B", then 1.2 and
            // 0.8.
            const qsizetype second = line.lastIndexOf(';');
            const qsizetype first = line.lastIndexOf(';', second - 1);
            // Fails on a line with fewer than two semicolons and on an empty name.
            QVERIFY(first > 0);
            bool ok1 = false, ok2 = false;
            rows.append({line.left(first), line.mid(first + 1, second - first - 1).toDouble(&ok1),
                         line.mid(second + 1).toDouble(&ok2)});
            QVERIFY(ok1 && ok2);
        }
    }

    void theBuiltFileHoldsTheExample()
    {
        const TerritoryList list =
            support::LoadTerritoryList(std::filesystem::path(SHIPPED_CITY_DAT));
        // A failed QCOMPARE leaves the function, so the indexing below stays within the list.
        QCOMPARE(list.size(), static_cast<std::size_t>(rows.size()));
        // At 88 bytes a record, 12 rows make 1056 bytes, with no room for a header or a tail.
        QCOMPARE(QFileInfo(QStringLiteral(SHIPPED_CITY_DAT)).size(), rows.size() * 88);
        QStringEncoder encoder("windows-1251");
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const TerritoryRecord& r = list[static_cast<std::size_t>(i)];
            const QByteArray name = encoder(rows[i].name);
            QCOMPARE(QByteArray::fromStdString(r.Name.str()), name);
            // QCOMPARE on doubles allows a tiny relative difference, so this is not a comparison
            // of bits.
            QCOMPARE(r.TerritoryK1, rows[i].k1);
            QCOMPARE(r.TerritoryK2, rows[i].k2);
        }
        // The encoder remembers an error, so one check after the loop covers every name.
        QVERIFY(!encoder.hasError());
    }

    void theExampleSaysWhatItIs()
    {
        QCOMPARE(rows.size(), 12);
        int other = 0, yo = 0, latin = 0;
        for (const Row& row : rows) {
            QVERIFY2(row.name.startsWith(QString::fromUtf8("Пример")), qPrintable(row.name));
            // The name field of a record holds 71 bytes, and windows-1251 takes one byte a
            // character.
            QVERIFY(QByteArray(QStringEncoder("windows-1251")(row.name)).size() <= 71);
            QVERIFY(std::isfinite(row.k1) && row.k1 > 0 && std::isfinite(row.k2) && row.k2 > 0);
            other += row.name.contains(QString::fromUtf8("прочие"), Qt::CaseInsensitive);
            yo += row.name.contains(QString::fromUtf8("ё"), Qt::CaseInsensitive);
            // "Kt" is taken out of a copy first, so those two letters alone don't count a row as
            // Latin.
            latin += QString(row.name).remove("Kt").contains(QRegularExpression("[A-Za-z]"));
        }
        QCOMPARE(other, 1);
        QCOMPARE(yo, 1);
        QCOMPARE(latin, 1);
    }
};

QTEST_GUILESS_MAIN(TestTerritoryData)
#include "test_territory_data.moc"
