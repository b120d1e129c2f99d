// Shared helpers of the filter's tests.
#include "TiderunTesting.h"

#include "TemporaryFolder.h"
#include "Tiderun/CommandCodes.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <stdexcept>

namespace orv::TiderunTest {

// Keeps one loaded filter module per test suite and supplies what the tests feed it and read back
// from it. A test builds a descriptor, passes it with a document to Run, which filters the
// document through the shared module, and reads the status from the report. Other helpers derive
// altered descriptors, write profile files with an external program and count how often a file is
// opened. The module exists only between SetUpTestSuite and TearDownTestSuite, so Run and Module
// must be called within that span.
std::unique_ptr<Host::FilterModule> TiderunTest::_module;

void TiderunTest::SetUpTestSuite()
{
    _module = std::make_unique<Host::FilterModule>(TIDERUN_MODULE);
}

void TiderunTest::TearDownTestSuite()
{
    _module.reset();
}

void TiderunTest::TearDown()
{
    // By now the test body's locals are destroyed, but the fixture's members are not: a host
    // object kept in a member would still be alive here.
    EXPECT_EQ(Host::CountLiveObjects(), Host::LiveObjectCounts{}) << "host objects leaked";
}

FilterRunReport TiderunTest::Run(Document& document, const Descriptor& parameters, const FilterRunOptions& options)
{
    // The runner lives for this one call; what carries over between runs is the module, with
    // whatever state it holds.
    return Host::FilterRunner(Module()).Run(document, parameters, options);
}

FilterRunReport TiderunTest::Run(Document& document, const Descriptor& parameters)
{
    return Run(document, parameters, FilterRunOptions{});
}

Host::FilterModule& TiderunTest::Module()
{
    return *_module;
}

Descriptor ConversionDescriptor(const std::string& profilePath, FourCharID conversion)
{
    Descriptor descriptor;
    descriptor.PutEnumerated(CommandCodes::kCommandKey, CommandCodes::kCommandType, CommandCodes::kWrite);
    descriptor.PutEnumerated(CommandCodes::kConversionModeKey, CommandCodes::kConversionModeType,
                             CommandCodes::kConvert);
    // The folder is the samples' even when profilePath lies elsewhere, such as in a temporary
    // folder.
    descriptor.PutString(CommandCodes::kProfileFolderKey, SourcePath("samples/profiles"));
    descriptor.PutString(CommandCodes::kProfilePathKey, profilePath);
    descriptor.PutEnumerated(CommandCodes::kConversionKey, CommandCodes::kConversionType, conversion);
    return descriptor;
}

Descriptor InfoDescriptor()
{
    Descriptor descriptor;
    descriptor.PutEnumerated(CommandCodes::kCommandKey, CommandCodes::kCommandType, CommandCodes::kInfo);
    return descriptor;
}

Descriptor FirstDotDescriptor(const FirstDotSettings& settings)
{
    Descriptor descriptor;
    descriptor.PutEnumerated(CommandCodes::kCommandKey, CommandCodes::kCommandType, CommandCodes::kWrite);
    descriptor.PutEnumerated(CommandCodes::kConversionModeKey, CommandCodes::kConversionModeType,
                             CommandCodes::kFirstDotAdjustment);
    descriptor.PutString(CommandCodes::kProfileFolderKey, SourcePath("samples/profiles"));
    // The path key is present here too, holding a single space instead of a path.
    descriptor.PutString(CommandCodes::kProfilePathKey, " ");
    descriptor.PutEnumerated(CommandCodes::kConversionKey, CommandCodes::kConversionType, CommandCodes::kCmykToCmyk);
    // Black goes in first although FirstDotSettings declares it last; keep this order, since the
    // descriptor mirrors the one its writer puts.
    descriptor.PutFloat(CommandCodes::kBlackPercentKey, settings.black.percent);
    descriptor.PutBoolean(CommandCodes::kBlackRaiseKey, settings.black.raise);
    descriptor.PutFloat(CommandCodes::kCyanPercentKey, settings.cyan.percent);
    descriptor.PutBoolean(CommandCodes::kCyanRaiseKey, settings.cyan.raise);
    descriptor.PutFloat(CommandCodes::kMagentaPercentKey, settings.magenta.percent);
    descriptor.PutBoolean(CommandCodes::kMagentaRaiseKey, settings.magenta.raise);
    descriptor.PutFloat(CommandCodes::kYellowPercentKey, settings.yellow.percent);
    descriptor.PutBoolean(CommandCodes::kYellowRaiseKey, settings.yellow.raise);
    descriptor.PutBoolean(CommandCodes::kKeepPaperKey, settings.keepPaper);
    return descriptor;
}

Descriptor WithoutKey(const Descriptor& descriptor, FourCharID key)
{
    // Rebuilt item by item in the original order; a key that is absent simply yields all the
    // items.
    Descriptor result;
    for (const auto& [itemKey, value] : descriptor.Items()) {
        if (itemKey != key)
            result.PutValue(itemKey, value);
    }
    return result;
}

Descriptor WithEnumerated(const Descriptor& descriptor, FourCharID key, FourCharID value)
{
    Descriptor result = descriptor;
    const auto* old = descriptor.Get<Host::Enumerated>(key);
    // A key that is missing, or holds something other than an enumeration, gets the type 'Enum'.
    result.PutEnumerated(key, old ? old->type : FOUR_CHAR_ID("Enum"), value);
    return result;
}

FourCharID ReplyStatus(const FilterRunReport& report)
{
    // A missing reply and a reply without the key both end as 0, so callers cannot tell them
    // apart.
    const auto* status = report.reply ? report.reply->Get<Host::Enumerated>(CommandCodes::kResultKey) : nullptr;
    return status ? status->value : 0;
}

std::string SampleProfile(const std::string& name)
{
    return SourcePath("samples/profiles/" + name + ".vz4x");
}

void MakeProfile(const std::string& path, const std::vector<std::string>& arguments)
{
    std::vector<std::string> line{"--output", path};
    line.insert(line.end(), arguments.begin(), arguments.end());
    const ProgramResult result = RunProgram(ProgramPath("vz4x-make"), line);
    // Throwing ends the calling test at once, so it never goes on with a profile that was not
    // written.
    if (result.exitCode != 0)
        throw std::runtime_error("vz4x-make cannot write " + path + ": " + result.errors);
}

// Without IN_NONBLOCK, Count would wait forever once the queue is empty.
FileOpenCounter::FileOpenCounter(const std::string& path) : _descriptor(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    if (_descriptor < 0)
        throw std::runtime_error("cannot make an inotify instance");
    // Closings are watched too: the kernel merges an event into an identical one still
    // unread, so two openings in a row would count as one.
    if (inotify_add_watch(_descriptor, path.c_str(), IN_OPEN | IN_CLOSE) < 0) {
        // The destructor does not run when a constructor throws, so the descriptor must be closed
        // here.
        close(_descriptor);
        throw std::runtime_error("cannot watch " + path + " for openings");
    }
}

FileOpenCounter::~FileOpenCounter()
{
    if (_descriptor >= 0)
        close(_descriptor);
}

int FileOpenCounter::Count()
{
    // The kernel queues every event before the opening call returns: reading until the
    // queue is empty sees all openings so far.
    alignas(inotify_event) char buffer[4096];
    // One read may return only part of the queue, so reading goes on until it yields nothing; on
    // an empty queue it returns -1, which ends the loop.
    for (;;) {
        const ssize_t length = read(_descriptor, buffer, sizeof buffer);
        if (length <= 0)
            break;
        for (ssize_t offset = 0; offset < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            // Closings share the queue but are skipped: open, close, open adds 2. The total is
            // kept between calls, so a later call after one more opening returns 3.
            if (event->mask & IN_OPEN)
                ++_count;
            // Events vary in size: a fixed header, then len bytes of name. With a 16-byte header
            // and no names, two events start at 0 and 16, and the loop stops at 32.
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
    return _count;
}

} // namespace orv::TiderunTest
