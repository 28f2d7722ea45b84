#include "gui/resources/PatternTiles.h"

#include <QBitmap>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>

namespace kvgui {

namespace {

// A white tile of w x h with black ink, drawn by `paint`. Lines are drawn without smoothing so
// that the tile repeats without seams and stays black and white.
template <typename Paint> QImage Tile(int w, int h, Paint paint) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter g(&image);
    g.setPen(QPen(Qt::black, 1));
    g.setBrush(Qt::black);
    paint(g, w, h);
    g.end();
    return image;
}

// Parallel 45 degree lines every `step` pixels on a square tile, rising to the right.
void Rising(QPainter &g, int size, int step) {
    for (int k = -size; k < 2 * size; k += step)
        g.drawLine(k, size - 1, k + size - 1, 0);
}

void Falling(QPainter &g, int size, int step) {
    for (int k = -size; k < 2 * size; k += step)
        g.drawLine(k, 0, k + size - 1, size - 1);
}

void Dots(QPainter &g, const std::initializer_list<QPoint> points) {
    for (const QPoint &p : points)
        g.drawPoint(p);
}

QImage Make(int n) {
    switch (n) {
    case 1: // general section: 45 degree lines
        return Tile(8, 8, [](QPainter &g, int, int) { Rising(g, 8, 8); });
    case 2: // general section, second material: the other direction
        return Tile(8, 8, [](QPainter &g, int, int) { Falling(g, 8, 8); });
    case 3: // concrete: gravel stipple with small stones
        return Tile(16, 16, [](QPainter &g, int, int) {
            Dots(g, {{1, 2}, {6, 1}, {11, 4}, {3, 9}, {9, 10}, {14, 13}, {5, 14}, {13, 7}});
            g.drawPolygon(QPolygon({QPoint(7, 5), QPoint(9, 5), QPoint(8, 7)}));
            g.drawPolygon(QPolygon({QPoint(1, 12), QPoint(3, 12), QPoint(2, 14)}));
        });
    case 4: // reinforced concrete: 45 degree lines with stipple
        return Tile(16, 16, [](QPainter &g, int, int) {
            Rising(g, 16, 8);
            Dots(g, {{3, 3}, {11, 6}, {6, 12}, {13, 13}});
        });
    case 5: // plaster, screed, mortar: fine stipple
        return Tile(12, 12, [](QPainter &g, int, int) {
            Dots(g, {{1, 1}, {7, 3}, {4, 6}, {10, 8}, {2, 10}, {8, 11}});
        });
    case 6: // mortar, dense stipple
        return Tile(6, 6, [](QPainter &g, int, int) { Dots(g, {{1, 1}, {4, 4}}); });
    case 7: // cross hatching
        return Tile(8, 8, [](QPainter &g, int, int) {
            Rising(g, 8, 8);
            Falling(g, 8, 8);
        });
    case 8: // double 45 degree lines
        return Tile(12, 12, [](QPainter &g, int, int) {
            Rising(g, 12, 12);
            g.translate(2, 0);
            Rising(g, 12, 12);
        });
    case 9: // brick bond in elevation
        return Tile(16, 8, [](QPainter &g, int w, int) {
            g.drawLine(0, 0, w - 1, 0);
            g.drawLine(0, 4, w - 1, 4);
            g.drawLine(0, 0, 0, 3);
            g.drawLine(8, 4, 8, 7);
        });
    case 10: // horizontal lines
        return Tile(12, 12, [](QPainter &g, int w, int) {
            g.drawLine(0, 2, w - 1, 2);
            g.drawLine(0, 8, w - 1, 8);
        });
    case 11: // vertical lines
        return Tile(12, 12, [](QPainter &g, int, int h) {
            g.drawLine(2, 0, 2, h - 1);
            g.drawLine(8, 0, 8, h - 1);
        });
    case 12: // brickwork: dense 45 degree lines
        return Tile(10, 10, [](QPainter &g, int, int) { Rising(g, 10, 5); });
    case 13: // thin diagonal cross, wide
        return Tile(16, 16, [](QPainter &g, int, int) {
            Rising(g, 16, 16);
            Falling(g, 16, 16);
        });
    case 14: // natural stone: irregular joints
        return Tile(20, 20, [](QPainter &g, int, int) {
            g.drawPolyline(QPolygon({QPoint(0, 6), QPoint(7, 4), QPoint(12, 9), QPoint(19, 6)}));
            g.drawPolyline(QPolygon({QPoint(0, 16), QPoint(5, 15), QPoint(9, 19)}));
            g.drawLine(12, 9, 14, 17);
            g.drawPolyline(QPolygon({QPoint(14, 17), QPoint(19, 16)}));
        });
    case 15: // square grid
        return Tile(10, 10, [](QPainter &g, int w, int h) {
            g.drawLine(0, 0, w - 1, 0);
            g.drawLine(0, 0, 0, h - 1);
        });
    case 16: // dashed horizontal lines
        return Tile(24, 12, [](QPainter &g, int, int) {
            g.drawLine(0, 3, 9, 3);
            g.drawLine(12, 9, 21, 9);
        });
    case 17: // gravel: small rings
        return Tile(16, 16, [](QPainter &g, int, int) {
            g.setBrush(Qt::NoBrush);
            g.drawEllipse(2, 2, 4, 4);
            g.drawEllipse(9, 8, 5, 5);
        });
    case 18: // insulation: zigzag across the layer
        return Tile(24, 12, [](QPainter &g, int, int) {
            g.drawPolyline(QPolygon(
                {QPoint(0, 11), QPoint(6, 0), QPoint(12, 11), QPoint(18, 0), QPoint(24, 11)}));
        });
    case 19: // soft insulation: loops
        return Tile(24, 16, [](QPainter &g, int, int) {
            g.setBrush(Qt::NoBrush);
            g.drawArc(0, 2, 12, 12, 0, 180 * 16);
            g.drawArc(12, 2, 12, 12, 180 * 16, 180 * 16);
        });
    case 20: // short horizontal dashes
        return Tile(16, 16, [](QPainter &g, int, int) {
            g.drawLine(1, 4, 6, 4);
            g.drawLine(9, 12, 14, 12);
        });
    case 21: // dot grid
        return Tile(20, 20, [](QPainter &g, int, int) {
            g.drawRect(4, 4, 1, 1);
            g.drawRect(14, 14, 1, 1);
        });
    case 22: // structural panels: lines with ticks
        return Tile(20, 10, [](QPainter &g, int w, int) {
            g.drawLine(0, 2, w - 1, 2);
            g.drawLine(0, 7, w - 1, 7);
            g.drawLine(5, 2, 7, 7);
            g.drawLine(15, 2, 17, 7);
        });
    case 23: // wood in cross section: growth rings
        return Tile(24, 24, [](QPainter &g, int, int) {
            g.setBrush(Qt::NoBrush);
            g.drawEllipse(4, 4, 16, 16);
            g.drawEllipse(8, 8, 8, 8);
            g.drawLine(0, 0, 23, 23);
        });
    case 24: // wood grain, fine
        return Tile(24, 8, [](QPainter &g, int, int) {
            g.drawPolyline(QPolygon({QPoint(0, 2), QPoint(8, 1), QPoint(16, 3), QPoint(23, 2)}));
            g.drawPolyline(QPolygon({QPoint(0, 6), QPoint(10, 5), QPoint(23, 6)}));
        });
    case 25: // wood: grain along the layer
        return Tile(30, 16, [](QPainter &g, int, int) {
            g.setBrush(Qt::NoBrush);
            QPainterPath path;
            path.moveTo(0, 4);
            path.cubicTo(8, 1, 20, 7, 29, 4);
            path.moveTo(0, 12);
            path.cubicTo(10, 9, 18, 15, 29, 12);
            g.drawPath(path);
        });
    case 26: // glass: short diagonal pairs
        return Tile(16, 16, [](QPainter &g, int, int) {
            g.drawLine(2, 9, 6, 5);
            g.drawLine(4, 10, 8, 6);
        });
    case 27: // metal: dense lines
        return Tile(4, 4, [](QPainter &g, int, int) { Rising(g, 4, 2); });
    case 28: // membranes and coatings: a dark band
        return Tile(12, 6, [](QPainter &g, int w, int) { g.fillRect(0, 1, w, 3, Qt::black); });
    case 29: // soil
        return Tile(38, 40, [](QPainter &g, int, int) {
            for (int k = 0; k < 38; k += 8)
                g.drawLine(k, 39, k + 6, 33);
            Dots(g, {{5, 5}, {17, 12}, {29, 7}, {11, 22}, {25, 26}, {34, 18}});
        });
    case 30: // water: horizontal waves
        return Tile(24, 12, [](QPainter &g, int, int) {
            g.setBrush(Qt::NoBrush);
            g.drawArc(0, 3, 12, 6, 0, 180 * 16);
            g.drawArc(12, 3, 12, 6, 180 * 16, 180 * 16);
        });
    case 31: // diamonds
        return Tile(20, 20, [](QPainter &g, int, int) {
            g.setBrush(Qt::NoBrush);
            g.drawPolygon(QPolygon({QPoint(10, 2), QPoint(18, 10), QPoint(10, 18), QPoint(2, 10)}));
        });
    case 32: // small checks
        return Tile(16, 16, [](QPainter &g, int, int) {
            g.fillRect(0, 0, 4, 4, Qt::black);
            g.fillRect(8, 8, 4, 4, Qt::black);
        });
    default:
        return Tile(4, 4, [](QPainter &, int, int) {});
    }
}

} // namespace

QImage PatternTile(int n) {
    static QImage tiles[PatternTileCount];
    if (n < 0 || n >= PatternTileCount)
        n = 0;
    if (tiles[n].isNull())
        tiles[n] = Make(n);
    return tiles[n];
}

QImage PatternTileOfCode(int patternCode) {
    if (patternCode < 10 || patternCode > 41)
        return QImage();
    return PatternTile(patternCode - 9);
}

QBrush LayerPatternBrush(int patternCode, const QColor &ink) {
    static const Qt::BrushStyle Styles[] = {Qt::NoBrush,      Qt::NoBrush,         Qt::HorPattern,
                                            Qt::VerPattern,   Qt::FDiagPattern,    Qt::BDiagPattern,
                                            Qt::CrossPattern, Qt::DiagCrossPattern};
    if (patternCode >= 0 && patternCode <= 7)
        return QBrush(ink, Styles[patternCode]);
    const QImage tile = PatternTileOfCode(patternCode);
    if (tile.isNull())
        return QBrush(Qt::NoBrush);
    // The tile's black pixels become the ink; its white stays transparent over the layer colour.
    const QBitmap mask = QBitmap::fromImage(
        tile.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither), Qt::ThresholdDither);
    QBrush brush(ink);
    brush.setTexture(mask);
    return brush;
}

} // namespace kvgui
