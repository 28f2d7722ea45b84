#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include "gui/libraries/LayerColorForm.h"
#include "gui/libraries/LibraryOwner.h"
#include "gui/libraries/MaterialLibraryForm.h"
#include "gui/opaque/OpaqueForm.h"

namespace {

LayerEditorLink OpakLink(TFormVarBTopak *e) {
    LayerEditorLink link;
    link.Editor = e;
    link.Target = kv::MaterialTarget::Opaque;
    QPointer<TFormVarBTopak> guard(e);
    link.ApplyMaterialToLayer = [guard](const TSchicht &l) {
        if (guard)
            guard->ApplyMaterialToLayer(l);
    };
    link.SetLayerColor = [guard](const TSchicht &l) {
        if (guard)
            guard->SetLayerColor(l);
    };
    return link;
}

// The close request of a layered editor closes the material library and the colour picker.
class TLibraryCloseWatcher : public QObject {
public:
    bool eventFilter(QObject *obj, QEvent *event) override {
        if (event->type() == QEvent::Close) {
            if (TFormDB_Mat *m = TFormDB_Mat::Instance())
                m->close();
            if (TFormLayerColor *c = TFormLayerColor::Instance())
                c->close();
        }
        return QObject::eventFilter(obj, event);
    }
};
QObject *CloseWatcher() {
    static TLibraryCloseWatcher watcher;
    return &watcher;
}

// An editor that goes closes the library windows it may have bound; one that is activated binds
// the open ones to itself (set up once per editor).
void CloseWithEditor(TFormVarBTopak *editor) {
    if (editor->property("kvLibraryWatch").toBool())
        return;
    editor->setProperty("kvLibraryWatch", true);
    if (auto *sub = qobject_cast<QMdiSubWindow *>(editor->parentWidget()))
        if (QMdiArea *mdi = sub->mdiArea())
            QObject::connect(mdi, &QMdiArea::subWindowActivated, editor,
                             [editor, sub](QMdiSubWindow *active) {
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
    OpakHooks().OpenColourWindow = [](TFormVarBTopak *e) {
        if (!e)
            return;
        CloseWithEditor(e);
        TFormLayerColor::OpenFor(e->Owner(), OpakLink(e));
    };
}
