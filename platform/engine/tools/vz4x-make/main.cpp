// vz4x-make: writes a conversion profile file from ICC profiles. The file is read back
// and an engine is built from it before it takes its place, so the tool never leaves a
// profile that does not convert, nor half a file.
#include "Format/VZReader.h"
#include "Format/VZWriter.h"
#include "VZEngine/Engine/VZEngine.h"
#include "VZEngine/Exception.h"
#include "Vz4xDocumentBuilder.h"
#include "Vz4xMakeOptions.h"

#include <cstdio>
#include <filesystem>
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

void WriteFile(const std::string& text, const std::filesystem::path& output)
{
    std::filesystem::path partial = output;
    partial += ".partial";
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file.write(text.data(), std::streamsize(text.size()));
        file.close();
        if (!file) {
            std::filesystem::remove(partial);
            throw std::runtime_error("cannot write " + partial.string());
        }
    }
    std::filesystem::rename(partial, output);
}

} // namespace

int main(int argc, char** argv)
{
    using namespace orv::VZEngine::Tools;
    try {
        const Vz4xMakeOptions options = ParseVz4xMakeOptions(std::vector<std::string>(argv + 1, argv + argc));
        if (options.help) {
            std::cout << kVz4xMakeUsage;
            return 0;
        }
        const std::string text = Format::WriteVZDocument(BuildVz4xDocument(options));
        CheckConverts(text);
        WriteFile(text, options.output);
        return 0;
    } catch (const UsageError& e) {
        std::cerr << "vz4x-make: " << e.what() << "\n\n" << kVz4xMakeUsage;
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "vz4x-make: " << e.what() << "\n";
        return 1;
    }
}
