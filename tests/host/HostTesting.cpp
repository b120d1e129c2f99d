// Shared helpers of the host's tests.
#include "HostTesting.h"

#include "TemporaryFolder.h"

#include <lcms2.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace orv::test {

using Host::CountLiveObjects;
using Host::Descriptor;
using Host::Document;
using Host::Layer;
using Host::LiveObjectCounts;

namespace {

// Little CMS profile handles are plain void pointers, hence the unique_ptr over void with this
// closer. It runs at scope exit, also when Save throws, and unique_ptr skips it for a null handle.
struct ProfileCloser {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using Profile = std::unique_ptr<void, ProfileCloser>;

// Saves in two passes: with a null buffer Little CMS only reports the size needed, then the second
// call fills a vector of that size. The caller keeps ownership of the profile.
std::vector<unsigned char> Save(void* profile)
{
    cmsUInt32Number size = 0;
    if (!cmsSaveProfileToMem(profile, nullptr, &size))
        throw std::runtime_error("Little CMS cannot save the test profile");
    std::vector<unsigned char> bytes(size);
    if (!cmsSaveProfileToMem(profile, bytes.data(), &size))
        throw std::runtime_error("Little CMS cannot save the test profile");
    return bytes;
}

} // namespace

// _folder is declared first in the class, so it exists when the two variables take their paths
// from it, and it is destroyed after them. Reordering the members would break this.
HostEnvironment::HostEnvironment()
    : _home("HOME", _folder.File("home").c_str()), _support("ORV_SUPPORT_DIR", _folder.File("support").c_str())
{
    std::filesystem::create_directories(_folder.Path() / "home/Library/ColorSync/Profiles");
    std::filesystem::create_directories(_folder.Path() / "support");
}

void HostEnvironment::InstallProfile(const std::string& path) const
{
    // Only the last component of the path is kept, so two sources with the same file name share
    // one slot and the later replaces the earlier.
    std::filesystem::copy_file(path, _folder.Path() / "home/Library/ColorSync/Profiles" / std::filesystem::path(path).filename(),
                               std::filesystem::copy_options::overwrite_existing);
}

void HostEnvironment::InstallProfile(const std::vector<unsigned char>& bytes, const std::string& fileName) const
{
    std::ofstream file(_folder.Path() / "home/Library/ColorSync/Profiles" / fileName, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::string HostEnvironment::SupportFile(const std::string& name) const
{
    return _folder.File("support/" + name);
}

void HostTest::TearDown()
{
    // GoogleTest calls this after the test body's locals are gone but before the fixture is
    // destroyed, so counted objects that a fixture member still holds fail the test too.
    EXPECT_EQ(CountLiveObjects(), LiveObjectCounts{}) << "host objects leaked";
}

Descriptor TestFilterAction(const char* action)
{
    Descriptor descriptor;
    descriptor.PutEnumerated(FOUR_CHAR_ID("Actn"), FOUR_CHAR_ID("TAct"), FOUR_CHAR_ID(action));
    return descriptor;
}

// With a range of 256, layer 0 gets 7919 % 256 = 239 at x 1, y 0 of plane 0, and 7950 % 256 = 14
// at the same place in plane 1.
void FillPattern(Document& document, int layerIndex)
{
    // One more than the largest sample, so that the remainder can reach MaxSample() itself but not
    // pass it.
    const uint32_t range = document.MaxSample() + 1u;
    Layer& layer = document.LayerAt(layerIndex);
    for (size_t p = 0; p < layer.planes.size(); ++p)
        for (int y = 0; y < document.Height(); ++y)
            for (int x = 0; x < document.Width(); ++x)
                layer.planes[p].SetSample(x, y, static_cast<uint16_t>((static_cast<uint32_t>(x) * 7919u + static_cast<uint32_t>(y) * 104729u + p * 31u + static_cast<uint32_t>(layerIndex) * 13u) % range));
}

std::vector<unsigned char> SrgbProfileBytes()
{
    Profile profile(cmsCreate_sRGBProfile());
    return Save(profile.get());
}

std::vector<unsigned char> CmykProfileBytes()
{
    Profile profile(cmsCreateProfilePlaceholder(nullptr));
    cmsSetProfileVersion(profile.get(), 4.3);
    cmsSetDeviceClass(profile.get(), cmsSigOutputClass);
    // Four CMYK channels in and three Lab channels out: the pipeline below must have the same
    // channel counts.
    cmsSetColorSpace(profile.get(), cmsSigCmykData);
    cmsSetPCS(profile.get(), cmsSigLabData);
    // cmsWriteTag stores its own copy of a tag's data, so the description and the pipeline remain
    // owned here and are freed on return.
    std::unique_ptr<cmsMLU, decltype(&cmsMLUfree)> description(cmsMLUalloc(nullptr, 1), cmsMLUfree);
    // Tests look the profile up by this exact text, so a change here must be made there as well.
    cmsMLUsetASCII(description.get(), "en", "US", "Test CMYK");
    cmsWriteTag(profile.get(), cmsSigProfileDescriptionTag, description.get());
    cmsWriteTag(profile.get(), cmsSigMediaWhitePointTag, cmsD50_XYZ());
    // Curves around the grid: Little CMS refuses to save a bare grid in a version 4 profile.
    std::unique_ptr<cmsPipeline, decltype(&cmsPipelineFree)> lut(cmsPipelineAlloc(nullptr, 4, 3), cmsPipelineFree);
    cmsPipelineInsertStage(lut.get(), cmsAT_END, cmsStageAllocToneCurves(nullptr, 4, nullptr));
    // Two grid points on each of 4 inputs make 2^4 = 16 nodes of 3 outputs, 48 values in all.
    cmsPipelineInsertStage(lut.get(), cmsAT_END, cmsStageAllocCLut16bit(nullptr, 2, 4, 3, nullptr));
    cmsPipelineInsertStage(lut.get(), cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, nullptr));
    cmsWriteTag(profile.get(), cmsSigAToB0Tag, lut.get());
    return Save(profile.get());
}

} // namespace orv::test
