// The variant window: set-up, the mapping between the variant and the controls, OK,
// closing and the run's buttons and progress.
#include "gui/variant/VariantForm.h"

#include <QButtonGroup>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSizeGrip>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "core/base/Numbers.h"
#include "core/engine/ClimateLoad.h"
#include "core/engine/DriverModel.h"
#include "core/platform/Globals.h"
#include "core/platform/MessageList.h"
#include "core/platform/RunState.h"
#include "core/platform/TreeNode.h"
#include "core/platform/UiPort.h"
#include "core/shell/CommandGate.h"
#include "core/shell/MainShared.h"
#include "core/shell/ShellTexts.h"
#include "core/shell/StatusPanel.h"
#include "core/variant/ExternalData.h"
#include "core/variant/ResultInputs.h"
#include "core/variant/VariantPeriod.h"
#include "core/variant/VariantWindowState.h"
#include "gui/ChartAxes.h"
#include "gui/DocumentViewer.h"
#include "gui/EditorWidgets.h"
#include "gui/FormLook.h"
#include "gui/QtUiPort.h"
#include "gui/ScheduleDialog.h"
#include "gui/SqueezeLabel.h"
#include "gui/TreeWindow.h"
#include "gui/results/ResultChart.h"
#include "gui/results/ResultPage.h"
#include "gui/variant/VariantFormParts.h"
#include "gui/variant/VariantReportPage.h"

using namespace VarParts;

namespace {

const char *const kStartRunning = " Option not possible! Simulation still running!";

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

} // namespace

TFormVariant::TFormVariant(TFElementeTree *owner, TVariantData &element, kv::TreeNode *node,
                           QWidget *parent)
    : TEditorOf(owner, element, node, "TFormVariant", parent) {
    ++OpenVariantWindows;
    setWindowTitle("Variant");

    btnCancel->setText("X");
    btnCancel->setToolTip("Close form");
    kvgui::ColourButtonText(btnCancel, QColor(44, 122, 188));
    btnUebernehmen->setToolTip("Accept data");
    kvgui::ColourButtonText(btnUebernehmen, Qt::red, true);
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
    // The window is built unseen, its pages a piece each: opened from the tree (OpenNodeDialog) the
    // other windows repaint between them.
    PageControl1->addTab(BuildGeneralPage(), " General / Simulation ");
    kv::PieceOfWorkDone();
    PageControl1->addTab(BuildClimatePage(), " Climate Data ");
    kv::PieceOfWorkDone();
    PageControl1->addTab(BuildExternalPage(), " External Data ");
    kv::PieceOfWorkDone();
    PageControl1->addTab(BuildResultsPage(), " Results ");
    kv::PieceOfWorkDone();
    PageControl1->addTab(BuildSummaryPage(), " Simulation Summary ");
    kv::PieceOfWorkDone();
    CloseQuestionNameField = editName;
    // The window draws a run's progress and results while the run lets the user's events through,
    // its START waits on the run, and its close recalculates the variant the run reads.
    ShowsRunningPass = true;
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
    img_Resizable = new TResizeGrip(bottom, [this] { ResizeClient(QSize(700, 490)); });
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
                "Panel17", "Panel18", "Panel19", "Panel20", "Panel21", "Panel22", "caption_TabQh"},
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
    for (QScrollBar *sb : {scrollBar_T, scrollBar_Qh})
        sb->installEventFilter(this);
    // The climate page opens on its charts; the results page on the view it shows.
    climatePage->ShowCharts();
    kvgui::MarkViews(ClimateViewButtons(), btn_ClimateChart);
    ShowResultsView(resultPage->TableShown() ? 2 : 1);
    built_ = true;
    // The element table of many zones is long to fill: the window's first showing of the
    // variant fills it, in pieces where the window is filled so.
    elementTableDue_ = true;
    ShowStoppedMark();
    SetModified(false);
}

TFormVariant::~TFormVariant() {
    Tform_schedule::Release(this);
    if (OpenVariantWindows > 0)
        --OpenVariantWindows;
}

TVariantData *TFormVariant::TreeVariant() const { return FindVariantData(Node()); }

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
    // The fields are filled from the variant anew; the missing climate's marks are set again below.
    placeholders_.clear();
    // Every field shows its value whole: a text longer than the field's typing limit is the
    // variant's all the same.
    Shown.Show(editName, Q(d.NAME));
    Shown.Show(editComm, Q(d.COMM));
    Shown.Show(edit_Objekt, Q(d.OBJECT));
    Shown.Show(edit_Str, Q(d.STREET));
    Shown.Show(edit_Nr, Q(d.NO));
    Shown.Show(edit_PLZ, Q(d.ZIP));
    Shown.Show(edit_Ort, Q(d.LOCATION));
    Shown.Show(edit_Date, Q(d.DATE));
    SetIndex(combo_StartMon, d.STARTM);
    SetIndex(combo_StopMon, d.STOPM);
    SetDayOfMonth(combo_StartDay, d.STARTM, d.STARTD);
    SetDayOfMonth(combo_StopDay, d.STOPM, d.STOPD);
    SetIndex(combo_TimeStep, d.TSTEP);
    SetIndex(combo_Iteration, d.ITER);
    kvgui::ShowWholeText(edit_AnzIter, Q(d.NITER));
    chk_SZ->setChecked(d.CHKSZ != 0);
    chk_LW_in->setChecked(d.CHKLW != 0);
    chk_LW_out->setChecked(d.CHKTSKY != 0);
    chk_eDINVDI->setChecked(d.CHKDINVDI != 0);
    SetIndex(combo_Tsky, d.CALCTSKY);
    SetIndex(combo_Tamb, d.CALCTAMB);
    FillExtColumnLists(d);
    SetIndex(combo_extFileTsky, d.TSKY_FILE);
    SetIndex(combo_extFileTamb, d.TAMB_FILE);
    kvgui::ShowWholeText(edit_eLW, Q(d.E_LW));
    kvgui::ShowWholeText(edit_eSky, Q(d.E_SKY));
    kvgui::ShowWholeText(edit_hre, Q(d.HRE));
    kvgui::ShowWholeText(edit_hri, Q(d.HRI));
    lb_TRYOrtFile->setText(Q(d.TRYORT));
    chk_UserLocation->setChecked(d.USER_LOC != 0);
    kvgui::ShowWholeText(edit_Lat, Q(d.LAT));
    kvgui::ShowWholeText(edit_Long, Q(d.LONG));
    kvgui::ShowWholeText(edit_Lo, Q(d.L0));
    kvgui::ShowWholeText(edit_TeMult, Q(d.TEMULT));
    kvgui::ShowWholeText(edit_TeAdd, Q(d.TEADD));
    kvgui::ShowWholeText(edit_IdirMult, Q(d.IDIRMULT));
    kvgui::ShowWholeText(edit_IdirAdd, Q(d.IDIRADD));
    kvgui::ShowWholeText(edit_IdifMult, Q(d.IDIFMULT));
    kvgui::ShowWholeText(edit_IdifAdd, Q(d.IDIFADD));
    kvgui::ShowWholeText(edit_RH, Q(d.HUMIDITY));
    chk_Fixed_RH->setChecked(d.FIX_RH != 0);
    kvgui::ShowWholeText(edit_WG, Q(d.WINDSPEED));
    chk_Fixed_WG->setChecked(d.FIX_SPEED != 0);
    kvgui::ShowWholeText(edit_GRef, Q(d.GROUNDREF));
    chk_UserTe->setChecked(d.CHK_TE != 0);
    chk_UserRad->setChecked(d.CHK_RAD != 0);
    SetIndex(combo_extFileTe, d.TE_FILE);
    SetIndex(combo_extFileIdir, d.IDIR_FILE);
    SetIndex(combo_extFileIdif, d.IDIF_FILE);
    lb_BoundaryFile->setText(QFileInfo(Q(d.EXT_FILE)).fileName());
    lb_BoundaryPathFileName->SetPath(Q(d.EXT_FILE));
    NoColumns->setText(QString::number(d.ExtColumnCount));
    {
        const QSignalBlocker block(regionGroup);
        if (QAbstractButton *b = regionGroup->button(d.REGION)) {
            // Showing the stored region loads nothing and leaves the user's location: the
            // variant's climate file is the one it names, whatever region files are installed.
            b->setChecked(true);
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
        // A year of climate evaluated: a step of its own where the window is filled in pieces.
        climateSteps_.Begin({[this] {
                                 if (!climateEvaluating_ &&
                                     climateShowing_ == ClimateShowing::None &&
                                     !BeginClimateEvaluation())
                                     return false;
                                 // A month or so of hours a piece.
                                 return EndClimateEvaluation(730);
                             },
                             [this] {
                                 FillExtGrid();
                                 return false;
                             }});
    }
    NoteShown();
    filling_ = false;
    SetModified(false);
}

void TFormVariant::NoteShown() {
    Shown.Forget();
    for (QLineEdit *e : {editName,      editComm,     edit_Objekt, edit_Str,      edit_Nr,
                         edit_PLZ,      edit_Ort,     edit_Date,   edit_AnzIter,  edit_eLW,
                         edit_eSky,     edit_hre,     edit_hri,    edit_Lat,      edit_Long,
                         edit_Lo,       edit_TeMult,  edit_TeAdd,  edit_IdirMult, edit_IdirAdd,
                         edit_IdifMult, edit_IdifAdd, edit_RH,     edit_WG,       edit_GRef})
        Shown.Note(e);
    for (QComboBox *c : {combo_StartDay, combo_StartMon, combo_StopDay, combo_StopMon,
                         combo_TimeStep, combo_Iteration, combo_Tsky, combo_Tamb, combo_extFileTsky,
                         combo_extFileTamb, combo_extFileTe, combo_extFileIdir, combo_extFileIdif})
        Shown.Note(c);
    for (QCheckBox *b : {chk_SZ, chk_LW_in, chk_LW_out, chk_eDINVDI, chk_UserLocation, chk_Fixed_RH,
                         chk_Fixed_WG, chk_UserTe, chk_UserRad})
        Shown.Note(b);
    for (QAbstractButton *b : regionGroup->buttons())
        Shown.Note(b);
    shownTryort_ = lb_TRYOrtFile->text();
    shownExtFile_ = lb_BoundaryPathFileName->text();
    shownColumns_ = NoColumns->text();
    shownRemarks_ = memo_VarAnm->toPlainText();
}

void TFormVariant::StoreData(TVariantData &v) {
    // What the window showed of the variant and the user left as it was is stored as the variant
    // held it, not as the control made it: a day the month lacks, a choice beyond a list, a box
    // a rule unticked. `v` may be work_ itself, which holds what was shown.
    const TVariantData &held = work_;
    v.NAME = Shown.Given(editName, held.NAME);
    v.COMM = Shown.Given(editComm, held.COMM);
    v.OBJECT = Shown.Given(edit_Objekt, held.OBJECT);
    v.STREET = Shown.Given(edit_Str, held.STREET);
    v.NO = Shown.Given(edit_Nr, held.NO);
    v.ZIP = Shown.Given(edit_PLZ, held.ZIP);
    v.LOCATION = Shown.Given(edit_Ort, held.LOCATION);
    v.DATE = Shown.Given(edit_Date, held.DATE);
    v.STARTD = Shown.Given(combo_StartDay, held.STARTD);
    v.STARTM = Shown.Given(combo_StartMon, held.STARTM);
    v.STOPD = Shown.Given(combo_StopDay, held.STOPD);
    v.STOPM = Shown.Given(combo_StopMon, held.STOPM);
    v.TSTEP = Shown.Given(combo_TimeStep, held.TSTEP);
    v.ITER = Shown.Given(combo_Iteration, held.ITER);
    v.NITER = Shown.Given(edit_AnzIter, held.NITER);
    v.CHKSZ = Shown.Given(chk_SZ, held.CHKSZ);
    v.CHKLW = Shown.Given(chk_LW_in, held.CHKLW);
    v.CHKTSKY = Shown.Given(chk_LW_out, held.CHKTSKY);
    v.CHKDINVDI = Shown.Given(chk_eDINVDI, held.CHKDINVDI);
    v.CALCTSKY = Shown.Given(combo_Tsky, held.CALCTSKY);
    v.CALCTAMB = Shown.Given(combo_Tamb, held.CALCTAMB);
    v.E_LW = Shown.Given(edit_eLW, held.E_LW);
    v.E_SKY = Shown.Given(edit_eSky, held.E_SKY);
    v.HRE = Shown.Given(edit_hre, held.HRE);
    v.HRI = Shown.Given(edit_hri, held.HRI);
    // A field showing the missing climate's mark holds nothing the user gave: the variant keeps
    // what it had there.
    const auto given = [this](QLineEdit *field, const std::string &kept) {
        return placeholders_.contains(field) ? kept : Shown.Given(field, kept);
    };
    v.TRYORT = placeholders_.contains(lb_TRYOrtFile) || lb_TRYOrtFile->text() == shownTryort_
                   ? held.TRYORT
                   : S(lb_TRYOrtFile->text());
    v.USER_LOC = Shown.Given(chk_UserLocation, held.USER_LOC);
    v.LAT = given(edit_Lat, held.LAT);
    v.LONG = given(edit_Long, held.LONG);
    v.L0 = given(edit_Lo, held.L0);
    const QList<QAbstractButton *> regions = regionGroup->buttons();
    v.REGION = std::all_of(regions.begin(), regions.end(),
                           [this](const QAbstractButton *b) { return Shown.Untouched(b); })
                   ? held.REGION
                   : regionGroup->checkedId();
    v.TEMULT = Shown.Given(edit_TeMult, held.TEMULT);
    v.TEADD = Shown.Given(edit_TeAdd, held.TEADD);
    v.IDIRMULT = Shown.Given(edit_IdirMult, held.IDIRMULT);
    v.IDIRADD = Shown.Given(edit_IdirAdd, held.IDIRADD);
    v.IDIFMULT = Shown.Given(edit_IdifMult, held.IDIFMULT);
    v.IDIFADD = Shown.Given(edit_IdifAdd, held.IDIFADD);
    v.HUMIDITY = Shown.Given(edit_RH, held.HUMIDITY);
    v.FIX_RH = Shown.Given(chk_Fixed_RH, held.FIX_RH);
    v.WINDSPEED = Shown.Given(edit_WG, held.WINDSPEED);
    v.FIX_SPEED = Shown.Given(chk_Fixed_WG, held.FIX_SPEED);
    v.GROUNDREF = Shown.Given(edit_GRef, held.GROUNDREF);
    // Without an external data file its switches and columns show the rule's result, unticked
    // and empty, and take no choice: the variant keeps its own for the file to come (the run
    // replaces the missing data by the climate's).
    const TVariantData *tree = TreeVariant();
    const bool noExtFile = tree && tree->NoExtFile;
    const auto extGiven = [&](QComboBox *c, int kept) {
        return noExtFile ? kept : Shown.Given(c, kept);
    };
    v.CHK_TE = chk_UserTe->isEnabled() ? Shown.Given(chk_UserTe, held.CHK_TE) : held.CHK_TE;
    v.CHK_RAD = chk_UserRad->isEnabled() ? Shown.Given(chk_UserRad, held.CHK_RAD) : held.CHK_RAD;
    v.TSKY_FILE = extGiven(combo_extFileTsky, held.TSKY_FILE);
    v.TAMB_FILE = extGiven(combo_extFileTamb, held.TAMB_FILE);
    v.TE_FILE = extGiven(combo_extFileTe, held.TE_FILE);
    v.IDIR_FILE = extGiven(combo_extFileIdir, held.IDIR_FILE);
    v.IDIF_FILE = extGiven(combo_extFileIdif, held.IDIF_FILE);
    // The file and its column count change by the page's commands, which set the variant's
    // file themselves; the labels only show them.
    v.EXT_FILE = lb_BoundaryPathFileName->text() == shownExtFile_
                     ? held.EXT_FILE
                     : S(lb_BoundaryPathFileName->text());
    v.ExtColumnCount = NoColumns->text() == shownColumns_
                           ? held.ExtColumnCount
                           : static_cast<int>(kv::ParseInt(S(NoColumns->text())).value_or(0));
    const QString text = memo_VarAnm->toPlainText();
    if (text == shownRemarks_) {
        v.Remarks = held.Remarks;
        return;
    }
    v.Remarks.clear();
    if (!text.isEmpty())
        for (const QString &line : text.split('\n'))
            v.Remarks.push_back(S(line));
}

// ---------------------------------------------------------------- change handlers

void TFormVariant::DataChanged() {
    if (filling_)
        return;
    UpdateSimSettingsControls();
    SetModified(true);
}

bool TFormVariant::eventFilter(QObject *watched, QEvent *event) {
    if (!built_)
        return TEditorBase::eventFilter(watched, event);
    if (watched == panel_PerformanceGraph->parentWidget() && event->type() == QEvent::Resize) {
        PlacePerformanceGraph();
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
    if (watched == panel_ClimateMap && event->type() == QEvent::Show) {
        DrawClimateMaps();
        return false;
    }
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

// ---------------------------------------------------------------- OK, START, STOP, closing

bool TFormVariant::ValidateAndAccept() {
    ValidationMessages.clear();
    TTreeElement *element = Element();
    if (!element || !Owner())
        return false;
    // Taking the data over to close saves a typed table as OK does.
    if (TakingOverToClose() && !SaveChangedExtTable())
        return false;
    if (!element->DialogValidData(ValidationMessages, static_cast<TEditorBase *>(this))) {
        BringToFront();
        ShowInputErrors(S(editName->text()));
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
    TVariantData *v = TreeVariant();
    // Nothing the results come from has changed: they stay valid, with the run's messages.
    if (v && kv::KeepResults(*v))
        return;
    ClearMessages();
    if (v)
        v->Calculate(Node());
    CallRunVariantSimulation(FindVariantNode(Node()), false);
}

void TFormVariant::ShowRunClimate() {
    const TVariantData *v = TreeVariant();
    if (!v || v->ClimateMissing)
        return;
    // The run read the climate the variant names: the page shows that reading and the location
    // it gave, with nothing marked changed.
    const bool wasFilling = filling_;
    filling_ = true;
    // What the run read is the variant's now: an OK after it stores it as the variant holds it.
    lb_TRYOrtFile->setText(Q(v->TRYORT));
    placeholders_.remove(lb_TRYOrtFile);
    work_.TRYORT = v->TRYORT;
    shownTryort_ = lb_TRYOrtFile->text();
    if (!chk_UserLocation->isChecked()) {
        work_.LAT = v->LAT;
        work_.LONG = v->LONG;
        work_.L0 = v->L0;
        Shown.Show(edit_Lat, Q(v->LAT));
        Shown.Show(edit_Long, Q(v->LONG));
        Shown.Show(edit_Lo, Q(v->L0));
        for (QLineEdit *e : {edit_Lat, edit_Long, edit_Lo})
            placeholders_.remove(e);
    }
    filling_ = wasFilling;
    if (ClimateReloadPending) {
        ClimateReloadPending = false;
        ShowClimateEvaluation();
    }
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

bool TFormVariant::SaveChangedExtTable() {
    TVariantData *tv = TreeVariant();
    if (!tv || !tv->ExtFileChanged)
        return true;
    const std::string before = tv->EXT_FILE;
    if (QFileInfo(Q(tv->EXT_FILE)).fileName().isEmpty())
        if (const auto chosen = AskExtFileToSave(tv->EXT_FILE))
            tv->EXT_FILE = *chosen;
    // No file chosen: the typed table stays, unsaved, and so does OK; closing asks again.
    if (tv->EXT_FILE.empty())
        return false;
    QString file = Q(tv->EXT_FILE);
    if (!SaveExtFile(file)) {
        // The box has said why (or the user cancelled the save over a file another writer
        // changed); the table, the file the variant had and the changed mark stay, and the window
        // stays open with OK for another try.
        tv->EXT_FILE = before;
        return false;
    }
    tv->EXT_FILE = S(file);
    SetExtLabels(Q(tv->EXT_FILE));
    ReadExtFile(Q(tv->EXT_FILE));
    FillExtGrid();
    tv->ExtFileChanged = 0;
    return true;
}

void TFormVariant::btnUebernehmen_Click(QObject *sender) {
    const bool start = sender == sbtn_Calc;
    // A click on the progress panel is refused during a run like OK; other work makes it wait.
    const QPointer<TFormVariant> self(this);
    const QPointer<QObject> from(sender);
    const kv::CommandGate gate(
        [self, from, given = sender != nullptr] {
            if (self && (from || !given))
                self->btnUebernehmen_Click(from);
        },
        start ? kStartRunning : kv::TextOptionDuringRun);
    if (gate.Closed())
        return;
    if (sender == btnUebernehmen && !SaveChangedExtTable())
        return;
    const bool accepted = AcceptData();
    if (accepted)
        RefreshVariantNode(Node());
    // OK reads the climate again for the page when its settings changed; START leaves the reading
    // to its run, which reads and judges the file the variant names as a START in the tree does,
    // with the same one message when it is missing.
    if (ClimateReloadPending && !start)
        if (const TVariantData *tv = TreeVariant())
            LoadClimateFile(Q((kv::ClimateDataFolder(StartFolder) / tv->TRYORT).string()));
    button_TRY->setEnabled(true);
    if (start) {
        ShowRunningButtons(true);
        panelGauge->show();
        CallRunVariantSimulation(FindVariantNode(Node()), true);
        // An untaken value stays in its field, so the window stays changed.
        SetModified(!accepted);
        ShowRunningButtons(false);
        if (accepted)
            ShowRunClimate();
    }
    reportPage->EndLayerReplacement();
}

void TFormVariant::sbtn_StopClick() {
    sbtn_Calc->show();
    sbtn_Stop->hide();
    panelGauge->hide();
    btnCancel->show();
    SetModified(true);
    // The run ends after its piece of work and gives the START buttons back when it has returned.
    kv::RequestRunStop();
    reportPage->EndLayerReplacement();
}

void TFormVariant::ReleaseOnClose() {
    // A table not taken over goes with the window.
    if (TVariantData *tv = TreeVariant())
        tv->ExtFileChanged = 0;
    // A window whose element is still there (not locked or removed) leaves its variant
    // recalculated from what it holds now.
    if (Owner() && Element() && !Element()->IsAnyLock())
        RecalculateVariant();
}

void TFormVariant::LetContentsGo(const std::function<void()> &pieceDone) {
    const auto done = [&pieceDone] {
        if (pieceDone)
            pieceDone();
    };
    // A filling still waiting for its pieces would fill what goes now.
    climateSteps_ = {};
    climateEvaluating_.reset();
    climateShowing_ = ClimateShowing::None;
    elementSteps_ = {};
    reportSteps_ = {};
    zoneSteps_ = {};
    reportPage->LetContentsGo(pieceDone);
    // The views let go of their tables before the tables go: a table of many zones is a model of
    // thousands of columns and the results it copied.
    for (TResultPage *page : {resultPage, collectPage}) {
        page->SetTable(nullptr);
        done();
    }
    for (TResultChart *chart : {transGraphT, transGraphQ})
        for (int i = 0; i < chart->SeriesCount(); ++i)
            chart->SetSeries(i, {});
    done();
    zoneTable_.reset();
    done();
    elementTable_.reset();
    done();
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

namespace {

// ---------------------------------------------------------------- run progress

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
    perfTeLine_.Reset(first, first + span);
    perfTzLine_.Reset(first, first + span);
    // Ticks at round hour counts from the first hour of the run: some five of them.
    perfX_->setTickType(QValueAxis::TicksDynamic);
    perfX_->setTickAnchor(first);
    perfX_->setTickInterval(NiceStep(span / 5.0));
    perfLo_ = perfHi_ = static_cast<qreal>(p.Te);
}

namespace {

// The live display is drawn this often at most: a chart laid out anew for every simulated hour
// cost a year's run a hundred times its own time.
constexpr std::chrono::milliseconds kProgressDrawTime{250};
// ... and no more than a fifth of the time goes into drawing it: a slow screen, a loaded machine
// or a profiler that makes a drawing longer than the interval would otherwise have every hour
// drawn.
constexpr int kProgressDrawShare = 5;

} // namespace

void TFormVariant::ShowProgress(const VariantProgress &p) {
    const bool first = p.HoursDone <= 1;
    const kv::WorkClock::Time now = kv::WorkTimeNow();
    if (first) {
        ResetPerformanceGraph(p);
        perfDrawnAt_ = now;
        perfDrawTook_ = {};
        perfDrawn_ = false;
    }
    // What the last drawing took, with the painting the events after it did (and one hour).
    if (perfDrawn_) {
        perfDrawTook_ = now - perfDrawnAt_;
        perfDrawn_ = false;
    }
    const qreal x = p.HourOfYear + 1;
    perfTeLine_.Add(QPointF(x, static_cast<qreal>(p.Te)));
    perfLo_ = std::min(perfLo_, static_cast<qreal>(p.Te));
    perfHi_ = std::max(perfHi_, static_cast<qreal>(p.Te));
    const int z = comboPerformanceZone->currentIndex();
    if (p.Model && z >= 0 && static_cast<size_t>(z) < p.Model->Zones.size()) {
        const qreal tz =
            static_cast<qreal>(p.Model->Zones[static_cast<size_t>(z)].Air.AirTemperature());
        perfTzLine_.Add(QPointF(x, tz));
        perfLo_ = std::min(perfLo_, tz);
        perfHi_ = std::max(perfHi_, tz);
    }
    const std::chrono::nanoseconds due =
        std::max<std::chrono::nanoseconds>(kProgressDrawTime, kProgressDrawShare * perfDrawTook_);
    if (first || p.HoursDone >= p.HoursTotal || now - perfDrawnAt_ >= due) {
        perfDrawnAt_ = now;
        DrawProgress(p);
        perfDrawn_ = true;
    }
}

void TFormVariant::DrawProgress(const VariantProgress &p) {
    sbtn_Calc->hide();
    sbtn_Stop->show();
    chk_ProgressBar->show();
    if (chk_ProgressBar->isChecked()) {
        lb_CT->hide();
        panelGauge->show();
        kvgui::SetGauge(gauge_Progress, p.HoursDone, std::max(1, p.HoursTotal));
        PlacePerformanceGraph();
        panel_PerformanceGraph->show();
        panel_PerformanceGraph->raise();
    } else {
        panelGauge->hide();
        panel_PerformanceGraph->hide();
        lb_CT->setText("SIMULATION RUNNING...");
        lb_CT->show();
    }
    DrawPerformanceLines();
    // Round steps over the temperatures so far, some 30 pixels apart, the ends on whole steps.
    const int ticks =
        std::max(2, static_cast<int>(chart_Performance->chart()->plotArea().height() / 30));
    kvgui::SetNiceRange(perfY_, perfLo_ - 1, perfHi_ + 1, ticks);
}

void TFormVariant::DrawPerformanceLines() {
    // A line is handed no more than the plot's pixel columns show apart, so that a tick of a long
    // run costs what one of a short run costs.
    const int columns = static_cast<int>(std::ceil(chart_Performance->chart()->plotArea().width()));
    perfTe_->replace(perfTeLine_.Drawn(columns));
    perfTz_->replace(perfTzLine_.Drawn(columns));
}

void TFormVariant::PlacePerformanceGraph() {
    // Over the lower groups of the page, below the general and the simulation group, which keep
    // their controls in place and in size during a run.
    QWidget *page = panel_PerformanceGraph->parentWidget();
    const int top = std::max(generalBox_->geometry().bottom(), simulationBox_->geometry().bottom());
    panel_PerformanceGraph->setGeometry(0, top + 1, page->width(), page->height() - top - 1);
}

void TFormVariant::EndProgress(int seconds) {
    // The lines end where the run ended.
    DrawPerformanceLines();
    panelGauge->hide();
    sbtn_Stop->hide();
    chk_ProgressBar->hide();
    panel_PerformanceGraph->hide();
    sbtn_Calc->show();
    lb_CT->setText("END SIMULATION  |  computing time: " + QString::number(seconds) + " sec");
    lb_CT->show();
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

// ---------------------------------------------------------------- registration

void RegisterVariantForm() {
    kv::RegisterEditorFactory("TFormVariant",
                              [](TFElementeTree *owner, TTreeElement &element,
                                 kv::TreeNode *node) -> kv::IEditorWindow * {
                                  auto *v = dynamic_cast<TVariantData *>(&element);
                                  if (!v || !owner)
                                      return nullptr;
                                  return owner->AddEditorWindow(new TFormVariant(owner, *v, node));
                              });
}
