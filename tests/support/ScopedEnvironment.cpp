// Environment variables set for one scope of a test.
#include "ScopedEnvironment.h"

#include <cstdlib>

namespace orv::test {

ScopedEnvironment::ScopedEnvironment(std::string name, const char* value)
    : _name(std::move(name))
{
    if (const char* old = std::getenv(_name.c_str()))
        _previous = old;
    if (value)
        setenv(_name.c_str(), value, 1);
    else
        unsetenv(_name.c_str());
}

ScopedEnvironment::~ScopedEnvironment()
{
    if (_previous)
        setenv(_name.c_str(), _previous->c_str(), 1);
    else
        unsetenv(_name.c_str());
}

} // namespace orv::test
