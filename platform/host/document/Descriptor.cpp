// Typed, ordered descriptor values and their byte form: a magic word, the item count,
// then per item its key, a type tag and the value, all integers little-endian; objects,
// lists and references nest, to a bounded depth.
#include "Host/Descriptor.h"

#include "Host/DescriptorList.h"
#include "Host/StringIDs.h"

#include <cstring>
#include <sstream>

namespace orv::Host {

namespace {

// Written through U32 like any other integer, so its lowest byte comes first.
constexpr uint32_t kMagic = FOUR_CHAR_ID("ORVD");
// Deeper nesting than any event uses; a handle nesting deeper is refused, not followed.
constexpr int kMaxDepth = 16;

// Tags follow the order of the alternatives of Descriptor::Value.
enum Tag : unsigned char {
    // These numbers are part of the byte form: inserting or reordering tags would change the
    // meaning of bytes already written.
    TagEnumerated, TagString, TagFloat, TagBoolean, TagInteger, TagUnitFloat, TagObject, TagList, TagReference, TagAlias
};

// Appends values by shifting rather than copying memory, so the bytes do not depend on the
// machine's byte order.
class Writer {
public:
    void U8(unsigned char value) { _bytes.push_back(value); }
    void U32(uint32_t value)
    {
        // Lowest byte first: 0x01020304 goes out as 04 03 02 01.
        for (int shift = 0; shift < 32; shift += 8)
            _bytes.push_back(static_cast<unsigned char>(value >> shift));
    }
    void U64(uint64_t value)
    {
        // The low half goes first, which keeps all eight bytes little-endian; Reader::Double joins
        // the halves in the same order.
        U32(static_cast<uint32_t>(value));
        U32(static_cast<uint32_t>(value >> 32));
    }
    void Double(double value)
    {
        uint64_t bits = 0;
        // Copies the bit pattern, so that every double, infinities and negative zero included,
        // comes back exactly.
        std::memcpy(&bits, &value, sizeof bits);
        U64(bits);
    }
    // The length counts bytes and no terminator follows, so a text may itself hold zero bytes.
    void Text(const std::string& text)
    {
        U32(static_cast<uint32_t>(text.size()));
        _bytes.insert(_bytes.end(), text.begin(), text.end());
    }
    // Moves the bytes out, so it is the last call on a writer.
    std::vector<unsigned char> Take() { return std::move(_bytes); }

private:
    std::vector<unsigned char> _bytes;
};

// Every read checks the remaining size; a read past the end fails and stays failed.
class Reader {
public:
    // Borrows the bytes, which must outlive the reader.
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
        // Widened before the shift: a plain byte would promote to a signed int, where a shift by
        // 24 could reach the sign bit.
        for (int i = 0; i < 4; ++i)
            value |= static_cast<uint32_t>(_bytes[_position++]) << (8 * i);
        return true;
    }
    bool Double(double& value)
    {
        uint32_t low = 0, high = 0;
        if (!U32(low) || !U32(high))
            return false;
        const uint64_t bits = (static_cast<uint64_t>(high) << 32) | low;
        std::memcpy(&value, &bits, sizeof value);
        return true;
    }
    bool Text(std::string& text)
    {
        uint32_t length = 0;
        // The length is held against the bytes left before anything is allocated, so a false
        // length of 4 GiB fails at once.
        if (!U32(length) || !Has(length))
            return false;
        text.assign(reinterpret_cast<const char*>(_bytes + _position), length);
        _position += length;
        return true;
    }
    bool AtEnd() const { return _position == _size; }

private:
    // _position never passes _size, so the subtraction cannot wrap, as a sum of position and count
    // might. Null bytes count as empty, whatever the size.
    bool Has(size_t count) const { return _bytes && _size - _position >= count; }

    const unsigned char* _bytes;
    size_t _size;
    size_t _position = 0;
};

// Declared ahead because objects nest: ValueWriter calls it for an object, and it visits
// ValueWriter for each item.
void WriteDescriptor(Writer& out, const Descriptor& descriptor);

// Every part stores all its fields whatever its form, so a part is always 17 bytes: one for the
// form and four for each of four integers.
void WriteReference(Writer& out, const Reference& reference)
{
    out.U32(static_cast<uint32_t>(reference.parts.size()));
    for (const auto& part : reference.parts) {
        out.U8(static_cast<unsigned char>(part.form));
        out.U32(part.desiredClass);
        out.U32(part.type);
        out.U32(part.value);
        out.U32(part.index);
    }
}

// Writes one value as its tag and then its content, std::visit choosing the overload by the
// alternative held. A new alternative needs an overload here, in ValueTextWriter and in ValueType,
// and a case in ReadValue.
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
        out.Text(value);
    }
    void operator()(double value)
    {
        out.U8(TagFloat);
        out.Double(value);
    }
    void operator()(bool value)
    {
        out.U8(TagBoolean);
        out.U8(value ? 1 : 0);
    }
    void operator()(int32_t value)
    {
        out.U8(TagInteger);
        // The cast keeps the two's complement bits: -1 goes out as four bytes FF, and ReadValue
        // casts them back.
        out.U32(static_cast<uint32_t>(value));
    }
    void operator()(const UnitFloat& value)
    {
        out.U8(TagUnitFloat);
        out.U32(value.unit);
        out.Double(value.value);
    }
    void operator()(const ObjectValue& value)
    {
        out.U8(TagObject);
        out.U32(value.classID);
        // No byte length precedes the nested object; the reader finds its end only by following
        // the item counts. The descriptor pointer must not be null.
        WriteDescriptor(out, *value.descriptor);
    }
    void operator()(const ListValue& value)
    {
        out.U8(TagList);
        out.U32(static_cast<uint32_t>(value.list->Items().size()));
        // Each item carries its own tag, so a list may mix types.
        for (const auto& item : value.list->Items())
            std::visit(*this, item);
    }
    void operator()(const Reference& value)
    {
        out.U8(TagReference);
        WriteReference(out, value);
    }
    void operator()(const Alias& value)
    {
        out.U8(TagAlias);
        out.Text(value.path);
    }
};

// Items go out in their stored order, which ReadDescriptor restores by putting them in the order
// read.
void WriteDescriptor(Writer& out, const Descriptor& descriptor)
{
    out.U32(static_cast<uint32_t>(descriptor.Items().size()));
    for (const auto& [key, value] : descriptor.Items()) {
        out.U32(key);
        std::visit(ValueWriter{out}, value);
    }
}

// Declared ahead for the recursion between ReadValue and ReadDescriptor.
std::optional<Descriptor> ReadDescriptor(Reader& in, int depth);

// The count reserves no memory: parts are added as they are read, so a count too large ends in a
// failed read once the bytes run out.
std::optional<Reference> ReadReference(Reader& in)
{
    uint32_t count = 0;
    if (!in.U32(count))
        return std::nullopt;
    Reference reference;
    for (uint32_t i = 0; i < count; ++i) {
        unsigned char form = 0;
        ReferencePart part;
        // The form is checked before the cast, so that no number beyond Property becomes a
        // ReferencePart::Form.
        if (!in.U8(form) || form > static_cast<unsigned char>(ReferencePart::Form::Property) ||
            !in.U32(part.desiredClass) || !in.U32(part.type) || !in.U32(part.value) || !in.U32(part.index))
            return std::nullopt;
        part.form = static_cast<ReferencePart::Form>(form);
        reference.parts.push_back(part);
    }
    return reference;
}

// Reads the tag, then the content ValueWriter puts after it. A failure at any level returns
// nullopt through all callers, so FromBytes never gives out a partly read descriptor.
std::optional<Descriptor::Value> ReadValue(Reader& in, int depth)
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
        std::string value;
        if (!in.Text(value))
            return std::nullopt;
        return value;
    }
    case TagFloat: {
        double value = 0;
        if (!in.Double(value))
            return std::nullopt;
        return value;
    }
    case TagBoolean: {
        unsigned char value = 0;
        // Bytes other than 0 and 1 are refused, as ValueWriter writes no others.
        if (!in.U8(value) || value > 1)
            return std::nullopt;
        return value == 1;
    }
    case TagInteger: {
        uint32_t value = 0;
        if (!in.U32(value))
            return std::nullopt;
        return static_cast<int32_t>(value);
    }
    case TagUnitFloat: {
        UnitFloat value;
        if (!in.U32(value.unit) || !in.Double(value.value))
            return std::nullopt;
        return value;
    }
    case TagObject: {
        uint32_t classID = 0;
        // depth counts the objects and lists around this value, from 0 in FromBytes. Sixteen may
        // nest; the seventeenth meets depth 16 and is refused, which bounds the recursion on the
        // stack.
        if (depth >= kMaxDepth || !in.U32(classID))
            return std::nullopt;
        auto object = ReadDescriptor(in, depth + 1);
        if (!object)
            return std::nullopt;
        // Held as shared and const: copies of the value share one descriptor, which works because
        // none of them can change it.
        return ObjectValue{classID, std::make_shared<const Descriptor>(std::move(*object))};
    }
    case TagList: {
        uint32_t count = 0;
        if (depth >= kMaxDepth || !in.U32(count))
            return std::nullopt;
        DescriptorList list;
        for (uint32_t i = 0; i < count; ++i) {
            // The list counts as a level of its own, so an object inside a list at depth 0 is read
            // at depth 1 and its items at depth 2.
            auto item = ReadValue(in, depth + 1);
            if (!item)
                return std::nullopt;
            list.Add(std::move(*item));
        }
        return ListValue{std::make_shared<const DescriptorList>(std::move(list))};
    }
    case TagReference: {
        auto reference = ReadReference(in);
        if (!reference)
            return std::nullopt;
        return std::move(*reference);
    }
    case TagAlias: {
        Alias value;
        if (!in.Text(value.path))
            return std::nullopt;
        return value;
    }
    default:
        // An unknown tag cannot be skipped, as nothing tells the length of its value.
        return std::nullopt;
    }
}

// Passes depth on unchanged; ReadValue raises it on entering an object or a list.
std::optional<Descriptor> ReadDescriptor(Reader& in, int depth)
{
    uint32_t count = 0;
    if (!in.U32(count))
        return std::nullopt;
    Descriptor descriptor;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t key = 0;
        // A repeated key is refused, since PutValue would replace the earlier value and leave
        // fewer items than the count states.
        if (!in.U32(key) || descriptor.HasKey(key))
            return std::nullopt;
        auto value = ReadValue(in, depth);
        if (!value)
            return std::nullopt;
        descriptor.PutValue(key, std::move(*value));
    }
    return descriptor;
}

// The readable form of a value, not meant to be exact: a double takes the stream's six significant
// digits, so 0.12345678 shows as 0.123457, and quotes within a string are not escaped. Integers
// carry a word in front, which tells an integer 3 from a double 3.
struct ValueTextWriter {
    std::ostringstream& out;
    void operator()(const Enumerated& value) { out << "enum " << IDText(value.type) << " " << IDText(value.value); }
    void operator()(const std::string& value) { out << '"' << value << '"'; }
    void operator()(double value) { out << value; }
    void operator()(bool value) { out << (value ? "true" : "false"); }
    void operator()(int32_t value) { out << "integer " << value; }
    void operator()(const UnitFloat& value) { out << value.value << " " << IDText(value.unit); }
    void operator()(const ObjectValue& value) { out << "object " << IDText(value.classID) << " {" << value.descriptor->ToText() << "}"; }
    void operator()(const ListValue& value) { out << value.list->ToText(); }
    void operator()(const Reference& value) { out << "reference (" << value.ToText() << ")"; }
    void operator()(const Alias& value) { out << "alias \"" << value.path << '"'; }
};

// Maps the alternative held to its type ID; the value itself is not looked at.
struct ValueType {
    DescriptorTypeID operator()(const Enumerated&) const { return descTypeEnumerated; }
    DescriptorTypeID operator()(const std::string&) const { return descTypeString; }
    DescriptorTypeID operator()(double) const { return descTypeFloat; }
    DescriptorTypeID operator()(bool) const { return descTypeBoolean; }
    DescriptorTypeID operator()(int32_t) const { return descTypeInteger; }
    DescriptorTypeID operator()(const UnitFloat&) const { return descTypeUnitFloat; }
    DescriptorTypeID operator()(const ObjectValue&) const { return descTypeObject; }
    DescriptorTypeID operator()(const ListValue&) const { return descTypeList; }
    DescriptorTypeID operator()(const Reference&) const { return descTypeReference; }
    DescriptorTypeID operator()(const Alias&) const { return descTypeAlias; }
};

} // namespace

// Compares the descriptors' contents, not the pointers, so objects built separately can be equal.
// Neither pointer may be null.
bool ObjectValue::operator==(const ObjectValue& other) const
{
    return classID == other.classID && *descriptor == *other.descriptor;
}

// Compares by content, as for objects; both lists must be present.
bool ListValue::operator==(const ListValue& other) const
{
    return *list == *other.list;
}

// _items keeps the order and _places maps each key to its index there. A key put again keeps its
// place: after A, B and A once more, A is still first, with the new value.
void Descriptor::PutValue(DescriptorKeyID key, Value value)
{
    // The index recorded is the one the new item will get, the size before it is appended.
    const auto [place, added] = _places.emplace(key, _items.size());
    if (!added) {
        _items[place->second].second = std::move(value);
        return;
    }
    // If appending throws, the key's entry in _places must go too, or Find would index past the
    // end of _items.
    try {
        _items.emplace_back(key, std::move(value));
    } catch (...) {
        _places.erase(place);
        throw;
    }
}

void Descriptor::PutEnumerated(DescriptorKeyID key, DescriptorEnumTypeID type, DescriptorEnumID value)
{
    PutValue(key, Enumerated{type, value});
}

void Descriptor::PutString(DescriptorKeyID key, std::string value)
{
    PutValue(key, std::move(value));
}

void Descriptor::PutFloat(DescriptorKeyID key, double value)
{
    PutValue(key, value);
}

void Descriptor::PutBoolean(DescriptorKeyID key, bool value)
{
    PutValue(key, value);
}

void Descriptor::PutInteger(DescriptorKeyID key, int32_t value)
{
    PutValue(key, value);
}

void Descriptor::PutUnitFloat(DescriptorKeyID key, DescriptorUnitID unit, double value)
{
    PutValue(key, UnitFloat{unit, value});
}

// Takes the object by value and freezes it, so later changes to a caller's copy do not reach this
// descriptor.
void Descriptor::PutObject(DescriptorKeyID key, DescriptorClassID classID, Descriptor object)
{
    PutValue(key, ObjectValue{classID, std::make_shared<const Descriptor>(std::move(object))});
}

void Descriptor::PutList(DescriptorKeyID key, DescriptorList list)
{
    PutValue(key, ListValue{std::make_shared<const DescriptorList>(std::move(list))});
}

void Descriptor::PutReference(DescriptorKeyID key, Reference reference)
{
    PutValue(key, std::move(reference));
}

void Descriptor::PutAlias(DescriptorKeyID key, std::string path)
{
    PutValue(key, Alias{std::move(path)});
}

bool Descriptor::HasKey(DescriptorKeyID key) const
{
    return Find(key) != nullptr;
}

// The pointer leads into _items: putting a new key may move the items and leave it dangling, and
// putting the same key changes the value it points to.
const Descriptor::Value* Descriptor::Find(DescriptorKeyID key) const
{
    const auto place = _places.find(key);
    return place == _places.end() ? nullptr : &_items[place->second].second;
}

// classID may be null, and is left untouched when no object is found. The descriptor returned
// stays owned by the stored value.
const Descriptor* Descriptor::GetObject(DescriptorKeyID key, DescriptorClassID* classID) const
{
    const ObjectValue* object = Get<ObjectValue>(key);
    if (!object)
        return nullptr;
    if (classID)
        *classID = object->classID;
    return object->descriptor.get();
}

// The list stays owned by the stored value, so the pointer must not outlive it.
const DescriptorList* Descriptor::GetList(DescriptorKeyID key) const
{
    const ListValue* list = Get<ListValue>(key);
    return list ? list->list.get() : nullptr;
}

// The magic word stands only at the front, not before nested objects. An empty descriptor gives
// eight bytes: the magic and a count of zero.
std::vector<unsigned char> Descriptor::ToBytes() const
{
    Writer out;
    out.U32(kMagic);
    WriteDescriptor(out, *this);
    return out.Take();
}

// The whole input must be one descriptor: a wrong magic word, a malformed value at any depth or
// bytes left over after the last item give nullopt, as do null bytes.
std::optional<Descriptor> Descriptor::FromBytes(const unsigned char* bytes, size_t size)
{
    Reader in(bytes, size);
    uint32_t magic = 0;
    if (!in.U32(magic) || magic != kMagic)
        return std::nullopt;
    auto descriptor = ReadDescriptor(in, 0);
    if (!descriptor || !in.AtEnd())
        return std::nullopt;
    return descriptor;
}

// Gives key and value pairs joined by commas, in stored order and without braces of its own;
// ValueTextWriter adds those around a nested object. An empty descriptor gives an empty text.
std::string Descriptor::ToText() const
{
    std::ostringstream out;
    for (size_t i = 0; i < _items.size(); ++i) {
        out << (i ? ", " : "") << IDText(_items[i].first) << " ";
        std::visit(ValueTextWriter{out}, _items[i].second);
    }
    return out.str();
}

DescriptorTypeID TypeOf(const Descriptor::Value& value)
{
    return std::visit(ValueType{}, value);
}

// The same text ToText gives for the value, without its key.
std::string ValueText(const Descriptor::Value& value)
{
    std::ostringstream out;
    std::visit(ValueTextWriter{out}, value);
    return out.str();
}

// The highest byte becomes the first character: 0x41424344 gives "ABCD". Bytes that are not
// printable are kept as they are.
std::string FourCharText(FourCharID id)
{
    std::string text(4, ' ');
    for (int i = 0; i < 4; ++i)
        text[static_cast<size_t>(i)] = static_cast<char>((id >> (24 - 8 * i)) & 0xFF);
    return text;
}

} // namespace orv::Host
