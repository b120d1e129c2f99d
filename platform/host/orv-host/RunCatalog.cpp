// Reading the catalog documents by the catalog's rules: every token whose name is
// "VZ4Profile" (letter case ignored), wherever it stands, is an entry; an entry counts
// when it has all ten attributes; the first XML error ends the reading; only regular files
// are read.
#include "RunCatalog.h"

#include <QFile>
#include <QXmlStreamReader>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace orv::Host {

namespace {

const char* const kAttributes[] = {
    "URL",          "FileSize",           "VZ4ProfileType",      "Description",          "ICCSourceURL",
    "ICCSourceDescription", "ICCSourceColorSpace", "ICCTargetURL", "ICCTargetDescription", "ICCTargetColorSpace",
};

// The bytes of a regular file; none for anything else, such as a pipe, whose read would wait.
QByteArray ReadRegularFile(const std::string& path)
{
    const int handle = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (handle < 0)
        return {};
    QFile file;
    struct stat status {};
    if (fstat(handle, &status) != 0 || !S_ISREG(status.st_mode) ||
        !file.open(handle, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        close(handle);
        return {};
    }
    return file.readAll();
}

void ReadEntries(const std::string& path, std::vector<CatalogProfile>& profiles)
{
    QXmlStreamReader reader(ReadRegularFile(path));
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
