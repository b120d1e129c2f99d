// The error of reading or writing a conversion profile file; its text says what is wrong
// and where.
#pragma once

#include <stdexcept>

namespace orv::VZEngine::Format {

class VZFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace orv::VZEngine::Format
