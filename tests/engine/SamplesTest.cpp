// The sample conversion profiles do what their types promise: the black-generation ones put
// black in place of grey and keep the colour on their press, the maximum ones more so.
#include "EngineTestFiles.h"

#include "VZEngine/Engine/VZEngine.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <memory>

namespace {

using orv::VZEngine::Engine::Caching;
using orv::VZEngine::Engine::VZEngine;
using orv::VZEngine::Engine::VZEngineConfig;
using namespace orv::test;

// Little CMS handles are plain void pointers, so std::unique_ptr<void, ...> needs a deleter for
// each kind. The compiler cannot tell a profile from a transform; the deleter type alone decides
// how the handle is released.
struct ProfileCloser {
    void operator()(cmsHPROFILE profile) const { cmsCloseProfile(profile); }
};
struct TransformDeleter {
    void operator()(cmsHTRANSFORM transform) const { cmsDeleteTransform(transform); }
};

using Cmyk = std::array<unsigned short, 4>;

// What a 16-bit CMYK prints on a press, relative colorimetric.
class Press {
public:
    // Builds the transform from the press's CMYK to Lab. Both profiles close at the end of the
    // constructor; a Little CMS transform does not need them once it is made.
    explicit Press(const char* icc)
    {
        const std::unique_ptr<void, ProfileCloser> press(cmsOpenProfileFromFile(SampleIcc(icc).c_str(), "r"));
        const std::unique_ptr<void, ProfileCloser> lab(cmsCreateLab4Profile(nullptr));
        toLab.reset(cmsCreateTransform(press.get(), TYPE_CMYK_16, lab.get(), TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0));
    }
    cmsCIELab Print(const Cmyk& inks) const
    {
        cmsCIELab lab;
        cmsDoTransform(toLab.get(), inks.data(), &lab, 1);
        return lab;
    }

private:
    std::unique_ptr<void, TransformDeleter> toLab;
};

// Sends a single pixel through the engine and returns its four inks.
Cmyk Convert(const VZEngine& engine, const Cmyk& inks)
{
    Cmyk result{};
    engine.Process(1, inks.data(), 4, result.data(), 4);
    return result;
}

// Maps 0 to 100 percent onto 0 to 65535, rounding to the nearest step: 40 gives 26214, and 50
// gives 32767.5, rounded up to 32768. Values outside that range do not fit the result type.
unsigned short Percent(double percent)
{
    return static_cast<unsigned short>(percent / 100 * 65535 + 0.5);
}

TEST(Samples, BlackGenerationReplacesGreyAndKeepsTheColour)
{
    const struct {
        const char* medium;
        const char* maximum;
        const char* press;
    } pairs[] = {
        {"UCRAndGCR", "TessavorOffset", "ISOcoated_v2_300_bas.icc"},
        {"UCRAndGCR", "TessavorGravure", "ORV_Sample_Uncoated.icc"},
    };
    // The coloured inks add up to at least 120 percent in each row, which leaves room for the drop
    // of 30 percent asked for below.
    const Cmyk greys[] = {
        {Percent(40), Percent(40), Percent(40), 0},
        {Percent(60), Percent(50), Percent(50), Percent(10)},
        {Percent(30), Percent(60), Percent(80), Percent(5)},
        {Percent(75), Percent(68), Percent(67), Percent(30)},
    };
    for (const auto& pair : pairs) {
        SCOPED_TRACE(pair.maximum);
        const Press press(pair.press);
        const auto engine = [](const char* sample) {
            return std::make_unique<VZEngine>(VZEngineConfig(LoadProfile(SampleProfile(sample))), VZEngine::Input16Bit,
                                              Caching(nullptr));
        };
        const auto maximum = engine(pair.maximum);
        // The medium link belongs to the coated press; on the uncoated one only the maximum is checked.
        const bool sameCondition = std::string(pair.press) == "ISOcoated_v2_300_bas.icc";
        const auto medium = engine(pair.medium);
        for (const Cmyk& grey : greys) {
            SCOPED_TRACE(testing::Message() << grey[0] << " " << grey[1] << " " << grey[2] << " " << grey[3]);
            const Cmyk most = Convert(*maximum, grey);
            const cmsCIELab before = press.Print(grey);
            const cmsCIELab afterMost = press.Print(most);
            // Both colours are printed through the same press profile, so the difference comes
            // from the changed inks alone.
            EXPECT_LT(cmsDeltaE(&before, &afterMost), 1.5);
            EXPECT_GT(most[3], grey[3] + Percent(10)) << "black takes over grey";
            // The sum of the three coloured inks must fall by more than 30 percent of one ink. The
            // first grey starts at 3 * 26214 = 78642 and has to end below about 58980.
            EXPECT_LT(int(most[0]) + most[1] + most[2], int(grey[0]) + grey[1] + grey[2] - Percent(30));
            if (sameCondition) {
                const Cmyk some = Convert(*medium, grey);
                const cmsCIELab afterSome = press.Print(some);
                EXPECT_LT(cmsDeltaE(&before, &afterSome), 1.5);
                EXPECT_GT(some[3], grey[3]);
                EXPECT_GT(most[3], some[3]) << "the maximum replaces more than the medium";
            }
        }
    }
}

// Paper, half and full black and solid cyan hold no grey to replace, so they must come back
// exactly, without the colour tolerance of the test above.
TEST(Samples, BlackGenerationLeavesPureBlackAndPaper)
{
    const auto engine = std::make_unique<VZEngine>(VZEngineConfig(LoadProfile(SampleProfile("TessavorOffset"))),
                                                   VZEngine::Input16Bit, Caching(nullptr));
    for (const Cmyk& inks : {Cmyk{0, 0, 0, 0}, Cmyk{0, 0, 0, Percent(50)}, Cmyk{0, 0, 0, 65535},
                             Cmyk{65535, 0, 0, 0}}) {
        EXPECT_EQ(Convert(*engine, inks), inks);
    }
}

} // namespace
