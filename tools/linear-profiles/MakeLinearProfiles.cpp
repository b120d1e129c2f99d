// Writes the two linear ICC profiles that the conversion command carries, byte for byte:
// converting a document from "ORV_RGB_linear" to "ORV_CMYK_linear" (or back) moves the
// stored R, G, B values into the stored C, M, Y planes unchanged, with black at no ink.
//
// Usage: make-linear-profiles OUTPUT_FOLDER
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Corner = std::vector<std::uint16_t>;
using CornerMap = std::function<Corner(const Corner&)>;

const std::uint16_t kFull = 65535;

// Appends big-endian ICC numbers to a byte string.
class Writer {
public:
    void U8(std::uint8_t v) { bytes.push_back(v); }
    void U16(std::uint16_t v) { U8(std::uint8_t(v >> 8)); U8(std::uint8_t(v)); }
    void U32(std::uint32_t v) { U16(std::uint16_t(v >> 16)); U16(std::uint16_t(v)); }
    // Four characters, most significant byte first.
    void Signature(const char* s) { for (int i = 0; i < 4; ++i) U8(std::uint8_t(s[i])); }
    void Zeros(std::size_t n) { bytes.insert(bytes.end(), n, 0); }
    void Append(const Bytes& b) { bytes.insert(bytes.end(), b.begin(), b.end()); }
    void PadTo4() { while (bytes.size() % 4) U8(0); }
    void PutU32At(std::size_t at, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = std::uint8_t(v >> (24 - 8 * i));
    }
    Bytes bytes;
};

// The D50 illuminant as s15Fixed16 numbers: X 0.9642, Y 1.0, Z 0.8249.
void D50(Writer& w)
{
    w.U32(0x0000F6D6);
    w.U32(0x00010000);
    w.U32(0x0000D32D);
}

Bytes TextDescription(const std::string& ascii)
{
    Writer w;
    w.Signature("desc");
    w.Zeros(4);
    w.U32(std::uint32_t(ascii.size() + 1));
    for (char c : ascii)
        w.U8(std::uint8_t(c));
    w.U8(0);
    w.Zeros(4 + 4);   // no Unicode description: language code and count 0
    w.Zeros(2 + 1 + 67); // no ScriptCode description
    return w.bytes;
}

Bytes Text(const std::string& ascii)
{
    Writer w;
    w.Signature("text");
    w.Zeros(4);
    for (char c : ascii)
        w.U8(std::uint8_t(c));
    w.U8(0);
    return w.bytes;
}

Bytes WhitePoint()
{
    Writer w;
    w.Signature("XYZ ");
    w.Zeros(4);
    D50(w);
    return w.bytes;
}

std::vector<std::uint16_t> IdentityCurve() { return {0, kFull}; }

// A lut16Type with an identity matrix, the given input curves, a CLUT of 2 grid points per
// input whose corners the map sends to their outputs, and identity output curves.
Bytes Lut16(int inputs, int outputs, const std::vector<std::vector<std::uint16_t>>& inputCurves,
            const CornerMap& map)
{
    Writer w;
    w.Signature("mft2");
    w.Zeros(4);
    w.U8(std::uint8_t(inputs));
    w.U8(std::uint8_t(outputs));
    w.U8(2);
    w.U8(0);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            w.U32(row == column ? 0x00010000 : 0);
    w.U16(std::uint16_t(inputCurves.front().size()));
    w.U16(2);
    for (const auto& curve : inputCurves)
        for (std::uint16_t v : curve)
            w.U16(v);
    // The first input varies slowest through the grid.
    for (int index = 0; index < (1 << inputs); ++index) {
        Corner corner(inputs);
        for (int i = 0; i < inputs; ++i)
            corner[i] = (index >> (inputs - 1 - i)) & 1 ? kFull : 0;
        for (std::uint16_t v : map(corner))
            w.U16(v);
    }
    for (int o = 0; o < outputs; ++o)
        for (std::uint16_t v : IdentityCurve())
            w.U16(v);
    return w.bytes;
}

std::vector<std::vector<std::uint16_t>> IdentityCurves(int count)
{
    return std::vector<std::vector<std::uint16_t>>(count, IdentityCurve());
}

Bytes Gamut()
{
    return Lut16(3, 1, IdentityCurves(3), [](const Corner&) { return Corner{0}; });
}

Corner Inverted(const Corner& c)
{
    Corner out;
    for (std::uint16_t v : c)
        out.push_back(std::uint16_t(kFull - v));
    return out;
}

struct Tag {
    const char* signature;
    const Bytes* data;  // tags that share data point at the same bytes
};

struct ProfileHeader {
    const char* colorSpace;
    const char* creator;
};

Bytes Profile(const ProfileHeader& header, const std::vector<Tag>& tags)
{
    Writer w;
    w.Zeros(4);                   // size, filled in below
    w.Zeros(4);                   // preferred CMM
    w.U32(0x02200000);            // version 2.2
    w.Signature("prtr");
    w.Signature(header.colorSpace);
    w.Signature("Lab ");
    // A fixed creation date, so that every build writes the same bytes: 2026-01-01 00:00:00.
    for (std::uint16_t v : {2026, 1, 1, 0, 0, 0})
        w.U16(v);
    w.Signature("acsp");
    w.Signature("MSFT");
    w.U32(0x00030000);            // flags
    w.Signature("ORV ");          // device manufacturer
    w.Zeros(4);                   // device model
    w.Zeros(8);                   // attributes
    w.U32(3);                     // rendering intent
    D50(w);
    w.Signature(header.creator);
    w.Zeros(16);                  // profile ID
    w.Zeros(28);                  // reserved

    w.U32(std::uint32_t(tags.size()));
    const std::size_t table = w.bytes.size();
    w.Zeros(12 * tags.size());
    std::vector<std::pair<const Bytes*, std::size_t>> written;
    for (std::size_t i = 0; i < tags.size(); ++i) {
        std::size_t offset = 0;
        for (const auto& [data, at] : written)
            if (data == tags[i].data)
                offset = at;
        if (!offset) {
            w.PadTo4();
            offset = w.bytes.size();
            w.Append(*tags[i].data);
            written.emplace_back(tags[i].data, offset);
        }
        const std::size_t entry = table + 12 * i;
        for (int c = 0; c < 4; ++c)
            w.bytes[entry + c] = std::uint8_t(tags[i].signature[c]);
        w.PutU32At(entry + 4, std::uint32_t(offset));
        w.PutU32At(entry + 8, std::uint32_t(tags[i].data->size()));
    }
    w.PadTo4();
    w.PutU32At(0, std::uint32_t(w.bytes.size()));
    return w.bytes;
}

const char kNotice[] = "Linear profile of the ORV conversion plug-ins. No copyright; use freely.";

Bytes RgbLinear()
{
    const Bytes desc = TextDescription("ORV_RGB_linear");
    const Bytes cprt = Text(kNotice);
    const Bytes wtpt = WhitePoint();
    const Bytes a2b = Lut16(3, 3, IdentityCurves(3), [](const Corner& c) { return c; });
    std::vector<std::vector<std::uint16_t>> b2aCurves(3, std::vector<std::uint16_t>(257));
    for (int i = 0; i <= 256; ++i) {
        b2aCurves[0][i] = std::uint16_t(std::min(257 * i, 65535));
        b2aCurves[1][i] = b2aCurves[2][i] = std::uint16_t(i < 256 ? 256 * i : 65535);
    }
    const Bytes b2a = Lut16(3, 3, b2aCurves, Inverted);
    const Bytes gamt = Gamut();
    return Profile({"RGB ", "ORV "},
                   {{"desc", &desc}, {"cprt", &cprt}, {"wtpt", &wtpt}, {"A2B0", &a2b}, {"A2B1", &a2b},
                    {"A2B2", &a2b}, {"B2A0", &b2a}, {"B2A1", &b2a}, {"B2A2", &b2a}, {"gamt", &gamt}});
}

Bytes CmykLinear()
{
    const Bytes desc = TextDescription("ORV_CMYK_linear");
    const Bytes cprt = Text(kNotice);
    const Bytes wtpt = WhitePoint();
    // Black is ignored on the way into the connection space and left at no ink on the way out.
    const Bytes a2b = Lut16(4, 3, IdentityCurves(4), [](const Corner& c) { return Corner{c[0], c[1], c[2]}; });
    const Bytes b2a = Lut16(3, 4, IdentityCurves(3), [](const Corner& c) {
        Corner out = Inverted(c);
        out.push_back(0);
        return out;
    });
    const Bytes gamt = Gamut();
    return Profile({"CMYK", "ORV\0"},
                   {{"desc", &desc}, {"cprt", &cprt}, {"wtpt", &wtpt}, {"A2B0", &a2b}, {"A2B1", &a2b},
                    {"A2B2", &a2b}, {"B2A0", &b2a}, {"B2A1", &b2a}, {"B2A2", &b2a}, {"gamt", &gamt}});
}

bool Write(const std::string& path, const Bytes& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    file.close();
    if (!file) {
        std::cerr << "make-linear-profiles: cannot write " << path << "\n";
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: make-linear-profiles OUTPUT_FOLDER\n";
        return 2;
    }
    const std::string folder = argv[1];
    const bool ok = Write(folder + "/ORV_RGB_linear.icc", RgbLinear())
                    && Write(folder + "/ORV_CMYK_linear.icc", CmykLinear());
    return ok ? 0 : 1;
}
