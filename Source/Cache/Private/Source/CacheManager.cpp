// The folder cache: items saved and loaded under the folder lock and their own item
// lock, the folder trimmed to its slot limit by evicting the files written longest ago.
#include "CacheManager.h"

#include "CacheNames.h"
#include "FolderPath.h"
#include "ItemFile.h"
#include "SlotLimitFile.h"

#include <boost/filesystem/operations.hpp>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace fs = boost::filesystem;
using orv::Feldspin::DefaultSlotLimit;
using orv::Feldspin::FolderLockName;
using orv::Feldspin::FolderPath;
using orv::Feldspin::InterprocessLock;
using orv::Feldspin::ItemName;
using orv::Feldspin::ReadItemFile;
using orv::Feldspin::ReadSlotLimit;
using orv::Feldspin::SlotLimitFileName;
using orv::Feldspin::WriteItemFile;
using orv::Feldspin::WriteSlotLimit;

namespace {

using Lock = std::unique_lock<InterprocessLock>;

bool IsEmpty(wchar_t const* text)
{
    return !text || !*text;
}

// Calls visit(path, modified) for each item file: every regular file of the folder but
// the slot limit file, links followed. Sub-folders and other entries are no items, nor
// is a link to nothing or a file gone since the listing. False when the status of some
// entry could not be read; the walk goes on. A folder that cannot be listed throws.
template <typename Visit>
bool VisitItemFiles(const fs::path& folder, Visit visit)
{
    bool readable = true;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        // One stat per entry gives both the type and the time that eviction needs.
        struct stat info {};
        if (::stat(entry.path().c_str(), &info) != 0) {
            if (errno != ENOENT)
                readable = false;
        } else if (S_ISREG(info.st_mode) && entry.path().filename() != SlotLimitFileName) {
            visit(entry.path(), info.st_mtim);
        }
    }
    return readable;
}

// The folder itself, replacing a file or other entry that stands in its place; only the
// last level is created. Throws on failure.
void PrepareFolder(const fs::path& folder)
{
    if (fs::is_directory(folder))
        return;
    if (fs::exists(folder))
        fs::remove(folder);
    fs::create_directory(folder);
}

} // namespace

CacheManager::CacheManager() = default;

CacheManager::~CacheManager() = default;

int CacheManager::Init(wchar_t const* folderText)
{
    if (IsEmpty(folderText))
        return EmptyFolderName;
    const std::wstring_view text(folderText);
    fs::path path;
    try {
        path = FolderPath(text);
    } catch (const std::range_error&) {
        return FileSystemFailure;
    }
    // Opened before anything is replaced: should it throw, the object stays as it was.
    auto lock = std::make_unique<InterprocessLock>(FolderLockName(text));
    folder = std::make_unique<fs::path>(std::move(path));
    folderLock = std::move(lock);

    const Lock held(*folderLock);
    try {
        PrepareFolder(*folder);
        // Any entry of that name is read (and repaired when damaged); only a missing one
        // is written here.
        boost::system::error_code unknown;
        if (!fs::exists(fs::symlink_status(*folder / SlotLimitFileName, unknown))
            && !WriteSlotLimit(*folder, DefaultSlotLimit))
            return FileSystemFailure;
        // A folder that cannot be trimmed now is trimmed by a later operation.
        CheckSlotsInternal(ReadSlotLimit(*folder));
    } catch (const std::exception&) {
        return FileSystemFailure;
    }
    initialised = true;
    return Success;
}

int CacheManager::Save(wchar_t const* key, unsigned long size, unsigned char const* data)
{
    if (!initialised)
        return NotInitialised;
    if (IsEmpty(key))
        return EmptyKey;
    short limit = DefaultSlotLimit;
    {
        const Lock folderHeld(*folderLock);
        const std::string name = ItemName(key);
        InterprocessLock itemLock(name);
        const Lock itemHeld(itemLock);
        if (const int result = WriteItemFile(*folder / name, key, size, data); result != Success)
            return result;
        limit = ReadSlotLimit(*folder);
    }
    // Never wait for another user to trim: a busy folder is trimmed by a later operation.
    const Lock again(*folderLock, std::try_to_lock);
    if (!again.owns_lock())
        return Success;
    return CheckSlotsInternal(limit);
}

int CacheManager::Load(wchar_t const* key, unsigned long& size, unsigned char*& data)
{
    size = 0;
    data = nullptr;
    if (!initialised)
        return NotInitialised;
    if (IsEmpty(key))
        return EmptyKey;
    const Lock folderHeld(*folderLock);
    const std::string name = ItemName(key);
    InterprocessLock itemLock(name);
    const Lock itemHeld(itemLock);
    // Reading leaves the modification time alone: eviction follows the order of writing.
    return ReadItemFile(*folder / name, key, size, data);
}

int CacheManager::GetSlots(short* count)
{
    if (!initialised)
        return NotInitialised;
    const Lock held(*folderLock);
    std::size_t found = 0;
    const int result = GetSlotsInternal(found);
    // Files that others put into the folder can outnumber a short.
    *count = static_cast<short>(std::min<std::size_t>(found, SHRT_MAX));
    return result;
}

int CacheManager::PutSlots(short limit)
{
    if (!initialised)
        return NotInitialised;
    // "settings.cfg" holds no negative limit; it means the default.
    if (limit < 0)
        limit = DefaultSlotLimit;
    const Lock held(*folderLock);
    if (const int result = CheckSlotsInternal(limit); result != Success)
        return result;
    return WriteSlotLimit(*folder, limit) ? Success : FileSystemFailure;
}

int CacheManager::Empty()
{
    if (!initialised)
        return NotInitialised;
    const Lock held(*folderLock);
    boost::system::error_code error;
    fs::remove_all(*folder, error);
    if (!error)
        fs::create_directories(*folder, error);
    if (error) {
        initialised = false;
        return FileSystemFailure;
    }
    return Success;
}

int CacheManager::CheckSlotsInternal(short limit)
{
    // One walk both counts and lists: the same selection, and half the cost of counting
    // first in a large folder.
    std::vector<ItemFile> items;
    const bool readable = VisitItemFiles(*folder, [&items](const fs::path& file, std::timespec time) {
        items.push_back({file, time});
    });
    if (!readable)
        return FileSystemFailure;
    const auto keep = static_cast<std::size_t>(limit);
    if (items.size() <= keep)
        return Success;
    // Only the split between the newest kept and the rest matters, not the order within.
    const auto firstEvicted = items.begin() + static_cast<std::ptrdiff_t>(keep);
    std::nth_element(items.begin(), firstEvicted, items.end(), WayToSortFilesByModifyTime);
    for (auto item = firstEvicted; item != items.end(); ++item)
        fs::remove(item->path);
    return Success;
}

int CacheManager::GetSlotsInternal(std::size_t& count)
{
    count = 0;
    const bool readable = VisitItemFiles(*folder, [&count](const fs::path&, const std::timespec&) {
        ++count;
    });
    return readable ? Success : FileSystemFailure;
}

bool CacheManager::WayToSortFilesByModifyTime(const ItemFile& a, const ItemFile& b)
{
    if (a.modified.tv_sec != b.modified.tv_sec)
        return a.modified.tv_sec > b.modified.tv_sec;
    return a.modified.tv_nsec > b.modified.tv_nsec;
}
