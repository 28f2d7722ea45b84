#include "core/engine/Report.h"

#include <cmath>

#include "core/base/Numbers.h"

namespace kv {

std::string ConvergenceProblemText(int iterationCode, std::string_view zone,
                                   std::string_view kind) {
    std::string text(TextConvergenceProblem);
    text += "\r\n\n Zone: ";
    text += zone;
    if (!kind.empty()) {
        text += "  (";
        text += kind;
        text += ")";
    }
    text += "\r\n\n";
    if (IsAutomaticIteration(iterationCode))
        text += " Choose a shorter time step or check the inputs of the element.";
    else
        text += " Choose more iterations per time step, an automatic iteration setting or a "
                "shorter time step.";
    return text;
}

std::string PowerDeviationWarningText(Real meanDeviationPct) {
    return " Mean deviation of heating/cooling power: " + FormatFixed(meanDeviationPct, 1) +
           " % \r\n\n Results may be inaccurate. Choose more iterations or a shorter time step.";
}

std::string NotEnoughMemoryText(std::uint64_t needed, const std::optional<FreeMemory> &free) {
    const auto gb = [](std::uint64_t bytes) {
        return FormatFixed(static_cast<Real>(bytes) / 1e9L, 1) + " GB";
    };
    std::string room = ".";
    if (free) {
        switch (free->Limit) {
        case MemoryLimit::Machine:
            room = "; " + gb(free->Bytes) + " are free.";
            break;
        case MemoryLimit::ControlGroup:
            room = "; the memory limit of the program's control group leaves " + gb(free->Bytes) +
                   " free.";
            break;
        case MemoryLimit::AddressSpace:
            room = "; the address-space limit (ulimit -v) leaves " + gb(free->Bytes) + " free.";
            break;
        }
    }
    return std::string(TextNotEnoughMemory) + "\r\n\n The results of this simulation need about " +
           gb(needed) + " of memory" + room +
           "\r\n\n Choose a longer time step, a shorter period or fewer zones.";
}

std::string EndSimulationText(int seconds) {
    return "END SIMULATION  |  computing time: " + std::to_string(seconds) + " sec";
}

std::vector<std::string> FinishedReportLines(const DriverResult &result, const RunTimes &times) {
    const IterationStats &s = result.Stats;
    return {
        std::string(TextSimulationHours) + std::to_string(result.HoursDone),
        " Computing time: " + FormatFixed(times.WallSeconds, 2) + " sec",
        " CPU time: " + FormatFixed(times.CpuSeconds, 2) + " sec",
        " Iterations per time step: min. " + std::to_string(s.MinIterations) + " / max. " +
            std::to_string(s.MaxIterations),
        " Mean deviation zone temperature: " + FormatFixed(s.MeanDeviationTemperaturePct, 4) + " %",
        " Mean deviation heating/cooling power: " + FormatFixed(s.MeanDeviationPowerPct, 4) + " %",
    };
}

} // namespace kv
