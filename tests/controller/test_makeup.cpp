// SPDX-License-Identifier: MIT
// The premium's make-up against every scenario story, after every action: read
// back as a user would, its factors multiply to the premium shown, the cap is
// told exactly when it applied, and a premium of 0 names what is missing. Then
// the texts of the four kinds of premium, word for word.
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "controller/premium_makeup.h"
#include "fakes/fake_window.h"
#include "fakes/makeup_check.h"
#include "fakes/script_parser.h"
#include "fakes/script_runner.h"
#include "support/line_difference.h"

// Two kinds of check share the script runner. The stories are checked by MakeupFault alone, which
// reads the text back after each action, while the four written-out scripts are also compared with
// their full text at the end.
class TestMakeup : public QObject {
    Q_OBJECT

private slots:
    void everyScenarioStep_data();
    void everyScenarioStep();
    void fourKinds_data();
    void fourKinds();
    void computedTwiceTheSame();
};

void TestMakeup::everyScenarioStep_data()
{
    QTest::addColumn<QString>("path");
    int stories = 0;
    // Each .txt file in the directory becomes a row named after its stem, so a new story is picked
    // up without a change here. CMakeLists.txt has the same extension and must be passed over.
    for (const auto& entry : std::filesystem::directory_iterator(OSAGO_SCENARIOS_DIR)) {
        if (entry.path().extension() != ".txt" || entry.path().stem() == "CMakeLists")
            continue;
        QTest::newRow(entry.path().stem().string().c_str())
            << QString::fromStdString(entry.path().string());
        ++stories;
    }
    // A directory without stories fails here instead of leaving nothing checked.
    QVERIFY(stories > 0);
}

void TestMakeup::everyScenarioStep()
{
    QFETCH(QString, path);
    // Binary mode hands the parser the file's bytes with no line-end translation.
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    FakeWindow w;
    std::ostringstream out;
    // One window lives through the whole story, so each action builds on the state the earlier
    // ones left.
    for (const ScriptAction& action : ParseScript(text.str())) {
        RunScriptAction(action, w, out);
        const auto fault = MakeupFault(w);
        // An empty optional means no fault; value_or keeps the message valid in that case too. The
        // two texts go into one arg call, so a percent sign in the first is not taken for a place
        // marker.
        QVERIFY2(!fault,
                 qPrintable(QStringLiteral("line %1: %2\n%3")
                                .arg(action.Line)
                                .arg(QString::fromStdString(fault.value_or("")),
                                     QString::fromStdString(w.Controller.Makeup()))));
    }
}

void TestMakeup::fourKinds_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("makeup");
    // Shared by the next two rows: rate 1980 and territory 1.8, a product of 3564 before the other
    // factors.
    const char* const worked = "press Button1 accept 2\n"
                               "press Button3 accept 1.8 1.5 Москва\n"
                               "press Button4 accept 0\n"
                               "press Button5 accept 2\n"
                               "press Button6 accept 7\n";
    // A rate alone gives 0 because Kt and Ks are still 0, and only these two are named as missing.
    QTest::newRow("zero") << "press Button1 accept 8\n"
                          << "Тариф: 0,00 руб.\n"
                             "ТБ, базовая ставка: Прицепы к грузовым автомобилям = 810 руб.\n"
                             "Kt, территория: не выбрано = 0\n"
                             "Ks, период использования: не выбрано = 0\n"
                             "Не выбраны: населенный пункт, период использования";
    // 1980 × 1.8 × 0.9 × 1.3 = 4169.88, below the cap of 3 × 3564 = 10692.
    QTest::newRow("normal, with '.'")
        << QString(worked) + "separator .\npick KbmBox 6\n"
        << "Тариф: 4169.88 руб.\n"
           "ТБ, базовая ставка: Легковые автомобили физических лиц = 1980 руб.\n"
           "Kt, территория: Москва = 1.8\n"
           "Kbm, класс по выплатам: класс 5 = 0.9\n"
           "Kvs, возраст и стаж: Возраст до 22-х лет включительно, стаж до 2-х лет "
           "включительно = 1.3\n"
           "Ko, ограничение лиц: с ограничением лиц = 1\n"
           "Km, мощность: Свыше 70 до 100 л.с. включительно = 1\n"
           "Ks, период использования: более 9-ти месяцев = 1\n"
           "Kn, грубые нарушения: нет грубых нарушений = 1";
    // 3564 × 2.45 × 1.5 = 13097.70 goes over 10692, so the cap is shown with a line of its own.
    // Kvs reads 1 although an age was accepted, because NoLimit is on.
    QTest::newRow("capped, no limit on the drivers")
        << QString(worked) + "pick KbmBox 0\nclick NoLimit\n"
        << "Тариф: 10692,00 руб.\n"
           "ТБ, базовая ставка: Легковые автомобили физических лиц = 1980 руб.\n"
           "Kt, территория: Москва = 1,8\n"
           "Kbm, класс по выплатам: класс М = 2,45\n"
           "Kvs, возраст и стаж: без ограничения лиц = 1\n"
           "Ko, ограничение лиц: без ограничения лиц = 1,5\n"
           "Km, мощность: Свыше 70 до 100 л.с. включительно = 1\n"
           "Ks, период использования: более 9-ти месяцев = 1\n"
           "Kn, грубые нарушения: нет грубых нарушений = 1\n"
           "Произведение 13097,70 руб. ограничено: 3 × ТБ × Kt = 10692,00 руб.";
    // 2025 × 2 × 1.5 × 0.3 × 1.5 = 2733.75. Inostrannoe comes first in the script because clicking
    // it empties the choices, and Kt is 2 with no territory chosen.
    QTest::newRow("foreign legal entity")
        << "click Inostrannoe\nclick JurLico\npress Button1 accept 6\npress Button7 accept 2\n"
           "click KnBox\n"
        << "Тариф: 2733,75 руб.\n"
           "ТБ, базовая ставка: Грузовые автомобили грузоподъемностью до 10 т. = 2025 руб.\n"
           "Kt, территория: транспортное средство иностранного государства = 2\n"
           "Kvs × Ko, юридическое лицо: без ограничения лиц = 1,5\n"
           "Kp, срок страхования: 1 месяц = 0,3\n"
           "Kn, грубые нарушения: есть грубые нарушения = 1,5";
}

void TestMakeup::fourKinds()
{
    QFETCH(QString, script);
    QFETCH(QString, makeup);
    FakeWindow w;
    std::ostringstream out;
    for (const ScriptAction& action : ParseScript(script.toStdString()))
        RunScriptAction(action, w, out);
    COMPARE_LINES(w.Controller.Makeup(), makeup.toStdString());
    // The text matches word for word above; this also checks that its numbers agree with the
    // window.
    QVERIFY(!MakeupFault(w));
}

void TestMakeup::computedTwiceTheSame()
{
    // The make-up computes again for a window without a vehicle; nothing moves.
    FakeWindow w;
    const std::string first = w.Controller.Makeup();
    // A copy, not a reference, or the state would be compared with itself below.
    const TariffState before = w.Controller.State();
    COMPARE_LINES(w.Controller.Makeup(), first);
    QVERIFY(SameBits(w.Controller.State(), before));
}

QTEST_GUILESS_MAIN(TestMakeup)
#include "test_makeup.moc"
