// A linear congruential sequence per layer: the same samples on every run.
#include "SpreadSamples.h"

namespace orv::test {

// Fills the planes from one running sequence that is not restarted between planes, then overwrites
// a few samples of the first row with fixed values. Those writes must follow the loops, which
// would replace them. The shift by 8 drops the low bits, which repeat quickly in such a sequence;
// the lowest simply alternates. With a maximum of 255, `range` is 256, so 255 itself can occur.
void FillSpread(Host::Document& document, int layerIndex)
{
    const uint32_t range = document.MaxSample() + 1u;
    Host::Layer& layer = document.LayerAt(layerIndex);
    uint32_t state = 12345u + static_cast<uint32_t>(layerIndex);
    for (size_t p = 0; p < layer.planes.size(); ++p) {
        for (int y = 0; y < document.Height(); ++y) {
            for (int x = 0; x < document.Width(); ++x) {
                state = state * 1664525u + 1013904223u;
                layer.planes[p].SetSample(x, y, static_cast<uint16_t>((state >> 8) % range));
            }
        }
        layer.planes[p].SetSample(0, 0, 0);
        layer.planes[p].SetSample(1, 0, document.MaxSample());
        layer.planes[p].SetSample(static_cast<int>(p) + 2, 0, document.MaxSample() / 2);
    }
}

} // namespace orv::test
