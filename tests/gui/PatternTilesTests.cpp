// The layers' section hatchings: size limits, black on white, the general 45 degree hatch, and
// the brush a layer is drawn with repeating the tile in the layer's ink.
#include <gtest/gtest.h>

#include <QPainter>
#include <set>

#include "gui/resources/PatternTiles.h"

namespace {

// Checks the hatchings pixel by pixel, from the bare tiles to a painted area. BlackPixels tells
// the blank tile from the drawn ones, the diagonal is compared with its formula, and the brush is
// judged by counting ink and ground colours after a fill.
int BlackPixels(const QImage &image) {
    int black = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            black += qGray(image.pixel(x, y)) < 128;
    return black;
}

} // namespace

TEST(PatternTiles, EveryTileIsBlackOnWhiteWithinItsSizeLimits) {
    std::set<QByteArray> seen;
    for (int n = 0; n < kvgui::PatternTileCount; ++n) {
        SCOPED_TRACE(n);
        const QImage tile = kvgui::PatternTile(n);
        ASSERT_FALSE(tile.isNull());
        EXPECT_GE(tile.width(), 4);
        EXPECT_LE(tile.width(), 38);
        EXPECT_GE(tile.height(), 4);
        EXPECT_LE(tile.height(), 40);
        for (int y = 0; y < tile.height(); ++y)
            for (int x = 0; x < tile.width(); ++x) {
                const QRgb p = tile.pixel(x, y);
                ASSERT_TRUE(p == qRgb(0, 0, 0) || p == qRgb(255, 255, 255)) << x << "," << y;
            }
        // Tile 0 is the blank one: wholly white, and kept out of the comparison between hatchings.
        if (n == 0) {
            EXPECT_EQ(BlackPixels(tile), 0);
            continue;
        }
        EXPECT_GT(BlackPixels(tile), 0);
        // Each hatching is told apart from every other.
        QByteArray key(reinterpret_cast<const char *>(tile.constBits()), tile.sizeInBytes());
        // Bytes alone do not fix the shape: at four bytes a pixel, 4 x 8 and 8 x 4 both take 128.
        key += QByteArray::number(tile.width());
        EXPECT_TRUE(seen.insert(key).second);
    }
    EXPECT_EQ(kvgui::PatternTile(33).size(), kvgui::PatternTile(0).size());
}

TEST(PatternTiles, TileOneIsTheGeneralDiagonalHatch) {
    const QImage tile = kvgui::PatternTile(1);
    ASSERT_EQ(tile.size(), QSize(8, 8));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(qGray(tile.pixel(x, y)) < 128, x + y == 7) << x << "," << y;
}

TEST(PatternTiles, LayerBrushRepeatsTheTileOfItsCodeInTheInk) {
    // A code's tile number is the code less 9, so 10 gives tile 1 and 41 gives tile 32; the codes
    // just outside have no tile.
    EXPECT_TRUE(kvgui::PatternTileOfCode(9).isNull());
    EXPECT_TRUE(kvgui::PatternTileOfCode(42).isNull());
    EXPECT_EQ(kvgui::PatternTileOfCode(10), kvgui::PatternTile(1));
    EXPECT_EQ(kvgui::PatternTileOfCode(41), kvgui::PatternTile(32));

    QImage area(32, 32, QImage::Format_RGB32);
    // Yellow must show between the lines: a brush that painted the tile's white would leave none.
    area.fill(Qt::yellow);
    QPainter g(&area);
    g.fillRect(area.rect(), kvgui::LayerPatternBrush(10, Qt::blue));
    g.end();
    int ink = 0, ground = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const QRgb p = area.pixel(x, y);
            ink += p == qRgb(0, 0, 255);
            ground += p == qRgb(255, 255, 0);
        }
    // Four repeats of the 8 x 8 diagonal in each direction: 8 inked pixels per tile.
    EXPECT_EQ(ink, 16 * 8);
    // 1024 - 128 = 896 pixels stay yellow; with the 128 blue ones that is the whole area, so no
    // blended colour occurs.
    EXPECT_EQ(ground, 32 * 32 - 16 * 8);
    // Codes without a tile can still have a brush: 2 uses a built-in Qt pattern, while 8 draws
    // nothing.
    EXPECT_EQ(kvgui::LayerPatternBrush(2).style(), Qt::HorPattern);
    EXPECT_EQ(kvgui::LayerPatternBrush(8).style(), Qt::NoBrush);
}
