// The plug-in user settings store.
#include "Quenmark/PluginSettings.h"

PluginSettings::PluginSettings()
    : QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("ORV"),
                QStringLiteral("PhotoShopPlugin"))
{
}
