// The profile catalog that a run of the command used, read back from the run's support
// folder as the command's catalog reads it: the complete entries of the vendor catalog
// ("ConversionPluginData.xml"), then those of the custom catalog ("CustomPluginData.xml"),
// which the command rewrites with the profile files it adopted. orv-host explains the
// command's answers with it.
#pragma once

#include <string>
#include <vector>

namespace orv::Host {

struct CatalogProfile {
    // The profile file's name in the profile folder ("URL", its last path component).
    std::string fileName;
    std::string type;
    std::string description;
};

class RunCatalog {
public:
    // Files that are not there, or that cannot be read, list nothing.
    explicit RunCatalog(const std::string& supportFolder);

    const std::vector<CatalogProfile>& Profiles() const { return _profiles; }
    // The profile the command finds for a file name, letter case ignored; null for none.
    const CatalogProfile* Find(const std::string& fileName) const;
    // Where the profile's file lies.
    std::string PathOf(const CatalogProfile& profile) const;

private:
    std::string _profileFolder;
    std::vector<CatalogProfile> _profiles;
};

} // namespace orv::Host
