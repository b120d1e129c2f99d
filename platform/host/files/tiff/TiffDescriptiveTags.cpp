// The descriptive tags, read and written by one table of their value types.
#include "TiffDescriptiveTags.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace orv::Host::Tiff {

namespace {

// How a value passes through libtiff's variadic field calls, which check no types: a uint16_t, a
// float or a C string.
enum class Kind { Short, Float, Text };

struct Descriptive {
    uint32_t tag;
    Kind kind;
};

// Both directions look tags up here, so a new tag needs only a row, whose kind must match the type
// libtiff uses for that tag. Reading returns tags in this order.
const Descriptive kTags[] = {
    {TIFFTAG_ORIENTATION, Kind::Short},     {TIFFTAG_RESOLUTIONUNIT, Kind::Short},
    {TIFFTAG_XRESOLUTION, Kind::Float},     {TIFFTAG_YRESOLUTION, Kind::Float},
    {TIFFTAG_XPOSITION, Kind::Float},       {TIFFTAG_YPOSITION, Kind::Float},
    {TIFFTAG_ARTIST, Kind::Text},           {TIFFTAG_IMAGEDESCRIPTION, Kind::Text},
    {TIFFTAG_MAKE, Kind::Text},             {TIFFTAG_MODEL, Kind::Text},
    {TIFFTAG_DATETIME, Kind::Text},         {TIFFTAG_HOSTCOMPUTER, Kind::Text},
    {TIFFTAG_DOCUMENTNAME, Kind::Text},     {TIFFTAG_PAGENAME, Kind::Text},
    {TIFFTAG_COPYRIGHT, Kind::Text},
};

} // namespace

// Asks for each tag of the table in turn; one the image does not set is left out rather than given
// a default.
std::vector<TiffTag> ReadDescriptiveTags(TIFF* tiff)
{
    std::vector<TiffTag> tags;
    for (const Descriptive& entry : kTags) {
        switch (entry.kind) {
        case Kind::Short: {
            uint16_t value = 0;
            if (TIFFGetField(tiff, entry.tag, &value))
                tags.push_back({entry.tag, value});
            break;
        }
        case Kind::Float: {
            float value = 0;
            if (TIFFGetField(tiff, entry.tag, &value))
                tags.push_back({entry.tag, value});
            break;
        }
        case Kind::Text: {
            const char* value = nullptr;
            // The text belongs to the handle, so it is copied into a string that outlasts it.
            if (TIFFGetField(tiff, entry.tag, &value) && value)
                tags.push_back({entry.tag, std::string(value)});
            break;
        }
        }
    }
    return tags;
}

// Sets fields on the handle in the order given, so of two entries for one tag the later stands.
void WriteDescriptiveTags(TIFF* tiff, const std::vector<TiffTag>& tags)
{
    // Only the tags of the table, each with the value type libtiff expects of it.
    for (const TiffTag& tag : tags) {
        const auto* entry = std::find_if(std::begin(kTags), std::end(kTags),
                                         [&](const Descriptive& known) { return known.tag == tag.tag; });
        if (entry == std::end(kTags))
            continue;
        // The held type must agree with the table's kind, or the tag is skipped: an orientation
        // held as a float matches no branch and never reaches libtiff, which would misread the
        // argument.
        if (const auto* value = std::get_if<uint16_t>(&tag.value); value && entry->kind == Kind::Short)
            TIFFSetField(tiff, tag.tag, *value);
        else if (const auto* value = std::get_if<float>(&tag.value); value && entry->kind == Kind::Float)
            TIFFSetField(tiff, tag.tag, static_cast<double>(*value));
        else if (const auto* value = std::get_if<std::string>(&tag.value); value && entry->kind == Kind::Text)
            TIFFSetField(tiff, tag.tag, value->c_str());
    }
}

} // namespace orv::Host::Tiff
