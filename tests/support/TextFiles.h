// Whole files read and written as bytes, for tests that check what a program wrote.
#pragma once

#include <string>
#include <vector>

namespace orv::test {

// The readers throw when the file cannot be read whole; the one reader of whole files that
// the tests share, so that a missing file fails the test that needed it.
std::string ReadText(const std::string& path);
std::vector<unsigned char> ReadBytes(const std::string& path);
void WriteText(const std::string& path, const std::string& text);
// Throws when the file cannot be written whole.
void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes);

} // namespace orv::test
