// Document conversion between ICC profiles, with the corner link for 2-grid-point profiles.
#include "ProfileConverter.h"

#include "LittleCmsOwners.h"

#include <array>
#include <memory>
#include <stdexcept>
#include <string>

namespace orv::Host {

namespace {

using LittleCms::Context;
using LittleCms::Pipeline;
using LittleCms::Profile;
using LittleCms::Transform;

// One context per conversion, whose error handler keeps Little CMS's last message.
struct Engine {
    std::string lastError;
    Context context{cmsCreateContext(nullptr, this)};

    Engine()
    {
        if (!context)
            throw std::runtime_error("Little CMS cannot make a context");
        cmsSetLogErrorHandlerTHR(context.get(), [](cmsContext context, cmsUInt32Number, const char* text) {
            static_cast<Engine*>(cmsGetContextUserData(context))->lastError = text;
        });
    }

    std::runtime_error Failure(const std::string& what) const
    {
        return std::runtime_error(what + (lastError.empty() ? "" : ": " + lastError));
    }

    Profile Open(const std::vector<unsigned char>& bytes, const std::string& name) const
    {
        Profile profile(cmsOpenProfileFromMemTHR(context.get(), bytes.data(), static_cast<cmsUInt32Number>(bytes.size())));
        if (!profile)
            throw Failure("the ICC profile \"" + name + "\" cannot be read");
        return profile;
    }
};

struct SpaceFormat {
    ColorMode mode;
    cmsUInt32Number channels;
    cmsUInt32Number colorSpace;
    // The host stores CMYK as 255 - ink: Little CMS's reversed ("flavour") form.
    bool reversed;
};

SpaceFormat FormatOf(cmsColorSpaceSignature space)
{
    switch (space) {
    case cmsSigRgbData:
        return {ColorMode::RGB, 3, PT_RGB, false};
    case cmsSigCmykData:
        return {ColorMode::CMYK, 4, PT_CMYK, true};
    case cmsSigGrayData:
        return {ColorMode::Grayscale, 1, PT_GRAY, false};
    default:
        throw std::runtime_error("only RGB, CMYK and grey ICC profiles convert documents here");
    }
}

cmsUInt32Number PixelType(const SpaceFormat& format, int depth)
{
    return COLORSPACE_SH(format.colorSpace) | CHANNELS_SH(format.channels) | BYTES_SH(depth == 8 ? 1 : 2) |
           FLAVOR_SH(format.reversed ? 1 : 0);
}

// The 2^n corners of the input cube through the ordinary transform, as 16-bit values of
// the profiles' own (not reversed) forms; input channel c is at its maximum in corner i
// when bit c of i is set.
struct Corners {
    cmsUInt32Number inputs = 0;
    cmsUInt32Number outputs = 0;
    std::array<std::array<cmsUInt16Number, cmsMAXCHANNELS>, 16> values{};
};

Corners CornersOf(const Engine& engine, void* source, const SpaceFormat& in, void* target, const SpaceFormat& out,
                  int intent)
{
    const cmsUInt32Number plainIn = COLORSPACE_SH(in.colorSpace) | CHANNELS_SH(in.channels) | BYTES_SH(2);
    const cmsUInt32Number plainOut = COLORSPACE_SH(out.colorSpace) | CHANNELS_SH(out.channels) | BYTES_SH(2);
    Transform ordinary(cmsCreateTransformTHR(engine.context.get(), source, plainIn, target, plainOut,
                                             static_cast<cmsUInt32Number>(intent), cmsFLAGS_NOOPTIMIZE));
    if (!ordinary)
        throw engine.Failure("Little CMS cannot convert between the two profiles");
    Corners corners;
    corners.inputs = in.channels;
    corners.outputs = out.channels;
    for (cmsUInt32Number corner = 0; corner < (1u << in.channels); ++corner) {
        std::array<cmsUInt16Number, cmsMAXCHANNELS> input{};
        for (cmsUInt32Number c = 0; c < in.channels; ++c)
            input[c] = (corner >> c) & 1 ? 0xFFFF : 0;
        cmsDoTransform(ordinary.get(), input.data(), corners.values[corner].data(), 1);
    }
    return corners;
}

// Whether the corners map every stored value onto itself: each channel that both sides
// have goes to itself alone, a channel that only the output has is at its maximum stored
// value (no colorant), and a channel that only the input has changes nothing. The link's
// one grid then interpolates each output channel from its own input alone, between 0 and
// 1, which gives back every 8- and 16-bit value as it came: the planes carry over as they
// are (the command's linear profiles are such a pair, in both directions).
bool CarriesStoredValues(const Corners& corners, const SpaceFormat& in, const SpaceFormat& out)
{
    for (cmsUInt32Number corner = 0; corner < (1u << in.channels); ++corner) {
        for (cmsUInt32Number c = 0; c < out.channels; ++c) {
            // The stored value is the profile's own one, or its maximum minus it where reversed.
            const bool inputAtMost = (corner >> c) & 1;
            const cmsUInt16Number stored = c >= in.channels || inputAtMost != in.reversed ? 0xFFFF : 0;
            const cmsUInt16Number value = corners.values[corner][c];
            if ((out.reversed ? 0xFFFF - value : value) != stored)
                return false;
        }
    }
    return true;
}

// The corners as a link of one 2-node float grid; run without optimisation, which would
// resample it into 16 bits.
Transform CornerLink(const Engine& engine, Corners corners, void* source, void* target,
                     cmsUInt32Number inType, cmsUInt32Number outType)
{
    Pipeline pipeline(cmsPipelineAlloc(engine.context.get(), corners.inputs, corners.outputs));
    cmsStage* grid = cmsStageAllocCLutFloat(engine.context.get(), 2, corners.inputs, corners.outputs, nullptr);
    if (!pipeline || !grid || !cmsPipelineInsertStage(pipeline.get(), cmsAT_END, grid))
        throw engine.Failure("Little CMS cannot build the corner link");
    const auto sampler = [](const cmsFloat32Number in[], cmsFloat32Number out[], void* cargo) -> cmsInt32Number {
        const auto* table = static_cast<const Corners*>(cargo);
        cmsUInt32Number corner = 0;
        for (cmsUInt32Number c = 0; c < table->inputs; ++c)
            corner |= (in[c] > 0.5f ? 1u : 0u) << c;
        for (cmsUInt32Number c = 0; c < table->outputs; ++c)
            out[c] = static_cast<cmsFloat32Number>(table->values[corner][c] / 65535.0);
        return TRUE;
    };
    if (!cmsStageSampleCLutFloat(grid, sampler, &corners, 0))
        throw engine.Failure("Little CMS cannot fill the corner link");

    Profile link(cmsCreateProfilePlaceholder(engine.context.get()));
    if (!link)
        throw engine.Failure("Little CMS cannot make the corner link");
    cmsSetProfileVersion(link.get(), 4.3);
    cmsSetDeviceClass(link.get(), cmsSigLinkClass);
    cmsSetColorSpace(link.get(), cmsGetColorSpace(source));
    cmsSetPCS(link.get(), cmsGetColorSpace(target));
    if (!cmsWriteTag(link.get(), cmsSigDToB0Tag, pipeline.get()))
        throw engine.Failure("Little CMS cannot write the corner link");
    // The link holds the intent already; its one table is read as the perceptual one.
    Transform transform(cmsCreateTransformTHR(engine.context.get(), link.get(), inType, nullptr, outType,
                                              INTENT_PERCEPTUAL, cmsFLAGS_NOOPTIMIZE));
    if (!transform)
        throw engine.Failure("Little CMS cannot run the corner link");
    return transform;
}

// One row of planes interleaved for the transform and back, with the 16-bit stretch.
template <typename Sample>
std::vector<PixelPlane> ConvertPlanes(void* transform, const std::vector<PixelPlane>& planes, size_t outChannels,
                                      int depth)
{
    const int width = planes.front().Width(), height = planes.front().Height();
    const size_t inChannels = planes.size();
    // Planes of their own from the start: copies of one plane would share it until written.
    std::vector<PixelPlane> result;
    for (size_t c = 0; c < outChannels; ++c)
        result.emplace_back(width, height, depth, 0);
    std::vector<Sample> in(static_cast<size_t>(width) * inChannels), out(static_cast<size_t>(width) * outChannels);
    for (int y = 0; y < height; ++y) {
        for (size_t c = 0; c < inChannels; ++c) {
            const Sample* row = planes[c].Row<Sample>(y);
            for (int x = 0; x < width; ++x) {
                const Sample value = row[x];
                if constexpr (sizeof(Sample) == 2)
                    in[static_cast<size_t>(x) * inChannels + c] = ProfileConverter::HostToFull16(value);
                else
                    in[static_cast<size_t>(x) * inChannels + c] = value;
            }
        }
        cmsDoTransform(transform, in.data(), out.data(), static_cast<cmsUInt32Number>(width));
        for (size_t c = 0; c < outChannels; ++c) {
            Sample* row = result[c].Row<Sample>(y);
            for (int x = 0; x < width; ++x) {
                const Sample value = out[static_cast<size_t>(x) * outChannels + c];
                if constexpr (sizeof(Sample) == 2)
                    row[x] = ProfileConverter::FullToHost16(value);
                else
                    row[x] = value;
            }
        }
    }
    return result;
}

bool TwoPointTables(void* profile)
{
    const cmsTagSignature tables[] = {cmsSigAToB0Tag, cmsSigAToB1Tag, cmsSigAToB2Tag, cmsSigBToA0Tag,
                                      cmsSigBToA1Tag, cmsSigBToA2Tag, cmsSigGamutTag};
    bool any = false;
    for (const auto tag : tables) {
        if (!cmsIsTag(profile, tag))
            continue;
        const auto* pipeline = static_cast<const cmsPipeline*>(cmsReadTag(profile, tag));
        if (!pipeline)
            return false;
        for (const cmsStage* stage = cmsPipelineGetPtrToFirstStage(pipeline); stage; stage = cmsStageNext(stage)) {
            if (cmsStageType(stage) != cmsSigCLutElemType)
                continue;
            const auto* grid = static_cast<const _cmsStageCLutData*>(cmsStageData(stage));
            for (cmsUInt32Number c = 0; c < cmsStageInputChannels(stage); ++c) {
                if (grid->Params->nSamples[c] != 2)
                    return false;
            }
            any = true;
        }
    }
    return any;
}

} // namespace

void ProfileConverter::Convert(Document& document, const IccProfile& target, int intent)
{
    if (!document.Profile())
        throw std::runtime_error("the document has no ICC profile to convert from");
    if (document.Depth() != 8 && document.Depth() != 16)
        throw std::runtime_error("only 8- and 16-bit documents convert between profiles");
    Engine engine;
    const Profile source = engine.Open(document.Profile()->bytes, document.Profile()->name);
    const Profile destination = engine.Open(target.bytes, target.name);
    const SpaceFormat in = FormatOf(cmsGetColorSpace(source.get()));
    const SpaceFormat out = FormatOf(cmsGetColorSpace(destination.get()));
    if (in.mode != document.Mode())
        throw std::runtime_error("the document's ICC profile is not of its colour mode");
    const cmsUInt32Number inType = PixelType(in, document.Depth());
    const cmsUInt32Number outType = PixelType(out, document.Depth());

    Transform transform;
    if (TwoPointTables(source.get()) && TwoPointTables(destination.get())) {
        const Corners corners = CornersOf(engine, source.get(), in, destination.get(), out, intent);
        if (CarriesStoredValues(corners, in, out)) {
            document.CarryIntoMode(out.mode);
            document.Profile() = target;
            return;
        }
        transform = CornerLink(engine, corners, source.get(), destination.get(), inType, outType);
    } else {
        transform.reset(cmsCreateTransformTHR(engine.context.get(), source.get(), inType, destination.get(), outType,
                                              static_cast<cmsUInt32Number>(intent), 0));
        if (!transform)
            throw engine.Failure("Little CMS cannot convert between the two profiles");
    }
    const int depth = document.Depth();
    document.ChangeMode(out.mode, [&](const Layer& layer) {
        return depth == 8 ? ConvertPlanes<uint8_t>(transform.get(), layer.planes, out.channels, depth)
                          : ConvertPlanes<uint16_t>(transform.get(), layer.planes, out.channels, depth);
    });
    document.Profile() = target;
}

} // namespace orv::Host
