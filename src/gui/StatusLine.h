#pragma once
#include <QFrame>
#include <vector>

class QHBoxLayout;
class QLabel;

// The main window's status line: its labels in one row where the row holds every label whole,
// else the labels of the second part (the run's result and demand) in a row below. A label that
// finds no room even so is shortened with the whole text in its tooltip, never cut.
class TStatusLine : public QFrame {
    Q_OBJECT
public:
    explicit TStatusLine(QWidget *parent = nullptr);

    // A label named `name`, placed after the labels added before; `secondRow` marks the labels
    // that move below the others when one row cannot hold them all (added after the others).
    QLabel *AddLabel(const char *name, bool secondRow);

    // Whether the line shows two rows at its present width.
    bool TwoRows() const { return twoRows; }

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The width one row of every label needs.
    int OneRowWidth() const;
    // The rows chosen for the present width and texts.
    void Arrange();

    QHBoxLayout *rows[2] = {};
    std::vector<QLabel *> first, second;
    bool twoRows = false;
};
