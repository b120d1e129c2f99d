// The plug-in user settings live in the user's store under "ORV/PhotoShopPlugin".
#include "Quenmark/PluginSettings.h"

#include "IsolatedFolders.h"

#include <gtest/gtest.h>

#include <QFileInfo>

TEST(PluginSettings, AreTheUsersStoreOfOrvPhotoShopPlugin)
{
    const orv::test::IsolatedFolders folders;
    {
        // The inner scope destroys the settings object, which writes its values to disk before the
        // file is looked for.
        PluginSettings settings;
        settings.setValue("UseOnLine", false);
        EXPECT_EQ(settings.scope(), QSettings::UserScope);
        EXPECT_EQ(settings.organizationName(), "ORV");
        EXPECT_EQ(settings.applicationName(), "PhotoShopPlugin");
    }
    EXPECT_TRUE(QFileInfo::exists(folders.Config() + "/ORV/PhotoShopPlugin.conf"));
    // The default is the opposite of the stored value, so a value that was not found would fail.
    EXPECT_FALSE(PluginSettings().value("UseOnLine", true).toBool());
}
