// What the host's tests share: the fixture that checks for leaked host objects after
// every test, descriptors for the test filter, small ICC profiles and running programs.
#pragma once

#include "Host/Descriptor.h"
#include "Host/Document.h"
#include "Host/HostObjects.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace orv::Host {

void PrintTo(const LiveObjectCounts& counts, std::ostream* out);

// Every test leaves no descriptor, handle or suite acquisition behind.
class HostTest : public testing::Test {
protected:
    void TearDown() override;
};

// The test filter's descriptor for an action ('Invr', 'Copy', 'Cont', 'Fail', 'Bad ', 'Chan').
Descriptor TestFilterAction(const char* action);

// Samples that differ from pixel to pixel and plane to plane, within the document's range.
void FillPattern(Document& document, int layerIndex);

std::vector<unsigned char> SrgbProfileBytes();
// A small CMYK output profile whose description is "Test CMYK".
std::vector<unsigned char> CmykProfileBytes();

struct ProgramResult {
    int exitCode = -1;
    std::string output;
    std::string errors;
};
// Runs a program with the arguments, its standard output and error captured.
ProgramResult RunProgram(const std::string& program, const std::vector<std::string>& arguments);

} // namespace orv::Host
