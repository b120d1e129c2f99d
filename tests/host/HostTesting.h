// What the host's tests share: the fixture that checks for leaked host objects after
// every test, descriptors for the test filter, small ICC profiles and running programs.
#pragma once

#include "Host/Descriptor.h"
#include "Host/Document.h"
#include "Host/HostObjects.h"
#include "LiveObjectCounts.h"
#include "RunProgram.h"
#include "ScopedEnvironment.h"
#include "TemporaryFolder.h"
#include "TestPaths.h"
#include "TextFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orv::test {

// Every test leaves no descriptor, handle or suite acquisition behind.
class HostTest : public testing::Test {
protected:
    void TearDown() override;
};

// A home, ICC folder and support folder of the test's own, for the workspace's profiles
// and the scripts' files.
class HostEnvironment {
public:
    HostEnvironment();
    // Copies the profile file into the user's ICC folder.
    void InstallProfile(const std::string& path) const;
    void InstallProfile(const std::vector<unsigned char>& bytes, const std::string& fileName) const;
    std::string SupportFile(const std::string& name) const;
    std::string File(const std::string& name) const { return _folder.File(name); }

private:
    TemporaryFolder _folder;
    ScopedEnvironment _home;
    ScopedEnvironment _support;
};

// The test filter's descriptor for an action ('Invr', 'Copy', 'Cont', 'Fail', 'Bad ', 'Chan').
Host::Descriptor TestFilterAction(const char* action);

// Samples that differ from pixel to pixel and plane to plane, within the document's range.
void FillPattern(Host::Document& document, int layerIndex);

std::vector<unsigned char> SrgbProfileBytes();
// A small CMYK output profile whose description is "Test CMYK".
std::vector<unsigned char> CmykProfileBytes();

} // namespace orv::test
