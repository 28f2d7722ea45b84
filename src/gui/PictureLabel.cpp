/*
 * Keeps the picture at full size and scales each fit from it, so repeated resizing loses no
 * sharpness.
 */
#include "gui/PictureLabel.h"

#include <QPixmap>
#include <QResizeEvent>

TPictureLabel::TPictureLabel(QWidget *parent) : QLabel(parent) {
    // Ignored size hints keep the fitted pixmap from driving the layout.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    setAlignment(Qt::AlignCenter);
}

void TPictureLabel::SetPicture(const QImage &picture) {
    picture_ = picture;
    if (picture_.isNull())
        setPixmap(QPixmap());
    else
        Fit();
}

void TPictureLabel::resizeEvent(QResizeEvent *event) {
    QLabel::resizeEvent(event);
    Fit();
}

void TPictureLabel::Fit() {
    const QSize room = contentsRect().size();
    if (picture_.isNull() || room.isEmpty())
        return;
    // Drawn at the screen's own pixels, so that a scaled screen shows it sharp.
    const qreal ratio = devicePixelRatioF();
    QPixmap shown = QPixmap::fromImage(
        picture_.scaled(room * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // At ratio 2, a 200 x 100 room gets up to 400 x 200 pixels.
    shown.setDevicePixelRatio(ratio);
    setPixmap(shown);
}
