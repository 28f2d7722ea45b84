#pragma once
// Preparation of a window's record for runs: areas, glazing values, hourly film, blind factors,
// angle of incidence, projection shading and view factors.
#include <filesystem>
#include <string>

#include "core/base/Real.h"
#include "core/engine/ClimateFile.h"
#include "core/platform/TreeNode.h"
#include "core/window/WindowRecord.h"

class TBTWindow;
class TVariantData;

struct WindowPrepContext {
    // False for a refresh: the record keeps no hourly inputs, which the run prepares itself
    // (WindowHourlyTables).
    bool HourlyTables = true;
    // True where the refresh said it already: the column box is not shown again.
    bool Quiet = false;
    // The run's own tables: a blind, reflection or projection series that is zero in every hour
    // is left empty, as kv::DropZeroSeries leaves it (the run reads an empty series as zeros),
    // and the hourly U-value, which the run writes anew, is left empty too.
    bool ZeroSeriesEmpty = false;
    Real Latitude = 0, Longitude = 0, RefMeridian = 0;
    const ClimateTable *Climate = nullptr; // wind of every hour; none: wind 0
    Real StartTemperature = 20;
    int ZoneType = 0;
    bool DaylightSaving = false;
    bool ExtFileLoaded = false;
    int ExtColumnCount = 0;
    std::filesystem::path ExtFile;
    // The hours [HoursFirst, HoursEnd) whose angles of incidence are computed (WindowRecord.h,
    // AnglesFirst): a run's period and the hours beside it that its readers join to it.
    int HoursFirst = 0;
    int HoursEnd = HoursPerYear;
    // The windows prepared before with this context: one of the same plane lends its year of
    // angles of incidence (the windows of a facade share it; an acos an hour each).
    const std::vector<const S_Var_BT_trans *> *Prepared = nullptr;
};

// Surface resistances of the glazing's rated U-value.
inline constexpr Real WindowRsiRated = 1 / Real(7.7);
inline constexpr Real WindowRseRated = 0.04L;
// The largest frame U-value: a frame with its films conducts no better than the films alone
// (1 / (Rsi + Rse) = 5.886), here to the two decimals a frame's U is given in. A larger one runs
// as this, on every path.
inline constexpr Real WindowFrameUMax = 5.88L;
inline constexpr const char *WindowFrameUMaxText = "5.88";

// Every step in order. Messages (the column box, the back-calculation warning) go through the
// UI port and the message list.
void PrepareWindowRecord(S_Var_BT_trans &record, const WindowPrepContext &context);

// What a run takes of the projections: no horizon, overhang or fins for a window that is not
// upright.
void WindowShadingRules(S_Var_BT_trans &record);

// The glazing values: frame and glazing area, gas conductivity from a fixed U, U and g from the
// panes, frame resistance.
void WindowGlazingValues(S_Var_BT_trans &record);

// The rated g-value of the panes' optics at normal incidence (secondary heat by the pane model).
Real WindowRatedG(const S_Var_BT_trans &record);

// A pane or gap the pane count leaves out carries data (a count of 1 beside a second pane's
// values): the window runs the panes of its count, not the glazing whose U and g it holds, and
// its rated U and g are those of the panes it runs.
bool WindowRunsPanesOfItsOwn(const S_Var_BT_trans &record);
// The same on the window's texts: what its editor shows before any run.
bool WindowRunsPanesOfItsOwn(const TBTWindow &window);

// The hourly blind factors Fe_h and Re_h of the shading control, and the angle of incidence.
void WindowHourlyShadingInputs(S_Var_BT_trans &record, const WindowPrepContext &context);

// The blind's factor and resistance of each hour from the external data file's columns ColFile
// and ColFileRe into Fe_h and Re_h, as a run reads them (the factor within 0 and 1, no resistance
// while the blind is up); its faults into ExtFileOk and ExtRangeFinding. The columns are the
// file's (checked before).
void WindowShadingFromFile(S_Var_BT_trans &record, const std::filesystem::path &file);

// Projection shading Fpro_h (entries 1..8760) and the view factors.
void WindowProjectionShading(S_Var_BT_trans &record, const WindowPrepContext &context);

// The hourly inputs of a run: outside film, blind factors, angle of incidence and projection
// shading of every hour.
void WindowHourlyTables(S_Var_BT_trans &record, const WindowPrepContext &context);

// The hourly inputs of a window's editor: computed when the record holds none.
void EnsureWindowHourlyTables(S_Var_BT_trans &record, TVariantData &variant, kv::TreeNode *node);

WindowPrepContext WindowContextOf(TVariantData &variant, kv::TreeNode *node);

// The record prepared for the window on `node` in `variant` (kind 0); clears the variant's
// results-valid mark. The hourly inputs are kept only with `hourlyTables` (an open editor draws
// them).
void CalculateBTWindow(S_Var_BT_trans &record, TVariantData &variant, int kind, kv::TreeNode *node,
                       bool hourlyTables = false);
