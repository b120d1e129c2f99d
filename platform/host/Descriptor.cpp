// Typed, ordered descriptor values and their byte form: a magic word, the item count,
// then per item its key, a type tag and the value, all integers little-endian.
#include "Host/Descriptor.h"

#include <cstring>
#include <sstream>

namespace orv::Host {

namespace {

// U32 writes the low byte first, so the word 0x4F525644 stands in the bytes as 44 56 52 4F.
constexpr uint32_t kMagic = FOUR_CHAR_ID("ORVD");

// Tags follow the order of the alternatives of Descriptor::Value.
enum Tag : unsigned char { TagEnumerated, TagString, TagFloat, TagBoolean, TagInteger };

// Builds the byte form by appending; Take moves the buffer out, so it is the last call on a
// writer.
class Writer {
public:
    void U8(unsigned char value) { _bytes.push_back(value); }
    void U32(uint32_t value)
    {
        // Shifting makes the result independent of the machine's byte order: 0x01020304 is written
        // as 04 03 02 01.
        for (int shift = 0; shift < 32; shift += 8)
            _bytes.push_back(static_cast<unsigned char>(value >> shift));
    }
    void U64(uint64_t value)
    {
        // The low half goes first, and Reader::U64 relies on that order.
        U32(static_cast<uint32_t>(value));
        U32(static_cast<uint32_t>(value >> 32));
    }
    // Appends the text alone; the caller must write its length before it, or the reader cannot
    // tell where it ends.
    void Bytes(const std::string& text) { _bytes.insert(_bytes.end(), text.begin(), text.end()); }
    std::vector<unsigned char> Take() { return std::move(_bytes); }

private:
    std::vector<unsigned char> _bytes;
};

// Every read checks the remaining size; a read past the end fails and stays failed.
class Reader {
public:
    Reader(const unsigned char* bytes, size_t size) : _bytes(bytes), _size(size) {}

    bool U8(unsigned char& value)
    {
        if (!Has(1))
            return false;
        value = _bytes[_position++];
        return true;
    }
    bool U32(uint32_t& value)
    {
        if (!Has(4))
            return false;
        value = 0;
        for (int i = 0; i < 4; ++i)
            value |= static_cast<uint32_t>(_bytes[_position++]) << (8 * i);
        return true;
    }
    bool U64(uint64_t& value)
    {
        uint32_t low = 0, high = 0;
        // The halves are read in the order they were written. If the second is missing, value is
        // unchanged but the first four bytes are already consumed, so the caller has to give up
        // the read.
        if (!U32(low) || !U32(high))
            return false;
        value = (static_cast<uint64_t>(high) << 32) | low;
        return true;
    }
    bool Bytes(size_t count, std::string& text)
    {
        // The count is tested before the string is built, so an oversized length in the data is
        // refused without allocating for it.
        if (!Has(count))
            return false;
        text.assign(reinterpret_cast<const char*>(_bytes + _position), count);
        _position += count;
        return true;
    }
    bool AtEnd() const { return _position == _size; }

private:
    // _position never passes _size, so the subtraction cannot wrap, whereas _position + count
    // could overflow for a huge count. A null block fails every read.
    bool Has(size_t count) const { return _bytes && _size - _position >= count; }

    const unsigned char* _bytes;
    size_t _size;
    size_t _position = 0;
};

// Visitor with one overload for each type a value can hold. Each writes its tag first, since
// ReadValue chooses how to read the rest from it.
struct ValueWriter {
    Writer& out;
    void operator()(const Enumerated& value)
    {
        out.U8(TagEnumerated);
        out.U32(value.type);
        out.U32(value.value);
    }
    void operator()(const std::string& value)
    {
        out.U8(TagString);
        out.U32(static_cast<uint32_t>(value.size()));
        out.Bytes(value);
    }
    void operator()(double value)
    {
        uint64_t bits = 0;
        // Copies the bit pattern, so the double comes back from ReadValue exactly, with no
        // rounding through text.
        std::memcpy(&bits, &value, sizeof bits);
        out.U8(TagFloat);
        out.U64(bits);
    }
    void operator()(bool value)
    {
        out.U8(TagBoolean);
        out.U8(value ? 1 : 0);
    }
    void operator()(int32_t value)
    {
        out.U8(TagInteger);
        out.U32(static_cast<uint32_t>(value));
    }
};

// Mirrors ValueWriter: fields must be read in the order they are written there. Truncated data and
// unknown tags both give nullopt.
std::optional<Descriptor::Value> ReadValue(Reader& in)
{
    unsigned char tag = 0;
    if (!in.U8(tag))
        return std::nullopt;
    switch (tag) {
    case TagEnumerated: {
        Enumerated value;
        if (!in.U32(value.type) || !in.U32(value.value))
            return std::nullopt;
        return value;
    }
    case TagString: {
        uint32_t length = 0;
        std::string value;
        if (!in.U32(length) || !in.Bytes(length, value))
            return std::nullopt;
        return value;
    }
    case TagFloat: {
        uint64_t bits = 0;
        if (!in.U64(bits))
            return std::nullopt;
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    case TagBoolean: {
        unsigned char value = 0;
        // Only 0 and 1 are accepted; a byte of 2 makes the whole descriptor unreadable.
        if (!in.U8(value) || value > 1)
            return std::nullopt;
        // The comparison yields a bool, which selects the boolean alternative of Value; the raw
        // byte would not.
        return value == 1;
    }
    case TagInteger: {
        uint32_t value = 0;
        if (!in.U32(value))
            return std::nullopt;
        // Undoes the writer's cast: -1 travels as 0xFFFFFFFF and becomes -1 again.
        return static_cast<int32_t>(value);
    }
    default:
        return std::nullopt;
    }
}

struct ValueText {
    std::ostringstream& out;
    void operator()(const Enumerated& value) { out << "enum '" << FourCharText(value.type) << "' '" << FourCharText(value.value) << "'"; }
    void operator()(const std::string& value) { out << '"' << value << '"'; }
    // Uses the stream's default precision of six significant digits, so 1.23456789 shows as
    // 1.23457. The text is for reading, not for restoring values.
    void operator()(double value) { out << value; }
    void operator()(bool value) { out << (value ? "true" : "false"); }
    void operator()(int32_t value) { out << "integer " << value; }
};

} // namespace

// Keeps keys unique and in the order of first insertion: putting A, B and then A again leaves A,
// B, with A's new value in the first place. The new value may be of another type.
void Descriptor::Put(DescriptorKeyID key, Value value)
{
    for (auto& item : _items) {
        if (item.first == key) {
            item.second = std::move(value);
            return;
        }
    }
    _items.emplace_back(key, std::move(value));
}

void Descriptor::PutEnumerated(DescriptorKeyID key, DescriptorEnumTypeID type, DescriptorEnumID value)
{
    Put(key, Enumerated{type, value});
}

void Descriptor::PutString(DescriptorKeyID key, std::string value)
{
    Put(key, std::move(value));
}

void Descriptor::PutFloat(DescriptorKeyID key, double value)
{
    Put(key, value);
}

void Descriptor::PutBoolean(DescriptorKeyID key, bool value)
{
    Put(key, value);
}

void Descriptor::PutInteger(DescriptorKeyID key, int32_t value)
{
    Put(key, value);
}

bool Descriptor::HasKey(DescriptorKeyID key) const
{
    return Find(key) != nullptr;
}

// Gives null for a missing key. The pointer leads into the descriptor's own items, so do not keep
// it across a change to the descriptor.
const Descriptor::Value* Descriptor::Find(DescriptorKeyID key) const
{
    for (const auto& item : _items) {
        if (item.first == key)
            return &item.second;
    }
    return nullptr;
}

// An empty descriptor takes 8 bytes, the magic word and a zero count; one boolean item adds 4 for
// the key, 1 for the tag and 1 for the value, 14 in all.
std::vector<unsigned char> Descriptor::ToBytes() const
{
    Writer out;
    out.U32(kMagic);
    out.U32(static_cast<uint32_t>(_items.size()));
    for (const auto& [key, value] : _items) {
        out.U32(key);
        std::visit(ValueWriter{out}, value);
    }
    return out.Take();
}

std::optional<Descriptor> Descriptor::FromBytes(const unsigned char* bytes, size_t size)
{
    Reader in(bytes, size);
    uint32_t magic = 0, count = 0;
    if (!in.U32(magic) || magic != kMagic || !in.U32(count))
        return std::nullopt;
    Descriptor descriptor;
    // The count is not used to reserve memory; a count larger than the data simply ends at the
    // first read that fails.
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t key = 0;
        // A repeated key is refused, which keeps the uniqueness that Put ensures, as the items are
        // appended below without going through it.
        if (!in.U32(key) || descriptor.HasKey(key))
            return std::nullopt;
        auto value = ReadValue(in);
        if (!value)
            return std::nullopt;
        descriptor._items.emplace_back(key, std::move(*value));
    }
    // Leftover bytes after the last item also make the block invalid.
    if (!in.AtEnd())
        return std::nullopt;
    return descriptor;
}

std::string Descriptor::ToText() const
{
    std::ostringstream out;
    for (size_t i = 0; i < _items.size(); ++i) {
        // Items are joined by commas, for example 'Mode' true, 'Size' integer 3.
        out << (i ? ", '" : "'") << FourCharText(_items[i].first) << "' ";
        std::visit(ValueText{out}, _items[i].second);
    }
    return out.str();
}

std::string FourCharText(FourCharID id)
{
    std::string text(4, ' ');
    // Takes the most significant byte first, the reverse of FOUR_CHAR_ID: 0x4F4B2020 becomes "OK"
    // and two spaces.
    for (int i = 0; i < 4; ++i)
        text[static_cast<size_t>(i)] = static_cast<char>((id >> (24 - 8 * i)) & 0xFF);
    return text;
}

} // namespace orv::Host
