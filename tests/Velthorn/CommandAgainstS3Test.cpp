// The command online: against the S3 test server's command bucket (tests/fixtures/s3),
// reached through its forwarding proxy, a first run on an empty support folder
// synchronises the catalog, downloads the profile it converts with and installs its target
// ICC profile; About downloads every outdated profile. With the server out of reach the
// setting "UseOnLine" decides: on, the run is refused with the information box; off, it
// converts with what the support folder holds.
#include "CommandTesting.h"

#include "IsolatedFolders.h"
#include "ReferencePlanes.h"
#include "S3TestServer.h"

#include "HostSDK/HostErrors.h"
#include "Quenmark/PluginSettings.h"

#include <QFileInfo>
#include <QNetworkProxy>
#include <QTcpServer>

#include <filesystem>

namespace {

using orv::Host::ColorMode;
using orv::Host::Document;
using orv::test::CommandTest;
using orv::test::PressDocument;
using orv::test::ReadText;
using orv::test::Recorded;
using orv::test::S3TestServer;
using orv::test::ScopedEnvironment;

const char kBucket[] = "orv-command";
const char* const kProfiles[] = {"CMYK2CMYK.vz4x", "RGB2CMYK.vz4x", "CMYK2RGB.vz4x", "Reseparation.vz4x"};

// A loopback port that nothing listens on.
quint16 ClosedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

Recorded Profile(const char* fileName)
{
    Recorded recorded;
    recorded.profileFileName = fileName;
    return recorded;
}

class CommandOnline : public CommandTest {
public:
    void SetUp() override
    {
        CommandTest::SetUp();
        PluginSettings().setValue(QStringLiteral("UseOnLine"), true);
    }

    void TearDown() override
    {
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
        CommandTest::TearDown();
    }

    // The account of the bucket in the settings, its secret key in the environment.
    void UseAccount(const QString& bucketHost, const QString& accessKeyId, const QByteArray& secretKey)
    {
        PluginSettings settings;
        settings.setValue(QStringLiteral("BucketUrl"), bucketHost);
        settings.setValue(QStringLiteral("Password"), accessKeyId);
        secret.emplace("ORV_SECRET_KEY", secretKey.constData());
    }

    static void UseProxy(quint16 port)
    {
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), port));
    }

    std::optional<ScopedEnvironment> secret;
};

// The server is out of reach: whatever the account, nothing can be fetched.
TEST_F(CommandOnline, OutOfReachWithAnEmptySupportFolderTheRunIsRefusedWithTheBox)
{
    UseAccount(QStringLiteral("orv-command.s3.eu-west-1.amazonaws.com"), QStringLiteral("AKIDEXAMPLE"),
               "wJalrXUtnFEMI/K7MDENG+bPxRfiCYEXAMPLEKEY");
    UseProxy(ClosedPort());
    const Document& document = Open(PressDocument(ColorMode::CMYK, 8, 1));
    const Document before = document;
    boxes->Press("OK");

    const orv::Host::DoItResult done = DoIt(playOptionSilent, Profile("CMYK2CMYK.vz4x").ToDescriptor());

    EXPECT_EQ(done.result, userCanceledErr);
    ExpectBoxes({{"Information",
                  "ORV Dravelin data could not be downloaded. Please check internet and firewall settings.", "OK"}});
    EXPECT_EQ(RunLog(), (std::vector<std::string>{"Dravelin Execute Start",
                                                  "Dravelin InitSyncAndLoadProfileCatalog: FAILED"}));
    EXPECT_TRUE(document == before);
}

class CommandAgainstS3 : public CommandOnline {
public:
    void SetUp() override
    {
        CommandOnline::SetUp();
        ORV_REQUIRE_S3_TEST_SERVER();
        // The test bucket's host with the command bucket's name in front.
        const QString host = Server().BucketHost();
        UseAccount(QLatin1String(kBucket) + host.mid(host.indexOf(QLatin1Char('.'))), Server().AccessKeyId(),
                   Server().SecretKey());
        UseProxy(Server().ProxyPort());
    }

    static const S3TestServer& Server() { return S3TestServer::Get(); }
    static std::string Uploaded(const char* key)
    {
        return Server().Object(QLatin1String(kBucket) + '/' + key).toStdString();
    }
    std::string Local(const char* profile) const
    {
        return ReadText(catalog.ProfileFile(QString::fromLatin1(profile)).toStdString());
    }
};

TEST_F(CommandAgainstS3, AFirstRunSynchronisesDownloadsInstallsAndConverts)
{
    // Not even the profile folder: the run makes what it needs.
    std::filesystem::remove_all(folder.File("support"));
    std::filesystem::create_directories(folder.File("support"));
    const Document& document = Open(PressDocument(ColorMode::CMYK, 8, 1));
    const Document before = document;

    const orv::Host::DoItResult done = DoIt(playOptionSilent, Profile("CMYK2CMYK.vz4x").ToDescriptor());

    ASSERT_EQ(done.result, noErr);
    ExpectBoxes({});
    for (const char* file : {"current_version.txt", "ConversionPluginData.xml", "ProfileAliases.xml"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(ReadText(SupportFile(file)), Uploaded(file)) << "the catalog was synchronised";
    }
    EXPECT_EQ(Local("CMYK2CMYK.vz4x"), Uploaded("CMYK2CMYK.vz4x")) << "the profile of the run was downloaded";
    EXPECT_FALSE(QFileInfo::exists(catalog.ProfileFile(QStringLiteral("RGB2CMYK.vz4x")))) << "and no other";
    EXPECT_EQ(ReadText(IccFolder() + "/ORV_Sample_Uncoated.icc"),
              ReadText(orv::test::SourcePath("samples/icc/ORV_Sample_Uncoated.icc")))
        << "its target ICC profile was installed";

    const orv::test::ReferenceTransform transform(orv::test::SourcePath("samples/profiles/CMYK2CMYK.vz4x"),
                                                  TYPE_CMYK_8_REV, TYPE_CMYK_8_REV);
    for (int index = 0; index <= 1; ++index) {
        SCOPED_TRACE("layer " + std::to_string(index));
        EXPECT_EQ(orv::test::PlaneDifference(document.LayerAt(index).planes,
                                             orv::test::ReferencePlanes(transform, before.LayerAt(index).planes, 4)),
                  "");
    }
}

// One command object: the first run finds the server out of reach and is refused; once
// the server answers, the next run synchronises, downloads its profile and converts.
TEST_F(CommandAgainstS3, AfterARunRefusedOutOfReachTheSameCommandDownloadsAndConverts)
{
    std::filesystem::remove_all(folder.File("support"));
    std::filesystem::create_directories(folder.File("support"));
    const Document& document = Open(PressDocument(ColorMode::CMYK, 8, 1));
    const Document before = document;
    UseProxy(ClosedPort());
    boxes->Press("OK");
    ASSERT_EQ(DoIt(playOptionSilent, Profile("CMYK2CMYK.vz4x").ToDescriptor()).result, userCanceledErr);
    ExpectBoxes({{"Information",
                  "ORV Dravelin data could not be downloaded. Please check internet and firewall settings.", "OK"}});

    UseProxy(Server().ProxyPort());
    const orv::Host::DoItResult done = DoIt(playOptionSilent, Profile("CMYK2CMYK.vz4x").ToDescriptor());

    EXPECT_EQ(done.result, noErr);
    ExpectBoxes({{"Information",
                  "ORV Dravelin data could not be downloaded. Please check internet and firewall settings.", "OK"}});
    EXPECT_EQ(Local("CMYK2CMYK.vz4x"), Uploaded("CMYK2CMYK.vz4x")) << "the profile of the run was downloaded";
    EXPECT_FALSE(document == before) << "the document was converted";
}

TEST_F(CommandAgainstS3, OutOfReachAfterASynchronisationTheOfflineSettingConvertsWithWhatIsThere)
{
    Open(PressDocument(ColorMode::CMYK, 8, 1));
    ASSERT_EQ(DoIt(playOptionSilent, Profile("CMYK2CMYK.vz4x").ToDescriptor()).result, noErr);
    ASSERT_TRUE(workspace.Undo());

    UseProxy(ClosedPort());
    PluginSettings().setValue(QStringLiteral("UseOnLine"), false);
    // A new day, a new command object: the stamp file would be fetched again, if it could.
    std::filesystem::remove(SupportFile("current_version.txt"));
    Reload();
    const orv::Host::DoItResult done = DoIt(playOptionSilent, Profile("CMYK2CMYK.vz4x").ToDescriptor());

    EXPECT_EQ(done.result, noErr);
    ExpectBoxes({});
    EXPECT_EQ(workspace.History().size(), 1u);
}

TEST_F(CommandAgainstS3, AboutAcceptedDownloadsEveryOutdatedProfile)
{
    // One profile is there already but out of date: its size is not the catalog's.
    catalog.AddProfileFile(QStringLiteral("CMYK2RGB.vz4x"), 10);
    boxes->Press("Download All Profiles");

    EXPECT_EQ(About(), 0);

    EXPECT_EQ(Met("AboutDialog"), 1u);
    for (const char* profile : kProfiles) {
        SCOPED_TRACE(profile);
        EXPECT_EQ(Local(profile), Uploaded(profile));
    }
    EXPECT_TRUE(std::filesystem::exists(IccFolder() + "/ORV_RGB_linear.icc"));
    EXPECT_TRUE(std::filesystem::exists(IccFolder() + "/ORV_CMYK_linear.icc"));
}

} // namespace
