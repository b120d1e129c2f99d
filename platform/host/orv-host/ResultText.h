// What the result codes that plug-ins and the host answer with mean, for orv-host's
// messages: host errors, the filter's own codes and the command's four-character codes.
#pragma once

#include <cstdint>
#include <string>

namespace orv::Host {

std::string ResultText(int32_t result);

} // namespace orv::Host
