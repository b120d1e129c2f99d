// Finding installed ICC profiles: every file of the folder is opened with Little CMS.
#include "InstalledProfiles.h"

#include "Host/Workspace.h"

#include "LittleCmsOwners.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace orv::Host {

namespace {

// A file that cannot be opened gives no bytes, which then fail to open as a profile and have an
// empty description.
std::vector<unsigned char> ReadBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Descriptions are ASCII as Little CMS gives them, so ASCII letters are all there is to fold.
bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(static_cast<unsigned char>(x)) == lower(static_cast<unsigned char>(y)); });
}

} // namespace

std::string InstalledProfiles::DescriptionOf(const std::vector<unsigned char>& bytes)
{
    const auto profile = LittleCms::OpenProfile(bytes.data(), bytes.size());
    if (!profile)
        return {};
    // Zeroed, so that the text is an empty string when the profile yields no description.
    char text[1024] = {};
    cmsGetProfileInfoASCII(profile.get(), cmsInfoDescription, "en", "US", text, sizeof text);
    return text;
}

std::optional<IccProfile> InstalledProfiles::Find(const std::string& description)
{
    // Files that are no profiles have an empty description too, so an empty request would match
    // the first of them.
    if (description.empty())
        return std::nullopt;
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // Only the folder's own regular files are taken, not those in subfolders. A folder that cannot
    // be opened leaves the list empty, and nothing is found.
    for (const auto& entry : std::filesystem::directory_iterator(Workspace::UserIccFolder(), error)) {
        if (entry.is_regular_file(error))
            files.push_back(entry.path());
    }
    // When several files share a description, the first by path wins, whatever order the directory
    // gives them in.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        auto bytes = ReadBytes(file);
        std::string own = DescriptionOf(bytes);
        if (SameIgnoringCase(own, description))
            return IccProfile{std::move(own), std::move(bytes)};
    }
    return std::nullopt;
}

} // namespace orv::Host
