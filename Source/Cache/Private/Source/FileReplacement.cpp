// Files replaced whole through a rename.
#include "FileReplacement.h"

#include <boost/filesystem/fstream.hpp>
#include <boost/filesystem/operations.hpp>

namespace orv::Feldspin {

Replacement ReplaceFile(const boost::filesystem::path& file, std::initializer_list<ByteRange> parts)
{
    // The name depends on the target alone, so two calls for one file must not overlap; staying in
    // the same folder keeps the rename within one file system.
    boost::filesystem::path temporary = file;
    temporary += ".tmp";
    boost::system::error_code ignored;
    {
        boost::filesystem::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return Replacement::NotOpened;
        for (const ByteRange& part : parts) {
            // An empty part is skipped, so its data pointer may be null.
            if (part.size > 0)
                out.write(static_cast<const char*>(part.data), static_cast<std::streamsize>(part.size));
        }
        // Closing flushes the buffer, so a full disk may show up only here; the check after it
        // also catches any earlier failed write.
        out.close();
        if (out.fail()) {
            boost::filesystem::remove(temporary, ignored);
            return Replacement::NotWritten;
        }
    }
    boost::system::error_code error;
    boost::filesystem::rename(temporary, file, error);
    if (error) {
        boost::filesystem::remove(temporary, ignored);
        return Replacement::NotRenamed;
    }
    return Replacement::Done;
}

} // namespace orv::Feldspin
