// The opaque editor's Results page over a year: the hourly table model (one screen of cells and
// a whole column), and the chart fill of its eleven series, at 1 and at 60 steps per hour.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>

#include "core/opaque/OpaqueHourResults.h"
#include "core/opaque/OpaqueRecord.h"
#include "gui/results/ResultPage.h"

namespace {

// A record and zone as a year's run leaves them, with layer temperatures of 12 sublayers.
struct Year {
    S_Var_BT_opak record;
    ClimateTable climate = ClimateTable(HoursPerYear);
    std::vector<Real> tz, qhc;
    // Built from the addresses of `record`, `climate`, `tz` and `qhc` above, so a Year has to stay
    // in place while its table is read; the benchmarks declare it before the model or page, which
    // are therefore destroyed first.
    std::shared_ptr<kv::OpakHourTable> table;

    explicit Year(int n) {
        const int hours = HoursPerYear;
        record.AreaTotal = 12;
        record.Hci = 2.5L;
        record.AlphaE = 0.6L;
        record.SaveLayerTemps = 1;
        record.Sections[0].SubLayers.resize(12);
        for (int h = 0; h < hours; ++h) {
            climate[static_cast<std::size_t>(h)].Te = 10 + (h % 24) * 0.3L;
            // The sun shines in the hours 9 to 16 of each day: hour 8 and hour 17 fail the strict
            // comparisons and get 0.
            record.IrrBeam[static_cast<std::size_t>(h)] = h % 24 > 8 && h % 24 < 17 ? 300 : 0;
            record.IrrDiffuse[static_cast<std::size_t>(h)] = h % 24 > 8 && h % 24 < 17 ? 80 : 0;
        }
        // The hourly result series hold one value fewer than the climate has hours, and the
        // sublayers' stored temperatures are kept to that same length.
        for (int h = 0; h < hours - 1; ++h) {
            record.TSurfaceSiSeries.push_back(20 + (h % 5) * 0.1L);
            record.TSurfaceSeSeries.push_back(8 + (h % 7) * 0.2L);
            record.QAbsSiSeries.push_back(1.5L);
            record.QLayerSeries.push_back(0);
            record.FproSeries.push_back(0.2L);
            for (auto &s : record.Sections[0].SubLayers)
                s.TStore.push_back(15);
        }
        // With n = 60 there are 60 steps for each of the hours - 1 intervals; `tz` takes one value
        // more than `qhc`, which has exactly one per step. These lengths must agree with the
        // StepsPerHour and HourCount given below.
        const long long steps = static_cast<long long>(n) * (hours - 1);
        tz.assign(static_cast<std::size_t>(steps + 1), 20.5L);
        qhc.assign(static_cast<std::size_t>(steps), 120);
        kv::OpakHourInput in;
        in.Record = &record;
        in.StepsPerHour = n;
        in.HourCount = hours;
        in.Climate = &climate;
        in.Tz = &tz;
        in.Qhc = &qhc;
        in.HeatingLoad = true;
        table = std::make_shared<kv::OpakHourTable>(in);
    }
};

void BM_OpaqueTableScreen(benchmark::State &state) {
    Year y(static_cast<int>(state.range(0)));
    TResultTableModel model;
    model.SetTable(y.table);
    // Forty rows from the middle of the table stand for the screen, read through the model as a
    // view would ask for their text.
    const int middle = model.rowCount() / 2;
    for (auto _ : state)
        for (int r = middle; r < middle + 40; ++r)
            for (int c = 0; c < model.columnCount(); ++c)
                benchmark::DoNotOptimize(model.data(model.index(r, c), Qt::DisplayRole));
}
BENCHMARK(BM_OpaqueTableScreen)->Arg(1)->Arg(60)->Unit(benchmark::kMillisecond);

void BM_OpaqueTableColumn(benchmark::State &state) {
    // The argument is the steps per hour; the year is built before the loop and so stays out of
    // the measured time.
    Year y(static_cast<int>(state.range(0)));
    const int rows = y.table->DataRows();
    for (auto _ : state) {
        Real sum = 0;
        for (int r = 0; r < rows; ++r)
            sum += y.table->Value(r, kv::OpakColQsi);
        // The sum is handed over so that the compiler cannot drop the reads that produced it.
        benchmark::DoNotOptimize(sum);
    }
    // Counting rows gives a rate per row, which can be compared between 1 and 60 steps per hour.
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_OpaqueTableColumn)->Arg(1)->Arg(60)->Unit(benchmark::kMillisecond);

void BM_OpaqueChartFill(benchmark::State &state) {
    Year y(static_cast<int>(state.range(0)));
    TResultPage page("transGrid", "scrollBarTime");
    page.SetTable(y.table);
    TResultChart *chart = page.AddChart("transGraph", "");
    for (int s = 0; s < 12; ++s)
        chart->AddSeries(QString::number(s), Qt::red);
    // The position in this list is the index of the series filled; the last two columns are asked
    // of the table itself.
    const int columns[] = {kv::OpakColIabs,       kv::OpakColQsi,       kv::OpakColQabs,
                           kv::OpakColQlayer,     kv::OpakColTz,        kv::OpakColTsi,
                           kv::OpakColTse,        kv::OpakColTe,        kv::OpakColMark,
                           y.table->FproColumn(), y.table->FtotColumn()};
    for (auto _ : state)
        for (int s = 0; s < 11; ++s)
            page.FillSeriesFromColumn(chart, s, columns[s]);
    state.SetItemsProcessed(state.iterations() * 11 * y.table->DataRows());
}
BENCHMARK(BM_OpaqueChartFill)->Arg(1)->Arg(60)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    // Qt reads the platform when the application object is constructed, so this has to come first;
    // the benchmarks then run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The BENCHMARK lines only register; the bodies run here, while `app` exists, which the page's
    // widgets need.
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
