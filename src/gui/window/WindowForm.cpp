// The window editor: set-up, the mapping between the element and the controls, OK and closing,
// the refresh of dependent controls, orientation, glazing and transfer.
#include "gui/window/WindowForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <cmath>
#include <utility>

#include "core/base/Expression.h"
#include "core/base/Numbers.h"
#include "core/opaque/OpaqueElement.h"
#include "core/platform/FatalAssert.h"
#include "core/platform/Globals.h"
#include "core/platform/MessageList.h"
#include "core/platform/RunState.h"
#include "core/platform/UiPort.h"
#include "core/results/ResultTable.h"
#include "core/shell/CommandGate.h"
#include "core/shell/MainShared.h"
#include "core/tree/NodeDescr.h"
#include "core/variant/VariantElement.h"
#include "core/window/GlazingRules.h"
#include "core/window/WindowEditorRules.h"
#include "core/window/WindowLibrary.h"
#include "core/window/WindowPreparation.h"
#include "core/window/WindowResultViews.h"
#include "core/window/WindowTransfer.h"
#include "core/zone/ZoneElement.h"
#include "gui/DocumentViewer.h"
#include "gui/EditorWidgets.h"
#include "gui/FormLook.h"
#include "gui/MarkedSiblingsWatch.h"
#include "gui/ProjectionFields.h"
#include "gui/QtText.h"
#include "gui/TreeWindow.h"
#include "gui/libraries/EquationForm.h"
#include "gui/resources/Pictures.h"
#include "gui/results/ResultPage.h"
#include "gui/window/WindowFormParts.h"

// One flag for the whole program, not one per editor: CancelClick clears it whichever window
// editor is being closed.
bool LayerPlayActive = false;
// The copied schedule line lives outside the form, so it outlasts the editor it was copied from.
// ScheduleLineCopied is kept beside it because an empty record alone would not tell whether
// anything was copied.
TDataTTwin ScheduleLineClipboard;
bool ScheduleLineCopied = false;

namespace {

using kvgui::Q;
using kvgui::S;

// Sets the busy flag for a scope and restores what it was.
const char *const OpticsRowTitles[19] = {
    " Inc. angle", " Tsol",   " Rsol (front)", " Rsol (back)",       " Abs-1 (front)",
    " Abs-2",      " Abs-3",  " Tvis",         " Rvis (front)",      " Rvis (back)",
    " Pane-Nr.",   " d [mm]", " 1/R [W/m²K]",  " Emis. (front) [-]", " Emis. (back) [-]",
    " Gap-Nr.",    " d [mm]", " Gas",          " Cond [W/mK]"};
// Title c stands in grid column c + 1, because column 0 holds the row titles. The optical values
// use the same shift: OPT[r][0], for 0°, is in column 1 and OPT[r][10], diffuse, in column 11.
const char *const OpticsColumnTitles[11] = {"   0°", " 10°", " 20°", " 30°", " 40°",   " 50°",
                                            " 60°",  " 70°", " 80°", " 90°", "diffuse"};
// Grid rows of the optical lists, in the order of the element's OPT rows.
const int OpticsGridRow[OptRowCount] = {1, 2, 3, 4, 5, 6, 7, 8, 9};

} // namespace

// ---------------------------------------------------------------- set-up

TFormVarBTtrans::TFormVarBTtrans(TFElementeTree *owner, TBTWindow &element, kv::TreeNode *node,
                                 QWidget *parent)
    : TEditorOf(owner, element, node, WindowEditorClass, parent) {
    setWindowTitle("Window");
    btnCancel->setText("X");
    btnCancel->setToolTip("Close form");
    kvgui::ColourButtonText(btnCancel, QColor(44, 123, 188));
    btnUebernehmen->setToolTip("Accept data");
    kvgui::ColourButtonText(btnUebernehmen, Qt::red, true);
    btnUebernehmen->setDefault(true);
    CloseQuestionIcon = kv::MsgIcon::Warning;
    CloseQuestionTitleLength = 63;

    auto *content = new QWidget(this);
    auto *lay = new QVBoxLayout(content);
    lay->setContentsMargins(0, 0, 0, 0);
    PageControl = WinParts::Named(new QTabWidget(content), "PageControl");
    lay->addWidget(PageControl, 1);
    ts_General = WinParts::Named(new QWidget, "ts_General");
    ts_Shading = WinParts::Named(new QWidget, "ts_Shading");
    ts_Result = WinParts::Named(new QWidget, "ts_Result");
    PageControl->addTab(ts_General, " General Settings ");
    PageControl->addTab(ts_Shading, " Shading ");
    PageControl->addTab(ts_Result, " Results ");
    // The three pages are built before anything below touches their controls: editName, the event
    // filter loop and InitGrids all work on widgets that have to exist by then.
    BuildGeneralPage();
    BuildShadingPage();
    BuildResultPage();
    CloseQuestionNameField = editName;

    // Bottom bar: X, OK, help, transfer, the invalid-results notice.
    auto *bottom = WinParts::Named(new QWidget(content), "panel_Bottom");
    auto *row = new QHBoxLayout(bottom);
    row->setContentsMargins(2, 2, 2, 2);
    btn_Help = WinParts::Named(new QPushButton("?", bottom), "btn_Help");
    btn_Help->setToolTip("Help");
    btnUebernehmenAll = WinParts::Named(new QPushButton(">>", bottom), "btnUebernehmenAll");
    btnUebernehmenAll->setToolTip(" Transfer data to selected external elements in this zone");
    // Starts hidden. The button is handed to the marked-siblings watch further down, together with
    // the test whether a window is marked.
    btnUebernehmenAll->setVisible(false);
    lb_NoValidData = WinParts::Named(
        new QLabel("Data has been changed  -  Results not valid  -  Start new simulation !",
                   bottom),
        "lb_NoValidData");
    lb_NoValidData->setStyleSheet("color: red;");
    lb_NoValidData->setVisible(false);
    row->addWidget(btn_Help);
    row->addWidget(btnUebernehmenAll);
    row->addWidget(lb_NoValidData, 1);
    img_Resizable = WinParts::Named(new QLabel(bottom), "img_Resizable");
    img_Resizable->setPixmap(QPixmap::fromImage(kvgui::NamedPicture("img_Resizable")));
    img_Resizable->installEventFilter(this);
    row->addStretch(1);
    row->addWidget(img_Resizable, 0, Qt::AlignRight | Qt::AlignBottom);
    lay->addWidget(bottom);
    SetContent(content);
    connect(btn_Help, &QPushButton::clicked, this, [this] { btn_HelpClick(); });
    connect(btnUebernehmenAll, &QPushButton::clicked, this, [this] { btnUebernehmenAllClick(); });

    new TMarkedSiblingsWatch(this, btnUebernehmenAll, [this] { return AnyWindowMarked(Node()); });
    Timer2 = new QTimer(this);
    Timer2->setObjectName("Timer2");
    // The timer is only prepared here; nothing in the constructor starts it. Once started, it
    // would call Timer2Timer about every millisecond until it is stopped.
    Timer2->setInterval(1);
    connect(Timer2, &QTimer::timeout, this, [this] { Timer2Timer(); });

    // A press on these general controls closes the orientation and slope pickers.
    for (QWidget *w : std::initializer_list<QWidget *>{
             PageControl, chart_opticalProp, chkOrientDiff, chk_UserOptik, chk_fixedU, editArea,
             editFSI, editHce, editHci, editName, edit_Ff, edit_Uf, edit_ai, grid_OP->viewport()}) {
        // The property marks the widgets whose press closes the pickers; img_Resizable has the
        // same filter object but no such mark. The grid is entered by its viewport because Qt
        // delivers the mouse events of an item view there, not to the view itself.
        w->setProperty("kvHidesPickers", true);
        w->installEventFilter(this);
    }
    // The lists must be filled before the orientation controls are set: EnableOrientationControls
    // decides by list index (9 and 4), and an empty list has index -1.
    InitGrids();
    FillGlazingList();
    EnableOrientationControls(chkOrientDiff->isChecked());
    // EnableOrientationControls looks at the own-direction box alone when it enables the slope
    // list, so the horizontal item, index 0, has to switch the list off afterwards. Qt selects the
    // first item added to an empty list, so index 0 is what a new form starts with.
    if (comboOrient->currentIndex() == 0)
        comboNeigung->setEnabled(false);
}

// Both steps also run in ReleaseOnClose. They are repeated here for a form that is destroyed
// without having been closed that way; counted_ keeps such a form from being subtracted twice.
TFormVarBTtrans::~TFormVarBTtrans() {
    Tform_schedule::Release(this);
    Uncount();
}

// Takes this editor out of OpenWindowEditorCount at most once. With two editors open the count is
// 2; closing one makes it 1 and clears counted_, so the destructor that follows leaves it at 1.
// Without the flag it would fall to 0 while an editor is still open.
void TFormVarBTtrans::Uncount() {
    // A closed editor no longer counts, although Qt deletes it only later.
    if (counted_ && OpenWindowEditorCount > 0)
        --OpenWindowEditorCount;
    counted_ = false;
}

// Runs once, from the constructor. A second call would append the orientation and slope items
// again, which shifts no index but doubles the lists, and would count this editor twice while
// Uncount subtracts it once.
void TFormVarBTtrans::InitGrids() {
    busy_ = false;
    ++OpenWindowEditorCount;
    counted_ = true;
    PageControl->setCurrentWidget(ts_General);
    pc_Shading->setCurrentWidget(ts_External);
    // The position of an item is its meaning in the rest of the form: 0 is horizontal, 1 to 8 take
    // their degrees from OrientDegreesOfItem, and 9 opens the field for degrees typed by the user.
    // The items must not be reordered without changing those tests.
    for (const char *item : WindowOrientItems)
        comboOrient->addItem(QString::fromUtf8(item));
    // Slope items 0 to 3 have fixed degrees from SlopeDegreesOfItem; item 4 opens the degree
    // field.
    for (const char *item : WindowSlopeItems)
        comboNeigung->addItem(QString::fromUtf8(item));
    combo_Day->setCurrentIndex(0);
    combo_Mon->setCurrentIndex(5);
    // The row layout that the load, store, paint and key rules share: rows 1 to 9 hold the optical
    // values by angle, 11 to 14 the pane data and 16 to 18 the gap data. Rows 0, 10 and 15 are
    // titles and take no values.
    for (int r = 0; r < 19; ++r)
        WinParts::SetCell(grid_OP, r, 0, OpticsRowTitles[r]);
    for (int c = 0; c < 11; ++c)
        WinParts::SetCell(grid_OP, 0, c + 1, OpticsColumnTitles[c]);
    const char *pane[] = {"   1", "   2", "   3", "(front ->", "back)"};
    // Pane p (from 0) stands in column p + 1; columns 4 and 5 of this title row only tell the
    // reading direction, front to back.
    for (int c = 0; c < 5; ++c)
        WinParts::SetCell(grid_OP, 10, c + 1, pane[c]);
    WinParts::SetCell(grid_OP, 15, 1, "   1");
    WinParts::SetCell(grid_OP, 15, 2, "   2");
    const char *hor[] = {"         Sector", " Distance d [m]", "  Height h [m]"};
    for (int c = 0; c < 3; ++c)
        WinParts::SetCell(grid_FsHorizontal, 0, c, hor[c]);
    grid_OP->clearSelection();
    grid_FsHorizontal->clearSelection();
    grid_TT->clearSelection();
}

// Fills the list of library glazings from the library file. The list is cleared before the result
// of the reading is looked at, so a file that cannot be read leaves an empty list and no old
// entries.
void TFormVarBTtrans::FillGlazingList() {
    std::vector<std::string> lines;
    const bool read = ReadWindowLibrary(WindowLibraryFile(StartFolder), lines);
    combo_Auswahl->clear();
    if (!read)
        return;
    for (const std::string &entry : WindowLibraryList(lines))
        combo_Auswahl->addItem(QString::fromLatin1(entry.c_str()));
    // Qt has made the first entry current while adding. A new form has no glazing chosen, so the
    // selection is taken back until LoadFromElement finds the element's own.
    combo_Auswahl->setCurrentIndex(-1);
}

// ---------------------------------------------------------------- element <-> controls

void TFormVarBTtrans::LoadFromElement(TBTWindow &element) {
    // Filling the controls must not count as input by the user: DataChanged, edit_UChange and
    // comboRahmenGruppeChange do nothing while busy_ is set.
    const QScopedValueRollback<bool> busy(busy_, true);
    // ApplyData and TransferToForm pass work_ itself to show it anew; then there is nothing to
    // copy. With another element, work_ becomes a copy of its inputs, and the form edits that copy
    // until the user presses OK.
    if (&element != &work_) {
        // Saved before the assignment overwrites it. The node is taken from the copied element
        // first, then from what work_ had, and last from the form's own node.
        kv::TreeNode *ownNode = work_.OwnNode;
        // The run's series stay with the element, where the result pages read them.
        work_ = InputsOf(element);
        if (!work_.OwnNode)
            work_.OwnNode = ownNode ? ownNode : Node();
        // The copy belongs to this form and must not carry a link to an editor that the source
        // element may have open.
        work_.Editor = nullptr;
    }
    const TBTWindow &e = work_;
    editName->setText(Q(e.NAME));
    editComm->setText(Q(e.COMM));
    editArea->setText(Q(e.AREA));
    // Evaluates the text in work_.AREA, so it has to come after work_ has been filled. The numeric
    // record is not used here because it need not match the texts yet.
    ShowAreaLabel(false);
    edit_H->setText(Q(e.H));
    edit_L->setText(Q(e.L));
    editFSI->setText(Q(e.FSI));
    editHci->setText(Q(e.HSI));
    editHce->setText(Q(e.HSE));
    chk_hce->setChecked(e.EXT_HSE != 0);
    lb_Ufix->setText(Q(e.UGLAS));
    lb_g->setText(Q(e.GGLAS));
    // U and g of the glazing are shown in labels, which the user cannot type into. StoreToElement
    // takes them from these two strings and not from the labels; a library choice replaces them.
    heldUglas_ = e.UGLAS;
    heldGglas_ = e.GGLAS;
    edit_Uf->setText(Q(e.UFRM));
    edit_Ff->setText(Q(e.FFRM));
    // The entries are turned back into Latin-1 bytes, the encoding FillGlazingList read them with,
    // so that they are compared with the element's data as they stand in the library.
    std::vector<std::string> glazings;
    for (int i = 0; i < combo_Auswahl->count(); ++i)
        glazings.push_back(combo_Auswahl->itemText(i).toLatin1().toStdString());
    // A window that runs panes of its own shows no glazing of the library: it runs none of them.
    const int glazing = WindowRunsPanesOfItsOwn(e) ? -1 : GlazingListIndex(glazings, e);
    combo_Auswahl->setCurrentIndex(glazing < combo_Auswahl->count() ? glazing : -1);
    // Remembered as the choice to return to when the user picks a library entry whose row turns
    // out to be damaged.
    glazingChoice_ = combo_Auswahl->currentIndex();
    // Values outside 0 to 4 have no item and show as no selection; the element's value is kept on
    // OK as long as the list is left alone.
    combo_Shading->setCurrentIndex(e.CHO_FS >= 0 && e.CHO_FS <= 4 ? e.CHO_FS : -1);
    edit_FcName->setText(Q(e.COMM_FC));
    edit_FeConst->setText(Q(e.FS_EXT));
    edit_ReShade->setText(Q(e.RE_EXT));
    edit_FeImax->setText(Q(e.FSIMAX));
    edit_ReImax->setText(Q(e.RSIMAX));
    edit_Imax->setText(Q(e.IMAX));
    edit_Imin->setText(Q(e.IMIN));
    edit_Tmax->setText(Q(e.TMAX));
    // The column lists may be empty or shorter than the stored column. With a stored column 3 and
    // an empty list, the list shows nothing (-1) while heldColumnFe_ still holds 3.
    combo_extFileFe->setCurrentIndex(e.COLFILE < combo_extFileFe->count() ? e.COLFILE : -1);
    combo_extFileRe->setCurrentIndex(e.COLFILE_RE < combo_extFileRe->count() ? e.COLFILE_RE : -1);
    heldColumnFe_ = e.COLFILE;
    heldColumnRe_ = e.COLFILE_RE;
    chk_Horizont->setChecked(e.HORIZ != 0);
    chk_H_DirRad_only->setChecked(e.HDIR != 0);
    // FS_Hor holds distance and height in turn, one pair per sector. Sector k goes to grid row k +
    // 1: for k = 3, FS_Hor[6] and FS_Hor[7] go to columns 1 and 2 of row 4.
    for (int k = 0; k < 8; ++k) {
        WinParts::SetCell(grid_FsHorizontal, k + 1, 1, e.FS_Hor[static_cast<size_t>(2 * k)]);
        WinParts::SetCell(grid_FsHorizontal, k + 1, 2, e.FS_Hor[static_cast<size_t>(2 * k + 1)]);
    }
    WinParts::SetCell(grid_FsHorizontal, 9, 2, e.FS_DH);
    Projection().Show(e);
    chk_UserOptik->setChecked(e.USER_OP != 0);
    chk_fixedU->setChecked(e.FIX_U != 0);
    lb_Description->setText(Q(e.G_NAME));
    chart_opticalProp->chart()->setTitle(lb_Description->text());
    lb_Win_ID->setText(Q(e.WIN_ID));
    // The list index is the pane count less one. A count outside 1 to 3 shows no selection, and
    // Panes() then returns 0, which makes the glazing rules stop early.
    combo_nPane->setCurrentIndex(e.NPANE >= 1 && e.NPANE <= 3 ? e.NPANE - 1 : -1);
    for (int p = 0; p < 3; ++p) {
        WinParts::SetCell(grid_OP, 11, p + 1, e.D[static_cast<size_t>(p)]);
        WinParts::SetCell(grid_OP, 12, p + 1, e.RINV[static_cast<size_t>(p)]);
        WinParts::SetCell(grid_OP, 13, p + 1, e.EF[static_cast<size_t>(p)]);
        WinParts::SetCell(grid_OP, 14, p + 1, e.EB[static_cast<size_t>(p)]);
    }
    for (int g = 0; g < 2; ++g) {
        WinParts::SetCell(grid_OP, 16, g + 1, e.D_GAP[static_cast<size_t>(g)]);
        WinParts::SetCell(grid_OP, 17, g + 1, e.GAS_GAP[static_cast<size_t>(g)]);
        WinParts::SetCell(grid_OP, 18, g + 1, e.COND_GAP[static_cast<size_t>(g)]);
    }
    for (int r = 0; r < OptRowCount; ++r)
        for (int c = 0; c < 11; ++c)
            WinParts::SetCell(grid_OP, OpticsGridRow[r], c + 1,
                              e.OPT[static_cast<size_t>(r)][static_cast<size_t>(c)]);
    FillScheduleGrid(work_);
    setWindowTitle(Q(work_.GetName()));
    chkOrientDiff->setChecked(e.ORDIFF != 0);
    // The orientation and slope lists still have their previous items at this point. The
    // visibility of the degree fields is therefore settled only by UpdateBTWindowForm below, after
    // the lists have been set.
    EnableOrientationControls(chkOrientDiff->isChecked());
    // The lists show the directions the run uses, also for a stored pair that disagrees.
    const DirectionItems shown =
        DirectionItemsShowing(e.ORIENT, e.SLOPE, e.DEG_ORIENT, e.DEG_SLOPE);
    comboOrient->setCurrentIndex(shown.Orient >= 0 && shown.Orient <= 9 ? shown.Orient : -1);
    comboNeigung->setCurrentIndex(shown.Slope >= 0 && shown.Slope <= 4 ? shown.Slope : -1);
    edit_Orient->setText(Q(e.DEG_ORIENT));
    edit_Slope->setText(Q(e.DEG_SLOPE));
    edit_Fsky->setText(Q(e.FSKY));
    chk_Fixed_ai->setChecked(e.FIX_AI != 0);
    edit_ai->setText(Q(e.DEG_AI));
    // Each field shows its text whole: its typing limit is not the element's.
    for (const auto &[field, key] : TextFields())
        kvgui::ShowWholeText(field, Q(e.*key));
    // A frame U above the largest runs as the largest: the field shows what runs, and an OK that
    // leaves it keeps the element's own value.
    if (const auto uf = kv::ParseReal(e.UFRM); uf && *uf > WindowFrameUMax)
        edit_Uf->setText(WindowFrameUMaxText);
    // A window without a direction of its own shows its wall's. busy_ is still set, so the
    // DataChanged in there has no effect and loading does not mark the form as changed.
    TakeWallOrientation();
    SetModified(false);
    // UpdateBTWindowForm sets its own guard and puts back what it found, so busy_ is false again
    // for the notes below. The rollback at the top restores the caller's value at the end.
    busy_ = false;
    UpdateBTWindowForm();
    // Shown, the window arranged for it by its rules: what the controls show now is the
    // element's, and an OK keeps the element's value of every control the user leaves as it is.
    held_ = work_;
    // The notes are the base line against which StoreToElement decides what the user changed. They
    // must follow UpdateBTWindowForm, which rewrites degrees, thresholds and switches by its
    // rules; noted earlier, those texts would look like the user's input and overwrite the
    // element's values on OK.
    for (const auto &[field, key] : TextFields())
        Shown.Note(field);
    for (QAbstractButton *box :
         std::initializer_list<QAbstractButton *>{chk_hce, chk_Fixed_ai, chkOrientDiff, chk_Horizont,
                                                  chk_H_DirRad_only, chk_Overhang, chk_Sidewing,
                                                  chk_UserOptik, chk_fixedU})
        Shown.Note(box);
    for (QComboBox *list : {comboOrient, comboNeigung, combo_Auswahl, combo_Shading,
                            combo_extFileFe, combo_extFileRe, combo_nPane})
        Shown.Note(list);
    // The glazing's name and id are labels, yet they are noted too: ApplyGlazingRules and a
    // library choice change them, and StoreToElement has to tell a changed one from one that still
    // shows what was loaded.
    Shown.Note(lb_Description);
    Shown.Note(lb_Win_ID);
    Shown.Note(grid_OP);
    Shown.Note(grid_FsHorizontal);
}

// The one table that pairs an edit field with its text in the element. Loading, noting and storing
// all walk through it, so a field added here is covered by the three steps at once, and one left
// out is neither noted nor stored by these loops. Grid cells, lists, switches and the glazing's U
// and g are handled separately.
std::vector<std::pair<QLineEdit *, std::string TBTWindow::*>> TFormVarBTtrans::TextFields() const {
    return {{editName, &TBTWindow::NAME},       {editComm, &TBTWindow::COMM},
            {editFSI, &TBTWindow::FSI},         {editArea, &TBTWindow::AREA},
            {edit_H, &TBTWindow::H},            {edit_L, &TBTWindow::L},
            {editHci, &TBTWindow::HSI},         {editHce, &TBTWindow::HSE},
            {edit_Uf, &TBTWindow::UFRM},        {edit_Ff, &TBTWindow::FFRM},
            {edit_Orient, &TBTWindow::DEG_ORIENT}, {edit_Slope, &TBTWindow::DEG_SLOPE},
            {edit_Fsky, &TBTWindow::FSKY},      {edit_ai, &TBTWindow::DEG_AI},
            {edit_FcName, &TBTWindow::COMM_FC}, {edit_FeConst, &TBTWindow::FS_EXT},
            {edit_ReShade, &TBTWindow::RE_EXT}, {edit_FeImax, &TBTWindow::FSIMAX},
            {edit_ReImax, &TBTWindow::RSIMAX},  {edit_Imax, &TBTWindow::IMAX},
            {edit_Imin, &TBTWindow::IMIN},      {edit_Tmax, &TBTWindow::TMAX},
            {edit_OP, &TBTWindow::FS_OP},       {edit_Oa, &TBTWindow::FS_Oa},
            {edit_Ob1, &TBTWindow::FS_Ob1},     {edit_Ob2, &TBTWindow::FS_Ob2},
            {edit_SP1, &TBTWindow::FS_SP1},     {edit_Sa1, &TBTWindow::FS_Sa1},
            {edit_Sa11, &TBTWindow::FS_Sa11},   {edit_Sb1, &TBTWindow::FS_Sb1},
            {edit_SP2, &TBTWindow::FS_SP2},     {edit_Sa2, &TBTWindow::FS_Sa2},
            {edit_Sa22, &TBTWindow::FS_Sa22},   {edit_Sb2, &TBTWindow::FS_Sb2}};
}

// The controls are given by position, first the overhang's and then the two fins', with nothing
// here to name them. A changed order would show values in the wrong fields without an error, since
// most of them have the same type.
kvgui::ProjectionFields TFormVarBTtrans::Projection() const {
    return {chk_Overhang, edit_OP,   edit_Oa,  edit_Ob1, edit_Ob2, chk_Sidewing, edit_SP1,
            edit_Sa1,     edit_Sa11, edit_Sb1, edit_SP2, edit_Sa2, edit_Sa22,    edit_Sb2};
}

// Writes the form into `e`. For nearly each value it asks whether the control still is as it was
// noted: if so, the held value of the element is written, otherwise what the control shows. This
// keeps values that the form can show only in another shape, such as a list index out of range.
// Besides reading, it can correct the glazing and frame U, with a message and a changed control.
void TFormVarBTtrans::StoreToElement(TBTWindow &e) {
    // The element as shown: `e` may be a blank record the check fills.
    const TBTWindow &h = held_;
    for (const auto &[field, key] : TextFields())
        e.*key = Shown.Given(field, h.*key);
    e.EXT_HSE = Shown.Given(chk_hce, h.EXT_HSE);
    e.UGLAS = heldUglas_;
    e.GGLAS = heldGglas_;
    // A glazing U above what the surface films allow (1 / (Rsi + Rse) = 5.88) gives the run the
    // same figures as 5.88 (no gas conductivity reaches it), so only a U a library choice
    // brought in is set to the limit, with its note.
    const auto ug = kv::ParseReal(e.UGLAS);
    // The limit is tested slightly above 5.88 so that the text "5.88" itself cannot trip it by
    // rounding. A library U of 5.9 gives the message and becomes "5.88"; since heldUglas_ is
    // changed as well, another store from the same form stays silent.
    if (heldUglas_ != h.UGLAS && ug && *ug > Real(5.88001)) {
        kv::CurrentUi().MessageBox("NOTE",
                                   "NOTICE: \r\nGlazing U-value out of range!  U-value will be "
                                   "set to maximum of 5.88 [W/m²K]",
                                   kv::MsgIcon::Warning, kv::MsgButtons::Ok);
        e.UGLAS = heldUglas_ = "5.88";
        lb_Ufix->setText("5.88");
    }
    // A frame U typed above the largest (or left empty) is set to the largest with its notice;
    // the run takes any larger one as the largest too.
    const auto uf = kv::ParseReal(e.UFRM);
    // An untouched field is left out, because LoadFromElement may show the largest value there in
    // place of a larger stored one. An empty field has no number to compare and needs its own
    // test. Text that does not parse as a number is not replaced here.
    if (!Shown.Untouched(edit_Uf) && (e.UFRM.empty() || (uf && *uf > WindowFrameUMax))) {
        kv::CurrentUi().MessageBox("NOTE",
                                   "NOTICE: \r\nFrame U-value out of range!  U-value will be "
                                   "set to maximum of 5.88 [W/m²K]",
                                   kv::MsgIcon::Warning, kv::MsgButtons::Ok);
        e.UFRM = WindowFrameUMaxText;
        // The correction is the form's own, so busy_ keeps the new text from being handled as
        // another change by the user.
        const QScopedValueRollback<bool> busy(busy_, true);
        edit_Uf->setText(WindowFrameUMaxText);
    }
    // The lists show the items of the degrees the run uses, and a following window shows its
    // wall's direction: an item the user did not choose leaves the stored one as it is.
    e.ORIENT = Shown.Given(comboOrient, h.ORIENT);
    // Given the held item when the list was not touched. The degree texts are stored separately by
    // the loop over TextFields.
    e.SLOPE = Shown.Given(comboNeigung, h.SLOPE);
    e.FIX_AI = Shown.Given(chk_Fixed_ai, h.FIX_AI);
    e.CHOICE = Shown.Given(combo_Auswahl, h.CHOICE);
    e.ORDIFF = Shown.Given(chkOrientDiff, h.ORDIFF);
    // Not read from a control: storing sets it to 0 whatever the element held before.
    e.CHK_RADDIN = 0;
    e.CHO_FS = Shown.Given(combo_Shading, h.CHO_FS);
    // The sunscreen control's thresholds follow from the zone and the direction, in the run too.
    e.IMAX = kvgui::GreyedByRule(edit_Imax) ? h.IMAX : e.IMAX;
    // The loop over TextFields has already written the shown threshold into e.IMIN. For a greyed
    // field that is the figure computed by RefreshShadingChoice, so the held value has to be put
    // back here, after the loop.
    e.IMIN = kvgui::GreyedByRule(edit_Imin) ? h.IMIN : e.IMIN;
    // A file column the list cannot show (no file, fewer columns) stays until one is picked.
    const auto column = [this](const QComboBox *list, int held, int heldColumn) {
        // An untouched list shows no decision of the user, so the element's column stays even
        // where the list had no item for it.
        if (Shown.Untouched(list))
            return held;
        // A touched list without a selection falls back on heldColumn. That is the loaded column,
        // or -1 after the user has chosen shading from the file anew, when edit_UChange resets it.
        return list->currentIndex() < 0 ? heldColumn : list->currentIndex();
    };
    e.COLFILE = column(combo_extFileFe, h.COLFILE, heldColumnFe_);
    e.COLFILE_RE = column(combo_extFileRe, h.COLFILE_RE, heldColumnRe_);
    // A switch a rule greyed (shading on a tilted window) keeps what the element holds.
    const auto switchValue = [this](const QCheckBox *box, int held) {
        // RefreshShadingDirections clears and greys the switches of a window that is not vertical.
        // Their cleared state is the rule's and not the user's; with the held value, the switches
        // are still there when the window is made vertical again.
        return kvgui::GreyedByRule(box) ? held : Shown.Given(box, held);
    };
    e.HORIZ = static_cast<decltype(e.HORIZ)>(switchValue(chk_Horizont, h.HORIZ));
    e.HDIR = Shown.Given(chk_H_DirRad_only, h.HDIR);
    for (int k = 0; k < 8; ++k)
        for (int c = 0; c < 2; ++c) {
            // The same pairing as in LoadFromElement: c = 0 is the distance, c = 1 the height. For
            // k = 3 and c = 1 the index is 7, shown in row 4, column 2.
            const auto i = static_cast<size_t>(2 * k + c);
            e.FS_Hor[i] = Shown.Given(grid_FsHorizontal, k + 1, c + 1, h.FS_Hor[i]);
        }
    e.FS_DH = Shown.Given(grid_FsHorizontal, 9, 2, h.FS_DH);
    e.OVERH = static_cast<decltype(e.OVERH)>(switchValue(chk_Overhang, h.OVERH));
    e.SIDEW = static_cast<decltype(e.SIDEW)>(switchValue(chk_Sidewing, h.SIDEW));
    e.USER_OP = Shown.Given(chk_UserOptik, h.USER_OP);
    e.FIX_U = Shown.Given(chk_fixedU, h.FIX_U);
    // The glazing's name and id follow the user's choice of glazing or of own optics.
    e.G_NAME = Shown.Given(lb_Description, h.G_NAME);
    e.WIN_ID = Shown.Given(lb_Win_ID, h.WIN_ID);
    // The list works with the count less one, so the held count is shifted before the comparison
    // and shifted back after it. A stored count of 5, which the list cannot show, goes in as 4 and
    // comes out as 5 while the list is untouched.
    e.NPANE = Shown.Given(combo_nPane, h.NPANE - 1) + 1;
    const auto cell = [this](int row, int column, const std::string &held) {
        return Shown.Given(grid_OP, row, column, held);
    };
    // The rows and columns mirror those of LoadFromElement; a change to the grid layout has to be
    // made in both places, or values move to another property on OK.
    for (int p = 0; p < 3; ++p) {
        const auto i = static_cast<size_t>(p);
        e.D[i] = cell(11, p + 1, h.D[i]);
        e.RINV[i] = cell(12, p + 1, h.RINV[i]);
        e.EF[i] = cell(13, p + 1, h.EF[i]);
        e.EB[i] = cell(14, p + 1, h.EB[i]);
    }
    for (int g = 0; g < 2; ++g) {
        const auto i = static_cast<size_t>(g);
        e.D_GAP[i] = cell(16, g + 1, h.D_GAP[i]);
        e.GAS_GAP[i] = cell(17, g + 1, h.GAS_GAP[i]);
        e.COND_GAP[i] = cell(18, g + 1, h.COND_GAP[i]);
    }
    for (int r = 0; r < OptRowCount; ++r)
        for (int c = 0; c < 11; ++c) {
            const auto row = static_cast<size_t>(r), col = static_cast<size_t>(c);
            e.OPT[row][col] = cell(OpticsGridRow[r], c + 1, h.OPT[row][col]);
        }
}

// Shows the area with two decimals, from one of two sources: the numeric record, which ApplyData
// has just renewed, or the text of the element evaluated on the spot. An expression that cannot be
// evaluated gives the error message and " ---" in place of a number.
void TFormVarBTtrans::ShowAreaLabel(bool fromRecord) {
    Real area = 0;
    if (fromRecord) {
        area = work_.Data.Area;
    } else {
        try {
            area = EvalExpression(work_.AREA);
        } catch (const kv::EvalError &e) {
            labelACalc->setText(" ---");
            kv::CurrentUi().MessageBox("ERROR: Area-Calculation", e.what(), kv::MsgIcon::Error,
                                       kv::MsgButtons::Ok);
            return;
        }
    }
    labelACalc->setText(Q(kv::FormatFixed(area, 2)));
    // Zero and negative areas are shown in red: 3 appears as 3.00 in grey, 0 as 0.00 in red. The
    // label only warns; nothing is refused here.
    labelACalc->setStyleSheet(area > 0 ? "color: rgb(96,96,96);" : "color: rgb(255,0,0);");
}

// ---------------------------------------------------------------- changes, OK, closing

void TFormVarBTtrans::DataChanged() {
    // Changes made by the form itself run with busy_ set and must not raise the question about
    // unsaved data at closing.
    if (!busy_)
        SetModified(true);
}

// Common handler for changed controls: `sender` picks the extra work, then the dependent controls
// are refreshed and the form is marked as changed. Changes made by the refresh itself come back
// here with busy_ set and end at the first test.
void TFormVarBTtrans::edit_UChange(QObject *sender) {
    if (busy_)
        return;
    // The layers offered in the chart menu depend on the pane count, so a tick set for the old
    // count could stand for a layer the new glazing does not have.
    if (sender == combo_nPane)
        for (QAction *a : MenuItemTQ7_n)
            a->setChecked(false);
    if (sender == combo_Shading) {
        TData_Zone *zone = FindZoneOfNode(Node());
        // Item 4 needs a zone whose type is not 0. Without a zone the test is passed over, as
        // RefreshShadingChoice then also assumes a type other than 0.
        if (combo_Shading->currentIndex() == 4 && zone && zone->ZONE_TYPE == 0) {
            kv::CurrentUi().MessageBox(
                "",
                "WRONG SELECTION\r\n\r\nNo selection <Sunscreen control according to DIN 4108-2> "
                "possible. Selection will be set to <Radiation-dependent shading-factor>. Check "
                "settings <Evaluation DIN 4108-2> in the zone form for using this option.",
                kv::MsgIcon::Error, kv::MsgButtons::Ok);
            const QScopedValueRollback<bool> busy(busy_, true);
            combo_Shading->setCurrentIndex(1);
        }
        if (combo_Shading->currentIndex() == 3) {
            // The columns belong to the variant's file and may have changed since the lists were
            // filled, so both are built anew. busy_ covers the clearing and filling, which move
            // the current index several times.
            const QScopedValueRollback<bool> busy(busy_, true);
            combo_extFileFe->clear();
            combo_extFileRe->clear();
            TVariantData *v = FindVariantData(Node());
            if (v && v->ExtColumnCount > 0 && !v->NoExtFile)
                for (int i = 0; i < v->ExtColumnCount && i < MaxExtColumns; ++i) {
                    combo_extFileFe->addItem(Q(v->ExtColumnTitles[static_cast<size_t>(i)]));
                    combo_extFileRe->addItem(Q(v->ExtColumnTitles[static_cast<size_t>(i)]));
                }
            // Adding the first title has made it current. Taking the selection back leaves the
            // choice of a column to the user instead of silently using column 0.
            combo_extFileFe->setCurrentIndex(-1);
            combo_extFileRe->setCurrentIndex(-1);
            // Shading from the file chosen anew: its columns are the user's to pick.
            heldColumnFe_ = heldColumnRe_ = -1;
        }
    }
    // Only a message: the choice of the fixed angle stands, and the refresh below shows its field.
    if (sender == chk_Fixed_ai && chk_Fixed_ai->isChecked())
        kv::CurrentUi().MessageBox(
            "NOTE",
            " WARNING: Fixed angle of incidence!\r\n\r\nUse this option for test-runs only!  ",
            kv::MsgIcon::Information, kv::MsgButtons::Ok);
    UpdateBTWindowForm();
    DataChanged();
}

// Takes the form's data over in a fixed order: check, read into work_, show again, convert to
// numbers, pass on to the tree. It returns false without an owner or with invalid input; in the
// second case the errors are shown, the form stays as the user left it and is still marked as
// changed.
bool TFormVarBTtrans::ApplyData() {
    if (!Owner())
        return false;
    ClearMessages();
    ValidationMessages.clear();
    // Fetched to make sure that the node still holds a window. The data themselves go through
    // work_ and AcceptDialog, not through this pointer.
    TBTWindow *element = TreeElement();
    if (!element)
        kv::FatalAssert("pData", WindowModule, 0);
    if (!work_.DialogValidData(ValidationMessages, static_cast<TEditorBase *>(this))) {
        BringToFront();
        ShowInputErrors(S(editName->text()));
        return false;
    }
    // Reached only after the check has passed, so a rejected input does not get into work_, which
    // is also what btnUebernehmenAllClick transfers.
    work_.GetData(static_cast<TEditorBase *>(this));
    // Showing work_ again makes the accepted values the new held ones and notes the controls anew.
    // Without it, the next OK would compare with the values from before this one.
    LoadFromElement(work_);
    // The texts are in work_ already, so a value that does not convert does not stop the OK.
    // Exceptions of another type are passed on to the caller.
    try {
        work_.UpdateNumericData();
    } catch (const WindowConversionError &) {
    }
    // Reads work_.Data.Area, which UpdateNumericData is there to renew; the order of these two
    // steps matters.
    ShowAreaLabel(true);
    Owner()->Commands().AcceptDialog(Node(), static_cast<TEditorBase *>(this));
    // The parent is the wall that holds the window; it is told because one of its children has new
    // data.
    if (Node() && Node()->Parent())
        Owner()->Commands().NotifyChildrenChanged(Node()->Parent());
    SetModified(false);
    return true;
}

// Closes the two pickers before the check, so that they are also gone when the data are refused
// and the error list comes up.
bool TFormVarBTtrans::ValidateAndAccept() {
    panel_orient->hide();
    panel_slope->hide();
    return ApplyData();
}

void TFormVarBTtrans::CancelClick() {
    // X closes the calculator whichever editor it serves.
    if (Tform_equation *calculator = Tform_equation::Instance())
        calculator->close();
    LayerPlayActive = false;
    TEditorBase::CancelClick();
}

void TFormVarBTtrans::ItemEQClick() { Tform_equation::OpenFor(Owner(), this, editArea); }

// The compass label has room only beside a narrow form: it shows up to a width of 720 and goes
// beyond that. At the opening width of 700 it is therefore visible, unless the form's minimum is
// wider than 720.
void TFormVarBTtrans::FormResize() { lb_Kompas->setVisible(width() <= 720); }

// Sets the opening size, at least 700 by 490 and never less than the pages need. A maximised or
// minimised window is left as it is.
void TFormVarBTtrans::SetClientSize() {
    // A maximised window goes on filling the area; restored, it takes the size it had.
    if (QMdiSubWindow *sub = SubWindow(); sub && (sub->isMaximized() || sub->isMinimized()))
        return;
    // Never below what the pages need to show their controls. The shading page scrolls in a
    // window made lower, but opens whole: what its content needs beyond the other pages is added.
    int pages = 0;
    for (int i = 0; i < PageControl->count(); ++i)
        pages = std::max(pages, PageControl->widget(i)->minimumSizeHint().height());
    // A scroll area asks for little height by itself, so the shading page's real need is measured
    // on its content and the difference is added. With a form minimum of 520, pages that need 430
    // and shading content of 480, 50 is added: the form opens 570 high. If the content needs no
    // more than 430, nothing is added.
    int shading = pages;
    if (auto *scroll = ts_Shading->findChild<QScrollArea *>("scroll_Shading")) {
        // Lines that wrap take the height they need at the page's width.
        const QWidget *content = scroll->widget();
        shading = std::max(shading, content->hasHeightForWidth()
                                        ? content->heightForWidth(scroll->viewport()->width())
                                        : content->minimumSizeHint().height());
    }
    // Where the main window's area is lower, the shading page scrolls.
    ResizeClient(QSize(700, 490).expandedTo(minimumSizeHint() + QSize(0, shading - pages)));
}

void TFormVarBTtrans::resizeEvent(QResizeEvent *event) {
    TEditorBase::resizeEvent(event);
    FormResize();
}

// Calls FormShow on each later show but not on the first, because std::exchange returns the old
// value of shown_ while setting it. Spontaneous events come from the window system, for example on
// restoring a minimised window; they end the test early and leave shown_ alone.
void TFormVarBTtrans::showEvent(QShowEvent *event) {
    TEditorBase::showEvent(event);
    // The first show finds the window prepared.
    if (!event->spontaneous() && std::exchange(shown_, true))
        FormShow();
}

// Cuts the ties to the helper windows at closing and not in the destructor alone: Qt deletes the
// form later, and until then neither the schedule window nor the calculator should go on working
// for it.
void TFormVarBTtrans::ReleaseOnClose() {
    Tform_schedule::Release(this);
    if (Tform_equation *calculator = Tform_equation::Instance())
        calculator->AttachToForm(this, nullptr, false);
    Uncount();
}

// Looked up from the node on each call and not stored, so the form holds no pointer that could
// outlive the element. The result is null when the node's element is not a window.
TBTWindow *TFormVarBTtrans::TreeElement() const {
    return dynamic_cast<TBTWindow *>(NodeElement(Node()));
}

void TFormVarBTtrans::btn_HelpClick() {
    // The help opens at the page for the current tab: 51 for the general settings, 54 for shading,
    // 59 for the results.
    const int page = PageControl->currentWidget() == ts_General   ? 51
                     : PageControl->currentWidget() == ts_Shading ? 54
                                                                  : 59;
    ShowHelpDocument(QString::fromStdString(StartFolder.string()), "Manual.pdf", page);
}

// ---------------------------------------------------------------- orientation

void TFormVarBTtrans::EnableOrientationControls(bool own) {
    // The four lines give the plain case; the two fields are then narrowed down below. Each is
    // visible when its list stands on the item for free degrees, and can be edited only if the
    // window also has its own direction. A following window thus shows its wall's degrees in grey.
    edit_Orient->setEnabled(true);
    edit_Slope->setEnabled(true);
    comboOrient->setEnabled(own);
    comboNeigung->setEnabled(own);
    const bool otherOrient = comboOrient->currentIndex() == 9;
    const bool otherSlope = comboNeigung->currentIndex() == 4;
    edit_Orient->setVisible(otherOrient);
    edit_Orient->setEnabled(own && otherOrient);
    edit_Slope->setVisible(otherSlope);
    edit_Slope->setEnabled(own && otherSlope);
}

void TFormVarBTtrans::TakeWallOrientation() {
    // A window with its own direction has nothing to take from the wall.
    if (chkOrientDiff->isChecked())
        return;
    kv::TreeNode *parent = Node() ? Node()->Parent() : nullptr;
    // A window in the tree hangs under a wall. Without one there is no direction to follow, which
    // is treated as a broken tree and not as an input error.
    auto *wall = dynamic_cast<TBTopak *>(NodeElement(parent));
    if (!wall)
        kv::FatalAssert("FormOpakBT", WindowModule, 0);
    const DirectionItems shown =
        DirectionItemsShowing(wall->ORIENT, wall->SLOPE, wall->DEG_ORIENT, wall->DEG_SLOPE);
    int orient = shown.Orient, slope = shown.Slope;
    QString degOrient = Q(wall->DEG_ORIENT), degSlope = Q(wall->DEG_SLOPE);
    // An open wall editor shows the wall's orientation as the user has it now.
    if (auto *editor = dynamic_cast<QWidget *>(wall->Editor)) {
        // The wall editor's controls are found by their object names, so renaming them there cuts
        // this link without a compile error. The values on screen are used only if all four are
        // found; otherwise the stored direction of the wall stands.
        auto *o = editor->findChild<QComboBox *>("comboOrient");
        auto *s = editor->findChild<QComboBox *>("comboNeigung");
        auto *eo = editor->findChild<QLineEdit *>("edit_Orient");
        auto *es = editor->findChild<QLineEdit *>("edit_Slope");
        if (o && s && eo && es) {
            orient = o->currentIndex();
            slope = s->currentIndex();
            degOrient = eo->text();
            degSlope = es->text();
        }
    }
    // Returning when nothing differs keeps the form from being marked as changed just because the
    // wall was looked at.
    if (comboOrient->currentIndex() == orient && comboNeigung->currentIndex() == slope &&
        edit_Orient->text() == degOrient && edit_Slope->text() == degSlope)
        return;
    {
        // The four settings are one change: busy_ holds back the handlers in between, when list
        // and degrees do not match yet, and DataChanged is called once after the block.
        const QScopedValueRollback<bool> busy(busy_, true);
        comboOrient->setCurrentIndex(orient);
        comboNeigung->setCurrentIndex(slope);
        edit_Orient->setText(degOrient);
        edit_Slope->setText(degSlope);
    }
    DataChanged();
}

// Offers the window a new orientation from outside. It is taken only if the window follows its
// wall; the result is true if the window has its own direction and so kept it. The refresh runs in
// both cases, and this function itself does not mark the form as changed.
bool TFormVarBTtrans::SetOrientation(int index, const std::string &degrees) {
    const bool own = chkOrientDiff->isChecked();
    if (!own) {
        const QScopedValueRollback<bool> busy(busy_, true);
        comboOrient->setCurrentIndex(index);
        edit_Orient->setText(Q(degrees));
    }
    UpdateBTWindowForm();
    return own;
}

// The counterpart of SetOrientation for the slope, with the same meaning of the result: false says
// that the given slope was taken.
bool TFormVarBTtrans::SetSlope(int index, const std::string &degrees) {
    const bool own = chkOrientDiff->isChecked();
    if (!own) {
        const QScopedValueRollback<bool> busy(busy_, true);
        comboNeigung->setCurrentIndex(index);
        edit_Slope->setText(Q(degrees));
    }
    UpdateBTWindowForm();
    return own;
}

// Brings the scroll bar and the picture in line with the typed degrees, and opens the picker if
// asked to. It works in whole degrees: "45" is taken, "45.5" brings the message. An empty field is
// reported only when the picker is to be opened, so clearing the field while typing stays quiet.
void TFormVarBTtrans::UpdatePicker(QLineEdit *sender, bool open) {
    const auto value = kv::ParseInt(S(sender->text()));
    if (!value) {
        if (!sender->text().isEmpty() || open)
            kv::ShowMessage("'" + S(sender->text()) + "' is not a valid integer value");
        return;
    }
    const bool orient = sender == edit_Orient;
    QScrollBar *bar = orient ? ScrollBar_Orient : ScrollBar_Slope;
    // A Qt scroll bar holds its value within its range. The picture below takes the angle back
    // from the bar and not from the text, so the two agree even when the typed number lies outside
    // that range.
    bar->setValue(static_cast<int>(*value));
    if (open)
        (orient ? panel_orient : panel_slope)->show();
    (orient ? img_Orient : img_Slope)->SetAngle(bar->value(), orient);
}

// ---------------------------------------------------------------- refresh

int TFormVarBTtrans::Panes() const { return combo_nPane->currentIndex() + 1; }

// Brings all dependent controls in line with the present input. The order counts: the orientation
// step writes the degree texts that the shading steps read; the direction step may clear switches
// that the projection panels and the tab title look at; and the shading choice may move the list
// to another item before the tab is named. busy_ is set throughout, so these changes neither call
// the handlers' work again nor mark the form as changed.
void TFormVarBTtrans::UpdateBTWindowForm() {
    const QScopedValueRollback<bool> busy(busy_, true);
    TData_Zone *zone = FindZoneOfNode(Node());
    TVariantData *variant = FindVariantData(Node());
    RefreshFilmCoefficients();
    RefreshOrientationAndSlope();
    RefreshFixedAngleOfIncidence();
    RefreshShadingDirections();
    RefreshShadingChoice(zone, variant);
    RefreshProjectionPanels();
    RefreshShadingTab();
    RefreshGlazing();
    RefreshResultChartSeries();
}

// The outside coefficient has a field only when the user fixes it; otherwise the label shows the
// wind formula in its place. Hiding the field keeps its text, so it is there again when the box is
// ticked.
void TFormVarBTtrans::RefreshFilmCoefficients() {
    panel_Info_hc->hide();
    btn_Info_hc->setText("?");
    if (chk_hce->isChecked()) {
        editHce->show();
        lb_hce->setText(QString::fromUtf8("hce [W/m²K]"));
    } else {
        editHce->hide();
        lb_hce->setText(QString::fromUtf8("hce [W/m²K] = 4 + 4 * v"));
    }
}

// The window's own direction, where it differs from its wall's.
void TFormVarBTtrans::RefreshOrientationAndSlope() {
    // Both fields start from hidden and enabled, so the cases below need to state only what
    // differs and nothing is left over from the previous choice.
    edit_Orient->hide();
    edit_Slope->hide();
    edit_Orient->setEnabled(true);
    edit_Slope->setEnabled(true);
    const int oi = comboOrient->currentIndex(), si = comboNeigung->currentIndex();
    if (chkOrientDiff->isChecked()) {
        if (oi == 9)
            edit_Orient->show();
        if (si == 4)
            edit_Slope->show();
        // A horizontal window has neither orientation nor slope, so both degree texts become "0".
        // This happens only for a direction of its own; the texts taken from a wall are left as
        // they came.
        if (oi == 0) {
            comboNeigung->setEnabled(false);
            edit_Orient->hide();
            edit_Orient->setText("0");
            edit_Slope->hide();
            edit_Slope->setText("0");
        } else {
            comboNeigung->setEnabled(true);
            // For a fixed item the degrees follow the list. Item 9 is left out on purpose of the
            // range, so the number typed by the user is not overwritten.
            if (oi >= 1 && oi <= 8)
                edit_Orient->setText(Q(OrientDegreesOfItem(oi)));
            if (si >= 0 && si <= 3)
                edit_Slope->setText(Q(SlopeDegreesOfItem(si)));
        }
    } else {
        // The window follows its wall: free degrees are shown for information but cannot be
        // changed here.
        if (oi == 9) {
            edit_Orient->show();
            edit_Orient->setEnabled(false);
        }
        if (si == 4) {
            edit_Slope->show();
            edit_Slope->setEnabled(false);
        }
    }
    // A horizontal window has no slope to choose, whether its direction is its own or its wall's.
    if (oi == 0) {
        comboNeigung->setEnabled(false);
        edit_Orient->hide();
        edit_Slope->hide();
    }
}

// The field for the angle and the longer label with its explanation appear together, only while
// the angle is fixed.
void TFormVarBTtrans::RefreshFixedAngleOfIncidence() {
    if (chk_Fixed_ai->isChecked()) {
        chk_Fixed_ai->setText(
            QString::fromUtf8("Fixed angle of incidence (0°: perpendicular)     ai [°] "));
        edit_ai->show();
    } else {
        chk_Fixed_ai->setText("Fixed angle of incidence ");
        edit_ai->hide();
    }
}

// The compass labels and horizon sectors of the direction; shading by horizon, overhang and
// fins only for a vertical window.
void TFormVarBTtrans::RefreshShadingDirections() {
    // The window counts as vertical when its slope reads 90, and also when the text gives no whole
    // number, for instance while the field is empty. A slope of 45 makes it tilted.
    const auto slope = kv::ParseInt(S(edit_Slope->text()));
    const bool upright = !(slope && *slope != 90);
    const std::pair<QCheckBox *, int> switches[] = {
        {chk_Horizont, work_.HORIZ}, {chk_Overhang, work_.OVERH}, {chk_Sidewing, work_.SIDEW}};
    // For a vertical window the switches are given the values in work_, so those that the rule for
    // tilted windows had cleared can come back.
    if (upright)
        kvgui::OpenSwitchesAsHeld(switches);
    // Shown first and hidden again only for a tilted window. RefreshProjectionPanels, which runs
    // later, reads this hidden state to decide whether the box may appear.
    chk_H_DirRad_only->setVisible(true);
    lb_NoHorizontShading->hide();
    lb_NoOverShading->hide();
    lb_NoSideShading->hide();
    const OrientationLabels labels =
        OrientationLabelsFor(comboOrient->currentIndex(), S(edit_Orient->text()));
    lb_OriHor->setText(Q(labels.Hor));
    lb_OriSA->setText(Q(labels.SA));
    lb_OriSU->setText(Q(labels.SU));
    lb_OriOver->setText(Q(labels.Over));
    lb_OriSide1->setText(Q(labels.Over));
    lb_OriSide2->setText(lb_OriSide1->text());
    if (!upright) {
        // Told once, when a switch that was open meets the rule.
        bool told = false;
        // Must be asked before the switches are greyed below. On the next refresh they are greyed
        // already, so the message does not come again while the window stays tilted.
        for (const auto &[box, held] : switches)
            told = told || (box->isChecked() && !kvgui::GreyedByRule(box));
        if (told)
            kv::CurrentUi().MessageBox("WARNING",
                                       "Horizontal-, overhang-, and sidewing shading will be "
                                       "ignored \r\nwhen using non-perpendicular orientations!",
                                       kv::MsgIcon::Warning, kv::MsgButtons::Ok);
        // The rule's result is shown, no choice of the user: the window keeps its switches.
        for (const auto &[box, held] : switches) {
            // With its signals blocked the box can be cleared without a handler taking it for a
            // click. StoreToElement recognises the greyed box and keeps the held value.
            const QSignalBlocker quiet(box);
            box->setChecked(false);
            box->setEnabled(false);
        }
        chk_H_DirRad_only->hide();
        lb_NoHorizontShading->setText("Horizontal shading only for vertical slope (90°) permitted");
        lb_NoOverShading->setText("Overhang shading only for vertical slope (90°) permitted");
        lb_NoSideShading->setText("Sidewing shading only for vertical slope (90°) permitted");
        lb_NoHorizontShading->show();
        lb_NoOverShading->show();
        lb_NoSideShading->show();
    }
    const auto theta = kv::ParseInt(S(edit_Orient->text()));
    // The horizon is divided anew around the window's direction. Without a whole number of
    // degrees, the sector texts stay as they were.
    if (theta) {
        // Nine bounds enclose the eight sectors: the grid gets one text per sector in rows 1 to 8,
        // the picture one label per bound.
        const auto bounds = HorizonSectorBounds(static_cast<int>(*theta));
        for (int k = 1; k <= 8; ++k)
            WinParts::SetCell(grid_FsHorizontal, k, 0, HorizonSectorRowText(bounds, k));
        for (int i = 0; i < 9; ++i)
            lb_HS[static_cast<size_t>(i)]->setText(
                Q(AngleText(bounds[static_cast<size_t>(i)]) + "°"));
    }
}

// The kind of shading device and its panel; the sunscreen control needs the zone's evaluation.
void TFormVarBTtrans::RefreshShadingChoice(const TData_Zone *zone, const TVariantData *variant) {
    // The zone has its type twice, as converted number and as entered in its form. If either is 0,
    // the sunscreen control cannot stay chosen. A missing zone counts as type 1, so the choice is
    // not taken away for lack of information.
    const int zoneTypeNumeric = zone ? zone->ZoneData.ZONE_TYPE : 1;
    const int zoneTypeEntered = zone ? zone->ZONE_TYPE : 1;
    if (zoneTypeNumeric == 0 && combo_Shading->currentIndex() == 4)
        combo_Shading->setCurrentIndex(1);
    if (zoneTypeEntered == 0 && combo_Shading->currentIndex() == 4)
        combo_Shading->setCurrentIndex(1);
    // Without the zone's evaluation the sunscreen control is shown grey.
    combo_Shading->setItemData(
        4, zoneTypeEntered == 0 ? QVariant(QColor(128, 128, 128)) : QVariant(), Qt::ForegroundRole);
    // Read only after the two corrections above, so the panels belong to the item that is really
    // selected.
    const int cho = combo_Shading->currentIndex();
    img_SZ->hide();
    // With no item selected the panels keep their last state. Otherwise one of them is visible;
    // items 1 and 4 share panel_T, as both work with radiation thresholds.
    if (cho >= 0) {
        img_SZ->setVisible(cho == 2 && variant && variant->VarData.DaylightSaving);
        panel_extShade->setVisible(cho == 0);
        panel_T->setVisible(cho == 1 || cho == 4);
        panel_Schedule->setVisible(cho == 2);
        panel_extFile->setVisible(cho == 3);
        // For the sunscreen control the thresholds are computed below and not typed, so their
        // fields are greyed. StoreToElement then leaves the element's own thresholds in place.
        edit_Imax->setEnabled(cho != 4);
        edit_Imin->setEnabled(cho != 4);
        if (cho != 3)
            lb_NoExtFile->hide();
        DrawExtFileShading();
    }
    const auto theta = kv::ParseInt(S(edit_Orient->text()));
    // Both thresholds get the same text, derived from the zone type and the whole degrees of the
    // orientation. Without a readable orientation the old texts remain.
    if (cho == 4 && theta) {
        const QString t = Q(SunscreenThresholdText(zoneTypeNumeric, static_cast<int>(*theta)));
        edit_Imax->setText(t);
        edit_Imin->setText(t);
    }
}

// The horizon grid and the overhang's and fins' distances, held within the window's size.
void TFormVarBTtrans::RefreshProjectionPanels() {
    panel_HL->hide();
    const bool hor = chk_Horizont->isChecked();
    // The horizon's grid, its marker and the box for direct radiation follow the horizon switch,
    // which RefreshShadingDirections may just have cleared for a tilted window.
    grid_FsHorizontal->setVisible(hor);
    // The box's own state: the page may be off screen during the refresh.
    chk_H_DirRad_only->setVisible(hor && !chk_H_DirRad_only->isHidden());
    lb_ON_h->setVisible(hor);
    // Checks a distance only when it is negative; positive ones, empty fields and unreadable texts
    // pass. The bound is the window's size times a factor: a fin distance with H = 1.5 is held
    // against 0.75, an overhang distance with L = 1.5 against the full 1.5. Without a readable
    // size there is nothing to check against.
    auto limit = [](QLineEdit *field, QLineEdit *size, Real factor, const char *text) {
        const auto v = kv::ParseReal(S(field->text()));
        if (!v || *v >= 0)
            return;
        const auto sz = kv::ParseReal(S(size->text()));
        if (!sz)
            return;
        if (auto corrected = NegativeDistanceCorrection(*v, *sz * factor)) {
            kv::CurrentUi().MessageBox("ERROR", text, kv::MsgIcon::Error, kv::MsgButtons::Ok);
            field->setText(Q(*corrected));
        }
    };
    if (chk_Overhang->isChecked()) {
        // panel_HL serves the overhang and the sidewing page alike. It was hidden at the start and
        // is shown only for the page that is in front, and only while that kind of shading is on.
        if (pc_Shading->currentWidget() == ts_Overhang)
            panel_HL->show();
        lb_ON_o->show();
        limit(edit_Ob1, edit_L, 1, OverhangB1LimitText);
        limit(edit_Ob2, edit_L, 1, OverhangB2LimitText);
    } else {
        lb_ON_o->hide();
    }
    if (chk_Sidewing->isChecked()) {
        if (pc_Shading->currentWidget() == ts_Sidewing)
            panel_HL->show();
        lb_ON_s->show();
        limit(edit_Sa1, edit_H, Real(0.5), FinA1LimitText);
        limit(edit_Sa2, edit_H, Real(0.5), FinA2LimitText);
    } else {
        lb_ON_s->hide();
    }
}

// The shading page's tab names what shades the window.
void TFormVarBTtrans::RefreshShadingTab() {
    // Worked out after the shading choice and the switches have been settled, so that the title
    // names what remains in force and not what a rule has just taken away.
    const ShadingTabState tab = ShadingTabStateOf(
        combo_Shading->currentIndex(), chk_Horizont->isChecked(), chk_Overhang->isChecked(),
        chk_Sidewing->isChecked(), S(edit_FeConst->text()), S(edit_FeImax->text()));
    PageControl->setTabText(PageControl->indexOf(ts_Shading), Q(tab.Caption()));
    lb_ON_ext->setVisible(tab.BlindMarker);
}

void TFormVarBTtrans::RefreshGlazing() {
    lb_Anm->hide();
    combo_Auswahl->setToolTip(combo_Auswahl->currentText());
    ApplyGlazingRules();
}

// Hourly chart: the series the menu asks for.
void TFormVarBTtrans::RefreshResultChartSeries() {
    // The menu acts on one axis group at a time: series 5 to 13 with the left axis ticked, 0 to 4
    // with the right. A group whose axis is not ticked is not touched here.
    if (MenuItemTQleftAxis->isChecked()) {
        transGraph->SetSeriesVisible(5, MenuItemTQ[5]->isChecked());
        transGraph->SetSeriesVisible(6, MenuItemTQ[6]->isChecked());
        // The captions depend on the pane count. A menu item without a caption belongs to a layer
        // this glazing does not have and is hidden.
        const auto captions = LayerItemCaptions(Panes());
        for (int i = 0; i < 5; ++i) {
            QAction *a = MenuItemTQ7_n[static_cast<size_t>(i)];
            a->setVisible(!captions[static_cast<size_t>(i)].empty());
            if (!captions[static_cast<size_t>(i)].empty())
                a->setText(Q(captions[static_cast<size_t>(i)]));
        }
        // Series 7 stands for the layers as a whole and has no single tick: it is drawn by
        // combo_TQlayerChange as soon as one layer is ticked, and hidden when none is.
        bool anyLayer = false;
        for (QAction *a : MenuItemTQ7_n)
            anyLayer = anyLayer || a->isChecked();
        if (anyLayer)
            combo_TQlayerChange();
        else
            transGraph->SetSeriesVisible(7, false);
        for (int i = 8; i <= 13; ++i)
            transGraph->SetSeriesVisible(i, MenuItemTQ[static_cast<size_t>(i)]->isChecked());
    }
    if (MenuItemTQrightAxis->isChecked())
        for (int i = 0; i <= 4; ++i)
            transGraph->SetSeriesVisible(i, MenuItemTQ[static_cast<size_t>(i)]->isChecked());
}

// Switches the glazing part between two states. With a library glazing the list is open, the table
// is hidden and read-only, and the chart is shown. With the user's own optics it is the other way
// round, and the glazing rules are applied to the table's values.
void TFormVarBTtrans::ApplyGlazingRules() {
    if (!chk_UserOptik->isChecked()) {
        chart_opticalProp->show();
        combo_Auswahl->setEnabled(true);
        combo_nPane->setEnabled(false);
        ShowGraphic->setChecked(true);
        Deletetable1->setEnabled(false);
        Deletetable1->setVisible(false);
        mi_CopyTable->setEnabled(false);
        mi_InsertTable->setEnabled(false);
        grid_OP->hide();
        grid_OP->setEditTriggers(QAbstractItemView::NoEditTriggers);
        return;
    }
    chart_opticalProp->hide();
    ShowGraphic->setChecked(false);
    Deletetable1->setEnabled(true);
    Deletetable1->setVisible(true);
    mi_CopyTable->setEnabled(true);
    // Pasting is offered only when the last grid copied inside the program came from a window's
    // optical table; OpticMenuCopyTableClick leaves that mark.
    mi_InsertTable->setEnabled(kv::Shared().lb_GridKind == "winBT");
    combo_Auswahl->setEnabled(false);
    combo_nPane->setEnabled(true);
    grid_OP->show();
    grid_OP->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
    // Own optics are no library glazing and so have no id or name from it. During loading this
    // runs before the controls are noted, so an element that already has its own optics keeps the
    // name and id stored with it.
    lb_Win_ID->setText("---");
    lb_Description->setText("User Settings");
    chart_opticalProp->chart()->setTitle("User Settings");
    const int panes = Panes();
    PaintOpticsGrid(panes);
    // Without a valid pane count it is not known which cells count, so the table is painted but
    // its values are not changed.
    if (panes < 1 || panes > 3)
        return;
    GlazingTable table;
    // The rules work on a copy of the grid with the same row and column numbers, titles included,
    // and the result is written back in one go.
    for (int r = 0; r < 19; ++r)
        for (int c = 0; c < 12; ++c)
            table[static_cast<size_t>(r)][static_cast<size_t>(c)] = WinParts::Cell(grid_OP, r, c);
    ApplyGlazingRulesWithBox(table, panes);
    // Column 0 and the rows 0, 10 and 15 hold titles and are left out of the writing back.
    for (int r = 0; r < 19; ++r)
        for (int c = 1; c < 12; ++c)
            if (r != 0 && r != 10 && r != 15)
                WinParts::SetCell(grid_OP, r, c,
                                  table[static_cast<size_t>(r)][static_cast<size_t>(c)]);
}

// Cells without an input for the pane count are drawn in the button face, the title rows of the
// pane and gap blocks in blue-grey, the visible-light rows (information only) in light blue.
void TFormVarBTtrans::PaintOpticsGrid(int panes) {
    // Goes through the cells from general to special: white first, then grey for what the pane
    // count leaves unused, then the fixed colours, which win over the grey. With one pane, row 5
    // (Abs-2) is grey; with two panes, row 12 is white in columns 1 and 2 and grey from column 3,
    // and the gap rows keep only column 1.
    const QColor face = palette().color(QPalette::Button);
    for (int r = 1; r < 19; ++r)
        for (int c = 1; c < 12; ++c) {
            QColor colour = Qt::white;
            if (panes == 1 && (((r == 5 || r == 6)) || (r >= 11 && r <= 14 && c >= 2) || r >= 16))
                colour = face;
            if (panes == 2 && ((r == 6) || (r >= 11 && r <= 14 && c >= 3) || (r >= 16 && c >= 2)))
                colour = face;
            if (r == 10 || r == 15)
                colour = QColor(154, 166, 190);
            else if ((r >= 11 && c >= 4) || (r >= 16 && c >= 3))
                colour = face;
            else if (r >= 7 && r <= 9)
                colour = QColor(219, 231, 242);
            if (QTableWidgetItem *item = grid_OP->item(r, c))
                item->setBackground(colour);
            else {
                // A cell of the table widget has no item until one is set, so a colour needs a new
                // one. The grid takes ownership of it.
                auto *fresh = new QTableWidgetItem;
                fresh->setBackground(colour);
                grid_OP->setItem(r, c, fresh);
            }
        }
}

// ---------------------------------------------------------------- glazing

void TFormVarBTtrans::comboRahmenGruppeChange(QObject *sender) {
    // A press on the glazing controls also closes the pickers, even when the change comes from the
    // form itself and the rest is skipped.
    panel_orient->hide();
    panel_slope->hide();
    if (busy_)
        return;
    // Going back to the library replaces the values in the table, so the user is asked first. Any
    // answer but Yes ticks the box again and leaves the table alone.
    if (sender == chk_UserOptik && !chk_UserOptik->isChecked()) {
        const kv::MsgAnswer a = kv::CurrentUi().MessageBox(
            "NOTE", " Reload optical properties from glazing-library into table ?   ",
            kv::MsgIcon::Question, kv::MsgButtons::YesNo);
        if (a != kv::MsgAnswer::Yes) {
            chk_UserOptik->setChecked(true);
            return;
        }
    }
    for (QAction *a : MenuItemTQ7_n)
        a->setChecked(false);
    // Only a library glazing that is really chosen is read. With own optics, or with no entry
    // selected, the table stays and only the dependent controls are refreshed below.
    if (!chk_UserOptik->isChecked() && combo_Auswahl->currentIndex() >= 0) {
        const std::string entry = combo_Auswahl->currentText().toLatin1().toStdString();
        const std::string id = LibraryEntryId(entry);
        // The file is read anew for each choice, so a library changed while the form is open is
        // taken as it is now.
        std::vector<std::string> lines;
        WindowLibraryGlazing glazing;
        const std::filesystem::path file = WindowLibraryFile(StartFolder);
        const bool found = ReadWindowLibrary(file, lines) && FindLibraryGlazing(lines, id, glazing);
        if (found && glazing.Fault) {
            // A damaged row would give numbers the library does not hold: nothing is taken,
            // and the editor shows what it showed before the choice.
            kv::CurrentUi().MessageBox("ERROR: Window Library",
                                       LibraryFaultText(file, glazing.Fault), kv::MsgIcon::Error,
                                       kv::MsgButtons::Ok);
            const QScopedValueRollback<bool> busy(busy_, true);
            // What goes back depends on what the user touched: the box for own optics is ticked
            // again, or the list returns to the last choice that could be read. The table has not
            // been written at this point.
            if (sender == chk_UserOptik)
                chk_UserOptik->setChecked(true);
            else
                combo_Auswahl->setCurrentIndex(glazingChoice_);
            UpdateBTWindowForm();
            return;
        }
        // Set only after the damaged row has been ruled out; this choice becomes the one to return
        // to the next time.
        glazingChoice_ = combo_Auswahl->currentIndex();
        combo_Auswahl->setToolTip(combo_Auswahl->currentText());
        // The g-value is taken from the text of the list entry; the U-value comes with the library
        // row below.
        heldGglas_ = LibraryEntryG(entry);
        lb_g->setText(Q(heldGglas_));
        if (found) {
            // A library row fills many cells one after another. busy_ makes this one change,
            // reported once at the end, and no rule sees a half-filled table.
            const QScopedValueRollback<bool> busy(busy_, true);
            lb_Win_ID->setText(Q(glazing.Id));
            lb_Description->setText(QString::fromLatin1(glazing.Description.c_str()));
            chart_opticalProp->chart()->setTitle(lb_Description->text());
            const auto panes = kv::ParseInt(glazing.Panes);
            combo_nPane->setCurrentIndex(
                panes && *panes >= 1 && *panes <= 3 ? static_cast<int>(*panes) - 1 : -1);
            for (int p = 0; p < 3; ++p) {
                WinParts::SetCell(grid_OP, 11, p + 1, glazing.Thickness[static_cast<size_t>(p)]);
                WinParts::SetCell(grid_OP, 12, p + 1, glazing.Conductance[static_cast<size_t>(p)]);
                WinParts::SetCell(grid_OP, 13, p + 1, glazing.EmisOut[static_cast<size_t>(p)]);
                WinParts::SetCell(grid_OP, 14, p + 1, glazing.EmisIn[static_cast<size_t>(p)]);
            }
            for (int g = 0; g < 2; ++g) {
                WinParts::SetCell(grid_OP, 16, g + 1, glazing.GapWidth[static_cast<size_t>(g)]);
                WinParts::SetCell(grid_OP, 17, g + 1, glazing.Gas[static_cast<size_t>(g)]);
                WinParts::SetCell(grid_OP, 18, g + 1,
                                  glazing.GapConductivity[static_cast<size_t>(g)]);
            }
            for (int r = 0; r < OptRowCount; ++r)
                for (int c = 0; c < 11; ++c)
                    WinParts::SetCell(
                        grid_OP, OpticsGridRow[r], c + 1,
                        glazing.Optics[static_cast<size_t>(r)][static_cast<size_t>(c)]);
            // Held here for StoreToElement, which compares it with the element's U and sets a new
            // one above the limit to 5.88.
            heldUglas_ = glazing.U;
            lb_Ufix->setText(Q(glazing.U));
        }
    }
    DataChanged();
    UpdateBTWindowForm();
}

void TFormVarBTtrans::OpticMenuDelTableClick() {
    // The table belongs to the library while own optics are off and must not be emptied then.
    if (!chk_UserOptik->isChecked())
        return;
    {
        const QScopedValueRollback<bool> busy(busy_, true);
        // The three blocks are the value cells of the grid: angles by optical row, three panes,
        // two gaps. The title rows 0, 10 and 15 and column 0 are left out.
        for (int r = 1; r <= 9; ++r)
            for (int c = 1; c <= 11; ++c)
                WinParts::SetCell(grid_OP, r, c, "0.0");
        for (int r = 11; r <= 14; ++r)
            for (int c = 1; c <= 3; ++c)
                WinParts::SetCell(grid_OP, r, c, "0.0");
        for (int r = 16; r <= 18; ++r)
            for (int c = 1; c <= 2; ++c)
                WinParts::SetCell(grid_OP, r, c, "0.0");
    }
    // After the block busy_ is false again. The refresh applies the glazing rules to the emptied
    // table, and DataChanged then counts.
    UpdateBTWindowForm();
    DataChanged();
}

// Copies the table twice: as text with tabs and line ends to the system clipboard, for use in
// other programs, and cell by cell to the shared grid, from which mi_InsertTableClick fills
// another window's table.
void TFormVarBTtrans::OpticMenuCopyTableClick() {
    QString text = "Optical Properties:\r\nWindow: " + combo_Auswahl->currentText() + "\r\n\r\n";
    kv::MainShared &sh = kv::Shared();
    sh.grid_ZA.assign(19, std::vector<std::string>(12));
    for (int r = 0; r < 19; ++r) {
        for (int c = 0; c < 12; ++c) {
            const std::string cell = WinParts::Cell(grid_OP, r, c);
            text += Q(cell) + "\t";
            sh.grid_ZA[static_cast<size_t>(r)][static_cast<size_t>(c)] = cell;
        }
        text += "\r\n";
    }
    QApplication::clipboard()->setText(text);
    // The mark says whose layout the shared grid has. mi_InsertTableClick refuses a grid of
    // another kind, which would put values into the wrong rows.
    sh.lb_GridKind = "winBT";
    sh.lb_Grid_TabCol.clear();
}

void TFormVarBTtrans::mi_InsertTableClick() {
    const kv::MainShared &sh = kv::Shared();
    // Tested again although the menu item is greyed by the same mark: the shared grid may have
    // been filled from elsewhere since the last refresh.
    if (sh.lb_GridKind != "winBT")
        return;
    {
        const QScopedValueRollback<bool> busy(busy_, true);
        // The limits come from both sides, the copied grid and this table, so a smaller copy fills
        // only its own part.
        for (size_t r = 0; r < sh.grid_ZA.size() && r < 19; ++r)
            for (size_t c = 0; c < sh.grid_ZA[r].size() && c < 12; ++c)
                WinParts::SetCell(grid_OP, static_cast<int>(r), static_cast<int>(c),
                                  sh.grid_ZA[r][c]);
    }
    DataChanged();
}

void TFormVarBTtrans::mi_ClearHorShadeTableClick() {
    {
        // The cells are emptied as one change, reported by DataChanged after the block.
        const QScopedValueRollback<bool> busy(busy_, true);
        for (int r = 1; r <= 9; ++r)
            for (int c = 1; c <= 2; ++c)
                WinParts::SetCell(grid_FsHorizontal, r, c, "0.0");
    }
    DataChanged();
}

// Decides whether a typed character may go into cell (r, c). A false result with a text in
// `refusal` means that the cell takes no input at all; false with `refusal` untouched means that
// just this character is not accepted, or that the cell is full.
bool TFormVarBTtrans::OpticsKeyAllowed(int r, int c, QChar ch, QString &refusal) const {
    const int panes = Panes();
    if (panes < 1 || panes > 3)
        return true;
    bool cell = false, freeText = false;
    if (r >= 1 && r <= 9)
        cell = c >= 1 && r <= (panes == 1 ? 7 : panes == 2 ? 8 : 9);
    else if (r >= 11 && r <= 14)
        cell = c >= 1 && c <= panes;
    else if (r >= 16 && r <= 18)
        cell = c >= 1 && c <= panes - 1;
    // The gas row is the one place for text; the other cells take digits and the point. It needs a
    // gap, so at least two panes: with panes = 2, gap rows accept column 1, with panes = 3 columns
    // 1 and 2.
    freeText = r == 17 && panes > 1;
    if (!cell) {
        refusal = "No input possible. Select an other cell!  ";
        return false;
    }
    const ushort u = ch.unicode();
    // Backspace and delete come before the test for length, since otherwise a full cell could not
    // be shortened.
    if (u == 8 || u == 127)
        return true;
    if (!freeText && !(ch.isDigit() || ch == '.'))
        return false;
    // The cell is tested before the character is added, so a text can grow to eight characters and
    // the ninth is refused.
    if (WinParts::Cell(grid_OP, r, c).size() >= 8)
        return false;
    // Abs-2 and Abs-3 belong to the second and third pane: one pane closes rows 5 and 6, two panes
    // close row 6. These are the rows PaintOpticsGrid shows in grey.
    if ((panes == 1 && (r == 5 || r == 6)) || (panes == 2 && r == 6)) {
        refusal = "No input possible. Select an other row!  ";
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- transfer

void TFormVarBTtrans::btnUebernehmenAllClick() {
    // The gate is given this click as the action to repeat, and the text for a command called
    // during a run. If it is closed, nothing is transferred by this call.
    const kv::CommandGate gate(Again([this] { btnUebernehmenAllClick(); }),
                               kv::TextOptionDuringRun);
    if (gate.Closed())
        return;
    // The transfer sends work_, which holds the data as of the last load or OK. Changes still
    // standing in the controls would be missing from it, so the user has to accept them first.
    if (IsModified()) {
        kv::CurrentUi().MessageBox(
            "ERROR", "Data in form not updated ! \r\n\r\n Press <Accept> before using this option",
            kv::MsgIcon::Error, kv::MsgButtons::Ok);
        return;
    }
    TransferToMarkedWindows(work_, Node());
}

// Takes another window's data into this open editor. The window keeps its own choice between
// following the wall and having a direction of its own, because ORDIFF is put back after the
// transfer; loading then shows the wall's direction if it follows. Since work_ is passed to
// LoadFromElement itself, no copying takes place there.
bool TFormVarBTtrans::TransferToForm(const TBTWindow &source) {
    TBTWindow kept = work_;
    TransferWindowData(work_, source);
    work_.ORDIFF = kept.ORDIFF;
    LoadFromElement(work_);
    return true;
}

// ---------------------------------------------------------------- registration

void RegisterWindowForm() {
    // Ties the class name to this form and the window element. The constructor hands the same name
    // to its base, so the two have to stay equal.
    kvgui::RegisterEditorForm<TFormVarBTtrans, TBTWindow>(WindowEditorClass);
}
