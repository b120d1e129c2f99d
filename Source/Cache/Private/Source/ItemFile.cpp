// Item files with their key.
#include "ItemFile.h"

#include "Cache/ICacheManager.h"
#include "FileReplacement.h"

#include <boost/filesystem/fstream.hpp>
#include <boost/filesystem/operations.hpp>

#include <unistd.h>

#include <cstdint>
#include <memory>
#include <new>
#include <string>

namespace orv::Feldspin {

namespace {

// The header: this mark (which names the format's version), the key's length in
// characters and the characters, each as a 32-bit little-endian number.
constexpr char HeaderMark[8] = {'o', 'r', 'v', 'C', 'I', 'v', '1', '\n'};

void AppendNumber(std::string& header, std::uint32_t number)
{
    for (int shift = 0; shift < 32; shift += 8)
        header += static_cast<char>((number >> shift) & 0xFF);
}

std::string ItemHeader(std::wstring_view key)
{
    std::string header(HeaderMark, sizeof HeaderMark);
    header.reserve(header.size() + 4 * (key.size() + 1));
    AppendNumber(header, static_cast<std::uint32_t>(key.size()));
    for (wchar_t character : key)
        AppendNumber(header, static_cast<std::uint32_t>(character));
    return header;
}

// No item larger than the machine's memory can be handed over. It is refused before the
// allocation, which a system that grants memory lazily would not refuse until the read.
bool FitsInMemory(std::uintmax_t length)
{
    // Asked once: the system answers with a call of its own every time.
    static const std::uintmax_t memory = [] {
        const long pages = ::sysconf(_SC_PHYS_PAGES);
        const long pageSize = ::sysconf(_SC_PAGESIZE);
        return pages > 0 && pageSize > 0 ? static_cast<std::uintmax_t>(pages) * static_cast<std::uintmax_t>(pageSize)
                                         : UINTMAX_MAX;
    }();
    return length <= memory;
}

} // namespace

int WriteItemFile(const boost::filesystem::path& item, std::wstring_view key, unsigned long size,
                  unsigned char const* data)
{
    const std::string header = ItemHeader(key);
    switch (ReplaceFile(item, {{header.data(), header.size()}, {data, size}})) {
    case Replacement::Done:
        return ICacheManager::Success;
    case Replacement::NotWritten:
        return ICacheManager::FileSystemFailure;
    case Replacement::NotOpened:
    case Replacement::NotRenamed:
        break;
    }
    return ICacheManager::ItemNotWritable;
}

int ReadItemFile(const boost::filesystem::path& item, std::wstring_view key, unsigned long& size,
                 unsigned char*& data)
{
    boost::system::error_code error;
    const std::uintmax_t length = boost::filesystem::file_size(item, error); // fails for all but a regular file
    const std::string expected = ItemHeader(key);
    if (error || length < expected.size())
        return ICacheManager::ItemNotReadable;
    boost::filesystem::ifstream in(item, std::ios::binary);
    std::string header(expected.size(), '\0');
    if (!in.read(header.data(), static_cast<std::streamsize>(header.size())) || header != expected)
        return ICacheManager::ItemNotReadable;

    const std::uintmax_t itemLength = length - expected.size();
    if (!FitsInMemory(itemLength))
        return ICacheManager::ItemNotReadable;
    std::unique_ptr<unsigned char[]> bytes(new (std::nothrow) unsigned char[itemLength]);
    if (!bytes)
        return ICacheManager::ItemNotReadable;
    in.read(reinterpret_cast<char*>(bytes.get()), static_cast<std::streamsize>(itemLength));
    if (static_cast<std::uintmax_t>(in.gcount()) != itemLength)
        return ICacheManager::ItemNotReadable;
    size = static_cast<unsigned long>(itemLength);
    data = bytes.release();
    return ICacheManager::Success;
}

} // namespace orv::Feldspin
