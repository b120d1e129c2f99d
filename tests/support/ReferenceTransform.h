// The colour reference of the conversion tests: Little CMS straight from a conversion
// profile's ICC profiles, intent and black-point flag (or its device link), the answer
// that the engine, the filter and the whole command must give.
#pragma once

#include <lcms2.h>

#include <cstdint>
#include <memory>
#include <string>

namespace orv::test {

// The host's 16-bit samples (0..32768) stretched to Little CMS's range and back, exactly
// as the filter does it.
inline uint16_t HostToFull16(uint16_t host)
{
    return static_cast<uint16_t>((uint32_t{host} * 131070u + 32767u) >> 16);
}
inline uint16_t FullToHost16(uint16_t full)
{
    return static_cast<uint16_t>((uint32_t{full} * 32768u + 32768u) >> 16);
}

class ReferenceTransform {
public:
    // Throws std::runtime_error for a profile that cannot be read or transformed.
    ReferenceTransform(const std::string& profilePath, cmsUInt32Number inputFormat, cmsUInt32Number outputFormat);
    // From one ICC profile to the other.
    ReferenceTransform(cmsHPROFILE source, cmsHPROFILE target, cmsUInt32Number intent, cmsUInt32Number flags,
                       cmsUInt32Number inputFormat, cmsUInt32Number outputFormat);
    void Apply(const void* input, void* output, cmsUInt32Number pixelCount) const;

private:
    struct TransformDeleter {
        void operator()(cmsHTRANSFORM transform) const { cmsDeleteTransform(transform); }
    };
    std::unique_ptr<void, TransformDeleter> _transform;
};

} // namespace orv::test
