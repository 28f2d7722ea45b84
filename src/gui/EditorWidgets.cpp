#include "gui/EditorWidgets.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "core/variant/VariantElement.h"
#include "gui/FormLook.h"
#include "gui/layers/LayerGrid.h"

namespace kvgui {

bool NumberKeys::eventFilter(QObject *obj, QEvent *event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *edit = qobject_cast<QLineEdit *>(obj);
    const QString t = static_cast<QKeyEvent *>(event)->text();
    if (!edit || t.isEmpty() || t[0].unicode() < 32 || t[0].unicode() == 127)
        return false;
    const QChar c = t[0];
    if (!sign_ && edit->text().length() > 8)
        return true;
    if (c == ',') {
        edit->insert(".");
        return true;
    }
    return !(c.isDigit() || c == '.' || (sign_ && c == '-'));
}

QLineEdit *Edit(QWidget *parent, const char *name, int maxLength, int keys) {
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    if (keys > 0)
        e->installEventFilter(new NumberKeys(keys == 2, e));
    return e;
}

QLabel *Label(QWidget *parent, const char *name, const QString &text) {
    auto *l = new QLabel(text, parent);
    if (name)
        l->setObjectName(name);
    return l;
}

QWidget *Panel(QWidget *parent, const char *name) {
    auto *w = new QWidget(parent);
    w->setObjectName(name);
    return w;
}

QPushButton *Button(QWidget *parent, const char *name, const QString &text) {
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

void FillExtColumns(QComboBox *combo, kv::TreeNode *node, int index) {
    const QSignalBlocker block(combo);
    combo->clear();
    if (const TVariantData *v = FindVariantData(node); v && v->VarData.ExtFileInUse == 1)
        for (int i = 0; i < v->VarData.ExtColumnCount && i < MaxExtColumns; ++i)
            combo->addItem(
                QString::fromStdString(v->VarData.ExtColumnTitles[static_cast<std::size_t>(i)]));
    combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

EditorPages
BuildElementEditorFrame(TEditorBase *editor, const QString &title, const char *controlName,
                        const std::vector<std::pair<const char *, const char *>> &pages) {
    editor->setWindowTitle(title);
    editor->setMinimumSize(716, 528);
    editor->btnCancel->setText("X");
    editor->btnCancel->setToolTip("Close form");
    editor->btnUebernehmen->setToolTip("Accept data");
    editor->btnUebernehmen->setStyleSheet("color: red");
    EditorPages frame;
    frame.content = new QWidget(editor);
    frame.layout = new QVBoxLayout(frame.content);
    frame.layout->setContentsMargins(0, 0, 0, 0);
    frame.control = new QTabWidget(frame.content);
    frame.control->setObjectName(controlName);
    frame.layout->addWidget(frame.control, 1);
    for (const auto &[name, caption] : pages) {
        auto *page = new QWidget(frame.control);
        page->setObjectName(name);
        frame.control->addTab(page, caption);
        frame.pages.push_back(page);
    }
    DrawPageTabs(frame.control, PageTabLook());
    ApplyFormLook(editor);
    return frame;
}

TLayerGrid *MakeElementLayerGrid(TEditorBase *editor, QWidget *page,
                                 const kv::LayerGridLayout &layout,
                                 const std::vector<QString> &extraTitles,
                                 std::vector<TWand> *sections, int *shown, QLineEdit *inside,
                                 QLineEdit *outside, QLineEdit *name) {
    std::vector<QString> titles = {"Name",
                                   "Thickness          [m]",
                                   "Conductivity       [W/mK]",
                                   "Density              [kg/m³]",
                                   "Capacity            [J/kgK]",
                                   "Layer-Divisions  [-]"};
    titles.insert(titles.end(), extraTitles.begin(), extraTitles.end());
    auto *grid = new TLayerGrid(layout, titles, page);
    grid->Attach(sections, shown);
    grid->InsideCoefficientText = [inside] { return inside->text(); };
    grid->OutsideCoefficientText = [outside] { return outside->text(); };
    grid->StepMinutes = [editor] {
        TVariantData *v = FindVariantData(editor->Node());
        return kv::StepMinutesOfChoice(v ? v->TSTEP : 0);
    };
    grid->ElementName = [name] { return name->text().toStdString(); };
    return grid;
}

} // namespace kvgui
