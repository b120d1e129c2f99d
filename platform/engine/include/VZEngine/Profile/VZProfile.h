// One conversion profile as read from its file: values by key path, the colorant lists
// of its two sides and, among the values, the conversion that the engine builds.
//
// Key paths are element names below the file's root joined by "/", such as
// "VZ4ProfileType" or "Source/ICCProfile/Data" (the format is described in
// platform/engine/vz4x-format.md). An absent key gives an empty value, never an error.
// The accessors are virtual, so that callers can stand in a profile of their own.
#pragma once

#include "VZEngine/VZEngineExport.h"

#include "Kestrow/URLFilePath.h"

#include <memory>
#include <string>
#include <vector>

namespace orv::VZEngine {
namespace Format {
class VZDocument;
}

namespace Profile {

class VZENGINE_EXPORT VZProfile {
public:
    // Side 0 is the input of the conversion, side 1 its output.
    static constexpr int InputSide = 0;
    static constexpr int OutputSide = 1;

    explicit VZProfile(std::shared_ptr<const Format::VZDocument> document);
    virtual ~VZProfile();

    // The colorant names of a side, in the order of the samples; empty for another side.
    virtual std::vector<std::wstring> GetColorants(int side) const;
    // The text at a key path.
    virtual std::wstring GetText(const std::string& keyPath) const;
    // The bytes of a binary value (Base64 in the file) at a key path; empty when absent.
    virtual std::vector<unsigned char> GetData(const std::string& keyPath) const;
    // The URL at a key path; an invalid path (empty file name) when absent.
    virtual orv::Kestrow::URLFilePath GetURL(const std::string& keyPath) const;

protected:
    VZProfile();   // for stand-ins, which answer every accessor themselves

private:
    std::shared_ptr<const Format::VZDocument> document;
};

} // namespace Profile
} // namespace orv::VZEngine
