#include "gui/FormLook.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QHeaderView>
#include <QIcon>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include "core/shell/MainShared.h"
#include "gui/resources/Pictures.h"

namespace kvgui {

QColor SettingColour(std::uint32_t bgr) {
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

std::uint32_t SettingValue(const QColor &colour) {
    return static_cast<std::uint32_t>(colour.red()) |
           (static_cast<std::uint32_t>(colour.green()) << 8) |
           (static_cast<std::uint32_t>(colour.blue()) << 16);
}

TabLook PageTabLook() {
    TabLook look;
    look.activeFill = SettingColour(kv::Shared().panel_TabColor);
    look.inactiveFill = SettingColour(kv::Shared().panel_FormColor);
    return look;
}

namespace {

// Paints a tab bar in its look in place of the style's tabs; the tab bar keeps its geometry,
// hit-testing and keyboard handling.
class TabPainter : public QObject {
public:
    TabPainter(QTabBar *bar, const TabLook &look) : QObject(bar), bar_(bar), look_(look) {}
    void SetLook(const TabLook &look) {
        look_ = look;
        bar_->update();
    }
    bool eventFilter(QObject *obj, QEvent *event) override {
        if (obj != bar_ || event->type() != QEvent::Paint)
            return false;
        QPainter p(bar_);
        for (int i = 0; i < bar_->count(); ++i) {
            const QRect r = bar_->tabRect(i);
            const bool active = i == bar_->currentIndex();
            p.fillRect(r, active ? look_.activeFill : look_.inactiveFill);
            p.setPen(active ? look_.activeText : look_.inactiveText);
            const QRect text = r.adjusted(look_.dx, look_.dy, 0, 0);
            p.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, bar_->tabText(i));
        }
        return true;
    }

private:
    QTabBar *bar_;
    TabLook look_;
};

void Fill(QWidget *w, QPalette::ColorRole role, const QColor &colour) {
    QPalette pal = w->palette();
    pal.setColor(role, colour);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

void FixedCells(QTableView *grid, const QColor &colour) {
    const QString sheet =
        QStringLiteral("QHeaderView::section { background-color: %1; }").arg(colour.name());
    grid->horizontalHeader()->setStyleSheet(sheet);
    grid->verticalHeader()->setStyleSheet(sheet);
}

template <class T> void Each(QWidget *form, const std::vector<QString> &names, auto &&apply) {
    for (const QString &name : names)
        for (T *w : form->findChildren<T *>(name))
            apply(w);
}

} // namespace

void DrawPageTabs(QTabWidget *control, const TabLook &look) {
    if (!control)
        return;
    QTabBar *bar = control->tabBar();
    for (QObject *child : bar->children())
        if (auto *painter = dynamic_cast<TabPainter *>(child)) {
            painter->SetLook(look);
            return;
        }
    bar->installEventFilter(new TabPainter(bar, look));
    bar->update();
}

namespace {

// Keeps a field the user is not working in reading from its start. A text the window puts into
// the field, longer than the field, would show its end: the field puts its cursor there, also
// when the text is the one it holds (a refresh after OK or START), which changes no text. So a
// field without the focus takes its cursor back to the start whenever it moves, unless the user
// moved it (a key, the mouse, a drop reach the field) or a selection shows, and as the user
// leaves the field.
class FieldFromStart : public QObject {
public:
    explicit FieldFromStart(QLineEdit *field) : QObject(field), field_(field) {
        field->setProperty("fromStart", true);
        connect(field, &QLineEdit::textChanged, this, &FieldFromStart::ToStart);
        connect(field, &QLineEdit::cursorPositionChanged, this, &FieldFromStart::ToStart);
        field->installEventFilter(this);
        ToStart();
    }
    bool eventFilter(QObject *, QEvent *event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::InputMethod:
        case QEvent::ContextMenu:
        case QEvent::Drop:
            // What the user does goes on until the events of this turn are handled.
            if (!userAtWork_) {
                userAtWork_ = true;
                QTimer::singleShot(0, this, [this] { userAtWork_ = false; });
            }
            break;
        case QEvent::FocusOut: {
            // A menu or a box over the field, or another program, leaves the cursor for the
            // user's return.
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
                userAtWork_ = false;
                ToStart();
            }
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    // A selection made (by the window or the user) stays until the field's text is set.
    void ToStart() {
        if (!userAtWork_ && !field_->hasFocus() && !field_->hasSelectedText() &&
            field_->cursorPosition() != 0)
            field_->setCursorPosition(0);
    }
    QLineEdit *field_;
    bool userAtWork_ = false;
};

} // namespace

void KeepFieldFromStart(QLineEdit *field) {
    if (field && !field->property("fromStart").toBool())
        new FieldFromStart(field);
}

void ShowFieldsFromStart(QWidget *form) {
    for (QLineEdit *e : form->findChildren<QLineEdit *>()) {
        // A spin box's or a list's own field keeps its way.
        if (qobject_cast<QAbstractSpinBox *>(e->parentWidget()) ||
            qobject_cast<QComboBox *>(e->parentWidget()))
            continue;
        KeepFieldFromStart(e);
    }
}

void ApplyFormLook(QWidget *form, const FormLookNames &names) {
    if (!form)
        return;
    ShowFieldsFromStart(form);
    const kv::MainShared &s = kv::Shared();
    const QColor formColour = SettingColour(s.panel_FormColor);
    Fill(form, QPalette::Window, formColour);
    Each<QWidget>(form, {QStringLiteral("panel_Bottom")}, [&](QWidget *w) {
        Fill(w, QPalette::Window, SettingColour(s.panel_FormBottomColor));
    });
    Each<QWidget>(form, names.headers, [&](QWidget *w) {
        Fill(w, QPalette::Window, SettingColour(s.panel_HeaderColor));
        QPalette pal = w->palette();
        pal.setColor(QPalette::WindowText, Qt::white);
        w->setPalette(pal);
    });
    Each<QWidget>(form, names.infos, [&](QWidget *w) {
        Fill(w, QPalette::Window, SettingColour(s.panel_InfoBGColor));
    });
    Each<QTableView>(form, names.formGrids, [&](QTableView *g) { FixedCells(g, formColour); });
    Each<QTableView>(form, names.resultGrids,
                     [&](QTableView *g) { FixedCells(g, SettingColour(s.panel_fixedColColor)); });
}

void MarkViewButtons(const std::vector<QAbstractButton *> &buttons, QAbstractButton *active) {
    const QColor on = SettingColour(kv::Shared().ActiveBtnCol);
    const QColor off = SettingColour(kv::Shared().panel_FormColor);
    for (QAbstractButton *b : buttons) {
        if (!b)
            continue;
        QPalette pal = b->palette();
        pal.setColor(QPalette::Button, b == active ? on : off);
        b->setPalette(pal);
        b->setAutoFillBackground(true);
        b->update();
    }
}

void SetViewGlyphs(const std::vector<std::pair<QAbstractButton *, const char *>> &glyphs) {
    for (const auto &[button, picture] : glyphs)
        if (button)
            button->setIcon(QIcon(QPixmap::fromImage(NamedPicture(picture))));
}

void ColourButtonText(QAbstractButton *button, const QColor &colour, bool bold) {
    if (!button)
        return;
    const QString type = QString::fromLatin1(button->metaObject()->className());
    const QColor disabled = button->palette().color(QPalette::Disabled, QPalette::ButtonText);
    button->setStyleSheet(QStringLiteral("%1 { color: %2;%3 } %1:disabled { color: %4; }")
                              .arg(type, colour.name(),
                                   bold ? QStringLiteral(" font-weight: bold;") : QString(),
                                   disabled.name()));
}

QColor ButtonColour(const QAbstractButton *button) {
    return button ? button->palette().color(QPalette::Button) : QColor();
}

// A view button on a small panel of its own; the shown view's button sits 6 pixels lower.
QWidget *ViewPanel(QWidget *parent, const char *name, QPushButton *button) {
    auto *panel = new QWidget(parent);
    panel->setObjectName(name);
    auto *l = new QVBoxLayout(panel);
    l->setContentsMargins(1, 1, 1, 7);
    l->addWidget(button);
    panel->setFixedHeight(button->sizeHint().height() + 8);
    return panel;
}

// The shown view's button and its panel in the active colour, lowered; the others raised.
void MarkViews(const std::vector<QPushButton *> &buttons, QPushButton *active) {
    MarkViewButtons({buttons.begin(), buttons.end()}, active);
    for (QPushButton *b : buttons) {
        QWidget *panel = b->parentWidget();
        QPalette pal = panel->palette();
        pal.setColor(QPalette::Window, ButtonColour(b));
        panel->setPalette(pal);
        panel->setAutoFillBackground(true);
        const bool down = b == active;
        panel->layout()->setContentsMargins(1, down ? 7 : 1, 1, down ? 1 : 7);
    }
}

} // namespace kvgui
