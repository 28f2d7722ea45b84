#include "core/report/ReportExport.h"

#include <vector>

#include "core/base/Text.h"

namespace kv {

std::string DefaultReportFileName(const std::string &readerFileName) {
    std::string name = std::filesystem::path(readerFileName).filename().string();
    // A name from a Windows path keeps its folder after a backslash.
    if (const std::size_t slash = name.find_last_of('\\'); slash != std::string::npos)
        name.erase(0, slash + 1);
    if (const std::size_t dot = name.find('.'); dot != std::string::npos)
        name.erase(dot);
    if (name.size() > 100)
        name.erase(100);
    return name + "_Report.inf";
}

bool ExportReport(const std::filesystem::path &file, const ReportLines &lines, std::string &error) {
    // An empty report writes nothing, so an existing file keeps its content.
    if (lines.empty())
        return true;
    std::vector<std::string> texts;
    texts.reserve(lines.size());
    for (const ReportLine &line : lines)
        texts.push_back(line.Text);
    return WriteTextLinesAtomic(file, texts, &error);
}

} // namespace kv
