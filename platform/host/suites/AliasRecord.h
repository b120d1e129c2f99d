// The bytes of an alias handle: the record magic, then the full path in UTF-8.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace orv::Host {

std::vector<unsigned char> MakeAliasRecord(const std::string& path);
// Empty for bytes that are no alias record or name no path.
std::optional<std::string> ReadAliasRecord(const std::vector<unsigned char>& bytes);

} // namespace orv::Host
