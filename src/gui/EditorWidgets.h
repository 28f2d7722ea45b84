#pragma once
// The small builders the element editors make their controls with, so that every control carries
// its name and every number field the same key rule.
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

#include "core/opaque/LayerGridRules.h"
#include "core/tree/Walls.h"
#include "gui/EditorBase.h"
#include "gui/TreeWindow.h"

class QComboBox;
class QGridLayout;
class TLayerGrid;

namespace kvgui {

// What a filtered text field admits. Each typed or pasted character goes through `Convert`, which
// may change it (',' to '.') or refuse it (a null character); `Accept` then judges the text the
// change would leave. Keys that move, select, copy, cut, delete or undo always pass, so the field
// edits as any text field does.
struct FieldRule {
    std::function<QChar(QChar)> Convert;
    std::function<bool(const QString &)> Accept;
};

// A key press, or the paste of the field's own context menu, judged by `rule`. True when the
// event was taken: refused, or its change made here.
bool JudgeFieldEvent(QLineEdit *edit, QEvent *event, const FieldRule &rule);

// The number rule: a comma becomes a point; characters that cannot be part of a number are
// refused. Without a sign the field takes at most nine characters.
FieldRule NumberRule(bool sign);

class NumberKeys : public QObject {
public:
    NumberKeys(bool sign, QObject *parent) : QObject(parent), rule_(NumberRule(sign)) {}
    bool eventFilter(QObject *obj, QEvent *event) override;

private:
    FieldRule rule_;
};

// The cell editor of a table whose columns judge each printable key: `filter` gets the column,
// the cell's field and the key, refuses the key (false) or lets it pass, perhaps changed (',' to
// '.'); a changed key is typed as its change.
class KeyFilterCellDelegate : public QStyledItemDelegate {
public:
    using Filter = std::function<bool(int column, const QLineEdit &field, QChar &key)>;
    KeyFilterCellDelegate(QObject *parent, Filter filter)
        : QStyledItemDelegate(parent), filter_(std::move(filter)) {}
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Filter filter_;
};

// A field of free text (a name, a description) that asks its layout for the width of its whole
// text: a window wider than its smallest gives the field the room its text needs before others
// grow. It shrinks as any field below that, its text read from its start whenever the program
// sets it (KeepFieldFromStart).
class TWholeTextField : public QLineEdit {
public:
    explicit TWholeTextField(QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    // The size that shows a text `textPixels` wide whole.
    QSize HintFor(int textPixels) const;
};

// keys: 0 free text, 1 number, 2 number with sign.
QLineEdit *Edit(QWidget *parent, const char *name, int maxLength, int keys);
// Shows a text the element holds. A field's length limit is for typing: a longer text (a file
// may hold one) is shown whole, so that the window's OK takes over what the element held and its
// check quotes it, never a part of it.
void ShowWholeText(QLineEdit *edit, const QString &text);
QLabel *Label(QWidget *parent, const char *name, const QString &text = {});
QWidget *Panel(QWidget *parent, const char *name);
// A row of `grid`: the caption, a label of `parent` named `name`, in column 0 and `field` in
// column 1. Returns the caption's label.
QLabel *CaptionRow(QGridLayout *grid, int row, QWidget *parent, const QString &caption,
                   QWidget *field, const char *name = nullptr);
// `hint` is the button's tool tip, none when empty.
QPushButton *Button(QWidget *parent, const char *name, const QString &text,
                    const QString &hint = {});
// Fills `page` with a frameless scroll area named `name` and returns the widget inside it, to be
// laid out: in a low window the page scrolls rather than squeeze its lines over each other.
// `Height` scrolls only up and down: the page keeps asking for the width of what it holds.
enum class Scrolls { Both, Height };
QWidget *ScrolledPage(QWidget *page, const char *name, Scrolls scrolls = Scrolls::Both);
// A page already laid out gets its scroll area afterwards: what it holds moves into one that
// fills it. Returns the widget that now holds the page's layout.
QWidget *ScrollWhatItHolds(QWidget *page, const char *name, Scrolls scrolls = Scrolls::Both);
// Runs the layouts waiting in `window` (its frame in the main window's area, else its own window),
// the parts first: a part's layout that runs asks again for its parent's, which then runs in the
// same sweep.
void RunWaitingLayouts(QWidget *window);
// Lays `window` out now as the events would, some before and some after its first paint: its
// layouts and each settling of its scroll areas.
void SettleNow(QWidget *window);
// Turns `columns` (a box of the widget a ScrolledPage returned) from left-to-right into
// top-to-bottom while the page's area is narrower than its columns want, and back.
void SideBySideWhereTheyFit(QBoxLayout *columns);

// The titles of the external-file columns the run of `node`'s variant reads (none while it reads
// no file); item i is column i of the file. `index` selects an item, one beyond them nothing.
// The list's signals stay quiet.
void FillExtColumns(QComboBox *combo, kv::TreeNode *node, int index = -1);

// The frame of an element editor: its title, size, the close button "X" and the red OK, and a
// page control named `controlName` in a new content widget with one page per {objectName,
// caption}. The pages come back in order; the content widget is the page control's parent.
struct EditorPages {
    QWidget *content = nullptr;
    QVBoxLayout *layout = nullptr; // the content's layout, for what goes below the pages
    QTabWidget *control = nullptr;
    std::vector<QWidget *> pages;
};
EditorPages
BuildElementEditorFrame(TEditorBase *editor, const QString &title, const char *controlName,
                        const std::vector<std::pair<const char *, const char *>> &pages);

// The layer grid of a layered element's editor over its working copy's sections: the standard
// column titles (and `extraTitles` after them), the two coefficient fields and the time step the
// division rule reads, and the name field its messages use.
TLayerGrid *MakeElementLayerGrid(TEditorBase *editor, QWidget *page,
                                 const kv::LayerGridLayout &layout,
                                 const std::vector<QString> &extraTitles,
                                 std::vector<TWand> *sections, int *shown, QLineEdit *inside,
                                 QLineEdit *outside, QLineEdit *name);

// Registers the factory of an editor class: a `Form` for an element of kind `Element`, shown in
// the tree window's MDI area at the editors' common size.
template <class Form, class Element> void RegisterEditorForm(const char *editorClass) {
    kv::RegisterEditorFactory(editorClass,
                              [](TFElementeTree *owner, TTreeElement &element,
                                 kv::TreeNode *node) -> kv::IEditorWindow * {
                                  auto *e = dynamic_cast<Element *>(&element);
                                  if (!e || !owner)
                                      return nullptr;
                                  return owner->AddEditorWindow(new Form(owner, *e, node));
                              });
}

} // namespace kvgui
