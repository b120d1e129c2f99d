// The folder of the shared library as the dynamic loader reports it.
#include "Quenmark/ModuleLoadPath.h"

#include <gtest/gtest.h>

#include <QFileInfo>

TEST(ModuleLoadPath, IsTheFolderThatHoldsTheSharedLibrary)
{
    const QDir folder = orv::Kestrow::GetThisModuleLoadPath();
    EXPECT_TRUE(folder.isAbsolute());
    EXPECT_EQ(QFileInfo(folder.absolutePath()).canonicalFilePath(),
              QFileInfo(qEnvironmentVariable("ORV_TEST_BINARY_DIR") + "/lib").canonicalFilePath());
    EXPECT_TRUE(folder.exists("libQuenmark.so"));
}
