#pragma once
#include <optional>
#include <string>
#include <string_view>

// The online version check, without the network: finding the published version in the text of
// the download page and comparing it with this program's version.
namespace kv {

inline constexpr int ProgramVersion = 40904;
// The page announces the version right after this token.
inline constexpr std::string_view VersionPageToken = "KalvenDor-MORAVEL (Ver.";
inline constexpr std::size_t VersionFieldLength = 8;

// 40904 -> "4.09.04": the major part, then two digits each for minor and patch.
std::string VersionText(int version);

// Reads "x.yy.zz" (surrounding blanks allowed) as the integer xyyzz; anything else is no version.
std::optional<int> ParseVersionText(std::string_view text);

// Finds the token and reads the eight characters after it. A page without the token, one that
// ends before the eight characters are complete, or one whose characters are no version gives
// no version.
std::optional<int> ParsePublishedVersion(std::string_view page);

enum class VersionCheckOutcome {
    NewerAvailable, // the page names a version above this program's
    UpToDate,       // the page names this program's version or an older one
    NoVersion,      // the page was read but names no readable version
    Failed,         // the page could not be read (no address, network error, time-out)
};

struct VersionCheckResult {
    VersionCheckOutcome outcome = VersionCheckOutcome::Failed;
    int publishedVersion = 0; // valid for NewerAvailable and UpToDate
};

VersionCheckResult EvaluateVersionPage(std::string_view page, int programVersion = ProgramVersion);

} // namespace kv
