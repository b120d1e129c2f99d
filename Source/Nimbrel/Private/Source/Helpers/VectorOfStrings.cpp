// Lists of words as value texts.
#include "Nimbrel/Helpers/VectorOfStrings.h"

#include "Helpers/ListText.h"
#include "Nimbrel/FromXMLChHelper.h"
#include "Nimbrel/TextConversions.h"

#include <algorithm>

namespace orv::Nimbrel::Helpers {

// Holds a list of words and converts it from and to text. The plain constructors cut at spaces and
// drop empty pieces; those with quote characters also keep a quoted stretch together as one word,
// spaces and quotes included. Writing puts one space between the words, so repeated spaces outside
// quotes are not restored.
VectorOfStrings::VectorOfStrings(const std::vector<std::wstring>& values)
    : _values(values)
{
}

VectorOfStrings::VectorOfStrings(const std::wstring& text)
{
    for (const std::wstring& piece : SplitText(text, L' ')) {
        if (!piece.empty())
            _values.push_back(piece);
    }
}

VectorOfStrings::VectorOfStrings(const XMLCh* text)
    : VectorOfStrings(FromXMLChHelper(text).AsWString())
{
}

// Walks the text word by word. With the double quote as opening and closing character, a "b c"d
// gives a, then "b c" with its quotes, then d, since a closing quote ends a word even without a
// space after it.
VectorOfStrings::VectorOfStrings(const std::wstring& text, const std::wstring& openingQuotes,
                                 const std::wstring& closingQuotes)
{
    std::wstring::size_type position = 0;
    while (position < text.size()) {
        if (openingQuotes.find(text[position]) != std::wstring::npos) {
            // Any of the closing characters ends the word, whichever opening character began it.
            const std::wstring::size_type closing = text.find_first_of(closingQuotes, position + 1);
            // An unclosed quote takes the whole rest of the text as one word.
            if (closing == std::wstring::npos) {
                _values.push_back(text.substr(position));
                return;
            }
            _values.push_back(text.substr(position, closing - position + 1));
            position = closing + 1;
            continue;
        }
        const std::wstring::size_type space = text.find(L' ', position);
        const std::wstring::size_type quote = text.find_first_of(openingQuotes, position);
        // npos is the largest size_type value, so the minimum is npos only when neither a space
        // nor a quote is left.
        const std::wstring::size_type end = std::min(space, quote);
        if (end > position)
            _values.push_back(text.substr(position, end == std::wstring::npos ? std::wstring::npos : end - position));
        if (end == std::wstring::npos)
            return;
        // A space is skipped, but an opening quote stays in place for the next round to read.
        position = end == space ? end + 1 : end;
    }
}

VectorOfStrings::VectorOfStrings(const XMLCh* text, const std::wstring& openingQuotes,
                                 const std::wstring& closingQuotes)
    : VectorOfStrings(FromXMLChHelper(text).AsWString(), openingQuotes, closingQuotes)
{
}

std::vector<std::wstring> VectorOfStrings::AsVectorOfStrings() const
{
    return _values;
}

std::wstring VectorOfStrings::AsWString() const
{
    return JoinText(_values, L' ');
}

const XMLCh* VectorOfStrings::AsXMLCh() const
{
    _xmlChCache = Wchar_tToXMLCh(AsWString(), true);
    return _xmlChCache.c_str();
}

} // namespace orv::Nimbrel::Helpers
