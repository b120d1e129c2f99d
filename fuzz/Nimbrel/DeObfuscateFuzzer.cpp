// libFuzzer harness: any bytes as obfuscated text for DeObfuscateDocumentFromString, which
// must give a document or nothing, and never inflate beyond its limit.
#include "Nimbrel/Obfuscate.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const orv::Nimbrel::Obfuscate obfuscate(orv::Nimbrel::Obfuscate::ASCII85ORV);
    obfuscate.DeObfuscateDocumentFromString(text, orv::Nimbrel::Obfuscate::ASCII85ORV);
    return 0;
}
