// An action descriptor as the host keeps it: typed values under four-character keys, in
// the order they were put and found through an index of the keys, with the byte form that
// descriptor handles carry.
#pragma once

#include "Host/Reference.h"
#include "HostSDK/ActionDescriptorSuite.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace orv::Host {

class Descriptor;
class DescriptorList;

struct Enumerated {
    DescriptorEnumTypeID type = 0;
    DescriptorEnumID value = 0;
    bool operator==(const Enumerated& other) const { return type == other.type && value == other.value; }
};

struct UnitFloat {
    DescriptorUnitID unit = 0;
    double value = 0;
    bool operator==(const UnitFloat& other) const { return unit == other.unit && value == other.value; }
};

// Objects and lists are shared and never changed once put, so copies of a descriptor
// are cheap and still values: a put replaces them whole.
struct ObjectValue {
    DescriptorClassID classID = 0;
    std::shared_ptr<const Descriptor> descriptor;
    bool operator==(const ObjectValue& other) const;
};

struct ListValue {
    std::shared_ptr<const DescriptorList> list;
    bool operator==(const ListValue& other) const;
};

// The file an alias names, by its full path.
struct Alias {
    std::string path;
    bool operator==(const Alias& other) const { return path == other.path; }
};

class Descriptor {
public:
    // A UTF-8 string is a std::string.
    using Value = std::variant<Enumerated, std::string, double, bool, int32_t, UnitFloat, ObjectValue, ListValue,
                               Reference, Alias>;
    using Item = std::pair<DescriptorKeyID, Value>;

    // A key already there keeps its place and takes the new value; a new key goes last.
    void PutEnumerated(DescriptorKeyID key, DescriptorEnumTypeID type, DescriptorEnumID value);
    void PutString(DescriptorKeyID key, std::string value);
    void PutFloat(DescriptorKeyID key, double value);
    void PutBoolean(DescriptorKeyID key, bool value);
    void PutInteger(DescriptorKeyID key, int32_t value);
    void PutUnitFloat(DescriptorKeyID key, DescriptorUnitID unit, double value);
    void PutObject(DescriptorKeyID key, DescriptorClassID classID, Descriptor object);
    void PutList(DescriptorKeyID key, DescriptorList list);
    void PutReference(DescriptorKeyID key, Reference reference);
    void PutAlias(DescriptorKeyID key, std::string path);
    // Any value, as a list element or another descriptor holds it.
    void PutValue(DescriptorKeyID key, Value value);

    bool HasKey(DescriptorKeyID key) const;
    // Null when the key is missing.
    const Value* Find(DescriptorKeyID key) const;
    // Null when the key is missing or holds another type.
    template <typename T>
    const T* Get(DescriptorKeyID key) const
    {
        const Value* value = Find(key);
        return value ? std::get_if<T>(value) : nullptr;
    }
    // The object under the key, null when there is none; its class in classID.
    const Descriptor* GetObject(DescriptorKeyID key, DescriptorClassID* classID = nullptr) const;
    const DescriptorList* GetList(DescriptorKeyID key) const;

    const std::vector<Item>& Items() const { return _items; }
    bool operator==(const Descriptor& other) const { return _items == other._items; }
    bool operator!=(const Descriptor& other) const { return !(*this == other); }

    // The byte form held by descriptor handles.
    std::vector<unsigned char> ToBytes() const;
    // Empty for bytes that are not exactly a descriptor's byte form.
    static std::optional<Descriptor> FromBytes(const unsigned char* bytes, size_t size);

    // "'Cmd ' enum 'TCmd' 'Writ', 'Pfnm' \"/a/b.vz4x\"": for logs and test messages.
    std::string ToText() const;

private:
    std::vector<Item> _items;
    // The place of each key in _items.
    std::map<DescriptorKeyID, size_t> _places;
};

// The descType code of a value.
DescriptorTypeID TypeOf(const Descriptor::Value& value);
std::string ValueText(const Descriptor::Value& value);

// The four characters of an ID as text.
std::string FourCharText(FourCharID id);

} // namespace orv::Host
