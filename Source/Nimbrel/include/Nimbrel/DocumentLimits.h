// The limits within which the library loads, saves and obfuscates documents. They lie far
// beyond any document of the suite and keep a hostile one from exhausting memory, time or
// the stack: a load refuses a document beyond them as it refuses a malformed one.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace orv::Nimbrel {

struct DocumentLimits {
    // Levels of elements and entity references. Saving, importing and walking a tree
    // recurse once per level; at this depth each of them stays well within the smallest
    // thread stacks. Loads refuse deeper documents, saves and obfuscation deeper trees.
    static constexpr std::size_t MaxDepth = 256;

    // Names of elements, attributes, namespaces, entities and notations: the parser
    // library keeps each in pools whose cost grows with the square of their number.
    static constexpr std::size_t MaxDistinctNames = 20000;

    // The parser library checks each attribute of an element against all before it.
    static constexpr std::size_t MaxAttributesPerElement = 1000;

    // What entity references, the document type declaration (grown by parameter entities)
    // and attribute defaults may each add to a document, in characters: a multiple of the
    // input's size (bytes or characters) within a floor for small documents and a ceiling.
    static constexpr std::size_t ExpansionFactor = 16;
    static constexpr std::size_t MinExpansion = std::size_t(1) << 20;
    static constexpr std::size_t MaxExpansion = std::size_t(64) << 20;

    static constexpr std::size_t ExpansionLimit(std::uintmax_t inputSize)
    {
        const std::uintmax_t multiple = std::min<std::uintmax_t>(inputSize, MaxExpansion) * ExpansionFactor;
        return static_cast<std::size_t>(std::clamp<std::uintmax_t>(multiple, MinExpansion, MaxExpansion));
    }
};

} // namespace orv::Nimbrel
