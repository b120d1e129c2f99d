// libFuzzer harness of the layered document's manifest reader: any bytes give a manifest
// or a ManifestError, and a manifest written back reads back the same. Fuzz with the
// manifest's dictionary:
//   HostManifestReaderFuzzer -dict=fuzz/host/manifest.dict -max_total_time=300 NEW_CORPUS fuzz/host/manifests
#include "LayeredManifest.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace orv::Host;
    LayeredManifest manifest;
    try {
        manifest = ParseManifest(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const ManifestError&) {
        return 0;
    }
    const std::string written = ManifestText(manifest);
    try {
        if (ParseManifest(written) == manifest)
            return 0;
        std::fprintf(stderr, "the manifest written back reads back otherwise:\n%s", written.c_str());
    } catch (const ManifestError& error) {
        std::fprintf(stderr, "the manifest written back is refused: %s\n%s", error.what(), written.c_str());
    }
    std::abort();
}
