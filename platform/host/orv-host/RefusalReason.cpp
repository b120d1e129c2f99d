// The command's refusals retraced: the catalog profile file it could not use, the boxes it
// showed, its dialog, and its check of the recorded parameters ('Pfnm' names the profile,
// a non-empty 'Ppth' makes it a custom profile read from that file; the profile must be
// valid and of the document's mode).
#include "RefusalReason.h"

#include "ClosestNames.h"
#include "ConversionProfile.h"
#include "RecordedParameters.h"
#include "RunCatalog.h"

#include <algorithm>
#include <filesystem>
#include <limits>

namespace orv::Host {

namespace {

const std::string kPlugin = "ORV Dravelin";

// The profile types and the direction each converts in; the command refuses the others.
struct ProfileType {
    const char* name;
    bool converted;
    const char* from;
    const char* to;
};

const ProfileType kTypes[] = {
    {"SeparateRGB", true, "RGB", "CMYK"},      {"RGB2CMYK", true, "RGB", "CMYK"},
    {"CMYK2CMYK", true, "CMYK", "CMYK"},       {"CMYK2RGB", true, "CMYK", "RGB"},
    {"UCRAndGCR", true, "CMYK", "CMYK"},       {"TessavorGravure", true, "CMYK", "CMYK"},
    {"TessavorOffset", true, "CMYK", "CMYK"},  {"RGBProofing", false, "RGB", "CMYK"},
    {"OptimizeRGB", false, "RGB", "RGB"},      {"RGB2RGB", false, "RGB", "RGB"},
    {"CMYKProofing", false, "CMYK", "CMYK"},
};

const ProfileType* TypeNamed(const std::string& name)
{
    const auto found =
        std::find_if(std::begin(kTypes), std::end(kTypes), [&](const ProfileType& type) { return name == type.name; });
    return found == std::end(kTypes) ? nullptr : &*found;
}

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

std::string Listed(const std::vector<std::string>& names)
{
    std::string text;
    for (size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? "" : ", ") + names[i];
    return text;
}

std::string ModeName(ColorMode mode)
{
    return mode == ColorMode::RGB ? "RGB" : mode == ColorMode::CMYK ? "CMYK" : "neither RGB nor CMYK";
}

// Why a profile of the type cannot convert the document; empty when it can.
std::string TypeProblem(const std::string& name, const std::string& typeName, ColorMode mode)
{
    const ProfileType* type = TypeNamed(typeName);
    if (!type)
        return name + " is of the profile type " + Quoted(typeName) + ", which the command does not know";
    if (!type->converted)
        return name + " is of the profile type " + typeName + ", which the command does not convert";
    // RGB to CMYK needs an RGB document, every other case one that is not.
    const bool fromRgb = std::string(type->from) == "RGB";
    if (fromRgb == (mode == ColorMode::RGB))
        return {};
    return name + " converts " + type->from + " to " + type->to + ", and the document is " + ModeName(mode) +
           (mode == ColorMode::RGB ? ": an RGB document takes a profile that converts RGB to CMYK"
                                   : ": a CMYK document takes a profile that converts CMYK to CMYK or to RGB");
}

bool IsCmyk(const std::vector<std::string>& colorants)
{
    const auto has = [&](const char* name) { return std::count(colorants.begin(), colorants.end(), name) > 0; };
    const bool onlyInks = std::all_of(colorants.begin(), colorants.end(), [](const std::string& name) {
        return name == "Cyan" || name == "Magenta" || name == "Yellow" || name == "Black";
    });
    return (colorants.size() == 3 || colorants.size() == 4) && onlyInks && has("Cyan") && has("Magenta") &&
           has("Yellow");
}

std::string CustomProfileProblem(const std::string& path, ColorMode mode)
{
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return "the custom profile " + path + " is not there";
    const std::optional<ConversionProfile> profile = ReadConversionProfile(path);
    if (!profile)
        return NoConversionProfileReason(path);
    if (!IsCmyk(profile->outputColorants))
        return path + " converts into " + Listed(profile->outputColorants) +
               ", and the command converts only into cyan, magenta, yellow and black";
    return TypeProblem(path, profile->type, mode);
}

std::string CatalogProfileProblem(const std::string& name, RunRecord::Given given, const RunCatalog& catalog,
                                  ColorMode mode)
{
    if (const CatalogProfile* profile = catalog.Find(name))
        return TypeProblem(profile->fileName, profile->type, mode);
    if (given == RunRecord::Given::Profile && name.find('/') != std::string::npos) {
        const CatalogProfile* named = catalog.Find(std::filesystem::path(name).filename().string());
        return "--profile takes the file name of a catalog profile" +
               (named ? " (such as " + named->fileName + ")" : std::string()) + ", and " + name +
               " is a path; --custom takes a conversion profile file of your own";
    }
    std::vector<std::string> names;
    for (const CatalogProfile& profile : catalog.Profiles())
        names.push_back(profile.fileName);
    if (names.empty())
        return "the catalog has no profile " + Quoted(name) + "; it lists none";
    return "the catalog has no profile " + Quoted(name) + "; the closest it has: " +
           Listed(ClosestNames(name, names, 3, std::numeric_limits<size_t>::max()));
}

// What the command's check of the recorded parameters refused.
std::string ParametersProblem(const RunRecord& record)
{
    const auto* name = record.recorded ? record.recorded->Get<std::string>(kRecordedProfileKey) : nullptr;
    if (!name || name->empty())
        return "the recorded parameters name no conversion profile";
    const auto* path = record.recorded->Get<std::string>(kRecordedCustomPathKey);
    if (path && !path->empty())
        return CustomProfileProblem(*path, record.mode);
    return CatalogProfileProblem(*name, record.given, RunCatalog(record.supportFolder), record.mode);
}

} // namespace

std::string DamagedCatalogProfile(const RunRecord& record)
{
    // A dialog run converts with the profile that its user chose, which orv-host does not know.
    if (record.dialog || !record.recorded)
        return {};
    const auto* name = record.recorded->Get<std::string>(kRecordedProfileKey);
    const auto* path = record.recorded->Get<std::string>(kRecordedCustomPathKey);
    if (!name || name->empty() || (path && !path->empty()))
        return {};
    const RunCatalog catalog(record.supportFolder);
    const CatalogProfile* profile = catalog.Find(*name);
    if (!profile)
        return {};
    const std::string file = catalog.PathOf(*profile);
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error) || ReadConversionProfile(file))
        return {};
    // Online, the catalog takes a file of another size than it lists for outdated.
    return "the catalog's profile file " + NoConversionProfileReason(file) +
           "; remove it, or run online so that it is downloaded again";
}

std::string RefusalReason(const RunRecord& record, const CommandOutcome& outcome)
{
    // The last box that answers for the end: the command's message, or its dialog; the
    // file dialogs that the dialog opens come and go before it closes.
    const std::vector<ModalBox>& boxes = outcome.boxes;
    const auto last = std::find_if(boxes.rbegin(), boxes.rend(), [](const ModalBox& box) {
        return box.kind == "QMessageBox" || box.kind == "PlugInDialog";
    });
    const bool message = last != boxes.rend() && last->kind == "QMessageBox";
    // The command's message names what the damaged file lacks, not the file.
    if (const std::string damaged = DamagedCatalogProfile(record); !damaged.empty())
        return kPlugin + " refused the conversion: " + damaged +
               (message ? " (the command's message: " + last->text + ")" : "");
    if (message)
        return kPlugin + " refused the conversion: " + last->text;
    if (record.dialog)
        return "the user cancelled " + kPlugin + "'s conversion dialog; nothing was converted";
    const std::string problem = ParametersProblem(record);
    if (!problem.empty())
        return kPlugin + " refused the conversion: " + problem;
    return kPlugin + " refused the conversion without a message: the recorded parameters name no conversion profile "
                     "it can use for this document";
}

} // namespace orv::Host
