#pragma once
#include <QString>
#include <memory>

#include "core/platform/SettingsStore.h"

class QSettings;

// The settings in an INI file of the current user (organisation "Kalvendor_MORAVEL").
class QtSettingsStore : public SettingsStore {
public:
    // The user's own settings file.
    QtSettingsStore();
    // A given INI file (tests, portable installations).
    explicit QtSettingsStore(const QString &iniFile);
    ~QtSettingsStore() override;

    std::optional<std::string> Read(const std::string &name) const override;
    void Write(const std::string &name, const std::string &value) override;
    void Remove(const std::string &name) override;
    void Flush() override;

    QString FileName() const;

private:
    std::unique_ptr<QSettings> settings;
};
