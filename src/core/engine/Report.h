#pragma once
// The texts of a run: the boxes the driver shows and the run report it writes into the message
// list. Texts the program has always shown are kept to the character.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/FreeMemory.h"
#include "core/engine/Driver.h"

namespace kv {

inline constexpr std::string_view TextClimateNotFound =
    "Climate file not found! Check path and filename.";
inline constexpr std::string_view TextVariantLocked =
    "Building-Node is locked! No calculation possible.";
inline constexpr std::string_view TitleSimulationWarning = " SIMULATION WARNING";
inline constexpr std::string_view TextFormsNotAccepted =
    "Not all open input forms have been updated.\r\n\r\nWould you like to start the simulation "
    "anyway?";
inline constexpr std::string_view TextErrorsExist =
    " Error(s) exists! \r\n\n No simulation possible! \r\n\n Check messages for further "
    "informations.";
inline constexpr std::string_view TextAllocateSolar = " Allocate solar radiation ...";
inline constexpr std::string_view TextSimulationRunning = " Simulation running ...";
inline constexpr std::string_view TextUpdateForms = " Update forms ...";
inline constexpr std::string_view TitleSimulationError = " SIMULATION - ERROR !!!";
inline constexpr std::string_view TextConvergenceProblem = "CONVERGENCE PROBLEM !!!";
inline constexpr std::string_view TextSolarError = "SOLAR RADIATION ERROR !!!  ";
inline constexpr std::string_view TextFinished =
    " ************** SIMULATION FINISHED **************";
inline constexpr std::string_view TextAborted = " ************** SIMULATION ABORTED **************";
inline constexpr std::string_view TextAbnormal = " Abnormal termination!";
inline constexpr std::string_view TextAbortedByUser =
    " ********** SIMULATION ABORTED BY USER **********";
inline constexpr std::string_view TextSimulationHours = " Simulation-hours: ";
// The status text of the variant window's progress line.
inline constexpr std::string_view TextProgressRunning = "SIMULATION RUNNING...";

// Above this mean deviation of heating and cooling power [%] a run ends with a warning.
inline constexpr Real PowerDeviationWarningPct = 25;

// The box after a numerical failure: the headline and what to change, by iteration setting.
std::string ConvergenceProblemText(int iterationCode, std::string_view zone, std::string_view kind);
// The warning after a run whose mean power deviation is above the limit.
std::string PowerDeviationWarningText(Real meanDeviationPct);
// The box of a run that would not fit the memory free, or that ran out of it: what it needs
// (bytes; 0 where the run ran out before it had counted them), the room it was measured against
// (what the limit that binds leaves it, the margin the run keeps taken off), named with its limit
// (nothing of it where it is not known), and what to change. The room of a run that ran out
// (`atFailure`) is what the limit left it beside all the run held then, its results in part
// included, and said so. Room as large as the need is never called too little: the box says the
// system refused the memory all the same.
inline constexpr std::string_view TextNotEnoughMemory = "NOT ENOUGH MEMORY !!!";
std::string NotEnoughMemoryText(std::uint64_t needed, const std::optional<FreeMemory> &room,
                                bool atFailure = false);
// The variant window's line at the end of a pass.
std::string EndSimulationText(int seconds);

struct RunTimes {
    Real WallSeconds = 0;
    Real CpuSeconds = 0;
};

// The lines after " ************** SIMULATION FINISHED **************"; the two lines of the
// run's times start with these texts.
inline constexpr std::string_view TextComputingTime = " Computing time: ";
inline constexpr std::string_view TextCpuTime = " CPU time: ";
std::vector<std::string> FinishedReportLines(const DriverResult &result, const RunTimes &times);

} // namespace kv
