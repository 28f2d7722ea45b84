// The air-exchange editor's results: a year's table model and its nine 8760-point series filled
// from it, and the table at one-minute steps shown without formatting every row.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableView>
#include <cmath>
#include <memory>

#include "core/airexchange/AirExchangeResults.h"
#include "gui/results/ResultPage.h"

namespace {

// Measures how long it takes to turn one synthetic year into results on a page. The year is built
// before the timed loops, and the loops then build a fresh table from it and hand that to the
// page. One benchmark copies columns into chart series at one step per hour; the other shows the
// grid at sixty.
struct YearData {
    ClimateTable climate = ClimateTable(HoursPerYear);
    std::vector<std::string> weekdays = std::vector<std::string>(HoursPerYear, "Mo");
    std::vector<Real> tz, qinf, qvent, qhc;
    S_Data_Luftw record;
    explicit YearData(int s) {
        const std::size_t steps = static_cast<std::size_t>(s) * HoursPerYear;
        for (std::size_t h = 0; h < HoursPerYear; ++h) {
            // The phase reaches about 6.13 rad at the last hour, just short of a full turn, so Te
            // swings once between -10 and 10.
            climate[h].Te = 10 * std::sin(static_cast<double>(h) * 7e-4);
            record.HourlyAirChange[h] = 0.5;
        }
        // One entry more than the flow series: at 60 steps per hour, 525,601 temperatures against
        // 525,600 flows.
        tz.assign(steps + 1, 20);
        qinf.assign(steps, -120);
        qvent.assign(steps, -40);
        qhc.assign(steps, 250);
        record.CHOICE_VENT = 1;
    }
    // Pass the same s as the constructor got, since the series lengths were fixed there. The input
    // holds addresses of this object's members, not copies.
    std::shared_ptr<kv::AirExchangeResultTable> Table(int s) const {
        kv::AirExchangeResultInput in;
        in.StepsPerHour = s;
        in.HourCount = HoursPerYear;
        in.Climate = &climate;
        in.Weekdays = &weekdays;
        in.Tz = &tz;
        in.Qinf = &qinf;
        in.Qvent = &qvent;
        in.Qhc = &qhc;
        in.HeatingCalculated = true;
        in.Record = &record;
        return std::make_shared<kv::AirExchangeResultTable>(in);
    }
};

void BM_YearModelAndChart(benchmark::State &state) {
    const YearData data(1);
    TResultPage page("transGrid", "scrollBarTime");
    TResultChart *chart = page.AddChart("transGraph", "T");
    // The editor's nine series: Te, Tz, Tin, n, n++, n-vent, Qinf, Qvent, H/C.
    const int columns[9] = {3, 4, 8, 5, 6, 9, 7, 10, 2};
    for (int s = 0; s < 9; ++s)
        chart->AddSeries(QString::number(s), Qt::red);
    for (auto _ : state) {
        page.SetTable(data.Table(1));
        // The series number indexes columns, so series 2 (Tin) reads table column 8.
        for (int s = 0; s < 9; ++s)
            page.FillSeriesFromColumn(chart, s, columns[s]);
        benchmark::DoNotOptimize(page.Table()->Rows());
    }
}
BENCHMARK(BM_YearModelAndChart)->Unit(benchmark::kMillisecond);

void BM_SixtyStepTableShown(benchmark::State &state) {
    const YearData data(60);
    TResultPage page("transGrid", "scrollBarTime");
    page.resize(800, 600);
    page.ShowTable();
    page.show();
    for (auto _ : state) {
        page.SetTable(data.Table(60));
        // Handles the pending layout and paint events inside the timed iteration.
        QApplication::processEvents();
        benchmark::DoNotOptimize(page.TableView()->model()->rowCount());
    }
}
BENCHMARK(BM_SixtyStepTableShown)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    // Must precede QApplication, which picks its platform plugin on construction; offscreen needs
    // no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
