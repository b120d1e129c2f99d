// The alias suite and the alias record that its handles hold.
#include "AliasRecord.h"
#include "HostStores.h"
#include "SuiteCall.h"
#include "SuiteTables.h"

#include <cstring>

namespace orv::Host {

namespace {

// Writes and reads alias records, which NewFromPath puts into new handles. This size must equal
// the length of kAliasRecordMagic, since MakeAliasRecord prepends the constant and ReadAliasRecord
// strips this many bytes.
constexpr size_t kMagicSize = 4;

HostError NewFromPath(const char* utf8Path, HostHandle* alias)
{
    if (!utf8Path || !*utf8Path || !alias)
        return errHostBadArgument;
    return Guarded([&] {
        *alias = AddHandle(MakeAliasRecord(utf8Path));
        return static_cast<HostError>(noErr);
    });
}

} // namespace

std::vector<unsigned char> MakeAliasRecord(const std::string& path)
{
    const std::string record = kAliasRecordMagic + path;
    return {record.begin(), record.end()};
}

std::optional<std::string> ReadAliasRecord(const std::vector<unsigned char>& bytes)
{
    // The size test comes first, so memcmp does not read past a short buffer. Four bytes hold no
    // path and are refused; five give a path of one byte.
    if (bytes.size() <= kMagicSize || std::memcmp(bytes.data(), kAliasRecordMagic, kMagicSize) != 0)
        return std::nullopt;
    return std::string(bytes.begin() + kMagicSize, bytes.end());
}

const AliasSuiteProcs kAliasSuite = {NewFromPath};

} // namespace orv::Host
