// The exception of the engine and profile library: thrown when an engine cannot be built
// or cannot convert what it is given. Its type text is one sentence saying what is wrong.
#pragma once

#include "VZEngine/VZEngineExport.h"

#include <exception>
#include <string>

namespace orv::VZEngine {

class VZENGINE_EXPORT Exception : public std::exception {
public:
    explicit Exception(std::wstring type);

    std::wstring GetType() const { return type; }
    // The type text as UTF-8.
    const char* what() const noexcept override;

private:
    std::wstring type;
    std::string utf8;
};

} // namespace orv::VZEngine
