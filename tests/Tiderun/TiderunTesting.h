// What the filter's tests share: the fixture that loads Tiderun into the stand-in host and
// checks for leaked host objects, the conversion filter command's descriptors, documents,
// the sample conversion profiles, the Little CMS reference and a counter of profile loads.
#pragma once

#include "Host/Descriptor.h"
#include "Host/Document.h"
#include "Host/FilterModule.h"
#include "Host/FilterRunner.h"
#include "Host/HostObjects.h"
#include "LiveObjectCounts.h"
#include "ReferenceTransform.h"
#include "RunProgram.h"
#include "SpreadSamples.h"
#include "TestPaths.h"
#include "TextFiles.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orv::TiderunTest {

using Host::ColorMode;
using Host::Descriptor;
using Host::Document;
using Host::FilterRunOptions;
using Host::FilterRunReport;

// Loads the built filter module for each suite, as the host keeps a filter loaded: the
// filter's engine survives from one test of a suite to the next. Every test leaves no
// descriptor, handle or suite acquisition behind.
class TiderunTest : public testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void TearDown() override;

    static FilterRunReport Run(Document& document, const Descriptor& parameters, const FilterRunOptions& options);
    static FilterRunReport Run(Document& document, const Descriptor& parameters);
    static Host::FilterModule& Module();

private:
    static std::unique_ptr<Host::FilterModule> _module;
};

// The descriptor the conversion command sends per layer: 'Cmd ' 'Writ', 'CoMo' 'gCvn',
// 'Ppth', 'Pfnm' profilePath, 'Conc' conversion.
Descriptor ConversionDescriptor(const std::string& profilePath, FourCharID conversion);
Descriptor InfoDescriptor();

struct InkSetting {
    double percent = 0;
    bool raise = false;
};
struct FirstDotSettings {
    InkSetting cyan, magenta, yellow, black;
    bool keepPaper = false;
};
// The first-dot descriptor as its writer puts it.
Descriptor FirstDotDescriptor(const FirstDotSettings& settings);

// The descriptor without one of its keys.
Descriptor WithoutKey(const Descriptor& descriptor, FourCharID key);
// The descriptor with the key's value replaced by an enumeration value (its type kept).
Descriptor WithEnumerated(const Descriptor& descriptor, FourCharID key, FourCharID value);

// The 'Rslt' value of the reply, or 0 when there is none.
FourCharID ReplyStatus(const FilterRunReport& report);

// samples/profiles/<name>.vz4x
std::string SampleProfile(const std::string& name);

using orv::test::FillSpread;
using orv::test::ProgramResult;
using orv::test::ProgramPath;
using orv::test::ReadBytes;
using orv::test::ReferenceTransform;
using orv::test::RunProgram;
using orv::test::SourcePath;

// Writes a conversion profile file with vz4x-make; the arguments follow "--output path".
void MakeProfile(const std::string& path, const std::vector<std::string>& arguments);

// Counts the openings of one file from the moment it is made: the profile library opens a
// conversion profile file once each time it loads it, which the filter does exactly when
// it builds its engine.
class FileOpenCounter {
public:
    explicit FileOpenCounter(const std::string& path);
    ~FileOpenCounter();
    FileOpenCounter(const FileOpenCounter&) = delete;
    FileOpenCounter& operator=(const FileOpenCounter&) = delete;

    // The openings so far.
    int Count();

private:
    int _descriptor = -1;
    int _count = 0;
};

} // namespace orv::TiderunTest
