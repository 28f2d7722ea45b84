#pragma once
// The simulation period as the variant window's six lists set it, and the small texts of the
// window's General page.
#include <ctime>
#include <string>

namespace kv {

// Day of the year (1..) of a date given by list indexes (day - 1, month - 1), counted in a year
// of 365 days; a day the month does not have simply counts on (31 February is day 62).
int PeriodDayOfYear(int dayIndex, int monthIndex);

struct PeriodCheck {
    int StartDay = 0, StartMonth = 0, StopDay = 0, StopMonth = 0; // list indexes after the check
    bool Corrected = false;
    std::string Message; // empty when nothing was corrected
};

// Keeps the stop date from lying before the start date: the months are corrected (the days stay)
// and the message explains it. A period still reversed after the correction (31 February to
// 1 March) becomes one day at the start date.
PeriodCheck CheckSimulationPeriod(int startDay, int startMonth, int stopDay, int stopMonth);

// The period labels: "Day: " and the days of the year, "Hour: " and the first and last hour.
struct PeriodLabels {
    std::string DayStart, DayEnd, HourStart, HourEnd;
};
PeriodLabels PeriodLabelTexts(int startDay, int startMonth, int stopDay, int stopMonth);
// What the labels show from a change until the data are taken over.
PeriodLabels BlankPeriodLabels();

// Today's date as "5. 3. 2012" and the time as "9:5" (no leading zeros).
std::string DateText(const std::tm &now);
std::string TimeText(const std::tm &now);
std::string DateText();
std::string TimeText();

} // namespace kv
