// Splitting and joining of list texts, shared by the typed value texts.
#pragma once

#include <string>
#include <vector>

namespace orv::Nimbrel::Helpers {

// Every piece between separators, empty ones included, so that callers can give empty
// fields a position ("a//b") or skip them (repeated spaces).
std::vector<std::wstring> SplitText(const std::wstring& text, wchar_t separator);

// The pieces with one separator between each two.
std::wstring JoinText(const std::vector<std::wstring>& pieces, wchar_t separator);

} // namespace orv::Nimbrel::Helpers
