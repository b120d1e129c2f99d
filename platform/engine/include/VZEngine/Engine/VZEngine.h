// The colour engine: one Little CMS transform for one conversion profile and sample depth,
// built when the engine is made and used for every Process call. A large call is converted
// on every processor, by a pool of threads that lives as long as the engine; the caller
// sees one call that returns when its pixels are converted.
//
// Samples are interleaved whole pixels in the engine's form, where 0 means no colorant on
// every side: CMYK as ink amounts as they stand, RGB as maximum minus value. Both sides
// have the depth of the input mode.
#pragma once

#include "VZEngine/Engine/Caching.h"
#include "VZEngine/Engine/VZEngineConfig.h"
#include "VZEngine/VZEngineExport.h"

#include <memory>

namespace orv::VZEngine::Engine {

class VZENGINE_EXPORT VZEngine {
public:
    enum InputMode { Input8Bit = 0, Input16Bit = 1 };

    // inputMode: 0 for unsigned char samples, 1 for unsigned short samples. Throws
    // orv::VZEngine::Exception when the engine cannot be built: no profile, no usable ICC
    // profile or device link, colorant lists that do not fit the ICC profiles or the
    // source, an unknown input mode, or a transform that Little CMS refuses.
    VZEngine(VZEngineConfig config, int inputMode, const Caching& cache);
    ~VZEngine();
    VZEngine(const VZEngine&) = delete;
    VZEngine& operator=(const VZEngine&) = delete;

    // Converts pixelCount pixels. The sample counts must be exactly pixelCount times the
    // channels of the input and of the output side, and the sample type must be the input
    // mode's; otherwise nothing is read or written and orv::VZEngine::Exception is thrown.
    void Process(unsigned int pixelCount, const unsigned char* input, unsigned int inputSampleCount,
                 unsigned char* output, unsigned int outputSampleCount) const;
    void Process(unsigned int pixelCount, const unsigned short* input, unsigned int inputSampleCount,
                 unsigned short* output, unsigned int outputSampleCount) const;

private:
    class Transform;
    std::unique_ptr<const Transform> transform;
};

} // namespace orv::VZEngine::Engine
