// Lowers the process's file size limit for one scope, so that writes beyond it fail
// (as on a full disk) instead of raising SIGXFSZ.
#pragma once

#include <sys/resource.h>

namespace orv::test {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit _previous{};
    void (*_previousHandler)(int) = nullptr;
};

} // namespace orv::test
