// The suite's settings store: Qt's native store in user scope, organisation "ORV",
// application "PhotoShopPlugin", as the plug-ins open it.
#include "RunSettings.h"

#include <QSettings>

#include <memory>

namespace orv::Host {

namespace {

std::unique_ptr<QSettings> OpenStore()
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("ORV"),
                                       QStringLiteral("PhotoShopPlugin"));
}

} // namespace

RunSettings::~RunSettings()
{
    const auto store = OpenStore();
    // The first value taken of a key is the one it had before the run.
    for (auto entry = _previous.rbegin(); entry != _previous.rend(); ++entry) {
        if (entry->second)
            store->setValue(entry->first, *entry->second);
        else
            store->remove(entry->first);
    }
}

void RunSettings::Set(const QString& key, const QVariant& value)
{
    const auto store = OpenStore();
    _previous.emplace_back(key, store->contains(key) ? std::optional<QVariant>(store->value(key)) : std::nullopt);
    store->setValue(key, value);
}

QVariant RunSettings::Value(const QString& key) const
{
    const auto store = OpenStore();
    return store->value(key);
}

} // namespace orv::Host
