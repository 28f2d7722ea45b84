#include <cmath>
#include <string>

#include "core/report/ReportNumbers.h"
#include "core/report/ReportSections.h"
#include "core/variant/VariantElement.h"
#include "core/variant/VariantRecord.h"
#include "core/variant/ZoneResults.h"

namespace kv {

namespace {

std::string AreaDemand(Real energyWh, Real area) {
    if (area < 1)
        return "";
    return "\t" + ReportFixed(energyWh / (area * 1000), 10, 1) + " [kWh/m²]";
}

} // namespace

void AllZonesResults(ReportWriter &out, TreeNode *variantNode, const S_Variant_Data &run) {
    out.Line("");
    out.Line(std::string(100, '_'));
    if (run.ResultsValid != 1)
        return;
    // The peaks and extremes are those the results page shows, taken from the run's series
    // rather than from the page's labels, so the report composes without a window.
    const ZoneSummaryTexts texts =
        SummaryTexts(ZoneResultTable(ZoneResultInputOf(variantNode)).Summary());
    const Real heating = run.HeatingEnergy;
    // The engine keeps the removed heat as a positive amount; its magnitude is shown either way.
    const Real cooling = std::fabs(run.CoolingEnergy);
    const int hours = run.EndHour - run.StartHour;
    out.Line("");
    if (run.ResultsStopped != 0 && run.ResultHours >= 1 && run.ResultHours != hours)
        out.Line("RESULTS (all Zones):   (NOTE: simulation aborted at hour: " +
                 ReportInt(run.ResultHours) + ")");
    else
        out.Line("RESULTS (all Zones):");
    out.Line(std::string(100, '_'));
    out.Line("");
    out.Line("\tEffective area of all zones = " + ReportFixed(run.TotalArea, 10, 1) + " [m²]");
    out.Line("\tTotal heating load:\t Qh = " + ReportFixed(heating / 1000, 15, 0) + " [kWh]" +
             AreaDemand(heating, run.TotalArea));
    out.Line("\tTotal cooling load:\t Qc = " + ReportFixed(cooling / 1000, 15, 0) + " [kWh]" +
             AreaDemand(cooling, run.TotalArea));
    out.Line("");
    out.Line("\tPeak heating load:\t " + texts.Qhmax);
    out.Line("\tPeak cooling load:\t " + texts.Qcmax);
    out.Line("");
    out.Line("\tMax. temperature:\t" + texts.Tzmax);
    out.Line("\tMin. temperature:\t" + texts.Tzmin);
}

} // namespace kv
