// Draws the start window's preview picture of a project template.
//
//   template_preview TEMPLATE.kvd PICTURE.jpg
//
// The picture (400 x 300, JPEG) shows the template's title and every zone as a plan: a box whose
// sides carry the zone's external walls by orientation (north up), their windows as light blue
// bars in proportion to the glazed share of the side, a roof as a hatched box, ground elements
// as a brown band and elements between zones as a dashed line to the other zone.
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

namespace {

struct Side {
    double wall = 0;   // length of external wall on this side
    double glazed = 0; // width of the windows on it
};

struct Zone {
    QString name;
    // The index order matches what SideOf returns and the order of the edges in DrawZone, so the
    // three must change together.
    Side sides[4]; // north, east, south, west
    bool roof = false;
    bool ground = false;
    bool roofWindow = false;
};

struct Project {
    QString name;
    std::vector<Zone> zones;
    // Each pair holds zero-based positions in zones, in the order the zones are read. Read rejects
    // only negative numbers; main checks the upper bound before drawing.
    std::vector<std::pair<int, int>> links; // elements between zones
};

// Everything after the first '=' is kept, so a value may itself contain '='. A line without one
// gives an empty value.
QString ValueOf(const QString &line) { return line.section('=', 1).trimmed(); }
QString KeyOf(const QString &line) { return line.section('=', 0, 0).trimmed(); }

// Rounds to the nearest quarter turn. Adding 360 first makes angles down to -360 usable: -90
// becomes 270 and gives 3. The final % 4 brings the top of the circle back to north: 350 / 90
// rounds to 4, which becomes 0. A tie goes up, so 45 counts as east.
int SideOf(double orient) {
    const int q = static_cast<int>(std::lround(std::fmod(orient + 360.0, 360.0) / 90.0)) % 4;
    return q; // 0 north, 1 east, 2 south, 3 west
}

// Reads line by line, with a stack of open blocks deciding where a key belongs. A file that can't
// be opened gives an empty Project, which main reports as having no zone.
Project Read(const QString &file) {
    Project p;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return p;
    QTextStream in(&f);
    QStringList stack;
    double orient = 0, slope = 90, length = 0;    // the external element being read
    double wOrient = 0, wSlope = 90, wLength = 0; // the window being read
    int zone1 = -1, zone2 = -1;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith("BEGIN ")) {
            const QString block = line.mid(6).trimmed();
            stack.push_back(block);
            // The zone is added when its block opens, so the elements that follow can reach it
            // through zones.back().
            if (block == "NODE_ZONE")
                p.zones.emplace_back();
            if (block == "OPAK_ELEMENT") {
                orient = 0;
                slope = 90;
                length = 0;
            }
            if (block == "TRANS_ELEMENT") {
                // A window starts with the orientation and slope last read for the opaque element,
                // so it lands on the same side unless it has its own DEG_ORIENT or DEG_SLOPE.
                wOrient = orient;
                wSlope = slope;
                wLength = 0;
            }
            if (block == "BOUNDARY_ELEMENT" && !p.zones.empty())
                p.zones.back().ground = true;
            // Resetting both ends means that an element naming only one zone adds no link at its
            // END.
            if (block == "ADJOPAK_ELEMENT")
                zone1 = zone2 = -1;
            continue;
        }
        if (line.startsWith("END ")) {
            // The stack, not the name after END, tells which block closes. A surplus END gives an
            // empty name and matches nothing.
            const QString block = stack.isEmpty() ? QString() : stack.takeLast();
            // The element is booked only when it closes, because its keys may come in any order.
            // Slopes below 60 count as roof and add nothing to the wall lengths.
            if (block == "OPAK_ELEMENT" && !p.zones.empty()) {
                Zone &z = p.zones.back();
                if (slope < 60)
                    z.roof = true;
                else
                    z.sides[SideOf(orient)].wall += length;
            }
            if (block == "TRANS_ELEMENT" && !p.zones.empty()) {
                Zone &z = p.zones.back();
                if (wSlope < 60)
                    z.roofWindow = true;
                else
                    z.sides[SideOf(wOrient)].glazed += wLength;
            }
            if (block == "ADJOPAK_ELEMENT" && zone1 >= 0 && zone2 >= 0)
                p.links.emplace_back(zone1, zone2);
            continue;
        }
        const QString key = KeyOf(line);
        // Only the innermost block receives a key, so a NAME inside a nested element can't
        // overwrite the zone's name.
        const QString top = stack.isEmpty() ? QString() : stack.back();
        if (top == "PROJECT" && key == "NAME")
            p.name = ValueOf(line);
        else if (top == "NODE_ZONE" && key == "NAME")
            p.zones.back().name = ValueOf(line);
        else if (top == "OPAK_ELEMENT" || top == "TRANS_ELEMENT") {
            const bool window = top == "TRANS_ELEMENT";
            if (key == "DEG_ORIENT")
                (window ? wOrient : orient) = ValueOf(line).toDouble();
            else if (key == "DEG_SLOPE")
                (window ? wSlope : slope) = ValueOf(line).toDouble();
            else if (key == "L")
                (window ? wLength : length) = ValueOf(line).toDouble();
        } else if (top == "ADJOPAK_ELEMENT") {
            if (key == "ZONE1")
                zone1 = ValueOf(line).toInt();
            else if (key == "ZONE2")
                zone2 = ValueOf(line).toInt();
        }
    }
    return p;
}

// Expects the painter to have no brush set, or the outline's drawRect would fill over the roof
// hatching. Walls are drawn after the dotted outline and cover it where they exist.
void DrawZone(QPainter &g, const Zone &z, const QRectF &r) {
    if (z.roof) {
        g.fillRect(r, QBrush(QColor(200, 120, 90), Qt::BDiagPattern));
    }
    g.setPen(QPen(QColor(160, 160, 160), 1, Qt::DotLine));
    g.drawRect(r);
    const QLineF edges[4] = {{r.topLeft(), r.topRight()},
                             {r.topRight(), r.bottomRight()},
                             {r.bottomRight(), r.bottomLeft()},
                             {r.bottomLeft(), r.topLeft()}};
    for (int s = 0; s < 4; ++s) {
        const Side &side = z.sides[s];
        if (side.wall <= 0)
            continue;
        g.setPen(QPen(QColor(60, 60, 60), 6, Qt::SolidLine, Qt::FlatCap));
        g.drawLine(edges[s]);
        // The wall length is above zero here, so the division is sound. With 10 of wall and 4 of
        // glazing the share is 0.4, and the bar runs from 0.3 to 0.7 of the side.
        const double share = std::min(1.0, side.glazed / side.wall);
        if (share > 0) {
            const QPointF mid = edges[s].pointAt(0.5);
            const QPointF half = (edges[s].p2() - edges[s].p1()) * (share / 2);
            g.setPen(QPen(QColor(120, 190, 240), 6, Qt::SolidLine, Qt::FlatCap));
            g.drawLine(QLineF(mid - half, mid + half));
        }
    }
    if (z.ground) {
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(150, 110, 70));
        g.drawRect(QRectF(r.left() + 6, r.bottom() - 14, r.width() - 12, 8));
        g.setBrush(Qt::NoBrush);
    }
    if (z.roofWindow) {
        g.setPen(QPen(QColor(120, 190, 240), 1));
        g.setBrush(QColor(120, 190, 240));
        g.drawRect(QRectF(r.center().x() - 10, r.center().y() + 8, 20, 14));
        g.setBrush(Qt::NoBrush);
    }
    g.setPen(Qt::black);
    QFont font = g.font();
    font.setPixelSize(14);
    g.setFont(font);
    g.drawText(r.adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap, z.name);
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: template_preview TEMPLATE.kvd PICTURE.jpg\n");
        return 2;
    }
    // Must be set before QGuiApplication is constructed, which picks the platform plugin;
    // offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const Project p = Read(QString::fromLocal8Bit(argv[1]));
    if (p.zones.empty()) {
        std::fprintf(stderr, "template_preview: no zone in %s\n", argv[1]);
        return 1;
    }
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter g(&image);
    g.setRenderHint(QPainter::Antialiasing);
    QFont font = g.font();
    font.setPixelSize(18);
    font.setBold(true);
    g.setFont(font);
    g.setPen(QColor(30, 60, 110));
    // Shows the part after the first colon, or the whole name if nothing follows one.
    QString title = p.name.section(':', 1).trimmed();
    if (title.isEmpty())
        title = p.name;
    g.drawText(QRectF(10, 6, 380, 30), Qt::AlignCenter, title);
    // Zones side by side, at most three in a row.
    const int n = static_cast<int>(p.zones.size());
    // At least one zone exists here, so columns can't be zero. Five zones give 3 columns and 2
    // rows of 120 x 120 cells, each box shrunk to 96 x 100.
    const int columns = std::min(n, 3);
    const int rows = (n + columns - 1) / columns;
    const double cellW = 360.0 / columns, cellH = 240.0 / rows;
    std::vector<QRectF> boxes;
    for (int i = 0; i < n; ++i) {
        const QRectF cell(20 + (i % columns) * cellW, 48 + (i / columns) * cellH, cellW, cellH);
        boxes.push_back(cell.adjusted(12, 10, -12, -10));
    }
    // Links go from centre to centre and are drawn before the boxes, whose white fill then hides
    // all but the stretches between them.
    for (const auto &[a, b] : p.links) {
        if (a < 0 || b < 0 || a >= n || b >= n)
            continue;
        g.setPen(QPen(QColor(230, 140, 40), 3, Qt::DashLine));
        g.drawLine(boxes[a].center(), boxes[b].center());
    }
    for (int i = 0; i < n; ++i) {
        g.setBrush(Qt::white);
        g.setPen(Qt::NoPen);
        g.drawRect(boxes[i]);
        // DrawZone relies on this being cleared.
        g.setBrush(Qt::NoBrush);
        DrawZone(g, p.zones[i], boxes[i]);
    }
    // North arrow.
    g.setPen(QPen(Qt::black, 2));
    g.drawLine(QPointF(20, 40), QPointF(20, 14));
    g.drawLine(QPointF(20, 14), QPointF(15, 22));
    g.drawLine(QPointF(20, 14), QPointF(25, 22));
    font.setPixelSize(12);
    // DrawZone left its own font on the painter, so the bold one is set again at a smaller size.
    g.setFont(font);
    g.drawText(QPointF(27, 38), "N");
    // Painting has to be finished before the image is saved.
    g.end();
    // The format is given explicitly, so the picture is JPEG whatever the file's extension.
    if (!image.save(QString::fromLocal8Bit(argv[2]), "JPG", 90)) {
        std::fprintf(stderr, "template_preview: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
