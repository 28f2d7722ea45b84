// The results page of the editor of an element between zones: the hourly table with its flag,
// coupling and sublayer columns, the time chart's sixteen series in a left (temperatures, flags)
// and a right (flows) group with their menu items, the sublayer selector and the table's menu.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineSeries>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <algorithm>
#include <cmath>
#include <functional>

#include "core/adjacent/AdjacentHourResults.h"
#include "core/base/Numbers.h"
#include "core/results/ResultTable.h"
#include "core/shell/MainShared.h"
#include "core/variant/VariantElement.h"
#include "gui/EditorWidgets.h"
#include "gui/adjacent/BTAdjForm.h"
#include "gui/results/ResultPage.h"

namespace {

QString Q(const std::string &s) { return QString::fromStdString(s); }

using Side = TResultChart::Side;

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

// Series colours by index; 1 and 7 are white on the black ground and black on the white one.
const QColor SeriesColours[kv::AdjChartSeriesCount] = {Qt::gray,
                                                       Qt::white,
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

// The menu item of each group in the menu's order.
const int LeftItems[] = {7, 8, 11, 9, 10, 12};
const int RightItems[] = {13, 14, 0, 1, 2, 3, 4, 5, 6};

// The series an item switches (series 15 follows the item of series 14).
int SeriesOfItem(int n) {
    for (int i = 0; i < kv::AdjChartSeriesCount; ++i)
        if (kv::AdjChartSeriesAt(i).MenuItem == n)
            return i;
    return -1;
}

// The chart's keys (zoom digits, space, "b", "l", "y") typed on the time slider, while there
// are results to show.
class SliderKeysToChart : public QObject {
public:
    SliderKeysToChart(TResultChart *chart, std::function<bool()> results, QObject *parent)
        : QObject(parent), chart_(chart), results_(std::move(results)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        const bool chartKey =
            text.size() == 1 && (text[0].isDigit() || QString(" bly").contains(text[0]));
        if (!chartKey)
            return QObject::eventFilter(watched, event);
        if (results_())
            QCoreApplication::sendEvent(chart_, event);
        return true;
    }

private:
    TResultChart *chart_;
    std::function<bool()> results_;
};

} // namespace

QAction *TFormBTAdj::MenuItemTQ(int n) const {
    const int s = SeriesOfItem(n);
    return s < 0 || !transGraph ? nullptr : transGraph->SeriesAction(s);
}

void TFormBTAdj::BuildResultChart() {
    for (int i = 0; i < kv::AdjChartSeriesCount; ++i) {
        const kv::LayeredChartSeries &s = kv::AdjChartSeriesAt(i);
        transGraph->AddSeries(s.Title, SeriesColours[i], s.RightAxis ? Side::Right : Side::Left);
        QAction *item = transGraph->SeriesAction(i);
        item->setObjectName(i == 15 ? QString("MenuItemTQ12_zone2")
                                    : "MenuItemTQ" + QString::number(s.MenuItem));
        transGraph->SetSeriesItemText(i, ItemCaptions[s.MenuItem]);
    }
    // One item switches the flags of both zones.
    transGraph->SeriesAction(15)->setVisible(false);
    connect(transGraph->SeriesAction(14), &QAction::toggled, this, [this](bool on) {
        transGraph->SetSeriesVisible(15, on);
        if (on)
            FillSeries({15});
    });
    // A series is filled when it is first drawn.
    for (int i = 0; i < kv::AdjChartSeriesCount; ++i)
        connect(transGraph->SeriesAction(i), &QAction::toggled, this, [this, i](bool on) {
            if (on)
                FillSeries({i});
        });
    transGraph->SetAxisTitle(Side::Left, "T [°C]");
    transGraph->SetAxisTitle(Side::Right, "Q [W]");
    transGraph->SetValueTitleChars(9);
    transGraph->AxisAction(Side::Left)->setObjectName("MenuItemTQleftAxis");
    transGraph->AxisAction(Side::Right)->setObjectName("MenuItemTQrightAxis");
    transGraph->ValuesAction()->setObjectName("MenuItemTQValues");
    transGraph->BackgroundAction()->setObjectName("mi_Background");
    transGraph->LegendAction()->setObjectName("MenuItemLegend");
    transGraph->CopyAction()->setObjectName("CopyClipboard");
    transGraph->ValueLabel()->setObjectName("lb_SeriesValue");
    transGraph->Popup()->setObjectName("ChartPopup");
    resultPage->AddAxisButtons(transGraph, "UpDownL1", "UpDownL", "UpDownL2");
    resultPage->AddAxisButtons(transGraph, "UpDownR1", "UpDownR", "UpDownR2", Side::Right);

    // The chart menu in its order: the left group under its axis item, then the right group.
    QMenu *menu = transGraph->Popup();
    const QList<QAction *> before = menu->actions();
    for (QAction *a : before)
        menu->removeAction(a);
    menu->addAction("Chart Data")->setEnabled(false);
    menu->addSeparator();
    menu->addAction(transGraph->BackgroundAction());
    menu->addAction(transGraph->LegendAction());
    menu->addSeparator();
    menu->addAction(transGraph->AxisAction(Side::Left));
    for (int n : LeftItems)
        menu->addAction(MenuItemTQ(n));
    menu->addAction(transGraph->SeriesAction(15));
    menu->addSeparator();
    menu->addAction(transGraph->AxisAction(Side::Right));
    for (int n : RightItems)
        menu->addAction(MenuItemTQ(n));
    menu->addSeparator();
    menu->addAction(transGraph->ValuesAction());
    menu->addAction(transGraph->CopyAction());

    combo_TQlayer = new QComboBox(transGraph->parentWidget());
    combo_TQlayer->setObjectName("combo_TQlayer");
    combo_TQlayer->setToolTip("Add additional layer temperature ");
    combo_TQlayer->setVisible(false);
    if (auto *grid = qobject_cast<QGridLayout *>(transGraph->parentWidget()->layout()))
        grid->addWidget(combo_TQlayer, 2, 1, Qt::AlignRight);
    connect(combo_TQlayer, &QComboBox::currentIndexChanged, this, [this] { FillLayerSeries(); });
    connect(transGraph->SeriesAction(kv::AdjLayerSeries), &QAction::toggled, this,
            [this] { ApplyChartChecks(); });
    connect(transGraph->LegendAction(), &QAction::triggered, this, [this] { ApplyChartChecks(); });
    connect(transGraph, &TResultChart::axisShownChanged, this, [this] { ApplyChartChecks(); });
    connect(transGraph, &TResultChart::backgroundChanged, this, [this](bool black) {
        const QColor line = black ? Qt::white : Qt::black;
        transGraph->Line(1)->setColor(line);
        transGraph->Line(7)->setColor(line);
        combo_TQlayer->setStyleSheet(QString("QComboBox { color: rgb(0, 128, 0); background: %1; }")
                                         .arg(black ? "black" : "white"));
    });
    combo_TQlayer->setStyleSheet("QComboBox { color: rgb(0, 128, 0); background: black; }");
    connect(resultPage->Slider(), &QScrollBar::valueChanged, this,
            [this](int row) { ShowCursorTitles(row); });

    QScrollBar *slider = resultPage->Slider();
    slider->setPageStep(24);
    slider->setToolTip(
        "  If slider selected: Key [0] - [9] : zoom in  /  Key [space] : reset chart  "
        "/  Key [b] : change background  /  Key [l] : legend on/off  /  Key [y] : "
        "show left/right axis   ");
    slider->installEventFilter(new SliderKeysToChart(
        transGraph,
        [this] {
            const TVariantData *v = FindVariantData(Node());
            return v && v->VarData.ResultsValid == 1 && hourTable_ && hourTable_->DataRows() > 0 &&
                   resultPage->Slider()->value() >= 0;
        },
        slider));
    // The cursor's position is shared with the other result pages; a double click on the chart
    // returns to where a result slider last was.
    connect(resultPage->Slider(), &QScrollBar::valueChanged, this,
            [](int position) { kv::Shared().lb_Loop = std::to_string(position); });
    connect(transGraph, &TResultChart::doubleClicked, this, [this] {
        const TVariantData *v = FindVariantData(Node());
        if (!v || v->VarData.ResultsValid != 1)
            return;
        if (const auto loop = kv::ParseInt(kv::Shared().lb_Loop))
            resultPage->Slider()->setValue(static_cast<int>(*loop));
    });
    // A data row picked in the table moves the cursor to it.
    connect(resultPage->TableView()->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                const kv::ResultTable *t = resultPage->Table();
                if (current.isValid() && t && current.row() >= t->TitleRows())
                    resultPage->Slider()->setValue(current.row() - t->TitleRows());
            });
    BuildTableLegend();

    // The table's menu under the editor's names and captions, in its order.
    resultPage->SetFlagColumns({kv::AdjColHC1, kv::AdjColHC2});
    const std::pair<const char *, const char *> names[] = {
        {"transGrid_Popup", "ZAcopyGrid_TQ"},
        {"transGrid_CopyAll", "MenuItem3"},
        {"transGrid_CopyColumn", "MenuItem4"},
        {"transGrid_CopyHourlyMeans", "MenuItem6"},
        {"transGrid_Evaluation", "Evaluation1"},
        {"transGrid_MEAN", "mi_MeanVal"},
        {"transGrid_MEAN+", "mi_MeanPositive"},
        {"transGrid_MEAN-", "mi_MeanNegative"},
        {"transGrid_SUM+", "mi_SumPositive"},
        {"transGrid_SUM-", "mi_SumNegative"},
        {"transGrid_MAX", "mi_Max"},
        {"transGrid_MIN", "mi_Min"}};
    for (const auto &[from, to] : names)
        if (QObject *o = resultPage->findChild<QObject *>(from))
            o->setObjectName(to);
    const std::pair<const char *, const char *> captions[] = {
        {"mi_MeanVal", "Mean value of all column data"},
        {"mi_MeanPositive", "Mean value of all positive column data"},
        {"mi_MeanNegative", "Mean value of all negative column data"},
        {"mi_SumPositive", "Sum of all positive column data"},
        {"mi_SumNegative", "Sum of all negative column data"},
        {"mi_Max", " Max column value "},
        {"mi_Min", " Min column value "}};
    for (const auto &[name, text] : captions)
        if (auto *a = resultPage->findChild<QAction *>(name))
            a->setText(text);
    QMenu *table = resultPage->TablePopup();
    auto *copyAll = resultPage->findChild<QAction *>("MenuItem3");
    auto *copyColumn = resultPage->findChild<QAction *>("MenuItem4");
    auto *means = resultPage->findChild<QAction *>("MenuItem6");
    auto *selection = resultPage->findChild<QAction *>("transGrid_CopySelection");
    auto *evaluation = resultPage->findChild<QMenu *>("Evaluation1");
    if (copyAll && copyColumn && means && selection && evaluation) {
        const QList<QAction *> items = table->actions();
        for (QAction *a : items)
            table->removeAction(a);
        table->addAction("Numerical Results")->setEnabled(false);
        table->addSeparator();
        for (QAction *a : {copyColumn, means, copyAll, selection})
            table->addAction(a);
        table->addSeparator();
        table->addMenu(evaluation);
        QAction *first = evaluation->actions().value(0);
        QAction *heading = new QAction("Evaluate Column", evaluation);
        heading->setEnabled(false);
        evaluation->insertAction(first, heading);
        evaluation->insertSeparator(first);
    }
}

// What each column of the table holds, shown beside the table by its "?" button; a click into
// the table closes it.
void TFormBTAdj::BuildTableLegend() {
    auto *box = qobject_cast<QBoxLayout *>(resultPage->layout());
    if (!box)
        return;
    auto *strip = new QWidget(resultPage);
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    chk_Legende = kvgui::Button(strip, "chk_Legende", "?");
    chk_Legende->setToolTip("Show / hide legend");
    chk_Legende->setFixedWidth(24);
    row->addStretch(1);
    row->addWidget(chk_Legende);
    panel_Legende = kvgui::Label(
        resultPage, "panel_Legende",
        "H / C    : heating / cooling flags.         (zone 1 / zone 2)\n"
        "c,z12    : air coupling zone 1 > zone 2\n"
        "c,z21    : air coupling zone 2 > zone 1 (negative)\n"
        "Qsi,z1   : transmission heat flow            (wall surface to zone 1)\n"
        "Qsi,z2   : transmission heat flow            (wall surface to zone 2)\n"
        "Qabs,z1  : total abs. radiation on surface zone 1   (solar gains + internal radiative "
        "gains    + long wave exchange)\n"
        "Qabs,z2  : total abs. radiation on surface zone 2   (solar gains + internal radiative "
        "gains    + long wave exchange)\n"
        "Qc,z12   : coupling air heat flow zone 1 to zone 2\n"
        "Qc,z21   : coupling air heat flow zone 2 to zone 1\n"
        "Tz1      : air temperature zone 1\n"
        "Ts1      : surface temperature (zone 1)\n"
        "Ts2      : surface temperature (zone 2)\n"
        "Tz2      : air temperature zone 2\n"
        "Qlayer   : total layer gains (all layers)\n"
        "Tlay (n) : mean layer temperature");
    panel_Legende->setFrameShape(QFrame::Box);
    panel_Legende->setAutoFillBackground(true);
    panel_Legende->setVisible(false);
    box->insertWidget(0, strip);
    box->insertWidget(1, panel_Legende);
    connect(chk_Legende, &QPushButton::clicked, this, [this] {
        const bool show = chk_Legende->text() == "?";
        panel_Legende->setVisible(show);
        chk_Legende->setText(show ? "X" : "?");
    });
    connect(resultPage->TableView(), &QAbstractItemView::pressed, this, [this] {
        if (chk_Legende->text() == "X")
            chk_Legende->click();
    });
    // The legend belongs to the table view.
    auto follow = [this, strip] {
        strip->setVisible(resultPage->TableShown() && !resultPage->isHidden());
        if (!strip->isVisible() && chk_Legende->text() == "X")
            chk_Legende->click();
    };
    for (QPushButton *b : {bt_Result1, bt_Result2, bt_Result3})
        connect(b, &QPushButton::clicked, strip, follow);
    strip->setVisible(false);
}

void TFormBTAdj::ShowHourlyResults(const TBTadj &element) {
    kv::AdjHourInput in =
        kv::AdjHourInputOf(element, Node(), ZoneById(element.IDZ_1), ZoneById(element.IDZ_2));
    hourTable_ = std::make_shared<kv::AdjHourTable>(in);
    const kv::AdjHourTable &t = *hourTable_;
    resultPage->SetTable(hourTable_);
    filled_.assign(kv::AdjChartSeriesCount, false);
    for (int i = 0; i < kv::AdjChartSeriesCount; ++i) {
        transGraph->SetSeriesTitle(i, kv::AdjChartSeriesAt(i).Title);
        transGraph->SetSeries(i, {});
    }
    {
        const QSignalBlocker block(combo_TQlayer);
        combo_TQlayer->clear();
        for (int c = kv::AdjColFirstLayer; c < t.Columns(); ++c)
            combo_TQlayer->addItem(Q(t.Cell(0, c)));
        combo_TQlayer->setCurrentIndex(combo_TQlayer->count() > 0 ? 0 : -1);
    }
    ResetChartChecks();
    std::vector<int> drawn;
    for (int i = 0; i < kv::AdjChartSeriesCount; ++i)
        if (transGraph->SeriesVisible(i))
            drawn.push_back(i);
    FillSeries(drawn);
    ShowTable(hourTable_, in.Run.StepsPerHour);
}

// After every refill: the series drawn, both axes and every item as a refresh leaves them.
void TFormBTAdj::ResetChartChecks() {
    transGraph->SetAxisShown(Side::Left, true);
    transGraph->SetAxisShown(Side::Right, true);
    for (int i = 0; i < kv::AdjChartSeriesCount; ++i)
        transGraph->SetSeriesVisible(i, kv::AdjChartSeriesAt(i).Active);
    transGraph->ValuesAction()->setChecked(false);
    ApplyChartChecks();
}

// The layer temperature is offered only while the element keeps its layer temperatures; the
// selector shows while its item and the legend are ticked and the left axis is shown.
void TFormBTAdj::ApplyChartChecks() {
    if (!combo_TQlayer)
        return;
    const bool left = transGraph->AxisShown(Side::Left);
    QAction *layer = transGraph->SeriesAction(kv::AdjLayerSeries);
    if (left) {
        const bool kept = chk_SaveSchichtTemp->isChecked();
        if (!kept && layer->isChecked())
            transGraph->SetSeriesVisible(kv::AdjLayerSeries, false);
        layer->setEnabled(kept);
    }
    combo_TQlayer->setVisible(left && layer->isChecked() &&
                              transGraph->LegendAction()->isChecked());
}

// Series 13 from the chosen sublayer's column.
void TFormBTAdj::FillLayerSeries() {
    if (filled_.size() > kv::AdjLayerSeries)
        filled_[kv::AdjLayerSeries] = false;
    FillSeries({kv::AdjLayerSeries});
}

// The chart's series not yet filled from the present table, in one pass over its rows; the
// sublayer's series from the selector's column.
void TFormBTAdj::FillSeries(const std::vector<int> &series) {
    if (!hourTable_ || filled_.size() != kv::AdjChartSeriesCount)
        return;
    std::vector<int> which, columns;
    for (int i : series) {
        if (i < 0 || i >= kv::AdjChartSeriesCount || filled_[static_cast<std::size_t>(i)])
            continue;
        filled_[static_cast<std::size_t>(i)] = true;
        which.push_back(i);
        columns.push_back(i == kv::AdjLayerSeries
                              ? (combo_TQlayer->currentIndex() < 0
                                     ? -1
                                     : kv::AdjColFirstLayer + combo_TQlayer->currentIndex())
                              : kv::AdjChartSeriesAt(i).Column);
    }
    const std::vector<QList<QPointF>> points = AdjChartPoints(*hourTable_, columns);
    for (std::size_t k = 0; k < which.size(); ++k)
        transGraph->SetSeries(which[k], points[k]);
}

std::vector<QList<QPointF>> AdjChartPoints(const kv::AdjHourTable &table,
                                           const std::vector<int> &columns) {
    std::vector<QList<QPointF>> points(columns.size());
    const int rows = table.DataRows();
    for (QList<QPointF> &p : points)
        p.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        const qreal x = static_cast<qreal>(table.X(r));
        for (std::size_t k = 0; k < columns.size(); ++k) {
            if (columns[k] < 0 || columns[k] >= table.Columns())
                continue;
            const Real y = table.ChartValue(r, columns[k]);
            if (std::isfinite(static_cast<double>(y)))
                points[k].append(QPointF(x, static_cast<qreal>(y)));
        }
    }
    return points;
}

// The series titles carry the values at the cursor's row, the time axis its hour.
void TFormBTAdj::ShowCursorTitles(int dataRow) {
    const kv::AdjHourTable *t = hourTable_.get();
    if (!t || t->DataRows() == 0)
        return;
    const int row = std::clamp(dataRow, 0, t->DataRows() - 1);
    const int layerColumn = kv::AdjColFirstLayer + std::max(combo_TQlayer->currentIndex(), 0);
    for (int i = 0; i < kv::AdjChartSeriesCount; ++i)
        transGraph->SetSeriesTitle(i, Q(kv::AdjCursorTitle(*t, i, row, layerColumn)));
    transGraph->SetTimeTitle("TIME   (Loop: " + Q(kv::FixedText(t->HourOfYear(row), 8, 2)) + ")");
}

QString TFormBTAdj::ProfileTime(std::size_t step) const {
    if (!hourTable_)
        return {};
    return Q(kv::DateLabel(hourTable_->StepEndHour(static_cast<int>(step))));
}
