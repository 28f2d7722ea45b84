/*
 * Checks the settings store in its in-memory form together with the functions that work on it:
 * first-run defaults, typed reads, the stored version and the list of recent projects. Values are
 * kept as texts under string keys, and typed reads interpret them on demand. Tests that need a
 * store make their own, so nothing carries over between them.
 */
#include <gtest/gtest.h>

#include "core/platform/SettingsStore.h"

TEST(SettingsStore, FirstRunWritesEveryDefault) {
    MemorySettingsStore s;
    kv::WriteFirstRunDefaults(s, "/opt/kv");
    EXPECT_EQ(s.ReadString("BGCOLOR"), "16513015");
    EXPECT_EQ(s.ReadString("prjtree_left"), "50");
    EXPECT_EQ(s.ReadString("prjtree_top"), "50");
    EXPECT_EQ(s.ReadString("prjtree_width"), "380");
    EXPECT_EQ(s.ReadString("prjtree_height"), "500");
    EXPECT_EQ(s.ReadString("WallLibPath"), "/opt/kv/Lib/Wall_Lib/");
    EXPECT_EQ(s.ReadString("LayerLibPath"), "/opt/kv/Lib/Layer_Lib/");
    EXPECT_EQ(s.ReadString("OPEN_TEMPLATE"), "1");
    EXPECT_EQ(s.ReadString("ACPT"), "0");
    for (int i = 1; i <= 10; ++i)
        EXPECT_TRUE(s.Contains("MRU" + std::to_string(i))) << i;
    EXPECT_TRUE(s.Contains("IDIR"));
    // The update page address defaults to nothing: no host is contacted until one is set.
    EXPECT_EQ(s.ReadString("UPDATE_URL", "x"), "");
    // The version stays absent on purpose: StoredVersionIsOlder answers false for a missing key,
    // which marks a first run.
    EXPECT_FALSE(s.Contains("VERSION"));
}

TEST(SettingsStore, DefaultsKeepValuesAlreadyStored) {
    MemorySettingsStore s;
    s.Write("BGCOLOR", "255");
    s.Write("ACPT", "1");
    s.Write("WallLibPath", "/data/walls/");
    // Only missing keys are filled, so running this on a store in use keeps the user's choices.
    kv::WriteFirstRunDefaults(s, "/opt/kv");
    EXPECT_EQ(s.ReadString("BGCOLOR"), "255");
    EXPECT_EQ(s.ReadString("ACPT"), "1");
    EXPECT_EQ(s.ReadString("WallLibPath"), "/data/walls/");
    EXPECT_EQ(s.ReadString("LayerLibPath"), "/opt/kv/Lib/Layer_Lib/");
}

TEST(SettingsStore, TypedReadsFallBackOnMissingOrBadText) {
    MemorySettingsStore s;
    s.Write("a", "12");
    s.Write("b", "12x");
    s.Write("c", "1");
    s.Write("d", "yes");
    EXPECT_EQ(s.ReadInt("a", 5), 12);
    // Text that is a number only in part counts as bad: the fallback 5 is returned, not 12.
    EXPECT_EQ(s.ReadInt("b", 5), 5);
    EXPECT_EQ(s.ReadInt("none", 5), 5);
    EXPECT_TRUE(s.ReadBool("c", false));
    EXPECT_FALSE(s.ReadBool("d", false));
    s.WriteBool("c", false);
    EXPECT_EQ(s.ReadString("c"), "0");
    s.Remove("c");
    EXPECT_FALSE(s.Contains("c"));
}

TEST(SettingsStore, StoredVersionComparedWithProgramVersion) {
    MemorySettingsStore s;
    EXPECT_FALSE(kv::StoredVersionIsOlder(s, 40904)); // first run: no notes unasked
    s.Write("VERSION", "40903");
    EXPECT_TRUE(kv::StoredVersionIsOlder(s, 40904));
    s.Write("VERSION", "40904");
    EXPECT_FALSE(kv::StoredVersionIsOlder(s, 40904));
    // Unreadable text counts as older, unlike a missing key.
    s.Write("VERSION", "garbage");
    EXPECT_TRUE(kv::StoredVersionIsOlder(s, 40904));
}

TEST(SettingsStore, RecentProjectsMoveToFrontAndKeepTen) {
    MemorySettingsStore s;
    // Twelve pushes into ten places drop the two oldest, 0 and 1.
    for (int i = 0; i < 12; ++i)
        kv::PushRecentProject(s, "/p/" + std::to_string(i) + ".kvd");
    auto list = kv::ReadRecentProjects(s);
    ASSERT_EQ(list.size(), 10u);
    EXPECT_EQ(list.front(), "/p/11.kvd");
    EXPECT_EQ(list.back(), "/p/2.kvd");
    // A project already listed moves to the front instead of being added again, so none of the
    // others drops out.
    kv::PushRecentProject(s, "/p/5.kvd");
    list = kv::ReadRecentProjects(s);
    ASSERT_EQ(list.size(), 10u);
    EXPECT_EQ(list[0], "/p/5.kvd");
    EXPECT_EQ(std::count(list.begin(), list.end(), "/p/5.kvd"), 1);
    EXPECT_EQ(s.ReadString("MRU1"), "/p/5.kvd");
}

TEST(SettingsStore, RegistryKeyPathUnchanged) {
    EXPECT_EQ(GetRegistryKeyPath(), "Software\\Kalvendor_MORAVEL");
}
