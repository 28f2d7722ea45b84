/*
 * Moves a zone-load element's values between its keyword table and the Qt controls of an editor
 * window, and drives the window's results page. LoadFromElement clones the element into work_,
 * fills the bound controls and the grids, lets UpdateForm arrange the window and only then notes
 * what is shown. StoreToElement goes the other way; a control that still shows its noted content
 * gives back the value it was handed, not its own. Bind therefore has to run before the first
 * load. While fillLock_ is set, DataChanged does not mark the window modified.
 */
#include "gui/zoneloads/ZoneLoadEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "core/base/Numbers.h"
#include "core/engine/Weekdays.h"
#include "core/platform/Globals.h"
#include "core/platform/UiPort.h"
#include "core/results/ResultTable.h"
#include "core/shell/MainShared.h"
#include "core/variant/VariantElement.h"
#include "core/zoneloads/ScheduleEditing.h"
#include "gui/DocumentViewer.h"
#include "gui/EditorWidgets.h"
#include "gui/FormLook.h"
#include "gui/TreeWindow.h"
#include "gui/resources/Pictures.h"
#include "gui/results/ResultPage.h"
#include "gui/schedule/ScheduleGrid.h"

// held_ keeps the string exactly as given, so Text() can return it even where the line edit shows
// it altered, for instance cut to its maximum length.
void KwQtEdit::SetText(const std::string &t) {
    held_ = t;
    shown_.Show(e_, QString::fromStdString(t));
}

bool KwQtCheck::Checked() const { return shown_.Given(c_, held_ ? 1 : 0) != 0; }
void KwQtCheck::SetChecked(bool checked) {
    held_ = checked;
    c_->setChecked(checked);
    // Noted after the write: a note taken earlier would record the old state, and the program's
    // own change would then count as the user's.
    shown_.Note(c_);
}
void KwQtCheck::Note() { shown_.Note(c_); }
int KwQtCombo::ItemIndex() const {
    // A stored index the list cannot show (a file column without the file) stays as stored
    // until an item is picked.
    if (shown_.Untouched(c_))
        return held_;
    // With 3 items and a stored index of 5, holding_ is true and currentIndex() is -1, so 5 is
    // returned. Once the user picks item 1, 1 is returned.
    return holding_ && c_->currentIndex() < 0 ? held_ : c_->currentIndex();
}
// The index is judged against the items present now, so the list has to be filled first. holding_
// and held_ are set before setCurrentIndex because its change signal runs connected slots at once,
// and those may read ItemIndex().
void KwQtCombo::SetItemIndex(int index) {
    holding_ = index < 0 || index >= c_->count();
    held_ = index;
    c_->setCurrentIndex(holding_ ? -1 : index);
    shown_.Note(c_);
}

// The base class is not called, so only background and text are drawn. The text keeps its colour
// by row even when the item is selected. save and restore bracket the changes because the view
// goes on using the same painter.
void TChoiceItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                const QModelIndex &index) const {
    painter->save();
    const bool selected = option.state & QStyle::State_Selected;
    painter->fillRect(option.rect, selected ? option.palette.highlight() : option.palette.base());
    painter->setClipRect(option.rect);
    painter->setFont(option.font);
    painter->setPen(colour_(index.row()));
    painter->drawText(option.rect, Qt::AlignLeft | Qt::AlignTop,
                      index.data(Qt::DisplayRole).toString());
    painter->restore();
}

TResultViewButtons AddResultViewButtons(QWidget *page, QHBoxLayout *row) {
    auto make = [&](const char *panelName, const char *name, const QString &caption,
                    const QString &hint, QFrame *&panel) {
        panel = new QFrame(page);
        // ShowResultView selects the panels by these object names in its style sheets; a renamed
        // panel would lose its colouring.
        panel->setObjectName(panelName);
        auto *pl = new QHBoxLayout(panel);
        pl->setContentsMargins(2, 2, 2, 2);
        auto *b = new QPushButton(caption, panel);
        b->setObjectName(name);
        b->setToolTip(hint);
        pl->addWidget(b);
        row->addWidget(panel);
        return b;
    };
    TResultViewButtons v;
    v.Chart = make("panel_res1", "bt_Result1", "Chart", " Chart ", v.ChartPanel);
    v.Table = make("panel_res2", "bt_Result2", "Table", " Numerical results ", v.TablePanel);
    kvgui::SetViewGlyphs({{v.Chart, "bt_Chart1"}, {v.Table, "bt_Table"}});
    v.ChartHeader = ResultCaptionStrip("Panel15", "Graphical Results", page);
    v.TableHeader = ResultCaptionStrip("Panel28", " Numerical Results ", page);
    row->addWidget(v.ChartHeader);
    row->addWidget(v.TableHeader);
    return v;
}

void ShowResultView(const TResultViewButtons &buttons, TResultPage *page, bool chart) {
    if (chart) {
        page->ShowCharts();
    } else {
        page->ShowTable();
        const kv::ResultTable *t = page->Table();
        if (t && t->DataRows() > 0) {
            // The cursor counts data rows from 0, while the model counts the title rows too. With
            // 3 title rows and 10 data rows, position 0 gives row 3, and position 12 is clamped to
            // 9 and gives row 12. The test for data rows above is needed because std::clamp
            // requires an upper bound not below the lower one.
            const int row = t->TitleRows() + std::clamp(page->Row(), 0, t->DataRows() - 1);
            page->TableView()->scrollTo(page->Model()->index(row, 0),
                                        QAbstractItemView::PositionAtTop);
        }
    }
    // The pressed view's panel in the active colour, the other one silver.
    const QString active = kvgui::SettingColour(kv::Shared().ActiveBtnCol).name();
    // The #name selector keeps the colour on the panel itself; a bare background rule would also
    // reach the button inside it.
    buttons.ChartPanel->setStyleSheet(
        QString("QFrame#panel_res1 { background: %1; }").arg(chart ? active : "silver"));
    buttons.TablePanel->setStyleSheet(
        QString("QFrame#panel_res2 { background: %1; }").arg(chart ? "silver" : active));
    kvgui::MarkViewButtons({buttons.Chart, buttons.Table}, chart ? buttons.Chart : buttons.Table);
    buttons.ChartHeader->setVisible(chart);
    buttons.TableHeader->setVisible(!chart);
}

QLabel *TZoneLoadEditorBase::SetPages(QTabWidget *pages, QWidget *general, QWidget *result,
                                      const TResultViewButtons &views, TResultPage *results) {
    // The struct is captured by value, since the reference ends with this call while the
    // connections live on.
    connect(views.Chart, &QPushButton::clicked, this,
            [views, results] { ShowResultView(views, results, true); });
    connect(views.Table, &QPushButton::clicked, this,
            [views, results] { ShowResultView(views, results, false); });
    ShowResultView(views, results, true);
    pages->addTab(general, " General Settings ");
    pages->addTab(result, " Results ");
    return SetPagesOverBottomBar(pages);
}

QLabel *TZoneLoadEditorBase::SetPagesOverBottomBar(QTabWidget *pages) {
    auto *box = new QWidget(this);
    auto *bl = new QVBoxLayout(box);
    bl->setContentsMargins(0, 0, 0, 0);
    bl->addWidget(pages, 1);
    auto *noValidData =
        new QLabel("Data has been changed  -  Results not valid  -  Start new simulation !", box);
    noValidData->setObjectName("lb_NoValidData");
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(noValidData, 1);
    bottom->addWidget(btn_Help);
    bottom->addWidget(img_Resizable, 0, Qt::AlignBottom);
    // Adding the row makes box the parent of its widgets, so the help button, created in the
    // constructor as a child of the window, moves into box here.
    bl->addLayout(bottom);
    SetContent(box);
    return noValidData;
}

void TZoneLoadEditorBase::ApplyLook(QTabWidget *pages, const kvgui::FormLookNames &names) {
    kvgui::DrawPageTabs(pages, kvgui::PageTabLook());
    kvgui::ApplyFormLook(this, names);
    kvgui::ColourButtonText(btnCancel, kvgui::SettingColour(12352300));
}

TZoneLoadEditorBase::TZoneLoadEditorBase(TFElementeTree *owner, TZoneLoadElement &element,
                                         kv::TreeNode *node, const QString &className,
                                         QWidget *parent)
    : TEditorOf(owner, element, node, className, parent), work_(element.Clone()) {
    work_->Editor = nullptr;
    // The destructor lowers the counter found under TEditorBase::ClassName(), so className has to
    // be that same name for the count to balance.
    ++ZoneLoadEditorCount(className.toStdString());
    SelectNodeWhenActivated();
    btnCancel->setText("X");
    btnCancel->setToolTip("Close form");
    btnUebernehmen->setToolTip("Accept data");
    kvgui::ColourButtonText(btnUebernehmen, Qt::red, true);
    btn_Help = new QPushButton("?", this);
    btn_Help->setObjectName("btn_Help");
    btn_Help->setToolTip("Help");
    connect(btn_Help, &QPushButton::clicked, this, &TZoneLoadEditorBase::btn_HelpClick);
    img_Resizable = AddResizeGrip(this);
    edit_NodeName = new QLineEdit(this);
    edit_NodeName->setObjectName("edit_NodeName");
    edit_NodeName->setVisible(false);
    CloseQuestionLine2 = "Accept data into project ?\r\n\n";
}

// A node without variant data counts as having no valid results.
bool TZoneLoadEditorBase::ResultsValid() const {
    TVariantData *v = FindVariantData(Node());
    return v && v->VarData.ResultsValid;
}

void TZoneLoadEditorBase::FollowResultCursor(TResultPage *page, TResultChart *chart,
                                             std::function<void(const CellOfRow &)> titles,
                                             const QString &keys) {
    page->SendSliderKeysTo(
        chart, [this] { return ResultsValid(); }, keys);
    page->ShareCursor(chart, [this] { return ResultsValid(); });
    // The editor is the context object, so the connection ends with it. With invalid results or an
    // empty table the slot returns early and the chart keeps its last label and titles.
    connect(page->Slider(), &QScrollBar::valueChanged, this, [this, page, chart, titles](int p) {
        const kv::ResultTable *t = page->Table();
        if (!ResultsValid() || !t || t->DataRows() == 0)
            return;
        const int row = t->TitleRows() + std::clamp(p, 0, t->DataRows() - 1);
        // cell reads straight from the page's current table, so titles should use it during the
        // call and not keep it.
        const CellOfRow cell = [t, row](int c) { return QString::fromStdString(t->Cell(row, c)); };
        titles(cell);
        // Column 0 holds the hour and column 1 the time text; an hour that cannot be parsed counts
        // as 0.
        const Real hour = kv::ParseReal(t->Cell(row, 0)).value_or(0);
        // The cursor reads the weekday of its hour (with two steps an hour that of t + 0.4)
        // and the row's time.
        const TVariantData *v = FindVariantData(Node());
        const int steps = v ? v->VarData.StepsPerHour : 1;
        // The cast drops the fraction. With two steps an hour, 23.5 becomes 23.9 and reads hour
        // 23, while 24 becomes 24.4 and reads hour 24.
        const auto k = static_cast<long long>(steps == 2 ? hour + Real(0.4) : hour);
        static const std::vector<std::string> none;
        const std::string day = kv::WeekdayTextAt(v ? v->VarData.WeekdayTexts.Values() : none, k);
        chart->SetCursorLabel(QString::fromStdString(day) + " " + cell(1).trimmed());
        chart->SetTimeTitle("TIME   (Loop: " + QString::fromStdString(kv::FixedText(hour, 8, 2)) +
                            ")");
    });
}

// SeriesCount() is read at the time of the call, so the series have to be in the chart already;
// the item of one added later is not hidden here.
void TZoneLoadEditorBase::NameResultChartItems(TResultChart *chart) {
    chart->BackgroundAction()->setObjectName("mi_Background");
    chart->LegendAction()->setObjectName("MenuItemLegend");
    chart->AxisAction(TResultChart::Side::Left)->setObjectName("MenuItemTQleftAxis");
    chart->AxisAction(TResultChart::Side::Right)->setObjectName("MenuItemTQrightAxis");
    chart->ValuesAction()->setObjectName("MenuItemTQ1");
    chart->ValueLabel()->setObjectName("lb_SeriesValue");
    chart->CopyAction()->setObjectName("CopyClipboard");
    // The menu switches whole axes; the series have no items of their own.
    for (int i = 0; i < chart->SeriesCount(); ++i)
        chart->SeriesAction(i)->setVisible(false);
}

TZoneLoadEditorBase::~TZoneLoadEditorBase() {
    // Close and ReleaseOnClose release the dialog too; this call covers a window destroyed without
    // being closed.
    Tform_schedule::Release(this);
    std::uint16_t &count = ZoneLoadEditorCount(TEditorBase::ClassName());
    // The counter is an unsigned 16-bit number, so lowering it from 0 would wrap to 65535.
    if (count > 0)
        --count;
}

void TZoneLoadEditorBase::Close() {
    Tform_schedule::Release(this);
    TEditorBase::Close();
}

// The binding owns the control on the heap, so the raw pointer in the note function stays valid
// when bindings_ grows. The function keeps the concrete type because Control is stored as a plain
// KwControl.
void TZoneLoadEditorBase::Bind(int row, QLineEdit *edit) {
    auto control = std::make_unique<KwQtEdit>(edit, Shown);
    KwQtEdit *c = control.get();
    bindings_.push_back({row, std::move(control), [c] { c->Note(); }});
}
void TZoneLoadEditorBase::Bind(int row, QCheckBox *check) {
    auto control = std::make_unique<KwQtCheck>(check, Shown);
    KwQtCheck *c = control.get();
    bindings_.push_back({row, std::move(control), [c] { c->Note(); }});
}
void TZoneLoadEditorBase::Bind(int row, QComboBox *combo) {
    auto control = std::make_unique<KwQtCombo>(combo, Shown);
    KwQtCombo *c = control.get();
    bindings_.push_back({row, std::move(control), [c] { c->Note(); }});
}

// All rows are cleared first, so a row without a binding has no control left from an earlier use.
// Row is an unchecked index into the table, so each bound row must exist in the kind's table; if
// two bindings name one row, the later one wins.
void TZoneLoadEditorBase::BindRows(std::vector<TKeywordDescr> &table) {
    for (TKeywordDescr &row : table)
        row.control = nullptr;
    for (Binding &b : bindings_)
        table[static_cast<std::size_t>(b.Row)].control = b.Control.get();
}

void TZoneLoadEditorBase::StoreToElement(TZoneLoadElement &element) {
    std::vector<TKeywordDescr> &table = element.BoundTable();
    BindRows(table);
    TableFromControls(ZoneLoadIO(), table);
    // The controls belong to bindings_ and die with this window, so the table must not go on
    // pointing at them.
    for (TKeywordDescr &row : table)
        row.control = nullptr;
    GridsToElement(element);
}

std::unique_ptr<TZoneLoadElement> TZoneLoadEditorBase::ShownElement() {
    // Starting from the working copy keeps the values that have neither a bound control nor a
    // grid.
    std::unique_ptr<TZoneLoadElement> shown = Held().Clone();
    StoreToElement(*shown);
    shown->Convert();
    return shown;
}

void TZoneLoadEditorBase::LoadFromElement(TZoneLoadElement &element) {
    // The lock is a plain flag, not a counter: a caller that had set it finds it off after the
    // load.
    fillLock_ = true;
    // The previous working copy is destroyed here, so references obtained earlier from WorkData()
    // or Held() are no longer valid.
    work_ = element.Clone();
    work_->Editor = nullptr;
    std::vector<TKeywordDescr> &table = work_->BoundTable();
    BindRows(table);
    TableToControls(ZoneLoadIO(), table);
    for (TKeywordDescr &row : table)
        row.control = nullptr;
    ElementToGrids(*work_);
    // A name of 80 bytes gives its first 63 as the title; a shorter or empty one is taken whole.
    const std::string name = work_->NAME.substr(0, 63);
    CloseQuestionTitle = QString::fromStdString(name);
    fillLock_ = false;
    // The element is shown once the window is arranged for its choices: what the kind's rules
    // then show (a name made from the choices, a choice the zone's kind overrules, a standard's
    // lines in a grid) is the window's, not the user's, and an untouched OK keeps the element's.
    UpdateForm();
    for (Binding &b : bindings_)
        b.Note();
    for (QTableWidget *grid : InputGrids())
        Shown.Note(grid);
    // Comes last because UpdateForm runs with the fill lock already off, so its writes to the
    // controls can have marked the window modified through DataChanged.
    SetModified(false);
}

// With unaccepted input only the results page is renewed, so that the user's entries stay in the
// controls.
void TZoneLoadEditorBase::ShowPassResults() {
    if (IsModified())
        ShowResultPage();
    else
        RefreshData();
}

void TZoneLoadEditorBase::DataChanged() {
    if (!fillLock_)
        SetModified(true);
}

// Judges one character, not the whole field. A ',' becomes '.' and passes for Float, Signed and
// Expression but is refused for Integer; '-' passes for Signed and Expression only.
bool TZoneLoadEditorBase::CheckKey(KeyFilter filter, QChar &key) {
    // Backspace (8) and Delete (127) pass under every filter, as the user could not correct an
    // entry otherwise.
    if (key == QChar(8) || key == QChar(127))
        return true;
    if (filter != KeyFilter::Integer && key == ',')
        key = '.';
    if (filter == KeyFilter::Expression)
        return true;
    if (key.isDigit())
        return true;
    if (filter == KeyFilter::Integer)
        return false;
    return key == '.' || (filter == KeyFilter::Signed && key == '-');
}

void TZoneLoadEditorBase::Filter(QLineEdit *edit, KeyFilter filter) {
    // The property both stores the filter and marks the edit as filtered: eventFilter judges only
    // edits that carry it.
    edit->setProperty("keyFilter", static_cast<int>(filter));
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::textChanged, this, [this] { DataChanged(); });
}

kvgui::FieldRule TZoneLoadEditorBase::FilterRule(const QLineEdit *edit) {
    const auto filter = static_cast<KeyFilter>(edit->property("keyFilter").toInt());
    kvgui::FieldRule rule;
    // c is a copy that CheckKey may change, so an accepted ',' is returned as '.'. A null QChar
    // stands for a refused character.
    rule.Convert = [filter](QChar c) { return CheckKey(filter, c) ? c : QChar(); };
    return rule;
}

bool TZoneLoadEditorBase::eventFilter(QObject *watched, QEvent *event) {
    auto *edit = qobject_cast<QLineEdit *>(watched);
    // Returning true stops the event before the edit sees it; everything else goes on to the base
    // class.
    if (edit && edit->property("keyFilter").isValid() &&
        kvgui::JudgeFieldEvent(edit, event, FilterRule(edit)))
        return true;
    return TEditorBase::eventFilter(watched, event);
}

void TZoneLoadEditorBase::SetScheduleCell(int schedule, int row, int column, const QString &text) {
    // A schedule number for which the kind has no grid is ignored and its text dropped.
    if (TScheduleGrid *g = ScheduleGrid(schedule))
        g->SetCellText(row, column, text);
}

void TZoneLoadEditorBase::OpenScheduleDialog(TScheduleGrid *grid, int schedule,
                                             const QString &unit1, const QString &unit2) {
    Tform_schedule::ShowLine(Owner(), this, *grid, {unit1, unit2, {}, QString::number(schedule)});
}

bool TZoneLoadEditorBase::ValidateAndAccept() {
    // The window's rules are applied first, so that the base class checks and stores the form in
    // its arranged state.
    UpdateForm();
    if (!TEditorBase::ValidateAndAccept())
        return false;
    // After accepting, the element is loaded again so that the working copy and the notes match
    // what was stored and the window counts as unmodified. The cast relies on the constructor,
    // which takes nothing but a TZoneLoadElement.
    if (Element())
        LoadFromElement(*static_cast<TZoneLoadElement *>(Element()));
    return true;
}

void TZoneLoadEditorBase::ReleaseOnClose() { Tform_schedule::Release(this); }

void TZoneLoadEditorBase::btn_HelpClick() {
    // An empty HelpPage() converts to page 0.
    ShowHelpDocument(QString::fromStdString(StartFolder.string()), "Manual.pdf",
                     HelpPage().toInt());
}
