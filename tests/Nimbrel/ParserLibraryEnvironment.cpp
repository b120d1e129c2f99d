// Initialises the parser library once for every test of the binary, as any document,
// load or save of the library would; tests of the XMLCh value forms need it.
#include <gtest/gtest.h>

#include <xercesc/util/PlatformUtils.hpp>

namespace {

class ParserLibraryEnvironment : public ::testing::Environment {
public:
    void SetUp() override { xercesc::XMLPlatformUtils::Initialize(); }
};

const ::testing::Environment* const g_parserLibrary =
    ::testing::AddGlobalTestEnvironment(new ParserLibraryEnvironment);

} // namespace
