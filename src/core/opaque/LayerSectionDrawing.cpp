/*
 * Lays out the layers of a wall section as coloured rectangles, dimension marks and texts in fixed
 * pixel coordinates. BuildSectionDrawing picks the stacking order from the mode and the sides, and
 * Bands sums thickness and resistance and places the bands in that order. The texts that need the
 * finished band height and total thickness are added afterwards. A section without area ends
 * early, with no bands, marks or texts.
 */
#include "core/opaque/LayerSectionDrawing.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/base/Numbers.h"
#include "core/opaque/OpaqueRecord.h"

namespace kv {

namespace {

constexpr int BandLength = 125;
constexpr int White = 16777215;

// The shortest decimal text of a value, up to 15 significant digits.
std::string Shortest(Real v) {
    char buf[64];
    // For 0.035 one digit reads back as another number and two digits read back exactly, so the
    // loop stops there. A value that no precision restores keeps its 15-digit text.
    for (int p = 1; p <= 15; ++p) {
        std::snprintf(buf, sizeof buf, "%.*g", p, static_cast<double>(v));
        if (std::strtod(buf, nullptr) == static_cast<double>(v))
            break;
    }
    return buf;
}

// The bands, marks, layer lines and R; the layer taken k-th is the last one first when
// `reversed`.
SectionDrawing Bands(const S_Var_WandBereich &first, int mode, bool reversed) {
    SectionDrawing s;
    const int L = BandLength;
    const int Hb = mode == 0 ? 160 : 125;
    s.bandHeight = Hb;
    for (const S_Var_BereichSchicht &l : first.Layers)
        s.D += l.d;
    if (!(first.Area > 0)) {
        s.noArea = true;
        return s;
    }
    const int n = static_cast<int>(first.Layers.size());
    int p = 0;
    int y = Hb + 35;
    for (int k = 0; k < n; ++k) {
        const int i = reversed ? n - 1 - k : k;
        const S_Var_BereichSchicht &l = first.Layers[static_cast<std::size_t>(i)];
        SectionBand b;
        b.colour = l.color;
        b.pattern = l.pattern;
        if (l.pattern > 9) {
            b.backgroundColour = l.color;
            b.foregroundColour = l.color;
        } else {
            b.backgroundColour = -1;
            // A white layer with a pattern from 1 to 9 gets a black brush; only white without a
            // pattern fills both images in white.
            b.foregroundColour = l.color == White && l.pattern > 0 ? 0 : l.color;
            if (l.color == White && l.pattern == 0)
                b.backgroundColour = b.foregroundColour = White;
        }
        // The share of the total is cut to whole pixels and raised to at least 5, so a thin layer
        // stays visible. With layers of 0.002 m and 0.248 m the first share of about 1 pixel
        // becomes 5, and the second would then pass 125, so its end is held at 125.
        int w = s.D > 0 ? static_cast<int>(l.d * L / s.D) : 0;
        if (w < 5)
            w = 5;
        const int e = p + w > L ? L : p + w;
        b.rect = mode == 0 ? SectionRect{p, 0, e, Hb} : SectionRect{0, p, Hb, e};
        s.bands.push_back(b);
        // The marks measure the whole stack, not one layer, so they are added once, with the first
        // band.
        if (k == 0) {
            if (mode == 0) {
                s.marks.push_back({0, Hb + 2, 1, Hb + 45});
                s.marks.push_back({L - 1, Hb + 2, L, Hb + 32});
                s.marks.push_back({0, Hb + 10, L, Hb + 11});
            } else {
                s.marks.push_back({L + 2, 0, L + 20, 1});
                s.marks.push_back({L + 2, Hb - 1, L + 20, Hb});
                s.marks.push_back({L + 10, 0, L + 11, L});
            }
        }
        p += w;
        y += 12;
        s.texts.push_back({0, y,
                           kv::FormatFixed(l.d, 3) + " m " + l.Name + " (" + kv::FormatFixed(l.Density, 0) +
                               " kg/m3 / " + Shortest(l.Conductivity) + " W/mK)"});
        // A layer without a positive conductivity adds no resistance, which also avoids a division
        // by zero.
        if (l.Conductivity > 0)
            s.R += l.d / l.Conductivity;
    }
    s.texts.push_back({0, y + 20, "R = " + kv::FormatFixed(s.R, 3) + " [m²K/W]"});
    return s;
}

} // namespace

SectionDrawing BuildSectionDrawing(const S_Var_WandBereich &first, int mode) {
    return BuildSectionDrawing(first, mode, OpaqueSides());
}

SectionSides OpaqueSides() {
    return {{{4, 22, "< Inside             Outside >"}}, "Inside", "Outside", 37, 1};
}

SectionSides ZoneSides() {
    return {{{4, 22, "< Zone 1             Zone 2 >"}}, "Zone 1", "Zone 2", 40, 2};
}

SectionSides GroundSides() {
    return {
        {{4, 16, "< Inside           Boundary-"}, {95, 28, "side >"}}, "Inside", "Boundary", 40, 2};
}

SectionSides InnerSides() {
    return {{{4, 22, "< Side 1               Side 2 >"}}, "Side 1", "Side 2", 40, 2};
}

SectionDrawing BuildSectionDrawing(const S_Var_WandBereich &first, int mode,
                                   const SectionSides &sides) {
    // The same flag orders the bands and swaps the two side names below; if they were derived
    // separately, a name could stand at the wrong face.
    const bool lastOnTop = mode == sides.lastOnTopMode;
    SectionDrawing s = Bands(first, mode, lastOnTop);
    if (s.noArea)
        return s;
    const int L = BandLength;
    const int Hb = s.bandHeight;
    if (mode == 0) {
        s.texts.push_back({sides.dimensionX, Hb + 5, " " + kv::FormatFixed(s.D, 3) + " m "});
        for (const SectionText &t : sides.wallLines)
            s.texts.push_back({t.x, Hb + t.y, t.text});
    } else {
        const std::string &top = lastOnTop ? sides.last : sides.first;
        const std::string &bottom = lastOnTop ? sides.first : sides.last;
        s.texts.push_back({L + 5, 60, " " + kv::FormatFixed(s.D, 3) + " m "});
        s.texts.push_back({L + 25, 0, top});
        s.texts.push_back({L + 25, L - 7, bottom});
        s.texts.push_back({0, Hb + 33, top});
    }
    return s;
}

} // namespace kv
