// Filling the result page's charts: one replace of 8760 points (a year of hours), and a year at
// one-minute steps reduced for drawing.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QList>
#include <QPointF>
#include <cmath>

#include <QLineSeries>

#include "gui/results/ResultPage.h"

namespace {

QList<QPointF> Points(int n, int perHour) {
    QList<QPointF> p;
    p.reserve(n);
    for (int i = 0; i < n; ++i)
        p.append(QPointF(2 + (1 + static_cast<double>(i) / perHour) / 24, std::sin(i * 1e-3)));
    return p;
}

void BM_ChartFill8760(benchmark::State &state) {
    TResultChart chart("chart", "T");
    chart.AddSeries("Te", Qt::blue);
    const QList<QPointF> pts = Points(8760, 1);
    for (auto _ : state) {
        chart.SetSeries(0, pts);
        benchmark::DoNotOptimize(chart.Line(0)->count());
    }
    state.SetItemsProcessed(state.iterations() * 8760);
}
BENCHMARK(BM_ChartFill8760)->Unit(benchmark::kMillisecond);

void BM_ChartFillYearAtOneMinute(benchmark::State &state) {
    TResultChart chart("chart", "T");
    chart.AddSeries("Tz", Qt::red);
    const QList<QPointF> pts = Points(60 * 8759 + 1, 60);
    for (auto _ : state) {
        chart.SetSeries(0, pts);
        benchmark::DoNotOptimize(chart.Line(0)->count());
    }
    state.SetItemsProcessed(state.iterations() * pts.size());
}
BENCHMARK(BM_ChartFillYearAtOneMinute)->Unit(benchmark::kMillisecond);

// The value display under the mouse: seven series of a year at one-minute steps, the whole
// year in view, the mouse over none of the lines (every series is searched to its end).
void BM_ValueDisplayYearAtOneMinute(benchmark::State &state) {
    TResultChart chart("chart", "T");
    const QList<QPointF> pts = Points(60 * 8759 + 1, 60);
    for (int s = 0; s < 7; ++s) {
        chart.AddSeries(QString("Tz%1").arg(s), Qt::red);
        QList<QPointF> shifted = pts;
        for (QPointF &p : shifted)
            p.setY(p.y() + 3 * s);
        chart.SetSeries(s, shifted);
    }
    chart.SetFullRange(2 + 1.0 / 24, 367);
    chart.resize(900, 400);
    chart.show();
    QApplication::processEvents();
    const QPoint miss = chart.ViewPosition(0, {180, 30});
    for (auto _ : state)
        benchmark::DoNotOptimize(chart.SeriesAt(miss));
}
BENCHMARK(BM_ValueDisplayYearAtOneMinute)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
