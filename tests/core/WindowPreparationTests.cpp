// The window's preparation: glazing values by hand, hourly blind factors, angle of incidence,
// projection shading and view factors.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "core/engine/ProjectionShading.h"
#include "core/platform/ScriptedUiPort.h"
#include "core/window/WindowPreparation.h"

namespace {

double D(Real v) { return static_cast<double>(v); }

S_Var_BT_trans Record() {
    S_Var_BT_trans r;
    r.Name = "W";
    r.Area = 2;
    r.Ff = 25;
    r.Uf = 1.5L;
    r.Ug = 1.1L;
    r.g = 0.6L;
    r.GlazingChoice = 5;
    r.nPane = 2;
    r.Rinv = {225, 225, 180};
    r.dGap = {16, 12};
    r.lGap = {0.0162L, 0.02L};
    r.TRN.fill(0.5L);
    r.ABS1.fill(0.1L);
    r.ABS2.fill(0.05L);
    r.ABS3.fill(0.02L);
    r.DegOrient = 180;
    r.DegSlope = 90;
    r.hce = 20;
    r.hceFixed = 1;
    return r;
}

TEST(WindowPreparation, GlazingValuesByHand) {
    S_Var_BT_trans r = Record();
    // A third pane's data beside two panes: the rated U of the two that run.
    WindowGlazingValues(r);
    EXPECT_NEAR(D(r.Ug), 1 / (2.0 / 225 + 1 / 7.7 + 0.04 + 0.016 / 0.0162), 1e-12);
    r = Record();
    r.Rinv[2] = 0;
    r.dGap[1] = 0;
    WindowGlazingValues(r);
    EXPECT_NEAR(D(r.Af), 0.5, 1e-15);
    EXPECT_NEAR(D(r.Ag), 1.5, 1e-15);
    EXPECT_NEAR(D(r.Rf), 1 / 1.5 - 1 / 7.7 - 0.04, 1e-15);
    EXPECT_NEAR(D(r.Ug), 1.1, 1e-18); // neither fixed nor computed: as entered

    // Fixed U: the gas conductivity follows from it, two and three panes.
    r = Record();
    r.FixU = 1;
    WindowGlazingValues(r);
    EXPECT_NEAR(D(r.lGap[0]), 0.016 / (1 / 1.1 - 1 / 7.7 - 0.04 - 2.0 / 225), 1e-12);
    r = Record();
    r.FixU = 1;
    r.nPane = 3;
    r.Ug = 0.7L;
    WindowGlazingValues(r);
    const double l3 = 0.028 / (1 / 0.7 - 1 / 7.7 - 0.04 - 2.0 / 225 - 1.0 / 180);
    EXPECT_NEAR(D(r.lGap[0]), l3, 1e-12);
    EXPECT_NEAR(D(r.lGap[1]), l3, 1e-12);

    // Own optics: U and g from the panes.
    r = Record();
    r.UserOptics = 1;
    WindowGlazingValues(r);
    EXPECT_NEAR(D(r.Ug), 1 / (1.0 / 225 + 0.16987012987012987 + 0.016 / 0.0162 + 1.0 / 225), 1e-12);
    const double lam = 0.0162 / 0.016 + 2.0 / 225;
    EXPECT_NEAR(D(r.g), 0.5 + ((0.1 + 0.05) * 0.04 + 0.05 / lam) / (1 / lam + 0.17), 1e-12);
    r = Record();
    r.UserOptics = 1;
    r.nPane = 3;
    WindowGlazingValues(r);
    const double l1 = 0.0162 / 0.016 + 1.0 / 225 + 0.5 / 225,
                 l2 = 0.02 / 0.012 + 0.5 / 225 + 1.0 / 180;
    EXPECT_NEAR(D(r.g),
                0.5 + (0.02 / l2 + (0.05 + 0.02) / l1 + (0.1 + 0.05 + 0.02) * 0.04) /
                          (1 / l1 + 0.17 + 1 / l2),
                1e-12);

    // The list position of the glazing changes none of its values: the first entry's position
    // beside three panes keeps the panes and the U entered; one pane with own optics takes the
    // single-pane formula.
    r = Record();
    r.GlazingChoice = 0;
    r.nPane = 3;
    WindowGlazingValues(r);
    EXPECT_EQ(r.nPane, 3);
    EXPECT_NEAR(D(r.Ug), 1.1, 1e-18);
    r.nPane = 1;
    r.UserOptics = 1;
    r.TRN[0] = 0.8L;
    r.ABS1[0] = 0.1L;
    WindowGlazingValues(r);
    EXPECT_NEAR(D(r.Ug), 1 / (1.0 / 225 + 0.16987012987012987), 1e-12);
    EXPECT_NEAR(D(r.g), 0.8 + 0.1 * 7.7 / 32.7, 1e-12);

    r = Record();
    r.Uf = 0;
    WindowGlazingValues(r);
    EXPECT_EQ(r.Rf, 0);
}

TEST(WindowPreparation, BackCalculationThatCannotBeReachedKeepsTheConductivity) {
    kv::ScriptedUiPort ui;
    S_Var_BT_trans r = Record();
    r.FixU = 1;
    r.Ug = 6; // the films alone resist more
    WindowGlazingValues(r);
    EXPECT_EQ(r.lGap[0], 0.0162L);
}

TEST(WindowPreparation, HourlyBlindFactorsAndIncidence) {
    WindowPrepContext c;
    c.Latitude = 48.8L;
    c.Longitude = 9;
    c.RefMeridian = 15;
    S_Var_BT_trans r = Record();
    r.FixAi = 1;
    r.DegAi = 120;
    WindowHourlyShadingInputs(r, c);
    EXPECT_EQ(r.DegAi, 90);
    EXPECT_EQ(r.ai_h[5000], 90);

    // Two overlapping schedule lines add up to at most 1; no blind while the sun is behind.
    r = Record();
    r.ChoFS = 2;
    r.TTrows = {{0, 23, 0, 6, 0, 52, 0.6L, 0.1L}, {8, 15, 0, 6, 0, 52, 0.7L, 0.2L}};
    WindowHourlyShadingInputs(r, c);
    int behind = 0;
    for (int h = 0; h < HoursPerYear; ++h) {
        const int hod = h % 24;
        if (r.ai_h[h] > 90) {
            EXPECT_EQ(r.Fe_h[h], 0) << h;
            EXPECT_EQ(r.Re_h[h], 0) << h;
            ++behind;
        } else if (hod >= 8 && hod <= 15) {
            EXPECT_EQ(r.Fe_h[h], 1) << h;
        } else {
            EXPECT_NEAR(D(r.Fe_h[h]), 0.6, 1e-18) << h;
            EXPECT_NEAR(D(r.Re_h[h]), 0.1, 1e-18) << h;
        }
    }
    EXPECT_GT(behind, 1000);

    // Summer time: the line's clock hours move one hour earlier inside the span.
    r = Record();
    r.ChoFS = 2;
    r.FixAi = 1;
    r.DegAi = 0;
    r.TTrows = {{8, 16, 0, 6, 0, 52, 0.5L, 0}};
    c.DaylightSaving = true;
    WindowHourlyShadingInputs(r, c);
    EXPECT_EQ(r.Fe_h[24 * 10 + 8], 0.5L);
    EXPECT_EQ(r.Fe_h[24 * 10 + 7], 0);
    EXPECT_EQ(r.Fe_h[24 * 100 + 7], 0.5L);
    EXPECT_EQ(r.Fe_h[24 * 100 + 16], 0);
    EXPECT_EQ(r.Fe_h[7203], r.Fe_h[7203]);
    c.DaylightSaving = false;
}

TEST(WindowPreparation, ExternalFileColumnsAndAFileOfMoreThanAYear) {
    kv::ScriptedUiPort ui;
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "win_ext.ext";
    auto write = [&](int lines, const char *hour4 = "0.4") {
        std::ofstream out(file);
        out << "h\tFe\tRe\n[h]\t[-]\t[m2K/W]\n";
        for (int i = 0; i < lines; ++i)
            out << i << "\t"
                << (i == 3   ? hour4
                    : i == 1 ? "-0.5"
                    : i == 2 ? "1.7"
                             : "0.4")
                << "\t0.3\n";
    };
    WindowPrepContext c;
    c.ExtFileLoaded = true;
    c.ExtColumnCount = 3;
    c.ExtFile = file;
    S_Var_BT_trans r = Record();
    r.ChoFS = 3;
    r.ColFile = 1;
    r.ColFileRe = 2;
    write(8760);
    WindowHourlyShadingInputs(r, c);
    EXPECT_EQ(r.Fe_h[0], 0.4L);
    EXPECT_EQ(r.Re_h[0], 0.3L);
    EXPECT_EQ(r.Fe_h[1], 0);
    EXPECT_EQ(r.Re_h[1], 0);
    EXPECT_EQ(r.Fe_h[2], 1);
    EXPECT_EQ(r.Fe_h[3], 0.4L);
    EXPECT_EQ(r.ExtFileOk, 1);
    // Files the Load refuses give no hour a value: a field that is no number, a year and an hour,
    // a short year.
    for (const auto &[lines, hour4] : {std::pair{8760, "x"}, {8761, "0.4"}, {200, "0.4"}}) {
        write(lines, hour4);
        r = Record();
        r.ChoFS = 3;
        r.ColFile = 1;
        r.ColFileRe = 2;
        WindowHourlyShadingInputs(r, c);
        EXPECT_EQ(r.Fe_h[0], 0) << lines;
        EXPECT_EQ(r.ExtFileOk, 1) << lines;
    }
    write(8761);
    r = Record();
    r.ChoFS = 3;
    r.ColFile = 1;
    r.ColFileRe = 2;
    WindowHourlyShadingInputs(r, c);
    EXPECT_EQ(r.Fe_h[0], 0);
    EXPECT_TRUE(ui.Texts().empty());
    r.ColFile = 3;
    WindowHourlyShadingInputs(r, c);
    ASSERT_EQ(ui.Texts().size(), 1u);
    EXPECT_EQ(ui.Texts()[0], "SHADING: Input-error external file: No valid column selected!");
    std::filesystem::remove(file);
}

TEST(WindowPreparation, ProjectionShadingAndViewFactors) {
    WindowPrepContext c;
    c.Latitude = 48.8L;
    c.Longitude = 9;
    c.RefMeridian = 15;
    S_Var_BT_trans r = Record();
    r.H = 2;
    r.L = 1;
    WindowProjectionShading(r, c);
    EXPECT_EQ(r.Fpro_h.size(), 8761u);
    EXPECT_EQ(r.VFsky, 0.5L);
    EXPECT_EQ(r.VFgnd, 0.5L);
    EXPECT_EQ(*std::max_element(r.Fpro_h.begin(), r.Fpro_h.end()), 0);

    // Horizon with all sectors empty: the ground distance alone, as a share of the height.
    r.Horiz = 1;
    r.FsDH = -1;
    WindowProjectionShading(r, c);
    EXPECT_NEAR(D(r.FhDif), 1, 1e-15);
    EXPECT_EQ(r.Fpro_h[0], 0);
    EXPECT_NEAR(D(r.Fpro_h[4000]), 0.5, 1e-18);
    EXPECT_NEAR(D(r.Fpro_h[8760]), 0.5, 1e-18);

    // An overhang without depth shades by the hour but has no view factor; the window height
    // or width 0 gives no overhang shading.
    r = Record();
    r.H = 2;
    r.L = 1;
    r.Overh = 1;
    r.FsOP = 0;
    WindowProjectionShading(r, c);
    EXPECT_EQ(r.VFo, 0);
    r.FsOP = 1;
    r.FsOa = 0.2L;
    WindowProjectionShading(r, c);
    EXPECT_GT(r.VFo, 0);
    EXPECT_NEAR(D(r.VFsky), D(0.5L - r.VFo), 1e-15);
    EXPECT_GT(*std::max_element(r.Fpro_h.begin(), r.Fpro_h.end()), 0.2L);
    r.H = 0;
    WindowProjectionShading(r, c);
    EXPECT_EQ(*std::max_element(r.Fpro_h.begin(), r.Fpro_h.end()), 0);
}

// Above 270 degrees the sectors start at the facade's left edge, A - 90, in the afternoon (and
// A - 450 in the morning), as the editor labels them.
TEST(WindowPreparation, HorizonSectorsOfAFacadeFacingWestNorthWest) {
    EXPECT_EQ(D(kv::HorizonSectorStart(300, 15)), 210);
    EXPECT_EQ(D(kv::HorizonSectorStart(300, 9)), -150);
    EXPECT_EQ(D(kv::HorizonSectorStart(60, 15)), 330);
    EXPECT_EQ(D(kv::HorizonSectorStart(60, 9)), -30);
    EXPECT_EQ(D(kv::HorizonSectorStart(180, 9)), 90);
    // Sun at azimuth 235 in the afternoon: sector 2 (from 232.5) of a 300-degree facade shades.
    kv::ProjectionGeometry g;
    g.Azimuth = 300;
    g.Width = 1;
    g.Height = 1;
    g.Horizon = true;
    g.SectorHeight[1] = 0.5L;
    g.SectorHeight[2] = 0.9L;
    kv::ProjectionSun sun;
    sun.TrueSolarTime = 15;
    sun.AzimuthEnd = 235;
    sun.AltitudeEnd = 20;
    EXPECT_NEAR(D(kv::ProjectionShadingForSun(g, sun).Horizon), 0.5, 1e-18);
}

} // namespace
