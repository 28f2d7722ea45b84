/*
 * Turns the list choices of a variant's record into days, hours, step lengths and iteration codes
 * through small fixed tables. Input outside a table gets a fallback value instead of an index past
 * its end.
 */
#include "core/variant/VariantRecord.h"

int DaysBeforeMonth(int month) {
    static const int kDays[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    if (month < 1 || month > 12)
        return 0;
    return kDays[month - 1];
}

void ApplyPeriodRules(S_Variant_Data &rec) {
    rec.StartDayOfYear = rec.StartDay + DaysBeforeMonth(rec.StartMonth);
    rec.EndDayOfYear = rec.StopDay + DaysBeforeMonth(rec.StopMonth);
    rec.StartHour = rec.StartDayOfYear * 24;
    rec.EndHour = rec.EndDayOfYear * 24;
}

namespace {
constexpr int kSteps[5] = {1, 2, 4, 12, 60};
} // namespace

int TimeStepChoiceOf(int stepsPerHour) {
    for (int c = 0; c < 5; ++c)
        if (kSteps[c] == stepsPerHour)
            return c;
    return -1;
}

void ApplyTimeStepRules(S_Variant_Data &rec) {
    // Goes entry by entry with kSteps, each pair making one hour: choice 3 is 300 seconds times 12
    // steps.
    static const int kSeconds[5] = {3600, 1800, 900, 300, 60};
    int c = rec.TimeStepChoice;
    if (c < 0 || c > 4)
        c = 0;
    rec.StepSeconds = kSeconds[c];
    rec.StepsPerHour = kSteps[c];
}

int IterationCodeForChoice(int iterChoice) {
    static const int kCodes[12] = {1, 2, 3, 4, 5, 6, 11, 21, 25, 31, 36, 41};
    if (iterChoice < 0 || iterChoice > 11)
        return 1;
    return kCodes[iterChoice];
}
