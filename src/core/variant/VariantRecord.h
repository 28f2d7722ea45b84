#pragma once
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/Calendar.h"
#include "core/base/Real.h"
#include "core/engine/ClimateFile.h"
#include "core/engine/Weekdays.h"

// The weekday texts of the hours, read from their table file when they are first asked for: only
// the result tables and cursors read them, and reading the year of lines at every conversion of
// the settings cost a run more than the rest of the conversion. Until a file is named, a year of
// empty texts.
class WeekdayHours {
public:
    using Table = std::vector<std::string>;
    // The table of `file` as it reads when first asked for.
    void ReadFrom(std::filesystem::path file) {
        file_ = std::move(file);
        pending_ = true;
    }

    const Table &Values() const {
        if (pending_) {
            table_ = kv::SharedWeekdayTable(file_);
            pending_ = false;
        }
        return table_.Values();
    }
    operator const Table &() const { return Values(); }
    std::size_t size() const { return Values().size(); }
    bool empty() const { return Values().empty(); }
    const std::string &operator[](std::size_t h) const { return Values()[h]; }
    Table::const_iterator begin() const { return Values().begin(); }
    Table::const_iterator end() const { return Values().end(); }

private:
    std::filesystem::path file_;
    mutable SharedHours<std::string> table_ = SharedHours<std::string>(HoursPerYear);
    mutable bool pending_ = false;
};

// The external data file and the variant keep at most this many column titles.
constexpr int MaxExtColumns = 50;

// The numeric record of a building variant: settings as the simulation uses them, the hourly
// climate with its modifications applied, the external-data columns, period and step, run state
// and totals. Always copied whole.
struct S_Variant_Data {
    int StartDay = 0;
    int StopDay = 0;
    int StartMonth = 0;
    int StopMonth = 0;
    int TimeStepChoice = 0;
    int IterationCode = 0;
    int IterationLimit = 0;
    int ToleranceRepeats = 0;
    // Days stepped before the period and discarded; not in the file: a run that needs a settled
    // start (the validation runner) sets it.
    int WarmupDays = 0;
    unsigned char DaylightSaving = 0;
    int CalcSeconds = 0;
    unsigned char LongWaveInside = 0;
    unsigned char LongWaveOutside = 0;
    int SkyTempSource = 0;
    int EnvTempSource = 0;
    Real Hre = 0;
    Real Hri = 0;
    unsigned char UserLocation = 0;
    // The hourly tables are shared by the record's copies until one changes them.
    SharedHours<Real> EnvTempHourly = SharedHours<Real>(HoursPerYear);
    SharedHours<Real> SkyTempHourly = SharedHours<Real>(HoursPerYear);
    // The first value of the two columns above that lies outside its range, as the check shows
    // it; empty while none does.
    std::string ExtRangeFinding;
    WeekdayHours WeekdayTexts;
    unsigned char ExtTemperature = 0;
    Real TeFactor = 0;
    Real TeAddend = 0;
    unsigned char FixHumidity = 0;
    Real Humidity = 0;
    unsigned char FixWindSpeed = 0;
    Real WindSpeed = 0;
    unsigned char ExtRadiation = 0;
    Real IdirFactor = 0;
    Real IdifFactor = 0;
    Real IdirAddend = 0;
    Real IdifAddend = 0;
    Real GroundReflectance = 0;
    // Per hour: outdoor air temperature, direct and diffuse irradiance, relative humidity, wind
    // speed, with the climate modifications applied.
    SharedClimateTable Climate = SharedClimateTable(HoursPerYear);
    Real Longitude = 0;
    Real Latitude = 0;
    Real RefMeridian = 0;
    int ClimateRegion = 0;
    unsigned char AzimuthInvalid = 0;
    unsigned char ExtFileInUse = 0;
    int ExtColumnCount = 0;
    int ExtHeaderLines = 0;
    // The first data line of the external data file whose fields do not match its titles, as
    // the check shows it; empty while none does (or no file is in use).
    std::string ExtTableFinding;
    std::array<std::string, MaxExtColumns> ExtColumnTitles{};
    int TskyColumn = 0;
    int TambColumn = 0;
    int TeColumn = 0;
    int IdirColumn = 0;
    int IdifColumn = 0;
    int StartDayOfYear = 0;
    int EndDayOfYear = 0;
    int StartHour = 0;
    int EndHour = 0;
    int StepSeconds = 0;
    int StepsPerHour = 0;
    int HourCounter = 0;
    Real HeatingEnergy = 0;
    Real CoolingEnergy = 0;
    Real TotalVolume = 0;
    Real TotalArea = 0;
    unsigned char ResultsValid = 0;
    unsigned char SolarError = 0;
    // The valid results end where the user stopped the run: they cover ResultHours of the
    // period's EndHour - StartHour hours only.
    unsigned char ResultsStopped = 0;
    int ResultHours = 0;
};

// Days before the first of the month (1..12) in a year without leap day; 0 outside 1..12.
int DaysBeforeMonth(int month);

// The derived rules of the record, applied by the settings conversion.
// Period: from StartDay/StartMonth/StopDay/StopMonth to the days of the year and the hours.
void ApplyPeriodRules(S_Variant_Data &rec);
// Time step: StepSeconds and StepsPerHour from TimeStepChoice (0..4). A choice outside the list
// falls back to the hourly step, so the step length is never zero.
void ApplyTimeStepRules(S_Variant_Data &rec);
// The choice (0..4) of a number of steps an hour, -1 for a number the list does not offer.
int TimeStepChoiceOf(int stepsPerHour);
// The iteration code of an iteration choice 0..11 (1..6, 11, 21, 25, 31, 36, 41); a choice outside
// the list gives 1 (one iteration per step).
int IterationCodeForChoice(int iterChoice);
