// Splitting and joining of list texts.
#include "Helpers/ListText.h"

namespace orv::Nimbrel::Helpers {

// Cuts text at a separator character and puts pieces together again. A text with n separators
// gives n + 1 pieces, so "a b " becomes "a", "b" and "", and an empty text gives one empty piece.
std::vector<std::wstring> SplitText(const std::wstring& text, wchar_t separator)
{
    std::vector<std::wstring> pieces;
    std::wstring::size_type start = 0;
    for (;;) {
        const std::wstring::size_type end = text.find(separator, start);
        pieces.push_back(text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
        if (end == std::wstring::npos)
            return pieces;
        // After a trailing separator start equals the text's size, which substr accepts, returning
        // an empty piece.
        start = end + 1;
    }
}

std::wstring JoinText(const std::vector<std::wstring>& pieces, wchar_t separator)
{
    std::wstring text;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            text += separator;
        text += pieces[i];
    }
    return text;
}

} // namespace orv::Nimbrel::Helpers
