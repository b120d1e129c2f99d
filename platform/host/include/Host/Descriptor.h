// An action descriptor as the host keeps it: typed values under four-character keys, in
// the order they were put, with the byte form that descriptor handles carry.
#pragma once

#include "HostSDK/ActionDescriptorSuite.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace orv::Host {

struct Enumerated {
    DescriptorEnumTypeID type = 0;
    DescriptorEnumID value = 0;
    bool operator==(const Enumerated& other) const { return type == other.type && value == other.value; }
};

class Descriptor {
public:
    // A UTF-8 string is a std::string.
    using Value = std::variant<Enumerated, std::string, double, bool, int32_t>;
    using Item = std::pair<DescriptorKeyID, Value>;

    // A key already there keeps its place and takes the new value; a new key goes last.
    void PutEnumerated(DescriptorKeyID key, DescriptorEnumTypeID type, DescriptorEnumID value);
    void PutString(DescriptorKeyID key, std::string value);
    void PutFloat(DescriptorKeyID key, double value);
    void PutBoolean(DescriptorKeyID key, bool value);
    void PutInteger(DescriptorKeyID key, int32_t value);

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
    // Typed putters only: a string literal would pick the bool alternative of Value.
    void Put(DescriptorKeyID key, Value value);

    std::vector<Item> _items;
};

// The four characters of an ID as text.
std::string FourCharText(FourCharID id);

} // namespace orv::Host
