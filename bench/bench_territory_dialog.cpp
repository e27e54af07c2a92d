// The territory dialog at scale, on the offscreen platform:
// - the filter step (upper-casing, matching, rebuilding the shown rows and
//   resetting the model, with the view attached) for the keystrokes "м", "мо",
//   "мос", a miss and back to empty, against one memmem-style pass over the
//   same upper-cased names;
// - opening the dialog up to its first paint, against reading the file with
//   one read call plus opening the same dialog over a screenful of records.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLineEdit>
#include <QTableView>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "bench/ratio_report.h"
#include "bench/read_floor.h"
#include "bench/territory_fixture.h"
#include "dialogs/uSelCity.h"
#include "tables/cp1251.h"
#include "tables/territory_file.h"

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Each step goes from the text before it to its own text, as typed.
struct Step {
    const char* Before;
    const char* Key;
};
constexpr std::array<Step, 5> Steps{{
    {"", "м"},
    {"м", "мо"},
    {"мо", "мос"},
    {"мос", "мосъ"},  // no generated name holds a hard sign
    {"мосъ", ""},
}};

constexpr int ScreenfulRecords = 20;  // more rows than the designed list shows

// Notes the first paint of a widget.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* widget) : widget_(widget) { widget_->installEventFilter(this); }
    ~PaintWatch() override { widget_->removeEventFilter(this); }

    void Reset() { painted_ = false; }

    // Runs the event loop until the widget has painted; false after a second without.
    // A paint runs within the processEvents call that delivers it, so on return
    // the whole window has painted.
    bool Wait()
    {
        QElapsedTimer timer;
        timer.start();
        while (!painted_) {
            if (timer.elapsed() > 1000)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
        return true;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == widget_ && event->type() == QEvent::Paint)
            painted_ = true;
        return false;
    }

private:
    QWidget* widget_;
    bool painted_ = false;
};

QString Utf8(const char* text)
{
    return QString::fromUtf8(text);
}

void FilterSizes(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"records", "step"});
    for (int records : {1000, 10000, 150000})
        for (int step = 0; step < static_cast<int>(Steps.size()); ++step)
            b->Args({records, step});
    b->UseManualTime()->Unit(benchmark::kMicrosecond);
}

void OpenSizes(benchmark::internal::Benchmark* b)
{
    b->ArgName("records")->Arg(1000)->Arg(10000)->Arg(150000);
    b->UseManualTime()->Unit(benchmark::kMillisecond);
}

// One step with the dialog shown: the old text is put back and painted
// outside the timing, then the new text is set, which runs FilterChange.
void FilterStep(benchmark::State& state, bool withPaint)
{
    const auto records = static_cast<std::size_t>(state.range(0));
    const Step& step = Steps[static_cast<std::size_t>(state.range(1))];
    TfrmSelCity dialog(Territories().File(records));
    PaintWatch watch(dialog.SelList->viewport());
    dialog.show();
    if (!watch.Wait()) {
        state.SkipWithError("the dialog never painted");
        return;
    }
    const QString before = Utf8(step.Before);
    const QString key = Utf8(step.Key);
    for (auto _ : state) {
        dialog.Filter->setText(before);
        watch.Reset();
        watch.Wait();
        watch.Reset();
        const auto start = Clock::now();
        dialog.Filter->setText(key);
        if (withPaint && !watch.Wait()) {
            state.SkipWithError("the list never painted after the step");
            break;
        }
        state.SetIterationTime(Since(start));
    }
    state.counters["rows"] = dialog.SelList->model()->rowCount();
}

void BM_FilterStep(benchmark::State& state)
{
    FilterStep(state, false);
}
BENCHMARK(BM_FilterStep)->Apply(FilterSizes);

// The same step up to the list's repaint, as a user sees it.
void BM_FilterStepPainted(benchmark::State& state)
{
    FilterStep(state, true);
}
BENCHMARK(BM_FilterStepPainted)->Apply(FilterSizes);

// The least a filter can do: one memmem-style pass over the upper-cased names
// laid back to back (a line break between two, which no key holds), noting
// the index of each name that holds the key and going on at the next name.
// The search is std::string_view::find (memchr for the first byte, then a
// compare): on these names it is faster than glibc's memmem.
void BM_FilterFloor(benchmark::State& state)
{
    const auto records = static_cast<std::size_t>(state.range(0));
    const Step& step = Steps[static_cast<std::size_t>(state.range(1))];
    TerritoryList list;
    LoadTerritoriesFrom(Territories().File(records), list);
    std::string names;
    std::vector<std::size_t> starts;  // name i is [starts[i], starts[i + 1] - 1)
    for (const TerritoryRecord& record : list) {
        starts.push_back(names.size());
        names += Cp1251UpperCase(record.Name);
        names += '\n';
    }
    starts.push_back(names.size());
    const std::string key = Cp1251UpperCase(Cp1251(step.Key));
    std::vector<int> shown;
    shown.reserve(records);
    for (auto _ : state) {
        const auto start = Clock::now();
        shown.clear();
        const std::string_view all = names;
        std::size_t at = 0;
        std::size_t name = 0;
        while (at < all.size()) {
            const std::size_t hit = all.find(key, at);
            if (hit == std::string_view::npos)
                break;
            while (starts[name + 1] <= hit)
                ++name;
            shown.push_back(static_cast<int>(name));
            at = starts[++name];
        }
        benchmark::DoNotOptimize(shown.data());
        state.SetIterationTime(Since(start));
    }
    state.counters["rows"] = static_cast<double>(shown.size());
}
BENCHMARK(BM_FilterFloor)->Apply(FilterSizes);

// Made, shown and painted; destroyed outside the timing.
bool OpenOnce(benchmark::State& state, const std::filesystem::path& file, double& seconds)
{
    const auto start = Clock::now();
    auto dialog = std::make_unique<TfrmSelCity>(file);
    PaintWatch watch(dialog->SelList->viewport());
    dialog->show();
    if (!watch.Wait()) {
        state.SkipWithError("the dialog never painted");
        return false;
    }
    seconds = Since(start);
    return true;
}

void BM_OpenDialog(benchmark::State& state)
{
    const auto& file = Territories().File(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        double seconds = 0;
        if (!OpenOnce(state, file, seconds))
            break;
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_OpenDialog)->Apply(OpenSizes);

// The file read with one read call into fresh memory.
void BM_ReadFloor(benchmark::State& state) { RunReadFloor(state); }
BENCHMARK(BM_ReadFloor)->Apply(OpenSizes);

// One paint: the same dialog over a file that just fills the list.
void BM_OpenScreenful(benchmark::State& state)
{
    const auto& file = Territories().File(ScreenfulRecords);
    for (auto _ : state) {
        double seconds = 0;
        if (!OpenOnce(state, file, seconds))
            break;
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_OpenScreenful)->UseManualTime()->Unit(benchmark::kMillisecond);

std::vector<Ratio> Ratios()
{
    std::vector<Ratio> ratios;
    for (const char* size : {"1000", "10000", "150000"}) {
        const std::string records = std::string("records:") + size;
        const bool target = std::strcmp(size, "150000") == 0;
        for (std::size_t s = 0; s < Steps.size(); ++s) {
            const std::string args = records + "/step:" + std::to_string(s);
            std::string label = std::string("filter ") + size + " \"" + Steps[s].Before + "\" -> \"" +
                                Steps[s].Key + "\"";
            ratios.push_back({label, {"BM_FilterStep/" + args}, {"BM_FilterFloor/" + args},
                              target ? 5.0 : 0, target ? 8.0 : 0, {}});
        }
        for (std::size_t s = 0; s < Steps.size(); ++s) {
            const std::string args = records + "/step:" + std::to_string(s);
            ratios.push_back({std::string("  painted, step ") + std::to_string(s),
                              {"BM_FilterStepPainted/" + args}, {"BM_FilterFloor/" + args}, 0, 0, {}});
        }
        ratios.push_back({std::string("open ") + size + " to first paint",
                          {"BM_OpenDialog/" + records},
                          {"BM_ReadFloor/" + records, "BM_OpenScreenful"}, target ? 3.0 : 0, 0,
                          {"BM_OpenScreenful"}});
    }
    return ratios;
}

}  // namespace

QtMessageHandler previousHandler = nullptr;

// The offscreen plugin says this at every show; it says nothing about the figures.
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("propagateSizeHints")))
        return;
    if (previousHandler)
        previousHandler(type, context, message);
}

int main(int argc, char** argv)
{
    // A benchmark of drawing, not of a display: the offscreen platform unless told otherwise.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    previousHandler = qInstallMessageHandler(QuietHandler);
    QApplication app(argc, argv);
    return RunWithRatios(argc, argv, Ratios());
}
