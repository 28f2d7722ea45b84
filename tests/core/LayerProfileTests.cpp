// The layer-temperature profile of the layered elements' editors.
#include <gtest/gtest.h>

#include "core/tree/LayerProfile.h"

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
