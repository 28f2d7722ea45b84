// The window editor's results: the labels and year charts of the other pages, the hourly chart
// and table, the layer profile and the sun view.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "core/base/Numbers.h"
#include "core/platform/FatalAssert.h"
#include "core/platform/GridStats.h"
#include "core/platform/UiPort.h"
#include "core/results/ResultTable.h"
#include "core/shell/MainShared.h"
#include "core/tree/NodeDescr.h"
#include "core/variant/ExternalData.h"
#include "core/variant/VariantElement.h"
#include "core/window/WindowPreparation.h"
#include "core/window/WindowResultViews.h"
#include "core/zone/ZoneElement.h"
#include "gui/ChartAxes.h"
#include "gui/ChartViews.h"
#include "gui/FormLook.h"
#include "gui/ProfileChartLook.h"
#include "gui/QtText.h"
#include "gui/resources/Pictures.h"
#include "gui/results/ResultPage.h"
#include "gui/results/TitleRowsHeader.h"
#include "gui/window/WindowForm.h"
#include "gui/window/WindowFormParts.h"

using WinParts::Named;

namespace {

using kvgui::Q;
using kvgui::S;

// The lowest byte is red, then green, then blue. 33023 is 0x0080FF, which gives red 255, green 128
// and blue 0, an orange.
QColor Packed(unsigned v) { return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF); }

// Each column as wide as its titles and the values of a sample of the data rows: the first day's
// and rows spread evenly over the rest. A year of short steps is half a million rows, and measured
// whole it held the end of a run for a second; its values are of a kind, and a cell that is cut
// all the same shows its text as a tip.
void SizeColumnsFromSample(QTableView *view, int titleRows) {
    // Asking the view for the size of a cell costs time, so the rows to measure are chosen once
    // and then used for each column. Rows outside the sample have no say in the width.
    const QAbstractItemModel *m = view->model();
    const int rows = m->rowCount();
    constexpr int First = 24, Spread = 48;
    std::vector<int> sample;
    for (int r = 0; r < std::min(rows, titleRows + First); ++r)
        sample.push_back(r);
    const int rest = rows - titleRows - First;
    // With 2 title rows and 8762 rows in all, 8736 remain after the first 26; k = 1 picks row 207
    // and k = 48 picks row 8761, the last one. A short rest makes some rows appear twice, which
    // only measures them again. The product is formed in long long, since int would overflow for
    // very long tables.
    for (int k = 1; rest > 0 && k <= Spread; ++k)
        sample.push_back(titleRows + First +
                         static_cast<int>(static_cast<long long>(rest) * k / Spread) - 1);
    const QHeaderView *header = view->horizontalHeader();
    const int grid = view->showGrid() ? 1 : 0;
    for (int c = 0; c < m->columnCount(); ++c) {
        // A hidden header asks for no width, so the cells alone decide. The extra pixel makes room
        // for the view's own grid line where it is switched on.
        int width = header->isHidden() ? 0 : header->sectionSizeHint(c);
        for (int r : sample)
            width = std::max(width, view->sizeHintForIndex(m->index(r, c)).width() + grid);
        view->setColumnWidth(c, width);
    }
}

// The table draws its own grid: the title rows and the time and date columns get a silver frame
// that also covers the grid lines before them, so they read as one block of headings; the data
// cells get the usual grid line on their right and lower edge.
class TitleFrameDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The ground of the title rows and first columns (invalid: the model's).
    QColor Fixed;
    // The base class's paint calls this for each cell, so a colour put in Fixed reaches the ground
    // without touching the model. FormShow sets it; until then the colour is invalid and the
    // model's own ground stays.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (Fixed.isValid() && (index.row() <= 1 || index.column() <= 1))
            option->backgroundBrush = Fixed;
    }
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        // Text and ground are painted first, because the frame has to lie on top of them. Pen and
        // brush are saved around the frame, as the same painter goes on to the next cell.
        QStyledItemDelegate::paint(painter, option, index);
        const QRect &r = option.rect;
        painter->save();
        painter->setBrush(Qt::NoBrush);
        if (index.row() <= 1 || index.column() <= 1) {
            painter->setPen(QColor(192, 192, 192));
            // A drawn rectangle covers one pixel beyond its right and lower edge.
            painter->drawRect(
                QRect(QPoint(r.left() - 1, r.top() - 1), QPoint(r.right() - 1, r.bottom() - 1)));
        } else {
            // The delegate's parent is the table it was made for, and the line colour comes from
            // that table's style. Without a widget as parent the colour is 0, which is fully
            // transparent, so no line appears.
            const auto *view = qobject_cast<const QWidget *>(parent());
            const int grid =
                view ? view->style()->styleHint(QStyle::SH_Table_GridLineColor, &option, view) : 0;
            painter->setPen(QColor::fromRgba(static_cast<QRgb>(grid)));
            painter->drawLine(r.topRight(), r.bottomRight());
            painter->drawLine(r.bottomLeft(), r.bottomRight());
        }
        painter->restore();
    }
};

// One series of the hourly chart. Its position in the array is the series number that the menu
// items, the titles in SetResultRow and the columns in WindowChartSeries also go by, so an entry
// can't be moved or inserted here alone.
struct SeriesDef {
    const char *title;
    QColor colour;
    const char *item;
};

// The hourly chart's series: title, colour and the menu item that shows or hides it.
const SeriesDef ResultSeries[] = {
    {"Idir : ", Packed(63993), "    Idir        : direct radiation (outside)"},
    {"Idif :  ", Packed(42148), "    Idif        : diffuse radiation (outside)"},
    {"Itrans :  ", QColor(0, 128, 0), "    Itrans    : transmitted radiation (dir + dif)"},
    {"Qabs : ", Packed(6487906), "    Qabs     : inside surface radiation gains"},
    {"Qsi : ", Qt::white, "    Qsi        : inside surface heat flow"},
    {"Tz :   ", Qt::red, "    Tz        : zone air temperature"},
    {"Tsi : ", Packed(33023), "    Tsi       : surface temperature (inside)"},
    {"Tlay :  ", Packed(16744576), "    Tlay     : layer temperature ..."},
    {"Tse :  ", Qt::cyan, "    Tse      : surface temperature (outside)"},
    {"Te :   ", Qt::blue, "    Te        : ambient air temperature"},
    {"Fpro : ", Qt::white, "    Fpro    : projection shading factor (direct radiation)"},
    {"Ftot : ", Packed(8454143), "    Ftot     : total shading factor (dir. +diff. radiation)"},
    {"Ug :  ", QColor(128, 0, 128), "    Ug       :  U-Value glazing"},
    {"H/C :   ", Packed(8388863), "    H/C     : heating / cooling flags"},
};

} // namespace

// Builds the three result views into one layout and leaves the chart showing. The panels share the
// layout with equal stretch, and since one of them is visible at a time, that one gets the whole
// space. The panels have to exist before the loop adds them.
void TFormVarBTtrans::BuildResultPage() {
    auto *lay = new QVBoxLayout(ts_Result);
    BuildResultButtons(lay);
    BuildResultChartPanel();
    BuildResultTablePanel();
    BuildLayerViewPanel();
    for (QWidget *w : {panel_transGraph, panel_transTab, panel_transGraphS})
        lay->addWidget(w, 1);
    panel_transTab->hide();
    panel_transGraphS->hide();
    kvgui::MarkViewButtons({bt_Result1, bt_Result2, bt_Result3}, bt_Result1);
}

void TFormVarBTtrans::BuildResultButtons(QVBoxLayout *lay) {
    auto *buttons = new QHBoxLayout;
    bt_Result1 = Named(new QPushButton("Chart", ts_Result), "bt_Result1");
    bt_Result1->setToolTip(" Chart ");
    bt_Result2 = Named(new QPushButton("Table", ts_Result), "bt_Result2");
    bt_Result2->setToolTip(" Numerical results ");
    bt_Result3 = Named(new QPushButton("Layers", ts_Result), "bt_Result3");
    bt_Result3->setToolTip("Layer temperatures");
    kvgui::SetViewGlyphs(
        {{bt_Result1, "bt_Chart1"}, {bt_Result2, "bt_Table"}, {bt_Result3, "bt_TLayer"}});
    for (QPushButton *b : {bt_Result1, bt_Result2, bt_Result3})
        buttons->addWidget(b);
    buttons->addStretch(1);
    lay->addLayout(buttons);
    // The numbers 1 to 3 name the view; bt_ResultClick compares the panels with them and uses
    // number minus 1 to find the button to mark.
    connect(bt_Result1, &QPushButton::clicked, this, [this] { bt_ResultClick(1); });
    connect(bt_Result2, &QPushButton::clicked, this, [this] { bt_ResultClick(2); });
    connect(bt_Result3, &QPushButton::clicked, this, [this] { bt_ResultClick(3); });
}

void TFormVarBTtrans::BuildResultChartPanel() {
    panel_transGraph = Named(new QWidget(ts_Result), "panel_transGraph");
    auto *v = new QVBoxLayout(panel_transGraph);
    v->addWidget(ResultCaptionStrip("Panel15", "Graphical Results", panel_transGraph));
    transGraph = new TResultChart("transGraph", QString::fromUtf8("T [°C]"), panel_transGraph);
    // Radiation and heat flows (0..4) are read on the right axis, temperatures and factors
    // on the left.
    for (int i = 0; i < 14; ++i)
        transGraph->AddSeries(QString::fromUtf8(ResultSeries[i].title), ResultSeries[i].colour,
                              i <= 4 ? TResultChart::Side::Right : TResultChart::Side::Left);
    transGraph->SetAxisTitle(TResultChart::Side::Right, "Q [W]");
    transGraph->SetLegendMargins(3, 5);
    transGraph->SetValueTitleChars(9);
    transGraph->setToolTip(" Use right mouse-click for further options ");
    // The chart supplies this label itself; the form keeps a pointer and gives it an object name,
    // so it is not placed in a layout here.
    lb_SeriesValue = transGraph->ValueLabel();
    lb_SeriesValue->setObjectName("lb_SeriesValue");
    scrollBarTime = Named(new QScrollBar(Qt::Horizontal, panel_transGraph), "scrollBarTime");
    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(
        transGraph->AxisButtons("UpDownL1", "UpDownL", "UpDownL2", TResultChart::Side::Left));
    row->addWidget(transGraph, 1);
    row->addWidget(
        transGraph->AxisButtons("UpDownR1", "UpDownR", "UpDownR2", TResultChart::Side::Right));
    v->addLayout(row, 1);
    v->addWidget(scrollBarTime);
    // The order counts: the menu links its copy entry to transGraph, which must exist by now, and
    // ConnectResultChart then checks menu items and catches signals that change them.
    BuildResultChartMenu();
    ConnectResultChart();
}

// Builds the chart's context menu in the order of the axes: the left switch with series 5 to 13
// below it, then the right switch with series 0 to 4. The handler gets the clicked action itself
// and tells the items apart by pointer.
void TFormVarBTtrans::BuildResultChartMenu() {
    ChartPopup = Named(new QMenu(this), "ChartPopup");
    ChartPopup->addAction("Chart Data");
    mi_Background = Named(ChartPopup->addAction("Switch background  <b>"), "mi_Background");
    QAction *bg = mi_Background;
    MenuItemLegend =
        Named(ChartPopup->addAction("Legend                        <l>"), "MenuItemLegend");
    MenuItemTQleftAxis = Named(ChartPopup->addAction("SHOW LEFT AXIS"), "MenuItemTQleftAxis");
    // The slots are made up front because the items are created out of order, 5 to 13 before 0 to
    // 4. Each is stored under its series number, so MenuItemTQ[i] fits series i whatever its place
    // in the menu.
    MenuItemTQ.assign(14, nullptr);
    for (int i : {5, 6, 7, 8, 9, 10, 11, 12, 13}) {
        QAction *a = ChartPopup->addAction(QString::fromUtf8(ResultSeries[i].item));
        a->setObjectName(QString("MenuItemTQ%1").arg(i));
        MenuItemTQ[static_cast<size_t>(i)] = a;
        // The layer series has no single column, so its entry opens a submenu with five layers.
        // WinLayer k is stored at index k - 1, from which combo_TQlayerChange works out the table
        // column.
        if (i == 7) {
            auto *sub = new QMenu(this);
            a->setMenu(sub);
            for (int k = 1; k <= 5; ++k) {
                QAction *l = sub->addAction(QString("WinLayer %1").arg(k));
                l->setObjectName(QString("MenuItemTQ7_%1").arg(k));
                l->setCheckable(true);
                MenuItemTQ7_n.push_back(l);
                // The layer entries are connected here because the loop at the end goes over the
                // top level of the menu and does not reach into submenus.
                connect(l, &QAction::triggered, this, [this, l] { MenuItemTQValuesClick(l); });
            }
        }
    }
    MenuItemTQrightAxis = Named(ChartPopup->addAction("SHOW RIGHT AXIS"), "MenuItemTQrightAxis");
    for (int i = 0; i <= 4; ++i) {
        QAction *a = ChartPopup->addAction(QString::fromUtf8(ResultSeries[i].item));
        a->setObjectName(QString("MenuItemTQ%1").arg(i));
        MenuItemTQ[static_cast<size_t>(i)] = a;
    }
    CopyClipboard = Named(ChartPopup->addAction("Copy chart to clipboard"), "CopyClipboard");
    QAction *copy = CopyClipboard;
    MenuItemTQValues = Named(ChartPopup->addAction("Display values when mouse is over a line"),
                             "MenuItemTQValues");
    // The heading, the background switch and the copy entry are left out: the first does nothing
    // and the other two have their own connections. The entry with the submenu gets no check mark.
    // The signal used is triggered, which setChecked does not send, so setting marks from code
    // does not run the handler.
    for (QAction *a : ChartPopup->actions())
        if (a != bg && a != copy && !a->text().startsWith("Chart Data") && !a->isSeparator()) {
            a->setCheckable(a != MenuItemTQ[7]);
            connect(a, &QAction::triggered, this, [this, a] { MenuItemTQValuesClick(a); });
        }
    connect(copy, &QAction::triggered, transGraph, &TResultChart::CopyToClipboard);
    connect(bg, &QAction::triggered, this, [this] { btn_BGClick(mi_Background); });
}

void TFormVarBTtrans::ConnectResultChart() {
    connect(transGraph, &TResultChart::backgroundChanged, this, [this] { ChartGroundChanged(); });
    // The axis switches may come from the chart's own key as well as from this menu.
    connect(transGraph, &TResultChart::axisShownChanged, this,
            [this](TResultChart::Side side, bool shown) {
                // Keeps the menu in step with the chart when an axis is shown or hidden. The
                // series of a hidden axis, 5 to 13 on the left or 0 to 4 on the right, can't be
                // chosen until the axis is back; their check marks stay as they are.
                const bool left = side == TResultChart::Side::Left;
                QAction *item = left ? MenuItemTQleftAxis : MenuItemTQrightAxis;
                const QSignalBlocker block(item);
                item->setChecked(shown);
                for (int i = left ? 5 : 0; i <= (left ? 13 : 4); ++i)
                    MenuItemTQ[static_cast<size_t>(i)]->setEnabled(shown);
            });
    // A double click brings the cursor back to the last position of any result page.
    connect(transGraph, &TResultChart::doubleClicked, this, [this] {
        TVariantData *variant = FindVariantData(Node());
        if (!variant || variant->VarData.ResultsValid != 1)
            return;
        // The range comes first, because a scroll bar cuts a value to its present range and a
        // position outside it would be lost. The text read next is the position SetResultRow last
        // stored; one that is no number counts as 0.
        TimeSliderRange();
        scrollBarTime->setValue(QString::fromStdString(kv::Shared().lb_Loop).toInt());
    });
    // These marks match the chart's first state. As setChecked sends no triggered signal, the menu
    // handler does not run while the form is still being built.
    MenuItemLegend->setChecked(true);
    MenuItemTQleftAxis->setChecked(true);
    MenuItemTQrightAxis->setChecked(true);
    transGraph->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(transGraph, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { ChartPopup->popup(transGraph->mapToGlobal(pos)); });
    connect(scrollBarTime, &QScrollBar::valueChanged, this, [this](int v) { SetResultRow(v); });
    // Events of the slider pass through this form's eventFilter before the slider handles them.
    scrollBarTime->installEventFilter(this);
    scrollBarTime->setToolTip(TResultPage::SliderKeysHint);
}

// Builds the table view with its legend and context menu. The view reads its cells from model_,
// which gets its table later, in the first refresh step; until then the menu's copy entries find
// no table and do nothing.
void TFormVarBTtrans::BuildResultTablePanel() {
    panel_transTab = Named(new QWidget(ts_Result), "panel_transTab");
    auto *v = new QVBoxLayout(panel_transTab);
    auto *head = new QHBoxLayout;
    head->addWidget(ResultCaptionStrip("Panel28", " Numerical Results ", panel_transTab), 1);
    chk_Legende = Named(new QPushButton("?", panel_transTab), "chk_Legende");
    chk_Legende->setToolTip("Show / hide legend");
    head->addWidget(chk_Legende);
    v->addLayout(head);
    transGrid = Named(new QTableView(panel_transTab), "transGrid");
    transGrid->horizontalHeader()->hide();
    transGrid->verticalHeader()->hide();
    transGrid->setToolTip(" Use right mouse-click for further options ");
    model_ = new TResultTableModel(this);
    transGrid->setModel(model_);
    v->addWidget(transGrid, 1);
    BuildResultLegend(v);
    connect(chk_Legende, &QPushButton::clicked, this, [this] {
        // The button's text is also its state: "?" means the legend is hidden and "X" that it is
        // shown. Code that puts the legend away has to click the button, as hiding the panel alone
        // would leave the text wrong.
        const bool show = chk_Legende->text() == "?";
        chk_Legende->setText(show ? "X" : "?");
        panel_Legende->setVisible(show);
    });
    connect(transGrid, &QTableView::clicked, this, [this](const QModelIndex &i) {
        // Rows 0 and 1 are titles, so data starts at row 2 and a click on row 12 sets position 10.
        // Clicks on the titles do not move the cursor.
        if (i.row() > 1) {
            // A row outside the zoomed time window shows the whole period again.
            if (i.row() - 2 < scrollBarTime->minimum() || i.row() - 2 > scrollBarTime->maximum()) {
                // The zoom is undone before the value is set; otherwise the slider would cut the
                // position to the edge of the old time window.
                transGraph->ResetAxes();
                TimeSliderRange();
            }
            scrollBarTime->setValue(i.row() - 2);
        }
        // A click on the table puts a shown legend away.
        if (panel_Legende->isVisibleTo(panel_transTab))
            chk_Legende->click();
    });
    BuildResultTableMenu();
    BuildEvaluationMenu();
    transGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    // In an item view the mouse events go to the viewport and not to the view, so the filter has
    // to sit there.
    transGrid->viewport()->installEventFilter(this);
    // The view's grid is off because the delegate draws the lines itself; with both on, the title
    // block would be crossed by lines. The delegate takes the table as parent, from which it also
    // gets the line colour.
    transGrid->setShowGrid(false);
    transGrid->setItemDelegate(new TitleFrameDelegate(transGrid));
    TTitleRowsHeader::Install(transGrid);
    connect(transGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // A right click on a column's titles reaches the menu here, past the table's cells.
        transGridMouseDown(pos, Qt::RightButton);
        TablePopup->popup(transGrid->viewport()->mapToGlobal(pos));
    });
}

// Lays out the explanations as two columns, short name and text, and starts hidden. Label59 is
// made first but placed last, since a refresh replaces its text with the mean value of the table.
void TFormVarBTtrans::BuildResultLegend(QVBoxLayout *v) {
    panel_Legende = Named(new QWidget(panel_transTab), "panel_Legende");
    auto *lg = new QVBoxLayout(panel_Legende);
    Label59 =
        Named(new QLabel(QString::fromUtf8(": U-glazing (Umean: -.- - W/m²K)"), panel_Legende),
              "Label59");
    const std::pair<const char *, const char *> legend[] = {
        {"H / C", ": heating / cooling flag"},
        {"Idir", ": direct radiation on glazing-surface      (without shading)"},
        {"Idif", ": diff. rad. on glazing surface (incl.        ground-reflection, without "
                 "shading)"},
        {"Itrans", ": transmitted short-wave radiation        through glazing (but not kept "
                   "100%     in zone)"},
        {"Qabs", ": total absorped radiation on inside        surface (solar + internal "
                 "radiative        gains + long wave exchange)"},
        {"Qsi", ": transm. heat flow from zone-node       to inside glazing surface + heat "
                "flow    through frame (heat-loss when           heating is on)"},
        {"Tz", ": zone air temperature"},
        {"Tsi", ": inside surface temperature"},
        {"Tlay(n)", ": window layer temperatures"},
        {"Tse", ": outside surface temperature"},
        {"Te", ": ambient air temperature"},
        {"Fpro", ": projection shading factor ..."},
        {"Ftot", ": total shading factor: Fc = 1 - Ftot ..."},
        {"ai", ": incident angle"},
    };
    auto *rows = new QGridLayout;
    // The counter moves on with the second cell of a row, so name and text share a row. After the
    // 14 entries it stands at 14, the free row that takes the Ug line.
    int li = 0;
    for (const auto &[word, text] : legend) {
        rows->addWidget(new QLabel(word, panel_Legende), li, 0);
        auto *t = new QLabel(text, panel_Legende);
        t->setWordWrap(true);
        rows->addWidget(t, li++, 1);
    }
    rows->addWidget(new QLabel("Ug     ", panel_Legende), li, 0);
    rows->addWidget(Label59, li, 1);
    lg->addLayout(rows);
    panel_Legende->hide();
    v->addWidget(panel_Legende);
}

// Fills the table's context menu with three copies to the clipboard. Each action asks the model
// for its table at the moment of the click, as a refresh replaces the table while the menu lives
// on.
void TFormVarBTtrans::BuildResultTableMenu() {
    TablePopup = Named(new QMenu(this), "TablePopup");
    TablePopup->addAction("Numerical Results");
    MenuItem3 = Named(TablePopup->addAction("Copy table to clipboard"), "MenuItem3");
    connect(MenuItem3, &QAction::triggered, this, [this] {
        const kv::ResultTable *t = model_->Table();
        if (!t)
            return;
        QString text = "Element:    \t" + editName->text() + "\r\n \r\n";
        // The title rows are copied too. A tab follows each cell, the last one included, and lines
        // end in CR and LF, so a spreadsheet splits the text into cells.
        for (int r = 0; r < t->Rows(); ++r) {
            for (int c = 0; c < t->Columns(); ++c)
                text += Q(t->Cell(r, c)) + "\t";
            text += "\r\n";
        }
        QApplication::clipboard()->setText(text);
    });
    MenuItem4 = Named(TablePopup->addAction("Copy column to clipboard"), "MenuItem4");
    connect(MenuItem4, &QAction::triggered, this, [this] {
        const kv::ResultTable *t = model_->Table();
        const int c = SelectedResultColumn();
        if (!t || c < 0)
            return;
        QString text;
        // Starts at row 0, so the column's two titles head the copied values.
        for (int r = 0; r < t->Rows(); ++r)
            text += Q(t->Cell(r, c)) + "\r\n";
        QApplication::clipboard()->setText(text);
    });
    MenuItem6 =
        Named(TablePopup->addAction("Copy column to clipboard (hourly mean values)"), "MenuItem6");
    connect(MenuItem6, &QAction::triggered, this, [this] {
        const kv::ResultTable *t = model_->Table();
        TVariantData *v = FindVariantData(Node());
        const int c = SelectedResultColumn();
        // Columns 0 to 2 hold time, date and the heating or cooling flag, which have no mean. A
        // step count below 1 is raised to 1 before the means are formed.
        if (!t || !v || c < 3)
            return;
        const std::vector<Real> m = kv::HourlyMeans(*t, c, std::max(v->VarData.StepsPerHour, 1));
        // Without means the clipboard keeps what it held, rather than getting two bare titles.
        if (m.empty())
            return;
        QString text = Q(t->Cell(0, c)) + "\r\n" + Q(t->Cell(1, c)) + "\r\n";
        for (Real x : m)
            text += Q(kv::FixedText(x, 10, 2)) + "\r\n";
        QApplication::clipboard()->setText(text);
    });
}

// Column copies and evaluations act on the left column of the selection, else on the column of the
// current cell.
int TFormVarBTtrans::SelectedResultColumn() const {
    // Gives -1 when nothing is selected and there is no current cell, so callers must test for
    // that. A selection over columns 5 to 7 gives 5. After a right click it is the clicked column,
    // which transGridMouseDown has selected whole.
    int c = -1;
    for (const QModelIndex &i : transGrid->selectionModel()->selectedIndexes())
        if (c < 0 || i.column() < c)
            c = i.column();
    if (c < 0 && transGrid->currentIndex().isValid())
        c = transGrid->currentIndex().column();
    return c;
}

// Adds the evaluation submenu to TablePopup, which BuildResultTableMenu must have made before. All
// seven entries share one handler and differ by the word it carries.
void TFormVarBTtrans::BuildEvaluationMenu() {
    QMenu *evaluation = TablePopup->addMenu("Evaluation");
    Evaluation1 = evaluation->menuAction();
    Evaluation1->setObjectName("Evaluation1");
    evaluation->addAction("Evaluate Column");
    evaluation->addSeparator();
    // Addresses of the members, so that the loop can store each new action in its member. This
    // array, the names with their words and the captions run in parallel: entry i of one belongs
    // to entry i of the others.
    QAction **evaluationItems[] = {&mi_MeanVal,     &mi_MeanPositive, &mi_MeanNegative,
                                   &mi_SumPositive, &mi_SumNegative,  &mi_Max,
                                   &mi_Min};
    const std::pair<const char *, const char *> items[] = {
        {"mi_MeanVal", "MEAN"},     {"mi_MeanPositive", "MEAN+"}, {"mi_MeanNegative", "MEAN-"},
        {"mi_SumPositive", "SUM+"}, {"mi_SumNegative", "SUM-"},   {"mi_Max", "MAX"},
        {"mi_Min", "MIN"}};
    const char *captions[] = {"Mean value of all column data",
                              "Mean value of all positive column data",
                              "Mean value of all negative column data",
                              "Sum of all positive column data (or heating hours \"H\")",
                              "Sum of all negative column data (or cooling hours \"C\")",
                              " Max column value ",
                              " Min column value "};
    for (std::size_t i = 0; i < 7; ++i) {
        QAction *a = Named(evaluation->addAction(captions[i]), items[i].first);
        *evaluationItems[i] = a;
        // The handler takes its own copy of the word, since it runs long after this method and its
        // local arrays are gone.
        const std::string word = items[i].second;
        connect(a, &QAction::triggered, this, [this, word] {
            const kv::ResultTable *t = model_->Table();
            const int c = SelectedResultColumn();
            if (!t || c < 0)
                return;
            // Maximum and minimum are asked for from column 3 on, the others from column 2,
            // because the flags in column 2 can be counted but have no largest value. The last
            // argument tells the evaluation that it has the flag column. When it gives no note, no
            // message appears.
            const int first = word == "MAX" || word == "MIN" ? 3 : 2;
            const auto note = EvaluateGridColumn([t](int r, int col) { return t->Cell(r, col); },
                                                 t->Rows(), c, word, first, c == 2);
            if (note)
                kv::CurrentUi().MessageBox(note->title, note->text, kv::MsgIcon::Information,
                                           kv::MsgButtons::Ok);
        });
    }
}

// Builds the view of the temperatures through the glazing at one hour: labels on top, the chart
// below, a slider with a play button at the bottom. The chart has to be made first, because the
// labels and the side captions take their colours from its ground.
void TFormVarBTtrans::BuildLayerViewPanel() {
    panel_transGraphS = Named(new QWidget(ts_Result), "panel_transGraphS");
    auto *v = new QVBoxLayout(panel_transGraphS);
    v->addWidget(ResultCaptionStrip("Panel30", "Layer-Temperatures ", panel_transGraphS));
    transGraphS = Named(new QChartView(panel_transGraphS), "transGraphS");
    BuildLayerChart();
    BuildLayerValueLabels(v);
    // The glazing's faces: the zone on the left, the outside air on the right.
    auto *sides = new QHBoxLayout;
    StaticText27 = Named(new QLabel("INSIDE", panel_transGraphS), "StaticText27");
    StaticText56 = Named(new QLabel("OUTSIDE", panel_transGraphS), "StaticText56");
    sides->addWidget(StaticText27);
    sides->addStretch(1);
    sides->addWidget(StaticText56);
    v->addLayout(sides);
    // Called once both captions exist and the chart has its starting ground, as it reads the one
    // and colours the other.
    FollowSideCaptions();
    v->addWidget(transGraphS, 1);
    auto *row = new QHBoxLayout;
    scrollBar_ST = Named(new QScrollBar(Qt::Horizontal, panel_transGraphS), "scrollBar_ST");
    btn_PlayLayer = Named(new QPushButton(">", panel_transGraphS), "btn_PlayLayer");
    btn_PlayLayer->setToolTip(" automatic slider");
    row->addWidget(scrollBar_ST, 1);
    row->addWidget(btn_PlayLayer);
    v->addLayout(row);
    // Each move of the slider, by hand or by the timer, redraws the hour. This signal is what
    // carries the automatic play, since Timer2Timer does no more than move the slider.
    connect(scrollBar_ST, &QScrollBar::valueChanged, this, [this] {
        ShowHourView();
        btn_PlayLayer->show();
    });
    connect(btn_PlayLayer, &QPushButton::clicked, this, [] {
        // A second click clears the flag and starts nothing; the running timers see it at their
        // next tick and stop themselves. Editors without an element or a timer are passed over
        // when play begins.
        LayerPlayActive = !LayerPlayActive;
        // The flag is every window editor's: each open one steps its own layer view.
        if (LayerPlayActive)
            for (QWidget *w : QApplication::allWidgets())
                if (auto *e = qobject_cast<TFormVarBTtrans *>(w); e && e->Element() && e->Timer2)
                    e->Timer2->start();
    });
    BuildLayerChartMenu();
}

// Sets up an empty chart with fixed places for its series: 0 to 2 take the glazing's outlines and
// 3 the temperature profile. ShowHourView and the menu reach them by these numbers, so the order
// of adding must stay.
void TFormVarBTtrans::BuildLayerChart() {
    auto *chart = new QChart;
    chart->setBackgroundBrush(Qt::black);
    auto *x = new QValueAxis;
    auto *y = new QValueAxis;
    // ShowHourView fits the x axis anew but leaves this range alone, so from hour to hour the
    // profile moves and not the scale.
    y->setRange(-15, 50);
    // In two lines, whole beside the short view of the window's smallest size.
    y->setTitleText(QString::fromUtf8("Layer Temperature<br>[°C]"));
    // The depth through the glazing from its inner surface outwards.
    x->setTitleText("x [mm]");
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    kvgui::KeepRoundTicks(x);
    kvgui::KeepRoundTicks(y);
    for (int i = 0; i < 4; ++i) {
        auto *s = new QLineSeries;
        s->setName(i < 3 ? "layer" : "temp");
        s->setColor(i < 3 ? QColor(192, 192, 192) : Qt::red);
        s->setPointsVisible(i == 3);
        if (i == 3) {
            s->setPointLabelsFormat("@yPoint");
            s->setPointLabelsColor(Qt::red);
            // Without this, labels of points near the edge of the plot area would be cut off
            // there.
            s->setPointLabelsClipping(false);
        }
        // A series can be attached to an axis only once both belong to the same chart, which is
        // why the axes were added before this loop and the series is added before it is attached.
        chart->addSeries(s);
        s->attachAxis(x);
        s->attachAxis(y);
    }
    chart->legend()->hide();
    SetViewChart(transGraphS, chart);
}

void TFormVarBTtrans::BuildLayerValueLabels(QVBoxLayout *v) {
    auto *labels = new QHBoxLayout;
    lb_Time = Named(new QLabel(panel_transGraphS), "lb_Time");
    lb_BigTime = Named(new QLabel(panel_transGraphS), "lb_BigTime");
    lb_Ug = Named(new QLabel(panel_transGraphS), "lb_Ug");
    lb_Itot = Named(new QLabel(panel_transGraphS), "lb_Itot");
    lb_Itrans = Named(new QLabel(panel_transGraphS), "lb_Itrans");
    lb_Ftot = Named(new QLabel(panel_transGraphS), "lb_Ftot");
    lb_Ftotc = Named(new QLabel(panel_transGraphS), "lb_Ftotc");
    lb_ai = Named(new QLabel(panel_transGraphS), "lb_ai");
    // The sun symbol has a picture for the dark and one for the light ground.
    img_sun1 = Named(new QLabel(panel_transGraphS), "img_sun1");
    img_sun1->setPixmap(QPixmap::fromImage(kvgui::NamedPicture("img_sun1")));
    img_sun1->hide();
    img_sun2 = Named(new QLabel(panel_transGraphS), "img_sun2");
    img_sun2->setPixmap(QPixmap::fromImage(kvgui::NamedPicture("img_sun2")));
    img_sun2->hide();
    img_sun = Named(new QLabel(panel_transGraphS), "img_sun");
    img_sun->setPixmap(img_sun1->pixmap());
    // Dark ground, silver panes, lime clock and light axes at the start.
    kvgui::SetProfileBackground(transGraphS->chart(), true, 3, {lb_Time, lb_BigTime});
    shape_Ftot = Named(new QLabel("////", panel_transGraphS), "shape_Ftot");
    // This list is also the order from left to right.
    for (QWidget *w :
         std::initializer_list<QWidget *>{lb_Time, lb_BigTime, img_sun, lb_Itot, lb_Itrans,
                                          shape_Ftot, lb_Ftot, lb_Ftotc, lb_ai, lb_Ug})
        labels->addWidget(w);
    v->addLayout(labels);
}

// Builds the layer chart's own menu. Its background entry goes through btn_BGClick like that of
// the hourly chart and is told apart there by the action passed in.
void TFormVarBTtrans::BuildLayerChartMenu() {
    ChartSPopup = Named(new QMenu(this), "ChartSPopup");
    btn_BG2 = Named(ChartSPopup->addAction("Switch background"), "btn_BG2");
    MenuItemTS0 = Named(ChartSPopup->addAction("Display values "), "MenuItemTS0");
    MenuItemTS0->setCheckable(true);
    MenuItemTS1 = Named(ChartSPopup->addAction("Copy chart to clipboard"), "MenuItemTS1");
    connect(btn_BG2, &QAction::triggered, this, [this] { btn_BGClick(btn_BG2); });
    // Series 3 is the temperature profile; the outlines never get point labels. ShowHourView
    // replaces the points but not this setting, so it holds while the slider moves.
    connect(MenuItemTS0, &QAction::triggered, this, [this](bool checked) {
        auto *profile = static_cast<QLineSeries *>(transGraphS->chart()->series().value(3));
        profile->setPointLabelsVisible(checked);
    });
    connect(MenuItemTS1, &QAction::triggered, this,
            [this] { kvgui::CopyChartPicture(transGraphS); });
    transGraphS->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(transGraphS, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { ChartSPopup->popup(transGraphS->mapToGlobal(pos)); });
}

// Shows one of the three views, 1 for chart, 2 for table and 3 for layers. A value outside that
// range must not be passed, as it indexes the button array.
void TFormVarBTtrans::bt_ResultClick(int view) {
    // Changing the view ends the automatic play, in the other editors as well, since they share
    // the flag.
    LayerPlayActive = false;
    panel_transGraph->setVisible(view == 1);
    panel_transTab->setVisible(view == 2);
    panel_transGraphS->setVisible(view == 3);
    QPushButton *buttons[] = {bt_Result1, bt_Result2, bt_Result3};
    kvgui::MarkViewButtons({bt_Result1, bt_Result2, bt_Result3}, buttons[view - 1]);
    // Brings the row of the cursor to the top, past the two title rows: position 10 scrolls to row
    // 12. The slider's range can begin below 0, and such a position counts as 0.
    if (view == 2)
        transGrid->scrollTo(model_->index(std::max(scrollBarTime->value(), 0) + 2, 0),
                            QAbstractItemView::PositionAtTop);
}

// Moves the layer view on by one time step for each tick. The flag is shared, so the first editor
// to reach the end of its slider clears it and the others stop at their next tick.
void TFormVarBTtrans::Timer2Timer() {
    if (LayerPlayActive && scrollBar_ST->value() < scrollBar_ST->maximum()) {
        scrollBar_ST->setValue(scrollBar_ST->value() + 1);
    } else {
        LayerPlayActive = false;
        Timer2->stop();
    }
}

// Refreshes the form in two parts: quick labels and charts at once, then the steps for the long
// table and chart, which are handed to refresh_. The steps work on the element's record and on
// shared members, so two refreshes must not overlap.
void TFormVarBTtrans::ShowResults() {
    // A refresh still in pieces is whole before another begins.
    refresh_.Finish();
    std::vector<kvgui::RefreshSteps::Step> steps;
    {
        // While this is set, handlers that test busy_ take changed controls for the program's
        // doing. The old value comes back at the end of the block, on any way out.
        const QScopedValueRollback<bool> busy(busy_, true);
        TBTWindow *element = TreeElement();
        if (!element)
            kv::FatalAssert("pData", WindowModule, 0);
        steps = ShowBTWindowResults(element->Data);
    }
    // Begun after the block, so busy_ is not held while steps are waiting; each step sets it again
    // for as long as it runs.
    refresh_.Begin(std::move(steps));
}

// Draws the optics grid's rows as curves. Series 0 to 2 are always used; series 3 to 5 stand for
// panes 1 to 3, so with two panes series 3 and 4 are filled and 5 is emptied, which clears the
// curve of a pane that was removed.
void TFormVarBTtrans::FillOpticsChart() {
    const auto series = chart_opticalProp->chart()->series();
    const int panes = Panes();
    for (int s = 0; s < 6; ++s) {
        QList<QPointF> points;
        const bool used = s < 3 || (s - 2) <= panes;
        // The angles 0 to 90 degrees; the diffuse column has no angle to stand at.
        if (used)
            for (int i = 0; i <= 9; ++i) {
                // Row 0 and column 0 are headings, hence the + 1. Grid columns 1 to 10 hold the
                // angles 0, 10 up to 90 degrees, and a text that is no number is drawn as 0.
                const auto v = kv::ParseReal(WinParts::Cell(grid_OP, s + 1, i + 1));
                points.append({10.0 * i, v ? static_cast<double>(*v) : 0.0});
            }
        static_cast<QLineSeries *>(series[s])->replace(points);
    }
}

// Fills the labels, the year chart and the optics chart at once and returns the slow part as
// steps, to be run in order. A step that returns true has more to do and is called again; false
// lets the next one begin. The steps keep a pointer to rec, so the record has to outlive them.
std::vector<kvgui::RefreshSteps::Step>
TFormVarBTtrans::ShowBTWindowResults(const S_Var_BT_trans &rec) {
    TVariantData *variant = FindVariantData(Node());
    // The refresh keeps the hourly inputs of windows whose editor is open; one opened since
    // computes its own here.
    if (TBTWindow *element = TreeElement(); element && variant && &rec == &element->Data)
        EnsureWindowHourlyTables(element->Data, *variant, Node());
    auto F = [](Real v, int p, int d) { return Q(kv::FixedText(v, p, d)); };
    lb_Aglazing->setText("Glazing area Ag : " + F(rec.Ag, 8, 2) + QString::fromUtf8(" [m²]"));
    lb_Ag->setText("Ag = " + F(rec.Ag, 8, 2) + QString::fromUtf8(" [ m² ]"));
    lb_Aframe->setText("Frame area Af : " + F(rec.Af, 8, 2) + QString::fromUtf8(" [m²]"));
    // The record holds the part that is shaded and the label shows what is left: 0.30 becomes Fc =
    // 0.70.
    lb_Fc1->setText("reduction factor  Fc = " + F(1 - rec.FeConst, 8, 2) + " [-]");
    lb_Fc2->setText("reduction factor  Fc = " + F(1 - rec.FeImax, 8, 2) + " [-]");
    // A record refused at its last recalculation does not follow the element's texts (it holds
    // zeros or an older state): the input controls keep the texts the editor was filled with.
    // A window holding changes keeps its input controls as the user left them: the record shows
    // the element, not what the window will take over.
    const bool converted = rec.InvalidInput.empty();
    const bool showsInputs = converted && !IsModified();
    if (converted) {
        // Own optics, or panes of its own beside a glazing's U and g: the rated g of what runs.
        if (rec.UserOptics || WindowRunsPanesOfItsOwn(rec))
            lb_g->setText(F(rec.g, 8, 2));
        else if (showsInputs && rec.nPane >= 1 && rec.nPane <= 3) {
            // The list starts with one pane at index 0, so two panes select index 1. Counts
            // outside 1 to 3 have no entry and leave the list as it was.
            combo_nPane->setCurrentIndex(rec.nPane - 1);
            Shown.Note(combo_nPane);
        }
        lb_Ufix->setText(F(rec.Ug, 8, 2));
    }
    Label59->setText(QString::fromUtf8(": U-glazing (Umean: -.- - W/m²K)"));
    // The angle the run takes (at most 90 degrees) is shown; an OK that leaves it keeps the
    // element's own text.
    if (showsInputs && rec.FixAi) {
        edit_ai->setText(F(rec.DegAi, 3, 0));
        Shown.Note(edit_ai);
    }
    // The zone's own solar distribution: the sum of its factors, dark grey when it is 1.
    const TData_Zone *zone = FindZoneOfNode(Node());
    lb_GeoSurf->setVisible(zone && zone->GEOSURF == 0);
    if (zone && zone->GEOSURF == 0) {
        const Real sum = zone->ZoneData.ZoneTotals.FsiSum;
        lb_GeoSurf->setText("Sum fsi = " + F(sum, 6, 3));
        // The sum is compared as a text with four decimals, so rounding noise far behind the point
        // does not turn it red. The label has three decimals: a sum of 1.0002 reads 1.000 and is
        // still red.
        lb_GeoSurf->setStyleSheet(kv::FixedText(sum, 6, 4) == "1.0000" ? "color: rgb(96, 96, 96)"
                                                                       : "color: rgb(255, 0, 0)");
    }
    lb_VF_H->setText("diffuse shading factor = " + F(1 - rec.FhDif, 8, 2));
    lb_VF_O->setText("view factor = " + F(rec.VFo, 8, 3));
    // The view factor of a side fin is kept in three parts, and the label shows their sum.
    lb_VF_L->setText("view factor = " + F(rec.VFs1 + rec.VFs1Sky + rec.VFs1Gnd, 8, 3));
    lb_VF_R->setText("view factor = " + F(rec.VFs2 + rec.VFs2Sky + rec.VFs2Gnd, 8, 3));
    lb_VF_S->setText(F(rec.VFsky, 8, 3));
    lb_VF_G->setText(F(rec.VFgnd, 8, 3));
    FillYearChart(chartTT, rec);
    FillOpticsChart();
    // The lists are rebuilt from the variant's columns and the choice is set afterwards, because
    // clearing a list drops its selection. The loop stops at MaxExtColumns even if the count is
    // larger, as the title array ends there.
    if (showsInputs && rec.ChoFS == 3 && variant) {
        combo_extFileFe->clear();
        combo_extFileRe->clear();
        for (int i = 0; i < variant->ExtColumnCount && i < MaxExtColumns; ++i) {
            combo_extFileFe->addItem(Q(variant->ExtColumnTitles[static_cast<size_t>(i)]));
            combo_extFileRe->addItem(Q(variant->ExtColumnTitles[static_cast<size_t>(i)]));
        }
        combo_extFileFe->setCurrentIndex(rec.ColFile);
        combo_extFileRe->setCurrentIndex(rec.ColFileRe);
    }
    // Comes after the lists are filled, since it reads the columns from their current entries and
    // not from rec.
    DrawExtFileShading();
    // Each step shows values without taking them for the user's changes.
    const auto showing = [this](std::function<bool()> step) {
        return [this, step = std::move(step)] {
            const QScopedValueRollback<bool> busy(busy_, true);
            return step();
        };
    };
    std::vector<kvgui::RefreshSteps::Step> steps;
    const bool valid = variant && variant->VarData.ResultsValid == 1;
    // Whether the results hold is known now: a window opened in pieces shows it from its first
    // paint on, not once its charts are walked.
    lb_NoValidData->setVisible(!valid);
    // Without valid results, panes or area, the three long steps are left out and the last one
    // below is all that is returned.
    if (valid && rec.nPane > 0 && rec.Area > 0) {
        // The table, the chart's points and the walk of its shown series' rows; the walk in
        // pieces; then the axes fitted from what it found.
        struct Walked {
            kvgui::WholeSeriesWalk *Chart = nullptr;
            std::size_t Next = 0;
        };
        // Three steps share this progress and run after this method has ended, so it lives on the
        // heap and goes with the last of them.
        auto walked = std::make_shared<Walked>();
        steps.push_back(showing([this, walked, rec = &rec] {
            // The new table is built first, as the model, the column widths and the chart's points
            // in this step all read from it.
            table_ = std::make_shared<::WindowResultTable>(WindowResultInputOf(*rec, Node()));
            model_->SetTable(table_);
            SizeColumnsFromSample(transGrid, table_->TitleRows());
            // The last points go before the axes are shown, which fits them: the new ones are
            // walked in pieces, not by that fit.
            for (int i = 0; i < 14; ++i)
                transGraph->SetSeriesPoints(i, nullptr);
            // A refresh goes back to the starting choice of series 2, 4, 5 and 9, which are
            // Itrans, Qsi, Tz and Te. The menu marks below repeat the same four numbers, and both
            // places have to agree.
            for (int s = 0; s < 14; ++s)
                transGraph->SetSeriesVisible(s, s == 2 || s == 4 || s == 5 || s == 9);
            for (int i = 0; i < 14; ++i)
                if (MenuItemTQ[static_cast<size_t>(i)]) {
                    MenuItemTQ[static_cast<size_t>(i)]->setChecked(i == 2 || i == 4 || i == 5 ||
                                                                   i == 9);
                    MenuItemTQ[static_cast<size_t>(i)]->setEnabled(true);
                }
            transGraph->SetAxisShown(TResultChart::Side::Left, true);
            transGraph->SetAxisShown(TResultChart::Side::Right, true);
            // Series 7 gets no points from here; combo_TQlayerChange supplies them when a layer is
            // chosen.
            const auto series = WindowChartSeries(table_);
            for (int i = 0; i < 14; ++i)
                transGraph->SetSeriesPoints(i, series[static_cast<std::size_t>(i)]);
            Label59->setText(Q(table_->MeanUgText()));
            // The chart owns the walk. Its address is kept for the next step and is used up to
            // EndWholeWalk.
            walked->Chart = &transGraph->BeginWholeWalk();
            return false;
        }));
        steps.push_back(showing([walked] {
            // Reads one piece for each call. With pieces of P rows, a table of 2.5 P rows takes
            // three calls: up to P, up to 2 P, then the rest, after which the result is false.
            // Next never passes the row count, so the unsigned difference can't wrap round.
            const std::size_t rows = walked->Chart->Rows();
            const std::size_t to = rows - walked->Next > kvgui::RefreshPieceRows
                                       ? walked->Next + kvgui::RefreshPieceRows
                                       : rows;
            walked->Chart->Read(walked->Next, to);
            walked->Next = to;
            return to < rows;
        }));
        steps.push_back(showing([this, variant] {
            // The walk has to be closed before the axes are set, because they are fitted to the
            // extremes it found.
            transGraph->EndWholeWalk();
            const S_Variant_Data &d = variant->VarData;
            // The chart counts in days with an offset of 2, the same one SetResultRow adds for the
            // cursor.
            transGraph->SetFullRange(d.StartDayOfYear + 2, d.EndDayOfYear + 2);
            transGraph->ZoomAll();
            // Follows the zoom, as the slider's limits are worked out from the range the chart now
            // shows.
            TimeSliderRange();
            // The display of values starts switched off, in the menu and in the chart, which keep
            // separate marks.
            MenuItemTQValues->setChecked(false);
            transGraph->ValuesAction()->setChecked(false);
            return false;
        }));
    }
    // Added in any case and placed last, because it reads table_, which the first step replaces.
    // ShowHourView returns by itself when the results are not valid.
    steps.push_back(showing([this] {
        ShowHourView();
        return false;
    }));
    return steps;
}

// Fits the time slider to the part of the year the chart shows. It has to be called after each
// change of zoom, and it does nothing without a table with data rows.
void TFormVarBTtrans::TimeSliderRange() {
    TVariantData *variant = FindVariantData(Node());
    if (!table_ || !variant || table_->DataRows() <= 0)
        return;
    // Positions count the time steps from the first row, within the time window shown;
    // 49.000000000000085 hours is 1 January 01:00 as the date scale keeps it.
    const Real n = std::max(variant->VarData.StepsPerHour, 1);
    const Real t0 = table_->HourOfYear(0);
    const Real c = 49.000000000000085L;
    // With one step an hour, a first row at hour 0 and a range from day 2 to day 3, this gives 48
    // - 49 = -1. The upper end is 72 - 49 + 1 + 1 = 25 less a hair, cut to 24. Positions can so
    // lie just outside the rows, and SetResultRow clamps them.
    const auto lo =
        static_cast<long long>(n * (24 * static_cast<Real>(transGraph->RangeFrom()) - c - t0));
    const auto hi = static_cast<long long>(
        n * (24 * static_cast<Real>(transGraph->RangeTo()) - c - t0 + 1) + 1);
    // A new range can cut the slider's value and send valueChanged, which leads to SetResultRow
    // and from there back to this method.
    const QSignalBlocker block(scrollBarTime);
    scrollBarTime->setRange(static_cast<int>(lo), static_cast<int>(std::max(lo, hi)));
}

// Moves the chart's cursor to the slider's time step and writes that step's values into the
// legend. The argument is not used: the range is fitted first, which may cut the position, and the
// value is then read from the slider.
void TFormVarBTtrans::SetResultRow(int) {
    TVariantData *variant = FindVariantData(Node());
    if (!table_ || !variant || variant->VarData.ResultsValid != 1)
        return;
    const int rows = table_->DataRows();
    if (rows <= 0)
        return;
    TimeSliderRange();
    const int position = scrollBarTime->value();
    // The position can lie before the first or after the last row, so the row to read is held
    // within the table.
    const int q = std::clamp(position, 0, rows - 1);
    const Real t = table_->HourOfYear(q);
    // Hours become days on the chart's scale, offset by 2: hour 36 stands at 3.5.
    transGraph->SetCursor(static_cast<qreal>(t / 24 + 2));
    const std::string label = WindowCursorLabel(
        variant->VarData.WeekdayTexts, t, variant->VarData.StepsPerHour, table_->Cell(q + 2, 1));
    transGraph->CursorSeries()->setPointLabelsFormat(QString::fromStdString(label));
    if (QAbstractAxis *x = transGraph->chart()->axes(Qt::Horizontal).value(0))
        x->setTitleText("TIME   (loop = " + QString::number(double(t), 'f', 2) + ")");
    // Reads a cell of the cursor's row as text, past the two title rows. The columns are those
    // WindowChartSeries gives to the same series, counted from the end behind the layers. Series 7
    // gets no value here.
    auto cell = [this, q](int c) { return Q(table_->Cell(q + 2, c)); };
    const int C = table_->Columns();
    transGraph->SetSeriesTitle(0, "Idir :   " + cell(3) + " W");
    transGraph->SetSeriesTitle(1, "Idif :   " + cell(4) + " W");
    transGraph->SetSeriesTitle(2, "Itrans : " + cell(5) + " W");
    transGraph->SetSeriesTitle(3, "Qabs :   " + cell(6) + " W");
    transGraph->SetSeriesTitle(4, "Qsi :    " + cell(7) + " W");
    transGraph->SetSeriesTitle(5, "Tz :     " + cell(8) + QString::fromUtf8(" °C"));
    transGraph->SetSeriesTitle(6, "Tsi :    " + cell(9) + QString::fromUtf8(" °C"));
    transGraph->SetSeriesTitle(8, "Tse :    " + cell(C - 6) + QString::fromUtf8(" °C"));
    transGraph->SetSeriesTitle(9, "Te :     " + cell(C - 5) + QString::fromUtf8(" °C"));
    transGraph->SetSeriesTitle(10, "Fpro :   " + cell(C - 4));
    transGraph->SetSeriesTitle(11, "Ftot :   " + cell(C - 3));
    transGraph->SetSeriesTitle(12, "Ug :     " + cell(C - 1) + QString::fromUtf8(" W/m²K"));
    // The flag column holds "H" or "C"; any other text shows a dash.
    const QString flag = cell(2);
    transGraph->SetSeriesTitle(13, flag == "H" ? "Heating " : flag == "C" ? "Cooling " : "-");
    // Stores the slider's position and not the clamped row, so that a double click on the chart
    // can set the slider to the same place again.
    kv::Shared().lb_Loop = std::to_string(position);
}

// Shows the glazing's temperature profile and values for the hour at the lower slider. It is the
// last refresh step and also runs for each slider move, so it checks the results itself and leaves
// the view as it is when they can't be used.
void TFormVarBTtrans::ShowHourView() {
    const QScopedValueRollback<bool> busy(busy_, true);
    TBTWindow *element = TreeElement();
    if (!element)
        kv::FatalAssert("pData", WindowModule, 0);
    TVariantData *variant = FindVariantData(Node());
    const S_Var_BT_trans &rec = element->Data;
    if (!table_ || !variant || variant->VarData.ResultsValid != 1 || rec.Area <= 0)
        return;
    // Two title rows and counting from 0 make the 3: a table of 12 rows has 10 data rows at
    // positions 0 to 9. A table without data gives the range 0 to 0. The range is set before the
    // value is read, since it may cut the value.
    scrollBar_ST->setRange(0, std::max(table_->Rows() - 3, 0));
    const WindowHourView v = WindowHourViewOf(rec, *table_, scrollBar_ST->value());
    lb_Time->setText(Q(v.Time));
    lb_BigTime->setText(Q(v.BigTime));
    const auto series = transGraphS->chart()->series();
    auto fill = [](QAbstractSeries *s, const std::vector<std::pair<Real, Real>> &pts) {
        QList<QPointF> list;
        for (const auto &[x, y] : pts)
            list.append({double(x), double(y)});
        // Replaces the points in one go, so the chart redraws once for a series and not for each
        // point.
        static_cast<QLineSeries *>(s)->replace(list);
    };
    fill(series[0], v.Outline);
    fill(series[1], v.Top);
    fill(series[2], v.Bottom);
    fill(series[3], v.Profile);
    if (auto *x = qobject_cast<QValueAxis *>(transGraphS->chart()->axes(Qt::Horizontal).value(0))) {
        // Starting from 0 and 1 keeps a range even for an empty profile, which gives -1 to 2. A
        // profile from 0 to 24 mm gives -1 to 25.
        double lo = 0, hi = 1;
        for (const auto &[px, py] : v.Profile) {
            lo = std::min(lo, double(px));
            hi = std::max(hi, double(px));
        }
        x->setRange(lo - 1, hi + 1);
    }
    // An empty text means that the value does not apply at this hour, and its label then takes no
    // room in the row.
    auto set = [](QLabel *l, const std::string &text) {
        l->setText(Q(text));
        l->setVisible(!text.empty());
    };
    set(lb_Ug, v.Ug);
    set(lb_Itot, v.Itot);
    set(lb_Itrans, v.Itrans);
    set(lb_Ftot, v.Ftot);
    set(lb_Ftotc, v.Fc);
    set(lb_ai, v.ai);
    img_sun->setVisible(v.Sun);
    shape_Ftot->setVisible(v.Shaded);
}

// Works out the sun's position and the shading for the chosen day and minute from the texts now in
// the controls, before they are taken over, and shows the result as labels, chart points and
// picture. It writes to controls whose signals may lead back here, so it returns while busy_ is
// set and then sets it itself.
void TFormVarBTtrans::ShowSunGeometry() {
    if (busy_)
        return;
    const QScopedValueRollback<bool> busy(busy_, true);
    TBTWindow *element = TreeElement();
    TVariantData *variant = FindVariantData(Node());
    if (!element || !variant)
        return;
    WindowSunInput in;
    const S_Variant_Data &d = variant->VarData;
    in.Latitude = d.Latitude;
    in.Longitude = d.Longitude;
    in.RefMeridian = d.RefMeridian;
    in.DayIndex = combo_Day->currentIndex();
    in.MonthIndex = combo_Mon->currentIndex();
    // The slider counts minutes downwards from 0, so its value is negative: -720 is noon. The
    // minute goes back with its sign turned when the view moves the slider.
    in.Minute = std::abs(scrollBar_SolPos->value());
    // A text that is no number counts as 0, so a half-typed entry still gives a picture.
    auto num = [](const QString &t) {
        const auto v = kv::ParseReal(S(t));
        return v ? *v : Real(0);
    };
    // The fraction is cut, not rounded: 45.8 becomes 45. The slope's text is passed on next to the
    // number, unchanged.
    in.Orient = static_cast<int>(num(edit_Orient->text()));
    in.Slope = static_cast<int>(num(edit_Slope->text()));
    in.SlopeText = S(edit_Slope->text());
    in.RecordOrient = element->Data.DegOrient;
    // The hourly tables must be there before the next line takes the address of one. The input
    // points into the element's record and makes no copy, so the record has to last through the
    // call below.
    EnsureWindowHourlyTables(element->Data, *variant, Node());
    in.Fe = &element->Data.Fe_h;
    in.H = num(edit_H->text());
    in.L = num(edit_L->text());
    in.FixedAi = chk_Fixed_ai->isChecked();
    in.AiText = S(edit_ai->text());
    in.Horizon = chk_Horizont->isChecked();
    // Rows 1 to 8 of the grid are the sectors, with the distance in column 1 and the height in
    // column 2. Row 9 has the ground distance in column 2.
    for (int k = 0; k < 8; ++k) {
        in.SectorDistance[static_cast<size_t>(k)] =
            num(Q(WinParts::Cell(grid_FsHorizontal, k + 1, 1)));
        in.SectorHeight[static_cast<size_t>(k)] =
            num(Q(WinParts::Cell(grid_FsHorizontal, k + 1, 2)));
    }
    in.GroundDistance = num(Q(WinParts::Cell(grid_FsHorizontal, 9, 2)));
    in.Overhang = chk_Overhang->isChecked();
    in.OP = num(edit_OP->text()), in.Oa = num(edit_Oa->text());
    in.Ob1 = num(edit_Ob1->text()), in.Ob2 = num(edit_Ob2->text());
    in.Fins = chk_Sidewing->isChecked();
    in.SP1 = num(edit_SP1->text()), in.Sa1 = num(edit_Sa1->text()),
    in.Sa11 = num(edit_Sa11->text());
    in.Sb1 = num(edit_Sb1->text()), in.SP2 = num(edit_SP2->text()), in.Sa2 = num(edit_Sa2->text());
    in.Sa22 = num(edit_Sa22->text()), in.Sb2 = num(edit_Sb2->text());
    const WindowSunView v = WindowSunViewOf(in);
    // When there is nothing to show, the labels, the chart and the picture keep their last state.
    if (!v.Shown)
        return;
    // The setter may send the slider's signal, and busy_ keeps a call from there from starting
    // this calculation again.
    if (v.SliderMoved)
        scrollBar_SolPos->setValue(-v.Minute);
    lb_geoPos->setText(QString::fromUtf8(v.GeoPos.c_str()));
    lb_Sunrise->setText(Q(v.Sunrise));
    lb_Sunset->setText(Q(v.Sunset));
    lb_CET->setText(Q(v.Clock));
    lb_Alt->setText(QString::fromUtf8(v.Alt.c_str()));
    lb_Azimut->setText(QString::fromUtf8(v.Azimut.c_str()));
    lb_Incident->setText(QString::fromUtf8(v.Incident.c_str()));
    lb_Incident->setStyleSheet(v.IncidentFixed ? "color: red;" : "color: rgb(0,255,0);");
    lb_Slope->setText(QString::fromUtf8(v.SlopeText.c_str()));
    lb_gamma->setText(QString::fromUtf8(v.GammaText.c_str()));
    lb_Fe->setText(Q(v.FeText));
    lb_Fh->setText(Q(v.FhText));
    lb_Fo->setText(Q(v.FoText));
    lb_Fs->setText(Q(v.FsText));
    lb_Fges->setText(Q(v.FgesText));
    lb_Fc->setText(Q(v.FcText));
    // The series go by their place in the chart: 0 is the sun, 1 the window's orientation on the
    // horizon line and 2 the outline of the horizon.
    const auto series = chart_SolPos->chart()->series();
    static_cast<QScatterSeries *>(series[0])->replace(
        {QPointF(double(v.Azimuth), double(v.Altitude))});
    static_cast<QScatterSeries *>(series[1])->replace({QPointF(in.Orient, 0)});
    QList<QPointF> outline;
    for (const auto &[x, y] : v.HorizonOutline)
        outline.append({double(x), double(y)});
    static_cast<QLineSeries *>(series[2])->replace(outline);
    // The window picture: blue by day (light while the sun is in front), dark teal while the
    // blind is down.
    QColor fill = Qt::black;
    if (v.Daylight)
        fill = v.Gamma < 90 ? QColor(196, 241, 251) : QColor(0, 0, 255);
    // Comes after the daylight colour and overrides it: an incident angle below 90 degrees means
    // the sun is in front, and a shading above 0 means the blind is down.
    if (v.Gamma < 90 && v.Fe > 0)
        fill = QColor(0, 119, 119);
    // The shadows in whole pixels; the picture's edges cut them.
    std::vector<std::pair<QPolygonF, QColor>> shadows;
    for (const WindowSunView::Shadow &shadow : v.Shadows) {
        QPolygonF corners;
        // Cuts towards 0, so 12.9 becomes 12 and -0.6 becomes 0.
        for (const auto &[x, y] : shadow.Corners)
            corners << QPointF(std::trunc(double(x)), std::trunc(double(y)));
        shadows.push_back({corners, shadow.Of == WindowSunView::Shadow::Kind::Horizon
                                        ? QColor(128, 128, 0)
                                        : QColor(128, 128, 128)});
    }
    // A window with no width or height yet still gets a picture of one pixel.
    pb_Win->setFixedSize(std::max(v.PictureWidth, 1), std::max(v.PictureHeight, 1));
    pb_Win->SetWindow(fill, shadows);
}

// Draws the chosen layer as series 7. The column follows from the menu entry: WinLayer 1 is column
// 10 and WinLayer 5 is column 14.
void TFormVarBTtrans::combo_TQlayerChange() {
    if (!table_)
        return;
    int column = 1;
    for (int k = 0; k < 5; ++k)
        if (MenuItemTQ7_n[static_cast<size_t>(k)]->isChecked())
            column = 10 + k;
    // With three layers the columns 10 to 12 exist, so WinLayer 4 asks for column 13 and is turned
    // down: the marks are cleared and the series is hidden.
    if (column >= 10 + table_->Layers()) {
        for (QAction *a : MenuItemTQ7_n)
            a->setChecked(false);
        transGraph->SetSeriesVisible(7, false);
        return;
    }
    // The layer is drawn up to the row before the last.
    const auto rows = std::make_shared<const TTableRows>(table_, 0, table_->DataRows() - 1);
    // The points are set before the series is shown, so the curve of the layer chosen before does
    // not appear again.
    transGraph->SetSeriesPoints(7, rows->Column(column));
    transGraph->SetSeriesVisible(7, true);
}

// One handler for nearly the whole chart menu. The axis, legend and value entries are passed to
// the chart here; the series entries have no branch of their own and are left to the update at the
// end, which runs for each entry.
void TFormVarBTtrans::MenuItemTQValuesClick(QAction *item) {
    if (busy_)
        return;
    if (item == MenuItemTQValues) {
        // The chart shows the value of the line under the mouse while this is checked.
        transGraph->ValuesAction()->setChecked(item->isChecked());
    } else if (item == MenuItemTQleftAxis) {
        transGraph->SetAxisShown(TResultChart::Side::Left, item->isChecked());
    } else if (item == MenuItemTQrightAxis) {
        transGraph->SetAxisShown(TResultChart::Side::Right, item->isChecked());
    } else if (item == MenuItemLegend) {
        transGraph->SetLegendVisible(item->isChecked());
    } else if (std::find(MenuItemTQ7_n.begin(), MenuItemTQ7_n.end(), item) != MenuItemTQ7_n.end()) {
        // Keeps at most one layer checked. Unchecking the chosen layer is allowed and leaves none.
        // Clearing the other marks sends no triggered signal, so this handler is not entered
        // again.
        if (item->isChecked())
            for (QAction *a : MenuItemTQ7_n)
                if (a != item)
                    a->setChecked(false);
    }
    UpdateBTWindowForm();
}

// Handles the chart's keys and returns whether the key was used, so the caller can pass on the
// others. Keys do nothing without valid results or while the slider stands before the first row.
bool TFormVarBTtrans::TimeKey(QChar key) {
    TVariantData *variant = FindVariantData(Node());
    if (!table_ || !variant || variant->VarData.ResultsValid != 1 || scrollBarTime->value() < 0)
        return false;
    // A character outside Latin-1 becomes 0 here and matches none of the letters; the zoom test
    // below gets the character itself.
    const char k = key.toLatin1();
    if (k == 'y') {
        // Both -> left only -> right only -> both.
        transGraph->CycleAxes();
        UpdateBTWindowForm();
    } else if (k == 'b') {
        mi_Background->trigger();
    } else if (k == 'l') {
        // Setting the mark does not send triggered, so the handler is called by hand to pass the
        // new state to the chart.
        MenuItemLegend->setChecked(!MenuItemLegend->isChecked());
        MenuItemTQValuesClick(MenuItemLegend);
    } else if (k == ' ') {
        transGraph->ResetAxes();
        TimeSliderRange();
    } else if (transGraph->ZoomAroundCursor(key)) {
        // A window that would begin after the year's end resets the chart instead.
        TimeSliderRange();
    } else {
        return false;
    }
    return true;
}

// Switches the ground of the chart whose menu entry was used. For the hourly chart the chart's own
// action does the work, and its backgroundChanged signal is tied to ChartGroundChanged.
void TFormVarBTtrans::btn_BGClick(QObject *sender) {
    if (sender == btn_BG2) {
        // The layer view switches on its own: dark ground with silver layers, light with green.
        QChart *chart = transGraphS->chart();
        // The new ground is the opposite of the one the chart has now, so no separate flag is kept
        // that could fall out of step.
        const bool toBlack = chart->backgroundBrush().color() != QColor(Qt::black);
        img_sun->setPixmap((toBlack ? img_sun1 : img_sun2)->pixmap());
        kvgui::SetProfileBackground(chart, toBlack, 3, {lb_Time, lb_BigTime});
        // The captions read the chart's ground, so they are coloured after it has changed.
        FollowSideCaptions();
        return;
    }
    transGraph->BackgroundAction()->trigger();
}

// The side captions lie on the layer view's ground, written in its construction lines' colour.
void TFormVarBTtrans::FollowSideCaptions() {
    const kvgui::ProfileColours colours =
        kvgui::ProfileColoursOf(kvgui::ProfileBackgroundBlack(transGraphS->chart()));
    for (QLabel *l : {StaticText27, StaticText56}) {
        // A label does not paint its background by itself; without this the Window colour set
        // below would not be seen.
        l->setAutoFillBackground(true);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        QPalette pal = l->palette();
        pal.setColor(QPalette::Window, colours.ground);
        pal.setColor(QPalette::WindowText, colours.lines);
        l->setPalette(pal);
    }
}

void TFormVarBTtrans::ChartGroundChanged() {
    // The two series drawn white on the dark ground would vanish on the light one.
    const bool black = transGraph->BlackBackground();
    // Series 4 and 10 are the entries of ResultSeries with a white line. These numbers have to
    // follow if the white entries there change.
    for (int i : {4, 10})
        transGraph->Line(i)->setColor(black ? Qt::white : Qt::black);
}

// Fits the context menu to the column under the mouse. Past the last column the view reports -1,
// which switches the evaluation off and selects nothing.
void TFormVarBTtrans::transGridMouseDown(const QPoint &pos, Qt::MouseButton button) {
    const int c = transGrid->columnAt(pos.x());
    Evaluation1->setEnabled(c >= 2);
    // Columns from 3 on hold values. Column 2 holds the flags, which can be summed but not
    // averaged, so for it the two sums stay enabled under other captions.
    const bool values = c > 2;
    TVariantData *variant = FindVariantData(Node());
    const int steps = variant ? variant->VarData.StepsPerHour : 1;
    // With one step an hour the hourly means would repeat the column, so the entry is hidden.
    MenuItem6->setVisible(values && steps > 1);
    for (QAction *a : {mi_MeanVal, mi_MeanPositive, mi_MeanNegative, mi_Max, mi_Min})
        a->setEnabled(values);
    mi_SumPositive->setText(values ? "Sum of all positive column data"
                                   : "Sum of all heating flags (H)");
    mi_SumNegative->setText(values ? "Sum of all negative column data"
                                   : "Sum of all cooling flags (C)");
    // Selecting the whole column is what makes the menu entries act on it, as SelectedResultColumn
    // reads the selection.
    if (button == Qt::RightButton && c >= 0 && c < model_->columnCount())
        TTitleRowsHeader::SelectWholeColumn(transGrid, c);
}

// Gives the form its size, colours and tabs from the shared settings. It can run more than once,
// since it sets looks and adds just those grid items that are missing.
void TFormVarBTtrans::FormShow() {
    // The grids' heading cells coloured anew are no change of the user's.
    const QScopedValueRollback<bool> busy(busy_, true);
    SetClientSize();
    kvgui::FormLookNames names;
    names.headers = {"panel_1", "Panel14", "Panel34", "Panel8",  "Panel5",  "Panel12",
                     "Panel13", "Panel1",  "Panel2",  "Panel15", "Panel28", "Panel30"};
    names.infos = {"panel_Info_hc"};
    kvgui::ApplyFormLook(this, names);
    // The grids' first row and column are their headings.
    const QColor form = kvgui::SettingColour(kv::Shared().panel_FormColor);
    // A colour needs an item to hold it, so an empty heading cell gets one first.
    auto heading = [&form](QTableWidget *grid, int r, int c) {
        if (!grid->item(r, c))
            grid->setItem(r, c, new QTableWidgetItem);
        grid->item(r, c)->setBackground(form);
    };
    for (QTableWidget *grid : {grid_OP, grid_FsHorizontal}) {
        // The first row includes the corner cell, which is why the loop over the rows starts at 1.
        for (int c = 0; c < grid->columnCount(); ++c)
            heading(grid, 0, c);
        for (int r = 1; r < grid->rowCount(); ++r)
            heading(grid, r, 0);
    }
    // The delegate class has no Q_OBJECT macro, so qobject_cast can't find it and dynamic_cast is
    // used. Setting its colour does not redraw the table, hence the update of the viewport.
    if (auto *d = dynamic_cast<TitleFrameDelegate *>(transGrid->itemDelegate())) {
        d->Fixed = kvgui::SettingColour(kv::Shared().panel_fixedColColor);
        transGrid->viewport()->update();
    }
    kvgui::DrawPageTabs(PageControl, kvgui::PageTabLook());
    kvgui::TabLook shading;
    shading.activeFill = QColor(154, 166, 190);
    shading.inactiveFill = form;
    shading.inactiveText = Qt::black;
    shading.dx = 4;
    kvgui::DrawPageTabs(pc_Shading, shading);
}

// Shows the year's shading from the columns chosen in the lists. It runs only for the fourth kind
// of shading, index 3, and a refresh calls it for the other kinds without effect.
void TFormVarBTtrans::DrawExtFileShading() {
    if (combo_Shading->currentIndex() != 3)
        return;
    // The columns the lists show, read as a run reads them: a file column just picked shows
    // before OK, and a chart without its hours says why.
    const TVariantData *variant = FindVariantData(Node());
    // Made before the check and kept to the end of the method, so the check of the columns and the
    // reading of their values both fall within its life.
    const kv::OneExtFileReading reading(variant);
    const int fe = combo_extFileFe->currentIndex(), re = combo_extFileRe->currentIndex();
    const std::string note = kv::ExtColumnsNote(variant, {fe, re});
    lb_NoExtFile->setText(Q(note));
    lb_NoExtFile->setVisible(!note.empty());
    // The old curves are cleared, so the note does not stand above values of another file or
    // column.
    if (!note.empty()) {
        for (QAbstractSeries *series : chartExtFe->chart()->series())
            static_cast<QLineSeries *>(series)->clear();
        return;
    }
    // A record made for this drawing, with just the two columns set. The element's own record
    // stays as it is, so a choice can be looked at before it is taken over.
    S_Var_BT_trans shown{S_Var_BT_trans::WithoutSeries{}};
    shown.ColFile = fe;
    shown.ColFileRe = re;
    WindowShadingFromFile(shown, std::filesystem::path(variant->EXT_FILE));
    FillYearChart(chartExtFe, shown);
}
