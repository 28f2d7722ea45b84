// The opaque editor's general page: dimensions, orientation and slope with their
// pictures, the window grid and the remarks.
#include "gui/opaque/OpaqueForm.h"

#include <QCheckBox>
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
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>
#include <cmath>
#include <optional>
#include <tuple>

#include "core/base/Numbers.h"
#include "core/opaque/GlaserResults.h"
#include "core/platform/FatalAssert.h"
#include "core/platform/MessageList.h"
#include "core/platform/UiPort.h"
#include "core/window/WindowElement.h"
#include "gui/CutCells.h"
#include "gui/layers/LayerGrid.h"
#include "gui/opaque/OpaqueFormParts.h"
#include "gui/results/ResultPage.h"

using namespace OpakParts;

namespace {

// The position in this list matters: ConnectGeneralFields treats index 0 as horizontal. Entries 1
// to 8 go clockwise from north in steps of 45°, so index i stands for (i - 1) * 45, for example 5
// for 180° South. Inserting an entry shifts all that follow it.
const QStringList OrientItems = {
    "Horizontal",  "    0°  North",    "  45°  North-East", "  90°  East",      "135°  South-East",
    "180°  South", "225°  South-West", "270°  West",        "315°  North-West", "Other ..."};
const QStringList SlopeItems = {"30°", "45°", "60°", "90° (vertical)", "Other ..."};

} // namespace

// ---------------------------------------------------------------- pages

void TFormVarBTopak::BuildGeneralPage(QWidget *page) {
    auto *grid = new QGridLayout(page);
    auto *form = new QFormLayout;
    // A field too wide for its row beside the long captions goes below its caption.
    form->setRowWrapPolicy(QFormLayout::WrapLongRows);
    // The inputs and the related windows side by side, or the windows below in a narrow window.
    auto *columns = new QHBoxLayout;
    columns->addLayout(form);
    grid->addLayout(columns, 0, 0, 1, 2);
    // The order of the build calls matters: BuildAreaCalculator hangs its menu on editBereichA,
    // which BuildElementFields creates, and the picker row below needs the button and panels of
    // the film coefficient and picker steps.
    BuildElementFields(page, form);
    BuildSectionSelector(page);
    BuildAreaCalculator();
    BuildFilmCoefficientPanel(page);
    BuildOrientationAndSlopePickers(page);
    QVBoxLayout *windows = BuildRelatedWindows(page);
    // Side by side, the window list takes a third of the width: a wide window shows all its
    // columns.
    columns->setStretch(0, 2);
    columns->addLayout(windows, 1);
    auto *pickers = new QHBoxLayout;
    pickers->addWidget(btn_Info_hc);
    pickers->addWidget(panel_Info_hc);
    pickers->addWidget(panel_orient);
    pickers->addWidget(panel_slope);
    pickers->addStretch(1);
    grid->addLayout(pickers, 1, 0, 1, 2);
    kvgui::ScrollWhatItHolds(page, "scroll_General");
    kvgui::SideBySideWhereTheyFit(columns);
    // Signals are connected last, when the fields hold their first contents. Filling an empty
    // combo box already selects item 0 and emits currentIndexChanged; with the handler of
    // comboOrient in place, that would reach rg_RotLayer, which this page does not create.
    ConnectGeneralFields();
    ConnectSectionSelector();
    ConnectRelatedWindows();
}

// Creates the input fields first and places them in the form rows afterwards, so the rows can be
// rearranged without touching names, tooltips or key filters. No signals are connected here;
// ConnectGeneralFields does that for the fields that report changes.
void TFormVarBTopak::BuildElementFields(QWidget *page, QFormLayout *form) {
    editBTName = Edit(page, "editBTName", 60);
    editBTName->setToolTip(" Element name (displayed in the project tree)  ");
    editComm = Edit(page, "editComm", 60);
    editComm->setToolTip(" Comment line ");
    comboOrient = new QComboBox(page);
    comboOrient->setObjectName("comboOrient");
    comboOrient->addItems(OrientItems);
    comboOrient->setToolTip(" Select orientation ");
    edit_Orient = Edit(page, "edit_Orient", 3);
    edit_Orient->setToolTip("Azimuth angle (0° - 360°)");
    comboNeigung = new QComboBox(page);
    comboNeigung->setObjectName("comboNeigung");
    comboNeigung->addItems(SlopeItems);
    comboNeigung->setToolTip(" Select slope ");
    label_Neigung = Label(page, "label_Neigung", "Slope");
    edit_Slope = Edit(page, "edit_Slope", 3);
    edit_Slope->setToolTip("Slope (0° - 120°)");
    editBereichA = Edit(page, "editBereichA");
    editBereichA->setToolTip("Input facade area (click right mouse-button for calculator) ");
    labelACalc = Label(page, "labelACalc");
    editHci = Edit(page, "editHci", 6);
    editHce = Edit(page, "editHce", 6);
    lb_hce = Label(page, "lb_hce", "hce [W/m²K]");
    chk_hce = Check(page, "chk_hce", "Fixed outside heat transfer coeff.  ");
    editFSI = Edit(page, "editFSI", 5);
    editAE = Edit(page, "editAE", 5);
    editEI = Edit(page, "editEI", 5);
    editEE = Edit(page, "editEE", 5);
    edit_Fsky = Edit(page, "edit_Fsky", 4);
    edit_Fsky->setToolTip("Fsky : 0.3 - 1.0 (horizontal)");
    combo_extFile_Hce = new QComboBox(page);
    combo_extFile_Hce->setObjectName("combo_extFile_Hce");
    combo_extFile_Hce->setVisible(false);
    // The two angles take whole numbers, the coefficients below decimals. Each filter is a child
    // of its field and is deleted with it. editBereichA gets no such filter because it takes an
    // expression and not just a number.
    for (QLineEdit *e : {edit_Orient, edit_Slope})
        e->installEventFilter(new KeyFilter(KeyFilter::Integer, e));
    for (QLineEdit *e : {editHci, editHce, editFSI, editAE, editEI, editEE, edit_Fsky})
        e->installEventFilter(new KeyFilter(KeyFilter::Float, e));

    form->addRow("Name", editBTName);
    form->addRow("Comment", editComm);
    auto *orient = new QHBoxLayout;
    orient->addWidget(comboOrient);
    orient->addWidget(edit_Orient);
    form->addRow("Orientation", orient);
    auto *slope = new QHBoxLayout;
    // The caption of this row is a label of its own inside the row, so the form's caption column
    // stays empty.
    slope->addWidget(label_Neigung);
    slope->addWidget(comboNeigung);
    slope->addWidget(edit_Slope);
    form->addRow("", slope);
    auto *area = new QHBoxLayout;
    area->addWidget(editBereichA);
    area->addWidget(labelACalc);
    form->addRow("Total facade area  (including related windows)                A      [ m² ]",
                 area);
    form->addRow("Inside convective heat transfer coeff.       hci  [W/m²K]", editHci);
    // The value beside its caption as every other one; the choice of a fixed value on a line of
    // its own below, too wide to stand beside the captions.
    form->addRow(lb_hce, editHce);
    form->addRow(chk_hce);
    form->addRow("Inside            Solar distribution factor                     fsi  [-]",
                 editFSI);
    form->addRow("Outside solar absorption coefficient  a(e) [-]", editAE);
    form->addRow("Inside long-wave emission coefficient  e(i) [-]", editEI);
    form->addRow("Outside long-wave emission coefficient  e(e) [-]", editEE);
    form->addRow("View factor (surface to the sky)     F sky", edit_Fsky);
    auto *geo = Panel(page, "Panel2");
    auto *geoLay = new QHBoxLayout(geo);
    lb_GeoSurf = Label(geo, "lb_GeoSurf");
    geoLay->addWidget(lb_GeoSurf);
    form->addRow(geo);
}

// The selector of the wall's sections stays hidden.
void TFormVarBTopak::BuildSectionSelector(QWidget *page) {
    // The hidden widgets go into no layout but must still exist: ConnectSectionSelector connects
    // to them, and its handlers read the name field and set the selection of the combo box.
    comboBereich = new QComboBox(page);
    comboBereich->setObjectName("comboBereich");
    comboBereich->setVisible(false);
    Label(page, "StaticText9", " Select Wall Section:")->setVisible(false);
    labelBereichID = Label(page, "labelBereichID");
    labelBereichID->setVisible(false);
    editBereichName = Edit(page, "editBereichName", 32);
    editBereichName->setToolTip(" Comment line ");
    editBereichName->setVisible(false);

    BereichPopup = new QMenu(this);
    BereichPopup->setObjectName("BereichPopup");
    // Adds one menu entry and ties it to a member function without arguments. The action is
    // returned so that a caller can change its state, as is done for the insert entry.
    auto sectionItem = [this](const char *name, const QString &caption,
                              void (TFormVarBTopak::*op)()) {
        QAction *a = BereichPopup->addAction(caption);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, op);
        return a;
    };
    sectionItem("miBereichNew", "Insert new section", &TFormVarBTopak::NewSection);
    sectionItem("miBereichCut", "Delete section", &TFormVarBTopak::DeleteSection);
    BereichPopup->addSeparator();
    sectionItem("miBereichCopy", "Copy section data", &TFormVarBTopak::CopySection);
    sectionItem("miBereichInsert", "Insert section data", &TFormVarBTopak::InsertSection)
        ->setEnabled(false);
    BereichPopup->addSeparator();
    BereichPopup->addAction("Copy section data to clipboard");
    // With this policy Qt emits customContextMenuRequested instead of handling the menu itself.
    // The point arrives in the widget's coordinates, while popup() wants screen coordinates, hence
    // mapToGlobal.
    comboBereich->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(comboBereich, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { BereichPopup->popup(comboBereich->mapToGlobal(p)); });
}

// The calculator for the area expression.
void TFormVarBTopak::BuildAreaCalculator() {
    Popup_EQ = new QMenu(this);
    Popup_EQ->setObjectName("Popup_EQ");
    QAction *calc = Popup_EQ->addAction("Calculator ...");
    calc->setObjectName("mi_Calculator");
    connect(calc, &QAction::triggered, this, [this] {
        // The hook is looked up at the moment of the click, so it may be set after the page is
        // built. While it is not set, the menu entry does nothing.
        if (OpakHooks().OpenCalculator)
            OpakHooks().OpenCalculator(this, editBereichA);
    });
    // This replaces the line edit's standard menu: a right click shows Popup_EQ, not the cut, copy
    // and paste entries. The keyboard shortcuts for those are not affected.
    editBereichA->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(editBereichA, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { Popup_EQ->popup(editBereichA->mapToGlobal(p)); });
}

// Builds the panel of standard values from a table: each row becomes a button that writes its
// value into the field it names. A row without a field stands for the wind-dependent outside
// coefficient and only clears the fixed-value choice.
void TFormVarBTopak::BuildFilmCoefficientPanel(QWidget *page) {
    btn_Info_hc = Button(page, "btn_Info_hc", "?", "Show / hide info-panel");
    panel_Info_hc = Panel(page, "panel_Info_hc");
    auto *info = new QVBoxLayout(panel_Info_hc);
    struct Coefficient {
        const char *name, *caption;
        // Address of the member that holds the field, not the field itself; it is followed at the
        // click, so it stays valid as long as the form lives.
        QLineEdit **field;
        const char *value;
    };
    const Coefficient coefficients[] = {
        {"btn_hci1", "Heat flow horizontal      hci  = 2.5 [W/m²K]", &editHci, "2.5"},
        {"btn_hci2", "Heat flow upwards        hci  = 5.0 [W/m²K]", &editHci, "5.0"},
        {"btn_hci3", "Heat flow downwards   hci  = 0.7 [W/m²K]", &editHci, "0.7"},
        {"btn_hce1", "hce = 20.0 [W/m²K]", &editHce, "20.0"},
        {"btn_hce2", "hce = 4 + 4 * v-wind", nullptr, nullptr},
        {"btn_hce3", "hce = 17.5 [W/m²K]", &editHce, "17.5"},
        {"btn_hce4", "hce = 8.0 [W/m²K]", &editHce, "8.0"},
    };
    for (const Coefficient &c : coefficients) {
        QPushButton *b = Button(panel_Info_hc, c.name, c.caption);
        info->addWidget(b);
        // The row is captured by copy because the table is local and gone when a button is
        // clicked; its texts are literals and stay. Example: btn_hce1 writes 20.0 into editHce and
        // ticks chk_hce, btn_hci1 writes 2.5 into editHci and leaves the tick alone, btn_hce2
        // removes the tick and leaves the number in editHce.
        connect(b, &QPushButton::clicked, this, [this, c] {
            if (c.field) {
                (*c.field)->setText(c.value);
                if (*c.field == editHce)
                    chk_hce->setChecked(true);
            } else {
                chk_hce->setChecked(false);
            }
            // setChecked does not emit clicked, so the handler of chk_hce in ConnectGeneralFields
            // does not run. The form update and the change notice must therefore be made here.
            UpdateBTopakForm();
            DataChanged();
        });
    }
    info->addWidget(Label(panel_Info_hc, nullptr,
                          "Inside:      DIN EN ISO 6946 / DIN EN 15265 / DIN EN 15255"));
    info->addWidget(Label(panel_Info_hc, nullptr, "Outside:   DIN EN ISO 6946"));
    panel_Info_hc->setVisible(false);
    connect(btn_Info_hc, &QPushButton::clicked, this, [this] {
        // isVisibleTo asks whether the panel would show if the form did, so the answer does not
        // depend on the form itself being on screen. The button shows "X" while the panel is open
        // and "?" while it is closed.
        panel_Info_hc->setVisible(!panel_Info_hc->isVisibleTo(this));
        btn_Info_hc->setText(panel_Info_hc->isVisibleTo(this) ? "X" : "?");
    });
}

// Builds two panels, hidden at first, each with a picture and a scroll bar that stand for the
// number in an edit field. The scroll bars write to the fields here; the way back, from field to
// scroll bar and picture, is in ConnectGeneralFields.
void TFormVarBTopak::BuildOrientationAndSlopePickers(QWidget *page) {
    // Each picker has a caption strip with its close mark "X".
    auto pickerCaption = [this](QWidget *panel, const char *caption, const char *closeName) {
        auto *strip = new QHBoxLayout;
        strip->addWidget(Label(panel, nullptr, caption), 1);
        QLabel *close = Label(panel, closeName, "X");
        close->setCursor(Qt::PointingHandCursor);
        // A QLabel has no clicked signal, so its mouse events are passed to the form's event
        // filter.
        close->installEventFilter(this);
        strip->addWidget(close);
        return std::pair{strip, close};
    };
    panel_orient = Panel(page, "panel_orient");
    auto *po = new QVBoxLayout(panel_orient);
    auto [orientStrip, closeOrient] = pickerCaption(panel_orient, "Orientation", "StaticText13");
    StaticText13 = closeOrient;
    po->addLayout(orientStrip);
    img_Orient = Label(panel_orient, "img_Orient");
    // DrawOrientation takes its pixmap size from this label. Its fixed margin of 5 and pointer
    // length of 30 suit 80 pixels: the centre is at 40, so the pointer ends 10 pixels inside the
    // edge.
    img_Orient->setFixedSize(80, 80);
    ScrollBar_Orient = new QScrollBar(Qt::Horizontal, panel_orient);
    ScrollBar_Orient->setObjectName("ScrollBar_Orient");
    ScrollBar_Orient->setRange(0, 360);
    ScrollBar_Orient->setPageStep(10);
    ScrollBar_Orient->setValue(180);
    // The compass directions around the picture.
    auto *compass = new QGridLayout;
    compass->addWidget(img_Orient, 1, 1);
    // Grid row and column of each caption around the picture in cell (1, 1), with north at the top
    // and east on the right, the same sense in which DrawOrientation turns its pointer.
    const std::tuple<const char *, int, int> directions[] = {
        {"N   0°", 0, 1},  {"NE  45°", 0, 2},  {"E  90°", 1, 2},  {"SE  135°", 2, 2},
        {"S  180°", 2, 1}, {"SW  225°", 2, 0}, {"W  270°", 1, 0}, {"NW  315°", 0, 0}};
    for (auto [text, row, column] : directions)
        compass->addWidget(Label(panel_orient, nullptr, text), row, column, Qt::AlignCenter);
    po->addLayout(compass);
    po->addWidget(ScrollBar_Orient);
    panel_orient->setVisible(false);
    panel_slope = Panel(page, "panel_slope");
    auto *ps = new QVBoxLayout(panel_slope);
    auto [slopeStrip, closeSlope] = pickerCaption(panel_slope, "Slope", "StaticText68");
    StaticText68 = closeSlope;
    ps->addLayout(slopeStrip);
    img_Slope = Label(panel_slope, "img_Slope");
    img_Slope->setFixedSize(80, 80);
    ScrollBar_Slope = new QScrollBar(Qt::Horizontal, panel_slope);
    ScrollBar_Slope->setObjectName("ScrollBar_Slope");
    ScrollBar_Slope->setRange(0, 120);
    ScrollBar_Slope->setPageStep(10);
    ScrollBar_Slope->setValue(60);
    ps->addWidget(img_Slope);
    ps->addWidget(Label(panel_slope, nullptr, "0°   horizontal  90° vertical"));
    ps->addWidget(ScrollBar_Slope);
    panel_slope->setVisible(false);
    for (QWidget *picker : {panel_orient, panel_slope}) {
        // Without this a plain child widget does not paint its own background and the colour set
        // below would not show. The same colour fills the pixmaps in DrawOrientation and
        // DrawSlope, so change all three together.
        picker->setAutoFillBackground(true);
        QPalette pal = picker->palette();
        pal.setColor(QPalette::Window, QColor(0xDF, 0xE4, 0xC4));
        picker->setPalette(pal);
    }
    // The scroll bar writes to the field only while its panel is open, so moving it from code with
    // the panel closed leaves the number alone. The new text then runs the field's handler, which
    // marks the change and redraws the picture.
    connect(ScrollBar_Orient, &QScrollBar::valueChanged, this, [this](int v) {
        if (!bBusy && panel_orient->isVisibleTo(this))
            edit_Orient->setText(QString::number(v));
    });
    connect(ScrollBar_Slope, &QScrollBar::valueChanged, this, [this](int v) {
        if (!bBusy && panel_slope->isVisibleTo(this))
            edit_Slope->setText(QString::number(v));
    });
    // Qt asks the filter installed last first, so the form sees the events of these two fields
    // before their KeyFilter does.
    edit_Orient->installEventFilter(this);
    edit_Slope->installEventFilter(this);
}

// Builds the window list and the area summary and returns their layout without a parent; the
// caller must add it to one. The headers are hidden and rows 0 and 1 carry the titles, so the
// windows begin at row 2, an offset that FillWindowGrid and ConnectRelatedWindows rely on.
QVBoxLayout *TFormVarBTopak::BuildRelatedWindows(QWidget *page) {
    gridFenster = new QTableWidget(3, 4, page);
    gridFenster->setObjectName("gridFenster");
    gridFenster->setToolTip("Use mouse-double-click on line to open corresponding window form");
    gridFenster->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridFenster->horizontalHeader()->hide();
    gridFenster->verticalHeader()->hide();
    const char *titles0[] = {" Window", "     Area", "  U-Value", " g-Value"};
    const char *titles1[] = {"", "      [m²]", "  [W/m²K]", "     [-]"};
    for (int c = 0; c < 4; ++c) {
        SetCell(gridFenster, 0, c, titles0[c]);
        SetCell(gridFenster, 1, c, titles1[c]);
    }
    auto *windows = new QVBoxLayout;
    windows->addWidget(Label(page, nullptr, "          Related Windows"));
    windows->addWidget(Label(page, nullptr, "(informativ, no input required)"));
    // The window list and the area summary below it share their height; the list keeps at
    // least 70 pixels.
    Splitter1 = new QSplitter(Qt::Vertical, page);
    Splitter1->setObjectName("Splitter1");
    Splitter1->setChildrenCollapsible(false);
    gridFenster->setMinimumHeight(70);
    kvgui::TipCutCells(gridFenster);
    Splitter1->addWidget(gridFenster);
    auto *summary = Panel(Splitter1, "panel_AreaSummary");
    auto *sl = new QVBoxLayout(summary);
    sl->setContentsMargins(0, 0, 0, 0);
    Splitter1->addWidget(summary);
    windows->addWidget(Splitter1, 1);
    panel_win = Panel(summary, "panel_win");
    auto *pw = new QFormLayout(panel_win);
    label_AWall = Label(panel_win, "label_AWall");
    label_AFges = Label(panel_win, "label_AFges");
    label_f = Label(panel_win, "label_f");
    label_AAWges = Label(panel_win, "label_AAWges");
    pw->addRow("Wall area", label_AWall);
    pw->addRow("Window area", label_AFges);
    pw->addRow("(Window share", label_f);
    pw->addRow("Total area", label_AAWges);
    lb_ElementArea = Label(summary, "lb_ElementArea");
    sl->addWidget(panel_win);
    sl->addWidget(lb_ElementArea);
    sl->addStretch(1);
    return windows;
}

// Connects the fields to the change notice. While bBusy is set, the text handlers do nothing, so
// code that fills the form under bBusy has to bring scroll bars and pictures up to date itself.
void TFormVarBTopak::ConnectGeneralFields() {
    auto changed = [this] {
        if (!bBusy)
            DataChanged();
    };
    for (QLineEdit *e :
         {editBTName, editComm, editHce, edit_Fsky, editAE, editEI, editEE, editFSI, editHci})
        connect(e, &QLineEdit::textChanged, this, changed);
    connect(editBereichA, &QLineEdit::textChanged, this, changed);
    editBereichA->installEventFilter(this);
    connect(edit_Orient, &QLineEdit::textChanged, this, [this] {
        if (bBusy)
            return;
        DataChanged();
        // Text that is not a number leaves the scroll bar where it is. DrawOrientation still runs
        // and then shows the dial without a pointer.
        if (const std::optional<Real> a = NumberOf(edit_Orient->text())) {
            // The signal must be blocked, or the scroll bar would write its limited value back
            // while the user types: 400 sets it to its maximum of 360, and the field would change
            // to 360.
            const QSignalBlocker b(ScrollBar_Orient);
            ScrollBar_Orient->setValue(static_cast<int>(*a));
        }
        DrawOrientation();
    });
    connect(edit_Slope, &QLineEdit::textChanged, this, [this] {
        if (bBusy)
            return;
        DataChanged();
        if (const std::optional<Real> s = NumberOf(edit_Slope->text())) {
            // A slope of up to 10° counts as horizontal here: 10 selects entry 1, 11 selects entry
            // 0. Unreadable text keeps the present selection.
            rg_RotLayer->SetItemIndex(*s <= 10 ? 1 : 0);
            const QSignalBlocker b(ScrollBar_Slope);
            ScrollBar_Slope->setValue(static_cast<int>(*s));
        }
        DrawSlope();
    });
    connect(comboOrient, &QComboBox::currentIndexChanged, this, [this](int i) {
        // Set before the bBusy test, so the selection follows the orientation even while the form
        // is being filled. Entry 1 goes with the "Horizontal" item, entry 0 with the others,
        // including no selection (-1).
        rg_RotLayer->SetItemIndex(i == 0 ? 1 : 0);
        if (bBusy)
            return;
        UpdateBTopakForm();
        DataChanged();
    });
    connect(comboNeigung, &QComboBox::currentIndexChanged, this, [this] {
        panel_orient->setVisible(false);
        if (bBusy)
            return;
        UpdateBTopakForm();
        DataChanged();
    });
    // clicked comes only from the user, not from setChecked, so code may set the box without being
    // taken for an edit.
    connect(chk_hce, &QCheckBox::clicked, this, [this] {
        if (bBusy)
            return;
        UpdateBTopakForm();
        DataChanged();
    });
}

// Changing the section first saves and checks the one being left, and only then moves
// localBT.iBereich. If the check fails, the old section stays selected and its errors are shown.
void TFormVarBTopak::ConnectSectionSelector() {
    connect(comboBereich, &QComboBox::currentIndexChanged, this, [this](int chosen) {
        if (bBusy)
            return;
        // Qt reports index -1 when a combo box is emptied, which would end here. Clear or refill
        // comboBereich only while bBusy is set.
        if (!(chosen >= 0 && chosen < localBT.AnzahlBereiche()))
            kv::FatalAssert("iNewSel < localBT.AnzahlBereiche()", Module, 0);
        if (chosen == localBT.iBereich)
            return;
        const int left = localBT.iBereich;
        // The inputs go into the section before the check, because ValidateDialog works on the
        // stored wall. A failed check does not undo them: the section keeps what was typed.
        localBT.Walls[static_cast<std::size_t>(left)].NAME = S(editBereichName->text());
        localBT.Walls[static_cast<std::size_t>(left)].AREA = S(editBereichA->text());
        gridSchichten->ReadLayerGrid(left);
        ValidationMessages.clear();
        if (!localBT.Walls[static_cast<std::size_t>(left)].ValidateDialog(ValidationMessages,
                                                                          left)) {
            const QSignalBlocker b(comboBereich);
            // iBereich has not moved yet, so putting the combo box back is enough to make the
            // selection and the data agree again.
            comboBereich->setCurrentIndex(left);
            ShowInputErrors(S(editBTName->text()));
            return;
        }
        // Done only when leaving the first section, after its layers have been read from the grid
        // and have passed the check; earlier, the copy would take over old or invalid thicknesses.
        if (left == 0)
            localBT.CopyLayerThicknesses();
        localBT.iBereich = chosen;
        ShowSection();
        DataChanged();
        UpdateSectionalView();
    });
    connect(editBereichName, &QLineEdit::textChanged, this, [this](const QString &t) {
        if (bBusy || localBT.Walls.empty())
            return;
        const int b = std::clamp(localBT.iBereich, 0, localBT.AnzahlBereiche() - 1);
        localBT.Walls[static_cast<std::size_t>(b)].NAME = S(t);
        // The entry shows the number counted from 1: section 0 with the name "Wall" reads "(1)
        // Wall". Changing an item's text does not change the index, so the section handler above
        // is not started.
        comboBereich->setItemText(comboBereich->currentIndex(),
                                  "(" + QString::number(b + 1) + ")  " + t);
        DataChanged();
    });
}

void TFormVarBTopak::ConnectRelatedWindows() {
    connect(gridFenster, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        panel_orient->setVisible(false);
        // Rows 0 and 1 are titles. With no windows the grid still has a blank row 2, but
        // windowNodes is empty then, so 2 - 2 = 0 is already out of range and the double click
        // does nothing.
        if (row < 2 || row - 2 >= static_cast<int>(windowNodes.size()))
            return;
        kv::TreeNode *n = windowNodes[static_cast<std::size_t>(row - 2)];
        auto *w = dynamic_cast<TBTWindow *>(NodeElement(n));
        if (!w)
            kv::FatalAssert("transBT", Module, 0);
        if (w->IsAnyLock()) {
            kv::CurrentUi().MessageBox("WARNING", "Can not open form. Form is locked !  \r\n\n",
                                       kv::MsgIcon::Warning, kv::MsgButtons::Ok);
            return;
        }
        if (Owner())
            Owner()->Commands().OpenNodeDialog(n);
    });
}

// Puts each remark on its own line. The text is set as plain text, so characters such as < or &
// appear as they are and are not read as markup.
void TFormVarBTopak::ShowRemarks(bool german) {
    QStringList lines;
    for (const std::string &l : GlaserRemarks(german))
        lines << Q(l);
    memo_Hinweis->setPlainText(lines.join('\n'));
}

// Rebuilds the list from the children of this element's tree node. Grid row k + 2 and
// windowNodes[k] belong to the same window. windowNodes holds bare pointers that a double click
// follows, so the list must be filled again whenever the children change.
void TFormVarBTopak::FillWindowGrid() {
    // Cuts the grid back to the titles and one row. Row 2 keeps its old cells, which is why it is
    // overwritten below either by the first window or by blanks.
    gridFenster->setRowCount(3);
    windowNodes.clear();
    kv::TreeNode *n = Node();
    const std::size_t count = n ? n->Count() : 0;
    for (std::size_t k = 0; k < count; ++k) {
        kv::TreeNode *child = n->Item(k);
        auto *w = dynamic_cast<TBTWindow *>(NodeElement(child));
        // Every child of this node must be a window; another kind of element is a fatal error
        // here, not a row to skip.
        if (!w)
            kv::FatalAssert("transBT", Module, 0);
        // The first window uses row 2, which exists already; the second makes the grid grow to
        // four rows.
        const int row = static_cast<int>(k) + 2;
        gridFenster->setRowCount(row + 1);
        windowNodes.push_back(child);
        SetCell(gridFenster, row, 0, Q(w->NAME) + (w->IsAnyLock() ? "     (locked)" : ""));
        SetCell(gridFenster, row, 1, Q(kv::FormatFixed(w->Data.Area, 2)));
        SetCell(gridFenster, row, 2, Q(kv::FormatFixed(w->Data.Ug, 3)));
        SetCell(gridFenster, row, 3, Q(w->GGLAS));
    }
    if (count == 0)
        for (int c = 0; c < 4; ++c)
            SetCell(gridFenster, 2, c, " ");
    kvgui::FitColumns(gridFenster, gridFenster->rowCount());
}

// ---------------------------------------------------------------- pictures

void TFormVarBTopak::DrawOrientation() {
    QPixmap pm(img_Orient->size());
    pm.fill(QColor(0xDF, 0xE4, 0xC4));
    QPainter p(&pm);
    const QPointF c(pm.width() / 2.0, pm.height() / 2.0);
    p.setPen(QPen(QColor(96, 96, 96), 1));
    p.drawEllipse(QRectF(5, 5, pm.width() - 10, pm.height() - 10));
    p.drawLine(QPointF(5, c.y()), QPointF(c.x() + 30, c.y()));
    p.drawLine(QPointF(c.x(), 5), QPointF(c.x(), c.y() + 30));
    const std::optional<Real> a = NumberOf(edit_Orient->text());
    if (a) {
        // The 90° turn puts north at the top, as the end point is subtracted from the centre and y
        // grows downwards. For 0° the offset is (0, 30) and the pointer ends at (40, 10), straight
        // up; for 90° it is (-30, 0) and the end is (70, 40), to the right.
        const double r = static_cast<double>((*a + 90) * 3.14159265358979L / 180);
        double dx = 30 * std::cos(r), dy = 30 * std::sin(r);
        // Cosine and sine of the rounded angle miss zero by a tiny amount at the main directions;
        // setting such remainders to 0 keeps those pointers exactly upright or level.
        if (std::fabs(dx) < 0.001)
            dx = 0;
        if (std::fabs(dy) < 0.001)
            dy = 0;
        p.setPen(QPen(QColor(96, 96, 96), 3));
        p.drawLine(c, c - QPointF(dx, dy));
    }
    // The painter must let go of the pixmap before the label takes it over.
    p.end();
    img_Orient->setPixmap(pm);
}

// Draws the surface as a thick line rising from the centre, with thin guide lines from its end. If
// the field holds no number, the picture is just the background, which also wipes out the previous
// slope.
void TFormVarBTopak::DrawSlope() {
    QPixmap pm(img_Slope->size());
    pm.fill(QColor(0xDF, 0xE4, 0xC4));
    QPainter p(&pm);
    const QPointF c(pm.width() / 2.0, pm.height() / 2.0);
    const std::optional<Real> s = NumberOf(edit_Slope->text());
    if (s) {
        const double r = static_cast<double>(*s * 3.14159265358979L / 180);
        // 90° gives the end (40, 10), upright; 60° gives about (25, 14), leaning left; above 90°
        // the cosine is negative and the line leans right. For exactly 0° the end is at x = -50,
        // outside the picture, so the level line runs all the way to the left edge.
        const QPointF end =
            *s == 0 ? QPointF(c.x() - 90, c.y()) : c - QPointF(30 * std::cos(r), 30 * std::sin(r));
        p.setPen(QPen(QColor(96, 96, 96), 3));
        p.drawLine(c, end);
        p.setPen(QPen(QColor(96, 96, 96), 1));
        p.drawLine(end, QPointF(0, end.y()));
        // Drops from the end of the slope line to the height of the centre, which closes the
        // triangle under the surface. At 90° it falls on the slope line itself.
        p.drawLine(end, QPointF(end.x(), c.y()));
        p.drawLine(QPointF(0, pm.width() / 2.0), QPointF(pm.width() - 10, c.y() + 3));
    }
    p.end();
    img_Slope->setPixmap(pm);
}
