// Temporary folders for tests, made with mkdtemp under TMPDIR (or /tmp).
#include "TemporaryFolder.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace orv::test {

// Creates a uniquely named folder on construction and removes it with its contents on destruction.
// An empty TMPDIR counts as unset.
TemporaryFolder::TemporaryFolder()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/orv-test-XXXXXX";
    // mkdtemp writes the final name over the X's, so it needs a writable, null-terminated copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data()))
        throw std::runtime_error("cannot create a temporary folder from " + pattern);
    _path = buffer.data();
}

TemporaryFolder::~TemporaryFolder()
{
    std::error_code ignored;
    // A test may have taken away the folder's write permission, which would stop its entries from
    // being removed. The error-code forms keep the destructor from throwing.
    std::filesystem::permissions(_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(_path, ignored);
}

} // namespace orv::test
