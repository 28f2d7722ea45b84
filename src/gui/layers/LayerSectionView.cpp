/*
 * Paints the cross-section of a layered element and shows it in a panel of fixed size, with a copy
 * command in its context menu. One call of Draw fills two images side by side: the layers' colours
 * go into a small background, the hatching, marks and texts into a larger foreground. It then
 * mixes the two into the picture the user sees, and keeps both raw images and the drawing itself
 * for callers that read them back. The free function at the end places such a view beside the
 * input fields of a page.
 */
#include "gui/layers/LayerSectionView.h"

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPalette>

#include "gui/EditorWidgets.h"
#include "gui/resources/PatternTiles.h"

namespace {

// The colour number holds red in its lowest byte and blue in its third, the reverse of Qt's
// 0xRRGGBB: 0x0000FF gives red, 0xFF0000 gives blue.
QColor ColourOf(int bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

// Brush styles 0 to 7 in the order of the layer records: solid, clear, horizontal, vertical,
// forward diagonal, backward diagonal, cross, diagonal cross.
Qt::BrushStyle StyleOf(int pattern) {
    static const Qt::BrushStyle styles[] = {Qt::SolidPattern, Qt::NoBrush,         Qt::HorPattern,
                                            Qt::VerPattern,   Qt::FDiagPattern,    Qt::BDiagPattern,
                                            Qt::CrossPattern, Qt::DiagCrossPattern};
    if (pattern >= 0 && pattern < 8)
        return styles[pattern];
    return Qt::SolidPattern;
}

// The section's right and bottom edges lie one past the last pixel, while a QRect made of two
// points includes its second point. Hence the minus one: x1 = 0 and x2 = 10 cover the pixels 0 to
// 9, a width of 10.
QRect RectOf(const kv::SectionRect &r) {
    return QRect(QPoint(r.x1, r.y1), QPoint(r.x2 - 1, r.y2 - 1));
}

} // namespace

TLayerSectionView::TLayerSectionView(QWidget *parent) : QWidget(parent) {
    setObjectName("panelGraphik");
    setFixedSize(400, 375);
    m_ImageBG = new QLabel(this);
    m_ImageBG->setObjectName("m_ImageBG");
    m_ImageBG->setGeometry(0, 0, 125, 160);
    m_Image = new QLabel(this);
    m_Image->setObjectName("m_Image");
    m_Image->setGeometry(0, 0, 400, 375);
    m_Image->setContextMenuPolicy(Qt::CustomContextMenu);
    ZA_PopupSchicht = new QMenu(this);
    ZA_PopupSchicht->setObjectName("ZA_PopupSchicht");
    QAction *copy = ZA_PopupSchicht->addAction("Copy graphic to clipboard");
    copy->setObjectName("MenuItem11");
    connect(copy, &QAction::triggered, this, [this] { CopyToClipboard(); });
    connect(m_Image, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { ZA_PopupSchicht->popup(m_Image->mapToGlobal(p)); });
    bg_ = QImage(125, 160, QImage::Format_RGB32);
    fg_ = QImage(400, 375, QImage::Format_RGB32);
}

void TLayerSectionView::Draw(const kv::SectionDrawing &d) {
    drawing_ = d;
    const QColor face = palette().color(QPalette::Button);
    bg_.fill(face);
    fg_.fill(Qt::white);
    QPainter b(&bg_);
    QPainter f(&fg_);
    QFont font("Arial", 7);
    font.setBold(true);
    f.setFont(font);
    f.setPen(QColor(96, 96, 96));
    if (d.noArea) {
        f.setPen(Qt::red);
        f.drawText(50, 70 + 10, "No area defined !");
    } else {
        for (const kv::SectionBand &band : d.bands) {
            const QRect r = RectOf(band.rect);
            // A negative background colour stands for no colour of the layer's own; the band then
            // takes the button colour of the palette, the same as the area around it.
            const QColor back = band.backgroundColour < 0 ? face : ColourOf(band.backgroundColour);
            b.setPen(Qt::black);
            b.setBrush(back);
            b.drawRect(r);
            f.setPen(Qt::black);
            f.fillRect(r, Qt::white);
            // A tile is black on white: its white lets the layer's colour on the background
            // show through.
            if (band.pattern > 9)
                f.setBrush(kvgui::LayerPatternBrush(band.pattern, Qt::black));
            else
                f.setBrush(QBrush(ColourOf(band.foregroundColour), StyleOf(band.pattern)));
            f.drawRect(r);
        }
        f.setBrush(Qt::black);
        for (const kv::SectionRect &m : d.marks)
            f.fillRect(RectOf(m), Qt::black);
        f.setPen(QColor(96, 96, 96));
    }
    for (const kv::SectionText &t : d.texts)
        f.drawText(t.x, t.y + 9, QString::fromStdString(t.text));
    b.end();
    f.end();
    m_ImageBG->setPixmap(QPixmap::fromImage(bg_));
    // The foreground lets the background show through its white pixels.
    QImage shown = fg_;
    // The loops run over the smaller background, so the foreground beyond 125 x 160 stays as
    // drawn, its white included.
    for (int y = 0; y < bg_.height(); ++y)
        for (int x = 0; x < bg_.width(); ++x)
            if (shown.pixel(x, y) == qRgb(255, 255, 255))
                shown.setPixel(x, y, bg_.pixel(x, y));
    m_Image->setPixmap(QPixmap::fromImage(shown));
}

void TLayerSectionView::CopyToClipboard() const {
    // The label's pixmap is the mixed picture; neither fg_ nor bg_ alone would show hatching and
    // colours together.
    QApplication::clipboard()->setImage(m_Image->pixmap().toImage());
}

TLayerSectionView *PlaceSectionBesideValues(QWidget *page, QBoxLayout *lay, QBoxLayout *left) {
    auto *lower = new QHBoxLayout;
    left->addStretch(1);
    lower->addLayout(left, 1);
    auto *view = new TLayerSectionView(page);
    lower->addWidget(view);
    lay->addLayout(lower, 1);
    kvgui::ScrollWhatItHolds(page, "scroll_Layer");
    kvgui::SideBySideWhereTheyFit(lower);
    return view;
}
