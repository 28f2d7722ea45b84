/*
 * Pins down how a version number is found in a page's text, judged against a reference version and
 * turned back into text. A version is one integer, first part * 10000 + second * 100 + third, so
 * 4.10.01 is 41001.
 */
#include <gtest/gtest.h>

#include "core/platform/VersionCheck.h"

using kv::VersionCheckOutcome;

TEST(VersionCheck, VersionTextHasTwoDigitParts) {
    EXPECT_EQ(kv::VersionText(40904), "4.09.04");
    EXPECT_EQ(kv::VersionText(41001), "4.10.01");
    EXPECT_EQ(kv::VersionText(0), "0.00.00");
    // 123 is 0 * 10000 + 1 * 100 + 23; the first part is not padded.
    EXPECT_EQ(kv::VersionText(123), "0.01.23");
}

TEST(VersionCheck, PageCases) {
    struct Case {
        std::string page;
        VersionCheckOutcome outcome;
        int version;
    };
    // These outcomes hold only while the reference version is 40904: that number itself is up to
    // date, 40905 is newer. Raising it means moving these rows.
    const Case cases[] = {
        {"<p>KalvenDor-MORAVEL (Ver. 4.10.01)</p>", VersionCheckOutcome::NewerAvailable, 41001},
        {"KalvenDor-MORAVEL (Ver. 4.09.04)", VersionCheckOutcome::UpToDate, 40904},
        {"KalvenDor-MORAVEL (Ver. 4.09.05", VersionCheckOutcome::NewerAvailable, 40905},
        {"KalvenDor-MORAVEL (Ver. 3.99.99)", VersionCheckOutcome::UpToDate, 39999},
        // The page ends right after the token, or before eight characters follow it.
        {"KalvenDor-MORAVEL (Ver.", VersionCheckOutcome::NoVersion, 0},
        {"KalvenDor-MORAVEL (Ver. 4.10.0", VersionCheckOutcome::NoVersion, 0},
        {"no token here", VersionCheckOutcome::NoVersion, 0},
        {"", VersionCheckOutcome::NoVersion, 0},
        {"KalvenDor-MORAVEL (Ver. abcdefg)", VersionCheckOutcome::NoVersion, 0},
        {"KalvenDor-MORAVEL (Ver. 4.1.001)", VersionCheckOutcome::NoVersion, 0},
        // The token is matched with its exact letter case.
        {"Kalvendor-MORAVEL (Ver. 4.10.01)", VersionCheckOutcome::NoVersion, 0},
    };
    for (const auto &c : cases) {
        auto r = kv::EvaluateVersionPage(c.page);
        EXPECT_EQ(r.outcome, c.outcome) << c.page;
        // Without a version only the outcome counts; the table's 0 is not compared.
        if (c.outcome != VersionCheckOutcome::NoVersion) {
            EXPECT_EQ(r.publishedVersion, c.version) << c.page;
        }
    }
}

TEST(VersionCheck, ReadsOnlyTheEightCharactersAfterTheToken) {
    // A longer number is cut at eight characters, and the cut text is no x.yy.zz version.
    EXPECT_EQ(kv::ParsePublishedVersion("KalvenDor-MORAVEL (Ver. 14.10.01)"), std::nullopt);
    // With no blank after the token, all eight characters belong to the number. In the line above
    // the blank takes one of them and leaves " 14.10.0".
    EXPECT_EQ(kv::ParsePublishedVersion("KalvenDor-MORAVEL (Ver.14.10.01)"), 141001);
    EXPECT_EQ(kv::ParseVersionText("  4.09.04 "), 40904);
}
