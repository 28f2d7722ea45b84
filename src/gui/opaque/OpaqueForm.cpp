#include "gui/opaque/OpaqueForm.h"

#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScatterSeries>
#include <QScrollBar>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>
#include <cmath>
#include <optional>
#include <tuple>

#include "core/base/Numbers.h"
#include "core/engine/Weekdays.h"
#include "core/libraries/WallLibrary.h"
#include "core/opaque/GlaserResults.h"
#include "core/opaque/LayerGridRules.h"
#include "core/opaque/LayerSectionDrawing.h"
#include "core/opaque/OpaqueHourResults.h"
#include "core/opaque/OpaqueReplace.h"
#include "core/opaque/OpaqueResults.h"
#include "core/opaque/OpaqueSunView.h"
#include "core/opaque/OpaqueTransfer.h"
#include "core/platform/FatalAssert.h"
#include "core/platform/Globals.h"
#include "core/platform/InputChecks.h"
#include "core/platform/MessageList.h"
#include "core/platform/UiPort.h"
#include "core/shell/MainShared.h"
#include "core/tree/NodeDescr.h"
#include "core/variant/VariantElement.h"
#include "core/window/WindowEditorRules.h"
#include "core/window/WindowElement.h"
#include "core/zone/ZoneElement.h"
#include "gui/ChartAxes.h"
#include "gui/DocumentViewer.h"
#include "gui/EditorWidgets.h"
#include "gui/FormLook.h"
#include "gui/ProfileChartLook.h"
#include "gui/TreeWindow.h"
#include "gui/layers/LayerGrid.h"
#include "gui/layers/LayerSectionView.h"
#include "gui/results/ResultPage.h"

bool LayerTempPlay = false;

OpakEditorHooks &OpakHooks() {
    static OpakEditorHooks hooks;
    return hooks;
}

namespace {

constexpr const char *Module = "SrcApp\\UVarBTopak";

std::optional<Real> NumberOf(const QString &text) {
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return kv::ParseReal(text.trimmed().toStdString());
}

QString Q(const std::string &s) { return QString::fromStdString(s); }
std::string S(const QString &s) { return s.toStdString(); }

// Digits only; backspace passes.
bool IntegerKey(QChar c) { return c.isDigit(); }

// The key filters of the numeric fields: integers take digits, decimals digits and '.' (',' is
// turned into '.') up to 9 characters, signed decimals also '-' and have no length limit.
class KeyFilter : public QObject {
public:
    enum Kind { Integer, Float, Signed };
    KeyFilter(Kind kind, QObject *parent) : QObject(parent) {
        if (kind == Integer)
            rule_.Convert = [](QChar c) { return IntegerKey(c) ? c : QChar(); };
        else
            rule_ = kvgui::NumberRule(kind == Signed);
    }
    bool eventFilter(QObject *obj, QEvent *event) override {
        return kvgui::JudgeFieldEvent(qobject_cast<QLineEdit *>(obj), event, rule_);
    }

private:
    kvgui::FieldRule rule_;
};

// The horizon grid's keys, on the grid and on its cell editor: Enter opens the cell, ',' becomes
// '.', only digits and '.' pass, and a cell holds at most 8 characters.
class HorizonKeys : public QObject {
public:
    HorizonKeys(QTableWidget *grid) : QObject(grid), grid_(grid) {}
    bool eventFilter(QObject *obj, QEvent *event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        auto *editor = qobject_cast<QLineEdit *>(obj);
        if (!editor && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            if (QTableWidgetItem *item = grid_->currentItem();
                item && (item->flags() & Qt::ItemIsEditable))
                grid_->editItem(item);
            return true;
        }
        const QString t = key->text();
        if (t.isEmpty() || t[0].unicode() < 32 || t[0].unicode() == 127)
            return false;
        const QChar c = t[0];
        if (!(c.isDigit() || c == '.' || c == ','))
            return true;
        // A typed key replaces the selection of an open editor; a closed cell keeps its text.
        const QTableWidgetItem *item = grid_->currentItem();
        const qsizetype held = editor ? editor->text().size() - editor->selectedText().size()
                                      : (item ? item->text().size() : 0);
        if (held >= 8)
            return true;
        if (c == ',') {
            QKeyEvent dot(QEvent::KeyPress, Qt::Key_Period, key->modifiers(), ".");
            QApplication::sendEvent(obj, &dot);
            return true;
        }
        return false;
    }

private:
    QTableWidget *grid_;
};

class HorizonDelegate : public QStyledItemDelegate {
public:
    HorizonDelegate(QTableWidget *grid, QObject *keys) : QStyledItemDelegate(grid), keys_(keys) {}
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (editor)
            editor->installEventFilter(keys_);
        return editor;
    }

private:
    QObject *keys_;
};

QLineEdit *Edit(QWidget *parent, const char *name, int maxLength = 0) {
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

QLabel *Label(QWidget *parent, const char *name, const QString &text = {}) {
    auto *l = new QLabel(text, parent);
    if (name)
        l->setObjectName(name);
    return l;
}

QCheckBox *Check(QWidget *parent, const char *name, const QString &text) {
    auto *c = new QCheckBox(text, parent);
    c->setObjectName(name);
    return c;
}

QPushButton *Button(QWidget *parent, const char *name, const QString &text,
                    const QString &hint = {}) {
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setToolTip(hint);
    return b;
}

QWidget *Panel(QWidget *parent, const char *name) {
    auto *w = new QWidget(parent);
    w->setObjectName(name);
    return w;
}

void SetCell(QTableWidget *g, int r, int c, const QString &text) {
    QTableWidgetItem *i = g->item(r, c);
    if (!i) {
        i = new QTableWidgetItem;
        g->setItem(r, c, i);
    }
    i->setText(text);
}

QString CellText(const QTableWidget *g, int r, int c) {
    const QTableWidgetItem *i = g->item(r, c);
    return i ? i->text() : QString();
}

void SetColour(QLabel *l, int r, int g, int b) {
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(r, g, b));
    l->setPalette(p);
}

// A view button on its small panel; the panel's colour and the button's place in it mark the
// view shown.
QPushButton *ViewButton(QWidget *parent, const char *panelName, const char *name,
                        const QString &caption, QWidget *&panel, QBoxLayout *row) {
    panel = Panel(parent, panelName);
    panel->setAutoFillBackground(true);
    auto *l = new QVBoxLayout(panel);
    l->setContentsMargins(2, 1, 2, 1);
    QPushButton *b = Button(panel, name, caption);
    l->addWidget(b);
    row->addWidget(panel);
    return b;
}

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

// The sun beside the radiation of the layer view, on a black or a white ground.
QPixmap SunPicture(bool black) {
    QPixmap pm(28, 28);
    pm.fill(black ? Qt::black : Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 200, 0), 2));
    for (int k = 0; k < 8; ++k) {
        const double a = k * 3.14159265358979 / 4;
        p.drawLine(QPointF(14 + 8 * std::cos(a), 14 + 8 * std::sin(a)),
                   QPointF(14 + 13 * std::cos(a), 14 + 13 * std::sin(a)));
    }
    p.setBrush(QColor(255, 230, 0));
    p.drawEllipse(QPointF(14, 14), 6, 6);
    return pm;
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

// The flags that choose the language of the remarks, drawn (24 x 15 pixels).
QPixmap FlagPicture(bool german) {
    QPixmap pm(24, 15);
    QPainter p(&pm);
    if (german) {
        p.fillRect(0, 0, 24, 5, Qt::black);
        p.fillRect(0, 5, 24, 5, QColor(221, 0, 0));
        p.fillRect(0, 10, 24, 5, QColor(255, 206, 0));
    } else {
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(0, 0, 24, 15, QColor(1, 33, 105));
        p.setPen(QPen(Qt::white, 3));
        p.drawLine(0, 0, 24, 15);
        p.drawLine(0, 15, 24, 0);
        p.setPen(QPen(QColor(200, 16, 46), 1));
        p.drawLine(0, 0, 24, 15);
        p.drawLine(0, 15, 24, 0);
        p.fillRect(9, 0, 6, 15, Qt::white);
        p.fillRect(0, 5, 24, 5, Qt::white);
        p.fillRect(10, 0, 4, 15, QColor(200, 16, 46));
        p.fillRect(0, 6, 24, 3, QColor(200, 16, 46));
    }
    return pm;
}

const QStringList OrientItems = {
    "Horizontal",  "    0°  North",    "  45°  North-East", "  90°  East",      "135°  South-East",
    "180°  South", "225°  South-West", "270°  West",        "315°  North-West", "Other ..."};
const QStringList SlopeItems = {"30°", "45°", "60°", "90° (vertical)", "Other ..."};

// The element's face in the sun view: lit, blue or dark, with the shadows of the horizon (olive)
// and of the overhang and the fins (grey) drawn over it.
class TSunFace : public QWidget {
public:
    explicit TSunFace(QWidget *parent) : QWidget(parent) { setObjectName("pb_Win"); }
    void SetView(const kv::OpakSunView &view) {
        view_ = view;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        const int c = view_.FaceColour;
        p.fillRect(rect(), QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
        p.setPen(Qt::black);
        for (std::size_t i = 0; i < view_.Shadows.size(); ++i) {
            QPolygonF poly;
            for (const kv::SunViewPoint &pt : view_.Shadows[i])
                poly << QPointF(static_cast<double>(pt.x), static_cast<double>(pt.y));
            const bool horizon = i == 0 && view_.Fh > 0;
            p.setBrush(horizon ? QColor(128, 128, 0) : QColor(128, 128, 128));
            p.drawPolygon(poly);
        }
    }

private:
    kv::OpakSunView view_;
};

} // namespace

TRadioGroup::TRadioGroup(const QString &name, const QString &title, const QStringList &items,
                         QWidget *parent)
    : QGroupBox(title, parent) {
    setObjectName(name);
    auto *lay = new QHBoxLayout(this);
    for (int i = 0; i < items.size(); ++i) {
        auto *b = new QRadioButton(items[i], this);
        b->setObjectName(name + "_" + QString::number(i));
        lay->addWidget(b);
        buttons_.push_back(b);
        connect(b, &QRadioButton::clicked, this, [this, i] { emit Clicked(i); });
    }
}

int TRadioGroup::ItemIndex() const {
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i]->isChecked())
            return static_cast<int>(i);
    return -1;
}

void TRadioGroup::SetItemIndex(int index) {
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const QSignalBlocker b(buttons_[i]);
        buttons_[i]->setAutoExclusive(false);
        buttons_[i]->setChecked(static_cast<int>(i) == index);
        buttons_[i]->setAutoExclusive(true);
    }
}

// ---------------------------------------------------------------- construction

TFormVarBTopak::TFormVarBTopak(TFElementeTree *owner, TBTopak &element, kv::TreeNode *node,
                               QWidget *parent)
    : TEditorBase(owner, element, node, OpakEditorClass, parent) {
    ++OpakFormCount;
    SelectNodeWhenActivated();
    const kvgui::EditorPages frame =
        kvgui::BuildElementEditorFrame(this, "External Wall", "PageControl",
                                       {{"ts_General", " General Settings "},
                                        {"ts_Layer", " Construction "},
                                        {"ts_Shading", " Shading = OFF "},
                                        {"ts_Result", " Results "},
                                        {"ts_Glaser", " Moisture Calculation  "}});
    QWidget *content = frame.content;
    QVBoxLayout *lay = frame.layout;
    PageControl = frame.control;
    QWidget *const *page = frame.pages.data();
    BuildGeneralPage(page[0]);
    BuildLayerPage(page[1]);
    BuildShadingPage(page[2]);
    BuildResultPage(page[3]);
    BuildGlaserPage(page[4]);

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
    img_Resizable = Label(content, "img_Resizable");
    img_Resizable->setToolTip(" Resize (double-click for original size)");
    img_Resizable->setPixmap(GripPicture());
    img_Resizable->installEventFilter(this);
    bottom->addWidget(img_Resizable);
    lay->addLayout(bottom);
    SetContent(content);
    CloseQuestionNameField = editBTName;
    CloseQuestionIcon = kv::MsgIcon::Warning;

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

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this,
            [this] { btnUebernehmenAll->setVisible(IsAnyOpakSiblingMarked(Node())); });
    Timer1->start();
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

    // The main window's colours; the shading sub-pages have tabs of their own look.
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

// ---------------------------------------------------------------- pages

void TFormVarBTopak::BuildGeneralPage(QWidget *page) {
    auto *grid = new QGridLayout(page);
    auto *form = new QFormLayout;
    grid->addLayout(form, 0, 0);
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
    auto *hce = new QHBoxLayout;
    hce->addWidget(editHce);
    hce->addWidget(chk_hce);
    form->addRow(lb_hce, hce);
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

    // The hidden section selector.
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
    comboBereich->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(comboBereich, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { BereichPopup->popup(comboBereich->mapToGlobal(p)); });
    // The calculator for the area expression.
    Popup_EQ = new QMenu(this);
    Popup_EQ->setObjectName("Popup_EQ");
    QAction *calc = Popup_EQ->addAction("Calculator ...");
    calc->setObjectName("mi_Calculator");
    connect(calc, &QAction::triggered, this, [this] {
        if (OpakHooks().OpenCalculator)
            OpakHooks().OpenCalculator(this, editBereichA);
    });
    editBereichA->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(editBereichA, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { Popup_EQ->popup(editBereichA->mapToGlobal(p)); });

    btn_Info_hc = Button(page, "btn_Info_hc", "?", "Show / hide info-panel");
    panel_Info_hc = Panel(page, "panel_Info_hc");
    auto *info = new QVBoxLayout(panel_Info_hc);
    struct Coefficient {
        const char *name, *caption;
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
        connect(b, &QPushButton::clicked, this, [this, c] {
            if (c.field) {
                (*c.field)->setText(c.value);
                if (*c.field == editHce)
                    chk_hce->setChecked(true);
            } else {
                chk_hce->setChecked(false);
            }
            UpdateBTopakForm();
            DataChanged();
        });
    }
    info->addWidget(Label(panel_Info_hc, nullptr,
                          "Inside:      DIN EN ISO 6946 / DIN EN 15265 / DIN EN 15255"));
    info->addWidget(Label(panel_Info_hc, nullptr, "Outside:   DIN EN ISO 6946"));
    panel_Info_hc->setVisible(false);
    connect(btn_Info_hc, &QPushButton::clicked, this, [this] {
        panel_Info_hc->setVisible(!panel_Info_hc->isVisibleTo(this));
        btn_Info_hc->setText(panel_Info_hc->isVisibleTo(this) ? "X" : "?");
    });

    // Orientation and slope pickers.
    // Each picker has a caption strip with its close mark "X".
    auto pickerCaption = [this](QWidget *panel, const char *caption, const char *closeName) {
        auto *strip = new QHBoxLayout;
        strip->addWidget(Label(panel, nullptr, caption), 1);
        QLabel *close = Label(panel, closeName, "X");
        close->setCursor(Qt::PointingHandCursor);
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
    img_Orient->setFixedSize(80, 80);
    ScrollBar_Orient = new QScrollBar(Qt::Horizontal, panel_orient);
    ScrollBar_Orient->setObjectName("ScrollBar_Orient");
    ScrollBar_Orient->setRange(0, 360);
    ScrollBar_Orient->setPageStep(10);
    ScrollBar_Orient->setValue(180);
    // The compass directions around the picture.
    auto *compass = new QGridLayout;
    compass->addWidget(img_Orient, 1, 1);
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
        picker->setAutoFillBackground(true);
        QPalette pal = picker->palette();
        pal.setColor(QPalette::Window, QColor(0xDF, 0xE4, 0xC4));
        picker->setPalette(pal);
    }
    connect(ScrollBar_Orient, &QScrollBar::valueChanged, this, [this](int v) {
        if (!bBusy && panel_orient->isVisibleTo(this))
            edit_Orient->setText(QString::number(v));
    });
    connect(ScrollBar_Slope, &QScrollBar::valueChanged, this, [this](int v) {
        if (!bBusy && panel_slope->isVisibleTo(this))
            edit_Slope->setText(QString::number(v));
    });
    edit_Orient->installEventFilter(this);
    edit_Slope->installEventFilter(this);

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
    grid->addLayout(windows, 0, 1);
    auto *pickers = new QHBoxLayout;
    pickers->addWidget(btn_Info_hc);
    pickers->addWidget(panel_Info_hc);
    pickers->addWidget(panel_orient);
    pickers->addWidget(panel_slope);
    pickers->addStretch(1);
    grid->addLayout(pickers, 1, 0, 1, 2);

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
        if (const std::optional<Real> a = NumberOf(edit_Orient->text())) {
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
            rg_RotLayer->SetItemIndex(*s <= 10 ? 1 : 0);
            const QSignalBlocker b(ScrollBar_Slope);
            ScrollBar_Slope->setValue(static_cast<int>(*s));
        }
        DrawSlope();
    });
    connect(comboOrient, &QComboBox::currentIndexChanged, this, [this](int i) {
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
    connect(chk_hce, &QCheckBox::clicked, this, [this] {
        if (bBusy)
            return;
        UpdateBTopakForm();
        DataChanged();
    });
    connect(comboBereich, &QComboBox::currentIndexChanged, this, [this](int chosen) {
        if (bBusy)
            return;
        if (!(chosen >= 0 && chosen < localBT.AnzahlBereiche()))
            kv::FatalAssert("iNewSel < localBT.AnzahlBereiche()", Module, 0);
        if (chosen == localBT.iBereich)
            return;
        const int left = localBT.iBereich;
        localBT.Walls[static_cast<std::size_t>(left)].NAME = S(editBereichName->text());
        localBT.Walls[static_cast<std::size_t>(left)].AREA = S(editBereichA->text());
        gridSchichten->ReadLayerGrid(left);
        ValidationMessages.clear();
        if (!localBT.Walls[static_cast<std::size_t>(left)].ValidateDialog(ValidationMessages,
                                                                          left)) {
            const QSignalBlocker b(comboBereich);
            comboBereich->setCurrentIndex(left);
            const kv::InputErrorBox box =
                kv::ComposeInputErrors(S(editBTName->text()), ValidationMessages);
            kv::CurrentUi().MessageBox(box.title, box.text, kv::MsgIcon::Error, kv::MsgButtons::Ok);
            return;
        }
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
        comboBereich->setItemText(comboBereich->currentIndex(),
                                  "(" + QString::number(b + 1) + ")  " + t);
        DataChanged();
    });
    connect(gridFenster, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        panel_orient->setVisible(false);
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

void TFormVarBTopak::BuildLayerPage(QWidget *page) {
    auto *lay = new QVBoxLayout(page);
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
    rg_RotLayer = new TRadioGroup("rg_RotLayer", "", {"0", "1", "2"}, page);
    rg_RotLayer->setVisible(false);
    title->addWidget(btn_WDB);
    title->addWidget(btn_CopyTableClipboard);
    title->addWidget(btn_RotateLayer);
    title->addWidget(btn_RotLayer);
    lay->addLayout(title);
    gridSchichten = kvgui::MakeElementLayerGrid(
        this, page, kv::OpaqueLayerLayout(),
        {"u-Diff. (Dew Periode)       [-]", "u-Diff. (Evapor. Periode)  [-]"}, &localBT.Walls,
        &localBT.iBereich, editHci, editHce, editBTName);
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
    rg_LayerType = new TRadioGroup("rg_LayerType", "",
                                   {"OFF ", "Layer gains ", "PCM - layer ", "Massless "}, page);
    left->addWidget(rg_LayerType);
    panel_MassiveLayer = Panel(page, "panel_MassiveLayer");
    auto *ml = new QGridLayout(panel_MassiveLayer);
    lb_extFileGain = Label(panel_MassiveLayer, "lb_extFileGain", "EXTERNAL FILE:");
    edit_Tset_H = Edit(panel_MassiveLayer, "edit_Tset_H");
    edit_Gain_H = Edit(panel_MassiveLayer, "edit_Gain_H");
    combo_extFileGain_H = new QComboBox(panel_MassiveLayer);
    combo_extFileGain_H->setObjectName("combo_extFileGain_H");
    edit_Tset_C = Edit(panel_MassiveLayer, "edit_Tset_C");
    edit_Gain_C = Edit(panel_MassiveLayer, "edit_Gain_C");
    edit_Gain_C->setToolTip(" Use negative values for cooling load ");
    combo_extFileGain_C = new QComboBox(panel_MassiveLayer);
    combo_extFileGain_C->setObjectName("combo_extFileGain_C");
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
    left->addWidget(panel_MassiveLayer);
    panel_PCM = Panel(page, "panel_PCM");
    auto *pcm = new QFormLayout(panel_PCM);
    edit_PCM_L = Edit(panel_PCM, "edit_PCM_L");
    edit_PCM_dT = Edit(panel_PCM, "edit_PCM_dT");
    edit_PCM_Tm = Edit(panel_PCM, "edit_PCM_Tm");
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
    SetColour(lb_masslessWarning, 255, 0, 0);
    mls->addWidget(lb_masslessWarning);
    left->addWidget(panel_Massless);
    for (QWidget *w :
         std::initializer_list<QWidget *>{lb_SelLayer, lb_SelLayerNo, rg_LayerType,
                                          panel_MassiveLayer, panel_PCM, panel_Massless})
        w->setVisible(false);
    for (QLineEdit *e : {edit_PCM_L, edit_PCM_dT, edit_PCM_Tm})
        e->installEventFilter(new KeyFilter(KeyFilter::Float, e));
    // Set temperatures may lie below zero, a cooling gain is negative.
    for (QLineEdit *e : {edit_Tset_H, edit_Tset_C, edit_Gain_H, edit_Gain_C})
        e->installEventFilter(new KeyFilter(KeyFilter::Signed, e));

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
    left->addStretch(1);
    lower->addLayout(left, 1);
    sectionView = new TLayerSectionView(page);
    lower->addWidget(sectionView);
    lay->addLayout(lower, 1);

    connect(gridSchichten, &TLayerGrid::DataChanged, this, [this] { DataChanged(); });
    connect(gridSchichten, &TLayerGrid::LayersChanged, this, [this] { UpdateSectionalView(); });
    connect(gridSchichten, &TLayerGrid::LayerPressed, this,
            [this](int column) { ShowLayerSettings(column); });
    connect(gridSchichten, &TLayerGrid::MaterialLibraryRequested, this, [this] {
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
        const int shown = lb_SelLayerNo->text().toInt();
        if (shown > 0)
            ShowLayerSettings(shown);
        ApplyData();
    });
    connect(btn_RotLayer, &QPushButton::clicked, this, [this] {
        rg_RotLayer->SetItemIndex((std::max(rg_RotLayer->ItemIndex(), 0) + 1) % 3);
        DataChanged();
        ApplyData();
    });
    connect(rg_LayerType, &TRadioGroup::Clicked, this, [this] { LayerTypeClicked(); });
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

void TFormVarBTopak::BuildShadingPage(QWidget *page) {
    auto *lay = new QHBoxLayout(page);
    auto *left = new QVBoxLayout;
    pc_Shading = new QTabWidget(page);
    pc_Shading->setObjectName("pc_Shading");
    left->addWidget(pc_Shading, 1);
    lay->addLayout(left, 1);

    auto *hor = new QWidget(pc_Shading);
    hor->setObjectName("ts_Horizontal");
    pc_Shading->addTab(hor, "       Horizontal       ");
    auto *hl = new QVBoxLayout(hor);
    chk_Horizont = Check(hor, "chk_Horizont", "Horizontal shading");
    chk_H_DirRad_only = Check(hor, "chk_H_DirRad_only", "Direct radiation only");
    lb_ON_h = Label(hor, "lb_ON_h", "ON");
    lb_NoHorizontShading = Label(hor, "lb_NoHorizontShading");
    auto *hc = new QHBoxLayout;
    hc->addWidget(chk_Horizont);
    hc->addWidget(chk_H_DirRad_only);
    hc->addWidget(lb_ON_h);
    hl->addLayout(hc);
    hl->addWidget(lb_NoHorizontShading);
    grid_FsHorizontal = new QTableWidget(10, 3, hor);
    grid_FsHorizontal->setObjectName("grid_FsHorizontal");
    grid_FsHorizontal->horizontalHeader()->hide();
    grid_FsHorizontal->verticalHeader()->hide();
    SetCell(grid_FsHorizontal, 0, 0, "         Sector");
    SetCell(grid_FsHorizontal, 0, 1, " Distance d [m]");
    SetCell(grid_FsHorizontal, 0, 2, "  Height h [m]");
    SetCell(grid_FsHorizontal, 9, 0, " Ground distance g [m]");
    for (int c = 0; c < 3; ++c)
        grid_FsHorizontal->item(0, c)->setFlags(Qt::ItemIsEnabled);
    for (int r = 1; r < 10; ++r) {
        SetCell(grid_FsHorizontal, r, 0, "");
        grid_FsHorizontal->item(r, 0)->setFlags(Qt::ItemIsEnabled);
    }
    SetCell(grid_FsHorizontal, 9, 1, "");
    grid_FsHorizontal->item(9, 1)->setFlags(Qt::ItemIsEnabled);
    auto *horizonKeys = new HorizonKeys(grid_FsHorizontal);
    grid_FsHorizontal->installEventFilter(horizonKeys);
    grid_FsHorizontal->setItemDelegate(new HorizonDelegate(grid_FsHorizontal, horizonKeys));
    hl->addWidget(grid_FsHorizontal, 1);
    panel_Fh1 = Panel(hor, "panel_Fh1");
    panel_Fh2 = Panel(hor, "panel_Fh2");
    auto *hs = new QHBoxLayout(panel_Fh1);
    for (int k = 1; k <= 9; ++k) {
        const std::string name = "lb_HS" + std::to_string(k);
        QLabel *l = Label(panel_Fh1, name.c_str());
        hs->addWidget(l);
        lb_HS.push_back(l);
    }
    auto *ori = new QHBoxLayout(panel_Fh2);
    lb_OriSA = Label(panel_Fh2, "lb_OriSA");
    lb_OriHor = Label(panel_Fh2, "lb_OriHor");
    lb_OriSU = Label(panel_Fh2, "lb_OriSU");
    ori->addWidget(lb_OriSA);
    ori->addWidget(lb_OriHor);
    ori->addWidget(lb_OriSU);
    hl->addWidget(panel_Fh1);
    hl->addWidget(panel_Fh2);
    lb_VF_H = Label(hor, "lb_VF_H");
    hl->addWidget(lb_VF_H);

    auto *over = new QWidget(pc_Shading);
    over->setObjectName("ts_Overhang");
    pc_Shading->addTab(over, "        Overhang       ");
    auto *ol = new QVBoxLayout(over);
    chk_Overhang = Check(over, "chk_Overhang", "Overhang shading");
    lb_ON_o = Label(over, "lb_ON_o", "ON");
    lb_NoOverShading = Label(over, "lb_NoOverShading");
    lb_OriOver = Label(over, "lb_OriOver");
    ol->addWidget(chk_Overhang);
    ol->addWidget(lb_ON_o);
    ol->addWidget(lb_NoOverShading);
    ol->addWidget(lb_OriOver);
    panel_Fo1 = Panel(over, "panel_Fo1");
    panel_Fo2 = Panel(over, "panel_Fo2");
    auto *fo = new QFormLayout(panel_Fo1);
    edit_OP = Edit(panel_Fo1, "edit_OP");
    edit_Oa = Edit(panel_Fo1, "edit_Oa");
    edit_Ob1 = Edit(panel_Fo1, "edit_Ob1");
    edit_Ob2 = Edit(panel_Fo1, "edit_Ob2");
    fo->addRow("Width overhang  P [m]", edit_OP);
    fo->addRow("Distance overhang  a [m]", edit_Oa);
    fo->addRow("Left distance  b1 [m]", edit_Ob1);
    fo->addRow("Right distance  b2 [m]", edit_Ob2);
    ol->addWidget(panel_Fo1);
    ol->addWidget(panel_Fo2);
    lb_VF_O = Label(over, "lb_VF_O");
    ol->addWidget(lb_VF_O);
    ol->addStretch(1);

    auto *side = new QWidget(pc_Shading);
    side->setObjectName("ts_Sidewing");
    pc_Shading->addTab(side, "        Sidewings      ");
    auto *sl = new QVBoxLayout(side);
    chk_Sidewing = Check(side, "chk_Sidewing", "Sidewing shading");
    lb_ON_s = Label(side, "lb_ON_s", "ON");
    lb_NoSideShading = Label(side, "lb_NoSideShading");
    lb_OriSide1 = Label(side, "lb_OriSide1");
    sl->addWidget(chk_Sidewing);
    sl->addWidget(lb_ON_s);
    sl->addWidget(lb_NoSideShading);
    sl->addWidget(lb_OriSide1);
    panel_Fs1 = Panel(side, "panel_Fs1");
    panel_Fs2 = Panel(side, "panel_Fs2");
    auto *fs1 = new QFormLayout(panel_Fs1);
    edit_SP1 = Edit(panel_Fs1, "edit_SP1");
    edit_Sa1 = Edit(panel_Fs1, "edit_Sa1");
    edit_Sa11 = Edit(panel_Fs1, "edit_Sa11");
    edit_Sb1 = Edit(panel_Fs1, "edit_Sb1");
    fs1->addRow("Length  P1 [m]", edit_SP1);
    fs1->addRow("Distance  a1 [m]", edit_Sa1);
    fs1->addRow("Distance  a1' [m]", edit_Sa11);
    fs1->addRow("Distance  b1 [m]", edit_Sb1);
    auto *fs2 = new QFormLayout(panel_Fs2);
    edit_SP2 = Edit(panel_Fs2, "edit_SP2");
    edit_Sa2 = Edit(panel_Fs2, "edit_Sa2");
    edit_Sa22 = Edit(panel_Fs2, "edit_Sa22");
    edit_Sb2 = Edit(panel_Fs2, "edit_Sb2");
    fs2->addRow("Length  P2 [m]", edit_SP2);
    fs2->addRow("Distance  a2 [m]", edit_Sa2);
    fs2->addRow("Distance  a2' [m]", edit_Sa22);
    fs2->addRow("Distance  b2 [m]", edit_Sb2);
    sl->addWidget(panel_Fs1);
    sl->addWidget(panel_Fs2);
    lb_VF_L = Label(side, "lb_VF_L");
    lb_VF_R = Label(side, "lb_VF_R");
    sl->addWidget(lb_VF_L);
    sl->addWidget(lb_VF_R);
    sl->addStretch(1);

    panel_HL = Panel(page, "panel_HL");
    auto *hlf = new QFormLayout(panel_HL);
    edit_H = Edit(panel_HL, "edit_H");
    edit_L = Edit(panel_HL, "edit_L");
    hlf->addRow("Facade height  H [m]", edit_H);
    hlf->addRow("Facade width  B [m]", edit_L);
    left->addWidget(panel_HL);
    auto *vf = new QFormLayout;
    lb_VF_S = Label(page, "lb_VF_S");
    lb_VF_G = Label(page, "lb_VF_G");
    vf->addRow("View factor sky", lb_VF_S);
    vf->addRow("View factor ground", lb_VF_G);
    left->addLayout(vf);
    for (QLineEdit *e : {edit_H, edit_L, edit_OP, edit_Oa, edit_SP1, edit_SP2, edit_Sa11, edit_Sa22,
                         edit_Sb1, edit_Sb2})
        e->installEventFilter(new KeyFilter(KeyFilter::Float, e));
    // The distances that may lie left of or below the facade edge.
    for (QLineEdit *e : {edit_Ob1, edit_Ob2, edit_Sa1, edit_Sa2})
        e->installEventFilter(new KeyFilter(KeyFilter::Signed, e));

    // The sun view.
    auto *sun = Panel(page, "Panel38");
    sun->setStyleSheet("background: black; color: white");
    auto *su = new QVBoxLayout(sun);
    auto *dm = new QHBoxLayout;
    combo_Day = new QComboBox(sun);
    combo_Day->setObjectName("combo_Day");
    for (int d = 1; d <= 31; ++d)
        combo_Day->addItem(QString::number(d));
    combo_Mon = new QComboBox(sun);
    combo_Mon->setObjectName("combo_Mon");
    combo_Mon->addItems({"January", "February", "March", "April", "May", "June", "July", "August",
                         "September", "October", "November", "December"});
    combo_Day->setCurrentIndex(0);
    combo_Mon->setCurrentIndex(5);
    dm->addWidget(combo_Day);
    dm->addWidget(combo_Mon);
    su->addLayout(dm);
    lb_geoPos = Label(sun, "lb_geoPos");
    su->addWidget(lb_geoPos);
    chart_SolPos = new QChartView(sun);
    chart_SolPos->setObjectName("chart_SolPos");
    chart_SolPos->setMinimumSize(260, 160);
    su->addWidget(chart_SolPos, 1);
    lb_Kompas = Label(sun, "lb_Kompas",
                      " NW          W           SW           S           SE            E           "
                      "NE");
    su->addWidget(lb_Kompas);
    scrollBar_SolPos = new QScrollBar(Qt::Horizontal, sun);
    scrollBar_SolPos->setObjectName("scrollBar_SolPos");
    scrollBar_SolPos->setRange(-1440, 0);
    scrollBar_SolPos->setValue(-720);
    su->addWidget(scrollBar_SolPos);
    auto *texts = new QGridLayout;
    const char *names[] = {"lb_Sunrise", "lb_Sunset", "lb_CET",     "lb_Alt", "lb_Azimut",
                           "lb_Slope",   "lb_gamma",  "lb_Fh",      "lb_Fo",  "lb_Fs",
                           "lb_Fges",    "lb_Fc",     "lb_OriSide2"};
    QLabel **targets[] = {&lb_Sunrise, &lb_Sunset, &lb_CET,     &lb_Alt, &lb_Azimut,
                          &lb_Slope,   &lb_gamma,  &lb_Fh,      &lb_Fo,  &lb_Fs,
                          &lb_Fges,    &lb_Fc,     &lb_OriSide2};
    for (int i = 0; i < 13; ++i) {
        *targets[i] = Label(sun, names[i]);
        texts->addWidget(*targets[i], i / 3, i % 3);
    }
    lb_gamma->setVisible(false);
    su->addLayout(texts);
    auto *panelWindow = Panel(sun, "panel_window");
    panelWindow->setFixedSize(130, 90);
    auto *frm = Panel(panelWindow, "FrmWin");
    frm->setStyleSheet("background: grey");
    pb_Win = new TSunFace(panelWindow);
    su->addWidget(panelWindow);
    lay->addWidget(sun);

    auto changed = [this] {
        if (!bBusy)
            DataChanged();
    };
    for (QLineEdit *e : {edit_H, edit_L, edit_OP, edit_Oa, edit_Ob1, edit_Ob2, edit_SP1, edit_SP2,
                         edit_Sa1, edit_Sa11, edit_Sa2, edit_Sa22, edit_Sb1, edit_Sb2})
        connect(e, &QLineEdit::textChanged, this, changed);
    connect(grid_FsHorizontal, &QTableWidget::itemChanged, this, changed);
    for (QCheckBox *c : {chk_Horizont, chk_H_DirRad_only, chk_Overhang, chk_Sidewing})
        connect(c, &QCheckBox::clicked, this, [this] {
            panel_orient->setVisible(false);
            if (bBusy)
                return;
            UpdateBTopakForm();
            DataChanged();
        });
    connect(pc_Shading, &QTabWidget::currentChanged, this, [this] {
        if (!bBusy)
            UpdateBTopakForm();
    });
    connect(scrollBar_SolPos, &QScrollBar::valueChanged, this, [this] {
        if (!bBusy)
            ShowSunGeometry();
    });
    for (QComboBox *c : {combo_Day, combo_Mon})
        connect(c, &QComboBox::currentIndexChanged, this, [this] {
            if (!bBusy)
                ShowSunGeometry();
        });
}

void TFormVarBTopak::BuildResultPage(QWidget *page) {
    auto *lay = new QVBoxLayout(page);
    auto *buttons = new QHBoxLayout;
    bt_Result1 = ViewButton(page, "panel_res1", "bt_Result1", " Chart ", panel_res1, buttons);
    bt_Result2 =
        ViewButton(page, "panel_res2", "bt_Result2", " Numerical results ", panel_res2, buttons);
    bt_Result3 =
        ViewButton(page, "panel_res3", "bt_Result3", "Layer temperatures", panel_res3, buttons);
    kvgui::SetViewGlyphs(
        {{bt_Result1, "bt_Chart1"}, {bt_Result2, "bt_Table"}, {bt_Result3, "bt_TLayer"}});
    // The mark kept with the element; the two buttons in one place switch it.
    chk_SaveSchichtTemp = Check(page, "chk_SaveSchichtTemp", "Save layer temperatures");
    chk_SaveSchichtTemp->setVisible(false);
    btn_StoreLayerTemp0 = Button(page, "btn_StoreLayerTemp0", " Save layer temperatures ");
    btn_StoreLayerTemp1 = Button(page, "btn_StoreLayerTemp1", " Don't save layer temperatures ");
    btn_StoreLayerTemp1->setVisible(false);
    combo_TQlayer = new QComboBox(page);
    combo_TQlayer->setObjectName("combo_TQlayer");
    lb_Tlayer = Label(page, "lb_Tlayer");
    chk_Legende = Button(page, "chk_Legende", "?", "Show / hide legend");
    chk_Legende->setFixedWidth(24);
    buttons->addWidget(chk_Legende);
    buttons->addWidget(btn_StoreLayerTemp0);
    buttons->addWidget(btn_StoreLayerTemp1);
    buttons->addWidget(combo_TQlayer);
    buttons->addStretch(1);
    lay->addLayout(buttons);
    resultPage = new TResultPage("transGrid", "scrollBarTable", page);
    transGraph = resultPage->AddChart("transGraph", "");
    // The chart's own slider: its range follows the chart's time axis, and the chart's keys
    // (zoom digits, space, "b", "l", "y") work on it.
    scrollBarTime = resultPage->AddChartSlider(transGraph, "scrollBarTime");
    scrollBarTime->setToolTip(TResultPage::SliderKeysHint);
    const char *titles[] = {"Iabs : ", "Qsi :  ", "Qabs : ", "Qlay : ", "Tz :   ",   "Tsi : ",
                            "Tse :  ", "Te :   ", "Tlay : ", "H/C : ",  "Fpro :   ", "Ftot :   "};
    const QColor colours[] = {Qt::yellow, Qt::red, QColor(255, 128, 0), Qt::magenta, Qt::green,
                              Qt::cyan, Qt::blue,
                              // Not white: Qsi is white on the black ground.
                              QColor(160, 160, 255), Qt::gray, QColor(255, 0, 128),
                              QColor(128, 128, 0), QColor(0, 128, 128)};
    // Flows and radiation on the right axis, temperatures, flags and factors on the left.
    for (int i = 0; i < 12; ++i) {
        transGraph->AddSeries(titles[i], colours[i],
                              i < 4 ? TResultChart::Side::Right : TResultChart::Side::Left);
        const std::string item = "MenuItemTQ" + std::to_string(i + 1);
        transGraph->SeriesAction(i)->setObjectName(item.c_str());
    }
    // The menu names each quantity, whatever value its legend title shows at the cursor.
    const char *captions[] = {"    Iabs,se  : outside surface absorped radiation",
                              "    Qsi        : inside surface heat flow",
                              "    Qabs,si  : total absorped radiation on inside surface",
                              "    Qlayer   : total layer gains (all layer)",
                              "    Tz        : zone air temperature",
                              "    Tsi       : surface temperature (inside)",
                              "    Tse      : surface temperature (outside)",
                              "    Te        : ambient air temperature",
                              "    Tlay     : layer temperature",
                              "    H/C     : heating / cooling flags",
                              "    Fpro    : projection shading factor (direct radiation)",
                              "    Ftot     : total shading factor (dir. +diff. radiation)"};
    for (int i = 0; i < 12; ++i)
        transGraph->SetSeriesItemText(i, QString::fromUtf8(captions[i]));
    // The layer temperature follows the inside surface's in the menu.
    transGraph->Popup()->removeAction(transGraph->SeriesAction(8));
    transGraph->Popup()->insertAction(transGraph->SeriesAction(6), transGraph->SeriesAction(8));
    transGraph->SetAxisTitle(TResultChart::Side::Left, "T [°C]");
    transGraph->SetAxisTitle(TResultChart::Side::Right, "Q [W]");
    transGraph->AxisAction(TResultChart::Side::Left)->setObjectName("MenuItemTQleftAxis");
    transGraph->AxisAction(TResultChart::Side::Right)->setObjectName("MenuItemTQrightAxis");
    transGraph->ValuesAction()->setObjectName("MenuItemTQValues");
    transGraph->ValueLabel()->setObjectName("lb_SeriesValue");
    transGraph->LegendAction()->setObjectName("MenuItemLegend");
    transGraph->BackgroundAction()->setObjectName("mi_Background");
    transGraph->CopyAction()->setObjectName("CopyClipboard");
    transGraph->SetLegendMargins(3, 5);
    resultPage->AddAxisButtons(transGraph, "UpDownL1", "UpDownL", "UpDownL2",
                               TResultChart::Side::Left);
    resultPage->AddAxisButtons(transGraph, "UpDownR1", "UpDownR", "UpDownR2",
                               TResultChart::Side::Right);
    // The white lines (Qsi, Ftot) and the controls on the chart stand out on either ground.
    auto recolour = [this](bool black) {
        for (int i : {1, 11})
            transGraph->Line(i)->setColor(black ? Qt::white : Qt::black);
        combo_TQlayer->setStyleSheet(QString("QComboBox { background: %1; color: rgb(0, 128, 0); }")
                                         .arg(black ? "black" : "white"));
    };
    recolour(true);
    connect(transGraph, &TResultChart::backgroundChanged, this, recolour);
    // The refresh applies the menu's marks (the layer series only while layer temperatures are
    // stored).
    connect(transGraph, &TResultChart::axisShownChanged, this, [this] {
        if (!bBusy)
            UpdateBTopakForm();
    });
    connect(transGraph->LegendAction(), &QAction::toggled, this, [this] {
        if (!bBusy)
            UpdateBTopakForm();
    });
    // The table's copy starts with the element's name; its menu items are named as the form
    // names them.
    resultPage->SetCopyTitleLines([this] {
        return QStringList{"Element:    \t" + editBTName->text(), " "};
    });
    resultPage->UseEditorTableNames("MenuItem6", false);
    resultPage->SetFlagColumns({2});
    // The table's legend: what each column holds.
    panel_Legende = Label(page, "panel_Legende",
                          "H / C       : heating / cooling flags\n"
                          "Iabs,se    : outside surface absorbed radiation [W/m²]\n"
                          "Qsi          : inside surface heat flow [W]\n"
                          "Qabs,si    : total absorbed radiation on inside surface [W]\n"
                          "Tz            : zone air temperature [°C]\n"
                          "Tsi           : surface temperature (inside) [°C]\n"
                          "Tse          : surface temperature (outside) [°C]\n"
                          "Te            : ambient air temperature [°C]\n"
                          "Qlayer     : total layer gains (all layers) [W]\n"
                          "Tlay (n)   : temperature of sublayer n [°C]\n"
                          "Fpro        : projection shading factor (direct radiation) [-]\n"
                          "Ftot         : total shading factor (dir. + diff. radiation) [-]\n"
                          "                 Fc = 1- Ftot");
    panel_Legende->setFrameShape(QFrame::Box);
    panel_Legende->setAutoFillBackground(true);
    panel_Legende->setVisible(false);
    lay->addWidget(panel_Legende);
    connect(chk_Legende, &QPushButton::clicked, this, [this] {
        panel_Legende->setVisible(panel_Legende->isHidden());
        chk_Legende->setText(panel_Legende->isHidden() ? "?" : "X");
    });
    resultPage->TableView()->viewport()->installEventFilter(this);
    // A data row picked in the table moves the chart's slider to it.
    connect(resultPage->TableView()->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                const kv::ResultTable *t = resultPage->Table();
                if (current.isValid() && t && current.row() >= t->TitleRows())
                    scrollBarTime->setValue(current.row() - t->TitleRows());
            });
    connect(scrollBarTime, &QScrollBar::valueChanged, this, &TFormVarBTopak::ShowValuesAtSlider);
    // A double click after a zoom with the mouse puts the slider back where a result slider
    // last was.
    connect(transGraph, &TResultChart::doubleClicked, this, [this] {
        const TVariantData *v = FindVariantData(Node());
        if (!v || v->VarData.ResultsValid != 1)
            return;
        if (const auto loop = kv::ParseInt(kv::Shared().lb_Loop))
            scrollBarTime->setValue(static_cast<int>(*loop));
    });
    lay->addWidget(resultPage, 1);

    // The layer-temperature view.
    auto *layerView = panel_transGraphS = Panel(page, "panel_transGraphS");
    auto *lv = new QVBoxLayout(layerView);
    transGraphS = new QChartView(layerView);
    transGraphS->setObjectName("transGraphS");
    lv->addWidget(transGraphS, 1);
    auto *row = new QHBoxLayout;
    lb_Time = Label(layerView, "lb_Time");
    lb_BigTime = Label(layerView, "lb_BigTime");
    lb_Radiation = Label(layerView, "lb_Radiation");
    lb_Ftot = Label(layerView, "lb_Ftot");
    lb_Ftotc = Label(layerView, "lb_Ftotc");
    btn_PlayLayer = Button(layerView, "btn_PlayLayer", "Play");
    row->addWidget(lb_Time);
    row->addWidget(lb_BigTime);
    img_sun = Label(layerView, "img_sun");
    img_sun->setPixmap(SunPicture(true));
    shape_Ftot = Panel(layerView, "shape_Ftot");
    shape_Ftot->setFixedSize(14, 28);
    shape_Ftot->setStyleSheet("background: rgb(128, 128, 128); border: 1px solid black");
    row->addWidget(img_sun);
    row->addWidget(lb_Radiation);
    row->addWidget(shape_Ftot);
    row->addWidget(lb_Ftot);
    row->addWidget(lb_Ftotc);
    row->addWidget(btn_PlayLayer);
    lv->addLayout(row);
    scrollBar_ST = new QScrollBar(Qt::Horizontal, layerView);
    scrollBar_ST->setObjectName("scrollBar_ST");
    lv->addWidget(scrollBar_ST);
    layerView->setVisible(false);
    lay->addWidget(layerView, 1);

    for (QPushButton *b : {bt_Result1, bt_Result2, bt_Result3})
        connect(b, &QPushButton::clicked, this, [this, b] { ViewButtonClick(b); });
    // The layer view's menu: its background, the values at the profile's points and its copy.
    ChartSPopup = new QMenu(this);
    ChartSPopup->setObjectName("ChartSPopup");
    QAction *background = ChartSPopup->addAction("Switch background");
    background->setObjectName("btn_BG2");
    QAction *values = ChartSPopup->addAction("Display values ");
    values->setObjectName("MenuItemTS0");
    values->setCheckable(true);
    QAction *copy = ChartSPopup->addAction("Copy chart to clipboard");
    copy->setObjectName("MenuItemTS1");
    connect(background, &QAction::triggered, this, [this] {
        profileBlack_ = !profileBlack_;
        ShowHourResults();
    });
    connect(values, &QAction::triggered, this, [this](bool on) {
        profileValues_ = on;
        ShowHourResults();
    });
    connect(copy, &QAction::triggered, this, [this] { kvgui::CopyChartPicture(transGraphS); });
    transGraphS->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(transGraphS, &QWidget::customContextMenuRequested, this,
            [this](QPoint p) { ChartSPopup->popup(transGraphS->mapToGlobal(p)); });
    connect(scrollBar_ST, &QScrollBar::valueChanged, this, [this] {
        if (!bBusy)
            ShowHourResults();
    });
    connect(btn_PlayLayer, &QPushButton::clicked, this, [this] {
        LayerTempPlay = !LayerTempPlay;
        // The flag is every opaque editor's: each open one steps its own profile.
        if (LayerTempPlay)
            for (QWidget *w : QApplication::allWidgets())
                if (auto *e = qobject_cast<TFormVarBTopak *>(w); e && e->Element() && e->Timer2)
                    e->Timer2->start();
    });
    // The choice is taken over at once, with validation, recalculation and the update pass; the
    // temperatures exist after the next run.
    for (QPushButton *b : {btn_StoreLayerTemp0, btn_StoreLayerTemp1})
        connect(b, &QPushButton::clicked, this, [this, b] {
            if (bBusy)
                return;
            ViewButtonClick(bt_Result1);
            chk_SaveSchichtTemp->setChecked(b == btn_StoreLayerTemp0);
            UpdateBTopakForm();
            DataChanged();
            AcceptData();
        });
    connect(combo_TQlayer, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (bBusy || !hourTable_ || i < 0)
            return;
        resultPage->FillSeriesFromColumn(transGraph, 8, kv::OpakColFirstLayer + i);
    });
}

void TFormVarBTopak::BuildGlaserPage(QWidget *page) {
    auto *lay = new QVBoxLayout(page);
    auto *buttons = new QHBoxLayout;
    bt_Glaser1 =
        ViewButton(page, "panel_res4", "bt_Glaser1", " Moisture Calculation ", panel_res4, buttons);
    bt_Glaser2 =
        ViewButton(page, "panel_res5", "bt_Glaser2", " Numerical results ", panel_res5, buttons);
    bt_Glaser3 = ViewButton(page, "panel_res6", "bt_Glaser3", " Chart ", panel_res6, buttons);
    bt_Glaser4 = ViewButton(page, "panel_res7", "bt_Glaser4", " Assessment ", panel_res7, buttons);
    buttons->addStretch(1);
    bt_Glaser5 = ViewButton(page, "panel_res8", "bt_Glaser5", " Dew period ", panel_res8, buttons);
    bt_Glaser6 =
        ViewButton(page, "panel_res9", "bt_Glaser6", " Evaporation period ", panel_res9, buttons);
    kvgui::SetViewGlyphs({{bt_Glaser1, "bt_DIN"},
                          {bt_Glaser2, "bt_Table"},
                          {bt_Glaser3, "bt_TLayer"},
                          {bt_Glaser4, "btn_Sum"},
                          {bt_Glaser5, "btn_DewPeriod"},
                          {bt_Glaser6, "btn_EvapoPeriod"}});
    lay->addLayout(buttons);
    // The period the table and the diagrams show; the buttons above tick them.
    rg_Period_1 = new QRadioButton("Dew period ", page);
    rg_Period_1->setObjectName("rg_Period_1");
    rg_Period_0 = new QRadioButton("Evaporation period ", page);
    rg_Period_0->setObjectName("rg_Period_0");
    rg_Period_1->setChecked(true);
    rg_Period_1->setVisible(false);
    rg_Period_0->setVisible(false);

    // The inputs with the remarks.
    panel_Glaser1 = Panel(page, "panel_Glaser1");
    auto *in = new QHBoxLayout(panel_Glaser1);
    auto *inputs = new QFormLayout;
    combo_GlaserWallRoof = new QComboBox(panel_Glaser1);
    combo_GlaserWallRoof->setObjectName("combo_GlaserWallRoof");
    combo_GlaserWallRoof->addItems(
        {"External wall to ambient air or ceiling to unheated roof space ",
         "Roof to ambient air "});
    chk_GlaserUser = Check(panel_Glaser1, "chk_GlaserUser", "Standard settings ");
    edit_Tt = Edit(panel_Glaser1, "edit_Tt", 5);
    edit_T_Ti = Edit(panel_Glaser1, "edit_T_Ti", 6);
    edit_T_Phii = Edit(panel_Glaser1, "edit_T_Phii", 6);
    edit_T_Ta = Edit(panel_Glaser1, "edit_T_Ta", 6);
    edit_T_Phia = Edit(panel_Glaser1, "edit_T_Phia", 6);
    edit_Vt = Edit(panel_Glaser1, "edit_Vt", 5);
    edit_V_T = Edit(panel_Glaser1, "edit_V_T", 6);
    edit_V_Phi = Edit(panel_Glaser1, "edit_V_Phi", 6);
    edit_V_To = Edit(panel_Glaser1, "edit_V_To", 6);
    edit_V_To->setVisible(false);
    edit_hsi_Glaser = Edit(panel_Glaser1, "edit_hsi_Glaser", 6);
    edit_hsi_Glaser->setToolTip(
        " Vertical wall : hci = 2.5; heat flow upwards : hci = 5.0; heat flow downwards : hci = "
        "0.7 ");
    edit_hse_Glaser = Edit(panel_Glaser1, "edit_hse_Glaser", 6);
    edit_hse_Glaser->setToolTip("DIN 15255 : hce = 8.0 [W/m²K]  /  DIN 15265 : hce = 17.5 [W/m²K]");
    for (QLineEdit *e : {edit_Tt, edit_Vt})
        e->installEventFilter(new KeyFilter(KeyFilter::Integer, e));
    for (QLineEdit *e : {edit_T_Ti, edit_T_Phii, edit_T_Phia, edit_V_T, edit_V_Phi, edit_V_To,
                         edit_hsi_Glaser, edit_hse_Glaser})
        e->installEventFilter(new KeyFilter(KeyFilter::Float, e));
    edit_T_Ta->installEventFilter(this);
    inputs->addRow(
        Label(panel_Glaser1, "Panel13", " Moisture Calculation According to DIN 4108-3 : 2014"));
    inputs->addRow(combo_GlaserWallRoof);
    inputs->addRow(chk_GlaserUser);
    inputs->addRow(" Dew Period:  Time [h]", edit_Tt);
    inputs->addRow("Inside: Air temperature  [°C]", edit_T_Ti);
    inputs->addRow("Inside: Humidity             [%]", edit_T_Phii);
    inputs->addRow("Outside: Air temperature  [°C]", edit_T_Ta);
    inputs->addRow("Outside: Humidity             [%]", edit_T_Phia);
    inputs->addRow(" Evaporation Period:  Time [h]", edit_Vt);
    inputs->addRow("Air temperature  [°C]", edit_V_T);
    inputs->addRow("Humidity             [%]", edit_V_Phi);
    inputs->addRow("Inside total heat transfer coefficient            hsi  [W/m²K]",
                   edit_hsi_Glaser);
    inputs->addRow("Outside total heat transfer coefficient         hse [W/m²K]", edit_hse_Glaser);
    lb_Pi = Label(panel_Glaser1, "lb_Pi", "Pi = $$$$ [Pa]");
    lb_Pe = Label(panel_Glaser1, "lb_Pe", "Pe = $$$$ [Pa]");
    lb_PiPe = Label(panel_Glaser1, "lb_PiPe", "Pi = Pe = $$$$ [Pa]  Pc = $$$$ [Pa]");
    inputs->addRow(lb_Pi);
    inputs->addRow(lb_Pe);
    inputs->addRow(lb_PiPe);
    in->addLayout(inputs, 3);
    auto *remarks = new QVBoxLayout;
    auto *flags = new QHBoxLayout;
    flags->addWidget(Label(panel_Glaser1, nullptr, " Remarks"), 1);
    imgGerFlag = Label(panel_Glaser1, "imgGerFlag");
    imgGerFlag->setToolTip("German remarks");
    imgGerFlag->setPixmap(FlagPicture(true));
    imgGBFlag = Label(panel_Glaser1, "imgGBFlag");
    imgGBFlag->setToolTip("English remarks");
    imgGBFlag->setPixmap(FlagPicture(false));
    for (QLabel *f : {imgGerFlag, imgGBFlag}) {
        f->setCursor(Qt::PointingHandCursor);
        f->installEventFilter(this);
        flags->addWidget(f);
    }
    remarks->addLayout(flags);
    memo_Hinweis = new QTextEdit(panel_Glaser1);
    memo_Hinweis->setObjectName("memo_Hinweis");
    memo_Hinweis->setReadOnly(true);
    memo_Hinweis->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    remarks->addWidget(memo_Hinweis, 1);
    in->addLayout(remarks, 2);
    lay->addWidget(panel_Glaser1, 1);

    // The results of the check: table, diagrams and assessment, one at a time.
    lb_RemNoGlaser = Label(nullptr, "lb_RemNoGlaser",
                           " No calculation possible! (condensation at inside surface in "
                           "evaporation period)");
    SetColour(lb_RemNoGlaser, 255, 0, 0);
    panel_GlaserResults = Panel(page, "panel_GlaserResults");
    auto *results = new QVBoxLayout(panel_GlaserResults);
    results->setContentsMargins(0, 0, 0, 0);
    lb_RemNoGlaser->setParent(panel_GlaserResults);
    results->addWidget(lb_RemNoGlaser);
    panel_GlaserMain = Panel(panel_GlaserResults, "panel_GlaserMain");
    auto *gm = new QVBoxLayout(panel_GlaserMain);
    gm->setContentsMargins(0, 0, 0, 0);
    results->addWidget(panel_GlaserMain, 1);
    results->addStretch(0);
    lay->addWidget(panel_GlaserResults, 1);

    panel_Glaser2 = Panel(panel_GlaserMain, "panel_Glaser2");
    auto *g2 = new QVBoxLayout(panel_Glaser2);
    lb_Period1 = Label(panel_Glaser2, "lb_Period1", "Dew Period");
    g2->addWidget(lb_Period1);
    auto *grids = new QHBoxLayout;
    grid_Glaser1 = new QTableWidget(16, 9, panel_Glaser2);
    grid_Glaser1->setObjectName("grid_Glaser1");
    grid_Glaser2 = new QTableWidget(17, 3, panel_Glaser2);
    grid_Glaser2->setObjectName("grid_Glaser2");
    for (QTableWidget *g : {grid_Glaser1, grid_Glaser2}) {
        g->horizontalHeader()->hide();
        g->verticalHeader()->hide();
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
    // Half-height rows 3 and 15 put the boundary table's rows on the layers' boundaries.
    for (int r : {3, 15})
        grid_Glaser2->setRowHeight(r, grid_Glaser2->verticalHeader()->defaultSectionSize() / 2);
    for (QTableWidget *g : {grid_Glaser1, grid_Glaser2})
        g->setSelectionMode(QAbstractItemView::NoSelection);
    grids->addWidget(grid_Glaser1, 3);
    grids->addWidget(grid_Glaser2, 1);
    g2->addLayout(grids, 1);
    gm->addWidget(panel_Glaser2, 1);

    panel_Glaser3 = Panel(panel_GlaserMain, "panel_Glaser3");
    auto *g3 = new QVBoxLayout(panel_Glaser3);
    lb_Period2 = Label(panel_Glaser3, "lb_Period2", "Dew Period");
    g3->addWidget(lb_Period2);
    auto *charts = new QHBoxLayout;
    ZA_PopupGlaser = new QMenu(this);
    ZA_PopupGlaser->setObjectName("ZA_PopupGlaser");
    QAction *title = ZA_PopupGlaser->addAction("Copy chart to clipboard ...");
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    ZA_PopupGlaser->addSeparator();
    for (auto [target, name] : {std::pair{&chart_tempTP, "chart_tempTP"},
                                {&chart_TP, "chart_TP"},
                                {&chart_tempVP, "chart_tempVP"},
                                {&chart_VP, "chart_VP"}}) {
        *target = new QChartView(panel_Glaser3);
        (*target)->setObjectName(name);
        (*target)->setMinimumHeight(140);
        (*target)->chart()->legend()->hide();
        (*target)->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(*target, &QWidget::customContextMenuRequested, this,
                [this, v = *target](QPoint p) { ZA_PopupGlaser->popup(v->mapToGlobal(p)); });
        charts->addWidget(*target);
    }
    // Each item copies its own diagram, whichever the menu was opened on.
    const std::pair<const char *, QChartView *> copies[] = {
        {"TemperaturverlaufTauperiode1", chart_tempTP},
        {"DampfdruckverlaufTauperiode1", chart_TP},
        {"TemperaturverlaufVerdunstungsperiode1", chart_tempVP},
        {"DampfdruckverlaufVerdunstungsperiode1", chart_VP}};
    const char *captions[] = {"- Dew period: Temperature", "- Dew period: Vapor pressure",
                              "- Evaporation period: Temperature",
                              "- Evaporation period: Vapor pressure"};
    for (int i = 0; i < 4; ++i) {
        QAction *a = ZA_PopupGlaser->addAction(captions[i]);
        a->setObjectName(copies[i].first);
        connect(a, &QAction::triggered, this,
                [this, c = copies[i].second] { CopyChartPicture(c); });
    }
    g3->addLayout(charts, 1);
    gm->addWidget(panel_Glaser3, 1);

    panel_Glaser4 = Panel(panel_GlaserMain, "panel_Glaser4");
    auto *g4 = new QHBoxLayout(panel_Glaser4);
    auto *assess = new QVBoxLayout;
    auto *masses = new QGridLayout;
    QLabel **texts[] = {&lb_Text_Mc1,  &lb_Text_Mc2,  &lb_Text_Mc,
                        &lb_Text_Mev1, &lb_Text_Mev2, &lb_Text_Mev};
    QLabel **values[] = {&lb_Mc1, &lb_Mc2, &lb_Mc, &lb_Mev1, &lb_Mev2, &lb_Mev};
    const char *textNames[] = {"lb_Text_Mc1",  "lb_Text_Mc2",  "lb_Text_Mc",
                               "lb_Text_Mev1", "lb_Text_Mev2", "lb_Text_Mev"};
    const char *valueNames[] = {"lb_Mc1", "lb_Mc2", "lb_Mc", "lb_Mev1", "lb_Mev2", "lb_Mev"};
    for (int i = 0; i < 6; ++i) {
        *texts[i] = Label(panel_Glaser4, textNames[i]);
        *values[i] = Label(panel_Glaser4, valueNames[i]);
        masses->addWidget(*texts[i], i, 0);
        masses->addWidget(*values[i], i, 1);
    }
    lb_Text_Mc->setText("Total area-related condensate mass         Mc    =");
    lb_Text_Mev->setText("Total area-related evaporation mass         Mev   =");
    assess->addLayout(masses);
    memo_Assessment = Label(panel_Glaser4, "memo_Assessment");
    memo_Assessment->setTextFormat(Qt::RichText);
    memo_Assessment->setWordWrap(true);
    memo_Assessment->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    assess->addWidget(memo_Assessment, 1);
    g4->addLayout(assess, 3);
    panel_GlaserWT_WV = Panel(panel_Glaser4, "panel_GlaserWT_WV");
    auto *bars = new QVBoxLayout(panel_GlaserWT_WV);
    chart_GlaserWT_WV = new QChartView(panel_GlaserWT_WV);
    chart_GlaserWT_WV->setObjectName("chart_GlaserWT_WV");
    chart_GlaserWT_WV->setMinimumSize(160, 160);
    bars->addWidget(chart_GlaserWT_WV);
    g4->addWidget(panel_GlaserWT_WV, 1);
    gm->addWidget(panel_Glaser4, 1);

    auto changed = [this] {
        if (!bBusy)
            DataChanged();
    };
    for (QLineEdit *e : {edit_Tt, edit_T_Ti, edit_T_Ta, edit_T_Phii, edit_T_Phia, edit_Vt, edit_V_T,
                         edit_V_Phi, edit_V_To, edit_hsi_Glaser, edit_hse_Glaser})
        connect(e, &QLineEdit::textChanged, this, changed);
    connect(chk_GlaserUser, &QCheckBox::clicked, this, [this] {
        if (bBusy)
            return;
        UpdateBTopakForm();
        DataChanged();
    });
    connect(combo_GlaserWallRoof, &QComboBox::currentIndexChanged, this, [this] {
        if (bBusy)
            return;
        UpdateBTopakForm();
        DataChanged();
    });
    for (QRadioButton *r : {rg_Period_1, rg_Period_0})
        connect(r, &QRadioButton::clicked, this, [this] {
            UpdateBTopakForm();
            ShowResults();
        });
    for (QPushButton *b : {bt_Glaser1, bt_Glaser2, bt_Glaser3, bt_Glaser4, bt_Glaser5, bt_Glaser6})
        connect(b, &QPushButton::clicked, this, [this, b] { ViewButtonClick(b); });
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

void TFormVarBTopak::ShowRemarks(bool german) {
    QStringList lines;
    for (const std::string &l : GlaserRemarks(german))
        lines << Q(l);
    memo_Hinweis->setPlainText(lines.join('\n'));
}

void TFormVarBTopak::CopyChartPicture(QChartView *view) {
    QChart *chart = view->chart();
    const QBrush back = chart->backgroundBrush(), plot = chart->plotAreaBackgroundBrush(),
                 legend = chart->legend()->brush();
    const bool plotShown = chart->isPlotAreaBackgroundVisible();
    const QPalette palette = view->palette();
    chart->setBackgroundBrush(Qt::white);
    chart->setPlotAreaBackgroundBrush(Qt::white);
    chart->setPlotAreaBackgroundVisible(true);
    chart->legend()->setBrush(Qt::white);
    QPalette white = palette;
    white.setColor(QPalette::Window, Qt::white);
    view->setPalette(white);
    kvgui::CopyChartPicture(view);
    chart->setBackgroundBrush(back);
    chart->setPlotAreaBackgroundBrush(plot);
    chart->setPlotAreaBackgroundVisible(plotShown);
    chart->legend()->setBrush(legend);
    view->setPalette(palette);
    kv::CurrentUi().MessageBox("NOTE", "  Graphic saved to Clipboard  !", kv::MsgIcon::Information,
                               kv::MsgButtons::Ok);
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
    editBTName->setText(Q(e.NAME));
    editComm->setText(Q(e.COMM));
    editHci->setText(Q(e.HSI));
    editHce->setText(Q(e.HSE));
    chk_hce->setChecked(e.EXT_HSE != 0);
    editFSI->setText(Q(e.AI));
    editAE->setText(Q(e.AE));
    editEI->setText(Q(e.EPSI));
    editEE->setText(Q(e.EPSE));
    rg_RotLayer->SetItemIndex(e.ROTLAY);
    edit_H->setText(Q(e.H));
    edit_L->setText(Q(e.L));
    chk_Horizont->setChecked(e.HORIZ != 0);
    chk_H_DirRad_only->setChecked(e.HDIR != 0);
    for (int k = 0; k < 8; ++k) {
        SetCell(grid_FsHorizontal, k + 1, 1, Q(e.FS_Dh[static_cast<std::size_t>(k)]));
        SetCell(grid_FsHorizontal, k + 1, 2, Q(e.FS_Hh[static_cast<std::size_t>(k)]));
    }
    SetCell(grid_FsHorizontal, 9, 2, Q(e.FS_DH));
    chk_Overhang->setChecked(e.OVERH != 0);
    edit_OP->setText(Q(e.FS_OP));
    edit_Oa->setText(Q(e.FS_Oa));
    edit_Ob1->setText(Q(e.FS_Ob1));
    edit_Ob2->setText(Q(e.FS_Ob2));
    chk_Sidewing->setChecked(e.SIDEW != 0);
    edit_SP1->setText(Q(e.FS_SP1));
    edit_Sa1->setText(Q(e.FS_Sa1));
    edit_Sa11->setText(Q(e.FS_Sa11));
    edit_Sb1->setText(Q(e.FS_Sb1));
    edit_SP2->setText(Q(e.FS_SP2));
    edit_Sa2->setText(Q(e.FS_Sa2));
    edit_Sa22->setText(Q(e.FS_Sa22));
    edit_Sb2->setText(Q(e.FS_Sb2));
    edit_T_Ti->setText(Q(e.GL_T_Ti));
    edit_T_Ta->setText(Q(e.GL_T_Ta));
    edit_T_Phii->setText(Q(e.GL_T_Phii));
    edit_T_Phia->setText(Q(e.GL_T_Phia));
    edit_Tt->setText(Q(e.GL_Tt));
    edit_Vt->setText(Q(e.GL_Vt));
    edit_V_Phi->setText(Q(e.GL_V_Phi));
    edit_V_To->setText(Q(e.GL_V_To));
    edit_V_T->setText(Q(e.GL_V_T));
    edit_hsi_Glaser->setText(Q(e.GL_HSI));
    edit_hse_Glaser->setText(Q(e.GL_HSE));
    {
        // Filling is no choice of the user: the rotation that a choice implies stays as stored.
        const QSignalBlocker b1(comboOrient), b2(comboNeigung);
        // The lists show the directions the run uses, also for a stored pair that disagrees.
        const DirectionItems shown =
            DirectionItemsShowing(e.ORIENT, e.SLOPE, e.DEG_ORIENT, e.DEG_SLOPE);
        comboOrient->setCurrentIndex(shown.Orient);
        comboNeigung->setCurrentIndex(shown.Slope);
    }
    edit_Orient->setText(Q(e.DEG_ORIENT));
    edit_Slope->setText(Q(e.DEG_SLOPE));
    edit_Fsky->setText(Q(e.FSKY));
    chk_SaveSchichtTemp->setChecked(e.SaveSchichtTemp == 1);
    combo_GlaserWallRoof->setCurrentIndex(e.GL_RG);
    chk_GlaserUser->setChecked(e.GL_NORM != 0);
    comboNeigung->setEnabled(comboOrient->currentIndex() != 0);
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

void TFormVarBTopak::StoreToElement(TBTopak &e) {
    e.NAME = S(editBTName->text());
    e.COMM = S(editComm->text());
    e.HSI = S(editHci->text());
    e.HSE = S(editHce->text());
    e.EXT_HSE = chk_hce->isChecked() ? 1 : 0;
    e.AI = S(editFSI->text());
    e.AE = S(editAE->text());
    e.EPSI = S(editEI->text());
    e.EPSE = S(editEE->text());
    e.ROTLAY = std::max(rg_RotLayer->ItemIndex(), 0);
    e.H = S(edit_H->text());
    e.L = S(edit_L->text());
    e.HORIZ = chk_Horizont->isChecked() ? 1 : 0;
    e.HDIR = chk_H_DirRad_only->isChecked() ? 1 : 0;
    for (int k = 0; k < 8; ++k) {
        e.FS_Dh[static_cast<std::size_t>(k)] = S(CellText(grid_FsHorizontal, k + 1, 1));
        e.FS_Hh[static_cast<std::size_t>(k)] = S(CellText(grid_FsHorizontal, k + 1, 2));
    }
    e.FS_DH = S(CellText(grid_FsHorizontal, 9, 2));
    e.OVERH = chk_Overhang->isChecked() ? 1 : 0;
    e.FS_OP = S(edit_OP->text());
    e.FS_Oa = S(edit_Oa->text());
    e.FS_Ob1 = S(edit_Ob1->text());
    e.FS_Ob2 = S(edit_Ob2->text());
    e.SIDEW = chk_Sidewing->isChecked() ? 1 : 0;
    e.FS_SP1 = S(edit_SP1->text());
    e.FS_Sa1 = S(edit_Sa1->text());
    e.FS_Sa11 = S(edit_Sa11->text());
    e.FS_Sb1 = S(edit_Sb1->text());
    e.FS_SP2 = S(edit_SP2->text());
    e.FS_Sa2 = S(edit_Sa2->text());
    e.FS_Sa22 = S(edit_Sa22->text());
    e.FS_Sb2 = S(edit_Sb2->text());
    e.GL_T_Ti = S(edit_T_Ti->text());
    e.GL_T_Ta = S(edit_T_Ta->text());
    e.GL_T_Phii = S(edit_T_Phii->text());
    e.GL_T_Phia = S(edit_T_Phia->text());
    e.GL_Tt = S(edit_Tt->text());
    e.GL_Vt = S(edit_Vt->text());
    e.GL_V_Phi = S(edit_V_Phi->text());
    e.GL_V_To = S(edit_V_To->text());
    e.GL_V_T = S(edit_V_T->text());
    e.GL_HSI = S(edit_hsi_Glaser->text());
    e.GL_HSE = S(edit_hse_Glaser->text());
    e.iBereich = comboBereich->currentIndex();
    e.ORIENT = comboOrient->currentIndex();
    e.SLOPE = comboNeigung->currentIndex();
    e.DEG_ORIENT = S(edit_Orient->text());
    e.DEG_SLOPE = S(edit_Slope->text());
    e.FSKY = S(edit_Fsky->text());
    e.SaveSchichtTemp = chk_SaveSchichtTemp->isChecked() ? 1 : 0;
    e.GL_RG = combo_GlaserWallRoof->currentIndex();
    e.GL_NORM = chk_GlaserUser->isChecked() ? 1 : 0;
    const int section = comboBereich->currentIndex();
    if (section >= 0 && section < localBT.AnzahlBereiche()) {
        localBT.Walls[static_cast<std::size_t>(section)].NAME = S(editBereichName->text());
        localBT.Walls[static_cast<std::size_t>(section)].AREA = S(editBereichA->text());
        gridSchichten->ReadLayerGrid(section);
    }
    localBT.CopyLayerThicknesses();
    e.Walls = localBT.Walls;
}

void TFormVarBTopak::ShowSection() {
    const bool was = bBusy;
    bBusy = true;
    if (localBT.iBereich >= 0 && localBT.iBereich < localBT.AnzahlBereiche()) {
        const TWand &w = localBT.Walls[static_cast<std::size_t>(localBT.iBereich)];
        editBereichName->setText(Q(w.NAME));
        editBereichA->setText(Q(w.AREA));
    }
    gridSchichten->ShowSection();
    labelBereichID->setText(QString::number(localBT.iBereich + 1) + " / " +
                            QString::number(localBT.AnzahlBereiche()));
    bBusy = was;
    UpdateBTopakForm();
}

void TFormVarBTopak::FillWindowGrid() {
    gridFenster->setRowCount(3);
    windowNodes.clear();
    kv::TreeNode *n = Node();
    const std::size_t count = n ? n->Count() : 0;
    for (std::size_t k = 0; k < count; ++k) {
        kv::TreeNode *child = n->Item(k);
        auto *w = dynamic_cast<TBTWindow *>(NodeElement(child));
        if (!w)
            kv::FatalAssert("transBT", Module, 0);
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
}

void TFormVarBTopak::UpdateSectionalView() {
    try {
        localBT.UpdateNumericData();
    } catch (const OpakConversionError &) {
        // A text that is no number keeps the drawing as it was; the check at OK names it.
        return;
    }
    if (!localBT.Data.Sections.empty())
        sectionView->Draw(kv::BuildSectionDrawing(localBT.Data.Sections[0], localBT.Data.RotLay));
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

    panel_Info_hc->setVisible(false);
    btn_Info_hc->setText("?");
    edit_Orient->setVisible(false);
    comboNeigung->setEnabled(true);
    edit_Slope->setVisible(false);
    for (QCheckBox *c : {chk_Overhang, chk_Sidewing, chk_Horizont})
        c->setEnabled(true);
    chk_H_DirRad_only->setVisible(true);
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
    PropagateOrientation(0, orient, S(edit_Orient->text()));
    PropagateOrientation(1, slope, S(edit_Slope->text()));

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

    ShadingRules();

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

    // A pending replacement of a layer material reaches the shown section's grid.
    gridSchichten->ApplyPendingReplacement(Node());

    // Sublayer totals.
    int total = 0;
    for (int c = 1; c < gridSchichten->columnCount(); ++c)
        total += gridSchichten->Text(c, 6).toInt();
    gridSchichten->bBusy = true;
    if (total < 3 && gridSchichten->columnCount() == 2)
        gridSchichten->SetText(1, 6, "3");
    else if (total < 3 && gridSchichten->columnCount() > 2) {
        gridSchichten->SetText(1, 6, "1");
        gridSchichten->SetText(2, 6, "2");
    }
    gridSchichten->bBusy = false;
    if (total > 100)
        kv::CurrentUi().MessageBox("ERROR",
                                   " Number of layers or sublayers exceeds maximum of 100 !",
                                   kv::MsgIcon::Error, kv::MsgButtons::Ok);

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
            if (combo_extFileGain_H->currentIndex() > 0 ||
                combo_extFileGain_C->currentIndex() > 0) {
                lb_extFileGain->setText("No external file");
                SetColour(lb_extFileGain, 255, 0, 0);
            }
            for (QComboBox *c : {combo_extFileGain_H, combo_extFileGain_C}) {
                c->clear();
                c->addItem("1.0   (not used)");
                c->setCurrentIndex(0);
            }
        }
    }
    btn_RotLayer->setText(rg_RotLayer->ItemIndex() == 1 ? "Rotate |" : "Rotate -");

    // Series of the chart follow their menu items.
    const bool left = transGraph->AxisShown(TResultChart::Side::Left);
    transGraph->SeriesAction(8)->setEnabled(temps && left);
    if (!temps && transGraph->SeriesVisible(8))
        transGraph->SetSeriesVisible(8, false);
    combo_TQlayer->setVisible(left && transGraph->SeriesAction(8)->isChecked() &&
                              transGraph->LegendVisible());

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
        for (QLineEdit *e : {edit_Tt, edit_T_Ti, edit_T_Ta, edit_T_Phii, edit_T_Phia, edit_Vt,
                             edit_hsi_Glaser, edit_hse_Glaser, edit_V_T, edit_V_Phi})
            e->setEnabled(true);
    }
    const bool dew = rg_Period_1->isChecked();
    lb_Period1->setText(dew ? "Dew Period" : "Evaporation Period");
    lb_Period2->setText(lb_Period1->text());
    bBusy = was;
}

void TFormVarBTopak::ShadingRules() {
    lb_NoHorizontShading->setVisible(false);
    lb_NoOverShading->setVisible(false);
    lb_NoSideShading->setVisible(false);
    const int choice = comboOrient->currentIndex();
    static const char *table[][4] = {{"HOR", "H", "H", ""},
                                     {"N", "W", "E", "<- E -  N  - W ->"},
                                     {"NE", "NW", "SE", "<- E -  NE  - N ->"},
                                     {"E", "N", "S", "<- S -  E  - N ->"},
                                     {"SE", "NE", "SW", "<- S -  SE  - E ->"},
                                     {"S", "E", "W", "<- W -  S  - E ->"},
                                     {"SW", "SE", "NW", "<- W -  SW  - S ->"},
                                     {"W", "S", "N", "<- N -  W  - S ->"},
                                     {"NW", "SW", "NE", "<- N -  NW  - W ->"}};
    if (choice >= 0 && choice <= 8) {
        lb_OriHor->setText(table[choice][0]);
        lb_OriSA->setText(table[choice][1]);
        lb_OriSU->setText(table[choice][2]);
        lb_OriOver->setText(table[choice][3]);
        lb_OriSide1->setText(table[choice][3]);
        if (choice == 0) {
            edit_Orient->setVisible(false);
            edit_Slope->setVisible(false);
            comboNeigung->setEnabled(false);
        }
    } else if (choice == 9) {
        lb_OriHor->setText(edit_Orient->text() + "°");
        lb_OriSA->clear();
        lb_OriSU->clear();
        lb_OriOver->setText(Q(kv::OpakSectorText(NumberOf(edit_Orient->text()).value_or(-1))));
        lb_OriSide1->setText(lb_OriOver->text());
    }
    lb_OriSide2->setText(lb_OriSide1->text());

    const std::optional<Real> slope = NumberOf(edit_Slope->text());
    if (slope && static_cast<int>(*slope) != 90) {
        if (chk_Horizont->isChecked() || chk_Overhang->isChecked() || chk_Sidewing->isChecked())
            kv::CurrentUi().MessageBox(
                "WARNING",
                "Horizontal-, overhang-, and sidewing shading will be ignored \r\nwhen using "
                "non-perpendicular orientations!",
                kv::MsgIcon::Warning, kv::MsgButtons::Ok);
        for (QCheckBox *c : {chk_Horizont, chk_Overhang, chk_Sidewing}) {
            c->setChecked(false);
            c->setEnabled(false);
        }
        chk_H_DirRad_only->setVisible(false);
        lb_NoHorizontShading->setText("Horizontal shading only for vertical slope (90°) permitted");
        lb_NoOverShading->setText("Overhang shading only for vertical slope (90°) permitted");
        lb_NoSideShading->setText("Sidewing shading only for vertical slope (90°) permitted");
        lb_NoHorizontShading->setVisible(true);
        lb_NoOverShading->setVisible(true);
        lb_NoSideShading->setVisible(true);
    }

    const kv::OpakSectorLabels sectors =
        kv::OpakHorizonSectors(static_cast<int>(NumberOf(edit_Orient->text()).value_or(0)));
    for (int k = 0; k < 8; ++k)
        SetCell(grid_FsHorizontal, k + 1, 0, Q(sectors.Rows[static_cast<std::size_t>(k)]));
    for (int k = 0; k < 9; ++k)
        lb_HS[static_cast<std::size_t>(k)]->setText(Q(sectors.Marks[static_cast<std::size_t>(k)]));

    panel_HL->setVisible(false);
    const bool horizon = chk_Horizont->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{grid_FsHorizontal, chk_H_DirRad_only,
                                                       panel_Fh1, panel_Fh2, lb_ON_h})
        w->setVisible(horizon);
    const QString page = pc_Shading->currentWidget()->objectName();
    const bool over = chk_Overhang->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{panel_Fo1, panel_Fo2, lb_ON_o})
        w->setVisible(over);
    if (over && page == "ts_Overhang")
        panel_HL->setVisible(true);
    const bool side = chk_Sidewing->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{panel_Fs1, panel_Fs2, lb_ON_s})
        w->setVisible(side);
    if (side && page == "ts_Sidewing")
        panel_HL->setVisible(true);
    kv::OpakDistanceInput distances;
    distances.Overhang = over;
    distances.SideFins = side;
    distances.B = NumberOf(edit_L->text());
    distances.H = NumberOf(edit_H->text());
    distances.B1 = NumberOf(edit_Ob1->text());
    distances.B2 = NumberOf(edit_Ob2->text());
    distances.A1 = NumberOf(edit_Sa1->text());
    distances.A2 = NumberOf(edit_Sa2->text());
    QLineEdit *const fields[] = {edit_Ob1, edit_Ob2, edit_Sa1, edit_Sa2};
    for (const kv::OpakDistanceCorrection &c : kv::OpakDistanceLimits(distances)) {
        kv::CurrentUi().MessageBox("ERROR", c.Message, kv::MsgIcon::Error, kv::MsgButtons::Ok);
        fields[static_cast<int>(c.Field)]->setText(Q(c.Text));
    }
    PageControl->setTabText(2, horizon || over || side ? " Shading = ON " : " Shading = OFF ");
}

// ---------------------------------------------------------------- extended layer settings

void TFormVarBTopak::ShowLayerSettings(int column) {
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
    rg_LayerType->setVisible(true);
    lb_SelLayer->setVisible(true);
    lb_SelLayerNo->setVisible(true);
    lb_SelLayerNo->setText(QString::number(column));
    const int type = gridSchichten->Text(column, 9).toInt();
    rg_LayerType->SetItemIndex(type >= 0 && type <= 3 ? type : 0);
    // Every value of the column, also those of the kinds not chosen: OK writes all of them
    // back, and a later change of the kind starts from the layer's own values.
    FillGainColumnLists();
    combo_extFileGain_H->setCurrentIndex(gridSchichten->Text(column, 10).toInt());
    combo_extFileGain_C->setCurrentIndex(gridSchichten->Text(column, 11).toInt());
    edit_Tset_H->setText(gridSchichten->Text(column, 12));
    edit_Tset_C->setText(gridSchichten->Text(column, 13));
    edit_Gain_H->setText(gridSchichten->Text(column, 14));
    edit_Gain_C->setText(gridSchichten->Text(column, 15));
    edit_PCM_L->setText(gridSchichten->Text(column, 16));
    edit_PCM_dT->setText(gridSchichten->Text(column, 17));
    edit_PCM_Tm->setText(gridSchichten->Text(column, 18));
    lb_masslessWarning->setVisible(type == 3 &&
                                   (column == 1 || column == gridSchichten->columnCount() - 1));
    UpdateBTopakForm();
    bBusy = was;
}

void TFormVarBTopak::FillGainColumnLists() {
    TVariantData *v = FindVariantData(Node());
    for (QComboBox *c : {combo_extFileGain_H, combo_extFileGain_C}) {
        c->clear();
        c->addItem("1.0   (not used)");
        if (v && v->VarData.ExtFileInUse == 1)
            for (int i = 0; i < v->VarData.ExtColumnCount && i < MaxExtColumns; ++i)
                c->addItem(Q(v->VarData.ExtColumnTitles[static_cast<std::size_t>(i)]));
        c->setCurrentIndex(0);
    }
}

void TFormVarBTopak::LayerTypeClicked() {
    if (bBusy)
        return;
    const int type = rg_LayerType->ItemIndex();
    if (type == 1) {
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
    if (c <= 0 || c >= gridSchichten->columnCount() || rg_LayerType->isHidden())
        return;
    const bool was = bBusy;
    bBusy = true;
    gridSchichten->bBusy = true;
    const int type = std::max(rg_LayerType->ItemIndex(), 0);
    gridSchichten->SetText(c, 9, QString::number(type));
    gridSchichten->SetText(c, 10,
                           QString::number(std::max(combo_extFileGain_H->currentIndex(), 0)));
    gridSchichten->SetText(c, 11,
                           QString::number(std::max(combo_extFileGain_C->currentIndex(), 0)));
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
        const kv::InputErrorBox box =
            kv::ComposeInputErrors(S(editBTName->text()), ValidationMessages);
        kv::CurrentUi().MessageBox(box.title, box.text, kv::MsgIcon::Error, kv::MsgButtons::Ok);
        return false;
    }
    localBT.GetData(static_cast<TEditorBase *>(this));
    LoadFromElement(localBT);
    localBT.CopyLayerThicknesses();
    UpdateSectionalView();
    Owner()->Commands().AcceptDialog(Node(), static_cast<TEditorBase *>(this));
    PropagateOrientation(0, comboOrient->currentIndex(), S(edit_Orient->text()));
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
    e->Calculate(Node());
    CallRunVariantSimulation(FindVariantNode(Node()), false);
}

void TFormVarBTopak::CancelClick() {
    LayerTempPlay = false;
    TEditorBase::CancelClick();
}

void TFormVarBTopak::closeEvent(QCloseEvent *event) {
    TEditorBase::closeEvent(event);
    if (event->isAccepted())
        Timer1->stop();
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
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
            outer = sub->size() - size();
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
        const double r = static_cast<double>((*a + 90) * 3.14159265358979L / 180);
        double dx = 30 * std::cos(r), dy = 30 * std::sin(r);
        if (std::fabs(dx) < 0.001)
            dx = 0;
        if (std::fabs(dy) < 0.001)
            dy = 0;
        p.setPen(QPen(QColor(96, 96, 96), 3));
        p.drawLine(c, c - QPointF(dx, dy));
    }
    p.end();
    img_Orient->setPixmap(pm);
}

void TFormVarBTopak::DrawSlope() {
    QPixmap pm(img_Slope->size());
    pm.fill(QColor(0xDF, 0xE4, 0xC4));
    QPainter p(&pm);
    const QPointF c(pm.width() / 2.0, pm.height() / 2.0);
    const std::optional<Real> s = NumberOf(edit_Slope->text());
    if (s) {
        const double r = static_cast<double>(*s * 3.14159265358979L / 180);
        const QPointF end =
            *s == 0 ? QPointF(c.x() - 90, c.y()) : c - QPointF(30 * std::cos(r), 30 * std::sin(r));
        p.setPen(QPen(QColor(96, 96, 96), 3));
        p.drawLine(c, end);
        p.setPen(QPen(QColor(96, 96, 96), 1));
        p.drawLine(end, QPointF(0, end.y()));
        p.drawLine(end, QPointF(end.x(), c.y()));
        p.drawLine(QPointF(0, pm.width() / 2.0), QPointF(pm.width() - 10, c.y() + 3));
    }
    p.end();
    img_Slope->setPixmap(pm);
}

// ---------------------------------------------------------------- results

void TFormVarBTopak::ShowResults() {
    TBTopak *e = TreeElement();
    if (!e)
        kv::FatalAssert("pData", Module, 0);
    const bool was = bBusy;
    bBusy = true;
    const S_Var_BT_opak &r = e->Data;
    const GlaserPeriod period = rg_Period_1->isChecked()   ? GlaserPeriod::Dew
                                : rg_Period_0->isChecked() ? GlaserPeriod::Evaporation
                                                           : GlaserPeriod::None;
    period_ = period;
    const OpakResultRows rows = BuildOpakResultRows(r, period);
    if (rows.Shown) {
        labelACalc->setText(Q(rows.labelACalc));
        lb_ElementArea->setText(Q(rows.lb_ElementArea));
        if (rows.AreaError) {
            SetColour(labelACalc, 255, 0, 0);
            SetColour(lb_ElementArea, 255, 0, 0);
        } else {
            SetColour(labelACalc, 96, 96, 96);
            SetColour(lb_ElementArea, 96, 96, 96);
        }
        label_AWall->setText(Q(rows.label_AWall));
        label_AFges->setText(Q(rows.label_AFges));
        label_f->setText(Q(rows.label_f));
        label_AAWges->setText(Q(rows.label_AAWges));
        panel_win->setVisible(rows.PanelWindows);
        labelUmittel->setText(Q(rows.labelUmittel));
        labelU->setText(Q(rows.labelU));
        labelRmittel->setText(Q(rows.labelRmittel));
        setWindowTitle(editBTName->text() + Q(rows.CaptionSuffix));
        lb_Cwirk->setText(Q(rows.lb_Cwirk));
        // With the inside distribution typed by hand the zone's factors should sum to 1.
        if (TData_Zone *zone = FindZoneOfNode(Node()); zone && zone->GEOSURF == 0) {
            const Real sum = zone->ZoneData.ZoneTotals.FsiSum;
            lb_GeoSurf->setText("Sum fsi = " + Q(kv::FixedText(sum, 6, 3)));
            if (kv::FixedText(sum, 6, 4) == "1.0000")
                SetColour(lb_GeoSurf, 96, 96, 96);
            else
                SetColour(lb_GeoSurf, 255, 0, 0);
        }
        lb_VF_H->setText(Q(rows.lb_VF_H));
        lb_VF_O->setText(Q(rows.lb_VF_O));
        lb_VF_L->setText(Q(rows.lb_VF_L));
        lb_VF_R->setText(Q(rows.lb_VF_R));
        lb_VF_S->setText(Q(rows.lb_VF_S));
        lb_VF_G->setText(Q(rows.lb_VF_G));
        if (kv::OpakHourResultsShown(r, Node()))
            FillResultCharts();
        ShowGlaser(rows);
    }
    TVariantData *v = FindVariantData(Node());
    lb_NoValidData->setVisible(v && v->VarData.ResultsValid != 1 &&
                               PageControl->currentWidget()->objectName() != "ts_Glaser");
    bBusy = was;
    ShowHourResults();
}

void TFormVarBTopak::FillResultCharts() {
    TBTopak *e = TreeElement();
    hourTable_ = std::make_shared<kv::OpakHourTable>(kv::OpakHourInputOf(*e, Node()));
    resultPage->SetTable(hourTable_);
    resultPage->SetStepsPerHour(std::max(1, FindVariantData(Node())->VarData.StepsPerHour));
    const kv::OpakHourTable &t = *hourTable_;
    const int columns[] = {kv::OpakColIabs,   kv::OpakColQsi, kv::OpakColQabs,
                           kv::OpakColQlayer, kv::OpakColTz,  kv::OpakColTsi,
                           kv::OpakColTse,    kv::OpakColTe,  kv::OpakColFirstLayer,
                           kv::OpakColMark,   t.FproColumn(), t.FtotColumn()};
    for (int s = 0; s < 12; ++s) {
        if (s == 8) {
            transGraph->SetSeries(8, {});
            continue;
        }
        resultPage->FillSeriesFromColumn(transGraph, s, columns[s]);
    }
    const bool shown[] = {false, true, false, false, true,  false,
                          false, true, false, false, false, false};
    for (int s = 0; s < 12; ++s) {
        transGraph->SetSeriesVisible(s, shown[s]);
        transGraph->SeriesAction(s)->setChecked(shown[s]);
    }
    transGraph->SeriesAction(8)->setEnabled(chk_SaveSchichtTemp->isChecked());
    if (t.DataRows() > 0)
        transGraph->SetFullRange(static_cast<qreal>(t.X(0)),
                                 static_cast<qreal>(t.X(t.DataRows() - 1)));
    transGraph->ZoomAll();
    {
        const auto [lo, hi] = resultPage->SliderRange(transGraph);
        const QSignalBlocker block(scrollBarTime);
        scrollBarTime->setRange(lo, hi);
    }
    combo_TQlayer->clear();
    if (e->Data.SaveLayerTemps == 1)
        for (int j = 0; j < t.LayerColumns(); ++j)
            combo_TQlayer->addItem(Q(t.Cell(0, kv::OpakColFirstLayer + j)));
    combo_TQlayer->setCurrentIndex(0);
}

void TFormVarBTopak::ShowGlaser(const OpakResultRows &rows) {
    lb_RemNoGlaser->setVisible(!rows.GlaserShown);
    panel_GlaserMain->setVisible(rows.GlaserShown);
    if (!rows.GlaserShown) {
        panel_res8->setVisible(false);
        panel_res9->setVisible(false);
        if (!rows.lb_RemNoGlaser.empty())
            lb_RemNoGlaser->setText(Q(rows.lb_RemNoGlaser));
        return;
    }
    const bool periods = glaserView_ == bt_Glaser2 || glaserView_ == bt_Glaser3;
    panel_res8->setVisible(periods);
    panel_res9->setVisible(periods);
    const GlaserPeriodView &p = rows.Period;
    for (int r = 0; r < p.grid1.rows; ++r)
        for (int c = 0; c < p.grid1.columns; ++c)
            SetCell(grid_Glaser1, r, c, Q(p.grid1.At(c, r)));
    for (int r = 0; r < p.grid2.rows; ++r)
        for (int c = 0; c < p.grid2.columns; ++c)
            SetCell(grid_Glaser2, r, c, Q(p.grid2.At(c, r)));
    // The diagrams of the ticked period: the layer boundaries, the saturation and the vapour
    // pressure; the boundaries and the temperature.
    const bool dew = rg_Period_1->isChecked();
    for (QChartView *v : {chart_TP, chart_tempTP, chart_VP, chart_tempVP})
        v->chart()->removeAllSeries();
    QChartView *pressure = dew ? chart_TP : chart_VP;
    QChartView *temperature = dew ? chart_tempTP : chart_tempVP;
    auto fill = [](QChartView *view, const auto &seriesList, const QList<QColor> &colours) {
        for (std::size_t i = 0; i < seriesList.size(); ++i) {
            auto *line = new QLineSeries;
            line->setColor(colours[static_cast<int>(i)]);
            for (const GlaserPoint &pt : seriesList[i])
                line->append(static_cast<qreal>(pt.x), static_cast<qreal>(pt.y));
            view->chart()->addSeries(line);
        }
        view->chart()->createDefaultAxes();
    };
    if (period_ != GlaserPeriod::None) {
        fill(pressure, p.pressureSeries, {Qt::gray, Qt::blue, Qt::red});
        fill(temperature, p.temperatureSeries, {Qt::gray, Qt::red});
        if (p.axesSet && !pressure->chart()->axes(Qt::Horizontal).isEmpty())
            pressure->chart()
                ->axes(Qt::Horizontal)
                .first()
                ->setRange(static_cast<qreal>(p.pressureAxisMin),
                           static_cast<qreal>(p.pressureAxisMax));
        // The temperature diagram ends a tenth of a metre behind the wall.
        if (p.axesSet && !temperature->chart()->axes(Qt::Horizontal).isEmpty())
            if (auto *x =
                    qobject_cast<QValueAxis *>(temperature->chart()->axes(Qt::Horizontal).first()))
                x->setMax(static_cast<qreal>(p.temperatureAxisMax));
        // What each axis holds: vapour pressures over the equivalent air-layer thickness,
        // temperatures over the wall's thickness.
        const std::pair<QChartView *, std::pair<const char *, const char *>> titles[] = {
            {pressure, {"sd [m]", "p [Pa]"}}, {temperature, {"s [m]", "T [°C]"}}};
        for (const auto &[view, xy] : titles) {
            for (QAbstractAxis *a : view->chart()->axes(Qt::Horizontal))
                a->setTitleText(xy.first);
            for (QAbstractAxis *a : view->chart()->axes(Qt::Vertical))
                a->setTitleText(QString::fromUtf8(xy.second));
            kvgui::RoundAllAxes(view->parentWidget());
        }
    }
    chart_TP->setVisible(dew);
    chart_tempTP->setVisible(dew);
    chart_VP->setVisible(!dew);
    chart_tempVP->setVisible(!dew);
    lb_Pi->setText(Q(p.lbPi));
    lb_Pe->setText(Q(p.lbPe));
    lb_PiPe->setText(Q(p.lbPiPe));
    const GlaserMassRows &m = rows.Masses;
    lb_Text_Mc1->setText(Q(m.textMc1));
    lb_Text_Mev1->setText(Q(m.textMev1));
    if (m.twoRanges) {
        lb_Text_Mc2->setText(Q(m.textMc2));
        lb_Text_Mev2->setText(Q(m.textMev2));
    }
    for (QLabel *l :
         {lb_Text_Mc2, lb_Mc2, lb_Text_Mc, lb_Mc, lb_Text_Mev2, lb_Mev2, lb_Text_Mev, lb_Mev})
        l->setVisible(m.twoRanges);
    lb_Mc1->setText(Q(m.mc1));
    lb_Mc2->setText(Q(m.mc2));
    lb_Mc->setText(Q(m.mc));
    lb_Mev1->setText(Q(m.mev1));
    lb_Mev2->setText(Q(m.mev2));
    lb_Mev->setText(Q(m.mev));
    panel_GlaserWT_WV->setVisible(m.barChartShown);
    if (m.barChartShown) {
        auto *bars = new QBarSeries;
        const std::pair<const char *, Real> values[] = {{"Mc", m.barMc}, {"Mev", m.barMev}};
        const QColor colours[] = {QColor(0, 0, 255), QColor(255, 128, 0)};
        for (int i = 0; i < 2; ++i) {
            auto *set = new QBarSet(values[i].first);
            set->setColor(colours[i]);
            set->append(static_cast<qreal>(values[i].second));
            bars->append(set);
        }
        QChart *chart = chart_GlaserWT_WV->chart();
        chart->removeAllSeries();
        chart->addSeries(bars);
        chart->createDefaultAxes();
        if (!chart->axes(Qt::Horizontal).isEmpty())
            chart->axes(Qt::Horizontal).first()->setVisible(false);
        chart->legend()->setAlignment(Qt::AlignBottom);
    }
    QString html;
    for (const GlaserAssessmentLine &l : rows.Assessment) {
        const char *colour = l.colour == GlaserTextColour::Red     ? "#ff0000"
                             : l.colour == GlaserTextColour::Green ? "#008000"
                                                                   : "#606060";
        html += QString("<span style=\"color:%1\">%2</span><br>")
                    .arg(colour, Q(l.text).toHtmlEscaped().replace("\r\n", "<br>"));
    }
    memo_Assessment->setText(html);
}

void TFormVarBTopak::ShowValuesAtSlider(int position) {
    const TVariantData *v = FindVariantData(Node());
    if (!hourTable_ || !v || v->VarData.ResultsValid != 1 || hourTable_->DataRows() == 0)
        return;
    const kv::OpakHourTable &t = *hourTable_;
    const int row = std::clamp(position, 0, t.DataRows() - 1);
    const int r = t.TitleRows() + row;
    auto cell = [&](int column) { return Q(t.Cell(r, column)); };
    // The legend reads the values at the cursor.
    const std::pair<const char *, int> flows[] = {{"Iabs : ", kv::OpakColIabs},
                                                  {"Qsi :  ", kv::OpakColQsi},
                                                  {"Qabs : ", kv::OpakColQabs},
                                                  {"Qlay : ", kv::OpakColQlayer}};
    for (int i = 0; i < 4; ++i)
        transGraph->SetSeriesTitle(i, flows[i].first + cell(flows[i].second) +
                                          (i == 0 ? " W/m²" : " W"));
    const std::pair<const char *, int> temperatures[] = {{"Tz :   ", kv::OpakColTz},
                                                         {"Tsi :  ", kv::OpakColTsi},
                                                         {"Tse :  ", kv::OpakColTse},
                                                         {"Te :   ", kv::OpakColTe}};
    for (int i = 0; i < 4; ++i)
        transGraph->SetSeriesTitle(4 + i,
                                   temperatures[i].first + cell(temperatures[i].second) + " °C");
    if (combo_TQlayer->isVisibleTo(this) && combo_TQlayer->currentIndex() >= 0)
        transGraph->SetSeriesTitle(
            8, "Tlay : " + cell(kv::OpakColFirstLayer + combo_TQlayer->currentIndex()) + " °C");
    const QString mark = cell(kv::OpakColMark).trimmed();
    transGraph->SetSeriesTitle(9, mark == "H" ? "Heating" : mark == "C" ? "Cooling" : "-");
    transGraph->SetSeriesTitle(10, "Fpro : " + cell(t.FproColumn()));
    transGraph->SetSeriesTitle(11, "Ftot :   " + cell(t.FtotColumn()));
    // The cursor reads the weekday of the row's hour and the row's time.
    const Real hour = 24 * (t.X(row) - 2);
    const auto hourIndex = static_cast<long long>(std::floor(static_cast<double>(hour) + 5e-9));
    transGraph->SetCursorLabel(Q(kv::WeekdayTextAt(v->VarData.WeekdayTexts.Values(), hourIndex)) +
                               " " + cell(1).trimmed());
    transGraph->SetTimeTitle("TIME   (Loop: " + Q(kv::FixedText(hour, 8, 2)) + ")");
    kv::Shared().lb_Loop = std::to_string(position);
}

void TFormVarBTopak::ShowHourResults() {
    TBTopak *e = TreeElement();
    if (!e || !hourTable_)
        return;
    const S_Var_BT_opak &r = e->Data;
    if (!r.Sections.empty() && r.Sections[0].SubLayerCount > OpakMaxSublayers)
        return;
    if (r.SaveLayerTemps != 1 || !kv::OpakHourResultsShown(r, Node()))
        return;
    const bool was = bBusy;
    bBusy = true;
    const kv::OpakHourTable &t = *hourTable_;
    scrollBar_ST->setRange(0, std::max(0, t.Rows() - 3));
    const int d = scrollBar_ST->value();
    const QString time = Q(t.Cell(d + 2, kv::OpakColTime));
    lb_Time->setText(time.left(5) + ".");
    lb_BigTime->setText(time.mid(6));
    const std::vector<kv::OpakProfilePoint> profile = kv::OpakProfile(t, r, d);
    auto *chart = transGraphS->chart();
    chart->removeAllSeries();
    // The frame: the sublayer and layer boundaries of the current section between -10 and 50.
    const int section = std::clamp(r.CurrentSection, 0, static_cast<int>(r.Sections.size()) - 1);
    const S_Var_WandBereich &w = r.Sections[static_cast<std::size_t>(section)];
    auto *frame = new QLineSeries;
    frame->setName("layer");
    frame->setColor(QColor(192, 192, 192));
    frame->append(0, -10);
    frame->append(0, 50);
    qreal x = 0;
    for (const S_Var_BereichSubSchicht &sub : w.SubLayers) {
        frame->append(x, -10);
        frame->append(x, 50);
        x += static_cast<qreal>(sub.dx);
        frame->append(x, 50);
        frame->append(x, -10);
    }
    qreal xl = 0;
    for (const S_Var_BereichSchicht &layer : w.Layers) {
        frame->append(xl, -10);
        frame->append(xl, 50);
        xl += static_cast<qreal>(layer.d);
        frame->append(xl, 50);
        frame->append(xl, -10);
    }
    chart->addSeries(frame);
    for (qreal y : {50.0, -10.0}) {
        auto *edge = new QLineSeries;
        edge->setName("layer");
        edge->setColor(QColor(192, 192, 192));
        edge->append(0, y);
        edge->append(x, y);
        chart->addSeries(edge);
    }
    auto *series = new QLineSeries;
    series->setName("temp");
    series->setColor(Qt::red);
    for (const kv::OpakProfilePoint &p : profile)
        series->append(static_cast<qreal>(p.x), static_cast<qreal>(p.y));
    series->setPointLabelsFormat("@yPoint");
    series->setPointLabelsVisible(profileValues_);
    chart->addSeries(series);
    chart->createDefaultAxes();
    kvgui::SetProfileBackground(chart, profileBlack_, 3, {lb_Time, lb_BigTime});
    if (!chart->axes(Qt::Vertical).isEmpty())
        chart->axes(Qt::Vertical).first()->setRange(-10, 50);
    // The axes made anew for each time step read in round steps as well.
    kvgui::RoundAllAxes(transGraphS->parentWidget());
    const QString iabs = Q(t.Cell(d + 2, kv::OpakColIabs));
    const std::optional<Real> ia = NumberOf(iabs);
    const std::optional<Real> ft = NumberOf(Q(t.Cell(d + 2, t.FtotColumn())));
    img_sun->setPixmap(SunPicture(profileBlack_));
    img_sun->setVisible(ia && *ia > 0);
    lb_Radiation->setVisible(ia && *ia > 0);
    lb_Radiation->setText("<<<               Iabs = " + iabs + " [ W/m² ]");
    const bool shaded = ia && *ia > 0 && ft && *ft > 0;
    shape_Ftot->setVisible(shaded);
    lb_Ftot->setVisible(shaded);
    lb_Ftotc->setVisible(shaded);
    if (shaded) {
        lb_Ftot->setText("F tot = " + Q(kv::FixedText(*ft, 4, 2)) + " [ - ]");
        lb_Ftotc->setText("Fc = " + Q(kv::FixedText(1 - *ft, 4, 2)) + " [ - ]");
    }
    bBusy = was;
}

void TFormVarBTopak::ShowSunGeometry() {
    TBTopak *e = TreeElement();
    TVariantData *v = FindVariantData(Node());
    if (!e || !v)
        return;
    const bool was = bBusy;
    bBusy = true;
    kv::OpakSunViewInput in;
    in.Day = combo_Day->currentIndex() + 1;
    in.Month = combo_Mon->currentIndex() + 1;
    in.Minute = std::abs(scrollBar_SolPos->value());
    in.Latitude = v->VarData.Latitude;
    in.Longitude = v->VarData.Longitude;
    in.RefMeridian = v->VarData.RefMeridian;
    in.Orientation = static_cast<int>(NumberOf(edit_Orient->text()).value_or(0));
    in.Slope = static_cast<int>(NumberOf(edit_Slope->text()).value_or(90));
    kv::ProjectionGeometry &g = in.Geometry;
    g.Azimuth = e->Data.Azimuth;
    g.Width = NumberOf(edit_L->text()).value_or(0);
    g.Height = NumberOf(edit_H->text()).value_or(0);
    g.Horizon = chk_Horizont->isChecked();
    g.GroundDistance = NumberOf(CellText(grid_FsHorizontal, 9, 2)).value_or(0);
    for (int k = 0; k < 8; ++k) {
        g.SectorDistance[static_cast<std::size_t>(k)] =
            NumberOf(CellText(grid_FsHorizontal, k + 1, 1)).value_or(0);
        g.SectorHeight[static_cast<std::size_t>(k)] =
            NumberOf(CellText(grid_FsHorizontal, k + 1, 2)).value_or(0);
    }
    g.Overhang = chk_Overhang->isChecked();
    g.OverhangP = NumberOf(edit_OP->text()).value_or(0);
    g.OverhangA = NumberOf(edit_Oa->text()).value_or(0);
    g.OverhangB1 = NumberOf(edit_Ob1->text()).value_or(0);
    g.OverhangB2 = NumberOf(edit_Ob2->text()).value_or(0);
    g.SideFins = chk_Sidewing->isChecked();
    g.Fin1P = NumberOf(edit_SP1->text()).value_or(0);
    g.Fin1A = NumberOf(edit_Sa1->text()).value_or(0);
    g.Fin1B = NumberOf(edit_Sb1->text()).value_or(0);
    g.Fin2P = NumberOf(edit_SP2->text()).value_or(0);
    g.Fin2A = NumberOf(edit_Sa2->text()).value_or(0);
    g.Fin2B = NumberOf(edit_Sb2->text()).value_or(0);
    const kv::OpakSunView s = kv::ComputeOpakSunView(in);
    if (s.Minute != in.Minute)
        scrollBar_SolPos->setValue(-s.Minute);
    lb_geoPos->setText("Geo. pos.: Latitude: " + Q(kv::ShortestDecimal(in.Latitude)) +
                       "°   Longitude: " + Q(kv::ShortestDecimal(in.Longitude)) + "°");
    lb_Sunrise->setText(Q(s.lb_Sunrise));
    lb_Sunset->setText(Q(s.lb_Sunset));
    lb_CET->setText(Q(s.lb_CET));
    lb_Alt->setText(Q(s.lb_Alt));
    lb_Azimut->setText(Q(s.lb_Azimut));
    lb_Slope->setText("Slope: " + edit_Slope->text() + "°");
    lb_gamma->setText(Q(s.lb_gamma));
    lb_Fh->setText(Q(s.lb_Fh));
    lb_Fo->setText(Q(s.lb_Fo));
    lb_Fs->setText(Q(s.lb_Fs));
    lb_Fges->setText(Q(s.lb_Fges));
    lb_Fc->setText(Q(s.lb_Fc));
    auto *chart = chart_SolPos->chart();
    chart->removeAllSeries();
    auto *sun = new QScatterSeries;
    sun->setName("Sun");
    sun->append(static_cast<qreal>(s.Sun.x), static_cast<qreal>(s.Sun.y));
    auto *incident = new QScatterSeries;
    incident->setName("Incident");
    incident->append(in.Orientation, 0);
    auto *horizon = new QLineSeries;
    horizon->setName("Horizont Shading");
    for (const kv::SunViewPoint &p : s.HorizonProfile)
        horizon->append(static_cast<qreal>(p.x), static_cast<qreal>(p.y));
    chart->addSeries(sun);
    chart->addSeries(incident);
    chart->addSeries(horizon);
    chart->createDefaultAxes();
    if (!chart->axes(Qt::Horizontal).isEmpty()) {
        auto *x = qobject_cast<QValueAxis *>(chart->axes(Qt::Horizontal).first());
        if (x) {
            x->setRange(45, 315);
            x->setReverse(true);
        }
    }
    if (!chart->axes(Qt::Vertical).isEmpty())
        chart->axes(Qt::Vertical).first()->setRange(0, 90);
    chart->legend()->hide();
    pb_Win->setGeometry(s.FaceLeft, 2, std::max(s.FaceWidth, 1), std::max(s.FaceHeight, 1));
    static_cast<TSunFace *>(pb_Win)->SetView(s);
    bBusy = was;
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
    LoadFromElement(typed);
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

void TFormVarBTopak::ApplyMaterialToLayer(const TSchicht &layer) {
    gridSchichten->ApplyMaterialToLayer(layer);
}

void TFormVarBTopak::SetLayerColor(const TSchicht &layer) { gridSchichten->SetLayerColor(layer); }

// ---------------------------------------------------------------- registration

void RegisterOpakForm() { kvgui::RegisterEditorForm<TFormVarBTopak, TBTopak>(OpakEditorClass); }

// ---------------------------------------------------------------- sections

void TFormVarBTopak::NewSection() {
    const int shown = localBT.iBereich;
    localBT.Walls[static_cast<std::size_t>(shown)].NAME = S(editBereichName->text());
    localBT.Walls[static_cast<std::size_t>(shown)].AREA = S(editBereichA->text());
    gridSchichten->ReadLayerGrid(shown);
    if (localBT.Walls.empty())
        kv::FatalAssert("n > 0", Module, 0);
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
    gridSchichten->ReadLayerGrid(b);
    if (localBT.AnzahlBereiche() < 2) {
        kv::ShowMessage(
            "Not allowed to cut this section !\r\n\nWall must have a minimum of 1 section.");
        return;
    }
    bufferWand = localBT.Walls[static_cast<std::size_t>(b)];
    BereichPopup->findChild<QAction *>("miBereichInsert")->setEnabled(true);
    localBT.Walls.erase(localBT.Walls.begin() + b);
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
    localBT.Walls[static_cast<std::size_t>(b)] = bufferWand;
    LoadFromElement(localBT);
    UpdateBTopakForm();
    SetModified(true);
}
