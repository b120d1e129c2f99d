// The exception of the system-tools library. Callers catch it by kind; its text says what
// was wrong.
#pragma once

#include "Kestrow/KestrowExport.h"

#include <exception>
#include <string>

namespace orv::Kestrow {

class KESTROW_EXPORT Exception : public std::exception {
public:
    enum Type {
        InvalidData,   // text or data that does not follow its encoding
    };

    explicit Exception(Type type);
    // detail: what exactly was wrong, appended to the kind's text.
    Exception(Type type, const std::string& detail);

    Type GetType() const { return _type; }
    const char* what() const noexcept override;

private:
    Type _type;
    std::string _message;
};

} // namespace orv::Kestrow
