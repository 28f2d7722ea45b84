#include "gui/EditorBase.h"
#include "gui/FormLook.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>

#include "core/platform/Globals.h"
#include "core/platform/InputChecks.h"
#include "core/platform/MessageList.h"
#include "core/platform/RunState.h"
#include "core/platform/UiPort.h"
#include "core/shell/CommandGate.h"
#include "core/shell/ShellTexts.h"
#include "core/tree/TreeElement.h"
#include "core/variant/ResultInputs.h"
#include "gui/EditorWidgets.h"
#include "gui/RefreshSteps.h"
#include "gui/TreeWindow.h"
#include "gui/WindowArea.h"
#include "gui/resources/Pictures.h"
#include "gui/results/ResultChart.h"

TEditorBase::TEditorBase(TFElementeTree *owner, TTreeElement &element, kv::TreeNode *node,
                         const QString &className, QWidget *parent)
    : TKeyedWindow(parent), owner_(owner), element_(&element), node_(node), className_(className) {
    setObjectName(className);
    btnUebernehmen = new QPushButton("OK", this);
    btnUebernehmen->setObjectName("btnUebernehmen");
    btnUebernehmen->setVisible(false);
    btnCancel = new QPushButton("Cancel", this);
    btnCancel->setObjectName("btnCancel");
    connect(btnUebernehmen, &QPushButton::clicked, this, [this] { AcceptData(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { CancelClick(); });
}

TEditorBase::~TEditorBase() { Detach(); }

std::string TEditorBase::Caption() const {
    QString t = windowTitle();
    t.remove("[*]");
    return t.toStdString();
}

QMdiSubWindow *TEditorBase::SubWindow() const {
    return qobject_cast<QMdiSubWindow *>(parentWidget());
}

QSize TEditorBase::MinimumOuterSize() const {
    if (!minimumClient_.isValid())
        return DefaultMinimumOuterSize;
    const QMdiSubWindow *sub = SubWindow();
    if (!sub)
        return minimumClient_;
    const QMargins borders = sub->contentsMargins();
    if (!borders.isNull())
        return minimumClient_ +
               QSize(borders.left() + borders.right(), borders.top() + borders.bottom());
    // A frame not yet shown, or shown maximised, has no borders: the ones it gets restored count.
    const int frame = sub->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sub);
    QStyleOptionTitleBar bar;
    bar.initFrom(sub);
    const int title = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &bar, sub);
    return minimumClient_ + QSize(2 * frame, title + frame);
}

void TEditorBase::SetMinimumClientSize(QSize client) {
    minimumClient_ = client;
    HoldMinimumSize();
}

void TEditorBase::HoldMinimumSize() {
    // The frame holds the size, so that the editor's own minimum stays what its layout needs and
    // a content too big for the frame shows as such instead of being hidden by a larger minimum.
    if (QMdiSubWindow *sub = SubWindow())
        sub->setMinimumSize(MinimumOuterSize());
}

bool TEditorBase::event(QEvent *event) {
    const bool done = TKeyedWindow::event(event);
    if (event->type() == QEvent::ParentChange)
        HoldMinimumSize();
    return done;
}

void TEditorBase::PrepareFirstShow() {
    if (prepared_)
        return;
    prepared_ = true;
    const bool modified = modified_;
    BeforeFirstShow();
    PrepareComments();
    PrepareKeyboard();
    SetModified(modified);
}

void TEditorBase::PrepareComments() {
    // A comment takes Tab as the way on to the next field, never as a character of its text.
    for (QPlainTextEdit *memo : findChildren<QPlainTextEdit *>())
        memo->setTabChangesFocus(true);
    for (QTextEdit *memo : findChildren<QTextEdit *>())
        memo->setTabChangesFocus(true);
}

bool TEditorBase::CloseByKey() {
    // As the frame's close: a window holding typed changes asks whether to take them over.
    if (!btnCancel->isVisible() || !btnCancel->isEnabled())
        return false;
    return TKeyedWindow::CloseByKey();
}

void TEditorBase::showEvent(QShowEvent *event) {
    // A window shown other than by BringToFront (a test's, a library's own show) is prepared here.
    PrepareFirstShow();
    TKeyedWindow::showEvent(event);
    HoldMinimumSize();
    QMdiSubWindow *sub = SubWindow();
    QMdiArea *area = sub ? sub->mdiArea() : nullptr;
    if (!selectWhenActivated_ || activationHooked_ || !area)
        return;
    activationHooked_ = true;
    connect(area, &QMdiArea::subWindowActivated, this, [this, sub](QMdiSubWindow *active) {
        if (active == sub)
            Activated();
    });
}

void TEditorBase::Activated() {
    if (owner_ && node_)
        owner_->SelectNode(node_);
}

TFElementeTree *TEditorBase::Owner() const { return owner_; }

QLabel *TEditorBase::AddResizeGrip(QWidget *parent) {
    grip_ = new QLabel(parent);
    grip_->setObjectName("img_Resizable");
    grip_->setPixmap(QPixmap::fromImage(kvgui::NamedPicture("img_Resizable")));
    grip_->setToolTip(" Resize (double-click for original size)");
    grip_->installEventFilter(this);
    return grip_;
}

void TEditorBase::RestoreClientSize() {
    // A maximised window is restored first: the size is that of a window of its own.
    if (QMdiSubWindow *sub = SubWindow(); sub && sub->isMaximized())
        sub->showNormal();
    ResizeClient(QSize(700, 490).expandedTo(minimumSizeHint()));
}

void TEditorBase::ResizeClient(QSize client) {
    QMdiSubWindow *sub = SubWindow();
    if (!sub) {
        resize(client);
        return;
    }
    sub->resize(sub->size() - sub->contentsRect().size() + client);
    kvgui::FitIntoArea(sub);
}

bool TEditorBase::eventFilter(QObject *watched, QEvent *event) {
    if (grip_ && watched == grip_ && event->type() == QEvent::MouseButtonDblClick) {
        RestoreClientSize();
        return true;
    }
    return TKeyedWindow::eventFilter(watched, event);
}

void TEditorBase::BringToFront() {
    const bool first = !prepared_;
    PrepareFirstShow();
    if (QMdiSubWindow *sub = SubWindow()) {
        sub->showNormal();
        if (QMdiArea *area = sub->mdiArea())
            area->setActiveSubWindow(sub);
        sub->raise();
        // Shown, the window's layouts would run in the events' time: before its first paint or
        // after it. They run now, so that it is first painted whole.
        if (first)
            kvgui::SettleNow(sub);
    } else {
        showNormal();
        raise();
        activateWindow();
    }
    // A window opened takes the keys in its first field; one without fields or pages takes them
    // itself, for Escape.
    if (first) {
        QWidget *field = FirstField();
        (field ? field : this)->setFocus(Qt::OtherFocusReason);
    }
}

void TEditorBase::Close() {
    // The element is locked or removed: the window lets it go at once, also when a close already
    // under way (its question on screen) makes this one do nothing.
    Detach();
    CloseWithoutQuestion();
}

void TEditorBase::CloseWithoutQuestion() {
    // For this close only: a close refused (a window showing a running pass) leaves the next one
    // asking again.
    const QScopedValueRollback<bool> noQuestion(closeWithoutQuestion_, true);
    if (QMdiSubWindow *sub = SubWindow())
        sub->close();
    else
        close();
}

void TEditorBase::RefreshData() {
    if (element_)
        element_->PutData(this);
}

bool TEditorBase::NextRefreshPiece() {
    for (TResultChart *chart : findChildren<TResultChart *>())
        if (chart->NextWholeWalkPiece(kvgui::RefreshPieceRows))
            return true;
    return false;
}

void TEditorBase::SetModified(bool modified) {
    modified_ = modified;
    if (okInView_)
        btnUebernehmen->setEnabled(modified);
    else
        btnUebernehmen->setVisible(modified);
    setWindowModified(modified);
    if (QMdiSubWindow *sub = SubWindow())
        sub->setWindowModified(modified);
}

std::function<void()> TEditorBase::Again(std::function<void()> command) {
    const QPointer<TEditorBase> self(this);
    return [self, command = std::move(command)] {
        if (self && self->element_)
            command();
    };
}

bool TEditorBase::AcceptData() {
    const kv::CommandGate gate(Again([this] { AcceptData(); }), kv::TextOptionDuringRun);
    if (gate.Closed() || !element_ || !owner_)
        return false;
    // The window, its element, the folders above and the update pass each ask whether the results
    // stay; one comparison of the inputs answers them all.
    const kv::InputCommit commit;
    bool accepted = false;
    {
        const kvgui::ShownFields::Hold hold(Shown);
        accepted = ValidateAndAccept();
    }
    if (!accepted)
        return false;
    Shown.TakenOver();
    SetModified(false);
    return true;
}

bool TEditorBase::ValidateAndAccept() {
    ValidationMessages.clear();
    if (!element_->DialogValidData(ValidationMessages, this)) {
        BringToFront();
        ShowInputErrors(element_->GetName());
        return false;
    }
    owner_->Commands().AcceptDialog(node_, this);
    AfterAccept();
    return true;
}

void TEditorBase::ShowInputErrors(const std::string &name) {
    const kv::InputErrorBox box = kv::ComposeInputErrors(name, ValidationMessages);
    kv::CurrentUi().MessageBox(box.title, box.text, kv::MsgIcon::Error, kv::MsgButtons::Ok);
}

void TEditorBase::AfterAccept() {
    ClearMessages();
    if (node_ && node_->Parent())
        owner_->Commands().NotifyChildrenChanged(node_->Parent());
}

void TEditorBase::SetContent(QWidget *content) {
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    lay->addWidget(content, 1);
    // The bar under the pages takes the bottom colour; a window that builds its own keeps it.
    auto *bar = new QWidget(this);
    if (!content->findChild<QWidget *>(QStringLiteral("panel_Bottom")))
        bar->setObjectName("panel_Bottom");
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    row->addWidget(btnUebernehmen);
    row->addWidget(btnCancel);
    lay->addWidget(bar);
    kvgui::ApplyFormLook(this);
}

void TEditorBase::KeepOkInView() {
    okInView_ = true;
    btnUebernehmen->setVisible(true);
    btnUebernehmen->setEnabled(modified_);
}

void TEditorBase::CancelClick() { CloseWithoutQuestion(); }

void TEditorBase::closeEvent(QCloseEvent *event) {
    if (!MayClose()) {
        event->ignore();
        return;
    }
    ReleaseOnClose();
    Detach();
    event->accept();
}

bool TEditorBase::MayClose() {
    // The program's own close (the element locked or removed, its project closed) has detached
    // the window first: it is no command of the user's and goes at once.
    if (!element_)
        return true;
    // A close that drops nothing and leaves no pass drawing into a freed window goes beside any
    // work; the others are the user's close command and pass the gate: a run keeps the window
    // open with its box (nothing can be taken over, and a window showing the run stays until it
    // has returned), other work makes the close wait for its end, its question asked then.
    const bool asks = !closeWithoutQuestion_ && modified_;
    if (!ShowsRunningPass && !asks)
        return true;
    const kv::CommandGate gate(Again([this, withoutQuestion = closeWithoutQuestion_] {
                                   if (withoutQuestion)
                                       CloseWithoutQuestion();
                                   else if (QMdiSubWindow *sub = SubWindow())
                                       sub->close();
                                   else
                                       close();
                               }),
                               kv::TextOptionDuringRun);
    if (gate.Closed())
        return false;
    if (closeWithoutQuestion_ || !modified_)
        return true;
    return AskAboutTypedChanges();
}

bool TEditorBase::MayLetGo() {
    // The command that takes the element away has passed the gate: the question is asked here,
    // the take-over of a Yes passes with that command.
    if (!element_ || !modified_)
        return true;
    return AskAboutTypedChanges();
}

bool TEditorBase::AskAboutTypedChanges() {
    QString title = CloseQuestionTitle;
    if (CloseQuestionNameField)
        title = CloseQuestionNameField->text().left(CloseQuestionTitleLength);
    BringToFront();
    const kv::MsgAnswer answer = kv::CurrentUi().MessageBox(
        title.isEmpty() ? std::string(kv::TitleWarning) : title.toStdString(),
        (CloseQuestionLine1 + "\r\n\n" + CloseQuestionLine2).toStdString(), CloseQuestionIcon,
        kv::MsgButtons::YesNoCancel);
    if (answer == kv::MsgAnswer::Cancel)
        return false;
    if (answer != kv::MsgAnswer::Yes)
        return true;
    const QScopedValueRollback<bool> closing(takingOverToClose_, true);
    return AcceptData();
}

void TEditorBase::Detach() {
    if (element_ && element_->Editor == this)
        element_->Editor = nullptr;
    element_ = nullptr;
    // A closed editor waits for Qt to delete it, and its node may go first (the project closed
    // or replaced): none of its timers may reach that node meanwhile.
    for (QTimer *timer : findChildren<QTimer *>())
        timer->stop();
}
