// Whole files read and written as bytes, for tests that check what a program wrote.
#pragma once

#include <string>

namespace orv::test {

std::string ReadText(const std::string& path);
void WriteText(const std::string& path, const std::string& text);

} // namespace orv::test
