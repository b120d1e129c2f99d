// libFuzzer harness of the profile alias reader: any bytes as the support folder's
// "ProfileAliases.xml" (a downloaded file) are read, read again as a catalog update does,
// and asked for substitution names. Its seed corpus is corpus/ProfileAliases.
//   QuenmarkProfileAliasesFuzzer -dict=fuzz/Quenmark/aliases.dict -max_total_time=300 NEW_CORPUS fuzz/Quenmark/corpus/ProfileAliases
#include "Quenmark/ProfileAliasData.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// A support folder of the harness's own, with the profile folder the reader looks for.
struct SupportFolder {
    std::string aliasFile;

    SupportFolder()
    {
        char folder[] = "/tmp/orv-alias-fuzz-XXXXXX";
        if (!mkdtemp(folder))
            std::abort();
        path = folder;
        std::filesystem::create_directory(path / "Profiles");
        aliasFile = (path / "ProfileAliases.xml").string();
        setenv("ORV_SUPPORT_DIR", folder, 1);
    }
    ~SupportFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }

private:
    std::filesystem::path path;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static SupportFolder support;
    FILE* file = std::fopen(support.aliasFile.c_str(), "wb");
    if (!file || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0)
        std::abort();
    ProfileAliasData aliases(nullptr);
    for (const char* name : {"sRGB IEC61966-2.1", "SRGB IEC61966-2.1", "ISO Coated v2 300% (basICColor)", ""})
        aliases.GetSubstitutionName(QString::fromUtf8(name));
    aliases.slotUpdateContent();
    aliases.GetSubstitutionName(QStringLiteral("sRGB IEC61966-2.1"));
    return 0;
}
