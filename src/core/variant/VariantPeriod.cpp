#include "core/variant/VariantPeriod.h"

#include "core/variant/VariantRecord.h"

namespace kv {

namespace {
const char *const kStartMonthMsg =
    "Error Input Simulation-Time: \n\rDate <Start Simulation> must be less than <End "
    "Simulation>. \n\r\n\rStart month will be changed automatically!";
const char *const kBothMonthsMsg =
    "Error Input Simulation-Time: \n\rDate <Start Simulation> must be less than <End "
    "Simulation>. \n\r\n\rStart- and end month will be changed automatically!";
} // namespace

int PeriodDayOfYear(int dayIndex, int monthIndex) {
    return dayIndex + 1 + DaysBeforeMonth(monthIndex + 1);
}

PeriodCheck CheckSimulationPeriod(int startDay, int startMonth, int stopDay, int stopMonth) {
    PeriodCheck c{startDay, startMonth, stopDay, stopMonth, false, {}};
    if (PeriodDayOfYear(stopDay, stopMonth) >= PeriodDayOfYear(startDay, startMonth))
        return c;
    c.Corrected = true;
    if (stopMonth == 11) {
        c.StartMonth = 10;
        c.Message = kStartMonthMsg;
    } else if (startMonth == 11) {
        c.StopMonth = 11;
        c.StartMonth = 10;
        c.Message = kBothMonthsMsg;
    } else {
        c.StopMonth = startMonth + 1;
        c.Message = kBothMonthsMsg;
    }
    if (PeriodDayOfYear(c.StopDay, c.StopMonth) < PeriodDayOfYear(c.StartDay, c.StartMonth)) {
        c.StopDay = c.StartDay;
        c.StopMonth = c.StartMonth;
    }
    return c;
}

PeriodLabels PeriodLabelTexts(int startDay, int startMonth, int stopDay, int stopMonth) {
    const int d0 = PeriodDayOfYear(startDay, startMonth);
    const int d1 = PeriodDayOfYear(stopDay, stopMonth);
    return {"Day: " + std::to_string(d0), "Day: " + std::to_string(d1),
            "Hour: " + std::to_string((d0 - 1) * 24 + 1), "Hour: " + std::to_string(d1 * 24)};
}

PeriodLabels BlankPeriodLabels() { return {"Day: ---", "Day: ---", "Hour: ---", "Hour: ---"}; }

std::string DateText(const std::tm &now) {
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
