// The window editor's results of a year: the table model over the run's record and the hourly
// chart's series read where the table lies, every line drawn from one pass over the rows, at one
// step an hour (8760 points a series) and at one-minute steps. BM_WindowResultsFitYearOneMinute:
// the first fit of the value axes after a run of a year at one-minute steps, with the four series
// the editor shows after a run; /1 on a chart in view, which draws their lines as well.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineSeries>
#include <memory>

#include "core/window/WindowResultViews.h"
#include "gui/results/ResultPage.h"
#include "gui/window/WindowFormParts.h"

namespace {

struct YearRun {
    S_Var_BT_trans rec;
    ClimateTable climate = ClimateTable(HoursPerYear);
    std::vector<Real> tz, qhc;
    explicit YearRun(int steps) {
        rec.nPane = 2;
        rec.Area = 2, rec.Ag = Real(1.6), rec.Af = Real(0.4), rec.Uf = 2, rec.hci = Real(2.5);
        const std::size_t n = static_cast<std::size_t>(steps) * (HoursPerYear - 1);
        for (auto *v : {&rec.resTsi, &rec.resTse, &rec.resItrans, &rec.resQabs, &rec.resFtot})
            v->assign(n, 1);
        for (auto &v : rec.resTnode)
            v.assign(n, 10);
        tz.assign(n + 1, 20);
        qhc.assign(n, 50);
    }
    WindowResultInput Input(int steps) {
        WindowResultInput in;
        in.Record = &rec;
        in.StepsPerHour = steps;
        in.HourCount = HoursPerYear;
        in.Climate = &climate;
        in.Tz = &tz;
        in.Qhc = &qhc;
        return in;
    }
};

void FillYear(benchmark::State &state, int steps) {
    YearRun run(steps);
    TResultChart chart("transGraph", "T");
    for (int i = 0; i < 14; ++i)
        chart.AddSeries(QString::number(i), Qt::red);
    TResultTableModel model;
    for (auto _ : state) {
        auto table = std::make_shared<WindowResultTable>(run.Input(steps));
        model.SetTable(table);
        const auto series = WindowChartSeries(table);
        for (int i = 0; i < 14; ++i)
            chart.SetSeriesPoints(i, series[static_cast<std::size_t>(i)]);
        benchmark::DoNotOptimize(chart.Line(0)->count());
        benchmark::DoNotOptimize(model.rowCount());
    }
}

void BM_WindowResultsYearHourly(benchmark::State &state) { FillYear(state, 1); }
BENCHMARK(BM_WindowResultsYearHourly)->Unit(benchmark::kMillisecond);

void BM_WindowResultsYearOneMinute(benchmark::State &state) { FillYear(state, 60); }
BENCHMARK(BM_WindowResultsYearOneMinute)->Unit(benchmark::kMillisecond);

void BM_WindowResultsFitYearOneMinute(benchmark::State &state) {
    constexpr int steps = 60;
    YearRun run(steps);
    TResultChart chart("transGraph", "T");
    for (int i = 0; i < 14; ++i)
        chart.AddSeries(QString::number(i), Qt::red,
                        i <= 4 ? TResultChart::Side::Right : TResultChart::Side::Left);
    for (int i = 0; i < 14; ++i)
        chart.SetSeriesVisible(i, i == 2 || i == 4 || i == 5 || i == 9);
    const bool drawn = state.range(0) != 0;
    if (drawn)
        chart.show();
    for (auto _ : state) {
        auto table = std::make_shared<WindowResultTable>(run.Input(steps));
        const auto series = WindowChartSeries(table);
        for (int i = 0; i < 14; ++i)
            chart.SetSeriesPoints(i, series[static_cast<std::size_t>(i)]);
        chart.SetFullRange(2, 367);
        chart.ZoomAll();
        benchmark::DoNotOptimize(chart.AxisMax(TResultChart::Side::Left));
        if (drawn)
            for (int i : {2, 4, 5, 9})
                benchmark::DoNotOptimize(chart.Line(i)->count());
    }
}
BENCHMARK(BM_WindowResultsFitYearOneMinute)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
