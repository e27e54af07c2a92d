// SPDX-License-Identifier: MIT
// The territory dialog at scale, on the offscreen platform:
// - a filter keystroke up to the repainted list: a first letter, texts that
//   extend the one before (a miss among them), a Backspace and clearing. A
//   letter is held to one memmem-style pass over the upper-cased names; a
//   Backspace and clearing, which need no search, to a bare table view's model
//   reset to the same row count, repainted;
// - opening the dialog up to its first painted frame, against a bare dialog
//   with a table view over the file's bytes read into fresh memory, opened the
//   same way; with the resident memory each opening adds;
// - the first letter after an opening, against the same pass over the names:
//   as a user types it, once the filter's data has been built in the idle
//   time after the first paint (how long after is a counter), and at once at
//   the first paint, building the data within the keystroke; with the memory
//   the data adds against the names' own bytes.

#include <QAbstractTableModel>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <fstream>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "bench/ratio_report.h"
#include "bench/read_floor.h"
#include "bench/territory_fixture.h"
#include "dialogs/dialog_look.h"
#include "dialogs/territory_filter.h"
#include "dialogs/territory_model.h"
#include "dialogs/uSelCity.h"
#include "engine/number_text.h"
#include "support/territory_list.h"
#include "tables/cp1251.h"
#include "tables/territory_file.h"
#include "tables/territory_records.h"

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Each step goes from the text before it to its own text, as typed.
enum StepKind { FirstLetter, Extends, Shortens };
struct Step {
    const char* Before;
    const char* Key;
    StepKind Kind;
};
constexpr std::array<Step, 6> Steps{{
    {"", "м", FirstLetter},
    {"м", "мо", Extends},
    {"мо", "мос", Extends},
    {"мос", "мосъ", Extends},  // no generated name holds a hard sign
    {"мос", "мо", Shortens},   // Backspace
    {"мосъ", "", Shortens},    // clearing
}};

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

long ResidentKiB()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The least a table over the file's bytes does: a row per record, its name and
// coefficients decoded when the view asks, all cells alike.
class BareModel : public QAbstractTableModel {
public:
    BareModel(const unsigned char* bytes, std::size_t records, int rows)
        : bytes_(bytes), records_(records), rows_(rows)
    {}

    void SetRows(int rows)
    {
        beginResetModel();
        rows_ = rows;
        shown_ = nullptr;
        endResetModel();
    }

    // Shows these records, as the dialog's filter would.
    void SetRows(const std::vector<std::uint32_t>& shown)
    {
        beginResetModel();
        rows_ = static_cast<int>(shown.size());
        shown_ = &shown;
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : rows_;
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : 3;
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || records_ == 0)
            return {};
        const std::size_t row =
            shown_ ? (*shown_)[std::size_t(index.row())] : std::size_t(index.row()) % records_;
        const TerritoryRecord record = DecodeTerritoryRecord(bytes_ + row * TerritoryRecordSize);
        if (index.column() == 0)
            return QString::fromStdString(Cp1251ToUtf8(record.Name));
        return QString::fromStdString(CoefficientColumnText(
            index.column() == 1 ? record.TerritoryK1 : record.TerritoryK2, ","));
    }

private:
    const unsigned char* bytes_;
    std::size_t records_;
    int rows_;
    const std::vector<std::uint32_t>* shown_ = nullptr;  // none: row r is record r
};

// A QDialog holding only a table view, the dialog's size.
struct BareDialog {
    BareDialog(const unsigned char* bytes, std::size_t records, int rows)
        : model(bytes, records, rows)
    {
        auto* layout = new QVBoxLayout(&dialog);
        layout->setContentsMargins(0, 0, 0, 0);
        view = new QTableView(&dialog);
        layout->addWidget(view);
        // The list as the dialog has it (its font, row height, hidden row header,
        // grid and column widths) in the room the dialog leaves it, so that a
        // repaint draws the same rows and cells; a row header or rows sized one by
        // one would make the floor soft.
        UseReportView(view, DialogFont(&dialog));
        view->setModel(&model);
        const int widths[] = {300, 100, 100};
        for (int c = 0; c < 3; ++c)
            view->setColumnWidth(c, widths[c]);
        dialog.resize(517, 229 - 35);
    }

    QDialog dialog;
    BareModel model;
    QTableView* view = nullptr;
};

// The records the list shows under `text`, in their order.
std::vector<std::uint32_t> RecordsUnder(std::size_t records, const char* text)
{
    TerritoryRecords read = ReadTerritoryFile(Territories().File(records));
    TerritoryFilter filter(read);
    std::string key;
    Utf8ToCp1251(text, key);
    filter.Start(text, Cp1251UpperCase(key));
    while (!filter.Work(std::chrono::seconds(1))) {
    }
    filter.Commit();
    std::vector<std::uint32_t> shown(filter.RowCount());
    for (std::size_t r = 0; r < shown.size(); ++r)
        shown[r] = static_cast<std::uint32_t>(filter.RecordAt(r));
    return shown;
}

QString Utf8(const char* text)
{
    return QString::fromUtf8(text);
}

void FilterSizes(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"records", "step"});
    for (int records : {1000, 10000, 150000, 3000000})
        for (int step = 0; step < static_cast<int>(Steps.size()); ++step)
            b->Args({records, step});
    b->UseManualTime()->Unit(benchmark::kMicrosecond);
}

void OpenSizes(benchmark::internal::Benchmark* b)
{
    b->ArgName("records")->Arg(300)->Arg(10000)->Arg(150000);
    b->UseManualTime()->Unit(benchmark::kMillisecond);
}

// Runs the event loop until the dialog's filter has ended, then, when
// `paint`, until the list has painted after the last change of its rows
// (`watch` is reset at each). False when either never comes.
bool Finish(const TfrmSelCity& dialog, PaintWatch& watch, bool paint)
{
    const auto* model = static_cast<const TerritoryModel*>(dialog.SelList->model());
    const auto start = Clock::now();
    while (model->Filtering()) {
        if (Since(start) > 60)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return !paint || watch.Wait();
}

// Notes each change of the dialog's rows, after which the list must paint again.
void WatchResets(const TfrmSelCity& dialog, PaintWatch& watch)
{
    QObject::connect(dialog.SelList->model(), &QAbstractItemModel::modelReset, dialog.SelList,
                     [&watch] { watch.Reset(); });
}

// One step with the dialog shown: the old text is put back and painted
// outside the timing, then the new text is set, which runs FilterChange, and
// the filter is let run to its end.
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
    WatchResets(dialog, watch);
    const QString before = Utf8(step.Before);
    const QString key = Utf8(step.Key);
    // One round untimed, so that the first timed one finds the texts kept as
    // every later one does: a Backspace's shorter text is otherwise scanned
    // afresh once, which a user typing letter by letter never waits for.
    dialog.Filter->setText(before);
    Finish(dialog, watch, true);
    dialog.Filter->setText(key);
    Finish(dialog, watch, true);
    for (auto _ : state) {
        dialog.Filter->setText(before);
        watch.Reset();
        Finish(dialog, watch, true);
        QCoreApplication::processEvents(QEventLoop::AllEvents);  // the keys' turn ends
        watch.Reset();
        const auto start = Clock::now();
        dialog.Filter->setText(key);
        if (!Finish(dialog, watch, withPaint)) {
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

// The upper-cased names laid back to back (a line break between two, which no
// key holds), and where each starts: name i is [starts[i], starts[i + 1] - 1).
struct FloorNames {
    explicit FloorNames(std::size_t records)
    {
        const TerritoryList list = support::LoadTerritoryList(Territories().File(records));
        for (const TerritoryRecord& record : list) {
            starts.push_back(names.size());
            names += Cp1251UpperCase(record.Name);
            names += '\n';
        }
        starts.push_back(names.size());
    }

    // The least a filter can do: one memmem-style pass over the names, noting
    // the index of each name that holds the key and going on at the next name.
    // The search is std::string_view::find (memchr for the first byte, then a
    // compare): on these names it is faster than glibc's memmem.
    void Pass(const std::string& key, std::vector<int>& shown) const
    {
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
    }

    std::string names;
    std::vector<std::size_t> starts;
};

void BM_FilterFloor(benchmark::State& state)
{
    const auto records = static_cast<std::size_t>(state.range(0));
    const Step& step = Steps[static_cast<std::size_t>(state.range(1))];
    const FloorNames floor(records);
    const std::string key = Cp1251UpperCase(Cp1251(step.Key));
    std::vector<int> shown;
    shown.reserve(records);
    for (auto _ : state) {
        const auto start = Clock::now();
        floor.Pass(key, shown);
        benchmark::DoNotOptimize(shown.data());
        state.SetIterationTime(Since(start));
    }
    state.counters["rows"] = static_cast<double>(shown.size());
}
BENCHMARK(BM_FilterFloor)->Apply(FilterSizes);

// Made, shown and painted; destroyed outside the timing. Adds the resident
// memory the opening took to `residentKiB`.
bool OpenOnce(benchmark::State& state, const std::filesystem::path& file, double& seconds,
              double& residentKiB)
{
    std::unique_ptr<TfrmSelCity> dialog;
    const long before = ResidentKiB();
    const auto start = Clock::now();
    dialog = std::make_unique<TfrmSelCity>(file);
    PaintWatch watch(dialog->SelList->viewport());
    dialog->show();
    if (!watch.Wait()) {
        state.SkipWithError("the dialog never painted");
        return false;
    }
    seconds = Since(start);
    residentKiB += double(ResidentKiB() - before);
    return true;
}

void BM_OpenDialog(benchmark::State& state)
{
    const auto& file = Territories().File(static_cast<std::size_t>(state.range(0)));
    double residentKiB = 0;
    for (auto _ : state) {
        double seconds = 0;
        if (!OpenOnce(state, file, seconds, residentKiB))
            break;
        state.SetIterationTime(seconds);
    }
    state.counters["resident_MiB"] =
        benchmark::Counter(residentKiB / 1024, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OpenDialog)->Apply(OpenSizes);

// The floor: the file read into fresh memory, a bare dialog with a table view
// over its bytes, shown and painted the same way.
void BM_OpenBare(benchmark::State& state)
{
    const auto& file = Territories().File(static_cast<std::size_t>(state.range(0)));
    double residentKiB = 0;
    for (auto _ : state) {
        std::unique_ptr<FreshBytes> bytes;
        std::unique_ptr<BareDialog> bare;
        const long before = ResidentKiB();
        const auto start = Clock::now();
        bytes = std::make_unique<FreshBytes>(file);
        const std::size_t records = bytes->size() / TerritoryRecordSize;
        bare = std::make_unique<BareDialog>(bytes->data(), records, static_cast<int>(records));
        PaintWatch watch(bare->view->viewport());
        bare->dialog.show();
        if (!bytes->ok() || !watch.Wait()) {
            state.SkipWithError("the bare dialog never painted");
            break;
        }
        state.SetIterationTime(Since(start));
        residentKiB += double(ResidentKiB() - before);
    }
    state.counters["resident_MiB"] =
        benchmark::Counter(residentKiB / 1024, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OpenBare)->Apply(OpenSizes);

// The file read with one read call into fresh memory.
void BM_ReadFloor(benchmark::State& state)
{
    RunReadFloor(state);
}
BENCHMARK(BM_ReadFloor)->Apply(OpenSizes);

// The floor of a step that needs no search: the bare table's model reset from
// the records shown before the step to those shown after it, and repainted.
// For a step that searches, the part of the step that is no search. Before
// each, outside the timing, the pass for the text before the step goes over
// the names, as the dialog's search for that text did: the caches then hold
// what they hold in the dialog.
void BM_ResetFloor(benchmark::State& state)
{
    const auto records = static_cast<std::size_t>(state.range(0));
    const Step& step = Steps[static_cast<std::size_t>(state.range(1))];
    const std::vector<std::uint32_t> before = RecordsUnder(records, step.Before);
    const std::vector<std::uint32_t> after = RecordsUnder(records, step.Key);
    const FreshBytes bytes(Territories().File(records));
    BareDialog bare(bytes.data(), records, static_cast<int>(records));
    PaintWatch watch(bare.view->viewport());
    bare.dialog.show();
    watch.Wait();
    const FloorNames floor(records);
    const std::string keyBefore = Cp1251UpperCase(Cp1251(step.Before));
    std::vector<int> shown;
    shown.reserve(records);
    for (auto _ : state) {
        bare.model.SetRows(before);
        watch.Reset();
        watch.Wait();
        if (!keyBefore.empty())
            floor.Pass(keyBefore, shown);
        benchmark::DoNotOptimize(shown.data());
        watch.Reset();
        const auto start = Clock::now();
        bare.model.SetRows(after);
        if (!watch.Wait()) {
            state.SkipWithError("the bare list never painted");
            break;
        }
        state.SetIterationTime(Since(start));
    }
    state.counters["rows"] = static_cast<double>(after.size());
}
BENCHMARK(BM_ResetFloor)->Apply(FilterSizes);

// The bytes of all names, as the folded records hold them upper-cased.
double NameMiB(const std::filesystem::path& file)
{
    const TerritoryRecords read = ReadTerritoryFile(file);
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < read.size(); ++i)
        bytes += read.Name(i).size();
    return double(bytes) / (1 << 20);
}

// The first letter after an opening, up to the repainted list when `paint`;
// the opening is outside the timing. When `idle`, the event loop runs after
// the first paint until the filter's data is built, as it does while the user
// reads the list, and the letter comes then; else at once.
void FirstLetterAfterOpening(benchmark::State& state, bool idle)
{
    const auto& file = Territories().File(static_cast<std::size_t>(state.range(0)));
    const bool paint = state.range(1) != 0;
    double readySeconds = 0;
    double addedKiB = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto dialog = std::make_unique<TfrmSelCity>(file);
        auto watch = std::make_unique<PaintWatch>(dialog->SelList->viewport());
        dialog->show();
        watch->Wait();
        WatchResets(*dialog, *watch);
        const long before = ResidentKiB();
        const auto painted = Clock::now();
        const auto* model = static_cast<const TerritoryModel*>(dialog->SelList->model());
        while (idle && !model->FilterPrepared() && Since(painted) < 30)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        readySeconds += Since(painted);
        watch->Reset();
        state.ResumeTiming();
        const auto start = Clock::now();
        dialog->Filter->setText(Utf8("м"));
        if (!Finish(*dialog, *watch, paint)) {
            state.SkipWithError("the list never painted after the first letter");
            break;
        }
        state.SetIterationTime(Since(start));
        state.PauseTiming();
        addedKiB += double(ResidentKiB() - before);
        watch.reset();
        dialog.reset();
        state.ResumeTiming();
    }
    state.counters["ready_ms"] =
        benchmark::Counter(readySeconds * 1000, benchmark::Counter::kAvgIterations);
    state.counters["added_MiB"] =
        benchmark::Counter(addedKiB / 1024, benchmark::Counter::kAvgIterations);
    state.counters["names_MiB"] = NameMiB(file);
}

void FirstLetterSizes(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"records", "paint"});
    for (int records : {10000, 150000, 3000000})
        for (int paint : {0, 1})
            b->Args({records, paint});
    b->UseManualTime()->Unit(benchmark::kMillisecond);
}

void BM_FirstFilter(benchmark::State& state)
{
    FirstLetterAfterOpening(state, true);
}
BENCHMARK(BM_FirstFilter)->Apply(FirstLetterSizes);

void BM_FirstFilterAtOnce(benchmark::State& state)
{
    FirstLetterAfterOpening(state, false);
}
BENCHMARK(BM_FirstFilterAtOnce)->Apply(FirstLetterSizes);

std::vector<Ratio> Ratios()
{
    std::vector<Ratio> ratios;
    for (const char* size : {"1000", "10000", "150000", "3000000"}) {
        const std::string records = std::string("records:") + size;
        const bool target = std::strcmp(size, "150000") == 0 || std::strcmp(size, "3000000") == 0;
        for (std::size_t s = 0; s < Steps.size(); ++s) {
            const std::string args = records + "/step:" + std::to_string(s);
            const Step& step = Steps[s];
            const std::string label =
                std::string("filter ") + size + " \"" + step.Before + "\" -> \"" + step.Key + "\"";
            const bool searches = step.Kind == Extends;
            const double max = !target ? 0 : searches ? 1.3 : step.Kind == Shortens ? 1.5 : 0;
            if (step.Kind == Shortens) {
                ratios.push_back({label + ", painted, against a bare table's reset",
                                  {"BM_FilterStepPainted/" + args},
                                  {"BM_ResetFloor/" + args},
                                  max,
                                  0,
                                  {}});
                continue;
            }
            ratios.push_back({label + ", against the pass",
                              {"BM_FilterStep/" + args},
                              {"BM_FilterFloor/" + args},
                              max,
                              0,
                              {}});
            ratios.push_back({"  painted, against the pass plus a bare repaint",
                              {"BM_FilterStepPainted/" + args},
                              {"BM_FilterFloor/" + args, "BM_ResetFloor/" + args},
                              max,
                              0,
                              {}});
        }
    }
    for (const char* size : {"10000", "150000", "3000000"}) {
        const std::string records = std::string("records:") + size;
        const std::string floor = "BM_FilterFloor/" + records + "/step:0";
        const double max = std::strcmp(size, "10000") == 0 ? 0 : 1.5;
        ratios.push_back({std::string("first letter after opening ") + size + ", against the pass",
                          {"BM_FirstFilter/" + records + "/paint:0"},
                          {floor},
                          max,
                          0,
                          {}});
        ratios.push_back({"  painted, against the pass plus a bare repaint",
                          {"BM_FirstFilter/" + records + "/paint:1"},
                          {floor, "BM_ResetFloor/" + records + "/step:0"},
                          max,
                          0,
                          {}});
        ratios.push_back({"  at the first paint, the data built in the keystroke",
                          {"BM_FirstFilterAtOnce/" + records + "/paint:0"},
                          {floor},
                          0,
                          0,
                          {}});
        // Counted where the data is made within the keystroke, so that all of
        // it falls between the two readings.
        const std::string atOnce = "BM_FirstFilterAtOnce/" + records + "/paint:0";
        ratios.push_back({"  memory it adds, against the names' bytes",
                          {atOnce + "#added_MiB"},
                          {atOnce + "#names_MiB"},
                          max > 0 ? 1.0 : 0,
                          0,
                          {},
                          "MiB"});
    }
    for (const char* size : {"300", "10000", "150000"}) {
        const std::string records = std::string("records:") + size;
        const double max = std::strcmp(size, "300") == 0 ? 1.1
            : std::strcmp(size, "150000") == 0           ? 1.5
                                                         : 0;
        ratios.push_back({std::string("open ") + size + " to the first paint",
                          {"BM_OpenDialog/" + records},
                          {"BM_OpenBare/" + records},
                          max,
                          0,
                          {}});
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
