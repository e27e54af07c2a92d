// SPDX-License-Identifier: MIT
// The display check before the application object: which platforms Qt will try
// and on what, the child process that asks a server without waiting for ever,
// and the line that names what is missing. The servers themselves are faked in
// tests/desktop/no_display.sh.

#include <QMap>
#include <QTest>

#include <cerrno>
#include <chrono>

#include <sys/wait.h>
#include <unistd.h>

#include "app/child_probe.h"
#include "app/display_check.h"
#include "app/platform_choice.h"

namespace {

QMap<QByteArray, QByteArray> fakeEnvironment;

char* FakeGetenv(const char* name)
{
    const auto it = fakeEnvironment.find(name);
    return it == fakeEnvironment.end() ? nullptr : it->data();
}

QString Describe(const std::vector<PlatformCandidate>& candidates)
{
    QStringList parts;
    for (const PlatformCandidate& candidate : candidates) {
        const QString target = QString::fromStdString(candidate.target);
        switch (candidate.kind) {
        case PlatformCandidate::Kind::X11: parts << QStringLiteral("x11(%1)").arg(target); break;
        case PlatformCandidate::Kind::Wayland:
            parts << QStringLiteral("wayland(%1)").arg(target);
            break;
        case PlatformCandidate::Kind::Other: parts << QStringLiteral("other"); break;
        }
    }
    return parts.join(QLatin1Char(' '));
}

bool NoChildLeft()
{
    return waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
}

bool Yes(const std::string&)
{
    return true;
}
bool No(const std::string&)
{
    return false;
}
bool DiesWithoutAnswer(const std::string&)
{
    _exit(3);
}
bool NeverAnswers(const std::string&)
{
    for (;;)
        pause();
}
bool TargetIsX0(const std::string& target)
{
    return target == ":0";
}

}  // namespace

Q_DECLARE_METATYPE(ChildProbe::Probe)
Q_DECLARE_METATYPE(ChildProbe::Result)
Q_DECLARE_METATYPE(std::vector<MissingPiece>)

class TestDisplayCheck : public QObject {
    Q_OBJECT

private slots:
    void platformsAsQtChoosesThem_data();
    void platformsAsQtChoosesThem();
    void childAnswersOrIsEnded_data();
    void childAnswersOrIsEnded();
    void childStillAskingIsEndedWithTheProbe();
    void lineNamesEachMissingPiece_data();
    void lineNamesEachMissingPiece();
};

void TestDisplayCheck::platformsAsQtChoosesThem_data()
{
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("tried");

    const QString run = QStringLiteral("XDG_RUNTIME_DIR=/run/u");
    // clang-format off
    QTest::newRow("nothing set") << QStringList{} << QStringList{} << "x11()";
    QTest::newRow("DISPLAY") << QStringList{"DISPLAY=:0"} << QStringList{} << "x11(:0)";
    QTest::newRow("WAYLAND_DISPLAY first")
        << QStringList{"DISPLAY=:0", "WAYLAND_DISPLAY=wl-1", run} << QStringList{}
        << "wayland(/run/u/wl-1) x11(:0)";
    QTest::newRow("empty WAYLAND_DISPLAY counts") << QStringList{"WAYLAND_DISPLAY=", run}
        << QStringList{} << "wayland(/run/u/) x11()";
    QTest::newRow("Wayland session, default socket") << QStringList{"XDG_SESSION_TYPE=wayland", run}
        << QStringList{} << "wayland(/run/u/wayland-0) x11()";
    QTest::newRow("X11 session") << QStringList{"XDG_SESSION_TYPE=x11", run} << QStringList{}
        << "x11()";
    QTest::newRow("absolute socket") << QStringList{"WAYLAND_DISPLAY=/tmp/w"} << QStringList{}
        << "wayland(/tmp/w) x11()";
    QTest::newRow("no runtime folder, no socket") << QStringList{"WAYLAND_DISPLAY=w"}
        << QStringList{} << "wayland() x11()";
    QTest::newRow("socket by descriptor") << QStringList{"WAYLAND_DISPLAY=w", "WAYLAND_SOCKET=3"}
        << QStringList{} << "other x11()";
    QTest::newRow("explicit offscreen") << QStringList{"QT_QPA_PLATFORM=offscreen", "WAYLAND_DISPLAY=w"}
        << QStringList{} << "other";
    QTest::newRow("empty QT_QPA_PLATFORM") << QStringList{"QT_QPA_PLATFORM=", "DISPLAY=:1"}
        << QStringList{} << "x11(:1)";
    QTest::newRow("list with options") << QStringList{"QT_QPA_PLATFORM=xcb:nograb;;wayland-egl",
                                                      "DISPLAY=:1", "WAYLAND_DISPLAY=/w"}
        << QStringList{} << "x11(:1) wayland(/w)";
    QTest::newRow("-platform outweighs the variable") << QStringList{"QT_QPA_PLATFORM=offscreen"}
        << QStringList{"-platform", "xcb"} << "x11()";
    QTest::newRow("--platform") << QStringList{} << QStringList{"--platform", "offscreen"} << "other";
    QTest::newRow("-platform without a value") << QStringList{} << QStringList{"-platform"}
        << "x11()";
    QTest::newRow("-display outweighs DISPLAY") << QStringList{"DISPLAY=:0"}
        << QStringList{"-display", "host:5.1"} << "x11(host:5.1)";
    // clang-format on
}

void TestDisplayCheck::platformsAsQtChoosesThem()
{
    QFETCH(QStringList, environment);
    QFETCH(QStringList, arguments);
    QFETCH(QString, tried);
    fakeEnvironment.clear();
    for (const QString& setting : environment)
        fakeEnvironment.insert(setting.section(QLatin1Char('='), 0, 0).toUtf8(),
                               setting.section(QLatin1Char('='), 1).toUtf8());
    QByteArrayList storage{"osago2006"};
    for (const QString& argument : arguments)
        storage << argument.toUtf8();
    std::vector<char*> argv;
    for (QByteArray& argument : storage)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    QCOMPARE(Describe(PlatformsQtTries(static_cast<int>(storage.size()), argv.data(), FakeGetenv)),
             tried);
}

void TestDisplayCheck::childAnswersOrIsEnded_data()
{
    QTest::addColumn<ChildProbe::Probe>("probe");
    QTest::addColumn<ChildProbe::Result>("result");
    QTest::newRow("yes") << &Yes << ChildProbe::Result::Yes;
    QTest::newRow("no") << &No << ChildProbe::Result::No;
    QTest::newRow("the target reaches the child") << &TargetIsX0 << ChildProbe::Result::Yes;
    QTest::newRow("dies without an answer") << &DiesWithoutAnswer << ChildProbe::Result::No;
    QTest::newRow("never answers") << &NeverAnswers << ChildProbe::Result::NoAnswer;
}

void TestDisplayCheck::childAnswersOrIsEnded()
{
    QFETCH(ChildProbe::Probe, probe);
    QFETCH(ChildProbe::Result, result);
    const auto start = std::chrono::steady_clock::now();

    ChildProbe child(probe, ":0");
    QCOMPARE(child.Await(start + std::chrono::milliseconds(300)), result);

    QVERIFY(std::chrono::steady_clock::now() - start < std::chrono::seconds(2));
    QVERIFY(NoChildLeft());
}

void TestDisplayCheck::childStillAskingIsEndedWithTheProbe()
{
    {
        ChildProbe child(&NeverAnswers, "");
    }
    QVERIFY(NoChildLeft());
}

void TestDisplayCheck::lineNamesEachMissingPiece_data()
{
    QTest::addColumn<std::vector<MissingPiece>>("missing");
    QTest::addColumn<QString>("line");
    QTest::newRow("X display")
        << std::vector{MissingPiece::XDisplay}
        << QStringLiteral(
               "Не удается открыть окно программы: нет дисплея X11 (DISPLAY не задан или "
               "недоступен).");
    QTest::newRow("all three, in Qt's order")
        << std::vector{MissingPiece::WaylandCompositor, MissingPiece::WaylandPlugin,
                       MissingPiece::XDisplay}
        << QStringLiteral("Не удается открыть окно программы: нет композитора Wayland "
                          "(WAYLAND_DISPLAY не задан или недоступен); у Qt нет модуля платформы "
                          "Wayland (пакет qt6-wayland); нет дисплея X11 (DISPLAY не задан или "
                          "недоступен).");
}

void TestDisplayCheck::lineNamesEachMissingPiece()
{
    QFETCH(std::vector<MissingPiece>, missing);
    QFETCH(QString, line);
    QCOMPARE(QString::fromStdString(NoDisplayMessage(missing)), line);
}

QTEST_APPLESS_MAIN(TestDisplayCheck)
#include "test_display_check.moc"
