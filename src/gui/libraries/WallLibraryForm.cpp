/*
 * Shows the wall elements of one of five category files as a list of names, with the chosen
 * element's layers in a grid, its U-value and a drawn section, and passes elements to and from the
 * bound layer editor. WallLibraryEntries holds the loaded elements, and a row of lbox_Waende is an
 * index into it, so an insert or delete refills the list through FillList, which then shows the
 * selected entry. The enabled state of the tenth button is the only record of unsaved changes.
 * While suppress_ is set, category choices and name changes have no effect on that state. OpenFor
 * builds or reuses the window and binds the editor.
 */
#include "gui/libraries/WallLibraryForm.h"

#include <QCloseEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/base/Text.h"
#include "core/platform/Globals.h"
#include "core/platform/RunState.h"
#include "core/platform/SettingsStore.h"
#include "core/platform/UiPort.h"
#include "core/shell/CommandGate.h"
#include "gui/CutCells.h"
#include "gui/DocumentViewer.h"
#include "gui/EditorWidgets.h"
#include "gui/FormLook.h"
#include "gui/SqueezeLabel.h"
#include "gui/TreeWindow.h"
#include "gui/libraries/LibraryWindowParts.h"
#include "gui/opaque/OpaqueForm.h"
#include "gui/resources/PatternTiles.h"
#include "gui/resources/Pictures.h"

namespace {

// The single window, set by the constructor. As a QPointer it turns null by itself when the window
// is destroyed, and closeEvent clears it earlier, so the next OpenFor builds a new window instead
// of reusing a closing one.
QPointer<Tform_WDB> gForm_WDB;

using kvgui::SetTextColor;
using kvgui::SettingColour;

// The parent owns the label; the caller still has to put it into a layout.
QLabel *TitleBar(QWidget *parent, const char *name, const char *text) {
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setAutoFillBackground(true);
    return l;
}

// The order must match the first five captions in BuildCategoryButtons, because ChooseCategory
// uses the same zero-based index for file, button and label.
const char *const kCategoryFiles[5] = {"External.dat", "Roof.dat", "Ground.dat", "Internal.dat",
                                       "Misc.dat"};

// The chosen element's name in bold, as wide as the longest name of its list (or its own text, as
// typed) wants, and never narrower: the window is not dragged smaller than its names need.
class TNameField : public kvgui::TWholeTextField {
public:
    TNameField(const QString &text, QWidget *parent) : TWholeTextField(parent) { setText(text); }
    // Measures the names in the field's current font and keeps the largest width. An empty list
    // resets it to 0, so the field's own text decides alone.
    void FitTo(const QStringList &names) {
        widest_ = 0;
        for (const QString &n : names)
            widest_ = std::max(widest_, fontMetrics().horizontalAdvance(n));
        // The layout keeps the old hint until it is told that the size wishes changed.
        updateGeometry();
    }
    // Takes the wider of the list's longest name and the text now in the field, so typing a name
    // longer than those in the list widens the field as well.
    QSize sizeHint() const override {
        return HintFor(std::max(widest_, fontMetrics().horizontalAdvance(text())));
    }
    // Uses the wished width as the minimum width too, which carries through the layout into the
    // window's minimum size; only the height stays that of a plain line edit.
    QSize minimumSizeHint() const override {
        return {sizeHint().width(), QLineEdit::minimumSizeHint().height()};
    }

private:
    // In pixels, as of the last FitTo. BuildLibraryList makes the font bold before any names
    // arrive, so the width is that of bold text.
    int widest_ = 0;
};

// Turns a layer's text value into a number for the sums in ShowWall and DrawSectionView. stold
// reads the leading number and ignores the rest, so "12 cm" gives 12; empty text, text without a
// leading number and values out of range throw and come back as 0.
Real Number(const std::string &text) {
    try {
        return std::stold(kv::Trim(text));
    } catch (...) {
        return 0;
    }
}

} // namespace

Tform_WDB *Tform_WDB::Instance() { return gForm_WDB.data(); }

// Returns the existing window bound to the new editor, or builds one first. Sizing and the link to
// the tree window's end are done once, at creation; binding and showing happen on each call.
Tform_WDB *Tform_WDB::OpenFor(TFElementeTree *owner, const LayerEditorLink &editor) {
    if (!gForm_WDB) {
        auto *w = new Tform_WDB(owner);
        // The design size, and at least what the layout needs once a category shows the library
        // functions, so no button is ever squeezed.
        const bool functions = w->panel_LibFunction->isVisibleTo(w);
        // The layout counts only widgets that are not hidden, so the panel is switched on just for
        // the measurement and then put back to its former state.
        w->panel_LibFunction->setVisible(true);
        const QSize client = w->minimumSizeHint().expandedTo(QSize(694, 422));
        w->panel_LibFunction->setVisible(functions);
        w->resize(client);
        // The subwindow's size includes its frame, so the frame's share is added to the client
        // size. With a subwindow of 700 x 450 and contents of 690 x 420, the frame takes 10 x 30,
        // and a client of 694 x 422 needs 704 x 452.
        if (QMdiSubWindow *sub = kvgui::PlaceLibraryWindow(w, owner))
            sub->resize(sub->size() - sub->contentsRect().size() + client);
        // A project closed or the program ended takes the window with the tree window, past its
        // close routine: the folder is written all the same, as at every close.
        QObject::connect(owner, &QObject::destroyed, w, [w] { w->StoreFolder(); });
    }
    // Outside the creation block on purpose: a window already open is bound to the editor that
    // asked last.
    gForm_WDB->AttachToForm(editor, true);
    kvgui::ShowLibraryWindow(gForm_WDB);
    return gForm_WDB.data();
}

// The build order matters. BuildLibraryList places panel_LibFunction, which BuildCategoryButtons
// creates, and ConnectListAndButtons comes last because it uses the list, the name field and the
// close and help buttons made by the steps before it.
Tform_WDB::Tform_WDB(TFElementeTree *owner, QWidget *parent) : TKeyedWindow(parent), tree_(owner) {
    gForm_WDB = this;
    setObjectName("form_WDB");
    setWindowTitle(" Wall Library");
    resize(694, 422);
    auto *top = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    top->addLayout(left);
    BuildCategoryButtons(left);
    BuildLibraryList(left);

    auto *right = new QVBoxLayout;
    top->addLayout(right, 1);
    BuildLayerGrid(right);
    auto *lower = new QHBoxLayout;
    right->addLayout(lower);
    BuildSectionView(lower);
    BuildFolderPanel(lower);
    ConnectListAndButtons();

    // Only the folder is read here. No library file is opened until a category is chosen, hence
    // the empty file name.
    folder_ =
        kvgui::ReadLibraryFolder(tree_, kv::SetWallLibPath, kv::DefaultWallLibPath(StartFolder));
    lb_DBPath2->SetPath(QString::fromStdString(folder_));
    lb_DBFileName->clear();
}

// Makes ten buttons in one loop: index 0 to 4 choose a category, 5 to 9 are the library functions.
// Object names count from 1, so panel_Btn[9] is named panel_Btn10; code that uses the vectors must
// stay with the zero-based index.
void Tform_WDB::BuildCategoryButtons(QVBoxLayout *left) {
    Panel4 = TitleBar(this, "Panel4", "Category");
    left->addWidget(Panel4);
    const char *captions[10] = {
        "EXTERNAL",      "ROOF",          "GROUND/ CEILING", "INTERNAL", "MISCELLANEOUS",
        "LIB ---> FORM", "FORM ---> LIB", "LIB ---> FORMS",  "DELETE",   "SAVE LIB"};
    const char *hints[10] = {"",
                             "",
                             "",
                             "",
                             "",
                             " Copy selected library-element to active form ",
                             " Copy element from active form to selected library-type ",
                             " Copy library-element to all selected elements ",
                             " Delete element from library ",
                             " Save library "};
    panel_LibFunction = new QWidget(this);
    panel_LibFunction->setObjectName("panel_LibFunction");
    auto *functions = new QVBoxLayout(panel_LibFunction);
    functions->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 10; ++i) {
        // The function buttons are children of panel_LibFunction, so showing or hiding the panel
        // moves all five together.
        auto *b = new QPushButton(i < 5 ? static_cast<QWidget *>(this) : panel_LibFunction);
        b->setObjectName(QString("panel_Btn%1").arg(i + 1));
        b->setToolTip(hints[i]);
        b->setMinimumHeight(22);
        auto *bl = new QHBoxLayout(b);
        bl->setContentsMargins(6, 1, 6, 1);
        // The function buttons carry their pictures img_1 to img_5 before the caption; a
        // disabled button shows its picture greyed.
        if (i >= 5) {
            auto *img = new QLabel(b);
            img->setObjectName(QString("img_%1").arg(i - 4));
            img->setPixmap(
                QPixmap::fromImage(kvgui::NamedPicture(QString("WallLib/img_%1").arg(i - 4))));
            // Picture and caption are child widgets lying on the button. Without this attribute
            // they would take the mouse events and a click on them would miss the button. The
            // caption label below needs it for the same reason.
            img->setAttribute(Qt::WA_TransparentForMouseEvents);
            bl->addWidget(img);
        }
        auto *cap = new QLabel(captions[i], b);
        cap->setObjectName(QString("lb_%1").arg(i + 1));
        cap->setAttribute(Qt::WA_TransparentForMouseEvents);
        bl->addWidget(cap);
        // The button is at least as wide as its picture and caption.
        b->setMinimumWidth(bl->totalMinimumSize().width());
        panel_Btn.push_back(b);
        lb_.push_back(cap);
        if (i < 5) {
            left->addWidget(b);
            connect(b, &QPushButton::clicked, this, [this, i] { ChooseCategory(i + 1); });
        } else {
            functions->addWidget(b);
            // Nothing is loaded yet. For the last button this also means "not modified", as
            // Modified() reads its enabled state.
            b->setEnabled(false);
        }
    }
    connect(panel_Btn[5], &QPushButton::clicked, this, [this] { LibToForm(); });
    connect(panel_Btn[6], &QPushButton::clicked, this, [this] { FormToLib(); });
    connect(panel_Btn[7], &QPushButton::clicked, this, [this] { LibToForms(); });
    connect(panel_Btn[8], &QPushButton::clicked, this, [this] { DeleteEntry(); });
    connect(panel_Btn[9], &QPushButton::clicked, this, [this] { SaveClick(); });
    SetTextColor(lb_[9], 12632256);
}

void Tform_WDB::BuildLibraryList(QVBoxLayout *left) {
    Panel1 = TitleBar(this, "Panel1", " Library List ");
    left->addWidget(Panel1);
    // Must stay a TNameField, since FillList casts the field back to that type to call FitTo. Its
    // first text is a prompt, and the field is disabled until a category is chosen.
    edit_WandName = new TNameField(" <---  Select Library-Category", this);
    edit_WandName->setObjectName("edit_WandName");
    edit_WandName->setMaxLength(60);
    edit_WandName->setFrame(false);
    edit_WandName->setEnabled(false);
    edit_WandName->setToolTip(" Element name ");
    QFont bold = edit_WandName->font();
    bold.setBold(true);
    edit_WandName->setFont(bold);
    left->addWidget(edit_WandName);
    lbox_Waende = new QListWidget(this);
    lbox_Waende->setObjectName("lbox_Waende");
    lbox_Waende->setFixedHeight(102);
    lbox_Waende->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    lbox_Waende->setToolTip("Double-click to expand list ");
    left->addWidget(lbox_Waende);
    Panel2 = TitleBar(this, "Panel2", "Library Functions");
    left->addWidget(Panel2);
    left->addWidget(panel_LibFunction);
    // Shown by ChooseCategory, as the functions have no list to work on before that.
    panel_LibFunction->hide();
    left->addStretch(1);
}

void Tform_WDB::BuildLayerGrid(QVBoxLayout *right) {
    Panel3 = TitleBar(this, "Panel3", " Element-Layer          < INSIDE ");
    right->addWidget(Panel3);
    // Column 0 keeps the row titles. ShowWall adds one column per layer from column 1 on, and its
    // nine values must stay in the order of the titles below.
    gridSchichten = new QTableWidget(9, 1, this);
    gridSchichten->setObjectName("gridSchichten");
    gridSchichten->horizontalHeader()->hide();
    gridSchichten->verticalHeader()->hide();
    gridSchichten->horizontalHeader()->setDefaultSectionSize(70);
    gridSchichten->verticalHeader()->setDefaultSectionSize(17);
    gridSchichten->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridSchichten->setColumnWidth(0, 145);
    const char *titles[9] = {"",
                             "Name",
                             "Thickness          [m]",
                             "Conductivity       [W/mK]",
                             "Density              [kg/m³]",
                             "Capacity            [J/kgK]",
                             "u-Diff. (Dew Periode)       [-]",
                             "u-Diff. (Evapor. Periode)  [-]",
                             "Layer-Divisions  [-]"};
    for (int r = 0; r < 9; ++r)
        gridSchichten->setItem(r, 0, new QTableWidgetItem(QString::fromUtf8(titles[r])));
    // Titles and values on one line, each column as wide as they are where the window has room;
    // a cell cut where room runs out tells its whole text.
    gridSchichten->setWordWrap(false);
    kvgui::FitColumns(gridSchichten, 9);
    kvgui::TipCutCells(gridSchichten);
    gridSchichten->clearSelection();
    gridSchichten->setCurrentCell(-1, -1);
    right->addWidget(gridSchichten, 1);
}

void Tform_WDB::BuildSectionView(QHBoxLayout *lower) {
    auto *view = new QVBoxLayout;
    lower->addLayout(view);
    Panel5 = TitleBar(this, "Panel5", "Sectional View");
    // The headings of the section stay hidden until ChooseCategory shows them; the U-value label
    // waits for the first ShowWall.
    Panel5->hide();
    view->addWidget(Panel5);
    lb_View = new QLabel("< inside", this);
    lb_View->setObjectName("lb_View");
    lb_View->hide();
    view->addWidget(lb_View);
    ImageBG = new QLabel(this);
    ImageBG->setObjectName("ImageBG");
    ImageBG->setFixedSize(126, 127);
    // A child of ImageBG at its origin, so the patterned picture lies exactly over the background
    // picture of the same size.
    Image = new QLabel(ImageBG);
    Image->setObjectName("Image");
    Image->setGeometry(0, 0, 126, 127);
    view->addWidget(ImageBG);
    lb_U = new QLabel(QString::fromUtf8("U-Value = $.$$ [W/m²K]"), this);
    lb_U->setObjectName("lb_U");
    lb_U->hide();
    view->addWidget(lb_U);
    Panel6 = new QWidget(this);
    Panel6->setObjectName("Panel6");
    auto *p6 = new QHBoxLayout(Panel6);
    p6->setContentsMargins(0, 0, 0, 0);
    btn_RotLayer = new QPushButton(QString::fromUtf8("\u21bb"), Panel6);
    btn_RotLayer->setObjectName("btn_RotLayer");
    btn_RotLayer->setToolTip(" Rotate grafic ");
    btn_RotLayer->setCursor(Qt::PointingHandCursor);
    p6->addWidget(btn_RotLayer);
    Panel6->hide();
    view->addWidget(Panel6);
    // Serves as storage for the orientation and is kept hidden: RotateClick steps its index
    // through 0, 1 and 2, and DrawSectionView reads it.
    rg_RotLayer = new TRadioGroup("rg_RotLayer", "", {"0", "1", "2"}, this);
    rg_RotLayer->hide();
    connect(btn_RotLayer, &QPushButton::clicked, this, [this] { RotateClick(); });
}

void Tform_WDB::BuildFolderPanel(QHBoxLayout *lower) {
    auto *paths = new QVBoxLayout;
    lower->addLayout(paths, 1);
    kvgui::MakeLibraryFolderLabels(this, "Set library-path ", lb_DBPath1, lb_DBPath2, StaticText2,
                                   lb_DBFileName);
    kvgui::MakeCloseHelpButtons(this, btnCancel, btn_Help);
    paths->addWidget(lb_DBPath1);
    paths->addWidget(lb_DBPath2);
    paths->addWidget(StaticText2);
    paths->addWidget(lb_DBFileName);
    paths->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnCancel);
    buttons->addWidget(btn_Help);
    paths->addLayout(buttons);
}

void Tform_WDB::ConnectListAndButtons() {
    // Covers selection by mouse and keyboard. FillList blocks this signal while it rebuilds the
    // list and calls ShowSelected itself.
    connect(lbox_Waende, &QListWidget::currentRowChanged, this, [this](int) { ShowSelected(); });
    // Each double-click switches between the short and the tall list; the tooltip names what the
    // next one will do.
    connect(lbox_Waende, &QListWidget::itemDoubleClicked, this, [this] {
        tall_ = !tall_;
        lbox_Waende->setFixedHeight(tall_ ? 305 : 102);
        lbox_Waende->setToolTip(tall_ ? "Double-click to reduce list "
                                      : "Double-click to expand list ");
    });
    // Runs for typed text and for names set by the program alike. suppress_ tells them apart:
    // SetName raises it, so merely selecting an entry does not mark the library as changed.
    connect(edit_WandName, &QLineEdit::textChanged, this, [this] {
        edit_WandName->updateGeometry();
        if (!suppress_)
            SetModified(true);
        edit_WandName->setToolTip(" " + edit_WandName->text() + " ");
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] { close(); });
    connect(btn_Help, &QPushButton::clicked, this, [] {
        ShowHelpDocument(QString::fromStdString(StartFolder.string()), "Manual.pdf", 86);
    });
}

// Empties the shared list only while this window is still the current one. After closeEvent has
// given up the pointer, a newer window may already have loaded its own entries, and those must
// survive the late destruction of this one.
Tform_WDB::~Tform_WDB() {
    if (gForm_WDB == this) {
        gForm_WDB = nullptr;
        WallLibraryEntries.clear();
    }
}

// With attach set, binds the window to the editor, replacing the former one. Without it, closes
// the window only if it is still bound to that editor, so an editor that goes away does not close
// a window another one has taken over. The close runs through closeEvent and can be cancelled
// there.
void Tform_WDB::AttachToForm(const LayerEditorLink &editor, bool attach) {
    if (!attach) {
        if (owner_.Editor == editor.Editor)
            close();
        return;
    }
    owner_ = editor;
    setWindowTitle(owner_.Valid() ? "Wall Library: " + owner_.Editor->windowTitle()
                                  : QString(" Wall Library"));
}

// There is no separate flag. Whatever enables or disables the save button also changes the answer
// given here, so use SetModified for it.
bool Tform_WDB::Modified() const { return panel_Btn[9]->isEnabled(); }

void Tform_WDB::SetModified(bool on) {
    panel_Btn[9]->setEnabled(on);
    SetTextColor(lb_[9], on ? 16711680 : 12632256);
}

// Locks the list and the four buttons that work on entries while a file is read or written.
// Turning it on again also clears suppress_, whatever its value was before. The save button, index
// 9, is left out because its state is the modified marker.
void Tform_WDB::EnableEditing(bool on) {
    suppress_ = !on;
    lbox_Waende->setEnabled(on);
    for (int i = 5; i <= 8; ++i) {
        panel_Btn[static_cast<std::size_t>(i)]->setEnabled(on);
        SetTextColor(lb_[static_cast<std::size_t>(i)], on ? 0 : 12632256);
    }
}

void Tform_WDB::SetCategoryLabelColor(int tcolor) {
    for (int i = 0; i < 5; ++i)
        SetTextColor(lb_[static_cast<std::size_t>(i)], tcolor, false);
}

// Puts a name into the field without marking the library as changed. The former value of suppress_
// is restored rather than set to false, so a call made while editing is locked does not lift the
// lock.
void Tform_WDB::SetName(const QString &name) {
    const bool was = suppress_;
    suppress_ = true;
    edit_WandName->setText(name);
    // A long name shows from its start; its tooltip holds it whole.
    edit_WandName->setCursorPosition(0);
    suppress_ = was;
}

// Takes the category counted from 1. A call while suppress_ is set, thus during loading or saving,
// is ignored, which keeps a second load from starting inside the first.
void Tform_WDB::ChooseCategory(int category) {
    if (suppress_ || category < 1 || category > 5)
        return;
    edit_WandName->setEnabled(true);
    panel_LibFunction->show();
    // Folder and file name are simply joined, so folder_ has to end with a path separator.
    const std::string file = kCategoryFiles[category - 1];
    // A list whose save did not happen stays, and so does the category it came from.
    if (!LoadLibrary(folder_ + file) && Modified())
        return;
    category_ = category;
    // Resets all five captions first, so that just the chosen one stands out afterwards.
    SetCategoryLabelColor(0);
    SetTextColor(lb_[static_cast<std::size_t>(category - 1)], 16711680, true);
    lb_DBFileName->setText(QString::fromStdString(file));
    Panel5->show();
    Panel6->show();
    lb_View->show();
    // What the category shows may need more room than the window has.
    layout()->activate();
    // Passes the larger of the present size and the layout's minimum in each direction, so this
    // call never asks for a smaller window.
    kvgui::GrowLibraryWindow(this, size().expandedTo(minimumSizeHint()));
}

void Tform_WDB::TurnPage(int step) {
    constexpr int n = 5;
    // Before any category is chosen, the start is set so that a step forward reaches the first and
    // a step back the last: with step 1, -1 + 1 gives index 0; with step -1, 0 - 1 gives -1, which
    // wraps to 4.
    const int from = category_ > 0 ? category_ - 1 : (step > 0 ? -1 : 0);
    // The second modulo is needed because % keeps the sign in C++: -1 % 5 is -1, and adding 5
    // gives 4. From the fifth category a step forward gives 5 % 5, index 0.
    QPushButton *to = panel_Btn[static_cast<std::size_t>(((from + step) % n + n) % n)];
    // Looked up before the click, since loading can bring up a message box or dialog and move the
    // focus. The focus follows to the new button only if it was on a category button.
    const bool onCategories =
        std::find(panel_Btn.begin(), panel_Btn.begin() + n, focusWidget()) != panel_Btn.begin() + n;
    // Goes through the button, so a page turn takes the same path as a mouse click, with the
    // question about unsaved changes.
    to->click();
    if (onCategories)
        to->setFocus(Qt::TabFocusReason);
}

// Returns true only when the file was read and the list filled. Unsaved changes are asked about
// before anything is cleared. If the save fails after a Yes, the marker stays on, and
// ChooseCategory takes false together with Modified() as the sign to stay where it is.
bool Tform_WDB::LoadLibrary(const std::string &path) {
    if (Modified()) {
        if (kv::CurrentUi().MessageBox("WALL LIBRARY",
                                       "Data in library has been changed.  \r\n\nAccept modified "
                                       "data in library?    \r\n\n",
                                       kv::MsgIcon::Question,
                                       kv::MsgButtons::YesNo) == kv::MsgAnswer::Yes) {
            if (!SaveLibrary())
                return false;
        } else {
            SetModified(false);
            return false;
        }
    }
    // From here until editing is enabled again, category clicks are ignored and the entry
    // functions are off, as list and entries do not match during the load.
    EnableEditing(false);
    lbox_Waende->clear();
    kv::FileIdentity read;
    const kv::WallLibraryLoad result = kv::LoadWallLibraryFile(std::filesystem::path(path), &read);
    // Path and identity are kept together: SaveLibrary writes to file_ and passes known_ along
    // with it.
    file_ = path;
    known_ = read;
    switch (result) {
    case kv::WallLibraryLoad::Loaded:
        FillList(0);
        for (int i = 5; i <= 8; ++i)
            panel_Btn[static_cast<std::size_t>(i)]->setEnabled(true);
        EnableEditing(true);
        return true;
    case kv::WallLibraryLoad::OpenFailed:
        // The file could not be opened, so the field returns to its prompt. The loop below
        // includes the save button, which also clears the modified marker.
        edit_WandName->setEnabled(false);
        SetName(" <---  Select Library-Category");
        for (int i = 5; i <= 9; ++i)
            panel_Btn[static_cast<std::size_t>(i)]->setEnabled(false);
        // The list and the function buttons stay off, but the categories answer again: after the
        // path dialog the user picks a category from the new folder.
        suppress_ = false;
        PathClick();
        return false;
    default:
        EnableEditing(true);
        return false;
    }
}

// Writes to file_ and returns whether that succeeded. LoadLibrary and closeEvent rely on the
// result to decide whether they may go on.
bool Tform_WDB::SaveLibrary() {
    EnableEditing(false);
    const bool ok = kv::SaveWallLibraryFile(std::filesystem::path(file_), &known_);
    // Done before the result is checked, so the list can be used again after a failed write too.
    EnableEditing(true);
    // A failed or cancelled write keeps the marker: the changes are still only in the window.
    if (!ok)
        return false;
    SetModified(false);
    // Saved under another name: the list is that file's from now on.
    if (!kv::SameFilePath(known_.File, file_)) {
        file_ = known_.File.string();
        lb_DBFileName->setText(QString::fromStdString(known_.File.filename().string()));
    }
    return true;
}

// Rebuilds the list widget from WallLibraryEntries and selects the given row. Needed after each
// insert, delete or rename, because rows are used as indexes into the entries.
void Tform_WDB::FillList(int select) {
    // Clearing, filling and selecting would otherwise each be able to fire currentRowChanged and
    // show entries halfway through. ShowSelected is called once at the end instead.
    const QSignalBlocker block(lbox_Waende);
    lbox_Waende->clear();
    QStringList names;
    for (const TWandWDB &e : WallLibraryEntries)
        names << QString::fromStdString(e.name);
    lbox_Waende->addItems(names);
    static_cast<TNameField *>(edit_WandName)->FitTo(names);
    // The list shows each name whole beside its scroll bar.
    lbox_Waende->setMinimumWidth(lbox_Waende->sizeHintForColumn(0) + 2 * lbox_Waende->frameWidth() +
                                 lbox_Waende->verticalScrollBar()->sizeHint().width());
    // The window widens where its names need it and the main window area has room, and never
    // stays narrower than they need.
    layout()->activate();
    kvgui::GrowLibraryWindow(this,
                             QSize(sizeHint().width(), height()).expandedTo(minimumSizeHint()));
    // An empty library has no row to select, and std::clamp needs an upper bound not below the
    // lower one.
    const int n = static_cast<int>(WallLibraryEntries.size());
    if (n == 0)
        return;
    // The clamp lets callers pass a row that no longer exists. After deleting row 4 of five
    // entries, four remain and row 3 is selected; SaveClick without a selection passes -1 and gets
    // row 0.
    lbox_Waende->setCurrentRow(std::clamp(select, 0, n - 1));
    ShowSelected();
}

// Shows the current entry in section, grid and name field. Does nothing without a valid row, for
// instance while the list is being cleared.
void Tform_WDB::ShowSelected() {
    const int i = lbox_Waende->currentRow();
    if (i < 0 || i >= static_cast<int>(WallLibraryEntries.size()))
        return;
    const TWandWDB &e = WallLibraryEntries[static_cast<std::size_t>(i)];
    DrawSectionView(e);
    if (!e.sections.empty())
        ShowWall(e.sections.front());
    SetName(QString::fromStdString(e.name));
}

void Tform_WDB::SelectEntry(int index) {
    lbox_Waende->setCurrentRow(index);
    // The signal comes only when the row changes, so an entry that is already current is shown
    // through this call.
    ShowSelected();
}

// Fills one grid column per layer and works out the U-value from the layers' thickness and
// conductivity.
void Tform_WDB::ShowWall(const TWand &section) {
    gridSchichten->setColumnCount(1 + static_cast<int>(section.Layers.size()));
    lb_U->show();
    Real r = 0;
    for (std::size_t k = 0; k < section.Layers.size(); ++k) {
        const TSchicht &l = section.Layers[k];
        const int c = static_cast<int>(k) + 1;
        const std::string rows[9] = {" Layer " + std::to_string(c),
                                     l.Name,
                                     l.d,
                                     l.Conductivity,
                                     l.Density,
                                     l.Capacity,
                                     l.umin,
                                     l.umax,
                                     l.ndx};
        for (int row = 0; row < 9; ++row)
            gridSchichten->setItem(row, c, new QTableWidgetItem(QString::fromStdString(rows[row])));
        gridSchichten->setColumnWidth(c, gridSchichten->horizontalHeader()->defaultSectionSize());
        // A layer without a usable conductivity is left out of the sum, which avoids a division by
        // zero.
        const Real lambda = Number(l.Conductivity);
        if (lambda != 0)
            r += Number(l.d) / lambda;
    }
    kvgui::FitColumns(gridSchichten, 9);
    // The constants are the surface resistances on the two sides, which also keep the divisor
    // above zero when there are no layers. One layer of 0.24 m with 0.6 W/mK gives r = 0.4, thus 1
    // / 0.57, shown as 1.75.
    const Real u = 1 / (r + 0.13L + 0.04L);
    lb_U->setText(QString::fromUtf8("U-Value = ") +
                  QString::number(static_cast<double>(u), 'f', 2) + QString::fromUtf8(" [W/m²K]"));
}

// Draws the first section into two pictures: the background with the plain layer colours, and the
// one above it with colours, patterns and outlines. Without a section, both are set with no layers
// in them.
void Tform_WDB::DrawSectionView(const TWandWDB &entry) {
    QPixmap bg(126, 127), fg(126, 127);
    const QColor face = palette().color(QPalette::Button);
    bg.fill(face);
    fg.fill(Qt::transparent);
    if (!entry.sections.empty()) {
        const std::vector<TSchicht> &layers = entry.sections.front().Layers;
        Real total = 0;
        for (const TSchicht &l : layers)
            total += Number(l.d);
        // An index of -1, nothing chosen, counts as 0. Orientation 0 places the layers from left
        // to right, 1 from top to bottom, and 2 from top to bottom in reverse order.
        const int orientation = std::max(0, rg_RotLayer->ItemIndex());
        lb_View->setText(orientation == 2 ? "outside" : orientation == 1 ? "inside" : "< inside");
        QPainter pb(&bg), pf(&fg);
        pf.setPen(Qt::black);
        int e = 0;
        for (std::size_t n = 0; n < layers.size(); ++n) {
            const TSchicht &l = orientation == 2 ? layers[layers.size() - 1 - n] : layers[n];
            // Each layer gets its share of 125 pixels. Thicknesses of 0.125 and 0.375 make 31 and
            // 93 pixels, as 31.25 and 93.75 are cut. The minimum of 5 set next keeps a thin layer
            // visible, and a total of 0 gives each layer 5.
            int size = total > 0 ? static_cast<int>(std::trunc(125 * Number(l.d) / total)) : 5;
            size = std::max(size, 5);
            const int c = l.color, p = l.pattern;
            QColor back = face, ink = SettingColour(c);
            // Patterns below 10 are drawn in the layer's colour on the button colour; from 10 on
            // the layer's colour fills the ground and the pattern is black. White needs its own
            // handling below 10: black ink where there is a pattern, plain white where there is
            // none.
            if (p < 10) {
                if (c == 16777215 && p > 0)
                    ink = Qt::black;
                if (c == 16777215 && p == 0)
                    back = ink = Qt::white;
            } else {
                back = SettingColour(c);
            }
            // The minimum size can push the sum past 125, so the far edge is held at the picture's
            // border.
            const int end = std::min(e + size, 125);
            const QRect rect = orientation == 0 ? QRect(QPoint(e + 1, 0), QPoint(end + 1, 127))
                                                : QRect(QPoint(0, e), QPoint(125, end));
            pb.fillRect(rect, back);
            pf.fillRect(rect, back);
            pf.fillRect(rect, kvgui::LayerPatternBrush(p, p < 10 ? ink : QColor(Qt::black)));
            pf.drawRect(rect);
            e += size;
        }
    }
    ImageBG->setPixmap(bg);
    Image->setPixmap(fg);
}

// Steps the orientation 0, 1, 2 and back to 0, then redraws through ShowSelected. The arrow on the
// button is the counterclockwise one only in orientation 1.
void Tform_WDB::RotateClick() {
    const int o = std::max(0, rg_RotLayer->ItemIndex());
    rg_RotLayer->SetItemIndex((o + 1) % 3);
    btn_RotLayer->setText(o == 0 ? QString::fromUtf8("\u21ba") : QString::fromUtf8("\u21bb"));
    ShowSelected();
}

void Tform_WDB::LibToForm() {
    const int i = lbox_Waende->currentRow();
    if (i >= 0 && i < static_cast<int>(WallLibraryEntries.size()))
        TakeEntry(WallLibraryEntries[static_cast<std::size_t>(i)], false);
}

void Tform_WDB::TakeEntry(const TWandWDB &entry, bool intoMarked) {
    // A take-over changes the editor, or the marked elements, a run computes: it passes the gate
    // as every command does, and one that waits takes the entry chosen when it was given.
    const QPointer<Tform_WDB> self(this);
    // The callback holds its own copy of the entry, because the list may have been changed or
    // reloaded by the time it runs, and a guarded pointer, because the window may be gone. It
    // calls TakeEntry again, so the gate and the editor link are checked afresh.
    const kv::CommandGate gate(
        [self, entry, intoMarked] {
            if (self)
                self->TakeEntry(entry, intoMarked);
        },
        kv::TextOptionDuringRun);
    if (gate.Closed() || !owner_.Valid())
        return;
    // One element goes to the editor itself; otherwise it goes into the marked elements, where a
    // result of 0 brings up the editor's own message text.
    if (!intoMarked) {
        if (owner_.TakeLibraryWall)
            owner_.TakeLibraryWall(entry);
        return;
    }
    if (owner_.TakeIntoMarked && owner_.TakeIntoMarked(entry) == 0)
        kv::CurrentUi().MessageBox(kv::WallLibraryTitle, owner_.NoMarkedText, kv::MsgIcon::Error,
                                   kv::MsgButtons::Ok);
}

// Inserts the editor's element before the selected row and selects it there. An empty entry list,
// as before the first load, leaves nothing to add to, so the call ends at once.
void Tform_WDB::FormToLib() {
    if (WallLibraryEntries.empty() || !owner_.Valid() || !owner_.FillLibraryEntry)
        return;
    TWandWDB entry;
    // An entry without a section could be neither shown nor saved and read back.
    if (!owner_.FillLibraryEntry(entry) || entry.sections.empty())
        return;
    const int i = std::max(0, lbox_Waende->currentRow());
    WallLibraryEntries.insert(WallLibraryEntries.begin() + i, entry);
    FillList(i);
    SetModified(true);
}

void Tform_WDB::LibToForms() {
    const int i = lbox_Waende->currentRow();
    if (i >= 0 && i < static_cast<int>(WallLibraryEntries.size()))
        TakeEntry(WallLibraryEntries[static_cast<std::size_t>(i)], true);
}

void Tform_WDB::DeleteEntry() {
    const int i = lbox_Waende->currentRow();
    if (i < 0 || i >= static_cast<int>(WallLibraryEntries.size()))
        return;
    // The library always keeps one entry through this path, so FillList below has a row to select.
    if (WallLibraryEntries.size() == 1) {
        kv::CurrentUi().MessageBox("NOTE", " Can't delete last library element!",
                                   kv::MsgIcon::Information, kv::MsgButtons::Ok);
        return;
    }
    WallLibraryEntries.erase(WallLibraryEntries.begin() + i);
    FillList(i);
    SetModified(true);
}

// Typing changes only the field, so the name is written into the selected entry before the save.
// The list is refilled afterwards to show the new name, whether or not the file was written.
void Tform_WDB::SaveClick() {
    const int i = lbox_Waende->currentRow();
    if (i >= 0 && i < static_cast<int>(WallLibraryEntries.size()))
        WallLibraryEntries[static_cast<std::size_t>(i)].name = edit_WandName->text().toStdString();
    SaveLibrary();
    FillList(i);
}

// Changes the folder only; no file is loaded from it. The category captions are reset because the
// user has to choose a category again to read from the new folder.
void Tform_WDB::PathClick() {
    switch (
        kvgui::ChooseLibraryFolder("Wall Library (*.dat)|*.DAT", kv::WallLibraryTitle, folder_)) {
    case kvgui::LibraryFolderChoice::Cancelled:
        return;
    case kvgui::LibraryFolderChoice::BadExtension:
        lb_DBPath2->SetPath("???");
        lb_DBFileName->clear();
        return;
    case kvgui::LibraryFolderChoice::Chosen:
        SetCategoryLabelColor(0);
        lb_DBPath2->SetPath(QString::fromStdString(folder_));
        return;
    }
}

// Makes the path caption act as a button on mouse release. The event is passed on to the base
// class in any case.
bool Tform_WDB::eventFilter(QObject *obj, QEvent *event) {
    if (lb_DBPath1 && obj == lb_DBPath1 && event->type() == QEvent::MouseButtonRelease &&
        lb_DBPath1->isEnabled())
        PathClick();
    return TKeyedWindow::eventFilter(obj, event);
}

void Tform_WDB::StoreFolder() { kvgui::WriteLibraryFolder(this, kv::SetWallLibPath, folder_); }

// Asks about unsaved changes first, and only a close that really goes ahead stores the folder and
// gives up the window pointer. Cancel or a failed save ignores the event before either happens; No
// drops the changes and closes.
void Tform_WDB::closeEvent(QCloseEvent *event) {
    if (Modified()) {
        const kv::MsgAnswer a = kv::CurrentUi().MessageBox(
            "WALL LIBRARY", "Data has been changed.\r\n\nAccept modified data ?\r\n\n",
            kv::MsgIcon::Question, kv::MsgButtons::YesNoCancel);
        if (a == kv::MsgAnswer::Cancel) {
            event->ignore();
            return;
        }
        // A save that failed keeps the window and its list: nothing of the changes is lost.
        if (a == kv::MsgAnswer::Yes && !SaveLibrary()) {
            event->ignore();
            return;
        }
    }
    StoreFolder();
    if (gForm_WDB == this)
        gForm_WDB = nullptr;
    TKeyedWindow::closeEvent(event);
}
