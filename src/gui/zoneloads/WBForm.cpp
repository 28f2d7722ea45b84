/*
 * Builds and runs the editor window for thermal bridges, which works either from one U-value
 * supplement over an area or from a grid of single lines. Element data goes into the grid through
 * FillLineGrid and comes back through ReadLineGrid. The menu commands read the lines, change the
 * list and fill the grid again. busy_ and the fill lock keep the window's own writes from counting
 * as user edits. After a calculation pass the results are shown, and in the simplified method the
 * area used may then be stored in the element by a delayed take-over.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/base/FieldText.h"
#include "core/base/Numbers.h"
#include "core/base/Text.h"
#include "core/platform/Globals.h"
#include "core/platform/MessageList.h"
#include "core/platform/RunState.h"
#include "core/shell/CommandGate.h"
#include "core/platform/UiPort.h"
#include "core/variant/VariantElement.h"
#include "core/zoneloads/ZoneLoadResults.h"
#include "gui/EditorWidgets.h"
#include "gui/FieldTextCells.h"
#include "gui/QtText.h"
#include "gui/TreeWindow.h"
#include "gui/results/ResultPage.h"
#include "gui/zoneloads/ZoneLoadForms.h"

namespace {

// The copied bridge, shared by all thermal-bridge editors.
struct WBClipboard {
    TWBruecke Line;
    // False until a line is first copied, cut or saved by DeleteTable; pasting is refused until
    // then.
    bool Filled = false;
};
// The function-local static gives all editor windows the same object, so a line copied in one
// window can be pasted in another. Callers assign through the reference.
WBClipboard &WBLineClipboard() {
    static WBClipboard c;
    return c;
}

using kvgui::Q;

// Column order of the grid: remark, number, length, PSI.
std::array<std::string, 4> Cells(const TWBruecke &b) {
    // This order differs from the member order of TWBruecke, so a change here needs the matching
    // change in ReadLineGrid.
    return {b.Remark, b.Number, b.Length, b.Psi};
}

} // namespace

TForm_WB::TForm_WB(TFElementeTree *owner, TData_WB &element, kv::TreeNode *node, QWidget *parent)
    : TZoneLoadEditorBase(owner, element, node, "TForm_WB", parent) {
    setWindowTitle(" Thermal Bridges");
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    // The page builders come first because they create what the later calls use: SetPages needs
    // views_ and resultPage, and BindControls looks its fields up by object name.
    QWidget *general = BuildGeneralPage();
    BuildLineMenu();
    QWidget *result = BuildResultPage();
    lb_NoValidData = SetPages(PageControl1, general, result, views_, resultPage);
    ApplyLook(PageControl1, {{"Panel15", "Panel28"}, {}, {}, {"transGrid"}});
    BindControls();
}

QWidget *TForm_WB::BuildGeneralPage() {
    QWidget *general = kvgui::Panel(this, "ts_General");
    auto *lay = new QVBoxLayout(general);
    combo_TB = new QComboBox(general);
    combo_TB->setObjectName("combo_TB");
    // The order matters: index 0 is tested as the simplified method throughout, and any other
    // index counts as the detailed one.
    combo_TB->addItems(
        {"Simplified method (specific U-value) ", "Detailed method (PSI - values) "});
    lay->addWidget(combo_TB);
    lay->addWidget(BuildAreaMethod(general));
    lay->addWidget(BuildBridgeList(general), 1);
    lay->addWidget(kvgui::Panel(general, "panel_WB3"));
    lay->addStretch(0);
    // cellChanged also fires when the code sets items, hence the busy_ test. Row 0 holds the
    // titles. An edited line makes the shown PSI total out of date, so it is blanked until new
    // results arrive.
    connect(grid_WB, &QTableWidget::cellChanged, this, [this](int row) {
        if (!busy_ && row >= 1) {
            W<QLabel>("lb_PsiGes")->setText("--.--");
            DataChanged();
        }
    });
    return general;
}

QWidget *TForm_WB::BuildAreaMethod(QWidget *general) {
    QWidget *p1 = kvgui::Panel(general, "panel_WB1");
    auto *g1 = new QGridLayout(p1);
    auto *ages = new QCheckBox("User defined total perimeter-area  ", p1);
    ages->setObjectName("chk_Ages");
    g1->addWidget(ages, 0, 0);
    auto *eqa = new QLineEdit(p1);
    eqa->setObjectName("edit_EQ_A");
    eqa->setToolTip("Total heat transferring perimeter-area :  A [ m² ]");
    eqa->setProperty("keyFilter", static_cast<int>(KeyFilter::Expression));
    eqa->installEventFilter(this);
    g1->addWidget(eqa, 0, 1);
    g1->addWidget(kvgui::Label(p1, "lb_SumA", "ΣA"), 1, 0);
    g1->addWidget(kvgui::Label(p1, "labelACalc", ""), 1, 1);
    g1->addWidget(kvgui::Label(p1, "lb_A_external", ""), 2, 0);
    g1->addWidget(kvgui::Label(p1, "lb_A_boundary", ""), 2, 1);
    QLabel *note = kvgui::Label(p1, "lb_check_area",
                                "Note: Whether the area of the boundary elements are taken into "
                                "account, depends on their boundary condition");
    // The note takes a second line in a narrow window rather than widen it.
    note->setWordWrap(true);
    g1->addWidget(note, 3, 0, 1, 2);
    auto *wb = new QLineEdit(p1);
    wb->setObjectName("edit_WB");
    wb->setMaxLength(8);
    Filter(wb, KeyFilter::Signed);
    g1->addWidget(new QLabel("dUtb [W/m²K]", p1), 4, 0);
    g1->addWidget(wb, 4, 1);
    g1->addWidget(kvgui::Label(p1, "lb_HWB", "--.--"), 5, 1);
    // Hidden holder for the area a run worked out. It is in no layout, but it is bound like the
    // visible fields, and ShowWBResults and TakeOverAreaNow write to it.
    auto *agesEdit = new QLineEdit(p1);
    agesEdit->setObjectName("edit_Ages");
    agesEdit->setVisible(false);
    return p1;
}

QWidget *TForm_WB::BuildBridgeList(QWidget *general) {
    QWidget *p2 = kvgui::Panel(general, "panel_WB2");
    auto *l2 = new QVBoxLayout(p2);
    grid_WB = new QTableWidget(2, 4, p2);
    grid_WB->setObjectName("grid_WB");
    grid_WB->setToolTip(" Use right mouse-button for further options ");
    grid_WB->horizontalHeader()->setVisible(false);
    grid_WB->verticalHeader()->setVisible(false);
    // The delegate passes the cell's text as it stands before the key, and the key by reference,
    // so FilterLineKey can replace a character as well as refuse it.
    grid_WB->setItemDelegate(new kvgui::KeyFilterCellDelegate(
        grid_WB, [](int column, const QLineEdit &field, QChar &key) {
            return TForm_WB::FilterLineKey(column, field.text(), key);
        }));
    kvgui::KeepFieldTexts(grid_WB, [](int row, int column) { return row >= 1 && column == 0; });
    // Key presses reach the grid itself; eventFilter uses them to ask for a new line while the
    // list is empty.
    grid_WB->installEventFilter(this);
    // Right clicks reach the grid's viewport.
    grid_WB->viewport()->installEventFilter(this);
    l2->addWidget(grid_WB, 1);
    l2->addWidget(kvgui::Label(p2, "lb_PsiGes", ""));
    return p2;
}

void TForm_WB::BuildLineMenu() {
    auto *popup = new QMenu(this);
    popup->setObjectName("WBPopup");
    // The object names given here are how EnableLineMenu, DeleteTable and eventFilter find the
    // actions and the menu again, so they must stay in step.
    auto add = [&](const char *name, const QString &caption, void (TForm_WB::*f)()) {
        QAction *a = popup->addAction(caption);
        a->setObjectName(name);
        // "Add line" is connected on its own below: a null member here would be called.
        if (f)
            connect(a, &QAction::triggered, this, f);
    };
    add("WBAddLine", "Add line", nullptr);
    // InsertLine takes an offset and so doesn't fit the helper's member pointer; 1 means below the
    // chosen line. DeleteTable switches "Delete table" off, and adding a line here switches it on
    // again.
    connect(findChild<QAction *>("WBAddLine"), &QAction::triggered, this, [this] {
        InsertLine(1);
        findChild<QAction *>("WBDelTable")->setEnabled(true);
    });
    add("WBDelLine", "Delete line", &TForm_WB::CutLine);
    add("WBDelTable", "Delete table", &TForm_WB::DeleteTable);
    popup->addSeparator();
    add("WBCopyLine", "Copy line data", &TForm_WB::CopyLineData);
    add("WBInsertLine", "Insert copied data", &TForm_WB::InsertCopiedData);
    popup->addSeparator();
    add("WBCopyTable", "Copy table to clipboard", &TForm_WB::CopyTable);
}

QWidget *TForm_WB::BuildResultPage() {
    QWidget *result = kvgui::Panel(this, "ts_Result");
    auto *lr = new QVBoxLayout(result);
    auto *viewRow = new QHBoxLayout;
    views_ = AddResultViewButtons(result, viewRow);
    viewRow->addStretch(1);
    lr->addLayout(viewRow);
    resultPage = new TResultPage("transGrid", "scrollBarTime", result);
    transGraph = resultPage->AddChart("transGraph", "Q-TB [W]");
    transGraph->AddSeries("Q-TB", Qt::white);
    transGraph->SetTimeTitle("TIME");
    resultPage->AddAxisButtons(transGraph, "UpDownL1", "UpDownL", "UpDownL2");
    // One series: no legend switch.
    transGraph->LegendAction()->setVisible(false);
    NameResultChartItems(transGraph);
    resultPage->SetCopyTitleLines([] { return QStringList{"Thermal Bridges:", " "}; });
    // The white line changes with the ground so that it stays visible.
    connect(transGraph, &TResultChart::backgroundChanged, this, [this](bool black) {
        transGraph->Line(0)->setColor(black ? QColor(Qt::white) : QColor(Qt::black));
    });
    // The title reads column 2 of the row under the cursor, the same column that ShowResultPage
    // draws as the series.
    FollowResultCursor(
        resultPage, transGraph,
        [this](const CellOfRow &c) { transGraph->SetSeriesTitle(0, "Q-TB : " + c(2) + " W"); },
        "0123456789 b");
    lr->addWidget(resultPage, 1);
    return result;
}

void TForm_WB::BindControls() {
    auto *ages = findChild<QCheckBox *>("chk_Ages");
    auto *agesEdit = findChild<QLineEdit *>("edit_Ages");
    auto *eqa = findChild<QLineEdit *>("edit_EQ_A");
    auto *wb = findChild<QLineEdit *>("edit_WB");
    Bind(0, edit_NodeName);
    Bind(2, combo_TB);
    Bind(3, ages);
    Bind(4, agesEdit);
    Bind(5, eqa);
    Bind(6, wb);
    // A change of method or area source alters which panels are visible, so the summary is redone
    // before the change is reported. The guard is needed because currentIndexChanged also fires
    // when code sets the index.
    auto summary = [this] {
        if (busy_ || FillLock())
            return;
        UpdateWBSummary();
        DataChanged();
    };
    connect(combo_TB, &QComboBox::currentIndexChanged, this, summary);
    connect(ages, &QCheckBox::clicked, this, summary);
    connect(wb, &QLineEdit::textChanged, this, [this, wb] { edit_WBChange(wb); });
    // The calculated area is cleared ahead of the guard in edit_WBChange, so it goes even when the
    // field is being filled by code.
    connect(eqa, &QLineEdit::textChanged, this, [this, eqa] {
        W<QLabel>("labelACalc")->clear();
        edit_WBChange(eqa);
    });
    connect(agesEdit, &QLineEdit::textChanged, this, [this, agesEdit] { edit_WBChange(agesEdit); });
}

TForm_WB::~TForm_WB() = default;

QString TForm_WB::HelpPage() const { return PageControl1->currentIndex() == 0 ? "71" : "72"; }

// Decides whether one typed character may enter a cell, given the text before it. A remark takes
// anything but comma and equals sign while it has at most 100 characters. The other columns refuse
// a key once 8 characters are present.
bool TForm_WB::FilterLineKey(int column, const QString &current, QChar &key) {
    if (column == 0)
        return key != ',' && key != '=' && current.size() <= 100;
    if (current.size() > 7)
        return false;
    if (column == 1)
        return key.isDigit();
    // A decimal comma becomes a point, so "0,5" is entered as "0.5". This stands after the number
    // column's test, where a comma is simply refused.
    if (key == ',')
        key = '.';
    return key.isDigit() || key == '.' || (column == 3 && key == '-');
}

// Rebuilds the whole grid from the list. lineCount_ holds the number of real lines, which the row
// count can't tell: 3 lines give 4 rows, but both 0 lines and 1 line give 2. busy_ ends as false
// whatever it was before, so a caller that still needs the guard must set it again.
void TForm_WB::FillLineGrid(const std::vector<TWBruecke> &lines) {
    busy_ = true;
    lineCount_ = static_cast<int>(lines.size());
    grid_WB->setRowCount(std::max(2, lineCount_ + 1));
    const char *titles[4] = {" Remarks", "  No.", " L [m]", "      [W/mK]"};
    for (int c = 0; c < 4; ++c) {
        auto *t = new QTableWidgetItem(titles[c]);
        t->setFlags(Qt::ItemIsEnabled);
        grid_WB->setItem(0, c, t);
    }
    for (int r = 0; r < std::max(1, lineCount_); ++r) {
        const auto cells = r < lineCount_ ? Cells(lines[static_cast<std::size_t>(r)])
                                          : std::array<std::string, 4>{};
        for (int c = 0; c < 4; ++c) {
            auto *item = new QTableWidgetItem(Q(cells[static_cast<std::size_t>(c)]));
            // The blank row of an empty list is a placeholder that can be neither selected nor
            // edited.
            if (r >= lineCount_)
                item->setFlags(Qt::ItemIsEnabled);
            grid_WB->setItem(r + 1, c, item);
        }
    }
    busy_ = false;
}

// Reads the lines as they stand on screen, including edits not yet stored. Going by lineCount_
// leaves out the placeholder row, so an empty list comes back empty.
std::vector<TWBruecke> TForm_WB::ReadLineGrid() const {
    std::vector<TWBruecke> lines;
    auto text = [this](int r, int c) {
        const QTableWidgetItem *i = grid_WB->item(r, c);
        return i ? i->text().toStdString() : std::string();
    };
    // The initialiser follows the member order remark, length, PSI, number, hence the column order
    // 0, 2, 3, 1.
    for (int r = 1; r <= lineCount_; ++r)
        lines.push_back({kv::FieldText(text(r, 0)), text(r, 2), text(r, 3), text(r, 1)});
    return lines;
}

// The grid, the lines already held and a reader for the screen go to Shown.Given, and what it
// returns becomes the element's list.
void TForm_WB::GridsToElement(TZoneLoadElement &element) {
    static_cast<TData_WB &>(element).Lines = Shown.Given(
        grid_WB, static_cast<const TData_WB &>(Held()).Lines, [this] { return ReadLineGrid(); });
}

void TForm_WB::ElementToGrids(TZoneLoadElement &element) {
    FillLineGrid(static_cast<TData_WB &>(element).Lines);
    // A remembered index would refer to the list that was just replaced.
    selectedLine_ = -1;
}

// Takes a grid row, in which lines count from 1, unlike selectedLine_, which counts from 0. A
// click on the title row or below the last row leaves only the commands that need no line.
void TForm_WB::EnableLineMenu(int row) {
    const bool onLine = row >= 1 && row <= lineCount_;
    findChild<QAction *>("WBAddLine")->setEnabled(true);
    findChild<QAction *>("WBCopyLine")->setEnabled(onLine);
    findChild<QAction *>("WBDelLine")->setEnabled(onLine);
    findChild<QAction *>("WBInsertLine")->setEnabled(onLine && WBLineClipboard().Filled);
}

// Adds a default line at the given offset from the chosen one. With none chosen it starts from the
// last: for 3 lines and offset 1, sel becomes 2 and the new line goes in at index 3, the end. An
// empty list simply gets its first line.
void TForm_WB::InsertLine(int offset) {
    std::vector<TWBruecke> lines = ReadLineGrid();
    const int n = static_cast<int>(lines.size());
    int sel = selectedLine_;
    if (sel == -1 && n > 0)
        sel = n - 1;
    // In member order: remark, length 0.0, PSI 0.0, number 1.
    const TWBruecke line{"---", "0.0", "0.0", "1"};
    if (sel >= 0 && sel < n)
        lines.insert(lines.begin() + std::min(sel + offset, n), line);
    else
        lines.insert(lines.begin(), line);
    FillLineGrid(lines);
    UpdateWBSummary();
    // FillLineGrid holds back the cell signals, so the change has to be reported here.
    SetModified(true);
    selectedLine_ = -1;
}

// Removes the chosen line and keeps it in the shared clipboard. The only remaining line is
// refused, so this command can't empty the list.
void TForm_WB::CutLine() {
    std::vector<TWBruecke> lines = ReadLineGrid();
    if (lines.size() == 1) {
        kv::CurrentUi().MessageBox("ERROR", " Last line can't delete!", kv::MsgIcon::Error,
                                   kv::MsgButtons::Ok);
        return;
    }
    if (selectedLine_ >= 0 && selectedLine_ < static_cast<int>(lines.size())) {
        // The copy must be taken before the erase, which moves the following lines up.
        WBLineClipboard() = {lines[static_cast<std::size_t>(selectedLine_)], true};
        lines.erase(lines.begin() + selectedLine_);
        FillLineGrid(lines);
        UpdateWBSummary();
        SetModified(true);
    }
    selectedLine_ = -1;
}

void TForm_WB::CopyLineData() {
    const std::vector<TWBruecke> lines = ReadLineGrid();
    if (selectedLine_ >= 0 && selectedLine_ < static_cast<int>(lines.size()))
        WBLineClipboard() = {lines[static_cast<std::size_t>(selectedLine_)], true};
    selectedLine_ = -1;
}

// Overwrites the chosen line with the copied one; the number of lines stays the same.
void TForm_WB::InsertCopiedData() {
    std::vector<TWBruecke> lines = ReadLineGrid();
    if (selectedLine_ >= 0 && selectedLine_ < static_cast<int>(lines.size()) &&
        WBLineClipboard().Filled) {
        lines[static_cast<std::size_t>(selectedLine_)] = WBLineClipboard().Line;
        FillLineGrid(lines);
        UpdateWBSummary();
        SetModified(true);
    }
    selectedLine_ = -1;
}

// Replaces the list with a single default line. Just the last of the old lines is kept in the
// clipboard.
void TForm_WB::DeleteTable() {
    const std::vector<TWBruecke> lines = ReadLineGrid();
    if (!lines.empty())
        WBLineClipboard() = {lines.back(), true};
    // This sets lineCount_ to 0, so the InsertLine call below reads an empty list and adds its
    // line to that.
    FillLineGrid({});
    selectedLine_ = -1;
    InsertLine(1);
    findChild<QAction *>("WBDelTable")->setEnabled(false);
}

// Writes the rows as text, with a tab after each cell and a line break after each row. It starts
// at row 1 because the text has its own headings, and it runs over the row count, so the blank
// placeholder row is included.
void TForm_WB::CopyTable() {
    QString text = "Thermal Bridges:\r\n \r\nRemarks:\t No. [-]\t L [m]\t PSI [W/mK]\r\n";
    for (int r = 1; r < grid_WB->rowCount(); ++r) {
        for (int c = 0; c < 4; ++c) {
            const QTableWidgetItem *i = grid_WB->item(r, c);
            text += (i ? i->text() : QString()) + "\t";
        }
        text += "\r\n";
    }
    QApplication::clipboard()->setText(text);
}

bool TForm_WB::eventFilter(QObject *watched, QEvent *event) {
    if (watched == grid_WB || watched == grid_WB->viewport()) {
        // Keys without text, such as the arrows, pass through, so moving about in an empty grid
        // brings up no message.
        if (event->type() == QEvent::KeyPress && lineCount_ == 0 &&
            !static_cast<QKeyEvent *>(event)->text().isEmpty()) {
            kv::CurrentUi().MessageBox("NOTE",
                                       "NOTE: \r\nInsert a new line first (use right mouse-button)",
                                       kv::MsgIcon::Warning, kv::MsgButtons::Ok);
            return true;
        }
        if (event->type() == QEvent::ContextMenu) {
            auto *e = static_cast<QContextMenuEvent *>(event);
            // rowAt gives -1 below the last row. With 3 lines, row 3 becomes index 2, while rows 0
            // and -1 both become "no line".
            const int row = grid_WB->rowAt(e->pos().y());
            selectedLine_ = row >= 1 && row <= lineCount_ ? row - 1 : -1;
            EnableLineMenu(row);
            // popup() returns at once, so the line under the mouse has to wait in selectedLine_
            // for the action triggered later.
            findChild<QMenu *>("WBPopup")->popup(e->globalPos());
            return true;
        }
    }
    return TZoneLoadEditorBase::eventFilter(watched, event);
}

// Brings visible panels, node name and result tab into line with the chosen method and inputs. It
// also blanks the shown results, so whoever calls it with valid results must show them again.
void TForm_WB::UpdateWBSummary() {
    // Both guards are up because setting the node name below would otherwise look like an edit by
    // the user.
    busy_ = true;
    SetFillLock(true);
    W<QWidget>("panel_WB3")->setVisible(false);
    const bool simplified = combo_TB->currentIndex() == 0;
    W<QWidget>("panel_WB1")->setVisible(simplified);
    W<QWidget>("panel_WB2")->setVisible(!simplified);
    const bool user = W<QCheckBox>("chk_Ages")->isChecked();
    W<QLabel>("lb_SumA")->setVisible(!user);
    W<QLineEdit>("edit_EQ_A")->setVisible(user);
    W<QLabel>("labelACalc")->clear();
    W<QLabel>("lb_HWB")->setText("--.--");
    QString name = "Thermal Bridges";
    bool results = true;
    const QString wb = W<QLineEdit>("edit_WB")->text().trimmed();
    // Only a supplement that reads as zero, such as "0.00", turns the element into "NONE" and
    // hides the results tab. An empty field is excluded, and text that can't be read counts as 1,
    // so both keep the tab.
    if (simplified && !wb.isEmpty() && kv::ParseReal(wb.toStdString()).value_or(1) == 0) {
        name = "Thermal Bridges : NONE";
        results = false;
    }
    edit_NodeName->setText(name);
    PageControl1->setTabVisible(1, results);
    SetFillLock(false);
    busy_ = false;
}

void TForm_WB::ShowResults() {
    if (auto *e = dynamic_cast<TData_WB *>(Element()))
        ShowWBResults(e->Data);
}

// The same HWB value goes to a different label depending on the method. busy_ keeps the write to
// edit_Ages from reaching edit_WBChange, which would blank the results again.
void TForm_WB::ShowWBResults(const S_Data_WB &d) {
    busy_ = true;
    if (combo_TB->currentIndex() == 0) {
        const QString area = Q(kv::FixedText(d.AreaUsed, 15, 2));
        // The area the run works out is shown, not given: an OK keeps the element's copy, and
        // only the take-over after a pass (TakeOverAreaNow) stores it.
        W<QLineEdit>("edit_Ages")->setText(area);
        Shown.Note(W<QLineEdit>("edit_Ages"));
        W<QLabel>("labelACalc")->setText(area);
        W<QLabel>("lb_A_external")->setText(Q(kv::FixedText(d.AreaExternal, 10, 2)));
        W<QLabel>("lb_A_boundary")->setText(Q(kv::FixedText(d.AreaBoundary, 10, 2)));
        W<QLabel>("lb_HWB")->setText(Q(kv::FixedText(d.HWB, 10, 2)));
    } else {
        W<QLabel>("lb_PsiGes")->setText(Q(kv::FixedText(d.HWB, 10, 2)) + " [W/K]");
    }
    ShowResultPage();
    busy_ = false;
}

// Loads the table and chart only if the node's variant data has valid results; otherwise just the
// notice appears. A step count of zero or less is replaced by 1.
void TForm_WB::ShowResultPage() {
    TVariantData *v = FindVariantData(Node());
    const bool valid = v && v->VarData.ResultsValid;
    if (valid) {
        results_ = std::make_shared<kv::ZoneLoadResultTable>(
            kv::ZoneLoadResultInputOf(Node(), kv::ZoneLoadResultKind::ThermalBridges));
        resultPage->SetStepsPerHour(v->VarData.StepsPerHour > 0 ? v->VarData.StepsPerHour : 1);
        resultPage->SetTable(results_);
        resultPage->FillSeriesFromColumn(transGraph, 0, 2);
        transGraph->ShowWholeTable(*results_);
    }
    lb_NoValidData->setVisible(!valid);
}

void TForm_WB::ShowPassResults() {
    TZoneLoadEditorBase::ShowPassResults();
    // The area a pass used follows into the element once the pass has ended; showing the element
    // (opening the editor) never changes it.
    if (!IsModified() && combo_TB->currentIndex() == 0)
        TakeOverArea();
}

// Shared by the three text fields; the argument isn't used.
void TForm_WB::edit_WBChange(QObject *) {
    if (busy_ || FillLock())
        return;
    UpdateWBSummary();
    DataChanged();
}

void TForm_WB::TakeOverArea() {
    // Several passes may end before the take-over runs; the flag lets them queue just one.
    if (areaPending_)
        return;
    areaPending_ = true;
    // Not inside the pass that showed the area, nor before the run around it has returned: the
    // take-over starts a pass of its own. It waits for the program to be idle, then for the event
    // loop, once; a window closed meanwhile takes nothing over.
    const QPointer<TForm_WB> self(this);
    kv::WhenRunOwnershipEnds([self] {
        if (self)
            QTimer::singleShot(0, self, [self] { self->TakeOverAreaNow(); });
    });
}

void TForm_WB::TakeOverAreaNow() {
    // Cleared first, so that a later pass can ask for another take-over.
    areaPending_ = false;
    // Another START came first, or other work holds the program: the take-over waits for its
    // end, as a command given then does.
    const QPointer<TForm_WB> self(this);
    const kv::CommandGate gate(
        [self] {
            if (self)
                self->TakeOverAreaNow();
        },
        kv::TextOptionDuringRun, kv::DuringARun::Waits);
    if (gate.Closed()) {
        // The gate calls this method again later, so the request still counts as pending and no
        // second one is queued.
        areaPending_ = true;
        return;
    }
    // Tested again because the user may have edited something, or the element may have gone,
    // during the wait.
    if (IsModified() || !Element())
        return;
    auto *e = static_cast<TData_WB *>(Element());
    // Compared as texts with two decimals: a held 120.00 and a used 120.004 both give "120.00",
    // and nothing happens. This ends the cycle, since a take-over starts a pass and that pass asks
    // for a take-over again. A held text that isn't a number counts as different.
    const std::optional<Real> held = kv::ParseReal(kv::Trim(e->A));
    if (held && kv::FormatFixed(*held, 2) == kv::FormatFixed(e->Data.AreaUsed, 2))
        return;
    // The user left the area to the run (no area of their own): the area the pass used is
    // taken over as the element's copy, the window's own choice on the user's behalf, stored
    // whatever the field showed before.
    Shown.Forget(W<QLineEdit>("edit_Ages"));
    W<QLineEdit>("edit_Ages")->setText(Q(kv::FixedText(e->Data.AreaUsed, 15, 2)));
    // Needed because setText sends no signal when the field already shows this area, as it does
    // after ShowWBResults.
    SetModified(true);
    // The take-over refreshes the page; when the results stay (the area is what the run
    // used) no pass shows them again, so the page shows them itself.
    if (TakeOver()) {
        ClearMessages();
        ShowResults();
    }
}
