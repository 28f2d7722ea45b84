#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace kv {

class TreeNode;

// One line of the summary report. The report's only style is bold, set per line.
struct ReportLine {
    std::string Text;
    bool Bold = false;

    friend bool operator==(const ReportLine &, const ReportLine &) = default;
};
using ReportLines = std::vector<ReportLine>;

// What the report takes from outside the tree: the moment of composing and the caption of the
// project tree window (the project file's name).
struct ReportContext {
    int Day = 1, Month = 1, Year = 2000;
    int Hour = 0, Minute = 0;
    std::string FileCaption;
};

// The context with the current local date and time.
ReportContext ReportContextNow(const std::string &fileCaption);

// The complete simulation summary of the variant on `variantNode`, composed anew from the tree's
// elements and their numeric records as their last recalculation, run or update pass left them
// (never from an editor's working copy). The variant's parent must carry the project element.
// Each zone composed is a piece of the work (PieceOfWorkDone): nothing may change the project
// meanwhile.
ReportLines WriteSummaryReport(TreeNode *variantNode, const ReportContext &context);

// The same report composed a few zones at a time, so that a window composing it can let the
// events through between them; the tree must not change until it is taken.
class SummaryReportBuilder {
public:
    SummaryReportBuilder(TreeNode *variantNode, const ReportContext &context);
    ~SummaryReportBuilder();
    SummaryReportBuilder(const SummaryReportBuilder &) = delete;
    SummaryReportBuilder &operator=(const SummaryReportBuilder &) = delete;
    // The sections of up to `zones` more zones; after the last zone the monthly summary of all
    // zones a few hundred of its rows a call, then the sections of the elements between zones
    // and the results of all zones; true while any is left.
    bool Add(std::size_t zones);
    // The report, whole once Add has returned false.
    ReportLines Take();

private:
    struct Totals;
    TreeNode *variantNode_;
    std::size_t next_ = 0;
    int number_ = 0;
    bool done_ = false;
    ReportLines lines_;
    std::unique_ptr<Totals> totals_;
};

// The lines' texts joined by "\n" (the text a copy of the report hands to the clipboard).
std::string ReportPlainText(const ReportLines &lines);

} // namespace kv
