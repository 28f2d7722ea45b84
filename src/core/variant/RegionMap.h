#pragma once
// The map of the test reference year regions on the climate page: a drawing of the country with
// each region filled with the one colour that names its climate file (RegionFileOfColour). The
// drawing is schematic: the regions are the areas nearest to their places.
namespace kv {

// The picture is square, this many pixels wide and high.
constexpr int RegionMapSize = 333;

// The colour of a pixel (0xRRGGBB): a region's colour inside the country, dark lines on the
// borders, white outside; the small square of the whole country's year at the bottom left.
unsigned RegionMapPixel(int x, int y);

} // namespace kv
