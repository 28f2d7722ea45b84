// The results page of the ground element's editor: the hourly table with its flag, flow,
// temperature, boundary and sublayer columns, the time chart's ten series in a left
// (temperatures, flags) and a right (flows) group with their menu items, the sublayer selector,
// and the layer profile read back from the table.
#include <QAction>
#include <QCheckBox>

#include "core/ground/GroundHourResults.h"
#include "core/ground/GroundRecord.h"
#include "core/variant/VariantElement.h"
#include "gui/ground/ErdBTForm.h"
#include "gui/layers/LayeredHourChart.h"
#include "gui/results/ResultPage.h"

namespace {

const char *const ItemCaptions[kv::GroundChartSeriesCount] = {
    "    Qsi         : inside surface heat flow",
    "    Qabs,si  : total absorped radiation on inside surface",
    "    Qlayer   : total layer gains (all layer)",
    "    Tz       : zone air temperature",
    "    Tsi      : surface temperature (inside)",
    "    Tsb     : surface temperature (boundary-side)",
    "    Tb       : boundary air temperature",
    "    Te       : ambient air temperature",
    "    Tlay    : layer temperature ",
    "    H/C    : heating / cooling flags"};

const QColor SeriesColours[kv::GroundChartSeriesCount] = {
    Qt::white,           QColor(98, 255, 98), Qt::yellow, Qt::red,           QColor(255, 128, 0),
    QColor(0, 255, 255), QColor(134, 96, 57), Qt::blue,   QColor(0, 185, 0), QColor(255, 0, 255)};

} // namespace

TLayeredHourChart::Layout ErdBTChartLayout() {
    return {kv::GroundChartSeriesAt,
            kv::GroundChartSeriesCount,
            kv::GroundLayerSeries,
            kv::GroundFlagSeries,
            SeriesColours,
            ItemCaptions,
            {3, 4, 8, 5, 6, 7, 9},
            {0, 1, 2},
            kv::GroundCursorHeating,
            kv::GroundCursorCooling,
            "Show Additional Layer Temperature",
            7};
}

void TForm_ErdBT::ShowHourlyResults(const TData_ErdBT &element) {
    ShowHourTable(std::make_shared<kv::GroundHourTable>(kv::GroundHourInputOf(element, Node())));
}

void TForm_ErdBT::LayerTempsSwitched() { UpdateErdBTInfo(); }

std::vector<kv::LayerProfilePoint> TForm_ErdBT::TableProfileAt(int dataRow) const {
    return ProfileOfRow(dataRow, &TData_ErdBT::Data, kv::GroundProfile);
}
