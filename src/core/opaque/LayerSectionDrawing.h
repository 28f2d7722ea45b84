#pragma once
// The cross-section of a layered element as drawing instructions: one band per layer with its
// colour and pattern, the marks of the ends and the dimension line, and the text lines, in the
// pixel coordinates of the background (125 x 160) and foreground (400 x 375) images. The window
// paints them; the layer values are those of the numeric record, as the run uses them.
#include <string>
#include <vector>

#include "core/base/Real.h"

struct S_Var_WandBereich;

namespace kv {

struct SectionRect {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct SectionBand {
    SectionRect rect;
    int colour = 0;  // 0x00BBGGRR
    int pattern = 0; // 0..7 brush styles, 10..41 pattern tiles
    // The rules of the two images: the background band's colour (-1: the button face), the
    // foreground brush colour.
    int backgroundColour = -1;
    int foregroundColour = 0;
};

struct SectionText {
    int x = 0, y = 0;
    std::string text;
};

struct SectionDrawing {
    int bandHeight = 160;
    bool noArea = false; // only "No area defined !" in red at (50, 70)
    std::vector<SectionBand> bands;
    std::vector<SectionRect> marks;
    std::vector<SectionText> texts;
    Real R = 0; // sum of the layer resistances
    Real D = 0; // total thickness
};

// The drawing of the first wall section in mode 0 (bands across), 1 (bands down, outside first)
// or 2 (bands down, inside first).
SectionDrawing BuildSectionDrawing(const S_Var_WandBereich &first, int mode);

// What a layered element writes beside its drawing: the lines under the bands of a wall, the names
// of the space at its first and at its last layer, where the wall's thickness stands and the mode
// in which the last layer lies on top (the other lying mode has the first on top).
struct SectionSides {
    std::vector<SectionText> wallLines; // at y offsets below the bands
    std::string first, last;
    int dimensionX = 40;
    int lastOnTopMode = 2;
};
// The inside and the outside of an opaque element, whose mode 1 shows the outside on top.
SectionSides OpaqueSides();
// Zone 1 and zone 2 of an element between zones, the inside and the boundary side of a ground
// element, side 1 and side 2 of an inner element: each lies as a floor (mode 1) with its first
// layer on top and as a ceiling (mode 2) with its last.
SectionSides ZoneSides();
SectionSides GroundSides();
SectionSides InnerSides();
SectionDrawing BuildSectionDrawing(const S_Var_WandBereich &first, int mode,
                                   const SectionSides &sides);

} // namespace kv
