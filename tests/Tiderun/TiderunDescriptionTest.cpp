// The description shipped beside the module: the stand-in host finds Tiderun through it
// and plays the conversion filter command on the documents the filter is meant for.
#include "Host/PluginDescription.h"
#include "Host/StringIDs.h"
#include "Host/Workspace.h"
#include "HostSDK/HostErrors.h"
#include "TiderunTesting.h"

#include <filesystem>

namespace orv::TiderunTest {
namespace {

// Plays the conversion filter's event through a Workspace that discovers the module by folder,
// then checks the lookup and what each play returns. The cases share one workspace: each adds its
// own document, plays the event on it and compares the result code, the reply's status and, for
// conversions, the pixels.
class TiderunDescriptionTest : public TiderunTest {};

TEST_F(TiderunDescriptionTest, HostPlaysTheConversionFilterEventThroughIt)
{
    Host::WorkspaceOptions options;
    options.pluginFolder = std::filesystem::path(TIDERUN_MODULE).parent_path().string();
    Host::Workspace workspace(options);
    const Host::PluginDescription* tiderun = workspace.FindPlugin(Host::PluginKind::Filter, "ORV Tiderun");
    ASSERT_TRUE(tiderun);
    // Paths are compared as text, so the expected one is normalised first; a module path holding
    // "a/../b" would otherwise differ from the same file written as "b".
    EXPECT_EQ(tiderun->modulePath, std::filesystem::path(TIDERUN_MODULE).lexically_normal().string());

    const DescriptorEventID event = Host::TypeIDOf("2F338AD2-8096-4D2C-9015-AB2F0BB531BF");
    const Descriptor conversion = ConversionDescriptor(SampleProfile("TessavorGravure"), FOUR_CHAR_ID("cC2C"));
    struct Case {
        const char* what;
        ColorMode mode;
        int depth;
        Descriptor descriptor;
        int16_t result;
        // 0 means that no reply came, or one without an enumerated 'Rslt', as in the refused
        // grayscale row.
        FourCharID status;
    } const cases[] = {
        {"conversion on 8-bit CMYK", ColorMode::CMYK, 8, conversion, noErr, FOUR_CHAR_ID("OK  ")},
        {"conversion on 16-bit CMYK", ColorMode::CMYK, 16, conversion, noErr, FOUR_CHAR_ID("OK  ")},
        {"query on 8-bit RGB", ColorMode::RGB, 8, InfoDescriptor(), noErr, FOUR_CHAR_ID("OK  ")},
        {"query on 16-bit RGB", ColorMode::RGB, 16, InfoDescriptor(), noErr, FOUR_CHAR_ID("OK  ")},
        {"grayscale, which the filter is not enabled for", ColorMode::Grayscale, 8, InfoDescriptor(),
         errHostCannotPlay, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document document(c.mode, c.depth, 40, 30, 0);
        FillSpread(document, 0);
        // The converted pixels are read through open, while document must keep those from before
        // the play for the last comparison.
        Document& open = workspace.AddDocument(document);
        std::optional<Descriptor> reply;
        EXPECT_EQ(workspace.Play(event, &c.descriptor, 2, reply), c.result);
        const auto* status = reply ? reply->Get<Host::Enumerated>(FOUR_CHAR_ID("Rslt")) : nullptr;
        EXPECT_EQ(status ? status->value : 0, c.status);
        // Descriptors compare by value, so this picks the two conversion rows; queries are not
        // held to changing pixels.
        if (c.descriptor == conversion) {
            EXPECT_NE(open.LayerAt(0).planes, document.LayerAt(0).planes) << "nothing converted";
        }
    }
}

} // namespace
} // namespace orv::TiderunTest
