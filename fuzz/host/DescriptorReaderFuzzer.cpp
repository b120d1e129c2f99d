// libFuzzer harness of the descriptor's byte form, as recorded files and handles carry it:
// any bytes give a descriptor or none, and a descriptor read writes back byte for byte.
//   HostDescriptorReaderFuzzer -max_total_time=300 NEW_CORPUS fuzz/host/descriptors
#include "Host/Descriptor.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::optional<orv::Host::Descriptor> read = orv::Host::Descriptor::FromBytes(data, size);
    if (!read)
        return 0;
    // Its text is what logs and test messages show of it.
    read->ToText();
    const std::vector<unsigned char> written = read->ToBytes();
    if (written == std::vector<unsigned char>(data, data + size))
        return 0;
    std::fprintf(stderr, "the descriptor writes back %zu bytes otherwise: %s\n", written.size(), read->ToText().c_str());
    std::abort();
}
