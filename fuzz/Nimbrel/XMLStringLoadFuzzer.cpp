// libFuzzer harness: any bytes as a UTF-8 document for XMLString::Load, which must give a
// document or nothing, never crash, leak or read what the document names.
#include "Nimbrel/XMLString.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (auto document = orv::Nimbrel::XMLString().Load(text)) {
        // A document that loads must also serialise.
        std::string saved;
        orv::Nimbrel::XMLString().Save(*document, saved, nullptr);
    }
    return 0;
}
