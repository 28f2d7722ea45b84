// The results page of the editor of an element between zones over the layered editors' chart:
// the hourly table with its two zones' flag, coupling and sublayer columns, the time chart's
// sixteen series in a left (temperatures, flags) and a right (flows) group with their menu items,
// the time slider's keys and the cursor shared with the other result pages.
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>

#include "core/adjacent/AdjacentHourResults.h"
#include "core/variant/VariantElement.h"
#include "gui/adjacent/BTAdjForm.h"
#include "gui/results/ResultPage.h"

namespace {

// The captions of the chart menu's items MenuItemTQ0 .. MenuItemTQ14.
const char *const ItemCaptions[15] = {"    Qsi,z1    : surface heat flow (zone 1)",
                                      "    Qsi,z2    : surface heat flow (zone 2)",
                                      "    Qabs1   : inside surface radiation gains (zone 1)",
                                      "    Qabs2   : inside surface radiation gains (zone 2)",
                                      "    Qc,z12  : coupling air flow rate (zone 1 --> zone 2)",
                                      "    Qc,z21  : coupling air flow rate (zone 2 --> zone 1)",
                                      "    Qlay      : layer gains (all layer)",
                                      "    Tz1      : air temperature zone 1",
                                      "    Ts1      : surface temperature (zone 1)",
                                      "    Ts2      : surface temperature (zone 2)",
                                      "    Tz2      : air temperature zone 2",
                                      "    Tlay     : layer temperature",
                                      "    H/C     : heating / cooling flags",
                                      "    c,z12     : coupling zone 1 -> zone 2",
                                      "    c,z21     : coupling zone 2 -> zone 1"};

// Series colours by index; 7 is white on the black ground and black on the white one. The air
// flows between the zones (0, 1) take colours of their own: in grey and white they would read as
// the coupling heat flows (6, 7) drawn beside them.
const QColor SeriesColours[kv::AdjChartSeriesCount] = {QColor(255, 200, 0),
                                                       QColor(0, 192, 192),
                                                       QColor(128, 128, 255),
                                                       Qt::yellow,
                                                       QColor(0, 255, 0),
                                                       QColor(0, 128, 0),
                                                       Qt::gray,
                                                       Qt::white,
                                                       QColor(255, 0, 128),
                                                       Qt::red,
                                                       QColor(255, 128, 64),
                                                       Qt::cyan,
                                                       Qt::blue,
                                                       QColor(128, 255, 128),
                                                       QColor(255, 128, 192),
                                                       Qt::magenta};

// The legend of the table's column names.
const std::vector<std::pair<const char *, const char *>> Legend = {
    {"H / C", ": heating / cooling flags.         (zone 1 / zone 2)"},
    {"c,z12", ": air coupling zone 1 > zone 2"},
    {"c,z21", ": air coupling zone 2 > zone 1 (negative)"},
    {"Qsi,z1", ": transmission heat flow            (wall surface to zone 1)"},
    {"Qsi,z2", ": transmission heat flow            (wall surface to zone 2)"},
    {"Qabs,z1", ": total abs. radiation on surface zone 1   (solar gains + internal radiative "
                "gains    + long wave exchange)"},
    {"Qabs,z2", ": total abs. radiation on surface zone 2   (solar gains + internal radiative "
                "gains    + long wave exchange)"},
    {"Qc,z12", ": coupling air heat flow zone 1 to zone 2"},
    {"Qc,z21", ": coupling air heat flow zone 2 to zone 1"},
    {"Tz1", ": air temperature zone 1"},
    {"Ts1", ": surface temperature (zone 1)"},
    {"Ts2", ": surface temperature (zone 2)"},
    {"Tz2", ": air temperature zone 2"},
    {"Qlayer", ": total layer gains (all layers)"},
    {"Tlay (n)", ": mean layer temperature"}};

} // namespace

TLayeredHourChart::Layout BTAdjChartLayout() {
    TLayeredHourChart::Layout layout{&kv::AdjChartSeriesAt,
                                     kv::AdjChartSeriesCount,
                                     kv::AdjLayerSeries,
                                     14,
                                     SeriesColours,
                                     ItemCaptions,
                                     {7, 8, 11, 9, 10, 12},
                                     {13, 14, 0, 1, 2, 3, 4, 5, 6},
                                     kv::AdjCursorHeating,
                                     kv::AdjCursorCooling,
                                     "Add additional layer temperature ",
                                     9,
                                     Legend};
    layout.WhiteSeries = {7};
    return layout;
}

void TFormBTAdj::BuildResultChart() {
    // The zones' captions: which zone index 1 and 2 of the series and columns name.
    lb_nameZ1 = new QLabel("Index z1 : Zone 1", panel_resultCaptions);
    lb_nameZ1->setObjectName("lb_nameZ1");
    lb_nameZ2 = new QLabel("Index z2 : Zone 2", panel_resultCaptions);
    lb_nameZ2->setObjectName("lb_nameZ2");
    panel_resultCaptions->layout()->addWidget(lb_nameZ1);
    panel_resultCaptions->layout()->addWidget(lb_nameZ2);
    static_cast<QHBoxLayout *>(panel_resultCaptions->layout())->addStretch(1);
    AddHourChart(BTAdjChartLayout());
    // Both zones' flag columns count their flags.
    resultPage->SetFlagColumns({kv::AdjColHC1, kv::AdjColHC2});

    resultPage->Slider()->setPageStep(24);
    resultPage->SendSliderKeysTo(transGraph, [this] {
        const TVariantData *v = FindVariantData(Node());
        return v && v->VarData.ResultsValid == 1 && hourTable_ && hourTable_->DataRows() > 0;
    });
    resultPage->ShareCursor(transGraph, [this] {
        const TVariantData *v = FindVariantData(Node());
        return v && v->VarData.ResultsValid == 1;
    });
}

void TFormBTAdj::ShowHourlyResults(const TBTadj &element) {
    ShowHourTable(std::make_shared<kv::AdjHourTable>(
        kv::AdjHourInputOf(element, Node(), ZoneById(element.IDZ_1), ZoneById(element.IDZ_2))));
}

std::vector<kv::LayerProfilePoint> TFormBTAdj::TableProfileAt(int dataRow) const {
    return ProfileOfRow(dataRow, &TBTadj::Data, kv::AdjProfile);
}
