#pragma once
// The map of the test reference year regions on the climate page: a drawing of the country with
// each region filled with the one colour that names its climate file (RegionFileOfColour). The
// drawing is schematic: the regions are the areas nearest to their places.
#include <vector>

namespace kv {

// The picture is square, this many pixels wide and high.
constexpr int RegionMapSize = 333;

// The colour of a pixel (0xRRGGBB): a region's colour inside the country, dark lines on the
// borders, white outside; the small square of the whole country's year at the bottom left.
unsigned RegionMapPixel(int x, int y);
// The whole picture row by row, each pixel as RegionMapPixel gives it, in one sweep: the outline
// is walked once a row, not for every pixel and its neighbours.
std::vector<unsigned> RegionMapPixels();

// The summer climate regions of DIN 4108-2 on the same drawing: every test reference year region
// in the colour of its summer region (A summer-cool: the coasts and the high uplands, the Swabian
// Jura and the alpine edge; C summer-hot: the upper Rhine valley and the lower Neckar; B moderate:
// the rest), borders only where the summer region changes, white outside. Schematic, like the map
// it is drawn from.
inline constexpr unsigned ClimateRegionColourA = 0xA7ADC9;
inline constexpr unsigned ClimateRegionColourB = 0x96BB8C;
inline constexpr unsigned ClimateRegionColourC = 0xECE706;
unsigned ClimateRegionMapPixel(int x, int y);
// The whole summer picture from the whole region picture (RegionMapPixels), each pixel as
// ClimateRegionMapPixel gives it.
std::vector<unsigned> ClimateRegionMapPixels(const std::vector<unsigned> &regionMap);

} // namespace kv
