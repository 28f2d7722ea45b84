/*
 * Builds typed settings, first-run defaults and the recent project list on top of a store that
 * knows only names and strings. The typed readers and writers go through the virtual Read and
 * Write, so a derived store supplies string access alone, as the in-memory one does with a map.
 * The kv functions take a SettingsStore reference and work on whichever store is passed; those
 * that write end with Flush.
 */
#include "core/platform/SettingsStore.h"

#include <algorithm>

#include "core/base/Numbers.h"

std::string SettingsStore::ReadString(const std::string &name, const std::string &fallback) const {
    auto v = Read(name);
    return v ? *v : fallback;
}

int SettingsStore::ReadInt(const std::string &name, int fallback) const {
    auto v = Read(name);
    if (!v)
        return fallback;
    auto n = kv::ParseInt(*v);
    // The range is tested before the cast below narrows the number, so a stored 2147483648 gives
    // the fallback instead of a wrapped negative value.
    if (!n || *n < INT32_MIN || *n > INT32_MAX)
        return fallback;
    return static_cast<int>(*n);
}

bool SettingsStore::ReadBool(const std::string &name, bool fallback) const {
    auto v = Read(name);
    if (!v)
        return fallback;
    if (*v == "1")
        return true;
    if (*v == "0")
        return false;
    return fallback;
}

void SettingsStore::WriteInt(const std::string &name, int value) {
    Write(name, std::to_string(value));
}

void SettingsStore::WriteBool(const std::string &name, bool value) {
    Write(name, value ? "1" : "0");
}

std::optional<std::string> MemorySettingsStore::Read(const std::string &name) const {
    auto it = values.find(name);
    if (it == values.end())
        return std::nullopt;
    return it->second;
}

void MemorySettingsStore::Write(const std::string &name, const std::string &value) {
    values[name] = value;
}

// Erasing by key does nothing when the name is absent, so no check is needed first.
void MemorySettingsStore::Remove(const std::string &name) { values.erase(name); }

std::string GetRegistryKeyPath() { return "Software\\Kalvendor_MORAVEL"; }

namespace kv {

std::string RecentProjectName(int index1) { return "MRU" + std::to_string(index1); }

static std::string FolderText(const std::filesystem::path &folder) {
    std::string s = folder.string();
    // The empty test must come first, since back() may not be called on an empty string. A folder
    // /app/Lib/Wall_Lib becomes /app/Lib/Wall_Lib/, so a file name can be appended directly.
    if (s.empty() || s.back() != '/')
        s += '/';
    return s;
}

std::string DefaultWallLibPath(const std::filesystem::path &startFolder) {
    return FolderText(startFolder / "Lib" / "Wall_Lib");
}

std::string DefaultLayerLibPath(const std::filesystem::path &startFolder) {
    return FolderText(startFolder / "Lib" / "Layer_Lib");
}

void WriteFirstRunDefaults(SettingsStore &store, const std::filesystem::path &startFolder) {
    auto def = [&](const std::string &name, const std::string &value) {
        // Presence decides, not content: a value stored as an empty string counts as present and
        // is left alone on later starts.
        if (!store.Contains(name))
            store.Write(name, value);
    };
    def(SetBackgroundColor, std::to_string(DefaultBackgroundColor));
    def(SetOpenTemplate, "1");
    for (int i = 1; i <= RecentProjectCount; ++i)
        def(RecentProjectName(i), "");
    def(SetImportDir, "");
    def(SetTermsAccepted, "0");
    def(SetWallLibPath, DefaultWallLibPath(startFolder));
    def(SetLayerLibPath, DefaultLayerLibPath(startFolder));
    def(SetTreeLeft, std::to_string(DefaultTreeLeft));
    def(SetTreeTop, std::to_string(DefaultTreeTop));
    def(SetTreeWidth, std::to_string(DefaultTreeWidth));
    def(SetTreeHeight, std::to_string(DefaultTreeHeight));
    def(SetUpdatePageUrl, "");
    store.Flush();
}

// Contains is asked first because ReadInt would turn a missing VERSION into 0, which is below any
// positive programVersion. With it a missing value gives false, while a present value that is no
// number still counts as 0.
bool StoredVersionIsOlder(const SettingsStore &store, int programVersion) {
    // A first start has no version yet: nothing changed that the user has not seen.
    return store.Contains(SetVersion) && store.ReadInt(SetVersion, 0) < programVersion;
}

std::vector<std::string> ReadRecentProjects(const SettingsStore &store) {
    std::vector<std::string> list;
    for (int i = 1; i <= RecentProjectCount; ++i) {
        std::string p = store.ReadString(RecentProjectName(i));
        if (!p.empty())
            list.push_back(p);
    }
    return list;
}

void PushRecentProject(SettingsStore &store, const std::string &path) {
    if (path.empty())
        return;
    std::vector<std::string> list = ReadRecentProjects(store);
    // Removing the path before inserting it moves a known project to the front instead of listing
    // it twice: A, B, C with C pushed becomes C, A, B. The comparison is by exact text.
    list.erase(std::remove(list.begin(), list.end(), path), list.end());
    list.insert(list.begin(), path);
    // Every slot is rewritten, so gaps close and slots past the list's end become empty. When ten
    // entries were stored and a new path came in, the list holds eleven and the oldest is dropped
    // here.
    for (int i = 1; i <= RecentProjectCount; ++i)
        store.Write(RecentProjectName(i), i <= static_cast<int>(list.size()) ? list[i - 1] : "");
    store.Flush();
}

} // namespace kv
