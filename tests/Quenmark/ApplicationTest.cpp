// The process-wide Qt application: reference counting, adoption of an application that
// another component made, its names and the defaults it writes.
#include "Quenmark/Application.h"

#include "IsolatedFolders.h"

#include "Quenmark/Environment.h"
#include "Quenmark/PluginSettings.h"

#include <gtest/gtest.h>

#include <QApplication>

namespace {

// Qt keeps a reference to the argument count of an application for its whole life.
int g_argc = 0;

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QCoreApplication::instance(), nullptr);
        logStart = orv::test::ReadFile(LogPath()).size();
        // Names stay with the process across applications; start from another's.
        QCoreApplication::setOrganizationName("Other Maker");
        QCoreApplication::setOrganizationDomain("other.test");
        QCoreApplication::setApplicationName("Other Host");
        PluginSettings().remove("BrackwellCleanUp");
    }

    void TearDown() override
    {
        if (QCoreApplication::instance()) {
            ADD_FAILURE() << "a test left its application behind";
            delete QCoreApplication::instance();
        }
    }

    static QString LogPath() { return Environment::GetTempDir().absoluteFilePath("PsPluginLog.txt"); }

    // The messages logged since the test began, without their time stamps.
    QStringList NewLogMessages() const
    {
        QStringList messages;
        const QString text = QString::fromLocal8Bit(orv::test::ReadFile(LogPath()).mid(logStart));
        for (const QString& line : text.split('\n', Qt::SkipEmptyParts))
            messages << line.section("  - ", 1);
        return messages;
    }

    static void SetOrRemove(const char* key, const QVariant& value)
    {
        PluginSettings settings;
        if (value.isValid())
            settings.setValue(key, value);
        else
            settings.remove(key);
    }

    int logStart = 0;
};

TEST_F(ApplicationTest, SharesOneApplicationUntilTheLastReferenceIsGivenBack)
{
    QApplication* first = Application::GetApplication();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(QCoreApplication::instance(), first);
    EXPECT_EQ(Application::GetApplication(), first);

    Application::DeleteApplication();
    EXPECT_EQ(QCoreApplication::instance(), first);
    EXPECT_EQ(NewLogMessages(), QStringList({"QT Application created"}));

    Application::DeleteApplication();
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
    EXPECT_EQ(NewLogMessages(), QStringList({"QT Application created", "QT Application deleted"}));
}

TEST_F(ApplicationTest, NamesTheApplicationItCreates)
{
    Application::GetApplication();
    EXPECT_EQ(QCoreApplication::organizationName(), "ORV");
    EXPECT_EQ(QCoreApplication::organizationDomain(), ORV_ORGANIZATION_DOMAIN);
    EXPECT_EQ(QCoreApplication::applicationName(), "ORV PhotoShop Plugin");
    Application::DeleteApplication();
}

TEST_F(ApplicationTest, WritesOnlyTheDefaultsThatAreMissing)
{
    const struct {
        const char* name;
        QVariant brackwellBefore;
        QVariant loggingBefore;
        bool brackwellAfter;
        bool loggingAfter;
    } rows[] = {{"both missing", QVariant(), QVariant(), true, false},
                {"both present", false, true, false, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SetOrRemove("BrackwellCleanUp", row.brackwellBefore);
        SetOrRemove("EnableLogging", row.loggingBefore);

        Application::GetApplication();
        PluginSettings settings;
        EXPECT_EQ(settings.value("BrackwellCleanUp").toBool(), row.brackwellAfter);
        EXPECT_EQ(settings.value("EnableLogging").toBool(), row.loggingAfter);
        EXPECT_TRUE(settings.contains("BrackwellCleanUp") && settings.contains("EnableLogging"));
        Application::DeleteApplication();
    }
    // The process's logger was made (switched on) before; keep the store as it found it.
    PluginSettings().setValue("EnableLogging", true);
}

TEST_F(ApplicationTest, AdoptsTheApplicationOfAnotherComponent)
{
    auto* other = new QApplication(g_argc, nullptr);
    EXPECT_EQ(Application::GetApplication(), other);
    EXPECT_EQ(QCoreApplication::organizationName(), "Other Maker");
    EXPECT_EQ(QCoreApplication::applicationName(), "Other Host");
    EXPECT_FALSE(PluginSettings().contains("BrackwellCleanUp"));

    // Its one reference is the last: giving it back deletes the adopted application.
    Application::DeleteApplication();
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
    EXPECT_EQ(NewLogMessages(), QStringList({"QT Application deleted"}));
}

TEST_F(ApplicationTest, HandsOutNoWidgetApplicationThatIsNone)
{
    new QCoreApplication(g_argc, nullptr);
    EXPECT_EQ(Application::GetApplication(), nullptr);
    Application::DeleteApplication();
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
}

TEST_F(ApplicationTest, GivingBackWithoutAnApplicationOnlyLowersTheCount)
{
    Application::DeleteApplication();
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
    EXPECT_TRUE(NewLogMessages().isEmpty());

    // The count stands at -1 now: two references to an adopted application bring it to
    // 1 only, so the first one given back deletes it.
    auto* other = new QApplication(g_argc, nullptr);
    EXPECT_EQ(Application::GetApplication(), other);
    EXPECT_EQ(Application::GetApplication(), other);
    Application::DeleteApplication();
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
}

} // namespace
