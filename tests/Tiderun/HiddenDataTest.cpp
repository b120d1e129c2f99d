// The filter's entry and its command as the host plays them: selectors and bad records,
// the statuses of incomplete descriptors, wrongly typed keys, the reply, the 'Info'
// query, Prepare's memory request and the cut of error texts.
#include "HiddenData.h"
#include "HostSDK/HostErrors.h"
#include "TiderunTesting.h"

#include <cstring>
#include <string>

namespace orv::TiderunTest {
namespace {

// Plays descriptors and raw selector calls against the filter and checks the three ways it
// answers: a result code, a status in the reply, or an error text. An incomplete or unknown
// command ends with noErr and a status, while a key of the wrong type ends with the bare result
// -1. Most tests start from the complete conversion descriptor of the fixture and alter a copy in
// one place, so that a changed answer can be laid to that key. Where nothing may be converted, the
// tile list must be empty and the layer equal to a copy taken before the run. The last test calls
// the text conversion directly, without a host.
constexpr FourCharID kConvert = FOUR_CHAR_ID("cC2C");
constexpr FourCharID kStatusOK = FOUR_CHAR_ID("OK  ");

class HiddenDataTest : public TiderunTest {
protected:
    // Constant, so a test that needs a variation works on a copy and the complete descriptor stays
    // at hand for comparison runs.
    const Descriptor conversion = ConversionDescriptor(SampleProfile("TessavorGravure"), kConvert);
};

Document CmykDocument(int depth)
{
    Document document(ColorMode::CMYK, depth, 40, 30, 0);
    FillSpread(document, 0);
    return document;
}

TEST_F(HiddenDataTest, SelectorsWithoutWorkAnswerNoError)
{
    EXPECT_EQ(Module().About(), noErr);
    FilterRecord record{};
    // Beside the two named selectors stand values outside the filter's range of work, below and
    // above it. They are accepted with a null record too, so the record must not be touched before
    // the selector is known to need it.
    for (const int16_t selector : {int16_t{filterSelectorAbout}, int16_t{filterSelectorParameters}, int16_t{6},
                                   int16_t{-1}, int16_t{1000}}) {
        SCOPED_TRACE(testing::Message() << "selector " << selector);
        EXPECT_EQ(Module().Call(selector, &record), noErr);
        EXPECT_EQ(Module().Call(selector, nullptr), noErr);
    }
}

TEST_F(HiddenDataTest, NullRecordIsBadParameters)
{
    // These four do work on the record, so here, unlike for the selectors above, a null pointer is
    // an error.
    for (const int16_t selector : {filterSelectorPrepare, filterSelectorStart, filterSelectorContinue,
                                   filterSelectorFinish}) {
        SCOPED_TRACE(testing::Message() << "selector " << selector);
        EXPECT_EQ(Module().Call(selector, nullptr), filterBadParameters);
    }
}

TEST_F(HiddenDataTest, MissingKeyAnswersItsStatusAndConvertsNothing)
{
    // Each row after the first spoils one key, which ties the status to that key. The empty
    // descriptor lacks them all and is answered like a missing 'Cmd ', so that status takes
    // precedence over the others.
    struct Case {
        const char* what;
        Descriptor descriptor;
        FourCharID status;
    } const cases[] = {
        {"empty descriptor", Descriptor{}, FOUR_CHAR_ID("NoCd")},
        {"no 'Cmd '", WithoutKey(conversion, FOUR_CHAR_ID("Cmd ")), FOUR_CHAR_ID("NoCd")},
        {"'Cmd ' neither 'Writ' nor 'Info'", WithEnumerated(conversion, FOUR_CHAR_ID("Cmd "), FOUR_CHAR_ID("Read")),
         FOUR_CHAR_ID("Unkn")},
        {"no 'CoMo'", WithoutKey(conversion, FOUR_CHAR_ID("CoMo")), FOUR_CHAR_ID("NoCM")},
        {"no 'Pfnm'", WithoutKey(conversion, FOUR_CHAR_ID("Pfnm")), FOUR_CHAR_ID("NoPf")},
        {"no 'Ppth'", WithoutKey(conversion, FOUR_CHAR_ID("Ppth")), FOUR_CHAR_ID("NoPp")},
        {"no 'Conc'", WithoutKey(conversion, FOUR_CHAR_ID("Conc")), FOUR_CHAR_ID("NoCC")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An earlier run leaves its profile and conversion behind; the incomplete
        // descriptor must neither use them nor answer that run's status.
        Document earlier = CmykDocument(8);
        ASSERT_EQ(Run(earlier, conversion).result, noErr);

        Document document = CmykDocument(8);
        const Host::Layer original = document.LayerAt(0);
        const FilterRunReport report = Run(document, c.descriptor);
        // The run itself counts as successful; the reply alone tells the caller that something was
        // missing.
        EXPECT_EQ(report.result, noErr);
        EXPECT_EQ(ReplyStatus(report), c.status) << Host::FourCharText(ReplyStatus(report));
        EXPECT_TRUE(report.tiles.empty());
        EXPECT_EQ(document.LayerAt(0).planes, original.planes);

        // The complete descriptor is run once more to show that the status just given does not
        // carry over into the next run.
        Document later = CmykDocument(8);
        EXPECT_EQ(ReplyStatus(Run(later, conversion)), kStatusOK) << "the status of an earlier run stays";
    }
}

TEST_F(HiddenDataTest, DescriptorSuiteFailureIsMinusOne)
{
    // The copies put a value of another type under a key the filter reads. Contrast the test
    // above: there a missing conversion key gets a status of its own, whereas here even the
    // missing first-dot keys 'setK' and 'KPpT' end the run with -1.
    Descriptor commandAsText = conversion;
    commandAsText.PutString(FOUR_CHAR_ID("Cmd "), "Writ");
    Descriptor profileAsEnumeration = conversion;
    profileAsEnumeration.PutEnumerated(FOUR_CHAR_ID("Pfnm"), FOUR_CHAR_ID("TPth"), FOUR_CHAR_ID("Path"));
    Descriptor conversionAsFloat = conversion;
    conversionAsFloat.PutFloat(FOUR_CHAR_ID("Conc"), 0);
    Descriptor blackRaiseAsFloat = FirstDotDescriptor({});
    blackRaiseAsFloat.PutFloat(FOUR_CHAR_ID("maxK"), 1);
    struct Case {
        const char* what;
        Descriptor descriptor;
    } const cases[] = {
        {"'Cmd ' as text", commandAsText},
        {"'Pfnm' as enumeration", profileAsEnumeration},
        {"'Conc' as number", conversionAsFloat},
        {"first-dot without 'setK'", WithoutKey(FirstDotDescriptor({}), FOUR_CHAR_ID("setK"))},
        {"first-dot without 'KPpT'", WithoutKey(FirstDotDescriptor({}), FOUR_CHAR_ID("KPpT"))},
        {"first-dot 'maxK' as number", blackRaiseAsFloat},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document document = CmykDocument(8);
        const Host::Layer original = document.LayerAt(0);
        const FilterRunReport report = Run(document, c.descriptor);
        EXPECT_EQ(report.result, -1);
        // The host gets the number without a text, unlike the engine's failures, which come with
        // errReportString and a message.
        EXPECT_TRUE(report.errorText.empty());
        EXPECT_TRUE(report.tiles.empty());
        EXPECT_EQ(document.LayerAt(0).planes, original.planes);
    }
}

TEST_F(HiddenDataTest, FinishReplacesTheDescriptorByTheReply)
{
    Document document = CmykDocument(8);
    const FilterRunReport report = Run(document, conversion);
    ASSERT_EQ(report.result, noErr);
    Descriptor reply;
    // The comparison below is with the whole descriptor, so the reply must hold this one key and
    // nothing left over from the command that was sent.
    reply.PutEnumerated(FOUR_CHAR_ID("Rslt"), FOUR_CHAR_ID("TRsl"), kStatusOK);
    // Asserted, as the next line dereferences the reply.
    ASSERT_TRUE(report.reply);
    EXPECT_EQ(*report.reply, reply) << report.reply->ToText();
}

TEST_F(HiddenDataTest, SecondModeConvertsLikeTheFirst)
{
    Document first = CmykDocument(16);
    Document second = CmykDocument(16);
    const Host::Layer original = first.LayerAt(0);
    ASSERT_EQ(Run(first, conversion).result, noErr);
    // The run differs from the first in the 'CoMo' value alone, on a second document filled in the
    // same way.
    const FilterRunReport report = Run(second, WithEnumerated(conversion, FOUR_CHAR_ID("CoMo"), FOUR_CHAR_ID("gChR")));
    ASSERT_EQ(report.result, noErr);
    EXPECT_EQ(ReplyStatus(report), kStatusOK);
    // Guards the comparison below: two documents that were both left untouched would be equal as
    // well.
    EXPECT_NE(first.LayerAt(0).planes, original.planes);
    EXPECT_EQ(second.LayerAt(0).planes, first.LayerAt(0).planes);
}

TEST_F(HiddenDataTest, UnknownConversionConvertsNothing)
{
    Document document = CmykDocument(8);
    const Host::Layer original = document.LayerAt(0);
    const FilterRunReport report = Run(document, WithEnumerated(conversion, FOUR_CHAR_ID("Conc"), FOUR_CHAR_ID("xxxx")));
    EXPECT_EQ(report.result, noErr);
    // An unknown 'Conc' value is answered like a success, where an unknown 'Cmd ' value gets
    // 'Unkn'. That nothing was converted shows in the tiles and planes alone.
    EXPECT_EQ(ReplyStatus(report), kStatusOK);
    EXPECT_TRUE(report.tiles.empty());
    EXPECT_EQ(document.LayerAt(0).planes, original.planes);
}

TEST_F(HiddenDataTest, InfoAnswersWhetherTheDocumentIsRgbOrCmyk)
{
    // Both depths are accepted for RGB and CMYK. The last three rows have a mode that would pass,
    // but one channel is not targeted or not enabled, and that is enough for 'ErrC'.
    struct Case {
        const char* what;
        ColorMode mode;
        int depth;
        int channel;   // the channel changed, or -1
        bool targeted;
        bool enabled;
        FourCharID status;
    } const cases[] = {
        {"8-bit RGB", ColorMode::RGB, 8, -1, true, true, kStatusOK},
        {"16-bit RGB", ColorMode::RGB, 16, -1, true, true, kStatusOK},
        {"8-bit CMYK", ColorMode::CMYK, 8, -1, true, true, kStatusOK},
        {"16-bit CMYK", ColorMode::CMYK, 16, -1, true, true, kStatusOK},
        {"8-bit grayscale", ColorMode::Grayscale, 8, -1, true, true, FOUR_CHAR_ID("ErrC")},
        {"16-bit grayscale", ColorMode::Grayscale, 16, -1, true, true, FOUR_CHAR_ID("ErrC")},
        {"RGB with blue not targeted", ColorMode::RGB, 8, 2, false, true, FOUR_CHAR_ID("ErrC")},
        {"RGB with green not enabled", ColorMode::RGB, 8, 1, true, false, FOUR_CHAR_ID("ErrC")},
        {"CMYK with black not targeted", ColorMode::CMYK, 16, 3, false, true, FOUR_CHAR_ID("ErrC")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Document document(c.mode, c.depth, 20, 10, 0);
        FillSpread(document, 0);
        // With channel -1 the document keeps its channels as created, and the two flags of the row
        // are not used.
        if (c.channel >= 0) {
            document.Channels()[static_cast<size_t>(c.channel)].targeted = c.targeted;
            document.Channels()[static_cast<size_t>(c.channel)].enabled = c.enabled;
        }
        const Host::Layer original = document.LayerAt(0);
        const FilterRunReport report = Run(document, InfoDescriptor());
        EXPECT_EQ(report.result, noErr);
        EXPECT_EQ(ReplyStatus(report), c.status) << Host::FourCharText(ReplyStatus(report));
        EXPECT_TRUE(report.tiles.empty());
        EXPECT_EQ(document.LayerAt(0).planes, original.planes);
    }
}

TEST_F(HiddenDataTest, PrepareLowersMaxSpaceToTwoTiles)
{
    // The expected value is the smaller of the offer and two tiles of four bytes per pixel, a tile
    // being at most 256 x 256 and no larger than the image. For 1000 x 50 that is 2 * 256 * 50 * 4
    // = 102400: an offer of 1000000 is lowered to it, an offer of 90000 is below it and stays. The
    // 5000 x 4000 image reaches the full tile in both directions, which gives 524288.
    struct Case {
        int width;
        int height;
        int32_t offered;
        int32_t expected;
    } const cases[] = {
        {1000, 50, 1000000, 2 * 256 * 50 * 4},
        {1000, 50, 90000, 90000},
        {100, 30, 1000000, 2 * 100 * 30 * 4},
        {5000, 4000, 64 * 1024 * 1024, 2 * 256 * 256 * 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", " << c.offered << " offered");
        Document document(ColorMode::CMYK, 8, c.width, c.height, 0);
        FilterRunOptions options;
        options.maxSpace = c.offered;
        // The 'Info' command converts nothing, yet the request is the same kind of figure: it
        // follows from image size and offer.
        const FilterRunReport report = Run(document, InfoDescriptor(), options);
        EXPECT_EQ(report.maxSpace, c.expected);
        EXPECT_EQ(report.bufferSpace, 0);
    }
}

// The host shows at most 255 bytes; the cut is tested here, as no message of the filter
// and its engine is that long.
TEST(HiddenDataErrorText, IsCutTo255BytesWithoutTerminatingZero)
{
    // The lengths surround the limit: 254 and 255 are kept whole, 256 is the first to lose a byte,
    // and 0 must give a length byte of 0.
    for (const size_t length : {0u, 1u, 40u, 254u, 255u, 256u, 1000u}) {
        SCOPED_TRACE(testing::Message() << length << " bytes");
        std::string text;
        for (size_t i = 0; i < length; ++i)
            text.push_back(static_cast<char>('a' + i % 26));
        const size_t kept = std::min<size_t>(length, 255);

        unsigned char fromText[256];
        unsigned char fromCharacters[256];
        // The filling shows which bytes were written. It differs from zero and from the letters of
        // the text, so a stray terminating zero cannot hide in it.
        std::memset(fromText, 0xEE, sizeof fromText);
        std::memset(fromCharacters, 0xEE, sizeof fromCharacters);
        // Both overloads, for a string and for a character pointer, must give the same result.
        HiddenData::ConvertToPascalStr255(text, &fromText);
        HiddenData::ConvertToPascalStr255(text.c_str(), &fromCharacters);
        for (const unsigned char* out : {fromText, fromCharacters}) {
            // Byte 0 holds the length and the text starts at byte 1, so 255 characters fill the
            // 256 bytes exactly.
            EXPECT_EQ(out[0], kept);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(out + 1), kept), text.substr(0, kept));
            // At 255 characters the byte after the text would be index 256, outside the array, so
            // there is nothing to look at.
            if (kept < 255) {
                EXPECT_EQ(out[kept + 1], 0xEE) << "a terminating zero was written";
            }
        }
    }
}

} // namespace
} // namespace orv::TiderunTest
