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

// A label of one line that never cuts its text silently: where the layout grants less than the
// whole text, the text is shortened at its end with an ellipsis and the tooltip holds the whole
// text. It asks for the whole text's width but takes what is left, down to its first letter.
class TShortenedLabel : public QLabel {
    Q_OBJECT
public:
    explicit TShortenedLabel(QWidget *parent = nullptr);

    // The text as drawn at the label's present width.
    QString Shown() const;

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The tooltip follows what is drawn: the whole text where it is shortened, none where whole.
    void KeepToolTip();
};
