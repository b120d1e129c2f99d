// Checks an ICC profile (version 2 layout) held by the caller in memory, then reads and
// changes some of its tags in place: the input curves of lut16 tags and the ASCII text
// of description tags. It owns nothing; the caller keeps the bytes alive and unchanged
// in size while the patcher uses them.
#pragma once

#include "Quenmark/QuenmarkExport.h"

#include <cstddef>
#include <cstdint>
#include <string>

class QUENMARK_EXPORT ICCPatcher {
public:
    ICCPatcher();

    // Takes the profile when its header, tag table and every tag fit the given size;
    // otherwise reports why on the standard error stream and holds no profile.
    bool setProfileInMem(unsigned char* data, unsigned long size);

    // The first tag whose four-character signature matches; start and size of its bytes.
    bool findTag(const char* signature, const unsigned char*& data, unsigned long& size) const;
    bool findTag(const char* signature, unsigned char*& data, unsigned long& size);
    bool hasTag(const char* signature) const;

    // The header's data colour space and connection space, four characters each.
    std::string inputSpace() const;
    std::string outputSpace() const;

    // Of a lut16 tag: input channel count and input table entry count; 0 otherwise.
    int inLutChannels(const char* signature) const;
    int inLutEntries(const char* signature) const;
    // Copies one input table out of, or into, a lut16 tag; values hold entry-count values.
    bool getInLut16(const char* signature, int channel, unsigned short* values) const;
    bool setInLut16(const char* signature, int channel, const unsigned short* values);

    // Of a description tag: the ASCII count (terminating zero included), the text, and
    // replacing the text by at most count - 1 bytes of another one.
    std::uint32_t descAsciiLength(const char* signature) const;
    const char* getDesc(const char* signature) const;
    bool setDesc(const char* signature, const char* text);

private:
    // A tag's bytes, checked to lie inside the profile.
    struct Tag {
        std::size_t offset = 0;
        std::size_t size = 0;
    };
    bool locateTag(const char* signature, Tag& tag) const;
    // A tag of the given type whose bytes reach at least to minimumSize.
    bool locateTypedTag(const char* signature, const char* type, std::size_t minimumSize, Tag& tag) const;
    // Where one input table of a lut16 tag lies, when it lies inside the tag.
    bool locateInputTable(const char* signature, int channel, std::size_t& offset, std::size_t& entries) const;
    // Where the ASCII text of a description tag lies, when it lies inside the tag.
    bool locateDescText(const char* signature, std::size_t& offset, std::size_t& count) const;

    unsigned char* profile = nullptr;
    std::size_t size = 0;
};
