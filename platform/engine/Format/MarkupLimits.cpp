// A scan of the markup of an XML text that counts what the parser would keep: constructs,
// attributes per element, distinct names and open elements. It understands just enough
// (comments, CDATA sections, processing instructions, tags with quoted attribute values)
// not to count what lies inside them.
#include "MarkupLimits.h"

#include "VZFormatError.h"

#include <cstring>
#include <string>
#include <string_view>
#include <unordered_set>

namespace orv::VZEngine::Format {

namespace {

bool IsXmlSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Walks the text once with a single cursor. Run finds the next "<" and picks the branch, StartTag
// reads a whole tag, and the Count methods throw as soon as a limit is passed. The name set and
// the limits are held by reference into the caller's data, so both must outlive the scan.
class MarkupScan {
public:
    MarkupScan(const char* text, std::size_t size, const MarkupLimits& limits)
        : position(text), end(text + size), limits(limits)
    {
    }

    // Each pass either moves the cursor beyond the "<" it found or returns, so the loop ends.
    // Plain text between tags is jumped over by memchr and never counted.
    void Run()
    {
        while (position < end) {
            // The cursor is null once no "<" remains, so it must be tested before StartsWith uses
            // it.
            position = static_cast<const char*>(std::memchr(position, '<', std::size_t(end - position)));
            if (!position)
                return;
            if (StartsWith("<!--") || StartsWith("<![CDATA[") || StartsWith("<?")) {
                CountConstruct();
                // CountConstruct leaves the cursor in place, so the same prefixes can be tested
                // again here to choose the closing marker.
                if (!SkipPast(StartsWith("<!--") ? "-->" : StartsWith("<?") ? "?>" : "]]>"))
                    return;
            } else if (StartsWith("<!DOCTYPE")) {
                // Reached only for a "<!DOCTYPE" met as markup; one inside a comment or CDATA
                // section has been skipped by the branch above.
                throw VZFormatError("The file declares a document type, which conversion profile files never do");
            } else if (StartsWith("</")) {
                // The counter is unsigned, so a stray end tag at zero must leave it at zero
                // instead of wrapping to a huge depth.
                open -= open > 0 ? 1 : 0;
                if (!SkipPast(">"))
                    return;
            } else if (!StartTag()) {
                return;
            }
        }
    }

private:
    bool StartsWith(std::string_view prefix) const
    {
        // The length is compared first, so memcmp does not read past the end of a text that stops
        // inside a prefix.
        return std::size_t(end - position) >= prefix.size() && std::memcmp(position, prefix.data(), prefix.size()) == 0;
    }

    // Moves past the next occurrence of the marker; false when there is none.
    bool SkipPast(std::string_view marker)
    {
        const std::string_view rest(position, std::size_t(end - position));
        const std::size_t found = rest.find(marker, 1);
        if (found == std::string_view::npos)
            return false;
        // The offset counts from the cursor: a "-->" found at 7 moves it by 10, to just behind the
        // marker.
        position += found + marker.size();
        return true;
    }

    void SkipSpace()
    {
        while (position < end && IsXmlSpace(*position))
            ++position;
    }

    // Returns a view into the text, empty when the cursor already stands on a delimiter. A NUL
    // byte ends a name too, since strchr also matches the terminator of its list.
    std::string_view Name()
    {
        const char* start = position;
        while (position < end && !IsXmlSpace(*position) && !std::strchr("/>=<\"'", *position))
            ++position;
        return {start, std::size_t(position - start)};
    }

    void CountConstruct()
    {
        // Counts before comparing, so a limit of 10000 lets 10000 constructs pass and throws at
        // the next.
        if (++constructs > limits.constructs)
            throw VZFormatError("The file holds more than " + std::to_string(limits.constructs) +
                                " elements, comments, processing instructions and CDATA sections");
    }

    void CountName(std::string_view name)
    {
        // Element and attribute names share one set. A repeated name is not inserted again and so
        // cannot trip the limit, however often it occurs.
        if (names.insert(name).second && names.size() > limits.distinctNames)
            throw VZFormatError("The file uses more than " + std::to_string(limits.distinctNames) +
                                " different element and attribute names");
    }

    // A start tag with its attributes; false where the text is no tag, left to the parser.
    bool StartTag()
    {
        ++position;
        const std::string_view element = Name();
        // A false here, as everywhere in this method, makes Run end the whole scan, not just this
        // tag.
        if (element.empty())
            return false;
        CountConstruct();
        CountName(element);
        std::size_t attributes = 0;
        for (;;) {
            SkipSpace();
            if (position >= end)
                return false;
            if (*position == '>') {
                ++position;
                // Counts the root as well: with a depth of 17 the eighteenth open element throws,
                // and the message names 16 levels, because it counts those below the root.
                if (++open > limits.depth)
                    throw VZFormatError("Elements are nested more than " + std::to_string(limits.depth - 1) +
                                        " levels deep at " + std::string(element));
                return true;
            }
            // A self-closing tag has no end tag to lower the counter, so it must not raise it.
            if (StartsWith("/>")) {
                position += 2;
                return true;
            }
            // Empty for a lone "/" or a stray quote, which ends the scan instead of looping on the
            // same character.
            const std::string_view attribute = Name();
            if (attribute.empty())
                return false;
            if (++attributes > limits.attributesPerElement)
                throw VZFormatError("The element " + std::string(element) + " holds more than " +
                                    std::to_string(limits.attributesPerElement) + " attributes");
            CountName(attribute);
            SkipSpace();
            if (position >= end || *position != '=')
                return false;
            ++position;
            SkipSpace();
            if (position >= end || (*position != '"' && *position != '\''))
                return false;
            // Looks for the same quote character that opened the value, so a ">" or the other kind
            // of quote inside it does not end the tag.
            const char* close = static_cast<const char*>(std::memchr(position + 1, *position, std::size_t(end - position - 1)));
            if (!close)
                return false;
            position = close + 1;
        }
    }

    const char* position;
    const char* const end;
    const MarkupLimits& limits;
    std::unordered_set<std::string_view> names;
    std::size_t constructs = 0;
    std::size_t open = 0;
};

} // namespace

void CheckMarkupLimits(const char* text, std::size_t size, const MarkupLimits& limits)
{
    MarkupScan(text, size, limits).Run();
}

} // namespace orv::VZEngine::Format
