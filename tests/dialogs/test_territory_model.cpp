// SPDX-License-Identifier: MIT
// The territory list's filter over many names, against a plain per-name search
// done with Qt's own upper-casing: the one-pass search through all names must
// find exactly the names that hold the key, never a hit that runs from one name
// into the next.

#include <QLocale>
#include <QRandomGenerator>
#include <QTest>

#include "dialogs/territory_filter.h"
#include "dialogs/territory_model.h"
#include "dialogs/territory_title.h"
#include "support/territory_file_writer.h"
#include "tables/cp1251.h"
#include "towns.h"

namespace {

// The records as the territory file holds them.
TerritoryRecords ListOf(const QStringList& names)
{
    QByteArray bytes;
    for (const QString& name : names) {
        const QByteArray record = support::TerritoryRecordBytes({name, 0, 0}, '\0');
        if (record.isEmpty())
            qFatal("fixture name outside cp1251");
        bytes += record;
    }
    return TerritoryRecords(std::string_view(bytes.constData(), std::size_t(bytes.size())));
}

// The letters of the random names and filters: both cases, ё beside е, Latin,
// a blank and a hyphen.
const QString RandomLetters = QStringLiteral("аАбБеЕёЁzZ -");

// A random word of fewer than `longest` of those letters.
QString RandomWord(QRandomGenerator& random, int longest)
{
    QString word;
    for (int k = random.bounded(0, longest); k > 0; --k)
        word += RandomLetters[random.bounded(RandomLetters.size())];
    return word;
}

// `count` random names of fewer than `longest` letters; about one in
// `othersOneIn` also holds `others`, at a random place when `anywhere` and at
// the end otherwise.
QStringList RandomNames(QRandomGenerator& random, int count, int longest, int othersOneIn,
                        const QString& others, bool anywhere)
{
    QStringList names;
    for (int i = 0; i < count; ++i) {
        QString name = RandomWord(random, longest);
        if (random.bounded(othersOneIn) == 0)
            name.insert(anywhere ? random.bounded(name.size() + 1) : name.size(), others);
        names << name;
    }
    return names;
}

const QStringList Towns = towns::NamesOf(towns::Towns);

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

std::optional<std::string> KeyOf(const QString& text)
{
    std::string cp1251;
    if (!Utf8ToCp1251(text.toStdString(), cp1251))
        return std::nullopt;
    return Cp1251UpperCase(cp1251);
}

// Slices of no time each (one block of records or rows a slice) until the
// change is done; how many it took.
int Slices(TerritoryFilter& filter, const QString& text)
{
    filter.Start(text.toStdString(), KeyOf(text));
    int slices = 1;
    while (!filter.Work(std::chrono::steady_clock::duration::zero()))
        ++slices;
    filter.Commit();
    return slices;
}

QStringList ShownNames(const TerritoryModel& model)
{
    QStringList names;
    for (int r = 0; r < model.rowCount(); ++r)
        names << model.index(r, 0).data().toString();
    return names;
}

QList<int> ShownRecords(const TerritoryFilter& filter)
{
    QList<int> shown;
    for (std::size_t r = 0; r < filter.RowCount(); ++r)
        shown << int(filter.RecordAt(r));
    return shown;
}

}  // namespace

Q_DECLARE_METATYPE(TerritoryListExtent)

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
        TerritoryRecords list = ListOf(names);
        TerritoryModel model(list, ",");
        model.ApplyFilter(filter);
        QCOMPARE(ShownRecords(model), Expected(names, filter));
    }

    // How a name matches the filter text: case folded in cp1251 (ё apart from
    // е), blanks and signs as typed, and the "прочие" rows always shown.
    void matching_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("shown");
        const QString& others1 = towns::OthersCity;
        const QString& others2 = towns::OthersRegion;
        QTest::newRow("small letters")
            << "моск" << QStringList{"Москва", "Московская область", others1, others2};
        QTest::newRow("capitals") << "МОСК"
                                  << QStringList{"Москва", "Московская область", others1, others2};
        QTest::newRow("mixed case, inside the name")
            << "сКаЯ" << QStringList{"Московская область", others1, others2, "Тверская обл"};
        QTest::newRow("ё is not е") << "ёлк" << QStringList{others1, "Ёлкино", others2};
        QTest::newRow("е is not ё") << "елк" << QStringList{others1, "Елкино", others2};
        QTest::newRow("capital Ё typed small")
            << "ёЛКИНО" << QStringList{others1, "Ёлкино", others2};
        QTest::newRow("leading blank counts") << " т" << QStringList{others1, " Тверь ", others2};
        QTest::newRow("trailing blank counts") << "рь " << QStringList{others1, " Тверь ", others2};
        QTest::newRow("Latin letters fold too")
            << "bERL" << QStringList{others1, others2, "Berlin"};
        QTest::newRow("punctuation as typed")
            << "т-п" << QStringList{others1, "Санкт-Петербург", others2};
        QTest::newRow("no wildcards") << "м*" << QStringList{others1, others2};
        QTest::newRow("no match keeps the others") << "zzz" << QStringList{others1, others2};
        QTest::newRow("the others themselves") << "ПрОчИе" << QStringList{others1, others2};
        QTest::newRow("no cp1251 byte matches nothing")
            << "Мо\u4E2D" << QStringList{others1, others2};
        QTest::newRow("empty shows all") << "" << Towns;
    }

    void matching()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, shown);
        TerritoryRecords list = ListOf(Towns);
        TerritoryModel model(list, ",");
        model.ApplyFilter(filter);
        QVERIFY(!model.Filtering());
        QCOMPARE(ShownNames(model), shown);
        QCOMPARE(ShownRecords(model), Expected(Towns, filter));
    }

    void manyRandomNames()
    {
        QRandomGenerator random(2006);
        const QStringList names = RandomNames(random, 5000, 9, 200, QStringLiteral("пРоЧиЕ"), true);
        TerritoryRecords list = ListOf(names);
        TerritoryModel model(list, ",");
        for (int round = 0; round < 300; ++round) {
            const QString filter = RandomWord(random, 4);
            model.ApplyFilter(filter);
            QCOMPARE(ShownRecords(model), Expected(names, filter));
        }
    }

    // Typing, deleting, pasting and clearing in any order: after each edit the
    // rows are those of the text as a whole.
    void editSequences()
    {
        QRandomGenerator random(1251);
        const QStringList names =
            RandomNames(random, 3000, 7, 100, QStringLiteral("ПРОЧИЕ"), false);
        TerritoryRecords list = ListOf(names);
        TerritoryModel model(list, ",");
        QString text;
        for (int step = 0; step < 400; ++step) {
            const int edit = random.bounded(10);
            if (edit < 5)
                text += RandomLetters[random.bounded(RandomLetters.size())];
            else if (edit < 8)
                text.chop(1);
            else if (edit == 8)
                text.clear();
            else
                text += QStringLiteral("а\u4E2D").left(
                    random.bounded(1, 3));  // pasted, maybe no cp1251
            model.ApplyFilter(text);
            QVERIFY(!model.Filtering());
            QCOMPARE(ShownRecords(model), Expected(names, text));
        }
    }

    // Over more records than a slice takes: the filter data waits for the
    // first filter; a longer text searches only the rows shown, and a shorter
    // one, or none, needs no search at all.
    void incrementalSteps()
    {
        const int count = int(3 * TerritoryFilter::SliceRecords);
        QStringList names;
        for (int i = 0; i < count; ++i)
            names << (i % 1000 == 0      ? QStringLiteral("Москва")
                          : i % 997 == 0 ? QStringLiteral("прочие")
                                         : QStringLiteral("Тула"));
        TerritoryRecords list = ListOf(names);
        TerritoryFilter filter(list);
        QCOMPARE(Slices(filter, ""), 1);
        QVERIFY(!filter.FilterDataBuilt());
        QCOMPARE(filter.RowCount(), std::size_t(count));

        // All records: counted, built and searched, a slice a block each.
        const int first = Slices(filter, "м");
        QVERIFY(first > 3);
        QVERIFY(filter.FilterDataBuilt());
        QCOMPARE(ShownRecords(filter), Expected(names, "м"));
        QVERIFY(filter.RowCount() < TerritoryFilter::SliceRecords);
        for (const char* text : {"мо", "мос", "мосъ"}) {
            QCOMPARE(Slices(filter, text), 1);  // the rows shown fit in one slice
            QCOMPARE(ShownRecords(filter), Expected(names, text));
        }
        for (const char* text : {"мос", "мо", "м"}) {
            filter.Start(text, KeyOf(text));
            QVERIFY(filter.Work(std::chrono::steady_clock::duration::zero()));
            filter.Commit();
            QCOMPARE(ShownRecords(filter), Expected(names, text));
        }
        // Going on from a shorter text kept on the way.
        QCOMPARE(Slices(filter, "мт"), 1);
        QCOMPARE(ShownRecords(filter), Expected(names, "мт"));
        filter.Start("", std::string());
        QVERIFY(filter.Work(std::chrono::steady_clock::duration::zero()));
        filter.Commit();
        QCOMPARE(filter.RowCount(), std::size_t(count));
        // Another text from the start searches all records again, now without building.
        const int again = Slices(filter, "т");
        QVERIFY(again >= 3 && again < first);
        QCOMPARE(ShownRecords(filter), Expected(names, "т"));
    }

    // Hits and «прочие» rows on the places where the search changes its way:
    // the first and last names of a block, either side of every 32nd name,
    // after long runs of empty names, and a hit so far on that the names'
    // starts must be searched.
    void hitsWhereTheSearchChangesItsWay_data()
    {
        QTest::addColumn<QList<int>>("hits");
        QTest::addColumn<QList<int>>("others");
        QTest::addColumn<QList<int>>("empty");  // pairs: the first and the end of a run
        const int block = int(TerritoryFilter::SliceRecords);
        QTest::newRow("stride edges") << QList<int>{0, 31, 32, 33, 63, 64, 95, 96, 127}
                                      << QList<int>{30, 64, 65} << QList<int>{};
        QTest::newRow("block edges")
            << QList<int>{block - 1, block, 2 * block - 1, 2 * block}
            << QList<int>{block - 2, block + 1, 2 * block + 2} << QList<int>{};
        QTest::newRow("far apart") << QList<int>{5, block / 2 + 17, block + 3, 2 * block + 4}
                                   << QList<int>{block / 2 + 16, 2 * block + 4} << QList<int>{};
        QTest::newRow("after runs of empty names")
            << QList<int>{100, 1000, block + 64} << QList<int>{999}
            << QList<int>{1, 100, 101, 1000, block, block + 64};
        QTest::newRow("none, others only")
            << QList<int>{} << QList<int>{0, 32, block - 1} << QList<int>{33, 640};
    }

    void hitsWhereTheSearchChangesItsWay()
    {
        QFETCH(QList<int>, hits);
        QFETCH(QList<int>, others);
        QFETCH(QList<int>, empty);
        QStringList names(int(2 * TerritoryFilter::SliceRecords) + 5, QStringLiteral("Тула"));
        for (int k = 0; k + 1 < empty.size(); k += 2)
            for (int i = empty[k]; i < empty[k + 1]; ++i)
                names[i].clear();
        for (const int i : hits)
            names[i] = QStringLiteral("Мордово");
        for (const int i : others)
            names[i] += QStringLiteral(" (прочие)");
        TerritoryRecords list = ListOf(names);
        for (const char* text : {"м", "мор", "ово", "я"}) {
            TerritoryFilter filter(list);
            Slices(filter, text);
            QCOMPARE(ShownRecords(filter), Expected(names, text));
        }
    }

    // With the row indices bounded as the dialog bounds them, three a record,
    // the texts kept for stepping back give way: typing on while every text
    // matches nearly every name never loses a match.
    void typingWithinTheRowBound()
    {
        QStringList names(200, QStringLiteral("ааааааб"));
        names[7] = QStringLiteral("Тула");
        TerritoryRecords list = ListOf(names);
        TerritoryFilter filter(list, 3 * std::size_t(names.size()));
        for (const char* text : {"а", "аа", "ааа", "аааа", "ааааа", "аа", "ааб", "ааааааб", "а"}) {
            Slices(filter, text);
            QCOMPARE(ShownRecords(filter), Expected(names, text));
            QCOMPARE(filter.MatchCount(), filter.RowCount());
        }
    }

    // More matches than row indices may be held: the first ones in file order
    // are shown, and all are counted.
    void matchesBeyondTheRowBound()
    {
        QStringList names;
        for (int i = 0; i < 10; ++i)
            names << (i % 2 ? QStringLiteral("Тула") : QStringLiteral("Тверь"));
        TerritoryRecords list = ListOf(names);
        TerritoryFilter filter(list, 4);
        Slices(filter, "т");
        QCOMPARE(ShownRecords(filter), QList<int>({0, 1, 2, 3}));
        QCOMPARE(filter.MatchCount(), std::size_t(10));
        Slices(filter, "");
        QCOMPARE(filter.RowCount(), std::size_t(10));
        QCOMPARE(filter.MatchCount(), std::size_t(10));
        Slices(filter, "тв");
        QCOMPARE(ShownRecords(filter), QList<int>({0, 2, 4, 6}));
        QCOMPARE(filter.MatchCount(), std::size_t(5));
    }

    // Upper-cased names that would take more than half the memory room are
    // not built; each name is folded as it is searched, with the same rows.
    void noFilterDataWithoutRoom_data()
    {
        QTest::addColumn<bool>("room");
        QTest::newRow("room") << true;
        QTest::newRow("no room") << false;
    }

    void noFilterDataWithoutRoom()
    {
        QFETCH(bool, room);
        TerritoryRecords list = ListOf(Towns);
        TerritoryFilter filter(
            list, std::numeric_limits<std::size_t>::max(),
            room ? [] { return std::uint64_t(1) << 30; } : [] { return std::uint64_t(64); });
        for (const char* text : {"мо", "мос", "ё", "прочие", "Е"}) {
            Slices(filter, text);
            QCOMPARE(ShownRecords(filter), Expected(Towns, text));
        }
        QCOMPARE(filter.FoldsEachName(), !room);
    }

    // The title over a whole list is the caption alone; a partial one says
    // how many of how many are shown, of the matches and of the file.
    void title_data()
    {
        QTest::addColumn<TerritoryListExtent>("extent");
        QTest::addColumn<QString>("suffix");
        const QString s = QString(QChar(0x00A0));
        QTest::newRow("whole file") << TerritoryListExtent{10, 10, false, 10, 10} << "";
        QTest::newRow("empty file") << TerritoryListExtent{0, 0, false, 0, 0} << "";
        QTest::newRow("whole filter") << TerritoryListExtent{3, 3, true, 10, 10} << "";
        QTest::newRow("file cut") << TerritoryListExtent{
            3100000, 3100000, false, 3100000,
            780900000} << " — показаны 3" + s + "100" + s + "000 из 780" + s + "900" + s + "000";
        QTest::newRow("filter cut")
            << TerritoryListExtent{4, 1000, true, 5000, 5000} << " — показаны 4 из 1" + s + "000";
        QTest::newRow("filter over a cut file")
            << TerritoryListExtent{2, 2, true, 5, 9} << QString(" — поиск по 5 из 9 записей");
        QTest::newRow("both cut") << TerritoryListExtent{2, 3, true, 5, 9}
                                  << QString(" — показаны 2 из 3, поиск по 5 из 9 записей");
    }

    void title()
    {
        QFETCH(TerritoryListExtent, extent);
        QFETCH(QString, suffix);
        QCOMPARE(TerritoryDialogTitle(extent), "Выберите территорию использования ТС" + suffix);
    }

    // A change not yet committed leaves the rows shown; a newer one drops it.
    void newerTextDropsAnUnfinishedOne()
    {
        const int count = int(2 * TerritoryFilter::SliceRecords);
        QStringList names;
        for (int i = 0; i < count; ++i)
            names << (i % 3 ? QStringLiteral("Тула") : QStringLiteral("Тверь"));
        TerritoryRecords list = ListOf(names);
        TerritoryFilter filter(list);
        filter.Start("тв", KeyOf("тв"));
        QVERIFY(!filter.Work(std::chrono::steady_clock::duration::zero()));
        QCOMPARE(filter.RowCount(), std::size_t(count));
        QCOMPARE(filter.ShownText(), std::string());
        filter.Start("ту", KeyOf("ту"));
        while (!filter.Work(std::chrono::steady_clock::duration::zero())) {
        }
        filter.Commit();
        QCOMPARE(ShownRecords(filter), Expected(names, "ту"));
    }
};

QTEST_GUILESS_MAIN(TestTerritoryModel)
#include "test_territory_model.moc"
