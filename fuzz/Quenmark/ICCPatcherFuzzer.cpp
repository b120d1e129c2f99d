// libFuzzer harness of the ICC tag patcher: any bytes as a profile, once as they are and
// once with the header's size made to match, then every tag operation on every tag the
// table names, writes included, and the lookups again after the writes. The bytes live
// in a buffer of their exact size, so AddressSanitizer reports any access beyond them;
// the harness itself checks that what the patcher hands out lies inside them.
#include "Quenmark/ICCPatcher.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

std::vector<std::string> Signatures(const Bytes& bytes)
{
    std::vector<std::string> signatures = {"desc", "A2B0", "B2A0", "gamt", "wtpt", "none"};
    if (bytes.size() < 132)
        return signatures;
    const std::uint32_t count = std::uint32_t{bytes[128]} << 24 | std::uint32_t{bytes[129]} << 16
                                | std::uint32_t{bytes[130]} << 8 | bytes[131];
    for (std::uint64_t i = 0; i < count && i < 64 && 132 + 12 * (i + 1) <= bytes.size(); ++i)
        signatures.emplace_back(reinterpret_cast<const char*>(&bytes[132 + 12 * i]), 4);
    return signatures;
}

void RequireInside(const Bytes& bytes, const unsigned char* data, unsigned long size)
{
    Require(data >= bytes.data() && size <= bytes.size()
            && static_cast<std::size_t>(data - bytes.data()) <= bytes.size() - size);
}

void ExerciseTag(ICCPatcher& patcher, Bytes& bytes, const std::string& signatureText)
{
    // Signatures with zero bytes are passed as the C strings a caller could give.
    const char* signature = signatureText.c_str();
    const unsigned char* constData = nullptr;
    unsigned char* data = nullptr;
    unsigned long constSize = 0;
    unsigned long size = 0;
    const bool found = static_cast<const ICCPatcher&>(patcher).findTag(signature, constData, constSize);
    Require(found == patcher.findTag(signature, data, size) && found == patcher.hasTag(signature));
    if (found) {
        RequireInside(bytes, data, size);
        Require(constData == data && constSize == size);
    } else {
        Require(!data && size == 0);
    }

    const int channels = patcher.inLutChannels(signature);
    const int entries = patcher.inLutEntries(signature);
    std::vector<unsigned short> curve(static_cast<std::size_t>(entries));
    for (int channel = -1; channel <= channels; ++channel) {
        if (patcher.getInLut16(signature, channel, curve.data())) {
            for (auto& value : curve)
                value = static_cast<unsigned short>(~value);
            Require(patcher.setInLut16(signature, channel, curve.data()));
        }
    }

    patcher.descAsciiLength(signature);
    const std::string longText(300, 'x');
    for (const char* text : {"", "ORV", longText.c_str()}) {
        patcher.setDesc(signature, text);
        if (const char* description = patcher.getDesc(signature)) {
            const auto* start = reinterpret_cast<const unsigned char*>(description);
            RequireInside(bytes, start, 0);
            Require(std::memchr(start, 0, bytes.size() - (start - bytes.data())) != nullptr);
        }
    }
}

void Exercise(Bytes& bytes)
{
    ICCPatcher patcher;
    if (!patcher.setProfileInMem(bytes.data(), bytes.size()))
        return;
    Require(patcher.inputSpace().size() == 4 && patcher.outputSpace().size() == 4);
    const std::vector<std::string> signatures = Signatures(bytes);
    for (const std::string& signature : signatures)
        ExerciseTag(patcher, bytes, signature);
    // The writes may have landed on the header or the tag table: look everything up again.
    for (const std::string& signature : signatures)
        ExerciseTag(patcher, bytes, signature);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Bytes bytes(data, data + size);
    Exercise(bytes);
    if (size >= 4 && size <= 0xFFFFFFFF) {
        bytes.assign(data, data + size);
        for (int i = 0; i < 4; ++i)
            bytes[i] = static_cast<unsigned char>(size >> (24 - 8 * i));
        Exercise(bytes);
    }
    return 0;
}
