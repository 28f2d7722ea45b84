#pragma once
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/shell/MainShared.h"
#include "gui/QtUiPort.h"

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QToolButton;
class QProgressBar;
class SettingsStore;
class TFElementeTree;
class TUpdateCheck;
class SplashForm;

namespace kv {
class TreeNode;
}

// The program's main window: the MDI area with the project tree window and the editors, the
// project commands (New, Open, recent projects, Save, Save As), START and STOP, and the status
// panel of the selected node's variant.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    struct Options {
        // The start-up timers (start window after 100 ms, online check after 10 s).
        bool startTimers = true;
        // The Templates folder; by default the one beside the executable.
        QString templatesFolder;
    };

    // Settings of the user's own INI file.
    explicit TMainForm(QWidget *parent = nullptr);
    TMainForm(SettingsStore &settings, const Options &options, QWidget *parent = nullptr);
    ~TMainForm() override;

    // The run's progress gauge: shown while a run steps its hours, hidden at hoursTotal 0.
    void ShowRunProgress(int hoursDone, int hoursTotal);
    // Opens Help/Manual.pdf below the start folder or beside the program, or tells why it cannot.
    static void OpenManual();

    QMdiArea *mdiArea() const { return mdi; }
    SettingsStore &Settings() { return *settings; }
    QString TemplatesFolder() const { return templatesFolder; }

    // The project tree window; none while no project is open.
    TFElementeTree *TreeWindow() const;

    // ---- project commands ----
    // True when a new project is open afterwards.
    bool CreateNewProject();
    // Asks for a file when `path` is empty. True when the project was opened.
    bool OpenProject(const QString &path = {});
    // Loads a file into a new tree window that replaces the open one; a failed load leaves the
    // open project as it was.
    bool OpenProjectFile(const QString &path);
    bool SaveProject();
    // Asks for the file when `path` is empty.
    bool SaveProjectAs(const QString &path = {});
    // The recent project at 1..10.
    bool OpenRecent(int index1);

    void StartSimClick();
    void StopSimClick();

    // The status panel for the variant of the node.
    void UpdateStatusPanel(kv::TreeNode *node);

    // The first tick of the 100 ms timer (tests call it directly).
    void FirstTick();
    // The stored version was older than the program's (noted at creation).
    bool StoredVersionWasOlder() const { return versionWasOlder; }

    QAction *mnu_New = nullptr;
    QAction *mnu_Open = nullptr;
    QAction *mnu_Save = nullptr;
    QAction *mnu_SaveAs = nullptr;
    QAction *mnu_Exit = nullptr;
    QAction *mnu_Recent[10] = {};
    QAction *mnu_Start = nullptr;
    QAction *mnu_Stop = nullptr;
    QAction *mnu_About = nullptr;
    QAction *mnu_StartForm = nullptr;
    QToolButton *btn_New = nullptr;
    QToolButton *bt_Open = nullptr;
    QToolButton *btn_Save = nullptr;
    QToolButton *btn_SaveAs = nullptr;
    QToolButton *btn_StartSim = nullptr;
    QToolButton *btn_StopSim = nullptr;
    QLabel *lb_SimMessage = nullptr;
    QLabel *lb_Errors = nullptr;
    QLabel *lb_Warnings = nullptr;
    QLabel *lb_Notes = nullptr;
    QLabel *lb_Climate = nullptr;
    QLabel *lb_TimeStep = nullptr;
    QLabel *lb_Period = nullptr;
    QLabel *lb_Result = nullptr;
    QLabel *lb_Demand = nullptr;
    QProgressBar *gauge_Progress = nullptr;
    QAction *gaugeAction = nullptr;
    // The tool bar's entry that shows btn_Save.
    QAction *saveAction = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Init(const Options &options);
    // `command` given again when its turn at the gate has come; nothing once the window is gone.
    std::function<void()> Again(std::function<void()> command);
    // Again for a save: it saves the project shown when it was asked, or says why not.
    std::function<void()> SaveAgain(std::function<void()> save);
    void BuildMenusAndTools();
    void BuildStatusPanel();
    void ReadSettings();
    void RefreshRecentMenu();
    // Puts the file first in the recent list; an opened file's folder becomes IDIR.
    void RememberRecent(const QString &path, bool opened);
    // A tree window outside the MDI area, to read a project into; attached once it loaded.
    TFElementeTree *NewTreeWindow();
    // Puts the tree window into the MDI area at the stored place.
    void AttachTreeWindow(TFElementeTree *tree, const QString &caption);
    // The project just opened (or made) takes the keys in its tree, whichever window showed
    // before: the start window or a box may have left none of the program's active.
    void GiveTreeTheKeys();
    // Releases the open tree window and puts the loaded one in its place.
    TFElementeTree *ReplaceTreeWindow(TFElementeTree *loaded, const QString &caption);
    // Deletes a window whose load failed; the open one is current again and the shared state
    // and reader file name are those from before the load.
    void DropFailedTreeWindow(TFElementeTree *failed);
    // Releases the open tree window at once (the main window's end).
    void ReleaseTreeWindow();
    // Takes the open tree window out of view and out of the program, then lets its project go a
    // node at a time, the events let through between the pieces where long work holds the
    // program (EventsBetweenPieces), and deletes it.
    void LetTreeWindowGo();
    // The tree window a New or an Open replaced: out of view until its project was let go (after
    // the new project stands, LetReplacedWindowsGo).
    struct ReplacedWindow {
        QPointer<QMdiSubWindow> sub;
        QPointer<TFElementeTree> tree;
    };
    std::vector<ReplacedWindow> replaced_;
    // Takes the open tree window out of view and out of the program.
    ReplacedWindow TakeTreeWindowOut();
    void LetGo(const ReplacedWindow &window);
    void LetReplacedWindowsGo();
    void StoreTreePlacement();
    void SetSaveButtons(bool projectOpen, bool modified);
    void ShowStartForm();
    void ApplyColours();
    bool AskSaveCurrentProject();
    // The values of the file just opened that are no number where a number belongs, as
    // warnings in the message list; `lines` are the lines the project was read from.
    void ShowLoadWarnings(const std::vector<std::string> &lines);
    void RunStateChanged(bool running);

    QMdiArea *mdi = nullptr;
    std::unique_ptr<SettingsStore> ownSettings;
    SettingsStore *settings = nullptr;
    QString templatesFolder;
    QPointer<TFElementeTree> FElementeTree;
    QPointer<QMdiSubWindow> treeSub;
    // The project open before a load, with its shared state, is the program's again.
    void OpenProjectCurrentAgain();
    // What the events let through during a read see: the open project, not `loaded`; gives back
    // what makes `loaded` current again.
    std::function<void()> SetLoadedTreeAside(TFElementeTree *loaded);
    kv::MainShared sharedBeforeLoad;
    std::string readerFileBeforeLoad;
    QTimer firstTickTimer;
    QTimer updateTimer;
    TUpdateCheck *updateCheck = nullptr;
    bool versionWasOlder = false;
    bool firstTickDone = false;
    bool shownOnce = false;
    // A quit that passed the gate is being delivered to the application.
    bool quitting = false;
    // The terms window stands apart (a child of the disabled main window would be disabled too),
    // but it ends with the main window.
    QPointer<QWidget> termsForm;
    // When the run's gauge is drawn.
    kvgui::GaugePace gaugePace;
};
