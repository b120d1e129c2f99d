// Planes through the reference transform, interleaved as Little CMS takes them.
#include "ReferencePlanes.h"

#include <algorithm>
#include <cstdint>

namespace orv::test {

// Packs separate planes into the pixel-by-pixel buffer Little CMS reads, runs the transform,
// splits the result into planes again, and words the difference between two sets of planes. The
// transform must have been built with the formats given here for the planes' depth, since
// ReferencePlanes sizes its buffers from that depth alone. Depth 8 means bytes; any other depth is
// handled as 16 bits.
cmsUInt32Number HostSampleFormat(bool cmyk, int depth)
{
    if (cmyk)
        return depth == 8 ? TYPE_CMYK_8_REV : TYPE_CMYK_16_REV;
    return depth == 8 ? TYPE_RGB_8 : TYPE_RGB_16;
}

// Size and depth come from the first plane, so the list must not be empty and the other planes
// must match it. outPlanes must equal the channel count of the transform's output format.
std::vector<Host::PixelPlane> ReferencePlanes(const ReferenceTransform& transform,
                                              const std::vector<Host::PixelPlane>& planes, size_t outPlanes)
{
    const int width = planes[0].Width(), height = planes[0].Height(), depth = planes[0].Depth();
    const size_t inPlanes = planes.size();
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::vector<uint16_t> in(pixels * inPlanes), out(pixels * outPlanes);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (size_t p = 0; p < inPlanes; ++p) {
                const uint16_t sample = planes[p].Sample(x, y);
                // With width 10 and 4 planes, plane 1 at x 3, y 2 lands at (2 * 10 + 3) * 4 + 1 =
                // 93.
                in[(static_cast<size_t>(y) * width + x) * inPlanes + p] = depth == 8 ? sample : HostToFull16(sample);
            }
    if (depth == 8) {
        const std::vector<uint8_t> in8(in.begin(), in.end());
        std::vector<uint8_t> out8(out.size());
        transform.Apply(in8.data(), out8.data(), static_cast<cmsUInt32Number>(pixels));
        std::copy(out8.begin(), out8.end(), out.begin());
    } else {
        transform.Apply(in.data(), out.data(), static_cast<cmsUInt32Number>(pixels));
        // Reverses the stretch made on the way in: 65535 becomes 32768, and 32767 becomes 16384.
        std::transform(out.begin(), out.end(), out.begin(), FullToHost16);
    }
    std::vector<Host::PixelPlane> result(outPlanes, Host::PixelPlane(width, height, depth, 0));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (size_t p = 0; p < outPlanes; ++p)
                result[p].SetSample(x, y, out[(static_cast<size_t>(y) * width + x) * outPlanes + p]);
    return result;
}

std::string PlaneDifference(const std::vector<Host::PixelPlane>& actual, const std::vector<Host::PixelPlane>& expected)
{
    if (actual.size() != expected.size())
        return std::to_string(actual.size()) + " planes instead of " + std::to_string(expected.size());
    size_t count = 0;
    std::string first;
    // The count rises only at a differing sample, so just the first one is worded. The loops
    // follow the size of `actual`, which `expected` must share.
    for (size_t p = 0; p < actual.size(); ++p)
        for (int y = 0; y < actual[p].Height(); ++y)
            for (int x = 0; x < actual[p].Width(); ++x)
                if (actual[p].Sample(x, y) != expected[p].Sample(x, y) && count++ == 0)
                    first = "plane " + std::to_string(p) + " at " + std::to_string(x) + ", " + std::to_string(y) + ": " +
                            std::to_string(actual[p].Sample(x, y)) + " instead of " +
                            std::to_string(expected[p].Sample(x, y));
    return count == 0 ? std::string() : std::to_string(count) + " samples differ, first " + first;
}

} // namespace orv::test
