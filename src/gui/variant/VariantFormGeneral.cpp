// The variant window's general page and its simulation settings.
#include "gui/variant/VariantForm.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValueAxis>
#include <utility>

#include "core/base/Numbers.h"
#include "core/platform/Globals.h"
#include "core/platform/UiPort.h"
#include "core/shell/ShellTexts.h"
#include "core/variant/VariantClimate.h"
#include "core/variant/VariantPeriod.h"
#include "core/variant/VariantWindowState.h"
#include "gui/ChartViews.h"
#include "gui/FormLook.h"
#include "gui/variant/VariantFormParts.h"

using namespace VarParts;

namespace {

// Builds the variant window's general page and keeps its simulation settings consistent with each
// other. BuildGeneralPage calls the group builders, which create the controls and connect most of
// them, and later builders rely on controls made by earlier ones. User changes arrive in
// combo_StartDayChange, chk_LW_inClick and edit_TeMultChange, which adjust dependent settings,
// then call UpdateSimSettingsControls and mark the form modified. UpdateSimSettingsControls
// derives visibility, colours and enabled states from the current control values and the tree's
// variant. The shared flag filling_ makes these handlers return at once while code, not the user,
// is setting controls.
const QColor kOrange = QColor(0xFF, 0x80, 0x40); // 4227327 as BGR

// Switching the highlight off copies the Base colour of the parent's palette, because the edit's
// own palette may still hold the orange from an earlier call. The edit must therefore have a
// parent widget whenever highlighted is false.
void SetEditColour(QLineEdit *e, bool highlighted) {
    QPalette p = e->palette();
    p.setColor(QPalette::Base,
               highlighted ? kOrange : e->parentWidget()->palette().color(QPalette::Base));
    e->setPalette(p);
}

// A group that asks for no more width than its controls need: the room a wider window brings
// goes to the groups beside it.
class TNarrowGroup : public QGroupBox {
public:
    using QGroupBox::QGroupBox;
    // Preferred width equals minimum width, so a layout has no reason to offer the group more than
    // its controls need; the height stays the ordinary hint. This works together with the column
    // stretch set in BuildGeneralPage.
    QSize sizeHint() const override {
        return {minimumSizeHint().width(), QGroupBox::sizeHint().height()};
    }
};

// The list position is the day minus one: index 0 is "1" and index 30 is "31". All 31 days are
// offered at first; SetDayOfMonth is given the month when a selection changes.
QStringList Days() {
    QStringList l;
    for (int d = 1; d <= 31; ++d)
        l << QString::number(d);
    return l;
}
// The position in this list is the zero-based month that combo_StartDayChange passes on, so
// January is 0 and December is 11. Reordering the entries would change the meaning of every index
// read from the month combos.
const QStringList kMonths = {"Jan ", "Feb ", "Mar ", "Apr ", "May ", "Jun ",
                             "Jul ", "Aug ", "Sep ", "Oct ", "Nov ", "Dec "};

} // namespace

// ---------------------------------------------------------------- pages

QWidget *TFormVariant::BuildGeneralPage() {
    // The order of the calls below matters. BuildLongwaveGroup connects chk_SZ, which
    // BuildSimulationGroup creates; ConnectGeneralFields uses edits from the general, remarks,
    // simulation and longwave groups; ConnectPerformanceZone needs the combo made by
    // BuildPerformanceGraph.
    auto *page = new QWidget(this);
    auto *grid = new QGridLayout(page);
    generalBox_ = BuildGeneralGroup(page);
    QGroupBox *remarks = BuildRemarksGroup(page);
    // The page is a two by two grid: general fields above remarks in column 0, and the simulation
    // group above the longwave group in column 1. The two right-hand groups add themselves to the
    // grid inside their builders.
    grid->addWidget(generalBox_, 0, 0);
    grid->addWidget(remarks, 1, 0);
    simulationBox_ = BuildSimulationGroup(page, grid);
    BuildLongwaveGroup(page, grid);
    // The simulation's groups keep the widths their controls need; the room a wider window
    // brings goes to the general fields, whose texts (a description) are long.
    grid->setColumnStretch(0, 1);
    ConnectGeneralFields();
    BuildPerformanceGraph(page);
    page->installEventFilter(this);
    ConnectPerformanceZone();
    return page;
}

QGroupBox *TFormVariant::BuildGeneralGroup(QWidget *page) {
    auto *general = new QGroupBox("General", page);
    auto *gf = new QFormLayout(general);
    editName = Edit(general, "editName", 60);
    editName->setToolTip(" Building/Variant name (displayed in the project tree)  ");
    editComm = new kvgui::TWholeTextField(general);
    editComm->setObjectName("editComm");
    editComm->setMaxLength(100);
    edit_Objekt = Edit(general, "edit_Objekt", 40);
    edit_Str = Edit(general, "edit_Str", 40);
    edit_Nr = Edit(general, "edit_Nr", 10);
    edit_PLZ = Edit(general, "edit_PLZ", 8);
    edit_Ort = Edit(general, "edit_Ort", 30);
    edit_Date = Edit(general, "edit_Date", 25);
    // Number, postcode and date get no row in the form and stay hidden, yet they remain live
    // edits: Clear empties them, and ConnectGeneralFields watches them for changes.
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
        // The name is left out on purpose of this list, so Clear keeps the variant's name while
        // emptying everything else in the group, the hidden edits included.
        for (QLineEdit *e :
             {edit_Objekt, editComm, edit_Str, edit_Nr, edit_PLZ, edit_Ort, edit_Date})
            e->clear();
        // Clearing an edit that is already empty emits no textChanged, so the modified state is
        // set here directly and does not depend on the edits' own signals.
        SetModified(true);
    });
    return general;
}

QGroupBox *TFormVariant::BuildRemarksGroup(QWidget *page) {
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
    return remarks;
}

QGroupBox *TFormVariant::BuildSimulationGroup(QWidget *page, QGridLayout *grid) {
    auto *sim = new TNarrowGroup("Simulation", page);
    auto *sl = new QGridLayout(sim);
    sl->addWidget(new QLabel("| --------- Start --------- | --------- Stop --------- |", sim), 0, 0,
                  1, 4);
    // Day and month are separate combos, so a user can pick a pair that does not exist, such as 31
    // and "Feb ". Such pairs are left to CheckSimulationPeriod in combo_StartDayChange.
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
    // Other code tests the index here, not the text. Indices 0 to 5 are "none" to "5", 6 is "10",
    // 7 is "20", and 8 to 11 are the automatic settings from 10% to 0.1%. Inserting an entry
    // shifts the comparisons with 2 and 8 in UpdateSimSettingsControls and the index 10, "auto
    // 1%", in chk_LW_inClick.
    combo_Iteration = Combo(sim, "combo_Iteration",
                            {"none  ", "1 ", "2 ", "3 ", "4 ", "5 ", "10 ", "20 ", "auto 10%",
                             "auto 5%", "auto 1%", "auto 0.1%"});
    sl->addWidget(new QLabel("Time step", sim), 3, 0);
    sl->addWidget(combo_TimeStep, 3, 1);
    sl->addWidget(new QLabel("Iterations", sim), 3, 2);
    sl->addWidget(combo_Iteration, 3, 3);
    // One handler serves the dates, time step and iterations. The lambda hands over the combo
    // itself, so that the handler can tell a date change from the other two.
    for (QComboBox *c : {combo_StartDay, combo_StartMon, combo_StopDay, combo_StopMon,
                         combo_TimeStep, combo_Iteration})
        connect(c, &QComboBox::currentIndexChanged, this, [this, c] { combo_StartDayChange(c); });

    BuildAdvancedIteration(sim, sl);
    BuildRunControls(sim, sl);

    chk_SZ = Check(sim, "chk_SZ", "Daylight saving time ");
    lb_SZ = Label(sim, "lb_SZ",
                  "(automatic adaption of all schedules from 25.03.  02:00  to  28.10.  03:00   :  "
                  "- 1 hour) ");
    sl->addWidget(chk_SZ, 8, 0, 1, 2);
    sl->addWidget(lb_SZ, 9, 0, 1, 4);
    grid->addWidget(sim, 0, 1);
    return sim;
}

void TFormVariant::BuildAdvancedIteration(QGroupBox *sim, QGridLayout *sl) {
    lb_AdvancedIterSettings = Label(sim, "lb_AdvancedIterSettings", ">>>");
    // A QLabel has no clicked signal, so events on this label reach the form through its event
    // filter.
    lb_AdvancedIterSettings->installEventFilter(this);
    panel_AdvancedIter = new QWidget(sim);
    panel_AdvancedIter->setObjectName("panel_AdvancedIter");
    auto *al = new QHBoxLayout(panel_AdvancedIter);
    edit_AnzIter = Edit(panel_AdvancedIter, "edit_AnzIter", 2);
    edit_AnzIter->setProperty("keyFilter", int(KeyFilter::Int));
    al->addWidget(new QLabel("No. of iteration-accuracy", panel_AdvancedIter));
    al->addWidget(edit_AnzIter);
    al->addWidget(new QLabel("in sequence", panel_AdvancedIter));
    // The panel starts closed. UpdateSimSettingsControls only ever closes it again, when a
    // non-automatic iteration is chosen, and never opens it.
    panel_AdvancedIter->hide();
    sl->addWidget(lb_AdvancedIterSettings, 4, 0);
    sl->addWidget(panel_AdvancedIter, 4, 1, 1, 3);
    // The warning shares the row of the advanced settings: it shows for fewer than two
    // iterations, they for the automatic ones only.
    lb_Note4 = Label(sim, "lb_Note4");
    lb_Note4->setWordWrap(true);
    lb_Note4->hide();
    sl->addWidget(lb_Note4, 4, 0, 1, 4);
}

void TFormVariant::BuildRunControls(QGroupBox *sim, QGridLayout *sl) {
    sbtn_Calc = Button(sim, "sbtn_Calc", "START", " START Simulation ");
    sbtn_Stop = Button(sim, "sbtn_Stop", "X", " STOP Simulation ");
    kvgui::ColourButtonText(sbtn_Stop, Qt::red, true);
    sbtn_Stop->hide();
    // The gauge's panel is itself a button with the progress bar laid out inside it, so a click on
    // it can run the same handler as START, with the panel passed as the sender.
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
        // A size policy is a value, so it is copied, changed and set back. This leaves the
        // widget's other policy settings as they were.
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
}

void TFormVariant::BuildLongwaveGroup(QWidget *page, QGridLayout *grid) {
    auto *lw = new TNarrowGroup("Longwave Radiation", page);
    auto *ll = new QGridLayout(lw);
    chk_LW_in = Check(lw, "chk_LW_in", "Calculate inside surface longwave radiance exchange ");
    chk_LW_out = Check(lw, "chk_LW_out", "Calculate outside surface longwave radiance exchange ");
    chk_eDINVDI = Check(lw, "chk_eDINVDI", "");
    chk_eDINVDI->hide();
    // UpdateSimSettingsControls relies on the position of the external file entry: index 2 in this
    // list and index 1 in combo_Tamb. Only at those positions is the matching column combo shown,
    // so the order of the entries must stay.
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
    // The fixed coefficients and the calculated exchange exclude each other. hre is shown while
    // chk_LW_out is off, hri while chk_LW_in is off, and the sky and environment combos only while
    // chk_LW_out is on.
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
    // The daylight saving box belongs to the simulation group but shares this handler, since it
    // too needs only the controls refreshed and the form marked modified. The toggled signal also
    // fires when code sets a box, which is why the handler checks filling_.
    for (QCheckBox *c : {chk_LW_in, chk_LW_out, chk_SZ, chk_eDINVDI})
        connect(c, &QCheckBox::toggled, this, [this, c] { chk_LW_inClick(c); });
    for (QComboBox *c : {combo_Tsky, combo_Tamb, combo_extFileTsky, combo_extFileTamb})
        connect(c, &QComboBox::currentIndexChanged, this, [this, c] { chk_LW_inClick(c); });
}

void TFormVariant::ConnectGeneralFields() {
    for (QLineEdit *e : {edit_eLW, edit_eSky, edit_hre, edit_hri})
        e->setProperty("keyFilter", int(KeyFilter::Float));
    // textChanged is emitted for text set by code as well as for typing, so filling these edits
    // from a variant also reaches DataChanged.
    for (QLineEdit *e : {editName, editComm, edit_Objekt, edit_Str, edit_Nr, edit_PLZ, edit_Ort,
                         edit_Date, edit_AnzIter, edit_eLW, edit_eSky, edit_hre, edit_hri})
        connect(e, &QLineEdit::textChanged, this, &TFormVariant::DataChanged);
    connect(memo_VarAnm, &QPlainTextEdit::textChanged, this, &TFormVariant::DataChanged);
    edit_Date->installEventFilter(this);
}

void TFormVariant::BuildPerformanceGraph(QWidget *page) {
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
    perfTe_->setColor(kvgui::BlueOnBlack);
    perfTz_ = new QLineSeries;
    perfTz_->setName("Tz");
    perfTz_->setColor(Qt::red);
    // The chart takes ownership of the series and axes added to it. Both must be in the chart
    // before attachAxis is called further down, because Qt refuses to attach an axis to a series
    // outside the same chart.
    pc->addSeries(perfTe_);
    pc->addSeries(perfTz_);
    perfX_ = new QValueAxis;
    perfX_->setLabelFormat("%d");
    perfX_->setTitleText("Simulation-Hour [h]");
    perfY_ = new QValueAxis;
    perfY_->setTitleText("T [°C]");
    perfY_->setLabelFormat("%g");
    // On black the axes' figures and titles take the light grey of the result charts' black
    // ground: the theme's dark grey hardly reads there.
    for (QValueAxis *a : {perfX_, perfY_}) {
        a->setLabelsColor(Qt::lightGray);
        a->setTitleBrush(QColor(Qt::lightGray));
    }
    pc->addAxis(perfX_, Qt::AlignBottom);
    pc->addAxis(perfY_, Qt::AlignLeft);
    // Both lines share one pair of axes, so Te and the zone temperature are drawn to the same
    // scale and can be compared directly.
    for (QLineSeries *s : {perfTe_, perfTz_}) {
        s->attachAxis(perfX_);
        s->attachAxis(perfY_);
    }
    SetViewChart(chart_Performance, pc);
    pl->addWidget(chart_Performance, 1);
    pl->addWidget(comboPerformanceZone, 0, Qt::AlignTop);
    panel_PerformanceGraph->hide();
    // A plain child widget paints no background of its own. Filling it keeps the page's controls
    // from showing through around the chart and the zone combo.
    panel_PerformanceGraph->setAutoFillBackground(true);
}

void TFormVariant::ConnectPerformanceZone() {
    connect(comboPerformanceZone, &QComboBox::currentIndexChanged, this, [this] {
        // Another zone starts a new Tz line over the x range currently shown, and the old zone's
        // points are dropped so that two zones never mix in one line. The Te line does not depend
        // on the zone and is kept.
        perfTzLine_.Reset(perfX_->min(), perfX_->max());
        perfTz_->clear();
        perfTz_->setName(comboPerformanceZone->currentText());
    });
}

// Runs the period check for every sender, time step and iterations included, but requests the
// solar recalculation only when one of the four date combos changed. Nothing happens while the
// form is being filled.
void TFormVariant::combo_StartDayChange(QObject *sender) {
    if (filling_)
        return;
    const kv::PeriodLabels blank = kv::BlankPeriodLabels();
    // The labels are reset first, so day and hour texts left from an earlier correction do not
    // stay beside dates the user has since picked validly.
    lb_JTStart->setText(Q(blank.DayStart));
    lb_JTEnd->setText(Q(blank.DayEnd));
    lb_JHStart->setText(Q(blank.HourStart));
    lb_JHEnd->setText(Q(blank.HourEnd));
    const kv::PeriodCheck c =
        kv::CheckSimulationPeriod(combo_StartDay->currentIndex(), combo_StartMon->currentIndex(),
                                  combo_StopDay->currentIndex(), combo_StopMon->currentIndex());
    // The day lists follow their months whether or not a date was corrected.
    SetIndex(combo_StartMon, c.StartMonth);
    SetIndex(combo_StopMon, c.StopMonth);
    SetDayOfMonth(combo_StartDay, c.StartMonth, c.StartDay);
    SetDayOfMonth(combo_StopDay, c.StopMonth, c.StopDay);
    if (c.Corrected) {
        // The user did not pick these dates: the labels say which days and hours they are.
        const kv::PeriodLabels corrected =
            kv::PeriodLabelTexts(c.StartDay, c.StartMonth, c.StopDay, c.StopMonth);
        lb_JTStart->setText(Q(corrected.DayStart));
        lb_JTEnd->setText(Q(corrected.DayEnd));
        lb_JHStart->setText(Q(corrected.HourStart));
        lb_JHEnd->setText(Q(corrected.HourEnd));
        // The combos and labels already show the corrected dates when the message appears, so the
        // user can see what it refers to.
        kv::CurrentUi().MessageBox("", c.Message, kv::MsgIcon::None, kv::MsgButtons::Ok);
    }
    if (sender == combo_StartDay || sender == combo_StartMon || sender == combo_StopDay ||
        sender == combo_StopMon)
        SolarRecalcAll = 1;
    UpdateSimSettingsControls();
    SetModified(true);
}

// Besides filling_, this handler also returns while busy_ is set, so a toggle during that time
// changes neither the iterations nor the modified state.
void TFormVariant::chk_LW_inClick(QObject *sender) {
    if (filling_ || busy_)
        return;
    // Outside longwave exchange needs at least one iteration, so "none" is raised to index 1,
    // which is "1". Any higher choice of the user is left alone.
    if (sender == chk_LW_out && chk_LW_out->isChecked() && combo_Iteration->currentIndex() == 0)
        SetIndex(combo_Iteration, 1);
    // Inside exchange asks for more: with "none" or "1" selected, the choice jumps to index 10,
    // "auto 1%", the setting recommended in lb_Note4. From index 2 upwards it is kept, and
    // switching the box off does not restore the earlier choice.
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
    // What the user typed over the missing climate's mark is the user's.
    if (auto *field = qobject_cast<QWidget *>(sender()))
        placeholders_.remove(field);
    SolarRecalcAll = 1;
    ClimateReloadPending = true;
    SetModified(true);
    UpdateSimSettingsControls();
}

void TFormVariant::UpdateSimSettingsControls() {
    // The previous state is saved because the method is called both during a fill and from the
    // handlers. Setting filling_ makes the handlers ignore the signals caused below, which would
    // otherwise call back into this method. Any new early return must restore the flag first.
    const bool wasFilling = filling_;
    filling_ = true;
    const TVariantData *v = TreeVariant();
    // The missing climate is shown by marks in its fields; they are displays, never taken over.
    if (v && v->ClimateMissing && !kv::VariantClimateFileThere(*v)) {
        lb_TRYOrtFile->setText(" ???");
        placeholders_.insert(lb_TRYOrtFile);
        // Only a field being shown takes the mark: a field the user is typing in keeps the text.
        for (QLineEdit *e : {edit_Lat, edit_Long, edit_Lo})
            if (wasFilling || placeholders_.contains(e)) {
                e->setText("???");
                placeholders_.insert(e);
            }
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
    lb_Note4->setText(chk_LW_in->isChecked() ? "Use less than 2 iterations for test-runs only! "
                                               "Recommended settings: automatic iteration 1% "
                                               "tolerance "
                                             : "Use less than 2 iterations for test-runs only! ");
    lb_Note4->setVisible(combo_Iteration->currentIndex() < 2);
    lb_AdvancedIterSettings->setVisible(combo_Iteration->currentIndex() >= 8);
    // Hiding the ">>>" label alone would leave an opened panel on screen, where its row is shared
    // with lb_Note4.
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
    // Typing past the ground reflectance's range is held to it; a stored value out of range is
    // shown as it stands, for OK's check to name.
    if (auto g = wasFilling ? std::nullopt : kv::ParseReal(S(edit_GRef->text()))) {
        if (*g > 1)
            edit_GRef->setText("1.0");
        else if (*g < 0)
            edit_GRef->setText("0.0");
    }
    panel_UserT->setVisible(chk_UserTe->isChecked());
    panel_UserRad->setVisible(chk_UserRad->isChecked());
    const bool userLoc = chk_UserLocation->isChecked();
    // The location can be edited only with a user-defined location. The orange ground then marks
    // the values as the user's own, and the normal colour returns when the box is cleared.
    for (QLineEdit *e : {edit_Lat, edit_Long, edit_Lo}) {
        e->setEnabled(userLoc);
        SetEditColour(e, userLoc);
    }
    if (v && v->NoExtFile) {
        for (QComboBox *c : {combo_extFileTsky, combo_extFileTamb, combo_extFileTe,
                             combo_extFileIdir, combo_extFileIdif}) {
            // The blocker silences each combo for this one pass only. Clearing a list changes its
            // current index, and the signal would otherwise run the connected handlers as if the
            // user had chosen a column.
            const QSignalBlocker block(c);
            c->clear();
            c->setCurrentIndex(-1);
        }
        // Only the display is switched off here. The variant's own settings stay in work_, from
        // which the other branch restores the ticks once a file is available.
        chk_UserTe->setChecked(false);
        chk_UserRad->setChecked(false);
        chk_UserTe->setEnabled(false);
        chk_UserRad->setEnabled(false);
        // The panels were shown or hidden above according to the old ticks, so they are hidden
        // explicitly after the boxes have been cleared.
        panel_UserT->hide();
        panel_UserRad->hide();
        SetIndex(combo_Tamb, 0);
        // The message appears only if the sky temperature was really set to the external file.
        // Index 0 is set first, so the next refresh finds nothing to correct and does not repeat
        // the message. The environment temperature is reset without a message.
        if (combo_Tsky->currentIndex() == 2) {
            SetIndex(combo_Tsky, 0);
            kv::CurrentUi().MessageBox(kv::TitleError,
                                       "Selection of  outside surface longwave radiance exchange "
                                       "not permitted. No external data file available!",
                                       kv::MsgIcon::Error, kv::MsgButtons::Ok);
        }
    } else {
        // A file there again lets the switches show what the variant holds, as it was shown.
        for (auto [box, held] :
             {std::pair{chk_UserTe, work_.CHK_TE}, std::pair{chk_UserRad, work_.CHK_RAD}}) {
            // A box that is still enabled was not switched off for want of a file, and its tick
            // may be a change by the user not yet held in work_. Skipping it keeps that change.
            if (box->isEnabled())
                continue;
            box->setChecked(held != 0);
            box->setEnabled(true);
            Shown.Note(box);
        }
        // Repeated because the loop may just have restored a tick after the panels were first set.
        panel_UserT->setVisible(chk_UserTe->isChecked());
        panel_UserRad->setVisible(chk_UserRad->isChecked());
    }
    ShowExtFilePanels();
    // Restores the caller's state instead of setting false: a fill in progress must stay guarded
    // after this call returns.
    filling_ = wasFilling;
}
