// The command's parameter keys, in the order the command itself writes them, and the
// descriptor files.
#include "RecordedParameters.h"

#include "ReadableFile.h"

#include "Host/RegularFile.h"

#include <filesystem>
#include <stdexcept>

namespace orv::Host {

namespace {

// Far more than the nine values of the command's parameters take.
constexpr uintmax_t kMaxDescriptorBytes = uintmax_t{1} << 20;

} // namespace

Descriptor RecordedDescriptor(const RecordedOptions& options)
{
    const bool custom = !options.customProfile.empty();
    const std::filesystem::path customPath =
        custom ? std::filesystem::absolute(options.customProfile) : std::filesystem::path();
    Descriptor descriptor;
    descriptor.PutString(kRecordedProfileKey, custom ? customPath.filename().string() : options.profile);
    descriptor.PutString(kRecordedCustomPathKey, customPath.string());
    // The ICC display names come only from the dialog; a recorded action made without it
    // holds them empty.
    descriptor.PutString(FOUR_CHAR_ID("Incs"), "");
    descriptor.PutString(FOUR_CHAR_ID("Otcs"), "");
    descriptor.PutBoolean(FOUR_CHAR_ID("Ucpf"), custom);
    descriptor.PutBoolean(FOUR_CHAR_ID("Ricc"), options.replaceIcc);
    descriptor.PutBoolean(FOUR_CHAR_ID("Phdn"), options.processHidden);
    descriptor.PutBoolean(FOUR_CHAR_ID("Plkd"), options.processLocked);
    descriptor.PutBoolean(FOUR_CHAR_ID("Upcr"), options.applyToProofColors);
    return descriptor;
}

Descriptor ReadDescriptorFile(const std::string& path)
{
    // Said as for every file the run reads; then read as what is there when it is opened.
    RequireReadableFile(path);
    const std::string bytes = ReadRegularFile(path, kMaxDescriptorBytes, "recorded descriptor");
    std::optional<Descriptor> descriptor =
        Descriptor::FromBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    if (!descriptor)
        throw std::runtime_error(path + ": holds no descriptor recorded by orv-host convert --record");
    return std::move(*descriptor);
}

void WriteDescriptorFile(const Descriptor& descriptor, PendingFile& file)
{
    const std::vector<unsigned char> bytes = descriptor.ToBytes();
    file.Write(bytes.data(), bytes.size());
}

} // namespace orv::Host
