#pragma once
// Small pieces the pages of the opaque element's editor share: control builders,
// key filters, grid cells and the pictures of the view buttons.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <optional>

#include "core/base/Numbers.h"
#include "gui/EditorWidgets.h"
#include "gui/QtText.h"

namespace OpakParts {

inline constexpr const char *Module = "SrcApp\\UVarBTopak";

inline std::optional<Real> NumberOf(const QString &text) {
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return kv::ParseReal(text.trimmed().toStdString());
}

using kvgui::Q;
using kvgui::S;

// Digits only; backspace passes.
inline bool IntegerKey(QChar c) { return c.isDigit(); }

// The key filters of the numeric fields: integers take digits, decimals digits and '.' (',' is
// turned into '.') up to 9 characters, signed decimals also '-' and have no length limit.
class KeyFilter : public QObject {
public:
    enum Kind { Integer, Float, Signed };
    KeyFilter(Kind kind, QObject *parent) : QObject(parent) {
        if (kind == Integer)
            rule_.Convert = [](QChar c) { return IntegerKey(c) ? c : QChar(); };
        else
            rule_ = kvgui::NumberRule(kind == Signed);
    }
    bool eventFilter(QObject *obj, QEvent *event) override {
        return kvgui::JudgeFieldEvent(qobject_cast<QLineEdit *>(obj), event, rule_);
    }

private:
    kvgui::FieldRule rule_;
};

inline QLineEdit *Edit(QWidget *parent, const char *name, int maxLength = 0) {
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

using kvgui::Label;

inline QCheckBox *Check(QWidget *parent, const char *name, const QString &text) {
    auto *c = new QCheckBox(text, parent);
    c->setObjectName(name);
    return c;
}

inline QPushButton *Button(QWidget *parent, const char *name, const QString &text,
                           const QString &hint = {}) {
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setToolTip(hint);
    return b;
}

inline QWidget *Panel(QWidget *parent, const char *name) {
    auto *w = new QWidget(parent);
    w->setObjectName(name);
    return w;
}

inline void SetCell(QTableWidget *g, int r, int c, const QString &text) {
    QTableWidgetItem *i = g->item(r, c);
    if (!i) {
        i = new QTableWidgetItem;
        g->setItem(r, c, i);
    }
    i->setText(text);
}

inline QString CellText(const QTableWidget *g, int r, int c) {
    const QTableWidgetItem *i = g->item(r, c);
    return i ? i->text() : QString();
}

inline void SetColour(QLabel *l, int r, int g, int b) {
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(r, g, b));
    l->setPalette(p);
}

} // namespace OpakParts
