// The summary's conversion profile: a custom profile by its path and its own description,
// a catalog profile by its file name and the catalog's description.
#include "RunSummary.h"

#include "ConversionProfile.h"
#include "RecordedParameters.h"
#include "RunCatalog.h"

#include "Host/StringIDs.h"
#include "Host/TerminalText.h"

namespace orv::Host {

namespace {

// Document and profile texts, as a terminal may show them.
std::string Quoted(const std::string& text)
{
    return "\"" + TerminalText(text) + "\"";
}

// The profile that the parameters handed back name.
std::string ConversionProfileText(const std::optional<Descriptor>& parameters, const std::string& supportFolder)
{
    // Parameters that were never handed back and parameters without a profile name take the same
    // way out, so the line still reads as a sentence.
    const auto* name = parameters ? parameters->Get<std::string>(kRecordedProfileKey) : nullptr;
    if (!name)
        return "an unnamed conversion profile";
    std::string shown = *name;
    std::string description;
    const auto* path = parameters->Get<std::string>(kRecordedCustomPathKey);
    // A custom path wins over the recorded name, and the catalog is then not consulted. An empty
    // path counts as none.
    if (path && !path->empty()) {
        shown = *path;
        // A file that cannot be read leaves the description empty, and the path is then shown
        // alone.
        if (const std::optional<ConversionProfile> profile = ReadConversionProfile(*path))
            description = profile->description;
    } else {
        // The catalog is read from the run's own folder, so that folder must still exist when the
        // summary is printed. Without a match the recorded name stands as it is; with one, the
        // catalog's spelling replaces it.
        const RunCatalog catalog(supportFolder);
        if (const CatalogProfile* profile = catalog.Find(*name)) {
            shown = profile->fileName;
            description = profile->description;
        }
    }
    // Gives for example: coated.xml ("Coated paper"), or just coated.xml when there is no
    // description.
    return TerminalText(shown) + (description.empty() ? "" : " (" + Quoted(description) + ")");
}

std::string ModeText(const Document& document)
{
    // Any mode but RGB and CMYK shows as "?", as in "?, 8 bits".
    return std::string(document.Mode() == ColorMode::RGB ? "RGB" : document.Mode() == ColorMode::CMYK ? "CMYK" : "?") +
           ", " + std::to_string(document.Depth()) + " bits";
}

std::string DocumentProfileText(const RunRecord& record, const Document& converted)
{
    const std::optional<IccProfile>& profile = converted.Profile();
    if (!profile)
        return "The document carries no ICC profile";
    // The bytes are compared, not the names, since two different profiles can share a description.
    // A document that had no profile before the run counts as having a new one.
    const bool kept = record.profile && record.profile->bytes == profile->bytes;
    return (kept ? "The document keeps its ICC profile " : "The document's ICC profile is now ") +
           Quoted(profile->name);
}

} // namespace

// The outcome must hold a document, because it is dereferenced here without a test; call this only
// after a conversion that succeeded.
void PrintSummary(const RunRecord& record, const CommandOutcome& outcome, const std::string& inputPath,
                  const std::string& outputPath, std::ostream& out)
{
    const Document& converted = *outcome.document;
    const size_t layers = outcome.filterRuns.size();
    out << "Converted " << TerminalText(inputPath) << " into " << TerminalText(outputPath) << ": " << ModeText(converted)
        << ", " << layers
        << (layers == 1 ? " layer" : " layers") << " converted with "
        << ConversionProfileText(outcome.recorded, record.supportFolder) << "\n";
    out << DocumentProfileText(record, converted);
    // The proof setup is the converted document's, and without a "profile" text in it the line
    // simply ends after the ICC profile.
    if (const auto* proof = converted.ProofSetup().Get<std::string>(TypeIDOf("profile")))
        out << "; proof colours " << Quoted(*proof);
    out << "\n";
}

} // namespace orv::Host
