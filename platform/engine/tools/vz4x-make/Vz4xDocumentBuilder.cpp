// Building conversion profile documents from ICC profile files.
#include "Vz4xDocumentBuilder.h"

#include "Format/Base64.h"
#include "Format/FormatNames.h"
#include "ICCConversion/ProfileEditing/ProfileInfo.h"
#include "Lcms/WholeIccProfile.h"

#include "Kestrow/ConvertFilePath.h"
#include "Kestrow/URLFilePath.h"
#include "Kestrow/UTF.h"

#include <fstream>
#include <iterator>

namespace orv::VZEngine::Tools {

namespace {

namespace PE = ORV::ICCConversion::ProfileEditing;

// Base64 lines as long as those of MIME keep the files readable and their diffs small.
constexpr std::size_t kBase64LineLength = 76;

// One ICC file as ReadIccFile leaves it: the bytes are embedded unchanged, and the other fields
// are derived from them or from the path.
struct IccFile {
    std::vector<std::uint8_t> bytes;
    std::string description;
    std::string urlFileName;   // the file name, escaped as a URL path
    cmsColorSpaceSignature colorSpace{};
    cmsColorSpaceSignature pcs{};
};

// Each failure throws std::runtime_error with the role and the file name in its text, so that a
// run with several ICC files shows which one was refused.
IccFile ReadIccFile(const std::string& fileName, const std::string& role)
{
    const orv::Kestrow::OSFilePath path(orv::Kestrow::ConvertFilePath().ConvertToOSPathString(fileName),
                                        orv::Kestrow::FSRef::FilePath::POSIXPathType);
    if (!path.IsValid())
        throw std::runtime_error("the " + role + " ICC profile " + fileName + " does not exist");
    std::ifstream file(path.GetOSPath(orv::Kestrow::FSRef::FilePath::POSIXPathType), std::ios::binary);
    IccFile icc;
    icc.bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    // Stream buffer iterators set no state flag when they reach the end, so a file read to its end
    // passes here, while one that could not be opened has the fail bit set.
    if (!file)
        throw std::runtime_error("the " + role + " ICC profile " + fileName + " cannot be read");
    // Checked ahead of the Profile constructor because that only leaves a null handle, whereas
    // this gives the reason for the message.
    if (const std::optional<std::string> problem = Lcms::WholeIccProfileProblem(icc.bytes.data(), icc.bytes.size()))
        throw std::runtime_error("the " + role + " file " + fileName + " is no ICC profile that Little CMS can open: " +
                                 *problem);
    // The profile reads icc.bytes in place, so the vector must stay unchanged until the last query
    // on the handle below.
    PE::Profile profile(icc.bytes.data(), static_cast<unsigned int>(icc.bytes.size()));
    if (!profile.GetLCMS2Profile())
        throw std::runtime_error("the " + role + " file " + fileName + " is no ICC profile that Little CMS can open");
    icc.description = orv::Kestrow::UTF::Wchar_tToUTF8(PE::ProfileInfo(profile).GetInfo(PE::ProfileInfo::Description), false);
    icc.colorSpace = cmsGetColorSpace(profile.GetLCMS2Profile());
    icc.pcs = cmsGetPCS(profile.GetLCMS2Profile());
    const std::string url = path.Convert<orv::Kestrow::URLFilePath>().GetPath();
    // Keeps what follows the last slash: "/icc/Paper.icc" becomes "Paper.icc". Without a slash,
    // rfind gives npos, npos + 1 wraps to 0 and the whole text is kept.
    icc.urlFileName = url.substr(url.rfind('/') + 1);
    return icc;
}

// The side must be "source" or "target", since the error text builds the option name from it, such
// as --source-colorants.
std::vector<std::string> ColorantsOf(cmsColorSpaceSignature space, const std::string& side)
{
    switch (space) {
    case cmsSigCmykData: return {"Cyan", "Magenta", "Yellow", "Black"};
    // The engine takes RGB as maximum minus value: amounts of the complementary colorants.
    case cmsSigRgbData: return {"Cyan", "Magenta", "Yellow"};
    default:
        throw std::runtime_error("the " + side + " colour space is neither RGB nor CMYK; name its colorants with --" +
                                 side + "-colorants");
    }
}

// The leading line break starts the Base64 on a line of its own. A full line of 76 characters
// carries 57 bytes.
std::string Base64Text(const std::vector<std::uint8_t>& bytes)
{
    return "\n" + Format::EncodeBase64(bytes, kBase64LineLength);
}

void AddSide(Format::VZDocument& document, int side, const SideOptions& options, const std::optional<IccFile>& icc,
             cmsColorSpaceSignature space)
{
    const std::string role = side == 0 ? "source" : "target";
    // ColorantsOf is called only when no names were given, so a space that it refuses, such as
    // Lab, still passes with an explicit list.
    for (const std::string& colorant : options.colorants ? *options.colorants : ColorantsOf(space, role))
        document.AddColorant(side, colorant);
    // A side with neither a file nor a name, which a device link allows, gets its colorants and
    // nothing else.
    if (icc) {
        document.SetText(Format::SideKey(side, Format::kIccDescTagKey), icc->description);
        document.SetText(Format::SideKey(side, Format::kIccUrlKey), icc->urlFileName);
        document.SetText(Format::SideKey(side, Format::kIccDataKey), Base64Text(icc->bytes));
    } else if (options.iccName) {
        document.SetText(Format::SideKey(side, Format::kIccDescTagKey), *options.iccName);
    }
}

std::optional<IccFile> ReadSide(const SideOptions& side, const std::string& role)
{
    return side.iccFile ? std::optional<IccFile>(ReadIccFile(*side.iccFile, role)) : std::nullopt;
}

} // namespace

Format::VZDocument BuildVz4xDocument(const Vz4xMakeOptions& options)
{
    // Without a device link both sides must name an ICC file, because source and target are
    // dereferenced below; CheckSide in the option parser ensures it.
    const std::optional<IccFile> source = ReadSide(options.source, "source");
    const std::optional<IccFile> target = ReadSide(options.target, "target");
    const std::optional<IccFile> link =
        options.deviceLink ? std::optional<IccFile>(ReadIccFile(*options.deviceLink, "device link")) : std::nullopt;
    // The conversion's own ends: the device link's, or those of the two profiles.
    const cmsColorSpaceSignature inputSpace = link ? link->colorSpace : source->colorSpace;
    // A device link holds its output space in the PCS field of its header. A link from CMYK to RGB
    // thus gives four source colorants and Cyan, Magenta, Yellow for the target, whatever profiles
    // --source and --target name.
    const cmsColorSpaceSignature outputSpace = link ? link->pcs : target->colorSpace;

    Format::VZDocument document;
    document.SetText(Format::kProfileTypeKey, options.type);
    document.SetText(Format::kDescriptionKey, options.description);
    AddSide(document, 0, options.source, source, inputSpace);
    AddSide(document, 1, options.target, target, outputSpace);
    document.SetText(Format::kMethodKey,
                     std::string(link ? Format::kMethodDeviceLink : Format::kMethodIccProfiles));
    document.SetText(Format::kIntentKey, options.intent);
    document.SetText(Format::kBlackPointCompensationKey,
                     std::string(options.blackPointCompensation ? Format::kTrue : Format::kFalse));
    // The link has a key of its own, as the data keys of the sides may already hold the profiles
    // that describe them.
    if (link)
        document.SetText(Format::kDeviceLinkDataKey, Base64Text(link->bytes));
    return document;
}

} // namespace orv::VZEngine::Tools
