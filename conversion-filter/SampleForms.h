// The two sample forms the filter moves between: the host's, where CMYK 0 means full ink
// and 16-bit samples run from 0 to 32768, and the colour engine's, where 0 means no ink
// and 16-bit samples run from 0 to 65535. Every sample is mapped on the way in and out.
#pragma once

#include <cstddef>
#include <cstdint>

struct SampleForm8 {
    using Sample = unsigned char;

    static Sample ToEngine(Sample host) { return static_cast<Sample>(255 - host); }
    static Sample ToHost(Sample engine) { return static_cast<Sample>(255 - engine); }

    // The black sample that CMYK to RGB leaves: the engine's no ink, mapped back.
    static constexpr Sample kCarriedBlack = 255;
};

struct SampleForm16 {
    using Sample = unsigned short;

    // Stretches 0..32768 onto 0..65535 (host 32768 is engine 0, 16384 is 32768): the nearest
    // step to 65535 - host * 65535 / 32768, which is 65535 - 2 * host plus one from 16384 up.
    // Samples beyond the host's range wrap modulo 65536 (one more from 49152) rather than
    // overflow. Only 16-bit arithmetic, so that eight samples go to one vector instruction.
    static Sample ToEngine(Sample host)
    {
        return static_cast<Sample>(~(host << 1) + (((host >> 14) + 1) >> 1));
    }
    // Half the ink 65535 - engine, rounded up.
    static Sample ToHost(Sample engine)
    {
        const auto ink = static_cast<Sample>(~engine);
        return static_cast<Sample>((ink >> 1) + (ink & 1));
    }

    // The black sample that CMYK to RGB leaves: written after the mapping back, as 0. It
    // carries nothing (the linear CMYK profile that takes the document back to RGB
    // ignores black), so it differs from the 8-bit value without consequence.
    static constexpr Sample kCarriedBlack = 0;
};

template <typename Form>
void ToEngine(typename Form::Sample* samples, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        samples[i] = Form::ToEngine(samples[i]);
}

template <typename Form>
void ToHost(typename Form::Sample* samples, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        samples[i] = Form::ToHost(samples[i]);
}
