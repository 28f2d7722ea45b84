/*
 * Connects the opaque editor with the material library, wall library, calculator and colour
 * picker. RegisterLibraryWindows fills the editor's hooks; each hook first lets CloseWithEditor
 * watch the editor, then opens its window. Three of the windows receive an OpakLink, a set of
 * functions that reach the editor through a QPointer, while the calculator gets the editor and its
 * field directly. Later, activating an editor binds the open material library and colour picker to
 * it, and its close request is passed on by the watcher.
 */
#include <QEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include "core/opaque/OpaqueElement.h"
#include "core/opaque/OpaqueTransfer.h"
#include "gui/TreeWindow.h"
#include "gui/layers/LayerGrid.h"
#include "gui/layers/LayeredEditor.h"
#include "gui/libraries/EquationForm.h"
#include "gui/libraries/LayerColorForm.h"
#include "gui/libraries/LibraryOwner.h"
#include "gui/libraries/MaterialLibraryForm.h"
#include "gui/libraries/WallLibraryForm.h"
#include "gui/opaque/OpaqueForm.h"

namespace {

// LIB ---> FORMS over the edited element and its marked siblings. A locked element is counted
// and left alone whether or not an editor is open on it.
int TakeIntoMarkedOpak(TFormVarBTopak *e, const TWandWDB &entry) {
    return TakeIntoMarkedSiblings<TFormVarBTopak, TBTopak>(
        e, entry,
        [&entry](TBTopak &target, kv::TreeNode *n) { AssignDatabaseWall(target, n, entry); });
}

// Takes the material, colour and wall routines from GuardedEditorLink and adds what needs this
// editor's own types: filling a library entry and copying to marked siblings.
LayerEditorLink OpakLink(TFormVarBTopak *e) {
    LayerEditorLink link = GuardedEditorLink(e, kv::MaterialTarget::Opaque);
    QPointer<TFormVarBTopak> guard(e);
    link.FillLibraryEntry = [guard](TWandWDB &entry) {
        if (!guard)
            return false;
        // Runs before WorkData is copied; the entry takes its sections from WorkData, not from the
        // grid.
        guard->Grid()->ReadShown();
        entry.sections = guard->WorkData().Walls;
        entry.name = guard->editBTName->text().toStdString();
        entry.comment = guard->editComm->text().toStdString();
        return !entry.sections.empty();
    };
    link.TakeIntoMarked = [guard](const TWandWDB &entry) {
        // With the editor gone, 0 is returned, the same as when nothing was marked.
        return guard ? TakeIntoMarkedOpak(guard, entry) : 0;
    };
    link.NoMarkedText =
        "Copy to selected forms not posible. No element(s) selected in project-tree !";
    return link;
}

// The close request of a layered editor closes the material library and the colour picker.
class TLibraryCloseWatcher : public QObject {
public:
    // Runs before the editor handles its own Close event. The material library and the picker are
    // asked to close; the calculator and the wall library get AttachToForm with false and the
    // closing editor instead. The event is passed on, so the editor still handles it.
    bool eventFilter(QObject *obj, QEvent *event) override {
        if (event->type() == QEvent::Close) {
            if (TFormDB_Mat *m = TFormDB_Mat::Instance())
                m->close();
            if (TFormLayerColor *c = TFormLayerColor::Instance())
                c->close();
            if (Tform_equation *q = Tform_equation::Instance())
                q->AttachToForm(qobject_cast<QWidget *>(obj), nullptr, false);
            if (Tform_WDB *w = Tform_WDB::Instance()) {
                LayerEditorLink closing;
                closing.Editor = qobject_cast<QWidget *>(obj);
                w->AttachToForm(closing, false);
            }
        }
        return QObject::eventFilter(obj, event);
    }
};
QObject *CloseWatcher() {
    // One watcher serves all watched editors; obj tells which one is closing.
    static TLibraryCloseWatcher watcher;
    return &watcher;
}

// An editor that goes closes the library windows it may have bound; one that is activated binds
// the open ones to itself (set up once per editor).
void CloseWithEditor(TFormVarBTopak *editor) {
    // Each hook comes through here, so the property stops a second opening from connecting the
    // activation signal again.
    if (editor->property("kvLibraryWatch").toBool())
        return;
    editor->setProperty("kvLibraryWatch", true);
    if (auto *sub = qobject_cast<QMdiSubWindow *>(editor->parentWidget()))
        if (QMdiArea *mdi = sub->mdiArea())
            QObject::connect(mdi, &QMdiArea::subWindowActivated, editor,
                             [editor, sub](QMdiSubWindow *active) {
                                 // The area reports each activation, with null when no sub window
                                 // is active; sub is just compared here, never dereferenced.
                                 if (active != sub)
                                     return;
                                 if (TFormDB_Mat *m = TFormDB_Mat::Instance())
                                     m->SetOwnerEditor(OpakLink(editor));
                                 if (TFormLayerColor *c = TFormLayerColor::Instance())
                                     c->SetOwnerEditor(OpakLink(editor));
                             });
    editor->installEventFilter(CloseWatcher());
}

} // namespace

void RegisterLibraryWindows() {
    OpakHooks().OpenMaterialLibrary = [](TFormVarBTopak *e) {
        if (!e)
            return;
        CloseWithEditor(e);
        TFormDB_Mat::OpenFor(e->Owner(), OpakLink(e));
    };
    OpakHooks().OpenWallLibrary = [](TFormVarBTopak *e) {
        if (!e)
            return;
        CloseWithEditor(e);
        Tform_WDB::OpenFor(e->Owner(), OpakLink(e));
    };
    OpakHooks().OpenCalculator = [](TFormVarBTopak *e, QLineEdit *field) {
        if (!e)
            return;
        CloseWithEditor(e);
        Tform_equation::OpenFor(e->Owner(), e, field);
    };
    OpakHooks().OpenColourWindow = [](TFormVarBTopak *e) {
        if (!e)
            return;
        CloseWithEditor(e);
        TFormLayerColor::OpenFor(e->Owner(), OpakLink(e));
    };
}
