#include "core/engine/Report.h"

#include <algorithm>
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

namespace {

// Bytes as the box shows them: under a gigabyte in whole MB, from a gigabyte on in GB to a tenth,
// rounded up (what a run needs) or down (what it may take), so that a figure of room never reads
// as much as the need it did not meet.
std::string MemoryFigure(std::uint64_t bytes, bool up) {
    constexpr std::uint64_t MB = 1'000'000, TenthGB = 100'000'000;
    const auto divided = [up](std::uint64_t n, std::uint64_t by) {
        return n / by + (up && n % by != 0 ? 1 : 0);
    };
    if (const std::uint64_t mb = divided(bytes, MB); mb < 1000)
        return std::to_string(mb) + " MB";
    const std::uint64_t tenths = divided(bytes, TenthGB);
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " GB";
}

} // namespace

std::string NotEnoughMemoryText(std::uint64_t needed, const std::optional<FreeMemory> &room,
                                bool atFailure) {
    std::string text = std::string(TextNotEnoughMemory) + "\r\n\n";
    if (needed == 0)
        text += " The memory ran out before this simulation had counted what its results need";
    else
        text += " The results of this simulation need about " + MemoryFigure(needed, true) +
                " of memory";
    if (room) {
        const std::string figure = MemoryFigure(room->Bytes, false);
        // Room less than the need is left for them; other room, as much as the need or of a run
        // that counted nothing, is only what the limit leaves.
        const bool lessThanNeed = room->Bytes < needed;
        switch (room->Limit) {
        case MemoryLimit::Machine:
            text +=
                "; of the memory free, " + figure + " are left" + (lessThanNeed ? " for them" : "");
            break;
        case MemoryLimit::ControlGroup:
            text += std::string("; the memory limit of the program's control group leaves ") +
                    (lessThanNeed ? "them " : "") + figure;
            break;
        case MemoryLimit::AddressSpace:
            text += std::string("; the address-space limit (ulimit -v) leaves ") +
                    (lessThanNeed ? "them " : "") + figure;
            break;
        }
        if (atFailure && lessThanNeed)
            text += " beside what the simulation held when it ran out";
        // Room as large as the need, with the run ended by a failed allocation all the same, is not
        // called too little: the system refused the memory for a reason of its own.
        if (!lessThanNeed && needed != 0)
            text += ", yet the system refused the simulation memory";
    }
    return text + ".\r\n\n Choose a longer time step, a shorter period or fewer zones.";
}

std::string EndSimulationText(int seconds) {
    return "END SIMULATION  |  computing time: " + std::to_string(seconds) + " sec";
}

std::vector<std::string> FinishedReportLines(const DriverResult &result, const RunTimes &times) {
    const IterationStats &s = result.Stats;
    return {
        std::string(TextSimulationHours) + std::to_string(result.HoursDone),
        std::string(TextComputingTime) + FormatFixed(times.WallSeconds, 2) + " sec",
        std::string(TextCpuTime) + FormatFixed(times.CpuSeconds, 2) + " sec",
        " Iterations per time step: min. " + std::to_string(s.MinIterations) + " / max. " +
            std::to_string(s.MaxIterations),
        " Mean deviation zone temperature: " + FormatFixed(s.MeanDeviationTemperaturePct, 4) + " %",
        " Mean deviation heating/cooling power: " + FormatFixed(s.MeanDeviationPowerPct, 4) + " %",
    };
}

} // namespace kv
