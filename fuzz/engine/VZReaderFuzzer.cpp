// libFuzzer harness of the conversion profile reader: any bytes give either a checked
// document or a VZFormatError, and a document's values then read as callers read them.
// Its seed corpus is the reader's test fixtures, tests/engine/fixtures/vz4x.
#include "Format/VZFormatError.h"
#include "Format/VZReader.h"
#include "VZEngine/Profile/VZProfile.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace orv::VZEngine;
    std::shared_ptr<const Format::VZDocument> document;
    try {
        document = std::make_shared<const Format::VZDocument>(Format::ReadVZDocument(data, size));
    } catch (const Format::VZFormatError&) {
        return 0;
    }
    const Profile::VZProfile profile(document);
    for (const char* key : {"VZ4ProfileType", "Description", "Source/ICCProfile/Data", "Source/ICCProfile/URL",
                            "Source/ICCProfile/ICCDescTag", "Target/ICCProfile/Data", "Target/ICCProfile/URL",
                            "Target/ICCProfile/ICCDescTag", "Conversion/DeviceLink/Data", "Source//", ""}) {
        profile.GetText(key);
        profile.GetData(key);
        profile.GetURL(key).GetFileName();
    }
    profile.GetColorants(Profile::VZProfile::InputSide);
    profile.GetColorants(Profile::VZProfile::OutputSide);
    return 0;
}
