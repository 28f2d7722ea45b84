// The variant window's results and summary pages: zone and element results, the
// paired charts and the summary report.
#include "gui/variant/VariantForm.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGraphicsLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHorizontalStackedBarSeries>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include "core/base/Numbers.h"
#include "core/platform/EditorWindow.h"
#include "core/report/SummaryReport.h"
#include "core/shell/MainShared.h"
#include "core/variant/ElementResults.h"
#include "core/variant/VariantWindowState.h"
#include "core/variant/ZoneResults.h"
#include "gui/ChartAxes.h"
#include "gui/ChartViews.h"
#include "gui/EditorWidgets.h"
#include "gui/FormLook.h"
#include "gui/results/ResultPage.h"
#include "gui/variant/VariantFormParts.h"
#include "gui/variant/VariantReportPage.h"

using namespace VarParts;

namespace {

void Rename(QObject *parent, const QString &from, const QString &to) {
    if (auto *a = parent->findChild<QObject *>(from))
        a->setObjectName(to);
}

// Rows of the monthly summary's table.
constexpr int FirstMonthRow = 2, YearRow = 14, PeakHeatingRow = 16, PeakCoolingRow = 17;
const QColor HeatingBars(100, 100, 100), CoolingBars(170, 170, 170);

// The monthly summary laid out around its table, which shows all its rows and columns: each
// month's bars beside the month's row, the year's sums over the cells of the YEAR row, and the
// peaks and extreme zone temperatures on strips beside "Peak heating Qh" and "Peak cooling Qc".
class TMonthSummaryPanel : public QWidget {
public:
    using QWidget::QWidget;
    QLabel *caption = nullptr, *tzMax = nullptr, *tzMin = nullptr;
    QTableWidget *grid = nullptr;
    QChartView *chart = nullptr;

    // The bars' values span lo .. hi (kWh).
    void SetValueRange(double lo, double hi) {
        lo_ = lo;
        hi_ = hi > lo ? hi : lo + 1;
        ApplyValueRange();
    }

    QSize minimumSizeHint() const override {
        const QSize g = GridSize();
        return {g.width() + Gap + MinChartWidth, Top() + g.height()};
    }
    QSize sizeHint() const override {
        const QSize g = GridSize();
        return {g.width() + Gap + 2 * MinChartWidth, Top() + g.height()};
    }

protected:
    void resizeEvent(QResizeEvent *event) override {
        QWidget::resizeEvent(event);
        Place();
    }

private:
    static constexpr int Gap = 6, MinChartWidth = 260;
    double lo_ = 0, hi_ = 1;
    // Round ticks over the values, as many as the plot's width holds.
    void ApplyValueRange() {
        auto *axis = qobject_cast<QValueAxis *>(chart->chart()->axes(Qt::Horizontal).value(0));
        if (!axis)
            return;
        const int steps = kvgui::StepsOnChart(axis, 5);
        const kvgui::NiceScale n = kvgui::NiceNumbers(lo_, hi_, steps);
        kvgui::SetNiceRange(axis, n.lo, n.hi, steps);
    }
    int Top() const { return caption->sizeHint().height() + 4; }
    QSize GridSize() const {
        const int frame = 2 * grid->frameWidth();
        return {grid->horizontalHeader()->length() + frame,
                grid->verticalHeader()->length() + frame};
    }
    // Where a row of the table lies in the panel.
    int RowTop(int row) const {
        return grid->y() + grid->frameWidth() + grid->rowViewportPosition(row);
    }
    void Place() {
        caption->setGeometry(0, 0, width(), caption->sizeHint().height());
        const QSize g = GridSize();
        grid->setGeometry(0, Top(), g.width(), g.height());
        const int x = g.width() + Gap, w = std::max(MinChartWidth, width() - x);
        const int chartTop = grid->y(), h = RowTop(PeakHeatingRow) - chartTop;
        chart->setGeometry(x, chartTop, w, h);
        // The plot spans the month rows exactly, so that each month's bar stands beside its
        // row; the value axis and its title take the YEAR row and the row below. The margin
        // below the plot is what the axis leaves of those rows, known once the chart is laid
        // out.
        QChart *c = chart->chart();
        c->resize(w, h);
        const int top = RowTop(FirstMonthRow) - chartTop, bottom = RowTop(YearRow) - chartTop;
        c->setMargins(QMargins(8, top, 12, 0));
        c->layout()->activate();
        const int below =
            std::max(0, static_cast<int>(std::lround(c->plotArea().bottom())) - bottom);
        c->setMargins(QMargins(8, top, 12, below));
        c->layout()->activate();
        for (const auto &[label, row] : {std::pair{tzMax, PeakHeatingRow}, {tzMin, PeakCoolingRow}})
            label->setGeometry(x, RowTop(row), w, grid->rowHeight(row));
        ApplyValueRange();
    }
};

// A label on a strip of the caption colour, its text white at the right end.
void PeakStrip(QLabel *label) {
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, QColor(154, 166, 190));
    p.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(p);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setContentsMargins(4, 0, 4, 0);
}

} // namespace

void TFormVariant::NameTableMenus() {
    struct Names {
        TResultPage *page;
        QString table, copyTable, copyColumn, hourlyMeans, evaluation, suffix;
    };
    const Names names[] = {
        {resultPage, "transGrid", "MenuItem3", "MenuItem4", "MenuItem4a", "Evaluation1", "1"},
        {collectPage, "grid_Collect", "MenuItem7", "MenuItem8", "MenuItem8a", "Evaluation2", "2"},
        {climatePage, "grid_TI", "MenuItem5", "MenuItem6", "", "Evaluation3", "3"},
    };
    const std::pair<const char *, const char *> items[] = {
        {"MEAN", "mi_MeanVal"},     {"MEAN+", "mi_MeanPositive"}, {"MEAN-", "mi_MeanNegative"},
        {"SUM+", "mi_SumPositive"}, {"SUM-", "mi_SumNegative"},   {"MAX", "mi_Max"},
        {"MIN", "mi_Min"}};
    for (const Names &n : names) {
        Rename(n.page, n.table + "_CopyAll", n.copyTable);
        Rename(n.page, n.table + "_CopyColumn", n.copyColumn);
        if (!n.hourlyMeans.isEmpty())
            Rename(n.page, n.table + "_CopyHourlyMeans", n.hourlyMeans);
        Rename(n.page, n.table + "_Evaluation", n.evaluation);
        for (const auto &[word, name] : items)
            Rename(n.page, n.table + "_" + word, QString(name) + n.suffix);
    }
    resultPage->SetCopyTitleLines([this] {
        // A stopped run's copy says so where the table's second title line stands.
        const QString stopped = StoppedRunText();
        return QStringList{"Variant-Results: \t" + editName->text(),
                           stopped.isEmpty() ? QString(" ") : stopped};
    });
    climatePage->SetCopyTitleLines([this] {
        return QStringList{
            "CLIMATE  DATA", "", "Climate data file: " + lb_TRYOrtFile->text(),
            "Radiation data and incident angle for: Slope = " + combo_Neig->currentText() +
                ", Orientation = " + combo_Ori->currentText(),
            ""};
    });
    // The element table's column copies name the element and the quantity.
    collectPage->SetColumnCopyTitleRows({1, 2});
    AddSmallTableCopy(grid_QhQc, "ZAcopyGrid_Mon", "MenuItem0",
                      [this] { return MonthlySummaryText(); });
    AddSmallTableCopy(gridLayer, "ZAcopyLayer", "MenuItem11", [this] { return LayerTableText(); });
    for (QTableWidget *g : {grid_ClimateSum1, grid_ClimateSum2})
        AddSmallTableCopy(g, g == grid_ClimateSum1 ? "ZAcopyClimate_Mon" : "ZAcopyClimate_Mon2",
                          g == grid_ClimateSum1 ? "MenuItem10" : "MenuItem10b",
                          [this] { return ClimateSummaryText(); });
}

void TFormVariant::AddSmallTableCopy(QTableWidget *grid, const QString &menuName,
                                     const QString &itemName, std::function<QString()> text) {
    auto *menu = new QMenu(this);
    menu->setObjectName(menuName);
    QAction *copy = menu->addAction("Copy table to clipboard");
    copy->setObjectName(itemName);
    connect(copy, &QAction::triggered, this,
            [text = std::move(text)] { QApplication::clipboard()->setText(text()); });
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this,
            [grid, menu](const QPoint &p) { menu->popup(grid->viewport()->mapToGlobal(p)); });
}

QString TFormVariant::MonthlySummaryText() const {
    // The last two rows hold only the peak labels.
    return GridRowsText(grid_QhQc, 0, 15);
}

QString TFormVariant::LayerTableText() const {
    return GridRowsText(gridLayer, 0, gridLayer->rowCount() - 1);
}

QWidget *TFormVariant::BuildResultsPage() {
    auto *page = new QWidget(this);
    auto *lay = new QVBoxLayout(page);
    lay->addLayout(BuildResultViewButtons(page));
    lb_ResultsStopped = Label(page, "lb_ResultsStopped");
    lb_ResultsStopped->setStyleSheet("color: red; font-weight: bold;");
    lb_ResultsStopped->hide();
    lay->addWidget(lb_ResultsStopped);

    BuildResultCharts(page);
    lay->addWidget(resultPage, 1);
    collectPage = new TResultPage("grid_Collect", "scrollBar_Collect", page);
    collectPage->setObjectName("collectPage");
    collectPage->hide();
    lay->addWidget(collectPage, 1);
    lay->addWidget(BuildQuantityChoice(page));

    panel_TabQh = BuildMonthlySummary(page);
    panel_TabQh->hide();
    lay->addWidget(panel_TabQh, 1);

    ConnectResultViews();
    // In a low window the page scrolls rather than press its two charts to a label or two.
    kvgui::ScrollWhatItHolds(page, "scroll_Results");
    return page;
}

QHBoxLayout *TFormVariant::BuildResultViewButtons(QWidget *page) {
    auto *buttons = new QHBoxLayout;
    bt_Result1 = Button(page, "bt_Result1", "Charts");
    bt_Result2 = Button(page, "bt_Result2", "Table");
    bt_Result3 = Button(page, "bt_Result3", "Monthly Summary");
    combo_addTz = Combo(page, "combo_addTz", {});
    combo_addTz->setToolTip("Add additional layer temperature ");
    combo_addQz = Combo(page, "combo_addQz", {});
    combo_addQz->setToolTip("Add additional layer temperature ");
    combo_addTz->hide();
    combo_addQz->hide();
    bt_Result1->setToolTip(" Chart ");
    bt_Result2->setToolTip(" Numerical results ");
    bt_Result3->setToolTip(" Monthly summary (all zones) ");
    buttons->addWidget(kvgui::ViewPanel(page, "panel_res1", bt_Result1));
    buttons->addWidget(kvgui::ViewPanel(page, "panel_res2", bt_Result2));
    buttons->addWidget(kvgui::ViewPanel(page, "panel_res3", bt_Result3));
    buttons->addWidget(combo_addTz);
    buttons->addWidget(combo_addQz);
    buttons->addStretch(1);
    return buttons;
}

void TFormVariant::BuildResultCharts(QWidget *page) {
    resultPage = new TResultPage("transGrid", "scrollBar_Results", page);
    resultPage->setObjectName("resultPage");
    transGraphT = resultPage->AddChart("transGraphT", "T [°C]");
    // The heat-flow title breaks into short lines, so that a chart of the window's smallest height
    // shows it whole.
    transGraphQ = resultPage->AddChart("transGraphQ", "Q [W]<br>(+ heating<br>load)");
    scrollBar_T = resultPage->AddChartSlider(transGraphT, "scrollBar_T");
    scrollBar_Qh = resultPage->AddChartSlider(transGraphQ, "scrollBar_Qh");
    resultPage->SetSyncFlag(&SliderSync);
    resultPage->AddAxisButtons(transGraphT, "UpDownL1", "UpDownL", "UpDownL2");
    resultPage->AddAxisButtons(transGraphQ, "UpDownR1", "UpDownR", "UpDownR2");
    connect(resultPage, &TResultPage::chartRowChanged, this, &TFormVariant::ResultSliderMoved);
    PairCharts(transGraphT, transGraphQ, scrollBar_T, scrollBar_Qh);
    NameResultChartActions();
    for (auto [c, combo] : {std::pair{transGraphT, combo_addTz}, {transGraphQ, combo_addQz}}) {
        c->SetLegendMargins(0, 3);
        c->SetEmptyRangeKeepsAxis(true);
        // The white zone curve and the extra-zone choice stand out on either ground.
        connect(c, &TResultChart::backgroundChanged, this, [c = c, combo = combo](bool black) {
            if (c->SeriesCount() > 4)
                c->Line(4)->setColor(black ? Qt::white : Qt::black);
            combo->setStyleSheet(QString("QComboBox { background: %1; color: rgb(0, 128, 0); }")
                                     .arg(black ? "black" : "white"));
        });
    }
    AddResultCurves();
}

void TFormVariant::NameResultChartActions() {
    transGraphT->BackgroundAction()->setObjectName("mi_Background_ResultTz");
    transGraphQ->BackgroundAction()->setObjectName("mi_Background_ResultQz");
    transGraphT->LegendAction()->setObjectName("MenuItemLegend1");
    transGraphQ->LegendAction()->setObjectName("MenuItemLegend2");
    transGraphT->ValuesAction()->setObjectName("MenuItemTValues");
    transGraphQ->ValuesAction()->setObjectName("MenuItemQValues");
    transGraphT->CopyAction()->setObjectName("CopyToClipboard_T");
    transGraphQ->CopyAction()->setObjectName("CopyToClipboard_Q");
    transGraphT->ValueLabel()->setObjectName("lb_SeriesValueT");
    transGraphQ->ValueLabel()->setObjectName("lb_SeriesValueQ");
}

void TFormVariant::AddResultCurves() {
    const QColor colours[] = {
        Qt::blue, Qt::red, Qt::yellow, Qt::cyan, Qt::white, QColor(255, 128, 0), QColor(0, 185, 0)};
    const QColor qColours[] = {
        Qt::gray, Qt::red, Qt::yellow, Qt::cyan, Qt::white, QColor(255, 128, 0), QColor(0, 185, 0)};
    transGraphT->AddSeries("Te :   ", colours[0]);
    transGraphQ->AddSeries("Qtot : ", qColours[0], true);
    for (int i = 1; i <= 6; ++i) {
        transGraphT->AddSeries(QString("Tz%1 :  ").arg(i), colours[i]);
        transGraphQ->AddSeries(QString("Qz%1 :  ").arg(i), qColours[i]);
    }
    for (int i = 0; i <= 6; ++i) {
        transGraphT->SeriesAction(i)->setObjectName(QString("MenuItemT%1").arg(i));
        transGraphQ->SeriesAction(i)->setObjectName(QString("MenuItemQ%1").arg(i));
    }
    // The menus name the curves; the values at the slider stand in the legend.
    transGraphT->SetSeriesItemText(0, "Te");
    transGraphQ->SetSeriesItemText(0, "Qtot (all zones)");
    for (int i = 1; i <= 5; ++i) {
        transGraphT->SetSeriesItemText(i, QString("Tz%1").arg(i));
        transGraphQ->SetSeriesItemText(i, QString("Qz%1").arg(i));
    }
    transGraphT->SetSeriesItemText(6, "Additional Tz");
    transGraphQ->SetSeriesItemText(6, "Additional Qz");
}

QWidget *TFormVariant::BuildQuantityChoice(QWidget *page) {
    auto *collect = new QWidget(page);
    collect->setObjectName("panel_Collect");
    panel_Collect = collect;
    // The four choices two by two and the legend under them: whole in the narrowest window.
    auto *cl = new QGridLayout(collect);
    rb_TQ_Zone = new QRadioButton("Zone temp. / energy demand ", collect);
    rb_TQ_Zone->setObjectName("rb_TQ_Zone");
    rb_Tsi = new QRadioButton("Inside surface temperatures ", collect);
    rb_Tsi->setObjectName("rb_Tsi");
    rb_Tse = new QRadioButton("Outside surface temperatures ", collect);
    rb_Tse->setObjectName("rb_Tse");
    rb_Itrans = new QRadioButton("Incomming solar radiation ", collect);
    rb_Itrans->setObjectName("rb_Itrans");
    rb_TQ_Zone->setChecked(true);
    int q = 0;
    for (QRadioButton *rb : {rb_TQ_Zone, rb_Tsi, rb_Tse, rb_Itrans}) {
        cl->addWidget(rb, q / 2, q % 2);
        connect(rb, &QRadioButton::toggled, this, [this, q](bool on) {
            if (on)
                FillElementResults(q);
        });
        ++q;
    }
    panel_Legende = Label(collect, "panel_Legende",
                          "Legend:   Te    : ambient air temperature   Tz    : zone air "
                          "temperature\n               Qz    : zone heating (+) and cooling (-) "
                          "demand   Qtot  : total heating and cooling demand of all zones");
    panel_Legende->setWordWrap(true);
    cl->addWidget(panel_Legende, 2, 0, 1, 3);
    cl->setColumnStretch(2, 1);
    // The gauge shows while an element quantity is chosen, when the legend is hidden.
    panel_CollectElement = new QWidget(collect);
    panel_CollectElement->setObjectName("panel_CollectElement");
    auto *gaugeRow = new QHBoxLayout(panel_CollectElement);
    gaugeRow->setContentsMargins(0, 0, 0, 0);
    gauge_CollectElement = new QProgressBar(panel_CollectElement);
    gauge_CollectElement->setObjectName("gauge_CollectElement");
    gauge_CollectElement->setTextVisible(false);
    gauge_CollectElement->setFixedWidth(120);
    gaugeRow->addWidget(gauge_CollectElement);
    panel_CollectElement->hide();
    cl->addWidget(panel_CollectElement, 0, 2, 2, 1, Qt::AlignLeft | Qt::AlignVCenter);
    for (QRadioButton *rb : {rb_TQ_Zone, rb_Tsi, rb_Tse, rb_Itrans})
        connect(rb, &QRadioButton::toggled, this,
                [this] { panel_Legende->setVisible(rb_TQ_Zone->isChecked()); });
    return collect;
}

void TFormVariant::ConnectResultViews() {
    connect(bt_Result1, &QPushButton::clicked, this, [this] { ShowResultsView(1); });
    connect(bt_Result2, &QPushButton::clicked, this, [this] {
        ShowResultsView(2);
        FillElementResults(rb_TQ_Zone->isChecked() ? 0
                           : rb_Tsi->isChecked()   ? 1
                           : rb_Tse->isChecked()   ? 2
                                                   : 3);
    });
    connect(bt_Result3, &QPushButton::clicked, this, [this] { ShowResultsView(3); });
    connect(combo_addTz, &QComboBox::currentIndexChanged, this,
            [this] { SetAddZoneSeries(transGraphT, combo_addTz, true); });
    connect(combo_addQz, &QComboBox::currentIndexChanged, this,
            [this] { SetAddZoneSeries(transGraphQ, combo_addQz, false); });
    connect(transGraphT->SeriesAction(6), &QAction::toggled, combo_addTz, &QWidget::setVisible);
    connect(transGraphQ->SeriesAction(6), &QAction::toggled, combo_addQz, &QWidget::setVisible);
}

QWidget *TFormVariant::BuildMonthlySummary(QWidget *parent) {
    auto *panel = new TMonthSummaryPanel(parent);
    panel->setObjectName("panel_TabQh");
    panel->caption = ResultCaptionStrip("caption_TabQh", "Monthly Summary (all zones)", panel);
    BuildMonthTable(panel);
    panel->grid = grid_QhQc;
    MarkBarColours();
    BuildYearSums();
    BuildPeakStrips(panel);
    panel->tzMax = lb_Tzmax;
    panel->tzMin = lb_Tzmin;
    panel->chart = BuildMonthBars(panel);
    panel->SetValueRange(0, 1);
    return panel;
}

void TFormVariant::BuildMonthTable(QWidget *panel) {
    grid_QhQc = new QTableWidget(18, 3, panel);
    grid_QhQc->setObjectName("grid_QhQc");
    grid_QhQc->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_QhQc->horizontalHeader()->hide();
    grid_QhQc->verticalHeader()->hide();
    grid_QhQc->verticalHeader()->setDefaultSectionSize(18);
    grid_QhQc->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_QhQc->horizontalHeader()->setDefaultSectionSize(100);
    grid_QhQc->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_QhQc->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const char *months[] = {" January",   " February", " March",    " April",
                            " May",       " June",     " July",     " August",
                            " September", " October",  " November", " December"};
    auto set = [this](int row, int col, const QString &t) {
        grid_QhQc->setItem(row, col, new QTableWidgetItem(t));
    };
    set(0, 0, " MONTH");
    for (int m = 0; m < 12; ++m)
        set(m + FirstMonthRow, 0, months[m]);
    set(YearRow, 0, " YEAR");
    set(15, 0, " ");
    set(PeakHeatingRow, 0, " Peak heating Qh");
    set(PeakCoolingRow, 0, " Peak cooling Qc");
    set(0, 1, "     Q-heating");
    set(1, 1, "       [kWh]");
    set(0, 2, "     Q-cooling");
    set(1, 2, "       [kWh]");
    // The titles of the first column whole; the value columns as wide as the grid's.
    grid_QhQc->resizeColumnToContents(0);
    grid_QhQc->setColumnWidth(0, std::max(100, grid_QhQc->columnWidth(0) + 4));
}

void TFormVariant::MarkBarColours() {
    // Squares in the bars' colours mark the two value columns.
    for (const auto &[name, column, colour] :
         {std::tuple{"StaticText16", 1, HeatingBars}, {"StaticText24", 2, CoolingBars}}) {
        auto *cell = new QWidget(grid_QhQc);
        auto *row = new QHBoxLayout(cell);
        row->setContentsMargins(4, 0, 0, 0);
        auto *square = new QLabel(cell);
        square->setObjectName(name);
        square->setFixedSize(10, 10);
        square->setStyleSheet("background: " + colour.name() + "; border: 1px solid grey;");
        row->addWidget(square);
        row->addStretch(1);
        grid_QhQc->setCellWidget(0, column, cell);
    }
}

void TFormVariant::BuildYearSums() {
    lb_QhYear = Label(grid_QhQc, "lb_QhYear");
    lb_QcYear = Label(grid_QhQc, "lb_QcYear");
    for (const auto &[label, column] : {std::pair{lb_QhYear, 1}, {lb_QcYear, 2}}) {
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        // The label covers the cell's own figure, which the table's copy reads.
        label->setAutoFillBackground(true);
        label->setBackgroundRole(QPalette::Base);
        label->setIndent(3);
        grid_QhQc->setCellWidget(YearRow, column, label);
    }
}

void TFormVariant::BuildPeakStrips(QWidget *panel) {
    lb_Qhmax = Label(grid_QhQc, "lb_Qhmax");
    lb_Qcmax = Label(grid_QhQc, "lb_Qcmax");
    for (const auto &[label, row] :
         {std::pair{lb_Qhmax, PeakHeatingRow}, {lb_Qcmax, PeakCoolingRow}}) {
        PeakStrip(label);
        grid_QhQc->setSpan(row, 1, 1, 2);
        grid_QhQc->setCellWidget(row, 1, label);
    }
    lb_Tzmax = Label(panel, "lb_Tzmax");
    lb_Tzmin = Label(panel, "lb_Tzmin");
    PeakStrip(lb_Tzmax);
    PeakStrip(lb_Tzmin);
}

QChartView *TFormVariant::BuildMonthBars(QWidget *panel) {
    auto *chart = new QChart;
    chart->setBackgroundBrush(QColor(234, 234, 244));
    chart->setBackgroundRoundness(0);
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->legend()->hide();
    chart_QhQc = new QChartView(panel);
    chart_QhQc->setObjectName("chart_QhQc");
    chart_QhQc->setFrameShape(QFrame::NoFrame);
    SetViewChart(chart_QhQc, chart);
    auto *bars = new QHorizontalStackedBarSeries;
    bars->setBarWidth(0.7);
    for (const auto &[name, title, colour] : {std::tuple{"HorizBarSeries1", "Heating", HeatingBars},
                                              {"Series4", "Cooling", CoolingBars}}) {
        auto *months = new QBarSet(title);
        months->setObjectName(name);
        months->setColor(colour);
        months->setBorderColor(colour);
        for (int m = 0; m < 12; ++m)
            months->append(0);
        bars->append(months);
    }
    chart->addSeries(bars);
    // The months run down beside the table's month rows, January at the top; the rows name them.
    // A horizontal bar chart counts its bars from the bottom up: month m is bar 11 - m.
    auto *monthAxis = new QBarCategoryAxis;
    for (int m = 11; m >= 0; --m)
        monthAxis->append(QString::number(m + 1));
    monthAxis->setLabelsVisible(false);
    auto *energy = new QValueAxis;
    energy->setTitleText("[kWh]");
    // A point smaller, the axis and its title fit the two rows below the months.
    for (auto [font, set] : {std::pair{energy->labelsFont(), &QValueAxis::setLabelsFont},
                             std::pair{energy->titleFont(), &QValueAxis::setTitleFont}}) {
        font.setPointSizeF(font.pointSizeF() - 1);
        (energy->*set)(font);
    }
    energy->setLabelFormat("%g");
    chart->addAxis(monthAxis, Qt::AlignLeft);
    chart->addAxis(energy, Qt::AlignBottom);
    bars->attachAxis(monthAxis);
    bars->attachAxis(energy);
    // The panel ticks it as its plot's width allows.
    energy->setProperty("kvOwnTicks", true);
    return chart_QhQc;
}

void TFormVariant::FillMonthlyChart(const std::array<Real, 12> &heatingKWh,
                                    const std::array<Real, 12> &coolingKWh) {
    const auto *bars =
        qobject_cast<QHorizontalStackedBarSeries *>(chart_QhQc->chart()->series().value(0));
    if (!bars)
        return;
    QBarSet *heating = bars->barSets().value(0), *cooling = bars->barSets().value(1);
    qreal lo = 0, hi = 0;
    for (std::size_t m = 0; m < 12; ++m) {
        // Cooling extends to the left of zero, heating to the right.
        const auto h = static_cast<qreal>(heatingKWh[m]), c = static_cast<qreal>(coolingKWh[m]);
        heating->replace(11 - static_cast<int>(m), h);
        cooling->replace(11 - static_cast<int>(m), c);
        hi = std::max({hi, h, c});
        lo = std::min({lo, h, c});
    }
    static_cast<TMonthSummaryPanel *>(panel_TabQh)->SetValueRange(lo, hi);
}

QWidget *TFormVariant::BuildSummaryPage() {
    reportPage = new TVariantReportPage(this);
    sgrid_BT = reportPage->sgrid_BT;
    gridLayer = reportPage->gridLayer;
    memo_Summary = reportPage->memo_Summary;
    panel_ModifyLayer = reportPage->panel_ModifyLayer;
    StaticText60 = reportPage->StaticText60;
    lb_ReportStopped = reportPage->lb_ReportStopped;
    return reportPage;
}

// ---------------------------------------------------------------- results

void TFormVariant::SetAddZoneSeries(TResultChart *chart, QComboBox *combo, bool temperature) {
    if (busy_ || !zoneTable_ || combo->currentIndex() < 0)
        return;
    const int zone = 5 + combo->currentIndex();
    if (zone >= zoneTable_->ZoneCount())
        return;
    resultPage->FillSeriesFromColumn(
        chart, 6, temperature ? zoneTable_->TzColumn(zone) : zoneTable_->QzColumn(zone));
    chart->SetSeriesTitle(6, combo->currentText());
    chart->SetSeriesVisible(6, true);
    chart->FitValues();
}

void TFormVariant::ShowZoneResults() {
    // The steps of the last showing end first: the window never shows half of two.
    zoneSteps_.Finish();
    if (elementTableDue_)
        FillElementTable();
    TVariantData *v = TreeVariant();
    if (!v)
        return;
    // The columns the run read show in their lists while the window holds no change of the
    // user's; a window holding changes keeps its lists as the user left them.
    if (!IsModified()) {
        if (v->VarData.ExtFileInUse)
            FillExtColumnLists(*v);
        for (auto [c, index] : {std::pair{combo_extFileTsky, v->VarData.TskyColumn},
                                {combo_extFileTamb, v->VarData.TambColumn},
                                {combo_extFileTe, v->VarData.TeColumn},
                                {combo_extFileIdir, v->VarData.IdirColumn},
                                {combo_extFileIdif, v->VarData.IdifColumn}}) {
            SetIndex(c, v->VarData.ExtFileInUse ? index : -1);
            // The column the run read is shown; the variant keeps the one it holds.
            Shown.Note(c);
        }
    }
    lb_NoValidData->hide();
    ShowStoppedMark();
    if (!v->VarData.ResultsValid) {
        lb_NoValidData->show();
        lb_CT->setText("START SIMULATION");
        lb_CT->show();
        rb_TQ_Zone->setChecked(true);
        for (QRadioButton *rb : {rb_Tsi, rb_Tse, rb_Itrans})
            rb->setEnabled(false);
        return;
    }
    for (QRadioButton *rb : {rb_Tsi, rb_Tse, rb_Itrans})
        rb->setEnabled(true);
    busy_ = true;
    zoneTable_ = std::make_shared<kv::ZoneResultTable>(kv::ZoneResultInputOf(Node()));
    const kv::ZoneResultTable &t = *zoneTable_;
    // The columns of many zones are measured in the pieces that follow when the window is
    // filled in pieces.
    resultPage->SetTable(zoneTable_, kv::RefreshInPieces());
    resultPage->SetStepsPerHour(v->VarData.StepsPerHour);
    collectPage->SetStepsPerHour(v->VarData.StepsPerHour);
    if (!rb_TQ_Zone->isChecked())
        FillElementResults(rb_Tsi->isChecked() ? 1 : rb_Tse->isChecked() ? 2 : 3);
    const int Z = t.ZoneCount();
    for (TResultChart *c : {transGraphT, transGraphQ})
        for (int i = 0; i < c->SeriesCount(); ++i) {
            c->SetSeries(i, {});
            c->SetSeriesVisible(i, false);
        }
    resultPage->FillSeriesFromColumn(transGraphT, 0, 2);
    resultPage->FillSeriesFromColumn(transGraphQ, 0, t.QtotColumn());
    transGraphT->SetSeriesVisible(0, true);
    transGraphQ->SetSeriesVisible(0, true);
    for (int j = 0; j < Z && j < 5; ++j) {
        resultPage->FillSeriesFromColumn(transGraphT, j + 1, t.TzColumn(j));
        resultPage->FillSeriesFromColumn(transGraphQ, j + 1, t.QzColumn(j));
        transGraphT->SetSeriesVisible(j + 1, true);
        transGraphQ->SetSeriesVisible(j + 1, true);
        transGraphT->SetSeriesItemText(j + 1, QString("Tz%1: ").arg(j + 1) + Q(t.ZoneName(j)));
        transGraphQ->SetSeriesItemText(j + 1, QString("Qz%1: ").arg(j + 1) + Q(t.ZoneName(j)));
    }
    for (int i = 1; i <= 6; ++i) {
        transGraphT->SeriesAction(i)->setEnabled(i <= std::min(Z, 5));
        transGraphQ->SeriesAction(i)->setEnabled(i <= std::min(Z, 5));
    }
    {
        const QSignalBlocker bt(combo_addTz), bq(combo_addQz);
        combo_addTz->clear();
        combo_addQz->clear();
        combo_addTz->hide();
        combo_addQz->hide();
        if (Z > 5) {
            transGraphT->SeriesAction(6)->setEnabled(true);
            transGraphQ->SeriesAction(6)->setEnabled(true);
            for (int k = 5; k < Z; ++k) {
                combo_addTz->addItem(Q(t.Cell(0, t.TzColumn(k))));
                combo_addQz->addItem(Q(t.Cell(0, t.QzColumn(k))));
            }
            combo_addTz->setCurrentIndex(0);
            combo_addQz->setCurrentIndex(0);
        }
    }
    busy_ = false;
    // The charts fitted to the period (a walk of every hour of the whole, the zones' sum among
    // them) and the sums: each a step of its own where the window is filled in pieces.
    const S_Variant_Data &d = v->VarData;
    const qreal from = d.StartDayOfYear + 2, to = d.EndDayOfYear + 2;
    // The zones' total load is summed first, some sixty thousand terms a piece, and the summary
    // walked as many terms (a zone of a row) a piece: a few million instructions, but a megabyte
    // of series read from a thousand places, whose time is the memory's, not the instructions'
    // (a quarter of a million terms a piece held the window for 90-120 ms at 500 zones, most of it
    // waiting for the reads). The pace lets the events through between as many as fit its time.
    const std::shared_ptr<kv::ZoneResultTable> table = zoneTable_;
    constexpr int TermsAPiece = 1 << 16;
    const int zonesAPiece = std::max(1, TermsAPiece / std::max(1, t.DataRows()));
    const auto summary = std::make_shared<kv::ZoneResultTable::SummaryWalk>(*table);
    const int rowsAPiece = std::max(1, TermsAPiece / std::max(1, Z));
    std::vector<kvgui::RefreshSteps::Step> steps;
    steps.push_back([table, zonesAPiece] { return table->SumLoads(zonesAPiece); });
    for (TResultChart *c : {transGraphT, transGraphQ})
        steps.push_back([c, from, to] {
            c->SetFullRange(from, to);
            return false;
        });
    steps.push_back([this, table, summary, rowsAPiece] {
        if (summary->Next(rowsAPiece))
            return true;
        ShowZoneSums(summary->Result());
        return false;
    });
    zoneSteps_.Begin(std::move(steps));
}

void TFormVariant::ShowZoneSums(const kv::ZoneResultSummary &sums) {
    const kv::ZoneSummaryTexts s = kv::SummaryTexts(sums);
    for (int m = 0; m < 13; ++m) {
        grid_QhQc->setItem(m + 2, 1, new QTableWidgetItem(Q(s.Heating[static_cast<size_t>(m)])));
        grid_QhQc->setItem(m + 2, 2, new QTableWidgetItem(Q(s.Cooling[static_cast<size_t>(m)])));
    }
    {
        std::array<Real, 12> heating{}, cooling{};
        for (std::size_t m = 0; m < 12; ++m) {
            heating[m] = sums.HeatingWh[m] * 0.001L;
            cooling[m] = sums.CoolingWh[m] * 0.001L;
        }
        FillMonthlyChart(heating, cooling);
    }
    lb_QhYear->setText(Q(s.Heating[12]));
    lb_QcYear->setText(Q(s.Cooling[12]));
    lb_Qhmax->setText(Q(s.Qhmax));
    lb_Qcmax->setText(Q(s.Qcmax));
    lb_Tzmax->setText(Q(s.Tzmax));
    lb_Tzmin->setText(Q(s.Tzmin));
}

void TFormVariant::PairCharts(TResultChart *a, TResultChart *b, QScrollBar *sa, QScrollBar *sb) {
    // One legend switch and one background switch for both charts of a page.
    for (TResultChart *c : {a, b}) {
        connect(c, &TResultChart::legendKeyPressed, this, [this, a, b] {
            const bool show = !a->chart()->legend()->isVisible();
            for (TResultChart *x : {a, b}) {
                x->SetLegendVisible(show);
                const QSignalBlocker block(x->LegendAction());
                x->LegendAction()->setChecked(show);
            }
            if (a == transGraphT) {
                combo_addTz->setVisible(show && transGraphT->SeriesVisible(6) &&
                                        combo_addTz->count() > 0);
                combo_addQz->setVisible(show && transGraphQ->SeriesVisible(6) &&
                                        combo_addQz->count() > 0);
            }
        });
        TResultChart *other = c == a ? b : a;
        connect(c->BackgroundAction(), &QAction::triggered, other, &TResultChart::ToggleBackground);
    }
    // A double click after a zoom with the mouse puts the slider back where a slider of the
    // window last was; only over valid results.
    for (auto [c, s] : {std::pair{a, sa}, {b, sb}})
        connect(c, &TResultChart::doubleClicked, this, [this, s = s] {
            const TVariantData *v = TreeVariant();
            if (!v || !v->VarData.ResultsValid)
                return;
            if (const auto loop = kv::ParseInt(kv::Shared().lb_Loop))
                s->setValue(static_cast<int>(*loop));
        });
}

void TFormVariant::ResultSliderMoved(TResultChart *chart, int row) {
    const TVariantData *v = TreeVariant();
    if (!zoneTable_ || !v || !v->VarData.ResultsValid)
        return;
    const kv::ZoneResultTable &t = *zoneTable_;
    const int r = t.TitleRows() + row;
    const int Z = t.ZoneCount();
    auto cell = [&](int column) { return Q(t.Cell(r, column)); };
    auto title = [&](int column) { return Q(t.Cell(0, column)); };
    if (chart == transGraphT) {
        chart->SetSeriesTitle(0, "Te :   " + cell(2) + " °C");
        for (int j = 0; j < Z && j < 5; ++j)
            chart->SetSeriesTitle(j + 1,
                                  title(t.TzColumn(j)) + " :  " + cell(t.TzColumn(j)) + " °C");
        if (combo_addTz->isVisible() && combo_addTz->currentIndex() >= 0) {
            const int c = t.TzColumn(5 + combo_addTz->currentIndex());
            chart->SetSeriesTitle(6, title(c) + " : " + cell(c) + " °C");
        }
    } else {
        chart->SetSeriesTitle(0, "Qtot : " + cell(t.QtotColumn()) + " W");
        for (int j = 0; j < Z && j < 5; ++j)
            chart->SetSeriesTitle(j + 1,
                                  title(t.QzColumn(j)) + " :  " + cell(t.QzColumn(j)) + " W");
        if (combo_addQz->isVisible() && combo_addQz->currentIndex() >= 0) {
            const int c = t.QzColumn(5 + combo_addQz->currentIndex());
            chart->SetSeriesTitle(6, title(c) + " : " + cell(c) + " W");
        }
    }
    const Real hour = 24 * (t.X(row) - 2);
    chart->SetTimeTitle("TIME   (loop = " + Q(kv::FixedText(hour, 8, 2)) + ")");
    if (QScrollBar *s = resultPage->ChartSlider(chart))
        kv::Shared().lb_Loop = std::to_string(s->value());
}

void TFormVariant::ShowResultsView(int view) {
    resultsView_ = view;
    QPushButton *buttons[] = {bt_Result1, bt_Result2, bt_Result3};
    kvgui::MarkViews({bt_Result1, bt_Result2, bt_Result3}, buttons[view - 1]);
    if (view == 1)
        resultPage->ShowCharts();
    else if (view == 2)
        resultPage->ShowTable();
    // The quantity's choice belongs to the table; the element table stands in the zone
    // table's place.
    const bool elements = !rb_TQ_Zone->isChecked();
    resultPage->setVisible(view == 1 || (view == 2 && !elements));
    collectPage->setVisible(view == 2 && elements);
    panel_Collect->setVisible(view == 2);
    panel_TabQh->setVisible(view == 3);
}

void TFormVariant::FillElementResults(int quantity) {
    if (quantity == 0) {
        ShowResultsView(resultsView_);
        return;
    }
    const kv::ElementQuantity q = quantity == 1   ? kv::ElementQuantity::Tsi
                                  : quantity == 2 ? kv::ElementQuantity::Tse
                                                  : kv::ElementQuantity::Itrans;
    // The gauge stands over the hours of the run while the table is built and shown.
    const TVariantData *v = TreeVariant();
    panel_CollectElement->show();
    gauge_CollectElement->setRange(0, std::max(1, v ? v->VarData.HourCounter - 1 : 1));
    gauge_CollectElement->setValue(0);
    elementTable_ = std::make_shared<kv::ElementResultTable>(kv::ElementResultInputOf(Node(), q));
    collectPage->SetTable(elementTable_);
    ShowResultsView(resultsView_);
    gauge_CollectElement->setValue(gauge_CollectElement->maximum());
    panel_CollectElement->hide();
}

void TFormVariant::FillElementTable() {
    elementTableDue_ = false;
    if (built_)
        elementSteps_.Begin(reportPage->ElementTableSteps());
    ShowStoppedMark();
}

bool TFormVariant::NextRefreshPiece() {
    return climateSteps_.Next() || elementSteps_.Next() || reportSteps_.Next() ||
           zoneSteps_.Next() || resultPage->NextMeasurePiece() || TEditorBase::NextRefreshPiece();
}

void TFormVariant::WriteSummaryReport() {
    if (!built_)
        return;
    // A report composed whole ends one still going on in steps first; one in steps follows it.
    if (kv::RefreshInPieces()) {
        reportSteps_.Begin(reportPage->SummaryReportSteps());
    } else {
        reportSteps_.Finish();
        reportPage->WriteSummaryReport();
    }
}
