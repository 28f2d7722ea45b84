#pragma once
// The numeric form of an external opaque element: its wall sections with their layers and
// finite-difference sublayers (shared with the ground and inner elements), and the element's
// simulation record. The conversion (UpdateNumericData) fills the inputs, the preparation
// (CalculateBTopak) everything derived, the engine its series.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/base/Calendar.h"
#include "core/base/Real.h"

// A section's layers and sublayers each number at most this many; the check refuses more.
constexpr int OpakMaxSublayers = 100;
// Fourier number of a node without heat capacity (massless layer, or no capacity or density).
constexpr Real OpakMasslessFourier = 1.0e21L;

// Layer types.
enum : std::int32_t {
    OpakLayerOrdinary = 0,
    OpakLayerTempered = 1, // heating and cooling gains inside the layer
    OpakLayerPhaseChange = 2,
    OpakLayerMassless = 3, // density and capacity ignored
};

// One layer of a wall section; the first twenty fields are the converted inputs.
struct S_Var_BereichSchicht {
    std::string Name;
    Real d = 0;            // thickness [m]
    Real Density = 0;      // [kg/m3]
    Real Conductivity = 0; // [W/mK]
    Real Capacity = 0;     // [J/kgK]
    std::int32_t ndx = 0;  // divisions (sublayers)
    Real umin = 0;         // diffusion resistance factor, dew period
    Real umax = 0;         // diffusion resistance factor, evaporation period
    std::int32_t color = 0;
    std::int32_t pattern = 0;
    std::int32_t TLay = OpakLayerOrdinary;
    std::int32_t ColExtFile_H = 0; // external-data column scaling the heating gain, 0 none
    std::int32_t ColExtFile_C = 0;
    Real Tset_H = 0, Tset_C = 0; // [degC]
    Real Gain_H = 0, Gain_C = 0; // [W]
    Real PCM_L = 0;              // melting enthalpy [kJ/kg]
    Real PCM_dT = 0;             // melting range [K]
    Real PCM_Tm = 0;             // melting temperature [degC]

    // Set by the preparation.
    Real R = 0;          // d / Conductivity [m2K/W]
    Real GWeighted = 0;  // the section's weight / R
    Real GSum = 0;       // first section only: sum of GWeighted of this layer index
    Real REq = 0;        // first section only: 1 / GSum
    Real CwirkLayer = 0; // first section only: effective capacity [Wh/m2K]
    Real dwirkLayer = 0; // first section only: thickness that counts for it [m]
    // The condensation check (current section only).
    Real sdDew = 0, sdEvap = 0;
    Real dTDew = 0, dTEvap = 0;
    Real TDew = 0, TEvap = 0;
    Real psDew = 0, pDew = 0;
    Real psEvap = 0, pEvap = 0;
    Real MassArea = 0;
    Real CondensatePct = 0;
    std::uint8_t CondensationPlane = 0;
};

// One node of the finite-difference grid.
struct S_Var_BereichSubSchicht {
    Real dx = 0; // layer d / ndx [m]
    Real Density = 0;
    Real Conductivity = 0;
    Real Capacity = 0;
    Real a = 0;  // diffusivity [m2/s]
    Real Fo = 0; // a * step seconds / dx^2; OpakMasslessFourier without capacity
    Real TStart = 0;
    Real T = 0;
    std::vector<Real> TStore; // one value per step while the element keeps layer temperatures
    std::int32_t TLay = OpakLayerOrdinary;
    std::int32_t ColExtFile_H = 0, ColExtFile_C = 0;
    Real Tset_H = 0, Tset_C = 0;
    Real Gain_H = 0, Gain_C = 0; // the layer's gains / ndx [W]
    std::vector<Real> GainFile_H, GainFile_C;
    Real PCM_L = 0, PCM_dT = 0, PCM_Tm = 0;
};

// One wall section, inside to outside.
struct S_Var_WandBereich {
    Real Area = 0; // net area [m2]
    std::int32_t LayerCount = 0;
    std::int32_t SubLayerCount = 0;
    Real SumR = 0;   // sum of the layers' R
    Real Weight = 0; // the section's share of the element's area in the combined resistance
    Real RT = 0;     // SumR + 1/hci + 1/hce
    Real U = 0;      // 1/RT
    Real SumRGlaser = 0;
    Real UGlaser = 0;
    std::vector<S_Var_BereichSchicht> Layers;
    std::vector<S_Var_BereichSubSchicht> SubLayers;

    // One layer record with an empty name; builders replace it.
    S_Var_WandBereich() : Layers(1) {}
};

// View factors of the outside surface.
struct S_OpakViewFactors {
    Real VfOverhang = 0;
    Real VfFin1 = 0, VfFin1Upper = 0, VfFin1Lower = 0;
    Real VfFin2 = 0, VfFin2Upper = 0, VfFin2Lower = 0;
    Real VfSky = 0, VfGround = 0;
};

// Horizon sector k: distance and height of the obstruction.
struct S_OpakHorizonSector {
    Real Distance = 0;
    Real Height = 0;
};

// The simulation record of an external opaque element.
struct S_Var_BT_opak {
    std::vector<S_Var_WandBereich> Sections;
    std::string Name;
    // The findings of the element's check when its last recalculation was refused; the numbers
    // are then those of the last accepted inputs, and the plausibility check refuses the run.
    std::vector<std::string> InvalidInput;
    Real RUpper = 0;
    Real RLower = 0;
    Real RValue = 0; // construction resistance without surface films
    Real UValue = 0;
    Real AreaTotal = 0;
    Real Hce = 0;
    Real Hci = 0;
    std::uint8_t FixedHce = 0;
    std::int32_t HceColumn = 0;
    std::int32_t Orient = 0;
    std::int32_t Slope = 0;
    std::int32_t Azimuth = 0;
    std::int32_t Tilt = 0;
    Real FSky = 0;
    std::int32_t AzimuthDone = -1;
    std::int32_t TiltDone = -1;
    Real Fsi = 0;
    Real AlphaE = 0;
    Real EpsI = 0;
    Real EpsE = 0;
    Real WindowArea = 0;
    Real WindowRatio = 0;
    std::int32_t SectionCount = 0;
    std::int32_t CurrentSection = 0;
    std::uint8_t ExtValuesOk = 1;
    // The first value of the external file outside the range of what it stands for, as the
    // check shows it; empty while none is.
    std::string ExtRangeFinding;
    std::int32_t RotLay = 0;
    Real Width = 0;
    Real Height = 0;
    std::uint8_t Horizon = 0;
    std::uint8_t HorizonDirectOnly = 0;
    Real GroundDistance = 0;
    std::array<S_OpakHorizonSector, 8> HorizonSectors{};
    std::uint8_t Overhang = 0;
    Real OverhangP = 0, OverhangA = 0, OverhangB1 = 0, OverhangB2 = 0;
    std::uint8_t SideFins = 0;
    Real Fin1P = 0, Fin1A = 0, Fin1A2 = 0, Fin1B = 0;
    Real Fin2P = 0, Fin2A = 0, Fin2A2 = 0, Fin2B = 0;
    std::uint8_t GlNorm = 0;
    std::int32_t GlRegion = 0;
    Real GlHsi = 0, GlHse = 0;
    Real GlTi = 0, GlTa = 0;
    Real GlVT = 0, GlVTo = 0;
    Real GlPhiI = 0, GlPhiA = 0, GlVPhi = 0;
    Real GlTt = 0, GlVt = 0;
    // Surface-temperature estimates the engine keeps between steps (long-wave exchange).
    Real TFaceIa = 0, TFaceIb = 0, TFaceEa = 0, TFaceEb = 0;
    std::uint8_t RecalcIrradiance = 1;
    Real CWirkTotal = 0; // [Wh/K]
    Real DWirkTotal = 0; // [m]
    std::uint8_t SaveLayerTemps = 0;
    S_OpakViewFactors ViewFactors;
    // One value per simulated hour of the last run.
    std::vector<Real> FproSeries;
    std::vector<Real> QAbsSiSeries;
    std::vector<Real> TSurfaceSiSeries;
    std::vector<Real> TSurfaceSeSeries;
    std::vector<Real> QLayerSeries;
    // The hourly inputs and the irradiance are held only from a run's preparation on (empty
    // before): a project of many elements would otherwise keep a year of each for nothing.
    std::vector<Real> HceHourly;
    std::vector<Real> IrrBeam;
    std::vector<Real> IrrDiffuse;
    Real Fo = 0, Fs = 0, Fh = 0; // working values of the hour last prepared
    Real FSkyHorizon = 1;
    // Entry k: shaded fraction for the hour between the ends of hours k and k + 1. Entry 0 is
    // never computed. Readers keep the index inside the year (the engine's HourlyValue).
    std::vector<Real> ShadingFactor;
    std::array<Real, 44> GlaserValues{};
    std::uint8_t GlaserOk = 0;
    std::int32_t GlaserCode = 0;
    std::int32_t DewPlaneCount = 0;
    std::int32_t EvapPlaneCount = 0;
    std::uint8_t PlanesMerged = 0;

    // Two default sections, each with one default layer.
    S_Var_BT_opak() : Sections(2) {}

    // Clears everything the preparation and the engine derive and lets go of the hourly inputs;
    // inputs, the irradiance arrays and the sublayers stay.
    void Reset();
};

// Index of the saturation pressure at the evaporation temperature ("Pc"), which Reset keeps.
constexpr int GlaserValuePcV = 36;
