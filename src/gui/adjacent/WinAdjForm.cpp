/*
 * Builds and drives the editor of a window set in a wall between two zones: its values, shading
 * and timetable, glazing optics, and the last run's results. Editing works on the copy `localWin`:
 * LoadFromElement fills the controls from it and notes what they show, and StoreToElement reads
 * them back, keeping the held value where nothing was touched. ValidateAndAccept checks the input,
 * takes it into the copy, reloads the controls and hands the copy on. Results come from the
 * element in the tree, not from the copy. While code fills controls it sets `bBusy`, so their
 * signals neither recalculate nor mark the window as modified.
 */
#include "gui/adjacent/WinAdjForm.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHorizontalBarSeries>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>
#include <QWindowStateChangeEvent>
#include <algorithm>
#include <functional>
#include <optional>

#include "core/adjacent/AdjWindowLibrary.h"
#include "core/adjacent/AdjWindowViews.h"
#include "core/adjacent/AdjacentElement.h"
#include "core/base/Expression.h"
#include "core/base/Numbers.h"
#include "core/platform/FatalAssert.h"
#include "core/platform/Globals.h"
#include "core/platform/MessageList.h"
#include "core/platform/RunState.h"
#include "core/platform/UiPort.h"
#include "core/results/SeriesResultTable.h"
#include "core/shell/CommandGate.h"
#include "core/shell/ShellProject.h"
#include "core/shell/ShellTexts.h"
#include "core/tree/NodeDescr.h"
#include "core/variant/ResultInputs.h"
#include "core/variant/VariantElement.h"
#include "core/window/WindowLibrary.h"
#include "core/zone/ZoneElement.h"
#include "core/zone/ZoneEngine.h"
#include "gui/ChartAxes.h"
#include "gui/ChartViews.h"
#include "gui/DocumentViewer.h"
#include "gui/EditorWidgets.h"
#include "gui/MarkedSiblingsWatch.h"
#include "gui/SqueezeLabel.h"
#include "gui/TreeWindow.h"
#include "gui/adjacent/BTAdjForm.h"
#include "gui/adjacent/OrientationLists.h"
#include "gui/resources/Pictures.h"
#include "gui/results/ResultPage.h"
#include "gui/schedule/HourlyChart.h"
#include "gui/schedule/ScheduleGrid.h"

namespace {
// The place named in the fatal stops of this form, when the wall above the window, its editor or
// the tree's element is not of the expected kind.
constexpr const char *AdjWindowFormModule = "SrcSim\\UForm_AdjWin";

// The element holds its texts as Latin-1 bytes and the controls hold Unicode, so element texts
// pass through this pair. Literals with signs such as "²" are UTF-8 in the source and must not go
// through FromLatin1, which would turn that sign into two characters.
QString FromLatin1(const std::string &s) { return QString::fromLatin1(s.c_str()); }
std::string ToLatin1(const QString &s) { return s.toLatin1().toStdString(); }

using kvgui::Button;
using kvgui::Edit;
using kvgui::Label;

// The order is that of the rows in ADJOpticalTexts and of the chart's series: title r stands in
// grid row r + 1 and belongs to series r. A change of order here must be made there too.
const char *const OpticalRowTitles[] = {" Total Transmission", " Reflection (Front)",
                                        " Reflection (Back)",  " Absorption Pane 1",
                                        " Absorption Pane 2",  " Absorption Pane 3"};
// Ten angles in steps of 10 degrees, then the hemispherical value: eleven columns, with column c
// of the optics in grid column c + 1.
const char *const OpticalColumnTitles[] = {"      0", "     10", "     20", "     30",
                                           "     40", "     50", "     60", "     70",
                                           "     80", "     90", "  Hemis."};

// A key filter given as a rule on the field and the typed character: true drops the key.
class KeyRule : public QObject {
public:
    KeyRule(kvgui::FieldRule rule, QObject *parent) : QObject(parent), rule_(std::move(rule)) {}
    // On an object that is no line edit the cast hands a null pointer on. The verdict of the rule
    // is returned as the filter's own, so true keeps the event from the edit.
    bool eventFilter(QObject *obj, QEvent *event) override {
        return kvgui::JudgeFieldEvent(qobject_cast<QLineEdit *>(obj), event, rule_);
    }

private:
    kvgui::FieldRule rule_;
};

// The optical cells take digits and a point, at most eight characters.
class OpticalCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // A typed comma becomes a point, so "0,75" is entered as "0.75". The empty QChar stands for a
    // refused character, which leaves no way to type a minus sign or an exponent. Texts set by
    // code, such as library values, do not pass this rule.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &) const override {
        auto *e = new QLineEdit(parent);
        e->setObjectName("grid_opticalPropEditor");
        // The filter is a child of the editor, so it goes when the view deletes the editor after
        // the cell is done.
        e->installEventFilter(new KeyRule(
            {[](QChar c) { return c == ','                  ? QChar('.')
                                  : c.isDigit() || c == '.' ? c
                                                            : QChar(); },
             [](const QString &text) { return text.size() <= 8; }},
            e));
        return e;
    }
};

// Keeps a table as high as all its rows, and its sideways scroll bar where that shows, and no
// wider than its columns.
class WholeRows : public QObject {
public:
    // Fits at once, because the table may be laid out before its first Resize or Show event
    // reaches the filter. Column widths and rows should be set before this object is made.
    explicit WholeRows(QTableWidget *table) : QObject(table), table_(table) { Fit(); }
    // Returns false so that the table still handles the events itself; the filter only adds the
    // fitting.
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            Fit();
        return false;
    }

private:
    // Compares the columns' total width with the width inside the frame to learn whether the
    // sideways bar shows, then adds that bar's height to the rows. With 210 pixels of rows, a
    // frame of 1 and a bar of 15, the height is 212 without the bar and 227 with it.
    void Fit() {
        const bool sideways =
            table_->horizontalHeader()->length() > table_->width() - 2 * table_->frameWidth();
        const int height = table_->verticalHeader()->length() + 2 * table_->frameWidth() +
                           (sideways ? table_->horizontalScrollBar()->sizeHint().height() : 0);
        // Setting the height raises a new Resize event, which leads back here. The height is set
        // only when it differs, so the chain ends after the first correction.
        if (table_->minimumHeight() != height || table_->maximumHeight() != height)
            table_->setFixedHeight(height);
        table_->setMaximumWidth(table_->horizontalHeader()->length() + 2 * table_->frameWidth());
    }
    QTableWidget *table_;
};

// Copied shading lines, shared by the editors of windows between zones.
constexpr const char *ShadingKind = "ADJWIN";
// One buffer is made at the first call and lives as long as the program, so a line copied in one
// window can be inserted in another even after the first has been closed.
std::shared_ptr<TScheduleLineBuffer> ShadingLineBuffer() {
    static auto buffer = std::make_shared<TScheduleLineBuffer>();
    return buffer;
}

// The optical grid: Enter opens the current cell's editor; leaving the grid for another control
// clears its selection (a popup of the grid keeps it for "Clear selected line").
class OpticalGridKeys : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *obj, QEvent *event) override {
        auto *grid = qobject_cast<QTableWidget *>(obj);
        if (!grid)
            return false;
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Without a current cell the key goes on to the table. Otherwise it is taken here, so
            // that the view does not handle Enter a second time after the cell's editor has
            // opened.
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && grid->currentIndex().isValid()) {
                grid->edit(grid->currentIndex());
                return true;
            }
        } else if (event->type() == QEvent::FocusOut &&
                   static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason) {
            QPointer<QTableWidget> guarded(grid);
            // The new focus widget is looked up one turn of the event loop later, when the change
            // of focus is complete. A cell's editor is a child of the grid, so opening one keeps
            // the selection. When nothing in the application has the focus, the selection is
            // cleared as well.
            QTimer::singleShot(0, grid, [guarded] {
                QWidget *now = QApplication::focusWidget();
                if (guarded && now != guarded && !guarded->isAncestorOf(now))
                    guarded->clearSelection();
            });
        }
        return false;
    }
};

// An edit's title, whose blanks align the units; they shorten rather than widen the page.
QLabel *Title(QWidget *parent, const char *text) {
    return new TSqueezeLabel(QString::fromUtf8(text), parent);
}

// With only the enabled flag set, the cell can be neither edited nor selected by the user. Code
// may still change its text, as the monthly table does.
QTableWidgetItem *FixedCell(const QString &text) {
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}

// A cell that was never given an item reads as an empty text.
QString CellText(const QTableWidget *grid, int row, int column) {
    const QTableWidgetItem *item = grid->item(row, column);
    return item ? item->text() : QString();
}

} // namespace

// ---------------------------------------------------------------- construction

TFormWinAdj::TFormWinAdj(TFElementeTree *owner, TADJWindow &element, kv::TreeNode *node,
                         QWidget *parent)
    : TEditorOf(owner, element, node, ADJWindowEditorClass, parent) {
    // Raised here and lowered in the destructor, so the count is that of the editors alive.
    ++ADJWindowFormCount;
    SelectNodeWhenActivated();
    const kvgui::EditorPages frame =
        kvgui::BuildElementEditorFrame(this, "Adjacent Window", "PageControl1",
                                       {{"ts_General", " General Settings "},
                                        {"ts_Optical", " Optical Properties "},
                                        {"ts_Results", "Results"}});
    PageControl1 = frame.control;
    // The three pages are filled before anything is loaded or connected across them: handlers of
    // the general page write to the labels and the chart of the optical page.
    BuildGeneralPage(frame.pages[0]);
    BuildOpticalPage(frame.pages[1]);
    BuildResultPage(frame.pages[2]);
    // In a low window the pages scroll rather than press their controls together.
    kvgui::ScrollWhatItHolds(frame.pages[0], "scroll_General");
    kvgui::ScrollWhatItHolds(frame.pages[1], "scroll_Optical");
    kvgui::ScrollWhatItHolds(frame.pages[2], "scroll_Results", kvgui::Scrolls::Height);
    // In a narrow one the shading pages go below the window's values rather than cut them, the
    // chart of the months below their table.
    kvgui::SideBySideWhereTheyFit(frame.pages[0]->findChild<QBoxLayout *>("columns_General"));
    kvgui::SideBySideWhereTheyFit(frame.pages[2]->findChild<QBoxLayout *>("columns_Mon"));
    // The window's client area is the smallest size it takes.
    SetMinimumClientSize(QSize(691, 477));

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

    connect(btn_Help, &QPushButton::clicked, this,
            [] { ShowHelpDocument(QString::fromStdString(StartFolder.string()), "window.pdf"); });
    connect(btnUebernehmenAllgData, &QPushButton::clicked, this,
            [this] { TransferToMarkedWindows(); });
    // The transfer button is in view while a window between zones of the variant is marked.
    new TMarkedSiblingsWatch(this, btnUebernehmenAllgData, [this] {
        // From the window's node it goes up to the wall and on to the folder of walls, then looks
        // at the children of each wall. TransferToMarkedWindows walks the same way, so the button
        // shows when the transfer has a target. This window counts too if it is marked.
        bool marked = false;
        kv::TreeNode *wall = Node() ? Node()->Parent() : nullptr;
        kv::TreeNode *folder = wall ? wall->Parent() : nullptr;
        for (std::size_t i = 0; folder && i < folder->Count() && !marked; ++i)
            for (std::size_t k = 0; k < folder->Item(i)->Count(); ++k)
                if (auto *w = dynamic_cast<TADJWindow *>(NodeElement(folder->Item(i)->Item(k)));
                    w && w->IsMarked())
                    marked = true;
        return marked;
    });

    // The window library's glazing list.
    std::vector<std::string> lines;
    ReadADJWindowLibrary(StartFolder, lines);
    // The position in this list is what the element stores as CHOICE, and entry 0 is treated as
    // the user-defined glazing. Adding the first entry to the empty list makes it current, and
    // that can already call GlazingChosen, so the optical page must exist by now.
    for (const std::string &entry : ADJGlazingChoices(lines))
        combo_Auswahl->addItem(FromLatin1(entry));
    // EnableOrientation switches the slope along with the orientation. The slope is therefore
    // disabled after it, not before, when entry 0, "Horizontal", is chosen, since a horizontal
    // window has no slope to pick.
    EnableOrientation(chkOrientDiff->isChecked());
    if (comboOrient->currentIndex() == 0)
        comboNeigung->setEnabled(false);
    PageControl1->setCurrentIndex(0);
}

TFormWinAdj::~TFormWinAdj() { --ADJWindowFormCount; }

// The element in the tree, which carries the run's results, as opposed to the working copy
// `localWin`. It is null when the node is missing or holds another kind of element.
TADJWindow *TFormWinAdj::TreeElement() const {
    return dynamic_cast<TADJWindow *>(NodeElement(Node()));
}

// Connecting comes last because it reaches the controls made by all three builders before it, the
// shading edits and radio buttons included.
void TFormWinAdj::BuildGeneralPage(QWidget *page) {
    auto *outer = new QVBoxLayout(page);
    auto *lay = new QHBoxLayout;
    lay->setObjectName("columns_General");
    outer->addLayout(lay, 3);
    lay->addLayout(BuildWindowValues(page), 3);
    lay->addWidget(BuildExternalShading(page), 2);
    BuildTimetable(page, outer);
    ConnectGeneralPage();
}

QFormLayout *TFormWinAdj::BuildWindowValues(QWidget *page) {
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
    editArea->installEventFilter(
        new KeyRule({[](QChar c) { return c == ',' ? QChar('.') : c; }, {}}, editArea));
    labelACalc = Label(page, "labelACalc");
    combo_Auswahl = new QComboBox(page);
    combo_Auswahl->setObjectName("combo_Auswahl");
    // The library's long entries show in the open list, not in the page's width.
    combo_Auswahl->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo_Auswahl->setMinimumContentsLength(12);
    edit_U = Edit(page, "edit_U", 5, 1);
    edit_Uf = Edit(page, "edit_Uf", 5, 1);
    edit_Ff = Edit(page, "edit_Ff", 6, 1);
    editFSI = Edit(page, "editFSI", 6, 1);
    // The "$$$" stays in both labels until UpdateForm can first work out the two areas from a
    // readable area and frame share.
    lb_Aglazing = Label(page, "lb_Aglazing", "Glazing Area: $$$ [m²]");
    lb_Aframe = Label(page, "lb_Aframe", "Frame Area: $$$ [m²]");
    left->addRow(" Window Indication:", editName);
    left->addRow("Comment:", editComm);
    left->addRow(chkOrientDiff);
    left->addRow(label_Orient, comboOrient);
    left->addRow(label_Neigung, comboNeigung);
    left->addRow("Total Window Area:", editArea);
    left->addRow("", labelACalc);
    // The glazing's list takes the form's width: a library entry is a long line.
    left->addRow(Label(page, nullptr, "Glazing-Type:"));
    left->addRow(combo_Auswahl);
    left->addRow(
        Title(page, "U-Value Glazing:                                          Ug [W/m²K]"),
        edit_U);
    left->addRow(
        Title(page, "U-Value Frame:                                             Uf [W/m²K]"),
        edit_Uf);
    left->addRow(Title(page, "Area Frame / Window * 100%                                Ff [%]"),
                 edit_Ff);
    left->addRow(Title(page, "Inside Shading Factor (1.0 = total shading)            Fsi [-]"),
                 editFSI);
    left->addRow(lb_Aglazing);
    left->addRow(lb_Aframe);
    return left;
}

QTabWidget *TFormWinAdj::BuildExternalShading(QWidget *page) {
    // External shading: the factor's mode and values, and the geometry pages, which are inputs
    // of this form only.
    PageControl_Verschattung = new QTabWidget(page);
    PageControl_Verschattung->setObjectName("PageControl_Verschattung");
    BuildShadingFactorTab();
    BuildShadingGeometryTabs();
    return PageControl_Verschattung;
}

void TFormWinAdj::BuildShadingFactorTab() {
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
        // The button's id is the value stored as SHADING: 0 for the fixed value, 1 for the one
        // depending on radiation, 2 for the timetable. New modes must go at the end, or stored
        // elements change their meaning.
        shadingButtons->addButton(b, i);
        rgLay->addWidget(b);
    }
    fhLay->addWidget(rg_Shading);
    auto *fs = new QFormLayout;
    edit_FsConst = Edit(fh, "edit_FsConst", 6, 1);
    edit_FsImax = Edit(fh, "edit_FsImax", 6, 1);
    edit_Imax = Edit(fh, "edit_Imax", 6, 1);
    fs->addRow(Title(fh, "Shading Factor      Fs =                     [-]"), edit_FsConst);
    // Carries the same title as the row above but belongs to the limit below it: this factor
    // applies once the irradiation exceeds the value in `edit_Imax`.
    fs->addRow(Title(fh, "Shading Factor      Fs =                     [-]"), edit_FsImax);
    fs->addRow(Title(fh, "if irradiation exceeds                          [W/m²] "), edit_Imax);
    fhLay->addLayout(fs);
    fhLay->addStretch(1);
}

void TFormWinAdj::BuildShadingGeometryTabs() {
    const std::pair<const char *, const char *> geometryPages[] = {
        {"ts_Fo", " Horizontal  "}, {"ts_Ft", " Overhang  "}, {"ts_Fc", "  Sidewings  "}};
    const char *geometryPrefix[] = {"editFh_", "editFo_", "editFt_"};
    for (int p = 0; p < 3; ++p) {
        auto *w = new QWidget(PageControl_Verschattung);
        w->setObjectName(geometryPages[p].first);
        PageControl_Verschattung->addTab(w, geometryPages[p].second);
        auto *pageLay = new QVBoxLayout(w);
        // The picture's name comes from the prefix of the edits: "editFh_" without its first four
        // characters is "Fh_", which gives "img_Fh_" and, after the last character is cut,
        // "img_Fh". Renaming a prefix therefore also changes the picture that is looked up.
        QString picture = QString("img_") + (geometryPrefix[p] + 4);
        picture.chop(1);
        auto *img = Label(w, picture.toLatin1().constData());
        img->setPixmap(QPixmap::fromImage(kvgui::NamedPicture("WinAdj/" + picture)));
        pageLay->addWidget(img, 0, Qt::AlignHCenter);
        auto *f = new QFormLayout;
        pageLay->addLayout(f);
        pageLay->addStretch(1);
        const char *titles[] = {"Winkel g [°]", "Abstand a [m]", "Höhe h [m]"};
        const char *suffix[] = {"g", "a", "h"};
        for (int k = 0; k < 3; ++k) {
            // Prefix and suffix make the object name, for example "editFh_" and "g" give
            // "editFh_g". The three pages add nine edits to `shadingGeometry` in this order.
            const std::string name = std::string(geometryPrefix[p]) + suffix[k];
            QLineEdit *e = Edit(w, name.c_str(), 6, 1);
            f->addRow(titles[k], e);
            shadingGeometry.push_back(e);
        }
    }
}

void TFormWinAdj::ConnectGeneralPage() {
    // The text edits connected to it need no check of `bBusy` of their own, as DataChanged does
    // nothing while code fills the controls.
    auto changed = [this] { DataChanged(); };
    // The close question carries the window's name.
    connect(editName, &QLineEdit::textChanged, this,
            [this](const QString &name) { CloseQuestionTitle = name.left(64); });
    for (QLineEdit *e : {editName, editComm, edit_Ff, editFSI})
        connect(e, &QLineEdit::textChanged, this, changed);
    // The guard comes first here because ShowArea would also run for each text set by code, while
    // the other fields of the form still show older values.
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
    // idClicked is sent for clicks of the user only, so LoadFromElement can check a button without
    // starting this.
    connect(shadingButtons, &QButtonGroup::idClicked, this, [this] {
        if (bBusy)
            return;
        UpdateForm();
        DataChanged();
    });
    for (QLineEdit *e : shadingGeometry)
        connect(e, &QLineEdit::textChanged, this, changed);
    // On clearing the box the window takes over the direction of its wall. On ticking it
    // FollowWallOrientation returns at once, and the direction shown so far is the starting point
    // for the window's own.
    connect(chkOrientDiff, &QCheckBox::clicked, this, [this] {
        EnableOrientation(chkOrientDiff->isChecked());
        if (comboOrient->currentIndex() == 0)
            comboNeigung->setEnabled(false);
        FollowWallOrientation();
        DataChanged();
    });
    // The list itself is passed on because OrientationChanged must know whether it is enabled,
    // that is, whether the change can be the user's.
    connect(comboOrient, &QComboBox::currentIndexChanged, this,
            [this] { OrientationChanged(comboOrient); });
    connect(comboNeigung, &QComboBox::currentIndexChanged, this,
            [this] { OrientationChanged(comboNeigung); });
    connect(combo_Auswahl, &QComboBox::currentIndexChanged, this, [this] {
        if (!bBusy)
            GlazingChosen();
    });
}

void TFormWinAdj::BuildTimetable(QWidget *page, QVBoxLayout *outer) {
    // The timetable of the shading factor ("Timetable " of the shading modes) and its hours.
    panel_TT = kvgui::Panel(page, "panel_TT");
    auto *tt = new QHBoxLayout(panel_TT);
    auto *left = new QVBoxLayout;
    TScheduleGrid::Config c;
    c.Shape = ADJShadingShape;
    c.Kind = ShadingKind;
    c.TableHeadings = {"Schedule Shading:", " ",
                       "from:\t to:\t from:\t to:\t from:\t to:\t Shading:",
                       "Hour\t Hour\t Day\t Day\t Week\t Week\t [0 ... 1]"};
    // Seven widths for seven columns: hours in 0 and 1, days in 2 and 3, weeks in 4 and 5, the
    // factor in 6. The last two numbers of each heading below name the columns it spans, so both
    // lists change together.
    c.Widths = {40, 40, 40, 40, 40, 40, 70};
    c.Signed = {false};
    c.MenuPrefix = "TT";
    c.ItemNames = {{"OpenSchedule", "TT_OpenSchedule"},
                   {"DelTable", "TTCutTable"},
                   {"AddLine", "TTMenuNewRight"},
                   {"DelLine", "TTMenuCut"},
                   {"CopyTable", "Copytabletoclipboard2"},
                   {"InsertTable", "InsertTable"},
                   {"CopyLine", "TTMenuCopy"},
                   {"InsertLine", "TTMenuInsertCopy"}};
    c.DialogItem = "Open schedule shading . . .";
    c.Headings = {{"panel_TTHour", "", "      Hour:         [1 ... 24]", 0, 1},
                  {"panel_TTDay", "", "         Day:         [1 ... 7]", 2, 3},
                  {"panel_TTWeek", "", "     Week:      [1 ... 53)", 4, 5},
                  {"panel_TTShading", "", "Shading: [0 ... 1]", 6, 6}};
    grid_TT = new TScheduleGrid("grid_TT", c, ShadingLineBuffer(), panel_TT);
    grid_TT->Popup()->setObjectName("TTPopup");
    grid_TT->setToolTip(" Use right mouse-click in line for further options ");
    left->addWidget(grid_TT->HeadingStrip());
    left->addWidget(grid_TT, 1);
    left->addWidget(Label(panel_TT, "lb_TTRemark", "Remark: Shading Factor (1.0 = total shading)"));
    tt->addLayout(left, 1);
    // Builds the title from the span and its number: week 1 is the "first week", week 5 gives
    // "Hourly shading factors (week: 5)", and a year is shown without a number.
    chartTT = new THourlyChart("chartTT", "scrollBarTT", [](const QString &span, int n) {
        if (span == "week" && n == 1)
            return QString("Hourly shading factors (first week)");
        return span == "year" ? QString("Hourly shading factors (year)")
                              : "Hourly shading factors (" + span + ": " + QString::number(n) + ")";
    });
    chartTT->setParent(panel_TT);
    chartTT->AddSeries("Fs", true);
    chartTT->SetLeftRange(0, 1);
    chartTT->AddCopyItem("TTCopyChart", "Copy chart to clipboard");
    chartTT->setMinimumSize(200, 200);
    chartTT->View()->setMinimumWidth(180);
    // One series: its title is the chart's.
    chartTT->View()->chart()->legend()->hide();
    grid_TT->setMinimumWidth(200);
    grid_TT->setMinimumHeight(100);
    tt->addWidget(chartTT, 1);
    outer->addWidget(panel_TT, 2);
    // The dialog gets this window as its target and writes a line back through SetScheduleCell.
    // ReleaseOnClose ends that tie when the window closes.
    connect(grid_TT->DialogAction(), &QAction::triggered, this, [this] {
        Tform_schedule::ShowLine(Owner(), this, *grid_TT, {"Shading [0 ... 1]", {}, {}, "1"});
    });
    // An edit by the user both redraws the chart and marks the window as modified. The replaced
    // table below is only redrawn, so that signal alone does not ask for an accept.
    connect(grid_TT, &TScheduleGrid::edited, this, [this] {
        ShowTimetable();
        DataChanged();
    });
    connect(grid_TT, &TScheduleGrid::tableReplaced, this, [this] { ShowTimetable(); });
}

// Expands the grid's lines into hourly factors for the chart. Without a variant above the node the
// hours are built without daylight saving. It must be called after SetLines, since it reads the
// grid and not the element.
void TFormWinAdj::ShowTimetable() {
    TVariantData *v = FindVariantData(Node());
    chartTT->SetSteps(0, ADJShadingHours(grid_TT->Lines(), v && v->VarData.DaylightSaving != 0));
}

// The number of the schedule is ignored, as this window has a single one. A column at or beyond
// the grid's count is dropped rather than written.
void TFormWinAdj::SetScheduleCell(int, int row, int column, const QString &text) {
    // The dialog writes a second value for the outside windows' timetable; this one has none.
    if (column < grid_TT->columnCount())
        grid_TT->SetCellText(row, column, text);
}

// Brings the general page to the front each time the window is shown anew; eventFilter decides
// what counts as such a showing.
void TFormWinAdj::FormShow() { PageControl1->setCurrentIndex(0); }

bool TFormWinAdj::eventFilter(QObject *watched, QEvent *event) {
    // Minimising and restoring hide and show the frame on the way; a show that belongs to a
    // change of the window's state is not the window being shown.
    if (QMdiSubWindow *frame = SubWindow(); frame && watched == frame) {
        // The frame's active mark changes with its state's events too: that is no minimising.
        constexpr Qt::WindowStates shape =
            Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;
        // Both states are cut down to minimised, maximised and full screen before they are
        // compared. If only the active mark changes, both sides are equal and nothing is noted; a
        // restore from minimised differs and is noted.
        if (event->type() == QEvent::WindowStateChange &&
            (static_cast<QWindowStateChangeEvent *>(event)->oldState() & shape) !=
                (frame->windowState() & shape)) {
            stateChanging_ = true;
            // The mark is dropped in the next turn of the event loop. Show events sent while the
            // change is still being carried out find it set and leave the user on the page they
            // were on.
            QTimer::singleShot(0, this, [this] { stateChanging_ = false; });
        } else if (event->type() == QEvent::Show && !stateChanging_ && !frame->isMinimized()) {
            FormShow();
        }
    }
    return TEditorBase::eventFilter(watched, event);
}

// Inside an MDI frame the frame's events are what tells a real showing from a change of state, so
// the filter is put on the frame, once. Without a frame the widget's own showing is enough and
// resets the page directly.
void TFormWinAdj::showEvent(QShowEvent *event) {
    TEditorBase::showEvent(event);
    if (QMdiSubWindow *frame = SubWindow()) {
        if (!showWatched_) {
            showWatched_ = true;
            frame->installEventFilter(this);
        }
    } else {
        FormShow();
    }
}

void TFormWinAdj::ReleaseOnClose() { Tform_schedule::Release(this); }

void TFormWinAdj::ShowOpticalChart() {
    // Works from what the page shows, not from `localWin`, so values typed but not yet accepted
    // are drawn. The number of panes is read from its label, and a text that is no whole number
    // counts as 0. Callers must therefore write the cells and labels before they call this.
    const std::array<ADJOpticalCurve, ADJOpticalRows> curves =
        ADJOpticalCurves(ReadOptics(), kv::ParseInt(ToLatin1(lb_NoGlazing->text())).value_or(0));
    const QList<QAbstractSeries *> series = chart_opticalProp->chart()->series();
    for (std::size_t r = 0; r < ADJOpticalRows && r < static_cast<std::size_t>(series.size());
         ++r) {
        QList<QPointF> points;
        for (const auto &point : curves[r])
            points.append({static_cast<double>(point.first), static_cast<double>(point.second)});
        // The whole list of points is swapped at once, so the chart is not redrawn for each point.
        // Series r takes curve r, which relies on the series having been added in the order of the
        // table's rows.
        static_cast<QLineSeries *>(series[static_cast<int>(r)])->replace(points);
    }
    chart_opticalProp->chart()->setTitle(lb_Description->text());
}

// Row 0 and column 0 of the grid hold titles, so value [r][c] is read from cell (r + 1, c + 1):
// the hemispherical total transmission, [0][10], stands in cell (1, 11).
ADJOpticalTexts TFormWinAdj::ReadOptics() const {
    ADJOpticalTexts optics;
    for (std::size_t r = 0; r < ADJOpticalRows; ++r)
        for (std::size_t c = 0; c < ADJOpticalColumns; ++c)
            optics[r][c] = ToLatin1(
                CellText(grid_opticalProp, static_cast<int>(r) + 1, static_cast<int>(c) + 1));
    return optics;
}

void TFormWinAdj::BuildOpticalPage(QWidget *page) {
    auto *lay = new QVBoxLayout(page);
    // One title row and six rows of values, one title column and eleven columns of values.
    grid_opticalProp = new QTableWidget(7, 12, page);
    grid_opticalProp->setObjectName("grid_opticalProp");
    grid_opticalProp->horizontalHeader()->hide();
    grid_opticalProp->verticalHeader()->hide();
    grid_opticalProp->setItemDelegate(new OpticalCellDelegate(grid_opticalProp));
    grid_opticalProp->installEventFilter(new OpticalGridKeys(grid_opticalProp));
    grid_opticalProp->setItem(0, 0, FixedCell(" Incident Angle  --->"));
    for (int c = 0; c < 11; ++c)
        grid_opticalProp->setItem(0, c + 1, FixedCell(OpticalColumnTitles[c]));
    for (int r = 0; r < 6; ++r) {
        grid_opticalProp->setItem(r + 1, 0, FixedCell(OpticalRowTitles[r]));
        // Each value cell gets an item now. Loading an element, taking a glazing and clearing
        // lines use item(r, c) without a test for null and depend on this.
        for (int c = 0; c < 11; ++c)
            grid_opticalProp->setItem(r + 1, c + 1, new QTableWidgetItem);
    }
    grid_opticalProp->setColumnWidth(0, 140);
    for (int c = 1; c < 12; ++c)
        grid_opticalProp->setColumnWidth(c, 46);
    // The hemispherical column reads its title whole.
    const int hemispherical = grid_opticalProp->fontMetrics().horizontalAdvance(
        QString(OpticalColumnTitles[10]).trimmed());
    // Never narrower than the other columns: a title of 50 pixels gives 66, while one of 20 would
    // give 36 and stays at 46.
    grid_opticalProp->setColumnWidth(11, std::max(46, hemispherical + 16));
    grid_opticalProp->clearSelection();
    // Every row of the table is in view; only a narrow window scrolls it sideways.
    grid_opticalProp->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_opticalProp->installEventFilter(new WholeRows(grid_opticalProp));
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
        // A selection stands for whole lines: whichever cells of a row are selected, its columns 1
        // to 11 are emptied. The range starts at row 1 at the earliest, so the row of angles keeps
        // its titles.
        for (const QTableWidgetSelectionRange &range : grid_opticalProp->selectedRanges())
            for (int r = std::max(range.topRow(), 1); r <= range.bottomRow(); ++r)
                for (int c = 1; c < 12; ++c) {
                    grid_opticalProp->item(r, c)->setText({});
                    cleared = true;
                }
        if (cleared)
            DataChanged();
    });
    // The signal also comes for texts set by code. Filling the table changes up to 66 cells, and
    // without the guard each of them would redraw the chart and mark the window as modified.
    connect(grid_opticalProp, &QTableWidget::itemChanged, this, [this] {
        if (bBusy)
            return;
        ShowOpticalChart();
        DataChanged();
    });

    auto *info = new QFormLayout;
    // These four labels also carry data: StoreToElement reads the g-value, the id, the description
    // and the number of panes back from their texts. Only the bare value may be written to them,
    // without a unit or a caption.
    lb_g = Label(page, "lb_g");
    lb_Win_ID = Label(page, "lb_Win_ID");
    lb_Description = Label(page, "lb_Description");
    lb_NoGlazing = Label(page, "lb_NoGlazing");
    info->addRow("g-Value:", lb_g);
    info->addRow("WIN-ID:", lb_Win_ID);
    info->addRow("", lb_Description);
    info->addRow("No. of Glazings:", lb_NoGlazing);
    lay->addLayout(info);
    // The table's rows over the angle of incidence, the hemispherical value at 100.
    chart_opticalProp = new QChartView(page);
    chart_opticalProp->setObjectName("chart_opticalProp");
    {
        auto *chart = new QChart;
        auto *x = new QValueAxis;
        x->setRange(0, 100);
        x->setTitleText(
            QString::fromUtf8("Incident angle (0°: perpendicular, 100: hemispherical)"));
        auto *y = new QValueAxis;
        y->setRange(0, 1);
        chart->addAxis(x, Qt::AlignBottom);
        chart->addAxis(y, Qt::AlignLeft);
        // The order must follow the rows of the optical table, because ShowOpticalChart fills the
        // series by their index.
        for (const char *t : {"Tsol", "R-front", "R-back", "A1", "A2", "A3"}) {
            auto *series = new QLineSeries;
            series->setName(t);
            series->setPointsVisible(true);
            chart->addSeries(series);
            series->attachAxis(x);
            series->attachAxis(y);
        }
        SetViewChart(chart_opticalProp, chart);
    }
    chart_opticalProp->setMinimumHeight(220);
    lay->addWidget(chart_opticalProp, 1);
}

void TFormWinAdj::BuildResultPage(QWidget *page) {
    auto *lay = new QVBoxLayout(page);
    lay->addLayout(BuildResultButtons(page));
    lay->addWidget(BuildTemperaturesAndFlows(page), 1);
    lay->addWidget(BuildMonthlyResults(page), 1);
    panel_Mon->setVisible(false);
    ConnectResultPage();
    // Comes last, as it shows and hides parts made by the builders above. It leaves the diagram in
    // view and its button disabled.
    ShowResultView(1);
}

QHBoxLayout *TFormWinAdj::BuildResultButtons(QWidget *page) {
    auto *buttons = new QHBoxLayout;
    bt_Result1 = Button(page, "bt_Result1", " Display Timing Diagram ");
    bt_Result2 = Button(page, "bt_Result2", " Display Table Form ");
    bt_Result3 = Button(page, "bt_Result3", " Display Monthly Results ");
    lb_Loop = Label(page, "lb_Loop");
    lb_NoValidData =
        Label(page, "lb_NoValidData", "Data have been changed.   Start new simulation !");
    lb_NoValidData->setVisible(false);
    // Beside the three long buttons of a small window it takes two lines.
    lb_NoValidData->setWordWrap(true);
    for (QPushButton *b : {bt_Result1, bt_Result2, bt_Result3})
        buttons->addWidget(b);
    buttons->addWidget(lb_Loop, 1);
    buttons->addWidget(lb_NoValidData);
    return buttons;
}

TResultPage *TFormWinAdj::BuildTemperaturesAndFlows(QWidget *page) {
    // The run gives the glazing's face temperatures and the flow through the window.
    resultPage = new TResultPage("transGrid", "scrollBar_Q", page);
    transGraph = resultPage->AddChart("transGraph", "[°C]");
    // Temperatures on the left axis, flows on the right.
    using Side = TResultChart::Side;
    // The order of these five series is that of the columns ShowResults puts in its table: series
    // s is filled from column FirstSeries + s. ShowMonthlyResults counts its columns in the same
    // order.
    transGraph->AddSeries("Ts1", Qt::yellow, Side::Left);
    transGraph->AddSeries("Ts2", Qt::cyan, Side::Left);
    transGraph->AddSeries("Q12", Qt::red, Side::Right);
    transGraph->AddSeries("Qsol", QColor(255, 128, 0), Side::Right);
    transGraph->AddSeries("Qh/c 2", Qt::magenta, Side::Right);
    transGraph->SetAxisTitle(Side::Right, "[W]");
    transGraph->SetAxisStep(Side::Left, 1);
    transGraph->SetAxisStep(Side::Right, 100);
    resultPage->AddAxisButtons(transGraph, "UpDownL1", "UpDownL", "UpDownL2");
    resultPage->AddAxisButtons(transGraph, "UpDownR1", "UpDownR", "UpDownR2", Side::Right);
    // The menus' items under the names this window gives them.
    const std::pair<const char *, const char *> itemNames[] = {
        {"transGrid_Popup", "TablePopup"},
        {"transGrid_CopyAll", "MenuItem3"},
        {"transGrid_CopyColumn", "MenuItem4"},
        {"transGraph_Popup", "ChartPopup"},
        {"transGraph_Values", "MenuItemTQValues"}};
    // An item that is not found under its first name is passed over, so a renamed menu item in the
    // results page would silently keep its own name here.
    for (const auto &[from, to] : itemNames)
        if (QObject *o = resultPage->findChild<QObject *>(from))
            o->setObjectName(to);
    return resultPage;
}

QWidget *TFormWinAdj::BuildMonthlyResults(QWidget *page) {
    panel_Mon = kvgui::Panel(page, "panel_Mon");
    auto *mon = new QVBoxLayout(panel_Mon);
    // Needs `panel_Mon` to exist, as the table is made as its child.
    BuildMonthTable();
    auto *monRow = new QHBoxLayout;
    monRow->setObjectName("columns_Mon");
    monRow->addWidget(grid_Qmon, 0, Qt::AlignTop);
    chart_Qmon = new QChartView(panel_Mon);
    chart_Qmon->setObjectName("chart_Qmon");
    SetViewChart(chart_Qmon, new QChart);
    chart_Qmon->chart()->legend()->setAlignment(Qt::AlignBottom);
    // High enough to name each of the twelve months.
    chart_Qmon->setMinimumSize(260, 480);
    monRow->addWidget(chart_Qmon, 1);
    mon->addLayout(monRow, 1);
    for (const char *text :
         {"Q-sol,in : Total solar gains into zone (direct + diffuse radiation + secondary heat "
          "transfer from surface to air-node",
          "Q-gain  : Useable solar gains into zone (when heating load is on)",
          "Q-flow  : Heat flow (+) gain  (-) loss                 Q-loss: Heat losses (when "
          "heating load is on)"}) {
        // A note longer than the window's width breaks into lines.
        auto *note = new QLabel(text, panel_Mon);
        note->setWordWrap(true);
        mon->addWidget(note);
    }
    return panel_Mon;
}

void TFormWinAdj::BuildMonthTable() {
    // Row 0 holds the titles, row 1 the units, rows 2 to 13 the months, row 14 stays empty and row
    // 15 is the year. ShowMonthlyResults writes to these same rows, month k counted from 0 in row
    // k + 2.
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
    // Every row in view beside the chart of the months; the last column is a narrow margin.
    grid_Qmon->horizontalHeader()->setMinimumSectionSize(8);
    grid_Qmon->setColumnWidth(0, 60);
    // The last column can be as narrow as 8 only because the header's smallest section size was
    // lowered to 8 above.
    for (int c = 1; c < 7; ++c)
        grid_Qmon->setColumnWidth(c, c == 6 ? 8 : 62);
    for (int r = 0; r < 16; ++r)
        grid_Qmon->setRowHeight(r, 19);
    // Sums up the widths and heights set above: 60 + 5 * 62 + 8 = 378 wide and 16 * 19 = 304 high,
    // plus the frame on both sides. With the scroll bars off, a changed column width or row count
    // must be carried into these numbers, or cells are cut.
    grid_Qmon->setFixedSize(60 + 5 * 62 + 8 + 2 * grid_Qmon->frameWidth(),
                            16 * 19 + 2 * grid_Qmon->frameWidth());
    grid_Qmon->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid_Qmon->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void TFormWinAdj::ConnectResultPage() {
    connect(bt_Result1, &QPushButton::clicked, this, [this] { ShowResultView(1); });
    connect(bt_Result2, &QPushButton::clicked, this, [this] { ShowResultView(2); });
    connect(bt_Result3, &QPushButton::clicked, this, [this] { ShowResultView(3); });
    // The slider counts rows of data from 0, while the table's cells begin with title rows, hence
    // the added TitleRows(). The row is clamped because the slider may still stand beyond the end
    // of a shorter new table; before the first results there is no table at all.
    connect(resultPage->Slider(), &QScrollBar::valueChanged, this, [this](int row) {
        if (!table_ || table_->DataRows() == 0)
            return;
        const int r = std::clamp(row, 0, table_->DataRows() - 1);
        lb_Loop->setText(
            FromLatin1(table_->Cell(r + table_->TitleRows(), kv::SeriesResultTable::ColTime)));
    });
}

// View 1 is the diagram, 2 the table and 3 the months. The first two share `resultPage`, which is
// switched within, and the third replaces it by `panel_Mon`. The button of the current view is
// disabled, which also shows which view is on.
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
    // Changes made by code while `bBusy` is set do not count as the user's, so loading an element
    // or following the wall leaves the modified mark alone.
    if (!bBusy)
        SetModified(true);
}

// Shows the value of the expression while it is being typed. A half-typed expression throws and
// gives dashes without a message, as it may be complete with the next key. UpdateForm follows in
// both cases, since the glazing and frame areas depend on this one.
void TFormWinAdj::ShowArea() {
    try {
        labelACalc->setText(
            FromLatin1(kv::FormatFixed(EvalExpression(ToLatin1(editArea->text())), 2)) + " m²");
    } catch (const kv::EvalError &) {
        labelACalc->setText(" ---");
    }
    UpdateForm();
}

void TFormWinAdj::UpdateForm() {
    // The glazing and frame parts of the area, while both inputs read as numbers.
    const bool was = bBusy;
    // The earlier state is put back at the end instead of false, because LoadFromElement calls
    // this while it is itself still filling controls.
    bBusy = true;
    try {
        const Real area = EvalExpression(ToLatin1(editArea->text()));
        const std::optional<Real> ff = kv::ParseReal(ToLatin1(edit_Ff->text()));
        // For an area of 2 and a share of 30 the frame is 2 * 30 / 100 = 0.60 and the glazing 2 *
        // (1 - 0.30) = 1.40. If the area or the share does not read as a number, both labels keep
        // their last texts.
        if (ff) {
            lb_Aframe->setText("Frame Area: " + FromLatin1(kv::FormatFixed(area * *ff / 100, 2)) +
                               " [m²]");
            lb_Aglazing->setText("Glazing Area: " +
                                 FromLatin1(kv::FormatFixed(area * (1 - *ff / 100), 2)) + " [m²]");
        }
    } catch (const kv::EvalError &) {
    }
    bBusy = was;
}

// Switches the slope too, whatever the orientation. Callers that want it off for "Horizontal" must
// disable it after this call.
void TFormWinAdj::EnableOrientation(bool enable) {
    for (QWidget *w :
         std::initializer_list<QWidget *>{comboOrient, comboNeigung, label_Orient, label_Neigung})
        w->setEnabled(enable);
}

void TFormWinAdj::OrientationChanged(QComboBox *combo) {
    if (bBusy)
        return;
    UpdateForm();
    // A disabled list can be changed by code only, so its change is no input of the user and does
    // not ask for an accept.
    if (combo->isEnabled())
        DataChanged();
}

// Shows the direction of the wall in a window without one of its own. It relies on the check box,
// so the box must be set before the call.
void TFormWinAdj::FollowWallOrientation() {
    if (chkOrientDiff->isChecked())
        return;
    kv::TreeNode *wallNode = Node() ? Node()->Parent() : nullptr;
    auto *wall = dynamic_cast<TBTadj *>(NodeElement(wallNode));
    // A window's node is expected to lie directly under its wall. The code below uses the wall
    // without another test and relies on this stop not returning.
    if (!wall)
        kv::FatalAssert("0", AdjWindowFormModule, 0);
    int orient = wall->ORIENT, slope = wall->SLOPE;
    // An open editor of the wall goes before the wall's stored values, because its lists may hold
    // a direction that has not been accepted yet.
    if (wall->Editor) {
        auto *editor = dynamic_cast<TFormBTAdj *>(dynamic_cast<TEditorBase *>(wall->Editor));
        if (!editor)
            kv::FatalAssert("FormOpakBT", AdjWindowFormModule, 0);
        if (editor->comboOrient)
            orient = editor->comboOrient->currentIndex();
        if (editor->comboNeigung)
            slope = editor->comboNeigung->currentIndex();
    }
    // When the lists already agree with the wall, nothing is set and the window is not marked as
    // modified.
    if (comboOrient->currentIndex() == orient && comboNeigung->currentIndex() == slope)
        return;
    const bool was = bBusy;
    // Both lists are set under `bBusy`, so OrientationChanged does not run for each of them. The
    // single DataChanged afterwards marks the window, unless the caller was itself filling
    // controls.
    bBusy = true;
    comboOrient->setCurrentIndex(orient);
    comboNeigung->setCurrentIndex(slope);
    bBusy = was;
    DataChanged();
}

// Gives the window a new orientation from outside. The result is true when the window has a
// direction of its own and nothing was taken, false when the list now shows the given entry. The
// modified mark is not set here.
bool TFormWinAdj::SetOrientation(int index) {
    if (chkOrientDiff->isChecked())
        return true;
    const bool was = bBusy;
    bBusy = true;
    comboOrient->setCurrentIndex(index);
    bBusy = was;
    return false;
}

// The counterpart of SetOrientation for the slope, with the same meaning of the result; the two
// are set independently of each other.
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
    // Only the id and the description change. The optical values, U and g stay as a starting point
    // for the user's own.
    if (choice == 0) {
        lb_Win_ID->setText("---");
        lb_Description->setText(" User Definied Glazing Properties");
    } else if (choice > 0) {
        // The glazing is looked up by the id at the start of the entry's text and not by its
        // position in the list, and the library is read again for each choice.
        const std::string id = LibraryField(ToLatin1(combo_Auswahl->currentText()), 0, 6);
        std::vector<std::string> lines;
        ADJLibraryGlazing g;
        const bool found =
            ReadADJWindowLibrary(StartFolder, lines) && FindADJLibraryGlazing(lines, id, g);
        if (found && g.Fault) {
            // A damaged row would give numbers the library does not hold: nothing is taken,
            // and the list shows the glazing the editor still holds.
            kv::CurrentUi().MessageBox("ERROR: Window Library",
                                       LibraryFaultText(WindowLibraryFile(StartFolder), g.Fault),
                                       kv::MsgIcon::Error, kv::MsgButtons::Ok);
            // Setting the list back would call this method again through its signal; `bBusy` stops
            // that.
            const bool was = bBusy;
            bBusy = true;
            combo_Auswahl->setCurrentIndex(glazingChoice_);
            bBusy = was;
            return;
        }
        if (found) {
            // The cells and the U field are filled with their handlers silenced. The chart, the
            // modified mark and the areas are then brought up to date once, at the end of the
            // method.
            const bool was = bBusy;
            bBusy = true;
            lb_Win_ID->setText(FromLatin1(g.Id));
            lb_Description->setText(FromLatin1(g.Description));
            lb_NoGlazing->setText(FromLatin1(g.Panes));
            for (std::size_t r = 0; r < ADJOpticalRows; ++r)
                for (std::size_t c = 0; c < ADJOpticalColumns; ++c)
                    grid_opticalProp->item(static_cast<int>(r) + 1, static_cast<int>(c) + 1)
                        ->setText(FromLatin1(g.Optics[r][c]));
            lb_g->setText(FromLatin1(g.G));
            edit_U->setText(FromLatin1(g.U));
            bBusy = was;
        }
    }
    // Remembered as the last choice taken, which is what the list goes back to if the next one
    // names a damaged row.
    glazingChoice_ = choice;
    ShowOpticalChart();
    DataChanged();
    UpdateForm();
}

// ---------------------------------------------------------------- element <-> controls

void TFormWinAdj::LoadFromElement(TADJWindow &element) {
    const bool was = bBusy;
    bBusy = true;
    // ValidateAndAccept and TransferToForm pass `localWin` itself, and then there is nothing to
    // copy. A copy of another element gives up its Editor pointer, as the working copy is not the
    // element this window is registered with.
    if (&element != &localWin) {
        localWin = element;
        localWin.Editor = nullptr;
    }
    const TADJWindow &e = localWin;
    // A held text longer than the typing limit is shown whole: cut, an OK would store the cut.
    kvgui::ShowWholeText(editName, FromLatin1(e.NAME));
    kvgui::ShowWholeText(editComm, FromLatin1(e.COMM));
    kvgui::ShowWholeText(editArea, FromLatin1(e.AREA));
    // Unlike the display during typing, loading reports a faulty expression in a message, because
    // here it comes from the stored element.
    try {
        labelACalc->setText(FromLatin1(kv::FormatFixed(EvalExpression(e.AREA), 2)) + " m²");
    } catch (const kv::EvalError &error) {
        labelACalc->setText(" ---");
        kv::CurrentUi().MessageBox("ERROR: Area-Calculation", error.what(), kv::MsgIcon::Error,
                                   kv::MsgButtons::Ok);
    }
    kvgui::ShowWholeText(editFSI, FromLatin1(e.FSI));
    kvgui::ShowWholeText(edit_U, FromLatin1(e.UGLAS));
    lb_g->setText(FromLatin1(e.GGLAS));
    kvgui::ShowWholeText(edit_Uf, FromLatin1(e.UFRM));
    kvgui::ShowWholeText(edit_Ff, FromLatin1(e.FFRM));
    // A stored choice outside the list is shown as entry 0. It is not lost by that: with 30
    // entries and a stored 40 the list shows 0, and as long as the user leaves it alone
    // StoreToElement writes 40 again.
    combo_Auswahl->setCurrentIndex(e.CHOICE >= 0 && e.CHOICE < combo_Auswahl->count() ? e.CHOICE
                                                                                      : 0);
    glazingChoice_ = combo_Auswahl->currentIndex();
    lb_Description->setText(FromLatin1(e.G_NAME));
    lb_Win_ID->setText(FromLatin1(e.WIN_ID));
    lb_NoGlazing->setText(QString::number(e.NPANE));
    // A stored mode without a button leaves the buttons as they are, and the held number is kept
    // until the user clicks one.
    if (QAbstractButton *b = shadingButtons->button(e.SHADING))
        b->setChecked(true);
    kvgui::ShowWholeText(edit_FsConst, FromLatin1(e.FS_EXT));
    kvgui::ShowWholeText(edit_FsImax, FromLatin1(e.FS_MAX));
    kvgui::ShowWholeText(edit_Imax, FromLatin1(e.IMAX));
    for (std::size_t r = 0; r < ADJOpticalRows; ++r)
        for (std::size_t c = 0; c < ADJOpticalColumns; ++c)
            grid_opticalProp->item(static_cast<int>(r) + 1, static_cast<int>(c) + 1)
                ->setText(FromLatin1(e.OPT[r][c]));
    // Called after the description, the number of panes and the cells are set, since the chart
    // takes its title and curves from them.
    ShowOpticalChart();
    grid_TT->SetLines(e.TT);
    ShowTimetable();
    TVariantData *variant = FindVariantData(Node());
    setWindowTitle(FromLatin1(e.NAME) + "  (" +
                   (variant ? FromLatin1(variant->GetName()) : QString()) + ")");
    chkOrientDiff->setChecked(e.ORDIFF == 1);
    EnableOrientation(chkOrientDiff->isChecked());
    comboOrient->setCurrentIndex(e.ORIENT);
    comboNeigung->setCurrentIndex(e.SLOPE);
    // Needs the check box set above. In a window without its own direction it replaces the two
    // entries just loaded by those of the wall, in the display only.
    FollowWallOrientation();
    if (comboOrient->currentIndex() == 0)
        comboNeigung->setEnabled(false);
    UpdateForm();
    // A glazing U above the model's largest runs as that largest: the field shows what runs,
    // and an OK that leaves it keeps the element's own value.
    if (const std::optional<Real> u = kv::ParseReal(e.UGLAS); u && *u > AdjGlazingUMax)
        edit_U->setText(FromLatin1(AdjGlazingUMaxText));
    // What the controls show now is the element's: an OK stores a value only where the user
    // changed it.
    held_ = localWin;
    // Must follow the last change to the controls above, as Untouched is judged against what is
    // noted here. A control that StoreToElement asks about has to be noted in this block. The two
    // direction lists are left out, because StoreToElement compares them itself.
    for (QLineEdit *field : {editName, editComm, editArea, editFSI, edit_U, edit_Uf, edit_Ff,
                             edit_FsConst, edit_FsImax, edit_Imax})
        Shown.Note(field);
    for (QLabel *label : {lb_g, lb_Description, lb_Win_ID, lb_NoGlazing})
        Shown.Note(label);
    Shown.Note(combo_Auswahl);
    Shown.Note(chkOrientDiff);
    for (QAbstractButton *b : shadingButtons->buttons())
        Shown.Note(b);
    Shown.Note(grid_opticalProp);
    Shown.Note(grid_TT);
    bBusy = was;
    // Comes after all controls are filled, so that a freshly loaded window does not ask about
    // unsaved changes when it closes.
    SetModified(false);
}

void TFormWinAdj::StoreToElement(TADJWindow &e) {
    // The element as shown: `e` may be a blank record the check fills. A control the user left
    // as it was shown keeps what the element held.
    const TADJWindow &h = held_;
    // Picks the held text for an untouched control, so storing without an edit returns the
    // element's text byte for byte, even where the display differs from it.
    const auto text = [this](const QWidget *control, const QString &shown,
                             const std::string &held) {
        return Shown.Untouched(control) ? held : ToLatin1(shown);
    };
    e.NAME = text(editName, editName->text(), h.NAME);
    e.COMM = text(editComm, editComm->text(), h.COMM);
    e.FSI = text(editFSI, editFSI->text(), h.FSI);
    e.AREA = text(editArea, editArea->text(), h.AREA);
    // The display may be capped: with a largest value of 6.0, an element holding 7.2 shows 6.0,
    // and untouched it is stored as 7.2 again. Only a value typed by the user is cut down, below.
    e.UGLAS = text(edit_U, edit_U->text(), h.UGLAS);
    e.GGLAS = text(lb_g, lb_g->text(), h.GGLAS);
    e.UFRM = text(edit_Uf, edit_Uf->text(), h.UFRM);
    e.FFRM = text(edit_Ff, edit_Ff->text(), h.FFRM);
    // A glazing U typed beyond what the model takes is set to the largest it takes, as the run
    // takes any such value.
    if (const std::optional<Real> u = kv::ParseReal(e.UGLAS);
        !Shown.Untouched(edit_U) && u && *u > AdjGlazingUMax) {
        kv::CurrentUi().MessageBox(
            "NOTE",
            "NOTICE: \r\nU-Value out of range!  U-Value will be set to maximum of 6.0 [W/m²K]",
            kv::MsgIcon::Warning, kv::MsgButtons::Ok);
        // Both the record and the field take the largest value, so what is shown afterwards is
        // what was stored. The field is set under `bBusy`, as this correction is not a new edit.
        e.UGLAS = AdjGlazingUMaxText;
        const bool was = bBusy;
        bBusy = true;
        edit_U->setText(FromLatin1(AdjGlazingUMaxText));
        bBusy = was;
    }
    // A window that follows its wall shows the wall's direction and runs in it: its own items stay
    // as they are. With a direction of its own, an item is stored when the user picked one, or
    // when the window has just been given its own direction and starts from the one shown.
    if (chkOrientDiff->isChecked()) {
        // A list given an entry it does not have shows none, index -1. An invalid held value is
        // mapped to the same -1, so it compares as unchanged: an orientation of 12 in the list of
        // ten stays 12 until the user picks an entry.
        const auto shownFor = [](const QComboBox *combo, std::int32_t held) {
            return held >= 0 && held < combo->count() ? held : -1;
        };
        // At this point `e.ORDIFF` is still the earlier state of the record. If it is not 1, the
        // window has just been given its own direction and the shown entry is stored even though
        // nobody picked it.
        if (e.ORDIFF != 1 || comboOrient->currentIndex() != shownFor(comboOrient, e.ORIENT))
            e.ORIENT = comboOrient->currentIndex();
        if (e.ORDIFF != 1 || comboNeigung->currentIndex() != shownFor(comboNeigung, e.SLOPE))
            e.SLOPE = comboNeigung->currentIndex();
    }
    e.CHOICE = Shown.Given(combo_Auswahl, h.CHOICE);
    // Has to stay below the block on the direction, which reads the earlier ORDIFF to see whether
    // the window's own direction is new.
    e.ORDIFF = Shown.Given(chkOrientDiff, h.ORDIFF);
    e.G_NAME = text(lb_Description, lb_Description->text(), h.G_NAME);
    e.WIN_ID = text(lb_Win_ID, lb_Win_ID->text(), h.WIN_ID);
    // A pane count that is no whole number fails the check by name instead of stopping.
    e.NPANE = h.NPANE;
    if (!Shown.Untouched(lb_NoGlazing)) {
        const std::optional<long long> panes = kv::ParseInt(ToLatin1(lb_NoGlazing->text()));
        e.NPANE = panes ? static_cast<std::int32_t>(*panes) : -1;
    }
    const QList<QAbstractButton *> shading = shadingButtons->buttons();
    // The buttons are judged as a group: a click changes two of them, and only when none has
    // changed is the held mode kept. With no button checked the id is -1, which is stored as 0.
    e.SHADING = std::all_of(shading.begin(), shading.end(),
                            [this](const QAbstractButton *b) { return Shown.Untouched(b); })
                    ? h.SHADING
                    : std::max(shadingButtons->checkedId(), 0);
    e.FS_EXT = text(edit_FsConst, edit_FsConst->text(), h.FS_EXT);
    e.FS_MAX = text(edit_FsImax, edit_FsImax->text(), h.FS_MAX);
    e.IMAX = text(edit_Imax, edit_Imax->text(), h.IMAX);
    e.OPT = Shown.Given(grid_opticalProp, h.OPT, [this] { return ReadOptics(); });
    e.TT = Shown.Given(grid_TT, h.TT, [this] { return grid_TT->Lines(); });
}

// Checks the input, takes it into `localWin`, reloads the controls from there and only then passes
// the window on for acceptance. A false result leaves the window open with the user's input in
// place, after a message about faulty input or silently when there is no owner or element.
bool TFormWinAdj::ValidateAndAccept() {
    if (!Owner() || !Element())
        return false;
    ValidationMessages.clear();
    // The check gets this editor to read the controls from. Its findings collect in
    // ValidationMessages, which is emptied first so that earlier ones are not shown again.
    if (!localWin.DialogValidData(ValidationMessages, static_cast<TEditorBase *>(this))) {
        BringToFront();
        ShowInputErrors(ToLatin1(editName->text()));
        return false;
    }
    try {
        // Takes the controls' input into the working copy with its calculated values in Data. A
        // text that does not convert ends the acceptance here with a message naming it.
        localWin.GetData(static_cast<TEditorBase *>(this));
    } catch (const ADJWindowConversionError &error) {
        kv::CurrentUi().MessageBox(kv::TitleError, "'" + error.Text + "' is not a valid number",
                                   kv::MsgIcon::Error, kv::MsgButtons::Ok);
        return false;
    }
    // Reloading makes the accepted values the new held ones and clears the modified mark, so a
    // later store compares with them and not with the state before this acceptance.
    LoadFromElement(localWin);
    labelACalc->setText(FromLatin1(kv::FormatFixed(localWin.Data.Area, 2)) + " m²");
    Owner()->Commands().AcceptDialog(Node(), static_cast<TEditorBase *>(this));
    ClearMessages();
    // The wall above is told as well, since the window is a part of it.
    if (Node() && Node()->Parent())
        Owner()->Commands().NotifyChildrenChanged(Node()->Parent());
    return true;
}

// Rebuilds the result page from the series of the element in the tree. The table comes first, as
// the chart, the slider's time and the monthly sums all draw on it.
void TFormWinAdj::ShowResults() {
    TADJWindow *e = TreeElement();
    if (!e)
        kv::FatalAssert("pData", AdjWindowFormModule, 0);
    const bool was = bBusy;
    bBusy = true;
    TVariantData *v = FindVariantData(Node());
    // Without results of the inputs as they stand the page says so over its empty chart.
    lb_NoValidData->setVisible(!(v && v->VarData.ResultsValid == 1));
    // At least one step per hour, also without a variant or with a stored 0, because the time of a
    // row and the monthly sums rest on this number.
    const int steps = v ? std::max(1, v->VarData.StepsPerHour) : 1;
    // Zone 2's heating and cooling load tells when the heat handed to it is of use.
    static const std::vector<Real> none;
    // Without a flow series there are no results to judge, and the zone is not looked up. The load
    // then refers to the static empty list, which outlives this call, so the address given to the
    // table stays good.
    const TData_Zone *zone2 = e->Data.Q12.empty() ? nullptr : SecondZone();
    const std::vector<Real> &load =
        zone2 ? kv::ZoneRealSeries(zone2->ZoneData.ResultSeries, kv::ZoneSeriesSlot::resQhc) : none;
    // The order of the columns is fixed by two users: the chart's series are filled by the same
    // index, and ShowMonthlyResults picks Q12, Qsol and the load by their offsets 2, 3 and 4.
    table_ = std::make_shared<kv::SeriesResultTable>(
        std::vector<kv::SeriesResultTable::Series>{{"Ts1", "[°C]", &e->Data.Ts1},
                                                   {"Ts2", "[°C]", &e->Data.Ts2},
                                                   {"Q12", "[W]", &e->Data.Q12},
                                                   {"Qsol", "[W]", &e->Data.Qsol},
                                                   {"Qh/c 2", "[W]", &load}},
        steps, v ? v->VarData.StartHour : 0);
    resultPage->SetTable(table_);
    resultPage->SetStepsPerHour(steps);
    for (int s = 0; s < ResultSeriesCount; ++s)
        resultPage->FillSeriesFromColumn(transGraph, s, kv::SeriesResultTable::FirstSeries + s);
    // An empty table has no first or last row to take the time range from.
    if (table_->DataRows() > 0)
        transGraph->SetFullRange(static_cast<qreal>(table_->X(0)),
                                 static_cast<qreal>(table_->X(table_->DataRows() - 1)));
    transGraph->ZoomAll();
    ShowMonthlyResults(*e, steps);
    bBusy = was;
}

// Goes from the window up to the wall, its folder and the variant, and searches the variant's
// direct children for the zone whose id the wall names as its second. Null if a level is missing
// or no zone matches; the caller then works without a load.
const TData_Zone *TFormWinAdj::SecondZone() const {
    kv::TreeNode *wallNode = Node() ? Node()->Parent() : nullptr;
    const auto *wall = dynamic_cast<TBTadj *>(NodeElement(wallNode));
    kv::TreeNode *variantNode =
        wallNode && wallNode->Parent() ? wallNode->Parent()->Parent() : nullptr;
    if (!wall || !variantNode)
        return nullptr;
    for (std::size_t i = 0; i < variantNode->Count(); ++i)
        if (const TData_Zone *z = AsZone(NodeElement(variantNode->Item(i)));
            z && z->ZONE_ID == wall->IDZ_2)
            return z;
    return nullptr;
}

void TFormWinAdj::ShowMonthlyResults(const TADJWindow &e, int steps) {
    // The share of the frame is held between 0 and 100 so that the glazing area cannot turn
    // negative: 2 m² with 30 % leave 1.4, and a share of 120 leaves 0.
    const Real glazing = e.Data.Area * (1 - std::clamp<Real>(e.Data.FrameShare, 0, 100) / 100);
    const int first = kv::SeriesResultTable::FirstSeries;
    // The columns passed are, in this order, Qsol, Q12 and the load of zone 2, counted from the
    // first series of the table.
    const ADJWindowMonthly m =
        ADJWindowMonthlyValues(*table_, first + 3, first + 2, first + 4, glazing, steps);
    auto fill = [this](int row, const ADJWindowMonth &month) {
        const Real values[] = {month.Irradiance, month.SolarIn, month.Gain, month.Flow, month.Loss};
        for (int c = 0; c < 5; ++c) {
            // A month the run did not reach has no steps and stays blank, which tells it from a
            // month whose sum is really zero. Writing the empty text also removes the value of an
            // earlier run.
            const QString text = month.Steps > 0
                                     ? FromLatin1(kv::FixedText(values[c], 10, c == 0 ? 1 : 2))
                                     : QString();
            if (QTableWidgetItem *item = grid_Qmon->item(row, c + 1))
                item->setText(text);
            else
                grid_Qmon->setItem(row, c + 1, FixedCell(text));
        }
    };
    for (int k = 0; k < 12; ++k)
        fill(k + 2, m.Months[static_cast<std::size_t>(k)]);
    fill(15, m.Year);
    // The bars: one set per sum, a category per month.
    QChart *chart = chart_Qmon->chart();
    // The series and axes below are made anew at each showing, so the old ones have to go first or
    // they would pile up.
    ClearChart(chart);
    auto *bars = new QHorizontalBarSeries;
    const char *names[] = {"Q-sol,in", "Q-gain", "Q-flow", "Q-loss"};
    // Starting from 0 keeps the zero line within the axis: sums between 20 and 120 give a range
    // from 0, and a loss of -40 extends it to the left.
    Real low = 0, high = 0;
    for (int k = 0; k < 4; ++k) {
        auto *set = new QBarSet(names[k]);
        for (const ADJWindowMonth &month : m.Months) {
            const Real values[] = {month.SolarIn, month.Gain, month.Flow, month.Loss};
            set->append(static_cast<double>(values[k]));
            low = std::min(low, values[k]);
            high = std::max(high, values[k]);
        }
        bars->append(set);
    }
    chart->addSeries(bars);
    auto *months = new QBarCategoryAxis;
    months->append(
        {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"});
    auto *kwh = new QValueAxis;
    kwh->setTitleText("[kWh]");
    // Without any sums both limits are still 0, and the range is widened to 0 to 1 so that the
    // axis has a length.
    kvgui::SetNiceRange(kwh, static_cast<double>(low),
                        static_cast<double>(high > low ? high : low + 1));
    chart->addAxis(months, Qt::AlignLeft);
    chart->addAxis(kwh, Qt::AlignBottom);
    kvgui::KeepRoundTicks(kwh);
    bars->attachAxis(months);
    bars->attachAxis(kwh);
    // The mean month of the heat handed to zone 2.
    auto *average = new QLineSeries;
    average->setName("Q-flow (mean)");
    // A twelfth of the year's flow, so 600 kWh give a line at 50. Without a single step it stands
    // at 0.
    const Real mean = m.Year.Steps > 0 ? m.Year.Flow / 12 : 0;
    // The mean is drawn upright across all the bars: a category is centred on its index, so twelve
    // months reach from -0.5 to 11.5.
    average->append(static_cast<double>(mean), -0.5);
    average->append(static_cast<double>(mean), 11.5);
    chart->addSeries(average);
    // The line's vertical positions are numbers, so it gets a value axis of its own with the same
    // extent as the twelve months. It is hidden, as the months are already named on the left,
    // while the kWh axis is shared with the bars.
    auto *rows = new QValueAxis;
    rows->setRange(-0.5, 11.5);
    rows->setVisible(false);
    chart->addAxis(rows, Qt::AlignRight);
    average->attachAxis(kwh);
    average->attachAxis(rows);
}

// ---------------------------------------------------------------- transfer

bool TFormWinAdj::TransferToForm(const TADJWindow &source) {
    // The general data go into this window's working copy, and the controls are then filled again
    // from it. Input typed here but not accepted is replaced, and the window counts as unmodified
    // afterwards.
    CopyADJWindowGeneralData(localWin, source);
    LoadFromElement(localWin);
    UpdateForm();
    return true;
}

// Passes this window's accepted data to the marked windows in the walls of the same folder, both
// to their open editors and to their elements. Nothing happens while the command gate is closed.
void TFormWinAdj::TransferToMarkedWindows() {
    const kv::CommandGate gate(Again([this] { TransferToMarkedWindows(); }),
                               kv::TextOptionDuringRun);
    if (gate.Closed())
        return;
    // The source is the working copy, which holds the typed values only after an acceptance.
    // Without this stop the transfer would send older values than those on the screen.
    if (IsModified()) {
        kv::CurrentUi().MessageBox(
            kv::TitleError,
            "Data in not updated ! \r\n\r\n Press <Accept> before using this option",
            kv::MsgIcon::Error, kv::MsgButtons::Ok);
        return;
    }
    // A copy and not a reference: if this window is marked itself, TransferToForm writes to its
    // own `localWin` during the loop.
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
            // A window without an open editor has a null Editor, the casts give null, and only its
            // element is treated.
            if (auto *form =
                    dynamic_cast<TFormWinAdj *>(dynamic_cast<TEditorBase *>(target->Editor)))
                form->TransferToForm(source);
            // Counted before the test of the lock, so a marked but locked window does not lead to
            // the message that none is selected. Its element is neither changed nor calculated.
            ++count;
            if (!target->IsAnyLock()) {
                TransferADJWindowData(*target, source);
                // The element is calculated again from its new data, except where the node's
                // results are to be kept.
                if (!kv::KeepResults(n))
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

// Must run before the first window editor is asked for: it ties the class name, which the
// constructor also passes to its base, to this form and its kind of element.
void RegisterWinAdjForm() {
    kvgui::RegisterEditorForm<TFormWinAdj, TADJWindow>(ADJWindowEditorClass);
}
