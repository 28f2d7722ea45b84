#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The program's settings of the current user: string values under the value names the program
// has always used (they were registry values once). The GUI keeps them in an INI file; tests
// keep them in memory.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    virtual std::optional<std::string> Read(const std::string &name) const = 0;
    virtual void Write(const std::string &name, const std::string &value) = 0;
    virtual void Remove(const std::string &name) = 0;
    // Makes the written values durable (a no-op where every write already is).
    virtual void Flush() {}

    bool Contains(const std::string &name) const { return Read(name).has_value(); }
    std::string ReadString(const std::string &name, const std::string &fallback = {}) const;
    // A missing value or one that is no whole number gives the fallback.
    int ReadInt(const std::string &name, int fallback) const;
    // "1" is true, "0" false; anything else gives the fallback.
    bool ReadBool(const std::string &name, bool fallback) const;
    void WriteInt(const std::string &name, int value);
    void WriteBool(const std::string &name, bool value);
};

// Settings held in memory only.
class MemorySettingsStore : public SettingsStore {
public:
    std::optional<std::string> Read(const std::string &name) const override;
    void Write(const std::string &name, const std::string &value) override;
    void Remove(const std::string &name) override;
    const std::map<std::string, std::string> &Values() const { return values; }

private:
    std::map<std::string, std::string> values;
};

// The key the settings lived under in the registry of the current user.
std::string GetRegistryKeyPath();

namespace kv {

// Value names.
inline constexpr const char *SetVersion = "VERSION";
inline constexpr const char *SetBackgroundColor = "BGCOLOR";
inline constexpr const char *SetOpenTemplate = "OPEN_TEMPLATE";
inline constexpr const char *SetImportDir = "IDIR";
inline constexpr const char *SetTermsAccepted = "ACPT";
inline constexpr const char *SetWallLibPath = "WallLibPath";
inline constexpr const char *SetLayerLibPath = "LayerLibPath";
inline constexpr const char *SetTreeLeft = "prjtree_left";
inline constexpr const char *SetTreeTop = "prjtree_top";
inline constexpr const char *SetTreeWidth = "prjtree_width";
inline constexpr const char *SetTreeHeight = "prjtree_height";
// Address of the page the online version check reads. Empty until someone sets it, so the
// program contacts no host on its own.
inline constexpr const char *SetUpdatePageUrl = "UPDATE_URL";

inline constexpr int RecentProjectCount = 10;
inline constexpr int DefaultBackgroundColor = 16513015;
inline constexpr int DefaultTreeLeft = 50;
inline constexpr int DefaultTreeTop = 50;
inline constexpr int DefaultTreeWidth = 380;
inline constexpr int DefaultTreeHeight = 500;

// "MRU1" .. "MRU10".
std::string RecentProjectName(int index1);

// The library folders below the start folder, each ending with a separator as the library
// windows expect.
std::string DefaultWallLibPath(const std::filesystem::path &startFolder);
std::string DefaultLayerLibPath(const std::filesystem::path &startFolder);

// Writes every value that is missing with its first-run default; values already present stay.
// VERSION is not written here: a missing VERSION reads as an older version.
void WriteFirstRunDefaults(SettingsStore &store, const std::filesystem::path &startFolder);

// True when the VERSION value is missing, unreadable or below `programVersion`.
bool StoredVersionIsOlder(const SettingsStore &store, int programVersion);

// The recent project files MRU1..MRU10 in order, empty entries left out.
std::vector<std::string> ReadRecentProjects(const SettingsStore &store);
// Puts `path` first; an equal entry further down is removed; at most ten are kept.
void PushRecentProject(SettingsStore &store, const std::string &path);

} // namespace kv
