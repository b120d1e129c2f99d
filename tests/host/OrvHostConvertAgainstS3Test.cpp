// orv-host convert against the S3 test server: a first run on empty folders synchronises
// the catalog, downloads the profile it converts with, installs its target ICC profile
// and converts, reading the secret key from a key file as the downloader does; a run that
// the server refuses says what the server answered.
#include "OrvHostConvertTesting.h"

#include "S3TestServer.h"
#include "SampleProfiles.h"
#include "ScopedEnvironment.h"
#include "TextFiles.h"

#include <filesystem>

namespace orv::Host {
namespace {

using orv::test::ExpectConvertedLayeredSample;
using orv::test::LayeredSample;
using orv::test::OrvHostConvert;
using orv::test::ProgramResult;

namespace fs = std::filesystem;

using orv::test::S3TestServer;

// The bucket with the sample profiles' catalog and files.
const char kBucket[] = "orv-command";

class OrvHostConvertAgainstS3 : public OrvHostConvert {
protected:
    void SetUp() override
    {
        ORV_REQUIRE_S3_TEST_SERVER();
        for (const char* name : {"support", "home", "settings"})
            fs::create_directory(Path(name));
    }

    static const S3TestServer& Server() { return S3TestServer::Get(); }

    // The test bucket's host with the command bucket's name in front.
    static std::string BucketUrl()
    {
        const std::string host = Server().BucketHost().toStdString();
        return std::string("http://") + kBucket + host.substr(host.find('.'));
    }

    static std::string Uploaded(const std::string& key)
    {
        return Server().Object(QString::fromStdString(std::string(kBucket) + "/" + key)).toStdString();
    }
};

TEST_F(OrvHostConvertAgainstS3, FirstRunSynchronisesDownloadsInstallsAndConverts)
{
    const std::string proxy = "http://127.0.0.1:" + std::to_string(Server().ProxyPort());
    const orv::test::ScopedEnvironment route("http_proxy", proxy.c_str());
    const orv::test::ScopedEnvironment noSecret("ORV_SECRET_KEY", nullptr);
    // A key file as the downloader accepts it: the user's own, readable by nobody else.
    orv::test::WriteText(Path("secret-key"), Server().SecretKey().toStdString());
    fs::permissions(Path("secret-key"), fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
    const ProgramResult run = Convert({"--bucket-url", BucketUrl(), "--access-key-id",
                                       Server().AccessKeyId().toStdString(), "--secret-key-file",
                                       Path("secret-key"), "--support", Path("support"),
                                       "--home", Path("home"), "--settings", Path("settings"), "--profile",
                                       "RGB2CMYK.vz4x", LayeredSample(), Path("cmyk.json")});
    ASSERT_EQ(run.exitCode, 0) << run.output << run.errors;

    // The catalog files and the one profile that the run needed came from the bucket.
    for (const char* name : {"current_version.txt", "ConversionPluginData.xml", "ProfileAliases.xml"})
        EXPECT_EQ(orv::test::ReadText(Path("support/") + name), Uploaded(name)) << name;
    EXPECT_EQ(orv::test::ReadText(Path("support/Profiles/RGB2CMYK.vz4x")), Uploaded("RGB2CMYK.vz4x"));
    EXPECT_FALSE(fs::exists(Path("support/Profiles/CMYK2CMYK.vz4x")));
    // Its target ICC profile is installed beside the linear profiles.
    const IccProfile press = orv::test::SampleIccProfile(ColorMode::CMYK);
    const std::string installed = orv::test::ReadText(Path("home/Library/ColorSync/Profiles/ISOcoated_v2_300_bas.icc"));
    EXPECT_EQ(std::vector<unsigned char>(installed.begin(), installed.end()), press.bytes);

    ExpectConvertedLayeredSample(ReadLayered("cmyk.json"));
}

// A request that the server refuses: the downloader's own reason, the server's answer,
// reaches the terminal.
TEST_F(OrvHostConvertAgainstS3, SaysWhatTheServerAnswered)
{
    const std::string proxy = "http://127.0.0.1:" + std::to_string(Server().ProxyPort());
    const orv::test::ScopedEnvironment route("http_proxy", proxy.c_str());
    const orv::test::ScopedEnvironment wrongSecret("ORV_SECRET_KEY", "not the account's secret key");
    const ProgramResult run = Convert({"--bucket-url", BucketUrl(), "--access-key-id",
                                       Server().AccessKeyId().toStdString(), "--support", Path("support"), "--home",
                                       Path("home"), "--settings", Path("settings"), "--profile", "RGB2CMYK.vz4x",
                                       LayeredSample(), Path("cmyk.json")});
    EXPECT_EQ(run.exitCode, 1) << run.output << run.errors;
    EXPECT_NE(run.errors.find("orv-host: ORV Dravelin refused the conversion: ORV Dravelin data could not be "
                              "downloaded. Please check internet and firewall settings.\norv-host: downloading "
                              "current_version.txt, ConversionPluginData.xml and ProfileAliases.xml failed: Server "
                              "answered HTTP 403 Forbidden\n"),
              std::string::npos)
        << run.errors;
    EXPECT_FALSE(fs::exists(Path("cmyk.json")));
}

} // namespace
} // namespace orv::Host
