#include "gui/MainWindow.h"

#include <algorithm>
#include <cerrno>
#include <new>
#include <utility>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QScopedValueRollback>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include "core/base/AtomicFile.h"
#include "core/base/HeapGiveBack.h"
#include "core/base/Text.h"
#include "core/platform/Globals.h"
#include "core/platform/MessageList.h"
#include "core/platform/RunState.h"
#include "core/platform/SettingsStore.h"
#include "core/platform/UiPort.h"
#include "core/platform/VersionCheck.h"
#include "core/shell/LoadWarnings.h"
#include "core/shell/CommandGate.h"
#include "core/shell/MainShared.h"
#include "core/shell/ProjectCommands.h"
#include "core/shell/ShellProject.h"
#include "core/shell/ShellTexts.h"
#include "core/shell/StatusPanel.h"
#include "core/tree/Loading.h"
#include "core/tree/Reader.h"
#include "core/tree/Saving.h"
#include "gui/AboutForm.h"
#include "gui/DocumentViewer.h"
#include "gui/FormLook.h"
#include "gui/QtSettingsStore.h"
#include "gui/QtText.h"
#include "gui/QtUiPort.h"
#include "gui/SplashForm.h"
#include "gui/StartForm.h"
#include "gui/StatusLine.h"
#include "gui/TermsForm.h"
#include "gui/TreeWindow.h"
#include "gui/UpdateCheck.h"
#include "gui/WindowArea.h"

namespace {

// A project command that runs out of memory past the reader's and the writer's own care (an
// editor's take-over, a new window, the refresh of a loaded project) ends with a message: an
// exception must never leave a Qt event handler, which would end the program and take the open
// project's unsaved edits with it.
void ShowOutOfMemory(const std::string &failed) {
    kv::CurrentUi().MessageBox("ERROR", failed + kv::FileErrorReason(ENOMEM), kv::MsgIcon::Error,
                               kv::MsgButtons::Ok);
}

const std::string ProjectNotSaved = "Project not saved !\r\n\n";
const char *const TextProjectReplacedBeforeSave =
    "The project it was asked for was closed before the save's turn came.";

using kvgui::Q;

constexpr const char *ProjectFilter = "Project files (*.kvd)|*.kvd|All files (*)|*";

// The next pieces of a closed project's memory given back once the events were let through.
void GiveBackHeapPieces(QObject *owner) {
    QTimer::singleShot(0, owner, [owner] {
        if (kv::GiveBackFreeHeapPiece())
            GiveBackHeapPieces(owner);
    });
}

} // namespace

TMainForm::TMainForm(QWidget *parent) : QMainWindow(parent) {
    ownSettings = std::make_unique<QtSettingsStore>();
    settings = ownSettings.get();
    Init(Options{});
}

TMainForm::TMainForm(SettingsStore &store, const Options &options, QWidget *parent)
    : QMainWindow(parent), settings(&store) {
    Init(options);
}

TFElementeTree *TMainForm::TreeWindow() const { return FElementeTree.data(); }

TMainForm::~TMainForm() {
    delete termsForm;
    kv::SetStatusPanelHook({});
    kv::SetHeapGiveBackDriver({});
    ReleaseTreeWindow();
}

void TMainForm::Init(const Options &options) {
    setObjectName("MainForm");
    setWindowTitle("Kalvendor-MORAVEL");
    templatesFolder = options.templatesFolder.isEmpty()
                          ? QDir(QCoreApplication::applicationDirPath()).filePath("Templates")
                          : options.templatesFolder;
    mdi = new QMdiArea(this);
    mdi->setObjectName("mdiArea");
    setCentralWidget(mdi);
    // On a laptop's screen a window asking for more than the area would open with its buttons
    // below the screen.
    kvgui::KeepWindowsInside(mdi);
    // A quit that reaches the program while work holds it waits for the work's end.
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
    // A command that waited takes its turn from the event loop, never inside the end of the work
    // or of the command before it.
    kv::SetCommandPoster([](std::function<void()> turn) {
        QTimer::singleShot(0, QCoreApplication::instance(), std::move(turn));
    });

    kv::WriteFirstRunDefaults(*settings, StartFolder);
    versionWasOlder = kv::StoredVersionIsOlder(*settings, kv::ProgramVersion);
    ReadSettings();

    BuildMenusAndTools();
    BuildStatusPanel();
    RefreshRecentMenu();
    SetSaveButtons(false, false);
    kv::SetStatusPanelHook([this](kv::TreeNode *node) { UpdateStatusPanel(node); });
    // A closed project's memory goes back to the system between the events, the new project in
    // view, never in one wait of the window.
    kv::SetHeapGiveBackDriver([this] { GiveBackHeapPieces(this); });

    firstTickTimer.setSingleShot(true);
    firstTickTimer.setInterval(100);
    connect(&firstTickTimer, &QTimer::timeout, this, &TMainForm::FirstTick);
    updateTimer.setSingleShot(true);
    updateTimer.setInterval(10000);
    connect(&updateTimer, &QTimer::timeout, this, [this] {
        if (!updateCheck)
            updateCheck = new TUpdateCheck(*settings, this, this);
        if (!updateCheck->isRunning())
            updateCheck->start(true);
    });
    if (!options.startTimers) {
        firstTickDone = true;
    }
    // Enabled by the terms gate when the window is shown.
    setEnabled(false);
    setWindowState(Qt::WindowMaximized);
}

void TMainForm::ReadSettings() {
    kv::MainShared &s = kv::Shared();
    const int bg = settings->ReadInt(kv::SetBackgroundColor, kv::DefaultBackgroundColor);
    s.panel_FormColor = static_cast<std::uint32_t>(bg);
    ApplyColours();
}

void TMainForm::ApplyColours() {
    if (mdi)
        mdi->setBackground(kvgui::SettingColour(kv::Shared().panel_FormColor).darker(115));
}

void TMainForm::BuildMenusAndTools() {
    QMenu *file = menuBar()->addMenu("&File");
    file->setObjectName("mnu_File");
    auto action = [](QMenu *menu, const char *name, const QString &text) {
        QAction *a = menu->addAction(text);
        a->setObjectName(name);
        return a;
    };
    mnu_New = action(file, "mnu_New", "New project");
    mnu_Open = action(file, "mnu_Open", "Open project ...");
    QMenu *recent = file->addMenu("Recent projects");
    recent->setObjectName("mnu_RecentMenu");
    // A shortened path is read whole in its tooltip.
    recent->setToolTipsVisible(true);
    for (int i = 0; i < 10; ++i) {
        mnu_Recent[i] = recent->addAction(QString());
        mnu_Recent[i]->setObjectName(QString("mnu_Recent%1").arg(i + 1));
        connect(mnu_Recent[i], &QAction::triggered, this, [this, i] { OpenRecent(i + 1); });
    }
    file->addSeparator();
    mnu_Save = action(file, "mnu_Save", "Save project");
    mnu_SaveAs = action(file, "mnu_SaveAs", "Save project as ...");
    file->addSeparator();
    mnu_StartForm = action(file, "mnu_StartForm", "Start window ...");
    file->addSeparator();
    mnu_Exit = action(file, "mnu_Exit", "Exit");
    QMenu *sim = menuBar()->addMenu("&Simulation");
    mnu_Start = action(sim, "mnu_Start", "START");
    mnu_Stop = action(sim, "mnu_Stop", "STOP");
    QMenu *help = menuBar()->addMenu("&Help");
    mnu_About = action(help, "mnu_About", "About ...");
    QAction *manual = action(help, "mnu_Manual", "Manual");

    // The keys every desktop gives these commands call the menu entries themselves, so that a
    // key meets the gate, the entry's being off included, as the menu does.
    const std::pair<QAction *, QKeySequence> keys[] = {
        {mnu_New, QKeySequence(Qt::CTRL | Qt::Key_N)},
        {mnu_Open, QKeySequence(Qt::CTRL | Qt::Key_O)},
        {mnu_Save, QKeySequence(Qt::CTRL | Qt::Key_S)},
        {mnu_SaveAs, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}};
    for (const auto &[entry, key] : keys)
        entry->setShortcut(key);
    connect(mnu_New, &QAction::triggered, this, [this] { CreateNewProject(); });
    connect(mnu_Open, &QAction::triggered, this, [this] { OpenProject(); });
    connect(mnu_Save, &QAction::triggered, this, [this] { SaveProject(); });
    connect(mnu_SaveAs, &QAction::triggered, this, [this] { SaveProjectAs(); });
    connect(mnu_StartForm, &QAction::triggered, this, [this] { ShowStartForm(); });
    connect(mnu_Exit, &QAction::triggered, this, &QWidget::close);
    connect(mnu_Start, &QAction::triggered, this, &TMainForm::StartSimClick);
    connect(mnu_Stop, &QAction::triggered, this, &TMainForm::StopSimClick);
    connect(mnu_About, &QAction::triggered, this, [this] {
        const kvgui::ModalScope modal;
        AboutForm about(this);
        about.exec();
    });
    connect(manual, &QAction::triggered, this, [] { OpenManual(); });

    QToolBar *bar = addToolBar("Project");
    bar->setObjectName("ToolBar1");
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // A button the bar is to hide is hidden through its action (`entry`): hidden by itself, it is
    // shown again at the bar's next layout.
    auto tool = [bar](const char *name, const QString &text, QAction **entry = nullptr) {
        auto *b = new QToolButton(bar);
        b->setObjectName(name);
        b->setText(text);
        b->setAutoRaise(true);
        QAction *added = bar->addWidget(b);
        if (entry)
            *entry = added;
        return b;
    };
    btn_New = tool("btn_New", "New");
    bt_Open = tool("bt_Open", "Open");
    auto *recentButton = tool("btn_Recent", "Recent");
    recentButton->setMenu(recent);
    recentButton->setPopupMode(QToolButton::InstantPopup);
    btn_Save = tool("btn_Save", "Save", &saveAction);
    btn_SaveAs = tool("btn_SaveAs", "Save As");
    bar->addSeparator();
    btn_StartSim = tool("btn_StartSim", "START");
    btn_StopSim = tool("btn_StopSim", "STOP");
    kvgui::ColourButtonText(btn_StartSim, QColor("darkgreen"), true);
    kvgui::ColourButtonText(btn_StopSim, QColor("darkred"), true);
    btn_StopSim->setEnabled(false);
    bar->addSeparator();
    lb_SimMessage = new QLabel(bar);
    lb_SimMessage->setObjectName("lb_SimMessage");
    lb_SimMessage->setMinimumWidth(200);
    bar->addWidget(lb_SimMessage);
    gauge_Progress = new QProgressBar(bar);
    gauge_Progress->setObjectName("gauge_Progress");
    gauge_Progress->setMaximumWidth(200);
    // A tool bar shows and hides its widgets through their actions.
    gaugeAction = bar->addWidget(gauge_Progress);
    gaugeAction->setVisible(false);

    connect(btn_New, &QToolButton::clicked, this, [this] { CreateNewProject(); });
    connect(bt_Open, &QToolButton::clicked, this, [this] { OpenProject(); });
    connect(btn_Save, &QToolButton::clicked, this, [this] { SaveProject(); });
    connect(btn_SaveAs, &QToolButton::clicked, this, [this] { SaveProjectAs(); });
    connect(btn_StartSim, &QToolButton::clicked, this, &TMainForm::StartSimClick);
    connect(btn_StopSim, &QToolButton::clicked, this, &TMainForm::StopSimClick);
}

void TMainForm::BuildStatusPanel() {
    auto *panel = new TStatusLine(this);
    panel->setObjectName("panel_Status");
    lb_Errors = panel->AddLabel("lb_Errors", false);
    lb_Warnings = panel->AddLabel("lb_Warnings", false);
    lb_Notes = panel->AddLabel("lb_Notes", false);
    lb_Climate = panel->AddLabel("lb_Climate", false);
    lb_TimeStep = panel->AddLabel("lb_TimeStep", false);
    lb_Period = panel->AddLabel("lb_Period", false);
    lb_Result = panel->AddLabel("lb_Result", true);
    lb_Demand = panel->AddLabel("lb_Demand", true);
    statusBar()->addWidget(panel, 1);
}

// ---- settings and the recent list ----

namespace {

// A path at most `pixels` wide: a longer one loses the middle of its folders, never the file's
// name, which tells the projects apart.
QString ShortenedPath(const QString &path, const QFontMetrics &metrics, int pixels) {
    if (metrics.horizontalAdvance(path) <= pixels)
        return path;
    const QString name = QFileInfo(path).fileName();
    const QString folders = path.left(path.size() - name.size());
    return metrics.elidedText(folders, Qt::ElideMiddle,
                              std::max(0, pixels - metrics.horizontalAdvance(name))) +
           name;
}

} // namespace

void TMainForm::RefreshRecentMenu() {
    const std::vector<std::string> recent = kv::ReadRecentProjects(*settings);
    QMenu *menu = findChild<QMenu *>("mnu_RecentMenu");
    const QFontMetrics metrics(menu ? menu->font() : font());
    // The menu opens beside the File menu: half the screen leaves room for its frame and number.
    const QScreen *shownOn = screen() ? screen() : QGuiApplication::primaryScreen();
    const int room = shownOn ? shownOn->availableGeometry().width() / 2 : 512;
    for (int i = 0; i < 10; ++i) {
        const bool used = i < static_cast<int>(recent.size());
        const QString path = used ? Q(recent[i]) : QString();
        mnu_Recent[i]->setVisible(used);
        mnu_Recent[i]->setText(
            used ? QString("&%1  %2").arg(i + 1).arg(ShortenedPath(path, metrics, room))
                 : QString());
        mnu_Recent[i]->setToolTip(path);
    }
}

void TMainForm::RememberRecent(const QString &path, bool opened) {
    if (PathIsInside(path.toStdString(), templatesFolder.toStdString()))
        return;
    kv::PushRecentProject(*settings, QFileInfo(path).absoluteFilePath().toStdString());
    if (opened)
        settings->Write(kv::SetImportDir, QFileInfo(path).absolutePath().toStdString());
    settings->Flush();
    RefreshRecentMenu();
}

// ---- the tree window ----

TFElementeTree *TMainForm::NewTreeWindow() {
    sharedBeforeLoad = kv::Shared();
    readerFileBeforeLoad = ReaderFileName;
    return new TFElementeTree(mdi);
}

void TMainForm::AttachTreeWindow(TFElementeTree *tree, const QString &caption) {
    QMdiSubWindow *sub =
        mdi->addSubWindow(tree, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                    Qt::WindowMinMaxButtonsHint);
    sub->setObjectName("sub_ElementeTree");
    // A window stored off the left edge (a second screen since removed) comes back into view.
    sub->setGeometry(std::max(0, settings->ReadInt(kv::SetTreeLeft, kv::DefaultTreeLeft)),
                     settings->ReadInt(kv::SetTreeTop, kv::DefaultTreeTop),
                     settings->ReadInt(kv::SetTreeWidth, kv::DefaultTreeWidth),
                     settings->ReadInt(kv::SetTreeHeight, kv::DefaultTreeHeight));
    tree->SetProjectCaption(caption);
    tree->OnModifiedChanged = [this](bool modified) { SetSaveButtons(true, modified); };
    tree->OnSelectionChanged = [this](kv::TreeNode *node) { UpdateStatusPanel(node); };
    tree->OnRunStateChanged = [this](bool running) { RunStateChanged(running); };
    // The panel's counters follow the list's, so the two never disagree.
    tree->OnMessagesChanged = [this, tree] { UpdateStatusPanel(tree->Commands().Selected()); };
    FElementeTree = tree;
    treeSub = sub;
    // The commands on a project are offered with its window, as the menu offers them: given
    // while it is computed, they wait for its end.
    SetSaveButtons(true, tree->Commands().Modified());
    sub->show();
}

TFElementeTree *TMainForm::ReplaceTreeWindow(TFElementeTree *loaded, const QString &caption) {
    // The old project goes once the new one stands (LetReplacedWindowsGo): a large one in pieces.
    const ReplacedWindow old = TakeTreeWindowOut();
    if (old.sub || old.tree)
        replaced_.push_back(old);
    loaded->Commands().MakeCurrent();
    AttachTreeWindow(loaded, caption);
    return loaded;
}

void TMainForm::GiveTreeTheKeys() {
    if (!FElementeTree || !treeSub)
        return;
    activateWindow();
    mdi->setActiveSubWindow(treeSub);
    FElementeTree->TV->setFocus(Qt::OtherFocusReason);
}

void TMainForm::OpenProjectCurrentAgain() {
    kv::Shared() = sharedBeforeLoad;
    if (FElementeTree) {
        FElementeTree->Commands().MakeCurrent();
    } else {
        kv::SetCurrentProjectTree(nullptr);
        kv::SetTreeMessageList(nullptr);
    }
}

std::function<void()> TMainForm::SetLoadedTreeAside(TFElementeTree *loaded) {
    auto loadedShared = std::make_shared<kv::MainShared>(std::move(kv::Shared()));
    OpenProjectCurrentAgain();
    return [loaded, loadedShared] {
        kv::Shared() = std::move(*loadedShared);
        loaded->Commands().MakeCurrent();
    };
}

void TMainForm::DropFailedTreeWindow(TFElementeTree *failed) {
    delete failed;
    ReaderFileName = readerFileBeforeLoad;
    // The project that was open before is the program's project again, with its message list.
    OpenProjectCurrentAgain();
}

void TMainForm::StoreTreePlacement() {
    if (!treeSub)
        return;
    const QRect g = treeSub->geometry();
    settings->WriteInt(kv::SetTreeLeft, g.left());
    settings->WriteInt(kv::SetTreeTop, g.top());
    settings->WriteInt(kv::SetTreeWidth, g.width());
    settings->WriteInt(kv::SetTreeHeight, g.height());
    settings->Flush();
}

void TMainForm::ReleaseTreeWindow() {
    StoreTreePlacement();
    // At once, not later: with the window go the project, its editors and its message list.
    delete treeSub.data();
    FElementeTree = nullptr;
    treeSub = nullptr;
    for (const ReplacedWindow &w : std::exchange(replaced_, {}))
        delete w.sub.data();
    if (lb_Errors)
        UpdateStatusPanel(nullptr);
    if (btn_Save)
        SetSaveButtons(false, false);
}

TMainForm::ReplacedWindow TMainForm::TakeTreeWindowOut() {
    ReplacedWindow out{treeSub, FElementeTree};
    if (!out.sub && !out.tree)
        return out;
    StoreTreePlacement();
    FElementeTree = nullptr;
    treeSub = nullptr;
    // Neither shown nor the program's: the events between the pieces of its release meet the
    // project that replaced it, or none.
    if (out.tree && kv::CurrentProjectTree() == &out.tree->Tree()) {
        kv::SetCurrentProjectTree(nullptr);
        kv::SetTreeMessageList(nullptr);
    }
    if (out.tree)
        out.tree->PutOutOfView();
    else
        out.sub->hide();
    UpdateStatusPanel(nullptr);
    SetSaveButtons(false, false);
    return out;
}

void TMainForm::LetGo(const ReplacedWindow &window) {
    if (window.tree)
        window.tree->LetProjectGo(kv::PieceOfWorkDone);
    delete window.sub.data();
    // A tree window is always in a frame of the area; a lone one goes by itself.
    delete window.tree.data();
}

void TMainForm::LetReplacedWindowsGo() {
    while (!replaced_.empty()) {
        const ReplacedWindow w = replaced_.back();
        replaced_.pop_back();
        LetGo(w);
    }
}

void TMainForm::LetTreeWindowGo() { LetGo(TakeTreeWindowOut()); }

void TMainForm::SetSaveButtons(bool projectOpen, bool modified) {
    // The action keeps the bar's next layout from showing the button again; the button shows at
    // once what it stands for.
    saveAction->setVisible(projectOpen && modified);
    btn_Save->setVisible(projectOpen && modified);
    mnu_Save->setEnabled(projectOpen);
    btn_SaveAs->setEnabled(projectOpen);
    mnu_SaveAs->setEnabled(projectOpen);
    btn_StartSim->setEnabled(projectOpen && !kv::RunHeld());
}

// ---- project commands ----

bool TMainForm::AskSaveCurrentProject() {
    if (!FElementeTree)
        return true;
    // What was typed into the open editors is asked about first: a change taken over there
    // makes the project one to save.
    if (!kv::CommitOpenForms(kv::OpenEditors(FElementeTree->Tree()),
                             kv::TypedChanges::TakenOverOrDropped))
        return false;
    return kv::QuerySaveProject(FElementeTree->Commands().Modified(),
                                [this] { return SaveProject(); });
}

std::function<void()> TMainForm::Again(std::function<void()> command) {
    const QPointer<TMainForm> self(this);
    return [self, command = std::move(command)] {
        if (self)
            command();
    };
}

std::function<void()> TMainForm::SaveAgain(std::function<void()> save) {
    // A save that waits saves the project shown when it was asked for: when another has replaced
    // it meanwhile, the save says so instead of writing the other.
    const QPointer<TFElementeTree> asked = FElementeTree;
    return Again([this, asked, hadProject = !asked.isNull(), save = std::move(save)] {
        if (!hadProject || (asked && FElementeTree == asked)) {
            save();
            return;
        }
        kv::CurrentUi().MessageBox(kv::TitleNote, ProjectNotSaved + TextProjectReplacedBeforeSave,
                                   kv::MsgIcon::Information, kv::MsgButtons::Ok);
    });
}

bool TMainForm::CreateNewProject() {
    const kv::CommandGate gate(Again([this] { CreateNewProject(); }));
    if (gate.Closed() || !AskSaveCurrentProject())
        return false;
    // Nothing replaces or frees the new project before its elements are computed.
    const kv::ProjectWork owned;
    // The project replaced goes in pieces, the windows repainting between them.
    const kv::EventsBetweenPieces pieces;
    // The project that is open stays as it is until the new one stands.
    TFElementeTree *tree = nullptr;
    bool replaced = false;
    try {
        tree = NewTreeWindow();
        if (!NewProjectTree(tree->Tree(), &tree->Commands().ProjectLoading)) {
            DropFailedTreeWindow(tree);
            return false;
        }
        ReplaceTreeWindow(tree, "Project.kvd");
        replaced = true;
        kv::Shared().ResetForProject();
        kv::ShellRefreshStates();
        tree->Commands().SetModified(false);
        SetSaveButtons(true, false);
        tree->SelectNode(tree->Tree().GetFirstNode());
        GiveTreeTheKeys();
        LetReplacedWindowsGo();
        return true;
    } catch (const std::bad_alloc &) {
        if (tree && !replaced)
            DropFailedTreeWindow(tree);
        LetReplacedWindowsGo();
        ShowOutOfMemory("Can not make a new project.\r\n\n");
        return false;
    }
}

bool TMainForm::OpenProject(const QString &path) {
    const kv::CommandGate gate(Again([this, path] { OpenProject(path); }));
    if (gate.Closed())
        return false;
    QString file = path;
    if (file.isEmpty()) {
        kv::FileChoice choice;
        choice.Title = "Open project";
        choice.Filter = ProjectFilter;
        choice.InitialDir = settings->ReadString(kv::SetImportDir);
        if (!kv::CurrentUi().ChooseFile(choice))
            return false;
        file = Q(choice.FileName);
    }
    return OpenProjectFile(file);
}

bool TMainForm::OpenRecent(int index1) {
    const std::vector<std::string> recent = kv::ReadRecentProjects(*settings);
    if (index1 < 1 || index1 > static_cast<int>(recent.size()))
        return false;
    return OpenProject(Q(recent[static_cast<std::size_t>(index1 - 1)]));
}

bool TMainForm::OpenProjectFile(const QString &path) {
    const kv::CommandGate gate(Again([this, path] { OpenProjectFile(path); }));
    if (gate.Closed() || !AskSaveCurrentProject())
        return false;
    // The events the read and the computing let through find the program busy: a command that
    // would replace, free or save either project waits for the open's end.
    const kv::ProjectWork owned;
    // The file is read into a window of its own: a load that fails leaves the open project, its
    // edits, its clipboard and its editors exactly as they were.
    TFElementeTree *tree = nullptr;
    bool replaced = false;
    // A large building is read and computed in pieces, the windows repainting between them.
    const kv::EventsBetweenPieces pieces;
    try {
        tree = NewTreeWindow();
        std::vector<std::string> lines;
        bool read = false;
        {
            // Until it replaces the open project, the project being read is no window's: the
            // events between its pieces meet the open project as the program's.
            const kv::EventsSetAside aside([this, tree] { return SetLoadedTreeAside(tree); });
            read = ::OpenProjectFile(tree->Tree(), path.toStdString(),
                                     &tree->Commands().ProjectLoading, &lines);
            // The read ends with its view made whole, a few hundredths of a second at a couple of
            // thousand zones; taking the window over is a piece of its own.
            if (read)
                kv::PieceOfWorkDone();
        }
        if (!read) {
            DropFailedTreeWindow(tree);
            return false;
        }
        ReplaceTreeWindow(tree, Q(kv::ProjectCaption(path.toStdString())));
        replaced = true;
        tree->FileName = QFileInfo(path).absoluteFilePath();
        ReaderFileName = path.toStdString();
        RememberRecent(path, true);
        // A save of this project killed before its rename left its temporary file beside it;
        // the project may never be saved under this name again.
        kv::RemoveKilledSavesTemporaries(path.toStdString());
        kv::Shared().ResetForProject();
        // The window taken over, as the computing after it lets the events meet it.
        kv::PieceOfWorkDone();
        const bool modified = tree->Commands().Modified();
        kv::ShellRefreshStates();
        tree->Commands().SetModified(modified);
        SetSaveButtons(true, modified);
        tree->SelectNode(tree->Tree().GetFirstNode());
        GiveTreeTheKeys();
        kv::PieceOfWorkDone();
        LetReplacedWindowsGo();
        ShowLoadWarnings(lines);
        kv::ReleaseLines(lines, kv::PieceOfWorkDone);
        return true;
    } catch (const std::bad_alloc &) {
        if (tree && !replaced)
            DropFailedTreeWindow(tree);
        LetReplacedWindowsGo();
        ShowOutOfMemory("Can not open chossen file: \r\n\n" + path.toStdString() + "\r\n\n");
        return false;
    }
}

void TMainForm::ShowLoadWarnings(const std::vector<std::string> &lines) {
    if (!FElementeTree)
        return;
    // The readers of keyword tables name such a value themselves, in the same words.
    const std::vector<std::string> said = FElementeTree->Commands().Messages().Texts();
    std::vector<std::string> warnings;
    for (std::string &w : kv::NonNumericValueWarnings(FElementeTree->Tree(), lines))
        if (std::find(said.begin(), said.end(), w) == said.end())
            warnings.push_back(std::move(w));
    if (warnings.empty() && said.empty())
        return;
    for (const std::string &w : warnings)
        AddMessage(kv::MessageKindWarning, w);
    if (!warnings.empty())
        AddMessage(kv::MessageKindPlain, " ");
    // The counter counts every warning line of the load, the readers' own included.
    int counted = 0;
    for (const std::string &line : FElementeTree->Commands().Messages().Texts())
        counted += line.find("WARNING !") != std::string::npos;
    if (counted > 0)
        ShowMessageCounts(0, counted, 0);
}

bool TMainForm::SaveProject() {
    const kv::CommandGate gate(SaveAgain([this] { SaveProject(); }));
    if (gate.Closed() || !FElementeTree)
        return false;
    if (FElementeTree->FileName.isEmpty())
        return SaveProjectAs();
    try {
        if (!kv::CommitOpenForms(kv::OpenEditors(FElementeTree->Tree())))
            return false;
        bool anotherName = false;
        if (!::SaveProject(FElementeTree->Tree(), FElementeTree->FileName.toStdString(),
                           templatesFolder.toStdString(), &anotherName))
            return anotherName && SaveProjectAs();
        FElementeTree->Commands().SetModified(false);
        return true;
    } catch (const std::bad_alloc &) {
        ShowOutOfMemory(ProjectNotSaved);
        return false;
    }
}

bool TMainForm::SaveProjectAs(const QString &path) {
    const kv::CommandGate gate(SaveAgain([this, path] { SaveProjectAs(path); }));
    if (gate.Closed() || !FElementeTree)
        return false;
    try {
        if (!kv::CommitOpenForms(kv::OpenEditors(FElementeTree->Tree())))
            return false;
        QString file = path;
        if (file.isEmpty()) {
            kv::FileChoice choice;
            choice.Title = "Save project as";
            choice.Filter = ProjectFilter;
            choice.Save = true;
            choice.InitialDir = settings->ReadString(kv::SetImportDir);
            choice.FileName = FElementeTree->Commands().Caption;
            if (!kv::CurrentUi().ChooseFile(choice))
                return false;
            file = Q(choice.FileName);
        }
        if (QFileInfo(file).suffix().isEmpty())
            file += ".kvd";
        bool anotherName = false;
        if (!::SaveProject(FElementeTree->Tree(), file.toStdString(), templatesFolder.toStdString(),
                           &anotherName))
            return anotherName && SaveProjectAs();
        // What a killed save left beside the file the project had goes with the project's move.
        if (const QString before = FElementeTree->FileName; !before.isEmpty())
            kv::RemoveKilledSavesTemporaries(before.toStdString());
        FElementeTree->FileName = QFileInfo(file).absoluteFilePath();
        FElementeTree->SetProjectCaption(Q(kv::ProjectCaption(file.toStdString())));
        ReaderFileName = file.toStdString();
        FElementeTree->Commands().SetModified(false);
        RememberRecent(file, false);
        return true;
    } catch (const std::bad_alloc &) {
        ShowOutOfMemory(ProjectNotSaved);
        return false;
    }
}

// ---- START, STOP and the status panel ----

void TMainForm::StartSimClick() {
    // Given during an open, START waits for the project the open leaves, not the window before.
    const kv::CommandGate gate(Again([this] { StartSimClick(); }), kv::TextOptionDuringRun);
    if (gate.Closed() || !FElementeTree)
        return;
    FElementeTree->RunCurrent();
}

void TMainForm::StopSimClick() {
    if (FElementeTree)
        FElementeTree->Btn_StopClick();
}

void TMainForm::RunStateChanged(bool running) {
    btn_StartSim->setEnabled(!running);
    // A STOP taken has nothing left to stop while the run shows what its hours gave.
    btn_StopSim->setEnabled(running && !kv::RunStopRequested());
    mnu_Start->setEnabled(!running);
    const kv::MainShared &s = kv::Shared();
    lb_SimMessage->setText(Q(s.lb_SimMessage));
    lb_SimMessage->setStyleSheet(s.lb_SimMessageRed ? "color: red; font-weight: bold" : "");
    if (!running && FElementeTree)
        UpdateStatusPanel(FElementeTree->Commands().Selected());
}

void TMainForm::UpdateStatusPanel(kv::TreeNode *node) {
    QLabel *all[] = {lb_Errors,   lb_Warnings, lb_Notes,  lb_Climate,
                     lb_TimeStep, lb_Period,   lb_Result, lb_Demand};
    if (!node || !kv::VariantNodeOf(node)) {
        for (QLabel *l : all) {
            l->clear();
            l->setStyleSheet("");
        }
        return;
    }
    const kv::StatusPanelInput in = kv::StatusOfVariant(node);
    const kv::StatusPanelText t = kv::ComposeStatusPanel(in);
    lb_Errors->setText(Q(t.Errors));
    lb_Warnings->setText(Q(t.Warnings));
    lb_Notes->setText(Q(t.Notes));
    lb_Errors->setStyleSheet(in.Errors ? "background: red; color: white" : "");
    lb_Warnings->setStyleSheet(in.Warnings ? "background: blue; color: white" : "");
    lb_Climate->setText(Q(t.Climate));
    lb_Climate->setStyleSheet(t.ClimateWarning ? "color: red" : "");
    lb_TimeStep->setText(Q(t.TimeStep));
    lb_Period->setText(Q(t.Period));
    lb_Result->setText(Q(t.Result));
    lb_Result->setStyleSheet(t.ResultPartial ? "color: red; font-weight: bold" : "");
    lb_Demand->setText(Q(t.Demand));
}

// ---- start-up ----

void TMainForm::showEvent(QShowEvent *event) {
    QMainWindow::showEvent(event);
    if (shownOnce)
        return;
    shownOnce = true;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *splash = qobject_cast<SplashForm *>(w))
            splash->closeWhenShownFor(2000);
    termsForm = TermsForm::ApplyTermsGate(*settings, this);
    if (!firstTickDone) {
        firstTickTimer.start();
        updateTimer.start();
    }
}

void TMainForm::FirstTick() {
    // The start window waits until the terms of use were accepted.
    if (!isEnabled() && isVisible()) {
        firstTickTimer.start();
        return;
    }
    firstTickDone = true;
    if (settings->ReadBool(kv::SetOpenTemplate, true))
        ShowStartForm();
    if (versionWasOlder)
        OpenHelpDocument(QString::fromStdString(StartFolder.string()), "UpdateInfo.pdf");
    settings->Write(kv::SetVersion, std::to_string(kv::ProgramVersion));
    settings->Flush();
}

void TMainForm::OpenManual() {
    // The manual is not shipped with every installation: say so instead of doing nothing.
    const QString start = QString::fromStdString(StartFolder.string());
    if (!OpenHelpDocument(start, "Manual.pdf"))
        kv::CurrentUi().MessageBox("NOTE", HelpDocumentProblem(start, "Manual.pdf"),
                                   kv::MsgIcon::Information, kv::MsgButtons::Ok);
}

void TMainForm::ShowRunProgress(int hoursDone, int hoursTotal) {
    if (hoursTotal <= 0) {
        gaugeAction->setVisible(false);
        gaugePace.Reset();
        return;
    }
    // Each part of a run counts its own units (zones, weeks, hours): the gauge names the part.
    const kv::WorkPhase part = kv::CurrentWorkPhase();
    if (!gaugePace.Due(hoursDone, hoursTotal, static_cast<int>(part)))
        return;
    const char *phase = kv::WorkPhaseName(part);
    gauge_Progress->setFormat(*phase ? QString::fromUtf8(phase) + " %p%" : QString("%p%"));
    kvgui::SetGauge(gauge_Progress, hoursDone, hoursTotal);
    gaugeAction->setVisible(true);
}

void TMainForm::ShowStartForm() {
    StartForm form(*settings, templatesFolder, this);
    {
        const kvgui::ModalScope modal;
        form.exec();
    }
    const StartChoice c = form.choice();
    switch (c.kind) {
    case StartChoice::NewProject:
        CreateNewProject();
        break;
    case StartChoice::ManualAndNewProject:
        OpenManual();
        CreateNewProject();
        break;
    case StartChoice::Template:
    case StartChoice::RecentProject:
    case StartChoice::OpenFile:
        OpenProjectFile(c.path);
        break;
    case StartChoice::None:
        break;
    }
    RefreshRecentMenu();
}

bool TMainForm::eventFilter(QObject *watched, QEvent *event) {
    // A quit (the session's end too) passes the gate like every command, but a session that ends
    // cannot be told no: a run is asked to stop and the quit waits for its end, as it waits for
    // other work and for the commands given before it; then it closes the windows, asking as
    // their close asks.
    if (watched != QCoreApplication::instance() || event->type() != QEvent::Quit || quitting)
        return QMainWindow::eventFilter(watched, event);
    const kv::CommandGate gate(
        Again([] {
            QEvent quit(QEvent::Quit);
            QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
        }),
        kv::TextNotDuringRun, kv::DuringARun::StopsAndWaits);
    if (gate.Closed()) {
        event->ignore();
        return true;
    }
    // Handled within the gate: the windows' close it asks for belongs to the quit, not to a
    // command waiting behind it. The application handles this very delivery itself; sent anew,
    // the one quit would pass every watcher of the application twice.
    const QScopedValueRollback<bool> passing(quitting, true);
    QObject *const application = QCoreApplication::instance();
    application->event(event);
    return true;
}

void TMainForm::closeEvent(QCloseEvent *event) {
    const kv::CommandGate gate(Again([this] { close(); }));
    if (gate.Closed() || !AskSaveCurrentProject()) {
        event->ignore();
        return;
    }
    {
        // A large project goes in pieces, the events let through between them; a command given
        // meanwhile (a quit, a close, a New) waits for the release's end.
        const kv::ProjectWork owned;
        const kv::EventsBetweenPieces pieces;
        LetTreeWindowGo();
    }
    settings->Flush();
    event->accept();
}
