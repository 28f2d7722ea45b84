/*
 * Shows the core's project tree in a tree widget, with its menu, buttons, message list and a
 * button that serves as RUN and STOP. The core's tree is the master: the window observes it and
 * copies each added, changed or removed node into an item. The maps items_ and nodes_ lead from
 * node to item and back, and must change together. User actions go the other way, from the current
 * item through NodeOf to a command, whose effects return as observer calls. Messages, clipboard
 * text, selection requests and run state come back through callbacks set in the constructor.
 */
#include "gui/TreeWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QThread>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <utility>

#include "core/platform/Globals.h"
#include "core/platform/RunState.h"
#include "core/platform/UiPort.h"
#include "core/shell/CommandGate.h"
#include "core/shell/MainShared.h"
#include "core/shell/ProjectCommands.h"
#include "core/shell/ShellTexts.h"
#include "core/tree/NodeDescr.h"
#include "gui/EditorBase.h"
#include "gui/MessagePanel.h"

namespace {

QColor ToColor(kv::Rgb c) { return QColor(c.r, c.g, c.b); }

// The owner-drawn colours of the nodes: marked nodes dark red and bold, locked nodes grey. While
// a project is read in or a paste runs, nodes are drawn plain.
class NodeDelegate : public QStyledItemDelegate {
public:
    NodeDelegate(TFElementeTree *window) : QStyledItemDelegate(window), window_(window) {}
    // The base class fills the option first; the colours set afterwards would otherwise be
    // overwritten. An item without a node or element keeps the plain look.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const kv::TreeCommands &c = window_->Commands();
        if (c.ProjectLoading || c.Pasting)
            return;
        auto *tree = window_->TV;
        const kv::TreeNode *node = window_->NodeOf(tree->itemFromIndex(index));
        const TTreeElement *element = NodeElement(node);
        if (!element)
            return;
        // Marked is tested before locked, so a node that is both is drawn dark red and bold, not
        // grey.
        if (element->IsMarked()) {
            option->font.setBold(true);
            option->palette.setColor(QPalette::Text, QColor(128, 0, 0));
        } else if (element->IsAnyLock()) {
            option->palette.setColor(QPalette::Text, QColor(128, 128, 128));
        }
    }

private:
    TFElementeTree *window_;
};

} // namespace

// The index is a position in the table below, so the order of its rows must match the nodes'
// ImageIndex: 4 gives the brown W. The table has 18 rows; -1 or 18 falls back to the icon without
// a letter.
QIcon TFElementeTree::NodeIcon(int index) {
    struct Look {
        const char *letter;
        QColor colour;
    };
    static const Look looks[] = {
        {"", QColor(110, 120, 140)}, {"V", QColor(40, 90, 200)},   {"Z", QColor(230, 140, 30)},
        {"E", QColor(170, 140, 90)}, {"W", QColor(140, 80, 40)},   {"G", QColor(40, 170, 200)},
        {"B", QColor(90, 140, 70)},  {"b", QColor(40, 110, 40)},   {"I", QColor(150, 110, 170)},
        {"i", QColor(120, 70, 150)}, {"T", QColor(200, 60, 60)},   {"L", QColor(60, 160, 160)},
        {"H", QColor(60, 100, 180)}, {"A", QColor(120, 120, 60)},  {"a", QColor(160, 160, 40)},
        {"X", QColor(220, 0, 0)},    {"x", QColor(240, 130, 130)}, {"#", QColor(120, 0, 0)}};
    static std::vector<QIcon> icons;
    // The icons are drawn at the first call and then shared by all tree windows. Pixmaps need the
    // running application object, so they cannot be made during static initialisation.
    if (icons.empty()) {
        for (const Look &l : looks) {
            QPixmap pm(16, 16);
            pm.fill(Qt::transparent);
            QPainter p(&pm);
            p.setRenderHint(QPainter::Antialiasing);
            p.setBrush(l.colour);
            p.setPen(l.colour.darker(140));
            // The half-pixel offset centres the one-pixel outline on the pixels from 0 to 15,
            // which keeps it sharp and inside the 16-pixel picture.
            p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
            p.setPen(Qt::white);
            QFont f = p.font();
            f.setPixelSize(11);
            f.setBold(true);
            p.setFont(f);
            p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, l.letter);
            icons.push_back(QIcon(pm));
        }
    }
    if (index < 0 || index >= static_cast<int>(icons.size()))
        return icons[0];
    return icons[static_cast<std::size_t>(index)];
}

TFElementeTree::TFElementeTree(QMdiArea *mdi, QWidget *parent) : QWidget(parent), mdi_(mdi) {
    setObjectName("FElementeTree");
    // Comes first: the popup handed to the tree and the message view used by the callbacks below
    // are made here.
    BuildControls();
    commands_.Owner = this;
    // A window pushed off the left edge (a screen since removed) comes back whenever a node
    // record is made.
    SetNodeRecordHook(this, [this] {
        auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
        // Widgets may be moved only in their own thread, so a record made in another thread leaves
        // the window where it is.
        if (sub && sub->x() < 0 && QThread::currentThread() == thread())
            sub->move(0, sub->y());
    });
    Tree().AddObserver(this);
    Tree().PopupMenu = PrjTreePopup;
    messageSubscription_ =
        commands_.Messages().Subscribe([this](const kv::MessageList &, kv::MessageChange change) {
            // An added line only brings the list view up to date. Other changes also set the
            // header and counters anew and are reported to OnMessagesChanged.
            if (change == kv::MessageChange::LineAdded)
                memo_Msg->Lines()->Sync();
            else
                RenderMessages();
            if (change != kv::MessageChange::LineAdded && OnMessagesChanged)
                OnMessagesChanged();
        });
    commands_.OnClipboardFilled = [](const TTextList &lines) {
        QStringList text;
        for (const std::string &l : lines)
            text << QString::fromStdString(l);
        // The break stands between lines only: two lines a and b become a, CR LF, b, with none at
        // the end.
        QApplication::clipboard()->setText(text.join("\r\n"));
    };
    commands_.OnSelectRequest = [this](kv::TreeNode *node) { SelectNode(node); };
    commands_.OnRunStateChanged = [this](bool running) {
        ShowRunState(running);
        // STOP shows before the run's first piece of work, within the run's ownership and at its
        // pace. Its end shows when START has returned to the event loop: a close the user asked
        // for meanwhile then finds the program idle, never this window inside START.
        if (running)
            kv::RunShowsItsStart();
    };
    SetProjectCaption("Project.kvd");
    RenderMessages();
}

// The hook, the subscription and the observer entry all lead back into this object, so they are
// taken off before its maps are emptied. The items themselves belong to TV and go with it.
TFElementeTree::~TFElementeTree() {
    RemoveNodeRecordHook(this);
    commands_.Messages().Unsubscribe(messageSubscription_);
    Tree().RemoveObserver(this);
    items_.clear();
    nodes_.clear();
    kv::Shared().ClearLayerBufferLabels();
}

void TFElementeTree::PutOutOfView() {
    for (kv::IEditorWindow *window : kv::OpenEditors(Tree()))
        if (auto *editor = dynamic_cast<TEditorBase *>(window)) {
            // Noted before Close, since closing may lead to the editor's deletion. The guarded
            // pointer turns null in that case, and LetProjectGo then skips the entry.
            editorsLeaving_.emplace_back(editor);
            editor->Close();
        }
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->hide();
    else
        hide();
}

// Takes the project apart in small steps and calls pieceDone, if given, between them, so the
// caller gets a turn during a long release. The order matters: first the callbacks and the
// observer entry, then the editors, then the items, and the nodes last.
void TFElementeTree::LetProjectGo(const std::function<void()> &pieceDone) {
    OnModifiedChanged = {};
    OnSelectionChanged = {};
    OnRunStateChanged = {};
    OnMessagesChanged = {};
    // From here on the core no longer reports to this window; the nodes cleared at the end would
    // otherwise each look for an item already deleted.
    Tree().RemoveObserver(this);
    PutOutOfView();
    // What the closed editors hold of a large run goes first, each in pieces of its own.
    for (const QPointer<TEditorBase> &editor : std::exchange(editorsLeaving_, {}))
        if (editor)
            editor->LetContentsGo(pieceDone);
    // The items go a branch at a time, from the end, each before its nodes.
    items_.clear();
    // With both maps empty, NodeOf gives null for an item still waiting to be deleted, and no
    // pointer to a node is handed out during the release.
    nodes_.clear();
    TV->setUpdatesEnabled(false);
    // Deleting the current item makes the view choose another and signal it; unblocked, that would
    // reach the commands as a new selection.
    const QSignalBlocker quiet(TV);
    while (const int n = TV->topLevelItemCount()) {
        QTreeWidgetItem *top = TV->topLevelItem(n - 1);
        // With no child left the index is -1, for which child() returns null, and the loop ends.
        while (QTreeWidgetItem *branch = top->child(top->childCount() - 1)) {
            while (QTreeWidgetItem *last = branch->child(branch->childCount() - 1)) {
                // Deleting an item also takes it out of its parent, so childCount() falls by one
                // each round. One piece is an item of the third level with everything below it.
                delete last;
                if (pieceDone)
                    pieceDone();
            }
            delete branch;
        }
        delete top;
    }
    // The nodes go only now, when neither an item nor a map entry stands for them.
    Tree().ClearInPieces(pieceDone);
}

void TFElementeTree::BuildControls() {
    BuildTree();
    BuildTreeMenu();
    QHBoxLayout *buttons = BuildNodeButtons();
    QWidget *messages = BuildMessages();

    auto *split = new QSplitter(Qt::Vertical, this);
    split->addWidget(TV);
    split->addWidget(messages);
    // Extra height is shared 3 to 2: of 100 more pixels the tree gets about 60 and the messages
    // 40.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(2, 2, 2, 2);
    lay->addLayout(buttons);
    lay->addWidget(split, 1);
    ConnectTree();
}

void TFElementeTree::BuildTree() {
    TV = new QTreeWidget(this);
    TV->setObjectName("TV");
    TV->setHeaderHidden(true);
    TV->setColumnCount(1);
    TV->setContextMenuPolicy(Qt::CustomContextMenu);
    // The view does not take ownership of a delegate; this window, given as its parent, deletes
    // it.
    TV->setItemDelegate(new NodeDelegate(this));
    // A double click goes to TVDblClick; with Qt's own handling left on, it would also open or
    // close the branch.
    TV->setExpandsOnDoubleClick(false);
}

void TFElementeTree::BuildTreeMenu() {
    PrjTreePopup = new QMenu(this);
    PrjTreePopup->setObjectName("PrjTreePopup");
    auto add = [this](const char *name, const QString &text) {
        QAction *a = PrjTreePopup->addAction(text);
        a->setObjectName(name);
        return a;
    };
    // The menu's heading: it stays disabled, and ShowPopup gives it the text for the node clicked,
    // or hides it when that text is empty.
    mnu_TypeItem = add("mnu_TypeItem", "");
    mnu_TypeItem->setEnabled(false);
    PrjTreePopup->addSeparator();
    mnu_New = add("mnu_New", "New");
    mnu_Copy = add("mnu_Copy", "Copy");
    mnu_Cut = add("mnu_Cut", "Cut");
    mnu_Insert = add("mnu_Insert", "Insert copy");
    mnu_Duplicate = add("mnu_Duplicate", "Duplicate");
    mnu_Delete = add("mnu_Delete", "Delete");
    PrjTreePopup->addSeparator();
    mnu_Lock = add("mnu_Lock", "Lock");
    mnu_Unlock = add("mnu_Unlock", "Unlock");
    mnu_Mark = add("mnu_Mark", "Mark");
    using C = kv::TreeCommands;
    connect(mnu_New, &QAction::triggered, this, [this] { RunCommand(&C::NodeNewClick); });
    connect(mnu_Copy, &QAction::triggered, this, [this] { RunCommand(&C::NodeCopyClick); });
    connect(mnu_Cut, &QAction::triggered, this, [this] { RunCommand(&C::NodeCutClick); });
    connect(mnu_Insert, &QAction::triggered, this, [this] { RunCommand(&C::NodeInsertClick); });
    connect(mnu_Duplicate, &QAction::triggered, this,
            [this] { RunCommand(&C::NodeDuplicateClick); });
    connect(mnu_Delete, &QAction::triggered, this, [this] { RunCommand(&C::NodeDeleteClick); });
    connect(mnu_Lock, &QAction::triggered, this, [this] { RunCommand(&C::NodeLockClick); });
    connect(mnu_Unlock, &QAction::triggered, this, [this] { RunCommand(&C::NodeUnlockClick); });
    connect(mnu_Mark, &QAction::triggered, this, [this] { RunCommand(&C::NodeMarkClick); });
}

QHBoxLayout *TFElementeTree::BuildNodeButtons() {
    using C = kv::TreeCommands;
    auto button = [this](const char *name, const QString &text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    btn_AddNode = button("btn_AddNode", " Add Node ");
    btn_Copy = button("btn_Copy", "Copy");
    btn_Insert = button("btn_Insert", "Insert");
    btn_Delete = button("btn_Delete", "Delete");
    Btn_Run = button("Btn_Run", "RUN");
    Btn_Run->setStyleSheet("font-weight: bold");
    connect(btn_AddNode, &QPushButton::clicked, this, [this] { RunCommand(&C::NodeNewClick); });
    connect(btn_Copy, &QPushButton::clicked, this, [this] { RunCommand(&C::NodeCopyClick); });
    connect(btn_Insert, &QPushButton::clicked, this, [this] { RunCommand(&C::NodeInsertClick); });
    connect(btn_Delete, &QPushButton::clicked, this, [this] { RunCommand(&C::NodeDeleteClick); });
    // The button is what it shows: STOP while this window's run goes on, RUN otherwise.
    connect(Btn_Run, &QPushButton::clicked, this, [this] {
        if (stopShown_)
            Btn_StopClick();
        else
            Btn_RunClick();
    });

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btn_AddNode);
    buttons->addWidget(btn_Copy);
    buttons->addWidget(btn_Insert);
    buttons->addWidget(btn_Delete);
    buttons->addStretch(1);
    buttons->addWidget(Btn_Run);
    return buttons;
}

QWidget *TFElementeTree::BuildMessages() {
    auto *messages = new QWidget(this);
    lb_Header = new QLabel(messages);
    lb_Header->setObjectName("lb_Header");
    // The view works on the commands' own message list, so a change needs only a Sync and no lines
    // are passed along.
    memo_Msg = new MessageLinesView(commands_.Messages(), messages);
    memo_Msg->setObjectName("memo_Msg");
    lb_Fehler = new QLabel(messages);
    lb_Fehler->setObjectName("lb_Fehler");
    lb_Warnung = new QLabel(messages);
    lb_Warnung->setObjectName("lb_Warnung");
    lb_Hinweis = new QLabel(messages);
    lb_Hinweis->setObjectName("lb_Hinweis");
    auto *counters = new QHBoxLayout;
    for (QLabel *l : {lb_Fehler, lb_Warnung, lb_Hinweis}) {
        l->setMinimumWidth(90);
        // Without this the background colour that RenderMessages puts into the palette would not
        // be painted.
        l->setAutoFillBackground(true);
        counters->addWidget(l);
    }
    counters->addStretch(1);
    auto *ml = new QVBoxLayout(messages);
    ml->setContentsMargins(0, 0, 0, 0);
    ml->addWidget(lb_Header);
    ml->addLayout(counters);
    ml->addWidget(memo_Msg, 1);
    return messages;
}

void TFElementeTree::ConnectTree() {
    connect(TV, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *item) { CurrentItemChanged(item); });
    connect(TV, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) { commands_.TVDblClick(NodeOf(item)); });
    connect(TV, &QTreeWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { ShowPopup(pos); });
    // While syncing_ is set, the expansion comes from the node itself and must not be written
    // back; only the user's own opening and closing reaches the node.
    connect(TV, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) {
        if (kv::TreeNode *n = NodeOf(item); n && !syncing_)
            n->SetExpanded(true);
    });
    connect(TV, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *item) {
        if (kv::TreeNode *n = NodeOf(item); n && !syncing_)
            n->SetExpanded(false);
    });
    auto *enter = new QShortcut(QKeySequence(Qt::Key_Return), TV);
    // The shortcut works only while the tree itself has the focus, so Return keeps its meaning in
    // the message list and the editors.
    enter->setContext(Qt::WidgetShortcut);
    connect(enter, &QShortcut::activated, this,
            [this] { commands_.TVEnter(NodeOf(TV->currentItem())); });
}

void TFElementeTree::SetProjectCaption(const QString &caption) {
    commands_.Caption = caption.toStdString();
    setWindowTitle(caption);
    // The frame in the window area has a title of its own. Outside such a frame only the window's
    // title and the commands' caption are set.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->setWindowTitle(caption);
}

// With a window area the editor gets a frame that is deleted on closing, and the editor with it.
// Without one the editor is returned as it came, unframed and with its size unchanged.
kv::IEditorWindow *TFElementeTree::AddEditorWindow(TEditorBase *editor, QSize outer) {
    if (mdi_) {
        QMdiSubWindow *sub = mdi_->addSubWindow(editor);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setWindowTitle(editor->windowTitle());
        // The line above copies the title once; this connection carries later changes to the
        // frame.
        connect(editor, &QWidget::windowTitleChanged, sub, &QWidget::setWindowTitle);
        sub->resize(outer);
    }
    return editor;
}

QTreeWidgetItem *TFElementeTree::ItemOf(const kv::TreeNode *node) const {
    auto it = items_.find(node);
    return it == items_.end() ? nullptr : it->second;
}

kv::TreeNode *TFElementeTree::NodeOf(const QTreeWidgetItem *item) const {
    auto it = nodes_.find(item);
    return it == nodes_.end() ? nullptr : it->second;
}

// setCurrentItem signals a change, and that signal calls CurrentItemChanged. When the item is
// already current, or the node has none, no such signal can be counted on, so the call is made
// directly; a null node thus clears the selection.
void TFElementeTree::SelectNode(kv::TreeNode *node) {
    QTreeWidgetItem *item = ItemOf(node);
    if (item && TV->currentItem() != item)
        TV->setCurrentItem(item);
    else
        CurrentItemChanged(item);
}

// The commands learn the selection before the listener is called, so a listener that asks them
// finds the new node.
void TFElementeTree::CurrentItemChanged(QTreeWidgetItem *item) {
    kv::TreeNode *node = NodeOf(item);
    commands_.SelectNode(node);
    if (OnSelectionChanged)
        OnSelectionChanged(node);
}

void TFElementeTree::RunCommand(bool (kv::TreeCommands::*command)()) {
    // The commands may hold no selection although the view has a current item; that item's node is
    // then taken, so the command acts on what the user sees.
    if (commands_.Selected() == nullptr)
        commands_.SelectNode(NodeOf(TV->currentItem()));
    // The command passes the gate at its entry in the tree's commands; one that waits acts on the
    // node it was given for, when that node is still there.
    (commands_.*command)();
    // Marks and locks are read by the delegate while drawing, so a repaint is needed to show a
    // changed one.
    TV->viewport()->update();
    // A command can leave the view without a current item while the core has a selection; the view
    // then takes it over.
    if (!TV->currentItem() && commands_.Selected())
        SelectNode(commands_.Selected());
}

void TFElementeTree::ShowPopup(const QPoint &pos) {
    const QPointer<TFElementeTree> self(this);
    // While the gate is closed this call does nothing more. The function given to it repeats the
    // call for the same position, and the guarded pointer covers a window deleted in between.
    const kv::CommandGate gate(
        [self, pos] {
            if (self)
                self->ShowPopup(pos);
        },
        kv::TextOptionDuringRun);
    if (gate.Closed())
        return;
    QTreeWidgetItem *item = TV->itemAt(pos);
    if (!item)
        return;
    // The clicked node must become the selected one before the menu opens, because the menu's
    // commands act on the selection and not on the clicked place.
    TV->setCurrentItem(item);
    const kv::TreeCommands::MenuState m = commands_.PreparePopupMenu(NodeOf(item));
    mnu_TypeItem->setText(QString::fromStdString(m.TypeItem));
    mnu_TypeItem->setVisible(!m.TypeItem.empty());
    mnu_New->setText(QString::fromStdString(m.NewCaption));
    mnu_Insert->setText(QString::fromStdString(m.InsertCaption));
    mnu_New->setVisible(m.New);
    mnu_Copy->setVisible(m.Copy);
    mnu_Cut->setVisible(m.Cut);
    mnu_Insert->setVisible(m.Insert);
    mnu_Duplicate->setVisible(m.Duplicate);
    mnu_Delete->setVisible(m.Delete);
    mnu_Lock->setVisible(m.Lock);
    mnu_Unlock->setVisible(m.Unlock);
    mnu_Mark->setVisible(m.Mark);
    // popup() returns at once; the chosen entry arrives later through its triggered signal. The
    // position is relative to the viewport, not to the tree's frame.
    PrjTreePopup->popup(TV->viewport()->mapToGlobal(pos));
}

void TFElementeTree::Btn_RunClick() { RunFrom(NodeOf(TV->currentItem())); }

void TFElementeTree::RunFrom(kv::TreeNode *node) {
    // A RUN that waits runs the node it was given for, when that node is still there.
    const QPointer<TFElementeTree> self(this);
    const kv::CommandGate gate(
        [self, node] {
            // The node is only looked up by its address and not read, so one deleted in the
            // meantime does no harm: the map no longer has it. A null node, from RUN without a
            // current item, passes the test.
            if (self && (!node || self->ItemOf(node)))
                self->RunFrom(node);
        },
        kv::TextOptionDuringRun);
    if (gate.Closed())
        return;
    commands_.RunNode(node);
}

// Goes straight to RunNode, without the gate that RunFrom sets up, so it has no waiting and no
// repeat of its own.
void TFElementeTree::RunCurrent() { commands_.RunNode(NodeOf(TV->currentItem())); }

void TFElementeTree::Btn_StopClick() {
    // The request comes first, because ShowRunState asks RunStopRequested to decide whether the
    // button is greyed.
    commands_.BtnStopClick();
    // The run ends after its piece of work and then shows its results of the hours done, in
    // pieces: that the STOP was taken shows at once.
    if (stopShown_)
        ShowRunState(true);
}

// The button has three looks: RUN enabled when idle, STOP enabled during a run, and STOP disabled
// once the stop was requested. It is called at the run's start and end, and again by Btn_StopClick
// in between.
void TFElementeTree::ShowRunState(bool running) {
    Btn_Run->setText(running ? "STOP" : "RUN");
    stopShown_ = running;
    const bool stopTaken = running && kv::RunStopRequested();
    // At the run's end stopTaken is false, so a button disabled by a STOP is enabled again here.
    if (stopTaken != stopTaken_) {
        stopTaken_ = stopTaken;
        Btn_Run->setEnabled(!stopTaken);
    }
    // The shared message is set before OnRunStateChanged is called, so the listener can show the
    // text that belongs to the new state.
    kv::MainShared &s = kv::Shared();
    if (running) {
        s.lb_SimMessage = kv::TextMainRunning;
        s.lb_SimMessageRed = true;
    } else {
        s.lb_SimMessage.clear();
        s.lb_SimMessageRed = false;
    }
    if (OnRunStateChanged)
        OnRunStateChanged(running);
}

void TFElementeTree::RenderMessages() {
    const kv::MessageList &list = commands_.Messages();
    lb_Header->setText(QString::fromStdString(list.Header()));
    const std::pair<QLabel *, const kv::MessageCounter *> counters[] = {
        {lb_Fehler, &list.Errors()}, {lb_Warnung, &list.Warnings()}, {lb_Hinweis, &list.Notes()}};
    for (auto [label, counter] : counters) {
        label->setText(QString::fromStdString(counter->text));
        QPalette pal = label->palette();
        pal.setColor(QPalette::Window, ToColor(counter->background));
        pal.setColor(QPalette::WindowText, counter->highlighted ? Qt::white : Qt::black);
        label->setPalette(pal);
    }
    memo_Msg->Lines()->Sync();
}

// ---- the view over the core's tree ----

void TFElementeTree::NodeAdded(kv::TreeNode *node) {
    auto *item = new QTreeWidgetItem;
    // Both maps know the pair before the item enters the view, so whatever the insertion sets off
    // can already find the node.
    items_[node] = item;
    nodes_[item] = node;
    // A parent has to be announced before its children: a node whose parent has no item is put at
    // the top level.
    QTreeWidgetItem *parent = node->Parent() ? ItemOf(node->Parent()) : nullptr;
    // The node's index among its siblings is also the item's place, so a node with index 2 becomes
    // the third child. The two orders must stay equal.
    const int place = static_cast<int>(node->Index());
    if (parent)
        parent->insertChild(place, item);
    else
        TV->insertTopLevelItem(place, item);
    UpdateItem(node, item);
}

// Walks the node's children first and only removes map entries; the items are left to the caller.
// The node must still have its children at this time.
void TFElementeTree::ForgetSubtree(kv::TreeNode *node) {
    for (std::size_t i = 0; i < node->Count(); ++i)
        ForgetSubtree(node->Item(i));
    if (QTreeWidgetItem *item = ItemOf(node)) {
        nodes_.erase(item);
        items_.erase(node);
    }
}

// The item is looked up before the maps forget it. Deleting it deletes the items below it too, so
// the whole branch has to leave the maps first, or their entries would point to deleted items.
void TFElementeTree::NodeRemoving(kv::TreeNode *node) {
    QTreeWidgetItem *item = ItemOf(node);
    ForgetSubtree(node);
    delete item;
}

void TFElementeTree::NodeChanged(kv::TreeNode *node) {
    if (QTreeWidgetItem *item = ItemOf(node))
        UpdateItem(node, item);
}

void TFElementeTree::UpdateItem(kv::TreeNode *node, QTreeWidgetItem *item) {
    item->setText(0, QString::fromStdString(node->Text()));
    item->setIcon(0, NodeIcon(node->ImageIndex()));
    // The flag is raised because setExpanded sends the same signal as a click by the user. For an
    // item still without children the expansion does not hold; EndUpdate repeats it.
    if (item->isExpanded() != node->Expanded()) {
        syncing_ = true;
        item->setExpanded(node->Expanded());
        syncing_ = false;
    }
}

void TFElementeTree::Cleared() {
    items_.clear();
    nodes_.clear();
    TV->clear();
}

// Must be followed by EndUpdate: until then the tree is not repainted, which spares a drawing for
// each node added.
void TFElementeTree::BeginUpdate() { TV->setUpdatesEnabled(false); }

void TFElementeTree::EndUpdate() {
    TV->setUpdatesEnabled(true);
    // Nodes expanded while their children were still being read: Qt keeps no expansion for an
    // item without children, so the view takes it over again now.
    syncing_ = true;
    // Only an item with children is ever expanded; asking the view of every element of a large
    // building was a silence of its own.
    for (auto &[node, item] : items_)
        if (node->Count() > 0 && item->isExpanded() != node->Expanded())
            item->setExpanded(node->Expanded());
    syncing_ = false;
}

void TFElementeTree::ModifiedChanged(bool modified) {
    if (OnModifiedChanged)
        OnModifiedChanged(modified);
}

void TFElementeTree::closeEvent(QCloseEvent *event) {
    // The window's close is given again through its frame in the window area, as the user gives it.
    QWidget *frame = parentWidget() ? parentWidget() : this;
    // The frame may be deleted before the close is tried again, so the repeat tests a guarded
    // pointer.
    const QPointer<QWidget> closing(frame);
    if (!commands_.CanClose([closing] {
            if (closing)
                closing->close();
        })) {
        // When CanClose says no, the window stays open; the function passed to it can give the
        // close again later and comes back through this same test.
        event->ignore();
        return;
    }
    event->accept();
}
