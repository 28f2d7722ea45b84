#include "gui/variant/VariantForm.h"
#include "gui/variant/VariantReportPage.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHorizontalBarSeries>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSizeGrip>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QVBoxLayout>
#include <QValueAxis>
#include <cmath>
#include <limits>

#include "core/base/Numbers.h"
#include "core/engine/ClimateLoad.h"
#include "core/engine/DriverModel.h"
#include "core/engine/Weekdays.h"
#include "core/platform/Globals.h"
#include "core/platform/InputChecks.h"
#include "core/platform/MessageList.h"
#include "core/platform/TreeNode.h"
#include "core/platform/UiPort.h"
#include "core/report/SummaryReport.h"
#include "core/shell/MainShared.h"
#include "core/shell/ShellTexts.h"
#include "core/shell/StatusPanel.h"
#include "core/variant/ClimateEvaluation.h"
#include "core/variant/ClimateImport.h"
#include "core/variant/ElementResults.h"
#include "core/variant/ExternalData.h"
#include "core/variant/RegionMap.h"
#include "core/variant/VariantClimate.h"
#include "core/variant/VariantPeriod.h"
#include "core/variant/VariantWindowState.h"
#include "core/variant/ZoneResults.h"
#include "gui/ChartViews.h"
#include "gui/DocumentViewer.h"
#include "gui/EditorWidgets.h"
#include "gui/FormLook.h"
#include "gui/ScheduleDialog.h"
#include "gui/TreeWindow.h"
#include "gui/results/ResultPage.h"

namespace {

const char *const kStartRunning = " Option not possible! Simulation still running!";
const char *const kErrorsExist = " Error(s) exists! \r\n\n No simulation possible! \r\n\n Check "
                                 "messages for further informations.";
const QColor kOrange = QColor(0xFF, 0x80, 0x40); // 4227327 as BGR

enum class KeyFilter { Int, Float, SignedFloat };

QLineEdit *Edit(QWidget *parent, const char *name, int maxLength) {
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    return e;
}

QComboBox *Combo(QWidget *parent, const char *name, const QStringList &items) {
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    c->addItems(items);
    return c;
}

QCheckBox *Check(QWidget *parent, const char *name, const char *text) {
    auto *c = new QCheckBox(text, parent);
    c->setObjectName(name);
    return c;
}

// The grip at the window's bottom right corner; a double click gives the window its first size.
class TResizeGrip : public QSizeGrip {
public:
    TResizeGrip(QWidget *parent, std::function<void()> restore)
        : QSizeGrip(parent), restore_(std::move(restore)) {}

protected:
    void mouseDoubleClickEvent(QMouseEvent *) override { restore_(); }

private:
    std::function<void()> restore_;
};

QLabel *Label(QWidget *parent, const char *name, const QString &text = {}) {
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

QPushButton *Button(QWidget *parent, const char *name, const QString &text,
                    const QString &hint = {}) {
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    if (!hint.isEmpty())
        b->setToolTip(hint);
    return b;
}

QString Q(const std::string &s) { return QString::fromStdString(s); }
std::string S(const QString &s) { return s.toStdString(); }

void SetEditColour(QLineEdit *e, bool highlighted) {
    QPalette p = e->palette();
    p.setColor(QPalette::Base,
               highlighted ? kOrange : e->parentWidget()->palette().color(QPalette::Base));
    e->setPalette(p);
}

QStringList Days() {
    QStringList l;
    for (int d = 1; d <= 31; ++d)
        l << QString::number(d);
    return l;
}
const QStringList kMonths = {"Jan ", "Feb ", "Mar ", "Apr ", "May ", "Jun ",
                             "Jul ", "Aug ", "Sep ", "Oct ", "Nov ", "Dec "};

void SetIndex(QComboBox *c, int index) {
    const QSignalBlocker block(c);
    c->setCurrentIndex(index >= -1 && index < c->count() ? index : -1);
}

} // namespace

// The external data table as grid_User edits it: data cells only, every edit a change of the table.
class TExtTableModel : public QAbstractTableModel {
public:
    TExtTableModel(std::shared_ptr<kv::ExtDataTable> &table, std::function<void()> changed,
                   QObject *parent)
        : QAbstractTableModel(parent), table_(table), changed_(std::move(changed)) {}
    // A table of the same shape keeps the grid's current cell and selection.
    void Reset() {
        const int rows = table_ ? table_->Rows() : 0, columns = table_ ? table_->Columns() : 0;
        if (rows == rows_ && columns == columns_ && rows > 0 && columns > 0) {
            emit dataChanged(index(0, 0), index(rows - 1, columns - 1));
            return;
        }
        beginResetModel();
        rows_ = rows;
        columns_ = columns;
        endResetModel();
    }
    int rowCount(const QModelIndex &p = {}) const override {
        return p.isValid() || !table_ ? 0 : table_->Rows();
    }
    int columnCount(const QModelIndex &p = {}) const override {
        return p.isValid() || !table_ ? 0 : table_->Columns();
    }
    QVariant data(const QModelIndex &i, int role) const override {
        if (!table_ || !i.isValid())
            return {};
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return QString::fromStdString(table_->Cell(i.row(), i.column()));
        if (role == Qt::BackgroundRole && (i.row() < 2 || i.column() < 2))
            return QColor(217, 220, 230);
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex &i) const override {
        Qt::ItemFlags f = QAbstractTableModel::flags(i);
        return i.column() >= 2 ? f | Qt::ItemIsEditable : f;
    }
    bool setData(const QModelIndex &i, const QVariant &v, int role) override {
        if (!table_ || role != Qt::EditRole ||
            !table_->SetCell(i.row(), i.column(), v.toString().toStdString()))
            return false;
        emit dataChanged(i, i);
        changed_();
        return true;
    }

private:
    int rows_ = 0, columns_ = 0;
    std::shared_ptr<kv::ExtDataTable> &table_;
    std::function<void()> changed_;
};

// The cell editor of grid_User with its key filter, over the silver frames of the label columns: no
// blanks anywhere; titles and units end at 11 characters; data cells take digits, '.', '-' and a
// comma as '.'. Every key marks the table changed, taken or not.
class TExtCellDelegate : public TFixedCellFrames {
public:
    TExtCellDelegate(std::function<bool()> busy, std::function<void()> changed, QObject *parent)
        : TFixedCellFrames([](const QModelIndex &i) { return i.column() < 2; }, parent),
          busy_(std::move(busy)), changed_(std::move(changed)) {}
    // The unit row of a data column ends in a black line with a grey one above it, which
    // separates the titles from the values.
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        TFixedCellFrames::paint(painter, option, index);
        if (index.row() != 1 || index.column() < 2)
            return;
        const QRect r = option.rect;
        painter->save();
        painter->setPen(Qt::black);
        painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        painter->setPen(QColor(128, 128, 128));
        painter->drawLine(r.left(), r.bottom() - 1, r.right(), r.bottom() - 1);
        painter->restore();
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override {
        QWidget *e = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *line = qobject_cast<QLineEdit *>(e)) {
            line->setObjectName("grid_User_Editor");
            line->setProperty("row", index.row());
            line->installEventFilter(const_cast<TExtCellDelegate *>(this));
        }
        return e;
    }
    bool eventFilter(QObject *watched, QEvent *event) override {
        auto *line = qobject_cast<QLineEdit *>(watched);
        if (!line || event->type() != QEvent::KeyPress || busy_())
            return QStyledItemDelegate::eventFilter(watched, event);
        kvgui::FieldRule rule;
        if (line->property("row").toInt() < 2) {
            rule.Convert = [](QChar c) { return c == ' ' ? QChar() : c; };
            rule.Accept = [](const QString &text) { return text.size() <= 11; };
        } else {
            rule.Convert = [](QChar c) {
                if (c == ',')
                    return QChar('.');
                return (c.isDigit() && c.unicode() < 128) || c == '.' || c == '-' ? c : QChar();
            };
        }
        changed_();
        if (kvgui::JudgeFieldEvent(line, event, rule))
            return true;
        return QStyledItemDelegate::eventFilter(watched, event);
    }

private:
    std::function<bool()> busy_;
    std::function<void()> changed_;
};

TFormVariant::TFormVariant(TFElementeTree *owner, TVariantData &element, kv::TreeNode *node,
                           QWidget *parent)
    : TEditorBase(owner, element, node, "TFormVariant", parent) {
    ++OpenVariantWindows;
    setWindowTitle("Variant");
    setMinimumSize(700, 490);

    btnCancel->setText("X");
    btnCancel->setToolTip("Close form");
    btnCancel->setStyleSheet("color: rgb(44, 122, 188);");
    btnUebernehmen->setToolTip("Accept data");
    btnUebernehmen->setStyleSheet("color: red; font-weight: bold;");
    btnUebernehmen->setDefault(true);
    // OK, START and the progress panel share one handler.
    disconnect(btnUebernehmen, &QPushButton::clicked, this, nullptr);
    connect(btnUebernehmen, &QPushButton::clicked, this,
            [this] { btnUebernehmen_Click(btnUebernehmen); });
    SpeedButton1 = Button(this, "SpeedButton1", "OK");
    SpeedButton1->setStyleSheet("color: grey;");
    btn_Help = Button(this, "btn_Help", "?", "Help");
    connect(btn_Help, &QPushButton::clicked, this, &TFormVariant::btn_HelpClick);
    lb_NoValidData =
        Label(this, "lb_NoValidData",
              "Data has been changed  -  Results not valid  -  Start new simulation !");
    lb_NoValidData->setStyleSheet("color: red;");
    lb_NoValidData->hide();
    // The grey OK stands where the red one is while nothing is changed.
    btnUebernehmen->installEventFilter(this);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    PageControl1->addTab(BuildGeneralPage(), " General / Simulation ");
    PageControl1->addTab(BuildClimatePage(), " Climate Data ");
    PageControl1->addTab(BuildExternalPage(), " External Data ");
    PageControl1->addTab(BuildResultsPage(), " Results ");
    PageControl1->addTab(BuildSummaryPage(), " Simulation Summary ");
    const char *pageNames[] = {"ts_General", "ts_Climate", "ts_externalData", "ts_Results",
                               "ts_Report"};
    for (int i = 0; i < 5; ++i)
        PageControl1->widget(i)->setObjectName(pageNames[i]);

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    lay->addWidget(PageControl1, 1);
    auto *bottom = new QWidget(this);
    bottom->setObjectName("panel_Bottom");
    auto *row = new QHBoxLayout(bottom);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(btnCancel);
    row->addWidget(btnUebernehmen);
    row->addWidget(SpeedButton1);
    row->addWidget(btn_Help);
    row->addWidget(lb_NoValidData, 1);
    img_Resizable = new TResizeGrip(bottom, [this] { RestoreSize(); });
    img_Resizable->setObjectName("img_Resizable");
    img_Resizable->setToolTip(" Resize (double-click for original size)");
    row->addWidget(img_Resizable, 0, Qt::AlignBottom | Qt::AlignRight);
    lay->addWidget(bottom);

    for (QLineEdit *e : findChildren<QLineEdit *>())
        if (e->property("keyFilter").isValid())
            e->installEventFilter(this);
    NameTableMenus();
    // The main window's colours: tabs, form, bottom bar, information panels and the fixed cells
    // of the result tables.
    kvgui::DrawPageTabs(PageControl1, kvgui::PageTabLook());
    kvgui::ApplyFormLook(
        this, {{"panel_1", "Panel4", "Panel5", "Panel11", "Panel12", "Panel15", "Panel16",
                "Panel17", "Panel18", "Panel19", "Panel20", "Panel21", "Panel22"},
               {"panel_Info1", "panel_Info2"},
               {},
               {}});
    const QColor fixedCells = kvgui::SettingColour(kv::Shared().panel_fixedColColor);
    for (TResultPage *p : {resultPage, collectPage, climatePage})
        p->SetFixedCellColour(fixedCells);
    for (QTableWidget *t : {grid_ClimateSum1, grid_ClimateSum2})
        for (int r = 0; r < t->rowCount(); ++r)
            for (int c = 0; c < t->columnCount(); ++c)
                if (r == 0 || c == 0) {
                    if (!t->item(r, c))
                        t->setItem(r, c, new QTableWidgetItem);
                    t->item(r, c)->setBackground(fixedCells);
                }
    panel_ClimateData->installEventFilter(this);
    for (QScrollBar *sb : {scrollBar_T, scrollBar_Qh})
        sb->installEventFilter(this);
    // The climate page opens on its charts; the results page on the view it shows.
    climatePage->ShowCharts();
    kvgui::MarkViews(ClimateViewButtons(), btn_ClimateChart);
    kvgui::MarkViews({bt_Result1, bt_Result2, bt_Result3},
                     resultPage->TableShown() ? bt_Result2 : bt_Result1);
    built_ = true;
    FillElementTable();
    SetModified(false);
}

TFormVariant::~TFormVariant() {
    Tform_schedule::Release(this);
    if (OpenVariantWindows > 0)
        --OpenVariantWindows;
}

TVariantData *TFormVariant::TreeVariant() const { return FindVariantData(Node()); }

namespace {
// Rows of a small table as the clipboard gets them: every cell followed by a tab.
QString GridRowsText(const QTableWidget *grid, int firstRow, int lastRow) {
    QString out;
    for (int r = firstRow; r <= lastRow && r < grid->rowCount(); ++r) {
        for (int c = 0; c < grid->columnCount(); ++c) {
            const QTableWidgetItem *item = grid->item(r, c);
            out += (item ? item->text() : QString()) + '\t';
        }
        out += "\r\n";
    }
    return out;
}

void Rename(QObject *parent, const QString &from, const QString &to) {
    if (auto *a = parent->findChild<QObject *>(from))
        a->setObjectName(to);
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

QString TFormVariant::ClimateSummaryText() const {
    QString out = "CLIMATE  DATA\r\n\r\nClimate data file: " + lb_TRYOrtFile->text() + "\r\n" +
                  "Radiation data for: Slope = " + combo_Neig->currentText() +
                  ", Orientation = " + combo_Ori->currentText() + "\r\n\r\n";
    out += GridRowsText(grid_ClimateSum1, 0, grid_ClimateSum1->rowCount() - 1) + "\r\n";
    out += GridRowsText(grid_ClimateSum2, 0, grid_ClimateSum2->rowCount() - 1) + "\r\n";
    for (const char *line :
         {"Te :\t Ambient temperature", "Idir :\t Beam (direct) radiation",
          "Idif + Ig :\t Diffuse radiation intensity (inluding ground reflection)",
          "Itot :\t Total radiation", "*) Average monthly values"})
        out += QString(line) + "\r\n";
    return out;
}

// ---------------------------------------------------------------- pages

QWidget *TFormVariant::BuildGeneralPage() {
    auto *page = new QWidget(this);
    auto *grid = new QGridLayout(page);

    auto *general = new QGroupBox("General", page);
    auto *gf = new QFormLayout(general);
    editName = Edit(general, "editName", 60);
    editName->setToolTip(" Building/Variant name (displayed in the project tree)  ");
    editComm = Edit(general, "editComm", 100);
    edit_Objekt = Edit(general, "edit_Objekt", 40);
    edit_Str = Edit(general, "edit_Str", 40);
    edit_Nr = Edit(general, "edit_Nr", 10);
    edit_PLZ = Edit(general, "edit_PLZ", 8);
    edit_Ort = Edit(general, "edit_Ort", 30);
    edit_Date = Edit(general, "edit_Date", 25);
    for (QLineEdit *e : {edit_Nr, edit_PLZ, edit_Date})
        e->hide();
    gf->addRow("Name", editName);
    gf->addRow("Object", edit_Objekt);
    gf->addRow("Description", editComm);
    gf->addRow("Street / No.", edit_Str);
    gf->addRow("City", edit_Ort);
    ClearGeneral = Button(general, "ClearGeneral", "Clear");
    gf->addRow(ClearGeneral);
    connect(ClearGeneral, &QPushButton::clicked, this, [this] {
        for (QLineEdit *e :
             {edit_Objekt, editComm, edit_Str, edit_Nr, edit_PLZ, edit_Ort, edit_Date})
            e->clear();
        SetModified(true);
    });
    auto *remarks = new QGroupBox("Remarks", page);
    auto *rl = new QVBoxLayout(remarks);
    memo_VarAnm = new QPlainTextEdit(remarks);
    memo_VarAnm->setObjectName("memo_VarAnm");
    ClearMemo = Button(remarks, "ClearMemo", "Clear");
    rl->addWidget(memo_VarAnm);
    rl->addWidget(ClearMemo);
    connect(ClearMemo, &QPushButton::clicked, this, [this] {
        memo_VarAnm->clear();
        SetModified(true);
    });
    grid->addWidget(general, 0, 0);
    grid->addWidget(remarks, 1, 0);

    auto *sim = new QGroupBox("Simulation", page);
    auto *sl = new QGridLayout(sim);
    sl->addWidget(new QLabel("| --------- Start --------- | --------- Stop --------- |", sim), 0, 0,
                  1, 4);
    combo_StartDay = Combo(sim, "combo_StartDay", Days());
    combo_StartMon = Combo(sim, "combo_StartMon", kMonths);
    combo_StopDay = Combo(sim, "combo_StopDay", Days());
    combo_StopMon = Combo(sim, "combo_StopMon", kMonths);
    sl->addWidget(combo_StartDay, 1, 0);
    sl->addWidget(combo_StartMon, 1, 1);
    sl->addWidget(combo_StopDay, 1, 2);
    sl->addWidget(combo_StopMon, 1, 3);
    lb_JTStart = Label(sim, "lb_JTStart");
    lb_JTEnd = Label(sim, "lb_JTEnd");
    lb_JHStart = Label(sim, "lb_JHStart");
    lb_JHEnd = Label(sim, "lb_JHEnd");
    sl->addWidget(lb_JTStart, 2, 0);
    sl->addWidget(lb_JHStart, 2, 1);
    sl->addWidget(lb_JTEnd, 2, 2);
    sl->addWidget(lb_JHEnd, 2, 3);
    combo_TimeStep =
        Combo(sim, "combo_TimeStep", {"60 min ", "30 min ", "15 min ", "  5 min ", "  1 min "});
    combo_Iteration = Combo(sim, "combo_Iteration",
                            {"none  ", "1 ", "2 ", "3 ", "4 ", "5 ", "10 ", "20 ", "auto 10%",
                             "auto 5%", "auto 1%", "auto 0.1%"});
    sl->addWidget(new QLabel("Time step", sim), 3, 0);
    sl->addWidget(combo_TimeStep, 3, 1);
    sl->addWidget(new QLabel("Iterations", sim), 3, 2);
    sl->addWidget(combo_Iteration, 3, 3);
    for (QComboBox *c : {combo_StartDay, combo_StartMon, combo_StopDay, combo_StopMon,
                         combo_TimeStep, combo_Iteration})
        connect(c, &QComboBox::currentIndexChanged, this, [this, c] { combo_StartDayChange(c); });

    lb_AdvancedIterSettings = Label(sim, "lb_AdvancedIterSettings", ">>>");
    lb_AdvancedIterSettings->installEventFilter(this);
    panel_AdvancedIter = new QWidget(sim);
    panel_AdvancedIter->setObjectName("panel_AdvancedIter");
    auto *al = new QHBoxLayout(panel_AdvancedIter);
    edit_AnzIter = Edit(panel_AdvancedIter, "edit_AnzIter", 2);
    edit_AnzIter->setProperty("keyFilter", int(KeyFilter::Int));
    al->addWidget(new QLabel("No. of iteration-accuracy", panel_AdvancedIter));
    al->addWidget(edit_AnzIter);
    al->addWidget(new QLabel("in sequence", panel_AdvancedIter));
    panel_AdvancedIter->hide();
    sl->addWidget(lb_AdvancedIterSettings, 4, 0);
    sl->addWidget(panel_AdvancedIter, 4, 1, 1, 3);

    sbtn_Calc = Button(sim, "sbtn_Calc", "START", " START Simulation ");
    sbtn_Stop = Button(sim, "sbtn_Stop", "X", " STOP Simulation ");
    sbtn_Stop->setStyleSheet("color: red; font-weight: bold;");
    sbtn_Stop->hide();
    panelGauge = Button(sim, "panelGauge", "");
    panelGauge->setFlat(true);
    auto *gl = new QHBoxLayout(panelGauge);
    gl->setContentsMargins(2, 2, 2, 2);
    gauge_Progress = new QProgressBar(panelGauge);
    gauge_Progress->setObjectName("gauge_Progress");
    gauge_Progress->setStyleSheet("QProgressBar { background: black; color: lime; } "
                                  "QProgressBar::chunk { background: lime; }");
    gl->addWidget(gauge_Progress);
    // The layout of a hidden panel sets no minimum; the panel asks for its gauge's room before
    // the run shows it, so that showing it moves nothing.
    panelGauge->setMinimumSize(gl->totalMinimumSize());
    panelGauge->hide();
    chk_ProgressBar = Check(sim, "chk_ProgressBar", "show/hide progress ");
    chk_ProgressBar->setChecked(true);
    chk_ProgressBar->hide();
    lb_CT = Label(sim, "lb_CT");
    lb_CT->hide();
    connect(sbtn_Calc, &QPushButton::clicked, this, [this] { btnUebernehmen_Click(sbtn_Calc); });
    connect(sbtn_Stop, &QPushButton::clicked, this, &TFormVariant::sbtn_StopClick);
    connect(panelGauge, &QPushButton::clicked, this, [this] { btnUebernehmen_Click(panelGauge); });
    // What a run shows and hides keeps its place, so that nothing in the group moves.
    for (QWidget *runOnly : std::initializer_list<QWidget *>{sbtn_Calc, sbtn_Stop, panelGauge,
                                                             chk_ProgressBar, lb_CT}) {
        QSizePolicy keep = runOnly->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        runOnly->setSizePolicy(keep);
    }
    sl->addWidget(sbtn_Calc, 5, 0);
    sl->addWidget(sbtn_Stop, 5, 1);
    sl->addWidget(panelGauge, 5, 2, 1, 2);
    sl->addWidget(chk_ProgressBar, 6, 0, 1, 2);
    // The run's texts have the group's width; their length never widens the group.
    QSizePolicy free = lb_CT->sizePolicy();
    free.setHorizontalPolicy(QSizePolicy::Ignored);
    lb_CT->setSizePolicy(free);
    sl->addWidget(lb_CT, 7, 0, 1, 4);

    chk_SZ = Check(sim, "chk_SZ", "Daylight saving time ");
    lb_SZ = Label(sim, "lb_SZ",
                  "(automatic adaption of all schedules from 25.03.  02:00  to  28.10.  03:00   :  "
                  "- 1 hour) ");
    sl->addWidget(chk_SZ, 8, 0, 1, 2);
    sl->addWidget(lb_SZ, 9, 0, 1, 4);
    grid->addWidget(sim, 0, 1);

    auto *lw = new QGroupBox("Longwave Radiation", page);
    auto *ll = new QGridLayout(lw);
    chk_LW_in = Check(lw, "chk_LW_in", "Calculate inside surface longwave radiance exchange ");
    chk_LW_out = Check(lw, "chk_LW_out", "Calculate outside surface longwave radiance exchange ");
    chk_eDINVDI = Check(lw, "chk_eDINVDI", "");
    chk_eDINVDI->hide();
    combo_Tsky =
        Combo(lw, "combo_Tsky",
              {"Calculate sky temperature ", "Sky temperature = Ambient air temperature Te ",
               "Sky temperature from ext. file:     Column: "});
    combo_Tamb = Combo(lw, "combo_Tamb",
                       {"Environment temperature = Ambient air temperature Te",
                        "Environment temp. from ext. file:  Column:"});
    combo_extFileTsky = Combo(lw, "combo_extFileTsky", {});
    combo_extFileTamb = Combo(lw, "combo_extFileTamb", {});
    edit_eLW = Edit(lw, "edit_eLW", 6);
    edit_eSky = Edit(lw, "edit_eSky", 6);
    edit_eLW->hide();
    edit_eSky->hide();
    edit_hre = Edit(lw, "edit_hre", 6);
    edit_hri = Edit(lw, "edit_hri", 6);
    lb_hre = Label(lw, "lb_hre",
                   "Fixed radiative heat transfer coefficient  hre [W/m²K] (all outside surfaces)");
    lb_hri =
        Label(lw, "lb_hri",
              "Fixed radiative heat transfer coefficient    hri [W/m²K] (all inside surfaces)");
    ll->addWidget(chk_LW_out, 0, 0, 1, 2);
    ll->addWidget(combo_Tsky, 1, 0);
    ll->addWidget(combo_extFileTsky, 1, 1);
    ll->addWidget(combo_Tamb, 2, 0);
    ll->addWidget(combo_extFileTamb, 2, 1);
    ll->addWidget(lb_hre, 3, 0);
    ll->addWidget(edit_hre, 3, 1);
    ll->addWidget(chk_LW_in, 4, 0, 1, 2);
    ll->addWidget(lb_hri, 5, 0);
    ll->addWidget(edit_hri, 5, 1);
    grid->addWidget(lw, 1, 1);
    for (QCheckBox *c : {chk_LW_in, chk_LW_out, chk_SZ, chk_eDINVDI})
        connect(c, &QCheckBox::toggled, this, [this, c] { chk_LW_inClick(c); });
    for (QComboBox *c : {combo_Tsky, combo_Tamb, combo_extFileTsky, combo_extFileTamb})
        connect(c, &QComboBox::currentIndexChanged, this, [this, c] { chk_LW_inClick(c); });

    for (QLineEdit *e : {edit_eLW, edit_eSky, edit_hre, edit_hri})
        e->setProperty("keyFilter", int(KeyFilter::Float));
    for (QLineEdit *e : {editName, editComm, edit_Objekt, edit_Str, edit_Nr, edit_PLZ, edit_Ort,
                         edit_Date, edit_AnzIter, edit_eLW, edit_eSky, edit_hre, edit_hri})
        connect(e, &QLineEdit::textChanged, this, &TFormVariant::DataChanged);
    connect(memo_VarAnm, &QPlainTextEdit::textChanged, this, &TFormVariant::DataChanged);
    edit_Date->installEventFilter(this);

    // The live graph of a run: the chosen zone's air temperature and Te, hour by hour.
    panel_PerformanceGraph = new QWidget(page);
    panel_PerformanceGraph->setObjectName("panel_PerformanceGraph");
    // The zone choice beside the graph and the legend at its right leave the graph the height
    // below the simulation group, which is small in a small window.
    auto *pl = new QHBoxLayout(panel_PerformanceGraph);
    pl->setContentsMargins(0, 2, 0, 0);
    comboPerformanceZone = Combo(panel_PerformanceGraph, "comboPerformanceZone", {});
    chart_Performance = new QChartView(panel_PerformanceGraph);
    chart_Performance->setObjectName("chart_Performance");
    auto *pc = new QChart;
    pc->setBackgroundBrush(Qt::black);
    pc->setMargins(QMargins(2, 2, 2, 2));
    pc->legend()->setLabelColor(Qt::gray);
    pc->legend()->setAlignment(Qt::AlignRight);
    perfTe_ = new QLineSeries;
    perfTe_->setName("Te");
    perfTe_->setColor(Qt::blue);
    perfTz_ = new QLineSeries;
    perfTz_->setName("Tz");
    perfTz_->setColor(Qt::red);
    pc->addSeries(perfTe_);
    pc->addSeries(perfTz_);
    perfX_ = new QValueAxis;
    perfX_->setLabelFormat("%d");
    perfX_->setTitleText("Simulation-Hour [h]");
    perfY_ = new QValueAxis;
    perfY_->setTitleText("T [°C]");
    perfY_->setLabelFormat("%g");
    pc->addAxis(perfX_, Qt::AlignBottom);
    pc->addAxis(perfY_, Qt::AlignLeft);
    for (QLineSeries *s : {perfTe_, perfTz_}) {
        s->attachAxis(perfX_);
        s->attachAxis(perfY_);
    }
    SetViewChart(chart_Performance, pc);
    pl->addWidget(chart_Performance, 1);
    pl->addWidget(comboPerformanceZone, 0, Qt::AlignTop);
    panel_PerformanceGraph->hide();
    panel_PerformanceGraph->setAutoFillBackground(true);
    page->installEventFilter(this);
    generalBox_ = general;
    simulationBox_ = sim;
    connect(comboPerformanceZone, &QComboBox::currentIndexChanged, this, [this] {
        perfTzPoints_.clear();
        perfTz_->clear();
        perfTz_->setName(comboPerformanceZone->currentText());
    });
    return page;
}

QWidget *TFormVariant::BuildClimatePage() {
    auto *page = new QWidget(this);
    auto *grid = new QGridLayout(page);
    // The climate file and modification groups scroll in a low window rather than squeeze their
    // lines (the region group's radio buttons) into each other.
    auto *topArea = new QScrollArea(page);
    topArea->setObjectName("scroll_ClimateSettings");
    topArea->setFrameShape(QFrame::NoFrame);
    topArea->setWidgetResizable(true);
    topArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *top = new QWidget(topArea);
    auto *topGrid = new QGridLayout(top);
    topGrid->setContentsMargins(0, 0, 0, 0);
    topArea->setWidget(top);
    topArea->setMinimumHeight(110);
    grid->addWidget(topArea, 0, 0, 1, 2);
    auto *file = new QGroupBox("Climate file", page);
    auto *fl = new QGridLayout(file);
    lb_TRYOrtFile = Label(file, "lb_TRYOrtFile");
    button_TRY = Button(file, "button_TRY", "...", " Select climate file ");
    chk_UserLocation = Check(file, "chk_UserLocation", "Location by user ");
    edit_Lat = Edit(file, "edit_Lat", 5);
    edit_Long = Edit(file, "edit_Long", 5);
    edit_Lo = Edit(file, "edit_Lo", 4);
    fl->addWidget(lb_TRYOrtFile, 0, 0, 1, 2);
    fl->addWidget(button_TRY, 0, 2);
    fl->addWidget(chk_UserLocation, 1, 0, 1, 3);
    fl->addWidget(new QLabel("Latitude [°]", file), 2, 0);
    fl->addWidget(edit_Lat, 2, 1);
    fl->addWidget(new QLabel("Longitude [°]", file), 3, 0);
    fl->addWidget(edit_Long, 3, 1);
    fl->addWidget(new QLabel("Ref. Meridian [°]", file), 4, 0);
    fl->addWidget(edit_Lo, 4, 1);
    rb_ClimateRegion = new QGroupBox("Climate region", file);
    rb_ClimateRegion->setObjectName("rb_ClimateRegion");
    regionGroup = new QButtonGroup(rb_ClimateRegion);
    auto *rl = new QGridLayout(rb_ClimateRegion);
    const char *regionNames[] = {"rb_ClimateRegionA", "rb_ClimateRegionB", "rb_ClimateRegionC"};
    const char *regionTexts[] = {"A ", "B ", "C "};
    // Colour key, radio button and caption of each region; keys and captions take clicks.
    const char *keyNames[] = {"StaticText22", "StaticText20", "StaticText34"};
    const QColor keyColours[] = {QColor(0xA7, 0xAD, 0xC9), QColor(0x96, 0xBB, 0x8C),
                                 QColor(0xEC, 0xE7, 0x06)};
    lb_Climate_A = Label(rb_ClimateRegion, "lb_Climate_A", " Summer Cool (TRY 2)");
    lb_Climate_B1 = Label(rb_ClimateRegion, "lb_Climate_B1", " Moderate (TRY 4)");
    lb_Climate_B2 = Label(rb_ClimateRegion, "lb_Climate_B2", " (Standard EnEV 2014)");
    lb_Climate_C = Label(rb_ClimateRegion, "lb_Climate_C", " Summer Hot (TRY 12)");
    QLabel *captions[] = {lb_Climate_A, lb_Climate_B1, lb_Climate_C};
    for (int i = 0; i < 3; ++i) {
        QLabel *key = Label(rb_ClimateRegion, keyNames[i]);
        key->setFixedSize(14, 14);
        key->setStyleSheet("background: " + keyColours[i].name() + ";");
        key->installEventFilter(this);
        regionKeys[i] = key;
        auto *rb = new QRadioButton(regionTexts[i], rb_ClimateRegion);
        rb->setObjectName(regionNames[i]);
        regionGroup->addButton(rb, i);
        rl->addWidget(key, i, 0);
        rl->addWidget(rb, i, 1);
        if (i != 1)
            rl->addWidget(captions[i], i, 2);
    }
    // Region B's second caption under its first keeps the group narrow enough for a small
    // window.
    auto *captionB = new QVBoxLayout;
    captionB->setSpacing(0);
    captionB->addWidget(lb_Climate_B1);
    captionB->addWidget(lb_Climate_B2);
    rl->addLayout(captionB, 1, 2);
    for (QLabel *l : {lb_Climate_A, lb_Climate_B1, lb_Climate_B2, lb_Climate_C})
        l->installEventFilter(this);
    regionGroup->setExclusive(true);
    fl->addWidget(rb_ClimateRegion, 5, 0, 1, 3);
    topGrid->addWidget(file, 0, 0);

    auto *mod = new QGroupBox("Modifications", page);
    mod->setObjectName("panel_ModifyClimate");
    auto *ml = new QGridLayout(mod);
    edit_TeMult = Edit(mod, "edit_TeMult", 6);
    edit_TeAdd = Edit(mod, "edit_TeAdd", 6);
    edit_IdirMult = Edit(mod, "edit_IdirMult", 6);
    edit_IdirAdd = Edit(mod, "edit_IdirAdd", 6);
    edit_IdifMult = Edit(mod, "edit_IdifMult", 6);
    edit_IdifAdd = Edit(mod, "edit_IdifAdd", 6);
    ml->addWidget(new QLabel("Te = ", mod), 0, 0);
    ml->addWidget(edit_TeMult, 0, 1);
    ml->addWidget(new QLabel(" x Te + ", mod), 0, 2);
    ml->addWidget(edit_TeAdd, 0, 3);
    ml->addWidget(new QLabel("Idir = ", mod), 1, 0);
    ml->addWidget(edit_IdirMult, 1, 1);
    ml->addWidget(new QLabel(" x Idir + ", mod), 1, 2);
    ml->addWidget(edit_IdirAdd, 1, 3);
    ml->addWidget(new QLabel("Idif = ", mod), 2, 0);
    ml->addWidget(edit_IdifMult, 2, 1);
    ml->addWidget(new QLabel(" x Idif + ", mod), 2, 2);
    ml->addWidget(edit_IdifAdd, 2, 3);
    chk_Fixed_RH = Check(mod, "chk_Fixed_RH", "Constant humidity");
    edit_RH = Edit(mod, "edit_RH", 4);
    chk_Fixed_WG = Check(mod, "chk_Fixed_WG", "Constant wind speed ");
    edit_WG = Edit(mod, "edit_WG", 4);
    edit_GRef = Edit(mod, "edit_GRef", 4);
    ml->addWidget(chk_Fixed_RH, 3, 0, 1, 3);
    ml->addWidget(edit_RH, 3, 3);
    ml->addWidget(chk_Fixed_WG, 4, 0, 1, 3);
    ml->addWidget(edit_WG, 4, 3);
    ml->addWidget(new QLabel("Ground reflectance", mod), 5, 0, 1, 3);
    ml->addWidget(edit_GRef, 5, 3);
    chk_UserTe = Check(mod, "chk_UserTe", "Temperature from external file ");
    chk_UserRad = Check(mod, "chk_UserRad", "Radiation from external file ");
    panel_UserT = new QWidget(mod);
    panel_UserT->setObjectName("panel_UserT");
    auto *ut = new QHBoxLayout(panel_UserT);
    combo_extFileTe = Combo(panel_UserT, "combo_extFileTe", {});
    ut->addWidget(new QLabel("Te: column", panel_UserT));
    ut->addWidget(combo_extFileTe);
    panel_UserRad = new QWidget(mod);
    panel_UserRad->setObjectName("panel_UserRad");
    auto *ur = new QHBoxLayout(panel_UserRad);
    combo_extFileIdir = Combo(panel_UserRad, "combo_extFileIdir", {});
    combo_extFileIdif = Combo(panel_UserRad, "combo_extFileIdif", {});
    ur->addWidget(new QLabel("Idir:", panel_UserRad));
    ur->addWidget(combo_extFileIdir);
    ur->addWidget(new QLabel("Idif:", panel_UserRad));
    ur->addWidget(combo_extFileIdif);
    ml->addWidget(chk_UserTe, 6, 0, 1, 2);
    ml->addWidget(panel_UserT, 6, 2, 1, 2);
    ml->addWidget(chk_UserRad, 7, 0, 1, 2);
    ml->addWidget(panel_UserRad, 7, 2, 1, 2);
    topGrid->addWidget(mod, 0, 1);

    for (QLineEdit *e : {edit_TeMult, edit_TeAdd, edit_Lat, edit_Long, edit_Lo})
        e->setProperty("keyFilter", int(KeyFilter::SignedFloat));
    for (QLineEdit *e :
         {edit_IdirMult, edit_IdirAdd, edit_IdifMult, edit_IdifAdd, edit_RH, edit_WG, edit_GRef})
        e->setProperty("keyFilter", int(KeyFilter::Float));
    for (QLineEdit *e : {edit_Lat, edit_Long, edit_Lo, edit_TeMult, edit_TeAdd, edit_IdirMult,
                         edit_IdirAdd, edit_IdifMult, edit_IdifAdd, edit_RH, edit_WG, edit_GRef})
        connect(e, &QLineEdit::textChanged, this, &TFormVariant::edit_TeMultChange);
    for (QCheckBox *c : {chk_UserLocation, chk_Fixed_RH, chk_Fixed_WG, chk_UserTe, chk_UserRad})
        connect(c, &QCheckBox::toggled, this, &TFormVariant::edit_TeMultChange);
    for (QComboBox *c : {combo_extFileTe, combo_extFileIdir, combo_extFileIdif})
        connect(c, &QComboBox::currentIndexChanged, this, &TFormVariant::edit_TeMultChange);
    connect(regionGroup, &QButtonGroup::idClicked, this,
            [this] { button_TRYClick(rb_ClimateRegion); });
    connect(button_TRY, &QPushButton::clicked, this, [this] { button_TRYClick(button_TRY); });
    lb_NoteDWD_ClimateData =
        Label(file, "lb_NoteDWD_ClimateData",
              "Note: Because of faulty reference times of the DWD climate data set, the longitude "
              "was corrected and corresponds to the referece meridian of 15.0°");
    lb_NoteDWD_ClimateData->setWordWrap(true);
    lb_NoteDWD_ClimateData->hide();
    fl->addWidget(lb_NoteDWD_ClimateData, 6, 0, 1, 3);
    // Across the page: the note is read in full without taking the region group's room.
    lb_NoteRegionFile = Label(page, "lb_NoteRegionFile");
    lb_NoteRegionFile->setWordWrap(true);
    lb_NoteRegionFile->setStyleSheet("color: #a00000;");
    lb_NoteRegionFile->hide();
    grid->addWidget(lb_NoteRegionFile, 1, 0, 1, 2);

    // Views: region map, charts, hourly table, monthly summary.
    auto *views = new QHBoxLayout;
    btn_ClimateMap = Button(page, "btn_ClimateMap", "Map");
    btn_ClimateChart = Button(page, "btn_ClimateChart", "Charts");
    btn_ClimateGrid = Button(page, "btn_ClimateGrid", "Table");
    btn_ClimateSum = Button(page, "btn_ClimateSum", "Summary");
    combo_Neig = Combo(page, "combo_Neig", {"0° (horiz.)", "30°", "45°", "60°", "90°"});
    combo_Ori = Combo(page, "combo_Ori",
                      {"South", "South - East", "South - West", "East", "West", "North - West",
                       "North - East", "North"});
    btn_ClimateMap->setToolTip(" Map of german climate regions according to DIN 4108-2 ");
    btn_ClimateChart->setToolTip(" Climate chart ");
    btn_ClimateGrid->setToolTip(" Numerical climate data ");
    btn_ClimateSum->setToolTip(" Monthly climate summary ");
    views->addWidget(kvgui::ViewPanel(page, "panel_climate2", btn_ClimateMap));
    views->addWidget(kvgui::ViewPanel(page, "panel_climate3", btn_ClimateChart));
    views->addWidget(kvgui::ViewPanel(page, "panel_climate4", btn_ClimateGrid));
    views->addWidget(kvgui::ViewPanel(page, "panel_climate5", btn_ClimateSum));
    views->addWidget(combo_Neig);
    views->addWidget(combo_Ori);
    views->addStretch(1);
    grid->addLayout(views, 2, 0, 1, 2);

    panel_ClimateMap = new QWidget(page);
    panel_ClimateMap->setObjectName("panel_ClimateMap");
    {
        // The region map: the region under the pointer names its file; a double click offers
        // that file in the open dialog.
        auto *ml = new QHBoxLayout(panel_ClimateMap);
        image_TRYRegions = Label(panel_ClimateMap, "image_TRYRegions");
        // Drawn once per program run: every pixel takes some 0.5 microseconds.
        static const QImage map = [] {
            QImage m(kv::RegionMapSize, kv::RegionMapSize, QImage::Format_RGB32);
            for (int y = 0; y < kv::RegionMapSize; ++y)
                for (int x = 0; x < kv::RegionMapSize; ++x)
                    m.setPixel(x, y, 0xFF000000u | kv::RegionMapPixel(x, y));
            return m;
        }();
        image_TRYRegions->setPixmap(QPixmap::fromImage(map));
        image_TRYRegions->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        image_TRYRegions->setFixedSize(293, 323);
        image_TRYRegions->setMouseTracking(true);
        image_TRYRegions->installEventFilter(this);
        lb_TRYRegion = Label(panel_ClimateMap, "lb_TRYRegion", "---");
        // The summer climate regions of DIN 4108-2 beside it, in the colours of the region keys.
        QLabel *summerMap = Label(panel_ClimateMap, "image_ClimateRegions");
        static const QImage summer = [] {
            QImage m(kv::RegionMapSize, kv::RegionMapSize, QImage::Format_RGB32);
            for (int y = 0; y < kv::RegionMapSize; ++y)
                for (int x = 0; x < kv::RegionMapSize; ++x)
                    m.setPixel(x, y, 0xFF000000u | kv::ClimateRegionMapPixel(x, y));
            return m.scaled(kv::RegionMapSize / 2, kv::RegionMapSize / 2, Qt::KeepAspectRatio,
                            Qt::SmoothTransformation);
        }();
        summerMap->setPixmap(QPixmap::fromImage(summer));
        auto *side = new QVBoxLayout;
        side->addWidget(lb_TRYRegion);
        side->addWidget(summerMap);
        side->addWidget(Label(panel_ClimateMap, "lb_MapsSchematic", "Maps: schematic"));
        side->addStretch(1);
        ml->addWidget(image_TRYRegions);
        ml->addLayout(side);
        ml->addStretch(1);
    }
    panel_ClimateData = new QWidget(page);
    panel_ClimateData->setObjectName("panel_ClimateData");
    auto *dl = new QVBoxLayout(panel_ClimateData);
    dl->setContentsMargins(0, 0, 0, 0);
    Label26 = Label(panel_ClimateData, "Label26");
    lb_Error_Idif_az = Label(panel_ClimateData, "lb_Error_Idif_az");
    lb_Error_Idif_az->setStyleSheet("color: red;");
    lb_Error_Idif_az->hide();
    climatePage = new TResultPage("grid_TI", "scrollBar_Climate", panel_ClimateData);
    chart_T = climatePage->AddChart("chart_T", "");
    chart_I = climatePage->AddChart("chart_I", "[W/m²]");
    scrollBar_Te = climatePage->AddChartSlider(chart_T, "scrollBar_Te");
    scrollBar_I = climatePage->AddChartSlider(chart_I, "scrollBar_I");
    climatePage->SetSyncFlag(&SliderSync);
    climatePage->AddAxisButtons(chart_T, "UpDownCD1a", "UpDownCD1", "UpDownCD1b");
    climatePage->AddAxisButtons(chart_I, "UpDownCD2a", "UpDownCD2", "UpDownCD2b");
    connect(climatePage, &TResultPage::chartRowChanged, this, &TFormVariant::ClimateSliderMoved);
    PairCharts(chart_T, chart_I, scrollBar_Te, scrollBar_I);
    chart_T->BackgroundAction()->setObjectName("mi_Background_Climate1");
    chart_I->BackgroundAction()->setObjectName("mi_Background_Climate2");
    chart_T->LegendAction()->setObjectName("mi_Legend1");
    chart_I->LegendAction()->setObjectName("mi_Legend2");
    chart_T->CopyAction()->setObjectName("Temperatur");
    chart_I->CopyAction()->setObjectName("Strahlung");
    for (TResultChart *c : {chart_T, chart_I}) {
        c->SetLegendMargins(1, 3);
        c->SetEmptyRangeKeepsAxis(true);
    }
    chart_T->AddSeries("Te", Qt::red);
    chart_T->AddSeries("Tsky", Qt::cyan);
    chart_T->AddSeries("RH", Qt::green);
    chart_T->AddSeries("WS", Qt::white);
    chart_I->AddSeries("Idir", Qt::yellow);
    chart_I->AddSeries("Idif", QColor(255, 128, 0));
    chart_I->AddSeries("Ig", Qt::gray);
    chart_I->AddSeries("zz", Qt::cyan);
    chart_I->AddSeries("az", Qt::magenta);
    // Humidity, wind and the sun's angles start switched off; their menu items show them.
    for (int i : {2, 3})
        chart_T->SetSeriesVisible(i, false);
    for (int i : {3, 4})
        chart_I->SetSeriesVisible(i, false);
    dl->addWidget(Label26);
    dl->addWidget(lb_Error_Idif_az);
    dl->addWidget(climatePage, 1);
    panel_ClimateSum = new QWidget(page);
    panel_ClimateSum->setObjectName("panel_ClimateSum");
    auto *cs = new QHBoxLayout(panel_ClimateSum);
    grid_ClimateSum1 = new QTableWidget(14, 5, panel_ClimateSum);
    grid_ClimateSum1->setObjectName("grid_ClimateSum1");
    grid_ClimateSum2 = new QTableWidget(2, 5, panel_ClimateSum);
    grid_ClimateSum2->setObjectName("grid_ClimateSum2");
    for (QTableWidget *t : {grid_ClimateSum1, grid_ClimateSum2}) {
        t->horizontalHeader()->hide();
        t->verticalHeader()->hide();
    }
    const char *monthNames[] = {"January",   "February", "March",    "April",
                                "May",       "June",     "July",     "August",
                                "September", "October",  "November", "December"};
    grid_ClimateSum1->setItem(0, 0, new QTableWidgetItem("MONTH *)"));
    for (int m = 0; m < 12; ++m)
        grid_ClimateSum1->setItem(m + 2, 0, new QTableWidgetItem(monthNames[m]));
    const char *sumTitles[] = {" Te", " Idir", " Idif + Ig", " Itot"};
    const char *sumUnits[] = {" [°C]", " [W/m²]", " [W/m²]", " [W/m²]"};
    for (int c = 0; c < 4; ++c) {
        grid_ClimateSum1->setItem(0, c + 1, new QTableWidgetItem(sumTitles[c]));
        grid_ClimateSum1->setItem(1, c + 1, new QTableWidgetItem(sumUnits[c]));
    }
    grid_ClimateSum2->setItem(0, 1, new QTableWidgetItem(" "));
    for (int c = 2; c <= 4; ++c)
        grid_ClimateSum2->setItem(0, c, new QTableWidgetItem(" kWh/m²a"));
    grid_ClimateSum2->setItem(1, 0, new QTableWidgetItem("YEAR"));
    auto *tables = new QVBoxLayout;
    tables->addWidget(grid_ClimateSum1, 1);
    tables->addWidget(grid_ClimateSum2);
    cs->addLayout(tables, 3);
    // The bar charts: one bar per month, January at the top, on a value axis with round ticks.
    const auto barChart = [this](const char *name, QBarSet *&set, QValueAxis *&axis,
                                 const QString &unit, const QColor &colour) {
        auto *chart = new QChart;
        chart->legend()->hide();
        chart->setMargins(QMargins(2, 2, 2, 2));
        set = new QBarSet("");
        set->setColor(colour);
        set->setBorderColor(colour.darker(130));
        auto *bars = new QHorizontalBarSeries;
        bars->append(set);
        bars->setBarWidth(0.7);
        chart->addSeries(bars);
        auto *months = new QBarCategoryAxis;
        // A horizontal bar chart counts its categories from the bottom: December first.
        months->append(
            {"Dec", "Nov", "Oct", "Sep", "Aug", "Jul", "Jun", "May", "Apr", "Mar", "Feb", "Jan"});
        axis = new QValueAxis;
        axis->setTitleText(unit);
        axis->setLabelFormat("%g");
        chart->addAxis(months, Qt::AlignLeft);
        chart->addAxis(axis, Qt::AlignBottom);
        bars->attachAxis(months);
        bars->attachAxis(axis);
        auto *view = new QChartView(chart, panel_ClimateSum);
        view->setObjectName(name);
        view->setRenderHint(QPainter::Antialiasing);
        view->setMinimumSize(150, 160);
        return view;
    };
    chart_TeSum = barChart("chart_TeSum", teSum_, teSumAxis_, "Te [°C]", QColor(220, 40, 40));
    chart_ItotSum =
        barChart("chart_ItotSum", itotSum_, itotSumAxis_, "Itot [W/m²]", QColor(255, 160, 0));
    // Both plots start at the same height: the temperature chart's title line stays empty.
    chart_TeSum->chart()->setTitle("Ambient temperature<br>&nbsp;");
    cs->addWidget(chart_TeSum, 2);
    cs->addWidget(chart_ItotSum, 2);
    panel_ClimateMap->hide();
    panel_ClimateSum->hide();
    grid->addWidget(panel_ClimateMap, 3, 0, 1, 2);
    grid->addWidget(panel_ClimateData, 3, 0, 1, 2);
    grid->addWidget(panel_ClimateSum, 3, 0, 1, 2);
    grid->setRowStretch(3, 1);
    // The table's legend takes the place of the modifications while it is open; the button's
    // caption keeps the choice for the next visit of the table.
    chk_Legende = Button(page, "chk_Legende", "?", "show / close legend");
    chk_Legende->setFixedWidth(24);
    chk_Legende->hide();
    views->insertWidget(views->count() - 1, chk_Legende);
    // The loading gauge keeps its place in the row while hidden, so that showing it in the
    // middle of a load needs no new layout to be drawn at once.
    panel_gauge = new QWidget(page);
    panel_gauge->setObjectName("panel_gauge");
    auto *gaugeRow = new QHBoxLayout(panel_gauge);
    gaugeRow->setContentsMargins(0, 0, 0, 0);
    gauge_LoadTry = new QProgressBar(panel_gauge);
    gauge_LoadTry->setObjectName("gauge_LoadTry");
    gauge_LoadTry->setRange(0, 8760);
    gauge_LoadTry->setTextVisible(false);
    gauge_LoadTry->setFixedWidth(140);
    gaugeRow->addWidget(gauge_LoadTry);
    QSizePolicy keep = panel_gauge->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    panel_gauge->setSizePolicy(keep);
    panel_gauge->hide();
    views->addWidget(panel_gauge);
    panel_ClimateLegend = new QLabel(
        "Legend:\nTe : ambient air temperature\nTsky : fictive sky temperature\nRH : relativ "
        "ambient humidity \nWS : wind speed\nIdir : beam (direct) radiation *)\nIdif : diffuse "
        "radiation *)\nIg : ground-refl. radiation *)\nItot : total radiation *)\nIo : "
        "extraterrestrial radiation\nai : incident angle *)\nzz : zenith angle\naz : azimuth "
        "angle\n*) values for horizontal orientation",
        page);
    panel_ClimateLegend->setObjectName("panel_ClimateLegend");
    panel_ClimateLegend->hide();
    topGrid->addWidget(panel_ClimateLegend, 0, 1);
    connect(chk_Legende, &QPushButton::clicked, this, [this, mod] {
        const bool open = panel_ClimateLegend->isHidden();
        panel_ClimateLegend->setVisible(open);
        mod->setVisible(!open);
        chk_Legende->setText(open ? "X" : "?");
    });
    auto legendOff = [this, mod] {
        chk_Legende->hide();
        panel_ClimateLegend->hide();
        mod->show();
    };
    connect(btn_ClimateMap, &QPushButton::clicked, this, [this, legendOff] {
        kvgui::MarkViews(ClimateViewButtons(), btn_ClimateMap);
        legendOff();
        panel_ClimateData->hide();
        panel_ClimateSum->hide();
        panel_ClimateMap->show();
    });
    connect(btn_ClimateChart, &QPushButton::clicked, this, [this, legendOff] {
        kvgui::MarkViews(ClimateViewButtons(), btn_ClimateChart);
        legendOff();
        panel_ClimateMap->hide();
        panel_ClimateSum->hide();
        panel_ClimateData->show();
        climatePage->ShowCharts();
    });
    connect(btn_ClimateGrid, &QPushButton::clicked, this, [this, mod] {
        kvgui::MarkViews(ClimateViewButtons(), btn_ClimateGrid);
        ShowClimateEvaluation();
        chk_Legende->show();
        const bool open = chk_Legende->text() == "X";
        panel_ClimateLegend->setVisible(open);
        mod->setVisible(!open);
        panel_ClimateMap->hide();
        panel_ClimateSum->hide();
        panel_ClimateData->show();
        climatePage->ShowTable();
    });
    connect(btn_ClimateSum, &QPushButton::clicked, this, [this, legendOff] {
        kvgui::MarkViews(ClimateViewButtons(), btn_ClimateSum);
        ShowClimateEvaluation();
        legendOff();
        panel_ClimateMap->hide();
        panel_ClimateData->hide();
        panel_ClimateSum->show();
    });
    for (QComboBox *c : {combo_Neig, combo_Ori})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { ShowClimateEvaluation(); });
    return page;
}

QWidget *TFormVariant::BuildExternalPage() {
    auto *page = new QWidget(this);
    auto *lay = new QVBoxLayout(page);
    lb_BoundaryPathFileName = Label(page, "lb_BoundaryPathFileName");
    lb_BoundaryFile = Label(page, "lb_BoundaryFile");
    lb_BoundaryFile->hide();
    NoColumns = Label(page, "NoColumns", "0");
    NoColumns->hide();
    auto *buttons = new QHBoxLayout;
    btn_NewExtFile = Button(page, "btn_NewExtFile", "New");
    btn_LoadExtFile = Button(page, "btn_LoadExtFile", "Open");
    btn_SaveExtFile = Button(page, "btn_SaveExtFile", "Save");
    btn_DelExtFile = Button(page, "btn_DelExtFile", "Remove");
    btn_EditExtFile = Button(page, "btn_EditExtFile", "Table");
    btn_GraphExtFile = Button(page, "btn_GraphExtFile", "Chart");
    combo_Column = Combo(page, "combo_Column", {});
    for (QWidget *b :
         {static_cast<QWidget *>(btn_NewExtFile), static_cast<QWidget *>(btn_LoadExtFile),
          static_cast<QWidget *>(btn_SaveExtFile), static_cast<QWidget *>(btn_DelExtFile),
          static_cast<QWidget *>(btn_EditExtFile), static_cast<QWidget *>(btn_GraphExtFile),
          static_cast<QWidget *>(combo_Column)})
        buttons->addWidget(b);
    buttons->addStretch(1);
    lay->addLayout(buttons);
    lay->addWidget(lb_BoundaryPathFileName);
    lay->addWidget(lb_BoundaryFile);
    lay->addWidget(NoColumns);
    memo_UserFile = new QPlainTextEdit(page);
    memo_UserFile->setObjectName("memo_UserFile");
    memo_UserFile->setMaximumHeight(90);
    lay->addWidget(memo_UserFile);
    extTable_ = std::make_shared<kv::ExtDataTable>();
    extModel_ = new TExtTableModel(
        extTable_, [this] { ExtTableChanged(); }, this);
    grid_User = new QTableView(page);
    grid_User->setObjectName("grid_User");
    grid_User->setModel(extModel_);
    grid_User->horizontalHeader()->hide();
    grid_User->verticalHeader()->hide();
    grid_User->verticalHeader()->setDefaultSectionSize(17);
    grid_User->setContextMenuPolicy(Qt::CustomContextMenu);
    grid_User->setItemDelegate(new TExtCellDelegate([this] { return filling_; },
                                                    [this] { ExtTableChanged(); }, grid_User));
    // A double click fills the column downwards; typing edits the cell.
    grid_User->setEditTriggers(QAbstractItemView::AnyKeyPressed |
                               QAbstractItemView::EditKeyPressed);
    connect(grid_User, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &at) { grid_UserDblClick(at); });
    Popup_UserGrid = new QMenu(this);
    Popup_UserGrid->setObjectName("Popup_UserGrid");
    Popup_UserGrid->setTitle("External Data File");
    const std::pair<const char *, const char *> items[] = {
        {"InsertColumn", " Add new column"},
        {"DeletColumn", " Delete selected column"},
        {"CreateSchedule", " Create schedule"},
        {"InsertData", " Insert column from clipboard"},
        {"CopyUserCol", " Copy selected column to clipboard"},
        {"CopyUserTab", " Copy table to clipboard"},
        {"ShiftRow1", " Shift all rows +1 hour"},
        {"ShiftRow_1", " Shift all rows  -1 hour"},
        {"DeleteUserTable", " Delete table"}};
    for (const auto &[name, caption] : items) {
        QAction *a = Popup_UserGrid->addAction(caption);
        a->setObjectName(name);
        const QString n = name;
        connect(a, &QAction::triggered, this, [this, n] { UserGridCommand(n); });
    }
    connect(grid_User, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        // Only a data column opens the menu, and the whole column becomes the selection.
        const QModelIndex at = grid_User->indexAt(p);
        if (!at.isValid() || at.column() < 2)
            return;
        grid_User->setCurrentIndex(extModel_->index(0, at.column()));
        grid_User->selectColumn(at.column());
        Popup_UserGrid->popup(grid_User->viewport()->mapToGlobal(p));
    });
    lay->addWidget(grid_User, 1);
    // The chart view: the column's chart with its axis buttons and its slider.
    panel_UserGraph = new QWidget(page);
    panel_UserGraph->setObjectName("panel_UserGraph");
    auto *gl = new QGridLayout(panel_UserGraph);
    gl->setContentsMargins(0, 0, 0, 0);
    chart_UserData = new TResultChart("chart_UserData", "", panel_UserGraph);
    chart_UserData->AddSeries("", Qt::red);
    chart_UserData->BackgroundAction()->setObjectName("mi_BackgroundUserChart");
    // Its menu: the background, the value marks of the column's curve and the copy.
    for (QAction *a : {chart_UserData->LegendAction(), chart_UserData->ValuesAction(),
                       chart_UserData->SeriesAction(0)})
        a->setVisible(false);
    {
        QMenu *menu = chart_UserData->Popup();
        menu->setObjectName("Popup_UserChart");
        auto *marks = new QAction("Display values ", menu);
        marks->setObjectName("DisplayUserValuesOnlines");
        marks->setCheckable(true);
        menu->insertAction(chart_UserData->CopyAction(), marks);
        connect(marks, &QAction::toggled, this,
                [this](bool on) { chart_UserData->SetSeriesMarksVisible(0, on); });
    }
    chart_UserData->SetEmptyRangeKeepsAxis(true);
    scrollBar_User = new QScrollBar(Qt::Horizontal, panel_UserGraph);
    scrollBar_User->setObjectName("scrollBar_User");
    scrollBar_User->setRange(0, 8760);
    scrollBar_User->setPageStep(24);
    scrollBar_User->setToolTip(
        " Press key [1] - [5] to zoom in.  Press [space] key to reset chart  ");
    gl->addWidget(chart_UserData->AxisButtons("UpDown1ExtFile", "UpDownExtFile", "UpDown2ExtFile"),
                  0, 0);
    gl->addWidget(chart_UserData, 0, 1);
    gl->addWidget(scrollBar_User, 1, 1);
    gl->setColumnStretch(1, 1);
    connect(scrollBar_User, &QScrollBar::valueChanged, this, &TFormVariant::scrollBar_UserChange);
    panel_UserGraph->hide();
    lay->addWidget(panel_UserGraph, 1);
    connect(btn_NewExtFile, &QPushButton::clicked, this, &TFormVariant::NewExtFileClick);
    connect(btn_LoadExtFile, &QPushButton::clicked, this, &TFormVariant::LoadExtFileClick);
    connect(btn_SaveExtFile, &QPushButton::clicked, this, &TFormVariant::SaveExtFileClick);
    connect(btn_DelExtFile, &QPushButton::clicked, this, &TFormVariant::DelExtFileClick);
    connect(btn_EditExtFile, &QPushButton::clicked, this, [this] {
        FillExtGrid();
        panel_UserGraph->hide();
        grid_User->show();
    });
    connect(btn_GraphExtFile, &QPushButton::clicked, this, [this] {
        grid_User->hide();
        panel_UserGraph->show();
        combo_ColumnChange();
    });
    connect(combo_Column, &QComboBox::currentIndexChanged, this, [this] {
        if (!filling_)
            combo_ColumnChange();
    });
    connect(memo_UserFile, &QPlainTextEdit::textChanged, this, [this] {
        if (!filling_)
            ExtTableChanged();
    });
    return page;
}

QWidget *TFormVariant::BuildResultsPage() {
    auto *page = new QWidget(this);
    auto *lay = new QVBoxLayout(page);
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
    lay->addLayout(buttons);
    lb_ResultsStopped = Label(page, "lb_ResultsStopped");
    lb_ResultsStopped->setStyleSheet("color: red; font-weight: bold;");
    lb_ResultsStopped->hide();
    lay->addWidget(lb_ResultsStopped);

    resultPage = new TResultPage("transGrid", "scrollBar_Results", page);
    resultPage->setObjectName("resultPage");
    transGraphT = resultPage->AddChart("transGraphT", "T [°C]");
    transGraphQ = resultPage->AddChart("transGraphQ", "Q [W]  (+ heating load)");
    scrollBar_T = resultPage->AddChartSlider(transGraphT, "scrollBar_T");
    scrollBar_Qh = resultPage->AddChartSlider(transGraphQ, "scrollBar_Qh");
    resultPage->SetSyncFlag(&SliderSync);
    resultPage->AddAxisButtons(transGraphT, "UpDownL1", "UpDownL", "UpDownL2");
    resultPage->AddAxisButtons(transGraphQ, "UpDownR1", "UpDownR", "UpDownR2");
    connect(resultPage, &TResultPage::chartRowChanged, this, &TFormVariant::ResultSliderMoved);
    PairCharts(transGraphT, transGraphQ, scrollBar_T, scrollBar_Qh);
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
    transGraphT->SeriesAction(0)->setText("Te");
    transGraphQ->SeriesAction(0)->setText("Qtot (all zones)");
    transGraphT->SeriesAction(6)->setText("Additional Tz");
    transGraphQ->SeriesAction(6)->setText("Additional Qz");
    lay->addWidget(resultPage, 1);
    collectPage = new TResultPage("grid_Collect", "scrollBar_Collect", page);
    collectPage->setObjectName("collectPage");
    collectPage->hide();
    lay->addWidget(collectPage, 1);
    auto *collect = new QWidget(page);
    collect->setObjectName("panel_Collect");
    auto *cl = new QHBoxLayout(collect);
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
        cl->addWidget(rb);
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
    cl->addWidget(panel_Legende, 1);
    for (QRadioButton *rb : {rb_TQ_Zone, rb_Tsi, rb_Tse, rb_Itrans})
        connect(rb, &QRadioButton::toggled, this,
                [this] { panel_Legende->setVisible(rb_TQ_Zone->isChecked()); });
    lay->addWidget(collect);

    auto *summary = new QWidget(page);
    summary->setObjectName("panel_TabQh");
    auto *sl = new QGridLayout(summary);
    sl->addWidget(new QLabel("Monthly Summary (all zones)", summary), 0, 0, 1, 2);
    grid_QhQc = new QTableWidget(18, 3, summary);
    grid_QhQc->setObjectName("grid_QhQc");
    grid_QhQc->horizontalHeader()->hide();
    grid_QhQc->verticalHeader()->hide();
    grid_QhQc->verticalHeader()->setDefaultSectionSize(18);
    grid_QhQc->horizontalHeader()->setDefaultSectionSize(100);
    const char *months[] = {" January",   " February", " March",    " April",
                            " May",       " June",     " July",     " August",
                            " September", " October",  " November", " December"};
    auto set = [this](int row, int col, const QString &t) {
        grid_QhQc->setItem(row, col, new QTableWidgetItem(t));
    };
    set(0, 0, " MONTH");
    for (int m = 0; m < 12; ++m)
        set(m + 2, 0, months[m]);
    set(14, 0, " YEAR");
    set(15, 0, " ");
    set(16, 0, " Peak heating Qh");
    set(17, 0, " Peak cooling Qc");
    set(0, 1, "     Q-heating");
    set(1, 1, "       [kWh]");
    set(0, 2, "     Q-cooling");
    set(1, 2, "       [kWh]");
    sl->addWidget(grid_QhQc, 1, 0, 6, 1);
    lb_QhYear = Label(summary, "lb_QhYear");
    lb_QcYear = Label(summary, "lb_QcYear");
    lb_Qhmax = Label(summary, "lb_Qhmax");
    lb_Qcmax = Label(summary, "lb_Qcmax");
    lb_Tzmax = Label(summary, "lb_Tzmax");
    lb_Tzmin = Label(summary, "lb_Tzmin");
    int r = 1;
    for (QLabel *l : {lb_QhYear, lb_QcYear, lb_Qhmax, lb_Qcmax, lb_Tzmax, lb_Tzmin})
        sl->addWidget(l, r++, 1);
    summary->hide();
    lay->addWidget(summary, 1);

    connect(bt_Result1, &QPushButton::clicked, this, [this, summary] {
        kvgui::MarkViews({bt_Result1, bt_Result2, bt_Result3}, bt_Result1);
        summary->hide();
        resultPage->show();
        resultPage->ShowCharts();
    });
    connect(bt_Result2, &QPushButton::clicked, this, [this, summary] {
        kvgui::MarkViews({bt_Result1, bt_Result2, bt_Result3}, bt_Result2);
        summary->hide();
        resultPage->show();
        resultPage->ShowTable();
        FillElementResults(rb_TQ_Zone->isChecked() ? 0
                           : rb_Tsi->isChecked()   ? 1
                           : rb_Tse->isChecked()   ? 2
                                                   : 3);
    });
    connect(bt_Result3, &QPushButton::clicked, this, [this, summary] {
        kvgui::MarkViews({bt_Result1, bt_Result2, bt_Result3}, bt_Result3);
        resultPage->hide();
        summary->show();
    });
    connect(combo_addTz, &QComboBox::currentIndexChanged, this,
            [this] { SetAddZoneSeries(transGraphT, combo_addTz, true); });
    connect(combo_addQz, &QComboBox::currentIndexChanged, this,
            [this] { SetAddZoneSeries(transGraphQ, combo_addQz, false); });
    connect(transGraphT->SeriesAction(6), &QAction::toggled, combo_addTz, &QWidget::setVisible);
    connect(transGraphQ->SeriesAction(6), &QAction::toggled, combo_addQz, &QWidget::setVisible);
    return page;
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

// ---------------------------------------------------------------- transfer

void TFormVariant::ShowData(const TVariantData &v) {
    filling_ = true;
    if (&v != &work_) {
        kv::TreeNode *keepNode = work_.VariantNode;
        work_ = v;
        work_.VariantNode = keepNode;
        work_.Editor = nullptr;
    }
    const TVariantData &d = work_;
    editName->setText(Q(d.NAME));
    editComm->setText(Q(d.COMM));
    edit_Objekt->setText(Q(d.OBJECT));
    edit_Str->setText(Q(d.STREET));
    edit_Nr->setText(Q(d.NO));
    edit_PLZ->setText(Q(d.ZIP));
    edit_Ort->setText(Q(d.LOCATION));
    edit_Date->setText(Q(d.DATE));
    SetIndex(combo_StartDay, d.STARTD);
    SetIndex(combo_StartMon, d.STARTM);
    SetIndex(combo_StopDay, d.STOPD);
    SetIndex(combo_StopMon, d.STOPM);
    SetIndex(combo_TimeStep, d.TSTEP);
    SetIndex(combo_Iteration, d.ITER);
    edit_AnzIter->setText(Q(d.NITER));
    chk_SZ->setChecked(d.CHKSZ != 0);
    chk_LW_in->setChecked(d.CHKLW != 0);
    chk_LW_out->setChecked(d.CHKTSKY != 0);
    chk_eDINVDI->setChecked(d.CHKDINVDI != 0);
    SetIndex(combo_Tsky, d.CALCTSKY);
    SetIndex(combo_Tamb, d.CALCTAMB);
    FillExtColumnLists(d);
    SetIndex(combo_extFileTsky, d.TSKY_FILE);
    SetIndex(combo_extFileTamb, d.TAMB_FILE);
    edit_eLW->setText(Q(d.E_LW));
    edit_eSky->setText(Q(d.E_SKY));
    edit_hre->setText(Q(d.HRE));
    edit_hri->setText(Q(d.HRI));
    lb_TRYOrtFile->setText(Q(d.TRYORT));
    chk_UserLocation->setChecked(d.USER_LOC != 0);
    edit_Lat->setText(Q(d.LAT));
    edit_Long->setText(Q(d.LONG));
    edit_Lo->setText(Q(d.L0));
    edit_TeMult->setText(Q(d.TEMULT));
    edit_TeAdd->setText(Q(d.TEADD));
    edit_IdirMult->setText(Q(d.IDIRMULT));
    edit_IdirAdd->setText(Q(d.IDIRADD));
    edit_IdifMult->setText(Q(d.IDIFMULT));
    edit_IdifAdd->setText(Q(d.IDIFADD));
    edit_RH->setText(Q(d.HUMIDITY));
    chk_Fixed_RH->setChecked(d.FIX_RH != 0);
    edit_WG->setText(Q(d.WINDSPEED));
    chk_Fixed_WG->setChecked(d.FIX_SPEED != 0);
    edit_GRef->setText(Q(d.GROUNDREF));
    chk_UserTe->setChecked(d.CHK_TE != 0);
    chk_UserRad->setChecked(d.CHK_RAD != 0);
    SetIndex(combo_extFileTe, d.TE_FILE);
    lb_BoundaryFile->setText(QFileInfo(Q(d.EXT_FILE)).fileName());
    lb_BoundaryPathFileName->setText(Q(d.EXT_FILE));
    lb_BoundaryPathFileName->setToolTip(Q(d.EXT_FILE));
    NoColumns->setText(QString::number(d.ExtColumnCount));
    {
        const QSignalBlocker block(regionGroup);
        if (QAbstractButton *b = regionGroup->button(d.REGION)) {
            // Showing another region counts as a click on the group: its file is loaded.
            const bool changed = !b->isChecked();
            b->setChecked(true);
            if (changed)
                button_TRYClick(rb_ClimateRegion);
        } else {
            regionGroup->setExclusive(false);
            for (QAbstractButton *rb : regionGroup->buttons())
                rb->setChecked(false);
            regionGroup->setExclusive(true);
        }
        ShowRegionNotes();
    }
    const kv::PeriodLabels labels = kv::PeriodLabelTexts(d.STARTD, d.STARTM, d.STOPD, d.STOPM);
    lb_JTStart->setText(Q(labels.DayStart));
    lb_JTEnd->setText(Q(labels.DayEnd));
    lb_JHStart->setText(Q(labels.HourStart));
    lb_JHEnd->setText(Q(labels.HourEnd));
    QStringList remarks;
    for (const std::string &line : d.Remarks)
        remarks << Q(line);
    memo_VarAnm->setPlainText(remarks.join('\n'));
    setWindowTitle(" " + editName->text());
    UpdateSimSettingsControls();
    if (!evaluated_) {
        // What the window shows when it first opens: the horizontal plane's evaluation.
        evaluated_ = true;
        const QSignalBlocker bn(combo_Neig), bo(combo_Ori);
        combo_Neig->setCurrentIndex(0);
        combo_Ori->setCurrentIndex(0);
        ShowClimateEvaluation();
        FillExtGrid();
    }
    filling_ = false;
    SetModified(false);
}

void TFormVariant::StoreData(TVariantData &v) {
    v.NAME = S(editName->text());
    v.COMM = S(editComm->text());
    v.OBJECT = S(edit_Objekt->text());
    v.STREET = S(edit_Str->text());
    v.NO = S(edit_Nr->text());
    v.ZIP = S(edit_PLZ->text());
    v.LOCATION = S(edit_Ort->text());
    v.DATE = S(edit_Date->text());
    v.STARTD = combo_StartDay->currentIndex();
    v.STARTM = combo_StartMon->currentIndex();
    v.STOPD = combo_StopDay->currentIndex();
    v.STOPM = combo_StopMon->currentIndex();
    v.TSTEP = combo_TimeStep->currentIndex();
    v.ITER = combo_Iteration->currentIndex();
    v.NITER = S(edit_AnzIter->text());
    v.CHKSZ = chk_SZ->isChecked();
    v.CHKLW = chk_LW_in->isChecked();
    v.CHKTSKY = chk_LW_out->isChecked();
    v.CHKDINVDI = chk_eDINVDI->isChecked();
    v.CALCTSKY = combo_Tsky->currentIndex();
    v.CALCTAMB = combo_Tamb->currentIndex();
    v.TSKY_FILE = combo_extFileTsky->currentIndex();
    v.TAMB_FILE = combo_extFileTamb->currentIndex();
    v.E_LW = S(edit_eLW->text());
    v.E_SKY = S(edit_eSky->text());
    v.HRE = S(edit_hre->text());
    v.HRI = S(edit_hri->text());
    v.TRYORT = S(lb_TRYOrtFile->text());
    v.USER_LOC = chk_UserLocation->isChecked();
    v.LAT = S(edit_Lat->text());
    v.LONG = S(edit_Long->text());
    v.L0 = S(edit_Lo->text());
    v.REGION = regionGroup->checkedId();
    v.TEMULT = S(edit_TeMult->text());
    v.TEADD = S(edit_TeAdd->text());
    v.IDIRMULT = S(edit_IdirMult->text());
    v.IDIRADD = S(edit_IdirAdd->text());
    v.IDIFMULT = S(edit_IdifMult->text());
    v.IDIFADD = S(edit_IdifAdd->text());
    v.HUMIDITY = S(edit_RH->text());
    v.FIX_RH = chk_Fixed_RH->isChecked();
    v.WINDSPEED = S(edit_WG->text());
    v.FIX_SPEED = chk_Fixed_WG->isChecked();
    v.GROUNDREF = S(edit_GRef->text());
    v.CHK_TE = chk_UserTe->isChecked();
    v.CHK_RAD = chk_UserRad->isChecked();
    v.TE_FILE = combo_extFileTe->currentIndex();
    v.IDIR_FILE = combo_extFileIdir->currentIndex();
    v.IDIF_FILE = combo_extFileIdif->currentIndex();
    v.EXT_FILE = S(lb_BoundaryPathFileName->text());
    v.ExtColumnCount = static_cast<int>(kv::ParseInt(S(NoColumns->text())).value_or(0));
    v.Remarks.clear();
    const QString text = memo_VarAnm->toPlainText();
    if (!text.isEmpty())
        for (const QString &line : text.split('\n'))
            v.Remarks.push_back(S(line));
}

void TFormVariant::FillExtColumnLists(const TVariantData &v) {
    QStringList titles;
    if (!v.NoExtFile)
        for (int i = 0; i < v.ExtColumnCount && i < MaxExtColumns; ++i)
            titles << Q(v.ExtColumnTitles[static_cast<size_t>(i)]);
    for (QComboBox *c : {combo_extFileTsky, combo_extFileTamb, combo_extFileTe, combo_extFileIdir,
                         combo_extFileIdif}) {
        const QSignalBlocker block(c);
        const int keep = c->currentIndex();
        c->clear();
        c->addItems(titles);
        c->setCurrentIndex(keep < c->count() ? keep : -1);
    }
}

// ---------------------------------------------------------------- change handlers

void TFormVariant::DataChanged() {
    if (filling_)
        return;
    UpdateSimSettingsControls();
    SetModified(true);
}

void TFormVariant::combo_StartDayChange(QObject *sender) {
    if (filling_)
        return;
    const kv::PeriodLabels blank = kv::BlankPeriodLabels();
    lb_JTStart->setText(Q(blank.DayStart));
    lb_JTEnd->setText(Q(blank.DayEnd));
    lb_JHStart->setText(Q(blank.HourStart));
    lb_JHEnd->setText(Q(blank.HourEnd));
    const kv::PeriodCheck c =
        kv::CheckSimulationPeriod(combo_StartDay->currentIndex(), combo_StartMon->currentIndex(),
                                  combo_StopDay->currentIndex(), combo_StopMon->currentIndex());
    if (c.Corrected) {
        SetIndex(combo_StartDay, c.StartDay);
        SetIndex(combo_StartMon, c.StartMonth);
        SetIndex(combo_StopDay, c.StopDay);
        SetIndex(combo_StopMon, c.StopMonth);
        // The user did not pick these dates: the labels say which days and hours they are.
        const kv::PeriodLabels corrected =
            kv::PeriodLabelTexts(c.StartDay, c.StartMonth, c.StopDay, c.StopMonth);
        lb_JTStart->setText(Q(corrected.DayStart));
        lb_JTEnd->setText(Q(corrected.DayEnd));
        lb_JHStart->setText(Q(corrected.HourStart));
        lb_JHEnd->setText(Q(corrected.HourEnd));
        kv::CurrentUi().MessageBox("", c.Message, kv::MsgIcon::None, kv::MsgButtons::Ok);
    }
    if (sender == combo_StartDay || sender == combo_StartMon || sender == combo_StopDay ||
        sender == combo_StopMon)
        SolarRecalcAll = 1;
    UpdateSimSettingsControls();
    SetModified(true);
}

void TFormVariant::chk_LW_inClick(QObject *sender) {
    if (filling_ || busy_)
        return;
    if (sender == chk_LW_out && chk_LW_out->isChecked() && combo_Iteration->currentIndex() == 0)
        SetIndex(combo_Iteration, 1);
    if (sender == chk_LW_in && chk_LW_in->isChecked() && combo_Iteration->currentIndex() < 2)
        SetIndex(combo_Iteration, 10);
    if (sender == combo_Tsky || sender == combo_extFileTsky)
        ShowClimateEvaluation();
    UpdateSimSettingsControls();
    SetModified(true);
}

void TFormVariant::edit_TeMultChange() {
    if (filling_)
        return;
    SolarRecalcAll = 1;
    ClimateReloadPending = true;
    SetModified(true);
    UpdateSimSettingsControls();
}

void TFormVariant::UpdateSimSettingsControls() {
    const bool wasFilling = filling_;
    filling_ = true;
    const TVariantData *v = TreeVariant();
    if (v && v->ClimateMissing) {
        lb_TRYOrtFile->setText(" ???");
        for (QLineEdit *e : {edit_Lat, edit_Long, edit_Lo})
            e->setText("???");
    }
    lb_SZ->setVisible(chk_SZ->isChecked());
    const bool lwOut = chk_LW_out->isChecked();
    edit_hre->setVisible(!lwOut);
    lb_hre->setVisible(!lwOut);
    combo_Tsky->setVisible(lwOut);
    combo_Tamb->setVisible(lwOut);
    combo_extFileTsky->setVisible(lwOut && combo_Tsky->currentIndex() == 2);
    combo_extFileTamb->setVisible(lwOut && combo_Tamb->currentIndex() == 1);
    edit_hri->setVisible(!chk_LW_in->isChecked());
    lb_hri->setVisible(!chk_LW_in->isChecked());
    lb_AdvancedIterSettings->setVisible(combo_Iteration->currentIndex() >= 8);
    if (combo_Iteration->currentIndex() < 8)
        panel_AdvancedIter->hide();

    // A text that is no number leaves its edit's colour as it was and stops nothing.
    const std::pair<QLineEdit *, Real> factors[] = {{edit_TeMult, 1},   {edit_TeAdd, 0},
                                                    {edit_IdirMult, 1}, {edit_IdirAdd, 0},
                                                    {edit_IdifMult, 1}, {edit_IdifAdd, 0}};
    for (const auto &[e, neutral] : factors)
        if (auto value = kv::ParseReal(S(e->text())))
            SetEditColour(e, *value != neutral);
    edit_RH->setVisible(chk_Fixed_RH->isChecked());
    chk_Fixed_RH->setText(chk_Fixed_RH->isChecked() ? "Const. humidity   [%] "
                                                    : "Constant humidity ");
    edit_WG->setVisible(chk_Fixed_WG->isChecked());
    chk_Fixed_WG->setText(chk_Fixed_WG->isChecked() ? "Const. v-wind [m/s] "
                                                    : "Constant wind speed ");
    if (auto g = kv::ParseReal(S(edit_GRef->text()))) {
        if (*g > 1)
            edit_GRef->setText("1.0");
        else if (*g < 0)
            edit_GRef->setText("0.0");
    }
    panel_UserT->setVisible(chk_UserTe->isChecked());
    panel_UserRad->setVisible(chk_UserRad->isChecked());
    const bool userLoc = chk_UserLocation->isChecked();
    for (QLineEdit *e : {edit_Lat, edit_Long, edit_Lo}) {
        e->setEnabled(userLoc);
        SetEditColour(e, userLoc);
    }
    if (v && v->NoExtFile) {
        for (QComboBox *c : {combo_extFileTsky, combo_extFileTamb, combo_extFileTe,
                             combo_extFileIdir, combo_extFileIdif}) {
            const QSignalBlocker block(c);
            c->clear();
            c->setCurrentIndex(-1);
        }
        chk_UserTe->setChecked(false);
        chk_UserRad->setChecked(false);
        chk_UserTe->setEnabled(false);
        chk_UserRad->setEnabled(false);
        panel_UserT->hide();
        panel_UserRad->hide();
        SetIndex(combo_Tamb, 0);
        if (combo_Tsky->currentIndex() == 2) {
            SetIndex(combo_Tsky, 0);
            kv::CurrentUi().MessageBox(kv::TitleError,
                                       "Selection of  outside surface longwave radiance exchange "
                                       "not permitted. No external data file available!",
                                       kv::MsgIcon::Error, kv::MsgButtons::Ok);
        }
    } else {
        chk_UserTe->setEnabled(true);
        chk_UserRad->setEnabled(true);
    }
    filling_ = wasFilling;
}

void TFormVariant::RestoreSize() {
    const QSize client(700, 490);
    if (QMdiSubWindow *sub = SubWindow())
        sub->resize(sub->size() - size() + client);
    else
        resize(client);
}

bool TFormVariant::eventFilter(QObject *watched, QEvent *event) {
    if (!built_)
        return TEditorBase::eventFilter(watched, event);
    if (watched == panel_PerformanceGraph->parentWidget() && event->type() == QEvent::Resize) {
        PlacePerformanceGraph();
        return false;
    }
    if (watched == panel_ClimateData && event->type() == QEvent::Resize) {
        // A low window keeps the temperature charts readable: the radiation and load charts
        // take a fixed smaller share.
        const bool low = panel_ClimateData->height() < 330;
        chart_I->setMaximumHeight(low ? 147 : QWIDGETSIZE_MAX);
        transGraphQ->setMaximumHeight(low ? 159 : QWIDGETSIZE_MAX);
        return false;
    }
    if (watched == btnUebernehmen &&
        (event->type() == QEvent::Show || event->type() == QEvent::Hide ||
         event->type() == QEvent::HideToParent || event->type() == QEvent::ShowToParent)) {
        SpeedButton1->setVisible(btnUebernehmen->isHidden());
        return false;
    }
    if (watched == lb_AdvancedIterSettings && event->type() == QEvent::MouseButtonRelease) {
        const bool open = panel_AdvancedIter->isHidden();
        panel_AdvancedIter->setVisible(open);
        lb_AdvancedIterSettings->setText(open ? "<<<" : ">>>");
        return true;
    }
    if ((watched == scrollBar_T || watched == scrollBar_Qh) && event->type() == QEvent::KeyPress) {
        // The zone charts' keys act on valid results only; Shift still joins the sliders.
        const QString t = static_cast<QKeyEvent *>(event)->text();
        const TVariantData *v = TreeVariant();
        if (t.size() == 1 && t[0] >= ' ' && (!v || !v->VarData.ResultsValid))
            return true;
    }
    if (watched == edit_Date && event->type() == QEvent::MouseButtonDblClick) {
        edit_Date->setText(Q(kv::DateText()));
        return true;
    }
    if (watched == sgrid_BT->viewport() && event->type() == QEvent::Wheel)
        return true;
    if (watched == image_TRYRegions) {
        if (event->type() == QEvent::MouseMove) {
            const QPoint p = static_cast<QMouseEvent *>(event)->position().toPoint();
            image_KRMouseMove(p.x(), p.y());
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            button_TRYClick(image_TRYRegions);
            return true;
        }
        return false;
    }
    if (event->type() == QEvent::MouseButtonRelease &&
        (watched == lb_Climate_A || watched == lb_Climate_B1 || watched == lb_Climate_B2 ||
         watched == lb_Climate_C || watched == regionKeys[0] || watched == regionKeys[1] ||
         watched == regionKeys[2])) {
        button_TRYClick(watched);
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        auto *edit = qobject_cast<QLineEdit *>(watched);
        const QVariant mode = edit ? edit->property("keyFilter") : QVariant();
        if (mode.isValid()) {
            const auto m = static_cast<KeyFilter>(mode.toInt());
            kvgui::FieldRule rule;
            rule.Convert = [m](QChar c) {
                if (c.isDigit() && c.unicode() < 128)
                    return c;
                if (m != KeyFilter::Int && (c == '.' || c == ','))
                    return QChar('.');
                return m == KeyFilter::SignedFloat && c == '-' ? c : QChar();
            };
            return kvgui::JudgeFieldEvent(edit, event, rule);
        }
    }
    return TEditorBase::eventFilter(watched, event);
}

void TFormVariant::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape && btnCancel->isVisible()) {
        btnCancel->click();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        btnUebernehmen->isVisible()) {
        btnUebernehmen->click();
        return;
    }
    TEditorBase::keyPressEvent(event);
}

// ---------------------------------------------------------------- OK, START, STOP, closing

bool TFormVariant::ValidateAndAccept() {
    ValidationMessages.clear();
    TTreeElement *element = Element();
    if (!element || !Owner())
        return false;
    if (!element->DialogValidData(ValidationMessages, static_cast<TEditorBase *>(this))) {
        BringToFront();
        const kv::InputErrorBox box =
            kv::ComposeInputErrors(S(editName->text()), ValidationMessages);
        kv::CurrentUi().MessageBox(box.title, box.text, kv::MsgIcon::Error, kv::MsgButtons::Ok);
        return false;
    }
    UpdateSimSettingsControls();
    // What no control holds comes from the element: the file marks and the file's titles.
    if (const TVariantData *tv = TreeVariant()) {
        work_.NoExtFile = tv->NoExtFile;
        work_.ExtFileChanged = tv->ExtFileChanged;
        work_.ExtHeaderLines = tv->ExtHeaderLines;
        work_.ExtColumnTitles = tv->ExtColumnTitles;
        work_.ClimateMissing = tv->ClimateMissing;
    }
    StoreData(work_);
    ShowData(work_);
    Owner()->Commands().AcceptDialog(Node(), static_cast<TEditorBase *>(this));
    SetModified(false);
    RecalculateVariant();
    return true;
}

void TFormVariant::RecalculateVariant() {
    ClearMessages();
    if (TVariantData *v = TreeVariant())
        v->Calculate(Node());
    CallRunVariantSimulation(FindVariantNode(Node()), false);
}

void TFormVariant::ShowRunningButtons(bool running) {
    sbtn_Calc->setVisible(!running);
    sbtn_Stop->setVisible(running);
    btnCancel->setVisible(!running);
    btn_Help->setVisible(!running);
    if (running) {
        btnUebernehmen->hide();
        SpeedButton1->hide();
    } else {
        SpeedButton1->setVisible(btnUebernehmen->isHidden());
    }
    if (Owner() && Owner()->Btn_Run)
        Owner()->Btn_Run->setEnabled(!running);
    if (QWidget *top = window())
        if (auto *start = top->findChild<QWidget *>("btn_StartSim"))
            start->setEnabled(!running);
}

void TFormVariant::btnUebernehmen_Click(QObject *sender) {
    const bool start = sender == sbtn_Calc;
    // A click on the progress panel is refused during a run like OK.
    if (!SimulationIdle) {
        kv::CurrentUi().MessageBox(kv::TitleError, start ? kStartRunning : kv::TextOptionDuringRun,
                                   kv::MsgIcon::Error, kv::MsgButtons::Ok);
        return;
    }
    TVariantData *tv = TreeVariant();
    if (sender == btnUebernehmen && tv && tv->ExtFileChanged) {
        const std::string before = tv->EXT_FILE;
        if (QFileInfo(Q(tv->EXT_FILE)).fileName().isEmpty() &&
            kv::CurrentUi().MessageBox(kv::TitleNote, "Save external data file?",
                                       kv::MsgIcon::Question,
                                       kv::MsgButtons::OkCancel) == kv::MsgAnswer::Ok) {
            kv::FileChoice choice;
            choice.Title = "Save external data file as ...";
            choice.Filter = "(*.ext)|*.EXT";
            choice.FileName = tv->EXT_FILE;
            choice.FilterIndex = 1;
            choice.InitialDir = StartFolder.string();
            choice.Save = true;
            if (kv::CurrentUi().ChooseFile(choice))
                tv->EXT_FILE = choice.FileName;
        }
        if (!tv->EXT_FILE.empty()) {
            if (!SaveExtFile(Q(tv->EXT_FILE))) {
                // The box has said why; the table, the file the variant had and the changed mark
                // stay, and the window stays open with OK for another try.
                tv->EXT_FILE = before;
                return;
            }
            SetExtLabels(Q(tv->EXT_FILE));
            ReadExtFile(Q(tv->EXT_FILE));
            FillExtGrid();
            tv->ExtFileChanged = 0;
        } else {
            // The unsaved table is dropped: no file, no path.
            tv->ExtFileChanged = 0;
            kv::RemoveExtFile(*tv);
            SetExtLabels("");
            UpdateSimSettingsControls();
        }
    }
    const bool accepted = AcceptData();
    if (accepted)
        RefreshVariantNode(Node());
    if (ClimateReloadPending)
        LoadClimateFile(QString::fromStdString(
            (kv::ClimateDataFolder(StartFolder) / S(lb_TRYOrtFile->text())).string()));
    button_TRY->setEnabled(true);
    if (start) {
        TVariantData *v = TreeVariant();
        if (!v || v->ClimateMissing)
            return;
        if (v->ErrorCount > 0) {
            kv::CurrentUi().MessageBox(kv::TitleError, kErrorsExist, kv::MsgIcon::Error,
                                       kv::MsgButtons::Ok);
            return;
        }
        ShowRunningButtons(true);
        panelGauge->show();
        SimulationAbortedByUser = 0;
        CallRunVariantSimulation(FindVariantNode(Node()), true);
        // An untaken value stays in its field, so the window stays changed.
        SetModified(!accepted);
        ShowRunningButtons(false);
    }
    reportPage->EndLayerReplacement();
}

void TFormVariant::sbtn_StopClick() {
    sbtn_Calc->show();
    sbtn_Stop->hide();
    panelGauge->hide();
    btnCancel->show();
    SetModified(true);
    SimulationIdle = 1;
    SimulationAbortedByUser = 1;
    if (Owner() && Owner()->Btn_Run)
        Owner()->Btn_Run->setEnabled(true);
    if (QWidget *top = window())
        if (auto *startSim = top->findChild<QWidget *>("btn_StartSim"))
            startSim->setEnabled(true);
    reportPage->EndLayerReplacement();
}

void TFormVariant::CancelClick() {
    closeAccepted_ = true;
    if (QMdiSubWindow *sub = SubWindow())
        sub->close();
    else
        close();
}

void TFormVariant::closeEvent(QCloseEvent *event) {
    if (!SimulationIdle) {
        kv::CurrentUi().MessageBox(kv::TitleError, kv::TextOptionDuringRun, kv::MsgIcon::Error,
                                   kv::MsgButtons::Ok);
        event->ignore();
        return;
    }
    const std::string title = S(editName->text().left(64));
    if (!closeAccepted_ && !closeWithoutQuestion_ && IsModified()) {
        BringToFront();
        const kv::MsgAnswer a = kv::CurrentUi().MessageBox(
            title, "Form-data has been changed.\r\n\nAccept modified data ?\r\n\n",
            kv::MsgIcon::Question, kv::MsgButtons::YesNoCancel);
        if (a == kv::MsgAnswer::Cancel) {
            event->ignore();
            return;
        }
        if (a == kv::MsgAnswer::Yes) {
            closeAccepted_ = AcceptData();
            if (!closeAccepted_) {
                event->ignore();
                return;
            }
        }
    }
    if (!closeWithoutQuestion_ && Owner() && Element())
        RecalculateVariant();
    // The question has been asked (or needed none): the base only lets the element go.
    closeWithoutQuestion_ = true;
    TEditorBase::closeEvent(event);
}

// ---------------------------------------------------------------- climate

bool TFormVariant::LoadClimateFile(const QString &path) {
    TVariantData *v = TreeVariant();
    if (!v)
        return false;
    // The gauge stands while the file is read (not advanced) and the page is evaluated.
    panel_gauge->show();
    gauge_LoadTry->setMaximum(8760);
    gauge_LoadTry->setValue(0);
    panel_gauge->repaint();
    const kv::VariantClimateLoad r =
        kv::LoadVariantClimate(*v, S(path), chk_UserLocation->isChecked());
    if (r.Attempted && r.Result.Ok()) {
        // The element already holds what the edits show; filling them marks nothing changed.
        const bool wasFilling = filling_;
        filling_ = true;
        if (r.LocationRead) {
            edit_Lat->setText(Q(r.LatText));
            edit_Long->setText(Q(r.LongText));
            edit_Lo->setText(Q(r.L0Text));
        }
        lb_TRYOrtFile->setText(Q(r.FileName));
        filling_ = wasFilling;
        ShowClimateEvaluation();
    }
    panel_gauge->hide();
    if (!r.Attempted)
        return false;
    if (!r.Result.Ok()) {
        kv::CurrentUi().MessageBox(kv::TitleError, r.Result.Message, kv::MsgIcon::Error,
                                   kv::MsgButtons::Ok);
        return false;
    }
    return true;
}

void TFormVariant::ShowClimateEvaluation() {
    TVariantData *v = TreeVariant();
    if (!v)
        return;
    const S_Variant_Data &d = v->VarData;
    kv::ClimateEvaluationInput in;
    in.Climate = &d.Climate.Values();
    in.Latitude = d.Latitude;
    in.Longitude = d.Longitude;
    in.RefMeridian = d.RefMeridian;
    in.GroundReflectance = d.GroundReflectance;
    in.SkyChoice = combo_Tsky->currentIndex();
    in.ExtSkyTemperature = &d.SkyTempHourly.Values();
    in.Plane = {combo_Neig->currentIndex(), combo_Ori->currentIndex()};
    combo_Ori->setEnabled(in.Plane.SlopeItem != 0);
    // A load has shown the gauge already and hides it; an evaluation of its own shows it.
    const bool ownGauge = panel_gauge->isHidden();
    panel_gauge->show();
    gauge_LoadTry->setMaximum(8760);
    gauge_LoadTry->setValue(0);
    in.Progress = [this](int hours) { gauge_LoadTry->setValue(hours); };
    climateTable_ = std::make_shared<kv::ClimateYearTable>(in);
    const kv::ClimateYearTable &t = *climateTable_;
    // The external data chart is emptied with the climate charts; choosing its column again
    // fills it.
    chart_UserData->SetSeries(0, {});
    chart_UserData->SetCursor(std::numeric_limits<qreal>::quiet_NaN());
    {
        const QSignalBlocker block(combo_Column);
        combo_Column->setCurrentIndex(-1);
    }
    v->VarData.AzimuthInvalid = t.AzimuthInvalidLoop() != 0;
    lb_Error_Idif_az->setText(Q(t.AzimuthWarningText()));
    lb_Error_Idif_az->setVisible(t.AzimuthInvalidLoop() != 0);
    Label26->setText(Q(t.PlaneLabel()));
    climatePage->SetTable(climateTable_);
    const int tColumns[] = {kv::CcTe, kv::CcTsky, kv::CcRH, kv::CcWS};
    for (int i = 0; i < 4; ++i)
        climatePage->FillSeriesFromColumn(chart_T, i, tColumns[i]);
    const int iColumns[] = {kv::CcIdir, kv::CcIdif, kv::CcIg, kv::CcZz, kv::CcAz};
    for (int i = 0; i < 5; ++i)
        climatePage->FillSeriesFromColumn(chart_I, i, iColumns[i]);
    for (TResultChart *c : {chart_T, chart_I})
        c->SetFullRange(2 + 1.0 / 24, 367);
    for (int m = 0; m < 12; ++m)
        for (int c = 1; c <= 4; ++c)
            grid_ClimateSum1->setItem(m + 2, c, new QTableWidgetItem(Q(t.MonthCell(m, c))));
    for (int c = 1; c <= 4; ++c)
        grid_ClimateSum2->setItem(1, c, new QTableWidgetItem(Q(t.YearCell(c))));
    const kv::ClimateMonthSums &sums = t.Sums();
    for (auto [set, axis, values] :
         {std::tuple{teSum_, teSumAxis_, &sums.Te}, {itotSum_, itotSumAxis_, &sums.Itot}}) {
        QList<qreal> bars;
        qreal lo = 0, hi = 0;
        for (auto m = values->rbegin(); m != values->rend(); ++m) {
            bars << static_cast<qreal>(*m);
            lo = std::min(lo, bars.back());
            hi = std::max(hi, bars.back());
        }
        set->remove(0, set->count());
        set->append(bars);
        axis->setRange(lo, hi > lo ? hi : lo + 1);
        axis->applyNiceNumbers();
    }
    chart_ItotSum->chart()->setTitle("Orientation / Slope<br>" + Q(t.PlaneTitle()));
    if (ownGauge)
        panel_gauge->hide();
}

void TFormVariant::button_TRYClick(QObject *sender) {
    {
        const QSignalBlocker block(chk_UserLocation);
        chk_UserLocation->setChecked(false);
    }
    const QString folder = QString::fromStdString(kv::ClimateDataFolder(StartFolder).string());
    static const char *const regionFiles[3] = {
        "Klimaregion_A_DWD_2011.try", "Klimaregion_B_DWD_2011.try", "Klimaregion_C_DWD_2011.try"};
    if (sender == button_TRY) {
        kv::FileChoice choice;
        choice.Title = "Open Climate File";
        choice.Filter = "Climate-Data (Kalvendor-Format) (*.try)|*.TRY|Climate-Data (DWD-Format) "
                        "(*.dat)|*.DAT";
        choice.InitialDir = S(folder);
        choice.FilterIndex = 1;
        if (kv::CurrentUi().ChooseFile(choice)) {
            {
                const QSignalBlocker bn(combo_Neig), bo(combo_Ori);
                combo_Neig->setCurrentIndex(0);
                combo_Ori->setCurrentIndex(0);
            }
            QString path = Q(choice.FileName);
            if (choice.FilterIndex == 2 ||
                QFileInfo(path).suffix().compare("dat", Qt::CaseInsensitive) == 0) {
                const std::string written =
                    kv::ImportDwdClimate(S(path), kv::ClimateDataFolder(StartFolder));
                // An import given up keeps the climate loaded before and the OK as it was.
                if (written.empty())
                    return;
                path = folder + "/" + Q(written);
            }
            LoadClimateFile(path);
            const QSignalBlocker block(regionGroup);
            regionGroup->setExclusive(false);
            for (QAbstractButton *b : regionGroup->buttons())
                b->setChecked(false);
            regionGroup->setExclusive(true);
            for (int i = 0; i < 3; ++i)
                if (QFileInfo(Q(choice.FileName)) == QFileInfo(folder + "/" + regionFiles[i]))
                    regionGroup->button(i)->setChecked(true);
        }
        AcceptData();
    } else if (sender == image_TRYRegions) {
        kv::FileChoice choice;
        choice.Title = "Open Climate File";
        choice.Filter = "TRY-Data (*.try)|*.TRY|Climate-Data (*.met)|*.MET";
        choice.FileName = S(lb_TRYRegion->text());
        choice.InitialDir = S(folder);
        choice.FilterIndex = 1;
        if (kv::CurrentUi().ChooseFile(choice)) {
            {
                const QSignalBlocker bn(combo_Neig), bo(combo_Ori);
                combo_Neig->setCurrentIndex(0);
                combo_Ori->setCurrentIndex(0);
            }
            LoadClimateFile(Q(choice.FileName));
            const QSignalBlocker block(regionGroup);
            regionGroup->setExclusive(false);
            for (QAbstractButton *b : regionGroup->buttons())
                b->setChecked(false);
            regionGroup->setExclusive(true);
        }
        AcceptData();
    }
    // A region's caption selects and loads it, also when it was selected already; its colour
    // key chooses nothing.
    const int captionRegion = sender == lb_Climate_A                               ? 0
                              : sender == lb_Climate_B1 || sender == lb_Climate_B2 ? 1
                              : sender == lb_Climate_C                             ? 2
                                                                                   : -1;
    if (captionRegion >= 0) {
        const QSignalBlocker block(regionGroup);
        regionGroup->button(captionRegion)->setChecked(true);
    }
    const int region = regionGroup->checkedId();
    // A region whose year is not installed stays chosen (it sets the DIN 4108-2 reference
    // temperature); the variant keeps the climate it has and the note says how to import it.
    if (ShowRegionNotes() && (sender == rb_ClimateRegion || captionRegion >= 0))
        LoadClimateFile(folder + "/" + regionFiles[region]);
    if (!filling_)
        SetModified(true);
}

bool TFormVariant::ShowRegionNotes() {
    const int region = regionGroup->checkedId();
    const bool chosen = region >= 0 && region < 3;
    const bool installed = chosen && kv::RegionClimateFileInstalled(StartFolder, region);
    lb_NoteDWD_ClimateData->setVisible(installed);
    if (chosen && !installed)
        lb_NoteRegionFile->setText(Q(kv::RegionFileMissingNote(region, S(lb_TRYOrtFile->text()))));
    lb_NoteRegionFile->setVisible(chosen && !installed);
    return installed;
}

void TFormVariant::image_KRMouseMove(int x, int y) {
    lb_TRYRegion->clear();
    if (const auto file = kv::RegionFileOfColour(kv::RegionMapPixel(x, y)))
        lb_TRYRegion->setText(Q(*file));
}

// ---------------------------------------------------------------- external data

void TFormVariant::SetExtLabels(const QString &path) {
    lb_BoundaryFile->setText(QFileInfo(path).fileName());
    lb_BoundaryPathFileName->setText(path);
    lb_BoundaryPathFileName->setToolTip(path);
    lb_BoundaryPathFileName->setVisible(true);
}

void TFormVariant::ExtTableChanged() {
    if (TVariantData *v = TreeVariant())
        v->ExtFileChanged = 1;
    SetModified(true);
}

bool TFormVariant::ReadExtFile(const QString &path) {
    TVariantData *v = TreeVariant();
    if (!v)
        return false;
    const kv::ExtReadResult r = kv::ReadExtFile(*v, S(path));
    const bool was = filling_;
    filling_ = true;
    if (r.Accepted) {
        SetExtLabels(path);
        NoColumns->setText(QString::number(v->ExtColumnCount));
    } else {
        SetExtLabels("");
        NoColumns->setText("0");
    }
    QStringList titles;
    for (int i = 0; r.Accepted && i < v->ExtColumnCount; ++i)
        titles << Q(v->ExtColumnTitles[static_cast<size_t>(i)]);
    for (QComboBox *c : {combo_extFileTsky, combo_extFileTamb, combo_extFileTe, combo_extFileIdir,
                         combo_extFileIdif}) {
        const QSignalBlocker block(c);
        const int keep = c->currentIndex();
        c->clear();
        c->addItems(titles);
        c->setCurrentIndex(keep < c->count() ? keep : -1);
    }
    {
        const QSignalBlocker block(combo_Column);
        combo_Column->clear();
        for (int i = 0; i < titles.size(); ++i)
            combo_Column->addItem(QString::number(i + 1) + " : " + titles[i]);
        combo_Column->setCurrentIndex(-1);
    }
    filling_ = was;
    if (!r.Accepted)
        kv::CurrentUi().MessageBox(kv::TitleError, r.Message, kv::MsgIcon::Error,
                                   kv::MsgButtons::Ok);
    return r.Accepted;
}

void TFormVariant::FillExtGrid() {
    TVariantData *v = TreeVariant();
    const bool was = filling_;
    filling_ = true;
    // An earlier file's cells never stay behind.
    extTable_->Clear();
    if (v && !v->NoExtFile && !v->EXT_FILE.empty()) {
        kv::TextFileRefusal why = kv::TextFileRefusal::None;
        if (!extTable_->Read(v->EXT_FILE, &why))
            kv::CurrentUi().MessageBox(kv::TitleError, kv::MsgExtFileNotRead(v->EXT_FILE, why),
                                       kv::MsgIcon::Error, kv::MsgButtons::Ok);
    }
    QStringList comments;
    for (const std::string &c : extTable_->Comments)
        comments << Q(c);
    memo_UserFile->setPlainText(comments.join('\n'));
    extModel_->Reset();
    filling_ = was;
}

bool TFormVariant::SaveExtFile(const QString &path) {
    extTable_->Comments.clear();
    const QString text = memo_UserFile->toPlainText();
    if (!text.isEmpty())
        for (const QString &line : text.split('\n'))
            extTable_->Comments.push_back(S(line));
    std::string error;
    const bool ok = extTable_->Save(S(path), &error);
    extModel_->Reset();
    if (!ok)
        kv::CurrentUi().MessageBox(kv::TitleError, error, kv::MsgIcon::Error, kv::MsgButtons::Ok);
    return ok;
}

void TFormVariant::NewExtFileClick() {
    if (kv::CurrentUi().MessageBox(kv::TitleNote, "Create a new external data file?",
                                   kv::MsgIcon::Question,
                                   kv::MsgButtons::YesNo) != kv::MsgAnswer::Yes) {
        grid_User->show();
        return;
    }
    TVariantData *v = TreeVariant();
    if (!v)
        return;
    const bool was = filling_;
    filling_ = true;
    v->EXT_FILE.clear();
    SetExtLabels("");
    *extTable_ = kv::ExtDataTable::New();
    QStringList comments;
    for (const std::string &c : extTable_->Comments)
        comments << Q(c);
    memo_UserFile->setPlainText(comments.join('\n'));
    extModel_->Reset();
    NoColumns->setText("1");
    v->ExtColumnCount = v->VarData.ExtColumnCount = 1;
    ClimateReloadPending = true;
    v->ExtFileChanged = 1;
    filling_ = was;
    panel_UserGraph->hide();
    grid_User->show();
    SetModified(true);
}

void TFormVariant::LoadExtFileClick() {
    kv::FileChoice choice;
    choice.Title = "Open External Data File";
    choice.Filter = "External data file (*.ext)|*.EXT|External data file (*.dat)|*.DAT";
    choice.FilterIndex = 1;
    if (!kv::CurrentUi().ChooseFile(choice))
        return;
    panel_UserGraph->hide();
    grid_User->show();
    ReadExtFile(Q(choice.FileName));
    FillExtGrid();
    ClimateReloadPending = true;
    combo_ColumnChange();
    if (AcceptData())
        RefreshVariantNode(Node());
}

void TFormVariant::SaveExtFileClick() {
    TVariantData *v = TreeVariant();
    if (!v)
        return;
    if (kv::CurrentUi().MessageBox(kv::TitleNote, "Save external data file?", kv::MsgIcon::Question,
                                   kv::MsgButtons::OkCancel) == kv::MsgAnswer::Ok) {
        kv::FileChoice choice;
        choice.Title = "Save external data file as ...";
        choice.Filter = "(*.ext)|*.EXT";
        choice.FileName = v->EXT_FILE;
        choice.FilterIndex = 1;
        choice.InitialDir = StartFolder.string();
        choice.Save = true;
        if (kv::CurrentUi().ChooseFile(choice)) {
            QString path = Q(choice.FileName);
            if (QFileInfo(path).suffix().isEmpty())
                path += ".txt";
            // Only a file written becomes the variant's: a failed write keeps the one it had.
            if (SaveExtFile(path)) {
                v->NoExtFile = 0;
                v->EXT_FILE = S(path);
                SetExtLabels(path);
                if (AcceptData())
                    RefreshVariantNode(Node());
            }
        }
    }
    panel_UserGraph->hide();
    grid_User->show();
}

void TFormVariant::DelExtFileClick() {
    if (kv::CurrentUi().MessageBox(S(editName->text().left(64)), "Remove external data file?",
                                   kv::MsgIcon::Question,
                                   kv::MsgButtons::YesNo) == kv::MsgAnswer::Yes) {
        if (TVariantData *v = TreeVariant())
            kv::RemoveExtFile(*v);
        SetExtLabels("");
        NoColumns->setText("0");
        chart_UserData->SetSeries(0, {});
        ClimateReloadPending = true;
        extTable_->Clear();
        extModel_->Reset();
        grid_User->hide();
        panel_UserGraph->hide();
        if (AcceptData())
            RefreshVariantNode(Node());
    }
    btnUebernehmen_Click(nullptr);
}

void TFormVariant::combo_ColumnChange() {
    chart_UserData->SetSeries(0, {});
    TVariantData *v = TreeVariant();
    if (!v || v->NoExtFile)
        return;
    if (combo_Column->count() > 0 && combo_Column->currentIndex() < 0) {
        const QSignalBlocker block(combo_Column);
        combo_Column->setCurrentIndex(0);
    }
    const int column = combo_Column->currentIndex();
    if (column < 0)
        return;
    if (extTable_->Rows() == 0)
        FillExtGrid();
    QList<QPointF> points;
    const int rows = std::min(extTable_->DataRows(), HoursPerYear);
    points.reserve(rows);
    for (int k = 0; k < rows; ++k)
        points.append(QPointF(static_cast<qreal>(extTable_->X(k)),
                              static_cast<qreal>(extTable_->Value(k, column + 2))));
    chart_UserData->SetSeries(0, points);
    chart_UserData->SetSeriesTitle(0, combo_Column->currentText());
    chart_UserData->SetFullRange(2, 367);
    // The value axis always includes 0: a tenth beyond the smallest and the largest value.
    qreal lo = 0, hi = 0;
    for (const QPointF &p : points) {
        lo = std::min(lo, p.y());
        hi = std::max(hi, p.y());
    }
    if (hi > lo)
        chart_UserData->SetAxisRange(TResultChart::Side::Left, 1.1 * lo, 1.1 * hi);
    else
        chart_UserData->SetAxisRange(TResultChart::Side::Left, 0, 1);
}

void TFormVariant::scrollBar_UserChange() {
    // The range follows the chart's visible days; 49.000000000000085 hours is 1 January 01:00.
    const Real c = 49.000000000000085L;
    {
        const QSignalBlocker block(scrollBar_User);
        const auto hi = static_cast<long long>(
            std::min<Real>(24 * static_cast<Real>(chart_UserData->RangeTo()) - c + 2, 8759));
        const auto lo = static_cast<long long>(
            std::max<Real>(24 * static_cast<Real>(chart_UserData->RangeFrom()) - c, 0));
        const int keep = scrollBar_User->value();
        scrollBar_User->setRange(static_cast<int>(lo), static_cast<int>(std::max(lo, hi)));
        scrollBar_User->setValue(keep);
    }
    const int p = std::max(0, scrollBar_User->value());
    const int column = combo_Column->currentIndex();
    if (!lb_BoundaryFile->text().isEmpty() && column >= 0 && p < extTable_->DataRows()) {
        chart_UserData->SetCursor(static_cast<qreal>(extTable_->X(p)));
        chart_UserData->SetSeriesTitle(
            0, "Value = " + Q(kv::FormatGeneral(extTable_->Value(p, column + 2), 15)) + " " +
                   Q(extTable_->Cell(1, column + 2)));
    } else {
        chart_UserData->SetCursor(std::numeric_limits<qreal>::quiet_NaN());
    }
    chart_UserData->SetTimeTitle("TIME (loop = " + QString::number(p + 1) + ")");
}

bool TFormVariant::InsertColumnClick() {
    const int at = std::max(0, grid_User->currentIndex().column() - 2);
    if (!extTable_->InsertColumn(extTable_->DataColumns() == 0 ? 0 : at + 1)) {
        kv::CurrentUi().MessageBox(kv::TitleNote, " Not more than 50 columns allowed!",
                                   kv::MsgIcon::Information, kv::MsgButtons::Ok);
        return false;
    }
    extModel_->Reset();
    NoColumns->setText(QString::number(extTable_->DataColumns()));
    ExtTableChanged();
    return true;
}

bool TFormVariant::DeleteColumnClick() {
    if (extTable_->DataColumns() < 2) {
        kv::CurrentUi().MessageBox(kv::TitleNote, " Can't delete last column!",
                                   kv::MsgIcon::Information, kv::MsgButtons::Ok);
        return false;
    }
    const int column = grid_User->currentIndex().column() - 2;
    if (!extTable_->DeleteColumn(column))
        return false;
    extModel_->Reset();
    NoColumns->setText(QString::number(extTable_->DataColumns()));
    ExtTableChanged();
    return true;
}

int TFormVariant::PasteColumnClick() {
    const QModelIndex at = grid_User->currentIndex();
    if (!at.isValid() || at.column() < 2)
        return 0;
    std::vector<std::string> lines;
    for (const QString &l : QApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts))
        lines.push_back(S(l.trimmed()));
    if (lines.empty())
        return 0;
    const bool repeat = extTable_->PasteCanRepeat(at.row(), static_cast<int>(lines.size())) &&
                        kv::CurrentUi().MessageBox(
                            kv::TitleNote,
                            "Number of copied values in clipboard less than year-hours "
                            "(8760h)! \r\nContinue insert-loop till end of year?",
                            kv::MsgIcon::Question, kv::MsgButtons::YesNo) == kv::MsgAnswer::Yes;
    const int n = extTable_->PasteColumn(at.column() - 2, at.row(), lines, repeat);
    extModel_->Reset();
    if (n > 0)
        ExtTableChanged();
    return n;
}

void TFormVariant::UserGridCommand(const QString &name) {
    const int column = grid_User->currentIndex().column();
    if (name == "InsertColumn")
        InsertColumnClick();
    else if (name == "DeletColumn")
        DeleteColumnClick();
    else if (name == "CreateSchedule")
        CreateScheduleClick();
    else if (name == "InsertData")
        PasteColumnClick();
    else if (name == "CopyUserCol")
        QApplication::clipboard()->setText(UserColumnText(column));
    else if (name == "CopyUserTab")
        QApplication::clipboard()->setText(UserTableText());
    else if (name == "ShiftRow1" || name == "ShiftRow_1") {
        extTable_->ShiftColumn(column - 2, name == "ShiftRow1" ? 1 : -1);
        extModel_->Reset();
        ExtTableChanged();
    } else if (name == "DeleteUserTable") {
        extTable_->EmptyCells();
        extModel_->Reset();
        ExtTableChanged();
    }
}

QString TFormVariant::UserColumnText(int column) const {
    QString out;
    for (int r = 0; r < extTable_->Rows(); ++r)
        out += Q(extTable_->Cell(r, column)) + "\r\n";
    return out;
}

QString TFormVariant::UserTableText() const {
    QString out;
    const QString memo = memo_UserFile->toPlainText();
    if (!memo.isEmpty())
        for (const QString &line : memo.split('\n'))
            out += line + "\r\n";
    for (int r = 0; r < extTable_->Rows(); ++r) {
        for (int c = 0; c < extTable_->Columns(); ++c)
            out += Q(extTable_->Cell(r, c)) + '\t';
        out += "\r\n";
    }
    return out;
}

void TFormVariant::grid_UserDblClick(const QModelIndex &at) {
    const int t = at.row(), c = at.column();
    if (!at.isValid() || t <= 2 || c < 2)
        return;
    const kv::MsgAnswer a = kv::CurrentUi().MessageBox(
        "",
        " If previous value (" + extTable_->Cell(t - 1, c) +
            ") should copied to rest of lines press <Yes> \r\n\r\n" +
            " If all upper values should copied periodical to rest of lines press <Yes all> "
            "\r\n\r\n",
        kv::MsgIcon::Question, kv::MsgButtons::YesAllCancel);
    if (a != kv::MsgAnswer::Yes && a != kv::MsgAnswer::YesToAll)
        return;
    extTable_->FillDown(c - 2, t, a == kv::MsgAnswer::YesToAll);
    extModel_->Reset();
    ExtTableChanged();
}

void TFormVariant::CreateScheduleClick() {
    const int column = grid_User->currentIndex().column();
    if (column < 2 || column >= extTable_->Columns())
        return;
    Tform_schedule *d = Tform_schedule::Open(Owner());
    d->SetCallingForm(this, true);
    d->setWindowTitle("Schedule");
    d->panel_1->setText("COLUMN");
    d->lb_SchedLine->setText(QString::number(column - 1));
    d->edit_Comm->setEnabled(false);
    d->edit_Comm->setText("External Data");
    d->lb_Unit1->setText(Q(extTable_->Cell(0, column)) + " " + Q(extTable_->Cell(1, column)));
    d->edit_Value1->setText("0");
    d->lb_Unit2->hide();
    d->edit_Value2->hide();
    d->lb_AnzSched->setText("1");
    d->show();
    if (TVariantData *v = TreeVariant())
        v->ExtFileChanged = 1;
}

QString TFormVariant::ScheduleCallerCaption() const { return windowTitle(); }

void TFormVariant::SetScheduleCell(int, int row, int column, const QString &text) {
    extTable_->SetCell(row, column, S(text));
}

void TFormVariant::ShowAcceptButton() {
    extModel_->Reset();
    ExtTableChanged();
}

// ---------------------------------------------------------------- help

int TFormVariant::HelpPage() const {
    static const int pages[] = {18, 21, 27, 29, 30};
    const int i = PageControl1->currentIndex();
    return i >= 0 && i < 5 ? pages[i] : 18;
}

void TFormVariant::btn_HelpClick() {
    ShowHelpDocument(QString::fromStdString(StartFolder.string()), "Manual.pdf", HelpPage());
}

// ---------------------------------------------------------------- run progress

namespace {
// The smallest of 1, 2 or 5 times a power of ten that is at least `rough`.
double NiceStep(double rough) {
    if (!(rough > 0))
        return 1;
    const double decade = std::pow(10.0, std::floor(std::log10(rough)));
    return decade * (rough <= decade ? 1 : rough <= 2 * decade ? 2 : rough <= 5 * decade ? 5 : 10);
}

} // namespace

void TFormVariant::ResetPerformanceGraph(const VariantProgress &p) {
    perfTe_->clear();
    perfTz_->clear();
    perfTePoints_.clear();
    perfTzPoints_.clear();
    QStringList names;
    if (p.Model)
        for (const kv::ZoneRun &z : p.Model->Zones)
            names << Q(z.Name);
    QStringList current;
    for (int i = 0; i < comboPerformanceZone->count(); ++i)
        current << comboPerformanceZone->itemText(i);
    if (current != names) {
        const QSignalBlocker block(comboPerformanceZone);
        comboPerformanceZone->clear();
        comboPerformanceZone->addItems(names);
        comboPerformanceZone->setCurrentIndex(names.isEmpty() ? -1 : 0);
    }
    perfTz_->setName(comboPerformanceZone->currentText());
    const int first = p.HourOfYear;
    const int span = std::max(1, p.HoursTotal);
    perfX_->setRange(first, first + span);
    // Ticks at round hour counts from the first hour of the run: some five of them.
    perfX_->setTickType(QValueAxis::TicksDynamic);
    perfX_->setTickAnchor(first);
    perfX_->setTickInterval(NiceStep(span / 5.0));
    perfLo_ = perfHi_ = static_cast<qreal>(p.Te);
}

namespace {
// The live display is drawn this often at most: a chart laid out anew for every simulated hour
// cost a year's run a hundred times its own time.
constexpr qint64 kProgressDrawMs = 250;
} // namespace

void TFormVariant::ShowProgress(const VariantProgress &p) {
    const bool first = p.HoursDone <= 1;
    if (first) {
        ResetPerformanceGraph(p);
        perfClock_.start();
    }
    const qreal x = p.HourOfYear + 1;
    perfTePoints_.append(QPointF(x, static_cast<qreal>(p.Te)));
    perfLo_ = std::min(perfLo_, static_cast<qreal>(p.Te));
    perfHi_ = std::max(perfHi_, static_cast<qreal>(p.Te));
    const int z = comboPerformanceZone->currentIndex();
    if (p.Model && z >= 0 && static_cast<size_t>(z) < p.Model->Zones.size()) {
        const qreal tz =
            static_cast<qreal>(p.Model->Zones[static_cast<size_t>(z)].Air.AirTemperature());
        perfTzPoints_.append(QPointF(x, tz));
        perfLo_ = std::min(perfLo_, tz);
        perfHi_ = std::max(perfHi_, tz);
    }
    if (first || p.HoursDone >= p.HoursTotal || perfClock_.elapsed() >= kProgressDrawMs) {
        perfClock_.restart();
        DrawProgress(p);
    }
}

void TFormVariant::DrawProgress(const VariantProgress &p) {
    sbtn_Calc->hide();
    sbtn_Stop->show();
    chk_ProgressBar->show();
    if (chk_ProgressBar->isChecked()) {
        lb_CT->hide();
        panelGauge->show();
        gauge_Progress->setMaximum(std::max(1, p.HoursTotal));
        gauge_Progress->setValue(p.HoursDone);
        PlacePerformanceGraph();
        panel_PerformanceGraph->show();
        panel_PerformanceGraph->raise();
    } else {
        panelGauge->hide();
        panel_PerformanceGraph->hide();
        lb_CT->setText("SIMULATION RUNNING...");
        lb_CT->show();
    }
    perfTe_->replace(perfTePoints_);
    perfTz_->replace(perfTzPoints_);
    // Round steps over the temperatures so far, some 30 pixels apart, the ends on whole steps.
    const double ticks = std::max(2.0, chart_Performance->chart()->plotArea().height() / 30);
    const double step = NiceStep((perfHi_ - perfLo_ + 2) / ticks);
    perfY_->setRange(std::floor((perfLo_ - 1) / step) * step,
                     std::ceil((perfHi_ + 1) / step) * step);
    perfY_->setTickType(QValueAxis::TicksDynamic);
    perfY_->setTickAnchor(0);
    perfY_->setTickInterval(step);
}

void TFormVariant::PlacePerformanceGraph() {
    // Over the lower groups of the page, below the general and the simulation group, which keep
    // their controls in place and in size during a run.
    QWidget *page = panel_PerformanceGraph->parentWidget();
    const int top = std::max(generalBox_->geometry().bottom(), simulationBox_->geometry().bottom());
    panel_PerformanceGraph->setGeometry(0, top + 1, page->width(), page->height() - top - 1);
}

void TFormVariant::EndProgress(int seconds) {
    // The lines keep the whole run for the next look at the graph.
    perfTe_->replace(perfTePoints_);
    perfTz_->replace(perfTzPoints_);
    panelGauge->hide();
    sbtn_Stop->hide();
    chk_ProgressBar->hide();
    panel_PerformanceGraph->hide();
    sbtn_Calc->show();
    lb_CT->setText("END SIMULATION  |  computing time: " + QString::number(seconds) + " sec");
    lb_CT->show();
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
    TVariantData *v = TreeVariant();
    if (!v)
        return;
    if (v->VarData.ExtFileInUse)
        FillExtColumnLists(*v);
    for (auto [c, index] : {std::pair{combo_extFileTsky, v->VarData.TskyColumn},
                            {combo_extFileTamb, v->VarData.TambColumn},
                            {combo_extFileTe, v->VarData.TeColumn},
                            {combo_extFileIdir, v->VarData.IdirColumn},
                            {combo_extFileIdif, v->VarData.IdifColumn}})
        SetIndex(c, v->VarData.ExtFileInUse ? index : -1);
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
    resultPage->SetTable(zoneTable_);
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
        transGraphT->SeriesAction(j + 1)->setText(QString("Tz%1: ").arg(j + 1) + Q(t.ZoneName(j)));
        transGraphQ->SeriesAction(j + 1)->setText(QString("Qz%1: ").arg(j + 1) + Q(t.ZoneName(j)));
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
    const S_Variant_Data &d = v->VarData;
    for (TResultChart *c : {transGraphT, transGraphQ})
        c->SetFullRange(d.StartDayOfYear + 2, d.EndDayOfYear + 2);

    const kv::ZoneSummaryTexts s = kv::SummaryTexts(t.Summary());
    for (int m = 0; m < 13; ++m) {
        grid_QhQc->setItem(m + 2, 1, new QTableWidgetItem(Q(s.Heating[static_cast<size_t>(m)])));
        grid_QhQc->setItem(m + 2, 2, new QTableWidgetItem(Q(s.Cooling[static_cast<size_t>(m)])));
    }
    lb_QhYear->setText(Q(s.Heating[12]));
    lb_QcYear->setText(Q(s.Cooling[12]));
    lb_Qhmax->setText(Q(s.Qhmax));
    lb_Qcmax->setText(Q(s.Qcmax));
    lb_Tzmax->setText(Q(s.Tzmax));
    lb_Tzmin->setText(Q(s.Tzmin));
    busy_ = false;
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

void TFormVariant::ClimateSliderMoved(TResultChart *chart, int row) {
    if (!climateTable_)
        return;
    const kv::ClimateYearTable &t = *climateTable_;
    const int r = t.TitleRows() + row;
    auto cell = [&](int column) { return Q(t.Cell(r, column)).trimmed(); };
    if (chart == chart_T) {
        chart->SetSeriesTitle(0, "Te : " + cell(kv::CcTe) + " °C");
        chart->SetSeriesTitle(1, "Tsky : " + cell(kv::CcTsky) + " °C");
        chart->SetSeriesTitle(2, "RH : " + cell(kv::CcRH) + " %");
        chart->SetSeriesTitle(3, "WS : " + cell(kv::CcWS) + " m/s");
    } else {
        chart->SetSeriesTitle(0, "Idir: " + cell(kv::CcIdir) + " W/m²");
        chart->SetSeriesTitle(1, "Idif: " + cell(kv::CcIdif) + " W/m²");
        chart->SetSeriesTitle(2, "Ig: " + cell(kv::CcIg) + " W/m²");
        chart->SetSeriesTitle(3, "zz: " + cell(kv::CcZz) + " °");
        chart->SetSeriesTitle(4, "az: " + cell(kv::CcAz) + " °");
    }
    const Real loop = 24 * (t.X(row) - 2);
    // The marker names the hour by its weekday and time stamp; its values stand in the legend.
    // The stamp is the hour's end, so the weekday is that of the hour after it.
    static const std::vector<std::string> noWeekdays;
    const TVariantData *v = TreeVariant();
    const long long stamp = std::llround(static_cast<double>(loop));
    chart->CursorSeries()->setPointLabelsFormat(
        Q(kv::WeekdayTextAt(v ? v->VarData.WeekdayTexts.Values() : noWeekdays, stamp)) + " " +
        cell(kv::CcTime));
    QString axis = "TIME   (loop = " + Q(kv::FixedText(loop, 8, 2)) + ")";
    if (chart == chart_I)
        axis += " " + Label26->text();
    chart->SetTimeTitle(axis);
    if (QScrollBar *s = climatePage->ChartSlider(chart))
        kv::Shared().lb_Loop = std::to_string(s->value());
}

void TFormVariant::FillElementResults(int quantity) {
    if (quantity == 0) {
        collectPage->hide();
        resultPage->show();
        return;
    }
    const kv::ElementQuantity q = quantity == 1   ? kv::ElementQuantity::Tsi
                                  : quantity == 2 ? kv::ElementQuantity::Tse
                                                  : kv::ElementQuantity::Itrans;
    elementTable_ = std::make_shared<kv::ElementResultTable>(kv::ElementResultInputOf(Node(), q));
    collectPage->SetTable(elementTable_);
    resultPage->hide();
    collectPage->show();
}

void TFormVariant::FillElementTable() {
    if (built_)
        reportPage->FillElementTable();
    ShowStoppedMark();
}

QString TFormVariant::StoppedRunText() const {
    const TVariantData *v = TreeVariant();
    if (!v || !v->VarData.ResultsValid)
        return {};
    const S_Variant_Data &d = v->VarData;
    const std::string partial =
        kv::PartialResultsText(d.ResultsStopped != 0, d.ResultHours, d.EndHour - d.StartHour);
    if (partial.empty())
        return {};
    return "Simulation " + Q(partial) + "!  The results cover these hours only.";
}

void TFormVariant::ShowStoppedMark() {
    if (!built_)
        return;
    const QString text = StoppedRunText();
    for (QLabel *l : {lb_ResultsStopped, lb_ReportStopped}) {
        l->setText(text);
        l->setVisible(!text.isEmpty());
    }
}

void TFormVariant::WriteSummaryReport() {
    if (built_)
        reportPage->WriteSummaryReport();
}

// ---------------------------------------------------------------- registration

void RegisterVariantForm() {
    kv::RegisterEditorFactory("TFormVariant",
                              [](TFElementeTree *owner, TTreeElement &element,
                                 kv::TreeNode *node) -> kv::IEditorWindow * {
                                  auto *v = dynamic_cast<TVariantData *>(&element);
                                  if (!v || !owner)
                                      return nullptr;
                                  auto *w = new TFormVariant(owner, *v, node);
                                  if (QMdiSubWindow *sub = owner->AddEditorWindow(w)) {
                                      sub->resize(716, 528);
                                      sub->show();
                                  }
                                  return static_cast<TEditorBase *>(w);
                              });
}
