// Per-test cache folders and the clean-up of their semaphores.
#include "CacheFolder.h"

#include "CacheNames.h"

#include <boost/interprocess/sync/named_mutex.hpp>

#include <algorithm>
#include <fstream>

namespace orv::test {

// The members are initialised in the order the class declares them, so _temporary must stay
// declared first: the path, the text and the key prefix are all derived from it.
CacheFolder::CacheFolder()
    : _path(_temporary.Path() / "cache")
    , _text(Widen(_path.string()))
    // The temporary folder's name is random: tests running at once get different keys.
    , _keyPrefix(Widen(_temporary.Path().filename().string()) + L"/")
{
    // Queued at once, because a cache opened on this text uses a semaphore of this name.
    _semaphores.push_back(orv::Feldspin::FolderLockName(_text));
}

CacheFolder::~CacheFolder()
{
    // A name may be listed twice or never have been made; removing a semaphore or file that is not
    // there does no harm.
    for (const std::string& name : _semaphores)
        RemoveSemaphore(name);
}

std::wstring CacheFolder::Key(const std::wstring& name)
{
    std::wstring key = _keyPrefix + name;
    RemoveItemLockAtEnd(key);
    return key;
}

std::filesystem::path CacheFolder::ItemFile(const std::wstring& key) const
{
    return _path / orv::Feldspin::ItemName(key);
}

std::vector<std::string> CacheFolder::ItemFileNames() const
{
    std::vector<std::string> names;
    // The iterator gives the entries in no fixed order, hence the sort below, and throws when the
    // folder does not exist.
    for (const auto& entry : std::filesystem::directory_iterator(_path))
        if (entry.is_regular_file() && entry.path().filename() != "settings.cfg")
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

void CacheFolder::RemoveItemLockAtEnd(const std::wstring& key)
{
    _semaphores.push_back(orv::Feldspin::ItemName(key));
}

void CacheFolder::RemoveFolderLockAtEnd(const std::wstring& folderText)
{
    _semaphores.push_back(orv::Feldspin::FolderLockName(folderText));
}

void CacheFolder::RemoveSemaphore(const std::string& name)
{
    boost::interprocess::named_mutex::remove(name.c_str());
    std::error_code ignored;
    std::filesystem::remove(orv::Feldspin::GuardFilePath(name), ignored);
}

bool CacheFolder::SemaphoreExists(const std::string& name)
{
    try {
        // open_only never creates the semaphore, so asking does not change the answer; a missing
        // one shows as the exception.
        boost::interprocess::named_mutex opened(boost::interprocess::open_only, name.c_str());
        return true;
    } catch (const boost::interprocess::interprocess_exception&) {
        return false;
    }
}

std::wstring Widen(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

void WriteFile(const std::filesystem::path& file, const std::string& content)
{
    // The unnamed stream is closed at the end of this statement, so the content is written out
    // before the caller reads, ages or links the file.
    std::ofstream(file, std::ios::binary) << content;
}

} // namespace orv::test
