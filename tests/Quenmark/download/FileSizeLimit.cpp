// A file size limit for one scope.
#include "FileSizeLimit.h"

#include <csignal>

namespace orv::test {

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    getrlimit(RLIMIT_FSIZE, &_previous);
    _previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = _previous;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &_previous);
    std::signal(SIGXFSZ, _previousHandler);
}

} // namespace orv::test
