// The variant window's page of external data: the file, its columns and the grid of
// user columns.
#include "gui/variant/VariantForm.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <limits>

#include "core/base/Numbers.h"
#include "core/platform/Globals.h"
#include "core/platform/RunState.h"
#include "core/platform/SaveOverChange.h"
#include "core/platform/UiPort.h"
#include "core/shell/CommandGate.h"
#include "core/shell/ShellTexts.h"
#include "core/variant/ExternalData.h"
#include "core/variant/VariantWindowState.h"
#include "gui/CutCells.h"
#include "gui/EditorWidgets.h"
#include "gui/ScheduleDialog.h"
#include "gui/SqueezeLabel.h"
#include "gui/results/ResultPage.h"
#include "gui/results/TitleRowsHeader.h"
#include "gui/variant/VariantFormParts.h"

using namespace VarParts;

// The cell editor of grid_User with its key filter, over the silver frames of the label columns: no
// blanks anywhere; titles and units end at 11 characters; data cells take digits, '.', '-' and a
// comma as '.'. Every key marks the table changed, taken or not.
class TExtCellDelegate : public TFixedCellFrames {
public:
    // The predicate gives the two label columns, 0 and 1, to the silver frames of the base class.
    // The callbacks keep the delegate free of the form: busy hands over its filling_ flag and
    // changed its ExtTableChanged.
    TExtCellDelegate(std::function<bool()> busy, std::function<void()> changed, QObject *parent)
        : TFixedCellFrames([](const QModelIndex &i) { return i.column() < 2; }, parent),
          busy_(std::move(busy)), changed_(std::move(changed)) {}
    // The unit row of a data column ends in a black line with a grey one above it, which
    // separates the titles from the values.
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        // The base paints first, so that the separator lies on top of the finished cell and is not
        // covered by its background.
        TFixedCellFrames::paint(painter, option, index);
        // Row 0 holds the titles and row 1 the units; data columns start at 2, after the label
        // columns.
        if (index.row() != 1 || index.column() < 2)
            return;
        const QRect r = option.rect;
        // The view uses one painter for its cells, so the pen set here must not carry over to the
        // next cell; restore() brings the old one back.
        painter->save();
        painter->setPen(Qt::black);
        // QRect::bottom() is the last pixel row inside the cell, so both lines stay within it and
        // the neighbour below cannot paint over them.
        painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        painter->setPen(QColor(128, 128, 128));
        painter->drawLine(r.left(), r.bottom() - 1, r.right(), r.bottom() - 1);
        painter->restore();
    }
    // Sets the editor up for eventFilter. The generic editor comes straight from
    // QStyledItemDelegate, and only a line edit gets the key filter.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override {
        QWidget *e = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *line = qobject_cast<QLineEdit *>(e)) {
            line->setObjectName("grid_User_Editor");
            // The filter later sees only the widget and no model index, so the row travels with
            // the editor as a property and selects the rule for titles or for values.
            line->setProperty("row", index.row());
            // The const_cast is needed because createEditor is const while an event filter must be
            // a non-const object. Qt keeps one registration per filter object, so a key is not
            // judged twice if the view installs the delegate as well.
            line->installEventFilter(const_cast<TExtCellDelegate *>(this));
        }
        return e;
    }
    bool eventFilter(QObject *watched, QEvent *event) override {
        auto *line = qobject_cast<QLineEdit *>(watched);
        // Events other than key presses, such as the loss of focus that commits the cell, keep
        // their standard handling. So do keys that arrive while the form fills its fields, and
        // those do not mark the table changed.
        if (!line || event->type() != QEvent::KeyPress || busy_())
            return QStyledItemDelegate::eventFilter(watched, event);
        kvgui::FieldRule rule;
        // Rows 0 and 1 are the title and the unit. Convert works on one character and answers a
        // null QChar for one that is not wanted; Accept looks at the whole text, so 11 characters
        // pass and 12 do not.
        if (line->property("row").toInt() < 2) {
            rule.Convert = [](QChar c) { return c == ' ' ? QChar() : c; };
            rule.Accept = [](const QString &text) { return text.size() <= 11; };
        } else {
            rule.Convert = [](QChar c) {
                if (c == ',')
                    return QChar('.');
                // isDigit() alone is also true for digits of other scripts; the limit of 128
                // leaves 0 to 9. With the comma turned above, typing "-3,5" gives "-3.5".
                return (c.isDigit() && c.unicode() < 128) || c == '.' || c == '-' ? c : QChar();
            };
        }
        changed_();
        // True means the key is dealt with and goes no further. Otherwise the base gets it, which
        // handles Tab, Enter and Escape for the open editor.
        if (kvgui::JudgeFieldEvent(line, event, rule))
            return true;
        return QStyledItemDelegate::eventFilter(watched, event);
    }

private:
    // True while the form itself writes into its fields; the key filter then stands aside.
    std::function<bool()> busy_;
    std::function<void()> changed_;
};

// The order of the builders matters: the menu connects to grid_User, and ConnectExtFileCommands
// connects the widgets of all the builders, so it comes last. The table and the chart get only the
// page as parent and are put into the layout here.
QWidget *TFormVariant::BuildExternalPage() {
    auto *page = new QWidget(this);
    auto *lay = new QVBoxLayout(page);
    BuildExtFileButtons(page, lay);
    BuildExtFileComments(page, lay);
    BuildExtDataTable(page);
    BuildExtTableMenu();
    // The grid and the chart panel have the same stretch and take turns in the same place: whoever
    // shows one hides the other.
    lay->addWidget(grid_User, 1);
    BuildExtChart(page);
    lay->addWidget(panel_UserGraph, 1);
    // Without either view the file buttons stay at the top.
    lay->addStretch(0);
    ConnectExtFileCommands();
    return page;
}

// Each button sits in a panel of its own, because ShowExtFilePanels hides and shows the commands
// through panel_extFile.
void TFormVariant::BuildExtFileButtons(QWidget *page, QVBoxLayout *lay) {
    // A long path does not widen the page: its start gives way to the file's name.
    lb_BoundaryPathFileName = new TPathLabel(page);
    lb_BoundaryPathFileName->setObjectName("lb_BoundaryPathFileName");
    // Never shown, but its text counts: scrollBar_UserChange takes an empty file name here as a
    // sign that there is no file.
    lb_BoundaryFile = Label(page, "lb_BoundaryFile");
    lb_BoundaryFile->hide();
    // A hidden label that carries the number of data columns as text. Whatever changes that number
    // has to set it as well.
    NoColumns = Label(page, "NoColumns", "0");
    NoColumns->hide();
    btn_NewExtFile = Button(page, "btn_NewExtFile", " New external file ");
    btn_LoadExtFile = Button(page, "btn_LoadExtFile", " Load external file ...");
    btn_SaveExtFile = Button(page, "btn_SaveExtFile", " Save external file ");
    btn_DelExtFile = Button(page, "btn_DelExtFile", " Remove external file ");
    btn_EditExtFile = Button(page, "btn_EditExtFile", " Numerical data ");
    btn_GraphExtFile = Button(page, "btn_GraphExtFile", " Chart  ");
    combo_Column = Combo(page, "combo_Column", {});
    {
        // The two arrays run in parallel: buttons[i] goes into the panel with the number
        // numbers[i]. The numbers count from 1 and the array from 0, so btn_NewExtFile with number
        // 2 is found in panel_extFile[1].
        QPushButton *buttons[6] = {btn_LoadExtFile, btn_SaveExtFile,  btn_DelExtFile,
                                   btn_EditExtFile, btn_GraphExtFile, btn_NewExtFile};
        const int numbers[6] = {1, 3, 4, 5, 6, 2};
        for (int i = 0; i < 6; ++i) {
            QWidget *panel = new QWidget(page);
            panel->setObjectName(QString("panel_extFile%1").arg(numbers[i]));
            auto *l = new QHBoxLayout(panel);
            l->setContentsMargins(0, 0, 0, 0);
            l->addWidget(buttons[i]);
            panel_extFile[numbers[i] - 1] = panel;
        }
    }
    // The file commands on one line, the views and the chart's column on the next: together
    // they are wider than a small window.
    auto *files = new QHBoxLayout;
    // By panel number this gives New, Load, Save and Remove from left to right.
    for (int n : {2, 1, 3, 4})
        files->addWidget(panel_extFile[n - 1]);
    files->addStretch(1);
    lay->addLayout(files);
    auto *views = new QHBoxLayout;
    // Index 4 is panel 5 with the numerical data, index 5 is panel 6 with the chart.
    views->addWidget(panel_extFile[4]);
    views->addWidget(panel_extFile[5]);
    lb_SelectColumn = Label(page, "lb_SelectColumn", "Select column ext. file:");
    views->addWidget(lb_SelectColumn);
    views->addWidget(combo_Column);
    views->addStretch(1);
    lay->addLayout(views);
    lay->addWidget(lb_BoundaryPathFileName);
    lay->addWidget(lb_BoundaryFile);
    lay->addWidget(NoColumns);
}

void TFormVariant::BuildExtFileComments(QWidget *page, QVBoxLayout *lay) {
    memo_UserFile = new QPlainTextEdit(page);
    memo_UserFile->setObjectName("memo_UserFile");
    // The limit keeps long comments from taking the height that the grid or the chart needs; the
    // memo scrolls instead.
    memo_UserFile->setMaximumHeight(90);
    lay->addWidget(memo_UserFile);
}

void TFormVariant::BuildExtDataTable(QWidget *page) {
    // The form and the model share this one object. A new table is therefore assigned into it and
    // the pointer is never replaced, and code that changes the table directly calls
    // extModel_->Reset() so that the grid shows it.
    extTable_ = std::make_shared<kv::ExtDataTable>();
    extModel_ = new TExtTableModel(
        extTable_, [this] { ExtTableChanged(); }, this);
    grid_User = new QTableView(page);
    grid_User->setObjectName("grid_User");
    grid_User->setModel(extModel_);
    grid_User->horizontalHeader()->hide();
    grid_User->verticalHeader()->hide();
    grid_User->verticalHeader()->setDefaultSectionSize(17);
    grid_User->setContextMenuPolicy(Qt::CustomContextMenu);
    kvgui::TipCutCells(grid_User);
    // The columns take the width of their titles and of a week's times, each weekday's among them.
    connect(extModel_, &QAbstractItemModel::modelReset, grid_User,
            [this] { kvgui::FitColumns(grid_User, 2 + 7 * 24); });
    // The lambdas read filling_ at the time of the key, so the delegate follows the form's state
    // without being told.
    grid_User->setItemDelegate(new TExtCellDelegate([this] { return filling_; },
                                                    [this] { ExtTableChanged(); }, grid_User));
    // The titles and units stay over their columns while the values scroll.
    TTitleRowsHeader::Install(grid_User, [] { return 2; });
    // A double click fills the column downwards; typing edits the cell.
    grid_User->setEditTriggers(QAbstractItemView::AnyKeyPressed |
                               QAbstractItemView::EditKeyPressed);
    connect(grid_User, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &at) { grid_UserDblClick(at); });
}

void TFormVariant::BuildExtTableMenu() {
    Popup_UserGrid = new QMenu(this);
    Popup_UserGrid->setObjectName("Popup_UserGrid");
    Popup_UserGrid->setTitle("External Data File");
    // The first string of a pair is both the object name and the command that UserGridCommand
    // compares. The spelling, "DeletColumn" included, must be the same in both places.
    const std::pair<const char *, const char *> items[] = {
        {"InsertColumn", " Add new column"},
        {"DeletColumn", " Delete selected column"},
        {"CreateSchedule", " Create schedule"},
        {"InsertData", " Insert column from clipboard"},
        {"CopyUserCol", " Copy selected column to clipboard"},
        {"CopyUserTab", " Copy table to clipboard"},
        {"ShiftRow1", " Shift all rows +1 hour"},
        {"ShiftRow_1", " Shift all rows  -1 hour"},
        {"DeleteUserTable", " Delete table"}};
    for (const auto &[name, caption] : items) {
        QAction *a = Popup_UserGrid->addAction(caption);
        a->setObjectName(name);
        // The array of items ends with this method, so the connection holds its own copy of the
        // name.
        const QString n = name;
        connect(a, &QAction::triggered, this, [this, n] { UserGridCommand(n); });
    }
    connect(grid_User, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        // Only a data column opens the menu, and the whole column becomes the selection.
        const QModelIndex at = grid_User->indexAt(p);
        if (!at.isValid() || at.column() < 2)
            return;
        // The menu commands take their column from the current index, not from the place of the
        // click, so it must be set before the menu opens.
        grid_User->setCurrentIndex(extModel_->index(0, at.column()));
        grid_User->selectColumn(at.column());
        Popup_UserGrid->popup(grid_User->viewport()->mapToGlobal(p));
    });
}

void TFormVariant::BuildExtChart(QWidget *page) {
    // The chart view: the column's chart with its axis buttons and its slider.
    panel_UserGraph = new QWidget(page);
    panel_UserGraph->setObjectName("panel_UserGraph");
    auto *gl = new QGridLayout(panel_UserGraph);
    gl->setContentsMargins(0, 0, 0, 0);
    chart_UserData = new TResultChart("chart_UserData", "", panel_UserGraph);
    chart_UserData->AddSeries("", Qt::red);
    chart_UserData->BackgroundAction()->setObjectName("mi_BackgroundUserChart");
    // Its menu: the background, the value marks of the column's curve and the copy.
    for (QAction *a : {chart_UserData->LegendAction(), chart_UserData->ValuesAction(),
                       chart_UserData->SeriesAction(0)})
        a->setVisible(false);
    {
        QMenu *menu = chart_UserData->Popup();
        menu->setObjectName("Popup_UserChart");
        auto *marks = new QAction("Display values ", menu);
        marks->setObjectName("DisplayUserValuesOnlines");
        marks->setCheckable(true);
        // Inserted before the copy action, so the copy stays behind it in the menu.
        menu->insertAction(chart_UserData->CopyAction(), marks);
        connect(marks, &QAction::toggled, this,
                [this](bool on) { chart_UserData->SetSeriesMarksVisible(0, on); });
    }
    chart_UserData->SetEmptyRangeKeepsAxis(true);
    scrollBar_User = new QScrollBar(Qt::Horizontal, panel_UserGraph);
    scrollBar_User->setObjectName("scrollBar_User");
    // A first range of a year's hours; scrollBar_UserChange narrows it to the hours the chart
    // shows. A page step moves by one day.
    scrollBar_User->setRange(0, 8760);
    scrollBar_User->setPageStep(24);
    scrollBar_User->setToolTip(
        " Press key [1] - [5] to zoom in.  Press [space] key to reset chart  ");
    gl->addWidget(chart_UserData->AxisButtons("UpDown1ExtFile", "UpDownExtFile", "UpDown2ExtFile"),
                  0, 0);
    gl->addWidget(chart_UserData, 0, 1);
    gl->addWidget(scrollBar_User, 1, 1);
    gl->setColumnStretch(1, 1);
    connect(scrollBar_User, &QScrollBar::valueChanged, this, &TFormVariant::scrollBar_UserChange);
    // The page starts with the grid in place; btn_GraphExtFile swaps the two.
    panel_UserGraph->hide();
}

void TFormVariant::ConnectExtFileCommands() {
    connect(btn_NewExtFile, &QPushButton::clicked, this, &TFormVariant::NewExtFileClick);
    connect(btn_LoadExtFile, &QPushButton::clicked, this, &TFormVariant::LoadExtFileClick);
    connect(btn_SaveExtFile, &QPushButton::clicked, this, &TFormVariant::SaveExtFileClick);
    connect(btn_DelExtFile, &QPushButton::clicked, this, &TFormVariant::DelExtFileClick);
    connect(btn_EditExtFile, &QPushButton::clicked, this, [this] {
        // The grid is filled before it appears, and FillExtGrid can hide it only before the show()
        // below, not after it.
        FillExtGrid();
        panel_UserGraph->hide();
        grid_User->show();
    });
    connect(btn_GraphExtFile, &QPushButton::clicked, this, [this] {
        grid_User->hide();
        panel_UserGraph->show();
        // The curve is drawn when the chart opens, so it holds the values the table has at that
        // moment.
        combo_ColumnChange();
    });
    connect(combo_Column, &QComboBox::currentIndexChanged, this, [this] {
        // Only a choice by the user redraws the chart; code that fills the form does it itself
        // when the table is ready.
        if (!filling_)
            combo_ColumnChange();
    });
    // setPlainText() also emits textChanged. Without the check, merely showing a file's comments
    // would mark the variant as changed.
    connect(memo_UserFile, &QPlainTextEdit::textChanged, this, [this] {
        if (!filling_)
            ExtTableChanged();
    });
}

// Without a file the list stays empty, which empties the combo boxes too. The limit MaxExtColumns
// guards the index into ExtColumnTitles should the stored count be larger.
void TFormVariant::FillExtColumnLists(const TVariantData &v) {
    QStringList titles;
    if (!v.NoExtFile)
        for (int i = 0; i < v.ExtColumnCount && i < MaxExtColumns; ++i)
            titles << Q(v.ExtColumnTitles[static_cast<size_t>(i)]);
    // The chart's list too: a window opened on a variant with a file charts its columns.
    ShowExtColumnTitles(titles, true);
}

// Replaces the titles in the five boundary lists and in the chart's list. A choice is kept by
// position, not by title. keepChart false drops the chart's choice, and combo_ColumnChange then
// takes the first column.
void TFormVariant::ShowExtColumnTitles(const QStringList &titles, bool keepChart) {
    for (QComboBox *c : {combo_extFileTsky, combo_extFileTamb, combo_extFileTe, combo_extFileIdir,
                         combo_extFileIdif}) {
        // clear() and addItems() move the current index; the blocker keeps these passing states
        // from the connected handlers.
        const QSignalBlocker block(c);
        const int keep = c->currentIndex();
        c->clear();
        c->addItems(titles);
        // A position that no longer exists becomes no choice: index 4 with three titles gives -1.
        // Setting it is needed for -1 as well, since Qt selects the first item added to an empty
        // combo box.
        c->setCurrentIndex(keep < c->count() ? keep : -1);
    }
    const QSignalBlocker block(combo_Column);
    const int keep = keepChart ? combo_Column->currentIndex() : -1;
    combo_Column->clear();
    // The number shown counts from 1, the index from 0. The index is the data column, which is
    // table column index + 2.
    for (int i = 0; i < titles.size(); ++i)
        combo_Column->addItem(QString::number(i + 1) + " : " + titles[i]);
    combo_Column->setCurrentIndex(keep < combo_Column->count() ? keep : -1);
}

// ---------------------------------------------------------------- external data

void TFormVariant::SetExtLabels(const QString &path) {
    // An empty path gives an empty name, the state that stands for no file.
    lb_BoundaryFile->setText(QFileInfo(path).fileName());
    lb_BoundaryPathFileName->SetPath(path);
    lb_BoundaryPathFileName->setVisible(true);
}

// The common end of edits by cell, by memo and by most menu commands. Without a variant in the
// tree only the form is marked.
void TFormVariant::ExtTableChanged() {
    if (TVariantData *v = TreeVariant())
        v->ExtFileChanged = 1;
    SetModified(true);
}

// Reads the file into the variant and brings labels, column count and title lists in line with the
// result. It does not fill the grid; the caller does that with FillExtGrid. Returns false without
// a variant or when the file is refused.
bool TFormVariant::ReadExtFile(const QString &path) {
    TVariantData *v = TreeVariant();
    if (!v)
        return false;
    const kv::ExtReadResult r = kv::ReadExtFile(*v, S(path));
    // The old value is put back at the end instead of a plain false, so a call from code that is
    // itself filling does not end that state too early.
    const bool was = filling_;
    filling_ = true;
    if (r.Accepted) {
        SetExtLabels(path);
        NoColumns->setText(QString::number(v->ExtColumnCount));
    } else {
        SetExtLabels("");
        NoColumns->setText("0");
    }
    QStringList titles;
    // A refused file leaves the list empty, so no titles of an earlier file remain on offer.
    for (int i = 0; r.Accepted && i < v->ExtColumnCount; ++i)
        titles << Q(v->ExtColumnTitles[static_cast<size_t>(i)]);
    ShowExtColumnTitles(titles, false);
    filling_ = was;
    // The messages come last, when labels and lists already agree. A refusal is an error; an
    // accepted file may still bring a note.
    if (!r.Accepted)
        kv::CurrentUi().MessageBox(kv::TitleError, r.Message, kv::MsgIcon::Error,
                                   kv::MsgButtons::Ok);
    else if (!r.Note.empty())
        kv::CurrentUi().MessageBox(kv::TitleNote, r.Note, kv::MsgIcon::Information,
                                   kv::MsgButtons::Ok);
    return r.Accepted;
}

// Takes table and comments from the file named in EXT_FILE, not from what the grid holds. With no
// file the table ends up empty, and ShowExtFilePanels then hides the views.
void TFormVariant::FillExtGrid() {
    TVariantData *v = TreeVariant();
    const bool was = filling_;
    filling_ = true;
    // An earlier file's cells never stay behind.
    extTable_->Clear();
    if (v && !v->NoExtFile && !v->EXT_FILE.empty()) {
        // A file the run refuses is shown as it stands, with the run's words.
        std::string why;
        // Read can succeed and still leave words in why: the table is then shown and the message
        // appears all the same.
        if (!extTable_->Read(v->EXT_FILE, &why) || !why.empty())
            kv::CurrentUi().MessageBox(kv::TitleError, why, kv::MsgIcon::Error, kv::MsgButtons::Ok);
    }
    QStringList comments;
    for (const std::string &c : extTable_->Comments)
        comments << Q(c);
    // The change signal of the memo falls under filling_, so loading comments is not taken for
    // typing.
    memo_UserFile->setPlainText(comments.join('\n'));
    extModel_->Reset();
    filling_ = was;
    ShowExtFilePanels();
}

// path goes in as the wish and comes back as the file chosen, so the caller must store the
// returned one. False covers a fault in the table, no target and a failed write.
bool TFormVariant::SaveExtFile(QString &path) {
    // The comment lines are typed text; the table may hold what a save would have to invent.
    if (const std::string fault = extTable_->SaveFault(); !fault.empty()) {
        kv::CurrentUi().MessageBox(kv::TitleError, fault, kv::MsgIcon::Error, kv::MsgButtons::Ok);
        return false;
    }
    kv::FileChoice choice;
    choice.Title = "Save external data file as ...";
    choice.Filter = "(*.ext)|*.EXT";
    const std::optional<std::filesystem::path> target =
        kv::FileToWrite(S(path), extTable_->Known, "external data file", choice);
    if (!target)
        return false;
    path = Q(target->string());
    // The memo is the master for the comments. They are taken over only once a target is settled,
    // so a cancelled choice leaves the table as it was.
    extTable_->Comments.clear();
    const QString text = memo_UserFile->toPlainText();
    // split() on an empty text returns one empty string, which would become a blank comment line
    // in the file.
    if (!text.isEmpty())
        for (const QString &line : text.split('\n'))
            extTable_->Comments.push_back(S(line));
    std::string error;
    const bool ok = extTable_->Save(S(path), &error);
    extModel_->Reset();
    if (!ok)
        kv::CurrentUi().MessageBox(kv::TitleError, error, kv::MsgIcon::Error, kv::MsgButtons::Ok);
    return ok;
}

void TFormVariant::NewExtFileClick() {
    const kv::CommandGate gate(Again([this] { NewExtFileClick(); }), kv::TextOptionDuringRun);
    if (gate.Closed())
        return;
    if (kv::CurrentUi().MessageBox(kv::TitleNote, "Create a new external data file?",
                                   kv::MsgIcon::Question,
                                   kv::MsgButtons::YesNo) != kv::MsgAnswer::Yes) {
        grid_User->show();
        return;
    }
    TVariantData *v = TreeVariant();
    if (!v)
        return;
    const bool was = filling_;
    filling_ = true;
    // The new table has no file yet. Its name comes with SaveExtFileClick; until then the table
    // lives in extTable_ only.
    v->EXT_FILE.clear();
    SetExtLabels("");
    *extTable_ = kv::ExtDataTable::New();
    QStringList comments;
    for (const std::string &c : extTable_->Comments)
        comments << Q(c);
    memo_UserFile->setPlainText(comments.join('\n'));
    extModel_->Reset();
    NoColumns->setText("1");
    // The count is held in the variant and again in its VarData; both must match the one column of
    // the new table.
    v->ExtColumnCount = v->VarData.ExtColumnCount = 1;
    ClimateReloadPending = true;
    v->ExtFileChanged = 1;
    filling_ = was;
    panel_UserGraph->hide();
    grid_User->show();
    // Called after the table is replaced, because the visible commands depend on its data columns.
    ShowExtFilePanels();
    SetModified(true);
}

// Two conditions decide. A table, saved or not, is enough for Save, Remove, Numerical data and the
// memo; the chart and its column list need a file of the variant. The grid and the chart are only
// hidden here, so showing one of them remains with the caller.
void TFormVariant::ShowExtFilePanels() {
    const TVariantData *v = TreeVariant();
    const bool file = v && !v->NoExtFile;
    // The second half lets a table made by NewExtFileClick count, although it has no file.
    const bool table = file || extTable_->DataColumns() > 0;
    for (int n : {3, 4, 5})
        panel_extFile[n - 1]->setVisible(table);
    panel_extFile[5]->setVisible(file);
    // Without a table there is nothing to show in the table or the chart view.
    memo_UserFile->setVisible(table);
    if (!table) {
        grid_User->hide();
        panel_UserGraph->hide();
    }
    // The casts give both pointers one type, without which the list in braces would not compile.
    for (QWidget *w :
         {static_cast<QWidget *>(lb_SelectColumn), static_cast<QWidget *>(combo_Column)})
        w->setVisible(file);
}

void TFormVariant::LoadExtFileClick() {
    const kv::CommandGate gate(Again([this] { LoadExtFileClick(); }), kv::TextOptionDuringRun);
    if (gate.Closed())
        return;
    kv::FileChoice choice;
    choice.Title = "Open External Data File";
    choice.Filter = "External data file (*.ext)|*.EXT|External data file (*.dat)|*.DAT";
    choice.FilterIndex = 1;
    if (!kv::CurrentUi().ChooseFile(choice))
        return;
    panel_UserGraph->hide();
    grid_User->show();
    // The order counts: the variant and the titles first, then the grid's table. ReadExtFile
    // blocks the signals of the lists, so combo_ColumnChange has to be called by hand, and it
    // takes its points from the table just filled.
    ReadExtFile(Q(choice.FileName));
    FillExtGrid();
    ClimateReloadPending = true;
    combo_ColumnChange();
    // The tree node is refreshed only when the form's data were accepted.
    if (AcceptData())
        RefreshVariantNode(Node());
}

// An empty result stands for both ways out: the question declined or the file dialog cancelled.
std::optional<std::string> TFormVariant::AskExtFileToSave(const std::string &current) {
    if (kv::CurrentUi().MessageBox(kv::TitleNote, "Save external data file?", kv::MsgIcon::Question,
                                   kv::MsgButtons::OkCancel) != kv::MsgAnswer::Ok)
        return std::nullopt;
    kv::FileChoice choice;
    choice.Title = "Save external data file as ...";
    choice.Filter = "(*.ext)|*.EXT";
    choice.FileName = current;
    choice.FilterIndex = 1;
    choice.InitialDir = StartFolder.string();
    choice.Save = true;
    if (!kv::CurrentUi().ChooseFile(choice))
        return std::nullopt;
    return choice.FileName;
}

void TFormVariant::SaveExtFileClick() {
    const kv::CommandGate gate(Again([this] { SaveExtFileClick(); }), kv::TextOptionDuringRun);
    if (gate.Closed())
        return;
    TVariantData *v = TreeVariant();
    // A table without columns would make a file no one can read back: nothing is offered.
    if (!v || extTable_->DataColumns() == 0)
        return;
    if (const auto chosen = AskExtFileToSave(v->EXT_FILE)) {
        QString path = Q(*chosen);
        // A name without a suffix is completed: "wind" becomes "wind.txt", while "wind.ext" stays
        // as typed.
        if (QFileInfo(path).suffix().isEmpty())
            path += ".txt";
        // Only a file written becomes the variant's: a failed write keeps the one it had.
        if (SaveExtFile(path)) {
            // From here the variant has a file, and ShowExtFilePanels below offers the chart
            // because of it.
            v->NoExtFile = 0;
            v->EXT_FILE = S(path);
            SetExtLabels(path);
            ShowExtFilePanels();
            if (AcceptData())
                RefreshVariantNode(Node());
        }
    }
    // Reached after a cancel or a failed write too, so the page always returns to the grid.
    panel_UserGraph->hide();
    grid_User->show();
}

void TFormVariant::DelExtFileClick() {
    const kv::CommandGate gate(Again([this] { DelExtFileClick(); }), kv::TextOptionDuringRun);
    if (gate.Closed())
        return;
    // The title of the question is the variant's name, cut to 64 characters.
    if (kv::CurrentUi().MessageBox(S(editName->text().left(64)), "Remove external data file?",
                                   kv::MsgIcon::Question,
                                   kv::MsgButtons::YesNo) == kv::MsgAnswer::Yes) {
        if (TVariantData *v = TreeVariant())
            kv::RemoveExtFile(*v);
        SetExtLabels("");
        NoColumns->setText("0");
        chart_UserData->SetSeries(0, {});
        ClimateReloadPending = true;
        // Variant and table must both be empty before ShowExtFilePanels runs, since a remaining
        // column alone would keep the commands visible.
        extTable_->Clear();
        extModel_->Reset();
        grid_User->hide();
        panel_UserGraph->hide();
        ShowExtFilePanels();
        if (AcceptData())
            RefreshVariantNode(Node());
    }
    // Runs after either answer, not only after the removal.
    btnUebernehmen_Click(nullptr);
}

void TFormVariant::combo_ColumnChange() {
    // Emptied first, so each early return below leaves a blank chart and not the curve of another
    // column.
    chart_UserData->SetSeries(0, {});
    TVariantData *v = TreeVariant();
    if (!v || v->NoExtFile)
        return;
    // After new titles no column is chosen; the first one is taken, with signals blocked so that
    // this method does not call itself.
    if (combo_Column->count() > 0 && combo_Column->currentIndex() < 0) {
        const QSignalBlocker block(combo_Column);
        combo_Column->setCurrentIndex(0);
    }
    const int column = combo_Column->currentIndex();
    if (column < 0)
        return;
    // A window opened on a variant with a file may not have read its table yet; it is read when
    // the chart first needs it.
    if (extTable_->Rows() == 0)
        FillExtGrid();
    QList<QPointF> points;
    // At most a year's hours are drawn, however many rows the table has.
    const int rows = std::min(extTable_->DataRows(), HoursPerYear);
    points.reserve(rows);
    // k counts data rows from 0, without title and unit. The column is shifted by 2 past the label
    // columns.
    for (int k = 0; k < rows; ++k)
        points.append(QPointF(static_cast<qreal>(extTable_->X(k)),
                              static_cast<qreal>(extTable_->Value(k, column + 2))));
    chart_UserData->SetSeries(0, points);
    chart_UserData->SetSeriesTitle(0, combo_Column->currentText());
    // The axis counts days, and 1 January begins at 2, so 2 to 367 covers 365 days.
    chart_UserData->SetFullRange(2, 367);
    // The value axis always includes 0: a tenth beyond the smallest and the largest value.
    qreal lo = 0, hi = 0;
    for (const QPointF &p : points) {
        lo = std::min(lo, p.y());
        hi = std::max(hi, p.y());
    }
    // Without values, or with nothing but zeros, the limits would coincide, so the axis goes from
    // 0 to 1.
    if (hi > lo)
        chart_UserData->SetAxisRange(TResultChart::Side::Left, 1.1 * lo, 1.1 * hi);
    else
        chart_UserData->SetAxisRange(TResultChart::Side::Left, 0, 1);
}

void TFormVariant::scrollBar_UserChange() {
    // The range follows the chart's visible days; 49.000000000000085 hours is 1 January 01:00.
    const Real c = 49.000000000000085L;
    {
        // setRange() and setValue() can emit valueChanged, which would call this method again from
        // within itself.
        const QSignalBlocker block(scrollBar_User);
        // The slider counts data rows. For the days 10 to 11 the upper end is 264 - 49 + 2 and the
        // lower 240 - 49; the tiny excess in c puts both just below the whole number, so the casts
        // give 216 and 190. The full range of 2 to 367 is held to 0 and 8759.
        const auto hi = static_cast<long long>(
            std::min<Real>(24 * static_cast<Real>(chart_UserData->RangeTo()) - c + 2, 8759));
        const auto lo = static_cast<long long>(
            std::max<Real>(24 * static_cast<Real>(chart_UserData->RangeFrom()) - c, 0));
        const int keep = scrollBar_User->value();
        // The upper end never falls below the lower one, even where the limits above cross.
        scrollBar_User->setRange(static_cast<int>(lo), static_cast<int>(std::max(lo, hi)));
        scrollBar_User->setValue(keep);
    }
    // Read again after the new range, because the scroll bar moves a value outside it to the
    // nearest end.
    const int p = std::max(0, scrollBar_User->value());
    const int column = combo_Column->currentIndex();
    // The cursor needs a file name, a chosen column and a row that exists; a short table can end
    // before the slider does.
    if (!lb_BoundaryFile->text().isEmpty() && column >= 0 && p < extTable_->DataRows()) {
        chart_UserData->SetCursor(static_cast<qreal>(extTable_->X(p)));
        // While the cursor stands, the series title shows the value under it with the unit from
        // table row 1, in place of the column's name.
        chart_UserData->SetSeriesTitle(
            0, "Value = " + Q(kv::FormatGeneral(extTable_->Value(p, column + 2), 15)) + " " +
                   Q(extTable_->Cell(1, column + 2)));
    } else {
        // Not a number stands for no cursor position.
        chart_UserData->SetCursor(std::numeric_limits<qreal>::quiet_NaN());
    }
    // Rows count from 0, the displayed loop from 1.
    chart_UserData->SetTimeTitle("TIME (loop = " + QString::number(p + 1) + ")");
}

// The new column goes behind the current one: the cursor in grid column 3 is data column 1, so the
// insert is at 2. With no current cell, or one in the label columns, the first data column counts
// as current. An empty table gets its column at 0.
bool TFormVariant::InsertColumnClick() {
    const int at = std::max(0, grid_User->currentIndex().column() - 2);
    if (!extTable_->InsertColumn(extTable_->DataColumns() == 0 ? 0 : at + 1)) {
        kv::CurrentUi().MessageBox(kv::TitleNote, " Not more than 50 columns allowed!",
                                   kv::MsgIcon::Information, kv::MsgButtons::Ok);
        return false;
    }
    extModel_->Reset();
    NoColumns->setText(QString::number(extTable_->DataColumns()));
    ExtTableChanged();
    return true;
}

// One data column always remains. A refusal by DeleteColumn ends without a message and without
// marking a change.
bool TFormVariant::DeleteColumnClick() {
    if (extTable_->DataColumns() < 2) {
        kv::CurrentUi().MessageBox(kv::TitleNote, " Can't delete last column!",
                                   kv::MsgIcon::Information, kv::MsgButtons::Ok);
        return false;
    }
    const int column = grid_User->currentIndex().column() - 2;
    if (!extTable_->DeleteColumn(column))
        return false;
    extModel_->Reset();
    NoColumns->setText(QString::number(extTable_->DataColumns()));
    ExtTableChanged();
    return true;
}

// Pastes the clipboard, one value per line, from the current cell downwards and returns the count
// from PasteColumn; 0 if there is no data cell or no text.
int TFormVariant::PasteColumnClick() {
    const QModelIndex at = grid_User->currentIndex();
    if (!at.isValid() || at.column() < 2)
        return 0;
    std::vector<std::string> lines;
    // trimmed() also removes the '\r' that Windows line ends leave behind after the split at '\n'.
    for (const QString &l : QApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts))
        lines.push_back(S(l.trimmed()));
    if (lines.empty())
        return 0;
    // The question appears only if the table says a repeat is possible; the && skips the message
    // box otherwise.
    const bool repeat = extTable_->PasteCanRepeat(at.row(), static_cast<int>(lines.size())) &&
                        kv::CurrentUi().MessageBox(
                            kv::TitleNote,
                            "Number of copied values in clipboard less than year-hours "
                            "(8760h)! \r\nContinue insert-loop till end of year?",
                            kv::MsgIcon::Question, kv::MsgButtons::YesNo) == kv::MsgAnswer::Yes;
    const int n = extTable_->PasteColumn(at.column() - 2, at.row(), lines, repeat);
    extModel_->Reset();
    // A paste that placed nothing does not mark the variant as changed.
    if (n > 0)
        ExtTableChanged();
    return n;
}

void TFormVariant::UserGridCommand(const QString &name) {
    const int column = grid_User->currentIndex().column();
    if (name == "InsertColumn")
        InsertColumnClick();
    else if (name == "DeletColumn")
        DeleteColumnClick();
    else if (name == "CreateSchedule")
        CreateScheduleClick();
    else if (name == "InsertData")
        PasteColumnClick();
    else if (name == "CopyUserCol")
        QApplication::clipboard()->setText(UserColumnText(column));
    else if (name == "CopyUserTab")
        QApplication::clipboard()->setText(UserTableText());
    else if (name == "ShiftRow1" || name == "ShiftRow_1") {
        // Despite the caption's "all rows", the shift concerns the current column alone: all its
        // rows, one hour down for 1 and up for -1.
        extTable_->ShiftColumn(column - 2, name == "ShiftRow1" ? 1 : -1);
        extModel_->Reset();
        ExtTableChanged();
    } else if (name == "DeleteUserTable") {
        extTable_->EmptyCells();
        extModel_->Reset();
        ExtTableChanged();
    }
}

// column is the grid's column, so label columns count. The text begins with title and unit,
// followed by the values, each line ending in "\r\n".
QString TFormVariant::UserColumnText(int column) const {
    QString out;
    for (int r = 0; r < extTable_->Rows(); ++r)
        out += Q(extTable_->Cell(r, column)) + "\r\n";
    return out;
}

QString TFormVariant::UserTableText() const {
    QString out;
    const QString memo = memo_UserFile->toPlainText();
    // An empty memo would otherwise put one blank line above the table.
    if (!memo.isEmpty())
        for (const QString &line : memo.split('\n'))
            out += line + "\r\n";
    for (int r = 0; r < extTable_->Rows(); ++r) {
        // Label columns are included, and each cell is followed by a tab, the last one too.
        for (int c = 0; c < extTable_->Columns(); ++c)
            out += Q(extTable_->Cell(r, c)) + '\t';
        out += "\r\n";
    }
    return out;
}

void TFormVariant::grid_UserDblClick(const QModelIndex &at) {
    const int t = at.row(), c = at.column();
    // Rows 0 and 1 are title and unit, and row 2 is the first value, which has no value above it
    // to copy.
    if (!at.isValid() || t <= 2 || c < 2)
        return;
    const kv::MsgAnswer a = kv::CurrentUi().MessageBox(
        "",
        " If previous value (" + extTable_->Cell(t - 1, c) +
            ") should copied to rest of lines press <Yes> \r\n\r\n" +
            " If all upper values should copied periodical to rest of lines press <Yes all> "
            "\r\n\r\n",
        kv::MsgIcon::Question, kv::MsgButtons::YesAllCancel);
    if (a != kv::MsgAnswer::Yes && a != kv::MsgAnswer::YesToAll)
        return;
    // Yes repeats the value above; Yes to all repeats the whole block above as a period. A double
    // click in row 26 has the 24 values of rows 2 to 25 above it, a day's pattern for the rest.
    // The column is counted without labels, the row with the two title rows.
    extTable_->FillDown(c - 2, t, a == kv::MsgAnswer::YesToAll);
    extModel_->Reset();
    ExtTableChanged();
}

void TFormVariant::CreateScheduleClick() {
    const int column = grid_User->currentIndex().column();
    // Without a current cell the column is -1, so this also covers a grid in which nothing is
    // chosen.
    if (column < 2 || column >= extTable_->Columns())
        return;
    Tform_schedule *d = Tform_schedule::Open(Owner());
    // The form registers as the caller; the dialog's values arrive through SetScheduleCell.
    d->SetCallingForm(this, true);
    d->setWindowTitle("Schedule");
    d->panel_1->setText("COLUMN");
    // The user's number of the data column, counted from 1: grid column 2 is shown as 1.
    d->lb_SchedLine->setText(QString::number(column - 1));
    d->edit_Comm->setEnabled(false);
    d->edit_Comm->setText("External Data");
    d->lb_Unit1->setText(Q(extTable_->Cell(0, column)) + " " + Q(extTable_->Cell(1, column)));
    d->edit_Value1->setText("0");
    // A column takes one value per hour, so the second value and its unit have no use here.
    d->lb_Unit2->hide();
    d->edit_Value2->hide();
    d->lb_AnzSched->setText("1");
    d->show();
    // SetScheduleCell marks nothing itself, so the variant is marked as soon as the dialog is
    // open.
    if (TVariantData *v = TreeVariant())
        v->ExtFileChanged = 1;
}

QString TFormVariant::ScheduleCallerCaption() const { return windowTitle(); }

// Row and column go to SetCell as they come, without the shift by 2 that the column commands
// apply. The first argument is not used.
void TFormVariant::SetScheduleCell(int, int row, int column, const QString &text) {
    extTable_->SetCell(row, column, S(text));
}
