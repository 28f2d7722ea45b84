// The opaque editor's shading page: horizon, overhang and fins with their rules, and
// the sun view.
#include "gui/opaque/OpaqueForm.h"

#include <QApplication>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QLocale>
#include <QPainter>
#include <QScatterSeries>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>

#include "core/opaque/OpaqueSunView.h"
#include "core/platform/UiPort.h"
#include "core/variant/VariantElement.h"
#include "core/window/WindowEditorRules.h"
#include "gui/ProjectionFields.h"
#include "gui/opaque/OpaqueFormParts.h"
#include "gui/results/ResultPage.h"

using namespace OpakParts;

namespace {

// The horizon grid's keys, on the grid and on its cell editor: Enter opens the cell, ',' becomes
// '.', only digits and '.' pass, and a cell holds at most 8 characters.
class HorizonKeys : public QObject {
public:
    // The grid is both the QObject parent, which deletes the filter along with it, and the table
    // whose current cell the filter consults.
    HorizonKeys(QTableWidget *grid) : QObject(grid), grid_(grid) {}
    // One filter serves two kinds of sender, told apart by the cast to QLineEdit: the grid while
    // its cells are closed, and the line edit of an open cell. Returning true swallows the key,
    // and returning false lets the receiver handle it as usual.
    bool eventFilter(QObject *obj, QEvent *event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        auto *editor = qobject_cast<QLineEdit *>(obj);
        // Enter is taken only from the grid. In an open editor it falls through to the control
        // character test below and passes, so the editor can still commit its text. On a cell that
        // is not editable the key is swallowed without effect.
        if (!editor && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            if (QTableWidgetItem *item = grid_->currentItem();
                item && (item->flags() & Qt::ItemIsEditable))
                grid_->editItem(item);
            return true;
        }
        const QString t = key->text();
        // Keys that carry no printable text must pass, or the arrows, Tab, Backspace (8) and
        // Delete (127) would stop working in the grid and its editor.
        if (t.isEmpty() || t[0].unicode() < 32 || t[0].unicode() == 127)
            return false;
        const QChar c = t[0];
        if (!(c.isDigit() || c == '.' || c == ','))
            return true;
        // A typed key replaces the selection of an open editor; a closed cell keeps its text.
        const QTableWidgetItem *item = grid_->currentItem();
        // Counts the characters that will remain once the key is typed. With "12345678" in an open
        // editor and three characters selected, 5 remain and the key passes; with nothing
        // selected, 8 remain and it is refused.
        const qsizetype held = editor ? editor->text().size() - editor->selectedText().size()
                                      : (item ? item->text().size() : 0);
        if (held >= 8)
            return true;
        // The replacement is sent to the same receiver, so it runs through this filter a second
        // time, now as '.', and reaches the widget from there. The recursion ends after that one
        // step, and the original comma is swallowed. sendEvent delivers at once and takes no
        // ownership, so the event can live on the stack.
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

// Puts the grid's key filter on each cell editor. Editors are created anew when a cell opens and
// receive the keys themselves, so a filter on the grid alone would not see what is typed into an
// open cell.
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
    // Not owned here; the filter is a child of the same grid as this delegate.
    QObject *keys_;
};

// The element's face in the sun view: lit, blue or dark, with the shadows of the horizon (olive)
// and of the overhang and the fins (grey) drawn over it.
class TSunFace : public QWidget {
public:
    explicit TSunFace(QWidget *parent) : QWidget(parent) { setObjectName("pb_Win"); }
    // Keeps its own copy of the view, so the caller's result may go out of scope before the
    // repaint that update() schedules.
    void SetView(const kv::OpakSunView &view) {
        view_ = view;
        update();
    }

protected:
    // The polygon points are used unscaled as widget pixels, so the shadows fit only while the
    // widget has the size that came with the same view. ShowSunGeometry therefore sets the
    // geometry and the view together.
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        const int c = view_.FaceColour;
        // The colour is packed with red in the lowest byte and blue in the third: 0xFF0000 splits
        // into red 0, green 0, blue 255 and paints blue.
        p.fillRect(rect(), QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
        p.setPen(Qt::black);
        for (std::size_t i = 0; i < view_.Shadows.size(); ++i) {
            QPolygonF poly;
            for (const kv::SunViewPoint &pt : view_.Shadows[i])
                poly << QPointF(static_cast<double>(pt.x), static_cast<double>(pt.y));
            // Only the first polygon can be the horizon's, and only while Fh is above zero. With
            // Fh at zero the first polygon is drawn grey like the others.
            const bool horizon = i == 0 && view_.Fh > 0;
            p.setBrush(horizon ? QColor(128, 128, 0) : QColor(128, 128, 128));
            p.drawPolygon(poly);
        }
    }

private:
    kv::OpakSunView view_;
};

} // namespace

// The order matters. The tab widget comes first because the tabs are its children, the builders
// then create the fields, and only after that can the key rules and connections be attached to
// them. Connecting last also means the starting values set by the builders, such as the slider's,
// trigger no handler.
void TFormVarBTopak::BuildShadingPage(QWidget *page) {
    auto *lay = new QHBoxLayout(page);
    auto *left = new QVBoxLayout;
    pc_Shading = new QTabWidget(page);
    pc_Shading->setObjectName("pc_Shading");
    // Every tab whole: a narrow window scrolls the page rather than the tabs.
    pc_Shading->setUsesScrollButtons(false);
    left->addWidget(pc_Shading, 1);
    lay->addLayout(left, 1);
    BuildHorizonTab();
    BuildOverhangTab();
    BuildSidewingTab();
    BuildFacadeSizeAndViewFactors(page, left);
    SetDistanceKeyRules();
    QWidget *sun = BuildSunView(page);
    // A wide window shares its width between the tabs and the sun's path.
    lay->addWidget(sun, 1);
    ConnectShadingFields();
    // In a low window the page scrolls rather than press the sun's panel together; in a narrow
    // one the sun's panel goes below the shading's tabs.
    kvgui::ScrollWhatItHolds(page, "scroll_Shading");
    kvgui::SideBySideWhereTheyFit(lay);
}

// The grid's layout is a contract with ShadingRules and ShowSunGeometry: row 0 holds the headings,
// rows 1 to 8 one sector each with distance in column 1 and height in column 2, and row 9 the
// ground distance in column 2. Moving a row means changing the cell indexes in those methods too.
void TFormVarBTopak::BuildHorizonTab() {
    auto *hor = new QWidget(pc_Shading);
    hor->setObjectName("ts_Horizontal");
    pc_Shading->addTab(hor, "       Horizontal       ");
    auto *hl = new QVBoxLayout(hor);
    chk_Horizont = Check(hor, "chk_Horizont", "Activate horizontal shading  Fh ");
    chk_H_DirRad_only =
        Check(hor, "chk_H_DirRad_only", "Calculate shading for direct radiation only ");
    lb_ON_h = Label(hor, "lb_ON_h", "ON");
    lb_NoHorizontShading = Label(hor, "lb_NoHorizontShading");
    auto *hc = new QHBoxLayout;
    hc->addWidget(chk_Horizont);
    hc->addWidget(lb_ON_h);
    hc->addStretch(1);
    hl->addLayout(hc);
    hl->addWidget(chk_H_DirRad_only);
    hl->addWidget(lb_NoHorizontShading);
    grid_FsHorizontal = new QTableWidget(10, 3, hor);
    grid_FsHorizontal->setObjectName("grid_FsHorizontal");
    grid_FsHorizontal->horizontalHeader()->hide();
    grid_FsHorizontal->verticalHeader()->hide();
    SetCell(grid_FsHorizontal, 0, 0, "         Sector");
    SetCell(grid_FsHorizontal, 0, 1, " Distance d [m]");
    SetCell(grid_FsHorizontal, 0, 2, "  Height h [m]");
    // Enabled without the editable flag makes these cells read-only; HorizonKeys looks at the same
    // flag before it opens a cell on Enter.
    for (int c = 0; c < 3; ++c)
        grid_FsHorizontal->item(0, c)->setFlags(Qt::ItemIsEnabled);
    // The sector names stay blank here because they depend on the orientation; ShadingRules fills
    // them in.
    for (int r = 1; r < 10; ++r) {
        SetCell(grid_FsHorizontal, r, 0, "");
        grid_FsHorizontal->item(r, 0)->setFlags(Qt::ItemIsEnabled);
    }
    SetCell(grid_FsHorizontal, 9, 1, "");
    grid_FsHorizontal->item(9, 1)->setFlags(Qt::ItemIsEnabled);
    // The ground distance's caption lies over the last row's first two cells.
    panel_Fh2 = Label(grid_FsHorizontal, "panel_Fh2", "Ground distance :                  g [m]");
    grid_FsHorizontal->setSpan(9, 0, 1, 2);
    grid_FsHorizontal->setCellWidget(9, 0, panel_Fh2);
    // Widens the first column until the caption fits across the two spanned cells with 4 pixels to
    // spare. A caption of 190 pixels over a second column of 100 needs at least 94 in the first; a
    // column already wider keeps its width.
    grid_FsHorizontal->setColumnWidth(
        0, std::max(grid_FsHorizontal->columnWidth(0),
                    panel_Fh2->sizeHint().width() - grid_FsHorizontal->columnWidth(1) + 4));
    // A single filter object is shared: installed on the grid for closed cells, and handed to the
    // delegate for the editors.
    auto *horizonKeys = new HorizonKeys(grid_FsHorizontal);
    grid_FsHorizontal->installEventFilter(horizonKeys);
    grid_FsHorizontal->setItemDelegate(new HorizonDelegate(grid_FsHorizontal, horizonKeys));
    hl->addWidget(grid_FsHorizontal, 1);
    panel_Fh1 = Panel(hor, "panel_Fh1");
    auto *hs = new QHBoxLayout(panel_Fh1);
    // The labels are named from 1 but stored from 0, so lb_HS1 is lb_HS[0]. ShadingRules writes
    // indexes 0 to 8 and relies on all nine being present in this order.
    for (int k = 1; k <= 9; ++k) {
        const std::string name = "lb_HS" + std::to_string(k);
        QLabel *l = Label(panel_Fh1, name.c_str());
        hs->addWidget(l);
        lb_HS.push_back(l);
    }
    auto *ori = new QHBoxLayout;
    lb_OriSA = Label(hor, "lb_OriSA");
    lb_OriHor = Label(hor, "lb_OriHor");
    lb_OriSU = Label(hor, "lb_OriSU");
    ori->addWidget(lb_OriSA);
    ori->addWidget(lb_OriHor);
    ori->addWidget(lb_OriSU);
    hl->addWidget(panel_Fh1);
    hl->addLayout(ori);
    lb_VF_H = Label(hor, "lb_VF_H");
    hl->addWidget(lb_VF_H);
}

void TFormVarBTopak::BuildOverhangTab() {
    auto *over = new QWidget(pc_Shading);
    over->setObjectName("ts_Overhang");
    pc_Shading->addTab(over, "        Overhang       ");
    auto *ol = new QVBoxLayout(over);
    chk_Overhang = Check(over, "chk_Overhang", "Activate overhang projection shading  Fo ");
    lb_ON_o = Label(over, "lb_ON_o", "ON");
    lb_NoOverShading = Label(over, "lb_NoOverShading");
    lb_OriOver = Label(over, "lb_OriOver");
    ol->addWidget(chk_Overhang);
    ol->addWidget(lb_ON_o);
    ol->addWidget(lb_NoOverShading);
    ol->addWidget(lb_OriOver);
    panel_Fo1 = Panel(over, "panel_Fo1");
    panel_Fo2 = Panel(over, "panel_Fo2");
    // Each distance: its caption, its symbol in the picture, its field.
    auto *fo = new QGridLayout(panel_Fo1);
    // The fields must exist before the table below, which copies their pointers.
    edit_OP = Edit(panel_Fo1, "edit_OP");
    edit_Oa = Edit(panel_Fo1, "edit_Oa");
    edit_Ob1 = Edit(panel_Fo1, "edit_Ob1");
    edit_Ob2 = Edit(panel_Fo1, "edit_Ob2");
    const std::tuple<const char *, const char *, QLineEdit *> overhang[] = {
        {"Width overhang", "P [m]", edit_OP},
        {"Top distance", "a [m]", edit_Oa},
        {"Left distance", "b1 [m]", edit_Ob1},
        {"Right distance", "b2 [m]", edit_Ob2}};
    for (int r = 0; r < 4; ++r) {
        const auto &[caption, symbol, field] = overhang[r];
        QLabel *l = Label(panel_Fo1, nullptr, caption);
        // A grid layout does not link a caption to its field, so the link is set by hand. The form
        // layouts used for the fins and the facade size do it themselves when a row is added with
        // a text.
        l->setBuddy(field);
        fo->addWidget(l, r, 0);
        fo->addWidget(Label(panel_Fo1, nullptr, symbol), r, 1);
        fo->addWidget(field, r, 2);
    }
    ol->addWidget(panel_Fo1);
    ol->addWidget(panel_Fo2);
    lb_VF_O = Label(over, "lb_VF_O");
    ol->addWidget(lb_VF_O);
    ol->addStretch(1);
}

// Each fin has its own panel, but one switch governs both: ShadingRules shows or hides the two
// panels together.
void TFormVarBTopak::BuildSidewingTab() {
    auto *side = new QWidget(pc_Shading);
    side->setObjectName("ts_Sidewing");
    pc_Shading->addTab(side, "        Sidewings      ");
    auto *sl = new QVBoxLayout(side);
    chk_Sidewing = Check(side, "chk_Sidewing", "Activate sidewing projection shading  Fs ");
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
}

// The facade size sits below the tabs rather than inside one, because overhang and fins both need
// it. ShadingRules shows the panel only while one of those two tabs is open and its switch is on;
// the view factors beneath it are not tied to that.
void TFormVarBTopak::BuildFacadeSizeAndViewFactors(QWidget *page, QVBoxLayout *left) {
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
}

void TFormVarBTopak::SetDistanceKeyRules() {
    // Each field gets its own filter with the field as parent, so the filter is deleted together
    // with the field.
    for (QLineEdit *e : {edit_H, edit_L, edit_OP, edit_Oa, edit_SP1, edit_SP2, edit_Sa11, edit_Sa22,
                         edit_Sb1, edit_Sb2})
        e->installEventFilter(new KeyFilter(KeyFilter::Float, e));
    // The distances that may lie left of or below the facade edge.
    for (QLineEdit *e : {edit_Ob1, edit_Ob2, edit_Sa1, edit_Sa2})
        e->installEventFilter(new KeyFilter(KeyFilter::Signed, e));
}

// Only builds and returns the panel; BuildShadingPage puts it into the layout. The texts and the
// chart stay without values until ShowSunGeometry runs.
QWidget *TFormVarBTopak::BuildSunView(QWidget *page) {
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
    // The view starts on 1 June: index 0 is day 1 and index 5 the sixth month. ShowSunGeometry
    // adds 1 to both indexes.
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
    // The slider holds the minute of the day negated, so time runs from right to left: -720 in the
    // middle is noon, the left end is minute 1440 and the right end minute 0. This matches the
    // chart, whose reversed azimuth axis has the west on the left.
    scrollBar_SolPos->setRange(-1440, 0);
    scrollBar_SolPos->setValue(-720);
    su->addWidget(scrollBar_SolPos);
    auto *texts = new QGridLayout;
    // Runs parallel to the list of targets below: the same position in both arrays gives a label
    // its object name and its member. An entry added to one needs its partner in the other and a
    // new loop bound.
    const char *names[] = {"lb_Sunrise", "lb_Sunset", "lb_CET",     "lb_Alt", "lb_Azimut",
                           "lb_Slope",   "lb_gamma",  "lb_Fh",      "lb_Fo",  "lb_Fs",
                           "lb_Fges",    "lb_Fc",     "lb_OriSide2"};
    QLabel **targets[] = {&lb_Sunrise, &lb_Sunset, &lb_CET,     &lb_Alt, &lb_Azimut,
                          &lb_Slope,   &lb_gamma,  &lb_Fh,      &lb_Fo,  &lb_Fs,
                          &lb_Fges,    &lb_Fc,     &lb_OriSide2};
    // Three labels to a row: label 7, lb_Fh, lands in row 2, column 1.
    for (int i = 0; i < 13; ++i) {
        *targets[i] = Label(sun, names[i]);
        texts->addWidget(*targets[i], i / 3, i % 3);
    }
    lb_gamma->setVisible(false);
    // F-pro's value stands beside its fixed caption.
    auto *fpro = new QHBoxLayout;
    // lb_Fges is entry 10 of the list, so the loop has put it in row 3, column 1. It is taken out
    // and returned to the same cell inside a small layout with its caption; reordering the list
    // means changing the 10 below.
    QLabel *fproCaption = Label(sun, nullptr, "F-pro :");
    fproCaption->setBuddy(lb_Fges);
    texts->removeWidget(lb_Fges);
    fpro->addWidget(fproCaption);
    fpro->addWidget(lb_Fges, 1);
    texts->addLayout(fpro, 10 / 3, 10 % 3);
    su->addLayout(texts);
    // This panel has no layout, since ShowSunGeometry places the face in it by pixel coordinates.
    // The face is created after the frame and so is stacked above it.
    auto *panelWindow = Panel(sun, "panel_window");
    panelWindow->setFixedSize(130, 90);
    auto *frm = Panel(panelWindow, "FrmWin");
    frm->setStyleSheet("background: grey");
    pb_Win = new TSunFace(panelWindow);
    su->addWidget(panelWindow);
    return sun;
}

// Handlers stay silent while bBusy is set. textChanged and itemChanged also fire when the program
// writes a value, so code that fills the form must set the flag or its writes count as edits by
// the user.
void TFormVarBTopak::ConnectShadingFields() {
    auto changed = [this] {
        if (!bBusy)
            DataChanged();
    };
    for (QLineEdit *e : {edit_H, edit_L, edit_OP, edit_Oa, edit_Ob1, edit_Ob2, edit_SP1, edit_SP2,
                         edit_Sa1, edit_Sa11, edit_Sa2, edit_Sa22, edit_Sb1, edit_Sb2})
        connect(e, &QLineEdit::textChanged, this, changed);
    connect(grid_FsHorizontal, &QTableWidget::itemChanged, this, changed);
    // clicked, unlike toggled, is not emitted by setChecked, so only a real click gets here and
    // not a switch set by the program. The form is brought up to date before the change is
    // reported.
    for (QCheckBox *c : {chk_Horizont, chk_H_DirRad_only, chk_Overhang, chk_Sidewing})
        connect(c, &QCheckBox::clicked, this, [this] {
            panel_orient->setVisible(false);
            if (bBusy)
                return;
            UpdateBTopakForm();
            DataChanged();
        });
    // Whether the facade size shows depends on the open tab, so turning to another tab refreshes
    // the form. Nothing is reported as changed, as no input has altered.
    connect(pc_Shading, &QTabWidget::currentChanged, this, [this] {
        if (!bBusy)
            UpdateBTopakForm();
    });
    // Time and date only steer the view, so moving them redraws the sun without reporting a change
    // of the element.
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

// Brings the page in line with orientation, slope and switches. The slope rule comes before the
// visibility steps because it may untick the switches they read. The method does not set bBusy
// itself, so the texts it writes into fields and cells can be reported as changes unless the
// caller has set the flag.
void TFormVarBTopak::ShadingRules() {
    lb_NoHorizontShading->setVisible(false);
    lb_NoOverShading->setVisible(false);
    lb_NoSideShading->setVisible(false);
    const int choice = comboOrient->currentIndex();
    if (choice >= 0 && choice <= 8) {
        // The compass labels of the listed orientations are the window editor's.
        const OrientationLabels labels = OrientationLabelsFor(choice, {});
        lb_OriHor->setText(Q(labels.Hor));
        lb_OriSA->setText(Q(labels.SA));
        lb_OriSU->setText(Q(labels.SU));
        lb_OriOver->setText(Q(labels.Over));
        lb_OriSide1->setText(Q(labels.Over));
        if (choice == 0) {
            edit_Orient->setVisible(false);
            edit_Slope->setVisible(false);
            comboNeigung->setEnabled(false);
        }
    } else if (choice == 9) {
        // Entry 9 takes its labels from the typed angle instead of the list. Text that is not a
        // number is passed on as -1 for the sector name, while the angle label shows it as typed.
        lb_OriHor->setText(edit_Orient->text() + "°");
        lb_OriSA->clear();
        lb_OriSU->clear();
        lb_OriOver->setText(Q(kv::OpakSectorText(NumberOf(edit_Orient->text()).value_or(-1))));
        lb_OriSide1->setText(lb_OriOver->text());
    }
    // Copied after both branches, so the label in the sun panel matches the fins tab whichever
    // branch has set it.
    lb_OriSide2->setText(lb_OriSide1->text());

    // An empty or unreadable slope leaves the rule out altogether. The comparison drops the
    // fraction: 90.7 still counts as 90, while 89.9 becomes 89 and switches the shading off.
    const std::optional<Real> slope = NumberOf(edit_Slope->text());
    if (slope && static_cast<int>(*slope) != 90) {
        // Told once, when a switch that was open meets the rule.
        bool told = false;
        // This has to be read before the switches are cleared below. On the next pass they are
        // unticked, so the message does not come again.
        for (const QCheckBox *c : {chk_Horizont, chk_Overhang, chk_Sidewing})
            told = told || (c->isChecked() && !kvgui::GreyedByRule(c));
        if (told)
            kv::CurrentUi().MessageBox(
                "WARNING",
                "Horizontal-, overhang-, and sidewing shading will be ignored \r\nwhen using "
                "non-perpendicular orientations!",
                kv::MsgIcon::Warning, kv::MsgButtons::Ok);
        // The rule's result is shown, no choice of the user: the element keeps its switches and
        // its run applies the same rule.
        for (QCheckBox *c : {chk_Horizont, chk_Overhang, chk_Sidewing}) {
            const QSignalBlocker quiet(c);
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

    // An unreadable orientation counts as 0, and a fraction is cut off. The eight names go to grid
    // rows 1 to 8, below the headings, and the nine marks to the labels under the grid.
    const kv::OpakSectorLabels sectors =
        kv::OpakHorizonSectors(static_cast<int>(NumberOf(edit_Orient->text()).value_or(0)));
    for (int k = 0; k < 8; ++k)
        SetCell(grid_FsHorizontal, k + 1, 0, Q(sectors.Rows[static_cast<std::size_t>(k)]));
    for (int k = 0; k < 9; ++k)
        lb_HS[static_cast<std::size_t>(k)]->setText(Q(sectors.Marks[static_cast<std::size_t>(k)]));

    // Hidden first and shown again only by the tab that needs it, so the panel does not linger
    // after a change to the horizon tab.
    panel_HL->setVisible(false);
    const bool horizon = chk_Horizont->isChecked();
    for (QWidget *w :
         std::initializer_list<QWidget *>{grid_FsHorizontal, chk_H_DirRad_only, panel_Fh1,
                                          panel_Fh2, lb_ON_h, lb_OriSA, lb_OriHor, lb_OriSU})
        w->setVisible(horizon);
    // The open tab is recognised by its object name, so the names given in the builders must stay
    // the same as the ones compared here.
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
    // Unlike in the sun view, the numbers are handed over without a fallback, so an empty field is
    // not turned into a distance of 0.
    kv::OpakDistanceInput distances;
    distances.Overhang = over;
    distances.SideFins = side;
    distances.B = NumberOf(edit_L->text());
    distances.H = NumberOf(edit_H->text());
    distances.B1 = NumberOf(edit_Ob1->text());
    distances.B2 = NumberOf(edit_Ob2->text());
    distances.A1 = NumberOf(edit_Sa1->text());
    distances.A2 = NumberOf(edit_Sa2->text());
    // Indexed by the correction's Field value, so the order here must follow that enumeration. The
    // limits are worked out once from the values read above; a corrected text does not influence
    // the other corrections of the same pass.
    QLineEdit *const fields[] = {edit_Ob1, edit_Ob2, edit_Sa1, edit_Sa2};
    for (const kv::OpakDistanceCorrection &c : kv::OpakDistanceLimits(distances)) {
        kv::CurrentUi().MessageBox("ERROR", c.Message, kv::MsgIcon::Error, kv::MsgButtons::Ok);
        fields[static_cast<int>(c.Field)]->setText(Q(c.Text));
    }
    // The tab is addressed by position, so the shading page must remain the third page of
    // PageControl.
    PageControl->setTabText(2, horizon || over || side ? " Shading = ON " : " Shading = OFF ");
}

// Recomputes the whole sun view from what the form shows now, so entries take effect before they
// are stored. Only the element's azimuth and the variant's location come from the data. Without an
// element or a variant, the last picture is left standing.
void TFormVarBTopak::ShowSunGeometry() {
    TBTopak *e = TreeElement();
    TVariantData *v = FindVariantData(Node());
    if (!e || !v)
        return;
    // The flag is saved and put back rather than cleared at the end, so a caller that was already
    // busy stays busy. It is needed here because the slider may be moved below, and its handler
    // would call this method again.
    const bool was = bBusy;
    bBusy = true;
    kv::OpakSunViewInput in;
    in.Day = combo_Day->currentIndex() + 1;
    in.Month = combo_Mon->currentIndex() + 1;
    // Undoes the slider's negation: -480 becomes minute 480, which is 8 o'clock.
    in.Minute = std::abs(scrollBar_SolPos->value());
    in.Latitude = v->VarData.Latitude;
    in.Longitude = v->VarData.Longitude;
    in.RefMeridian = v->VarData.RefMeridian;
    in.Orientation = static_cast<int>(NumberOf(edit_Orient->text()).value_or(0));
    // A missing slope is taken as 90, an upright wall, whereas the other missing numbers count as
    // 0.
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
    // The calculation may settle on another minute than the one asked for; the slider then
    // follows, so that it agrees with the texts and the picture.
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
    // Removing the series also deletes them, and the chart takes ownership of the new ones when
    // they are added, so none needs deleting here.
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
    // Default axes are made from the series present, so this must follow addSeries. It also
    // replaces the earlier axes, which is why range, direction and ticks are set afresh on each
    // call.
    chart->createDefaultAxes();
    auto *x = qobject_cast<QValueAxis *>(chart->axes(Qt::Horizontal).value(0));
    auto *y = qobject_cast<QValueAxis *>(chart->axes(Qt::Vertical).value(0));
    if (x && y) {
        // The range runs from north-east (45) to north-west (315), and reversing it puts
        // north-west on the left, in line with the compass caption below the chart.
        x->setRange(45, 315);
        x->setReverse(true);
        y->setRange(0, 90);
        // Angles read in degrees: the azimuth by the eighths of the compass, the altitude by a
        // third of the right angle.
        for (auto [axis, step] : {std::pair{x, 45.0}, {y, 30.0}}) {
            // Dynamic ticks are counted from the anchor in steps of the interval. From 0 this
            // gives 45, 90 and so on up to 315 for the azimuth, and 0, 30, 60 and 90 for the
            // altitude.
            axis->setTickType(QValueAxis::TicksDynamic);
            axis->setTickAnchor(0);
            axis->setTickInterval(step);
            axis->setLabelFormat(QString::fromUtf8("%.0f°"));
        }
    }
    // Localised labels keep the degree sign of their format; the numbers stay plain.
    chart->setLocalizeNumbers(true);
    chart->setLocale(QLocale::c());
    chart->legend()->hide();
    // A face with no width or height still gets one pixel, so the widget never has an empty
    // geometry.
    pb_Win->setGeometry(s.FaceLeft, 2, std::max(s.FaceWidth, 1), std::max(s.FaceHeight, 1));
    // The cast is unchecked and holds because BuildSunView creates pb_Win as a TSunFace.
    static_cast<TSunFace *>(pb_Win)->SetView(s);
    bBusy = was;
}
