// The results page of the layered element editors (ground, inner, between zones): the page
// filled from seven series of a run and painted once, at 1 and 60 steps per hour; the page of
// the element between zones (its table of two zones and ten kept sublayers, its chart's sixteen
// series) the same way; the table scrolled to its last row at 60 steps per hour; one step of the
// layer-temperature view. The ground element's own page: its hour table and ten chart series
// filled and painted, its table scrolled to the last row, and the layer profile read back from a
// row.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>
#include <QTableView>
#include <cmath>
#include <memory>

#include "core/adjacent/AdjacentHourResults.h"
#include "core/adjacent/AdjacentRecord.h"
#include "core/ground/GroundHourResults.h"
#include "core/ground/GroundRecord.h"
#include "core/results/SeriesResultTable.h"
#include "core/opaque/LayerProfile.h"
#include "gui/adjacent/BTAdjForm.h"
#include "gui/ground/ErdBTForm.h"
#include "gui/layers/LayeredHourChart.h"
#include "gui/results/ResultPage.h"

namespace {

// A year of seven series and the table's view of them (which reads them where they lie).
struct YearSeries {
    std::vector<std::vector<Real>> values;
    std::vector<kv::SeriesResultTable::Series> series;
};

std::unique_ptr<YearSeries> Run(int stepsPerHour) {
    const std::size_t n = static_cast<std::size_t>(8760 * stepsPerHour);
    const char *titles[] = {"Qabs1", "Qabs2", "Ts1", "Ts2", "Qc12", "Qc21", "Qlayer"};
    auto year = std::make_unique<YearSeries>();
    year->values.assign(7, std::vector<Real>(n));
    for (int k = 0; k < 7; ++k) {
        std::vector<Real> &v = year->values[static_cast<std::size_t>(k)];
        for (std::size_t i = 0; i < n; ++i)
            v[i] = 20 + 5 * std::sin(static_cast<double>(i) * 1e-3 + k);
        year->series.push_back({titles[k], "[W]", &v});
    }
    return year;
}

struct Page {
    TResultPage page{"transGrid", "scrollBarTime"};
    TResultChart *chart = page.AddChart("transGraph", "[°C] / [W]");
    Page() {
        for (int k = 0; k < 7; ++k)
            chart->AddSeries(QString::number(k), Qt::red);
        page.resize(700, 420);
        // The editors open their results on the chart.
        page.ShowCharts();
        page.show();
        QApplication::processEvents();
    }
};

// A results page whose chart a layered editor's hour chart fills after the editor's layout.
struct HourPage {
    TResultPage page{"transGrid", "scrollBarTime"};
    TResultChart *chart;
    TLayeredHourChart *hours;
    HourPage(const char *axisTitle, const TLayeredHourChart::Layout &layout)
        : chart(page.AddChart("transGraph", axisTitle)),
          hours(new TLayeredHourChart(&page, chart, nullptr, layout)) {
        page.resize(700, 420);
        page.ShowCharts();
        page.show();
        QApplication::processEvents();
    }
};

// What an editor's result refresh does after a run: the hour table built over the record, the
// table model set, the chart's series filled from the table's cells, the time range set, and the
// page painted once.
template <class Table, class Input>
void FillAndPaintHours(benchmark::State &state, HourPage &p, const Input &in, int steps) {
    for (auto _ : state) {
        auto table = std::make_shared<Table>(in);
        p.page.SetTable(table);
        p.page.SetStepsPerHour(steps);
        p.hours->Show(table);
        p.chart->ShowWholeTable(*table);
        benchmark::DoNotOptimize(p.page.grab());
    }
    state.counters["rows"] = 8760.0 * steps + 1;
}

// What ShowResults does after a run: the table built over the series, the table model set,
// the chart's seven series filled by one replace each, and the page painted once.
void BM_LayeredResultsFillAndPaint(benchmark::State &state) {
    const int steps = static_cast<int>(state.range(0));
    const auto year = Run(steps);
    Page p;
    for (auto _ : state) {
        auto table = std::make_shared<kv::SeriesResultTable>(year->series, steps);
        p.page.SetTable(table);
        p.page.SetStepsPerHour(steps);
        for (int k = 0; k < 7; ++k)
            p.page.FillSeriesFromColumn(p.chart, k, kv::SeriesResultTable::FirstSeries + k);
        p.chart->ShowWholeTable(*table);
        benchmark::DoNotOptimize(p.page.grab());
    }
    state.counters["rows"] = 8760.0 * steps;
}
BENCHMARK(BM_LayeredResultsFillAndPaint)->Arg(1)->Arg(60)->Unit(benchmark::kMillisecond);

// The element between zones after a year's run: its table over the record's seven series, ten
// kept sublayers and both zones' series, the eight of the chart's sixteen series that a refresh
// draws filled from it in one pass (the editor's chart), and the page painted once.
void BM_AdjResultsFillAndPaint(benchmark::State &state) {
    const int steps = static_cast<int>(state.range(0));
    const std::size_t n = static_cast<std::size_t>(8760 * steps);
    auto wave = [n](int k) {
        std::vector<Real> v(n);
        for (std::size_t i = 0; i < n; ++i)
            v[i] = 20 + 5 * std::sin(static_cast<double>(i) * 1e-3 + k);
        return v;
    };
    S_ADJ_BT_opak record;
    record.Sections.resize(1);
    record.Sections[0].Area = 10;
    record.U = 1;
    record.KeepLayerTemps = 1;
    record.Sections[0].SubLayers.resize(10);
    int k = 0;
    for (std::vector<Real> *v : {&record.Qabs1, &record.Qabs2, &record.Ts1, &record.Ts2,
                                 &record.Qc12, &record.Qc21, &record.QLayer})
        *v = wave(k++);
    for (S_Var_BereichSubSchicht &sub : record.Sections[0].SubLayers)
        sub.TStore = wave(k++);
    std::vector<Real> tz1 = wave(20), tz2 = wave(21), q1 = wave(22), q2 = wave(23);
    tz1.push_back(20);
    tz2.push_back(20);
    kv::AdjHourInput in;
    in.Record = &record;
    in.Run.StepsPerHour = steps;
    in.Run.HourCount = 8761;
    in.Run.Tz = &tz1;
    in.Run.Qhc = &q1;
    in.Run.Heating = in.Run.Cooling = true;
    in.Zone2.Tz = &tz2;
    in.Zone2.Qhc = &q2;
    in.Zone2.Heating = true;
    HourPage p("T [°C]", BTAdjChartLayout());
    FillAndPaintHours<kv::AdjHourTable>(state, p, in, steps);
}
BENCHMARK(BM_AdjResultsFillAndPaint)->Arg(1)->Arg(60)->Unit(benchmark::kMillisecond);

// The table of a year at 60 steps per hour scrolled to its last row (525,602 rows with the two
// title rows) and painted.
void BM_LayeredTableScrollToLastRow(benchmark::State &state) {
    Page p;
    const auto year = Run(60);
    auto table = std::make_shared<kv::SeriesResultTable>(year->series, 60);
    p.page.SetTable(table);
    p.page.ShowTable();
    QTableView *view = p.page.TableView();
    QApplication::processEvents();
    const int last = view->model()->rowCount() - 1;
    for (auto _ : state) {
        view->scrollToTop();
        view->scrollTo(view->model()->index(last, 0));
        benchmark::DoNotOptimize(view->viewport()->grab());
    }
    state.counters["rows"] = last + 1;
}
BENCHMARK(BM_LayeredTableScrollToLastRow)->Unit(benchmark::kMillisecond);

// One step of the layer-temperature view: the profile of a section of 30 sublayers.
void BM_LayerProfileStep(benchmark::State &state) {
    S_Var_WandBereich section;
    section.SubLayers.resize(30);
    for (std::size_t j = 0; j < section.SubLayers.size(); ++j) {
        section.SubLayers[j].dx = 0.01L;
        section.SubLayers[j].Conductivity = 1 + static_cast<Real>(j % 3);
        section.SubLayers[j].TStore.assign(8760, 20 - static_cast<Real>(j) / 3);
    }
    std::size_t step = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(kv::SectionProfile(section, 21, 5, step));
        step = (step + 1) % 8760;
    }
}
BENCHMARK(BM_LayerProfileStep)->Unit(benchmark::kMicrosecond);

// A ground element's run of a year: its four series, the zone's air and power, the climate, and
// ten kept sublayers.
struct GroundRun {
    S_Var_BT_ErdBT record;
    std::vector<Real> tz, qhc;
    ClimateTable climate = ClimateTable(8760);
    kv::GroundHourInput in;
    explicit GroundRun(int stepsPerHour) {
        const std::size_t n = static_cast<std::size_t>(8760 * stepsPerHour);
        record.Sections.resize(1);
        record.Sections[0].Area = 20;
        record.U = 0.3L;
        record.HSI = 2.5L;
        record.BoundKind = BoundGroundSine;
        record.KeepLayerTemps = 1;
        record.Sections[0].SubLayers.resize(10);
        for (std::size_t h = 0; h < climate.size(); ++h) {
            climate[h].Te = 10 + 10 * std::sin(static_cast<double>(h) * 7e-4);
            record.TbHourly[h] = 10 + 3 * std::sin(static_cast<double>(h) * 7e-4);
        }
        tz.assign(n + 1, 20);
        for (std::size_t i = 0; i < n; ++i) {
            const Real w = std::sin(static_cast<double>(i) * 1e-3);
            tz[i + 1] = 20 + w;
            qhc.push_back(100 * w);
            record.QsiSeries.push_back(30 * w);
            record.TsiSeries.push_back(19 + w);
            record.TsbSeries.push_back(12 + w);
            record.QLayerSeries.push_back(0);
            for (auto &s : record.Sections[0].SubLayers) {
                s.dx = 0.02L;
                s.Conductivity = 1;
                s.TStore.push_back(15 + w);
            }
        }
        in.Record = &record;
        in.Climate = &climate;
        in.Run.StepsPerHour = stepsPerHour;
        in.Run.HourCount = 8761;
        in.Run.Tz = &tz;
        in.Run.Qhc = &qhc;
        in.Run.Heating = in.Run.Cooling = true;
    }
};

// The ground editor's result refresh after a run: its chart's ten series, the selected
// sublayer's among them.
void BM_GroundResultsFillAndPaint(benchmark::State &state) {
    const int steps = static_cast<int>(state.range(0));
    GroundRun run(steps);
    HourPage p("[°C] / [W]", ErdBTChartLayout());
    FillAndPaintHours<kv::GroundHourTable>(state, p, run.in, steps);
}
BENCHMARK(BM_GroundResultsFillAndPaint)->Arg(1)->Arg(60)->Unit(benchmark::kMillisecond);

// The ground table of a year at 60 steps per hour (525,601 data rows, 21 columns) scrolled to
// its last row and painted.
void BM_GroundTableScrollToLastRow(benchmark::State &state) {
    GroundRun run(60);
    HourPage p("[°C] / [W]", ErdBTChartLayout());
    p.page.SetTable(std::make_shared<kv::GroundHourTable>(run.in));
    p.page.ShowTable();
    QTableView *view = p.page.TableView();
    QApplication::processEvents();
    const int last = view->model()->rowCount() - 1;
    for (auto _ : state) {
        view->scrollToTop();
        view->scrollTo(view->model()->index(last, 0));
        benchmark::DoNotOptimize(view->viewport()->grab());
    }
    state.counters["rows"] = last + 1;
}
BENCHMARK(BM_GroundTableScrollToLastRow)->Unit(benchmark::kMillisecond);

// One step of the ground element's layer view: the profile read back from a row's texts.
void BM_GroundProfileFromRow(benchmark::State &state) {
    GroundRun run(1);
    const kv::GroundHourTable table(run.in);
    int row = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(kv::GroundProfile(table, run.record, row));
        row = (row + 1) % table.DataRows();
    }
}
BENCHMARK(BM_GroundProfileFromRow)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
