// Loading conversion profile files.
#include "VZEngine/Profile/VZFile.h"

#include "Format/VZReader.h"
#include "VZEngine/Exception.h"

#include <fstream>
#include <iterator>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

namespace orv::VZEngine::Profile {

namespace {

// Far above any real conversion profile (two large ICC profiles in Base64 take a few
// MiB); a larger file is refused before it is read into memory.
constexpr std::uintmax_t kMaxFileSize = 64u << 20;

// A host and the filter it runs each load the same conversion profile through this
// library, one after the other: the last document read is kept with the file's bytes, and
// a file of the same bytes shares it instead of being parsed and checked again (a document
// is never changed once read).
class LastDocument {
public:
    std::shared_ptr<const Format::VZDocument> Read(std::vector<char> bytes)
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            if (document && bytes == this->bytes)
                return document;
        }
        auto read = std::make_shared<const Format::VZDocument>(Format::ReadVZDocument(bytes.data(), bytes.size()));
        const std::lock_guard<std::mutex> lock(mutex);
        this->bytes = std::move(bytes);
        document = read;
        return read;
    }

private:
    std::mutex mutex;
    std::vector<char> bytes;
    std::shared_ptr<const Format::VZDocument> document;
};

LastDocument& Last()
{
    static LastDocument last;
    return last;
}

} // namespace

VZFile::VZFile(const orv::Kestrow::OSFilePath& path) : path(path) {}

bool VZFile::Load()
{
    profile.reset();
    try {
        if (!path.IsValid())
            return false;
        std::ifstream file(path.GetOSPath(orv::Kestrow::FSRef::FilePath::POSIXPathType), std::ios::binary);
        if (!file)
            return false;
        file.seekg(0, std::ios::end);
        const std::streamoff size = file.tellg();
        if (size <= 0 || std::uintmax_t(size) > kMaxFileSize)
            return false;
        std::vector<char> bytes(static_cast<std::size_t>(size));
        file.seekg(0);
        if (!file.read(bytes.data(), size))
            return false;
        profile = std::make_shared<VZProfile>(Last().Read(std::move(bytes)));
        return true;
    } catch (const std::bad_alloc&) {
        // Memory that ran out says nothing of the file: a failure of the library's own.
        throw Exception(L"Not enough memory to load the conversion profile");
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace orv::VZEngine::Profile
