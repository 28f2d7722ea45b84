#pragma once
// What the window editor shows of a run: the hourly table (one row per time step, formatted on
// demand), the layer profile of one row and the sun geometry of one moment.
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "core/base/Real.h"
#include "core/engine/ClimateFile.h"
#include "core/results/ResultTable.h"
#include "core/window/WindowRecord.h"

namespace kv {
class TreeNode;
}

struct WindowResultInput {
    const S_Var_BT_trans *Record = nullptr;
    int StartHour = 0;    // first hour of the period
    int StepsPerHour = 1; // 1, 2, 4, 12 or 60
    int HourCount = 0;    // the run's hour counter u: s (u - 1) + 1 data rows
    const ClimateTable *Climate = nullptr;
    const std::vector<Real> *Tz = nullptr;  // zone air: start value, then one per step
    const std::vector<Real> *Qhc = nullptr; // zone heating (+) / cooling (-) per step
    bool Heating = false, Cooling = false;  // the zone's CHK_HL and CHK_CL
    bool LongWaveInside = false;            // the variant's CHKLW
    Real Hri = 0;
};

// The inputs of the window on `windowNode` as its variant and zone hold them.
WindowResultInput WindowResultInputOf(const S_Var_BT_trans &record, kv::TreeNode *windowNode);

// transGrid: hour, time, H/C, Idir, Idif, Itrans, Qabs, Qsi, Tz, Tsi, P layer columns, Tse, Te,
// Fpro, Ftot, ai, Ug (P = 1, 3, 5 for 1, 2, 3 panes).
class WindowResultTable : public kv::ResultTable {
public:
    explicit WindowResultTable(WindowResultInput input);

    int Rows() const override { return dataRows_ + 2; }
    int Columns() const override { return layers_ + 16; }
    std::string Cell(int row, int column) const override;
    Real Value(int dataRow, int column) const override;
    Real X(int dataRow) const override { return HourOfYear(dataRow) / 24 + 2; }

    // Every column's value of a data row at once (Columns() values; NaN for the time text).
    void RowValues(int dataRow, std::vector<Real> &out) const;
    int Layers() const { return layers_; }
    Real HourOfYear(int dataRow) const;
    // Hour index t of a data row: h0 + r / n, the full hour at or before the row.
    int HourIndex(int dataRow) const;
    // The mean of Ug over the rows before hour 8760; none when there is no such row.
    bool MeanUg(Real &mean) const;
    // ": U-glazing (Umean: x.xx W/m²K)", or with "-.- -" without a row to average.
    std::string MeanUgText() const;

    int TseColumn() const { return layers_ + 10; }
    int TeColumn() const { return layers_ + 11; }
    int UgColumn() const { return layers_ + 15; }

private:
    struct Row {
        Real Idir, Idif, Itrans, Qabs, Qsi, Tz, Tsi, Tse, Te, Fpro, Ftot, ai, Ug, Flag;
        std::array<Real, 5> Layer;
    };
    Row Compute(int dataRow) const;
    WindowResultInput in_;
    int layers_ = 1;
    int dataRows_ = 0;
};

// The hour cursor's label: the weekday text of the row's hour and the row's time text. With two
// steps an hour the hour is that of t + 0.4; the end of the year's last hour (8760) takes the
// weekday of hour 8759.
std::string WindowCursorLabel(const std::vector<std::string> &weekdays, Real t, int stepsPerHour,
                              const std::string &timeText);

// The layer profile of one data row: the outline of panes and gaps, the top and bottom edges,
// the temperature points from the zone air through the layers to the outside air, and the texts
// beside it. Depths in mm from the inner glass surface outwards.
struct WindowHourView {
    std::vector<std::pair<Real, Real>> Outline, Top, Bottom, Profile;
    std::string Time, BigTime;
    std::string Ug, Itot, Itrans, Ftot, Fc, ai; // "" where the label is hidden
    bool Sun = false, Shaded = false;
};
WindowHourView WindowHourViewOf(const S_Var_BT_trans &record, const kv::ResultTable &table,
                                int dataRow);

// The sun geometry panel for one moment of the year.
struct WindowSunInput {
    Real Latitude = 0, Longitude = 0, RefMeridian = 0;
    int DayIndex = 0, MonthIndex = 0; // list items: day - 1, month - 1
    int Minute = 0;                   // minute of the day (|slider|)
    int Orient = 180, Slope = 90;     // degree fields
    int RecordOrient = 180;           // the record's DegOrient
    const std::vector<Real> *Fe = nullptr;
    Real H = 0, L = 0;
    bool FixedAi = false;
    std::string AiText;
    bool Horizon = false;
    std::array<Real, 8> SectorDistance{}, SectorHeight{};
    Real GroundDistance = 0;
    bool Overhang = false;
    Real OP = 0, Oa = 0, Ob1 = 0, Ob2 = 0;
    bool Fins = false;
    Real SP1 = 0, Sa1 = 0, Sa11 = 0, Sb1 = 0, SP2 = 0, Sa2 = 0, Sa22 = 0, Sb2 = 0;
    std::string SlopeText;
};

struct WindowSunView {
    bool Shown = false; // false: the panel stays as it was (latitude beyond 65 degrees)
    int Minute = 0;     // after the daylight limit; the slider follows it
    bool SliderMoved = false;
    Real Altitude = 0, Azimuth = 0, Incidence = 0, Gamma = 0;
    Real Fe = 0, Fh = 0, Fo = 0, Fs = 0, Ftot = 0;
    bool Daylight = false;
    std::string GeoPos, Sunrise, Sunset, Clock, Alt, Azimut, Incident, SlopeText, GammaText;
    bool IncidentFixed = false;
    std::string FeText, FhText, FoText, FsText, FgesText, FcText;
    // The window picture: size and scale in pixels.
    int PictureWidth = 0, PictureHeight = 0;
    Real Scale = 0;
    std::vector<std::pair<Real, Real>> HorizonOutline;
    // Shadows on the window picture (pixels from its top left corner, y downward; they may
    // reach beyond the picture, which cuts them): the horizon's from below, the overhang's
    // from above and the one fin on the sun's side.
    struct Shadow {
        enum class Kind { Horizon, Overhang, Fin } Of;
        std::array<std::pair<Real, Real>, 4> Corners;
    };
    std::vector<Shadow> Shadows;
};
WindowSunView WindowSunViewOf(const WindowSunInput &in);

// "h:m" of a clock time in hours, whole numbers without leading zeros ("6:15", "6:3").
std::string SunClockText(Real hours);
// "h:mm" of a minute of the day ("10:01").
std::string MinuteClockText(int minute);
