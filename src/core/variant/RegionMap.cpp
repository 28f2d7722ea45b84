#include "core/variant/RegionMap.h"

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace kv {

namespace {

struct Geo {
    double lon, lat;
};

// Longitude and latitude to the picture: 5.5 .. 15.5 degrees east over 290 pixels from x 20,
// 55.2 .. 47.2 degrees north over 320 pixels from y 5.
double MapX(double lon) { return 20 + (lon - 5.5) / 10.0 * 290; }
double MapY(double lat) { return 5 + (55.2 - lat) / 8.0 * 320; }

// The country's outline, clockwise from the north-west.
const Geo kOutline[] = {
    {8.3, 55.05},  {9.4, 54.85},  {10.0, 54.5},  {11.0, 54.45}, {11.0, 53.95},  {12.0, 54.2},
    {13.0, 54.45}, {13.4, 54.65}, {14.2, 53.95}, {14.4, 53.3},  {14.15, 52.85}, {14.7, 52.1},
    {15.0, 51.3},  {14.8, 50.85}, {14.3, 51.05}, {12.9, 50.4},  {12.1, 50.25},  {12.5, 49.8},
    {12.6, 49.35}, {13.8, 48.8},  {13.0, 48.25}, {13.0, 47.5},  {12.2, 47.7},   {11.0, 47.4},
    {10.2, 47.3},  {9.6, 47.55},  {8.6, 47.65},  {7.6, 47.55},  {7.6, 48.1},    {8.1, 48.95},
    {6.4, 49.2},   {6.35, 49.5},  {6.1, 50.1},   {6.4, 50.3},   {6.0, 50.75},   {6.1, 51.2},
    {5.9, 51.85},  {6.8, 52.1},   {7.05, 52.6},  {7.2, 53.25},  {6.9, 53.6},    {8.0, 53.7},
    {8.9, 53.9},   {8.9, 54.3},   {8.6, 54.5},   {8.5, 54.9},
};

// The places the regions are drawn around, with the region's colour (0xRRGGBB).
struct Seed {
    Geo at;
    unsigned colour;
};
const Seed kSeeds[] = {
    {{8.4, 53.5}, 0x75C5F0},                             // 1 North Sea coast
    {{12.3, 54.1}, 0x007CC3},                            // 2 Baltic coast
    {{10.2, 53.3}, 0x4064A4},                            // 3 north-western lowland
    {{13.2, 52.4}, 0x12408A},                            // 4 north-eastern lowland
    {{7.0, 51.5}, 0x495F5F},                             // 5 lower Rhine and Westphalian bay
    {{9.3, 51.3}, 0x3C746B},                             // 6 northern and western uplands
    {{7.4, 50.3}, 0x3C746B},   {{10.6, 51.8}, 0x7BC4A0}, // 7 northern uplands, higher parts
    {{12.9, 50.5}, 0x901E78},                            // 8 high uplands
    {{8.1, 47.95}, 0x901E78},  {{11.2, 51.0}, 0x9168A1}, // 9 Thuringian basin and Saxon hills
    {{13.6, 51.15}, 0x9168A1}, {{11.6, 50.1}, 0xE77817}, // 10 south-eastern uplands
    {{8.5, 49.4}, 0x84C225},                             // 12 upper Rhine valley and lower Neckar
    {{10.6, 49.3}, 0x97AFA0}, // 13 Swabian-Franconian scarps and alpine foreland
    {{12.0, 48.3}, 0x97AFA0},  {{9.4, 48.4}, 0x00923F}, // 14 Swabian Jura and Baar
    {{11.0, 47.6}, 0x99AE6A},                           // 15 alpine edge and valleys
};

constexpr unsigned kWhite = 0xFFFFFF;
constexpr unsigned kBorder = 0x404040;
constexpr unsigned kCoast = 0x202020;
constexpr unsigned kWholeCountry = 0x1F1A17;

constexpr int kOutlineCount = static_cast<int>(sizeof kOutline / sizeof kOutline[0]);
constexpr int kSeedCount = static_cast<int>(sizeof kSeeds / sizeof kSeeds[0]);

// The outline's corners and the seeds on the picture, worked out once: every pixel asks for them.
struct Projected {
    double x[kOutlineCount], y[kOutlineCount];
    double seedX[kSeedCount], seedY[kSeedCount];
};
const Projected &Picture() {
    static const Projected p = [] {
        Projected q{};
        for (int i = 0; i < kOutlineCount; ++i) {
            q.x[i] = MapX(kOutline[i].lon);
            q.y[i] = MapY(kOutline[i].lat);
        }
        for (int i = 0; i < kSeedCount; ++i) {
            q.seedX[i] = MapX(kSeeds[i].at.lon);
            q.seedY[i] = MapY(kSeeds[i].at.lat);
        }
        return q;
    }();
    return p;
}

// Where the outline's edges cross the line at height y: a point of that line lies inside when an
// odd number of crossings lie to its right. One walk of the edges serves a whole row of pixels.
int Crossings(double y, double *at) {
    const Projected &p = Picture();
    int n = 0;
    for (int i = 0, j = kOutlineCount - 1; i < kOutlineCount; j = i++) {
        const double xi = p.x[i], yi = p.y[i], xj = p.x[j], yj = p.y[j];
        if ((yi > y) != (yj > y))
            at[n++] = (xj - xi) * (y - yi) / (yj - yi) + xi;
    }
    return n;
}

bool InsideOf(double x, const double *at, int n) {
    bool in = false;
    for (int k = 0; k < n; ++k)
        if (x < at[k])
            in = !in;
    return in;
}

bool Inside(double x, double y) {
    double at[kOutlineCount];
    return InsideOf(x, at, Crossings(y, at));
}

// The colour of a pixel inside the country, off its outline: its nearest region's, or a border's
// where another region's place is about as near.
unsigned RegionColourAt(double px, double py) {
    const Projected &p = Picture();
    double best = std::numeric_limits<double>::max(), second = best;
    unsigned colour = kWhite, secondColour = kWhite;
    for (int i = 0; i < kSeedCount; ++i) {
        const Seed &s = kSeeds[i];
        const double d = std::hypot(px - p.seedX[i], py - p.seedY[i]);
        if (d < best) {
            if (s.colour != colour) {
                second = best;
                secondColour = colour;
            }
            best = d;
            colour = s.colour;
        } else if (d < second && s.colour != colour) {
            second = d;
            secondColour = s.colour;
        }
    }
    // A pixel about as near to another region's place lies on the border between the two.
    if (secondColour != colour && second - best < 1.2)
        return kBorder;
    return colour;
}

bool InWholeCountryKey(int x, int y) { return x >= 8 && x < 38 && y >= 296 && y < 326; }

} // namespace

unsigned RegionMapPixel(int x, int y) {
    if (x < 0 || y < 0 || x >= RegionMapSize || y >= RegionMapSize)
        return kWhite;
    // The whole country's year: a key square at the bottom left.
    if (InWholeCountryKey(x, y))
        return kWholeCountry;
    const double px = x + 0.5, py = y + 0.5;
    if (!Inside(px, py))
        return kWhite;
    // The outline one pixel wide.
    for (const auto &[dx, dy] : {std::pair{1.0, 0.0}, {-1.0, 0.0}, {0.0, 1.0}, {0.0, -1.0}})
        if (!Inside(px + dx, py + dy))
            return kCoast;
    return RegionColourAt(px, py);
}

std::vector<unsigned> RegionMapPixels() {
    constexpr int n = RegionMapSize;
    // Which pixel centres lie inside, with a frame of one pixel around the picture for the
    // outline's neighbours: a centre one pixel over is the neighbour's centre to the bit.
    constexpr int w = n + 2;
    std::vector<unsigned char> inside(static_cast<std::size_t>(w) * w);
    double at[kOutlineCount];
    for (int y = -1; y <= n; ++y) {
        const int crossings = Crossings(y + 0.5, at);
        for (int x = -1; x <= n; ++x)
            inside[static_cast<std::size_t>(y + 1) * w + static_cast<std::size_t>(x + 1)] =
                InsideOf(x + 0.5, at, crossings);
    }
    const auto in = [&](int x, int y) {
        return inside[static_cast<std::size_t>(y + 1) * w + static_cast<std::size_t>(x + 1)] != 0;
    };
    std::vector<unsigned> out(static_cast<std::size_t>(n) * n, kWhite);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            unsigned &c = out[static_cast<std::size_t>(y) * n + static_cast<std::size_t>(x)];
            if (InWholeCountryKey(x, y))
                c = kWholeCountry;
            else if (!in(x, y))
                c = kWhite;
            else if (!in(x + 1, y) || !in(x - 1, y) || !in(x, y + 1) || !in(x, y - 1))
                c = kCoast;
            else
                c = RegionColourAt(x + 0.5, y + 0.5);
        }
    return out;
}

namespace {

// The summer region of a test reference year region's colour; 0 for anything else.
unsigned SummerRegionColour(unsigned tryColour) {
    switch (tryColour) {
    case 0x75C5F0: // North Sea coast
    case 0x007CC3: // Baltic coast
    case 0x901E78: // high uplands
    case 0x00923F: // Swabian Jura and Baar
    case 0x99AE6A: // alpine edge and valleys
        return ClimateRegionColourA;
    case 0x84C225: // upper Rhine valley and lower Neckar
        return ClimateRegionColourC;
    case 0x4064A4:
    case 0x12408A:
    case 0x495F5F:
    case 0x3C746B:
    case 0x7BC4A0:
    case 0x9168A1:
    case 0xE77817:
    case 0x97AFA0:
        return ClimateRegionColourB;
    default:
        return 0;
    }
}

} // namespace

namespace {

// The summer map's pixel from the region map's pixels around it (`own` the pixel's own colour).
template <class RegionAt> unsigned SummerPixel(int x, int y, unsigned own, RegionAt regionAt) {
    if (own == kWholeCountry)
        return kWhite;
    if (const unsigned summer = SummerRegionColour(own))
        return summer;
    if (own != kBorder)
        return own;
    // A border between two regions of one summer region disappears into it.
    unsigned found = 0;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const unsigned summer = SummerRegionColour(regionAt(x + dx, y + dy));
            if (!summer)
                continue;
            if (found && summer != found)
                return kBorder;
            found = summer;
        }
    return found ? found : kBorder;
}

} // namespace

unsigned ClimateRegionMapPixel(int x, int y) {
    return SummerPixel(x, y, RegionMapPixel(x, y), RegionMapPixel);
}

std::vector<unsigned> ClimateRegionMapPixels(const std::vector<unsigned> &regionMap) {
    constexpr int n = RegionMapSize;
    const auto regionAt = [&regionMap](int x, int y) {
        if (x < 0 || y < 0 || x >= n || y >= n)
            return kWhite;
        return regionMap[static_cast<std::size_t>(y) * n + static_cast<std::size_t>(x)];
    };
    std::vector<unsigned> out(regionMap.size(), kWhite);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            out[static_cast<std::size_t>(y) * n + static_cast<std::size_t>(x)] =
                SummerPixel(x, y, regionAt(x, y), regionAt);
    return out;
}

} // namespace kv
