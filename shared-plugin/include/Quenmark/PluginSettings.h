// The plug-in user settings: Qt's native store in user scope, organisation "ORV",
// application "PhotoShopPlugin". Every user opens one for a few reads or writes and
// drops it; none is shared or kept.
#pragma once

#include "Quenmark/QuenmarkExport.h"

#include <QSettings>

class QUENMARK_EXPORT PluginSettings : public QSettings {
public:
    PluginSettings();
};
