// Obfuscated text of any text, for the tests of hostile input.
#include "ObfuscatedText.h"

#include "Nimbrel/Obfuscate.h"
#include "Nimbrel/XMLString.h"

#include <Kestrow/Encodings/ASCII85Decoder.h>
#include <Kestrow/Encodings/ASCII85Encoder.h>

#include <zlib.h>

#include <stdexcept>
#include <vector>

namespace orv::test {

namespace {

// Allocates the worst-case size that zlib gives for this input, since compress needs the whole
// room up front. The call overwrites length with the bytes actually written, and the final resize
// cuts the unused tail, which would otherwise be scrambled and encoded as data.
std::vector<unsigned char> Compressed(const std::string& text)
{
    uLongf length = compressBound(text.size());
    std::vector<unsigned char> compressed(length);
    if (compress(compressed.data(), &length, reinterpret_cast<const Bytef*>(text.data()), text.size()) != Z_OK)
        throw std::runtime_error("zlib cannot compress the text");
    compressed.resize(length);
    return compressed;
}

// Unscrambling is the same XOR as scrambling: a known document's compressed stream XOR-ed
// with what the library made of it gives the table.
std::vector<unsigned char> ScramblingTable()
{
    // The known document only has to load, save and compress to at least six bytes; its content is
    // otherwise irrelevant.
    const auto document = orv::Nimbrel::XMLString().Load(std::string("<a/>"));
    std::string serialised;
    if (document == nullptr || !orv::Nimbrel::XMLString().Save(*document, serialised, nullptr))
        throw std::runtime_error("the known document does not load and save");
    // The XOR yields the table only if these bytes equal the stream the library compressed, so the
    // text must be exactly what the library serialises, not the literal loaded above.
    const std::vector<unsigned char> plain = Compressed(serialised);
    const auto scrambled = orv::Kestrow::Encodings::ASCII85Decoder().Decode(
        orv::Nimbrel::Obfuscate(orv::Nimbrel::Obfuscate::ASCII85ORV).ObfuscateDocumenIntoString(*document));
    if (!scrambled || scrambled->size() < 6 || plain.size() < 6)
        throw std::runtime_error("the known document gives too short a stream");
    std::vector<unsigned char> table(6);
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = (*scrambled)[i] ^ plain[i];
    return table;
}

} // namespace

std::string ObfuscatedText(const std::string& text)
{
    // Built on the first call and kept for later ones; if building throws, the next call tries
    // again. The six bytes repeat along the stream, so byte 7 is XOR-ed with table[1].
    static const std::vector<unsigned char> table = ScramblingTable();
    std::vector<unsigned char> bytes = Compressed(text);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] ^= table[i % table.size()];
    return orv::Kestrow::Encodings::ASCII85Encoder(false).Encode(bytes);
}

} // namespace orv::test
