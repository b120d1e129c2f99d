// libFuzzer harness of the profile catalog's readers. Any bytes, cut at their first two
// NUL bytes (which no XML document holds), become the vendor catalog
// "ConversionPluginData.xml", the custom catalog "CustomPluginData.xml" and the version
// stamp file "current_version.txt" of a support folder; without a NUL there is no custom
// catalog, without a second no stamp. They are read as the command reads them: the
// stamp's date, the vendor catalog's date, and a whole catalog load beside two profile
// files (a valid one and a broken one). Whatever the load writes as the custom catalog
// must read back as written: a second load rewrites nothing and finds the same profiles.
// Its seed corpus is corpus/Catalog. Each load starts a thread and a progress dialog, so
// libFuzzer's leak check after every input costs more than the input; the replay of the
// corpus in the sanitizer build checks for leaks.
//   VelthornCatalogFuzzer -detect_leaks=0 -dict=fuzz/Velthorn/catalog.dict -max_total_time=300 NEW_CORPUS fuzz/Velthorn/corpus/Catalog
#include "CatalogDate.h"
#include "CatalogFileNames.h"
#include "ProfileCatalog.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <sys/stat.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

// Qt 5.15's offscreen platform and fontconfig keep what they allocate until the process
// ends, read by LeakSanitizer as leaks.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\nleak:libfontconfig.so\n";
}

namespace {

const QDateTime kDefaultDate(QDate(2000, 1, 1), QTime(0, 0));

// A support folder of the harness's own with its two profile files, and the widget
// application that the catalog's progress dialog needs.
class SupportFolder {
public:
    SupportFolder()
    {
        char folder[] = "/tmp/orv-catalog-fuzz-XXXXXX";
        if (!mkdtemp(folder))
            std::abort();
        _path = QString::fromLocal8Bit(folder);
        setenv("ORV_SUPPORT_DIR", folder, 1);
        setenv("XDG_RUNTIME_DIR", folder, 0);
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        // The shared library's own Qt configuration names the plug-ins' folder beside it.
        setenv("QT_QPA_PLATFORM_PLUGIN_PATH", ORV_QT_PLATFORM_PLUGIN_DIR, 0);
        const QString profiles = _path + QStringLiteral("/Profiles");
        const QByteArray noProfile = "no profile\n";
        QFile broken(profiles + QStringLiteral("/Broken.vz4x"));
        if (!QDir().mkpath(profiles)
            || !QFile::copy(QStringLiteral(ORV_CATALOG_PROFILE), profiles + QStringLiteral("/LinearSeparation.vz4x"))
            || !broken.open(QIODevice::WriteOnly) || broken.write(noProfile) != noProfile.size())
            std::abort();
        static int argc = 1;
        static char name[] = "VelthornCatalogFuzzer";
        static char* argv[] = {name, nullptr};
        // Never deleted: the offscreen platform drops its screens without freeing them.
        new QApplication(argc, argv);
    }
    ~SupportFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(QFile::encodeName(_path).toStdString(), ignored);
    }

    QString File(const QString& name) const { return _path + QLatin1Char('/') + name; }
    // The names in the folder, sorted.
    QStringList Files() const
    {
        QStringList names = QDir(_path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        names.sort();
        return names;
    }

private:
    QString _path;
};

// The bytes before the first NUL, between the first and the second, and after the second;
// the last two only where their NUL is.
std::array<std::optional<QByteArray>, 3> Split(const std::uint8_t* data, std::size_t size)
{
    std::array<std::optional<QByteArray>, 3> parts;
    const char* next = reinterpret_cast<const char*>(data);
    const char* end = next + size;
    for (std::optional<QByteArray>& part : parts) {
        const char* stop = next;
        while (stop != end && *stop != '\0')
            ++stop;
        part = QByteArray(next, static_cast<int>(stop - next));
        if (stop == end)
            break;
        next = stop + 1;
    }
    return parts;
}

void Place(const QString& path, const std::optional<QByteArray>& bytes)
{
    QFile::remove(path);
    if (!bytes)
        return;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size())
        std::abort();
}

QString Text(QList<Vz4ProfileInfo> profiles)
{
    QStringList records;
    for (Vz4ProfileInfo& profile : profiles) {
        const IccProfileInfo source = profile.GetSourceIcc();
        const IccProfileInfo target = profile.GetTargetIcc();
        records << QStringList{profile.GetFileName(),       QString::number(profile.GetSize()),
                               profile.GetProfileType(),    profile.GetDescription(),
                               source.GetFileName(),        source.GetInternalName(),
                               source.GetColorSpace(),      target.GetFileName(),
                               target.GetInternalName(),    target.GetColorSpace()}
                       .join(QLatin1Char('|'));
    }
    return records.join(QLatin1Char('\n'));
}

// Everything a load leaves that the dialog and the command see.
QString Text(const ProfileCatalog& catalog)
{
    QStringList lists{Text(catalog.GetRgbToCmykProfiles()), Text(catalog.GetCmykToRgbProfiles()),
                      Text(catalog.GetCmykToCmykProfiles()), Text(catalog.GetReseparationProfiles()),
                      Text(catalog.GetTessavorProfiles()), Text(catalog.GetOutdatedProfiles())};
    for (const QList<IccProfileInfo>& iccs : {catalog.GetIccProfilesRgb(), catalog.GetIccProfilesCmyk()}) {
        QStringList names;
        for (const IccProfileInfo& icc : iccs)
            names << icc.GetDisplayName();
        lists << names.join(QLatin1Char('|'));
    }
    return lists.join(QStringLiteral("\n--\n"));
}

// The custom catalog file as it stands: its inode and bytes.
struct Written {
    ino_t inode = 0;
    QByteArray bytes;
    bool operator==(const Written& other) const { return inode == other.inode && bytes == other.bytes; }
};

Written Custom(const SupportFolder& support)
{
    const QString path = support.File(CatalogFileNames::CustomCatalog);
    struct stat status {};
    if (stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    return {status.st_ino, file.readAll()};
}

void Fail(const char* what)
{
    std::fprintf(stderr, "VelthornCatalogFuzzer: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const SupportFolder support;
    const auto [vendor, custom, stamp] = Split(data, size);
    Place(support.File(CatalogFileNames::VendorCatalog), vendor);
    Place(support.File(CatalogFileNames::CustomCatalog), custom);
    Place(support.File(CatalogFileNames::VersionStamp), stamp);

    CatalogDate::ReadStampDate(support.File(CatalogFileNames::VersionStamp), kDefaultDate);
    CatalogDate::ReadCatalogDate(support.File(CatalogFileNames::VendorCatalog), kDefaultDate);

    ProfileCatalog catalog(nullptr, nullptr);
    const QString loaded = Text(catalog);
    const Written written = Custom(support);
    catalog.slotUpdateContent();
    if (!(Custom(support) == written))
        Fail("the custom catalog that a load wrote was written again by the next load");
    if (Text(catalog) != loaded)
        Fail("the custom catalog that a load wrote reads back as other profiles");

    QStringList expected{QStringLiteral("Profiles")};
    for (const QString& name : {CatalogFileNames::VendorCatalog, CatalogFileNames::CustomCatalog,
                                CatalogFileNames::VersionStamp}) {
        if (QFileInfo::exists(support.File(name)))
            expected << name;
    }
    expected.sort();
    if (support.Files() != expected)
        Fail("a load left a file in the support folder");
    return 0;
}
