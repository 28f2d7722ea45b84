#pragma once
#include <QBrush>
#include <QColor>
#include <QImage>

// The section hatchings of the layers: tile 0 is the empty picture, tiles 1 to 32 are black on
// white repeats after the conventions of DIN ISO 128-50 (45 degree lines for a general section,
// stipple for plaster and concrete, a zigzag for insulation, grain for wood, a dark band for
// membranes ...). A layer's pattern code 10 to 41 names tile code - 9; codes 0 to 7 are plain
// brush styles.
namespace kvgui {

inline constexpr int PatternTileCount = 33; // 0 to 32

// Tile n (0 to 32); an index outside gives the empty tile.
QImage PatternTile(int n);

// The tile of a layer's pattern code (10 to 41), or a null image for any other code.
QImage PatternTileOfCode(int patternCode);

// The brush a layer is drawn with: its pattern in `ink` on `color` for codes 10 to 41, the Qt
// brush style of codes 0 to 7 in `ink` over `color` (drawn by the caller as two fills), and a
// plain `color` for every other code.
QBrush LayerPatternBrush(int patternCode, const QColor &ink = Qt::black);

} // namespace kvgui
