#pragma once
// The cross-section of a layered element on the construction page: the background image
// `m_ImageBG` (125 x 160) with the layers' colours and the foreground `m_Image` (400 x 375) with
// their hatching, the marks and the texts; white pixels of the foreground let the background
// show through.
#include <QImage>
#include <QWidget>

#include "core/opaque/LayerSectionDrawing.h"

class QBoxLayout;
class QLabel;
class QMenu;

class TLayerSectionView : public QWidget {
    Q_OBJECT
public:
    explicit TLayerSectionView(QWidget *parent = nullptr);
    void Draw(const kv::SectionDrawing &drawing);
    const QImage &Background() const { return bg_; }
    const QImage &Foreground() const { return fg_; }
    const kv::SectionDrawing &Drawing() const { return drawing_; }
    // "Copy graphic to clipboard".
    void CopyToClipboard() const;

    QLabel *m_ImageBG = nullptr;
    QLabel *m_Image = nullptr;
    QMenu *ZA_PopupSchicht = nullptr;

private:
    QImage bg_, fg_;
    kv::SectionDrawing drawing_;
};

// The construction page's lower part: the values (`left`, ending in a stretch) beside the section
// drawing, added to the page's layout `lay`. In a low window the page scrolls rather
// than press the grid and the drawing together; in a narrow one the drawing goes below the values.
TLayerSectionView *PlaceSectionBesideValues(QWidget *page, QBoxLayout *lay, QBoxLayout *left);
