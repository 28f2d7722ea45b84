/*
 * Draws the symbols and explanatory diagrams of the GUI in code and hands them out as images by
 * name. A table filled at the first request maps a name to a size, a ground and a paint closure;
 * NamedPicture looks the name up, Render runs the closure on a fresh image, and the result is
 * cached, so a name is painted once. The closures share helpers for labels, arrows, suns and
 * hatched layers, and small factories inside Table turn a few parameters into whole families of
 * pictures. Render gives each closure the same starting pen and font, whereas Layers changes pen
 * and brush for whatever is drawn after it.
 */
#include "gui/resources/Pictures.h"

#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>
#include <functional>

#include "gui/resources/PatternTiles.h"

namespace kvgui {

namespace {

using Paint = std::function<void(QPainter &, int w, int h)>;

// Recipe of one picture: the pixel size, the ground and the closure that draws it. Nothing is
// painted while the recipe is stored; Render passes w and h back into the closure, so many
// closures place their shapes relative to the edges.
struct Picture {
    int w, h;
    bool opaque; // white ground; otherwise transparent (symbols over charts and buttons)
    Paint paint;
};

// Starting pen colour of every picture and the default of Label and Arrow, so a change here
// recolours most outlines and texts at once.
const QColor Ink(40, 40, 40);
const QColor Warm(230, 120, 40);
const QColor Cold(60, 120, 200);
const QColor Wall(200, 200, 200);
const QColor Soil(150, 110, 70);
const QColor Glass(120, 190, 240);

// Turns a recipe into an image. Pen, font and antialiasing are set before the closure runs, so a
// closure that sets nothing draws 1.5 px lines in Ink without a fill. Text drawing needs a running
// QGuiApplication.
QImage Render(const Picture &p) {
    QImage image(p.w, p.h, QImage::Format_ARGB32);
    // The pixels of a new QImage are uninitialised, so the transparent case has to be filled as
    // well.
    image.fill(p.opaque ? QColor(Qt::white) : QColor(Qt::transparent));
    QPainter g(&image);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(Ink, 1.5));
    QFont font = g.font();
    // The text grows with the picture but stays at 9 px or more: height 120 gives 120 / 9 = 13 px,
    // height 100 gives 11, and height 48 would give 5 and is raised to 9.
    font.setPixelSize(std::max(9, p.h / 9));
    g.setFont(font);
    p.paint(g, p.w, p.h);
    // The painter has to finish before the image it draws on is handed back.
    g.end();
    return image;
}

// Centres the text on `at` in a box of 60 by 20 px, so callers give the middle of the text and not
// its baseline. A text that does not fit the box is cut off at its edge. The painter's pen is
// restored for the caller.
void Label(QPainter &g, QPointF at, const QString &text, QColor color = Ink) {
    g.save();
    g.setPen(color);
    g.drawText(QRectF(at.x() - 30, at.y() - 10, 60, 20), Qt::AlignCenter, text);
    g.restore();
}

// Draws a line with a filled triangular head whose tip lies exactly on `to`. Pen and brush are
// restored, so it can be called in the middle of a drawing without disturbing the shapes that
// follow.
void Arrow(QPainter &g, QPointF from, QPointF to, QColor color = Ink) {
    g.save();
    g.setPen(QPen(color, 1.5));
    g.setBrush(color);
    g.drawLine(from, to);
    const QLineF line(to, from);
    // The angle belongs to the direction from the tip back to the start, with dy negated because y
    // grows downwards on the image. The two barbs sit 6 px from the tip, 30 degrees either side of
    // the shaft. For an arrow pointing right they land about 5.2 px behind the tip, 3 px above and
    // 3 px below the shaft.
    const double a = std::atan2(-line.dy(), line.dx());
    const double s = 6;
    const QPointF p1 = to + QPointF(std::sin(a + M_PI / 3) * s, std::cos(a + M_PI / 3) * s);
    const QPointF p2 =
        to + QPointF(std::sin(a + M_PI - M_PI / 3) * s, std::cos(a + M_PI - M_PI / 3) * s);
    g.drawPolygon(QPolygonF({to, p1, p2}));
    g.restore();
}

// A sun: disc with eight rays.
void Sun(QPainter &g, QPointF c, double r, QColor fill, QColor line) {
    // All measures derive from r: the disc has 0.55 r and the rays run from 0.75 r to r, which
    // leaves a gap around the disc. The line width is r / 5 but at least 1 px, so r = 7.5 gives
    // 1.5 and r = 4.5 would give 0.9 and is raised to 1. The pen's half width reaches slightly
    // beyond r.
    g.save();
    g.setPen(QPen(line, std::max(1.0, r / 5)));
    g.setBrush(fill);
    g.drawEllipse(c, r * 0.55, r * 0.55);
    for (int k = 0; k < 8; ++k) {
        const double a = k * M_PI / 4;
        g.drawLine(c + QPointF(std::cos(a), std::sin(a)) * r * 0.75,
                   c + QPointF(std::cos(a), std::sin(a)) * r);
    }
    g.restore();
}

// A layered element: bands across `r`, horizontal bands when `horizontal`, the inside band (the
// first layer) marked warm on the side named by `insideFirst`.
void Layers(QPainter &g, const QRectF &r, bool horizontal, bool insideFirst) {
    // Tile numbers of the three bands, listed from the inside layer outwards. The middle one takes
    // 0.4 of the thickness and the outer two 0.3 each, so the shares add up to 1; a changed share
    // must be changed in both places below.
    const int tiles[] = {5, 18, 12};
    for (int k = 0; k < 3; ++k) {
        // k is the position from the top or left, t the layer drawn there. With insideFirst false
        // the order is 2, 1, 0, which puts the inside layer last, at the bottom or right.
        const int t = insideFirst ? k : 2 - k;
        const double share = t == 1 ? 0.4 : 0.3;
        // Sum of the shares of the bands already drawn: 0 for the first, 0.3 for the second and
        // 0.7 for the third. In an element 10 px thick the bands start at 0, 3 and 7 px.
        double start = 0;
        for (int j = 0; j < k; ++j) {
            const int tj = insideFirst ? j : 2 - j;
            start += tj == 1 ? 0.4 : 0.3;
        }
        const QRectF band =
            horizontal
                ? QRectF(r.left(), r.top() + start * r.height(), r.width(), share * r.height())
                : QRectF(r.left() + start * r.width(), r.top(), share * r.width(), r.height());
        // The plain fill comes first, so Wall shows wherever the hatching brush leaves the ground
        // uncovered.
        g.fillRect(band, Wall);
        // LayerPatternBrush expects a layer's pattern code, which is the tile number plus 9: tiles
        // 5, 18 and 12 become codes 14, 27 and 21.
        g.fillRect(band, LayerPatternBrush(tiles[t] + 9, QColor(90, 90, 90)));
        // This pen and the empty brush stay set after the function returns. Callers that go on
        // drawing their own lines or filled shapes must set theirs again after Layers.
        g.setPen(QPen(Ink, 1));
        g.setBrush(Qt::NoBrush);
        g.drawRect(band);
    }
}

// Ground hatching: a light earth fill with tile 29 (pattern code 38) over it in the Soil colour.
// It works with fillRect alone and so leaves the painter's pen and brush as they were.
void Soilband(QPainter &g, const QRectF &r) {
    g.fillRect(r, QColor(215, 190, 160));
    g.fillRect(r, LayerPatternBrush(29 + 9, Soil));
}

// A right-angled triangle with legs along the bottom and the right side; `mark` names the side
// the shape computes (drawn red) and the labels name its given parts.
void Triangle(QPainter &g, int w, int h, const QString &angleAt, const QString &given,
              const QString &result) {
    // The right angle is at b, bottom right, and the angle a° is at a, bottom left. In a 160 by
    // 120 picture the corners are (20, 100), (140, 100) and (140, 20).
    const QPointF a(20, h - 20), b(w - 20, h - 20), c(w - 20, 20);
    g.setBrush(QColor(235, 240, 250));
    g.drawPolygon(QPolygonF({a, b, c}));
    g.setBrush(Qt::NoBrush);
    g.drawRect(QRectF(b.x() - 10, b.y() - 10, 10, 10));
    // Maps a side's name to its line; any name other than "base" and "height" gives the
    // hypotenuse, which is how "hyp" works.
    const auto side = [&](const QString &name) -> QLineF {
        if (name == "base")
            return QLineF(a, b);
        if (name == "height")
            return QLineF(b, c);
        return QLineF(a, c);
    };
    // The result side is drawn again in red over the outline, so this has to come after the
    // polygon.
    g.save();
    g.setPen(QPen(Qt::red, 2.5));
    g.drawLine(side(result));
    g.restore();
    const QLineF given_ = side(given);
    if (!angleAt.isEmpty())
        Label(g, given_.pointAt(0.5) + (given == "base" ? QPointF(0, 10) : QPointF(12, 0)), "b");
    // Only whether angleAt is empty counts, its text is not drawn. With an angle the picture shows
    // a° and one given side b; without one it shows both legs as a and b, and `given` has no
    // influence on the labels.
    if (!angleAt.isEmpty()) {
        // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock,
        // hence the factor 16 here and in the other arcs. The 30 degrees are a fixed value close
        // to the drawn angle of about 34 degrees, not computed from the corners.
        g.drawArc(QRectF(a.x() - 22, a.y() - 22, 44, 44), 0, 30 * 16);
        Label(g, a + QPointF(34, -8), "a°");
    } else {
        Label(g, QLineF(a, b).pointAt(0.5) + QPointF(0, 10), "a");
        Label(g, QLineF(b, c).pointAt(0.5) + QPointF(12, 0), "b");
    }
}

// Returns the table of all recipes and fills it on the first call; later calls find it non-empty
// and return at once. The closures run long after this function has returned, so they must capture
// locals by value and never by reference. Assigning a name twice would silently keep the later
// recipe.
QHash<QString, Picture> &Table() {
    static QHash<QString, Picture> table;
    if (!table.isEmpty())
        return table;

    // ---- Sun and daylight-saving symbols of the charts
    table["img_Sun"] = {16, 16, false, [](QPainter &g, int w, int) {
                            Sun(g, QPointF(w / 2.0, w / 2.0), 7.5, QColor(255, 200, 0), Warm);
                        }};
    // The keys are case sensitive, and some differ only in case: img_Sun and img_sun, img_Sun1 and
    // img_sun1, img_Sun2 and img_sun2 are different pictures.
    table["img_sun"] = {16, 16, false, [](QPainter &g, int w, int) {
                            Sun(g, QPointF(w / 2.0, w / 2.0), 7.5, QColor(255, 220, 80),
                                QColor(255, 160, 0));
                        }};
    table["img_sun1"] = {16, 16, false, [](QPainter &g, int w, int) { // dark charts
                             Sun(g, QPointF(w / 2.0, w / 2.0), 7.5, Qt::transparent, Qt::white);
                         }};
    table["img_sun2"] = {16, 16, false, [](QPainter &g, int w, int) { // light charts
                             Sun(g, QPointF(w / 2.0, w / 2.0), 7.5, Qt::transparent, Qt::black);
                         }};
    table["img_SZ"] = {16, 16, false, [](QPainter &g, int, int) { // daylight saving: clock +1 h
                           g.setBrush(Qt::white);
                           g.drawEllipse(QRectF(1, 1, 14, 14));
                           g.drawLine(QPointF(8, 8), QPointF(8, 3.5));
                           g.drawLine(QPointF(8, 8), QPointF(11.5, 8));
                           g.setPen(QPen(Warm, 1.5));
                           // A negative span runs clockwise, so the arc goes from 60 degrees, at
                           // one o'clock, to 0 degrees, at three o'clock, around the hands'
                           // centre.
                           g.drawArc(QRectF(3, 3, 10, 10), 60 * 16, -60 * 16);
                       }};
    table["img_Sun1"] = {24, 16, false, [](QPainter &g, int w, int h) { // sunrise
                             g.drawLine(0, h - 4, w, h - 4);
                             // The clip ends at the horizon line, y = 12 of 16. The sun is centred
                             // on that line, so just its upper half appears. The clip is lifted
                             // again before the arrow is drawn.
                             g.setClipRect(0, 0, w, h - 4);
                             Sun(g, QPointF(w / 2.0, h - 4), 7, QColor(255, 200, 0), Warm);
                             g.setClipping(false);
                             Arrow(g, QPointF(3, h - 6), QPointF(3, 2), Warm);
                         }};
    table["img_Sun2"] = {24, 16, false, [](QPainter &g, int w, int h) { // sunset
                             g.drawLine(0, h - 4, w, h - 4);
                             g.setClipRect(0, 0, w, h - 4);
                             Sun(g, QPointF(w / 2.0, h - 4), 7, QColor(255, 160, 60), Warm);
                             g.setClipping(false);
                             // Same construction as the sunrise, with the arrow moved to the right
                             // edge, pointing down and in the cold colour.
                             Arrow(g, QPointF(w - 3, 2), QPointF(w - 3, h - 6), Cold);
                         }};

    // ---- Rotation faces of a layered element (layer order as entered, as a floor, as a ceiling)
    const auto rotation = [](bool horizontal, bool insideFirst, bool small) {
        const int s = small ? 24 : 48;
        // The capture by value matters: the flags are parameters of the outer lambda and are gone
        // by the time the picture is painted.
        return Picture{s, s, false, [=](QPainter &g, int w, int h) {
                           // The element is a strip through the middle, 40 percent of the picture
                           // thick. At 48 px a lying element covers y = 14.4 to 33.6, an upright
                           // one the same range in x.
                           const QRectF r = horizontal ? QRectF(2, h * 0.3, w - 4, h * 0.4)
                                                       : QRectF(w * 0.3, 2, w * 0.4, h - 4);
                           Layers(g, r, horizontal, insideFirst);
                           // The warm dot marks the inside and must agree with the layer order
                           // passed to Layers: on top when the inside comes first in a lying
                           // element, below when it comes last. An upright element has its dot on
                           // the left whatever insideFirst says, which fits an inside-first order
                           // only.
                           const QPointF inside =
                               horizontal
                                   ? (insideFirst ? QPointF(w / 2.0, 1) : QPointF(w / 2.0, h - 1))
                                   : QPointF(1, h / 2.0);
                           g.setPen(Qt::NoPen);
                           g.setBrush(Warm);
                           g.drawEllipse(inside, 2.5, 2.5);
                       }};
    };
    // Upright (0a); lying as a ceiling, the inside below (1, 1a); lying as a floor, the inside on
    // top (2, 2a), as the editors name the positions.
    table["img_Rot0a"] = rotation(false, true, true);
    // Names ending in "a" are the small 24 px faces, those without it the 48 px ones.
    table["img_Rot1"] = rotation(true, false, false);
    table["img_Rot1a"] = rotation(true, false, true);
    table["img_Rot2"] = rotation(true, true, false);
    table["img_Rot2a"] = rotation(true, true, true);
    table["img_Resizable"] = {16, 16, false, [](QPainter &g, int w, int h) {
                                  // Three parallel diagonals in the bottom right corner, as on a
                                  // resize grip. For k = 4 the line runs from (14, 10) to (10,
                                  // 14), for k = 12 from (14, 2) to (2, 14).
                                  for (int k = 4; k <= 12; k += 4)
                                      g.drawLine(QPointF(w - 2, h - 2 - k),
                                                 QPointF(w - 2 - k, h - 2));
                              }};

    // ---- The calculator's shapes
    const int SW = 160, SH = 120;
    table["img_D1"] = {
        SW, SH, true, [](QPainter &g, int w, int h) { // circular arc
            // Centre of the circle. The radius is w - 50 = 110 px, so the lower radius ends at x =
            // 140, and the second one, at 45 degrees, ends about 78 px above the centre.
            const QPointF c(30, h - 20);
            g.drawLine(c, c + QPointF(w - 50, 0));
            g.drawLine(c,
                       c + QPointF((w - 50) * std::cos(M_PI / 4), -(w - 50) * std::sin(M_PI / 4)));
            g.save();
            g.setPen(QPen(Qt::red, 2.5));
            // Qt wants the bounding box of the full circle, not of the arc, hence the box of twice
            // the radius around c. The span of 45 degrees has to match the angle of the second
            // radius above.
            g.drawArc(QRectF(c.x() - (w - 50), c.y() - (w - 50), 2 * (w - 50), 2 * (w - 50)), 0,
                      45 * 16);
            g.restore();
            g.drawArc(QRectF(c.x() - 20, c.y() - 20, 40, 40), 0, 45 * 16);
            Label(g, c + QPointF(34, -8), "a°");
            Label(g, c + QPointF((w - 50) / 2.0, 10), "r");
        }};
    // The triangle pictures differ only in these three arguments: angle, given side and red result
    // side. D2 finds the hypotenuse from the base, D5 the height from the hypotenuse, and D4,
    // without an angle, the hypotenuse from both legs.
    table["img_D2"] = {SW, SH, true,
                       [](QPainter &g, int w, int h) { Triangle(g, w, h, "a", "base", "hyp"); }};
    table["img_D3"] = {SW, SH, true,
                       [](QPainter &g, int w, int h) { Triangle(g, w, h, "a", "height", "hyp"); }};
    table["img_D4"] = {SW, SH, true,
                       [](QPainter &g, int w, int h) { Triangle(g, w, h, "", "base", "hyp"); }};
    table["img_D5"] = {SW, SH, true,
                       [](QPainter &g, int w, int h) { Triangle(g, w, h, "a", "hyp", "height"); }};
    table["img_D6"] = {SW, SH, true,
                       [](QPainter &g, int w, int h) { Triangle(g, w, h, "a", "base", "height"); }};
    // Wraps a shape into an opaque 160 by 120 picture with a common fill for all area formulas.
    // The brush is set before the shape runs, so a shape that wants an outline alone has to clear
    // it itself.
    const auto area = [](std::function<void(QPainter &, int, int)> shape) {
        return Picture{160, 120, true, [=](QPainter &g, int w, int h) {
                           g.setBrush(QColor(255, 220, 210));
                           shape(g, w, h);
                       }};
    };
    table["img_A1"] = area([](QPainter &g, int w, int h) { // right-angled triangle
        g.drawPolygon(QPolygonF({QPointF(20, h - 20), QPointF(w - 20, h - 20), QPointF(20, 20)}));
        Label(g, QPointF(w / 2.0, h - 10), "a");
        Label(g, QPointF(10, h / 2.0), "b");
    });
    table["img_A2"] = area([](QPainter &g, int w, int h) { // rhombus with its diagonals
        g.drawPolygon(QPolygonF({QPointF(w / 2.0, 10), QPointF(w - 20, h / 2.0),
                                 QPointF(w / 2.0, h - 10), QPointF(20, h / 2.0)}));
        g.setPen(QPen(Ink, 1, Qt::DashLine));
        g.drawLine(QPointF(20, h / 2.0), QPointF(w - 20, h / 2.0));
        g.drawLine(QPointF(w / 2.0, 10), QPointF(w / 2.0, h - 10));
        Label(g, QPointF(w * 0.7, h / 2.0 - 8), "a");
        Label(g, QPointF(w / 2.0 + 8, h * 0.3), "b");
    });
    table["img_A3"] = area([](QPainter &g, int w, int h) { // trapezium
        g.drawPolygon(QPolygonF(
            {QPointF(15, h - 20), QPointF(w - 15, h - 20), QPointF(w - 50, 20), QPointF(45, 20)}));
        g.setPen(QPen(Ink, 1, Qt::DashLine));
        // The dashed height drops from the top left corner at x = 45 straight down to the base
        // line; it is the measure labelled b.
        g.drawLine(QPointF(45, 20), QPointF(45, h - 20));
        Label(g, QPointF(w / 2.0, h - 10), "a");
        Label(g, QPointF(w / 2.0, 10), "c");
        Label(g, QPointF(35, h / 2.0), "b");
    });
    table["img_A4"] = area([](QPainter &g, int w, int h) { // circle
        g.drawEllipse(QPointF(w / 2.0, h / 2.0), 45, 45);
        g.drawLine(QPointF(w / 2.0, h / 2.0), QPointF(w / 2.0 + 45, h / 2.0));
        Label(g, QPointF(w / 2.0 + 22, h / 2.0 - 8), "r");
    });
    table["img_A5"] = area([](QPainter &g, int w, int h) { // circle sector
        // The circle around (80, 60) has a radius of 50 px, and the sector covers 30 to 130
        // degrees. The label a° is placed 10 px below the sector's tip.
        g.drawPie(QRectF(w / 2.0 - 50, h - 110, 100, 100), 30 * 16, 100 * 16);
        Label(g, QPointF(w / 2.0, h - 50), "a°");
        Label(g, QPointF(w / 2.0 + 30, h - 85), "r");
    });
    table["img_A6"] = area([](QPainter &g, int w, int h) { // circle segment
        g.drawChord(QRectF(w / 2.0 - 55, 10, 110, 110), 30 * 16, 120 * 16);
        // The segment keeps its fill, while the dashed pie over it shows only the two radii and
        // the arc. Without clearing the brush the pie would be filled too and the segment would no
        // longer stand out.
        g.setBrush(Qt::NoBrush);
        g.setPen(QPen(Ink, 1, Qt::DashLine));
        g.drawPie(QRectF(w / 2.0 - 55, 10, 110, 110), 30 * 16, 120 * 16);
        Label(g, QPointF(w / 2.0, 58), "a°");
        Label(g, QPointF(w / 2.0 + 32, 46), "r");
        // The coordinates of this picture are fixed for a height of 120, so h is not needed, but
        // the signature is given by `area`.
        Q_UNUSED(h);
    });
    // Counterpart of `area` for the volume formulas, with the same size but a green fill.
    const auto volume = [](std::function<void(QPainter &, int, int)> shape) {
        return Picture{160, 120, true, [=](QPainter &g, int w, int h) {
                           g.setBrush(QColor(220, 235, 210));
                           shape(g, w, h);
                       }};
    };
    table["img_V1"] = volume([](QPainter &g, int w, int h) { // truncated pyramid
        // Both polygons list their corners in the same order, front left, front right, back right,
        // back left. The loop below relies on this when it joins corner k of the base to corner k
        // of the top.
        const QPolygonF bottom({QPointF(20, h - 20), QPointF(w - 40, h - 20),
                                QPointF(w - 20, h - 35), QPointF(40, h - 35)});
        const QPolygonF top(
            {QPointF(55, 30), QPointF(w - 70, 30), QPointF(w - 60, 22), QPointF(65, 22)});
        g.drawPolygon(bottom);
        g.drawPolygon(top);
        for (int k = 0; k < 4; ++k)
            g.drawLine(bottom[k], top[k]);
        Label(g, QPointF(w / 2.0, h - 10), "G1");
        Label(g, QPointF(w / 2.0, 12), "G2");
        Label(g, QPointF(w - 12, h / 2.0), "h");
    });
    // Draws a body standing on a circle of radius r1 with a top circle of radius r2: equal radii
    // give a cylinder, different ones a cone. The result is itself a paint function, meant to be
    // wrapped by `volume`.
    const auto solid = [](double r1, double r2, bool sphere) {
        return [=](QPainter &g, int w, int h) {
            const double cx = w / 2.0, yb = h - 20, yt = 25;
            // The dashed circle hints at the full sphere. Its centre and its radius of 60 are
            // fixed and not derived from r1 and r2, so it has to be adjusted by hand if the radii
            // change.
            if (sphere) {
                g.save();
                g.setBrush(Qt::NoBrush);
                g.setPen(QPen(Ink, 1, Qt::DashLine));
                g.drawEllipse(QPointF(cx, yt + 40), 60, 60);
                g.restore();
            }
            g.drawLine(QPointF(cx - r1, yb), QPointF(cx - r2, yt));
            g.drawLine(QPointF(cx + r1, yb), QPointF(cx + r2, yt));
            g.drawEllipse(QPointF(cx, yb), r1, r1 / 4);
            // A top radius below 1 px stands for a point: the top ellipse and the label r2 are
            // left out. The spherical segment uses this with r2 = 0.1.
            if (r2 >= 1)
                g.drawEllipse(QPointF(cx, yt), r2, r2 / 4);
            // The radius line comes after the base ellipse, whose fill would otherwise cover it.
            g.drawLine(QPointF(cx, yb), QPointF(cx + r1, yb));
            // The index is needed only when there are two different radii: 55 and 30 give r1 and
            // r2, while 40 and 40, or 50 and 0.1, give a plain r.
            Label(g, QPointF(cx + r1 / 2, yb + 10), r2 >= 1 && r2 != r1 ? "r1" : "r");
            if (r2 >= 1 && r2 != r1)
                Label(g, QPointF(cx + r2 / 2, yt - 10), "r2");
            Label(g, QPointF(cx + std::max(r1, r2) + 12, (yb + yt) / 2), "h");
        };
    };
    table["img_V2"] = volume(solid(40, 40, false)); // cylinder
    table["img_V3"] = volume(solid(55, 30, false)); // truncated cone
    table["img_V4"] = volume(solid(50, 0.1, true)); // spherical segment
    table["img_V5"] = volume(solid(55, 40, true));  // spherical zone

    // ---- The wall library's function buttons: an entry from the library into the editor, from
    // the editor into the library, into every marked element, deleted, and the library saved.
    // The library is a row of book spines, an editor a window with its title bar.
    const auto books = [](QPainter &g, double x, double h) {
        const QColor spines[] = {QColor(170, 70, 60), QColor(70, 110, 170), QColor(90, 150, 80)};
        for (int k = 0; k < 3; ++k) {
            g.setBrush(spines[k]);
            // The middle spine is 2 px taller at the top, yet all three end at the same level:
            // with h = 18 it spans y = 2 to 16, the others 4 to 16. The row is 12 px wide.
            g.drawRect(QRectF(x + 4 * k, 2 + (k == 1 ? 0 : 2), 4, h - (k == 1 ? 4 : 6)));
        }
    };
    const auto editor = [](QPainter &g, QRectF r) {
        g.setBrush(Qt::white);
        g.drawRect(r);
        // The title bar is filled after the frame and so covers the frame's upper line.
        g.fillRect(QRectF(r.left(), r.top(), r.width(), 4), Cold);
        g.drawLine(QPointF(r.left() + 2, r.top() + 7), QPointF(r.right() - 2, r.top() + 7));
        g.drawLine(QPointF(r.left() + 2, r.top() + 10), QPointF(r.right() - 4, r.top() + 10));
    };
    // Builds one button picture: the books on the left, and on the right what happens to them.
    // books and editor are captured as copies because they are locals of Table. The books end at x
    // = 13, which leaves the space from 15 on for the arrow and the window.
    const auto function = [=](int kind) {
        return Picture{36, 18, false, [=](QPainter &g, int w, int h) {
                           g.setPen(QPen(Ink, 1));
                           books(g, 1, h);
                           switch (kind) {
                           case 1: // into the editor
                               Arrow(g, QPointF(15, h / 2.0), QPointF(23, h / 2.0), Warm);
                               editor(g, QRectF(24, 2, w - 25, h - 4));
                               break;
                           case 2: // from the editor
                               editor(g, QRectF(24, 2, w - 25, h - 4));
                               Arrow(g, QPointF(23, h / 2.0), QPointF(15, h / 2.0), Warm);
                               break;
                           case 3: // into every marked editor
                               Arrow(g, QPointF(15, h / 2.0), QPointF(21, h / 2.0), Warm);
                               // The rear window is drawn first, so the front one, shifted 5 px
                               // left and 4 px down, overlaps it.
                               editor(g, QRectF(27, 1, w - 28, h - 6));
                               editor(g, QRectF(22, 5, w - 28, h - 6));
                               break;
                           case 4: // deleted
                               g.setPen(QPen(QColor(200, 40, 40), 2.5));
                               g.drawLine(QPointF(20, 3), QPointF(32, h - 3));
                               g.drawLine(QPointF(32, 3), QPointF(20, h - 3));
                               break;
                           default: // saved
                               g.setBrush(QColor(70, 100, 160));
                               g.drawRect(QRectF(20, 1, 15, 15));
                               g.setBrush(Qt::white);
                               g.drawRect(QRectF(23, 1, 9, 5));
                               g.drawRect(QRectF(23, 10, 9, 6));
                           }
                       }};
    };
    // Gives the keys WallLib/img_1 to WallLib/img_5. The slash is simply part of the name, and
    // kind 5 reaches the default branch, the saved library.
    for (int k = 1; k <= 5; ++k)
        table[QString("WallLib/img_%1").arg(k)] = function(k);

    // ---- Ground and between-zones elements
    const auto zones = [](bool horizontal) {
        return Picture{
            120, 90, true, [=](QPainter &g, int w, int h) {
                const QColor one(255, 225, 200), two(210, 230, 250);
                if (horizontal) {
                    // The zones and the element meet without a gap: at w = 120 the first zone
                    // covers x = 4 to 54, the element 54 to 66 and the second zone 66 to 116.
                    g.fillRect(QRectF(4, 4, w / 2.0 - 10, h - 8), one);
                    g.fillRect(QRectF(w / 2.0 + 6, 4, w / 2.0 - 10, h - 8), two);
                    // `horizontal` has opposite senses here: for the picture it is the direction
                    // from zone to zone, for Layers it says that the bands lie flat. Zones side by
                    // side therefore need an upright element, and zones above each other a lying
                    // one.
                    Layers(g, QRectF(w / 2.0 - 6, 4, 12, h - 8), false, true);
                    Arrow(g, QPointF(w / 4.0, h / 2.0), QPointF(w * 0.75, h / 2.0), Warm);
                } else {
                    g.fillRect(QRectF(4, 4, w - 8, h / 2.0 - 10), one);
                    g.fillRect(QRectF(4, h / 2.0 + 6, w - 8, h / 2.0 - 10), two);
                    Layers(g, QRectF(4, h / 2.0 - 6, w - 8, 12), true, true);
                    Arrow(g, QPointF(w / 2.0, h / 4.0), QPointF(w / 2.0, h * 0.75), Warm);
                }
                Label(g, horizontal ? QPointF(w / 4.0, 16) : QPointF(w / 2.0, 14), "Zone 1");
                Label(g, horizontal ? QPointF(w * 0.75, 16) : QPointF(w / 2.0, h - 14), "Zone 2");
            }};
    };
    table["img_horizontalCoupling"] = zones(true);
    table["img_verticalCoupling"] = zones(false);
    // Element faces seen from the zone: a wall, a floor on the ground, a ceiling.
    const auto face = [](int kind) {
        // The element sits where the viewer in the zone would find it: the wall in the middle, the
        // floor near the bottom edge with its inside on top, the ceiling near the top edge with
        // its inside below.
        return Picture{48, 48, false, [=](QPainter &g, int w, int h) {
                           if (kind == 0)
                               Layers(g, QRectF(w / 2.0 - 6, 2, 12, h - 4), false, true);
                           else
                               Layers(g, QRectF(2, kind == 1 ? h - 16 : 4, w - 4, 12), true,
                                      kind == 1);
                       }};
    };
    table["img_BCwall"] = face(0);
    table["img_BCground"] = face(1);
    table["img_BCceiling"] = face(2);
    // The boundary pictures by boundary kind (1 air at the zone's temperature, 2 identical
    // conditions, 3 adiabatic) and layer rotation ("", "b" floor, "a" ceiling).
    const auto boundary = [](int kind, int rotation) {
        return Picture{
            96, 72, true, [=](QPainter &g, int w, int h) {
                const bool horizontal = rotation != 0;
                const QRectF element = horizontal ? QRectF(6, h / 2.0 - 8, w - 12, 16)
                                                  : QRectF(w / 2.0 - 8, 6, 16, h - 12);
                // The whole picture first gets the zone's colour, then the half beyond the element
                // is painted over. For kinds 1 and 2 that is the same colour, since the far side
                // is at the same conditions; only the adiabatic kind turns grey.
                g.fillRect(QRectF(0, 0, w, h), QColor(255, 235, 215));
                // The far side lies to the right of a wall, below a floor (rotation 1) and above a
                // ceiling (rotation 2). Its centre carries the symbol or text of the boundary
                // kind.
                const QRectF beyond = horizontal ? (rotation == 1 ? QRectF(0, h / 2.0, w, h / 2.0)
                                                                  : QRectF(0, 0, w, h / 2.0))
                                                 : QRectF(w / 2.0, 0, w / 2.0, h);
                g.fillRect(beyond, kind == 3 ? QColor(230, 230, 230) : QColor(255, 235, 215));
                // Only the ceiling has its inside below and so needs the reversed order. Walls and
                // floors start with the inside, at the left or on top.
                Layers(g, element, horizontal, rotation != 2);
                const QPointF mid = beyond.center();
                if (kind == 1)
                    Label(g, mid, "Tb = Tz");
                else if (kind == 2)
                    Sun(g, mid, 8, QColor(255, 200, 0), Warm);
                else
                    Label(g, mid, "q = 0");
            }};
    };
    // The index is the rotation passed to `boundary`, so this order must match its meaning: 0
    // upright, 1 floor, 2 ceiling. The loops give nine names, from Ground/img_1 to Ground/img_3a.
    const char *suffix[] = {"", "b", "a"};
    for (int kind = 1; kind <= 3; ++kind)
        for (int rot = 0; rot < 3; ++rot)
            table[QString("Ground/img_%1%2").arg(kind).arg(suffix[rot])] = boundary(kind, rot);
    // Slab on ground after DIN EN ISO 13370, without and with edge insulation, and the basement
    // wall.
    const auto slab = [](int edge) {
        return Picture{160, 100, true, [=](QPainter &g, int w, int h) {
                           // Painted from back to front: the soil starts at y = 50, and the slab,
                           // from 42 to 56, then covers its upper 6 px and appears sunk into the
                           // ground.
                           Soilband(g, QRectF(0, 50, w, h - 50));
                           g.fillRect(QRectF(0, 0, w, 42), QColor(220, 235, 250));
                           Layers(g, QRectF(30, 42, w - 30, 14), true, true);
                           // The order is reversed because the zone lies to the right of this
                           // wall, so its inside layer has to be the rightmost band.
                           Layers(g, QRectF(16, 10, 14, 46), false, false);
                           g.setPen(QPen(Ink, 1));
                           // Edge 1 puts a flat strip directly under the slab, edge 2 an upright
                           // strip reaching 34 px down into the soil; edge 0 adds neither.
                           if (edge == 1) // horizontal edge insulation
                               g.fillRect(QRectF(0, 56, 60, 6), QColor(255, 240, 120));
                           if (edge == 2) // vertical edge insulation
                               g.fillRect(QRectF(10, 56, 6, 34), QColor(255, 240, 120));
                           Label(g, QPointF(w / 2.0 + 15, 26), "Zone");
                           Label(g, QPointF(w / 2.0, h - 12), "ground");
                       }};
    };
    // The plain name and the one with noRD are two keys for the same drawing.
    table["img_Groundplate"] = slab(0);
    table["img_Groundplate_noRD"] = slab(0);
    table["img_Groundplate_horRD"] = slab(1);
    table["img_Groundplate_vertRD"] = slab(2);
    // The floor of a heated basement: the plate lies at the depth z below the ground's surface,
    // the basement wall beside it.
    table["img_BasementGround"] = {
        160, 100, true, [](QPainter &g, int w, int h) {
            // The levels from top to bottom, as y in pixels: the ground's surface, the top of the
            // floor plate and its underside. Soil, wall, plate and the arrow for z are all built
            // from them, so they can be moved here together.
            const double surface = 16, plate = 66, below = 78;
            Soilband(g, QRectF(0, surface, 30, h - surface));
            Soilband(g, QRectF(30, below, w - 30, h - below));
            g.fillRect(QRectF(42, 6, w - 42, plate - 6), QColor(220, 235, 250));
            g.fillRect(QRectF(30, 6, 12, below - 6), Wall);
            g.setPen(QPen(Ink, 1));
            g.setBrush(Qt::NoBrush);
            g.drawRect(QRectF(30, 6, 12, below - 6));
            Layers(g, QRectF(42, plate, w - 42, below - plate), true, true);
            // Layers has left a 1 px pen behind, so the normal width is set again for the surface
            // line.
            g.setPen(QPen(Ink, 1.5));
            g.drawLine(QPointF(0, surface), QPointF(30, surface));
            // Two opposite arrows on the same line make one dimension line with a head at each
            // end, from the ground's surface to the top of the plate.
            Arrow(g, QPointF(14, surface), QPointF(14, plate));
            Arrow(g, QPointF(14, plate), QPointF(14, surface));
            Label(g, QPointF(23, (surface + plate) / 2), "z");
            Label(g, QPointF(w / 2.0 + 20, 34), "Basement");
            Label(g, QPointF(w / 2.0 + 20, h - 11), "ground");
        }};
    table["img_BasementWall"] = {160, 100, true, [](QPainter &g, int w, int h) {
                                     Soilband(g, QRectF(0, 20, 40, h - 20));
                                     g.fillRect(QRectF(54, 20, w - 54, h - 30),
                                                QColor(220, 235, 250));
                                     // Reversed order, as the basement is to the right of the wall
                                     // and the soil to its left.
                                     Layers(g, QRectF(40, 20, 14, h - 20), false, false);
                                     Soilband(g, QRectF(54, h - 10, w - 54, 10));
                                     Arrow(g, QPointF(w - 14, 22), QPointF(w - 14, h - 12));
                                     Label(g, QPointF(w - 26, h / 2.0), "z");
                                     Label(g, QPointF(w / 2.0 + 20, 40), "Basement");
                                 }};

    // ---- Window between zones: the external shading's geometry (angle g, distance a, height
    // h), a section through the window and its horizon or overhang, and the side fins in plan.
    const auto shadingGeometry = [](int kind) {
        return Picture{160, 110, true, [=](QPainter &g, int w, int h) {
                           const QColor sky(225, 238, 250);
                           g.fillRect(QRectF(0, 0, w, h), sky);
                           // The plan view shares nothing but the background with the two sections
                           // below, so it is finished here and returns early.
                           if (kind == 2) { // sidewings, seen from above
                               g.fillRect(QRectF(0, h - 30, w, 30), Wall);
                               g.setBrush(Glass);
                               g.drawRect(QRectF(50, h - 30, 60, 8));
                               g.setBrush(QColor(170, 170, 170));
                               g.drawRect(QRectF(30, 20, 8, h - 50));
                               g.drawRect(QRectF(122, 20, 8, h - 50));
                               Arrow(g, QPointF(80, h - 30), QPointF(38, 20), Warm);
                               // The arc is centred on the middle of the pane at (80, 80) and
                               // opens from the pane's normal, at 90 degrees, towards the left
                               // fin. The angles are fixed numbers and do not follow the fins if
                               // those are moved.
                               g.drawArc(QRectF(50, h - 60, 60, 60), 90 * 16, 40 * 16);
                               Label(g, QPointF(72, h - 64), "g");
                               Label(g, QPointF(44, h - 12), "a");
                               // The distance a is the gap between the fin's inner face at x = 38
                               // and the edge of the pane at x = 50; h stands beside the fin for
                               // its depth.
                               g.drawLine(QPointF(38, h - 18), QPointF(50, h - 18));
                               Label(g, QPointF(18, h / 2.0 - 10), "h");
                               return;
                           }
                           g.fillRect(QRectF(0, h - 14, w, 14), QColor(215, 190, 160));
                           g.fillRect(QRectF(12, 10, 14, h - 24), Wall);
                           g.setBrush(Glass);
                           const QRectF pane(22, 40, 6, 36);
                           g.drawRect(pane);
                           // Point on the pane's outer face at half its height, (28, 58), from
                           // which the angle to the top of the opposite building is shown.
                           const QPointF eye(28, pane.center().y());
                           if (kind == 0) { // a building opposite
                               g.setBrush(QColor(170, 170, 170));
                               // The height h - 44 makes the building end at y = 96, exactly on
                               // the ground strip that starts at h - 14.
                               const QRectF opposite(w - 40, 30, 30, h - 44);
                               g.drawRect(opposite);
                               Arrow(g, eye, opposite.topLeft(), Warm);
                               g.drawLine(eye, QPointF(w - 40, eye.y()));
                               g.drawArc(QRectF(eye.x() - 30, eye.y() - 30, 60, 60), 0, 25 * 16);
                               Label(g, eye + QPointF(44, -6), "g");
                               Label(g, QPointF((eye.x() + w - 40) / 2, h - 24), "a");
                               Label(g, QPointF(w - 50, h / 2.0 + 12), "h");
                           } else { // an overhang above the pane
                               g.setBrush(QColor(170, 170, 170));
                               g.drawRect(QRectF(26, 26, 60, 6));
                               // Lower outer corner of the overhang. The line from here to the
                               // bottom of the pane encloses the angle g with the horizontal.
                               const QPointF edge(86, 32);
                               const QPointF sill(28, pane.bottom());
                               Arrow(g, edge, sill, Warm);
                               g.drawArc(QRectF(sill.x() - 24, sill.y() - 24, 48, 48), 0, 45 * 16);
                               Label(g, sill + QPointF(34, -8), "g");
                               // The letters mean other lengths than in the picture of the
                               // opposite building: a is the gap between the overhang's underside
                               // and the top of the pane, here 8 px, and h is how far the overhang
                               // projects.
                               Label(g, QPointF(40, (32 + pane.top()) / 2), "a");
                               Label(g, QPointF(56, 18), "h");
                           }
                       }};
    };
    table["WinAdj/img_Fh"] = shadingGeometry(0);
    table["WinAdj/img_Fo"] = shadingGeometry(1);
    table["WinAdj/img_Ft"] = shadingGeometry(2);

    // ---- Zone window: residential and non-residential building
    const auto building = [](bool residential, bool chosen) {
        return Picture{
            48, 48, false, [=](QPainter &g, int w, int h) {
                // A chosen button differs from the other one only in this fill; the names ending
                // in 2 are the chosen ones.
                const QColor fill = chosen ? QColor(255, 220, 170) : QColor(230, 230, 230);
                g.setBrush(fill);
                if (residential) {
                    g.drawPolygon(QPolygonF({QPointF(6, h - 4), QPointF(6, 22), QPointF(w / 2.0, 4),
                                             QPointF(w - 6, 22), QPointF(w - 6, h - 4)}));
                    g.setBrush(Glass);
                    g.drawRect(QRectF(12, 26, 8, 8));
                    g.drawRect(QRectF(w - 20, 26, 8, 8));
                } else {
                    g.drawRect(QRectF(8, 4, w - 16, h - 8));
                    g.setBrush(Glass);
                    // Windows of 5 px at a spacing of 8 px. At 48 px y runs through 8, 16, 24 and
                    // 32 and x through 12, 20 and 28, so there are four rows of three.
                    for (int y = 8; y < h - 10; y += 8)
                        for (int x = 12; x < w - 14; x += 8)
                            g.drawRect(QRectF(x, y, 5, 5));
                }
            }};
    };
    table["img_WG"] = building(true, false);
    table["img_NWG"] = building(false, false);
    table["img_WG2"] = building(true, true);
    table["img_NWG2"] = building(false, true);

    // ---- Glyph sources of the main window's buttons
    const auto glyph = [](std::function<void(QPainter &)> draw) {
        // The glyph functions get no size: their coordinates are absolute and made for 20 by 20
        // px, so another size here would not scale them.
        return Picture{20, 20, false, [=](QPainter &g, int, int) { draw(g); }};
    };
    table["bt_Open"] = glyph([](QPainter &g) {
        g.setBrush(QColor(250, 210, 90));
        g.drawPolygon(QPolygonF({QPointF(2, 5), QPointF(8, 5), QPointF(10, 7), QPointF(18, 7),
                                 QPointF(18, 17), QPointF(2, 17)}));
    });
    table["btn_Map"] = glyph([](QPainter &g) {
        g.setBrush(QColor(210, 60, 60));
        QPainterPath pin;
        pin.addEllipse(QPointF(10, 8), 5, 5);
        pin.moveTo(6, 10);
        pin.lineTo(10, 18);
        pin.lineTo(14, 10);
        // Disc and tip overlap. simplified() merges them into one outline; otherwise the default
        // odd-even rule would leave the overlap unfilled and the inner lines would show.
        g.drawPath(pin.simplified());
    });
    table["bt_Chart1"] = glyph([](QPainter &g) {
        g.drawLine(2, 18, 18, 18);
        g.drawLine(2, 2, 2, 18);
        g.setPen(QPen(Cold, 1.8));
        g.drawPolyline(QPolygonF({QPointF(3, 14), QPointF(7, 8), QPointF(11, 11), QPointF(17, 4)}));
    });
    table["bt_Chart2"] = glyph([](QPainter &g) {
        g.drawLine(2, 18, 18, 18);
        g.setBrush(Cold);
        g.drawRect(QRectF(4, 10, 3, 8));
        g.drawRect(QRectF(9, 5, 3, 13));
        g.drawRect(QRectF(14, 12, 3, 6));
    });
    table["bt_Chart3"] = glyph([](QPainter &g) {
        g.setBrush(QColor(120, 170, 230));
        g.drawPolygon(QPolygonF({QPointF(2, 18), QPointF(2, 12), QPointF(8, 6), QPointF(13, 10),
                                 QPointF(18, 4), QPointF(18, 18)}));
    });
    table["bt_Chart4"] = glyph([](QPainter &g) { // duration curve
        g.drawLine(2, 18, 18, 18);
        g.drawLine(2, 2, 2, 18);
        g.setPen(QPen(Warm, 1.8));
        QPainterPath p;
        p.moveTo(3, 3);
        p.cubicTo(6, 12, 12, 15, 18, 16);
        g.setBrush(Qt::NoBrush);
        g.drawPath(p);
    });
    table["bt_Table"] = glyph([](QPainter &g) {
        g.setBrush(Qt::white);
        g.drawRect(QRectF(2, 3, 16, 14));
        g.drawLine(QPointF(2, 7), QPointF(18, 7));
        g.drawLine(QPointF(2, 12), QPointF(18, 12));
        g.drawLine(QPointF(8, 3), QPointF(8, 17));
    });
    table["bt_TLayer"] = glyph([](QPainter &g) { // temperature through the layers
        Layers(g, QRectF(2, 2, 16, 16), false, true);
        // The pen is set after Layers, which leaves its own behind. The curve falls from the
        // inside on the left to the outside on the right, and most steeply in the middle band.
        g.setPen(QPen(Qt::red, 1.8));
        g.drawPolyline(QPolygonF({QPointF(2, 4), QPointF(7, 6), QPointF(12, 14), QPointF(18, 16)}));
    });
    table["bt_DIN"] = glyph([](QPainter &g) {
        QFont f = g.font();
        // Render would give a 20 px glyph its minimum of 9 px; the smaller bold font fits the word
        // into the 18 by 10 px frame.
        f.setPixelSize(8);
        f.setBold(true);
        g.setFont(f);
        g.drawRect(QRectF(1, 5, 18, 10));
        g.drawText(QRectF(1, 5, 18, 10), Qt::AlignCenter, "DIN");
    });
    table["btn_Sum"] = glyph([](QPainter &g) {
        QFont f = g.font();
        f.setPixelSize(16);
        f.setBold(true);
        g.setFont(f);
        // The capital sigma is given by its code point, so it does not depend on the encoding of
        // the source.
        g.drawText(QRectF(0, 0, 20, 20), Qt::AlignCenter, QString(QChar(0x03A3)));
    });
    table["btn_DewPeriod"] = glyph([](QPainter &g) { // condensation period: a drop
        g.setBrush(Cold);
        QPainterPath drop;
        drop.moveTo(10, 2);
        // Two mirrored curves around x = 10, from the tip at the top down to the bottom and back,
        // which closes the outline for the fill.
        drop.cubicTo(16, 10, 16, 18, 10, 18);
        drop.cubicTo(4, 18, 4, 10, 10, 2);
        g.drawPath(drop);
    });
    table["btn_EvapoPeriod"] = glyph([](QPainter &g) { // evaporation period: sun over waves
        Sun(g, QPointF(10, 7), 6, QColor(255, 200, 0), Warm);
        g.setPen(QPen(Cold, 1.5));
        g.setBrush(Qt::NoBrush);
        // The upper half of one ellipse and the lower half of the next meet at (10, 16) and
        // together form one wave.
        g.drawArc(QRectF(2, 14, 8, 4), 0, 180 * 16);
        g.drawArc(QRectF(10, 14, 8, 4), 180 * 16, 180 * 16);
    });
    table["btn_New"] = glyph([](QPainter &g) {
        g.setBrush(Qt::white);
        g.drawPolygon(QPolygonF(
            {QPointF(4, 2), QPointF(12, 2), QPointF(16, 6), QPointF(16, 18), QPointF(4, 18)}));
    });
    table["btn_Save"] = glyph([](QPainter &g) {
        g.setBrush(QColor(70, 100, 160));
        g.drawRect(QRectF(2, 2, 16, 16));
        g.setBrush(Qt::white);
        g.drawRect(QRectF(5, 2, 10, 6));
        g.drawRect(QRectF(5, 11, 10, 7));
    });
    table["btn_X"] = glyph([](QPainter &g) {
        g.setPen(QPen(QColor(200, 40, 40), 2.5));
        g.drawLine(4, 4, 16, 16);
        g.drawLine(16, 4, 4, 16);
    });
    table["btn_Report"] = glyph([](QPainter &g) {
        g.setBrush(Qt::white);
        g.drawRect(QRectF(4, 2, 12, 16));
        // y takes the values 6, 9 and 12, which gives three lines of text; 15 is already past the
        // limit.
        for (int y = 6; y <= 14; y += 3)
            g.drawLine(QPointF(6, y), QPointF(14, y));
    });
    table["btn_Layer"] = glyph([](QPainter &g) { Layers(g, QRectF(2, 2, 16, 16), true, true); });
    table["btn_PMV"] = glyph([](QPainter &g) { // comfort: a person and a thermometer
        g.setBrush(Qt::NoBrush);
        g.drawEllipse(QPointF(7, 4), 2.5, 2.5);
        g.drawLine(QPointF(7, 7), QPointF(7, 13));
        g.drawLine(QPointF(3, 9), QPointF(11, 9));
        g.drawLine(QPointF(7, 13), QPointF(4, 18));
        g.drawLine(QPointF(7, 13), QPointF(10, 18));
        g.setBrush(Qt::red);
        g.drawRect(QRectF(14.5, 3, 2, 10));
        g.drawEllipse(QPointF(15.5, 15), 2.5, 2.5);
    });
    table["btn_CarpetPlot"] = glyph([](QPainter &g) {
        const QColor shades[] = {QColor(40, 80, 200), QColor(80, 180, 220), QColor(240, 220, 80),
                                 QColor(230, 90, 40)};
        g.setPen(Qt::NoPen);
        // Each row shifts the shades by two places: the first row uses 0, 1, 2, 3, the second 2,
        // 3, 0, 1, and then the pattern repeats. The 16 cells of 4 px fill the square from 2 to
        // 18.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                g.fillRect(QRectF(2 + 4 * x, 2 + 4 * y, 4, 4), shades[(x + 2 * y) % 4]);
    });
    table["btn_SWS"] = glyph([](QPainter &g) { // summer heat protection: sun on a house
        g.setBrush(QColor(230, 230, 230));
        g.drawPolygon(QPolygonF(
            {QPointF(2, 18), QPointF(2, 11), QPointF(8, 6), QPointF(14, 11), QPointF(14, 18)}));
        // Drawn after the house, so the sun lies in front of the roof where the two overlap.
        Sun(g, QPointF(15, 5), 4.5, QColor(255, 200, 0), Warm);
    });
    return table;
}

} // namespace

// Lists the names NamedPicture knows without painting any of them. A QHash has no defined order,
// so the names are sorted to give the same list every time.
QStringList NamedPictureNames() {
    QStringList names = Table().keys();
    names.sort();
    return names;
}

// Returns the picture of this name, painted on the first request and taken from the cache
// afterwards. An unknown name gives a null image, which callers can test with isNull(). The copies
// are cheap, as QImage shares its pixels until one of them is changed.
QImage NamedPicture(const QString &name) {
    static QHash<QString, QImage> cache;
    const auto found = cache.constFind(name);
    if (found != cache.constEnd())
        return *found;
    const auto picture = Table().constFind(name);
    // An unknown name is not entered in the cache, so the cache holds only names from the table.
    if (picture == Table().constEnd())
        return QImage();
    return cache[name] = Render(*picture);
}

} // namespace kvgui
