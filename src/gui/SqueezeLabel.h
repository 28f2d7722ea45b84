#pragma once
#include <QLabel>

// A one-line title whose runs of blanks align its unit in a column. It keeps its text as given;
// where the layout grants less than the full width, the blank runs are drawn shorter (down to
// three blanks), and only a title that does not fit even so is cut at its end with an ellipsis.
// Its size hint is the width with the runs shortened, so the alignment never widens its page.
class TSqueezeLabel : public QLabel {
    Q_OBJECT
public:
    explicit TSqueezeLabel(const QString &text, QWidget *parent = nullptr);

    // The text as drawn at the label's present width.
    QString Shown() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A file's path on one line. Where the layout grants less than the whole path, it is cut at its
// start with an ellipsis, so that the file's name stays in view; the tooltip holds the whole
// path. It asks for the whole path's width but takes what is left.
class TPathLabel : public QLabel {
    Q_OBJECT
public:
    explicit TPathLabel(QWidget *parent = nullptr);

    // Shows `path`, and the whole of it in the tooltip.
    void SetPath(const QString &path);
    // The path as drawn at the label's present width.
    QString Shown() const;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
