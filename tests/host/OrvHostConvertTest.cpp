// orv-host convert as a user runs it, with the real plug-ins, scripts and Little CMS: the
// bundled samples and generated layered documents converted as a direct Little CMS
// transform converts their layers, layers left out byte for byte (16-bit ones with their
// files' own samples), flags as they were, tiled images as their striped copies, and the
// summary; refusals with their reasons and exit statuses, writing nothing (the command's
// box, the parameters it cannot use, the downloader's failures, Cancel in the dialog);
// recorded parameters replayed, however many keys they hold; documents and command lines
// refused before the plug-ins load, pipes among them, documents too large for the memory
// limit by what they declare; one run at a time on an output, nothing left by a file-size
// limit, named with what the system said; refused threads and failed allocations ending
// the run cleanly; texts of the document printed escaped; help and version; About; the log
// on a terminal; a named support folder.
#include "OrvHostConvertTesting.h"

#include "Faults.h"
#include "Host/Descriptor.h"
#include "Host/LayeredDocument.h"
#include "Host/TiffDocument.h"
#include "ReferencePlanes.h"
#include "SampleProfiles.h"
#include "ScopedEnvironment.h"
#include "TestPaths.h"
#include "TextFiles.h"
#include "TiffTestFiles.h"

#include <lcms2.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <thread>

namespace orv::Host {
namespace {

using orv::test::Describe;
using orv::test::ExpectConvertedLayeredSample;
using orv::test::ExpectSameFlags;
using orv::test::FreePort;
using orv::test::LayeredSample;
using orv::test::LayersDocument;
using orv::test::OrvHostConvert;
using orv::test::ProgramResult;
using orv::test::RawFields;
using orv::test::RawTiff;
using orv::test::ReadRawFields;
using orv::test::ReadRawSamples;
using orv::test::ReferenceConversion;
using orv::test::SampleForm;
using orv::test::SampleProfile;
using orv::test::SilentPort;
using orv::test::SpreadTiff;
using orv::test::TerminalLines;
using orv::test::TiledConversionForms;
using orv::test::VncKeyboard;
using orv::test::WriteRawTiff;
using orv::test::WriteStripedAndTiled;

namespace fs = std::filesystem;

using orv::test::PlaneDifference;
using orv::test::ProgramPath;
using orv::test::ReadText;
using orv::test::ScopedEnvironment;
using orv::test::SourcePath;
using orv::test::WriteBytes;
using orv::test::WriteText;

std::string Printed(const ProgramResult& run)
{
    return "exit " + std::to_string(run.exitCode) + "\n--- output\n" + run.output + "--- errors\n" + run.errors;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    for (size_t start = 0, end; start < text.size(); start = end + 1) {
        end = std::min(text.find('\n', start), text.size());
        lines.push_back(text.substr(start, end - start));
    }
    return lines;
}

IccProfile SampleIcc(const std::string& file, const std::string& name)
{
    const std::string bytes = ReadText(SourcePath("samples/icc/" + file));
    return {name, {bytes.begin(), bytes.end()}};
}

const IccProfile& Uncoated()
{
    static const IccProfile profile = SampleIcc("ORV_Sample_Uncoated.icc", "ORV Sample Uncoated (Little CMS)");
    return profile;
}

// What --record wrote; none when the file holds no descriptor.
std::optional<Descriptor> RecordedFile(const std::string& path)
{
    const std::string bytes = ReadText(path);
    return Descriptor::FromBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// Every layer image of a written manifest carries the document's profile.
void ExpectProfileInEveryImage(const std::string& manifest, const IccProfile& profile)
{
    const LayeredDocumentFile read = ReadLayeredDocument(manifest, TiffReadLimits());
    for (const std::string& file : read.files) {
        if (fs::path(file).extension() == ".tif") {
            EXPECT_TRUE(ReadTiffDocument(file).Profile() == profile) << file;
        }
    }
}

TEST_F(OrvHostConvert, ConvertsTheLayeredSample)
{
    const ProgramResult run = Convert({"--offline", "--profile", "RGB2CMYK.vz4x", LayeredSample(), Path("cmyk.json")});
    ASSERT_EQ(run.exitCode, 0) << Printed(run);
    // The conversion profile, and apart the document's profile afterwards.
    EXPECT_NE(run.output.find("into " + Path("cmyk.json") +
                              ": CMYK, 8 bits, 4 layers converted with RGB2CMYK.vz4x (\"sRGB to ISO Coated v2, "
                              "perceptual\")\nThe document's ICC profile is now \"ISO Coated v2 300% (basICColor)\"\n"),
              std::string::npos)
        << run.output;

    ExpectConvertedLayeredSample(ReadLayered("cmyk.json"));
    ExpectProfileInEveryImage(Path("cmyk.json"), orv::test::SampleIccProfile(ColorMode::CMYK));
}

TEST_F(OrvHostConvert, ConvertsTheFlatSample)
{
    const std::string input = SourcePath("samples/images/ORV_Sample_ISOcoated.tif");
    const ProgramResult run = Convert(
        {"--offline", "--profile", "CMYK2CMYK.vz4x", "--replace-icc", "--proof", input, Path("uncoated.tif")});
    ASSERT_EQ(run.exitCode, 0) << Printed(run);
    EXPECT_NE(run.output.find(": CMYK, 8 bits, 1 layer converted with CMYK2CMYK.vz4x (\"ISO Coated v2 to uncoated "
                              "paper\")\nThe document's ICC profile is now \"ORV Sample Uncoated (Little CMS)\"; proof "
                              "colours \"ORV Sample Uncoated (Little CMS)\"\n"),
              std::string::npos)
        << run.output;
    const Document before = ReadTiffDocument(input);
    const Document after = ReadTiffDocument(Path("uncoated.tif"));
    EXPECT_EQ(PlaneDifference(after.LayerAt(0).planes,
                              ReferenceConversion("CMYK2CMYK.vz4x", before.LayerAt(0), ColorMode::CMYK, ColorMode::CMYK)),
              "");
    EXPECT_TRUE(after.Profile() == Uncoated());
}

TEST_F(OrvHostConvert, ConvertsTheLayersItsOptionsName)
{
    struct Row {
        const char* what;
        ColorMode from;
        const char* profile;
        std::vector<std::string> options;
        std::set<int> converted;
        ColorMode to;
        // The profile afterwards; none: the document's own.
        const IccProfile* assigned;
    };
    const IccProfile press = orv::test::SampleIccProfile(ColorMode::CMYK);
    const IccProfile srgb = orv::test::SampleIccProfile(ColorMode::RGB);
    const Row rows[] = {
        // The background first, whatever it is; hidden and wholly locked layers only when asked.
        {"CMYK to CMYK", ColorMode::CMYK, "CMYK2CMYK.vz4x", {}, {0, 1, 4}, ColorMode::CMYK, nullptr},
        {"with hidden layers", ColorMode::CMYK, "CMYK2CMYK.vz4x", {"--hidden"}, {0, 1, 2, 4}, ColorMode::CMYK, nullptr},
        {"with locked layers", ColorMode::CMYK, "CMYK2CMYK.vz4x", {"--locked"}, {0, 1, 2, 3, 4}, ColorMode::CMYK, nullptr},
        {"replacing the profile, named in other letters", ColorMode::CMYK, "cmyk2cmyk.VZ4X", {"--replace-icc"},
         {0, 1, 4}, ColorMode::CMYK, &Uncoated()},
        {"RGB to CMYK", ColorMode::RGB, "RGB2CMYK.vz4x", {}, {0, 1, 2, 3, 4}, ColorMode::CMYK, &press},
        {"CMYK to RGB", ColorMode::CMYK, "CMYK2RGB.vz4x", {}, {0, 1, 2, 3, 4}, ColorMode::RGB, &srgb},
    };
    for (const Row& row : rows) {
        for (const int depth : {8, 16}) {
            SCOPED_TRACE(std::string(row.what) + ", " + std::to_string(depth) + " bits");
            const Document before = LayersDocument(row.from, depth);
            WriteLayered(before, "in.json");
            std::vector<std::string> arguments{"--offline", "--profile", row.profile};
            arguments.insert(arguments.end(), row.options.begin(), row.options.end());
            arguments.insert(arguments.end(), {Path("in.json"), Path("out.json")});
            const ProgramResult run = Convert(arguments);
            ASSERT_EQ(run.exitCode, 0) << Printed(run);

            const Document after = ReadLayered("out.json");
            ExpectSameFlags(after, before);
            EXPECT_EQ(after.Mode(), row.to);
            EXPECT_EQ(after.Depth(), depth);
            // The profile file's name is the profile's own letter case.
            const std::string profile = row.from == row.to ? "CMYK2CMYK.vz4x" : row.profile;
            for (int index = 0; index <= 4; ++index) {
                const Layer& layer = before.LayerAt(index);
                SCOPED_TRACE(layer.name);
                const auto expected = row.converted.count(index)
                                          ? ReferenceConversion(profile, layer, row.from, row.to)
                                          : layer.planes;
                EXPECT_EQ(PlaneDifference(after.LayerAt(index).planes, expected), "");
            }
            EXPECT_TRUE(after.Profile() == (row.assigned ? *row.assigned : *before.Profile()));
            ExpectProfileInEveryImage(Path("out.json"), *after.Profile());
            EXPECT_NE(run.output.find(" converted with " + profile + " (\""), std::string::npos) << run.output;
            EXPECT_NE(run.output.find(row.assigned ? "\nThe document's ICC profile is now \"" + row.assigned->name + "\"\n"
                                                   : "\nThe document keeps its ICC profile \"" +
                                                         before.Profile()->name + "\"\n"),
                      std::string::npos)
                << run.output;
        }
    }
}

// A 16-bit document's layers that the command does not convert come back with their
// files' own samples, both of the two file samples that read as a host sample, while the
// converted layers match Little CMS; the same with a selection.
TEST_F(OrvHostConvert, WritesBackTheLayersItDoesNotConvertSampleForSample)
{
    struct Row {
        const char* what;
        std::vector<int> selected;
        std::set<int> converted;
    } const rows[] = {
        {"nothing selected: hidden and locked layers stay", {}, {0, 1, 4}},
        {"a layer selected: the others stay", {1}, {1}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Document document = LayersDocument(ColorMode::CMYK, 16);
        document.SelectLayers(row.selected);
        WriteLayered(document, "in.json");
        // Each layer's image holds file samples of both kinds: odd and even ones alike.
        std::vector<RawTiff> images;
        for (int position = 1; position <= 5; ++position) {
            RawTiff image = SpreadTiff(PHOTOMETRIC_SEPARATED, 16, 24, 16, static_cast<uint32_t>(position));
            image.compression = COMPRESSION_ADOBE_DEFLATE;
            image.rowsPerStrip = 5;
            WriteRawTiff(Path("in-0" + std::to_string(position) + ".tif"), image);
            images.push_back(std::move(image));
        }
        const Document before = ReadLayered("in.json");
        const ProgramResult run =
            Convert({"--offline", "--profile", "CMYK2CMYK.vz4x", Path("in.json"), Path("out.json")});
        ASSERT_EQ(run.exitCode, 0) << Printed(run);

        const Document after = ReadLayered("out.json");
        for (int index = 0; index <= 4; ++index) {
            SCOPED_TRACE(before.LayerAt(index).name);
            if (row.converted.count(index)) {
                EXPECT_EQ(PlaneDifference(after.LayerAt(index).planes,
                                          ReferenceConversion("CMYK2CMYK.vz4x", before.LayerAt(index), ColorMode::CMYK,
                                                              ColorMode::CMYK)),
                          "");
            } else {
                EXPECT_EQ(ReadRawSamples(Path("out-0" + std::to_string(index + 1) + ".tif")),
                          images[static_cast<size_t>(index)].samples);
            }
        }
    }
}

// Tiled images convert as their striped copies do, and keep their tiles.
TEST_F(OrvHostConvert, ConvertsTiledImagesAsTheirStripedCopies)
{
    for (const SampleForm& row : TiledConversionForms()) {
        SCOPED_TRACE(Describe(row));
        const bool cmyk = row.photometric == PHOTOMETRIC_SEPARATED;
        WriteStripedAndTiled(row, 100, 70, 32, 16, Path("striped.tif"), Path("tiled.tif"));
        const std::string profile = cmyk ? "CMYK2CMYK.vz4x" : "RGB2CMYK.vz4x";
        const ProgramResult striped = Convert({"--offline", "--profile", profile, Path("striped.tif"), Path("striped-out.tif")});
        const ProgramResult tiled = Convert({"--offline", "--profile", profile, Path("tiled.tif"), Path("tiled-out.tif")});
        ASSERT_EQ(striped.exitCode, 0) << Printed(striped);
        ASSERT_EQ(tiled.exitCode, 0) << Printed(tiled);
        EXPECT_EQ(PlaneDifference(ReadTiffDocument(Path("tiled-out.tif")).LayerAt(0).planes,
                                  ReadTiffDocument(Path("striped-out.tif")).LayerAt(0).planes),
                  "");
        const RawFields fields = ReadRawFields(Path("tiled-out.tif"));
        EXPECT_EQ(fields.tileWidth, 32u);
        EXPECT_EQ(fields.tileLength, 16u);
        EXPECT_EQ(fields.compression, row.compression);
    }
}

// A refused run: exit 1 with its reason, the box printed with its answer (when the command
// showed one), nothing written.
struct Refusal {
    const char* what;
    std::function<void(Document&)> change;
    std::vector<std::string> options;
    // The box's icon and button; empty for a refusal without a box.
    std::string icon;
    std::string button;
    // The reason: the box's text, or what orv-host found in the parameters it handed over.
    std::string reason;
    // What the next line of standard error says; empty for no next line.
    std::string detail;
};

TEST_F(OrvHostConvert, RefusesWithItsReasonAndWritesNothing)
{
    // A support folder whose catalog lists a profile that is not there, and a settings store
    // that keeps the suite offline.
    const std::string support = Path("support");
    fs::copy(ORV_OFFLINE_SUPPORT_DIR, support, fs::copy_options::recursive);
    fs::remove(support + "/Profiles/CMYK2CMYK.vz4x");
    fs::create_directories(Path("settings/ORV"));
    WriteText(Path("settings/ORV/PhotoShopPlugin.conf"), "[General]\nUseOnLine=false\n");
    // And one whose custom catalog is a pipe that nobody writes to: read, it would wait.
    fs::create_directory(Path("pipe-support"));
    ASSERT_EQ(mkfifo(Path("pipe-support/CustomPluginData.xml").c_str(), 0600), 0);

    const std::vector<std::string> offline{"--offline", "--profile", "CMYK2CMYK.vz4x"};
    const auto custom = [](const std::string& path) { return std::vector<std::string>{"--offline", "--custom", path}; };
    const std::string proofing = SampleProfile("RGBProofing.vz4x");
    const std::string nonCmyk = SampleProfile("NonCMYKOutput.vz4x");
    const Refusal rows[] = {
        {"only an adjustment layer selected", [](Document& d) { d.SelectLayers({5}); }, offline, "Information", "Close",
         "Conversion of adjustment and empty layers is not supported. Please select at least one layer for conversion.",
         ""},
        {"a layer with smart filters in a selection, with a marquee",
         [](Document& d) {
             d.LayerAt(1).hasSmartFilters = true;
             d.SelectLayers({1, 4});
             d.Marquee() = Bounds{2, 2, 10, 12};
         },
         offline, "Warning", "Close",
         "At least one of the layers in your selection has a Smart Filter. Layers with Smart Filters have to be "
         "converted separately. Please deselect all layers with Smart Filters and convert these in a separate step.",
         ""},
        {"only a hidden layer selected", [](Document& d) { d.SelectLayers({2}); }, offline, "Information", "OK",
         "No layers were selected for processing.", ""},
        {"a catalog profile whose file is missing, offline", [](Document&) {},
         {"--support", support, "--settings", Path("settings"), "--profile", "CMYK2CMYK.vz4x"}, "Critical", "OK",
         "Unable to download profile from server. Conversion cannot be performed.", ""},
        {"a catalog that cannot be synchronised", [](Document&) {},
         {"--bucket-url", "http://orv-none.s3.eu-west-1.amazonaws.com", "--access-key-id", "AKID", "--profile",
          "CMYK2CMYK.vz4x"},
         "Information", "OK", "ORV Dravelin data could not be downloaded. Please check internet and firewall settings.",
         "orv-host: downloading current_version.txt, ConversionPluginData.xml and ProfileAliases.xml failed: network "
         "error 1 (ConnectionRefusedError)"},
        // Refusals without a box: the recorded parameters name no profile for this document.
        {"a profile name that the catalog does not list", [](Document&) {},
         {"--offline", "--profile", "CMYK2CMKY.vz4x"}, "", "",
         "the catalog has no profile \"CMYK2CMKY.vz4x\"; the closest it has: CMYK2CMYK.vz4x, CMYK2RGB.vz4x, "
         "RGB2CMYK.vz4x",
         ""},
        {"a profile name unknown to a catalog with a pipe", [](Document&) {},
         {"--offline", "--support", Path("pipe-support"), "--profile", "CMYK2CMKY.vz4x"}, "", "",
         "the catalog has no profile \"CMYK2CMKY.vz4x\"; the closest it has: CMYK2CMYK.vz4x, CMYK2RGB.vz4x, "
         "RGB2CMYK.vz4x",
         ""},
        {"a path given to --profile", [](Document&) {}, {"--offline", "--profile", SampleProfile("CMYK2CMYK.vz4x")}, "",
         "",
         "--profile takes the file name of a catalog profile (such as CMYK2CMYK.vz4x), and " +
             SampleProfile("CMYK2CMYK.vz4x") + " is a path; --custom takes a conversion profile file of your own",
         ""},
        {"a profile for RGB documents", [](Document&) {}, {"--offline", "--profile", "RGB2CMYK.vz4x"}, "", "",
         "RGB2CMYK.vz4x converts RGB to CMYK, and the document is CMYK: a CMYK document takes a profile that converts "
         "CMYK to CMYK or to RGB",
         ""},
        {"a profile type that the command does not convert", [](Document&) {}, custom(proofing), "", "",
         proofing + " is of the profile type RGBProofing, which the command does not convert", ""},
        {"a profile that converts into other colorants", [](Document&) {}, custom(nonCmyk), "", "",
         nonCmyk + " converts into Red, Green, Blue, and the command converts only into cyan, magenta, yellow and black",
         ""},
    };
    // Nothing listens on port 1: every download fails at once.
    const ScopedEnvironment proxy("http_proxy", "http://127.0.0.1:1");
    const ScopedEnvironment secret("ORV_SECRET_KEY", "not a key");
    for (const Refusal& row : rows) {
        SCOPED_TRACE(row.what);
        Document document = LayersDocument(ColorMode::CMYK, 8);
        row.change(document);
        WriteLayered(document, "in.json");
        const std::vector<std::string> before = Names("");
        std::vector<std::string> arguments = row.options;
        arguments.insert(arguments.end(), {Path("in.json"), Path("out.json")});
        const ProgramResult run = Convert(arguments);
        EXPECT_EQ(run.exitCode, 1) << Printed(run);
        if (row.icon.empty()) {
            EXPECT_EQ(run.output.find("box: "), std::string::npos) << run.output;
        } else {
            EXPECT_NE(run.output.find("box: " + row.icon + " \"ORV Dravelin\": " + row.reason + " [" + row.button +
                                      "] -> pressed " + row.button + "\n"),
                      std::string::npos)
                << run.output;
        }
        // Sanitizer builds may add their report below.
        const std::vector<std::string> errors = Lines(run.errors);
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors[0], "orv-host: ORV Dravelin refused the conversion: " + row.reason);
        const std::string next = errors.size() > 1 ? errors[1] : "";
        if (row.detail.empty()) {
            EXPECT_NE(next.rfind("orv-host", 0), 0u) << run.errors;
        } else {
            EXPECT_EQ(next, row.detail);
        }
        EXPECT_EQ(Names(""), before);
    }
}

TEST_F(OrvHostConvert, ReplaysTheParametersItRecorded)
{
    WriteLayered(LayersDocument(ColorMode::CMYK, 16), "in.json");
    const ProgramResult recorded = Convert({"--offline", "--profile", "CMYK2CMYK.vz4x", "--hidden", "--record",
                                            Path("recorded.bin"), Path("in.json"), Path("first.json")});
    ASSERT_EQ(recorded.exitCode, 0) << Printed(recorded);
    const std::optional<Descriptor> descriptor = RecordedFile(Path("recorded.bin"));
    ASSERT_TRUE(descriptor);
    Descriptor expected;
    expected.PutString(FOUR_CHAR_ID("Pfnm"), "CMYK2CMYK.vz4x");
    expected.PutString(FOUR_CHAR_ID("Ppth"), "");
    expected.PutString(FOUR_CHAR_ID("Incs"), "");
    expected.PutString(FOUR_CHAR_ID("Otcs"), "");
    expected.PutBoolean(FOUR_CHAR_ID("Ucpf"), false);
    expected.PutBoolean(FOUR_CHAR_ID("Ricc"), false);
    expected.PutBoolean(FOUR_CHAR_ID("Phdn"), true);
    expected.PutBoolean(FOUR_CHAR_ID("Plkd"), false);
    expected.PutBoolean(FOUR_CHAR_ID("Upcr"), false);
    EXPECT_EQ(descriptor->ToText(), expected.ToText());

    const ProgramResult replayed =
        Convert({"--offline", "--replay", Path("recorded.bin"), Path("in.json"), Path("second.json")});
    ASSERT_EQ(replayed.exitCode, 0) << Printed(replayed);
    const Document first = ReadLayered("first.json");
    const Document second = ReadLayered("second.json");
    for (int index = 0; index <= 4; ++index)
        EXPECT_EQ(PlaneDifference(second.LayerAt(index).planes, first.LayerAt(index).planes), "") << index;
}

TEST_F(OrvHostConvert, ReplaysACustomProfileOnlyWhileItIsThere)
{
    WriteLayered(LayersDocument(ColorMode::CMYK, 8), "in.json");
    fs::copy_file(SampleProfile("CMYK2CMYK.vz4x"), Path("My press.vz4x"));
    const ProgramResult recorded = Convert({"--offline", "--custom", Path("My press.vz4x"), "--record",
                                            Path("recorded.bin"), Path("in.json"), Path("first.json")});
    ASSERT_EQ(recorded.exitCode, 0) << Printed(recorded);
    const std::optional<Descriptor> descriptor = RecordedFile(Path("recorded.bin"));
    ASSERT_TRUE(descriptor);
    EXPECT_EQ(*descriptor->Get<std::string>(FOUR_CHAR_ID("Pfnm")), "My press.vz4x");
    EXPECT_EQ(*descriptor->Get<std::string>(FOUR_CHAR_ID("Ppth")), Path("My press.vz4x"));
    EXPECT_TRUE(*descriptor->Get<bool>(FOUR_CHAR_ID("Ucpf")));

    fs::remove(Path("My press.vz4x"));
    const ProgramResult replayed =
        Convert({"--offline", "--replay", Path("recorded.bin"), Path("in.json"), Path("second.json")});
    EXPECT_EQ(replayed.exitCode, 1) << Printed(replayed);
    EXPECT_NE(replayed.errors.find("ORV Dravelin refused the conversion: the custom profile " + Path("My press.vz4x") +
                                   " is not there"),
              std::string::npos)
        << replayed.errors;
    EXPECT_FALSE(fs::exists(Path("second.json")));
}

TEST_F(OrvHostConvert, RefusesDocumentsBeforeThePluginsLoad)
{
    fs::create_directories(Path("doc/sub"));
    Document image(ColorMode::CMYK, 16, 24, 16, 0);
    WriteTiffDocument(image, Path("doc/deep.tif"));
    WriteTiffDocument(image, Path("outside.tif"));
    fs::create_symlink(Path("outside.tif"), Path("doc/link.tif"));
    // CMYK images whose embedded profile contradicts them: an RGB one, and a press profile cut short.
    const IccProfile rgb = orv::test::SampleIccProfile(ColorMode::RGB);
    IccProfile cut = orv::test::SampleIccProfile(ColorMode::CMYK);
    cut.bytes.resize(cut.bytes.size() / 2);
    for (const auto& [name, profile] : {std::pair{"doc/rgb-profile.tif", rgb}, std::pair{"doc/cut-profile.tif", cut}}) {
        image.Profile() = profile;
        WriteTiffDocument(image, Path(name));
    }
    const auto manifest = [](const std::string& file) {
        return R"({"format": "orv-layered-document", "version": 1, "mode": "CMYK", "depth": 8, "width": 24,
                   "height": 16, "layers": [{"name": "A", "kind": "pixels", "file": ")" +
               file + "\"}]}";
    };
    struct Row {
        const char* what;
        // A manifest written as doc/doc.json; empty: the row's TIFF image is the document.
        std::string text;
        std::string message;
        const char* image = nullptr;
    };
    const Row rows[] = {
        {"not JSON", "{\"layers\": [", "doc.json: not JSON: "},
        {"a missing image", manifest("gone.tif"), "layers[0].file: \"gone.tif\" is not there beside the manifest"},
        {"an image of another depth", manifest("deep.tif"), "deep.tif is 16-bit CMYK of 24 x 16 pixels; the document is 8-bit CMYK"},
        {"an absolute path", manifest(Path("outside.tif")), "is an absolute path"},
        {"a path up", manifest("../outside.tif"), "leads out of the manifest's folder with \"..\""},
        {"a link out", manifest("link.tif"), "leads out of the manifest's folder, to "},
        {"a CMYK image with an RGB profile", "",
         "rgb-profile.tif: its embedded ICC profile is no CMYK profile, as the document's profile must be: it "
         "describes RGB",
         "doc/rgb-profile.tif"},
        {"a CMYK image with a cut profile", "",
         "cut-profile.tif: its embedded ICC profile is no ICC profile: it is cut short: its header says " +
             std::to_string(cut.bytes.size() * 2) + " bytes, " + std::to_string(cut.bytes.size()) + " are there",
         "doc/cut-profile.tif"},
        {"a pipe as its image", manifest("pipe.tif"), "layers[0].file: \"pipe.tif\" is not a file"},
        {"a pipe as the document", "", "doc/pipe-image.tif: is a pipe, not a file", "doc/pipe-image.tif"},
    };
    for (const char* name : {"support", "home", "settings"})
        fs::create_directory(Path(name));
    ASSERT_EQ(mkfifo(Path("doc/pipe.tif").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(Path("doc/pipe-image.tif").c_str(), 0600), 0);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (!row.image)
            WriteText(Path("doc/doc.json"), row.text);
        const std::string output = Path(row.image ? "out.tif" : "out.json");
        const ProgramResult run =
            Convert({"--offline", "--profile", "CMYK2CMYK.vz4x", "--support", Path("support"), "--home", Path("home"),
                     "--settings", Path("settings"), Path(row.image ? row.image : "doc/doc.json"), output});
        EXPECT_EQ(run.exitCode, 3) << Printed(run);
        EXPECT_NE(run.errors.find(row.message), std::string::npos) << run.errors;
        // No plug-in ran: no catalog, no profile, no setting, no log.
        for (const char* name : {"support", "home", "settings"})
            EXPECT_TRUE(fs::is_empty(Path(name))) << name;
        EXPECT_FALSE(fs::exists(output));
    }
}

TEST_F(OrvHostConvert, KeepsTheFilesItReadsFrom)
{
    // A document that names, as its layer image, the file that writing "other.json" would make.
    WriteLayered(LayersDocument(ColorMode::CMYK, 8), "in.json");
    fs::rename(Path("in-02.tif"), Path("other-02.tif"));
    std::string manifest = ReadText(Path("in.json"));
    manifest.replace(manifest.find("in-02.tif"), 9, "other-02.tif");
    WriteText(Path("in.json"), manifest);
    const std::string kept = ReadText(Path("other-02.tif"));

    const ProgramResult run =
        Convert({"--offline", "--profile", "CMYK2CMYK.vz4x", Path("in.json"), Path("other.json")});
    EXPECT_EQ(run.exitCode, 4) << Printed(run);
    EXPECT_NE(run.errors.find("writing it would replace " + fs::canonical(Path("other-02.tif")).string() +
                              ", which the input document is read from"),
              std::string::npos)
        << run.errors;
    EXPECT_EQ(ReadText(Path("other-02.tif")), kept);

    // The recorded parameters replace no file of the document, read or written.
    const std::string manifestKept = ReadText(Path("in.json"));
    struct Record {
        std::string path;
        const char* whose;
    } const records[] = {
        {Path("in.json"), "the input document is read from"},
        {Path("other-02.tif"), "the input document is read from"},
        {Path("out-01.tif"), "the converted document is written to"},
    };
    for (const Record& record : records) {
        SCOPED_TRACE(record.path);
        const ProgramResult refused = Convert({"--offline", "--profile", "CMYK2CMYK.vz4x", "--record", record.path,
                                               Path("in.json"), Path("out.json")});
        EXPECT_EQ(refused.exitCode, 4) << Printed(refused);
        EXPECT_NE(refused.errors.find("writing it would replace " + fs::weakly_canonical(record.path).string() +
                                      ", which " + record.whose),
                  std::string::npos)
            << refused.errors;
        EXPECT_EQ(ReadText(Path("in.json")), manifestKept);
        EXPECT_EQ(ReadText(Path("other-02.tif")), kept);
        EXPECT_FALSE(fs::exists(Path("out.json")));
        EXPECT_FALSE(fs::exists(Path("out-01.tif")));
    }

    // In place, the document is replaced as asked.
    const ProgramResult inPlace =
        Convert({"--offline", "--profile", "CMYK2CMYK.vz4x", Path("in.json"), Path("in.json")});
    EXPECT_EQ(inPlace.exitCode, 0) << Printed(inPlace);
}

TEST_F(OrvHostConvert, RefusesCommandLinesThatCannotRun)
{
    WriteLayered(LayersDocument(ColorMode::CMYK, 8), "in.json");
    WriteText(Path("recorded.bin"), "not a descriptor");
    const std::string in = Path("in.json");
    const std::string out = Path("out.json");
    struct Row {
        std::vector<std::string> arguments;
        int exitCode;
        std::string message;
    };
    const Row rows[] = {
        {{in, out}, 2, "say what to play: --profile, --custom, --replay or --dialog"},
        {{"--profile", "A.vz4x", in}, 2, "give the document to convert and the file to write it to"},
        {{"--about", in, out}, 2, "--about sends About, which takes no documents"},
        {{"--profile", "A.vz4x", "--custom", in, in, out}, 2, "excludes --custom"},
        {{"--offline", "--bucket-url", "h", "--profile", "A.vz4x", in, out}, 2, "excludes --bucket-url"},
        {{"--replay", Path("recorded.bin"), "--hidden", in, out}, 2, "--hidden excludes --replay"},
        {{"--dialog", in, out}, 2, "--dialog needs a display"},
        {{"--bucket-url", "ftp://h/x", "--profile", "A.vz4x", in, out}, 2, "give the bucket's host name"},
        {{"--bucket-url", "h", "--profile", "A.vz4x", in, out}, 2, "working online needs the account's access key id"},
        {{"--profile", "A.vz4x", in, out}, 2,
         "no bucket to take the profile catalog from (none given, none in the settings store): give --offline to work "
         "from the bundled catalog, or --bucket-url to work online"},
        {{"--offline", "--profle", "A.vz4x", in, out}, 2,
         "orv-host convert: unknown option --profle (did you mean --profile?); see orv-host convert --help"},
        // A file that cannot be read, whichever it is.
        {{"--offline", "--profile", "A.vz4x", Path("none.json"), out}, 3, "none.json: no manifest file there"},
        {{"--offline", "--custom", Path("none.vz4x"), in, out}, 3, "none.vz4x: no such file"},
        {{"--offline", "--replay", Path("none.bin"), in, out}, 3, "none.bin: no such file"},
        {{"--offline", "--replay", Path("recorded.bin"), in, out}, 3, "holds no descriptor recorded by"},
    };
    const ScopedEnvironment noSecret("ORV_SECRET_KEY", nullptr);
    for (const Row& row : rows) {
        std::string line;
        for (const std::string& argument : row.arguments)
            line += argument + " ";
        SCOPED_TRACE(line);
        const ProgramResult run = Convert(row.arguments);
        EXPECT_EQ(run.exitCode, row.exitCode) << Printed(run);
        EXPECT_NE(run.errors.find(row.message), std::string::npos) << run.errors;
        // A command line that cannot run takes one line, not the whole help.
        if (row.exitCode == 2) {
            EXPECT_EQ(Lines(run.errors).size(), 1u) << run.errors;
        }
        EXPECT_FALSE(fs::exists(out));
    }
}

TEST_F(OrvHostConvert, HelpAndVersionSayWhatItTakes)
{
    const ProgramResult help = Convert({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* option : {"--profile", "--custom", "--replay", "--record", "--offline", "--bucket-url", "--support"})
        EXPECT_NE(help.output.find(option), std::string::npos) << option;
    // The documents as required, each value by its own name, and the exit statuses.
    for (const char* text : {"Usage: orv-host convert [OPTIONS] input output\n", "input IN.tif|IN.json REQUIRED",
                             "--custom FILE.vz4x Excludes", "--support DIR ", "--memory-limit MIB=4096 ",
                             "Exit status:\n  0  converted", "\n  3  a file to read is missing",
                             "\n  5  the run failed"})
        EXPECT_NE(help.output.find(text), std::string::npos) << text << "\n" << help.output;
    EXPECT_EQ(help.output.find(":FILE"), std::string::npos) << help.output;
    EXPECT_EQ(help.output.find(":DIR"), std::string::npos) << help.output;

    const ProgramResult version = orv::test::RunProgram(ProgramPath("orv-host"), {"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.output, "orv-host " ORV_HOST_VERSION "\n");
}

// SIGINT and SIGTERM end a run as they would have, and take its temporary folders and its
// unfinished output with it.
TEST_F(OrvHostConvert, ASignalRemovesTheRunsFoldersAndOutput)
{
    WriteLayered(LayersDocument(ColorMode::CMYK, 8), "in.json");
    fs::create_directories(Path("tmp"));
    // The run waits in the catalog's synchronisation: a proxy that takes the requests and
    // never answers, for longer than the test waits.
    const SilentPort silent;
    const std::string proxy = "http://127.0.0.1:" + std::to_string(silent.Port());
    const ScopedEnvironment route("http_proxy", proxy.c_str());
    const ScopedEnvironment secret("ORV_SECRET_KEY", "not a key");
    const ScopedEnvironment temporary("TMPDIR", Path("tmp").c_str());
    const auto runFolders = [this] {
        std::vector<std::string> names;
        for (const std::string& name : Names("tmp")) {
            if (name.rfind("orv-host-", 0) == 0)
                names.push_back(name);
        }
        return names;
    };
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        const std::vector<std::string> before = Names("");
        orv::test::RunningProgram run(ProgramPath("orv-host"),
                                      {"convert", "--bucket-url", "http://orv-none.s3.eu-west-1.amazonaws.com",
                                       "--access-key-id", "AKID", "--profile", "CMYK2CMYK.vz4x", Path("in.json"),
                                       Path("out.json")});
        // The run's home is made once its temporary folder is known to the signal handler.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while ((runFolders().empty() || !fs::exists(Path("tmp/" + runFolders().front() + "/home"))) &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_EQ(runFolders().size(), 1u) << "no temporary folder appeared";
        run.Signal(signal);
        const ProgramResult result = run.Wait();
        EXPECT_EQ(result.signal, signal) << Printed(result);
        EXPECT_EQ(runFolders(), std::vector<std::string>{});
        EXPECT_EQ(Names(""), before);
    }
}

// A manifest of a few hundred bytes that declares far more than the memory limit allows is
// refused by what it declares, before the process takes the memory: its run takes no more
// than a run refused in the same way for a document a hundred times smaller, which leaves
// out what the process holds without a document (more in the sanitizer build, and on
// machines with more processors).
TEST_F(OrvHostConvert, RefusesWhatTheMemoryLimitCannotHoldBeforeTakingIt)
{
    const auto refusal = [this](int side, const char* limitMiB) {
        const std::string text = R"({"format": "orv-layered-document", "version": 1, "mode": "RGB", "depth": 16, "width": )" +
                                 std::to_string(side) + R"(, "height": )" + std::to_string(side) +
                                 R"(, "layers": [{"name": "Curves", "kind": "adjustment"}]})";
        WriteText(Path("big.json"), text);
        const ProgramResult run = Convert(
            {"--offline", "--profile", "RGB2CMYK.vz4x", "--memory-limit", limitMiB, Path("big.json"), Path("out.json")});
        EXPECT_EQ(run.exitCode, 3) << Printed(run);
        EXPECT_NE(run.errors.find(std::string("more than the memory limit of ") + limitMiB +
                                  " MiB (--memory-limit raises the budget)"),
                  std::string::npos)
            << run.errors;
        return run.peakMemoryKiB;
    };
    // 2.2 GiB of planes against 100 MiB, and 23 MiB against 1 MiB.
    const long baseline = refusal(2000, "1");
    const long refused = refusal(20000, "100");
    EXPECT_LT(refused, baseline + 16 * 1024) << "the refusal took " << (refused - baseline) / 1024 << " MiB more";

    // Far beyond any limit: refused as well, not ended by the allocation.
    std::string huge = ReadText(Path("big.json"));
    for (size_t at; (at = huge.find("20000")) != std::string::npos;)
        huge.replace(at, 5, "300000");
    WriteText(Path("big.json"), huge);
    const ProgramResult beyond = Convert({"--offline", "--profile", "RGB2CMYK.vz4x", Path("big.json"), Path("out.json")});
    EXPECT_EQ(beyond.exitCode, 3) << Printed(beyond);
    EXPECT_NE(beyond.errors.find("more than the memory limit of 4096 MiB"), std::string::npos) << beyond.errors;
    EXPECT_FALSE(fs::exists(Path("out.json")));
}

// The run's history state keeps the document without a copy of its planes, and the move
// into CMYK carries the colour planes over: a layer takes its planes as read and the
// filter's output, 7 planes, where a copy in the history state and a moved document made
// anew took 10. Weighed by how much the peak grows from one layer to four, which leaves
// out what the process holds without a document.
TEST_F(OrvHostConvert, HoldsNoCopyOfTheDocumentForItsHistoryStateOrItsMoveIntoCmyk)
{
    constexpr int kSide = 2048;
    constexpr long kPlaneKiB = long{kSide} * kSide / 1024;
#if defined(__SANITIZE_ADDRESS__)
    // Memory freed under AddressSanitizer stays in its quarantine, which would count as held.
    const char* const options = std::getenv("ASAN_OPTIONS");
    const ScopedEnvironment noQuarantine(
        "ASAN_OPTIONS", (std::string(options ? options : "") + ":quarantine_size_mb=0").c_str());
#endif
    const auto peakOf = [this](int layers) {
        Document document(ColorMode::RGB, 8, kSide, kSide, 0);
        for (int layer = 1; layer < layers; ++layer)
            document.AddLayer("Layer " + std::to_string(layer), 0);
        document.Profile() = orv::test::SampleIccProfile(ColorMode::RGB);
        const std::string name = std::to_string(layers) + "-layers";
        WriteLayered(document, name + ".json");
        const ProgramResult run = Convert(
            {"--offline", "--profile", "RGB2CMYK.vz4x", Path(name + ".json"), Path(name + "-converted.json")});
        EXPECT_EQ(run.exitCode, 0) << Printed(run);
        return run.peakMemoryKiB;
    };
    const long one = peakOf(1), four = peakOf(4);
    EXPECT_LT(four - one, 3 * kPlaneKiB * 17 / 2)
        << "three more layers took " << (four - one) / kPlaneKiB << " planes more (from " << one << " KiB to " << four
        << " KiB)";
}

TEST_F(OrvHostConvert, WritesNoOutputThatAnotherRunIsWriting)
{
    WriteLayered(LayersDocument(ColorMode::CMYK, 8), "in.json");
    const std::vector<std::string> before = Names("");
    {
        // This process writes it, as another run would.
        const PendingLayeredDocument writing(Path("out.json"), 1);
        const ProgramResult run =
            Convert({"--offline", "--profile", "CMYK2CMYK.vz4x", Path("in.json"), Path("out.json")});
        EXPECT_EQ(run.exitCode, 4) << Printed(run);
        EXPECT_NE(run.errors.find("cannot write " + Path("out.json") + ": another run is writing it"), std::string::npos)
            << run.errors;
    }
    EXPECT_EQ(Names(""), before);
    const ProgramResult after = Convert({"--offline", "--profile", "CMYK2CMYK.vz4x", Path("in.json"), Path("out.json")});
    EXPECT_EQ(after.exitCode, 0) << Printed(after);
}

// Outputs and records that cannot be written leave nothing, and what is read must be a file.
TEST_F(OrvHostConvert, WritesNothingWhereAnOutputCannotGo)
{
    WriteLayered(LayersDocument(ColorMode::CMYK, 8), "in.json");
    fs::create_directory(Path("folder.json"));
    fs::create_directory(Path("folder.bin"));
    ASSERT_EQ(mkfifo(Path("pipe.bin").c_str(), 0600), 0);
    const std::vector<std::string> before = Names("");
    struct Row {
        std::vector<std::string> options;
        std::string output;
        int exitCode;
        std::string message;
    };
    const Row rows[] = {
        {{"--profile", "CMYK2CMYK.vz4x"}, Path("folder.json"), 4,
         "cannot write " + Path("folder.json") + ": a folder is there"},
        {{"--profile", "CMYK2CMYK.vz4x", "--record", Path("folder.bin")}, Path("out.json"), 4,
         "cannot write " + Path("folder.bin") + ": a folder is there"},
        {{"--replay", Path("pipe.bin")}, Path("out.json"), 3, Path("pipe.bin") + ": not a file"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message);
        std::vector<std::string> arguments{"--offline"};
        arguments.insert(arguments.end(), row.options.begin(), row.options.end());
        arguments.insert(arguments.end(), {Path("in.json"), row.output});
        const ProgramResult run = Convert(arguments);
        EXPECT_EQ(run.exitCode, row.exitCode) << Printed(run);
        EXPECT_NE(run.errors.find(row.message), std::string::npos) << run.errors;
        EXPECT_EQ(Names(""), before);
    }
}

// Beyond the file-size limit (SIGXFSZ) a run ends with its message and removes its files.
TEST_F(OrvHostConvert, ALimitOnFileSizesLeavesNoFiles)
{
    WriteTiffDocument(orv::test::IncompressibleImage(), Path("in.tif"));
    const std::vector<std::string> before = Names("");
    // 4 MiB, above every file the run writes besides its output.
    const ProgramResult run = orv::test::RunProgram(
        "/bin/sh", {"-c", "ulimit -f 8192 && exec \"$0\" \"$@\"", ProgramPath("orv-host"), "convert", "--offline", "--profile",
                    "CMYK2CMYK.vz4x", Path("in.tif"), Path("out.tif")});
    EXPECT_EQ(run.exitCode, 4) << Printed(run);
    EXPECT_NE(run.errors.find(Path("out.tif") + ": cannot write"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find(": File too large"), std::string::npos) << run.errors;
    EXPECT_EQ(run.errors.find("TIFF"), std::string::npos) << run.errors;
    EXPECT_EQ(Names(""), before);
}

// Threads that the system refuses (from the first on, or after a few) leave the run to the
// threads that started; allocations of 1 MiB that fail once some succeeded (in the host's
// events, in the filter) fail it with a message that names memory, in orv-host's own text
// or in that of the host's out-of-memory code. Neither ends it with a signal, and a failed
// run leaves no output, pending file, lock or run folder.
TEST_F(OrvHostConvert, RefusedThreadsAndFailedAllocationsEndTheRunCleanly)
{
    fs::create_directories(Path("tmp"));
    const ScopedEnvironment temporary("TMPDIR", Path("tmp").c_str());
    const orv::test::Faults rows[] = {{0u}, {1u}, {3u}, {std::nullopt, 1 << 20, 12}, {std::nullopt, 1 << 20, 16}};
    for (size_t row = 0; row < std::size(rows); ++row) {
        const orv::test::Faults& faults = rows[row];
        SCOPED_TRACE(testing::Message() << "threads that start: " << faults.threadsThatStart.value_or(99)
                                        << ", allocations that succeed: " << faults.allocationsThatSucceed);
        const std::string output = "run-" + std::to_string(row);
        fs::create_directories(Path(output));
        ProgramResult run;
        {
            const orv::test::ScopedFaultEnvironment environment(faults);
            run = Convert({"--offline", "--profile", "RGB2CMYK.vz4x", LayeredSample(), Path(output + "/out.json")});
        }
        EXPECT_EQ(run.signal, 0) << Printed(run);
        EXPECT_EQ(Names("tmp"), std::vector<std::string>{});
        if (faults.threadsThatStart) {
            ASSERT_EQ(run.exitCode, 0) << Printed(run);
            ExpectConvertedLayeredSample(ReadLayered(output + "/out.json"));
            continue;
        }
        EXPECT_EQ(run.exitCode, 5) << Printed(run);
        EXPECT_NE(run.errors.find("memory"), std::string::npos) << run.errors;
        EXPECT_EQ(Names(output), std::vector<std::string>{});
    }
}

// The parameters that --record saves for a catalog profile with every option off.
Descriptor CatalogParameters(const char* profile)
{
    Descriptor parameters;
    parameters.PutString(FOUR_CHAR_ID("Pfnm"), profile);
    for (const char* key : {"Ppth", "Incs", "Otcs"})
        parameters.PutString(FOUR_CHAR_ID(key), "");
    for (const char* key : {"Ucpf", "Ricc", "Phdn", "Plkd", "Upcr"})
        parameters.PutBoolean(FOUR_CHAR_ID(key), false);
    return parameters;
}

// In the byte form that --record writes.
void WriteDescriptor(const Descriptor& descriptor, const std::string& path)
{
    WriteBytes(path, descriptor.ToBytes());
}

// A recorded descriptor as large as the file may be, a key in every six bytes.
TEST_F(OrvHostConvert, ReplaysParametersOfAnyNumberOfKeys)
{
    WriteLayered(LayersDocument(ColorMode::CMYK, 8), "in.json");
    Descriptor recorded = CatalogParameters("CMYK2CMYK.vz4x");
    for (DescriptorKeyID key = 1; key <= 174000; ++key)
        recorded.PutBoolean(key, true);
    ASSERT_LT(recorded.ToBytes().size(), size_t{1} << 20);
    WriteDescriptor(recorded, Path("recorded.bin"));
    const ProgramResult run =
        Convert({"--offline", "--replay", Path("recorded.bin"), Path("in.json"), Path("out.json")});
    ASSERT_EQ(run.exitCode, 0) << Printed(run);
    EXPECT_NE(run.output.find("3 layers converted"), std::string::npos) << run.output;
}

// The command's last key read decides the Do It: missing or of another type, the run fails
// and says which.
TEST_F(OrvHostConvert, SaysWhatIsWrongWithTheParametersKey)
{
    WriteLayered(LayersDocument(ColorMode::CMYK, 8), "in.json");
    Descriptor wrong = CatalogParameters("CMYK2CMYK.vz4x");
    Descriptor missing;
    for (const auto& [key, value] : wrong.Items()) {
        if (key != FOUR_CHAR_ID("Upcr"))
            missing.PutValue(key, value);
    }
    wrong.PutInteger(FOUR_CHAR_ID("Upcr"), 1);
    const std::pair<const Descriptor*, std::string> rows[] = {
        {&missing, "a key of the parameters is missing (-2802)"},
        {&wrong, "a key of the parameters holds a value of another type (-2803)"},
    };
    for (const auto& [descriptor, message] : rows) {
        SCOPED_TRACE(message);
        WriteDescriptor(*descriptor, Path("recorded.bin"));
        const ProgramResult run =
            Convert({"--offline", "--replay", Path("recorded.bin"), Path("in.json"), Path("out.json")});
        EXPECT_EQ(run.exitCode, 5) << Printed(run);
        EXPECT_NE(run.errors.find("ORV Dravelin failed: " + message), std::string::npos) << run.errors;
    }
}

// A profile description as a document may carry it: it would clear the screen.
TEST_F(OrvHostConvert, PrintsTheDocumentsTextsEscaped)
{
    Document document = LayersDocument(ColorMode::CMYK, 8);
    const IccProfile& sample = *document.Profile();
    cmsHPROFILE profile = cmsOpenProfileFromMem(sample.bytes.data(), static_cast<cmsUInt32Number>(sample.bytes.size()));
    ASSERT_NE(profile, nullptr);
    cmsMLU* text = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(text, "en", "US", "Press\x1b[2J\x07");
    cmsWriteTag(profile, cmsSigProfileDescriptionTag, text);
    cmsMLUfree(text);
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(profile, nullptr, &size);
    std::vector<unsigned char> bytes(size);
    cmsSaveProfileToMem(profile, bytes.data(), &size);
    cmsCloseProfile(profile);
    document.Profile() = IccProfile{"", bytes};
    WriteLayered(document, "in.json");

    const ProgramResult run = Convert({"--offline", "--profile", "CMYK2CMYK.vz4x", Path("in.json"), Path("out.json")});
    ASSERT_EQ(run.exitCode, 0) << Printed(run);
    EXPECT_NE(run.output.find("profile \"Press\\x1b[2J\\x07\""), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find('\x1b'), std::string::npos);
}

TEST_F(OrvHostConvert, AnswersItsBoxesOffscreenWithoutADisplay)
{
    const ScopedEnvironment platform("QT_QPA_PLATFORM", nullptr);
    const ScopedEnvironment display("DISPLAY", nullptr);
    const ScopedEnvironment wayland("WAYLAND_DISPLAY", nullptr);
    const ProgramResult about = Convert({"--about"});
    EXPECT_EQ(about.exitCode, 0) << Printed(about);
    EXPECT_NE(about.output.find("box: AboutDialog \"ORV Dravelin\": Version 1.1.0.1015"), std::string::npos)
        << about.output;
    EXPECT_NE(about.output.find("[Download All Profiles, Close] -> closed\n"), std::string::npos) << about.output;
}

TEST_F(OrvHostConvert, PrintsTheCommandsLogAndKeepsANamedStoresSettings)
{
    WriteLayered(LayersDocument(ColorMode::CMYK, 8), "in.json");
    fs::create_directories(Path("settings/ORV"));
    const std::string store = Path("settings/ORV/PhotoShopPlugin.conf");
    WriteText(store, "[General]\nEnableLogging=false\nUseOnLine=true\n");
    const ProgramResult run = Convert({"--offline", "--verbose", "--settings", Path("settings"), "--profile",
                                       "CMYK2CMYK.vz4x", Path("in.json"), Path("out.json")});
    ASSERT_EQ(run.exitCode, 0) << Printed(run);
    for (const char* line : {"log: Dravelin Execute Start\n", "log: Dravelin ExecuteFilter Finished\n",
                             "log: Dravelin Execute Finished\n"})
        EXPECT_NE(run.output.find(line), std::string::npos) << line << run.output;
    const std::string settings = ReadText(store);
    EXPECT_NE(settings.find("EnableLogging=false"), std::string::npos) << settings;
    EXPECT_NE(settings.find("UseOnLine=true"), std::string::npos) << settings;
}

// With --verbose on a terminal, each log line stands on a line of its own: the progress
// bar makes way for it and keeps its own line once its layer is done.
TEST_F(OrvHostConvert, PrintsTheLogOnATerminalApartFromTheProgressBar)
{
    WriteLayered(LayersDocument(ColorMode::CMYK, 8), "in.json");
    const ProgramResult run = ConvertOnTerminal(
        {"--offline", "--verbose", "--profile", "CMYK2CMYK.vz4x", Path("in.json"), Path("out.json")});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::vector<std::string> lines = TerminalLines(run.output);
    std::vector<std::string> bars;
    for (const std::string& line : lines) {
        if (line.find("Converting ") != std::string::npos)
            bars.push_back(line);
        for (const char* prefix : {"log: ", "Converting "}) {
            const size_t at = line.find(prefix);
            EXPECT_TRUE(at == std::string::npos || at == 0) << line;
        }
    }
    // A bar for each converted layer, complete.
    const std::vector<std::string> layers{"Background", "Visible", "Moved"};
    ASSERT_EQ(bars.size(), layers.size()) << run.output;
    for (size_t i = 0; i < layers.size(); ++i) {
        const std::string start = "Converting \"" + layers[i] + "\" [########################################] ";
        ASSERT_EQ(bars[i].compare(0, start.size(), start), 0) << bars[i];
        const std::string count = bars[i].substr(start.size());
        EXPECT_EQ(count.substr(0, count.find('/')), count.substr(count.find('/') + 1)) << bars[i];
    }
    EXPECT_NE(std::find(lines.begin(), lines.end(), "log: Dravelin ExecuteFilter Finished"), lines.end()) << run.output;
}

// Online failures say why: before the run where orv-host can tell (RefusesCommandLinesThatCannotRun), else
// with the downloader's own reason from the run's log; --verbose prints that log too.
TEST_F(OrvHostConvert, SaysWhyTheDownloadsFailed)
{
    WriteLayered(LayersDocument(ColorMode::CMYK, 8), "in.json");
    WriteText(Path("secret-key"), "not a key");
    fs::permissions(Path("secret-key"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                            fs::perms::others_read,
                    fs::perm_options::replace);
    // A proxy that takes the requests and never answers; the downloader waits a second.
    const SilentPort silent;
    fs::create_directories(Path("settings/ORV"));
    WriteText(Path("settings/ORV/PhotoShopPlugin.conf"), "[General]\nDownloadTimeout=1\n");
    const std::vector<std::string> bucket{"--bucket-url", "http://orv-none.s3.eu-west-1.amazonaws.com",
                                          "--access-key-id", "AKID"};
    struct Row {
        const char* what;
        std::vector<std::string> options;
        const char* secret;
        std::string reason;
    };
    const Row rows[] = {
        {"a key file that others can read", {"--secret-key-file", Path("secret-key")}, nullptr,
         "Account incomplete: Secret key file \"" + Path("secret-key") +
             "\" refused: users other than its owner may access it"},
        {"a proxy that falls silent", {"--settings", Path("settings")}, "not a key",
         "No data for 1 s: the transfer timed out"},
    };
    const std::string proxy = "http://127.0.0.1:" + std::to_string(silent.Port());
    const ScopedEnvironment route("http_proxy", proxy.c_str());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const ScopedEnvironment secret("ORV_SECRET_KEY", row.secret);
        std::vector<std::string> arguments = bucket;
        arguments.insert(arguments.end(), row.options.begin(), row.options.end());
        arguments.insert(arguments.end(), {"--verbose", "--profile", "CMYK2CMYK.vz4x", Path("in.json"), Path("out.json")});
        const ProgramResult run = Convert(arguments);
        EXPECT_EQ(run.exitCode, 1) << Printed(run);
        // The command's refusal, and below it the downloader's reason.
        const std::vector<std::string> errors = Lines(run.errors);
        const auto refusal = std::find(errors.begin(), errors.end(),
                                       "orv-host: ORV Dravelin refused the conversion: ORV Dravelin data could not be "
                                       "downloaded. Please check internet and firewall settings.");
        ASSERT_NE(refusal, errors.end()) << run.errors;
        ASSERT_NE(refusal + 1, errors.end()) << run.errors;
        EXPECT_EQ(refusal[1], "orv-host: downloading current_version.txt, ConversionPluginData.xml and "
                              "ProfileAliases.xml failed: " +
                                  row.reason);
        for (const std::string& line : {std::string("download: Download: ConversionPluginData.xml to "),
                                        "download: " + row.reason, std::string("download: failed: ErrorNo ")})
            EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
        EXPECT_FALSE(fs::exists(Path("out.json")));
    }
}

// Cancel in the dialog, as a user at the display gives it (Escape), is said to be the user's.
TEST_F(OrvHostConvert, SaysThatTheUserCancelledTheDialog)
{
    WriteLayered(LayersDocument(ColorMode::CMYK, 8), "in.json");
    fs::create_directory(Path("support"));
    // Qt's VNC platform is a display without a screen, which a VNC client looks at.
    const uint16_t port = FreePort();
    const std::string platform = "vnc:size=1024x768:port=" + std::to_string(port);
    const ScopedEnvironment display("QT_QPA_PLATFORM", platform.c_str());
    orv::test::RunningProgram run(ProgramPath("orv-host"), {"convert", "--offline", "--dialog", "--verbose", "--support",
                                                     Path("support"), Path("in.json"), Path("out.json")});
    // The command reads its parameters just before it shows the dialog.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    const std::string log = Path("support/PsPluginLog.txt");
    while ((!fs::exists(log) || ReadText(log).find("Dravelin GetScriptParams: Done") == std::string::npos) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    VncKeyboard keyboard(port);
    // Escape until the dialog has come up and taken it, and the run has ended.
    while (keyboard.Press(VncKeyboard::kEscape) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // A dialog that no key reached would wait for its user for ever.
    if (!keyboard.Connected() || std::chrono::steady_clock::now() >= deadline)
        run.Signal(SIGKILL);
    const ProgramResult result = run.Wait();
    EXPECT_EQ(result.exitCode, 1) << Printed(result);
    EXPECT_NE(result.output.find("box: PlugInDialog \"ORV Dravelin\""), std::string::npos) << result.output;
    EXPECT_NE(result.errors.find("orv-host: the user cancelled ORV Dravelin's conversion dialog; nothing was "
                                 "converted\n"),
              std::string::npos)
        << result.errors;
    EXPECT_FALSE(fs::exists(Path("out.json")));
}

// --offline in a named support folder keeps every file the user put there, adds what the
// bundled catalog has and it lacks, and says so.
TEST_F(OrvHostConvert, AddsTheOfflineCatalogToANamedSupportFolderAndReplacesNothing)
{
    WriteLayered(LayersDocument(ColorMode::CMYK, 8), "in.json");
    const std::string support = Path("support");
    fs::create_directories(support + "/Profiles");
    // The user's own catalog, a profile file of theirs, and a link of theirs that leads nowhere.
    const std::string catalog = ReadText(std::string(ORV_OFFLINE_SUPPORT_DIR) + "/ConversionPluginData.xml") +
                                "<!-- the user's own -->\n";
    WriteText(support + "/ConversionPluginData.xml", catalog);
    const std::string ownProfile = ReadText(SampleProfile("CMYK2CMYK.vz4x"));
    WriteText(support + "/Profiles/CMYK2CMYK.vz4x", ownProfile);
    fs::create_symlink(Path("elsewhere/UCRAndGCR.vz4x"), support + "/Profiles/UCRAndGCR.vz4x");

    const std::vector<std::string> arguments{"--offline", "--support", support, "--profile", "CMYK2CMYK.vz4x",
                                             Path("in.json"), Path("out.json")};
    const ProgramResult first = Convert(arguments);
    ASSERT_EQ(first.exitCode, 0) << Printed(first);
    EXPECT_NE(first.output.find("Added to " + support +
                                " what it lacked of the bundled catalog: ProfileAliases.xml Profiles/CMYK2RGB.vz4x "
                                "Profiles/RGB2CMYK.vz4x Profiles/Reseparation.vz4x Profiles/SeparateRGB.vz4x "
                                "Profiles/TessavorGravure.vz4x Profiles/TessavorOffset.vz4x current_version.txt\n"),
              std::string::npos)
        << first.output;
    EXPECT_EQ(ReadText(support + "/ConversionPluginData.xml"), catalog);
    EXPECT_EQ(ReadText(support + "/Profiles/CMYK2CMYK.vz4x"), ownProfile);
    EXPECT_TRUE(fs::is_symlink(support + "/Profiles/UCRAndGCR.vz4x"));
    EXPECT_FALSE(fs::exists(Path("elsewhere")));
    EXPECT_TRUE(fs::exists(support + "/Profiles/RGB2CMYK.vz4x"));

    // Nothing is missing any more.
    const ProgramResult second = Convert(arguments);
    ASSERT_EQ(second.exitCode, 0) << Printed(second);
    EXPECT_EQ(second.output.find("Added to "), std::string::npos) << second.output;
}

} // namespace
} // namespace orv::Host
