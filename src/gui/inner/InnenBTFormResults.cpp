// The results page of the inner element's editor: the hourly table with its flag, flow,
// temperature and sublayer columns, the time chart's ten series in a left (temperatures, flags)
// and a right (flows) group with their menu items, the sublayer selector, and the layer profile
// read back from the table.
#include <QAction>
#include <QCheckBox>

#include "core/inner/InnerHourResults.h"
#include "core/inner/InnerRecord.h"
#include "core/variant/VariantElement.h"
#include "gui/inner/InnenBTForm.h"
#include "gui/layers/LayeredHourChart.h"
#include "gui/results/ResultPage.h"

namespace {

const char *const InnerItemCaptions[kv::InnerChartSeriesCount] = {
    "    Qsi1      : inside surface heat flow (side 1)",
    "    Qsi2      : inside surface heat flow (side 2)",
    "    Qabs1   : total absorped radiation on inside surface 1",
    "    Qabs2   : total absorped radiation on inside surface 2",
    "    Qlayer   : total layer gains (all layer)",
    "    Tz         : zone air temperature",
    "    Tsi1      : surface temperature (side 1)",
    "    Tsi2      : surface temperature (side 2)",
    "    Tlay      : layer temperature",
    "    H/C      : heating / cooling flags"};

const QColor InnerSeriesColours[kv::InnerChartSeriesCount] = {Qt::white,
                                                              Qt::gray,
                                                              QColor(0, 255, 255),
                                                              QColor(0, 128, 255),
                                                              QColor(128, 0, 255),
                                                              Qt::red,
                                                              QColor(255, 128, 64),
                                                              Qt::yellow,
                                                              QColor(128, 128, 0),
                                                              QColor(255, 0, 255)};

} // namespace

TLayeredHourChart::Layout InnenBTChartLayout() {
    return {kv::InnerChartSeriesAt,
            kv::InnerChartSeriesCount,
            kv::InnerLayerSeries,
            kv::InnerFlagSeries,
            InnerSeriesColours,
            InnerItemCaptions,
            {5, 6, 8, 7, 9},
            {0, 1, 2, 3, 4},
            kv::InnerCursorHeating,
            kv::InnerCursorCooling,
            "Add additional layer temperature ",
            8};
}

void TForm_InnenBT::ShowHourlyResults(const TData_InnenBT &element) {
    ShowHourTable(std::make_shared<kv::InnerHourTable>(kv::InnerHourInputOf(element, Node())));
}

void TForm_InnenBT::LayerTempsSwitched() { UpdateInnenBTInfo(); }

std::vector<kv::LayerProfilePoint> TForm_InnenBT::TableProfileAt(int dataRow) const {
    return ProfileOfRow(dataRow, &TData_InnenBT::SimData, kv::InnerProfile);
}
