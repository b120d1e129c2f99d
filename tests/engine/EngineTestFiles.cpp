// Paths and file helpers of the engine tests.
#include "EngineTestFiles.h"

#include "VZEngine/Profile/VZFile.h"

#include <stdexcept>


namespace orv::test {

// Builds the paths of samples and fixtures from bare names through SourcePath, and wraps two jobs
// the tests share: loading a profile file, where a refused load becomes an exception, and turning
// an open Little CMS profile into bytes.
std::string SampleIcc(const std::string& fileName)
{
    return SourcePath("samples/icc/" + fileName);
}

std::string SampleProfile(const std::string& name)
{
    return SourcePath("samples/profiles/" + name + ".vz4x");
}

std::string Fixture(const std::string& fileName)
{
    return SourcePath("tests/engine/fixtures/vz4x/" + fileName);
}

orv::Kestrow::OSFilePath OSPath(const std::string& path)
{
    return orv::Kestrow::OSFilePath(path, orv::Kestrow::FSRef::FilePath::POSIXPathType);
}

std::shared_ptr<orv::VZEngine::Profile::VZProfile> LoadProfile(const std::string& path)
{
    orv::VZEngine::Profile::VZFile file(OSPath(path));
    if (!file.Load())
        throw std::runtime_error(path + " does not load");
    return file.GetProfile();
}

std::vector<unsigned char> SavedProfile(cmsHPROFILE profile)
{
    cmsUInt32Number size = 0;
    // With a null buffer Little CMS just reports the size needed; the second call then fills the
    // vector made to that size.
    cmsSaveProfileToMem(profile, nullptr, &size);
    std::vector<unsigned char> bytes(size);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    return bytes;
}

} // namespace orv::test
