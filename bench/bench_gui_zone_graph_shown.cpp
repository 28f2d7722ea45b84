// The zone window's hourly chart with every one of its 18 series shown: a year of hourly rows
// (8761 points a series) handed to the chart and painted, and, for the longest runs, a year at
// one-minute steps (525,601 points a series) with the four series a run shows first.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cmath>

#include "core/zone/ZoneHourlyTable.h"
#include "gui/results/ResultPage.h"

namespace {

// Owns the year's data and, in `in`, raw pointers to its own vectors. A copied or moved object
// would still point into the old one, so build it in place and keep it alive while a table may
// read from it.
struct YearSeries {
    std::vector<Real> te = std::vector<Real>(8760), tz, tr, q, pmv, other, tth, trm;
    std::vector<std::int32_t> wt;
    ZoneHourlyInput in;
    // `n` is the steps per hour and `s` the steps of the year: 8760 at 1, 525,600 at 60.
    explicit YearSeries(int n) {
        const std::size_t s = static_cast<std::size_t>(n) * 8760;
        for (std::size_t h = 0; h < 8760; ++h)
            te[h] = 10 + 10 * std::sin(static_cast<double>(h) * 7.17e-4);
        // Temperatures have one value more than there are steps, so their loop runs up to and
        // including `s`.
        tz.resize(s + 1);
        tr.resize(s + 1);
        for (std::size_t k = 0; k <= s; ++k) {
            // Dividing by `n` keeps the curve the same in time at any step: hour 10 is k = 10 at n
            // = 1 and k = 600 at n = 60, and both give the phase 0.01.
            tz[k] = 22 + 3 * std::sin(static_cast<double>(k) * 1e-3 / n);
            tr[k] = tz[k] - 1;
        }
        q.resize(s);
        pmv.resize(s);
        other.resize(s, 50);
        wt.resize(s);
        for (std::size_t k = 0; k < s; ++k) {
            q[k] = 500 * std::sin(static_cast<double>(k) * 3e-3 / n);
            pmv[k] = std::sin(static_cast<double>(k) * 2e-3 / n);
            // Back from step to hour of day: at n = 60, step 479 is hour 7 and gives 0, step 480
            // is hour 8 and gives 1.
            wt[k] = (k / static_cast<std::size_t>(n)) % 24 >= 8;
        }
        tth.assign(8760, 20);
        trm.assign(8760, 12);
        in.TeHourly = te;
        in.Walk.StepsPerHour = n;
        in.Walk.HourCount = 8761;
        in.Walk.resTz = &tz;
        in.Walk.resTr = &tr;
        in.Walk.resQhc = &q;
        in.Walk.resWT = &wt;
        in.Walk.ComfortOn = true;
        in.resPMV = &pmv;
        for (const std::vector<Real> **p : {&in.resQsi, &in.resQinf, &in.resQvent, &in.resQcoup,
                                            &in.resQic, &in.resQir, &in.resQabs, &in.resItrans})
            *p = &other;
        in.HeatSetPoint = &tth;
        in.CoolSetPoint = &tth;
        in.TeRunningMean = &trm;
        in.HeatingOn = in.CoolingOn = true;
    }
};

// The points of every series as the window hands them to the chart.
std::vector<QList<QPointF>> ChartPoints(const ZoneHourlyTable &table) {
    std::vector<QList<QPointF>> series(ZoneHourlyTable::SeriesCount);
    for (int s = 0; s < ZoneHourlyTable::SeriesCount; ++s) {
        Real v = 0;
        // A row for which SeriesPoint returns false adds no point, so a series can be shorter than
        // DataRows().
        for (int r = 0; r < table.DataRows(); ++r)
            if (table.SeriesPoint(s, r, v))
                series[static_cast<std::size_t>(s)].append(
                    QPointF(static_cast<qreal>(table.X(r)), static_cast<qreal>(v)));
    }
    return series;
}

void FillAndPaint(benchmark::State &state, int stepsPerHour, bool allShown) {
    const YearSeries year(stepsPerHour);
    // The input passed on is a copy, but its pointers still lead into `year`, which is declared
    // first and so destroyed last.
    const ZoneHourlyTable table(ZoneHourlyInput(year.in));
    TResultChart chart("transGraph", "T [°C]  /  Q [W]");
    for (int s = 0; s < ZoneHourlyTable::SeriesCount; ++s) {
        // Hues in steps of 20 end at 340 for the 18th series, below the limit of 359.
        chart.AddSeries(QString::number(s), QColor::fromHsv(s * 20, 255, 255));
        chart.SetSeriesVisible(s, allShown || s == 0 || s == 1 || s == 5 || s == 6);
    }
    chart.resize(700, 400);
    QImage target(700, 400, QImage::Format_RGB32);
    // Formed before the timed loop, so that only the handing over and the painting count.
    const std::vector<QList<QPointF>> series = ChartPoints(table);
    for (auto _ : state) {
        for (int s = 0; s < ZoneHourlyTable::SeriesCount; ++s)
            chart.SetSeries(s, series[static_cast<std::size_t>(s)]);
        QPainter p(&target);
        // Through the widget's own painting, as the window draws it.
        chart.QWidget::render(&p);
    }
    state.counters["points"] = static_cast<double>(series[0].size());
}

void BM_ZoneGraphAll18ShownHourly(benchmark::State &state) { FillAndPaint(state, 1, true); }
BENCHMARK(BM_ZoneGraphAll18ShownHourly)->Unit(benchmark::kMillisecond);

void BM_ZoneGraphFourShownOneMinute(benchmark::State &state) { FillAndPaint(state, 60, false); }
BENCHMARK(BM_ZoneGraphFourShownOneMinute)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv) {
    // Must come before QApplication, which picks its platform plugin on construction; offscreen
    // needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
