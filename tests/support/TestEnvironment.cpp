// The environment every test binary runs in, set before anything else of the binary runs,
// so that a binary started from a shell behaves as under CTest: the source and build
// folders of the tree it was built from and Qt without a display. A value already in the
// environment is kept, so one run can still point a binary elsewhere.
#include <cstdlib>

namespace {

// Priority 101, the first that programs may use: ahead of every ordinary static
// constructor, which may already read these (test tables built from fixture files, say).
__attribute__((constructor(101))) void SetTestEnvironmentDefaults()
{
    setenv("ORV_TEST_SOURCE_DIR", ORV_TEST_SOURCE_DIR, 0);
    setenv("ORV_TEST_BINARY_DIR", ORV_TEST_BINARY_DIR, 0);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
}

} // namespace
