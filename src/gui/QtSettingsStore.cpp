/*
 * Stores named text values in an INI file through one QSettings object, converting between
 * std::string and QString at each call.
 */
#include "gui/QtSettingsStore.h"

#include <QSettings>

QtSettingsStore::QtSettingsStore()
    : settings(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                           "Kalvendor_MORAVEL")) {}

QtSettingsStore::QtSettingsStore(const QString &iniFile)
    : settings(std::make_unique<QSettings>(iniFile, QSettings::IniFormat)) {}

// The header only forward-declares QSettings, so the unique_ptr must be destroyed here, where the
// type is complete.
QtSettingsStore::~QtSettingsStore() = default;

std::optional<std::string> QtSettingsStore::Read(const std::string &name) const {
    const QString key = QString::fromStdString(name);
    // Tells an absent key (nullopt) from one stored with empty text ("").
    if (!settings->contains(key))
        return std::nullopt;
    return settings->value(key).toString().toStdString();
}

void QtSettingsStore::Write(const std::string &name, const std::string &value) {
    settings->setValue(QString::fromStdString(name), QString::fromStdString(value));
}

void QtSettingsStore::Remove(const std::string &name) {
    // QSettings also removes the keys below this one: "a" takes "a/b" with it.
    settings->remove(QString::fromStdString(name));
}

void QtSettingsStore::Flush() { settings->sync(); }

QString QtSettingsStore::FileName() const { return settings->fileName(); }
