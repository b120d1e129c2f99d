// Layered documents on disk: every layer kind and flag, the selection, the marquee and the
// profile written and read back; manifests that are no manifest, that name files outside
// their folder or images that do not fit the document, refused with the key path of what
// is wrong; the layers' shared memory budget, weighed before anything is allocated; files
// that are no regular files; nothing in place before a commit, and a document replaced
// whole or not at all when a rename fails or the process is killed at any step of it.
#include "Host/LayeredDocument.h"
#include "Host/OutputLock.h"
#include "HostTesting.h"
#include "RenameFaults.h"
#include "TemporaryFolder.h"
#include "TiffFile.h"
#include "TiffTestFiles.h"

#include <sched.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <stdexcept>

namespace orv::Host {
namespace {

using orv::test::CmykProfileBytes;
using orv::test::FillPattern;
using orv::test::RawTiff;
using orv::test::ReadText;
using orv::test::SpreadTiff;
using orv::test::SrgbProfileBytes;
using orv::test::WriteRawTiff;
using orv::test::WriteBytes;
using orv::test::WriteText;

namespace fs = std::filesystem;

// What a layer's entry and image hold; effects only as whether there are any.
void ExpectSameLayer(const Layer& actual, const Layer& expected)
{
    SCOPED_TRACE("layer \"" + expected.name + "\"");
    EXPECT_EQ(actual.name, expected.name);
    EXPECT_EQ(actual.isBackground, expected.isBackground);
    EXPECT_EQ(actual.kind, expected.kind);
    EXPECT_EQ(actual.visible, expected.visible);
    EXPECT_TRUE(actual.locks == expected.locks);
    EXPECT_EQ(actual.effects.Items().empty(), expected.effects.Items().empty());
    EXPECT_EQ(actual.hasSmartFilters, expected.hasSmartFilters);
    EXPECT_TRUE(actual.bounds == expected.bounds);
    EXPECT_TRUE(actual.planes == expected.planes);
}

void ExpectSameDocument(const Document& actual, const Document& expected)
{
    EXPECT_EQ(actual.Mode(), expected.Mode());
    EXPECT_EQ(actual.Depth(), expected.Depth());
    EXPECT_EQ(actual.Width(), expected.Width());
    EXPECT_EQ(actual.Height(), expected.Height());
    ASSERT_EQ(actual.HasBackground(), expected.HasBackground());
    ASSERT_EQ(actual.LayerCount(), expected.LayerCount());
    for (int index = expected.FirstIndex(); index <= expected.LayerCount(); ++index)
        ExpectSameLayer(actual.LayerAt(index), expected.LayerAt(index));
    EXPECT_EQ(actual.SelectedLayers(), expected.SelectedLayers());
    EXPECT_TRUE(actual.Marquee() == expected.Marquee());
    EXPECT_TRUE(actual.Profile() == expected.Profile());
}

class LayeredDocumentFiles : public testing::Test {
protected:
    std::string Path(const std::string& name) const { return folder.File(name); }

    void Write(const Document& document, const std::string& manifest)
    {
        WriteLayeredDocument(document, Path(manifest));
    }

    // A layer image: a flat document of that mode, depth and size.
    void Image(const std::string& name, ColorMode mode, int depth, int width, int height)
    {
        Document image(mode, depth, width, height, 0);
        FillPattern(image, 0);
        WriteTiffDocument(image, Path(name));
    }

    std::string ManifestText(const std::string& layers, const std::string& extra = "") const
    {
        return R"({"format": "orv-layered-document", "version": 1, "mode": "RGB", "depth": 8, "width": 6,
                   "height": 4)" +
               extra + R"(, "layers": [)" + layers + "]}";
    }

    // What reading the manifest of that text throws; empty when it reads.
    std::string Refusal(const std::string& text, const TiffReadLimits& limits = TiffReadLimits())
    {
        WriteText(Path("doc.json"), text);
        return ReadRefusal(limits);
    }
    std::string ReadRefusal(const TiffReadLimits& limits = TiffReadLimits())
    {
        try {
            ReadLayeredDocument(Path("doc.json"), limits);
        } catch (const std::exception& error) {
            return error.what();
        }
        return {};
    }

    // The names in the test's folder.
    std::set<std::string> Names() const
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.Path()))
            names.insert(entry.path().filename().string());
        return names;
    }

    orv::test::TemporaryFolder folder;
};

// Background 0, Chart 1 (smart filters), Empty 2, Shadow 3 (effects only), a group 4 to 6
// holding Dusk 5 (hidden), Curves 7 (adjustment), Frame 8 (locked); Chart and Frame
// selected, a marquee, the mode's profile.
Document EveryKind(ColorMode mode, int depth)
{
    Document document(mode, depth, 7, 5, 0);
    const auto pixels = [&](const char* name) {
        const int index = document.AddLayer(name, 0);
        FillPattern(document, index);
        return index;
    };
    FillPattern(document, 0);
    document.LayerAt(pixels("Chart")).hasSmartFilters = true;
    const uint16_t nothing = document.MaxSample();
    const int empty = document.AddLayer("Empty", nothing);
    document.LayerAt(empty).bounds = {};
    const int shadow = document.AddLayer("Shadow", nothing);
    document.LayerAt(shadow).bounds = {};
    document.LayerAt(shadow).effects.PutBoolean(FOUR_CHAR_ID("DrSh"), true);
    document.AddLayer("Evening", LayerKind::GroupEnd);
    document.LayerAt(pixels("Dusk")).visible = false;
    document.AddLayer("Evening", LayerKind::GroupStart);
    document.AddLayer("Curves", LayerKind::Adjustment);
    Layer& frame = document.LayerAt(pixels("Frame"));
    frame.locks.all = true;
    frame.locks.position = true;
    document.SelectLayers({1, 8});
    document.Marquee() = Bounds{1, 2, 4, 6};
    const std::vector<unsigned char> profile = mode == ColorMode::RGB ? SrgbProfileBytes() : CmykProfileBytes();
    document.Profile() = IccProfile{mode == ColorMode::RGB ? "sRGB built-in" : "Test CMYK", profile};
    return document;
}

TEST_F(LayeredDocumentFiles, KeepsEveryKindFlagAndPixel)
{
    for (const auto mode : {ColorMode::RGB, ColorMode::CMYK}) {
        for (const int depth : {8, 16}) {
            SCOPED_TRACE((mode == ColorMode::RGB ? "RGB " : "CMYK ") + std::to_string(depth));
            const Document document = EveryKind(mode, depth);
            Write(document, "doc.json");
            const LayeredDocumentFile read = ReadLayeredDocument(Path("doc.json"), TiffReadLimits());
            ExpectSameDocument(read.document, document);
            EXPECT_EQ(read.document.Title(), "doc");
            // The manifest, its profile and one image for each of the four pixel layers.
            EXPECT_EQ(read.files.size(), 6u);
        }
    }
}

TEST_F(LayeredDocumentFiles, KeepsADocumentWithoutBackgroundProfileOrSelection)
{
    Document document(ColorMode::CMYK, 8, 5, 3, 0);
    document.ConvertBackgroundToLayer();
    document.LayerAt(1).name = "Bottom";
    FillPattern(document, 1);
    document.AddLayer("Tone", LayerKind::Adjustment);
    document.SelectLayers({});
    Write(document, "doc.json");
    const Document read = ReadLayeredDocument(Path("doc.json"), TiffReadLimits()).document;
    ExpectSameDocument(read, document);
    EXPECT_FALSE(fs::exists(Path("doc.icc")));
}

TEST_F(LayeredDocumentFiles, RefusesManifestsThatAreNone)
{
    Image("a.tif", ColorMode::RGB, 8, 6, 4);
    const std::string pixels = R"({"name": "A", "kind": "pixels", "file": "a.tif"})";
    const std::string adjustment = R"({"name": "T", "kind": "adjustment"})";
    // A manifest without layers whose mode, depth and width are as given.
    const auto Top = [](const std::string& mode, const std::string& depth, const std::string& width) {
        return R"({"format": "orv-layered-document", "version": 1, "mode": )" + mode + R"(, "depth": )" + depth +
               R"(, "width": )" + width + R"(, "height": 4, "layers": []})";
    };
    struct Row {
        const char* what;
        std::string text;
        const char* message;
    };
    const Row rows[] = {
        {"not JSON", "{\"format\": ", "not JSON: "},
        {"an array", "[1, 2]", "the manifest: must be an object, not array"},
        {"nested too deep", std::string(20, '[') + std::string(20, ']'), "nests deeper than a manifest"},
        {"another format", R"({"format": "psd", "version": 1})", "format: must be \"orv-layered-document\""},
        {"a later version", R"({"format": "orv-layered-document", "version": 2})", "version: 2 is not from 1 to 1"},
        {"an unknown key", ManifestText(pixels, R"(, "colour": "red")"), "the manifest: unknown key \"colour\""},
        {"a key missing", R"({"format": "orv-layered-document", "version": 1, "mode": "RGB"})",
         "the key \"depth\" is missing"},
        {"a colour mode it cannot hold", Top(R"("Lab")", "8", "6"), "mode: \"Lab\" is not a colour mode (RGB, CMYK)"},
        {"another depth", Top(R"("RGB")", "12", "6"), "depth: must be 8 or 16 bits per channel, not 12"},
        {"a side of no pixels", Top(R"("RGB")", "8", "0"), "width: 0 is not from 1 to 300000"},
        {"a fraction", Top(R"("RGB")", "8.0", "6"), "depth: must be a whole number, not 8.0"},
        {"no layers", ManifestText(""), "layers: a document has at least one layer"},
        {"an unknown kind", ManifestText(R"({"name": "A", "kind": "pixel", "file": "a.tif"})"),
         "layers[0].kind: \"pixel\" is not a layer kind (pixels, smart-filter, empty, effects-only, adjustment, "
         "group-start, group-end)"},
        {"a pixel layer without its file", ManifestText(R"({"name": "A", "kind": "pixels"})"),
         "layers[0]: a layer of kind \"pixels\" needs the key \"file\""},
        {"an adjustment with a file", ManifestText(R"({"name": "T", "kind": "adjustment", "file": "a.tif"})"),
         "layers[0].file: a layer of kind \"adjustment\" has no pixels and so no file"},
        {"a flag that is text", ManifestText(R"({"name": "A", "kind": "pixels", "file": "a.tif", "visible": "no"})"),
         "layers[0].visible: must be true or false, not string"},
        {"an unknown lock", ManifestText(R"({"name": "A", "kind": "pixels", "file": "a.tif", "locks": {"pixels": true}})"),
         "layers[0].locks: unknown key \"pixels\""},
        {"a background above the bottom",
         ManifestText(adjustment + R"(, {"name": "A", "kind": "pixels", "file": "a.tif", "background": true})"),
         "layers[1].background: only the bottom layer"},
        {"a background without pixels", ManifestText(R"({"name": "T", "kind": "adjustment", "background": true})"),
         "layers[0].background: the background layer must be of kind \"pixels\""},
        {"a group start without its end", ManifestText(pixels + R"(, {"name": "G", "kind": "group-start"})"),
         "layers[1]: a group start without a group end below it"},
        {"a group end without its start", ManifestText(pixels + R"(, {"name": "G", "kind": "group-end"})"),
         "layers: 1 group end(s) without a group start above them"},
        {"a marquee outside the document", ManifestText(pixels, R"(, "marquee": {"top": 0, "left": 0, "bottom": 5, "right": 6})"),
         "marquee.bottom: 5 is not from 1 to 4"},
        {"an empty marquee", ManifestText(pixels, R"(, "marquee": {"top": 2, "left": 0, "bottom": 2, "right": 6})"),
         "marquee.bottom: 2 is not from 3 to 4"},
        // What JSON allows and a manifest does not.
        {"a number beyond a double", Top(R"("RGB")", "8", "1e400"), "width: 1e400 is a number out of range"},
        {"a number beyond a double in a layer",
         ManifestText(R"({"name": "A", "kind": "pixels", "file": "a.tif", "locks": {"all": -1e999}})"),
         "layers[0].locks.all: -1e999 is a number out of range"},
        {"a key given twice", ManifestText(R"({"name": "A", "kind": "pixels", "kind": "empty", "file": "a.tif"})"),
         "layers[0]: the key \"kind\" is given twice"},
        {"a key of the manifest given twice", ManifestText(pixels, R"(, "width": 6)"),
         "the manifest: the key \"width\" is given twice"},
        {"a NUL in a name", ManifestText(R"({"name": "A\u0000B", "kind": "pixels", "file": "a.tif"})"),
         "layers[0].name: holds a NUL character (\\u0000)"},
        {"a NUL in a key", ManifestText(pixels, R"(, "mode\u0000": 1)"), "the manifest: holds a NUL character"},
        {"bytes that are not UTF-8, shown escaped", ManifestText("{\"name\": \"A\xff\x1b[2J\", \"kind\": \"pixels\"}"),
         "invalid string: ill-formed UTF-8 byte; last read: '\"A\\xff'"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string refusal = Refusal(row.text);
        EXPECT_NE(refusal.find(Path("doc.json") + ": "), std::string::npos) << refusal;
        EXPECT_NE(refusal.find(row.message), std::string::npos) << refusal;
    }
    EXPECT_EQ(Refusal(ManifestText(pixels)), "");
}

TEST_F(LayeredDocumentFiles, ReadsOnlyRegularFiles)
{
    // Pipes that no one writes to: a reader that opened them as files would wait for ever.
    Image("a.tif", ColorMode::RGB, 8, 6, 4);
    ASSERT_EQ(mkfifo(Path("pipe.icc").c_str(), 0600), 0);
    const std::string refusal =
        Refusal(ManifestText(R"({"name": "A", "kind": "pixels", "file": "a.tif"})", R"(, "profile": "pipe.icc")"));
    EXPECT_NE(refusal.find("profile: \"pipe.icc\" is not a file"), std::string::npos) << refusal;
    fs::remove(Path("doc.json"));
    ASSERT_EQ(mkfifo(Path("doc.json").c_str(), 0600), 0);
    EXPECT_EQ(ReadRefusal(), Path("doc.json") + ": is a pipe, not a manifest file");
    fs::remove(Path("doc.json"));
    fs::create_directory(Path("doc.json"));
    EXPECT_EQ(ReadRefusal(), Path("doc.json") + ": is a folder, not a manifest file");
    fs::remove(Path("doc.json"));
    EXPECT_EQ(ReadRefusal(), Path("doc.json") + ": no manifest file there");
}

TEST_F(LayeredDocumentFiles, RefusesFilesOutsideItsFolder)
{
    // The manifest lies in a folder of its own; the files it must not reach lie beside it.
    fs::create_directories(Path("doc/sub"));
    Image("outside.tif", ColorMode::RGB, 8, 6, 4);
    Image("doc/inside.tif", ColorMode::RGB, 8, 6, 4);
    fs::create_symlink(Path("outside.tif"), Path("doc/link.tif"));
    fs::create_directory_symlink(folder.Path(), Path("doc/up"));
    struct Row {
        std::string file;
        std::string message;
    };
    const Row rows[] = {
        {Path("outside.tif"), "is an absolute path; the manifest names its files relative to its own folder"},
        {"../outside.tif", "leads out of the manifest's folder with \"..\""},
        {"sub/../../outside.tif", "leads out of the manifest's folder with \"..\""},
        {"link.tif", "leads out of the manifest's folder, to " + fs::canonical(Path("outside.tif")).string()},
        {"up/outside.tif", "leads out of the manifest's folder, to "},
        {"missing.tif", "is not there beside the manifest"},
        {"sub", "is not a file"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        const std::string manifest = ManifestText(R"({"name": "A", "kind": "pixels", "file": ")" + row.file + "\"}");
        WriteText(Path("doc/doc.json"), manifest);
        try {
            ReadLayeredDocument(Path("doc/doc.json"), TiffReadLimits());
            ADD_FAILURE() << "read";
        } catch (const std::exception& error) {
            EXPECT_NE(std::string(error.what()).find("layers[0].file: \"" + row.file + "\" " + row.message),
                      std::string::npos)
                << error.what();
        }
    }
    // The profile is held to the same rules.
    WriteText(Path("doc/doc.json"),
              ManifestText(R"({"name": "A", "kind": "pixels", "file": "inside.tif"})", R"(, "profile": "../x.icc")"));
    EXPECT_THROW(ReadLayeredDocument(Path("doc/doc.json"), TiffReadLimits()), std::runtime_error);
}

TEST_F(LayeredDocumentFiles, RefusesFilesThatDoNotFitTheDocument)
{
    Image("rgb16.tif", ColorMode::RGB, 16, 6, 4);
    Image("cmyk.tif", ColorMode::CMYK, 8, 6, 4);
    Image("small.tif", ColorMode::RGB, 8, 5, 4);
    Image("good.tif", ColorMode::RGB, 8, 6, 4);
    const std::vector<unsigned char> cmyk = CmykProfileBytes();
    WriteBytes(Path("cmyk.icc"), cmyk);
    WriteText(Path("text.icc"), "not a profile");
    const std::vector<unsigned char> srgb = SrgbProfileBytes();
    WriteBytes(Path("cut.icc"), {srgb.begin(), srgb.end() - 1});
    struct Row {
        const char* file;
        const char* profile;
        std::string message;
    };
    const Row rows[] = {
        {"rgb16.tif", nullptr, Path("rgb16.tif") + " is 16-bit RGB of 6 x 4 pixels; the document is 8-bit RGB of 6 x 4 pixels"},
        {"cmyk.tif", nullptr, " is 8-bit CMYK of 6 x 4 pixels; the document is 8-bit RGB"},
        {"small.tif", nullptr, " is 8-bit RGB of 5 x 4 pixels; the document is 8-bit RGB of 6 x 4 pixels"},
        {"good.tif", "cmyk.icc", "profile: " + Path("cmyk.icc") + " is no RGB profile"},
        {"good.tif", "text.icc", "profile: " + Path("text.icc") + " is no ICC profile"},
        {"good.tif", "cut.icc", "profile: " + Path("cut.icc") + " is no ICC profile: it is cut short"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        const std::string profile = row.profile ? std::string(R"(, "profile": ")") + row.profile + "\"" : "";
        const std::string refusal =
            Refusal(ManifestText(std::string(R"({"name": "A", "kind": "pixels", "file": ")") + row.file + "\"}", profile));
        EXPECT_NE(refusal.find(row.message), std::string::npos) << refusal;
    }
}

TEST_F(LayeredDocumentFiles, KeepsItsLayersTogetherWithinTheMemoryBudget)
{
    Image("a.tif", ColorMode::RGB, 8, 200, 200);
    const auto manifest = [](const std::string& layers) {
        return R"({"format": "orv-layered-document", "version": 1, "mode": "RGB", "depth": 8, "width": 200,
                   "height": 200, "layers": [)" + layers + "]}";
    };
    const std::string layer = R"({"name": "A", "kind": "pixels", "file": "a.tif"})";
    TiffReadLimits limits;
    // A layer of 200 x 200 RGB pixels takes 120,000 bytes, an empty one as many.
    limits.memoryBudget = 200000;
    EXPECT_EQ(Refusal(manifest(layer), limits), "");
    for (const std::string& second : {layer, std::string(R"({"name": "E", "kind": "empty"})")}) {
        WriteText(Path("doc.json"), manifest(layer + ", " + second));
        EXPECT_THROW(ReadLayeredDocument(Path("doc.json"), limits), TiffImageTooLarge) << second;
    }
}

// A manifest's declared size is weighed before anything is allocated: a document of one
// adjustment layer far beyond the budget is refused by its manifest alone, and the
// caller's admission sees what the manifest declares.
TEST_F(LayeredDocumentFiles, WeighsTheDeclaredDocumentBeforeBuildingIt)
{
    const std::string adjustment = R"({"format": "orv-layered-document", "version": 1, "mode": "RGB", "depth": 16,
        "width": 20000, "height": 20000, "layers": [{"name": "T", "kind": "adjustment"}, {"name": "E", "kind": "empty"}]})";
    TiffReadLimits limits;
    limits.memoryBudget = uint64_t{100} << 20;
    WriteText(Path("doc.json"), adjustment);
    EXPECT_THROW(ReadLayeredDocument(Path("doc.json"), limits), TiffImageTooLarge);

    Image("a.tif", ColorMode::RGB, 8, 6, 4);
    WriteText(Path("doc.json"), ManifestText(R"({"name": "A", "kind": "pixels", "file": "a.tif"}, {"name": "T", "kind": "adjustment"},
                                             {"name": "S", "kind": "effects-only"})"));
    std::vector<std::string> admitted;
    const DocumentAdmission admit = [&](const std::string& path, const DocumentShape& shape) {
        admitted.push_back(path + " " + std::to_string(shape.width) + "x" + std::to_string(shape.height) + " " +
                           std::to_string(shape.depth) + " " + std::to_string(shape.layersWithPlanes));
        throw TiffImageTooLarge(TiffImageTooLarge::Limit::MemoryBudget, "refused");
    };
    EXPECT_THROW(ReadLayeredDocument(Path("doc.json"), TiffReadLimits(), admit), TiffImageTooLarge);
    EXPECT_EQ(admitted, std::vector<std::string>{Path("doc.json") + " 6x4 8 2"});
}

TEST_F(LayeredDocumentFiles, PutsNothingInPlaceBeforeItsCommit)
{
    const Document document = EveryKind(ColorMode::RGB, 8);
    const std::vector<std::string> paths = PendingLayeredDocument::PathsFor(Path("doc.json"), 9);
    // The images are numbered by their layer's place from the bottom.
    const std::set<std::string> written = {Path("doc.json"), Path("doc.icc"), Path("doc-01.tif"), Path("doc-02.tif"),
                                           Path("doc-06.tif"), Path("doc-09.tif")};
    {
        PendingLayeredDocument pending(Path("doc.json"), LayerPositions(document));
        pending.Write(document);
        for (const std::string& path : written)
            EXPECT_FALSE(fs::exists(path)) << path;
    }
    // Given up: not a file left in the folder.
    EXPECT_TRUE(fs::is_empty(folder.Path()));
    Write(document, "doc.json");
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.Path()))
        names.insert(entry.path().string());
    EXPECT_EQ(names, written);
    // PathsFor names every file that a document of nine layers can be written to.
    for (const std::string& path : written)
        EXPECT_NE(std::find(paths.begin(), paths.end(), path), paths.end()) << path;
    EXPECT_EQ(paths.size(), 11u);
}

// On one processor only, as the host then reads and writes a document's files one at a
// time, each on one worker; on the thread's own processors again afterwards.
class OneProcessor {
public:
    OneProcessor()
    {
        // Tests that ran on more processors would compare the parallel run with itself.
        if (sched_getaffinity(0, sizeof _all, &_all) != 0)
            throw std::runtime_error("cannot read the thread's processors");
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &_all)) {
                CPU_SET(cpu, &one);
                break;
            }
        }
        if (sched_setaffinity(0, sizeof one, &one) != 0)
            throw std::runtime_error("cannot keep the thread to one processor");
    }
    ~OneProcessor() { sched_setaffinity(0, sizeof _all, &_all); }
    OneProcessor(const OneProcessor&) = delete;
    OneProcessor& operator=(const OneProcessor&) = delete;

private:
    cpu_set_t _all;
};

// Many layers, and files large enough for several workers each: a document's files read
// and written at once, on one pool of workers, and one at a time.
class LayeredDocumentAtOnce : public LayeredDocumentFiles {
protected:
    static constexpr uint32_t kWidth = 300;
    static constexpr uint32_t kHeight = 260;

    // A 16-bit CMYK document of that many layers: pixel layers whose files hold odd and even
    // samples alike (so that their file samples are kept), in strips and one in tiles, and
    // an empty layer and an adjustment among them. Returns the manifest's path.
    std::string WriteMany(int layers, const std::string& stem)
    {
        std::string entries;
        for (int layer = 0; layer < layers; ++layer) {
            const std::string number = (layer < 9 ? "0" : "") + std::to_string(layer + 1);
            std::string entry;
            if (layer == 3) {
                entry = R"({"name": "E", "kind": "empty"})";
            } else if (layer == 6) {
                entry = R"({"name": "T", "kind": "adjustment"})";
            } else {
                RawTiff image = SpreadTiff(PHOTOMETRIC_SEPARATED, 16, kWidth, kHeight, static_cast<uint32_t>(layer));
                image.compression = COMPRESSION_ADOBE_DEFLATE;
                image.rowsPerStrip = 16;
                if (layer == 5) {
                    image.tileWidth = 64;
                    image.tileLength = 48;
                }
                WriteRawTiff(Path(stem + "-" + number + ".tif"), image);
                entry = R"({"name": "L)" + number + R"(", "kind": "pixels", "file": ")" + stem + "-" + number +
                        R"(.tif")" + (layer == 0 ? R"(, "background": true)" : "") + "}";
            }
            entries += (layer > 0 ? ", " : "") + entry;
        }
        WriteText(Path(stem + ".json"),
                  R"({"format": "orv-layered-document", "version": 1, "mode": "CMYK", "depth": 16, "width": )" +
                      std::to_string(kWidth) + R"(, "height": )" + std::to_string(kHeight) + R"(, "layers": [)" +
                      entries + "]}");
        return Path(stem + ".json");
    }
};

TEST_F(LayeredDocumentAtOnce, ReadsAndWritesTheSameDocumentAndFilesAsOneAtATime)
{
    const std::string manifest = WriteMany(18, "in");
    const LayeredDocumentFile atOnce = ReadLayeredDocument(manifest, TiffReadLimits());
    std::optional<LayeredDocumentFile> oneAtATime;
    {
        const OneProcessor one;
        oneAtATime = ReadLayeredDocument(manifest, TiffReadLimits());
    }
    ExpectSameDocument(atOnce.document, oneAtATime->document);
    EXPECT_EQ(atOnce.files, oneAtATime->files);
    int kept = 0;
    for (int index = 0; index <= atOnce.document.LayerCount(); ++index) {
        const auto& bits = atOnce.document.LayerAt(index).fileRounding;
        const auto& expected = oneAtATime->document.LayerAt(index).fileRounding;
        ASSERT_EQ(bool(bits), bool(expected)) << index;
        if (bits) {
            EXPECT_TRUE(*bits == *expected) << index;
            ++kept;
        }
    }
    EXPECT_EQ(kept, 16);

    fs::create_directories(Path("at-once"));
    fs::create_directories(Path("one-at-a-time"));
    Write(atOnce.document, "at-once/doc.json");
    {
        const OneProcessor one;
        Write(oneAtATime->document, "one-at-a-time/doc.json");
    }
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(Path("one-at-a-time"))) {
        const std::string name = entry.path().filename().string();
        names.insert(name);
        EXPECT_EQ(ReadText(Path("at-once/" + name)), ReadText(entry.path().string())) << name;
    }
    EXPECT_EQ(names.size(), 17u);
    EXPECT_EQ(static_cast<size_t>(std::distance(fs::directory_iterator(Path("at-once")), fs::directory_iterator())), 17u);
}

// Layer 5's file fails late (a strip near its end does not decode), layer 11's at once (it
// is no TIFF file) and layer 13's is of another size: every read names layer 5's.
TEST_F(LayeredDocumentAtOnce, ReportsTheLowestBadLayerWhicheverFailsFirst)
{
    WriteMany(16, "doc");
    uint64_t offset = 0;
    {
        Tiff::File tiff(TIFFOpen(Path("doc-06.tif").c_str(), "r"));
        ASSERT_TRUE(tiff);
        offset = TIFFGetStrileOffset(tiff.get(), 14);
    }
    std::string bytes = ReadText(Path("doc-06.tif"));
    bytes.replace(static_cast<size_t>(offset), 16, std::string(16, '\xff'));
    WriteText(Path("doc-06.tif"), bytes);
    WriteText(Path("doc-12.tif"), "not a TIFF file");
    WriteRawTiff(Path("doc-14.tif"), SpreadTiff(PHOTOMETRIC_SEPARATED, 16, kWidth, kHeight - 1, 14));
    std::string expected;
    {
        const OneProcessor one;
        expected = ReadRefusal();
    }
    EXPECT_NE(expected.find(Path("doc-06.tif") + ": cannot read the tile at row "), std::string::npos) << expected;
    for (int run = 0; run < 10; ++run)
        EXPECT_EQ(ReadRefusal(), expected) << run;
}

// The budget is weighed as reading the files in turn weighs it, whatever is read at once:
// the least that reading them one after another takes (the layers below a file with what
// they really keep, a file's kept samples and its tile beside its pixels) reads, a byte
// less does not.
TEST_F(LayeredDocumentAtOnce, HoldsTheBudgetOfReadingInTurn)
{
    // 64 x 48 CMYK at 16 bits: planes of 24,576 bytes, kept samples of 1,536 bytes.
    const auto image = [&](const std::string& name, bool odd, uint32_t tile) {
        RawTiff raw = SpreadTiff(PHOTOMETRIC_SEPARATED, 16, 64, 48, 3);
        if (!odd) {
            for (uint16_t& sample : raw.samples)
                sample = HostToTiff16(TiffToHost16(sample));
        }
        raw.tileWidth = raw.tileLength = tile;
        WriteRawTiff(Path(name), raw);
    };
    image("a.tif", true, 0);
    image("b.tif", false, 0);
    image("c.tif", true, 0);
    image("d.tif", false, 48);
    WriteText(Path("doc.json"), R"({"format": "orv-layered-document", "version": 1, "mode": "CMYK", "depth": 16,
        "width": 64, "height": 48, "layers": [{"name": "A", "kind": "pixels", "file": "a.tif"},
        {"name": "B", "kind": "pixels", "file": "b.tif"}, {"name": "C", "kind": "pixels", "file": "c.tif"},
        {"name": "D", "kind": "pixels", "file": "d.tif"}]})");
    // The last file: its pixels, its samples' bits while it is read, and a tile of 48 x 48
    // beside the three below, of which two keep their samples.
    const uint64_t least = 3 * 24576 + 2 * 1536 + 24576 + 1536 + 48 * 48 * 8;
    TiffReadLimits limits;
    limits.memoryBudget = least;
    EXPECT_EQ(ReadRefusal(limits), "");
    limits.memoryBudget = least - 1;
    EXPECT_THROW(ReadLayeredDocument(Path("doc.json"), limits), TiffImageTooLarge);
}

// Writing fails for two layers alike: the lower one's failure is the one told, every time,
// and nothing is left of the files written.
TEST_F(LayeredDocumentAtOnce, WritesNothingAndTellsTheLowestFailedLayer)
{
    Document document(ColorMode::CMYK, 8, 400, 300, 0);
    for (int index = 0; index < 16; ++index) {
        if (index > 0)
            document.AddLayer("Layer " + std::to_string(index), 0);
        FillPattern(document, index);
    }
    struct Row {
        const char* what;
        std::function<void(Document&)> spoil;
        std::string message;
    };
    const Row rows[] = {
        {"a folder where two layer images go",
         [&](Document&) {
             fs::create_directory(Path("doc-06.tif"));
             fs::create_directory(Path("doc-12.tif"));
         },
         "cannot write " + Path("doc-06.tif") + ": a folder is there, which no file can replace"},
        {"two layers that lost their planes",
         [&](Document& spoilt) {
             spoilt.LayerAt(5).planes.clear();
             spoilt.LayerAt(11).planes.clear();
         },
         Path("doc-06.tif") + ": the layer \"Layer 5\" has no pixels to write"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        for (const auto& entry : fs::directory_iterator(folder.Path()))
            fs::remove_all(entry.path());
        Document spoilt = document;
        row.spoil(spoilt);
        const std::set<std::string> before = Names();
        for (int run = 0; run < 5; ++run) {
            try {
                PendingLayeredDocument pending(Path("doc.json"), LayerPositions(spoilt));
                pending.Write(spoilt);
                ADD_FAILURE() << "written";
            } catch (const std::runtime_error& error) {
                EXPECT_EQ(error.what(), row.message);
            }
            EXPECT_EQ(Names(), before);
        }
    }
}

// A CMYK document with a profile and that many pixel layers, whose samples the seed sets apart.
Document Numbered(int layers, uint16_t seed)
{
    Document document(ColorMode::CMYK, 8, 7, 5, 0);
    document.Profile() = IccProfile{"Test CMYK", CmykProfileBytes()};
    for (int index = 0; index < layers; ++index) {
        if (index > 0)
            document.AddLayer("Layer " + std::to_string(index), 0);
        FillPattern(document, index);
        document.LayerAt(index).planes[0].SetSample(0, 0, seed);
    }
    return document;
}

// The renames of a commit, each failing in turn and each taking a signal in turn: the old
// document and its record stay whole or the new ones are whole, or (only once a file of
// the old document was replaced, and only until the next writer comes) there is no
// manifest; never a manifest beside the files of another document.
class LayeredDocumentCommit : public LayeredDocumentFiles {
protected:
    // The new document has fewer layers than the old, so that some of the old files stay.
    const Document old = Numbered(4, 1);
    const Document next = Numbered(2, 2);

    void WriteOld()
    {
        orv::test::ClearRenameFaults();
        Write(old, "doc.json");
        WriteText(Path("doc.rec"), "old");
    }

    // Writes the new document with its record and commits it.
    void Commit()
    {
        PendingLayeredDocument pending(Path("doc.json"), LayerPositions(next));
        pending.Write(next);
        PendingFile record(Path("doc.rec"));
        record.Write("new", 3);
        pending.Commit({&record});
    }

    // The document that the folder holds, with its record: "old", "new" or "none" (no manifest).
    std::string Held() const
    {
        if (!fs::exists(Path("doc.json")))
            return "none";
        const Document read = ReadLayeredDocument(Path("doc.json"), TiffReadLimits()).document;
        const std::string record = ReadText(Path("doc.rec"));
        if (SamePixels(read, old))
            return record == "old" ? "old" : "old document, new record";
        if (SamePixels(read, next))
            return record == "new" ? "new" : "new document, old record";
        return "mixed";
    }

    static bool SamePixels(const Document& a, const Document& b)
    {
        if (a.LayerCount() != b.LayerCount() || a.HasBackground() != b.HasBackground())
            return false;
        for (int index = a.FirstIndex(); index <= a.LayerCount(); ++index) {
            if (a.LayerAt(index).planes != b.LayerAt(index).planes)
                return false;
        }
        return true;
    }

    // The renames that a whole commit of the new document makes.
    int RenamesOfACommit()
    {
        WriteOld();
        orv::test::ClearRenameFaults();
        Commit();
        const int renames = orv::test::RenameCalls();
        EXPECT_EQ(Held(), "new");
        return renames;
    }
};

TEST_F(LayeredDocumentCommit, PutsEveryOldFileBackWhenARenameFails)
{
    const int renames = RenamesOfACommit();
    ASSERT_GT(renames, 5);
    for (int step = 1; step <= renames; ++step) {
        SCOPED_TRACE("rename " + std::to_string(step) + " of " + std::to_string(renames));
        WriteOld();
        const std::set<std::string> before = Names();
        orv::test::FailRename(step, EIO);
        try {
            Commit();
            ADD_FAILURE() << "committed";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find("; nothing was replaced"), std::string::npos) << error.what();
        }
        orv::test::ClearRenameFaults();
        EXPECT_EQ(Held(), "old");
        EXPECT_EQ(Names(), before);
    }
}

// A kill at any rename leaves the old document whole, the new one whole, or no manifest
// with the old files aside; the next writer finishes the commit: the old document or the
// new one stands, and nothing of the commit is left. A caught signal waits for the
// renames: the new document stands at once.
TEST_F(LayeredDocumentCommit, LeavesAWholeDocumentWhateverSignalComesAtAnyStep)
{
    // Forked, not run anew: the child writes into this test's folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    const int renames = RenamesOfACommit();
    for (const int signal : {SIGKILL, SIGINT, SIGTERM}) {
        for (int step = 1; step <= renames; ++step) {
            SCOPED_TRACE("signal " + std::to_string(signal) + " at rename " + std::to_string(step) + " of " +
                         std::to_string(renames));
            WriteOld();
            EXPECT_EXIT(
                {
                    RemovePendingFilesOnSignals();
                    orv::test::SignalAtRename(step, signal);
                    Commit();
                },
                testing::KilledBySignal(signal), "");
            const std::string held = Held();
            if (signal == SIGKILL) {
                EXPECT_TRUE(held == "old" || held == "new" || held == "none") << held;
            } else {
                EXPECT_EQ(held, "new");
            }
            // The next writers take what the killed one left, and put back what it moved aside.
            {
                const PendingLayeredDocument document(Path("doc.json"), LayerPositions(old));
                const OutputLock record(Path("doc.rec"));
            }
            const std::string after = Held();
            EXPECT_TRUE(after == "old" || after == "new") << after;
            if (held != "none") {
                EXPECT_EQ(after, held);
            }
            for (const std::string& name : Names()) {
                EXPECT_TRUE(name == "doc.json" || name == "doc.icc" || name == "doc.rec" || name.rfind("doc-", 0) == 0)
                    << name;
            }
        }
    }
}

TEST_F(LayeredDocumentCommit, ChecksEveryTargetBeforeTheFirstRename)
{
    WriteOld();
    fs::create_directory(Path("dir.json"));
    EXPECT_THROW(PendingLayeredDocument(Path("dir.json"), 1), std::runtime_error);
    // A folder where a layer image goes, made while the document was written.
    PendingLayeredDocument pending(Path("doc.json"), LayerPositions(next));
    pending.Write(next);
    fs::remove(Path("doc-02.tif"));
    fs::create_directory(Path("doc-02.tif"));
    orv::test::ClearRenameFaults();
    EXPECT_THROW(pending.Commit(), std::runtime_error);
    EXPECT_EQ(orv::test::RenameCalls(), 0);
}

TEST_F(LayeredDocumentCommit, TakesNoDocumentThatAnotherWriterHolds)
{
    PendingLayeredDocument first(Path("doc.json"), 1);
    try {
        PendingLayeredDocument second(Path("doc.json"), 1);
        ADD_FAILURE() << "two writers of one document";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("another run is writing it"), std::string::npos) << error.what();
    }
}

} // namespace
} // namespace orv::Host
