#pragma once
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

#include "core/platform/EditorWindow.h"
#include "core/platform/TreeNode.h"
#include "core/platform/UiPort.h"
#include "gui/KeyedWindow.h"
#include "gui/ShownFields.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QMdiSubWindow;
class TTreeElement;
class TFElementeTree;

// What every editor window shares: the OK button `btnUebernehmen` shown exactly while changes
// are pending (and the title's change mark with it), OK through the command gate, whether the
// window may close (for every kind alike: see closeEvent), and the link to its element, which it
// drops when it closes; its keys are those of every keyed window. Each editor only fills and reads
// its controls.
class TEditorBase : public TKeyedWindow, public kv::IEditorWindow {
    Q_OBJECT
public:
    TEditorBase(TFElementeTree *owner, TTreeElement &element, kv::TreeNode *node,
                const QString &className, QWidget *parent = nullptr);
    ~TEditorBase() override;

    // kv::IEditorWindow
    std::string ClassName() const override { return className_.toStdString(); }
    std::string Caption() const override;
    bool IsModified() const override { return modified_; }
    void BringToFront() override;
    void Close() override;
    void RefreshData() override;
    bool TakeOver() override { return AcceptData(); }
    // The close rule's question, asked for a lock that closes the window.
    bool MayLetGo() override;
    void DataTakenOver() override { SetModified(false); }
    // A refresh begun in pieces (kv::PiecedRefresh) left the first walk of a result chart's new
    // series: its next piece.
    bool NextRefreshPiece() override;

    // Its project goes (a New, an Open or the quit) and the program closed it: what the window
    // holds of a large run (its tables of thousands of cells, its report's text) goes before Qt
    // deletes it, `pieceDone` called between the pieces, where the release lets the events
    // through.
    virtual void LetContentsGo(const std::function<void()> &pieceDone) { (void)pieceDone; }

    // Marks the window changed (every edit calls it) or unchanged.
    void SetModified(bool modified);
    // OK, whether the button, Enter or a take-over the tree asks gives it: refused during a run,
    // waiting for the end of other work (false then: nothing was taken over yet); otherwise it
    // validates and takes the data over.
    bool AcceptData();
    // A command of the window (OK, a take-over into marked elements, a file or a turn of the
    // element) given again when its turn comes at the gate: only while the window still shows
    // its element.
    std::function<void()> Again(std::function<void()> command);

    kv::TreeNode *Node() const { return node_; }
    TTreeElement *Element() const { return element_; }
    // None once the tree window has closed (it may close before its editors).
    TFElementeTree *Owner() const;
    // The MDI frame around the editor, once it has one.
    QMdiSubWindow *SubWindow() const;
    // The smallest outer size of the editor's frame, title bar and border included. The frame
    // holds it; what the pages hold must fit inside at that size (a page scrolls rather than
    // squeeze).
    static constexpr QSize DefaultMinimumOuterSize{716, 528};
    QSize MinimumOuterSize() const;

    QPushButton *btnUebernehmen = nullptr;
    QPushButton *btnCancel = nullptr;
    // What the window showed of its element: an OK stores only what the user changed. A window
    // notes its controls as it shows the element; every take-over makes what they show the held.
    kvgui::ShownFields Shown;

    // The close question's two lines.
    QString CloseQuestionLine1 = "Form-data has been changed.";
    QString CloseQuestionLine2 = "Accept modified data ?\r\n\n";
    // The close question's title: the name field's text as it stands (at most
    // CloseQuestionTitleLength characters) when there is one, else the fixed title, else
    // "WARNING".
    QLineEdit *CloseQuestionNameField = nullptr;
    int CloseQuestionTitleLength = 64;
    QString CloseQuestionTitle;
    kv::MsgIcon CloseQuestionIcon = kv::MsgIcon::Question;
    // A window that shows a running pass (its progress, and its results drawn while the pass lets
    // the user's events through) stays open until the pass has returned, however it is closed:
    // the pass would otherwise draw into a window already freed.
    bool ShowsRunningPass = false;

protected:
    // Validates the window's input and takes it over into the element. The default asks the
    // element's DialogValidData, shows the collected messages, lets the tree window take the
    // data over and ends with AfterAccept. False when nothing was taken over.
    virtual bool ValidateAndAccept();
    // After a take-over: the element's parent hears of the change (its recalculation).
    virtual void AfterAccept();
    // The faults a check collected in ValidationMessages, in one error box under `name`.
    static void ShowInputErrors(const std::string &name);
    // Puts the bottom row with OK and Cancel under `content`.
    void SetContent(QWidget *content);
    // Cancel: closes without taking anything over.
    virtual void CancelClick();
    // The take-over under way is the close question's Yes.
    bool TakingOverToClose() const { return takingOverToClose_; }
    // Called once a close has been accepted, while the window still holds its element (none when
    // the element went first): the window gives back what it lent out (a dialog serving it, the
    // calculator, a count of open windows). Whether the window closes is not its to decide.
    virtual void ReleaseOnClose() {}
    // OK stays in view and shows pending changes by being enabled.
    void KeepOkInView();

    // Whether the window may close, the same for every kind.
    void closeEvent(QCloseEvent *event) final;
    void showEvent(QShowEvent *event) override;
    // Runs once, after the window's first filling and before anyone sees it: what a kind sets up
    // from its filled controls (its first page, its look, its size), so that the window is whole
    // when it first shows. What it sets is no change of the user's.
    virtual void BeforeFirstShow() {}
    // From the first show on, the editor's frame becoming the active window calls Activated.
    void SelectNodeWhenActivated() { selectWhenActivated_ = true; }
    // The default selects the editor's node in the tree, while the tree window is open.
    virtual void Activated();
    // Enter in a field presses OK while it is offered, Escape closes the window under the close
    // rule (asking about typed changes) while X is offered; keys a field keeps for itself (a new
    // line in a comment, a cell's editor) never get here.
    QPushButton *EnterButton() const override { return btnUebernehmen; }
    bool CloseByKey() override;
    // The corner grip (named "img_Resizable"); a double-click on it calls RestoreClientSize.
    QLabel *AddResizeGrip(QWidget *parent);
    // Gives the editor its default client size, at least what its layout needs; a window in the
    // main window's area keeps its frame around it.
    void RestoreClientSize();
    // Gives the editor the client size `client`, as much of it as the main window's area holds
    // with the frame around it.
    void ResizeClient(QSize client);
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;
    // A window whose smallest size is given for its client area rather than its frame.
    void SetMinimumClientSize(QSize client);

private:
    // A comment's Tab goes on to the next field.
    void PrepareComments();
    bool MayClose();
    // The close rule's question about typed changes (Yes takes them over): whether the window may
    // let its element go.
    bool AskAboutTypedChanges();
    void PrepareFirstShow();
    // Closes the window's frame asking nothing about changes.
    void CloseWithoutQuestion();
    void Detach();
    void HoldMinimumSize();

    QSize minimumClient_;
    QPointer<TFElementeTree> owner_;
    TTreeElement *element_;
    kv::TreeNode *node_;
    QString className_;
    bool modified_ = false;
    bool closeWithoutQuestion_ = false;
    bool takingOverToClose_ = false;
    bool okInView_ = false;
    bool selectWhenActivated_ = false, activationHooked_ = false;
    bool prepared_ = false;
    QLabel *grip_ = nullptr;
};

// An editor window `Base` (a TEditorBase) that also answers its kind's editor interface
// `Interface`: the window operations both declare are the window's own, once for both bases.
template <class Base, class Interface> class TEditorOf : public Base, public Interface {
public:
    using Base::Base;
    std::string ClassName() const override { return TEditorBase::ClassName(); }
    std::string Caption() const override { return TEditorBase::Caption(); }
    bool IsModified() const override { return TEditorBase::IsModified(); }
    void BringToFront() override { TEditorBase::BringToFront(); }
    void Close() override { TEditorBase::Close(); }
    void RefreshData() override { TEditorBase::RefreshData(); }
    bool TakeOver() override { return TEditorBase::TakeOver(); }
    bool MayLetGo() override { return TEditorBase::MayLetGo(); }
    bool NextRefreshPiece() override { return TEditorBase::NextRefreshPiece(); }
};
