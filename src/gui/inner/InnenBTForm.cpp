/*
 * Builds and runs the editor window of an inner element, whose two faces both look into the same
 * zone. The constructor lays out a general, a layer and a result page over the working copy
 * `localBT`; LoadFromElement fills the fields from that copy and StoreToElement reads them back
 * into whichever element it is given. The accept steps refresh and check the copy, take it over,
 * recalculate the element in the tree and notify its parent. Results are read from the tree
 * element's SimData, so edits not yet accepted do not show in them.
 */
#include "gui/inner/InnenBTForm.h"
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
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "core/base/Numbers.h"
#include "core/inner/InnerTransfer.h"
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
#include "gui/layers/LayerGrid.h"
#include "gui/opaque/OpaqueForm.h"
#include "gui/results/ResultPage.h"

namespace {
// Passed to FatalAssert as the place of the failure when the tree element is missing.
constexpr const char *InnerFormModule = "SrcSim\\UForm_InnenBT";

using kvgui::Q;
using kvgui::S;

using kvgui::Button;
using kvgui::Edit;
using kvgui::Label;
using kvgui::Panel;

} // namespace

TForm_InnenBT::TForm_InnenBT(TFElementeTree *owner, TData_InnenBT &element, kv::TreeNode *node,
                             QWidget *parent)
    : TLayeredKindEditor(owner, element, node, InnenBTEditorClass, parent,
                         {CopyInnenBTKeepingIdentity, TransferInnenBTData,
                          TakeLibraryWallIntoInnenBT, &IInnenBTEditor::UpdateInfo}) {
    // Counts the open windows of this kind; the destructor takes the one off again.
    ++InnenBTFormCount;
    materialTarget_ = kv::MaterialTarget::Inner;
    const Frame frame = BuildFrame("Inner Element", 66, 67);
    btnUebernehmenAll->setToolTip(" Transfer data to selected internal elements in this zone");
    // The general page has to come before the layer page: BuildLayerPage copies the pointers
    // editHc1, editHc2 and editBTName, which are set only here. AttachCalculator below needs
    // editBereichA for the same reason.
    BuildGeneralPage(frame.pages[0]);
    BuildLayerPage(frame.pages[1]);
    BuildResultPage(frame.pages[2]);
    AddHourChart(InnenBTChartLayout());
    // Both faces of an inner element look into its zone.
    AddProfileCaption("StaticText3", "INSIDE", false);
    AddProfileCaption("StaticText7", "INSIDE", true);
    gridSchichten->TagsOnDataCells = true;
    AttachCalculator(editBereichA);
    SetContent(frame.content);
    ApplyLook();
    PageControl1->setCurrentIndex(0);
}

TForm_InnenBT::~TForm_InnenBT() { --InnenBTFormCount; }

void TForm_InnenBT::BuildGeneralPage(QWidget *page) {
    auto *lay = new QVBoxLayout(page);
    auto *form = new QFormLayout;
    editBTName = Edit(page, "editBTName", 60, false);
    QFont bold = editBTName->font();
    bold.setBold(true);
    editBTName->setFont(bold);
    editComm = Edit(page, "editComm", 60, false);
    editBereichA = Edit(page, "editBereichA", 0, false);
    labelACalc = Label(page, "labelACalc");
    editHc1 = Edit(page, "editHc1", 6, true);
    editHc2 = Edit(page, "editHc2", 6, true);
    editFSI1 = Edit(page, "editFSI1", 5, true);
    editFSI2 = Edit(page, "editFSI2", 5, true);
    editE1 = Edit(page, "editE1", 5, true);
    editE2 = Edit(page, "editE2", 5, true);
    form->addRow("Name", editBTName);
    form->addRow("Comment", editComm);
    form->addRow("Area [m²]", editBereichA);
    form->addRow("", labelACalc);
    form->addRow("Conv. heat transfer coeff. side 1   hci1 [W/m²K]", editHc1);
    form->addRow("Conv. heat transfer coeff. side 2   hci2 [W/m²K]", editHc2);
    form->addRow(BuildRadiationHeader(page));
    form->addRow("Solar distribution coeff. side 1   fs1", editFSI1);
    form->addRow("Solar distribution coeff. side 2   fs2", editFSI2);
    lb_GeoSurf = Label(page, "lb_GeoSurf");
    form->addRow("", lb_GeoSurf);
    form->addRow("Longwave emission coeff. side 1   e1", editE1);
    form->addRow("Longwave emission coeff. side 2   e2", editE2);
    lay->addLayout(form);
    // A refused turn leaves OK as it was; the group keeps the new orientation.
    BuildRotation(page, false);
    auto *orientation = new QHBoxLayout;
    orientation->addWidget(btn_RotLayer1);
    orientation->addWidget(lb_Orientation, 1);
    lay->addLayout(orientation);
    lay->addWidget(BuildHcPresets(page, {editHc1, editHc2}));
    lay->addStretch(1);

    // textChanged also fires when the program sets a text, so DataChanged runs for loaded values
    // as well as for typed ones.
    auto changed = [this] { DataChanged(); };
    for (QLineEdit *e :
         {editBTName, editComm, editBereichA, editHc1, editHc2, editFSI1, editFSI2, editE1, editE2})
        connect(e, &QLineEdit::textChanged, this, changed);
    // textEdited fires for the user's typing only. The calculated area beside the field is
    // therefore cleared once the user changes the input, but stays when LoadFromElement sets the
    // text.
    connect(editBereichA, &QLineEdit::textEdited, this, [this] { labelACalc->clear(); });
}

void TForm_InnenBT::BuildLayerPage(QWidget *page) {
    LayerPage parts;
    parts.title = Label(page, "Panel21", "| < SIDE 1          Element - Layers          SIDE 2 >");
    parts.layerKind = "intBT";
    // The page gets the addresses of the working copy's members, not copies, so it follows a later
    // change of the sections or of the section shown. Resizing Walls moves its entries but not the
    // vector itself, so this pointer stays valid.
    parts.sections = &localBT.Walls;
    parts.shown = &localBT.Range;
    parts.inside = editHc1;
    parts.outside = editHc2;
    parts.name = editBTName;
    parts.uWith = "U  (with hci1 and hci2)";
    parts.uReference = "U-Value for reference only  (hsi = 7.7 W/m²K / hse = 25 W/m²K)";
    parts.wallLibraryName = "btn_WDB_BP";
    parts.cwirkLabels = {"lb_Cwirk"};
    lb_Cwirk = BuildConstructionPage(page, parts).cwirk.front();
}

// ---------------------------------------------------------------- data transfer

void TForm_InnenBT::LoadFromElement(TData_InnenBT &element) {
    // The returned object is held to the end of the function, so its destructor runs only after
    // the last field is filled.
    const auto filling = ShowWorkingCopy(element);
    // An element without sections gets one default section, because a section is indexed below for
    // the area.
    if (localBT.Walls.empty())
        localBT.Walls.resize(1);
    // A RANGE outside the sections shows the first one instead of stopping.
    localBT.Range = SectionShown(localBT.Range, static_cast<int>(localBT.Walls.size()),
                                 &element != &localBT);
    // The fields are filled from the working copy rather than the argument, so they show it with
    // the section and range corrections made above.
    const TData_InnenBT &e = localBT;
    Shown.Show(editBTName, Q(e.Name));
    Shown.Show(editComm, Q(e.Comment));
    Shown.Show(editHc1, Q(e.Hsi1));
    Shown.Show(editHc2, Q(e.Hsi2));
    Shown.Show(editFSI1, Q(e.Fs1));
    Shown.Show(editFSI2, Q(e.Fs2));
    Shown.Show(editE1, Q(e.Eps1));
    Shown.Show(editE2, Q(e.Eps2));
    // Only the value 1 counts as switched on; with 0 or anything else the box is unchecked and
    // btn_StoreLayerTemp0 is the button shown.
    chk_SaveSchichtTemp->setChecked(e.SaveLayerTemps == 1);
    Shown.Note(chk_SaveSchichtTemp);
    btn_StoreLayerTemp0->setVisible(e.SaveLayerTemps != 1);
    btn_StoreLayerTemp1->setVisible(e.SaveLayerTemps == 1);
    // The group is given an item from 0 to 2 only: a stored 5 selects item 2 and a stored -1
    // selects item 0. The value in the working copy is not changed by this.
    rg_RotLayer->SetItemIndex(std::clamp(e.RotLay, 0, 2));
    Shown.Note(rg_RotLayer);
    ShowRotation();
    // The index relies on the steps above: there is at least one section and SectionShown has
    // settled the range.
    editBereichA->setText(Q(e.Walls[static_cast<std::size_t>(e.Range)].AREA));
    setWindowTitle(Q(localBT.GetName()));
    gridSchichten->ShowSection();
    ShowLayerSettings(0);
    UpdateSectionalView();
}

void TForm_InnenBT::StoreToElement(TData_InnenBT &e) {
    e.Name = Shown.Given(editBTName, e.Name);
    e.Comment = Shown.Given(editComm, e.Comment);
    e.Hsi1 = Shown.Given(editHc1, e.Hsi1);
    e.Hsi2 = Shown.Given(editHc2, e.Hsi2);
    e.Fs1 = Shown.Given(editFSI1, e.Fs1);
    e.Fs2 = Shown.Given(editFSI2, e.Fs2);
    e.Eps1 = Shown.Given(editE1, e.Eps1);
    e.Eps2 = Shown.Given(editE2, e.Eps2);
    e.RotLay = Shown.Given(rg_RotLayer, e.RotLay);
    e.SaveLayerTemps = Shown.Given(chk_SaveSchichtTemp, e.SaveLayerTemps);
    // The section on screen is stored and the divisions are kept before Walls is copied, so that
    // what these two calls change in the working copy reaches `e`. Where `e` is the working copy
    // itself, the assignment leaves the vector as it is.
    StoreShownSection();
    KeepHeldDivisions();
    e.Walls = localBT.Walls;
    // After the shown section is read: the working copy may be `e`.
    e.Range = SectionStored(localBT.Range);
}

void TForm_InnenBT::UpdateSectionalView() {
    // The base draws from a converted element: the first function converts it, the second hands
    // out its record. The written return type matters, as without it the lambda would return a
    // copy of the whole record.
    DrawSectionOf<InnenBTConversionError>(
        localBT, [](TData_InnenBT &e) { ConvertInnenBTWall(e); },
        [](const TData_InnenBT &e) -> const S_Var_BT_InnenBT & { return e.SimData; },
        kv::InnerSides());
}

void TForm_InnenBT::UpdateInnenBTInfo() {
    panel_Info_hc->setVisible(false);
    btn_Info_hc->setText("?");
    // A refresh (a START among them) keeps the view the user chose; the layer profile stops
    // playing, and the view is left only where the layer temperatures are no longer kept.
    LayerProfilePlaying() = false;
    RefreshLayerRules();
    const TData_Zone *zone = FindZoneOfNode(Node());
    ShowFsiSum(lb_GeoSurf, "Sum fsi = ", zone);
    ShowRadiationHeader({zone});
    // Once shown for an evaluated zone the panel stays.
    if (ZoneEvaluated(zone))
        panel_Cwirk->setVisible(true);
    // The qualified name calls the base version directly, without virtual dispatch, so an override
    // that calls this refresh cannot lead back into it.
    TLayeredEditor::LayerTempsSwitched();
    ShowExtFileState();
}

// ---------------------------------------------------------------- accept cycle

bool TForm_InnenBT::CheckWorkingCopy() {
    // The panels are refreshed before the base checks the copy, so they are up to date even when
    // the check fails.
    UpdateInnenBTInfo();
    return TLayeredKindEditor::CheckWorkingCopy();
}

void TForm_InnenBT::TakeOverWorkingCopy() {
    // The layer number is read before the base takes the copy over and is shown again afterwards,
    // so the user's selection survives a reload, which goes back to layer 0. A label text that is
    // no number also gives 0.
    const int selected = lb_SelLayerNo->text().toInt();
    TLayeredKindEditor::TakeOverWorkingCopy();
    ShowLayerSettings(selected);
}

// The parent is notified rather than the node itself; an element without a node or without a
// parent notifies nobody.
void TForm_InnenBT::Accepted() {
    if (Node() && Node()->Parent())
        Owner()->Commands().NotifyChildrenChanged(Node()->Parent());
}

void TForm_InnenBT::RecalculateAccepted() {
    TData_InnenBT *e = TreeElement();
    if (!e)
        kv::FatalAssert("InnenBT", InnerFormModule, 0);
    // When the node's results are to be kept, the run is skipped and the area below comes from the
    // record already there.
    if (!kv::KeepResults(Node()))
        e->Calculate(Node());
    const auto &sections = e->SimData.Sections;
    // A negative range counts as the first section. A range past the end, such as 2 with two
    // sections, leaves the label as it was.
    const std::size_t s = static_cast<std::size_t>(std::max(e->Range, 0));
    if (s < sections.size())
        labelACalc->setText(Q(kv::FormatFixed(sections[s].Area, 2)));
}

// ---------------------------------------------------------------- results

void TForm_InnenBT::ShowResults() {
    TData_InnenBT *e = TreeElement();
    if (!e)
        kv::FatalAssert("pData", InnerFormModule, 0);
    // Leaves before bBusy is touched, so nothing has to be restored on this path.
    if (!SublayersShowable())
        return;
    // The earlier state is put back at the end instead of false, so a caller that had already set
    // bBusy still finds it set.
    const bool was = bBusy;
    bBusy = true;
    const S_Var_BT_InnenBT &r = e->SimData;
    ShowConstructionValues(r.R, r.U);
    lb_Cwirk->setText(CwirkText("Cwirk = ", r.Ceff, r.Deff, " [m] (both sides)"));
    ShowHourlyResults(*e);
    ShowResultsValid();
    bBusy = was;
}

TLayeredEditor::ElementDataCaptions TForm_InnenBT::ElementDataTexts() const {
    return {" [m²] (single wall side)",
            "hci-1:      \t",
            "hci-2:      \t",
            " (U-Value for reference. Calculated with hsi1 = 7.7 W/m²K / hsi2 = 25 W/m²K)",
            {}};
}

// The profile's section comes from the calculated record in SimData, which ShowResults reads too,
// and not from the sections being edited.
const S_Var_WandBereich *TForm_InnenBT::ProfileSection() const {
    return FirstRunSection(&TData_InnenBT::SimData);
}

// ---------------------------------------------------------------- the library

void TForm_InnenBT::TakeLibraryWall(const TWandWDB &entry) {
    // The lambda holds `entry` by reference, so it may run only during this call. It puts the
    // library wall into the working copy's sections; the element in the tree is not written here.
    TakeLibraryWallIntoCopy(
        [&] { return TakeFirstWallSection(localBT.Walls, entry, "NOTE", kv::MsgIcon::Question); },
        localBT.Range, nullptr);
}

// The constructor passes the same InnenBTEditorClass to the base, so a change of the class used
// here has to be made there too.
void RegisterInnenBTForm() {
    kvgui::RegisterEditorForm<TForm_InnenBT, TData_InnenBT>(InnenBTEditorClass);
}
