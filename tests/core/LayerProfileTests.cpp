// The layer-temperature profile and the cross-section of the layered elements' editors.
#include <gtest/gtest.h>

#include "core/opaque/LayerSectionDrawing.h"
#include "core/opaque/LayerProfile.h"

TEST(LayerProfile, InterfacesFollowTheHalfResistances) {
    S_Var_WandBereich section;
    section.SubLayers.resize(3);
    const Real lambda[] = {1.0L, 2.0L, 2.0L};
    const Real t[] = {20.0L, 11.0L, 5.0L};
    for (std::size_t j = 0; j < 3; ++j) {
        section.SubLayers[j].dx = 0.1L;
        section.SubLayers[j].Conductivity = lambda[j];
        section.SubLayers[j].TStore = {0.0L, t[j]};
    }
    const auto p = kv::SectionProfile(section, 21.0L, 4.0L, 1);
    ASSERT_EQ(p.size(), 7u); // faces, three middles, two interfaces
    EXPECT_DOUBLE_EQ(static_cast<double>(p[0].t), 21.0);
    EXPECT_DOUBLE_EQ(static_cast<double>(p[1].x), 0.05);
    EXPECT_DOUBLE_EQ(static_cast<double>(p[1].t), 20.0);
    // λ1 = λ2 / 2: the interface lies two thirds of the way from T1 to T2 (by hand: 20 - 6).
    EXPECT_DOUBLE_EQ(static_cast<double>(p[2].x), 0.1);
    EXPECT_NEAR(static_cast<double>(p[2].t), 14.0, 1e-12);
    // Equal conductivities: halfway.
    EXPECT_NEAR(static_cast<double>(p[4].t), 8.0, 1e-12);
    EXPECT_NEAR(static_cast<double>(p[6].x), 0.3, 1e-15);
    EXPECT_DOUBLE_EQ(static_cast<double>(p[6].t), 4.0);
    // A step the run did not reach, or a sublayer short of it: no profile.
    EXPECT_TRUE(kv::SectionProfile(section, 21, 4, 2).empty());
    section.SubLayers[2].TStore.resize(1);
    EXPECT_EQ(kv::ProfileSteps(section), 1u);
    EXPECT_TRUE(kv::SectionProfile(section, 21, 4, 1).empty());
}

// The cross-section the three editors draw: a wall of 0.24 m and a 0.008 m finish.
TEST(LayeredSectionDrawing, AThinLayerGetsItsMinimumBandAndTheTotalIsWritten) {
    S_Var_WandBereich s;
    s.Area = 10;
    s.Layers.resize(2);
    s.Layers[0] = {"Brick", 0.24L, 1800, 0.8L, 1000};
    s.Layers[1] = {"Plaster", 0.008L, 1400, 0.7L, 1000};
    s.LayerCount = 2;
    const kv::SectionDrawing d = kv::BuildSectionDrawing(s, 0, kv::InnerSides());
    ASSERT_EQ(d.bands.size(), 2u);
    // 125 px for 0.248 m: trunc(125 * 0.24 / 0.248) = 120 and the 5 px minimum.
    EXPECT_EQ(d.bands[0].rect.x2 - d.bands[0].rect.x1, 120);
    EXPECT_EQ(d.bands[1].rect.x2 - d.bands[1].rect.x1, 5);
    bool total = false;
    for (const kv::SectionText &t : d.texts)
        total = total || t.text == " 0.248 m ";
    EXPECT_TRUE(total);
    EXPECT_NEAR(static_cast<double>(d.R), 0.24 / 0.8 + 0.008 / 0.7, 1e-12);
}

// A floor lists its layers from the first face down, a ceiling from the last; the faces are named
// where they lie.
TEST(LayeredSectionDrawing, FloorAndCeilingPutTheirFacesOnTopAndTheWallNamesBoth) {
    S_Var_WandBereich s;
    s.Area = 10;
    s.Layers.resize(2);
    s.Layers[0] = {"Screed", 0.05L, 2000, 1.4L, 1000};
    s.Layers[1] = {"Slab", 0.2L, 2400, 2.0L, 1000};
    auto text = [](const kv::SectionDrawing &d, int x, int y) {
        for (const kv::SectionText &t : d.texts)
            if (t.x == x && t.y == y)
                return t.text;
        return std::string("(none)");
    };
    struct Case {
        int mode;
        kv::SectionSides sides;
        const char *top, *bottom, *firstLine;
    } cases[] = {{1, kv::ZoneSides(), "Zone 1", "Zone 2", "0.050 m Screed"},
                 {2, kv::ZoneSides(), "Zone 2", "Zone 1", "0.200 m Slab"},
                 {1, kv::GroundSides(), "Inside", "Boundary", "0.050 m Screed"},
                 {2, kv::GroundSides(), "Boundary", "Inside", "0.200 m Slab"},
                 {2, kv::InnerSides(), "Side 2", "Side 1", "0.200 m Slab"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.top);
        const kv::SectionDrawing d = kv::BuildSectionDrawing(s, c.mode, c.sides);
        ASSERT_EQ(d.bands.size(), 2u);
        EXPECT_EQ(d.bandHeight, 125);
        // 0.05 of 0.25 m is 25 of 125 pixels: the first band drawn is the layer on top.
        EXPECT_EQ(d.bands[0].rect.y2, c.mode == 1 ? 25 : 100);
        EXPECT_EQ(text(d, 150, 0), c.top);
        EXPECT_EQ(text(d, 150, 118), c.bottom);
        EXPECT_EQ(text(d, 0, 158), c.top);
        EXPECT_EQ(text(d, 0, 172).rfind(c.firstLine, 0), 0u) << text(d, 0, 172);
    }
    const kv::SectionDrawing wall = kv::BuildSectionDrawing(s, 0, kv::GroundSides());
    EXPECT_EQ(text(wall, 40, 165), " 0.250 m ");
    EXPECT_EQ(text(wall, 4, 176), "< Inside           Boundary-");
    EXPECT_EQ(text(wall, 95, 188), "side >");
    EXPECT_EQ(text(kv::BuildSectionDrawing(s, 0, kv::ZoneSides()), 4, 182),
              "< Zone 1             Zone 2 >");
}
