// XMLFile::Load of a 10 MB document against a bare Xerces-C DOM parse of the same file:
// the library's own passes (safe settings, white-space removal) must not double the cost.
// Prints the ratio of the two after the runs.
#include "Nimbrel/XMLFile.h"

#include <benchmark/benchmark.h>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// A pretty-printed catalog of about 10 MB: elements, attributes, text and the white space
// between them that the library removes.
std::string WriteDocument()
{
    std::string path = (std::getenv("TMPDIR") != nullptr ? std::string(std::getenv("TMPDIR")) : "/tmp")
        + "/nimbrel-bench-XXXXXX";
    const int descriptor = mkstemp(path.data());
    if (descriptor < 0) {
        std::perror("mkstemp");
        std::exit(1);
    }
    close(descriptor);
    std::ofstream file(path, std::ios::binary);
    file << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Catalog version=\"2\">\n";
    std::size_t written = 0;
    for (int i = 0; written < 10 * 1000 * 1000; ++i) {
        const std::string entry = "  <Profile id=\"" + std::to_string(i) + "\" type=\"RGB2CMYK\" size=\""
            + std::to_string(100000 + i) + "\">\n"
            + "    <Description>Conversion profile " + std::to_string(i) + " for coated paper</Description>\n"
            + "    <Values>0.125 0.25 0.5 " + std::to_string(i % 97) + "</Values>\n"
            + "    <Source URL=\"source.icc\" ColorSpace=\"RGB\"/>\n"
            + "  </Profile>\n";
        file << entry;
        written += entry.size();
    }
    file << "</Catalog>\n";
    return path;
}

const std::string& DocumentPath()
{
    static const std::string path = WriteDocument();
    return path;
}

void BareXercesParse(benchmark::State& state)
{
    xercesc::XMLPlatformUtils::Initialize();
    xercesc::DOMImplementationLS* implementation = xercesc::DOMImplementationRegistry::getDOMImplementation(u"LS");
    std::unique_ptr<XMLCh, void (*)(XMLCh*)> uri(xercesc::XMLString::transcode(DocumentPath().c_str()),
                                                 [](XMLCh* text) { xercesc::XMLString::release(&text); });
    for (auto _ : state) {
        xercesc::DOMLSParser* parser =
            implementation->createLSParser(xercesc::DOMImplementationLS::MODE_SYNCHRONOUS, nullptr);
        xercesc::DOMDocument* document = parser->parseURI(uri.get());
        benchmark::DoNotOptimize(document);
        // The parser owns the document and releases it with itself.
        parser->release();
    }
}

void NimbrelXMLFileLoad(benchmark::State& state)
{
    const orv::Kestrow::OSFilePath path(DocumentPath(), orv::Kestrow::FSRef::FilePath::POSIXPathType);
    for (auto _ : state) {
        std::unique_ptr<orv::Nimbrel::XMLDocument> document = orv::Nimbrel::XMLFile().Load(path);
        if (document == nullptr)
            state.SkipWithError("the document did not load");
        benchmark::DoNotOptimize(document);
    }
}

BENCHMARK(BareXercesParse)->Unit(benchmark::kMillisecond);
BENCHMARK(NimbrelXMLFileLoad)->Unit(benchmark::kMillisecond);

// Keeps the time per iteration of each run for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            _milliseconds[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    double Milliseconds(const std::string& name) const
    {
        const auto found = _milliseconds.find(name);
        return found != _milliseconds.end() ? found->second : 0.0;
    }

private:
    std::map<std::string, double> _milliseconds;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double bare = reporter.Milliseconds("BareXercesParse");
    const double library = reporter.Milliseconds("NimbrelXMLFileLoad");
    if (bare > 0.0 && library > 0.0)
        std::cout << "XMLFile::Load / bare Xerces-C parse of " << DocumentPath() << ": " << library / bare << "\n";
    std::remove(DocumentPath().c_str());
    return 0;
}
