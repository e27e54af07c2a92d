// The territory list's filter over many names, against a plain per-name search
// done with Qt's own upper-casing: the one-pass search through all names must
// find exactly the names that hold the key, never a hit that runs from one name
// into the next.

#include <QLocale>
#include <QRandomGenerator>
#include <QTest>

#include "dialogs/territory_model.h"
#include "tables/cp1251.h"

namespace {

// The records as the territory file holds them.
TerritoryRecords ListOf(const QStringList& names)
{
    std::string bytes;
    for (const QString& name : names) {
        std::string cp1251;
        if (!Utf8ToCp1251(name.toStdString(), cp1251))
            qFatal("fixture name outside cp1251");
        unsigned char record[TerritoryRecordSize];
        EncodeTerritoryRecord({cp1251, 0, 0}, record);
        bytes.append(reinterpret_cast<const char*>(record), TerritoryRecordSize);
    }
    return TerritoryRecords(bytes);
}

QList<int> ShownRecords(const TerritoryModel& model)
{
    QList<int> shown;
    for (int r = 0; r < model.rowCount(); ++r)
        shown << int(model.RecordIndex(r));
    return shown;
}

// What the filter must show, worked out name by name.
QList<int> Expected(const QStringList& names, const QString& filter)
{
    QList<int> shown;
    for (int i = 0; i < names.size(); ++i) {
        const QString upper = names[i].toUpper();
        if (filter.isEmpty() || upper.contains(filter.toUpper())
            || upper.contains(QStringLiteral("ПРОЧИЕ")))
            shown << i;
    }
    return shown;
}

}  // namespace

class TestTerritoryModel : public QObject {
    Q_OBJECT

private slots:
    void boundaries_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("filter");
        QTest::newRow("hit across two names is none") << QStringList{"аб", "вг"} << "бв";
        QTest::newRow("across an empty name is none") << QStringList{"аб", "", "вг"} << "бв";
        QTest::newRow("across, then inside the next") << QStringList{"ха", "аая"} << "аа";
        QTest::newRow("the whole last name") << QStringList{"тула", "Тверь"} << "тверь";
        QTest::newRow("the whole first name") << QStringList{"Тверь", "тула"} << "ТВЕРЬ";
        QTest::newRow("several hits in one name count once") << QStringList{"аааа", "б"} << "аа";
        QTest::newRow("key longer than every name") << QStringList{"аб", "вг"} << "абвг";
        QTest::newRow("empty names, empty filter") << QStringList{"", "", ""} << "";
        QTest::newRow("empty names, some filter") << QStringList{"", "а", ""} << "а";
        QTest::newRow("others across names are none") << QStringList{"про", "чие", "Прочие"} << "я";
        QTest::newRow("no names") << QStringList{} << "а";
    }

    void boundaries()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, filter);
        const TerritoryRecords list = ListOf(names);
        TerritoryModel model(list, ",");
        model.ApplyFilter(filter);
        QCOMPARE(ShownRecords(model), Expected(names, filter));
    }

    void manyRandomNames()
    {
        const QString letters = QStringLiteral("аАбБеЕёЁzZ -");
        QRandomGenerator random(2006);
        QStringList names;
        for (int i = 0; i < 5000; ++i) {
            QString name;
            const int length = random.bounded(0, 9);
            for (int k = 0; k < length; ++k)
                name += letters[random.bounded(letters.size())];
            if (random.bounded(200) == 0)
                name.insert(random.bounded(name.size() + 1), QStringLiteral("пРоЧиЕ"));
            names << name;
        }
        const TerritoryRecords list = ListOf(names);
        TerritoryModel model(list, ",");
        for (int round = 0; round < 300; ++round) {
            QString filter;
            const int length = random.bounded(0, 4);
            for (int k = 0; k < length; ++k)
                filter += letters[random.bounded(letters.size())];
            model.ApplyFilter(filter);
            QCOMPARE(ShownRecords(model), Expected(names, filter));
        }
    }
};

QTEST_GUILESS_MAIN(TestTerritoryModel)
#include "test_territory_model.moc"
