#include "gui/inner/InnenBTForm.h"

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
#include "core/opaque/LayerGridRules.h"
#include "core/opaque/LayerSectionDrawing.h"
#include "core/platform/FatalAssert.h"
#include "core/platform/Globals.h"
#include "core/platform/InputChecks.h"
#include "core/platform/MessageList.h"
#include "core/platform/UiPort.h"
#include "core/results/SeriesResultTable.h"
#include "core/tree/NodeDescr.h"
#include "core/variant/VariantElement.h"
#include "gui/DocumentViewer.h"
#include "gui/EditorWidgets.h"
#include "gui/TreeWindow.h"
#include "gui/layers/LayerGrid.h"
#include "gui/layers/LayerSectionView.h"
#include "gui/opaque/OpaqueForm.h"
#include "gui/results/ResultPage.h"

namespace {
constexpr const char *Module = "SrcSim\\UForm_InnenBT";

QString Q(const std::string &s) { return QString::fromStdString(s); }
std::string S(const QString &s) { return s.toStdString(); }

using kvgui::Button;
using kvgui::Edit;
using kvgui::Label;
using kvgui::Panel;

} // namespace

TForm_InnenBT::TForm_InnenBT(TFElementeTree *owner, TData_InnenBT &element, kv::TreeNode *node,
                             QWidget *parent)
    : TEditorBase(owner, element, node, InnenBTEditorClass, parent) {
    ++InnenBTFormCount;
    const kvgui::EditorPages frame =
        kvgui::BuildElementEditorFrame(this, "Inner Element", "PageControl1",
                                       {{"ts_General", " General Settings "},
                                        {"ts_Layer", " Construction "},
                                        {"ts_Result", " Results "}});
    QWidget *content = frame.content;
    QVBoxLayout *lay = frame.layout;
    PageControl1 = frame.control;
    QWidget *const *page = frame.pages.data();
    BuildGeneralPage(page[0]);
    BuildLayerPage(page[1]);
    BuildResultPage(page[2]);

    auto *bottom = new QHBoxLayout;
    btn_Help = Button(content, "btn_Help", "?");
    btnUebernehmenAll = Button(content, "btnUebernehmenAll", ">>");
    btnUebernehmenAll->setVisible(false);
    bottom->addWidget(btn_Help);
    bottom->addWidget(btnUebernehmenAll);
    bottom->addStretch(1);
    lay->addLayout(bottom);
    SetContent(content);

    connect(btn_Help, &QPushButton::clicked, this, [this] {
        const int helpPage = PageControl1->currentIndex() == 0 ? 60 : 65;
        if (!OpenHelpDocument(QString::fromStdString(StartFolder.string()), "Manual.pdf", helpPage))
            kv::ShowMessage("File <Manual.pdf> not found ! \n\nPossible causes: \n\r- "
                            "Subdirectory <HELP> not available \n\r- Helpfile does not exist "
                            "\n\r- No valid pdf-Reader available. Use Adobe Acrobat Reader (> "
                            "Version 5.0)");
    });
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, [this] {
        bool marked = false;
        kv::TreeNode *folder = Node() ? Node()->Parent() : nullptr;
        for (std::size_t i = 0; folder && i < folder->Count(); ++i)
            if (TTreeElement *e = NodeElement(folder->Item(i)); e && e->IsMarked())
                marked = true;
        btnUebernehmenAll->setVisible(marked);
    });
    Timer1->start();
    PageControl1->setCurrentIndex(0);
}

TForm_InnenBT::~TForm_InnenBT() { --InnenBTFormCount; }

TData_InnenBT *TForm_InnenBT::TreeElement() const {
    return dynamic_cast<TData_InnenBT *>(NodeElement(Node()));
}

void TForm_InnenBT::BuildGeneralPage(QWidget *page) {
    auto *lay = new QVBoxLayout(page);
    auto *form = new QFormLayout;
    editBTName = Edit(page, "editBTName", 60, false);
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
    form->addRow("Solar distribution coeff. side 1   fs1", editFSI1);
    form->addRow("Solar distribution coeff. side 2   fs2", editFSI2);
    form->addRow("Longwave emission coeff. side 1   e1", editE1);
    form->addRow("Longwave emission coeff. side 2   e2", editE2);
    lay->addLayout(form);
    btn_Info_hc = Button(page, "btn_Info_hc", "?");
    lay->addWidget(btn_Info_hc);
    panel_Info_hc = Panel(page, "panel_Info_hc");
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
    lay->addStretch(1);
    rg_RotLayer = new TRadioGroup("rg_RotLayer", "", {"0", "1", "2"}, page);
    rg_RotLayer->setVisible(false);
    chk_SaveSchichtTemp = new QCheckBox(page);
    chk_SaveSchichtTemp->setObjectName("chk_SaveSchichtTemp");
    chk_SaveSchichtTemp->setVisible(false);

    auto changed = [this] { DataChanged(); };
    for (QLineEdit *e :
         {editBTName, editComm, editBereichA, editHc1, editHc2, editFSI1, editFSI2, editE1, editE2})
        connect(e, &QLineEdit::textChanged, this, changed);
    connect(editBereichA, &QLineEdit::textEdited, this, [this] { labelACalc->clear(); });
    connect(btn_Info_hc, &QPushButton::clicked, this, [this] {
        const bool open = !panel_Info_hc->isVisible();
        panel_Info_hc->setVisible(open);
        btn_Info_hc->setText(open ? "X" : "?");
    });
    const std::pair<QPushButton *, const char *> presets[] = {
        {btn_hci1, "2.5"}, {btn_hci2, "5.0"}, {btn_hci3, "0.7"}};
    for (const auto &[button, value] : presets)
        connect(button, &QPushButton::clicked, this, [this, v = QString(value)] {
            editHc1->setText(v);
            editHc2->setText(v);
            panel_Info_hc->setVisible(false);
            btn_Info_hc->setText("?");
        });
}

void TForm_InnenBT::BuildLayerPage(QWidget *page) {
    auto *lay = new QVBoxLayout(page);
    lay->addWidget(
        Label(page, "Panel21", "| < SIDE 1          Element - Layers          SIDE 2 >"));
    gridSchichten =
        kvgui::MakeElementLayerGrid(this, page, kv::LayerLayoutOfKind("intBT"), {}, &localBT.Walls,
                                    &localBT.Range, editHc1, editHc2, editBTName);
    lay->addWidget(gridSchichten);

    auto *lower = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    lb_SelLayer =
        Label(page, "lb_SelLayer", " Extended settings                              Layer No.:");
    lb_SelLayerNo = Label(page, "lb_SelLayerNo", "0");
    auto *sel = new QHBoxLayout;
    sel->addWidget(lb_SelLayer);
    sel->addWidget(lb_SelLayerNo);
    left->addLayout(sel);
    rg_LayerType = new TRadioGroup(
        "rg_LayerType", "", {"OFF ", "Layer gains ", "PCM - layer ", "Massless ", "Forced temp. "},
        page);
    left->addWidget(rg_LayerType);
    panel_MassiveLayer = Panel(page, "panel_MassiveLayer");
    auto *ml = new QVBoxLayout(panel_MassiveLayer);
    panel_SetGain = Panel(panel_MassiveLayer, "panel_SetGain");
    auto *sg = new QGridLayout(panel_SetGain);
    edit_Tset_H = Edit(panel_SetGain, "edit_Tset_H", 0, false);
    edit_Gain_H = Edit(panel_SetGain, "edit_Gain_H", 0, false);
    edit_Tset_C = Edit(panel_SetGain, "edit_Tset_C", 0, false);
    edit_Gain_C = Edit(panel_SetGain, "edit_Gain_C", 0, false);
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
    ml->addWidget(combo_extFileGain_H);
    panel_TempLayer = Panel(panel_MassiveLayer, "panel_TempLayer");
    auto *tl = new QVBoxLayout(panel_TempLayer);
    tl->addWidget(Label(panel_TempLayer, nullptr,
                        "Remark: Values in external file must be greater or less than 0.0. "
                        "Zerro-values are ignored."));
    ml->addWidget(panel_TempLayer);
    left->addWidget(panel_MassiveLayer);
    panel_PCM = Panel(page, "panel_PCM");
    auto *pcm = new QFormLayout(panel_PCM);
    edit_PCM_L = Edit(panel_PCM, "edit_PCM_L", 0, true);
    edit_PCM_dT = Edit(panel_PCM, "edit_PCM_dT", 0, true);
    edit_PCM_Tm = Edit(panel_PCM, "edit_PCM_Tm", 0, true);
    pcm->addRow("Melting enthalpy:                     L [kJ/kg]", edit_PCM_L);
    pcm->addRow("Melting range:                       dT [K]", edit_PCM_dT);
    pcm->addRow("Melting temperature:              Tm [°C]", edit_PCM_Tm);
    left->addWidget(panel_PCM);
    panel_Massless = Panel(page, "panel_Massless");
    auto *mls = new QVBoxLayout(panel_Massless);
    mls->addWidget(
        Label(panel_Massless, nullptr, "Massles layer: Density and capacity are ignored."));
    lb_masslessWarning = Label(panel_Massless, "lb_masslessWarning",
                               "Do not use this option for first or last layer !!!");
    mls->addWidget(lb_masslessWarning);
    left->addWidget(panel_Massless);
    for (QWidget *w :
         std::initializer_list<QWidget *>{lb_SelLayer, lb_SelLayerNo, rg_LayerType,
                                          panel_MassiveLayer, panel_PCM, panel_Massless})
        w->setVisible(false);

    auto *values = new QFormLayout;
    labelRmittel = Label(page, "labelRmittel");
    labelU = Label(page, "labelU");
    values->addRow("R  (without surface resistances)", labelRmittel);
    values->addRow("U  (with hci1 and hci2)", labelU);
    btn_StoreLayerTemp0 = Button(page, "btn_StoreLayerTemp0", " Save layer temperatures ");
    btn_StoreLayerTemp1 = Button(page, "btn_StoreLayerTemp1", " Don't save layer temperatures ");
    values->addRow(btn_StoreLayerTemp0);
    values->addRow(btn_StoreLayerTemp1);
    left->addLayout(values);
    left->addStretch(1);
    lower->addLayout(left, 1);
    sectionView = new TLayerSectionView(page);
    lower->addWidget(sectionView);
    lay->addLayout(lower, 1);

    connect(gridSchichten, &TLayerGrid::DataChanged, this, [this] { DataChanged(); });
    connect(gridSchichten, &TLayerGrid::LayersChanged, this, [this] { UpdateSectionalView(); });
    connect(gridSchichten, &TLayerGrid::LayerPressed, this,
            [this](int column) { ShowLayerSettings(column); });
    connect(rg_LayerType, &TRadioGroup::Clicked, this, [this](int type) {
        if (bBusy)
            return;
        ShowLayerPanels(type, lb_SelLayerNo->text().toInt());
        DataChanged();
    });
    auto changed = [this] { DataChanged(); };
    for (QLineEdit *e :
         {edit_PCM_L, edit_PCM_dT, edit_PCM_Tm, edit_Gain_H, edit_Tset_H, edit_Gain_C, edit_Tset_C})
        connect(e, &QLineEdit::textChanged, this, changed);
    for (QComboBox *c : {combo_extFileGain_H, combo_extFileGain_C})
        connect(c, &QComboBox::currentIndexChanged, this, changed);
    for (QPushButton *b : {btn_StoreLayerTemp0, btn_StoreLayerTemp1})
        connect(b, &QPushButton::clicked, this, [this, b] {
            if (bBusy)
                return;
            chk_SaveSchichtTemp->setChecked(b == btn_StoreLayerTemp0);
            UpdateInnenBTInfo();
            SetModified(true);
            AcceptData();
        });
}

void TForm_InnenBT::BuildResultPage(QWidget *page) {
    auto *lay = new QVBoxLayout(page);
    auto *buttons = new QHBoxLayout;
    bt_Result1 = Button(page, "bt_Result1", "Chart");
    bt_Result2 = Button(page, "bt_Result2", "Table");
    lb_Loop = Label(page, "lb_Loop");
    buttons->addWidget(bt_Result1);
    buttons->addWidget(bt_Result2);
    buttons->addWidget(lb_Loop, 1);
    lay->addLayout(buttons);
    resultPage = new TResultPage("transGrid", "scrollBarTime", page);
    transGraph = resultPage->AddChart("transGraph", "[°C] / [W]");
    transGraph->AddSeries("Qabs1", Qt::red);
    transGraph->AddSeries("Qabs2", QColor(255, 128, 0));
    transGraph->AddSeries("Tsi1", Qt::yellow);
    transGraph->AddSeries("Tsi2", Qt::cyan);
    transGraph->AddSeries("Qlayer", Qt::magenta);
    lay->addWidget(resultPage, 1);
    connect(bt_Result1, &QPushButton::clicked, resultPage, &TResultPage::ShowCharts);
    connect(bt_Result2, &QPushButton::clicked, resultPage, &TResultPage::ShowTable);
    connect(resultPage->Slider(), &QScrollBar::valueChanged, this, [this](int row) {
        if (!table_ || table_->DataRows() == 0)
            return;
        const int r = std::clamp(row, 0, table_->DataRows() - 1);
        lb_Loop->setText(Q(table_->Cell(r + table_->TitleRows(), kv::SeriesResultTable::ColTime)));
    });
}

// ---------------------------------------------------------------- data transfer

void TForm_InnenBT::DataChanged() {
    if (!bBusy)
        SetModified(true);
}

void TForm_InnenBT::LoadFromElement(TData_InnenBT &element) {
    const bool was = bBusy;
    bBusy = true;
    gridSchichten->bBusy = true;
    if (&element != &localBT) {
        localBT = element;
        localBT.Editor = nullptr;
    }
    if (localBT.Walls.empty())
        localBT.Walls.resize(1);
    // A RANGE outside the sections shows the first one instead of stopping.
    if (localBT.Range < 0 || localBT.Range >= static_cast<int>(localBT.Walls.size()))
        localBT.Range = 0;
    const TData_InnenBT &e = localBT;
    editBTName->setText(Q(e.Name));
    editComm->setText(Q(e.Comment));
    editHc1->setText(Q(e.Hsi1));
    editHc2->setText(Q(e.Hsi2));
    editFSI1->setText(Q(e.Fs1));
    editFSI2->setText(Q(e.Fs2));
    editE1->setText(Q(e.Eps1));
    editE2->setText(Q(e.Eps2));
    chk_SaveSchichtTemp->setChecked(e.SaveLayerTemps == 1);
    btn_StoreLayerTemp0->setVisible(e.SaveLayerTemps != 1);
    btn_StoreLayerTemp1->setVisible(e.SaveLayerTemps == 1);
    rg_RotLayer->SetItemIndex(e.RotLay);
    editBereichA->setText(Q(e.Walls[static_cast<std::size_t>(e.Range)].AREA));
    setWindowTitle(Q(localBT.GetName()));
    gridSchichten->ShowSection();
    ShowLayerSettings(0);
    UpdateSectionalView();
    gridSchichten->bBusy = false;
    bBusy = was;
    SetModified(false);
}

void TForm_InnenBT::StoreToElement(TData_InnenBT &e) {
    e.Name = S(editBTName->text());
    e.Comment = S(editComm->text());
    e.Hsi1 = S(editHc1->text());
    e.Hsi2 = S(editHc2->text());
    e.Fs1 = S(editFSI1->text());
    e.Fs2 = S(editFSI2->text());
    e.Eps1 = S(editE1->text());
    e.Eps2 = S(editE2->text());
    e.RotLay = std::max(rg_RotLayer->ItemIndex(), 0);
    e.SaveLayerTemps = chk_SaveSchichtTemp->isChecked() ? 1 : 0;
    e.Range = localBT.Range;
    if (localBT.Range >= 0 && localBT.Range < static_cast<int>(localBT.Walls.size())) {
        localBT.Walls[static_cast<std::size_t>(localBT.Range)].AREA = S(editBereichA->text());
        gridSchichten->ReadLayerGrid(localBT.Range);
    }
    e.Walls = localBT.Walls;
}

void TForm_InnenBT::UpdateSectionalView() {
    TData_InnenBT copy = localBT;
    copy.Editor = nullptr;
    try {
        ConvertInnenBTWall(copy);
    } catch (const InnenBTConversionError &) {
        return; // the check at OK names the text
    }
    if (!copy.SimData.Sections.empty())
        sectionView->Draw(kv::BuildSectionDrawing(copy.SimData.Sections[0], copy.RotLay));
}

void TForm_InnenBT::UpdateInnenBTInfo() {
    btn_StoreLayerTemp0->setVisible(!chk_SaveSchichtTemp->isChecked());
    btn_StoreLayerTemp1->setVisible(chk_SaveSchichtTemp->isChecked());
}

// ---------------------------------------------------------------- extended layer settings

void TForm_InnenBT::ShowLayerPanels(int type, int column) {
    panel_MassiveLayer->setVisible(type == 1 || type == 4);
    panel_SetGain->setVisible(type == 1);
    panel_TempLayer->setVisible(type == 4);
    panel_PCM->setVisible(type == 2);
    panel_Massless->setVisible(type == 3);
    lb_masslessWarning->setVisible(type == 3 &&
                                   (column == 1 || column == gridSchichten->columnCount() - 1));
}

void TForm_InnenBT::ShowLayerSettings(int column) {
    const bool was = bBusy;
    bBusy = true;
    for (QWidget *w :
         std::initializer_list<QWidget *>{rg_LayerType, lb_SelLayer, lb_SelLayerNo,
                                          panel_MassiveLayer, panel_PCM, panel_Massless})
        w->setVisible(false);
    if (column <= 0 || column >= gridSchichten->columnCount()) {
        lb_SelLayerNo->setText("0");
        bBusy = was;
        return;
    }
    const int first = kv::LayerLayoutOfKind("intBT").FirstHiddenRow();
    rg_LayerType->setVisible(true);
    lb_SelLayer->setVisible(true);
    lb_SelLayerNo->setVisible(true);
    lb_SelLayerNo->setText(QString::number(column));
    const int type = gridSchichten->Text(column, first).toInt();
    rg_LayerType->SetItemIndex(type >= 0 && type <= 4 ? type : 0);
    TVariantData *v = FindVariantData(Node());
    for (QComboBox *c : {combo_extFileGain_H, combo_extFileGain_C}) {
        c->clear();
        c->addItem("1.0   (not used)");
        if (v && v->VarData.ExtFileInUse == 1)
            for (int i = 0; i < v->VarData.ExtColumnCount && i < MaxExtColumns; ++i)
                c->addItem(Q(v->VarData.ExtColumnTitles[static_cast<std::size_t>(i)]));
    }
    combo_extFileGain_H->setCurrentIndex(gridSchichten->Text(column, first + 1).toInt());
    combo_extFileGain_C->setCurrentIndex(gridSchichten->Text(column, first + 2).toInt());
    edit_Tset_H->setText(gridSchichten->Text(column, first + 3));
    edit_Tset_C->setText(gridSchichten->Text(column, first + 4));
    edit_Gain_H->setText(gridSchichten->Text(column, first + 5));
    edit_Gain_C->setText(gridSchichten->Text(column, first + 6));
    edit_PCM_L->setText(gridSchichten->Text(column, first + 7));
    edit_PCM_dT->setText(gridSchichten->Text(column, first + 8));
    edit_PCM_Tm->setText(gridSchichten->Text(column, first + 9));
    ShowLayerPanels(rg_LayerType->ItemIndex(), column);
    bBusy = was;
}

void TForm_InnenBT::StoreLayerSettings() {
    const int c = lb_SelLayerNo->text().toInt();
    if (c <= 0 || c >= gridSchichten->columnCount())
        return;
    const bool was = bBusy;
    bBusy = true;
    gridSchichten->bBusy = true;
    const int first = kv::LayerLayoutOfKind("intBT").FirstHiddenRow();
    gridSchichten->SetText(c, first, QString::number(std::max(rg_LayerType->ItemIndex(), 0)));
    gridSchichten->SetText(c, first + 1,
                           QString::number(std::max(combo_extFileGain_H->currentIndex(), 0)));
    gridSchichten->SetText(c, first + 2,
                           QString::number(std::max(combo_extFileGain_C->currentIndex(), 0)));
    const QLineEdit *edits[] = {edit_Tset_H, edit_Tset_C, edit_Gain_H, edit_Gain_C,
                                edit_PCM_L,  edit_PCM_dT, edit_PCM_Tm};
    for (int k = 0; k < 7; ++k)
        gridSchichten->SetText(c, first + 3 + k, edits[k]->text());
    gridSchichten->bBusy = false;
    bBusy = was;
}

// ---------------------------------------------------------------- accept cycle

bool TForm_InnenBT::ValidateAndAccept() {
    if (!Owner() || !Element())
        return false;
    // The extended settings of the selected layer live in its hidden grid rows.
    StoreLayerSettings();
    UpdateInnenBTInfo();
    ValidationMessages.clear();
    if (!localBT.DialogValidData(ValidationMessages, static_cast<TEditorBase *>(this))) {
        BringToFront();
        const kv::InputErrorBox box =
            kv::ComposeInputErrors(S(editBTName->text()), ValidationMessages);
        kv::CurrentUi().MessageBox(box.title, box.text, kv::MsgIcon::Error, kv::MsgButtons::Ok);
        return false;
    }
    const int selected = lb_SelLayerNo->text().toInt();
    localBT.GetData(static_cast<TEditorBase *>(this));
    LoadFromElement(localBT);
    ShowLayerSettings(selected);
    UpdateSectionalView();
    Owner()->Commands().AcceptDialog(Node(), static_cast<TEditorBase *>(this));
    if (Node() && Node()->Parent())
        Owner()->Commands().NotifyChildrenChanged(Node()->Parent());
    SetModified(false);
    ClearMessages();
    TData_InnenBT *e = TreeElement();
    if (!e)
        kv::FatalAssert("InnenBT", Module, 0);
    e->Calculate(Node());
    const auto &sections = e->SimData.Sections;
    const std::size_t s = static_cast<std::size_t>(std::max(e->Range, 0));
    if (s < sections.size())
        labelACalc->setText(Q(kv::FormatFixed(sections[s].Area, 2)));
    ShowResults();
    CallRunVariantSimulation(FindVariantNode(Node()), false);
    return true;
}

// ---------------------------------------------------------------- results

void TForm_InnenBT::ShowResults() {
    TData_InnenBT *e = TreeElement();
    if (!e)
        kv::FatalAssert("pData", Module, 0);
    const bool was = bBusy;
    bBusy = true;
    const S_Var_BT_InnenBT &r = e->SimData;
    labelU->setText(Q(kv::FormatFixed(r.U, 3)) + " W/m²K");
    labelRmittel->setText(Q(kv::FormatFixed(r.R, 3)) + " m²K/W");
    TVariantData *v = FindVariantData(Node());
    const int steps = v ? std::max(1, v->VarData.StepsPerHour) : 1;
    // The engine stores the layer flow per m² of the element.
    std::vector<Real> layerW(r.Qlayer);
    for (Real &x : layerW)
        x *= r.Area;
    table_ = std::make_shared<kv::SeriesResultTable>(
        std::vector<kv::SeriesResultTable::Series>{{"Qabs1", "[W]", r.Qabs1},
                                                   {"Qabs2", "[W]", r.Qabs2},
                                                   {"Tsi1", "[°C]", r.Tsi1},
                                                   {"Tsi2", "[°C]", r.Tsi2},
                                                   {"Qlayer", "[W]", layerW}},
        steps);
    resultPage->SetTable(table_);
    resultPage->SetStepsPerHour(steps);
    for (int s = 0; s < 5; ++s)
        resultPage->FillSeriesFromColumn(transGraph, s, kv::SeriesResultTable::FirstSeries + s);
    if (table_->DataRows() > 0)
        transGraph->SetFullRange(static_cast<qreal>(table_->X(0)),
                                 static_cast<qreal>(table_->X(table_->DataRows() - 1)));
    transGraph->ZoomAll();
    bBusy = was;
}

void RegisterInnenBTForm() {
    kvgui::RegisterEditorForm<TForm_InnenBT, TData_InnenBT>(InnenBTEditorClass);
}
