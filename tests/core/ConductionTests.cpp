#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/engine/Conduction.h"

using namespace kv;

namespace {

constexpr Real Pi = 3.141592653589793238462643383279502884L;

SurfaceDrive Air(Real t, Real absorbed = 0) { return SurfaceDrive{t, t, absorbed}; }

// Slab 0 <= x <= L, initially at T0 throughout (in equilibrium with both airs at T0); at t = 0
// the air on side B steps to T0 + dT. Convective films h1 (side A, x = 0) and h2 (side B).
// Eigenfunctions X = k lam cos(lam x) + h1 sin(lam x), with
// sin(lam L)(h1 h2 - k^2 lam^2) + k lam (h1 + h2) cos(lam L) = 0.
class RobinSlab {
public:
    RobinSlab(Real L, Real k, Real rho, Real c, Real h1, Real h2, Real t0, Real dT)
        : L(L), k(k), a(k / (rho * c)), h1(h1), h2(h2), t0(t0), dT(dT) {
        auto f = [&](Real lam) {
            return std::sin(lam * L) * (h1 * h2 - k * k * lam * lam) +
                   k * lam * (h1 + h2) * std::cos(lam * L);
        };
        const Real step = Pi / L / 400;
        Real prev = f(step * Real(0.5));
        for (Real lam = step * Real(1.5); roots.size() < 80; lam += step) {
            const Real cur = f(lam);
            if ((prev < 0) != (cur < 0)) {
                Real lo = lam - step, hi = lam;
                for (int i = 0; i < 200; ++i) {
                    const Real mid = (lo + hi) / 2;
                    if ((f(lo) < 0) != (f(mid) < 0))
                        hi = mid;
                    else
                        lo = mid;
                }
                roots.push_back((lo + hi) / 2);
            }
            prev = cur;
        }
        flux = dT / (1 / h1 + L / k + 1 / h2); // final flux from B to A
        // Coefficients by Simpson quadrature of theta0 * X_n and X_n^2.
        const int m = 4000;
        for (Real lam : roots) {
            Real num = 0, den = 0;
            for (int i = 0; i <= m; ++i) {
                const Real x = L * i / m;
                const Real w = (i == 0 || i == m) ? 1 : (i % 2 ? 4 : 2);
                const Real X = k * lam * std::cos(lam * x) + h1 * std::sin(lam * x);
                num += w * Theta0(x) * X;
                den += w * X * X;
            }
            coef.push_back(num / den);
        }
    }
    Real SteadyT(Real x) const { return t0 + flux * (1 / h1 + x / k); }
    Real Theta0(Real x) const { return t0 - SteadyT(x); }
    Real T(Real x, Real time) const {
        Real s = SteadyT(x);
        for (std::size_t n = 0; n < roots.size(); ++n) {
            const Real lam = roots[n];
            s += coef[n] * (k * lam * std::cos(lam * x) + h1 * std::sin(lam * x)) *
                 std::exp(-a * lam * lam * time);
        }
        return s;
    }

private:
    Real L, k, a, h1, h2, t0, dT, flux = 0;
    std::vector<Real> roots, coef;
};

struct SlabCase {
    Real L = 0.2L, k = 1.0L, rho = 2000, c = 1000, h1 = 8, h2 = 25, t0 = 20, dT = -20;
};

// Maximum deviation of both surface temperatures from the series solution at every full hour.
Real MaxSurfaceError(const SlabCase &s, const RobinSlab &exact, int sublayers, int stepsPerHour,
                     int hours, std::vector<Real> *inside = nullptr) {
    ConductionElement e;
    const LayerSpec layer = Layer(s.L, s.k, s.rho, s.c, sublayers);
    EXPECT_EQ(e.BuildFromLayers({&layer, 1}, s.t0), ConductionStatus::Ok);
    e.SetFilm(Side::A, {s.h1, 0});
    e.SetFilm(Side::B, {s.h2, 0});
    e.SetTimeStep(Real(3600) / stepsPerHour);
    Real worst = 0;
    for (int hour = 1; hour <= hours; ++hour) {
        for (int k = 0; k < stepsPerHour; ++k) {
            EXPECT_EQ(e.Step(Air(s.t0), Air(s.t0 + s.dT)), ConductionStatus::Ok);
            e.Commit();
        }
        const Real time = Real(3600) * hour;
        worst = std::max(worst, std::fabs(e.SurfaceTemperature(Side::A) - exact.T(0, time)));
        worst = std::max(worst, std::fabs(e.SurfaceTemperature(Side::B) - exact.T(s.L, time)));
        if (inside)
            inside->push_back(e.SurfaceTemperature(Side::A));
    }
    return worst;
}

} // namespace

TEST(Conduction, SteadyStateGivesTransmittanceTimesTemperatureDifference) {
    const LayerSpec layers[] = {
        Layer(0.015L, 0.70L, 1400, 1000, 2), Layer(0.20L, 2.10L, 2400, 1000, 8),
        Layer(0.12L, 0.04L, 20, 1500, 4),    Layer(0.03L, 0.1875L, 0, 0, 1, NodeKind::Massless),
        Layer(0.01L, 0.87L, 1800, 1000, 1),
    };
    ConductionElement e;
    ASSERT_EQ(e.BuildFromLayers(layers, 20), ConductionStatus::Ok);
    EXPECT_EQ(e.NodeCount(), 16u);
    e.SetFilm(Side::A, {2.5L, 5.5L});
    e.SetFilm(Side::B, {20, 5});
    // By hand: R = 0.015/0.7 + 0.2/2.1 + 0.12/0.04 + 0.16 + 0.01/0.87, films 1/8 and 1/25.
    const Real r = 0.015L / 0.7L + 0.2L / 2.1L + 3.0L + 0.16L + 0.01L / 0.87L + 0.125L + 0.04L;
    const Real u = 1 / r;
    EXPECT_NEAR(static_cast<double>(e.SteadyStateTransmittance()), static_cast<double>(u), 1e-15);
    // A huge implicit step reaches the steady state.
    e.SetTimeStep(1e13L);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(e.Step(Air(20), Air(-10)), ConductionStatus::Ok);
        e.Commit();
    }
    const Real q = u * 30;
    EXPECT_NEAR(static_cast<double>(e.Flows(Side::A).conducted / q), 1.0, 1e-3);
    EXPECT_NEAR(static_cast<double>(-e.Flows(Side::B).conducted / q), 1.0, 1e-3);
    // Inside surface temperature: 20 - q / 8.
    EXPECT_NEAR(static_cast<double>(e.SurfaceTemperature(Side::A)), static_cast<double>(20 - q / 8),
                1e-6);
}

TEST(Conduction, SingleLayerFollowsSeriesSolutionAfterOutdoorStep) {
    const SlabCase s;
    const RobinSlab exact(s.L, s.k, s.rho, s.c, s.h1, s.h2, s.t0, s.dT);
    // The series itself: it starts uniform and ends at the steady line.
    EXPECT_NEAR(static_cast<double>(exact.T(0.1L, 1)), 20.0, 0.01);
    EXPECT_NEAR(static_cast<double>(exact.T(0, 1e8L)), static_cast<double>(exact.SteadyT(0)), 1e-9);
    const Real tolerance = Real(0.01) * std::fabs(s.dT);
    EXPECT_LT(MaxSurfaceError(s, exact, 20, 60, 72), tolerance);
    EXPECT_LT(MaxSurfaceError(s, exact, 10, 12, 72), tolerance);
}

TEST(Conduction, TimeStepRefinementConverges) {
    const SlabCase s;
    const RobinSlab exact(s.L, s.k, s.rho, s.c, s.h1, s.h2, s.t0, s.dT);
    const int steps[] = {1, 2, 4, 12, 60};
    std::vector<Real> errors;
    for (int n : steps)
        errors.push_back(MaxSurfaceError(s, exact, 20, n, 48));
    for (std::size_t i = 1; i < errors.size(); ++i)
        EXPECT_LT(errors[i], errors[i - 1]) << steps[i];
    // First order in time: from 1 to 12 steps the error falls by roughly 12 (the grid error of
    // 20 sublayers is far below).
    EXPECT_LT(errors[3], errors[0] / 6);
    EXPECT_LT(errors[4], Real(0.01) * std::fabs(s.dT));
}

TEST(Conduction, OneOrTenSublayersAgreeWithinDiscretisationError) {
    const SlabCase s;
    const RobinSlab exact(s.L, s.k, s.rho, s.c, s.h1, s.h2, s.t0, s.dT);
    std::vector<Real> one, ten;
    const Real err1 = MaxSurfaceError(s, exact, 1, 60, 48, &one);
    const Real err2 = MaxSurfaceError(s, exact, 2, 60, 48);
    const Real err5 = MaxSurfaceError(s, exact, 5, 60, 48);
    const Real err10 = MaxSurfaceError(s, exact, 10, 60, 48, &ten);
    // The grid error falls with the sublayer count, about as its square (second order), until
    // the time-step error of 60 steps per hour remains.
    EXPECT_LT(err2, err1 / 2);
    EXPECT_LT(err5, err2 / 2);
    EXPECT_LT(err10, err5);
    EXPECT_LT(err10, err1 / 20);
    EXPECT_LT(err10, Real(0.01) * std::fabs(s.dT));
    // The two grids differ by no more than their discretisation errors at any hour.
    for (std::size_t i = 0; i < one.size(); ++i)
        EXPECT_LE(std::fabs(one[i] - ten[i]), err1 + err10);
    // And their steady states are the same.
    for (int n : {1, 10}) {
        ConductionElement e;
        const LayerSpec layer = Layer(s.L, s.k, s.rho, s.c, n);
        ASSERT_EQ(e.BuildFromLayers({&layer, 1}, s.t0), ConductionStatus::Ok);
        e.SetFilm(Side::A, {s.h1, 0});
        e.SetFilm(Side::B, {s.h2, 0});
        e.SetTimeStep(1e12L);
        for (int i = 0; i < 3; ++i) {
            ASSERT_EQ(e.Step(Air(s.t0), Air(s.t0 + s.dT)), ConductionStatus::Ok);
            e.Commit();
        }
        EXPECT_NEAR(static_cast<double>(e.SurfaceTemperature(Side::A)),
                    static_cast<double>(exact.SteadyT(0)), 1e-9);
    }
}

TEST(Conduction, MasslessLayersAddResistanceOnlyAndRespondAtOnce) {
    // Massless layers only: the first step of any length already gives the steady flux.
    const LayerSpec air[] = {Layer(0.02L, 0.1L, 1.2L, 1000, 1, NodeKind::Massless),
                             Layer(0.01L, 0.05L, 500, 1000, 3, NodeKind::Massless)};
    ConductionElement e;
    ASSERT_EQ(e.BuildFromLayers(air, 0), ConductionStatus::Ok);
    e.SetFilm(Side::A, {4, 4});
    e.SetFilm(Side::B, {20, 5});
    e.SetTimeStep(60);
    ASSERT_EQ(e.Step(Air(20), Air(0)), ConductionStatus::Ok);
    const Real u = 1 / (0.125L + 0.2L + 0.2L + 0.04L);
    EXPECT_NEAR(static_cast<double>(e.Flows(Side::A).conducted), static_cast<double>(u * 20),
                1e-12);
    EXPECT_EQ(e.StoredHeat(), 0);
    // A massive layer marked massless keeps no heat either: stored heat is its neighbours' only.
    const LayerSpec mixed[] = {Layer(0.1L, 1, 1000, 1000, 2),
                               Layer(0.1L, 1, 1000, 1000, 2, NodeKind::Massless)};
    ASSERT_EQ(e.BuildFromLayers(mixed, 10), ConductionStatus::Ok);
    EXPECT_NEAR(static_cast<double>(e.StoredHeat()), 0.1 * 1000 * 1000 * 10, 1e-6);
}

TEST(Conduction, PhaseChangeLayerStoresLatentHeatOverItsMeltingRange) {
    // 20 mm of material: 800 kg/m3, 2000 J/(kg K), 180 kJ/kg melting at 25 degC over 2 K.
    LayerSpec pcm = Layer(0.02L, 0.2L, 800, 2000, 4, NodeKind::PhaseChange);
    pcm.phaseChange = {180000, 2, 25};
    ConductionElement e;
    ASSERT_EQ(e.BuildFromLayers({&pcm, 1}, 15), ConductionStatus::Ok);
    e.SetFilm(Side::A, {10, 0});
    e.SetFilm(Side::B, {10, 0});
    e.SetTimeStep(60);
    const Real start = e.StoredHeat();
    Real inside = 0;      // heat that entered, J/m2
    Real meltSeconds = 0; // time the middle of the layer spends in the melting range
    for (int i = 0; i < 60 * 48; ++i) {
        const Real before = e.StoredHeatCommitted();
        ASSERT_EQ(e.Step(Air(35), Air(35)), ConductionStatus::Ok);
        const Real in = 60 * (e.Flows(Side::A).conducted + e.Flows(Side::B).conducted);
        // Every step closes its balance to round-off.
        EXPECT_NEAR(static_cast<double>((e.StoredHeat() - before) / (std::fabs(in) + 1)),
                    static_cast<double>(in / (std::fabs(in) + 1)), 1e-12);
        inside += in;
        const Real mid = e.NodeTemperature(1);
        if (mid > 24 && mid < 26)
            meltSeconds += 60;
        e.Commit();
    }
    EXPECT_NEAR(static_cast<double>(e.NodeTemperature(2)), 35.0, 1e-6);
    // rho d (c dT + L) = 16 kg/m2 x (2000 x 20 + 180000) J/kg.
    const Real expected = 16.0L * (2000 * 20 + 180000);
    EXPECT_NEAR(static_cast<double>((e.StoredHeat() - start) / expected), 1.0, 1e-6);
    EXPECT_NEAR(static_cast<double>(inside / expected), 1.0, 1e-6);
    // The latent heat of one sublayer (4 kg/m2 x 180 kJ/kg) enters at most at the flux two films
    // can bring at 11 K above the range (2 x 10 x 11 W/m2): at least an hour inside the range.
    EXPECT_GT(meltSeconds, 4.0L * 180000 / 220);
    // Freezing gives the heat back.
    for (int i = 0; i < 60 * 48; ++i) {
        ASSERT_EQ(e.Step(Air(15), Air(15)), ConductionStatus::Ok);
        e.Commit();
    }
    EXPECT_NEAR(static_cast<double>(e.StoredHeat() / start), 1.0, 1e-6);
}

TEST(Conduction, TemperedLayerHoldsItsSetPointWithinItsPower) {
    const LayerSpec base[] = {Layer(0.05L, 2, 2000, 1000, 1), Layer(0.01L, 2, 2000, 1000, 1),
                              Layer(0.05L, 2, 2000, 1000, 1)};
    struct Case {
        Real power;
        Real nodeT;
        Real heat;
    };
    // Node to air on each side: 0.01/2/2 + 0.05/2 + 1/10 = 0.1275 m2K/W.
    const Case cases[] = {
        {1000, 30, 2 * 10 / 0.1275L},       // enough power: holds 30 degC with 156.9 W/m2
        {100, 20 + 100 * 0.1275L / 2, 100}, // limited: the full 100 W/m2, node below the set point
    };
    for (const Case &c : cases) {
        LayerSpec layers[] = {base[0], base[1], base[2]};
        layers[1].kind = NodeKind::Tempered;
        layers[1].tempering = {30, c.power, 40, 0};
        ConductionElement e;
        ASSERT_EQ(e.BuildFromLayers(layers, 20), ConductionStatus::Ok);
        e.SetFilm(Side::A, {10, 0});
        e.SetFilm(Side::B, {10, 0});
        e.SetTimeStep(1e12L);
        for (int i = 0; i < 3; ++i) {
            ASSERT_EQ(e.Step(Air(20), Air(20)), ConductionStatus::Ok);
            e.Commit();
        }
        EXPECT_NEAR(static_cast<double>(e.NodeTemperature(1)), static_cast<double>(c.nodeT), 1e-9);
        EXPECT_NEAR(static_cast<double>(e.LayerHeat()), static_cast<double>(c.heat), 1e-9);
    }
    // Cooling side: a warm environment, the layer cooled to 22 degC.
    LayerSpec layers[] = {base[0], base[1], base[2]};
    layers[1].kind = NodeKind::Tempered;
    layers[1].tempering = {10, 50, 22, 500};
    ConductionElement e;
    ASSERT_EQ(e.BuildFromLayers(layers, 30), ConductionStatus::Ok);
    e.SetFilm(Side::A, {10, 0});
    e.SetFilm(Side::B, {10, 0});
    e.SetTimeStep(1e12L);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(e.Step(Air(30), Air(30)), ConductionStatus::Ok);
        e.Commit();
    }
    EXPECT_NEAR(static_cast<double>(e.NodeTemperature(1)), 22.0, 1e-9);
    EXPECT_NEAR(static_cast<double>(e.LayerHeat()), static_cast<double>(-2 * 8 / 0.1275L), 1e-9);
}

TEST(Conduction, ForcedNodeImposesItsTemperature) {
    const LayerSpec layers[] = {Layer(0.1L, 1, 2000, 1000, 2),
                                Layer(0.02L, 1, 2000, 1000, 1, NodeKind::Forced),
                                Layer(0.1L, 1, 2000, 1000, 2)};
    ConductionElement e;
    ASSERT_EQ(e.BuildFromLayers(layers, 20), ConductionStatus::Ok);
    e.SetFilm(Side::A, {8, 0});
    e.SetFilm(Side::B, {8, 0});
    e.SetForcedTemperature(2, 40);
    e.SetTimeStep(1e12L);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(e.Step(Air(20), Air(20)), ConductionStatus::Ok);
        e.Commit();
    }
    EXPECT_EQ(e.NodeTemperature(2), 40);
    // Forced node to air: 0.01 + 0.1 + 0.125 m2K/W on each side.
    const Real q = 20 / 0.235L;
    EXPECT_NEAR(static_cast<double>(e.LayerHeat()), static_cast<double>(2 * q), 1e-9);
    EXPECT_NEAR(static_cast<double>(e.Flows(Side::A).conducted), static_cast<double>(-q), 1e-9);
}

TEST(Conduction, CoupledStepEqualsDrivenStep) {
    struct Case {
        const char *name;
        Side side;
        NodeKind firstLayer;
        bool exactGuess; // nonlinear elements decide at the guess of the zone temperatures
        double tolerance;
    };
    const Case cases[] = {
        {"linear, side A, any guess", Side::A, NodeKind::Ordinary, false, 1e-12},
        {"linear, side B, any guess", Side::B, NodeKind::Ordinary, false, 1e-12},
        {"tempered, exact guess", Side::A, NodeKind::Tempered, true, 1e-12},
        {"phase change, exact guess", Side::A, NodeKind::PhaseChange, true, 1e-8},
    };
    for (const Case &cs : cases) {
        LayerSpec first = Layer(0.03L, 0.7L, 1400, 1000, 2, cs.firstLayer);
        first.tempering = {21, 40, 30, 40};
        first.phaseChange = {150000, 1, 19};
        const LayerSpec layers[] = {first, Layer(0.175L, 0.99L, 1800, 1000, 6),
                                    Layer(0.1L, 0.035L, 30, 1500, 3)};
        ConductionElement driven, coupled;
        ASSERT_EQ(driven.BuildFromLayers(layers, 18), ConductionStatus::Ok);
        ASSERT_EQ(coupled.BuildFromLayers(layers, 18), ConductionStatus::Ok);
        for (ConductionElement *e : {&driven, &coupled}) {
            e->SetFilm(Side::A, {2.5L, 5.5L});
            e->SetFilm(Side::B, {20, 4});
            e->SetTimeStep(900);
        }
        for (int i = 0; i < 20; ++i) {
            SurfaceDrive a{21 + Real(0.1) * i, 20 - Real(0.05) * i, 12};
            SurfaceDrive b{-5 + Real(0.3) * i, -12, 150};
            if (cs.side == Side::B)
                std::swap(a, b);
            SurfaceDrive &zoneSide = cs.side == Side::A ? a : b;
            ASSERT_EQ(driven.Step(a, b), ConductionStatus::Ok) << cs.name;
            SurfaceDrive guessA = a, guessB = b;
            SurfaceDrive &guess = cs.side == Side::A ? guessA : guessB;
            if (!cs.exactGuess)
                guess.airTemperature = guess.radiantTemperature = 0;
            SurfaceCoupling c;
            ASSERT_EQ(coupled.BeginCoupledStep(cs.side, guessA, guessB, c), ConductionStatus::Ok)
                << cs.name;
            const Real ts = c.alpha + c.betaAir * zoneSide.airTemperature +
                            c.betaRadiant * zoneSide.radiantTemperature;
            ASSERT_EQ(
                coupled.FinishCoupledStep(zoneSide.airTemperature, zoneSide.radiantTemperature),
                ConductionStatus::Ok);
            EXPECT_NEAR(static_cast<double>(ts),
                        static_cast<double>(driven.SurfaceTemperature(cs.side)), cs.tolerance)
                << cs.name;
            for (std::size_t k = 0; k < driven.NodeCount(); ++k)
                EXPECT_NEAR(static_cast<double>(coupled.NodeTemperature(k)),
                            static_cast<double>(driven.NodeTemperature(k)), cs.tolerance)
                    << cs.name;
            for (Side s : {Side::A, Side::B})
                EXPECT_NEAR(static_cast<double>(coupled.Flows(s).conducted),
                            static_cast<double>(driven.Flows(s).conducted), 1e3 * cs.tolerance)
                    << cs.name;
            EXPECT_NEAR(static_cast<double>(coupled.LayerHeat()),
                        static_cast<double>(driven.LayerHeat()), 1e3 * cs.tolerance)
                << cs.name;
            driven.Commit();
            coupled.Commit();
        }
    }
}

// Right after a film change the kernel solves the condensed form instead of refactorising;
// repeating the step (films unchanged then) takes the refactorised path. Both must agree, for
// the driven step and for the coupled step on either side, forced node included.
TEST(Conduction, FilmChangeWithoutRefactorisationGivesTheSameStep) {
    const LayerSpec layers[] = {
        Layer(0.015L, 0.7L, 1400, 1000, 2), Layer(0.02L, 1, 2000, 1000, 1, NodeKind::Forced),
        Layer(0.175L, 0.99L, 1800, 1000, 5), Layer(0.1L, 0.035L, 30, 1500, 3)};
    for (int mode : {-1, 0, 1}) {
        ConductionElement e;
        ASSERT_EQ(e.BuildFromLayers(layers, 18), ConductionStatus::Ok);
        e.SetFilm(Side::A, {2.5L, 5.5L});
        e.SetTimeStep(600);
        for (int i = 0; i < 30; ++i) {
            e.SetFilm(Side::B, {4 + Real(1.3) * (i % 7), 4.5L});
            if (i % 5 == 0)
                e.SetFilm(Side::A, {2 + Real(0.1) * i, 5.5L});
            e.SetForcedTemperature(2, 25 + Real(0.5) * i);
            const SurfaceDrive a{21 + Real(0.1) * i, 20, 12};
            const SurfaceDrive b{-5 + Real(0.3) * i, -12, 150};
            std::vector<Real> first;
            Real firstHeat = 0;
            for (int pass = 0; pass < 2; ++pass) {
                if (mode < 0) {
                    ASSERT_EQ(e.Step(a, b), ConductionStatus::Ok);
                } else {
                    const Side side = mode == 0 ? Side::A : Side::B;
                    SurfaceCoupling c;
                    ASSERT_EQ(e.BeginCoupledStep(side, a, b, c), ConductionStatus::Ok);
                    const SurfaceDrive &z = mode == 0 ? a : b;
                    ASSERT_EQ(e.FinishCoupledStep(z.airTemperature, z.radiantTemperature),
                              ConductionStatus::Ok);
                }
                if (pass == 0) {
                    first.clear();
                    for (std::size_t k = 0; k < e.NodeCount(); ++k)
                        first.push_back(e.NodeTemperature(k));
                    first.push_back(e.SurfaceTemperature(Side::A));
                    first.push_back(e.SurfaceTemperature(Side::B));
                    firstHeat = e.LayerHeat();
                }
            }
            for (std::size_t k = 0; k < e.NodeCount(); ++k)
                EXPECT_NEAR(static_cast<double>(first[k]),
                            static_cast<double>(e.NodeTemperature(k)), 1e-12)
                    << mode << " " << i;
            EXPECT_NEAR(static_cast<double>(first[e.NodeCount()]),
                        static_cast<double>(e.SurfaceTemperature(Side::A)), 1e-12);
            EXPECT_NEAR(static_cast<double>(first[e.NodeCount() + 1]),
                        static_cast<double>(e.SurfaceTemperature(Side::B)), 1e-12);
            EXPECT_NEAR(static_cast<double>(firstHeat), static_cast<double>(e.LayerHeat()), 1e-9);
            e.Commit();
        }
    }
}

// Commit accepts the step once (a second Commit changes nothing), the values read after it are
// the committed ones, and the flows of a step stay those of its films when a film changes
// before they are read (the driver sets the next hour's outside film after the last step).
TEST(Conduction, CommitAndFlowsKeepTheLastStep) {
    const LayerSpec layers[] = {Layer(0.2L, 2.0L, 2400, 1000, 4), Layer(0.1L, 0.04L, 30, 1400, 2)};
    for (bool coupled : {false, true}) {
        ConductionElement e;
        ASSERT_EQ(e.BuildFromLayers(layers, 20), ConductionStatus::Ok);
        e.SetFilm(Side::A, {2.5L, 5.5L});
        e.SetFilm(Side::B, {20, 4});
        e.SetTimeStep(900);
        EXPECT_EQ(e.Flows(Side::A).conducted, 0); // no step yet
        const SurfaceDrive a{21, 20, 3}, b{-5, -10, 100};
        // One step, coupled to side A's zone or driven on both sides, committed.
        const auto stepAndCommit = [&] {
            if (coupled) {
                SurfaceCoupling c;
                ASSERT_EQ(e.BeginCoupledStep(Side::A, a, b, c), ConductionStatus::Ok);
                ASSERT_EQ(e.FinishCoupledStep(a.airTemperature, a.radiantTemperature),
                          ConductionStatus::Ok);
            } else {
                ASSERT_EQ(e.Step(a, b), ConductionStatus::Ok);
            }
            e.Commit();
        };
        for (int i = 0; i < 3; ++i)
            ASSERT_NO_FATAL_FAILURE(stepAndCommit());
        std::vector<Real> after;
        for (std::size_t k = 0; k < e.NodeCount(); ++k)
            after.push_back(e.NodeTemperature(k));
        const Real ts = e.SurfaceTemperature(Side::B);
        const SurfaceFlows out = e.Flows(Side::B);
        // By hand from the step's film and drive: h_c (T_air - T_s) + h_r (T_rad - T_s) + q.
        EXPECT_EQ(out.convective, 20 * (b.airTemperature - ts));
        EXPECT_EQ(out.radiative, 4 * (b.radiantTemperature - ts));
        EXPECT_EQ(out.conducted, out.convective + out.radiative + b.absorbedFlux);
        e.Commit();
        e.SetFilm(Side::B, {35, 4});
        EXPECT_EQ(e.Flows(Side::B).conducted, out.conducted) << coupled;
        EXPECT_EQ(e.SurfaceTemperature(Side::B), ts) << coupled;
        for (std::size_t k = 0; k < e.NodeCount(); ++k)
            EXPECT_EQ(e.NodeTemperature(k), after[k]) << coupled << " " << k;
        EXPECT_EQ(e.StoredHeat(), e.StoredHeatCommitted()) << coupled;
        // The next steps take the new film, however many steps follow unchanged films.
        for (int i = 0; i < 2; ++i) {
            ASSERT_NO_FATAL_FAILURE(stepAndCommit());
            const Real tsNew = e.SurfaceTemperature(Side::B);
            EXPECT_EQ(e.Flows(Side::B).convective, 35 * (b.airTemperature - tsNew)) << coupled;
        }
    }
}

TEST(Conduction, BadInputAndNumericalFailureAreReportedNotCrashed) {
    ConductionElement e;
    EXPECT_EQ(e.BuildFromLayers({}, 20), ConductionStatus::InvalidInput);
    EXPECT_EQ(e.Step(Air(20), Air(0)), ConductionStatus::InvalidInput);
    const LayerSpec zeroThick = Layer(0, 1, 1000, 1000, 1);
    EXPECT_EQ(e.BuildFromLayers({&zeroThick, 1}, 20), ConductionStatus::InvalidInput);
    const LayerSpec noDivisions = Layer(0.1L, 1, 1000, 1000, 0);
    EXPECT_EQ(e.BuildFromLayers({&noDivisions, 1}, 20), ConductionStatus::InvalidInput);
    const LayerSpec zeroLambda = Layer(0.1L, 0, 1000, 1000, 1);
    EXPECT_EQ(e.BuildFromLayers({&zeroLambda, 1}, 20), ConductionStatus::InvalidInput);
    // A massless element with two adiabatic surfaces has no defined temperature.
    const LayerSpec massless = Layer(0.1L, 1, 0, 0, 2, NodeKind::Massless);
    ASSERT_EQ(e.BuildFromLayers({&massless, 1}, 20), ConductionStatus::Ok);
    EXPECT_EQ(e.Step(Air(20), Air(0)), ConductionStatus::NonFinite);
    // A boundary that is not a number.
    const LayerSpec wall = Layer(0.1L, 1, 1000, 1000, 3);
    ASSERT_EQ(e.BuildFromLayers({&wall, 1}, 20), ConductionStatus::Ok);
    e.SetFilm(Side::A, {8, 0});
    e.SetFilm(Side::B, {25, 0});
    EXPECT_EQ(e.Step(Air(NAN), Air(0)), ConductionStatus::NonFinite);
    // More sublayers than any fixed matrix of old would hold.
    const LayerSpec many = Layer(0.3L, 1, 1000, 1000, 250);
    ASSERT_EQ(e.BuildFromLayers({&many, 1}, 20), ConductionStatus::Ok);
    EXPECT_EQ(e.NodeCount(), 250u);
    EXPECT_EQ(e.Step(Air(20), Air(0)), ConductionStatus::Ok);
}

// A wall whose outside air and sky temperatures change once an hour steps with
// BeginCoupledStepA and says so with DriveBChanged: every step, through film changes of either
// side, gives the bits of BeginCoupledStep with the whole drive.
TEST(Conduction, CoupledStepWithHeldOutsideDriveGivesTheBitsOfTheWholeDrive) {
    const LayerSpec layers[] = {Layer(0.012L, 0.16L, 950, 840, 1), Layer(0.066L, 0.04L, 12, 840, 3),
                                Layer(0.009L, 0.14L, 530, 900, 1)};
    ConductionElement whole, held;
    for (ConductionElement *e : {&whole, &held}) {
        ASSERT_EQ(e->BuildFromLayers(layers, 18), ConductionStatus::Ok);
        e->SetFilm(Side::A, {2.2L, 5.1L});
        e->SetTimeStep(60);
    }
    for (int i = 0; i < 240; ++i) {
        const int hour = i / 12;
        const SurfaceDrive a{20 + Real(0.01) * i, 19.5L, Real(0.7) * (i % 5)};
        const SurfaceDrive b{-3 + Real(0.9) * hour, -9 + Real(0.4) * hour, Real(3.5) * (i % 7)};
        if (i % 12 == 0)
            held.DriveBChanged();
        if (i % 24 == 0) // the outside film of every other hour
            for (ConductionElement *e : {&whole, &held})
                e->SetFilm(Side::B, {21 + Real(hour % 3), Real(3.9) + hour % 4});
        if (i % 60 == 30)
            for (ConductionElement *e : {&whole, &held})
                e->SetFilm(Side::A, {2.2L, Real(5.1) + hour % 4});
        if (i % 60 == 45) // the outside film alone, within the hour
            for (ConductionElement *e : {&whole, &held})
                e->SetFilm(Side::B, {Real(17.5), Real(4.2)});
        SurfaceCoupling cw, ch;
        ASSERT_EQ(whole.BeginCoupledStep(Side::A, a, b, cw), ConductionStatus::Ok);
        ASSERT_EQ(held.BeginCoupledStepA(a, b, ch), ConductionStatus::Ok);
        EXPECT_EQ(ch.alpha, cw.alpha) << i;
        EXPECT_EQ(ch.betaAir, cw.betaAir) << i;
        EXPECT_EQ(ch.betaRadiant, cw.betaRadiant) << i;
        // The zone's answer to the step, the same for both.
        const Real air = cw.alpha + Real(0.3) * cw.betaAir, radiant = air - Real(0.2);
        ASSERT_EQ(whole.FinishCoupledStep(air, radiant), ConductionStatus::Ok);
        ASSERT_EQ(held.FinishCoupledStep(air, radiant), ConductionStatus::Ok);
        whole.Commit();
        held.Commit();
        for (std::size_t k = 0; k < whole.NodeCount(); ++k)
            ASSERT_EQ(held.NodeTemperature(k), whole.NodeTemperature(k)) << i << " " << k;
        for (Side side : {Side::A, Side::B}) {
            ASSERT_EQ(held.SurfaceTemperature(side), whole.SurfaceTemperature(side)) << i;
            ASSERT_EQ(held.Flows(side).conducted, whole.Flows(side).conducted) << i;
        }
    }
}

// A zone keeps what it formed from an element's betas while the element says they hold: they
// must then be the previous coupled step's to the bit, through film changes, a driven step in
// between and a time step change; an element stepped about the zone's guess never says so.
TEST(Conduction, CouplingBetasHeldOnlyWhileTheyAreThePreviousStepsBits) {
    for (NodeKind firstLayer : {NodeKind::Ordinary, NodeKind::Tempered}) {
        for (Side side : {Side::A, Side::B}) {
            LayerSpec first = Layer(0.03L, 0.7L, 1400, 1000, 2, firstLayer);
            first.tempering = {21, 40, 30, 40};
            const LayerSpec layers[] = {first, Layer(0.175L, 0.99L, 1800, 1000, 5)};
            ConductionElement e;
            ASSERT_EQ(e.BuildFromLayers(layers, 18), ConductionStatus::Ok);
            e.SetFilm(Side::A, {2.5L, 5.5L});
            e.SetTimeStep(900);
            SurfaceCoupling previous;
            int held = 0;
            for (int i = 0; i < 40; ++i) {
                if (i % 6 == 0)
                    e.SetFilm(Side::B, {10 + Real(0.4) * i, 4});
                if (i == 13)
                    e.SetFilm(Side::A, {3, 5.5L});
                if (i == 25)
                    e.SetTimeStep(600);
                const SurfaceDrive a{21, 20, 12}, b{-5 + Real(0.3) * i, -12, 150};
                if (i == 31) {
                    ASSERT_EQ(e.Step(a, b), ConductionStatus::Ok);
                    e.Commit();
                }
                SurfaceCoupling c;
                ASSERT_EQ(e.BeginCoupledStep(side, a, b, c), ConductionStatus::Ok);
                if (e.CouplingBetasHeld()) {
                    ++held;
                    EXPECT_EQ(c.betaAir, previous.betaAir) << i;
                    EXPECT_EQ(c.betaRadiant, previous.betaRadiant) << i;
                }
                previous = c;
                const SurfaceDrive &z = side == Side::A ? a : b;
                ASSERT_EQ(e.FinishCoupledStep(z.airTemperature, z.radiantTemperature),
                          ConductionStatus::Ok);
                e.Commit();
            }
            if (firstLayer == NodeKind::Ordinary)
                EXPECT_GT(held, 20);
            else
                EXPECT_EQ(held, 0);
        }
    }
}
