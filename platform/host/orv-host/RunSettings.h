// The plug-in user settings of one run (offline or the bucket's account, the log): written
// to the settings store before the plug-ins load and put back as they were afterwards, so
// that a named store keeps its own values. Open it only once the run's settings folder is
// set in the environment.
#pragma once

#include <QString>
#include <QVariant>

#include <optional>
#include <utility>
#include <vector>

namespace orv::Host {

class RunSettings {
public:
    RunSettings() = default;
    // Puts back every value it changed, removing the keys that were not there.
    ~RunSettings();
    RunSettings(const RunSettings&) = delete;
    RunSettings& operator=(const RunSettings&) = delete;

    void Set(const QString& key, const QVariant& value);
    // The value in the store, null when the key is not there.
    QVariant Value(const QString& key) const;

private:
    std::vector<std::pair<QString, std::optional<QVariant>>> _previous;
};

} // namespace orv::Host
