// The opaque editor's layer page: the layer grid, the sections and the settings of
// the chosen layer.
#include "gui/opaque/OpaqueForm.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/opaque/LayerGridRules.h"
#include "core/opaque/LayerSectionDrawing.h"
#include "core/platform/FatalAssert.h"
#include "core/platform/UiPort.h"
#include "core/variant/VariantElement.h"
#include "gui/EditorWidgets.h"
#include "gui/layers/ExtColumnList.h"
#include "gui/layers/LayerGrid.h"
#include "gui/layers/LayerSectionView.h"
#include "gui/opaque/OpaqueFormParts.h"
#include "gui/results/ResultPage.h"

using namespace OpakParts;

// Builds the layer page from top to bottom: title bar, layer grid, then the extended settings and
// construction values beside the section drawing. ConnectLayerPage has to come last, because it
// connects the grid, buttons, radio group, edits and combos that the calls before it create. It
// also connects combo_extFile_Hce, which none of these builders makes, so that combo must exist
// before this runs.
void TFormVarBTopak::BuildLayerPage(QWidget *page) {
    auto *lay = new QVBoxLayout(page);
    lay->addLayout(BuildLayerTitleBar(page));
    // The grid receives the addresses of the wall list and of the section index inside localBT,
    // not copies. Both members have to stay where they are while the grid lives; adding or erasing
    // sections is fine, since the pointer is to the vector and not to its elements.
    gridSchichten = kvgui::MakeElementLayerGrid(
        this, page, kv::OpaqueLayerLayout(),
        {"u-Diff. (Dew Periode)       [-]", "u-Diff. (Evapor. Periode)  [-]"}, &localBT.Walls,
        &localBT.iBereich, editHci, editHce, editBTName);
    lay->addWidget(gridSchichten);

    auto *left = new QVBoxLayout;
    BuildExtendedLayerSettings(page, left);
    BuildConstructionValues(page, left);
    sectionView = PlaceSectionBesideValues(page, lay, left);
    ConnectLayerPage();
}

QHBoxLayout *TFormVarBTopak::BuildLayerTitleBar(QWidget *page) {
    auto *title = new QHBoxLayout;
    auto *panel21 =
        Label(page, "Panel21", "| < INSIDE          Element - Layers          OUTSIDE >");
    title->addWidget(panel21, 1);
    btn_WDB = Button(page, "btn_WDB", "Library", " Open element library ");
    btn_RotateLayer = Button(page, "btn_RotateLayer", "<->", " Invert layer structure ");
    btn_CopyTableClipboard =
        Button(page, "btn_CopyTableClipboard", "Copy", " Copy element data to clipboard ");
    connect(btn_CopyTableClipboard, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(ElementDataText()); });
    btn_RotLayer = Button(page, "btn_RotLayer", "Rotate", " Rotate grafic ");
    // The hidden group only holds the rotation, 0 to 2, that btn_RotLayer steps through.
    rg_RotLayer = new TRadioGroup("rg_RotLayer", "", {"0", "1", "2"}, page);
    rg_RotLayer->setVisible(false);
    title->addWidget(btn_WDB);
    title->addWidget(btn_CopyTableClipboard);
    title->addWidget(btn_RotateLayer);
    title->addWidget(btn_RotLayer);
    return title;
}

// The chosen layer's number, its kind and the panel of the kind; hidden until a layer is chosen.
void TFormVarBTopak::BuildExtendedLayerSettings(QWidget *page, QVBoxLayout *left) {
    lb_SelLayer =
        Label(page, "lb_SelLayer", " Extended settings                              Layer No.:");
    lb_SelLayerNo = Label(page, "lb_SelLayerNo", "0");
    auto *sel = new QHBoxLayout;
    sel->addWidget(lb_SelLayer);
    sel->addWidget(lb_SelLayerNo);
    left->addLayout(sel);
    // The order of the items is the layer's kind as the grid stores it in row 9: 0 off, 1 gains, 2
    // PCM, 3 massless. ShowLayerSettings and WriteBackLayerSettings use the item index directly,
    // so reordering or inserting an item would change the meaning of stored layers.
    rg_LayerType = new TRadioGroup("rg_LayerType", "",
                                   {"OFF ", "Layer gains ", "PCM - layer ", "Massless "}, page);
    left->addWidget(rg_LayerType);
    left->addWidget(BuildLayerGainsPanel(page));
    left->addWidget(BuildPcmPanel(page));
    left->addWidget(BuildMasslessPanel(page));
    for (QWidget *w :
         std::initializer_list<QWidget *>{lb_SelLayer, lb_SelLayerNo, rg_LayerType,
                                          panel_MassiveLayer, panel_PCM, panel_Massless})
        w->setVisible(false);
    for (QLineEdit *e : {edit_PCM_L, edit_PCM_dT, edit_PCM_Tm})
        e->installEventFilter(new KeyFilter(KeyFilter::Float, e));
    // Set temperatures may lie below zero, a cooling gain is negative.
    for (QLineEdit *e : {edit_Tset_H, edit_Tset_C, edit_Gain_H, edit_Gain_C})
        e->installEventFilter(new KeyFilter(KeyFilter::Signed, e));
}

// Row 1 of the panel is the heating rule, row 2 the cooling rule, each with a temperature limit, a
// gain and a column of the external file. The two combos stay empty here; FillGainColumnLists
// fills them when a layer is shown or the gains kind is picked.
QWidget *TFormVarBTopak::BuildLayerGainsPanel(QWidget *page) {
    panel_MassiveLayer = Panel(page, "panel_MassiveLayer");
    auto *ml = new QGridLayout(panel_MassiveLayer);
    lb_extFileGain = Label(panel_MassiveLayer, "lb_extFileGain", "EXTERNAL FILE:");
    edit_Tset_H = Edit(panel_MassiveLayer, "edit_Tset_H");
    edit_Gain_H = Edit(panel_MassiveLayer, "edit_Gain_H");
    combo_extFileGain_H = new QComboBox(panel_MassiveLayer);
    combo_extFileGain_H->setObjectName("combo_extFileGain_H");
    combo_extFileGain_H->setToolTip(" Select column of external file ");
    edit_Tset_C = Edit(panel_MassiveLayer, "edit_Tset_C");
    edit_Gain_C = Edit(panel_MassiveLayer, "edit_Gain_C");
    edit_Gain_C->setToolTip(" Use negative values for cooling load ");
    combo_extFileGain_C = new QComboBox(panel_MassiveLayer);
    combo_extFileGain_C->setObjectName("combo_extFileGain_C");
    ml->addWidget(Label(panel_MassiveLayer, nullptr, "HEATING (+)   COOLING (-)"), 0, 0, 1, 4);
    ml->addWidget(lb_extFileGain, 0, 4);
    ml->addWidget(Label(panel_MassiveLayer, nullptr, "IF  Tz  <"), 1, 0);
    ml->addWidget(edit_Tset_H, 1, 1);
    ml->addWidget(Label(panel_MassiveLayer, nullptr, ":  Qgain [W] ="), 1, 2);
    ml->addWidget(edit_Gain_H, 1, 3);
    ml->addWidget(combo_extFileGain_H, 1, 4);
    ml->addWidget(Label(panel_MassiveLayer, nullptr, "IF  Tz  >"), 2, 0);
    ml->addWidget(edit_Tset_C, 2, 1);
    ml->addWidget(Label(panel_MassiveLayer, nullptr, ":  Qgain [W] ="), 2, 2);
    ml->addWidget(edit_Gain_C, 2, 3);
    ml->addWidget(combo_extFileGain_C, 2, 4);
    return panel_MassiveLayer;
}

QWidget *TFormVarBTopak::BuildPcmPanel(QWidget *page) {
    panel_PCM = Panel(page, "panel_PCM");
    auto *pcm = new QFormLayout(panel_PCM);
    edit_PCM_L = Edit(panel_PCM, "edit_PCM_L");
    edit_PCM_dT = Edit(panel_PCM, "edit_PCM_dT");
    edit_PCM_Tm = Edit(panel_PCM, "edit_PCM_Tm");
    pcm->addRow("Melting enthalpy:                     L [kJ/kg]", edit_PCM_L);
    pcm->addRow("Melting range:                       dT [K]", edit_PCM_dT);
    pcm->addRow("Melting temperature:              Tm [°C]", edit_PCM_Tm);
    return panel_PCM;
}

QWidget *TFormVarBTopak::BuildMasslessPanel(QWidget *page) {
    panel_Massless = Panel(page, "panel_Massless");
    auto *mls = new QVBoxLayout(panel_Massless);
    mls->addWidget(
        Label(panel_Massless, nullptr, "Massles layer: Density and capacity are ignored."));
    lb_masslessWarning = Label(panel_Massless, "lb_masslessWarning",
                               "Do not use this option for first or last layer !!!");
    SetColour(lb_masslessWarning, 255, 0, 0);
    mls->addWidget(lb_masslessWarning);
    return panel_Massless;
}

// R and U of the construction and the effective heat capacity.
void TFormVarBTopak::BuildConstructionValues(QWidget *page, QVBoxLayout *left) {
    auto *values = new QFormLayout;
    labelRmittel = Label(page, "labelRmittel");
    labelU = Label(page, "labelU");
    labelUmittel = Label(page, "labelUmittel");
    values->addRow("R  (without surface resistances)", labelRmittel);
    values->addRow("U  (with hci and hce)", labelU);
    values->addRow("U  (Rsi = 0.13 / Rse = 0.04)", labelUmittel);
    panel_Cwirk = Panel(page, "panel_Cwirk");
    auto *cw = new QVBoxLayout(panel_Cwirk);
    lb_Cwirk = Label(panel_Cwirk, "lb_Cwirk");
    cw->addWidget(lb_Cwirk);
    left->addLayout(values);
    left->addWidget(panel_Cwirk);
}

void TFormVarBTopak::ConnectLayerPage() {
    connect(gridSchichten, &TLayerGrid::DataChanged, this, [this] { DataChanged(); });
    connect(gridSchichten, &TLayerGrid::LayersChanged, this, [this] { UpdateSectionalView(); });
    connect(gridSchichten, &TLayerGrid::LayerPressed, this,
            [this](int column) { ShowLayerSettings(column); });
    connect(gridSchichten, &TLayerGrid::MaterialLibraryRequested, this, [this] {
        // A hook may be unset; the request is then dropped without a message.
        if (OpakHooks().OpenMaterialLibrary)
            OpakHooks().OpenMaterialLibrary(this);
    });
    connect(gridSchichten, &TLayerGrid::ColourWindowRequested, this, [this] {
        if (OpakHooks().OpenColourWindow)
            OpakHooks().OpenColourWindow(this);
    });
    connect(btn_WDB, &QPushButton::clicked, this, [this] {
        if (OpakHooks().OpenWallLibrary)
            OpakHooks().OpenWallLibrary(this);
    });
    connect(btn_RotateLayer, &QPushButton::clicked, this, [this] {
        gridSchichten->InvertLayers();
        // The panel goes by the layer number, and after the inversion that number belongs to
        // another layer. With three layers and number 1 shown, column 1 now holds what was layer
        // 3; without reading it again, WriteBackLayerSettings would put the old layer's settings
        // into the wrong column.
        const int shown = lb_SelLayerNo->text().toInt();
        if (shown > 0)
            ShowLayerSettings(shown);
        ApplyData();
    });
    connect(btn_RotLayer, &QPushButton::clicked, this, [this] {
        // Steps through 0, 1 and 2 and back: from 2 it goes (2 + 1) % 3 = 0. An index below 0
        // counts as 0, so the next click gives 1.
        rg_RotLayer->SetItemIndex((std::max(rg_RotLayer->ItemIndex(), 0) + 1) % 3);
        DataChanged();
        ApplyData();
    });
    connect(rg_LayerType, &TRadioGroup::Clicked, this, [this] { LayerTypeClicked(); });
    // textChanged and currentIndexChanged also fire when code fills a field, so the methods here
    // that load values set bBusy first. Without that, merely showing a layer would mark the
    // element as changed.
    auto changed = [this] {
        if (!bBusy)
            DataChanged();
    };
    for (QLineEdit *e :
         {edit_PCM_L, edit_PCM_dT, edit_PCM_Tm, edit_Gain_H, edit_Tset_H, edit_Gain_C, edit_Tset_C})
        connect(e, &QLineEdit::textChanged, this, changed);
    for (QComboBox *c : {combo_extFileGain_H, combo_extFileGain_C, combo_extFile_Hce})
        connect(c, &QComboBox::currentIndexChanged, this, changed);
}

void TFormVarBTopak::ShowSection() {
    // bBusy is saved and put back rather than cleared, so that a caller which has already set it
    // stays busy after this returns.
    const bool was = bBusy;
    bBusy = true;
    if (localBT.iBereich >= 0 && localBT.iBereich < localBT.AnzahlBereiche()) {
        const TWand &w = localBT.Walls[static_cast<std::size_t>(localBT.iBereich)];
        editBereichName->setText(Q(w.NAME));
        editBereichA->setText(Q(w.AREA));
    }
    gridSchichten->ShowSection();
    // The index counts from 0 and the label from 1: the first of two sections reads "1 / 2".
    labelBereichID->setText(QString::number(localBT.iBereich + 1) + " / " +
                            QString::number(localBT.AnzahlBereiche()));
    bBusy = was;
    UpdateBTopakForm();
}

void TFormVarBTopak::UpdateSectionalView() {
    try {
        // Turns the texts of localBT into the numbers the drawing is made from, so it must run
        // before Data.Sections is read.
        localBT.UpdateNumericData();
    } catch (const OpakConversionError &) {
        // A text that is no number keeps the drawing as it was; the check at OK names it.
        return;
    }
    // An element without sections keeps the earlier drawing.
    if (!localBT.Data.Sections.empty())
        sectionView->Draw(kv::BuildSectionDrawing(localBT.Data.Sections[0], localBT.Data.RotLay));
}

// ---------------------------------------------------------------- extended layer settings

void TFormVarBTopak::ShowLayerSettings(int column) {
    const bool was = bBusy;
    bBusy = true;
    for (QWidget *w :
         std::initializer_list<QWidget *>{rg_LayerType, lb_SelLayer, lb_SelLayerNo,
                                          panel_MassiveLayer, panel_PCM, panel_Massless})
        w->setVisible(false);
    // Column 0 is no layer. In a grid of five columns the layers are 1 to 4, and 0 or 5 ends here
    // with the number set to 0, which tells WriteBackLayerSettings that there is nothing to write.
    if (column <= 0 || column >= gridSchichten->columnCount()) {
        lb_SelLayerNo->setText("0");
        bBusy = was;
        return;
    }
    rg_LayerType->setVisible(true);
    lb_SelLayer->setVisible(true);
    lb_SelLayerNo->setVisible(true);
    lb_SelLayerNo->setText(QString::number(column));
    // toInt gives 0 for an empty or unreadable cell, and the next line also maps numbers outside 0
    // to 3 to 0, so a stored 7 shows as OFF.
    const int type = gridSchichten->Text(column, 9).toInt();
    rg_LayerType->SetItemIndex(type >= 0 && type <= 3 ? type : 0);
    // Every value of the column, also those of the kinds not chosen: OK writes all of them
    // back, and a later change of the kind starts from the layer's own values.
    FillGainColumnLists();
    // FillGainColumnLists sets both combos back to column 0, so the layer's own columns can be
    // chosen only after it.
    kvgui::ShowExtColumn(combo_extFileGain_H, gridSchichten->Text(column, 10).toInt());
    kvgui::ShowExtColumn(combo_extFileGain_C, gridSchichten->Text(column, 11).toInt());
    edit_Tset_H->setText(gridSchichten->Text(column, 12));
    edit_Tset_C->setText(gridSchichten->Text(column, 13));
    edit_Gain_H->setText(gridSchichten->Text(column, 14));
    edit_Gain_C->setText(gridSchichten->Text(column, 15));
    edit_PCM_L->setText(gridSchichten->Text(column, 16));
    edit_PCM_dT->setText(gridSchichten->Text(column, 17));
    edit_PCM_Tm->setText(gridSchichten->Text(column, 18));
    // Column 1 is the first layer and columnCount() - 1 the last; with five columns the warning
    // applies to a massless layer 1 or 4.
    lb_masslessWarning->setVisible(type == 3 &&
                                   (column == 1 || column == gridSchichten->columnCount() - 1));
    UpdateBTopakForm();
    bBusy = was;
}

void TFormVarBTopak::FillGainColumnLists() {
    for (QComboBox *c : {combo_extFileGain_H, combo_extFileGain_C}) {
        kvgui::FillExtColumnList(c, Node(), kvgui::GainColumns());
        kvgui::ShowExtColumn(c, 0);
    }
}

void TFormVarBTopak::LayerTypeClicked() {
    if (bBusy)
        return;
    const int type = rg_LayerType->ItemIndex();
    if (type == 1) {
        // Refilling the combos changes their index; under bBusy this does not reach DataChanged,
        // which is called once at the end instead.
        const bool was = bBusy;
        bBusy = true;
        FillGainColumnLists();
        bBusy = was;
    }
    const int layer = lb_SelLayerNo->text().toInt();
    lb_masslessWarning->setVisible(type == 3 &&
                                   (layer == 1 || layer == gridSchichten->columnCount() - 1));
    DataChanged();
    UpdateBTopakForm();
}

void TFormVarBTopak::WriteBackLayerSettings() {
    // The panel's own state, not whether its page is on screen: OK from another page keeps it.
    const int c = lb_SelLayerNo->text().toInt();
    // Nothing is written while no layer is chosen, while the type group is hidden, or when the
    // number no longer fits the grid, for instance 4 after a reduction to four columns.
    if (c <= 0 || c >= gridSchichten->columnCount() || rg_LayerType->isHidden())
        return;
    const bool was = bBusy;
    bBusy = true;
    // The grid has a bBusy of its own, set while the ten cells below are written. It is cleared
    // afterwards, not put back to its former state as the form's flag is.
    gridSchichten->bBusy = true;
    const int type = std::max(rg_LayerType->ItemIndex(), 0);
    // Rows 9 to 18 must match those read in ShowLayerSettings; a field moved in one method only
    // would end up in another field's cell.
    gridSchichten->SetText(c, 9, QString::number(type));
    gridSchichten->SetText(c, 10, QString::number(kvgui::ChosenExtColumn(combo_extFileGain_H)));
    gridSchichten->SetText(c, 11, QString::number(kvgui::ChosenExtColumn(combo_extFileGain_C)));
    gridSchichten->SetText(c, 12, edit_Tset_H->text());
    gridSchichten->SetText(c, 13, edit_Tset_C->text());
    gridSchichten->SetText(c, 14, edit_Gain_H->text());
    gridSchichten->SetText(c, 15, edit_Gain_C->text());
    gridSchichten->SetText(c, 16, edit_PCM_L->text());
    gridSchichten->SetText(c, 17, edit_PCM_dT->text());
    gridSchichten->SetText(c, 18, edit_PCM_Tm->text());
    gridSchichten->bBusy = false;
    bBusy = was;
}

void TFormVarBTopak::ApplyMaterialToLayer(const TSchicht &layer) {
    gridSchichten->ApplyMaterialToLayer(layer);
}

void TFormVarBTopak::SetLayerColor(const TSchicht &layer) { gridSchichten->SetLayerColor(layer); }

// ---------------------------------------------------------------- sections

void TFormVarBTopak::NewSection() {
    // The shown section's name, area and grid go into localBT before anything else, because
    // LoadFromElement further down reloads the form from localBT and would discard edits not yet
    // read back.
    const int shown = localBT.iBereich;
    localBT.Walls[static_cast<std::size_t>(shown)].NAME = S(editBereichName->text());
    localBT.Walls[static_cast<std::size_t>(shown)].AREA = S(editBereichA->text());
    gridSchichten->ReadLayerGrid(shown);
    if (localBT.Walls.empty())
        kv::FatalAssert("n > 0", Module, 0);
    // The new section starts as a copy of the first one, layers included, not of the one shown.
    TWand added = localBT.Walls[0];
    added.NAME = "New Section";
    localBT.Walls.push_back(added);
    localBT.iBereich = localBT.AnzahlBereiche() - 1;
    LoadFromElement(localBT);
    UpdateBTopakForm();
    SetModified(true);
}

void TFormVarBTopak::DeleteSection() {
    const int b = localBT.iBereich;
    if (!(b >= 0 && b < localBT.AnzahlBereiche()))
        kv::FatalAssert("b < n", Module, 0);
    // Read back first, so that the copy kept in bufferWand includes the latest grid edits.
    gridSchichten->ReadLayerGrid(b);
    if (localBT.AnzahlBereiche() < 2) {
        kv::ShowMessage(
            "Not allowed to cut this section !\r\n\nWall must have a minimum of 1 section.");
        return;
    }
    // Deleting works as a cut: the section goes into bufferWand and the insert item is enabled, so
    // InsertSection can bring it back.
    bufferWand = localBT.Walls[static_cast<std::size_t>(b)];
    BereichPopup->findChild<QAction *>("miBereichInsert")->setEnabled(true);
    localBT.Walls.erase(localBT.Walls.begin() + b);
    // The removed index may now lie past the end, so the editor returns to the first section,
    // which the check above guarantees to exist.
    localBT.iBereich = 0;
    LoadFromElement(localBT);
    UpdateBTopakForm();
    SetModified(true);
}

void TFormVarBTopak::CopySection() {
    const int b = localBT.iBereich;
    if (!(b >= 0 && b < localBT.AnzahlBereiche()))
        kv::FatalAssert("b < n", Module, 0);
    bufferWand = localBT.Walls[static_cast<std::size_t>(b)];
    BereichPopup->findChild<QAction *>("miBereichInsert")->setEnabled(true);
}

void TFormVarBTopak::InsertSection() {
    const int b = localBT.iBereich;
    if (!(b >= 0 && b < localBT.AnzahlBereiche()))
        kv::FatalAssert("b < n", Module, 0);
    // Replaces the current section, name and area included; the number of sections stays the same.
    // bufferWand keeps its copy, so the same section can be inserted again elsewhere.
    localBT.Walls[static_cast<std::size_t>(b)] = bufferWand;
    LoadFromElement(localBT);
    UpdateBTopakForm();
    SetModified(true);
}
