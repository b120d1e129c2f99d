// Limits on what a conversion profile's XML may hold, checked on the raw text before it
// is parsed. The format's structure is small and fixed, while the XML parser keeps names
// and attributes in structures that grow quadratically: a file of a few MiB with very
// many attributes or distinct names would take minutes, and one of very many elements,
// processing instructions or CDATA sections would take gigabytes. The limits are far
// above any real file.
#pragma once

#include <cstddef>

namespace orv::VZEngine::Format {

struct MarkupLimits {
    // Elements, processing instructions, comments and CDATA sections together.
    std::size_t constructs = 10000;
    std::size_t attributesPerElement = 64;
    // Element and attribute names, each counted once.
    std::size_t distinctNames = 1000;
    // Elements open at once, the root included.
    std::size_t depth = 17;
};

// Throws VZFormatError when the text declares a document type or exceeds a limit. Text
// that is no well-formed XML is left to the parser: scanning stops where the markup
// stops making sense. The text is taken as UTF-8, as the parser is told to read it.
void CheckMarkupLimits(const char* text, std::size_t size, const MarkupLimits& limits);

} // namespace orv::VZEngine::Format
