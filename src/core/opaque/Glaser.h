#pragma once
#include <array>
#include <string>
#include <vector>

#include "core/base/Real.h"

// Steady-state interstitial condensation check after the Glaser method (DIN 4108-3) of one wall
// section: a dew period with inside and outside climate, the vapour-pressure line through the
// layers, condensation planes, condensate mass, and an evaporation period in which the
// condensate dries out to both sides. Independent of the element classes: the element fills a
// GlaserInput from its record and copies the GlaserResult back.

// One layer of the checked section, inside first.
struct GlaserLayer {
    std::string Name;
    Real Thickness = 0; // [m]
    Real Lambda = 0;    // [W/(m K)]
    Real Density = 0;   // [kg/m³]
    Real MuMin = 0;     // diffusion resistance factor of the dew period [-]
    Real MuMax = 0;     // diffusion resistance factor of the evaporation period [-]
};

struct GlaserInput {
    Real AreaTotal = 0;   // area of the whole element [m²]
    Real UValue = 0;      // U-value of the whole element [W/(m² K)]
    Real SectionArea = 0; // area of the checked section [m²]
    std::vector<GlaserLayer> Layers;

    Real GlHsi = 4.0L;   // inside total heat transfer coefficient [W/(m² K)]
    Real GlHse = 25.0L;  // outside total heat transfer coefficient
    Real GlTi = 20.0L;   // dew period inside temperature [°C]
    Real GlTa = -5.0L;   // dew period outside temperature [°C]
    Real GlPhiI = 50.0L; // dew period inside humidity [%]
    Real GlPhiA = 80.0L; // dew period outside humidity [%]
    Real GlTt = 2160.0L; // dew period [h]
    Real GlVT = 14.94L;  // evaporation period temperature, inside and outside [°C]
    Real GlVTo = 0;      // second evaporation temperature; copied, used by no calculation
    Real GlVPhi = 70.6L; // evaporation period humidity [%]
    Real GlVt = 2160.0L; // evaporation period [h]
};

// The standard climate of the check (DIN 4108-3) for construction choice 0 (external wall or
// ceiling to an unheated roof space) or any other (roof to ambient air). GlVTo is left as given.
void ApplyGlaserStandardClimate(GlaserInput &input, int construction);

// The named quantities of the check; Values() lays them out by their index in the record's
// 44-entry `GlaserValues` (spare slots 2, 11 and 28 stay 0).
struct GlaserQuantities {
    Real GlQ = 0, GlTsi = 0, GlDTsi = 0, GlDTse = 0, GlG1 = 0, GlGe = 0, GlG12 = 0;
    Real GlPsTi = 0, GlPsTa = 0, GlPsSi = 0, GlPi = 0, GlPe = 0;
    Real GlSd1 = 0, GlSdOut = 0, GlSd2 = 0, GlPc1 = 0, GlPc2 = 0, GlSdTotal = 0;
    Real GlTV = 0, GlVTo = 0;
    Real GlEv1 = 0, GlEv2 = 0, GlEv12 = 0;
    Real GlPsV = 0; // kept three times in the record (25, 26, 27)
    Real GlPiV = 0, GlPeV = 0, GlSdV1 = 0, GlSdVOut = 0, GlSdV12 = 0, GlPV1 = 0, GlPV2 = 0;
    Real GlPcV = 0, GlSdVTotal = 0;
    Real GlMc1 = 0, GlMc2 = 0, GlMev1 = 0, GlMev2 = 0, GlTev1 = 0, GlTev2 = 0;

    static constexpr int Count = 44;
    std::array<Real, Count> Values() const;
};

// The Glaser fields of one layer of the checked section (boundary = the layer's outer face).
struct GlaserLayerResult {
    Real RLayer = 0;            // Thickness / Lambda
    Real SdMin = 0;             // dew period s_d [m]
    Real SdMax = 0;             // evaporation period s_d [m]
    Real DeltaT = 0;            // temperature drop across the layer, dew period [K]
    Real TEvapDrop = 0;         // the same in the evaporation period (always 0)
    Real TOut = 0;              // boundary temperature, dew period [°C]
    Real TOutEvap = 0;          // boundary temperature, evaporation period [°C]
    Real PsOut = 0;             // boundary saturation pressure, dew period [Pa]
    Real POut = 0;              // boundary vapour pressure, dew period [Pa]
    Real PsOutEvap = 0;         // boundary saturation pressure, evaporation period [Pa]
    Real POutEvap = 0;          // boundary vapour pressure, evaporation period [Pa]
    Real MassPerArea = 0;       // Density * Thickness [kg/m²]
    Real MoistureGain = 0;      // rise of the mass-related moisture content [% by mass]
    unsigned char DewPlane = 0; // 1: a condensation plane lies at the boundary
};

// Result codes (`GlaserCode`).
enum GlaserResultCode : int {
    GlaserNoFinding = 0,
    GlaserInsideCondensationDew = 1,
    GlaserInsideCondensationEvap = 2,
    GlaserOutsideCondensationDew = 3,
    GlaserOutsideCondensationEvap = 4,
    GlaserTooManyDewPlanes = 5,
    GlaserTooManyEvapPlanes = 6,
    GlaserTooManyLayers = 7,
    GlaserNoUValue = 8,
    GlaserOutsideWarmer = 10,
    GlaserRoofSurfaceColder = 11, // has a text, but the check never sets it
    GlaserPeriodsTooLong = 12,
    GlaserNoArea = 13,
};

struct GlaserResult {
    GlaserQuantities Values;
    std::vector<GlaserLayerResult> Layers; // one per input layer
    Real RLayersGlaser = 0;
    Real UGlaser = 0;
    unsigned char GlaserOk = 0;
    int GlaserCode = GlaserNoFinding;
    int DewPlaneCount = 0;
    int EvapPlaneCount = 0;
    unsigned char PlanesMerged = 0;
    bool Calculated = false; // the pressure lines were computed (the record's Glaser fields hold)
};

// Diffusion constant N of the method [m h Pa/kg].
constexpr Real GlaserDiffusionConstant = 1388888.9L;
constexpr int GlaserMaxLayers = 10;

// Saturation vapour pressure [Pa] at a temperature [°C], the check's two-branch formula.
Real GlaserSaturationPressure(Real theta);

GlaserResult CheckGlaser(const GlaserInput &input);
