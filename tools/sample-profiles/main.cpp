// orv-sample-profiles: makes the ICC profiles of samples/icc that Little CMS can make:
// sRGB, the second CMYK press profile "ORV Sample Uncoated" (from UncoatedPressModel)
// and the black-generation device links for the press profile and for it.
//
//   orv-sample-profiles PRESS_PROFILE.icc OUTPUT_FOLDER
#include "GcrLink.h"
#include "SampleIccWriter.h"
#include "UncoatedPressModel.h"

#include <algorithm>
#include <iostream>

namespace {

using namespace orv::SampleProfiles;
using orv::VZEngine::Lcms::ProfileHandle;

// A realistic profile has finer tables; these keep the sample small and smooth enough.
constexpr cmsUInt32Number kPrintGridPoints = 11;
// Three Lab inputs allow a finer grid than four inks: 17^3 is 4913 nodes, against 11^4 = 14641 for
// printing. Each node here costs several Newton searches.
constexpr cmsUInt32Number kSeparationGridPoints = 17;

// Shared by both samplers, which is why they are passed no cargo.
const UncoatedPressModel kModel;

cmsInt32Number SamplePrint(const cmsUInt16Number in[], cmsUInt16Number out[], void*)
{
    const cmsCIELab lab = kModel.Print({in[0] / 65535.0, in[1] / 65535.0, in[2] / 65535.0, in[3] / 65535.0});
    // The version 2 Lab encoding has to match the version 2.1 profile these tables go into.
    cmsFloat2LabEncodedV2(out, &lab);
    return TRUE;
}

cmsInt32Number SampleSeparation(const cmsUInt16Number in[], cmsUInt16Number out[], void*)
{
    cmsCIELab lab;
    cmsLabEncoded2FloatV2(&lab, in);
    const Cmyk inks = kModel.Separate(lab);
    // Adding 0.5 rounds to nearest: 0.5 becomes 32768, while 1.0 gives 65535.5 and is cut to
    // 65535, so the clamped value always fits 16 bits.
    for (int ink = 0; ink < 4; ++ink)
        out[ink] = static_cast<cmsUInt16Number>(std::clamp(inks[ink], 0.0, 1.0) * 65535.0 + 0.5);
    return TRUE;
}

ProfileHandle MakeUncoatedProfile()
{
    ProfileHandle profile(NewV2Profile());
    cmsSetDeviceClass(profile.get(), cmsSigOutputClass);
    cmsSetColorSpace(profile.get(), cmsSigCmykData);
    cmsSetPCS(profile.get(), cmsSigLabData);
    SetTexts(profile.get(), "ORV Sample Uncoated (Little CMS)");
    const cmsCIEXYZ paper = kModel.PaperWhite();
    if (!cmsWriteTag(profile.get(), cmsSigMediaWhitePointTag, &paper))
        throw std::runtime_error("cannot write the media white point");
    // Inks to Lab here, Lab to inks below. With no table for other intents, Little CMS falls back
    // to these, also for the relative colorimetric transform in MakeGcrLink.
    WriteSampledLut(profile.get(), cmsSigAToB0Tag, kPrintGridPoints, 4, 3, SamplePrint, nullptr);
    WriteSampledLut(profile.get(), cmsSigBToA0Tag, kSeparationGridPoints, 3, 4, SampleSeparation, nullptr);
    return profile;
}

ProfileHandle Open(const std::filesystem::path& file)
{
    ProfileHandle profile(cmsOpenProfileFromFile(file.c_str(), "r"));
    if (!profile)
        throw std::runtime_error("cannot open the ICC profile " + file.string());
    return profile;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "Usage: orv-sample-profiles PRESS_PROFILE.icc OUTPUT_FOLDER\n";
        return 2;
    }
    try {
        // The folder has to exist already, as opening an output file does not create it.
        const std::filesystem::path folder = argv[2];
        SaveIcc(ProfileHandle(cmsCreate_sRGBProfile()).get(), folder / "sRGB.icc");
        SaveIcc(MakeUncoatedProfile().get(), folder / "ORV_Sample_Uncoated.icc");

        const ProfileHandle press = Open(argv[1]);
        // Read back from the file just saved, so that save has to come first.
        const ProfileHandle uncoated = Open(folder / "ORV_Sample_Uncoated.icc");
        // With a given black of 0.2 and a most black of 0.8, 0.5 aims at 0.5 and the 0.9 below at
        // 0.74.
        SaveIcc(MakeGcrLink(press.get(), 0.5, "ORV ISO Coated v2 medium GCR link").get(),
                folder / "ORV_ISOcoated_GCR_Medium_link.icc");
        SaveIcc(MakeGcrLink(press.get(), 0.9, "ORV ISO Coated v2 maximum GCR link").get(),
                folder / "ORV_ISOcoated_GCR_Maximum_link.icc");
        SaveIcc(MakeGcrLink(uncoated.get(), 0.9, "ORV Sample Uncoated maximum GCR link").get(),
                folder / "ORV_Sample_Uncoated_GCR_Maximum_link.icc");
        return 0;
    } catch (const std::exception& e) {
        // Files saved before the failure stay in the folder.
        std::cerr << "orv-sample-profiles: " << e.what() << "\n";
        return 1;
    }
}
