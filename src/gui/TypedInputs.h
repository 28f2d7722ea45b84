#pragma once
// What the user put into the controls of an editor window, kept across the program's work.
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <vector>

// The controls of one editor window the user changed since the window last held no changes:
// the change of a control that marks the window changed names that control. While the program
// owns its work (a run with the refresh before it, an update pass) whatever it writes into those
// controls (a window showing a pass fills controls from its element) is put back before the
// user's events go through and when the work ends: the input stays in its controls until OK takes
// it over or the window closes. A control the work disabled is left as the work shows it.
class TTypedInputs {
public:
    explicit TTypedInputs(QWidget *editor);
    ~TTypedInputs();
    TTypedInputs(const TTypedInputs &) = delete;
    TTypedInputs &operator=(const TTypedInputs &) = delete;

    // `sender` (a control of the window, or anything else) changed and marked the window changed.
    void Noted(QObject *sender);
    // The window holds no changes any more (shown anew, or taken over).
    void Forget();

    // The run state's observer: the program begins to own its work (true), or is idle again.
    static void WorkOwned(bool owned);

    // Lives while the work lets the user's events through: every window shows the user's input
    // again first, and what changes meanwhile is the user's.
    class UsersTurn {
    public:
        UsersTurn();
        ~UsersTurn();
        UsersTurn(const UsersTurn &) = delete;
        UsersTurn &operator=(const UsersTurn &) = delete;
    };

private:
    struct Held {
        QPointer<QWidget> Control;
        QVariant Value;
        bool Enabled = true;
    };
    void Hold(Held &held) const;
    void PutBack();
    static std::vector<TTypedInputs *> &All();

    QWidget *editor_;
    std::vector<Held> held_;
};
