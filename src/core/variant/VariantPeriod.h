#pragma once
// The simulation period as the variant window's six lists set it, and the small texts of the
// window's General page.
#include <ctime>
#include <string>

namespace kv {

// Day of the year (1..) of a date given by list indexes (day - 1, month - 1), counted in a year
// of 365 days.
int PeriodDayOfYear(int dayIndex, int monthIndex);

// The days of a month given by its list index (0 January), in a year of 365 days; 31 outside.
int DaysInMonth(int monthIndex);

// A day index past its month's end moved to the month's last day.
int DayInMonth(int dayIndex, int monthIndex);

// "31.02." of list indexes.
std::string PeriodDateText(int dayIndex, int monthIndex);

struct PeriodCheck {
    int StartDay = 0, StartMonth = 0, StopDay = 0, StopMonth = 0; // list indexes after the check
    bool Corrected = false;
    std::string Message; // empty when nothing was corrected
};

// A day its month does not have is moved to the month's last day; then the stop date is kept from
// lying before the start date: the months are corrected (the days stay, unless the new month lacks
// them) and the period is checked again. The message explains every change.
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
