// libFuzzer harness of the stand-in host's TIFF reader: any bytes as a TIFF file give a
// document or a std::runtime_error, within a memory budget of 64 MiB; a small document is
// written again in the form the reader found, as orv-host writes its output. Fuzz with a
// memory limit, so that an allocation beyond the budget is a finding:
//   HostTiffReaderFuzzer -rss_limit_mb=1024 -malloc_limit_mb=256 -max_total_time=300 NEW_CORPUS fuzz/host/corpus
// The file lives in memory (memfd), so no input touches the disk.
#include "Host/PendingFile.h"
#include "Host/TiffDocument.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace {

constexpr std::uint64_t kBudget = std::uint64_t{64} << 20;
// Images written again: large ones would only make the runs slow.
constexpr int kMaxWrittenPixels = 256 * 256;

struct Files {
    int input = -1;
    std::string inputPath;
    std::string outputFolder;

    Files()
    {
        input = memfd_create("fuzz.tif", 0);
        if (input < 0)
            std::abort();
        inputPath = "/proc/self/fd/" + std::to_string(input);
        char folder[] = "/tmp/orv-tiff-fuzz-XXXXXX";
        if (!mkdtemp(folder))
            std::abort();
        outputFolder = folder;
    }
    ~Files()
    {
        std::error_code ignored;
        std::filesystem::remove_all(outputFolder, ignored);
    }
};

Files& TheFiles()
{
    static Files files;
    return files;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Files& files = TheFiles();
    if (ftruncate(files.input, 0) != 0 || pwrite(files.input, data, size, 0) != static_cast<ssize_t>(size))
        std::abort();
    orv::Host::TiffReadLimits limits;
    limits.memoryBudget = kBudget;
    try {
        const orv::Host::TiffImage image = orv::Host::ReadTiffImage(files.inputPath, limits);
        if (image.document.Width() * image.document.Height() > kMaxWrittenPixels)
            return 0;
        orv::Host::PendingFile output(files.outputFolder + "/out.tif");
        orv::Host::WriteTiffImage(image.document, image.form, output);
    } catch (const std::runtime_error&) {
    }
    return 0;
}
