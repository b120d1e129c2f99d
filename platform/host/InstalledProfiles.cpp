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

// Looks up a colour profile by the description stored inside it, not by its file name. Find lists
// the regular files of the user's ICC folder, reads them through ReadBytes and returns the first
// whose DescriptionOf equals the wanted text.
std::vector<unsigned char> ReadBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

} // namespace

std::string InstalledProfiles::DescriptionOf(const std::vector<unsigned char>& bytes)
{
    const auto profile = LittleCms::OpenProfile(bytes.data(), bytes.size());
    if (!profile)
        return {};
    // Zero-filled, so a failed lookup yields an empty string; a longer description is cut to fit.
    char text[1024] = {};
    cmsGetProfileInfoASCII(profile.get(), cmsInfoDescription, "en", "US", text, sizeof text);
    return text;
}

std::optional<IccProfile> InstalledProfiles::Find(const std::string& description)
{
    // DescriptionOf is empty for files that are not profiles, and an empty request would match
    // those.
    if (description.empty())
        return std::nullopt;
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(Workspace::UserIccFolder(), error)) {
        if (entry.is_regular_file(error))
            files.push_back(entry.path());
    }
    // Directory order is unspecified; sorting makes the same file win when two share a
    // description.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        auto bytes = ReadBytes(file);
        if (DescriptionOf(bytes) == description)
            return IccProfile{description, std::move(bytes)};
    }
    return std::nullopt;
}

} // namespace orv::Host
