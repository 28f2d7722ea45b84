#pragma once
#include <QIcon>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <unordered_map>
#include <vector>

#include "core/shell/TreeCommands.h"

class QHBoxLayout;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QAction;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TEditorBase;
class MessageLinesView;

// The project tree window: a view over the core's tree with the node popup, the node command
// buttons, RUN and STOP and the message panel. The commands themselves are the core's.
class TFElementeTree : public QWidget, public kv::TreeObserver {
    Q_OBJECT
public:
    // `mdi`: the main window's area, where the editors this window opens go.
    explicit TFElementeTree(QMdiArea *mdi, QWidget *parent = nullptr);
    ~TFElementeTree() override;

    kv::TreeCommands &Commands() { return commands_; }
    kv::ProjectTree &Tree() { return commands_.Tree(); }

    // The project file this window holds ("" for a new project never saved).
    QString FileName;
    // Sets the caption (the file's name with its extension).
    void SetProjectCaption(const QString &caption);

    // Puts an editor into the main window's area as an MDI child that deletes itself on close,
    // `outer` its frame's size. It stays hidden until brought to the front, after its filling:
    // no one sees it empty. Returns the editor.
    kv::IEditorWindow *AddEditorWindow(TEditorBase *editor, QSize outer = {716, 528});

    // The tree view's item of a node, and back.
    QTreeWidgetItem *ItemOf(const kv::TreeNode *node) const;
    kv::TreeNode *NodeOf(const QTreeWidgetItem *item) const;
    // Selects a node in the view (and so in the core).
    void SelectNode(kv::TreeNode *node);
    // The node image of an index (0..17: the node kinds, then the three lock states).
    static QIcon NodeIcon(int index);

    // RUN and STOP. RUN passes the gate at this entry.
    void Btn_RunClick();
    void Btn_StopClick();
    // The run of the current node, for the main window's START, which passed the gate itself.
    void RunCurrent();
    // Redraws the message panel from the core's list.
    void RenderMessages();
    // Takes the window out of view and closes its project's editors, as a project's close closes
    // them: the project is let go next (LetProjectGo), what the editors hold with it.
    void PutOutOfView();
    // Lets go of the project of a window taken out of view: its editors closed, the view's items,
    // then the nodes one at a time, `pieceDone` called between the pieces, where a large
    // project's release lets the events through. The window hears and tells nothing meanwhile;
    // its deletion is left to its owner.
    void LetProjectGo(const std::function<void()> &pieceDone);

    QTreeWidget *TV = nullptr;
    QMenu *PrjTreePopup = nullptr;
    QLabel *lb_Header = nullptr;
    MessageLinesView *memo_Msg = nullptr;
    QLabel *lb_Fehler = nullptr;
    QLabel *lb_Warnung = nullptr;
    QLabel *lb_Hinweis = nullptr;
    QPushButton *Btn_Run = nullptr;
    QPushButton *btn_AddNode = nullptr;
    QPushButton *btn_Copy = nullptr;
    QPushButton *btn_Insert = nullptr;
    QPushButton *btn_Delete = nullptr;
    QAction *mnu_TypeItem = nullptr;
    QAction *mnu_New = nullptr;
    QAction *mnu_Copy = nullptr;
    QAction *mnu_Cut = nullptr;
    QAction *mnu_Insert = nullptr;
    QAction *mnu_Duplicate = nullptr;
    QAction *mnu_Delete = nullptr;
    QAction *mnu_Lock = nullptr;
    QAction *mnu_Unlock = nullptr;
    QAction *mnu_Mark = nullptr;

    // The main window hears of these.
    std::function<void(bool modified)> OnModifiedChanged;
    std::function<void(kv::TreeNode *node)> OnSelectionChanged;
    std::function<void(bool running)> OnRunStateChanged;
    // The list was emptied, shown again or got its counters (not on every line).
    std::function<void()> OnMessagesChanged;

    // kv::TreeObserver
    void NodeAdded(kv::TreeNode *node) override;
    void NodeRemoving(kv::TreeNode *node) override;
    void NodeChanged(kv::TreeNode *node) override;
    void Cleared() override;
    void BeginUpdate() override;
    void EndUpdate() override;
    void ModifiedChanged(bool modified) override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void BuildControls();
    // The controls' pieces, in the order BuildControls builds them.
    void BuildTree();
    void BuildTreeMenu();
    QHBoxLayout *BuildNodeButtons();
    QWidget *BuildMessages();
    void ConnectTree();
    void RunCommand(bool (kv::TreeCommands::*command)());
    // RUN for `node`: the entry of the tree's RUN and of the main window's START.
    void RunFrom(kv::TreeNode *node);
    void ShowPopup(const QPoint &pos);
    void UpdateItem(kv::TreeNode *node, QTreeWidgetItem *item);
    void ForgetSubtree(kv::TreeNode *node);
    void CurrentItemChanged(QTreeWidgetItem *item);

    kv::TreeCommands commands_;
    QMdiArea *mdi_;
    std::unordered_map<const kv::TreeNode *, QTreeWidgetItem *> items_;
    std::unordered_map<const QTreeWidgetItem *, kv::TreeNode *> nodes_;
    int messageSubscription_ = 0;
    bool syncing_ = false;
    // The editors PutOutOfView closed, until Qt deletes them: LetProjectGo lets go of what they
    // hold first.
    std::vector<QPointer<TEditorBase>> editorsLeaving_;
    // The RUN button shows STOP: a run of this window goes on.
    bool stopShown_ = false;
    // That STOP was taken: the button is grey until the run has returned.
    bool stopTaken_ = false;
    // The run's state on this window's RUN button and the status line, and through
    // OnRunStateChanged on the main window's: the one place that writes them.
    void ShowRunState(bool running);
};
