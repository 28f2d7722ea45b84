#pragma once
#include <filesystem>
#include <string>

#include "core/report/SummaryReport.h"

namespace kv {

// The file name the export proposes: the name of the file read last without its folder, cut at
// its first '.', at most 100 characters, then "_Report.inf".
std::string DefaultReportFileName(const std::string &readerFileName);

// Writes the report's lines as Windows-1252 text with CR LF after every line, through a temporary
// file renamed over the target. On failure returns false with the reason in `error`.
bool ExportReport(const std::filesystem::path &file, const ReportLines &lines, std::string &error);

} // namespace kv
