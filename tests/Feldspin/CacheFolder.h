// A cache folder of one test's own: a fresh path, keys that no other test uses, and every
// semaphore the test's caches made removed again at the end. The system keeps named
// semaphores until they are removed, and tests run in parallel must not share them.
#pragma once

#include "TemporaryFolder.h"

#include <filesystem>
#include <string>
#include <vector>

namespace orv::test {

class CacheFolder {
public:
    CacheFolder();
    ~CacheFolder();
    CacheFolder(const CacheFolder&) = delete;
    CacheFolder& operator=(const CacheFolder&) = delete;

    // The cache folder inside the test's temporary folder; it does not exist yet.
    const std::filesystem::path& Path() const { return _path; }
    // The folder as the text given to Init.
    const std::wstring& Text() const { return _text; }
    // The test's temporary folder, for files beside the cache.
    const std::filesystem::path& Scratch() const { return _temporary.Path(); }

    // A key made unique to this test from the name; its item lock is removed at the end.
    std::wstring Key(const std::wstring& name);
    // What Key puts before each name, for programs that form the keys themselves.
    const std::wstring& KeyPrefix() const { return _keyPrefix; }
    // The item file of a key in the cache folder.
    std::filesystem::path ItemFile(const std::wstring& key) const;
    // The names of the regular files in the cache folder but "settings.cfg", sorted.
    std::vector<std::string> ItemFileNames() const;

    // Removes the item lock of a key at the end that Key did not make.
    void RemoveItemLockAtEnd(const std::wstring& key);
    // Removes the folder lock of another text for this folder at the end.
    void RemoveFolderLockAtEnd(const std::wstring& folderText);

    // Removes a lock's semaphore and its guard file.
    static void RemoveSemaphore(const std::string& name);
    static bool SemaphoreExists(const std::string& name);

private:
    TemporaryFolder _temporary;
    std::filesystem::path _path;
    std::wstring _text;
    std::wstring _keyPrefix;
    std::vector<std::string> _semaphores;
};

// The wide text of an ASCII text (such as a temporary path), as the cache's users pass it.
std::wstring Widen(const std::string& text);
void WriteFile(const std::filesystem::path& file, const std::string& content);

} // namespace orv::test
