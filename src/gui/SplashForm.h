#pragma once
#include <QElapsedTimer>
#include <QWidget>

// The splash window. Creating it records the start folder: the working directory at program
// start, the base of every library and help path.
class SplashForm : public QWidget {
    Q_OBJECT
public:
    explicit SplashForm(QWidget *parent = nullptr);

    // The working directory when the splash was created, without a trailing separator.
    QString startFolder() const { return folder; }

    // Closes the splash once it has been up for `minimumMs` (at once when it has been longer),
    // without blocking the event loop. The main window calls it with 2000 when it is shown.
    void closeWhenShownFor(int minimumMs);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString folder;
    QElapsedTimer shownFor;
};
