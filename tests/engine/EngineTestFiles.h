// The samples and fixtures that the engine tests read, found through the test environment.
#pragma once

#include "TestPaths.h"
#include "TextFiles.h"
#include "VZEngine/Profile/VZProfile.h"

#include "Kestrow/OSFilePath.h"

#include <lcms2.h>

#include <memory>
#include <string>
#include <vector>

namespace orv::test {

std::string SampleIcc(const std::string& fileName);
std::string SampleProfile(const std::string& name);   // "RGB2CMYK" -> samples/profiles/RGB2CMYK.vz4x
std::string Fixture(const std::string& fileName);     // tests/engine/fixtures/vz4x/<fileName>

orv::Kestrow::OSFilePath OSPath(const std::string& path);
// The bytes of a profile that Little CMS made; the profile is closed.
std::vector<unsigned char> SavedProfile(cmsHPROFILE profile);
// Loads a conversion profile file that must load.
std::shared_ptr<orv::VZEngine::Profile::VZProfile> LoadProfile(const std::string& path);

} // namespace orv::test
