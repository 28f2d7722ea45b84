#include "gui/adjacent/WinAdjForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <optional>

#include "core/adjacent/AdjWindowLibrary.h"
#include "core/adjacent/AdjacentElement.h"
#include "core/base/Expression.h"
#include "core/base/Numbers.h"
#include "core/platform/FatalAssert.h"
#include "core/platform/Globals.h"
#include "core/platform/InputChecks.h"
#include "core/platform/MessageList.h"
#include "core/platform/UiPort.h"
#include "core/results/SeriesResultTable.h"
#include "core/shell/ShellProject.h"
#include "core/shell/ShellTexts.h"
#include "core/tree/NodeDescr.h"
#include "core/variant/VariantElement.h"
#include "core/window/WindowLibrary.h"
#include "gui/DocumentViewer.h"
#include "gui/EditorWidgets.h"
#include "gui/TreeWindow.h"
#include "gui/adjacent/BTAdjForm.h"
#include "gui/adjacent/OrientationLists.h"
#include "gui/results/ResultPage.h"

namespace {
constexpr const char *Module = "SrcSim\\UForm_AdjWin";

QString Q(const std::string &s) { return QString::fromLatin1(s.c_str()); }
std::string S(const QString &s) { return s.toLatin1().toStdString(); }

using kvgui::Button;
using kvgui::Edit;
using kvgui::Label;

const char *const OpticalRowTitles[] = {" Total Transmission", " Reflection (Front)",
                                        " Reflection (Back)",  " Absorption Pane 1",
                                        " Absorption Pane 2",  " Absorption Pane 3"};
const char *const OpticalColumnTitles[] = {"      0", "     10", "     20", "     30",
                                           "     40", "     50", "     60", "     70",
                                           "     80", "     90", "  Hemis."};

// A key filter given as a rule on the field and the typed character: true drops the key.
class KeyRule : public QObject {
public:
    using Rule = std::function<bool(QLineEdit *, QChar)>;
    KeyRule(Rule rule, QObject *parent) : QObject(parent), rule_(std::move(rule)) {}
    bool eventFilter(QObject *obj, QEvent *event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *edit = qobject_cast<QLineEdit *>(obj);
        const QString t = static_cast<QKeyEvent *>(event)->text();
        if (!edit || t.isEmpty() || t[0].unicode() < 32 || t[0].unicode() == 127)
            return false;
        if (t[0] == ',') {
            if (!rule_(edit, '.'))
                edit->insert(".");
            return true;
        }
        return rule_(edit, t[0]);
    }

private:
    Rule rule_;
};

// The optical cells take digits and a point, at most eight characters.
class OpticalCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &) const override {
        auto *e = new QLineEdit(parent);
        e->setObjectName("grid_opticalPropEditor");
        e->installEventFilter(new KeyRule(
            [](QLineEdit *edit, QChar c) {
                return !(c.isDigit() || c == '.') || edit->text().length() > 7;
            },
            e));
        return e;
    }
};

QTableWidgetItem *FixedCell(const QString &text) {
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}

QString CellText(const QTableWidget *grid, int row, int column) {
    const QTableWidgetItem *item = grid->item(row, column);
    return item ? item->text() : QString();
}

} // namespace

// ---------------------------------------------------------------- construction

TFormWinAdj::TFormWinAdj(TFElementeTree *owner, TADJWindow &element, kv::TreeNode *node,
                         QWidget *parent)
    : TEditorBase(owner, element, node, ADJWindowEditorClass, parent) {
    ++ADJWindowFormCount;
    const kvgui::EditorPages frame =
        kvgui::BuildElementEditorFrame(this, "Adjacent Window", "PageControl1",
                                       {{"ts_General", " General Settings "},
                                        {"ts_Optical", " Optical Properties "},
                                        {"ts_Results", "Results"}});
    PageControl1 = frame.control;
    BuildGeneralPage(frame.pages[0]);
    BuildOpticalPage(frame.pages[1]);
    BuildResultPage(frame.pages[2]);

    auto *bottom = new QHBoxLayout;
    btn_Help = Button(frame.content, "btn_Help", "?");
    btnUebernehmenAllgData =
        Button(frame.content, "btnUebernehmenAllgData", "Copy to marked window elements");
    btnUebernehmenAllgData->setVisible(false);
    bottom->addWidget(btn_Help);
    bottom->addWidget(btnUebernehmenAllgData);
    bottom->addStretch(1);
    frame.layout->addLayout(bottom);
    SetContent(frame.content);
    btnUebernehmen->setText("&Accept");
    btnCancel->setText("&Close");
    KeepOkInView();
    CloseQuestionLine1 = "Data has been changed.";
    CloseQuestionLine2 = "Accept modified data ?";

    connect(btn_Help, &QPushButton::clicked, this, [] {
        if (!OpenHelpDocument(QString::fromStdString(StartFolder.string()), "window.pdf"))
            kv::ShowMessage("Can not open Helpfile <window.pdf> ! \n\nPossible causes: \n\r- "
                            "pdf-Reader already opened \n\r- Subdirectory <HELP> not available "
                            "\n\r- Helpfile does not exist \n\r- Acrobat-Reader ( > Version "
                            "5.0) not installed");
    });
    connect(btnUebernehmenAllgData, &QPushButton::clicked, this,
            [this] { TransferToMarkedWindows(); });
    // The transfer button is in view while a window between zones of the variant is marked.
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, [this] {
        bool marked = false;
        kv::TreeNode *wall = Node() ? Node()->Parent() : nullptr;
        kv::TreeNode *folder = wall ? wall->Parent() : nullptr;
        for (std::size_t i = 0; folder && i < folder->Count() && !marked; ++i)
            for (std::size_t k = 0; k < folder->Item(i)->Count(); ++k)
                if (auto *w = dynamic_cast<TADJWindow *>(NodeElement(folder->Item(i)->Item(k)));
                    w && w->IsMarked())
                    marked = true;
        btnUebernehmenAllgData->setVisible(marked);
    });
    Timer1->start();

    // The window library's glazing list.
    std::vector<std::string> lines;
    ReadADJWindowLibrary(StartFolder, lines);
    for (const std::string &entry : ADJGlazingChoices(lines))
        combo_Auswahl->addItem(Q(entry));
    EnableOrientation(chkOrientDiff->isChecked());
    if (comboOrient->currentIndex() == 0)
        comboNeigung->setEnabled(false);
    PageControl1->setCurrentIndex(0);
}

TFormWinAdj::~TFormWinAdj() { --ADJWindowFormCount; }

TADJWindow *TFormWinAdj::TreeElement() const {
    return dynamic_cast<TADJWindow *>(NodeElement(Node()));
}

void TFormWinAdj::BuildGeneralPage(QWidget *page) {
    auto *lay = new QHBoxLayout(page);
    auto *left = new QFormLayout;
    editName = Edit(page, "editName", 35, 0);
    editComm = Edit(page, "editComm", 70, 0);
    chkOrientDiff = new QCheckBox("Different Orientation to External Element ", page);
    chkOrientDiff->setObjectName("chkOrientDiff");
    comboOrient = new QComboBox(page);
    comboOrient->setObjectName("comboOrient");
    comboOrient->addItems(kvgui::AdjacentOrientationItems());
    comboNeigung = new QComboBox(page);
    comboNeigung->setObjectName("comboNeigung");
    comboNeigung->addItems(kvgui::AdjacentSlopeItems());
    label_Orient = Label(page, "label_Orient", "Orientation:");
    label_Neigung = Label(page, "label_Neigung", "Slope:");
    editArea = Edit(page, "editArea", 60, 0);
    editArea->setToolTip(" Input total window area (value or equation) ");
    // The area may be an expression: only the decimal comma is turned into a point.
    editArea->installEventFilter(new KeyRule([](QLineEdit *, QChar) { return false; }, editArea));
    labelACalc = Label(page, "labelACalc");
    combo_Auswahl = new QComboBox(page);
    combo_Auswahl->setObjectName("combo_Auswahl");
    edit_U = Edit(page, "edit_U", 5, 1);
    edit_Uf = Edit(page, "edit_Uf", 5, 1);
    edit_Ff = Edit(page, "edit_Ff", 6, 1);
    editFSI = Edit(page, "editFSI", 6, 1);
    lb_Aglazing = Label(page, "lb_Aglazing", "Glazing Area: $$$ [m²]");
    lb_Aframe = Label(page, "lb_Aframe", "Frame Area: $$$ [m²]");
    left->addRow(" Window Indication:", editName);
    left->addRow("Comment:", editComm);
    left->addRow(chkOrientDiff);
    left->addRow(label_Orient, comboOrient);
    left->addRow(label_Neigung, comboNeigung);
    left->addRow("Total Window Area:", editArea);
    left->addRow("", labelACalc);
    left->addRow("Glazing-Type:", combo_Auswahl);
    left->addRow("U-Value Glazing:   Ug [W/m²K]", edit_U);
    left->addRow("U-Value Frame:   Uf [W/m²K]", edit_Uf);
    left->addRow("Area Frame / Window * 100%   Ff [%]", edit_Ff);
    left->addRow("Inside Shading Factor (1.0 = total shading)   Fsi [-]", editFSI);
    left->addRow(lb_Aglazing);
    left->addRow(lb_Aframe);
    lay->addLayout(left, 3);

    // External shading: the factor's mode and values, and the geometry pages, which are inputs
    // of this form only.
    PageControl_Verschattung = new QTabWidget(page);
    PageControl_Verschattung->setObjectName("PageControl_Verschattung");
    auto *fh = new QWidget(PageControl_Verschattung);
    fh->setObjectName("ts_Fh");
    PageControl_Verschattung->addTab(fh, " External Shading  ");
    auto *fhLay = new QVBoxLayout(fh);
    rg_Shading = new QGroupBox(fh);
    rg_Shading->setObjectName("rg_Shading");
    auto *rgLay = new QVBoxLayout(rg_Shading);
    shadingButtons = new QButtonGroup(rg_Shading);
    const char *modes[] = {"Fixed Value ", "Radiation Dependent Shading Factor ", "Timetable "};
    for (int i = 0; i < 3; ++i) {
        auto *b = new QRadioButton(modes[i], rg_Shading);
        b->setObjectName(QString("rg_Shading%1").arg(i));
        shadingButtons->addButton(b, i);
        rgLay->addWidget(b);
    }
    fhLay->addWidget(rg_Shading);
    auto *fs = new QFormLayout;
    edit_FsConst = Edit(fh, "edit_FsConst", 6, 1);
    edit_FsImax = Edit(fh, "edit_FsImax", 6, 1);
    edit_Imax = Edit(fh, "edit_Imax", 6, 1);
    fs->addRow("Shading Factor      Fs =                     [-]", edit_FsConst);
    fs->addRow("Shading Factor      Fs =                     [-]", edit_FsImax);
    fs->addRow("if irradiation exceeds                          [W/m²] ", edit_Imax);
    fhLay->addLayout(fs);
    fhLay->addStretch(1);
    const std::pair<const char *, const char *> geometryPages[] = {
        {"ts_Fo", " Horizontal  "}, {"ts_Ft", " Overhang  "}, {"ts_Fc", "  Sidewings  "}};
    const char *geometryPrefix[] = {"editFh_", "editFo_", "editFt_"};
    for (int p = 0; p < 3; ++p) {
        auto *w = new QWidget(PageControl_Verschattung);
        w->setObjectName(geometryPages[p].first);
        PageControl_Verschattung->addTab(w, geometryPages[p].second);
        auto *f = new QFormLayout(w);
        const char *titles[] = {"Winkel g [°]", "Abstand a [m]", "Höhe h [m]"};
        const char *suffix[] = {"g", "a", "h"};
        for (int k = 0; k < 3; ++k) {
            const std::string name = std::string(geometryPrefix[p]) + suffix[k];
            QLineEdit *e = Edit(w, name.c_str(), 6, 1);
            f->addRow(titles[k], e);
            shadingGeometry.push_back(e);
        }
    }
    lay->addWidget(PageControl_Verschattung, 2);

    auto changed = [this] { DataChanged(); };
    // The close question carries the window's name.
    connect(editName, &QLineEdit::textChanged, this,
            [this](const QString &name) { CloseQuestionTitle = name.left(64); });
    for (QLineEdit *e : {editName, editComm, edit_Ff, editFSI})
        connect(e, &QLineEdit::textChanged, this, changed);
    connect(editArea, &QLineEdit::textChanged, this, [this] {
        if (bBusy)
            return;
        ShowArea();
        DataChanged();
    });
    for (QLineEdit *e : {edit_U, edit_Uf, edit_FsConst, edit_FsImax, edit_Imax})
        connect(e, &QLineEdit::textChanged, this, [this] {
            if (bBusy)
                return;
            UpdateForm();
            DataChanged();
        });
    connect(shadingButtons, &QButtonGroup::idClicked, this, [this] {
        if (bBusy)
            return;
        UpdateForm();
        DataChanged();
    });
    for (QLineEdit *e : shadingGeometry)
        connect(e, &QLineEdit::textChanged, this, changed);
    connect(chkOrientDiff, &QCheckBox::clicked, this, [this] {
        EnableOrientation(chkOrientDiff->isChecked());
        if (comboOrient->currentIndex() == 0)
            comboNeigung->setEnabled(false);
        FollowWallOrientation();
        DataChanged();
    });
    connect(comboOrient, &QComboBox::currentIndexChanged, this,
            [this] { OrientationChanged(comboOrient); });
    connect(comboNeigung, &QComboBox::currentIndexChanged, this,
            [this] { OrientationChanged(comboNeigung); });
    connect(combo_Auswahl, &QComboBox::currentIndexChanged, this, [this] {
        if (!bBusy)
            GlazingChosen();
    });
}

void TFormWinAdj::BuildOpticalPage(QWidget *page) {
    auto *lay = new QVBoxLayout(page);
    grid_opticalProp = new QTableWidget(7, 12, page);
    grid_opticalProp->setObjectName("grid_opticalProp");
    grid_opticalProp->horizontalHeader()->hide();
    grid_opticalProp->verticalHeader()->hide();
    grid_opticalProp->setItemDelegate(new OpticalCellDelegate(grid_opticalProp));
    grid_opticalProp->setItem(0, 0, FixedCell(" Incident Angle  --->"));
    for (int c = 0; c < 11; ++c)
        grid_opticalProp->setItem(0, c + 1, FixedCell(OpticalColumnTitles[c]));
    for (int r = 0; r < 6; ++r) {
        grid_opticalProp->setItem(r + 1, 0, FixedCell(OpticalRowTitles[r]));
        for (int c = 0; c < 11; ++c)
            grid_opticalProp->setItem(r + 1, c + 1, new QTableWidgetItem);
    }
    grid_opticalProp->setColumnWidth(0, 140);
    for (int c = 1; c < 12; ++c)
        grid_opticalProp->setColumnWidth(c, 46);
    grid_opticalProp->clearSelection();
    lay->addWidget(grid_opticalProp);
    // "Clear selected line" empties the optical values of the rows in the selection.
    auto *popup = new QMenu(grid_opticalProp);
    popup->setObjectName("PopupOptics");
    QAction *del = popup->addAction("Clear selected line");
    del->setObjectName("OpticMenuDelLine");
    grid_opticalProp->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_opticalProp, &QWidget::customContextMenuRequested, this,
            [this, popup](const QPoint &p) { popup->popup(grid_opticalProp->mapToGlobal(p)); });
    connect(del, &QAction::triggered, this, [this] {
        bool cleared = false;
        for (const QTableWidgetSelectionRange &range : grid_opticalProp->selectedRanges())
            for (int r = std::max(range.topRow(), 1); r <= range.bottomRow(); ++r)
                for (int c = 1; c < 12; ++c) {
                    grid_opticalProp->item(r, c)->setText({});
                    cleared = true;
                }
        if (cleared)
            DataChanged();
    });
    connect(grid_opticalProp, &QTableWidget::itemChanged, this, [this] { DataChanged(); });

    auto *info = new QFormLayout;
    lb_g = Label(page, "lb_g");
    lb_Win_ID = Label(page, "lb_Win_ID");
    lb_Description = Label(page, "lb_Description");
    lb_NoGlazing = Label(page, "lb_NoGlazing");
    info->addRow("g-Value:", lb_g);
    info->addRow("WIN-ID:", lb_Win_ID);
    info->addRow("", lb_Description);
    info->addRow("No. of Glazings:", lb_NoGlazing);
    lay->addLayout(info);
    lay->addStretch(1);
}

void TFormWinAdj::BuildResultPage(QWidget *page) {
    auto *lay = new QVBoxLayout(page);
    auto *buttons = new QHBoxLayout;
    bt_Result1 = Button(page, "bt_Result1", " Display Timing Diagram ");
    bt_Result2 = Button(page, "bt_Result2", " Display Table Form ");
    bt_Result3 = Button(page, "bt_Result3", " Display Monthly Results ");
    lb_Loop = Label(page, "lb_Loop");
    lb_NoValidData =
        Label(page, "lb_NoValidData", "Data have been changed.   Start new simulation !");
    lb_NoValidData->setVisible(false);
    for (QPushButton *b : {bt_Result1, bt_Result2, bt_Result3})
        buttons->addWidget(b);
    buttons->addWidget(lb_Loop, 1);
    buttons->addWidget(lb_NoValidData);
    lay->addLayout(buttons);
    // The run gives the glazing's face temperatures and the flow through the window.
    resultPage = new TResultPage("transGrid", "scrollBar_Q", page);
    transGraph = resultPage->AddChart("transGraph", "[°C] / [W]");
    transGraph->AddSeries("Ts1", Qt::yellow);
    transGraph->AddSeries("Ts2", Qt::cyan);
    transGraph->AddSeries("Q12", Qt::red);
    lay->addWidget(resultPage, 1);

    panel_Mon = kvgui::Panel(page, "panel_Mon");
    auto *mon = new QVBoxLayout(panel_Mon);
    grid_Qmon = new QTableWidget(16, 7, panel_Mon);
    grid_Qmon->setObjectName("grid_Qmon");
    grid_Qmon->horizontalHeader()->hide();
    grid_Qmon->verticalHeader()->hide();
    const char *titles[] = {" I-total", " Q-sol,in", " Q-gain", " Q-flow", " Q-loss"};
    grid_Qmon->setItem(0, 0, FixedCell("  Month"));
    for (int c = 0; c < 5; ++c) {
        grid_Qmon->setItem(0, c + 1, FixedCell(titles[c]));
        grid_Qmon->setItem(1, c + 1, FixedCell(c == 0 ? " [W/m²]" : "    [kWh]"));
    }
    const char *months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int m = 0; m < 12; ++m)
        grid_Qmon->setItem(m + 2, 0, FixedCell(QString("   ") + months[m]));
    grid_Qmon->setItem(15, 0, FixedCell("   YEAR"));
    grid_Qmon->clearSelection();
    mon->addWidget(grid_Qmon);
    lay->addWidget(panel_Mon, 1);
    panel_Mon->setVisible(false);

    connect(bt_Result1, &QPushButton::clicked, this, [this] { ShowResultView(1); });
    connect(bt_Result2, &QPushButton::clicked, this, [this] { ShowResultView(2); });
    connect(bt_Result3, &QPushButton::clicked, this, [this] { ShowResultView(3); });
    connect(resultPage->Slider(), &QScrollBar::valueChanged, this, [this](int row) {
        if (!table_ || table_->DataRows() == 0)
            return;
        const int r = std::clamp(row, 0, table_->DataRows() - 1);
        lb_Loop->setText(Q(table_->Cell(r + table_->TitleRows(), kv::SeriesResultTable::ColTime)));
    });
    ShowResultView(1);
}

void TFormWinAdj::ShowResultView(int view) {
    resultPage->setVisible(view != 3);
    panel_Mon->setVisible(view == 3);
    if (view == 1)
        resultPage->ShowCharts();
    else if (view == 2)
        resultPage->ShowTable();
    bt_Result1->setEnabled(view != 1);
    bt_Result2->setEnabled(view != 2);
    bt_Result3->setEnabled(view != 3);
}

// ---------------------------------------------------------------- changes

void TFormWinAdj::DataChanged() {
    if (!bBusy)
        SetModified(true);
}

void TFormWinAdj::ShowArea() {
    try {
        labelACalc->setText(Q(kv::FormatFixed(EvalExpression(S(editArea->text())), 2)) + " m²");
    } catch (const kv::EvalError &) {
        labelACalc->setText(" ---");
    }
    UpdateForm();
}

void TFormWinAdj::UpdateForm() {
    // The glazing and frame parts of the area, while both inputs read as numbers.
    const bool was = bBusy;
    bBusy = true;
    try {
        const Real area = EvalExpression(S(editArea->text()));
        const std::optional<Real> ff = kv::ParseReal(S(edit_Ff->text()));
        if (ff) {
            lb_Aframe->setText("Frame Area: " + Q(kv::FormatFixed(area * *ff / 100, 2)) + " [m²]");
            lb_Aglazing->setText("Glazing Area: " + Q(kv::FormatFixed(area * (1 - *ff / 100), 2)) +
                                 " [m²]");
        }
    } catch (const kv::EvalError &) {
    }
    bBusy = was;
}

void TFormWinAdj::EnableOrientation(bool enable) {
    for (QWidget *w :
         std::initializer_list<QWidget *>{comboOrient, comboNeigung, label_Orient, label_Neigung})
        w->setEnabled(enable);
}

void TFormWinAdj::OrientationChanged(QComboBox *combo) {
    if (bBusy)
        return;
    UpdateForm();
    if (combo->isEnabled())
        DataChanged();
}

void TFormWinAdj::FollowWallOrientation() {
    if (chkOrientDiff->isChecked())
        return;
    kv::TreeNode *wallNode = Node() ? Node()->Parent() : nullptr;
    auto *wall = dynamic_cast<TBTadj *>(NodeElement(wallNode));
    if (!wall)
        kv::FatalAssert("0", Module, 0);
    int orient = wall->ORIENT, slope = wall->SLOPE;
    if (wall->Editor) {
        auto *editor = dynamic_cast<TFormBTAdj *>(dynamic_cast<TEditorBase *>(wall->Editor));
        if (!editor)
            kv::FatalAssert("FormOpakBT", Module, 0);
        if (editor->comboOrient)
            orient = editor->comboOrient->currentIndex();
        if (editor->comboNeigung)
            slope = editor->comboNeigung->currentIndex();
    }
    if (comboOrient->currentIndex() == orient && comboNeigung->currentIndex() == slope)
        return;
    const bool was = bBusy;
    bBusy = true;
    comboOrient->setCurrentIndex(orient);
    comboNeigung->setCurrentIndex(slope);
    bBusy = was;
    DataChanged();
}

bool TFormWinAdj::SetOrientation(int index) {
    if (chkOrientDiff->isChecked())
        return true;
    const bool was = bBusy;
    bBusy = true;
    comboOrient->setCurrentIndex(index);
    bBusy = was;
    return false;
}

bool TFormWinAdj::SetSlope(int index) {
    if (chkOrientDiff->isChecked())
        return true;
    const bool was = bBusy;
    bBusy = true;
    comboNeigung->setCurrentIndex(index);
    bBusy = was;
    return false;
}

void TFormWinAdj::GlazingChosen() {
    const int choice = combo_Auswahl->currentIndex();
    if (choice == 0) {
        lb_Win_ID->setText("---");
        lb_Description->setText(" User Definied Glazing Properties");
    } else if (choice > 0) {
        const std::string id = LibraryField(S(combo_Auswahl->currentText()), 0, 6);
        std::vector<std::string> lines;
        ADJLibraryGlazing g;
        if (ReadADJWindowLibrary(StartFolder, lines) && FindADJLibraryGlazing(lines, id, g)) {
            const bool was = bBusy;
            bBusy = true;
            lb_Win_ID->setText(Q(g.Id));
            lb_Description->setText(Q(g.Description));
            lb_NoGlazing->setText(Q(g.Panes));
            for (std::size_t r = 0; r < ADJOpticalRows; ++r)
                for (std::size_t c = 0; c < ADJOpticalColumns; ++c)
                    grid_opticalProp->item(static_cast<int>(r) + 1, static_cast<int>(c) + 1)
                        ->setText(Q(g.Optics[r][c]));
            lb_g->setText(Q(g.G));
            edit_U->setText(Q(g.U));
            bBusy = was;
        }
    }
    DataChanged();
    UpdateForm();
}

// ---------------------------------------------------------------- element <-> controls

void TFormWinAdj::LoadFromElement(TADJWindow &element) {
    const bool was = bBusy;
    bBusy = true;
    if (&element != &localWin) {
        localWin = element;
        localWin.Editor = nullptr;
    }
    const TADJWindow &e = localWin;
    editName->setText(Q(e.NAME));
    editComm->setText(Q(e.COMM));
    editArea->setText(Q(e.AREA));
    try {
        labelACalc->setText(Q(kv::FormatFixed(EvalExpression(e.AREA), 2)) + " m²");
    } catch (const kv::EvalError &error) {
        labelACalc->setText(" ---");
        kv::CurrentUi().MessageBox("ERROR: Area-Calculation", error.what(), kv::MsgIcon::Error,
                                   kv::MsgButtons::Ok);
    }
    editFSI->setText(Q(e.FSI));
    edit_U->setText(Q(e.UGLAS));
    lb_g->setText(Q(e.GGLAS));
    edit_Uf->setText(Q(e.UFRM));
    edit_Ff->setText(Q(e.FFRM));
    combo_Auswahl->setCurrentIndex(e.CHOICE >= 0 && e.CHOICE < combo_Auswahl->count() ? e.CHOICE
                                                                                      : 0);
    lb_Description->setText(Q(e.G_NAME));
    lb_Win_ID->setText(Q(e.WIN_ID));
    lb_NoGlazing->setText(QString::number(e.NPANE));
    if (QAbstractButton *b = shadingButtons->button(e.SHADING))
        b->setChecked(true);
    edit_FsConst->setText(Q(e.FS_EXT));
    edit_FsImax->setText(Q(e.FS_MAX));
    edit_Imax->setText(Q(e.IMAX));
    for (std::size_t r = 0; r < ADJOpticalRows; ++r)
        for (std::size_t c = 0; c < ADJOpticalColumns; ++c)
            grid_opticalProp->item(static_cast<int>(r) + 1, static_cast<int>(c) + 1)
                ->setText(Q(e.OPT[r][c]));
    TVariantData *variant = FindVariantData(Node());
    setWindowTitle(Q(e.NAME) + "  (" + (variant ? Q(variant->GetName()) : QString()) + ")");
    chkOrientDiff->setChecked(e.ORDIFF == 1);
    EnableOrientation(chkOrientDiff->isChecked());
    comboOrient->setCurrentIndex(e.ORIENT);
    comboNeigung->setCurrentIndex(e.SLOPE);
    FollowWallOrientation();
    if (comboOrient->currentIndex() == 0)
        comboNeigung->setEnabled(false);
    UpdateForm();
    bBusy = was;
    SetModified(false);
}

void TFormWinAdj::StoreToElement(TADJWindow &e) {
    e.NAME = S(editName->text());
    e.COMM = S(editComm->text());
    e.FSI = S(editFSI->text());
    e.AREA = S(editArea->text());
    e.UGLAS = S(edit_U->text());
    e.GGLAS = S(lb_g->text());
    e.UFRM = S(edit_Uf->text());
    e.FFRM = S(edit_Ff->text());
    // A glazing U-value beyond what the model takes is set to the largest it takes.
    if (const std::optional<Real> u = kv::ParseReal(e.UGLAS); u && *u > 6.0) {
        kv::CurrentUi().MessageBox(
            "NOTE",
            "NOTICE: \r\nU-Value out of range!  U-Value will be set to maximum of 6.0 [W/m²K]",
            kv::MsgIcon::Warning, kv::MsgButtons::Ok);
        e.UGLAS = "6.0";
        const bool was = bBusy;
        bBusy = true;
        edit_U->setText("6.0");
        bBusy = was;
    }
    e.ORIENT = comboOrient->currentIndex();
    e.SLOPE = comboNeigung->currentIndex();
    e.CHOICE = combo_Auswahl->currentIndex();
    e.ORDIFF = chkOrientDiff->isChecked() ? 1 : 0;
    e.G_NAME = S(lb_Description->text());
    e.WIN_ID = S(lb_Win_ID->text());
    // A pane count that is no whole number fails the check by name instead of stopping.
    const std::optional<long long> panes = kv::ParseInt(S(lb_NoGlazing->text()));
    e.NPANE = panes ? static_cast<std::int32_t>(*panes) : -1;
    e.SHADING = std::max(shadingButtons->checkedId(), 0);
    e.FS_EXT = S(edit_FsConst->text());
    e.FS_MAX = S(edit_FsImax->text());
    e.IMAX = S(edit_Imax->text());
    for (std::size_t r = 0; r < ADJOpticalRows; ++r)
        for (std::size_t c = 0; c < ADJOpticalColumns; ++c)
            e.OPT[r][c] =
                S(CellText(grid_opticalProp, static_cast<int>(r) + 1, static_cast<int>(c) + 1));
}

bool TFormWinAdj::ValidateAndAccept() {
    if (!Owner() || !Element())
        return false;
    ValidationMessages.clear();
    if (!localWin.DialogValidData(ValidationMessages, static_cast<TEditorBase *>(this))) {
        BringToFront();
        const kv::InputErrorBox box =
            kv::ComposeInputErrors(S(editName->text()), ValidationMessages);
        kv::CurrentUi().MessageBox(box.title, box.text, kv::MsgIcon::Error, kv::MsgButtons::Ok);
        return false;
    }
    try {
        localWin.GetData(static_cast<TEditorBase *>(this));
    } catch (const ADJWindowConversionError &error) {
        kv::CurrentUi().MessageBox(kv::TitleError, "'" + error.Text + "' is not a valid number",
                                   kv::MsgIcon::Error, kv::MsgButtons::Ok);
        return false;
    }
    LoadFromElement(localWin);
    labelACalc->setText(Q(kv::FormatFixed(localWin.Data.Area, 2)) + " m²");
    Owner()->Commands().AcceptDialog(Node(), static_cast<TEditorBase *>(this));
    ClearMessages();
    if (Node() && Node()->Parent())
        Owner()->Commands().NotifyChildrenChanged(Node()->Parent());
    return true;
}

void TFormWinAdj::ShowResults() {
    TADJWindow *e = TreeElement();
    if (!e)
        kv::FatalAssert("pData", Module, 0);
    const bool was = bBusy;
    bBusy = true;
    TVariantData *v = FindVariantData(Node());
    const int steps = v ? std::max(1, v->VarData.StepsPerHour) : 1;
    table_ = std::make_shared<kv::SeriesResultTable>(
        std::vector<kv::SeriesResultTable::Series>{{"Ts1", "[°C]", e->Data.Ts1},
                                                   {"Ts2", "[°C]", e->Data.Ts2},
                                                   {"Q12", "[W]", e->Data.Q12}},
        steps, v ? v->VarData.StartHour : 0);
    resultPage->SetTable(table_);
    resultPage->SetStepsPerHour(steps);
    for (int s = 0; s < 3; ++s)
        resultPage->FillSeriesFromColumn(transGraph, s, kv::SeriesResultTable::FirstSeries + s);
    if (table_->DataRows() > 0)
        transGraph->SetFullRange(static_cast<qreal>(table_->X(0)),
                                 static_cast<qreal>(table_->X(table_->DataRows() - 1)));
    transGraph->ZoomAll();
    bBusy = was;
}

// ---------------------------------------------------------------- transfer

bool TFormWinAdj::TransferToForm(const TADJWindow &source) {
    CopyADJWindowGeneralData(localWin, source);
    LoadFromElement(localWin);
    UpdateForm();
    return true;
}

void TFormWinAdj::TransferToMarkedWindows() {
    if (IsModified()) {
        kv::CurrentUi().MessageBox(
            kv::TitleError,
            "Data in not updated ! \r\n\r\n Press <Accept> before using this option",
            kv::MsgIcon::Error, kv::MsgButtons::Ok);
        return;
    }
    const TADJWindow source = localWin;
    kv::TreeNode *wall = Node() ? Node()->Parent() : nullptr;
    kv::TreeNode *folder = wall ? wall->Parent() : nullptr;
    int count = 0;
    for (std::size_t i = 0; folder && i < folder->Count(); ++i) {
        kv::TreeNode *w = folder->Item(i);
        for (std::size_t k = 0; k < w->Count(); ++k) {
            kv::TreeNode *n = w->Item(k);
            auto *target = dynamic_cast<TADJWindow *>(NodeElement(n));
            if (!target || !target->IsMarked())
                continue;
            if (auto *form =
                    dynamic_cast<TFormWinAdj *>(dynamic_cast<TEditorBase *>(target->Editor)))
                form->TransferToForm(source);
            ++count;
            if (!target->IsAnyLock()) {
                TransferADJWindowData(*target, source);
                target->Calculate(n);
            }
        }
    }
    if (count > 0)
        kv::ShellRefreshStates();
    else
        kv::CurrentUi().MessageBox(kv::TitleError, "No element selected !", kv::MsgIcon::Error,
                                   kv::MsgButtons::Ok);
}

void RegisterWinAdjForm() {
    kvgui::RegisterEditorForm<TFormWinAdj, TADJWindow>(ADJWindowEditorClass);
}
