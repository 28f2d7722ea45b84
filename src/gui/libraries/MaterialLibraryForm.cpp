/*
 * Shows the material files of eleven categories as a table, sends a row to the bound layered
 * editor and lets the file be edited as text. ChooseCategory sets category_ and calls
 * ReadMaterialLibrary, which fills table and memo from one reading. A double click runs AcceptRow,
 * which turns the row into a layer for the editor's link. EditClick swaps the table for the memo,
 * and SaveClick writes it to folder_ plus category_ and reads the file again. Typed text is asked
 * about before a category change or a close can drop it.
 */
#include "gui/libraries/MaterialLibraryForm.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "core/base/Text.h"
#include "core/platform/Globals.h"
#include "core/platform/SettingsStore.h"
#include "core/platform/UiPort.h"
#include "gui/CutCells.h"
#include "gui/DocumentViewer.h"
#include "gui/FormLook.h"
#include "gui/SqueezeLabel.h"
#include "gui/TreeWindow.h"
#include "gui/libraries/LibraryWindowParts.h"
#include "gui/resources/PatternTiles.h"

namespace {

struct Category {
    const char *Caption;
    const char *Title;
    const char *File;
    int Swatch; // picture 1..32 of the pattern tiles, 0 a plain swatch
};
// Index 0 to 10 stands for category 1 to 11, so whoever holds a category number subtracts 1.
// ChooseCategory, Swatch and the button loop rely on this order and on the count of 11.
const Category kCategories[11] = {
    {"  1. Plaster; Sceed; Mortar", "Library: Plaster, Sceed, Mortar", "Mat1.dat", 5},
    {"  2. Concrete; Large elements", "Library: Concrete, Large Elements", "Mat2.dat", 3},
    {"  3. Structural panels", "Library: Structural Panels", "Mat3.dat", 22},
    {"  4. Brickwork", "Library: Brickwork", "Mat4.dat", 12},
    {"  5. Insulation materials", "Library: Insulation", "Mat5.dat", 18},
    {"  6. Wood; Wooden elements", "Library: Wood, Wooden Elements", "Mat6.dat", 25},
    {"  7. Coatings; Sealants", "Library: Coatings, Sealants", "Mat7.dat", 28},
    {"  8. Other materials", "Library: Other Materials", "Mat8.dat", 1},
    {"  9. Airgap (horizontal)", "Library: Horizontal airgap", "Mat9.dat", 0},
    {"10. Airgap (vertical)", "Library: Vertical airgap", "Mat10.dat", 0},
    {"      User defined materials", "Library: User defined materials", "UserMat.dat", 0},
};

using kvgui::SetTextColor;
using kvgui::SettingColour;

// Takes the index, not the category number. Without a picture the shape shows the direction: index
// 8 gives a grey bar 20 wide and 7 high, index 9 one 7 wide and 20 high, index 10 a white bar 20
// by 7.
QPixmap Swatch(int category) {
    const int picture = kCategories[category].Swatch;
    if (picture > 0)
        return QPixmap::fromImage(kvgui::PatternTile(picture).scaled(20, 20));
    QPixmap p(category == 9 ? QSize(7, 20) : QSize(20, 7));
    p.fill(category <= 9 ? QColor(192, 192, 192) : Qt::white);
    return p;
}

QPointer<TFormDB_Mat> gFormDB_Mat;

} // namespace

TFormDB_Mat *TFormDB_Mat::Instance() { return gFormDB_Mat.data(); }

// Creates the window only when none is open, otherwise rebinds the open one; a chosen category and
// typed text then stay as they are.
TFormDB_Mat *TFormDB_Mat::OpenFor(TFElementeTree *owner, const LayerEditorLink &editor) {
    if (!gFormDB_Mat) {
        auto *w = new TFormDB_Mat(owner);
        // The design size, and at least what the layout needs once a category shows its
        // library; the window is never smaller than its controls need.
        const bool library = w->panel_MDB->isVisibleTo(w);
        // A hidden panel does not count in minimumSizeHint, so it is shown for the measurement and
        // put back afterwards. expandedTo then takes the larger of design and need per side: a
        // hint of 760 by 390 gives 760 by 415.
        w->panel_MDB->setVisible(true);
        const QSize client = w->minimumSizeHint().expandedTo(QSize(705, 415));
        w->panel_MDB->setVisible(library);
        w->resize(client);
        // The sub window gets the client size plus its own frame, found as outer size less
        // contents.
        if (QMdiSubWindow *sub = kvgui::PlaceLibraryWindow(w, owner))
            sub->resize(sub->size() - sub->contentsRect().size() + client);
        // A project closed or the program ended takes the window with the tree window, past its
        // close routine: the folder is written all the same, as at every close.
        QObject::connect(owner, &QObject::destroyed, w, [w] { w->StoreFolder(); });
    }
    gFormDB_Mat->SetOwnerEditor(editor);
    kvgui::ShowLibraryWindow(gFormDB_Mat);
    return gFormDB_Mat.data();
}

// Builds all controls before ConnectButtons and before the folder is read, since both use them.
// The settings are looked up through tree_ because this window has no place in a main window yet
// when OpenFor creates it.
TFormDB_Mat::TFormDB_Mat(TFElementeTree *owner, QWidget *parent)
    : TKeyedWindow(parent), tree_(owner) {
    gFormDB_Mat = this;
    setObjectName("FormDB_Mat");
    setWindowTitle(" Material Library");
    resize(705, 415);

    auto *top = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    top->addLayout(left);
    BuildCategoryButtons(left);
    BuildFolderPanel(left);

    panel_MDB = new QWidget(this);
    panel_MDB->setObjectName("panel_MDB");
    top->addWidget(panel_MDB, 1);
    auto *right = new QVBoxLayout(panel_MDB);
    BuildLibraryHeader(right);
    BuildMaterialGrid(right);
    BuildEditPanel(right);
    BuildSelectedMaterial(right);
    panel_MDB->hide();
    ConnectButtons();

    // The folder is read at creation; a missing value gets its default below the start folder.
    folder_ =
        kvgui::ReadLibraryFolder(tree_, kv::SetLayerLibPath, kv::DefaultLayerLibPath(StartFolder));
    lb_DBPath2->SetPath(QString::fromStdString(folder_));
    lb_SelMat->clear();
}

void TFormDB_Mat::BuildCategoryButtons(QVBoxLayout *left) {
    auto *title = new QLabel("Category", this);
    title->setObjectName("Panel4");
    Panel4 = title;
    left->addWidget(title);
    for (int i = 0; i < 11; ++i) {
        auto *b = new QPushButton(this);
        b->setObjectName(QString("panel_Btn%1").arg(i + 1));
        b->setMinimumSize(240, 26);
        auto *bl = new QHBoxLayout(b);
        bl->setContentsMargins(4, 2, 4, 2);
        auto *img = new QLabel(b);
        img->setObjectName(QString("Img%1").arg(i + 1));
        img->setPixmap(Swatch(i));
        img->setFixedSize(22, 22);
        img->setAlignment(Qt::AlignCenter);
        auto *cap = new QLabel(kCategories[i].Caption, b);
        cap->setObjectName(QString("lb_%1").arg(i + 1));
        SetTextColor(cap, 0);
        // Picture and caption lie on top of the button; letting the mouse through makes a click on
        // them a click on the button.
        img->setAttribute(Qt::WA_TransparentForMouseEvents);
        cap->setAttribute(Qt::WA_TransparentForMouseEvents);
        bl->addWidget(img);
        bl->addWidget(cap, 1);
        connect(b, &QPushButton::clicked, this, [this, i] { ChooseCategory(i + 1); });
        panel_Btn.push_back(b);
        Img_.push_back(img);
        lb_.push_back(cap);
        left->addWidget(b);
    }
    left->addStretch(1);
}

void TFormDB_Mat::BuildFolderPanel(QVBoxLayout *left) {
    auto *paths = new QVBoxLayout;
    kvgui::MakeLibraryFolderLabels(this, "Set library path ", lb_DBPath1, lb_DBPath2, StaticText2,
                                   lb_DBFileName);
    paths->addWidget(lb_DBPath1);
    paths->addWidget(lb_DBPath2);
    auto *typeRow = new QHBoxLayout;
    typeRow->addWidget(StaticText2);
    typeRow->addWidget(lb_DBFileName, 1);
    paths->addLayout(typeRow);
    auto *bottom = new QHBoxLayout;
    kvgui::MakeCloseHelpButtons(this, btnCancel, btn_Help);
    bottom->addWidget(btnCancel);
    bottom->addWidget(btn_Help);
    paths->addLayout(bottom);
    left->addLayout(paths);
}

void TFormDB_Mat::BuildLibraryHeader(QVBoxLayout *right) {
    auto *head = new QHBoxLayout;
    lb_DBName = new QLabel("Library", panel_MDB);
    lb_DBName->setObjectName("lb_DBName");
    lb_DBName->setFixedWidth(427);
    auto tool = [this](const char *name, const char *text, const char *hint) {
        auto *b = new QToolButton(panel_MDB);
        b->setObjectName(name);
        b->setText(text);
        b->setToolTip(hint);
        return b;
    };
    btn_EditDB = tool("btn_EditDB", "Edit", " Edit library ");
    btn_SaveDB = tool("btn_SaveDB", "Save", " Save library ");
    btn_CloseDB = tool("btn_CloseDB", "Close", " Close edit window ");
    btn_SaveDB->hide();
    btn_SaveDB->setEnabled(false);
    btn_CloseDB->hide();
    head->addWidget(lb_DBName);
    head->addWidget(btn_EditDB);
    head->addWidget(btn_SaveDB);
    head->addWidget(btn_CloseDB);
    head->addStretch(1);
    right->addLayout(head);

    Panel1 = new QWidget(panel_MDB);
    Panel1->setObjectName("Panel1");
    auto *p1 = new QHBoxLayout(Panel1);
    p1->setContentsMargins(0, 0, 0, 0);
    img_Material = new QLabel(Panel1);
    img_Material->setObjectName("img_Material");
    img_Material->setFixedSize(22, 22);
    p1->addWidget(img_Material);
    p1->addWidget(new QLabel("Material", Panel1));
    p1->addStretch(1);
    right->addWidget(Panel1);
}

void TFormDB_Mat::BuildMaterialGrid(QVBoxLayout *right) {
    // Rows 0 and 1 hold titles and units as ordinary cells, the built-in headers being hidden;
    // materials start at row 2, and the row tests in this class count on that.
    grid_MDB = new QTableWidget(2, 7, panel_MDB);
    grid_MDB->setObjectName("grid_MDB");
    grid_MDB->setToolTip("Double-click on line to accept material for corresponding layer ");
    grid_MDB->horizontalHeader()->hide();
    grid_MDB->verticalHeader()->hide();
    grid_MDB->verticalHeader()->setDefaultSectionSize(17);
    grid_MDB->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_MDB->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_MDB->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const int widths[7] = {9, 182, 48, 48, 48, 48, 48};
    for (int c = 0; c < 7; ++c)
        grid_MDB->setColumnWidth(c, widths[c]);
    const char *row0[7] = {
        "", "             Material", "  Cond.", " Density", "Capacity", "   u-Min", "  u-Max"};
    const char *row1[7] = {"", "", " [W/mK]", " [kg/m³]", " [J/kgK]", "      [-]", "      [-]"};
    for (int c = 0; c < 7; ++c) {
        grid_MDB->setItem(0, c, new QTableWidgetItem(QString::fromUtf8(row0[c])));
        grid_MDB->setItem(1, c, new QTableWidgetItem(QString::fromUtf8(row1[c])));
    }
    // Mouse presses in a table arrive at its viewport, not at the table.
    grid_MDB->viewport()->installEventFilter(this);
    // Titles and units on one line; the material's name takes the width the values leave.
    grid_MDB->setWordWrap(false);
    grid_MDB->setColumnWidth(0, grid_MDB->fontMetrics().horizontalAdvance(QChar(0x2022)) + 8);
    kvgui::FitColumns(grid_MDB, 2);
    kvgui::GrowColumn(grid_MDB, 1);
    kvgui::TipCutCells(grid_MDB);
    connect(grid_MDB, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { AcceptRow(row); });
    connect(grid_MDB, &QTableWidget::currentCellChanged, this, [this](int row, int) {
        if (row >= 2 && grid_MDB->item(row, 1))
            lb_SelMat->setText(grid_MDB->item(row, 1)->text());
    });
    right->addWidget(grid_MDB, 1);
}

void TFormDB_Mat::BuildEditPanel(QVBoxLayout *right) {
    panel_EditDB = new QWidget(panel_MDB);
    panel_EditDB->setObjectName("panel_EditDB");
    auto *ed = new QVBoxLayout(panel_EditDB);
    ed->addWidget(
        new QLabel(" COND     DENS      CAP         uMIN      uMAX        MATERIAL\n [W/mK]   "
                   "[kg/m³]   [J/kgK]     [-]       [-]",
                   panel_EditDB));
    memoDB = new QPlainTextEdit(panel_EditDB);
    memoDB->setObjectName("memoDB");
    // Tab has to enter a character here, since tabs separate the values in a line; it must not
    // move the focus.
    memoDB->setTabChangesFocus(false);
    memoDB->setLineWrapMode(QPlainTextEdit::NoWrap);
    ed->addWidget(memoDB, 1);
    // The hint breaks into lines rather than widen the window.
    auto *hint = new QLabel("Use <Tab> Key to separate values and text. Avoid emty lines or "
                            "columns. Use decimal points - no commas !!!",
                            panel_EditDB);
    hint->setWordWrap(true);
    ed->addWidget(hint);
    panel_EditDB->hide();
    right->addWidget(panel_EditDB, 1);
}

void TFormDB_Mat::BuildSelectedMaterial(QVBoxLayout *right) {
    auto *sel = new QHBoxLayout;
    Label2 = new QLabel("Selected material:", panel_MDB);
    Label2->setObjectName("Label2");
    lb_SelMat = new QLabel(panel_MDB);
    lb_SelMat->setObjectName("lb_SelMat");
    SetTextColor(Label2, 16711680);
    SetTextColor(lb_SelMat, 16711680);
    sel->addWidget(Label2);
    sel->addWidget(lb_SelMat, 1);
    right->addLayout(sel);
}

void TFormDB_Mat::ConnectButtons() {
    // Fires for program changes too: filling the memo in ReadMaterialLibrary turns Save on, which
    // is why EditClick and SaveClick switch it off afterwards.
    connect(memoDB, &QPlainTextEdit::textChanged, this, [this] { btn_SaveDB->setEnabled(true); });
    connect(btn_EditDB, &QToolButton::clicked, this, [this] { EditClick(); });
    connect(btn_SaveDB, &QToolButton::clicked, this, [this] { SaveClick(); });
    connect(btn_CloseDB, &QToolButton::clicked, this, [this] { CloseEditClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { close(); });
    connect(btn_Help, &QPushButton::clicked, this, [] {
        ShowHelpDocument(QString::fromStdString(StartFolder.string()), "Manual.pdf", 84);
    });
}

TFormDB_Mat::~TFormDB_Mat() {
    if (gFormDB_Mat == this)
        gFormDB_Mat = nullptr;
}

void TFormDB_Mat::SetOwnerEditor(const LayerEditorLink &editor) {
    owner_ = editor;
    UpdateCaption();
}

void TFormDB_Mat::UpdateCaption() {
    if (owner_.Valid())
        setWindowTitle(" Material Library: " + owner_.Editor->windowTitle());
    else
        setWindowTitle(" Material Library");
}

void TFormDB_Mat::ChooseCategory(int category) {
    // Another category's file replaces the memo: what was typed into it is asked about first.
    if (category < 1 || category > 11 || !MayDropTypedText())
        return;
    // From here on typed text has been written or given up, so the window can leave edit mode. The
    // panel is hidden before the reading, and the freshly filled memo then does not count as typed
    // text.
    categoryIndex_ = category;
    lb_DBName->setFixedWidth(427);
    panel_EditDB->hide();
    btn_SaveDB->hide();
    btn_CloseDB->hide();
    btn_EditDB->show();
    grid_MDB->show();
    lb_SelMat->clear();
    lb_DBPath1->setEnabled(true);
    // All captions turn grey (6316128 is 0x606060) and the chosen one turns blue below, so the
    // previous choice need not be looked up.
    for (QLabel *l : lb_)
        SetTextColor(l, 6316128);
    const Category &c = kCategories[category - 1];
    lb_DBName->setText(c.Title);
    lb_DBFileName->setText(c.File);
    SetTextColor(lb_[static_cast<std::size_t>(category - 1)], 16711680);
    img_Material->setPixmap(Swatch(category - 1));
    category_ = c.File;
    ReadMaterialLibrary(LibraryFile());
}

// Moves to the next or previous category and wraps round. With 11 buttons, step 1 from category 11
// gives (10 + 1) % 11 = 0, category 1; step -1 from category 1 gives (-1 % 11 + 11) % 11 = 10,
// category 11.
void TFormDB_Mat::TurnPage(int step) {
    const int n = static_cast<int>(panel_Btn.size());
    const int from = categoryIndex_ > 0 ? categoryIndex_ - 1 : (step > 0 ? -1 : 0);
    QPushButton *to = panel_Btn[static_cast<std::size_t>(((from + step) % n + n) % n)];
    // Taken before the click, which may move the focus. Focus follows the page only when it was on
    // a category button, so other controls keep it.
    const bool onCategories =
        std::find(panel_Btn.begin(), panel_Btn.end(), focusWidget()) != panel_Btn.end();
    to->click();
    if (onCategories)
        to->setFocus(Qt::TabFocusReason);
}

// Reads path into table and memo. On failure the memo is already empty, the library panel is
// hidden and the user is asked for a folder; the file is not tried again here, so a category has
// to be chosen anew.
bool TFormDB_Mat::ReadMaterialLibrary(const std::string &path) {
    filling_ = true;
    memoDB->clear();
    std::vector<kv::MaterialRow> rows;
    std::vector<std::string> memo;
    // Emptied before each reading and filled by it; WriteTypedText hands it to SaveMaterialFile,
    // so it has to belong to the text in the memo.
    known_ = {};
    if (!kv::ReadMaterialFile(std::filesystem::path(path), rows, memo, &known_)) {
        filling_ = false;
        panel_MDB->hide();
        PathClick();
        return false;
    }
    // Three materials give five rows; the two title rows are kept and all rows behind them get new
    // items.
    grid_MDB->setRowCount(2 + static_cast<int>(rows.size()));
    QStringList memoText;
    for (const std::string &l : memo)
        memoText << QString::fromStdString(l);
    memoDB->setPlainText(memoText.join('\n'));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const kv::MaterialRow &r = rows[i];
        const int row = 2 + static_cast<int>(i);
        const std::string cells[7] = {"", r.Name, r.Cond, r.Dens, r.Cap, r.UMin, r.UMax};
        for (int c = 0; c < 7; ++c) {
            auto *item = new QTableWidgetItem(QString::fromStdString(cells[c]));
            if (c == 2)
                item->setForeground(SettingColour(16711680));
            // Colours are written blue, green, red: 16050922 is 0xF4EAEA, a pale blue. The -1
            // leaves column 0 with its default background.
            const int backs[7] = {-1, 16050922, 15522265, 15125708, 14398901, 16050922, 16050922};
            if (backs[c] >= 0)
                item->setBackground(SettingColour(backs[c]));
            grid_MDB->setItem(row, c, item);
        }
        // The number of values found travels with the row: a short line is no material.
        grid_MDB->item(row, 0)->setData(Qt::UserRole, r.ValueCount);
    }
    kvgui::FitColumns(grid_MDB, grid_MDB->rowCount());
    panel_MDB->show();
    // Measured after panel_MDB is shown, since it counts in the minimum size only then.
    kvgui::GrowLibraryWindow(this, minimumSizeHint());
    filling_ = false;
    return true;
}

// Sends one row to the editor's layer. The title rows and numbers past the end are refused. The
// texts go through MaterialLayer together with category file and target; when it returns false
// nothing is sent.
void TFormDB_Mat::AcceptRow(int row) {
    if (row < 2 || row >= grid_MDB->rowCount())
        return;
    auto text = [&](int c) {
        return grid_MDB->item(row, c) ? grid_MDB->item(row, c)->text().toStdString()
                                      : std::string();
    };
    kv::MaterialRow r;
    r.Name = text(1);
    r.Cond = text(2);
    r.Dens = text(3);
    r.Cap = text(4);
    r.UMin = text(5);
    r.UMax = text(6);
    r.ValueCount = grid_MDB->item(row, 0) ? grid_MDB->item(row, 0)->data(Qt::UserRole).toInt() : 0;
    TSchicht layer;
    if (!kv::MaterialLayer(r, category_, owner_.Target, layer))
        return;
    if (owner_.Valid()) {
        if (owner_.ApplyMaterialToLayer)
            owner_.ApplyMaterialToLayer(layer);
        if (owner_.SetLayerColor)
            owner_.SetLayerColor(layer);
    }
}

void TFormDB_Mat::EditClick() {
    lb_DBName->setFixedWidth(395);
    panel_EditDB->show();
    grid_MDB->hide();
    btn_SaveDB->show();
    // Off until something is typed; TypedTextPending and CloseEditClick read this button as the
    // mark of a change.
    btn_SaveDB->setEnabled(false);
    btn_CloseDB->show();
    btn_EditDB->hide();
    // Saving goes to folder_ plus category_, so the folder must not change while text is being
    // edited; eventFilter ignores the label while it is disabled.
    lb_DBPath1->setEnabled(false);
    kvgui::GrowLibraryWindow(this, minimumSizeHint());
}

void TFormDB_Mat::SaveClick() {
    const std::string target = folder_ + category_;
    // Yes with a failed write stops here and keeps the edit panel open. No writes nothing and goes
    // on to read the file again, which refills the memo.
    if (kv::CurrentUi().MessageBox("Save File Data", "Save data to:\r\n\n" + target + " ?",
                                   kv::MsgIcon::Question,
                                   kv::MsgButtons::YesNo) == kv::MsgAnswer::Yes &&
        !WriteTypedText())
        return;
    // Saved under another name, the window shows its category file again as it is now: the
    // typed text is in the file chosen.
    const bool editing = panel_EditDB->isVisibleTo(this);
    ReadMaterialLibrary(target);
    btn_SaveDB->setEnabled(false);
    if (editing)
        grid_MDB->hide();
    lb_DBPath1->setEnabled(true);
}

// Leaves edit mode only after a successful save; false tells the callers to stop what they were
// about to do.
bool TFormDB_Mat::WriteTypedText() {
    std::vector<std::string> memo;
    for (const QString &l : memoDB->toPlainText().split('\n'))
        memo.push_back(l.toStdString());
    if (!kv::SaveMaterialFile(std::filesystem::path(folder_ + category_), memo, &known_)) {
        // The typed text stays in the memo for another try (also when the user cancelled the
        // save over a file another writer changed).
        lb_DBPath1->setEnabled(true);
        return false;
    }
    btn_SaveDB->setEnabled(false);
    btn_CloseDB->hide();
    panel_EditDB->hide();
    grid_MDB->show();
    btn_EditDB->show();
    return true;
}

bool TFormDB_Mat::TypedTextPending() const {
    // The memo's change enables the save button also while a reading fills it; the edit panel
    // opens with the button off, so only typing turns it on there.
    return panel_EditDB->isVisibleTo(this) && btn_SaveDB->isEnabled();
}

// True means the caller may go on: nothing was typed, the user answered No, or answered Yes and
// the write succeeded. Cancel and a failed write give false, and ChooseCategory and closeEvent
// then stop.
bool TFormDB_Mat::MayDropTypedText() {
    if (!TypedTextPending())
        return true;
    // As every window that holds typed changes: Yes keeps them in the file, No drops them,
    // Cancel keeps the window as it is.
    const kv::MsgAnswer answer = kv::CurrentUi().MessageBox(
        "Material Library", "Data has been changed.\r\n\nSave modified data ?\r\n\n",
        kv::MsgIcon::Question, kv::MsgButtons::YesNoCancel);
    if (answer == kv::MsgAnswer::Cancel)
        return false;
    return answer != kv::MsgAnswer::Yes || WriteTypedText();
}

void TFormDB_Mat::CloseEditClick() {
    if (btn_SaveDB->isEnabled() &&
        kv::CurrentUi().MessageBox("Material Library", "Data has been changed!\r\n\nExit anyway?",
                                   kv::MsgIcon::Question,
                                   kv::MsgButtons::YesNo) != kv::MsgAnswer::Yes)
        return;
    lb_DBName->setFixedWidth(427);
    btn_EditDB->show();
    btn_CloseDB->hide();
    btn_SaveDB->hide();
    panel_EditDB->hide();
    grid_MDB->show();
    lb_DBPath1->setEnabled(true);
}

void TFormDB_Mat::PathClick() {
    switch (
        kvgui::ChooseLibraryFolder("Material Library (*.dat)|*.DAT", "Material Library", folder_)) {
    case kvgui::LibraryFolderChoice::Cancelled:
        return;
    case kvgui::LibraryFolderChoice::BadExtension:
        lb_DBPath2->SetPath("???");
        lb_DBFileName->setText("???");
        return;
    case kvgui::LibraryFolderChoice::Chosen:
        lb_DBPath2->SetPath(QString::fromStdString(folder_));
        return;
    }
}

bool TFormDB_Mat::eventFilter(QObject *obj, QEvent *event) {
    if (obj == lb_DBPath1 && lb_DBPath1 && event->type() == QEvent::MouseButtonRelease &&
        lb_DBPath1->isEnabled())
        PathClick();
    // The path label's filter is installed before the table exists, hence the test of grid_MDB.
    // The press moves the bullet to its row and clears the others; a press on a title row or below
    // the last row (row -1) changes nothing.
    if (grid_MDB && obj == grid_MDB->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto *me = static_cast<QMouseEvent *>(event);
        const QModelIndex index = grid_MDB->indexAt(me->position().toPoint());
        if (index.row() >= 2)
            for (int r = 2; r < grid_MDB->rowCount(); ++r)
                if (QTableWidgetItem *it = grid_MDB->item(r, 0))
                    it->setText(r == index.row() ? QString(QChar(0x2022)) : QString());
    }
    // Passed on after the work here, so the table still sees the press and can select the row.
    return TKeyedWindow::eventFilter(obj, event);
}

void TFormDB_Mat::StoreFolder() { kvgui::WriteLibraryFolder(this, kv::SetLayerLibPath, folder_); }

void TFormDB_Mat::closeEvent(QCloseEvent *event) {
    // Asked first: when the close is refused, the window stays, the folder is not stored and the
    // pointer is not cleared.
    if (!MayDropTypedText()) {
        event->ignore();
        return;
    }
    StoreFolder();
    // Cleared at once although deletion comes later, so that OpenFor creates a new window from now
    // on.
    if (gFormDB_Mat == this)
        gFormDB_Mat = nullptr;
    TKeyedWindow::closeEvent(event);
}
