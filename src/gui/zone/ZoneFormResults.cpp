// The zone window's results page: its controls, the hourly chart and table and the
// view buttons that switch the chart.
#include "gui/zone/ZoneForm.h"

#include <QAbstractButton>
#include <QAction>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGraphicsSimpleTextItem>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLegendMarker>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScatterSeries>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <array>
#include <tuple>

#include "core/base/Numbers.h"
#include "core/platform/RunState.h"
#include "core/platform/UiPort.h"
#include "core/shell/MainShared.h"
#include "core/variant/VariantElement.h"
#include "core/zone/ZoneFormRules.h"
#include "core/zone/ZoneHourlyTable.h"
#include "gui/ChartAxes.h"
#include "gui/ChartViews.h"
#include "gui/FormLook.h"
#include "gui/resources/Pictures.h"
#include "gui/results/ResultPage.h"
#include "gui/zone/ZoneFormParts.h"

using namespace ZoneParts;

namespace {

// The simplified model's panel, uncovered between the chart and the settings.
constexpr int DinProofHeight = 110;
// The least height of the overheating chart above the simplified model: its axis titles whole.
constexpr int DinChartHeight = 210;

QWidget *Panel(QWidget *parent, const char *name) {
    auto *w = new QWidget(parent);
    w->setObjectName(name);
    return w;
}

// The axis buttons at a chart's edge: the upper pair moves the axis' maximum, the lower pair its
// minimum, by the step between its ticks or a fixed step; the middle button gives the axis back to
// its data. An upper end that would meet the lower one returns the axis to its data instead.
QWidget *AxisStrip(QChartView *view, Qt::Alignment side, const QString &upper, const QString &reset,
                   const QString &lower, double fixedStep = 0, bool degreeHours = false) {
    auto *strip = new QWidget(view->parentWidget());
    auto *l = new QVBoxLayout(strip);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(1);
    auto button = [strip, l](const QString &name, const QString &text) {
        auto *b = new QPushButton(text, strip);
        b->setObjectName(name);
        b->setFixedSize(16, 16);
        l->addWidget(b);
        return b;
    };
    auto step = [view, side, fixedStep] {
        QValueAxis *a = Axis(view, side);
        return fixedStep > 0 ? fixedStep : kvgui::TickStep(a);
    };
    auto fit = [view, degreeHours] {
        if (!degreeHours) {
            FitAxes(view);
            return;
        }
        // Only the time axis and the degree hours; the temperatures keep their range.
        FitTimeAxis(view);
        FitDegreeHourAxis(view);
    };
    // The degree-hour axis starts at 0 before its top moves; from a range too small to read
    // its top first goes to 10, the step still that of the old range.
    auto upperStep = [=] {
        const double s = step();
        if (degreeHours) {
            QValueAxis *a = Axis(view, side);
            a->setMin(0);
            if (s < 0.1)
                a->setMax(10);
        }
        return s;
    };
    QObject::connect(button(upper + "Up", "^"), &QPushButton::clicked, view, [=] {
        const double s = upperStep();
        QValueAxis *a = Axis(view, side);
        a->setMax(a->max() + s);
    });
    QObject::connect(button(upper + "Down", "v"), &QPushButton::clicked, view, [=] {
        const double s = upperStep();
        QValueAxis *a = Axis(view, side);
        if (a->min() + s >= a->max())
            fit();
        else
            a->setMax(a->max() - s);
    });
    l->addStretch(1);
    QObject::connect(button(reset, "o"), &QPushButton::clicked, view, fit);
    l->addStretch(1);
    QObject::connect(button(lower + "Up", "^"), &QPushButton::clicked, view, [=] {
        QValueAxis *a = Axis(view, side);
        if (a->min() + step() < a->max())
            a->setMin(a->min() + step());
    });
    QObject::connect(button(lower + "Down", "v"), &QPushButton::clicked, view, [=] {
        QValueAxis *a = Axis(view, side);
        a->setMin(a->min() - step());
    });
    return strip;
}

// A chart with its axis buttons at the left (and the right) edge.
QWidget *WithAxisStrips(QChartView *view, QWidget *left, QWidget *right = nullptr) {
    auto *box = new QWidget(view->parentWidget());
    auto *h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(1);
    left->setParent(box);
    h->addWidget(left);
    h->addWidget(view, 1);
    if (right) {
        right->setParent(box);
        h->addWidget(right);
    }
    return box;
}

// A chart between its black and its white ground: legend, axis texts and grid lines follow,
// and the time cursor, when there is one, is lime on black and black on white. True when the
// chart is white now.
bool ToggleChartBackground(QChartView *view, QXYSeries *cursor) {
    QChart *chart = view->chart();
    const bool black = chart->backgroundBrush().color() != Qt::black;
    chart->setBackgroundBrush(black ? Qt::black : Qt::white);
    chart->legend()->setLabelColor(black ? Qt::white : Qt::black);
    for (QAbstractAxis *a : chart->axes()) {
        const bool right = a->alignment() == Qt::AlignRight;
        a->setGridLineColor(black   ? QColor(0, 64, 0)
                            : right ? QColor(192, 192, 192)
                                    : QColor(128, 128, 128));
        a->setLabelsColor(black ? QColor(Qt::lightGray) : QColor(Qt::black));
        a->setTitleBrush(black ? QColor(Qt::lightGray) : QColor(Qt::black));
    }
    if (cursor) {
        cursor->setColor(black ? QColor(0, 255, 0) : QColor(Qt::black));
        cursor->setPointLabelsColor(cursor->color());
    }
    return !black;
}

// A chart's popup: background switches toggle black and white (with the time cursor at
// `cursorSeries`, if any), copies put a picture of the chart on the clipboard (the platform has
// no vector picture for it); other items are wired by the caller.
QMenu *ChartMenu(QChartView *view, const char *name,
                 std::initializer_list<std::pair<const char *, const char *>> items,
                 int cursorSeries = -1) {
    auto *menu = new QMenu(view);
    menu->setObjectName(name);
    for (const auto &[item, text] : items) {
        QAction *a = menu->addAction(text);
        a->setObjectName(item);
        const QString t = text;
        if (t.startsWith("Switch background"))
            QObject::connect(a, &QAction::triggered, view, [view, cursorSeries] {
                ToggleChartBackground(view, Series(view, cursorSeries));
            });
        else if (t.startsWith("Copy"))
            QObject::connect(a, &QAction::triggered, view,
                             [view] { kvgui::CopyChartPicture(view); });
    }
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(view, &QWidget::customContextMenuRequested, menu,
                     [view, menu](const QPoint &p) { menu->popup(view->mapToGlobal(p)); });
    return menu;
}

void AddPmvScales(QWidget *panel, QBoxLayout *into, const PmvScaleNames &names,
                  QSize size = QSize(140, 72)) {
    into->addWidget(Label(panel, names.CoolMark, "<"));
    for (const auto &[name, lo, hi, colour] :
         {std::tuple{names.Cool, -3.0, 0.0, QColor(0, 128, 255)},
          std::tuple{names.Hot, 0.0, 3.0, QColor(255, 64, 0)}}) {
        QChartView *small = MakeChart(panel, name, "", "");
        small->setMinimumHeight(0);
        small->setFixedSize(size);
        small->chart()->legend()->hide();
        small->chart()->setMargins(QMargins(0, 0, 0, 0));
        Axis(small, Qt::AlignBottom)->setRange(lo, hi);
        // A scale of whole PMV steps, whatever its width.
        Axis(small, Qt::AlignBottom)->setTickCount(4);
        Axis(small, Qt::AlignBottom)->setLabelFormat("%.0f");
        Axis(small, Qt::AlignBottom)->setProperty("kvOwnTicks", true);
        Axis(small, Qt::AlignLeft)->setRange(0, 1);
        Axis(small, Qt::AlignLeft)->setVisible(false);
        Axis(small, Qt::AlignBottom)->setTitleVisible(false);
        // A small scale is a bare bar over the whole view: its ends are -3, 0 and 3.
        if (size.height() <= 30) {
            Axis(small, Qt::AlignBottom)->setLabelsVisible(false);
            small->chart()->setMinimumSize(QSizeF(1, 1));
            small->chart()->setPlotArea(QRectF(QPointF(0, 0), QSizeF(size)));
        }
        auto *line = AddXY<QLineSeries>(small, "PMV", colour);
        QPen pen(colour);
        pen.setWidth(4);
        line->setPen(pen);
        into->addWidget(small);
    }
    into->addWidget(Label(panel, names.HotMark, ">"));
    panel->findChild<QLabel *>(names.CoolMark)->hide();
    panel->findChild<QLabel *>(names.HotMark)->hide();
}

// A setting of the overheating view in its grid, its caption at the left.
void PlaceSetting(QGridLayout *g, QWidget *w, const QString &caption, int row, int col = 0) {
    if (!w)
        return;
    if (auto *combo = qobject_cast<QComboBox *>(w)) {
        // The long items must not widen the settings column beyond the window.
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(8);
    }
    if (!caption.isEmpty())
        g->addWidget(new QLabel(caption), row, col);
    g->addWidget(w, row, col + 1);
    w->show();
}

// A comfort setting on its line after its caption, if any; a list as wide as its longest item,
// so that any choice reads whole.
void TakeSetting(QBoxLayout *line, QWidget *w, const QString &caption = {}) {
    if (!w)
        return;
    if (auto *combo = qobject_cast<QComboBox *>(w))
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    if (!caption.isEmpty()) {
        auto *label = new QLabel(caption);
        label->setObjectName(w->objectName() + "_caption");
        line->addWidget(label);
    }
    line->addWidget(w);
    w->show();
}

} // namespace

void TForm_Zone::BuildResultsPage(QWidget *results) {
    auto *rl = new QVBoxLayout(results);
    rl->setContentsMargins(2, 2, 2, 2);
    rl->addLayout(BuildViewButtons(results));
    BuildResultState(results, rl);

    // Chart and table share the result page; it moves into the panel shown.
    QWidget *graphPanel = Panel(results, "panel_transGraphQh");
    QWidget *tabPanel = Panel(results, "panel_transTabQh");
    for (QWidget *p : {graphPanel, tabPanel}) {
        auto *l = new QVBoxLayout(p);
        l->setContentsMargins(0, 0, 0, 0);
        rl->addWidget(p, 1);
    }
    BuildColumnLegend(tabPanel);
    BuildHourlyChart(graphPanel);
    NameHourlyChartItems();
    ConnectHourlyChart();
    ConnectHourlyTable();
    BuildCursorPmv(graphPanel);
    kv::PieceOfWorkDone();

    QWidget *tabQh = BuildMonthlySummary(results);
    rl->addWidget(tabQh, 1);

    QWidget *carpet = Panel(results, "panel_TabCP");
    auto *combo = new QComboBox(carpet);
    combo->setObjectName("comboCP");
    BuildCarpetPage(carpet);
    rl->addWidget(carpet, 1);
    kv::PieceOfWorkDone();

    QWidget *din = BuildEvaluationViews(results);
    rl->addWidget(din, 1);
    BuildDinChartMenu();
    AddChartZoom();

    tabPanel->hide();
    tabQh->hide();
    carpet->hide();
    din->hide();
    MarkViews();
}

// One button per view of the results, each on its own panel.
QHBoxLayout *TForm_Zone::BuildViewButtons(QWidget *results) {
    auto *buttons = new QHBoxLayout;
    static const char *const Hints[] = {
        " Chart ",
        " Numerical results ",
        " Monthly summary ",
        " Carpet plot ",
        " Evaluation according to DIN 4108-2  (Summerly Heat Protection) ",
        " Evaluation according to DIN EN 15251 ",
        " Temperature frequency distribution  "};
    static const char *const Captions[] = {"Chart",    "Table",        "Month",  "Carpet",
                                           "DIN 4108", "DIN EN 15251", "T-Freq."};
    for (int i = 1; i <= 7; ++i) {
        const QByteArray panelName = "panel_res" + QByteArray::number(i);
        QWidget *panel = Panel(results, panelName.constData());
        auto *pl = new QHBoxLayout(panel);
        pl->setContentsMargins(2, 2, 2, 2);
        auto *b = new QPushButton(Captions[i - 1], panel);
        b->setObjectName("bt_Result" + QString::number(i));
        b->setToolTip(Hints[i - 1]);
        pl->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, i] { bt_ResultClick(i); });
        buttons->addWidget(panel);
    }
    buttons->addStretch(1);
    return buttons;
}

// Under the view buttons: the note that the results are out of date and the pass's progress.
void TForm_Zone::BuildResultState(QWidget *results, QVBoxLayout *rl) {
    lb_NoValidData =
        Label(results, "lb_NoValidData",
              "Data has been changed  -  Results not valid  -  Start new simulation !");
    lb_NoValidData->setStyleSheet("color: red;");
    rl->addWidget(lb_NoValidData);
    // The pass's progress, shown while it walks the results.
    QWidget *recalculation = Panel(results, "panel_Recalculation");
    auto *rcl = new QHBoxLayout(recalculation);
    rcl->setContentsMargins(0, 0, 0, 0);
    rcl->addWidget(new QLabel("Evaluating results ...", recalculation));
    auto *gauge = new QProgressBar(recalculation);
    gauge->setObjectName("gauge_Recalculation");
    rcl->addWidget(gauge, 1);
    recalculation->hide();
    rl->addWidget(recalculation);
}

// The table's column legend: "?" opens it, "X" or a click into the table closes it.
void TForm_Zone::BuildColumnLegend(QWidget *tabPanel) {
    auto *chk = new QPushButton("?", tabPanel);
    chk->setObjectName("chk_Legende");
    chk->setFixedSize(18, 18);
    chk->setToolTip(" Legend of the columns ");
    auto *legend = new QLabel(
        "Te : ambient temperature [°C]     Tz : zone air temperature [°C]     "
        "Top : operative temperature [°C]\n"
        "PMV : predicted mean vote [-]     PPD : predicted percentage dissatisfied [%]\n"
        "Qh_heating, Qc_cooling : heating and cooling power [W]\n"
        "Qsi_trans. : heat flow through the inside surfaces     Qinf : infiltration heat flow"
        "     Qvent : ventilation heat flow     Qcoup : coupling heat flow [W]\n"
        "(+) : a positive value is a gain of the zone\n"
        "Qic, Qir, Qi_tot : convective, radiant and total internal gains [W]\n"
        "Qabs_all : radiation absorbed at the inside surfaces [W]     "
        "Itrans : total transmitted solar radiation [W]\n"
        "TT,h, TT,c : set temperatures of heating and cooling [°C]     "
        "Trm : running mean of the ambient temperature [°C]\n"
        "WT : working time (1 = operating hour)",
        tabPanel);
    legend->setObjectName("panel_Legende");
    legend->setFrameShape(QFrame::Box);
    legend->setMargin(4);
    legend->hide();
    auto *head = new QHBoxLayout;
    head->setContentsMargins(0, 0, 0, 0);
    head->addStretch(1);
    head->addWidget(chk);
    static_cast<QVBoxLayout *>(tabPanel->layout())->addLayout(head);
    tabPanel->layout()->addWidget(legend);
    connect(chk, &QPushButton::clicked, this, [chk, legend] {
        const bool show = chk->text() == "?";
        legend->setVisible(show);
        chk->setText(show ? "X" : "?");
    });
}

// The hourly chart of the result page, one series per column of the hour table.
void TForm_Zone::BuildHourlyChart(QWidget *graphPanel) {
    resultPage = new TResultPage("transGrid", "scrollBarTime", graphPanel);
    graphPanel->layout()->addWidget(resultPage);
    transGraph = resultPage->AddChart("transGraph", "T [°C]  /  Q [W]");
    static const char *const Titles[] = {
        "Te :    ", "Tz :    ", "Top :   ", "PMV :   ", "PPD :   ", "Qh :    ",
        "Qc :    ", "Qsi :   ", "Qinf :  ", "Qvent : ", "Qcoup : ", "Qint :  ",
        "Qabs :  ", "Itrans :", "TT-H :  ", "TT-C :  ", "Trm :   ", "WT :   "};
    static const QColor Colours[] = {Qt::cyan,
                                     Qt::red,
                                     QColor(255, 128, 0),
                                     Qt::magenta,
                                     QColor(255, 0, 128),
                                     Qt::white,
                                     Qt::blue,
                                     Qt::yellow,
                                     QColor(128, 128, 255),
                                     Qt::green,
                                     QColor(0, 128, 128),
                                     QColor(255, 128, 128),
                                     QColor(128, 0, 255),
                                     QColor(255, 255, 128),
                                     QColor(255, 64, 64),
                                     QColor(64, 64, 255),
                                     Qt::white,
                                     Qt::gray};
    // Temperatures, PMV, PPD, set points, Trm and WT on the left axis; the flows (5 to 13) on
    // the right one.
    for (int i = 0; i < ZoneHourlyTable::SeriesCount; ++i) {
        const bool flow = i >= 5 && i <= 13;
        transGraph->AddSeries(Titles[i], Colours[i],
                              flow ? TResultChart::Side::Right : TResultChart::Side::Left);
        transGraph->SeriesAction(i)->setObjectName("MenuItemTQ" + QString::number(i));
        transGraph->SetSeriesVisible(i, i == 0 || i == 1 || i == 5 || i == 6);
    }
}

// The hourly chart's menu items, axis titles and value read-out under the window's names.
void TForm_Zone::NameHourlyChartItems() {
    // The menu names each quantity, whatever value its legend title shows at the cursor.
    static const char *const SeriesCaptions[ZoneHourlyTable::SeriesCount] = {
        "    Te        : ambient air temperature",
        "    Tz         : zone air temperature",
        "    Top      : operative zone temperature",
        "    PMV     : predicted mean vote ",
        "    PPD      : predicted percentage dissatisfied people",
        "    Qh        : heating demand",
        "    Qc        : cooling demand",
        "    Qsi        : transmission heat flow",
        "    Qinf      : infiltration heat flow",
        "    Qvent   : ventilation heat flow",
        "    Qcoup  : coupling heat flow",
        "    Qint      : internal gains",
        "    Qabs     : inside surface radiation gains",
        "    Itrans    : total transmitted solar radiation",
        "    TT-H    : Set-temperature Heating",
        "    TT-C    : Set-temperature Cooling",
        "    Trm      : Sliding average of the outside temperature ",
        "    WT       : working time flag"};
    for (int i = 0; i < ZoneHourlyTable::SeriesCount; ++i)
        transGraph->SetSeriesItemText(i, QString::fromUtf8(SeriesCaptions[i]));
    transGraph->SetAxisTitle(TResultChart::Side::Left, "T [°C]");
    transGraph->SetAxisTitle(TResultChart::Side::Right, "Q [W]");
    transGraph->SetValueTitleChars(8);
    transGraph->AxisAction(TResultChart::Side::Left)->setObjectName("MenuItemTQleftAxis");
    transGraph->AxisAction(TResultChart::Side::Right)->setObjectName("MenuItemTQrightAxis");
    transGraph->ValuesAction()->setObjectName("MenuItemTQValues");
    transGraph->BackgroundAction()->setObjectName("mi_Background");
    transGraph->LegendAction()->setObjectName("MenuItemLegend");
    transGraph->CopyAction()->setObjectName("CopyClipboard");
    transGraph->ValueLabel()->setObjectName("lb_SeriesValue");
}

void TForm_Zone::ConnectHourlyChart() {
    // Qh and Trm are white on the black ground; on a white ground Qh is black, Trm green.
    connect(transGraph, &TResultChart::backgroundChanged, this, [this](bool black) {
        transGraph->Line(5)->setColor(black ? Qt::white : Qt::black);
        transGraph->Line(16)->setColor(black ? Qt::white : QColor(0, 128, 0));
    });
    // A double click brings the cursor back to the position the last time slider left.
    connect(transGraph, &TResultChart::doubleClicked, this, [this] {
        if (!results_)
            return;
        if (const auto loop = kv::ParseInt(kv::Shared().lb_Loop))
            resultPage->Slider()->setValue(*loop);
    });
    resultPage->AddAxisButtons(transGraph, "UpDownL1", "UpDownL", "UpDownL2");
    resultPage->AddAxisButtons(transGraph, "UpDownR1", "UpDownR", "UpDownR2",
                               TResultChart::Side::Right);
    resultPage->ShowCharts();
}

// The hour table: its cursor, legend, menu and copy, and the time slider under chart and table.
void TForm_Zone::ConnectHourlyTable() {
    // Choosing a cell of a data row moves the hourly chart's cursor to that row.
    connect(resultPage->TableView()->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid() && current.row() > 1)
                    resultPage->Slider()->setValue(current.row() - 2);
            });
    connect(resultPage->TableView(), &QAbstractItemView::pressed, this, [this] {
        if (auto *legend = W<QWidget>("panel_Legende"); legend && legend->isVisible()) {
            legend->hide();
            W<QPushButton>("chk_Legende")->setText("?");
        }
    });
    // The table's menu items under the names and captions the window gives them.
    resultPage->UseEditorTableNames("MenuItem7");
    for (const auto &[name, caption] :
         {std::pair{"mi_Max", " Max column value"}, std::pair{"mi_Min", " Min column value"}})
        if (QAction *a = resultPage->findChild<QAction *>(name))
            a->setText(caption);
    // The set points have no hourly means to copy.
    connect(resultPage->TableView(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) {
                const int column = resultPage->TableView()->indexAt(p).column();
                if (QAction *means = resultPage->findChild<QAction *>("MenuItem7"))
                    if (column == 18 || column == 19)
                        means->setVisible(false);
            });
    resultPage->SetCopyTitleLines([this] {
        return QStringList{"Zone-Results: \t" + W<QLineEdit>("edit_Name")->text(), " "};
    });
    // The keys the slider's hint names reach the chart while there are results to show.
    resultPage->SendSliderKeysTo(transGraph,
                                 [this] { return results_ && results_->DataRows() > 0; });
    connect(resultPage->Slider(), &QScrollBar::valueChanged, this,
            [this](int row) { OnTimeSlider(row); });
}

// PMV at the cursor, on a cool (-3 .. 0) or a warm (0 .. 3) scale.
void TForm_Zone::BuildCursorPmv(QWidget *graphPanel) {
    QWidget *pmvPanel = Panel(graphPanel, "panel_ChartPMV");
    auto *pp = new QHBoxLayout(pmvPanel);
    pp->setContentsMargins(0, 0, 0, 0);
    pp->addWidget(Label(pmvPanel, "lb_chartPMV", "PMV : "));
    AddPmvScales(pmvPanel, pp, {"chart_PMVcool", "chart_PMVhot", "lb_cool", "lb_hot"});
    pp->addStretch(1);
    pmvPanel->hide();
    graphPanel->layout()->addWidget(pmvPanel);
}

// Monthly summary: table and bars.
QWidget *TForm_Zone::BuildMonthlySummary(QWidget *results) {
    QWidget *tabQh = Panel(results, "panel_TabQh");
    auto *ql = new QHBoxLayout(tabQh);
    ql->setContentsMargins(0, 0, 0, 0);
    BuildMonthTable(tabQh, ql);
    BuildMonthChart(tabQh, ql);
    return tabQh;
}

// The month table and its copy menu.
void TForm_Zone::BuildMonthTable(QWidget *tabQh, QHBoxLayout *ql) {
    grid_QhQc = new QTableWidget(18, 6, tabQh);
    grid_QhQc->setObjectName("grid_QhQc");
    grid_QhQc->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_QhQc->horizontalHeader()->hide();
    grid_QhQc->verticalHeader()->hide();
    grid_QhQc->verticalHeader()->setDefaultSectionSize(17);
    // The table shows all its rows and columns; the bars take the width it leaves.
    grid_QhQc->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_QhQc->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The two headings of the peak rows run over the columns they head.
    grid_QhQc->setSpan(15, 0, 1, 3);
    grid_QhQc->setSpan(15, 4, 1, 2);
    ql->addWidget(grid_QhQc, 0, Qt::AlignTop);
    grid_QhQc->installEventFilter(this);
    grid_QhQc->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *monthMenu = new QMenu(this);
    monthMenu->setObjectName("ZAcopyGrid_Mon");
    QAction *copyMonths = monthMenu->addAction("Copy table to clipboard");
    copyMonths->setObjectName("MenuItem0");
    connect(copyMonths, &QAction::triggered, this, [this] {
        // One line per row, each cell followed by a tab, without title lines.
        QStringList lines;
        for (int r = 0; r < grid_QhQc->rowCount(); ++r) {
            QString line;
            for (int c = 0; c < grid_QhQc->columnCount(); ++c)
                line += (grid_QhQc->item(r, c) ? grid_QhQc->item(r, c)->text() : QString()) + "\t";
            lines << line;
        }
        QGuiApplication::clipboard()->setText(lines.join("\r\n") + "\r\n");
    });
    connect(grid_QhQc, &QWidget::customContextMenuRequested, this,
            [this, monthMenu](const QPoint &p) {
                monthMenu->popup(grid_QhQc->viewport()->mapToGlobal(p));
            });
}

// The month bars beside the table, the year's sums under them.
void TForm_Zone::BuildMonthChart(QWidget *tabQh, QHBoxLayout *ql) {
    auto *qhSide = new QVBoxLayout;
    chart_QhQc = new QChartView(new QChart, tabQh);
    chart_QhQc->setObjectName("chart_QhQc");
    chart_QhQc->setMinimumHeight(160);
    // Beside the whole month table the chart is narrow: its plot takes the view's width.
    kvgui::PlotFillsView(chart_QhQc->chart());
    ChartMenu(chart_QhQc, "ZAcopyChart_Mon", {{"MenuItem11", "Copy chart to clipboard"}});
    qhSide->addWidget(chart_QhQc, 1);
    auto *years = new QHBoxLayout;
    years->addWidget(new QLabel("Heating [kWh]:", tabQh));
    years->addWidget(Label(tabQh, "lb_QhYear"));
    years->addWidget(new QLabel("Cooling [kWh]:", tabQh));
    years->addWidget(Label(tabQh, "lb_QcYear"));
    for (const char *hidden : {"Q_hmax", "Q_cmax"}) {
        QLabel *l = Label(tabQh, hidden);
        l->hide();
        years->addWidget(l);
    }
    qhSide->addLayout(years);
    ql->addLayout(qhSide, 1);
}

// The evaluation views: overheating (DIN 4108-2), comfort categories (DIN EN 15251) and the
// temperature frequency distribution, one shown at a time under the view's heading.
QWidget *TForm_Zone::BuildEvaluationViews(QWidget *results) {
    QWidget *din = Panel(results, "panel_DINa");
    auto *dl = new QVBoxLayout(din);
    dl->setContentsMargins(0, 0, 0, 0);
    auto *header = Label(din, "panel_HeaderDIN");
    header->setStyleSheet("font-weight: bold;");
    dl->addWidget(header);
    auto *comboDin = new QComboBox(din);
    comboDin->setObjectName("combo_DIN");
    comboDin->addItems({"Evaluation according to DIN 4108-2         (summerly heat protection) ",
                        "Evaluation according to DIN EN 15251    (energy efficiency of buildings) ",
                        "Temperature frequency distribution "});
    comboDin->hide();
    dl->addWidget(comboDin);
    dl->addWidget(BuildDin4108Panel(din), 1);
    dl->addWidget(BuildDin16798Panel(din), 1);
    dl->addWidget(BuildFrequencyPanel(din), 1);
    return din;
}

// DIN 4108-2. The chart fills the panel above a strip of 147 pixels with its cursor and
// settings; opening the simplified model shortens the chart by the model's panel, which
// lies between the two (placed by PlaceDinChart on every resize).
QWidget *TForm_Zone::BuildDin4108Panel(QWidget *din) {
    QWidget *d4108 = Panel(din, "panel_Din_4108a");
    d4108->setMinimumHeight(DinSettingsHeight + 60);
    d4108->installEventFilter(this);
    BuildDin4108Chart(d4108);
    QPushButton *simple = BuildDin4108Settings(d4108);
    BuildSimplifiedModel(d4108);
    connect(simple, &QPushButton::clicked, this, [this, simple, d4108] {
        const bool open = simple->text().startsWith(">>>");
        simple->setText(open ? "<<< Simplified Model DIN 4108-2 (2013)"
                             : ">>> Simplified Model DIN 4108-2 (2013)");
        // The model's panel is not taken from the chart's height at the window's smallest size,
        // where both axis titles just fit: a low window scrolls instead.
        d4108->setMinimumHeight(DinSettingsHeight + (open ? DinProofHeight + DinChartHeight : 60));
        // The page's new height reaches the scroll area now, not a layout per pass of the event
        // loop later (nor, where nothing else stirs it, only at the window's next resize).
        d4108->parentWidget()->updateGeometry();
        if (auto *scroll = findChild<QScrollArea *>("scroll_Results"))
            scroll->setWidgetResizable(true);
        PlaceDinChart();
    });
    return d4108;
}

// The overheating chart: Top and the reference temperature against the dates, the degree hours
// on the right axis, the cursor with its time at both ends.
void TForm_Zone::BuildDin4108Chart(QWidget *d4108) {
    chart_DIN4108 = MakeChart(d4108, "chart_DIN4108", "TIME", "T [°C]");
    {
        // Days on the date scale read as dates at month (or, zoomed, week and day) starts.
        QValueAxis *days = Axis(chart_DIN4108, Qt::AlignBottom);
        auto *dates = new QCategoryAxis;
        dates->setTitleText(days->titleText());
        dates->setLabelsColor(days->labelsColor());
        dates->setTitleBrush(days->titleBrush());
        dates->setGridLineColor(days->gridLineColor());
        chart_DIN4108->chart()->removeAxis(days);
        delete days;
        chart_DIN4108->chart()->addAxis(dates, Qt::AlignBottom);
        kvgui::KeepTimeTicks(dates);
    }
    // The chart takes the height the panel leaves it, even below what its legend asks for.
    chart_DIN4108->setMinimumHeight(0);
    chart_DIN4108->chart()->setMinimumSize(QSizeF(1, 1));
    {
        auto *right = new QValueAxis;
        right->setTitleText("OTH [Kh]");
        right->setLabelsColor(Qt::lightGray);
        right->setTitleBrush(Qt::lightGray);
        right->setGridLineVisible(false);
        right->setLabelFormat("%.1f");
        chart_DIN4108->chart()->addAxis(right, Qt::AlignRight);
    }
    AddXY<QScatterSeries>(chart_DIN4108, "Top", QColor(255, 128, 0));
    AddXY<QLineSeries>(chart_DIN4108, "T-Ref", QColor(192, 192, 192));
    AddXY<QLineSeries>(chart_DIN4108, "OTH", QColor(128, 255, 128), Qt::AlignRight);
    AddXY<QScatterSeries>(chart_DIN4108, "Top > limit", QColor(255, 0, 128));
    AddXY<QLineSeries>(chart_DIN4108, "OTH > limit", QColor(255, 0, 0), Qt::AlignRight);
    AddXY<QLineSeries>(chart_DIN4108, "ScrollBar", Qt::green);
    chart_DIN4108->chart()->legend()->markers(Series(chart_DIN4108, 5)).first()->setVisible(false);
    {
        // Qt Charts label a point only with its coordinates: the cursor's time text stands
        // beside its two ends as items of the chart, moved whenever the line can move.
        QXYSeries *cursor = Series(chart_DIN4108, 5);
        for (QGraphicsSimpleTextItem *&text : dinCursorTime_) {
            text = new QGraphicsSimpleTextItem(chart_DIN4108->chart());
            text->setZValue(20);
            text->hide();
        }
        auto place = [this] { PlaceDinCursorTimes(); };
        connect(cursor, &QXYSeries::pointsReplaced, this, place);
        connect(cursor, &QXYSeries::pointsRemoved, this, place);
        connect(cursor, &QXYSeries::colorChanged, this, place);
        connect(cursor, &QXYSeries::visibleChanged, this, place);
        connect(chart_DIN4108->chart(), &QChart::plotAreaChanged, this, place);
        for (QAbstractAxis *axis : chart_DIN4108->chart()->axes())
            if (auto *value = qobject_cast<QValueAxis *>(axis))
                connect(value, &QValueAxis::rangeChanged, this, place);
    }
    WithAxisStrips(
        chart_DIN4108,
        AxisStrip(chart_DIN4108, Qt::AlignLeft, "UpDownUeT1", "UpDownUeT", "UpDownUeT2"),
        AxisStrip(chart_DIN4108, Qt::AlignRight, "UpDownOTH1", "UpDownOTH", "UpDownOTH2", 0, true));
}

// The strip under the overheating chart: the cursor's slider, its read-out and the settings.
QPushButton *TForm_Zone::BuildDin4108Settings(QWidget *d4108) {
    dinSettings_ = new QWidget(d4108);
    auto *d4chart = new QVBoxLayout(dinSettings_);
    d4chart->setContentsMargins(2, 0, 2, 0);
    d4chart->setSpacing(1);
    auto *dinSlider = new QScrollBar(Qt::Horizontal, dinSettings_);
    dinSlider->setObjectName("ScrollBar_DIN4108");
    dinSlider->setPageStep(24);
    dinSlider->installEventFilter(this);
    chart_DIN4108->viewport()->installEventFilter(this);
    connect(dinSlider, &QScrollBar::valueChanged, this, [this](int r) { OnDinSlider(r); });
    d4chart->addWidget(dinSlider);
    BuildDinReadout(d4chart);
    return BuildDinSettingsGrid(d4chart);
}

// The strip's layouts keep the usual room between their texts; only its rows are close.
void TForm_Zone::BuildDinReadout(QVBoxLayout *d4chart) {
    auto *readout = new QHBoxLayout;
    readout->setSpacing(6);
    readout->addWidget(Label(dinSettings_, "lb_Top", "Top"));
    // The swatch beside the reference read-out follows the reference line's colour.
    auto *swatch = new QFrame(dinSettings_);
    swatch->setObjectName("Shape2");
    swatch->setFixedSize(14, 8);
    swatch->setStyleSheet("border: 2px solid rgb(192, 192, 192);");
    readout->addWidget(swatch);
    readout->addWidget(Label(dinSettings_, "lb_TRef", "T-Ref"));
    readout->addWidget(Label(dinSettings_, "lb_chart_OTH", "OTH"));
    QWidget *pmvSws = Panel(dinSettings_, "panel_PMV_SWS");
    auto *psl = new QHBoxLayout(pmvSws);
    psl->setContentsMargins(0, 0, 0, 0);
    psl->addWidget(Label(pmvSws, "lb_PMV_SWS"));
    AddPmvScales(pmvSws, psl,
                 {"chart_PMVcoolSWS", "chart_PMVhotSWS", "lb_PMVcoolSWS", "lb_PMVhotSWS"},
                 QSize(80, 16));
    psl->addWidget(Label(pmvSws, "lb_PPD_SWS"));
    readout->addStretch(1);
    readout->addWidget(pmvSws);
    d4chart->addLayout(readout);
}

// Settings and figures in three columns under the cursor read-out. The button that opens the
// simplified model is returned.
QPushButton *TForm_Zone::BuildDinSettingsGrid(QVBoxLayout *d4chart) {
    auto *d4set = new QGridLayout;
    d4set->setContentsMargins(0, 0, 0, 0);
    d4set->setHorizontalSpacing(6);
    d4set->setVerticalSpacing(1);
    d4chart->addLayout(d4set, 1);
    d4set->addWidget(Label(dinSettings_, "lb_ClimateRefValue1"), 0, 0, 1, 2);
    PlaceSetting(d4set, W<QWidget>("edit_ClimateRefValue"), "Reference temperature [°C]", 1);
    auto *tref = new QScrollBar(Qt::Horizontal, dinSettings_);
    tref->setObjectName("scrollBar_TRef");
    tref->setRange(18, 32);
    d4set->addWidget(tref, 2, 1);
    connect(tref, &QScrollBar::valueChanged, this, [this](int v) {
        if (loading_)
            return;
        W<QLineEdit>("edit_ClimateRefValue")->setText(QString::number(v));
    });
    d4set->addWidget(Label(dinSettings_, "lb_DIN4108"), 3, 0, 1, 2);
    PlaceSetting(d4set, W<QWidget>("edit_maxOTH"), "Limit [Kh]", 4);
    for (QWidget *e : {W<QWidget>("edit_ClimateRefValue"), W<QWidget>("edit_maxOTH")})
        if (e)
            e->setMaximumWidth(60);
    d4set->addWidget(new QLabel("Hours above, Tz:"), 0, 2);
    d4set->addWidget(Label(dinSettings_, "lb_h_Tz"), 0, 3);
    d4set->addWidget(new QLabel("Degree hours, Tz:"), 1, 2);
    d4set->addWidget(Label(dinSettings_, "lb_Kh_Tz"), 1, 3);
    d4set->addWidget(new QLabel("Hours above, Top:"), 2, 2);
    d4set->addWidget(Label(dinSettings_, "lb_h_Top"), 2, 3);
    d4set->addWidget(new QLabel("Degree hours, Top:"), 3, 2);
    d4set->addWidget(Label(dinSettings_, "lb_Kh_Top"), 3, 3);
    d4set->addWidget(new QLabel("Operating hours:"), 0, 4);
    auto *hours2 = new QHBoxLayout;
    hours2->setSpacing(4);
    hours2->addWidget(Label(dinSettings_, "lb_TotNutzStd2"));
    hours2->addWidget(new QLabel("/"));
    hours2->addWidget(Label(dinSettings_, "lb_TotStd2"));
    hours2->addStretch(1);
    d4set->addLayout(hours2, 1, 4);
    // The run's hours are shifted by the daylight saving time.
    auto *daylight = new QHBoxLayout;
    daylight->setSpacing(4);
    auto *sun = new QLabel(dinSettings_);
    sun->setObjectName("img_Sun");
    sun->setPixmap(QPixmap::fromImage(kvgui::NamedPicture("img_Sun")));
    daylight->addWidget(sun);
    daylight->addWidget(Label(dinSettings_, "lb_Sun", "Daylight saving time"));
    daylight->addStretch(1);
    d4set->addLayout(daylight, 3, 4);
    // The long caption has the last row to itself beside the limit, so that the strip fits the
    // window's smallest width.
    auto *simple = new QPushButton(">>> Simplified Model DIN 4108-2 (2013)", dinSettings_);
    simple->setObjectName("lb_SimplMod");
    simple->setFlat(true);
    d4set->addWidget(simple, 4, 2, 1, 3, Qt::AlignLeft);
    d4set->setColumnStretch(4, 1);
    return simple;
}

// The simplified model: the zone's inputs, the partial values and the verdict.
void TForm_Zone::BuildSimplifiedModel(QWidget *d4108) {
    QWidget *proof = Panel(d4108, "panel_Din_4108b");
    proof->setFixedHeight(DinProofHeight);
    auto *pg = new QGridLayout(proof);
    pg->setContentsMargins(4, 2, 4, 2);
    pg->setVerticalSpacing(0);
    const char *const proofLabels[][4][2] = {
        {{"lb_BaseArea", "AN"},
         {"lb_TotWinArea", "Aw"},
         {"lb_incInfDay", "Ventilation"},
         {"lb_incInfNight", ""}},
        {{"lb_SunGlazing", "Sun glazing"},
         {"lb_Cwirk", "Cwirk / AN"},
         {"lb_CwirkType", "Construction"},
         {"lb_gtot", "g,tot"}},
        {{"lb_S1", "S1"}, {"lb_S2", "S2"}, {"lb_fWG", "fWG"}, {"lb_ab", ""}},
        {{"lb_S3", "S3"}, {"lb_S4", "S4"}, {"lb_fneig", "fneig"}, {"lb_S5", "S5"}},
        {{"lb_fnord", "fnord"}, {"lb_S6", "S6"}, {nullptr, nullptr}, {nullptr, nullptr}}};
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 4; ++col)
            if (const char *name = proofLabels[row][col][0]) {
                // A figure without a caption takes the caption's place too.
                const QString caption = proofLabels[row][col][1];
                if (!caption.isEmpty())
                    pg->addWidget(new QLabel(caption, proof), row, 2 * col);
                pg->addWidget(Label(proof, name), row, 2 * col + (caption.isEmpty() ? 0 : 1), 1,
                              caption.isEmpty() ? 2 : 1);
            }
    auto *verdict = new QHBoxLayout;
    verdict->setSpacing(6);
    verdict->addWidget(Label(proof, "lb_Svor"));
    verdict->addWidget(Label(proof, "StaticText54"));
    verdict->addWidget(Label(proof, "lb_Szul"));
    verdict->addWidget(Label(proof, "lb_requirement_SWS"));
    verdict->addStretch(1);
    verdict->addWidget(new QLabel("*) passive cooling: add 0.02, 0.04 or 0.06 to S6", proof));
    pg->addLayout(verdict, 5, 0, 1, 8);
    proof->hide();
}

// DIN EN 15251: the two charts above their settings panel, 178 pixels high, or 50 while
// the points stand against Te (only the first two lines show then).
QWidget *TForm_Zone::BuildDin16798Panel(QWidget *din) {
    QWidget *d16798 = Panel(din, "panel_Din_16798a");
    auto *d6l = new QVBoxLayout(d16798);
    d6l->setContentsMargins(0, 0, 0, 0);
    d6l->setSpacing(0);
    BuildDin16798Charts(d16798, d6l);
    QWidget *d6panel = Panel(d16798, "panel_Din_16798b");
    d6panel->setFixedHeight(178);
    d6panel->installEventFilter(this);
    d6l->addWidget(d6panel);
    // The settings keep their own height inside the panel; a lower panel cuts them off.
    auto *d6content = new QWidget(d6panel);
    d6content->setObjectName("panel_Din_16798b_content");
    auto *d6v = new QVBoxLayout(d6content);
    d6v->setContentsMargins(2, 2, 2, 2);
    d6v->setSpacing(2);
    BuildComfortSettingLines(d6content, d6v);
    BuildComfortLimits(d6content, d6v);
    return d16798;
}

// The comfort chart against the running mean (or Te) and the one against time, each with its
// axis buttons.
void TForm_Zone::BuildDin16798Charts(QWidget *d16798, QVBoxLayout *d6l) {
    auto *d6charts = new QVBoxLayout;
    chart_DIN16798 = MakeChart(d16798, "chart_DIN16798",
                               "Sliding average of the outside temperature  Trm [°C]", "Top [°C]");
    chart_DIN16798a = MakeChart(d16798, "chart_DIN16798a", "TIME [d]", "Top [°C]");
    for (QChartView *v : {chart_DIN16798, chart_DIN16798a}) {
        v->setMinimumHeight(60);
        AddXY<QScatterSeries>(v, "Top", QColor(0, 176, 0));
        const QColor lower[] = {QColor(0, 128, 255), QColor(0, 64, 255), QColor(0, 0, 192)};
        const QColor upper[] = {QColor(255, 128, 0), QColor(255, 64, 0), QColor(192, 0, 0)};
        for (int c = 0; c < 3; ++c)
            AddXY<QLineSeries>(v, "Low " + QString(c == 0 ? "I" : c == 1 ? "II" : "III"), lower[c]);
        for (int c = 0; c < 3; ++c)
            AddXY<QLineSeries>(v, "Up " + QString(c == 0 ? "I" : c == 1 ? "II" : "III"), upper[c]);
        AddXY<QScatterSeries>(v, "Top (HP)", QColor(170, 170, 170));
        const bool adaptive = v == chart_DIN16798;
        // The comfort charts move their axes by whole degrees.
        d6charts->addWidget(
            WithAxisStrips(v, AxisStrip(v, Qt::AlignLeft, adaptive ? "UpDownDIN1" : "UpDownDIN1a",
                                        adaptive ? "UpDownDIN" : "UpDownDINa",
                                        adaptive ? "UpDownDIN2" : "UpDownDIN2a", 1)),
            1);
    }
    d6l->addLayout(d6charts, 1);
}

// Each list is as wide as its longest item, so that any choice reads whole; the settings
// take three lines to fit the window's smallest width. The first two are what shows while
// the points stand against Te.
void TForm_Zone::BuildComfortSettingLines(QWidget *d6content, QVBoxLayout *d6v) {
    auto *line1 = new QHBoxLayout;
    TakeSetting(line1, W<QWidget>("combo_DINRLT"));
    auto *topAgainst = new QComboBox(d6content);
    topAgainst->setObjectName("combo_TopTrmTe");
    topAgainst->addItems({" Top v., vs. Trm ", " Top v., vs. Te "});
    line1->addWidget(topAgainst);
    connect(topAgainst, &QComboBox::currentIndexChanged, this, [this] {
        if (loading_)
            return;
        UpdateZoneForm();
        ShowSummaryKeepingResults();
    });
    auto *hp = new QCheckBox("HP ", d6content);
    hp->setObjectName("chk_HP");
    hp->setChecked(true);
    auto *cp = new QCheckBox("CP ", d6content);
    cp->setObjectName("chk_CP");
    cp->setChecked(true);
    for (QCheckBox *c : {hp, cp}) {
        connect(c, &QCheckBox::toggled, this, [this] {
            if (!loading_)
                ShowSummaryKeepingResults();
        });
        line1->addWidget(c);
    }
    line1->addStretch(1);
    d6v->addLayout(line1);
    auto *line2 = new QHBoxLayout;
    TakeSetting(line2, W<QWidget>("combo_StartDD"), "Cooling period");
    TakeSetting(line2, W<QWidget>("combo_StartMM"));
    TakeSetting(line2, W<QWidget>("combo_EndDD"), "-");
    TakeSetting(line2, W<QWidget>("combo_EndMM"));
    line2->addWidget(Label(d6content, "lb_StartHour"));
    line2->addWidget(new QLabel("-"));
    line2->addWidget(Label(d6content, "lb_EndHour"));
    line2->addStretch(1);
    d6v->addLayout(line2);
    auto *line3 = new QHBoxLayout;
    TakeSetting(line3, W<QWidget>("combo_DINType"), "Room type");
    QWidget *aTrm = Panel(d6content, "panel_aTRm");
    auto *al = new QHBoxLayout(aTrm);
    al->setContentsMargins(0, 0, 0, 0);
    al->addWidget(new QLabel("a (Trm)", aTrm));
    if (QWidget *e = W<QWidget>("edit_aTrm")) {
        e->setMaximumWidth(50);
        al->addWidget(e);
        e->show();
    }
    line3->addWidget(aTrm);
    line3->addStretch(1);
    d6v->addLayout(line3);
}

// Limits of both periods: presets with the counts (a) or the user's own (b).
void TForm_Zone::BuildComfortLimits(QWidget *d6content, QVBoxLayout *d6v) {
    auto *limits = new QHBoxLayout;
    for (int p = 0; p < 2; ++p) {
        const bool heating = p == 0;
        auto *column = new QVBoxLayout;
        column->setSpacing(1);
        auto *category = new QHBoxLayout;
        TakeSetting(category, W<QWidget>(heating ? "combo_DINCategory_HP" : "combo_DINCategory_CP"),
                    heating ? "Heating period" : "Cooling period");
        category->addStretch(1);
        column->addLayout(category);
        QWidget *a = Panel(d6content, heating ? "panel_LimitsHPa" : "panel_LimitsCPa");
        auto *ag = new QGridLayout(a);
        ag->setContentsMargins(0, 0, 0, 0);
        ag->setVerticalSpacing(0);
        ag->addWidget(new QLabel("Work hours", a), 0, 0);
        ag->addWidget(Label(a, heating ? "lb_NutzStd_HP" : "lb_NutzStd_CP"), 0, 1);
        ag->addWidget(new QLabel("Above [h]", a), 1, 0);
        ag->addWidget(Label(a, heating ? "lb_ExceedHour_HP" : "lb_ExceedHour_CP"), 1, 1);
        ag->addWidget(Label(a, heating ? "lb_ExceedPercent_HP" : "lb_ExceedPercent_CP"), 1, 2);
        ag->addWidget(new QLabel("Below [h]", a), 2, 0);
        ag->addWidget(Label(a, heating ? "lb_UnderHour_HP" : "lb_UnderHour_CP"), 2, 1);
        ag->addWidget(Label(a, heating ? "lb_UnderPercent_HP" : "lb_UnderPercent_CP"), 2, 2);
        column->addWidget(a);
        QWidget *b = Panel(d6content, heating ? "panel_LimitsHPb" : "panel_LimitsCPb");
        auto *bg = new QGridLayout(b);
        bg->setContentsMargins(0, 0, 0, 0);
        bg->setVerticalSpacing(0);
        bg->addWidget(new QLabel("I", b), 0, 1);
        bg->addWidget(new QLabel("II", b), 0, 2);
        bg->addWidget(new QLabel("III", b), 0, 3);
        for (int lu = 0; lu < 2; ++lu) {
            const int limit = (heating ? 0 : 2) + lu;
            bg->addWidget(new QLabel(lu == 0 ? "lower" : "upper", b), lu + 1, 0);
            for (int c = 0; c < 3; ++c)
                if (QWidget *e = W<QWidget>(ComfortLimitEditNames[limit][c])) {
                    e->setMaximumWidth(50);
                    bg->addWidget(e, lu + 1, c + 1);
                    e->show();
                }
        }
        column->addWidget(b);
        column->addStretch(1);
        limits->addLayout(column);
    }
    limits->addStretch(1);
    d6v->addLayout(limits);
    d6v->addStretch(1);
}

// Temperature frequency distribution.
QWidget *TForm_Zone::BuildFrequencyPanel(QWidget *din) {
    QWidget *freq = Panel(din, "panel_Temp1a");
    auto *fl = new QHBoxLayout(freq);
    fl->setContentsMargins(0, 0, 0, 0);
    auto *fchart = new QVBoxLayout;
    chartTStd = MakeChart(freq, "chartTStd", "Hours [h]", "Temperatures [°c]");
    AddXY<QLineSeries>(chartTStd, "Tz", Qt::red);
    AddXY<QLineSeries>(chartTStd, "Top", QColor(255, 128, 0));
    AddXY<QLineSeries>(chartTStd, "Te", Qt::cyan);
    // The cursor's ends name the hour it stands at.
    QLineSeries *hours = AddXY<QLineSeries>(chartTStd, "ScrollBar", Qt::green);
    hours->setPointLabelsFormat("@xPoint [h]");
    hours->setPointLabelsColor(Qt::green);
    hours->setPointLabelsVisible(true);
    chartTStd->chart()->legend()->markers(Series(chartTStd, 3)).first()->setVisible(false);
    fchart->addWidget(WithAxisStrips(chartTStd, AxisStrip(chartTStd, Qt::AlignLeft, "UpDownT1",
                                                          "UpDownT", "UpDownT2")),
                      1);
    {
        QMenu *m = ChartMenu(chartTStd, "ZAcopyChart_Temp",
                             {{"MenuItem_T_BG", "Switch background"},
                              {"MenuItem_T1", "Tz    : zone temp."},
                              {"MenuItem_T2", "Top  : operative zone temp."},
                              {"MenuItem_T3", "Te    : ambient temp."},
                              {"MenuItem6", "Copy chart to clipboard"}},
                             3);
        m->insertSection(m->actions().first(), "Chart Data");
        for (int i = 1; i <= 3; ++i) {
            QAction *a = m->findChild<QAction *>("MenuItem_T" + QString::number(i));
            a->setCheckable(true);
            a->setChecked(true);
            connect(a, &QAction::toggled, this,
                    [this, i](bool on) { Series(chartTStd, i - 1)->setVisible(on); });
        }
    }
    scrollBar_TStd = new QScrollBar(Qt::Horizontal, freq);
    scrollBar_TStd->setObjectName("scrollBar_TStd");
    scrollBar_TStd->installEventFilter(this);
    connect(scrollBar_TStd, &QScrollBar::valueChanged, this,
            [this](int v) { OnFrequencySlider(v); });
    fchart->addWidget(scrollBar_TStd);
    fl->addLayout(fchart, 3);
    auto *fg = new QGridLayout;
    fg->addWidget(new QLabel("Operating hours:"), 0, 0);
    fg->addWidget(Label(freq, "lb_TotNutzStd1"), 0, 1);
    fg->addWidget(new QLabel("Simulation hours:"), 1, 0);
    fg->addWidget(Label(freq, "lb_TotStd1"), 1, 1);
    for (int row = 2; row < 4; ++row) {
        QLabel *l = Label(freq, row == 2 ? "lb_UeberTop" : "lb_UeberTStd", "use slider  >");
        l->setWordWrap(true); // room for the note of a zone without operating hours
        fg->addWidget(l, row, 0, 1, 2);
    }
    fg->addWidget(Label(freq, "lb_PercentageTStd", "use slider  >"), 4, 0, 1, 2);
    fg->setRowStretch(5, 1);
    fl->addLayout(fg, 1);
    return freq;
}

// One popup for the three DIN charts: the background switch turns the overheating chart while
// it is shown and both comfort charts always; the copy takes every DIN chart shown, the
// clipboard keeping the last.
void TForm_Zone::BuildDinChartMenu() {
    auto *menu = new QMenu(chart_DIN4108);
    menu->setObjectName("ZAcopyChart_DIN");
    QAction *ground = menu->addAction("Switch background");
    ground->setObjectName("MenuItem_DIN_BG");
    QAction *copy = menu->addAction("Copy chart to clipboard");
    copy->setObjectName("MenuItem15");
    auto toggle = [](QChartView *v) { return ToggleChartBackground(v, nullptr); };
    connect(ground, &QAction::triggered, this, [this, toggle] {
        if (W<QWidget>("panel_Din_4108a")->isVisibleTo(this)) {
            const bool white = ToggleChartBackground(chart_DIN4108, Series(chart_DIN4108, 5));
            // The silver reference line would vanish on the white ground.
            const QColor line = white ? QColor(Qt::blue) : QColor(192, 192, 192);
            Series(chart_DIN4108, 1)->setColor(line);
            W<QFrame>("Shape2")->setStyleSheet("border: 2px solid " + line.name() + ";");
        }
        toggle(chart_DIN16798a);
        const bool white = toggle(chart_DIN16798);
        // The period boxes take the comfort chart's ground.
        for (const char *n : {"chk_HP", "chk_CP"})
            if (QWidget *c = W<QWidget>(n))
                c->setStyleSheet(white ? "background: white; color: black;"
                                       : "background: black; color: white;");
    });
    for (const char *n : {"chk_HP", "chk_CP"})
        if (QWidget *c = W<QWidget>(n))
            c->setStyleSheet("background: black; color: white;");
    connect(copy, &QAction::triggered, this, [this] {
        if (W<QWidget>("panel_Din_4108a")->isVisibleTo(this)) {
            // The cursor is no part of the copy.
            QXYSeries *cursor = Series(chart_DIN4108, 5);
            cursor->setVisible(false);
            kvgui::CopyChartPicture(chart_DIN4108);
            cursor->setVisible(true);
        }
        for (QChartView *v : {chart_DIN16798, chart_DIN16798a})
            if (v->isVisibleTo(this))
                kvgui::CopyChartPicture(v);
    });
    for (QChartView *v : {chart_DIN4108, chart_DIN16798, chart_DIN16798a}) {
        v->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(v, &QWidget::customContextMenuRequested, menu,
                [v, menu](const QPoint &p) { menu->popup(v->mapToGlobal(p)); });
    }
}

// Mouse zoom on the overheating chart, the adaptive comfort chart and the duration curves;
// installed last, so that a drag never reaches the overheating chart's click.
void TForm_Zone::AddChartZoom() {
    for (QChartView *v : {chart_DIN4108, chart_DIN16798, chartTStd})
        new MouseZoom(v, [this] { On_Zoom(); });
    for (const auto &[button, view] :
         std::initializer_list<std::pair<const char *, QChartView *>>{{"UpDownUeT", chart_DIN4108},
                                                                      {"UpDownOTH", chart_DIN4108},
                                                                      {"UpDownDIN", chart_DIN16798},
                                                                      {"UpDownT", chartTStd}})
        connect(W<QPushButton>(button), &QPushButton::clicked, view, [v = view] { ForgetZoom(v); });
}

void TForm_Zone::On_Zoom() {
    // Whichever chart was zoomed, the overheating chart's temperatures follow their data again
    // and its degree hours start at 0; its time axis and the top of the degree hours stay.
    FitValueAxis(chart_DIN4108, Axis(chart_DIN4108, Qt::AlignLeft));
    if (QValueAxis *right = Axis(chart_DIN4108, Qt::AlignRight))
        right->setMin(0);
}

void TForm_Zone::MarkViews() {
    std::vector<QAbstractButton *> buttons;
    QAbstractButton *active = nullptr;
    const int shown = view_ >= 5 ? 5 + evaluation_ : view_;
    for (int i = 1; i <= 7; ++i)
        if (auto *b = W<QPushButton>(("bt_Result" + std::to_string(i)).c_str())) {
            buttons.push_back(b);
            if (i == shown)
                active = b;
        }
    kvgui::MarkViewButtons(buttons, active);
}

void TForm_Zone::FormShow() {
    kvgui::FormLookNames names;
    names.headers = {"panel_1",        "Panel3",  "panel_2", "Panel21",
                     "Panel23",        "Panel22", "Panel2",  "Panel16",
                     "Panel27",        "Panel28", "Panel29", "panel_HeaderSummary",
                     "panel_HeaderDIN"};
    names.infos = {"panel_ScheduleHelp1", "panel_ScheduleHelp2", "panel_InfoThermalComfort"};
    names.formGrids = {"grid_TTH", "grid_TTC", "grid_QhQc"};
    names.resultGrids = {"transGrid"};
    kvgui::ApplyFormLook(this, names);
    kvgui::DrawPageTabs(PageControl1, kvgui::PageTabLook());
    MarkViews();
}

bool TForm_Zone::bt_ResultClick(int view) {
    TVariantData *variant = FindVariantData(Node());
    if (view == 5 && W<QComboBox>("combo_ZoneType")->currentIndex() == 0) {
        kv::CurrentUi().MessageBox("NOTE",
                                   "Option not possible. Choose a zone type first !\r\n\r\n"
                                   "See tab sheet <General Settings> Evaluation DIN 4108-2",
                                   kv::MsgIcon::Information, kv::MsgButtons::Ok);
        return false;
    }
    if (view == 7 && (!variant || variant->VarData.StepsPerHour != 1)) {
        kv::CurrentUi().MessageBox("NOTE",
                                   "Option not possible. Simulation time step must be 60 minutes "
                                   "!\r\n\r\nSee form <Building> tab sheet <General / Simulation>",
                                   kv::MsgIcon::Information, kv::MsgButtons::Ok);
        return false;
    }
    view_ = view;
    QWidget *graph = W<QWidget>("panel_transGraphQh");
    QWidget *tab = W<QWidget>("panel_transTabQh");
    graph->setVisible(view == 1);
    tab->setVisible(view == 2);
    if (view == 1) {
        graph->layout()->addWidget(resultPage);
        resultPage->ShowCharts();
    } else if (view == 2) {
        tab->layout()->addWidget(resultPage);
        resultPage->ShowTable();
        const int row = resultPage->Slider()->value();
        resultPage->TableView()->scrollTo(resultPage->Model()->index(row < 1 ? 2 : row + 2, 0),
                                          QAbstractItemView::PositionAtTop);
    }
    W<QWidget>("panel_TabQh")->setVisible(view == 3);
    W<QWidget>("panel_TabCP")->setVisible(view == 4);
    W<QWidget>("panel_DINa")->setVisible(view >= 5);
    if (view >= 5) {
        FitDinPanelWidth();
        evaluation_ = view - 5;
        W<QComboBox>("combo_DIN")->setCurrentIndex(evaluation_);
    }
    UpdateZoneForm();
    if (view == 4)
        ShowCarpetPlot();
    if (view == 6)
        ShowSummaryKeepingResults();
    DrawShownEvaluation();
    MarkViews();
    return true;
}

void TForm_Zone::RefreshZoneWindow() {
    ShowGeneralSummary();
    ShowCarpetPlot();
}

namespace {
// The rows of the results' table, which form every series' point of a row from one walk of it.
class TableRows : public kvgui::SeriesRows {
public:
    explicit TableRows(std::shared_ptr<const ZoneHourlyTable> table) : table_(std::move(table)) {}
    const ZoneHourlyTable &Table() const { return *table_; }
    void PointsAt(std::size_t k, const std::vector<int> &places, QPointF *points) const override {
        const int r = static_cast<int>(k);
        // A chart holds each of the table's series at most once.
        std::array<Real, ZoneHourlyTable::SeriesCount> values{};
        const std::size_t n = std::min(places.size(), values.size());
        table_->SeriesPoints(r, places.data(), n, values.data());
        const auto x = static_cast<qreal>(table_->X(r));
        for (std::size_t i = 0; i < n; ++i)
            points[i] = {x, static_cast<qreal>(values[i])};
    }

private:
    std::shared_ptr<const ZoneHourlyTable> table_;
};

// A series of the hourly chart read from the results' table where it lies: a year at one-minute
// steps would otherwise be held again by the chart, 18 series of 525,601 points.
class TableSeries : public kvgui::SeriesPoints {
public:
    TableSeries(std::shared_ptr<const TableRows> rows, int series)
        : rows_(std::move(rows)), series_(series) {}
    std::size_t size() const override { return rows_->Table().SeriesRows(series_); }
    QPointF operator[](std::size_t i) const override {
        const int r = static_cast<int>(i);
        Real v = 0;
        rows_->Table().SeriesPoint(series_, r, v);
        return {static_cast<qreal>(rows_->Table().X(r)), static_cast<qreal>(v)};
    }
    const kvgui::SeriesRows *Rows() const override { return rows_.get(); }
    int PlaceInRows() const override { return series_; }

private:
    std::shared_ptr<const TableRows> rows_;
    int series_;
};
} // namespace

kvgui::WholeSeriesWalk &TForm_Zone::BeginResultsChart() {
    // The last points go before the axes are shown, which fits them: the new ones are walked in
    // pieces, not by that fit. Every fill starts from Te, Tz, Qh and Qc on both axes; PMV and
    // PPD can be chosen only with the comfort calculation on.
    for (int s = 0; s < ZoneHourlyTable::SeriesCount; ++s)
        transGraph->SetSeriesPoints(s, nullptr);
    transGraph->SetAxisShown(TResultChart::Side::Left, true);
    transGraph->SetAxisShown(TResultChart::Side::Right, true);
    for (int s = 0; s < ZoneHourlyTable::SeriesCount; ++s)
        transGraph->SetSeriesVisible(s, s == 0 || s == 1 || s == 5 || s == 6);
    const bool comfort = W<QCheckBox>("chk_Comfort")->isChecked();
    for (int s : {3, 4})
        transGraph->SeriesAction(s)->setEnabled(comfort);
    const auto rowsOfTable = std::make_shared<const TableRows>(results_);
    for (int s = 0; s < ZoneHourlyTable::SeriesCount; ++s)
        transGraph->SetSeriesPoints(s, std::make_shared<TableSeries>(rowsOfTable, s));
    return transGraph->BeginWholeWalk();
}

void TForm_Zone::EndResultsChart() {
    transGraph->EndWholeWalk();
    transGraph->ShowWholeTable(*results_);
    OnTimeSlider(resultPage->Slider()->value());
}

void TForm_Zone::OnTimeSlider(int row) {
    if (!results_ || results_->DataRows() == 0)
        return;
    const ZoneHourlyTable &t = *results_;
    const int r = std::clamp(row, 0, t.DataRows() - 1) + 2;
    static const struct {
        int Column;
        const char *Head, *Unit;
    } Titles[ZoneHourlyTable::SeriesCount] = {
        {2, "Te :    ", " °C"},  {3, "Tz :    ", " °C"},  {4, "Top :   ", " °C"},
        {5, "PMV :   ", " "},    {6, "PPD :   ", " %"},   {7, "Qh :    ", " W"},
        {8, "Qc :    ", " W"},   {9, "Qsi :   ", " W"},   {10, "Qinf :  ", " W"},
        {11, "Qvent : ", " W"},  {12, "Qcoup : ", " W"},  {15, "Qint :  ", " W"},
        {16, "Qabs :  ", " W"},  {17, "Itrans :", " W"},  {18, "TT-H :  ", " °C"},
        {19, "TT-C :  ", " °C"}, {20, "Trm  :  ", " °C"}, {21, "WT :    ", ""}};
    for (int s = 0; s < ZoneHourlyTable::SeriesCount; ++s)
        transGraph->SetSeriesTitle(
            s, QString(Titles[s].Head) + Q(t.Cell(r, Titles[s].Column)).trimmed() + Titles[s].Unit);
    transGraph->SetTimeTitle(
        "TIME   (loop = " + QString::number(static_cast<double>(t.SimulationHour(r - 2)), 'f', 2) +
        ")");
    kv::Shared().lb_Loop = std::to_string(row);
    transGraph->SetCursorLabel(Q(t.Cell(r, 1)).trimmed());
    // The comfort read-out at the cursor.
    const bool comfort = W<QCheckBox>("chk_Comfort")->isChecked();
    W<QWidget>("panel_ChartPMV")->setVisible(comfort);
    if (comfort) {
        const QString text = Q(t.Cell(r, 5)).trimmed();
        W<QLabel>("lb_chartPMV")->setText("PMV : " + text);
        DrawPmv(this, {"chart_PMVcool", "chart_PMVhot", "lb_cool", "lb_hot"}, text.toDouble());
    }
}
