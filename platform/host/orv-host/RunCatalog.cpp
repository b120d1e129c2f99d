// Reading the catalog documents by the catalog's rules: every token whose name is
// "VZ4Profile" (letter case ignored), wherever it stands, is an entry; an entry counts
// when it has all ten attributes; the first XML error ends the reading; only regular files
// are read.
#include "RunCatalog.h"

#include "Host/RegularFile.h"

#include <QXmlStreamReader>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <stdexcept>

namespace orv::Host {

namespace {

const char* const kAttributes[] = {
    "URL",          "FileSize",           "VZ4ProfileType",      "Description",          "ICCSourceURL",
    "ICCSourceDescription", "ICCSourceColorSpace", "ICCTargetURL", "ICCTargetDescription", "ICCTargetColorSpace",
};

// Far larger than any catalog; a bound, so that nothing at a catalog's name fills the memory.
constexpr uint64_t kMaxCatalogBytes = uint64_t{256} << 20;

// The bytes of a catalog file; none for a missing or unreadable one, or for anything that
// is no regular file, such as a pipe, whose read would wait.
QByteArray ReadCatalog(const std::string& path)
{
    try {
        return QByteArray::fromStdString(ReadRegularFile(path, kMaxCatalogBytes, "catalog"));
    } catch (const std::runtime_error&) {
        return {};
    }
}

void ReadEntries(const std::string& path, std::vector<CatalogProfile>& profiles)
{
    QXmlStreamReader reader(ReadCatalog(path));
    while (!reader.atEnd() && !reader.hasError()) {
        reader.readNext();
        if (reader.name().compare(QLatin1String("VZ4Profile"), Qt::CaseInsensitive) != 0)
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        if (!std::all_of(std::begin(kAttributes), std::end(kAttributes),
                         [&](const char* name) { return attributes.hasAttribute(QLatin1String(name)); }))
            continue;
        const auto value = [&](const char* name) { return attributes.value(QLatin1String(name)).toString(); };
        profiles.push_back({std::filesystem::path(value("URL").toStdString()).filename().string(),
                            value("VZ4ProfileType").toStdString(), value("Description").toStdString()});
    }
}

bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

RunCatalog::RunCatalog(const std::string& supportFolder)
    : _profileFolder((std::filesystem::path(supportFolder) / "Profiles").string())
{
    for (const char* name : {"ConversionPluginData.xml", "CustomPluginData.xml"})
        ReadEntries((std::filesystem::path(supportFolder) / name).string(), _profiles);
}

const CatalogProfile* RunCatalog::Find(const std::string& fileName) const
{
    const auto found = std::find_if(_profiles.begin(), _profiles.end(), [&](const CatalogProfile& profile) {
        return SameIgnoringCase(profile.fileName, fileName);
    });
    return found == _profiles.end() ? nullptr : &*found;
}

std::string RunCatalog::PathOf(const CatalogProfile& profile) const
{
    return (std::filesystem::path(_profileFolder) / profile.fileName).string();
}

} // namespace orv::Host
