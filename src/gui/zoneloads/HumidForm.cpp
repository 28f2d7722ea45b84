/*
 * Builds the editor window for a humidity source, with a settings page and a results page, and
 * passes its schedule lines between the grid and the element. The constructor creates the controls
 * and binds five of them by number to the base editor. UpdateHumidFormTexts then puts the form
 * into one fixed state: calculation off, choice locked, input panels and results tab hidden.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/platform/ScheduleCopyBuffer.h"
#include "gui/EditorWidgets.h"
#include "gui/TreeWindow.h"
#include "gui/schedule/ScheduleGrid.h"
#include "gui/zoneloads/ZoneLoadForms.h"

namespace {
// The static local is created on the first call and kept, so the humidity forms of one program run
// hand their grids the same line buffer.
std::shared_ptr<TScheduleLineBuffer> HumidLineBuffer() {
    static auto b = std::make_shared<TScheduleLineBuffer>();
    return b;
}
} // namespace

// The object names given here are a contract: UpdateHumidFormTexts looks the widgets up by these
// strings and uses the pointers without a check, so a name changed here must be changed there too.
TForm_Humid::TForm_Humid(TFElementeTree *owner, TData_Humid &element, kv::TreeNode *node,
                         QWidget *parent)
    : TZoneLoadEditorBase(owner, element, node, "TForm_Humid", parent) {
    setWindowTitle(" Indoor Humidity Sources");
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    QWidget *general = kvgui::Panel(this, "ts_General");
    auto *lay = new QVBoxLayout(general);
    auto *header = new QLabel("Internal Moisture Gains", general);
    header->setObjectName("panel_1");
    lay->addWidget(header);
    combo_Humid = new QComboBox(general);
    combo_Humid->setObjectName("combo_Humid");
    combo_Humid->addItems({" HUMIDITY CALCULATION OFF ", " Constant value ", " Schedule ",
                           " Internal moisture gains from external file "});
    lay->addWidget(combo_Humid);
    auto *note = new QLabel("No humidity calculation available at this time !", general);
    note->setObjectName("StaticText18");
    lay->addWidget(note);
    QWidget *fix = kvgui::Panel(general, "panel_FixHumid");
    auto *edit = new QLineEdit(fix);
    edit->setObjectName("edit_Humidity");
    Filter(edit, KeyFilter::Float);
    (new QVBoxLayout(fix))->addWidget(edit);
    lay->addWidget(fix);
    QWidget *ext = kvgui::Panel(general, "panel_extFile");
    auto *col = new QComboBox(ext);
    col->setObjectName("combo_extFile");
    (new QVBoxLayout(ext))->addWidget(col);
    lay->addWidget(ext);
    QWidget *tt = kvgui::Panel(general, "panel_TT");
    TScheduleGrid::Config c;
    c.Shape = ScheduleOneValueRemark;
    c.Kind = std::string(TScheduleCopyBuffer::KindHumidity);
    // Eight columns: six of equal width, then the value and the remark.
    c.Widths = {33, 33, 33, 33, 33, 33, 57, 171};
    c.Signed = {false};
    c.MenuPrefix = "TThumid";
    c.DialogItem = "Open schedule humidity . . .";
    grid_TT = new TScheduleGrid("grid_TT", c, HumidLineBuffer(), tt);
    (new QVBoxLayout(tt))->addWidget(grid_TT);
    lay->addWidget(tt, 1);
    lay->addWidget(kvgui::Panel(general, "panel_AddSource"));
    lay->addStretch(1);
    PageControl1->addTab(general, " General Settings ");
    PageControl1->addTab(kvgui::Panel(this, "ts_Result"), " Results ");
    auto *box = new QWidget(this);
    auto *bl = new QVBoxLayout(box);
    bl->setContentsMargins(0, 0, 0, 0);
    bl->addWidget(PageControl1, 1);
    bl->addWidget(btn_Help, 0, Qt::AlignRight);
    bl->addWidget(img_Resizable, 0, Qt::AlignRight);
    SetContent(box);
    kvgui::DrawPageTabs(PageControl1, kvgui::PageTabLook());
    // Number 1 is left out on purpose of numbering only by field: the gains form skips it as well,
    // so do not close the gap.
    Bind(0, edit_NodeName);
    Bind(2, combo_Humid);
    Bind(3, edit);
    Bind(4, col);
}

// The first tab is the settings page, so index 0 opens page 82 and the results tab opens 83.
QString TForm_Humid::HelpPage() const { return PageControl1->currentIndex() == 0 ? "82" : "83"; }

void TForm_Humid::UpdateHumidFormTexts() {
    // The lock brackets the changes below, which come from code and not from the user; it has to
    // be released again on the way out.
    SetFillLock(true);
    combo_Humid->setCurrentIndex(0);
    combo_Humid->setEnabled(false);
    findChild<QLabel *>("StaticText18")->setVisible(true);
    edit_NodeName->setText("Humidity = OFF");
    // Tab 1 holds the results. With it hidden the settings tab remains, and HelpPage answers 82.
    PageControl1->setTabVisible(1, false);
    for (const char *n : {"panel_TT", "panel_FixHumid", "panel_extFile", "panel_AddSource"})
        findChild<QWidget *>(n)->setVisible(false);
    SetFillLock(false);
}

// Given receives the lines of the held element and a callback; the grid is read only if that
// callback is run.
void TForm_Humid::GridsToElement(TZoneLoadElement &element) {
    static_cast<TData_Humid &>(element).Lines = Shown.Given(
        grid_TT, static_cast<const TData_Humid &>(Held()).Lines, [this] { return grid_TT->Lines(); });
}

std::vector<QTableWidget *> TForm_Humid::InputGrids() { return {grid_TT}; }

void TForm_Humid::ElementToGrids(TZoneLoadElement &element) {
    grid_TT->SetLines(static_cast<TData_Humid &>(element).Lines);
}
