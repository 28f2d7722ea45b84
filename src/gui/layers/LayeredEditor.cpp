/*
 * Builds and drives what the editors of layered elements share: the window frame, the construction
 * page with its layer grid, the results page with the temperature profile through the layers, the
 * orientation, and the transfer to marked siblings. Edits live in the controls and the grid until
 * they are read into a working copy of the sections; an OK checks that copy, takes it over,
 * recalculates and starts the simulation. The extended settings of a layer travel through hidden
 * grid rows. The busy flags keep filled-in values from counting as edits. The rotation buttons
 * must exist before the construction page is laid out, and the result page before its hour chart.
 */
#include "gui/layers/LayeredEditor.h"

#include <QAction>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGraphicsLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <map>

#include "core/libraries/WallLibrary.h"
#include "core/opaque/LayerGridRules.h"
#include "core/opaque/LayerProfile.h"
#include "core/platform/Globals.h"
#include "core/platform/MessageList.h"
#include "core/platform/RunState.h"
#include "core/platform/UiPort.h"
#include "core/results/SeriesResultTable.h"
#include "core/shell/CommandGate.h"
#include "core/shell/ShellProject.h"
#include "core/shell/ShellTexts.h"
#include "core/tree/LayerDivisionSum.h"
#include "core/tree/NodeDescr.h"
#include "core/variant/VariantElement.h"
#include "core/zone/ZoneElement.h"
#include "gui/ChartAxes.h"
#include "gui/DocumentViewer.h"
#include "gui/EditorWidgets.h"
#include "gui/FormLook.h"
#include "gui/MarkedSiblingsWatch.h"
#include "gui/ProfileChartLook.h"
#include "gui/QtText.h"
#include "gui/TreeWindow.h"
#include "gui/layers/ExtColumnList.h"
#include "gui/layers/LayerGrid.h"
#include "gui/layers/LayerSectionView.h"
#include "gui/libraries/EquationForm.h"
#include "gui/libraries/LayerColorForm.h"
#include "gui/libraries/LibraryOwner.h"
#include "gui/libraries/MaterialLibraryForm.h"
#include "gui/libraries/WallLibraryForm.h"
#include "gui/opaque/OpaqueForm.h"
#include "gui/resources/Pictures.h"
#include "gui/results/ResultPage.h"

namespace {

// The heating list of a layer: the gains' columns, or the forced temperature's titles only
// (item k the (k+1)-th title, -1 none, as the run reads it).
kvgui::ExtColumnNumbering HeatingColumns(int type) {
    return type == 4 ? kvgui::ForcedTemperatureColumns() : kvgui::GainColumns();
}

using kvgui::Button;
using kvgui::Edit;
using kvgui::Label;
using kvgui::Panel;

using kvgui::Q;

// The wheel never scrolls the layer grid (nor changes a layer by accident).
class WheelBlock : public QObject {
public:
    using QObject::QObject;
    // Returning true ends the handling of the event before the watched widget sees it; events
    // other than the wheel pass through unchanged.
    bool eventFilter(QObject *, QEvent *event) override { return event->type() == QEvent::Wheel; }
};

} // namespace

TLayeredEditor::TLayeredEditor(TFElementeTree *owner, TTreeElement &element, kv::TreeNode *node,
                               const QString &className, QWidget *parent)
    : TEditorBase(owner, element, node, className, parent) {
    SelectNodeWhenActivated();
}

TLayeredEditor::~TLayeredEditor() = default;

void TLayeredEditor::DataChanged() {
    // The controls report a change for a text set by code just as for one typed by the user.
    // Methods that fill controls raise bBusy first, so that their writing does not turn on the
    // modified state here.
    if (!bBusy)
        SetModified(true);
}

// ---------------------------------------------------------------- frame

TLayeredEditor::Frame TLayeredEditor::BuildFrame(const QString &title, int generalPage,
                                                 int otherPage) {
    // The order of the pages counts: the help button below takes index 0 for the general settings
    // and treats the other two pages alike.
    const kvgui::EditorPages pages =
        kvgui::BuildElementEditorFrame(this, title, "PageControl1",
                                       {{"ts_General", " General Settings "},
                                        {"ts_Layer", " Construction "},
                                        {"ts_Result", " Results "}});
    PageControl1 = pages.control;
    auto *bottom = new QHBoxLayout;
    btn_Help = Button(pages.content, "btn_Help", "?");
    btnUebernehmenAll = Button(pages.content, "btnUebernehmenAll", ">>");
    btnUebernehmenAll->setToolTip(" Transfer data to selected elements ");
    btnUebernehmenAll->setVisible(false);
    lb_NoValidData =
        Label(pages.content, "lb_NoValidData", "Data have been changed.   Start new simulation !");
    lb_NoValidData->setStyleSheet("color: red");
    lb_NoValidData->setVisible(false);
    img_Resizable = Label(pages.content, "img_Resizable");
    img_Resizable->setToolTip(" Resize (double-click for original size)");
    img_Resizable->setPixmap(QPixmap::fromImage(kvgui::NamedPicture("img_Resizable")));
    // A label has no signal for a double-click, so eventFilter watches this one and restores the
    // window's size.
    img_Resizable->installEventFilter(this);
    bottom->addWidget(btn_Help);
    bottom->addWidget(btnUebernehmenAll);
    bottom->addWidget(lb_NoValidData);
    bottom->addStretch(1);
    bottom->addWidget(img_Resizable, 0, Qt::AlignBottom);
    pages.layout->addLayout(bottom);
    connect(btn_Help, &QPushButton::clicked, this, [this, generalPage, otherPage] {
        // The page is looked up at the click, not when the frame is built, so the manual opens at
        // the part for the tab then in front. Construction and Results share otherPage.
        const int page = PageControl1->currentIndex() == 0 ? generalPage : otherPage;
        ShowHelpDocument(QString::fromStdString(StartFolder.string()), "Manual.pdf", page);
    });
    connect(btnUebernehmenAll, &QPushButton::clicked, this, [this] { TransferToMarked(); });
    new TMarkedSiblingsWatch(this, btnUebernehmenAll, [this] { return HasMarkedElements(); });
    return {pages.content, pages.pages};
}

void TLayeredEditor::AttachCalculator(QLineEdit *area) {
    // The area may be an expression: every key passes, a decimal comma becomes the point.
    area->installEventFilter(this);
    // One field is remembered, and eventFilter compares against it. A second call with another
    // field would move the comma rule to that field.
    areaField_ = area;
    auto *popup = new QMenu(area);
    popup->setObjectName("Popup_EQ");
    QAction *item = popup->addAction("Calculator ...");
    item->setObjectName("ItemEQ");
    area->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(area, &QWidget::customContextMenuRequested, this,
            [area, popup](const QPoint &p) { popup->popup(area->mapToGlobal(p)); });
    connect(item, &QAction::triggered, this,
            [this, area] { Tform_equation::OpenFor(Owner(), this, area); });
}

void TLayeredEditor::ApplyLook() {
    kvgui::ApplyFormLook(this, {{"panel_1", "Panel1", "Panel2", "Panel21", "lb_SelLayer", "Panel22",
                                 "Panel5", "Panel28", "Panel30", "panel_BC"},
                                {"panel_Info_hc", "panel_InfoDIN13370", "panel_ScheduleHelp"},
                                {"grid_TT", "gridSchichten"},
                                {"transGrid"}});
}

// Looks through the children of the folder that holds this element, this element's own node among
// them. Without a node or a folder the loop does not run and the answer is false; nodes that carry
// no element are passed over.
bool TLayeredEditor::HasMarkedElements() const {
    kv::TreeNode *folder = Node() ? Node()->Parent() : nullptr;
    for (std::size_t i = 0; folder && i < folder->Count(); ++i)
        if (TTreeElement *e = NodeElement(folder->Item(i)); e && e->IsMarked())
            return true;
    return false;
}

// Sends this element to the marked elements of its folder. The checks come first, so a running
// simulation or an unaccepted edit stops the transfer before a sibling is touched; the tree's
// states are refreshed once at the end rather than per element.
void TLayeredEditor::TransferToMarked() {
    const kv::CommandGate gate(Again([this] { TransferToMarked(); }), kv::TextOptionDuringRun);
    if (gate.Closed())
        return;
    // The siblings are to get accepted data. With open edits the user would see one thing in the
    // window and might find another in the targets, so an OK is asked for first.
    if (IsModified()) {
        kv::CurrentUi().MessageBox(
            kv::TitleError,
            "Data in form not updated ! \r\n\r\n Press <Accept> before using this option",
            kv::MsgIcon::Error, kv::MsgButtons::Ok);
        return;
    }
    kv::TreeNode *folder = Node() ? Node()->Parent() : nullptr;
    int count = 0;
    for (std::size_t i = 0; folder && i < folder->Count(); ++i) {
        kv::TreeNode *n = folder->Item(i);
        TTreeElement *e = NodeElement(n);
        if (!e || !e->IsMarked())
            continue;
        // Marked elements are counted whatever TransferInto does with them, so the message below
        // appears only if nothing was marked.
        ++count;
        TransferInto(n);
    }
    if (count > 0)
        kv::ShellRefreshStates();
    else
        kv::CurrentUi().MessageBox(kv::TitleError, "No element selected !", kv::MsgIcon::Error,
                                   kv::MsgButtons::Ok);
}

bool TLayeredEditor::eventFilter(QObject *watched, QEvent *event) {
    if (watched == areaField_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->text() == ",") {
        // insert writes at the cursor and replaces a selection, as typing would. Returning true
        // then swallows the comma itself: the keys 1 2 , 5 leave "12.5" in the field, not "12.,5".
        areaField_->insert(".");
        return true;
    }
    if (watched == img_Resizable && event->type() == QEvent::MouseButtonDblClick) {
        RestoreClientSize();
        return true;
    }
    return TEditorBase::eventFilter(watched, event);
}

// The material and colour windows exist once for the whole program. When this editor comes to the
// front, those that are open are pointed at it, so that a material or colour chosen next goes to
// the window the user is working in. Instance gives null for a window that is not open, and then
// there is nothing to point.
void TLayeredEditor::Activated() {
    TEditorBase::Activated();
    if (TFormDB_Mat *m = TFormDB_Mat::Instance())
        m->SetOwnerEditor(LibraryLink());
    if (TFormLayerColor *c = TFormLayerColor::Instance())
        c->SetOwnerEditor(LibraryLink());
}

void TLayeredEditor::CancelClick() {
    // X closes the calculator whichever editor it serves.
    if (Tform_equation *calculator = Tform_equation::Instance())
        calculator->close();
    // The playing flag is shared by the editors of one kind, so clearing it here also ends the
    // play in the other windows of that kind, at the next tick of their timers.
    LayerProfilePlaying() = false;
    TEditorBase::CancelClick();
}

// Cuts the ties to windows that hold a link to this editor, before the link would point at a
// closed window. The material and colour windows are closed, while the calculator and the wall
// library are told through AttachToForm, with false, that this editor leaves.
void TLayeredEditor::ReleaseOnClose() {
    // The single library windows serve one editor; they go with it.
    if (TFormDB_Mat *m = TFormDB_Mat::Instance())
        m->close();
    if (TFormLayerColor *c = TFormLayerColor::Instance())
        c->close();
    if (Tform_equation *q = Tform_equation::Instance())
        q->AttachToForm(this, nullptr, false);
    if (Tform_WDB *w = Tform_WDB::Instance()) {
        // Only the editor is set in this link, to say who is leaving; the callbacks that
        // LibraryLink fills in are not needed for that.
        LayerEditorLink closing;
        closing.Editor = this;
        w->AttachToForm(closing, false);
    }
}

// ---------------------------------------------------------------- construction page

TLayerGrid *TLayeredEditor::BuildLayerGrid(QWidget *page, const char *layerKind,
                                           std::vector<TWand> *sections, int *shown,
                                           QLineEdit *inside, QLineEdit *outside, QLineEdit *name) {
    // The kind is kept because the extended settings ask its layout for the first hidden row each
    // time they read or write the grid. The sections and the shown index are passed on as
    // pointers, so both must live as long as the grid does.
    layerKind_ = layerKind;
    sections_ = sections;
    gridSchichten = kvgui::MakeElementLayerGrid(this, page, kv::LayerLayoutOfKind(layerKind), {},
                                                sections, shown, inside, outside, name);
    gridSchichten->UseLayeredLook();
    // The wheel event goes first to the widget under the pointer, which may be the viewport or a
    // scroll bar instead of the grid. The filter therefore sits on all four; on the grid alone it
    // would miss those over its children. The grid owns the filter and takes it along when it is
    // deleted.
    auto *block = new WheelBlock(gridSchichten);
    gridSchichten->installEventFilter(block);
    gridSchichten->viewport()->installEventFilter(block);
    gridSchichten->horizontalScrollBar()->installEventFilter(block);
    gridSchichten->verticalScrollBar()->installEventFilter(block);
    // The division rule runs before the window is marked, so the grid already shows the adjusted
    // counts when the editor reports the change.
    connect(gridSchichten, &TLayerGrid::DataChanged, this, [this] {
        ApplyDivisionSum();
        DataChanged();
    });
    connect(gridSchichten, &TLayerGrid::LayerPressed, this,
            [this](int column) { ShowLayerSettings(column); });
    connect(gridSchichten, &TLayerGrid::MaterialLibraryRequested, this,
            [this] { TFormDB_Mat::OpenFor(Owner(), LibraryLink()); });
    connect(gridSchichten, &TLayerGrid::ColourWindowRequested, this,
            [this] { TFormLayerColor::OpenFor(Owner(), LibraryLink()); });
    btn_WDB = Button(page, "btn_WDB", " Call element library ");
    connect(btn_WDB, &QPushButton::clicked, this,
            [this] { Tform_WDB::OpenFor(Owner(), LibraryLink()); });
    return gridSchichten;
}

// Lays out the construction page from top to bottom: title with the rotation buttons, grid, then
// the values beside the section drawing. BuildRotation has to run earlier, because btn_RotateLayer
// and btn_RotLayer are placed here but made there. The labels that differ between the kinds are
// handed back to the caller; `section` stays null when the page names no section label.
TLayeredEditor::LayerPageLabels TLayeredEditor::BuildConstructionPage(QWidget *page,
                                                                      const LayerPage &parts) {
    auto *lay = new QVBoxLayout(page);
    auto *title = new QHBoxLayout;
    title->addWidget(parts.title, 1);
    title->addWidget(btn_RotateLayer);
    title->addWidget(btn_RotLayer);
    lay->addLayout(title);
    BuildLayerGrid(page, parts.layerKind, parts.sections, parts.shown, parts.inside, parts.outside,
                   parts.name);
    lay->addWidget(gridSchichten);
    auto *left = new QVBoxLayout;
    left->addWidget(BuildLayerSettings(page));
    // The part under the settings is optional; an empty function leaves it out.
    if (parts.underSettings)
        left->addWidget(parts.underSettings());
    LayerPageLabels made;
    auto *values = new QFormLayout;
    labelRmittel = Label(page, "labelRmittel");
    labelU = Label(page, "labelU");
    labelUmittel = Label(page, "labelUmittel");
    if (parts.sectionLabel)
        made.section = Label(page, parts.sectionLabel);
    values->addRow("R  (without surface resistances)", labelRmittel);
    values->addRow(parts.uWith, labelU);
    values->addRow(parts.uReference, labelUmittel);
    if (made.section)
        values->addRow("Section", made.section);
    BuildLayerTempButtons(page, values);
    // BuildLayerGrid has already made the button under its usual name; a kind with another name
    // for it changes the object name here, before the button goes into the form.
    if (parts.wallLibraryName)
        btn_WDB->setObjectName(parts.wallLibraryName);
    values->addRow(btn_WDB);
    values->addRow(BuildElementDataCopy(page));
    left->addLayout(values);
    for (const char *name : parts.cwirkLabels)
        made.cwirk.push_back(Label(page, name));
    // The labels were created on the page for the caller to keep; the panel takes them over as its
    // own children and is hidden until it is needed.
    left->addWidget(BuildCwirkPanel(page, made.cwirk));
    sectionView = PlaceSectionBesideValues(page, lay, left);
    // Connected after sectionView is set, so a change of the layers finds a view to draw into.
    connect(gridSchichten, &TLayerGrid::LayersChanged, this, [this] { DrawSectionView(); });
    return made;
}

// The replacement comes first because it can write new texts into the grid, and the division rule
// then counts what the grid holds after it.
void TLayeredEditor::RefreshLayerRules() {
    gridSchichten->ApplyPendingReplacement(Node());
    ApplyDivisionSum();
}

// Reads the divisions of the layers from the grid, lets the run's rule adjust them and writes back
// the ones that differ. The title column is skipped, so column c belongs to entry c - 1: the
// counts of a grid with four columns are entries 0 to 2. A grid without layer columns is left
// alone.
void TLayeredEditor::ApplyDivisionSum() {
    const int row = 6;
    std::vector<std::string> counts;
    for (int c = 1; c < gridSchichten->columnCount(); ++c)
        counts.push_back(gridSchichten->Text(c, row).toStdString());
    if (counts.empty())
        return;
    // The grid shows the divisions the run takes. The rule is the run's, not a change of the
    // user's: the window stays as it was, and an OK keeps the counts the element holds
    // (KeepHeldDivisions) unless the user changed them otherwise.
    const kv::DivisionSum rule = kv::ApplyDivisionSumRule(counts);
    // The former value is kept and put back, because the method may be called while the grid is
    // already being filled; plainly clearing the flag would end that state too early.
    const bool was = gridSchichten->bBusy;
    gridSchichten->bBusy = true;
    for (int c = 1; c < gridSchichten->columnCount(); ++c)
        if (rule.Counts[static_cast<std::size_t>(c - 1)] !=
            counts[static_cast<std::size_t>(c - 1)])
            gridSchichten->SetText(c, row, Q(rule.Counts[static_cast<std::size_t>(c - 1)]));
    gridSchichten->bBusy = was;
    // The box opens after the flag is put back, so the grid does not stay busy for as long as the
    // message is on the screen.
    if (rule.TooMany)
        kv::CurrentUi().MessageBox(kv::TitleError, kv::TooManySublayersText, kv::MsgIcon::Error,
                                   kv::MsgButtons::Ok);
}

// A material sent by the library is dropped without a message when TakesLayerMaterial says no;
// SetLayerColor below follows the same rule.
void TLayeredEditor::ApplyMaterialToLayer(const TSchicht &layer) {
    if (TakesLayerMaterial())
        gridSchichten->ApplyMaterialToLayer(layer);
}

void TLayeredEditor::SetLayerColor(const TSchicht &layer) {
    if (TakesLayerMaterial())
        gridSchichten->SetLayerColor(layer);
}

// Gives the library windows what they need to work with this editor. Such a window can outlive the
// editor, so the callbacks hold a QPointer, which turns null when the editor is deleted, and then
// answer false or 0 instead of touching it.
LayerEditorLink TLayeredEditor::LibraryLink() {
    LayerEditorLink link = GuardedEditorLink(this, materialTarget_);
    QPointer<TLayeredEditor> guard(this);
    link.FillLibraryEntry = [guard](TWandWDB &entry) {
        return guard ? guard->FillLibraryEntry(entry) : false;
    };
    // LIB ---> FORMS: the marked elements of the folder; a locked one is counted and left.
    link.TakeIntoMarked = [guard](const TWandWDB &entry) {
        if (!guard)
            return 0;
        // An open editor takes the wall into its working copy; the element without an editor
        // clears its own mark when it takes the wall.
        TLayeredEditor *form = guard.data();
        // The inner function captures the raw pointer and a reference to the entry. Both hold for
        // the length of this call, so the function must not be kept for later use.
        return TakeIntoMarkedSiblings<TLayeredEditor, TTreeElement>(
            form, entry, [form, &entry](TTreeElement &, kv::TreeNode *n) {
                form->TakeLibraryWallInto(n, entry);
            });
    };
    link.NoMarkedText = "No element selected in actual project-tree !";
    return link;
}

// Builds the controls for the extended settings of one layer. They form a single set for the whole
// grid: ShowLayerSettings loads the chosen layer into them, StoreLayerSettings writes them back to
// the hidden rows, and ShowLayerPanels shows the part that fits the layer's type.
QWidget *TLayeredEditor::BuildLayerSettings(QWidget *page) {
    QWidget *box = Panel(page, "panel_LayerSettings");
    auto *left = new QVBoxLayout(box);
    left->setContentsMargins(0, 0, 0, 0);
    lb_SelLayer =
        Label(box, "lb_SelLayer", " Extended settings                              Layer No.:");
    lb_SelLayerNo = Label(box, "lb_SelLayerNo", "0");
    auto *sel = new QHBoxLayout;
    sel->addWidget(lb_SelLayer);
    sel->addWidget(lb_SelLayerNo);
    left->addLayout(sel);
    // The position in this list is the number stored as the layer's type: 0 off, 1 gains, 2 PCM, 3
    // massless, 4 forced temperature. The tests on `type` and the stored grid row rely on it, so a
    // new kind belongs at the end, and the limit of 4 in ShowLayerSettings has to follow.
    rg_LayerType = new TRadioGroup(
        "rg_LayerType", "", {"OFF ", "Layer gains ", "PCM - layer ", "Massless ", "Forced temp. "},
        box);
    left->addWidget(rg_LayerType);
    // Gains and forced temperatures share this panel because both use combo_extFileGain_H. The
    // inner panels hold what belongs to one type: the limits, the gains and the second list to
    // type 1, the remark on zero values to type 4.
    panel_MassiveLayer = Panel(box, "panel_MassiveLayer");
    auto *ml = new QVBoxLayout(panel_MassiveLayer);
    panel_SetGain = Panel(panel_MassiveLayer, "panel_SetGain");
    auto *sg = new QGridLayout(panel_SetGain);
    edit_Tset_H = Edit(panel_SetGain, "edit_Tset_H", 0, 2);
    edit_Gain_H = Edit(panel_SetGain, "edit_Gain_H", 0, 2);
    edit_Tset_C = Edit(panel_SetGain, "edit_Tset_C", 0, 2);
    edit_Gain_C = Edit(panel_SetGain, "edit_Gain_C", 0, 2);
    combo_extFileGain_C = new QComboBox(panel_SetGain);
    combo_extFileGain_C->setObjectName("combo_extFileGain_C");
    sg->addWidget(Label(panel_SetGain, nullptr, "IF  Tz  <"), 0, 0);
    sg->addWidget(edit_Tset_H, 0, 1);
    sg->addWidget(Label(panel_SetGain, nullptr, ":  Qgain [W] ="), 0, 2);
    sg->addWidget(edit_Gain_H, 0, 3);
    sg->addWidget(Label(panel_SetGain, nullptr, "IF  Tz  >"), 1, 0);
    sg->addWidget(edit_Tset_C, 1, 1);
    sg->addWidget(Label(panel_SetGain, nullptr, ":  Qgain [W] ="), 1, 2);
    sg->addWidget(edit_Gain_C, 1, 3);
    sg->addWidget(combo_extFileGain_C, 1, 4);
    ml->addWidget(panel_SetGain);
    combo_extFileGain_H = new QComboBox(panel_MassiveLayer);
    combo_extFileGain_H->setObjectName("combo_extFileGain_H");
    lb_extFileGain = Label(panel_MassiveLayer, "lb_extFileGain", "EXTERNAL FILE:");
    ml->addWidget(lb_extFileGain);
    ml->addWidget(combo_extFileGain_H);
    panel_TempLayer = Panel(panel_MassiveLayer, "panel_TempLayer");
    auto *tl = new QVBoxLayout(panel_TempLayer);
    tl->addWidget(Label(panel_TempLayer, nullptr,
                        "Remark: Values in external file must be greater or less than 0.0. "
                        "Zerro-values are ignored."));
    ml->addWidget(panel_TempLayer);
    left->addWidget(panel_MassiveLayer);
    panel_PCM = Panel(box, "panel_PCM");
    auto *pcm = new QFormLayout(panel_PCM);
    edit_PCM_L = Edit(panel_PCM, "edit_PCM_L", 0, 1);
    edit_PCM_dT = Edit(panel_PCM, "edit_PCM_dT", 0, 1);
    edit_PCM_Tm = Edit(panel_PCM, "edit_PCM_Tm", 0, 1);
    pcm->addRow("Melting enthalpy:                     L [kJ/kg]", edit_PCM_L);
    pcm->addRow("Melting range:                       dT [K]", edit_PCM_dT);
    pcm->addRow("Melting temperature:              Tm [°C]", edit_PCM_Tm);
    left->addWidget(panel_PCM);
    panel_Massless = Panel(box, "panel_Massless");
    auto *mls = new QVBoxLayout(panel_Massless);
    mls->addWidget(
        Label(panel_Massless, nullptr, "Massles layer: Density and capacity are ignored."));
    lb_masslessWarning = Label(panel_Massless, "lb_masslessWarning",
                               "Do not use this option for first or last layer !!!");
    mls->addWidget(lb_masslessWarning);
    left->addWidget(panel_Massless);
    // Nothing is shown until a layer is chosen; ShowLayerSettings then brings up the parts its
    // type needs.
    for (QWidget *w :
         std::initializer_list<QWidget *>{lb_SelLayer, lb_SelLayerNo, rg_LayerType,
                                          panel_MassiveLayer, panel_PCM, panel_Massless})
        w->setVisible(false);

    connect(rg_LayerType, &TRadioGroup::Clicked, this, [this](int type) {
        if (bBusy)
            return;
        const bool was = bBusy;
        // Filling the lists and setting their index fires the signal that is connected to
        // DataChanged below. The flag holds those back, and the one call at the end reports the
        // user's click.
        bBusy = true;
        if (type == 1 || type == 4) {
            FillColumnBoxes(type);
            // In the list of a forced temperature item 0 is already the first column, so "nothing
            // chosen" has to be -1. The gain list starts at its item 0.
            combo_extFileGain_H->setCurrentIndex(type == 4 ? -1 : 0);
            combo_extFileGain_C->setCurrentIndex(0);
        }
        bBusy = was;
        ShowLayerPanels(type, lb_SelLayerNo->text().toInt());
        ShowExtFileState();
        DataChanged();
    });
    // These edits just mark the window. The values stay in the controls until StoreLayerSettings
    // carries them into the grid.
    auto changed = [this] { DataChanged(); };
    for (QLineEdit *e :
         {edit_PCM_L, edit_PCM_dT, edit_PCM_Tm, edit_Gain_H, edit_Tset_H, edit_Gain_C, edit_Tset_C})
        connect(e, &QLineEdit::textChanged, this, changed);
    for (QComboBox *c : {combo_extFileGain_H, combo_extFileGain_C})
        connect(c, &QComboBox::currentIndexChanged, this, changed);
    return box;
}

// The warning for massless layers shows at the two outer layers. With five grid columns the layers
// are 1 to 4, so it appears for columns 1 and 4.
void TLayeredEditor::ShowLayerPanels(int type, int column) {
    panel_MassiveLayer->setVisible(type == 1 || type == 4);
    panel_SetGain->setVisible(type == 1);
    panel_TempLayer->setVisible(type == 4);
    panel_PCM->setVisible(type == 2);
    panel_Massless->setVisible(type == 3);
    lb_masslessWarning->setVisible(type == 3 &&
                                   (column == 1 || column == gridSchichten->columnCount() - 1));
}

// Loads the extended settings of a layer from the hidden rows into the controls. Everything is
// hidden first and then shown as needed, so no panel of the former layer's type is left over. The
// whole filling runs under bBusy, as showing a layer is not an edit. Before the settings are built
// there is nothing to fill, and the call returns.
void TLayeredEditor::ShowLayerSettings(int column) {
    if (!rg_LayerType)
        return;
    const bool was = bBusy;
    bBusy = true;
    for (QWidget *w :
         std::initializer_list<QWidget *>{rg_LayerType, lb_SelLayer, lb_SelLayerNo,
                                          panel_MassiveLayer, panel_PCM, panel_Massless})
        w->setVisible(false);
    // Column 0 holds the row titles, and a column past the end can come from a layer that is gone.
    // The "0" in the label is the mark for no layer, on which StoreLayerSettings writes nothing.
    if (column <= 0 || column >= gridSchichten->columnCount()) {
        lb_SelLayerNo->setText("0");
        bBusy = was;
        return;
    }
    const int first = kv::LayerLayoutOfKind(layerKind_).FirstHiddenRow();
    rg_LayerType->setVisible(true);
    lb_SelLayer->setVisible(true);
    lb_SelLayerNo->setVisible(true);
    lb_SelLayerNo->setText(QString::number(column));
    const int type = gridSchichten->Text(column, first).toInt();
    // An empty cell reads as 0, and a number outside 0 to 4 is shown as OFF, so the radio group
    // has a valid choice before its index is used below.
    rg_LayerType->SetItemIndex(type >= 0 && type <= 4 ? type : 0);
    // The lists must hold their items before ShowExtColumn picks one, and the items depend on the
    // type.
    FillColumnBoxes(rg_LayerType->ItemIndex());
    kvgui::ShowExtColumn(combo_extFileGain_H, gridSchichten->Text(column, first + 1).toInt());
    kvgui::ShowExtColumn(combo_extFileGain_C, gridSchichten->Text(column, first + 2).toInt());
    // The order is that of the hidden rows: first + 3 is edit_Tset_H, first + 4 edit_Tset_C, and
    // so on to first + 9 for edit_PCM_Tm. StoreLayerSettings holds the same list; a change in one
    // without the other would swap values between fields.
    QLineEdit *edits[] = {edit_Tset_H, edit_Tset_C, edit_Gain_H, edit_Gain_C,
                          edit_PCM_L,  edit_PCM_dT, edit_PCM_Tm};
    for (int k = 0; k < 7; ++k)
        edits[k]->setText(gridSchichten->Text(column, first + 3 + k));
    ShowLayerPanels(rg_LayerType->ItemIndex(), column);
    bBusy = was;
    ShowExtFileState();
}

// Tells the user whether the variant has an external file for the column lists. The caption is
// first set back to its neutral text and grey colour, so a red one from an earlier layer does not
// stay. The types without an external file, 0, 2 and 3, leave at once.
void TLayeredEditor::ShowExtFileState() {
    if (!rg_LayerType)
        return;
    const int type = rg_LayerType->ItemIndex();
    if (type != 1 && type != 4)
        return;
    const bool was = bBusy;
    bBusy = true;
    auto colour = [this](const QColor &c) {
        QPalette pal = lb_extFileGain->palette();
        pal.setColor(QPalette::WindowText, c);
        lb_extFileGain->setPalette(pal);
    };
    lb_extFileGain->setText("EXTERNAL FILE:");
    colour(QColor(96, 96, 96));
    const TVariantData *v = FindVariantData(Node());
    if (v && v->VarData.ExtFileInUse == 1) {
        lb_extFileGain->setText("Column external file:");
    } else {
        // A column kept from a file the variant no longer has is said so. With no layer chosen
        // the lists still hold what the last one showed.
        const int column = lb_SelLayerNo->text().toInt();
        const int first = kv::LayerLayoutOfKind(layerKind_).FirstHiddenRow();
        const bool chosen = column > 0 && column < gridSchichten->columnCount();
        auto stored = [&](int row) { return gridSchichten->Text(column, row).toInt(); };
        // `chosen` stands first so that the grid is not asked for a column when no layer is
        // selected. Both the lists and the stored rows are tested, since the user may have changed
        // a list that is not stored yet.
        const bool pointed = chosen && (kvgui::ChosenExtColumn(combo_extFileGain_H) > 0 ||
                                        kvgui::ChosenExtColumn(combo_extFileGain_C) > 0 ||
                                        stored(first + 1) > 0 || stored(first + 2) > 0);
        // A forced temperature is reported without a file in every case, a gain layer just when it
        // points at a column. With no file, type 1 and stored column 3 the red text appears; with
        // both columns 0 the neutral caption stays.
        if (type == 4 || pointed) {
            lb_extFileGain->setText("No external file");
            colour(QColor(255, 0, 0));
        }
        // Without a file the lists offer no column; a stored one stays, named as stored.
        kvgui::RefillExtColumnList(combo_extFileGain_H, Node(), HeatingColumns(type));
        // The second list belongs to the gain panel, which is hidden for a forced temperature, so
        // it is left as it is then.
        if (type != 4)
            kvgui::RefillExtColumnList(combo_extFileGain_C, Node(), kvgui::GainColumns());
    }
    bBusy = was;
}

// The first list is numbered by the layer's type, the second one as gain columns whatever the
// type. Callers choose the items afterwards and hold bBusy meanwhile, as the filling may change
// the current index.
void TLayeredEditor::FillColumnBoxes(int type) {
    kvgui::FillExtColumnList(combo_extFileGain_H, Node(), HeatingColumns(type));
    kvgui::FillExtColumnList(combo_extFileGain_C, Node(), kvgui::GainColumns());
}

// The way back of ShowLayerSettings: writes the controls into the hidden rows of the layer named
// by lb_SelLayerNo. It has to run before the grid is read for an OK, since the working copy gets
// these values through the grid. Without a chosen layer, or when the label names a column the grid
// does not have, nothing is written.
void TLayeredEditor::StoreLayerSettings() {
    if (!lb_SelLayerNo)
        return;
    const int c = lb_SelLayerNo->text().toInt();
    if (c <= 0 || c >= gridSchichten->columnCount())
        return;
    const bool was = bBusy;
    bBusy = true;
    gridSchichten->bBusy = true;
    const int first = kv::LayerLayoutOfKind(layerKind_).FirstHiddenRow();
    // A radio group without a choice gives a negative index; it is stored as 0, which is OFF.
    gridSchichten->SetText(c, first, QString::number(std::max(rg_LayerType->ItemIndex(), 0)));
    gridSchichten->SetText(c, first + 1,
                           QString::number(kvgui::ChosenExtColumn(combo_extFileGain_H)));
    gridSchichten->SetText(c, first + 2,
                           QString::number(kvgui::ChosenExtColumn(combo_extFileGain_C)));
    // Same order as in ShowLayerSettings, rows first + 3 to first + 9.
    const QLineEdit *edits[] = {edit_Tset_H, edit_Tset_C, edit_Gain_H, edit_Gain_C,
                                edit_PCM_L,  edit_PCM_dT, edit_PCM_Tm};
    for (int k = 0; k < 7; ++k)
        gridSchichten->SetText(c, first + 3 + k, edits[k]->text());
    gridSchichten->bBusy = false;
    bBusy = was;
}

// Two buttons act as one switch, and a hidden check box holds its state. LayerTempsSwitched shows
// the button that leads to the other state.
void TLayeredEditor::BuildLayerTempButtons(QWidget *page, QFormLayout *into) {
    chk_SaveSchichtTemp = new QCheckBox(page);
    chk_SaveSchichtTemp->setObjectName("chk_SaveSchichtTemp");
    chk_SaveSchichtTemp->setVisible(false);
    btn_StoreLayerTemp0 = Button(page, "btn_StoreLayerTemp0", " Save layer temperatures ");
    btn_StoreLayerTemp1 = Button(page, "btn_StoreLayerTemp1", " Don't save layer temperatures ");
    into->addRow(btn_StoreLayerTemp0);
    into->addRow(btn_StoreLayerTemp1);
    for (QPushButton *b : {btn_StoreLayerTemp0, btn_StoreLayerTemp1})
        connect(b, &QPushButton::clicked, this, [this, b] {
            if (bBusy)
                return;
            chk_SaveSchichtTemp->setChecked(b == btn_StoreLayerTemp0);
            LayerTempsSwitched();
            // The hour chart is made separately by AddHourChart, so it may not exist yet.
            if (hourChart_)
                hourChart_->ApplyChecks();
            // The switch does not wait for the user's OK: the window is marked as changed and
            // accepted at once.
            SetModified(true);
            AcceptData();
        });
}

void TLayeredEditor::LayerTempsSwitched() {
    btn_StoreLayerTemp0->setVisible(!chk_SaveSchichtTemp->isChecked());
    btn_StoreLayerTemp1->setVisible(chk_SaveSchichtTemp->isChecked());
    // The layer-temperature view is offered while the element keeps its layer temperatures.
    if (bt_Result3) {
        bt_Result3->setVisible(chk_SaveSchichtTemp->isChecked());
        if (!chk_SaveSchichtTemp->isChecked() && panel_transGraphS->isVisibleTo(this))
            ShowResultView(1);
    }
}

// Offers three usual heat transfer coefficients in a small panel that opens and closes with its
// button. The chosen value goes into each field of `targets`.
QWidget *TLayeredEditor::BuildHcPresets(QWidget *page, std::vector<QLineEdit *> targets) {
    QWidget *box = new QWidget(page);
    auto *lay = new QVBoxLayout(box);
    lay->setContentsMargins(0, 0, 0, 0);
    btn_Info_hc = Button(box, "btn_Info_hc", "?");
    lay->addWidget(btn_Info_hc, 0, Qt::AlignLeft);
    panel_Info_hc = Panel(box, "panel_Info_hc");
    auto *info = new QVBoxLayout(panel_Info_hc);
    info->addWidget(Label(panel_Info_hc, nullptr,
                          "Inside:      DIN EN ISO 6946 / DIN EN 15265 / DIN EN 15255"));
    btn_hci1 = Button(panel_Info_hc, "btn_hci1", "Heat flow horizontal      hci  = 2.5 [W/m²K]");
    btn_hci2 = Button(panel_Info_hc, "btn_hci2", "Heat flow upwards        hci  = 5.0 [W/m²K]");
    btn_hci3 = Button(panel_Info_hc, "btn_hci3", "Heat flow downwards   hci  = 0.7 [W/m²K]");
    for (QPushButton *b : {btn_hci1, btn_hci2, btn_hci3})
        info->addWidget(b);
    panel_Info_hc->setVisible(false);
    lay->addWidget(panel_Info_hc);
    connect(btn_Info_hc, &QPushButton::clicked, this, [this] {
        // The button toggles by the panel's present state, and its text follows: "X" closes, "?"
        // opens. Choosing a preset closes the panel too and so has to put the "?" back.
        const bool open = !panel_Info_hc->isVisible();
        panel_Info_hc->setVisible(open);
        btn_Info_hc->setText(open ? "X" : "?");
    });
    const std::pair<QPushButton *, const char *> presets[] = {
        {btn_hci1, "2.5"}, {btn_hci2, "5.0"}, {btn_hci3, "0.7"}};
    for (const auto &[button, value] : presets)
        connect(button, &QPushButton::clicked, this, [this, targets, v = QString(value)] {
            for (QLineEdit *e : targets)
                e->setText(v);
            panel_Info_hc->setVisible(false);
            btn_Info_hc->setText("?");
        });
    return box;
}

// ---------------------------------------------------------------- results page

bool &TLayeredEditor::LayerProfilePlaying() const {
    // One flag for each class name, shared by the windows of that class and kept for the life of
    // the program. The first access creates it as false. Later entries do not move the existing
    // ones in a std::map, so the references that callers hold stay good.
    static std::map<std::string, bool> playing;
    return playing[ClassName()];
}

// Starts the timers of the open editors with the same class name, because they share one playing
// flag and are meant to run together. The window whose scroll bar reaches its end first clears
// that flag, and the others stop at their next tick.
void TLayeredEditor::StartPlayOfKind() {
    const QWidgetList all = QApplication::allWidgets();
    for (QWidget *w : all)
        // A closed editor waits for its deletion without its element.
        if (auto *e = qobject_cast<TLayeredEditor *>(w);
            e && e->Element() && e->Timer2 && e->ClassName() == ClassName())
            e->Timer2->start();
}

// The parts are built before they are wired: BuildProfilePlayer connects the play button and the
// scroll bar made by BuildLayerProfileView, and ConnectResultViews needs the slider of resultPage.
// The profile and its button start hidden, since the element may not keep layer temperatures.
void TLayeredEditor::BuildResultPage(QWidget *page) {
    auto *lay = new QVBoxLayout(page);
    lay->addLayout(BuildResultViewButtons(page));
    BuildResultChartAndTable(page, lay);
    lay->addWidget(BuildLayerProfileView(page), 1);
    panel_transGraphS->setVisible(false);
    bt_Result3->setVisible(false);
    BuildProfilePlayer();
    ConnectResultViews();
}

QHBoxLayout *TLayeredEditor::BuildResultViewButtons(QWidget *page) {
    auto *buttons = new QHBoxLayout;
    bt_Result1 = Button(page, "bt_Result1", "Chart");
    bt_Result1->setToolTip(" Chart ");
    bt_Result2 = Button(page, "bt_Result2", "Table");
    bt_Result2->setToolTip(" Numerical results ");
    bt_Result3 = Button(page, "bt_Result3", "Layers");
    bt_Result3->setToolTip("Layer temperatures");
    kvgui::SetViewGlyphs(
        {{bt_Result1, "bt_Chart1"}, {bt_Result2, "bt_Table"}, {bt_Result3, "bt_TLayer"}});
    lb_Loop = Label(page, "lb_Loop");
    buttons->addWidget(bt_Result1);
    buttons->addWidget(bt_Result2);
    buttons->addWidget(bt_Result3);
    buttons->addWidget(lb_Loop, 1);
    return buttons;
}

void TLayeredEditor::BuildResultChartAndTable(QWidget *page, QVBoxLayout *into) {
    panel_resultCaptions = Panel(page, "panel_resultCaptions");
    auto *captions = new QHBoxLayout(panel_resultCaptions);
    captions->setContentsMargins(0, 0, 0, 0);
    into->addWidget(panel_resultCaptions);
    resultPage = new TResultPage("transGrid", "scrollBarTime", page);
    transGraph = resultPage->AddChart("transGraph", "[°C] / [W]");
    resultPage->AddViewCaptions("Panel5");
    resultPage->SetSliderFollows(transGraph);
    into->addWidget(resultPage, 1);
    // "Copy table" starts with the element's name as its field holds it.
    resultPage->SetCopyTitleLines([this] {
        return QStringList{"Element:    \t" + CopyName(), " "};
    });
}

QWidget *TLayeredEditor::BuildLayerProfileView(QWidget *page) {
    panel_transGraphS = Panel(page, "panel_transGraphS");
    auto *ps = new QVBoxLayout(panel_transGraphS);
    ps->addWidget(ResultCaptionStrip("Panel30", " Layer-Temperatures ", panel_transGraphS));
    auto *times = new QHBoxLayout;
    lb_Time = Label(panel_transGraphS, "lb_Time", "01.01.");
    lb_BigTime = Label(panel_transGraphS, "lb_BigTime", "00:00");
    QFont big = lb_BigTime->font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    lb_BigTime->setFont(big);
    btn_PlayLayer = Button(panel_transGraphS, "btn_PlayLayer", ">");
    btn_PlayLayer->setToolTip(" automatic slider");
    times->addWidget(lb_Time);
    times->addWidget(lb_BigTime);
    times->addStretch(1);
    times->addWidget(btn_PlayLayer);
    ps->addLayout(times);
    QChart *chart = NewProfileChart();
    // Captions go left into column 0 and right into column 2; the stretch in column 1 pushes the
    // two sides apart. AddProfileCaption fills the rows later.
    profileCaptions_ = new QGridLayout;
    profileCaptions_->setContentsMargins(0, 0, 0, 0);
    profileCaptions_->setVerticalSpacing(0);
    profileCaptions_->setColumnStretch(1, 1);
    ps->addLayout(profileCaptions_);
    transGraphS = new QChartView(chart, panel_transGraphS);
    transGraphS->setObjectName("transGraphS");
    kvgui::SetProfileBackground(chart, true, 3, {lb_Time, lb_BigTime});
    BuildProfileMenu();
    ps->addWidget(transGraphS, 1);
    scrollBar_ST = new QScrollBar(Qt::Horizontal, panel_transGraphS);
    scrollBar_ST->setObjectName("scrollBar_ST");
    // The scroll bar counts rows of the result table, so a click beside its handle moves by 24
    // rows: a whole day if the table has one row per hour.
    scrollBar_ST->setPageStep(24);
    ps->addWidget(scrollBar_ST);
    return panel_transGraphS;
}

// Makes the chart with its six empty series; ShowHourResults fills them. The series are found
// later by their position, 0 to 5, also by the menu item that shows the values, so a new one may
// be added just at the end.
QChart *TLayeredEditor::NewProfileChart() {
    auto *chart = new QChart;
    // Series 0 to 2 draw the construction (layer boundaries, top and bottom edge), series 3 the
    // temperature profile.
    for (int i = 0; i < 3; ++i) {
        auto *outline = new QLineSeries(chart);
        outline->setName("layer");
        chart->addSeries(outline);
    }
    auto *profile = new QLineSeries(chart);
    profile->setName("temp");
    profile->setColor(Qt::red);
    profile->setPointsVisible(true);
    profile->setPointLabelsFormat("@yPoint");
    chart->addSeries(profile);
    // Series 4 and 5 draw the profile's end segments over it in colours of their own (a line
    // series has one colour).
    for (int i = 0; i < 2; ++i) {
        auto *end = new QLineSeries(chart);
        end->setName("end");
        end->setPointsVisible(true);
        chart->addSeries(end);
    }
    // The default axes are made for the series the chart holds at this moment. A series added
    // after this call would have no axes until it is attached to them.
    chart->createDefaultAxes();
    for (QAbstractAxis *axis : chart->axes(Qt::Vertical)) {
        // In two lines, whole beside the low view of the window's smallest size.
        axis->setTitleText("Layer Temperature<br>[°C]");
        if (auto *v = qobject_cast<QValueAxis *>(axis))
            kvgui::KeepRoundTicks(v);
    }
    // Across the construction from its inside, in metres as the layers' thicknesses.
    for (QAbstractAxis *axis : chart->axes(Qt::Horizontal)) {
        axis->setTitleText("Position [m]");
        if (auto *v = qobject_cast<QValueAxis *>(axis))
            kvgui::KeepRoundTicks(v);
    }
    chart->legend()->setVisible(false);
    // Narrow margins leave the low view of the window's smallest size its axes' titles whole.
    chart->setMargins(QMargins(4, 4, 4, 0));
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    return chart;
}

void TLayeredEditor::BuildProfileMenu() {
    ChartSPopup = new QMenu(this);
    ChartSPopup->setObjectName("ChartSPopup");
    btn_BG2 = ChartSPopup->addAction("Switch background");
    btn_BG2->setObjectName("btn_BG2");
    MenuItemTS0 = ChartSPopup->addAction("Display values on lines");
    MenuItemTS0->setObjectName("MenuItemTS0");
    MenuItemTS0->setCheckable(true);
    MenuItemTS1 = ChartSPopup->addAction("Copy chart to clipboard");
    MenuItemTS1->setObjectName("MenuItemTS1");
    // The background is read from the chart and turned over, so no flag of its own is needed. The
    // captions lie outside the chart and have to be recoloured after it.
    connect(btn_BG2, &QAction::triggered, this, [this] {
        QChart *c = transGraphS->chart();
        kvgui::SetProfileBackground(c, !kvgui::ProfileBackgroundBlack(c), 3, {lb_Time, lb_BigTime});
        FollowProfileGround();
    });
    connect(MenuItemTS0, &QAction::toggled, this, [this](bool on) {
        // Position 3 is the temperature profile; the outline and the coloured end segments stay
        // without values.
        static_cast<QLineSeries *>(transGraphS->chart()->series().at(3))->setPointLabelsVisible(on);
    });
    connect(MenuItemTS1, &QAction::triggered, this,
            [this] { kvgui::CopyChartPicture(transGraphS); });
    transGraphS->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(transGraphS, &QWidget::customContextMenuRequested, this,
            [this](QPoint p) { ChartSPopup->popup(transGraphS->mapToGlobal(p)); });
}

// Each tick moves the scroll bar by one step, and its valueChanged draws the profile of that step,
// the same way as when the user drags it. At the last step the flag is cleared and the timer
// stops.
void TLayeredEditor::BuildProfilePlayer() {
    Timer2 = new QTimer(this);
    Timer2->setObjectName("Timer2");
    Timer2->setInterval(1);
    connect(Timer2, &QTimer::timeout, this, [this] {
        bool &playing = LayerProfilePlaying();
        if (playing && scrollBar_ST->value() < scrollBar_ST->maximum())
            scrollBar_ST->setValue(scrollBar_ST->value() + 1);
        else
            playing = false;
        if (!playing)
            Timer2->stop();
    });
    connect(btn_PlayLayer, &QPushButton::clicked, this, [this] {
        // A second click just clears the flag; the running timers see that at their next tick and
        // stop themselves.
        bool &playing = LayerProfilePlaying();
        playing = !playing;
        if (playing)
            StartPlayOfKind();
    });
    connect(scrollBar_ST, &QScrollBar::valueChanged, this, [this] { ShowHourResults(); });
}

void TLayeredEditor::ConnectResultViews() {
    connect(bt_Result1, &QPushButton::clicked, this, [this] { ShowResultView(1); });
    connect(bt_Result2, &QPushButton::clicked, this, [this] { ShowResultView(2); });
    connect(bt_Result3, &QPushButton::clicked, this, [this] { ShowResultView(3); });
    kvgui::MarkViewButtons({bt_Result1, bt_Result2, bt_Result3}, bt_Result1);
    connect(resultPage->Slider(), &QScrollBar::valueChanged, this, [this](int row) {
        if (!hourTable_ || hourTable_->DataRows() == 0)
            return;
        // The slider's range may differ from the number of data rows, so the row is held inside
        // the table: with 24 rows, position 30 reads row 23. Cell counts the title rows as well,
        // hence the offset in the next call.
        const int r = std::clamp(row, 0, hourTable_->DataRows() - 1);
        lb_Loop->setText(
            Q(hourTable_->Cell(r + hourTable_->TitleRows(), kv::SeriesResultTable::ColTime)));
    });
}

// Adds a caption above the profile chart, left or right in the given row. It needs the panel and
// the caption grid of BuildLayerProfileView. The final call of FollowProfileGround gives the new
// label the ground colour that the chart has at present.
QLabel *TLayeredEditor::AddProfileCaption(const char *name, const QString &text, bool right,
                                          int row, const QColor &colour) {
    QLabel *l = Label(panel_transGraphS, name, text);
    l->setAutoFillBackground(true);
    if (colour.isValid()) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, colour);
        l->setPalette(pal);
    } else {
        // Bold is more than a look here: FollowProfileGround takes a bold label as one without a
        // colour of its own and recolours its text with the ground. A coloured caption set in bold
        // would lose its colour.
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    profileCaptions_->addWidget(l, row, right ? 2 : 0, right ? Qt::AlignRight : Qt::AlignLeft);
    captions_.push_back(l);
    FollowProfileGround();
    return l;
}

// Searches by object name and returns the first match, or null when no caption has that name.
QLabel *TLayeredEditor::ProfileCaption(const QString &name) const {
    for (QLabel *l : captions_)
        if (l->objectName() == name)
            return l;
    return nullptr;
}

// The captions lie on the chart's ground; a caption without a colour of its own is written in
// the construction lines' colour.
void TLayeredEditor::FollowProfileGround() {
    const kvgui::ProfileColours colours =
        kvgui::ProfileColoursOf(kvgui::ProfileBackgroundBlack(transGraphS->chart()));
    for (QLabel *l : captions_) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::Window, colours.ground);
        if (l->font().bold())
            pal.setColor(QPalette::WindowText, colours.lines);
        l->setPalette(pal);
    }
}

QPushButton *TLayeredEditor::BuildElementDataCopy(QWidget *page) {
    btn_CopyTableClipboard =
        Button(page, "btn_CopyTableClipboard", " Copy element data to clipboard ");
    connect(btn_CopyTableClipboard, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(ElementDataText()); });
    return btn_CopyTableClipboard;
}

// The grid is read first, because edits in the shown section may not have reached the working copy
// yet. The entry then gets a copy of the sections, and false tells the caller that there was no
// section to store.
bool TLayeredEditor::FillLibraryEntry(TWandWDB &entry) {
    gridSchichten->ReadShown();
    entry.sections = *sections_;
    entry.name = gridSchichten->ElementName();
    entry.comment = editComm->text().toStdString();
    return !entry.sections.empty();
}

// Replaces the working copy by a library wall that `take` puts into it. `range` has to be the
// shown index the grid points to, as ShowSection fills the grid from there.
void TLayeredEditor::TakeLibraryWallIntoCopy(const std::function<bool()> &take, std::int32_t &range,
                                             QLabel *sectionNo) {
    // Runs before `take`, so the copy holds the user's latest input; if `take` then refuses, the
    // input is still there and the window is left as it was.
    StoreShownSection();
    if (!take())
        return;
    // The new wall may have fewer sections than the old one, so the display goes back to the
    // first. The copy must hold at least one section by now, because its front is read for the
    // area.
    range = 0;
    const bool was = bBusy;
    bBusy = true;
    gridSchichten->ShowSection();
    editBereichA->setText(Q(sections_->front().AREA));
    if (sectionNo)
        sectionNo->setText("1 / " + QString::number(sections_->size()));
    bBusy = was;
    DrawSectionView();
    // The filling ran under bBusy and did not mark the window, but the wall is a real change, so
    // the mark is set here by hand.
    SetModified(true);
}

// Without a first section nothing is drawn and the view keeps its last picture.
void TLayeredEditor::DrawFirstSection(const S_Var_WandBereich *first,
                                      const kv::SectionSides &sides) {
    if (first)
        sectionView->Draw(kv::BuildSectionDrawing(*first, Rotation(), sides));
}

QString TLayeredEditor::CopyName() const {
    return QString::fromStdString(gridSchichten->ElementName());
}

// Puts the headline data above the layer table. Captions and values are parted by a tab, so that a
// spreadsheet takes them as two columns.
QStringList TLayeredEditor::ElementDataLines() const {
    const ElementDataCaptions c = ElementDataTexts();
    return QStringList{"Element:    \t" + CopyName(),
                       " ",
                       "Area:       \t" + labelACalc->text() + c.area,
                       " ",
                       c.inside + gridSchichten->InsideCoefficientText() + " [W/m²K]",
                       c.outside + gridSchichten->OutsideCoefficientText() + " [W/m²K]",
                       "U-Value:    \t" + labelUmittel->text() + c.reference,
                       " "} +
           c.tail;
}

QString TLayeredEditor::ElementDataText() const {
    QStringList lines = ElementDataLines();
    // The last row of the grid is left out: with 20 rows, rows 0 to 18 are copied, the hidden
    // setting rows among them included. Column 0 gives each line its title, and the line ends with
    // a tab after its last cell.
    for (int r = 0; r + 1 < gridSchichten->rowCount(); ++r) {
        QString line;
        for (int c = 0; c < gridSchichten->columnCount(); ++c)
            line += gridSchichten->Text(c, r) + "\t";
        lines << line;
    }
    return lines.join("\r\n");
}

// The OK of the editor. It gathers the input, checks it and, if it is good, takes it over,
// recalculates, shows the results and starts the simulation. A failed check returns before
// TakeOverWorkingCopy, with the messages shown and the window still marked as it was.
bool TLayeredEditor::ValidateAndAccept() {
    if (!Owner() || !Element())
        return false;
    // Notes whether the user had changed something, before SetModified(false) further down loses
    // that. The rollback puts the former value back on each way out of the method.
    const QScopedValueRollback<bool> changes(takingOverChanges_, IsModified());
    // The extended settings must be in the grid before the check, or edits made to the chosen
    // layer since it was shown would be missing from the copy.
    StoreLayerSettings();
    LayerProfilePlaying() = false;
    ValidationMessages.clear();
    if (!CheckWorkingCopy()) {
        BringToFront();
        ShowInputErrors(AcceptNameField()->text().toStdString());
        return false;
    }
    TakeOverWorkingCopy();
    Owner()->Commands().AcceptDialog(Node(), static_cast<TEditorBase *>(this));
    Accepted();
    SetModified(false);
    ClearMessages();
    // The recalculation stands before ShowResults, and the simulation comes last, when the window
    // is no longer marked as changed.
    RecalculateAccepted();
    ShowResults();
    CallRunVariantSimulation(FindVariantNode(Node()), false);
    return true;
}

// Marks the time in which a window is filled: while such an object lives, both busy flags are up
// and changes of the controls are not taken for edits. It belongs in a local variable around the
// filling code.
TLayeredEditor::FillingControls::FillingControls(TLayeredEditor &editor, bool reshow)
    : editor_(editor), wasBusy_(editor.bBusy) {
    // What the window notes is the element as shown: a working copy shown again holds what the
    // user gave since, which an OK is to store.
    if (reshow)
        hold_.emplace(editor.Shown);
    editor_.bBusy = true;
    editor_.gridSchichten->bBusy = true;
}

// The editor's flag goes back to the value found at the start, so a filling inside another busy
// stretch does not end that one. The modified mark is cleared last, as freshly filled controls
// show the element without edits.
TLayeredEditor::FillingControls::~FillingControls() {
    editor_.gridSchichten->bBusy = false;
    editor_.bBusy = wasBusy_;
    editor_.SetModified(false);
}

void TLayeredEditor::ShowResultsValid() {
    const TVariantData *v = FindVariantData(Node());
    // The notice disappears only when a variant is found and its results are marked valid with 1;
    // without a variant it stays visible too.
    lb_NoValidData->setVisible(!(v && v->VarData.ResultsValid == 1));
}

// Shows the resistance of the layers, the given U-value, and a reference U-value with fixed
// surface resistances of 0.04 and 0.13 m²K/W. For r = 2.33 the sum is 2.50 and the reference 1 /
// 2.50 = 0.400 W/m²K. If the sum is not above zero, the reference stays empty rather than dividing
// by it.
void TLayeredEditor::ShowConstructionValues(Real r, Real u) {
    auto uText = [](Real value) { return Q(kv::FixedText(value, 6, 3)) + " [W/m²K]"; };
    const Real rt = r + 0.04L + 0.13L;
    labelUmittel->setText(rt > 0 ? uText(1 / rt) : QString());
    labelU->setText(uText(u));
    labelRmittel->setText(Q(kv::FixedText(r, 6, 3)) + " [m²K/W]");
}

// Turns a stored section index into one that can be shown: index 3 with two sections gives 0. With
// `fresh` both the stored and the corrected index are noted, so the stored one is not lost by the
// correction. A count of 0 also gives 0, so the caller has to know that a section exists before
// using it.
int TLayeredEditor::SectionShown(int held, int count, bool fresh) {
    const int shown = held >= 0 && held < count ? held : 0;
    if (fresh) {
        heldSection_ = held;
        firstShownSection_ = shown;
    }
    return shown;
}

// Writes the shown section into the working copy. The area has a field of its own outside the grid
// and is stored separately. An index that fits no section, as with an empty list, stores nothing.
void TLayeredEditor::StoreShownSection() {
    const int shown = gridSchichten->Shown();
    if (shown < 0 || shown >= static_cast<int>(sections_->size()))
        return;
    (*sections_)[static_cast<std::size_t>(shown)].AREA = editBereichA->text().toStdString();
    gridSchichten->ReadLayerGrid(shown);
}

// A profile needs at least two sublayers to draw a line between, and 100 is the same limit at
// which ShowHourResults stops drawing. Without a section the count is 0 and the answer false.
bool TLayeredEditor::SublayersShowable() const {
    const S_Var_WandBereich *section = ProfileSection();
    const std::size_t n = section ? section->SubLayers.size() : 0;
    return n >= 2 && n <= 100;
}

// ---------------------------------------------------------------- orientation

void TLayeredEditor::BuildRotation(QWidget *page, bool okFirst) {
    // The hidden radio group holds the orientation as 0, 1 or 2, and the buttons turn it.
    // btn_RotLayer and btn_RotateLayer are placed by BuildConstructionPage, so this has to run
    // before it.
    rotationOkFirst_ = okFirst;
    rg_RotLayer = new TRadioGroup("rg_RotLayer", "", {"0", "1", "2"}, page);
    rg_RotLayer->setVisible(false);
    lb_Orientation = Label(page, "lb_Orientation");
    btn_RotLayer1 = Button(page, "btn_RotLayer1", "");
    btn_RotLayer1->setToolTip(" Rotate element ");
    btn_RotLayer = Button(page, "btn_RotLayer", "");
    btn_RotLayer->setToolTip(" Rotate element ");
    btn_RotateLayer = Button(page, "btn_RotateLayer", "<->");
    btn_RotateLayer->setToolTip(" Invert layer structure ");
    connect(btn_RotateLayer, &QPushButton::clicked, this, [this] { InvertLayerStructure(); });
    for (QPushButton *b : {btn_RotLayer, btn_RotLayer1}) {
        b->setFlat(true);
        connect(b, &QPushButton::clicked, this, [this] { RotateElement(); });
    }
    ShowRotation();
}

// The result stays within 0 to 2 and can index the table in ShowRotation directly. No choice, or
// no radio group yet, counts as 0, the vertical wall.
int TLayeredEditor::Rotation() const {
    const int i = rg_RotLayer ? rg_RotLayer->ItemIndex() : 0;
    return i >= 0 && i <= 2 ? i : 0;
}

void TLayeredEditor::ShowRotation() {
    if (!rg_RotLayer)
        return;
    struct Face {
        const char *text, *layerPicture, *generalPicture;
    };
    // One line per orientation number. Wall and ceiling use the same picture on the construction
    // page; the text and the picture on the other button tell them apart.
    static const Face faces[] = {{"vertical element (wall)", "img_Rot1", "img_Rot0a"},
                                 {"horizontal element (floor)", "img_Rot2", "img_Rot2a"},
                                 {"horizontal element (ceiling)", "img_Rot1", "img_Rot1a"}};
    const Face &f = faces[Rotation()];
    lb_Orientation->setText(f.text);
    const std::pair<QPushButton *, const char *> pictures[] = {{btn_RotLayer, f.layerPicture},
                                                               {btn_RotLayer1, f.generalPicture}};
    for (const auto &p : pictures) {
        const QImage img = kvgui::NamedPicture(p.second);
        p.first->setIcon(QIcon(QPixmap::fromImage(img)));
        p.first->setIconSize(img.size());
        // An icon does not give back the name of its picture, so the name is kept as a property of
        // the button.
        p.first->setProperty("picture", QString(p.second));
    }
}

void TLayeredEditor::RotateElement() {
    if (bBusy || !rg_RotLayer)
        return;
    // The tree must not change under a run; nothing is turned then.
    const kv::CommandGate gate(Again([this] { RotateElement(); }), kv::TextOptionDuringRun);
    if (gate.Closed())
        return;
    // Goes round the three orientations: 0 to 1, 1 to 2, 2 back to 0. An index outside them also
    // starts again at 0.
    const int i = rg_RotLayer->ItemIndex();
    rg_RotLayer->SetItemIndex(i == 0 || i == 1 ? i + 1 : 0);
    ShowRotation();
    Rotated();
    // Kinds built with okFirst mark the window as changed before it is accepted; the others go to
    // AcceptData with the mark they had.
    if (rotationOkFirst_)
        SetModified(true);
    AcceptData();
}

// Reverses the order of the layers and accepts the result at once. While controls are being filled
// or a run closes the gate, nothing happens.
void TLayeredEditor::InvertLayerStructure() {
    if (bBusy)
        return;
    const kv::CommandGate gate(Again([this] { InvertLayerStructure(); }), kv::TextOptionDuringRun);
    if (gate.Closed())
        return;
    // The grid reverses only while the first section is shown, so every section keeps one order.
    if (gridSchichten->Shown() != 0)
        return;
    gridSchichten->InvertLayers();
    // The chosen column now holds another layer: of four layers, column 1 has the former layer 4.
    // The settings are loaded again, because StoreLayerSettings would otherwise write the former
    // layer's values over the new one.
    const int shown = lb_SelLayerNo->text().toInt();
    if (shown > 0)
        ShowLayerSettings(shown);
    SetModified(true);
    AcceptData();
}

// Switches between chart (1), table (2) and layer profile (3); other numbers are not allowed,
// since view - 1 picks the button to mark. The change also ends a running play in the windows of
// this kind.
void TLayeredEditor::ShowResultView(int view) {
    LayerProfilePlaying() = false;
    resultPage->setVisible(view != 3);
    panel_resultCaptions->setVisible(view != 3);
    panel_transGraphS->setVisible(view == 3);
    if (view == 1)
        resultPage->ShowCharts();
    else if (view == 2)
        resultPage->ShowTable();
    else
        ShowHourResults();
    QPushButton *shown[] = {bt_Result1, bt_Result2, bt_Result3};
    kvgui::MarkViewButtons({bt_Result1, bt_Result2, bt_Result3}, shown[view - 1]);
}

// Draws the profile of the step at which the scroll bar stands, together with the outline of the
// layers. It runs on a move of the bar, on new results and when the view opens, and so sets the
// bar's range itself. Without a section all series are emptied.
void TLayeredEditor::ShowHourResults() {
    const S_Var_WandBereich *section = ProfileSection();
    auto *chart = transGraphS->chart();
    const QList<QAbstractSeries *> all = chart->series();
    auto *line = static_cast<QLineSeries *>(all.at(3));
    // The run steps no section of more than 100 sublayers; the view keeps what it showed.
    if (section && section->SubLayers.size() > 100)
        return;
    if (!section) {
        for (QAbstractSeries *s : all)
            static_cast<QLineSeries *>(s)->clear();
        return;
    }
    const int steps = TableProfileRows();
    // A smaller range can move the bar's value: at 500, a table of 100 rows gives the range 0 to
    // 99 and the value 99. The signal of that move would call this method again in the middle of
    // its work.
    scrollBar_ST->blockSignals(true);
    scrollBar_ST->setRange(0, steps > 0 ? steps - 1 : 0);
    scrollBar_ST->blockSignals(false);
    const int step = std::max(scrollBar_ST->value(), 0);
    std::vector<kv::LayerProfilePoint> pts;
    // A step without a row leaves the points empty; the profile, the end segments and the outline
    // are then cleared by the code below, and the axes keep their range.
    if (step < steps)
        pts = TableProfileAt(step);
    QList<QPointF> points;
    points.reserve(static_cast<qsizetype>(pts.size()));
    for (const kv::LayerProfilePoint &p : pts)
        points.append({static_cast<qreal>(p.x), static_cast<qreal>(p.t)});
    line->replace(points);
    const std::vector<QColor> ends = ProfileEndColours();
    for (int k = 0; k < 2; ++k) {
        auto *segment = static_cast<QLineSeries *>(all.at(4 + k));
        // The coloured parts are the last segments of the profile, one for each colour. With 10
        // points and two colours, k = 0 gives the segment from point 7 to 8 and k = 1 the one from
        // 8 to 9. With one colour, k = 0 gives 8 to 9 and the second series is emptied, as it is
        // when there are too few points.
        const qsizetype first = points.size() - 1 - static_cast<qsizetype>(ends.size()) + k;
        if (k < static_cast<int>(ends.size()) && first >= 0) {
            segment->setColor(ends[static_cast<std::size_t>(k)]);
            segment->replace(QList<QPointF>{points[first], points[first + 1]});
        } else {
            segment->clear();
        }
    }
    // The construction spans the whole height of the temperature axis, which keeps one scale
    // from -15 to 50 °C while the profile plays, so its steps compare.
    const qreal bottom = -15, top = 50;
    QList<QPointF> bounds, upper, lower;
    if (!points.isEmpty()) {
        // One path up and down the layer boundaries; its runs along the edges lie under them.
        qreal x = 0, at = top;
        bounds << QPointF(0, bottom) << QPointF(0, top);
        for (const S_Var_BereichSchicht &layer : section->Layers) {
            x += static_cast<qreal>(layer.d);
            bounds << QPointF(x, at);
            at = at == top ? bottom : top;
            bounds << QPointF(x, at);
        }
        // The profile may run on into the air on both sides; the frame spans the construction.
        upper << QPointF(0, top) << QPointF(x, top);
        lower << QPointF(0, bottom) << QPointF(x, bottom);
    }
    static_cast<QLineSeries *>(all.at(0))->replace(bounds);
    static_cast<QLineSeries *>(all.at(1))->replace(upper);
    static_cast<QLineSeries *>(all.at(2))->replace(lower);
    if (!points.isEmpty()) {
        const auto axes = chart->axes();
        for (QAbstractAxis *axis : axes) {
            auto *v = qobject_cast<QValueAxis *>(axis);
            if (!v)
                continue;
            // The points may start left of the construction, at a negative position; the axis then
            // starts there, otherwise at 0. It ends at the last point, so the part beyond the last
            // layer stays in view.
            if (axis->orientation() == Qt::Horizontal)
                v->setRange(std::min<qreal>(0, points.front().x()), points.back().x());
            else
                v->setRange(bottom, top);
        }
    }
    const QString when = ProfileTime(step);
    // The text is split at the slash: "01.01/13:00" gives "01.01." for the small label and "13:00"
    // for the large one. Without a time both keep what they showed.
    if (!when.isEmpty()) {
        lb_Time->setText(when.section('/', 0, 0) + ".");
        lb_BigTime->setText(when.section('/', 1, 1));
    }
}

// Gives an empty text when there is no table or the step lies past its end. The title rows are
// added because Cell counts them.
QString TLayeredEditor::ProfileTime(int step) const {
    if (!hourTable_ || step >= hourTable_->DataRows())
        return {};
    return Q(hourTable_->Cell(step + hourTable_->TitleRows(), kv::SeriesResultTable::ColTime));
}

void TLayeredEditor::AddHourChart(TLayeredHourChart::Layout layout) {
    // Needs the result page with its chart and the check box for the layer temperatures, so it
    // comes after both pages are built. The list box is kept here as well for direct access.
    hourChart_ =
        new TLayeredHourChart(resultPage, transGraph, chk_SaveSchichtTemp, std::move(layout));
    combo_TQlayer = hourChart_->combo_TQlayer;
}

QAction *TLayeredEditor::MenuItemTQ(int n) const {
    return hourChart_ ? hourChart_->MenuItemTQ(n) : nullptr;
}

// A table without layer columns counts as having no profile rows, so the scroll bar gets the range
// 0 to 0 and no profile is drawn.
int TLayeredEditor::TableProfileRows() const {
    return !hourTable_ || hourTable_->LayerColumns() == 0 ? 0 : hourTable_->DataRows();
}

// Takes a new result table and passes it to the table page and the hour chart, which share it.
// AddHourChart must have run, as the chart is used here without a test. The full range is set
// before the zoom that uses it, the slider is fitted to the zoomed chart after that, and the
// profile is drawn last from the same table.
void TLayeredEditor::ShowHourTable(std::shared_ptr<const kv::LayeredHourTable> table) {
    hourTable_ = std::move(table);
    resultPage->SetTable(hourTable_);
    const TVariantData *v = FindVariantData(Node());
    hourChart_->Show(hourTable_, v ? &v->VarData.WeekdayTexts.Values() : nullptr);
    resultPage->SetStepsPerHour(hourTable_->StepsPerHour());
    if (hourTable_ && hourTable_->DataRows() > 0)
        transGraph->SetFullRange(static_cast<qreal>(hourTable_->X(0)),
                                 static_cast<qreal>(hourTable_->X(hourTable_->DataRows() - 1)));
    transGraph->ZoomAll();
    resultPage->FitSliderToChart();
    ShowHourResults();
}

// ---------------------------------------------------------------- effective capacity, fsi sums

QWidget *TLayeredEditor::BuildCwirkPanel(QWidget *page, const std::vector<QLabel *> &labels) {
    // The labels were made on the page; they become children of this panel, so hiding the panel
    // hides them with it.
    panel_Cwirk = Panel(page, "panel_Cwirk");
    auto *lay = new QVBoxLayout(panel_Cwirk);
    lay->addWidget(Label(panel_Cwirk, nullptr, "Effective heat capacity (DIN 4108-2)"));
    for (QLabel *l : labels) {
        l->setParent(panel_Cwirk);
        lay->addWidget(l);
    }
    panel_Cwirk->setVisible(false);
    return panel_Cwirk;
}

QString TLayeredEditor::CwirkText(const QString &lead, Real cwirk, Real dwirk,
                                  const QString &tail) {
    return lead + Q(kv::FixedText(cwirk, 10, 1)) +
           " [Wh/K] / d-wirk = " + Q(kv::FixedText(dwirk, 10, 3)) + tail;
}

bool TLayeredEditor::ZoneEvaluated(const TData_Zone *zone) { return zone && zone->ZONE_TYPE > 0; }

QLabel *TLayeredEditor::BuildRadiationHeader(QWidget *page) {
    Panel2 = Label(page, "Panel2", "Long- and Shortwave Radiation");
    Panel2->setAlignment(Qt::AlignCenter);
    return Panel2;
}

// The heading takes its left-aligned form as soon as one of the given zones has a GEOSURF other
// than 1. Missing zones are passed over, so an element without zones shows the centred heading.
void TLayeredEditor::ShowRadiationHeader(std::initializer_list<const TData_Zone *> zones) {
    bool manual = false;
    for (const TData_Zone *z : zones)
        manual = manual || (z && z->GEOSURF != 1);
    Panel2->setText(manual ? "Long-/Shortwave Radiation  " : "Long- and Shortwave Radiation");
    Panel2->setAlignment(manual ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
}

// Shows the sum of the zone's factors where they are set by hand. With no zone, or with GEOSURF at
// 1, the label is hidden and its text left alone.
void TLayeredEditor::ShowFsiSum(QLabel *label, const QString &lead, const TData_Zone *zone) {
    const bool automatic = !zone || zone->GEOSURF == 1;
    label->setVisible(!automatic);
    if (automatic)
        return;
    const Real sum = zone->ZoneData.ZoneTotals.FsiSum;
    label->setText(lead + Q(kv::FixedText(sum, 6, 3)));
    // The test uses four decimals while the text shows three, so a sum of 1.0004 reads 1.000 and
    // is still red. "1.0000" fills the width of 6 exactly, so no padding can spoil the comparison.
    const bool one = kv::FixedText(sum, 6, 4) == "1.0000";
    label->setStyleSheet(one ? "color: rgb(96, 96, 96)" : "color: rgb(255, 0, 0)");
}
