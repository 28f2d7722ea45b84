/*
 * Corrects a simulation period given as list indexes and writes the dates, labels and clock texts
 * shown for it. CheckSimulationPeriod alternates two steps, fitting the days to their months and
 * moving the months when the stop lies before the start, and collects a note for each moved day.
 * Comparisons run on days of the year from PeriodDayOfYear.
 */
#include "core/variant/VariantPeriod.h"

#include "core/variant/VariantRecord.h"

namespace kv {

namespace {
// Heads the message when only days were moved; the two texts below already carry the same heading.
const char *const kPeriodError = "Error Input Simulation-Time: \n\r";
const char *const kStartMonthMsg =
    "Error Input Simulation-Time: \n\rDate <Start Simulation> must be less than <End "
    "Simulation>. \n\r\n\rStart month will be changed automatically!";
const char *const kBothMonthsMsg =
    "Error Input Simulation-Time: \n\rDate <Start Simulation> must be less than <End "
    "Simulation>. \n\r\n\rStart- and end month will be changed automatically!";

std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Moves a day past its month's end to the last day; the note names the date and where it goes.
void FitDay(int &day, int month, const char *which, std::string &notes) {
    const int fitted = DayInMonth(day, month);
    if (fitted == day)
        return;
    if (!notes.empty())
        notes += " \n\r\n\r";
    // Built before day is overwritten, because it names both dates: day index 30 in month index 1
    // gives "31.02." and "28.02.".
    notes += std::string("Date <") + which + "> " + PeriodDateText(day, month) +
             " does not exist. \n\rThe day will be changed to the last day of the month (" +
             PeriodDateText(fitted, month) + ") automatically!";
    day = fitted;
}
} // namespace

int PeriodDayOfYear(int dayIndex, int monthIndex) {
    // DaysBeforeMonth counts months from 1, hence the added one. Indexes 0 and 2, the first of
    // March, give 0 + 1 + 59 = 60.
    return dayIndex + 1 + DaysBeforeMonth(monthIndex + 1);
}

int DaysInMonth(int monthIndex) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return monthIndex >= 0 && monthIndex < 12 ? kDays[monthIndex] : 31;
}

int DayInMonth(int dayIndex, int monthIndex) {
    return dayIndex < DaysInMonth(monthIndex) ? dayIndex : DaysInMonth(monthIndex) - 1;
}

std::string PeriodDateText(int dayIndex, int monthIndex) {
    return TwoDigits(dayIndex + 1) + "." + TwoDigits(monthIndex + 1) + ".";
}

PeriodCheck CheckSimulationPeriod(int startDay, int startMonth, int stopDay, int stopMonth) {
    PeriodCheck c{startDay, startMonth, stopDay, stopMonth, false, {}};
    std::string notes;
    std::string order;
    // The month correction may land a day in a shorter month, and a moved day may reverse the
    // period again: every pass checks the dates it left.
    for (int pass = 0;; ++pass) {
        FitDay(c.StartDay, c.StartMonth, "Start Simulation", notes);
        FitDay(c.StopDay, c.StopMonth, "End Simulation", notes);
        // A correction puts the start month directly before the stop month. The limit on passes
        // ends the loop whatever indexes come in.
        if (pass == 2 ||
            PeriodDayOfYear(c.StopDay, c.StopMonth) >= PeriodDayOfYear(c.StartDay, c.StartMonth))
            break;
        // December has no later month to move the stop to, so the start goes back to November:
        // 20.12. to 05.12. becomes 20.11. to 05.12.
        if (c.StopMonth == 11) {
            c.StartMonth = 10;
            order = kStartMonthMsg;
        } else if (c.StartMonth == 11) {
            // The start has no following month either, so both move: 10.12. to 01.03. becomes
            // 10.11. to 01.12.
            c.StopMonth = 11;
            c.StartMonth = 10;
            order = kBothMonthsMsg;
        } else {
            // For 31.01. to 30.01. the stop moves to February, and the next pass fits its day to
            // 28.02.
            c.StopMonth = c.StartMonth + 1;
            order = kBothMonthsMsg;
        }
    }
    c.Corrected = !order.empty() || !notes.empty();
    if (order.empty())
        c.Message = notes.empty() ? std::string() : kPeriodError + notes;
    else
        c.Message = notes.empty() ? order : order + " \n\r\n\r" + notes;
    return c;
}

PeriodLabels PeriodLabelTexts(int startDay, int startMonth, int stopDay, int stopMonth) {
    const int d0 = PeriodDayOfYear(startDay, startMonth);
    const int d1 = PeriodDayOfYear(stopDay, stopMonth);
    // Hours count from 1 and the stop day is included: days 1 and 365 give hours 1 and 8760.
    return {"Day: " + std::to_string(d0), "Day: " + std::to_string(d1),
            "Hour: " + std::to_string((d0 - 1) * 24 + 1), "Hour: " + std::to_string(d1 * 24)};
}

PeriodLabels BlankPeriodLabels() { return {"Day: ---", "Day: ---", "Hour: ---", "Hour: ---"}; }

std::string DateText(const std::tm &now) {
    // tm_mon counts from 0 and tm_year from 1900, so 2 and 112 stand for March 2012.
    return std::to_string(now.tm_mday) + ". " + std::to_string(now.tm_mon + 1) + ". " +
           std::to_string(now.tm_year + 1900);
}

std::string TimeText(const std::tm &now) {
    return std::to_string(now.tm_hour) + ":" + std::to_string(now.tm_min);
}

namespace {
std::tm Now() {
    const std::time_t t = std::time(nullptr);
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}
} // namespace

std::string DateText() { return DateText(Now()); }
std::string TimeText() { return TimeText(Now()); }

} // namespace kv
