// Sets an environment variable for one scope and puts the old value back afterwards.
#pragma once

#include <optional>
#include <string>

namespace orv::test {

class ScopedEnvironment {
public:
    // A null value unsets the variable for the scope.
    ScopedEnvironment(std::string name, const char* value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string _name;
    std::optional<std::string> _previous;
};

} // namespace orv::test
