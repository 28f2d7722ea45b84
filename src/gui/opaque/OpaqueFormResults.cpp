// The opaque editor's results: the result and Glaser pages, their charts and tables,
// and the hourly values at the slider.
#include "gui/opaque/OpaqueForm.h"

#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>
#include <cmath>
#include <optional>

#include "core/base/Numbers.h"
#include "core/engine/Weekdays.h"
#include "core/opaque/GlaserResults.h"
#include "core/opaque/OpaqueHourResults.h"
#include "core/opaque/OpaqueResults.h"
#include "core/platform/FatalAssert.h"
#include "core/platform/MessageList.h"
#include "core/platform/UiPort.h"
#include "core/shell/MainShared.h"
#include "core/variant/VariantElement.h"
#include "core/zone/ZoneElement.h"
#include "gui/ChartAxes.h"
#include "gui/CutCells.h"
#include "gui/FormLook.h"
#include "gui/ProfileChartLook.h"
#include "gui/opaque/OpaqueFormParts.h"
#include "gui/results/ResultPage.h"

using namespace OpakParts;

namespace {

// A view button on its small panel; the panel's colour and the button's place in it mark the
// view shown.
QPushButton *ViewButton(QWidget *parent, const char *panelName, const char *name,
                        const QString &caption, QWidget *&panel, QBoxLayout *row) {
    // The panel goes back through the reference so that the caller can colour it or hide it
    // together with its button. Without autoFillBackground a colour in its palette would not be
    // painted, and the mark of the shown view would be missing.
    panel = Panel(parent, panelName);
    panel->setAutoFillBackground(true);
    auto *l = new QVBoxLayout(panel);
    l->setContentsMargins(2, 1, 2, 1);
    QPushButton *b = Button(panel, name, caption);
    l->addWidget(b);
    row->addWidget(panel);
    return b;
}

// The sun beside the radiation of the layer view, on a black or a white ground.
QPixmap SunPicture(bool black) {
    // The centre is (14, 14) in a picture of 28 x 28. Eight rays, 45 degrees apart, run from
    // radius 8 to radius 13, so they clear the disc of radius 6 and stay inside the picture: k = 0
    // goes from (22, 14) to (27, 14), k = 2 from (14, 22) to (14, 27).
    QPixmap pm(28, 28);
    pm.fill(black ? Qt::black : Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 200, 0), 2));
    for (int k = 0; k < 8; ++k) {
        const double a = k * 3.14159265358979 / 4;
        p.drawLine(QPointF(14 + 8 * std::cos(a), 14 + 8 * std::sin(a)),
                   QPointF(14 + 13 * std::cos(a), 14 + 13 * std::sin(a)));
    }
    p.setBrush(QColor(255, 230, 0));
    p.drawEllipse(QPointF(14, 14), 6, 6);
    return pm;
}

// The flags that choose the language of the remarks, drawn (24 x 15 pixels).
QPixmap FlagPicture(bool german) {
    QPixmap pm(24, 15);
    QPainter p(&pm);
    if (german) {
        p.fillRect(0, 0, 24, 5, Qt::black);
        p.fillRect(0, 5, 24, 5, QColor(221, 0, 0));
        p.fillRect(0, 10, 24, 5, QColor(255, 206, 0));
    } else {
        p.setRenderHint(QPainter::Antialiasing);
        // Later shapes cover earlier ones, so the order matters: ground, white diagonals, thinner
        // red diagonals, white cross, and last the red cross, which is narrower and leaves one
        // pixel of white on each side.
        p.fillRect(0, 0, 24, 15, QColor(1, 33, 105));
        p.setPen(QPen(Qt::white, 3));
        p.drawLine(0, 0, 24, 15);
        p.drawLine(0, 15, 24, 0);
        p.setPen(QPen(QColor(200, 16, 46), 1));
        p.drawLine(0, 0, 24, 15);
        p.drawLine(0, 15, 24, 0);
        p.fillRect(9, 0, 6, 15, Qt::white);
        p.fillRect(0, 5, 24, 5, Qt::white);
        p.fillRect(10, 0, 4, 15, QColor(200, 16, 46));
        p.fillRect(0, 6, 24, 3, QColor(200, 16, 46));
    }
    return pm;
}

} // namespace

// Assembles the result page; the order of the calls matters. BuildResultButtons comes first
// because the chart's and the table's connections use combo_TQlayer and chk_Legende. The twelve
// series must exist before ConnectResultChart colours two of them, the legend panel before
// ConnectResultTable connects its toggle, and the layer view before BuildLayerViewMenu connects
// its chart, slider and Play button.
void TFormVarBTopak::BuildResultPage(QWidget *page) {
    auto *lay = new QVBoxLayout(page);
    BuildResultButtons(page, lay);
    resultPage = new TResultPage("transGrid", "scrollBarTable", page);
    transGraph = resultPage->AddChart("transGraph", "");
    resultPage->AddViewCaptions("Panel5");
    // The chart's own slider: its range follows the chart's time axis, and the chart's keys
    // (zoom digits, space, "b", "l", "y") work on it.
    scrollBarTime = resultPage->AddChartSlider(transGraph, "scrollBarTime");
    scrollBarTime->setToolTip(TResultPage::SliderKeysHint);
    BuildResultChartSeries();
    ConnectResultChart();
    // The table's copy starts with the element's name; its menu items are named as the form
    // names them.
    resultPage->SetCopyTitleLines([this] {
        return QStringList{"Element:    \t" + editBTName->text(), " "};
    });
    resultPage->UseEditorTableNames("MenuItem6", false);
    resultPage->SetFlagColumns({2});
    BuildResultLegend(page, lay);
    ConnectResultTable();
    lay->addWidget(resultPage, 1);
    BuildLayerView(page, lay);
    for (QPushButton *b : {bt_Result1, bt_Result2, bt_Result3})
        connect(b, &QPushButton::clicked, this, [this, b] { ViewButtonClick(b); });
    BuildLayerViewMenu();
    ConnectLayerTemperatureChoice();
}

void TFormVarBTopak::BuildResultButtons(QWidget *page, QVBoxLayout *lay) {
    auto *buttons = new QHBoxLayout;
    bt_Result1 = ViewButton(page, "panel_res1", "bt_Result1", " Chart ", panel_res1, buttons);
    bt_Result2 =
        ViewButton(page, "panel_res2", "bt_Result2", " Numerical results ", panel_res2, buttons);
    bt_Result3 =
        ViewButton(page, "panel_res3", "bt_Result3", "Layer temperatures", panel_res3, buttons);
    kvgui::SetViewGlyphs(
        {{bt_Result1, "bt_Chart1"}, {bt_Result2, "bt_Table"}, {bt_Result3, "bt_TLayer"}});
    // The mark kept with the element; the two buttons in one place switch it.
    chk_SaveSchichtTemp = Check(page, "chk_SaveSchichtTemp", "Save layer temperatures");
    chk_SaveSchichtTemp->setVisible(false);
    // btn_StoreLayerTemp0 turns storing on and btn_StoreLayerTemp1 turns it off. At the start the
    // hidden check box is unticked, so the first button is left visible and the second is not.
    btn_StoreLayerTemp0 = Button(page, "btn_StoreLayerTemp0", " Save layer temperatures ");
    btn_StoreLayerTemp1 = Button(page, "btn_StoreLayerTemp1", " Don't save layer temperatures ");
    btn_StoreLayerTemp1->setVisible(false);
    combo_TQlayer = new QComboBox(page);
    combo_TQlayer->setObjectName("combo_TQlayer");
    lb_Tlayer = Label(page, "lb_Tlayer");
    chk_Legende = Button(page, "chk_Legende", "?", "Show / hide legend");
    chk_Legende->setFixedWidth(24);
    buttons->addWidget(chk_Legende);
    buttons->addWidget(btn_StoreLayerTemp0);
    buttons->addWidget(btn_StoreLayerTemp1);
    buttons->addWidget(combo_TQlayer);
    buttons->addStretch(1);
    lay->addLayout(buttons);
}

// The index of a series is its identity throughout the form: titles, colours and captions here,
// the column list in FillResultCharts and the titles in ShowValuesAtSlider must all keep this
// order. 0 to 3 are flows and radiation, 4 to 8 temperatures, 9 the heating and cooling flag, 10
// and 11 the shading factors. If one is moved in one place only, a curve is drawn under another's
// title.
void TFormVarBTopak::BuildResultChartSeries() {
    const char *titles[] = {"Iabs : ", "Qsi :  ", "Qabs : ", "Qlay : ", "Tz :   ",   "Tsi : ",
                            "Tse :  ", "Te :   ", "Tlay : ", "H/C : ",  "Fpro :   ", "Ftot :   "};
    const QColor colours[] = {Qt::yellow, Qt::red, QColor(255, 128, 0), Qt::magenta, Qt::green,
                              Qt::cyan, Qt::blue,
                              // Not white: Qsi is white on the black ground.
                              QColor(160, 160, 255), Qt::gray, QColor(255, 0, 128),
                              QColor(128, 128, 0), QColor(0, 128, 128)};
    // Flows and radiation on the right axis, temperatures, flags and factors on the left.
    for (int i = 0; i < 12; ++i) {
        transGraph->AddSeries(titles[i], colours[i],
                              i < 4 ? TResultChart::Side::Right : TResultChart::Side::Left);
        const std::string item = "MenuItemTQ" + std::to_string(i + 1);
        transGraph->SeriesAction(i)->setObjectName(item.c_str());
    }
    // The menu names each quantity, whatever value its legend title shows at the cursor.
    const char *captions[] = {"    Iabs,se  : outside surface absorped radiation",
                              "    Qsi        : inside surface heat flow",
                              "    Qabs,si  : total absorped radiation on inside surface",
                              "    Qlayer   : total layer gains (all layer)",
                              "    Tz        : zone air temperature",
                              "    Tsi       : surface temperature (inside)",
                              "    Tse      : surface temperature (outside)",
                              "    Te        : ambient air temperature",
                              "    Tlay     : layer temperature",
                              "    H/C     : heating / cooling flags",
                              "    Fpro    : projection shading factor (direct radiation)",
                              "    Ftot     : total shading factor (dir. +diff. radiation)"};
    for (int i = 0; i < 12; ++i)
        transGraph->SetSeriesItemText(i, QString::fromUtf8(captions[i]));
    // The layer temperature follows the inside surface's in the menu.
    transGraph->Popup()->removeAction(transGraph->SeriesAction(8));
    // Series 6 is Tse; inserting before it puts the layer temperature directly after Tsi, series
    // 5. Only the place in the menu changes, the series keeps its index 8.
    transGraph->Popup()->insertAction(transGraph->SeriesAction(6), transGraph->SeriesAction(8));
    transGraph->SetAxisTitle(TResultChart::Side::Left, "T [°C]");
    transGraph->SetAxisTitle(TResultChart::Side::Right, "Q [W]");
    transGraph->AxisAction(TResultChart::Side::Left)->setObjectName("MenuItemTQleftAxis");
    transGraph->AxisAction(TResultChart::Side::Right)->setObjectName("MenuItemTQrightAxis");
    transGraph->ValuesAction()->setObjectName("MenuItemTQValues");
    transGraph->ValueLabel()->setObjectName("lb_SeriesValue");
    transGraph->LegendAction()->setObjectName("MenuItemLegend");
    transGraph->BackgroundAction()->setObjectName("mi_Background");
    transGraph->CopyAction()->setObjectName("CopyClipboard");
    transGraph->SetLegendMargins(3, 5);
    resultPage->AddAxisButtons(transGraph, "UpDownL1", "UpDownL", "UpDownL2",
                               TResultChart::Side::Left);
    resultPage->AddAxisButtons(transGraph, "UpDownR1", "UpDownR", "UpDownR2",
                               TResultChart::Side::Right);
}

void TFormVarBTopak::ConnectResultChart() {
    // The white lines (Qsi, Ftot) and the controls on the chart stand out on either ground.
    auto recolour = [this](bool black) {
        for (int i : {1, 11})
            transGraph->Line(i)->setColor(black ? Qt::white : Qt::black);
        combo_TQlayer->setStyleSheet(QString("QComboBox { background: %1; color: rgb(0, 128, 0); }")
                                         .arg(black ? "black" : "white"));
    };
    // The signal reports only later changes of the ground, so the colours for the black start are
    // set once by hand.
    recolour(true);
    connect(transGraph, &TResultChart::backgroundChanged, this, recolour);
    // The refresh applies the menu's marks (the layer series only while layer temperatures are
    // stored).
    connect(transGraph, &TResultChart::axisShownChanged, this, [this] {
        // FillResultCharts ticks and unticks the twelve items while bBusy is set; the test keeps
        // signals caused by that from refreshing the form in the middle of ShowResults.
        if (!bBusy)
            UpdateBTopakForm();
    });
    connect(transGraph->LegendAction(), &QAction::toggled, this, [this] {
        if (!bBusy)
            UpdateBTopakForm();
    });
}

// The table's legend: what each column holds.
void TFormVarBTopak::BuildResultLegend(QWidget *page, QVBoxLayout *lay) {
    panel_Legende = Label(page, "panel_Legende",
                          "H / C       : heating / cooling flags\n"
                          "Iabs,se    : outside surface absorbed radiation [W/m²]\n"
                          "Qsi          : inside surface heat flow [W]\n"
                          "Qabs,si    : total absorbed radiation on inside surface [W]\n"
                          "Tz            : zone air temperature [°C]\n"
                          "Tsi           : surface temperature (inside) [°C]\n"
                          "Tse          : surface temperature (outside) [°C]\n"
                          "Te            : ambient air temperature [°C]\n"
                          "Qlayer     : total layer gains (all layers) [W]\n"
                          "Tlay (n)   : temperature of sublayer n [°C]\n"
                          "Fpro        : projection shading factor (direct radiation) [-]\n"
                          "Ftot         : total shading factor (dir. + diff. radiation) [-]\n"
                          "                 Fc = 1- Ftot");
    panel_Legende->setFrameShape(QFrame::Box);
    panel_Legende->setAutoFillBackground(true);
    panel_Legende->setVisible(false);
    lay->addWidget(panel_Legende);
}

void TFormVarBTopak::ConnectResultTable() {
    connect(chk_Legende, &QPushButton::clicked, this, [this] {
        // isHidden is the label's own state, whatever the page around it does. After the toggle
        // the button shows "X" while the legend is open and "?" while it is closed.
        panel_Legende->setVisible(panel_Legende->isHidden());
        chk_Legende->setText(panel_Legende->isHidden() ? "?" : "X");
    });
    resultPage->TableView()->viewport()->installEventFilter(this);
    // A data row picked in the table moves the chart's slider to it.
    connect(resultPage->TableView()->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                // Title rows are no time steps and are skipped. With two title rows, row 5 of the
                // table sets the slider to 3; moving the slider then runs ShowValuesAtSlider.
                const kv::ResultTable *t = resultPage->Table();
                if (current.isValid() && t && current.row() >= t->TitleRows())
                    scrollBarTime->setValue(current.row() - t->TitleRows());
            });
    connect(scrollBarTime, &QScrollBar::valueChanged, this, &TFormVarBTopak::ShowValuesAtSlider);
    // A double click after a zoom with the mouse puts the slider back where a result slider
    // last was.
    connect(transGraph, &TResultChart::doubleClicked, this, [this] {
        const TVariantData *v = FindVariantData(Node());
        if (!v || v->VarData.ResultsValid != 1)
            return;
        // lb_Loop holds the position as text, written by ShowValuesAtSlider. A text that is no
        // whole number yields no value, and the slider stays where the zoom left it.
        if (const auto loop = kv::ParseInt(kv::Shared().lb_Loop))
            scrollBarTime->setValue(static_cast<int>(*loop));
    });
}

// The layer-temperature view.
void TFormVarBTopak::BuildLayerView(QWidget *page, QVBoxLayout *lay) {
    // The view starts hidden, with its own slider scrollBar_ST apart from the chart's
    // scrollBarTime. The time, radiation and shading labels stay without values until
    // ShowHourResults fills them for the slider's step.
    auto *layerView = panel_transGraphS = Panel(page, "panel_transGraphS");
    auto *lv = new QVBoxLayout(layerView);
    lv->addWidget(ResultCaptionStrip("Panel30", " Layer-Temperatures ", layerView));
    transGraphS = new QChartView(layerView);
    transGraphS->setObjectName("transGraphS");
    lv->addWidget(transGraphS, 1);
    auto *row = new QHBoxLayout;
    lb_Time = Label(layerView, "lb_Time");
    lb_BigTime = Label(layerView, "lb_BigTime");
    lb_Radiation = Label(layerView, "lb_Radiation");
    lb_Ftot = Label(layerView, "lb_Ftot");
    lb_Ftotc = Label(layerView, "lb_Ftotc");
    btn_PlayLayer = Button(layerView, "btn_PlayLayer", "Play");
    row->addWidget(lb_Time);
    row->addWidget(lb_BigTime);
    img_sun = Label(layerView, "img_sun");
    img_sun->setPixmap(SunPicture(true));
    shape_Ftot = Panel(layerView, "shape_Ftot");
    shape_Ftot->setFixedSize(14, 28);
    shape_Ftot->setStyleSheet("background: rgb(128, 128, 128); border: 1px solid black");
    row->addWidget(img_sun);
    row->addWidget(lb_Radiation);
    row->addWidget(shape_Ftot);
    row->addWidget(lb_Ftot);
    row->addWidget(lb_Ftotc);
    row->addWidget(btn_PlayLayer);
    lv->addLayout(row);
    scrollBar_ST = new QScrollBar(Qt::Horizontal, layerView);
    scrollBar_ST->setObjectName("scrollBar_ST");
    lv->addWidget(scrollBar_ST);
    layerView->setVisible(false);
    lay->addWidget(layerView, 1);
}

// The layer view's menu: its background, the values at the profile's points and its copy.
void TFormVarBTopak::BuildLayerViewMenu() {
    ChartSPopup = new QMenu(this);
    ChartSPopup->setObjectName("ChartSPopup");
    QAction *background = ChartSPopup->addAction("Switch background");
    background->setObjectName("btn_BG2");
    QAction *values = ChartSPopup->addAction("Display values ");
    values->setObjectName("MenuItemTS0");
    values->setCheckable(true);
    QAction *copy = ChartSPopup->addAction("Copy chart to clipboard");
    copy->setObjectName("MenuItemTS1");
    connect(background, &QAction::triggered, this, [this] {
        // Both menu settings live in the form, not in the chart, because ShowHourResults rebuilds
        // the chart's series and axes for each step and has to apply them again.
        profileBlack_ = !profileBlack_;
        ShowHourResults();
    });
    connect(values, &QAction::triggered, this, [this](bool on) {
        profileValues_ = on;
        ShowHourResults();
    });
    connect(copy, &QAction::triggered, this, [this] { kvgui::CopyChartPicture(transGraphS); });
    // customContextMenuRequested is only emitted under this policy. The signal gives the point in
    // the widget's coordinates and popup wants screen coordinates, hence mapToGlobal.
    transGraphS->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(transGraphS, &QWidget::customContextMenuRequested, this,
            [this](QPoint p) { ChartSPopup->popup(transGraphS->mapToGlobal(p)); });
    // ShowHourResults itself sets the range of this slider, which can move its value. It sets
    // bBusy meanwhile, so the signal does not call it again from within.
    connect(scrollBar_ST, &QScrollBar::valueChanged, this, [this] {
        if (!bBusy)
            ShowHourResults();
    });
    connect(btn_PlayLayer, &QPushButton::clicked, this, [] {
        // Switching on starts Timer2 in each open editor that has an element and a timer;
        // switching off only clears the flag here and touches no timer.
        LayerTempPlay = !LayerTempPlay;
        // The flag is every opaque editor's: each open one steps its own profile.
        if (LayerTempPlay)
            for (QWidget *w : QApplication::allWidgets())
                if (auto *e = qobject_cast<TFormVarBTopak *>(w); e && e->Element() && e->Timer2)
                    e->Timer2->start();
    });
}

void TFormVarBTopak::ConnectLayerTemperatureChoice() {
    // The choice is taken over at once, with validation, recalculation and the update pass; the
    // temperatures exist after the next run.
    for (QPushButton *b : {btn_StoreLayerTemp0, btn_StoreLayerTemp1})
        connect(b, &QPushButton::clicked, this, [this, b] {
            if (bBusy)
                return;
            ViewButtonClick(bt_Result1);
            // Storing follows the button: only btn_StoreLayerTemp0 ticks the box. The form refresh
            // and AcceptData come after the tick, so that both run with the new choice already in
            // place.
            chk_SaveSchichtTemp->setChecked(b == btn_StoreLayerTemp0);
            UpdateBTopakForm();
            DataChanged();
            AcceptData();
        });
    connect(combo_TQlayer, &QComboBox::currentIndexChanged, this, [this](int i) {
        // The index is -1 when the list is cleared, and before the first results there is no
        // table; neither gives a column to draw.
        if (bBusy || !hourTable_ || i < 0)
            return;
        // Entry i belongs to the table column i places after the first layer column: the third
        // entry, i = 2, draws OpakColFirstLayer + 2 as series 8, Tlay.
        resultPage->FillSeriesFromColumn(transGraph, 8, kv::OpakColFirstLayer + i);
    });
}

// Assembles the Glaser page. ConnectGlaserFields comes after the builders because it connects the
// edits, the period radio buttons and the six view buttons they create. The two layout calls come
// last, when the page already holds everything they are to arrange.
void TFormVarBTopak::BuildGlaserPage(QWidget *page) {
    auto *lay = new QVBoxLayout(page);
    QHBoxLayout *buttons = BuildGlaserViewButtons(page, lay);
    BuildGlaserPeriodChoice(page);
    BuildGlaserInputs(page, lay);
    BuildGlaserResults(page, lay);
    ConnectGlaserFields();
    // In a low window the page scrolls rather than press its inputs and charts together.
    kvgui::ScrollWhatItHolds(page, "scroll_Glaser", kvgui::Scrolls::Height);
    kvgui::SideBySideWhereTheyFit(buttons);
}

// Four buttons choose the view and two the period. The first group is stretched, so the period
// buttons end up at the right; the layout is returned because BuildGlaserPage still hands it to
// SideBySideWhereTheyFit once the page is filled.
QHBoxLayout *TFormVarBTopak::BuildGlaserViewButtons(QWidget *page, QVBoxLayout *lay) {
    // The views at the left, the periods at the right; in a narrow window the periods go below.
    auto *buttons = new QHBoxLayout;
    auto *views = new QHBoxLayout;
    auto *periods = new QHBoxLayout;
    bt_Glaser1 =
        ViewButton(page, "panel_res4", "bt_Glaser1", " Moisture Calculation ", panel_res4, views);
    bt_Glaser2 =
        ViewButton(page, "panel_res5", "bt_Glaser2", " Numerical results ", panel_res5, views);
    bt_Glaser3 = ViewButton(page, "panel_res6", "bt_Glaser3", " Chart ", panel_res6, views);
    bt_Glaser4 = ViewButton(page, "panel_res7", "bt_Glaser4", " Assessment ", panel_res7, views);
    views->addStretch(1);
    bt_Glaser5 = ViewButton(page, "panel_res8", "bt_Glaser5", " Dew period ", panel_res8, periods);
    bt_Glaser6 =
        ViewButton(page, "panel_res9", "bt_Glaser6", " Evaporation period ", panel_res9, periods);
    periods->addStretch(1);
    buttons->addLayout(views, 1);
    buttons->addLayout(periods);
    kvgui::SetViewGlyphs({{bt_Glaser1, "bt_DIN"},
                          {bt_Glaser2, "bt_Table"},
                          {bt_Glaser3, "bt_TLayer"},
                          {bt_Glaser4, "btn_Sum"},
                          {bt_Glaser5, "btn_DewPeriod"},
                          {bt_Glaser6, "btn_EvapoPeriod"}});
    lay->addLayout(buttons);
    return buttons;
}

void TFormVarBTopak::BuildGlaserPeriodChoice(QWidget *page) {
    // The period the table and the diagrams show; the buttons above tick them.
    rg_Period_1 = new QRadioButton("Dew period ", page);
    rg_Period_1->setObjectName("rg_Period_1");
    rg_Period_0 = new QRadioButton("Evaporation period ", page);
    rg_Period_0->setObjectName("rg_Period_0");
    // Both buttons have the same parent, so Qt lets only one of them be ticked at a time. The dew
    // period is ticked here so that ShowResults finds a period from the start.
    rg_Period_1->setChecked(true);
    rg_Period_1->setVisible(false);
    rg_Period_0->setVisible(false);
}

// Builds the climate inputs at the left, three parts wide, and the remarks at the right, two parts
// wide. The last argument of Edit limits the length of the text: 5 characters for the two
// durations, 6 for the other fields, so a value such as -10.25 just fits.
void TFormVarBTopak::BuildGlaserInputs(QWidget *page, QVBoxLayout *lay) {
    panel_Glaser1 = Panel(page, "panel_Glaser1");
    auto *in = new QHBoxLayout(panel_Glaser1);
    auto *inputs = new QFormLayout;
    combo_GlaserWallRoof = new QComboBox(panel_Glaser1);
    combo_GlaserWallRoof->setObjectName("combo_GlaserWallRoof");
    combo_GlaserWallRoof->addItems(
        {"External wall to ambient air or ceiling to unheated roof space ",
         "Roof to ambient air "});
    chk_GlaserUser = Check(panel_Glaser1, "chk_GlaserUser", "Standard settings ");
    edit_Tt = Edit(panel_Glaser1, "edit_Tt", 5);
    edit_T_Ti = Edit(panel_Glaser1, "edit_T_Ti", 6);
    edit_T_Phii = Edit(panel_Glaser1, "edit_T_Phii", 6);
    edit_T_Ta = Edit(panel_Glaser1, "edit_T_Ta", 6);
    edit_T_Phia = Edit(panel_Glaser1, "edit_T_Phia", 6);
    edit_Vt = Edit(panel_Glaser1, "edit_Vt", 5);
    edit_V_T = Edit(panel_Glaser1, "edit_V_T", 6);
    edit_V_Phi = Edit(panel_Glaser1, "edit_V_Phi", 6);
    edit_V_To = Edit(panel_Glaser1, "edit_V_To", 6);
    edit_V_To->setVisible(false);
    edit_hsi_Glaser = Edit(panel_Glaser1, "edit_hsi_Glaser", 6);
    edit_hsi_Glaser->setToolTip(
        " Vertical wall : hci = 2.5; heat flow upwards : hci = 5.0; heat flow downwards : hci = "
        "0.7 ");
    edit_hse_Glaser = Edit(panel_Glaser1, "edit_hse_Glaser", 6);
    edit_hse_Glaser->setToolTip("DIN 15255 : hce = 8.0 [W/m²K]  /  DIN 15265 : hce = 17.5 [W/m²K]");
    for (QLineEdit *e : {edit_Tt, edit_Vt})
        e->installEventFilter(new KeyFilter(KeyFilter::Integer, e));
    for (QLineEdit *e : {edit_T_Ti, edit_T_Phii, edit_T_Phia, edit_V_T, edit_V_Phi, edit_V_To,
                         edit_hsi_Glaser, edit_hse_Glaser})
        e->installEventFilter(new KeyFilter(KeyFilter::Float, e));
    // An outside temperature may be negative, and the Float filter passes no minus sign; the
    // events of this field therefore go to the form's own eventFilter.
    edit_T_Ta->installEventFilter(this);
    inputs->addRow(
        Label(panel_Glaser1, "Panel13", " Moisture Calculation According to DIN 4108-3 : 2014"));
    inputs->addRow(combo_GlaserWallRoof);
    inputs->addRow(chk_GlaserUser);
    inputs->addRow(" Dew Period:  Time [h]", edit_Tt);
    inputs->addRow("Inside: Air temperature  [°C]", edit_T_Ti);
    inputs->addRow("Inside: Humidity             [%]", edit_T_Phii);
    inputs->addRow("Outside: Air temperature  [°C]", edit_T_Ta);
    inputs->addRow("Outside: Humidity             [%]", edit_T_Phia);
    inputs->addRow(" Evaporation Period:  Time [h]", edit_Vt);
    inputs->addRow(Label(panel_Glaser1, nullptr, "Inside Climate = Outside Climate"));
    inputs->addRow("Air temperature  [°C]", edit_V_T);
    inputs->addRow("Humidity             [%]", edit_V_Phi);
    inputs->addRow("Inside total heat transfer coefficient            hsi  [W/m²K]",
                   edit_hsi_Glaser);
    inputs->addRow("Outside total heat transfer coefficient         hse [W/m²K]", edit_hse_Glaser);
    lb_Pi = Label(panel_Glaser1, "lb_Pi", "Pi = $$$$ [Pa]");
    lb_Pe = Label(panel_Glaser1, "lb_Pe", "Pe = $$$$ [Pa]");
    lb_PiPe = Label(panel_Glaser1, "lb_PiPe", "Pi = Pe = $$$$ [Pa]  Pc = $$$$ [Pa]");
    inputs->addRow(lb_Pi);
    inputs->addRow(lb_Pe);
    inputs->addRow(lb_PiPe);
    in->addLayout(inputs, 3);
    BuildGlaserRemarks(in);
    lay->addWidget(panel_Glaser1, 1);
}

void TFormVarBTopak::BuildGlaserRemarks(QHBoxLayout *in) {
    auto *remarks = new QVBoxLayout;
    auto *flags = new QHBoxLayout;
    flags->addWidget(Label(panel_Glaser1, nullptr, " Remarks"), 1);
    imgGerFlag = Label(panel_Glaser1, "imgGerFlag");
    imgGerFlag->setToolTip("German remarks");
    imgGerFlag->setPixmap(FlagPicture(true));
    imgGBFlag = Label(panel_Glaser1, "imgGBFlag");
    imgGBFlag->setToolTip("English remarks");
    imgGBFlag->setPixmap(FlagPicture(false));
    // A QLabel has no click signal, so the form's eventFilter is installed on both flags to get
    // their mouse events; the hand cursor shows that they can be clicked.
    for (QLabel *f : {imgGerFlag, imgGBFlag}) {
        f->setCursor(Qt::PointingHandCursor);
        f->installEventFilter(this);
        flags->addWidget(f);
    }
    remarks->addLayout(flags);
    memo_Hinweis = new QTextEdit(panel_Glaser1);
    memo_Hinweis->setObjectName("memo_Hinweis");
    memo_Hinweis->setReadOnly(true);
    memo_Hinweis->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    remarks->addWidget(memo_Hinweis, 1);
    in->addLayout(remarks, 2);
}

void TFormVarBTopak::BuildGlaserResults(QWidget *page, QVBoxLayout *lay) {
    // The results of the check: table, diagrams and assessment, one at a time.
    lb_RemNoGlaser = Label(nullptr, "lb_RemNoGlaser",
                           " No calculation possible! (condensation at inside surface in "
                           "evaporation period)");
    SetColour(lb_RemNoGlaser, 255, 0, 0);
    panel_GlaserResults = Panel(page, "panel_GlaserResults");
    auto *results = new QVBoxLayout(panel_GlaserResults);
    results->setContentsMargins(0, 0, 0, 0);
    // The label was created without a parent and would be a window of its own if shown; from here
    // on the results panel owns and deletes it.
    lb_RemNoGlaser->setParent(panel_GlaserResults);
    results->addWidget(lb_RemNoGlaser);
    // panel_GlaserMain gathers tables, diagrams and assessment, so ShowGlaser can hide all three
    // at once and leave only the red remark.
    panel_GlaserMain = Panel(panel_GlaserResults, "panel_GlaserMain");
    auto *gm = new QVBoxLayout(panel_GlaserMain);
    gm->setContentsMargins(0, 0, 0, 0);
    results->addWidget(panel_GlaserMain, 1);
    results->addStretch(0);
    lay->addWidget(panel_GlaserResults, 1);
    BuildGlaserTables(gm);
    BuildGlaserDiagrams(gm);
    BuildGlaserAssessment(gm);
}

void TFormVarBTopak::BuildGlaserTables(QVBoxLayout *gm) {
    panel_Glaser2 = Panel(panel_GlaserMain, "panel_Glaser2");
    auto *g2 = new QVBoxLayout(panel_Glaser2);
    lb_Period1 = Label(panel_Glaser2, "lb_Period1", "Dew Period");
    g2->addWidget(lb_Period1);
    auto *grids = new QHBoxLayout;
    grid_Glaser1 = new QTableWidget(16, 9, panel_Glaser2);
    grid_Glaser1->setObjectName("grid_Glaser1");
    // One row more than grid_Glaser1, but rows 3 and 15 are set to half height below. The 17 rows
    // thus take 15 + 2 x 0.5 = 16 row heights, the same as the 16 rows beside them.
    grid_Glaser2 = new QTableWidget(17, 3, panel_Glaser2);
    grid_Glaser2->setObjectName("grid_Glaser2");
    for (QTableWidget *g : {grid_Glaser1, grid_Glaser2}) {
        g->horizontalHeader()->hide();
        g->verticalHeader()->hide();
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        kvgui::TipCutCells(g);
    }
    // Half-height rows 3 and 15 put the boundary table's rows on the layers' boundaries.
    for (int r : {3, 15})
        grid_Glaser2->setRowHeight(r, grid_Glaser2->verticalHeader()->defaultSectionSize() / 2);
    for (QTableWidget *g : {grid_Glaser1, grid_Glaser2})
        g->setSelectionMode(QAbstractItemView::NoSelection);
    grids->addWidget(grid_Glaser1, 3);
    grids->addWidget(grid_Glaser2, 1);
    g2->addLayout(grids, 1);
    gm->addWidget(panel_Glaser2, 1);
}

void TFormVarBTopak::BuildGlaserDiagrams(QVBoxLayout *gm) {
    panel_Glaser3 = Panel(panel_GlaserMain, "panel_Glaser3");
    auto *g3 = new QVBoxLayout(panel_Glaser3);
    lb_Period2 = Label(panel_Glaser3, "lb_Period2", "Dew Period");
    g3->addWidget(lb_Period2);
    auto *charts = new QHBoxLayout;
    ZA_PopupGlaser = new QMenu(this);
    ZA_PopupGlaser->setObjectName("ZA_PopupGlaser");
    QAction *title = ZA_PopupGlaser->addAction("Copy chart to clipboard ...");
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    ZA_PopupGlaser->addSeparator();
    for (auto [target, name] : {std::pair{&chart_tempTP, "chart_tempTP"},
                                {&chart_TP, "chart_TP"},
                                {&chart_tempVP, "chart_tempVP"},
                                {&chart_VP, "chart_VP"}}) {
        *target = new QChartView(panel_Glaser3);
        (*target)->setObjectName(name);
        (*target)->setMinimumHeight(140);
        (*target)->chart()->legend()->hide();
        (*target)->setContextMenuPolicy(Qt::CustomContextMenu);
        // The lambda takes a copy of the chart pointer. The loop variable is gone when the signal
        // arrives, and the point must be converted by the chart that was clicked.
        connect(*target, &QWidget::customContextMenuRequested, this,
                [this, v = *target](QPoint p) { ZA_PopupGlaser->popup(v->mapToGlobal(p)); });
        charts->addWidget(*target);
    }
    // Each item copies its own diagram, whichever the menu was opened on.
    const std::pair<const char *, QChartView *> copies[] = {
        {"TemperaturverlaufTauperiode1", chart_tempTP},
        {"DampfdruckverlaufTauperiode1", chart_TP},
        {"TemperaturverlaufVerdunstungsperiode1", chart_tempVP},
        {"DampfdruckverlaufVerdunstungsperiode1", chart_VP}};
    const char *captions[] = {"- Dew period: Temperature", "- Dew period: Vapor pressure",
                              "- Evaporation period: Temperature",
                              "- Evaporation period: Vapor pressure"};
    // captions and copies run in parallel: entry i of one describes the diagram in entry i of the
    // other. The chart pointers in copies are read after the loop above has created the charts;
    // taken earlier they would not point to them.
    for (int i = 0; i < 4; ++i) {
        QAction *a = ZA_PopupGlaser->addAction(captions[i]);
        a->setObjectName(copies[i].first);
        connect(a, &QAction::triggered, this,
                [this, c = copies[i].second] { CopyChartPicture(c); });
    }
    g3->addLayout(charts, 1);
    gm->addWidget(panel_Glaser3, 1);
}

void TFormVarBTopak::BuildGlaserAssessment(QVBoxLayout *gm) {
    panel_Glaser4 = Panel(panel_GlaserMain, "panel_Glaser4");
    auto *g4 = new QHBoxLayout(panel_Glaser4);
    auto *assess = new QVBoxLayout;
    auto *masses = new QGridLayout;
    // The arrays hold the addresses of the label members, so one loop can create all twelve
    // labels. The four arrays must stay in the same order, as index i makes one line: text at the
    // left, value at the right.
    QLabel **texts[] = {&lb_Text_Mc1,  &lb_Text_Mc2,  &lb_Text_Mc,
                        &lb_Text_Mev1, &lb_Text_Mev2, &lb_Text_Mev};
    QLabel **values[] = {&lb_Mc1, &lb_Mc2, &lb_Mc, &lb_Mev1, &lb_Mev2, &lb_Mev};
    const char *textNames[] = {"lb_Text_Mc1",  "lb_Text_Mc2",  "lb_Text_Mc",
                               "lb_Text_Mev1", "lb_Text_Mev2", "lb_Text_Mev"};
    const char *valueNames[] = {"lb_Mc1", "lb_Mc2", "lb_Mc", "lb_Mev1", "lb_Mev2", "lb_Mev"};
    for (int i = 0; i < 6; ++i) {
        *texts[i] = Label(panel_Glaser4, textNames[i]);
        *values[i] = Label(panel_Glaser4, valueNames[i]);
        masses->addWidget(*texts[i], i, 0);
        masses->addWidget(*values[i], i, 1);
    }
    // Only the two totals have a fixed text; the other four texts depend on the result and are set
    // in ShowGlaserMasses.
    lb_Text_Mc->setText("Total area-related condensate mass         Mc    =");
    lb_Text_Mev->setText("Total area-related evaporation mass         Mev   =");
    assess->addLayout(masses);
    memo_Assessment = Label(panel_Glaser4, "memo_Assessment");
    memo_Assessment->setTextFormat(Qt::RichText);
    memo_Assessment->setWordWrap(true);
    memo_Assessment->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    assess->addWidget(memo_Assessment, 1);
    g4->addLayout(assess, 3);
    panel_GlaserWT_WV = Panel(panel_Glaser4, "panel_GlaserWT_WV");
    auto *bars = new QVBoxLayout(panel_GlaserWT_WV);
    chart_GlaserWT_WV = new QChartView(panel_GlaserWT_WV);
    chart_GlaserWT_WV->setObjectName("chart_GlaserWT_WV");
    chart_GlaserWT_WV->setMinimumSize(160, 160);
    bars->addWidget(chart_GlaserWT_WV);
    g4->addWidget(panel_GlaserWT_WV, 1);
    gm->addWidget(panel_Glaser4, 1);
}

void TFormVarBTopak::ConnectGlaserFields() {
    auto changed = [this] {
        if (!bBusy)
            DataChanged();
    };
    for (QLineEdit *e : {edit_Tt, edit_T_Ti, edit_T_Ta, edit_T_Phii, edit_T_Phia, edit_Vt, edit_V_T,
                         edit_V_Phi, edit_V_To, edit_hsi_Glaser, edit_hse_Glaser})
        connect(e, &QLineEdit::textChanged, this, changed);
    connect(chk_GlaserUser, &QCheckBox::clicked, this, [this] {
        if (bBusy)
            return;
        UpdateBTopakForm();
        DataChanged();
    });
    connect(combo_GlaserWallRoof, &QComboBox::currentIndexChanged, this, [this] {
        if (bBusy)
            return;
        UpdateBTopakForm();
        DataChanged();
    });
    // Choosing a period changes what is shown and no input, so the results are drawn again without
    // DataChanged.
    for (QRadioButton *r : {rg_Period_1, rg_Period_0})
        connect(r, &QRadioButton::clicked, this, [this] {
            UpdateBTopakForm();
            ShowResults();
        });
    for (QPushButton *b : {bt_Glaser1, bt_Glaser2, bt_Glaser3, bt_Glaser4, bt_Glaser5, bt_Glaser6})
        connect(b, &QPushButton::clicked, this, [this, b] { ViewButtonClick(b); });
}

// Copies a diagram on white ground, whatever colours it has on the screen. Ground, plot area,
// legend and view palette are all saved before the first is changed and put back after the copy; a
// further property set to white here needs its own saved value.
void TFormVarBTopak::CopyChartPicture(QChartView *view) {
    QChart *chart = view->chart();
    const QBrush back = chart->backgroundBrush(), plot = chart->plotAreaBackgroundBrush(),
                 legend = chart->legend()->brush();
    const bool plotShown = chart->isPlotAreaBackgroundVisible();
    const QPalette palette = view->palette();
    chart->setBackgroundBrush(Qt::white);
    chart->setPlotAreaBackgroundBrush(Qt::white);
    chart->setPlotAreaBackgroundVisible(true);
    chart->legend()->setBrush(Qt::white);
    QPalette white = palette;
    white.setColor(QPalette::Window, Qt::white);
    view->setPalette(white);
    kvgui::CopyChartPicture(view);
    chart->setBackgroundBrush(back);
    chart->setPlotAreaBackgroundBrush(plot);
    chart->setPlotAreaBackgroundVisible(plotShown);
    chart->legend()->setBrush(legend);
    view->setPalette(palette);
    kv::CurrentUi().MessageBox("NOTE", "  Graphic saved to Clipboard  !", kv::MsgIcon::Information,
                               kv::MsgButtons::Ok);
}

// ---------------------------------------------------------------- results

void TFormVarBTopak::ShowResults() {
    // The results are taken from the element in the tree, not from localBT, the copy being edited.
    // Without that element there is nothing to show, which is treated as a fatal error.
    TBTopak *e = TreeElement();
    if (!e)
        kv::FatalAssert("pData", Module, 0);
    const bool was = bBusy;
    bBusy = true;
    const S_Var_BT_opak &r = e->Data;
    // Dew is tested first, then evaporation; None remains only when neither is ticked. The value
    // is kept in period_ because ShowGlaserDiagrams draws no curves for None.
    const GlaserPeriod period = rg_Period_1->isChecked()   ? GlaserPeriod::Dew
                                : rg_Period_0->isChecked() ? GlaserPeriod::Evaporation
                                                           : GlaserPeriod::None;
    period_ = period;
    const OpakResultRows rows = BuildOpakResultRows(r, period);
    // rows carries finished texts; the choice and wording happen in BuildOpakResultRows, and this
    // method puts them into the labels. If Shown is false, these labels keep their earlier
    // contents.
    if (rows.Shown) {
        labelACalc->setText(Q(rows.labelACalc));
        lb_ElementArea->setText(Q(rows.lb_ElementArea));
        if (rows.AreaError) {
            SetColour(labelACalc, 255, 0, 0);
            SetColour(lb_ElementArea, 255, 0, 0);
        } else {
            SetColour(labelACalc, 96, 96, 96);
            SetColour(lb_ElementArea, 96, 96, 96);
        }
        label_AWall->setText(Q(rows.label_AWall));
        label_AFges->setText(Q(rows.label_AFges));
        label_f->setText(Q(rows.label_f));
        label_AAWges->setText(Q(rows.label_AAWges));
        panel_win->setVisible(rows.PanelWindows);
        labelUmittel->setText(Q(rows.labelUmittel));
        labelU->setText(Q(rows.labelU));
        labelRmittel->setText(Q(rows.labelRmittel));
        setWindowTitle(editBTName->text() + Q(rows.CaptionSuffix));
        lb_Cwirk->setText(Q(rows.lb_Cwirk));
        // With the inside distribution typed by hand the zone's factors should sum to 1.
        if (TData_Zone *zone = FindZoneOfNode(Node()); zone && zone->GEOSURF == 0) {
            // The label shows three decimals, the test below compares four: a sum of 0.9997 reads
            // 1.000 and is still red, while 0.99996 rounds to 1.0000 and is grey.
            const Real sum = zone->ZoneData.ZoneTotals.FsiSum;
            lb_GeoSurf->setText("Sum fsi = " + Q(kv::FixedText(sum, 6, 3)));
            if (kv::FixedText(sum, 6, 4) == "1.0000")
                SetColour(lb_GeoSurf, 96, 96, 96);
            else
                SetColour(lb_GeoSurf, 255, 0, 0);
        }
        lb_VF_H->setText(Q(rows.lb_VF_H));
        lb_VF_O->setText(Q(rows.lb_VF_O));
        lb_VF_L->setText(Q(rows.lb_VF_L));
        lb_VF_R->setText(Q(rows.lb_VF_R));
        lb_VF_S->setText(Q(rows.lb_VF_S));
        lb_VF_G->setText(Q(rows.lb_VF_G));
        if (kv::OpakHourResultsShown(r, Node()))
            FillResultCharts();
        ShowGlaser(rows);
    }
    TVariantData *v = FindVariantData(Node());
    // Shown when the variant exists and its results are not valid, except on the Glaser page,
    // whose check is filled above without asking for that state.
    lb_NoValidData->setVisible(v && v->VarData.ResultsValid != 1 &&
                               PageControl->currentWidget()->objectName() != "ts_Glaser");
    // Restored before ShowHourResults, which saves and sets the flag on its own. That call has to
    // come after FillResultCharts, since it reads the hourTable_ made there.
    bBusy = was;
    ShowHourResults();
}

void TFormVarBTopak::FillResultCharts() {
    TBTopak *e = TreeElement();
    // A new table is made from the element for each fill. hourTable_ keeps it alive for
    // ShowValuesAtSlider, ShowHourResults and the layer combo, which all read it later.
    hourTable_ = std::make_shared<kv::OpakHourTable>(kv::OpakHourInputOf(*e, Node()));
    resultPage->SetTable(hourTable_);
    resultPage->SetStepsPerHour(std::max(1, FindVariantData(Node())->VarData.StepsPerHour));
    const kv::OpakHourTable &t = *hourTable_;
    // One column for each series, in the order of BuildResultChartSeries. The two shading columns
    // are asked of the table, the others are constants.
    const int columns[] = {kv::OpakColIabs,   kv::OpakColQsi, kv::OpakColQabs,
                           kv::OpakColQlayer, kv::OpakColTz,  kv::OpakColTsi,
                           kv::OpakColTse,    kv::OpakColTe,  kv::OpakColFirstLayer,
                           kv::OpakColMark,   t.FproColumn(), t.FtotColumn()};
    for (int s = 0; s < 12; ++s) {
        // Series 8 starts empty, because its column depends on the entry picked in combo_TQlayer;
        // the handler of that combo fills it.
        if (s == 8) {
            transGraph->SetSeries(8, {});
            continue;
        }
        resultPage->FillSeriesFromColumn(transGraph, s, columns[s]);
    }
    // Each fill starts with Qsi, Tz and Te, series 1, 4 and 7, and drops the earlier choice of
    // curves. The menu ticks are set along with the curves so that both agree.
    const bool shown[] = {false, true, false, false, true,  false,
                          false, true, false, false, false, false};
    for (int s = 0; s < 12; ++s) {
        transGraph->SetSeriesVisible(s, shown[s]);
        transGraph->SeriesAction(s)->setChecked(shown[s]);
    }
    transGraph->SeriesAction(8)->setEnabled(chk_SaveSchichtTemp->isChecked());
    // X(0) and X(DataRows() - 1) need at least one data row; an empty table keeps the former
    // range.
    if (t.DataRows() > 0)
        transGraph->SetFullRange(static_cast<qreal>(t.X(0)),
                                 static_cast<qreal>(t.X(t.DataRows() - 1)));
    transGraph->ZoomAll();
    {
        // Asked after ZoomAll, so the slider gets the range of the whole chart. The blocker is
        // needed because a narrower range can move the slider's value, which would run
        // ShowValuesAtSlider in the middle of the fill.
        const auto [lo, hi] = resultPage->SliderRange(transGraph);
        const QSignalBlocker block(scrollBarTime);
        scrollBarTime->setRange(lo, hi);
    }
    // ShowResults has set bBusy, so clearing and filling the list does not get past the first test
    // in the combo's handler. The entries are the titles in row 0 of the layer columns.
    combo_TQlayer->clear();
    if (e->Data.SaveLayerTemps == 1)
        for (int j = 0; j < t.LayerColumns(); ++j)
            combo_TQlayer->addItem(Q(t.Cell(0, kv::OpakColFirstLayer + j)));
    // With no entry added the index stays at -1, which the combo's handler and ShowValuesAtSlider
    // test for.
    combo_TQlayer->setCurrentIndex(0);
}

void TFormVarBTopak::ShowGlaser(const OpakResultRows &rows) {
    lb_RemNoGlaser->setVisible(!rows.GlaserShown);
    panel_GlaserMain->setVisible(rows.GlaserShown);
    if (!rows.GlaserShown) {
        panel_res8->setVisible(false);
        panel_res9->setVisible(false);
        if (!rows.lb_RemNoGlaser.empty())
            lb_RemNoGlaser->setText(Q(rows.lb_RemNoGlaser));
        return;
    }
    // The period buttons go with the numerical results and the chart, the two views that show one
    // period at a time.
    const bool periods = glaserView_ == bt_Glaser2 || glaserView_ == bt_Glaser3;
    panel_res8->setVisible(periods);
    panel_res9->setVisible(periods);
    ShowGlaserTables(rows.Period);
    ShowGlaserDiagrams(rows.Period);
    ShowGlaserMasses(rows.Masses);
    ShowGlaserAssessment(rows.Assessment);
}

void TFormVarBTopak::ShowGlaserTables(const GlaserPeriodView &p) {
    // At takes the column first and SetCell the row first; exchanging them would transpose the
    // table.
    for (int r = 0; r < p.grid1.rows; ++r)
        for (int c = 0; c < p.grid1.columns; ++c)
            SetCell(grid_Glaser1, r, c, Q(p.grid1.At(c, r)));
    for (int r = 0; r < p.grid2.rows; ++r)
        for (int c = 0; c < p.grid2.columns; ++c)
            SetCell(grid_Glaser2, r, c, Q(p.grid2.At(c, r)));
    for (QTableWidget *g : {grid_Glaser1, grid_Glaser2})
        kvgui::FitColumns(g, g->rowCount());
}

void TFormVarBTopak::ShowGlaserDiagrams(const GlaserPeriodView &p) {
    // The diagrams of the ticked period: the layer boundaries, the saturation and the vapour
    // pressure; the boundaries and the temperature.
    const bool dew = rg_Period_1->isChecked();
    // All four charts are emptied, not just the two of the ticked period, so no old curves are
    // left when the period changes. removeAllSeries also deletes the series.
    for (QChartView *v : {chart_TP, chart_tempTP, chart_VP, chart_tempVP})
        v->chart()->removeAllSeries();
    QChartView *pressure = dew ? chart_TP : chart_VP;
    QChartView *temperature = dew ? chart_tempTP : chart_tempVP;
    // Each list in seriesList becomes one line with the colour of the same index, so there must be
    // at least as many colours as lists; the calls below pass three for the pressure and two for
    // the temperature. The chart owns the lines from addSeries on.
    auto fill = [](QChartView *view, const auto &seriesList, const QList<QColor> &colours) {
        for (std::size_t i = 0; i < seriesList.size(); ++i) {
            auto *line = new QLineSeries;
            line->setColor(colours[static_cast<int>(i)]);
            for (const GlaserPoint &pt : seriesList[i])
                line->append(static_cast<qreal>(pt.x), static_cast<qreal>(pt.y));
            view->chart()->addSeries(line);
        }
        // The default axes are made from the series already added, so this must follow the loop.
        // It also replaces the axes, so ranges and titles have to be set again after it.
        view->chart()->createDefaultAxes();
    };
    if (period_ != GlaserPeriod::None) {
        fill(pressure, p.pressureSeries, {Qt::gray, Qt::blue, Qt::red});
        fill(temperature, p.temperatureSeries, {Qt::gray, Qt::red});
        if (p.axesSet && !pressure->chart()->axes(Qt::Horizontal).isEmpty())
            pressure->chart()
                ->axes(Qt::Horizontal)
                .first()
                ->setRange(static_cast<qreal>(p.pressureAxisMin),
                           static_cast<qreal>(p.pressureAxisMax));
        // The temperature diagram ends a tenth of a metre behind the wall.
        if (p.axesSet && !temperature->chart()->axes(Qt::Horizontal).isEmpty())
            if (auto *x =
                    qobject_cast<QValueAxis *>(temperature->chart()->axes(Qt::Horizontal).first()))
                x->setMax(static_cast<qreal>(p.temperatureAxisMax));
        // What each axis holds: vapour pressures over the equivalent air-layer thickness,
        // temperatures over the wall's thickness.
        const std::pair<QChartView *, std::pair<const char *, const char *>> titles[] = {
            {pressure, {"sd [m]", "p [Pa]"}}, {temperature, {"s [m]", "T [°C]"}}};
        for (const auto &[view, xy] : titles) {
            for (QAbstractAxis *a : view->chart()->axes(Qt::Horizontal))
                a->setTitleText(xy.first);
            for (QAbstractAxis *a : view->chart()->axes(Qt::Vertical))
                a->setTitleText(QString::fromUtf8(xy.second));
            kvgui::RoundAllAxes(view->parentWidget());
        }
    }
    chart_TP->setVisible(dew);
    chart_tempTP->setVisible(dew);
    chart_VP->setVisible(!dew);
    chart_tempVP->setVisible(!dew);
    lb_Pi->setText(Q(p.lbPi));
    lb_Pe->setText(Q(p.lbPe));
    lb_PiPe->setText(Q(p.lbPiPe));
}

void TFormVarBTopak::ShowGlaserMasses(const GlaserMassRows &m) {
    lb_Text_Mc1->setText(Q(m.textMc1));
    lb_Text_Mev1->setText(Q(m.textMev1));
    // The texts for the second range are set only when there are two. Otherwise their labels, and
    // those of the totals, are hidden below, so an old text cannot be seen and the line of the
    // first range stands alone.
    if (m.twoRanges) {
        lb_Text_Mc2->setText(Q(m.textMc2));
        lb_Text_Mev2->setText(Q(m.textMev2));
    }
    for (QLabel *l :
         {lb_Text_Mc2, lb_Mc2, lb_Text_Mc, lb_Mc, lb_Text_Mev2, lb_Mev2, lb_Text_Mev, lb_Mev})
        l->setVisible(m.twoRanges);
    lb_Mc1->setText(Q(m.mc1));
    lb_Mc2->setText(Q(m.mc2));
    lb_Mc->setText(Q(m.mc));
    lb_Mev1->setText(Q(m.mev1));
    lb_Mev2->setText(Q(m.mev2));
    lb_Mev->setText(Q(m.mev));
    panel_GlaserWT_WV->setVisible(m.barChartShown);
    if (m.barChartShown) {
        auto *bars = new QBarSeries;
        const std::pair<const char *, Real> values[] = {{"Mc", m.barMc}, {"Mev", m.barMev}};
        const QColor colours[] = {QColor(0, 0, 255), QColor(255, 128, 0)};
        // Each mass becomes a set with a single value. The sets share one category, so the two
        // bars stand side by side, each with its own colour and legend entry.
        for (int i = 0; i < 2; ++i) {
            auto *set = new QBarSet(values[i].first);
            set->setColor(colours[i]);
            set->append(static_cast<qreal>(values[i].second));
            bars->append(set);
        }
        QChart *chart = chart_GlaserWT_WV->chart();
        // The chart is kept between calls, so the old bars are removed first, or each call would
        // add another pair.
        chart->removeAllSeries();
        chart->addSeries(bars);
        chart->createDefaultAxes();
        if (!chart->axes(Qt::Horizontal).isEmpty())
            chart->axes(Qt::Horizontal).first()->setVisible(false);
        chart->legend()->setAlignment(Qt::AlignBottom);
    }
}

void TFormVarBTopak::ShowGlaserAssessment(const std::vector<GlaserAssessmentLine> &lines) {
    QString html;
    for (const GlaserAssessmentLine &l : lines) {
        const char *colour = l.colour == GlaserTextColour::Red     ? "#ff0000"
                             : l.colour == GlaserTextColour::Green ? "#008000"
                                                                   : "#606060";
        // Escaping has to come before the line breaks are put in, or the inserted break tags would
        // be escaped as well and show as text. Both values go in by one arg call, so a text that
        // holds %1 is not taken for a placeholder.
        html += QString("<span style=\"color:%1\">%2</span><br>")
                    .arg(colour, Q(l.text).toHtmlEscaped().replace("\r\n", "<br>"));
    }
    memo_Assessment->setText(html);
}

void TFormVarBTopak::ShowValuesAtSlider(int position) {
    const TVariantData *v = FindVariantData(Node());
    // Without a table, valid results or data rows there is nothing to read; the row test also
    // protects the clamp below, whose upper limit would be -1.
    if (!hourTable_ || !v || v->VarData.ResultsValid != 1 || hourTable_->DataRows() == 0)
        return;
    const kv::OpakHourTable &t = *hourTable_;
    // The position is limited to the data rows and then moved past the titles: with two title rows
    // and 24 data rows, position 30 becomes row 23 and table row 25.
    const int row = std::clamp(position, 0, t.DataRows() - 1);
    const int r = t.TitleRows() + row;
    auto cell = [&](int column) { return Q(t.Cell(r, column)); };
    // The legend reads the values at the cursor.
    const std::pair<const char *, int> flows[] = {{"Iabs : ", kv::OpakColIabs},
                                                  {"Qsi :  ", kv::OpakColQsi},
                                                  {"Qabs : ", kv::OpakColQabs},
                                                  {"Qlay : ", kv::OpakColQlayer}};
    for (int i = 0; i < 4; ++i)
        transGraph->SetSeriesTitle(i, flows[i].first + cell(flows[i].second) +
                                          (i == 0 ? " W/m²" : " W"));
    const std::pair<const char *, int> temperatures[] = {{"Tz :   ", kv::OpakColTz},
                                                         {"Tsi :  ", kv::OpakColTsi},
                                                         {"Tse :  ", kv::OpakColTse},
                                                         {"Te :   ", kv::OpakColTe}};
    // These are series 4 to 7, so the four entries must stay in the order Tz, Tsi, Tse, Te.
    for (int i = 0; i < 4; ++i)
        transGraph->SetSeriesTitle(4 + i,
                                   temperatures[i].first + cell(temperatures[i].second) + " °C");
    // The title of series 8 is renewed only with a layer picked and its combo shown. isVisibleTo
    // counts the combo as shown even while the form itself is hidden.
    if (combo_TQlayer->isVisibleTo(this) && combo_TQlayer->currentIndex() >= 0)
        transGraph->SetSeriesTitle(
            8, "Tlay : " + cell(kv::OpakColFirstLayer + combo_TQlayer->currentIndex()) + " °C");
    const QString mark = cell(kv::OpakColMark).trimmed();
    transGraph->SetSeriesTitle(9, mark == "H" ? "Heating" : mark == "C" ? "Cooling" : "-");
    transGraph->SetSeriesTitle(10, "Fpro : " + cell(t.FproColumn()));
    transGraph->SetSeriesTitle(11, "Ftot :   " + cell(t.FtotColumn()));
    // The cursor reads the weekday of the row's hour and the row's time.
    const Real hour = 24 * (t.X(row) - 2);
    // X counts days and is 2 at hour 0, so X = 2.5 gives 24 x 0.5 = 12. The product can come out a
    // hair below a whole number, such as 11.999999999; the added 5e-9 keeps floor from dropping to
    // 11 and naming the hour before.
    const auto hourIndex = static_cast<long long>(std::floor(static_cast<double>(hour) + 5e-9));
    transGraph->SetCursorLabel(Q(kv::WeekdayTextAt(v->VarData.WeekdayTexts.Values(), hourIndex)) +
                               " " + cell(1).trimmed());
    transGraph->SetTimeTitle("TIME   (Loop: " + Q(kv::FixedText(hour, 8, 2)) + ")");
    // The position is kept as text outside the form, as given and not clamped; a double click on
    // the chart reads it back.
    kv::Shared().lb_Loop = std::to_string(position);
}

void TFormVarBTopak::ShowHourResults() {
    TBTopak *e = TreeElement();
    if (!e || !hourTable_)
        return;
    const S_Var_BT_opak &r = e->Data;
    if (!r.Sections.empty() && r.Sections[0].SubLayerCount > OpakMaxSublayers)
        return;
    // The view needs layer temperatures kept with the element's results, so without that mark, or
    // while hourly results may not be shown, it is left as it is.
    if (r.SaveLayerTemps != 1 || !kv::OpakHourResultsShown(r, Node()))
        return;
    const bool was = bBusy;
    bBusy = true;
    const kv::OpakHourTable &t = *hourTable_;
    // The table starts with two title rows, so step d is in row d + 2. With 26 rows the slider
    // runs from 0 to 23 and the last step reads row 25. The range is set again on each call
    // because the table may have been replaced.
    scrollBar_ST->setRange(0, std::max(0, t.Rows() - 3));
    const int d = scrollBar_ST->value();
    const QString time = Q(t.Cell(d + 2, kv::OpakColTime));
    // The first five characters go into the small label with a dot added, the sixth is skipped,
    // and the rest goes into lb_BigTime.
    lb_Time->setText(time.left(5) + ".");
    lb_BigTime->setText(time.mid(6));
    const std::vector<kv::OpakProfilePoint> profile = kv::OpakProfile(t, r, d);
    auto *chart = transGraphS->chart();
    // The profile is built anew for each step; the chart deletes the removed series, so no pointer
    // to them may be kept between calls.
    chart->removeAllSeries();
    // The frame: the sublayer and layer boundaries of the current section between -10 and 50.
    const int section = std::clamp(r.CurrentSection, 0, static_cast<int>(r.Sections.size()) - 1);
    const S_Var_WandBereich &w = r.Sections[static_cast<std::size_t>(section)];
    auto *frame = new QLineSeries;
    frame->setName("layer");
    frame->setColor(QColor(192, 192, 192));
    // One line draws all the boundaries: it goes up, across and down again for each sublayer and
    // then starts the next one at the same x. A first sublayer 0.02 thick gives (0, -10), (0, 50),
    // (0.02, 50), (0.02, -10).
    frame->append(0, -10);
    frame->append(0, 50);
    qreal x = 0;
    for (const S_Var_BereichSubSchicht &sub : w.SubLayers) {
        frame->append(x, -10);
        frame->append(x, 50);
        x += static_cast<qreal>(sub.dx);
        frame->append(x, 50);
        frame->append(x, -10);
    }
    // The layers are drawn over the sublayers with a running position of their own; x is still
    // needed below as the full thickness for the top and bottom edges.
    qreal xl = 0;
    for (const S_Var_BereichSchicht &layer : w.Layers) {
        frame->append(xl, -10);
        frame->append(xl, 50);
        xl += static_cast<qreal>(layer.d);
        frame->append(xl, 50);
        frame->append(xl, -10);
    }
    chart->addSeries(frame);
    for (qreal y : {50.0, -10.0}) {
        auto *edge = new QLineSeries;
        edge->setName("layer");
        edge->setColor(QColor(192, 192, 192));
        edge->append(0, y);
        edge->append(x, y);
        chart->addSeries(edge);
    }
    auto *series = new QLineSeries;
    series->setName("temp");
    series->setColor(Qt::red);
    for (const kv::OpakProfilePoint &p : profile)
        series->append(static_cast<qreal>(p.x), static_cast<qreal>(p.y));
    series->setPointLabelsFormat("@yPoint");
    series->setPointLabelsVisible(profileValues_);
    chart->addSeries(series);
    chart->createDefaultAxes();
    kvgui::SetProfileBackground(chart, profileBlack_, 3, {lb_Time, lb_BigTime});
    // The fixed range from -10 to 50 matches the frame and keeps the scale the same from step to
    // step; the default axis would stretch with a temperature outside it.
    if (!chart->axes(Qt::Vertical).isEmpty())
        chart->axes(Qt::Vertical).first()->setRange(-10, 50);
    // The axes made anew for each time step read in round steps as well.
    kvgui::RoundAllAxes(transGraphS->parentWidget());
    const QString iabs = Q(t.Cell(d + 2, kv::OpakColIabs));
    // NumberOf gives no value for a blank cell, so a missing radiation hides the sun, and a
    // missing factor hides the shading bar.
    const std::optional<Real> ia = NumberOf(iabs);
    const std::optional<Real> ft = NumberOf(Q(t.Cell(d + 2, t.FtotColumn())));
    img_sun->setPixmap(SunPicture(profileBlack_));
    img_sun->setVisible(ia && *ia > 0);
    lb_Radiation->setVisible(ia && *ia > 0);
    lb_Radiation->setText("<<<               Iabs = " + iabs + " [ W/m² ]");
    // Shading is shown only with sun: both the radiation and the factor must be above 0. At night,
    // or with a factor of 0, the bar and both factors disappear.
    const bool shaded = ia && *ia > 0 && ft && *ft > 0;
    shape_Ftot->setVisible(shaded);
    lb_Ftot->setVisible(shaded);
    lb_Ftotc->setVisible(shaded);
    if (shaded) {
        // Fc is the complement: an Ftot of 0.3 shows as 0.30 and Fc as 0.70.
        lb_Ftot->setText("F tot = " + Q(kv::FixedText(*ft, 4, 2)) + " [ - ]");
        lb_Ftotc->setText("Fc = " + Q(kv::FixedText(1 - *ft, 4, 2)) + " [ - ]");
    }
    bBusy = was;
}
