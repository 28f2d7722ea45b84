/*
 * Editor window for a building element with a selectable boundary on its far side: ground, another
 * temperature, a file column or another element. LoadFromElement fills the controls from the
 * working copy localBT, and Shown keeps track of what was displayed, so that StoreToElement
 * changes only what the user changed. The kind chosen in combo_BoundTemp steers UpdateErdBTInfo,
 * which first resets the boundary panels and then shows those of the kind. bBusy marks changes the
 * window makes itself, so that handlers do not start another refresh. ShowResults writes the
 * calculated values and the year chart.
 */
#include "gui/ground/ErdBTForm.h"
#include "core/variant/ResultInputs.h"
#include "core/zone/ZoneElement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "core/base/Numbers.h"
#include "core/ground/GroundTransfer.h"
#include "core/libraries/WallLibrary.h"
#include "core/opaque/LayerGridRules.h"
#include "core/opaque/LayerSectionDrawing.h"
#include "core/opaque/OpaqueTransfer.h"
#include "core/platform/FatalAssert.h"
#include "core/platform/Globals.h"
#include "core/platform/MessageList.h"
#include "core/platform/UiPort.h"
#include "core/tree/NodeDescr.h"
#include "core/variant/VariantElement.h"
#include "gui/DocumentViewer.h"
#include "gui/EditorWidgets.h"
#include "gui/QtText.h"
#include "gui/TreeWindow.h"
#include "gui/layers/ExtColumnList.h"
#include "gui/layers/LayerGrid.h"
#include "gui/opaque/OpaqueForm.h"
#include "gui/resources/Pictures.h"
#include "gui/results/ResultPage.h"
#include "gui/schedule/HourlyChart.h"

namespace {
// The module name passed on by the two FatalAssert calls below.
constexpr const char *GroundFormModule = "SrcSim\\UForm_ErdBT";

using kvgui::Q;
using kvgui::S;

using kvgui::Button;
using kvgui::Edit;
using kvgui::Label;
using kvgui::Panel;

// The position in this list is the number stored as BOUND and compared with the Bound constants.
// New kinds therefore cannot be inserted or reordered here alone; stored elements would show
// another boundary.
const QStringList BoundKinds = {"Boundary temperature Tb = ground temperature (simple method)",
                                "Boundary temperature Tb = m * T + b ",
                                "Boundary temperature via reduction factor Fx ",
                                "Boundary temperature Tb = zone temperature Tz ",
                                "Boundary conditions = identical (temperature + radiation) ",
                                "Boundary conditions = adiabatic end ",
                                "Boundary temperature from external file ",
                                "Ground plate without perimeter insulation (DIN 13370) ",
                                "Ground plate with horizontal perimeter insulation (DIN 13370) ",
                                "Ground plate with vertical perimeter insulation (DIN 13370) ",
                                "Heated basement: Basement ground plate (DIN 13370) ",
                                "Heated basement: Basement wall (DIN 13370) ",
                                "Boundary surface temp. = surface temp. of other element "};

// The usual caption of the boundary coefficient. ShowIdenticalConditions replaces it and
// ResetBoundaryPanels puts it back.
const QString Hsb = "Boundary total heat transfer coeff.            hsb [W/m²K]";

// A picture of the boundary, hidden until its kind shows it.
QLabel *BoundaryPicture(QWidget *parent, const char *name, const QString &picture) {
    QLabel *l = Label(parent, name);
    l->setPixmap(QPixmap::fromImage(kvgui::NamedPicture(picture)));
    l->setAlignment(Qt::AlignCenter);
    l->setVisible(false);
    return l;
}
} // namespace

// ---------------------------------------------------------------- construction

TForm_ErdBT::TForm_ErdBT(TFElementeTree *owner, TData_ErdBT &element, kv::TreeNode *node,
                         QWidget *parent)
    : TLayeredKindEditor(owner, element, node, ErdBTEditorClass, parent,
                         {CopyErdBTKeepingIdentity, TransferErdBTData, TakeLibraryWallIntoErdBT,
                          &IErdBTEditor::UpdateInfo}) {
    // Counts the open windows of this kind; the destructor takes the count back.
    ++ErdBTFormCount;
    materialTarget_ = kv::MaterialTarget::Ground;
    const Frame frame = BuildFrame("Boundary Element", 60, 65);
    // The general page comes first, because the layer page is handed its name and coefficient
    // fields. The layer page has index 1, which TakesLayerMaterial, TakeLibraryWall and
    // FillLibraryEntry test for.
    BuildGeneralPage(frame.pages[0]);
    BuildLayerPage(frame.pages[1]);
    BuildResultPage(frame.pages[2]);
    AddHourChart(ErdBTChartLayout());
    // Key "5" widens the window by 2.5 times 49 hours here, by half a step more than "4".
    transGraph->SetZoomFactor(5, 2.5);
    MenuItemTS0->setText("Display values ");
    // The profile runs from the inside to the boundary side; its last points step from the
    // boundary's air to the ambient temperature.
    AddProfileCaption("StaticText3", "INSIDE", false);
    AddProfileCaption("StaticText5", "BOUNDARY", true);
    AddProfileCaption("StaticText11", "--- boundary temp.", true, 1, QColor(128, 128, 0));
    AddProfileCaption("StaticText7", "--- ambient temp.", true, 2, kvgui::BlueOnBlack);
    AttachCalculator(editBereichA);
    SetContent(frame.content);
    ApplyLook();
    CloseQuestionNameField = edit_TreeName;
    // Gives the list its entries from the start; LoadFromElement and ShowLinkedElement fill it
    // again, since the neighbours can change.
    FillBoundaryElementList();
    PageControl1->setCurrentIndex(0);
}

TForm_ErdBT::~TForm_ErdBT() { --ErdBTFormCount; }

// Puts the element's own fields on one side and the boundary on the other: the list of kinds, then
// the panels over the year chart.
void TForm_ErdBT::BuildGeneralPage(QWidget *tab) {
    // The boundary's panels above its year chart are taller than the window's smallest size.
    QWidget *page = kvgui::ScrolledPage(tab, "scroll_General");
    auto *lay = new QBoxLayout(QBoxLayout::LeftToRight, page);
    lay->addLayout(BuildElementFields(page), 1);
    auto *right = new QVBoxLayout;
    right->addWidget(BuildBoundKindList(page));
    QWidget *boundary = BuildBoundaryPanels(page);
    right->addWidget(SplitAboveChart(page, boundary, BuildBoundaryChart(page)), 1);
    lay->addLayout(right, 1);
    // The element's fields and the boundary's panels stand side by side where both fit, and
    // one above the other in a narrow window rather than cut their values.
    kvgui::SideBySideWhereTheyFit(lay);
    // Comes last, as it connects fields that the builders above have to create first.
    ConnectGeneralPage();
}

QFormLayout *TForm_ErdBT::BuildElementFields(QWidget *page) {
    auto *left = new QFormLayout;
    edit_Name = Edit(page, "edit_Name", 60, 0);
    edit_TreeName = Edit(page, "edit_TreeName", 0, 0);
    // This field gets no row and stays hidden. It only carries the name for the tree, which
    // UpdateErdBTInfo works out and StoreToElement reads.
    edit_TreeName->setVisible(false);
    editComm = Edit(page, "editComm", 60, 0);
    editBereichA = Edit(page, "editBereichA", 0, 0);
    labelACalc = Label(page, "labelACalc");
    editHci = Edit(page, "editHci", 6, 1);
    editHce = Edit(page, "editHce", 6, 1);
    editFSI1 = Edit(page, "editFSI1", 5, 1);
    editFSI2 = Edit(page, "editFSI2", 5, 1);
    editEI = Edit(page, "editEI", 5, 1);
    labelRse = Label(page, "labelRse", Hsb);
    lb_CheckHcb =
        Label(page, "lb_CheckHcb", "<<<   Check boundary total heat transfer coefficient ");
    // Shown by UpdateErdBTInfo for two kinds only, zone temperature and identical conditions, when
    // the coefficient is above 100.
    lb_CheckHcb->setVisible(false);
    BuildRotation(page, true);
    left->addRow("Name", edit_Name);
    left->addRow("Comment", editComm);
    left->addRow("Area [m²]", editBereichA);
    left->addRow("", labelACalc);
    left->addRow("Conv. heat transfer coeff. zone side   hci [W/m²K]", editHci);
    left->addRow(labelRse, editHce);
    left->addRow("", lb_CheckHcb);
    left->addRow(BuildRadiationHeader(page));
    left->addRow("Absorption coeff. zone side   ai", editFSI1);
    // The boundary side's absorption counts only where it takes the zone side's gains.
    lb_ae1 = Label(page, "lb_ae1", "Absorption coeff. boundary side   ae");
    left->addRow(lb_ae1, editFSI2);
    lb_ae2 = Label(page, "lb_ae2", "ae: short-wave absorption on the boundary side,");
    lb_ae3 = Label(page, "lb_ae3", "used with identical boundary conditions only");
    left->addRow("", lb_ae2);
    left->addRow("", lb_ae3);
    // Stays empty here; UpdateErdBTInfo writes the sum of the fsi values into it.
    lb_GeoSurf = Label(page, "lb_GeoSurf");
    left->addRow("", lb_GeoSurf);
    left->addRow("Emission coeff.   eps", editEI);
    auto *orientation = new QHBoxLayout;
    orientation->addWidget(btn_RotLayer1);
    orientation->addWidget(lb_Orientation, 1);
    left->addRow(orientation);
    // The next call adds to the panel of the presets, so that panel has to exist by then.
    left->addRow(BuildHcPresets(page, {editHci, editHce}));
    AddBoundarySidePresets();
    // Also kept hidden: LoadFromElement fills it with the names of the sections and sets it to the
    // one shown.
    comboBereich = new QComboBox(page);
    comboBereich->setObjectName("comboBereich");
    comboBereich->setVisible(false);
    return left;
}

// Changes the common presets for this window. All handlers of btn_hci1's click are removed first;
// they would otherwise run as well as the one connected below.
void TForm_ErdBT::AddBoundarySidePresets() {
    // hci horizontal sets the zone side only; the boundary side has two presets of its own.
    disconnect(btn_hci1, &QPushButton::clicked, nullptr, nullptr);
    // The cast relies on the panel having a vertical box layout, because insertWidget is not part
    // of the general layout class.
    auto *notes = static_cast<QVBoxLayout *>(panel_Info_hc->layout());
    notes->insertWidget(0, Label(panel_Info_hc, nullptr, "Ground contact"));
    notes->addWidget(Label(panel_Info_hc, nullptr, "Boundary side:  General"));
    btn_hce1 = Button(panel_Info_hc, "btn_hce1", "hce = hci");
    btn_hce2 = Button(panel_Info_hc, "btn_hce2", "hce > 100 [W/m²K]");
    panel_Info_hc->layout()->addWidget(btn_hce1);
    panel_Info_hc->layout()->addWidget(btn_hce2);
    // Each button with what it writes. The boundary side can copy the zone side's text as it
    // stands at the moment of the click, so a later change of hci does not follow into hce.
    const std::pair<QPushButton *, std::function<void()>> zoneSide[] = {
        {btn_hci1, [this] { editHci->setText("2.5"); }},
        {btn_hce1, [this] { editHce->setText(editHci->text()); }},
        {btn_hce2, [this] { editHce->setText("100.0"); }}};
    for (const auto &side : zoneSide)
        connect(side.first, &QPushButton::clicked, this, [this, write = side.second] {
            // The text is set as if it had been typed, so the change handlers of the field run.
            // After that the panel closes and its button goes back to "?".
            write();
            panel_Info_hc->setVisible(false);
            btn_Info_hc->setText("?");
        });
}

// The entry of the basement wall is only coloured grey and can still be picked. BoundKindChosen
// then turns the choice into the basement ground plate.
QComboBox *TForm_ErdBT::BuildBoundKindList(QWidget *page) {
    combo_BoundTemp = new QComboBox(page);
    combo_BoundTemp->setObjectName("combo_BoundTemp");
    combo_BoundTemp->addItems(BoundKinds);
    // The basement wall is not offered yet: its entry is greyed, a stored one still shows.
    combo_BoundTemp->setItemData(BoundIsoBasementWall, QColor(128, 128, 128), Qt::ForegroundRole);
    combo_BoundTemp->setToolTip(" Select boundary type ");
    return combo_BoundTemp;
}

// Stacks the panels of all kinds in one column. Which of them are visible is decided later by
// UpdateErdBTInfo, so a new panel also needs a line in ResetBoundaryPanels and a case that shows
// it. The layout takes over the widgets, although they are created with the page as parent.
QWidget *TForm_ErdBT::BuildBoundaryPanels(QWidget *page) {
    // The panels of the kind above the year chart, split so the chart can give them room.
    auto *panel_BCMain = new QWidget(page);
    panel_BCMain->setObjectName("panel_BCMain");
    auto *bc = new QVBoxLayout(panel_BCMain);
    bc->setContentsMargins(0, 0, 0, 0);
    lb_Tbound_identical = Label(page, "lb_Tbound_identical");
    lb_Tbound_identical->setWordWrap(true);
    bc->addWidget(lb_Tbound_identical);
    bc->addLayout(BuildBoundaryPictures(page));
    bc->addWidget(BuildLawPanel(page));
    bc->addWidget(BuildFxPanel(page));
    bc->addWidget(BuildExtFilePanel(page));
    bc->addWidget(BuildGroundPanel(page));
    bc->addWidget(BuildLinkedSurfacePanel(page));
    BuildDinValues(page, bc);
    // The stretch takes the room left over, so the visible panels stay at the top.
    bc->addStretch(1);
    return panel_BCMain;
}

// Makes nine pictures, three kinds with three orientations each. UpdateErdBTInfo picks one by
// (kind - BoundZone) * 3 + rotation, so the order of the suffixes has to be that of the rotations:
// identical conditions in rotation 2 give 1 * 3 + 2 = 5, which is img_2a.
QGridLayout *TForm_ErdBT::BuildBoundaryPictures(QWidget *page) {
    auto *kinds = new QGridLayout;
    for (int kind = 1; kind <= 3; ++kind)
        for (const char *suffix : {"", "b", "a"}) {
            const QString name = QString("img_%1%2").arg(kind).arg(suffix);
            boundaryPictures.push_back(
                BoundaryPicture(page, name.toLatin1().constData(), "Ground/" + name));
            // All pictures share one cell, so the one in view takes the same place whichever it
            // is.
            kinds->addWidget(boundaryPictures.back(), 0, 0);
        }
    return kinds;
}

// Fields for a law of two straight lines with a threshold between them. The captions are left
// empty, because they name Te or Tz depending on the radio button; ShowLinearLaw writes them.
QWidget *TForm_ErdBT::BuildLawPanel(QWidget *page) {
    panel_Te = Panel(page, "panel_Te");
    auto *te = new QFormLayout(panel_Te);
    rb_Tc1 =
        new QRadioButton("Boundary temperature regularized by ambient-temperature (Te) ", panel_Te);
    rb_Tc1->setObjectName("rb_Tc1");
    rb_Tc2 =
        new QRadioButton("Boundary temperature regularized by zone-temperature (Tz)  ", panel_Te);
    rb_Tc2->setObjectName("rb_Tc2");
    edit_TSet = Edit(panel_Te, "edit_TSet", 6, 2);
    edit_m1 = Edit(panel_Te, "edit_m1", 6, 2);
    edit_b1 = Edit(panel_Te, "edit_b1", 6, 2);
    edit_m2 = Edit(panel_Te, "edit_m2", 6, 2);
    edit_b2 = Edit(panel_Te, "edit_b2", 6, 2);
    te->addRow(rb_Tc1);
    te->addRow(rb_Tc2);
    // Each line of the law with its numbers under it.
    lb_FxTfix = Label(panel_Te, "lb_FxTfix");
    lb_Tb1 = Label(panel_Te, "lb_Tb1");
    lb_Tb2 = Label(panel_Te, "lb_Tb2");
    te->addRow(lb_FxTfix);
    te->addRow(edit_TSet);
    // For each line of the law its caption, the factor m and the offset b. The caption gets a row
    // of its own with both fields underneath.
    const std::pair<QLabel *, std::pair<QLineEdit *, QLineEdit *>> lawRows[] = {
        {lb_Tb1, {edit_m1, edit_b1}}, {lb_Tb2, {edit_m2, edit_b2}}};
    for (const auto &row : lawRows) {
        auto *pair = new QWidget(panel_Te);
        auto *pl = new QHBoxLayout(pair);
        pl->setContentsMargins(0, 0, 0, 0);
        pl->addWidget(row.second.first);
        pl->addWidget(row.second.second);
        pl->addStretch(1);
        te->addRow(row.first);
        te->addRow(pair);
    }
    return panel_Te;
}

// The field for Fx with five usual values as buttons. By the formula below, a zone at 20 °C, -10
// °C outside and Fx = 0.5 give 20 - 0.5 * 30 = 5 °C at the boundary.
QWidget *TForm_ErdBT::BuildFxPanel(QWidget *page) {
    panel_Fx = Panel(page, "panel_Fx");
    auto *fx = new QFormLayout(panel_Fx);
    edit_Fx = Edit(panel_Fx, "edit_Fx", 6, 2);
    fx->addRow("Fx", edit_Fx);
    const std::pair<const char *, const char *> fxPresets[] = {
        {"btn_Fx1", "Boundary temp. corresponds directly to ambient temp.   Fx = 1.00"},
        {"btn_Fx05", "Boundary element to unheated room                              Fx = 0.50"},
        {"btn_Fx035", "Boundary element to low heated room                            Fx = 0.35"},
        {"btn_Fx08", "Boundary element to unheated roof                                Fx = 0.80"},
        {"btn_Fx06", "Boundary element to unheated basement                       Fx = 0.60"}};
    // Runs alongside fxPresets: value k belongs to button k, and both lists need the same length
    // as the loop.
    const char *fxValues[] = {"1.0", "0.5", "0.35", "0.8", "0.6"};
    for (int k = 0; k < 5; ++k) {
        QPushButton *b = Button(panel_Fx, fxPresets[k].first, fxPresets[k].second);
        fx->addRow(b);
        fxButtons.push_back(b);
        // The value is copied into the handler, as the array is gone once the method returns.
        // Setting the text runs the same handlers as typing it.
        connect(b, &QPushButton::clicked, this,
                [this, v = QString(fxValues[k])] { edit_Fx->setText(v); });
    }
    fx->addRow(Label(panel_Fx, nullptr, "Boundary-Temp. = Tzone - Fx * (Tzone - Te)"));
    return panel_Fx;
}

// Holds the list of file columns. The list is filled when an element is loaded and again when this
// kind is chosen; the red message depends on whether the variant has a file in use.
QWidget *TForm_ErdBT::BuildExtFilePanel(QWidget *page) {
    panel_extFile = Panel(page, "panel_extFile");
    auto *ef = new QVBoxLayout(panel_extFile);
    combo_extFile = new QComboBox(panel_extFile);
    combo_extFile->setObjectName("combo_extFile");
    ef->addWidget(combo_extFile);
    lb_NoExtFile = Label(panel_extFile, "lb_NoExtFile", "ERROR: No external file !!!");
    lb_NoExtFile->setStyleSheet("color: red");
    ef->addWidget(lb_NoExtFile);
    return panel_extFile;
}

// One set of fields serves two groups of kinds, the ground sine and the DIN 13370 plates. The same
// field can mean something else in each: the phase is given in days for the sine and as a month
// for the plates. The first four captions therefore start empty and are written by ShowGroundSine
// or ShowGroundPlate.
QWidget *TForm_ErdBT::BuildGroundPanel(QWidget *page) {
    panel_Tground = Panel(page, "panel_Tground");
    auto *tg = new QFormLayout(panel_Tground);
    edit_Tmean = Edit(panel_Tground, "edit_Tmean", 6, 2);
    edit_TAmpl = Edit(panel_Tground, "edit_TAmpl", 6, 1);
    edit_TPhase = Edit(panel_Tground, "edit_TPhase", 6, 2);
    edit_zGround = Edit(panel_Tground, "edit_zGround", 6, 1);
    edit_kGround = Edit(panel_Tground, "edit_kGround", 6, 1);
    edit_rGround = Edit(panel_Tground, "edit_rGround", 6, 1);
    edit_cGround = Edit(panel_Tground, "edit_cGround", 6, 1);
    lb_Tmean = Label(panel_Tground, "lb_Tmean");
    lb_TAmpl = Label(panel_Tground, "lb_TAmpl");
    lb_TPhase = Label(panel_Tground, "lb_TPhase");
    lb_zGround = Label(panel_Tground, "lb_zGround");
    tg->addRow(lb_Tmean, edit_Tmean);
    tg->addRow(lb_TAmpl, edit_TAmpl);
    tg->addRow(lb_TPhase, edit_TPhase);
    tg->addRow(lb_zGround, edit_zGround);
    tg->addRow("Ground conductivity [W/mK]", edit_kGround);
    tg->addRow("Ground density [kg/m³]", edit_rGround);
    tg->addRow("Ground capacity [J/kgK]", edit_cGround);
    lb_BC_Conditions = Label(panel_Tground, "lb_BC_Conditions");
    img_Groundplate = BoundaryPicture(panel_Tground, "img_Groundplate", "img_Groundplate");
    tg->addRow(lb_BC_Conditions);
    tg->addRow(img_Groundplate);
    // The two nested panels belong to the DIN 13370 kinds. ResetBoundaryPanels hides them
    // separately, so the ground sine shows the outer panel without them.
    tg->addRow(BuildPlateDimensions(panel_Tground));
    tg->addRow(BuildPerimeterInsulation(panel_Tground));
    return panel_Tground;
}

// Shown for each of the DIN 13370 kinds. The caption of the perimeter is left open, because it
// names either the plate or the basement wall.
QWidget *TForm_ErdBT::BuildPlateDimensions(QWidget *parent) {
    panel_Tgroundplate1 = Panel(parent, "panel_Tgroundplate1");
    auto *p1 = new QFormLayout(panel_Tgroundplate1);
    edit_TzMean = Edit(panel_Tgroundplate1, "edit_TzMean", 6, 1);
    edit_w_extWall = Edit(panel_Tgroundplate1, "edit_w_extWall", 6, 1);
    edit_P_Perimeter = Edit(panel_Tgroundplate1, "edit_P_Perimeter", 6, 1);
    p1->addRow("Mean zone temperature [°C]", edit_TzMean);
    p1->addRow("Thickness external walls [m]", edit_w_extWall);
    lb_P_Perimeter = Label(panel_Tgroundplate1, "lb_P_Perimeter");
    p1->addRow(lb_P_Perimeter, edit_P_Perimeter);
    return panel_Tgroundplate1;
}

// Shown only for a plate with horizontal or vertical perimeter insulation. The last field is the
// width in the first case and the height in the second, which is why its caption is set later.
QWidget *TForm_ErdBT::BuildPerimeterInsulation(QWidget *parent) {
    panel_Tgroundplate2 = Panel(parent, "panel_Tgroundplate2");
    auto *p2 = new QFormLayout(panel_Tgroundplate2);
    edit_k_Perimeter = Edit(panel_Tgroundplate2, "edit_k_Perimeter", 6, 1);
    edit_d_Perimeter = Edit(panel_Tgroundplate2, "edit_d_Perimeter", 6, 1);
    edit_H_Perimeter = Edit(panel_Tgroundplate2, "edit_H_Perimeter", 6, 1);
    p2->addRow("Conductivity perimeter insulation [W/mK]", edit_k_Perimeter);
    p2->addRow("Thickness perimeter insulation [m]", edit_d_Perimeter);
    lb_H_Perimeter = Label(panel_Tgroundplate2, "lb_H_Perimeter");
    p2->addRow(lb_H_Perimeter, edit_H_Perimeter);
    return panel_Tgroundplate2;
}

// The list of neighbouring elements with a small drawing below it: a picture in the middle and a
// label on each side. ShowLinkedElement shows one picture and the two labels that lie across the
// layers.
QWidget *TForm_ErdBT::BuildLinkedSurfacePanel(QWidget *page) {
    panel_BC_Tsurf = Panel(page, "panel_BC_Tsurf");
    auto *bs = new QVBoxLayout(panel_BC_Tsurf);
    combo_BoundaryBT = new QComboBox(panel_BC_Tsurf);
    combo_BoundaryBT->setObjectName("combo_BoundaryBT");
    bs->addWidget(combo_BoundaryBT);
    auto *faces = new QGridLayout;
    img_BCwall = BoundaryPicture(panel_BC_Tsurf, "img_BCwall", "img_BCwall");
    img_BCground = BoundaryPicture(panel_BC_Tsurf, "img_BCground", "img_BCground");
    img_BCceiling = BoundaryPicture(panel_BC_Tsurf, "img_BCceiling", "img_BCceiling");
    lb_BC_top = Label(panel_BC_Tsurf, "lb_BC_top");
    lb_BC_bottom = Label(panel_BC_Tsurf, "lb_BC_bottom");
    lb_BC_left = Label(panel_BC_Tsurf, "lb_BC_left");
    lb_BC_right = Label(panel_BC_Tsurf, "lb_BC_right");
    lb_BC_left->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    faces->addWidget(lb_BC_top, 0, 1, Qt::AlignCenter);
    faces->addWidget(lb_BC_left, 1, 0);
    // Only one of the three is shown at a time, so they can share the middle cell.
    for (QLabel *l : {img_BCwall, img_BCground, img_BCceiling})
        faces->addWidget(l, 1, 1);
    faces->addWidget(lb_BC_right, 1, 2);
    faces->addWidget(lb_BC_bottom, 2, 1, Qt::AlignCenter);
    bs->addLayout(faces);
    return panel_BC_Tsurf;
}

void TForm_ErdBT::BuildDinValues(QWidget *page, QVBoxLayout *into) {
    // The DIN EN ISO 13370 values of the last recalculation, behind their "?".
    btn_InfoDIN13370 = Button(page, "btn_InfoDIN13370", "?");
    into->addWidget(btn_InfoDIN13370, 0, Qt::AlignLeft);
    panel_InfoDIN13370 = Panel(page, "panel_InfoDIN13370");
    auto *din = new QFormLayout(panel_InfoDIN13370);
    din->addRow(Label(panel_InfoDIN13370, nullptr, "Parameter according to DIN EN ISO 13370:"));
    // The order has to match the values in ShowBoundaryValues, which writes them by position.
    // Positions 6 and 7 are the two values that count only with perimeter insulation.
    const std::pair<const char *, const char *> dinRows[] = {
        {"lb_B", "Characteristic dimension   B' [m]"},
        {"lb_dt", "Effective overall thickness   dt [m]"},
        {"lb_U0", "Base coefficient   Uo [W/m²K]"},
        {"lb_Delta", "Periodic penetration depth   [m]"},
        {"lb_Hg", "Stationary conductance   Hg [W/K]"},
        {"lb_Hpe", "Periodic coefficient   Hpe [W/K]"},
        {"lb_d_", "Additional effective thickness   d' [m]"},
        {"lb_DY", "Length-related coefficient   [W/mK]"},
        {"lb_beta", "Phase shift   [mon]"}};
    // The first two captions name the plate's or the basement wall's dimension by kind.
    lb_BText = Label(panel_InfoDIN13370, "lb_BText", dinRows[0].second);
    lb_dtText = Label(panel_InfoDIN13370, "lb_dtText", dinRows[1].second);
    for (const auto &[name, title] : dinRows) {
        QLabel *l = Label(panel_InfoDIN13370, name, "---");
        // dinLabels grows with the loop and so tells the row: at size 0 the caption is lb_BText,
        // at size 1 lb_dtText. These two are labels kept as members, since ShowGroundPlate changes
        // their text; the other rows take a fixed title.
        if (dinLabels.size() < 2)
            din->addRow(dinLabels.empty() ? lb_BText : lb_dtText, l);
        else
            din->addRow(title, l);
        dinLabels.push_back(l);
    }
    panel_InfoDIN13370->setVisible(false);
    into->addWidget(panel_InfoDIN13370);
    connect(btn_InfoDIN13370, &QPushButton::clicked, this, [this] {
        // The panel's visibility is the state here and the button's text follows it.
        // ShowBoundaryChart closes the panel in the same way when the kind has no such values.
        const bool open = !panel_InfoDIN13370->isVisible();
        panel_InfoDIN13370->setVisible(open);
        btn_InfoDIN13370->setText(open ? "X" : "?");
    });
}

QWidget *TForm_ErdBT::BuildBoundaryChart(QWidget *page) {
    // The year of the ambient and the boundary temperature.
    // Over the year it reads by the months, as the results' charts do.
    chart_BCTemp = new THourlyChart(
        "chart_BCTemp", "scrollBar_BCTemp",
        [](const QString &span, int n) {
            // The whole year is named without a number. Any other span is followed by its number,
            // so a span called month with number 3 reads "Temperatures [°C]  (month: 3)".
            return span == "year" ? QString("Temperatures [°C]  (year)")
                                  : "Temperatures [°C]  (" + span + ": " + QString::number(n) + ")";
        },
        page, THourlyChart::TimeAxis::Dates);
    // The ambient temperature is series 0 and the boundary temperature series 1;
    // ShowBoundaryValues fills and clears them by these numbers.
    chart_BCTemp->AddSeries("Ambient temperature", false);
    chart_BCTemp->AddSeries("Boundary temperature", false);
    // Starts with the whole year of 365 * 24 hours in view.
    chart_BCTemp->SetSpan(8760);
    // Below this the axes' numbers give way to dots; the page scrolls instead.
    chart_BCTemp->setMinimumHeight(230);
    return chart_BCTemp;
}

// Panels and chart share the height equally, and the user can drag the border between them.
// Neither part can be dragged shut, so the chart does not vanish by accident.
QSplitter *TForm_ErdBT::SplitAboveChart(QWidget *page, QWidget *panels, QWidget *chart) {
    auto *splitter = new QSplitter(Qt::Vertical, page);
    splitter->setObjectName("Splitter1");
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(panels);
    splitter->addWidget(chart);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    return splitter;
}

// Connects the inputs to the change handling. textChanged and currentIndexChanged are also sent
// when the program sets a value, whereas textEdited and clicked come from the user alone; the
// choice of signal below rests on this difference.
void TForm_ErdBT::ConnectGeneralPage() {
    auto changed = [this] { DataChanged(); };
    for (QLineEdit *e :
         {edit_Name,        editComm,        editBereichA,   editHci,          editHce,
          editFSI1,         editFSI2,        editEI,         edit_TSet,        edit_m1,
          edit_b1,          edit_m2,         edit_b2,        edit_Fx,          edit_Tmean,
          edit_TAmpl,       edit_TPhase,     edit_zGround,   edit_kGround,     edit_rGround,
          edit_cGround,     edit_TzMean,     edit_w_extWall, edit_P_Perimeter, edit_k_Perimeter,
          edit_d_Perimeter, edit_H_Perimeter})
        connect(e, &QLineEdit::textChanged, this, changed);
    // The calculated area goes out of date only when the user types another one. Filling the field
    // from the program leaves the label as it is.
    connect(editBereichA, &QLineEdit::textEdited, this, [this] { labelACalc->clear(); });
    // UpdateErdBTInfo itself writes to this field when a link is shown or left. Without the test
    // of bBusy it would call itself again from here.
    connect(editHce, &QLineEdit::textChanged, this, [this] {
        if (!bBusy)
            UpdateErdBTInfo();
    });
    for (QComboBox *c : {combo_extFile, combo_BoundaryBT})
        connect(c, &QComboBox::currentIndexChanged, this, changed);
    connect(combo_BoundaryBT, &QComboBox::currentIndexChanged, this, [this] {
        if (!bBusy)
            UpdateErdBTInfo();
    });
    connect(combo_BoundTemp, &QComboBox::currentIndexChanged, this, [this] { BoundKindChosen(); });
    // Loading sets these buttons with setChecked, which sends no clicked signal, so no test of
    // bBusy is needed here.
    for (QRadioButton *r : {rb_Tc1, rb_Tc2})
        connect(r, &QRadioButton::clicked, this, [this] {
            UpdateErdBTInfo();
            DataChanged();
        });
}

// Describes to the common layer page what is special about this element. Sections and shown
// section are passed as pointers into localBT, so the page works directly on the working copy.
void TForm_ErdBT::BuildLayerPage(QWidget *page) {
    LayerPage parts;
    parts.title =
        Label(page, "Panel21", "| < INSIDE          Element - Layers          BOUNDARY-SIDE >");
    parts.layerKind = "erdBT";
    parts.sections = &localBT.Walls;
    parts.shown = &localBT.iActBereich;
    // These fields belong to the general page and have to exist already, as only their pointers
    // are passed.
    parts.inside = editHci;
    parts.outside = editHce;
    parts.name = edit_Name;
    // Run while the page is being built and only after the layer grid exists, since the handler
    // connects to it. Pressing a layer hides the warning again.
    parts.underSettings = [this, page] {
        lb_WarningBoundaryIdentical =
            Label(page, "lb_WarningBoundaryIdentical",
                  "Options not possible for identical boundary conditions ");
        lb_WarningBoundaryIdentical->setStyleSheet("color: red");
        lb_WarningBoundaryIdentical->setVisible(false);
        connect(gridSchichten, &TLayerGrid::LayerPressed, lb_WarningBoundaryIdentical,
                &QWidget::hide);
        return lb_WarningBoundaryIdentical;
    };
    parts.uWith = "U  (with hci and hce)";
    parts.uReference = "U-Value for reference only  (hsi = 7.7 W/m²K / hse = 25 W/m²K)";
    parts.sectionLabel = "label_BereichID_BP";
    parts.wallLibraryName = "btn_WDB_BP";
    parts.cwirkLabels = {"lb_Cwirk"};
    const LayerPageLabels made = BuildConstructionPage(page, parts);
    label_BereichID_BP = made.section;
    // Exactly one name was asked for above, so the list has a first label to take.
    lb_Cwirk = made.cwirk.front();
}

// ---------------------------------------------------------------- data transfer

void TForm_ErdBT::LoadFromElement(TData_ErdBT &element) {
    // From here on the values come from the working copy. The returned object is kept until the
    // end of the method, so it covers the filling of all the controls.
    const auto filling = ShowWorkingCopy(element);
    if (!(localBT.iActBereich >= 0 && localBT.iActBereich < localBT.AnzahlBereicheBP()))
        localBT.iActBereich = 0; // a RANGE outside the sections shows the first one
    const TData_ErdBT &e = localBT;
    // Show sets the text and also remembers it, so that Given can later tell an untouched field
    // from a changed one. A control set in another way needs a Note after it; without that a later
    // store would compare it with an old state.
    Shown.Show(edit_Name, Q(e.BTNAME));
    Shown.Show(edit_TreeName, Q(e.NAME));
    Shown.Show(editComm, Q(e.COMM));
    Shown.Show(editHci, Q(e.HSI));
    // The field is about to show this element's own HSE. If the mark stayed set, the next
    // ResetBoundaryPanels would put back the text saved for the element shown before.
    hceOfLink_ = false;
    Shown.Show(editHce, Q(e.HSE));
    Shown.Show(editFSI1, Q(e.AI));
    Shown.Show(editFSI2, Q(e.AE));
    Shown.Show(editEI, Q(e.EPSI));
    {
        // Blocked so that showing the stored kind is not taken for a choice by the user.
        const QSignalBlocker block(combo_BoundTemp);
        combo_BoundTemp->setCurrentIndex(e.BOUND);
    }
    Shown.Note(combo_BoundTemp);
    FillBoundaryElementList();
    {
        // The link is held by identity: a sibling locked since it was made moves no position.
        int index = e.TC_BOUND < combo_BoundaryBT->count() ? e.TC_BOUND : 0;
        // The stored position only serves as a start. If A, B and C were listed and C was linked
        // at position 2, locking A leaves B and C; the position is then out of range, while the
        // search by identity finds C at 1.
        TData_ErdBT *own = TreeElement();
        kv::TreeNode *linked = own && e.BOUND == BoundLinked ? own->Linked() : nullptr;
        if (auto *other = linked ? dynamic_cast<TData_ErdBT *>(NodeElement(linked)) : nullptr) {
            const int at = combo_BoundaryBT->findData(
                QVariant::fromValue<qulonglong>(other->Identity.Value()));
            if (at >= 0)
                index = at;
        } else if (own && e.BOUND == BoundLinked) {
            index = -1; // the linked element is gone: nothing is shown as linked
        }
        combo_BoundaryBT->setCurrentIndex(index);
    }
    Shown.Note(combo_BoundaryBT);
    // TSEL 0 is the law by ambient temperature, any other value the one by zone temperature. Only
    // the second button is noted, because StoreToElement reads the choice from that one alone.
    rb_Tc1->setChecked(e.TSEL == 0);
    rb_Tc2->setChecked(e.TSEL != 0);
    Shown.Note(rb_Tc2);
    Shown.Show(edit_TSet, Q(e.TESET));
    Shown.Show(edit_m1, Q(e.M1));
    Shown.Show(edit_b1, Q(e.B1));
    Shown.Show(edit_m2, Q(e.M2));
    Shown.Show(edit_b2, Q(e.B2));
    Shown.Show(edit_Fx, Q(e.FX));
    // The list has to be filled before the stored column can be shown in it.
    kvgui::FillExtColumnList(combo_extFile, Node(), kvgui::TitleColumns());
    kvgui::ShowExtColumn(combo_extFile, e.COLFILE);
    Shown.Note(combo_extFile);
    Shown.Show(edit_Tmean, Q(e.TBOUND));
    Shown.Show(edit_TAmpl, Q(e.TAMPL));
    Shown.Show(edit_TPhase, Q(e.TPHASE));
    Shown.Show(edit_zGround, Q(e.DGROUND));
    Shown.Show(edit_kGround, Q(e.KGROUND));
    Shown.Show(edit_rGround, Q(e.RGROUND));
    Shown.Show(edit_cGround, Q(e.CGROUND));
    Shown.Show(edit_TzMean, Q(e.TZMEAN));
    Shown.Show(edit_w_extWall, Q(e.WWALL));
    Shown.Show(edit_P_Perimeter, Q(e.P_PERI));
    Shown.Show(edit_k_Perimeter, Q(e.K_PERI));
    Shown.Show(edit_d_Perimeter, Q(e.D_PERI));
    Shown.Show(edit_H_Perimeter, Q(e.H_PERI));
    // The group has the positions 0 to 2; a stored number outside is shown as the nearest one, so
    // 5 appears as 2.
    rg_RotLayer->SetItemIndex(std::clamp(e.ROTLAY, 0, 2));
    Shown.Note(rg_RotLayer);
    chk_SaveSchichtTemp->setChecked(e.SaveSchichtTemp == 1);
    Shown.Note(chk_SaveSchichtTemp);
    comboBereich->clear();
    for (int i = 0; i < localBT.AnzahlBereicheBP(); ++i)
        comboBereich->addItem(Q(localBT.Walls[static_cast<std::size_t>(i)].NAME));
    comboBereich->setCurrentIndex(localBT.iActBereich);
    const TWand &w = localBT.Walls[static_cast<std::size_t>(localBT.iActBereich)];
    // The area belongs to the section on view and not to the element as a whole. It is therefore
    // not tracked by Shown and is left out of the Given calls in StoreToElement.
    editBereichA->setText(Q(w.AREA));
    gridSchichten->ShowSection();
    // Sections are counted from 0 inside and from 1 on screen: the first of three reads "1 / 3".
    label_BereichID_BP->setText(QString::number(localBT.iActBereich + 1) + " / " +
                                QString::number(localBT.AnzahlBereicheBP()));
    setWindowTitle(Q(e.NAME));
    // Comes after the fields and the grid, so that the drawing belongs to the section now shown.
    RefreshSectionView();
}

void TForm_ErdBT::StoreToElement(TData_ErdBT &e) {
    // Given returns the value already held when the field was left alone. A number shown in a
    // shortened or tidied form is thus not written back over the original text.
    e.BTNAME = Shown.Given(edit_Name, e.BTNAME);
    // The tree's name is no input: it is worked out from the element's name and its link, and no
    // run reads it. A change of the user's stores it worked out anew; a window left as it was
    // keeps the element's.
    if (TakingOverChanges())
        e.NAME = S(edit_TreeName->text());
    e.COMM = Shown.Given(editComm, e.COMM);
    e.HSI = Shown.Given(editHci, e.HSI);
    // This field needs a method of its own, because with a linked element it shows a text that is
    // not the user's.
    e.HSE = GivenHce(e.HSE);
    e.AI = Shown.Given(editFSI1, e.AI);
    e.AE = Shown.Given(editFSI2, e.AE);
    e.EPSI = Shown.Given(editEI, e.EPSI);
    e.BOUND = Shown.Given(combo_BoundTemp, e.BOUND);
    // With nothing chosen the index is -1 and 0 is stored. The position is secondary for a linked
    // element, whose link is made by identity further down.
    e.TC_BOUND = Shown.Untouched(combo_BoundaryBT) ? e.TC_BOUND
                                                   : std::max(combo_BoundaryBT->currentIndex(), 0);
    e.TSEL = Shown.Given(rb_Tc2, e.TSEL);
    e.TESET = Shown.Given(edit_TSet, e.TESET);
    e.M1 = Shown.Given(edit_m1, e.M1);
    e.B1 = Shown.Given(edit_b1, e.B1);
    e.M2 = Shown.Given(edit_m2, e.M2);
    e.B2 = Shown.Given(edit_b2, e.B2);
    e.FX = Shown.Given(edit_Fx, e.FX);
    // An untouched list keeps the stored column, even if the list could not show it.
    if (!Shown.Untouched(combo_extFile))
        e.COLFILE = kvgui::ChosenExtColumn(combo_extFile);
    e.TBOUND = Shown.Given(edit_Tmean, e.TBOUND);
    e.TAMPL = Shown.Given(edit_TAmpl, e.TAMPL);
    e.TPHASE = Shown.Given(edit_TPhase, e.TPHASE);
    e.DGROUND = Shown.Given(edit_zGround, e.DGROUND);
    e.KGROUND = Shown.Given(edit_kGround, e.KGROUND);
    e.RGROUND = Shown.Given(edit_rGround, e.RGROUND);
    e.CGROUND = Shown.Given(edit_cGround, e.CGROUND);
    e.TZMEAN = Shown.Given(edit_TzMean, e.TZMEAN);
    e.WWALL = Shown.Given(edit_w_extWall, e.WWALL);
    e.P_PERI = Shown.Given(edit_P_Perimeter, e.P_PERI);
    e.K_PERI = Shown.Given(edit_k_Perimeter, e.K_PERI);
    e.D_PERI = Shown.Given(edit_d_Perimeter, e.D_PERI);
    e.H_PERI = Shown.Given(edit_H_Perimeter, e.H_PERI);
    e.ROTLAY = Shown.Given(rg_RotLayer, e.ROTLAY);
    e.SaveSchichtTemp = Shown.Given(chk_SaveSchichtTemp, e.SaveSchichtTemp);
    e.iActBereich = localBT.iActBereich;
    // The target can also be the working copy itself; a link is made only for another element.
    if (e.BOUND == BoundLinked && &e != &localBT) {
        // The element chosen in this editor's list, by its identity; with none chosen (the linked
        // element is gone) the link stays broken rather than taking the first element.
        if (combo_BoundaryBT->currentIndex() >= 0)
            e.LinkTo(combo_BoundaryBT->currentData().toULongLong());
    }
    // The order counts: the shown section and the divisions are brought into localBT, then the
    // thicknesses of the first section are carried over to the others. Only after that are the
    // sections copied to the target, which would otherwise miss these changes.
    StoreShownSection();
    KeepHeldDivisions();
    localBT.CopyFirstSectionThicknessesBP();
    e.Walls = localBT.Walls;
}

// Reads the boundary coefficient without mistaking the link's text for an input. While a link is
// shown, the user's own text is put into the field for a moment, compared and replaced again. With
// "25.0" typed before linking, the result is still that "25.0".
std::string TForm_ErdBT::GivenHce(const std::string &held) {
    if (!hceOfLink_)
        return Shown.Given(editHce, held);
    // The field is asked with its own text: the link's value is the rule's, never the user's.
    const QSignalBlocker block(editHce);
    kvgui::ShowWholeText(editHce, hceOwn_);
    const std::string given = Shown.Given(editHce, held);
    editHce->setText(LinkedBoundaryHseText);
    return given;
}

// Hands the drawing the working copy and two functions: one turns the input texts into numbers,
// the other returns the numeric data. The second names its return type as a reference, since a
// plain lambda would return a copy of all the data.
void TForm_ErdBT::RefreshSectionView() {
    DrawSectionOf<ErdBTConversionError>(
        localBT, [](TData_ErdBT &e) { ErdBTToNumeric(e); },
        [](const TData_ErdBT &e) -> const S_Var_BT_ErdBT & { return e.Data; }, kv::GroundSides());
}

// Lists the ground elements in the same folder that are not locked. Each entry carries the
// element's identity, because names may repeat and positions move. Without a node or a folder the
// list is empty and the index is -1. The first entry is only a default; callers that know the link
// set the index themselves afterwards.
void TForm_ErdBT::FillBoundaryElementList() {
    const QSignalBlocker block(combo_BoundaryBT);
    combo_BoundaryBT->clear();
    kv::TreeNode *folder = Node() ? Node()->Parent() : nullptr;
    for (std::size_t i = 0; folder && i < folder->Count(); ++i) {
        // Entries of the folder that are of another type give null here and are passed over.
        auto *e = dynamic_cast<TData_ErdBT *>(NodeElement(folder->Item(i)));
        if (e && !e->IsAnyLock())
            combo_BoundaryBT->addItem(Q(e->BTNAME),
                                      QVariant::fromValue<qulonglong>(e->Identity.Value()));
    }
    combo_BoundaryBT->setCurrentIndex(combo_BoundaryBT->count() > 0 ? 0 : -1);
}

// Runs when the user picks a kind. Settling the final kind comes first, then the panels, then the
// layout, and the change is reported at the end.
void TForm_ErdBT::BoundKindChosen() {
    if (bBusy)
        return;
    if (combo_BoundTemp->currentIndex() == BoundIsoBasementWall) {
        kv::CurrentUi().MessageBox("NOTE",
                                   "Option currently not available! \r\n\nSelection is set to "
                                   "\r\n'Heated basement: Basement ground plate (DIN 13370)' !!!",
                                   kv::MsgIcon::Information, kv::MsgButtons::Ok);
        // Without the block the corrected index would call this method a second time.
        const QSignalBlocker block(combo_BoundTemp);
        combo_BoundTemp->setCurrentIndex(BoundIsoBasementFloor);
    }
    // The file of the variant may have changed since the element was loaded, so its columns are
    // read anew.
    if (combo_BoundTemp->currentIndex() == BoundExtFile)
        kvgui::RefillExtColumnList(combo_extFile, Node(), kvgui::TitleColumns());
    UpdateErdBTInfo();
    // Another kind shows other panels: the page is laid out for them before it is painted again.
    if (QMdiSubWindow *sub = SubWindow(); sub && sub->isVisible())
        kvgui::SettleNow(sub);
    DataChanged();
}

// Brings the whole window into line with the chosen kind and the orientation. Everything that
// depends on a kind is first set back, so each case below only has to switch on what it needs.
void TForm_ErdBT::UpdateErdBTInfo() {
    // The former state is kept and put back at the end. When a caller has already set bBusy, it
    // stays set after this call.
    const bool was = bBusy;
    bBusy = true;
    panel_Info_hc->setVisible(false);
    btn_Info_hc->setText("?");
    // A refresh (a START among them) keeps the view the user chose; the layer profile stops
    // playing, and the view is left only where the layer temperatures are no longer kept.
    LayerProfilePlaying() = false;
    // The plain name is the default; for a linked element ShowLinkedElement adds the link to it.
    edit_TreeName->setText(edit_Name->text());
    const int kind = combo_BoundTemp->currentIndex();
    ResetBoundaryPanels();
    TVariantData *variant = FindVariantData(Node());
    const bool extFile = variant && variant->VarData.ExtFileInUse == 1;
    ShowBoundaryChart(kind, extFile);
    // Read after ResetBoundaryPanels, which gives the field its own text back when a link was
    // shown. A value of exactly 100, as the preset writes it, is not high, and a text that is no
    // number counts as 0.
    const bool hcbHigh = editHce->text().toDouble() > 100;
    HideBoundaryPictures();
    // Kinds 3 to 5 picture the boundary as the element lies: a wall, a floor, a ceiling.
    const int rot = Rotation();
    // Three pictures per kind, in the order in which BuildBoundaryPictures made them.
    if (kind >= BoundZone && kind <= BoundAdiabatic)
        boundaryPictures[static_cast<std::size_t>((kind - BoundZone) * 3 + rot)]->setVisible(true);
    switch (kind) {
    case BoundGroundSine:
        ShowGroundSine();
        break;
    case BoundLinearLaw:
        ShowLinearLaw();
        break;
    case BoundReduction:
        panel_Fx->setVisible(true);
        break;
    case BoundZone:
        lb_Tbound_identical->setText("Boundary air temperature corresponds to zone air temperature "
                                     "(no consideration of long- and short-wave radiation on "
                                     "boundary side)");
        lb_CheckHcb->setVisible(hcbHigh);
        break;
    case BoundIdentical:
        ShowIdenticalConditions(hcbHigh);
        break;
    case BoundAdiabatic:
        // No heat passes an adiabatic end, so the coefficient has no meaning and its row is
        // hidden.
        lb_Tbound_identical->setText("Zerro heat-flow on boundary-side (use half "
                                     "element-construction in case of symmetric layer structure)");
        labelRse->setVisible(false);
        editHce->setVisible(false);
        break;
    case BoundExtFile:
        panel_extFile->setVisible(true);
        lb_NoExtFile->setVisible(!extFile);
        break;
    case BoundLinked:
        ShowLinkedElement(rot);
        break;
    default:
        // The DIN 13370 kinds lie next to each other in the numbering and share one method. A kind
        // outside the list, such as -1 for no choice, shows no panel.
        if (kind >= BoundIsoPlate && kind <= BoundIsoBasementWall)
            ShowGroundPlate(kind);
        break;
    }
    ShowRotation();
    RefreshLayerRules();
    const TData_Zone *zone = FindZoneOfNode(Node());
    ShowFsiSum(lb_GeoSurf, "Sum fsi = ", zone);
    ShowRadiationHeader({zone});
    panel_Cwirk->setVisible(ZoneEvaluated(zone));
    // The qualified name calls the base class's version directly, even where a derived class has
    // one of its own.
    TLayeredEditor::LayerTempsSwitched();
    ShowExtFileState();
    bBusy = was;
}

// Sets the controls to the state that holds without a special kind. UpdateErdBTInfo calls it
// before the cases, with bBusy set, as the text of the coefficient may change here.
void TForm_ErdBT::ResetBoundaryPanels() {
    for (QWidget *w : {panel_Te, panel_Tground, panel_extFile, panel_Fx, panel_BC_Tsurf,
                       panel_Tgroundplate1, panel_Tgroundplate2})
        w->setVisible(false);
    lb_Tbound_identical->clear();
    labelRse->setText(Hsb);
    labelRse->setVisible(true);
    editHce->setVisible(true);
    editHce->setEnabled(true);
    // Gives the user's own coefficient back. If the kind is still the linked one,
    // ShowLinkedElement saves the same text again right after, so "25.0" survives any number of
    // refreshes.
    if (hceOfLink_) {
        hceOfLink_ = false;
        kvgui::ShowWholeText(editHce, hceOwn_);
    }
    ShowBoundarySideRadiation(false);
    lb_CheckHcb->setVisible(false);
    // Lifts the lock that ShowIdenticalConditions puts on the layer type.
    rg_LayerType->setEnabled(true);
    lb_WarningBoundaryIdentical->setVisible(false);
}

void TForm_ErdBT::ShowBoundarySideRadiation(bool shown) {
    // The widgets have different types, and the list in the loop needs a single one; hence the
    // casts.
    for (QWidget *w : {static_cast<QWidget *>(editFSI2), static_cast<QWidget *>(lb_ae1),
                       static_cast<QWidget *>(lb_ae2), static_cast<QWidget *>(lb_ae3)})
        w->setVisible(shown);
}

// The chart is for kinds whose boundary temperature can be given for the year as a whole: the
// ground sine, the law by ambient temperature, a file in use and the DIN 13370 kinds. The law by
// zone temperature has no line of its own here.
void TForm_ErdBT::ShowBoundaryChart(int kind, bool extFile) {
    chart_BCTemp->setVisible(kind == BoundGroundSine ||
                             (kind == BoundLinearLaw && rb_Tc1->isChecked()) ||
                             (kind == BoundExtFile && extFile) ||
                             (kind >= BoundIsoPlate && kind <= BoundIsoBasementWall));
    btn_InfoDIN13370->setVisible(kind >= BoundIsoPlate && kind <= BoundIsoBasementWall);
    // isVisibleTo asks whether the button would show once the window does. Plain isVisible is also
    // false while another page is in front, and a refresh from there would then close the panel.
    if (!btn_InfoDIN13370->isVisibleTo(this)) {
        panel_InfoDIN13370->setVisible(false);
        btn_InfoDIN13370->setText("?");
    }
}

// Hides every picture and label of the boundary, so that a change of kind or rotation cannot leave
// two of them in view.
void TForm_ErdBT::HideBoundaryPictures() {
    for (QLabel *l : boundaryPictures)
        l->setVisible(false);
    for (QLabel *l : {img_BCwall, img_BCground, img_BCceiling, lb_BC_top, lb_BC_bottom, lb_BC_left,
                      lb_BC_right, img_Groundplate})
        l->setVisible(false);
    lb_BC_Conditions->clear();
}

// Names the shared ground fields for the sine, with the phase in days.
void TForm_ErdBT::ShowGroundSine() {
    panel_Tground->setVisible(true);
    lb_Tmean->setText("Ground mean temperature                            Tg,m   [°C]");
    lb_TAmpl->setText("Gound temperature amplitude                       T^        [K]");
    lb_TPhase->setText(
        "Phase shift                                                                 [d]");
    lb_zGround->setText(
        "Ground depth                                                z          [m]");
    // ShowGroundPlate may have disabled the depth, and the sine needs it.
    edit_zGround->setEnabled(true);
}

// The captions form one sentence around the number fields: below the threshold the first line
// applies, otherwise the second. Both name the temperature that the chosen radio button stands
// for.
void TForm_ErdBT::ShowLinearLaw() {
    panel_Te->setVisible(true);
    const bool ambient = rb_Tc1->isChecked();
    lb_FxTfix->setText(
        ambient ? "IF         Ambient temperature                                   Te <"
                : "IF         Zone temperature                                       Tz <");
    const QString t = ambient ? "Te" : "Tz";
    lb_Tb1->setText("THEN  Boundary temperature    Tb =                   * " + t + " +");
    lb_Tb2->setText("ELSE   Boundary temperature    Tb =                   * " + t + " +");
}

void TForm_ErdBT::ShowIdenticalConditions(bool hcbHigh) {
    // Identical conditions on both faces leave no room for layer sources: they are switched
    // off, with a note when a layer had one.
    rg_LayerType->setEnabled(false);
    rg_LayerType->SetItemIndex(0);
    // isHidden tells whether the group itself was hidden, whichever page is in front. The warning
    // appears only where the group is offered.
    lb_WarningBoundaryIdentical->setVisible(!rg_LayerType->isHidden());
    const int typeRow = kv::LayerLayoutOfKind("erdBT").FirstHiddenRow();
    bool typed = false;
    // Column 0 is left out; the layers are taken from column 1 on. An empty cell or a text that is
    // no number reads as 0 and needs no change.
    for (int c = 1; c < gridSchichten->columnCount(); ++c)
        if (gridSchichten->Text(c, typeRow).toInt() > 0) {
            typed = true;
            // Set around the write, so that the grid does not handle it as an input of the user.
            gridSchichten->bBusy = true;
            gridSchichten->SetText(c, typeRow, "0");
            gridSchichten->bBusy = false;
        }
    // One message for all layers together. After it the cells hold 0, so the next refresh of the
    // same element does not ask for attention again.
    if (typed)
        kv::CurrentUi().MessageBox(
            "NOTE",
            "Identical boundary conditions and activated Extended-Layer-Settings\r\nnot "
            "possible! \r\n\nAll Extended-Layer-Settings (see Tabsheet <Construction>) will "
            "be deactivated !!!",
            kv::MsgIcon::Information, kv::MsgButtons::Ok);
    labelRse->setText("Boundary conv. heat transfer coeff.          hcb [W/m²K]");
    lb_Tbound_identical->setText("Identical boundary conditions (air temperature, long- and "
                                 "short-wave radiation on boundary side corresponds to zone "
                                 "side)");
    ShowBoundarySideRadiation(true);
    lb_CheckHcb->setVisible(hcbHigh);
}

void TForm_ErdBT::ShowLinkedElement(int rot) {
    panel_BC_Tsurf->setVisible(true);
    // The zone's ground elements may have changed since the list was filled.
    // A broken link (none chosen, or its element gone) stays broken.
    const QVariant linked = combo_BoundaryBT->currentData();
    // Refilling selects the first entry, which is why the identity was read beforehand and is
    // looked up again below.
    FillBoundaryElementList();
    {
        const QSignalBlocker block(combo_BoundaryBT);
        combo_BoundaryBT->setCurrentIndex(linked.isValid() ? combo_BoundaryBT->findData(linked)
                                                           : -1);
    }
    // For example "Floor A -> linked with <Floor B>". StoreToElement takes this text as the
    // element's name in the tree.
    edit_TreeName->setText(edit_Name->text() + " -> linked with <" +
                           combo_BoundaryBT->currentText() + ">");
    // The run takes the link's coefficient whatever HSE holds: the field shows it, and keeps its
    // own text for another kind.
    if (!hceOfLink_) {
        // Saved only while the field still holds its own text; a second save would replace it with
        // the text of the link.
        hceOwn_ = editHce->text();
        hceOfLink_ = true;
    }
    editHce->setEnabled(false);
    editHce->setText(LinkedBoundaryHseText);
    // The other element's surface faces this one's boundary side.
    const QString other = "Tsi  " + combo_BoundaryBT->currentText(),
                  own = "Tsb  " + edit_Name->text();
    // In the order of the rotations: 0 is a wall, 1 a floor, 2 a ceiling.
    QLabel *face[] = {img_BCwall, img_BCground, img_BCceiling};
    face[rot]->setVisible(true);
    // The other element is named on the boundary side of the picture. For a wall that is the left
    // with this element on the right, for a floor the top with this one below, and for a ceiling
    // the bottom with this one above.
    QLabel *first = rot == 0 ? lb_BC_left : rot == 1 ? lb_BC_top : lb_BC_bottom;
    QLabel *second = rot == 0 ? lb_BC_right : rot == 1 ? lb_BC_bottom : lb_BC_top;
    // The space keeps the text on the left clear of the picture.
    first->setText(rot == 0 ? other + " " : other);
    second->setText(own);
    first->setVisible(true);
    second->setVisible(true);
}

// Shows the fields of the DIN 13370 kinds and names them for the kind. The caller has to pass one
// of the five kinds from BoundIsoPlate to BoundIsoBasementWall, as the number is used as an index
// without a test.
void TForm_ErdBT::ShowGroundPlate(int kind) {
    panel_Tground->setVisible(true);
    panel_Tgroundplate1->setVisible(true);
    panel_Tgroundplate2->setVisible(kind == BoundIsoPlateHorizontal ||
                                    kind == BoundIsoPlateVertical);
    // The depth can be entered only for the two basement kinds; for the plates the field stays
    // visible but locked.
    edit_zGround->setEnabled(kind >= BoundIsoBasementFloor);
    static const char *conditions[] = {"Ground plate without perimeter insulation",
                                       "Ground plate with horizontal perimeter insulation",
                                       "Ground plate with vertical perimeter insulation",
                                       "Heated basement: Basement ground plate",
                                       "Heated basement: Basement wall"};
    static const char *plates[] = {"img_Groundplate_noRD", "img_Groundplate_horRD",
                                   "img_Groundplate_vertRD", "img_BasementGround",
                                   "img_BasementWall"};
    // Both arrays follow the numbering of the kinds: the plate with vertical insulation is the
    // third of the group, has index 2 and gets img_Groundplate_vertRD.
    lb_BC_Conditions->setText(conditions[kind - BoundIsoPlate]);
    lb_Tmean->setText("Ambient mean temperature                           Te,m   [°C]");
    lb_TAmpl->setText("Ambient temperature amplitude                     T^       [K]");
    lb_TPhase->setText("Month with lowest average outside temp.             [mon]");
    lb_zGround->setText("Depth of ground plate to ground surface       z   [m]");
    const bool wall = kind == BoundIsoBasementWall;
    lb_P_Perimeter->setText(
        wall ? "Perimeter basement wall                                 P        [m]"
             : "Perimeter ground plate                                   P         [m]");
    lb_BText->setText(wall ? "Characteristic basement wall dimension:      B'"
                           : "Characteristic ground plate dimension:         B'");
    lb_dtText->setText(wall ? "Effective overall thickness basement wall:   dw"
                            : "Effective overall thickness ground plate:      dt");
    lb_H_Perimeter->setText(
        kind == BoundIsoPlateVertical
            ? "Height of perimeter insulation                         H        [m]"
            : "Width of perimeter insulation                         W        [m]");
    img_Groundplate->setPixmap(
        QPixmap::fromImage(kvgui::NamedPicture(plates[kind - BoundIsoPlate])));
    img_Groundplate->setVisible(true);
}

// ---------------------------------------------------------------- accept cycle

void TForm_ErdBT::TakeOverWorkingCopy() {
    // The base class takes the copy over first, and the window is then refreshed from what holds
    // afterwards.
    TLayeredKindEditor::TakeOverWorkingCopy();
    UpdateErdBTInfo();
}

// Calculates the element in the tree, not the working copy, and shows the area that came out of
// it.
void TForm_ErdBT::RecalculateAccepted() {
    TData_ErdBT *e = TreeElement();
    if (!e)
        kv::FatalAssert("BTdata", GroundFormModule, 0);
    // The calculation is left out where the existing results are to be kept; the area is then
    // shown from those.
    if (!kv::KeepResults(Node()))
        e->Calculate(Node());
    // The calculated sections may be fewer than the stored index suggests: index 3 with 2 sections
    // gives 1. The inner maximum keeps the upper limit at 0 for an empty list, since clamp needs
    // limits in the right order.
    const int section =
        std::clamp(e->iActBereich, 0, std::max(0, static_cast<int>(e->Data.Sections.size()) - 1));
    if (!e->Data.Sections.empty())
        labelACalc->setText(
            Q(kv::FormatFixed(e->Data.Sections[static_cast<std::size_t>(section)].Area, 2)));
}

// ---------------------------------------------------------------- results

void TForm_ErdBT::ShowResults() {
    TData_ErdBT *e = TreeElement();
    if (!e)
        kv::FatalAssert("pData", GroundFormModule, 0);
    // Nothing is written for a first section the run cannot step.
    if (!SublayersShowable())
        return;
    // The values are written with bBusy set, so the handlers do not take them for inputs. The
    // former state is restored at the end.
    const bool was = bBusy;
    bBusy = true;
    const S_Var_BT_ErdBT &r = e->Data;
    ShowBoundaryValues(r);
    ShowConstructionValues(r.RConstruction, r.U);
    // Towards a boundary at zone temperature, with identical conditions or an adiabatic end the
    // capacity counts only up to the element's middle.
    const bool half = e->BOUND >= BoundZone && e->BOUND <= BoundAdiabatic;
    lb_Cwirk->setText(
        CwirkText("Cwirk = ", r.CEff, r.DEff, half ? " [m] (max. half thickness)" : " [m]"));
    ShowHourlyResults(*e);
    ShowResultsValid();
    bBusy = was;
}

// Writes the DIN 13370 values and the two lines of the year chart. It goes by the kind stored with
// the results, which may differ from the one just picked in the window.
void TForm_ErdBT::ShowBoundaryValues(const S_Var_BT_ErdBT &r) {
    const int kind = r.BoundKind;
    // All values are cleared first, so none stays from a kind that had them.
    for (QLabel *l : dinLabels)
        l->setText("---");
    if (kind >= BoundIsoPlate && kind <= BoundIsoBasementWall) {
        // In the order of dinLabels; the loop relies on both having the same nine places.
        const Real values[] = {r.BPrime, r.Dt,     r.U0,       r.Delta, r.Hg,
                               r.Hpe,    r.DPrime, r.DeltaPsi, r.Beta};
        for (std::size_t k = 0; k < dinLabels.size(); ++k) {
            // The added thickness d' and the length-related coefficient come from perimeter
            // insulation. For other kinds they keep the "---".
            const bool edge = k >= 6 && k <= 7;
            if (edge && kind != BoundIsoPlateHorizontal && kind != BoundIsoPlateVertical)
                continue;
            // The two lengths B' and dt get two decimals, the other values three.
            dinLabels[k]->setText(Q(kv::FormatFixed(values[k], k < 2 ? 2 : 3)));
        }
    }
    // The boundary temperature over the year beside the ambient one, for the kinds that have
    // one of their own; a value that is not defined keeps the previous hour's.
    TVariantData *v = FindVariantData(Node());
    const bool drawn = kind == BoundGroundSine || kind == BoundLinearLaw || kind == BoundExtFile ||
                       (kind >= BoundIsoPlate && kind <= BoundIsoBasementWall);
    // Ends a fill begun earlier, so that its lines cannot arrive after the chart was cleared or
    // filled anew.
    boundaryChart_.Finish();
    if (!drawn || !v) {
        chart_BCTemp->Clear(0);
        chart_BCTemp->Clear(1);
        return;
    }
    const bool file = v->VarData.ExtFileInUse == 1;
    const std::size_t hours = static_cast<std::size_t>(HoursPerYear);
    std::vector<Real> te(hours, 0), tb(hours, 0);
    // Carries the value from hour to hour. Where no case below applies, as with the law by zone
    // temperature, it stays 0 for the whole year.
    Real last = 0;
    for (std::size_t h = 0; h < hours; ++h) {
        // Hours missing from the climate data count as 0 °C, and so do hours missing from the
        // series below.
        te[h] = h < v->VarData.Climate.size() ? v->VarData.Climate[h].Te : 0;
        // Kinds above the plates were turned away by drawn, so the open comparison is enough. In
        // the law, the threshold itself belongs to the second line: with TESET 10, m1 0.5, b1 5,
        // m2 1 and b2 0, 4 °C gives 7, and 10 °C gives 10.
        if (kind == BoundGroundSine || kind >= BoundIsoPlate)
            last = h < r.TbHourly.size() ? r.TbHourly[h] : 0;
        else if (kind == BoundLinearLaw && r.TSEL == 0)
            last = te[h] < r.TESET ? r.M1 * te[h] + r.B1 : r.M2 * te[h] + r.B2;
        else if (kind == BoundExtFile && file)
            last = h < r.TbFile.size() ? r.TbFile[h] : 0;
        tb[h] = last;
    }
    // Two lines of a year's steps, each laid out whole by the chart: in a refresh in pieces a
    // piece of their own.
    std::vector<kvgui::RefreshSteps::Step> fill;
    // The step may run after this method has returned, so both series are moved into it;
    // references to them would then point to nothing. The axis is fitted last, when both lines are
    // in place.
    fill.emplace_back([this, te = std::move(te), tb = std::move(tb)] {
        chart_BCTemp->SetSteps(0, te);
        chart_BCTemp->SetSteps(1, tb);
        chart_BCTemp->FitLeftRange();
        return false;
    });
    boundaryChart_.Begin(std::move(fill));
}

// Material goes into the layers only while the layer page is in front.
bool TForm_ErdBT::TakesLayerMaterial() const { return PageControl1->currentIndex() == 1; }

// The orientation changes the boundary pictures and labels as well as the drawing of the section,
// so both are renewed.
void TForm_ErdBT::Rotated() {
    UpdateErdBTInfo();
    RefreshSectionView();
}

TLayeredEditor::ElementDataCaptions TForm_ErdBT::ElementDataTexts() const {
    // The texts are assigned by position to the members of ElementDataCaptions, so their order is
    // fixed.
    return {" [m²]",
            "hci:        \t",
            "hce:        \t",
            " (U-Value for reference. Calculated with hsi = 7.7 W/m²K / hse = 25 W/m²K)",
            {"\t(inside)"}};
}

const S_Var_WandBereich *TForm_ErdBT::ProfileSection() const {
    return FirstRunSection(&TData_ErdBT::Data);
}

// ---------------------------------------------------------------- the library

void TForm_ErdBT::TakeLibraryWall(const TWandWDB &entry) {
    // The wall goes into the layers the user has in view; from another page the window only
    // refreshes and shows OK, keeping what was typed there.
    if (PageControl1->currentIndex() != 1) {
        // Nothing is taken from the entry on this path; the working copy keeps its sections.
        UpdateErdBTInfo();
        SetModified(true);
        return;
    }
    // The sections are changed in the working copy only. The question to the user is part of the
    // function passed in, so it is asked when the base class runs that function.
    TakeLibraryWallIntoCopy(
        [&] { return TakeWallSections(localBT.Walls, entry, LibraryWallQuestionForEditor()); },
        localBT.iActBereich, label_BereichID_BP);
}

bool TForm_ErdBT::FillLibraryEntry(TWandWDB &entry) {
    // From another page the result is false and the entry is left untouched, as the base class is
    // then not called at all.
    return PageControl1->currentIndex() == 1 && TLayeredEditor::FillLibraryEntry(entry);
}

// ---------------------------------------------------------------- registration

void RegisterErdBTForm() { kvgui::RegisterEditorForm<TForm_ErdBT, TData_ErdBT>(ErdBTEditorClass); }
