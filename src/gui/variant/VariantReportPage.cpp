#include "gui/variant/VariantReportPage.h"
#include "gui/ChartViews.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHorizontalBarSeries>
#include <QHorizontalStackedBarSeries>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTextBlock>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

#include "core/base/CharTests.h"
#include "core/platform/Globals.h"
#include "core/platform/RunState.h"
#include "core/report/ElementBalance.h"
#include "core/report/ReportExport.h"
#include "core/report/SummaryReport.h"
#include "core/shell/MainShared.h"
#include "core/shell/ShellTexts.h"
#include "core/tree/Reader.h"
#include "core/variant/VariantElement.h"
#include "gui/ChartAxes.h"
#include "gui/EditorWidgets.h"
#include "gui/FormLook.h"
#include "gui/QtText.h"
#include "gui/QtUiPort.h"
#include "gui/TreeWindow.h"
#include "gui/results/AxisButtons.h"
#include "gui/variant/VariantForm.h"

namespace {

using kvgui::SettingColour;

using kvgui::Q;
using kvgui::S;

QColor KindColour(kv::ElementRowKind kind) {
    switch (kind) {
    case kv::ElementRowKind::External:
        return SettingColour(6316128);
    case kv::ElementRowKind::Window:
        return SettingColour(16711680);
    case kv::ElementRowKind::Boundary:
        return SettingColour(32896);
    case kv::ElementRowKind::Internal:
        return SettingColour(10072569);
    case kv::ElementRowKind::Adjacent:
        return SettingColour(11447982);
    default:
        return SettingColour(12632256);
    }
}

constexpr int KindRole = Qt::UserRole + 1;
constexpr int ElementTableRowHeight = 17;
// The least widths of the element table's columns.
constexpr int ElementColumnWidths[14] = {123, 126, 154, 64, 60, 66, 60,
                                         60,  50,  50,  50, 49, 49, 266};

// The element table's title outlines and each row's kind marker, drawn after the cell itself.
class ElementTableDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *p, const QStyleOptionViewItem &o, const QModelIndex &i) const override {
        QStyledItemDelegate::paint(p, o, i);
        const QRect r = o.rect;
        p->save();
        if (i.row() < 2) {
            p->setPen(SettingColour(12632256));
            p->setBrush(Qt::NoBrush);
            p->drawRect(QRect(r.left() - 1, r.top() - 1, r.width() + 1, ElementTableRowHeight + 1));
        }
        const QVariant kind = i.data(KindRole);
        if (i.column() == 1 && kind.isValid()) {
            const auto k = static_cast<kv::ElementRowKind>(kind.toInt());
            const int x = r.left() + (k == kv::ElementRowKind::Window ? 18 : 2);
            const int w = o.fontMetrics.horizontalAdvance("   ");
            p->fillRect(QRect(x, r.top() + 2, w, o.fontMetrics.height() - 2), KindColour(k));
        }
        p->restore();
    }
};

// The layer table: every cell on its own colour, the highlighted row white on blue.
class LayerTableDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *p, const QStyleOptionViewItem &o, const QModelIndex &i) const override {
        const int selected = kv::Shared().SelectedLayerRow;
        const bool high = i.row() > 0 && i.row() == selected;
        const QColor brush = high ? SettingColour(16750899) : SettingColour(16050922);
        p->save();
        p->fillRect(o.rect, brush);
        p->setPen(high ? Qt::white : Qt::black);
        p->setClipRect(o.rect);
        p->drawText(o.rect.adjusted(2, 2, -2, -2), Qt::AlignLeft | Qt::AlignTop,
                    i.data().toString());
        p->restore();
    }
};

QTableWidget *Grid(QWidget *parent, const char *name, int rows, int columns) {
    auto *g = new QTableWidget(rows, columns, parent);
    g->setObjectName(name);
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setFont(QFont("Microsoft Sans Serif", 8));
    return g;
}

using kvgui::Button;
using kvgui::Label;

void SetText(QTableWidget *g, int row, int column, const QString &text) {
    if (QTableWidgetItem *item = g->item(row, column))
        item->setText(text);
    else
        g->setItem(row, column, new QTableWidgetItem(text));
}

void SetRed(QLineEdit *e, bool red) {
    QPalette p = e->palette();
    p.setColor(QPalette::Base,
               red ? SettingColour(255) : QApplication::palette().color(QPalette::Base));
    e->setPalette(p);
}

} // namespace

TVariantReportPage::TVariantReportPage(TFormVariant *form)
    : QWidget(form), form_(form), layerEditor_(form->Node()) {
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(2, 2, 2, 2);
    auto *buttons = new QHBoxLayout;
    bt_Report1 = Button(this, "bt_Report1", "Element Report");
    bt_Report2 = Button(this, "bt_Report2", "Element Balance");
    bt_Report3 = Button(this, "bt_Report3", "Simulation Report");
    bt_Report4 = Button(this, "bt_Report4", "Used Layers");
    btn_Info2 = Button(this, "btn_Info2", "?");
    btn_Info2->setFixedWidth(24);
    const char *panels[] = {"panel_res4", "panel_res5", "panel_res6", "panel_res7"};
    int i = 0;
    for (QPushButton *b : {bt_Report1, bt_Report2, bt_Report3, bt_Report4})
        buttons->addWidget(kvgui::ViewPanel(this, panels[i++], b));
    buttons->addStretch(1);
    buttons->addWidget(btn_Info2);
    lay->addLayout(buttons);
    lb_ReportStopped = Label(this, "lb_ReportStopped");
    lb_ReportStopped->setStyleSheet("color: red; font-weight: bold;");
    lb_ReportStopped->hide();
    lay->addWidget(lb_ReportStopped);

    // One popup for the table and the report; its items follow the panel shown.
    ZA_PopUpGrid = new QMenu(this);
    ZA_PopUpGrid->setObjectName("ZA_PopUpGrid");
    ZAcopyGrid = ZA_PopUpGrid->addAction("Copy element-report to clipboard");
    ZAcopyGrid->setObjectName("ZAcopyGrid");
    ExportReport = ZA_PopUpGrid->addAction("Export simulation-report to file ...");
    ExportReport->setObjectName("ExportReport");
    ExportReport->setVisible(false);
    connect(ZAcopyGrid, &QAction::triggered, this, [this] { ZAcopyGridClick(); });
    connect(ExportReport, &QAction::triggered, this, [this] { sbtn_SaveSettingsClick(); });

    lay->addWidget(BuildElementPanel(), 1);
    lay->addWidget(BuildBalancePanel(), 1);
    lay->addWidget(BuildReportPanel(), 1);
    lay->addWidget(BuildLayerPanel(), 1);

    connect(bt_Report1, &QPushButton::clicked, this, [this] { ShowPanel(1); });
    connect(bt_Report2, &QPushButton::clicked, this, [this] { ShowPanel(2); });
    connect(bt_Report3, &QPushButton::clicked, this, [this] { ShowPanel(3); });
    connect(bt_Report4, &QPushButton::clicked, this, [this] { ShowPanel(4); });
    for (const auto &pair : {std::pair{btn_Info1, panel_Info1}, {btn_Info2, panel_Info2}})
        connect(pair.first, &QPushButton::clicked, this, [button = pair.first, info = pair.second] {
            info->setVisible(info->isHidden());
            button->setText(info->isHidden() ? "?" : "X");
        });
    // The panels' title bars in the header colour, the notes in the information colour.
    kvgui::ApplyFormLook(
        this, {{"lb_Report1", "lb_Report2", "lb_Report4"}, {"panel_Info1", "panel_Info2"}, {}, {}});
    ShowPanel(1);
}

QWidget *TVariantReportPage::BuildElementPanel() {
    panel_Report1 = new QWidget(this);
    panel_Report1->setObjectName("panel_Report1");
    auto *lay = new QVBoxLayout(panel_Report1);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(Label(panel_Report1, "lb_Report1", "Element Report"));
    sgrid_BT = Grid(panel_Report1, "sgrid_BT", 2, 14);
    sgrid_BT->verticalHeader()->setDefaultSectionSize(ElementTableRowHeight);
    for (int c = 0; c < 14; ++c)
        sgrid_BT->setColumnWidth(c, ElementColumnWidths[c]);
    sgrid_BT->setToolTip("Use double click on line to open corresponding form");
    sgrid_BT->setItemDelegate(new ElementTableDelegate(sgrid_BT));
    sgrid_BT->setSelectionMode(QAbstractItemView::SingleSelection);
    const kv::ElementTable titles = kv::FillElementTable(nullptr);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 14; ++c) {
            SetText(sgrid_BT, r, c, Q(titles.Rows[static_cast<std::size_t>(r)].Cells[c]));
            sgrid_BT->item(r, c)->setBackground(SettingColour(15130073));
        }
    // The wheel never scrolls the element table; presses remember their cell.
    sgrid_BT->viewport()->installEventFilter(this);
    // The remarks column takes what the window gives the table beyond its other columns.
    sgrid_BT->installEventFilter(this);
    sgrid_BT->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(sgrid_BT, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { ZA_PopUpGrid->popup(sgrid_BT->viewport()->mapToGlobal(p)); });
    lay->addWidget(sgrid_BT, 1);
    auto *note = new QHBoxLayout;
    // The two small labels stand as the indices after the two letters h of the note.
    lb_UValueNote = new QLabel(panel_Report1);
    lb_UValueNote->setObjectName("lb_UValueNote");
    lb_UValueNote->setText("*) U-Value for reference only (calculated with h    = 7.7 W/m²K  /  "
                           "h    = 25 W/m²K)");
    lb_si = Label(lb_UValueNote, "lb_si", "si");
    lb_se = Label(lb_UValueNote, "lb_se", "se");
    QFont small = lb_si->font();
    small.setPointSizeF(small.pointSizeF() * 0.75);
    const QFontMetrics fm(lb_UValueNote->font());
    const QString text = lb_UValueNote->text();
    for (auto [label, at] : {std::pair{lb_si, text.indexOf("h    = 7.7")},
                             std::pair{lb_se, text.indexOf("h    = 25")}}) {
        label->setFont(small);
        label->adjustSize();
        label->move(fm.horizontalAdvance(text.left(at + 1)) + 1,
                    std::max(0, lb_UValueNote->sizeHint().height() - label->height() + 1));
    }
    note->addWidget(lb_UValueNote);
    note->addStretch(1);
    lay->addLayout(note);
    lb_Orientations =
        Label(panel_Report1, "lb_Orientations",
              "Orientations: [180° South]  [0° North]  [90° East]  [270° West]   Slope: [90° "
              "vertical]");
    lay->addWidget(lb_Orientations);
    memoGrid = new QPlainTextEdit(panel_Report1);
    memoGrid->setObjectName("memoGrid");
    memoGrid->hide();
    return panel_Report1;
}

QWidget *TVariantReportPage::BuildBalancePanel() {
    panel_Report2 = new QWidget(this);
    panel_Report2->setObjectName("panel_Report2");
    auto *lay = new QVBoxLayout(panel_Report2);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addLayout(BuildBalanceTitle());
    lay->addWidget(BuildBalanceNotes());
    lay->addWidget(BuildBalanceGauge());
    BuildBalanceChart();
    BuildBalanceMenu();
    lay->addWidget(BuildBalanceView(), 1);
    return panel_Report2;
}

QHBoxLayout *TVariantReportPage::BuildBalanceTitle() {
    auto *title = new QHBoxLayout;
    title->addWidget(Label(panel_Report2, "lb_Report2",
                           " Element Heat Losses  |  Solar Gains (Heating Period) "),
                     1);
    btn_Info1 = Button(panel_Report2, "btn_Info1", "?");
    btn_Info1->setToolTip("Info");
    btn_Info1->setFixedWidth(24);
    title->addWidget(btn_Info1);
    return title;
}

QWidget *TVariantReportPage::BuildBalanceNotes() {
    panel_Info1 = new QWidget(panel_Report2);
    panel_Info1->setObjectName("panel_Info1");
    auto *notes = new QVBoxLayout(panel_Info1);
    for (const char *n : {"NOTES:  - Summary of heat transfer losses and useful solar gains when "
                          "heating = ON",
                          "- Heat flows of adjacent elements are not considered here!",
                          "- Graphic only visible after simulation"})
        notes->addWidget(new QLabel(n, panel_Info1));
    panel_Info1->hide();
    return panel_Info1;
}

QWidget *TVariantReportPage::BuildBalanceGauge() {
    panel_ElementBalance = new QWidget(panel_Report2);
    panel_ElementBalance->setObjectName("panel_ElementBalance");
    auto *gl = new QHBoxLayout(panel_ElementBalance);
    gauge_ElementBalance = new QProgressBar(panel_ElementBalance);
    gauge_ElementBalance->setObjectName("gauge_ElementBalance");
    gl->addWidget(gauge_ElementBalance);
    panel_ElementBalance->hide();
    return panel_ElementBalance;
}

void TVariantReportPage::BuildBalanceChart() {
    auto *chart = new QChart;
    chart->legend()->hide();
    chart->setTitle("Transmission heat losses and solar gains [kWh]");
    chart->setTitleBrush(Qt::transparent);
    chart->setBackgroundBrush(QColor(234, 234, 244));
    Chart_Balance = new QChartView(chart, panel_Report2);
    Chart_Balance->setObjectName("Chart_Balance");
    Chart_Balance->setRenderHint(QPainter::Antialiasing);
}

void TVariantReportPage::BuildBalanceMenu() {
    Report_Popup = new QMenu(this);
    Report_Popup->setObjectName("Report_Popup");
    Report_Popup->addAction("Display values for ...")->setEnabled(false);
    // At most one series shows its values: the one chosen last, until it is chosen again.
    const std::pair<const char *, const char *> values[] = {
        {"MenuItem_RepQtrans", "Heat losses"},
        {"MenuItem_RepIgain", "Useful solar gains"},
        {"MenuItem_RepItrans", "Transmitted solar radiation"}};
    for (const auto &[name, text] : values) {
        QAction *a = Report_Popup->addAction(text);
        a->setObjectName(name);
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, a](bool on) {
            for (QAction *other : Report_Popup->actions())
                if (other != a && other->isCheckable())
                    other->setChecked(false);
            a->setChecked(on);
            ShowBalanceValues();
        });
    }
    Report_Popup->addSeparator();
    QAction *copy = Report_Popup->addAction("Copy to clipboard");
    copy->setObjectName("CopyToClipboard_Report");
    // The copy is a picture, on white and with its title.
    connect(copy, &QAction::triggered, this, [this] {
        QChart *c = Chart_Balance->chart();
        c->setBackgroundBrush(Qt::white);
        c->setTitleBrush(Qt::black);
        kvgui::CopyChartPicture(Chart_Balance);
        c->setTitleBrush(Qt::transparent);
        c->setBackgroundBrush(QColor(234, 234, 244));
    });
    // A click on the chart puts its notes away.
    Chart_Balance->viewport()->installEventFilter(this);
    Chart_Balance->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Chart_Balance, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { Report_Popup->popup(Chart_Balance->mapToGlobal(p)); });
}

QWidget *TVariantReportPage::BuildBalanceView() {
    // The chart grows with its elements, each name beside its bars; a low window scrolls it.
    auto *holder = new QWidget(panel_Report2);
    QWidget *inner = kvgui::ScrolledPage(holder, "scroll_Balance", kvgui::Scrolls::Height);
    auto *row = new QGridLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    Chart_Balance->setParent(inner);
    row->addWidget(Chart_Balance, 0, 0);
    // The value axis' buttons lie along it, below the chart.
    QWidget *axisButtons = kvgui::AxisButtonStrip(
        inner, "UpDown1", "UpDown", "UpDown2", Qt::Horizontal,
        [this](bool upperEnd, bool up) { MoveBalanceAxis(upperEnd, up); },
        [this] { ResetBalanceAxis(); });
    axisButtons->setObjectName("Chart_Balance_AxisButtons");
    row->addWidget(axisButtons, 1, 0);
    row->setColumnStretch(0, 1);
    row->setRowStretch(0, 1);
    row->addWidget(BuildBalanceLegend(inner), 2, 0);
    return holder;
}

QWidget *TVariantReportPage::BuildBalanceLegend(QWidget *inner) {
    // The legend under the chart, losses beside gains: the chart keeps the window's width for
    // the names and the bars.
    panel_Balance = new QWidget(inner);
    panel_Balance->setObjectName("panel_Balance");
    auto *legend = new QGridLayout(panel_Balance);
    legend->setVerticalSpacing(2);
    auto heading = [&](const char *text, int column) {
        QLabel *l = new QLabel(text, panel_Balance);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        legend->addWidget(l, 0, column);
    };
    legend->setHorizontalSpacing(24);
    auto key = [&](const char *text, const QColor &colour, int row, int column) {
        auto *line = new QHBoxLayout;
        line->setSpacing(6);
        auto *shape = new QLabel(panel_Balance);
        shape->setFixedSize(14, 10);
        shape->setStyleSheet("background: " + colour.name() + "; border: 1px solid grey;");
        line->addWidget(shape);
        line->addWidget(new QLabel(text, panel_Balance));
        line->addStretch(1);
        legend->addLayout(line, row, column);
    };
    heading("Transmission losses:", 0);
    key("External elements", QColor(Qt::gray), 1, 0);
    key("Glazing elements", KindColour(kv::ElementRowKind::Window), 2, 0);
    key("Boundary elements", KindColour(kv::ElementRowKind::Boundary), 3, 0);
    key("Thermal bridges", SettingColour(12632256), 4, 0);
    heading("Solar gains:", 1);
    key("Total solar transmission", QColor(0, 255, 0), 1, 1);
    key("Useful solar gains", QColor(0, 128, 0), 2, 1);
    legend->setColumnStretch(2, 1);
    return panel_Balance;
}

QWidget *TVariantReportPage::BuildReportPanel() {
    panel_Report3 = new QWidget(this);
    panel_Report3->setObjectName("panel_Report3");
    auto *lay = new QVBoxLayout(panel_Report3);
    lay->setContentsMargins(0, 0, 0, 0);
    // The report's columns line up on the default tab stops of half an inch.
    memo_Summary = new QPlainTextEdit(panel_Report3);
    memo_Summary->setObjectName("memo_Summary");
    memo_Summary->setReadOnly(true);
    // Nothing is typed into the report: the view keeps no copy of what each filling replaces.
    memo_Summary->setUndoRedoEnabled(false);
    memo_Summary->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo_Summary->setFont(QFont("Microsoft Sans Serif", 8));
    memo_Summary->setTabStopDistance(memo_Summary->logicalDpiX() / 2.0);
    memo_Summary->setToolTip(" Use right mouse-click for further options ");
    memo_Summary->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(memo_Summary, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        ZA_PopUpGrid->popup(memo_Summary->viewport()->mapToGlobal(p));
    });
    memo_Summary->installEventFilter(this);
    lay->addWidget(memo_Summary, 1);
    panel_Info2 = new QWidget(panel_Report3);
    panel_Info2->setObjectName("panel_Info2");
    auto *info = new QVBoxLayout(panel_Info2);
    for (const char *line :
         {"NOTE:  If you paste the copied report into other applications               (Word, "
          "Excel, ...), use the following font settings:",
          "- MS Sans Serif (font size 8pt)     or", "- Microsoft Sans Serif (font size 8pt)"})
        info->addWidget(new QLabel(line, panel_Info2));
    panel_Info2->hide();
    lay->addWidget(panel_Info2);
    return panel_Report3;
}

QWidget *TVariantReportPage::BuildLayerPanel() {
    panel_Report4 = new QWidget(this);
    panel_Report4->setObjectName("panel_Report4");
    auto *lay = new QVBoxLayout(panel_Report4);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(Label(panel_Report4, "lb_Report4",
                         "Used layers in all element-forms of building (variant)"));
    gridLayer = Grid(panel_Report4, "gridLayer", 1, 5);
    gridLayer->verticalHeader()->setDefaultSectionSize(19);
    const int widths[5] = {358, 70, 70, 70, 70};
    for (int c = 0; c < 5; ++c)
        gridLayer->setColumnWidth(c, widths[c]);
    gridLayer->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridLayer->setSelectionMode(QAbstractItemView::SingleSelection);
    gridLayer->setItemDelegate(new LayerTableDelegate(gridLayer));
    const std::vector<kv::LayerTexts> titles = {kv::LayerTableRows().front()};
    for (int c = 0; c < 5; ++c)
        SetText(gridLayer, 0, c, Q(titles.front()[static_cast<std::size_t>(c)]));
    connect(gridLayer, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { gridLayerSelectCell(row); });
    lay->addWidget(gridLayer, 1);

    panel_ModifyLayer = new QWidget(panel_Report4);
    panel_ModifyLayer->setObjectName("panel_ModifyLayer");
    auto *edits = new QHBoxLayout(panel_ModifyLayer);
    auto field = [&](const char *name, const char *heading, int maxLength) {
        auto *column = new QVBoxLayout;
        column->addWidget(new QLabel(heading, panel_ModifyLayer));
        auto *e = new QLineEdit(panel_ModifyLayer);
        e->setObjectName(name);
        e->setMaxLength(maxLength);
        column->addWidget(e);
        edits->addLayout(column, maxLength > 6 ? 4 : 1);
        return e;
    };
    edit_LayerName = field("edit_LayerName", " Layer properties", 50);
    edit_d = field("edit_d", "d  [m]", 6);
    edit_lam = field("edit_lam", "λ     [W/mK]", 6);
    edit_rho = field("edit_rho", "ρ     [kg/m³]", 6);
    edit_c = field("edit_c", "c  [J/kg K]", 6);
    edit_lamSI = field("edit_lamSI", "λ  [kJ/kgK]", 6);
    edit_lamSI->setToolTip(" Conductivity (SI-Unit) ");
    for (QLineEdit *e : {edit_d, edit_lam, edit_rho, edit_c, edit_lamSI})
        e->installEventFilter(this);
    for (QLineEdit *e : {edit_LayerName, edit_d, edit_lam, edit_rho, edit_c})
        connect(e, &QLineEdit::textChanged, this, [this] { edit_LayerNameChange(); });
    connect(edit_lamSI, &QLineEdit::textChanged, this, [this] { edit_lamSIChange(); });
    panel_ModifyLayer->hide();
    lay->addWidget(panel_ModifyLayer);
    StaticText60 = Label(panel_Report4, "StaticText60",
                         "Click <OK> to modify selected layer properties in all element-forms");
    StaticText60->setStyleSheet("color: red;");
    StaticText60->hide();
    lay->addWidget(StaticText60);
    return panel_Report4;
}

kv::TreeNode *TVariantReportPage::VariantNode() const { return form_->Node(); }

void TVariantReportPage::LetContentsGo(const std::function<void()> &pieceDone) {
    const auto done = [&pieceDone] {
        if (pieceDone)
            pieceDone();
    };
    // Nothing is composed or put into the view any more.
    summaryPending_ = false;
    composing_ = false;
    puttingReport_ = false;
    // A row of many cells is a few items each: a few dozen rows go in a piece of a millisecond.
    constexpr int RowsPerPiece = 32;
    for (QTableWidget *grid : {sgrid_BT, gridLayer}) {
        const QSignalBlocker quiet(grid);
        while (grid->rowCount() > 0) {
            grid->setRowCount(std::max(0, grid->rowCount() - RowsPerPiece));
            done();
        }
    }
    for (QPlainTextEdit *view : {memo_Summary, memoGrid}) {
        view->clear();
        done();
    }
    for (kv::ReportLines *lines : {&summaryLines_, &shownLines_, &puttingLines_}) {
        kv::ReportLines().swap(*lines);
        done();
    }
    std::vector<kv::ElementTableRow>().swap(rows_);
    std::vector<kv::LayerTexts>().swap(layerRows_);
    done();
}

void TVariantReportPage::ShowPanel(int panel) {
    // A report composed since it was last shown goes in as the report's view is shown; composed
    // again, the report of many zones would go in twice.
    const bool composed = summaryPending_;
    panel_Report1->setVisible(panel == 1);
    panel_Report2->setVisible(panel == 2);
    panel_Report3->setVisible(panel == 3);
    panel_Report4->setVisible(panel == 4);
    ZAcopyGrid->setText(panel == 3 ? "Copy simulation-report to clipboard"
                                   : "Copy element-report to clipboard");
    ExportReport->setVisible(panel == 3);
    if (panel == 2 && balanceStale_)
        ShowElementBalance();
    if (panel == 3 && !composed && !composing_)
        WriteSummaryReport();
    if (panel == 4) {
        // Nothing becomes pending while the fields are emptied.
        busy_ = true;
        for (QLineEdit *e : {edit_LayerName, edit_d, edit_lam, edit_rho, edit_c})
            e->clear();
        gridLayer->clearSelection();
        gridLayer->setCurrentCell(-1, -1);
        layerEditor_.Reset();
        panel_ModifyLayer->hide();
        StaticText60->hide();
        busy_ = false;
        gridLayer->viewport()->update();
    }
    const std::vector<QPushButton *> buttons = {bt_Report1, bt_Report2, bt_Report3, bt_Report4};
    kvgui::MarkViews(buttons, buttons[static_cast<std::size_t>(std::clamp(panel, 1, 4) - 1)]);
}

void TVariantReportPage::FillElementTable() {
    for (kvgui::RefreshSteps::Step &step : ElementTableSteps())
        while (step()) {
        }
}

std::vector<kvgui::RefreshSteps::Step> TVariantReportPage::ElementTableSteps() {
    if (!VariantNode())
        return {};
    // A table of many zones has thousands of rows: its texts go in a few hundred rows a step and
    // each column is measured over them in a step of its own, so that a window filled in pieces
    // lets the events through between them.
    // The rows themselves are made a few dozen zones a step.
    constexpr int RowsPerStep = 160;
    constexpr std::size_t ZonesPerStep = 48;
    auto showGrid = std::make_shared<bool>(false);
    auto nextRow = std::make_shared<int>(2);
    auto builder = std::make_shared<std::optional<kv::ElementTableBuilder>>();
    std::vector<kvgui::RefreshSteps::Step> steps;
    steps.emplace_back([this, showGrid, nextRow, builder] {
        if (!*builder) {
            if (!VariantNode())
                return false;
            builder->emplace(VariantNode());
        }
        if ((*builder)->Add(ZonesPerStep))
            return true;
        kv::ElementTable t = (*builder)->Take();
        builder->reset();
        rows_ = std::move(t.Rows);
        *showGrid = t.ShowGrid;
        *nextRow = 2;
        sgrid_BT->setRowCount(static_cast<int>(rows_.size()));
        return false;
    });
    steps.emplace_back([this, nextRow] {
        const int end = std::min(static_cast<int>(rows_.size()), *nextRow + RowsPerStep);
        for (int r = *nextRow; r < end; ++r) {
            const kv::ElementTableRow &row = rows_[static_cast<std::size_t>(r)];
            for (int c = 0; c < 14; ++c) {
                SetText(sgrid_BT, r, c, Q(row.Cells[static_cast<std::size_t>(c)]));
                sgrid_BT->item(r, c)->setData(KindRole, QVariant());
            }
            if (row.Kind != kv::ElementRowKind::None)
                sgrid_BT->item(r, 1)->setData(KindRole, static_cast<int>(row.Kind));
        }
        *nextRow = end;
        return end < static_cast<int>(rows_.size());
    });
    // The widths are the least; a wider font than the table was laid out for widens a column
    // to its texts. A column is measured as the view measures it to its contents, a few hundred
    // rows a step and each text of it once: of a large building it is a thousand cells and more,
    // a tenth of a second measured in one piece.
    constexpr int RowsPerMeasure = 200;
    for (int c = 0; c < 13; ++c) {
        auto row = std::make_shared<int>(0);
        auto widest = std::make_shared<int>(0);
        auto widths = std::make_shared<std::unordered_map<QString, int>>();
        steps.emplace_back([this, c, row, widest, widths] {
            const int rows = sgrid_BT->rowCount();
            for (const int end = std::min(rows, *row + RowsPerMeasure); *row < end; ++*row) {
                if (sgrid_BT->isRowHidden(*row))
                    continue;
                const QModelIndex index = sgrid_BT->model()->index(*row, c);
                const QString text = index.data().toString();
                auto known = widths->find(text);
                if (known == widths->end())
                    known = widths->emplace(text, sgrid_BT->sizeHintForIndex(index).width()).first;
                *widest = std::max(*widest, known->second);
            }
            if (*row < rows)
                return true;
            const int content = *widest + (sgrid_BT->showGrid() ? 1 : 0);
            const int title = sgrid_BT->horizontalHeader()->sectionSizeHint(c);
            sgrid_BT->setColumnWidth(c, std::max({ElementColumnWidths[c], content, title}));
            return false;
        });
    }
    steps.emplace_back([this, showGrid] {
        memoGrid->clear();
        for (QWidget *w : {static_cast<QWidget *>(sgrid_BT), static_cast<QWidget *>(lb_UValueNote),
                           static_cast<QWidget *>(lb_si), static_cast<QWidget *>(lb_se)})
            w->setVisible(*showGrid);
        return false;
    });
    steps.emplace_back([this] {
        FillLayerTable();
        balanceStale_ = true;
        if (panel_Report2->isVisible())
            ShowElementBalance();
        return false;
    });
    return steps;
}

void TVariantReportPage::FillLayerTable() {
    busy_ = true;
    layerRows_ = kv::LayerTableRows();
    gridLayer->setRowCount(static_cast<int>(layerRows_.size()));
    for (int r = 1; r < static_cast<int>(layerRows_.size()); ++r)
        for (int c = 0; c < 5; ++c)
            SetText(gridLayer, r, c,
                    Q(layerRows_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]));
    for (int c = 1; c < 5; ++c) {
        gridLayer->resizeColumnToContents(c);
        gridLayer->setColumnWidth(c, std::max(70, gridLayer->columnWidth(c)));
    }
    busy_ = false;
    gridLayer->viewport()->update();
}

void TVariantReportPage::WriteSummaryReport() {
    if (!VariantNode())
        return;
    // The report of many zones is composed a zone a piece and put into its view a few hundred
    // lines a piece, the windows repainting between, and nothing the events let through
    // meanwhile frees or changes the project the report shows.
    const kv::ProjectWork owned;
    const kv::EventsBetweenPieces pieces;
    const QPointer<TVariantReportPage> alive(this);
    for (kvgui::RefreshSteps::Step &step : SummaryReportSteps())
        while (step()) {
            kv::PieceOfWorkDone();
            // The window may have closed meanwhile.
            if (!alive)
                return;
        }
}

std::vector<kvgui::RefreshSteps::Step> TVariantReportPage::SummaryReportSteps() {
    if (!VariantNode())
        return {};
    composing_ = true;
    TFElementeTree *owner = form_->Owner();
    const kv::ReportContext context =
        kv::ReportContextNow(owner ? owner->windowTitle().toStdString() : "");
    auto builder = std::make_shared<std::optional<kv::SummaryReportBuilder>>();
    std::vector<kvgui::RefreshSteps::Step> steps;
    steps.emplace_back([this, builder, context] {
        if (!*builder) {
            if (!VariantNode()) {
                composing_ = false;
                return false;
            }
            builder->emplace(VariantNode(), context);
        }
        if ((*builder)->Add(1))
            return true;
        summaryLines_ = (*builder)->Take();
        builder->reset();
        composing_ = false;
        summaryPending_ = true;
        return false;
    });
    steps.emplace_back([this] { return !inPutLoop_ && PutSummaryPiece(true); });
    return steps;
}

void TVariantReportPage::PutSummaryReport() {
    // A let-through between the pieces never starts a second filling beside the one going on.
    if (inPutLoop_)
        return;
    // The report of many zones is tens of thousands of lines: they go into the view a few
    // hundred at a time, the windows repainting between the pieces with the pointer busy, and
    // nothing the events let through meanwhile frees or changes the project the report shows.
    const kv::ProjectWork owned;
    const kv::EventsBetweenPieces pieces;
    const QPointer<TVariantReportPage> alive(this);
    inPutLoop_ = true;
    while (PutSummaryPiece(false)) {
        kv::PieceOfWorkDone();
        // The window may have closed meanwhile.
        if (!alive)
            return;
    }
    inPutLoop_ = false;
}

bool TVariantReportPage::PutSummaryPiece(bool onlyShown) {
    if (!puttingReport_) {
        if (!summaryPending_ || (onlyShown && !memo_Summary->isVisible()))
            return false;
        summaryPending_ = false;
        puttingLines_ = std::move(summaryLines_);
        summaryLines_.clear();
        shownLines_.clear();
        putNext_ = 0;
        puttingReport_ = true;
        memo_Summary->clear();
    }
    constexpr std::size_t PieceLines = 256;
    QTextCharFormat regular, bold;
    bold.setFontWeight(QFont::Bold);
    QTextCursor cursor(memo_Summary->document());
    cursor.movePosition(QTextCursor::End);
    const std::size_t end = std::min(puttingLines_.size(), putNext_ + PieceLines);
    // One edit a piece: the view takes the piece's lines in at once, not line by line.
    cursor.beginEditBlock();
    for (; putNext_ < end; ++putNext_) {
        if (putNext_ > 0)
            cursor.insertBlock();
        const kv::ReportLine &line = puttingLines_[putNext_];
        cursor.insertText(Q(line.Text), line.Bold ? bold : regular);
    }
    cursor.endEditBlock();
    if (putNext_ < puttingLines_.size())
        return true;
    puttingReport_ = false;
    shownLines_ = std::move(puttingLines_);
    puttingLines_.clear();
    // A report composed anew while this one went in follows it.
    return summaryPending_ && memo_Summary->isVisible();
}

namespace {

// An element's loss in the bar set of `kind`: its own kind's set has it, the others nothing.
qreal LossOf(const kv::BalancePoint &p, kv::ElementRowKind kind) {
    // External opaque elements lose theirs in the series' grey.
    const kv::ElementRowKind own = p.Kind == kv::ElementRowKind::Window ||
                                           p.Kind == kv::ElementRowKind::Boundary ||
                                           p.Kind == kv::ElementRowKind::None
                                       ? p.Kind
                                       : kv::ElementRowKind::External;
    return own == kind ? static_cast<qreal>(p.Qtrans) : 0;
}

QBarCategoryAxis *ElementAxis(const std::vector<kv::BalancePoint> &points) {
    // The elements run down the chart in their order, each name beside its bars: a horizontal
    // bar chart counts its bars from the bottom up, so element i is bar n - 1 - i.
    const int n = static_cast<int>(points.size());
    QStringList labels;
    for (int i = n - 1; i >= 0; --i) {
        // The axis writes its labels as rich text. It needs distinct texts; equal names get
        // invisible marks.
        QString label = Q(points[static_cast<std::size_t>(i)].Label).toHtmlEscaped();
        while (labels.contains(label))
            label += QChar(0x200B);
        labels << label;
    }
    auto *x = new QBarCategoryAxis;
    x->append(labels);
    // Every other element's band is shaded: an element's bars stand side by side across its
    // band, some of them away from the middle where its name stands.
    x->setShadesVisible(true);
    x->setShadesPen(Qt::NoPen);
    x->setShadesBrush(QColor(222, 222, 236));
    return x;
}

// Three bars to an element, side by side: the transmitted radiation, the useful solar gains and
// the losses, whose bar takes the colour of the element's kind (a set of its own for each kind,
// stacked, of which only the element's own is not zero). Returns the lowest and the highest
// value of the bars.
std::pair<qreal, qreal> AddBalanceBars(QChart *chart, const std::vector<kv::BalancePoint> &points,
                                       QAbstractAxis *x, QAbstractAxis *y) {
    // Gains and losses of each element side by side; the loss bars of windows, boundary
    // elements and thermal bridges take their kind's colour instead of the grey.
    struct Layer {
        const char *name;
        QColor colour;
    };
    const Layer layers[] = {{"Itrans", QColor(0, 255, 0)},
                            {"SolGain", QColor(0, 128, 0)},
                            {"Qtrans", QColor(Qt::gray)},
                            {"Qtrans glazing", KindColour(kv::ElementRowKind::Window)},
                            {"Qtrans boundary", KindColour(kv::ElementRowKind::Boundary)},
                            {"Qtrans bridges", SettingColour(12632256)}};
    const std::pair<const Layer *, std::function<qreal(const kv::BalancePoint &)>> sets[] = {
        {&layers[0], [](const kv::BalancePoint &p) { return static_cast<qreal>(p.Itrans); }},
        {&layers[1], [](const kv::BalancePoint &p) { return static_cast<qreal>(p.SolGain); }},
        {&layers[2],
         [](const kv::BalancePoint &p) { return LossOf(p, kv::ElementRowKind::External); }},
        {&layers[3],
         [](const kv::BalancePoint &p) { return LossOf(p, kv::ElementRowKind::Window); }},
        {&layers[4],
         [](const kv::BalancePoint &p) { return LossOf(p, kv::ElementRowKind::Boundary); }},
        {&layers[5],
         [](const kv::BalancePoint &p) { return LossOf(p, kv::ElementRowKind::None); }}};
    QAbstractBarSeries *series[3] = {new QHorizontalBarSeries, new QHorizontalBarSeries,
                                     new QHorizontalStackedBarSeries};
    const int n = static_cast<int>(points.size());
    qreal lo = 0, hi = 0;
    for (int k = 0; k < 6; ++k) {
        const auto &[layer, value] = sets[k];
        auto *set = new QBarSet(layer->name);
        set->setColor(layer->colour);
        set->setBorderColor(layer->colour);
        // Shown values stand dark beyond the bar's end, away from its colour.
        set->setLabelColor(QColor(32, 32, 32));
        for (int i = n - 1; i >= 0; --i) {
            const qreal v = value(points[static_cast<std::size_t>(i)]);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            set->append(v);
        }
        series[std::min(k, 2)]->append(set);
    }
    for (int k = 0; k < 3; ++k) {
        series[k]->setName(layers[k].name);
        // A chart sets its bar series side by side within a category; together they take
        // eight tenths of it, so no bar reaches into a neighbour's place.
        series[k]->setBarWidth(0.8);
        series[k]->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
        chart->addSeries(series[k]);
        series[k]->attachAxis(x);
        series[k]->attachAxis(y);
    }
    return {lo, hi};
}

} // namespace

void TVariantReportPage::ShowElementBalance() {
    balanceStale_ = false;
    QChart *chart = Chart_Balance->chart();
    ClearChart(chart);
    form_->lb_NoValidData->hide();
    const TVariantData *v = FindVariantData(VariantNode());
    if (!v || !v->VarData.ResultsValid) {
        ShowNoBalance();
        return;
    }
    const kv::ElementBalanceResult b = ComputeBalanceWithGauge(v->VarData.ResultHours);
    QBarCategoryAxis *x = ElementAxis(b.Points);
    auto *y = new QValueAxis;
    y->setLabelFormat("%.0f");
    y->setTitleText("[kWh] ");
    chart->addAxis(x, Qt::AlignLeft);
    chart->addAxis(y, Qt::AlignBottom);
    const auto [lo, hi] = AddBalanceBars(chart, b.Points, x, y);
    // Each element takes a line of its name's height and room for its bars side by side: the
    // chart asks for that height, and a low window scrolls.
    const int n = static_cast<int>(b.Points.size());
    const int line = QFontMetrics(x->labelsFont()).height();
    Chart_Balance->setMinimumHeight(n * std::max(line + 10, 3 * 6) + 90);
    balanceLo_ = lo;
    balanceHi_ = hi > lo ? hi : lo + 1;
    ResetBalanceAxis();
    ShowBalanceValues();
}

void TVariantReportPage::ShowNoBalance() {
    form_->lb_NoValidData->show();
    form_->lb_CT->setText("START SIMULATION");
    form_->lb_CT->show();
    Chart_Balance->hide();
    panel_Balance->hide();
}

kv::ElementBalanceResult TVariantReportPage::ComputeBalanceWithGauge(int resultHours) {
    Chart_Balance->show();
    panel_Balance->show();
    panel_ElementBalance->show();
    const int last = std::max(0, resultHours - 1);
    kvgui::SetGauge(gauge_ElementBalance, 0, last);
    // A year of hours summed over every element: the windows repaint at the pace, the gauge with
    // them, and the work holds the program meanwhile so that nothing let through changes or frees
    // the variant summed.
    const kv::EventsBetweenPieces pieces;
    kv::ElementBalanceResult b = kv::ComputeElementBalance(VariantNode(), [this, last](int hour) {
        kvgui::SetGauge(gauge_ElementBalance, hour, last);
        kv::PieceOfWorkDone();
    });
    panel_ElementBalance->hide();
    return b;
}

void TVariantReportPage::ResetBalanceAxis() {
    auto *axis = BalanceAxis();
    if (!axis)
        return;
    kvgui::SetNiceRange(axis, balanceLo_, balanceHi_, kvgui::StepsOnChart(axis, 6));
    // Whole kWh, unless the run was too short for them to tell the bars apart.
    axis->setLabelFormat(balanceHi_ - balanceLo_ >= 10 ? "%.0f" : "%.1f");
}

void TVariantReportPage::MoveBalanceAxis(bool upperEnd, bool up) {
    QValueAxis *axis = BalanceAxis();
    // On an empty or inverted range the upper end's buttons give the axis back.
    if (axis && !kvgui::MoveValueAxisEnd(axis, upperEnd, up, kvgui::StepsOnChart(axis, 6)) &&
        upperEnd)
        ResetBalanceAxis();
}

QValueAxis *TVariantReportPage::BalanceAxis() const {
    for (QAbstractAxis *a : Chart_Balance->chart()->axes(Qt::Horizontal))
        if (auto *v = qobject_cast<QValueAxis *>(a))
            return v;
    return nullptr;
}

void TVariantReportPage::ShowBalanceValues() {
    const std::pair<const char *, const char *> items[] = {{"MenuItem_RepQtrans", "Qtrans"},
                                                           {"MenuItem_RepIgain", "SolGain"},
                                                           {"MenuItem_RepItrans", "Itrans"}};
    for (const auto &[item, name] : items) {
        const QAction *a = Report_Popup->findChild<QAction *>(item);
        for (QAbstractSeries *series : Chart_Balance->chart()->series())
            if (auto *bars = qobject_cast<QAbstractBarSeries *>(series);
                bars && bars->name() == name) {
                bars->setLabelsFormat("@value");
                bars->setLabelsPrecision(4);
                bars->setLabelsVisible(a && a->isChecked());
            }
    }
}

void TVariantReportPage::EndLayerReplacement() {
    layerEditor_.Reset();
    panel_ModifyLayer->hide();
    StaticText60->hide();
    gridLayer->viewport()->update();
}

void TVariantReportPage::ZAcopyGridClick() {
    if (panel_Report1->isVisible()) {
        std::vector<kv::ElementTableRow> rows;
        for (int r = 0; r < sgrid_BT->rowCount(); ++r) {
            kv::ElementTableRow row;
            for (int c = 0; c < 14; ++c)
                if (const QTableWidgetItem *item = sgrid_BT->item(r, c))
                    row.Cells[static_cast<std::size_t>(c)] = S(item->text());
            rows.push_back(row);
        }
        memoGrid->setPlainText(Q(kv::ElementTableText(rows)));
        QApplication::clipboard()->setText(memoGrid->toPlainText().replace("\n", "\r\n"));
    }
    if (panel_Report3->isVisible()) {
        PutSummaryReport();
        QApplication::clipboard()->setText(memo_Summary->toPlainText());
    }
}

bool TVariantReportPage::sbtn_SaveSettingsClick() {
    SaveDialogSettings.Save = true;
    SaveDialogSettings.ConfirmOverwrite = false; // the export asks in its own words
    SaveDialogSettings.Filter = "(*.INF)|*.inf";
    SaveDialogSettings.FilterIndex = 1;
    SaveDialogSettings.Title = "Export simulation settings to file ...";
    SaveDialogSettings.FileName = kv::DefaultReportFileName(ReaderFileName);
    if (!kv::CurrentUi().ChooseFile(SaveDialogSettings))
        return false;
    std::string path = SaveDialogSettings.FileName;
    if (QFileInfo(Q(path)).suffix().isEmpty())
        path += ".txt";
    std::error_code ec;
    if (std::filesystem::exists(std::filesystem::path(path), ec) &&
        kv::CurrentUi().MessageBox(
            "WARNING",
            "Simulation Setting File <" + path + "> alread exist !" + "\r\n\n" + "Overwrite ?",
            kv::MsgIcon::Warning, kv::MsgButtons::YesNo) != kv::MsgAnswer::Yes)
        return false;
    // The lines the report shows now (the view's own text line for line), without their style.
    PutSummaryReport();
    const kv::ReportLines &lines = shownLines_;
    std::string error;
    if (!kv::ExportReport(path, lines, error)) {
        kv::CurrentUi().MessageBox(kv::TitleError, error, kv::MsgIcon::Error, kv::MsgButtons::Ok);
        return false;
    }
    return !lines.empty();
}

void TVariantReportPage::sgrid_BTDblClick() {
    if (PressedRow < 0 || PressedRow >= static_cast<int>(rows_.size()))
        return;
    kv::TreeNode *node = rows_[static_cast<std::size_t>(PressedRow)].Node;
    if (node && form_->Owner())
        form_->Owner()->Commands().OpenNodeDialog(node);
}

bool TVariantReportPage::eventFilter(QObject *watched, QEvent *event) {
    if (watched == memo_Summary) {
        if (event->type() == QEvent::Show)
            PutSummaryReport();
        return false;
    }
    if (watched == sgrid_BT) {
        if (event->type() == QEvent::Resize) {
            const int w = sgrid_BT->width();
            sgrid_BT->setColumnWidth(13, w > 665 ? w - 335 : 327);
        }
        return false;
    }
    if (watched == Chart_Balance->viewport()) {
        if (event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton &&
            panel_Info1->isVisible()) {
            panel_Info1->hide();
            btn_Info1->setText("?");
        }
        return false;
    }
    if (watched == sgrid_BT->viewport()) {
        if (event->type() == QEvent::Wheel)
            return true;
        if (event->type() == QEvent::MouseButtonPress ||
            event->type() == QEvent::MouseButtonDblClick) {
            const QPoint p = static_cast<QMouseEvent *>(event)->position().toPoint();
            PressedRow = sgrid_BT->rowAt(p.y());
            PressedCol = sgrid_BT->columnAt(p.x());
            if (PressedRow < 0 || PressedCol < 0)
                PressedRow = PressedCol = -1;
            if (event->type() == QEvent::MouseButtonDblClick)
                sgrid_BTDblClick();
        }
        return false;
    }
    // The float filter of the numeric layer fields: ',' becomes '.', other characters that are
    // neither digits nor '.' are dropped.
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QString t = key->text();
        if (t.size() == 1 && t[0].unicode() >= 32 && t[0].unicode() != 127) {
            auto *edit = qobject_cast<QLineEdit *>(watched);
            if (edit && t == ",") {
                edit->insert(".");
                return true;
            }
            if (!IsNumberChar(static_cast<char>(t[0].toLatin1())))
                return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TVariantReportPage::gridLayerSelectCell(int row) {
    if (busy_)
        return;
    busy_ = true;
    layerEditor_.Select(row, layerRows_);
    if (row > 0 && row < static_cast<int>(layerRows_.size())) {
        const kv::LayerTexts &f = layerEditor_.Fields();
        QLineEdit *edits[] = {edit_LayerName, edit_d, edit_lam, edit_rho, edit_c};
        for (int i = 0; i < 5; ++i)
            edits[i]->setText(Q(f[static_cast<std::size_t>(i)]));
        edit_lamSI->setText(Q(layerEditor_.SI()));
    }
    ShowLayerEditor();
    StaticText60->hide();
    busy_ = false;
    gridLayer->viewport()->update();
}

void TVariantReportPage::ShowLayerEditor() {
    panel_ModifyLayer->setVisible(layerEditor_.PanelShown());
    const auto &invalid = layerEditor_.Invalid();
    QLineEdit *numeric[] = {edit_d, edit_lam, edit_rho, edit_c};
    for (int i = 0; i < 4; ++i)
        SetRed(numeric[i], invalid[static_cast<std::size_t>(i)]);
    SetRed(edit_lamSI, layerEditor_.SIInvalid());
}

void TVariantReportPage::edit_LayerNameChange() {
    if (busy_)
        return;
    busy_ = true;
    layerEditor_.Edit({S(edit_LayerName->text()), S(edit_d->text()), S(edit_lam->text()),
                       S(edit_rho->text()), S(edit_c->text())});
    ShowLayerEditor();
    if (layerEditor_.Current() == kv::LayerReplaceEditor::State::Pending &&
        layerEditor_.HintShown()) {
        edit_lamSI->setText(Q(layerEditor_.SI()));
        StaticText60->show();
        form_->SetModified(true);
    }
    busy_ = false;
}

void TVariantReportPage::edit_lamSIChange() {
    if (busy_)
        return;
    busy_ = true;
    layerEditor_.EditSI(S(edit_lamSI->text()));
    if (!layerEditor_.SIInvalid())
        edit_lam->setText(Q(layerEditor_.Fields()[2]));
    ShowLayerEditor();
    if (layerEditor_.Current() == kv::LayerReplaceEditor::State::Pending)
        form_->SetModified(true);
    busy_ = false;
}
