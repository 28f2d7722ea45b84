// The zone window's result views over a year: the evaluation walk at one-minute steps (525,601
// rows), the hourly table's model reset with a scroll to its last row, the hourly chart filled
// with its 18 series of 8760 points and painted (four of them shown, or all; and four shown at
// one-minute steps), one carpet drawn, and one redraw of the carpet's 3D view with a point for
// each of the year's 8760 cells.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QLineSeries>
#include <QPainter>
#include <QTableView>
#include <cmath>
#include <memory>

#include "core/zone/ZoneCarpet.h"
#include "core/zone/ZoneCarpet3D.h"
#include "core/zone/ZoneHourlyTable.h"
#include "gui/results/ResultPage.h"
#include "gui/zone/ZoneCarpet3D.h"
#include "gui/zone/ZoneCarpetImage.h"

namespace {

// The series of a zone over the year at n steps per hour.
struct YearRun {
    int n;
    std::vector<Real> te = std::vector<Real>(8760), tz, tr, q, pmv, other, tth, trm;
    std::vector<std::int32_t> wt;
    std::vector<std::string> weekdays = std::vector<std::string>(8760, "Mo");
    explicit YearRun(int steps) : n(steps) {
        // A full year: 8760 hours stepped through, n * 8760 + 1 rows.
        const std::size_t s = static_cast<std::size_t>(n) * 8760;
        for (std::size_t h = 0; h < 8760; ++h)
            te[h] = 10 + 10 * std::sin(static_cast<double>(h) * 7.17e-4);
        tz.resize(s + 1);
        tr.resize(s + 1);
        for (std::size_t k = 0; k <= s; ++k) {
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
            wt[k] = (k / n) % 24 >= 8 && (k / n) % 24 < 18;
        }
        tth.assign(8760, 20);
        trm.assign(8760, 12);
    }
    ZoneHourlyInput Input() const {
        ZoneHourlyInput in;
        in.TeHourly = te;
        in.Walk.StepsPerHour = n;
        in.Walk.HourCount = 8761;
        in.Walk.resTz = &tz;
        in.Walk.resTr = &tr;
        in.Walk.resQhc = &q;
        in.Walk.resWT = &wt;
        in.Walk.ComfortOn = true;
        in.resPMV = &pmv;
        for (const std::vector<Real> **s : {&in.resQsi, &in.resQinf, &in.resQvent, &in.resQcoup,
                                            &in.resQic, &in.resQir, &in.resQabs, &in.resItrans})
            *s = &other;
        in.HeatSetPoint = &tth;
        in.CoolSetPoint = &tth;
        in.TeRunningMean = &trm;
        in.Weekdays = &weekdays;
        in.HeatingOn = in.CoolingOn = true;
        return in;
    }
};

void BM_ZoneWalkYearAtOneMinute(benchmark::State &state) {
    const YearRun run(60);
    const ZoneHourlyTable table(run.Input());
    for (auto _ : state) {
        const std::vector<ZoneWalkRow> rows = WalkZoneResults(table.WalkInput());
        benchmark::DoNotOptimize(SumZoneMonthly(rows, 60).TzMax);
    }
    state.SetItemsProcessed(state.iterations() * table.DataRows());
}
BENCHMARK(BM_ZoneWalkYearAtOneMinute)->Unit(benchmark::kMillisecond);

void BM_ZoneTableResetAndLastRow(benchmark::State &state) {
    const YearRun run(60);
    QTableView view;
    TResultTableModel model;
    view.setModel(&model);
    view.resize(700, 400);
    for (auto _ : state) {
        model.SetTable(std::make_shared<ZoneHourlyTable>(run.Input()));
        view.scrollToBottom();
        const int last = model.rowCount() - 1;
        QString text;
        for (int c = 0; c < model.columnCount(); ++c)
            text += model.index(last, c).data().toString();
        benchmark::DoNotOptimize(text);
    }
    state.counters["rows"] = model.rowCount();
}
BENCHMARK(BM_ZoneTableResetAndLastRow)->Unit(benchmark::kMillisecond);

// The points of every series as the window hands them to the chart.
std::vector<QList<QPointF>> ChartPoints(const ZoneHourlyTable &table) {
    std::vector<QList<QPointF>> series(ZoneHourlyTable::SeriesCount);
    for (int s = 0; s < ZoneHourlyTable::SeriesCount; ++s) {
        Real v = 0;
        for (int r = 0; r < table.DataRows(); ++r)
            if (table.SeriesPoint(s, r, v))
                series[static_cast<std::size_t>(s)].append(
                    QPointF(static_cast<qreal>(table.X(r)), static_cast<qreal>(v)));
    }
    return series;
}

// The hourly chart filled and painted, with the four series a run shows first (Te, Tz, Qh and
// Qc) or with all of them.
void FillAndPaint(benchmark::State &state, int stepsPerHour, bool allShown) {
    const YearRun run(stepsPerHour);
    const ZoneHourlyTable table(run.Input());
    TResultChart chart("transGraph", "T [°C]  /  Q [W]");
    for (int s = 0; s < ZoneHourlyTable::SeriesCount; ++s) {
        chart.AddSeries(QString::number(s), Qt::red);
        chart.SetSeriesVisible(s, allShown || s == 0 || s == 1 || s == 5 || s == 6);
    }
    chart.resize(700, 400);
    QImage target(700, 400, QImage::Format_RGB32);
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

void BM_ZoneGraphFillAndPaint(benchmark::State &state) { FillAndPaint(state, 1, false); }
BENCHMARK(BM_ZoneGraphFillAndPaint)->Unit(benchmark::kMillisecond);

void BM_ZoneGraphAll18ShownHourly(benchmark::State &state) { FillAndPaint(state, 1, true); }
BENCHMARK(BM_ZoneGraphAll18ShownHourly)->Unit(benchmark::kMillisecond);

// The longest runs: a year at one-minute steps, 525,601 points a series.
void BM_ZoneGraphFourShownOneMinute(benchmark::State &state) { FillAndPaint(state, 60, false); }
BENCHMARK(BM_ZoneGraphFourShownOneMinute)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ZoneGraphPaintOnly(benchmark::State &state) {
    const YearRun run(1);
    const ZoneHourlyTable table(run.Input());
    TResultChart chart("transGraph", "T [°C]  /  Q [W]");
    for (int s = 0; s < ZoneHourlyTable::SeriesCount; ++s)
        chart.AddSeries(QString::number(s), Qt::red);
    chart.resize(700, 400);
    QImage target(700, 400, QImage::Format_RGB32);
    const std::vector<QList<QPointF>> series = ChartPoints(table);
    for (int s = 0; s < ZoneHourlyTable::SeriesCount; ++s)
        chart.SetSeries(s, series[static_cast<std::size_t>(s)]);
    for (auto _ : state) {
        QPainter p(&target);
        // Through the widget's own painting, as the window draws it.
        chart.QWidget::render(&p);
    }
}
BENCHMARK(BM_ZoneGraphPaintOnly)->Unit(benchmark::kMillisecond);

void BM_ZoneCarpetRedraw(benchmark::State &state) {
    const YearRun run(1);
    CarpetInput in;
    in.HourCount = 8761;
    in.TeHourly = &run.te;
    in.resTz = &run.tz;
    in.resTr = &run.tr;
    in.resQhc = &run.q;
    const CarpetLimits limits = CarpetLimitsOf("19", "26");
    CarpetPaint paint;
    paint.MinText = "19";
    paint.MaxText = "26";
    for (auto _ : state) {
        const Carpet carpet = BuildCarpet(in, limits, paint.Colours);
        const QImage image = PaintCarpetImage(carpet, paint);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_ZoneCarpetRedraw)->Unit(benchmark::kMillisecond);

// The cells built, handed to the chart as its 24 series and the chart painted, as a redraw with
// the 3D view on does it.
void BM_ZoneCarpet3DRedraw(benchmark::State &state) {
    const YearRun run(1);
    CarpetInput in;
    in.HourCount = 8761;
    in.TeHourly = &run.te;
    in.resTz = &run.tz;
    in.resTr = &run.tr;
    in.resQhc = &run.q;
    const CarpetLimits limits = CarpetLimitsOf("19", "26");
    const CarpetColours colours;
    TCarpet3DChart chart;
    chart.resize(660, 320);
    QImage target(660, 320, QImage::Format_RGB32);
    std::size_t points = 0;
    for (auto _ : state) {
        const Carpet carpet = BuildCarpet(in, limits, colours);
        chart.SetSeries(CarpetSeries3D(carpet));
        QPainter p(&target);
        chart.Paint(p, target.size());
        points = 0;
        for (int s = 0; s < chart.SeriesCount(); ++s)
            points += static_cast<std::size_t>(chart.PointCount(s));
    }
    state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_ZoneCarpet3DRedraw)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
