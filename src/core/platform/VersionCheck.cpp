/*
 * Converts between a version number and its dotted text, and compares the version published on a
 * page with the program's own. A version is one integer, major * 10000 + minor * 100 + patch, so
 * plain integer comparison orders versions correctly. EvaluateVersionPage takes page text already
 * in memory, has the version field cut out and parsed, and turns the result into an outcome.
 */
#include "core/platform/VersionCheck.h"

#include "core/base/Text.h"

namespace kv {

std::string VersionText(int version) {
    if (version < 0)
        version = 0;
    std::string minor = std::to_string(version / 100 % 100);
    std::string patch = std::to_string(version % 100);
    if (minor.size() < 2)
        minor.insert(0, 1, '0');
    if (patch.size() < 2)
        patch.insert(0, 1, '0');
    return std::to_string(version / 10000) + "." + minor + "." + patch;
}

static bool AllDigits(std::string_view s) {
    if (s.empty())
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

std::optional<int> ParseVersionText(std::string_view text) {
    std::string t = Trim(text);
    auto p1 = t.find('.');
    if (p1 == std::string::npos)
        return std::nullopt;
    auto p2 = t.find('.', p1 + 1);
    if (p2 == std::string::npos)
        return std::nullopt;
    std::string_view all(t);
    std::string_view major = all.substr(0, p1);
    std::string_view minor = all.substr(p1 + 1, p2 - p1 - 1);
    std::string_view patch = all.substr(p2 + 1);
    // The fixed widths keep the parts from overlapping in the number and bound it at 9999999, so
    // the sums below cannot overflow. 2.03.04 gives 20304, while 2.3.4 is refused. A third dot
    // would land in patch and fail the digit test.
    if (!AllDigits(major) || major.size() > 3 || !AllDigits(minor) || minor.size() != 2 ||
        !AllDigits(patch) || patch.size() != 2)
        return std::nullopt;
    auto num = [](std::string_view s) {
        int n = 0;
        for (char c : s)
            n = n * 10 + (c - '0');
        return n;
    };
    return num(major) * 10000 + num(minor) * 100 + num(patch);
}

std::optional<int> ParsePublishedVersion(std::string_view page) {
    // Only the first occurrence of the token counts; if no valid version follows it, later ones
    // are not tried.
    auto at = page.find(VersionPageToken);
    if (at == std::string_view::npos)
        return std::nullopt;
    std::size_t start = at + VersionPageToken.size();
    // A page cut off right after the token must not be read past its end.
    if (page.size() - start < VersionFieldLength)
        return std::nullopt;
    return ParseVersionText(page.substr(start, VersionFieldLength));
}

VersionCheckResult EvaluateVersionPage(std::string_view page, int programVersion) {
    VersionCheckResult r;
    auto v = ParsePublishedVersion(page);
    if (!v) {
        r.outcome = VersionCheckOutcome::NoVersion;
        return r;
    }
    r.publishedVersion = *v;
    // An equal or lower published version counts as up to date: with the program at 20304, a page
    // giving 20305 is newer and one giving 20304 is not.
    r.outcome =
        *v > programVersion ? VersionCheckOutcome::NewerAvailable : VersionCheckOutcome::UpToDate;
    return r;
}

} // namespace kv
