#pragma once
#include <QImage>
#include <QLabel>

// A picture (a plan, a photograph) drawn as large as the label's room allows, whole and in its
// proportions, and drawn again whenever the room changes: the layout gives the label its room,
// the picture asks for none. Without a picture the label shows its text.
class TPictureLabel : public QLabel {
public:
    explicit TPictureLabel(QWidget *parent = nullptr);

    // Shows `picture`; a null picture clears the label for its text.
    void SetPicture(const QImage &picture);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void Fit();
    QImage picture_;
};
