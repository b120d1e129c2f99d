// The writer of conversion profile files.
#include "VZWriter.h"

#include "FormatNames.h"
#include "VZFormatError.h"

namespace orv::VZEngine::Format {

namespace {

// Escapes "<" and "&" so that text cannot be taken for markup; the path serves only the error
// message.
void AppendEscaped(std::string& out, const std::string& text, const std::string& path)
{
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        // A bare carriage return would be read back as a line feed.
        case '\r': out += "&#13;"; break;
        case '\t':
        case '\n': out += c; break;
        default:
            // The cast matters where char is signed: the bytes of non-ASCII UTF-8 characters would
            // be negative there and be refused as control characters.
            if (static_cast<unsigned char>(c) < 0x20)
                throw VZFormatError("The value " + path + " holds a control character that XML cannot carry");
            out += c;
        }
    }
}

// Writes a node and, by recursion, its children in order. The root's path is empty, so paths in
// errors start below it.
void AppendElement(std::string& out, const VZNode& node, const std::string& path, int depth)
{
    const std::string indent(2 * std::size_t(depth), ' ');
    out += indent + "<" + node.name;
    if (depth == 0)
        out += " " + std::string(kFormatVersionAttribute) + "=\"" + std::string(kFormatVersion) + "\"";
    out += ">";
    if (node.children.empty()) {
        // No line break or indentation goes around a leaf's text, because it would be read back as
        // part of the value. Inside a group the reader accepts such white space.
        AppendEscaped(out, node.text, path);
    } else {
        out += "\n";
        for (const VZNode& child : node.children)
            AppendElement(out, child, path.empty() ? child.name : path + "/" + child.name, depth + 1);
        out += indent;
    }
    out += "</" + node.name + ">\n";
}

} // namespace

std::string WriteVZDocument(const VZDocument& document)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    AppendElement(out, document.Root(), {}, 0);
    return out;
}

} // namespace orv::VZEngine::Format
