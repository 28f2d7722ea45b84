#pragma once
// The keys every editor and library window answers alike: Tab through the fields shown in the
// order they are laid out, Enter on the button that has the focus or else the window's OK, Escape
// as the window's close, Ctrl+PageDown and Ctrl+PageUp from page to page.
#include <QWidget>
#include <vector>

class QKeyEvent;
class QPushButton;
class QTabWidget;

class TKeyedWindow : public QWidget {
    Q_OBJECT
public:
    explicit TKeyedWindow(QWidget *parent = nullptr);

    // The widgets Tab stops at, in the order it visits them: the enabled fields and buttons shown,
    // row by row as they are laid out, a panel's fields together, with `current` among them
    // whatever its focus policy (null for none).
    std::vector<QWidget *> TabStops(QWidget *current = nullptr) const;
    // The first field of the window shown; without one, its page tabs (null when there are none):
    // the keys a window opens with set nothing off, as a button given Space would.
    QWidget *FirstField() const;
    // The page control Ctrl+PageDown turns: the window's own, on no other's page (null for a
    // window without pages). A page's own page control keeps its arrows.
    QTabWidget *WindowPages() const;

protected:
    // What keeps Tab from stopping where nothing shows and from staying in a table.
    void PrepareKeyboard();
    // The window's OK, which Enter in a field presses while it is shown and enabled (none: Enter
    // in a field is the field's).
    virtual QPushButton *EnterButton() const { return nullptr; }
    // Escape: the window's frame is closed, as its title bar's close would, asking what that asks.
    // False when the window offers no close now (the key goes on to the window's parent).
    virtual bool CloseByKey();
    // Ctrl+PageDown (+1) and Ctrl+PageUp (-1): the next or previous page shown, round the ends.
    virtual void TurnPage(int step);

    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void showEvent(QShowEvent *event) override;
};
