// Whole files read and written as bytes, for tests that check what a program wrote.
#pragma once

#include <string>
#include <vector>

namespace orv::test {

std::string ReadText(const std::string& path);
void WriteText(const std::string& path, const std::string& text);
// Throw when the file cannot be read or written whole.
std::vector<unsigned char> ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes);

} // namespace orv::test
