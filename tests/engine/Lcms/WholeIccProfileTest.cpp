// Whole ICC profiles: every sample and Little CMS-made profile is whole; a small real
// profile cut, lengthened or with its header, tag table or a tag bent is not, with the reason.
#include "EngineTestFiles.h"
#include "Lcms/WholeIccProfile.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using orv::VZEngine::Lcms::WholeIccProfileProblem;
using namespace orv::test;

using Bytes = std::vector<unsigned char>;

// Feeds ICC profiles as raw bytes to WholeIccProfileProblem, which answers nullopt for a whole
// profile and otherwise a text naming the problem. Profiles read from files or saved by Little CMS
// must pass; edited copies of one sRGB profile must fail with the expected words. Put32 makes the
// edits in big-endian order, as ICC stores its numbers: 1000 becomes 00 00 03 E8.
void Put32(Bytes& bytes, std::size_t offset, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + std::size_t(i)] = static_cast<unsigned char>(value >> (24 - 8 * i));
}

TEST(WholeIccProfile, TakesWholeProfiles)
{
    for (const char* name : {"sRGB.icc", "ISOcoated_v2_300_bas.icc", "ORV_Sample_Uncoated.icc",
                             "ORV_ISOcoated_GCR_Medium_link.icc"}) {
        SCOPED_TRACE(name);
        const Bytes bytes = ReadBytes(SampleIcc(name));
        EXPECT_EQ(WholeIccProfileProblem(bytes.data(), bytes.size()), std::nullopt);
    }
    const Bytes lab = SavedProfile(cmsCreateLab4Profile(nullptr));
    EXPECT_EQ(WholeIccProfileProblem(lab.data(), lab.size()), std::nullopt);
}

TEST(WholeIccProfile, RefusesProfilesThatAreNot)
{
    const Bytes srgb = ReadBytes(SampleIcc("sRGB.icc"));
    // The expected messages quote 588 bytes, so another sample file must stop the test here.
    ASSERT_EQ(srgb.size(), 588u);
    // The first tag entry follows the header (128 bytes) and the tag count (4).
    const std::size_t firstTag = 132;
    // A tag entry holds signature, offset and size, four bytes each, so firstTag + 4 is the offset
    // and + 8 the size. Two cases need sums wider than 32 bits: 132 + 12 * 0xffffffff would wrap
    // to 120, and 0xfffffff0 + 0x20 to 0x10, both inside the file.
    const struct {
        const char* name;
        std::function<void(Bytes&)> edit;
        const char* problem;
    } cases[] = {
        {"cut short", [](Bytes& b) { b.resize(500); }, "it is cut short: its header says 588 bytes, 500 are there"},
        {"a byte more", [](Bytes& b) { b.push_back(0); }, "it is longer than its header says: 588 bytes, 589 are there"},
        {"too short for a header", [](Bytes& b) { b.resize(100); }, "it is too short for an ICC profile (100 bytes)"},
        {"no signature", [](Bytes& b) { b[36] = 'x'; }, "its header lacks the ICC signature 'acsp'"},
        {"a tag table too long", [](Bytes& b) { Put32(b, 128, 1000); }, "its table of 1000 tags runs past its end"},
        {"a tag table beyond 4 GiB", [](Bytes& b) { Put32(b, 128, 0xffffffff); }, "its table of 4294967295 tags"},
        {"a tag past the end", [=](Bytes& b) { Put32(b, firstTag + 4, 588); }, "runs past its end"},
        {"a tag whose end wraps", [=](Bytes& b) { Put32(b, firstTag + 4, 0xfffffff0), Put32(b, firstTag + 8, 0x20); },
         "runs past its end"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy per case keeps one edit from reaching the next.
        Bytes bytes = srgb;
        c.edit(bytes);
        const std::optional<std::string> problem = WholeIccProfileProblem(bytes.data(), bytes.size());
        ASSERT_TRUE(problem);
        EXPECT_NE(problem->find(c.problem), std::string::npos) << *problem;
    }
    // A null pointer is fine with size 0: the length must be judged before a byte is read.
    EXPECT_EQ(WholeIccProfileProblem(nullptr, 0), "it is too short for an ICC profile (0 bytes)");
}

} // namespace
