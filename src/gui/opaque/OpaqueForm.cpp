// The opaque element's editor: set-up, the mapping between the element and the controls,
// OK and closing, the refresh of dependent controls, the view buttons and transfer.
#include "gui/opaque/OpaqueForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <optional>
#include <tuple>

#include "core/base/Numbers.h"
#include "core/libraries/WallLibrary.h"
#include "core/opaque/OpaqueResults.h"
#include "core/opaque/OpaqueTransfer.h"
#include "core/platform/FatalAssert.h"
#include "core/platform/Globals.h"
#include "core/platform/MessageList.h"
#include "core/platform/RunState.h"
#include "core/platform/UiPort.h"
#include "core/shell/CommandGate.h"
#include "core/shell/MainShared.h"
#include "core/tree/LayerDivisionSum.h"
#include "core/variant/ResultInputs.h"
#include "core/variant/VariantElement.h"
#include "core/window/WindowEditorRules.h"
#include "core/window/WindowElement.h"
#include "core/zone/ZoneElement.h"
#include "gui/DocumentViewer.h"
#include "gui/EditorWidgets.h"
#include "gui/FormLook.h"
#include "gui/MarkedSiblingsWatch.h"
#include "gui/ProjectionFields.h"
#include "gui/TreeWindow.h"
#include "gui/layers/ExtColumnList.h"
#include "gui/layers/LayerGrid.h"
#include "gui/opaque/OpaqueFormParts.h"
#include "gui/results/ResultPage.h"

using namespace OpakParts;

bool LayerTempPlay = false;

OpakEditorHooks &OpakHooks() {
    static OpakEditorHooks hooks;
    return hooks;
}

namespace {

// The title rows and columns of a grid whose titles are ordinary cells take a colour.
void FixedCells(QTableWidget *g, int rows, int columns, const QColor &colour) {
    for (int r = 0; r < g->rowCount(); ++r)
        for (int c = 0; c < g->columnCount(); ++c) {
            if (r >= rows && c >= columns)
                continue;
            QTableWidgetItem *i = g->item(r, c);
            if (!i) {
                i = new QTableWidgetItem;
                g->setItem(r, c, i);
            }
            i->setBackground(colour);
        }
}

// The resize mark in the window's corner.
QPixmap GripPicture() {
    QPixmap pm(12, 12);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(96, 96, 96));
    for (int k = 3; k < 12; k += 3)
        p.drawLine(k, 11, 11, k);
    return pm;
}

} // namespace

// ---------------------------------------------------------------- construction

TFormVarBTopak::TFormVarBTopak(TFElementeTree *owner, TBTopak &element, kv::TreeNode *node,
                               QWidget *parent)
    : TEditorOf(owner, element, node, OpakEditorClass, parent) {
    ++OpakFormCount;
    SelectNodeWhenActivated();
    const kvgui::EditorPages frame =
        kvgui::BuildElementEditorFrame(this, "External Wall", "PageControl",
                                       {{"ts_General", " General Settings "},
                                        {"ts_Layer", " Construction "},
                                        {"ts_Shading", " Shading = OFF "},
                                        {"ts_Result", " Results "},
                                        {"ts_Glaser", " Moisture Calculation  "}});
    PageControl = frame.control;
    QWidget *const *page = frame.pages.data();
    BuildGeneralPage(page[0]);
    BuildLayerPage(page[1]);
    BuildShadingPage(page[2]);
    BuildResultPage(page[3]);
    BuildGlaserPage(page[4]);
    BuildBottomBar(frame.content, frame.layout);
    SetContent(frame.content);
    CloseQuestionNameField = editBTName;
    CloseQuestionIcon = kv::MsgIcon::Warning;
    ConnectBottomBar();
    StartTimers();
    ApplyColours();
    OpenFirstViews();
}

void TFormVarBTopak::BuildBottomBar(QWidget *content, QVBoxLayout *lay) {
    auto *bottom = new QHBoxLayout;
    bottom->setObjectName("panel_Bottom");
    btn_Help = Button(content, "btn_Help", "?", "Help");
    btnUebernehmenAll = Button(content, "btnUebernehmenAll", ">>",
                               " Transfer data to selected external elements in this zone");
    btnUebernehmenAll->setVisible(false);
    lb_NoValidData =
        Label(content, "lb_NoValidData",
              "Data has been changed  -  Results not valid  -  Start new simulation !");
    lb_NoValidData->setVisible(false);
    SetColour(lb_NoValidData, 255, 0, 0);
    bottom->addWidget(btn_Help);
    bottom->addWidget(btnUebernehmenAll);
    bottom->addWidget(lb_NoValidData, 1);
    // While the note is hidden, the room it leaves stays empty rather than widen "?".
    bottom->addStretch(1);
    img_Resizable = Label(content, "img_Resizable");
    img_Resizable->setToolTip(" Resize (double-click for original size)");
    img_Resizable->setPixmap(GripPicture());
    img_Resizable->installEventFilter(this);
    bottom->addWidget(img_Resizable);
    lay->addLayout(bottom);
}

void TFormVarBTopak::ConnectBottomBar() {
    connect(btn_Help, &QPushButton::clicked, this, [this] {
        ShowHelpDocument(QString::fromStdString(StartFolder.string()), "Manual.pdf", HelpPage());
    });
    connect(btnUebernehmenAll, &QPushButton::clicked, this,
            &TFormVarBTopak::btnUebernehmenAllClick);
    connect(PageControl, &QTabWidget::currentChanged, this, [this] {
        TVariantData *v = FindVariantData(Node());
        lb_NoValidData->setVisible(v && v->VarData.ResultsValid != 1 &&
                                   PageControl->currentWidget()->objectName() != "ts_Glaser");
    });
}

// The transfer button is in view while a sibling is marked; Timer2 plays the layer view.
void TFormVarBTopak::StartTimers() {
    new TMarkedSiblingsWatch(this, btnUebernehmenAll,
                             [this] { return IsAnyOpakSiblingMarked(Node()); });
    Timer2 = new QTimer(this);
    Timer2->setObjectName("Timer2");
    Timer2->setInterval(1);
    connect(Timer2, &QTimer::timeout, this, [this] {
        if (!LayerTempPlay) {
            Timer2->stop();
            return;
        }
        if (scrollBar_ST->value() >= scrollBar_ST->maximum()) {
            LayerTempPlay = false;
            Timer2->stop();
            return;
        }
        scrollBar_ST->setValue(scrollBar_ST->value() + 1);
    });
}

// The main window's colours; the shading sub-pages have tabs of their own look.
void TFormVarBTopak::ApplyColours() {
    kvgui::FormLookNames look;
    for (const char *name :
         {"panel_1", "Panel1",      "Panel11",    "Panel34", "Panel2",  "Panel3",
          "Panel21", "lb_SelLayer", "Panel22",    "Panel4",  "Panel10", "Panel5",
          "Panel28", "Panel30",     "Panel12",    "Panel20", "Panel14", "Panel15",
          "Panel23", "lb_Period1",  "lb_Period2", "Panel13"})
        look.headers.push_back(name);
    look.infos = {"panel_Info_hc"};
    look.formGrids = {"gridFenster", "gridSchichten", "grid_FsHorizontal"};
    look.resultGrids = {"transGrid", "grid_Glaser1", "grid_Glaser2"};
    kvgui::ApplyFormLook(this, look);
    const QColor formColour = kvgui::SettingColour(kv::Shared().panel_FormColor);
    const QColor fixedColour = kvgui::SettingColour(kv::Shared().panel_fixedColColor);
    FixedCells(gridFenster, 2, 0, formColour);
    FixedCells(grid_FsHorizontal, 1, 1, formColour);
    FixedCells(grid_Glaser1, 2, 0, fixedColour);
    FixedCells(grid_Glaser2, 2, 0, fixedColour);
    kvgui::TabLook shading;
    shading.activeFill = kvgui::SettingColour(12494490);
    shading.activeText = Qt::white;
    shading.inactiveFill = formColour;
    shading.inactiveText = Qt::black;
    shading.dx = 4;
    shading.dy = 2;
    kvgui::DrawPageTabs(pc_Shading, shading);
}

// The window opens on its first page with the German remarks, the chart and the moisture inputs
// in front and its related windows listed.
void TFormVarBTopak::OpenFirstViews() {
    ShowRemarks(true);
    ViewButtonClick(bt_Result1);
    ViewButtonClick(bt_Glaser1);
    PageControl->setCurrentIndex(0);
    pc_Shading->setCurrentIndex(0);
    FillWindowGrid();
}

TFormVarBTopak::~TFormVarBTopak() { --OpakFormCount; }

TBTopak *TFormVarBTopak::TreeElement() const {
    return dynamic_cast<TBTopak *>(NodeElement(Node()));
}

int TFormVarBTopak::HelpPage() const {
    static const int pages[] = {42, 44, 46, 47, 48};
    const int i = PageControl->currentIndex();
    return i >= 0 && i < 5 ? pages[i] : 42;
}

QString TFormVarBTopak::ElementDataText() const {
    QStringList lines = {"Element:    \t" + editBTName->text(),
                         " ",
                         "Orientation:\t" + comboOrient->currentText(),
                         "Slope:      \t" + comboNeigung->currentText(),
                         "Area:       \t" + label_AWall->text(),
                         " ",
                         "hci:        \t" + editHci->text() + " [W/m²K]",
                         "hce:        \t" + editHce->text() + " [W/m²K]",
                         "U-Value:    \t" + labelUmittel->text() +
                             " (U-Value for reference. Calculated with hsi = 7.7 W/m²K / hse = 25 "
                             "W/m²K)",
                         " ",
                         "\t(inside)"};
    // Every row of the layer grid but the divisions, every cell followed by a tab.
    for (int r = 0; r < gridSchichten->rowCount(); ++r) {
        if (r == 6)
            continue;
        QString line;
        for (int c = 0; c < gridSchichten->columnCount(); ++c)
            line += gridSchichten->Text(c, r) + "\t";
        lines << line;
    }
    return lines.join("\r\n") + "\r\n";
}

void TFormVarBTopak::ViewButtonClick(QPushButton *b) {
    if (b == bt_Result1 || b == bt_Result2 || b == bt_Result3) {
        resultView_ = b;
        chk_Legende->setVisible(b == bt_Result2);
        if (b != bt_Result2) {
            panel_Legende->setVisible(false);
            chk_Legende->setText("?");
        }
        const bool profile = b == bt_Result3;
        panel_transGraphS->setVisible(profile);
        resultPage->setVisible(!profile);
        if (b == bt_Result1)
            resultPage->ShowCharts();
        else if (b == bt_Result2) {
            resultPage->ShowTable();
            // The table opens at the slider's row.
            if (const kv::ResultTable *t = resultPage->Table())
                resultPage->TableView()->scrollTo(
                    resultPage->Model()->index(
                        std::clamp(t->TitleRows() + std::max(0, scrollBarTime->value()), 0,
                                   std::max(0, t->Rows() - 1)),
                        0),
                    QAbstractItemView::PositionAtTop);
        } else
            ShowHourResults();
    } else if (b == bt_Glaser5 || b == bt_Glaser6) {
        QRadioButton *period = b == bt_Glaser5 ? rg_Period_1 : rg_Period_0;
        if (!period->isChecked())
            period->click();
    } else {
        glaserView_ = b;
        panel_Glaser1->setVisible(b == bt_Glaser1);
        panel_Glaser2->setVisible(b == bt_Glaser2);
        panel_Glaser3->setVisible(b == bt_Glaser3);
        panel_Glaser4->setVisible(b == bt_Glaser4);
        panel_GlaserResults->setVisible(b != bt_Glaser1);
        // The periods belong to the table and the diagrams of a check that passed.
        TBTopak *e = TreeElement();
        const bool passed = e && e->Data.GlaserOk == 1;
        panel_res8->setVisible(passed && (b == bt_Glaser2 || b == bt_Glaser3));
        panel_res9->setVisible(panel_res8->isVisibleTo(this));
    }
    panel_res3->setVisible(chk_SaveSchichtTemp->isChecked());
    LayerTempPlay = false;
    MarkViewButtons();
}

void TFormVarBTopak::MarkViewButtons() {
    QAbstractButton *period = rg_Period_0->isChecked() ? bt_Glaser6 : bt_Glaser5;
    const std::vector<std::vector<QAbstractButton *>> groups = {
        {bt_Result1, bt_Result2, bt_Result3},
        {bt_Glaser1, bt_Glaser2, bt_Glaser3, bt_Glaser4},
        {bt_Glaser5, bt_Glaser6}};
    const QAbstractButton *active[] = {resultView_, glaserView_, period};
    for (std::size_t g = 0; g < groups.size(); ++g) {
        kvgui::MarkViewButtons(groups[g], const_cast<QAbstractButton *>(active[g]));
        // The shown view's button sits 6 pixels lower in its panel.
        for (QAbstractButton *b : groups[g])
            if (QLayout *l = b->parentWidget()->layout())
                l->setContentsMargins(2, b == active[g] ? 7 : 1, 2, b == active[g] ? 0 : 6);
    }
}

// ---------------------------------------------------------------- data transfer

void TFormVarBTopak::DataChanged() {
    if (!bBusy)
        SetModified(true);
}

void TFormVarBTopak::LoadFromElement(TBTopak &element) {
    // The working copy shown again (a library's construction taken in) holds what the user gave
    // since: no new note of the element.
    std::optional<kvgui::ShownFields::Hold> hold;
    if (&element == &localBT)
        hold.emplace(Shown);
    const bool was = bBusy;
    bBusy = true;
    gridSchichten->bBusy = true;
    if (&element != &localBT) {
        localBT = element;
        // The working copy is no element of the tree: it has no editor of its own.
        localBT.Editor = nullptr;
    }
    localBT.CopyLayerThicknesses();
    const TBTopak &e = localBT;
    Shown.Show(editBTName, Q(e.NAME));
    Shown.Show(editComm, Q(e.COMM));
    Shown.Show(editHci, Q(e.HSI));
    Shown.Show(editHce, Q(e.HSE));
    chk_hce->setChecked(e.EXT_HSE != 0);
    Shown.Note(chk_hce);
    Shown.Show(editFSI, Q(e.AI));
    Shown.Show(editAE, Q(e.AE));
    Shown.Show(editEI, Q(e.EPSI));
    Shown.Show(editEE, Q(e.EPSE));
    rg_RotLayer->SetItemIndex(e.ROTLAY);
    Shown.Note(rg_RotLayer);
    Shown.Show(edit_H, Q(e.H));
    Shown.Show(edit_L, Q(e.L));
    chk_Horizont->setChecked(e.HORIZ != 0);
    Shown.Note(chk_Horizont);
    chk_H_DirRad_only->setChecked(e.HDIR != 0);
    Shown.Note(chk_H_DirRad_only);
    for (int k = 0; k < 8; ++k) {
        SetCell(grid_FsHorizontal, k + 1, 1, Q(e.FS_Dh[static_cast<std::size_t>(k)]));
        SetCell(grid_FsHorizontal, k + 1, 2, Q(e.FS_Hh[static_cast<std::size_t>(k)]));
    }
    SetCell(grid_FsHorizontal, 9, 2, Q(e.FS_DH));
    Projection().Show(e);
    Shown.Show(edit_T_Ti, Q(e.GL_T_Ti));
    Shown.Show(edit_T_Ta, Q(e.GL_T_Ta));
    Shown.Show(edit_T_Phii, Q(e.GL_T_Phii));
    Shown.Show(edit_T_Phia, Q(e.GL_T_Phia));
    Shown.Show(edit_Tt, Q(e.GL_Tt));
    Shown.Show(edit_Vt, Q(e.GL_Vt));
    Shown.Show(edit_V_Phi, Q(e.GL_V_Phi));
    Shown.Show(edit_V_To, Q(e.GL_V_To));
    Shown.Show(edit_V_T, Q(e.GL_V_T));
    Shown.Show(edit_hsi_Glaser, Q(e.GL_HSI));
    Shown.Show(edit_hse_Glaser, Q(e.GL_HSE));
    {
        // Filling is no choice of the user: the rotation that a choice implies stays as stored.
        const QSignalBlocker b1(comboOrient), b2(comboNeigung);
        // The lists show the directions the run uses, also for a stored pair that disagrees.
        const DirectionItems shown =
            DirectionItemsShowing(e.ORIENT, e.SLOPE, e.DEG_ORIENT, e.DEG_SLOPE);
        comboOrient->setCurrentIndex(shown.Orient);
        comboNeigung->setCurrentIndex(shown.Slope);
    }
    Shown.Note(comboOrient);
    Shown.Note(comboNeigung);
    Shown.Show(edit_Orient, Q(e.DEG_ORIENT));
    Shown.Show(edit_Slope, Q(e.DEG_SLOPE));
    Shown.Show(edit_Fsky, Q(e.FSKY));
    chk_SaveSchichtTemp->setChecked(e.SaveSchichtTemp == 1);
    Shown.Note(chk_SaveSchichtTemp);
    combo_GlaserWallRoof->setCurrentIndex(e.GL_RG);
    Shown.Note(combo_GlaserWallRoof);
    chk_GlaserUser->setChecked(e.GL_NORM != 0);
    Shown.Note(chk_GlaserUser);
    comboNeigung->setEnabled(comboOrient->currentIndex() != 0);
    // The degrees beside the lists show what the items stand for (a horizontal element's "0",
    // a listed direction's degrees) as soon as the window shows them: that is what was shown.
    RefreshOrientationAndSlope();
    Shown.Note(edit_Orient);
    Shown.Note(edit_Slope);
    UpdateCaption();
    comboBereich->clear();
    for (int i = 0; i < localBT.AnzahlBereiche(); ++i)
        comboBereich->addItem("(" + QString::number(i + 1) + ")  " +
                              Q(localBT.Walls[static_cast<std::size_t>(i)].NAME));
    if (!(localBT.iBereich >= 0 && localBT.iBereich < localBT.AnzahlBereiche()))
        kv::FatalAssert("localBT.iBereich < iAnzahl", Module, 0);
    comboBereich->setCurrentIndex(localBT.iBereich);
    ShowSection();
    UpdateSectionalView();
    DrawOrientation();
    DrawSlope();
    gridSchichten->bBusy = false;
    bBusy = was;
    SetModified(false);
}

std::vector<std::pair<QLineEdit *, std::string *>> TFormVarBTopak::GlaserFields(TBTopak &e) const {
    return {{edit_T_Ti, &e.GL_T_Ti},      {edit_T_Ta, &e.GL_T_Ta},     {edit_T_Phii, &e.GL_T_Phii},
            {edit_T_Phia, &e.GL_T_Phia},  {edit_Tt, &e.GL_Tt},         {edit_Vt, &e.GL_Vt},
            {edit_V_Phi, &e.GL_V_Phi},    {edit_V_To, &e.GL_V_To},     {edit_V_T, &e.GL_V_T},
            {edit_hsi_Glaser, &e.GL_HSI}, {edit_hse_Glaser, &e.GL_HSE}};
}

kvgui::ProjectionFields TFormVarBTopak::Projection() const {
    return {chk_Overhang, edit_OP,   edit_Oa,  edit_Ob1, edit_Ob2, chk_Sidewing, edit_SP1,
            edit_Sa1,     edit_Sa11, edit_Sb1, edit_SP2, edit_Sa2, edit_Sa22,    edit_Sb2};
}

void TFormVarBTopak::StoreToElement(TBTopak &e) {
    e.NAME = Shown.Given(editBTName, e.NAME);
    e.COMM = Shown.Given(editComm, e.COMM);
    e.HSI = Shown.Given(editHci, e.HSI);
    e.HSE = Shown.Given(editHce, e.HSE);
    e.EXT_HSE = Shown.Given(chk_hce, e.EXT_HSE);
    e.AI = Shown.Given(editFSI, e.AI);
    e.AE = Shown.Given(editAE, e.AE);
    e.EPSI = Shown.Given(editEI, e.EPSI);
    e.EPSE = Shown.Given(editEE, e.EPSE);
    e.ROTLAY = Shown.Given(rg_RotLayer, e.ROTLAY);
    e.H = Shown.Given(edit_H, e.H);
    e.L = Shown.Given(edit_L, e.L);
    e.HORIZ = kvgui::GreyedByRule(chk_Horizont) ? e.HORIZ : Shown.Given(chk_Horizont, e.HORIZ);
    e.HDIR = Shown.Given(chk_H_DirRad_only, e.HDIR);
    for (int k = 0; k < 8; ++k) {
        e.FS_Dh[static_cast<std::size_t>(k)] = S(CellText(grid_FsHorizontal, k + 1, 1));
        e.FS_Hh[static_cast<std::size_t>(k)] = S(CellText(grid_FsHorizontal, k + 1, 2));
    }
    e.FS_DH = S(CellText(grid_FsHorizontal, 9, 2));
    Projection().Read(e);
    // The standard's moisture settings stand in the fields while it is chosen; the check reads
    // them, not the element's, and the element keeps what was typed.
    // A standard or a kind of element the user chose here gives its values to the element.
    const bool standardAsHeld = Shown.Untouched(chk_GlaserUser) && Shown.Untouched(combo_GlaserWallRoof);
    for (const auto &[field, text] : GlaserFields(e))
        *text = standardAsHeld && kvgui::GreyedByRule(field) ? *text : Shown.Given(field, *text);
    e.iBereich = comboBereich->currentIndex();
    // The lists show the items of the degrees the run uses: an item the user did not choose
    // leaves the stored item as it is, and the degrees a list's item wrote beside it are stored
    // only when the user chose the item or typed them.
    e.ORIENT = Shown.Given(comboOrient, e.ORIENT);
    e.SLOPE = Shown.Given(comboNeigung, e.SLOPE);
    e.DEG_ORIENT = Shown.Given(edit_Orient, e.DEG_ORIENT);
    e.DEG_SLOPE = Shown.Given(edit_Slope, e.DEG_SLOPE);
    e.FSKY = Shown.Given(edit_Fsky, e.FSKY);
    e.SaveSchichtTemp = Shown.Given(chk_SaveSchichtTemp, e.SaveSchichtTemp);
    e.GL_RG = Shown.Given(combo_GlaserWallRoof, e.GL_RG);
    e.GL_NORM = Shown.Given(chk_GlaserUser, e.GL_NORM);
    const int section = comboBereich->currentIndex();
    if (section >= 0 && section < localBT.AnzahlBereiche()) {
        localBT.Walls[static_cast<std::size_t>(section)].NAME = S(editBereichName->text());
        localBT.Walls[static_cast<std::size_t>(section)].AREA = S(editBereichA->text());
        gridSchichten->ReadLayerGrid(section);
    }
    if (const TBTopak *held = TreeElement())
        kv::KeepHeldDivisions(localBT.Walls, held->Walls);
    localBT.CopyLayerThicknesses();
    e.Walls = localBT.Walls;
}

void TFormVarBTopak::UpdateCaption() { setWindowTitle(Q(localBT.GetName())); }

void TFormVarBTopak::PropagateOrientation(int kind, int index, const std::string &text) {
    kv::TreeNode *n = Node();
    if (!n)
        return;
    for (std::size_t k = 0; k < n->Count(); ++k) {
        auto *w = dynamic_cast<TBTWindow *>(NodeElement(n->Item(k)));
        if (!w)
            kv::FatalAssert("transBT", Module, 0);
        if (kind == 0)
            w->InheritOrientation(index, text);
        else
            w->InheritSlope(index, text);
    }
}

// ---------------------------------------------------------------- refresh

void TFormVarBTopak::UpdateBTopakForm() {
    const bool was = bBusy;
    bBusy = true;
    TData_Zone *zone = FindZoneOfNode(Node());
    TVariantData *variant = FindVariantData(Node());
    RefreshOrientationAndSlope();
    RefreshSurfaceFields(zone);
    RefreshShadingChoices();
    RefreshLayerTemperatureViews();
    RefreshSublayers();
    RefreshLayerPanels(zone, variant);
    RefreshResultChartSeries();
    RefreshGlaserInputs();
    // The sun's view follows the facade and its shading as they read now, and is drawn before
    // its page is first seen, not only once the day or the hour is changed.
    ShowSunGeometry();
    bBusy = was;
}

// The windows that follow the wall take its direction at OK, not here (a Cancel must leave them
// as they are).
void TFormVarBTopak::RefreshOrientationAndSlope() {
    edit_Orient->setVisible(false);
    comboNeigung->setEnabled(true);
    edit_Slope->setVisible(false);
    const int orient = comboOrient->currentIndex();
    const int slope = comboNeigung->currentIndex();
    if (orient == 9)
        edit_Orient->setVisible(true);
    if (slope == 4)
        edit_Slope->setVisible(true);
    if (orient == 0) {
        comboNeigung->setEnabled(false);
        edit_Orient->setText("0");
        edit_Slope->setText("0");
    } else {
        static const char *azimuths[] = {"", "0", "45", "90", "135", "180", "225", "270", "315"};
        static const char *slopes[] = {"30", "45", "60", "90"};
        if (orient >= 1 && orient <= 8)
            edit_Orient->setText(azimuths[orient]);
        if (slope >= 0 && slope <= 3)
            edit_Slope->setText(slopes[slope]);
    }
    // A horizontal element takes no slope from the list: the greyed list reads the slope it
    // has. Each item keeps its own text in its data.
    for (int i = 0; i < comboNeigung->count(); ++i) {
        if (!comboNeigung->itemData(i).isValid())
            comboNeigung->setItemData(i, comboNeigung->itemText(i));
        comboNeigung->setItemText(i, orient == 0 && i == slope
                                         ? QString::fromUtf8("0° (horiz.)")
                                         : comboNeigung->itemData(i).toString());
    }
}

// The film coefficients and the outer surface's absorption.
void TFormVarBTopak::RefreshSurfaceFields(const TData_Zone *zone) {
    panel_Info_hc->setVisible(false);
    btn_Info_hc->setText("?");
    if (zone && zone->GEOSURF == 1)
        lb_GeoSurf->setVisible(false);
    else
        lb_GeoSurf->setVisible(true);
    editHce->setVisible(chk_hce->isChecked());
    lb_hce->setText(chk_hce->isChecked() ? "hce [W/m²K]" : "hce [W/m²K] = 4 + 4 * v");
    const std::optional<Real> ae = NumberOf(editAE->text());
    if (ae && *ae > 1.0L) {
        editAE->setStyleSheet("background: rgb(255, 128, 64)");
        editAE->setToolTip("Warning a(e) > 1 : solar radiation will be amplified!");
    } else {
        editAE->setStyleSheet("");
        editAE->setToolTip("");
    }
}

// The shading choices open again before their rules close what the direction forbids.
void TFormVarBTopak::RefreshShadingChoices() {
    const std::optional<Real> slope = NumberOf(edit_Slope->text());
    const bool upright = !(slope && static_cast<int>(*slope) != 90);
    const std::pair<QCheckBox *, int> switches[] = {{chk_Overhang, localBT.OVERH},
                                                    {chk_Sidewing, localBT.SIDEW},
                                                    {chk_Horizont, localBT.HORIZ}};
    if (upright)
        kvgui::OpenSwitchesAsHeld(switches);
    chk_H_DirRad_only->setVisible(true);
    ShadingRules();
}

void TFormVarBTopak::RefreshLayerTemperatureViews() {
    const bool temps = chk_SaveSchichtTemp->isChecked();
    btn_StoreLayerTemp0->setVisible(!temps);
    btn_StoreLayerTemp1->setVisible(temps);
    panel_res3->setVisible(temps);
    lb_Tlayer->setVisible(temps);
    // A refresh leaves the layer view for the chart.
    if (resultView_ == bt_Result3) {
        resultView_ = bt_Result1;
        panel_transGraphS->setVisible(false);
        resultPage->setVisible(true);
        resultPage->ShowCharts();
        lb_Tlayer->setVisible(false);
        MarkViewButtons();
    }
}

// A pending replacement of a layer material reaches the shown section's grid, and the sublayers
// add up to at least 3 and at most 100.
void TFormVarBTopak::RefreshSublayers() {
    gridSchichten->ApplyPendingReplacement(Node());
    const int row = 6;
    std::vector<std::string> counts;
    for (int c = 1; c < gridSchichten->columnCount(); ++c)
        counts.push_back(S(gridSchichten->Text(c, row)));
    if (counts.empty())
        return;
    // The grid shows the divisions the run takes; the rule is the run's, not a change of the
    // user's: the window stays as it was, and an OK keeps the counts the element holds unless the
    // user changed them otherwise.
    const kv::DivisionSum rule = kv::ApplyDivisionSumRule(counts);
    const bool was = gridSchichten->bBusy;
    gridSchichten->bBusy = true;
    for (std::size_t c = 0; c < counts.size(); ++c)
        if (rule.Counts[c] != counts[c])
            gridSchichten->SetText(static_cast<int>(c) + 1, row, Q(rule.Counts[c]));
    gridSchichten->bBusy = was;
    if (rule.TooMany)
        kv::CurrentUi().MessageBox("ERROR", kv::TooManySublayersText, kv::MsgIcon::Error,
                                   kv::MsgButtons::Ok);
}

// The effective capacity, the panel of the chosen layer's kind and the rotate button.
void TFormVarBTopak::RefreshLayerPanels(const TData_Zone *zone, const TVariantData *variant) {
    panel_Cwirk->setVisible(zone && zone->ZONE_TYPE > 0);

    const int type = rg_LayerType->ItemIndex();
    // The kind's own state: a refresh from another page must not hide the panel of the kind.
    const bool layerShown = !rg_LayerType->isHidden();
    panel_MassiveLayer->setVisible(layerShown && type == 1);
    panel_PCM->setVisible(layerShown && type == 2);
    panel_Massless->setVisible(layerShown && type == 3);
    if (type == 1) {
        lb_extFileGain->setText("EXTERNAL FILE:");
        SetColour(lb_extFileGain, 96, 96, 96);
        if (variant && variant->VarData.ExtFileInUse == 1) {
            lb_extFileGain->setText("Column external file:");
        } else {
            if (kvgui::ChosenExtColumn(combo_extFileGain_H) > 0 ||
                kvgui::ChosenExtColumn(combo_extFileGain_C) > 0) {
                lb_extFileGain->setText("No external file");
                SetColour(lb_extFileGain, 255, 0, 0);
            }
            // Without a file the lists offer no column; a stored one stays, named as stored.
            for (QComboBox *c : {combo_extFileGain_H, combo_extFileGain_C})
                kvgui::RefillExtColumnList(c, Node(), kvgui::GainColumns());
        }
    }
    btn_RotLayer->setText(rg_RotLayer->ItemIndex() == 1 ? "Rotate |" : "Rotate -");
}

// Series of the chart follow their menu items.
void TFormVarBTopak::RefreshResultChartSeries() {
    const bool temps = chk_SaveSchichtTemp->isChecked();
    const bool left = transGraph->AxisShown(TResultChart::Side::Left);
    transGraph->SeriesAction(8)->setEnabled(temps && left);
    if (!temps && transGraph->SeriesVisible(8))
        transGraph->SetSeriesVisible(8, false);
    combo_TQlayer->setVisible(left && transGraph->SeriesAction(8)->isChecked() &&
                              transGraph->LegendVisible());
}

// The standard's moisture inputs, fixed while it is chosen, and the period's title.
void TFormVarBTopak::RefreshGlaserInputs() {
    if (chk_GlaserUser->isChecked()) {
        const bool wall = combo_GlaserWallRoof->currentIndex() == 0;
        const std::pair<QLineEdit *, const char *> standard[] = {
            {edit_Tt, "2160"},
            {edit_T_Ti, "20.0"},
            {edit_T_Ta, "-5.0"},
            {edit_T_Phii, "50.0"},
            {edit_T_Phia, "80.0"},
            {edit_Vt, "2160"},
            {edit_hsi_Glaser, "4.0"},
            {edit_hse_Glaser, "25.0"},
            {edit_V_T, wall ? "14.94" : "17.495"},
            {edit_V_Phi, wall ? "70.6" : "60.0"}};
        for (auto [field, text] : standard) {
            field->setEnabled(false);
            field->setText(text);
        }
    } else {
        // Without the standard, a field it greyed shows what the element holds again.
        for (const auto &[field, text] : GlaserFields(localBT)) {
            if (kvgui::GreyedByRule(field)) {
                const QSignalBlocker quiet(field);
                field->setText(Q(*text));
            }
            field->setEnabled(true);
        }
    }
    const bool dew = rg_Period_1->isChecked();
    lb_Period1->setText(dew ? "Dew Period" : "Evaporation Period");
    lb_Period2->setText(lb_Period1->text());
}

// ---------------------------------------------------------------- accept cycle

bool TFormVarBTopak::ValidateAndAccept() {
    panel_orient->setVisible(false);
    panel_slope->setVisible(false);
    WriteBackLayerSettings();
    LayerTempPlay = false;
    if (!Owner() || !Element())
        return false;
    ValidationMessages.clear();
    if (!localBT.DialogValidData(ValidationMessages, static_cast<TEditorBase *>(this))) {
        BringToFront();
        ShowInputErrors(S(editBTName->text()));
        return false;
    }
    // The windows that follow the wall take a direction the user gave it; an OK that leaves the
    // direction as it was leaves them as they are (they run in the wall's direction anyway).
    const auto direction = [this] {
        return std::tuple(localBT.ORIENT, localBT.DEG_ORIENT, localBT.SLOPE, localBT.DEG_SLOPE);
    };
    const auto before = direction();
    localBT.GetData(static_cast<TEditorBase *>(this));
    const auto after = direction();
    LoadFromElement(localBT);
    localBT.CopyLayerThicknesses();
    UpdateSectionalView();
    Owner()->Commands().AcceptDialog(Node(), static_cast<TEditorBase *>(this));
    if (std::get<0>(before) != std::get<0>(after) || std::get<1>(before) != std::get<1>(after))
        PropagateOrientation(0, comboOrient->currentIndex(), S(edit_Orient->text()));
    if (std::get<2>(before) != std::get<2>(after) || std::get<3>(before) != std::get<3>(after))
        PropagateOrientation(1, comboNeigung->currentIndex(), S(edit_Slope->text()));
    UpdateCaption();
    SetModified(false);
    RecalculateElement();
    return true;
}

void TFormVarBTopak::RecalculateElement() {
    ClearMessages();
    TBTopak *e = TreeElement();
    if (!e)
        kv::FatalAssert("OpakesBT", Module, 0);
    if (!kv::KeepResults(Node()))
        e->Calculate(Node());
    CallRunVariantSimulation(FindVariantNode(Node()), false);
}

void TFormVarBTopak::CancelClick() {
    LayerTempPlay = false;
    TEditorBase::CancelClick();
}

void TFormVarBTopak::resizeEvent(QResizeEvent *event) {
    TEditorBase::resizeEvent(event);
    // The compass line under the sun path fits only a narrow window.
    if (lb_Kompas)
        lb_Kompas->setVisible(width() <= 720);
}

bool TFormVarBTopak::eventFilter(QObject *obj, QEvent *event) {
    if (event->type() == QEvent::MouseButtonDblClick && obj == img_Resizable) {
        // The window's client area at its default size.
        QSize outer(0, 0);
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget())) {
            if (sub->isMaximized())
                sub->showNormal();
            outer = sub->size() - size();
        }
        (parentWidget() && outer != QSize(0, 0) ? parentWidget() : static_cast<QWidget *>(this))
            ->resize(QSize(700, 490).expandedTo(minimumSize()) + outer);
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        // A click into the table closes its legend.
        if (resultPage && obj == resultPage->TableView()->viewport() &&
            !panel_Legende->isHidden()) {
            panel_Legende->setVisible(false);
            chk_Legende->setText("?");
        }
        if (obj == imgGerFlag || obj == imgGBFlag)
            ShowRemarks(obj == imgGerFlag);
        if (obj == StaticText13)
            panel_orient->setVisible(false);
        if (obj == StaticText68)
            panel_slope->setVisible(false);
        if (obj == edit_Orient || obj == edit_Slope) {
            // The slider starts where the field stands (a loaded value never moved it); a field
            // without an integer opens nothing.
            auto *field = static_cast<QLineEdit *>(obj);
            const std::optional<long long> value = kv::ParseInt(S(field->text()));
            if (!value) {
                kv::ShowMessage("'" + S(field->text()) + "' is not a valid integer value");
                return false;
            }
            const bool orient = obj == edit_Orient;
            QScrollBar *bar = orient ? ScrollBar_Orient : ScrollBar_Slope;
            {
                const QSignalBlocker b(bar);
                bar->setValue(static_cast<int>(*value));
            }
            (orient ? panel_slope : panel_orient)->setVisible(false);
            (orient ? panel_orient : panel_slope)->setVisible(true);
            orient ? DrawOrientation() : DrawSlope();
        }
    }
    if (event->type() == QEvent::KeyPress) {
        const QString t = static_cast<QKeyEvent *>(event)->text();
        if (obj == editBereichA && !t.isEmpty()) {
            labelACalc->clear();
            if (t == ",") {
                editBereichA->insert(".");
                return true;
            }
        }
        if (obj == edit_T_Ta && !t.isEmpty() && t[0].unicode() >= 32 && t[0].unicode() != 127) {
            if (t == ",") {
                edit_T_Ta->insert(".");
                return true;
            }
            return !(t[0].isDigit() || t == "." || t == "-");
        }
    }
    return TEditorBase::eventFilter(obj, event);
}

// ---------------------------------------------------------------- library and transfers

void TFormVarBTopak::TakeLibraryWall(const TWandWDB &entry) {
    // The library changes the construction only: what was typed on the pages and not yet taken
    // over (name, orientation, section area) stays as typed.
    TBTopak typed = localBT;
    StoreToElement(typed);
    if (!TakeWallSections(typed.Walls, entry, LibraryWallQuestionForEditor()))
        return;
    typed.iBereich = 0;
    {
        // Shown with what was typed: the window's notes stay those of the element.
        const kvgui::ShownFields::Hold hold(Shown);
        LoadFromElement(typed);
    }
    UpdateBTopakForm();
    ShowConstructionValues();
    SetModified(true);
}

void TFormVarBTopak::ShowConstructionValues() {
    const OpakResultRows rows = OpakConstructionRows(localBT.Data);
    labelUmittel->setText(Q(rows.labelUmittel));
    labelU->setText(Q(rows.labelU));
    labelRmittel->setText(Q(rows.labelRmittel));
    setWindowTitle(editBTName->text() + Q(rows.CaptionSuffix));
}

void TFormVarBTopak::StoreWallInLibraryEntry(TWandWDB &entry) const {
    entry.sections = localBT.Walls;
    entry.name = localBT.NAME;
    entry.comment = localBT.COMM;
}

bool TFormVarBTopak::TransferToForm(const TBTopak &source) {
    if (!CopyOpakDataKeepingIdentity(localBT, source))
        return false;
    LoadFromElement(localBT);
    UpdateBTopakForm();
    return true;
}

void TFormVarBTopak::btnUebernehmenAllClick() {
    const kv::CommandGate gate(Again([this] { btnUebernehmenAllClick(); }),
                               kv::TextOptionDuringRun);
    if (gate.Closed())
        return;
    if (IsModified()) {
        kv::CurrentUi().MessageBox(
            "ERROR", "Data in form not updated ! \r\n\r\n Press <Accept> before using this option",
            kv::MsgIcon::Error, kv::MsgButtons::Ok);
        return;
    }
    kv::TreeNode *parent = Node() ? Node()->Parent() : nullptr;
    int marked = 0;
    // The working copy is the source; a marked element of the zone is the target, the edited
    // one included.
    const TBTopak source = localBT;
    for (std::size_t i = 0; parent && i < parent->Count(); ++i) {
        kv::TreeNode *n = parent->Item(i);
        auto *target = dynamic_cast<TBTopak *>(NodeElement(n));
        if (!target || !target->IsMarked())
            continue;
        ++marked;
        bool accepted = true;
        if (auto *editor =
                dynamic_cast<TFormVarBTopak *>(dynamic_cast<TEditorBase *>(target->Editor)))
            accepted = editor->TransferToForm(source);
        if (!target->IsAnyLock() && accepted)
            TransferOpakData(*target, n, source);
    }
    if (marked == 0)
        kv::CurrentUi().MessageBox("ERROR", "No element selected !", kv::MsgIcon::Error,
                                   kv::MsgButtons::Ok);
}

// ---------------------------------------------------------------- registration

void RegisterOpakForm() { kvgui::RegisterEditorForm<TFormVarBTopak, TBTopak>(OpakEditorClass); }
