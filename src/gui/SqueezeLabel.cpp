/*
 * Three labels that fit their text to the width they have while text() keeps it whole. Each
 * computes the fitted text in Shown() and paints it in its own paintEvent, so the fit follows the
 * font and size at that moment. One narrows runs of blanks before it cuts the end, one cuts a path
 * at its start, and one cuts the end and offers the full text as a tool tip.
 */
#include "gui/SqueezeLabel.h"

#include <QPainter>
#include <QRegularExpression>
#include <QStyle>

namespace {

// The text with every run of three or more blanks cut to at most `run` blanks.
QString Squeezed(const QString &text, int run) {
    static const QRegularExpression blanks(" {3,}");
    QString out;
    qsizetype from = 0;
    for (auto it = blanks.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out += text.mid(from, m.capturedStart() - from);
        // With `run` 5, eight blanks become five and four stay four; a run is not cut below three.
        out += QString(std::min<qsizetype>(m.capturedLength(), std::max(3, run)), ' ');
        from = m.capturedEnd();
    }
    return out + text.mid(from);
}

int LongestRun(const QString &text) {
    int longest = 0, run = 0;
    for (const QChar c : text) {
        run = c == ' ' ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

} // namespace

TSqueezeLabel::TSqueezeLabel(const QString &text, QWidget *parent) : QLabel(text, parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QString TSqueezeLabel::Shown() const {
    const QString full = text();
    const QFontMetrics fm(font());
    const int room = contentsRect().width();
    // Starts at the longest run, where the text is unchanged, and gives up one blank at a time
    // until it fits. With no run of three or more the loop is skipped and just the elision below
    // applies.
    for (int run = LongestRun(full); run >= 3; --run) {
        const QString s = Squeezed(full, run);
        if (fm.horizontalAdvance(s) <= room)
            return s;
    }
    return fm.elidedText(Squeezed(full, 3), Qt::ElideRight, room);
}

QSize TSqueezeLabel::sizeHint() const {
    const QFontMetrics fm(font());
    const QMargins m = contentsMargins();
    // Asks for the width of the fully squeezed text, so a layout that grants the hint leaves room
    // for it without elision.
    return QSize(fm.horizontalAdvance(Squeezed(text(), 3)) + m.left() + m.right() + 2,
                 QLabel::sizeHint().height());
}

QSize TSqueezeLabel::minimumSizeHint() const { return sizeHint(); }

void TSqueezeLabel::paintEvent(QPaintEvent *) {
    QPainter p(this);
    style()->drawItemText(&p, contentsRect(), int(alignment()), palette(), isEnabled(), Shown(),
                          foregroundRole());
}

TPathLabel::TPathLabel(QWidget *parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }

void TPathLabel::SetPath(const QString &path) {
    setText(path);
    setToolTip(path);
}

QString TPathLabel::Shown() const {
    // Eliding on the left keeps the end of the path, with the file name, in view.
    return QFontMetrics(font()).elidedText(text(), Qt::ElideLeft, contentsRect().width());
}

// A minimum width of 0 keeps a long path from forcing the window wider.
QSize TPathLabel::minimumSizeHint() const { return {0, QLabel::minimumSizeHint().height()}; }

void TPathLabel::paintEvent(QPaintEvent *) {
    QPainter p(this);
    style()->drawItemText(&p, contentsRect(), int(alignment()), palette(), isEnabled(), Shown(),
                          foregroundRole());
}

TShortenedLabel::TShortenedLabel(QWidget *parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QString TShortenedLabel::Shown() const {
    return QFontMetrics(font()).elidedText(text(), Qt::ElideRight, contentsRect().width());
}

QSize TShortenedLabel::minimumSizeHint() const {
    const QString least = text().trimmed().left(1) + QChar(0x2026);
    const QMargins m = contentsMargins();
    const int width = QFontMetrics(font()).horizontalAdvance(least) + m.left() + m.right();
    // The least width is the first character and an ellipsis, but a text of one character is
    // narrower than that, so the size hint caps it.
    return {std::min(width, sizeHint().width()), QLabel::minimumSizeHint().height()};
}

void TShortenedLabel::KeepToolTip() {
    // The tool tip is set only while the text is cut, and is emptied once it fits again.
    const QString tip = Shown() == text() ? QString() : text();
    if (toolTip() != tip)
        setToolTip(tip);
}

void TShortenedLabel::paintEvent(QPaintEvent *) {
    // A new text is painted before it can be pointed at.
    KeepToolTip();
    QPainter p(this);
    // QLabel's own paintEvent is not called, so the frame has to be drawn here.
    drawFrame(&p);
    style()->drawItemText(&p, contentsRect(), int(alignment()), palette(), isEnabled(), Shown(),
                          foregroundRole());
}

void TShortenedLabel::resizeEvent(QResizeEvent *event) {
    QLabel::resizeEvent(event);
    // A new width can cut the text or make it whole, which decides whether a tip is needed.
    KeepToolTip();
}
