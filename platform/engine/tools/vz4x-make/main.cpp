// vz4x-make: writes a conversion profile file from ICC profiles. The file is read back
// and an engine is built from it before it takes its place, so the tool never leaves a
// profile that does not convert, nor half a file: it is written under a temporary name of
// its own beside the output and renamed into place.
#include "Format/VZReader.h"
#include "Format/VZWriter.h"
#include "Host/PendingFile.h"
#include "VZEngine/Engine/VZEngine.h"
#include "VZEngine/Exception.h"
#include "Vz4xDocumentBuilder.h"
#include "Vz4xMakeOptions.h"

#include <fstream>
#include <iostream>

namespace {

using namespace orv::VZEngine;

void CheckConverts(const std::string& text)
{
    auto document = std::make_shared<const Format::VZDocument>(Format::ReadVZDocument(text.data(), text.size()));
    const Engine::VZEngineConfig config(std::make_shared<Profile::VZProfile>(document));
    try {
        const Engine::VZEngine engine(config, Engine::VZEngine::Input8Bit, Engine::Caching(nullptr));
    } catch (const Exception& e) {
        throw std::runtime_error(std::string("the engine cannot be built from the profile: ") + e.what());
    }
}

void WriteFile(const std::string& text, orv::Host::PendingFile& output)
{
    std::ofstream file(output.TemporaryPath(), std::ios::binary | std::ios::trunc);
    file.write(text.data(), std::streamsize(text.size()));
    file.close();
    if (!file)
        throw std::runtime_error("cannot write " + output.Target());
    output.Commit();
}

} // namespace

int main(int argc, char** argv)
{
    using namespace orv::VZEngine::Tools;
    // An interrupted run leaves no half-written file behind.
    orv::Host::RemovePendingFilesOnSignals();
    try {
        const Vz4xMakeOptions options = ParseVz4xMakeOptions(std::vector<std::string>(argv + 1, argv + argc));
        if (options.help) {
            std::cout << kVz4xMakeUsage;
            return 0;
        }
        // Taken first, so that an output folder that takes no file fails before the work.
        orv::Host::PendingFile output(options.output);
        const std::string text = Format::WriteVZDocument(BuildVz4xDocument(options));
        CheckConverts(text);
        WriteFile(text, output);
        return 0;
    } catch (const UsageError& e) {
        std::cerr << "vz4x-make: " << e.what() << "\n\n" << kVz4xMakeUsage;
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "vz4x-make: " << e.what() << "\n";
        return 1;
    }
}
