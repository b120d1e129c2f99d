// Lookup tables, texts and saving of the sample ICC profiles.
#include "SampleIccWriter.h"

#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

namespace orv::SampleProfiles {

namespace {

// Builds ICC profiles through Little CMS and turns them into files with repeatable bytes. A caller
// starts from the empty profile, sets its class and colour spaces, adds texts and sampled tables,
// and saves last. Temporary Little CMS objects sit in smart pointers with the deleters here, so
// they are freed when a failed call throws. Failures of Little CMS surface as std::runtime_error.
struct MluDeleter {
    void operator()(cmsMLU* mlu) const { cmsMLUfree(mlu); }
};
struct PipelineDeleter {
    void operator()(cmsPipeline* pipeline) const { cmsPipelineFree(pipeline); }
};

void WriteText(cmsHPROFILE profile, cmsTagSignature tag, const std::string& text)
{
    std::unique_ptr<cmsMLU, MluDeleter> mlu(cmsMLUalloc(nullptr, 1));
    // Little CMS stores its own copy of the text, so mlu can be freed on return.
    if (!mlu || !cmsMLUsetASCII(mlu.get(), "en", "US", text.c_str()) || !cmsWriteTag(profile, tag, mlu.get()))
        throw std::runtime_error("cannot write the text tag " + text);
}

// The pipeline owns a stage from its insertion on (Little CMS fails the call only for a
// null stage).
void Append(cmsPipeline* pipeline, cmsStage* stage)
{
    if (!stage || !cmsPipelineInsertStage(pipeline, cmsAT_END, stage))
        throw std::runtime_error("cannot build a lookup table");
}

void PutBigEndian16(std::vector<unsigned char>& bytes, std::size_t offset, unsigned value)
{
    // High byte first, as ICC numbers are stored: 2024 is 0x07E8 and becomes 07 E8.
    bytes[offset] = static_cast<unsigned char>(value >> 8);
    bytes[offset + 1] = static_cast<unsigned char>(value);
}

} // namespace

cmsHPROFILE NewV2Profile()
{
    // The caller owns the raw handle and has to close it.
    cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
    if (!profile)
        throw std::runtime_error("Little CMS cannot make a profile");
    // Little CMS picks the stored type of a tag by this version when the tag is written, so it has
    // to be set before any tag; below 4, a 16-bit pipeline becomes a lut16Type.
    cmsSetProfileVersion(profile, 2.1);
    cmsSetHeaderRenderingIntent(profile, INTENT_PERCEPTUAL);
    return profile;
}

void SetTexts(cmsHPROFILE profile, const std::string& description)
{
    WriteText(profile, cmsSigProfileDescriptionTag, description);
    WriteText(profile, cmsSigCopyrightTag,
              "Made with Little CMS by tools/sample-profiles for the samples of ORV Dravelin; free to use");
}

void WriteSampledLut(cmsHPROFILE profile, cmsTagSignature tag, cmsUInt32Number gridPoints, cmsUInt32Number inputs,
                     cmsUInt32Number outputs, cmsSAMPLER16 sampler, void* cargo)
{
    std::unique_ptr<cmsPipeline, PipelineDeleter> pipeline(cmsPipelineAlloc(nullptr, inputs, outputs));
    if (!pipeline)
        throw std::runtime_error("cannot build a lookup table");
    Append(pipeline.get(), cmsStageAllocToneCurves(nullptr, inputs, nullptr));
    // The raw pointer stays usable after Append, because the pipeline keeps the stage alive; it is
    // needed below to fill the grid.
    cmsStage* clut = cmsStageAllocCLut16bit(nullptr, gridPoints, inputs, outputs, nullptr);
    Append(pipeline.get(), clut);
    Append(pipeline.get(), cmsStageAllocToneCurves(nullptr, outputs, nullptr));
    // The sampler runs once per node, gridPoints to the power of inputs: 9 points and 4 inks make
    // 6561 calls. The grid has to be filled before the tag is written, since writing copies the
    // pipeline.
    if (!cmsStageSampleCLut16bit(clut, sampler, cargo, 0) || !cmsWriteTag(profile, tag, pipeline.get()))
        throw std::runtime_error("cannot write a lookup table");
}

void SaveIcc(cmsHPROFILE profile, const std::filesystem::path& file)
{
    cmsUInt32Number size = 0;
    // A null buffer makes this call report just the size needed.
    if (!cmsSaveProfileToMem(profile, nullptr, &size))
        throw std::runtime_error("cannot save " + file.string());
    std::vector<unsigned char> bytes(size);
    if (!cmsSaveProfileToMem(profile, bytes.data(), &size))
        throw std::runtime_error("cannot save " + file.string());
    // Header bytes 24 to 35: year, month, day, hours, minutes, seconds. The profile ID
    // stays zero (Little CMS computes none unless asked), so nothing else has to follow.
    const unsigned date[6] = {2024, 1, 1, 0, 0, 0};
    // Patched in the saved bytes, because Little CMS stamps a new profile with the current time.
    for (std::size_t i = 0; i < 6; ++i)
        PutBigEndian16(bytes, 24 + 2 * i, date[i]);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

} // namespace orv::SampleProfiles
